/*
 * Lays out, paints and hit-tests tabs with slanted or cut ends, and a second style built on the
 * same painter whose start end is one long slope. PrepareLayout stores the cut value first,
 * because widths, tab spacing and content offsets are computed from it. PaintTabs then goes from
 * front to back: the main tab comes first, and every painted shape is taken out of the clip, so
 * the order of painting alone decides which tab covers its neighbour. Hit testing and painting
 * share the pixel region of a tab, which keeps the clickable and the visible shape the same. The
 * second style takes its colours from one table shared by its painters, refreshed by a palette
 * notifier that lives between the start and stop functions.
 */
#include "tabs/pc_slanted_painters_win.h"

#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

#include "platform/toolkit/bitmap.h"
#include "tabs/tab.h"
#include "tabs/tab_control_win.h"
#include "tabs/tabs.h"
#include "tabs/visible_tab_list.h"
#include "ui/foundation/canvas/canvas_win.h"
#include "ui/foundation/canvas/region_win.h"
#include "ui/foundation/colors/gradient_win.h"
#include "ui/foundation/colors/office11_colors_win.h"
#include "ui/foundation/colors/system_palette_win.h"

namespace {

constexpr TColor kBlack = TColorOf(0x000000);
constexpr TColor kWhite = TColorOf(0xFFFFFF);

bool IsBottomOrRight(TlxTabPosition side) { return side == tpBottom || side == tpRight; }

// Edges of a row rectangle, named for the row of tabs on `side`.
enum class TEdge { RowStart, RowEnd, PageSide };

// The one-pixel line of `r` on `edge`; `r` loses it.

TRect TakeLine(TRect& r, TEdge edge, TlxTabPosition side) {
  // Rows on the left and right sides run from bottom to top, so their start is the bottom edge.
  // With tabs on top, {0, 0, 100, 20} gives the start line {0, 0, 1, 20} and leaves {1, 0, 100,
  // 20}. Lines taken one after another therefore do not overlap: a corner pixel belongs to the
  // edge taken first.
  const bool along_x = lxPCIsRowAxisX(side);
  TRect line = r;
  switch (edge) {
    case TEdge::RowStart:
      if (along_x) {
        line.Right = r.Left + 1;
        ++r.Left;
      } else {
        line.Top = r.Bottom - 1;
        --r.Bottom;
      }
      break;
    case TEdge::RowEnd:
      if (along_x) {
        line.Left = r.Right - 1;
        --r.Right;
      } else {
        line.Bottom = r.Top + 1;
        ++r.Top;
      }
      break;
    case TEdge::PageSide:
      switch (side) {
        case tpTop:
          line.Top = r.Bottom - 1;
          --r.Bottom;
          break;
        case tpBottom:
          line.Bottom = r.Top + 1;
          ++r.Top;
          break;
        case tpLeft:
          line.Left = r.Right - 1;
          --r.Right;
          break;
        case tpRight:
          line.Right = r.Left + 1;
          ++r.Left;
          break;
      }
      break;
  }
  return line;
}

}  // namespace

// Builds the Windows region as the union of the pixel runs, so that clipping follows exactly the
// pixels that the hit test knows.
std::unique_ptr<TlxRegion> lxPCRegionFromPixels(const TlxPCPixelRegion& pixels) {
  auto region = std::make_unique<TlxRegion>();
  for (const TRect& run : pixels.Runs())
    region->CombineWith(std::make_unique<TlxRegion>(run), roAdd);
  return region;
}

// ---- TlxPCSlantedPainter ------------------------------------------------------

void TlxPCSlantedPainter::PrepareLayout() { cut_value_ = CalculateCutValue(); }

// A slanted end moves sideways by one pixel less than the tab's height, 19 for a height of 20,
// while a cut corner takes 6 whatever the height.
int32_t TlxPCSlantedPainter::CalculateCutValue() {
  return Control().TabSlantKind() == skSlant ? CalculateTabNormalHeight() - 1 : 6;
}

// The ends that count for the row as it is drawn, with the rotation considered. The width
// calculations read the control's own setting instead, so the two are not interchangeable.
TlxTabSlantPositions TlxPCSlantedPainter::GetSlantPositions() const {
  return lxPCSlantedEndsInUse(Control().TabSlantKind(), Control().TabSlantPositions(), Control().Rotate());
}

// The index -1 asks for the control as a whole instead of for one tab.
bool TlxPCSlantedPainter::HasImagesInUse() const { return SizeInput(-1).HasImages; }

// The narrowest width in which both ends still fit. With a cut value of 19 and one slanted end of
// kind skSlant it is 19 + 2 + 4 = 25; without slanted ends it is 8. Rotated tabs set no minimum
// here.
int32_t TlxPCSlantedPainter::GetMinShapeWidth() const {
  if (Control().Rotate())
    return 0;
  const TlxTabSlantPositions positions = Control().TabSlantPositions() & (kPCSlantLeft | kPCSlantRight);
  if (positions == 0)
    return 8;
  const int32_t m = std::popcount(static_cast<unsigned>(positions));
  const int32_t plain_end = Control().TabSlantKind() == skSlant ? 2 : GetFrameWidth();
  return cut_value_ * m + plain_end * (2 - m) + 4;
}

// Room kept free before and after the content, in reading direction. Unrotated, a slanted end
// needs the cut value or 6 and a plain one the frame width plus 2.
void TlxPCSlantedPainter::GetContentWOffsets(int32_t visible_index, int32_t& start, int32_t& end) const {
  const int32_t fw = GetFrameWidth();
  const TlxTabSlantPositions positions = Control().TabSlantPositions();
  const bool cut = Control().TabSlantKind() == skCutCorner;
  const int32_t direction = Control().CaptionDirection();
  if (!Control().Rotate()) {
    const int32_t slant = cut ? 6 : cut_value_;
    start = (positions & kPCSlantLeft) != 0 ? slant : fw + 2;
    end = (positions & kPCSlantRight) != 0 ? slant : fw + 2;
    // Caption direction 2 reads from the other end of the tab, so the room for the slant has to
    // change places with it.
    if (direction == 2)
      std::swap(start, end);
    return;
  }
  // Rotated content runs across the row, so these margins no longer depend on which end is
  // slanted; a cut corner merely adds one pixel at the outer edge.
  start = 2;
  end = fw + 5 + (cut && positions != 0 ? 1 : 0);
  // Without a particular tab the control's own tab position stands in, since there is no tab to
  // ask for its side.
  const TlxTabPosition side =
      visible_index >= 0 ? Control().Tabs().GetVisibleTab(visible_index)->Side() : Control().TabPosition();
  if ((side == tpTop && direction == 2) || (side == tpBottom && direction == 1) || side == tpLeft)
    std::swap(start, end);
}

