// The view's navigator under the user's mouse, with real input: its
// buttons move, insert, edit, post, cancel, delete and refresh the records
// of the main window's grid as the dataset's own moves would, and a post
// that the program refuses is told once and leaves the edit open.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/navigator/grid_navigator_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "platform/db/data_set.h"
#include "tests/grid/table_view/grid_real_input_win.h"

namespace grid_navigator_input_win_test {

using grid_real_input::Texts;

class NavigatorInputTest : public grid_real_input::RealInputGridTest {
 protected:
  void Configure() override {
    RealInputGridTest::Configure();
    view_->OptionsView()->SetNavigator(true);
    view_->OptionsData()->SetEditing(true);
    view_->OptionsData()->SetInserting(true);
    view_->OptionsData()->SetDeleting(true);
    // Without the question, Delete acts within the press and no modal dialog waits for an answer.
    view_->OptionsData()->SetDeletingConfirmation(false);
    for (int32_t kind : {nbkInsert, nbkDelete, nbkEdit, nbkPost, nbkCancel, nbkRefresh})
      view_->NavigatorButtons()->Buttons(kind)->SetVisible(true);
  }
  void AfterShow() override {
    RealInputGridTest::AfterShow();
    // Lays the view out once the base class is done, so that Press finds bounds for the buttons.
    Calculate();
  }

  // Looks the bounds up anew at every press, as the layout may have changed since the last one.
  // The point lies three pixels left of the middle: bounds 100 to 120 give 107.
  void Press(int32_t kind) {
    TlxNavigatorButtonViewInfo* button =
        ViewInfo()->NavigatorViewInfo()->GetButtonInfo(view_->NavigatorButtons()->Buttons(kind));
    ASSERT_NE(button, nullptr);
    const TRect bounds = button->Bounds;
    ClickAt(TPoint((bounds.Left + bounds.Right) / 2 - 3, (bounds.Top + bounds.Bottom) / 2));
  }
};

TEST_F(NavigatorInputTest, EachButtonActsOnTheRecordsAsItsNameSays) {
  // What one press must leave behind. The steps share one grid, so each starts from the state the
  // step before it left, and their order matters.
  struct TStep {
    const char* what;
    int32_t button;
    int32_t focused_row;
    TDataSetState state;
    int32_t records;
    int32_t rows;  // the grid also shows a record being inserted
  };
  // Insert shows the two counts apart: the dataset still has 8 records while the grid has 9 rows,
  // and cancelling brings it back to 8. Delete then removes row 0 and leaves 7 of both.
  const std::vector<TStep> steps = {
      {"last", nbkLast, 7, dsBrowse, 8, 8},     {"first", nbkFirst, 0, dsBrowse, 8, 8},
      {"next", nbkNext, 1, dsBrowse, 8, 8},     {"prior", nbkPrior, 0, dsBrowse, 8, 8},
      {"edit", nbkEdit, 0, dsEdit, 8, 8},       {"cancel the edit", nbkCancel, 0, dsBrowse, 8, 8},
      {"insert", nbkInsert, 0, dsInsert, 8, 9}, {"cancel the insert", nbkCancel, 0, dsBrowse, 8, 8},
      {"delete", nbkDelete, 0, dsBrowse, 7, 7}, {"refresh", nbkRefresh, 0, dsBrowse, 7, 7},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.what);
    Press(step.button);
    EXPECT_EQ(Data()->FocusedRowIndex(), step.focused_row);
    EXPECT_EQ(files_->cds->State(), step.state);
    EXPECT_EQ(files_->cds->RecordCount(), step.records);
    EXPECT_EQ(Data()->GetRowCount(), step.rows);
  }
  // The first file was the one deleted, so the second now stands in row 0.
  EXPECT_EQ(FileOfRow(0), "C:\\f2.pdf");
}

TEST_F(NavigatorInputTest, PostStoresTheEditAndARefusedPostIsToldOnceAndStaysOpen) {
  Press(nbkEdit);
  files_->datei->SetAsString("C:\\neu.pdf");
  Press(nbkPost);
  EXPECT_EQ(files_->cds->State(), dsBrowse);
  EXPECT_EQ(FileOfRow(0), "C:\\neu.pdf");

  // An exception from BeforePost stops the post before anything is stored, which keeps the dataset
  // in dsEdit.
  files_->cds->BeforePost = [](TDataSet*) { throw Exception("Name schon vergeben"); };
  Press(nbkEdit);
  files_->datei->SetAsString("C:\\zwei.pdf");
  // Created before the press so that it is there when the refusal is told. Comparing with a list
  // of one text makes a second telling fail as well.
  const grid_real_input::TToldErrors told;
  Press(nbkPost);
  EXPECT_EQ(told.All(), Texts{"Name schon vergeben"});
  EXPECT_EQ(files_->cds->State(), dsEdit);
  // Taken off before the cancel, so that no later post is refused.
  files_->cds->BeforePost = nullptr;
  Press(nbkCancel);
  EXPECT_EQ(files_->cds->State(), dsBrowse);
  // The cancel drops the refused name, and the row shows the one stored by the first post.
  EXPECT_EQ(FileOfRow(0), "C:\\neu.pdf");
}

}  // namespace grid_navigator_input_win_test
