// TlxCustomEdit: keys, mouse and buttons.

#include "editors/core/edit_control_win.h"
#include "editors/core/edit_button_hint_win.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/buttons.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/menus.h"
#include "platform/toolkit/messages.h"
#include "ui/foundation/system/control_unit_win.h"

namespace {

constexpr uint16_t kKeyTab = 9;
constexpr uint16_t kKeyEnter = 13;
constexpr uint16_t kKeyEsc = 27;
// 33 to 40 are page up, page down, end, home and the four arrows without a gap, so
// ProcessEditKeyDown can test them as one range.
constexpr uint16_t kFirstNavigationKey = 33;  // page up
constexpr uint16_t kLastNavigationKey = 40;   // arrow down

UINT ButtonDownMessage(TMouseButton button) {
  switch (button) {
    case mbRight:
      return WM_RBUTTONDOWN;
    case mbMiddle:
      return WM_MBUTTONDOWN;
    case mbLeft:
      break;
  }
  // A button the switch does not name is treated as the left one.
  return WM_LBUTTONDOWN;
}

}  // namespace

// --- keyboard -------------------------------------------------------------------

bool TlxCustomEdit::IsClickKey(uint16_t key, TShiftState shift) {
  // A click key of 0 means none is set. Without a default button the key is no click key either
  // and takes the ordinary path.
  const TlxShortCut click_key = GetActiveProperties()->ClickKey();
  return click_key != 0 && ShortCut(key, shift) == click_key && FindDefaultButton() >= 0;
}

bool TlxCustomEdit::IsClearOrClickKey(uint16_t key, TShiftState shift) {
  const TlxShortCut clear_key = GetActiveProperties()->ClearKey();
  return (clear_key != 0 && ShortCut(key, shift) == clear_key) || IsClickKey(key, shift);
}

void TlxCustomEdit::FireAfterKeyDown(uint16_t& key, TShiftState shift) {
  if (OnAfterKeyDown)
    OnAfterKeyDown(this, key, shift);
}

// A key of 0 means it has been used up, and each stage stops on it. The inherited handling comes
// first, except for the click key, which goes straight to ProcessEditKeyDown; the after-key event
// comes last, and only for a key that is still unused.
void TlxCustomEdit::KeyDown(uint16_t& key, TShiftState shift) {
  if (button_hint_)
    button_hint_->Cancel();
  // Cleared at each key press, so that an Esc used earlier cannot make KeyPress swallow a later
  // one.
  esc_consumed_ = false;
  TStateScope<bool> esc(esc_pressed_, key == kKeyEsc);
  TAliveToken alive = AliveToken();
  if (!IsClickKey(key, shift))
    TlxContainer::KeyDown(key, shift);
  if (!alive.Alive() || key == 0)
    return;
  ProcessEditKeyDown(key, shift);
  if (alive.Alive() && key != 0 && WantsAfterKeyDown())
    FireAfterKeyDown(key, shift);
}

bool TlxCustomEdit::AcceptsKeyDown(uint16_t key, TShiftState shift) {
  // The order matters, because TryStartEditing may have effects: it is asked only for an editing
  // key while the value is still unmodified.
  return data_binding_->IsModified() || !IsEditingKey(key, shift) || TryStartEditing();
}

