// TWinControl: the window procedure, the window's life and its showing.
// Its children, layout and painting follow in win_control_*.cpp.

#include "platform/toolkit/win_control.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/system_error.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/canvas_scopes.h"
#include "platform/toolkit/drag.h"
#include "platform/toolkit/errors.h"
#include "platform/toolkit/focus_tracking.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/gdi_holders.h"
#include "platform/toolkit/held_messages.h"
#include "platform/toolkit/screen.h"
#include "platform/toolkit/user_action.h"

namespace {

// The controls of this process's windows, by window. A window property
// would do, but reading one is a round trip to the window server under
// Wine, and every mouse message looks its control up.
class TControlsByWindow {
 public:
  void Add(HWND window, TWinControl* control) {
    const std::lock_guard lock(mutex_);
    controls_[window] = control;
  }
  void Remove(HWND window) {
    const std::lock_guard lock(mutex_);
    controls_.erase(window);
  }
  TWinControl* Find(HWND window) const {
    const std::lock_guard lock(mutex_);
    const auto found = controls_.find(window);
    return found != controls_.end() ? found->second : nullptr;
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_map<HWND, TWinControl*> controls_;
};

TControlsByWindow& ControlsByWindow() {
  static TControlsByWindow controls;
  return controls;
}

// The control whose window is being created: its window procedure is
// installed by the first message the new window receives.
thread_local TWinControl* g_creation_control = nullptr;

std::wstring WideText(const std::string& text) {
  const std::u16string wide = Utf8ToUtf16(text);
  return std::wstring(wide.begin(), wide.end());
}

HINSTANCE ProgramInstance() { return GetModuleHandleW(nullptr); }

// An id for a new child window of `parent` that none of its present
// children carries: notifications that name a child by its id alone
// (WM_MEASUREITEM) must find that child. Ids stay within the 16 bits that
// WM_COMMAND carries, and 0 and 0xFFFF (-1, the "no id" of dialogs) are
// left out.
UINT UnusedChildId(HWND parent) {
  constexpr UINT kFirstId = 1;
  constexpr UINT kLastId = 0xFFFE;
  thread_local UINT last_given = 0;
  for (UINT tries = kFirstId; tries <= kLastId; ++tries) {
    last_given = last_given >= kLastId ? kFirstId : last_given + 1;
    if (GetDlgItem(parent, static_cast<int>(last_given)) == nullptr)
      return last_given;
  }
  throw EOutOfResources("Too many child windows in one window");
}

// What the user reads of a window or window class the system would not
// make: which one (the class names it for whoever looks into it) and the
// system's reason. A refusal that sets no error (a hook turning the window
// down, a window procedure refusing WM_NCCREATE) has no code worth showing.
std::string NotMadeBySystem(const std::string& what, DWORD code) {
  if (code == ERROR_SUCCESS)
    return "Das System hat " + what + " abgelehnt, ohne einen Grund zu nennen";
  const std::string reason = SystemErrorText(static_cast<int32_t>(code));
  const std::string not_made = "Das System konnte " + what + " nicht erstellen";
  return reason.empty() ? not_made : not_made + ": " + reason;
}

}  // namespace

TWinControl* FindControl(HWND window) {
  if (window == nullptr)
    return nullptr;
  return ControlsByWindow().Find(window);
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner), brush_(std::make_unique<TBrush>()) {
  brush_->SetColor(Color());
}

TWinControl::~TWinControl() {
  Destroying();
  // Leave the parent while this object is still a windowed control: from
  // the base destructor on, the parent could no longer tell which of its
  // lists holds it and would keep a dangling entry.
  SetParent(nullptr);
  RemoveFocus(true);
  if (handle_ != nullptr)
    DestroyWindowHandle();
  // Children belong to their owners: they only lose their parent here.
  const std::vector<TControl*> graphic = graphic_controls_;
  for (TControl* control : graphic)
    control->parent_ = nullptr;
  const std::vector<TWinControl*> windowed = win_controls_;
  for (TWinControl* control : windowed)
    control->parent_ = nullptr;
  graphic_controls_.clear();
  win_controls_.clear();
  tab_list_.clear();
}

// --- window procedure ---------------------------------------------------------

namespace {

// Before any control sees the message: a control's own handler may swallow
// it, and one that asks Focused() must get the new answer.
void NoteFocusChange(HWND window, UINT message) {
  switch (message) {
    case WM_SETFOCUS:
      focus_tracking::NoteFocusGained(window);
      break;
    case WM_KILLFOCUS:
      focus_tracking::NoteFocusLost(window);
      break;
    case WM_NCDESTROY:
      focus_tracking::NoteWindowDestroyed(window);
      break;
    default:
      break;
  }
}

// The system puts the focus on a form's own window first when it activates
// the form (the default handling of WM_ACTIVATE, before the form counts
// itself active), on its way to the control the form gives it to. A form
// with a control to take it passes it on at once: taken as a focus change
// of the form's own, it would make every control of the form exit and
// enter again, and an in-place editor close, on each return from a popup,
// a message box or another program. The focus put on an active form's
// window is meant for the form itself and stays.
bool PassFormFocusToActiveControl(TWinControl& control) {
  auto* form = dynamic_cast<TCustomForm*>(&control);
  if (form == nullptr || form->Active() || !control.HandleAllocated() || GetFocus() != control.WindowHandle())
    return false;
  TWinControl* active = form->ActiveControl();
  if (active == nullptr || active == form || !active->HandleAllocated() || !active->CanFocus() ||
      !IsWindowVisible(active->WindowHandle()) || !IsWindowEnabled(active->WindowHandle()))
    return false;
  const TAliveToken alive = control.AliveToken();
  ::SetFocus(active->WindowHandle());
  // Only a focus that went on makes the form's own message stale.
  return !alive.Alive() || GetFocus() != control.WindowHandle();
}

}  // namespace

LRESULT CALLBACK TWinControl::InitWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  TWinControl* control = g_creation_control;
  if (control == nullptr)
    return DefWindowProcW(window, message, wparam, lparam);
  try {
    ControlsByWindow().Add(window, control);
  } catch (...) {
    // An exception must not unwind through the system's code. A window its
    // control could not list is not taken: a message before WM_NCCREATE
    // gets the default answer and the next one tries again, and WM_NCCREATE
    // refuses the window, so that its creation fails.
    ReportWindowProcedureError(CurrentApplication());
    if (message == WM_NCCREATE)
      return FALSE;
    return DefWindowProcW(window, message, wparam, lparam);
  }
  g_creation_control = nullptr;
  control->handle_ = window;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TWinControl::StandardWndProc));
  return StandardWndProc(window, message, wparam, lparam);
}

