/*
 * Implements the base control's window, painting, focus, popup menu and mouse handling on top of
 * TCustomControl. A message enters WndProc, which may dispatch a left press straight to this
 * control, and AfterMessage runs once the normal handling is done. MouseDown arms or starts the
 * library's drag, MouseMove turns a pending one into a running one, and MouseUp, escape or
 * WM_CANCELMODE finishes it. Changes of size, border or allowed bars meet in BoundsChanged, which
 * updates the scroll bars. Event handlers may free the control, so many methods check a
 * TAliveToken or TControlLifeGuard before touching it again.
 */
#include "ui/foundation/controls/control_win.h"

#include <algorithm>

#include "platform/rtl/scope.h"
#include "platform/toolkit/drag.h"
#include "platform/toolkit/drag_image_list.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/menus.h"
#include "platform/toolkit/screen.h"
#include "ui/foundation/base/object_links.h"
#include "ui/foundation/canvas/region_win.h"
#include "ui/foundation/controls/control_child_component_win.h"
#include "ui/foundation/controls/control_scroll_bar_win.h"
#include "ui/foundation/controls/drag_and_drop_win.h"
#include "ui/foundation/controls/size_grip_win.h"
#include "ui/foundation/system/control_unit_win.h"

namespace {

// Holds an object link to a control for the length of a call; a handler
// that frees the control turns Alive false.
class TControlLifeGuard {
 public:
  explicit TControlLifeGuard(TComponent* control) : link_(lxCreateObjectLink(control)) {}
  ~TControlLifeGuard() { lxFreeObjectLink(link_); }
  // A copy would free the same link twice.
  TControlLifeGuard(const TControlLifeGuard&) = delete;
  TControlLifeGuard& operator=(const TControlLifeGuard&) = delete;
  bool Alive() const { return link_->Target != nullptr; }

 private:
  TlxObjectLink* link_;
};

bool IsPopupComponent(TComponent* component) {
  return dynamic_cast<TPopupMenu*>(component) != nullptr || dynamic_cast<IlxPopupComponent*>(component) != nullptr;
}

}  // namespace

TlxControl::TlxControl(TComponent* owner) : TCustomControl(owner) {
  if (HasDragImages())
    ControlStyle().Include(csDisplayDragImage);
  canvas_ = std::make_unique<TlxCanvas>(TCustomControl::Canvas());
  default_cursor_ = Cursor();
  look_and_feel_ = std::make_unique<TlxLookAndFeel>(this);
  look_and_feel_->OnChanged = [this](TlxLookAndFeel* sender, TlxLookAndFeelValues changed_values) {
    // Once destruction has begun, descendants are no longer told of look-and-feel changes.
    if (!ComponentState().Contains(csDestroying))
      LookAndFeelChanged(sender, changed_values);
  };
  // CreateWnd asks again through SyncScrollBarControls, which makes or removes the bars if the
  // answer has changed by then.
  if (HasScrollBars())
    CreateScrollBarControls();
  SetTabStop(WantsFocus());
  ControlStyle().Include(csParentBackground);
}

TlxControl::~TlxControl() {
  // Marks the control as destroying before its parts go, so that the look-and-feel handler above
  // stays quiet.
  Destroying();
  if (DragSourceControl() == this)
    ForgetDragSource(this);
  lxForgetCurrentDragTarget(this);
  drag_drop_object_.reset();
  drag_images_.reset();
  // The bars follow look_and_feel_ as their master, so they go before it.
  DestroyScrollBarControls();
  font_listeners_.Clear();
  screen_canvas_.reset();
  canvas_.reset();
  look_and_feel_.reset();
  // Life guards still on the stack read their link after this destructor; resetting the links is
  // what lets them see that the control is gone.
  lxResetObjectLinks(this);
}

// --- properties ---------------------------------------------------------------

void TlxControl::SetBorderStyle(TlxControlBorderStyle value) {
  if (border_style_ == value)
    return;
  border_style_ = value;
  BoundsChanged();
}

void TlxControl::SetScrollBars(TScrollStyle value) {
  if (allowed_scroll_bars_ == value)
    return;
  allowed_scroll_bars_ = value;
  BoundsChanged();
}

