// The themed side of the "Tabs" style: tabs, page pane and navigator
// buttons drawn by the visual styles ("Tab", "Spin" and "Window" themes).
// The theme only knows tabs standing on top of their page, so every tab is
// drawn upright into a bitmap and turned to its side.

#include <windows.h>

#include <algorithm>

#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/control.h"
#include "tabs/pc_image_list_win.h"
#include "tabs/pc_painters_win.h"
#include "tabs/pc_standard_metrics.h"
#include "tabs/tab.h"
#include "tabs/tab_control_win.h"
#include "tabs/tabs.h"
#include "tabs/visible_tab_list.h"
#include "ui/foundation/bitmaps/image_drawing_win.h"
#include "ui/foundation/canvas/canvas_win.h"
#include "ui/foundation/canvas/draw_helpers_win.h"
#include "ui/foundation/themes/theme_manager_win.h"
#include "ui/foundation/themes/visual_styles_win.h"

namespace {

constexpr int32_t kTabPanePart = 9;
constexpr int32_t kWindowCloseButtonPart = 19;

// A turn of lxRotateBitmap.
struct TTurn {
  int32_t Index;
  bool Mirror;
};

// The first turn by drawing variant: the upright themed tab onto its side,
// its caption still lying along the bitmap's width.
TTurn FirstTurn(int32_t variant) {
  // Variants 1 and 8 match no case and need no first turn. For the others the pair is an index and
  // a mirror flag for lxRotateBitmap, so variant 4 is turn 3 with mirroring.
  switch (variant) {
    case 2:
    case 9:
      return {2, false};
    case 3:
      return {1, false};
    case 4:
      return {3, true};
    case 5:
    case 10:
      return {0, true};
    case 6:
    case 11:
      return {1, true};
    case 7:
      return {3, false};
    case 12:
      return {2, true};
    default:
      return {0, false};
  }
}

// The second turn, after the content: stands a vertical caption up.
int32_t SecondTurn(int32_t variant) {
  // Variants 1, 6, 9 and 10 fall to 0, which leaves the caption lying as it was drawn. Variant 8
  // is the reverse case: it has no first turn, only this one.
  switch (variant) {
    case 2:
    case 4:
    case 7:
    case 11:
      return 1;
    case 3:
    case 5:
    case 8:
    case 12:
      return 2;
    default:
      return 0;
  }
}

// Both fields count, because variants 5 and 10 use index 0 with a mirror, and a test of the index
// alone would skip them.
bool IsTurned(const TTurn& turn) { return turn.Index != 0 || turn.Mirror; }

// The main tab reaches one pixel into the page.
TRect NativeTabRect(TlxTab& tab) {
  // FullRect is more than a getter: it refreshes the tab's stored shape correction from the
  // painter, which is why the tab comes in non-const.
  TRect r = tab.FullRect();
  if (!tab.IsMainTab())
    return r;
  // The edge that grows is the one facing the page. A main tab on top spanning 0 to 20 becomes 0
  // to 21, so it covers one line of the pane's border.
  switch (tab.Side()) {
    case tpTop:
      ++r.Bottom;
      break;
    case tpBottom:
      --r.Top;
      break;
    case tpLeft:
      ++r.Right;
      break;
    case tpRight:
      --r.Left;
      break;
  }
  return r;
}

// Margins from screen orientation into the top orientation of `position`:
// the inverse turn, which for the sides is the turn of the opposite side.
TRect UnturnMargins(const TRect& m, TlxTabPosition position) {
  if (position == tpLeft)
    return lxPCTurnMargins(m, tpRight);
  if (position == tpRight)
    return lxPCTurnMargins(m, tpLeft);
  // Top and bottom need no exchange, as each serves as its own inverse.
  return lxPCTurnMargins(m, position);
}

int32_t NavigatorThemeState(TlxPCNavigatorButtonState state) {
  // One numbering serves two themes: PaintNativeButton passes the result to the window close
  // button as well as to the spin parts.
  switch (state) {
    case nbsPressed:
      return 3;
    case nbsHot:
      return 2;
    case nbsDisabled:
      return 4;
    default:
      return 1;
  }
}

}  // namespace

