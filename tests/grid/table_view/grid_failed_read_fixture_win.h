#pragma once
// A master/detail grid over datasets that cannot read one record while the
// test arms them (a calculated field whose handler raises, see
// tests/platform/db/failing_records.h), as a program drives it: the
// fixture of the grid's tests of failed reads.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_master_rows_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/exceptions.h"
#include "platform/toolkit/application.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/grid/grid_pages_detail_win.h"
#include "tests/platform/db/failing_records.h"
#include "tests/support/message_pump.h"

namespace grid_failed_read {

using db_test::TFailingRecords;
using Names = std::vector<std::string>;

// Five customers as master rows keyed by "Nr"; their order lines as the
// detail level, tied by "Kunde": three lines of customer 1, two of
// customer 2, one of customer 4.
class FailedReadGridTest : public grid_file_list_form::FileListGridFixture {
 public:
  // For the tables' steps, which take the fixture.
  using FileListGridFixture::Click;
  using FileListGridFixture::Key;
  using FileListGridFixture::Relayout;
  using FileListGridFixture::view_;

  TBounds FormBounds() const override { return {40, 40, 700, 500}; }
  TBounds GridBounds() const override { return {10, 10, 620, 440}; }

  void AddFiles() override {
    customers_ = std::make_unique<TFailingRecords>();
    customers_->AddCustomers(5);
    lines_ = std::make_unique<TFailingRecords>(TFailingRecords::TShape::kOrderLines);
    for (int32_t line = 1; line <= 3; ++line)
      lines_->Add(line, "Zeile 1." + std::to_string(line), 1);
    for (int32_t line = 1; line <= 2; ++line)
      lines_->Add(line, "Zeile 2." + std::to_string(line), 2);
    for (int32_t line = 1; line <= 2; ++line)
      lines_->Add(line, "Zeile 4." + std::to_string(line), 4);
    lines_->cds.First();
  }

  void BindDataSource() override { view_->DataController()->SetDataSource(&customers_->source); }

  void BuildView() override {
    view_->OptionsView()->SetGroupByBox(false);
    // The program edits the focused row through the data controller; a
    // click only focuses a row.
    view_->OptionsData()->SetEditing(true);
    view_->OptionsBehavior()->SetImmediateEditor(false);
    view_->OptionsSelection()->SetCellSelect(false);
    view_->OptionsData()->SetInserting(false);
    view_->OptionsData()->SetAppending(false);
    view_->DataController()->SetKeyFieldNames("Nr");
    AddColumn("Nr.", "Nr", 46);
    name_ = AddColumn("Name", "Name", 200);
    AddColumn("Anzeige", "Anzeige", 200);
    AddLinesLevel();
  }

  void AfterShow() override {
    SetForegroundWindow(form_->Handle());
    test_support::PumpMessagesUntilIdle();
    Relayout();
    FocusSite();
  }

  void SetUp() override {
    FileListGridFixture::SetUp();
    saved_on_exception_ = Application->OnException;
    Application->OnException = [this](TObject*, const Exception& error) { reported_.push_back(error.Message()); };
  }

  void TearDown() override {
    Application->OnException = saved_on_exception_;
    FileListGridFixture::TearDown();
    lines_.reset();
    customers_.reset();
  }

  // The detail level's pattern: the lines' "Nr" and "Name".
  void AddLinesLevel() {
    auto* level = new TlxGridLevel(form_);
    level->SetParentComponent(level_);
    pattern_ = lxCreateGridView<TlxGridDBTableView>(form_);
    pattern_->SetParentComponent(grid_);
    level->SetGridView(pattern_);
    pattern_->OptionsData()->SetEditing(false);
    pattern_->OptionsData()->SetAppending(false);
    pattern_->OptionsData()->SetInserting(false);
    pattern_->OptionsView()->SetGroupByBox(false);
    pattern_->DataController()->SetDataSource(&lines_->source);
    pattern_->DataController()->SetDetailKeyFieldNames("Kunde");
    pattern_->DataController()->SetMasterKeyFieldNames("Nr");
    for (const char* field : {"Nr", "Name"}) {
      TlxGridDBColumn* column = pattern_->CreateColumn();
      column->SetCaption(field);
      column->DataBinding()->SetFieldName(field);
      column->SetWidth(150);
    }
  }

  TlxGridMasterDataRow* MasterRow(int32_t row) const { return grid_pages_detail::MasterRow(*view_, row); }
  TlxGridTableView* DetailOf(int32_t row) const { return grid_pages_detail::DetailOf(*view_, row); }

  // Runs `action` and answers the errors it raised to the caller and those
  // the application reported meanwhile.
  Names ErrorsOf(const std::function<void()>& action) {
    reported_.clear();
    Names errors;
    try {
      action();
    } catch (const Exception& error) {
      errors.push_back(error.Message());
    }
    test_support::PumpMessagesUntilIdle();
    errors.insert(errors.end(), reported_.begin(), reported_.end());
    return errors;
  }

  // A point in the name cell of row `row`.
  std::optional<TPoint> NameCellPoint(int32_t row) {
    return FindPoint([this, row](TlxCustomGridHitTest* hit_test) {
      auto* cell = dynamic_cast<TlxGridRecordCellHitTest*>(hit_test);
      return cell != nullptr && cell->Item == name_ && cell->GridRecord() != nullptr &&
             cell->GridRecord()->Index() == row;
    });
  }

  // Every row of `data` names a record it holds and reads its values; the
  // focus and the selection are on rows that exist.
  static void ExpectRowsReadable(TlxCustomDataController& data, const char* what) {
    EXPECT_EQ(data.GetRowCount(), data.GetRecordCount()) << what;
    for (int32_t row = 0; row < data.GetRowCount(); ++row) {
      EXPECT_NO_THROW(data.GetRowValue(data.GetRowInfo(row), 1)) << what << ": row " << row;
    }
    EXPECT_LT(data.FocusedRowIndex(), data.GetRowCount()) << what;
    for (int32_t i = 0; i < data.GetSelectedCount(); ++i)
      EXPECT_LT(data.GetSelectedRowIndex(i), data.GetRowCount()) << what << ": selected " << i;
  }

  // The names the master's rows show.
  Names MasterNames() {
    Names names;
    TlxCustomDataController& data = *view_->DataController();
    for (int32_t row = 0; row < data.GetRowCount(); ++row)
      names.push_back(VarToStr(data.GetRowValue(data.GetRowInfo(row), name_->Index())));
    return names;
  }

  std::unique_ptr<TFailingRecords> customers_;
  std::unique_ptr<TFailingRecords> lines_;
  TlxGridDBTableView* pattern_ = nullptr;
  TlxGridDBColumn* name_ = nullptr;
  TExceptionEvent saved_on_exception_;
  Names reported_;
};

}  // namespace grid_failed_read
