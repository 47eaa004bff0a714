/*
 * Carries a form from construction through showing, closing and release, and keeps track of which
 * control inside it has the focus. Property setters either rebuild the window, whose styles come
 * from CreateParams, or change the living window in place. Show and Hide lead to CMShowingChanged,
 * which runs the handlers and shows or hides the window; ShowModal adds a message loop that a
 * modal result ends. Activation messages reach SetActive, which hands the keyboard to the active
 * control, while SetFocusedControl sends exit and enter messages along the parent chain. Event
 * handlers may free the form, so code that runs them checks an alive token before it touches
 * members again.
 */
#include "platform/toolkit/form.h"

#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/callback_error.h"
#include "platform/toolkit/menus.h"
#include "platform/toolkit/screen.h"
#include "platform/toolkit/user_action.h"

namespace {

constexpr const char* kCannotFocus = "Cannot focus a disabled or invisible window";

// Shared by ShowModal and its enumeration callback: the window to leave alone, the windows
// actually disabled, and an error to carry out of the system's call.
struct DisabledWindows {
  HWND keep = nullptr;
  std::vector<HWND> windows;
  TCallbackError error;
};

BOOL CALLBACK DisableThreadWindow(HWND window, LPARAM data) {
  auto* state = reinterpret_cast<DisabledWindows*>(data);
  // Windows that are already disabled stay off the list, so leaving the modal state does not
  // enable them. With two nested modal forms, the inner one gives back only what it disabled
  // itself.
  if (window == state->keep || !IsWindowVisible(window) || !IsWindowEnabled(window))
    return TRUE;
  // A window is disabled only once it is listed to be enabled again.
  if (!state->error.Run([&] { state->windows.push_back(window); }))
    return FALSE;
  EnableWindow(window, FALSE);
  return TRUE;
}

}  // namespace

TCustomForm::TCustomForm(TComponent* owner) : TCustomControl(owner) {
  ControlStyle() = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 320, 240);
  // The qualified call sets the flag in the base; a form starts hidden, and ShowModal refuses one
  // that is already visible.
  TControl::SetVisible(false);
  SetColor(clBtnFace);
  SetParentFont(false);
  pixels_per_inch_ = Screen->PixelsPerInch();
  Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
  Destroying();
  // The window goes while the object is still a TCustomForm, so messages sent during its
  // destruction still find this class's handlers.
  if (WindowHandle() != nullptr)
    DestroyHandle();
  Screen->RemoveForm(this);
}

void TCustomForm::AfterConstruction() {
  if (created_)
    return;
  // Set before the handler runs, so a second call, even one from inside OnCreate, does not raise
  // the event again.
  created_ = true;
  if (OnCreate)
    OnCreate(this);
}

void TCustomForm::BeforeDestruction() {
  if (destroy_notified_)
    return;
  destroy_notified_ = true;
  // The form is marked as being destroyed before OnDestroy, which still sees a complete object
  // because Free deletes it only afterwards.
  Destroying();
  if (OnDestroy)
    OnDestroy(this);
}

void TCustomForm::Free() {
  BeforeDestruction();
  delete this;
}

// Posting lets a handler of this form ask for its release and still return into a living object.
// Without a window there is nowhere to post to and the form is deleted at once, so callers must
// not use it after this call.
void TCustomForm::Release() {
  if (WindowHandle() != nullptr)
    PostMessageW(WindowHandle(), CM_RELEASE, 0, 0);
  else
    Free();
}

void TCustomForm::CMRelease(TMessage&) { Free(); }

// --- window ------------------------------------------------------------------------