// Room above and below the image. GetTabContentHeight and FillContentInput both read it, so the
// height reserved and the place used stay in step.
void TlxPCSlantedPainter::GetImageHOffsets(int32_t& top, int32_t& bottom) const {
  const int32_t fw = GetFrameWidth();
  if (!Control().Rotate()) {
    top = fw + 3;
    bottom = 1;
    return;
  }
  const bool cut_ends = Control().TabSlantKind() == skCutCorner && Control().TabSlantPositions() != 0;
  top = bottom = fw + (cut_ends ? 2 : 1);
}

void TlxPCSlantedPainter::GetTextHOffsets(int32_t& top, int32_t& bottom) const {
  const int32_t fw = GetFrameWidth();
  top = fw + (Control().Rotate() ? 3 : 4);
  bottom = Control().Rotate() ? fw + 1 : 1;
}

// The width of a tab without its caption: both content offsets and the image box, raised to the
// minimum shape width. An image of 16 with a border of 1 adds 18.
int32_t TlxPCSlantedPainter::GetTabWidthAddition(int32_t visible_index) const {
  int32_t start = 0;
  int32_t end = 0;
  GetContentWOffsets(visible_index, start, end);
  int32_t width = start + end;
  const TlxPCTabSizeInput input = SizeInput(visible_index);
  // For index -1 the image is counted whenever the control has images. Rotated tabs reserve its
  // place even when the tab shows none.
  if (input.HasImages && (visible_index == -1 || input.TabHasImage || input.Rotate))
    width += input.ImageSize.cx + (input.ImageBorder > 0 ? 2 * input.ImageBorder : 0);
  return std::max(width, GetMinShapeWidth());
}

int32_t TlxPCSlantedPainter::GetMinTabWidth(int32_t visible_index) { return GetTabWidthAddition(visible_index); }

// A hidden tab has no width. A positive TabWidth is taken as it is, otherwise the width follows
// the content; either way the result is not below GetMinTabWidth, so that the ends and the image
// keep their room.
int32_t TlxPCSlantedPainter::CalculateTabNormalWidth(TlxTab& tab) {
  if (!tab.Visible())
    return 0;
  const int32_t visible_index = tab.VisibleIndex();
  int32_t width = Control().TabWidth();
  if (width < 1) {
    const TlxPCTabSizeInput input = SizeInput(visible_index);
    width = GetTabWidthAddition(visible_index);
    if (!tab.Caption().empty())
      width += CaptionWidth(tab);
    // The gap between image and caption, equal to the ImageTextDistance set in FillContentInput;
    // the two have to change together. With an addition of 40 and a caption of 50 the tab becomes
    // 93 wide.
    if (input.TabHasImage || (input.HasImages && input.Rotate))
      width += 3;
  }
  return std::max(width, GetMinTabWidth(visible_index));
}

// Text and image each bring their own margins, and the taller one decides. Unrotated, with a frame
// width of 1, a text height of 13 needs 13 + 5 + 1 = 19 and a borderless image of 16 needs 16 + 4
// + 1 = 21, so the result is 21.
int32_t TlxPCSlantedPainter::GetTabContentHeight() {
  int32_t text_top = 0;
  int32_t text_bottom = 0;
  GetTextHOffsets(text_top, text_bottom);
  int32_t height = GetMaxTextHeight() + text_top + text_bottom;
  const TlxPCTabSizeInput input = SizeInput(-1);
  if (input.HasImages) {
    int32_t image_top = 0;
    int32_t image_bottom = 0;
    GetImageHOffsets(image_top, image_bottom);
    const int32_t box = input.ImageSize.cy + (input.ImageBorder > 0 ? 2 * input.ImageBorder : 0);
    height = std::max(height, box + image_top + image_bottom);
  }
  return height;
}

// Negative spacing lets neighbours overlap, by half the cut value for each slanted end. The
// halving comes first and drops the remainder: a cut value of 19 with two slanted ends gives -(19
// / 2) * 2 = -18. With no slanted end the tabs stand one pixel apart.
void TlxPCSlantedPainter::GetTabSpacing(int32_t& along, int32_t& across) {
  const int32_t n = std::popcount(static_cast<unsigned>(GetSlantPositions() & (kPCSlantLeft | kPCSlantRight)));
  along = n > 0 ? -(cut_value_ / 2) * n : 1;
  across = -3;
  // For rotated tabs the two values change roles, which callers such as PaintRowLines have to
  // expect.
  if (Control().Rotate())
    std::swap(along, across);
}

// The pixel kept at a slanted end is where PaintRowLines draws that end's line. Vertical rows
// start at the bottom, hence the start margin in the last place.
TRect TlxPCSlantedPainter::GetTabsAreaMargins() const {
  const TlxTabSlantPositions in_use = GetSlantPositions();
  const int32_t start = (in_use & kPCSlantLeft) != 0 ? 1 : 0;
  const int32_t end = (in_use & kPCSlantRight) != 0 ? 1 : 0;
  if (lxPCIsRowAxisX(Control().TabPosition()))
    return {start, 0, end, 0};
  return {0, end, 0, start};
}

// A slanted end already has one pixel from GetTabsAreaMargins, so it gets 1 here where a plain end
// gets 2; both come to 2 in total.
TRect TlxPCSlantedPainter::GetTabsContainerOffsets() const {
  if (!Control().TabsContainerMode())
    return {};
  const TlxTabSlantPositions in_use = GetSlantPositions();
  const int32_t at_start = (in_use & kPCSlantLeft) != 0 ? 1 : 2;
  const int32_t at_end = (in_use & kPCSlantRight) != 0 ? 1 : 2;
  const TlxTabPosition position = Control().TabPosition();
  if (position == tpTop || position == tpLeft)
    return {at_start, 2, at_end, 0};
  return {at_end, 2, at_start, 0};
}

