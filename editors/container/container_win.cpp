/*
 * Computes, lays out and paints a framed container control that can host one inner window control,
 * and keeps both in step with the style of the current view state. Mouse handlers pass a point to
 * RecalculateAndInvalidate, which fills the shared view info, then places and styles the inner
 * control, sets the window region and invalidates. Painting reads the stored view info, so
 * geometry and colours must have been computed before the frame is drawn. Changes run both ways
 * between control, styles and inner control, and the flags creating_, internal_setting_,
 * refreshing_ and refresh_locked_ keep them from circling back.
 */
#include "editors/container/container_win.h"

#include <uxtheme.h>
#include <vssym32.h>

#include "editors/container/container_routines_win.h"
#include "editors/core/edit_paint_utils_win.h"
#include "editors/container/solid_brush_cache_win.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/focus_tracking.h"
#include "platform/toolkit/gdi_holders.h"
#include "platform/toolkit/screen.h"
#include "ui/foundation/canvas/draw_helpers_win.h"
#include "ui/foundation/system/desktop_composition_win.h"
#include "ui/foundation/themes/theme_manager_win.h"
#include "ui/foundation/themes/visual_styles_win.h"

namespace {

// The second argument holds four side widths, not a rectangle: (0, 0, 100, 20) deflated by (2, 2,
// 4, 4) gives (2, 2, 96, 16). Nothing is clamped, so a small rectangle can come out inverted.
TRect Deflated(const TRect& rect, const TRect& by) {
  return TRect(rect.Left + by.Left, rect.Top + by.Top, rect.Right - by.Right, rect.Bottom - by.Bottom);
}

bool HasState(uint8_t state, uint8_t flag) { return (state & flag) != 0; }

// Right and bottom are exclusive. The point (-1, -1), used for a cursor elsewhere, therefore
// misses any rectangle that starts at zero or above.
bool PointIn(const TRect& rect, const TPoint& point) {
  return point.X >= rect.Left && point.X < rect.Right && point.Y >= rect.Top && point.Y < rect.Bottom;
}

}  // namespace

// The table is indexed by the enum's ordinal, so its entries must stay in step with the order of
// the border styles. Values past cbsOffice11 get width 0 instead of reading beyond the table.
int32_t lxGetBorderWidth(TlxContainerBorderStyle style) {
  constexpr int32_t kWidths[] = {0, 1, 2, 2, 2, 1, 1};
  return style <= cbsOffice11 ? kWidths[style] : 0;
}

// --- TlxContainerViewInfo ----------------------------------------------------------

void TlxContainerViewInfo::PaintBorder(TlxCanvas& canvas, const TRect& rect) {
  // A copy, because each drawn frame shrinks it; a BorderWidth of 2 gives two nested frames.
  TRect frame = rect;
  // A skin knows one plain frame only, whatever the style asks for.
  if (SkinPainter != nullptr) {
    for (int32_t i = 0; i < BorderWidth; ++i)
      lxDrawFrameAndShrink(canvas, frame, BorderColor);
    return;
  }
  switch (BorderStyle) {
    case cbsSingle:
    case cbsThick:
      for (int32_t i = 0; i < BorderWidth; ++i)
        lxDrawFrameAndShrink(canvas, frame, BorderColor);
      break;
    case cbsFlat:
    case cbs3D: {
      uint32_t edges = 0;
      edges |= Edges.Contains(bLeft) ? kLxEdgeLeft : 0;
      edges |= Edges.Contains(bTop) ? kLxEdgeTop : 0;
      edges |= Edges.Contains(bRight) ? kLxEdgeRight : 0;
      edges |= Edges.Contains(bBottom) ? kLxEdgeBottom : 0;
      TRect outer = frame;
      // Dark lines at left and top with light ones at right and bottom make the field look sunken.
      // The mask leaves out edges the style does not have.
      lxDrawEdgeLines(canvas, outer, edges & (kLxEdgeLeft | kLxEdgeTop), clBtnShadow);
      lxDrawEdgeLines(canvas, outer, edges & (kLxEdgeRight | kLxEdgeBottom), clBtnHighlight);
      TRect inner(frame.Left + 1, frame.Top + 1, frame.Right - 1, frame.Bottom - 1);
      // The flat style's inner line is a full frame in the button face colour, whatever edges are
      // set; the 3D style's inner lines obey the same mask as the outer ones.
      if (BorderStyle == cbsFlat) {
        lxDrawFrameAndShrink(canvas, inner, clBtnFace);
      } else {
        lxDrawEdgeLines(canvas, inner, edges & (kLxEdgeLeft | kLxEdgeTop), cl3DDkShadow);
        lxDrawEdgeLines(canvas, inner, edges & (kLxEdgeRight | kLxEdgeBottom), cl3DLight);
      }
      break;
    }
    // Ultra-flat and Office 11 borders do not arrive here from a computed view info:
    // ComputeViewInfo turns them into cbsSingle, and in native mode RenderFrame returns before it
    // calls this method.
    default:
      break;
  }
}