void TlxControl::SetPopupMenu(TComponent* component) {
  // A component that is no kind of popup menu counts as null and so clears the property.
  if (!IsPopupComponent(component))
    component = nullptr;
  if (component == popup_menu_)
    return;
  if (popup_menu_ != nullptr)
    popup_menu_->RemoveFreeNotification(this);
  popup_menu_ = component;
  // The menu is not owned here. The notification lets Notification clear the pointer when the menu
  // is freed first; without it the pointer would dangle.
  if (popup_menu_ != nullptr)
    popup_menu_->FreeNotification(this);
}

void TlxControl::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation == opRemove && component == popup_menu_)
    popup_menu_ = nullptr;
}

TlxCanvas& TlxControl::CurrentCanvas() {
  if (HandleAllocated()) {
    // The screen canvas serves only while there is no window. It is destroyed on the first call
    // after the window exists, so a reference obtained earlier must not be kept.
    screen_canvas_.reset();
    return *canvas_;
  }
  if (screen_canvas_ == nullptr)
    screen_canvas_ = std::make_unique<TlxScreenCanvas>();
  return *screen_canvas_;
}

void TlxControl::SetMouseCaptureObject(TObject* object) {
  if (object == capture_object_)
    return;
  // The old object hears of its loss while capture_object_ still points to it.
  if (auto* old_object = dynamic_cast<IlxCaptureObject*>(capture_object_))
    old_object->CaptureLost();
  const bool had_capture = MouseCapture();
  capture_object_ = object;
  SetMouseCapture(object != nullptr);
  // A pending drag needs the capture to see the mouse move. If the capture was given up,
  // WM_CANCELMODE brings the phase back to idle.
  if (had_capture && !MouseCapture() && drag_drop_phase_ == dpPending)
    Perform(WM_CANCELMODE);
}

void TlxControl::SetDragDropPhase(TlxDragDropPhase phase) {
  if (drag_drop_phase_ == phase)
    return;
  drag_drop_phase_ = phase;
  // Going idle outside FinishDragAndDrop means that the operation was broken off, not completed.
  if (phase == dpIdle && !finishing_drag_and_drop_)
    MouseOperationCanceled();
}

bool TlxControl::IsInsideDragThreshold(int32_t x, int32_t y) const {
  return lxWithinDragThreshold(mouse_down_point_, x, y);
}

// --- invalidation ---------------------------------------------------------

void TlxControl::InvalidateRect(const TRect& rect, bool erase) {
  if (!HandleAllocated())
    return;
  const RECT area = rect;
  ::InvalidateRect(WindowHandle(), &area, erase ? TRUE : FALSE);
}

void TlxControl::InvalidateRegion(const TlxRegion* region, bool erase) {
  // InvalidateRgn takes a null region for the whole client area, so a null or empty one has to
  // stop here.
  if (!HandleAllocated() || region == nullptr || region->IsEmptyRegion())
    return;
  InvalidateRgn(WindowHandle(), region->Handle(), erase ? TRUE : FALSE);
}

