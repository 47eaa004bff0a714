/*
 * Computes the top-left corner of a popup by plain arithmetic on rectangles, with no state kept
 * between calls. lxCalcPopupPosition places the popup with PlaceAtSides, asks the callback for the
 * work area at the anchor that came with that position, may swap the side for the opposite one,
 * and places it again. The shift into the work area comes last, because it has to start from the
 * side finally chosen.
 */
#include "ui/foundation/controls/popup_placement.h"

#include <algorithm>
#include <cstdint>

namespace {

// Owner rectangles come from anywhere (a control scrolled far off, a
// monitor that is gone): the arithmetic runs in 64 bits and the result is
// brought back into the 32-bit range.
int32_t Narrow(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

struct SidePlacement {
  TPoint position;
  TPoint anchor;  // chooses the monitor
};

// Centring first, then the sides, for the alignments given; an axis that
// is centred keeps its centred value.
SidePlacement PlaceAtSides(const TRect& owner, const TSize& size, TlxPopupHorzAlignment h, TlxPopupVertAlignment v,
                           TlxPopupOpenDirection direction) {
  SidePlacement placement;
  // A centred axis takes the popup's own left or top edge as its anchor, not the owner's middle:
  // an owner from 100 to 200 and a popup 40 wide give (300 - 40) / 2 = 130 for both.
  if (h == phaCenter)
    placement.position.X = placement.anchor.X = Narrow((int64_t{owner.Left} + owner.Right - size.cx) / 2);
  if (v == pvaCenter)
    placement.position.Y = placement.anchor.Y = Narrow((int64_t{owner.Top} + owner.Bottom - size.cy) / 2);

  const bool beside = direction == podHorizontal;
  // Beside the owner the popup lies outside it on this axis, otherwise their edges line up. For an
  // owner from 100 to 200 and a width of 40, phaLeft gives 60 or 100, and phaRight gives 200 or
  // 160.
  if (h == phaLeft) {
    placement.position.X = beside ? Narrow(int64_t{owner.Left} - size.cx) : owner.Left;
    placement.anchor.X = owner.Left;
  } else if (h == phaRight) {
    placement.position.X = beside ? owner.Right : Narrow(int64_t{owner.Right} - size.cx);
    placement.anchor.X = owner.Right;
  }
  if (v == pvaTop) {
    placement.position.Y = beside ? owner.Top : Narrow(int64_t{owner.Top} - size.cy);
    placement.anchor.Y = owner.Top;
  } else if (v == pvaBottom) {
    placement.position.Y = beside ? Narrow(int64_t{owner.Bottom} - size.cy) : owner.Bottom;
    placement.anchor.Y = owner.Bottom;
  }
  return placement;
}

// Shifts [start, start + length) into [low, high), the low edge winning.
int32_t ShiftInto(int32_t start, int32_t length, int32_t low, int32_t high) {
  int64_t shifted = start;
  // The low edge is tested last and therefore wins: length 120 from 10 in 0..100 first moves to
  // -20, then to 0.
  if (shifted + length > high)
    shifted = int64_t{high} - length;
  if (shifted < low)
    shifted = low;
  return Narrow(shifted);
}

}  // namespace

int32_t lxPopupFrameWidth(TlxPopupFrameStyle style) {
  switch (style) {
    case pfsLine:
    case pfsEdge:
      return 1;
    case pfsDoubleEdge:
      return 2;
    case pfsNone:
      break;
  }
  return 0;
}

TPoint lxCalcPopupPosition(const TRect& owner, const TSize& size, const TlxPopupPlacement& placement,
                           const TlxWorkAreaAtPoint& work_area_at) {
  TlxPopupHorzAlignment h = placement.HorzAlignment;
  TlxPopupVertAlignment v = placement.VertAlignment;
  const TlxPopupOpenDirection direction = placement.OpenDirection;

  SidePlacement side = PlaceAtSides(owner, size, h, v, direction);
  const TRect area = work_area_at(side.anchor);

  // A flip needs both an overflow and a better other side. With an owner from 900 to 920, an area
  // from 0 to 1000 and a height of 200, the bottom end would be 1120; 900 above beats 80 below, so
  // the popup goes up to 700. With equal room the bottom or right side is taken. Centred popups
  // are not flipped.
  if (direction == podVertical) {
    const int64_t room_above = int64_t{owner.Top} - area.Top;
    const int64_t room_below = int64_t{area.Bottom} - owner.Bottom;
    if (v == pvaBottom && int64_t{side.position.Y} + size.cy > area.Bottom && room_above > room_below)
      v = pvaTop;
    else if (v == pvaTop && side.position.Y < area.Top && !(room_above > room_below))
      v = pvaBottom;
  } else {
    const int64_t room_left = int64_t{owner.Left} - area.Left;
    const int64_t room_right = int64_t{area.Right} - owner.Right;
    if (h == phaRight && int64_t{side.position.X} + size.cx > area.Right && room_left > room_right)
      h = phaLeft;
    else if (h == phaLeft && side.position.X < area.Left && !(room_left > room_right))
      h = phaRight;
  }
  TPoint position = PlaceAtSides(owner, size, h, v, direction).position;

  if (direction == podVertical || h == phaCenter)
    position.X = ShiftInto(position.X, size.cx, area.Left, area.Right);
  if (direction == podHorizontal || v == pvaCenter)
    position.Y = ShiftInto(position.Y, size.cy, area.Top, area.Bottom);
  return position;
}
