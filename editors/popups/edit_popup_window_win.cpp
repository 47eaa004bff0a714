/*
 * Lays out, paints and drives the popup window that an editor opens. The view info turns bounds
 * and flags into rectangles in window coordinates, which painting and mouse hit tests share, so
 * Calculate must run again after a change of size, flags or corner. CalcSize measures with a
 * provisional corner; CalcPosition picks the one facing away from the editor, and panel, grip and
 * sizing directions follow it. A drag moves only an outline, and the window takes the new bounds
 * on release. Closing goes through the owner edit where there is one.
 */
#include "editors/popups/edit_popup_window_win.h"

#include <algorithm>
#include <array>

#include "editors/container/container_routines_win.h"
#include "editors/popups/popup_edit_win.h"
#include "editors/popups/popup_hooks_win.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/gdi_holders.h"
#include "ui/foundation/canvas/canvas_layout.h"
#include "ui/foundation/themes/theme_manager_win.h"
#include "ui/foundation/themes/visual_styles_win.h"
#include "platform/toolkit/screen.h"
#include "ui/foundation/system/control_unit_win.h"
#include "ui/foundation/system/desktop_composition_win.h"

namespace {

// Indexed by TlxEditPopupBorderStyle.
constexpr std::array<int32_t, 4> kFrameWidths{0, 1, 4, 2};
// Indexed like the table above. The two widths together are the distance from the window's edge to
// the content, before shadow and panel are added.
constexpr std::array<int32_t, 4> kClientEdgeWidths{0, 2, 2, 1};

// The window theme's small close button and the scroll bar's size box.
constexpr int kWindowPartSmallCloseButton = 19;
constexpr int kScrollBarPartSizeBox = 10;
constexpr int kSizeBoxRightAlign = 1;
constexpr int kSizeBoxLeftAlign = 2;
constexpr uint8_t kAllSides = lxFrameSideLeft | lxFrameSideTop | lxFrameSideRight | lxFrameSideBottom;

// Gives a zero size when the theme can't be opened. Callers combine the result through std::max or
// test it for a positive width, so zero simply leaves their own measure in force.
TSize ThemePartSize(TlxThemedObjectType type, int part, int state) {
  SIZE size{0, 0};
  HTHEME theme = lxOpenThemeHandle(type);
  if (theme == nullptr)
    return TSize{0, 0};
  lxUxGetThemePartSizeNoRect(theme, TWindowDC().Handle(), part, state, TS_TRUE, size);
  return TSize{size.cx, size.cy};
}

TRect Shrunk(const TRect& rect, const TRect& extent) {
  return TRect(rect.Left + extent.Left, rect.Top + extent.Top, rect.Right - extent.Right, rect.Bottom - extent.Bottom);
}

// Half-open test: the left and top edges belong to the rectangle, the right and bottom ones do
// not, so an empty rectangle contains no point.
bool Contains(const TRect& rect, int32_t x, int32_t y) {
  return x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
}

}  // namespace

TlxButtonState lxPopupCloseButtonPainterState(int32_t close_button_state) {
  switch (close_button_state) {
    case kLxPopupCloseButtonHot:
      return lxbsHot;
    case kLxPopupCloseButtonPressed:
      return lxbsPressed;
    default:
      return lxbsNormal;
  }
}

// --- view info -------------------------------------------------------------------------

int32_t TlxCustomEditPopupWindowViewInfo::FrameWidth() const {
  if (NativeStyle || SkinPainter != nullptr)
    return 1;
  return kFrameWidths[PopupBorderStyle];
}

int32_t TlxCustomEditPopupWindowViewInfo::ClientEdgeWidth() const {
  if (!ClientEdge)
    return 0;
  if (NativeStyle || SkinPainter != nullptr)
    return 2;
  return kClientEdgeWidths[PopupBorderStyle];
}

// Both themes must be available because the panel shows a part of each, the close button from the
// window theme and the size box from the scroll bar theme.
bool TlxCustomEditPopupWindowViewInfo::IsPanelThemed() const {
  return NativeStyle && lxThemeAvailableFor(totWindow) && lxThemeAvailableFor(totScrollBar);
}

TSize TlxCustomEditPopupWindowViewInfo::ThemedCloseButtonSize() const {
  return ThemePartSize(totWindow, kWindowPartSmallCloseButton, kLxPopupCloseButtonNormal);
}

TSize TlxCustomEditPopupWindowViewInfo::ThemedSizeBoxSize() const {
  return ThemePartSize(totScrollBar, kScrollBarPartSizeBox, kSizeBoxRightAlign);
}

// The tallest of the candidates wins. With system metrics of 17 and 22, theme parts no taller than
// that and a MinSysPanelHeight of 30 the panel is 30 high; with a minimum of 0 it is 22.
int32_t TlxCustomEditPopupWindowViewInfo::GetSysPanelHeight() {
  int32_t height = std::max(GetSystemMetrics(SM_CYHSCROLL), GetSystemMetrics(SM_CYSIZE));
  if (IsPanelThemed()) {
    height = std::max(height, ThemedCloseButtonSize().cy);
    height = std::max(height, ThemedSizeBoxSize().cy);
  }
  if (MinSysPanelHeight > 0)
    height = std::max(height, MinSysPanelHeight);
  return height;
}

// Measures what lies between the window's edge and the content on each side. A frame of 1 and a
// client edge of 2 give 3 all round; a panel of 22 with its line adds 23 at the bottom, or at the
// top when the sizing corner is there. The result depends on SizingCorner, so the corner must be
// set first.
TRect TlxCustomEditPopupWindowViewInfo::CalcBorderExtent() {
  const int32_t width = FrameWidth() + ClientEdgeWidth();
  TRect extent(width, width, width, width);
  if (Shadow) {
    extent.Right += kLxPopupShadowWidth;
    extent.Bottom += kLxPopupShadowWidth;
  }
  if (SysPanel) {
    int32_t panel = GetSysPanelHeight();
    if (HasPanelLine())
      ++panel;  // the separating line
    if (SizingCornerIsTop())
      extent.Top += panel;
    else
      extent.Bottom += panel;
  }
  // Kept here as a side result for GetSizingDirection, which uses it as the reach of the sizing
  // zones along the outer edges.
  EdgeZoneWidth = std::max(GetSystemMetrics(SM_CYHSCROLL), GetSystemMetrics(SM_CYSIZE));
  return extent;
}

