// TWinControl: its child controls, their z-order and tab order, the focus,
// the keyboard, and the notifications passed on to a child.

#include "platform/toolkit/win_control.h"

#include <algorithm>
#include <optional>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/canvas_scopes.h"
#include "platform/toolkit/drag.h"
#include "platform/toolkit/errors.h"
#include "platform/toolkit/focus_tracking.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/gdi_holders.h"
#include "platform/toolkit/screen.h"

namespace {

// Moves `item` to `index` (clamped) of `list`.
template <class T>
void MoveInList(std::vector<T*>& list, T* item, int32_t index) {
  // An item that is not in the list leaves it unchanged. The index counts places after the erase,
  // so in {a, b, c} moving a to 2 gives {b, c, a}, and a larger index does the same; a negative
  // one puts the item first.
  const auto found = std::find(list.begin(), list.end(), item);
  if (found == list.end())
    return;
  list.erase(found);
  const auto position = std::min(static_cast<size_t>(std::max(index, 0)), list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(position), item);
}

}  // namespace

// --- children -------------------------------------------------------------------------

int32_t TWinControl::ControlCount() const {
  return static_cast<int32_t>(graphic_controls_.size() + win_controls_.size());
}

// Graphic controls take the low indexes and the windows follow: with two graphic controls and
// three windows, index 3 is win_controls_[1].
TControl* TWinControl::Controls(int32_t index) const {
  if (index < 0 || index >= ControlCount())
    throw EListError::IndexOutOfBounds(index);
  const auto graphic_count = static_cast<int32_t>(graphic_controls_.size());
  if (index < graphic_count)
    return graphic_controls_[static_cast<size_t>(index)];
  return win_controls_[static_cast<size_t>(index - graphic_count)];
}

// The notice with LParam 1 goes out before the control is listed, and RemoveControl sends its own
// with 0 after unlisting it. The control is appended without a search, so it must not be in these
// lists yet.
void TWinControl::InsertControl(TControl* control) {
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), 1);
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
    win_controls_.push_back(windowed);
    tab_list_.push_back(windowed);
  } else {
    graphic_controls_.push_back(control);
  }
  // Set before the messages below, because CMParentCtl3DChanged does nothing while Parent() is
  // null.
  control->parent_ = this;
  // While this control is being read, inheritance, the state update and alignment are skipped
  // here; a windowed child asks for the Ctl3D value in its own Loaded.
  if (ComponentState().Contains(csReading))
    return;
  control->Perform(CM_PARENTCOLORCHANGED);
  control->Perform(CM_PARENTFONTCHANGED);
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
    windowed->Perform(CM_PARENTCTL3DCHANGED);
    windowed->UpdateControlState();
  } else if (handle_ != nullptr)
    control->Invalidate();
  AlignControl(control);
}

void TWinControl::RemoveControl(TControl* control) {
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
    // The focus is taken away first, while the control is still listed and still has its parent.
    windowed->RemoveFocus(true);
    // Out of the lists first: whatever the window's destruction sets off
    // (focus moves, parent notifications) must not reach it through them.
    win_controls_.erase(std::remove(win_controls_.begin(), win_controls_.end(), windowed), win_controls_.end());
    tab_list_.erase(std::remove(tab_list_.begin(), tab_list_.end(), windowed), tab_list_.end());
    windowed->DestroyHandle();
  } else {
    // A graphic control is drawn on this window, so its area is invalidated while parent_ still
    // leads here.
    if (handle_ != nullptr)
      control->InvalidateControl(control->Visible(), false);
    graphic_controls_.erase(std::remove(graphic_controls_.begin(), graphic_controls_.end(), control),
                            graphic_controls_.end());
  }
  control->parent_ = nullptr;
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), 0);
  // The remaining children take up the freed space, unless this control is itself being destroyed.
  if (!ComponentState().Contains(csDestroying))
    Realign();
}

// A control contains itself as well as its descendants at any depth; null gives false.
bool TWinControl::ContainsControl(TControl* control) const {
  while (control != nullptr && control != this)
    control = control->Parent();
  return control != nullptr;
}

