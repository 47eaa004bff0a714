// The navigator's buttons act as the view's controller does: the page
// buttons move by a page as Page Up and Page Down do, and Delete goes
// through the controller's deleting with its "Confirm" question, closing an
// open editor first and ending quietly when the form goes while it asks.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "editors/core/edit_control_win.h"
#include "grid/navigator/grid_navigator_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/record_view/grid_editing_controller_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/platform/db/file_list.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_script.h"

namespace grid_navigator_actions_win_test {

// What a confirmation showed: its caption and its texts.
struct TQuestion {
  std::string caption;
  std::vector<std::string> texts;
  // A text counts when it equals a child window's whole caption; part of one is no match.
  bool Shows(const std::string& text) const {
    for (const std::string& shown : texts)
      if (shown == text)
        return true;
    return false;
  }
};

// Twenty-eight files in the main window's view with its navigator shown.
class NavigatorActionsTest : public grid_file_list_form::FileListGridFixture {
 protected:
  // The script holds a pointer to this fixture, so it is stopped before the base class takes the
  // form down.
  void TearDown() override {
    test_support::StopModalScript();
    FileListGridFixture::TearDown();
  }

  void AddFiles() override { files_->AddRows(28); }

  void BuildView() override {
    UseCellEditingOptions();
    view_->OptionsView()->SetNavigator(true);
  }

  void AfterShow() override {
    SetForegroundWindow(form_->Handle());
    test_support::PumpMessagesUntilIdle();
    Relayout();
    FocusSite();
  }

  TlxGridEditingController* Editing() const { return Controller()->EditingController(); }

  // Clicks the middle of the button as the view info last laid it out: bounds 10 to 26 give 18.
  // The ASSERT ends this helper, not the calling test.
  void ClickButton(int32_t kind) {
    TlxNavigatorViewInfo* navigator = ViewInfo()->NavigatorViewInfo();
    ASSERT_NE(navigator, nullptr);
    const TRect bounds = navigator->GetButtonInfo(view_->NavigatorButtons()->Buttons(kind))->Bounds;
    test_support::SendClick(site_->Handle(), POINT{(bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2});
    test_support::PumpMessagesUntilIdle();
  }

  // Answers the next confirmation with the button captioned `answer` and
  // keeps what it showed; `before` runs first, while the dialog is up.
  void AnswerNextQuestion(const std::string& answer, std::function<void()> before = {}) {
    // Set up before the click that opens the dialog, since that click does not return while the
    // dialog is up. The script runs after this method has returned, so `answer` and `before` are
    // captured by value.
    test_support::RunWhileModal([this, answer, before] {
      HWND dialog = test_support::FindThreadDialog();
      if (dialog == nullptr)
        return false;
      char caption[256] = {};
      GetWindowTextA(dialog, caption, 256);
      question_.caption = caption;
      HWND button = nullptr;
      // Walks the dialog's direct children and keeps their texts, button captions included, so
      // Shows can be asked about the message as well.
      for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        char text[256] = {};
        GetWindowTextA(child, text, 256);
        question_.texts.emplace_back(text);
        if (question_.texts.back() == answer)
          button = child;
      }
      if (before)
        before();
      // `before` may have freed the form and taken the dialog's windows with it. The check also
      // fails for a null button, when no caption matched. Posting lets the script return before
      // the click is handled.
      if (IsWindow(button))
        PostMessageW(button, BM_CLICK, 0, 0);
      return true;
    });
  }