// Works from the size of Bounds alone, with the origin at the window's own top left corner, so the
// rectangles can be compared directly with mouse coordinates.
void TlxCustomEditPopupWindowViewInfo::Calculate() {
  const TRect bounds(0, 0, Bounds.Width(), Bounds.Height());
  ClientRect = Shrunk(bounds, GetBorderExtent());
  InnerRect = bounds.Inflate(-FrameWidth(), -FrameWidth());
  // Without a panel the client edge lies outside InnerRect and so counts as border to grab for
  // sizing. With a panel InnerRect ends at the frame, since the panel spans the full width inside
  // it.
  if (!SysPanel)
    InnerRect = InnerRect.Inflate(-ClientEdgeWidth(), -ClientEdgeWidth());
  if (Shadow) {
    InnerRect.Right -= kLxPopupShadowWidth;
    InnerRect.Bottom -= kLxPopupShadowWidth;
  }
  // Cleared on every run, as the early return below and the two options may leave them unset. An
  // empty rectangle is how the drawing and the hit tests know that a part is absent.
  SizeGripArea = TRect();
  SizeGripRect = TRect();
  CloseButtonRect = TRect();
  SysPanelHeight = 0;
  if (!SysPanel)
    return;
  SysPanelHeight = GetSysPanelHeight();
  const bool themed = IsPanelThemed();
  const bool left = SizingCornerIsLeft();
  const bool top = SizingCornerIsTop();
  if (Sizeable) {
    // A panel of 22 gives a grip of 20. With InnerRect ending at 200 by 100 and a bottom-right
    // corner, SizeGripArea runs from 180, 80 to 200, 100 and SizeGripRect from 180, 80 to 198, 98.
    // The area takes the mouse, the smaller rectangle gets the drawing.
    int32_t grip = SysPanelHeight - 2;
    if (themed)
      grip = std::max(grip, ThemedSizeBoxSize().cx + 2);
    const int32_t grip_left = left ? InnerRect.Left : InnerRect.Right - grip;
    const int32_t grip_top = top ? InnerRect.Top : InnerRect.Bottom - grip;
    SizeGripArea = TRect(grip_left, grip_top, grip_left + grip, grip_top + grip);
    SizeGripRect = SizeGripArea;
    // Pulled in from the two outer sides only.
    if (left)
      SizeGripRect.Left += 2;
    else
      SizeGripRect.Right -= 2;
    if (top)
      SizeGripRect.Top += 2;
    else
      SizeGripRect.Bottom -= 2;
  }
  if (CloseButton) {
    // The unthemed button is a square 4 less than the panel height, 18 for a panel of 22, which
    // leaves 2 pixels above and below it. A themed size replaces it only if the theme reports a
    // positive width.
    TSize size{SysPanelHeight - 4, SysPanelHeight - 4};
    if (themed) {
      const TSize themed_size = ThemedCloseButtonSize();
      if (themed_size.cx > 0)
        size = themed_size;
    }
    // At the end of the panel opposite the grip.
    const int32_t button_left = left ? InnerRect.Right - 1 - size.cx : InnerRect.Left + 1;
    int32_t button_top;
    if (themed) {
      const int32_t panel_top = top ? InnerRect.Top : InnerRect.Bottom - SysPanelHeight;
      button_top = panel_top + (SysPanelHeight - size.cy) / 2;
    } else {
      button_top = top ? InnerRect.Top + 2 : InnerRect.Bottom - 2 - size.cy;
    }
    CloseButtonRect = TRect(button_left, button_top, button_left + size.cx, button_top + size.cy);
  }
}

// Translates a point into sizing directions: -1 is left or up, 1 is right or down, 0 is no
// movement on that axis. Whenever the answer is false both directions are 0, so callers that only
// want a cursor may ignore the return value.
bool TlxCustomEditPopupWindowViewInfo::GetSizingDirection(int32_t x, int32_t y, int32_t& horizontal,
                                                          int32_t& vertical) {
  horizontal = 0;
  vertical = 0;
  if (!Sizeable)
    return false;
  const TRect bounds(0, 0, Bounds.Width(), Bounds.Height());
  if (!Contains(bounds, x, y))
    return false;
  const bool left = SizingCornerIsLeft();
  const bool top = SizingCornerIsTop();
  // The grip is tested before InnerRect because it lies within it, where a point otherwise never
  // sizes.
  if (Contains(SizeGripArea, x, y)) {
    horizontal = left ? -1 : 1;
    vertical = top ? -1 : 1;
    return true;
  }
  if (Contains(InnerRect, x, y))
    return false;
  // Only points on the border get here. Take a bottom-right corner, a window of 200 by 100 and a
  // zone of 22: at 199, 50 only the horizontal test holds (199 >= 178), so the width changes. At
  // 199, 90 the vertical one holds too (90 >= 78), so the border near the corner sizes both ways.
  if (left && x < bounds.Left + EdgeZoneWidth)
    horizontal = -1;
  if (!left && x >= bounds.Right - EdgeZoneWidth)
    horizontal = 1;
  if (top && y < bounds.Top + EdgeZoneWidth)
    vertical = -1;
  if (!top && y >= bounds.Bottom - EdgeZoneWidth)
    vertical = 1;
  const bool within_inner_columns = x >= InnerRect.Left && x < InnerRect.Right;
  const bool within_inner_rows = y >= InnerRect.Top && y < InnerRect.Bottom;
  // The side facing the editor never sizes.
  const bool on_editor_side = top ? y >= InnerRect.Bottom : y < InnerRect.Top;
  if (on_editor_side) {
    vertical = 0;
    if (within_inner_columns)
      horizontal = 0;
  }
  // Nor, with a panel, the side across from the grip.
  const bool across_from_grip = left ? x >= InnerRect.Right : x < InnerRect.Left;
  if (SysPanel && across_from_grip) {
    horizontal = 0;
    if (within_inner_rows)
      vertical = 0;
  }
  return horizontal != 0 || vertical != 0;
}

// Equal signs mean a move along the diagonal from top left to bottom right, opposite signs the
// other diagonal. Two zeros give crDefault, which ShowSizingCursor reads as no sizing cursor.
TCursor TlxCustomEditPopupWindowViewInfo::SizingCursor(int32_t horizontal, int32_t vertical) {
  if (horizontal != 0 && vertical != 0)
    return horizontal == vertical ? crSizeNWSE : crSizeNESW;
  if (horizontal != 0)
    return crSizeWE;
  if (vertical != 0)
    return crSizeNS;
  return crDefault;
}