// The test is made anew on each call, and the overrides use it to choose between the themed path
// and the standard painter. A control being destroyed answers false before its look and feel is
// asked for.
bool TlxPCTabsPainter::UsesNativeLook() const {
  TlxCustomTabControl& control = Control();
  return !control.IsDestroying() && control.LookAndFeel().NativeStyle() && lxUxIsThemeActive() &&
         lxOpenThemeHandle(totTab) != nullptr;
}

void TlxPCTabsPainter::GetNativeTabPartAndState(int32_t visible_index, int32_t& part, int32_t& state) const {
  enum TPlace { kStart, kMiddle, kEnd };
  TlxCustomTabControl& control = Control();
  const TlxTab* tab = control.Tabs().GetVisibleTab(visible_index);
  const int32_t last = control.VisibleTabs().Count() - 1;
  // The index test comes first so that the neighbour lookup is not made before the first tab or,
  // below, past the last one.
  const bool first_of_row =
      visible_index == 0 || control.Tabs().GetVisibleTab(visible_index - 1)->RowIndex() != tab->RowIndex();
  const bool last_of_row =
      visible_index == last || control.Tabs().GetVisibleTab(visible_index + 1)->RowIndex() != tab->RowIndex();
  TPlace place = kMiddle;
  if (control.TabsContainerMode()) {
    place = kMiddle;
  } else if (!control.MultiLine() || control.RaggedRight()) {
    // Here a row's last tab keeps the middle part unless it is also the last visible tab and not
    // the main one. With three tabs in one row the places are start, middle and end, and the third
    // turns to middle when it is the main tab. A single tab is a start.
    if (first_of_row)
      place = kStart;
    else if (visible_index == last && !tab->IsMainTab())
      place = kEnd;
  } else if (last_of_row) {
    // In this branch the end of the row is tested first, so a tab alone in its row takes the end
    // part.
    place = kEnd;
  } else if (first_of_row) {
    place = kStart;
  }
  // The rows are ordinary and main tab, the columns follow TPlace. A main tab at the start of its
  // row gets part 6, an ordinary one in the middle gets part 1.
  static constexpr int32_t kParts[2][3] = {{2, 1, 3}, {6, 5, 7}};
  part = kParts[tab->IsMainTab() ? 1 : 0][place];
  state = GetTabThemeState(visible_index);
}

TRect TlxPCTabsPainter::GetThemedPaneMargins() const {
  const HTHEME theme = lxOpenThemeHandle(totTab);
  // The margins are measured on a 100 by 100 probe: a content rectangle of 2, 2, 97, 96 gives 2,
  // 2, 3, 4. The content starts as the whole square, so a call that leaves it untouched yields
  // zero margins.
  RECT content{0, 0, 100, 100};
  lxUxGetThemeBackgroundContentRect(theme, nullptr, kTabPanePart, 0, RECT{0, 0, 100, 100}, content);
  TRect margins{content.left, content.top, 100 - content.right, 100 - content.bottom};
  if (lxIsStockVisualStyle()) {
    // For a stock style the right and bottom margins are twice the left and top. Measured margins
    // of 2, 2, 3, 4 become 2, 2, 4, 4, and container mode gives 3, 3, 6, 6 whatever was measured.
    const int32_t n = Control().TabsContainerMode() ? 3 : std::max(margins.Left, margins.Top);
    margins = {n, n, 2 * n, 2 * n};
  }
  return margins;
}

TRect TlxPCTabsPainter::GetPageClientRectOffset() const {
  const TRect offset = TlxPCStandardPainter::GetPageClientRectOffset();
  if (!UsesNativeLook())
    return offset;
  const TRect pane = UnturnMargins(GetThemedPaneMargins(), Control().TabPosition());
  // The pane's margin replaces 2 pixels of the standard offset on each side: an offset of 4 with a
  // pane margin of 3 gives 5.
  return {offset.Left - 2 + pane.Left, offset.Top - 2 + pane.Top, offset.Right - 2 + pane.Right,
          offset.Bottom - 2 + pane.Bottom};
}

