/*
 * Turns the controller's records into the rows a view shows: filtered, sorted, grouped, with focus
 * and selection kept on them. Changes are collected as bits in changes_, and CheckUpdate runs one
 * RecalculateRows for them once no batch or calculation is under way. That pass fills record_list_
 * (position to record) and its inverse record_positions_, and lays groups_ over the positions. It
 * then restores expansion, selection and focus, and PassChangesToController hands the bits on.
 * Between a change and its pass the row queries still answer from the lists of the pass before.
 */
#include "data/controller/controller_info.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "data/controller/data_controller.h"
#include "data/controller/data_filter_criteria.h"
#include "data/controller/data_filter_scan.h"
#include "data/summaries/data_summary.h"
#include "data/storage/variant_utils.h"
#include "platform/rtl/scope.h"

TlxCustomDataControllerInfo::TlxCustomDataControllerInfo(TlxCustomDataController& controller)
    : controller_(controller), focusing_info_(*this), prev_focusing_info_(*this) {
  // The callbacks just mark what has changed; none of them starts a pass. Whoever alters the
  // fields or the selection has to call CheckUpdate afterwards, as the methods below do.
  grouping_fields_.OnChanged = [this] { GroupingFieldsChanged(); };
  sorting_fields_.OnChanged = [this] { SortingFieldsChanged(); };
  selection_ = lxCreatePart<TlxDataSelection>(controller.GetSelectionClass(), &controller);
  selection_->OnChanged = [this] { SelectionChanged(); };
}

TlxCustomDataControllerInfo::~TlxCustomDataControllerInfo() = default;

void TlxCustomDataControllerInfo::EndUpdate() {
  update_batch_.End([this] { CheckUpdate(); });
}

// Changes made during a batch or from within a pass stay as bits and are not lost. A sort and a
// grouping set in one batch thus cost a single pass at its end.
void TlxCustomDataControllerInfo::CheckUpdate() {
  if (!update_batch_.Updating() && changes_ != 0 && !calculating_)
    RecalculateRows();
}

// A load puts the record list back into storage order, so an existing sort or grouping has to be
// marked again with it. With no fields the storage order is the wanted order.
void TlxCustomDataControllerInfo::Refresh() {
  changes_ |= dcicLoad;
  // A grid-mode window whose structure is being rebuilt shows no
  // summaries worth computing; the pass after the rebuild computes them.
  if (!controller_.IsGridModeStructureChanged())
    changes_ |= dcicSummaryRecalc;
  if (sorting_fields_.Count() > 0)
    changes_ |= dcicSorting;
  if (grouping_fields_.Count() > 0)
    changes_ |= dcicGrouping;
  CheckUpdate();
}

void TlxCustomDataControllerInfo::ResetFocusToSource() {
  changes_ |= dcicResetFocusedRow;
  focusing_info_.ResetToSource();
  CheckUpdate();
}

// New summary values cost no new rows unless the groups are ordered by them. In that case the
// summaries are recalculated and the groups rebuilt, since their order may be different now.
void TlxCustomDataControllerInfo::SummaryChanged(bool values_only) {
  const bool sorting_by_summary = IsSortingBySummary();
  changes_ |= values_only && !sorting_by_summary ? dcicSummary : dcicSummaryRecalc;
  if (sorting_by_summary)
    changes_ |= dcicGrouping;
  CheckUpdate();
}

bool TlxCustomDataControllerInfo::SummaryUsesSelection() const { return controller_.Summary().UsesSelection(); }

// Summaries over selected records do not count as an order for groups, otherwise a selection would
// move the rows. Each level uses the summary items linked to its field's item, or else the default
// ones, and one level with a sorting item is enough for true.
bool TlxCustomDataControllerInfo::IsSortingBySummary() const {
  const TlxDataSummary& summary = controller_.Summary();
  if (summary.HasOption(soSelectedRecords) || summary.HasOption(soMultipleSelectedRecords))
    return false;
  for (int32_t level = 0; level < grouping_fields_.Count(); ++level) {
    const TlxCustomDataField* field = grouping_fields_.GetEntry(level).Field;
    const TlxDataSummaryGroup* group =
        field && field->Item() ? summary.SummaryGroups().GroupForItemLink(field->Item()) : nullptr;
    const TlxDataGroupSummaryItems& items = group ? group->SummaryItems() : summary.DefaultGroupSummaryItems();
    if (items.SortingSummaryItem() != nullptr)
      return true;
  }
  return false;
}

void TlxCustomDataControllerInfo::DoSortingBySummary() {
  const TClass* engine_class = controller_.GetSortingBySummaryEngineClass();
  if (engine_class == nullptr)
    return;
  lxCreatePart<TlxSortingBySummaryEngine>(engine_class, this)->SortGroups();
}

// The flag outlives the bits' first use: the end of RecalculateRows reads it to renumber the
// selection, and GetRowIndexByRecordIndex to see whether opening parents calls for an update.
void TlxCustomDataControllerInfo::ExpandingChanged() {
  changes_ |= dcicExpanding;
  expanding_ = true;
}

void TlxCustomDataControllerInfo::FocusChanged(bool mark_previous_changed) {
  changes_ |= dcicFocusedRecord;
  if (mark_previous_changed)
    prev_focusing_info_.Changed = true;
}

// The grouping fields lead the total sort order, so a change of grouping needs a new sort as well,
// and the group summaries belong to groups that will be gone.
void TlxCustomDataControllerInfo::GroupingFieldsChanged() {
  changes_ |= dcicGrouping | dcicSorting | dcicSummaryRecalc;
}

void TlxCustomDataControllerInfo::SortingFieldsChanged() { changes_ |= dcicSorting; }

void TlxCustomDataControllerInfo::SelectionChanged() {
  changes_ |= dcicSelection;
  const TlxDataSummary& summary = controller_.Summary();
  if (summary.HasOption(soSelectedRecords) || summary.HasOption(soMultipleSelectedRecords))
    changes_ |= dcicSummaryRecalc;
}

// The grouping list is matched before the update because DoSorting takes its entries first: for a
// grouped field the order stored there is the one that counts.
void TlxCustomDataControllerInfo::ChangeSortOrder(TlxCustomDataField* field, TlxDataSortOrder order) {
  sorting_fields_.ApplySortOrder(field, order);
  grouping_fields_.SyncSortOrders(sorting_fields_);
  CheckUpdate();
}

// The position is clamped to the list: with three sorting fields, 9 means 2. False means that
// nothing moved, either because the field is not sorted by or because it already stands there.
bool TlxCustomDataControllerInfo::ChangeSortIndex(TlxCustomDataField* field, int32_t position) {
  const int32_t current = sorting_fields_.Find(field);
  if (current < 0)
    return false;
  position = std::clamp(position, 0, sorting_fields_.Count() - 1);
  if (position == current)
    return false;
  sorting_fields_.Move(current, position);
  CheckUpdate();
  return true;
}

