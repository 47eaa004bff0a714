// The rows of the main window's grid under the user's keys and mouse, with
// real input: Ctrl and Shift clicks and Shift+arrows select rows, Ctrl+C
// copies them, typing searches the focused column, Ctrl+Del deletes the
// focused record after its question, and a group row opens and closes by
// its button and by +, -, Right and Left. A program that refuses the delete
// leaves the record where the user sees it, and says so once.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/framework/grid_hit_tests_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/db/data_set.h"
#include "tests/grid/table_view/grid_real_input_win.h"

namespace grid_record_input_win_test {

using grid_cell_typing::PressKey;
using grid_real_input::Texts;
using TRowList = std::vector<int32_t>;

// Adds reading the clipboard to the real-input fixture; the tests share its eight files, where row
// 0 shows f1 and row 4 shows f5.
class RecordInputTest : public grid_real_input::RealInputGridTest {
 protected:
  // Answers the clipboard's ANSI text, or an empty string when the clipboard can't be opened or
  // holds no text.
  std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr))
      return text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
      // The clipboard keeps ownership of the handle, so the characters are copied into the string
      // before the unlock and nothing is freed here.
      text = static_cast<const char*>(GlobalLock(data));
      GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
  }
};

TEST_F(RecordInputTest, CtrlAndShiftClicksAndShiftArrowsSelectRowsThatCtrlCCopies) {
  view_->OptionsSelection()->SetMultiSelect(true);
  view_->OptionsSelection()->SetCellSelect(false);
  Calculate();
  struct TStep {
    const char* what;
    int32_t row;  // -1: Shift+Down instead of a click
    bool shift;
    bool control;
    TRowList selected;
  };
  // Each step starts from the selection the one before left. The Ctrl click on row 3 makes it the
  // anchor, so Shift on row 5 gives 3 to 5 and drops row 1; Shift+Down then extends from 5 to 6.
  const std::vector<TStep> steps = {
      {"a click selects its row alone", 1, false, false, {1}},
      {"Ctrl adds a row", 3, false, true, {1, 3}},
      {"Shift selects from the last clicked row", 5, true, false, {3, 4, 5}},
      {"Shift+Down adds the next", -1, true, false, {3, 4, 5, 6}},
      {"Ctrl on a selected row takes it out", 3, false, true, {4, 5, 6}},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.row < 0)
      PressKey(VK_DOWN, true);
    else
      ClickAt(CellPoint(datei_, step.row), step.shift, step.control);
    EXPECT_EQ(SelectedRows(), step.selected);
  }
  PressKey('C', false, true);
  const std::string copied = ClipboardText();
  // Rows 4, 5 and 6 are still selected, which are f5 to f7; f4 in row 3 was taken out by the last
  // step and must not be copied.
  for (const char* file : {"C:\\f5.pdf", "C:\\f6.pdf", "C:\\f7.pdf"})
    EXPECT_NE(copied.find(file), std::string::npos) << file << " in " << copied;
  EXPECT_EQ(copied.find("C:\\f4.pdf"), std::string::npos) << copied;
}

TEST_F(RecordInputTest, TypingSearchesTheFocusedColumnBackspaceShortensEscEnds) {
  view_->OptionsBehavior()->SetIncSearch(true);
  view_->OptionsSelection()->SetCellSelect(true);
  ClickAt(CellPoint(datei_, 0));
  // The characters arrive one by one and extend the same search text, until only f5 in row 4
  // matches.
  grid_real_input::InputText("C:\\f5");
  EXPECT_EQ(Data()->FocusedRowIndex(), 4);
  EXPECT_EQ(Controller()->IncSearchingText(), "C:\\f5");
  PressKey(VK_BACK);
  EXPECT_EQ(Controller()->IncSearchingText(), "C:\\f");
  PressKey(VK_ESCAPE);
  EXPECT_FALSE(Controller()->IsIncSearching());
  // With incremental search on, typed characters must search and not open the cell's editor,
  // although cells can be selected.
  EXPECT_FALSE(Controller()->EditingController()->IsEditing());
}

