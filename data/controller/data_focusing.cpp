/*
 * Keeps the focused position and the row selection, and collects expansion entries with the fields
 * they belong to. Focus is held both as a row and as a record with its level: Refresh derives the
 * record from the row, while ResetToSource takes it from the data source. Selection entries are
 * found by binary search on the row, so they must stay in ascending row order. The virtual entry
 * operations do not notify; Add, Clear, ClearAll and Delete call them and then notify once.
 */
#include "data/controller/data_focusing.h"

#include <algorithm>

#include "data/controller/controller_info.h"
#include "data/controller/data_controller.h"

// The copy starts with both flags down even when the other has them raised.
void TlxDataFocusingInfo::CopyFrom(const TlxDataFocusingInfo& other) {
  Level = other.Level;
  PrevRecordIndex = other.PrevRecordIndex;
  RecordIndex = other.RecordIndex;
  RowIndex = other.RowIndex;
  Changed = false;
  RowGone = false;
}

void TlxDataFocusingInfo::Clear() {
  Level = -1;
  RecordIndex = -1;
  RowIndex = -1;
}

void TlxDataFocusingInfo::ForgetRowPast(int32_t row_count) {
  if (RowIndex < row_count)
    return;
  RowIndex = -1;
  RowGone = true;
}

bool TlxDataFocusingInfo::IsEqual(const TlxDataFocusingInfo& other) const {
  if (RecordIndex != other.RecordIndex || Level != other.Level)
    return false;
  return (info_.Changes() & dcicFocusedRow) == 0 || RowIndex == other.RowIndex;
}

// RowIndex keeps its old value, so a Refresh straight afterwards would replace the record taken
// here with the row's own.
void TlxDataFocusingInfo::ResetToSource() {
  Level = -1;
  RecordIndex = info_.DataController().GetSourceCurrentRecordIndex();
}

void TlxDataFocusingInfo::Refresh() {
  if (RowIndex == -1) {
    Level = -1;
    RecordIndex = -1;
  } else {
    const TlxRowInfo row = info_.GetRowInfo(RowIndex);
    Level = row.Level;
    RecordIndex = row.RecordIndex;
  }
  PrevRecordIndex = RecordIndex;
}

void TlxDataSelection::InsertEntry(int32_t position, int32_t row, int32_t record_or_group, int32_t level) {
  const TlxDataSelectionEntry entry{level, record_or_group, row};
  // A position outside the list, -1 included, appends. The order is not checked, so pass the
  // insertion point from FindByRowIndex or sort afterwards.
  if (position < 0 || position >= Count())
    entries_.push_back(entry);
  else
    entries_.insert(entries_.begin() + position, entry);
}

void TlxDataSelection::ClearEntries() {
  entries_.clear();
  fields_.clear();
}

void TlxDataSelection::DeleteEntry(int32_t position) {
  // The row has to be read before the erase removes the entry.
  if (EntryAt(position).RowIndex == anchor_row_index_)
    ClearAnchor();
  entries_.erase(entries_.begin() + position);
}

void TlxDataSelection::ResizeEntries(int32_t count) {
  if (count < Count()) {
    entries_.resize(static_cast<size_t>(std::max(count, 0)));
    return;
  }
  // New entries select the rows of their own positions: growing from 2 to 4 adds rows 2 and 3 with
  // records 2 and 3 at level 0.
  for (int32_t i = Count(); i < count; ++i)
    entries_.push_back({0, i, i});
}

void TlxDataSelection::Add(int32_t position, int32_t row, int32_t record_or_group, int32_t level) {
  InsertEntry(position, row, record_or_group, level);
  Changed();
}

bool TlxDataSelection::FindByRowIndex(int32_t row, int32_t& position) const {
  // With rows 2, 5 and 9 selected, looking for 6 gives position 2 and false, and inserting there
  // keeps the order.
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), row,
                                   [](const TlxDataSelectionEntry& e, int32_t r) { return e.RowIndex < r; });
  position = static_cast<int32_t>(it - entries_.begin());
  return it != entries_.end() && it->RowIndex == row;
}

void TlxDataSelection::Clear() {
  ClearEntries();
  Changed();
}

void TlxDataSelection::ClearAll() {
  ClearAnchor();
  ClearEntries();
  Changed();
}

void TlxDataSelection::Delete(int32_t position) {
  DeleteEntry(position);
  Changed();
}

bool TlxDataSelection::IsRowSelected(int32_t row) const {
  int32_t position = 0;
  return FindByRowIndex(row, position);
}

int32_t TlxDataSelection::FindRecordEntry(int32_t record) const {
  // Entries are ordered by row, not record, so this scans them all. The level test matters because
  // a group index can equal a record index.
  for (int32_t i = 0; i < Count(); ++i)
    if (entries_[static_cast<size_t>(i)].Level != -1 && entries_[static_cast<size_t>(i)].RecordIndex == record)
      return i;
  return -1;
}

int32_t TlxDataSelection::FindGroupEntry(int32_t group) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (entries_[static_cast<size_t>(i)].Level == -1 && entries_[static_cast<size_t>(i)].RecordIndex == group)
      return i;
  return -1;
}

void TlxDataSelection::SortByRowIndex() {
  std::stable_sort(
      entries_.begin(), entries_.end(),
      [](const TlxDataSelectionEntry& a, const TlxDataSelectionEntry& b) { return a.RowIndex < b.RowIndex; });
}

void TlxDataSelection::DropVanishedRecords(const std::function<bool(int32_t record)>& kept) {
  bool dropped = false;
  // Runs backwards so that an erase shifts only entries already checked.
  for (int32_t i = Count() - 1; i >= 0; --i) {
    const TlxDataSelectionEntry& entry = EntryAt(i);
    if (entry.Level != -1 && !kept(entry.RecordIndex)) {
      DeleteEntry(i);
      dropped = true;
    }
  }
  if (dropped)
    Changed();
}

void TlxDataSelection::Changed() {
  if (OnChanged)
    OnChanged();
}

void TlxDataExpandingInfos::AddField(TlxCustomDataField* field) {
  if (std::find(fields_.begin(), fields_.end(), field) != fields_.end())
    lxDataControllerError(lxSDataItemExistError);
  fields_.push_back(field);
}

void TlxDataExpandingInfos::FieldRemoved(const TlxCustomDataField* field) {
  // Entries carry a level but no field, so losing one listed field discards them all, along with
  // the save states.
  if (std::find(fields_.begin(), fields_.end(), field) != fields_.end())
    Clear();
}

void TlxDataExpandingInfos::Clear() {
  fields_.clear();
  entries_.clear();
  save_states_ = 0;
}
