// A value typed into a record's cell lands in that record or nowhere,
// whatever the program does while the editor is open: inside the modal
// loop of a message box that the field's OnValidate shows while the
// program's timer moves the cursor, filters, deletes the typed record or
// edits and posts another one, and by every way the user leaves the cell
// afterwards. The user's keys and clicks are real input, pumped through
// the application's own loop.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "data/controller/data_controller.h"
#include "editors/core/edit_control_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/record_view/grid_editing_controller_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/record_view/table_cells_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "platform/rtl/exceptions.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/message_dialog.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_script.h"
#include "tests/support/reported_errors.h"

namespace grid_typed_value_record_win_test {

using Texts = std::vector<std::string>;

constexpr int32_t kTypedKey = 2;  // the record typed into: "C:\f2.pdf", row 1
constexpr char kTyped[] = "D:\\neu.pdf";
constexpr char kRefusal[] = "Der Dateiname wird abgelehnt";
constexpr double kOtherSize = 999.0;

// One record as read back, field by field.
struct StoredRecord {
  std::string datei;
  double groesse = 0;
  int32_t sortkey = 0;
  bool operator==(const StoredRecord&) const = default;
};

void PrintTo(const StoredRecord& record, std::ostream* out) {
  *out << "{" << record.sortkey << ", " << record.datei << ", " << record.groesse << "}";
}

using StoredRecords = std::vector<StoredRecord>;

// What the program does while the editor is open, and what it leaves in
// the records by itself (the typed value aside).
struct ProgramAction {
  const char* what;
  std::function<void(db_test::TFileList& files, TlxGridDBTableView& view)> act;
  std::function<void(StoredRecords& records)> effect;
};

void PrintTo(const ProgramAction& action, std::ostream* out) { *out << action.what; }

// The user's key or click after the first leave.
enum class TNextLeave { kEnter, kDown, kTab, kClick, kEsc };

void PrintTo(TNextLeave leave, std::ostream* out) {
  static const char* const kNames[] = {"Enter", "Down", "Tab", "a click on another row", "Esc"};
  *out << kNames[static_cast<int>(leave)];
}

class TypedValueFixture : public grid_file_list_form::FileListGridTest {
 protected:
  int RowCount() const override { return 6; }

  void Configure() override {
    view_->OptionsData()->SetEditing(true);
    view_->OptionsSelection()->SetCellSelect(true);
    view_->OptionsBehavior()->SetImmediateEditor(false);
  }

  void TearDown() override {
    test_support::StopModalScript();
    FileListGridTest::TearDown();
  }

  TlxGridEditingController* Editing() const { return Controller()->EditingController(); }

  // Lets the application's loop take what the input queued, as the
  // program's own loop does.
  static void Settle() {
    Application->ProcessMessages();
    test_support::PumpMessagesUntilIdle();
  }

  void PressKey(UINT key) {
    test_support::InputKey(key);
    Settle();
  }

  TPoint CellPoint(TlxGridColumn* column, int32_t row) const {
    TlxCustomGridRecord* record = view_->ViewData()->Records(row);
    TlxGridTableDataCellViewInfo* cell = record != nullptr && record->ViewInfo() != nullptr
                                             ? record->ViewInfo()->GetCellViewInfoByItem(column)
                                             : nullptr;
    EXPECT_NE(cell, nullptr) << "row " << row;
    if (cell == nullptr)
      return TPoint(0, 0);
    return TPoint(cell->BoundsRect.Left + 8, (cell->BoundsRect.Top + cell->BoundsRect.Bottom) / 2);
  }

  void LeaveBy(TNextLeave leave) {
    switch (leave) {
      case TNextLeave::kEnter:
        PressKey(VK_RETURN);
        return;
      case TNextLeave::kDown:
        PressKey(VK_DOWN);
        return;
      case TNextLeave::kTab:
        PressKey(VK_TAB);
        return;
      case TNextLeave::kClick:
        ClickAt(CellPoint(groesse_, 0));
        return;
      case TNextLeave::kEsc:
        PressKey(VK_ESCAPE);
        return;
    }
  }