// Top stands for the side of the tabs. The two extra pixels of the container mode are the strip
// that PaintFrame and PaintPageClientArea reach back over.
TRect TlxPCSlantedPainter::GetPageClientRectOffset() const {
  TRect offset = TlxPCCustomPainter::GetPageClientRectOffset();
  if (Control().HideTabs() || Control().RowCount() < 1)
    return offset;
  if (Control().TabsContainerMode())
    offset.Top += 2;
  // Without a frame the line between tabs and page still needs a pixel of its own, and one on the
  // far side too when tabs stand there.
  if (!IsFrameShown()) {
    offset.Top += 1;
    if (Control().HasTabsOnBothSides())
      offset.Bottom += 1;
  }
  return offset;
}

// Only the distances from the edge and the side depend on the container mode; the button sizes and
// gaps are fixed.
TlxPCNavigatorMetrics TlxPCSlantedPainter::NavigatorMetrics() const {
  TlxPCNavigatorMetrics metrics;
  metrics.ButtonWidths[nbTopLeft] = 17;
  metrics.ButtonWidths[nbBottomRight] = 17;
  metrics.ButtonWidths[nbGoDialog] = 13;
  metrics.ButtonWidths[nbClose] = 16;
  metrics.ButtonHeight = 17;
  metrics.ButtonGap = 1;
  metrics.GoDialogButtonGap = 1;
  metrics.CloseButtonGap = 3;
  metrics.ButtonsTabsGap = 1;
  const bool container = Control().TabsContainerMode();
  metrics.EdgeOffset = container ? 2 : 1;
  metrics.SideOffset = container ? 2 : 0;
  return metrics;
}

// Lets callers test an index such as visible_index + 1 before fetching the tab, as it also refuses
// indexes outside the list. A multi-line control displays every visible tab, a single-line one
// just the scrolled range, both ends included.
bool TlxPCSlantedPainter::IsDisplayedIndex(int32_t visible_index) const {
  const int32_t count = Control().VisibleTabs().Count();
  if (visible_index < 0 || visible_index >= count)
    return false;
  if (Control().MultiLine())
    return true;
  return visible_index >= Control().FirstDisplayedTab() && visible_index <= Control().LastDisplayedTab();
}

// The points describe the tab as if it stood on top; DrawRotatedPolyline turns them to the tab's
// side. The full rectangle is used so that a partly displayed tab keeps its true shape instead of
// being squeezed.
TlxPCOutline TlxPCSlantedPainter::GetTabOutline(int32_t visible_index) const {
  TlxTab* tab = Control().Tabs().GetVisibleTab(visible_index);
  return lxPCSlantedTabOutline(tab->FullRect(), tab->Side(),
                               {Control().TabSlantKind(), Control().TabSlantPositions(), Control().Rotate()});
}

// The inner form leaves the outline out and bounds the fill in PaintTabFrame; the outer form
// serves clipping and hit testing.
TlxPCPixelRegion TlxPCSlantedPainter::GetTabShapeRegion(int32_t visible_index, bool inner) const {
  TlxTab* tab = Control().Tabs().GetVisibleTab(visible_index);
  return lxPCFillPolygon(lxPCOutlineRegionPolygon(GetTabOutline(visible_index), tab->FullRect(), tab->Side(), inner));
}

// The row of pixels next to the tab towards the page, just outside its rectangle: {10, 2, 60, 20}
// on top gives {10, 20, 60, 21}. A tab that is not displayed has none.
TRect TlxPCSlantedPainter::GetPageSideStrip(int32_t visible_index) const {
  TlxTab* tab = Control().Tabs().GetVisibleTab(visible_index);
  const TRect r = tab->DisplayRect();
  if (r.IsEmpty())
    return {};
  switch (tab->Side()) {
    case tpTop:
      return {r.Left, r.Bottom, r.Right, r.Bottom + 1};
    case tpBottom:
      return {r.Left, r.Top - 1, r.Right, r.Top};
    case tpLeft:
      return {r.Right, r.Top, r.Right + 1, r.Bottom};
    case tpRight:
      return {r.Left - 1, r.Top, r.Left, r.Bottom};
  }
  return {};
}

// The pixels a tab owns: its shape cut to the displayed part. The main tab also owns the strip
// towards the page, which lets it paint over the border line and open into the page.
TlxPCPixelRegion TlxPCSlantedPainter::GetTabPixelRegion(int32_t visible_index) const {
  TlxTab* tab = Control().Tabs().GetVisibleTab(visible_index);
  const TRect shown = tab->DisplayRect();
  if (shown.IsEmpty())
    return {};
  TlxPCPixelRegion region = GetTabShapeRegion(visible_index, false).Intersected(shown);
  if (tab->IsMainTab())
    region = region.United(TlxPCPixelRegion(GetPageSideStrip(visible_index)));
  return region;
}

// Overlapping tabs share pixels. In painting, a tab covers the one after it, except when that one
// is the main tab, which is painted before the others; the second test gives the shared pixels to
// the main tab then.
bool TlxPCSlantedPainter::IsPointInTab(int32_t visible_index, int32_t x, int32_t y) {
  if (!GetTabPixelRegion(visible_index).Contains(x, y))
    return false;
  // The main tab lies in front of the tab before it.
  const int32_t next = visible_index + 1;
  if (IsDisplayedIndex(next) && next == Control().MainVisibleIndex())
    return !GetTabPixelRegion(next).Contains(x, y);
  return true;
}

// A highlighted tab ignores its own colour. A default-coloured tab blends with what surrounds it:
// button face in the container mode, the control's colour otherwise.
TColor TlxPCSlantedPainter::GetTabColor(int32_t visible_index) const {
  if (Control().Tabs().GetVisibleTab(visible_index)->Highlighted())
    return GetHighlightedTabColor();
  const TColor color = GetTabBaseColor(visible_index);
  if (color != clDefault)
    return color;
  return Control().TabsContainerMode() ? clBtnFace : Control().Color();
}

