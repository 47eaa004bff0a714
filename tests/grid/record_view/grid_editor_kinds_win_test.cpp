// Every editor kind as the in-place editor of a dataset-bound table view,
// driven as a user drives it: real input (SendInput) taken by the
// application's own loop (Application->ProcessMessages), as a program
// runs. Each row of the table opens one kind on customer 3 by one way in
// (a click, F2, typing, Space), changes the value by the kind's own way
// and leaves by one way out (Enter, Down, a click on another row; Esc
// gives the value back). The kind comes from the field's type or from
// properties the program gives, on columns made before or after the view
// gets its data source. Each row checks the value stored in customer 3
// and its type, that no other customer changed, the grid's text, and that
// a click then focuses another row.

#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "data/controller/data_controller.h"
#include "editors/core/edit_control_win.h"
#include "tests/grid/record_view/grid_customer_grid_win.h"
#include "editors/core/edit_repository.h"
#include "editors/default_editors.h"
#include "editors/kinds/button/button_edit_properties.h"
#include "editors/kinds/check/check_box_properties.h"
#include "editors/kinds/check/check_box_view_win.h"
#include "editors/kinds/dates/date_edit_properties.h"
#include "editors/kinds/dates/time_edit_properties.h"
#include "editors/kinds/db_repository_items.h"
#include "editors/kinds/editor_kind_modules_win.h"
#include "editors/kinds/hyperlink/hyperlink_edit_properties.h"
#include "editors/kinds/memo/memo_properties.h"
#include "editors/kinds/mru/mru_edit_win.h"
#include "editors/kinds/numeric/calc_edit_win.h"
#include "editors/kinds/numeric/currency_edit_properties.h"
#include "editors/kinds/numeric/spin_edit_properties.h"
#include "editors/kinds/numeric/spin_edit_win.h"
#include "editors/mask/mask_edit_properties.h"
#include "editors/popups/combo_box_win.h"
#include "editors/text/text_edit_properties.h"
#include "editors/text/text_view_win.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/record_view/grid_editing_controller_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/record_view/table_cells_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_rows_win.h"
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
#include "platform/rtl/scope.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "tests/editors/core/application_loop_win.h"
#include "tests/grid/grid_view_form_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace grid_editor_kinds_win_test {

using Texts = std::vector<std::string>;

// --- the data ---------------------------------------------------------------------------

using customer_grid::Customers;

// The customer every row edits (record index 2) and the one the closing
// click focuses (record index 0).
constexpr int32_t kEditedRow = 2;
constexpr int32_t kOtherRow = 0;

// --- the table --------------------------------------------------------------------------

// Whether the view gets its data source before its columns are made or
// after.
enum class Order { kDataSourceFirst, kColumnsFirst };
enum class WayIn { kClick, kF2, kTyping, kSpace };
enum class WayOut { kEnter, kDown, kClickOtherRow, kEsc, kCtrlEnter };

const char* OrderName(Order order) { return order == Order::kDataSourceFirst ? "SourceFirst" : "ColumnsFirst"; }

const char* WayInName(WayIn way) {
  switch (way) {
    case WayIn::kClick:
      return "Click";
    case WayIn::kF2:
      return "F2";
    case WayIn::kTyping:
      return "Typing";
    case WayIn::kSpace:
      return "Space";
  }
  return "";
}

const char* WayOutName(WayOut way) {
  switch (way) {
    case WayOut::kEnter:
      return "Enter";
    case WayOut::kDown:
      return "Down";
    case WayOut::kClickOtherRow:
      return "ClickOtherRow";
    case WayOut::kEsc:
      return "Esc";
    case WayOut::kCtrlEnter:
      return "CtrlEnter";
  }
  return "";
}

// How the value changes once the editor is open (the way in may have
// typed part of it already).
enum class Change {
  kTypeText,      // the user selects the text (Home, Shift+End) and types
  kSpace,         // Space toggles
  kSpinUpKey,     // Up spins one step
  kSpinUpButton,  // a click on the up button spins one step
  kTypeThenSpin,  // typed, then Up spins one step from the typed value
  kPickByKeys,    // Alt+Down drops the list, Down moves, Enter picks
  kNone,          // the way in changed it (Space on a check box)
};

