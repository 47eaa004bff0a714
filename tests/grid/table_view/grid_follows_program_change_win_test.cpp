// The grid's rows are the dataset's records, with real input, when the
// program's code that runs inside the grid's own work changes them: an
// AfterInsert of the user's Insert that appends instead, whose new row the
// grid shows where the dataset holds it while the insert is open; an
// AfterScroll of the grid's move that deletes the record it reached and
// raises, whose error is told once while the grid shows the records left.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/db/db_data_controller.h"
#include "grid/table_view/grid_table_options_win.h"
#include "platform/db/data_set.h"
#include "tests/grid/table_view/grid_real_input_win.h"

namespace grid_follows_program_change_win_test {

using grid_cell_typing::PressKey;
using grid_real_input::InputText;
using grid_real_input::Texts;
using Keys = std::vector<int32_t>;

// The key a new record, not yet given one, is listed with.
constexpr int32_t kNew = 0;

class GridFollowsProgramChangeTest : public grid_real_input::RealInputGridTest,
                                     public testing::WithParamInterface<const char*> {
 protected:
  void Configure() override {
    grid_real_input::RealInputGridTest::Configure();
    view_->OptionsData()->SetEditing(true);
    view_->OptionsData()->SetInserting(true);
    static_cast<TlxDBDataController&>(*Data()).SetKeyFieldNames(GetParam());
  }

  int32_t CursorKey() const { return files_->sortkey->IsNull() ? kNew : files_->sortkey->AsInteger(); }

  // The keys of the records the dataset shows, an open insert's new record
  // among them; neither the cursor moves nor the program's handlers run.
  Keys DataSetKeys() {
    TDataSet& files = *files_->cds;
    Keys keys;
    for (int32_t position = 0; position < files.DisplayCount(); ++position) {
      files.SelectDisplayRecord(position);
      keys.push_back(CursorKey());
    }
    files.SelectDisplayRecord(files.DisplayCursor());
    return keys;
  }

  void ExpectShowsTheDataSetsRecords() {
    EXPECT_EQ(ShownKeys(), DataSetKeys());
    EXPECT_EQ(FocusedKey(), CursorKey());
  }
};

TEST_P(GridFollowsProgramChangeTest, AnAfterInsertThatAppendsShowsTheNewRowWhereTheDataSetHoldsIt) {
  ClickAt(CellPoint(datei_, 2));
  ASSERT_EQ(FocusedKey(), 3);
  bool armed = true;
  files_->cds->AfterInsert = [&armed](TDataSet* files) {
    if (std::exchange(armed, false))
      files->Append();
  };
  const grid_real_input::TToldErrors told;

  PressKey(VK_INSERT);
  ASSERT_EQ(files_->cds->State(), dsInsert);
  EXPECT_EQ(DataSetKeys(), (Keys{1, 2, 3, 4, 5, 6, 7, 8, kNew}));
  ExpectShowsTheDataSetsRecords();

  // What the user types goes into the new record, which the post keeps
  // where the row showed it.
  Controller()->SetFocusedItem(datei_);
  InputText("neu");
  PressKey(VK_RETURN);
  Data()->PostIfEditing();
  EXPECT_EQ(files_->cds->State(), dsBrowse);
  EXPECT_EQ(files_->datei->AsString(), "neu");
  EXPECT_EQ(told.All(), Texts{});
  ExpectShowsTheDataSetsRecords();
}

TEST_P(GridFollowsProgramChangeTest, AnAfterScrollThatDeletesAndRaisesIsToldOnceOverTheRecordsLeft) {
  ClickAt(CellPoint(datei_, 2));
  ASSERT_EQ(FocusedKey(), 3);
  bool armed = true;
  Keys shown_while_told;
  files_->cds->AfterScroll = [this, &armed](TDataSet* files) {
    if (CursorKey() != 4 || !std::exchange(armed, false))
      return;
    files->Delete();
    throw Exception("Datei 4 ist gesperrt.");
  };
  // The grid's rows when the error is told: the user reads the box over
  // them.
  const grid_real_input::TToldErrors told;
  const TExceptionEvent tell = Application->OnException;
  Application->OnException = [this, &shown_while_told, tell](TObject* sender, const Exception& error) {
    shown_while_told = ShownKeys();
    tell(sender, error);
  };

  PressKey(VK_DOWN);
  files_->cds->AfterScroll = nullptr;
  EXPECT_FALSE(armed) << "the move reached file 4";
  EXPECT_EQ(told.All(), Texts{"Datei 4 ist gesperrt."});
  EXPECT_EQ(shown_while_told, (Keys{1, 2, 3, 5, 6, 7, 8}));
  ExpectShowsTheDataSetsRecords();
}

INSTANTIATE_TEST_SUITE_P(Keyings, GridFollowsProgramChangeTest, testing::Values("Sortkey", ""),
                         [](const testing::TestParamInfo<const char*>& param) {
                           return std::string(*param.param == '\0' ? "ByPlace" : "ByKey");
                         });

}  // namespace grid_follows_program_change_win_test
