// A whole form written as a form description and read back into a fresh
// form: a grid with a dataset-bound table view (columns with editor
// properties, options, a footer summary), a page control with three sheets,
// a tab control, a scroll bar and editors of several kinds. Every component
// comes back under its name, in its place, with every published property.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/summaries/data_summary.h"
#include "data/summaries/data_summary_items.h"
#include "editors/core/edit_repository.h"
#include "editors/default_editors.h"
#include "editors/kinds/button/button_win.h"
#include "editors/kinds/check/check_box_properties.h"
#include "editors/kinds/check/check_box_win.h"
#include "editors/kinds/dates/date_edit_properties.h"
#include "editors/kinds/dates/time_edit_properties.h"
#include "editors/kinds/dates/time_edit_win.h"
#include "editors/kinds/editor_controls_registration_win.h"
#include "editors/kinds/numeric/calc_edit_win.h"
#include "editors/kinds/numeric/currency_edit_properties.h"
#include "editors/kinds/numeric/currency_edit_win.h"
#include "editors/kinds/numeric/spin_edit_properties.h"
#include "editors/kinds/numeric/spin_edit_win.h"
#include "editors/kinds/other/db_repository_items.h"
#include "editors/text/text_edit_control_win.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/navigator/grid_navigator_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "platform/db/client_data_set.h"
#include "platform/db/data_source.h"
#include "platform/rtl/memory_stream.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/form.h"
#include "tabs/page_control_win.h"
#include "tabs/pc_painters_factory.h"
#include "tabs/tab_control_win.h"
#include "tabs/tabs.h"
#include "tabs/tabs_published_win.h"
#include "tests/support/message_pump.h"
#include "tests/support/published_properties.h"
#include "ui/foundation/controls/scroll_bar_win.h"

