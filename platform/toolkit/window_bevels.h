#pragma once
// The bevels a windowed control may wear in its frame: an outer and an inner
// cut, each `Width` pixels deep, on the chosen edges, between the system's
// border and the client area. Nothing of them shows, and the client area
// keeps its size, while the kind is bkNone.

#include <windows.h>

#include <cstdint>

#include "platform/toolkit/types.h"

enum TBevelCut : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
enum TBevelKind : uint8_t { bkNone, bkTile, bkSoft, bkFlat };
enum TBevelEdge : uint8_t { beLeft, beTop, beRight, beBottom };
using TBevelEdges = TSmallSet<TBevelEdge>;

struct TWindowBevels {
  TBevelCut Inner = bvRaised;
  TBevelCut Outer = bvLowered;
  int32_t Width = 1;
  TBevelKind Kind = bkNone;
  TBevelEdges Edges{beLeft, beTop, beRight, beBottom};

  bool operator==(const TWindowBevels&) const = default;

  // What the bevels take from each side of the frame (Left, Top, Right and
  // Bottom hold the widths).
  TRect Margins() const;
  // Moves the client rectangle of a WM_NCCALCSIZE inside the bevels; a
  // rectangle too small for them ends empty, never inverted.
  void ShrinkClientArea(RECT& client) const;
  // Paints the bevels around `client` (window coordinates of `dc`).
  void Paint(HDC dc, const TRect& client) const;
};