  void ClickAt(const TPoint& point) {
    const POINT at = ScreenPoint(point);
    test_support::InputMouseAt(at);
    Settle();
    test_support::InputMouseAt(at, MOUSEEVENTF_LEFTDOWN);
    Settle();
    test_support::InputMouseAt(at, MOUSEEVENTF_LEFTUP);
    Settle();
  }

  // Focuses the file name of the typed record and types into it: the
  // first character opens the editor.
  void TypeIntoRecord() {
    Controller()->SetFocusedRecordIndex(kTypedKey - 1);
    Controller()->SetFocusedItem(datei_);
    test_support::PumpMessagesUntilIdle();
    test_support::SendText(site_->Handle(), std::string(kTyped).substr(0, 1));
    test_support::PumpMessagesUntilIdle();
    ASSERT_TRUE(Editing()->IsEditing());
    test_support::SendText(GetFocus(), std::string(kTyped).substr(1));
    test_support::PumpMessagesUntilIdle();
    ASSERT_EQ(Editing()->Edit()->ShownText(), kTyped);
  }

  // Every record of the dataset, unfiltered, in key order; an edit the
  // grid left open is posted first, so that what it holds is read where
  // it would be stored.
  StoredRecords ReadRecords() {
    TClientDataSet* cds = files_->cds;
    if (Editing()->IsEditing())
      Editing()->HideEdit(false);
    if (cds->State() == dsEdit || cds->State() == dsInsert) {
      try {
        cds->Post();
      } catch (const Exception&) {
        cds->Cancel();
      }
    }
    cds->SetOnFilterRecord(nullptr);
    cds->SetFiltered(false);
    StoredRecords records;
    for (cds->First(); !cds->Eof(); cds->Next())
      records.push_back({files_->datei->AsString(), files_->groesse->AsFloat(), files_->sortkey->AsInteger()});
    std::sort(records.begin(), records.end(),
              [](const StoredRecord& a, const StoredRecord& b) { return a.sortkey < b.sortkey; });
    return records;
  }

  static StoredRecords OriginalRecords() {
    StoredRecords records;
    for (int32_t key = 1; key <= 6; ++key)
      records.push_back({"C:\\f" + std::to_string(key) + ".pdf", 100.0 * key, key});
    return records;
  }

  // The records hold what the program's action left and the typed value
  // at most in its own record.
  void ExpectTypedValueOnlyInItsRecord(const ProgramAction& action) {
    StoredRecords expected = OriginalRecords();
    action.effect(expected);
    StoredRecords stored = ReadRecords();
    for (StoredRecord& record : stored) {
      if (record.datei == kTyped) {
        EXPECT_EQ(record.sortkey, kTypedKey) << "the typed value landed in another record";
        if (record.sortkey == kTypedKey)
          record.datei = "C:\\f2.pdf";
      }
    }
    EXPECT_EQ(stored, expected);
  }
};

// --- the program's actions --------------------------------------------------------------------

namespace actions {

void NoEffect(StoredRecords&) {}

void Next(db_test::TFileList& files, TlxGridDBTableView&) { files.cds->Next(); }

void EditAndPostAnother(db_test::TFileList& files, TlxGridDBTableView&) {
  files.cds->Locate("Sortkey", Variant(5), {});
  files.cds->Edit();
  files.groesse->SetAsFloat(kOtherSize);
  files.cds->Post();
}

void AnotherEdited(StoredRecords& records) { records[4].groesse = kOtherSize; }

void FilterOutTheFirstThree(db_test::TFileList& files, TlxGridDBTableView&) {
  files.cds->SetOnFilterRecord([&files](TDataSet*, bool& accept) { accept = files.sortkey->AsInteger() > 3; });
  files.cds->SetFiltered(true);
}

void DeleteTheTypedRecord(db_test::TFileList& files, TlxGridDBTableView&) {
  files.cds->Locate("Sortkey", Variant(kTypedKey), {});
  files.cds->Delete();
}

void TypedRecordDeleted(StoredRecords& records) { records.erase(records.begin() + (kTypedKey - 1)); }

}  // namespace actions

const ProgramAction kActions[] = {
    {"Next", actions::Next, actions::NoEffect},
    {"Locate 5, Edit, another field, Post", actions::EditAndPostAnother, actions::AnotherEdited},
    {"a filter", actions::FilterOutTheFirstThree, actions::NoEffect},
    {"a delete of the typed record", actions::DeleteTheTypedRecord, actions::TypedRecordDeleted},
};

// --- inside a check's message box ---------------------------------------------------------------

using ModalCase = std::tuple<ProgramAction, TNextLeave>;

class TypedValueInModalLoopTest : public TypedValueFixture, public ::testing::WithParamInterface<ModalCase> {
 protected:
  const ProgramAction& Action() const { return std::get<ProgramAction>(GetParam()); }
  TNextLeave NextLeave() const { return std::get<TNextLeave>(GetParam()); }

