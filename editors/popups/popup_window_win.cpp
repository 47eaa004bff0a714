/*
 * Takes a popup through its life: sizing and placing it by its owner, showing it with or without
 * the focus, running its own message loop if asked to, and closing it. Being on the shown list is
 * what counts as open: ShowPopupFocused lists the popup before its window appears, and ClosePopup
 * unlists it before hiding it. Hooks, deactivation and posted messages end in ClosePopup, which
 * ignores a popup that is not listed. Since event handlers may free the popup, methods hold an
 * AliveToken and test it before touching members again.
 */
#include "editors/popups/popup_window_win.h"

#include <algorithm>

#include "editors/popups/popup_hooks_win.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/screen.h"
#include "platform/toolkit/user_action.h"
#include "ui/foundation/system/control_unit_win.h"
#include "ui/foundation/system/message_window_win.h"

namespace {

// Alt+Enter, Alt alone and Alt+Space would reach the owner form's system
// menu while the popup's own loop runs.
void DropPendingSystemKeys() {
  MSG message;
  // Looks first and removes only on a match, so any other system key stays queued, along with
  // whatever follows it, for normal handling.
  while (PeekMessageW(&message, nullptr, WM_SYSKEYDOWN, WM_SYSKEYDOWN, PM_NOREMOVE)) {
    const WPARAM key = message.wParam;
    if (key != VK_RETURN && key != VK_MENU && key != VK_SPACE)
      return;
    PeekMessageW(&message, nullptr, WM_SYSKEYDOWN, WM_SYSKEYDOWN, PM_REMOVE);
  }
}

bool IsTopmostWindow(HWND window) {
  return window != nullptr && (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

bool SomeStayOnTopFormHidden() {
  for (int32_t index = 0; index < Screen->FormCount(); ++index) {
    TCustomForm* form = Screen->Forms(index);
    if (form->FormStyle() == fsStayOnTop && !form->Visible())
      return true;
  }
  return false;
}

// The owner form keeps its caption active only while a popup is open.
void ReleaseOwnerCaption(TControl* owner) {
  // With a popup still listed, CallWndProcHook would swallow the message for its owner's form; on
  // an empty list it gets through. An active form and an MDI frame keep their captions.
  if (!lxShownPopups().empty() || owner == nullptr)
    return;
  TCustomForm* form = GetParentForm(owner);
  if (form != nullptr && form->HandleAllocated() && form->FormStyle() != fsMDIForm && !form->Active())
    SendMessageW(form->WindowHandle(), WM_NCACTIVATE, FALSE, 0);
}

}  // namespace

TWinControl* lxPickPopupFocusControl(TlxCustomPopupWindow* popup, TWinControl* requested) {
  // The requested control wins only if it can take the focus and is a tab stop; next comes the
  // first one in tab order, then the popup itself, so the result is not null.
  if (requested != nullptr && requested->CanFocus() && requested->TabStop())
    return requested;
  if (TWinControl* first = popup->FindNextControl(nullptr, true, true, false))
    return first;
  return popup;
}

void lxPostPopupClose(TlxCustomPopupWindow* popup) {
  // Posting lets the handler now running finish before HandleAsyncClose acts, which matters when
  // the popup's own control asks for the close.
  if (popup != nullptr && popup->HandleAllocated())
    PostMessageW(popup->WindowHandle(), LX_POPUP_CLOSE, 0, 0);
}

TlxCustomPopupWindow::TlxCustomPopupWindow(TControl* owner_control) : TlxPopupWindow(nullptr) {
  SetFormStyle(fsNormal);
  SetVisible(false);
  style_ = GetStyleItemClass().Create(this, false, nullptr, csNormal);
  style_->SetChangeHandler([this](TObject*) { HandleStyleChange(); });
  view_info_ = CreateUnowned<TlxContainerViewInfo>(GetViewInfoClass());
  SetOwnerControl(owner_control);
  // With key preview the popup's KeyDown sees keys before the focused control does, which its
  // handling of Escape relies on.
  SetKeyPreview(true);
}

TlxCustomPopupWindow::~TlxCustomPopupWindow() {
  // Set before the popup leaves the list, as that step can already touch the hooks. The style's
  // handler is cut off last, because it captures this object.
  destroying_ = true;
  lxRemoveShownPopup(this);
  style_->SetChangeHandler(nullptr);
}

void TlxCustomPopupWindow::FireClosed(int32_t reason) {
  if (OnClosed)
    OnClosed(this, reason);
}

void TlxCustomPopupWindow::FireClosing(int32_t reason) {
  if (OnClosing)
    OnClosing(this, reason);
}

void TlxCustomPopupWindow::FireShowed() {
  if (OnShowed)
    OnShowed(this);
}

void TlxCustomPopupWindow::FireShowing() {
  if (OnShowing)
    OnShowing(this);
}

bool TlxCustomPopupWindow::AllowsSysKey(uint16_t key) const {
  // The range holds Page Up, Page Down, End, Home and the four arrows. With F4 these are the
  // system keys GetMessageHook lets through, so Alt+Down and Alt+F4 still work.
  return (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_F4;
}

bool TlxCustomPopupWindow::HandleOwnerMouseDown(HWND /*window*/, UINT /*message*/, const TPoint& /*screen_point*/,
                                                TShiftState /*shift*/) {
  // True would claim the press: CloseForPress then discards it, or, if it hit the owner, only
  // marks the popup as closed by the owner's click.
  return false;
}

void TlxCustomPopupWindow::FitToWorkArea(TPoint& point) {
  if (!AdjustsToWorkArea())
    return;
  const TRect area = lxWorkAreaAtPoint(point);
  int32_t width = Width();
  int32_t height = Height();
  // What sticks out is cut off, not shifted. With the area's left edge at 0, X at -30 and a width
  // of 200, X becomes 0 and the width 170.
  if (point.X < area.Left) {
    width -= area.Left - point.X;
    point.X = area.Left;
  }
  if (point.Y < area.Top) {
    height -= area.Top - point.Y;
    point.Y = area.Top;
  }
  // The far edges are cut the same way: X at 1800 in an area ending at 1920 leaves a width of 120.
  // SetBounds applies only the size here; the caller moves the window to the point.
  width = std::min(width, area.Right - point.X);
  height = std::min(height, area.Bottom - point.Y);
  SetBounds(Left(), Top(), width, height);
  // A window that keeps less than the requested height (its constraints)
  // and sits on the top edge moves down by the difference.
  if (Height() != height && point.Y == area.Top)
    point.Y += height - Height();
}

void TlxCustomPopupWindow::ShowPopupFocused(TWinControl* control) {
  if (lxIsShownPopup(this) || !IsOwnerControlVisible())
    return;
  const TAliveToken alive = AliveToken();
  InheritOwnerFont();
  // The order counts: the position may depend on the size, and the fit to the work area needs
  // both.
  CalcSize();
  TPoint point;
  CalcPosition(point);
  FitToWorkArea(point);
  {
    TlxPopupOperationScope operation(this, true);
    // Listed before the window appears, so the hooks already run when showing it takes the
    // activation from the owner's form.
    lxAddShownPopup(this);
    FireShowing();
    if (!alive.Alive())
      return;
    SetBounds(point.X, point.Y, Width(), Height());
    Show();
    if (!alive.Alive())
      return;
    // A popup that takes the focus always gets a target; one that does not uses the control it was
    // given, which may be null. The weak reference lets ChangeWindowMode reopen with the same
    // target.
    TWinControl* focus = captures_focus_ ? lxPickPopupFocusControl(this, control) : control;
    focused_control_ = TWeakRef<TWinControl>(focus);
    if (focus != nullptr && focus->CanFocus())
      focus->SetFocus();
    if (!alive.Alive())
      return;
    TCustomForm* owner_form = OwnerControl() != nullptr ? GetParentForm(OwnerControl()) : nullptr;
    // Topmost is also used for a popup without the focus or without an owner form, and over an
    // owner that is itself topmost, which would otherwise cover it.
    const bool topmost = owner_form == nullptr || IsTopmostWindow(owner_form->WindowHandle()) || !captures_focus_ ||
                         SomeStayOnTopFormHidden();
    if (HandleAllocated())
      SetWindowPos(WindowHandle(), topmost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
                   SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
  }
  // Clears a result left from an earlier showing, which would end the local loop on its first
  // turn.
  SetModalResult(mrNone);
  FireShowed();
  // With its own loop this call returns only after the popup has closed; otherwise it returns at
  // once and the popup stays open.
  if (alive.Alive() && captures_focus_ && modal_loop_)
    RunLocalLoop();
}

void TlxCustomPopupWindow::RunLocalLoop() {
  // A popup freed inside its own loop ends the loop; nothing of it is
  // touched afterwards.
  const TAliveToken alive = AliveToken();
  // The presses in the popup are the user's actions of their own, not the
  // one that opened it.
  const TModalLoopScope modal_loop;
  while (alive.Alive() && Visible() && !Application->Terminated()) {
    DropPendingSystemKeys();
    if (ModalResult() != mrNone) {
      if (CloseQuery()) {
        if (!alive.Alive())
          return;
        CloseOnModalResult();
      } else if (alive.Alive()) {
        // The refused result is cleared, or each further turn of the loop would ask CloseQuery
        // again.
        SetModalResult(mrNone);
      }
      if (!alive.Alive() || !Visible())
        return;
    }
    Application->HandleMessage();
  }
}

bool TlxCustomPopupWindow::SetFocusedControl(TWinControl* control) {
  // Moving the focus sends CM_ACTIVATE and CM_DEACTIVATE between forms; under the lock
  // CallWndProcHook swallows them.
  lxChangePopupActivationLock(true);
  TScopeExit unlock([] { lxChangePopupActivationLock(false); });
  return TlxPopupWindow::SetFocusedControl(control);
}

void TlxCustomPopupWindow::ClosePopup() {
  if (!lxIsShownPopup(this))
    return;
  const TAliveToken alive = AliveToken();
  const TWeakRef<TControl> owner(OwnerControl());
  // Declared first and therefore run last, after the lock is released and the popup is off the
  // list, which ReleaseOwnerCaption needs to find empty.
  TScopeExit release_owner_caption([&] {
    if (alive.Alive())
      ReleaseOwnerCaption(owner.Get());
  });
  lxChangePopupActivationLock(true);
  TScopeExit unlock([] { lxChangePopupActivationLock(false); });
  {
    TlxPopupOperationScope operation(this, false);
    // Unlisted before any event fires, so a ClosePopup called from a handler returns at the check
    // above and the events do not fire twice.
    lxRemoveShownPopup(this);
    {
      // Off the list no hook closes the popup any more: it is hidden
      // whatever OnClosing raises, or it would stay on the screen for good.
      TScopeExit hide([&] {
        if (alive.Alive())
          HideClosedWindow();
      });
      FireClosing(0);
    }
    if (!alive.Alive())
      return;
    // Reached only if OnClosing neither threw nor freed the popup; by now the window is hidden.
    FireClosed(0);
  }
}

void TlxCustomPopupWindow::HideClosedWindow() {
  const TAliveToken alive = AliveToken();
  if (HandleAllocated()) {
    ShowWindow(WindowHandle(), SW_HIDE);
    const HWND capture = GetCapture();
    // A hidden window that kept the capture would go on receiving the mouse, so it is given up if
    // the popup or a child of it holds it.
    if (capture != nullptr && (capture == WindowHandle() || IsChild(WindowHandle(), capture)))
      ReleaseCapture();
  }
  if (alive.Alive())
    Hide();
}

void TlxCustomPopupWindow::HandleAsyncClose() {
  const TAliveToken alive = AliveToken();
  const TWeakRef<TControl> owner(OwnerControl());
  ChangeCloseLock(true);
  {
    TScopeExit unlock([&] {
      if (alive.Alive())
        ChangeCloseLock(false);
    });
    ClosePopup();
  }
  // Sending WM_SETFOCUS runs the owner's handling of the message but does not itself move the
  // system's focus.
  if (auto* control = dynamic_cast<TWinControl*>(owner.Get()); control != nullptr && control->HandleAllocated())
    SendMessageW(control->WindowHandle(), WM_SETFOCUS, 0, 0);
}

void TlxCustomPopupWindow::GetOwnerScreenBounds(TRect& rect) {
  TControl* owner = OwnerControl();
  if (owner == nullptr) {
    TlxPopupWindow::GetOwnerScreenBounds(rect);
    return;
  }
  rect = owner->BoundsRect();
  auto* windowed = dynamic_cast<TWinControl*>(owner);
  const bool child_window = windowed != nullptr && windowed->HandleAllocated() &&
                            (GetWindowLongPtrW(windowed->WindowHandle(), GWL_STYLE) & WS_CHILD) != 0;
  // Bounds are relative to the parent, except for a window without WS_CHILD, whose bounds are
  // already on the screen. An owner at (10, 20) in a parent whose client origin is (300, 200)
  // gives (310, 220).
  const bool convert = windowed != nullptr ? child_window : owner->Parent() != nullptr;
  if (convert && owner->Parent() != nullptr) {
    const TPoint origin = owner->Parent()->ClientToScreen(TPoint(0, 0));
    rect = rect.Offset(origin.X, origin.Y);
  }
}

void TlxCustomPopupWindow::ChangeCloseLock(bool up) {
  if (up)
    close_lock_.Begin();
  else
    close_lock_.End();
}

bool TlxCustomPopupWindow::IsMouseCaptured() const {
  return WindowHandle() != nullptr && GetCapture() == WindowHandle();
}

bool TlxCustomPopupWindow::IsOwnerControlVisible() const {
  // An owner that is missing or has no window of its own counts as not visible, so
  // ShowPopupFocused does not open the popup.
  auto* owner = dynamic_cast<TWinControl*>(OwnerControl());
  return owner != nullptr && owner->HandleAllocated() && IsWindowVisible(owner->WindowHandle());
}

bool TlxCustomPopupWindow::IsFocusWithin() {
  if (!lxIsShownPopup(this) || !captures_focus_)
    return false;
  return lxControlOwnsWindow(this, GetFocus(), true);
}

void TlxCustomPopupWindow::RecreateIfHandle() {
  if (HandleAllocated())
    RecreateWnd();
}

void TlxCustomPopupWindow::ChangeFocusCapture(bool value) { ChangeWindowMode(captures_focus_, value); }

void TlxCustomPopupWindow::ChangeTopmostMode(bool value) { ChangeWindowMode(topmost_, value); }

void TlxCustomPopupWindow::ChangeWindowMode(bool& mode, bool value) {
  if (value == mode)
    return;
  mode = value;
  // Both modes live in the window's styles: a new window, and a shown
  // popup opens again in it.
  RecreateIfHandle();
  if (!lxIsShownPopup(this))
    return;
  // The reopening is a full one: the closing, closed, showing and showed events all fire again.
  // The focus target comes from a weak reference and is null if that control has been freed.
  ClosePopup();
  ShowPopupFocused(focused_control_.Get());
}

void TlxCustomPopupWindow::HandleDeactivate() {
  if (IsCloseLocked())
    return;
  const TAliveToken alive = AliveToken();
  const HWND active = GetActiveWindow();
  const std::vector<TlxCustomPopupWindow*> shown = lxShownPopups();
  bool met_active = false;
  // Closes from the newest down to the popup whose window is now active. With A, B and C shown and
  // A activated, C and B close and A stays. If none is active, every enabled popup without a close
  // lock goes.
  for (size_t index = shown.size(); index-- > 0;) {
    TlxCustomPopupWindow* popup = shown[index];
    if (!lxIsShownPopup(popup))
      continue;
    if (popup->WindowHandle() == active) {
      met_active = true;
      break;
    }
    if (popup->Enabled() && !popup->IsCloseLocked())
      popup->ClosePopup();
  }
  // Covers this popup when the walk skipped it, for instance because it is disabled; if it has
  // already closed, the call does nothing.
  if (alive.Alive() && !met_active && !lxShownPopups().empty())
    ClosePopup();
}

void TlxCustomPopupWindow::Deactivate() {
  const TAliveToken alive = AliveToken();
  TForm::Deactivate();
  if (alive.Alive())
    HandleDeactivate();
}

void TlxCustomPopupWindow::VisibleChanged() {
  if (Visible() || !captures_focus_)
    return;
  auto* owner = dynamic_cast<TWinControl*>(OwnerControl());
  if (owner == nullptr)
    return;
  TCustomForm* form = GetParentForm(owner);
  if (form == nullptr || form->ComponentState().Contains(csDesigning))
    return;
  // When the popup disappears the system may hand the focus to the form's bare window; it is
  // passed on to the owner control.
  if (form->HandleAllocated() && GetFocus() == form->WindowHandle() && owner->CanFocus())
    owner->SetFocus();
}

void TlxCustomPopupWindow::KeyDown(uint16_t& key, TShiftState shift) {
  if (key == VK_ESCAPE && lxIsShownPopup(this) && IsMouseCaptured()) {
    // The first Escape only ends a mouse capture, such as a drag. The key is zeroed so nothing
    // else acts on it, and a second Escape takes the usual way.
    ReleaseCapture();
    key = 0;
    return;
  }
  TlxPopupWindow::KeyDown(key, shift);
}

void TlxCustomPopupWindow::CreateParams(TCreateParams& params) {
  TlxPopupWindow::CreateParams(params);
  TCustomForm* owner_form = OwnerControl() != nullptr ? GetParentForm(OwnerControl()) : nullptr;
  if (captures_focus_) {
    // For a WS_POPUP window this makes the form its owner, so the system keeps the popup above it.
    if (owner_form != nullptr)
      params.WndParent = owner_form->Handle();
    params.Style = (params.Style | WS_POPUP) & ~static_cast<DWORD>(WS_CHILD);
    params.ExStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
    if (topmost_ && (owner_form == nullptr || IsTopmostWindow(owner_form->WindowHandle())))
      params.ExStyle |= WS_EX_TOPMOST;
  } else {
    // Replaces the whole style. A child window cannot be created without a parent, so the shared
    // message window serves as one until CreateWnd detaches the popup.
    params.Style = WS_CHILD;
    params.ExStyle = (params.ExStyle | WS_EX_TOOLWINDOW) & ~static_cast<DWORD>(WS_EX_TOPMOST | WS_EX_APPWINDOW);
    if (params.WndParent == nullptr || owner_form == nullptr)
      if (TlxMessageWindow* shared = lxSharedMessageWindow())
        params.WndParent = shared->Handle();
  }
  params.Style |= WS_CLIPCHILDREN;
}

void TlxCustomPopupWindow::CreateWindowHandle(const TCreateParams& params) {
  // The creation messages count as a popup's for the hooks.
  const bool listed = lxIsShownPopup(this);
  // An unlisted popup is listed just for the creation; one already listed keeps its place and is
  // not taken off afterwards.
  if (!listed)
    lxAddShownPopup(this);
  TScopeExit unlist([this, listed] {
    if (!listed)
      lxRemoveShownPopup(this);
  });
  TlxPopupWindow::CreateWindowHandle(params);
}

void TlxCustomPopupWindow::CreateWnd() {
  TlxPopupWindow::CreateWnd();
  // A non-activating popup shows as a top-level window that keeps its
  // child style, so the system never activates it.
  if (!captures_focus_ && HandleAllocated())
    ::SetParent(WindowHandle(), nullptr);
}

void TlxCustomPopupWindow::AdjustClientRect(TRect& rect) {
  // Once the view info has computed a client area, it decides where aligned children go; an empty
  // one leaves that to the base class.
  if (!view_info_->ClientRect.IsEmpty()) {
    rect = view_info_->ClientRect;
    return;
  }
  TlxPopupWindow::AdjustClientRect(rect);
}

void TlxCustomPopupWindow::Paint() {
  view_info_->Draw(LxCanvas());
  TlxPopupWindow::Paint();
}

void TlxCustomPopupWindow::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_ERASEBKGND:
      if (!ErasesBackground()) {
        // A nonzero result tells the system that the background is done, so it is not erased
        // before Paint.
        message.Result = 1;
        return;
      }
      break;
    case WM_ACTIVATEAPP:
      // The hooks decide what closes; the base popup's own closing stays out.
      message.Result = 0;
      return;
    case LX_POPUP_CLOSE:
      HandleAsyncClose();
      return;
    case LX_POPUP_REOPEN:
      ShowPopupFocused(focused_control_.Get());
      return;
    case CM_CHILDKEY:
      HandleShortCut(message);
      return;
    default:
      break;
  }
  TlxPopupWindow::WndProc(message);
}

void TlxCustomPopupWindow::HandleShortCut(TMessage& message) {
  const TAliveToken alive = AliveToken();
  TlxPopupWindow::WndProc(message);
  if (message.Result != 0 || !alive.Alive())
    return;
  // The popup stands in for its owner while it is open: what the owner's
  // form would take as a shortcut (its menu's) still works from inside it.
  TControl* owner = OwnerControl();
  TCustomForm* owner_form = owner != nullptr ? GetParentForm(owner) : nullptr;
  // Without the test against this popup, Perform would come back here without end. If the owner's
  // form is another popup, it passes the key on to its own owner's form in turn.
  if (owner_form == nullptr || owner_form == this)
    return;
  message.Result = owner_form->Perform(CM_CHILDKEY, message.WParam, message.LParam);
}
