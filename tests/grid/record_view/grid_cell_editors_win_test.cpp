// The editor kinds of a dataset-bound table view in the user's hands: a
// customer list with a Boolean, a picture, a binary and a lookup field,
// columns made before and after the view gets its data source, real keys
// and clicks by SendInput, and every message handled by the application's
// own loop, as a program runs. Each way in opens the editor of the focused
// cell; each change lands in the focused record only, of the field's type.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "editors/core/edit_control_win.h"
#include "editors/core/edit_properties.h"
#include "editors/default_editors.h"
#include "editors/edit_repository_items.h"
#include "editors/editors_module_win.h"
#include "editors/kinds/button/button_edit_properties.h"
#include "editors/kinds/db_repository_items.h"
#include "editors/kinds/hyperlink/hyperlink_edit_properties.h"
#include "editors/kinds/image_combo/image_combo_box_win.h"
#include "editors/kinds/lookup/lookup_combo_box_win.h"
#include "editors/kinds/lookup/lookup_db_grid_win.h"
#include "editors/kinds/lookup/lookup_grid_view_info_win.h"
#include "editors/kinds/memo/memo_properties.h"
#include "editors/kinds/memo/memo_rules.h"
#include "editors/kinds/mru/mru_edit_win.h"
#include "editors/kinds/numeric/calc_edit_win.h"
#include "editors/kinds/numeric/spin_edit_properties.h"
#include "editors/kinds/radio/radio_group_properties.h"
#include "editors/mask/mask_edit_properties.h"
#include "editors/popups/combo_box_win.h"
#include "editors/popups/drop_down_edit_win.h"
#include "editors/popups/popup_edit_win.h"
#include "editors/text/text_edit_properties.h"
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
#include "platform/db/date_time_fields.h"
#include "platform/db/float_fields.h"
#include "platform/db/client_data_set.h"
#include "platform/db/data_source.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/variant.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "tests/grid/grid_view_form_win.h"
#include "tests/platform/toolkit/form_fixture.h"
#include "tests/support/input.h"
#include "tests/support/published_names.h"
#include "tests/support/test_paths.h"

namespace grid_cell_editors_win_test {

// Every message goes through the application's own loop, as a program's
// keys and clicks do.
void PumpThroughApplication() { form_fixture::Pump(); }

void Key(UINT key) {
  test_support::InputKey(key);
  PumpThroughApplication();
}

void AltKey(UINT key) {
  test_support::InputAltKey(key);
  PumpThroughApplication();
}

// Lower-case letters and digits, each a real key stroke.
void Type(const std::string& text) {
  for (const char ch : text)
    test_support::InputKey(static_cast<UINT>(LOBYTE(VkKeyScanA(ch))));
  PumpThroughApplication();
}

enum class TOrder { kColumnsFirst, kDataSourceFirst };

const char* OrderName(TOrder order) {
  return order == TOrder::kColumnsFirst ? "columns made before the data source" : "data source set first";
}

constexpr TOrder kOrders[] = {TOrder::kColumnsFirst, TOrder::kDataSourceFirst};

// The towns a customer's "Ort" looks up by "OrtNr".
struct TTown {
  int32_t nr;
  const char* name;
};
constexpr TTown kTowns[] = {{1, "Berlin"}, {2, "Bonn"}, {3, "Köln"}, {4, "Hamburg"}};

struct TCustomer {
  int32_t nr;
  const char* name;
  bool active;
  int32_t town;
};
constexpr TCustomer kCustomers[] = {
    {1, "anna", true, 1}, {2, "bernd", false, 2}, {3, "carla", true, 3}, {4, "dieter", false, 1}, {5, "eva", true, 2}};

// What a customer's record holds, field by field, as text.
using TRecordTexts = std::map<std::string, std::string>;

// The customers and the towns, with persistent fields: "Ort" is a lookup
// field over the towns.
class TCustomerData {
 public:
  TCustomerData() {
    towns_ = new TClientDataSet(&owner_);
    towns_->FieldDefs().Add("OrtNr", ftInteger);
    towns_->FieldDefs().Add("Name", ftString, 30);
    towns_->CreateDataSet();
    for (const TTown& town : kTowns) {
      towns_->Append();
      towns_->FieldByName("OrtNr")->SetAsInteger(town.nr);
      towns_->FieldByName("Name")->SetAsString(town.name);
      towns_->Post();
    }
    towns_->First();

    customers_ = new TClientDataSet(&owner_);
    AddField<TIntegerField>("Nr");
    AddField<TStringField>("Name")->SetSize(30);
    AddField<TBooleanField>("Aktiv");
    AddField<TIntegerField>("OrtNr");
    AddField<TIntegerField>("Menge");
    AddField<TGraphicField>("Bild");
    AddField<TBlobField>("Daten");
    AddField<TMemoField>("Notiz");
    AddField<TFloatField>("Anteil");
    AddField<TCurrencyField>("Umsatz");
    AddField<TDateField>("Datum");
    AddField<TTimeField>("Zeit");
    auto* town = AddField<TStringField>("Ort");
    town->SetSize(30);
    town->SetFieldKind(fkLookup);
    town->SetLookupDataSet(towns_);
    town->SetKeyFields("OrtNr");
    town->SetLookupKeyFields("OrtNr");
    town->SetLookupResultField("Name");
    customers_->CreateDataSet();
    for (const TCustomer& customer : kCustomers) {
      customers_->Append();
      customers_->FieldByName("Nr")->SetAsInteger(customer.nr);
      customers_->FieldByName("Name")->SetAsString(customer.name);
      customers_->FieldByName("Aktiv")->SetAsBoolean(customer.active);
      customers_->FieldByName("OrtNr")->SetAsInteger(customer.town);
      customers_->FieldByName("Menge")->SetAsInteger(10 * customer.nr);
      customers_->Post();
    }
    customers_->First();
    source_ = new TDataSource(&owner_);
    source_->SetDataSet(customers_);
  }

