// The table view's model half on a real grid: the grid data controller and
// its "Data" property, records as the print run reads them, the item list
// with its IDs and order, the clipboard text, option defaults and the
// stored-object rules that guard restored values.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "editors/default_editors.h"
#include "editors/core/edit_repository.h"
#include "grid/framework/grid_control_win.h"
#include "grid/record_view/grid_data_controller_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/filtering/table_filtering.h"
#include "grid/record_view/table_items_win.h"
#include "grid/record_view/table_options_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "grid/record_view/table_view_win.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/update_batch.h"
#include "platform/toolkit/clipboard.h"
#include "platform/toolkit/form.h"
#include "tests/grid/grid_view_form_win.h"
#include "tests/grid/table_model_test_view_win.h"
#include "tests/support/message_pump.h"

namespace table_view_win_test {

using table_model_test_view::TTableRecord;
using table_model_test_view::TTableView;

// Fixture for the tests below: a shown form holding a grid, one view and two items, so the model
// runs as it does in a live window. SetUp gives nr_ index 0 and datei_ index 1, and a new view's
// IDs start there too. Tests add their own rows, because the view starts with none.
class TableViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const grid_view_form::TGridViewForm<TTableView> parts = grid_view_form::BuildGridViewForm<TTableView>();
    form_ = parts.form;
    grid_ = parts.grid;
    view_ = parts.view;
    level_ = parts.level;
    nr_ = AddItem("Nr.", lxValueTypeClass<TlxIntegerValueType>());
    datei_ = AddItem("Datei", lxValueTypeClass<TlxStringValueType>());
    form_->Show();
    // Lays the view out at a fixed 200 by 150 instead of relying on whatever size the shown form
    // gives it.
    view_->ViewInfo()->MainCalculate(TRect(0, 0, 200, 150));
    test_support::PumpMessagesUntilIdle();
  }
  // The order matters: the form goes first with the views and items on it, then the messages still
  // queued are handled, and only then are the default editors those items used released.
  void TearDown() override {
    form_->Free();
    test_support::PumpMessagesUntilIdle();
    // The editors' module end, as a program's would run: the default
    // editors the items used go before static destruction.
    lxFreeEditDataRegisteredRepositoryItems();
    lxFreeDefaultEditRepository();
  }

  // Makes a further view on the same grid for the tests that copy or load into a second one. It
  // starts without items, and no test frees it by hand.
  TTableView* MakeView() {
    TTableView* view = lxCreateGridView<TTableView>(form_);
    view->SetParentComponent(grid_);
    return view;
  }
  // Creates the item in the fixture's view unless another is passed. The value type is set before
  // any row is written, so values are stored under the right type from the start.
  TlxCustomGridTableItem* AddItem(const std::string& caption, TlxValueTypeClass type, TTableView* view = nullptr) {
    TlxCustomGridTableItem* item = (view != nullptr ? view : view_)->CreateItem();
    item->SetCaption(caption);
    item->DataBinding()->SetValueTypeClass(type);
    return item;
  }
  // Appends the rows inside one update scope, so the controller sees one batch rather than a
  // change per value. Columns are addressed by the items' current Index(), so nr_ and datei_ must
  // both still exist.
  void AddRows(const std::vector<std::pair<int32_t, std::string>>& rows) {
    TlxCustomDataController* controller = view_->DataController();
    TUpdateScope update(*controller);
    for (const auto& [nr, datei] : rows) {
      const int32_t record = controller->AppendRecord();
      controller->SetValue(record, nr_->Index(), Variant(nr));
      controller->SetValue(record, datei_->Index(), Variant(datei));
    }
  }
  // The print run: one bracket, the record count, then every record's
  // value of the item, in row order.
  std::vector<std::string> PrintRunRead(TlxCustomGridTableItem* item) {
    // The loop runs to the controller's record count but indexes the view's rows, so it suits a
    // view where every record has a row; the test using it sets no filter.
    TlxCustomDataController* controller = view_->DataController();
    TUpdateScope bracket(*controller);
    std::vector<std::string> values;
    for (int32_t i = 0; i < controller->GetRecordCount(); ++i)
      values.push_back(VarToStr(view_->ViewData()->Records(i)->GetValue(item->Index())));
    return values;
  }

  // Plain pointers into the form's object tree; TearDown frees the form alone. A test that deletes
  // an item itself must not use its pointer afterwards.
  TForm* form_ = nullptr;
  TlxGrid* grid_ = nullptr;
  TTableView* view_ = nullptr;
  TlxGridLevel* level_ = nullptr;
  TlxCustomGridTableItem* nr_ = nullptr;
  TlxCustomGridTableItem* datei_ = nullptr;
};

