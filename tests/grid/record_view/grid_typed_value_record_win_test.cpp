// A value typed into a record's cell lands in that record or nowhere,
// whatever the program does while the editor is open: inside the modal
// loop of a message box that the field's OnValidate shows while the
// program's timer moves the cursor, filters, deletes the typed record or
// edits and posts another one, and by every way the user leaves the cell
// afterwards. The field's write is under way all that time, so the
// dataset refuses the program's act, and that refusal is the one message
// the user sees. The user's keys and clicks are real input, pumped through
// the application's own loop.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "data/controller/data_controller.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/exceptions.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/message_dialog.h"
#include "tests/grid/grid_cell_typing_win.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_script.h"
#include "tests/support/reported_errors.h"

namespace grid_typed_value_record_win_test {

using grid_cell_typing::PressKey;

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

// What the program does while the editor is open, and the call of it that
// the dataset refuses while the field's write is under way.
struct ProgramAction {
  const char* what;
  std::function<void(db_test::TFileList& files, TlxGridDBTableView& view)> act;
  TDataSetCall refused_as;
};

void PrintTo(const ProgramAction& action, std::ostream* out) { *out << action.what; }

// The user's key or click after the first leave.
enum class TNextLeave { kEnter, kDown, kTab, kClick, kEsc };

void PrintTo(TNextLeave leave, std::ostream* out) {
  static const char* const kNames[] = {"Enter", "Down", "Tab", "a click on another row", "Esc"};
  *out << kNames[static_cast<int>(leave)];
}

class TypedValueFixture : public grid_cell_typing::CellTypingGridTest {
 protected:
  int RowCount() const override { return 6; }

  void Configure() override {
    view_->OptionsData()->SetEditing(true);
    view_->OptionsSelection()->SetCellSelect(true);
    view_->OptionsBehavior()->SetImmediateEditor(false);
  }

  void TearDown() override {
    test_support::StopModalScript();
    CellTypingGridTest::TearDown();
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
        grid_cell_typing::ClickAtScreen(ScreenPoint(CellPoint(groesse_, 0)));
        return;
      case TNextLeave::kEsc:
        PressKey(VK_ESCAPE);
        return;
    }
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

  // The program's refused action left the records as they were, and the
  // typed value is at most in its own record.
  void ExpectTypedValueOnlyInItsRecord() {
    const StoredRecords expected = OriginalRecords();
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

void Next(db_test::TFileList& files, TlxGridDBTableView&) { files.cds->Next(); }

void EditAndPostAnother(db_test::TFileList& files, TlxGridDBTableView&) {
  files.cds->Locate("Sortkey", Variant(5), {});
  files.cds->Edit();
  files.groesse->SetAsFloat(kOtherSize);
  files.cds->Post();
}

void FilterOutTheFirstThree(db_test::TFileList& files, TlxGridDBTableView&) {
  files.cds->SetOnFilterRecord([&files](TDataSet*, bool& accept) { accept = files.sortkey->AsInteger() > 3; });
  files.cds->SetFiltered(true);
}

void DeleteTheTypedRecord(db_test::TFileList& files, TlxGridDBTableView&) {
  files.cds->Locate("Sortkey", Variant(kTypedKey), {});
  files.cds->Delete();
}

}  // namespace actions

const ProgramAction kActions[] = {
    {"Next", actions::Next, TDataSetCall::kMove},
    {"Locate 5, Edit, another field, Post", actions::EditAndPostAnother, TDataSetCall::kMove},
    {"a filter", actions::FilterOutTheFirstThree, TDataSetCall::kFilter},
    {"a delete of the typed record", actions::DeleteTheTypedRecord, TDataSetCall::kMove},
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
  ASSERT_NO_FATAL_FAILURE(TypeIntoCell(datei_, kTypedKey - 1, kTyped));
  ArmCheck();

  PressKey(VK_RETURN);
  ASSERT_TRUE(acted_) << "the program acted inside the message box";
  const std::string refused =
      "cdsDateien: " + db_text::CallRefusedDuringOperation(TDataSetOperation::kFieldWrite, Action().refused_as);
  EXPECT_EQ(shown, Texts{refused}) << "the program's act is refused, and told once";
  if (Editing()->IsEditing()) {
    // An editor still open holds the typed value only over its record.
    EXPECT_EQ(files_->sortkey->AsInteger(), kTypedKey) << "the editor stays open over another record";
  }

  shown.clear();
  LeaveAgain();
  EXPECT_EQ(shown, Texts{}) << "nothing more is told";
  Application->OnException = saved;
  EXPECT_EQ(reported.Messages(), Texts{});
  ExpectTypedValueOnlyInItsRecord();
}

INSTANTIATE_TEST_SUITE_P(Actions, TypedValueInModalLoopTest,
                         ::testing::Combine(::testing::ValuesIn(kActions),
                                            ::testing::Values(TNextLeave::kEnter, TNextLeave::kDown, TNextLeave::kTab,
                                                              TNextLeave::kClick, TNextLeave::kEsc)));

}  // namespace grid_typed_value_record_win_test