LRESULT CALLBACK TWinControl::StandardWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Also for a window whose control already let it go: its last messages
  // (the focus leaving it, its destruction) still concern the answer.
  NoteFocusChange(window, message);
  auto* control = reinterpret_cast<TWinControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (control == nullptr)
    return DefWindowProcW(window, message, wparam, lparam);
  TMessage record{message, wparam, lparam, 0};
  try {
    if (GoesToHold(window, message)) {
      AnswerHeldMessage(window, record, [control](TMessage& held) {
        if (!control->AnswerFromOwnState(held))
          control->TWinControl::DefaultHandler(held);
      });
      return record.Result;
    }
    NoteMessageHeard(window, record);
    const THandlerFrame frame;
    const TUserActionScope action(message);
    control->WindowProc(record);
  } catch (...) {
    // An exception must not unwind through the system's code.
    ReportWindowProcedureError(CurrentApplication());
  }
  return record.Result;
}

void TWinControl::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_SETFOCUS:
      // A program may send the message to a window that does not hold the
      // focus (a hidden editor, one the focus has left already): the form
      // must not take that window for its focused control.
      if (handle_ == nullptr || !focus_tracking::HasFocus(handle_))
        return;
      if (PassFormFocusToActiveControl(*this))
        return;
      break;
    case WM_KILLFOCUS:
      if (ControlState().Contains(csFocusing))
        return;
      break;
    case WM_NCHITTEST: {
      TControl::WndProc(message);
      if (message.Result == HTTRANSPARENT) {
        const TPoint screen = TMouseMessage(message).ScreenPos();
        if (ControlAtPos(ScreenToClient(screen), false) != nullptr)
          message.Result = HTCLIENT;
      }
      return;
    }
    case WM_CANCELMODE: {
      TControl* capture = GetCaptureControl();
      if (GetCapture() == handle_ && capture != nullptr && capture != this && capture->Parent() == this)
        capture->Perform(WM_CANCELMODE);
      break;
    }
    default:
      break;
  }
  if (IsMouseMessage(message.Msg)) {
    if (message.Msg == WM_MOUSEMOVE) {
      TrackMouseLeave();
      TControl* under_mouse = this;
      if (GetCapture() != handle_) {
        if (TControl* child = ControlAtPos(message.Pos(), false))
          under_mouse = child;
      } else if (TControl* capture = GetCaptureControl()) {
        under_mouse = capture;
      }
      const TAliveToken alive = AliveToken();
      if (TApplication* application = CurrentApplication()) {
        application->SetLastMousePos(ClientToScreen(message.Pos()));
        application->SetMouseControl(under_mouse);
      }
      if (!alive.Alive())
        return;
    }
    if (IsControlMouseMsg(message)) {
      // The system's default still runs (a right button up must still
      // produce WM_CONTEXTMENU), unless the child answered.
      if (message.Result == 0 && handle_ != nullptr)
        DefWindowProcW(handle_, message.Msg, message.WParam, message.LParam);
      return;
    }
  } else if (IsKeyMessage(message.Msg) && Dragging()) {
    return;
  }
  TControl::WndProc(message);
}

