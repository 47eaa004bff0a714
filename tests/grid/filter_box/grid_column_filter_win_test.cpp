// Filtering end to end through a real grid: the column header's filter
// button opened by real clicks, its drop-down's entries, and the custom
// filter dialog and the filter builder dialog that the grid opens. A
// dataset of one column per editor kind shows that every kind's operand
// reaches its dialog and comes back from OK unchanged.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/filter/filter_value_list.h"
#include "editors/kinds/button/button_win.h"
#include "editors/kinds/check/check_box_properties.h"
#include "editors/kinds/check/check_box_view_win.h"
#include "editors/kinds/dates/date_edit_properties.h"
#include "editors/kinds/dates/time_edit_properties.h"
#include "editors/kinds/filter/filter_builder.h"
#include "editors/kinds/filter/filter_control_dialog_win.h"
#include "editors/kinds/filter/filter_control_win.h"
#include "editors/kinds/filter/filter_dialog_win.h"
#include "editors/kinds/lookup/lookup_combo_box_win.h"
#include "editors/kinds/numeric/currency_edit_properties.h"
#include "editors/kinds/numeric/spin_edit_properties.h"
#include "editors/kinds/radio/radio_group_properties.h"
#include "editors/mask/mask_edit_win.h"
#include "editors/popups/combo_box_win.h"
#include "editors/popups/popup_window_win.h"
#include "editors/text/text_edit_control_win.h"
#include "editors/text/text_view_win.h"
#include "grid/filtering/grid_filter_value_list.h"
#include "grid/filtering/table_filtering.h"
#include "grid/record_view/table_controller_win.h"
#include "grid/table_view/grid_column_headers_win.h"
#include "platform/db/boolean_field.h"
#include "platform/db/client_data_set.h"
#include "platform/db/data_source.h"
#include "platform/db/date_time_fields.h"
#include "platform/db/float_fields.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/locale.h"
#include "platform/toolkit/application.h"
#include "tests/grid/filter_box/grid_filter_drop_down_steps_win.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/support/deref.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_script.h"
#include "ui/foundation/painters/painter_glyphs_win.h"

namespace grid_column_filter_win_test {

// How long a scripted step may wait for its window (in the script's ticks,
// 30 ms each at the least) and the test for the whole script: guards
// against a hang only, far beyond what the slowest machine needs.
constexpr int kStepTicks = 1000;
constexpr ULONGLONG kScriptWaitMs = 60'000;

// Seven records, one column per editor kind; records 0 and 2 agree in
// every field, so that filtering on record 0's value shows two rows, and
// the last one is blank in every field.
struct TKindRecords {
  TKindRecords() : owner(new TComponent(nullptr)) {
    cds = new TClientDataSet(owner.get());
    name = AddField<TStringField>("Name");
    name->SetSize(40);
    date = AddField<TDateTimeField>("Datum");
    amount = AddField<TCurrencyField>("Betrag");
    count = AddField<TIntegerField>("Anzahl");
    time = AddField<TTimeField>("Zeit");
    done = AddField<TBooleanField>("Erledigt");
    colour = AddField<TStringField>("Farbe");
    colour->SetSize(10);
    source = new TDataSource(owner.get());
    source->SetDataSet(cds);
    cds->CreateDataSet();
    Add("Rechnung", EncodeDate(2024, 1, 1), 10.5, 1, EncodeTime(8, 0, 0, 0), true, "Rot");
    Add("Angebot", EncodeDate(2024, 1, 2), 20, 2, EncodeTime(9, 30, 0, 0), false, "Grün");
    Add("Rechnung", EncodeDate(2024, 1, 1), 10.5, 1, EncodeTime(8, 0, 0, 0), true, "Rot");
    Add("Mahnung", EncodeDate(2024, 1, 3), 30, 3, EncodeTime(10, 0, 0, 0), false, "Blau");
    Add("Brief", EncodeDate(2024, 1, 4), 40, 4, EncodeTime(11, 0, 0, 0), false, "Grün");
    Add("Angebot", EncodeDate(2024, 1, 2), 20, 2, EncodeTime(9, 30, 0, 0), false, "Blau");
    // A record without values: the drop-downs offer "(Blanks)".
    cds->Append();
    cds->Post();
  }

  template <class T>
  T* AddField(const char* field_name) {
    auto* field = new T(owner.get());
    field->SetFieldName(field_name);
    field->SetDataSet(cds);
    return field;
  }

  void Add(const char* text, TDateTime day, double money, int32_t number, TDateTime clock, bool flag,
           const char* colour_name) {
    cds->Append();
    name->SetAsString(text);
    date->SetAsDateTime(day);
    amount->SetAsFloat(money);
    count->SetAsInteger(number);
    time->SetAsDateTime(clock);
    done->SetAsBoolean(flag);
    colour->SetAsString(colour_name);
    cds->Post();
  }

