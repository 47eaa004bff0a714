/*
 * Compares records field by field and keeps the sort orders and text filters that build on those
 * comparisons. CompareByField picks one of three routes: the OnCompare handler, a comparison of
 * values, or a direct comparison by the provider or storage; the sorting and record search methods
 * get their results through it. Changes to the sort order go to info_ inside an update scope and
 * set marks_.SortingChanged. The incremental filter is a field plus a text, and a change to either
 * takes effect through Refresh.
 */
#include "data/controller/data_controller.h"

#include "data/storage/data_utils.h"
#include "data/storage/variant_utils.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"

int32_t TlxCustomDataController::CompareByField(int32_t record1, int32_t record2, TlxCustomDataField& field) {
  bool by_value = false;
  switch (field.CompareMode()) {
    case -1:
      // Mode -1 keeps the direct comparison, though an OnCompare handler on a non-internal field
      // still forces the route through values below.
      break;
    case 1:
    case 2:
      by_value = true;
      break;
    default:
      by_value = NeedsVariantCompare(field);
      break;
  }
  if ((OnCompare && !field.IsInternal()) || by_value) {
    // The provider compares by itself only for two real records. A negative index goes on to
    // GetComparisonValue, and a handler rules this shortcut out because it must be given both
    // values.
    if (!OnCompare && IsProviderMode() && provider_->CustomDataSource()->ComparesValues() && record1 >= 0 &&
        record2 >= 0)
      return provider_->CustomCompare(record1, record2, field);
    const Variant v1 = GetComparisonValue(record1, field);
    const Variant v2 = GetComparisonValue(record2, field);
    // A controller being freed asks the program nothing: its order no
    // longer matters.
    if (OnCompare && !Destroying()) {
      // Starting at 0 means that a handler which leaves the result alone declares the records
      // equal.
      int32_t compare = 0;
      OnCompare(this, record1, record2, ItemIndexOfField(&field), v1, v2, compare);
      return compare;
    }
    // Only a pair of texts follows the sort options; a text against a null or a number is left to
    // the variant comparison.
    if (v1.IsText() && v2.IsText())
      return CompareStrings(v1.AsString(), v2.AsString());
    return lxVariantCompare(v1, v2);
  }
  const TlxValueDef* def = field.ValueDef();
  // With no value definition there is nothing to read, so all records count as equal in this
  // field.
  if (!def)
    return 0;
  if (IsProviderMode())
    return provider_->CompareValues(record1, record2, field);
  return storage_->CompareRecordValues(record1, record2, *def);
}

int32_t TlxCustomDataController::CompareStrings(const std::string& s1, const std::string& s2) const {
  const bool ansi = HasOption(dcoAnsiSort);
  const bool ignore_case = HasOption(dcoCaseInsensitive);
  if (ansi && ignore_case)
    return AnsiCompareText(s1, s2);
  if (ansi)
    return AnsiCompareStr(s1, s2);
  if (ignore_case) {
    // compare() may return any positive or negative number, so its sign is reduced to -1, 0 or 1:
    // a result of 5 becomes 1 - 0 = 1.
    const int c = AnsiUpperCase(s1).compare(AnsiUpperCase(s2));
    return (c > 0) - (c < 0);
  }
  return lxVariantCompare(Variant(s1), Variant(s2));
}

// Gives a rule only where text keys can stand in for the comparison: a handler, a provider or
// display text each rules them out, and so does having neither text option set. The two types
// accepted are the ones TlxSortKeys::AddTextKeyColumn takes.
std::optional<TlxTextKeyRule> TlxCustomDataController::TextKeyRule(const TlxCustomDataField& field) const {
  const TlxValueTypeClass type = field.ValueTypeClass();
  const bool stored_text =
      type == lxValueTypeClass<TlxStringValueType>() || type == lxValueTypeClass<TlxWideStringValueType>();
  const bool ansi = HasOption(dcoAnsiSort);
  const bool ignore_case = HasOption(dcoCaseInsensitive);
  if (!stored_text || OnCompare || IsProviderMode() || ComparesByDisplayText(field) || (!ansi && !ignore_case))
    return std::nullopt;
  // The rule holds the locale's address, not a copy, so it must not outlive the locale.
  return TlxTextKeyRule{&UserLocale(), ansi, ignore_case ? TCompareCase::kIgnore : TCompareCase::kSensitive};
}

// Two comparisons instead of a subtraction, which could overflow: records 3 and 8 give 0 - 1 = -1.
int32_t TlxCustomDataController::CompareRecordIndexes(int32_t record1, int32_t record2) const {
  return (record1 > record2) - (record1 < record2);
}

