/*
 * Blends three colours one channel at a time and clamps each sum, so that no channel spills into
 * its neighbour.
 */
#include "ui/foundation/colors/color_mix.h"

#include "ui/foundation/bitmaps/resampling.h"
#include "ui/foundation/geometry/auto_width.h"

namespace {

constexpr uint32_t kBlackRgb = 0x000000;
constexpr uint32_t kWhiteRgb = 0xFFFFFF;

int32_t ChannelOf(uint32_t rgb, int shift) { return static_cast<int32_t>((rgb >> shift) & 0xFF); }

}  // namespace

uint32_t lxMixColorChannels(uint32_t face_rgb, uint32_t highlight_rgb, uint32_t window_rgb, int8_t face_percent,
                            int8_t highlight_percent, int8_t window_percent) {
  // Bits above the colour would defeat the black and white tests below.
  face_rgb &= kWhiteRgb;
  if (face_rgb == kBlackRgb || face_rgb == kWhiteRgb)
    return highlight_rgb & kWhiteRgb;
  uint32_t mixed = 0;
  for (const int shift : {0, 8, 16}) {
    // Percentages may be negative: channels 240, 49 and 255 at -2, 30 and 72 percent give -5 + 15
    // + 184 = 194.
    const int64_t channel = int64_t{lxMulDiv(ChannelOf(face_rgb, shift), face_percent, 100)} +
                            lxMulDiv(ChannelOf(highlight_rgb, shift), highlight_percent, 100) +
                            lxMulDiv(ChannelOf(window_rgb, shift), window_percent, 100);
    mixed |= uint32_t{lxClampChannel(channel)} << shift;
  }
  return mixed;
}