void TlxControl::InvalidateWithChildren() {
  if (HandleAllocated())
    RedrawWindow(WindowHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void TlxControl::PostMouseMoveAtCursor() {
  if (!HandleAllocated())
    return;
  POINT cursor{};
  GetCursorPos(&cursor);
  const TPoint point = ScreenToClient(TPoint(cursor.x, cursor.y));
  // Posts a mouse move with no buttons at the place where the pointer rests, so hover state is
  // worked out again without real movement.
  PostMessageW(WindowHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(point.X, point.Y));
}

void TlxControl::AddFontListener(IlxFontListener* listener) { font_listeners_.AddObserver(listener); }

void TlxControl::RemoveFontListener(IlxFontListener* listener) { font_listeners_.RemoveObserver(listener); }

bool TlxControl::IsPopupMenuShortCut(const TMessage& key_message) {
  if (IsDesigning())
    return false;
  // Any TlxControl up the parent chain may claim the key through its popup menu; toolkit controls
  // in between are passed over.
  for (TControl* control = this; control != nullptr; control = control->Parent()) {
    auto* lx_control = dynamic_cast<TlxControl*>(control);
    if (lx_control != nullptr && lxPopupMenuHandlesShortCut(lx_control->PopupMenu(), key_message))
      return true;
  }
  return false;
}

// --- overridable operations -------------------------------------------------

bool TlxControl::ShowPopupMenuAt(TComponent* menu, int32_t x, int32_t y) { return lxShowPopupMenu(this, menu, x, y); }

void TlxControl::NotifyDesigner() {
  if (!IsDesigning())
    return;
  for (TControl* control = this; control != nullptr; control = control->Parent()) {
    const TComponentState state = control->ComponentState();
    if (state.Contains(csLoading) || state.Contains(csWriting) || state.Contains(csDestroying))
      return;
  }
  // No form designer exists in this program: nothing is told.
}

void TlxControl::AfterMouseDown(TMouseButton button, int32_t x, int32_t y) {
  // lxDetectDrag comes last, so it runs only for a left press that may really start an automatic
  // drag here.
  if (DragMode() == dmAutomatic && button == mbLeft && MouseCapture() &&
      (!IsDesigning() || AllowsDesignTimeDrag(x, y)) && CanStartDragAt(x, y) && lxDetectDrag(Handle()) == lxddrDrag) {
    BeginDrag(true);
    return;
  }
  if (button == mbMiddle)
    RunContentScrolling();
}

void TlxControl::FinishMouseOperation() {
  FinishDragAndDrop(true);
  capture_object_ = nullptr;
}

bool TlxControl::MayFocusOnClick() { return !IsDesigning() && click_focuses_ && WantsFocus() && CanFocus(); }

int32_t TlxControl::GetBorderSize() { return border_style_ == lxcbsNone ? 0 : GetPainter()->GetBorderSize(); }

TRect TlxControl::GetBounds() {
  // Explicit bounds, once set, replace the window's own rectangle for the border, the client area
  // and the bars.
  if (!explicit_bounds_.IsEmpty())
    return explicit_bounds_;
  // Without a window the client rectangle still leaves out the frame's
  // bevels.
  return ClientRect();
}

TRect TlxControl::GetClientBounds() {
  const int32_t border = GetBorderSize();
  TRect bounds = GetBounds().Inflate(-border, -border);
  // While the bars are being computed, IsHScrollBarShown and IsVScrollBarShown answer for the
  // layout being tried, so each pass gets matching bounds. For 300 x 200 with a border of 1 and
  // two bars of 17, the client area ends at 282 and 182.
  if (IsHScrollBarShown())
    bounds.Bottom -= h_scroll_bar_->Height();
  if (IsVScrollBarShown())
    bounds.Right -= v_scroll_bar_->Width();
  return bounds;
}

TlxWheelScrollKind TlxControl::GetMouseWheelScrollKind() { return IsVScrollBarShown() ? wskVertical : wskNone; }

bool TlxControl::IsInternalControl(TControl* control) {
  // The null test matters: without bars the three pointers are null and would equal a null
  // argument.
  return control != nullptr && (control == h_scroll_bar_ || control == v_scroll_bar_ || control == size_grip_);
}

bool TlxControl::CanFocusOnForm() {
  if (!CanFocus())
    return false;
  TCustomForm* form = GetParentForm(this);
  // Without a form the control's own answer is enough.
  return form == nullptr || (form->CanFocus() && form->Enabled() && form->Visible());
}

bool TlxControl::MayBeginDrag(int32_t x, int32_t y) { return DragMode() == dmManual || IsInsideDragThreshold(x, y); }

void TlxControl::AddChildComponent(TlxControlChildComponent* child) { child->AssignControl(this); }

void TlxControl::RemoveChildComponent(TlxControlChildComponent* child) { child->AssignControl(nullptr); }

void TlxControl::BoundsChanged() {
  // Changes of size, border style, allowed bars and bar metrics all pass through here, so the bars
  // are updated in one place.
  TCustomControl::BoundsChanged();
  UpdateScrollBars();
}

void TlxControl::MouseOperationCanceled() {
  button_pressed_ = false;
  capture_object_ = nullptr;
}

void TlxControl::FocusChanged() {
  if (OnFocusChanged && !DestroyingWithOwner())
    OnFocusChanged(this);
}

void TlxControl::FontChanged() {
  TAliveToken alive = AliveToken();
  for (IlxFontListener& listener : font_listeners_)
    listener.FontChanged(this, Font());
  if (!alive.Alive())
    return;
  Invalidate();
}

bool TlxControl::IsDesignHitTestPoint(int32_t /*x*/, int32_t /*y*/, TShiftState /*shift*/) {
  // At design time a running drag or a held button keeps the mouse with the control until it ends.
  return drag_drop_phase_ != dpIdle || button_pressed_;
}

void TlxControl::DoMouseEnter(TControl* /*control*/) {
  if (OnMouseEnter)
    OnMouseEnter(this);
}

void TlxControl::DoMouseLeave(TControl* /*control*/) {
  if (OnMouseLeave)
    OnMouseLeave(this);
}

// --- window ---------------------------------------------------------------

void TlxControl::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  // Keeps the control's painting off its child windows, the scroll bars among them.
  params.Style |= WS_CLIPCHILDREN;
}

void TlxControl::CreateWnd() {
  TStateScope creating(creating_window_, true);
  // The constructor cannot ask a descendant yet; the window can.
  if (HasDragImages())
    ControlStyle().Include(csDisplayDragImage);
  TCustomControl::CreateWnd();
  // Follows the inherited call because the bars can only be attached to a window that exists.
  SyncScrollBarControls();
  AttachScrollBars();
}

void TlxControl::DestroyWindowHandle() {
  // A press begun in the old window must not count as a click once it is gone.
  ControlState().Exclude(csClicked);
  TCustomControl::DestroyWindowHandle();
}

void TlxControl::Resize() {
  TAliveToken alive = AliveToken();
  TCustomControl::Resize();
  if (alive.Alive())
    BoundsChanged();
}

void TlxControl::Paint() {
  if (border_style_ == lxcbsDefault) {
    GetPainter()->PaintBorder(*canvas_, GetBounds());
    // After the border is drawn, clipping to the client area keeps the content from painting over
    // it or under the bars.
    canvas_->IntersectClip(GetClientBounds());
  }
  TAliveToken alive = AliveToken();
  TCustomControl::Paint();
  if (alive.Alive())
    RefreshScrollBars();
}

// --- message path ---------------------------------------------------------

TPoint TlxControl::MessagePoint(const TMessage& message) {
  // Mouse messages carry signed 16-bit coordinates, so x = 40000 would arrive as -25536. For
  // controls that large the cursor is asked instead.
  if (HandleAllocated() && (Width() > 32768 || Height() > 32768)) {
    POINT cursor{};
    GetCursorPos(&cursor);
    return ScreenToClient(TPoint(cursor.x, cursor.y));
  }
  return message.Pos();
}

bool TlxControl::DispatchLeftButtonStraight(TMessage& message) {
  // Takes left presses around the inherited WndProc, either at design time on a point the control
  // claims or under automatic drag mode. AfterMouseDown then decides whether a drag begins.
  if ((message.Msg != WM_LBUTTONDOWN && message.Msg != WM_LBUTTONDBLCLK) || Dragging())
    return false;
  const TPoint point = MessagePoint(message);
  const bool designing = IsDesigning();
  const bool wanted =
      designing ? IsDesignHitTestPoint(point.X, point.Y, TShiftState{ssLeft}) : DragMode() == dmAutomatic;
  // A press over a child control takes the normal path.
  if (!wanted || ControlAtPos(message.Pos(), false) != nullptr)
    return false;
  TFlagScope left_down(ControlState(), csLButtonDown);
  Dispatch(message);
  return true;
}

void TlxControl::WndProc(TMessage& message) {
  // Handling the message may free the control; the guard then keeps AfterMessage from running on
  // it.
  TControlLifeGuard guard(this);
  if (!DispatchLeftButtonStraight(message)) {
    // Stays set while the inherited code handles the release; AfterMessage clears it.
    if (message.Msg == WM_RBUTTONUP)
      right_button_released_ = true;
    TCustomControl::WndProc(message);
  }
  if (guard.Alive())
    AfterMessage(message);
}

void TlxControl::AfterMessage(const TMessage& message) {
  switch (message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      FocusChanged();
      break;
    case WM_PAINT: {
      // A change of csParentBackground is noticed by comparing it with the value seen at the
      // previous paint.
      const bool parent_background = ControlStyle().Contains(csParentBackground);
      if (parent_background != last_parent_background_) {
        last_parent_background_ = parent_background;
        ParentBackgroundChanged();
      }
      break;
    }
    case WM_RBUTTONUP:
      right_button_released_ = false;
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      const TMouseButton button =
          message.Msg == WM_LBUTTONDOWN ? mbLeft : (message.Msg == WM_RBUTTONDOWN ? mbRight : mbMiddle);
      TMessage copy = message;
      const TPoint point = MessagePoint(copy);
      // Runs when MouseDown and its handlers are through, so it sees the capture as they left it.
      AfterMouseDown(button, point.X, point.Y);
      break;
    }
    default:
      break;
  }
}

