// The editor kinds that open a popup, as the in-place editor of a
// dataset-bound table view in the user's hands: the lookup combo box (on a
// lookup field over a second dataset, and on a key field the program gives
// a list), the image combo box and the popup edit (its popup control a
// panel holding an edit and a button). Real keys and clicks by SendInput,
// every message taken by the application's own loop, as a program runs;
// the columns made before and after the view gets its data source.
//
// Each row opens the kind on customer 3 by a click, F2 or typing, opens
// its popup by Alt+Down, F4 or its own button (a kind that opens the popup
// as it is activated closes it by F4 first), picks by keys or by a click
// in the popup, and leaves by Enter or Down. The open popup takes Enter:
// the pick lands in the editor, which stays open. Each row checks the
// value stored in customer 3 and its type (a lookup stores its key), that
// no other customer changed, the grid's text, and that a click then
// focuses another row. Esc in the open popup closes only the popup; the
// second Esc gives the value back.

#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "editors/core/edit_control_win.h"
#include "editors/core/edit_repository.h"
#include "editors/default_editors.h"
#include "editors/edit_repository_items.h"
#include "editors/editors_module_win.h"
#include "editors/kinds/db_repository_items.h"
#include "editors/kinds/editor_kind_modules_win.h"
#include "editors/kinds/image_combo/image_combo_box_win.h"
#include "editors/kinds/lookup/lookup_combo_box_win.h"
#include "editors/kinds/lookup/lookup_db_grid_win.h"
#include "editors/kinds/lookup/lookup_grid_view_info_win.h"
#include "editors/popups/combo_box_win.h"
#include "editors/popups/drop_down_edit_properties.h"
#include "editors/popups/drop_down_edit_win.h"
#include "editors/popups/popup_edit_win.h"
#include "editors/text/edit_list_box_win.h"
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
#include "platform/db/client_data_set.h"
#include "platform/db/data_source.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/variant.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/buttons.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/panel.h"
#include "tests/editors/core/application_loop_win.h"
#include "tests/grid/grid_view_form_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace grid_popup_kinds_win_test {

using application_loop::PressKey;
using application_loop::PumpUntilIdle;

// The customer every row edits and the one the closing click focuses.
constexpr int32_t kEditedCustomer = 3;
constexpr int32_t kOtherCustomer = 1;

struct TTown {
  int32_t nr;
  const char* name;
};
// In the list's order; customer 3 lives in Köln.
constexpr TTown kTowns[] = {{1, "Berlin"}, {2, "Bonn"}, {3, "Köln"}, {4, "Hamburg"}};

struct TStage {
  int32_t value;
  const char* description;
};
// The image combo's items over the customer's "Stufe"; customer 3 is at 3.
constexpr TStage kStages[] = {{1, "Neu"}, {2, "Offen"}, {3, "Erledigt"}, {4, "Archiv"}};

// What a customer's record holds, field by field, as text.
using TRecordTexts = std::map<std::string, std::string>;

// Five customers, each in a town ("OrtNr", shown through the lookup field
// "Ort"), at a stage, with a note.
class TCustomerTowns {
 public:
  TCustomerTowns() {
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
    town_source_ = new TDataSource(&owner_);
    town_source_->SetDataSet(towns_);

    customers_ = new TClientDataSet(&owner_);
    AddField<TIntegerField>("Nr");
    AddField<TIntegerField>("OrtNr");
    AddField<TIntegerField>("Stufe");
    AddField<TStringField>("Notiz")->SetSize(40);
    auto* town = AddField<TStringField>("Ort");
    town->SetSize(30);
    town->SetFieldKind(fkLookup);
    town->SetLookupDataSet(towns_);
    town->SetKeyFields("OrtNr");
    town->SetLookupKeyFields("OrtNr");
    town->SetLookupResultField("Name");
    customers_->CreateDataSet();
    for (int32_t nr = 1; nr <= 5; ++nr) {
      customers_->Append();
      customers_->FieldByName("Nr")->SetAsInteger(nr);
      customers_->FieldByName("OrtNr")->SetAsInteger(nr <= 4 ? nr : 1);
      customers_->FieldByName("Stufe")->SetAsInteger(nr <= 4 ? nr : 1);
      customers_->FieldByName("Notiz")->SetAsString("Notiz " + std::to_string(nr));
      customers_->Post();
    }
    customers_->First();
    source_ = new TDataSource(&owner_);
    source_->SetDataSet(customers_);
  }