// Paints the frame and leaves rect shrunk by its thickness. The order decides precedence: a
// handler that reports the border as handled, then the skin, then the native style, and only then
// PopupBorderStyle. A handler that leaves handled false lets the standard frame be drawn.
void TlxCustomEditPopupWindowViewInfo::DrawBorder(TlxCanvas& canvas, TRect& rect) {
  if (OnCustomDrawBorder) {
    int32_t width = 0;
    bool handled = false;
    OnCustomDrawBorder(this, canvas, width, handled, rect);
    if (handled) {
      rect = rect.Inflate(-width, -width);
      return;
    }
  }
  if (IsSkinned()) {
    canvas.FrameRectSides(rect, SkinPainter->GetContainerFrameColor(false), 1, kAllSides);
    rect = rect.Inflate(-1, -1);
    return;
  }
  if (NativeStyle) {
    HTHEME theme = lxIsDesktopCompositionOn() ? lxOpenThemeHandle(totListBox) : nullptr;
    if (theme != nullptr) {
      lxUxDrawThemeBackground(theme, canvas.Handle(), 3, 3, rect, nullptr);
    } else {
      canvas.FrameRectSides(rect, clBtnText, 1, kAllSides);
    }
    rect = rect.Inflate(-1, -1);
    return;
  }
  switch (PopupBorderStyle) {
    case epbsDefault:
      break;
    case epbsSingle:
      canvas.FrameRectSides(rect, clBtnText, 1, kAllSides);
      rect = rect.Inflate(-1, -1);
      break;
    case epbsFlat:
      canvas.Draw3DEdge(rect, false, true);
      rect = rect.Inflate(-1, -1);
      canvas.Draw3DEdge(rect, false, false);
      rect = rect.Inflate(-1, -1);
      break;
    // Four rings of one pixel each. ClientEdge changes only how the two inner rings look, not the
    // total of 4.
    case epbsFrame3D:
      canvas.Draw3DEdge(rect, false, true);
      rect = rect.Inflate(-1, -1);
      canvas.Draw3DEdge(rect, false, false);
      rect = rect.Inflate(-1, -1);
      canvas.FrameRectSides(rect, ClientEdge ? clInactiveBorder : clBtnFace, 1, kAllSides);
      rect = rect.Inflate(-1, -1);
      if (ClientEdge)
        canvas.FrameRectSides(rect, clBtnFace, 1, kAllSides);
      else
        canvas.Draw3DEdge(rect, true, false);
      rect = rect.Inflate(-1, -1);
      break;
  }
}

void TlxCustomEditPopupWindowViewInfo::DrawSkinSizeGrip(TlxCanvas& canvas) {
  // The skin draws a grip for the bottom-right corner; the bitmap is
  // mirrored so that it points into the popup's own corner.
  const TRect& grip = SizeGripRect;
  const TRect box(0, 0, grip.Width(), grip.Height());
  TBitmap bitmap;
  bitmap.SetSize(box.Width(), box.Height());
  TlxCanvas bitmap_canvas(bitmap.Canvas());
  SkinPainter->PaintSizeGrip(bitmap_canvas, box, SkinPainter->GetDefaultSizeGripAreaColor());
  const bool left = SizingCornerIsLeft();
  const bool top = SizingCornerIsTop();
  // A negative extent makes StretchBlt mirror the image, and it then runs back from the starting
  // pixel. For a grip from 180 to 198 the left-hand case starts at 197 with a width of -18 and so
  // covers 180 to 197.
  StretchBlt(canvas.Handle(), left ? grip.Right - 1 : grip.Left, top ? grip.Bottom - 1 : grip.Top,
             left ? -grip.Width() : grip.Width(), top ? -grip.Height() : grip.Height(), bitmap.Canvas().Handle(), 0, 0,
             box.Width(), box.Height(), SRCCOPY);
}

void TlxCustomEditPopupWindowViewInfo::FillContent(TlxCanvas& canvas, const TRect& rect) {
  if (IsSkinned())
    SkinPainter->PaintWindowContent(canvas, rect);
  else
    canvas.FillRectColor(rect, clBtnFace);
}

void TlxCustomEditPopupWindowViewInfo::DrawSizeGrip(TlxCanvas& canvas) {
  if (!Sizeable || SizeGripRect.IsEmpty())
    return;
  if (IsSkinned()) {
    // SizeGripArea is two pixels larger than the drawn grip on the outer sides. The whole area is
    // taken out of the clip region below, so those strips must be filled now, as no later fill
    // reaches them.
    FillContent(canvas, SizeGripArea);
    DrawSkinSizeGrip(canvas);
    canvas.ExcludeFromClip(SizeGripArea);
    return;
  }
  const TRect& grip = SizeGripRect;
  const bool left = SizingCornerIsLeft();
  const bool top = SizingCornerIsTop();
  HTHEME theme = IsPanelThemed() ? lxOpenThemeHandle(totScrollBar) : nullptr;
  if (theme != nullptr) {
    // The size box points to the bottom-right; other corners mirror it.
    TRect box(0, 0, grip.Width(), grip.Height());
    // Locals are destroyed in reverse order: first the selection, then the bitmap, then the device
    // context. Keep the declarations in this order, because GDI can't delete a bitmap that is
    // still selected.
    TMemoryDC memory(canvas.Handle());
    TOwnedBitmap bitmap(CreateCompatibleBitmap(canvas.Handle(), box.Width(), box.Height()));
    TSelectedObject selected(memory.Handle(), bitmap.Get());
    const RECT fill = box;
    // A new compatible bitmap has undefined contents and the copy below is opaque, so pixels the
    // theme part leaves open need the panel's colour beforehand.
    FillRect(memory.Handle(), &fill, GetSysColorBrush(COLOR_BTNFACE));
    lxUxDrawThemeBackground(theme, memory.Handle(), kScrollBarPartSizeBox,
                            left ? kSizeBoxLeftAlign : kSizeBoxRightAlign, box, nullptr);
    StretchBlt(canvas.Handle(), left ? grip.Right - 1 : grip.Left, top ? grip.Bottom - 1 : grip.Top,
               left ? -grip.Width() : grip.Width(), top ? -grip.Height() : grip.Height(), memory.Handle(), 0, 0,
               box.Width(), box.Height(), SRCCOPY);
  } else {
    canvas.FillRectColor(grip, clBtnFace);
    // Diagonal lines across the corner: (height - 2) / 12 runs of a
    // highlight line followed by two shadow lines, repeated.
    const int32_t size = grip.Height();
    // A grip height of 18 gives 16 / 12 = 1 run, so the three groups lie at offsets 1 to 3, 5 to 7
    // and 9 to 11. A height of 26 gives 2 runs: six lines at 1 to 6, then 9 to 14 and 17 to 22.
    // Small grips still get one run through std::max.
    const int32_t runs = std::max(1, (size - 2) / 12);
    int32_t offset = 1;
    for (int32_t group = 0; group < 3 && offset < size; ++group) {
      for (int32_t line = 0; line < runs * 3 && offset < size; ++line, ++offset) {
        const TColor color = line % 3 == 0 ? clBtnHighlight : clBtnShadow;
        // A line from the corner's two outer sides, `offset` pixels in.
        const int32_t x0 = left ? grip.Left + offset : grip.Right - 1 - offset;
        const int32_t y0 = top ? grip.Top : grip.Bottom - 1;
        const int32_t x1 = left ? grip.Left : grip.Right - 1;
        const int32_t y1 = top ? grip.Top + offset : grip.Bottom - 1 - offset;
        canvas.Pen().SetColor(color);
        canvas.MoveTo(x0, y0);
        canvas.LineTo(x1, y1);
      }
      // The gap between two groups is as many pixels wide as there are runs, so it grows along
      // with the lines.
      offset += runs;
    }
  }
  canvas.ExcludeFromClip(SizeGripArea);
}

