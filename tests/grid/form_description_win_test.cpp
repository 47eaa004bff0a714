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
#include "editors/kinds/db_repository_items.h"
#include "editors/text/text_edit_control_win.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/navigator/grid_navigator_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "platform/db/client_data_set.h"
#include "platform/db/data_source.h"
#include "platform/rtl/form_text.h"
#include "platform/rtl/memory_stream.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/form.h"
#include "tabs/page_control_win.h"
#include "tabs/pc_painters_factory.h"
#include "tabs/tab_control_win.h"
#include "tabs/tabs.h"
#include "tabs/tabs_published_win.h"
#include "tests/support/deref.h"
#include "tests/support/message_pump.h"
#include "tests/support/published_properties.h"
#include "ui/foundation/controls/scroll_bar_win.h"
#include "ui/foundation/styles/styles_win.h"

namespace form_description_win_test {

using test_support::ExpectSamePublished;

// Keeps two forms: stored_, which the Build methods fill, and loaded_, which is read back from
// what was written. A test fills the first, calls WriteAndRead and then compares the two through
// Stored, Loaded and ExpectEveryComponentBack.
class FormDescriptionTest : public ::testing::Test {
 protected:
  // The reader makes components from class names, so the classes a form uses have to be registered
  // before it is read.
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
    lxStylesModuleStart();
    // The program registers these at its start (the foundation the scroll
    // bar); the test program does not run it.
    RegisterStreamableClasses({&TClientDataSet::kClass, &TDataSource::kClass, &TlxScrollBar::kClass});
  }
  // The forms go first, while the modules their components rely on still run, and the messages
  // left over are handled next. The modules then end in the reverse of the order in which they
  // were started.
  void TearDown() override {
    stored_.reset();
    loaded_.reset();
    test_support::PumpMessagesUntilIdle();
    lxStylesModuleEnd();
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

  // Makes a component owned by the stored form, so that it is written and freed with it. The
  // parent counts for controls only; for other components it is ignored, and callers pass null.
  template <class T>
  T* Add(const std::string& name, TWinControl* parent) {
    auto* component = new T(stored_.get());
    component->SetName(name);
    // Decided at compile time, because a class that is not a control has no SetParent and the call
    // would not compile.
    if constexpr (std::is_base_of_v<TControl, T>)
      component->SetParent(parent);
    return component;
  }

  // The view appends the column, so the order of the calls decides the index by which the tests
  // find it.
  TlxGridDBColumn* AddColumn(TlxGridDBTableView* view, const std::string& name, const std::string& field,
                             int32_t width) {
    TlxGridDBColumn* column = view->CreateColumn();
    column->SetName(name);
    column->DataBinding()->SetFieldName(field);
    column->SetWidth(width);
    return column;
  }

  // Sets many values that tests compare after reading. The columns take the indexes 0 Sortkey, 1
  // Datei, 2 Groesse and 3 Datum; several tests rely on them, so a new column belongs at the end.
  void BuildGrid() {
    auto* cds = Add<TClientDataSet>("cdsDateien", nullptr);
    auto* ds = Add<TDataSource>("dsDateien", nullptr);
    ds->SetDataSet(cds);

    auto* grid = Add<TlxGrid>("lxGrid", stored_.get());
    grid->SetBounds(0, 0, 400, 200);
    grid->LookAndFeel().SetKind(lfFlat);
    grid->SetDragOpeningWaitTime(300);
    // The form owns the view, but its place is under the grid, which is what SetParentComponent
    // sets.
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
    // The class has to be set first, since it decides which kind of object Properties returns; the
    // cast in the next line depends on it.
    size->SetPropertiesClass(&TlxCurrencyEditProperties::kClass);
    static_cast<TlxCurrencyEditProperties*>(size->Properties())->SetDisplayFormat("0,.###");
    TlxGridDBColumn* date = AddColumn(view, "lxGridDBDateienDatum", "Datum", 107);
    date->SetPropertiesClass(&TlxDateEditProperties::kClass);
    date->SetHeaderAlignmentHorz(taCenter);

    // Add is declared for a more general item, and the cast relies on this view's summary making
    // items of the database kind.
    auto* total = static_cast<TlxGridDBTableSummaryItem*>(view->DataController()->Summary().FooterSummaryItems().Add());
    total->SetKind(skSum);
    total->SetFieldName("Groesse");
    // A reference to another component of the form, which must lead to the new column after
    // reading and not to this one.
    total->SetColumn(size);
    total->SetDisplayText("Summe");

    auto* level = new TlxGridLevel(stored_.get());
    level->SetName("lxGridLevel");
    level->SetParentComponent(grid);
    // Joins the level to the view; the tests check that this link is found again among the
    // components read.
    level->SetGridView(view);
  }

  void BuildTabs() {
    auto* pages = Add<TlxPageControl>("PageControl1", stored_.get());
    pages->SetBounds(0, 210, 300, 120);
    pages->SetTabPosition(tpBottom);
    for (const char* caption : {"Allgemein", "Drucker", "Größe"}) {
      auto* sheet = new TlxTabSheet(stored_.get());
      // The name is taken before the sheet joins the pages, so PageCount is still 0 for the first
      // one and the names run from TabSheet1 to TabSheet3.
      sheet->SetName(std::string("TabSheet") + std::to_string(pages->PageCount() + 1));
      sheet->SetParent(pages);
      sheet->SetCaption(caption);
    }
    pages->Pages(2)->SetImageIndex(1);
    // The second sheet, TabSheet2, so that the choice can be told from simply showing the first
    // page.
    pages->SetActivePage(pages->Pages(1));

    auto* tabs = Add<TlxTabControl>("TabControl1", stored_.get());
    tabs->SetBounds(310, 210, 200, 80);
    tabs->Tabs().Add("Eins");
    tabs->Tabs().Add("Zwei");
    // Index 1 needs the two tabs added above.
    tabs->SetTabIndex(1);
    tabs->SetMultiLine(true);
    // Adds the close button to the options already set instead of replacing them.
    tabs->SetOptions(tabs->Options() | lxPCOptionBit(pcoCloseButton));

    auto* bar = Add<TlxScrollBar>("ScrollBar1", stored_.get());
    bar->SetKind(sbVertical);
    bar->SetMax(500);
    bar->SetMin(10);
    bar->SetPageSize(50);
    // Lies within the range of 10 to 500 set above, which is why the range comes first.
    bar->SetPosition(200);
    bar->SetSmallChange(5);
    bar->SetLargeChange(25);
    bar->SetUnlimitedTracking(true);
  }

  // The fractional values 12.5, 3.25 and 0.5 have exact binary forms, so they can be compared for
  // equality after reading.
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
    // Times are fractions of a day, so 0.5 is noon.
    time->SetTime(0.5);
    auto* check = Add<TlxCheckBox>("CheckBox1", stored_.get());
    // A text as the checked value, so the stored value must keep its type as well as its content.
    static_cast<TlxCheckBoxProperties&>(check->CheckProperties()).SetValueChecked(Variant(std::string("ja")));
    auto* button = Add<TlxButton>("Button1", stored_.get());
    TBitmap glyph;
    // Two pictures of 16 by 16 side by side, matching the glyph count of 2 set below.
    glyph.SetSize(32, 16);
    glyph.Canvas().SetPixel(3, 3, clRed);
    button->SetGlyph(&glyph);
    button->SetNumGlyphs(2);
  }

