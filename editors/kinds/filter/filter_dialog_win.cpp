/*
 * Builds and runs the modal dialog that edits the conditions of one column: up to two operator and
 * operand rows, joined by And or Or. The constructor creates the controls, fills the operator
 * lists and shows the column's present conditions. On OK the close query checks both operands and
 * stores them in Value1, Text1, Value2 and Text2, and only after the dialog has closed does
 * ApplyChanges replace the column's rows in the criteria with them. If the column is destroyed
 * while the dialog is open, the dialog cancels itself and writes nothing. The free functions at
 * the end open the dialog and tell beforehand whether a filter fits its two-row form.
 */
#include "editors/kinds/filter/filter_dialog_win.h"

#include <algorithm>
#include <vector>

#include "data/filter/filter_texts.h"
#include "editors/popups/combo_box_win.h"
#include "editors/core/edit_control_win.h"
#include "editors/core/filter_control_strings.h"
#include "editors/kinds/button/button_win.h"
#include "editors/kinds/filter/filter_value_edit_win.h"
#include "editors/kinds/radio/radio_button_win.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/bevel.h"
#include "platform/toolkit/label.h"
#include "ui/foundation/controls/control_interfaces_win.h"
#include "ui/foundation/look_and_feel/look_and_feel_win.h"
#include "ui/foundation/system/control_unit_win.h"

namespace {

TLabel* MakeLabel(TForm& form, int32_t left, int32_t top) {
  auto* label = new TLabel(&form);
  label->SetParent(&form);
  label->SetBounds(left, top, label->Width(), label->Height());
  return label;
}

// The fixed list style lets the user pick only listed lines, so a chosen line can be mapped back
// to an operator through its data.
TlxComboBox* MakeOperatorCombo(TForm& form, int32_t top) {
  auto* combo = new TlxComboBox(&form);
  combo->GetProperties()->SetDropDownListStyle(lsFixedList);
  combo->SetParent(&form);
  combo->SetBounds(8, top, 193, combo->Height());
  return combo;
}

TlxButton* MakeButton(TForm& form, int32_t left, TModalResult result) {
  auto* button = new TlxButton(&form);
  button->SetParent(&form);
  button->SetBounds(left, 176, 75, 23);
  button->SetModalResult(result);
  return button;
}

bool IsLikeOperator(TlxFilterConditionOperator op) { return op == fcoLike || op == fcoNotLike; }

// The kinds the dialog's operator lists can show.
bool IsDialogKind(TlxFilterOperatorKind kind) { return kind <= fokNotLike; }

// The operators the dialog lists for a column: its helper's, without like
// and not like where the criteria cannot match patterns.
TlxFilterConditionOperators DialogOperators(const TlxCustomFilterEditHelper& helper,
                                            const TlxCustomEditProperties* properties, TlxValueTypeClass value_type,
                                            const TlxFilterCriteria& criteria) {
  // Both the combos and lxFilterDialogOffersOperators take their set from here, so the check made
  // before opening the dialog agrees with what the lists contain.
  TlxFilterConditionOperators operators;
  helper.GetSupportedOperators(properties, value_type, operators, false);
  if (!criteria.SupportedLike()) {
    operators.Exclude(fcoLike);
    operators.Exclude(fcoNotLike);
  }
  return operators;
}

// Whether every condition on `item_link` in the list and its sub-lists
// uses one of the operators.
bool ConditionsUseOnly(const TlxFilterCriteria& criteria, const TlxFilterCriteriaItemList& list, TObject* item_link,
                       const TlxFilterConditionOperators& operators) {
  for (int32_t i = 0; i < list.ItemCount(); ++i) {
    const TlxCustomFilterCriteriaItem* node = list.ItemAt(i);
    // A nested list is searched to its full depth, and one unsuitable condition anywhere ends the
    // whole search with false.
    if (const auto* sub_list = dynamic_cast<const TlxFilterCriteriaItemList*>(node)) {
      if (!ConditionsUseOnly(criteria, *sub_list, item_link, operators))
        return false;
      continue;
    }
    const auto* condition = dynamic_cast<const TlxFilterCriteriaItem*>(node);
    // Conditions on other columns do not count, so a list without any condition on this column
    // gives true.
    if (condition == nullptr || condition->ItemLink() != item_link)
      continue;
    // The kind alone does not settle the operator; whether the value is null goes into it too.
    // ShowCondition converts in the same way, so a condition is judged here by the operator the
    // dialog would show for it.
    const TlxFilterConditionOperator op =
        lxFilterKindToOperator(condition->OperatorKind(), criteria.IsNullValue(condition->Value()));
    if (!operators.Contains(op))
      return false;
  }
  return true;
}

}  // namespace

