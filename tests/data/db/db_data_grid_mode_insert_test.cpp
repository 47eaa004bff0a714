/*
 * Checks, with a window of ten of the dataset's twenty records, that an insert begun on the
 * dataset becomes the controller's own insert. Two starting cases, an append and an insert before
 * the fifth record, each go through three tests: one inspects the open insert, one cancels it
 * through the controller and one posts it through the dataset. A last test binds a controller
 * while an insert is already open and then shrinks its window. Changes are followed both ways:
 * dataset edits must show in the grid, and a cancel in the grid must reach the dataset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

#include "tests/data/db/db_data_test_grid.h"

namespace {

using db_data_test::TFileListGrid;
using Strings = std::vector<std::string>;

// An insert that code starts on the dataset, and where the window shows it.
struct TGridModeInsertCase {
  const char* name;
  std::function<void(TFileListGrid&)> start;
  int32_t edited_row;
  Strings keys_while_inserting;  // "" is the new record
};

// GoogleTest finds this overload by its parameter type and prints a failing case by its name
// instead of the bytes of the struct.
void PrintTo(const TGridModeInsertCase& test, std::ostream* out) { *out << test.name; }

class DBDataGridModeInsertTest : public testing::TestWithParam<TGridModeInsertCase> {
 protected:
  DBDataGridModeInsertTest() { fixture.BindTwentyInGridMode(); }

  TFileListGrid fixture;
};

const TGridModeInsertCase kGridModeInsertCases[] = {
    {"Append",
     [](TFileListGrid& f) { f.files.cds->Append(); },
     9,
     {"12", "13", "14", "15", "16", "17", "18", "19", "20", ""}},
    {"InsertBeforeTheFifthRecord",
     [](TFileListGrid& f) {
       // The window starts at key 1, so the cursor is at row 4 and the new record takes that row;
       // key 5 moves down to row 5 and key 10 drops out of the ten rows.
       f.files.cds->SetRecNo(5);
       f.files.cds->Insert();
     },
     4,
     {"1", "2", "3", "4", "", "5", "6", "7", "8", "9"}},
};

INSTANTIATE_TEST_SUITE_P(Starts, DBDataGridModeInsertTest, testing::ValuesIn(kGridModeInsertCases),
                         [](const testing::TestParamInfo<TGridModeInsertCase>& param) { return param.param.name; });

// The dataset's new record becomes the controller's inserted record: the
// window shows it, focused, and the controller is in its insert state.
TEST_P(DBDataGridModeInsertTest, TheDataSetsInsertIsTheControllersInsert) {
  const TGridModeInsertCase& test = GetParam();
  test.start(fixture);

  EXPECT_EQ(fixture.grid.Column(fixture.grid.sortkey), test.keys_while_inserting);
  EXPECT_TRUE(fixture.grid.IsEditing());
  EXPECT_TRUE(fixture.grid.Provider().IsInserting());
  EXPECT_EQ(fixture.grid.GetEditState() & (dceInsert | dceEdit), dceInsert);
  EXPECT_EQ(fixture.grid.Provider().EditedRecordIndex(), test.edited_row);
  EXPECT_EQ(fixture.grid.FocusedRowIndex(), test.edited_row);

  // Written to the dataset's field, not through the grid: the controller must show the value and
  // count its insert as modified.
  fixture.files.sortkey->SetAsInteger(77);
  EXPECT_EQ(fixture.grid.GetValue(test.edited_row, fixture.grid.sortkey).AsInteger(), 77);
  EXPECT_NE(fixture.grid.GetEditState() & dceModified, 0);
}

TEST_P(DBDataGridModeInsertTest, CancelInTheControllerRemovesTheNewRecord) {
  const TGridModeInsertCase& test = GetParam();
  test.start(fixture);
  fixture.files.sortkey->SetAsInteger(77);

  fixture.grid.Cancel();

  EXPECT_FALSE(fixture.grid.IsEditing());
  EXPECT_EQ(fixture.grid.GetEditState(), 0);
  EXPECT_EQ(fixture.files.cds->State(), dsBrowse);
  EXPECT_EQ(fixture.files.cds->RecordCount(), 20);
  const Strings keys = fixture.grid.Column(fixture.grid.sortkey);
  EXPECT_EQ(keys.size(), 10U);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), ""), 0);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "77"), 0);
  EXPECT_EQ(fixture.grid.FocusedKey(), fixture.CursorKey());
}

TEST_P(DBDataGridModeInsertTest, APostInTheDataSetKeepsTheRecordInTheWindow) {
  const TGridModeInsertCase& test = GetParam();
  test.start(fixture);
  fixture.files.sortkey->SetAsInteger(77);

  // The post adds a record to the dataset but not to the window, which stays at ten rows with key
  // 77 in the row it was edited in.
  fixture.files.cds->Post();

  EXPECT_FALSE(fixture.grid.IsEditing());
  EXPECT_EQ(fixture.files.cds->RecordCount(), 21);
  EXPECT_EQ(fixture.grid.GetRecordCount(), 10);
  EXPECT_EQ(fixture.grid.FocusedKey(), 77);
  EXPECT_EQ(fixture.grid.Column(fixture.grid.sortkey)[static_cast<size_t>(test.edited_row)], "77");
}

// A link that meets an insert already running, and a window resized
// during one, hear only that the dataset edits: the insert is mirrored
// from there.
TEST(DBDataGridModeInsertStateTest, AControllerBoundDuringAnInsertShowsItAsItsInsert) {
  TFileListGrid fixture;
  fixture.files.AddRows(20);
  fixture.files.cds->First();
  fixture.grid.DataModeController().SetGridModeBufferCount(10);
  fixture.grid.DataModeController().SetGridMode(true);
  fixture.files.cds->Append();
  fixture.files.sortkey->SetAsInteger(77);

  fixture.grid.SetDataSource(fixture.files.source);
  ASSERT_TRUE(fixture.grid.IsGridMode());
  EXPECT_TRUE(fixture.grid.IsEditing());
  EXPECT_EQ(fixture.grid.GetEditState() & dceInsert, dceInsert);
  EXPECT_EQ(fixture.grid.Provider().EditedRecordIndex(), 9);
  EXPECT_EQ(fixture.grid.FocusedKey(), 77);

  // Ten rows shrink to five, so the new record, last in the window, goes from row 9 to row 4 with
  // the insert still open.
  fixture.grid.DataModeController().SetGridModeBufferCount(5);
  EXPECT_EQ(fixture.grid.GetRecordCount(), 5);
  EXPECT_TRUE(fixture.grid.IsEditing());
  EXPECT_EQ(fixture.grid.Provider().EditedRecordIndex(), 4);
  EXPECT_EQ(fixture.grid.FocusedKey(), 77);

  fixture.grid.Cancel();
  EXPECT_FALSE(fixture.grid.IsEditing());
  EXPECT_EQ(fixture.files.cds->RecordCount(), 20);
}

}  // namespace