bool TlxCustomDataControllerInfo::ClearSorting(bool keep_grouped) {
  const int32_t before = sorting_fields_.Count();
  if (keep_grouped) {
    // Backwards, because a deletion shifts the entries behind it.
    for (int32_t i = sorting_fields_.Count() - 1; i >= 0; --i)
      if (grouping_fields_.Find(sorting_fields_.GetEntry(i).Field) < 0)
        sorting_fields_.Delete(i);
  } else {
    sorting_fields_.Clear();
    grouping_fields_.SyncSortOrders(sorting_fields_);
  }
  CheckUpdate();
  return sorting_fields_.Count() != before;
}

void TlxCustomDataControllerInfo::ChangeGroupIndex(TlxCustomDataField* field, int32_t level) {
  grouping_fields_.ChangeSortIndex(field, level);
  grouping_fields_.SyncSortOrders(sorting_fields_);
  CheckUpdate();
}

void TlxCustomDataControllerInfo::ClearGrouping() {
  grouping_fields_.Clear();
  CheckUpdate();
}

// Drops the field from every list that could name it, without starting a pass. The selection is
// cleared before the grouping changes, since entries of group rows hold indexes into the group
// tree.
void TlxCustomDataControllerInfo::FieldRemoved(TlxCustomDataField* field) {
  sorting_fields_.RemoveField(field);
  if (grouping_fields_.Find(field) >= 0) {
    selection_->Clear();
    grouping_fields_.RemoveField(field);
  }
  grouping_fields_.SyncSortOrders(sorting_fields_);
  expanding_infos_.FieldRemoved(field);
  // A tree with a level on the removed field cannot be kept in part, so it is emptied whole, and
  // the loop must end because its levels are gone.
  for (int32_t level = 0; level < groups_.LevelCount(); ++level)
    if (groups_.FieldAt(level) == field) {
      groups_.Clear();
      break;
    }
  // This list is otherwise rebuilt no sooner than the next sort or grouping, and comparisons
  // before that would read the removed field.
  total_sorting_fields_.RemoveField(field);
}

// Groups and saved expansion rest on the field's values, which may now read differently, so the
// saved paths for it are dropped, and the selection too if the field is grouped by.
void TlxCustomDataControllerInfo::FieldChanged(TlxCustomDataField* field) {
  changes_ |= dcicSummary;
  sorting_fields_.NotifyIfListed(field);
  if (grouping_fields_.Find(field) >= 0)
    selection_->Clear();
  grouping_fields_.NotifyIfListed(field);
  expanding_infos_.FieldRemoved(field);
  CheckUpdate();
}

// Gives the record's place in the filtered, sorted list, or -1. If the filter keeps records 0, 2
// and 5 of six, the positions are 0, -1, 1, -1, -1, 2, so record 5 is at 2 and record 1 nowhere.
// The look back into record_list_ rejects a position that no longer matches the list.
int32_t TlxCustomDataControllerInfo::RecordListIndexOf(int32_t record) const {
  if (record < 0 || record >= static_cast<int32_t>(record_positions_.size()))
    return -1;
  const int32_t position = record_positions_[static_cast<size_t>(record)];
  if (position < 0 || position >= RecordListCount() || record_list_[static_cast<size_t>(position)] != record)
    return -1;
  return position;
}

bool TlxCustomDataControllerInfo::GroupsAlwaysExpanded() const {
  return controller_.HasOption(dcoGroupsAlwaysExpanded);
}

void TlxCustomDataControllerInfo::CheckRowIndex(int32_t row) const {
  if (row < 0 || row >= GetRowCount())
    lxDataControllerError(lxSDataRowIndexError);
}

int32_t TlxCustomDataControllerInfo::GetRowCount() const {
  return IsGrouped() ? groups_.GetRowCount() : RecordListCount();
}

TlxRowInfo TlxCustomDataControllerInfo::GetRowInfo(int32_t row) const {
  CheckRowIndex(row);
  TlxRowInfo info;
  if (IsGrouped()) {
    groups_.GetRowInfo(row, info.Level, info.Expanded, info.RecordListIndex);
  } else {
    // The level of a data row equals the number of grouping levels, which is 0 here; a smaller
    // level would mean a group row.
    info.Level = 0;
    info.RecordListIndex = row;
  }
  info.RecordIndex = RecordIndexAt(info.RecordListIndex);
  return info;
}

// Without groups the position is the row. With groups, a record inside a collapsed group gives -1,
// unless make_visible asks for its parents to be opened, and then the change is passed on by an
// update.
int32_t TlxCustomDataControllerInfo::GetRowIndexByRecordIndex(int32_t record, bool make_visible) {
  const int32_t position = RecordListIndexOf(record);
  if (position < 0 || !IsGrouped())
    return position;
  const int32_t group = groups_.DeepestGroupOf(position);
  if (group < 0)
    return -1;
  const int32_t row = DataRowIndex(group, position, make_visible);
  if (make_visible && expanding_)
    CheckUpdate();
  return row;
}

// The group must be the deepest one holding the position, as only there BeginIndex counts
// positions rather than groups. Returns -1 if the row is hidden and may not be brought into view.
int32_t TlxCustomDataControllerInfo::DataRowIndex(int32_t group, int32_t position, bool expand) {
  if (expand) {
    if (groups_.ExpandParents(group, true))
      ExpandingChanged();
  } else if (!groups_.IsVisible(group) || !groups_.ItemAt(group).Expanded) {
    return -1;
  }
  const TlxDataGroupInfo& info = groups_.ItemAt(group);
  // Read after the opening above, which can renumber the rows. The group's own row comes first:
  // for a group in row 4 that begins at position 10, position 12 is in row 4 + 12 - 10 + 1 = 7.
  return info.RowIndex + position - info.BeginIndex + 1;
}

// Climbs from a deepest group towards the wanted level, but only while the group is its parent's
// first child; a parent's BeginIndex is the index of that child. So the resulting row still stands
// for the same first record. Level -1 matches no group and climbs as far as this rule allows. The
// parents are then opened to make the row visible.
int32_t TlxCustomDataControllerInfo::MakeGroupRowVisible(int32_t group, int32_t level) {
  while (level != groups_.ItemAt(group).Level) {
    const int32_t parent = groups_.ParentOf(group);
    if (parent < 0 || groups_.ItemAt(parent).BeginIndex != group)
      break;
    group = parent;
  }
  const int32_t parent = groups_.ParentOf(group);
  if (parent >= 0 && groups_.ExpandParents(parent, true))
    ExpandingChanged();
  return groups_.ItemAt(group).RowIndex;
}