TEST_F(RecordInputTest, CtrlDelDeletesAfterItsQuestionAndARefusalKeepsTheRecord) {
  struct TCase {
    const char* what;
    int answer;  // 0: no question
    bool refused;
    int32_t records_after;
    Texts told;
  };
  // The cases run on one dataset, so the counts carry over: 8 after Cancel, 7 after OK, and still
  // 7 after the refusal.
  const std::vector<TCase> cases = {
      {"Cancel keeps the record", IDCANCEL, false, 8, {}},
      {"OK deletes it", IDOK, false, 7, {}},
      {"the program refuses", 0, true, 7, {"Datei ist in Gebrauch"}},
  };
  view_->OptionsData()->SetDeleting(true);
  for (const TCase& each : cases) {
    SCOPED_TRACE(each.what);
    view_->OptionsData()->SetDeletingConfirmation(each.answer != 0);
    // An exception thrown from BeforeDelete stops the delete before the record goes.
    files_->cds->BeforeDelete = [&each](TDataSet*) {
      if (each.refused)
        throw Exception("Datei ist in Gebrauch");
    };
    ClickAt(CellPoint(datei_, 2));
    // Read before the key, because a delete moves the next record up into row 2.
    const std::string focused = FileOfRow(2);
    int asked = 0;
    // Set up before the key is pressed, since the message box runs its own modal loop and PressKey
    // can't return until it is answered.
    if (each.answer != 0)
      grid_real_input::AnswerNextBox(each.answer, &asked);
    const grid_real_input::TToldErrors told;
    PressKey(VK_DELETE, false, true);
    // Ends a script that is still waiting when no box appeared, so that it can't answer one in a
    // later case.
    test_support::StopModalScript();
    EXPECT_EQ(asked, each.answer != 0 ? 1 : 0);
    EXPECT_EQ(told.All(), each.told);
    EXPECT_EQ(files_->cds->RecordCount(), each.records_after);
    EXPECT_EQ(Data()->GetRowCount(), each.records_after);
    EXPECT_EQ(Data()->FocusedRowIndex(), 2);
    // The dataset's cursor is on the record the grid focuses.
    EXPECT_EQ(files_->datei->AsString(), FileOfRow(2));
    // Only Cancel leaves 8 records; there row 2 must still show the same file.
    if (each.records_after == 8) {
      EXPECT_EQ(FileOfRow(2), focused);
    }
  }
  // The handler refers to an element of the local `cases`, so it must not outlive this test's
  // body.
  files_->cds->BeforeDelete = nullptr;
}

TEST_F(RecordInputTest, AGroupRowOpensAndClosesByKeysAndByItsButton) {
  view_->OptionsCustomize()->SetColumnGrouping(true);
  groesse_->SetGroupIndex(0);
  Calculate();
  // The keys act on the focused row, so the first group row gets the focus before the steps.
  Controller()->SetFocusedRecordIndex(0);
  grid_real_input::Settle();
  struct TStep {
    const char* what;
    UINT key;  // 0: a click on the group row's button
    bool expanded;
  };
  const std::vector<TStep> steps = {
      {"+ opens", VK_ADD, true},       {"- closes", VK_SUBTRACT, false}, {"Right opens", VK_RIGHT, true},
      {"Left closes", VK_LEFT, false}, {"the button opens", 0, true},    {"the button closes", 0, false},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.key != 0) {
      PressKey(step.key);
    } else {
      // Every group row has a button of its own, so the hit must also belong to the first record.
      // The point is looked up anew for each click.
      const std::optional<TPoint> button = FindPoint([this](TlxCustomGridHitTest* hit_test) {
        auto* expand = dynamic_cast<TlxGridExpandButtonHitTest*>(hit_test);
        return expand != nullptr && expand->GridRecord() == view_->ViewData()->Records(0);
      });
      ASSERT_TRUE(button.has_value());
      ClickAt(*button);
    }
    EXPECT_EQ(view_->ViewData()->Records(0)->Expanded(), step.expanded);
    // Closed, the eight files show as 8 group rows, one file in each; opening the first adds its
    // single record, which makes 9.
    EXPECT_EQ(Data()->GetRowCount(), step.expanded ? 9 : 8);
  }
}

}  // namespace grid_record_input_win_test
