/*
 * Derives the check box's state from its edit value each time it is asked for, and changes that
 * state by storing another edit value. The mouse, Space and the caption's accelerator all end in
 * Toggle(), which makes the change as a user change with change events locked and may then post
 * it. StoreEditValue() compares the state before and after a store and raises click and change
 * only when it differs. Those handlers may destroy the control, so an alive token is checked after
 * them there. A state assigned while the owner loads is only remembered, and Loaded() applies it.
 */
#include "editors/kinds/check/check_box_win.h"

#include "platform/rtl/scope.h"
#include "platform/toolkit/buttons.h"

TlxCustomCheckBox::TlxCustomCheckBox(TComponent* owner, const TClass& properties_class)
    : TlxCustomEdit(owner, properties_class, TlxEditDataBinding::kClass, nullptr, lxStyleClassOf<TlxCheckBoxStyle>()) {
  // Without this style the toolkit treats the second press of a fast pair as a plain press, so
  // quick clicking toggles each time.
  ControlStyle().Exclude(csDoubleClicks);
  SetWidth(121);
  // During construction this call reaches this class's StoreEditValue(), not an override in a
  // derived class.
  StoreEditValue(CheckProperties().ValueUnchecked(), false);
}

// The cast is unchecked, so a derived control must pass a check box properties class to the
// constructor.
TlxCustomCheckBoxProperties& TlxCustomCheckBox::CheckProperties() const {
  return static_cast<TlxCustomCheckBoxProperties&>(*GetActiveProperties());
}

TlxCheckBoxState TlxCustomCheckBox::State() const { return CheckProperties().GetCheckState(GetEditValue()); }

void TlxCustomCheckBox::SetState(TlxCheckBoxState value) {
  if (ComponentState().Contains(csLoading)) {
    // The properties that map a state to a value may not have been read yet, so nothing is
    // converted here. The last state assigned wins.
    state_assigned_while_loading_ = true;
    loading_state_ = value;
    return;
  }
  // An edit value that already yields this state is kept, even if the properties would give a
  // different value for it.
  if (value == State())
    return;
  Variant edit_value;
  ConvertDisplayToEditValue(Variant(static_cast<int32_t>(value)), edit_value, IsFocusedForFormatting());
  SetEditValueUnlocked(edit_value);
}

void TlxCustomCheckBox::ConvertDisplayToEditValue(const Variant& display_value, Variant& edit_value,
                                                  bool /*edit_focused*/) {
  // Here the display value is the state's integer. Null has none, so -1 goes to the properties,
  // which settle the value it gives.
  edit_value = CheckProperties().GetEditValueOfState(display_value.IsNull() ? -1 : display_value.AsInteger());
}

void TlxCustomCheckBox::Toggle() {
  {
    LockChangeEvents(true);
    // Scope exits run in reverse order, also on an exception: the user-change flag is put back
    // first, then the lock opens.
    TScopeExit unlock([this] { LockChangeEvents(false, true); });
    // The earlier flag is restored rather than cleared, so a toggle nested in another user change
    // does not end that one.
    const bool was_user_change = IsUserChange();
    SetUserChange(true);
    TScopeExit end_user_change([this, was_user_change] { SetUserChange(was_user_change); });
    SetState(lxNextCheckState(State(), CheckProperties().AllowGrayed()));
  }
  // Posting waits until the block above has released the change lock. Validation runs only when an
  // immediate post is wanted and possible.
  if (CheckProperties().ImmediatePost() && CanPostEditValue() && ValidateEdit(true))
    PostEditValue(false);
}

void TlxCustomCheckBox::SetAction(TBasicAction* action) {
  if (action == nullptr) {
    action_link_.reset();  // also a link whose action has gone
    return;
  }
  if (action == Action())
    return;
  if (!action_link_)
    action_link_ = CreateActionLink();
  action_link_->SetAction(action);
  action_link_->ApplyAction();
  // loading_ stretches the loading phase over the whole of Loaded(), so a remembered state also
  // wins over the action's Checked there.
  const bool loading = ComponentState().Contains(csLoading) || loading_;
  if (state_assigned_while_loading_ && loading)
    return;
  // A plain TBasicAction has no Checked, so the box then keeps its state.
  if (const auto* custom = dynamic_cast<const TCustomAction*>(action))
    action_link_->SetCheckedLocked(custom->Checked());
}