void TlxContainerViewInfo::RenderFrame(TlxCanvas& canvas) {
  TlxBrushPaintScope paint;
  if (NativeStyle) {
    if (BorderStyle == cbsNone) {
      lxFillRectWithColor(canvas, Bounds, BackgroundColor);
      return;
    }
    const HTHEME theme = lxOpenThemeHandle(ThemedObjectType);
    const RECT bounds{Bounds.Left, Bounds.Top, Bounds.Right, Bounds.Bottom};
    // Starting from the whole bounds means that without a theme the border ring below is empty and
    // the background covers the control.
    RECT content = bounds;
    if (theme != nullptr)
      lxUxGetThemeBackgroundContentRect(theme, canvas.Handle(), 1, ThemedState, bounds, content);
    // The border takes the list box's (with composition) or the combo box's
    // theme border colour.
    const bool composition = lxIsDesktopCompositionOn();
    const HTHEME border_theme = lxOpenThemeHandle(composition ? totListBox : totComboBox);
    // The system shadow colour stands in when no theme handle can be opened.
    COLORREF border = GetSysColor(COLOR_BTNSHADOW);
    if (border_theme != nullptr)
      lxUxGetThemeColor(border_theme, composition ? 3 : 1, 1, TMT_BORDERCOLOR, border);
    // The ring around the content and the content itself are filled separately, so the two fills
    // do not overlap.
    lxFillRectAroundHole(canvas, Bounds, TRect(content), static_cast<TColor>(border));
    lxFillRectWithColor(canvas, TRect(content), BackgroundColor);
    return;
  }
  // BorderRect is the area inside the border, so the frame is found by growing it outwards. At
  // first right and bottom grow only for edges that exist, which lets the shadow band sit against
  // the visible frame.
  TRect frame = BorderRect;
  frame.Left -= BorderWidth;
  frame.Top -= BorderWidth;
  if (Edges.Contains(bRight))
    frame.Right += BorderWidth;
  if (Edges.Contains(bBottom))
    frame.Bottom += BorderWidth;
  if (Shadow)
    lxDrawShadowBand(canvas, frame);
  // A missing edge is drawn outside the control.
  if (!Edges.Contains(bRight))
    frame.Right += BorderWidth;
  // With a 100 pixel wide control, no transparent border, no shadow and a border width of 1, a
  // missing right edge leaves BorderRect.Right at 100. The frame then ends at 101 and its right
  // line falls at x = 100, just outside the window.
  if (!Edges.Contains(bBottom))
    frame.Bottom += BorderWidth;
  PaintBorder(canvas, frame);
  lxFillRectWithColor(canvas, BorderRect, BackgroundColor);
}

// Only the client rectangle is carried over; a null source leaves this view info as it was.
void TlxContainerViewInfo::TakeStateFrom(const TlxContainerViewInfo* other) {
  if (other != nullptr)
    ClientRect = other->ClientRect;
}

std::unique_ptr<TlxRegion> TlxContainerViewInfo::GetChangedRegion(const TlxContainerViewInfo* /*other*/) const {
  return TlxRegion::Create();
}

void TlxContainerViewInfo::MoveBy(int32_t dx, int32_t dy) {
  for (TRect* rect : {&BorderRect, &Bounds, &ClientRect}) {
    rect->Left += dx;
    rect->Right += dx;
    rect->Top += dy;
    rect->Bottom += dy;
  }
}

// --- TlxContainer ------------------------------------------------------------------

TlxContainer::TlxContainer(TComponent* owner, const TlxContainerStyleClass& style_class) : TlxControl(owner) {
  styles_ = std::make_unique<TlxContainerStyles>(this, style_class);
  // The handler can fire while construction is still going on; HandleStyleChange ignores it until
  // creating_ is cleared on the last line.
  styles_->SetChangeHandler([this](TObject* style) { HandleStyleChange(style); });
  current_style_ = styles_->GetNormalStyle();
  view_info_ = std::make_unique<TlxContainerViewInfo>();
  LookAndFeel().SetMaster(GetStyle()->LookAndFeel());
  ControlStyle().Include(csCaptureMouse);
  ControlStyle().Include(csSetCaption);
  SetTabStop(true);
  // Receives the lookup's result but is not used: only whether the style has an assigned colour
  // matters here. The parent's colour is taken only if the class wants it, the container is not in
  // place, and no colour is assigned.
  TColor found = clDefault;
  if (UsesParentColorByDefault() && !IsInplaceMode() && !GetStyle()->FindAssignedColor(found))
    TlxControl::SetParentColor(true);
  else
    SetColor(clWindow);
  // Cleared last, so that the SetColor call above only invalidates in DoColorChanged and does not
  // write clWindow into the normal style as if it had been set on purpose.
  creating_ = false;
}