  TDataSource* Source() const { return source_; }
  TDataSource* TownSource() const { return town_source_; }

  // Every customer's fields as texts, by number; the cursor goes back to
  // where it was.
  std::map<int32_t, TRecordTexts> Records() const {
    std::map<int32_t, TRecordTexts> records;
    ForEachCustomer([&records, this] {
      TRecordTexts& texts = records[customers_->FieldByName("Nr")->AsInteger()];
      for (const char* name : {"OrtNr", "Ort", "Stufe", "Notiz"})
        texts[name] = customers_->FieldByName(name)->AsString();
    });
    return records;
  }

  Variant ValueOf(int32_t nr, const std::string& field) const {
    Variant value = Variant::Null();
    ForEachCustomer([&] {
      if (customers_->FieldByName("Nr")->AsInteger() == nr)
        value = customers_->FieldByName(field)->AsVariant();
    });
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

  template <class Visit>
  void ForEachCustomer(Visit visit) const {
    TBookmark saved = customers_->GetBookmark();
    customers_->DisableControls();
    for (customers_->First(); !customers_->Eof(); customers_->Next())
      visit();
    customers_->GotoBookmark(saved);
    customers_->FreeBookmark(saved);
    customers_->EnableControls();
  }

  TScopedLocale german_{"de-DE"};
  TComponent owner_{nullptr};
  TClientDataSet* towns_ = nullptr;
  TDataSource* town_source_ = nullptr;
  TClientDataSet* customers_ = nullptr;
  TDataSource* source_ = nullptr;
};

// --- the table --------------------------------------------------------------------------

enum class Order { kDataSourceFirst, kColumnsFirst };
enum class WayIn { kClick, kF2, kTyping };
enum class PopupOpening { kAltDown, kF4, kButton, kTyping };
enum class Pick { kKeys, kClick, kTyped };
enum class WayOut { kEnter, kDown };

class PopupKindsTest;

// A kind on its column: where the kind comes from, what each pick gives,
// and the popup it opens.
struct KindCase {
  const char* name;
  const char* field;
  // The properties the program gives the column; none: the default the
  // field's type gets from the repository.
  std::function<void(PopupKindsTest&, TlxGridDBColumn*)> configure;
  // The field the value lands in (a lookup field's key field).
  const char* stored_field = "";
  // The grid's text of customer 3 before any change.
  const char* old_text = "";
  // The pick by keys in the open popup, and what it gives.
  std::vector<UINT> pick_keys;
  Variant by_keys;
  const char* by_keys_text = "";
  // What a click in the open popup gives.
  Variant by_click;
  const char* by_click_text = "";
  // Typed into the cell: the first character opens the editor and its
  // popup; Enter then picks. Empty: the kind takes no typing.
  std::string typed;
  Variant by_typing;
  const char* by_typing_text = "";
  // The popup opens with the editor.
  bool opens_with_editor = false;
};

struct Row {
  KindCase kind;
  Order order;
  WayIn in;
  PopupOpening open;
  Pick pick;
  WayOut out;
};

std::string RowName(const Row& row) {
  static const char* const kOrders[] = {"SourceFirst", "ColumnsFirst"};
  static const char* const kWaysIn[] = {"Click", "F2", "Typing"};
  static const char* const kOpens[] = {"AltDown", "F4", "Button", "ByTyping"};
  static const char* const kPicks[] = {"PickByKeys", "PickByClick", "PickByTyping"};
  static const char* const kWaysOut[] = {"Enter", "Down"};
  std::string name = std::string(row.kind.name) + "_" + kWaysIn[static_cast<int>(row.in)] + "_" +
                     kOpens[static_cast<int>(row.open)] + "_" + kPicks[static_cast<int>(row.pick)] + "_" +
                     kWaysOut[static_cast<int>(row.out)] + "_" + kOrders[static_cast<int>(row.order)];
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
      c = '_';
  return name;
}

void PrintTo(const Row& row, std::ostream* out) { *out << RowName(row); }

// --- the fixture -------------------------------------------------------------------------

class PopupKindsTest : public ::testing::Test {
 public:
  // The popup edit's popup control: a panel holding an edit, which takes
  // the editor's text as the popup opens, and a button that picks
  // "Erledigt" and closes the popup accepting. Enter in the edit accepts
  // too; an accepting close makes the edit's text the editor's value.
  void UsePopupEdit(TlxGridDBColumn* column) {
    hosted_ = new TPanel(form_);
    hosted_->SetParent(form_);
    hosted_->SetBounds(20, 300, 220, 70);
    hosted_->SetVisible(false);
    hosted_edit_ = new TEdit(form_);
    hosted_edit_->SetParent(hosted_);
    hosted_edit_->SetBounds(8, 8, 200, 24);
    hosted_button_ = new TButton(form_);
    hosted_button_->SetParent(hosted_);
    hosted_button_->SetBounds(8, 38, 100, 24);
    hosted_button_->SetCaption("Erledigt");
    hosted_button_->OnClick = [this](TObject*) {
      hosted_edit_->SetText("Erledigt");
      if (auto* editor = dynamic_cast<TlxCustomPopupEdit*>(Edit()))
        editor->SetCloseReasonAndClose(crEnter);
    };
    column->SetPropertiesClass(&TlxPopupEditProperties::kClass);
    auto* properties = static_cast<TlxPopupEditProperties*>(column->Properties());
    properties->SetPopupControl(hosted_);
    properties->SetPopupAutoSize(true);
    properties->OnPopup = [this](TObject* sender) {
      hosted_edit_->SetText(static_cast<TlxCustomEdit*>(sender)->ShownText());
      hosted_edit_->SelectAll();
    };
    properties->OnCloseUp = [this](TObject* sender) {
      auto* editor = static_cast<TlxCustomDropDownEdit*>(sender);
      if (!lxCloseUpReasonAccepts(editor->CloseUpReason()))
        return;
      editor->SetEditValue(Variant(hosted_edit_->Text()));
    };
  }