// The first matching branch wins: clear key, click key, refused key, Tab, Enter, Esc. A branch
// that handles the key sets it to 0, which also keeps it out of the navigation test at the end.
void TlxCustomEdit::ProcessEditKeyDown(uint16_t& key, TShiftState shift) {
  TlxCustomEditProperties* properties = GetActiveProperties();
  const TlxShortCut shortcut = ShortCut(key, shift);
  if (properties->ClearKey() != 0 && shortcut == properties->ClearKey()) {
    // The events the clearing causes come once each, when the key is done.
    LockChangeEvents(true);
    // Locals go in reverse order, so user_change_ has its old value back before the lock is
    // released. The scope object also releases the lock if setting the value throws.
    TScopeExit unlock([this] { LockChangeEvents(false); });
    TStateScope<bool> by_user(user_change_, true);
    SetEditValueUnlocked(GetEmptyValue());
    validated_ = true;
    key = 0;
  } else if (IsClickKey(key, shift)) {
    // The key's character message may already be queued; left there, it would be typed after the
    // click.
    RemovePendingChars();
    ClickDefaultButton();
    key = 0;
  } else if (!AcceptsKeyDown(key, shift)) {
    // The event is raised here because the key is set to 0 next, and KeyDown raises it only for a
    // key that is not 0.
    FireAfterKeyDown(key, shift);
    key = 0;
  } else if (key == kKeyTab && IsFocusWithin() && !shift.Contains(ssAlt) && !shift.Contains(ssCtrl) &&
             !properties->WantsTab()) {
    HandleTabKey(shift);
    FireAfterKeyDown(key, shift);
    // The handler can set the key to 0 to keep the focus where it is.
    if (key == 0)
      return;
    // The event has been raised already; a key of 0 keeps KeyDown from raising it a second time.
    key = 0;
    if (TCustomForm* form = GetParentForm(this)) {
      // The active control is what the tab order lists in the editor's place.
      TWinControl* from = form->ActiveControl() != nullptr ? form->ActiveControl() : this;
      // Shift turns the direction round: Tab goes forward, Shift+Tab back.
      form->SelectNext(from, !shift.Contains(ssShift), true);
      // If the focus is on the editor's own window after the move, it belongs on the inner
      // control, where the typing happens.
      if (HandleAllocated() && GetFocus() == Handle())
        FocusInnerControl();
    }
  } else if (key == kKeyEnter && properties->ValidateOnEnter()) {
    key = 0;
    LockChangeEvents(true);
    TScopeExit unlock([this] { LockChangeEvents(false); });
    // Posting is considered only once validation has passed. The change events wait until both
    // steps are over.
    if (ValidateEdit(true) && CanPostEditValue())
      PostEditValue(false);
  } else if (key == kKeyEsc && modified_ && (IsDataAware() || properties->CanRestoreEditValue())) {
    LockChangeEvents(true);
    TScopeExit unlock([this] { LockChangeEvents(false); });
    data_binding_->CancelChanges();
    SetModifiedAfterEnter(true);
    // Esc also arrives as a character after this key down; the flag tells KeyPress to drop it.
    esc_consumed_ = true;
    key = 0;
  }
  // A kind that does not handle navigation keys itself has them stopped here, after the event has
  // been raised for them.
  if (key >= kFirstNavigationKey && key <= kLastNavigationKey && !HandlesNavigationKeys()) {
    FireAfterKeyDown(key, shift);
    key = 0;
  }
}

void TlxCustomEdit::KeyPress(char16_t& key) {
  if (key == kKeyEsc && esc_consumed_) {
    key = 0;
    return;
  }
  TAliveToken alive = AliveToken();
  TlxContainer::KeyPress(key);
  if (alive.Alive() && key != 0)
    ProcessEditKeyPress(key);
}

bool TlxCustomEdit::IsValidDataChar(char16_t ch) {
  IlxEditDefaultValuesProvider* provider = data_binding_->GetValuesProviderIntf();
  // Without a provider there is nothing to refuse a character. A set-text handler lets all of them
  // through, since it may turn any text into a value.
  return provider == nullptr || provider->AcceptsInputChar(ch) || provider->HasSetTextHandler();
}

void TlxCustomEdit::FilterKeyPress(char16_t& key) {
  // Codes up to 31 are control characters such as backspace (8) and skip the data check, but they
  // still have to pass the editing test below.
  if (key > 31 && !IsValidDataChar(key)) {
    key = 0;
    MessageBeep(0);
    return;
  }
  // As with AcceptsKeyDown, editing is started only for an editing character on an unmodified
  // value; a refusal drops the character, here without a beep.
  if (IsEditingChar(key) && !data_binding_->IsModified() && !TryStartEditing())
    key = 0;
}

