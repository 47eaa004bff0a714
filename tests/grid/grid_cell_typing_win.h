#pragma once
// Typing into a cell of the main window's grid and leaving it as a user
// does: keys and clicks are real input (SendInput), and the application's
// own loop takes what they queued before the test looks, as a program's
// loop does (dialog keys reach the form there). CellTypingGridTest is the
// main window's grid with the helpers that find a cell, type into it and
// click elsewhere.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "editors/core/edit_control_win.h"
#include "grid/record_view/grid_editing_controller_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/record_view/table_cells_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "platform/toolkit/application.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace grid_cell_typing {

// Lets the application's loop take what the input queued, as the
// program's own loop does.
inline void Settle() {
  Application->ProcessMessages();
  test_support::PumpMessagesUntilIdle();
}

inline void PressKey(UINT key, bool shift = false, bool control = false) {
  test_support::InputKey(key, shift, control);
  Settle();
}

// A real move to a screen point, press and release of the left button
// there, each taken by the application's loop. Answers the window that
// held the mouse capture between the press and the release.
inline HWND ClickAtScreen(POINT at) {
  test_support::InputMouseAt(at);
  Settle();
  test_support::InputMouseAt(at, MOUSEEVENTF_LEFTDOWN);
  Settle();
  const HWND capture_after_press = GetCapture();
  test_support::InputMouseAt(at, MOUSEEVENTF_LEFTUP);
  Settle();
  return capture_after_press;
}

class CellTypingGridTest : public grid_file_list_form::FileListGridTest {
 protected:
  TlxGridEditingController* Editing() const { return Controller()->EditingController(); }

  TlxGridTableDataCellViewInfo* Cell(TlxGridColumn* column, int32_t row) const {
    TlxCustomGridRecord* record = view_->ViewData()->Records(row);
    if (record == nullptr || record->ViewInfo() == nullptr)
      return nullptr;
    return record->ViewInfo()->GetCellViewInfoByItem(column);
  }

  // A point of the cell 8 pixels in from its left, halfway down, in the
  // site's client area; (0, 0), and a failure, where the row shows no such
  // cell.
  TPoint CellPoint(TlxGridColumn* column, int32_t row) const {
    TlxGridTableDataCellViewInfo* cell = Cell(column, row);
    EXPECT_NE(cell, nullptr) << column->Caption() << " row " << row;
    if (cell == nullptr)
      return TPoint(0, 0);
    const TRect bounds = cell->BoundsRect;
    return TPoint(bounds.Left + 8, (bounds.Top + bounds.Bottom) / 2);
  }

  // Focuses the cell of `column` in `row` and types `text` into it: the
  // first character opens the editor, which then shows the whole text.
  void TypeIntoCell(TlxGridColumn* column, int32_t row, const std::string& text) {
    Controller()->SetFocusedRecordIndex(row);
    Controller()->SetFocusedItem(column);
    test_support::PumpMessagesUntilIdle();
    test_support::SendText(site_->Handle(), text.substr(0, 1));
    test_support::PumpMessagesUntilIdle();
    ASSERT_TRUE(Editing()->IsEditing());
    test_support::SendText(GetFocus(), text.substr(1));
    test_support::PumpMessagesUntilIdle();
    ASSERT_EQ(Editing()->Edit()->ShownText(), text);
  }
};

}  // namespace grid_cell_typing
