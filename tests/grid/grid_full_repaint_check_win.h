#pragma once
// The check behind every "scrolling equals a full repaint" test: a site
// that scrolled by moving its pixels and painting only the uncovered rest
// must show exactly what a forced full layout and repaint of the same state
// shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/rtl/geometry.h"
#include "tests/support/window_pixels.h"

namespace grid_full_repaint_check {

// `scrolled` (captured after the scroll) equals `full` pixel for pixel;
// `what` names the scroll, and a failure gives the box the differing
// pixels lie in.
inline void ExpectSameAsFullRepaint(const test_support::WindowPixels& scrolled, const test_support::WindowPixels& full,
                                    const std::string& what) {
  ASSERT_EQ(scrolled.width(), full.width()) << what;
  ASSERT_EQ(scrolled.height(), full.height()) << what;
  int differing = 0;
  TRect box(10000, 10000, -1, -1);
  for (int y = 0; y < full.height(); ++y)
    for (int x = 0; x < full.width(); ++x)
      if (scrolled.At(x, y) != full.At(x, y)) {
        ++differing;
        box = TRect(std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x), std::max(box.Bottom, y));
      }
  EXPECT_EQ(differing, 0) << what << ": differing within (" << box.Left << ", " << box.Top << ") - (" << box.Right
                          << ", " << box.Bottom << ")";
}

}  // namespace grid_full_repaint_check
