/*
 * Connects filter conditions to a controller's data fields and fills the drop-down value list of a
 * column. A condition holds a field and asks the controller for record values, captions and names,
 * while its public link is the field's item. Changes of the criteria end in DoChanged, which makes
 * the controller filter again unless the criteria is additional, being destroyed or its owner is
 * loading. Additional criteria are recognised by their presence in TlxDataFilterList, which owns
 * them and must forget one that is being freed.
 */
#include "data/controller/data_filter_criteria.h"

#include <algorithm>
#include <set>

#include "data/controller/data_controller.h"
#include "data/filter/filter_operators.h"
#include "data/filter/filter_texts.h"
#include "data/storage/variant_utils.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/text.h"

TlxCustomDataController& TlxDataFilterCriteriaItem::Controller() const {
  return static_cast<TlxDataFilterCriteria*>(OwningCriteria())->DataController();
}

// Answers -1 for a condition without a field; the caption and the field name are then empty texts.
int32_t TlxDataFilterCriteriaItem::ItemIndex() const { return field_ ? Controller().ItemIndexOfField(field_) : -1; }

Variant TlxDataFilterCriteriaItem::GetRecordValue(int32_t record_index) {
  if (!field_)
    return Variant::Null();
  return Controller().GetFilterValue(record_index, *field_);
}

std::string TlxDataFilterCriteriaItem::GetFieldCaption() const {
  const int32_t item = ItemIndex();
  return item >= 0 ? Controller().GetItemDisplayName(item) : std::string();
}

std::string TlxDataFilterCriteriaItem::GetFieldName() const {
  const int32_t item = ItemIndex();
  return item >= 0 ? Controller().GetItemFilterFieldName(item) : std::string();
}

TObject* TlxDataFilterCriteriaItem::FetchItemLink() const { return field_ ? field_->Item() : nullptr; }

// Accepts either a field or the item of a field. Null, or an item that has no field, leaves the
// condition unbound, and its record value then reads as Null.
void TlxDataFilterCriteriaItem::StoreItemLink(TObject* link) {
  if (auto* field = dynamic_cast<TlxCustomDataField*>(link)) {
    field_ = field;
    return;
  }
  field_ = link ? Controller().Fields().FieldByItem(link) : nullptr;
}

TlxDataFilterCriteria::TlxDataFilterCriteria(TlxCustomDataController* controller) : controller_(*controller) {
  SetVersion(lxFilterCurrentVersion);
}

TlxDataFilterCriteria::~TlxDataFilterCriteria() {
  // Set before Forget: once off the list the criteria no longer counts as additional, and this
  // flag is what still marks it as one that must not notify the controller.
  destroying_ = true;
  controller_.FilterList().Forget(this);
  // Written directly, since SetActive would mark a change on an object that is going away.
  active_ = false;
}

// Only a source of this class carries an Active state. From any other source the base part is
// copied and Active stays as it was. The changes scope spans both steps, the conditions and
// Active.
void TlxDataFilterCriteria::AssignFrom(const TPersistent* source, bool version2_only) {
  const auto* data_source = dynamic_cast<const TlxDataFilterCriteria*>(source);
  if (!data_source) {
    TlxFilterCriteria::AssignFrom(source, version2_only);
    return;
  }
  TlxFilterChangesScope changes(*this);
  TlxFilterCriteria::AssignFrom(source, version2_only);
  SetActive(data_source->Active());
}

int32_t TlxDataFilterCriteria::GetItemLinkId(TObject* link) const { return controller_.GetItemID(link); }

std::string TlxDataFilterCriteria::GetItemLinkName(TObject* link) const { return controller_.GetItemName(link); }

TObject* TlxDataFilterCriteria::FindItemLinkById(int32_t id) const { return controller_.FindItemByID(id); }

TObject* TlxDataFilterCriteria::FindItemLinkByName(const std::string& name) const {
  return controller_.FindItemByName(name);
}

const TlxValueType* TlxDataFilterCriteria::ItemLinkValueType(TObject* link) const {
  TlxCustomDataField* field = dynamic_cast<TlxCustomDataField*>(link);
  if (field == nullptr && link != nullptr)
    field = controller_.Fields().FieldByItem(link);
  return field != nullptr ? field->ValueTypeClass() : nullptr;
}

