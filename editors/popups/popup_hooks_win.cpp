/*
 * Watches the GUI thread's messages through three Windows hooks and closes popups, drops presses
 * or silences caption changes accordingly. Listing a popup installs the hooks; their procedures
 * walk the list and call ClosePopup, which unlists the popup, and the hooks go once neither a
 * listed popup nor the activation lock needs them. This state sits in one PopupUnit. Because a
 * close runs program code that may free popups or change the list, the closing walks use a copy
 * and then stop, restart or recheck their pointers. The window tests near the end tell which
 * control, form or popup a window belongs to.
 */
#include "editors/popups/popup_hooks_win.h"

#include <algorithm>

#include "editors/container/container_routines_win.h"
#include "editors/popups/popup_window_win.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/update_batch.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/held_messages.h"
#include "platform/toolkit/screen.h"
#include "ui/foundation/base/module_start_count.h"
#include "ui/foundation/system/thread_hooks_win.h"

namespace {

// Everything here belongs to the GUI thread.
struct PopupUnit {
  // Not owned, and without duplicates: the back is the newest popup, the front the oldest. A
  // popup's destructor takes it off, so a listed pointer can be used.
  std::vector<TlxCustomPopupWindow*> shown;
  // While held, CallWndProcHook swallows CM_ACTIVATE and CM_DEACTIVATE, and the hooks stay
  // installed even with no popup listed.
  TUpdateBatch activation_lock;
  bool operation = false;
  // Set while a popup is being opened and also while CloseForPress closes one, not for showing
  // alone.
  bool being_shown = false;
  TlxCustomPopupWindow* operation_popup = nullptr;
  HHOOK call_wnd_proc_hook = nullptr;
  HHOOK get_message_hook = nullptr;
  HHOOK mouse_hook = nullptr;
  // Hook procedures running now: a hook is never removed from inside
  // itself, only once the outermost one returns.
  int32_t hook_depth = 0;
  // Holds one window at a time, from lxSuppressNextWindowMessage until that window gets its next
  // message; null when no procedure is replaced.
  HWND suppressed_window = nullptr;
  WNDPROC suppressed_previous = nullptr;
};

// Built on first use, so callers do not depend on the order in which static objects of different
// source files are initialized.
PopupUnit& Unit() {
  static PopupUnit unit;
  return unit;
}

TlxModuleStartCount& ContainerUnitStart() {
  static TlxModuleStartCount start;
  return start;
}

LRESULT CALLBACK CallWndProcHook(int code, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK GetMessageHook(int code, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK MouseHook(int code, WPARAM wparam, LPARAM lparam);

bool HooksWanted() {
  const PopupUnit& unit = Unit();
  return !unit.shown.empty() || unit.activation_lock.Updating();
}

// UpdateHooks and lxPopupHooksInstalled read a null handle as "not installed", so the three
// handles must be null again after this.
void RemoveHooks() {
  PopupUnit& unit = Unit();
  lxRemoveThreadHook(unit.call_wnd_proc_hook);
  lxRemoveThreadHook(unit.get_message_hook);
  lxRemoveThreadHook(unit.mouse_hook);
}

// To be called after every change of the list or of the activation lock; calling it with nothing
// changed is harmless to the hooks in place.
void UpdateHooks() {
  PopupUnit& unit = Unit();
  if (HooksWanted()) {
    // The first hook stands for all three: they are installed together, and a failure on the way
    // removes those already set, so the state is all or none.
    if (unit.call_wnd_proc_hook != nullptr)
      return;
    TScopeFail undo([] { RemoveHooks(); });
    lxSetThreadHook(unit.call_wnd_proc_hook, WH_CALLWNDPROC, &CallWndProcHook);
    lxSetThreadHook(unit.get_message_hook, WH_GETMESSAGE, &GetMessageHook);
    lxSetThreadHook(unit.mouse_hook, WH_MOUSE, &MouseHook);
    return;
  }
  // Inside a running hook the removal is left to the last HookCall. When a press closes the only
  // popup, hook_depth is 1 here, and the hooks go when MouseHook's HookCall brings it to 0.
  if (unit.hook_depth == 0)
    RemoveHooks();
}

// Counts a running hook procedure; the last one out removes hooks no
// longer wanted.
class HookCall {
 public:
  HookCall() { ++Unit().hook_depth; }
  ~HookCall() {
    // Closing a popup sends messages, which enter the hooks again before the first one is done.
    // Such inner calls leave the depth above 0 and remove nothing.
    if (--Unit().hook_depth == 0 && !HooksWanted())
      RemoveHooks();
  }
  HookCall(const HookCall&) = delete;
  HookCall& operator=(const HookCall&) = delete;
};

// A hook runs the program's handlers (a popup's close, an editor's check of
// its value) inside the system's code, which no error may unwind through:
// it is reported, and the hook passes the message on as usual.
template <class Step>
void RunReportingToApplication(Step&& step) noexcept {
  // Being noexcept, the function ends the program if the report itself throws, rather than letting
  // that error unwind into the system.
  try {
    step();
  } catch (...) {
    ReportWindowProcedureError(CurrentApplication());
  }
}

// A copy of the list: closing a popup changes the list under the walk.
std::vector<TlxCustomPopupWindow*> ShownCopy() { return Unit().shown; }

// Compares pointer values and reads nothing through the pointer, so it can be asked about a popup
// that a handler has already freed.
bool StillShown(TlxCustomPopupWindow* popup) {
  const auto& shown = Unit().shown;
  return std::find(shown.begin(), shown.end(), popup) != shown.end();
}

// Null both for a popup without an owner and for an owner that has no window of its own, such as a
// graphic control.
TWinControl* OwnerWinControl(const TlxCustomPopupWindow* popup) {
  return dynamic_cast<TWinControl*>(popup->OwnerControl());
}

// A popup with no owner at all counts as having one in destruction, so callers need no null check
// of their own before using the owner.
bool OwnerBeingDestroyed(const TlxCustomPopupWindow* popup) {
  TControl* owner = popup->OwnerControl();
  return owner == nullptr || owner->ComponentState().Contains(csDestroying);
}

TCustomForm* OwnerForm(const TlxCustomPopupWindow* popup) {
  TControl* owner = popup->OwnerControl();
  return owner != nullptr ? GetParentForm(owner) : nullptr;
}

// --- the call-window-procedure hook --------------------------------------------------

void CloseOnDestroy(HWND window) {
  // Only the popup's own window counts here, not its owner's. A popup already in its destructor is
  // skipped, as it unlists itself there.
  for (TlxCustomPopupWindow* popup : ShownCopy()) {
    if (popup->IsBeingDestroyed() || popup->WindowHandle() != window)
      continue;
    popup->ClosePopup();
    return;
  }
}

void CloseOnClose(HWND window) {
  for (TlxCustomPopupWindow* popup : ShownCopy()) {
    if (!StillShown(popup) || popup->IsBeingDestroyed())
      continue;
    if (popup->WindowHandle() == window) {
      // CloseQuery runs program code, which may refuse the close or free the popup; either way
      // nothing more is done with it.
      const TAliveToken alive = popup->AliveToken();
      if (!popup->CloseQuery() || !alive.Alive())
        return;
      const bool captures = popup->CapturesFocus();
      popup->ClosePopup();
      // A close aimed at a focus-capturing popup is carried on to the window behind it: from the
      // owner's handle the search climbs to the first window without WS_CHILD, usually the form,
      // and sends WM_CLOSE there.
      if (alive.Alive() && captures && !OwnerBeingDestroyed(popup))
        if (TWinControl* owner = OwnerWinControl(popup); owner != nullptr && owner->HandleAllocated())
          SendMessageW(lxFindNonChildAncestorWindow(owner->Handle()), WM_CLOSE, 0, 0);
      return;
    }
    if (popup->CapturesFocus())
      continue;
    if (OwnerBeingDestroyed(popup))
      continue;
    // For a popup that does not take the focus, the message matters when it goes to the owner's
    // form, or when that form has no window to compare with.
    TCustomForm* form = OwnerForm(popup);
    if (form == nullptr || !form->HandleAllocated() || form->WindowHandle() == window)
      popup->ClosePopup();
    return;
  }
}

void CloseOnOwnerHidden(HWND window) {
  const std::vector<TlxCustomPopupWindow*> shown = ShownCopy();
  // Searches from the newest popup down. With A, B and C shown and B's owner hidden, index stops
  // at 1 and the inner loop closes C, then B, while A stays open. StillShown is asked each time
  // because closing C may already have closed B.
  for (size_t index = shown.size(); index-- > 0;) {
    TlxCustomPopupWindow* popup = shown[index];
    if (popup->IsBeingDestroyed())
      continue;
    TWinControl* owner = OwnerWinControl(popup);
    if (owner == nullptr || owner->WindowHandle() == nullptr || owner->WindowHandle() != window)
      continue;
    // The popup goes with every popup opened after it, newest first.
    for (size_t newer = shown.size(); newer-- > index;)
      if (StillShown(shown[newer]))
        shown[newer]->ClosePopup();
    return;
  }
}

void CloseOnApplicationDeactivated() {
  // One close per walk, then a fresh copy of the list, since the handlers may have closed, freed
  // or opened others. ClosePopup unlists the popup, so the next walk does not meet it again unless
  // it was reopened.
  for (bool restart = true; restart;) {
    restart = false;
    for (TlxCustomPopupWindow* popup : ShownCopy()) {
      // Posted, not sent: a sent WM_NCACTIVATE would come by CallWndProcHook, where
      // KeepsOwnerCaptionActive swallows it as long as this popup is listed.
      if (TCustomForm* form = OwnerForm(popup); form != nullptr && form->HandleAllocated())
        PostMessageW(form->WindowHandle(), WM_NCACTIVATE, FALSE, 0);
      // A disabled popup stays open, and so does a focus-capturing one that is still the active
      // form.
      if (!popup->Enabled() || (popup->CapturesFocus() && popup->Active()))
        continue;
      TControl* owner = popup->OwnerControl();
      // The close may free the owner too. The weak reference then gives null, the cast gives null,
      // and the refresh is skipped.
      const TWeakRef<TControl> owner_ref(owner);
      popup->ClosePopup();
      if (auto* container = dynamic_cast<TlxContainer*>(owner_ref.Get()))
        container->RefreshViewNow();
      restart = true;
      break;
    }
  }
}

// A mere move closes nothing: the popup goes only if the owner's window is no longer visible.
// WM_WINDOWPOSCHANGED also arrives when SetWindowPos hides a window, which is the case caught
// here.
void CloseOnOwnerMoved(HWND window) {
  for (bool found = true; found;) {
    found = false;
    for (TlxCustomPopupWindow* popup : ShownCopy()) {
      if (!popup->HandleAllocated() || popup->IsBeingDestroyed())
        continue;
      TWinControl* owner = OwnerWinControl(popup);
      if (owner == nullptr || !owner->HandleAllocated() || OwnerBeingDestroyed(popup) ||
          owner->WindowHandle() != window || IsWindowVisible(window))
        continue;
      popup->ClosePopup();
      found = true;
      break;
    }
  }
}

// True when the message is to be swallowed.
bool KeepsOwnerCaptionActive(HWND window) {
  // While a popup is being shown, or closed by a press, this holds for every window; otherwise
  // only for the forms that own a listed popup.
  if (Unit().being_shown)
    return true;
  for (TlxCustomPopupWindow* popup : Unit().shown) {
    TCustomForm* form = OwnerForm(popup);
    if (form != nullptr && form->WindowHandle() == window)
      return true;
  }
  return false;
}

// Closes the popups that the message sent to a window ends.
void CloseForSentMessage(const CWPSTRUCT& sent) {
  switch (sent.message) {
    case WM_DESTROY:
      CloseOnDestroy(sent.hwnd);
      break;
    case WM_CLOSE:
      CloseOnClose(sent.hwnd);
      break;
    case WM_SHOWWINDOW:
      // FALSE means the window is about to be hidden; a window being shown ends no popup.
      if (sent.wParam == FALSE)
        CloseOnOwnerHidden(sent.hwnd);
      break;
    case WM_ACTIVATEAPP:
      if (sent.wParam == FALSE)
        CloseOnApplicationDeactivated();
      break;
    case WM_WINDOWPOSCHANGED:
      CloseOnOwnerMoved(sent.hwnd);
      break;
    case WM_NCACTIVATE:
      if (sent.wParam == FALSE && KeepsOwnerCaptionActive(sent.hwnd))
        lxSuppressNextWindowMessage(sent.hwnd);
      break;
    default:
      break;
  }
}

LRESULT CALLBACK CallWndProcHook(int code, WPARAM wparam, LPARAM lparam) {
  // The rest of the hook chain hears the message before any popup closes. A hook of this kind can
  // neither stop nor change a message, so one is swallowed by swapping the window's procedure just
  // before delivery.
  const LRESULT next = CallNextHookEx(nullptr, code, wparam, lparam);
  if (code != HC_ACTION)
    return next;
  HookCall call;
  const CWPSTRUCT& sent = *reinterpret_cast<CWPSTRUCT*>(lparam);
  // Tested before the check for an empty list, because the lock can be held with no popup listed,
  // for instance after ClosePopup has unlisted the last one.
  if ((sent.message == CM_ACTIVATE || sent.message == CM_DEACTIVATE) && lxPopupActivationLocked()) {
    lxSuppressNextWindowMessage(sent.hwnd);
    return next;
  }
  if (Unit().shown.empty())
    return next;
  // Under the hold of a load the handlers hear these messages only later,
  // sent again, and so does this hook: closing a popup now would run the
  // program's code inside the load. A window's end and its caption's
  // default answer do not wait.
  if (SentMessagesHeld() && sent.message != WM_DESTROY && sent.message != WM_NCACTIVATE)
    return next;
  RunReportingToApplication([&sent] { CloseForSentMessage(sent); });
  return next;
}

// --- the get-message hook --------------------------------------------------------------

LRESULT CALLBACK GetMessageHook(int code, WPARAM wparam, LPARAM lparam) {
  // A message that is only peeked at stays in the queue and comes by again; acting on PM_REMOVE
  // alone handles it once, as it leaves.
  if (code == HC_ACTION && wparam == PM_REMOVE) {
    HookCall call;
    MSG& message = *reinterpret_cast<MSG*>(lparam);
    const auto& shown = Unit().shown;
    if (message.message == WM_SYSKEYDOWN && !shown.empty()) {
      TlxCustomPopupWindow* newest = shown.back();
      // Such a popup filters system keys in its own loop, through DropPendingSystemKeys.
      const bool runs_own_loop = newest->CapturesFocus() && newest->ModalLoop();
      // This hook may change the message, and WM_NULL does nothing where it arrives. With the base
      // AllowsSysKey, Alt+F is dropped this way while Alt+Down goes on.
      if (!runs_own_loop && !newest->AllowsSysKey(static_cast<uint16_t>(message.wParam)))
        message.message = WM_NULL;
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

// --- the mouse hook ----------------------------------------------------------------------

bool IsPress(UINT message) {
  // Presses in the non-client area count as well, so a click on a title bar or border can close a
  // popup. Releases, moves and the wheel do not.
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

bool IsLeftPress(UINT message) { return message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK; }

LRESULT CALLBACK MouseHook(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION && !Unit().shown.empty() && IsPress(static_cast<UINT>(wparam))) {
    HookCall call;
    const MOUSEHOOKSTRUCT& mouse = *reinterpret_cast<MOUSEHOOKSTRUCT*>(lparam);
    // Stays true if the decision throws, so an error in a handler does not cost the user the
    // press.
    bool passes = true;
    RunReportingToApplication([&] {
      passes = lxPopupMouseHookDecide(mouse.hwnd, static_cast<UINT>(wparam), TPoint(mouse.pt.x, mouse.pt.y));
    });
    // A nonzero answer keeps the system from delivering the press to its window, and the rest of
    // the hook chain is not asked.
    if (!passes)
      return 1;
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

bool IsWindowInOwnerMDIFrame(TCustomForm* child_form, HWND window) {
  if (child_form == nullptr || child_form->FormStyle() != fsMDIChild || !child_form->HandleAllocated())
    return false;
  // An MDI child's parent is the client window, whose parent is the frame. True is answered for
  // the client, the frame and whatever else lies in it, but false for the child form itself and
  // its contents.
  const HWND client = GetParent(child_form->WindowHandle());
  const HWND frame = client != nullptr ? GetParent(client) : nullptr;
  if (client == nullptr || window == nullptr)
    return false;
  if (window == client || window == frame)
    return true;
  // Another MDI child (deep), or the frame's other windows.
  return frame != nullptr && IsChild(frame, window) && !IsChild(child_form->WindowHandle(), window) &&
         window != child_form->WindowHandle();
}

// Offers a press on the owner to the popup and closes it, as the hook does
// for every press outside; false when the press is to be discarded.
bool CloseForPress(TlxCustomPopupWindow* popup, HWND window, UINT message, const TPoint& point, bool owner_press) {
  // Taken before the close, since the popup, the owner or both may be gone afterwards.
  const TWeakRef<TControl> owner(popup->OwnerControl());
  bool result = true;
  {
    const TAliveToken alive = popup->AliveToken();
    // While the lock is held, HandleDeactivate leaves this popup alone, so an activation change
    // caused by the handler below does not close it early.
    popup->ChangeCloseLock(true);
    TScopeExit unlock([&] {
      if (alive.Alive())
        popup->ChangeCloseLock(false);
    });
    // Keeps captions from turning inactive during the close: with being_shown set and some popup
    // listed, WM_NCACTIVATE with FALSE is swallowed for any window.
    TStateScope<bool> being_shown(Unit().being_shown, true);
    // A claimed press on the owner still reaches it; the popup only
    // remembers that the owner's click closed it, so that it does not
    // reopen at once.
    if (popup->HandleOwnerMouseDown(window, message, point, KeyboardStateToShiftState())) {
      if (owner_press)
        popup->SetClosedByOwnerClick(true);
      else
        result = false;
    }
    if (alive.Alive())
      popup->ClosePopup();
  }
  // A press meant for the owner is dropped if the close has freed or hidden the owner, or begun to
  // destroy it.
  if (owner_press) {
    TControl* control = owner.Get();
    if (control == nullptr || control->ComponentState().Contains(csDestroying) || !control->Visible())
      result = false;
  }
  return result;
}

}  // namespace

// --- the shown popups ----------------------------------------------------------------

void lxAddShownPopup(TlxCustomPopupWindow* popup) {
  if (popup == nullptr || StillShown(popup))
    return;
  Unit().shown.push_back(popup);
  // If the hooks cannot be installed, the popup comes off the list again and the error goes on to
  // the caller, so a popup is not left listed without hooks.
  TScopeFail unlist([popup] { lxRemoveShownPopup(popup); });
  UpdateHooks();
}

void lxRemoveShownPopup(TlxCustomPopupWindow* popup) {
  auto& shown = Unit().shown;
  // Does nothing for a popup that is not listed, which lets the destructor call this without
  // asking.
  shown.erase(std::remove(shown.begin(), shown.end(), popup), shown.end());
  UpdateHooks();
}

bool lxIsShownPopup(const TControl* control) {
  const auto& shown = Unit().shown;
  return std::any_of(shown.begin(), shown.end(), [control](const TlxCustomPopupWindow* popup) {
    return static_cast<const TControl*>(popup) == control;
  });
}

// This is the live list. A caller that closes popups while walking it must copy it first, as
// HandleDeactivate does.
const std::vector<TlxCustomPopupWindow*>& lxShownPopups() { return Unit().shown; }

// Calls with true and false must pair up. A release with nothing held is ignored, which happens
// when lxContainerFinalize has reset the lock in between.
void lxChangePopupActivationLock(bool up) {
  PopupUnit& unit = Unit();
  if (up) {
    unit.activation_lock.Begin();
  } else if (unit.activation_lock.Updating()) {
    unit.activation_lock.End();
  }
  UpdateHooks();
}

bool lxPopupActivationLocked() { return Unit().activation_lock.Updating(); }

// Scopes may nest but must end in reverse order, as each restores what it found. A close inside a
// show passes showing as false and leaves being_shown true, so the outer show is still recognized.
TlxPopupOperationScope::TlxPopupOperationScope(TlxCustomPopupWindow* popup, bool showing)
    : previous_operation_(Unit().operation),
      previous_being_shown_(Unit().being_shown),
      previous_popup_(Unit().operation_popup) {
  Unit().operation = true;
  Unit().operation_popup = popup;
  if (showing)
    Unit().being_shown = true;
}

TlxPopupOperationScope::~TlxPopupOperationScope() {
  Unit().operation = previous_operation_;
  Unit().being_shown = previous_being_shown_;
  Unit().operation_popup = previous_popup_;
}

bool lxPopupBeingShown() { return Unit().being_shown; }

bool lxPopupHooksInstalled() {
  const PopupUnit& unit = Unit();
  return unit.call_wnd_proc_hook != nullptr || unit.get_message_hook != nullptr || unit.mouse_hook != nullptr;
}

bool lxPopupMouseHookDecide(HWND window, UINT message, const TPoint& screen_point) {
  // One popup's refusal is enough to discard the press; later popups that would let it pass do not
  // turn the answer back to true.
  bool result = true;
  for (bool restart = true; restart;) {
    restart = false;
    for (TlxCustomPopupWindow* popup : ShownCopy()) {
      if (!StillShown(popup))
        continue;
      // A focus-capturing popup that is not active is left to HandleDeactivate, as the press is
      // not the event that ends it.
      if (popup->CapturesFocus() && !popup->Active())
        continue;
      // The deep test also covers popups opened from this one: a press in B, whose owner sits on
      // A, closes neither.
      if (lxControlOwnsWindow(popup, window, true))
        continue;
      TControl* owner = popup->OwnerControl();
      TCustomForm* owner_form = owner != nullptr ? GetParentForm(owner) : nullptr;
      auto* owner_form_popup = dynamic_cast<TlxCustomPopupWindow*>(owner_form);
      // The second case is an orphan: the form holding the owner is itself a popup that has
      // closed, so a press anywhere ends this one.
      const bool in_owner_form = (owner != nullptr && lxIsWindowInControlForm(owner, window)) ||
                                 (owner_form_popup != nullptr && !StillShown(owner_form_popup));
      if (in_owner_form) {
        auto* owner_control = dynamic_cast<TWinControl*>(owner);
        TRect owner_bounds;
        popup->GetOwnerScreenBounds(owner_bounds);
        // Only a left press within the owner's bounds counts as a press on the owner. A right
        // press there closes the popup like a press anywhere else in the form.
        const bool on_owner = IsLeftPress(message) && owner_control != nullptr &&
                              lxControlOwnsWindow(owner_control, window, true) && owner_bounds.Contains(screen_point);
        if (!CloseForPress(popup, window, message, screen_point, on_owner))
          result = false;
        restart = true;
        break;
      }
      // The rest of the MDI frame lies outside the owner's form but still closes the popup. A
      // press in an unrelated window closes nothing here.
      if (IsWindowInOwnerMDIFrame(owner_form, window)) {
        if (!CloseForPress(popup, window, message, screen_point, false))
          result = false;
        restart = true;
        break;
      }
    }
  }
  return result;
}

void lxSuppressNextWindowMessage(HWND window) {
  PopupUnit& unit = Unit();
  // Only one replacement can be remembered, so an unused one is undone first; otherwise its saved
  // procedure would be lost. If the same window comes twice, this also keeps the swallowing
  // procedure from being saved as the previous one.
  if (unit.suppressed_window != nullptr && IsWindow(unit.suppressed_window))
    SetWindowLongPtrW(unit.suppressed_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(unit.suppressed_previous));
  unit.suppressed_window = window;
  unit.suppressed_previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
  // A window procedure is a plain function pointer, so the lambda can capture nothing and finds
  // the saved procedure in the unit. It restores it before answering, so the next message takes
  // the normal path.
  const WNDPROC swallow = [](HWND target, UINT, WPARAM, LPARAM) -> LRESULT {
    PopupUnit& state = Unit();
    SetWindowLongPtrW(target, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(state.suppressed_previous));
    state.suppressed_window = nullptr;
    state.suppressed_previous = nullptr;
    return 1;
  };
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(swallow));
}

bool lxRemovePendingMessages(HWND window, UINT first, UINT last, bool all) {
  bool removed = false;
  MSG message;
  while (PeekMessageW(&message, window, first, last, PM_REMOVE)) {
    // PeekMessageW returns WM_QUIT whatever the filter says. It is posted again so that the outer
    // loop still ends, and the break is needed because this loop would otherwise fetch it forever.
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    removed = true;
    if (!all)
      break;
  }
  return removed;
}

// --- window tests ----------------------------------------------------------------------

bool lxIsControlWindow(TWinControl* control, HWND window) {
  // The null check matters: a control without a window has a null handle, which would otherwise
  // equal a null window.
  return control != nullptr && window != nullptr && control->WindowHandle() == window;
}

bool lxControlOwnsWindow(TWinControl* control, HWND window, bool deep) {
  return lxIsControlWindow(control, window) || (deep && lxIsWindowInsideControl(control, window));
}

bool lxIsChildWindowOfControl(TWinControl* control, HWND window) {
  return control != nullptr && control->HandleAllocated() && window != nullptr &&
         IsChild(control->WindowHandle(), window);
}

bool lxIsWindowInsideControl(TWinControl* control, HWND window) {
  // The control's own window is not inside it; lxControlOwnsWindow adds that case. The two tests
  // below differ: one follows the system's window parents, the other the toolkit's controls and
  // the popups they own, which need not be child windows.
  if (control == nullptr || window == nullptr || lxIsControlWindow(control, window))
    return false;
  return lxIsChildWindowOfControl(control, window) || lxIsWindowInControlTree(control, window);
}

namespace {

bool IsWindowInPopupTree(TlxCustomPopupWindow* popup, HWND window) {
  return lxIsControlWindow(popup, window) || lxIsChildWindowOfControl(popup, window) ||
         lxIsWindowInControlTree(popup, window);
}

}  // namespace

bool lxIsWindowInControlTree(TWinControl* control, HWND window) {
  if (control == nullptr || window == nullptr)
    return false;
  // Goes down through the child controls and, at each one, on into the popups it owns. For a
  // window in popup B, opened from an edit on popup A, which an edit on form F opened, the search
  // runs F, its edit, A, A's edit, B.
  for (int32_t index = 0; index < control->ControlCount(); ++index) {
    auto* child = dynamic_cast<TWinControl*>(control->Controls(index));
    if (child == nullptr)
      continue;
    if (lxIsControlWindow(child, window) || lxIsWindowInControlTree(child, window) ||
        lxIsChildWindowOfControl(child, window))
      return true;
  }
  // The loop above passes over child controls without a window of their own. A popup owned by such
  // a control on this popup is found here, through the owner's parent form.
  if (dynamic_cast<TlxCustomPopupWindow*>(control) != nullptr) {
    for (TlxCustomPopupWindow* other : ShownCopy()) {
      if (other == control || other->OwnerControl() == nullptr)
        continue;
      if (GetParentForm(other->OwnerControl()) == control && IsWindowInPopupTree(other, window))
        return true;
    }
  }
  for (TlxCustomPopupWindow* other : ShownCopy())
    if (other->OwnerControl() == control && IsWindowInPopupTree(other, window))
      return true;
  return false;
}

bool lxIsWindowInControlForm(TControl* control, HWND window) {
  TCustomForm* form = control != nullptr ? GetParentForm(control) : nullptr;
  if (form == nullptr || window == nullptr)
    return false;
  if (lxControlOwnsWindow(form, window, true))
    return true;
  // A form with no toolkit parent may still sit inside a foreign window. Then every window under
  // that root counts as part of the form. GA_ROOT follows parents and not owners, so a form that
  // is merely owned is its own root.
  if (form->Parent() != nullptr || !form->HandleAllocated())
    return false;
  const HWND embedding = GetAncestor(form->WindowHandle(), GA_ROOT);
  if (embedding == form->WindowHandle())
    return false;
  return window == embedding || IsChild(embedding, window);
}

bool lxIsMouseOverActiveControl(TWinControl* control) {
  if (control == nullptr || !control->HandleAllocated() || !IsWindowVisible(control->WindowHandle()))
    return false;
  if (GetForegroundWindow() == nullptr ||
      GetWindowThreadProcessId(GetForegroundWindow(), nullptr) != GetCurrentThreadId())
    return false;
  POINT cursor{};
  GetCursorPos(&cursor);
  // The cursor must be over the control's own window; a child window inside it does not count.
  if (WindowFromPoint(cursor) != control->WindowHandle())
    return false;
  TCustomForm* form = GetParentForm(control);
  // The nearest MDI child around the control takes the place of the form found by GetParentForm.
  for (TControl* ancestor = control; ancestor != nullptr; ancestor = ancestor->Parent())
    if (auto* mdi = dynamic_cast<TCustomForm*>(ancestor); mdi != nullptr && mdi->FormStyle() == fsMDIChild) {
      form = mdi;
      break;
    }
  if (form == nullptr)
    return false;
  if (form->Active() || form->FormStyle() == fsMDIForm)
    return true;
  // An open popup may have taken the activation from the form. The form still counts as active if
  // the oldest popup belongs to a control on it.
  const auto& shown = Unit().shown;
  if (shown.empty() || shown.front()->OwnerControl() == nullptr)
    return false;
  TControl* owner = shown.front()->OwnerControl();
  return owner == form || (dynamic_cast<TWinControl*>(form) != nullptr && form->ContainsControl(owner)) ||
         GetParentForm(owner) == form;
}

bool lxControlHasOpenPopup(TControl* control) {
  TlxContainer* container = lxFindContainerOf(control);
  return container != nullptr && container->IsPopupOpen();
}

HWND lxFindNonChildAncestorWindow(HWND window) {
  // Stops at the first window without WS_CHILD, which may be the given one. Null comes back for
  // null, or when the chain of parents runs out.
  while (window != nullptr && (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) != 0)
    window = GetParent(window);
  return window;
}

// --- the container unit --------------------------------------------------------------

void lxContainerInitialize() {
  ContainerUnitStart().Start([] { lxBindGetScrollBarInfo(); });
}

void lxContainerFinalize() {
  ContainerUnitStart().End([] {
    // The popups are forgotten, not closed. RemoveHooks is called directly, so the removal does
    // not wait for hook_depth to reach 0.
    Unit().shown.clear();
    Unit().activation_lock = TUpdateBatch();
    RemoveHooks();
  });
}
