// The file list's selection as the user sees it in the main window: the
// row in the selection colour is the focused row from the moment the grid
// has the keyboard focus, it follows real clicks and arrow keys before and
// after a header click sorted the list, and Delete with OK removes exactly
// that row.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "app/main_window_win.h"
#include "grid/table_view/grid_column_headers_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "tests/app/main_window_fixture.h"
#include "tests/grid/grid_row_selection_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_script.h"

namespace main_window_selection_win_test {

// One user action and the row it must leave focused.
struct Move {
  std::string name;
  std::function<void()> act;
  int32_t focused;
};

class MainWindowSelectionTest : public MainWindowFixture {
 protected:
  // The main window with five files dropped, in the order z1 ... z5.
  TfmMain& OpenWindowWithFiles() {
    WriteBothFiles("", "[Drucker]\r\nName=Datei\r\n[PDFReader]\r\nPauseToDestroy=0\r\n");
    TfmMain& form = CreateMainWindow();
    SetForegroundWindow(form.Handle());
    test_support::PumpMessagesUntilIdle();
    Drop(form, {MakeDocument("z1.pdf"), MakeDocument("z2.pdf"), MakeDocument("z3.pdf"), MakeDocument("z4.pdf"),
                MakeDocument("z5.pdf")});
    return form;
  }

  static TlxGridTableController& Controller(TfmMain& form) {
    return *static_cast<TlxGridTableController*>(form.lxGridDBDateien->Controller());
  }
  static TlxGridSite& Site(TfmMain& form) { return *form.lxGridDBDateien->Site(); }

  static std::vector<int32_t> RowsShownSelected(TfmMain& form) {
    return grid_row_selection::RowsShownIn(*form.lxGridDBDateien, *form.lxGridDBDateienDatei,
                                           grid_row_selection::SelectionColor(*form.lxGridDBDateien));
  }

  // A real click into the row's "Datei" cell.
  static void ClickRow(TfmMain& form, int32_t row) {
    const POINT point = grid_row_selection::RowPoint(*form.lxGridDBDateien, *form.lxGridDBDateienDatei, row);
    ASSERT_GE(point.x, 0) << "row " << row << " is not laid out";
    grid_row_selection::InputClickHolding(Site(form).Handle(), point, grid_row_selection::Held::kNone);
  }

  // A real click on the "Datei" header, which sorts by it.
  static void ClickDateiHeader(TfmMain& form) {
    TlxGridHeaderViewInfo* header =
        static_cast<TlxGridTableViewInfo*>(form.lxGridDBDateien->ViewInfo())->HeaderViewInfo();
    const TRect bounds = header->GetItem(form.lxGridDBDateienDatei->VisibleIndex())->BoundsRect;
    test_support::InputClick(Site(form).Handle(), POINT{bounds.Left + 12, bounds.Top + bounds.Height() / 2});
    test_support::PumpUntil([&form] { return form.lxGridDBDateien->SortedColumnCount() == 1; }, 5000);
    test_support::PumpMessagesUntilIdle();
  }

  // Runs each move and checks that the screen shows the focused row, and
  // only it, in the selection colour.
  static void RunMoves(TfmMain& form, const std::vector<Move>& moves) {
    for (const Move& move : moves) {
      move.act();
      test_support::PumpUntil([&] { return Controller(form).FocusedRecordIndex() == move.focused; }, 5000);
      test_support::PumpMessagesUntilIdle();
      ASSERT_EQ(Controller(form).FocusedRecordIndex(), move.focused) << move.name;
      EXPECT_EQ(RowsShownSelected(form), std::vector<int32_t>{move.focused}) << move.name;
    }
  }

  // Delete as the keyboard delivers it to the grid, answered with OK;
  // returns what the confirmation said.
  static std::string DeleteWithOk(TfmMain& form) {
    grid_row_selection::DeleteConfirmation seen;
    grid_row_selection::AnswerDeleteConfirmation(&seen, true);
    EXPECT_EQ(GetFocus(), Site(form).Handle());
    test_support::InputKey(VK_DELETE);
    test_support::PumpUntil([] { return !test_support::ModalScriptPending(); }, 5000);
    test_support::PumpMessagesUntilIdle();
    return seen.text;
  }