  TQuestion question_;
};

TEST_F(NavigatorActionsTest, ThePageButtonsMoveByAPageAsThePageKeysDo) {
  Controller()->SetFocusedRecordIndex(0);
  test_support::PumpMessagesUntilIdle();
  const int32_t page = Controller()->GetVisibleRecordCount(0, true);
  // 28 / 10 + 1 is 3, so a page of four rows or more cannot be mistaken for a move by a tenth of
  // the records.
  ASSERT_GT(page, 28 / 10 + 1) << "a page differs from a tenth of the rows";
  ClickButton(nbkNextPage);
  // With ten rows to a page, the first press goes from record 0 to record 9, the last one in
  // sight; the second has to scroll.
  EXPECT_EQ(Controller()->FocusedRecordIndex(), page - 1) << "the last row shown";
  ClickButton(nbkNextPage);
  const int32_t top = Controller()->TopRecordIndex();
  EXPECT_GT(top, 0);
  EXPECT_EQ(Controller()->FocusedRecordIndex(), top + Controller()->GetVisibleRecordCount(top, true) - 1);
  // The focus stands on the last visible row, so a page back reaches the top row already shown.
  ClickButton(nbkPriorPage);
  EXPECT_EQ(Controller()->FocusedRecordIndex(), top) << "the top row";
}

TEST_F(NavigatorActionsTest, DeleteAsksConfirmAndDeletesTheFocusedRecord) {
  Controller()->SetFocusedRecordIndex(2);
  AnswerNextQuestion("OK");
  ClickButton(nbkDelete);
  EXPECT_FALSE(test_support::ModalScriptPending());
  EXPECT_EQ(question_.caption, "Confirm");
  EXPECT_TRUE(question_.Shows("Delete record?"));
  EXPECT_EQ(files_->cds->RecordCount(), 27);
  // The numbers run one ahead of the index: record 2 held 3, and once it is deleted the record
  // numbered 4 moves up into its place.
  EXPECT_EQ(view_->ViewData()->Records(2)->GetValue(nr_->Index()).AsInteger(), 4);
}

TEST_F(NavigatorActionsTest, WithMultiSelectDeleteAsksForTheSelectionAndDeletesIt) {
  view_->OptionsSelection()->SetMultiSelect(true);
  Controller()->SetFocusedRecordIndex(1);
  // Empties the selection after the focus move, so that the count of 2 comes from rows 1 and 3
  // alone.
  Controller()->ClearSelection();
  Data()->ChangeRowSelection(1, true);
  Data()->ChangeRowSelection(3, true);
  ASSERT_EQ(Controller()->SelectedRecordCount(), 2);
  AnswerNextQuestion("OK");
  ClickButton(nbkDelete);
  EXPECT_TRUE(question_.Shows("Delete all selected records?"));
  // Deleting just the focused record would also bring number 3 to index 1; the count, 28 less 2,
  // shows that both selected records went.
  EXPECT_EQ(files_->cds->RecordCount(), 26);
  EXPECT_EQ(view_->ViewData()->Records(1)->GetValue(nr_->Index()).AsInteger(), 3);
}

TEST_F(NavigatorActionsTest, DeleteClosesAnOpenEditorBeforeItAsksAndCancelKeepsTheRecord) {
  Controller()->SetFocusedRecordIndex(1);
  Controller()->SetFocusedItem(datei_);
  test_support::PumpMessagesUntilIdle();
  test_support::SendText(site_->Handle(), "x");
  test_support::PumpMessagesUntilIdle();
  ASSERT_TRUE(Editing()->IsEditing());
  // Starts as true, so the test fails if the script never gets to look at the editor.
  bool editing_while_asked = true;
  AnswerNextQuestion("Abbrechen", [&] { editing_while_asked = Editing()->IsEditing(); });
  // Called directly, without a mouse click on the site, so an editor found closed was closed by
  // the delete and not by the click.
  view_->NavigatorButtons()->ClickButton(nbkDelete);
  test_support::PumpMessagesUntilIdle();
  EXPECT_FALSE(test_support::ModalScriptPending());
  EXPECT_FALSE(editing_while_asked);
  EXPECT_EQ(files_->cds->RecordCount(), 28);
}

TEST_F(NavigatorActionsTest, TheFormFreedWhileDeleteAsksEndsTheActionQuietly) {
  Controller()->SetFocusedRecordIndex(1);
  // Fetched while the view exists. The form is freed inside ClickButton, so from then on the test
  // touches neither the view nor its controller, just the files' dataset.
  TlxNavigatorControlButtons* buttons = view_->NavigatorButtons();
  AnswerNextQuestion("OK", [this] {
    form_->Free();
    form_ = nullptr;
  });
  buttons->ClickButton(nbkDelete);
  test_support::PumpMessagesUntilIdle();
  EXPECT_FALSE(test_support::ModalScriptPending());
  EXPECT_EQ(files_->cds->RecordCount(), 28) << "nothing deleted for a view that is gone";
}

}  // namespace grid_navigator_actions_win_test