namespace form_description_win_test {

using test_support::ExpectSamePublished;

class FormDescriptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lxEditDBRegisteredRepositoryItemsModuleStart();
    lxGridDBTableViewModuleStart();
    lxCurrencyEditModuleStart();
    lxDateEditModuleStart();
    lxSpinEditModuleStart();
    lxTimeEditModuleStart();
    lxPCRegisterShippedPainters();
    lxRegisterTabControlClasses();
    lxRegisterEditorControlClasses();
    // The program registers these at its start (the foundation the scroll
    // bar); the test program does not run it.
    RegisterStreamableClasses({&TClientDataSet::kClass, &TDataSource::kClass, &TlxScrollBar::kClass});
  }
  void TearDown() override {
    stored_.reset();
    loaded_.reset();
    test_support::PumpMessagesUntilIdle();
    lxPCUnregisterShippedPainters();
    lxTimeEditModuleEnd();
    lxSpinEditModuleEnd();
    lxDateEditModuleEnd();
    lxCurrencyEditModuleEnd();
    lxGridDBTableViewModuleEnd();
    lxEditDBRegisteredRepositoryItemsModuleEnd();
    lxFreeEditDataRegisteredRepositoryItems();
    lxFreeDefaultEditRepository();
  }

  template <class T>
  T* Add(const std::string& name, TWinControl* parent) {
    auto* component = new T(stored_.get());
    component->SetName(name);
    if constexpr (std::is_base_of_v<TControl, T>)
      component->SetParent(parent);
    return component;
  }

  TlxGridDBColumn* AddColumn(TlxGridDBTableView* view, const std::string& name, const std::string& field,
                             int32_t width) {
    TlxGridDBColumn* column = view->CreateColumn();
    column->SetName(name);
    column->DataBinding()->SetFieldName(field);
    column->SetWidth(width);
    return column;
  }

  void BuildGrid() {
    auto* cds = Add<TClientDataSet>("cdsDateien", nullptr);
    auto* ds = Add<TDataSource>("dsDateien", nullptr);
    ds->SetDataSet(cds);

    auto* grid = Add<TlxGrid>("lxGrid", stored_.get());
    grid->SetBounds(0, 0, 400, 200);
    grid->LookAndFeel().SetKind(lfFlat);
    grid->SetDragOpeningWaitTime(300);
    auto* view = lxCreateGridView<TlxGridDBTableView>(stored_.get());
    view->SetName("lxGridDBDateien");
    view->SetParentComponent(grid);
    view->DataController()->SetDataSource(ds);
    view->DataController()->SetDetailKeyFieldNames("Datei");
    view->DataController()->DataModeController().SetSmartRefresh(true);
    view->NavigatorButtons()->SetConfirmDelete(false);
    view->OptionsCustomize()->SetColumnFiltering(false);
    view->OptionsCustomize()->SetColumnGrouping(false);
    view->OptionsCustomize()->SetColumnMoving(false);
    view->OptionsData()->SetEditing(false);
    view->OptionsData()->SetInserting(false);
    view->OptionsSelection()->SetCellSelect(false);
    view->OptionsView()->SetColumnAutoWidth(true);
    view->OptionsView()->SetGroupByBox(false);
    view->OptionsView()->SetFooter(true);

    TlxGridDBColumn* number = AddColumn(view, "lxGridDBDateienSortkey", "Sortkey", 46);
    number->SetCaption("Nr.");
    number->SetSortIndex(0);
    number->SetSortOrder(soDescending);
    AddColumn(view, "lxGridDBDateienDatei", "Datei", 389)->Options()->SetHorzSizing(false);
    TlxGridDBColumn* size = AddColumn(view, "lxGridDBDateienGroesse", "Groesse", 114);
    size->SetCaption("Größe");
    size->SetPropertiesClass(&TlxCurrencyEditProperties::kClass);
    static_cast<TlxCurrencyEditProperties*>(size->Properties())->SetDisplayFormat("0,.###");
    TlxGridDBColumn* date = AddColumn(view, "lxGridDBDateienDatum", "Datum", 107);
    date->SetPropertiesClass(&TlxDateEditProperties::kClass);
    date->SetHeaderAlignmentHorz(taCenter);

    auto* total = static_cast<TlxGridDBTableSummaryItem*>(view->DataController()->Summary().FooterSummaryItems().Add());
    total->SetKind(skSum);
    total->SetFieldName("Groesse");
    total->SetColumn(size);
    total->SetDisplayText("Summe");

    auto* level = new TlxGridLevel(stored_.get());
    level->SetName("lxGridLevel");
    level->SetParentComponent(grid);
    level->SetGridView(view);
  }

  void BuildTabs() {
    auto* pages = Add<TlxPageControl>("PageControl1", stored_.get());
    pages->SetBounds(0, 210, 300, 120);
    pages->SetTabPosition(tpBottom);
    for (const char* caption : {"Allgemein", "Drucker", "Größe"}) {
      auto* sheet = new TlxTabSheet(stored_.get());
      sheet->SetName(std::string("TabSheet") + std::to_string(pages->PageCount() + 1));
      sheet->SetParent(pages);
      sheet->SetCaption(caption);
    }
    pages->Pages(2)->SetImageIndex(1);
    pages->SetActivePage(pages->Pages(1));

    auto* tabs = Add<TlxTabControl>("TabControl1", stored_.get());
    tabs->SetBounds(310, 210, 200, 80);
    tabs->Tabs().Add("Eins");
    tabs->Tabs().Add("Zwei");
    tabs->SetTabIndex(1);
    tabs->SetMultiLine(true);
    tabs->SetOptions(tabs->Options() | lxPCOptionBit(pcoCloseButton));

    auto* bar = Add<TlxScrollBar>("ScrollBar1", stored_.get());
    bar->SetKind(sbVertical);
    bar->SetMax(500);
    bar->SetMin(10);
    bar->SetPageSize(50);
    bar->SetPosition(200);
    bar->SetSmallChange(5);
    bar->SetLargeChange(25);
    bar->SetUnlimitedTracking(true);
  }

  void BuildEditors() {
    auto* text = Add<TlxTextEdit>("TextEdit1", stored_.get());
    text->GetProperties()->GetAlignment()->SetHorz(taRightJustify);
    auto* spin = Add<TlxSpinEdit>("SpinEdit1", stored_.get());
    spin->SetValue(Variant(int32_t{7}));
    auto* currency = Add<TlxCurrencyEdit>("CurrencyEdit1", stored_.get());
    currency->SetValue(12.5);
    auto* calc = Add<TlxCalcEdit>("CalcEdit1", stored_.get());
    calc->SetValue(3.25);
    auto* time = Add<TlxTimeEdit>("TimeEdit1", stored_.get());
    time->SetTime(0.5);
    auto* check = Add<TlxCheckBox>("CheckBox1", stored_.get());
    static_cast<TlxCheckBoxProperties&>(check->CheckProperties()).SetValueChecked(Variant(std::string("ja")));
    auto* button = Add<TlxButton>("Button1", stored_.get());
    TBitmap glyph;
    glyph.SetSize(32, 16);
    glyph.Canvas().SetPixel(3, 3, clRed);
    button->SetGlyph(&glyph);
    button->SetNumGlyphs(2);
  }

  void WriteAndRead() {
    TMemoryStream stream;
    stream.WriteComponent(*stored_);
    stream.SetPosition(0);
    loaded_ = std::make_unique<TForm>(nullptr);
    stream.ReadComponent(loaded_.get());
  }

  template <class T>
  T* Loaded(const std::string& name) {
    return dynamic_cast<T*>(loaded_->FindComponent(name));
  }

  std::unique_ptr<TForm> stored_ = std::make_unique<TForm>(nullptr);
  std::unique_ptr<TForm> loaded_;
};

