/*
 * Paints tabs as flat captions on a continuous band, in three looks of which each later one
 * overrides parts of the one before. Drawing runs from front to back: a finished area is excluded
 * from the clip region, so that the wider fills after it leave it alone. The page strip and page
 * come first, then the buttons, then the tabs row by row, and the background takes what is left.
 * The layout methods reserve the very pixels that the paint methods fill later, so the two have to
 * change together.
 */
#include "tabs/pc_flat_band_painters_win.h"

#include <algorithm>
#include <array>

#include "tabs/tab.h"
#include "tabs/tab_control_win.h"
#include "tabs/tabs.h"
#include "tabs/visible_tab_list.h"
#include "ui/foundation/canvas/canvas_win.h"
#include "ui/foundation/colors/gradient_win.h"
#include "ui/foundation/colors/office11_colors_win.h"

namespace {

TColor PaletteColor(TlxRGB rgb) { return TColorOf(static_cast<uint32_t>(rgb)); }

// Channels are raised one by one and capped, so that none carries into the next: 212 becomes 232,
// while 240 becomes 255.
TColor ComputeLightBtnFace() {
  const TColor face = ColorToRGB(clBtnFace);
  auto raise = [](uint32_t channel) { return std::min<uint32_t>(channel + 20, 255); };
  const uint32_t value = static_cast<uint32_t>(face);
  return TColorOf(raise(value & 0xFF) | raise((value >> 8) & 0xFF) << 8 | raise((value >> 16) & 0xFF) << 16);
}

bool IsTopOrLeft(TlxTabPosition side) { return side == tpTop || side == tpLeft; }

// `r` moved outwards by `n` on the page side of tabs on `side` (inwards for
// negative `n`).
TRect GrowTowardsPage(TRect r, TlxTabPosition side, int32_t n) {
  switch (side) {
    case tpTop:
      r.Bottom += n;
      break;
    case tpBottom:
      r.Top -= n;
      break;
    case tpLeft:
      r.Right += n;
      break;
    case tpRight:
      r.Left -= n;
      break;
  }
  return r;
}

// The counterpart of GrowTowardsPage: it moves the edge that lies away from the page. With tabs on
// top and `n` of 3, a top of 10 becomes 7; a negative `n` moves that edge inwards.
TRect GrowAwayFromPage(TRect r, TlxTabPosition side, int32_t n) {
  switch (side) {
    case tpTop:
      r.Top -= n;
      break;
    case tpBottom:
      r.Bottom += n;
      break;
    case tpLeft:
      r.Left -= n;
      break;
    case tpRight:
      r.Right += n;
      break;
  }
  return r;
}

// The one-pixel line of `r` on its page side for tabs on `side`.
TRect PageSideLine(const TRect& r, TlxTabPosition side) {
  switch (side) {
    case tpTop:
      // Right and bottom edges are exclusive, so the last pixel row of the rectangle is Bottom -
      // 1.
      return {r.Left, r.Bottom - 1, r.Right, r.Bottom};
    case tpBottom:
      return {r.Left, r.Top, r.Right, r.Top + 1};
    case tpLeft:
      return {r.Right - 1, r.Top, r.Right, r.Bottom};
    case tpRight:
      return {r.Left, r.Top, r.Left + 1, r.Bottom};
  }
  return r;
}

// A side of `r` as a one-pixel line; `r` shrinks by it.
enum class TSideLine { Left, Top, Right, Bottom };

// Because `r` shrinks with each line, calls can be chained and leave the interior in `r`. The
// order decides the corners: the line drawn first runs the full length and owns both of its
// corners, and the next one starts a pixel further in.
void DrawSideLine(TlxCanvas& canvas, TRect& r, TSideLine line, TColor color) {
  switch (line) {
    case TSideLine::Left:
      canvas.FillRectColor({r.Left, r.Top, r.Left + 1, r.Bottom}, color);
      ++r.Left;
      break;
    case TSideLine::Top:
      canvas.FillRectColor({r.Left, r.Top, r.Right, r.Top + 1}, color);
      ++r.Top;
      break;
    case TSideLine::Right:
      canvas.FillRectColor({r.Right - 1, r.Top, r.Right, r.Bottom}, color);
      --r.Right;
      break;
    case TSideLine::Bottom:
      canvas.FillRectColor({r.Left, r.Bottom - 1, r.Right, r.Bottom}, color);
      --r.Bottom;
      break;
  }
}

}  // namespace

// The colour is computed at the first call and kept for the life of the process.
TColor lxPCLightBtnFace() {
  static const TColor light = ComputeLightBtnFace();
  return light;
}

// ---- TlxPCExtraFlatPainter ---------------------------------------------------

TRect TlxPCExtraFlatPainter::GetTabRectCorrection(int32_t visible_index) {
  // Only the main tab is enlarged, by one pixel at each edge. This is the overlap with its
  // neighbours that makes PaintRow paint it before them.
  if (visible_index == Control().MainVisibleIndex())
    return {-1, -1, 1, 1};
  return {};
}

// The room an image takes in a tab. An index of -1 asks for the control in general and counts the
// image whenever there are images; a given tab without an image takes no room unless the tabs are
// rotated. An image 16 wide with a border of 1 gives 16 + 2 + 4 = 22.
int32_t TlxPCExtraFlatPainter::GetTabWidthAddition(int32_t visible_index) const {
  const TlxPCTabSizeInput input = SizeInput(visible_index);
  if (!input.HasImages || (visible_index != -1 && !input.TabHasImage && !input.Rotate))
    return 0;
  return input.ImageSize.cx + 2 * input.ImageBorder + 4;
}

int32_t TlxPCExtraFlatPainter::GetMinTabWidth(int32_t visible_index) { return GetTabWidthAddition(visible_index); }

// A tab width below 1 means that the width follows the content. A caption 40 wide with an image
// addition of 22 gives 22 + 49 = 71, and an empty caption counts as 12. A fixed width is still
// raised to the image's room, so an image is not cut off by a small setting.
int32_t TlxPCExtraFlatPainter::CalculateTabNormalWidth(TlxTab& tab) {
  const int32_t visible_index = tab.VisibleIndex();
  int32_t width = Control().TabWidth();
  if (width < 1) {
    const int32_t caption = tab.Caption().empty() ? 12 : CaptionWidth(tab) + 9;
    width = GetTabWidthAddition(visible_index) + caption;
  }
  return std::max(width, GetMinTabWidth(visible_index));
}