TlxContainer::~TlxContainer() {
  lxStopMouseTracking(this);
  destroying_ = true;
  // Detached before the teardown goes on, so a style that still changes cannot call back into a
  // half-destroyed container.
  styles_->SetChangeHandler(nullptr);
  // Done here rather than left to the base destructor, while this class's members and its
  // Notification override still exist and can clear inner_control_.
  Destroying();
  DestroyComponents();
}

// On false the caller's colour is left untouched.
bool TlxContainer::GetParentColor(TColor& color) const {
  if (Parent() == nullptr)
    return false;
  color = Parent()->Color();
  return true;
}

// Two filters apply. A state style can only store what its class publishes, and a name that
// matches a style value is dropped when that value is in the ignored set. A name that matches no
// style value counts as used.
bool TlxContainer::IsStylePropertyUsed(const std::string& name, bool state_style) const {
  if (state_style && !GetStyle()->PublishesProperty(name))
    return false;
  int32_t value = 0;
  if (GetStyle()->FindValueByName(name, value))
    return !GetIgnoredStyleValues().Contains(static_cast<TlxContainerStyleValue>(value));
  return true;
}

bool TlxContainer::IsFocusWithin() {
  if (IsDesigning() || !HandleAllocated() || IsBeingDestroyed())
    return false;
  // Asked at every paint and layout: the toolkit's proven answer spares a
  // round trip to the window server.
  const HWND focus = focus_tracking::FocusedWindow();
  if (focus == Handle())
    return true;
  // Focus in the inner control counts as the container's own, so the frame stays in its focused
  // look while the user edits.
  return inner_control_ != nullptr && inner_control_->HandleAllocated() && focus == inner_control_->Handle();
}

void TlxContainer::SetInnerControl(TWinControl* control) {
  // Setting the same control again must stop here, or the free notification would be removed and
  // added and the view refreshed for nothing.
  if (inner_control_ == control)
    return;
  if (inner_control_ != nullptr)
    inner_control_->RemoveFreeNotification(this);
  inner_control_ = control;
  // The free notification makes Notification run when the control is destroyed elsewhere, which
  // clears the pointer before it can dangle. Null is allowed and just detaches the old control.
  if (inner_control_ != nullptr)
    inner_control_->FreeNotification(this);
  SyncInnerDragSettings();
  RefreshViewNow();
}

// Brings a newly set inner control up to date; later changes reach it one at a time through the
// drag setters below.
void TlxContainer::SyncInnerDragSettings() {
  if (inner_control_ == nullptr)
    return;
  inner_control_->SetDragKind(DragKind());
  inner_control_->SetDragMode(DragMode());
  inner_control_->SetDragCursor(DragCursor());
}

bool TlxContainer::WantsFocus() { return inner_control_ == nullptr || !inner_control_->Focused(); }

// A click that came in through the inner control must not pull the focus to the container, which
// is why the flag set by InnerControlMouseDown is tested besides the focus itself.
bool TlxContainer::MayFocusOnClick() {
  return TlxControl::MayFocusOnClick() && (inner_control_ == nullptr || !inner_control_->Focused()) &&
         !inner_control_mouse_down_;
}

void TlxContainer::InnerControlMouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  // The flag holds only for the duration of this call and is restored on each way out.
  TStateScope<bool> inner_down(inner_control_mouse_down_, true);
  MouseDown(button, shift, x, y);
}

void TlxContainer::Invalidate() {
  TlxControl::Invalidate();
  if (inner_control_ != nullptr)
    inner_control_->Invalidate();
}

void TlxContainer::Update() {
  TlxControl::Update();
  if (inner_control_ != nullptr)
    inner_control_->Update();
}

void TlxContainer::DragCanceled() {
  // Taken before the base call, because handlers run by it may destroy this container;
  // inner_control_ may be read only if the token still reports it alive.
  TAliveToken alive = AliveToken();
  TlxControl::DragCanceled();
  if (alive.Alive() && inner_control_ != nullptr)
    inner_control_->DragCanceled();
}

TDragImageList* TlxContainer::GetDragImages() {
  if (inner_control_ != nullptr)
    return inner_control_->GetDragImages();
  return TlxControl::GetDragImages();
}

void TlxContainer::SetDragKind(TDragKind kind) {
  TlxControl::SetDragKind(kind);
  if (inner_control_ != nullptr)
    inner_control_->SetDragKind(kind);
}

