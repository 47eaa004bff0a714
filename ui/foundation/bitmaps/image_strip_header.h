#pragma once
// The stored form of a system image list (a plain strip), checked before the
// system reads it: the system trusts the header and reads as many images,
// of the size it names, as the header claims, past the end of the bitmap
// that follows when the header lies.
//
// The form is a 28-byte header (mark "IL", version, image count, capacity,
// growth, image width and height, background colour, flags, four overlay
// indexes, all little-endian), the image bitmap as a bitmap file (file
// header, information header, a palette for 8 bits or fewer, the rows),
// and, when the flags ask for a mask, the mask bitmap in the same form. The
// bitmaps hold the images four to a row.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/rtl/geometry.h"
#include "ui/foundation/bitmaps/image_strip_pixels.h"

// Where one bitmap of a checked strip lies in the stored bytes.
struct TlxStoredStripBitmap {
  int32_t Width = 0;
  int32_t Height = 0;
  // Bitmap files keep their rows bottom row first unless the height is
  // stored negative.
  bool BottomUp = true;
  uint16_t Bits = 0;
  // Four bytes an entry (blue, green, red, unused); empty above 8 bits.
  std::span<const uint8_t> Palette;
  // Height rows of Stride bytes.
  std::span<const uint8_t> Rows;
  size_t Stride = 0;
};

// What the header of a sound strip says, and where its bitmaps lie in the
// bytes it was checked in (valid as long as those are).
struct TlxImageStripHeader {
  uint16_t Count = 0;
  uint16_t Capacity = 0;
  uint16_t ImageWidth = 0;
  uint16_t ImageHeight = 0;
  uint16_t Flags = 0;
  TlxStoredStripBitmap Image;
  std::optional<TlxStoredStripBitmap> Mask;
};

// Images per row of a stored strip's bitmaps.
inline constexpr int32_t lxImageStripColumns = 4;

// Checks `bytes`, the whole stored strip: the mark and version, a count
// within the capacity, a non-empty image size, and bitmaps (image, and mask
// when the flags ask for one) whose headers are sound, whose rows are all
// there, and which hold that many images of that size. Answers the header,
// or throws EReadError naming what is wrong.
TlxImageStripHeader lxCheckImageStrip(std::span<const uint8_t> bytes);

// The pixels of a checked strip taken from its stored bytes, when they are
// the system's own 32-bit image and one-bit black and white mask: what the
// system holds once it read them, without asking it. Nothing for other
// formats, which the system converts as it reads them.
std::optional<TlxImageStripPixels> lxStoredStripPixels(const TlxImageStripHeader& strip);
// Where image `index` lies in the stored bitmaps, four to a row.
TRect lxStoredStripImageRect(const TlxImageStripHeader& strip, int32_t index);