  TScopedLocale locale{"de-DE"};
  std::unique_ptr<TComponent> owner;
  TClientDataSet* cds = nullptr;
  TStringField* name = nullptr;
  TDateTimeField* date = nullptr;
  TCurrencyField* amount = nullptr;
  TIntegerField* count = nullptr;
  TTimeField* time = nullptr;
  TBooleanField* done = nullptr;
  TStringField* colour = nullptr;
  TDataSource* source = nullptr;
};

// One column of the table: its field, its editor kind and record 0's value.
struct TKindColumn {
  const char* caption;
  const char* field;
  const TClass* properties_class;
  Variant value;
};

std::vector<TKindColumn> KindColumns() {
  return {{"Name", "Name", &TlxTextEditProperties::kClass, Variant("Rechnung")},
          {"Datum", "Datum", &TlxDateEditProperties::kClass, Variant::FromDate(EncodeDate(2024, 1, 1))},
          {"Betrag", "Betrag", &TlxCurrencyEditProperties::kClass, Variant(10.5)},
          {"Anzahl", "Anzahl", &TlxSpinEditProperties::kClass, Variant(int32_t{1})},
          {"Zeit", "Zeit", &TlxTimeEditProperties::kClass, Variant::FromDate(EncodeTime(8, 0, 0, 0))},
          {"Erledigt", "Erledigt", &TlxCheckBoxProperties::kClass, Variant(true)},
          {"Farbe", "Farbe", &TlxRadioGroupProperties::kClass, Variant("Rot")}};
}

class ColumnFilterTest : public grid_file_list_form::FileListGridFixture {
 protected:
  void SetUp() override {
    for (const TModule& module : modules_)
      module.start();
    Application->OnException = [this](TObject*, const Exception& error) { errors_.push_back(error.what()); };
    FileListGridFixture::SetUp();
  }

  void TearDown() override {
    test_support::StopModalScript();
    FileListGridFixture::TearDown();
    Application->OnException = nullptr;
    records_.reset();
    for (auto module = modules_.rbegin(); module != modules_.rend(); ++module)
      module->end();
    lxFreePainterGlyphs();
  }

  // The editor kinds' modules, started in this order and ended in reverse.
  struct TModule {
    void (*start)();
    void (*end)();
  };
  std::vector<TModule> modules_ = {
      {lxTextEditInitialize, lxTextEditFinalize},           {lxMaskEditInitialize, lxMaskEditFinalize},
      {lxComboBoxInitialize, lxComboBoxFinalize},           {lxDateEditModuleStart, lxDateEditModuleEnd},
      {lxCurrencyEditModuleStart, lxCurrencyEditModuleEnd}, {lxSpinEditModuleStart, lxSpinEditModuleEnd},
      {lxTimeEditModuleStart, lxTimeEditModuleEnd},         {lxCheckBoxModuleStart, lxCheckBoxModuleEnd},
      {lxRadioGroupModuleStart, lxRadioGroupModuleEnd}};

  TBounds FormBounds() const override { return {40, 40, 900, 420}; }
  TBounds GridBounds() const override { return {10, 10, 840, 300}; }

  void BindDataSource() override {
    records_ = std::make_unique<TKindRecords>();
    view_->DataController()->SetDataSource(records_->source);
  }

  void BuildView() override {
    view_->OptionsView()->SetGroupByBox(false);
    view_->OptionsView()->SetShowColumnFilterButtons(sfbAlways);
    for (const TKindColumn& kind : KindColumns()) {
      TlxGridDBColumn* column = AddColumn(kind.caption, kind.field, 110);
      column->SetPropertiesClass(kind.properties_class);
      columns_.push_back(column);
    }
    auto* colours = static_cast<TlxCustomRadioGroupProperties*>(columns_[6]->GetProperties());
    for (const char* caption : {"Rot", "Grün", "Blau"})
      colours->RadioItems().Add()->SetCaption(caption);
  }

  void AfterShow() override {
    test_support::PumpMessagesUntilIdle();
    Relayout();
    Repaint();
  }

  TlxGridColumnHeaderViewInfo* HeaderCell(TlxGridColumn* column) const {
    return Header()->GetItem(column->VisibleIndex());
  }

  TlxGridColumnHeaderFilterButtonViewInfo* FilterButton(TlxGridColumn* column) const {
    TlxGridColumnHeaderViewInfo* cell = HeaderCell(column);
    if (cell == nullptr)
      return nullptr;
    return static_cast<TlxGridColumnHeaderFilterButtonViewInfo*>(
        cell->FindArea(TlxGridColumnHeaderFilterButtonViewInfo::kClass));
  }

