// The grid's keys and presses around its in-place editor, by real input
// pumped through the application's own loop: Ctrl+Enter ends an edit, an
// open drop-down list takes Enter and Esc before the grid does, a press on
// a cell whose editor acts on one click opens the editor at the press and
// leaves the focus in it, Delete over a grid with no row asks nothing, and
// the numeric keypad's + and - on a master row expand and collapse it
// without typing into an editor.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/controller/data_filter_criteria.h"
#include "editors/core/edit_control_win.h"
#include "editors/kinds/hyperlink/hyperlink_edit_properties.h"
#include "editors/kinds/mru/mru_edit_win.h"
#include "editors/popups/combo_box_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/record_view/grid_editing_controller_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/record_view/table_cells_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "platform/toolkit/application.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/grid/grid_pages_detail_fixture_win.h"
#include "tests/grid/grid_pages_detail_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_script.h"
#include "tests/support/reported_errors.h"

namespace grid_edit_keys_win_test {

using Texts = std::vector<std::string>;

// Lets the application's loop take what the input queued, as the
// program's own loop does.
void Settle() {
  Application->ProcessMessages();
  test_support::PumpMessagesUntilIdle();
}

void PressKey(UINT key, bool shift = false, bool control = false) {
  test_support::InputKey(key, shift, control);
  Settle();
}

// The file names of the dataset's records in key order, an open edit
// posted first.
Texts StoredNames(db_test::TFileList& files) {
  TClientDataSet* cds = files.cds;
  if (cds->State() == dsEdit || cds->State() == dsInsert)
    cds->Post();
  Texts names;
  for (cds->First(); !cds->Eof(); cds->Next())
    names.push_back(files.datei->AsString());
  return names;
}

Texts OriginalNames(int count) {
  Texts names;
  for (int key = 1; key <= count; ++key)
    names.push_back("C:\\f" + std::to_string(key) + ".pdf");
  return names;
}

class EditKeysTest : public grid_file_list_form::FileListGridTest {
 protected:
  int RowCount() const override { return 6; }

  void Configure() override {
    view_->OptionsData()->SetEditing(true);
    view_->OptionsSelection()->SetCellSelect(true);
  }

  TlxGridEditingController* Editing() const { return Controller()->EditingController(); }

  TlxGridTableDataCellViewInfo* Cell(TlxGridColumn* column, int32_t row) const {
    TlxCustomGridRecord* record = view_->ViewData()->Records(row);
    if (record == nullptr || record->ViewInfo() == nullptr)
      return nullptr;
    return record->ViewInfo()->GetCellViewInfoByItem(column);
  }

  // Focuses the file name of `row` and opens its editor by F2.
  void OpenEditorOn(int32_t row) {
    Controller()->SetFocusedRecordIndex(row);
    Controller()->SetFocusedItem(datei_);
    Settle();
    PressKey(VK_F2);
    ASSERT_TRUE(test_support::PumpUntil([this] { return Editing()->IsEditing(); }, 3000));
  }
};

// Ctrl+Enter ends the edit as Enter does (a memo that wants Enter for its
// line breaks leaves Ctrl+Enter to end it), and stores the typed value in
// the edited record.
TEST_F(EditKeysTest, CtrlEnterEndsTheEditAndStoresTheValue) {
  ASSERT_NO_FATAL_FAILURE(OpenEditorOn(1));
  test_support::SendText(GetFocus(), "X");
  Settle();

  PressKey(VK_RETURN, false, true);
  EXPECT_FALSE(Editing()->IsEditing());
  EXPECT_EQ(Controller()->FocusedRecordIndex(), 1) << "Ctrl+Enter moves nowhere";
  Texts expected = OriginalNames(6);
  expected[1] = "X";
  EXPECT_EQ(StoredNames(*files_), expected);
}

// --- an open list takes Enter and Esc ---------------------------------------------------------

struct ListKind {
  const char* what;
  const TClass* properties_class;
};

void PrintTo(const ListKind& kind, std::ostream* out) { *out << kind.what; }

class OpenListKeysTest : public EditKeysTest, public ::testing::WithParamInterface<ListKind> {
 protected:
  void Configure() override {
    EditKeysTest::Configure();
    datei_->SetPropertiesClass(GetParam().properties_class);
    auto* properties = static_cast<TlxCustomComboBoxProperties*>(datei_->GetProperties());
    TStringList items;
    items.Add("A.pdf");
    items.Add("B.pdf");
    items.Add("C.pdf");
    properties->SetItems(&items);
  }