// The last entry of a list is the front of the z-order. Sending to the back appends the control
// and rotates it to the start: for b in {a, b, c} the list becomes {a, c, b}, then {b, a, c}. The
// tab order is kept in tab_list_ and does not change here.
void TWinControl::MoveToZEnd(TControl* control, bool front) {
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
    // Windows follow the list's order (SetZOrderPosition), so a control at
    // that end already lies there: moving its window again would only cost
    // a round trip to the window server.
    if (!win_controls_.empty() && (front ? win_controls_.back() : win_controls_.front()) == windowed)
      return;
    win_controls_.erase(std::remove(win_controls_.begin(), win_controls_.end(), windowed), win_controls_.end());
    win_controls_.push_back(windowed);
    if (!front)
      std::rotate(win_controls_.begin(), win_controls_.end() - 1, win_controls_.end());
    if (windowed->handle_ != nullptr)
      SetWindowPos(windowed->handle_, front ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  } else {
    graphic_controls_.erase(std::remove(graphic_controls_.begin(), graphic_controls_.end(), control),
                            graphic_controls_.end());
    graphic_controls_.push_back(control);
    if (!front)
      std::rotate(graphic_controls_.begin(), graphic_controls_.end() - 1, graphic_controls_.end());
    control->Invalidate();
  }
}

TControl* TWinControl::ControlAtPos(TPoint point, bool allow_disabled, bool allow_windowed) {
  auto hit = [&](TControl* control) {
    if (!control->Visible() || (!control->Enabled() && !allow_disabled))
      return false;
    if (!control->BoundsRect().Contains(point))
      return false;
    // CM_HITTEST gets the point relative to the control's own corner: (25, 40) over a control at
    // (20, 30) is passed as (5, 10). A zero answer lets the search go on to what lies beneath.
    const TPoint local = point - TPoint(control->Left(), control->Top());
    return control->Perform(CM_HITTEST, 0, PointToLParam(local)) != 0;
  };
  // Child windows cover what is painted on their parent, so they are tried before the graphic
  // controls. Both lists are walked from the end, which is the front, so the topmost match wins.
  if (allow_windowed)
    for (auto it = win_controls_.rbegin(); it != win_controls_.rend(); ++it)
      if (hit(*it))
        return *it;
  for (auto it = graphic_controls_.rbegin(); it != graphic_controls_.rend(); ++it)
    if (hit(*it))
      return *it;
  return nullptr;
}

// Works on a snapshot of weak references, because a handler may free, add or reorder children; one
// that is gone by its turn is skipped. The first child to leave a nonzero Result ends the round,
// which is how CMDialogKey and CMDialogChar stop at the child that took the key.
void TWinControl::Broadcast(TMessage& message) {
  const int32_t count = ControlCount();
  std::vector<TWeakRef<TControl>> children;
  children.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i)
    children.emplace_back(Controls(i));
  for (const TWeakRef<TControl>& child : children) {
    TControl* control = child.Get();
    if (control == nullptr)
      continue;
    control->WindowProc(message);
    if (message.Result != 0)
      return;
  }
}

void TWinControl::NotifyControls(UINT message) {
  TMessage record{message, 0, 0, 0};
  Broadcast(record);
}

// --- tab order and focus ----------------------------------------------------------

void TWinControl::SetTabStop(bool value) {
  if (value == tab_stop_)
    return;
  tab_stop_ = value;
  // Without a window only the field changes; with one, the style bit is kept in step so that both
  // tell the same.
  if (handle_ != nullptr) {
    LONG_PTR style = GetWindowLongPtrW(handle_, GWL_STYLE);
    style = value ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
    SetWindowLongPtrW(handle_, GWL_STYLE, style);
  }
}

int32_t TWinControl::TabOrder() const {
  if (Parent() == nullptr)
    return -1;
  const auto& list = Parent()->tab_list_;
  const auto found = std::find(list.begin(), list.end(), this);
  return found == list.end() ? -1 : static_cast<int32_t>(found - list.begin());
}

