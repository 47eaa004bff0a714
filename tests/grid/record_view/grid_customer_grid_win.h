#pragma once
// A dataset-bound table view over five customers, as the grid's editor
// tests drive it: real input (SendInput) taken by the application's own
// loop (Application->ProcessMessages), as a program runs. The customers
// carry a field of each type an editor kind serves; the grid shows the
// columns a test makes, before or after the view gets its data source.
// Included only from Windows test sources.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "editors/core/edit_control_win.h"
#include "editors/core/edit_repository.h"
#include "editors/default_editors.h"
#include "editors/kinds/check/check_box_view_win.h"
#include "editors/kinds/db_repository_items.h"
#include "editors/kinds/editor_kind_modules_win.h"
#include "editors/text/text_view_win.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/record_view/grid_editing_controller_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/record_view/table_cells_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "platform/db/blob_fields.h"
#include "platform/db/boolean_field.h"
#include "platform/db/client_data_set.h"
#include "platform/db/data_source.h"
#include "platform/db/date_time_fields.h"
#include "platform/db/float_fields.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/locale.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "tests/editors/core/application_loop_win.h"
#include "tests/grid/grid_view_form_win.h"
#include "tests/support/message_pump.h"

namespace customer_grid {

using Texts = std::vector<std::string>;

constexpr int kCustomerCount = 5;

// Five customers with a field of each type an editor kind serves, under
// the German locale (decimal comma, euro).
struct Customers {
  Customers() : owner(new TComponent(nullptr)) {
    cds = new TClientDataSet(owner.get());
    nr = AddField<TIntegerField>("Nr");
    name = AddField<TStringField>("Name");
    name->SetSize(60);
    aktiv = AddField<TBooleanField>("Aktiv");
    notiz = AddField<TMemoField>("Notiz");
    umsatz = AddField<TCurrencyField>("Umsatz");
    anteil = AddField<TFloatField>("Anteil");
    menge = AddField<TIntegerField>("Menge");
    datum = AddField<TDateField>("Datum");
    zeit = AddField<TTimeField>("Zeit");
    web = AddField<TStringField>("Web");
    web->SetSize(80);
    source = new TDataSource(owner.get());
    source->SetDataSet(cds);
    cds->CreateDataSet();
    for (int i = 1; i <= kCustomerCount; ++i) {
      cds->Append();
      nr->SetAsInteger(i);
      name->SetAsString("Kunde " + std::to_string(i));
      aktiv->SetAsBoolean(i % 2 == 1);
      notiz->SetAsString("Notiz " + std::to_string(i));
      umsatz->SetAsFloat(100.0 * i);
      anteil->SetAsFloat(i / 4.0);
      menge->SetAsInteger(10 * i);
      datum->SetAsDateTime(EncodeDate(2024, 1, static_cast<uint16_t>(i)));
      zeit->SetAsDateTime(EncodeTime(static_cast<uint16_t>(8 + i), 0, 0, 0));
      web->SetAsString("www.kunde" + std::to_string(i) + ".de");
      cds->Post();
    }
    cds->First();
  }

  template <class Field>
  Field* AddField(const char* name_of_field) {
    auto* field = new Field(owner.get());
    field->SetFieldName(name_of_field);
    field->SetDataSet(cds);
    return field;
  }

  TField* Field(const std::string& field_name) const { return cds->FieldByName(field_name); }

  // Every customer's values as texts, by customer number, field by field.
  std::vector<Texts> Snapshot() const {
    std::vector<Texts> rows;
    for (cds->First(); !cds->Eof(); cds->Next()) {
      Texts row;
      for (int32_t i = 0; i < cds->Fields().Count(); ++i)
        row.push_back(cds->Fields()[i]->AsString());
      rows.push_back(row);
    }
    cds->First();
    return rows;
  }

