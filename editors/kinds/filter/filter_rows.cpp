/*
 * Builds and keeps the tree of rows behind the filter builder: groups own their child rows,
 * conditions own their operand values, and parents are plain back pointers. A condition is either
 * read from a criteria item or starts on an item chosen from the link. Both ways set the link
 * index first, because PrepareOperandEditor derives the helper and the offered operators from it,
 * and fill in the operands last. The criteria classes map item objects to ids, names and captions
 * by searching the control's link, with -1, null or an empty text for what is not found.
 */
#include "editors/kinds/filter/filter_rows.h"

#include <algorithm>

#include "data/storage/data_controller_texts.h"
#include "data/filter/filter_operators.h"
#include "data/filter/filter_texts.h"
#include "editors/core/edit_properties.h"
#include "editors/core/filter_control_strings.h"
#include "editors/kinds/filter/filter_builder.h"
#include "editors/text/filter_text_edit_helper.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/text.h"

namespace {

// The helper of items whose properties have none registered: operands are
// typed and shown as text.
TlxFilterEditHelperClass TextFallbackHelper() { return &StatelessInstance<TlxFilterTextEditHelper>(); }

// Does not return null, so PrepareOperandEditor and OperandProperties can call the helper without
// a test.
TlxFilterEditHelperClass HelperForProperties(const TlxCustomEditProperties* properties) {
  if (properties == nullptr || !lxFilterEditsControllerExists())
    return TextFallbackHelper();
  TlxFilterEditHelperClass helper = lxGetFilterEditsController().FindHelperClass(properties->ClassType());
  return helper != nullptr ? helper : TextFallbackHelper();
}

// The texts of a list operand, one per value. The builder writes them
// joined by ";" with nothing dropped, so n values give n - 1 separators
// even when a text is empty: a trailing ";" (or an empty text) still
// stands for a last, empty piece, which the token routine alone would
// drop, shifting the texts against their values.
std::vector<std::string> SplitListTexts(std::string_view text) {
  std::vector<std::string> texts;
  size_t position = 0;
  while (position < text.size())
    texts.push_back(lxNextListToken(text, position));
  // An empty text gives one empty piece, and "a;" gives "a" and an empty one; the loop alone would
  // give none and one.
  if (text.empty() || text.back() == ';')
    texts.emplace_back();
  return texts;
}

// Used when the condition's joined display text cannot be matched to its values. Null gives an
// empty text without asking the kind.
std::string DisplayTextOf(const TlxCustomEditProperties* properties, const Variant& value) {
  std::string text;
  if (value.IsNull())
    return text;
  try {
    if (properties != nullptr)
      properties->FormatDisplayText(value, text, true);
    // Kinds that show no text of their own still have the value's.
    if (text.empty() && !value.IsArray())
      text = value.AsString();
  } catch (const Exception&) {
    // A value its kind cannot show (a list inside a list) has no text.
    text.clear();
  }
  // As the pieces of a split display text are.
  return std::string(TrimBlanks(text));
}

}  // namespace

// Compares object identity, and the first match wins. A null link or object gives -1, so callers
// need not test either beforehand.
int32_t lxFilterLinkIndexOf(IlxFilterControl* link, TObject* item_link) {
  if (link == nullptr || item_link == nullptr)
    return -1;
  const int32_t count = link->GetCount();
  for (int32_t i = 0; i < count; ++i)
    if (link->GetItemLink(i) == item_link)
      return i;
  return -1;
}

// --- TlxFilterControlCriteriaItem ---------------------------------------------

Variant TlxFilterControlCriteriaItem::GetRecordValue(int32_t /*record_index*/) { return Variant::Null(); }

// An index of 0 or more proves that the owner is a TlxFilterControlCriteria and that its link is
// not null. GetFieldCaption and GetFieldName rely on this for their static_cast and their direct
// use of Link().
int32_t TlxFilterControlCriteriaItem::ValidLinkIndex() const {
  const auto* criteria = dynamic_cast<const TlxFilterControlCriteria*>(OwningCriteria());
  if (criteria == nullptr)
    return -1;
  return lxFilterLinkIndexOf(criteria->Link(), ItemLink());
}