  // Puts the stored form through the binary format into a new, empty form. An error while reading
  // passes on to the caller, with loaded_ already holding the form being filled, which TearDown
  // then frees.
  void WriteAndRead() {
    TMemoryStream stream;
    stream.WriteComponent(*stored_);
    // Writing leaves the position at the end, where there would be nothing to read.
    stream.SetPosition(0);
    loaded_ = std::make_unique<TForm>(nullptr);
    stream.ReadComponent(loaded_.get());
  }

  // Every component of the stored form is back under its name, with its
  // published properties and its parent.
  void ExpectEveryComponentBack() {
    // The loop only looks for the components that were stored; the equal count is what rules out
    // additional ones.
    EXPECT_EQ(loaded_->ComponentCount(), stored_->ComponentCount());
    for (int32_t i = 0; i < stored_->ComponentCount(); ++i) {
      TComponent* expected = stored_->Components(i);
      SCOPED_TRACE(expected->Name());
      // Found by name and not by index, so each component that a Build method adds needs a name of
      // its own.
      TComponent* actual = loaded_->FindComponent(expected->Name());
      // A failed ASSERT leaves this method but not the test that called it, so callers still check
      // the pointers they use.
      ASSERT_NE(actual, nullptr);
      ExpectSamePublished(*expected, *actual);
      const TComponent* parent = expected->GetParentComponent();
      if (parent != nullptr && actual->GetParentComponent() != nullptr) {
        // Compared by name, because the two forms have different objects.
        EXPECT_EQ(actual->GetParentComponent()->Name(), parent->Name());
      } else {
        EXPECT_EQ(actual->GetParentComponent(), nullptr);
      }
    }
  }