int32_t TlxPCExtraFlatPainter::GetTabContentHeight() { return TlxPCStandardPainter::GetTabContentHeight() - 3; }

// A set height of 21 is passed on as 17, while 20 or less is passed on as 0.
int32_t TlxPCExtraFlatPainter::CalculateTabNormalHeight() {
  TlxPCTabSizeInput input = SizeInput(-1);
  // The control's tab height counts the band lines around the tab.
  input.TabHeight = input.TabHeight - 4 >= 17 ? input.TabHeight - 4 : 0;
  return lxPCStandardTabNormalHeight(input, GetTabContentHeight());
}

// The spacing across the row is the sum of what GetTabBandRect adds on the two sides of a tab, 3
// pixels away from the page and the band extension towards it. Changing one without the other
// makes the bands of adjacent rows overlap or part.
void TlxPCExtraFlatPainter::GetTabSpacing(int32_t& along, int32_t& across) {
  along = GetSeparatorWidth();
  across = GetBandPageExtension() + 3;
  if (Control().Rotate())
    std::swap(along, across);
}

void TlxPCExtraFlatPainter::CalculateTabsLayout(TlxPCNavigatorButtons buttons, TlxPCTabsLayout& layout) {
  // Places the navigator buttons first; the rows then take what is left.
  TlxPCStandardPainter::CalculateTabsLayout(buttons, layout);
  const TlxTabPosition position = Control().TabPosition();
  const TlxPCNavigatorPosition navigator = Control().NavigatorPosition();
  // The length the navigator buttons take from the row; it is cut off at the end of the row where
  // they stand.
  const int32_t n = lxPCButtonsRegionLength(lxPCOrderedButtons(buttons, navigator, position), NavigatorMetrics());
  // The margins are written as for tabs on top and turned to the real position further down, so
  // Top here means the outer side and Bottom the page side.
  TRect margins{6, 3, 6, 0};
  if (IsBandInsideFrame()) {
    margins.Top += GetFrameWidth();
    margins.Bottom += GetFrameWidth();
  }
  const bool along_x = lxPCIsRowAxisX(position);
  TRect rows = lxPCShrinkRect(Bounds(0, 0, Control().Width(), Control().Height()), lxPCTurnMargins(margins, position));
  const bool at_start = lxPCIsNavigatorAtRowStart(navigator, position);
  if (along_x)
    (at_start ? rows.Left : rows.Right) += at_start ? n : -n;
  else
    (at_start ? rows.Top : rows.Bottom) += at_start ? n : -n;
  layout.RowsArea = rows;
  // The 12 are the two margins of 6 at the row's ends. A control 300 wide with 40 of buttons at
  // the far end has rows from 6 to 254, which is a row length of 248.
  layout.RowLength = (along_x ? Control().Width() : Control().Height()) - n - 12;
  // Negative margins enlarge the area by a pixel on three sides, room for the enlarged main tab.
  // The page side is left as it is.
  layout.TabsArea = lxPCShrinkRect(rows, lxPCTurnMargins({-1, -1, -1, 0}, position));
  layout.TopOrLeftBorderShift = IsTopOrLeft(position) ? 1 : -1;
  layout.BottomOrRightBorderShift = 0;
  int32_t along = 0;
  int32_t across = 0;
  GetTabSpacing(along, across);
  layout.PartsGap = across - 1;
}

// Bottom stands for the side far from the main tabs, whatever their position. With tabs on both
// sides it gives up 3 more pixels there.
TRect TlxPCExtraFlatPainter::GetPageFrameRectOffset() const {
  TRect offset = TlxPCStandardPainter::GetPageFrameRectOffset();
  if (!Control().HideTabs() && Control().HasTabsOnBothSides())
    offset.Bottom += 3;
  return offset;
}

TRect TlxPCExtraFlatPainter::AdjustClientRectOffset(const TRect& offset) const {
  TRect adjusted = offset;
  if (IsFrameShown() && !Control().HideTabs() && Control().RowCount() > 0)
    --adjusted.Top;
  return adjusted;
}

// Adds the 2 pixels of the page strip on the tab side. With a frame shown AdjustClientRectOffset
// takes one of them back, so the client area moves in by 1 with a frame and by 2 without one.
TRect TlxPCExtraFlatPainter::GetPageClientRectOffset() const {
  TRect offset = TlxPCStandardPainter::GetPageClientRectOffset();
  if (!Control().HideTabs() && Control().RowCount() > 0)
    offset.Top += 2;
  return AdjustClientRectOffset(offset);
}

TColor TlxPCExtraFlatPainter::GetBandColor() const {
  return Control().TabsContainerMode() ? Control().Color() : lxPCLightBtnFace();
}

// A highlight wins over the tab's own colour, and that over the default. A plain tab takes the
// band's colour and so melts into the band, while the main tab takes the button face.
TColor TlxPCExtraFlatPainter::GetTabColor(int32_t visible_index) const {
  const TlxTab* tab = Control().Tabs().GetVisibleTab(visible_index);
  if (tab->Highlighted())
    return GetHighlightedTabColor();
  const TColor color = GetTabBaseColor(visible_index);
  if (color != clDefault)
    return color;
  return tab->IsMainTab() ? clBtnFace : GetBandColor();
}

// The table is indexed by the value of the tab's side, so its rows must keep the order of
// TlxTabPosition. For the first row a tab of {10, 5, 60, 25} gives {10, 5, 59, 26}, which
// PaintTabFrame insets by 2 for the focus frame.
TRect TlxPCExtraFlatPainter::GetMainTabBoxRect(int32_t visible_index) {
  static constexpr TRect kCorrections[] = {{0, 0, -1, 1}, {1, -1, -1, -1}, {0, 0, 1, -1}, {-1, 1, -1, -1}};
  TlxTab* tab = Control().Tabs().GetVisibleTab(visible_index);
  const TRect c = kCorrections[tab->Side()];
  const TRect full = tab->FullRect();
  return {full.Left + c.Left, full.Top + c.Top, full.Right + c.Right, full.Bottom + c.Bottom};
}