void TCustomForm::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  // Plain assignment drops the styles the base chose; the cases below build on these two values
  // alone.
  params.Style = WS_CLIPCHILDREN;
  params.ExStyle = WS_EX_CONTROLPARENT;
  params.WndParent = nullptr;
  switch (border_style_) {
    case bsNone:
      params.Style |= WS_POPUP;
      break;
    case bsSingle:
      params.Style |= WS_CAPTION | WS_BORDER;
      break;
    case bsSizeable:
      params.Style |= WS_CAPTION | WS_THICKFRAME;
      break;
    case bsDialog:
      params.Style |= WS_POPUP | WS_CAPTION;
      params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      break;
    case bsToolWindow:
      params.Style |= WS_CAPTION;
      params.ExStyle |= WS_EX_TOOLWINDOW;
      break;
    case bsSizeToolWin:
      params.Style |= WS_CAPTION | WS_THICKFRAME;
      params.ExStyle |= WS_EX_TOOLWINDOW;
      break;
  }
  if (border_style_ != bsNone && border_icons_.Contains(biSystemMenu)) {
    params.Style |= WS_SYSMENU;
    // Only these two borders get minimize and maximize boxes. The system does not show the help
    // button beside them, so a bsDialog form with biMaximize and biHelp gets help, while a
    // bsSizeable one with the same icons gets the maximize box.
    const bool boxes_allowed = border_style_ == bsSingle || border_style_ == bsSizeable;
    if (boxes_allowed && border_icons_.Contains(biMinimize))
      params.Style |= WS_MINIMIZEBOX;
    if (boxes_allowed && border_icons_.Contains(biMaximize))
      params.Style |= WS_MAXIMIZEBOX;
    if (border_icons_.Contains(biHelp) && (params.Style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) == 0)
      params.ExStyle |= WS_EX_CONTEXTHELP;
  }
  if (!Enabled())
    params.Style |= WS_DISABLED;
  if (form_style_ == fsStayOnTop)
    params.ExStyle |= WS_EX_TOPMOST;
  if (alpha_blend_ || transparent_color_)
    params.ExStyle |= WS_EX_LAYERED;
  // A form placed in another control (docked there) is a child window of it.
  if (Parent() != nullptr) {
    // Runs last because it cancels earlier choices: caption, border and popup bits go, as WS_POPUP
    // and WS_CHILD exclude each other. Only clipping and the disabled state survive.
    params.Style = (params.Style & (WS_CLIPCHILDREN | WS_DISABLED)) | WS_CHILD | WS_CLIPSIBLINGS;
    params.ExStyle &= WS_EX_CONTROLPARENT;
    params.WndParent = Parent()->Handle();
  }
}

void TCustomForm::CreateWnd() {
  TCustomControl::CreateWnd();
  // A window created with WS_EX_LAYERED stays invisible until its attributes are set, and a
  // recreated window has lost the earlier ones.
  UpdateLayeredAttributes();
}

TRect TCustomForm::NonClientMargins() {
  TCreateParams params;
  // Only the styles matter here; no window (or parent window) is made.
  params.Style = WS_CAPTION;
  TCustomForm::CreateParams(params);
  RECT frame{0, 0, 0, 0};
  const BOOL has_menu = FormMenu(*this) != nullptr && Parent() == nullptr;
  // Growing an empty client rectangle yields the frame itself, with left and top negative. A
  // result of (-8, -31, 8, 8) becomes the margins 8, 31, 8, 8.
  AdjustWindowRectEx(&frame, params.Style, has_menu, params.ExStyle);
  return Rect(-frame.left, -frame.top, frame.right, frame.bottom);
}

// The size is applied at once and, while reading, also remembered: a property read later, such as
// the border style, can change the frame and with it the client area. Loaded then applies it
// again.
void TCustomForm::SetLoadedClientWidth(int32_t width) {
  SetClientWidth(width);
  if (ComponentState().Contains(csReading))
    loaded_client_width_ = width;
}

void TCustomForm::SetLoadedClientHeight(int32_t height) {
  SetClientHeight(height);
  if (ComponentState().Contains(csReading))
    loaded_client_height_ = height;
}

void TCustomForm::Loaded() {
  TCustomControl::Loaded();
  // -1 means that no size was read, so a stored 0 still counts. Taking the values out here keeps a
  // later Loaded from applying them again.
  const int32_t width = std::exchange(loaded_client_width_, -1);
  const int32_t height = std::exchange(loaded_client_height_, -1);
  if (width >= 0)
    SetClientWidth(width);
  if (height >= 0)
    SetClientHeight(height);
}