void TWinControl::SetTabOrder(int32_t order) {
  // While reading, siblings that belong before this control may not be in the list yet, so the
  // number is stored and Loaded applies it.
  if (ComponentState().Contains(csReading)) {
    loaded_tab_order_ = order;
    return;
  }
  if (Parent() == nullptr)
    return;
  auto& list = Parent()->tab_list_;
  const int32_t current = TabOrder();
  if (current < 0)
    return;
  const int32_t last = static_cast<int32_t>(list.size()) - 1;
  // A negative order, or one past the end, means the last place. The target counts after the erase
  // below: in {a, b, c} moving a to 1 gives {b, a, c}.
  const int32_t target = order < 0 || order > last ? last : order;
  if (target == current)
    return;
  list.erase(list.begin() + current);
  list.insert(list.begin() + target, this);
}

void TWinControl::Loaded() {
  TControl::Loaded();
  if (Parent() != nullptr && parent_ctl3d_)
    Perform(CM_PARENTCTL3DCHANGED);
  if (loaded_tab_order_ < 0)
    return;
  const int32_t order = loaded_tab_order_;
  // Cleared before the call, since SetTabOrder writes this field again if csReading is still set.
  loaded_tab_order_ = -1;
  SetTabOrder(order);
}

void TWinControl::SetChildOrder(TComponent* child, int32_t order) {
  auto* control = dynamic_cast<TControl*>(child);
  if (control == nullptr || control->Parent() != this || order < 0)
    return;
  // `order` counts in Controls(), where the graphic controls come first;
  // the windows follow the list the next time they are laid out.
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
    // With two graphic controls, order 3 becomes window index 1. An order below the number of
    // graphic controls turns negative here, and MoveInList takes it as 0.
    MoveInList(win_controls_, windowed, order - static_cast<int32_t>(graphic_controls_.size()));
  } else {
    MoveInList(graphic_controls_, control, order);
    control->Invalidate();
  }
}

// Walks depth first, so a control comes directly before its own descendants. The list is appended
// to and not cleared; in a nested call AdjustTabOrderList therefore also sees the entries gathered
// before this control.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) {
  for (TWinControl* control : tab_list_) {
    list.push_back(control);
    control->GetTabOrderList(list);
  }
  AdjustTabOrderList(list);
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool go_forward, bool check_tab_stop,
                                          bool check_parent) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty())
    return nullptr;
  const auto count = static_cast<int32_t>(list.size());
  const auto found = std::find(list.begin(), list.end(), current);
  // If current is not in the list, the start is chosen so that the first step lands on an end:
  // forward from count - 1 to 0, backward from 0 to count - 1.
  int32_t start = found == list.end() ? (go_forward ? count - 1 : 0) : static_cast<int32_t>(found - list.begin());
  int32_t index = start;
  // The step comes before the test, so the starting entry is tried last, after a full circle. With
  // a single focusable control the result can thus be current itself.
  do {
    index = go_forward ? (index + 1) % count : (index + count - 1) % count;
    TWinControl* candidate = list[static_cast<size_t>(index)];
    if (candidate->CanFocus() && (!check_tab_stop || candidate->TabStop()) &&
        (!check_parent || candidate->Parent() == this))
      return candidate;
  } while (index != start);
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool go_forward, bool check_tab_stop) {
  // The last argument ties the two filters together: a search by tab stops covers nested controls
  // at any depth, while one that ignores tab stops stays among the direct children.
  if (TWinControl* next = FindNextControl(current, go_forward, check_tab_stop, !check_tab_stop))
    next->SetFocus();
}

bool TWinControl::Focused() const { return handle_ != nullptr && focus_tracking::HasFocus(handle_); }

// A hidden or disabled ancestor rules the control out as much as its own state does. The walk ends
// at the form, which is tested separately; without a form it runs up to the topmost parent.
bool TWinControl::CanFocus() const {
  const TCustomForm* form = GetParentForm(const_cast<TWinControl*>(this));
  const TControl* control = this;
  while (control != nullptr && control != form) {
    if (!control->Visible() || !control->Enabled())
      return false;
    control = control->Parent();
  }
  return form == nullptr || (form->Visible() && form->Enabled());
}

