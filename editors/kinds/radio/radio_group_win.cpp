/*
 * Runs the live control, whose radio buttons are child windows kept in step with the edit value in
 * both directions. A child checked by the user reaches ButtonChecked, which turns its index into
 * an edit value and stores it. A value set from code goes through StoreValueAndSelect to
 * SelectButton, which checks the child by SetCheckedByGroup so that the check is not reported
 * back. While loading, updating or designing, the item index is answered from stored_item_index_,
 * which Loaded later applies. Event handlers may destroy the control, hence the alive tokens.
 */
#include "editors/kinds/radio/radio_group_win.h"

#include <algorithm>

#include "editors/core/edit_paint_utils_win.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/messages.h"
#include "platform/toolkit/published_ctl3d.h"
#include "ui/foundation/canvas/draw_helpers_win.h"

// --- TlxCustomRadioGroupProperties (the control class) --------------------------------------------

const TClass* TlxCustomRadioGroupProperties::GetEditControlClass() const { return &TlxRadioGroup::kClass; }

// --- TlxCustomRadioGroupButton -------------------------------------------------------------------

TlxCustomRadioGroupButton::TlxCustomRadioGroupButton(TlxCustomRadioGroup* group)
    : TlxRadioButton(group), group_(group) {
  // The button enters the group's list here and leaves it in its destructor, so the group has to
  // outlive its buttons.
  group_->AddButton(this);
  // RefreshTabStops makes a button a tab stop once it is checked.
  SetTabStop(false);
  LookAndFeel().SetMaster(group_->GetStyle()->LookAndFeel());
}

TlxCustomRadioGroupButton::~TlxCustomRadioGroupButton() { group_->RemoveButton(this); }

TlxContainer* TlxCustomRadioGroupButton::GetControlContainer() { return group_; }

void TlxCustomRadioGroupButton::SetChecked(bool value) {
  // Setting the state a button already has ends here, so it causes neither a report to the group
  // nor new tab stops.
  if (value == Checked())
    return;
  {
    // A click raised by the toolkit's setter is dropped by Click while this flag is set; the group
    // learns of the check from ButtonChecked below instead.
    TStateScope<bool> quiet(suppress_click_, true);
    TRadioButton::SetChecked(value);
  }
  group_->RefreshTabStops();
  // Only checks are reported, not unchecks, so moving from one button to another reaches the group
  // once. Checks the group made itself are left out, as they would store the value a second time.
  if (value && !checked_by_group_)
    group_->ButtonChecked(this);
}

void TlxCustomRadioGroupButton::SetCheckedByGroup(bool value) {
  TStateScope<bool> by_group(checked_by_group_, true);
  SetChecked(value);
}

bool TlxCustomRadioGroupButton::IsInplace() const { return group_->IsInplace(); }

bool TlxCustomRadioGroupButton::UsesParentBackground() { return group_->ChildUsesParentBackground(); }

bool TlxCustomRadioGroupButton::IsNativeStyle() {
  return TlxButtonGroupViewData::IsButtonNativeStyle(group_->GetStyle()->LookAndFeel());
}

bool TlxCustomRadioGroupButton::IsTransparent() const { return group_->IsTransparentNow(); }

bool TlxCustomRadioGroupButton::HasTransparentBackground() { return TlxRadioButton::HasTransparentBackground(); }

void TlxCustomRadioGroupButton::DrawBackground() {
  // With a transparent background nothing is filled, which would cover what lies behind the
  // button.
  if (!HasTransparentBackground())
    TlxRadioButton::DrawBackground();
}

