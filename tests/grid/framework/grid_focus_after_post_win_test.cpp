// A press on a row while another record is edited posts that record first.
// When the post re-sorts the rows, the row pressed then shows another
// record; the grid's focus and the dataset's cursor must still both go to
// the record that was under the mouse, whether the press ends in a drag
// that loses the capture or is a right click. When the post regroups the
// rows, a pressed group row must stay that group's row.
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "data/controller/data_controller.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/record_view/table_cells_win.h"
#include "grid/record_view/table_items_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/platform/db/file_list.h"
#include "tests/support/message_pump.h"

namespace grid_focus_after_post_win_test {

// Eight files sorted by size (100 ... 800): the third, edited to 900,
// moves to the end, and every row after it moves up by one.
class FocusAfterPostTest : public grid_file_list_form::FileListGridTest {
 protected:
  int RowCount() const override { return 8; }

  void Configure() override {
    view_->OptionsData()->SetEditing(true);
    view_->OptionsSelection()->SetCellSelect(true);
    view_->OptionsBehavior()->SetImmediateEditor(false);
    groesse_->SetSortOrder(soAscending);
  }

  TlxCustomDataController* Data() const { return view_->DataController(); }

  int32_t KeyOfRecord(int32_t record) const { return Data()->GetValue(record, nr_->Index()).AsInteger(); }

  int32_t KeyAtRow(int32_t row) const { return KeyOfRecord(Data()->GetRowInfo(row).RecordIndex); }

  // The middle of the "Datei" cell of a row, in site coordinates.
  LPARAM RowPoint(int32_t row) {
    TlxCustomGridRecord* record = view_->ViewData()->Records(row);
    EXPECT_TRUE(record != nullptr && record->ViewInfo() != nullptr) << "row " << row;
    if (record == nullptr || record->ViewInfo() == nullptr)
      return 0;
    const TRect bounds = record->ViewInfo()->GetCellViewInfoByItem(datei_)->BoundsRect;
    return MAKELPARAM(bounds.Left + 10, (bounds.Top + bounds.Bottom) / 2);
  }

  // The third file is being edited to the largest size, not posted yet.
  void EditThirdToLargest() {
    ASSERT_EQ(KeyAtRow(2), 3);
    Data()->ChangeFocusedRowIndex(2);
    Data()->Edit();
    ASSERT_TRUE(Data()->SetEditingValue(groesse_->Index(), Variant(900.0)));
    ASSERT_TRUE(Data()->IsEditing());
    ASSERT_EQ(files_->cds->State(), dsEdit);
  }

  void ExpectFocusAndCursorOnKey(int32_t key) {
    test_support::PumpMessagesUntilIdle();
    EXPECT_EQ(files_->cds->State(), dsBrowse);
    EXPECT_EQ(KeyAtRow(Data()->GetRowCount() - 1), 3) << "the post moved the edited file to the end";
    EXPECT_EQ(KeyOfRecord(Data()->FocusedRecordIndex()), key);
    EXPECT_EQ(files_->sortkey->AsInteger(), key) << "the dataset's cursor";
    TlxCustomGridRecord* focused = Controller()->GetFocusedRecord();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->GetValue(nr_->Index()).AsInteger(), key) << "the focused row of the view";
  }
};