  // The paths shown, without the one in `row`.
  static std::vector<std::string> PathsWithout(TfmMain& form, int32_t row) {
    std::vector<std::string> paths = ShownPaths(form);
    paths.erase(paths.begin() + row);
    return paths;
  }
};

// Files dropped while another control has the focus: the click that gives
// the grid the focus marks the clicked file, and Delete removes that one.
TEST_F(MainWindowSelectionTest, TheFileClickedInTheUnfocusedGridShowsSelectedAndDeleteRemovesIt) {
  TfmMain& form = OpenWindowWithFiles();
  form.cbPrinterSelect->SetFocus();
  test_support::PumpMessagesUntilIdle();
  ASSERT_NE(GetFocus(), Site(form).Handle());
  RunMoves(form, {{"click on row 2", [&form] { ClickRow(form, 2); }, 2}});
  EXPECT_EQ(GetFocus(), Site(form).Handle());

  const std::vector<std::string> kept = PathsWithout(form, 2);
  EXPECT_EQ(DeleteWithOk(form), "Delete record?");
  EXPECT_EQ(ShownPaths(form), kept);
  EXPECT_EQ(form.Files().Paths(), kept);
  const int32_t next = Controller(form).FocusedRecordIndex();
  ASSERT_GE(next, 0);
  EXPECT_EQ(RowsShownSelected(form), std::vector<int32_t>{next});
}

// The grid given the focus by the program (the keyboard focus without a
// click) shows its focused file selected at once.
TEST_F(MainWindowSelectionTest, TheFocusedFileShowsSelectedAsSoonAsTheGridHasTheKeyboardFocus) {
  TfmMain& form = OpenWindowWithFiles();
  form.cbPrinterSelect->SetFocus();
  test_support::PumpMessagesUntilIdle();
  Site(form).SetFocus();
  test_support::PumpMessagesUntilIdle();
  ASSERT_EQ(GetFocus(), Site(form).Handle());
  const int32_t focused = Controller(form).FocusedRecordIndex();
  ASSERT_GE(focused, 0);
  EXPECT_EQ(RowsShownSelected(form), std::vector<int32_t>{focused});
}

// Before and after a header click sorted the list, the selection colour
// moves with every click and key, and Delete removes the row it marks.
TEST_F(MainWindowSelectionTest, TheSelectionColourFollowsClicksAndKeysBeforeAndAfterSortingAndDeleteRemovesThatRow) {
  TfmMain& form = OpenWindowWithFiles();
  RunMoves(form, {
                     {"click on row 1", [&form] { ClickRow(form, 1); }, 1},
                     {"Down", [] { test_support::InputKey(VK_DOWN); }, 2},
                     {"Up", [] { test_support::InputKey(VK_UP); }, 1},
                 });
  ClickDateiHeader(form);
  RunMoves(form, {
                     {"click on row 3 after sorting", [&form] { ClickRow(form, 3); }, 3},
                     {"Up after sorting", [] { test_support::InputKey(VK_UP); }, 2},
                     {"Up after sorting", [] { test_support::InputKey(VK_UP); }, 1},
                     {"click on row 4 after sorting", [&form] { ClickRow(form, 4); }, 4},
                     {"Home after sorting", [] { test_support::InputKey(VK_HOME); }, 0},
                     {"Down after sorting", [] { test_support::InputKey(VK_DOWN); }, 1},
                 });

  const std::vector<std::string> kept = PathsWithout(form, 1);
  EXPECT_EQ(DeleteWithOk(form), "Delete record?");
  EXPECT_EQ(ShownPaths(form), kept);
  const int32_t next = Controller(form).FocusedRecordIndex();
  ASSERT_GE(next, 0);
  EXPECT_EQ(RowsShownSelected(form), std::vector<int32_t>{next});
}

}  // namespace main_window_selection_win_test