  // The grid of BuildGrid with one condition on its size column, whose
  // operand is the single value 100.
  TlxDataFilterCriteria& BuildGridFilteredOnSize(TlxFilterOperatorKind kind) {
    // The filter is left switched off, so a test that wants it active has to do that itself.
    // Items(2) is the size column by the order in BuildGrid.
    stored_->SetName("fmMain");
    BuildGrid();
    auto* view = Stored<TlxGridDBTableView>("lxGridDBDateien");
    TlxDataFilterCriteria& filter = view->DataController()->Filter();
    filter.AddItem(&filter.Root(), view->Items(2), kind, Variant(100), "100");
    return filter;
  }

  // The form as its readable text.
  std::string WrittenText() {
    TMemoryStream binary;
    binary.WriteComponent(*stored_);
    // The conversion reads from the current position, which writing has left at the end.
    binary.SetPosition(0);
    TMemoryStream text;
    ObjectBinaryToText(binary, text);
    // The stream's memory is not a terminated string, so the length has to come from its size.
    return std::string(reinterpret_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size()));
  }

  // Gives null both for an unknown name and for a component of another class, so a check against
  // null covers the two.
  template <class T>
  T* Stored(const std::string& name) {
    return dynamic_cast<T*>(stored_->FindComponent(name));
  }

  // Works like Stored but on the form read back, so it may be called only once loaded_ has been
  // made.
  template <class T>
  T* Loaded(const std::string& name) {
    return dynamic_cast<T*>(loaded_->FindComponent(name));
  }

  // Made together with the fixture, before SetUp starts the modules. It is still empty then, and
  // components are added only while the modules run.
  std::unique_ptr<TForm> stored_ = std::make_unique<TForm>(nullptr);
  std::unique_ptr<TForm> loaded_;
};