  // The value of the field in customer `number`.
  Variant ValueOf(int32_t number, const std::string& field_name) const {
    for (cds->First(); !cds->Eof(); cds->Next())
      if (nr->AsInteger() == number)
        return Field(field_name)->AsVariant();
    return Variant();
  }

  TScopedLocale locale{"de-DE"};
  std::unique_ptr<TComponent> owner;
  TClientDataSet* cds = nullptr;
  TIntegerField* nr = nullptr;
  TStringField* name = nullptr;
  TBooleanField* aktiv = nullptr;
  TMemoField* notiz = nullptr;
  TCurrencyField* umsatz = nullptr;
  TFloatField* anteil = nullptr;
  TIntegerField* menge = nullptr;
  TDateField* datum = nullptr;
  TTimeField* zeit = nullptr;
  TStringField* web = nullptr;
  TDataSource* source = nullptr;
};

// The editor kinds, the dataset repository and the table view, started
// for as long as it lives.
class TEditorModulesScope {
 public:
  TEditorModulesScope() {
    lxEditDBRegisteredRepositoryItemsModuleStart();
    lxStartEditorKindModules();
    lxGridDBTableViewModuleStart();
  }
  ~TEditorModulesScope() {
    lxGridDBTableViewModuleEnd();
    lxEndEditorKindModules();
    lxEditDBRegisteredRepositoryItemsModuleEnd();
    lxFreeEditDataRegisteredRepositoryItems();
    lxFreeDefaultEditRepository();
  }
  TEditorModulesScope(const TEditorModulesScope&) = delete;
  TEditorModulesScope& operator=(const TEditorModulesScope&) = delete;
};

// Whether the view gets its data source before its columns are made or
// after.
enum class Order { kDataSourceFirst, kColumnsFirst };

inline const char* OrderName(Order order) { return order == Order::kDataSourceFirst ? "SourceFirst" : "ColumnsFirst"; }

// A shown form with an editable, cell-selecting table view over the
// customers whose editor opens at once on a click, and an edit after the
// grid in the tab order. The form owns the grid, its view and the edit;
// the customers outlive it.
class TCustomerGrid {
 public:
  // `make_columns` makes the view's columns (AddColumn), before or after
  // the view gets the customers as its data source, as `order` says.
  TCustomerGrid(Customers& customers, Order order, const std::function<void(TCustomerGrid&)>& make_columns) {
    SetCursorPos(0, 0);
    const grid_view_form::TGridForm parts = grid_view_form::BuildGridForm({30, 30, 760, 360}, {10, 10, 720, 280});
    form_ = parts.form;
    edit_after_ = grid_view_form::AddEdit(form_, {10, 300, 120, 24});
    view_ = lxCreateGridView<TlxGridDBTableView>(form_);
    grid_view_form::ShowInNewLevel(form_, parts.grid, view_);
    view_->OptionsView()->SetGroupByBox(false);
    view_->OptionsView()->SetColumnAutoWidth(true);
    view_->OptionsData()->SetEditing(true);
    view_->OptionsSelection()->SetCellSelect(true);
    view_->OptionsBehavior()->SetImmediateEditor(true);
    if (order == Order::kDataSourceFirst)
      view_->DataController()->SetDataSource(customers.source);
    make_columns(*this);
    if (order == Order::kColumnsFirst)
      view_->DataController()->SetDataSource(customers.source);
    form_->Show();
    SetForegroundWindow(form_->Handle());
    application_loop::PumpUntilIdle();
    view_->Site()->SetFocus();
    application_loop::PumpUntilIdle();
  }

  ~TCustomerGrid() {
    form_->Free();
    test_support::PumpMessagesUntilIdle();
  }

  TCustomerGrid(const TCustomerGrid&) = delete;
  TCustomerGrid& operator=(const TCustomerGrid&) = delete;

  TlxGridDBColumn* AddColumn(const std::string& field) {
    TlxGridDBColumn* column = view_->CreateColumn();
    column->SetCaption(field);
    column->DataBinding()->SetFieldName(field);
    return column;
  }