const char* ChangeName(Change change) {
  switch (change) {
    case Change::kTypeText:
      return "Type";
    case Change::kSpace:
      return "Space";
    case Change::kSpinUpKey:
      return "UpKey";
    case Change::kSpinUpButton:
      return "UpButton";
    case Change::kTypeThenSpin:
      return "TypeThenUp";
    case Change::kPickByKeys:
      return "Pick";
    case Change::kNone:
      return "None";
  }
  return "";
}

// One editor kind on one field: where the kind comes from and what the
// user's change gives.
struct KindCase {
  const char* kind;
  const char* field;
  // The properties the program gives the column; none: the field type's
  // default editor.
  std::function<void(TlxGridDBColumn*)> configure;
  Change change;
  // What is typed (kTypeText, kTypeThenSpin; also the way in by typing).
  std::string typed;
  // The value stored and the grid's text after the change.
  Variant expected;
  std::string expected_text;
  // The grid's text of customer 3 before any change (given back by Esc).
  std::string old_text;
  // Whether typing opens this kind (a check box opens by Space).
  bool opens_by_typing = true;
  // The field's OnChange refuses the first value written.
  bool refused = false;
  // Where typing opens the editor without selecting its text (AutoSelect
  // off), the typed text goes in front of the old one: what is stored then.
  std::optional<std::pair<Variant, std::string>> typed_in_front;
};

struct Row {
  KindCase kind;
  Order order;
  WayIn in;
  WayOut out;
};

std::string RowName(const Row& row) {
  std::string name = std::string(row.kind.kind) + "_" + ChangeName(row.kind.change) + "_" + WayInName(row.in) + "_" +
                     WayOutName(row.out) + "_" + OrderName(row.order);
  if (row.kind.refused)
    name += "_Refused";
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
      c = '_';
  return name;
}

// Rows print as their names in failure messages.
void PrintTo(const Row& row, std::ostream* out) { *out << RowName(row); }

template <class Properties>
std::function<void(TlxGridDBColumn*)> Given(std::function<void(Properties&)> setup = nullptr) {
  return [setup](TlxGridDBColumn* column) {
    column->SetPropertiesClass(&Properties::kClass);
    if (setup)
      setup(*static_cast<Properties*>(column->Properties()));
  };
}

void GiveComboItems(TlxComboBoxProperties& properties) {
  TStringList items;
  for (const char* item : {"Alpha", "Beta", "Gamma"})
    items.Add(item);
  properties.SetItems(&items);
}