// The helper is looked up from the class of the column's properties, and a column without one is
// refused with an exception before any control exists. Callers avoid this by testing for the
// helper first, as lxShowCustomFilterDialog does.
TlxFilterDialog::TlxFilterDialog(TlxFilterCriteria& criteria, const TFont* font, TlxLookAndFeel* look_and_feel,
                                 TlxValueTypeClass value_type, const std::string& item_caption,
                                 TlxCustomEditProperties* properties, TObject* item_link)
    : TForm(GetApplication()),
      criteria_(criteria),
      item_link_(item_link),
      properties_(properties),
      helper_(properties != nullptr ? lxGetFilterEditsController().FindHelperClass(properties->ClassType()) : nullptr),
      value_type_(value_type) {
  if (helper_ == nullptr)
    throw EInvalidOperation("The column's editor kind offers no filter helper");
  // The order of these steps matters. InitControls needs the combos and placeholder labels from
  // BuildControls and creates the operand edits, so the look and feel and the font scaling come
  // after it to reach the edits as well. InitFromCriteria comes last because it selects lines in
  // lists that must already be filled.
  BuildControls();
  SetCaption(lxFilterControlResString(lxSFilterDialogCaption));
  InitControls(item_caption);
  if (look_and_feel != nullptr)
    SetDialogLookAndFeel(*look_and_feel);
  if (font != nullptr)
    lxScaleFormToFont(this, *font);
  InitFromCriteria();
  // Asks the column to announce its destruction, which then arrives in Notification. A link that
  // is not a component cannot do this, so it must outlive the dialog.
  if (auto* column = dynamic_cast<TComponent*>(item_link_))
    column->FreeNotification(this);
}

// The operand edits are deleted here explicitly, while the other controls are created with the
// form as their owner. Either pointer may be null, which delete accepts.
TlxFilterDialog::~TlxFilterDialog() {
  delete edit1_;
  delete edit2_;
}

// When the edited column goes away, its link and properties are dropped so that nothing uses them
// again, and the cancel result ends the modal loop. FormCloseQuery then lets the dialog close
// without reading the operands, and ApplyChanges returns at once.
void TlxFilterDialog::Notification(TComponent* component, TOperation operation) {
  TForm::Notification(component, operation);
  if (operation != opRemove || component == nullptr || component != item_link_)
    return;
  item_link_ = nullptr;
  properties_ = nullptr;
  SetModalResult(mrCancel);
}

