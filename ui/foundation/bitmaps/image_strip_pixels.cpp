/*
 * Holds a strip's pixels and optional mask bits and cuts rectangles out of them. The constructor
 * checks the sizes once, and the later lookups index by Width, Height and Stride on the strength
 * of that.
 */
#include "ui/foundation/bitmaps/image_strip_pixels.h"

#include <algorithm>
#include <utility>

#include "platform/rtl/exceptions.h"

bool TlxMaskBits::Sound() const {
  if (Width < 0 || Height < 0 || Stride < 0)
    return false;
  // Multiplied in 64 bits, so a large stride cannot overflow.
  if (static_cast<int64_t>(Stride) * 8 < Width)
    return false;
  return Bits.size() == static_cast<size_t>(Stride) * static_cast<size_t>(Height);
}

bool TlxMaskBits::IsSet(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= Width || y >= Height)
    return false;
  // For x = 10 this is byte 1 of the row, tested with 0x80 >> 2 = 0x20.
  const uint8_t eight = Bits[static_cast<size_t>(y) * static_cast<size_t>(Stride) + static_cast<size_t>(x / 8)];
  return (eight & (0x80 >> (x % 8))) != 0;
}

TlxImageStripPixels::TlxImageStripPixels(TlxPixelImage image, std::optional<TlxMaskBits> mask)
    : image_(std::move(image)), mask_(std::move(mask)) {
  const bool image_sound =
      image_.Width >= 0 && image_.Height >= 0 &&
      image_.Pixels.size() == static_cast<size_t>(image_.Width) * static_cast<size_t>(image_.Height);
  if (!image_sound || (mask_ && !mask_->Sound()))
    throw EInvalidArgument("The strip's pixels do not match its size");
}

TlxPixelImage TlxImageStripPixels::Image(const TRect& rect) const { return lxCropPixels(image_, rect); }

TlxPixelImage TlxImageStripPixels::Mask(const TRect& rect) const {
  // A rectangle turned inside out becomes an empty image instead of a huge count.
  TlxPixelImage part{std::max(rect.Width(), 0), std::max(rect.Height(), 0), {}};
  const size_t count = static_cast<size_t>(part.Width) * static_cast<size_t>(part.Height);
  if (!mask_) {
    part.Pixels.assign(count, kMaskWhite);
    return part;
  }
  part.Pixels.assign(count, 0);
  for (int32_t y = 0; y < part.Height; ++y) {
    for (int32_t x = 0; x < part.Width; ++x) {
      // The rectangle may reach outside the mask: IsSet answers false there and the pixel stays 0.
      if (mask_->IsSet(rect.Left + x, rect.Top + y))
        part.Pixels[static_cast<size_t>(y) * static_cast<size_t>(part.Width) + static_cast<size_t>(x)] = kMaskWhite;
    }
  }
  return part;
}
