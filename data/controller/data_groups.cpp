/*
 * Maps between visible rows, groups and record list positions for grouped data held as one flat
 * list, each parent ahead of its subtree. In a deepest group BeginIndex and EndIndex bound record
 * list positions, in other groups they bound group indexes, and both ends are inclusive.
 * RecalcRowIndexes numbers the rows from the Expanded flags, and the row lookups rely on that
 * numbering, so the methods that change expansion finish by calling it. Groups added through
 * AddGroupInfo need it too before rows are looked up.
 */
#include "data/controller/data_groups.h"

#include <algorithm>

int32_t TlxDataGroups::AddGroupInfo(const TlxDataGroupInfo& info) {
  infos_.push_back(info);
  return Count() - 1;
}

void TlxDataGroups::Clear() {
  infos_.clear();
  fields_.clear();
}

// Groups hidden by a collapsed ancestor share its row, so this walks back over that row and keeps
// the outermost collapsed ancestor. If a collapsed level 0 group and its two level 1 children all
// sit on row 0, asking for the second child gives the parent; the first child is passed over
// because its level is not lower.
int32_t TlxDataGroups::ResolveVisible(int32_t group) const {
  const int32_t row = ItemAt(group).RowIndex;
  int32_t result = group;
  int32_t lowest_level = ItemAt(group).Level;
  for (int32_t g = group; g >= 0 && ItemAt(g).RowIndex == row; --g) {
    const TlxDataGroupInfo& info = ItemAt(g);
    if (info.Level < lowest_level) {
      lowest_level = info.Level;
      if (!info.Expanded)
        result = g;
    }
    if (info.Level == 0)
      break;
  }
  return result;
}

// For a group row, returns the drawn group and sets nearest to the group before the first one on
// that row. For a record row, returns -1 and nearest is the group holding it: with groups on rows
// 0 and 4, row 2 gives nearest 0. There is no upper bound check, so a row past the end also
// reports the last drawn group.
int32_t TlxDataGroups::Find(int32_t row, int32_t& nearest) const {
  nearest = -1;
  if (infos_.empty())
    return -1;
  // The last group whose row index is at or before the row.
  const auto after = std::upper_bound(infos_.begin(), infos_.end(), row,
                                      [](int32_t r, const TlxDataGroupInfo& info) { return r < info.RowIndex; });
  if (after == infos_.begin())
    return -1;
  const int32_t last = static_cast<int32_t>(after - infos_.begin()) - 1;
  if (ItemAt(last).RowIndex == row) {
    // The first group carrying the row index; the drawn one among them.
    int32_t first = last;
    while (first > 0 && ItemAt(first - 1).RowIndex == row)
      --first;
    const int32_t drawn = ResolveVisible(last);
    nearest = first > 0 ? first - 1 : -1;
    return drawn;
  }
  nearest = ResolveVisible(last);
  return -1;
}

int32_t TlxDataGroups::FindGroupIndex(int32_t row, int32_t level) const {
  int32_t nearest = -1;
  int32_t group = Find(row, nearest);
  if (group < 0)
    group = nearest;
  if (group < 0 || level < 0 || ItemAt(group).Level == level)
    return group;
  // A deeper level is searched for forwards, where descendants follow their parent; a shallower
  // one backwards, where the ancestors stand.
  if (level > ItemAt(group).Level) {
    for (int32_t g = group + 1; g < Count(); ++g)
      if (ItemAt(g).Level == level)
        return g;
    return -1;
  }
  for (int32_t g = group - 1; g >= 0; --g)
    if (ItemAt(g).Level == level)
      return g;
  return -1;
}

int32_t TlxDataGroups::LevelOf(int32_t group) const { return group >= 0 && group < Count() ? ItemAt(group).Level : -1; }

int32_t TlxDataGroups::ChildCount(int32_t group) const {
  if (group == -1)
    return static_cast<int32_t>(
        std::count_if(infos_.begin(), infos_.end(), [](const TlxDataGroupInfo& info) { return info.Level == 0; }));
  if (group < 0 || group >= Count())
    return 0;
  const TlxDataGroupInfo& info = ItemAt(group);
  if (IsDeepest(group))
    return info.EndIndex - info.BeginIndex + 1;
  int32_t count = 0;
  // The level test skips any deeper descendants inside the range.
  for (int32_t g = info.BeginIndex; g <= info.EndIndex; ++g)
    if (ItemAt(g).Level == info.Level + 1)
      ++count;
  return count;
}

int32_t TlxDataGroups::ChildGroupIndex(int32_t group, int32_t n) const {
  if (n < 0)
    return -1;
  int32_t first = 0;
  int32_t last = Count() - 1;
  int32_t level = 0;
  if (group != -1) {
    if (group < 0 || group >= Count() || IsDeepest(group))
      return -1;
    first = ItemAt(group).BeginIndex;
    last = ItemAt(group).EndIndex;
    level = ItemAt(group).Level + 1;
  }
  for (int32_t g = first; g <= last; ++g)
    if (ItemAt(g).Level == level && n-- == 0)
      return g;
  return -1;
}

int32_t TlxDataGroups::ChildRecordListIndex(int32_t group, int32_t n) const {
  if (group < 0 || group >= Count() || !IsDeepest(group))
    return -1;
  const TlxDataGroupInfo& info = ItemAt(group);
  // With bounds 4 to 6, n = 2 gives position 6 and n = 3 gives -1.
  return n >= 0 && n <= info.EndIndex - info.BeginIndex ? info.BeginIndex + n : -1;
}