  // The key field "OrtNr" given the towns as its list.
  void UseTownList(TlxGridDBColumn* column) {
    column->SetPropertiesClass(&TlxLookupComboBoxProperties::kClass);
    auto* properties = static_cast<TlxLookupComboBoxProperties*>(column->Properties());
    properties->SetListSource(data_->TownSource());
    properties->SetKeyFieldNames("OrtNr");
    properties->SetListFieldNames("Name");
  }

  // The stages as the image combo's items.
  static void UseStages(TlxGridDBColumn* column) {
    column->SetPropertiesClass(&TlxImageComboBoxProperties::kClass);
    auto* properties = static_cast<TlxImageComboBoxProperties*>(column->Properties());
    for (const TStage& stage : kStages) {
      TlxImageComboBoxItem* item = properties->Items()->Add();
      item->SetDescription(stage.description);
      item->SetValue(Variant(stage.value));
    }
  }

 protected:
  void SetUp() override {
    saved_on_exception_ = Application->OnException;
    Application->OnException = [this](TObject*, const Exception& error) { shown_.push_back(error.Message()); };
    lxEditorsInitialize();
    lxEditDBRegisteredRepositoryItemsModuleStart();
    lxStartEditorKindModules();
    lxGridDBTableViewModuleStart();
    data_ = std::make_unique<TCustomerTowns>();
    SetCursorPos(0, 0);
  }

