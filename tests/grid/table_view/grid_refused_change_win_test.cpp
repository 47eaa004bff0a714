// A value typed into a cell that the field's OnChange refuses, left by the
// Down key with real input: the refusal is told once, and the refused value
// never reaches the record, neither while the edit goes on nor once the
// editor is given up by Esc and the row is left, which ends the edit.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/record_view/grid_editing_controller_win.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/application.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/reported_errors.h"

namespace grid_refused_change_win_test {

using Texts = std::vector<std::string>;

constexpr char kRefusal[] = "Der Dateiname wird abgelehnt";

class RefusedChangeTest : public grid_file_list_form::FileListGridTest {
 protected:
  int RowCount() const override { return 4; }

  void Configure() override {
    view_->OptionsData()->SetEditing(true);
    view_->OptionsSelection()->SetCellSelect(true);
    view_->OptionsBehavior()->SetImmediateEditor(false);
  }

  // Lets the application's loop take what the input queued, as the
  // program's own loop does.
  static void PressKey(UINT key) {
    test_support::InputKey(key);
    Application->ProcessMessages();
    test_support::PumpMessagesUntilIdle();
  }

  Texts StoredNames() {
    Texts names;
    for (files_->cds->First(); !files_->cds->Eof(); files_->cds->Next())
      names.push_back(files_->datei->AsString());
    return names;
  }
};

TEST_F(RefusedChangeTest, TheRefusedValueNeverReachesTheRecord) {
  Controller()->SetFocusedRecordIndex(1);
  Controller()->SetFocusedItem(datei_);
  test_support::PumpMessagesUntilIdle();
  test_support::SendText(site_->Handle(), "D");
  test_support::PumpMessagesUntilIdle();
  ASSERT_TRUE(Controller()->EditingController()->IsEditing());
  test_support::SendText(GetFocus(), ":\\neu.pdf");
  test_support::PumpMessagesUntilIdle();

  int refusals_left = 1;
  files_->datei->OnChange = [&refusals_left](TField*) {
    if (refusals_left == 0)
      return;
    --refusals_left;
    throw Exception(kRefusal);
  };
  Texts shown;
  TStateScope<TExceptionEvent> showing(
      Application->OnException, [&shown](TObject*, const Exception& error) { shown.push_back(error.Message()); });
  const test_support::TReportedErrors reported;

  PressKey(VK_DOWN);

  EXPECT_EQ(shown, Texts{kRefusal});
  EXPECT_EQ(Controller()->FocusedRecordIndex(), 1);
  EXPECT_EQ(files_->cds->State(), dsEdit);
  EXPECT_EQ(files_->datei->AsString(), "C:\\f2.pdf") << "the refused value stays in the record being edited";
  EXPECT_FALSE(files_->cds->Modified());

  PressKey(VK_ESCAPE);
  PressKey(VK_DOWN);

  EXPECT_EQ(shown, Texts{kRefusal}) << "the leave of the row is not refused again";
  EXPECT_EQ(reported.Messages(), Texts{});
  EXPECT_EQ(files_->cds->State(), dsBrowse);
  EXPECT_EQ(StoredNames(), (Texts{"C:\\f1.pdf", "C:\\f2.pdf", "C:\\f3.pdf", "C:\\f4.pdf"}));
}

}  // namespace grid_refused_change_win_test