void TlxCustomEditPopupWindowViewInfo::DrawCloseButton(TlxCanvas& canvas) {
  if (CloseButtonRect.IsEmpty())
    return;
  if (IsSkinned()) {
    SkinPainter->PaintFilterCloseButton(canvas, CloseButtonRect, lxPopupCloseButtonPainterState(CloseButtonState));
    canvas.ExcludeFromClip(CloseButtonRect);
    return;
  }
  HTHEME theme = IsPanelThemed() ? lxOpenThemeHandle(totWindow) : nullptr;
  if (theme != nullptr) {
    // The kLxPopupCloseButton values go to the theme unchanged as its part states, while a skin
    // needs them translated by lxPopupCloseButtonPainterState.
    if (lxUxIsThemeBackgroundPartiallyTransparent(theme, kWindowPartSmallCloseButton, CloseButtonState))
      canvas.FillRectColor(CloseButtonRect, clBtnFace);
    lxUxDrawThemeBackground(theme, canvas.Handle(), kWindowPartSmallCloseButton, CloseButtonState, CloseButtonRect,
                            nullptr);
  } else {
    UINT state = DFCS_CAPTIONCLOSE;
    if (CloseButtonState == kLxPopupCloseButtonPressed)
      state |= DFCS_PUSHED;
    if (CloseButtonState == kLxPopupCloseButtonHot)
      state |= DFCS_HOT;
    if (LookAndFeelKind != lfStandard)
      state |= DFCS_FLAT;
    RECT rect = CloseButtonRect;
    DrawFrameControl(canvas.Handle(), &rect, DFC_CAPTION, state);
  }
  canvas.ExcludeFromClip(CloseButtonRect);
}

// Paints from front to back: each finished part is excluded from the clip region, so the broad
// fills at the end can't cover it. Moving a fill forward would erase nothing yet paint under parts
// that are drawn later. The push and pop keep these exclusions from outliving the call.
void TlxCustomEditPopupWindowViewInfo::RenderFrame(TlxCanvas& canvas) {
  TRect rect(0, 0, Bounds.Width(), Bounds.Height());
  canvas.PushClipRegion();
  if (Shadow) {
    rect.Right -= kLxPopupShadowWidth;
    rect.Bottom -= kLxPopupShadowWidth;
    lxDrawShadowBand(canvas, rect);
  }
  DrawBorder(canvas, rect);
  const bool top = SizingCornerIsTop();
  TRect content = ClientRect;
  if (ClientEdge) {
    content = content.Inflate(ClientEdgeWidth(), ClientEdgeWidth());
  }
  const bool skinned = IsSkinned();
  // A skinned panel always has its line: its extent keeps a row for it.
  if (SysPanel && (skinned || PopupBorderStyle == epbsSingle || (IsPanelThemed() && !CloseButtonRect.IsEmpty()))) {
    // The line uses the row that CalcBorderExtent added to the panel. In a window 100 high with a
    // frame of 1, a client edge of 2 and a panel of 22 at the bottom, the client area ends at 74
    // and its edge at 76. The line fills row 76, and the panel runs from 77 to 99.
    const int32_t line_y = top ? content.Top - 1 : content.Bottom;
    const TRect line(InnerRect.Left, line_y, InnerRect.Right, line_y + 1);
    canvas.FillRectColor(line, skinned ? SkinPainter->GetContainerFrameColor(false) : clBtnText);
    canvas.ExcludeFromClip(line);
  }
  if (ClientEdge) {
    canvas.Draw3DEdge(content, true, true);
    if (PopupBorderStyle != epbsFlat || NativeStyle)
      canvas.Draw3DEdge(content.Inflate(-1, -1), true, false);
    canvas.ExcludeFromClip(content);
  }
  DrawSizeGrip(canvas);
  DrawCloseButton(canvas);
  FillContent(canvas, ClientRect);
  if (SysPanel) {
    const TRect panel =
        top ? TRect(InnerRect.Left, InnerRect.Top, InnerRect.Right, InnerRect.Top + SysPanelHeight)
            : TRect(InnerRect.Left, InnerRect.Bottom - SysPanelHeight, InnerRect.Right, InnerRect.Bottom);
    FillContent(canvas, panel);
  }
  canvas.PopClipRegion();
}

// For the 3D frame this draws the four rings that the base class uses with a client edge, also
// when there is none. Native style, other border styles and a custom handler stay with the base
// class.
void TlxPopupEditPopupWindowViewInfo::DrawBorder(TlxCanvas& canvas, TRect& rect) {
  if (NativeStyle || PopupBorderStyle != epbsFrame3D || OnCustomDrawBorder) {
    TlxCustomEditPopupWindowViewInfo::DrawBorder(canvas, rect);
    return;
  }
  canvas.Draw3DEdge(rect, false, true);
  rect = rect.Inflate(-1, -1);
  canvas.Draw3DEdge(rect, false, false);
  rect = rect.Inflate(-1, -1);
  canvas.FrameRectSides(rect, clInactiveBorder, 1, kAllSides);
  rect = rect.Inflate(-1, -1);
  canvas.FrameRectSides(rect, clBtnFace, 1, kAllSides);
  rect = rect.Inflate(-1, -1);
}

// --- window ----------------------------------------------------------------------------

TlxCustomEditPopupWindow::TlxCustomEditPopupWindow(TControl* owner_control)
    : TlxCustomPopupWindow(owner_control),
      edit_view_info_(CreateUnowned<TlxCustomEditPopupWindowViewInfo>(&TlxCustomEditPopupWindowViewInfo::kClass)) {
  AutoSizeToChildren = false;
  edit_view_info_->CloseButtonState = kLxPopupCloseButtonNormal;
}

TlxCustomEditPopupWindow::~TlxCustomEditPopupWindow() { size_frame_.reset(); }

// Null when the owner control does not implement the interface. Callers then fall back to the
// plain popup behaviour or skip the step.
IlxEditPopupOwner* TlxCustomEditPopupWindow::GetEdit() const { return Supports<IlxEditPopupOwner>(OwnerControl()); }