  TDataSource* Source() const { return source_; }
  TClientDataSet* Customers() const { return customers_; }
  TClientDataSet* Towns() const { return towns_; }

  // Every customer's stored fields as texts, by number, read with the
  // cursor put back where it was.
  std::map<int32_t, TRecordTexts> Records() const {
    std::map<int32_t, TRecordTexts> records;
    const TBookmark saved = customers_->GetBookmark();
    customers_->DisableControls();
    for (customers_->First(); !customers_->Eof(); customers_->Next()) {
      TRecordTexts& texts = records[customers_->FieldByName("Nr")->AsInteger()];
      for (const char* name : {"Name", "Aktiv", "OrtNr", "Menge", "Ort"})
        texts[name] = customers_->FieldByName(name)->AsString();
    }
    customers_->GotoBookmark(saved);
    customers_->EnableControls();
    return records;
  }

  // The field's value in the customer's record.
  Variant ValueOf(int32_t nr, const char* field) const {
    const TBookmark saved = customers_->GetBookmark();
    customers_->DisableControls();
    Variant value = Variant::Null();
    for (customers_->First(); !customers_->Eof(); customers_->Next())
      if (customers_->FieldByName("Nr")->AsInteger() == nr)
        value = customers_->FieldByName(field)->AsVariant();
    customers_->GotoBookmark(saved);
    customers_->EnableControls();
    return value;
  }

 private:
  template <class FieldClass>
  FieldClass* AddField(const char* name) {
    auto* field = new FieldClass(&owner_);
    field->SetFieldName(name);
    field->SetDataSet(customers_);
    return field;
  }

  TScopedLocale german_{"de-DE"};
  TComponent owner_{nullptr};
  TClientDataSet* towns_ = nullptr;
  TClientDataSet* customers_ = nullptr;
  TDataSource* source_ = nullptr;
};

// The customer list in a grid on a shown form, its columns made before or
// after the view's data source; editing on, cells focused one by one.
class TCustomerGrid {
 public:
  using TAddColumns = std::function<void(TCustomerGrid& grid)>;

  TCustomerGrid(TOrder order, const TAddColumns& add_columns) {
    lxEditorsInitialize();
    lxEditDBRegisteredRepositoryItemsModuleStart();
    lxLookupComboBoxModuleStart();
    lxGridDBTableViewModuleStart();
    SetCursorPos(5, 5);
    const grid_view_form::TGridForm parts = grid_view_form::BuildGridForm({40, 40, 760, 420}, {10, 10, 720, 320});
    form_ = parts.form;
    view_ = lxCreateGridView<TlxGridDBTableView>(form_);
    grid_view_form::ShowInNewLevel(form_, parts.grid, view_);
    view_->OptionsView()->SetGroupByBox(false);
    view_->OptionsData()->SetEditing(true);
    view_->OptionsData()->SetInserting(false);
    view_->OptionsSelection()->SetCellSelect(true);
    if (order == TOrder::kDataSourceFirst)
      view_->DataController()->SetDataSource(data_.Source());
    add_columns(*this);
    if (order == TOrder::kColumnsFirst)
      view_->DataController()->SetDataSource(data_.Source());
    form_->Show();
    SetForegroundWindow(form_->Handle());
    PumpThroughApplication();
    site_ = view_->Site();
    site_->SetFocus();
    PumpThroughApplication();
  }

  ~TCustomerGrid() {
    form_->Free();
    PumpThroughApplication();
    lxGridDBTableViewModuleEnd();
    lxLookupComboBoxModuleEnd();
    lxEditDBRegisteredRepositoryItemsModuleEnd();
    lxFreeEditDataRegisteredRepositoryItems();
    lxFreeDefaultEditRepository();
  }

  TCustomerGrid(const TCustomerGrid&) = delete;
  TCustomerGrid& operator=(const TCustomerGrid&) = delete;

  TlxGridDBColumn* AddColumn(const std::string& field, int32_t width = 110) {
    TlxGridDBColumn* column = view_->CreateColumn();
    column->DataBinding()->SetFieldName(field);
    column->SetWidth(width);
    return column;
  }

  TlxGridTableController* Controller() const { return static_cast<TlxGridTableController*>(view_->Controller()); }
  TlxGridEditingController* Editing() const { return Controller()->EditingController(); }
  TlxCustomEdit* Edit() const { return Editing()->Edit(); }
  const TCustomerData& Data() const { return data_; }
  TlxGridDBTableView* View() const { return view_; }