void TlxControl::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_NCCALCSIZE:
      TCustomControl::Dispatch(message);
      // Only a control with scroll bars of its own has their sizes to
      // follow; bars made later take the system's sizes as they are made.
      // A grid makes and frees a window for each detail it shows, and each
      // post was a round trip to the window server and a message more.
      if (HandleAllocated() && size_grip_ != nullptr)
        PostMessageW(WindowHandle(), LX_SCROLLBARMETRICSCHANGED, 0, 0);
      return;
    // Comes by post, so the bars are resized after the frame calculation has returned and not in
    // the middle of it.
    case LX_SCROLLBARMETRICSCHANGED:
      HandleScrollBarMetricsChanged();
      return;
    default:
      TCustomControl::Dispatch(message);
  }
}

void TlxControl::WMPaint(TMessage& message) {
  // Painting beneath a visible drag image would leave traces of it on the screen.
  RunWithDragImageHidden([&] { TCustomControl::WMPaint(message); });
}

void TlxControl::WMEraseBkgnd(TMessage& message) {
  if (ErasesBackground()) {
    TCustomControl::WMEraseBkgnd(message);
    return;
  }
  // A nonzero result tells Windows that the background needs no more erasing, which avoids
  // flicker.
  message.Result = 1;
}

void TlxControl::WMSetCursor(TMessage& message) {
  if (IsDesigning() && drag_drop_phase_ == dpIdle) {
    POINT cursor{};
    GetCursorPos(&cursor);
    const TPoint point = ScreenToClient(TPoint(cursor.x, cursor.y));
    if (IsDesignHitTestPoint(point.X, point.Y, TShiftState{ssLeft})) {
      ::SetCursor(Screen->Cursors(GetCursorAt(point.X, point.Y)));
      // The nonzero result stops Windows from letting anyone else set the cursor.
      message.Result = 1;
      return;
    }
  }
  TCustomControl::WMSetCursor(message);
}