// The rectangles are not refreshed by a change of size alone, so layout, painting and mouse
// handlers call this before they read them.
void TlxCustomEditPopupWindow::CalculateViewInfo() {
  edit_view_info_->Bounds = TRect(0, 0, Width(), Height());
  edit_view_info_->Calculate();
}

// The character goes to whichever window of this thread has the focus, and is sent rather than
// posted, so it has been handled on return. Without a focused window it is dropped.
void TlxCustomEditPopupWindow::ForwardKeyChar(char16_t ch) {
  const HWND focus = GetFocus();
  if (focus != nullptr)
    SendMessageW(focus, WM_CHAR, ch, 0);
}

// The smallest outer size the popup may take. With borders of 3 on both sides and a panel of 22
// the close button counts 18 and the grip 20; with the spare 10 the width is 6 + 48 = 54.
TSize TlxCustomEditPopupWindow::GetFrameExtent() {
  const TRect extent = edit_view_info_->GetBorderExtent();
  TSize size{extent.Left + extent.Right, extent.Top + extent.Bottom};
  if (Sizeable() && SysPanelStyle()) {
    // Room for the close button and the grip side by side, whatever the size.
    CalculateViewInfo();
    const int32_t panel = edit_view_info_->GetSysPanelHeight();
    const int32_t grip = std::max(edit_view_info_->SizeGripArea.Width(), panel - 2);
    const int32_t close = CloseButton() ? std::max(edit_view_info_->CloseButtonRect.Width(), panel - 4) : 0;
    size.cx += close + grip + 10;
  }
  return size;
}

void TlxCustomEditPopupWindow::GetOwnerScreenBounds(TRect& rect) {
  IlxEditPopupOwner* edit = GetEdit();
  TControl* owner = OwnerControl();
  if (edit == nullptr || owner == nullptr) {
    TlxCustomPopupWindow::GetOwnerScreenBounds(rect);
    return;
  }
  // The edit reports its bounds in its parent's client coordinates. Adding the parent's screen
  // origin makes them comparable with the popup's position and the work area; without a parent
  // they stay as reported.
  rect = edit->GetPopupOwnerBounds();
  if (TWinControl* parent = owner->Parent()) {
    const TPoint origin = parent->ClientToScreen(TPoint(0, 0));
    rect = rect.Offset(origin.X, origin.Y);
  }
}

TRect TlxCustomEditPopupWindow::OwnerScreenRect() {
  TRect rect;
  GetOwnerScreenBounds(rect);
  return rect;
}

void TlxCustomEditPopupWindow::CalcPosition(TPoint& position) {
  TlxCustomPopupWindow::CalcPosition(position);
  const TRect owner = OwnerScreenRect();
  const TRect area = lxWorkAreaAtPoint(position);
  const int32_t x = position.X;
  const int32_t y = position.Y;
  const int32_t w = Width();
  const int32_t h = Height();
  // The popup lies to the left if it is right-aligned with the editor and has room on that side,
  // if it ends where the editor begins, or if the work area's right edge has pushed it back. For
  // example, an editor from 100 to 300 and a right-aligned popup 250 wide at 50 gives 300 == 300,
  // so the grip goes to a left corner. The vertical test works the same way.
  const bool left = (HorzAlignment == phaRight && x + w == owner.Right && area.Left < x) || x + w == owner.Left ||
                    (x + w == area.Right && x < owner.Right);
  const bool above = (VertAlignment == pvaBottom && y + h == owner.Bottom && area.Top < y) || y + h == owner.Top ||
                     (y + h == area.Bottom && y < owner.Bottom);
  if (above)
    edit_view_info_->SizingCorner = left ? pscTopLeft : pscTopRight;
  else
    edit_view_info_->SizingCorner = left ? pscBottomLeft : pscBottomRight;
  // Moves the shadow strip at the popup's bottom over the editor so that the frame itself meets
  // it. UpdateWindowRegion cuts that strip out again where it would cover the editor.
  if (Shadow() && above)
    position.Y += kLxPopupShadowWidth;
}

void TlxCustomEditPopupWindow::CalcSize() {
  // While the flag is set CanResize returns at once, so a size change made here is not run through
  // the lookup list's adjustment.
  TStateScope calculating(calculating_size_, true);
  // A provisional corner that gives the extent a defined layout. The panel adds the same height at
  // the top or the bottom, so the sums used here hold for whichever corner CalcPosition picks.
  edit_view_info_->SizingCorner = pscBottomRight;
  const TRect owner = OwnerScreenRect();
  const TRect extent = edit_view_info_->GetBorderExtent();
  const TSize frame = GetFrameExtent();
  IlxEditPopupOwner* edit = GetEdit();
  const TSize content = edit != nullptr ? edit->CalculatePopupContentSize() : TSize{0, 0};
  int32_t width;
  // With auto size the content decides. Otherwise a popup_width_ of 0 means the editor's width, so
  // an editor 150 wide with a min_width_ of 180 opens a sizeable popup at 180. A popup_height_ of
  // 0 or less falls back to the minimum height.
  if (auto_size_)
    width = extent.Left + extent.Right + content.cx;
  else
    width = popup_width_ != 0 ? popup_width_ : owner.Width();
  int32_t height;
  if (auto_size_)
    height = extent.Top + extent.Bottom + content.cy;
  else
    height = popup_height_ > 0 ? popup_height_ : std::max(min_height_, frame.cy);
  if (Sizeable()) {
    if (min_width_ > 0)
      width = std::max(width, min_width_);
    if (min_height_ > 0)
      height = std::max(height, min_height_);
  }
  // The frame extent is the last lower bound, so borders, close button and grip fit even when the
  // configured size is smaller.
  SetBounds(Left(), Top(), std::max(width, frame.cx), std::max(height, frame.cy));
}

bool TlxCustomEditPopupWindow::AdjustsToWorkArea() const {
  IlxEditPopupOwner* edit = GetEdit();
  return edit != nullptr && edit->PopupAdjustsToWorkArea();
}

// The drag state is dropped before the base class reports the closing, so handlers, and a popup
// they open again, start without a running drag.
void TlxCustomEditPopupWindow::FireClosed(int32_t reason) {
  resizing_ = false;
  sizing_cursor_shown_ = false;
  TlxCustomPopupWindow::FireClosed(reason);
}

void TlxCustomEditPopupWindow::FireClosing(int32_t reason) {
  // The inherited call may run handlers that destroy this window, so size_frame_ may be touched
  // only while the token is alive.
  const TAliveToken alive = AliveToken();
  TlxCustomPopupWindow::FireClosing(reason);
  if (alive.Alive() && size_frame_ != nullptr)
    size_frame_->Hide();
}

