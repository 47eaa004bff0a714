/*
 * Helpers that the container and its inner control share: rectangle arithmetic, GDI fills and
 * regions, system scroll bar queries and buffered painting. Fills and invalidations around a hole
 * both go through one split into four bands, so they cover the same pixels. Window regions are
 * built by one routine and compared with the present one before they are set. The scroll bar query
 * works only after its entry point has been bound, and that pointer is the state kept here between
 * calls. The two window painting routines differ in the device context and rectangle they pass to
 * a common buffered print.
 */
#include "editors/container/container_routines_win.h"

#include <array>

#include "editors/container/solid_brush_cache_win.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/font.h"
#include "platform/toolkit/gdi_holders.h"
#include "ui/foundation/controls/control_scroll_bar_win.h"
#include "ui/foundation/themes/theme_manager_win.h"
#include "ui/foundation/themes/visual_styles_win.h"

namespace {

using TGetScrollBarInfoProc = BOOL(WINAPI*)(HWND, LONG, PSCROLLBARINFO);
// Holds the one pointer that binding writes and the query reads. It is null until
// lxBindGetScrollBarInfo succeeds, which is what the availability test looks at.
TGetScrollBarInfoProc& ScrollBarInfoEntry() {
  static TGetScrollBarInfoProc entry = nullptr;
  return entry;
}

bool IsEmpty(const TRect& rect) { return rect.Right <= rect.Left || rect.Bottom <= rect.Top; }

// The four bands in their order: left, top, right, bottom.
std::array<TRect, 4> BandsAround(const TRect& rect, const TRect& hole) {
  // Left and right run the full height, top and bottom only span the hole, so no corner is covered
  // twice. Rect (0, 0, 100, 50) with hole (2, 2, 98, 48) gives (0, 0, 2, 50), (2, 0, 98, 2), (98,
  // 0, 100, 50) and (2, 48, 98, 50). The hole has to lie inside the rectangle for the bands to
  // stay within it.
  return {TRect(rect.Left, rect.Top, hole.Left, rect.Bottom), TRect(hole.Left, rect.Top, hole.Right, hole.Top),
          TRect(hole.Right, rect.Top, rect.Right, rect.Bottom), TRect(hole.Left, hole.Bottom, hole.Right, rect.Bottom)};
}

}  // namespace

TlxContainer* lxFindContainerOf(TControl* control) {
  if (control == nullptr)
    return nullptr;
  if (auto* container = dynamic_cast<TlxContainer*>(control))
    return container;
  // Only the control itself is asked; its parents are not walked. The interface may also answer
  // null, so callers must test the result.
  if (auto* inner = Supports<IlxContainerInnerControl>(control))
    return inner->GetControlContainer();
  return nullptr;
}

int32_t lxGetBorderInset(TlxLookAndFeelKind kind) { return kind == lfFlat || kind == lfStandard ? 2 : 1; }

// Moves only the sides named in the set outwards. With width 2 and the left and top edges, (10,
// 10, 50, 30) becomes (8, 8, 50, 30).
void lxGrowRectByEdges(TRect& rect, int32_t width, TlxBorders edges) {
  rect.Left -= edges.Contains(bLeft) ? width : 0;
  rect.Top -= edges.Contains(bTop) ? width : 0;
  rect.Right += edges.Contains(bRight) ? width : 0;
  rect.Bottom += edges.Contains(bBottom) ? width : 0;
}

// The counterpart for sides not in the set, which move inwards. With width 2 and the left and top
// edges present, (10, 10, 50, 30) becomes (10, 10, 48, 28).
void lxShrinkRectByMissingEdges(TRect& rect, int32_t width, TlxBorders edges) {
  rect.Left += edges.Contains(bLeft) ? 0 : width;
  rect.Top += edges.Contains(bTop) ? 0 : width;
  rect.Right -= edges.Contains(bRight) ? 0 : width;
  rect.Bottom -= edges.Contains(bBottom) ? 0 : width;
}

void lxDrawShadowBand(TlxCanvas& canvas, const TRect& rect) {
  TlxBrushPaintScope paint;
  const HBRUSH brush = lxGetSolidBrush(clBtnShadow);
  const HDC dc = canvas.Handle();
  constexpr int32_t size = lxEditShadowSize;
  // The first band lies below and the second to the right, which also takes the lower right
  // corner. For (0, 0, 100, 20) they are (3, 20, 100, 23) and (100, 3, 103, 23), the same area
  // that lxCreateFrameRegion adds for a shadow.
  for (const TRect& band : {TRect(rect.Left + size, rect.Bottom, rect.Right, rect.Bottom + size),
                            TRect(rect.Right, rect.Top + size, rect.Right + size, rect.Bottom + size)}) {
    const RECT area{band.Left, band.Top, band.Right, band.Bottom};
    FillRect(dc, &area, brush);
    // Later painting on this canvas would otherwise cover the band just filled.
    ExcludeClipRect(dc, band.Left, band.Top, band.Right, band.Bottom);
  }
}