std::vector<KindCase> KindCases() {
  const std::string old_name = "Kunde 3";
  return {
      // The field types' default editors.
      {"StringDefault", "Name", nullptr, Change::kTypeText, "Neu", Variant(std::string("Neu")), "Neu", old_name},
      {"IntegerDefault", "Menge", nullptr, Change::kTypeText, "77", Variant(int32_t{77}), "77", "30"},
      {"FloatDefault", "Anteil", nullptr, Change::kTypeText, "2,5", Variant(2.5), "2,5", "0,75"},
      {"CurrencyDefault", "Umsatz", nullptr, Change::kTypeText, "12,5", Variant(12.5), "12,50 €", "300,00 €"},
      {"DateDefault", "Datum", nullptr, Change::kTypeText, "15.03.2024", Variant::FromDate(EncodeDate(2024, 3, 15)),
       "15.03.2024", "03.01.2024"},
      {"TimeDefault", "Zeit", nullptr, Change::kTypeText, "10:30", Variant::FromDate(EncodeTime(10, 30, 0, 0)),
       "10:30:00", "11:00:00"},
      {"BooleanDefault", "Aktiv", nullptr, Change::kSpace, "", Variant(false), "False", "True", false},
      // The memo's AutoSelect is off: typed text goes in front of the old.
      {"MemoDefault", "Notiz", nullptr, Change::kTypeText, "Neu", Variant(std::string("Neu")), "Neu", "Notiz 3", true,
       false, std::make_pair(Variant(std::string("NeuNotiz 3")), std::string("NeuNotiz 3"))},
      // Properties the program gives.
      {"TextEdit", "Name", Given<TlxTextEditProperties>(), Change::kTypeText, "Neu", Variant(std::string("Neu")), "Neu",
       old_name},
      {"MaskEdit", "Name", Given<TlxMaskEditProperties>(), Change::kTypeText, "Neu", Variant(std::string("Neu")), "Neu",
       old_name},
      {"ButtonEdit", "Name", Given<TlxButtonEditProperties>(), Change::kTypeText, "Neu", Variant(std::string("Neu")),
       "Neu", old_name},
      {"HyperLink", "Web", Given<TlxHyperLinkEditProperties>(), Change::kTypeText, "neu.de",
       Variant(std::string("http://neu.de")), "http://neu.de", "www.kunde3.de", true, false,
       std::make_pair(Variant(std::string("http://neu.dewww.kunde3.de")), std::string("http://neu.dewww.kunde3.de"))},
      {"MRUEdit", "Name", Given<TlxMRUEditProperties>(), Change::kTypeText, "Neu", Variant(std::string("Neu")), "Neu",
       old_name},
      {"ComboBox", "Name", Given<TlxComboBoxProperties>(GiveComboItems), Change::kTypeText, "Neu",
       Variant(std::string("Neu")), "Neu", old_name},
      {"ComboBox", "Name", Given<TlxComboBoxProperties>(GiveComboItems), Change::kPickByKeys, "",
       Variant(std::string("Alpha")), "Alpha", old_name},
      {"SpinEdit", "Menge", Given<TlxSpinEditProperties>(), Change::kSpinUpKey, "", Variant(int32_t{31}), "31", "30"},
      {"SpinEdit", "Menge", Given<TlxSpinEditProperties>(), Change::kSpinUpButton, "", Variant(int32_t{31}), "31",
       "30"},
      {"SpinEdit", "Menge", Given<TlxSpinEditProperties>(), Change::kTypeThenSpin, "42", Variant(int32_t{43}), "43",
       "30"},
      {"CurrencyEdit", "Umsatz", Given<TlxCurrencyEditProperties>(), Change::kTypeText, "12,5", Variant(12.5),
       "12,50 €", "300,00 €"},
      {"CalcEdit", "Anteil", Given<TlxCalcEditProperties>(), Change::kTypeText, "2,5", Variant(2.5), "2,5", "0,75"},
      {"DateEdit", "Datum", Given<TlxDateEditProperties>(), Change::kTypeText, "15.03.2024",
       Variant::FromDate(EncodeDate(2024, 3, 15)), "15.03.2024", "03.01.2024"},
      {"TimeEdit", "Zeit", Given<TlxTimeEditProperties>(), Change::kTypeText, "10:30",
       Variant::FromDate(EncodeTime(10, 30, 0, 0)), "10:30:00", "11:00:00"},
      {"MemoEdit", "Notiz", Given<TlxMemoProperties>(), Change::kTypeText, "Neu", Variant(std::string("Neu")), "Neu",
       "Notiz 3", true, false, std::make_pair(Variant(std::string("NeuNotiz 3")), std::string("NeuNotiz 3"))},
      {"CheckBox", "Aktiv", Given<TlxCheckBoxProperties>(), Change::kSpace, "", Variant(false), "False", "True", false},
      {"CheckBoxImmediatePost", "Aktiv",
       Given<TlxCheckBoxProperties>([](TlxCheckBoxProperties& p) { p.SetImmediatePost(true); }), Change::kSpace, "",
       Variant(false), "False", "True", false},
      // The field's OnChange refuses the value: reported once, nothing stored.
      {"TextEdit", "Name", Given<TlxTextEditProperties>(), Change::kTypeText, "Neu", Variant(old_name), old_name,
       old_name, true, true},
      {"CheckBoxImmediatePost", "Aktiv",
       Given<TlxCheckBoxProperties>([](TlxCheckBoxProperties& p) { p.SetImmediatePost(true); }), Change::kSpace, "",
       Variant(true), "True", "True", false, true},
      {"ComboBox", "Name", Given<TlxComboBoxProperties>(GiveComboItems), Change::kPickByKeys, "", Variant(old_name),
       old_name, old_name, true, true},
  };
}

// A check box: the click that opens it toggles it as well.
bool TogglesByClick(const KindCase& kind) { return kind.change == Change::kSpace; }

