// The selection as the user sees it on the file list's kind of grid: real
// clicks and keys (SendInput) move the focus and the selection, and after
// each move the screen shows exactly the focused row and the selected rows
// in the selection colour, as the focused record is drawn selected; Delete
// with OK then removes exactly the rows shown selected.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "platform/toolkit/buttons.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/grid/grid_row_selection_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_script.h"

namespace grid_selection_colors_win_test {

using grid_row_selection::Held;

// One user action and the focus and selection it must leave.
struct Step {
  std::string name;
  std::function<void()> act;
  int32_t focused;
  std::vector<int32_t> selected;
};

// The main window's view (whole rows, nothing edited) over 28 files, more
// than the site shows, so that moves also scroll.
class GridSelectionColorsTest : public grid_file_list_form::FileListGridTest {
 protected:
  void Configure() override { view_->OptionsSelection()->SetCellSelect(false); }

  void TearDown() override {
    test_support::StopModalScript();
    FileListGridTest::TearDown();
  }

  // A real click into the row (which must be laid out), holding a
  // modifier when asked.
  void ClickRow(int32_t row, Held held = Held::kNone) {
    const POINT point = grid_row_selection::RowPoint(*view_, *datei_, row);
    ASSERT_GE(point.x, 0) << "row " << row << " is not laid out";
    grid_row_selection::InputClickHolding(site_->Handle(), point, held);
  }

  static void PressKey(UINT key, bool shift = false, bool control = false) {
    test_support::InputKey(key, shift, control);
  }

  std::vector<int32_t> SelectedRows() const {
    std::vector<int32_t> rows;
    for (int32_t i = 0; i < Controller()->SelectedRecordCount(); ++i)
      rows.push_back(Data()->GetSelectedRowIndex(i));
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  // Rows of the view data laid out in full in the site.
  std::set<int32_t> RowsLaidOut() const {
    std::set<int32_t> rows;
    for (int32_t i = 0; i < Rows()->Count(); ++i)
      if (TlxCustomGridRecordViewInfo* row = Rows()->ExistingItem(i);
          row != nullptr && row->BoundsRect.Bottom <= site_->ClientHeight())
        rows.insert(row->GridRecord()->Index());
    return rows;
  }

  // The rows the selection colour must mark, among those laid out.
  std::vector<int32_t> RowsMeantSelectedInView() const {
    const std::set<int32_t> laid_out = RowsLaidOut();
    std::vector<int32_t> rows;
    for (int32_t row : grid_row_selection::RowsMeantSelected(*view_))
      if (laid_out.count(row) != 0)
        rows.push_back(row);
    return rows;
  }

  std::vector<int32_t> RowsShownSelected() const {
    return grid_row_selection::RowsShownIn(*view_, *datei_, grid_row_selection::SelectionColor(*view_));
  }

  // Runs each step, waits until the focus and the selection are what it
  // asks, and checks that the screen marks exactly those rows.
  void RunSteps(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      step.act();
      test_support::PumpUntil(
          [&] { return Controller()->FocusedRecordIndex() == step.focused && SelectedRows() == step.selected; }, 5000);
      test_support::PumpMessagesUntilIdle();
      ASSERT_EQ(Controller()->FocusedRecordIndex(), step.focused) << step.name;
      ASSERT_EQ(SelectedRows(), step.selected) << step.name;
      EXPECT_EQ(RowsShownSelected(), RowsMeantSelectedInView()) << step.name;
    }
  }

  int32_t KeyOfRow(int32_t row) const { return view_->ViewData()->Records(row)->GetValue(nr_->Index()).AsInteger(); }

  std::vector<int32_t> KeysOfRows(const std::vector<int32_t>& rows) const {
    std::vector<int32_t> keys;
    for (int32_t row : rows)
      keys.push_back(KeyOfRow(row));
    return keys;
  }

  std::vector<int32_t> ShownKeys() const {
    std::vector<int32_t> keys;
    for (int32_t row = 0; row < Data()->GetRowCount(); ++row)
      keys.push_back(KeyOfRow(row));
    return keys;
  }