  // The first time the field's check is asked about the typed value it
  // shows a message box; while the box is up, the program's timer acts;
  // after the box closes, the check refuses. Later checks pass.
  void ArmCheck() {
    files_->datei->OnValidate = [this](TField*) {
      if (checks_++ != 0)
        return;
      test_support::RunWhileModal([this] {
        if (!acted_) {
          acted_ = true;
          Action().act(*files_, *view_);
          return false;
        }
        HWND dialog = test_support::FindThreadDialog();
        if (dialog == nullptr)
          return false;
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        return true;
      });
      MessageDlg("Der Dateiname wird geprüft", mtWarning, TMsgDlgButtons{mbOK});
      throw Exception(kRefusal);
    };
  }

  // The user's next leave; an Enter twice, as a user who sees the editor
  // still open presses it again to store the value.
  void LeaveAgain() {
    LeaveBy(NextLeave());
    if (NextLeave() == TNextLeave::kEnter)
      PressKey(VK_RETURN);
  }

  int32_t checks_ = 0;
  bool acted_ = false;
};

TEST_P(TypedValueInModalLoopTest, TheTypedValueLandsInItsRecordOrNowhere) {
  const test_support::TReportedErrors reported;
  Texts shown;
  const TExceptionEvent saved = Application->OnException;
  Application->OnException = [&shown](TObject*, const Exception& error) { shown.push_back(error.Message()); };
  ASSERT_NO_FATAL_FAILURE(TypeIntoRecord());
  ArmCheck();

  PressKey(VK_RETURN);
  ASSERT_TRUE(acted_) << "the program acted inside the message box";
  EXPECT_EQ(shown, Texts{kRefusal}) << "the refusal is told once";
  if (Editing()->IsEditing()) {
    // An editor still open holds the typed value only over its record.
    EXPECT_EQ(files_->sortkey->AsInteger(), kTypedKey) << "the editor stays open over another record";
  }

  shown.clear();
  LeaveAgain();
  EXPECT_EQ(shown, Texts{}) << "nothing more is told";
  Application->OnException = saved;
  EXPECT_EQ(reported.Messages(), Texts{});
  ExpectTypedValueOnlyInItsRecord(Action());
}

INSTANTIATE_TEST_SUITE_P(Actions, TypedValueInModalLoopTest,
                         ::testing::Combine(::testing::ValuesIn(kActions),
                                            ::testing::Values(TNextLeave::kEnter, TNextLeave::kDown, TNextLeave::kTab,
                                                              TNextLeave::kClick, TNextLeave::kEsc)));

}  // namespace grid_typed_value_record_win_test
