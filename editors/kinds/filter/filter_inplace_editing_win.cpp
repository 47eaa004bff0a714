#include "editors/kinds/filter/filter_inplace_editing_win.h"

#include <algorithm>
#include <functional>

#include "editors/core/edit_data_win.h"
#include "editors/core/edit_style_win.h"
#include "editors/popups/combo_box_win.h"
#include "editors/text/edit_inplace_list_win.h"
#include "editors/kinds/filter/filter_value_edit_win.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/application.h"

TlxFilterInplaceEditing::TlxFilterInplaceEditing() : edits_(std::make_unique<TlxInplaceEditList>()) {}

TlxFilterInplaceEditing::~TlxFilterInplaceEditing() {
  edit_ = nullptr;
  edits_.reset();
  list_combo_.reset();
}

namespace {

// The part font a list shows its entries in.
int32_t ListPartFont(uint8_t edit_mode) {
  switch (edit_mode) {
    case femItemList:
      return kLxFilterItemFont;
    case femOperatorList:
      return kLxFilterOperatorFont;
    default:
      return kLxFilterBoolOperatorFont;
  }
}

}  // namespace

TlxComboBox& TlxFilterInplaceEditing::ListCombo(TlxCustomFilterControl& control) {
  if (list_combo_ == nullptr) {
    list_combo_ = std::make_unique<TlxComboBox>(nullptr);
    list_combo_->SetVisible(false);
    TlxComboBoxProperties& properties = *list_combo_->GetProperties();
    properties.SetDropDownListStyle(lsFixedList);
    properties.SetDropDownAutoWidth(true);
    // The list opens over the element's text; it needs no button.
    for (int32_t i = 0; i < properties.Buttons()->Count(); ++i)
      properties.Buttons()->GetButton(i)->SetVisible(false);
    // Space chooses as Enter does, and types nothing.
    list_combo_->OnKeyDown = [](TObject*, uint16_t& key, TShiftState shift) {
      if (key == VK_SPACE && shift.Empty())
        key = VK_RETURN;
    };
    list_combo_->OnKeyPress = [](TObject*, char16_t& key) {
      if (key == u' ')
        key = 0;
    };
  }
  list_combo_->GetStyle()->LookAndFeel()->SetMaster(&control.LookAndFeel());
  list_combo_->SetParent(&control);
  return *list_combo_;
}

bool TlxFilterInplaceEditing::ChooseFromList(TlxCustomFilterControl& control, uint8_t edit_mode, TStrings& items,
                                             const TRect& rect, const std::string& current, intptr_t& chosen) {
  if (items.Count() == 0 || list_ != nullptr)
    return false;
  TlxComboBox& combo = ListCombo(control);
  TlxComboBoxProperties& properties = *combo.GetProperties();
  TStringList texts;
  for (int32_t i = 0; i < items.Count(); ++i)
    texts.Add(items[i]);
  properties.SetItems(&texts);
  properties.SetDropDownRows(std::min(items.Count(), 12));
  // The entries in the element's own font, but not underlined while the
  // list is open.
  TFont font;
  font.Assign(&control.PartFont(ListPartFont(edit_mode)));
  font.SetStyle(font.Style() - TFontStyles{fsUnderline});
  combo.GetStyle()->SetFont(&font);
  combo.GetStyle()->SetColor(control.Painter().GetBackgroundColor());
  bool closed = false;
  properties.OnCloseUp = [&closed](TObject*) { closed = true; };
  TScopeExit forget_close([&properties] { properties.OnCloseUp = nullptr; });
  combo.SetBounds(rect.Left, rect.Top, std::max(rect.Width() + 24, 80), combo.Height());
  combo.SetItemIndex(items.IndexOf(current));
  const int32_t start_index = combo.ItemIndex();
  combo.SetVisible(true);
  combo.SetFocus();
  list_ = &combo;
  TScopeExit hide([this, &combo, &control] {
    list_ = nullptr;
    // The focus goes back to the control, not to whatever follows the
    // hidden combo.
    const bool had_focus = combo.Focused() || (GetFocus() != nullptr && combo.OwnsWindow(GetFocus()));
    combo.SetVisible(false);
    if (had_focus && control.CanFocus() && !control.ComponentState().Contains(csDestroying))
      control.SetFocus();
  });
  combo.DropDown();
  TApplication* application = GetApplication();
  // The popup shows through a posted message.
  application->ProcessMessages();
  while (!closed && combo.GetDroppedDown() && !application->Terminated())
    application->HandleMessage();
  const bool accepted = lxCloseUpReasonAccepts(combo.CloseUpReason());
  const int32_t index = combo.ItemIndex();
  if (!accepted || index < 0 || index >= items.Count() || index == start_index)
    return false;
  chosen = items.Data(index);
  return true;
}