bool TlxCustomCheckBox::StateNeedsStoring() const {
  const auto* action = dynamic_cast<const TCustomAction*>(Action());
  // An action gives only checked or unchecked, so a grayed box is stored whatever the action says.
  // A checked box with a checked action is not.
  return action == nullptr || State() != (action->Checked() ? cbsChecked : cbsUnchecked);
}

void TlxCustomCheckBox::StoreEditValue(const Variant& value, bool is_user_action) {
  const TlxCheckBoxState before = State();
  const TAliveToken alive = AliveToken();
  TlxCustomEdit::StoreEditValue(value, is_user_action);
  if (!alive.Alive())
    return;
  const TlxCheckBoxState after = State();
  if (after != before) {
    // The view takes the new state before the handlers run, so they find it in step with the edit
    // value.
    CheckViewInfo().CheckState = after;
    if (!ClickAndFireChange())
      return;
  }
  RefreshCheck();
}

// Either handler may delete the control, hence a test after each. A caller that gets false must
// return without touching a member.
bool TlxCustomCheckBox::ClickAndFireChange() {
  const TAliveToken alive = AliveToken();
  Click();
  if (!alive.Alive())
    return false;
  FireChange();
  return alive.Alive();
}

void TlxCustomCheckBox::RefreshCheck() {
  // Recalculating needs a window; before there is one, only the invalidation is made.
  if (HandleAllocated())
    RecalculateAtCursor();
  Invalidate();
}

bool TlxCustomCheckBox::UsesParentBackground() const {
  return GetViewInfo().NativeStyle && ParentBackground() && !IsInplace() && !Transparent();
}

void TlxCustomCheckBox::ProcessButtonStateChange(const TlxCustomEditViewInfo& old_view_info) {
  const auto& old_check = static_cast<const TlxCustomCheckBoxViewInfo&>(old_view_info);
  // Going from pressed to hot means the button was released over the check. Leaving the check
  // while pressed gives another state and toggles nothing.
  if (old_check.CheckButtonState == cbnPressed && CheckViewInfo().CheckButtonState == cbnHot)
    Toggle();
}

void TlxCustomCheckBox::PropertiesChanged(TlxCustomEditProperties* properties) {
  TlxCustomCheckBoxProperties& check = CheckProperties();
  if (check.IsCaptionAssigned()) {
    SetCaption(check.Caption());
    // Clearing the flag lets the caption be taken over once; later property changes then leave the
    // control's own caption alone.
    check.ClearCaptionAssigned();
  }
  const TlxCheckBoxState state = State();
  // The same edit value can mean another state under changed properties: a value of 1 may stop
  // being checked once the checked value becomes 2.
  if (CheckViewInfo().CheckState != state) {
    CheckViewInfo().CheckState = state;
    Invalidate();
    if (!AreChangeEventsLocked() && !ClickAndFireChange())
      return;
  }
  TlxCustomEdit::PropertiesChanged(properties);
}

void TlxCustomCheckBox::ProcessEditKeyDown(uint16_t& key, TShiftState shift) {
  const TlxCheckButtonState button = CheckViewInfo().CheckButtonState;
  // Standing alone, Space presses now and toggles on release. Key repeats find the button already
  // pressed and fall through to the base.
  if (key == VK_SPACE && !IsInplace() && (button == cbnNormal || button == cbnHot)) {
    keyboard_press_ = true;
    CheckViewInfo().CheckButtonState = cbnPressed;
    RefreshCheck();
    key = 0;
    return;
  }
  TlxCustomEdit::ProcessEditKeyDown(key, shift);
}

void TlxCustomCheckBox::ProcessEditKeyPress(char16_t& key) {
  // In place there is no press phase: the character itself toggles.
  if (key == u' ' && IsInplace() && CheckViewInfo().CheckButtonState != cbnDisabled) {
    Toggle();
    key = 0;
    return;
  }
  TlxCustomEdit::ProcessEditKeyPress(key);
}

void TlxCustomCheckBox::ProcessEditKeyUp(uint16_t& key, TShiftState shift) {
  // A Space pressed in another control and released here has no press of ours and does not toggle.
  if (key == VK_SPACE && keyboard_press_) {
    // PrepareViewData() copies this flag into the view data, so it is cleared before the refresh.
    keyboard_press_ = false;
    CheckViewInfo().CheckButtonState = cbnNormal;
    RefreshCheck();
    Toggle();
    key = 0;
    return;
  }
  TlxCustomEdit::ProcessEditKeyUp(key, shift);
}