  void TearDown() override {
    if (form_ != nullptr)
      form_->Free();
    test_support::PumpMessagesUntilIdle();
    data_.reset();
    lxGridDBTableViewModuleEnd();
    lxEndEditorKindModules();
    lxEditDBRegisteredRepositoryItemsModuleEnd();
    lxFreeEditDataRegisteredRepositoryItems();
    lxFreeDefaultEditRepository();
    Application->OnException = saved_on_exception_;
  }

  // The grid on a shown form with a number column and the kind's column,
  // made before or after the view gets its data source.
  void Build(const KindCase& kind, Order order) {
    const grid_view_form::TGridForm parts = grid_view_form::BuildGridForm({30, 30, 760, 420}, {10, 10, 720, 260});
    form_ = parts.form;
    view_ = lxCreateGridView<TlxGridDBTableView>(form_);
    grid_view_form::ShowInNewLevel(form_, parts.grid, view_);
    view_->OptionsView()->SetGroupByBox(false);
    view_->OptionsData()->SetEditing(true);
    view_->OptionsData()->SetInserting(false);
    view_->OptionsSelection()->SetCellSelect(true);
    view_->OptionsBehavior()->SetImmediateEditor(true);
    if (order == Order::kDataSourceFirst)
      view_->DataController()->SetDataSource(data_->Source());
    nr_ = AddColumn("Nr", 60);
    column_ = AddColumn(kind.field, 240);
    if (kind.configure)
      kind.configure(*this, column_);
    if (order == Order::kColumnsFirst)
      view_->DataController()->SetDataSource(data_->Source());
    form_->Show();
    SetForegroundWindow(form_->Handle());
    site_ = view_->Site();
    PumpUntilIdle();
    site_->SetFocus();
    PumpUntilIdle();
  }

  TlxGridDBColumn* AddColumn(const std::string& field, int32_t width) {
    TlxGridDBColumn* column = view_->CreateColumn();
    column->SetCaption(field);
    column->DataBinding()->SetFieldName(field);
    column->SetWidth(width);
    return column;
  }

  TlxGridTableController* Controller() const { return static_cast<TlxGridTableController*>(view_->Controller()); }
  TlxGridEditingController* Editing() const { return Controller()->EditingController(); }
  TlxCustomEdit* Edit() const { return Editing()->Edit(); }
  TlxCustomDropDownEdit* DropDown() const { return dynamic_cast<TlxCustomDropDownEdit*>(Edit()); }
  bool IsPopupOpen() const { return DropDown() != nullptr && DropDown()->GetDroppedDown(); }
  // The focus is in the editor, or in its open popup where the popup
  // takes it.
  bool FocusIsInTheEditor() const {
    return Edit()->IsFocusWithin() || (IsPopupOpen() && DropDown()->PopupWindow()->IsFocusWithin());
  }
  // Whether the kind's column is being edited (a click on another cell
  // opens that cell's editor at once).
  bool IsEditingTheColumn() const { return Editing()->IsEditing() && Editing()->EditingItem() == column_; }

  // The row that shows the customer.
  int32_t RowOf(int32_t nr) const {
    IlxViewDataModel* model = view_->DataModel();
    for (int32_t row = 0; row < model->GetRowCount(); ++row)
      if (model->GetRowValue(model->GetRowInfo(row), nr_->Index()).AsInteger() == nr)
        return row;
    return -1;
  }

  TlxGridTableDataCellViewInfo* Cell(TlxGridColumn* column, int32_t nr) const {
    TlxCustomGridRecord* record = view_->ViewData()->Records(RowOf(nr));
    if (record == nullptr || record->ViewInfo() == nullptr)
      return nullptr;
    return record->ViewInfo()->GetCellViewInfoByItem(column);
  }

  void ClickCell(TlxGridColumn* column, int32_t nr) {
    TlxGridTableDataCellViewInfo* cell = Cell(column, nr);
    ASSERT_NE(cell, nullptr) << "no cell of " << column->Caption() << " for customer " << nr;
    const TRect& bounds = cell->BoundsRect;
    ClickIn(site_, POINT{bounds.Left + 8, (bounds.Top + bounds.Bottom) / 2});
  }