void TlxCustomRadioGroupButton::Paint(bool focus_only) {
  const TlxPainterClass skin = lxGetSkinPainter(&LookAndFeel());
  if (skin == nullptr) {
    TlxRadioButton::Paint(focus_only);
    return;
  }
  const TRect client = ClientRect();
  if (client.IsEmpty())
    return;
  // With a skin the picture is put together off screen and copied in one step: the parent's image
  // first, then glyph and caption on top of it.
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(client.Width(), client.Height());
  TlxCanvas canvas(bitmap.Canvas());
  {
    // The flag is on only while the parent paints its image into the bitmap; the scope exit takes
    // it back before the glyph is drawn.
    group_->SetChildPaintsBackground(true);
    TScopeExit restore([this] { group_->SetChildPaintsBackground(false); });
    lxPaintParentImage(this, canvas, client, true);
  }
  PaintGlyph(canvas, skin, clNone);
  DrawCaption(canvas, IsNativeStyle());
  PaintCanvas().CopyRectFrom(client, bitmap.Canvas(), client);
}

bool TlxCustomRadioGroupButton::CanFocus() const { return TlxRadioButton::CanFocus() && group_->CanFocus(); }

void TlxCustomRadioGroupButton::Click() {
  if (suppress_click_)
    return;
  TlxRadioButton::Click();
  // While the group is loading or updating, the button's own click handling still runs but the
  // group is not told.
  if (!group_->IsLoadingOrUpdating())
    group_->ChildClicked();
}

bool TlxCustomRadioGroupButton::MayTakeClick() {
  // A checked button needs no permission, since checking it again changes nothing. The order
  // matters for the others: editing is not started for a value that cannot be modified.
  return Checked() || (group_->IsValueModifiable() && group_->TryStartEditing());
}

void TlxCustomRadioGroupButton::ButtonClicked() {
  // Starting the edit or checking the button can bring another click notification; the flag ends
  // such a nested call at once.
  if (in_command_)
    return;
  TStateScope<bool> in_command(in_command_, true);
  if (MayTakeClick())
    SetChecked(true);
}

void TlxCustomRadioGroupButton::AccelPressed() {
  // The focus comes first and may check the button already through DoEnter; the check below then
  // does nothing. If the focus did not arrive, the button stays as it is.
  SetFocus();
  if (Focused() && MayTakeClick())
    SetChecked(true);
}

void TlxCustomRadioGroupButton::DoEnter() {
  // No toolkit handling: the group decides whether entering checks.
  if (OnEnter && !DestroyingWithOwner())
    OnEnter(this);
  group_->RefreshFromCursor(false);
  // Entering by keyboard checks the button. A mouse press is left out because its click does the
  // checking in ButtonClicked, and an in-place editor because moving the focus into a cell must
  // not change its value.
  if (!Checked() && !group_->IsInplace() && !left_press_ && group_->TryStartEditing())
    SetChecked(true);
}

void TlxCustomRadioGroupButton::DoExit() {
  TlxRadioButton::DoExit();
  group_->RefreshFromCursor(false);
}

void TlxCustomRadioGroupButton::KeyPress(char16_t& key) {
  // Backspace and space are turned into 0 when the value cannot be modified, so the base handler
  // sees no key to act on.
  if ((key == u'\b' || key == u' ') && !group_->IsValueModifiable())
    key = 0;
  TlxRadioButton::KeyPress(key);
}

void TlxCustomRadioGroupButton::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_GETDLGCODE:
      // The base answers first, since the flags below are added to its result. Tab is claimed only
      // while Ctrl is up (GetKeyState is negative for a key held down), which leaves Ctrl+Tab to
      // the window around.
      TlxRadioButton::WndProc(message);
      if (group_->WantsTabKey() && GetKeyState(VK_CONTROL) >= 0)
        message.Result |= DLGC_WANTTAB;
      if (group_->IsInplace())
        message.Result |= DLGC_WANTARROWS;
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      const HWND other = TFocusMessage(message).OtherWindow();
      // Focus handlers may destroy the button, so the token is taken before the base call and
      // tested before group_ is read. Focus moving between the button and the group's own window
      // is not reported; a move to a sibling button is.
      const TAliveToken alive = AliveToken();
      TlxRadioButton::WndProc(message);
      if (alive.Alive() && !group_->IsBeingDestroyed() && (!group_->HandleAllocated() || other != group_->Handle()))
        group_->ChildFocusChanged();
      return;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // With automatic dragging the press starts a drag of the whole group, and the button does
      // not see it.
      if (group_->DragMode() == dmAutomatic && !group_->IsDesigningGroup()) {
        group_->BeginDrag(false);
        return;
      }
      // Covers the base handler, in which the press brings the focus, so that DoEnter can tell a
      // mouse press from the keyboard.
      TStateScope<bool> pressing(left_press_, true);
      TlxRadioButton::WndProc(message);
      return;
    }
    default:
      break;
  }
  TlxRadioButton::WndProc(message);
}