void TlxContainer::SetDragMode(TDragMode mode) {
  TlxControl::SetDragMode(mode);
  if (inner_control_ != nullptr)
    inner_control_->SetDragMode(mode);
}

void TlxContainer::SetDragCursor(TCursor cursor) {
  TlxControl::SetDragCursor(cursor);
  if (inner_control_ != nullptr)
    inner_control_->SetDragCursor(cursor);
}

void TlxContainer::CursorChanged() {
  TlxControl::CursorChanged();
  if (inner_control_ != nullptr)
    inner_control_->SetCursor(Cursor());
}

void TlxContainer::Notification(TComponent* component, TOperation operation) {
  TlxControl::Notification(component, operation);
  if (operation == opRemove && component == inner_control_)
    inner_control_ = nullptr;
}

// The order of the tests is the precedence: disabled, then focused, then hot. A state with both
// the active and hot bits therefore gives the focused style. The hot style also needs hot tracking
// enabled on the normal style.
TlxContainerStyle* TlxContainer::SelectStyleForState(uint8_t state) {
  if (HasState(state, kLxContainerStateDisabled))
    return styles_->GetDisabledStyle();
  if (HasState(state, kLxContainerStateActive))
    return styles_->GetFocusedStyle();
  if (HasState(state, kLxContainerStateHot) && GetStyle()->HotTrack())
    return styles_->GetHotStyle();
  return styles_->GetNormalStyle();
}

// The style is cached by state and selected again only when ContainerState differs.
// ComputeViewInfo must therefore store the new state before it asks for the style.
TlxContainerStyle* TlxContainer::GetCurrentStyle() {
  if (current_style_state_ != view_info_->ContainerState || current_style_ == nullptr) {
    current_style_state_ = view_info_->ContainerState;
    current_style_ = SelectStyleForState(current_style_state_);
  }
  return current_style_;
}

bool TlxContainer::HasShadow() { return GetCurrentStyle()->Shadow() && !view_info_->NativeStyle; }

bool TlxContainer::UsesNativeStyle() { return LookAndFeel().NativeStyle() && lxThemeAvailableFor(totEdit); }

bool TlxContainer::IsBorderSelfDrawn() { return !(view_info_->NativeStyle && GetStyle()->BorderStyle() != cbsNone); }

int32_t TlxContainer::GetThemedPart() const { return lxIsDesktopCompositionOn() ? 3 : 1; }

// The order decides between states that hold together: disabled wins over read-only, and read-only
// wins over focused and hot.
int32_t TlxContainer::GetThemedState() const {
  const uint8_t state = view_info_->ContainerState;
  if (HasState(state, kLxContainerStateDisabled))
    return 4;
  if (IsValueReadOnly())
    return 6;
  if (HasState(state, kLxContainerStateActive))
    return 5;
  if (HasState(state, kLxContainerStateHot))
    return 2;
  return 1;
}

// Gives the widths between the control's bounds and BorderRect. A transparent border without a
// skin reserves 2 pixels on each side whatever the border width, so the content does not move when
// a state change makes the border 1 or 2 pixels wide. A 100 by 20 control without shadow gets
// BorderRect (2, 2, 98, 18).
TRect TlxContainer::GetBorderExtent() {
  TlxContainerStyle* style = GetCurrentStyle();
  TRect extent;
  if (style->TransparentBorder() && view_info_->SkinPainter == nullptr) {
    extent = TRect(2, 2, 2, 2);
  } else if (!style->CanHaveBorder() || (view_info_->NativeStyle && GetStyle()->BorderStyle() == cbsNone)) {
    extent = TRect();
  } else if (view_info_->NativeStyle) {
    extent = TRect(2, 2, 2, 2);
  } else {
    const int32_t width = view_info_->BorderWidth;
    const TlxBorders edges = style->Edges();
    extent = TRect(edges.Contains(bLeft) ? width : 0, edges.Contains(bTop) ? width : 0,
                   edges.Contains(bRight) ? width : 0, edges.Contains(bBottom) ? width : 0);
  }
  if (HasShadow()) {
    extent.Right += lxEditShadowSize;
    extent.Bottom += lxEditShadowSize;
  }
  return extent;
}