  // The row that shows the customer.
  int32_t RowOf(int32_t nr) const {
    for (int32_t row = 0; row < view_->DataModel()->GetRowCount(); ++row)
      if (view_->DataModel()->GetRowValue(view_->DataModel()->GetRowInfo(row), NrColumn()->Index()).AsInteger() == nr)
        return row;
    return -1;
  }

  // Focuses the customer's cell in the column, as a click on it would,
  // without opening its editor.
  void FocusCell(int32_t nr, TlxGridColumn* column) {
    Controller()->SetFocusedRecordIndex(RowOf(nr));
    Controller()->SetFocusedItem(column);
    PumpThroughApplication();
  }

  // The centre of the customer's cell, in the site's client area.
  POINT CellPoint(int32_t nr, TlxGridColumn* column) const {
    TlxCustomGridRecord* record = view_->ViewData()->Records(RowOf(nr));
    TlxGridTableDataCellViewInfo* cell =
        record != nullptr && record->HasViewInfo() ? record->ViewInfo()->GetCellViewInfoByItem(column) : nullptr;
    if (cell == nullptr)
      return POINT{-1, -1};
    const TRect& bounds = cell->BoundsRect;
    return POINT{(bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2};
  }

  void Click(int32_t nr, TlxGridColumn* column) {
    test_support::InputClick(site_->Handle(), CellPoint(nr, column));
    PumpThroughApplication();
  }

  // The text the grid shows for the customer in the column.
  std::string DisplayText(int32_t nr, TlxGridColumn* column) const {
    IlxViewDataModel* model = view_->DataModel();
    return model->GetRowDisplayText(model->GetRowInfo(RowOf(nr)), column->Index());
  }

  TlxGridColumn* NrColumn() const { return static_cast<TlxGridColumn*>(view_->Items(0)); }

 private:
  TCustomerData data_;
  TForm* form_ = nullptr;
  TlxGridDBTableView* view_ = nullptr;
  TlxGridSite* site_ = nullptr;
};

// Every customer as stored, with `changed` of customer `nr` replaced.
std::map<int32_t, TRecordTexts> Expected(const std::map<int32_t, TRecordTexts>& before, int32_t nr,
                                         const TRecordTexts& changed) {
  std::map<int32_t, TRecordTexts> expected = before;
  for (const auto& [field, text] : changed)
    expected[nr][field] = text;
  return expected;
}

// --- the ways in -------------------------------------------------------------------

// Whether an item may be edited is the grid's question (its options and the
// data controller's), never the editor kind's: kinds without the text
// editors' capability bits open as the others do.
TEST(GridCellEditorsTest, EveryKindOfTheFieldTypesOpensByF2AndGivesItBackByEsc) {
  struct TKindCase {
    const char* field;
    const char* properties_class;
    // The editor opens its popup with it (ImmediatePopup).
    bool opens_popup;
  };
  const TKindCase kinds[] = {{"Name", "TlxMaskEditProperties", false},
                             {"Aktiv", "TlxCheckBoxProperties", false},
                             {"Bild", "TlxImageProperties", false},
                             {"Daten", "TlxBlobEditProperties", true},
                             {"Ort", "TlxLookupComboBoxProperties", false}};
  for (const TOrder order : kOrders) {
    SCOPED_TRACE(OrderName(order));
    std::vector<TlxGridDBColumn*> columns;
    TCustomerGrid grid(order, [&](TCustomerGrid& g) {
      g.AddColumn("Nr", 40);
      for (const TKindCase& kind : kinds)
        columns.push_back(g.AddColumn(kind.field, 100));
    });
    const auto before = grid.Data().Records();
    for (size_t i = 0; i < columns.size(); ++i) {
      SCOPED_TRACE(kinds[i].field);
      ASSERT_EQ(columns[i]->GetProperties()->ClassName(), kinds[i].properties_class);
      EXPECT_TRUE(columns[i]->GetEditable());
      grid.FocusCell(3, columns[i]);
      EXPECT_TRUE(columns[i]->CanEdit());
      Key(VK_F2);
      EXPECT_TRUE(grid.Editing()->IsEditing());
      EXPECT_EQ(grid.Editing()->EditingItem(), columns[i]);
      ASSERT_NE(grid.Edit(), nullptr);
      EXPECT_TRUE(grid.Edit()->Visible());
      EXPECT_EQ(grid.Edit()->IsPopupOpen(), kinds[i].opens_popup);
      if (kinds[i].opens_popup) {
        // An open popup takes the first Esc and closes alone.
        Key(VK_ESCAPE);
        EXPECT_FALSE(grid.Edit()->IsPopupOpen());
        EXPECT_TRUE(grid.Editing()->IsEditing());
      }
      Key(VK_ESCAPE);
      EXPECT_FALSE(grid.Editing()->IsEditing());
    }
    EXPECT_EQ(grid.Data().Records(), before);
  }
}

// The view's and the column's editing switches decide, and nothing opens
// where either is off.
TEST(GridCellEditorsTest, TheViewsAndTheColumnsEditingSwitchesDecide) {
  struct TSwitchCase {
    bool view_editing;
    bool column_editing;
  };
  const TSwitchCase cases[] = {{true, true}, {false, true}, {true, false}};
  TlxGridDBColumn* active = nullptr;
  TCustomerGrid grid(TOrder::kColumnsFirst, [&](TCustomerGrid& g) {
    g.AddColumn("Nr", 40);
    active = g.AddColumn("Aktiv");
  });
  for (const TSwitchCase& switches : cases) {
    SCOPED_TRACE(std::string("view ") + (switches.view_editing ? "on" : "off") + ", column " +
                 (switches.column_editing ? "on" : "off"));
    grid.View()->OptionsData()->SetEditing(switches.view_editing);
    active->Options()->SetEditing(switches.column_editing);
    grid.FocusCell(2, active);
    const bool expected = switches.view_editing && switches.column_editing;
    EXPECT_EQ(active->GetEditable(), expected);
    EXPECT_EQ(active->CanEdit(), expected);
    Key(VK_F2);
    EXPECT_EQ(grid.Editing()->IsEditing(), expected);
    Key(VK_ESCAPE);
  }
}

// --- kinds given their properties by the program ----------------------------------

// The program's own properties take the column's default values provider,
// which knows the data source and the field whether the columns came
// before the data source or after it: typed keys change the value, stored
// in the focused record only.
TEST(GridCellEditorsTest, KindsGivenTheirPropertiesByTheProgramTakeTypingInEitherOrder) {
  struct TTypingCase {
    const TClass* properties_class;
    const char* field;
    const char* typed;
    const char* stored;
  };
  const TTypingCase cases[] = {
      {&TlxTextEditProperties::kClass, "Name", "zed", "zed"},   {&TlxMaskEditProperties::kClass, "Name", "zed", "zed"},
      {&TlxButtonEditProperties::kClass, "Name", "zed", "zed"}, {&TlxComboBoxProperties::kClass, "Name", "zed", "zed"},
      {&TlxMRUEditProperties::kClass, "Name", "zed", "zed"},    {&TlxSpinEditProperties::kClass, "Menge", "42", "42"},
  };
  for (const TOrder order : kOrders) {
    for (const TTypingCase& typing : cases) {
      SCOPED_TRACE(std::string(OrderName(order)) + ", " + std::string(typing.properties_class->ClassName()));
      TlxGridDBColumn* column = nullptr;
      TCustomerGrid grid(order, [&](TCustomerGrid& g) {
        g.AddColumn("Nr", 40);
        column = g.AddColumn(typing.field, 160);
        column->SetPropertiesClass(typing.properties_class);
      });
      ASSERT_NE(column->Properties(), nullptr);
      const auto before = grid.Data().Records();
      grid.FocusCell(3, column);
      Key(VK_F2);
      ASSERT_TRUE(grid.Editing()->IsEditing());
      ASSERT_TRUE(grid.Edit()->IsValueModifiable()) << "the editor takes no change";
      // Selects the whole text: the typed one replaces it.
      grid.Edit()->SelectAll();
      Type(typing.typed);
      Key(VK_RETURN);
      EXPECT_FALSE(grid.Editing()->IsEditing());
      EXPECT_EQ(grid.Data().Records(), Expected(before, 3, {{typing.field, typing.stored}}));
      EXPECT_EQ(grid.DisplayText(3, column), typing.stored);
    }
  }
}

// --- the default values provider -------------------------------------------------

// The provider a column hands its properties answers for the data source,
// the bound field and its name as they are now: whichever came first, and
// after the name, the data source or the dataset's state changed.
TEST(GridCellEditorsTest, TheColumnsProviderKnowsTheDataSourceTheFieldAndItsName) {
  for (const TOrder order : kOrders) {
    SCOPED_TRACE(OrderName(order));
    TlxGridDBColumn* column = nullptr;
    TCustomerGrid grid(order, [&](TCustomerGrid& g) {
      g.AddColumn("Nr", 40);
      column = g.AddColumn("Name");
    });
    auto* provider = dynamic_cast<TlxGridDBDefaultValuesProvider*>(column->DataBinding()->DefaultValuesProvider());
    ASSERT_NE(provider, nullptr);
    TClientDataSet* customers = grid.Data().Customers();
    EXPECT_EQ(provider->DataSource(), grid.Data().Source());
    EXPECT_EQ(provider->Field(), customers->FieldByName("Name"));
    EXPECT_EQ(provider->FieldName(), "Name");
    EXPECT_TRUE(provider->AllowsEditMode());

    column->DataBinding()->SetFieldName("Menge");
    EXPECT_EQ(provider->Field(), customers->FieldByName("Menge"));
    EXPECT_EQ(provider->FieldName(), "Menge");

    grid.View()->DataController()->SetDataSource(nullptr);
    EXPECT_EQ(provider->DataSource(), nullptr);
    EXPECT_FALSE(provider->AllowsEditMode());
    grid.View()->DataController()->SetDataSource(grid.Data().Source());
    EXPECT_EQ(provider->DataSource(), grid.Data().Source());
    EXPECT_EQ(provider->Field(), customers->FieldByName("Menge"));
  }
}

// The default properties of a value type are shared by every column that
// shows with them and outlive each: they take no column's provider. A
// column on a lookup field shows and edits with a copy of its own that
// takes its provider and follows a change of the shared settings; the
// editors made from it go with the column. Other columns keep the shared
// properties.
TEST(GridCellEditorsTest, ALookupColumnShowsAndEditsWithACopyOfTheDefaultsThatTakesItsProvider) {
  TlxGridDBColumn* name = nullptr;
  TlxGridDBColumn* first = nullptr;
  TlxGridDBColumn* second = nullptr;
  TCustomerGrid grid(TOrder::kColumnsFirst, [&](TCustomerGrid& g) {
    g.AddColumn("Nr", 40);
    name = g.AddColumn("Name");
    first = g.AddColumn("Ort");
    second = g.AddColumn("Ort");
  });
  TlxEditRepositoryItem* lookup_item = first->DataBinding()->GetDefaultRepositoryItem();
  ASSERT_NE(lookup_item, nullptr);
  TlxCustomEditProperties* shared = lookup_item->Properties();
  TlxCustomEditProperties* first_copy = first->GetProperties();
  TlxCustomEditProperties* second_copy = second->GetProperties();
  ASSERT_NE(first_copy, shared);
  ASSERT_NE(second_copy, first_copy);
  EXPECT_EQ(first->DoGetPropertiesForEdit(nullptr), first_copy);
  EXPECT_EQ(first_copy->ClassType(), shared->ClassType());
  EXPECT_EQ(shared->DefaultValuesProvider(), nullptr);
  EXPECT_EQ(first_copy->DefaultValuesProvider(), first->DataBinding()->GetDefaultValuesProviderInterface());
  EXPECT_EQ(second_copy->DefaultValuesProvider(), second->DataBinding()->GetDefaultValuesProviderInterface());
  TlxEditRepositoryItem* name_item = name->DataBinding()->GetDefaultRepositoryItem();
  ASSERT_NE(name_item, nullptr);
  EXPECT_EQ(name->GetProperties(), name_item->Properties());
  EXPECT_EQ(name->GetProperties()->DefaultValuesProvider(), nullptr);

  shared->GetAlignment()->SetHorz(taCenter);
  EXPECT_EQ(first->GetProperties()->GetAlignment()->Horz(), taCenter);
  shared->GetAlignment()->SetHorz(taLeftJustify);
  EXPECT_EQ(first->GetProperties()->GetAlignment()->Horz(), taLeftJustify);

  // The second column's editor is made from its copy; the column goes and
  // takes it along, and the first edits as before.
  grid.FocusCell(2, second);
  Key(VK_F2);
  ASSERT_TRUE(grid.Editing()->IsEditing());
  Key(VK_ESCAPE);
  delete second;
  second = nullptr;
  PumpThroughApplication();
  EXPECT_EQ(shared->DefaultValuesProvider(), nullptr);
  grid.FocusCell(4, first);
  Key(VK_F2);
  ASSERT_TRUE(grid.Editing()->IsEditing());
  EXPECT_EQ(grid.Edit()->EditValue().AsInteger(), 1);
  Key(VK_ESCAPE);
}

// --- a lookup column ----------------------------------------------------------------

// The customer list with a name and a lookup town column, customer 3's
// town ("Köln") open in its editor by F2.
class TTownEditing {
 public:
  explicit TTownEditing(TOrder order)
      : grid_(order, [this](TCustomerGrid& g) {
          g.AddColumn("Nr", 40);
          name_ = g.AddColumn("Name");
          town_ = g.AddColumn("Ort");
        }) {
    before_ = grid_.Data().Records();
    grid_.FocusCell(3, town_);
    Key(VK_F2);
  }