const TClass* TlxDataFilterCriteria::ValueListClass() const { return &TlxDataFilterValueList::kClass; }

void TlxDataFilterCriteria::AssignEvents(const TlxFilterCriteria& source) {
  TlxFilterCriteria::AssignEvents(source);
  if (const auto* data_source = dynamic_cast<const TlxDataFilterCriteria*>(&source))
    OnGetValueList = data_source->OnGetValueList;
}

std::unique_ptr<TlxDataFilterValueList> TlxDataFilterCriteria::CreateValueList() {
  return lxCreatePart<TlxDataFilterValueList>(ValueListClass(), this);
}

// The early return also skips the inherited notification. Otherwise the controller is told first,
// so whatever the inherited part notifies runs after FilterChanged.
void TlxDataFilterCriteria::DoChanged() {
  if (IsAdditional() || IsDestroying() || IsOwnerLoading())
    return;
  if (!controller_.Provider().IsActive())
    controller_.Post(false);
  controller_.FilterChanged();
  TlxFilterCriteria::DoChanged();
}

void TlxDataFilterCriteria::SetActive(bool value) {
  if (active_ == value)
    return;
  active_ = value;
  MarkChanged();
}

bool TlxDataFilterCriteria::FiltersRecordsItself() const {
  return active_ && !HasNoItems() && !controller_.IsGridMode();
}

// Conditions report their field's item as their link, so a field is translated to its item before
// the search.
TlxFilterCriteriaItem* TlxDataFilterCriteria::ItemForLink(TObject* item_or_field) const {
  TObject* item = item_or_field;
  if (auto* field = dynamic_cast<TlxCustomDataField*>(item_or_field))
    item = field->Item();
  return LocateItemByLink(item);
}

void TlxDataFilterCriteria::RemoveItemsByField(TlxCustomDataField* field) {
  // A null item identifies no field, because conditions without a field have a null link too.
  if (field && field->Item())
    RemoveItemsByLink(field->Item());
}

bool TlxDataFilterCriteria::IsDestroying() const { return destroying_ || controller_.IsOwnerDestroying(); }

bool TlxDataFilterCriteria::IsAdditional() const { return controller_.FilterList().Contains(this); }

bool TlxDataFilterCriteria::IsOwnerLoading() const { return controller_.IsOwnerLoading(); }

TlxDataFilterCriteria* TlxDataFilterList::Add(std::unique_ptr<TlxDataFilterCriteria> criteria) {
  items_.push_back(std::move(criteria));
  return items_.back().get();
}

// The pointer is released first and its empty slot erased afterwards; erasing it directly would
// delete a criteria whose destructor is already running. A criteria not in the list changes
// nothing.
void TlxDataFilterList::Forget(const TlxDataFilterCriteria* criteria) {
  for (auto& item : items_)
    if (item.get() == criteria)
      (void)item.release();
  std::erase_if(items_, [](const auto& item) { return item == nullptr; });
}

bool TlxDataFilterList::Contains(const TlxDataFilterCriteria* criteria) const {
  return std::any_of(items_.begin(), items_.end(), [&](const auto& item) { return item.get() == criteria; });
}

void TlxDataFilterList::Clear() {
  // Each criteria leaves the list before it is freed, because its destructor calls Forget on this
  // same list.
  while (!items_.empty()) {
    std::unique_ptr<TlxDataFilterCriteria> last = std::move(items_.back());
    items_.pop_back();
  }
}

void TlxDataFilterList::RemoveItemsByField(TlxCustomDataField* field) {
  for (const auto& item : items_)
    item->RemoveItemsByField(field);
}

namespace {

// Whether a condition on the item anywhere in the tree tests for not null.
bool HasNotNullCondition(const TlxFilterCriteriaItemList& list, const TObject* item) {
  for (int32_t i = 0; i < list.ItemCount(); ++i) {
    const TlxCustomFilterCriteriaItem* node = list.ItemAt(i);
    if (node->IsList()) {
      if (HasNotNullCondition(static_cast<const TlxFilterCriteriaItemList&>(*node), item))
        return true;
      continue;
    }
    const auto& condition = static_cast<const TlxFilterCriteriaItem&>(*node);
    // The class is compared exactly, so an operator derived from the not-null one does not count.
    if (condition.ItemLink() == item && condition.Operator().ClassType() == &TlxFilterNotNullOperator::kClass)
      return true;
  }
  return false;
}

}  // namespace

