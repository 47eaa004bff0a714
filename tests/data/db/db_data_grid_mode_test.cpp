/*
 * Exercises a grid whose controller loads a window of ten records while the dataset holds all
 * twenty. Rows count from 0 inside the window and keys from 1 across the dataset, so the tests
 * keep translating between the two: with the window at key 4, row 2 is key 6. Moves, searches, row
 * walks and bookmarks go through the dataset's cursor and the window follows it, while a
 * multi-selection is a list of dataset bookmarks that outlives scrolling. The last tests cover the
 * edges: bookmark calls outside grid mode, an invalid bookmark and a single-select list.
 */
#include <gtest/gtest.h>

#include "data/controller/data_search.h"
#include "data/db/db_data_link.h"
#include "platform/db/db_errors.h"
#include "tests/data/db/db_data_test_grid.h"

namespace {

using db_data_test::TFileListGrid;
using Keys = std::vector<int32_t>;

// One navigation step and where it leaves the cursor and the window.
struct TTestDBGridNavigation {
  const char* name;
  void (*move)(TlxDBDataController& grid);
  int32_t cursor;
  // The key in the window's first row, not a row index.
  int32_t window_start;
  bool bof;
  bool eof;
};

// Twenty files in grid mode with a window of ten records.
class DBDataGridModeTest : public testing::Test {
 protected:
  DBDataGridModeTest() { fixture.BindTwentyInGridMode(); }