  TCustomerGrid& Grid() { return grid_; }
  TlxGridDBColumn* Name() const { return name_; }
  TlxGridDBColumn* Town() const { return town_; }
  const std::map<int32_t, TRecordTexts>& Before() const { return before_; }
  TlxCustomDropDownEdit* Edit() const { return dynamic_cast<TlxCustomDropDownEdit*>(grid_.Edit()); }
  TlxLookupComboBoxProperties* Properties() const {
    TlxCustomEdit* edit = grid_.Edit();
    return edit != nullptr ? dynamic_cast<TlxLookupComboBoxProperties*>(edit->GetActiveProperties()) : nullptr;
  }

 private:
  TlxGridDBColumn* name_ = nullptr;
  TlxGridDBColumn* town_ = nullptr;
  TCustomerGrid grid_;
  std::map<int32_t, TRecordTexts> before_;
};

// The lookup field defines the list (its dataset, key fields and result
// field), the editor holds the record's key, and Alt+Down and F4 drop the
// list.
TEST(GridCellEditorsTest, ALookupColumnsEditorHoldsTheKeyAndDropsTheListTheFieldDefines) {
  for (const TOrder order : kOrders) {
    SCOPED_TRACE(OrderName(order));
    TTownEditing editing(order);
    TCustomerGrid& grid = editing.Grid();
    EXPECT_EQ(editing.Town()->GetEditValueKind(), TlxEditingValueKind::kLookupKeys);
    ASSERT_TRUE(grid.Editing()->IsEditing());
    TlxCustomDropDownEdit* edit = editing.Edit();
    TlxLookupComboBoxProperties* properties = editing.Properties();
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(properties, nullptr);
    EXPECT_TRUE(properties->IsDefinedByLookupField());
    EXPECT_EQ(properties->KeyFieldNames(), "OrtNr");
    EXPECT_EQ(properties->ListFieldNames(), "Name");
    EXPECT_EQ(edit->EditValue().AsInteger(), 3) << "the key, not the text";
    EXPECT_EQ(edit->Text(), "Köln");

    // Alt+Down drops the list and F4 closes it; F4 drops it again.
    AltKey(VK_DOWN);
    ASSERT_TRUE(edit->GetDroppedDown());
    EXPECT_EQ(properties->Grid()->DataController().GetRowCount(), 4);
    Key(VK_F4);
    EXPECT_FALSE(edit->GetDroppedDown());
    ASSERT_TRUE(grid.Editing()->IsEditing());
    Key(VK_F4);
    EXPECT_TRUE(edit->GetDroppedDown());
    EXPECT_EQ(properties->Grid()->DataController().GetRowCount(), 4);
    Key(VK_F4);
    Key(VK_ESCAPE);
    EXPECT_FALSE(grid.Editing()->IsEditing());
    EXPECT_EQ(grid.Data().Records(), editing.Before());
    EXPECT_EQ(grid.DisplayText(3, editing.Town()), "Köln");
  }
}

// A click in the dropped list picks the town: the editor holds its key,
// the leave stores it through the lookup's key field in the focused record
// only, and the grid shows the town's name and takes the next click.
TEST(GridCellEditorsTest, APickByAClickInTheListStoresTheKeyInTheFocusedRecordOnly) {
  for (const TOrder order : kOrders) {
    SCOPED_TRACE(OrderName(order));
    TTownEditing editing(order);
    TCustomerGrid& grid = editing.Grid();
    ASSERT_TRUE(grid.Editing()->IsEditing());
    TlxCustomDropDownEdit* edit = editing.Edit();
    TlxLookupComboBoxProperties* properties = editing.Properties();
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(properties, nullptr);
    AltKey(VK_DOWN);
    ASSERT_TRUE(edit->GetDroppedDown());
    TlxCustomLookupDBGrid* list = properties->Grid();
    // The towns in the list's order; "Bonn" is the second.
    TlxLookupGridRowViewInfo* row = list->ViewInfo().FindRow(1);
    ASSERT_NE(row, nullptr);
    const TRect& cell = row->Cells[0]->Bounds;
    test_support::InputClick(list->Handle(), POINT{(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});
    PumpThroughApplication();
    EXPECT_FALSE(edit->GetDroppedDown());
    ASSERT_TRUE(grid.Editing()->IsEditing());
    EXPECT_EQ(edit->EditValue().AsInteger(), 2);
    EXPECT_EQ(edit->Text(), "Bonn");

    Key(VK_RETURN);
    EXPECT_FALSE(grid.Editing()->IsEditing());
    Key(VK_DOWN);
    EXPECT_EQ(grid.Data().Records(), Expected(editing.Before(), 3, {{"OrtNr", "2"}, {"Ort", "Bonn"}}));
    EXPECT_EQ(grid.Data().ValueOf(3, "OrtNr").AsInteger(), 2);
    EXPECT_EQ(grid.DisplayText(3, editing.Town()), "Bonn");
    grid.Click(1, editing.Name());
    EXPECT_EQ(grid.Controller()->FocusedRecordIndex(), grid.RowOf(1)) << "the grid takes the next click";
  }
}

// The program renames the picked town in the lookup's list while the
// editor is still open: the editor shows the new name of the picked key,
// and Enter stores that key, not the null key of a text that names no
// town any more.
TEST(GridCellEditorsTest, ATownRenamedAfterThePickShowsItsNewNameAndEnterStoresItsKey) {
  TTownEditing editing(TOrder::kDataSourceFirst);
  TCustomerGrid& grid = editing.Grid();
  ASSERT_TRUE(grid.Editing()->IsEditing());
  TlxCustomDropDownEdit* edit = editing.Edit();
  ASSERT_NE(edit, nullptr);
  // "Bonn", the second town, picked by keys: from "Köln" (the third) up.
  AltKey(VK_DOWN);
  ASSERT_TRUE(edit->GetDroppedDown());
  Key(VK_UP);
  Key(VK_RETURN);
  ASSERT_FALSE(edit->GetDroppedDown());
  ASSERT_TRUE(grid.Editing()->IsEditing());
  ASSERT_EQ(edit->Text(), "Bonn");

  TClientDataSet* towns = grid.Data().Towns();
  ASSERT_TRUE(towns->Locate("OrtNr", Variant(2), {}));
  towns->Edit();
  towns->FieldByName("Name")->SetAsString("Bonn-Beuel");
  towns->Post();
  PumpThroughApplication();
  EXPECT_EQ(edit->Text(), "Bonn-Beuel");
  EXPECT_EQ(edit->EditValue().AsInteger(), 2);

  Key(VK_RETURN);
  EXPECT_FALSE(grid.Editing()->IsEditing());
  Key(VK_DOWN);
  EXPECT_EQ(VarToStrDef(grid.Data().ValueOf(3, "OrtNr"), "<Null>"), "2") << "the picked key was stored";
  EXPECT_EQ(grid.DisplayText(3, editing.Town()), "Bonn-Beuel");
  EXPECT_EQ(grid.Data().ValueOf(1, "OrtNr").AsInteger(), 1) << "another customer changed";
}

// --- the library map's table of the kinds ------------------------------------------

// One row of the table of editor kinds in docs/component-library.md, as a
// newcomer reads it.
struct TKindRow {
  std::string kind;
  std::vector<std::string> default_for;
  std::string capabilities;
  std::string edit_value;
  std::string own_copy;
  std::string while_open;
  std::string ends_editing;
  std::string immediate_post;
};

std::string TrimmedCell(std::string cell) {
  std::erase(cell, '`');
  const size_t first = cell.find_first_not_of(' ');
  const size_t last = cell.find_last_not_of(' ');
  return first == std::string::npos ? std::string() : cell.substr(first, last - first + 1);
}

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream stream(text);
  for (std::string item; std::getline(stream, item, ',');)
    if (!TrimmedCell(item).empty() && TrimmedCell(item) != "—")
      items.push_back(TrimmedCell(item));
  return items;
}

// The rows of the table under the heading "Editor kinds in a grid cell".
std::vector<TKindRow> KindsTableOfTheLibraryMap() {
  const std::filesystem::path doc =
      std::filesystem::path(test_support::WindowsPathOfUnixPath(test_support::EnvironmentValue("LX_SOURCE_DIR"))) /
      "docs" / "component-library.md";
  std::ifstream file(doc);
  std::vector<TKindRow> rows;
  bool in_section = false;
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with("## "))
      in_section = line == "## Editor kinds in a grid cell";
    if (!in_section || !line.starts_with("| `Tlx"))
      continue;
    std::vector<std::string> cells;
    std::stringstream stream(line.substr(1));
    for (std::string cell; std::getline(stream, cell, '|');)
      cells.push_back(TrimmedCell(cell));
    if (cells.size() < 8) {
      ADD_FAILURE() << "a row of the kinds table without its eight cells: " << line;
      continue;
    }
    rows.push_back({cells[0], SplitList(cells[1]), cells[2], cells[3], cells[4], cells[5], cells[6], cells[7]});
  }
  return rows;
}