TRect TlxContainer::GetMouseTrackingBounds() {
  TRect bounds(0, 0, Width(), Height());
  if (IsInplaceMode())
    return bounds;
  if (HasShadow()) {
    bounds.Right -= lxEditShadowSize;
    bounds.Bottom -= lxEditShadowSize;
  }
  TlxContainerStyle* normal = GetStyle();
  const bool transparent_border = normal->TransparentBorder();
  if (normal->CanHaveBorder()) {
    if (view_info_->NativeStyle) {
      if (transparent_border && normal->BorderStyle() == cbsNone)
        bounds = Deflated(bounds, TRect(2, 2, 2, 2));
    } else if (transparent_border) {
      // Removes the part of the 2 pixel margin that the border leaves free. With width 1 and all
      // edges, 100 by 20 becomes (1, 1, 99, 19), so the drawn line still counts as inside.
      const int32_t width = view_info_->BorderWidth;
      bounds = Deflated(bounds, TRect(2 - width, 2 - width, 2 - width, 2 - width));
      const TlxBorders edges = view_info_->Edges;
      // A side without an edge loses the border width as well: in the same example a missing left
      // edge moves Left from 1 to 2.
      bounds = Deflated(bounds, TRect(edges.Contains(bLeft) ? 0 : width, edges.Contains(bTop) ? 0 : width,
                                      edges.Contains(bRight) ? 0 : width, edges.Contains(bBottom) ? 0 : width));
    }
  } else if (transparent_border) {
    bounds = Deflated(bounds, TRect(2, 2, 2, 2));
  }
  // A very low control can come out inverted: height 2 less 2 on both sides gives Top 2 and Bottom
  // 0. It is turned into an empty rectangle, which no point hits.
  if (bounds.Bottom < bounds.Top)
    bounds = TRect(bounds.Left, 0, bounds.Right, 0);
  return bounds;
}

// Disabled and design time exclude the other states, while active and hot are bits that can be set
// together.
uint8_t TlxContainer::ComputeState(const TPoint& point, bool hot_track_allowed) {
  if (!Enabled())
    return kLxContainerStateDisabled;
  if (IsDesigning())
    return kLxContainerStateNormal;
  uint8_t state = IsFocusedNow() ? kLxContainerStateActive : kLxContainerStateNormal;
  if (hot_track_allowed && PointIn(GetMouseTrackingBounds(), point))
    state |= kLxContainerStateHot;
  return state;
}

TColor TlxContainer::ComputeBorderColor(bool highlighted) {
  TlxContainerStyle* style = GetCurrentStyle();
  // The style is asked, not the view info, because there the ultra-flat and Office 11 borders have
  // already become cbsSingle. Those two ignore the style's border colour and take a highlight or
  // shadow colour.
  switch (style->BorderStyle()) {
    case cbsUltraFlat:
    case cbsOffice11:
      return highlighted ? lxGetHighlightBorderColor(style->BorderStyle() == cbsOffice11) : clBtnShadow;
    default:
      return style->BorderColor();
  }
}

// The order of the steps matters, since the helpers read the view info while it is being filled:
// native mode and skin come first, then state, border, shadow and rectangles, and the colours
// last.
void TlxContainer::ComputeViewInfo(const TPoint& point, bool hot_track_allowed) {
  TlxContainerViewInfo& info = *view_info_;
  info.NativeStyle = UsesNativeStyle();
  info.SkinPainter = lxGetSkinPainter(GetStyle()->LookAndFeel());
  const int32_t old_width = lxGetBorderWidth(info.BorderStyle);
  // The first pass tests the point against bounds that still use the previous border width. If the
  // border gets narrower, those bounds were too large: with a transparent border and all edges,
  // going from width 2 to 1 moves the left limit from 0 to 1, so a point at x = 0 was hot and no
  // longer is. The second pass tests again with the new width, and the limit of two passes stops
  // state and border from alternating endlessly.
  for (int pass = 0; pass < 2; ++pass) {
    info.ContainerState = ComputeState(point, hot_track_allowed);
    TlxContainerStyle* style = GetCurrentStyle();
    info.HotTrackMode = !style->HotTrack()                                                              ? 0
                        : (info.ContainerState & (kLxContainerStateActive | kLxContainerStateHot)) != 0 ? 2
                                                                                                        : 1;
    // In native mode the normal style alone decides the border, so hovering or focusing does not
    // switch it.
    TlxContainerBorderStyle border = info.NativeStyle ? GetStyle()->BorderStyle() : style->BorderStyle();
    if (!info.NativeStyle && (border == cbsUltraFlat || border == cbsOffice11))
      border = cbsSingle;
    info.BorderStyle = border;
    info.BorderWidth = info.SkinPainter != nullptr ? 1 : lxGetBorderWidth(border);
    if (info.NativeStyle || lxGetBorderWidth(border) >= old_width)
      break;
  }
  // GetThemedState reads ContainerState, so this must wait until the loop has settled the state.
  if (info.NativeStyle) {
    info.ThemedObjectType = totEdit;
    info.ThemedPart = GetThemedPart();
    info.ThemedState = GetThemedState();
  }
  TlxContainerStyle* style = GetCurrentStyle();
  info.Edges = style->Edges();
  info.Shadow = HasShadow();
  info.Bounds = TRect(0, 0, Width(), Height());
  info.BorderRect = Deflated(info.Bounds, GetBorderExtent());
  info.ClientRect = info.BorderRect;
  const uint8_t state = info.ContainerState;
  // An enabled container in the designer shows the highlighted frame, though its state there is
  // normal.
  const bool highlighted = HasState(state, kLxContainerStateActive) ||
                           (HasState(state, kLxContainerStateHot) && style->HotTrack()) || (IsDesigning() && Enabled());
  info.BorderColor = info.SkinPainter != nullptr ? info.SkinPainter->GetContainerFrameColor(highlighted)
                                                 : ComputeBorderColor(highlighted);
  info.AssignBackgroundColor(BackgroundColorFor(info, *style));
}

