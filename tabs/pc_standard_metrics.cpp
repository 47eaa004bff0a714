/*
 * Turns sizes, margins and row bounds into the rectangles of the tab row, its navigator buttons
 * and the page, with plain functions that keep no state between calls. Buttons are put in display
 * order and then measured, and both their placement and the length they take from the row build on
 * that order. lxPCStandardTabsLayout expects that length as input, so the buttons have to be
 * measured first. Container and page margins are described as if the tabs were on top and are
 * turned to the real side just before use.
 */
#include "tabs/pc_standard_metrics.h"

#include <algorithm>
#include <climits>

// Top is the margin at the tabs' outer edge and Left the one at the row start. {1, 2, 3, 4}
// becomes {3, 4, 1, 2} for bottom tabs, {2, 3, 4, 1} for left and {4, 1, 2, 3} for right ones, so
// the row start lands at the bottom for left tabs but at the top for right tabs.
TRect lxPCTurnMargins(const TRect& m, TlxTabPosition position) {
  switch (position) {
    case tpTop:
      return m;
    case tpBottom:
      return {m.Right, m.Bottom, m.Left, m.Top};
    case tpLeft:
      return {m.Top, m.Right, m.Bottom, m.Left};
    case tpRight:
      return {m.Bottom, m.Left, m.Top, m.Right};
  }
  return m;
}

// Nothing is clamped: margins larger than the rectangle leave its sides crossed, which
// lxPCNormalizeRect can settle, and negative ones grow it.
TRect lxPCShrinkRect(const TRect& r, const TRect& margins) {
  return {r.Left + margins.Left, r.Top + margins.Top, r.Right - margins.Right, r.Bottom - margins.Bottom};
}

TRect lxPCNormalizeRect(const TRect& r) {
  return {r.Left, r.Top, std::max(r.Right, r.Left), std::max(r.Bottom, r.Top)};
}

// A single tab without an image needs only 12, but rotated tabs and the any-tab query reserve
// image room as soon as the list has images. An image 16 wide with a border of 1 gives 16 + 2 + 18
// = 36.
int32_t lxPCStandardTabWidthAddition(const TlxPCTabSizeInput& input, int32_t visible_index) {
  if (!input.HasImages || (visible_index != -1 && !input.TabHasImage && !input.Rotate))
    return 12;
  return input.ImageSize.cx + 2 * input.ImageBorder + 18;
}

int32_t lxPCStandardMinTabWidth(const TlxPCTabSizeInput& input, int32_t visible_index) {
  return std::max(lxPCStandardTabWidthAddition(input, visible_index), input.MinTabWidthLimit);
}

// A fixed TabWidth wins outright, even over the minimum. Otherwise, without images, a caption of
// 50 gives 62, while one of 20 gives 32 and is raised to the default limit of 42.
int32_t lxPCStandardTabNormalWidth(const TlxPCTabSizeInput& input, int32_t visible_index, int32_t text_width) {
  if (input.TabWidth > 0)
    return input.TabWidth;
  return std::max(lxPCStandardTabWidthAddition(input, visible_index) + text_width,
                  lxPCStandardMinTabWidth(input, visible_index));
}

int32_t lxPCStandardTabContentHeight(const TlxPCTabSizeInput& input, int32_t max_text_height) {
  const int32_t image_height = input.HasImages ? input.ImageSize.cy + 2 * input.ImageBorder + 6 : 0;
  return std::max(image_height, max_text_height + 8);
}

// A rotated image 16 high in a height of 21 would leave 5 pixels to share, so the height becomes
// 22 and each side gets 3.
int32_t lxPCStandardTabNormalHeight(const TlxPCTabSizeInput& input, int32_t content_height) {
  int32_t height = std::max(content_height, input.MinTabHeight);
  // Rotated images sit in the middle: keep the room around them even.
  if (input.Rotate && input.ImageSize.cy > 0 && (height - input.ImageSize.cy) % 2 != 0)
    ++height;
  return std::max(height, input.TabHeight);
}

// The close button's gap takes precedence, so close beside go-dialog uses CloseButtonGap.
int32_t lxPCButtonGap(const TlxPCNavigatorMetrics& metrics, TlxPCNavigatorButton a, TlxPCNavigatorButton b) {
  if (a == nbClose || b == nbClose)
    return metrics.CloseButtonGap;
  return a == nbGoDialog || b == nbGoDialog ? metrics.GoDialogButtonGap : metrics.ButtonGap;
}

TlxPCNavigatorMetrics lxPCStandardNavigatorMetrics(TlxTabPosition position) {
  TlxPCNavigatorMetrics metrics;
  if (position == tpLeft || position == tpRight)
    metrics.ButtonWidths[nbGoDialog] = 13;
  return metrics;
}