// A check box with ImmediatePost: each toggle goes to the record at once.
bool PostsAtOnce(const KindCase& kind) { return std::string(kind.kind) == "CheckBoxImmediatePost"; }

// The ways in and out each kind is taken through: every way in once, every
// way out once, and Esc after a change.
struct Path {
  WayIn in;
  WayOut out;
};

// The kinds whose own key Down is (a spin step, the list, the memo's
// caret): they are left by a click instead.
bool TakesDown(const KindCase& kind) {
  const std::string name = kind.kind;
  return name == "SpinEdit" || name == "TimeDefault" || name == "TimeEdit" || name == "ComboBox" ||
         std::string(kind.field) == "Notiz";
}

std::vector<Path> PathsOf(const KindCase& kind) {
  if (kind.refused)
    return {{WayIn::kF2, WayOut::kEnter}};
  // A memo with WantReturns breaks the line on Enter and ends by Ctrl+Enter.
  const bool memo = std::string(kind.field) == "Notiz";
  std::vector<Path> paths = {{WayIn::kClick, memo ? WayOut::kCtrlEnter : WayOut::kEnter},
                             {WayIn::kF2, TakesDown(kind) ? WayOut::kClickOtherRow : WayOut::kDown}};
  if (kind.change == Change::kSpace) {
    paths.push_back({WayIn::kSpace, WayOut::kClickOtherRow});
    paths.push_back({WayIn::kF2, WayOut::kEsc});
    return paths;
  }
  paths.push_back({kind.change == Change::kTypeText && kind.opens_by_typing ? WayIn::kTyping : WayIn::kClick,
                   WayOut::kClickOtherRow});
  paths.push_back({WayIn::kF2, WayOut::kEsc});
  return paths;
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (const KindCase& kind : KindCases())
    for (const Path& path : PathsOf(kind))
      for (const Order order : {Order::kDataSourceFirst, Order::kColumnsFirst})
        rows.push_back({kind, order, path.in, path.out});
  return rows;
}

// --- the fixture -------------------------------------------------------------------------

