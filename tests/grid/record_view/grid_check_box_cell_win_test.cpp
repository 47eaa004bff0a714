// A Boolean column's check box cells in the user's hands: real clicks by
// SendInput, every message taken by the application's own loop. One click
// on a cell's check opens the in-place check box at the press, keeps the
// focus in it and toggles it; the toggle lands in the clicked record only,
// also when the click moves the editor from another record's check. A
// column the user cannot edit there (its cells merged,
// or a view that focuses rows and not cells) opens no editor by a click.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "editors/core/edit_control_win.h"
#include "editors/core/edit_repository.h"
#include "editors/default_editors.h"
#include "editors/kinds/check/check_box_properties.h"
#include "editors/kinds/check/check_box_win.h"
#include "editors/kinds/db_repository_items.h"
#include "editors/kinds/editor_kind_modules_win.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/record_view/grid_editing_controller_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/record_view/table_cells_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "platform/db/boolean_field.h"
#include "platform/db/client_data_set.h"
#include "platform/db/data_source.h"
#include "platform/db/numeric_fields.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/locale.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "tests/editors/core/application_loop_win.h"
#include "tests/grid/grid_view_form_win.h"
#include "tests/support/message_pump.h"

namespace grid_check_box_cell_win_test {

using Flags = std::vector<bool>;

// Five customers; the odd numbers are active.
constexpr int kCustomerCount = 5;

Flags InitiallyActive() {
  Flags active;
  for (int number = 1; number <= kCustomerCount; ++number)
    active.push_back(number % 2 == 1);
  return active;
}

class CheckBoxCellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_on_exception_ = Application->OnException;
    Application->OnException = [this](TObject*, const Exception& error) { shown_.push_back(error.Message()); };
    lxEditDBRegisteredRepositoryItemsModuleStart();
    lxStartEditorKindModules();
    lxGridDBTableViewModuleStart();
    owner_ = std::make_unique<TComponent>(nullptr);
    BuildCustomers();
    SetCursorPos(0, 0);
    const grid_view_form::TGridForm parts = grid_view_form::BuildGridForm({30, 30, 600, 320}, {10, 10, 560, 250});
    form_ = parts.form;
    view_ = lxCreateGridView<TlxGridDBTableView>(form_);
    grid_view_form::ShowInNewLevel(form_, parts.grid, view_);
    view_->OptionsView()->SetGroupByBox(false);
    view_->OptionsData()->SetEditing(true);
    view_->OptionsSelection()->SetCellSelect(true);
    view_->OptionsBehavior()->SetImmediateEditor(true);
    view_->DataController()->SetDataSource(source_);
    nr_ = AddColumn("Nr");
    aktiv_ = AddColumn("Aktiv");
  }

  // Shows the form with the grid focused, once the test has set its
  // options.
  void Show() {
    form_->Show();
    SetForegroundWindow(form_->Handle());
    application_loop::PumpUntilIdle();
    view_->Site()->SetFocus();
    application_loop::PumpUntilIdle();
  }

  void TearDown() override {
    if (form_ != nullptr)
      form_->Free();
    test_support::PumpMessagesUntilIdle();
    owner_.reset();
    lxGridDBTableViewModuleEnd();
    lxEndEditorKindModules();
    lxEditDBRegisteredRepositoryItemsModuleEnd();
    lxFreeEditDataRegisteredRepositoryItems();
    lxFreeDefaultEditRepository();
    Application->OnException = saved_on_exception_;
  }

  void BuildCustomers() {
    cds_ = new TClientDataSet(owner_.get());
    auto* nr = new TIntegerField(owner_.get());
    nr->SetFieldName("Nr");
    nr->SetDataSet(cds_);
    aktiv_field_ = new TBooleanField(owner_.get());
    aktiv_field_->SetFieldName("Aktiv");
    aktiv_field_->SetDataSet(cds_);
    source_ = new TDataSource(owner_.get());
    source_->SetDataSet(cds_);
    cds_->CreateDataSet();
    const Flags active = InitiallyActive();
    for (int number = 1; number <= kCustomerCount; ++number) {
      cds_->Append();
      nr->SetAsInteger(number);
      aktiv_field_->SetAsBoolean(active[number - 1]);
      cds_->Post();
    }
    cds_->First();
  }

  TlxGridDBColumn* AddColumn(const std::string& field) {
    TlxGridDBColumn* column = view_->CreateColumn();
    column->SetCaption(field);
    column->DataBinding()->SetFieldName(field);
    return column;
  }

  TlxGridTableController* Controller() const { return static_cast<TlxGridTableController*>(view_->Controller()); }
  TlxGridEditingController* Editing() const { return Controller()->EditingController(); }

  TlxGridTableDataCellViewInfo* Cell(TlxGridColumn* column, int32_t row) const {
    TlxCustomGridRecord* record = view_->ViewData()->Records(row);
    if (record == nullptr || record->ViewInfo() == nullptr)
      return nullptr;
    return record->ViewInfo()->GetCellViewInfoByItem(column);
  }

  // A real click on the middle of the cell, where a cell draws its check.
  void ClickCell(TlxGridColumn* column, int32_t row) {
    TlxGridTableDataCellViewInfo* cell = Cell(column, row);
    ASSERT_NE(cell, nullptr) << "no cell of " << column->Caption() << " in row " << row;
    const TRect bounds = cell->BoundsRect;
    application_loop::Click(view_->Site()->Handle(),
                            POINT{(bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2});
    SetCursorPos(0, 0);
    application_loop::PumpUntilIdle();
  }

  void PressKey(UINT key) { application_loop::PressKey(key); }

  // The in-place check box over the Aktiv cell of `row`, with the focus.
  TlxCheckBox* OpenCheckBoxOn(int32_t row) {
    EXPECT_EQ(Controller()->FocusedRecordIndex(), row);
    EXPECT_EQ(Editing()->EditingItem(), aktiv_) << "the click opens the check box";
    EXPECT_TRUE(Editing()->EditHasFocus()) << "the check box keeps the focus the press gave it";
    return dynamic_cast<TlxCheckBox*>(Editing()->Edit());
  }

  // Every customer's stored Aktiv flag; the grid must have posted its edit.
  Flags StoredActive() {
    EXPECT_FALSE(view_->DataController()->IsEditing()) << "the record's edit is posted";
    Flags active;
    for (cds_->First(); !cds_->Eof(); cds_->Next())
      active.push_back(aktiv_field_->AsBoolean());
    return active;
  }

  TScopedLocale locale_{"de-DE"};
  TExceptionEvent saved_on_exception_;
  std::vector<std::string> shown_;
  std::unique_ptr<TComponent> owner_;
  TClientDataSet* cds_ = nullptr;
  TBooleanField* aktiv_field_ = nullptr;
  TDataSource* source_ = nullptr;
  TForm* form_ = nullptr;
  TlxGridDBTableView* view_ = nullptr;
  TlxGridDBColumn* nr_ = nullptr;
  TlxGridDBColumn* aktiv_ = nullptr;
};