// If the theme has no fill colour to give, or the style has an assigned one, the style's own
// colour is used.
TColor TlxContainer::BackgroundColorFor(const TlxContainerViewInfo& info, const TlxContainerStyle& style) const {
  // A disabled native container without a colour of its own looks as the
  // visual style draws a disabled field.
  TColor color = clDefault;
  if (info.NativeStyle && HasState(info.ContainerState, kLxContainerStateDisabled) && !style.FindAssignedColor(color) &&
      lxGetThemeFillColor(info.ThemedObjectType, info.ThemedPart, info.ThemedState, color))
    return color;
  return style.GetColor();
}

bool TlxContainer::RecalculateAndInvalidate(const TPoint& point, int32_t /*button_code*/, bool /*mouse_event*/,
                                            TShiftState shift) {
  // While PlaceInnerControl moves the inner control, a nested call returns here, since the outer
  // one is still at work on the same view info.
  if (refresh_locked_ || IsBeingDestroyed())
    return true;
  // Set before the computation, so that EnsureViewInfoCalculated does not start another refresh if
  // it is reached from within.
  view_info_calculated_ = true;
  // A held button or modifier key makes the shift state non-empty and switches hot tracking off
  // for this pass.
  const bool hot_track_allowed = shift.Empty() && GetCurrentStyle()->HotTrack();
  ComputeViewInfo(point, hot_track_allowed);
  PlaceInnerControl();
  ApplyStyleToInnerControl();
  UpdateWindowRegion();
  if (HandleAllocated()) {
    // With an inner control only the ring around BorderRect is invalidated; the inner control
    // covers the rest and paints itself.
    if (inner_control_ != nullptr)
      lxInvalidateRectAroundHole(Handle(), view_info_->Bounds, view_info_->BorderRect, false);
    else
      InvalidateRect(view_info_->Bounds, false);
  }
  if (HasState(view_info_->ContainerState, kLxContainerStateHot))
    StartTracking();
  return true;
}

void TlxContainer::StartTracking() {
  if (HandleAllocated())
    lxStartMouseTracking(this, GetMouseTrackingBounds(), this);
}

void TlxContainer::RefreshFromCursor(bool mouse_event) {
  // The refresh can set off events that ask for another one; refreshing_ cuts that off.
  if (!HandleAllocated() || IsBeingDestroyed() || refreshing_)
    return;
  TStateScope<bool> refreshing(refreshing_, true);
  POINT cursor{};
  GetCursorPos(&cursor);
  // Stays outside the control unless the window under the cursor is this one or a child of it, so
  // a container covered by another window does not turn hot.
  TPoint point(-1, -1);
  const HWND under = WindowFromPoint(cursor);
  if (under == Handle() || IsChild(Handle(), under))
    point = ScreenToClient(TPoint(cursor.x, cursor.y));
  RecalculateAndInvalidate(point, 0, mouse_event, KeyboardStateToShiftState());
}

void TlxContainer::EnsureViewInfoCalculated() {
  if (!view_info_calculated_)
    RefreshViewNow();
  // The refresh can end without computing anything, for instance when there is no window handle.
  // The view info is then filled for a cursor outside, without touching the inner control.
  if (!view_info_calculated_)
    ComputeViewInfo(TPoint(-1, -1), false);
}

// Takes off the whole extent, shadow included, then adds the border back on the sides that have an
// edge. A 100 by 20 control with a transparent border, width 1 and no shadow gives (1, 1, 99, 19).
TRect TlxContainer::GetFrameRegionBounds() {
  TRect frame = Deflated(TRect(0, 0, Width(), Height()), GetBorderExtent());
  const int32_t width = lxGetBorderWidth(view_info_->GetActualBorderStyle());
  const TlxBorders edges = GetCurrentStyle()->Edges();
  frame =
      TRect(frame.Left - (edges.Contains(bLeft) ? width : 0), frame.Top - (edges.Contains(bTop) ? width : 0),
            frame.Right + (edges.Contains(bRight) ? width : 0), frame.Bottom + (edges.Contains(bBottom) ? width : 0));
  return frame;
}