// Start means left or top on the screen. For left tabs that is the top end, although
// lxPCTurnMargins puts the row's Left margin at the bottom there.
bool lxPCIsNavigatorAtRowStart(TlxPCNavigatorPosition navigator, TlxTabPosition position) {
  if (lxPCIsRowAxisX(position))
    return navigator == npLeftTop || navigator == npLeftBottom;
  return navigator == npLeftTop || navigator == npRightTop;
}

TlxPCNavigatorButtonPositions lxPCOrderedButtons(TlxPCNavigatorButtons buttons, TlxPCNavigatorPosition navigator,
                                                 TlxTabPosition position) {
  // Close takes the outer end of the row and go-dialog the place nearest the tabs, so these two
  // change places with the navigator's side while the arrows keep their order.
  static constexpr TlxPCNavigatorButton kAtStart[] = {nbClose, nbTopLeft, nbBottomRight, nbGoDialog};
  static constexpr TlxPCNavigatorButton kAtEnd[] = {nbGoDialog, nbTopLeft, nbBottomRight, nbClose};
  const bool at_start = lxPCIsNavigatorAtRowStart(navigator, position);
  TlxPCNavigatorButtonPositions ordered;
  for (TlxPCNavigatorButton button : at_start ? kAtStart : kAtEnd)
    if (lxPCHasButton(buttons, button))
      ordered.push_back({button, {}});
  return ordered;
}

// Gaps depend on which buttons are neighbours, so the list must already be in display order. Two
// arrows 20 wide with a ButtonGap of 2 give 42.
int32_t lxPCButtonsLength(const TlxPCNavigatorButtonPositions& ordered, const TlxPCNavigatorMetrics& metrics) {
  int32_t length = 0;
  for (size_t i = 0; i < ordered.size(); ++i) {
    length += metrics.ButtonWidths[ordered[i].Button];
    if (i + 1 < ordered.size())
      length += lxPCButtonGap(metrics, ordered[i].Button, ordered[i + 1].Button);
  }
  return length;
}

int32_t lxPCButtonsRegionLength(const TlxPCNavigatorButtonPositions& ordered, const TlxPCNavigatorMetrics& metrics) {
  const int32_t length = lxPCButtonsLength(ordered, metrics);
  if (length <= 0)
    return 0;
  return length + metrics.SideOffset + metrics.ButtonsTabsGap;
}

// The region is placed first, then the buttons inside it from its left or top end. Its length sums
// the same widths and gaps, so the last button ends exactly where the region does.
TlxPCNavigatorLayout lxPCPlaceNavigatorButtons(TlxPCNavigatorButtons buttons, TlxPCNavigatorPosition navigator,
                                               TlxTabPosition position, TSize control_size,
                                               const TlxPCNavigatorMetrics& metrics) {
  TlxPCNavigatorLayout layout;
  layout.Buttons = lxPCOrderedButtons(buttons, navigator, position);
  if (layout.Buttons.empty())
    return layout;
  const int32_t h = metrics.ButtonHeight;
  const int32_t l = lxPCButtonsLength(layout.Buttons, metrics);
  const int32_t e = metrics.EdgeOffset;
  const int32_t s = metrics.SideOffset;
  const bool along_x = lxPCIsRowAxisX(position);
  if (!along_x) {
    const int32_t left = position == tpLeft ? e : control_size.cx - h - e;
    const bool at_bottom = navigator == npLeftBottom || navigator == npRightBottom;
    const int32_t top = at_bottom ? control_size.cy - l - s : s;
    layout.Region = Bounds(left, top, h, l);
  } else {
    const bool at_right = navigator == npRightTop || navigator == npRightBottom;
    const int32_t left = at_right ? control_size.cx - l - s : s;
    const int32_t top = position == tpBottom ? control_size.cy - h - e : e;
    layout.Region = Bounds(left, top, l, h);
  }
  int32_t offset = 0;
  for (size_t i = 0; i < layout.Buttons.size(); ++i) {
    TlxPCNavigatorButtonPosition& entry = layout.Buttons[i];
    const int32_t width = metrics.ButtonWidths[entry.Button];
    entry.Rect = along_x ? Bounds(layout.Region.Left + offset, layout.Region.Top, width, h)
                         : Bounds(layout.Region.Left, layout.Region.Top + offset, h, width);
    if (i + 1 < layout.Buttons.size())
      offset += width + lxPCButtonGap(metrics, entry.Button, layout.Buttons[i + 1].Button);
  }
  return layout;
}

// `button` is written only on a hit; after false it still holds the caller's value.
bool lxPCButtonAt(const TlxPCNavigatorLayout& layout, TPoint point, TlxPCNavigatorButton& button) {
  for (const TlxPCNavigatorButtonPosition& entry : layout.Buttons) {
    if (entry.Rect.Contains(point)) {
      button = entry.Button;
      return true;
    }
  }
  return false;
}