// In the container mode the page area continues the main tab, so it takes that tab's colour. The
// base colour is read directly, so highlighting the tab does not recolour the page. Without a
// valid main tab the inherited answer holds.
TColor TlxPCSlantedPainter::GetClientColor() const {
  const int32_t main = Control().MainVisibleIndex();
  if (!Control().TabsContainerMode() || main < 0 || main >= Control().VisibleTabs().Count())
    return TlxPCStandardPainter::GetClientColor();
  const TColor color = GetTabBaseColor(main);
  return color == clDefault ? clBtnFace : color;
}

void TlxPCSlantedPainter::GetTabGradientColors(int32_t visible_index, TColor& first, TColor& second) const {
  // System colours are mere identifiers, and the arithmetic below needs real colour components.
  const TColor c = ColorToRGB(GetTabColor(visible_index));
  if (Control().Tabs().GetVisibleTab(visible_index)->IsHot()) {
    first = static_cast<TColor>(lxPCLightenColor(c, 20));
    second = c;
    return;
  }
  first = static_cast<TColor>(lxPCLightenColor(c, 13));
  second = lxScaleRGB(c, 90);
}

// `flip` reverses the gradient for a bitmap that is turned later, and `horizontal` gives its axis.
// The main tab is filled plainly, which matches the strip JoinMainTabToPage paints below it,
// unless it is hot and the painter wants a gradient for that case.
void TlxPCSlantedPainter::FillTabBackground(TlxCanvas& canvas, const TRect& rect, bool flip, bool horizontal,
                                            int32_t visible_index) {
  TlxTab* tab = Control().Tabs().GetVisibleTab(visible_index);
  const bool main = tab->IsMainTab();
  const bool hot_main = main && tab->IsHot() && UseGradientForHotMainTab();
  if (main && !hot_main) {
    canvas.FillRectColor(rect, GetTabColor(visible_index));
    return;
  }
  // Without pcoGradient both colours stay equal, so the gradient call below yields a plain fill.
  TColor first = GetTabColor(visible_index);
  TColor second = first;
  if (lxPCHasOption(Control().Options(), pcoGradient))
    GetTabGradientColors(visible_index, first, second);
  // Both swaps can apply to one tab and then cancel each other, which is right: the side and the
  // turned bitmap each reverse the direction once.
  if (hot_main && IsBottomOrRight(tab->Side()))
    std::swap(first, second);
  if (flip)
    std::swap(first, second);
  lxPaintGradient(canvas.Handle(), rect, first, second, horizontal);
}

// Takes points of an upright tab and turns them around `rect` to the given side. The empty check
// also protects the back() call at the end.
void TlxPCSlantedPainter::DrawRotatedPolyline(TlxCanvas& canvas, const TRect& rect, const TPoints& points, TColor color,
                                              TlxTabPosition side) {
  if (points.empty())
    return;
  const TPoints turned = lxPCRotatePolyline(rect, points, side);
  const TColor resolved = ColorToRGB(color);
  canvas.Canvas().Pen().SetColor(resolved);
  canvas.Polyline(turned);
  // Windows leaves out the last pixel of a polyline, so it is set separately; without it corners
  // and line ends would show gaps.
  canvas.PutPixel(turned.back().X, turned.back().Y, resolved);
}

void TlxPCSlantedPainter::PaintTabOutline(TlxCanvas& canvas, int32_t visible_index, const TRect& rect) {
  TlxTab* tab = Control().Tabs().GetVisibleTab(visible_index);
  DrawRotatedPolyline(canvas, rect, GetTabOutline(visible_index).Points, GetBorderColor(), tab->Side());
}

// A band along the outer edge for a hot or main tab, 4 pixels deep with a frame width of 1. It is
// a plain rectangle; the inner shape already in the clip gives it the tab's contour.
void TlxPCSlantedPainter::PaintTabMark(TlxCanvas& canvas, int32_t visible_index) {
  TlxTab* tab = Control().Tabs().GetVisibleTab(visible_index);
  if (!tab->IsHot() && !tab->IsMainTab())
    return;
  const TRect full = tab->FullRect();
  const int32_t depth = GetFrameWidth() + 3;
  TRect band = full;
  switch (tab->Side()) {
    case tpTop:
      band.Bottom = full.Top + depth;
      break;
    case tpBottom:
      band.Top = full.Bottom - depth;
      break;
    case tpLeft:
      band.Right = full.Left + depth;
      break;
    case tpRight:
      band.Left = full.Right - depth;
      break;
  }
  canvas.FillRectColor(band, clHighlight);
  // The background fill that follows covers the whole tab and would wipe out the band if it stayed
  // in the clip.
  canvas.ExcludeFromClip(band);
}

// Paints over the border between the main tab and the page. It relies on PaintTab's clip, which
// contains the strip for the main tab.
void TlxPCSlantedPainter::JoinMainTabToPage(TlxCanvas& canvas, int32_t visible_index) {
  TlxTab* tab = Control().Tabs().GetVisibleTab(visible_index);
  canvas.FillRectColor(GetPageSideStrip(visible_index), GetTabColor(visible_index));
  const TRect r = tab->FullRect();
  const TlxTabPosition side = tab->Side();
  // Measured along the row, so for tabs on the left or right this is the rectangle's height.
  const int32_t w = lxPCGetOrientedSize(r, side).cx;
  const TlxTabSlantPositions in_use = GetSlantPositions();
  const TColor border = ColorToRGB(GetBorderColor());
  // At a plain end the tab's straight side must meet the page border, so the corner pixel is put
  // back in the border colour. At a slanted end the fill stays as it is.
  if ((in_use & kPCSlantLeft) == 0) {
    const TPoint p = lxPCRotatePoint(r, {r.Left, r.Bottom}, side);
    canvas.PutPixel(p.X, p.Y, border);
  }
  if ((in_use & kPCSlantRight) == 0) {
    const TPoint p = lxPCRotatePoint(r, {r.Left + w - 1, r.Bottom}, side);
    canvas.PutPixel(p.X, p.Y, border);
  }
}