namespace {

// The style operands are edited in: the operand font, the control's look,
// buttons only on the editor that has the focus, a window background.
void ApplyOperandStyle(TlxCustomFilterControl& control, TlxCustomEdit& edit) {
  TlxEditStyle style(nullptr, false);
  style.SetFont(&control.PartFont(kLxFilterOperandFont));
  style.LookAndFeel()->SetMaster(&control.LookAndFeel());
  style.SetButtonTransparency(ebtHideUnselected);
  edit.SetStyle(&style);
  edit.GetStyle()->SetColor(clWindow);
}

// Runs an activation with the condition's kept edit data: the editor takes
// it for the time it is open, and it goes back to the condition after.
void ActivateWithEditData(TlxConditionViewInfo& condition,
                          const std::function<void(std::unique_ptr<TlxCustomEditData>&)>& activate) {
  std::unique_ptr<TlxCustomEditData> data(dynamic_cast<TlxCustomEditData*>(condition.OperandEditData.get()));
  if (data != nullptr)
    condition.OperandEditData.release();
  TScopeExit keep([&condition, &data] { condition.OperandEditData = std::move(data); });
  activate(data);
}

}  // namespace

void TlxFilterInplaceEditing::OpenOperandEditor(TlxCustomFilterControl& control, TlxConditionViewInfo& condition,
                                                int32_t operand_index, uint8_t activation, char16_t key) {
  if (edit_ != nullptr)
    CloseOperandEditor(true);
  TlxCustomEditProperties* properties = condition.ItemEditProperties();
  if (properties == nullptr || operand_index < 0 || operand_index >= condition.Values().Count())
    return;
  // The helper's own editor kind (a combo box for a check-box item, say),
  // prepared from the item's properties.
  TlxCustomEdit* edit = lxCreateFilterValueEdit(condition.HelperClass, properties, edits_.get());
  const TlxValueInfo& value = condition.Values().Item(operand_index);
  // An operand the editor cannot take (a date text that is no date) fails
  // here, before anything is shown or wired.
  lxSetEditFilterValue(condition.HelperClass, *edit, properties, value.Value);
  lxAdjustFilterWildcardChars(*edit, control.Criteria(), condition.Operator);
  control_ = &control;
  condition_ = &condition;
  operand_index_ = operand_index;
  edit_ = edit;
  TScopeFail undo([this] { HideEditor(); });
  edit->OnKeyDown = [this](TObject*, uint16_t& pressed, TShiftState shift) { EditorKeyDown(pressed, shift); };
  edit->OnAfterKeyDown = [this](TObject*, uint16_t& pressed, TShiftState shift) { EditorAfterKeyDown(pressed, shift); };
  edit->OnExit = [this](TObject*) { EditorExit(); };
  edit->SetParent(&control);
  ApplyOperandStyle(control, *edit);
  const TRect& rect = value.OperandRect;
  edit->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
  edit->SendToBack();
  switch (activation) {
    case lxFilterActivateByKey:
      ActivateWithEditData(condition,
                           [edit, key](std::unique_ptr<TlxCustomEditData>& data) { edit->ActivateByKey(key, data); });
      break;
    case lxFilterActivateByMouse: {
      const TlxFilterBuilderHitInfo& clicked = control.Builder().FocusedInfo;
      ActivateWithEditData(condition, [edit, &clicked](std::unique_ptr<TlxCustomEditData>& data) {
        edit->ActivateByMouse(TShiftState::FromBits(clicked.Shift), clicked.Point.X, clicked.Point.Y, data);
      });
      break;
    }
    default:
      ActivateWithEditData(condition, [edit](std::unique_ptr<TlxCustomEditData>& data) { edit->Activate(data); });
      break;
  }
}