  void DropDown() {
    test_support::InputAltKey(VK_DOWN);
    Settle();
    ASSERT_TRUE(test_support::PumpUntil([this] { return Editing()->Edit()->IsPopupOpen(); }, 3000));
  }
};

// Alt+Down, Down, Enter: the pick lands in the editor, which stays open
// until the next Enter stores it in the focused record alone.
TEST_P(OpenListKeysTest, EnterInTheOpenListPicksAndTheNextEnterStoresThePick) {
  const test_support::TReportedErrors reported;
  ASSERT_NO_FATAL_FAILURE(OpenEditorOn(1));
  ASSERT_NO_FATAL_FAILURE(DropDown());
  PressKey(VK_DOWN);

  PressKey(VK_RETURN);
  ASSERT_TRUE(Editing()->IsEditing()) << "the open list took the Enter";
  EXPECT_FALSE(Editing()->Edit()->IsPopupOpen());
  const std::string picked = Editing()->Edit()->ShownText();
  EXPECT_TRUE(picked == "A.pdf" || picked == "B.pdf" || picked == "C.pdf") << picked;

  PressKey(VK_RETURN);
  EXPECT_FALSE(Editing()->IsEditing());
  Texts expected = OriginalNames(6);
  expected[1] = picked;
  EXPECT_EQ(StoredNames(*files_), expected);
  EXPECT_EQ(reported.Messages(), Texts{});
}

// Esc in the open list closes the list alone: the editor stays open with
// the record's value.
TEST_P(OpenListKeysTest, EscInTheOpenListClosesOnlyTheList) {
  ASSERT_NO_FATAL_FAILURE(OpenEditorOn(1));
  ASSERT_NO_FATAL_FAILURE(DropDown());

  PressKey(VK_ESCAPE);
  ASSERT_TRUE(Editing()->IsEditing());
  EXPECT_FALSE(Editing()->Edit()->IsPopupOpen());
  EXPECT_EQ(Editing()->Edit()->ShownText(), "C:\\f2.pdf");

  PressKey(VK_ESCAPE);
  EXPECT_FALSE(Editing()->IsEditing());
  EXPECT_EQ(StoredNames(*files_), OriginalNames(6));
}

INSTANTIATE_TEST_SUITE_P(Kinds, OpenListKeysTest,
                         ::testing::Values(ListKind{"combo box", &TlxComboBoxProperties::kClass},
                                           ListKind{"MRU edit", &TlxMRUEditProperties::kClass}));

// --- a cell whose editor acts on one click ----------------------------------------------------

class OneClickEditorTest : public EditKeysTest {
 protected:
  void Configure() override {
    EditKeysTest::Configure();
    view_->OptionsBehavior()->SetImmediateEditor(true);
    datei_->SetPropertiesClass(&TlxHyperLinkEditProperties::kClass);
    auto* properties = static_cast<TlxHyperLinkEditProperties*>(datei_->GetProperties());
    properties->SetSingleClick(true);
    properties->OnStartClick = [this](TObject*) { ++starts_; };
  }

