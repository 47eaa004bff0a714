// Records through a value reader, record IDs, and the bookmark and
// selection helpers of the controller.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/controller/data_controller.h"
#include "tests/data/data_controller_test_grid.h"

namespace {

using data_controller_test::TFileGrid;
using Texts = std::vector<std::string>;

// Values by def position: "Datei" gets a text, "Groesse" is skipped.
class TFileReader : public TlxValueDefReader {
 public:
  explicit TFileReader(std::string file) : file_(std::move(file)) {}
  // Would give 99 for a number field, but SkipsDef rules those out first; a 99 in a record would
  // show that the skip was not asked for.
  Variant ValueFor(const TlxValueDef& def) override {
    return def.ValueTypeClass()->IsTextType() ? Variant(file_) : Variant(99);
  }
  bool SkipsDef(const TlxValueDef& def) override { return !def.ValueTypeClass()->IsTextType(); }

 private:
  std::string file_;
};

// A grid whose records come through a reader, as a smart refresh makes
// them; it remembers the records the provider was told of.
class TReaderGrid : public TFileGrid {
 public:
  // Makes InsertRecord and AppendRecord build their records through the reader road.
  bool CreatesRecordsThroughReader() const override { return true; }
  void NotifyRecordLoaded(int32_t record_index) override {
    loaded.push_back(record_index);
    // Goes up and stays up, so one record loaded during a smart load is enough; the tests compare
    // it with InSmartLoad after the call.
    seen_smart_load = seen_smart_load || InSmartLoad();
    TFileGrid::NotifyRecordLoaded(record_index);
  }
  std::vector<int32_t> loaded;
  bool seen_smart_load = false;
};

TEST(DataControllerReaderTest, AppendRecordFromReaderFillsWhatTheReaderDoesNotSkip) {
  TReaderGrid grid;
  grid.AddRows({{"a", 1}});
  TFileReader reader("b.pdf");
  const int32_t record = grid.AppendRecordFromReader(reader);
  EXPECT_EQ(record, 1);
  EXPECT_EQ(VarToStr(grid.GetValue(record, grid.datei)), "b.pdf");
  // The skipped number field stays null rather than taking the reader's 99.
  EXPECT_TRUE(grid.GetValue(record, grid.groesse).IsNull());
  EXPECT_EQ(grid.loaded.back(), 1);
}

TEST(DataControllerReaderTest, RecordsThroughTheReaderAreAppendedInASmartLoad) {
  TReaderGrid grid;
  grid.AddRows({{"a", 1}, {"b", 2}});
  grid.log.clear();
  grid.loaded.clear();
  // An insert through the reader appends, wherever it was asked for.
  EXPECT_EQ(grid.InsertRecord(0), 2);
  // The insert before this took index 2 although it asked for 0, so the append gets 3.
  EXPECT_EQ(grid.AppendRecord(), 3);
  EXPECT_EQ(grid.GetRecordCount(), 4);
  EXPECT_EQ(grid.loaded, (std::vector<int32_t>{2, 3}));
  EXPECT_TRUE(grid.seen_smart_load);
  // The smart load spans the creation of the records and is over once the calls have returned.
  EXPECT_FALSE(grid.InSmartLoad());
  // Record 0 is still "a", which shows that the insert at 0 moved nothing down.
  EXPECT_EQ(VarToStr(grid.GetValue(0, grid.datei)), "a");
  // A data entry gives kind, item and record. Kind 2 with -1 for both is the report of added
  // records, and it must come even though they came in a smart load.
  EXPECT_NE(std::find(grid.log.begin(), grid.log.end(), "data 2 -1 -1"), grid.log.end());
}

// During a smart load a delete only drops the storage record: no
// bookkeeping, no change report.
TEST(DataControllerReaderTest, DeleteDuringASmartLoadDropsOnlyTheStorageRecord) {
  TReaderGrid grid;
  grid.AddRows({{"a", 1}, {"b", 2}, {"c", 3}});
  grid.log.clear();
  // The flag is set by hand around the delete and must be lowered again, as it would also silence
  // later deletes.
  grid.SetSmartLoad(true);
  grid.DeleteRecord(1);
  grid.SetSmartLoad(false);
  EXPECT_EQ(grid.GetRecordCount(), 2);
  // With record 1 gone, "c" has moved from index 2 to 1: the storage closed the gap.
  EXPECT_EQ(VarToStr(grid.GetValue(1, grid.datei)), "c");
  EXPECT_EQ(std::find(grid.log.begin(), grid.log.end(), "data 3 -1 -1"), grid.log.end());
  // Drops a storage record directly, with no smart load around it.
  grid.DeleteStorageRecord(0);
  EXPECT_EQ(grid.GetRecordCount(), 1);
}

// Asks for record IDs. The storage takes the answer up in RebuildStructure, so that call comes
// before the rows are added.
class TRecordIdGrid : public TFileGrid {
 public:
  bool WantsRecordIDs() const override { return true; }
};

TEST(DataControllerReaderTest, RecordIdsFollowWantsRecordIdsOnEveryRebuild) {
  TFileGrid plain;
  plain.RebuildStructure();
  EXPECT_FALSE(plain.DataStorage().UsesRecordIds());
  TRecordIdGrid grid;
  // A virtual call made while the base class is being built does not reach the override above, so
  // the rebuild is called on the finished object.
  grid.RebuildStructure();
  EXPECT_TRUE(grid.DataStorage().UsesRecordIds());
  grid.AddRows({{"a", 1}, {"b", 2}});
  // The test fixes the step between two IDs, not the number they start at.
  EXPECT_EQ(grid.GetRecordKeyValue(0).AsInteger() + 1, grid.GetRecordKeyValue(1).AsInteger());
}

TEST(DataControllerBookmarkTest, SaveAndNotifyReportsOnlyWhenItSaved) {
  TFileGrid grid;
  grid.AddRows({{"a", 1}, {"b", 2}, {"c", 3}});
  grid.ChangeFocusedRowIndex(1);
  grid.log.clear();
  EXPECT_TRUE(grid.SaveBookmarkAndNotify());
  EXPECT_EQ(grid.log, (Texts{"bookmark"}));
  grid.log.clear();
  // The bookmark already stands on this record, so there is nothing to save and nothing to tell.
  EXPECT_FALSE(grid.SaveBookmarkAndNotify());
  EXPECT_TRUE(grid.log.empty());
}

TEST(DataControllerBookmarkTest, GotoBookmarkIfAvailable) {
  TFileGrid grid;
  grid.AddRows({{"a", 1}, {"b", 2}, {"c", 3}});
  grid.ChangeFocusedRowIndex(2);
  // Without a bookmark the call must leave the focus where it was, at row 2.
  EXPECT_FALSE(grid.GotoBookmarkIfAvailable());
  EXPECT_EQ(grid.FocusedRowIndex(), 2);
  grid.SaveBookmark();
  // The focus moves off the bookmarked row first, so that its return to row 2 proves the jump.
  grid.ChangeFocusedRowIndex(0);
  EXPECT_TRUE(grid.GotoBookmarkIfAvailable());
  EXPECT_EQ(grid.FocusedRowIndex(), 2);
}

TEST(DataControllerSelectionTest, DeselectAllClearsTheSelection) {
  TFileGrid grid;
  grid.AddRows({{"a", 1}, {"b", 2}, {"c", 3}});
  // In single select the count follows the focused row, so three selected rows need multi-select.
  grid.SetMultiSelect(true);
  grid.SelectAll();
  ASSERT_EQ(grid.GetSelectedCount(), 3);
  grid.DeselectAll();
  EXPECT_EQ(grid.GetSelectedCount(), 0);
}

TEST(DataControllerActionTest, TheBaseControllerTakesNoAction) {
  TFileGrid grid;
  TObject action;
  EXPECT_FALSE(grid.ExecuteAction(&action));
  EXPECT_FALSE(grid.UpdateAction(&action));
}

}  // namespace