// While the provider names a neighbour, the edited record has a fixed place instead of one by its
// values. With a previous neighbour it goes behind all others. Otherwise it goes directly before
// the next neighbour and borrows that record's values against the rest: with 12 edited before 7,
// 12 against 7 gives -1, and 12 against 3 compares as 7 against 3.
int32_t TlxCustomDataControllerInfo::CompareRecords(int32_t a, int32_t b) const {
  if (a == b)
    return 0;
  const TlxCustomDataProvider& provider = controller_.Provider();
  if (provider.HasNeighbour()) {
    const int32_t edited = provider.EditedRecordIndex();
    const bool after_last = provider.PrevNeighbour() != kLxNoEditedRecord;
    if (a == edited) {
      if (after_last)
        return 1;
      if (b == provider.NextNeighbour())
        return -1;
      a = provider.NextNeighbour();
    } else if (b == edited) {
      if (after_last)
        return -1;
      if (a == provider.NextNeighbour())
        return 1;
      b = provider.NextNeighbour();
    }
  }
  for (const TlxSortingFieldEntry& entry : total_sorting_fields_.Entries()) {
    const int32_t result = controller_.CompareBySortingField(a, b, entry);
    if (result != 0)
      return result;
  }
  // Equal keys fall back to the record index, so the order is fully determined even though a quick
  // sort does not keep equal elements in place.
  return controller_.CompareRecordIndexes(a, b);
}

// While a group's first record is being edited, its value is read from the saved copy, if there is
// one (a negative index). The group thus keeps the value it was built with, not the half-typed
// one.
int32_t TlxCustomDataControllerInfo::GroupValueRecord(int32_t group) const {
  const int32_t record = RecordIndexAt(groups_.FirstRecordListIndex(group));
  const TlxCustomDataProvider& provider = controller_.Provider();
  if (record == provider.EditedRecordIndex() && provider.SavedRecordIndex() < 0)
    return provider.SavedRecordIndex();
  return record;
}

// Tells whether two records belong to one group at a level; 0 means they do. The level indexes the
// total sorting list, which works because the grouping fields stand first in it.
int32_t TlxCustomDataControllerInfo::CompareRecordsAtLevel(int32_t r1, int32_t r2, int32_t level) const {
  if (r1 == r2)
    return 0;
  const TlxCustomDataProvider& provider = controller_.Provider();
  const int32_t edited = provider.EditedRecordIndex();
  if (provider.IsEditing() && (r1 == edited || r2 == edited)) {
    // With a saved copy the edited record is grouped by its values from before the edit, so typing
    // does not split its group.
    if (provider.SavedRecordIndex() < 0) {
      if (r1 == edited)
        r1 = provider.SavedRecordIndex();
      else
        r2 = provider.SavedRecordIndex();
    } else if (provider.HasNeighbour()) {
      // Without a copy it joins the group beside it: equal to the next neighbour, and equal to
      // whatever it meets when it has a previous neighbour. Against other records it stands in
      // with the next neighbour's values.
      const int32_t other = r1 == edited ? r2 : r1;
      if (other == provider.NextNeighbour() || provider.PrevNeighbour() != kLxNoEditedRecord)
        return 0;
      if (r1 == edited)
        r1 = provider.NextNeighbour();
      else
        r2 = provider.NextNeighbour();
    }
  }
  return controller_.CompareBySortingField(r1, r2, total_sorting_fields_.GetEntry(level));
}

// The program's filter and compare handlers run: the controller is at
// work, and a master's reload they ask for waits rather than free it here.
void TlxCustomDataControllerInfo::RecalculateRows() {
  const TlxControllerWorkScope at_work(controller_);
  TStateScope calculating(calculating_, true);
  controller_.CheckGridModeChanged();
  if (std::exchange(controller_.Marks().SortingBySummaryChanged, false)) {
    // Turning sorting by summary off leaves the groups in the order of their summaries; they have
    // to be rebuilt to return to the order of their values.
    changes_ |= dcicSorting;
    if (!IsSortingBySummary())
      changes_ |= dcicGrouping | dcicSummaryRecalc;
  }
  // Settled once for the whole pass, because handlers called in between can add bits to changes_,
  // and a calculation started below must be matched by its finish.
  const bool summaries_due =
      (changes_ & dcicSummaryRecalc) != 0 && !controller_.IsOwnerReading() && !controller_.IsOwnerDestroying();
  expanding_ = false;
  // Runs on every way out, an exception included. The calculating flag is cleared before the
  // changes are passed on, so a receiver that changes something in reply can start a pass of its
  // own. The sort keys are valid for this pass's list alone.
  TScopeExit finish([&] {
    sort_keys_ready_ = false;
    ClearSavedExpanding();
    if (expanding_)
      UpdateSelectionRowIndexes();
    // A sort or a collapse moves the rows: the one selected row the next
    // selection change names must be the row its record holds now.
    if (changes_ & (dcicExpanding | dcicSorting))
      controller_.RefreshPrevSelectionInfo();
    calculating_ = false;
    PassChangesToController();
  });
  // Must precede the rebuild: it reads the expanded and selected groups through the old tree and
  // the old record list.
  CheckSaveExpanding();
  if (changes_ & dcicLoad) {
    BuildRecordList();
    DoFilter();
  }
  // Summaries of all rows are started before the sort and finished after it. Those over the
  // selection have to wait until UpdateFocusAndSelection has restored it.
  if (summaries_due && !SummaryUsesSelection())
    controller_.Summary().StartCalculation();
  if (changes_ & (dcicGrouping | dcicSorting))
    DoSorting();
  if (changes_ & dcicGrouping) {
    controller_.NotifyGroupingChanging();
    DoGrouping();
  }
  if (changes_ & (dcicGrouping | dcicSorting))
    CheckFocusTopRow();
  UpdateFocusAndSelection();
  if (summaries_due) {
    if (SummaryUsesSelection())
      controller_.Summary().Recalculate();
    else
      controller_.Summary().FinishCalculation();
  }
  // The groups can be ordered by their summaries only once these are calculated. Moving them
  // changes the row numbers, hence the second restoring of focus and selection.
  if ((summaries_due || (changes_ & (dcicGrouping | dcicSorting))) && IsSortingBySummary()) {
    DoSortingBySummary();
    UpdateFocusAndSelection();
  }
}

void TlxCustomDataControllerInfo::BuildRecordList() {
  const int32_t count = controller_.GetRecordCount();
  record_list_.resize(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i)
    record_list_[static_cast<size_t>(i)] = i;
  // One entry per record of the storage, not per listed one: DoFilter and DoSorting write into it
  // by record index.
  record_positions_ = record_list_;
}

