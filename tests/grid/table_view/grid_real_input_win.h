#pragma once
// The main window's grid driven as a user drives it: clicks, drags, held
// Shift and Ctrl and typed characters go in as real input (SendInput) and
// the application's own loop takes them. RealInputGridTest is the main
// window's grid over eight files with fixed column widths; the errors the
// program is told of are kept by TToldErrors.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "grid/framework/grid_hit_tests_win.h"
#include "platform/toolkit/application.h"
#include "tests/grid/grid_cell_typing_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_script.h"
#include "tests/support/reported_errors.h"

namespace grid_real_input {

using Texts = std::vector<std::string>;
using grid_cell_typing::Settle;

// Shift and Ctrl pressed (or released) as real keys, held over the input
// that follows.
inline void InputModifiers(bool shift, bool control, bool down) {
  std::vector<INPUT> inputs;
  auto add = [&](WORD key) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    inputs.push_back(input);
  };
  if (shift)
    add(VK_SHIFT);
  if (control)
    add(VK_CONTROL);
  if (!inputs.empty())
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Typed characters (ASCII), each as a real key stroke of its own.
inline void InputText(const std::string& text) {
  for (char c : text) {
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_KEYBOARD;
    inputs[0].ki.wScan = static_cast<WORD>(c);
    inputs[0].ki.dwFlags = KEYEVENTF_UNICODE;
    inputs[1] = inputs[0];
    inputs[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
    Settle();
  }
}

// Answers the next message box of this thread with `command` (IDOK,
// IDYES, IDNO...); `shown` counts the boxes answered.
inline void AnswerNextBox(int command, int* shown) {
  test_support::RunWhileModal([command, shown] {
    HWND dialog = test_support::FindThreadDialog();
    if (dialog == nullptr)
      return false;
    ++*shown;
    PostMessageW(dialog, WM_COMMAND, static_cast<WPARAM>(command), 0);
    return true;
  });
}

// The messages of the errors the application shows (its OnException
// handler's), and of those reported where no caller could take them, while
// it lives.
class TToldErrors {
 public:
  TToldErrors() : saved_(Application->OnException) {
    Application->OnException = [this](TObject*, const Exception& error) { shown_.push_back(error.Message()); };
  }
  ~TToldErrors() { Application->OnException = saved_; }
  TToldErrors(const TToldErrors&) = delete;
  TToldErrors& operator=(const TToldErrors&) = delete;

  Texts All() const {
    Texts all = shown_;
    all.insert(all.end(), reported_.Messages().begin(), reported_.Messages().end());
    return all;
  }

  // The error `action` raises to its caller, then those the program is
  // told of while it and the messages it leaves behind run.
  Texts During(const std::function<void()>& action) {
    const size_t shown_before = shown_.size();
    const size_t reported_before = reported_.Messages().size();
    Texts errors;
    try {
      action();
    } catch (const Exception& error) {
      errors.push_back(error.Message());
    }
    test_support::PumpMessagesUntilIdle();
    errors.insert(errors.end(), shown_.begin() + static_cast<std::ptrdiff_t>(shown_before), shown_.end());
    const Texts& reported = reported_.Messages();
    errors.insert(errors.end(), reported.begin() + static_cast<std::ptrdiff_t>(reported_before), reported.end());
    return errors;
  }

 private:
  TExceptionEvent saved_;
  Texts shown_;
  test_support::TReportedErrors reported_;
};

class RealInputGridTest : public grid_cell_typing::CellTypingGridTest {
 protected:
  int RowCount() const override { return 8; }
  void Configure() override {
    view_->OptionsView()->SetColumnAutoWidth(false);
    view_->OptionsView()->SetGroupByBox(true);
  }
  void TearDown() override {
    test_support::StopModalScript();
    grid_cell_typing::CellTypingGridTest::TearDown();
  }

  // The file key (the "Nr" column) of `row`; 0 for a new record's, which
  // has none yet.
  int32_t KeyOfRow(int32_t row) const {
    const Variant key = Data()->GetRowValue(Data()->GetRowInfo(row), nr_->Index());
    return key.IsNull() ? 0 : key.AsInteger();
  }

  // The keys of the rows shown, in their order.
  std::vector<int32_t> ShownKeys() const {
    std::vector<int32_t> keys;
    for (int32_t row = 0; row < Data()->GetRowCount(); ++row)
      keys.push_back(KeyOfRow(row));
    return keys;
  }

  // The key of the focused row; -1 for none.
  int32_t FocusedKey() const {
    const int32_t row = Data()->FocusedRowIndex();
    return row >= 0 ? KeyOfRow(row) : -1;
  }

  // A click at a point of the site, with Shift or Ctrl held as asked.
  // Every other click lands a little apart, so that no two in a row make
  // a double click.
  void ClickAt(const TPoint& point, bool shift = false, bool control = false) {
    InputModifiers(shift, control, true);
    const int32_t apart = (++clicks_ % 2) * 6;
    test_support::InputClick(site_->Handle(), POINT{point.X + apart, point.Y});
    Settle();
    InputModifiers(shift, control, false);
    MouseAway();
  }

  // The cursor off the form, so that no hot part of the grid waits for
  // the mouse to leave it.
  void MouseAway() {
    test_support::InputMouseAt(POINT{5, 5});
    Settle();
  }

  // The left button pressed at one point of the site, moved in steps and
  // released at another.
  void Drag(const TPoint& from_client, const TPoint& to_client) {
    const POINT from = ScreenPoint(from_client);
    const POINT to = ScreenPoint(to_client);
    test_support::InputMouseAt(from);
    Settle();
    test_support::InputMouseAt(from, MOUSEEVENTF_LEFTDOWN);
    Settle();
    constexpr int kSteps = 4;
    for (int step = 1; step <= kSteps; ++step) {
      test_support::InputMouseAt(
          POINT{from.x + (to.x - from.x) * step / kSteps, from.y + (to.y - from.y) * step / kSteps});
      Settle();
    }
    test_support::InputMouseAt(to, MOUSEEVENTF_LEFTUP);
    Settle();
    MouseAway();
  }

  // A point on the sizing edge at the right of `column`'s header.
  TPoint SizingEdgeOf(TlxGridColumn* column) {
    const std::optional<TPoint> edge = FindPoint([column](TlxCustomGridHitTest* hit_test) {
      auto* sizing_edge = dynamic_cast<TlxGridColumnHeaderHorzSizingEdgeHitTest*>(hit_test);
      return sizing_edge != nullptr && sizing_edge->Column == column;
    });
    EXPECT_TRUE(edge.has_value()) << column->Caption();
    return edge.value_or(TPoint(0, 0));
  }

  TPoint HeaderOf(TlxGridColumn* column, int32_t offset = 20) {
    const std::optional<TPoint> point = HeaderPoint(column, false, offset);
    EXPECT_TRUE(point.has_value()) << column->Caption();
    return point.value_or(TPoint(0, 0));
  }

  std::string FileOfRow(int32_t row) { return Data()->GetRowDisplayText(Data()->GetRowInfo(row), datei_->Index()); }

  std::vector<int32_t> SelectedRows() {
    std::vector<int32_t> rows;
    for (int32_t row = 0; row < Data()->GetRowCount(); ++row)
      if (Data()->IsRowSelected(row))
        rows.push_back(row);
    return rows;
  }

  int clicks_ = 0;
};

}  // namespace grid_real_input