void lxFillRectAroundHole(TlxCanvas& canvas, const TRect& rect, const TRect& hole, TColor color) {
  if (IsEmpty(rect) || rect == hole)
    return;
  TlxBrushPaintScope paint;
  const HBRUSH brush = lxGetSolidBrush(color);
  // An empty hole cannot go through the band split: its coordinates, such as (0, 0, 0, 0), would
  // place the bands wrongly.
  if (IsEmpty(hole)) {
    const RECT area{rect.Left, rect.Top, rect.Right, rect.Bottom};
    FillRect(canvas.Handle(), &area, brush);
    return;
  }
  for (const TRect& band : BandsAround(rect, hole)) {
    const RECT area{band.Left, band.Top, band.Right, band.Bottom};
    FillRect(canvas.Handle(), &area, brush);
  }
}

void lxInvalidateRectAroundHole(HWND window, const TRect& rect, const TRect& hole, bool erase) {
  if (IsEmpty(hole)) {
    const RECT area{rect.Left, rect.Top, rect.Right, rect.Bottom};
    InvalidateRect(window, &area, erase);
    return;
  }
  for (const TRect& band : BandsAround(rect, hole)) {
    const RECT area{band.Left, band.Top, band.Right, band.Bottom};
    InvalidateRect(window, &area, erase);
  }
}

HRGN lxCreateFrameRegion(const TRect& rect, bool no_region, const TRect& exclusion, bool shadow) {
  if (no_region)
    return nullptr;
  HRGN region = CreateRectRgn(rect.Left, rect.Top, rect.Right, rect.Bottom);
  // The union with the moved copy leaves the upper right and lower left corners open: (0, 0, 100,
  // 20) joined with (3, 3, 103, 23) has no point at (101, 1).
  if (shadow) {
    constexpr int32_t size = lxEditShadowSize;
    TOwnedRegion moved(CreateRectRgn(rect.Left + size, rect.Top + size, rect.Right + size, rect.Bottom + size));
    CombineRgn(region, region, moved.Get(), RGN_OR);
  }
  // Subtracted last, so the exclusion cuts the shadow as well as the frame.
  if (!IsEmpty(exclusion)) {
    TOwnedRegion excluded(CreateRectRgn(exclusion.Left, exclusion.Top, exclusion.Right, exclusion.Bottom));
    CombineRgn(region, region, excluded.Get(), RGN_DIFF);
  }
  return region;
}

bool lxSetFrameWindowRegion(HWND window, const TRect& rect, bool no_region, const TRect& exclusion, bool shadow) {
  TOwnedRegion wanted(lxCreateFrameRegion(rect, no_region, exclusion, shadow));
  // GetWindowRgn copies into a region that must already exist, hence the empty one made first.
  TOwnedRegion present(CreateRectRgn(0, 0, 0, 0));
  const int present_kind = GetWindowRgn(window, present.Get());
  const bool has_present = present_kind != ERROR && present_kind != NULLREGION;
  if (wanted.Get() == nullptr && !has_present)
    return false;
  // Setting a region makes the window redraw, so an equal one is dropped here and freed by its
  // holder. Repeated calls with the same arguments therefore cause no repaint.
  if (wanted.Get() != nullptr && has_present && EqualRgn(wanted.Get(), present.Get()))
    return false;
  // The window owns the region it is given.
  SetWindowRgn(window, wanted.Release(), TRUE);
  return true;
}

void lxBindGetScrollBarInfo() {
  if (ScrollBarInfoEntry() != nullptr)
    return;
  // Looks up the module without loading it or adding a reference, so there is nothing to free. If
  // the lookup or the entry is missing, the pointer stays null and a later call tries again.
  const HMODULE user32 = GetModuleHandleA("User32");
  if (user32 == nullptr)
    return;
  ScrollBarInfoEntry() =
      reinterpret_cast<TGetScrollBarInfoProc>(reinterpret_cast<void*>(GetProcAddress(user32, "GetScrollBarInfo")));
}

bool lxIsScrollBarInfoAvailable() { return ScrollBarInfoEntry() != nullptr; }

bool lxGetScrollBarInfo(HWND window, LONG object_id, SCROLLBARINFO& info) {
  if (!lxIsScrollBarInfoAvailable())
    return false;
  // The size in bytes of SCROLLBARINFO, which the system checks before it fills the structure: 4
  // for the size, 16 for the rectangle, 16 for four integers and 24 for six state words.
  info.cbSize = 60;
  return ScrollBarInfoEntry()(window, object_id, &info) != FALSE;
}