// A record is kept if it passes the event handler, the incremental filter and the criteria that
// are in force. The edited record is kept unasked, so that it does not vanish from under the
// user's editing.
void TlxCustomDataControllerInfo::DoFilter() {
  const bool incremental = controller_.IsIncrementalFilterActive();
  const bool criteria = controller_.Filter().FiltersRecordsItself();
  const bool event = !controller_.IsGridMode() && controller_.HasFilterRecordHandler();
  if (!incremental && !criteria && !event)
    return;
  const int32_t edited = controller_.Provider().EditedRecordIndex();
  // A filter-record handler may change the criteria while they are being
  // applied; a prepared pass holds on to their conditions.
  std::optional<TlxDataFilterScan> scan;
  if (criteria && !event)
    scan.emplace(controller_.Filter());
  std::vector<int32_t> kept;
  kept.reserve(record_list_.size());
  for (int32_t record : record_list_) {
    if (record != edited) {
      if (event && !controller_.DoFilterRecord(record))
        continue;
      if (incremental && !controller_.MatchesIncrementalFilter(record))
        continue;
      if (criteria && !(scan ? scan->Accepts(record) : controller_.Filter().EvaluateRecord(record)))
        continue;
    }
    kept.push_back(record);
  }
  const bool removed = kept.size() != record_list_.size();
  record_list_ = std::move(kept);
  // Records filtered out must not keep an old position, so the whole table is reset before the
  // kept ones are entered.
  std::fill(record_positions_.begin(), record_positions_.end(), -1);
  for (size_t i = 0; i < record_list_.size(); ++i)
    record_positions_[static_cast<size_t>(record_list_[i])] = static_cast<int32_t>(i);
  if (!removed)
    return;
  // Has to follow the new positions, since the test looks the records up in them.
  selection_->DropVanishedRecords([this](int32_t record) { return RecordListIndexOf(record) >= 0; });
  TlxDataControllerMarks& marks = controller_.Marks();
  if (std::exchange(marks.CheckFocusingAfterFilter, false))
    marks.FilterChanged = true;
}

// Settles once per field how it compares, instead of at each comparison: -1 by the stored values
// directly, 1 by variants, 2 by display text. The modes hold for one sort or grouping; the callers
// reset them to 0 through a scope exit.
void TlxCustomDataControllerInfo::PrepareCompare() {
  for (const TlxSortingFieldEntry& entry : total_sorting_fields_.Entries()) {
    TlxCustomDataField& field = *entry.Field;
    field.SetCompareMode(0);
    const bool by_value = controller_.NeedsVariantCompare(field);
    const bool by_text = controller_.ComparesByDisplayText(field);
    field.SetCompareMode(by_value ? (by_text ? 2 : 1) : -1);
  }
}

void TlxCustomDataControllerInfo::ResetCompare() {
  for (const TlxSortingFieldEntry& entry : total_sorting_fields_.Entries())
    entry.Field->SetCompareMode(0);
}

// Tries to express the whole order as keys read once per record; false sends DoSorting to
// CompareRecords. Keys cannot stand for a compare handler, for the special place of an edited
// record, or for display text, so one such field rules them out for the entire sort. A failure
// halfway does no harm, as the next attempt begins anew.
bool TlxCustomDataControllerInfo::PrepareSortKeys() {
  const TlxCustomDataProvider& provider = controller_.Provider();
  if (controller_.IsProviderMode() || provider.IsEditing() || provider.HasNeighbour() ||
      !controller_.ReadsStoredValuesDirectly())
    return false;
  // A field compares by stored values (-1), or, read as text, by keys of
  // its texts where the controller compares them by the locale or
  // upper-cased.
  std::vector<std::optional<TlxTextKeyRule>> text_rules;
  for (const TlxSortingFieldEntry& entry : total_sorting_fields_.Entries()) {
    const TlxCustomDataField& field = *entry.Field;
    if ((controller_.OnCompare && !field.IsInternal()) || field.ValueDef() == nullptr)
      return false;
    text_rules.push_back(field.CompareMode() == 1 ? controller_.TextKeyRule(field) : std::nullopt);
    // Mode -1 needs no text rule and mode 1 needs one; mode 2 was given none above and is turned
    // down here.
    if (field.CompareMode() != -1 && !text_rules.back())
      return false;
  }
  sort_keys_.Begin(controller_.GetRecordCount());
  for (size_t i = 0; i < text_rules.size(); ++i) {
    const TlxSortingFieldEntry& entry = total_sorting_fields_.Entries()[i];
    const TlxValueDef& def = *entry.Field->ValueDef();
    const bool descending = entry.SortOrder == soDescending;
    if (!text_rules[i]) {
      sort_keys_.AddColumn(controller_.DataStorage(), def, descending, record_list_);
      continue;
    }
    if (!sort_keys_.AddTextKeyColumn(controller_.DataStorage(), def, descending, *text_rules[i], record_list_))
      return false;
  }
  return true;
}

void TlxCustomDataControllerInfo::DoSorting() {
  // The total order is rebuilt even when there is nothing to sort, because grouping and the level
  // comparisons read it. Grouping fields go first so that records of one group lie side by side,
  // and a field in both lists counts once, with its grouping entry.
  sort_keys_ready_ = false;
  total_sorting_fields_.Clear();
  total_sorting_fields_.AddMissingFrom(grouping_fields_);
  total_sorting_fields_.AddMissingFrom(sorting_fields_);
  if (controller_.IsGridMode() || record_list_.empty())
    return;
  PrepareCompare();
  TScopeExit reset([this] { ResetCompare(); });
  if (controller_.IsProviderMode() && controller_.Provider().IsCustomSorting()) {
    controller_.Provider().CustomSort();
  } else if ((sort_keys_ready_ = PrepareSortKeys())) {
    sort_keys_.Sort(record_list_);
  } else {
    // Also with no sorting field: the record-index tie-break brings back
    // the storage order.
    lxQuickSortPointers(record_list_.data(), 0, RecordListCount() - 1,
                        [this](int32_t a, int32_t b) { return CompareRecords(a, b); });
  }
  // The sort moved the records, so the inverse table is written again; a sort step that left this
  // out would break the lookup of rows by record.
  for (size_t i = 0; i < record_list_.size(); ++i)
    record_positions_[static_cast<size_t>(record_list_[i])] = static_cast<int32_t>(i);
}