// The outline is drawn before the clip narrows to the inner shape, which then protects it from the
// mark and the fill. The join with the page comes after the clip is restored, because the strip
// lies outside the inner shape.
void TlxPCSlantedPainter::PaintTabFrame(TlxCanvas& canvas, TlxTab& tab, int32_t visible_index) {
  const TRect full = tab.FullRect();
  canvas.PushClipRegion();
  PaintTabOutline(canvas, visible_index, full);
  canvas.ApplyClipRegion(lxPCRegionFromPixels(GetTabShapeRegion(visible_index, true)), roIntersect);
  PaintTabMark(canvas, visible_index);
  FillTabBackground(canvas, full, false, !lxPCIsRowAxisX(tab.Side()), visible_index);
  canvas.PopClipRegion();
  if (tab.IsMainTab())
    JoinMainTabToPage(canvas, visible_index);
}

// A tab without displayed pixels is skipped entirely, and AfterPaintTab is not called for it.
// Otherwise the clip is narrowed to the tab's pixels for the drawing and restored before
// AfterPaintTab, on the custom-drawn path as well.
void TlxPCSlantedPainter::PaintTab(TlxCanvas& canvas, int32_t visible_index) {
  const TlxPCPixelRegion region = GetTabPixelRegion(visible_index);
  if (region.IsEmpty())
    return;
  TlxTab& tab = *Control().Tabs().GetVisibleTab(visible_index);
  canvas.PushClipRegion();
  canvas.ApplyClipRegion(lxPCRegionFromPixels(region), roIntersect);
  if (IsCustomDraw() && DoCustomDrawTab(visible_index)) {
    canvas.PopClipRegion();
    AfterPaintTab(canvas, visible_index);
    canvas.ApplyClipRegion(lxPCRegionFromPixels(region), roSubtract);
    return;
  }
  // The shape first: captions lie on its gradient.
  PaintTabFrame(canvas, tab, visible_index);
  const TlxPCTabContentRects rects = PaintTabImageAndText(canvas, tab, visible_index);
  // The focus frame ends up 2 pixels beyond the caption along the text and 1 across it: {20, 5,
  // 60, 18} grows to {17, 3, 63, 20} and is then drawn at {18, 4, 62, 19}. Cutting the clip to the
  // displayed rectangle keeps it off the strip towards the page.
  if (!rects.Caption.IsEmpty() && tab.IsMainTab() && Control().Focused() && tab.IsEnabledForUse()) {
    const bool vertical = Control().IsTabTextVertical();
    const TRect focus = rects.Caption.Inflate(vertical ? 2 : 3, vertical ? 3 : 2);
    canvas.IntersectClip(tab.DisplayRect());
    canvas.DrawFocusFrame(focus.Inflate(-1, -1));
  }
  canvas.PopClipRegion();
  AfterPaintTab(canvas, visible_index);
  // Done after the pop so that it outlasts this call: tabs and lines painted later cannot touch
  // these pixels.
  canvas.ApplyClipRegion(lxPCRegionFromPixels(region), roSubtract);
}

// Draws the border lines of one row once its tabs are painted. The main tab's strip is already out
// of the clip if that tab was painted, so the page-side line breaks off under it.
void TlxPCSlantedPainter::PaintRowLines(TlxCanvas& canvas, int32_t first, int32_t last, bool to_edges, bool no_ends) {
  TlxTab* first_tab = Control().Tabs().GetVisibleTab(first);
  const TRect a = first_tab->DisplayRect();
  const TRect b = Control().Tabs().GetVisibleTab(last)->DisplayRect();
  const TlxTabPosition side = first_tab->Side();
  const TlxTabSlantPositions in_use = GetSlantPositions();
  const bool slant_start = (in_use & kPCSlantLeft) != 0;
  const bool slant_end = (in_use & kPCSlantRight) != 0;
  TRect r = a;
  // A slanted end carries its line out to the control's edge. In vertical rows the top is the
  // row's end and the bottom its start.
  if (lxPCIsRowAxisX(side)) {
    r.Left = to_edges || slant_start ? 0 : std::min(a.Left, b.Left);
    r.Right = to_edges || slant_end ? Control().Width() : std::max(a.Right, b.Right);
  } else {
    r.Top = to_edges || slant_end ? 0 : std::min(a.Top, b.Top);
    r.Bottom = to_edges || slant_start ? Control().Height() : std::max(a.Bottom, b.Bottom);
  }
  int32_t along = 0;
  int32_t across = 0;
  GetTabSpacing(along, across);
  // Drops the part overlapped by the next row outwards and adds the pixel towards the page. With
  // an across value of -3 and tabs on top, {0, 10, 100, 30} becomes {0, 13, 100, 31}, so the
  // page-side line falls on y = 30, the strip of GetPageSideStrip.
  r = lxPCShrinkRect(r, lxPCTurnMargins({0, -across, 0, -1}, side));
  const TColor border = GetBorderColor();
  auto draw = [&](TEdge edge) {
    const TRect line = TakeLine(r, edge, side);
    canvas.FillRectColor(line, border);
    // Rows farther from the page are painted later and overlap this one, so the line has to leave
    // the clip too.
    canvas.ExcludeFromClip(line);
  };
  if (!no_ends && slant_start)
    draw(TEdge::RowStart);
  if (!no_ends && slant_end)
    draw(TEdge::RowEnd);
  draw(TEdge::PageSide);
}