bool TWinControl::IsControlMouseMsg(TMessage& message) {
  TControl* control = nullptr;
  if (GetCapture() == handle_) {
    TControl* capture = GetCaptureControl();
    if (capture != nullptr && capture != this && capture->Parent() == this)
      control = capture;
  } else {
    control = ControlAtPos(message.Pos(), false);
  }
  if (control == nullptr)
    return false;
  const TPoint point = message.Pos() - TPoint(control->Left(), control->Top());
  message.Result = control->Perform(message.Msg, message.WParam, PointToLParam(point));
  return true;
}

void TWinControl::TrackMouseLeave() {
  if (tracking_mouse_leave_ || handle_ == nullptr)
    return;
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof(track);
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = handle_;
  tracking_mouse_leave_ = TrackMouseEvent(&track) != FALSE;
}

void TWinControl::WMContextMenu(TMessage& message) {
  if (message.Result != 0)
    return;
  const TContextMenuMessage context_menu(message);
  if (!context_menu.FromKeyboard()) {
    if (TControl* child = ControlAtPos(ScreenToClient(context_menu.ScreenPos()), false)) {
      const TAliveToken alive = AliveToken();
      message.Result = child->Perform(WM_CONTEXTMENU, message.WParam, message.LParam);
      if (!alive.Alive() || message.Result != 0)
        return;
    }
  }
  TControl::WMContextMenu(message);
}

void TWinControl::WMMouseLeave(TMessage& message) {
  tracking_mouse_leave_ = false;
  DefaultHandler(message);
  if (TApplication* application = CurrentApplication())
    application->UpdateMouseControlFromCursor();
}

void TWinControl::DefaultHandler(TMessage& message) {
  if (handle_ == nullptr) {
    TControl::DefaultHandler(message);
    return;
  }
  switch (message.Msg) {
    case CN_CTLCOLORMSGBOX:
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORLISTBOX:
    case CN_CTLCOLORBTN:
    case CN_CTLCOLORDLG:
    case CN_CTLCOLORSCROLLBAR:
    case CN_CTLCOLORSTATIC: {
      const HDC dc = TPaintMessage(message).DC();
      SetTextColor(dc, ColorToColorRef(Font().Color()));
      SetBkColor(dc, ColorToColorRef(brush_->Color()));
      message.Result = reinterpret_cast<LRESULT>(brush_->Handle());
      return;
    }
    default:
      break;
  }
  // The toolkit's own messages never reach the system.
  if (message.Msg >= CM_BASE && message.Msg < CN_BASE + WM_USER)
    return;
  message.Result = CallWindowProcW(def_wnd_proc_ != nullptr ? def_wnd_proc_ : &DefWindowProcW, handle_, message.Msg,
                                   message.WParam, message.LParam);
}

// --- window life ------------------------------------------------------------------

HWND TWinControl::Handle() {
  HandleNeeded();
  return handle_;
}

void TWinControl::HandleNeeded() {
  if (handle_ != nullptr)
    return;
  if (Parent() != nullptr)
    Parent()->HandleNeeded();
  CreateHandle();
}

void TWinControl::CreateHandle() {
  if (handle_ != nullptr)
    return;
  CreateWnd();
  SetZOrderPosition();
}

