/*
 * Does the arithmetic on 32-bit pixels, which hold blue in the lowest byte, then green, red and
 * alpha. Filters work on one pixel at a time: lxFilterPixels overwrites its span with what
 * lxFilterPixel returns. Rotating, shadowing and cropping build a new image and leave the source
 * as it was. TlxPixelTransparency decides which pixels count as see-through, both for the filters
 * and for the shadow. No state is kept between calls.
 */
#include "ui/foundation/bitmaps/pixel_filters.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/exceptions.h"

namespace {

// Channels stay fractional and may exceed 255 until Pack rounds and limits them, so a blend is
// rounded only once.
struct TChannels {
  double Blue;
  double Green;
  double Red;
  double Alpha;
};

uint8_t Channel(uint32_t pixel, int index) { return static_cast<uint8_t>(pixel >> (8 * index)); }

// Rounded halves to even (the default rounding mode) and limited to 0..255.
uint32_t ToChannel(double value) { return static_cast<uint32_t>(std::clamp(std::nearbyint(value), 0.0, 255.0)); }

uint32_t Pack(const TChannels& channels) {
  return ToChannel(channels.Blue) | ToChannel(channels.Green) << 8 | ToChannel(channels.Red) << 16 |
         ToChannel(channels.Alpha) << 24;
}

uint32_t Grey(uint32_t pixel, double red_weight, double green_weight, double blue_weight) {
  const double grey =
      red_weight * Channel(pixel, 2) + green_weight * Channel(pixel, 1) + blue_weight * Channel(pixel, 0);
  return Pack({grey, grey, grey, static_cast<double>(Channel(pixel, 3))});
}

uint32_t AverageGrey(uint32_t pixel) {
  const uint32_t grey = (uint32_t{Channel(pixel, 0)} + Channel(pixel, 1) + Channel(pixel, 2)) / 3;
  return grey | grey << 8 | grey << 16 | (pixel & 0xFF000000u);
}

// An opaque pixel moves three tenths of the way to white: 100 becomes 100 + 47 = 147. Any other
// pixel has all four channels, alpha included, scaled by 200/255, so 128 becomes 100 and colour
// stays in proportion to alpha.
uint32_t Lighten(uint32_t pixel) {
  uint32_t result = 0;
  if (Channel(pixel, 3) == 255) {
    for (int i = 0; i < 3; ++i) {
      const int32_t c = Channel(pixel, i);
      result |= static_cast<uint32_t>(std::min(255, c + lxMulDivRounded(255 - c, 3, 10))) << (8 * i);
    }
    return result | 0xFF000000u;
  }
  for (int i = 0; i < 4; ++i)
    result |= static_cast<uint32_t>(lxMulDivRounded(Channel(pixel, i), 200, 255)) << (8 * i);
  return result;
}

// Filters listed here leave see-through pixels untouched. lxpfMask must stay out of the list,
// since it has to turn those very pixels white.
bool SkipsTransparent(int32_t filter) {
  switch (filter) {
    case lxpfLighten:
    case lxpfDisabledGrey:
    case lxpfAverageGrey:
    case lxpfLuminanceGrey:
    case lxpfGreenGrey:
    case lxpfOpaqueWhereClear:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Background must match in all 32 bits, alpha included, whereas Colors is compared without alpha
// and with red in the lowest byte.
bool TlxPixelTransparency::IsTransparent(uint32_t pixel) const {
  if (pixel == Background)
    return true;
  const uint32_t rgb = lxPixelToRGB(pixel);
  return std::find(Colors.begin(), Colors.end(), rgb) != Colors.end();
}

// Swaps red and blue and drops alpha: 0x80112233 becomes 0x00332211.
uint32_t lxPixelToRGB(uint32_t pixel) {
  return uint32_t{Channel(pixel, 2)} | uint32_t{Channel(pixel, 1)} << 8 | uint32_t{Channel(pixel, 0)} << 16;
}

uint32_t lxRGBToPixel(uint32_t rgb, uint8_t alpha) {
  return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16 | uint32_t{alpha} << 24;
}

// Adding half the divisor before dividing rounds halves up for the non-negative values used here:
// 7 * 1 / 2 gives 4. The 64-bit product cannot overflow.
int32_t lxMulDivRounded(int32_t a, int32_t b, int32_t c) {
  if (c == 0)
    return -1;
  const int64_t product = int64_t{a} * b;
  return static_cast<int32_t>((product + c / 2) / c);
}

// Lays `color` over `pixel`, with `factor` (255 for full strength) scaling all of its channels.
// The colour is not multiplied by its own alpha, so a sum can pass 255 and is then limited by
// Pack.
uint32_t lxBlendPixel(uint32_t color, uint32_t pixel, int32_t factor) {
  const double c = factor / 255.0;
  const double d = c * Channel(color, 3);
  const double e = 1 - d / 255;
  TChannels result{};
  result.Blue = c * Channel(color, 0) + e * Channel(pixel, 0);
  result.Green = c * Channel(color, 1) + e * Channel(pixel, 1);
  result.Red = c * Channel(color, 2) + e * Channel(pixel, 2);
  result.Alpha = d + e * Channel(pixel, 3);
  return Pack(result);
}

uint32_t lxFilterPixel(uint32_t pixel, int32_t filter, const TlxPixelTransparency& transparency, uint32_t shadow) {
  if (SkipsTransparent(filter) && transparency.IsTransparent(pixel))
    return pixel;
  switch (filter) {
    case lxpfLighten:
      return Lighten(pixel);
    case lxpfDisabledGrey:
      // The shadow's own alpha is replaced by 192. With factor 238 that makes 179.2, so about
      // 0.297 of the grey remains and an opaque pixel stays opaque: 179.2 + 75.8 = 255.
      return lxBlendPixel((shadow & 0x00FFFFFFu) | 0xC0000000u, Grey(pixel, 0.299, 0.587, 0.114), 238);
    case lxpfAverageGrey:
      return AverageGrey(pixel);
    case lxpfOpaque:
      return pixel | 0xFF000000u;
    case lxpfMask:
      return transparency.IsTransparent(pixel) ? 0xFFFFFFFFu : 0u;
    case lxpfLuminanceGrey:
      return Grey(pixel, 0.299, 0.587, 0.114);
    case lxpfGreenGrey:
      return Grey(pixel, 0.0729, 0.7146, 0.2125);
    case lxpfOpaqueWhereClear:
      // Only an alpha of exactly 0 is raised to 255; partial alpha is kept.
      return (pixel & 0xFF000000u) == 0 ? pixel | 0xFF000000u : pixel;
    case lxpfBackground:
      return transparency.Background;
    case lxpfClearAlpha:
      return pixel & 0x00FFFFFFu;
    default:
      return pixel;
  }
}

void lxFilterPixels(std::span<uint32_t> pixels, int32_t filter, const TlxPixelTransparency& transparency,
                    uint32_t shadow) {
  for (uint32_t& pixel : pixels)
    pixel = lxFilterPixel(pixel, filter, transparency, shadow);
}

TlxPixelImage lxRotatePixels(const TlxPixelImage& image, int32_t angle_index, bool mirror) {
  const int32_t w = image.Width;
  const int32_t h = image.Height;
  // The loops index Pixels by width and height alone, so a mismatched array would be read out of
  // bounds.
  if (w < 0 || h < 0 || image.Pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
    throw EInvalidArgument("The pixel array does not match the image size");
  if (angle_index < 0 || angle_index > 3 || (angle_index == 0 && !mirror))
    return image;
  // Indexes 1 and 2 are quarter turns, which swap width and height; 3 is a half turn.
  const bool turned = angle_index == 1 || angle_index == 2;
  // Built whole rather than resized from empty: the optimiser then sees the
  // buffer is allocated before the loop writes into it.
  TlxPixelImage result{turned ? h : w, turned ? w : h, std::vector<uint32_t>(image.Pixels.size())};
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      int32_t to_x = x;
      int32_t to_y = y;
      switch (angle_index) {
        // Reached only with `mirror`, since index 0 without it has returned above: the rows are
        // flipped top to bottom.
        case 0:
          to_y = h - 1 - y;
          break;
        // A quarter turn counter-clockwise: in an image 3 wide, the top right pixel (2, 0) goes to
        // (0, 0). Mirrored, x and y simply trade places.
        case 1:
          to_x = y;
          to_y = mirror ? x : w - 1 - x;
          break;
        // A quarter turn clockwise: the top left pixel goes to the top right corner.
        case 2:
          to_x = h - 1 - y;
          to_y = mirror ? w - 1 - x : x;
          break;
        // A half turn; mirrored, only the columns are reversed.
        default:
          to_x = w - 1 - x;
          to_y = mirror ? y : h - 1 - y;
          break;
      }
      result.Pixels[static_cast<size_t>(to_y) * static_cast<size_t>(result.Width) + static_cast<size_t>(to_x)] =
          image.Pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    }
  }
  return result;
}

TlxPixelImage lxAddShadowPixels(const TlxPixelImage& image, int32_t offset, uint32_t shadow,
                                const TlxPixelTransparency& transparency, bool resize) {
  const int32_t w = image.Width;
  const int32_t h = image.Height;
  if (w < 0 || h < 0 || image.Pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
    throw EInvalidArgument("The pixel array does not match the image size");
  // A negative offset counts as 0, which adds no shadow and no size.
  const int32_t d = std::max(offset, 0);
  TlxPixelImage result;
  // Without `resize` the size stays, and shadow falling past the right or bottom edge is cut off.
  result.Width = resize ? w + d : w;
  result.Height = resize ? h + d : h;
  result.Pixels.assign(static_cast<size_t>(result.Width) * static_cast<size_t>(result.Height), transparency.Background);
  auto source_at = [&](int32_t x, int32_t y) -> const uint32_t* {
    if (x < 0 || y < 0 || x >= w || y >= h)
      return nullptr;
    return &image.Pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
  };
  for (int32_t y = 0; y < result.Height; ++y) {
    for (int32_t x = 0; x < result.Width; ++x) {
      uint32_t& target =
          result.Pixels[static_cast<size_t>(y) * static_cast<size_t>(result.Width) + static_cast<size_t>(x)];
      const uint32_t* own = source_at(x, y);
      // A visible pixel of the image wins over any shadow.
      if (own != nullptr && !transparency.IsTransparent(*own)) {
        target = *own;
        continue;
      }
      // Looks back up and left for the pixel casting a shadow here: with offset 2, a visible pixel
      // at (5, 5) shades (7, 7). Where nothing casts one, the image's own see-through pixel is
      // kept, and the added border stays Background.
      const uint32_t* caster = source_at(x - d, y - d);
      if (d > 0 && caster != nullptr && !transparency.IsTransparent(*caster))
        target = shadow;
      else if (own != nullptr)
        target = *own;
    }
  }
  return result;
}

// The result has the rectangle's size even where that reaches outside the image; those pixels stay
// 0. With Left at -2, columns 0 and 1 are 0 and column 2 holds source column 0. A reversed
// rectangle gives an empty image.
TlxPixelImage lxCropPixels(const TlxPixelImage& image, const TRect& rect) {
  TlxPixelImage part{std::max(rect.Width(), 0), std::max(rect.Height(), 0), {}};
  part.Pixels.assign(static_cast<size_t>(part.Width) * static_cast<size_t>(part.Height), 0);
  for (int32_t y = 0; y < part.Height; ++y) {
    const int32_t from_y = rect.Top + y;
    if (from_y < 0 || from_y >= image.Height)
      continue;
    for (int32_t x = 0; x < part.Width; ++x) {
      const int32_t from_x = rect.Left + x;
      if (from_x < 0 || from_x >= image.Width)
        continue;
      part.Pixels[static_cast<size_t>(y) * static_cast<size_t>(part.Width) + static_cast<size_t>(x)] =
          image.Pixels[static_cast<size_t>(from_y) * static_cast<size_t>(image.Width) + static_cast<size_t>(from_x)];
    }
  }
  return part;
}