// SetValue takes a storage index, Records a row index. Storage record 0 holds "c.pdf" and is shown
// last; once rewritten to "0.pdf" it sorts first, so the numbers then read 1, 2, 3.
TEST_F(TableViewTest, ThePrintRunReadsRecordsInTheShownOrderAfterASortAndADataChange) {
  AddRows({{1, "c.pdf"}, {2, "a.pdf"}, {3, "b.pdf"}});
  datei_->SetSortOrder(soAscending);
  EXPECT_EQ(PrintRunRead(datei_), (std::vector<std::string>{"a.pdf", "b.pdf", "c.pdf"}));
  EXPECT_EQ(TTableRecord::live_count, 3);

  // A data change drops every record; the next read makes them anew.
  view_->DataController()->SetValue(0, datei_->Index(), Variant("0.pdf"));
  // Zero right after the write shows that the records go at the change itself, not at the next
  // read.
  EXPECT_EQ(TTableRecord::live_count, 0);
  EXPECT_EQ(PrintRunRead(datei_), (std::vector<std::string>{"0.pdf", "a.pdf", "b.pdf"}));
  EXPECT_EQ(PrintRunRead(nr_), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(TableViewTest, RecordsAreMadeOnDemandAndOnlyInsideTheRows) {
  AddRows({{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}});
  TlxCustomGridTableViewData* data = view_->ViewData();
  ASSERT_EQ(data->RecordCount(), 5);
  // Appending and counting rows needs no record objects; the first one appears when a row is asked
  // for.
  EXPECT_EQ(TTableRecord::live_count, 0);

  EXPECT_EQ(data->Records(4)->Index(), 4);
  EXPECT_EQ(TTableRecord::live_count, 1);
  // Two ways to ask for a row: GetRecordByIndex answers null outside 0 to 4, while Records throws.
  // Neither leaves a record behind, so the live count stays at 1.
  EXPECT_EQ(data->GetRecordByIndex(-1), nullptr);
  EXPECT_EQ(data->GetRecordByIndex(5), nullptr);
  EXPECT_THROW(data->Records(5), EListError);
  EXPECT_EQ(TTableRecord::live_count, 1);

  // By storage index, and none for a record filtered out of the rows.
  EXPECT_EQ(data->GetRecordByRecordIndex(2)->RecordIndex(), 2);
  TlxDataFilterCriteria& filter = view_->DataController()->Filter();
  filter.Root().AddCondition(nr_, fokGreater, Variant(3), "3");
  filter.SetActive(true);
  // Only the numbers 4 and 5 pass "greater than 3". They are storage records 3 and 4, now rows 0
  // and 1, which is why storage index 4 answers with row index 1 below.
  EXPECT_EQ(data->RecordCount(), 2);
  EXPECT_EQ(data->GetRecordByRecordIndex(0), nullptr);
  EXPECT_EQ(data->GetRecordByRecordIndex(4)->Index(), 1);
}

TEST_F(TableViewTest, RecordKeysAndInvalidationWithoutViewInfo) {
  AddRows({{1, "a"}});
  TlxCustomGridRecord* record = view_->ViewData()->Records(0);
  uint16_t key = 107;  // numeric-pad plus: a data row is not expandable
  record->KeyDown(key, {});
  // The key is passed by reference; still finding 107 in it shows that the record did not consume
  // the key.
  EXPECT_EQ(key, 107);
  EXPECT_FALSE(record->Invalidate());
}

// The third item has the highest ID, 2, so deleting it frees that number for the next item.
// Deleting ID 1 from the middle leaves a gap: NextID stays 3 and a lookup of 1 finds nothing.
TEST_F(TableViewTest, ItemIDsAreGivenBackOnlyForTheLastOne) {
  TlxCustomGridTableItem* third = AddItem("Seiten", lxValueTypeClass<TlxIntegerValueType>());
  EXPECT_EQ(nr_->ID(), 0);
  EXPECT_EQ(datei_->ID(), 1);
  EXPECT_EQ(third->ID(), 2);

  delete third;
  EXPECT_EQ(AddItem("x", lxValueTypeClass<TlxStringValueType>())->ID(), 2);
  delete datei_;
  // The deleted item's pointer is cleared so that nothing can reach it through the fixture.
  datei_ = nullptr;
  EXPECT_EQ(view_->NextID(), 3);
  EXPECT_EQ(view_->FindItemByID(1), nullptr);
}

TEST_F(TableViewTest, ValuesReadByItemIndexStayRightAfterMovesRemovalsAndAssign) {
  TlxCustomGridTableItem* seiten = AddItem("Seiten", lxValueTypeClass<TlxIntegerValueType>());
  TlxCustomGridTableItem* pfad = AddItem("Pfad", lxValueTypeClass<TlxStringValueType>());
  AddRows({{7, "a.pdf"}});
  view_->DataController()->SetValue(0, seiten->Index(), Variant(12));
  view_->DataController()->SetValue(0, pfad->Index(), Variant("C:\\"));
  // Reads row 0 by item index and asks for the item count at each call, so the same lambda serves
  // before and after an item is removed.
  auto row = [this] {
    std::vector<std::string> values;
    for (int32_t i = 0; i < view_->ItemCount(); ++i)
      values.push_back(VarToStr(view_->ViewData()->Records(0)->GetValue(i)));
    return values;
  };

  // Out-of-range targets are clamped: -5 becomes 0 and 99 becomes 3, the last of four. The order
  // goes from Nr., Datei, Seiten, Pfad to Pfad, Datei, Seiten, Nr., and each value has to follow
  // its item.
  view_->ChangeItemIndex(pfad, -5);
  EXPECT_EQ(pfad->Index(), 0);
  view_->ChangeItemIndex(nr_, 99);
  EXPECT_EQ(nr_->Index(), 3);
  EXPECT_EQ(row(), (std::vector<std::string>{"C:\\", "a.pdf", "12", "7"}));
  EXPECT_EQ(view_->VisibleItems(0), pfad);

  delete seiten;
  EXPECT_EQ(row(), (std::vector<std::string>{"C:\\", "a.pdf", "7"}));

  // Assign takes the source's items by ID and in its order.
  TTableView* copy = MakeView();
  copy->Assign(view_);
  ASSERT_EQ(copy->ItemCount(), 3);
  EXPECT_EQ(copy->Items(0)->ID(), pfad->ID());
  EXPECT_EQ(copy->Items(0)->Caption(), "Pfad");
  EXPECT_EQ(copy->Items(2)->Caption(), "Nr.");
  // The remaining IDs are 0, 1 and 3, so the next is 4 although there are three items. A copy that
  // numbered its items afresh would differ here.
  EXPECT_EQ(copy->NextID(), view_->NextID());
}

// The indexes are set in reverse on purpose: datei_ asks for level 1 while no level 0 exists.
// Until EndAssignItems nothing is grouped, hence the -1; then nr_ takes level 0 before datei_
// takes 1.
TEST_F(TableViewTest, GroupIndexesParkedWhileAssigningApplyInIndexOrder) {
  view_->BeginAssignItems();
  datei_->SetGroupIndex(1);
  nr_->SetGroupIndex(0);
  EXPECT_EQ(nr_->GroupIndex(), -1);
  view_->EndAssignItems();
  EXPECT_EQ(nr_->GroupIndex(), 0);
  EXPECT_EQ(datei_->GroupIndex(), 1);
}

TEST_F(TableViewTest, ClipboardGetsCaptionsAndTheSelectedRowsExactly) {
  AddRows({{1, "a.pdf"}, {2, "b.pdf"}, {3, "c.pdf"}});
  // Multi-select has to be on first, so that rows 0 and 2 can be selected together.
  view_->OptionsSelection()->SetMultiSelect(true);
  view_->DataController()->ChangeRowSelection(0, true);
  view_->DataController()->ChangeRowSelection(2, true);

  view_->CopyToClipboard(false);
  // Tabs separate the cells and a line break separates the rows, with none after the last. Row 1
  // is left out because it is not selected.
  EXPECT_EQ(Clipboard()->AsText(), "Nr.\tDatei\r\n1\ta.pdf\r\n3\tc.pdf");

  view_->DataController()->ClearSelection();
  view_->CopyToClipboard(false);
  // With nothing selected the caption line still goes out, and the copy does not fall back to all
  // rows.
  EXPECT_EQ(Clipboard()->AsText(), "Nr.\tDatei");
}

// A value counts as stored once it differs from its default: setting the default text again stores
// nothing, while InvertSelect, on by default, is stored when turned off.
TEST_F(TableViewTest, OptionDefaultsClampsAndStoredRules) {
  TlxCustomGridTableOptionsView* options_view = view_->OptionsView();
  EXPECT_EQ(options_view->NavigatorOffset(), 50);
  options_view->SetNavigatorOffset(-10);
  EXPECT_EQ(options_view->NavigatorOffset(), 0);
  options_view->SetNoDataToDisplayInfoText("<No data to display>");
  EXPECT_FALSE(options_view->IsNoDataToDisplayInfoTextStored());
  options_view->SetNoDataToDisplayInfoText("Keine Dateien");
  EXPECT_TRUE(options_view->IsNoDataToDisplayInfoTextStored());
  EXPECT_EQ(options_view->NoDataToDisplayInfoText(), "Keine Dateien");

  TlxCustomGridTableOptionsSelection* selection = view_->OptionsSelection();
  EXPECT_FALSE(selection->IsInvertSelectStored());
  selection->SetInvertSelect(false);
  EXPECT_TRUE(selection->IsInvertSelectStored());
  selection->SetMultiSelect(true);
  // The option is passed on to the data controller, which does the selecting.
  EXPECT_TRUE(view_->DataController()->MultiSelect());
  EXPECT_TRUE(selection->IsMultiSelectStored());

  EXPECT_TRUE(view_->OptionsBehavior()->CopyCaptionsToClipboard());
  EXPECT_TRUE(view_->OptionsData()->Deleting());
  EXPECT_FALSE(view_->OptionsData()->Appending());
  EXPECT_TRUE(view_->OptionsCustomize()->ItemFiltering());
  view_->DateTimeHandling()->SetGrouping(dtgDefault);
  // dtgDefault is not read back as such; the getter resolves it to the grouping in effect.
  EXPECT_EQ(view_->DateTimeHandling()->Grouping(), dtgByDateAndTime);
  view_->Filtering()->ColumnPopup().SetMaxDropDownItemCount(-3);
  EXPECT_EQ(view_->Filtering()->ColumnPopup().MaxDropDownItemCount(), 0);

  // Items: width raised to the minimum; captions marked assigned.
  datei_->SetWidth(5);
  EXPECT_EQ(datei_->Width(), 20);
  datei_->SetCaption("");
  EXPECT_TRUE(datei_->IsCaptionAssigned());
  EXPECT_EQ(datei_->Caption(), "");
}

TEST_F(TableViewTest, RestoredIndexesAndOrdinalsAreCheckedBeforeTheyTouchAnItem) {
  view_->BeginRestoring();
  // A huge index is clamped and cannot grow the restoring list.
  nr_->SetStoredPropertyValue("Index", Variant(2147483647));
  view_->EndRestoring();
  // With two items the largest valid index is 1, so nr_ ends last and datei_ moves up to 0.
  EXPECT_EQ(nr_->Index(), 1);
  EXPECT_EQ(datei_->Index(), 0);

  // Gives the item a sort order other than none, so that the check after the refused values can
  // tell an untouched item from a reset one.
  datei_->SetSortOrder(soAscending);
  EXPECT_THROW(datei_->SetStoredPropertyValue("SortOrder", Variant(7)), EPropertyConvertError);
  EXPECT_THROW(datei_->SetStoredPropertyValue("AlignmentHorz", Variant(-1)), EPropertyConvertError);
  EXPECT_EQ(datei_->SortOrder(), soAscending);
  // The refused alignment must not have created a properties object on the way.
  EXPECT_EQ(datei_->Properties(), nullptr);
}

TEST_F(TableViewTest, DataPropertyRoundTripAndADamagedLengthChangesNothing) {
  AddRows({{1, "a.pdf"}, {2, "b.pdf"}});
  auto* source = static_cast<TlxGridDataController*>(view_->DataController());
  EXPECT_TRUE(source->HasDataToStore(nullptr));
  TMemoryStream property;
  source->WriteData(property);

  TTableView* target_view = MakeView();
  // The target needs the same items in the same order as the source, since the stored values are
  // matched to them on loading.
  AddItem("Nr.", lxValueTypeClass<TlxIntegerValueType>(), target_view);
  AddItem("Datei", lxValueTypeClass<TlxStringValueType>(), target_view);
  auto* target = static_cast<TlxGridDataController*>(target_view->DataController());
  EXPECT_FALSE(target->HasDataToStore(nullptr));

  // A length beyond the bytes present: the read error, no buffer pending.
  std::vector<uint8_t> damaged = property.Bytes();
  // Works on a copy of the bytes, so the intact stream can still be read afterwards.
  damaged[0] = 0xFF;
  damaged[1] = 0xFF;
  TMemoryStream bad;
  bad.Write(damaged.data(), static_cast<int64_t>(damaged.size()));
  // Writing leaves the position at the end; without the rewind the read would fail for lack of
  // bytes and not because of the length.
  bad.SetPosition(0);
  EXPECT_THROW(target->ReadData(bad), EReadError);
  EXPECT_EQ(target->PendingData(), nullptr);

  property.SetPosition(0);
  target->ReadData(property);
  ASSERT_NE(target->PendingData(), nullptr);
  // ReadData only keeps the buffer, so there are no records yet.
  EXPECT_EQ(target->GetRecordCount(), 0);
  // The view's end of loading reads the buffer into the records.
  target_view->Loaded();
  EXPECT_EQ(target->PendingData(), nullptr);
  ASSERT_EQ(target->GetRecordCount(), 2);
  EXPECT_EQ(target->GetDisplayText(1, 1), "b.pdf");
}

}  // namespace table_view_win_test