void TlxControl::WMGetDlgCode(TMessage& message) {
  LRESULT code = 0;
  if (wanted_keys_.Contains(wkAll))
    code |= DLGC_WANTALLKEYS;
  if (wanted_keys_.Contains(wkArrows))
    code |= DLGC_WANTARROWS;
  if (wanted_keys_.Contains(wkChars))
    code |= DLGC_WANTCHARS;
  // With Ctrl held, Tab is left to the dialog's navigation even if the control wants tabs.
  if (wanted_keys_.Contains(wkTab) && !lxIsCtrlPressed())
    code |= DLGC_WANTTAB;
  message.Result = code;
}

void TlxControl::WMContextMenu(TMessage& message) {
  // A nonzero result means that the message has been answered already.
  if (message.Result != 0)
    return;
  if (IsDesigning()) {
    TCustomControl::WMContextMenu(message);
    return;
  }
  const TContextMenuMessage context_menu(message);
  TPoint point = context_menu.ScreenPos();
  // A menu asked for by key has no real position, so the test against the client area applies only
  // to the mouse.
  if (!context_menu.FromKeyboard()) {
    point = ScreenToClient(point);
    // A click on the frame is left to the inherited handling.
    if (!ClientRect().Contains(point)) {
      TCustomControl::WMContextMenu(message);
      return;
    }
  }
  bool handled = false;
  TAliveToken alive = AliveToken();
  DoContextPopup(point, handled);
  if (!alive.Alive())
    return;
  message.Result = handled ? 1 : 0;
  // The default handling passes the message on to the parent window, so a control without a menu
  // lets its parent show one.
  if (!handled)
    DefaultHandler(message);
}

