// The dataset-bound table view as the main window uses it: a real grid on
// a form over the client dataset of the file list, with the main window's
// settings; the print run's read in the shown order, the columns' defaults
// from their fields, CreateAllItems, the grid-mode answers, auto width with
// sizing against the neighbours, and best fit.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/summaries/data_summary.h"
#include "editors/default_editors.h"
#include "editors/core/edit_repository.h"
#include "editors/edit_repository_items.h"
#include "editors/kinds/numeric/currency_edit_properties.h"
#include "editors/kinds/dates/date_edit_properties.h"
#include "editors/kinds/db_repository_items.h"
#include "grid/framework/grid_control_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/filtering/grid_filter_value_list.h"
#include "grid/framework/grid_level_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/update_batch.h"
#include "platform/toolkit/form.h"
#include "tests/grid/table_view/grid_table_view_stand_in_win.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/platform/db/file_list.h"
#include "tests/support/message_pump.h"
#include "ui/foundation/canvas/canvas_win.h"

namespace grid_db_table_view_win_test {

using grid_table_view_stand_in::TStandInDBTableView;

// An empty view on the form, bound to nothing: the tests bind it.
class FileListViewTest : public grid_file_list_form::FileListGridFixture {
 protected:
  // The list starts without rows. The currency flag on the size field belongs to the editor kind
  // test below, which expects the currency item for that column.
  void AddFiles() override { files_->groesse->SetCurrency(true); }
  TBounds FormBounds() const override { return {40, 40, 700, 400}; }

  TlxGridDBTableView* CreateView() override {
    TlxGridDBTableView* view = lxCreateGridView<TStandInDBTableView>(form_);
    view->SetName("tvDateien");
    return view;
  }

  void BindDataSource() override {}

  TStandInDBTableView* StandIn() const { return static_cast<TStandInDBTableView*>(view_); }

  // The main window's view: its options, its data source and its four
  // columns with their stored widths.
  void UseMainWindowSettings() {
    view_->DataController()->SetDataSource(files_->source);
    UseMainWindowOptions();
    AddFileListColumns(46, 389, 114, 107);
    Relayout();
  }

  // Walks the dataset itself, so the cursor moves: it stays on the changed record, or ends past
  // the last one when no record has the key, and then nothing is written.
  void SetDatei(int32_t key, const std::string& path) {
    TClientDataSet* cds = files_->cds;
    for (cds->First(); !cds->Eof(); cds->Next()) {
      if (files_->sortkey->AsInteger() != key)
        continue;
      // The new path is set between Edit and Post, and the return right after leaves any later
      // record with the same key alone.
      cds->Edit();
      files_->datei->SetAsString(path);
      cds->Post();
      return;
    }
  }

  // The print run: inside one data controller bracket, the record count,
  // then each record of the view data in row order.
  std::vector<std::string> PrintRunRead() {
    TlxCustomDataController* controller = view_->DataController();
    // The bracket stays open until the function returns, so every row is read while the controller
    // is inside an update. A sort order therefore has to be set before this call, as the tests do.
    TUpdateScope bracket(*controller);
    std::vector<std::string> paths;
    // The count comes from the controller, the values from the view data. The index is a row
    // position there, not a place in the dataset, which is why the paths come out in the shown
    // order. The loop needs one row per record, so it suits a list without groups.
    for (int32_t i = 0; i < controller->GetRecordCount(); ++i)
      paths.push_back(VarToStr(view_->GetViewData()->Records(i)->GetValue(datei_->Index())));
    return paths;
  }