// The form reader knows the grid and its levels once the grid's modules
// run: a program reads a form holding a grid before it has made any grid.
// Without the modules it does not know them, grids made or not.
TEST_F(FormDescriptionTest, AGridFormReadsOnceTheGridsModulesRun) {
  stored_->SetName("fmMain");
  BuildGrid();
  TMemoryStream stream;
  stream.WriteComponent(*stored_);
  // Replacing the form frees its grid before the grid's module ends below; the stream already
  // holds all that is needed.
  stored_ = std::make_unique<TForm>(nullptr);

  lxGridDBTableViewModuleEnd();
  // Takes the two classes out of the registry explicitly, so that the read below begins without
  // them whoever registered them.
  UnRegisterStreamableClass(TlxGrid::kClass);
  UnRegisterStreamableClass(TlxGridLevel::kClass);
  {
    // A living grid during the read shows that making one does not register its class.
    TlxGrid made_before(nullptr);
    stream.SetPosition(0);
    TForm loaded(nullptr);
    EXPECT_THROW(stream.ReadComponent(&loaded), EClassNotFound);
    EXPECT_EQ(loaded.FindComponent("lxGrid"), nullptr);
  }
  // Makes the classes known again for the second read, and gives TearDown a running module to end.
  lxGridDBTableViewModuleStart();
  // The failed read has moved the position, so the same bytes are read again from the start.
  stream.SetPosition(0);
  loaded_ = std::make_unique<TForm>(nullptr);
  stream.ReadComponent(loaded_.get());
  ASSERT_NE(Loaded<TlxGrid>("lxGrid"), nullptr);
  ASSERT_NE(Loaded<TlxGridLevel>("lxGridLevel"), nullptr);
  // The level must point to the view of the new form, which a comparison by name alone would not
  // show.
  EXPECT_EQ(test_support::Deref(Loaded<TlxGridLevel>("lxGridLevel")).GridView(),
            Loaded<TlxGridDBTableView>("lxGridDBDateien"));
}

// The general comparison covers the published properties; the checks after it follow single values
// and references, which must lead to objects of the loaded form.
TEST_F(FormDescriptionTest, WholeFormComesBackWithEveryComponentAndProperty) {
  stored_->SetName("fmMain");
  BuildGrid();
  BuildTabs();
  BuildEditors();
  WriteAndRead();
  ExpectEveryComponentBack();

  auto* view = Loaded<TlxGridDBTableView>("lxGridDBDateien");
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->ItemCount(), 4);
  EXPECT_EQ(view->Items(2)->Name(), "lxGridDBDateienGroesse");
  auto* size = static_cast<TlxGridDBColumn*>(view->Items(2));
  EXPECT_EQ(size->DataBinding()->FieldName(), "Groesse");
  // The cast succeeds only if the column got back the same class of editor properties, without
  // which its display format would have no place.
  auto* currency = dynamic_cast<TlxCurrencyEditProperties*>(size->Properties());
  ASSERT_NE(currency, nullptr);
  EXPECT_EQ(currency->DisplayFormat(), "0,.###");
  EXPECT_EQ(view->Items(0)->SortOrder(), soDescending);
  ASSERT_EQ(view->DataController()->Summary().FooterSummaryItems().Count(), 1);
  auto* total =
      static_cast<TlxGridDBTableSummaryItem*>(view->DataController()->Summary().FooterSummaryItems().Items(0));
  EXPECT_EQ(total->Column(), size);
  EXPECT_EQ(view->DataController()->DataSource(), Loaded<TDataSource>("dsDateien"));
  EXPECT_EQ(test_support::Deref(Loaded<TlxGridLevel>("lxGridLevel")).GridView(), view);

  auto* pages = Loaded<TlxPageControl>("PageControl1");
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->PageCount(), 3);
  // By the numbering in BuildTabs this is the page at index 1, the one made active before writing.
  EXPECT_EQ(pages->ActivePage(), Loaded<TlxTabSheet>("TabSheet2"));
  EXPECT_EQ(test_support::Deref(Loaded<TlxTabControl>("TabControl1")).TabIndex(), 1);
  EXPECT_EQ(test_support::Deref(Loaded<TlxScrollBar>("ScrollBar1")).Position(), 200);
  EXPECT_EQ(test_support::Deref(Loaded<TlxTimeEdit>("TimeEdit1")).GetTime(), 0.5);
  EXPECT_EQ(test_support::Deref(Loaded<TlxButton>("Button1")).Glyph()->Width(), 32);
}