// --- TlxCustomRadioGroup -------------------------------------------------------------------------

TlxCustomRadioGroup::TlxCustomRadioGroup(TComponent* owner, const TClass& properties_class)
    : TlxCustomButtonGroup(owner, properties_class) {
  // The assignment below replaces the whole style set, so the parent background flag is saved
  // first and put back after it.
  const bool parent_background = ControlStyle().Contains(csParentBackground);
  ControlStyle() = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csReplicatable};
  if (parent_background)
    ControlStyle().Include(csParentBackground);
  stored_item_index_ = -1;
  SetBounds(Left(), Top(), 185, 105);
}

void TlxCustomRadioGroup::ParentBackgroundChanged() {
  TlxCustomButtonGroup::ParentBackgroundChanged();
  const bool parent_background = ParentBackground();
  for (int32_t i = 0; i < ButtonCount(); ++i)
    RadioButton(i).SetParentBackground(parent_background);
}

// The children's own checks are the record of the selection at run time; -1 means that none is
// checked.
int32_t TlxCustomRadioGroup::GetCheckedButtonIndex() const {
  for (int32_t i = 0; i < ButtonCount(); ++i)
    if (RadioButton(i).Checked())
      return i;
  return -1;
}

bool TlxCustomRadioGroup::IsLoadingOrUpdating() const {
  const TComponentState state = ComponentState();
  return state.Contains(csLoading) || state.Contains(csReading) || state.Contains(csUpdating);
}

int32_t TlxCustomRadioGroup::GetItemIndex() const {
  // In these states the children may be missing or not yet in step, so the remembered index is the
  // answer.
  if (IsLoadingOrUpdating() || IsDesigningGroup())
    return stored_item_index_;
  return GetCheckedButtonIndex();
}

void TlxCustomRadioGroup::SetItemIndex(int32_t value) {
  if (!IsLoadingOrUpdating()) {
    // With three buttons 7 becomes 2 and -5 becomes -1; without buttons the range shrinks to -1
    // alone.
    const int32_t index = std::clamp(value, -1, std::max(ButtonCount() - 1, -1));
    Variant edit_value;
    ConvertDisplayToEditValue(Variant(index), edit_value, false);
    StoreValueAndSelect(edit_value, true, false);
  }
  // While loading this is the only effect: the buttons may not exist yet, so the index is kept as
  // given and SynchronizeAfterLoad passes it through here again.
  if (IsLoadingOrUpdating() || IsDesigningGroup())
    stored_item_index_ = value;
}

void TlxCustomRadioGroup::ConvertDisplayToEditValue(const Variant& display_value, Variant& edit_value,
                                                    bool /*edit_focused*/) {
  // Null and empty mean no item, and the value for -1 is DefaultValue. Choosing -1 therefore
  // leaves the group without a selection only when no item stands for DefaultValue.
  const int32_t index = display_value.IsNull() || display_value.IsEmpty() ? -1 : display_value.AsInteger();
  edit_value = RadioProperties().GetItemValue(index);
}

void TlxCustomRadioGroup::StoreEditValue(const Variant& value, bool is_user_action) {
  StoreValueAndSelect(value, is_user_action, false);
}