void TlxFilterInplaceEditing::CloseOperandEditor(bool apply) {
  if (edit_ == nullptr || closing_)
    return;
  TStateScope<bool> closing(closing_, true);
  if (apply && condition_ != nullptr && operand_index_ < condition_->Values().Count()) {
    edit_->ValidateEdit(true);
    Variant value;
    std::string text;
    const TlxCustomEditProperties* properties = condition_->ItemEditProperties();
    if (properties == nullptr)
      properties = condition_->OperandProperties();
    lxGetFilterValue(condition_->HelperClass, *edit_, *properties, value, text);
    lxCheckFilterValue(*edit_, value, condition_->Operator, condition_->HelperClass, condition_->ValueTypeClass);
    TlxValueInfo& operand = condition_->Values().Item(operand_index_);
    operand.Value = value;
    operand.OperandText = text;
  }
  HideEditor();
}

void TlxFilterInplaceEditing::HideEditor() {
  TlxCustomEdit* edit = edit_;
  TlxCustomFilterControl* control = control_;
  edit_ = nullptr;
  condition_ = nullptr;
  operand_index_ = -1;
  edit->OnKeyDown = nullptr;
  edit->OnAfterKeyDown = nullptr;
  edit->OnExit = nullptr;
  const bool had_focus = edit->Focused() || (GetFocus() != nullptr && edit->OwnsWindow(GetFocus()));
  // The editor stays the control's child: it may be hidden from inside its
  // own key handler, where taking its window away is not safe.
  edit->SetVisible(false);
  if (control != nullptr && !control->ComponentState().Contains(csDestroying)) {
    control->Builder().ViewInfo().Calculate();
    control->Invalidate();
    if (had_focus && control->CanFocus())
      control->SetFocus();
  }
}

bool TlxFilterInplaceEditing::OperandEditorFocused() {
  if (edit_ == nullptr)
    return false;
  HWND focus = GetFocus();
  return edit_->Focused() || (focus != nullptr && edit_->OwnsWindow(focus));
}

void TlxFilterInplaceEditing::ForgetOperandEditor() {
  if (edit_ != nullptr)
    HideEditor();
  edits_->Clear();
}

void TlxFilterInplaceEditing::EditorKeyDown(uint16_t& key, TShiftState shift) {
  if (control_ == nullptr)
    return;
  TlxCustomFilterControl& control = *control_;
  switch (key) {
    case VK_RETURN:
      key = 0;
      control.CloseOperandEditor(true);
      break;
    case VK_ESCAPE:
      key = 0;
      control.CloseOperandEditor(false);
      break;
    case VK_TAB:
      // Without WantTabs Tab leaves the control as anywhere else; leaving
      // the editor stores its operand.
      if (!control.WantTabs())
        break;
      key = 0;
      control.CloseOperandEditor(true);
      if (shift.Contains(ssShift))
        control.Builder().FocusPrev(true);
      else
        control.Builder().FocusNext(true);
      break;
    case VK_DELETE:
      if (shift.Contains(ssCtrl) && !shift.Contains(ssShift) && !shift.Contains(ssAlt)) {
        key = 0;
        control.CloseOperandEditor(false);
        control.Builder().RemoveFocused();
      }
      break;
    default:
      break;
  }
}

// Up and Down come here only when the editor left them unhandled: a spin
// editor spins with them, an open drop-down moves in its list.
void TlxFilterInplaceEditing::EditorAfterKeyDown(uint16_t& key, TShiftState shift) {
  if (control_ == nullptr || (key != VK_UP && key != VK_DOWN))
    return;
  if (edit_ != nullptr && edit_->IsPopupOpen())
    return;
  TlxCustomFilterControl& control = *control_;
  uint16_t pass_on = key;
  control.CloseOperandEditor(true);
  key = 0;
  control.KeyDown(pass_on, shift);
}

void TlxFilterInplaceEditing::EditorExit() {
  // Leaving the editor for anything but the control's own closing keeps
  // what was typed, as Enter would.
  if (control_ != nullptr && !closing_)
    control_->CloseOperandEditor(true);
}