void TlxControl::DoContextPopup(TPoint mouse_pos, bool& handled) {
  TAliveToken alive = AliveToken();
  TCustomControl::DoContextPopup(mouse_pos, handled);
  if (!alive.Alive() || handled)
    return;
  // The pair -1, -1 stands for the keyboard. The handler above still sees it; the menu itself
  // opens at the top left corner.
  if (mouse_pos == TPoint(-1, -1))
    mouse_pos = TPoint(0, 0);
  const TPoint screen = ClientToScreen(mouse_pos);
  handled = ShowPopupMenuAt(popup_menu_, screen.X, screen.Y);
}

void TlxControl::WMCancelMode(TMessage& message) {
  TAliveToken alive = AliveToken();
  TCustomControl::WMCancelMode(message);
  if (!alive.Alive())
    return;
  // Ends a drag as not accepted. FinishDragAndDrop holds back the cancel notice while it works,
  // hence the separate call after it.
  FinishDragAndDrop(false);
  if (alive.Alive())
    MouseOperationCanceled();
}

void TlxControl::CNKeyDown(TMessage& message) {
  if (IsPopupMenuShortCut(message)) {
    message.Result = 1;
    return;
  }
  // During a drag every key is swallowed here. Escape alone is sent on as WM_KEYDOWN, so that
  // KeyDown can cancel the drag.
  if (drag_drop_phase_ != dpIdle) {
    if (TKeyMessage(message).CharCode() == VK_ESCAPE && HandleAllocated())
      SendMessageW(WindowHandle(), WM_KEYDOWN, VK_ESCAPE, message.LParam);
    message.Result = 1;
    return;
  }
  TCustomControl::CNKeyDown(message);
}

void TlxControl::CNSysKeyDown(TMessage& message) {
  if (IsPopupMenuShortCut(message)) {
    message.Result = 1;
    return;
  }
  TCustomControl::CNSysKeyDown(message);
}

void TlxControl::KeyDown(uint16_t& key, TShiftState shift) {
  if (key == VK_ESCAPE) {
    TAliveToken alive = AliveToken();
    // Does nothing visible without a drag, and the key still goes on to the inherited handler
    // afterwards.
    FinishDragAndDrop(false);
    if (!alive.Alive())
      return;
  }
  TCustomControl::KeyDown(key, shift);
}

void TlxControl::CMColorChanged(TMessage& message) {
  DoColorChanged();
  TCustomControl::CMColorChanged(message);
}

void TlxControl::CMCursorChanged(TMessage& message) {
  CursorChanged();
  TCustomControl::CMCursorChanged(message);
}

void TlxControl::CMFontChanged(TMessage& message) {
  TCustomControl::CMFontChanged(message);
  FontChanged();
}

void TlxControl::CMVisibleChanged(TMessage& message) {
  TCustomControl::CMVisibleChanged(message);
  VisibleChanged();
}

void TlxControl::CMTextChanged(TMessage& message) {
  TCustomControl::CMTextChanged(message);
  TextChanged();
}

void TlxControl::CMMouseEnter(TMessage& message) {
  TAliveToken alive = AliveToken();
  TCustomControl::CMMouseEnter(message);
  if (!alive.Alive())
    return;
  TControl* control = TMouseEnterLeaveMessage(message).Control();
  // No control in the message means that the pointer entered this control itself.
  DoMouseEnter(control != nullptr ? control : this);
}