// Lays out everything except the operand edits, whose class depends on the column. Coordinates are
// for a client area of 414 by 206; the Cancel button, for example, ends at 330 + 75 = 405 across
// and 176 + 23 = 199 down.
void TlxFilterDialog::BuildControls() {
  SetBorderStyle(bsDialog);
  SetBorderIcons({biSystemMenu});
  SetPosition(poScreenCenter);
  Font().SetName("MS Sans Serif");
  Font().SetSize(8);
  SetClientSize(414, 206);
  lbl_title_ = MakeLabel(*this, 8, 8);
  lbl_column_caption_ = MakeLabel(*this, 8, 27);
  bvl_line_ = new TBevel(this);
  bvl_line_->SetShape(bsTopLine);
  bvl_line_->SetParent(this);
  bvl_line_->SetBounds(8, 34, 396, 4);
  cb_operator1_ = MakeOperatorCombo(*this, 46);
  // This hidden label only carries the bounds of the first operand edit, which CreateOperandEdit
  // copies. Automatic sizing is off so that the empty caption does not change the 193 by 21 size.
  lbl_edit1_place_holder_ = MakeLabel(*this, 208, 46);
  lbl_edit1_place_holder_->SetAutoSize(false);
  lbl_edit1_place_holder_->SetBounds(208, 46, 193, 21);
  lbl_edit1_place_holder_->SetVisible(false);
  rb_and_ = new TlxRadioButton(this);
  rb_and_->SetParent(this);
  rb_and_->SetBounds(56, 74, 60, 17);
  rb_and_->SetChecked(true);
  rb_or_ = new TlxRadioButton(this);
  rb_or_->SetParent(this);
  rb_or_->SetBounds(120, 74, 65, 17);
  cb_operator2_ = MakeOperatorCombo(*this, 96);
  lbl_edit2_place_holder_ = MakeLabel(*this, 208, 96);
  lbl_edit2_place_holder_->SetAutoSize(false);
  lbl_edit2_place_holder_->SetBounds(208, 96, 193, 21);
  lbl_edit2_place_holder_->SetVisible(false);
  lbl_single_ = MakeLabel(*this, 8, 134);
  lbl_series_ = MakeLabel(*this, 8, 153);
  btn_ok_ = MakeButton(*this, 248, mrOk);
  btn_ok_->SetDefault(true);
  btn_cancel_ = MakeButton(*this, 330, mrCancel);
  btn_cancel_->SetCancel(true);
  cb_operator1_->SetTabOrder(0);
  rb_and_->SetTabOrder(1);
  rb_or_->SetTabOrder(2);
  cb_operator2_->SetTabOrder(3);
  btn_ok_->SetTabOrder(4);
  btn_cancel_->SetTabOrder(5);
  // From here on a change of operator can call UpdateWildcards although the operand edits do not
  // exist yet, which is why that method tests them for null.
  cb_operator1_->GetProperties()->OnChange = [this](TObject*) { UpdateWildcards(); };
  cb_operator2_->GetProperties()->OnChange = [this](TObject*) { UpdateWildcards(); };
  OnCloseQuery = [this](TObject*, bool& can_close) { FormCloseQuery(can_close); };
}

// Any edit other than the first, null included, gets the second combo.
TlxComboBox& TlxFilterDialog::GetOperatorCombo(const TlxCustomEdit* edit) const {
  return edit == edit1_ ? *cb_operator1_ : *cb_operator2_;
}

void TlxFilterDialog::GetDialogOperators(TlxFilterConditionOperators& operators) const {
  operators = DialogOperators(*helper_, properties_, value_type_, criteria_);
}

void TlxFilterDialog::InitControls(const std::string& item_caption) {
  lbl_title_->SetCaption(lxFilterControlResString(lxSFilterDialogRows));
  lbl_column_caption_->SetCaption(item_caption + " ");
  // The line starts where the column caption ends and keeps its right end at 8 + 396 = 404. A
  // caption 60 wide at left 8 gives a line from 68 with width 336; a caption reaching past 404
  // gives width 0 instead of a negative one. The caption must be set first, since its width is
  // read here.
  const int32_t line_right = bvl_line_->Left() + bvl_line_->Width();
  const int32_t line_left = lbl_column_caption_->Left() + lbl_column_caption_->Width();
  bvl_line_->SetBounds(line_left, bvl_line_->Top(), std::max(line_right - line_left, 0), bvl_line_->Height());
  rb_and_->SetCaption(lxFilterControlResString(lxSFilterDialogOperationAnd));
  rb_or_->SetCaption(lxFilterControlResString(lxSFilterDialogOperationOr));
  const std::string use = lxFilterControlResString(lxSFilterDialogUse);
  // The hint shows the criteria's own wildcard characters, so it stays correct for criteria that
  // use other ones.
  lbl_single_->SetCaption(use + " " + std::string(1, criteria_.UnderscoreWildcard()) + " " +
                          lxFilterControlResString(lxSFilterDialogSingleCharacter));
  lbl_series_->SetCaption(use + " " + std::string(1, criteria_.PercentWildcard()) + " " +
                          lxFilterControlResString(lxSFilterDialogCharactersSeries));
  btn_ok_->SetCaption(lxFilterControlResString(lxSFilterControlDialogActionOkCaption));
  btn_cancel_->SetCaption(lxFilterControlResString(lxSFilterControlDialogActionCancelCaption));
  FillOperatorCombos();
  // The edits are created after the other controls, so each is put into the tab order right behind
  // its operator combo: the first combo has 0, its edit gets 1 and the And button moves to 2.
  edit1_ = CreateOperandEdit(*lbl_edit1_place_holder_);
  edit1_->SetTabOrder(cb_operator1_->TabOrder() + 1);
  rb_and_->SetTabOrder(edit1_->TabOrder() + 1);
  edit2_ = CreateOperandEdit(*lbl_edit2_place_holder_);
  edit2_->SetTabOrder(cb_operator2_->TabOrder() + 1);
}

