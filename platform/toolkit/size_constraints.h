#pragma once
// Limits on a control's size: a largest and a smallest width and height,
// 0 meaning no limit. The smallest wins where the two cross.

#include <algorithm>
#include <cstdint>

#include "platform/rtl/geometry.h"

struct TSizeConstraints {
  int32_t MaxHeight = 0;
  int32_t MaxWidth = 0;
  int32_t MinHeight = 0;
  int32_t MinWidth = 0;

  bool operator==(const TSizeConstraints&) const = default;

  // `size` brought within the limits.
  TSize Clamp(TSize size) const {
    size.cx = ClampExtent(size.cx, MinWidth, MaxWidth);
    size.cy = ClampExtent(size.cy, MinHeight, MaxHeight);
    return size;
  }

 private:
  static int32_t ClampExtent(int32_t extent, int32_t min, int32_t max) {
    if (max > 0)
      extent = std::min(extent, max);
    if (min > 0)
      extent = std::max(extent, min);
    return extent;
  }
};
