// An open cell editor follows the focused record: whatever moves the focus
// (a key in the editor, a click, the dataset's own cursor, a delete), the
// text typed into one record never lands in another, and an editor that
// stays open shows the focused record's own value. Real text editors over
// the file list's client dataset, driven by window messages.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "data/controller/data_controller.h"
#include "editors/core/edit_control_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/record_view/table_cells_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/record_view/grid_editing_controller_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "platform/rtl/variant.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/platform/db/file_list.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace grid_editor_follows_focus_win_test {

// Thirty files, more than the grid shows, with editing on and cells
// selected one by one.
class EditorFollowsFocusTest : public grid_file_list_form::FileListGridFixture {
 protected:
  static constexpr int kRowCount = 30;
  static constexpr const char* kTyped = "D:\\getippt.pdf";

  void AddFiles() override { files_->AddRows(kRowCount); }
  TBounds FormBounds() const override { return {40, 40, 700, 400}; }
  TBounds GridBounds() const override { return {10, 10, 620, 300}; }

  void BuildView() override {
    UseCellEditingOptions();
    view_->OptionsData()->SetDeletingConfirmation(false);
  }

  void AfterShow() override {
    files_->cds->First();
    SetForegroundWindow(form_->Handle());
    test_support::PumpMessagesUntilIdle();
    Relayout();
    FocusSite();
  }

  TlxGridEditingController* Editing() const { return Controller()->EditingController(); }

  static std::string OwnPath(int32_t key) { return "C:\\f" + std::to_string(key) + ".pdf"; }

  // The key ("Nr.") of the record shown in a row.
  int32_t KeyOfRow(int32_t row) const { return view_->ViewData()->Records(row)->GetValue(nr_->Index()).AsInteger(); }

  // The stored paths by key, read with the grid detached from the cursor.
  std::map<int32_t, std::string> StoredPaths() {
    TClientDataSet* cds = files_->cds;
    const TBookmark saved = cds->GetBookmark();
    cds->DisableControls();
    std::map<int32_t, std::string> paths;
    for (cds->First(); !cds->Eof(); cds->Next())
      paths[files_->sortkey->AsInteger()] = files_->datei->AsString();
    cds->GotoBookmark(saved);
    cds->EnableControls();
    return paths;
  }

  // The stored path of the file with `key`, "<none>" when it is gone.
  std::string StoredPath(int32_t key) {
    const std::map<int32_t, std::string> paths = StoredPaths();
    const auto found = paths.find(key);
    return found != paths.end() ? found->second : "<none>";
  }

  POINT CellPoint(TlxGridColumn* column, int32_t row) {
    TlxCustomGridRecord* record = view_->ViewData()->Records(row);
    TlxGridTableDataCellViewInfo* cell = record != nullptr && record->ViewInfo() != nullptr
                                             ? record->ViewInfo()->GetCellViewInfoByItem(column)
                                             : nullptr;
    EXPECT_NE(cell, nullptr) << "row " << row;
    if (cell == nullptr)
      return POINT{0, 0};
    return POINT{cell->BoundsRect.Left + 8, (cell->BoundsRect.Top + cell->BoundsRect.Bottom) / 2};
  }

  // Focuses the "Datei" cell of the row and types the text into it, as a
  // user does: the first character opens the editor.
  void TypeInto(int32_t row, const std::string& text) {
    Controller()->SetFocusedRecordIndex(row);
    Controller()->SetFocusedItem(datei_);
    test_support::PumpMessagesUntilIdle();
    test_support::SendText(site_->Handle(), text.substr(0, 1));
    test_support::PumpMessagesUntilIdle();
    ASSERT_TRUE(Editing()->IsEditing());
    test_support::SendText(GetFocus(), text.substr(1));
    test_support::PumpMessagesUntilIdle();
    ASSERT_EQ(Editing()->Edit()->ShownText(), text);
  }

  void KeyToFocus(UINT key) {
    test_support::SendKey(GetFocus(), key);
    test_support::PumpMessagesUntilIdle();
  }

  // An editor that is open shows the focused record's own value.
  void ExpectEditorShowsFocusedRecord(const std::string& what) {
    if (!Editing()->IsEditing() || Editing()->Edit() == nullptr)
      return;
    const int32_t row = Controller()->FocusedRecordIndex();
    ASSERT_GE(row, 0) << what;
    EXPECT_EQ(Editing()->Edit()->ShownText(), OwnPath(KeyOfRow(row))) << what;
  }

  // The focused row lies fully inside the rows shown.
  void ExpectFocusedRowVisible(const std::string& what) {
    const int32_t row = Controller()->FocusedRecordIndex();
    ASSERT_GE(row, 0) << what;
    const int32_t top = Controller()->TopRecordIndex();
    EXPECT_GE(row, top) << what;
    EXPECT_LT(row, top + Controller()->GetVisibleRecordCount(top, true)) << what;
  }

 public:
  // The moves of the table below.
  void PressInEditor(UINT key) { KeyToFocus(key); }
  void ClickDateiOf(int32_t row) {
    test_support::SendClick(site_->Handle(), CellPoint(datei_, row));
    test_support::PumpMessagesUntilIdle();
  }
  void LocateKey(int32_t key) {
    files_->cds->Locate("Sortkey", Variant(key), {});
    test_support::PumpMessagesUntilIdle();
  }
  void DeleteFromDataset() {
    files_->cds->Delete();
    test_support::PumpMessagesUntilIdle();
  }
  void DeleteByController() {
    Controller()->DeleteSelection();
    test_support::PumpMessagesUntilIdle();
  }
};