// Lists the supported operators in ascending order of their values, with the operator as each
// line's data. OfferOperator depends on that order when it looks for the place to insert.
void TlxFilterDialog::FillOperatorCombos() {
  TlxFilterConditionOperators operators;
  GetDialogOperators(operators);
  TStringList entries;
  for (int32_t op = fcoNone; op <= kLxLastFilterConditionOperator; ++op) {
    const auto condition_operator = static_cast<TlxFilterConditionOperator>(op);
    if (operators.Contains(condition_operator))
      entries.AddData(lxFilterOperatorText(condition_operator), op);
  }
  TlxComboBoxProperties& first = *cb_operator1_->GetProperties();
  first.SetItems(&entries);
  first.SetDropDownRows(entries.Count());
  // The blank line at index 0 of the second list means that there is no second condition. With six
  // operators the second list has seven lines, and ApplyChanges takes an index above 0 as a second
  // row.
  entries.Insert(0, "");
  entries.PutData(0, fcoNone);
  TlxComboBoxProperties& second = *cb_operator2_->GetProperties();
  second.SetItems(&entries);
  second.SetDropDownRows(entries.Count());
}

TlxCustomEdit* TlxFilterDialog::CreateOperandEdit(const TLabel& place_holder) {
  TlxCustomEdit* edit = lxCreateFilterValueEdit(helper_, properties_, nullptr);
  // Until the edit is returned nothing else holds it, so it is deleted here if setting the parent
  // or the bounds throws. After that the caller's field holds it and the destructor deletes it.
  TScopeFail free_edit([edit] { delete edit; });
  edit->SetParent(this);
  edit->SetBounds(place_holder.Left(), place_holder.Top(), place_holder.Width(), place_holder.Height());
  return edit;
}

// Selects the line whose data is the operator and leaves the selection as it was when there is
// none. For fcoNone the line must also have an empty text, so that a captioned line with the same
// data is not taken for the blank one.
void TlxFilterDialog::SelectOperator(TlxComboBox& combo, TlxFilterConditionOperator op) {
  const TStringList& items = *combo.GetProperties()->Items();
  for (int32_t i = 0; i < items.Count(); ++i) {
    if (items.Data(i) == op && !(op == fcoNone && !items[i].empty())) {
      combo.SetItemIndex(i);
      return;
    }
  }
}

// Adds an operator to one combo only, at the place its value gives it, and does nothing when it is
// already listed. With data 1, 3 and 5 in the list, operator 4 stops the search at index 2 and
// goes in between 3 and 5.
void TlxFilterDialog::OfferOperator(TlxComboBox& combo, TlxFilterConditionOperator op) {
  TlxComboBoxProperties& properties = *combo.GetProperties();
  TStringList entries;
  entries.Assign(properties.Items());
  int32_t position = 0;
  while (position < entries.Count() && entries.Data(position) < op)
    ++position;
  if (position < entries.Count() && entries.Data(position) == op)
    return;
  // The text goes in first and its data second, because PutData addresses the line that Insert has
  // just made. Replacing the items can disturb the selection, so an operator is selected after
  // this and not before.
  entries.Insert(position, lxFilterOperatorText(op));
  entries.PutData(position, op);
  properties.SetItems(&entries);
  properties.SetDropDownRows(entries.Count());
}