void TlxContainer::UpdateWindowRegion() {
  if (!HandleAllocated())
    return;
  lxSetFrameWindowRegion(Handle(), GetFrameRegionBounds(), !IsBorderSelfDrawn(), TRect(), view_info_->Shadow);
}

void TlxContainer::PlaceInnerControl() {
  if (inner_control_ == nullptr)
    return;
  const TRect& client = view_info_->ClientRect;
  if (inner_control_->BoundsRect() == client)
    return;
  // Resizing the inner control can lead back into a recalculation, which this lock turns away.
  TStateScope<bool> locked(refresh_locked_, true);
  inner_control_->SetBounds(client.Left, client.Top, client.Width(), client.Height());
}

// Relies on ComputeViewInfo having run, as both the background colour and the current style come
// from its result.
void TlxContainer::ApplyStyleToInnerControl() {
  if (inner_control_ == nullptr)
    return;
  inner_control_->SetColor(view_info_->BackgroundColor);
  inner_control_->SetFont(*GetCurrentStyle()->GetTextFont());
}

void TlxContainer::FocusInnerControl() {
  if (inner_control_ != nullptr && inner_control_->HandleAllocated())
    ::SetFocus(inner_control_->Handle());
}

void TlxContainer::HandleStyleChange(TObject* /*style*/) {
  if (creating_ || ComponentState().Contains(csLoading) || IsBeingDestroyed())
    return;
  RefreshViewNow();
  // Marks the colour change below as coming from the style. Without it DoColorChanged would write
  // the colour back into the normal style and turn a default into an assigned value.
  TStateScope<bool> internal(internal_setting_, true);
  TColor assigned = clDefault;
  // A container that follows its parent's colour keeps doing so until the style has an assigned
  // colour.
  if (!(TlxControl::ParentColor() && !GetStyle()->FindAssignedColor(assigned)))
    SetColor(GetStyle()->GetColorForControl());
  if (TFont* font = GetStyle()->Font())
    TlxControl::SetFont(*font);
  // An assigned font ends the following of the parent's font; otherwise a change in the parent
  // could replace it.
  TFont* found = nullptr;
  if (GetStyle()->FindAssignedFont(found))
    TlxControl::SetParentFont(false);
}

// A colour set from outside is stored in the normal style; one set during construction or by
// HandleStyleChange only needs a repaint.
void TlxContainer::DoColorChanged() {
  if (internal_setting_ || creating_) {
    Invalidate();
    return;
  }
  GetStyle()->SetColor(Color());
}

bool TlxContainer::PreprocessInnerControlMessage(TMessage& message) {
  if (message.Msg != WM_CONTEXTMENU)
    return false;
  // The context menu is the container's, over its inner control too.
  message.Result = Perform(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Handle()), message.LParam);
  // A zero result means the container did not handle the menu, and the message goes on to the
  // inner control.
  return message.Result != 0;
}

// Takes only the key that opens the popup menu; other keys are left to the inner control.
bool TlxContainer::HandleInnerControlKey(TMessage& message) {
  if (message.Msg != CN_KEYDOWN && message.Msg != CN_SYSKEYDOWN)
    return false;
  if (!IsPopupMenuShortCut(message))
    return false;
  message.Result = 1;
  return true;
}

void TlxContainer::MouseLeave() {
  // Stopped before the refresh, which starts tracking again if the cursor turns out to be still in
  // the hot area.
  lxStopMouseTracking(this);
  RefreshFromCursor(true);
}

void TlxContainer::DoMouseEnter(TControl* control) {
  TlxControl::DoMouseEnter(control);
  RefreshFromCursor(true);
  StartTracking();
}

void TlxContainer::DoMouseLeave(TControl* control) {
  TlxControl::DoMouseLeave(control);
  RefreshFromCursor(true);
  lxStopMouseTracking(this);
}

void TlxContainer::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TlxControl::MouseDown(button, shift, x, y);
  // The base handler has run by now, so a focus change it made is seen here. The button is passed
  // plus one because 0 means no button, as in MouseMove.
  RecalculateAndInvalidate(TPoint(x, y), static_cast<int32_t>(button) + 1, true, shift);
}

void TlxContainer::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TlxControl::MouseMove(shift, x, y);
  RecalculateAndInvalidate(TPoint(x, y), 0, true, shift);
  StartTracking();
}

void TlxContainer::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TlxControl::MouseUp(button, shift, x, y);
  RecalculateAndInvalidate(TPoint(x, y), static_cast<int32_t>(button) + 1, true, shift);
}