// The strip is the 2 pixels between the tabs and the page's client area: with tabs on top and a
// client top of 30 it covers 28 to 30. Without tabs it is empty, which callers rely on when they
// invalidate it.
TRect TlxPCExtraFlatPainter::GetPageStripRect() {
  if (Control().HideTabs() || Control().RowCount() == 0)
    return {};
  const TRect client = GetPageClientRect();
  const TlxTabPosition position = Control().TabPosition();
  const TRect grown = GrowAwayFromPage(client, position, 2);
  // The strip is the grown rectangle less the client rectangle.
  switch (position) {
    case tpTop:
      return {grown.Left, grown.Top, grown.Right, client.Top};
    case tpBottom:
      return {grown.Left, client.Bottom, grown.Right, grown.Bottom};
    case tpLeft:
      return {grown.Left, grown.Top, client.Left, grown.Bottom};
    case tpRight:
      return {client.Right, grown.Top, grown.Right, grown.Bottom};
  }
  return {};
}

// The strip takes the colour of the main tab, so that tab and page look like one piece. Without a
// main tab or a colour of its own it falls back to the button face.
TColor TlxPCExtraFlatPainter::GetPageStripColor() {
  const int32_t main = Control().MainVisibleIndex();
  if (main < 0)
    return clBtnFace;
  const TColor color = GetTabBaseColor(main);
  return color == clDefault ? clBtnFace : color;
}

// The band's extent across the row, taken from one of its tabs. With tabs on top, a base from 10
// to 28 and an extension of 2 give a band from 7 to 30. Along the row it is only as long as the
// tab; PaintRow stretches it over the control.
TRect TlxPCExtraFlatPainter::GetTabBandRect(int32_t visible_index) {
  TlxTab* tab = Control().Tabs().GetVisibleTab(visible_index);
  const TlxTabPosition side = tab->Side();
  return GrowTowardsPage(GrowAwayFromPage(tab->BaseRect(), side, 3), side, GetBandPageExtension());
}

// A negative index stands for the band itself. Tabs other than the main one keep a one-pixel edge
// in the band's colour, so that two coloured neighbours do not run into each other.
void TlxPCExtraFlatPainter::FillTabArea(TlxCanvas& canvas, const TRect& rect, int32_t visible_index) {
  if (visible_index < 0) {
    canvas.FillRectColor(rect, GetBandColor());
    return;
  }
  if (visible_index == Control().MainVisibleIndex()) {
    canvas.FillRectColor(rect, GetTabColor(visible_index));
    return;
  }
  canvas.DrawTwoColorFrame(rect, GetBandColor(), GetBandColor(), lxAllBorders);
  canvas.FillRectColor(rect.Inflate(-1, -1), GetTabColor(visible_index));
}

// The base fills the input first, and the fields set here replace its values. The main tab's extra
// pixel of room makes up for its rectangle being a pixel larger at each edge.
void TlxPCExtraFlatPainter::FillContentInput(TlxPCTabContentInput& input, TlxTab& tab, int32_t visible_index) const {
  TlxPCCustomPainter::FillContentInput(input, tab, visible_index);
  const int32_t room = tab.IsMainTab() ? 3 : 2;
  input.ContentStart = input.CompactStart = room;
  input.ContentEnd = input.CompactEnd = room;
  const int32_t variant = tab.DrawingVariant();
  const bool low = variant == 5 || variant == 7 || variant == 10;
  input.ImageHOffsets = {0, 0, 0, 0};
  input.TextHOffsets = {0, low ? 0 : 2, 0, 0};
}

void TlxPCExtraFlatPainter::RepaintTab(int32_t visible_index, TlxPCTabChangeKind kind) {
  // An index outside the visible tabs, -1 included, is ignored, since looking the tab up needs a
  // valid one.
  if (visible_index < 0 || visible_index >= Control().VisibleTabs().Count())
    return;
  TlxTab* tab = Control().Tabs().GetVisibleTab(visible_index);
  if (kind == tckMainTab && !tab->IsMainTab()) {
    // The former main tab leaves a gap in its band and separators to redraw.
    const TRect part = Control().TopOrLeftPartClip();
    InvalidateRect(part.Contains(tab->BaseRect().TopLeft()) ? part : Control().BottomOrRightPartClip());
  } else {
    InvalidateRect(tab->FullRect());
  }
  // The strip carries the main tab's colour and goes stale together with the tab.
  if (tab->IsMainTab())
    InvalidateRect(GetPageStripRect());
}

void TlxPCExtraFlatPainter::Paint(TlxCanvas& canvas) {
  // The page first: its strip joins the main tab, which then paints over
  // nothing of it.
  PaintPageStripAndArea(canvas);
  if (!Control().HideTabs()) {
    PaintButtons(canvas);
    PaintTabs(canvas);
  }
  // This fill covers the whole control and spares only what the steps before it took out of the
  // clip region. A new step has to exclude its area too, or it is painted over here.
  canvas.FillRectColor(Bounds(0, 0, Control().Width(), Control().Height()), GetBackgroundColor());
}

// The strip is excluded before the page area is painted, because that painting would otherwise run
// over it.
void TlxPCExtraFlatPainter::PaintPageStripAndArea(TlxCanvas& canvas) {
  if (!Control().HideTabs() && Control().RowCount() > 0) {
    const TRect strip = GetPageStripRect();
    canvas.FillRectColor(strip, GetPageStripColor());
    canvas.ExcludeFromClip(strip);
  }
  PaintPageArea(canvas);
}