void TlxCustomEditPopupWindow::CloseOnModalResult() {
  IlxEditPopupOwner* edit = GetEdit();
  if (edit == nullptr) {
    TlxCustomPopupWindow::CloseOnModalResult();
    return;
  }
  // Modal results other than mrOk and mrCancel close with 0, the reason the close button passes
  // too.
  int32_t reason = 0;
  if (ModalResult() == mrOk)
    reason = 4;
  else if (ModalResult() == mrCancel)
    reason = 3;
  edit->CloseUp(reason);
}

void TlxCustomEditPopupWindow::ShowPopupFocused(TWinControl* control) {
  IlxEditPopupOwner* edit = GetEdit();
  if (edit != nullptr && !IsOwnerControlVisible()) {
    // The editor went away before the posted show arrived: undo the
    // opening's initialization, as nothing will be closed.
    edit->DoFinalizePopup();
    return;
  }
  TlxCustomPopupWindow::ShowPopupFocused(control);
}

bool TlxCustomEditPopupWindow::HandleOwnerMouseDown(HWND window, UINT /*message*/, const TPoint& /*screen_point*/,
                                                    TShiftState /*shift*/) {
  // Presses elsewhere are not claimed: they close the popup and go on to
  // their target.
  auto* owner = dynamic_cast<TWinControl*>(OwnerControl());
  return GetEdit() != nullptr && owner != nullptr && lxControlOwnsWindow(owner, window, true);
}

// Corrects the proposed size in place; false means that no resizing is allowed. The minimums are
// applied first, then a lookup list may adjust the content. With extents of 6 and 26 a proposal of
// 300 by 207 offers the list 294 by 181; if it answers 294 by 176, the window gets 300 by 202. If
// the list declines, the present size stays.
bool TlxCustomEditPopupWindow::CanResize(int32_t& width, int32_t& height) {
  if (!Sizeable() || calculating_size_)
    return false;
  if (width == Width() && height == Height())
    return true;
  const TSize frame = GetFrameExtent();
  width = std::max({width, frame.cx, min_width_});
  height = std::max({height, frame.cy, min_height_});
  IlxEditPopupOwner* edit = GetEdit();
  if (edit == nullptr || !edit->UsesLookupListInPopup())
    return true;
  const TRect extent = edit_view_info_->GetBorderExtent();
  TSize content{width - extent.Left - extent.Right, height - extent.Top - extent.Bottom};
  if (edit->AdjustLookupListSize(content, GetAvailableContentSize())) {
    width = std::max(content.cx + extent.Left + extent.Right, frame.cx);
    height = std::max(content.cy + extent.Top + extent.Bottom, frame.cy);
  } else {
    width = Width();
    height = Height();
  }
  return true;
}

// Finds the most room that either side of the editor offers, less the popup's borders. With a work
// area from 0 to 1040, no shadow and an editor from 600 to 620, a vertical popup has 420 below and
// 600 above, so 600 counts.
TSize TlxCustomEditPopupWindow::GetAvailableContentSize() {
  const TRect owner = OwnerScreenRect();
  const TRect area = lxWorkAreaAtPoint(owner.TopLeft());
  const TRect extent = edit_view_info_->GetBorderExtent();
  TSize size;
  if (OpenDirection == podVertical) {
    // The shadow may overlap the editor when the popup opens upwards, as CalcPosition arranges, so
    // its width is gained here.
    const int32_t above = owner.Top - area.Top + (Shadow() ? kLxPopupShadowWidth : 0);
    size = TSize{area.Width(), std::max(area.Bottom - owner.Bottom, above)};
  } else {
    size = TSize{std::max(area.Right - owner.Right, owner.Left - area.Left) + 1, area.Height()};
  }
  size.cx -= extent.Left + extent.Right;
  size.cy -= extent.Top + extent.Bottom;
  return size;
}

void TlxCustomEditPopupWindow::ShowSizeFrame(const TRect& rect) {
  if (size_frame_ == nullptr)
    size_frame_ = std::make_unique<TlxSizeFrame>(2);
  // outline_ holds the bounds the popup will take when the button is released. The window itself
  // keeps its old bounds until then.
  outline_ = rect;
  size_frame_->SetFrameBounds(rect);
  if (!size_frame_->IsShowing())
    size_frame_->Show();
}

// The view info must come first, as the content is placed into the ClientRect it has just
// computed.
void TlxCustomEditPopupWindow::RelayoutAfterResize() {
  CalculateViewInfo();
  if (IlxEditPopupOwner* edit = GetEdit())
    edit->PlacePopupContent(edit_view_info_->ClientRect);
  UpdateWindowRegion();
  Invalidate();
}

void TlxCustomEditPopupWindow::AdjustClientRect(TRect& rect) {
  CalculateViewInfo();
  rect = edit_view_info_->ClientRect;
}

void TlxCustomEditPopupWindow::Paint() {
  CalculateViewInfo();
  edit_view_info_->Draw(LxCanvas());
}

void TlxCustomEditPopupWindow::Resize() {
  TlxCustomPopupWindow::Resize();
  CalculateViewInfo();
  UpdateWindowRegion();
}

void TlxCustomEditPopupWindow::UpdateWindowRegion() {
  // A window region can only be set on an existing window handle.
  if (!HandleAllocated())
    return;
  TRect rect(0, 0, Width(), Height());
  const bool shadow = Shadow() && !NativeStyle();
  if (shadow) {
    rect.Right -= kLxPopupShadowWidth;
    rect.Bottom -= kLxPopupShadowWidth;
  }
  TRect exclusion;
  if (shadow && edit_view_info_->SizingCornerIsTop()) {
    // Opened above: the shadow under the popup's bottom edge would lie on
    // the editor.
    const TRect owner = OwnerScreenRect();
    // The exclusion is in window coordinates, hence the subtraction of Left(). It covers the
    // bottom shadow rows from the editor's left edge up to one shadow width short of its right
    // edge.
    exclusion = TRect(owner.Left - Left(), Height() - kLxPopupShadowWidth, owner.Right - kLxPopupShadowWidth - Left(),
                      Height());
  }
  lxSetFrameWindowRegion(WindowHandle(), rect, NativeStyle(), exclusion, shadow);
}

void TlxCustomEditPopupWindow::CreateParams(TCreateParams& params) {
  TlxCustomPopupWindow::CreateParams(params);
  // CS_DROPSHADOW is a style of the window class, so it has to be in the parameters before the
  // window is created.
  if (NativeStyle() && lxIsDesktopCompositionOn())
    params.WindowClass.style |= CS_DROPSHADOW;
}