  // A real click at a client point of `control`; the pointer then leaves,
  // so that no control under it keeps tracking the hover while the loop
  // takes the click.
  static void ClickIn(TWinControl* control, POINT point) {
    test_support::InputClick(control->Handle(), point);
    SetCursorPos(0, 0);
    PumpUntilIdle();
  }

  // Real key strokes for each character of `text`, as the keyboard layout
  // makes them.
  static void TypeText(const std::string& text) {
    for (const char ch : text) {
      const SHORT scan = VkKeyScanW(static_cast<wchar_t>(static_cast<unsigned char>(ch)));
      ASSERT_NE(scan, -1) << "no key types '" << ch << "'";
      PressKey(static_cast<UINT>(LOBYTE(scan)), (HIBYTE(scan) & 1) != 0);
    }
  }

  // The text the cell of the kind's column shows for the customer.
  std::string GridText(int32_t nr) {
    PumpUntilIdle();
    TlxGridTableDataCellViewInfo* cell = Cell(column_, nr);
    if (cell == nullptr)
      return "<no cell shown>";
    auto* text = dynamic_cast<TlxCustomTextEditViewInfo*>(cell->EditViewInfo());
    return text != nullptr ? text->Text : "<no text shown>";
  }

  void FocusEditedCell() {
    Controller()->SetFocusedRecordIndex(RowOf(kEditedCustomer));
    Controller()->SetFocusedItem(column_);
    PumpUntilIdle();
    ASSERT_FALSE(Editing()->IsEditing());
  }

  void OpenBy(WayIn way, const KindCase& kind) {
    switch (way) {
      case WayIn::kClick:
        ASSERT_NO_FATAL_FAILURE(ClickCell(column_, kEditedCustomer));
        break;
      case WayIn::kF2:
        ASSERT_NO_FATAL_FAILURE(FocusEditedCell());
        PressKey(VK_F2);
        break;
      case WayIn::kTyping:
        ASSERT_NO_FATAL_FAILURE(FocusEditedCell());
        ASSERT_NO_FATAL_FAILURE(TypeText(kind.typed.substr(0, 1)));
        break;
    }
    ASSERT_EQ(Controller()->FocusedRecordIndex(), RowOf(kEditedCustomer));
    ASSERT_TRUE(IsEditingTheColumn()) << "the editor opens";
    ASSERT_NE(DropDown(), nullptr) << "the kind's editor drops a popup down";
    ASSERT_TRUE(FocusIsInTheEditor()) << "the editor (or its popup) has the focus";
    if (way != WayIn::kTyping) {
      EXPECT_EQ(IsPopupOpen(), kind.opens_with_editor);
    }
  }