// With tabs present only three sides are drawn, and the side towards the tabs stays open for the
// strip and the main tab. Without tabs the frame is closed all round.
void TlxPCExtraFlatPainter::PaintFrame(TlxCanvas& canvas) {
  TRect r = GetPageFrameRect();
  const TColor light = FrameLightColor();
  const TColor shadow = FrameShadowColor();
  if (Control().HideTabs() || Control().RowCount() == 0) {
    canvas.DrawTwoColorFrame(r, light, shadow, lxAllBorders);
    return;
  }
  using S = TSideLine;
  struct TLine {
    S Side;
    bool Light;
  };
  // The order in each table settles the corners: with tabs on top the right line owns the bottom
  // right corner, and the bottom line owns the bottom left one.
  static constexpr TLine kTop[] = {{S::Right, false}, {S::Bottom, false}, {S::Left, true}};
  static constexpr TLine kBottom[] = {{S::Right, false}, {S::Top, true}, {S::Left, true}};
  static constexpr TLine kLeft[] = {{S::Bottom, false}, {S::Right, false}, {S::Top, true}};
  static constexpr TLine kRight[] = {{S::Bottom, false}, {S::Left, true}, {S::Top, true}};
  const TLine* lines = kTop;
  switch (Control().TabPosition()) {
    case tpTop:
      lines = kTop;
      break;
    case tpBottom:
      lines = kBottom;
      break;
    case tpLeft:
      lines = kLeft;
      break;
    case tpRight:
      lines = kRight;
      break;
  }
  // The pointer does not carry the table's size, so each of the four tables must hold exactly
  // three lines.
  for (int32_t i = 0; i < 3; ++i)
    DrawSideLine(canvas, r, lines[i].Side, lines[i].Light ? light : shadow);
}

// Cuts the displayed range into rows wherever the row index changes, which needs the tabs of a row
// to follow each other in visible order. Tabs 0 to 4 in rows 0, 0, 0, 1, 1 give PaintRow(0, 2) and
// PaintRow(3, 4). The starting range of 0 to -1 is empty and paints nothing.
void TlxPCExtraFlatPainter::PaintTabs(TlxCanvas& canvas) {
  int32_t first = 0;
  int32_t last = -1;
  GetDisplayedRange(first, last);
  // Each row with its band, one after the other.
  int32_t row_start = first;
  for (int32_t i = first; i <= last; ++i) {
    // The test for `i == last` comes first, so that the tab after the range is not looked up.
    const bool row_ends =
        i == last || Control().Tabs().GetVisibleTab(i + 1)->RowIndex() != Control().Tabs().GetVisibleTab(i)->RowIndex();
    if (!row_ends)
      continue;
    PaintRow(canvas, row_start, i);
    row_start = i + 1;
  }
}

// The separator fills the gap after a tab in row order, which lies on the low side when the row
// runs backwards. A tab from 10 to 60 with a separator 2 wide has it at 60 to 62, or at 8 to 10 in
// a reversed row. The insets shorten it across the row, X at the low end and Y at the high end.
TRect TlxPCExtraFlatPainter::SeparatorRect(int32_t visible_index) {
  TlxTab* tab = Control().Tabs().GetVisibleTab(visible_index);
  const TRect r = tab->FullRect();
  const int32_t w = GetSeparatorWidth();
  const TPoint insets = GetSeparatorInsets();
  const TlxTabPosition side = tab->Side();
  const int32_t direction = Control().CaptionDirection();
  if (lxPCIsRowAxisX(side)) {
    // Rotated captions reading downwards run the row from the right.
    const bool before = Control().Rotate() && direction == 2;
    const int32_t x = before ? r.Left - w : r.Right;
    return {x, r.Top + insets.X, x + w, r.Bottom - insets.Y};
  }
  const bool before = direction == 1;
  const int32_t y = before ? r.Top - w : r.Bottom;
  return {r.Left + insets.X, y, r.Right - insets.Y, y + w};
}

// Paints a row from front to back and leaves its whole band excluded from the clip. `first` and
// `last` must be tabs of the same row, since the band is taken from the first tab alone.
void TlxPCExtraFlatPainter::PaintRow(TlxCanvas& canvas, int32_t first, int32_t last) {
  canvas.PushClipRegion();
  const int32_t main = Control().MainVisibleIndex();
  // The main tab overlaps its neighbours by a pixel: it goes first.
  if (main >= first && main <= last)
    PaintTab(canvas, main);
  for (int32_t i = first; i <= last; ++i) {
    if (i != main)
      PaintTab(canvas, i);
    // The main tab's border already parts it from its neighbours, so both gaps beside it stay
    // without a separator. In a row of tabs 0 to 4 with main tab 2, separators follow tabs 0 and 3
    // only.
    if (i < last && i != main && i + 1 != main)
      PaintSeparator(canvas, SeparatorRect(i));
  }
  TlxTab* head = Control().Tabs().GetVisibleTab(first);
  TRect band = GetTabBandRect(first);
  const int32_t inside = IsBandInsideFrame() ? 1 : 0;
  // The band runs over the full length of the control, under the buttons' end as well, less one
  // pixel at each end when it lies inside the frame.
  if (lxPCIsRowAxisX(head->Side())) {
    band.Left = inside;
    band.Right = Control().Width() - inside;
  } else {
    band.Top = inside;
    band.Bottom = Control().Height() - inside;
  }
  // Kept apart because the border lines shrink `band`, while the exclusion at the end needs the
  // full extent.
  const TRect whole_band = band;
  PaintRowBandBorder(canvas, band, head->RowIndex());
  FillTabArea(canvas, band, -1);
  // Restoring the clip also drops the exclusions of the tabs and separators painted so far; the
  // exclusion of the whole band at the end takes their place.
  canvas.PopClipRegion();
  // Transparent tabs show the band: their captions go on top of it.
  for (int32_t i = first; i <= last; ++i) {
    if (!IsTabTransparent(i))
      continue;
    TlxTab* tab = Control().Tabs().GetVisibleTab(i);
    canvas.PushClipRegion();
    canvas.IntersectClip(tab->DisplayRect());
    PaintTabImageAndText(canvas, *tab, i);
    canvas.PopClipRegion();
    AfterPaintTab(canvas, i);
  }
  canvas.ExcludeFromClip(whole_band);
}

// Paints one tab clipped to its displayed part, since the full rectangle can reach beyond it; a
// tab with nothing displayed is skipped. A transparent tab is not excluded here, so the band fill
// still goes beneath it and PaintRow adds its caption afterwards.
void TlxPCExtraFlatPainter::PaintTab(TlxCanvas& canvas, int32_t visible_index) {
  TlxTab* tab = Control().Tabs().GetVisibleTab(visible_index);
  const TRect shown = tab->DisplayRect();
  if (shown.IsEmpty())
    return;
  const bool transparent = IsTabTransparent(visible_index);
  canvas.PushClipRegion();
  canvas.IntersectClip(shown);
  PaintTabFrame(canvas, *tab, visible_index);
  if (!transparent)
    PaintTabImageAndText(canvas, *tab, visible_index);
  canvas.PopClipRegion();
  // A transparent tab's content comes after its row's band, and with it
  // the report.
  if (transparent)
    return;
  AfterPaintTab(canvas, visible_index);
  // This has to follow the pop, which would undo an exclusion made before it.
  canvas.ExcludeFromClip(shown);
}