// One walk over the sorted list makes the tree. Each record is compared, level by level, with the
// record that opened the current group; the first difference closes that level and the deeper ones
// and opens new groups there. The groups lie parent before children. Keys A1, A1, A2, B2 give A,
// A1, A2, B, B2 at indexes 0 to 4.
void TlxCustomDataControllerInfo::DoGrouping() {
  groups_.Clear();
  for (const TlxSortingFieldEntry& entry : grouping_fields_.Entries())
    groups_.AddField(entry.Field);
  const int32_t levels = groups_.LevelCount();
  if (record_list_.empty() || levels == 0)
    return;
  // Levels index the total sorting list, so it must hold at least the grouping fields. Keys made
  // for the shorter list have other columns and are not used any more.
  if (total_sorting_fields_.Count() < levels) {
    sort_keys_ready_ = false;
    total_sorting_fields_.Clear();
    total_sorting_fields_.AddMissingFrom(grouping_fields_);
    total_sorting_fields_.AddMissingFrom(sorting_fields_);
  }
  // Needed again, as DoSorting has reset the compare modes on its way out.
  PrepareCompare();
  TScopeExit reset([this] { ResetCompare(); });
  std::vector<int32_t> open_group(static_cast<size_t>(levels));
  std::vector<int32_t> opening_record(static_cast<size_t>(levels), record_list_[0]);
  int32_t level0_counter = 0;
  auto open_from = [&](int32_t from_level, int32_t position, int32_t record) {
    for (int32_t level = from_level; level < levels; ++level) {
      TlxDataGroupInfo info;
      // The tree starts collapsed, where just the first-level groups have rows, so the groups
      // below take the row number of their first-level group.
      info.RowIndex = level0_counter;
      info.Level = level;
      // The range means positions at the deepest level and child groups above it. In A1, A1, A2,
      // B2, group A is index 0 and begins at child 1, while A1 begins at position 0.
      info.BeginIndex = level == levels - 1 ? position : groups_.Count() + 1;
      open_group[static_cast<size_t>(level)] = groups_.AddGroupInfo(info);
      opening_record[static_cast<size_t>(level)] = record;
    }
  };
  auto close_from = [&](int32_t from_level, int32_t last_position) {
    for (int32_t level = from_level; level < levels; ++level) {
      TlxDataGroupInfo& info = groups_.ItemAt(open_group[static_cast<size_t>(level)]);
      // Closing must come before the next groups are opened, because the last group added so far
      // is the end of the parent's children. When B starts in the example above, three groups
      // exist and A ends at child 2.
      info.EndIndex = level == levels - 1 ? last_position : groups_.Count() - 1;
    }
  };
  // The sort left the first level's keys in list order: neighbours compare
  // without reading them by record.
  const bool first_in_order = sort_keys_ready_ && sort_keys_.FirstColumnInOrder();
  open_from(0, 0, record_list_[0]);
  for (int32_t b = 1; b < RecordListCount(); ++b) {
    const int32_t record = record_list_[static_cast<size_t>(b)];
    for (int32_t level = 0; level < levels; ++level) {
      const int32_t opening = opening_record[static_cast<size_t>(level)];
      int32_t order = 0;
      if (level == 0 && first_in_order)
        order = sort_keys_.SameFirstAsPrevious(static_cast<size_t>(b)) ? 0 : 1;
      else
        order = sort_keys_ready_ ? sort_keys_.CompareAt(level, opening, record)
                                 : CompareRecordsAtLevel(opening, record, level);
      if (order == 0)
        continue;
      if (level == 0)
        ++level0_counter;
      close_from(level, b - 1);
      open_from(level, b, record);
      break;
    }
  }
  close_from(0, RecordListCount() - 1);
  if (GroupsAlwaysExpanded())
    groups_.SetAllExpanded(true);
  else
    groups_.RecalcRowIndexes();
}

void TlxCustomDataControllerInfo::PassChangesToController() {
  uint16_t bits = 0;
  if (changes_ & (dcicSorting | dcicSummary))
    bits |= dccItemsChanged;
  if (changes_ & (dcicLoad | dcicGrouping | dcicExpanding))
    bits |= dccDataChanged;
  if (changes_ & (dcicFocusedRow | dcicResetFocusedRow | dcicFocusedRecord))
    bits |= dccFocus;
  if (changes_ & dcicSelection)
    bits |= dccSelection;
  if (changes_ & dcicSummaryRecalc)
    bits |= dccSummaryLayout;
  TlxDataControllerMarks& marks = controller_.Marks();
  if (marks.GroupingChanged)
    bits |= dccGrouping;
  if (marks.SortingChanged)
    bits |= dccSorting;
  // The bits and marks are cleared before the controller is told, so that changes its receivers
  // make in reply are not wiped out. LoadedStorage is kept until the call returns and can still be
  // read during it.
  changes_ = 0;
  marks.GroupingChanged = false;
  marks.SortingChanged = false;
  marks.FilterChanged = false;
  controller_.Change(bits);
  marks.LoadedStorage = false;
}

void TlxCustomDataControllerInfo::ChangeExpanding(int32_t row, bool expand, bool recursive) {
  CheckRowIndex(row);
  if (!IsGrouped() || GroupsAlwaysExpanded())
    return;
  int32_t nearest = -1;
  // A row that is no group's row has nothing to expand and is left alone.
  if (groups_.Find(row, nearest) < 0)
    return;
  DoChangeExpanding(row, expand, recursive);
}

void TlxCustomDataControllerInfo::DoChangeExpanding(int32_t row, bool expand, bool recursive) {
  // An edit in a row about to be hidden is finished while the row is still there.
  if (!expand && FocusedRowIndex() >= 0 && controller_.Groups().CanFocusRowIn(FocusedRowIndex(), row))
    controller_.FinishEditing();
  groups_.ChangeExpanding(row, expand, recursive);
  ExpandingChanged();
  if (expand) {
    CheckUpdate();
    return;
  }
  TUpdateScope end(*this);
  // Has to happen before the scope's end starts the pass. The pass locates the focus with
  // keep_group_row false, which opens parents: a focused data row would undo the collapse. Here
  // the focus moves to the group's row instead.
  RefocusAfterExpanding();
}

void TlxCustomDataControllerInfo::FullCollapse() {
  if (!IsGrouped() || GroupsAlwaysExpanded())
    return;
  groups_.SetAllExpanded(false);
  ExpandingChanged();
  TUpdateScope end(*this);
  RefocusAfterExpanding();
}

void TlxCustomDataControllerInfo::FullExpand() {
  if (!IsGrouped() || GroupsAlwaysExpanded())
    return;
  groups_.SetAllExpanded(true);
  ExpandingChanged();
  CheckUpdate();
}