void TlxCustomEdit::KeyUp(uint16_t& key, TShiftState shift) {
  TAliveToken alive = AliveToken();
  TlxContainer::KeyUp(key, shift);
  if (alive.Alive())
    ProcessEditKeyUp(key, shift);
}

bool TlxCustomEdit::AllowsMouseWheel(TShiftState shift) const {
  // A standalone editor always takes the wheel. One in a host takes it if its properties say so,
  // or while Ctrl is held.
  return !inplace_ || GetActiveProperties()->UseMouseWheel() || shift.Contains(ssCtrl);
}

void TlxCustomEdit::RemovePendingChars() {
  if (!HandleAllocated())
    return;
  MSG pending{};
  // The loop has no body because PM_REMOVE already takes each message off the queue. Only
  // character messages for this window are removed.
  while (PeekMessageW(&pending, Handle(), WM_CHAR, WM_CHAR, PM_REMOVE)) {
  }
}

// --- buttons ----------------------------------------------------------------------

int32_t TlxCustomEdit::FindButtonAt(const TPoint& point) const {
  // The answer is an index into the view info. FindDefaultButton and FireButtonClick count in the
  // properties instead, so convert through ButtonIndex before passing it on.
  const TlxCustomEditViewInfo& view_info = GetViewInfo();
  for (int32_t i = 0; i < view_info.ButtonCount(); ++i)
    if (view_info.Button(i).Bounds.Contains(point))
      return i;
  return -1;
}

int32_t TlxCustomEdit::FindDefaultButton() const {
  const TlxEditButtons& buttons = *GetActiveProperties()->Buttons();
  for (int32_t i = 0; i < buttons.Count(); ++i)
    if (buttons.GetButton(i)->Default())
      return i;
  return -1;
}

void TlxCustomEdit::ClickDefaultButton() {
  const int32_t index = FindDefaultButton();
  if (index >= 0)
    FireButtonClick(index);
}

bool TlxCustomEdit::ClickButtonByAccelerator(char16_t char_code) {
  const TlxCustomEditViewInfo& view_info = GetViewInfo();
  const TlxEditButtons& buttons = *GetActiveProperties()->Buttons();
  for (int32_t i = 0; i < view_info.ButtonCount(); ++i) {
    const TlxEditButtonViewInfo& button = view_info.Button(i);
    // Disabled buttons do not answer their accelerator, and an index past the end of the
    // properties' list is passed over before it is used.
    if (button.State == kLxButtonStateDisabled || button.ButtonIndex >= buttons.Count())
      continue;
    if (IsAccel(char_code, buttons.GetButton(button.ButtonIndex)->Caption())) {
      FireButtonClick(button.ButtonIndex);
      return true;
    }
  }
  return false;
}

bool TlxCustomEdit::HandleDialogChar(char16_t ch) { return ClickButtonByAccelerator(ch); }

// Compares the view info from before a change with the current one and turns the difference into
// calls. If button 1 was pressed and is now hot, ButtonUp is followed by FireButtonClick; if the
// cursor has moved off it, only ButtonUp is called.
void TlxCustomEdit::ProcessButtonStateChange(const TlxCustomEditViewInfo& old_view_info) {
  const TlxCustomEditViewInfo& view_info = GetViewInfo();
  if (old_view_info.PressedButton == view_info.PressedButton && old_view_info.HotButton == view_info.HotButton)
    return;
  const int32_t was_pressed = old_view_info.PressedButton;
  if (was_pressed >= 0 && was_pressed < old_view_info.ButtonCount()) {
    // The copy keeps states, not the buttons' places in the properties;
    // those are the same in the new picture.
    const int32_t index = was_pressed < view_info.ButtonCount() ? view_info.Button(was_pressed).ButtonIndex
                                                                : old_view_info.Button(was_pressed).ButtonIndex;
    // ButtonUp may run code that frees the editor, so the token is asked before the view info is
    // read again.
    TAliveToken alive = AliveToken();
    ButtonUp(index);
    // Released over itself: that is a click.
    if (alive.Alive() && GetViewInfo().HotButton == was_pressed)
      FireButtonClick(index);
    return;
  }
  if (view_info.PressedButton >= 0)
    ButtonDown(view_info.Button(view_info.PressedButton).ButtonIndex);
}