void TCustomForm::WMNCDestroy(TMessage& message) {
  // Otherwise the flag would outlive the window, and SetActive would ignore the activation of the
  // next one as no change.
  active_ = false;
  TCustomControl::WMNCDestroy(message);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle style) {
  if (style == border_style_)
    return;
  border_style_ = style;
  RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons icons) {
  if (icons == border_icons_)
    return;
  border_icons_ = icons;
  RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle style) {
  if (style == form_style_)
    return;
  form_style_ = style;
  // The topmost state can change on a living window, so nothing is rebuilt; without a window,
  // CreateParams picks the style up later.
  if (WindowHandle() != nullptr)
    SetWindowPos(WindowHandle(), style == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

TWindowState TCustomForm::WindowState() const {
  // A visible window is asked directly, since the user can minimize or maximize it without going
  // through SetWindowState. Otherwise the answer is the state last requested.
  if (WindowHandle() != nullptr && IsWindowVisible(WindowHandle())) {
    if (IsIconic(WindowHandle()))
      return wsMinimized;
    if (IsZoomed(WindowHandle()))
      return wsMaximized;
    return wsNormal;
  }
  return window_state_;
}

void TCustomForm::SetWindowState(TWindowState state) {
  window_state_ = state;
  if (WindowHandle() == nullptr || !Showing())
    return;
  // Indexed by the state, so the order must match TWindowState: normal, minimized, maximized. The
  // table in CMShowingChanged depends on the same order.
  static constexpr int kShowCommands[] = {SW_RESTORE, SW_MINIMIZE, SW_MAXIMIZE};
  ShowWindow(WindowHandle(), kShowCommands[state]);
}

// --- layered windows ---------------------------------------------------------------

void TCustomForm::SetAlphaBlend(bool value) {
  if (value == alpha_blend_)
    return;
  alpha_blend_ = value;
  UpdateLayeredAttributes();
}

void TCustomForm::SetAlphaBlendValue(uint8_t value) {
  if (value == alpha_blend_value_)
    return;
  alpha_blend_value_ = value;
  UpdateLayeredAttributes();
}

void TCustomForm::SetTransparentColor(bool value) {
  if (value == transparent_color_)
    return;
  transparent_color_ = value;
  UpdateLayeredAttributes();
}

void TCustomForm::SetTransparentColorValue(TColor color) {
  if (color == transparent_color_value_)
    return;
  transparent_color_value_ = color;
  UpdateLayeredAttributes();
}

// Brings the window in line with the four blending fields. Without a window it does nothing, as
// CreateWnd calls it again.
void TCustomForm::UpdateLayeredAttributes() {
  HWND window = WindowHandle();
  if (window == nullptr)
    return;
  const bool layered = alpha_blend_ || transparent_color_;
  LONG_PTR ex_style = GetWindowLongPtrW(window, GWL_EXSTYLE);
  if (!layered) {
    if ((ex_style & WS_EX_LAYERED) != 0) {
      SetWindowLongPtrW(window, GWL_EXSTYLE, ex_style & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
      // Once the style is gone, the frame and the child windows must be painted afresh, as the
      // system no longer composes the window from its layered content.
      RedrawWindow(window, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    return;
  }
  // The style has to be there first, or SetLayeredWindowAttributes fails.
  if ((ex_style & WS_EX_LAYERED) == 0)
    SetWindowLongPtrW(window, GWL_EXSTYLE, ex_style | WS_EX_LAYERED);
  DWORD flags = 0;
  if (alpha_blend_)
    flags |= LWA_ALPHA;
  if (transparent_color_)
    flags |= LWA_COLORKEY;
  // Both values are passed, but the flags decide which one counts: with only transparent_color_
  // set, the alpha value is ignored.
  SetLayeredWindowAttributes(window, ColorToColorRef(transparent_color_value_), alpha_blend_value_, flags);
}

// --- showing -----------------------------------------------------------------------

void TCustomForm::Show() {
  SetVisible(true);
  // Brings a form that was already visible to the front; as SWP_NOACTIVATE is missing, this also
  // activates it.
  if (WindowHandle() != nullptr)
    SetWindowPos(WindowHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void TCustomForm::ApplyPosition() {
  TRect area;
  switch (position_) {
    case poScreenCenter:
      area = Rect(0, 0, Screen->Width(), Screen->Height());
      break;
    case poDesktopCenter:
      area = Screen->DesktopRect();
      break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
      // An owner that is null or not a form gives null here, and the form is then centred on the
      // screen instead.
      TCustomForm* reference =
          position_ == poMainFormCenter ? Application->MainForm() : dynamic_cast<TCustomForm*>(Owner());
      if (reference == nullptr || reference == this)
        area = Rect(0, 0, Screen->Width(), Screen->Height());
      else
        area = reference->BoundsRect();
      break;
    }
    default:
      return;
  }
  // A 320 by 240 form on a 1920 by 1080 area lands at 800, 420. A form larger than the area gets a
  // negative offset and sticks out equally on both sides.
  SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2, Width(), Height());
}

void TCustomForm::CMShowingChanged(TMessage&) {
  HWND window = WindowHandle();
  if (Showing()) {
    const TAliveToken alive = AliveToken();
    // OnShow runs before the window appears, so changes it makes are not seen happening. It may
    // also free the form, which is why the token is tested before WindowHandle() is read.
    DoShow();
    if (!alive.Alive() || WindowHandle() == nullptr)
      return;
    ApplyPosition();
    static constexpr int kShowCommands[] = {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};
    ShowWindow(window, kShowCommands[window_state_]);
    // If showing the window already brought WM_ACTIVATE, active_ is set and this is skipped.
    if (!active_ && GetActiveWindow() == window)
      SetActive(true);
    return;
  }
  ShowWindow(window, SW_HIDE);
  DoHide();
}

void TCustomForm::DoShow() {
  if (OnShow)
    OnShow(this);
}

void TCustomForm::DoHide() {
  if (OnHide)
    OnHide(this);
}

void TCustomForm::Paint() {
  if (OnPaint)
    OnPaint(this);
}

TModalResult TCustomForm::ShowModal() {
  if (Visible() || !Enabled() || modal_)
    throw EInvalidOperation("Cannot make a visible window modal");
  // A control in the middle of a mouse drag would keep receiving the mouse although its window is
  // about to be disabled, so it is told to stop first.
  if (HWND capture = GetCapture())
    SendMessageW(capture, WM_CANCELMODE, 0, 0);
  ReleaseCapture();
  modal_ = true;
  HWND previous_active = GetActiveWindow();
  DisabledWindows disabled;
  const TAliveToken alive = AliveToken();
  // What the caller gets if the form is freed while the loop runs.
  TModalResult result = mrCancel;
  {
    // Declared first, run last: the windows are enabled again before a
    // failed modal loop hides the form.
    TScopeFail leave_modal([&] {
      if (alive.Alive()) {
        modal_ = false;
        Hide();
      }
    });
    // Uses only the local list, so it also works when the form no longer exists.
    TScopeExit enable_windows([&] {
      for (HWND window : disabled.windows)
        EnableWindow(window, TRUE);
    });
    // Cleared before Show, so a result set by an OnShow handler survives and ends the loop after
    // its first pass.
    modal_result_ = mrNone;
    Show();
    disabled.keep = WindowHandle();
    EnumThreadWindows(GetCurrentThreadId(), &DisableThreadWindow, reinterpret_cast<LPARAM>(&disabled));
    // An exception must not travel through the system's enumeration, so one caught in the callback
    // is thrown here, where the scope guards undo the modal state.
    disabled.error.ThrowIfAny();
    Perform(CM_ACTIVATE);
    const TModalLoopScope modal_loop;
    while (alive.Alive()) {
      Application->HandleMessage();
      if (!alive.Alive())
        break;
      // Termination ends the loop without asking CloseQuery. Otherwise CloseModal may put the
      // result back to mrNone, and the loop carries on as if nothing had been chosen.
      if (Application->Terminated())
        modal_result_ = mrCancel;
      else if (modal_result_ != mrNone)
        CloseModal();
      if (modal_result_ != mrNone)
        break;
    }
    if (alive.Alive()) {
      result = modal_result_;
      Perform(CM_DEACTIVATE);
      Hide();
    }
  }
  if (previous_active != nullptr && IsWindow(previous_active))
    SetActiveWindow(previous_active);
  if (alive.Alive())
    modal_ = false;
  return result;
}

// Decides whether a modal result may stand: a refused query or caNone clears it. caHide needs
// nothing here because ShowModal hides the form itself, and caFree posts the release so that
// ShowModal can still read the result.
void TCustomForm::CloseModal() {
  TCloseAction action = caHide;
  const TAliveToken alive = AliveToken();
  if (!CloseQuery()) {
    if (alive.Alive())
      modal_result_ = mrNone;
    return;
  }
  if (!alive.Alive())
    return;
  DoClose(action);
  if (!alive.Alive())
    return;
  if (action == caNone)
    modal_result_ = mrNone;
  else if (action == caFree)
    Release();
}

bool TCustomForm::CloseQuery() {
  bool can_close = true;
  if (OnCloseQuery)
    OnCloseQuery(this, can_close);
  return can_close;
}

void TCustomForm::DoClose(TCloseAction& action) {
  if (OnClose)
    OnClose(this, action);
}

void TCustomForm::Close() {
  if (modal_) {
    // Only leaves a result for the modal loop, whose CloseModal then asks the query and runs
    // OnClose; asking here too would raise both events twice.
    modal_result_ = mrCancel;
    return;
  }
  const TAliveToken alive = AliveToken();
  if (!CloseQuery() || !alive.Alive())
    return;
  TCloseAction action = caHide;
  DoClose(action);
  if (!alive.Alive() || action == caNone)
    return;
  // For the main form, whatever action is left other than caNone ends the application, even
  // caMinimize.
  if (Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  switch (action) {
    case caHide:
      Hide();
      break;
    case caMinimize:
      SetWindowState(wsMinimized);
      break;
    case caFree:
      Release();
      break;
    case caNone:
      break;
  }
}

void TCustomForm::WMClose(TMessage&) { Close(); }

void TCustomForm::WMSysCommand(TMessage& message) {
  // Alt+F4 and the close box arrive as SC_CLOSE, which the system turns
  // into WM_CLOSE.
  DefaultHandler(message);
}

// --- activation and focus -------------------------------------------------------------

void TCustomForm::WMActivate(TMessage& message) {
  // The default handling puts the focus on the form's own window, so it must come before SetActive
  // moves it on to the active control.
  DefaultHandler(message);
  SetActive(TActivateMessage(message).Active());
}

void TCustomForm::SetActive(bool active) {
  if (active == active_)
    return;
  // Set before the focus moves, because SetFocus sends messages at once and a nested call must
  // find the new state.
  active_ = active;
  if (active) {
    if (ActiveControl() == nullptr)
      active_control_ = TWeakRef<TWinControl>(FindNextControl(nullptr, true, true, false));
    SetWindowFocus();
    Screen->SetFocusedForm(this, ActiveControl());
    Perform(CM_ACTIVATE);
  } else {
    Perform(CM_DEACTIVATE);
  }
}

void TCustomForm::CMActivate(TMessage&) { Activate(); }
void TCustomForm::CMDeactivate(TMessage&) { Deactivate(); }

void TCustomForm::Activate() {
  if (OnActivate)
    OnActivate(this);
}

void TCustomForm::Deactivate() {
  if (OnDeactivate)
    OnDeactivate(this);
}

void TCustomForm::SetWindowFocus() {
  TWinControl* control = ActiveControl();
  HWND target = control != nullptr ? control->Handle() : WindowHandle();
  if (target != nullptr)
    ::SetFocus(target);
}

void TCustomForm::SetActiveControl(TWinControl* control) {
  if (control == ActiveControl())
    return;
  // While loading, CanFocus is not asked, since the controls are not yet ready to be shown; the
  // control must still belong to this form. Null is allowed and clears the choice.
  if (control != nullptr && (control == this || GetParentForm(control) != this ||
                             (!ComponentState().Contains(csLoading) && !control->CanFocus())))
    throw EInvalidOperation(kCannotFocus);
  active_control_ = TWeakRef<TWinControl>(control);
  // On an inactive form the control is only remembered; SetActive focuses it when the form's turn
  // comes.
  if (!ComponentState().Contains(csLoading) && active_)
    SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* control) {
  if (!control->CanFocus())
    throw EInvalidOperation(kCannotFocus);
  const bool was_active = active_;
  SetActiveControl(control);
  // SetActiveControl moved no focus on an inactive form. SetFocus does so now, and that activates
  // the window as well.
  if (!was_active)
    SetFocus();
}

void TCustomForm::SetFocus() {
  if (active_)
    return;
  if (!Visible() || !Enabled())
    throw EInvalidOperation(kCannotFocus);
  SetWindowFocus();
}

// Returns false when the form is being destroyed or a handler freed it or moved the focus
// elsewhere. Going from an edit in one panel to an edit in another sends exit to the old edit and
// its panel, then enter to the new panel and its edit; within one panel only the edits are told.
bool TCustomForm::SetFocusedControl(TWinControl* control) {
  if (ComponentState().Contains(csDestroying))
    return false;
  Screen->SetFocusedForm(this, control);
  if (control != this)
    active_control_ = TWeakRef<TWinControl>(control);
  TWinControl* old = focused_control_.Get();
  if (old == control)
    return true;
  focused_control_ = TWeakRef<TWinControl>(control);
  const TAliveToken alive = AliveToken();
  // Exit: from the control that had the focus up to, not including, the
  // first one that also holds the new control.
  for (TWinControl* leaving = old; leaving != nullptr && leaving != this && !leaving->ContainsControl(control);
       leaving = leaving->Parent()) {
    // The exit handler may destroy this very control, and its parent could then no longer be read.
    const TWeakRef<TWinControl> leaving_ref(leaving);
    leaving->Perform(CM_EXIT);
    // A handler that moved the focus has already run a complete nested change, so the rest of this
    // one is out of date.
    if (!alive.Alive() || focused_control_.Get() != control)
      return false;
    if (leaving_ref.Get() == nullptr)
      break;
  }
  // Enter: from the outermost newly entered control down to the new one.
  std::vector<TWinControl*> innermost_first;
  for (TWinControl* c = control; c != nullptr && c != this && (old == nullptr || !c->ContainsControl(old));
       c = c->Parent())
    innermost_first.push_back(c);
  // Weak references, because an enter handler may destroy a control further down the list.
  const std::vector<TWeakRef<TWinControl>> entering(innermost_first.rbegin(), innermost_first.rend());
  for (const TWeakRef<TWinControl>& ref : entering) {
    TWinControl* c = ref.Get();
    if (c == nullptr)
      continue;
    c->Perform(CM_ENTER);
    if (!alive.Alive() || focused_control_.Get() != control)
      return false;
  }
  Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(control));
  return alive.Alive();
}

void TCustomForm::DefocusControl(TWinControl* control, bool removing) {
  // The focus record moves up to the parent, so the next focus change still sends exit to the
  // containers that remain.
  if (removing && control->ContainsControl(focused_control_.Get()))
    focused_control_ = TWeakRef<TWinControl>(control->Parent());
  if (control->ContainsControl(active_control_.Get()))
    active_control_.Reset();
}

void TCustomForm::WndProc(TMessage& message) {
  // Only the next or previous form of the message is handled here; one that names a window goes on
  // to the base.
  if (message.Msg == WM_NEXTDLGCTL && !TNextDlgCtlMessage(message).NamesWindow()) {
    SelectNext(ActiveControl(), !TNextDlgCtlMessage(message).Backwards(), true);
    message.Result = 0;
    return;
  }
  TCustomControl::WndProc(message);
}

void TCustomForm::CMDialogKey(TMessage& message) {
  // GetKeyState is negative while a key is down, so this branch runs only without Alt. Likewise
  // Ctrl+Tab goes to the base, and Shift+Tab passes false for forward and steps back.
  if (GetKeyState(VK_MENU) >= 0) {
    switch (message.CharCode()) {
      case VK_TAB:
        if (GetKeyState(VK_CONTROL) >= 0) {
          SelectNext(ActiveControl(), GetKeyState(VK_SHIFT) >= 0, true);
          message.Result = 1;
          return;
        }
        break;
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN:
        // Arrow keys step among the children of the current control's parent: right and down
        // forward, left and up back. Without an active control the result stays untouched and the
        // base is not asked.
        if (TWinControl* current = ActiveControl()) {
          if (TWinControl* parent = current->Parent())
            parent->SelectNext(current, message.CharCode() == VK_RIGHT || message.CharCode() == VK_DOWN, false);
          message.Result = 1;
        }
        return;
      default:
        break;
    }
  }
  TCustomControl::CMDialogKey(message);
}