TlxPCNavigatorMetrics TlxPCTabsPainter::NavigatorMetrics() const {
  TlxPCNavigatorMetrics metrics = TlxPCStandardPainter::NavigatorMetrics();
  if (!UsesNativeLook())
    return metrics;
  metrics.ButtonHeight = 17;
  for (int32_t& width : metrics.ButtonWidths)
    width = 17;
  // The go-dialog button is the spin control's down part.
  SIZE down{};
  // If the size query fails or reports no width, the button keeps the 17 pixels set above.
  if (lxUxGetThemePartSizeNoRect(lxOpenThemeHandle(totSpin), nullptr, 2, 1, TS_TRUE, down) == S_OK && down.cx > 0)
    metrics.ButtonWidths[nbGoDialog] = down.cx;
  return metrics;
}

void TlxPCTabsPainter::PaintTabFace(TlxCanvas& canvas, TlxTab& tab, int32_t visible_index) {
  if (UsesNativeLook()) {
    PaintNativeTab(canvas, tab, visible_index);
    return;
  }
  TlxPCStandardPainter::PaintTabFace(canvas, tab, visible_index);
}

void TlxPCTabsPainter::PaintNativeTab(TlxCanvas& canvas, TlxTab& tab, int32_t visible_index) {
  const TRect rect = NativeTabRect(tab);
  // The theme draws upright, so a tab on the left or right swaps its sides: a rectangle 24 wide
  // and 80 high gets a bitmap of 80 by 24.
  TSize upright{rect.Width(), rect.Height()};
  if (!lxPCIsRowAxisX(tab.Side()))
    std::swap(upright.cx, upright.cy);
  if (upright.cx <= 0 || upright.cy <= 0)
    return;
  TBitmap bitmap(upright.cx, upright.cy, pf32bit);
  // The ground goes in before the theme part, since pixels the part leaves transparent keep what
  // is already there.
  FillTabBitmapBackground(bitmap, rect);
  {
    int32_t part = 0;
    int32_t state = 0;
    GetNativeTabPartAndState(visible_index, part, state);
    lxUxDrawThemeBackground(lxOpenThemeHandle(totTab), bitmap.Canvas().Handle(), part, state,
                            RECT{0, 0, upright.cx, upright.cy});
  }
  const int32_t variant = tab.DrawingVariant();
  // This turn has to fall between the face and the content. Drawn earlier, the caption and image
  // would be turned or mirrored along with the face.
  if (const TTurn turn = FirstTurn(variant); IsTurned(turn))
    lxRotateBitmap(nullptr, bitmap, turn.Index, turn.Mirror);
  {
    TlxCanvas content_canvas(bitmap.Canvas());
    PaintTabImageAndText(content_canvas, tab, visible_index);
  }
  if (const int32_t turn = SecondTurn(variant); turn != 0)
    lxRotateBitmap(nullptr, bitmap, turn, false);
  canvas.DrawGraphic(rect.Left, rect.Top, &bitmap);
  // The focus frame is drawn on the target canvas after the copy, in final coordinates, so neither
  // turn affects it.
  if (tab.IsMainTab() && Control().Focused() && tab.IsEnabledForUse())
    canvas.DrawFocusFrame(rect.Inflate(-2, -2));
}

void TlxPCTabsPainter::PaintPageArea(TlxCanvas& canvas) {
  if (UsesNativeLook()) {
    PaintNativeFrame(canvas);
    return;
  }
  TlxPCStandardPainter::PaintPageArea(canvas);
}

void TlxPCTabsPainter::PaintNativeFrame(TlxCanvas& canvas) {
  TRect r = GetPageFrameRect();
  if (r.IsEmpty())
    return;
  const TRect margins = GetThemedPaneMargins();
  // A frame smaller than the pane's own borders is widened to hold them: with margins 3 and 6, a
  // width of 5 becomes 9. An empty frame has already returned and stays undrawn.
  r.Right = std::max(r.Right, r.Left + margins.Left + margins.Right);
  r.Bottom = std::max(r.Bottom, r.Top + margins.Top + margins.Bottom);
  const bool own_canvas = &canvas == &Control().Canvas();
  FillUnderThemePart(canvas, totTab, kTabPanePart, 0, r, own_canvas);
  lxUxDrawThemeBackground(lxOpenThemeHandle(totTab), canvas.Handle(), kTabPanePart, 0, r);
  // Later painting on the control's canvas then leaves the finished pane alone. A foreign canvas
  // keeps its clip region.
  if (own_canvas)
    canvas.ExcludeFromClip(r);
}