void AddBorderStyle(TCreateParams& params, bool ctl3d) {
  if (ctl3d)
    params.ExStyle |= WS_EX_CLIENTEDGE;
  else
    params.Style |= WS_BORDER;
}

void TWinControl::CreateParams(TCreateParams& params) {
  params.Caption = TControl::GetText();
  params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (ControlStyle().Contains(csAcceptsControls)) {
    params.Style |= WS_CLIPCHILDREN;
    params.ExStyle |= WS_EX_CONTROLPARENT;
  }
  if (!Enabled())
    params.Style |= WS_DISABLED;
  if (tab_stop_)
    params.Style |= WS_TABSTOP;
  params.X = Left();
  params.Y = Top();
  params.Width = Width();
  params.Height = Height();
  params.WndParent = Parent() != nullptr ? Parent()->Handle() : parent_window_;
  params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  params.WindowClass.lpfnWndProc = &DefWindowProcW;
  params.WindowClass.hCursor = SystemArrowCursor();
  params.WindowClass.hbrBackground = nullptr;
  params.WindowClass.hInstance = ProgramInstance();
  params.WinClassName = std::string(ClassName());
}

void TWinControl::CreateSubClass(TCreateParams& params, const char* system_class) {
  const std::wstring name = WideText(system_class);
  WNDCLASSW window_class{};
  if (!GetClassInfoW(ProgramInstance(), name.c_str(), &window_class) &&
      !GetClassInfoW(nullptr, name.c_str(), &window_class))
    throw EInvalidOperation(std::string("Window class ") + system_class + " not found");
  window_class.hInstance = ProgramInstance();
  window_class.style &= ~static_cast<UINT>(CS_GLOBALCLASS);
  window_class.lpszClassName = nullptr;
  params.WindowClass = window_class;
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  if ((params.Style & WS_CHILD) != 0 && params.WndParent == nullptr)
    throw EInvalidOperation("Control '" + Name() + "' has no parent window");
  def_wnd_proc_ = params.WindowClass.lpfnWndProc;
  const std::wstring class_name = WideText(params.WinClassName);
  WNDCLASSW registered{};
  const bool exists = GetClassInfoW(params.WindowClass.hInstance, class_name.c_str(), &registered) != FALSE;
  if (!exists || registered.lpfnWndProc != &TWinControl::InitWndProc) {
    if (exists)
      UnregisterClassW(class_name.c_str(), params.WindowClass.hInstance);
    WNDCLASSW window_class = params.WindowClass;
    window_class.lpfnWndProc = &TWinControl::InitWndProc;
    window_class.lpszClassName = class_name.c_str();
    if (RegisterClassW(&window_class) == 0) {
      const DWORD code = GetLastError();
      throw EOSError(code, NotMadeBySystem("die Fensterklasse „" + params.WinClassName + "“", code));
    }
  }
  {
    // Normally the window's first message has taken it already.
    g_creation_control = this;
    TScopeExit forget_creation([] { g_creation_control = nullptr; });
    CreateWindowHandle(params);
  }
  if (handle_ == nullptr) {
    const DWORD code = GetLastError();
    throw EOSError(code, NotMadeBySystem("das Fenster „" + params.WinClassName + "“", code));
  }
  Perform(WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), 0);
}

void TWinControl::CreateWindowHandle(const TCreateParams& params) {
  const std::wstring class_name = WideText(params.WinClassName);
  const std::wstring caption = WideText(params.Caption);
  // For a child window the menu argument is its control id.
  HMENU child_id = nullptr;
  if ((params.Style & WS_CHILD) != 0)
    child_id = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(UnusedChildId(params.WndParent)));
  // A failure that sets no error of its own (a window procedure refusing
  // WM_NCCREATE, a display gone) must not be reported with the class
  // lookup's stale "class does not exist" from CreateWnd.
  SetLastError(ERROR_SUCCESS);
  HWND window = CreateWindowExW(params.ExStyle, class_name.c_str(), caption.c_str(), params.Style, params.X, params.Y,
                                params.Width, params.Height, params.WndParent, child_id, params.WindowClass.hInstance,
                                params.Param);
  if (window != nullptr)
    handle_ = window;
}

void TWinControl::DestroyHandle() {
  if (handle_ == nullptr)
    return;
  for (TWinControl* child : win_controls_)
    child->DestroyHandle();
  DestroyWnd();
}