// --- mouse ------------------------------------------------------------------------

void TlxCustomEdit::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  const TPoint point(x, y);
  TAliveToken alive = AliveToken();
  if (button_hint_)
    button_hint_->Cancel();
  // A left press while the click timer runs is the second of a pair. Off the buttons it becomes a
  // double click; on a button it simply goes on as another press.
  if (button == mbLeft && ClickTimerRunning()) {
    StopClickTimer();
    if (FindButtonAt(point) < 0)
      DblClick();
    if (!alive.Alive())
      return;
  }
  TlxContainer::MouseDown(button, shift, x, y);
  if (!alive.Alive() || !HandleAllocated())
    return;
  const TPoint screen = ClientToScreen(point);
  // The press belongs to the editor's own window, yet a child control may lie at that point. The
  // child gets the press as a message in its own client coordinates.
  if (WindowFromPoint(POINT{screen.X, screen.Y}) == Handle()) {
    TControl* child = ControlAtPos(point, false, true);
    if (child != nullptr && child != this) {
      const TPoint local = child->ScreenToClient(screen);
      child->Perform(ButtonDownMessage(button), lxShiftToMouseKeys(shift), MAKELPARAM(local.X, local.Y));
      if (!alive.Alive())
        return;
    }
  }
  // The inherited handling may have ended without the mouse capture; a button is remembered only
  // while the editor holds it.
  if (button != mbLeft || GetCapture() != Handle())
    return;
  const int32_t index = FindButtonAt(point);
  if (index >= 0 && GetViewInfo().Button(index).State == kLxButtonStatePressed)
    captured_button_ = index;
}

void TlxCustomEdit::DblClick() {
  POINT cursor{};
  GetCursorPos(&cursor);
  // A double click brings no position, so the cursor is asked for it. Without a window handle the
  // point (-1, -1) stands for no position.
  const TPoint point = HandleAllocated() ? ScreenToClient(TPoint(cursor.x, cursor.y)) : TPoint(-1, -1);
  if (FindButtonAt(point) < 0) {
    TlxContainer::DblClick();
    return;
  }
  // A second press on a button counts as a press and a click of it.
  TAliveToken alive = AliveToken();
  TShiftState shift = KeyboardStateToShiftState();
  shift.Include(ssLeft);
  // This does not come back here: MouseDown calls DblClick only for a point off the buttons, and
  // this point is on one.
  MouseDown(mbLeft, shift, point.X, point.Y);
  if (alive.Alive())
    Click();
}

void TlxCustomEdit::Click() {
  if (IsBeingDestroyed() || click_lock_.Updating())
    return;
  // While the form is loading, setting properties can cause clicks nobody made; they are dropped
  // unless the kind asks for them.
  if (ComponentState().Contains(csLoading) && !ClickDuringLoad())
    return;
  TlxContainer::Click();
}

void TlxCustomEdit::AdjustTabOrderList(std::vector<TWinControl*>& list) {
  TlxContainer::AdjustTabOrderList(list);
  // A visible in-place editor stands for its host: Tab from the editor must
  // not land on the host, which would only hand the focus back.
  if (!IsInplace() || !Visible() || Parent() == nullptr)
    return;
  std::erase(list, static_cast<TWinControl*>(Parent()));
}
