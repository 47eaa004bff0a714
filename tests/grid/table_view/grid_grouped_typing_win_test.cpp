// A dataset-bound table view grouped by town, every group expanded, while
// the user types into a cell: real input (SendInput) taken by the
// application's own loop, as a program runs. A click on a customer's cell,
// F2 and typing must leave the rows as they were (no second group row of
// the record's town, the focus on the record typed into, not on a group
// row), and after Enter and Down every group keeps its expansion, also the
// group a record left for another one.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "editors/core/edit_repository.h"
#include "editors/default_editors.h"
#include "editors/kinds/db_repository_items.h"
#include "editors/kinds/editor_kind_modules_win.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/record_view/grid_editing_controller_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/record_view/table_cells_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "tests/data/db/customers_data_set.h"
#include "tests/editors/core/application_loop_win.h"
#include "tests/grid/grid_view_form_win.h"
#include "tests/support/message_pump.h"

namespace grid_grouped_typing_win_test {

using Texts = std::vector<std::string>;

// One edit of one customer by the keyboard: the keys typed after F2 into
// the cell of `field`, and the rows before (and while typing) and after
// Enter and Down.
struct GroupedTyping {
  const char* what;
  bool by_type_too;  // a second grouping level: the customer's type
  bool town_descending;
  int32_t customer;
  const char* field;
  const char* keys;
  const char* stored;
  Texts before;
  Texts after;
};

void PrintTo(const GroupedTyping& typing, std::ostream* out) { *out << typing.what; }

class GroupedTypingTest : public ::testing::TestWithParam<GroupedTyping> {
 protected:
  void SetUp() override {
    lxEditDBRegisteredRepositoryItemsModuleStart();
    lxStartEditorKindModules();
    lxGridDBTableViewModuleStart();
    customers_ = std::make_unique<customers_test::TCustomers>();
    SetCursorPos(0, 0);
    const grid_view_form::TGridForm parts = grid_view_form::BuildGridForm({30, 30, 760, 520}, {10, 10, 720, 460});
    form_ = parts.form;
    view_ = lxCreateGridView<TlxGridDBTableView>(form_);
    grid_view_form::ShowInNewLevel(form_, parts.grid, view_);
    view_->OptionsView()->SetGroupByBox(false);
    view_->OptionsView()->SetColumnAutoWidth(true);
    view_->OptionsData()->SetEditing(true);
    view_->OptionsSelection()->SetCellSelect(true);
    view_->OptionsBehavior()->SetImmediateEditor(false);
    view_->DataController()->SetDataSource(&customers_->source);
    nr_ = AddColumn("Nr");
    ort_ = AddColumn("Ort");
    umsatz_ = AddColumn("Umsatz");
    art_ = AddColumn("Art");
    const GroupedTyping& typing = GetParam();
    ort_->SetGroupIndex(0);
    if (typing.by_type_too)
      art_->SetGroupIndex(1);
    if (typing.town_descending)
      ort_->SetSortOrder(soDescending);
    view_->DataController()->Groups().FullExpand();
    form_->Show();
    SetForegroundWindow(form_->Handle());
    site_ = view_->Site();
    application_loop::PumpUntilIdle();
    site_->SetFocus();
    application_loop::PumpUntilIdle();
  }

  void TearDown() override {
    if (form_ != nullptr)
      form_->Free();
    test_support::PumpMessagesUntilIdle();
    customers_.reset();
    lxGridDBTableViewModuleEnd();
    lxEndEditorKindModules();
    lxEditDBRegisteredRepositoryItemsModuleEnd();
    lxFreeEditDataRegisteredRepositoryItems();
    lxFreeDefaultEditRepository();
  }

  TlxGridDBColumn* AddColumn(const std::string& field) {
    TlxGridDBColumn* column = view_->CreateColumn();
    column->SetCaption(field);
    column->DataBinding()->SetFieldName(field);
    return column;
  }

  TlxGridDBColumn* Column(const std::string& field) const {
    if (field == "Ort")
      return ort_;
    return field == "Art" ? art_ : umsatz_;
  }

  TlxGridTableController* Controller() const { return static_cast<TlxGridTableController*>(view_->Controller()); }
  TlxGridEditingController* Editing() const { return Controller()->EditingController(); }

  // The view's rows: "[Berlin]" for a group row ("+[Berlin]" collapsed),
  // the customer's number for a data row.
  Texts Rows() const {
    Texts rows;
    TlxGridViewData* data = view_->ViewData();
    for (int32_t row = 0; row < data->RecordCount(); ++row) {
      TlxCustomGridRecord* record = data->Records(row);
      const std::string text = record->GetDisplayText(nr_->Index());
      if (record->IsData())
        rows.push_back(text);
      else
        rows.push_back((record->Expanded() ? "[" : "+[") + text + "]");
    }
    return rows;
  }

  int32_t RowOfCustomer(int32_t customer) const {
    TlxGridViewData* data = view_->ViewData();
    for (int32_t row = 0; row < data->RecordCount(); ++row)
      if (data->Records(row)->IsData() && data->Records(row)->GetDisplayText(nr_->Index()) == std::to_string(customer))
        return row;
    return -1;
  }

  // The customer of the focused row; -1 when a group row (or none) has the
  // focus.
  int32_t FocusedCustomer() const {
    const int32_t row = Controller()->FocusedRecordIndex();
    if (row < 0 || row >= view_->ViewData()->RecordCount())
      return -1;
    TlxCustomGridRecord* record = view_->ViewData()->Records(row);
    if (!record->IsData())
      return -1;
    return record->GetValue(nr_->Index()).AsInteger();
  }

