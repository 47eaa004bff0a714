// A multi-select list in grid mode keeps its selection as dataset
// bookmarks: counting, asking a row and clearing must all read that list,
// also for rows that scroll out of the window and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/db/db_data_controller.h"
#include "tests/data/db/db_data_test_grid.h"

namespace db_data_grid_mode_selection_test {

using db_data_test::TFileListGrid;

class DBDataGridModeBookmarkSelectionTest : public testing::Test {
 protected:
  DBDataGridModeBookmarkSelectionTest() { fixture.BindTwentyInGridMode(); }

  std::vector<bool> SelectedRows() {
    std::vector<bool> rows;
    for (int32_t row = 0; row < fixture.grid.GetRowCount(); ++row)
      rows.push_back(fixture.grid.IsRowSelected(row));
    return rows;
  }

  TFileListGrid fixture;
};

TEST_F(DBDataGridModeBookmarkSelectionTest, IsRowSelectedAnswersFromTheBookmarks) {
  fixture.grid.SetSelectionAnchor(2);
  fixture.grid.SelectFromAnchor(4, false);
  ASSERT_EQ(fixture.grid.GetSelectedCount(), 3);
  EXPECT_EQ(SelectedRows(), (std::vector<bool>{false, false, true, true, true, false, false, false, false, false}));
  for (int32_t row = 0; row < fixture.grid.GetRowCount(); ++row)
    EXPECT_EQ(fixture.grid.IsRowSelected(row), fixture.grid.IsRowSelectedByBookmark(row)) << "row " << row;

  // The window moves on: the same records are still the selected ones,
  // now at other rows, and rows of records never selected are not.
  fixture.files.cds->MoveBy(12);
  ASSERT_EQ(fixture.grid.Keys().front(), 4);
  EXPECT_EQ(SelectedRows(), (std::vector<bool>{true, true, false, false, false, false, false, false, false, false}));
  EXPECT_EQ(fixture.grid.GetSelectedCount(), 3);
}

TEST_F(DBDataGridModeBookmarkSelectionTest, ClearSelectionEmptiesTheBookmarkList) {
  fixture.grid.SelectAll();
  ASSERT_EQ(fixture.grid.GetSelectedCount(), 20);
  ASSERT_TRUE(fixture.grid.IsRowSelected(0));

  fixture.grid.ClearSelection();
  EXPECT_EQ(fixture.grid.GetSelectedBookmarkCount(), 0);
  EXPECT_EQ(fixture.grid.GetSelectedCount(), 0);
  EXPECT_EQ(SelectedRows(), std::vector<bool>(10, false));

  // A cleared selection deletes nothing: the list held no stale entries.
  fixture.grid.DeleteSelection();
  EXPECT_EQ(fixture.files.cds->RecordCount(), 20);
}

TEST_F(DBDataGridModeBookmarkSelectionTest, OutsideGridModeTheRowSelectionIsUsed) {
  fixture.grid.DataModeController().SetGridMode(false);
  ASSERT_FALSE(fixture.grid.IsGridMode());
  fixture.grid.SetSelectionAnchor(1);
  fixture.grid.SelectFromAnchor(2, false);
  EXPECT_EQ(fixture.grid.GetSelectedCount(), 2);
  EXPECT_TRUE(fixture.grid.IsRowSelected(1));
  EXPECT_FALSE(fixture.grid.IsRowSelected(3));
  fixture.grid.ClearSelection();
  EXPECT_EQ(fixture.grid.GetSelectedCount(), 0);
  EXPECT_FALSE(fixture.grid.IsRowSelected(1));
}

}  // namespace db_data_grid_mode_selection_test