  // Delete through the keyboard, answered with OK.
  grid_row_selection::DeleteConfirmation DeleteWithOk() {
    grid_row_selection::DeleteConfirmation seen;
    grid_row_selection::AnswerDeleteConfirmation(&seen, true);
    EXPECT_EQ(GetFocus(), site_->Handle());
    PressKey(VK_DELETE);
    test_support::PumpUntil([] { return !test_support::ModalScriptPending(); }, 5000);
    test_support::PumpMessagesUntilIdle();
    return seen;
  }

  // The shown keys without those of `rows`.
  std::vector<int32_t> KeysWithout(const std::vector<int32_t>& rows) const {
    const std::vector<int32_t> gone = KeysOfRows(rows);
    std::vector<int32_t> kept;
    for (int32_t key : ShownKeys())
      if (std::find(gone.begin(), gone.end(), key) == gone.end())
        kept.push_back(key);
    return kept;
  }
};

// The grid laid out and painted while another control has the keyboard
// focus, its dataset's cursor on the third row.
class GridSelectionColorsBeforeFocusTest : public GridSelectionColorsTest {
 protected:
  void BuildView() override {
    GridSelectionColorsTest::BuildView();
    other_ = new TButton(form_);
    other_->SetParent(form_);
    other_->SetBounds(10, 340, 90, 25);
  }

  void AfterShow() override {
    SetForegroundWindow(form_->Handle());
    files_->cds->SetRecNo(3);
    other_->SetFocus();
    test_support::PumpMessagesUntilIdle();
    Calculate();
  }