// The one path by which a value is stored and the buttons follow. Change events stay locked until
// both agree, and after each call that may run handlers the token decides whether members can
// still be touched.
void TlxCustomRadioGroup::StoreValueAndSelect(const Variant& value, bool is_user_action, bool from_button) {
  const TAliveToken alive = AliveToken();
  LockChangeEvents(true);
  {
    TScopeExit unlock([this, &alive] {
      if (alive.Alive())
        LockChangeEvents(false, true);
    });
    TlxCustomButtonGroup::StoreEditValue(value, is_user_action);
    if (!alive.Alive())
      return;
    const int32_t index = RadioProperties().GetItemIndexOfValue(value);
    // When a button started the change it is checked already and the indices agree, so from_button
    // is needed to have the change reported at all.
    if (from_button || index != GetCheckedButtonIndex()) {
      SelectButton(index, from_button);
      // What loading brings in step is no change of the user's.
      if (synchronizing_after_load_)
        return;
      SetModifiedByUser();
      if (!alive.Alive())
        return;
      FireChange();
    } else if (!IsUserChange()) {
      // The selection stayed the same and no user change is under way, so the mark for a change
      // since entering is taken back.
      SetModifiedAfterEnter(false);
    }
  }
  if (alive.Alive())
    RefreshFromCursor(false);
}

// Brings the check and the focus to item `index`. Started by a button, the check is in place
// already and only focus and stored index follow. A negative index unchecks the current button;
// one past the buttons leaves the checks alone.
void TlxCustomRadioGroup::SelectButton(int32_t index, bool from_button) {
  const bool in_range = index >= 0 && index < ButtonCount();
  if (!from_button) {
    if (index < 0) {
      const int32_t checked = GetCheckedButtonIndex();
      if (checked >= 0)
        RadioButton(checked).SetCheckedByGroup(false);
    } else if (in_range) {
      RadioButton(index).SetCheckedByGroup(true);
    }
  }
  // The focus follows the selection only when the group counts as focused and its own window does
  // not hold the focus, so setting a value from code does not pull the focus from another control.
  if (in_range && CountsAsFocused() && (!HandleAllocated() || GetFocus() != Handle()) &&
      RadioButton(index).CanFocus() && !RadioButton(index).Focused())
    RadioButton(index).SetFocus();
  if (IsLoadingOrUpdating() || IsDesigningGroup())
    stored_item_index_ = index;
}

void TlxCustomRadioGroup::ButtonChecked(TlxCustomRadioGroupButton* button) {
  const TAliveToken alive = AliveToken();
  LockChangeEvents(true);
  TScopeExit unlock([this, &alive] {
    if (alive.Alive())
      LockChangeEvents(false, true);
  });
  {
    // A check made while the focus is elsewhere does not count as the user's; StoreValueAndSelect
    // asks for this mark through IsUserChange.
    SetUserChange(CountsAsFocused());
    TScopeExit end_user_change([this, &alive] {
      if (alive.Alive())
        SetUserChange(false);
    });
    if (!IsLoadingOrUpdating()) {
      Variant edit_value;
      // The third button has index 2, which gives the Value of item 2, or its Caption when it has
      // none.
      ConvertDisplayToEditValue(Variant(IndexOfButton(button)), edit_value, IsFocusedForFormatting());
      StoreValueAndSelect(edit_value, true, true);
    }
  }
  if (!alive.Alive())
    return;
  // The tests run from left to right, so validation, which may call handlers, takes place only
  // when the value is to be posted at once and can be.
  if (CountsAsFocused() && RadioProperties().ImmediatePost() && CanPostEditValue() && ValidateEdit(true))
    PostEditValue(false);
}