void TlxFilterDialog::ShowCondition(const TlxFilterCriteriaItem& condition, TlxComboBox& combo, TlxCustomEdit& edit) {
  const TlxFilterConditionOperator op =
      lxFilterKindToOperator(condition.OperatorKind(), criteria_.IsNullValue(condition.Value()));
  // A condition written elsewhere (in code, a filter file) may use an
  // operator the column does not offer, "Erledigt > False" on a check box:
  // it is shown as it is, so that OK without a change keeps it rather than
  // turning it into another condition.
  OfferOperator(combo, op);
  // SelectOperator changes nothing for an operator that is not in the list, so this has to follow
  // OfferOperator.
  SelectOperator(combo, op);
  lxSetEditFilterValue(helper_, edit, properties_, condition.Value());
}

// Chooses defaults first and then lets an existing condition on the column overwrite them. The
// default operator is like for text columns that offer it, otherwise equal, otherwise the first
// line; the second row starts blank.
void TlxFilterDialog::InitFromCriteria() {
  TlxFilterConditionOperators operators;
  GetDialogOperators(operators);
  if (operators.Contains(fcoLike) && value_type_ != nullptr && value_type_->IsTextType())
    SelectOperator(*cb_operator1_, fcoLike);
  else if (operators.Contains(fcoEqual))
    SelectOperator(*cb_operator1_, fcoEqual);
  else if (cb_operator1_->GetProperties()->Items()->Count() > 0)
    cb_operator1_->SetItemIndex(0);
  cb_operator2_->SetItemIndex(0);
  if (const TlxFilterCriteriaItem* condition = criteria_.LocateItemByLink(item_link_)) {
    ShowCondition(*condition, *cb_operator1_, *edit1_);
    const TlxFilterCriteriaItemList* list = condition->Parent();
    // Only a sub-list holds a pair of rows for the column. In the root the neighbouring nodes are
    // joined with the column's condition but can belong to other columns, so a condition placed
    // there fills the first row alone.
    if (list != nullptr && list != &criteria_.Root() && list->ItemCount() > 1) {
      const bool is_and = list->BoolOperatorKind() == fbkAnd;
      rb_and_->SetChecked(is_and);
      rb_or_->SetChecked(!is_and);
      if (const auto* second = dynamic_cast<const TlxFilterCriteriaItem*>(list->ItemAt(1)))
        ShowCondition(*second, *cb_operator2_, *edit2_);
    }
  }
  // Brings the hints and both edits in line with the operators chosen above, whether or not
  // selecting them reported a change.
  UpdateWildcards();
}

// Makes the given look and feel the master of each control's own one. Controls that offer no look
// and feel container, or have none to give, are skipped; this includes operand edits of such a
// kind.
void TlxFilterDialog::SetDialogLookAndFeel(TlxLookAndFeel& look_and_feel) {
  const std::vector<TControl*> controls{cb_operator1_, edit1_, rb_and_, rb_or_,
                                        cb_operator2_, edit2_, btn_ok_, btn_cancel_};
  for (TControl* control : controls)
    if (auto* container = dynamic_cast<IlxLookAndFeelContainer*>(control))
      if (TlxLookAndFeel* own = container->GetLookAndFeel())
        own->SetMaster(&look_and_feel);
}

// Runs on each operator change and once at the end of InitFromCriteria. The hints are shared and
// appear when either row uses a like operator, whereas each edit is adjusted to the operator of
// its own row.
void TlxFilterDialog::UpdateWildcards() {
  if (lbl_single_ == nullptr || cb_operator1_ == nullptr || cb_operator2_ == nullptr)
    return;
  const bool visible =
      IsLikeOperator(lxDialogComboOperator(*cb_operator1_)) || IsLikeOperator(lxDialogComboOperator(*cb_operator2_));
  lbl_single_->SetVisible(visible);
  lbl_series_->SetVisible(visible);
  if (edit1_ != nullptr)
    lxAdjustFilterWildcardChars(*edit1_, criteria_, lxDialogComboOperator(*cb_operator1_));
  if (edit2_ != nullptr)
    lxAdjustFilterWildcardChars(*edit2_, criteria_, lxDialogComboOperator(*cb_operator2_));
}

