/*
 * Turns the pointer's offset from the anchor into a direction and a speed, the speed into a step
 * rhythm, and the direction into a cursor, from the arguments alone.
 */
#include "ui/foundation/controls/content_scrolling.h"

#include <algorithm>
#include <cstdlib>

TlxContentScrollingMotion lxContentScrollingMotion(const TPoint& start, const TPoint& point, int32_t anchor_size,
                                                   bool horizontal_bar, bool vertical_bar) {
  TlxContentScrollingMotion motion;
  const int64_t dx = static_cast<int64_t>(point.X) - start.X;
  const int64_t dy = static_cast<int64_t>(point.Y) - start.Y;
  // An anchor of 28 gives a zone from -14 to 13, exactly 28 pixels.
  const int64_t half = anchor_size / 2;
  const bool inside_x = !horizontal_bar || (dx >= -half && dx < anchor_size - half);
  const bool inside_y = !vertical_bar || (dy >= -half && dy < anchor_size - half);
  if (inside_x && inside_y)
    return motion;
  motion.Moved = true;
  int64_t distance = 0;
  // With both bars the larger offset wins, and a tie scrolls vertically.
  if (!horizontal_bar || (vertical_bar && std::llabs(dy) >= std::llabs(dx))) {
    motion.Direction = dy < 0 ? dirUp : dirDown;
    distance = std::llabs(dy);
  } else {
    motion.Direction = dx < 0 ? dirLeft : dirRight;
    distance = std::llabs(dx);
  }
  // One more for each 5 pixels beyond the half: with an anchor of 28, a distance of 14 gives 1, 39
  // gives 6, and 69 reaches the maximum of 12.
  const int64_t speed = (distance - half) / 5 + 1;
  motion.Speed = static_cast<int32_t>(std::clamp<int64_t>(speed, 1, lxContentScrollingMaxSpeed));
  return motion;
}

bool lxContentScrollingStepDue(uint32_t tick_count, int32_t speed) {
  // Clamping keeps the divisor within 1 to 13: speed 12 steps on every tick, speed 1 on every
  // twelfth.
  const int32_t every = 13 - std::clamp(speed, 0, lxContentScrollingMaxSpeed);
  return tick_count % static_cast<uint32_t>(every) == 0;
}

TlxCursorId lxContentScrollingCursor(TlxDirection direction, bool horizontal_bar, bool vertical_bar) {
  switch (direction) {
    case dirUp:
      return crLxUpScroll;
    case dirRight:
      return crLxRightScroll;
    case dirDown:
      return crLxDownScroll;
    case dirLeft:
      return crLxLeftScroll;
    case dirNone:
      break;
  }
  if (horizontal_bar && vertical_bar)
    return crLxFullScroll;
  return horizontal_bar ? crLxHorzScroll : crLxVertScroll;
}