// Empty when the item is no longer among those the link offers.
std::string TlxFilterControlCriteriaItem::GetFieldCaption() const {
  std::string caption;
  const int32_t index = ValidLinkIndex();
  if (index >= 0)
    static_cast<const TlxFilterControlCriteria*>(OwningCriteria())->Link()->GetCaption(index, caption);
  return caption;
}

std::string TlxFilterControlCriteriaItem::GetFieldName() const {
  std::string name;
  const int32_t index = ValidLinkIndex();
  if (index >= 0)
    static_cast<const TlxFilterControlCriteria*>(OwningCriteria())->Link()->GetFieldName(index, name);
  return name;
}

// The base class chooses first, then the control may replace the choice through the reference.
// Criteria without a control keep the base choice.
const TClass* TlxFilterControlCriteriaItem::OperatorClassForKind(TlxFilterOperatorKind kind) const {
  const TClass* operator_class = TlxFilterCriteriaItem::OperatorClassForKind(kind);
  const auto* criteria = dynamic_cast<const TlxFilterControlCriteria*>(OwningCriteria());
  if (criteria != nullptr && criteria->Control() != nullptr)
    criteria->Control()->AdjustOperatorClass(operator_class);
  return operator_class;
}

// --- TlxFilterControlCriteria -------------------------------------------------

TlxFilterControlCriteria::TlxFilterControlCriteria(TlxFilterBuilder* control) : control_(control) {
  SetVersion(lxFilterCurrentVersion);
}

// Null without a control; the lookups below test for it and report nothing found.
IlxFilterControl* TlxFilterControlCriteria::Link() const { return control_ != nullptr ? control_->Link() : nullptr; }

// The id comes from the link and need not equal the index, so the object is first turned into an
// index.
int32_t TlxFilterControlCriteria::GetItemLinkId(TObject* link) const {
  IlxFilterControl* control_link = Link();
  if (control_link == nullptr)
    return -1;
  const int32_t index = lxFilterLinkIndexOf(control_link, link);
  return index >= 0 ? control_link->GetItemLinkID(index) : -1;
}

std::string TlxFilterControlCriteria::GetItemLinkName(TObject* link) const {
  std::string name;
  IlxFilterControl* control_link = Link();
  if (control_link == nullptr)
    return name;
  const int32_t index = lxFilterLinkIndexOf(control_link, link);
  if (index >= 0)
    control_link->GetItemLinkName(index, name);
  return name;
}

// The reverse of GetItemLinkId; if two items share an id, the first is returned.
TObject* TlxFilterControlCriteria::FindItemLinkById(int32_t id) const {
  IlxFilterControl* link = Link();
  if (link == nullptr)
    return nullptr;
  const int32_t count = link->GetCount();
  for (int32_t i = 0; i < count; ++i)
    if (link->GetItemLinkID(i) == id)
      return link->GetItemLink(i);
  return nullptr;
}

TObject* TlxFilterControlCriteria::FindItemLinkByName(const std::string& name) const {
  IlxFilterControl* link = Link();
  if (link == nullptr)
    return nullptr;
  const int32_t count = link->GetCount();
  for (int32_t i = 0; i < count; ++i) {
    // Declared inside the loop, so a link that leaves the name untouched gives an empty name and
    // not that of the item before.
    std::string item_name;
    link->GetItemLinkName(i, item_name);
    // Names match without regard to case.
    if (SameText(item_name, name))
      return link->GetItemLink(i);
  }
  return nullptr;
}

// --- values ---------------------------------------------------------------------

std::string lxValueDisplayText(const TlxValueInfo& value, bool blank_when_empty) {
  // Narrow and wide strings are separate variant types and each needs its own test. A value of
  // another type does not count as empty, even if its text is. Null shows the blank caption
  // whatever the flag says.
  const bool empty_text = (value.Value.Type() == varString && value.Value.TextView().empty()) ||
                          (value.Value.Type() == varOleStr && value.Value.WideView().empty());
  if (value.Value.IsNull() || (blank_when_empty && empty_text))
    return lxGetFilterResString(lxSFilterBlankCaption);
  return value.OperandText;
}

// Each value has its own allocation, so the returned pointer stays valid while the list grows,
// until that value is deleted or the list is cleared.
TlxValueInfo* TlxValuesViewInfo::AddOperand() {
  list_.push_back(std::make_unique<TlxValueInfo>());
  return list_.back().get();
}