// The test's field for each field type the table names.
const std::map<std::string, std::string>& FieldOfType() {
  static const std::map<std::string, std::string> fields = {
      {"string", "Name"}, {"integer", "Menge"}, {"float", "Anteil"},  {"currency", "Umsatz"},
      {"date", "Datum"},  {"time", "Zeit"},     {"Boolean", "Aktiv"}, {"memo", "Notiz"},
      {"BLOB", "Daten"},  {"graphic", "Bild"},  {"lookup", "Ort"}};
  return fields;
}

// The kinds a program gives a column itself, no field type's default: the
// table names each, and names no other.
const std::map<std::string, const TClass*>& KindsGivenByTheProgram() {
  static const std::map<std::string, const TClass*> kinds = {
      {"TlxTextEditProperties", &TlxTextEditProperties::kClass},
      {"TlxButtonEditProperties", &TlxButtonEditProperties::kClass},
      {"TlxHyperLinkEditProperties", &TlxHyperLinkEditProperties::kClass},
      {"TlxSpinEditProperties", &TlxSpinEditProperties::kClass},
      {"TlxComboBoxProperties", &TlxComboBoxProperties::kClass},
      {"TlxMRUEditProperties", &TlxMRUEditProperties::kClass},
      {"TlxCalcEditProperties", &TlxCalcEditProperties::kClass},
      {"TlxImageComboBoxProperties", &TlxImageComboBoxProperties::kClass},
      {"TlxPopupEditProperties", &TlxPopupEditProperties::kClass},
      {"TlxRadioGroupProperties", &TlxRadioGroupProperties::kClass}};
  return kinds;
}