  // The centre of the kind's own drop-down button, in the editor.
  POINT DropDownButtonPoint() const {
    const TlxCustomEditViewInfo& info = Edit()->GetViewInfo();
    for (int32_t i = 0; i < info.ButtonCount(); ++i) {
      if (info.Button(i).ButtonIndex != DropDown()->DropDownProperties()->GetDropDownButtonIndex())
        continue;
      const TRect& bounds = info.Button(i).Bounds;
      return POINT{(bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2};
    }
    ADD_FAILURE() << "the editor shows no drop-down button";
    return POINT{0, 0};
  }

  void OpenPopupBy(PopupOpening way) {
    if (way == PopupOpening::kTyping)
      return;
    if (IsPopupOpen()) {
      // The popup that opened with the editor: F4 closes it, the editor
      // stays.
      PressKey(VK_F4);
      ASSERT_FALSE(IsPopupOpen()) << "F4 closes the popup";
      ASSERT_TRUE(IsEditingTheColumn());
    }
    switch (way) {
      case PopupOpening::kAltDown:
        PressKey(VK_DOWN, false, false, true);
        break;
      case PopupOpening::kF4:
        PressKey(VK_F4);
        break;
      case PopupOpening::kButton:
        ClickIn(Edit(), DropDownButtonPoint());
        break;
      case PopupOpening::kTyping:
        break;
    }
    ASSERT_TRUE(IsPopupOpen()) << "the popup opens";
    ASSERT_TRUE(IsEditingTheColumn());
  }

  // A point inside the popup's choice of a click: the lookup list's
  // second row, the image combo's second item, the popup edit's button.
  std::optional<std::pair<TWinControl*, POINT>> ClickTarget() const {
    TlxCustomEdit* edit = Edit();
    if (auto* lookup = dynamic_cast<TlxLookupComboBoxProperties*>(edit->GetActiveProperties())) {
      TlxCustomLookupDBGrid* list = lookup->Grid();
      TlxLookupGridRowViewInfo* row = list->ViewInfo().FindRow(1);
      if (row == nullptr || row->Cells.empty())
        return std::nullopt;
      const TRect& cell = row->Cells[0]->Bounds;
      return std::make_pair(static_cast<TWinControl*>(list),
                            POINT{(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});
    }
    if (auto* combo = dynamic_cast<TlxCustomComboBox*>(edit)) {
      TlxComboBoxLookupData* lookup = combo->GetLookupData();
      TlxCustomEditListBox* list = lookup != nullptr ? lookup->List() : nullptr;
      if (list == nullptr)
        return std::nullopt;
      RECT item{};
      if (SendMessageW(list->Handle(), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item)) == LB_ERR)
        return std::nullopt;
      return std::make_pair(static_cast<TWinControl*>(list),
                            POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    }
    if (hosted_button_ != nullptr)
      return std::make_pair(static_cast<TWinControl*>(hosted_button_), POINT{20, 12});
    return std::nullopt;
  }

  void PickBy(Pick pick, const KindCase& kind) {
    switch (pick) {
      case Pick::kKeys:
        for (const UINT key : kind.pick_keys)
          PressKey(key);
        break;
      case Pick::kClick: {
        const std::optional<std::pair<TWinControl*, POINT>> target = ClickTarget();
        ASSERT_TRUE(target.has_value()) << "the open popup shows what a click picks";
        ClickIn(target->first, target->second);
        break;
      }
      case Pick::kTyped:
        ASSERT_NO_FATAL_FAILURE(TypeText(kind.typed.substr(1)));
        ASSERT_TRUE(IsPopupOpen()) << "typing opens the popup";
        PressKey(VK_RETURN);
        break;
    }
    ASSERT_FALSE(IsPopupOpen()) << "the pick closes the popup";
    ASSERT_TRUE(IsEditingTheColumn()) << "the open popup took the pick's Enter or click, the editor stays";
  }

  TExceptionEvent saved_on_exception_;
  std::vector<std::string> shown_;
  std::unique_ptr<TCustomerTowns> data_;
  TForm* form_ = nullptr;
  TlxGridDBTableView* view_ = nullptr;
  TlxGridSite* site_ = nullptr;
  TlxGridDBColumn* nr_ = nullptr;
  TlxGridDBColumn* column_ = nullptr;
  TPanel* hosted_ = nullptr;
  TEdit* hosted_edit_ = nullptr;
  TButton* hosted_button_ = nullptr;
};

// A lookup of the towns: Down from Köln picks Hamburg (key 4), a click on
// the list's second row Bonn (key 2), and "bo" typed finds Bonn.
KindCase TownLookup(const char* name, const char* field,
                    std::function<void(PopupKindsTest&, TlxGridDBColumn*)> configure) {
  return {name,
          field,
          std::move(configure),
          "OrtNr",
          "Köln",
          {VK_DOWN, VK_RETURN},
          Variant(int32_t{4}),
          "Hamburg",
          Variant(int32_t{2}),
          "Bonn",
          "bo",
          Variant(int32_t{2}),
          "Bonn"};
}

std::vector<KindCase> KindCases() {
  KindCase stages{"ImageCombo", "Stufe",
                  [](PopupKindsTest&, TlxGridDBColumn* column) { PopupKindsTest::UseStages(column); }};
  stages.stored_field = "Stufe";
  stages.old_text = "Erledigt";
  stages.pick_keys = {VK_DOWN, VK_RETURN};
  stages.by_keys = Variant(int32_t{4});
  stages.by_keys_text = "Archiv";
  stages.by_click = Variant(int32_t{2});
  stages.by_click_text = "Offen";
  KindCase notes{"PopupEdit", "Notiz",
                 [](PopupKindsTest& test, TlxGridDBColumn* column) { test.UsePopupEdit(column); }};
  notes.stored_field = "Notiz";
  notes.old_text = "Notiz 3";
  notes.pick_keys = {'N', 'E', 'U', VK_RETURN};
  notes.by_keys = Variant(std::string("neu"));
  notes.by_keys_text = "neu";
  notes.by_click = Variant(std::string("Erledigt"));
  notes.by_click_text = "Erledigt";
  notes.typed = "neu";
  notes.by_typing = Variant(std::string("neu"));
  notes.by_typing_text = "neu";
  notes.opens_with_editor = true;
  return {TownLookup("LookupField", "Ort", nullptr),
          TownLookup("KeyFieldWithAList", "OrtNr",
                     [](PopupKindsTest& test, TlxGridDBColumn* column) { test.UseTownList(column); }),
          stages, notes};
}

std::vector<Row> Rows() {
  struct Path {
    WayIn in;
    PopupOpening open;
    Pick pick;
    WayOut out;
  };
  const Path paths[] = {{WayIn::kClick, PopupOpening::kAltDown, Pick::kKeys, WayOut::kEnter},
                        {WayIn::kF2, PopupOpening::kF4, Pick::kClick, WayOut::kDown},
                        {WayIn::kF2, PopupOpening::kButton, Pick::kKeys, WayOut::kDown},
                        {WayIn::kClick, PopupOpening::kButton, Pick::kClick, WayOut::kEnter},
                        {WayIn::kTyping, PopupOpening::kTyping, Pick::kTyped, WayOut::kEnter}};
  std::vector<Row> rows;
  for (const KindCase& kind : KindCases())
    for (const Path& path : paths) {
      if (path.in == WayIn::kTyping && kind.typed.empty())
        continue;
      for (const Order order : {Order::kDataSourceFirst, Order::kColumnsFirst})
        rows.push_back({kind, order, path.in, path.open, path.pick, path.out});
    }
  return rows;
}

// --- a pick lands in the focused record --------------------------------------------------

class PopupKindPickTest : public PopupKindsTest, public ::testing::WithParamInterface<Row> {};

TEST_P(PopupKindPickTest, ThePickIsStoredInTheFocusedRecordOnly) {
  const Row& row = GetParam();
  const KindCase& kind = row.kind;
  ASSERT_NO_FATAL_FAILURE(Build(kind, row.order));
  ASSERT_EQ(GridText(kEditedCustomer), kind.old_text);
  const auto before = data_->Records();
  const Variant old_value = data_->ValueOf(kEditedCustomer, kind.stored_field);

  ASSERT_NO_FATAL_FAILURE(OpenBy(row.in, kind));
  ASSERT_NO_FATAL_FAILURE(OpenPopupBy(row.open));
  ASSERT_NO_FATAL_FAILURE(PickBy(row.pick, kind));

  const Variant expected = row.pick == Pick::kKeys    ? kind.by_keys
                           : row.pick == Pick::kClick ? kind.by_click
                                                      : kind.by_typing;
  const std::string expected_text = row.pick == Pick::kKeys    ? kind.by_keys_text
                                    : row.pick == Pick::kClick ? kind.by_click_text
                                                               : kind.by_typing_text;
  EXPECT_EQ(VarToStr(Edit()->EditValue()), VarToStr(expected)) << "the editor holds the pick (a lookup its key)";

  PressKey(row.out == WayOut::kEnter ? VK_RETURN : VK_DOWN);
  EXPECT_FALSE(IsEditingTheColumn()) << "the editor closes";
  ASSERT_NO_FATAL_FAILURE(ClickCell(nr_, kOtherCustomer));
  EXPECT_EQ(Controller()->FocusedRecordIndex(), RowOf(kOtherCustomer)) << "a click focuses another row";
  EXPECT_FALSE(view_->DataController()->IsEditing()) << "the row's edit is posted";
  EXPECT_EQ(shown_, std::vector<std::string>{});

  EXPECT_EQ(GridText(kEditedCustomer), expected_text) << "the grid's text";
  const Variant stored = data_->ValueOf(kEditedCustomer, kind.stored_field);
  EXPECT_EQ(VarToStr(stored), VarToStr(expected)) << "the value stored in customer 3";
  EXPECT_EQ(stored.Type(), old_value.Type()) << "the stored value keeps the field's type";
  auto after = data_->Records();
  after.erase(kEditedCustomer);
  auto others_before = before;
  others_before.erase(kEditedCustomer);
  EXPECT_EQ(after, others_before) << "no other customer changed";
}

std::string RowTestName(const ::testing::TestParamInfo<Row>& info) { return RowName(info.param); }

INSTANTIATE_TEST_SUITE_P(Kinds, PopupKindPickTest, ::testing::ValuesIn(Rows()), RowTestName);

// --- Esc closes the popup first ----------------------------------------------------------

struct EscCase {
  KindCase kind;
  Order order;
};

std::string EscCaseName(const EscCase& c) {
  return std::string(c.kind.name) + (c.order == Order::kDataSourceFirst ? "_SourceFirst" : "_ColumnsFirst");
}

void PrintTo(const EscCase& c, std::ostream* out) { *out << EscCaseName(c); }

std::vector<EscCase> EscCases() {
  std::vector<EscCase> cases;
  for (const KindCase& kind : KindCases())
    for (const Order order : {Order::kDataSourceFirst, Order::kColumnsFirst})
      cases.push_back({kind, order});
  return cases;
}

class PopupKindEscTest : public PopupKindsTest, public ::testing::WithParamInterface<EscCase> {};

// The first Esc in the open popup, after a move in it, closes only the
// popup and leaves the record's value in the editor; the second closes
// the editor. Nothing is stored, and a click then focuses another row.
TEST_P(PopupKindEscTest, TheFirstEscClosesOnlyThePopupTheSecondGivesTheValueBack) {
  const KindCase& kind = GetParam().kind;
  ASSERT_NO_FATAL_FAILURE(Build(kind, GetParam().order));
  const auto before = data_->Records();

  ASSERT_NO_FATAL_FAILURE(OpenBy(WayIn::kF2, kind));
  ASSERT_NO_FATAL_FAILURE(OpenPopupBy(PopupOpening::kAltDown));
  // A move in the popup: the keys of its pick but the last (Enter).
  for (size_t i = 0; i + 1 < kind.pick_keys.size(); ++i)
    PressKey(kind.pick_keys[i]);

  PressKey(VK_ESCAPE);
  EXPECT_FALSE(IsPopupOpen()) << "the first Esc closes the popup";
  ASSERT_TRUE(IsEditingTheColumn()) << "the editor stays open";
  EXPECT_EQ(Edit()->ShownText(), kind.old_text) << "the editor shows the record's value";

  PressKey(VK_ESCAPE);
  EXPECT_FALSE(IsEditingTheColumn()) << "the second Esc closes the editor";
  ASSERT_NO_FATAL_FAILURE(ClickCell(nr_, kOtherCustomer));
  EXPECT_EQ(Controller()->FocusedRecordIndex(), RowOf(kOtherCustomer)) << "a click focuses another row";
  EXPECT_EQ(GridText(kEditedCustomer), kind.old_text);
  EXPECT_EQ(data_->Records(), before) << "nothing stored";
  EXPECT_EQ(shown_, std::vector<std::string>{});
}

std::string EscTestName(const ::testing::TestParamInfo<EscCase>& info) { return EscCaseName(info.param); }

INSTANTIATE_TEST_SUITE_P(Kinds, PopupKindEscTest, ::testing::ValuesIn(EscCases()), EscTestName);

}  // namespace grid_popup_kinds_win_test
