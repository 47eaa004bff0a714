// Moving the focus away from an edited record posts it; when the post moves
// rows (a sorted or grouped list), the focus and the dataset's cursor must
// both end on the record of the row that was aimed at, not on whatever
// record the post left at that row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/db/db_data_controller.h"
#include "tests/data/db/db_data_test_grid.h"

namespace db_data_focus_after_post_test {

using db_data_test::TFileListGrid;
using Keys = std::vector<int32_t>;

int32_t RowOfKey(db_data_test::TTestDBGrid& grid, int32_t key) {
  const Keys keys = grid.Keys();
  for (size_t row = 0; row < keys.size(); ++row)
    if (keys[row] == key)
      return static_cast<int32_t>(row);
  return -1;
}

// Five files sorted by size; the third by size is edited so that it
// becomes the largest, which shifts every row after it up by one.
class DBDataFocusAfterPostTest : public testing::Test {
 protected:
  DBDataFocusAfterPostTest() {
    for (int32_t i = 1; i <= 5; ++i)
      fixture.files.Add("C:\\f" + std::to_string(i) + ".pdf", 100.0 * i, 45000 + i, i);
    fixture.files.cds->First();
    fixture.Bind();
    fixture.grid.ChangeSortOrder(fixture.groesse, soAscending);
  }

  void EditKeyThreeToLargest() {
    fixture.grid.ChangeFocusedRowIndex(RowOfKey(fixture.grid, 3));
    ASSERT_EQ(fixture.CursorKey(), 3);
    fixture.grid.Edit();
    ASSERT_TRUE(fixture.grid.SetEditingValue(fixture.groesse, Variant(900.0)));
    ASSERT_TRUE(fixture.grid.IsEditing());
  }

  TFileListGrid fixture;
};

TEST_F(DBDataFocusAfterPostTest, TheFocusFollowsTheAimedRecordWhenThePostMovesRows) {
  // Each target lies after the edited record, so its row moves up by one.
  for (const int32_t target : {4, 5}) {
    SCOPED_TRACE(target);
    EditKeyThreeToLargest();
    const int32_t row = RowOfKey(fixture.grid, target);
    ASSERT_EQ(row, target - 1);
    fixture.grid.ChangeFocusedRowIndex(row);
    EXPECT_FALSE(fixture.grid.IsEditing());
    EXPECT_EQ(fixture.grid.Keys().back(), 3) << "the post re-sorted the rows";
    EXPECT_EQ(fixture.grid.FocusedKey(), target);
    EXPECT_EQ(fixture.CursorKey(), target);
    EXPECT_EQ(fixture.grid.FocusedRowIndex(), RowOfKey(fixture.grid, target));
    // Back to the starting sizes for the next case.
    fixture.files.cds->Locate("Sortkey", Variant(3), {});
    fixture.files.cds->Edit();
    fixture.files.groesse->SetAsFloat(300);
    fixture.files.cds->Post();
  }
}

TEST_F(DBDataFocusAfterPostTest, ARowBeforeTheEditedRecordKeepsItsPlace) {
  EditKeyThreeToLargest();
  fixture.grid.ChangeFocusedRowIndex(0);
  EXPECT_EQ(fixture.grid.FocusedKey(), 1);
  EXPECT_EQ(fixture.CursorKey(), 1);
  EXPECT_EQ(fixture.grid.Keys(), (Keys{1, 2, 4, 5, 3}));
}

}  // namespace db_data_focus_after_post_test