  int32_t starts_ = 0;
};

// The press on the cell of another row opens the editor at once, the press
// goes on into it and the focus stays there; the release is the editor's
// click.
TEST_F(OneClickEditorTest, APressOpensTheEditorWhichKeepsTheFocusAndTakesTheClick) {
  TlxGridTableDataCellViewInfo* cell = Cell(datei_, 3);
  ASSERT_NE(cell, nullptr);
  const POINT at = ScreenPoint(TPoint(cell->BoundsRect.Left + 8, (cell->BoundsRect.Top + cell->BoundsRect.Bottom) / 2));
  test_support::InputMouseAt(at);
  Settle();

  test_support::InputMouseAt(at, MOUSEEVENTF_LEFTDOWN);
  Settle();
  EXPECT_EQ(Controller()->FocusedRecordIndex(), 3);
  ASSERT_TRUE(Editing()->IsEditing()) << "the editor opens at the press";
  EXPECT_TRUE(Editing()->EditHasFocus()) << "the site does not take the focus back";

  test_support::InputMouseAt(at, MOUSEEVENTF_LEFTUP);
  Settle();
  ASSERT_TRUE(Editing()->IsEditing());
  EXPECT_TRUE(Editing()->EditHasFocus());
  EXPECT_EQ(starts_, 1) << "the click reached the editor";
}

// --- Delete with no row -----------------------------------------------------------------------

class DeleteKeyTest : public EditKeysTest {
 protected:
  void Configure() override {
    EditKeysTest::Configure();
    view_->OptionsData()->SetDeleting(true);
    view_->OptionsData()->SetDeletingConfirmation(true);
  }
};

// A grid whose own filter leaves no row (the dataset keeps its records)
// has nothing to delete: the Delete key asks nothing and tells nothing.
TEST_F(DeleteKeyTest, DeleteOverAGridFilteredToNothingAsksNothing) {
  const test_support::TReportedErrors reported;
  Texts shown;
  const TExceptionEvent saved = Application->OnException;
  Application->OnException = [&shown](TObject*, const Exception& error) { shown.push_back(error.Message()); };
  TlxDataFilterCriteria& filter = Data()->Filter();
  filter.AddItem(&filter.Root(), nr_, fokGreater, Variant(100), "100");
  filter.SetActive(true);
  Settle();
  ASSERT_EQ(Data()->GetRowCount(), 0);
  FocusSite();

  bool asked = false;
  test_support::RunWhileModal([&asked] {
    HWND dialog = test_support::FindThreadDialog();
    if (dialog == nullptr)
      return false;
    asked = true;
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    return true;
  });
  PressKey(VK_DELETE);
  test_support::StopModalScript();
  Application->OnException = saved;

  EXPECT_FALSE(asked) << "no confirmation of a delete of nothing";
  EXPECT_EQ(shown, Texts{});
  EXPECT_EQ(reported.Messages(), Texts{});
  filter.SetActive(false);
  EXPECT_EQ(StoredNames(*files_), OriginalNames(6));
}

// --- the numeric keypad on a master row ----------------------------------------------------

class MasterRowKeysTest : public grid_pages_detail::PagesDetailGridFixture {
 protected:
  void BuildView() override {
    AddNumberedFilesMaster(4);
    view_->OptionsData()->SetEditing(true);
    view_->OptionsSelection()->SetCellSelect(true);
    pages_ = std::make_unique<db_test::TFileList>();
    for (int page = 1; page <= 3; ++page)
      pages_->Add("p1." + std::to_string(page), 1, EncodeDate(2024, 1, 1), 1);
    pages_->cds->First();
    grid_pages_detail::AddPagesLevel(form_, grid_, level_, pages_->source);
  }

  TlxGridEditingController* Editing() const { return Controller()->EditingController(); }
};

// The keypad's + expands the focused master row and types nothing; its -
// collapses the row again.
TEST_F(MasterRowKeysTest, KeypadPlusAndMinusExpandAndCollapseWithoutAnEditor) {
  const test_support::TReportedErrors reported;
  Controller()->SetFocusedRecordIndex(0);
  Controller()->SetFocusedItem(datei_);
  FocusSite();
  Settle();

  PressKey(VK_ADD);
  TlxCustomGridRecord* master = view_->ViewData()->Records(0);
  ASSERT_NE(master, nullptr);
  EXPECT_TRUE(master->GetExpanded());
  EXPECT_FALSE(Editing()->IsEditing()) << "the + the row took types nothing";

  PressKey(VK_SUBTRACT);
  master = view_->ViewData()->Records(0);
  ASSERT_NE(master, nullptr);
  EXPECT_FALSE(master->GetExpanded());
  EXPECT_FALSE(Editing()->IsEditing());
  EXPECT_FALSE(Data()->IsEditing());
  EXPECT_EQ(reported.Messages(), Texts{});
}

}  // namespace grid_edit_keys_win_test
