/*
 * Checks how grouping turns records into group rows and data rows, and how expansion, focus,
 * deletes and inserts behave on them. The tests fill a small grid, group it by one or both columns
 * and read back the group tree or the shown rows. Row indexes count what is shown, so they shift
 * with every expand or collapse, while record indexes stay with the storage. Groups start
 * collapsed unless an option says otherwise, so a record has a row of its own once its group is
 * expanded.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/controller/data_controller.h"
#include "tests/data/data_controller_test_grid.h"

namespace {

using data_controller_test::TFileGrid;
using Records = std::vector<int32_t>;

// Writes each shown row as "level:record" so that a whole layout compares at once: "1:1" is record
// 1 inside a top-level group, "0:2" a top-level row whose first record is 2.
std::vector<std::string> RowLevels(TFileGrid& grid) {
  std::vector<std::string> rows;
  for (int32_t row = 0; row < grid.GetRowCount(); ++row) {
    const TlxRowInfo info = grid.GetRowInfo(row);
    rows.push_back(std::to_string(info.Level) + ":" + std::to_string(info.RecordIndex));
  }
  return rows;
}

TEST(DataGroupsTest, RecordsAaBGiveTwoGroups) {
  TFileGrid grid;
  grid.AddRows({{"a", 1}, {"a", 2}, {"b", 3}});
  grid.log.clear();
  grid.Groups().ChangeGroupIndex(grid.datei, 0);
  const TlxDataGroups& tree = grid.Groups().GroupTree();
  ASSERT_EQ(tree.Count(), 2);
  // BeginIndex and EndIndex both belong to the group: "a" covers 0 to 1, and "b" has the single
  // record 2, so its two ends are equal.
  EXPECT_EQ(tree.ItemAt(0).BeginIndex, 0);
  EXPECT_EQ(tree.ItemAt(0).EndIndex, 1);
  EXPECT_EQ(tree.ItemAt(1).BeginIndex, 2);
  EXPECT_EQ(tree.ItemAt(1).EndIndex, 2);
  EXPECT_EQ(grid.GetRowCount(), 2);
  EXPECT_EQ(tree.ItemAt(1).RowIndex, 1);
  // Index -1 asks for the children of the root, that is the top-level groups.
  EXPECT_EQ(tree.ChildCount(-1), 2);
  EXPECT_EQ(grid.log.front(), "grouping-changing");
  EXPECT_EQ(grid.log.back(), "OnGroupingChanged");

  // Opening row 0 puts records 0 and 1 below it and moves the "b" group from row 1 to row 3.
  grid.Groups().ChangeExpanding(0, true, false);
  EXPECT_EQ(RowLevels(grid), (std::vector<std::string>{"0:0", "1:0", "1:1", "0:2"}));
  // A data row does not expand or collapse.
  grid.Groups().ChangeExpanding(1, false, false);
  EXPECT_EQ(grid.GetRowCount(), 4);
}

TEST(DataGroupsTest, TwoLevelsCollapseUnderTheOuterGroup) {
  TFileGrid grid;
  grid.AddRows({{"a", 1}, {"a", 2}, {"b", 1}});
  grid.Groups().ChangeGroupIndex(grid.datei, 0);
  grid.Groups().ChangeGroupIndex(grid.groesse, 1);
  grid.Groups().FullExpand();
  const TlxDataGroups& tree = grid.Groups().GroupTree();
  ASSERT_EQ(tree.Count(), 5);  // a, a/1, a/2, b, b/1
  // Five group rows and three records.
  EXPECT_EQ(grid.GetRowCount(), 8);
  grid.Groups().ChangeExpanding(0, false, false);
  // Inner groups hidden by the collapse carry the row of the outer group, here 0. Find must still
  // give the outer group 0 for that row, although items 1 and 2 hold the same row index.
  EXPECT_EQ(tree.ItemAt(1).RowIndex, 0);
  EXPECT_EQ(tree.ItemAt(2).RowIndex, 0);
  int32_t nearest = -1;
  EXPECT_EQ(tree.Find(0, nearest), 0);
  EXPECT_EQ(tree.ChildRecordListIndex(0, 0), -1);
  EXPECT_EQ(grid.GetRowInfo(1).RecordIndex, 2);  // the "b" group row's first record
}

TEST(DataGroupsTest, ChangeGroupIndexToTheSameLevelDoesNothing) {
  TFileGrid grid;
  grid.AddRows({{"a", 1}});
  grid.Groups().ChangeGroupIndex(grid.datei, 0);
  grid.ChangeFocusedRowIndex(0);
  // The open edit is a probe: a regrouping that did any work would show in the log or end the
  // edit.
  grid.SetEditingValue(grid.groesse, Variant(5));
  grid.log.clear();
  grid.Groups().ChangeGroupIndex(grid.datei, 0);
  EXPECT_TRUE(grid.log.empty());
  EXPECT_TRUE(grid.IsEditing());
}

TEST(DataGroupsTest, FocusFollowsItsRecordThroughCollapseAndSaveExpanding) {
  TFileGrid grid;
  ASSERT_TRUE(grid.HasOption(dcoSaveExpanding));
  grid.AddRows({{"b", 1}, {"a", 2}, {"b", 3}, {"a", 4}});
  grid.Groups().ChangeGroupIndex(grid.datei, 0);  // a(1,3) b(0,2)
  grid.Groups().ChangeExpanding(1, true, false);  // expand "b"
  grid.ChangeFocusedRecordIndex(2);
  // The rows are a, b, record 0, record 2, so record 2 stands in row 3.
  EXPECT_EQ(grid.FocusedRowIndex(), 3);
  // A refresh rebuilds the tree: "b" stays expanded, the focus on record 2.
  grid.Refresh();
  EXPECT_TRUE(grid.Groups().GroupTree().ItemAt(1).Expanded);
  EXPECT_EQ(grid.FocusedRowIndex(), 3);
  EXPECT_EQ(grid.FocusedRecordIndex(), 2);
  // Sorting the group column descending moves "b" first; still expanded.
  grid.ChangeSortOrder(grid.datei, soDescending);
  EXPECT_TRUE(grid.Groups().GroupTree().ItemAt(0).Expanded);
  // Now the rows are b, record 0, record 2, a: the same record has moved up to row 2.
  EXPECT_EQ(grid.FocusedRowIndex(), 2);
  // Collapsing moves the focus to the group row.
  grid.Groups().ChangeExpanding(0, false, false);
  EXPECT_EQ(grid.FocusedRowIndex(), 0);
  EXPECT_EQ(grid.GetRowCount(), 2);
  // Expanding again does not move the focus back into the group.
  grid.Groups().ChangeExpanding(0, true, false);
  EXPECT_EQ(grid.FocusedRowIndex(), 0);
}

TEST(DataGroupsTest, SortingInsideGroupsKeepsTheirExpansion) {
  TFileGrid grid;
  grid.AddRows({{"a", 2}, {"b", 9}, {"a", 1}});
  grid.Groups().ChangeGroupIndex(grid.datei, 0);
  grid.Groups().ChangeExpanding(0, true, false);
  grid.ChangeSortOrder(grid.groesse, soAscending);
  EXPECT_TRUE(grid.Groups().GroupTree().ItemAt(0).Expanded);
  // In "a" record 2 (size 1) comes before record 0 (size 2). The rows are group a, 2, 0, group b,
  // and the group rows read as 2 and 1.
  EXPECT_EQ(grid.RecordOrder(), (Records{2, 2, 0, 1}));  // a group row shows its first record
  grid.ChangeSortOrder(grid.groesse, soDescending);
  EXPECT_EQ(grid.RecordOrder(), (Records{0, 0, 2, 1}));
}

TEST(DataGroupsTest, GroupsAlwaysExpandedIgnoresCollapsing) {
  TFileGrid grid;
  grid.SetOptions(grid.GetOptions() | dcoGroupsAlwaysExpanded);
  grid.AddRows({{"a", 1}, {"b", 2}});
  grid.Groups().ChangeGroupIndex(grid.datei, 0);
  // Two groups and two records are shown without any call to expand.
  EXPECT_EQ(grid.GetRowCount(), 4);
  grid.Groups().ChangeExpanding(0, false, false);
  grid.Groups().FullCollapse();
  EXPECT_EQ(grid.GetRowCount(), 4);
}

TEST(DataGroupsTest, DeleteFocusedOnAGroupRowDeletesItsRecords) {
  TFileGrid grid;
  grid.AddRows({{"a", 1}, {"b", 2}, {"a", 3}});
  grid.Groups().ChangeGroupIndex(grid.datei, 0);
  // Group "a" holds records 0 and 2, which are not neighbours in the storage. After the delete "b"
  // has moved from index 1 to 0.
  grid.ChangeFocusedRowIndex(0);  // group "a"
  grid.DeleteFocused();
  EXPECT_EQ(grid.GetRecordCount(), 1);
  EXPECT_EQ(VarToStr(grid.GetValue(0, grid.datei)), "b");
}

TEST(DataGroupsTest, NearestRowPrefersTheSameLevel) {
  TFileGrid grid;
  grid.AddRows({{"a", 1}, {"a", 2}, {"b", 3}});
  grid.Groups().ChangeGroupIndex(grid.datei, 0);
  grid.Groups().FullExpand();  // rows: a, 0, 1, b, 2; only neighbours count
  struct Case {
    int32_t row;
    int32_t nearest;
  };
  // Row 1 has a group row above and a data row below, so it picks 2. Row 3, a group row between
  // two data rows, finds no neighbour of its level and takes the next one, 4. The first and last
  // rows have one neighbour each.
  for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{2, 1}, Case{3, 4}, Case{4, 3}})
    EXPECT_EQ(grid.GetNearestRowIndex(c.row), c.nearest) << c.row;
}

TEST(DataGroupsTest, NewRecordTakesTheFocusedGroupsValues) {
  TFileGrid grid;
  grid.AddRows({{"a", 1}, {"b", 2}});
  grid.Groups().ChangeGroupIndex(grid.datei, 0);
  grid.Groups().FullExpand();
  grid.ChangeFocusedRowIndex(3);  // the record of "b"
  grid.Insert();
  // Nothing was entered into the new record, so its "b" comes from the group the focus stood in.
  EXPECT_EQ(VarToStr(grid.GetValue(grid.FocusedRecordIndex(), grid.datei)), "b");
}

}  // namespace
