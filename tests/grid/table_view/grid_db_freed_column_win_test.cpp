// A dataset-bound table view built in code whose column is deleted before
// its data source is set: the other columns show their values, a filter
// keeps its rows and the footer sums, as in a view built without that
// column; so after a saved layout is restored into it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/filter/filter_criteria.h"
#include "data/summaries/data_summary.h"
#include "data/summaries/data_summary_items.h"
#include "grid/framework/grid_stored_values.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/strings.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/support/message_pump.h"

namespace grid_db_freed_column_win_test {

constexpr int kFiles = 30;

// Thirty files of 100, 200, ... 3000 bytes; the view gets the main
// window's four columns and a footer sum of the sizes, and is bound by
// each test.
class FreedColumnViewTest : public grid_file_list_form::FileListGridFixture {
 protected:
  void AddFiles() override { AddNumberedFiles(kFiles); }
  void BindDataSource() override {}
  void BuildView() override {
    view_->SetStoringName("Dateien");
    AddFileListColumns(46, 300, 114, 140);
    Data()->Summary().FooterSummaryItems().AddItem(groesse_, spFooter, skSum, "");
  }

  void DeleteDatum() {
    delete datum_;
    datum_ = nullptr;
    test_support::PumpMessagesUntilIdle();
  }

  void Bind() {
    view_->DataController()->SetDataSource(files_->source);
    test_support::PumpMessagesUntilIdle();
  }

  // Each row's number, file and size as the view's records show them.
  std::vector<std::string> Shown() const {
    std::vector<std::string> rows;
    TlxGridViewData* data = view_->GetViewData();
    for (int32_t i = 0; i < data->RecordCount(); ++i) {
      TlxCustomGridRecord* record = data->Records(i);
      rows.push_back(record->GetDisplayText(nr_->Index()) + " " + record->GetDisplayText(datei_->Index()) + " " +
                     VarToStr(record->GetValue(groesse_->Index())));
    }
    return rows;
  }

  // What a view of these files without the date column shows: row i the
  // file i, first the whole list, then under "Groesse > 1000".
  static std::vector<std::string> Expected(int first) {
    std::vector<std::string> rows;
    for (int i = first; i <= kFiles; ++i)
      rows.push_back(std::to_string(i) + " C:\\f" + std::to_string(i) + ".pdf " + std::to_string(100 * i));
    return rows;
  }

  void FilterLargeFiles() {
    TlxDataFilterCriteria& filter = Data()->Filter();
    TlxFilterChangesScope changes(filter);
    filter.AddItem(nullptr, groesse_, fokGreater, Variant(1000), "1000");
    filter.SetActive(true);
  }

  void ExpectSameAsWithoutTheColumn() {
    EXPECT_EQ(view_->ColumnCount(), 3);
    EXPECT_EQ(Shown(), Expected(1));
    EXPECT_DOUBLE_EQ(Data()->Summary().GetFooterSummaryValue(0).AsDouble(), 100.0 * kFiles * (kFiles + 1) / 2);
    FilterLargeFiles();
    test_support::PumpMessagesUntilIdle();
    EXPECT_EQ(Shown(), Expected(11));
    Data()->Filter().SetActive(false);
  }
};

TEST_F(FreedColumnViewTest, AColumnDeletedBeforeBindingTakesOnlyItself) {
  DeleteDatum();
  Bind();
  ExpectSameAsWithoutTheColumn();
}

TEST_F(FreedColumnViewTest, AColumnDeletedAfterBindingTakesOnlyItself) {
  Bind();
  DeleteDatum();
  ExpectSameAsWithoutTheColumn();
}

// A layout saved with the four columns, sorted by size downwards, is
// restored into the view that lost its date column before it was bound:
// the saved column the view lacks is left out, the rest comes back.
TEST_F(FreedColumnViewTest, ALayoutRestoredIntoTheViewKeepsItsValues) {
  groesse_->SetSortOrder(soDescending);
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, Variant>>>> saved;
  std::vector<TlxGridStoredChild> children;
  view_->GetStoredChildren(children);
  for (const TlxGridStoredChild& child : children) {
    auto* column = static_cast<TlxCustomGridTableItem*>(child.object);
    TStringList names;
    column->GetStoredProperties(&names);
    std::vector<std::pair<std::string, Variant>> values;
    for (int32_t i = 0; i < names.Count(); ++i) {
      Variant value;
      column->GetStoredPropertyValue(names[i], value);
      values.emplace_back(names[i], value);
    }
    saved.emplace_back(child.name, values);
  }
  ASSERT_EQ(saved.size(), 4u);
  groesse_->SetSortOrder(soNone);

  DeleteDatum();
  Bind();
  view_->BeginRestoring();
  view_->SetRestoring(true);
  for (const auto& [name, values] : saved)
    if (TlxCustomGridTableItem* column = view_->FindItemByStoredName(name))
      for (const auto& [property, value] : values)
        column->SetStoredPropertyValue(property, value);
  view_->SetRestoring(false);
  view_->EndRestoring();
  test_support::PumpMessagesUntilIdle();

  EXPECT_EQ(groesse_->SortOrder(), soDescending);
  groesse_->SetSortOrder(soNone);
  test_support::PumpMessagesUntilIdle();
  ExpectSameAsWithoutTheColumn();
}

}  // namespace grid_db_freed_column_win_test