void TWinControl::SetFocus() {
  // Inside a form the request goes through the form, which keeps track of its focused control. The
  // direct system call is for a control placed in a foreign window, and having neither is an
  // error.
  if (TCustomForm* form = GetParentForm(this)) {
    form->FocusControl(this);
    return;
  }
  if (parent_window_ != nullptr) {
    ::SetFocus(Handle());
    return;
  }
  throw EInvalidOperation("Control '" + Name() + "' has no parent window");
}

void TWinControl::WMSetFocus(TMessage& message) {
  TCustomForm* form = GetParentForm(this);
  // SetFocusedControl can run handlers that free this control, so the token is checked before any
  // member is used again.
  const TAliveToken alive = AliveToken();
  if (form != nullptr && !form->SetFocusedControl(this))
    return;
  if (!alive.Alive())
    return;
  DefaultHandler(message);
}

void TWinControl::WMKillFocus(TMessage& message) { DefaultHandler(message); }

void TWinControl::CMEnter(TMessage&) { DoEnter(); }

void TWinControl::CMFocusChanged(TMessage& message) { Broadcast(message); }
void TWinControl::CMExit(TMessage&) { DoExit(); }

// The focus moves on while a form is freed (the focused control goes
// first); its handlers are not told.
void TWinControl::DoEnter() {
  if (OnEnter && !DestroyingWithOwner())
    OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit && !DestroyingWithOwner())
    OnExit(this);
}

// --- keyboard ----------------------------------------------------------------------