  // Hidden columns are left out, so under auto width the sum can be compared directly with the
  // width available to the columns.
  int32_t TotalVisibleWidth() const {
    int32_t total = 0;
    for (int32_t i = 0; i < view_->VisibleColumnCount(); ++i)
      total += view_->VisibleColumns(i)->Width();
    return total;
  }
};

TEST_F(FileListViewTest, ThePrintRunReadsTheRowsInTheShownOrder) {
  UseMainWindowSettings();
  // The rows are chosen so that each order differs: as added they read b, c, a; by ascending path
  // a, b, c; by descending size (300, 200, 100) c, b, a. A sort that did nothing could not pass.
  files_->Add("C:\\b.pdf", 200, EncodeDate(2024, 1, 2), 1);
  files_->Add("C:\\c.pdf", 300, EncodeDate(2024, 1, 3), 2);
  files_->Add("C:\\a.pdf", 100, EncodeDate(2024, 1, 1), 3);
  EXPECT_EQ(PrintRunRead(), (std::vector<std::string>{"C:\\b.pdf", "C:\\c.pdf", "C:\\a.pdf"}));

  datei_->SetSortOrder(soAscending);
  EXPECT_EQ(PrintRunRead(), (std::vector<std::string>{"C:\\a.pdf", "C:\\b.pdf", "C:\\c.pdf"}));
  // For a moment both columns are sorted; taking the sort off the path then leaves the size alone
  // to decide.
  groesse_->SetSortOrder(soDescending);
  datei_->SetSortOrder(soNone);
  EXPECT_EQ(PrintRunRead(), (std::vector<std::string>{"C:\\c.pdf", "C:\\b.pdf", "C:\\a.pdf"}));

  // A change in the dataset reaches the rows; the order follows it.
  datei_->SetSortOrder(soAscending);
  groesse_->SetSortOrder(soNone);
  // Key 3 is the row with a.pdf, first in the ascending order. Renamed to z.pdf it must move to
  // the end, which gives b, c, z.
  SetDatei(3, "C:\\z.pdf");
  EXPECT_EQ(PrintRunRead(), (std::vector<std::string>{"C:\\b.pdf", "C:\\c.pdf", "C:\\z.pdf"}));
  // Only data rows in the file list.
  for (int32_t i = 0; i < view_->GetViewData()->RecordCount(); ++i)
    EXPECT_EQ(view_->GetViewData()->Records(i)->ClassType(), &TlxGridDataRow::kClass);
}

TEST_F(FileListViewTest, ColumnsTakeCaptionWidthAndEditorKindFromTheirField) {
  view_->DataController()->SetDataSource(files_->source);
  // Without a field the column has nothing to take its defaults from: the caption is empty and the
  // width is the fixed 64.
  TlxGridDBColumn* unbound = view_->CreateColumn();
  EXPECT_EQ(unbound->Caption(), "");
  EXPECT_EQ(unbound->Width(), 64);

  unbound->DataBinding()->SetFieldName("Datei");
  EXPECT_EQ(unbound->DataBinding()->Field(), files_->datei);
  EXPECT_EQ(unbound->Caption(), "Datei");
  TlxCanvas& canvas = view_->ViewInfo()->Canvas();
  TlxPaintParams params;
  // The expected width is only right when measured in the font of the column's content, so that
  // font goes into the canvas first.
  unbound->Styles()->GetContentParams(nullptr, params);
  if (params.Font != nullptr)
    canvas.Font().Assign(params.Font);
  // The default width is the field's display width counted in zeros, plus 4 pixels: a zero 7
  // pixels wide and a display width of 20 would give 144.
  EXPECT_EQ(unbound->Width(), canvas.MeasureTextWidth("0") * files_->datei->DisplayWidth() + 4);

  // This adds the main window's four columns beside the one made above, which stays in the view.
  UseMainWindowSettings();
  struct Case {
    TlxGridDBColumn* column;
    const TClass* item_class;
  };
  const Case cases[] = {{nr_, &TlxEditRepositoryMaskItem::kClass},
                        {datei_, &TlxEditRepositoryMaskItem::kClass},
                        {groesse_, &TlxEditRepositoryCurrencyItem::kClass},
                        {datum_, &TlxEditRepositoryDateItem::kClass}};
  for (const Case& c : cases) {
    TlxEditRepositoryItem* item = c.column->DataBinding()->GetDefaultRepositoryItem();
    // A missing item has to end the test here, because the next line reads its class.
    ASSERT_NE(item, nullptr) << c.column->Caption();
    EXPECT_EQ(item->ClassType(), c.item_class) << c.column->Caption();
  }
  // A bound column takes its value type from the field and does not store it.
  EXPECT_FALSE(datei_->DataBinding()->IsValueTypeStored());
  // A new column without a field has no other source for its value type, so it must store it.
  EXPECT_TRUE(view_->CreateColumn()->DataBinding()->IsValueTypeStored());
}

TEST_F(FileListViewTest, CreateAllItemsMakesOneColumnPerFieldOnce) {
  // The field is hidden before the columns are made, because the new column takes its visibility
  // from it: the third column starts hidden.
  files_->datum->SetVisible(false);
  view_->DataController()->SetDataSource(files_->source);
  EXPECT_FALSE(view_->DataController()->HasAllItems());
  // The columns follow the order of the dataset's fields, so index 2 below is "Datum".
  view_->DataController()->CreateAllItems(false);
  ASSERT_EQ(view_->ColumnCount(), 4);
  EXPECT_TRUE(view_->DataController()->HasAllItems());
  const std::vector<std::string> fields{"Datei", "Groesse", "Datum", "Sortkey"};
  for (int32_t i = 0; i < 4; ++i) {
    auto* column = static_cast<TlxGridDBColumn*>(view_->Columns(i));
    EXPECT_EQ(column->DataBinding()->FieldName(), fields[static_cast<size_t>(i)]);
    EXPECT_EQ(column->Name(), "tvDateien" + fields[static_cast<size_t>(i)]);
  }
  EXPECT_FALSE(view_->Columns(2)->Visible());
  EXPECT_TRUE(view_->Columns(0)->Visible());

  // With true only fields that lack a column get one: here none does, and the count stays at 4.
  view_->DataController()->CreateAllItems(true);
  EXPECT_EQ(view_->ColumnCount(), 4);
  // Taking out "Groesse" leaves three columns; the next call adds just that one again.
  delete view_->Columns(1);
  EXPECT_FALSE(view_->DataController()->HasAllItems());
  view_->DataController()->CreateAllItems(true);
  EXPECT_EQ(view_->ColumnCount(), 4);
  // The field is called "Groesse": the lookup by field name ignores case.
  EXPECT_NE(view_->GetColumnByFieldName("groesse"), nullptr);

  // Deleting all items also sets the ID counter back, so new columns would count from 0 again.
  view_->DataController()->DeleteAllItems();
  EXPECT_EQ(view_->ColumnCount(), 0);
  EXPECT_EQ(view_->NextID(), 0);
}

TEST_F(FileListViewTest, OutsideGridModeTheScrollingAnswersLeaveEverythingToTheGrid) {
  UseMainWindowSettings();
  files_->AddRows(5);
  TlxGridDBDataController* controller = view_->DataController();
  // The focus is put on a middle row, from which a step either way would be possible, so the last
  // check shows that none of the calls moved it.
  controller->ChangeFocusedRowIndex(2);
  EXPECT_FALSE(controller->IsSequencedScrolling());
  EXPECT_FALSE(controller->DoScroll(true));
  EXPECT_FALSE(controller->DoScrollPage(false));
  EXPECT_FALSE(controller->SetScrollBarPos(0));
  // Outside grid mode -1 stands for "no answer", both for the position and for the record count.
  EXPECT_EQ(controller->GetScrollBarPos(), -1);
  EXPECT_EQ(controller->GetScrollBarRecordCount(), -1);
  EXPECT_EQ(controller->FocusedRowIndex(), 2);
}

// The main window's grid, shown and laid out, switched to grid mode.
class GridModeScrollTest : public grid_file_list_form::FileListGridTest {
 protected:
  // The dataset is put on its first record and grid mode is switched on before the base class does
  // its own work after showing, so the test starts at record 1.
  void AfterShow() override {
    files_->cds->First();
    view_->DataController()->DataModeController().SetGridMode(true);
    FileListGridTest::AfterShow();
  }
};

// In grid mode the scroll bar's steps move the dataset through the table
// controller: a line to the next record, a page to the page's last record.
TEST_F(GridModeScrollTest, ScrollingMovesTheFocusThroughTheTableController) {
  TlxGridDBDataController* controller = view_->DataController();
  ASSERT_TRUE(controller->IsSequencedScrolling());
  ASSERT_EQ(files_->cds->RecNo(), 1);
  EXPECT_TRUE(controller->IsBOF());

  EXPECT_TRUE(controller->DoScroll(true));
  Relayout();
  EXPECT_EQ(files_->cds->RecNo(), 2);
  // The scroll bar counts from 0 and the dataset from 1: record 2 is position 1.
  EXPECT_EQ(controller->GetScrollBarPos(), 1);
  EXPECT_FALSE(controller->IsBOF());

  const int32_t top = Controller()->TopRecordIndex();
  const int32_t page = Controller()->GetVisibleRecordCount(top, true);
  // With a page of two records starting at record 1, the page's last record would be the current
  // record 2, and the page step below would prove nothing.
  ASSERT_GT(page, 2);
  // The dataset number of the top record: the current number less the focus's distance from the
  // top row. With record 2 focused in row 1 and row 0 on top that is 2 - (1 - 0) = 1. A page of 10
  // then ends at record 10, the line back goes to 9, and the scroll bar stands at 8.
  const int32_t page_start = files_->cds->RecNo() - (Data()->FocusedRowIndex() - top);
  EXPECT_TRUE(controller->DoScrollPage(true));
  Relayout();
  EXPECT_EQ(files_->cds->RecNo(), page_start + page - 1);

  EXPECT_TRUE(controller->DoScroll(false));
  Relayout();
  EXPECT_EQ(files_->cds->RecNo(), page_start + page - 2);
  EXPECT_EQ(controller->GetScrollBarPos(), page_start + page - 3);
}

// Outside grid mode the first and last record tests are the table
// controller's: whether a focusable record lies before or after the focus.
TEST_F(FileListViewTest, OutsideGridModeBeginAndEndAreTheTableControllersTests) {
  UseMainWindowSettings();
  files_->AddRows(3);
  TlxGridDBDataController* controller = view_->DataController();
  controller->ChangeFocusedRowIndex(0);
  EXPECT_TRUE(controller->IsBOF());
  EXPECT_FALSE(controller->IsEOF());
  controller->ChangeFocusedRowIndex(2);
  EXPECT_FALSE(controller->IsBOF());
  EXPECT_TRUE(controller->IsEOF());
}

TEST_F(FileListViewTest, ChangingTheFieldNameForgetsTheRecentFilterValues) {
  UseMainWindowSettings();
  TlxGridFilterMRUValueItems* recent = datei_->DataBinding()->FilterMRUValueItems();
  ASSERT_NE(recent, nullptr);
  recent->AddValue(Variant("C:\\a.pdf"), "C:\\a.pdf");
  // Setting the name it already has is no change and keeps the recent value; only a different
  // field, as below, empties the list.
  datei_->DataBinding()->SetFieldName("Datei");
  EXPECT_EQ(recent->GetCount(), 1);
  datei_->DataBinding()->SetFieldName("Sortkey");
  EXPECT_EQ(recent->GetCount(), 0);
  EXPECT_EQ(datei_->DataBinding()->Field(), files_->sortkey);
}

TEST_F(FileListViewTest, ViewKindsAreRegisteredNonDatasetKindsFirst) {
  TlxGridRegisteredViews& views = TlxGridRegisteredViews::Instance();
  const int32_t table = views.IndexOf(&TlxGridTableView::kClass);
  const int32_t db_table = views.IndexOf(&TlxGridDBTableView::kClass);
  // Both kinds must be found first, since a negative index for the plain table would also satisfy
  // the comparison at the end.
  ASSERT_GE(table, 0);
  ASSERT_GE(db_table, 0);
  EXPECT_EQ(views.DescriptionOf(table), "Table");
  EXPECT_EQ(views.DescriptionOf(db_table), "DB Table");
  EXPECT_LT(table, db_table);
}

TEST_F(FileListViewTest, SizingAColumnUnderAutoWidthTakesTheWidthFromItsRightNeighbours) {
  UseMainWindowSettings();
  const int32_t available = view_->AutoWidthAvailableWidth();
  ASSERT_GT(available, 0);
  // The stored widths add up to 656. With 1312 pixels available they would double to 92, 778, 228
  // and 214; rounding to whole pixels is why the check below allows a difference of one.
  view_->StoreColumnAutoWidths();
  EXPECT_EQ(TotalVisibleWidth(), available);
  // The stored widths keep the proportions 46 : 389 : 114 : 107.
  EXPECT_NEAR(datei_->Width() * 46.0 / 389.0, nr_->Width(), 1.0);

  const int32_t first = nr_->Width();
  const int32_t third = groesse_->Width();
  const int32_t fourth = datum_->Width();
  // The 60 pixels given up go to the two columns on the right; the one on the left keeps its width
  // and the total stays the same.
  const int32_t second = datei_->Width() - 60;
  datei_->ForceWidth(second);
  EXPECT_EQ(nr_->Width(), first);
  EXPECT_EQ(datei_->Width(), second);
  EXPECT_GT(groesse_->Width(), third);
  EXPECT_GT(datum_->Width(), fourth);
  EXPECT_EQ(TotalVisibleWidth(), available);
}

TEST_F(FileListViewTest, AColumnWithoutHorzSizingIsFixedAndCannotBeSized) {
  UseMainWindowSettings();
  groesse_->Options()->SetHorzSizing(false);
  // The view still allows sizing in general, so it is the column's own option that forbids it
  // here.
  EXPECT_TRUE(view_->OptionsCustomize()->ColumnHorzSizing());
  EXPECT_FALSE(groesse_->CanHorzSize());
  EXPECT_TRUE(datei_->CanHorzSize());
  const int32_t fixed = groesse_->Width();
  // The total may not grow, so the 40 pixels must come from other columns, and the fixed one may
  // not give any of them.
  datei_->ForceWidth(datei_->Width() + 40);
  EXPECT_EQ(groesse_->Width(), fixed);
  EXPECT_EQ(TotalVisibleWidth(), view_->AutoWidthAvailableWidth());
}

TEST_F(FileListViewTest, BestFitMeasuresTheWidestTextHeaderAndGridLine) {
  UseMainWindowSettings();
  // Under auto width the columns are fitted to the view, which would hide the measured width.
  view_->OptionsView()->SetColumnAutoWidth(false);
  // Two paths of different length: the longer one must decide.
  files_->Add("C:\\ein\\recht\\langer\\Pfad\\zu\\einer\\Datei.pdf", 100, EncodeDate(2024, 1, 1), 1);
  files_->Add("C:\\kurz.pdf", 100, EncodeDate(2024, 1, 1), 2);
  TlxCanvas& canvas = view_->ViewInfo()->Canvas();
  TlxPaintParams params;
  datei_->Styles()->GetContentParams(nullptr, params);
  if (params.Font != nullptr)
    canvas.Font().Assign(params.Font);
  const int32_t text = canvas.MeasureTextWidth("C:\\ein\\recht\\langer\\Pfad\\zu\\einer\\Datei.pdf");
  datei_->ApplyBestFit();
  // Two text margins and the grid line at the cell's right.
  EXPECT_EQ(datei_->Width(), text + 4 + 1);

  // With horizontal lines only, the pixel for the line at the cell's right is gone. A text of 250
  // pixels gives 255 before and 254 now.
  view_->OptionsView()->SetGridLines(glHorizontal);
  datei_->ApplyBestFit();
  EXPECT_EQ(datei_->Width(), text + 4);

  // The maximum cuts off the measured width, so the result is exactly 120 although the text needs
  // more.
  datei_->SetBestFitMaxWidth(120);
  datei_->ApplyBestFit();
  EXPECT_EQ(datei_->Width(), 120);

  // A short column is at least as wide as its header caption.
  nr_->SetCaption("Eine sehr lange Überschrift");
  nr_->ApplyBestFit();
  // The caption is measured in whatever font the canvas holds at this point, so the check only
  // asks for more than the bare text and not for an exact width.
  EXPECT_GT(nr_->Width(), canvas.MeasureTextWidth("Eine sehr lange Überschrift"));
}

}  // namespace grid_db_table_view_win_test

