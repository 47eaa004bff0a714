/*
 * Copies or draws a window's client area into a memory bitmap and keeps the pixels as a plain
 * array. Capture and Draw share the bitmap handling and differ in the callback that fills it.
 */
#include "tests/support/window_pixels.h"

#include <cstdlib>

namespace test_support {

namespace {

// A top-down 32-bit bitmap of the window's client size, selected into a
// memory DC, and the pixels read back once `fill` drew into that DC.
template <class Fill>
void ReadThrough(HWND window, int& width, int& height, std::vector<uint32_t>& argb, Fill fill) {
  RECT client{};
  GetClientRect(window, &client);
  width = client.right - client.left;
  height = client.bottom - client.top;
  // An empty client area leaves the array empty, and At then answers CLR_INVALID for any point.
  if (width <= 0 || height <= 0)
    return;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;

  HDC window_dc = GetDC(window);
  HDC memory_dc = CreateCompatibleDC(window_dc);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(window_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory_dc, dib);
  fill(memory_dc, window_dc);
  // GDI may batch its drawing, so it is flushed before the bits are read directly.
  GdiFlush();
  const auto* source = static_cast<const uint32_t*>(bits);
  // Rows of 32-bit pixels need no padding, so the image is one unbroken run.
  argb.assign(source, source + static_cast<size_t>(width) * height);
  for (uint32_t& pixel : argb)
    pixel |= 0xFF000000u;
  // The bitmap must leave the DC before it is deleted.
  SelectObject(memory_dc, old);
  DeleteObject(dib);
  DeleteDC(memory_dc);
  ReleaseDC(window, window_dc);
}

}  // namespace

WindowPixels WindowPixels::Capture(HWND window) {
  WindowPixels pixels;
  // The sizes are passed by reference and set before the callback runs, so BitBlt sees the final
  // ones.
  ReadThrough(window, pixels.width_, pixels.height_, pixels.argb_, [&pixels](HDC memory_dc, HDC window_dc) {
    BitBlt(memory_dc, 0, 0, pixels.width_, pixels.height_, window_dc, 0, 0, SRCCOPY);
  });
  return pixels;
}

WindowPixels WindowPixels::Draw(HWND window) {
  WindowPixels pixels;
  ReadThrough(window, pixels.width_, pixels.height_, pixels.argb_, [window](HDC memory_dc, HDC /*window_dc*/) {
    const auto dc = reinterpret_cast<WPARAM>(memory_dc);
    // Erasing comes first, since it would otherwise cover what was painted.
    SendMessageW(window, WM_ERASEBKGND, dc, static_cast<LPARAM>(dc));
    SendMessageW(window, WM_PAINT, dc, 0);
  });
  return pixels;
}

COLORREF WindowPixels::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    return CLR_INVALID;
  const uint32_t pixel = argb_[static_cast<size_t>(y) * width_ + x];
  // The channel order is swapped: 0xFF102030 becomes 0x00302010.
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

bool ColorsNear(COLORREF a, COLORREF b, int tolerance) {
  // The channels are widened to int, so a difference may be negative before abs.
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

}  // namespace test_support