void TlxCustomEditPopupWindow::ChangeCloseButtonState(int32_t state) {
  // Mouse moves arrive here constantly; returning on an unchanged state avoids needless repaints.
  // A real change repaints only the button's rectangle.
  if (edit_view_info_->CloseButtonState == state)
    return;
  edit_view_info_->CloseButtonState = state;
  if (HandleAllocated()) {
    const RECT rect = edit_view_info_->CloseButtonRect;
    InvalidateRect(WindowHandle(), &rect, FALSE);
  }
}

void TlxCustomEditPopupWindow::ShowSizingCursor(int32_t horizontal, int32_t vertical) {
  const TCursor cursor = TlxCustomEditPopupWindowViewInfo::SizingCursor(horizontal, vertical);
  sizing_cursor_shown_ = cursor != crDefault;
  // The control's cursor serves later queries, while the direct call below changes the pointer at
  // once. That matters during a drag, because Windows sends no WM_SETCURSOR while the mouse is
  // captured.
  SetCursor(cursor);
  ::SetCursor(Screen->Cursors(cursor));
}

void TlxCustomEditPopupWindow::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TlxCustomPopupWindow::MouseDown(button, shift, x, y);
  if (button != mbLeft)
    return;
  // The close button is tested before the sizing zones, so a press on it never starts a drag.
  // Other buttons than the left one have already been turned away.
  CalculateViewInfo();
  if (edit_view_info_->CloseButtonRect.Contains(TPoint(x, y)) &&
      edit_view_info_->CloseButtonState != kLxPopupCloseButtonPressed) {
    ChangeCloseButtonState(kLxPopupCloseButtonPressed);
    return;
  }
  int32_t horizontal = 0;
  int32_t vertical = 0;
  if (!edit_view_info_->GetSizingDirection(x, y, horizontal, vertical))
    return;
  if (!IsMouseCaptured())
    SetCapture(WindowHandle());
  resizing_ = true;
  horizontal_direction_ = horizontal;
  vertical_direction_ = vertical;
  // Remembers how far the pointer is from the edge it drags, so the edge does not jump to the
  // pointer. A press at x 195 in a window 200 wide stores 5, and a pointer at screen x 400 then
  // puts the right edge at 405.
  grab_offset_ = TPoint(horizontal > 0 ? Width() - x : x, vertical > 0 ? Height() - y : y);
  ShowSizingCursor(horizontal, vertical);
  // Besides showing the frame this sets outline_ to the current bounds, so a release without
  // movement leaves the window as it is.
  ShowSizeFrame(BoundsRect());
}

TRect TlxCustomEditPopupWindow::ResizedBounds(const TPoint& screen_point) {
  const TlxPopupSizingCorner corner = edit_view_info_->SizingCorner;
  const bool left = edit_view_info_->SizingCornerIsLeft();
  const bool top = edit_view_info_->SizingCornerIsTop();
  // Each move starts again from the window's unchanged bounds, so corrections from earlier moves
  // don't add up.
  TRect rect = BoundsRect();
  // Only the sides away from the editor follow the pointer.
  if (horizontal_direction_ < 0 && left)
    rect.Left = screen_point.X - grab_offset_.X;
  if (horizontal_direction_ > 0 && !left)
    rect.Right = screen_point.X + grab_offset_.X;
  if (vertical_direction_ < 0 && top)
    rect.Top = screen_point.Y - grab_offset_.Y;
  if (vertical_direction_ > 0 && !top)
    rect.Bottom = screen_point.Y + grab_offset_.Y;
  (void)corner;
  int32_t width = rect.Width();
  int32_t height = rect.Height();
  // Width and height may be too small or even negative if the pointer has crossed the fixed side;
  // CanResize raises them to the minimums. If it refuses, the last outline stays.
  if (!CanResize(width, height))
    return outline_;
  // Anchored on the editor's side.
  if (left)
    rect.Left = rect.Right - width;
  else
    rect.Right = rect.Left + width;
  if (top)
    rect.Top = rect.Bottom - height;
  else
    rect.Bottom = rect.Top + height;
  const TRect owner = OwnerScreenRect();
  // The popup must keep touching the editor's columns. For an editor from 100 to 300 the left edge
  // goes no further than 299 and the right edge no less than 101.
  if (rect.Left > owner.Right - 1)
    rect.Left = owner.Right - 1;
  if (rect.Right < owner.Left + 1)
    rect.Right = owner.Left + 1;
  // The work area is looked up at the editor, not at the pointer, so dragging towards another
  // monitor does not change the limits.
  const TRect area = lxWorkAreaAtPoint(owner.TopLeft());
  rect.Left = std::max(rect.Left, area.Left);
  rect.Top = std::max(rect.Top, area.Top);
  rect.Right = std::min(rect.Right, area.Right);
  rect.Bottom = std::min(rect.Bottom, area.Bottom);
  return rect;
}

void TlxCustomEditPopupWindow::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TlxCustomPopupWindow::MouseMove(shift, x, y);
  if (!resizing_) {
    CalculateViewInfo();
    const bool over_close = edit_view_info_->CloseButtonRect.Contains(TPoint(x, y));
    const bool buttons_free = !shift.Contains(ssLeft) && !shift.Contains(ssRight) && !shift.Contains(ssMiddle);
    // A pressed button keeps its state wherever the pointer goes; MouseUp decides what becomes of
    // it. Hot needs all mouse buttons up, so dragging something across the button does not light
    // it.
    if (edit_view_info_->CloseButtonState != kLxPopupCloseButtonPressed)
      ChangeCloseButtonState(over_close && buttons_free ? kLxPopupCloseButtonHot : kLxPopupCloseButtonNormal);
    int32_t horizontal = 0;
    int32_t vertical = 0;
    edit_view_info_->GetSizingDirection(x, y, horizontal, vertical);
    ShowSizingCursor(horizontal, vertical);
    return;
  }
  const TRect rect = ResizedBounds(ClientToScreen(TPoint(x, y)));
  // Many moves end in the same corrected bounds, and the frame needs no update for them.
  if (rect == outline_)
    return;
  // The edit is told only when the outline differs from the window's real bounds, so a press on
  // the border alone does not count as resizing.
  if (rect != BoundsRect())
    if (IlxEditPopupOwner* edit = GetEdit())
      edit->NotePopupResizedByUser();
  ShowSizeFrame(rect);
}

void TlxCustomEditPopupWindow::FinishResizing() {
  // Cleared before the capture is released and the bounds are set, since both can send messages
  // back to this window, which must then find the drag finished.
  resizing_ = false;
  if (IsMouseCaptured())
    ReleaseCapture();
  if (size_frame_ != nullptr)
    size_frame_->Hide();
  if (outline_ != BoundsRect())
    SetBounds(outline_.Left, outline_.Top, outline_.Width(), outline_.Height());
  RelayoutAfterResize();
}

