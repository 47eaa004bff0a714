#include <gtest/gtest.h>

#include "tests/data/db/db_data_test_grid.h"

namespace {

using db_data_test::TFileListGrid;
using db_data_test::TTestDBGrid;
using Keys = std::vector<int32_t>;

// A second view of the file list that identifies records by "Sortkey" and
// leaves the cursor alone, so that it learns of the dataset's changes only
// from its data-set-changed notifications.
struct TKeyedSecondView {
  explicit TKeyedSecondView(TDataSource* source) {
    datei = grid.AddColumn("Datei");
    grid.sortkey = grid.AddColumn("Sortkey");
    grid.SetKeyFieldNames("Sortkey");
    grid.DataModeController().SetSyncMode(false);
    grid.SetDataSource(source);
    grid.TakeLoads();
  }

  TTestDBGrid grid;
  int32_t datei = 0;
};

// Focusing a row of a grid-mode view posts the pending edit while that
// view locates its record. The keyed view does not wait for a load of the
// grid-mode view (none follows a locate): it reloads at once.
TEST(DBDataSharedDataSetTest, APostMadeWhileAGridModeViewLocatesReachesTheOtherView) {
  TFileListGrid fixture;
  fixture.BindTwentyInGridMode();
  TKeyedSecondView second(fixture.files.source);
  fixture.files.cds->Edit();
  fixture.files.datei->SetAsString("C:\\neu.pdf");
  ASSERT_EQ(second.grid.Column(second.datei)[0], "C:\\f1.pdf");

  fixture.grid.ChangeFocusedRowIndex(3);

  EXPECT_EQ(fixture.files.cds->State(), dsBrowse);
  EXPECT_EQ(fixture.CursorKey(), 4);
  EXPECT_EQ(second.grid.TakeLoads(), 1);
  EXPECT_EQ(second.grid.Column(second.datei)[0], "C:\\neu.pdf");
  EXPECT_EQ(fixture.grid.Column(fixture.datei)[0], "C:\\neu.pdf");
}

// A grid-mode view that holds its own locate lock (as a lookup list does
// while it finds the texts of keys) still follows what the dataset does.
TEST(DBDataSharedDataSetTest, AGridModeViewHoldingItsLocateLockFollowsTheDataSet) {
  TFileListGrid fixture;
  fixture.files.AddRows(5);
  fixture.files.cds->First();
  fixture.grid.DataModeController().SetGridMode(true);
  fixture.Bind();
  ASSERT_EQ(fixture.grid.GetRecordCount(), 5);

  fixture.grid.BeginLocate();
  fixture.files.Add("C:\\neu.pdf", 1, 45000, 6);
  fixture.grid.EndLocate();

  EXPECT_EQ(fixture.grid.GetRecordCount(), 6);
  EXPECT_EQ(fixture.grid.Keys(), (Keys{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(fixture.grid.FocusedKey(), 6);
}

}  // namespace