TEST_F(FocusAfterPostTest, ADragThatLosesTheCaptureFocusesThePressedRecord) {
  EditThirdToLargest();
  const LPARAM at = RowPoint(4);
  ASSERT_EQ(KeyAtRow(4), 5);
  SendMessageW(site_->Handle(), WM_MOUSEMOVE, 0, at);
  SendMessageW(site_->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  test_support::PumpMessagesUntilIdle();
  for (int step = 1; step <= 3; ++step)
    SendMessageW(site_->Handle(), WM_MOUSEMOVE, MK_LBUTTON, at + MAKELPARAM(4 * step, 3 * step));
  ReleaseCapture();
  SendMessageW(site_->Handle(), WM_LBUTTONUP, 0, at);
  ExpectFocusAndCursorOnKey(5);
}

TEST_F(FocusAfterPostTest, ARightClickFocusesTheClickedRecord) {
  EditThirdToLargest();
  const LPARAM at = RowPoint(6);
  ASSERT_EQ(KeyAtRow(6), 7);
  SendMessageW(site_->Handle(), WM_MOUSEMOVE, 0, at);
  SendMessageW(site_->Handle(), WM_RBUTTONDOWN, MK_RBUTTON, at);
  SendMessageW(site_->Handle(), WM_RBUTTONUP, 0, at);
  ExpectFocusAndCursorOnKey(7);
}

// A row before the edited one does not move: the plain case stays plain.
TEST_F(FocusAfterPostTest, APressAboveTheEditedRowFocusesThatRow) {
  EditThirdToLargest();
  const LPARAM at = RowPoint(1);
  SendMessageW(site_->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(site_->Handle(), WM_LBUTTONUP, 0, at);
  ExpectFocusAndCursorOnKey(2);
}

// Six files grouped by size, two to a group, all groups expanded: rows
// G100, f1, f2, G200, f3, f4, G300, f5, f6.
class FocusOnGroupAfterPostTest : public grid_file_list_form::FileListGridTest {
 protected:
  int RowCount() const override { return 0; }

  void Configure() override {
    for (int key = 1; key <= 6; ++key)
      files_->Add("C:\\g" + std::to_string(key) + ".pdf", 100.0 * ((key + 1) / 2), EncodeDate(2024, 1, key), key);
    view_->OptionsView()->SetGroupByBox(true);
    view_->OptionsData()->SetEditing(true);
    view_->OptionsSelection()->SetCellSelect(true);
    view_->OptionsBehavior()->SetImmediateEditor(false);
    groesse_->SetGroupIndex(0);
  }

  TlxCustomDataController* Data() const { return view_->DataController(); }

  int32_t KeyOfRecord(int32_t record) const { return Data()->GetValue(record, nr_->Index()).AsInteger(); }

  bool IsGroupRow(int32_t row) const { return Data()->GetRowInfo(row).Level < Data()->Groups().GroupedItemCount(); }

  // A point well inside a row, right of a group row's expand button.
  LPARAM RowPoint(int32_t row) {
    TlxCustomGridRecord* record = view_->ViewData()->Records(row);
    EXPECT_TRUE(record != nullptr && record->ViewInfo() != nullptr) << "row " << row;
    if (record == nullptr || record->ViewInfo() == nullptr)
      return 0;
    const TRect bounds = record->ViewInfo()->BoundsRect;
    return MAKELPARAM(bounds.Left + 200, (bounds.Top + bounds.Bottom) / 2);
  }

  // The file with `key` is being edited to `size`, not posted yet.
  void EditSize(int32_t key, double size) {
    Data()->Groups().FullExpand();
    test_support::PumpMessagesUntilIdle();
    const int32_t row = Data()->GetRowIndexByRecordIndex(key - 1, false);
    ASSERT_GE(row, 0);
    ASSERT_FALSE(IsGroupRow(row));
    Data()->ChangeFocusedRowIndex(row);
    Data()->Edit();
    ASSERT_TRUE(Data()->SetEditingValue(groesse_->Index(), Variant(size)));
    ASSERT_EQ(files_->cds->State(), dsEdit);
  }

  void Press(UINT down, UINT up, WPARAM keys, int32_t row) {
    const LPARAM at = RowPoint(row);
    const WPARAM button = down == WM_RBUTTONDOWN ? MK_RBUTTON : MK_LBUTTON;
    SendMessageW(site_->Handle(), WM_MOUSEMOVE, keys, at);
    SendMessageW(site_->Handle(), down, keys | button, at);
    SendMessageW(site_->Handle(), up, keys, at);
    test_support::PumpMessagesUntilIdle();
  }

  // The focus is on a group row of files of `size`, and the dataset's
  // cursor is on the record that row stands for.
  void ExpectGroupRowOfSizeFocused(double size) {
    EXPECT_EQ(files_->cds->State(), dsBrowse);
    const int32_t row = Data()->FocusedRowIndex();
    ASSERT_GE(row, 0);
    EXPECT_TRUE(IsGroupRow(row)) << "row " << row;
    EXPECT_EQ(Data()->GetRowInfo(row).RecordIndex, Data()->FocusedRecordIndex());
    EXPECT_EQ(Data()->GetValue(Data()->FocusedRecordIndex(), groesse_->Index()).AsDouble(), size);
    EXPECT_EQ(files_->sortkey->AsInteger(), KeyOfRecord(Data()->FocusedRecordIndex())) << "the dataset's cursor";
    EXPECT_EQ(files_->groesse->AsFloat(), size) << "the dataset's cursor";
  }
};

struct TPress {
  const char* name;
  UINT down;
  UINT up;
  WPARAM keys;
};

void PrintTo(const TPress& press, std::ostream* out) { *out << press.name; }

class FocusOnPressedGroupAfterPostTest : public FocusOnGroupAfterPostTest,
                                         public ::testing::WithParamInterface<TPress> {};

// The fifth file goes to a new first group (50): the group row of 200, at
// row 3 when pressed, moves to row 5, and row 3 then shows the first file.
TEST_P(FocusOnPressedGroupAfterPostTest, APressedGroupRowStaysFocusedWhenThePostRegroups) {
  EditSize(5, 50.0);
  ASSERT_TRUE(IsGroupRow(3));
  ASSERT_EQ(KeyOfRecord(Data()->GetRowInfo(3).RecordIndex), 3);
  Press(GetParam().down, GetParam().up, GetParam().keys, 3);
  ExpectGroupRowOfSizeFocused(200.0);
  EXPECT_EQ(Data()->FocusedRowIndex(), 5);
  EXPECT_EQ(files_->sortkey->AsInteger(), 3);
}

INSTANTIATE_TEST_SUITE_P(Presses, FocusOnPressedGroupAfterPostTest,
                         ::testing::Values(TPress{"ShiftRightClick", WM_RBUTTONDOWN, WM_RBUTTONUP, MK_SHIFT},
                                           TPress{"RightClick", WM_RBUTTONDOWN, WM_RBUTTONUP, 0},
                                           TPress{"ShiftLeftClick", WM_LBUTTONDOWN, WM_LBUTTONUP, MK_SHIFT}),
                         [](const ::testing::TestParamInfo<TPress>& press) { return std::string(press.param.name); });

}  // namespace grid_focus_after_post_win_test