// An index out of range is ignored.
void TlxValuesViewInfo::DeleteOperand(int32_t index) {
  if (index < 0 || index >= Count())
    return;
  list_.erase(list_.begin() + index);
}

// --- rows -----------------------------------------------------------------------

TlxCustomRowViewInfo::TlxCustomRowViewInfo(TlxFilterBuilder* control, TlxCustomFilterCriteriaItem* criteria_item,
                                           TlxGroupViewInfo* parent)
    : control_(control), parent_(parent), criteria_item_(criteria_item) {
  // A row without a parent is the root and has its own button caption.
  ButtonText = parent == nullptr ? lxFilterControlResString(lxSFilterRootButtonCaption) : "...";
  // Taken once, from the parent given here. The root has level 0, and a condition in a group
  // directly under the root has level 2.
  Level = LevelOfTree();
}

// The root counts as a last child, and so does a row whose parent holds no rows yet.
bool TlxCustomRowViewInfo::IsLastChild() const {
  return parent_ == nullptr || parent_->RowCount() == 0 || parent_->Row(parent_->RowCount() - 1) == this;
}

int32_t TlxCustomRowViewInfo::LevelOfTree() const {
  int32_t level = 0;
  for (const TlxGroupViewInfo* group = parent_; group != nullptr; group = group->Parent())
    ++level;
  return level;
}

TlxGroupViewInfo::TlxGroupViewInfo(TlxFilterBuilder* control, TlxCustomFilterCriteriaItem* criteria_item,
                                   TlxGroupViewInfo* parent)
    : TlxCustomRowViewInfo(control, criteria_item, parent) {
  // A null item or one that is not a list fails the cast, and GroupOperator keeps its initial
  // value.
  if (const auto* list = dynamic_cast<const TlxFilterCriteriaItemList*>(criteria_item))
    GroupOperator = list->BoolOperatorKind();
  Caption = lxFilterControlResString(parent == nullptr ? lxSFilterRootGroupCaption : lxSFilterGroupCaption);
}

TlxGroupViewInfo::~TlxGroupViewInfo() { FreeAllRows(); }

// Destroys the rows from first to last while the vector keeps its length; a child group frees its
// own rows in turn through its destructor.
void TlxGroupViewInfo::FreeAllRows() {
  for (auto& row : rows_)
    row.reset();
  rows_.clear();
}

int32_t TlxGroupViewInfo::IndexOf(const TlxCustomRowViewInfo* row) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].get() == row)
      return static_cast<int32_t>(i);
  return -1;
}

// Takes ownership but does not set the parent: the row has to be constructed with this group as
// its parent, or its level and IsLastChild will not fit. The returned pointer stays valid until
// the row is freed.
TlxCustomRowViewInfo* TlxGroupViewInfo::AppendRow(std::unique_ptr<TlxCustomRowViewInfo> row) {
  rows_.push_back(std::move(row));
  return rows_.back().get();
}

// Destroys the row with everything under it, so pointers into that branch are dead afterwards.
// Only direct children are searched; any other row is left alone.
void TlxGroupViewInfo::FreeRow(TlxCustomRowViewInfo* row) {
  const int32_t index = IndexOf(row);
  if (index >= 0)
    rows_.erase(rows_.begin() + index);
}

// --- conditions -----------------------------------------------------------------

TlxConditionViewInfo::TlxConditionViewInfo(TlxFilterBuilder* control, TlxCustomFilterCriteriaItem* criteria_item,
                                           TlxGroupViewInfo* parent)
    : TlxCustomRowViewInfo(control, criteria_item, parent), values_(std::make_unique<TlxValuesViewInfo>(this)) {
  // A null item or one that is not a condition makes a new condition, for which -1 lets SelectItem
  // choose the item.
  if (const auto* condition = dynamic_cast<const TlxFilterCriteriaItem*>(criteria_item)) {
    ReadCriteriaCondition(*condition);
    return;
  }
  SelectItem(-1);
}

TlxConditionViewInfo::~TlxConditionViewInfo() = default;