void lxPrintClientBuffered(HDC target, const TRect& target_rect, HWND window) {
  const RECT rect{target_rect.Left, target_rect.Top, target_rect.Right, target_rect.Bottom};
  HDC buffer_dc = nullptr;
  const HPAINTBUFFER buffer = lxUxBeginBufferedPaint(target, rect, BPBF_TOPDOWNDIB, nullptr, buffer_dc);
  if (buffer == nullptr || buffer_dc == nullptr)
    return;
  // Runs on leaving the function, after the alpha call below. The caret is hidden while the buffer
  // is copied to the target, so that the copy does not disturb its inverted pixels, and shown
  // again afterwards.
  TScopeExit finish([buffer, window] {
    HideCaret(window);
    lxUxEndBufferedPaint(buffer, true);
    ShowCaret(window);
  });
  // The background goes into the buffer first and the client picture over it; both reach the
  // screen in one copy, without flicker.
  SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(buffer_dc), reinterpret_cast<LPARAM>(buffer_dc));
  SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(buffer_dc), PRF_CLIENT);
  // GDI drawing does not maintain the alpha channel of the buffer, so it is set to opaque before
  // the copy.
  lxUxBufferedPaintSetAlpha(buffer, &rect, 255);
}

int32_t lxMouseButtonToCode(TMouseButton button) {
  switch (button) {
    case mbLeft:
      return 1;
    case mbRight:
      return 2;
    case mbMiddle:
      return 3;
  }
  return 0;
}

bool lxTextsEqual(const std::string& text1, const std::string& text2, bool case_sensitive) {
  if (case_sensitive)
    return AnsiCompareStr(text1, text2) == 0;
  return AnsiUpperCase(text1) == AnsiUpperCase(text2);
}

bool lxIsListNavigationKey(uint16_t key) {
  switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      return true;
    default:
      return false;
  }
}

TRect lxGetControlOriginRect(const TControl& control) { return TRect(0, 0, control.Width(), control.Height()); }

void lxRecreateWindowOf(TObject* /*sender*/, TWinControl& control) { control.RecreateWnd(); }

void lxAssignFontFrom(TFont& font, const TFont& source) { font.Assign(&source); }

// The rectangle counts from the upper left corner of the control's window, not from its parent. A
// null region lifts the clipping and shows the whole window again.
void lxApplyControlRegion(TWinControl& control, const TlxRegionRequest& request) {
  if (!control.HandleAllocated())
    return;
  // The window owns the region it is given.
  HRGN region = request.NoRegion
                    ? nullptr
                    : CreateRectRgn(request.Rect.Left, request.Rect.Top, request.Rect.Right, request.Rect.Bottom);
  SetWindowRgn(control.Handle(), region, TRUE);
}

void lxInvalidateControlRect(TWinControl& control, const TRect& rect, bool erase) {
  if (!control.HandleAllocated())
    return;
  const RECT area{rect.Left, rect.Top, rect.Right, rect.Bottom};
  InvalidateRect(control.Handle(), &area, erase);
}

TRect lxGetSizeGripScreenRect(IlxContainerInnerControl& inner) {
  TlxContainer* container = inner.GetControlContainer();
  TWinControl* control = inner.GetControl();
  if (container == nullptr || control == nullptr || !control->HandleAllocated())
    return TRect();
  TlxControlScrollBar* horizontal = container->HScrollBar();
  TlxControlScrollBar* vertical = container->VScrollBar();
  if (horizontal == nullptr || vertical == nullptr || !horizontal->IsShown() || !vertical->IsShown())
    return TRect();
  // The bars are placed in the container's client coordinates while the result counts from the
  // inner window's corner, so the point goes through screen coordinates.
  const TPoint corner = container->ClientToScreen(TPoint(vertical->Left(), horizontal->Top()));
  RECT window;
  GetWindowRect(control->Handle(), &window);
  const TPoint origin(corner.X - window.left, corner.Y - window.top);
  return TRect(origin.X, origin.Y, origin.X + vertical->Width(), origin.Y + horizontal->Height());
}

bool lxIsNativeThemeAvailable(bool native, TlxThemedObjectType type) {
  return native && lxOpenThemeHandle(type) != nullptr;
}

void lxRepaintWindowBuffered(HWND window) {
  const TWindowDC window_dc(window);
  const HDC dc = window_dc.Handle();
  if (dc == nullptr)
    return;
  RECT client;
  GetClientRect(window, &client);
  lxPrintClientBuffered(dc, TRect(client), window);
}

void lxPaintWindowBuffered(HWND window) {
  // Begins and ends the paint even when nothing is printed, which validates the update region;
  // without that Windows would keep sending WM_PAINT.
  const TPaintDC paint(window);
  if (paint.Handle() != nullptr)
    lxPrintClientBuffered(paint.Handle(), TRect(paint.PaintInfo().rcPaint), window);
}

TPoint lxGetMousePos() {
  POINT point{0, 0};
  GetCursorPos(&point);
  return TPoint(point.x, point.y);
}

TShiftState lxGetShiftStateNow() { return KeyboardStateToShiftState(); }

// The colour is written only on success, so a caller can preset a fallback and ignore a false
// result.
bool lxGetThemeFillColor(TlxThemedObjectType type, int32_t part, int32_t state, TColor& color) {
  constexpr int kThemeFillColorProperty = 3802;
  const HTHEME theme = lxOpenThemeHandle(type);
  if (theme == nullptr)
    return false;
  COLORREF fill = 0;
  if (FAILED(lxUxGetThemeColor(theme, part, state, kThemeFillColorProperty, fill)))
    return false;
  color = static_cast<TColor>(fill);
  return true;
}