// Styles are references to style components by name; option objects,
// special rows, the preview, background bitmaps and the level tabs' slants
// are nested objects of the view and the grid.
TEST_F(FormDescriptionTest, StylesOptionsSpecialRowsAndPreviewComeBack) {
  stored_->SetName("fmMain");
  BuildGrid();
  auto* repository = Add<TlxStyleRepository>("lxStyleRepository1", nullptr);
  // Styles of a form belong to the form, as a designer makes them.
  auto* header = static_cast<TlxStyle*>(repository->AddOwnedStyleOfClass(&TlxStyle::kClass, stored_.get()));
  // The name is what the references to this style are stored by.
  header->SetName("stHeader");
  header->SetColor(clYellow);
  auto* content = static_cast<TlxStyle*>(repository->AddOwnedStyleOfClass(&TlxStyle::kClass, stored_.get()));
  content->SetName("stContent");
  content->SetTextColor(clNavy);

  auto* grid = Stored<TlxGrid>("lxGrid");
  auto* view = Stored<TlxGridDBTableView>("lxGridDBDateien");
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(view, nullptr);
  auto* name_column = static_cast<TlxGridColumn*>(view->Items(1));
  // The same style is used here, by a column and by the grid's root level, so several references
  // have to meet in one loaded component.
  view->Styles()->SetStyle(TlxGridTableViewStyles::kHeader, header);
  view->Styles()->SetIndexedStyle(TlxGridTableViewStyles::kContentOdd, content);
  static_cast<TlxGridColumn*>(view->Items(0))->Styles()->SetHeader(header);
  view->OptionsBehavior()->SetAlwaysShowEditor(true);
  view->OptionsBehavior()->SetBestFitMaxRecordCount(20);
  view->OptionsBehavior()->SetDragFocusing(dfDragOver);
  view->OptionsBehavior()->SetIncSearchItem(name_column);
  view->OptionsBehavior()->SetColumnHeaderHints(false);
  view->OptionsBehavior()->SetPostponedSynchronization(false);
  view->FilterRow()->SetVisible(true);
  view->FilterRow()->SetInfoText("Hier filtern");
  view->FilterRow()->SetApplyChanges(fracImmediately);
  view->NewItemRow()->SetSeparatorWidth(4);
  view->NewItemRow()->SetSeparatorColor(clRed);
  view->Preview()->SetColumn(name_column);
  view->Preview()->SetVisible(true);
  view->Preview()->SetMaxLineCount(2);
  view->Preview()->SetPlace(prTop);
  TBitmap pattern;
  pattern.SetSize(4, 4);
  // A point off the centre and the diagonal: flipping the 4 by 4 picture would move it to (1, 1)
  // or (2, 2), and swapping its axes to (2, 1).
  pattern.Canvas().SetPixel(1, 2, clRed);
  view->BackgroundBitmaps()->SetValue(TlxGridTableBackgroundBitmaps::kHeader, &pattern);
  grid->LevelTabs().Slants().SetKind(skCutCorner);
  // The positions are a set with one bit each, so both sides are combined into one value.
  grid->LevelTabs().Slants().SetPositions((1u << spLeft) | (1u << spRight));
  grid->RootLevelStyles().SetIndexedStyle(TlxGridLevelStyles::kTab, header);
  Stored<TlxGridLevel>("lxGridLevel")->Styles().SetIndexedStyle(TlxGridLevelStyles::kTabsBackground, content);

  WriteAndRead();
  ExpectEveryComponentBack();

  auto* loaded_view = Loaded<TlxGridDBTableView>("lxGridDBDateien");
  auto* loaded_header = Loaded<TlxStyle>("stHeader");
  ASSERT_NE(loaded_view, nullptr);
  ASSERT_NE(loaded_header, nullptr);
  // Compares pointers, which shows that the style was resolved to the loaded form's own component
  // and not merely to one with equal properties.
  EXPECT_EQ(loaded_view->Styles()->Style(TlxGridTableViewStyles::kHeader), loaded_header);
  EXPECT_EQ(loaded_view->Preview()->Column(), loaded_view->Items(1));
  EXPECT_TRUE(loaded_view->Preview()->Active());
  EXPECT_EQ(loaded_view->OptionsBehavior()->IncSearchItem(), loaded_view->Items(1));
  EXPECT_EQ(loaded_view->FilterRow()->InfoText(), "Hier filtern");
  EXPECT_EQ(loaded_view->NewItemRow()->SeparatorWidth(), 4);
  EXPECT_EQ(loaded_view->BackgroundBitmaps()->GetValue(TlxGridTableBackgroundBitmaps::kHeader)->Canvas().Pixel(1, 2),
            clRed);
  auto* loaded_grid = Loaded<TlxGrid>("lxGrid");
  ASSERT_NE(loaded_grid, nullptr);
  EXPECT_EQ(loaded_grid->LevelTabs().Slants().Kind(), skCutCorner);
  EXPECT_EQ(loaded_grid->RootLevelStyles().GetIndexedStyle(TlxGridLevelStyles::kTab), loaded_header);
}