// Restores a stored condition. Unlike SelectItem, it keeps the stored operator even if the item
// does not offer it.
void TlxConditionViewInfo::ReadCriteriaCondition(const TlxFilterCriteriaItem& condition) {
  IlxFilterControl* link = Control()->Link();
  LinkObject = condition.ItemLink();
  LinkIndex = lxFilterLinkIndexOf(link, LinkObject);
  // A condition whose item the link does not know cannot be shown. The error leaves the
  // constructor, so no row comes into being.
  if (link == nullptr || link->GetCount() <= 0 || LinkIndex < 0 || LinkIndex >= link->GetCount())
    lxRaiseFilterControlError(lxFilterControlResString(lxSFilterErrorBuilding));
  link->GetCaption(LinkIndex, ItemCaption);
  // The null kinds have no operator of their own: they read as the blank
  // operators.
  SetOperator(lxFilterKindToOperator(condition.OperatorKind(), condition.ValueIsNull(condition.Value())));
  // Has to come before the operands: their texts may need OperandProperties, which uses the helper
  // chosen here.
  PrepareOperandEditor();

  const Variant& operand = condition.Value();
  // Relies on the enum order: the operators from fcoBetween to fcoNotInList read their value as a
  // list. All others, the blank ones included, get exactly one operand.
  if (Operator < fcoBetween || Operator > fcoNotInList) {
    TlxValueInfo* value = values_->AddOperand();
    value->Value = operand;
    value->OperandText = condition.DisplayValue();
  } else {
    // A scalar stands for a list of one. A ";" inside one of the values
    // splits the display text into more pieces than there are values:
    // then every text comes from its value.
    std::vector<Variant> elements;
    if (operand.IsArray()) {
      // The high bound is inclusive; an empty array gives no elements here and is completed
      // further down.
      for (int32_t i = VarArrayLowBound(operand); i <= VarArrayHighBound(operand); ++i)
        elements.push_back(VarArrayGet(operand, i));
    } else {
      elements.push_back(operand);
    }
    const std::vector<std::string> texts = SplitListTexts(condition.DisplayValue());
    // The values "a;b" and "c" are displayed as "a;b;c", three pieces for two values, so the
    // pieces are dropped and each text is made from its own value.
    const bool texts_fit = texts.size() == elements.size();
    for (size_t i = 0; i < elements.size(); ++i) {
      TlxValueInfo* value = values_->AddOperand();
      value->Value = elements[i];
      value->OperandText = texts_fit ? texts[i] : DisplayTextOf(OperandProperties(), value->Value);
    }
  }
  // Operands of the wrong number (a scalar for between, an empty list)
  // are completed, so that every operator finds what it writes.
  if (TakesOperands()) {
    // A scalar 5 read for between becomes 5 and an empty second operand; an empty list gets one
    // empty operand. A range with more than two values loses those at the end.
    const int32_t needed = IsRangeOperator() ? 2 : 1;
    while (values_->Count() < needed)
      values_->AddOperand();
    if (IsRangeOperator())
      while (values_->Count() > 2)
        values_->DeleteOperand(values_->Count() - 1);
  }
}

bool TlxConditionViewInfo::TakesOperands() const {
  if (Operator == fcoBlanks || Operator == fcoNonBlanks)
    return false;
  // Also relies on the enum order: the operators from fcoYesterday to fcoFuture lie side by side
  // and need no operand.
  return Operator < fcoYesterday || Operator > fcoFuture;
}

// The item's own properties win; the control's default stands in when there is no valid item or
// the item has none. The result can still be null, which OperandProperties tests.
TlxCustomEditProperties* TlxConditionViewInfo::ItemEditProperties() const {
  IlxFilterControl* link = Control()->Link();
  if (link != nullptr && LinkIndex >= 0 && LinkIndex < link->GetCount())
    if (TlxCustomEditProperties* properties = link->GetProperties(LinkIndex))
      return properties;
  return Control()->GetDefaultProperties();
}

void TlxConditionViewInfo::PrepareOperandEditor() {
  // Both were made for the previous item. LinkIndex must already name the new one, since
  // everything below is read through it.
  OperandEditData.reset();
  operand_properties_.reset();
  TlxCustomEditProperties* properties = ItemEditProperties();
  HelperClass = HelperForProperties(properties);
  IlxFilterControl* link = Control()->Link();
  ValueTypeClass =
      link != nullptr && LinkIndex >= 0 && LinkIndex < link->GetCount() ? link->GetValueType(LinkIndex) : nullptr;
  // The helper fills the set from the properties and the value type, then the control may change
  // it; what remains is what the row offers.
  TlxFilterConditionOperators operators;
  HelperClass->GetSupportedOperators(properties, ValueTypeClass, operators, true);
  Control()->AdjustSupportedOperators(operators);
  OfferedOperators = operators;
}