void TlxCustomDataControllerInfo::ChangeFocusedRowIndex(int32_t row, bool skip_question) {
  // -1 stands for no row and is a valid target; numbers past the end become the last row, which is
  // -1 when there are no rows.
  row = std::clamp(row, -1, GetRowCount() - 1);
  if (row == FocusedRowIndex())
    return;
  TStateScope focusing(focusing_, true);
  // The previous state is taken at the first move only. Moves from row 3 to 5 and on to 8 within
  // one batch are thus reported as one from 3 to 8.
  if ((changes_ & dcicFocusedRow) == 0)
    prev_focusing_info_.CopyFrom(focusing_info_);
  bool allowed = false;
  {
    // Asking for permission runs the controller's code, which may change the rows. Both focus
    // states are therefore checked against the present row count, whether the move was allowed,
    // refused or ended by an exception.
    TScopeExit settle([&] {
      const int32_t rows = GetRowCount();
      if (focusing_info_.RowIndex >= rows)
        focusing_info_.RowIndex = -1;
      prev_focusing_info_.ForgetRowPast(rows);
      if (prev_focusing_info_.RowIndex != -1 || allowed)
        focusing_info_.Refresh();
    });
    allowed = skip_question || CanFocusRow(row);
    if (allowed) {
      controller_.BeforeFocusedRowChange(row);
      focusing_info_.RowIndex = row;
    }
  }
  if (!focusing_info_.IsEqual(prev_focusing_info_)) {
    changes_ |= dcicFocusedRow | dcicFocusedRecord;
    // In single selection the focused row is the selected one, so summaries over selected records
    // follow the focus.
    if (controller_.IsSingleSelect() && controller_.Summary().HasOption(soSelectedRecords))
      changes_ |= dcicSummaryRecalc;
    controller_.ClearNewItemRowFocus();
    // Rows whose rebuild after a load a batch or a calculation under way
    // holds off may name a record past the last: the rebuild focuses again.
    if (focusing_info_.RecordIndex < controller_.GetRecordCount())
      controller_.SyncSourceToFocusedRecord();
    controller_.SetFocusedSelected(true);
  }
}

void TlxCustomDataControllerInfo::ForceFocusedRowIndex(int32_t row) {
  // Without this, a target with the same number as the old row would be taken for no move,
  // although another record may be in it now.
  focusing_info_.Clear();
  ChangeFocusedRowIndex(row, true);
}

void TlxCustomDataControllerInfo::FocusRowInUpdate(int32_t row) {
  TUpdateScope end(*this);
  ChangeFocusedRowIndex(row, false);
}

bool TlxCustomDataControllerInfo::CanFocusRow(int32_t row) {
  TStateScope asking(can_focus_changing_, true);
  const int32_t record = row >= 0 ? GetRowInfo(row).RecordIndex : -1;
  return controller_.CanFocusRecord(record);
}

// Finds the row for the focused record, or -1 if the filter removed it. With keep_group_row false,
// collapsed parents are opened until the row shows. With true nothing is opened, and a hidden row
// gives way to a group row above it.
int32_t TlxCustomDataControllerInfo::LocateFocusedRow(bool keep_group_row) {
  const int32_t record = focusing_info_.RecordIndex;
  const int32_t position = RecordListIndexOf(record);
  if (record == -1 || position < 0)
    return -1;
  if (!IsGrouped())
    return position;
  const int32_t g = groups_.DeepestGroupOf(position);
  if (g < 0)
    return -1;
  int32_t level = focusing_info_.Level;
  const int32_t levels = groups_.LevelCount();
  const bool first_of_g = groups_.ItemAt(g).BeginIndex == position;
  if (!keep_group_row) {
    // A focused group row stays a group row only while its record is still the first of its group;
    // after a new sort the record may lie further down, and the focus then goes to its data row.
    if (level >= 0 && level < levels && first_of_g) {
      int32_t group = g;
      while (groups_.ItemAt(group).Level > level)
        group = groups_.ParentOf(group);
      return MakeGroupRowVisible(group, level);
    }
    if (level < 0 && first_of_g)
      return MakeGroupRowVisible(g, -1);
    return DataRowIndex(g, position, true);
  }
  const bool g_drawn = groups_.IsVisible(g);
  if (level == levels) {
    if (g_drawn && groups_.ItemAt(g).Expanded)
      return DataRowIndex(g, position, false);
    // The data row is hidden, so the search below is for the deepest group instead.
    level = levels - 1;
  }
  if (level < 0 && g_drawn)
    return groups_.ItemAt(g).RowIndex;
  int32_t group = g;
  while (group >= 0 && groups_.ItemAt(group).Level > std::max(level, 0))
    group = groups_.ParentOf(group);
  return group >= 0 ? groups_.ItemAt(group).RowIndex : -1;
}

void TlxCustomDataControllerInfo::CheckFocusedRow() {
  const int32_t row = LocateFocusedRow(false);
  const int32_t focused = FocusedRowIndex();
  // The focus is moved only if its row is gone or holds another record. A group row and its first
  // data row share a record, so a located row that differs is no reason by itself to move.
  const bool stale =
      focused < 0 || focused >= GetRowCount() || GetRowInfo(focused).RecordIndex != focusing_info_.RecordIndex;
  if (row != focused && stale) {
    if (focused >= GetRowCount()) {
      // The old row is gone: the move starts from no row, so that the
      // clamp cannot mistake it for the target.
      if ((changes_ & dcicFocusedRow) == 0)
        prev_focusing_info_.CopyFrom(focusing_info_);
      // Set after the copy and before the reset below: ChangeFocusedRowIndex sees the bit and does
      // not overwrite the previous state with the emptied one.
      changes_ |= dcicFocusedRow;
      focusing_info_.RowIndex = -1;
      ForgetVanishedFocusedRecord();
    }
    ChangeFocusedRowIndex(row, true);
  }
  if (changes_ & dcicFocusedRow)
    prev_focusing_info_.ForgetRowPast(GetRowCount());
  if (controller_.Marks().FilterChanged)
    FocusFirstAfterFilter();
}

// The rows went with their records (the storage was emptied or cut
// short): a focused record past the last one names nothing a receiver of
// the focus move could read, so the move ends on no record.
void TlxCustomDataControllerInfo::ForgetVanishedFocusedRecord() {
  if (focusing_info_.RecordIndex < controller_.GetRecordCount())
    return;
  focusing_info_.Clear();
  changes_ |= dcicFocusedRecord;
}

// Focuses the first row after filtering if the focus fell on no row. The mark is taken back first,
// since the move itself can lead to further updates, and a locate under way at the provider keeps
// the focus to itself.
void TlxCustomDataControllerInfo::FocusFirstAfterFilter() {
  if (FocusedRowIndex() != -1 || controller_.IsNewItemRowFocused())
    return;
  controller_.Marks().FilterChanged = false;
  if (controller_.Provider().LocateCount() == 0)
    ForceFocusedRowIndex(0);
}

void TlxCustomDataControllerInfo::RefocusAfterExpanding() {
  const int32_t row = LocateFocusedRow(true);
  if (row == FocusedRowIndex())
    return;
  // With smart refresh the focus moves without asking; otherwise the controller may refuse the new
  // row.
  if (controller_.IsSmartRefresh()) {
    ForceFocusedRowIndex(row);
    return;
  }
  // The focused record stays; only its row moves.
  const TlxDataFocusingInfo kept = focusing_info_;
  ChangeFocusedRowIndex(row, false);
  (void)kept;
}