// The border comes first and shrinks `r`, so that the fill covers only the inside and leaves the
// lines standing.
void TlxPCExtraFlatPainter::PaintTabFrame(TlxCanvas& canvas, TlxTab& tab, int32_t visible_index) {
  TRect r = tab.FullRect();
  const bool main = tab.IsMainTab();
  if (main)
    PaintMainTabBorder(canvas, r, tab.Side());
  if (!IsTabTransparent(visible_index))
    FillTabArea(canvas, r, visible_index);
  // The focus frame needs all three: the main tab, a focused control and a tab enabled for use.
  if (main && Control().Focused() && tab.IsEnabledForUse())
    canvas.DrawFocusFrame(GetMainTabBoxRect(visible_index).Inflate(-2, -2));
}

// No line is drawn on the side towards the page, so the tab opens into the page strip. On return
// `r` is the inside of the border.
void TlxPCExtraFlatPainter::PaintMainTabBorder(TlxCanvas& canvas, TRect& r, TlxTabPosition side) {
  const TColor light = MainTabLightColor();
  const TColor shadow = MainTabShadowColor();
  using S = TSideLine;
  switch (side) {
    case tpTop:
      DrawSideLine(canvas, r, S::Left, light);
      DrawSideLine(canvas, r, S::Top, light);
      DrawSideLine(canvas, r, S::Right, shadow);
      break;
    case tpBottom:
      canvas.PutPixel(r.Left - 1, r.Top, ColorToRGB(shadow));
      DrawSideLine(canvas, r, S::Left, light);
      DrawSideLine(canvas, r, S::Bottom, shadow);
      DrawSideLine(canvas, r, S::Right, shadow);
      break;
    case tpLeft:
      DrawSideLine(canvas, r, S::Top, light);
      DrawSideLine(canvas, r, S::Left, light);
      DrawSideLine(canvas, r, S::Bottom, shadow);
      break;
    case tpRight:
      canvas.PutPixel(r.Left, r.Top - 1, ColorToRGB(shadow));
      DrawSideLine(canvas, r, S::Top, light);
      DrawSideLine(canvas, r, S::Right, shadow);
      DrawSideLine(canvas, r, S::Bottom, shadow);
      break;
  }
}

// Excluded at once, because the fill of the band that follows would cover it.
void TlxPCExtraFlatPainter::PaintSeparator(TlxCanvas& canvas, const TRect& rect) {
  canvas.FillRectColor(rect, clBtnShadow);
  canvas.ExcludeFromClip(rect);
}

// Takes a one-pixel line off the page side of `band`, so repeated calls stack their lines from the
// page outwards and leave the part still to be filled.
void TlxPCExtraFlatPainter::PaintBandLine(TlxCanvas& canvas, TRect& band, TColor color) {
  const TlxTabPosition position = Control().TabPosition();
  const TRect line = PageSideLine(band, position);
  canvas.FillRectColor(line, color);
  band = GrowTowardsPage(band, position, -1);
}

// The colours run from the page outwards. A band from 7 to 30 with tabs on top gets its lines at
// 29, 28 and 27, and 7 to 27 is left for the fill.
void TlxPCExtraFlatPainter::PaintRowBandBorder(TlxCanvas& canvas, TRect& band, int32_t /*row*/) {
  const bool top_or_left = IsTopOrLeft(Control().TabPosition());
  for (TColor color : {clBtnFace, clBtnFace, top_or_left ? clBtnHighlight : TColorOf(0)})
    PaintBandLine(canvas, band, color);
}

// ---- TlxPCUltraFlatPainter ---------------------------------------------------

TRect TlxPCUltraFlatPainter::GetMainTabBoxRect(int32_t visible_index) {
  TlxTab* tab = Control().Tabs().GetVisibleTab(visible_index);
  // One pixel comes off the outer side and off both ends along the row, and the page side stays.
  // With tabs on top {10, 5, 60, 25} becomes {11, 6, 59, 25}.
  TRect r = GrowAwayFromPage(tab->FullRect(), tab->Side(), -1);
  if (lxPCIsRowAxisX(tab->Side()))
    return {r.Left + 1, r.Top, r.Right - 1, r.Bottom};
  return {r.Left, r.Top + 1, r.Right, r.Bottom - 1};
}

void TlxPCUltraFlatPainter::PaintRowBandBorder(TlxCanvas& canvas, TRect& band, int32_t row) {
  const int32_t main = Control().MainVisibleIndex();
  // Without a main tab no row counts as the main row; the test for a negative index also keeps it
  // from being looked up.
  const bool main_row = main >= 0 && Control().Tabs().GetVisibleTab(main)->RowIndex() == row;
  const TColor black = TColorOf(0);
  // Listed from the page outwards: the black line is the third one in the main tab's row and the
  // second one in the other rows.
  const std::array<TColor, 3> colors = main_row ? std::array<TColor, 3>{clBtnFace, clBtnFace, black}
                                                : std::array<TColor, 3>{clBtnFace, black, clBtnFace};
  for (TColor color : colors)
    PaintBandLine(canvas, band, color);
}

// ---- navigator buttons of the band styles ------------------------------------------

TlxPCNavigatorMetrics TlxPCExtraFlatPainter::NavigatorMetrics() const {
  TlxPCNavigatorMetrics metrics;
  for (int32_t& width : metrics.ButtonWidths)
    width = 13;
  metrics.ButtonHeight = 13;
  metrics.ButtonGap = 3;
  metrics.CloseButtonGap = 3;
  metrics.GoDialogButtonGap = 0;
  metrics.EdgeOffset = 6;
  // A band inside the frame pushes the buttons in by the frame's width as well.
  metrics.SideOffset = IsBandInsideFrame() ? GetFrameWidth() + 1 : 1;
  return metrics;
}