void TWinControl::DestroyWnd() {
  TControl::SetTextBuffer(GetText());
  FreeDeviceContextsOf(handle_);
  DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
  ControlState().Include(csDestroyingHandle);
  HWND window = handle_;
  DestroyWindow(window);
  ControlState().Exclude(csDestroyingHandle);
  handle_ = nullptr;
  showing_ = false;
}

void TWinControl::WMNCDestroy(TMessage& message) {
  DefaultHandler(message);
  if (handle_ != nullptr) {
    ControlsByWindow().Remove(handle_);
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
  }
  FreeDeviceContextsOf(handle_);
  handle_ = nullptr;
  showing_ = false;
  tracking_mouse_leave_ = false;
}

void TWinControl::RecreateWnd() {
  if (handle_ != nullptr)
    Perform(CM_RECREATEWND);
}

void TWinControl::CMRecreateWnd(TMessage&) {
  const bool was_focused = Focused();
  {
    TStateScope recreating(recreating_, true);
    DestroyHandle();
  }
  UpdateControlState();
  if (was_focused && handle_ != nullptr)
    ::SetFocus(handle_);
}

void TWinControl::SetParentWindow(HWND window) {
  if (Parent() != nullptr || window == parent_window_)
    return;
  if (handle_ != nullptr && window != nullptr) {
    ::SetParent(handle_, window);
    if ((GetWindowLongPtrW(handle_, GWL_STYLE) & WS_CHILD) != 0)
      SetWindowLongPtrW(handle_, GWLP_ID, static_cast<LONG_PTR>(UnusedChildId(window)));
  } else if (handle_ != nullptr)
    DestroyHandle();
  parent_window_ = window;
  UpdateControlState();
}

void TWinControl::SetZOrderPosition() {
  if (handle_ == nullptr || Parent() == nullptr)
    return;
  // Windows later in the parent's list lie above this one.
  const auto& siblings = Parent()->win_controls_;
  auto position = std::find(siblings.begin(), siblings.end(), this);
  if (position == siblings.end())
    return;
  // A window already in its place is left alone: a move in the Z order is
  // a dozen round trips to the window server under Wine, and every window
  // made asks for its place.
  for (auto next = position + 1; next != siblings.end(); ++next) {
    if ((*next)->handle_ != nullptr) {
      // Right below the next sibling's window: the window an insert goes
      // after is the one that comes to lie above it.
      if (GetWindow(handle_, GW_HWNDPREV) == (*next)->handle_)
        return;
      SetWindowPos(handle_, (*next)->handle_, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      return;
    }
  }
  if (GetWindow(handle_, GW_HWNDPREV) == nullptr)
    return;
  SetWindowPos(handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// --- showing --------------------------------------------------------------------------

void TWinControl::UpdateShowing() {
  const bool show = Visible() && !ControlState().Contains(csReadingState);
  if (show) {
    if (handle_ == nullptr)
      CreateHandle();
    const std::vector<TWinControl*> children = win_controls_;
    for (TWinControl* child : children)
      child->UpdateShowing();
  }
  if (handle_ != nullptr && showing_ != show) {
    showing_ = show;
    TScopeFail undo([&] { showing_ = !show; });
    Perform(CM_SHOWINGCHANGED);
  }
}

void TWinControl::UpdateControlState() {
  TWinControl* control = this;
  while (control->Parent() != nullptr) {
    control = control->Parent();
    if (!control->Showing())
      return;
  }
  if (dynamic_cast<TCustomForm*>(control) != nullptr || control->parent_window_ != nullptr)
    UpdateShowing();
}

void TWinControl::CMShowingChanged(TMessage&) {
  SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (showing_ ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TWinControl::CMVisibleChanged(TMessage& message) {
  if (!Visible() && Parent() != nullptr)
    RemoveFocus(false);
  UpdateControlState();
  TControl::CMVisibleChanged(message);
}

void TWinControl::CMEnabledChanged(TMessage&) {
  if (!Enabled() && Parent() != nullptr)
    RemoveFocus(false);
  if (handle_ != nullptr)
    EnableWindow(handle_, Enabled() ? TRUE : FALSE);
  Invalidate();
}

void TWinControl::RemoveFocus(bool removing) {
  if (TCustomForm* form = GetParentForm(this))
    form->DefocusControl(this, removing);
}