// The main tab goes first, whatever its row, so that nothing covers it. Rows follow from the page
// outwards, and within a row the lower index lies in front.
void TlxPCSlantedPainter::PaintTabs(TlxCanvas& canvas) {
  int32_t first = 0;
  int32_t last = -1;
  GetDisplayedRange(first, last);
  if (first > last)
    return;
  const int32_t main = Control().MainVisibleIndex();
  if (main >= first && main <= last)
    PaintTab(canvas, main);
  const int32_t rows = Control().RowCount();
  // First and last visible index of each row, with -1 marking a row without displayed tabs. The
  // max keeps a negative row count from turning into a huge size.
  std::vector<std::pair<int32_t, int32_t>> bounds(static_cast<size_t>(std::max(rows, 0)), {-1, -1});
  for (int32_t i = first; i <= last; ++i) {
    const int32_t row = Control().Tabs().GetVisibleTab(i)->DisplayRowIndex();
    if (row < 0 || row >= rows)
      continue;
    auto& [row_first, row_last] = bounds[static_cast<size_t>(row)];
    row_first = row_first == -1 ? i : std::min(row_first, i);
    row_last = std::max(row_last, i);
  }
  // Rows below this number stand above or left of the page, the rest on the opposite side. With 5
  // rows and 3 of them in the near part the order is 2, 1, 0, 3, 4.
  const int32_t near_part = Control().TopOrLeftPartRowCount();
  std::vector<int32_t> order;
  for (int32_t row = near_part - 1; row >= 0; --row)
    order.push_back(row);
  for (int32_t row = near_part; row < rows; ++row)
    order.push_back(row);
  for (int32_t row : order) {
    const auto [row_first, row_last] = bounds[static_cast<size_t>(row)];
    if (row_first == -1)
      continue;
    for (int32_t i = row_first; i <= row_last; ++i)
      if (i != main && Control().Tabs().GetVisibleTab(i)->DisplayRowIndex() == row)
        PaintTab(canvas, i);
    // The two rows that touch the page draw their line over the control's whole length, because it
    // also serves as the border beside the tabs.
    const bool to_edges = row == near_part - 1 || row == near_part;
    // The outermost row of its part: row 0 above or left of the page, the
    // last row below or right of it.
    const bool no_ends = row < near_part ? row == 0 : row == rows - 1;
    PaintRowLines(canvas, row_first, row_last, to_edges, no_ends);
  }
}

// The line lies just outside the page client area. In the container mode the margin of -2 extends
// it towards the tabs, over the pixels that GetPageClientRectOffset added.
void TlxPCSlantedPainter::PaintFrame(TlxCanvas& canvas) {
  TRect r = GetPageClientRect().Inflate(1, 1);
  if (Control().TabsContainerMode())
    r = lxPCShrinkRect(r, lxPCTurnMargins({0, -2, 0, 0}, Control().TabPosition()));
  canvas.DrawTwoColorFrame(r, GetBorderColor(), GetBorderColor(), lxAllBorders);
}

// Has to cover the same two extra pixels as PaintFrame in the container mode, or a gap would show
// between frame and page.
void TlxPCSlantedPainter::PaintPageClientArea(TlxCanvas& canvas) {
  TRect r = GetPageClientRect();
  if (Control().TabsContainerMode())
    r = lxPCShrinkRect(r, lxPCTurnMargins({0, -2, 0, 0}, Control().TabPosition()));
  canvas.FillRectColor(r, GetClientColor());
}

TColor TlxPCSlantedPainter::GetButtonColor(TlxPCNavigatorButtonState state) const {
  const TColor face = ColorToRGB(clBtnFace);
  if (state == nbsHot)
    return lxMixRGB(face, kWhite, 35);
  if (state == nbsPressed)
    return lxMixRGB(face, kBlack, 90);
  return face;
}

// A disabled control greys its glyphs whatever state the button reports.
TColor TlxPCSlantedPainter::GetButtonGlyphColor(TlxPCNavigatorButtonState state) const {
  if (state == nbsDisabled || !Control().Enabled())
    return clBtnShadow;
  if (state == nbsPressed)
    return lxMixRGB(ColorToRGB(Control().Color()), kWhite, 10);
  return clBtnText;
}

TlxPCNavigatorGlyphInfo TlxPCSlantedPainter::GetButtonGlyphInfo(TlxPCNavigatorButton button) const {
  // A disabled glyph is drawn flat in the shadow colour, never embossed.
  TlxPCNavigatorGlyphInfo info = TlxPCStandardPainter::GetButtonGlyphInfo(button);
  info.Enabled = true;
  info.CompactClose = button == nbClose;
  return info;
}

// Normal and disabled buttons share the shadow-coloured frame; hot and pressed ones get a black
// one. The rectangle is handed back one pixel smaller on every side.
void TlxPCSlantedPainter::PaintButtonFrame(TlxCanvas& canvas, TRect& rect, TlxPCNavigatorButtonState state) {
  const TColor frame = state == nbsPressed || state == nbsHot ? kBlack : ColorToRGB(clBtnShadow);
  canvas.DrawTwoColorFrame(rect, frame, frame, lxAllBorders);
  rect = rect.Inflate(-1, -1);
}

// The inherited values come first and are then replaced by the offsets that the size calculations
// use, so the content fits the space reserved for it. The compact margins equal the normal ones
// because the slant needs its room even in a narrow tab.
void TlxPCSlantedPainter::FillContentInput(TlxPCTabContentInput& input, TlxTab& tab, int32_t visible_index) const {
  TlxPCCustomPainter::FillContentInput(input, tab, visible_index);
  GetContentWOffsets(visible_index, input.ContentStart, input.ContentEnd);
  input.CompactStart = input.ContentStart;
  input.CompactEnd = input.ContentEnd;
  input.Pressed = false;
  int32_t top = 0;
  int32_t bottom = 0;
  GetImageHOffsets(top, bottom);
  input.ImageHOffsets = {0, top, 0, bottom};
  GetTextHOffsets(top, bottom);
  input.TextHOffsets = {0, top, 0, bottom};
  input.ImageTextDistance = 3;
}