TRect lxPCButtonBounds(const TlxPCNavigatorLayout& layout, TlxPCNavigatorButton button) {
  for (const TlxPCNavigatorButtonPosition& entry : layout.Buttons)
    if (entry.Button == button)
      return entry.Rect;
  return {};
}

// With buttons shown, ButtonsRegionLength replaces the container offset at the buttons' end of the
// row, while the other end and the tabs' edge keep theirs. For top tabs 200 wide with no area
// margins, 46 taken at the right and a left offset of 5, the area runs from 5 to 154 and RowLength
// is 149.
TlxPCTabsLayout lxPCStandardTabsLayout(const TlxPCTabsAreaInput& input, TlxPCNavigatorButtons buttons) {
  TRect area = lxPCShrinkRect(Bounds(0, 0, input.ControlSize.cx, input.ControlSize.cy), input.TabsAreaMargins);
  const TRect& m = input.ContainerOffsets;
  if (buttons != 0) {
    area = lxPCShrinkRect(area, lxPCTurnMargins({0, m.Top, 0, 0}, input.Position));
    const TRect turned = lxPCTurnMargins(m, input.Position);
    const int32_t n = input.ButtonsRegionLength;
    if (!lxPCIsRowAxisX(input.Position)) {
      if (input.Navigator == npLeftBottom || input.Navigator == npRightBottom) {
        area.Bottom -= n;
        area.Top += turned.Top;
      } else {
        area.Top += n;
        area.Bottom -= turned.Bottom;
      }
    } else if (input.Navigator == npRightTop || input.Navigator == npRightBottom) {
      area.Right -= n;
      area.Left += turned.Left;
    } else {
      area.Left += n;
      area.Right -= turned.Right;
    }
  } else {
    area = lxPCShrinkRect(area, lxPCTurnMargins(m, input.Position));
  }
  TlxPCTabsLayout layout;
  layout.TabsArea = area;
  layout.PartsGap = input.RowGap;
  layout.RowLength = lxPCIsRowAxisX(input.Position) ? area.Width() : area.Height();
  layout.RowsArea = area;
  return layout;
}

// Top of the result is the room on the tabs' side, Bottom the room for rows on the opposite side.
// With top tabs in a height of 100, near rows ending at 20 and far rows starting at 80, both are
// 20.
TRect lxPCPageFrameRectOffset(const TlxPCPageFrameInput& input) {
  TRect offset;
  if (input.HideTabs || input.RowCount == 0)
    return offset;
  const TRect& near_rows = input.TopOrLeftRowsBounds;
  const TRect& far_rows = input.BottomOrRightRowsBounds;
  const bool all_near = input.TopOrLeftRowCount == input.RowCount;
  switch (input.Position) {
    case tpTop:
      offset.Top = near_rows.Bottom;
      if (!all_near)
        offset.Bottom = input.ControlSize.cy - far_rows.Top;
      break;
    case tpBottom:
      offset.Top = input.RowLength < 1 ? near_rows.Top : input.ControlSize.cy - far_rows.Top;
      if (input.TopOrLeftRowCount != 0)
        offset.Bottom = near_rows.Bottom;
      break;
    case tpLeft:
      offset.Top = near_rows.Right;
      if (!all_near)
        offset.Bottom = input.ControlSize.cx - far_rows.Left;
      break;
    case tpRight:
      offset.Top = input.RowLength < 1 ? near_rows.Left : input.ControlSize.cx - far_rows.Left;
      if (input.TopOrLeftRowCount != 0)
        offset.Bottom = near_rows.Right;
      break;
  }
  return offset;
}

// Normalising comes last because the margins can exceed the control: top tabs in a height of 50
// with 30 and 40 give 30 to 10, which becomes an empty page at 30.
TRect lxPCPageRectFromOffset(TSize control_size, TlxTabPosition position, const TRect& offset) {
  return lxPCNormalizeRect(
      lxPCShrinkRect(Bounds(0, 0, control_size.cx, control_size.cy), lxPCTurnMargins(offset, position)));
}

// The clamp works on 64 bits, before the cast could lose the high bits: 3000000000 becomes
// 2147483647.
int32_t lxPCClampStoredInteger(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

TRect lxPCClampStoredClientRect(const TRect& stored, TSize control_size) {
  // std::clamp needs a lower limit not above the upper one, so a negative control size counts as
  // 0.
  const int32_t width = std::max(control_size.cx, 0);
  const int32_t height = std::max(control_size.cy, 0);
  TRect r{std::clamp(stored.Left, 0, width), std::clamp(stored.Top, 0, height), std::clamp(stored.Right, 0, width),
          std::clamp(stored.Bottom, 0, height)};
  // Sides clamped one by one can still be crossed: Left 50 and Right 20 both fit a width of 100,
  // and Right is then raised to 50.
  r.Right = std::max(r.Right, r.Left);
  r.Bottom = std::max(r.Bottom, r.Top);
  return r;
}
