// A press on a row while another record is edited posts that record first.
// When the post re-sorts the rows, the row pressed then shows another
// record; the grid's focus and the dataset's cursor must still both go to
// the record that was under the mouse, whether the press ends in a drag
// that loses the capture or is a right click.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "data/data_controller.h"
#include "grid/grid_records_win.h"
#include "grid/grid_rows_win.h"
#include "grid/grid_table_controller_win.h"
#include "grid/grid_table_options_win.h"
#include "grid/table_cells_win.h"
#include "grid/table_items_win.h"
#include "grid/table_view_info_win.h"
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

}  // namespace grid_focus_after_post_win_test