// Hot looks raised and pressed looks sunken, with the same two colours swapped. In the other
// states nothing is drawn and `rect` keeps its size, so the inside is then a pixel larger on each
// side.
void TlxPCExtraFlatPainter::PaintButtonFrame(TlxCanvas& canvas, TRect& rect, TlxPCNavigatorButtonState state) {
  if (state == nbsHot)
    canvas.DrawTwoColorFrame(rect, cl3DLight, cl3DDkShadow, lxAllBorders);
  else if (state == nbsPressed)
    canvas.DrawTwoColorFrame(rect, cl3DDkShadow, cl3DLight, lxAllBorders);
  else
    return;
  rect = rect.Inflate(-1, -1);
}

TColor TlxPCExtraFlatPainter::GetButtonColor(TlxPCNavigatorButtonState state) const {
  return state == nbsHot || state == nbsPressed ? clBtnFace : GetBandColor();
}

TColor TlxPCExtraFlatPainter::GetButtonGlyphColor(TlxPCNavigatorButtonState state) const {
  if (!Control().Enabled() || state == nbsDisabled)
    return clBtnShadow;
  return state == nbsPressed ? clBtnHighlight : clBtnText;
}

// Enabled is set even for a disabled button: its look is made here from the two colours, a shadow
// pen around a light brush.
TlxPCNavigatorGlyphInfo TlxPCExtraFlatPainter::GetButtonGlyphInfo(TlxPCNavigatorButton button) const {
  const TlxPCNavigatorButtonState state = Control().NavigatorButtonState(button);
  TlxPCNavigatorGlyphInfo info;
  info.PenColor = info.BrushColor = GetButtonGlyphColor(state);
  info.Enabled = true;
  info.CompactClose = button == nbClose;
  // A disabled glyph is an outline on the light face.
  if (!Control().Enabled() || state == nbsDisabled)
    info.BrushColor = lxPCLightBtnFace();
  return info;
}

// The glyph's offset inside its button. The arrow and close glyphs swap their two coordinates when
// the tabs stand at the left or right. Only the nbGoDialog glyph moves when pressed, one pixel
// down.
TPoint TlxPCExtraFlatPainter::GetButtonGlyphPosition(TlxPCNavigatorButton button) const {
  const bool sideways = !lxPCIsRowAxisX(Control().TabPosition());
  const bool pressed = Control().NavigatorButtonState(button) == nbsPressed;
  switch (button) {
    case nbGoDialog:
      return {3, pressed ? 5 : 4};
    case nbClose:
      return sideways ? TPoint(3, 2) : TPoint(2, 3);
    case nbTopLeft:
      return sideways ? TPoint(2, 5) : TPoint(5, 2);
    case nbBottomRight:
      return sideways ? TPoint(2, 3) : TPoint(3, 2);
  }
  return {};
}

TlxPCNavigatorMetrics TlxPCUltraFlatPainter::NavigatorMetrics() const {
  // The base is asked first for the sake of SideOffset, which depends on the frame and is kept;
  // the other measures are replaced below.
  TlxPCNavigatorMetrics metrics = TlxPCExtraFlatPainter::NavigatorMetrics();
  metrics.ButtonWidths[nbTopLeft] = 15;
  metrics.ButtonWidths[nbBottomRight] = 15;
  metrics.ButtonWidths[nbGoDialog] = 11;
  metrics.ButtonWidths[nbClose] = 14;
  metrics.ButtonHeight = 15;
  metrics.ButtonGap = 1;
  metrics.GoDialogButtonGap = 1;
  metrics.CloseButtonGap = 3;
  metrics.EdgeOffset = 3;
  return metrics;
}

// A frame is drawn in each state, so unlike in the base class `rect` always shrinks by a pixel.
void TlxPCUltraFlatPainter::PaintButtonFrame(TlxCanvas& canvas, TRect& rect, TlxPCNavigatorButtonState state) {
  const TColor frame = state == nbsHot || state == nbsPressed ? TColorOf(0) : ColorToRGB(clBtnShadow);
  canvas.DrawTwoColorFrame(rect, frame, frame, lxAllBorders);
  rect = rect.Inflate(-1, -1);
}

TColor TlxPCUltraFlatPainter::GetButtonColor(TlxPCNavigatorButtonState state) const {
  if (state == nbsHot)
    return clBtnFace;
  return state == nbsPressed ? clBtnShadow : lxPCLightBtnFace();
}

TlxPCNavigatorGlyphInfo TlxPCUltraFlatPainter::GetButtonGlyphInfo(TlxPCNavigatorButton button) const {
  TlxPCNavigatorGlyphInfo info;
  info.PenColor = info.BrushColor = GetButtonGlyphColor(Control().NavigatorButtonState(button));
  info.Enabled = Control().Enabled();
  info.CompactClose = button == nbClose;
  return info;
}

// ---- TlxPCOffice11Painter ---------------------------------------------------

TColor TlxPCOffice11Painter::GetBorderColor() const { return PaletteColor(lxOffice11Palette().SelectedBorderColor); }

// The insets at the low and high end across the row. A tab from 5 to 25 gets a separator from 5 to
// 23 with tabs at the top or left, and from 8 to 26 otherwise, where the negative inset lets it
// reach a pixel past the tab.
TPoint TlxPCOffice11Painter::GetSeparatorInsets() const {
  return IsTopOrLeft(Control().TabPosition()) ? TPoint{0, 2} : TPoint{3, -1};
}

TRect TlxPCOffice11Painter::GetMainTabBoxRect(int32_t visible_index) {
  return TlxPCUltraFlatPainter::GetMainTabBoxRect(visible_index);
}

// Unlike the base class this lets clDefault through. FillTabArea and IsTabTransparent read it as a
// tab without a colour of its own, so replacing it here would stop the band from showing through.
TColor TlxPCOffice11Painter::GetTabColor(int32_t visible_index) const {
  const TlxTab* tab = Control().Tabs().GetVisibleTab(visible_index);
  return tab->Highlighted() ? GetHighlightedTabColor() : GetTabBaseColor(visible_index);
}