  TForm* Form() const { return form_; }
  TEdit* EditAfter() const { return edit_after_; }
  TlxGridDBTableView* View() const { return view_; }
  TlxGridSite* Site() const { return view_->Site(); }
  TlxGridTableController* Controller() const { return static_cast<TlxGridTableController*>(view_->Controller()); }
  TlxGridEditingController* Editing() const { return Controller()->EditingController(); }
  TlxCustomEdit* Edit() const { return Editing()->Edit(); }

  // Whether the editor of `column` is open.
  bool IsEditing(TlxGridColumn* column) const { return Editing()->IsEditing() && Editing()->EditingItem() == column; }

  TlxGridTableDataCellViewInfo* Cell(TlxGridColumn* column, int32_t row) const {
    TlxCustomGridRecord* record = view_->ViewData()->Records(row);
    if (record == nullptr || record->ViewInfo() == nullptr)
      return nullptr;
    return record->ViewInfo()->GetCellViewInfoByItem(column);
  }

  // A point inside the cell of `column` in `row`, `x` pixels from its left.
  std::optional<POINT> CellPoint(TlxGridColumn* column, int32_t row, int32_t x = 8) const {
    TlxGridTableDataCellViewInfo* cell = Cell(column, row);
    if (cell == nullptr)
      return std::nullopt;
    const TRect bounds = cell->BoundsRect;
    return POINT{bounds.Left + x, (bounds.Top + bounds.Bottom) / 2};
  }

  // A real click on the cell of `column` in `row` (a click where the last
  // one was waits out the double-click time, see test_support::InputClick).
  void ClickCell(TlxGridColumn* column, int32_t row) const {
    const std::optional<POINT> point = CellPoint(column, row);
    ASSERT_TRUE(point.has_value()) << "no cell of " << column->Caption() << " in row " << row;
    const HWND site = Site()->Handle();
    application_loop::Click(site, *point);
    SetCursorPos(0, 0);
    application_loop::PumpUntilIdle();
  }

  // Focuses the cell of `column` in `row` without opening its editor.
  void FocusCell(TlxGridColumn* column, int32_t row) const {
    Controller()->SetFocusedRecordIndex(row);
    Controller()->SetFocusedItem(column);
    application_loop::PumpUntilIdle();
    ASSERT_FALSE(Editing()->IsEditing());
  }

  // What the cell of `column` shows in `row`: its text, or for a check box
  // its state.
  std::string GridText(TlxGridColumn* column, int32_t row) const {
    application_loop::PumpUntilIdle();
    TlxGridTableDataCellViewInfo* cell = Cell(column, row);
    if (cell == nullptr)
      return "<no cell shown>";
    TlxCustomEditViewInfo* shown = cell->EditViewInfo();
    if (shown == nullptr)
      return "<no cell shown>";
    if (auto* check = dynamic_cast<TlxCustomCheckBoxViewInfo*>(shown))
      return check->CheckState == cbsChecked ? "True" : check->CheckState == cbsUnchecked ? "False" : "Grayed";
    if (auto* text = dynamic_cast<TlxCustomTextEditViewInfo*>(shown))
      return text->Text;
    return "<no text shown>";
  }

 private:
  TForm* form_ = nullptr;
  TEdit* edit_after_ = nullptr;
  TlxGridDBTableView* view_ = nullptr;
};

// Real key strokes for each character of `text`, as the keyboard layout
// makes them, taken by the application's loop.
inline void TypeText(const std::string& text) {
  for (const char ch : text) {
    const SHORT scan = VkKeyScanW(static_cast<wchar_t>(static_cast<unsigned char>(ch)));
    ASSERT_NE(scan, -1) << "no key types '" << ch << "'";
    application_loop::PressKey(static_cast<UINT>(LOBYTE(scan)), (HIBYTE(scan) & 1) != 0);
  }
}

}  // namespace customer_grid