int32_t TlxCustomDataController::CompareBySortingField(int32_t record1, int32_t record2,
                                                       const TlxSortingFieldEntry& entry) {
  const int32_t result = CompareByField(record1, record2, *entry.Field);
  // Negating with a clamp: a handler's INT32_MIN must not overflow.
  if (entry.SortOrder == soDescending)
    return (result < 0) - (result > 0);
  return result;
}

Variant TlxCustomDataController::GetComparisonValue(int32_t record, TlxCustomDataField& field) {
  if (field.CompareMode() == 2)
    return Variant(GetFieldDisplayText(record, field));
  return GetFieldValue(record, field);
}

bool TlxCustomDataController::NeedsVariantCompare(const TlxCustomDataField& field) const {
  // An explicit mode settles the question by its sign; only mode 0 looks at the field and the
  // options.
  if (field.CompareMode() != 0)
    return field.CompareMode() > 0;
  if (field.ValueCompare() || NeedsStringConversionCompare(field) || ComparesByDisplayText(field))
    return true;
  return IsProviderMode() && !provider_->CustomDataSource()->ComparesValues();
}

bool TlxCustomDataController::NeedsStringConversionCompare(const TlxCustomDataField& field) const {
  if (!HasOption(dcoAnsiSort) && !HasOption(dcoCaseInsensitive))
    return false;
  const TlxValueTypeClass type = field.ValueTypeClass();
  return type && type->IsTextType();
}

// Display text is left out during FindRecordByFieldValues, which sets internal_record_search_, and
// for a field that belongs to no item, whose index is negative.
bool TlxCustomDataController::ComparesByDisplayText(const TlxCustomDataField& field) const {
  if (internal_record_search_ || field.IsInternal())
    return false;
  const int32_t item = ItemIndexOfField(&field);
  return item >= 0 && IsItemSortedByDisplayText(item, HasOption(dcoSortByDisplayText));
}

bool TlxCustomDataController::IsItemComparedAsText(int32_t item_index) const {
  // Passing true asks as if dcoSortByDisplayText were set, whatever the option really says.
  if (IsItemSortedByDisplayText(item_index, true))
    return true;
  const TlxValueTypeClass type = ItemField(item_index)->ValueTypeClass();
  return HasOption(dcoAnsiSort) && type && type->IsTextType();
}

// Tests records in index order and returns the first that is equal in every field, or -1.
// search_record is not skipped, so it can be found itself.
int32_t TlxCustomDataController::FindRecordByFieldValues(int32_t search_record,
                                                         const std::vector<TlxCustomDataField*>& fields) {
  if (fields.empty())
    return -1;
  TStateScope searching(internal_record_search_, true);
  for (int32_t record = 0; record < GetRecordCount(); ++record) {
    bool equal = true;
    for (TlxCustomDataField* field : fields)
      if (CompareByField(search_record, record, *field) != 0) {
        equal = false;
        break;
      }
    if (equal)
      return record;
  }
  return -1;
}

// The sorting list wins; the grouping list is asked only when the field has no order there.
TlxDataSortOrder TlxCustomDataController::GetItemSortOrder(int32_t item_index) const {
  const TlxCustomDataField* field = ItemField(item_index);
  const TlxDataSortOrder order = info_->SortingFieldList().SortOrderOf(field);
  if (order != soNone)
    return order;
  return info_->GroupingFieldList().SortOrderOf(field);
}

int32_t TlxCustomDataController::GetItemSortIndex(int32_t item_index) const {
  return info_->SortingFieldList().SortIndexOf(ItemField(item_index));
}

int32_t TlxCustomDataController::GetSortingItemCount() const { return info_->SortingFieldList().Count(); }

int32_t TlxCustomDataController::GetSortingItemIndex(int32_t position) const {
  return ItemIndexOfField(info_->SortingFieldList().GetEntry(position).Field);
}

void TlxCustomDataController::ChangeSortOrder(int32_t item_index, TlxDataSortOrder order) {
  TlxCustomDataField* field = ItemField(item_index);
  if (info_->SortingFieldList().SortOrderOf(field) == order)
    return;
  // Runs before info_ is touched, so an edit in progress is dealt with under the old order.
  NoteSortingChanged();
  TUpdateScope update(*this);
  info_->ChangeSortOrder(field, order);
}