// The main tab is never transparent, as it has its own gradient; the others are as soon as they
// have no colour.
bool TlxPCOffice11Painter::IsTabTransparent(int32_t visible_index) const {
  const TlxTab* tab = Control().Tabs().GetVisibleTab(visible_index);
  return !tab->IsMainTab() && GetTabColor(visible_index) == clDefault;
}

// A gradient over the client area stretches with the control, so painting only the newly exposed
// part would not match the rest. Both options are needed, as in PaintPageClientArea.
bool TlxPCOffice11Painter::NeedRedrawOnResize() const {
  const TlxPCOptions options = Control().Options();
  return lxPCHasOption(options, pcoGradient) && lxPCHasOption(options, pcoGradientClientArea);
}

// The gradient runs across the row, so it is vertical for tabs at the top or bottom.
bool TlxPCOffice11Painter::GradientRunsHorizontally() const { return !lxPCIsRowAxisX(Control().TabPosition()); }

// Without the gradient option both ends become the even mix of the pair, and callers can go on
// painting a gradient that comes out flat.
void TlxPCOffice11Painter::GradientPair(int32_t visible_index, TColor& from, TColor& to) const {
  const TlxOffice11Palette& palette = lxOffice11Palette();
  // Without a main tab its index can equal the -1 that stands for the band; the test for a
  // negative index keeps the band out of the main tab's colours.
  const bool main = visible_index >= 0 && visible_index == Control().MainVisibleIndex();
  from = main ? PaletteColor(palette.HotColor1) : PaletteColor(palette.BarLightColor);
  to = main ? PaletteColor(palette.HotColor2) : PaletteColor(palette.BarDarkColor);
  if (!lxPCHasOption(Control().Options(), pcoGradient))
    from = to = lxMixRGB(from, to, 50);
}

void TlxPCOffice11Painter::FillTabArea(TlxCanvas& canvas, const TRect& rect, int32_t visible_index) {
  TColor from = clNone;
  TColor to = clNone;
  GradientPair(visible_index, from, to);
  // The band's index is tested first, so that no tab is looked up for a negative one.
  if (visible_index < 0 || GetTabColor(visible_index) == clDefault) {
    lxPaintGradient(canvas.Handle(), rect, from, to, GradientRunsHorizontally());
    return;
  }
  TRect r = rect;
  if (visible_index != Control().MainVisibleIndex()) {
    // A coloured tab keeps a line of the band towards the page.
    const TlxTabPosition side = Control().Tabs().GetVisibleTab(visible_index)->Side();
    // The gradient ends at the bottom or right, which is the page side for tabs at the top or
    // left. The line therefore takes the end colour there and the start colour on the other two
    // sides.
    const bool second = side == tpTop || side == tpLeft;
    canvas.FillRectColor(PageSideLine(r, side), second ? to : from);
    r = GrowTowardsPage(r, side, -1);
  }
  canvas.FillRectColor(r, GetTabColor(visible_index));
}

TColor TlxPCOffice11Painter::GetPageStripColor() {
  const int32_t main = Control().MainVisibleIndex();
  if (main >= 0) {
    const TColor color = GetTabBaseColor(main);
    if (color != clDefault)
      return color;
  }
  // Without a colour of its own the strip continues the main tab's gradient, taking the end that
  // touches the page: the second colour for tabs at the top or left, the first for the others.
  const TlxOffice11Palette& palette = lxOffice11Palette();
  if (!lxPCHasOption(Control().Options(), pcoGradient))
    return lxMixRGB(PaletteColor(palette.HotColor1), PaletteColor(palette.HotColor2), 50);
  return IsTopOrLeft(Control().TabPosition()) ? PaletteColor(palette.HotColor2) : PaletteColor(palette.HotColor1);
}

TRect TlxPCOffice11Painter::GetPageStripRect() {
  if (Control().HideTabs() || Control().RowCount() == 0)
    return {};
  // Measured inwards from the page frame, where the base class measures outwards from the client
  // area.
  const TRect frame = GetPageFrameRect();
  switch (Control().TabPosition()) {
    case tpTop:
      return {frame.Left, frame.Top, frame.Right, frame.Top + 2};
    case tpBottom:
      return {frame.Left, frame.Bottom - 2, frame.Right, frame.Bottom};
    case tpLeft:
      return {frame.Left, frame.Top, frame.Left + 2, frame.Bottom};
    case tpRight:
      return {frame.Right - 2, frame.Top, frame.Right, frame.Bottom};
  }
  return {};
}

TRect TlxPCOffice11Painter::GetPageClientRectOffset() const {
  TRect offset = TlxPCUltraFlatPainter::GetPageClientRectOffset();
  // Without a frame the far margin keeps room for the closing line.
  if (!IsFrameShown() && !Control().HideTabs() && Control().HasTabsOnBothSides())
    ++offset.Bottom;
  return offset;
}

void TlxPCOffice11Painter::PaintPageClientArea(TlxCanvas& canvas) {
  const TRect client = GetPageClientRect();
  TWinControl* page = Control().GetActivePageControl();
  // A page with a colour of its own is painted flat in it. Without an active page, or when the
  // page follows its parent's colour, the area takes the colours of the band.
  if (page != nullptr && !page->ParentColor()) {
    canvas.FillRectColor(client, page->Color());
    return;
  }
  const TlxOffice11Palette& palette = lxOffice11Palette();
  const TlxPCOptions options = Control().Options();
  const TColor light = PaletteColor(palette.BarLightColor);
  const TColor dark = PaletteColor(palette.BarDarkColor);
  if (lxPCHasOption(options, pcoGradient) && lxPCHasOption(options, pcoGradientClientArea))
    lxPaintGradient(canvas.Handle(), client, light, dark, GradientRunsHorizontally());
  else
    canvas.FillRectColor(client, lxMixRGB(light, dark, 50));
}

