#pragma once
// What a user sees of a table view's selection, and the real input that
// changes it: the rows the site shows in the selection colour (read from
// the screen), the rows that colour must mark (the focused row and the
// data controller's selected rows), clicks with Shift or Ctrl held through
// SendInput, and the answer to the deleting confirmation. The grid's own
// tests and the whole-program tests of the file list share them.

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "grid/table_view/grid_data_rows_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/toolkit/color.h"
#include "tests/support/modal_script.h"
#include "tests/support/window_finder.h"
#include "tests/support/window_pixels.h"

namespace grid_row_selection {

// The colour of the selection style as the painter gives it by default.
inline COLORREF SelectionColor(TlxGridTableView& view) {
  return ColorToColorRef(view.LookAndFeelPainter()->GetDefaultSelectionColor());
}

// The rows (indexes in the view data) that the site shows, in full, with
// `color` behind the text of `column`, top to bottom. Each cell is read on
// its middle line a few pixels inside its left and its right edge: text
// aligned to one side leaves the other free, and text drawn on the
// selection colour never takes that colour itself.
inline std::vector<int32_t> RowsShownIn(TlxGridTableView& view, TlxGridColumn& column, COLORREF color) {
  std::vector<int32_t> rows;
  auto* layout = static_cast<TlxGridTableViewInfo*>(view.ViewInfo());
  TlxGridSite* site = view.Site();
  if (layout == nullptr || site == nullptr)
    return rows;
  const test_support::WindowPixels pixels = test_support::WindowPixels::Capture(site->Handle());
  TlxGridRowsViewInfo* records = layout->RowsViewInfo();
  for (int32_t i = 0; i < records->Count(); ++i) {
    auto* row = dynamic_cast<TlxGridDataRowViewInfo*>(records->ExistingItem(i));
    if (row == nullptr || row->GridRecord() == nullptr || row->BoundsRect.Bottom > site->ClientHeight())
      continue;
    TlxGridTableDataCellViewInfo* cell = row->GetCellViewInfoByItem(&column);
    if (cell == nullptr)
      continue;
    const TRect& bounds = cell->BoundsRect;
    const int32_t middle = bounds.Top + bounds.Height() / 2;
    if (pixels.At(bounds.Left + 3, middle) == color || pixels.At(bounds.Right - 6, middle) == color)
      rows.push_back(row->GridRecord()->Index());
  }
  return rows;
}

// The rows the selection colour must mark: the focused row (the focused
// record is drawn in the selection colours) and every selected row, in
// ascending order.
inline std::vector<int32_t> RowsMeantSelected(TlxGridTableView& view) {
  auto* controller = static_cast<TlxGridTableController*>(view.Controller());
  std::vector<int32_t> rows;
  for (int32_t i = 0; i < controller->SelectedRecordCount(); ++i)
    rows.push_back(view.DataController()->GetSelectedRowIndex(i));
  if (controller->FocusedRecordIndex() != -1)
    rows.push_back(controller->FocusedRecordIndex());
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

// A point inside the cell of `column` in the row at `row` (an index in the
// view data), in the site's client coordinates; (-1, -1) when the row is
// not laid out.
inline POINT RowPoint(TlxGridTableView& view, TlxGridColumn& column, int32_t row) {
  auto* layout = static_cast<TlxGridTableViewInfo*>(view.ViewInfo());
  TlxGridRowsViewInfo* records = layout->RowsViewInfo();
  auto* row_view_info = dynamic_cast<TlxGridDataRowViewInfo*>(records->ExistingItem(records->ItemIndexOf(row)));
  TlxGridTableDataCellViewInfo* cell =
      row_view_info != nullptr ? row_view_info->GetCellViewInfoByItem(&column) : nullptr;
  if (cell == nullptr)
    return POINT{-1, -1};
  const TRect& bounds = cell->BoundsRect;
  return POINT{bounds.Left + bounds.Width() / 2, bounds.Top + bounds.Height() / 2};
}

// Modifier keys held for a real click.
enum class Held { kNone, kShift, kControl };

// A real click at a client point of `window` with the modifier held: the
// key presses, the button presses and the key releases go in as one
// input, so the click sees the modifier down whatever else runs.
inline void InputClickHolding(HWND window, POINT client_point, Held held) {
  POINT screen_point = client_point;
  ClientToScreen(window, &screen_point);
  SetCursorPos(screen_point.x, screen_point.y);
  const WORD modifier = held == Held::kShift ? VK_SHIFT : VK_CONTROL;
  std::vector<INPUT> inputs;
  const auto add_key = [&inputs, modifier](DWORD flags) {
    INPUT key{};
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = modifier;
    key.ki.dwFlags = flags;
    inputs.push_back(key);
  };
  if (held != Held::kNone)
    add_key(0);
  for (DWORD button : {DWORD{MOUSEEVENTF_LEFTDOWN}, DWORD{MOUSEEVENTF_LEFTUP}}) {
    INPUT mouse{};
    mouse.type = INPUT_MOUSE;
    mouse.mi.dwFlags = button;
    inputs.push_back(mouse);
  }
  if (held != Held::kNone)
    add_key(KEYEVENTF_KEYUP);
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// What the deleting confirmation showed.
struct DeleteConfirmation {
  bool shown = false;
  std::string caption;
  std::string text;
};

// Answers the next dialog of this thread with OK or Cancel (its buttons'
// commands), noting its caption and the text that is not the icon.
inline void AnswerDeleteConfirmation(DeleteConfirmation* seen, bool ok) {
  test_support::RunWhileModal([seen, ok] {
    HWND dialog = test_support::FindThreadDialog();
    if (dialog == nullptr)
      return false;
    seen->shown = true;
    seen->caption = test_support::WindowTitle(dialog);
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      char kind[32] = {};
      GetClassNameA(child, kind, sizeof kind);
      if (lstrcmpiA(kind, "Static") == 0 && (GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
        seen->text = test_support::WindowTitle(child);
    }
    PostMessageW(dialog, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
    return true;
  });
}

}  // namespace grid_row_selection