// One way of moving the focus away from the record being edited.
struct TFocusMove {
  const char* name;
  int32_t start_row;
  // Whether the record being left keeps its row (false: it is deleted).
  bool left_record_stays;
  std::function<void(EditorFollowsFocusTest&)> move;
};

void PrintTo(const TFocusMove& move, std::ostream* out) { *out << move.name; }

class EditorFollowsFocusMoves : public EditorFollowsFocusTest, public ::testing::WithParamInterface<TFocusMove> {};

TEST_P(EditorFollowsFocusMoves, TypedTextStaysWithItsRecord) {
  const TFocusMove& move = GetParam();
  const int32_t edited_key = KeyOfRow(move.start_row);
  ASSERT_NO_FATAL_FAILURE(TypeInto(move.start_row, kTyped));

  move.move(*this);
  const int32_t row = Controller()->FocusedRecordIndex();
  ASSERT_GE(row, 0);
  const int32_t focused_key = KeyOfRow(row);
  ASSERT_NE(focused_key, edited_key) << "the move left the record";
  ExpectEditorShowsFocusedRecord("after the move");
  ExpectFocusedRowVisible("after the move");

  // Enter on the new row opens its editor, a second Enter closes it; a
  // third key moves on so that every edit is posted.
  KeyToFocus(VK_RETURN);
  ExpectEditorShowsFocusedRecord("after Enter");
  KeyToFocus(VK_RETURN);
  KeyToFocus(row + 1 < view_->ViewData()->RecordCount() ? VK_DOWN : VK_UP);

  EXPECT_EQ(StoredPath(focused_key), OwnPath(focused_key)) << "the newly focused record";
  if (move.left_record_stays)
    EXPECT_EQ(StoredPath(edited_key), kTyped) << "the record that was edited";
  else
    EXPECT_EQ(StoredPath(edited_key), "<none>");
  for (int32_t i = 0; i < view_->ViewData()->RecordCount(); ++i) {
    const int32_t key = KeyOfRow(i);
    if (key == edited_key)
      continue;
    EXPECT_EQ(VarToStr(view_->ViewData()->Records(i)->GetValue(datei_->Index())), OwnPath(key)) << "row " << i;
  }
}

const TFocusMove kFocusMoves[] = {
    {"Down", 3, true, [](EditorFollowsFocusTest& t) { t.PressInEditor(VK_DOWN); }},
    {"Up", 3, true, [](EditorFollowsFocusTest& t) { t.PressInEditor(VK_UP); }},
    {"PageDown", 3, true, [](EditorFollowsFocusTest& t) { t.PressInEditor(VK_NEXT); }},
    {"PageUp", 8, true, [](EditorFollowsFocusTest& t) { t.PressInEditor(VK_PRIOR); }},
    {"Click", 3, true, [](EditorFollowsFocusTest& t) { t.ClickDateiOf(6); }},
    {"LocateFromTheDataset", 3, true, [](EditorFollowsFocusTest& t) { t.LocateKey(27); }},
    {"DeleteFromTheDataset", 3, false, [](EditorFollowsFocusTest& t) { t.DeleteFromDataset(); }},
    {"DeleteSelection", 3, false, [](EditorFollowsFocusTest& t) { t.DeleteByController(); }},
};

INSTANTIATE_TEST_SUITE_P(Moves, EditorFollowsFocusMoves, ::testing::ValuesIn(kFocusMoves),
                         [](const ::testing::TestParamInfo<TFocusMove>& move_info) {
                           return std::string(move_info.param.name);
                         });

TEST_F(EditorFollowsFocusTest, WithAlwaysShowEditorTheEditorShowsEachRecordsOwnValue) {
  view_->OptionsBehavior()->SetAlwaysShowEditor(true);
  Controller()->SetFocusedRecordIndex(2);
  Controller()->SetFocusedItem(datei_);
  test_support::PumpMessagesUntilIdle();
  ASSERT_TRUE(Editing()->IsEditing()) << "the editor shows on the focused cell";
  ExpectEditorShowsFocusedRecord("before typing");
  test_support::SendText(GetFocus(), kTyped);
  test_support::PumpMessagesUntilIdle();
  ASSERT_EQ(Editing()->Edit()->ShownText(), kTyped);
  for (UINT key : {VK_DOWN, VK_DOWN, VK_UP, VK_NEXT, VK_PRIOR}) {
    KeyToFocus(key);
    ASSERT_TRUE(Editing()->IsEditing()) << "key " << key;
    ExpectEditorShowsFocusedRecord("key " + std::to_string(key));
    ExpectFocusedRowVisible("key " + std::to_string(key));
  }
  const std::map<int32_t, std::string> paths = StoredPaths();
  for (int32_t key = 1; key <= kRowCount; ++key)
    EXPECT_EQ(paths.at(key), key == 3 ? std::string(kTyped) : OwnPath(key)) << "key " << key;
}

TEST_F(EditorFollowsFocusTest, AFocusMovedByTheDatasetScrollsTheRowIntoView) {
  ASSERT_EQ(Controller()->TopRecordIndex(), 0);
  files_->cds->Last();
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(Controller()->FocusedRecordIndex(), kRowCount - 1);
  ExpectFocusedRowVisible("Last");
  files_->cds->Locate("Sortkey", Variant(2), {});
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(Controller()->FocusedRecordIndex(), 1);
  ExpectFocusedRowVisible("Locate");
  EXPECT_EQ(Controller()->TopRecordIndex(), 1);
}

TEST_F(EditorFollowsFocusTest, AFocusMovedByTheDataControllerScrollsTheRowIntoView) {
  Data()->ChangeFocusedRowIndex(25);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(Controller()->FocusedRecordIndex(), 25);
  ExpectFocusedRowVisible("ChangeFocusedRowIndex");
}

}  // namespace grid_editor_follows_focus_win_test