void TlxPCOffice11Painter::PaintPageStripAndArea(TlxCanvas& canvas) {
  // The same condition under which GetPageClientRectOffset reserves a pixel on the far side. The
  // line fills that pixel just outside the client area, so the two conditions must stay alike.
  if (!IsFrameShown() && !Control().HideTabs() && Control().HasTabsOnBothSides()) {
    const TRect client = GetPageClientRect();
    TRect line;
    switch (Control().TabPosition()) {
      case tpTop:
        line = {client.Left, client.Bottom, client.Right, client.Bottom + 1};
        break;
      case tpBottom:
        line = {client.Left, client.Top - 1, client.Right, client.Top};
        break;
      case tpLeft:
        line = {client.Right, client.Top, client.Right + 1, client.Bottom};
        break;
      case tpRight:
        line = {client.Left - 1, client.Top, client.Left, client.Bottom};
        break;
    }
    canvas.FillRectColor(line, GetBorderColor());
    canvas.ExcludeFromClip(line);
  }
  TlxPCUltraFlatPainter::PaintPageStripAndArea(canvas);
}

void TlxPCOffice11Painter::PaintFrame(TlxCanvas& canvas) {
  canvas.DrawTwoColorFrame(GetPageClientRect().Inflate(1, 1), GetBorderColor(), GetBorderColor(), lxAllBorders);
}

void TlxPCOffice11Painter::PaintMainTabBorder(TlxCanvas& canvas, TRect& r, TlxTabPosition side) {
  const TColor border = GetBorderColor();
  using S = TSideLine;
  switch (side) {
    case tpTop:
      for (S line : {S::Left, S::Top, S::Right})
        DrawSideLine(canvas, r, line, border);
      break;
    case tpBottom:
      for (S line : {S::Left, S::Bottom, S::Right})
        DrawSideLine(canvas, r, line, border);
      break;
    case tpLeft:
      for (S line : {S::Top, S::Left, S::Bottom})
        DrawSideLine(canvas, r, line, border);
      break;
    case tpRight:
      for (S line : {S::Top, S::Right, S::Bottom})
        DrawSideLine(canvas, r, line, border);
      break;
  }
}

// A rectangle of {60, 5, 62, 23} gives a dark line of {60, 5, 61, 22} and a light one of {61, 6,
// 62, 23}. The dark part is excluded first so that a wider light part cannot cover it, and both
// stay out of the later band fill.
void TlxPCOffice11Painter::PaintSeparator(TlxCanvas& canvas, const TRect& rect) {
  // An etched line: dark, then light one pixel right and down.
  const TlxOffice11Palette& palette = lxOffice11Palette();
  const TRect dark{rect.Left, rect.Top, rect.Right - 1, rect.Bottom - 1};
  canvas.FillRectColor(dark, PaletteColor(palette.GripDarkColor));
  canvas.ExcludeFromClip(dark);
  const TRect light = dark.Offset(1, 1);
  canvas.FillRectColor(light, PaletteColor(palette.GripLightColor));
  canvas.ExcludeFromClip(light);
}

// This look has a single border line, so the band fill reaches two pixels closer to the page than
// in the other looks.
void TlxPCOffice11Painter::PaintRowBandBorder(TlxCanvas& canvas, TRect& band, int32_t /*row*/) {
  PaintBandLine(canvas, band, GetBorderColor());
}

// ---- classes -------------------------------------------------------------------

std::unique_ptr<IlxPCLayoutPainter> TlxPCExtraFlatPainterClass::CreatePainter(TlxTabControlModel& control) const {
  // The cast is unchecked: the control handed in must be a TlxCustomTabControl. The same holds for
  // the other two painter classes.
  return std::make_unique<TlxPCExtraFlatPainter>(static_cast<TlxCustomTabControl&>(control), this);
}

std::unique_ptr<IlxPCLayoutPainter> TlxPCUltraFlatPainterClass::CreatePainter(TlxTabControlModel& control) const {
  return std::make_unique<TlxPCUltraFlatPainter>(static_cast<TlxCustomTabControl&>(control), this);
}

// The frame is drawn in each state, grey when the button or the whole control is disabled, so
// `rect` always shrinks by a pixel.
void TlxPCOffice11Painter::PaintButtonFrame(TlxCanvas& canvas, TRect& rect, TlxPCNavigatorButtonState state) {
  const bool enabled = Control().Enabled() && state != nbsDisabled;
  const TColor frame = ColorToRGB(enabled ? GetBorderColor() : clGrayText);
  canvas.DrawTwoColorFrame(rect, frame, frame, lxAllBorders);
  rect = rect.Inflate(-1, -1);
}

// The gradient is laid out over the band of the first displayed row and only clipped to the
// button, so its shades line up with the band around it. Stretching it over the button alone would
// show a seam. Without displayed tabs the button's own rectangle serves as the band.
void TlxPCOffice11Painter::PaintButtonBackground(TlxCanvas& canvas, const TRect& rect,
                                                 TlxPCNavigatorButtonState state) {
  if (rect.IsEmpty() || !canvas.IsRectVisible(rect))
    return;
  // The first row's band across the whole control, seen through the button.
  TRect band = rect;
  int32_t first = 0;
  int32_t last = -1;
  GetDisplayedRange(first, last);
  if (first <= last) {
    const TRect row = GetTabBandRect(first);
    if (lxPCIsRowAxisX(Control().TabPosition()))
      band = {0, row.Top, Control().Width(), row.Bottom};
    else
      band = {row.Left, 0, row.Right, Control().Height()};
  }
  canvas.PushClipRegion();
  canvas.IntersectClip(rect);
  if (state == nbsHot || state == nbsPressed) {
    const TlxOffice11Palette& palette = lxOffice11Palette();
    TColor from = PaletteColor(state == nbsHot ? palette.HotColor1 : palette.PressedColor1);
    TColor to = PaletteColor(state == nbsHot ? palette.HotColor2 : palette.PressedColor2);
    if (!lxPCHasOption(Control().Options(), pcoGradient))
      from = to = lxMixRGB(from, to, 50);
    lxPaintGradient(canvas.Handle(), band, from, to, GradientRunsHorizontally());
  } else {
    FillTabArea(canvas, band, -1);
  }
  canvas.PopClipRegion();
}

TColor TlxPCOffice11Painter::GetButtonGlyphColor(TlxPCNavigatorButtonState state) const {
  return Control().Enabled() && state != nbsDisabled ? clBtnText : clGrayText;
}

std::unique_ptr<IlxPCLayoutPainter> TlxPCOffice11PainterClass::CreatePainter(TlxTabControlModel& control) const {
  return std::make_unique<TlxPCOffice11Painter>(static_cast<TlxCustomTabControl&>(control), this);
}
