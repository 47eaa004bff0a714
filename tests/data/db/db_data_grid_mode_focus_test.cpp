// Moving the window in grid mode marks the record it lands on selected; a
// multi-select list keeps what it had selected and adds that record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/db/db_data_controller.h"
#include "tests/data/db/db_data_test_grid.h"

namespace db_data_grid_mode_focus_test {

using db_data_test::TFileListGrid;

// Twenty files in grid mode with a window of ten records.
class DBDataGridModeScrollSelectionTest : public testing::Test {
 protected:
  DBDataGridModeScrollSelectionTest() { fixture.BindTwentyInGridMode(); }

  // The keys of the selected records, from the bookmark list.
  std::vector<int32_t> SelectedKeys() {
    std::vector<int32_t> keys;
    const std::string start = fixture.files.cds->GetBookmark();
    for (int32_t i = 0; i < fixture.grid.GetSelectedBookmarkCount(); ++i) {
      fixture.files.cds->GotoBookmark(fixture.grid.GetSelectedBookmark(i));
      keys.push_back(fixture.CursorKey());
    }
    fixture.files.cds->GotoBookmark(start);
    return keys;
  }

  TFileListGrid fixture;
};

TEST_F(DBDataGridModeScrollSelectionTest, ScrollingMarksTheFocusedRowSelected) {
  struct TCase {
    const char* name;
    bool multi_select;
    int32_t distance;
    int32_t landed_key;
  };
  // From key 1 at the window's first row: forward past the window's last
  // row (ten rows on), then back past its first.
  for (const TCase& scroll : {TCase{"single, forward", false, 2, 12}, TCase{"single, back", false, -1, 2},
                              TCase{"multi, forward", true, 2, 12}, TCase{"multi, back", true, -1, 2}}) {
    SCOPED_TRACE(scroll.name);
    TFileListGrid& files = fixture;
    files.grid.SetMultiSelect(scroll.multi_select);
    files.files.cds->First();
    if (scroll.distance < 0)
      files.files.cds->MoveBy(11);
    files.grid.ClearSelection();
    files.grid.SetFocusedSelected(false);
    ASSERT_FALSE(files.grid.IsRowSelected(files.grid.FocusedRowIndex()));

    files.grid.ScrollInGridMode(scroll.distance);
    EXPECT_EQ(files.CursorKey(), scroll.landed_key);
    EXPECT_EQ(files.grid.FocusedKey(), scroll.landed_key);
    EXPECT_TRUE(files.grid.IsRowSelected(files.grid.FocusedRowIndex()));
    EXPECT_EQ(files.grid.GetSelectedCount(), 1);
    if (scroll.multi_select) {
      EXPECT_EQ(SelectedKeys(), (std::vector<int32_t>{scroll.landed_key}));
    }
  }
}

TEST_F(DBDataGridModeScrollSelectionTest, AMultiSelectionKeepsItsRecordsAndGainsTheOneLandedOn) {
  fixture.grid.ChangeRowSelection(2, true);
  fixture.grid.ChangeRowSelection(4, true);
  ASSERT_EQ(SelectedKeys(), (std::vector<int32_t>{3, 5}));
  fixture.grid.ScrollInGridMode(5);
  ASSERT_EQ(fixture.CursorKey(), 15);
  EXPECT_EQ(SelectedKeys(), (std::vector<int32_t>{3, 5, 15}));
  EXPECT_EQ(fixture.grid.GetSelectedCount(), 3);
}

}  // namespace db_data_grid_mode_focus_test