void TlxCustomDataControllerInfo::CheckFocusTopRow() {
  if (!controller_.HasOption(dcoFocusTopRowAfterSorting))
    return;
  TlxDataControllerMarks& marks = controller_.Marks();
  if (!marks.GroupingChanged && !marks.SortingChanged && !marks.LoadedStorage)
    return;
  // The mark is used up here, so a further pass for the same load does not pull the focus to the
  // top again.
  marks.LoadedStorage = false;
  focusing_info_.Clear();
  ChangeFocusedRowIndex(0, false);
  if (selection_->Count() > 0)
    selection_->ClearAll();
}

void TlxCustomDataControllerInfo::UpdateFocusAndSelection() {
  // The order matters: the rows get their final numbers from the restored expansion, and the focus
  // is looked up by them.
  RestoreExpanding();
  CheckFocusedRow();
  controller_.CheckBookmark(-1);
}

// The row to go to when this one is left: the next, else the previous. With groups a neighbour of
// the same level is preferred: in rows of levels 0, 1, 1, 0, row 2 gives row 1, not the group in
// row 3. A lone row gives -1 without groups and itself with them.
int32_t TlxCustomDataControllerInfo::GetNearestRowIndex(int32_t row) const {
  CheckRowIndex(row);
  const int32_t rows = GetRowCount();
  if (!IsGrouped()) {
    if (row + 1 < rows)
      return row + 1;
    return row - 1;
  }
  const int32_t level = GetRowInfo(row).Level;
  if (row + 1 < rows && GetRowInfo(row + 1).Level == level)
    return row + 1;
  if (row > 0 && GetRowInfo(row - 1).Level == level)
    return row - 1;
  if (row == rows - 1)
    return row > 0 ? row - 1 : row;
  return row + 1;
}

void TlxCustomDataControllerInfo::ChangeRowSelection(int32_t row, bool select) {
  CheckRowIndex(row);
  int32_t position = 0;
  const bool selected = selection_->FindByRowIndex(row, position);
  if (selected && !select) {
    selection_->Delete(position);
  } else if (!selected && select && controller_.CanSelectRow(row)) {
    const TlxRowInfo info = GetRowInfo(row);
    // A group row is stored with its group index in the record's place and level -1; a data row
    // with its record and level. Code reading an entry must look at the level before it uses the
    // index.
    if (IsGrouped() && info.Level < groups_.LevelCount())
      selection_->Add(position, row, groups_.GroupIndexByRowIndex(row), -1);
    else
      selection_->Add(position, row, info.RecordIndex, info.Level);
  }
  CheckUpdate();
}

void TlxCustomDataControllerInfo::ClearSelection() {
  if (selection_->Count() > 0)
    selection_->Clear();
  CheckUpdate();
}

void TlxCustomDataControllerInfo::ClearSelectionAnchor() { selection_->ClearAnchor(); }

int32_t TlxCustomDataControllerInfo::GetSelectedCount() const { return selection_->Count(); }

int32_t TlxCustomDataControllerInfo::GetSelectedRowIndex(int32_t position) const {
  return selection_->EntryAt(position).RowIndex;
}

bool TlxCustomDataControllerInfo::IsRowSelected(int32_t row) const {
  CheckRowIndex(row);
  return selection_->IsRowSelected(row);
}

void TlxCustomDataControllerInfo::ValidateSelection() {
  if (selection_->Count() == 0)
    return;
  if (controller_.GetRecordCount() == 0) {
    selection_->Clear();
    return;
  }
  // While a selection is being deleted its entries are still needed and stay, unless the storage
  // is being loaded.
  if (controller_.InDeleteSelection() && !controller_.Marks().InStorageLoad)
    return;
  bool dropped = false;
  for (int32_t i = selection_->Count() - 1; i >= 0; --i) {
    if (selection_->EntryAt(i).RecordIndex >= controller_.GetRecordCount()) {
      selection_->DeleteEntry(i);
      dropped = true;
    }
  }
  // Reported once for all dropped entries, not for each.
  if (dropped)
    selection_->Changed();
}

// Rows have moved because groups opened or closed. Entries now hidden in a collapsed group get -1
// and are dropped, and the rest is sorted again, as the entries are looked up by row number.
void TlxCustomDataControllerInfo::UpdateSelectionRowIndexes() {
  for (int32_t i = 0; i < selection_->Count(); ++i) {
    TlxDataSelectionEntry& entry = selection_->EntryAt(i);
    if (entry.Level == -1)
      entry.RowIndex = entry.RecordIndex < groups_.Count() ? groups_.ItemAt(entry.RecordIndex).RowIndex : -1;
    else
      entry.RowIndex = GetRowIndexByRecordIndex(entry.RecordIndex, false);
  }
  for (int32_t i = selection_->Count() - 1; i >= 0; --i)
    if (selection_->EntryAt(i).RowIndex < 0)
      selection_->DeleteEntry(i);
  selection_->SortByRowIndex();
}

// Bit 1 saves the expansion, bit 2 the selection. With the option set and something selected, a
// load gives 3, while a mere sort gives 2, since it leaves the groups as they are.
uint8_t TlxCustomDataControllerInfo::ExpandingStatesToSave(uint16_t changes) const {
  uint8_t states = 0;
  if (controller_.HasOption(dcoSaveExpanding) && (changes & (dcicLoad | dcicGrouping)))
    states |= 1;
  if (selection_->Count() > 0 && (changes & (dcicLoad | dcicGrouping | dcicSorting | dcicExpanding)))
    states |= 2;
  return states;
}

void TlxCustomDataControllerInfo::CheckSaveExpanding() { SaveExpanding(ExpandingStatesToSave(changes_)); }

// Saved once: the recalculation after the reload finds the same states
// saved and keeps what was read here. Not while the rows are rebuilt: the
// tree is half made then.
void TlxCustomDataControllerInfo::SaveExpandingBeforeReload() {
  if (!calculating_)
    SaveExpanding(ExpandingStatesToSave(changes_ | dcicLoad));
}

bool TlxCustomDataControllerInfo::MatchesSavedFields() const {
  if (expanding_infos_.FieldCount() != groups_.LevelCount())
    return false;
  for (int32_t level = 0; level < groups_.LevelCount(); ++level)
    if (expanding_infos_.FieldAt(level) != groups_.FieldAt(level))
      return false;
  return true;
}