// Made on first request and kept, so repeated measuring does not build it again. The pointer is
// valid until the next PrepareOperandEditor, which discards the copy.
TlxCustomEditProperties* TlxConditionViewInfo::OperandProperties() const {
  if (operand_properties_ != nullptr)
    return operand_properties_.get();
  TlxCustomEditProperties* properties = ItemEditProperties();
  if (properties == nullptr)
    return nullptr;
  // The copy keeps the source's edit buttons.
  operand_properties_ = properties->CreateSameKind();
  // The copy is adapted for entering operands while the item's own properties serve as the source.
  HelperClass->InitValueEditorProperties(operand_properties_.get(), properties, true);
  return operand_properties_.get();
}

// Keeps the caption in step with the operator; setting Operator alone would leave the old caption
// on the row. The operands are not adjusted here, that is for FitOperands.
void TlxConditionViewInfo::SetOperator(TlxFilterConditionOperator op) {
  Operator = op;
  OperatorCaption = lxFilterOperatorCaption(op);
}

void TlxConditionViewInfo::SelectItem(int32_t index) {
  // Choosing the item already selected keeps its operator and operands. A negative index passes,
  // as it asks for a default item.
  if (index >= 0 && index == LinkIndex)
    return;
  IlxFilterControl* link = Control()->Link();
  const int32_t count = link != nullptr ? link->GetCount() : 0;
  if (index < 0 && count > 0) {
    index = 0;
    // The default is the item that comes first by caption. Each caption carries its index as data:
    // with "Size" at 0 and "Colour" at 1, the sorted list starts with "Colour" and Data(0) is 1.
    if (Control()->SortItems()) {
      TStringList captions;
      captions.SetSorted(true);
      for (int32_t i = 0; i < count; ++i) {
        std::string caption;
        link->GetCaption(i, caption);
        captions.AddData(caption, i);
      }
      index = static_cast<int32_t>(captions.Data(0));
    }
  }
  // An empty link or an index past its end leaves the condition without an item, and the control's
  // default properties then apply.
  if (index >= 0 && index < count) {
    LinkIndex = index;
    LinkObject = link->GetItemLink(index);
    ItemCaption.clear();
    link->GetCaption(index, ItemCaption);
  } else {
    LinkIndex = -1;
    LinkObject = nullptr;
    ItemCaption.clear();
  }
  PrepareOperandEditor();
  if (OfferedOperators.Contains(fcoLike)) {
    SetOperator(fcoLike);
  } else {
    // Without fcoLike the first offered operator in enum order is taken. If none is offered,
    // Operator and its caption stay as they were.
    for (int32_t op = fcoEqual; op <= kLxLastFilterConditionOperator; ++op) {
      if (OfferedOperators.Contains(static_cast<TlxFilterConditionOperator>(op))) {
        SetOperator(static_cast<TlxFilterConditionOperator>(op));
        break;
      }
    }
  }
  // After the operator is set, because it decides how many operands there are. The values of the
  // former item are discarded.
  FitOperands(false);
  values_->Calculate();
  // The editor was opened on an operand that has just been destroyed, so the host must let go of
  // it.
  if (Control()->EditMode == femOperandEditor)
    Control()->Host().ForgetOperandEditor();
}

void TlxConditionViewInfo::FitOperands(bool keep) {
  if (keep && TakesOperands()) {
    // The limit for a list is its present count, so nothing is removed. Going from a list of four
    // to between keeps the first two values, and going to a single-value operator keeps the first.
    int32_t limit = IsListOperator() ? values_->Count() : (IsRangeOperator() ? 2 : 1);
    while (values_->Count() > limit)
      values_->DeleteOperand(values_->Count() - 1);
    const int32_t needed = IsRangeOperator() ? 2 : 1;
    while (values_->Count() < needed)
      values_->AddOperand();
    return;
  }
  // Starts afresh with two operands for a range and one otherwise. An operator that takes none
  // also ends up here, even with keep set, and still gets one empty operand.
  values_->Clear();
  values_->AddOperand();
  if (IsRangeOperator())
    values_->AddOperand();
}