void TWinControl::KeyDown(uint16_t& key, TShiftState shift) {
  if (OnKeyDown)
    OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(uint16_t& key, TShiftState shift) {
  if (OnKeyUp)
    OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char16_t& key) {
  if (OnKeyPress)
    OnKeyPress(this, key);
}

bool TWinControl::DoKeyDown(TMessage& message) { return DoKeyEvent(message, true); }

bool TWinControl::DoKeyUp(TMessage& message) { return DoKeyEvent(message, false); }

// True means the key is used up, or this control was freed on the way, and the caller must then
// leave the message alone. A form with KeyPreview sees the key first; the test against this keeps
// the form from calling itself without end.
bool TWinControl::DoKeyEvent(TMessage& message, bool down) {
  TCustomForm* form = GetParentForm(this);
  const TAliveToken alive = AliveToken();
  if (form != nullptr && form != this && form->KeyPreview() && form->DoKeyEvent(message, down))
    return true;
  if (!alive.Alive())
    return true;
  if (ControlStyle().Contains(csNoStdEvents))
    return false;
  TKeyMessage key_message(message);
  uint16_t key = key_message.CharCode();
  const TShiftState shift = KeyDataToShiftState(key_message.KeyData());
  if (down)
    KeyDown(key, shift);
  else
    KeyUp(key, shift);
  // A handler swallows the key by setting it to 0. Any other value is written back, so a changed
  // key is what DefaultHandler then works with.
  if (!alive.Alive() || key == 0)
    return true;
  key_message.SetCharCode(key);
  return false;
}

// Follows the same steps as DoKeyEvent, for a character instead of a key code.
bool TWinControl::DoKeyPress(TMessage& message) {
  TCustomForm* form = GetParentForm(this);
  const TAliveToken alive = AliveToken();
  if (form != nullptr && form != this && form->KeyPreview() && form->DoKeyPress(message))
    return true;
  if (!alive.Alive())
    return true;
  if (ControlStyle().Contains(csNoStdEvents))
    return false;
  TKeyMessage key_message(message);
  auto key = static_cast<char16_t>(key_message.CharCode());
  KeyPress(key);
  if (!alive.Alive() || key == 0)
    return true;
  key_message.SetCharCode(key);
  return false;
}

void TWinControl::WMKey(TMessage& message) {
  const UINT msg = TKeyMessage(message).Msg();
  const bool down = msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN;
  const bool handled = down ? DoKeyDown(message) : DoKeyUp(message);
  if (!handled)
    DefaultHandler(message);
}

void TWinControl::WMChar(TMessage& message) {
  // Other messages routed here, and characters that were not swallowed, go on to the default
  // handling.
  if (TKeyMessage(message).Msg() == WM_CHAR && DoKeyPress(message))
    return;
  DefaultHandler(message);
}

void TWinControl::CNKeyDown(TMessage& message) {
  // A Result of 1 says the key was consumed before its normal dispatch, and 0 lets it reach the
  // control as an ordinary key message. It starts at 1 so that the early returns count as
  // consumed.
  message.Result = 1;
  const TAliveToken alive = AliveToken();
  // The parents are asked first: CMChildKey hands the message up the chain, with this control as
  // LParam. The token is checked because a handler on the way may free the control.
  if (Perform(CM_CHILDKEY, message.WParam, reinterpret_cast<LPARAM>(this)) != 0 || !alive.Alive())
    return;
  uint32_t mask = 0;
  switch (message.CharCode()) {
    case VK_TAB:
      mask = DLGC_WANTTAB;
      break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      mask = DLGC_WANTARROWS;
      break;
    case VK_RETURN:
    case VK_EXECUTE:
    case VK_ESCAPE:
    case VK_CANCEL:
      mask = DLGC_WANTALLKEYS;
      break;
    default:
      break;
  }
  // The form gets Tab, an arrow, Return or Escape as a dialog key if the control claims it neither
  // through CM_WANTSPECIALKEY nor through its dialog code. An edit answering DLGC_WANTARROWS keeps
  // Left, for example, while Tab still goes to the form.
  if (mask != 0 && Perform(CM_WANTSPECIALKEY, message.WParam, message.LParam) == 0 &&
      (static_cast<uint32_t>(Perform(WM_GETDLGCODE)) & mask) == 0) {
    TCustomForm* form = GetParentForm(this);
    if (form != nullptr && form->Perform(CM_DIALOGKEY, message.WParam, message.LParam) != 0)
      return;
  }
  if (alive.Alive())
    message.Result = 0;
}

void TWinControl::CNChar(TMessage& message) {
  message.Result = 1;
  // A control that wants characters gets them directly. Otherwise the form may first use the
  // character as an accelerator.
  if ((static_cast<uint32_t>(Perform(WM_GETDLGCODE)) & DLGC_WANTCHARS) == 0) {
    TCustomForm* form = GetParentForm(this);
    if (form != nullptr && form->Perform(CM_DIALOGCHAR, message.WParam, message.LParam) != 0)
      return;
  }
  message.Result = 0;
}

void TWinControl::CNSysKeyDown(TMessage& message) { message.Result = 0; }

void TWinControl::CNSysChar(TMessage& message) {
  message.Result = 0;
  // Alt+Space opens the system menu, so it is left to the system and not offered to the form.
  if (message.CharCode() == VK_SPACE)
    return;
  if (TCustomForm* form = GetParentForm(this))
    message.Result = form->Perform(CM_DIALOGCHAR, message.WParam, message.LParam);
}

void TWinControl::CMDialogKey(TMessage& message) { Broadcast(message); }
void TWinControl::CMDialogChar(TMessage& message) { Broadcast(message); }

void TWinControl::CMChildKey(TMessage& message) {
  if (Parent() != nullptr)
    message.Result = Parent()->Perform(CM_CHILDKEY, message.WParam, message.LParam);
}

// --- notifications to children ---------------------------------------------------------

bool TWinControl::ReflectToChild(HWND child, TMessage& message) {
  TWinControl* control = FindControl(child);
  // A window without a control here, or this control's own window, is not reflected; the second
  // case would send the notification back to its sender.
  if (control == nullptr || control == this)
    return false;
  // The child gets the message moved up by CN_BASE, so it can tell a notification about itself
  // from one its own children sent. Its Result becomes the answer to the system.
  message.Result = control->Perform(CN_BASE + message.Msg, message.WParam, message.LParam);
  return true;
}

void TWinControl::WMControlNotification(TMessage& message) {
  HWND child = ChildOfNotification(message, handle_);
  if (child != nullptr && ReflectToChild(child, message))
    return;
  DefaultHandler(message);
}