class EditorKindsTest : public ::testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    saved_on_exception_ = Application->OnException;
    Application->OnException = [this](TObject*, const Exception& error) { shown_.push_back(error.Message()); };
    lxEditDBRegisteredRepositoryItemsModuleStart();
    lxStartEditorKindModules();
    lxGridDBTableViewModuleStart();
    customers_ = std::make_unique<Customers>();
    SetCursorPos(0, 0);
    const grid_view_form::TGridForm parts = grid_view_form::BuildGridForm({30, 30, 760, 360}, {10, 10, 720, 280});
    form_ = parts.form;
    grid_ = parts.grid;
    view_ = lxCreateGridView<TlxGridDBTableView>(form_);
    grid_view_form::ShowInNewLevel(form_, grid_, view_);
    view_->OptionsView()->SetGroupByBox(false);
    view_->OptionsView()->SetColumnAutoWidth(true);
    view_->OptionsData()->SetEditing(true);
    view_->OptionsSelection()->SetCellSelect(true);
    view_->OptionsBehavior()->SetImmediateEditor(true);
    const Row& row = GetParam();
    if (row.order == Order::kDataSourceFirst)
      view_->DataController()->SetDataSource(customers_->source);
    nr_ = AddColumn("Nr");
    column_ = AddColumn(row.kind.field);
    if (row.kind.configure)
      row.kind.configure(column_);
    if (row.order == Order::kColumnsFirst)
      view_->DataController()->SetDataSource(customers_->source);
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
    Application->OnException = saved_on_exception_;
  }

  TlxGridDBColumn* AddColumn(const std::string& field) {
    TlxGridDBColumn* column = view_->CreateColumn();
    column->SetCaption(field);
    column->DataBinding()->SetFieldName(field);
    return column;
  }

  TlxGridTableController* Controller() const { return static_cast<TlxGridTableController*>(view_->Controller()); }
  TlxGridEditingController* Editing() const { return Controller()->EditingController(); }
  TlxCustomEdit* Edit() const { return Editing()->Edit(); }

  // A point inside the cell of `column` in `row`, `x` pixels from its left.
  std::optional<POINT> CellPoint(TlxGridColumn* column, int32_t row, int32_t x = 8) {
    TlxCustomGridRecord* record = view_->ViewData()->Records(row);
    if (record == nullptr || record->ViewInfo() == nullptr)
      return std::nullopt;
    TlxGridTableDataCellViewInfo* cell = record->ViewInfo()->GetCellViewInfoByItem(column);
    if (cell == nullptr)
      return std::nullopt;
    const TRect bounds = cell->BoundsRect;
    return POINT{bounds.Left + x, (bounds.Top + bounds.Bottom) / 2};
  }

  void ClickCell(TlxGridColumn* column, int32_t row) { ClickAt(CellPoint(column, row), column, row); }

  // A click on the check of the check box `column` shows in `row`: the
  // user aims at the check, which a cell draws centred.
  void ClickCheck(TlxGridColumn* column, int32_t row) {
    std::optional<POINT> point = CellPoint(column, row);
    if (point.has_value()) {
      const TRect bounds = view_->ViewData()->Records(row)->ViewInfo()->GetCellViewInfoByItem(column)->BoundsRect;
      point->x = (bounds.Left + bounds.Right) / 2;
    }
    ClickAt(point, column, row);
  }

  void ClickAt(const std::optional<POINT>& point, TlxGridColumn* column, int32_t row) {
    ASSERT_TRUE(point.has_value()) << "no cell of " << column->Caption() << " in row " << row;
    application_loop::Click(site_->Handle(), *point);
    SetCursorPos(0, 0);
    application_loop::PumpUntilIdle();
  }

  // Real key strokes for each character of `text`, as the keyboard layout
  // makes them.
  static void TypeText(const std::string& text) {
    for (const char ch : text) {
      const SHORT scan = VkKeyScanW(static_cast<wchar_t>(static_cast<unsigned char>(ch)));
      ASSERT_NE(scan, -1) << "no key types '" << ch << "'";
      application_loop::PressKey(static_cast<UINT>(LOBYTE(scan)), (HIBYTE(scan) & 1) != 0);
    }
  }

  // Focuses the cell of customer 3 without opening its editor.
  void FocusEditedCell() {
    Controller()->SetFocusedRecordIndex(kEditedRow);
    Controller()->SetFocusedItem(column_);
    application_loop::PumpUntilIdle();
    ASSERT_FALSE(Editing()->IsEditing());
  }

  void OpenBy(WayIn way, const KindCase& kind) {
    switch (way) {
      case WayIn::kClick:
        if (TogglesByClick(kind))
          ASSERT_NO_FATAL_FAILURE(ClickCheck(column_, kEditedRow));
        else
          ASSERT_NO_FATAL_FAILURE(ClickCell(column_, kEditedRow));
        break;
      case WayIn::kF2:
        ASSERT_NO_FATAL_FAILURE(FocusEditedCell());
        application_loop::PressKey(VK_F2);
        break;
      case WayIn::kTyping:
        ASSERT_NO_FATAL_FAILURE(FocusEditedCell());
        ASSERT_NO_FATAL_FAILURE(TypeText(kind.typed.substr(0, 1)));
        break;
      case WayIn::kSpace:
        ASSERT_NO_FATAL_FAILURE(FocusEditedCell());
        application_loop::PressKey(VK_SPACE);
        break;
    }
    ASSERT_EQ(Controller()->FocusedRecordIndex(), kEditedRow);
    ASSERT_TRUE(Editing()->IsEditing()) << "the editor opens";
    ASSERT_NE(Edit(), nullptr);
    // The focus lies on the editor itself (a check box) or on its inner
    // control (a text editor).
    ASSERT_TRUE(Editing()->EditHasFocus()) << "the editor has the focus";
  }

  void ChangeBy(WayIn way, const KindCase& kind) {
    switch (kind.change) {
      case Change::kTypeText:
      case Change::kTypeThenSpin:
        if (way == WayIn::kTyping) {
          ASSERT_NO_FATAL_FAILURE(TypeText(kind.typed.substr(1)));
        } else {
          application_loop::PressKey(VK_HOME);
          application_loop::PressKey(VK_END, true);
          ASSERT_NO_FATAL_FAILURE(TypeText(kind.typed));
        }
        if (kind.change == Change::kTypeThenSpin)
          application_loop::PressKey(VK_UP);
        break;
      case Change::kSpace:
        // Space and the click on the check toggled already.
        if (way != WayIn::kSpace && !(way == WayIn::kClick && TogglesByClick(kind)))
          application_loop::PressKey(VK_SPACE);
        break;
      case Change::kSpinUpKey:
        application_loop::PressKey(VK_UP);
        break;
      case Change::kSpinUpButton:
        ASSERT_NO_FATAL_FAILURE(ClickSpinUpButton());
        break;
      case Change::kPickByKeys:
        application_loop::PressKey(VK_DOWN, false, false, true);
        application_loop::PressKey(VK_DOWN);
        application_loop::PressKey(VK_RETURN);
        break;
      case Change::kNone:
        break;
    }
  }

  void ClickSpinUpButton() {
    TlxCustomEdit* edit = Edit();
    const TlxCustomEditViewInfo& info = edit->GetViewInfo();
    for (int32_t i = 0; i < info.ButtonCount(); ++i) {
      if (info.Button(i).ButtonIndex != TlxCustomSpinEdit::kButtonUp)
        continue;
      const TRect up = info.Button(i).Bounds;
      application_loop::Click(edit->Handle(), POINT{(up.Left + up.Right) / 2, (up.Top + up.Bottom) / 2});
      SetCursorPos(0, 0);
      application_loop::PumpUntilIdle();
      return;
    }
    FAIL() << "the spin edit shows no up button";
  }

  void LeaveBy(WayOut way, const KindCase& kind) {
    // A list the typing dropped takes Enter and Esc itself (a pick, or only
    // the list closing); the next press is the user's way out of the cell.
    if ((way == WayOut::kEnter || way == WayOut::kEsc) && Edit() != nullptr && Edit()->IsPopupOpen()) {
      application_loop::PressKey(way == WayOut::kEnter ? VK_RETURN : VK_ESCAPE);
      ASSERT_TRUE(IsEditingTheColumn()) << "the open list takes the first key, the editor stays";
      ASSERT_FALSE(Edit()->IsPopupOpen()) << "the first key closes the list";
    }
    switch (way) {
      case WayOut::kEnter:
        application_loop::PressKey(VK_RETURN);
        break;
      case WayOut::kCtrlEnter:
        application_loop::PressKey(VK_RETURN, false, true);
        break;
      case WayOut::kDown:
        application_loop::PressKey(VK_DOWN);
        break;
      case WayOut::kClickOtherRow:
        ASSERT_NO_FATAL_FAILURE(ClickCell(nr_, kOtherRow));
        break;
      case WayOut::kEsc:
        application_loop::PressKey(VK_ESCAPE);
        if (PostsAtOnce(kind)) {
          // The toggle went to the record when it was made: Esc closes the
          // editor, whose value is already the record's, and the record's
          // own edit is left to the next Esc, which gives the value back.
          ASSERT_FALSE(IsEditingTheColumn()) << "the first Esc closes the editor";
          EXPECT_EQ(GridText(kEditedRow), kind.expected_text) << "the record's edit holds the posted value";
          EXPECT_TRUE(view_->DataController()->IsEditing());
          application_loop::PressKey(VK_ESCAPE);
          EXPECT_FALSE(view_->DataController()->IsEditing()) << "the second Esc cancels the record's edit";
        }
        break;
    }
    ASSERT_FALSE(IsEditingTheColumn()) << "the editor closes";
  }

  // Whether the edited column's editor is open (a click on another cell
  // opens that cell's editor at once).
  bool IsEditingTheColumn() const { return Editing()->IsEditing() && Editing()->EditingItem() == column_; }

  // What the cell of the column shows in `row`: its text, or for a check
  // box its state.
  std::string GridText(int32_t row) {
    application_loop::PumpUntilIdle();
    TlxCustomGridRecord* record = view_->ViewData()->Records(row);
    if (record == nullptr || record->ViewInfo() == nullptr)
      return "<no row shown>";
    TlxGridTableDataCellViewInfo* cell = record->ViewInfo()->GetCellViewInfoByItem(column_);
    if (cell == nullptr || cell->EditViewInfo() == nullptr)
      return "<no cell shown>";
    TlxCustomEditViewInfo* shown = cell->EditViewInfo();
    if (auto* check = dynamic_cast<TlxCustomCheckBoxViewInfo*>(shown))
      return check->CheckState == cbsChecked ? "True" : check->CheckState == cbsUnchecked ? "False" : "Grayed";
    if (auto* text = dynamic_cast<TlxCustomTextEditViewInfo*>(shown))
      return text->Text;
    return "<no text shown>";
  }

  TExceptionEvent saved_on_exception_;
  Texts shown_;
  std::unique_ptr<Customers> customers_;
  TForm* form_ = nullptr;
  TlxGrid* grid_ = nullptr;
  TlxGridDBTableView* view_ = nullptr;
  TlxGridSite* site_ = nullptr;
  TlxGridDBColumn* nr_ = nullptr;
  TlxGridDBColumn* column_ = nullptr;
};