  TFileListGrid fixture;
};

TEST_F(DBDataGridModeTest, TheStorageHoldsTheWindowAndTheDataSetScrollsIt) {
  ASSERT_TRUE(fixture.grid.IsGridMode());
  EXPECT_EQ(fixture.grid.GetRecordCount(), 10);
  EXPECT_EQ(fixture.grid.Keys(), (Keys{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(fixture.grid.FocusedKey(), 1);

  // The cursor goes from key 1 to key 13, and the window moves only as far as it must: key 13
  // becomes its last row, which makes key 4 the first.
  fixture.files.cds->MoveBy(12);
  EXPECT_EQ(fixture.grid.Keys(), (Keys{4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  EXPECT_EQ(fixture.grid.FocusedKey(), 13);

  // Focusing a row of the window moves the cursor there.
  fixture.grid.ChangeFocusedRowIndex(2);
  EXPECT_EQ(fixture.CursorKey(), 6);
  EXPECT_EQ(fixture.grid.FocusedKey(), 6);

  // The distance counts from the window's edge, not from the cursor: the cursor is on key 6, yet
  // one step forward lands on 14, the record after the window's last key 13.
  fixture.grid.ScrollInGridMode(1);
  EXPECT_EQ(fixture.CursorKey(), 14);
  EXPECT_EQ(fixture.grid.Keys().back(), 14);
}

TEST_F(DBDataGridModeTest, NavigationMovesTheDataSetBeyondTheWindow) {
  // The steps build on each other, so their order matters. Going back ten from key 19 reaches key
  // 9, which lies before the window's start at 11, so the window then starts at 9; the step to 19
  // before it stays inside the window and leaves the start at 11.
  TTestDBGridNavigation steps[] = {
      {"last", [](TlxDBDataController& grid) { grid.GotoLast(); }, 20, 11, false, true},
      {"prior", [](TlxDBDataController& grid) { grid.GotoPrev(); }, 19, 11, false, false},
      {"back ten", [](TlxDBDataController& grid) { grid.MoveBy(-10); }, 9, 9, false, false},
      {"first", [](TlxDBDataController& grid) { grid.GotoFirst(); }, 1, 1, true, false},
      {"next", [](TlxDBDataController& grid) { grid.GotoNext(); }, 2, 1, false, false},
  };
  for (const TTestDBGridNavigation& step : steps) {
    step.move(fixture.grid);
    EXPECT_EQ(fixture.CursorKey(), step.cursor) << step.name;
    EXPECT_EQ(fixture.grid.FocusedKey(), step.cursor) << step.name;
    EXPECT_EQ(fixture.grid.Keys().front(), step.window_start) << step.name;
    EXPECT_EQ(fixture.grid.GetRecordCount(), 10) << step.name;
    EXPECT_EQ(fixture.grid.IsBOF(), step.bof) << step.name;
    EXPECT_EQ(fixture.grid.IsEOF(), step.eof) << step.name;
  }
}

TEST_F(DBDataGridModeTest, AKeyOutsideTheWindowIsLocatedByTheDataSet) {
  fixture.grid.SetKeyFieldNames("Sortkey");
  // Inside the window the key is found among the window's records.
  EXPECT_EQ(fixture.grid.FindRecordIndexByKey(Variant(4)), 3);
  // Key 15 exists in the dataset but not among the loaded keys 1 to 10, so this search answers -1;
  // LocateByKey below is the call that reaches it.
  EXPECT_EQ(fixture.grid.FindRecordIndexByKey(Variant(15)), -1);

  EXPECT_TRUE(fixture.grid.LocateByKey(Variant(15)));
  EXPECT_EQ(fixture.CursorKey(), 15);
  EXPECT_EQ(fixture.grid.FocusedKey(), 15);
  EXPECT_TRUE(fixture.grid.IsRowSelectedByBookmark(fixture.grid.FocusedRowIndex()));

  // Values the dataset cannot locate for the key answer false and stay put.
  EXPECT_FALSE(fixture.grid.LocateByKey(VarArrayOf({Variant(1), Variant(2)})));
  EXPECT_FALSE(fixture.grid.LocateByKey(Variant(99)));
  EXPECT_EQ(fixture.CursorKey(), 15);
  // The count must be back at zero after the successful locate and after both refused ones.
  EXPECT_EQ(fixture.grid.Provider().LocateCount(), 0);
}

TEST_F(DBDataGridModeTest, BookmarksOfRowsAreTheDataSetsBookmarks) {
  fixture.files.cds->SetRecNo(5);
  const std::string bookmark = fixture.files.cds->GetBookmark();
  fixture.files.cds->First();
  // The bookmark was taken with the cursor on the fifth record; row 4 must give the same one
  // although the cursor has since gone back to the first, and asking for it must not move the
  // cursor.
  EXPECT_EQ(fixture.grid.GetRowBookmark(4), bookmark);
  EXPECT_EQ(fixture.CursorKey(), 1);
  EXPECT_EQ(fixture.grid.GetRowBookmark(99), "");
}

TEST_F(DBDataGridModeTest, ASelectionFromTheAnchorSurvivesScrollingAndDeletesExactlyItsRows) {
  // Rows 2 to 6 are keys 3 to 7, five bookmarks. Building the selection leaves the cursor on key
  // 1.
  fixture.grid.SetSelectionAnchor(2);
  fixture.grid.SelectFromAnchor(6, false);
  ASSERT_EQ(fixture.grid.GetSelectedBookmarkCount(), 5);
  EXPECT_EQ(fixture.grid.GetSelectedCount(), 5) << "the selected count is the bookmarks'";
  EXPECT_EQ(fixture.grid.GetSelectedRowIndex(0), 2);
  EXPECT_TRUE(fixture.grid.IsRowSelectedByBookmark(2));
  EXPECT_TRUE(fixture.grid.IsRowSelectedByBookmark(6));
  EXPECT_FALSE(fixture.grid.IsRowSelectedByBookmark(7));
  EXPECT_EQ(fixture.CursorKey(), 1);

  // One step further and one step back change only the end of the list.
  fixture.grid.SelectFromAnchor(7, false);
  EXPECT_EQ(fixture.grid.GetSelectedBookmarkCount(), 6);
  fixture.grid.SelectFromAnchor(6, false);
  EXPECT_EQ(fixture.grid.GetSelectedBookmarkCount(), 5);

  // From key 1 the cursor reaches key 16, so the window holds keys 7 to 16. The fifth selected
  // record, key 7, is now row 0, while the first, key 3, has left the window and answers -1.
  fixture.files.cds->MoveBy(15);
  EXPECT_EQ(fixture.grid.Keys().front(), 7);
  EXPECT_EQ(fixture.grid.GetSelectedBookmarkCount(), 5);
  EXPECT_EQ(fixture.grid.GetSelectedRowIndex(4), 0);
  EXPECT_EQ(fixture.grid.GetSelectedRowIndex(0), -1);

  // Four of the five selected records are outside the window at this point and must be deleted
  // too. The dataset's controls must not stay disabled afterwards.
  fixture.grid.DeleteSelection();
  EXPECT_EQ(fixture.grid.GetSelectedBookmarkCount(), 0);
  EXPECT_FALSE(fixture.files.cds->ControlsDisabled());
  EXPECT_EQ(fixture.files.Keys(), (Keys{1, 2, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
}

TEST_F(DBDataGridModeTest, SelectingBeforeTheAnchorAndSelectingAll) {
  fixture.grid.SetSelectionAnchor(5);
  fixture.grid.SelectFromAnchor(3, false);
  EXPECT_EQ(fixture.grid.GetSelectedBookmarkCount(), 3);
  // Selecting upwards adds the new row at the front of the list, so entry 0 is the bookmark of row
  // 2 and not that of the anchor. Going back to the anchor leaves the anchor's row alone selected.
  fixture.grid.SelectFromAnchor(2, false);
  EXPECT_EQ(fixture.grid.GetSelectedBookmarkCount(), 4);
  EXPECT_EQ(fixture.grid.GetSelectedBookmark(0), fixture.grid.GetRowBookmark(2));
  fixture.grid.SelectFromAnchor(5, false);
  EXPECT_EQ(fixture.grid.GetSelectedBookmarkCount(), 1);

  // Takes in the ten records beyond the window as well, and leaves the cursor where it was.
  fixture.grid.SelectAll();
  EXPECT_EQ(fixture.grid.GetSelectedBookmarkCount(), 20);
  EXPECT_EQ(fixture.CursorKey(), 1);
}

TEST_F(DBDataGridModeTest, TheWindowFollowsAppendsAndDeletes) {
  fixture.files.cds->Last();
  // The window holds keys 11 to 20 here; the added record becomes its last row without making it
  // longer, and deleting that record brings key 20 back to the end.
  fixture.files.Add("C:\\neu.pdf", 1, 45000, 21);
  EXPECT_EQ(fixture.grid.GetRecordCount(), 10);
  EXPECT_EQ(fixture.grid.Keys().back(), 21);
  EXPECT_EQ(fixture.grid.FocusedKey(), 21);
  fixture.files.cds->Delete();
  EXPECT_EQ(fixture.grid.Keys().back(), 20);
}

// Grouping needs every record: the grouped view leaves grid mode and holds
// the whole dataset; removing the grouping returns to the window.
TEST_F(DBDataGridModeTest, GroupingLeavesGridModeAndUngroupingReturns) {
  fixture.grid.Groups().ChangeGroupIndex(fixture.groesse, 0);
  EXPECT_FALSE(fixture.grid.IsGridMode());
  EXPECT_EQ(fixture.grid.GetRecordCount(), 20);
  for (int32_t row = 0; row < fixture.grid.GetRowCount(); ++row)
    EXPECT_FALSE(fixture.grid.GetRowValue(fixture.grid.GetRowInfo(row), fixture.groesse).IsNull()) << "row " << row;
  // Index -1 takes the column out of the grouping, and the ten-record window comes back without
  // grid mode being set again.
  fixture.grid.Groups().ChangeGroupIndex(fixture.groesse, -1);
  EXPECT_TRUE(fixture.grid.IsGridMode());
  EXPECT_EQ(fixture.grid.GetRecordCount(), 10);
}

// The bookmark of grid mode is a dataset bookmark: it survives the window
// scrolling away from its record.
TEST_F(DBDataGridModeTest, TheBookmarkIsADataSetBookmark) {
  fixture.files.cds->SetRecNo(3);
  EXPECT_FALSE(fixture.grid.IsBookmarkAvailable());
  EXPECT_TRUE(fixture.grid.SaveBookmark());
  // Saving again on the same record answers false, as the bookmark already stands there.
  EXPECT_FALSE(fixture.grid.SaveBookmark());
  EXPECT_TRUE(fixture.grid.IsBookmarkAvailable());
  EXPECT_TRUE(fixture.grid.IsBookmarkRow(2));
  EXPECT_FALSE(fixture.grid.IsBookmarkRow(3));
  fixture.grid.GotoLast();
  EXPECT_EQ(fixture.CursorKey(), 20);
  // The window went to the dataset's end with GotoLast, so key 3 is no longer loaded and the
  // bookmark has to bring it back through the dataset.
  EXPECT_TRUE(fixture.grid.GotoBookmark());
  EXPECT_EQ(fixture.CursorKey(), 3);
  EXPECT_EQ(fixture.grid.FocusedKey(), 3);
  fixture.grid.ClearBookmark();
  EXPECT_FALSE(fixture.grid.IsBookmarkAvailable());
  EXPECT_FALSE(fixture.grid.GotoBookmarkIfAvailable());
}

TEST_F(DBDataGridModeTest, RecordIdentitiesAreRowBookmarks) {
  fixture.files.cds->SetRecNo(4);
  const std::string bookmark = fixture.files.cds->GetBookmark();
  EXPECT_EQ(VarToStr(fixture.grid.GetRecordIdentity(3)), bookmark);
  EXPECT_EQ(fixture.grid.GetRecordIdentity(3).Type(), varString);
}

// Walking the rows goes through the whole dataset, not only the window.
TEST_F(DBDataGridModeTest, ForEachRowWalksTheDataSet) {
  std::vector<int32_t> keys;
  // The key is read during the walk: the window has ten rows for twenty records, so a record index
  // kept for later need not mean the same record.
  fixture.grid.ForEachRow(false, [&](int32_t, const TlxRowInfo& info) {
    keys.push_back(fixture.grid.GetValue(info.RecordIndex, fixture.grid.sortkey).AsInteger());
  });
  ASSERT_EQ(keys.size(), 20U);
  EXPECT_EQ(keys.front(), 1);
  EXPECT_EQ(keys.back(), 20);
  // The cursor is back on its record.
  EXPECT_EQ(fixture.CursorKey(), 1);

  fixture.grid.ChangeFocusedRowIndex(2);
  fixture.grid.SetSelectionAnchor(2);
  fixture.grid.SelectFromAnchor(4, false);
  keys.clear();
  // With true the walk visits only the selected rows 2 to 4, which are keys 3 to 5.
  fixture.grid.ForEachRow(true, [&](int32_t, const TlxRowInfo& info) {
    keys.push_back(fixture.grid.GetValue(info.RecordIndex, fixture.grid.sortkey).AsInteger());
  });
  EXPECT_EQ(keys, (Keys{3, 4, 5}));
}

// The incremental search of grid mode walks the dataset, beyond the
// window: a start wraps round, a search onwards does not.
TEST_F(DBDataGridModeTest, IncrementalSearchWalksTheDataSet) {
  TlxDataControllerSearch& search = fixture.grid.Search();
  fixture.files.cds->SetRecNo(3);
  // The match ignores case and needs only the beginning of the text; key 15 lies outside the
  // window the search starts from.
  ASSERT_TRUE(search.StartSearch(fixture.datei, "c:\\f15"));
  EXPECT_EQ(fixture.CursorKey(), 15);
  EXPECT_EQ(fixture.grid.FocusedKey(), 15);
  ASSERT_TRUE(search.StartSearch(fixture.datei, "C:\\F1"));  // the cursor's own record
  EXPECT_EQ(fixture.CursorKey(), 15);
  EXPECT_TRUE(search.SearchNext(true));
  EXPECT_EQ(fixture.CursorKey(), 16);
  EXPECT_TRUE(search.SearchNext(false));
  EXPECT_TRUE(search.SearchNext(false));
  EXPECT_EQ(fixture.CursorKey(), 14);
  // Key 20 does not begin with the searched text, and a search onwards does not wrap round to key
  // 1, so it fails and the cursor stays on 19.
  fixture.files.cds->SetRecNo(19);
  EXPECT_FALSE(search.SearchNext(true));
  EXPECT_EQ(fixture.CursorKey(), 19);
  // From the last record a start wraps round to the first match.
  fixture.files.cds->Last();
  ASSERT_TRUE(search.StartSearch(fixture.datei, "c:\\f3"));
  EXPECT_EQ(fixture.CursorKey(), 3);
  EXPECT_EQ(fixture.grid.FocusedKey(), 3);
  EXPECT_FALSE(search.StartSearch(fixture.datei, "d:"));
  EXPECT_EQ(fixture.CursorKey(), 3);
}

TEST(DBDataGridModeErrorsTest, BookmarkSelectionOutsideGridModeIsRefused) {
  TFileListGrid fixture;
  fixture.files.AddRows(3);
  fixture.Bind();
  for (int check = 0; check < 3; ++check) {
    // Each call has its own try block, so the error of one does not keep the others from being
    // checked.
    try {
      if (check == 0)
        fixture.grid.GetSelectedBookmark(0);
      else if (check == 1)
        fixture.grid.GetSelectionAnchorBookmark();
      else
        fixture.grid.GetSelectedBookmarkCount();
      ADD_FAILURE() << "no error for check " << check;
    } catch (const ElxInvalidDataControllerOperation& error) {
      EXPECT_STREQ(error.what(), "DataController not in GridMode");
    }
  }
}

TEST(DBDataGridModeErrorsTest, AnInvalidBookmarkInTheSelectionIsDropped) {
  TFileListGrid fixture;
  fixture.files.AddRows(5);
  fixture.grid.DataModeController().SetGridMode(true);
  fixture.Bind();
  // Put straight into the list, past the selection calls, so that it holds a bookmark the dataset
  // never gave out; after the refresh it must be gone.
  fixture.grid.BookmarkSelection().Append("kein Lesezeichen");
  fixture.files.cds->Refresh();
  EXPECT_EQ(fixture.grid.GetSelectedBookmarkCount(), 0);
}

}  // namespace

namespace {

// A single-select list in grid mode (a lookup list) selects its focused row
// as any single-select list does; the bookmarks hold only the selection of
// a multi-select grid.
TEST(DBDataGridModeSelectionTest, ASingleSelectListSelectsItsFocusedRowWithoutBookmarks) {
  db_data_test::TFileListGrid fixture;
  fixture.files.AddRows(20);
  fixture.files.cds->First();
  fixture.grid.DataModeController().SetGridModeBufferCount(10);
  fixture.grid.DataModeController().SetGridMode(true);
  fixture.Bind();
  ASSERT_TRUE(fixture.grid.IsSingleSelect());
  fixture.grid.ChangeFocusedRowIndex(2);

  ASSERT_NO_THROW(fixture.grid.SetFocusedSelected(true));
  EXPECT_EQ(fixture.grid.GetSelectedCount(), 1);
  EXPECT_EQ(fixture.grid.GetSelectedRowIndex(0), 2);
  ASSERT_NO_THROW(fixture.grid.ChangeRowSelection(2, true));
  // In a single-select list even this leaves one row selected and the bookmark list empty; entry 0
  // is still answered, with the focused row's bookmark.
  ASSERT_NO_THROW(fixture.grid.SelectAll());
  EXPECT_EQ(fixture.grid.GetSelectedBookmarkCount(), 0);
  EXPECT_EQ(fixture.grid.GetSelectedCount(), 1);
  EXPECT_EQ(fixture.grid.GetSelectedBookmark(0), fixture.grid.GetRowBookmark(2)) << "the focused row's bookmark";

  ASSERT_NO_THROW(fixture.grid.SetFocusedSelected(false));
  EXPECT_EQ(fixture.grid.GetSelectedCount(), 0);
  EXPECT_EQ(fixture.grid.GetSelectedRowIndex(0), -1);
}

}  // namespace