void TlxControl::CMMouseLeave(TMessage& message) {
  TAliveToken alive = AliveToken();
  TCustomControl::CMMouseLeave(message);
  if (!alive.Alive())
    return;
  TControl* control = TMouseEnterLeaveMessage(message).Control();
  DoMouseLeave(control != nullptr ? control : this);
}

void TlxControl::CMDesignHitTest(TMessage& message) {
  TCustomControl::CMDesignHitTest(message);
  // A point already claimed by the inherited test is not asked about again.
  if (message.Result != 0)
    return;
  TMouseMessage mouse(message);
  mouse.SetResult(IsDesignHitTestPoint(mouse.Pos().X, mouse.Pos().Y, KeysToShiftState(mouse.Keys())) ? 1 : 0);
}

// --- mouse ----------------------------------------------------------------

void TlxControl::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  // The drag threshold is measured from this point, taken before a focus change can move the
  // control.
  mouse_down_point_ = TPoint(x, y);
  TControlLifeGuard guard(this);
  // Runs on every return below, so the button counts as pressed whenever the control is alive and
  // still holds the capture.
  TScopeExit note_pressed([&] {
    if (guard.Alive() && MouseCapture())
      button_pressed_ = true;
  });
  const bool double_click = shift.Contains(ssDouble);
  // The first press of a double click has already dealt with the focus.
  if (MayFocusOnClickAt(x, y) && !double_click) {
    const TRect before = BoundsRect();
    SetFocus();
    if (!guard.Alive())
      return;
    // The form may already name this control as active while the window focus is elsewhere;
    // SetFocus then changes nothing, and Windows is asked directly.
    TCustomForm* form = GetParentForm(this);
    if (form != nullptr && form->ActiveControl() == this && !IsFocusedControl())
      ::SetFocus(Handle());
    if (!IsFocusedControl() && !AllowsUnfocusedMouseDown()) {
      // The focus was refused, so the press ends here and must not keep the mouse.
      SetMouseCapture(false);
      return;
    }
    // Taking the focus can make a parent scroll and move this control. If Left went from 100 to
    // 80, x = 50 becomes 50 + 100 - 80 = 70, the same spot on the screen.
    x += before.Left - Left();
    y += before.Top - Top();
  }
  if (button == mbLeft && !double_click && CanStartDragAndDropAt(TPoint(x, y))) {
    // The object is made already for a pending drag, as it decides whether to start at once or
    // wait for the threshold.
    TlxDragAndDropObject& object = EnsureDragAndDropObject();
    if (object.StartsImmediately())
      BeginDragAndDrop();
    else
      SetDragDropPhase(dpPending);
  } else {
    // Any other press, such as a right click during a drag, ends the drag as not accepted.
    FinishDragAndDrop(false);
  }
  if (!guard.Alive())
    return;
  BeforeMouseDown(button, shift, x, y);
  if (!guard.Alive())
    return;
  TCustomControl::MouseDown(button, shift, x, y);
}

void TlxControl::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  {
    // The cursor set for this point is temporary; putting the default back keeps it from becoming
    // the control's own cursor.
    const TCursor saved_default = default_cursor_;
    SetCursor(GetCursorAt(x, y));
    default_cursor_ = saved_default;
  }
  TAliveToken alive = AliveToken();
  TCustomControl::MouseMove(shift, x, y);
  if (!alive.Alive())
    return;
  // The move that crosses the threshold starts the drag and is also its first move, since the
  // phase is tested again below.
  if (drag_drop_phase_ == dpPending && !IsInsideDragThreshold(x, y))
    BeginDragAndDrop();
  if (drag_drop_phase_ == dpDragging) {
    bool accepted = false;
    DragAndDropMove(TPoint(x, y), accepted);
  }
}

void TlxControl::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  button_pressed_ = false;
  TAliveToken alive = AliveToken();
  // The drag is completed first, so handlers of the release already find the phase idle.
  // Completing it may free the control.
  FinishMouseOperation();
  if (alive.Alive())
    TCustomControl::MouseUp(button, shift, x, y);
}
