/*
 * Changes the grouping and the expansion of group rows, and answers questions about the groups, by
 * passing each call to the controller info, its group tree or its grouping field list. A change of
 * grouping posts a running edit, sets the GroupingChanged mark and then alters the list under an
 * update scope; a change of expansion goes straight to the info and is followed by CheckChanges.
 * Rows, groups and positions in the record list are separate numberings, and the queries here
 * translate between them.
 */
#include "data/controller/data_controller.h"

TlxDataGroups& TlxDataControllerGroups::GroupTree() const { return ControllerInfo().DataGroups(); }

void TlxDataControllerGroups::ChangeExpanding(int32_t row, bool expanded, bool recursive) {
  ControllerInfo().ChangeExpanding(row, expanded, recursive);
  controller_.CheckChanges();
}

void TlxDataControllerGroups::ChangeGroupIndex(int32_t item_index, int32_t level) {
  TlxCustomDataField* field = controller_.ItemField(item_index);
  const int32_t current = ControllerInfo().GroupingFieldList().GroupIndexOf(field);
  // All negative levels mean "not grouped", so asking for level -2 while the field stands at -1 is
  // no change and leaves a running edit alone.
  if (current == level || (current < 0 && level < 0))
    return;
  // The edit is posted while the rows still follow the old grouping. The mark is set before the
  // list changes, so the row engine finds it at its next rebuild.
  controller_.PostIfEditing();
  controller_.Marks().GroupingChanged = true;
  TUpdateScope update(controller_);
  ControllerInfo().ChangeGroupIndex(field, level);
}

void TlxDataControllerGroups::ClearGrouping() {
  if (GroupedItemCount() == 0)
    return;
  controller_.PostIfEditing();
  controller_.Marks().GroupingChanged = true;
  TUpdateScope update(controller_);
  ControllerInfo().ClearGrouping();
}

void TlxDataControllerGroups::FullCollapse() {
  ControllerInfo().FullCollapse();
  controller_.CheckChanges();
}

void TlxDataControllerGroups::FullExpand() {
  ControllerInfo().FullExpand();
  controller_.CheckChanges();
}

int32_t TlxDataControllerGroups::GroupedItemCount() const { return ControllerInfo().GroupingFieldList().Count(); }

int32_t TlxDataControllerGroups::GroupedItemIndex(int32_t level) const {
  return controller_.ItemIndexOfField(ControllerInfo().GroupingFieldList().GetEntry(level).Field);
}

int32_t TlxDataControllerGroups::GroupIndexOfItem(int32_t item_index) const {
  return GroupingLevelOf(controller_.ItemField(item_index));
}

int32_t TlxDataControllerGroups::GroupingLevelOf(const TlxCustomDataField* field) const {
  return ControllerInfo().GroupingFieldList().GroupIndexOf(field);
}

int32_t TlxDataControllerGroups::DataGroupIndexByRowIndex(int32_t row) const {
  return GroupTree().GroupIndexByRowIndex(row);
}

int32_t TlxDataControllerGroups::LevelOfGroup(int32_t group) const { return GroupTree().LevelOf(group); }

int32_t TlxDataControllerGroups::ChildCount(int32_t group) const { return GroupTree().ChildCount(group); }

int32_t TlxDataControllerGroups::ChildDataGroupIndex(int32_t group, int32_t n) const {
  return GroupTree().ChildGroupIndex(group, n);
}

int32_t TlxDataControllerGroups::NthChildRecordIndex(int32_t group, int32_t n) const {
  // The tree answers a position in the record list, which is not yet a record index; a negative
  // position means no such child and becomes -1.
  const int32_t position = GroupTree().ChildRecordListIndex(group, n);
  return position >= 0 ? ControllerInfo().RecordIndexAt(position) : -1;
}

void TlxDataControllerGroups::CollectRecordIndexes(std::vector<int32_t>& list, int32_t group) const {
  const TlxDataGroups& tree = GroupTree();
  if (group < 0 || group >= tree.Count())
    return;
  // Records are added to what the list already holds. Both ends belong to the group: positions 4
  // to 6 add three records.
  const int32_t first = tree.FirstRecordListIndex(group);
  const int32_t last = tree.LastRecordListIndex(group);
  for (int32_t position = first; position <= last; ++position)
    list.push_back(ControllerInfo().RecordIndexAt(position));
}

void TlxDataControllerGroups::CollectRecordIndexesOfRow(std::vector<int32_t>& list, int32_t row) const {
  CollectRecordIndexes(list, DataGroupIndexByRowIndex(row));
}

bool TlxDataControllerGroups::CanFocusRowIn(int32_t row, int32_t group_row) const {
  const TlxDataGroups& tree = GroupTree();
  if (tree.Count() == 0)
    return false;
  const int32_t row_group = tree.FindGroupIndex(row, -1);
  const int32_t group = tree.FindGroupIndex(group_row, -1);
  if (row_group < 0 || group < 0)
    return false;
  if (row_group == group)
    return true;
  // A deeper group lies inside when its index is within the outer group's range: with BeginIndex 1
  // and EndIndex 3, group 2 passes and group 4 does not. A deepest group has no groups below it,
  // so its range is not used for this test.
  const TlxDataGroupInfo& outer = tree.ItemAt(group);
  return tree.ItemAt(row_group).Level > outer.Level && !tree.IsDeepest(group) && row_group >= outer.BeginIndex &&
         row_group <= outer.EndIndex;
}