void TlxPCSlantedPainter::PaintTabBackgroundOnBitmap(TBitmap& bitmap, const TRect& caption, int32_t visible_index) {
  // The part of the tab's gradient that lies under the caption, in the
  // bitmap's lying-down coordinates.
  TRect r = Control().Tabs().GetVisibleTab(visible_index)->FullRect().Offset(-caption.Left, -caption.Top);
  const int32_t direction = Control().CaptionDirection();
  // A vertical caption lies down in the bitmap, so the axes change places. A tab at {0, 0, 20, 80}
  // with its caption at {4, 10, 17, 70} is first offset to {-4, -10, 16, 70} and becomes {-10, -4,
  // 70, 16}. It reaches beyond the bitmap on purpose: the gradient is spread over the whole tab
  // and so lines up with the part around the caption.
  if (direction != 0)
    r = {r.Top, r.Left, r.Bottom, r.Right};
  const bool rotate = Control().Rotate();
  // Here the bitmap's x axis runs against the tab's, so the rectangle is mirrored in it; the next
  // case does the same in y. The same two cases set `flip` below, which reverses the colours to
  // match.
  if (rotate && direction == 1)
    r = {bitmap.Width() - r.Right, r.Top, bitmap.Width() - r.Left, r.Bottom};
  if (!rotate && direction == 2)
    r = {r.Left, bitmap.Height() - r.Bottom, r.Right, bitmap.Height() - r.Top};
  TlxCanvas canvas(bitmap.Canvas());
  const bool flip = (!rotate && direction == 2) || (rotate && direction == 1);
  FillTabBackground(canvas, r, flip, rotate, visible_index);
}

// ---- OneNote colours ----------------------------------------------------------

namespace {

// Six colours per scheme (none, blue, olive, silver); entries 2 and 4 are
// unused and white.
struct TOneNoteColors {
  // Entry 0 is the border, 1 the outer line of ordinary tabs, 3 the outline of a hot tab and 5 the
  // tint mixed into ordinary outlines. Some hold system colour identifiers, so they need
  // ColorToRGB before any mixing.
  TColor Entries[6];
};

// Starts with the values of the first scheme, so colours can be read before
// lxPCUpdateOneNoteColors has run.
TOneNoteColors& CurrentOneNoteColors() {
  static TOneNoteColors colors = {{clBtnShadow, clBtnShadow, kWhite, TColorOf(0x006A240A), kWhite, clBtnFace}};
  return colors;
}

}  // namespace

void lxPCUpdateOneNoteColors() {
  static const TOneNoteColors kSchemes[] = {
      {{clBtnShadow, clBtnShadow, kWhite, TColorOf(0x006A240A), kWhite, clBtnFace}},
      {{TColorOf(0x009C613B), TColorOf(0x009A3500), kWhite, TColorOf(0x00800000), kWhite, TColorOf(0x00F1A675)}},
      {{TColorOf(0x00588060), TColorOf(0x006B7760), kWhite, TColorOf(0x00385D3F), kWhite, TColorOf(0x008CC2B0)}},
      {{TColorOf(0x00947C7C), TColorOf(0x00927476), kWhite, TColorOf(0x006F4B4B), kWhite, TColorOf(0x00CEB9BA)}}};
  const TlxOffice11Scheme scheme = lxDetectOffice11Scheme();
  // The scheme's numeric value selects the row, so the table must keep the order of the
  // enumeration. A value outside the table, negative ones included, falls back to the first row.
  const size_t index = static_cast<size_t>(scheme) < std::size(kSchemes) ? static_cast<size_t>(scheme) : 0;
  CurrentOneNoteColors() = kSchemes[index];
}

namespace {

// Recomputes the notebook colours when the system palette changes.
class TlxPaletteChangedNotifier : public TlxSystemPaletteChangedNotifier {
 public:
  TlxPaletteChangedNotifier() : TlxSystemPaletteChangedNotifier(true) {}
  // The table is refreshed before the inherited handling, so whatever that sets off already reads
  // the new colours.
  void NotifyPaletteChanged() override {
    lxPCUpdateOneNoteColors();
    TlxSystemPaletteChangedNotifier::NotifyPaletteChanged();
  }
};

std::unique_ptr<TlxPaletteChangedNotifier>& PaletteNotifier() {
  static std::unique_ptr<TlxPaletteChangedNotifier> notifier;
  return notifier;
}

}  // namespace

// Every call refreshes the colours, but a second notifier is not created.
void lxPCStartOneNoteColors() {
  lxPCUpdateOneNoteColors();
  if (PaletteNotifier() == nullptr)
    PaletteNotifier() = std::make_unique<TlxPaletteChangedNotifier>();
}

// Starts are not counted: one stop ends the notifications. The table keeps its last colours and
// stays readable.
void lxPCStopOneNoteColors() { PaletteNotifier().reset(); }

TColor lxPCOneNoteColor(int32_t index) {
  if (index < 0 || index >= 6)
    return kWhite;
  return CurrentOneNoteColors().Entries[index];
}

// ---- TlxPCOneNotePainter --------------------------------------------------------

int32_t TlxPCOneNotePainter::CalculateCutValue() { return CalculateTabNormalHeight() + 2; }

TColor TlxPCOneNotePainter::GetBorderColor() const { return lxPCOneNoteColor(0); }

TlxPCNavigatorMetrics TlxPCOneNotePainter::NavigatorMetrics() const {
  TlxPCNavigatorMetrics metrics = TlxPCSlantedPainter::NavigatorMetrics();
  metrics.EdgeOffset = Control().TabsContainerMode() ? 2 : 0;
  return metrics;
}

// The start has the slope in every configuration, so the slant settings are not consulted; caption
// direction 2 puts the room for it at the other end.
void TlxPCOneNotePainter::GetContentWOffsets(int32_t /*visible_index*/, int32_t& start, int32_t& end) const {
  start = CutValue();
  end = 4;
  if (Control().CaptionDirection() == 2)
    std::swap(start, end);
}

void TlxPCOneNotePainter::GetImageHOffsets(int32_t& top, int32_t& bottom) const {
  top = 3;
  bottom = 1;
}

void TlxPCOneNotePainter::GetTextHOffsets(int32_t& top, int32_t& bottom) const {
  top = 4;
  bottom = 1;
}

TRect TlxPCOneNotePainter::GetTabsContainerOffsets() const {
  return Control().TabsContainerMode() ? TRect{0, 2, 0, 0} : TRect{};
}

// Lets a tab slide under the slope of its neighbour: a cut value of 22 gives -17, so 5 pixels of
// the slope stay outside the overlap. Rotation does not swap the values in this style.
void TlxPCOneNotePainter::GetTabSpacing(int32_t& along, int32_t& across) {
  along = 5 - CutValue();
  across = -3;
}

