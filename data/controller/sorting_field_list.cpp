/*
 * Maintains an ordered list of fields with their sort orders, where a field's position is its
 * rank. Callers mostly work by field: Find turns it into a position, and the positional methods do
 * the edit and call Changed, which runs the callback once the list is in its new state. Calls that
 * alter nothing, such as removing an unlisted field, stay silent. The grouping variant replaces
 * soNone with soAscending.
 */
#include "data/controller/sorting_field_list.h"

#include <algorithm>

#include "platform/rtl/exceptions.h"

void TlxSortingFieldList::ApplySortOrder(TlxCustomDataField* field, TlxDataSortOrder order) {
  const int32_t position = Find(field);
  if (position >= 0) {
    // A listed field keeps its rank when only its order changes; soNone takes it out, and the
    // fields after it move up.
    if (order == soNone)
      Delete(position);
    else
      SetSortOrderAt(position, order);
    return;
  }
  if (order != soNone)
    Add(field, order);
}

// Does not look for the field first; a second entry for it would be hidden from Find, which
// returns the first match.
void TlxSortingFieldList::Add(TlxCustomDataField* field, TlxDataSortOrder order) {
  entries_.push_back({field, order});
  Changed();
}

void TlxSortingFieldList::Insert(int32_t position, TlxCustomDataField* field, TlxDataSortOrder order) {
  position = std::clamp(position, 0, Count());
  entries_.insert(entries_.begin() + position, {field, order});
  Changed();
}

void TlxSortingFieldList::Delete(int32_t position) {
  if (position < 0 || position >= Count())
    throw EListError::IndexOutOfBounds(position);
  entries_.erase(entries_.begin() + position);
  Changed();
}

void TlxSortingFieldList::Clear() {
  // Runs the callback once per entry, so listeners also see the partly emptied list.
  while (!entries_.empty())
    Delete(0);
}

void TlxSortingFieldList::Move(int32_t from, int32_t to) {
  if (from == to)
    return;
  const TlxSortingFieldEntry entry = entries_.at(static_cast<size_t>(from));
  entries_.erase(entries_.begin() + from);
  // The target counts positions after the removal: moving 0 to 2 in A, B, C leaves B, C and then
  // gives B, C, A. It must lie between 0 and Count() - 1.
  entries_.insert(entries_.begin() + to, entry);
  Changed();
}

void TlxSortingFieldList::SetSortOrderAt(int32_t position, TlxDataSortOrder order) {
  TlxSortingFieldEntry& entry = entries_.at(static_cast<size_t>(position));
  // Setting the same order again raises no notification, so SyncSortOrders is silent when the
  // orders already agree.
  if (entry.SortOrder == order)
    return;
  entry.SortOrder = order;
  Changed();
}

void TlxSortingFieldList::RemoveField(TlxCustomDataField* field) {
  const int32_t position = Find(field);
  if (position >= 0)
    Delete(position);
}

int32_t TlxSortingFieldList::Find(const TlxCustomDataField* field) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].Field == field)
      return static_cast<int32_t>(i);
  return -1;
}

TlxDataSortOrder TlxSortingFieldList::SortOrderOf(const TlxCustomDataField* field) const {
  const int32_t position = Find(field);
  return position >= 0 ? entries_[static_cast<size_t>(position)].SortOrder : soNone;
}

void TlxSortingFieldList::NotifyIfListed(const TlxCustomDataField* field) {
  if (Find(field) >= 0)
    Changed();
}

void TlxSortingFieldList::ChangeSortIndex(TlxCustomDataField* field, int32_t position) {
  if (position < 0) {
    RemoveField(field);
    return;
  }
  // The limits differ because a new field makes the list longer: with 3 entries and position 9, an
  // unlisted field goes in at 3, while a listed one moves to 2.
  const int32_t current = Find(field);
  if (current < 0)
    Insert(std::min(position, Count()), field, soAscending);
  else
    Move(current, std::min(position, Count() - 1));
}

void TlxSortingFieldList::AddMissingFrom(const TlxSortingFieldList& other) {
  // Listed fields keep their rank and order, and the others follow: A, B joined with B, C gives A,
  // B, C.
  for (const TlxSortingFieldEntry& entry : other.entries_)
    if (Find(entry.Field) < 0)
      Add(entry.Field, entry.SortOrder);
}

void TlxSortingFieldList::Changed() {
  if (OnChanged)
    OnChanged();
}

void TlxGroupingFieldList::ApplySortOrder(TlxCustomDataField* field, TlxDataSortOrder order) {
  // A grouping level needs a direction, so soNone does not remove it as it would in the base
  // class.
  TlxSortingFieldList::ApplySortOrder(field, order == soNone ? soAscending : order);
}

void TlxGroupingFieldList::SyncSortOrders(const TlxSortingFieldList& sorting) {
  for (int32_t i = 0; i < Count(); ++i) {
    const TlxDataSortOrder order = sorting.SortOrderOf(GetEntry(i).Field);
    // A level whose field is not in the sorting list falls back to ascending, even if it was
    // descending before.
    SetSortOrderAt(i, order == soNone ? soAscending : order);
  }
}