void TlxContainer::FocusChanged() {
  TlxControl::FocusChanged();
  RefreshViewNow();
}

void TlxContainer::Resize() {
  TlxControl::Resize();
  if (creating_)
    return;
  // A resize that arrives during a refresh must still be laid out for the new size, so the guard
  // is lifted before asking for it.
  refreshing_ = false;
  RefreshViewNow();
}

void TlxContainer::CreateWnd() {
  TlxControl::CreateWnd();
  // Posted rather than called, so that the refresh runs from the message queue after window
  // creation has finished.
  PostMessageW(Handle(), LX_CONTAINER_REFRESH, 0, 0);
}

void TlxContainer::Paint() {
  EnsureViewInfoCalculated();
  // A skin's frame need not cover its ring: what shows through is the
  // parent, not whatever the window held before.
  if (view_info_->SkinPainter != nullptr && view_info_->BorderStyle != cbsNone) {
    TlxCanvas& canvas = Canvas();
    canvas.PushClipRegion();
    // Leaves out the inside and the one pixel skin frame around it, so the parent's image goes
    // only into the ring beyond.
    canvas.ExcludeFromClip(view_info_->BorderRect.Inflate(1, 1));
    lxPaintParentImage(this, canvas, view_info_->Bounds, false);
    canvas.PopClipRegion();
  }
  view_info_->Draw(Canvas());
}

// Cases that return keep the message from the base class; those that break pass through it and may
// get a second step in the switch below.
void TlxContainer::WndProc(TMessage& message) {
  switch (message.Msg) {
    case LX_CONTAINER_REFRESH:
      RefreshViewNow();
      return;
    case LX_CONTAINER_SYNC_SCROLL_BARS:
      SyncScrollBarsWithInnerControl(false);
      return;
    case WM_NCPAINT:
      message.Result = 0;
      return;
    case WM_PRINTCLIENT:
      // What a themed child asks for as its parent background: the
      // container's own picture, not the default window procedure's nothing.
      PrintClient(TPaintMessage(message).DC());
      message.Result = 0;
      return;
    case WM_SETFOCUS:
      if (!Visible())
        return;
      if (inner_control_ != nullptr && inner_control_->HandleAllocated() && !IsBeingDestroyed()) {
        // Focus that comes from the inner control is not handed back, or the two windows would
        // pass it to and fro.
        if (TFocusMessage(message).OtherWindow() == inner_control_->Handle()) {
          message.Result = 0;
          return;
        }
        TlxControl::WndProc(message);
        FocusInnerControl();
        return;
      }
      break;
    // Focus moving to the inner control stays within the container, so the base class is not told
    // of a loss.
    case WM_KILLFOCUS:
      if (inner_control_ != nullptr && inner_control_->HandleAllocated() &&
          TFocusMessage(message).OtherWindow() == inner_control_->Handle())
        return;
      break;
    case WM_WINDOWPOSCHANGING:
      if (IsBeingDestroyed()) {
        message.Result = 0;
        return;
      }
      TlxControl::WndProc(message);
      HandOnFocusAfterPositionChange();
      return;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case CN_KEYDOWN:
    case CN_KEYUP:
    case CN_CHAR:
      if (inner_control_ != nullptr && inner_control_->HandleAllocated()) {
        message.Result = SendMessageW(inner_control_->Handle(), message.Msg, message.WParam, message.LParam);
        return;
      }
      break;
    case WM_SETCURSOR:
      if (const TSetCursorMessage set_cursor(message);
          inner_control_ != nullptr && set_cursor.Window() == Handle() && set_cursor.HitTest() == HTCLIENT) {
        POINT cursor{};
        GetCursorPos(&cursor);
        // Over the border the arrow is shown instead of the container's cursor, which is meant for
        // the content. A result of 1 tells Windows that the cursor has been set.
        if (!PointIn(view_info_->ClientRect, ScreenToClient(TPoint(cursor.x, cursor.y)))) {
          ::SetCursor(SystemArrowCursor());
          message.Result = 1;
          return;
        }
      }
      break;
    default:
      break;
  }
  TlxControl::WndProc(message);
  // These refreshes follow the base handling, so they see the new enabled state, colours and
  // position.
  switch (message.Msg) {
    case CM_SYSCOLORCHANGE:
      ForgetSystemColorObjects();
      RefreshViewNow();
      break;
    case CM_ENABLEDCHANGED:
    case CM_CTL3DCHANGED:
      RefreshViewNow();
      break;
    case WM_WINDOWPOSCHANGED:
      // A transparent background shows what lies behind the control, so it changes when the
      // control moves.
      if (IsTransparentBackground() && !IsBeingDestroyed())
        RefreshViewNow();
      break;
    default:
      break;
  }
}