// Applies what was read from the form without raising clicks or marking the value as modified. The
// synchronizing flag makes StoreValueAndSelect stop before it reports a change.
void TlxCustomRadioGroup::SynchronizeAfterLoad() {
  LockChangeEvents(true);
  TScopeExit unlock([this] { LockChangeEvents(false, false); });
  LockClick(true);
  TScopeExit unlock_click([this] { LockClick(false); });
  TStateScope<bool> synchronizing(synchronizing_after_load_, true);
  // The default goes straight into the field before the index is applied, so a stored index that
  // selects an item replaces it. A data-aware group keeps its value out of this step.
  if (!IsDataAware())
    SetEditValueField(RadioProperties().DefaultValue());
  // Comes before UpdateButtons, which reads the current index and restores it after rebuilding.
  SetItemIndex(stored_item_index_);
  UpdateButtons();
}

bool TlxCustomRadioGroup::CountsAsFocused() { return TlxCustomButtonGroup::Focused(); }

void TlxCustomRadioGroup::RefreshTabStops() {
  // Only the checked child is a tab stop; the group itself is one while
  // no child is checked, so that Tab and Shift+Tab never circle back.
  const int32_t checked = GetCheckedButtonIndex();
  for (int32_t i = 0; i < ButtonCount(); ++i)
    RadioButton(i).SetTabStop(i == checked);
  SetTabStop(checked < 0);
}

void TlxCustomRadioGroup::Activate(std::unique_ptr<TlxCustomEditData>& edit_data) {
  TlxCustomButtonGroup::Activate(edit_data);
  if (ButtonCount() == 0)
    return;
  // Without a selection the first button takes the focus: the larger of -1 and 0 is 0. In place,
  // DoEnter does not check it, so the value stays.
  const int32_t index = std::max(GetItemIndex(), 0);
  if (index < ButtonCount() && RadioButton(index).CanFocus())
    RadioButton(index).SetFocus();
}

void TlxCustomRadioGroup::SetFocus() {
  // The checked child takes the focus for the group; without one that can, the group's own window
  // does.
  const int32_t checked = GetCheckedButtonIndex();
  if (checked >= 0 && RadioButton(checked).CanFocus()) {
    RadioButton(checked).SetFocus();
    return;
  }
  TlxCustomButtonGroup::SetFocus();
}

bool TlxCustomRadioGroup::IsFocusedNow() {
  // A focused child button means the group itself is not focused in this sense; CountsAsFocused is
  // the wider question asked when values change.
  if (GetFocusedButtonIndex() >= 0)
    return false;
  return TlxCustomButtonGroup::IsFocusedNow();
}

HDC TlxCustomRadioGroup::GetButtonDC(int32_t index) { return RadioButton(index).PaintDC(); }

TWinControl* TlxCustomRadioGroup::CreateButton() {
  // The constructor has added the button to the group by the time it is returned.
  auto* button = new TlxCustomRadioGroupButton(this);
  // A child made after a change of the group's setting starts in step.
  button->SetParentBackground(ParentBackground());
  return button;
}

void TlxCustomRadioGroup::UpdateButtonStyles() {
  TlxCustomButtonGroup::UpdateButtonStyles();
  const TlxButtonGroupViewInfo& info = ButtonGroupViewInfo();
  // The style is read from the first button's view info, so without one there is nothing to pass
  // on.
  if (info.ButtonCount() == 0)
    return;
  const TlxLookAndFeelKind kind = lxLookAndFeelKindOfButtonStyle(info.Button(0).Style);
  TFont* disabled_font = GetStyleDisabled()->GetTextFont();
  for (int32_t i = 0; i < ButtonCount(); ++i) {
    TlxCustomRadioGroupButton& button = RadioButton(i);
    button.LookAndFeel().SetKind(kind);
    // Disabled buttons take the colour of the disabled style after the base has set the styles,
    // which would otherwise replace it.
    if (!button.Enabled() && disabled_font != nullptr)
      button.Font().SetColor(disabled_font->Color());
    button.SetTransparent(Transparent());
  }
}