void TlxCustomEditPopupWindow::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  // The inherited handler, CloseQuery and CloseUp may each run code that destroys this window. The
  // token is therefore asked again after each of them before a member is used.
  const TAliveToken alive = AliveToken();
  TlxCustomPopupWindow::MouseUp(button, shift, x, y);
  if (!alive.Alive() || button != mbLeft)
    return;
  if (resizing_) {
    FinishResizing();
    int32_t horizontal = 0;
    int32_t vertical = 0;
    edit_view_info_->GetSizingDirection(x, y, horizontal, vertical);
    ShowSizingCursor(horizontal, vertical);
    return;
  }
  if (edit_view_info_->CloseButtonState != kLxPopupCloseButtonPressed)
    return;
  // Releasing outside the button takes the press back without closing.
  if (!edit_view_info_->CloseButtonRect.Contains(TPoint(x, y))) {
    ChangeCloseButtonState(kLxPopupCloseButtonNormal);
    return;
  }
  if (CloseQuery()) {
    if (!alive.Alive())
      return;
    if (IlxEditPopupOwner* edit = GetEdit())
      edit->CloseUp(0);
    else
      ClosePopup();
    // A popup that is still shown was not closed after all. Like a refused CloseQuery, this leads
    // to the hot state below, because the pointer is still over the button.
    if (!alive.Alive() || !lxIsShownPopup(this))
      return;
  }
  if (alive.Alive())
    ChangeCloseButtonState(kLxPopupCloseButtonHot);
}

void TlxCustomEditPopupWindow::MouseLeave() {
  TlxCustomPopupWindow::MouseLeave();
  // A pressed button stays pressed here as well, so the release can still be judged in MouseUp.
  if (edit_view_info_->CloseButtonState != kLxPopupCloseButtonPressed)
    ChangeCloseButtonState(kLxPopupCloseButtonNormal);
  if (!resizing_ && sizing_cursor_shown_)
    ShowSizingCursor(0, 0);
}

// Shows the popup from the message queue, after the current message is done. The handle must exist
// before posting, and the weak reference covers a control destroyed in the meantime. A second call
// before delivery replaces the control.
void TlxCustomEditPopupWindow::ShowPopupFocusedLater(TWinControl* control) {
  pending_focus_ = TWeakRef<TWinControl>(control);
  HandleNeeded();
  PostMessageW(WindowHandle(), LX_POPUP_REOPEN, 0, 0);
}

void TlxCustomEditPopupWindow::WndProc(TMessage& message) {
  if (message.Msg == LX_POPUP_FORWARD_CHAR) {
    if (lxIsShownPopup(this))
      ForwardKeyChar(TCharMessage(message).Char());
    // Consumed even when the popup is no longer shown, so a late character is dropped.
    return;
  }
  if (message.Msg == LX_POPUP_REOPEN && pending_focus_.Get() != nullptr) {
    TWinControl* focus = pending_focus_.Get();
    // Cleared before showing, so a second message already in the queue finds no control and does
    // not open the popup again, while a request made during the showing is kept.
    pending_focus_ = TWeakRef<TWinControl>();
    ShowPopupFocused(focus);
    return;
  }
  TlxCustomPopupWindow::WndProc(message);
}

TlxPopupEditPopupWindow::TlxPopupEditPopupWindow(TControl* owner_control) : TlxCustomEditPopupWindow(owner_control) {
  // Replaces the view info made by the base constructor, so that the DrawBorder of this window's
  // own class is used.
  edit_view_info_ = CreateUnowned<TlxCustomEditPopupWindowViewInfo>(&TlxPopupEditPopupWindowViewInfo::kClass);
}

// Null unless the owner is a TlxPopupEdit, in which case the closing keys below are left alone.
TlxCustomDropDownEdit* TlxPopupEditPopupWindow::EditClosedByItsKeys() const {
  return dynamic_cast<TlxPopupEdit*>(OwnerControl());
}

void TlxPopupEditPopupWindow::KeyDown(uint16_t& key, TShiftState shift) {
  TlxCustomEditPopupWindow::KeyDown(key, shift);
  TlxCustomDropDownEdit* edit = EditClosedByItsKeys();
  // Alt with Up or Down, or F4 without Alt. The inherited handler ran first, and a key it has set
  // to 0 matches none of these.
  const bool toggle =
      ((key == VK_UP || key == VK_DOWN) && shift.Contains(ssAlt)) || (key == VK_F4 && !shift.Contains(ssAlt));
  if (edit == nullptr || !toggle || !lxIsShownPopup(this))
    return;
  // The key that opened the popup closes it, accepting, as on the editor.
  key = 0;
  edit->CloseUp(crClose);
}

void TlxPopupEditPopupWindow::WndProc(TMessage& message) {
  TlxCustomEditPopupWindow::WndProc(message);
  // The base class dispatches first, so a non-zero result means that the key has been taken. A
  // negative GetKeyState means that Alt is down, and such combinations are not treated as Enter or
  // Esc.
  if (message.Msg != CM_DIALOGKEY || message.Result != 0 || GetKeyState(VK_MENU) < 0)
    return;
  // Enter and Esc that no control of the popup took (a default or cancel
  // button, a multi-line edit) end the popup as on the editor: Enter
  // accepts where the value may change, Esc cancels.
  const uint16_t key = TKeyMessage(message).CharCode();
  TlxCustomDropDownEdit* edit = EditClosedByItsKeys();
  if (edit == nullptr || (key != VK_RETURN && key != VK_ESCAPE) || !lxIsShownPopup(this))
    return;
  message.Result = 1;
  if (key == VK_ESCAPE) {
    edit->CloseUp(crCancel);
    return;
  }
  // If the edit refuses to start editing, Enter closes the popup as Esc does.
  edit->CloseUp(edit->TryStartEditing() ? crEnter : crCancel);
}

std::unique_ptr<TlxCustomEditPopupWindow> lxCreateEditPopupWindow(const TClass* cls, TControl* edit) {
  // The first pointer owns the object until the cast has succeeded, so the exception below also
  // destroys an instance of the wrong class. Ownership is released only then, as two owners would
  // delete it twice.
  std::unique_ptr<TObject> instance(cls->CreateInstance(edit));
  auto* popup = dynamic_cast<TlxCustomEditPopupWindow*>(instance.get());
  if (popup == nullptr)
    throw EInvalidOperation(std::string(cls->ClassName()) + " is no edit popup window class");
  instance.release();
  return std::unique_ptr<TlxCustomEditPopupWindow>(popup);
}
