/*
 * Copies pixels between bitmaps and arrays of 32-bit values, and reads the system's own bitmap
 * handles into pixels or packed mask bits. A 32-bit bitmap is copied row by row; another format
 * passes through a temporary 32-bit bitmap that BitBlt converts. Handles are read with GetDIBits
 * instead. GDI may queue drawing calls, so GdiFlush has to run before bitmap memory is read or
 * written directly.
 */
#include "ui/foundation/bitmaps/pixel_access_win.h"

#include <cstring>

#include "platform/rtl/exceptions.h"
#include "platform/toolkit/gdi_holders.h"

namespace {

// Expects a 32-bit bitmap and Pixels already sized to Width * Height. Asking ScanLine for each row
// makes the order of the rows in the bitmap's memory irrelevant.
void ReadRows(TBitmap& bitmap, TlxPixelImage& image) {
  const size_t row_bytes = static_cast<size_t>(image.Width) * sizeof(uint32_t);
  for (int32_t y = 0; y < image.Height; ++y)
    std::memcpy(image.Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.Width), bitmap.ScanLine(y),
                row_bytes);
}

void WriteRows(const TlxPixelImage& image, TBitmap& bitmap) {
  const size_t row_bytes = static_cast<size_t>(image.Width) * sizeof(uint32_t);
  for (int32_t y = 0; y < image.Height; ++y)
    std::memcpy(bitmap.ScanLine(y), image.Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.Width),
                row_bytes);
}

}  // namespace

TlxPixelImage lxReadBitmapPixels(TBitmap& bitmap) {
  if (bitmap.Empty())
    return {};
  TlxPixelImage image{bitmap.Width(), bitmap.Height(), {}};
  image.Pixels.resize(static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height));
  GdiFlush();
  if (bitmap.PixelFormat() == pf32bit) {
    ReadRows(bitmap, image);
    return image;
  }
  TBitmap copy(image.Width, image.Height, pf32bit);
  BitBlt(copy.Canvas().Handle(), 0, 0, image.Width, image.Height, bitmap.Canvas().Handle(), 0, 0, SRCCOPY);
  // The BitBlt above may still be queued; without this flush ReadRows could copy rows that have
  // not been drawn yet.
  GdiFlush();
  ReadRows(copy, image);
  return image;
}

void lxWriteBitmapPixels(const TlxPixelImage& image, TBitmap& bitmap) {
  // The pixel count is checked too, because WriteRows copies Height rows of Width values without
  // looking at the vector's size.
  if (bitmap.Width() != image.Width || bitmap.Height() != image.Height ||
      image.Pixels.size() != static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height))
    throw EInvalidArgument("The pixels do not match the bitmap's size");
  if (bitmap.Empty())
    return;
  GdiFlush();
  if (bitmap.PixelFormat() == pf32bit) {
    WriteRows(image, bitmap);
    return;
  }
  TBitmap copy(image.Width, image.Height, pf32bit);
  GdiFlush();
  WriteRows(image, copy);
  BitBlt(bitmap.Canvas().Handle(), 0, 0, image.Width, image.Height, copy.Canvas().Handle(), 0, 0, SRCCOPY);
  // Finishes the copy before returning, so a caller may read the bitmap's memory at once.
  GdiFlush();
}

TlxPixelImage lxReadSystemBitmapPixels(HBITMAP bitmap) {
  BITMAP info{};
  if (bitmap == nullptr || GetObjectW(bitmap, sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0)
    return {};
  TlxPixelImage image{info.bmWidth, info.bmHeight, {}};
  image.Pixels.resize(static_cast<size_t>(info.bmWidth) * static_cast<size_t>(info.bmHeight));
  BITMAPINFO header{};
  header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  header.bmiHeader.biWidth = info.bmWidth;
  // A negative height asks for rows top first. Rows of 32-bit pixels need no padding, so the
  // output fits the vector exactly.
  header.bmiHeader.biHeight = -info.bmHeight;
  header.bmiHeader.biPlanes = 1;
  header.bmiHeader.biBitCount = 32;
  header.bmiHeader.biCompression = BI_RGB;
  const TWindowDC screen;
  GdiFlush();
  if (GetDIBits(screen.Handle(), bitmap, 0, static_cast<UINT>(info.bmHeight), image.Pixels.data(), &header,
                DIB_RGB_COLORS) == 0)
    return {};
  return image;
}

TlxMaskBits lxReadSystemMaskBits(HBITMAP bitmap) {
  BITMAP info{};
  if (bitmap == nullptr || GetObjectW(bitmap, sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0)
    return {};
  // One bit per pixel, rows DWORD-aligned: a thirty-second of the memory
  // of 32-bit pixels, which matters for the long strips of big lists.
  TlxMaskBits mask{info.bmWidth, info.bmHeight, (info.bmWidth + 31) / 32 * 4, {}};
  // Stride rounds each row up to whole 32-bit units: 33 pixels give (33 + 31) / 32 * 4 = 8 bytes.
  mask.Bits.resize(static_cast<size_t>(mask.Stride) * static_cast<size_t>(mask.Height));
  // BITMAPINFO has room for one colour only, while GetDIBits fills in two for a 1-bit format; the
  // second would land past its end.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[2];
  } format{};
  format.header.biSize = sizeof(BITMAPINFOHEADER);
  format.header.biWidth = info.bmWidth;
  format.header.biHeight = -info.bmHeight;
  format.header.biPlanes = 1;
  format.header.biBitCount = 1;
  format.header.biCompression = BI_RGB;
  const TWindowDC screen;
  GdiFlush();
  if (GetDIBits(screen.Handle(), bitmap, 0, static_cast<UINT>(info.bmHeight), mask.Bits.data(),
                reinterpret_cast<BITMAPINFO*>(&format), DIB_RGB_COLORS) == 0)
    return {};
  // The system names the colour of each bit value: set bits stand for
  // white, whichever value that is.
  const auto brightness = [](const RGBQUAD& color) { return color.rgbRed + color.rgbGreen + color.rgbBlue; };
  // When value 0 is the brighter colour, every byte is inverted. Padding bits flip as well, so
  // bits beyond Width carry no meaning.
  if (brightness(format.colors[0]) > brightness(format.colors[1])) {
    for (uint8_t& eight : mask.Bits)
      eight = static_cast<uint8_t>(~eight);
  }
  return mask;
}