// --- one click toggles, in the clicked record ---------------------------------------------

class CheckBoxClickTest : public CheckBoxCellTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    CheckBoxCellTest::SetUp();
    aktiv_->SetPropertiesClass(&TlxCheckBoxProperties::kClass);
    static_cast<TlxCheckBoxProperties*>(aktiv_->Properties())->SetImmediatePost(ImmediatePost());
    Show();
  }

  bool ImmediatePost() const { return GetParam(); }
};

// A click on customer 3's check toggles it; a click on customer 4's check
// then leaves customer 3 with its toggle, focuses customer 4 and toggles
// there; Enter stores it and leaving the row posts it. Nobody else changes.
TEST_P(CheckBoxClickTest, AClickOnAnotherRecordsCheckStoresTheFirstToggleAndTogglesThere) {
  ASSERT_NO_FATAL_FAILURE(ClickCell(aktiv_, 2));
  TlxCheckBox* box = OpenCheckBoxOn(2);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->State(), cbsUnchecked) << "one click, one toggle";
  EXPECT_EQ(view_->DataController()->GetValue(2, aktiv_->Index()).AsBoolean(), !ImmediatePost())
      << "with ImmediatePost the toggle is the record's at once, else at the leave";

  ASSERT_NO_FATAL_FAILURE(ClickCell(aktiv_, 3));
  box = OpenCheckBoxOn(3);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->State(), cbsChecked) << "customer 4, inactive before, toggles once";
  PressKey(VK_RETURN);
  EXPECT_FALSE(Editing()->IsEditing());
  EXPECT_TRUE(view_->DataController()->GetValue(3, aktiv_->Index()).AsBoolean())
      << "Enter gives the toggle to the record";
  // Leaving the row posts its edit.
  ASSERT_NO_FATAL_FAILURE(ClickCell(nr_, 0));

  Flags expected = InitiallyActive();
  expected[2] = !expected[2];
  expected[3] = !expected[3];
  EXPECT_EQ(StoredActive(), expected);
  EXPECT_EQ(shown_, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(ImmediatePost, CheckBoxClickTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param_info) {
                           return param_info.param ? "On" : "Off";
                         });

// --- no editor where the column cannot be edited -----------------------------------------

struct NotEditableCase {
  const char* what;
  void (*make_not_editable)(TlxGridDBTableView* view, TlxGridDBColumn* column);
};

void PrintTo(const NotEditableCase& row, std::ostream* out) { *out << row.what; }

void MergeCells(TlxGridDBTableView* /*view*/, TlxGridDBColumn* column) { column->Options()->SetCellMerging(true); }

void SelectRowsOnly(TlxGridDBTableView* view, TlxGridDBColumn* /*column*/) {
  view->OptionsSelection()->SetCellSelect(false);
}

class NotEditableClickTest : public CheckBoxCellTest, public ::testing::WithParamInterface<NotEditableCase> {
 protected:
  void SetUp() override {
    CheckBoxCellTest::SetUp();
    GetParam().make_not_editable(view_, aktiv_);
    Show();
  }
};

// The cell's editor kind acts on one click and the view opens editors at
// once (ImmediateEditor), which would open the check box at the press; the
// column's cells cannot be edited there, so neither the press, nor the
// release, nor a second click on the focused cell opens an editor or
// changes a value.
TEST_P(NotEditableClickTest, AClickOpensNoEditorAndChangesNothing) {
  ASSERT_TRUE(aktiv_->GetEditable()) << "the editing switches are on";
  for (int click = 1; click <= 2; ++click) {
    SCOPED_TRACE("click " + std::to_string(click));
    ASSERT_NO_FATAL_FAILURE(ClickCell(aktiv_, 2));
    EXPECT_EQ(Controller()->FocusedRecordIndex(), 2);
    EXPECT_FALSE(aktiv_->CanEdit());
    EXPECT_FALSE(Editing()->IsEditing());
  }
  EXPECT_FALSE(view_->DataController()->IsEditing());
  EXPECT_EQ(StoredActive(), InitiallyActive());
  EXPECT_EQ(shown_, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Columns, NotEditableClickTest,
                         ::testing::Values(NotEditableCase{"CellMerging", &MergeCells},
                                           NotEditableCase{"RowSelect", &SelectRowsOnly}),
                         [](const ::testing::TestParamInfo<NotEditableCase>& param_info) {
                           return std::string(param_info.param.what);
                         });

}  // namespace grid_check_box_cell_win_test