int32_t TlxDataGroups::FirstRecordListIndex(int32_t group) const {
  // Each step moves to the first group inside the current one, until the bounds mean record
  // positions.
  while (!IsDeepest(group))
    group = ItemAt(group).BeginIndex;
  return ItemAt(group).BeginIndex;
}

int32_t TlxDataGroups::LastRecordListIndex(int32_t group) const {
  while (!IsDeepest(group))
    group = ItemAt(group).EndIndex;
  return ItemAt(group).EndIndex;
}

int32_t TlxDataGroups::FindGroupForRecordListIndex(int32_t position, int32_t level) const {
  int32_t found = -1;
  for (int32_t g = 0; g < Count(); ++g) {
    const TlxDataGroupInfo& info = ItemAt(g);
    // Parents come first, so when the deepest group holding the position is reached, the last
    // group seen at the wanted level is its ancestor, or that group itself.
    if (info.Level == level)
      found = g;
    if (IsDeepest(g) && position >= info.BeginIndex && position <= info.EndIndex)
      return found;
  }
  return -1;
}

int32_t TlxDataGroups::ParentOf(int32_t group) const {
  const int32_t level = ItemAt(group).Level;
  // The nearest earlier group with a lower level is the parent; a level 0 group finds none and
  // gives -1.
  for (int32_t g = group - 1; g >= 0; --g)
    if (ItemAt(g).Level < level)
      return g;
  return -1;
}

int32_t TlxDataGroups::GetRowCount() const {
  if (infos_.empty())
    return 0;
  const int32_t last = Count() - 1;
  const int32_t row = ItemAt(last).RowIndex;
  // The last group may be expanded yet hidden in a collapsed parent, and its records then take no
  // rows. When it is drawn and expanded on row 4 with positions 3 to 5, the count is 4 + 3 + 1 =
  // 8.
  const TlxDataGroupInfo& drawn = ItemAt(ResolveVisible(last));
  if (drawn.Expanded)
    return row + (drawn.EndIndex - drawn.BeginIndex + 1) + 1;
  return row + 1;
}

void TlxDataGroups::GetRowInfo(int32_t row, int32_t& level, bool& expanded, int32_t& record_list_index) const {
  int32_t nearest = -1;
  const int32_t group = Find(row, nearest);
  if (group >= 0) {
    level = ItemAt(group).Level;
    expanded = ItemAt(group).Expanded;
    record_list_index = FirstRecordListIndex(group);
    return;
  }
  // A record row needs a group at or before it, since nearest is used as an index here.
  const TlxDataGroupInfo& info = ItemAt(nearest);
  level = LevelCount();
  expanded = false;
  // The extra 1 is the group's own row: for a group on row 4 beginning at position 3, row 6 is
  // position 6 - 4 - 1 + 3 = 4.
  record_list_index = row - info.RowIndex - 1 + info.BeginIndex;
}

void TlxDataGroups::ChangeExpanding(int32_t row, bool expanded, bool recursive) {
  int32_t nearest = -1;
  const int32_t group = Find(row, nearest);
  if (group < 0)
    return;
  ItemAt(group).Expanded = expanded;
  if (recursive && !IsDeepest(group)) {
    const int32_t level = ItemAt(group).Level;
    // The subtree ends at the first group whose level is not deeper.
    for (int32_t g = group + 1; g < Count() && ItemAt(g).Level > level; ++g)
      ItemAt(g).Expanded = expanded;
  }
  RecalcRowIndexes();
}

void TlxDataGroups::SetAllExpanded(bool expanded) {
  for (TlxDataGroupInfo& info : infos_)
    info.Expanded = expanded;
  RecalcRowIndexes();
}

bool TlxDataGroups::ExpandParents(int32_t group, bool expand_self) {
  bool changed = false;
  if (expand_self && !ItemAt(group).Expanded) {
    ItemAt(group).Expanded = true;
    changed = true;
  }
  // Parents are found by level, not by row, so the rows can wait for one recalculation after the
  // loop.
  for (int32_t parent = ParentOf(group); parent >= 0; parent = ParentOf(parent)) {
    if (!ItemAt(parent).Expanded) {
      ItemAt(parent).Expanded = true;
      changed = true;
    }
  }
  if (changed)
    RecalcRowIndexes();
  return changed;
}

void TlxDataGroups::RecalcRowIndexes() {
  int32_t counter = 0;
  // The row of the nearest visible ancestor of each level while a
  // collapsed group hides its subtree.
  int32_t hidden_below_level = -1;  // level of the collapsed group hiding, -1 none
  int32_t hidden_row = 0;
  for (int32_t g = 0; g < Count(); ++g) {
    TlxDataGroupInfo& info = ItemAt(g);
    // Hiding ends at the first group that is not deeper than the collapsed one.
    if (hidden_below_level >= 0 && info.Level > hidden_below_level) {
      info.RowIndex = hidden_row;
      continue;
    }
    hidden_below_level = -1;
    info.RowIndex = counter++;
    if (!info.Expanded) {
      hidden_below_level = info.Level;
      hidden_row = info.RowIndex;
    } else if (IsDeepest(g)) {
      // Leaves room for the records: an expanded deepest group on row 2 with two records puts the
      // next group on row 5.
      counter += info.EndIndex - info.BeginIndex + 1;
    }
  }
}