// With everything at its default, none of these families is written.
TEST_F(FormDescriptionTest, AViewAtItsDefaultsStoresNoneOfTheseFamilies) {
  stored_->SetName("fmMain");
  auto* grid = Add<TlxGrid>("lxGrid", stored_.get());
  auto* view = lxCreateGridView<TlxGridTableView>(stored_.get());
  view->SetName("lxGridTableView1");
  view->SetParentComponent(grid);
  // One column is there so that a column's own styles would also turn up in the text if they were
  // written.
  view->CreateColumn()->SetName("lxGridTableView1Column1");
  auto* level = new TlxGridLevel(stored_.get());
  level->SetName("lxGridLevel");
  level->SetParentComponent(grid);
  level->SetGridView(view);

  const std::string text = WrittenText();
  for (const char* family : {"OptionsBehavior", "FilterRow", "NewItemRow", "Preview", "Styles", "BackgroundBitmaps",
                             "Slants", "RootLevelStyles"}) {
    // Searches the whole text, so a component name containing one of these words would fail the
    // test too. The names given above avoid them.
    EXPECT_EQ(text.find(family), std::string::npos) << family << " in\n" << text;
  }
}

// The view's controller, and so its filter, is stored before the columns its
// conditions name: the conditions must still find their columns.
TEST_F(FormDescriptionTest, AStoredColumnFilterComesBackOnItsColumn) {
  // Stays valid after WriteAndRead, which replaces only the loaded form, so the captions can be
  // compared at the end.
  TlxDataFilterCriteria& stored_filter = BuildGridFilteredOnSize(fokGreater);
  stored_filter.SetActive(true);
  WriteAndRead();

  auto* view = Loaded<TlxGridDBTableView>("lxGridDBDateien");
  ASSERT_NE(view, nullptr);
  TlxDataFilterCriteria& filter = view->DataController()->Filter();
  EXPECT_TRUE(filter.Active());
  ASSERT_EQ(filter.Root().ItemCount(), 1);
  auto* condition = dynamic_cast<TlxFilterCriteriaItem*>(filter.Root().ItemAt(0));
  ASSERT_NE(condition, nullptr);
  // The link must be to the column of the loaded view, whose index 2 is again the size column.
  EXPECT_EQ(condition->ItemLink(), view->Items(2));
  EXPECT_EQ(condition->OperatorKind(), fokGreater);
  EXPECT_EQ(filter.BuildCaptionText(), stored_filter.BuildCaptionText());
}

// A filter that cannot be read (a BETWEEN with one value) fails the form's
// read itself, not the end of loading.
TEST_F(FormDescriptionTest, AFilterThatDoesNotReadFailsTheFormsRead) {
  // The filter is not switched on here, so the failure comes from reading its conditions and not
  // from applying them.
  BuildGridFilteredOnSize(fokBetween);
  EXPECT_THROW(WriteAndRead(), EReadError);
}

}  // namespace form_description_win_test