// Builds the list in display order: all and custom, the sorted values, then blanks and non-blanks.
// The item must have a data field. In grid mode no records are read, and the blanks entry is
// offered regardless.
void TlxDataFilterValueList::Fill(int32_t item_index, bool take_text_sorting, bool filtered_records_only) {
  auto& criteria = static_cast<TlxDataFilterCriteria&>(*Criteria());
  TlxCustomDataController& controller = criteria.DataController();
  TlxCustomDataField& field = *controller.ItemField(item_index);
  Clear();
  if (take_text_sorting)
    SetSortByDisplayText(controller.IsItemComparedAsText(item_index));
  Add(fvkAll, Variant::Null(), lxGetFilterResString(lxSFilterBoxAllCaption), false);
  Add(fvkCustom, Variant::Null(), lxGetFilterResString(lxSFilterBoxCustomCaption), false);
  bool blanks = false;
  if (controller.IsGridMode()) {
    blanks = true;
  } else {
    const bool by_text = SortByDisplayText();
    const bool ignore_case = criteria.HasOption(fcoCaseInsensitive);
    struct TEntry {
      Variant Value;
      Variant Normalized;
      std::string Text;
      std::string Key;
    };
    // The order of the list's own comparison.
    auto less = [by_text](const TEntry& a, const TEntry& b) {
      // Texts that tie are ordered by value, so two values shown alike stay two entries: 1.001 and
      // 1.002, both displayed as 1.00, are both listed. The set drops an entry only when the value
      // comparison ties as well.
      if (by_text) {
        const int c = AnsiCompareStr(a.Key, b.Key);
        if (c != 0)
          return c < 0;
      }
      return lxVariantCompare(a.Normalized, b.Normalized) < 0;
    };
    std::set<TEntry, decltype(less)> values(less);
    // Zero means no limit. With a limit of 10 and the two head entries present, eight distinct
    // values fit. The loop still runs over the remaining records, since a later null must set
    // blanks.
    const int32_t limit = MaxCount();
    // When the filter leaves no records, the values of all records are offered instead, and the
    // not-null search further down is skipped too.
    if (filtered_records_only && controller.GetFilteredRecordCount() == 0)
      filtered_records_only = false;
    const int32_t count = filtered_records_only ? controller.GetFilteredRecordCount() : controller.GetRecordCount();
    for (int32_t i = 0; i < count; ++i) {
      const int32_t record = filtered_records_only ? controller.GetFilteredRecordIndex(i) : i;
      const Variant value = controller.GetFilterValue(record, field);
      if (criteria.IsNullValue(value)) {
        blanks = true;
        continue;
      }
      // A full list takes no more values, as adding one by one would: the
      // head entries already in it count.
      if (limit != 0 && Count() + static_cast<int32_t>(values.size()) >= limit)
        continue;
      // The first record with a given value supplies the entry's value and text. The upper-cased
      // key serves only the ordering, so the caption keeps its case.
      TEntry entry{value, criteria.NormalizeValue(value), controller.GetFilterDisplayText(record, item_index), {}};
      if (by_text)
        entry.Key = ignore_case ? AnsiUpperCase(entry.Text) : entry.Text;
      values.insert(std::move(entry));
    }
    for (const TEntry& entry : values)
      Add(fvkValue, entry.Value, entry.Text, true);
  }
  if (blanks)
    Add(fvkBlanks, Variant::Null(), lxGetFilterResString(lxSFilterBoxBlanksCaption), false);
  bool non_blanks = blanks;
  // A not-null condition hides the null records from this pass, so finding no blanks proves
  // nothing; the entry stays available for the condition in force.
  if (!non_blanks && filtered_records_only) {
    // The grid's "(NonBlanks)" condition is not-equal-to-Null, whose
    // operator is the not-null one as well; it need not be the item's first.
    non_blanks = HasNotNullCondition(criteria.Root(), field.Item());
  }
  if (non_blanks)
    Add(fvkNonBlanks, Variant::Null(), lxGetFilterResString(lxSFilterBoxNonBlanksCaption), false);
  // Called last, so the handler receives the complete list and can still alter it.
  if (criteria.OnGetValueList)
    criteria.OnGetValueList(&criteria, item_index, this);
}