// What the code says of the kind as a column of the grid shows and edits
// with it, in the table's words.
struct TKindFacts {
  std::string capabilities;
  std::string edit_value;
  bool own_copy = false;
  bool has_popup = false;
  bool ctrl_enter_ends = false;
  bool publishes_immediate_post = false;
};

std::string Hex(uint32_t value) {
  std::ostringstream text;
  text << "0x" << std::uppercase << std::hex << value;
  return text.str();
}

TKindFacts FactsOf(TCustomerGrid& grid, TlxGridDBColumn* column) {
  TKindFacts facts;
  TlxCustomEditProperties* properties = column->GetProperties();
  facts.capabilities = Hex(properties->GetEditCapabilities());
  grid.FocusCell(3, column);
  facts.edit_value = column->GetEditValueKind() == TlxEditingValueKind::kLookupKeys ? "key" : "value";
  TlxEditRepositoryItem* shared = column->DataBinding()->GetDefaultRepositoryItem();
  facts.own_copy = column->Properties() == nullptr && shared != nullptr && properties != shared->Properties();
  facts.has_popup = dynamic_cast<TlxCustomDropDownEditProperties*>(properties) != nullptr;
  if (const auto* memo = dynamic_cast<const TlxCustomMemoProperties*>(properties))
    facts.ctrl_enter_ends =
        lxMemoTypesEnterInPlace(false, memo->WantReturns()) && !lxMemoTypesEnterInPlace(true, memo->WantReturns());
  facts.publishes_immediate_post = test_support::PublishedNames(*properties->ClassType()).count("ImmediatePost") > 0;
  return facts;
}