void TlxCustomDataController::ChangeSortIndex(int32_t item_index, int32_t position) {
  TlxCustomDataField* field = ItemField(item_index);
  if (info_->SortingFieldList().Find(field) == position)
    return;
  TUpdateScope update(*this);
  const bool grouped = info_->GroupingFieldList().Find(field) >= 0;
  // A grouped ascending field moved to -1 is simply dropped from the sorting list; a descending
  // one goes on to info_->ChangeSortIndex.
  if (grouped && position == -1 && GetItemSortOrder(item_index) == soAscending) {
    ChangeSortOrder(item_index, soNone);
    return;
  }
  // A field must be in the sorting list before it can be moved there. A grouped one enters with
  // its group order; one with no order in either list stays out, because soNone equals its present
  // order and ChangeSortOrder returns at once.
  if (info_->SortingFieldList().Find(field) < 0)
    ChangeSortOrder(item_index, GetItemSortOrder(item_index));
  if (GetItemSortOrder(item_index) != soNone && info_->ChangeSortIndex(field, position))
    NoteSortingChanged();
}

void TlxCustomDataController::ClearSorting(bool keep_grouped_orders) {
  TUpdateScope update(*this);
  if (info_->ClearSorting(keep_grouped_orders))
    NoteSortingChanged();
}

void TlxCustomDataController::NoteSortingChanged() {
  PostIfEditing();
  marks_.SortingChanged = true;
}

// A controller being freed recalculates its rows as it lets go of its
// source, and asks the program nothing: its handler would act on a list
// that is going.
bool TlxCustomDataController::DoFilterRecord(int32_t record) {
  bool accept = true;
  if (on_filter_record_ && !Destroying())
    on_filter_record_(this, record, accept);
  return accept;
}

// Returns the record index of the first row left by the filter, or -1 when none is left. An empty
// text keeps the field but leaves the filter inactive.
int32_t TlxCustomDataController::SetIncrementalFilter(int32_t item_index, const std::string& text) {
  incremental_filter_field_ = ItemField(item_index);
  incremental_filter_text_ = text;
  Refresh();
  return GetFilteredRecordCount() > 0 ? GetFilteredRecordIndex(0) : -1;
}

void TlxCustomDataController::ResetIncrementalFilter() {
  // Read before the fields are cleared, since afterwards the filter always looks inactive and the
  // rows would not be refreshed.
  const bool was_active = IsIncrementalFilterActive();
  incremental_filter_field_ = nullptr;
  incremental_filter_text_.clear();
  if (was_active && !IsOwnerDestroying())
    Refresh();
}

bool TlxCustomDataController::ChangeIncrementalFilterText(const std::string& text) {
  if (!incremental_filter_field_ || text == incremental_filter_text_)
    return false;
  SetIncrementalFilter(ItemIndexOfField(incremental_filter_field_), text);
  return true;
}

bool TlxCustomDataController::IsIncrementalFilterActive() const {
  return incremental_filter_field_ && !incremental_filter_text_.empty();
}

// Needs a filter field to be set, as the pointer is dereferenced without a check.
bool TlxCustomDataController::MatchesIncrementalFilter(int32_t record) {
  return lxTextEqualsOrStartsWith(GetFieldDisplayText(record, *incremental_filter_field_), incremental_filter_text_,
                                  true);
}

// start is a position among the filtered rows, but the result is a record index. With five rows, a
// forward wrapping search from 2 tries 2, 3, 4, 0, 1, and a backward one tries 2, 1, 0, 4, 3.
int32_t TlxCustomDataController::FindRowByItemText(int32_t start, int32_t item_index, const std::string& text,
                                                   bool partial, bool wrap, bool forward) {
  TlxCustomDataField& field = *ItemField(item_index);
  const int32_t count = GetFilteredRecordCount();
  if (start < 0 || start >= count)
    return -1;
  auto matches = [&](int32_t position) {
    return lxTextEqualsOrStartsWith(GetFieldDisplayText(GetFilteredRecordIndex(position), field), text, partial);
  };
  const int32_t step = forward ? 1 : -1;
  for (int32_t position = start; position >= 0 && position < count; position += step)
    if (matches(position))
      return GetFilteredRecordIndex(position);
  if (start == 0 || !wrap)
    return -1;
  if (forward) {
    // Stops short of start, which the first loop has already tested.
    for (int32_t position = 0; position < start; ++position)
      if (matches(position))
        return GetFilteredRecordIndex(position);
  } else {
    for (int32_t position = count - 1; position > start; --position)
      if (matches(position))
        return GetFilteredRecordIndex(position);
  }
  return -1;
}