  std::optional<POINT> CellPoint(TlxGridColumn* column, int32_t row) const {
    TlxCustomGridRecord* record = view_->ViewData()->Records(row);
    if (record == nullptr || record->ViewInfo() == nullptr)
      return std::nullopt;
    TlxGridTableDataCellViewInfo* cell = record->ViewInfo()->GetCellViewInfoByItem(column);
    if (cell == nullptr)
      return std::nullopt;
    const TRect bounds = cell->BoundsRect;
    return POINT{bounds.Left + 8, (bounds.Top + bounds.Bottom) / 2};
  }

  // Clicks the customer's cell (twice, slower than a double click: the
  // first focuses the cell, the second would open its editor) and opens
  // the editor by F2.
  void OpenEditorOf(int32_t customer, TlxGridColumn* column) {
    const std::optional<POINT> point = CellPoint(column, RowOfCustomer(customer));
    ASSERT_TRUE(point.has_value()) << "no cell of customer " << customer;
    application_loop::Click(site_->Handle(), *point);
    SetCursorPos(0, 0);
    application_loop::PumpUntilIdle();
    ASSERT_EQ(FocusedCustomer(), customer);
    application_loop::PressKey(VK_F2);
    ASSERT_TRUE(test_support::PumpUntil([this] { return Editing()->IsEditing(); }, 3000)) << "F2 opens the editor";
  }

  // Real key strokes for each character of `text` that the keyboard
  // layout types, the whole text of the editor replaced.
  static void TypeOver(const std::string& text) {
    application_loop::PressKey(VK_HOME);
    application_loop::PressKey(VK_END, true);
    for (const char ch : text) {
      const SHORT scan = VkKeyScanW(static_cast<wchar_t>(static_cast<unsigned char>(ch)));
      ASSERT_NE(scan, -1) << "no key types '" << ch << "'";
      application_loop::PressKey(static_cast<UINT>(LOBYTE(scan)), (HIBYTE(scan) & 1) != 0);
    }
  }

  std::string StoredValue(int32_t customer, const std::string& field) {
    TClientDataSet& cds = customers_->cds;
    const TBookmark cursor = cds.GetBookmark();
    cds.DisableControls();
    std::string value;
    for (cds.First(); !cds.Eof(); cds.Next())
      if (customers_->nr->AsInteger() == customer)
        value = cds.FieldByName(field)->AsString();
    cds.GotoBookmark(cursor);
    cds.EnableControls();
    return value;
  }

  std::unique_ptr<customers_test::TCustomers> customers_;
  TForm* form_ = nullptr;
  TlxGridDBTableView* view_ = nullptr;
  TlxGridSite* site_ = nullptr;
  TlxGridDBColumn* nr_ = nullptr;
  TlxGridDBColumn* ort_ = nullptr;
  TlxGridDBColumn* umsatz_ = nullptr;
  TlxGridDBColumn* art_ = nullptr;
};

TEST_P(GroupedTypingTest, TheRowsStayWhileTheUserTypesAndEveryGroupKeepsItsExpansion) {
  const GroupedTyping& typing = GetParam();
  ASSERT_EQ(Rows(), typing.before);
  ASSERT_NO_FATAL_FAILURE(OpenEditorOf(typing.customer, Column(typing.field)));

  ASSERT_NO_FATAL_FAILURE(TypeOver(typing.keys));
  EXPECT_TRUE(Editing()->IsEditing());
  EXPECT_EQ(Rows(), typing.before) << "while the user types";
  EXPECT_EQ(FocusedCustomer(), typing.customer) << "while the user types";

  application_loop::PressKey(VK_RETURN);
  EXPECT_EQ(FocusedCustomer(), typing.customer) << "after Enter";
  application_loop::PressKey(VK_DOWN);
  EXPECT_EQ(Rows(), typing.after) << "after Enter and Down";
  EXPECT_EQ(StoredValue(typing.customer, typing.field), typing.stored);
  const int32_t row_after = RowOfCustomer(typing.customer) + 1;
  EXPECT_EQ(Controller()->FocusedRecordIndex(), row_after) << "Down went on from the record's own row";
}

const Texts kByTown = {"[Berlin]", "2", "6", "[Bonn]", "1", "4", "7", "[Köln]", "3", "5"};

INSTANTIATE_TEST_SUITE_P(
    Typing, GroupedTypingTest,
    ::testing::Values(GroupedTyping{"sales of a group's last record", false, false, 6, "Umsatz", "5", "5", kByTown,
                                    kByTown},
                      GroupedTyping{"sales, grouped by town and type",
                                    true,
                                    false,
                                    6,
                                    "Umsatz",
                                    "5",
                                    "5",
                                    {"[Berlin]", "[A]", "2", "[B]", "6", "[Bonn]", "[A]", "1", "7", "[B]", "4",
                                     "[Köln]", "[A]", "5", "[B]", "3"},
                                    {"[Berlin]", "[A]", "2", "[B]", "6", "[Bonn]", "[A]", "1", "7", "[B]", "4",
                                     "[Köln]", "[A]", "5", "[B]", "3"}},
                      GroupedTyping{"sales, towns sorted descending",
                                    false,
                                    true,
                                    7,
                                    "Umsatz",
                                    "5",
                                    "5",
                                    {"[Köln]", "3", "5", "[Bonn]", "1", "4", "7", "[Berlin]", "2", "6"},
                                    {"[Köln]", "3", "5", "[Bonn]", "1", "4", "7", "[Berlin]", "2", "6"}},
                      GroupedTyping{"a group's first record moved to another town",
                                    false,
                                    false,
                                    2,
                                    "Ort",
                                    "Bonn",
                                    "Bonn",
                                    kByTown,
                                    {"[Berlin]", "6", "[Bonn]", "1", "2", "4", "7", "[Köln]", "3", "5"}}));

}  // namespace grid_grouped_typing_win_test