TEST_P(EditorKindsTest, TheUsersChangeIsStoredInTheFocusedRecordOnly) {
  const Row& row = GetParam();
  const KindCase& kind = row.kind;
  TField* field = customers_->Field(kind.field);
  ASSERT_NE(field, nullptr);
  ASSERT_EQ(GridText(kEditedRow), kind.old_text);
  const std::vector<Texts> before = customers_->Snapshot();
  const Variant old_value = customers_->ValueOf(kEditedRow + 1, kind.field);
  customers_->cds->First();
  int refusals_left = kind.refused ? 1 : 0;
  field->OnChange = [&refusals_left](TField*) {
    if (refusals_left == 0)
      return;
    --refusals_left;
    throw Exception("Der Wert wird abgelehnt");
  };

  ASSERT_NO_FATAL_FAILURE(OpenBy(row.in, kind));
  ASSERT_NO_FATAL_FAILURE(ChangeBy(row.in, kind));
  if (kind.refused) {
    // The refused leave keeps the editor; Esc gives the value back.
    application_loop::PressKey(VK_RETURN);
    EXPECT_EQ(shown_, Texts{"Der Wert wird abgelehnt"}) << "the refusal is reported once";
    if (Editing()->IsEditing())
      application_loop::PressKey(VK_ESCAPE);
    application_loop::PressKey(VK_ESCAPE);
  } else {
    ASSERT_NO_FATAL_FAILURE(LeaveBy(row.out, kind));
  }

  // Afterwards a click focuses another row, and the row's edit is posted.
  ASSERT_NO_FATAL_FAILURE(ClickCell(nr_, kOtherRow));
  EXPECT_EQ(Controller()->FocusedRecordIndex(), kOtherRow) << "a click focuses another row";
  EXPECT_FALSE(IsEditingTheColumn());
  EXPECT_FALSE(view_->DataController()->IsEditing()) << "the row's edit is posted";
  if (!kind.refused) {
    EXPECT_EQ(shown_, Texts{});
  }

  const bool given_back = row.out == WayOut::kEsc || kind.refused;
  Variant expected = given_back ? old_value : kind.expected;
  std::string expected_text = given_back ? kind.old_text : kind.expected_text;
  if (!given_back && row.in == WayIn::kTyping && kind.typed_in_front.has_value()) {
    expected = kind.typed_in_front->first;
    expected_text = kind.typed_in_front->second;
  }
  EXPECT_EQ(GridText(kEditedRow), expected_text) << "the grid's text";
  const Variant stored = customers_->ValueOf(kEditedRow + 1, kind.field);
  EXPECT_EQ(VarToStr(stored), VarToStr(expected)) << "the value stored in customer 3";
  EXPECT_EQ(stored.Type(), old_value.Type()) << "the stored value keeps the field's type";

  std::vector<Texts> after = customers_->Snapshot();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    if (static_cast<int32_t>(i) == kEditedRow)
      continue;
    EXPECT_EQ(after[i], before[i]) << "customer " << i + 1 << " keeps its values";
  }
}

std::string RowTestName(const ::testing::TestParamInfo<Row>& row_info) { return RowName(row_info.param); }

INSTANTIATE_TEST_SUITE_P(AllKinds, EditorKindsTest, ::testing::ValuesIn(Rows()), RowTestName);

}  // namespace grid_editor_kinds_win_test