void TlxFilterDialog::ReadOperand(TlxComboBox& combo, TlxCustomEdit& edit, Variant& value, std::string& text) {
  // Both results are reset first, so a combo without a selection yields a null value and an empty
  // text instead of what an earlier attempt to close left behind.
  value = Variant::Null();
  text.clear();
  if (combo.ItemIndex() < 0)
    return;
  // The column's properties can be dropped by Notification; the edit's own active properties then
  // stand in, since the reference passed on must not be made from null.
  const TlxCustomEditProperties* properties = properties_ != nullptr ? properties_ : edit.GetActiveProperties();
  lxGetFilterValue(helper_, edit, *properties, value, text);
  // The check may raise for a value that does not suit the operator; FormCloseQuery catches that
  // and keeps the dialog open.
  lxCheckFilterValue(edit, value, lxDialogComboOperator(combo), helper_, value_type_);
}

// Holds up the close only for OK with the column still present; in other cases can_close keeps the
// value it came with.
void TlxFilterDialog::FormCloseQuery(bool& can_close) {
  if (ModalResult() != mrOk || properties_ == nullptr)
    return;
  // Closing is refused up front and allowed only after every step has succeeded. Both edits are
  // validated before either is read, and the first exception skips the rest.
  can_close = false;
  try {
    edit1_->ValidateEdit(true);
    edit2_->ValidateEdit(true);
    if (btn_ok_->CanFocus())
      btn_ok_->SetFocus();
    ReadOperand(*cb_operator1_, *edit1_, Value1, Text1);
    ReadOperand(*cb_operator2_, *edit2_, Value2, Text2);
  } catch (const Exception&) {
    // The dialog stays open and tells why.
    GetApplication()->HandleException(this);
    return;
  }
  can_close = true;
}

// Adds one condition to the list, or none when the combo stands on no operator.
void TlxFilterDialog::AddRow(TlxFilterCriteriaItemList& list, TlxComboBox& combo, const Variant& value,
                             const std::string& text) {
  TlxFilterConditionOperator op = lxDialogComboOperator(combo);
  if (op == fcoNone)
    return;
  Variant operand = value;
  std::string display_text = text;
  // The two blank operators are stored as comparisons with null: fcoBlanks becomes equal to Null
  // and fcoNonBlanks not equal to Null, whatever was typed in the edit. The operator must be
  // replaced before it is converted to a kind below.
  if (op == fcoBlanks || op == fcoNonBlanks) {
    operand = Variant::Null();
    op = op == fcoBlanks ? fcoEqual : fcoNotEqual;
  }
  // An empty string is tested in both string types and is displayed with the blank caption like a
  // null, but the stored operand remains the empty string.
  const bool empty_text = (operand.Type() == varString && operand.TextView().empty()) ||
                          (operand.Type() == varOleStr && operand.WideView().empty());
  if (operand.IsNull() || empty_text)
    display_text = lxGetFilterResString(lxSFilterBlankCaption);
  criteria_.AddItem(&list, item_link_, lxFilterOperatorToKind(op), operand, display_text);
}

// Replaces the column's conditions with the rows read by FormCloseQuery, so it must run only after
// ShowModal has returned mrOk.
void TlxFilterDialog::ApplyChanges() {
  // The column is gone: there is nothing left to write its rows for.
  if (item_link_ == nullptr)
    return;
  // Lives until the method returns, so the removal and the additions below fall within one change
  // scope.
  TlxFilterChangesScope changes(criteria_);
  TlxFilterCriteriaItemList& root = criteria_.Root();
  // The root must join with And so that the column's rows narrow the filter together with the
  // conditions of the other columns.
  root.SetBoolOperatorKind(fbkAnd);
  // The old conditions go before the new ones are added, because removing by link afterwards would
  // take the new rows too.
  criteria_.RemoveItemsByLink(item_link_);
  // Two rows go into a sub-list of their own, so their Or stays within the column: A > 5 or A < 1
  // beside B = 2 becomes (A > 5 or A < 1) and B = 2. A single row goes straight into the root.
  if (cb_operator2_->ItemIndex() > 0) {
    TlxFilterCriteriaItemList* list = root.AddSubList(rb_or_->Checked() ? fbkOr : fbkAnd);
    AddRow(*list, *cb_operator1_, Value1, Text1);
    AddRow(*list, *cb_operator2_, Value2, Text2);
    return;
  }
  AddRow(root, *cb_operator1_, Value1, Text1);
}

