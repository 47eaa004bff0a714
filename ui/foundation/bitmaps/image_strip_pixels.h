#pragma once
// The pixels of a system image list's strip, read once and shared by the
// image information cut from it: an item keeps the strip and its image's
// rectangle, and takes its pixels only when its bitmaps are asked for. A
// list taking over a stored strip of thousands of images so reads the
// strip once and copies nothing per image.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/rtl/geometry.h"
#include "ui/foundation/bitmaps/pixel_filters.h"

// A monochrome bitmap's rows, one bit per pixel, top row first, the
// leftmost pixel in a byte's highest bit; a bit is set where the bitmap is
// white (the image is see-through there).
struct TlxMaskBits {
  int32_t Width = 0;
  int32_t Height = 0;
  // Bytes per row.
  int32_t Stride = 0;
  std::vector<uint8_t> Bits;

  // Whether the bits hold Height rows of Stride bytes that fit Width.
  bool Sound() const;
  // False outside the bitmap.
  bool IsSet(int32_t x, int32_t y) const;
};

class TlxImageStripPixels {
 public:
  // The white of a mask pixel, as a monochrome bitmap reads.
  static constexpr uint32_t kMaskWhite = 0x00FFFFFF;

  // `mask` is nothing for a list without masks. Raises EInvalidArgument
  // for pixels or bits that do not match their size.
  TlxImageStripPixels(TlxPixelImage image, std::optional<TlxMaskBits> mask);

  int32_t Width() const { return image_.Width; }
  int32_t Height() const { return image_.Height; }
  // The image's 32-bit pixels inside `rect`; 0 outside the strip.
  TlxPixelImage Image(const TRect& rect) const;
  // The mask inside `rect` as pixels: kMaskWhite where set, 0 elsewhere
  // and outside the mask. Without a mask all of it is white, as a new
  // monochrome bitmap is.
  TlxPixelImage Mask(const TRect& rect) const;

 private:
  TlxPixelImage image_;
  std::optional<TlxMaskBits> mask_;
};