namespace grid_db_table_view_win_test {

TEST_F(FileListViewTest, SummaryItemsLinkColumnsByName) {
  UseMainWindowSettings();
  // The name is what a summary item stores as its column, so it must be set before the stored
  // value is read below.
  groesse_->SetName("colGroesse");
  groesse_->Summary()->SetFooterKind(skSum);
  auto* item =
      dynamic_cast<TlxGridDBTableSummaryItem*>(groesse_->Summary()->SummaryItem(TlxGridColumnSummary::kFooter));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Column(), groesse_);
  EXPECT_EQ(item->GridView(), view_);
  EXPECT_TRUE(item->VisibleForCustomization());
  EXPECT_EQ(VarToStr(item->GetStoredColumn()), "colGroesse");

  // Changes recorded during the setup are dropped. Of the two equal texts only the first is a
  // change, so exactly one property change remains.
  StandIn()->changes.clear();
  item->SetDisplayText("Summe");
  item->SetDisplayText("Summe");
  EXPECT_EQ(StandIn()->changes, (std::vector<TlxGridViewChangeKind>{vckProperty}));

  // The link can be dropped and made again through the stored value alone: the column is looked up
  // by its component name.
  item->SetStoredColumn(Variant(""));
  EXPECT_EQ(item->Column(), nullptr);
  item->SetStoredColumn(Variant("colGroesse"));
  EXPECT_EQ(item->Column(), groesse_);

  // The footer collection makes the new item itself; the cast below checks that it has the view's
  // own item type, and Assign must bring over both the text and the kind.
  TlxDataSummaryItem* copy = view_->DataController()->Summary().FooterSummaryItems().AddSummaryItem();
  copy->Assign(item);
  auto* typed = dynamic_cast<TlxGridDBTableSummaryItem*>(copy);
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->DisplayText(), "Summe");
  EXPECT_EQ(typed->Kind(), skSum);
}

}  // namespace grid_db_table_view_win_test