// Translates the selected line into its operator through the line's data. No selection, an index
// beyond the list and the blank first line all give fcoNone.
TlxFilterConditionOperator lxDialogComboOperator(TlxComboBox& combo) {
  const int32_t index = combo.ItemIndex();
  const TStringList& items = *combo.GetProperties()->Items();
  if (index < 0 || index >= items.Count())
    return fcoNone;
  if (index == 0 && items[0].empty())
    return fcoNone;
  return static_cast<TlxFilterConditionOperator>(items.Data(index));
}

// Returns true only when the user confirmed and the changes were applied. A column without a
// filter helper gives false without a dialog, since the constructor would throw for it.
bool lxShowCustomFilterDialog(TlxFilterCriteria& criteria, TObject* item_link, TlxCustomEditProperties* properties,
                              const TFont* font, TlxLookAndFeel* look_and_feel, TlxValueTypeClass value_type,
                              const std::string& item_caption) {
  if (properties == nullptr || lxGetFilterEditsController().FindHelperClass(properties->ClassType()) == nullptr)
    return false;
  std::unique_ptr<TlxFilterDialog> dialog =
      std::make_unique<TlxFilterDialog>(criteria, font, look_and_feel, value_type, item_caption, properties, item_link);
  if (dialog->ShowModal() != mrOk)
    return false;
  dialog->ApplyChanges();
  return true;
}

// Tells whether the filter is too complex for this dialog. It fits when the root joins with And
// and each column appears in one node: a single condition, or a sub-list of exactly two conditions
// on that same column. An empty root joined with And fits too.
bool lxFilterNeedsFilterBuilder(const TlxFilterCriteria& criteria) {
  const TlxFilterCriteriaItemList& root = criteria.Root();
  if (root.BoolOperatorKind() != fbkAnd)
    return true;
  std::vector<TObject*> used;
  // Records a column and returns false if it was met before. A = 1 and A = 2 directly in the root
  // therefore need the builder, while the same two conditions in one sub-list count as a single
  // use.
  auto take_link = [&used](TObject* link) {
    if (std::find(used.begin(), used.end(), link) != used.end())
      return false;
    used.push_back(link);
    return true;
  };
  for (int32_t i = 0; i < root.ItemCount(); ++i) {
    const TlxCustomFilterCriteriaItem* node = root.ItemAt(i);
    if (const auto* condition = dynamic_cast<const TlxFilterCriteriaItem*>(node)) {
      if (!IsDialogKind(condition->OperatorKind()) || !take_link(condition->ItemLink()))
        return true;
      continue;
    }
    const auto* list = dynamic_cast<const TlxFilterCriteriaItemList*>(node);
    if (list == nullptr || list->ItemCount() != 2)
      return true;
    if (list->BoolOperatorKind() != fbkAnd && list->BoolOperatorKind() != fbkOr)
      return true;
    const auto* first = dynamic_cast<const TlxFilterCriteriaItem*>(list->ItemAt(0));
    const auto* second = dynamic_cast<const TlxFilterCriteriaItem*>(list->ItemAt(1));
    // The link is taken last, after the types, the kinds and the equality of both links have been
    // tested, and once for the pair.
    if (first == nullptr || second == nullptr || !IsDialogKind(first->OperatorKind()) ||
        !IsDialogKind(second->OperatorKind()) || first->ItemLink() != second->ItemLink() ||
        !take_link(first->ItemLink()))
      return true;
  }
  return false;
}

// Tells whether the column's present conditions use only operators that the dialog would list
// without OfferOperator's additions.
bool lxFilterDialogOffersOperators(const TlxFilterCriteria& criteria, TObject* item_link,
                                   const TlxCustomEditProperties* properties, TlxValueTypeClass value_type) {
  const TlxCustomFilterEditHelper* helper =
      properties != nullptr ? lxGetFilterEditsController().FindHelperClass(properties->ClassType()) : nullptr;
  // Without a helper there is no operator list to compare with, so no objection is raised;
  // lxShowCustomFilterDialog opens no dialog for such a column.
  if (helper == nullptr)
    return true;
  return ConditionsUseOnly(criteria, criteria.Root(), item_link,
                           DialogOperators(*helper, properties, value_type, criteria));
}