void TlxCustomDataControllerInfo::SaveExpanding(uint8_t states) {
  // Equal states mean this was saved already, and a second reading might meet a storage that has
  // been reloaded.
  if (states == expanding_infos_.SaveStates())
    return;
  // The tree may still belong to the former grouping. Its paths would mean nothing under the new
  // fields, so then just the states are noted, without entries.
  bool tree_matches = IsGrouped() && groups_.LevelCount() == grouping_fields_.Count();
  for (int32_t level = 0; tree_matches && level < groups_.LevelCount(); ++level)
    tree_matches = groups_.FieldAt(level) == grouping_fields_.GetEntry(level).Field;
  if (states == 0 || !tree_matches || controller_.GetRecordCount() == 0) {
    expanding_infos_.Clear();
    expanding_infos_.SetSaveStates(states);
    return;
  }
  expanding_infos_.Clear();
  expanding_infos_.SetSaveStates(states);
  for (int32_t level = 0; level < groups_.LevelCount(); ++level)
    expanding_infos_.AddField(groups_.FieldAt(level));
  const bool has_selection = selection_->Count() > 0;
  const bool save_expanded = (states & 1) != 0 && ((!has_selection && !GroupsAlwaysExpanded()) || has_selection);
  const bool save_selected = (states & 2) != 0;
  for (int32_t g = 0; g < groups_.Count();) {
    const TlxDataGroupInfo& info = groups_.ItemAt(g);
    uint8_t bits = 0;
    if (info.Expanded && save_expanded)
      bits |= 1;
    if (save_selected && selection_->FindGroupEntry(g) >= 0)
      bits |= 2;
    if (bits != 0 || info.Expanded) {
      const int32_t record = GroupValueRecord(g);
      // A collapsed group is saved only with its selection; an expanded
      // one always, so that its children's values have their path. A
      // record the storage no longer holds has no value to save; the saved
      // copy of an edited record (a negative index) has.
      const bool is_saved_copy = record < 0 && record == controller_.Provider().SavedRecordIndex();
      const bool has_value = is_saved_copy || (record >= 0 && record < controller_.GetRecordCount());
      if ((bits != 0 || (info.Expanded && save_selected)) && has_value)
        expanding_infos_.AddEntry(info.Level, controller_.GetComparisonValue(record, *groups_.FieldAt(info.Level)),
                                  bits);
    }
    // Parents lie directly before their children, so going to the next index enters an expanded
    // group; a deepest group has none below it to skip.
    if (info.Expanded || groups_.IsDeepest(g)) {
      ++g;
      continue;
    }
    // Skip the subtree of a collapsed group.
    const int32_t level = info.Level;
    ++g;
    while (g < groups_.Count() && groups_.ItemAt(g).Level > level)
      ++g;
  }
}

void TlxCustomDataControllerInfo::RestoreExpanding() {
  if (IsGrouped() && GroupsAlwaysExpanded())
    groups_.SetAllExpanded(true);
  const uint8_t states = expanding_infos_.SaveStates();
  if (states == 0)
    return;
  if (!MatchesSavedFields()) {
    // Entries of group rows point into a tree that no longer exists, and there are no saved paths
    // to find their groups by.
    if ((states & 2) && selection_->Count() > 0)
      selection_->Clear();
    return;
  }
  const int32_t levels = groups_.LevelCount();
  // Group entries go because their indexes are out of date; the saved paths bring them back below.
  // Data entries stay if their level is still that of data rows.
  for (int32_t i = selection_->Count() - 1; i >= 0; --i) {
    const TlxDataSelectionEntry& entry = selection_->EntryAt(i);
    if (entry.Level == -1 || entry.Level != levels)
      selection_->DeleteEntry(i);
  }
  if (IsGrouped()) {
    // The saved paths of grouping values, then each new group's path.
    std::vector<std::pair<std::vector<Variant>, uint8_t>> saved;
    std::vector<Variant> path;
    for (int32_t i = 0; i < expanding_infos_.Count(); ++i) {
      const TlxDataExpandingInfo& entry = expanding_infos_.EntryAt(i);
      // Entries come parent before child, so cutting the path to the entry's level leaves its
      // ancestors' values: A at level 0, 1 at level 1, B at level 0 give {A}, {A, 1}, {B}. Entries
      // with state 0 are there for this path alone.
      path.resize(static_cast<size_t>(entry.Level));
      path.push_back(entry.Value);
      if (entry.State != 0)
        saved.emplace_back(path, entry.State);
    }
    auto less = [](const std::vector<Variant>& a, const std::vector<Variant>& b) {
      for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const int c = lxVariantCompare(a[i], b[i]);
        if (c != 0)
          return c < 0;
      }
      // A path sorts before its own extensions, so {A} and {A, 1} are different keys and a group
      // is not mistaken for its child.
      return a.size() < b.size();
    };
    std::sort(saved.begin(), saved.end(), [&](const auto& x, const auto& y) { return less(x.first, y.first); });
    std::vector<Variant> group_path;
    for (int32_t g = 0; g < groups_.Count(); ++g) {
      const TlxDataGroupInfo& info = groups_.ItemAt(g);
      const int32_t record = GroupValueRecord(g);
      group_path.resize(static_cast<size_t>(info.Level));
      group_path.push_back(controller_.GetComparisonValue(record, *groups_.FieldAt(info.Level)));
      const auto found =
          std::lower_bound(saved.begin(), saved.end(), group_path,
                           [&](const auto& x, const std::vector<Variant>& p) { return less(x.first, p); });
      // lower_bound gives the first path not less than the group's; if the group's is not less
      // either, the two are equal.
      if (found == saved.end() || less(group_path, found->first))
        continue;
      if ((found->second & 1) && (states & 1))
        groups_.ItemAt(g).Expanded = true;
      if (found->second & 2)
        selection_->InsertEntry(-1, -1, g, -1);
    }
    if (!GroupsAlwaysExpanded() && (states & 1))
      groups_.RecalcRowIndexes();
    for (int32_t i = selection_->Count() - 1; i >= 0; --i) {
      TlxDataSelectionEntry& entry = selection_->EntryAt(i);
      if (entry.Level == -1) {
        entry.RowIndex = groups_.ItemAt(entry.RecordIndex).RowIndex;
        continue;
      }
      const int32_t row = GetRowIndexByRecordIndex(entry.RecordIndex, false);
      if (row < 0)
        selection_->DeleteEntry(i);
      else
        entry.RowIndex = row;
    }
    selection_->SortByRowIndex();
  } else if ((states & 2) && !controller_.IsGridMode()) {
    for (int32_t i = selection_->Count() - 1; i >= 0; --i) {
      TlxDataSelectionEntry& entry = selection_->EntryAt(i);
      // Without groups the position in the list is the row; records that the filter removed have
      // none and leave the selection.
      entry.RowIndex = RecordListIndexOf(entry.RecordIndex);
      if (entry.RowIndex < 0)
        selection_->DeleteEntry(i);
    }
    selection_->SortByRowIndex();
  }
  // An anchor on a row that is no longer selected would start the next range selection from the
  // wrong place.
  if (selection_->AnchorRowIndex() != -1 && !selection_->IsRowSelected(selection_->AnchorRowIndex()))
    selection_->ClearAnchor();
}

void TlxCustomDataControllerInfo::ClearSavedExpanding() { expanding_infos_.Clear(); }