TRect TlxPCOneNotePainter::GetTabsAreaMargins() const { return lxPCTurnMargins({4, 0, 4, 0}, Control().TabPosition()); }

TlxPCPixelRegion TlxPCOneNotePainter::GetTabShapeRegion(int32_t visible_index, bool inner) const {
  TlxTab* tab = Control().Tabs().GetVisibleTab(visible_index);
  return lxPCFillPolygon(lxPCOneNoteShapePoints(tab->FullRect(), tab->Side(), inner));
}

// A hot tab has one colour for all three lines. The main tab's inner lines are mixed from white
// and its own colour; other tabs also take in the scheme's tint.
void TlxPCOneNotePainter::GetOutlineColors(int32_t visible_index, TColor& outer, TColor& light, TColor& dark) const {
  TlxTab* tab = Control().Tabs().GetVisibleTab(visible_index);
  if (tab->IsHot()) {
    outer = light = dark = lxPCOneNoteColor(3);
    return;
  }
  const TColor t = ColorToRGB(GetTabColor(visible_index));
  if (tab->IsMainTab()) {
    outer = lxPCOneNoteColor(0);
    light = lxMixRGB(kWhite, t, 60);
    dark = lxMixRGB(light, t, 70);
    return;
  }
  const TColor tint = ColorToRGB(lxPCOneNoteColor(5));
  outer = lxPCOneNoteColor(1);
  light = lxMixRGB(lxMixRGB(kWhite, tint, 50), t, 50);
  dark = lxMixRGB(tint, t, 50);
}

// The colour lying behind an edge pixel, needed to blend the outline into it. The point is given
// for an upright tab and turned first; where no tab lies, the control's colour counts.
TColor TlxPCOneNotePainter::GetColorAt(const TRect& rect, TPoint point, TlxTabPosition side) {
  const TPoint p = lxPCRotatePoint(rect, point, side);
  const int32_t index = Control().GetVisibleTabIndexAt(p.X, p.Y);
  return ColorToRGB(index >= 0 ? GetTabColor(index) : Control().Color());
}

void TlxPCOneNotePainter::PaintTabOutline(TlxCanvas& canvas, int32_t visible_index, const TRect& r) {
  const TlxTabPosition side = Control().Tabs().GetVisibleTab(visible_index)->Side();
  const TSize size = lxPCGetOrientedSize(r, side);
  const int32_t w = size.cx;
  const int32_t h = size.cy;
  const int32_t l = r.Left;
  const int32_t b = r.Bottom;
  TColor outer;
  TColor light;
  TColor dark;
  GetOutlineColors(visible_index, outer, light, dark);
  outer = ColorToRGB(outer);
  // Sets one pixel given in upright coordinates, so the shape below is written once for all four
  // sides.
  auto put = [&](TPoint p, TColor color) {
    const TPoint turned = lxPCRotatePoint(r, p, side);
    canvas.PutPixel(turned.X, turned.Y, color);
  };
  // Half-tone pixels at the foot and the top of the slope soften its steps. The one at the top
  // replaces a corner of the outline and so has to come after the polyline.
  put({l, b - 1}, lxMixRGB(outer, GetColorAt(r, {l - 1, b - 1}, side), 25));
  // For a tab 100 wide and 20 high at the origin the line climbs from (1, 19) to (17, 3), eases
  // over to (22, 0), runs to (97, 0), rounds the corner at (99, 2) and drops to (99, 19).
  DrawRotatedPolyline(canvas, r,
                      {{l + 1, b - 1},
                       {l + 1, b - 1},
                       {l + h - 3, b - h + 3},
                       {l + h + 2, b - h},
                       {l + w - 3, b - h},
                       {l + w - 1, b - h + 2},
                       {l + w - 1, b - 1}},
                      outer, side);
  put({l + h + 2, b - h}, lxMixRGB(outer, GetColorAt(r, {l + h + 1, b - h}, side), 60));
  // The light line follows the slope and the top one pixel inside the outline, and the dark one
  // takes over at the far corner; together they give the tab its raised look.
  DrawRotatedPolyline(
      canvas, r, {{l + 2, b - 1}, {l + h - 3, b - h + 4}, {l + h + 2, b - h + 1}, {l + w - 4, b - h + 1}}, light, side);
  DrawRotatedPolyline(canvas, r, {{l + w - 3, b - h + 1}, {l + w - 2, b - h + 2}, {l + w - 2, b - 1}}, dark, side);
}

// Replaces the border under the main tab with the tab's colour. The first pixel is a blend of
// border and tab colour, so the slope runs softly into the page line. Positions come from the full
// rectangle, and PaintTab's clip cuts off what is not displayed.
void TlxPCOneNotePainter::JoinMainTabToPage(TlxCanvas& canvas, int32_t visible_index) {
  TlxTab* tab = Control().Tabs().GetVisibleTab(visible_index);
  const TRect r = tab->FullRect();
  const TlxTabPosition side = tab->Side();
  const int32_t w = lxPCGetOrientedSize(r, side).cx;
  const TColor t = ColorToRGB(GetTabColor(visible_index));
  const TPoint corner = lxPCRotatePoint(r, {r.Left, r.Bottom}, side);
  canvas.PutPixel(corner.X, corner.Y, lxMixRGB(ColorToRGB(lxPCOneNoteColor(0)), t, 50));
  DrawRotatedPolyline(canvas, r, {{r.Left + 1, r.Bottom}, {r.Left + w - 1, r.Bottom}}, t, side);
}

// The cast is unchecked, so the control must really be a TlxCustomTabControl. The painter keeps
// this class object for its style answers, which therefore has to outlive it.
std::unique_ptr<IlxPCLayoutPainter> TlxPCSlantedPainterClass::CreatePainter(TlxTabControlModel& control) const {
  return std::make_unique<TlxPCSlantedPainter>(static_cast<TlxCustomTabControl&>(control), this);
}

std::unique_ptr<IlxPCLayoutPainter> TlxPCOneNotePainterClass::CreatePainter(TlxTabControlModel& control) const {
  return std::make_unique<TlxPCOneNotePainter>(static_cast<TlxCustomTabControl&>(control), this);
}