TEST_F(FormDescriptionTest, WholeFormComesBackWithEveryComponentAndProperty) {
  stored_->SetName("fmMain");
  BuildGrid();
  BuildTabs();
  BuildEditors();
  WriteAndRead();

  EXPECT_EQ(loaded_->ComponentCount(), stored_->ComponentCount());
  for (int32_t i = 0; i < stored_->ComponentCount(); ++i) {
    TComponent* expected = stored_->Components(i);
    SCOPED_TRACE(expected->Name());
    TComponent* actual = loaded_->FindComponent(expected->Name());
    ASSERT_NE(actual, nullptr);
    ExpectSamePublished(*expected, *actual);
    const TComponent* parent = expected->GetParentComponent();
    if (parent != nullptr && actual->GetParentComponent() != nullptr) {
      EXPECT_EQ(actual->GetParentComponent()->Name(), parent->Name());
    } else {
      EXPECT_EQ(actual->GetParentComponent(), nullptr);
    }
  }

  auto* view = Loaded<TlxGridDBTableView>("lxGridDBDateien");
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->ItemCount(), 4);
  EXPECT_EQ(view->Items(2)->Name(), "lxGridDBDateienGroesse");
  auto* size = static_cast<TlxGridDBColumn*>(view->Items(2));
  EXPECT_EQ(size->DataBinding()->FieldName(), "Groesse");
  auto* currency = dynamic_cast<TlxCurrencyEditProperties*>(size->Properties());
  ASSERT_NE(currency, nullptr);
  EXPECT_EQ(currency->DisplayFormat(), "0,.###");
  EXPECT_EQ(view->Items(0)->SortOrder(), soDescending);
  ASSERT_EQ(view->DataController()->Summary().FooterSummaryItems().Count(), 1);
  auto* total =
      static_cast<TlxGridDBTableSummaryItem*>(view->DataController()->Summary().FooterSummaryItems().Items(0));
  EXPECT_EQ(total->Column(), size);
  EXPECT_EQ(view->DataController()->DataSource(), Loaded<TDataSource>("dsDateien"));
  EXPECT_EQ(Loaded<TlxGridLevel>("lxGridLevel")->GridView(), view);

  auto* pages = Loaded<TlxPageControl>("PageControl1");
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->PageCount(), 3);
  EXPECT_EQ(pages->ActivePage(), Loaded<TlxTabSheet>("TabSheet2"));
  EXPECT_EQ(Loaded<TlxTabControl>("TabControl1")->TabIndex(), 1);
  EXPECT_EQ(Loaded<TlxScrollBar>("ScrollBar1")->Position(), 200);
  EXPECT_EQ(Loaded<TlxTimeEdit>("TimeEdit1")->GetTime(), 0.5);
  EXPECT_EQ(Loaded<TlxButton>("Button1")->Glyph()->Width(), 32);
}

}  // namespace form_description_win_test