void TlxPCTabsPainter::FillTabBitmapBackground(TBitmap& bitmap, const TRect& rect) {
  TlxCanvas bitmap_canvas(bitmap.Canvas());
  if (!ShowsParentBackground()) {
    bitmap_canvas.FillRectColor(Bounds(0, 0, bitmap.Width(), bitmap.Height()), GetBackgroundColor());
    return;
  }
  // The parent's image at the tab's place lands on the bitmap's corner.
  const HDC dc = bitmap.Canvas().Handle();
  POINT previous_origin{};
  // With the origin moved, control coordinates land inside the small bitmap: for a tab at (120,
  // 4), the point (125, 6) falls on pixel (5, 2).
  SetWindowOrgEx(dc, rect.Left, rect.Top, &previous_origin);
  lxPaintParentImageOnCanvas(&Control(), bitmap.Canvas(), rect, false);
  // The origin must be put back, because the theme part and the content are drawn next in
  // coordinates starting at (0, 0).
  SetWindowOrgEx(dc, previous_origin.x, previous_origin.y, nullptr);
}

void TlxPCTabsPainter::FillUnderThemePart(TlxCanvas& canvas, TlxThemedObjectType object, int32_t part, int32_t state,
                                          const TRect& rect, bool own_canvas) {
  // Only a part the theme leaves partly transparent shows what lies under it.
  if (own_canvas && ShowsParentBackground() &&
      lxUxIsThemeBackgroundPartiallyTransparent(lxOpenThemeHandle(object), part, state)) {
    lxDrawParentBackground(&Control(), canvas, rect);
    return;
  }
  // Opaque parts, controls that do not show their parent and foreign canvases all end here with
  // the control's plain colour.
  canvas.FillRectColor(rect, Control().Color());
}

void TlxPCTabsPainter::PaintNativePageBackground(HDC dc, const TControl& page) {
  // The pane is moved into the page's coordinates so that its pattern lines up with the control. A
  // frame of 0, 22, 200, 150 and a page at (4, 26) give -6, -6, 198, 126. UsesNativeLook is not
  // asked here, so callers need to have settled that the theme is in use.
  const TRect pane = GetPageFrameRect().Inflate(2, 2).Offset(-page.Left(), -page.Top());
  lxUxDrawThemeBackground(lxOpenThemeHandle(totTab), dc, kTabPanePart, 0, pane);
}

void TlxPCTabsPainter::PaintButton(TlxCanvas& canvas, TlxPCNavigatorButton button, const TRect& rect) {
  if (UsesNativeLook()) {
    PaintNativeButton(canvas, button, rect);
    return;
  }
  TlxPCStandardPainter::PaintButton(canvas, button, rect);
}

void TlxPCTabsPainter::PaintNativeButton(TlxCanvas& canvas, TlxPCNavigatorButton button, const TRect& rect) {
  const int32_t state = NavigatorThemeState(Control().NavigatorButtonState(button));
  const bool own_canvas = &canvas == &Control().Canvas();
  if (button == nbClose) {
    FillUnderThemePart(canvas, totWindow, kWindowCloseButtonPart, state, rect, own_canvas);
    lxUxDrawThemeBackground(lxOpenThemeHandle(totWindow), canvas.Handle(), kWindowCloseButtonPart, state, rect);
    return;
  }
  // Spin parts: up 1, down 2, right 3, left 4.
  const bool sideways = !lxPCIsRowAxisX(Control().TabPosition());
  // Part 2 remains for the go-dialog button, the same part from which NavigatorMetrics takes its
  // width.
  int32_t part = 2;
  if (button == nbTopLeft)
    part = sideways ? 1 : 4;
  else if (button == nbBottomRight)
    part = sideways ? 2 : 3;
  FillUnderThemePart(canvas, totSpin, part, state, rect, own_canvas);
  lxUxDrawThemeBackground(lxOpenThemeHandle(totSpin), canvas.Handle(), part, state, rect);
}