void TlxCustomRadioGroup::UpdateButtons() {
  // Read before the base call, which may create or delete buttons and so lose the check.
  const int32_t remembered = GetItemIndex();
  TlxCustomButtonGroup::UpdateButtons();
  const TlxButtonGroupItems& items = GroupProperties().Items();
  if (IsLoadingOrUpdating() || (items.Notifying() && items.ChangeKind() == TlxButtonGroupChange::kRemoved))
    return;
  // SetItemIndex clamps, so a remembered index of 4 with three buttons left selects the last one,
  // index 2.
  if (GetCheckedButtonIndex() != remembered)
    SetItemIndex(remembered);
  // Buttons and items can differ in number for a moment; the smaller count keeps both lookups in
  // range.
  const int32_t count = std::min(ButtonCount(), items.Count());
  for (int32_t i = 0; i < count; ++i) {
    RadioButton(i).SetCaption(items.GetItem(i)->Caption());
    RadioButton(i).SetWordWrap(GroupProperties().WordWrap());
  }
  RefreshTabStops();
}

void TlxCustomRadioGroup::GetChildren(const TGetChildProc& /*proc*/, TComponent* /*root*/) {
  // The children follow the items: they are never stored with the form.
}

void TlxCustomRadioGroup::Loaded() {
  // The base comes first because the index can be applied only once loading is over; until then
  // SetItemIndex merely remembers it.
  TlxCustomButtonGroup::Loaded();
  SynchronizeAfterLoad();
}

bool TlxCustomRadioGroup::FocusFirstChildByAccelerator() {
  const int32_t checked = GetCheckedButtonIndex();
  const int32_t first = checked >= 0 ? checked : 0;
  // Without buttons `first` is 0 and this test fails too, so the caller hands the key on to the
  // base.
  if (first >= ButtonCount() || !RadioButton(first).CanFocus())
    return false;
  RadioButton(first).SetFocus();
  return true;
}

void TlxCustomRadioGroup::WndProc(TMessage& message) {
  switch (message.Msg) {
    case CM_DIALOGCHAR:
      // The accelerator of the group's caption moves the focus to a button; result 1 marks the key
      // as handled so that no other control takes it.
      if (IsAccel(TCharMessage(message).Char(), Caption()) && CanFocus() && FocusFirstChildByAccelerator()) {
        message.Result = 1;
        return;
      }
      break;
    case CM_CTL3DCHANGED:
      TlxCustomButtonGroup::WndProc(message);
      RefreshFromCursor(false);
      return;
    default:
      break;
  }
  TlxCustomButtonGroup::WndProc(message);
}

// --- TlxRadioGroup -------------------------------------------------------------------------------

void TlxRadioGroup::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxRadioGroup>();
  p.Enumeration(
      "Alignment", &TlxRadioGroup::Alignment, &TlxRadioGroup::SetAlignment,
      {"alTopLeft", "alTopCenter", "alTopRight", "alBottomLeft", "alBottomCenter", "alBottomRight", "alLeftTop",
       "alLeftCenter", "alLeftBottom", "alRightTop", "alRightCenter", "alRightBottom", "alCenterCenter"},
      std::optional<TlxCaptionAlignment>(alTopLeft));
  PublishCtl3D(p);
  p.String(
      "Caption", [](const TlxRadioGroup& self) { return const_cast<TlxRadioGroup&>(self).Caption(); },
      [](TlxRadioGroup& self, const std::string& caption) { self.SetCaption(caption); });
  // The default -1 means no selection. While a form is read the setter only remembers the index,
  // so it may arrive before the items in Properties.
  p.Integer("ItemIndex", &TlxRadioGroup::GetItemIndex, &TlxRadioGroup::SetItemIndex, -1);
  p.Boolean("ParentBackground", &TlxRadioGroup::ParentBackground, &TlxRadioGroup::SetParentBackground, true);
  p.Persistent("Properties", TlxRadioGroupProperties::kClass,
               [](const TlxRadioGroup& self) { return &self.GetProperties(); });
  p.Boolean("Transparent", &TlxRadioGroup::Transparent, &TlxRadioGroup::SetTransparent, false);
}