  TButton* other_ = nullptr;
};

// The first paint after the grid takes the keyboard focus shows the
// focused row selected; no layout change (a header click) is needed.
TEST_F(GridSelectionColorsBeforeFocusTest, TheFocusedRowShowsSelectedAsSoonAsTheGridHasTheFocus) {
  ASSERT_NE(GetFocus(), site_->Handle());
  ASSERT_EQ(Controller()->FocusedRecordIndex(), 2);
  FocusSite();
  ASSERT_EQ(GetFocus(), site_->Handle());
  EXPECT_EQ(RowsShownSelected(), std::vector<int32_t>{2});
}

// The click that gives the grid the focus also moves it to another row:
// that row, not the one focused before, shows selected.
TEST_F(GridSelectionColorsBeforeFocusTest, AClickIntoTheUnfocusedGridShowsTheClickedRowSelected) {
  ASSERT_NE(GetFocus(), site_->Handle());
  RunSteps({{"click on row 5", [this] { ClickRow(5); }, 5, {5}}});
  EXPECT_EQ(GetFocus(), site_->Handle());
  EXPECT_EQ(RowsShownSelected(), std::vector<int32_t>{5});
}

TEST_F(GridSelectionColorsTest, EveryFocusMoveByClickKeyOrCodeRepaintsTheRowThatLostItAndTheOneThatGainedIt) {
  // Without multi-selection the focused row is the one selected row.
  const auto single = [](int32_t row) { return std::vector<int32_t>{row}; };
  RunSteps({
      {"click on row 4", [this] { ClickRow(4); }, 4, single(4)},
      {"Down", [] { PressKey(VK_DOWN); }, 5, single(5)},
      {"Down", [] { PressKey(VK_DOWN); }, 6, single(6)},
      {"Up", [] { PressKey(VK_UP); }, 5, single(5)},
      {"click on row 1", [this] { ClickRow(1); }, 1, single(1)},
      {"End (scrolls)", [] { PressKey(VK_END); }, 27, single(27)},
      {"Home (scrolls back)", [] { PressKey(VK_HOME); }, 0, single(0)},
      {"the controller focusing row 3", [this] { Controller()->SetFocusedRecordIndex(3); }, 3, single(3)},
      {"the data controller focusing row 8", [this] { Data()->ChangeFocusedRowIndex(8); }, 8, single(8)},
      {"the dataset's cursor on row 2", [this] { files_->cds->SetRecNo(3); }, 2, single(2)},
  });
}

TEST_F(GridSelectionColorsTest, DeleteWithOkRemovesTheRowShownSelected) {
  RunSteps({
      {"click on row 4", [this] { ClickRow(4); }, 4, {4}},
      {"Down", [] { PressKey(VK_DOWN); }, 5, {5}},
      {"Down", [] { PressKey(VK_DOWN); }, 6, {6}},
  });
  ASSERT_EQ(RowsShownSelected(), std::vector<int32_t>{6});
  const std::vector<int32_t> kept = KeysWithout({6});

  const grid_row_selection::DeleteConfirmation seen = DeleteWithOk();
  EXPECT_EQ(seen.text, "Delete record?");
  EXPECT_EQ(ShownKeys(), kept);
  // The row that took the focus shows selected at once.
  EXPECT_EQ(RowsShownSelected(), RowsMeantSelectedInView());
  EXPECT_EQ(RowsShownSelected().size(), 1u);
}

// Several rows selected by Shift and Ctrl with clicks and keys.
class GridMultiSelectionColorsTest : public GridSelectionColorsTest {
 protected:
  void Configure() override {
    GridSelectionColorsTest::Configure();
    view_->OptionsSelection()->SetMultiSelect(true);
  }
};

TEST_F(GridMultiSelectionColorsTest, TheSelectedRowsAndTheFocusedRowShowSelectedAndDeleteRemovesExactlyThem) {
  RunSteps({
      {"click on row 1", [this] { ClickRow(1); }, 1, {1}},
      {"Down", [] { PressKey(VK_DOWN); }, 2, {2}},
      {"Down", [] { PressKey(VK_DOWN); }, 3, {3}},
      {"Shift+Down", [] { PressKey(VK_DOWN, true); }, 4, {3, 4}},
      {"Shift+Down", [] { PressKey(VK_DOWN, true); }, 5, {3, 4, 5}},
      {"Shift+click on row 7", [this] { ClickRow(7, Held::kShift); }, 7, {3, 4, 5, 6, 7}},
      // Ctrl+click on a selected row unselects it; the row keeps the focus
      // and with it the selection colour.
      {"Ctrl+click on row 4", [this] { ClickRow(4, Held::kControl); }, 4, {3, 5, 6, 7}},
      {"Ctrl+click on row 10", [this] { ClickRow(10, Held::kControl); }, 10, {3, 5, 6, 7, 10}},
      {"Ctrl+Down", [] { PressKey(VK_DOWN, false, true); }, 11, {3, 5, 6, 7, 10}},
      {"Ctrl+Space", [] { PressKey(VK_SPACE, false, true); }, 11, {3, 5, 6, 7, 10, 11}},
  });
  ASSERT_EQ(RowsShownSelected(), (std::vector<int32_t>{3, 5, 6, 7, 10, 11}));
  const std::vector<int32_t> kept = KeysWithout({3, 5, 6, 7, 10, 11});

  const grid_row_selection::DeleteConfirmation seen = DeleteWithOk();
  EXPECT_EQ(seen.text, "Delete all selected records?");
  EXPECT_EQ(ShownKeys(), kept);
  EXPECT_EQ(RowsShownSelected(), RowsMeantSelectedInView());
}

TEST_F(GridMultiSelectionColorsTest, APlainClickOrKeyLeavesOnlyTheNewFocusedRowShownSelected) {
  RunSteps({
      {"click on row 2", [this] { ClickRow(2); }, 2, {2}},
      {"Shift+click on row 6", [this] { ClickRow(6, Held::kShift); }, 6, {2, 3, 4, 5, 6}},
      {"click on row 9", [this] { ClickRow(9); }, 9, {9}},
      {"Shift+Up", [] { PressKey(VK_UP, true); }, 8, {8, 9}},
      {"Down", [] { PressKey(VK_DOWN); }, 9, {9}},
      {"Ctrl+A", [] { PressKey('A', false, true); }, 9,
       [] {
         std::vector<int32_t> all(28);
         for (int32_t i = 0; i < 28; ++i)
           all[static_cast<size_t>(i)] = i;
         return all;
       }()},
      {"Up", [] { PressKey(VK_UP); }, 8, {8}},
  });
}

}  // namespace grid_selection_colors_win_test