std::string AsTableRow(const std::string& kind, const TKindFacts& facts) {
  return "| `" + kind + "` | ... | " + facts.capabilities + " | " + facts.edit_value + " | " +
         (facts.own_copy ? "yes" : "no") + " | " + (facts.has_popup ? "its list or popup" : "—") + " | " +
         (facts.ctrl_enter_ends ? "Ctrl+Enter" : "Enter") + " | " + (facts.publishes_immediate_post ? "yes" : "—") +
         " |";
}

// The table in the library map tells a newcomer, per editor kind, how it
// opens, edits and commits in a grid cell; each of its facts is held
// against the kind as a column of a grid uses it: the field types it is
// the default for, its capability bits, the kind of value it edits,
// whether the column edits with its own copy of the shared defaults,
// whether an open list or popup takes Enter and Esc (and really does: Esc
// closes the popup and leaves the editor open), whether Ctrl+Enter ends
// the editing, and whether it publishes ImmediatePost. A kind added to the
// library without its row, or a row that no longer holds, fails here.
TEST(GridCellEditorsTest, TheLibraryMapsTableOfEditorKindsHoldsForEveryKind) {
  const std::vector<TKindRow> rows = KindsTableOfTheLibraryMap();
  ASSERT_GE(rows.size(), 10u) << "the table of editor kinds in docs/component-library.md is not there";
  std::set<std::string> kinds_seen;
  for (const TKindRow& row : rows) {
    SCOPED_TRACE(row.kind);
    kinds_seen.insert(row.kind);
    const auto given = KindsGivenByTheProgram().find(row.kind);
    if (row.default_for.empty() && given == KindsGivenByTheProgram().end()) {
      ADD_FAILURE() << "a kind that is no field type's default and that the test does not know";
      continue;
    }
    std::vector<std::pair<std::string, TlxGridDBColumn*>> columns;
    TCustomerGrid grid(TOrder::kDataSourceFirst, [&](TCustomerGrid& g) {
      g.AddColumn("Nr", 40);
      for (const std::string& type : row.default_for) {
        const auto field = FieldOfType().find(type);
        if (field == FieldOfType().end()) {
          ADD_FAILURE() << "no field of the type " << type;
          continue;
        }
        columns.emplace_back(type, g.AddColumn(field->second, 120));
      }
      if (row.default_for.empty()) {
        TlxGridDBColumn* column = g.AddColumn("Name", 120);
        column->SetPropertiesClass(given->second);
        columns.emplace_back("given by the program", column);
      }
    });
    for (const auto& [type, column] : columns) {
      SCOPED_TRACE(type);
      ASSERT_EQ(column->GetProperties()->ClassName(), row.kind) << "the field type's default kind";
      const TKindFacts facts = FactsOf(grid, column);
      const std::string what_the_code_says = AsTableRow(row.kind, facts);
      EXPECT_EQ(facts.capabilities, row.capabilities) << what_the_code_says;
      EXPECT_EQ(facts.edit_value, row.edit_value) << what_the_code_says;
      EXPECT_EQ(facts.own_copy, row.own_copy.starts_with("yes")) << what_the_code_says;
      EXPECT_EQ(facts.has_popup, row.while_open != "—") << what_the_code_says;
      EXPECT_EQ(facts.ctrl_enter_ends, row.ends_editing.find("Ctrl+Enter") != std::string::npos) << what_the_code_says;
      EXPECT_EQ(facts.publishes_immediate_post, row.immediate_post != "—") << what_the_code_says;
      if (!facts.has_popup || row.default_for.empty())
        continue;
      // The open popup takes Esc and closes alone; the next Esc ends the
      // editing.
      Key(VK_F2);
      ASSERT_TRUE(grid.Editing()->IsEditing());
      if (!grid.Edit()->IsPopupOpen())
        AltKey(VK_DOWN);
      ASSERT_TRUE(grid.Edit()->IsPopupOpen());
      Key(VK_ESCAPE);
      EXPECT_FALSE(grid.Edit()->IsPopupOpen());
      EXPECT_TRUE(grid.Editing()->IsEditing()) << "the grid took the popup's Esc";
      Key(VK_ESCAPE);
      EXPECT_FALSE(grid.Editing()->IsEditing());
    }
  }
  for (const auto& [kind, cls] : KindsGivenByTheProgram())
    EXPECT_TRUE(kinds_seen.count(kind)) << kind << " has no row";
  // Every field type's default kind has its row.
  for (const auto& [type, field] : FieldOfType()) {
    SCOPED_TRACE(type);
    TlxGridDBColumn* column = nullptr;
    TCustomerGrid grid(TOrder::kDataSourceFirst, [&](TCustomerGrid& g) { column = g.AddColumn(field, 120); });
    const std::string kind(column->GetProperties()->ClassName());
    EXPECT_TRUE(kinds_seen.count(kind)) << AsTableRow(kind, FactsOf(grid, column));
  }
  // The drop-down's accepting closes: Enter, Tab and the toggle key; Esc
  // gives the value back.
  EXPECT_TRUE(lxCloseUpReasonAccepts(crEnter));
  EXPECT_TRUE(lxCloseUpReasonAccepts(crTab));
  EXPECT_TRUE(lxCloseUpReasonAccepts(crClose));
  EXPECT_FALSE(lxCloseUpReasonAccepts(crCancel));
}

}  // namespace grid_cell_editors_win_test