  TPoint FilterButtonCentre(TlxGridColumn* column) const {
    const TRect bounds = test_support::Deref(FilterButton(column)).BoundsRect;
    return TPoint((bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2);
  }

  TlxGridFilterPopup* FilterPopup() const {
    auto* controller = dynamic_cast<TlxCustomGridTableController*>(view_->Controller());
    return controller != nullptr && controller->HasFilterPopup() ? controller->FilterPopup() : nullptr;
  }

  // A real click on the column's filter button; `steps` run one per tick
  // inside whatever modal loops follow (the drop-down's, a dialog's), each
  // until it answers true.
  void OpenFilterButton(TlxGridColumn* column, std::vector<std::function<bool()>> steps) {
    OpenFilterDropDown(
        [this, column] {
          const TPoint centre = FilterButtonCentre(column);
          test_support::InputClick(site_->Handle(), POINT{centre.X, centre.Y});
        },
        std::move(steps));
  }

  // `open` starts what opens the drop-down; `steps` as for OpenFilterButton.
  void OpenFilterDropDown(const std::function<void()>& open, std::vector<std::function<bool()>> steps) {
    grid_filter_drop_down::RunStepsWhileModal(std::move(steps), kStepTicks, [this] { CancelWhatIsOpen(); });
    open();
    const ULONGLONG give_up_at = GetTickCount64() + kScriptWaitMs;
    while (test_support::ModalScriptPending() && GetTickCount64() < give_up_at) {
      test_support::PumpMessagesUntilIdle();
      Sleep(10);
    }
    EXPECT_FALSE(test_support::ModalScriptPending()) << "the script did not finish";
    test_support::StopModalScript();
    test_support::PumpMessagesUntilIdle();
  }

  void CancelWhatIsOpen() {
    if (TlxGridFilterPopup* popup = FilterPopup(); popup != nullptr && popup->Visible())
      popup->ClosePopup();
    if (auto* dialog = ActiveFormAs<TlxFilterDialog>())
      dialog->SetModalResult(mrCancel);
    if (auto* dialog = ActiveFormAs<TfmFilterControlDialog>())
      dialog->SetModalResult(mrCancel);
  }

  // The drop-down's entry of a kind, -1 while the drop-down is not up.
  int32_t EntryIndex(TlxFilterValueItemKind kind) const {
    TlxGridFilterPopup* popup = FilterPopup();
    if (popup == nullptr || !popup->Visible() || popup->Values() == nullptr)
      return -1;
    for (int32_t i = 0; i < popup->Values()->Count(); ++i)
      if (popup->Values()->EntryAt(i).Kind == kind)
        return i;
    return -1;
  }

  // The drop-down's value entry of `value`, -1 while not up or absent.
  int32_t ValueEntryIndex(const Variant& value) const {
    TlxGridFilterPopup* popup = FilterPopup();
    if (popup == nullptr || !popup->Visible() || popup->Values() == nullptr)
      return -1;
    for (int32_t i = 0; i < popup->Values()->Count(); ++i)
      if (popup->Values()->EntryAt(i).Kind == fvkValue && popup->Values()->EntryAt(i).Value == value)
        return i;
    return -1;
  }

  // A real click on an entry of the open drop-down.
  std::function<bool()> ClickEntry(TlxFilterValueItemKind kind) {
    return ClickEntryAt([this, kind] { return EntryIndex(kind); });
  }

  // A real click on the entry `find` names once the drop-down is up.
  std::function<bool()> ClickEntryAt(std::function<int32_t()> find) {
    return [this, find] {
      TlxGridFilterPopup* popup = FilterPopup();
      if (popup == nullptr)
        return false;
      const int32_t index = find();
      if (index < 0)
        return false;
      grid_filter_drop_down::ClickListEntry(popup->ListBox(), index);
      return true;
    };
  }

  // The visible form of the class among this thread's windows, whether
  // or not the desktop made it the active one.
  template <class T>
  static T* ActiveFormAs() {
    struct Search {
      T* found = nullptr;
    } search;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
          auto* form = dynamic_cast<T*>(FindControl(window));
          if (form == nullptr || !IsWindowVisible(window))
            return TRUE;
          reinterpret_cast<Search*>(data)->found = form;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  // Once the custom filter dialog is up: `inspect` sees it, then OK is
  // clicked for real.
  static std::function<bool()> InCustomDialog(std::function<void(TlxFilterDialog&)> inspect) {
    return [inspect] {
      TlxFilterDialog* dialog = ActiveFormAs<TlxFilterDialog>();
      if (dialog == nullptr || !dialog->Visible())
        return false;
      inspect(*dialog);
      TlxButton& ok = dialog->BtnOK();
      test_support::InputClick(ok.Handle(), POINT{ok.Width() / 2, ok.Height() / 2});
      return true;
    };
  }

  static std::function<bool()> DialogClosed() {
    return [] { return ActiveFormAs<TlxFilterDialog>() == nullptr; };
  }

  // Once the filter builder dialog is up: `inspect` sees it, then it is
  // cancelled. A dialog that does not come up in time fails the test.
  static std::function<bool()> InBuilderDialog(std::function<void(TfmFilterControlDialog&)> inspect) {
    auto ticks = std::make_shared<int>(0);
    return [inspect, ticks] {
      auto* dialog = ActiveFormAs<TfmFilterControlDialog>();
      if (dialog == nullptr || !dialog->Visible()) {
        if (++*ticks < kStepTicks)
          return false;
        ADD_FAILURE() << "the filter builder dialog did not come up";
        return true;
      }
      inspect(*dialog);
      dialog->SetModalResult(mrCancel);
      return true;
    };
  }

  int32_t ShownRowCount() const { return view_->DataController()->GetRowCount(); }
  TlxDataFilterCriteria& Filter() const { return view_->DataController()->Filter(); }

  // The first condition on `column`, depth first, or null.
  const TlxFilterCriteriaItem* ConditionOf(TlxGridColumn* column) const { return Filter().LocateItemByLink(column); }

  std::unique_ptr<TKindRecords> records_;
  std::vector<TlxGridDBColumn*> columns_;
  std::vector<std::string> errors_;
};

// --- the header's filter button -----------------------------------------------------------

TEST_F(ColumnFilterTest, EveryFilterableColumnShowsItsButtonWhereTheHitTestFindsIt) {
  for (TlxGridDBColumn* column : columns_) {
    SCOPED_TRACE(column->Caption());
    ASSERT_NE(FilterButton(column), nullptr);
    const TPoint centre = FilterButtonCentre(column);
    auto* hit_test = dynamic_cast<TlxGridColumnHeaderFilterButtonHitTest*>(Info()->GetHitTestAtXY(centre.X, centre.Y));
    ASSERT_NE(hit_test, nullptr);
    EXPECT_EQ(hit_test->Column, column);
    // The caption gives way: the text ends before the button begins.
    EXPECT_LE(test_support::Deref(HeaderCell(column)).TextAreaBounds.Right,
              test_support::Deref(FilterButton(column)).BoundsRect.Left);
  }
}

TEST_F(ColumnFilterTest, WithoutColumnFilteringNoHeaderHasAButton) {
  view_->OptionsCustomize()->SetColumnFiltering(false);
  Calculate();
  for (TlxGridDBColumn* column : columns_)
    EXPECT_EQ(FilterButton(column), nullptr) << column->Caption();
}

TEST_F(ColumnFilterTest, WhenSelectedTheButtonComesWithTheHotHeaderAndGoesWithIt) {
  view_->OptionsView()->SetShowColumnFilterButtons(sfbWhenSelected);
  Calculate();
  TlxGridDBColumn* name = columns_[0];
  EXPECT_EQ(FilterButton(name), nullptr);
  const TRect header = test_support::Deref(HeaderCell(name)).BoundsRect;
  POINT inside{header.Left + 10, (header.Top + header.Bottom) / 2};
  ClientToScreen(site_->Handle(), &inside);
  test_support::InputMouseAt(inside);
  test_support::PumpMessagesUntilIdle();
  ASSERT_NE(FilterButton(name), nullptr);
  EXPECT_EQ(FilterButton(columns_[1]), nullptr);

  POINT below{header.Left + 10, header.Bottom + 60};
  ClientToScreen(site_->Handle(), &below);
  test_support::InputMouseAt(below);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(FilterButton(name), nullptr);
}

// A layout makes the header cells and their buttons anew; the button the
// pointer rests on is hot at once, not only after the next mouse move.
TEST_F(ColumnFilterTest, AButtonUnderThePointerIsHotRightAfterALayout) {
  TlxGridDBColumn* date = columns_[1];
  const TPoint centre = FilterButtonCentre(date);
  POINT on_button{centre.X, centre.Y};
  ClientToScreen(site_->Handle(), &on_button);
  test_support::InputMouseAt(on_button);
  test_support::PumpMessagesUntilIdle();
  ASSERT_EQ(test_support::Deref(FilterButton(date)).MouseState(), gmsHot);

  Relayout();
  ASSERT_NE(FilterButton(date), nullptr);
  EXPECT_EQ(test_support::Deref(FilterButton(date)).MouseState(), gmsHot);
  EXPECT_EQ(test_support::Deref(FilterButton(columns_[0])).MouseState(), gmsNormal);
  EXPECT_EQ(test_support::Deref(FilterButton(columns_[2])).MouseState(), gmsNormal);

  // Away from the button it goes back to normal, as after any mouse move.
  POINT away{on_button.x, on_button.y + 150};
  test_support::InputMouseAt(away);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(test_support::Deref(FilterButton(date)).MouseState(), gmsNormal);
}

TEST_F(ColumnFilterTest, TheButtonShowsPressedWhileItsDropDownIsOpen) {
  TlxGridDBColumn* amount = columns_[2];
  TlxGridCellMouseState state_while_open = gmsNormal;
  TlxCustomGridTableItem* popup_item = nullptr;
  OpenFilterButton(amount, {[&] {
                     TlxGridFilterPopup* popup = FilterPopup();
                     if (popup == nullptr || !popup->Visible())
                       return false;
                     if (TlxGridColumnHeaderFilterButtonViewInfo* button = FilterButton(amount))
                       state_while_open = button->MouseState();
                     popup_item = popup->Item();
                     popup->ClosePopup();
                     return true;
                   }});
  EXPECT_EQ(state_while_open, gmsPressed);
  EXPECT_EQ(popup_item, amount);
  EXPECT_NE(test_support::Deref(FilterButton(amount)).MouseState(), gmsPressed);
}

// Real Alt+Down key strokes (Alt held around the arrow).
void InputAltDown() {
  INPUT keys[4] = {};
  const WORD sequence[4][2] = {{VK_MENU, 0}, {VK_DOWN, 0}, {VK_DOWN, KEYEVENTF_KEYUP}, {VK_MENU, KEYEVENTF_KEYUP}};
  for (int i = 0; i < 4; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = sequence[i][0];
    keys[i].ki.dwFlags = sequence[i][1];
  }
  SendInput(4, keys, sizeof(INPUT));
}

// Alt+Down on the focused column opens its filter drop-down, as a click on
// its button would, also where the button shows only on a hot header; the
// focused row stays. Without a drop-down the key is the plain Down's.
TEST_F(ColumnFilterTest, AltDownOpensTheFocusedColumnsDropDown) {
  struct Case {
    const char* name;
    TlxGridShowItemFilterButtons buttons;
    int32_t column;
  };
  const Case cases[] = {{"always", sfbAlways, 3}, {"when selected", sfbWhenSelected, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view_->OptionsView()->SetShowColumnFilterButtons(c.buttons);
    Calculate();
    TlxGridDBColumn* column = columns_[static_cast<size_t>(c.column)];
    site_->SetFocus();
    static_cast<TlxCustomGridTableController*>(view_->Controller())->SetFocusedItem(column);
    view_->DataController()->SetFocusedRowIndex(0);
    test_support::PumpMessagesUntilIdle();
    TlxCustomGridTableItem* opened_for = nullptr;
    TlxGridCellMouseState button_state = gmsNormal;
    OpenFilterDropDown(InputAltDown, {[&] {
                         TlxGridFilterPopup* popup = FilterPopup();
                         if (popup == nullptr || !popup->Visible())
                           return false;
                         opened_for = popup->Item();
                         if (TlxGridColumnHeaderFilterButtonViewInfo* button = FilterButton(column))
                           button_state = button->MouseState();
                         popup->ClosePopup();
                         return true;
                       }});
    EXPECT_EQ(opened_for, column);
    EXPECT_EQ(button_state, gmsPressed);
    EXPECT_EQ(view_->DataController()->FocusedRowIndex(), 0);
  }

  columns_[3]->Options()->SetFiltering(false);
  Calculate();
  static_cast<TlxCustomGridTableController*>(view_->Controller())->SetFocusedItem(columns_[3]);
  InputAltDown();
  test_support::PumpMessagesUntilIdle();
  TlxGridFilterPopup* popup = FilterPopup();
  EXPECT_TRUE(popup == nullptr || !popup->Visible());
  EXPECT_EQ(view_->DataController()->FocusedRowIndex(), 1);
}

TEST_F(ColumnFilterTest, BlanksAndNonBlanksFromTheDropDownFilterTheRows) {
  // One choice per opening: with check boxes "(Blanks)" would be checked
  // beside the earlier choice.
  view_->Filtering()->ColumnPopup().SetMultiSelect(false);
  TlxGridDBColumn* name = columns_[0];
  OpenFilterButton(name, {ClickEntry(fvkBlanks)});
  EXPECT_EQ(ShownRowCount(), 1);
  ASSERT_NE(ConditionOf(name), nullptr);
  EXPECT_EQ(ConditionOf(name)->OperatorKind(), fokEqual);
  EXPECT_TRUE(ConditionOf(name)->Value().IsNull());
  EXPECT_TRUE(test_support::Deref(FilterButton(name)).IsActive());

  OpenFilterButton(name, {ClickEntry(fvkAll)});
  EXPECT_EQ(ShownRowCount(), 7);
  EXPECT_FALSE(test_support::Deref(FilterButton(name)).IsActive());

  OpenFilterButton(name, {ClickEntry(fvkNonBlanks)});
  EXPECT_EQ(ShownRowCount(), 6);
  ASSERT_NE(ConditionOf(name), nullptr);
  EXPECT_EQ(ConditionOf(name)->OperatorKind(), fokNotEqual);
}

TEST_F(ColumnFilterTest, AValuePickedByKeyFiltersTheRows) {
  TlxGridDBColumn* count = columns_[3];
  view_->Filtering()->ColumnPopup().SetMultiSelect(false);
  auto to_value = [this] {
    const int32_t index = EntryIndex(fvkValue);
    if (index < 0)
      return false;
    // From the top entry down to the first value, then Enter.
    test_support::InputKey(VK_HOME);
    for (int32_t i = 0; i < index; ++i)
      test_support::InputKey(VK_DOWN);
    test_support::InputKey(VK_RETURN);
    return true;
  };
  OpenFilterButton(count, {to_value});
  ASSERT_NE(ConditionOf(count), nullptr);
  EXPECT_EQ(ConditionOf(count)->Value(), Variant(int32_t{1}));
  EXPECT_EQ(ShownRowCount(), 2);
}

TEST_F(ColumnFilterTest, ACutHeaderCaptionShowsItsHintOnlyWithColumnHeaderHints) {
  TlxGridDBColumn* amount = columns_[2];
  amount->SetCaption("Betrag in Euro mit Steuer");
  Calculate();
  // A hint shows only while the pointer itself is over the grid, so the
  // pointer goes where the move message says, whatever ran before.
  const auto move_to = [this](POINT point) {
    POINT screen = point;
    ClientToScreen(site_->Handle(), &screen);
    SetCursorPos(screen.x, screen.y);
    test_support::SendMouseMove(site_->Handle(), point);
    test_support::PumpMessagesUntilIdle();
  };
  SetForegroundWindow(form_->Handle());
  test_support::PumpMessagesUntilIdle();
  for (const bool hints : {true, false}) {
    SCOPED_TRACE(hints);
    view_->OptionsBehavior()->SetColumnHeaderHints(hints);
    Calculate();
    const TRect text = test_support::Deref(HeaderCell(amount)).TextAreaBounds;
    const TPoint inside((text.Left + text.Right) / 2, (text.Top + text.Bottom) / 2);
    move_to(POINT{inside.X, inside.Y});
    EXPECT_EQ(Controller()->HintCellViewInfo() == HeaderCell(amount), hints);
    move_to(POINT{inside.X, inside.Y + 80});
  }
}

// --- the custom filter dialog, per editor kind ---------------------------------------------

TEST_F(ColumnFilterTest, EachKindsConditionShowsInTheCustomDialogAndSurvivesOk) {
  const std::vector<TKindColumn> kinds = KindColumns();
  for (size_t i = 0; i < kinds.size(); ++i) {
    TlxGridDBColumn* column = columns_[i];
    SCOPED_TRACE(kinds[i].caption);
    Filter().RemoveAllItems();
    Filter().AddItem(&Filter().Root(), column, fokEqual, kinds[i].value, "");
    Filter().SetActive(true);
    test_support::PumpMessagesUntilIdle();
    ASSERT_EQ(ShownRowCount(), 2);

    Variant shown = Variant::Null();
    std::string shown_text;
    OpenFilterButton(column, {ClickEntry(fvkCustom), InCustomDialog([&](TlxFilterDialog& dialog) {
                                EXPECT_EQ(dialog.HelperClass()->GetValueEditorClass(), dialog.Edit1()->ClassType());
                                dialog.HelperClass()->GetFilterValue(dialog.Edit1(), column->GetProperties(), shown,
                                                                     shown_text);
                              }),
                              DialogClosed()});
    EXPECT_TRUE(errors_.empty()) << (errors_.empty() ? "" : errors_.front());
    errors_.clear();
    EXPECT_EQ(shown, kinds[i].value);
    const TlxFilterCriteriaItem* condition = ConditionOf(column);
    ASSERT_NE(condition, nullptr);
    EXPECT_EQ(condition->OperatorKind(), fokEqual);
    EXPECT_EQ(condition->Value(), kinds[i].value);
    EXPECT_EQ(ShownRowCount(), 2);
  }
}

TEST_F(ColumnFilterTest, AnOperandTypedInTheCustomDialogFiltersTheGrid) {
  TlxGridDBColumn* name = columns_[0];
  OpenFilterButton(name, {ClickEntry(fvkCustom), InCustomDialog([](TlxFilterDialog& dialog) {
                            dialog.CbOperator1().SetItemIndex(0);  // "equals"
                            dialog.Edit1()->SetEditValue(Variant("Brief"));
                          }),
                          DialogClosed()});
  ASSERT_NE(ConditionOf(name), nullptr);
  EXPECT_EQ(ConditionOf(name)->Value(), Variant("Brief"));
  EXPECT_TRUE(Filter().Active());
  EXPECT_EQ(ShownRowCount(), 1);
}

// --- the filter builder dialog ----------------------------------------------------------------

// A lookup column beside the kinds: the colour code of each record shown
// as the name of its file, from a list dataset.
class LookupColumnFilterTest : public ColumnFilterTest {
 protected:
  // The lookup entry lives in the default edit repository, which the base
  // frees: the module ends while that is still there, once the form that
  // uses lookup properties is gone.
  void SetUp() override {
    ColumnFilterTest::SetUp();
    lxLookupComboBoxModuleStart();
  }

  void TearDown() override {
    test_support::StopModalScript();
    if (form_ != nullptr)
      form_->Free();
    form_ = nullptr;
    test_support::PumpMessagesUntilIdle();
    lxLookupComboBoxModuleEnd();
    ColumnFilterTest::TearDown();
  }

  // Room for the eighth column.
  TBounds FormBounds() const override { return {40, 40, 1020, 420}; }
  TBounds GridBounds() const override { return {10, 10, 960, 300}; }

  void BuildView() override {
    ColumnFilterTest::BuildView();
    list_owner_ = std::make_unique<TComponent>(nullptr);
    auto* list = new TClientDataSet(list_owner_.get());
    for (const char* field_name : {"Kuerzel", "Akte"}) {
      auto* field = new TStringField(list_owner_.get());
      field->SetFieldName(field_name);
      field->SetSize(20);
      field->SetDataSet(list);
    }
    list->CreateDataSet();
    for (const auto& [code, file] : {std::pair{"Rot", "Rote Akte"}, {"Grün", "Grüne Akte"}, {"Blau", "Blaue Akte"}}) {
      list->Append();
      list->FieldByName("Kuerzel")->SetAsString(code);
      list->FieldByName("Akte")->SetAsString(file);
      list->Post();
    }
    auto* source = new TDataSource(list_owner_.get());
    source->SetDataSet(list);
    lookup_ = AddColumn("Akte", "Farbe", 110);
    lookup_->SetPropertiesClass(&TlxLookupComboBoxProperties::kClass);
    auto* properties = static_cast<TlxLookupComboBoxProperties*>(lookup_->GetProperties());
    properties->SetListSource(source);
    properties->SetKeyFieldNames("Kuerzel");
    properties->SetListFieldNames("Akte");
  }

  std::unique_ptr<TComponent> list_owner_;
  TlxGridDBColumn* lookup_ = nullptr;
};

// The header's drop-down lists the lookup texts and filters by the key; the
// custom dialog shows that key's condition with the lookup editor and keeps
// it through OK, and a key chosen there filters the grid.
TEST_F(LookupColumnFilterTest, ALookupColumnFiltersThroughItsDropDownAndTheCustomDialog) {
  view_->Filtering()->ColumnPopup().SetMultiSelect(false);
  std::string listed_text;
  OpenFilterButton(lookup_, {ClickEntryAt([this, &listed_text] {
                     const int32_t index = ValueEntryIndex(Variant("Rot"));
                     if (TlxGridFilterPopup* popup = FilterPopup(); index >= 0 && popup != nullptr)
                       listed_text = popup->Values()->EntryAt(index).DisplayText;
                     return index;
                   })});
  EXPECT_EQ(listed_text, "Rote Akte");
  ASSERT_NE(ConditionOf(lookup_), nullptr);
  EXPECT_EQ(ConditionOf(lookup_)->Value(), Variant("Rot"));
  EXPECT_EQ(ShownRowCount(), 2);

  Variant shown = Variant::Null();
  std::string shown_text;
  OpenFilterButton(lookup_, {ClickEntry(fvkCustom), InCustomDialog([&](TlxFilterDialog& dialog) {
                               EXPECT_EQ(dialog.HelperClass()->GetValueEditorClass(), dialog.Edit1()->ClassType());
                               dialog.HelperClass()->GetFilterValue(dialog.Edit1(), lookup_->GetProperties(), shown,
                                                                    shown_text);
                             }),
                             DialogClosed()});
  EXPECT_TRUE(errors_.empty()) << (errors_.empty() ? "" : errors_.front());
  EXPECT_EQ(shown, Variant("Rot"));
  EXPECT_EQ(shown_text, "Rote Akte");
  ASSERT_NE(ConditionOf(lookup_), nullptr);
  EXPECT_EQ(ConditionOf(lookup_)->OperatorKind(), fokEqual);
  EXPECT_EQ(ConditionOf(lookup_)->Value(), Variant("Rot"));
  EXPECT_EQ(ShownRowCount(), 2);

  OpenFilterButton(lookup_, {ClickEntry(fvkCustom), InCustomDialog([](TlxFilterDialog& dialog) {
                               dialog.CbOperator1().SetItemIndex(0);  // "equals"
                               dialog.Edit1()->SetEditValue(Variant("Blau"));
                             }),
                             DialogClosed()});
  ASSERT_NE(ConditionOf(lookup_), nullptr);
  EXPECT_EQ(ConditionOf(lookup_)->Value(), Variant("Blau"));
  EXPECT_EQ(ShownRowCount(), 2);
}

// A condition written in code or read from a filter file may use an
// operator the column's custom dialog does not offer ("Farbe < Grün" on a
// lookup column, "Erledigt > False" on a check box, "like" on a date):
// "Custom" opens the filter builder, which shows it as it is, and the
// filter stays what it was.
TEST_F(LookupColumnFilterTest, CustomOnAnOperatorTheColumnDoesNotOfferOpensTheBuilder) {
  struct Case {
    const char* name;
    TlxGridDBColumn* column;
    TlxFilterOperatorKind kind;
    Variant value;
  };
  const Case cases[] = {
      {"lookup less", lookup_, fokLess, Variant("Grün")},
      {"check box greater", columns_[5], fokGreater, Variant(false)},
      {"date like", columns_[1], fokLike, Variant("%2024%")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Filter().RemoveAllItems();
    Filter().AddItem(&Filter().Root(), c.column, c.kind, c.value, c.value.AsString());
    Filter().SetActive(true);
    test_support::PumpMessagesUntilIdle();
    const int32_t rows_before = ShownRowCount();
    ASSERT_FALSE(lxFilterNeedsFilterBuilder(Filter())) << "the fitness test alone would give the dialog";
    int builder_opened = 0;
    OpenFilterButton(c.column, {ClickEntry(fvkCustom), InBuilderDialog([&](TfmFilterControlDialog& dialog) {
                                  ++builder_opened;
                                  EXPECT_EQ(dialog.FilterControl()->Builder().RowList().size(), 2u)
                                      << "the root and the one condition";
                                })});
    EXPECT_EQ(builder_opened, 1);
    EXPECT_EQ(ActiveFormAs<TlxFilterDialog>(), nullptr) << "no custom dialog came up";
    ASSERT_NE(ConditionOf(c.column), nullptr);
    EXPECT_EQ(ConditionOf(c.column)->OperatorKind(), c.kind);
    EXPECT_EQ(ShownRowCount(), rows_before);
    EXPECT_TRUE(errors_.empty()) << (errors_.empty() ? "" : errors_.front());
    errors_.clear();
  }
}

class FilterBuilderFromGridTest : public ColumnFilterTest {};

TEST_F(FilterBuilderFromGridTest, CustomOnAFilterBeyondTheSimpleDialogOpensTheBuilder) {
  // An OR root cannot be shown as one column's two rows.
  Filter().Root().SetBoolOperatorKind(fbkOr);
  Filter().AddItem(&Filter().Root(), columns_[0], fokEqual, Variant("Brief"), "Brief");
  Filter().AddItem(&Filter().Root(), columns_[3], fokEqual, Variant(int32_t{3}), "3");
  ASSERT_TRUE(lxFilterNeedsFilterBuilder(Filter()));
  int builder_opened = 0;
  OpenFilterButton(columns_[0], {ClickEntry(fvkCustom), InBuilderDialog([&](TfmFilterControlDialog& dialog) {
                                   ++builder_opened;
                                   EXPECT_EQ(static_cast<int32_t>(dialog.FilterControl()->Builder().RowList().size()),
                                             3);
                                 })});
  EXPECT_EQ(builder_opened, 1);
}

TEST_F(FilterBuilderFromGridTest, TheNavigatorsFilterButtonAndTheFilterBoxOpenTheBuilder) {
  for (const char* opener : {"navigator", "filter box"}) {
    SCOPED_TRACE(opener);
    int builder_opened = 0;
    test_support::RunWhileModal(InBuilderDialog([&](TfmFilterControlDialog&) { ++builder_opened; }), kStepTicks + 100);
    if (std::string(opener) == "navigator")
      view_->DoNavigatorButtonAction(15);  // the navigator's filter button
    else
      view_->Filtering()->CustomizeFilter(nullptr);
    test_support::StopModalScript();
    EXPECT_EQ(builder_opened, 1);
  }
}

TEST_F(FilterBuilderFromGridTest, OperandsAreDrawnByTheirColumnsEditorKind) {
  Filter().AddItem(&Filter().Root(), columns_[5], fokEqual, Variant(true), "True");
  Filter().AddItem(&Filter().Root(), columns_[1], fokEqual, Variant::FromDate(EncodeDate(2024, 1, 2)), "");
  std::vector<const TClass*> drawers;
  std::string date_text;
  test_support::RunWhileModal(InBuilderDialog([&](TfmFilterControlDialog& dialog) {
                                for (TlxCustomRowViewInfo* row : dialog.FilterControl()->Builder().RowList()) {
                                  auto* condition = dynamic_cast<TlxConditionViewInfo*>(row);
                                  if (condition == nullptr)
                                    continue;
                                  TObject* drawer = condition->Values().Item(0).OperandViewInfo.get();
                                  drawers.push_back(drawer != nullptr ? drawer->ClassType() : nullptr);
                                  if (auto* text = dynamic_cast<TlxCustomTextEditViewInfo*>(drawer))
                                    date_text = text->Text;
                                }
                              }),
                              kStepTicks + 100);
  view_->Filtering()->CustomizeFilter(nullptr);
  test_support::StopModalScript();
  ASSERT_EQ(drawers.size(), 2u);
  // A check mark for the check box column, the column's date text for the
  // date column.
  ASSERT_NE(drawers[0], nullptr);
  EXPECT_TRUE(drawers[0]->InheritsFrom(&TlxCustomCheckBoxViewInfo::kClass));
  std::string grid_text;
  columns_[1]->GetProperties()->FormatDisplayText(Variant::FromDate(EncodeDate(2024, 1, 2)), grid_text, true);
  EXPECT_EQ(date_text, grid_text);
  EXPECT_FALSE(grid_text.empty());
}

TEST_F(FilterBuilderFromGridTest, ASavedFilterOpensAgainAndFiltersTheGrid) {
  char folder[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, folder);
  const std::string file = std::string(folder) + "grid_column_filter.flt";
  Filter().AddItem(&Filter().Root(), columns_[3], fokGreater, Variant(int32_t{2}), "2");
  test_support::RunWhileModal(InBuilderDialog([&](TfmFilterControlDialog& dialog) {
                                dialog.FilterControl()->SaveToFile(file);
                                dialog.FilterControl()->Clear();
                                dialog.FilterControl()->LoadFromFile(file);
                                dialog.FilterControl()->ApplyFilter();
                              }),
                              kStepTicks + 100);
  view_->Filtering()->CustomizeFilter(nullptr);
  test_support::StopModalScript();
  DeleteFileA(file.c_str());
  ASSERT_NE(ConditionOf(columns_[3]), nullptr);
  EXPECT_EQ(ConditionOf(columns_[3])->OperatorKind(), fokGreater);
  EXPECT_TRUE(Filter().Active());
  EXPECT_EQ(ShownRowCount(), 2);
}

}  // namespace grid_column_filter_win_test