void TlxCustomCheckBox::PrepareViewData(TlxCustomEditViewData& view_data) {
  TlxCustomEdit::PrepareViewData(view_data);
  auto& check_data = static_cast<TlxCustomCheckBoxViewData&>(view_data);
  check_data.KeyboardPressed = keyboard_press_;
  check_data.ControlCaption = IsInplace() ? std::string() : const_cast<TlxCustomCheckBox*>(this)->Caption();
}

void TlxCustomCheckBox::DoExit() {
  // The release of Space will go to another window. Left set, the flag would let a later release
  // toggle without its own press.
  if (keyboard_press_) {
    keyboard_press_ = false;
    RefreshCheck();
  }
  TlxCustomEdit::DoExit();
}

void TlxCustomCheckBox::Loaded() {
  // Declared first, this is restored last, so loading_ is still true while the locks open.
  TStateScope<bool> loading(loading_, true);
  LockChangeEvents(true);
  LockClick(true);
  TScopeExit unlock([this] {
    LockClick(false);
    LockChangeEvents(false);
  });
  TlxCustomEdit::Loaded();
  // This must follow the base Loaded(), which ends csLoading; until then SetState() would only
  // remember the state again.
  if (state_assigned_while_loading_) {
    state_assigned_while_loading_ = false;
    SetState(loading_state_);
  } else if (!IsDataAware()) {
    SetState(cbsUnchecked);
  }
}

void TlxCustomCheckBox::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_LBUTTONUP:
      // The toggle comes from the check; the control raises no click of its own.
      ControlState().Exclude(csClicked);
      break;
    case CM_TEXTCHANGED:
      // The base handles the new text first, so the refresh works with the current caption.
      TlxCustomEdit::WndProc(message);
      RefreshCheck();
      return;
    case CM_PARENTCOLORCHANGED:
      TlxCustomEdit::WndProc(message);
      // The parent's background shows through: its new colour is drawn.
      if (GetViewInfo().NativeStyle && ParentBackground())
        Invalidate();
      return;
    case CM_DIALOGCHAR:
      if (IsAccel(TCharMessage(message).Char(), Caption()) && CanFocus()) {
        SetFocus();
        // Focus may not arrive, for instance when a handler moves it on, and then nothing toggles.
        // The accelerator still counts as handled.
        if (Focused())
          Toggle();
        message.Result = 1;
        return;
      }
      break;
    default:
      break;
  }
  TlxCustomEdit::WndProc(message);
}

// --- TlxCheckBox ------------------------------------------------------------------------------------

void TlxCheckBox::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxCheckBox>();
  p.Reference<TBasicAction>("Action", &TlxCheckBox::Action, &TlxCheckBox::SetAction);
  p.Boolean("AutoSize", &TlxCheckBox::AutoSize, &TlxCheckBox::SetAutoSize, true);
  p.Boolean("ParentBackground", &TlxCheckBox::ParentBackground, &TlxCheckBox::SetParentBackground, true);
  p.String(
      "Caption", [](const TlxCheckBox& self) { return const_cast<TlxCheckBox&>(self).Caption(); },
      [](TlxCheckBox& self, const std::string& caption) { self.SetCaption(caption); });
  // State stores the same.
  p.Boolean("Checked", &TlxCheckBox::Checked, &TlxCheckBox::SetChecked).Stored = [](const TPersistent&) {
    return false;
  };
  p.Enumeration("State", &TlxCheckBox::State, &TlxCheckBox::SetState, {"cbsUnchecked", "cbsChecked", "cbsGrayed"},
                std::optional<TlxCheckBoxState>(cbsUnchecked))
      .Stored = [](const TPersistent& self) { return static_cast<const TlxCheckBox&>(self).StateNeedsStoring(); };
  p.Persistent("Properties", TlxCheckBoxProperties::kClass,
               [](const TlxCheckBox& self) { return &self.CheckProperties(); });
  p.Boolean("Transparent", &TlxCheckBox::Transparent, &TlxCheckBox::SetTransparent, false);
}
