#include "platform/toolkit/window_bevels.h"

#include <algorithm>

#include "platform/toolkit/gdi_holders.h"

namespace window_bevels {

int32_t CutDepth(TBevelCut cut, int32_t width) { return cut == bvNone ? 0 : width; }

// The line of one cut: its outer half for the outer cut, its inner half for
// the inner one, so that a lowered outer and a raised inner cut meet as the
// system's own sunken and raised edges do.
UINT EdgeOfCut(TBevelCut cut, bool outer) {
  if (cut == bvLowered)
    return outer ? BDR_SUNKENOUTER : BDR_SUNKENINNER;
  return outer ? BDR_RAISEDOUTER : BDR_RAISEDINNER;
}

UINT SidesOf(TBevelEdges edges) {
  UINT sides = 0;
  if (edges.Contains(beLeft))
    sides |= BF_LEFT;
  if (edges.Contains(beTop))
    sides |= BF_TOP;
  if (edges.Contains(beRight))
    sides |= BF_RIGHT;
  if (edges.Contains(beBottom))
    sides |= BF_BOTTOM;
  return sides;
}

UINT LookOf(TBevelKind kind) {
  switch (kind) {
    case bkSoft:
      return BF_SOFT;
    case bkFlat:
      return BF_FLAT;
    default:
      return 0;
  }
}

// Moves `rect` one pixel in on each of `edges`.
void StepInside(RECT& rect, TBevelEdges edges) {
  if (edges.Contains(beLeft))
    rect.left = std::min(rect.left + 1, rect.right);
  if (edges.Contains(beTop))
    rect.top = std::min(rect.top + 1, rect.bottom);
  if (edges.Contains(beRight))
    rect.right = std::max(rect.right - 1, rect.left);
  if (edges.Contains(beBottom))
    rect.bottom = std::max(rect.bottom - 1, rect.top);
}

void PaintCut(HDC dc, RECT& rect, TBevelCut cut, bool outer, const TWindowBevels& bevels) {
  if (cut == bvNone)
    return;
  const UINT flags = SidesOf(bevels.Edges) | LookOf(bevels.Kind);
  const HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  for (int32_t ring = 0; ring < bevels.Width && rect.right > rect.left && rect.bottom > rect.top; ++ring) {
    if (cut == bvSpace) {
      RECT inside = rect;
      StepInside(inside, bevels.Edges);
      // The ring alone: the client area inside it is the control's to paint.
      const TOwnedRegion ring_region(CreateRectRgnIndirect(&rect));
      const TOwnedRegion inside_region(CreateRectRgnIndirect(&inside));
      CombineRgn(ring_region.Get(), ring_region.Get(), inside_region.Get(), RGN_DIFF);
      FillRgn(dc, ring_region.Get(), face);
    } else {
      RECT line = rect;
      DrawEdge(dc, &line, EdgeOfCut(cut, outer), flags);
    }
    StepInside(rect, bevels.Edges);
  }
}

}  // namespace window_bevels

TRect TWindowBevels::Margins() const {
  if (Kind == bkNone)
    return TRect();
  const int32_t depth = window_bevels::CutDepth(Inner, Width) + window_bevels::CutDepth(Outer, Width);
  return TRect(Edges.Contains(beLeft) ? depth : 0, Edges.Contains(beTop) ? depth : 0,
               Edges.Contains(beRight) ? depth : 0, Edges.Contains(beBottom) ? depth : 0);
}

void TWindowBevels::ShrinkClientArea(RECT& client) const {
  const TRect margins = Margins();
  client.left = std::min(client.left + margins.Left, client.right);
  client.top = std::min(client.top + margins.Top, client.bottom);
  client.right = std::max(client.right - margins.Right, client.left);
  client.bottom = std::max(client.bottom - margins.Bottom, client.top);
}

void TWindowBevels::Paint(HDC dc, const TRect& client) const {
  if (Kind == bkNone)
    return;
  const TRect margins = Margins();
  RECT rect{client.Left - margins.Left, client.Top - margins.Top, client.Right + margins.Right,
            client.Bottom + margins.Bottom};
  window_bevels::PaintCut(dc, rect, Outer, true, *this);
  window_bevels::PaintCut(dc, rect, Inner, false, *this);
}
