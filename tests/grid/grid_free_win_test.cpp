// Freeing a master-detail grid or a part of it (a level, a view, a column)
// never reads a freed or half-freed object, with a detail expanded or not,
// with the program's filter handlers raising or not, before or after the
// datasets go: the process lives (the Debug build's checking heap reports
// any freed block touched), every error met is the handler's and is told
// once, and what is left of the grid works on.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_master_rows_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/db/client_data_set.h"
#include "platform/db/data_source.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"
#include "platform/rtl/exceptions.h"
#include "tests/grid/grid_pages_detail_fixture_win.h"
#include "tests/grid/grid_pages_detail_win.h"
#include "tests/support/message_pump.h"
#include "tests/support/reported_errors.h"

namespace grid_free_win_test {

// Pages "a1", "a2" of file 1, "c1" of file 2, "e1" of file 3.
struct TPages {
  TPages() {
    auto* datei = new TStringField(&cds);
    datei->SetFieldName("Datei");
    datei->SetSize(100);
    datei->SetDataSet(&cds);
    auto* sortkey = new TIntegerField(&cds);
    sortkey->SetFieldName("Sortkey");
    sortkey->SetDataSet(&cds);
    cds.CreateDataSet();
    source.SetDataSet(&cds);
    for (const auto& [page, key] : {std::pair{"a1", 1}, {"a2", 1}, {"c1", 2}, {"e1", 3}}) {
      cds.Append();
      datei->SetAsString(page);
      sortkey->SetAsInteger(key);
      cds.Post();
    }
    cds.First();
  }

  TClientDataSet cds{nullptr};
  TDataSource source{nullptr};
};

enum class Freed { kForm, kGrid, kMasterLevel, kDetailLevel, kMasterView, kDetailPattern, kMasterColumn };

struct FreeCase {
  const char* what;
  Freed freed;
  bool expanded;
  // The master's and the detail's OnFilterRecord raise while the part goes.
  bool raising;
  // Both datasets are freed before the part.
  bool datasets_gone = false;
};

void PrintTo(const FreeCase& free_case, std::ostream* out) { *out << free_case.what; }

class GridFreeTest : public grid_pages_detail::PagesDetailGridFixture, public ::testing::WithParamInterface<FreeCase> {
 protected:
  TBounds FormBounds() const override { return {40, 40, 700, 460}; }
  TBounds GridBounds() const override { return {10, 10, 620, 400}; }

  void BuildView() override {
    AddNumberedFilesMaster(3);
    view_->OptionsView()->SetGroupByBox(false);
    pages_source_ = std::make_unique<TPages>();
    pattern_ = grid_pages_detail::AddPagesLevel(form_, grid_, level_, &pages_source_->source, "Seiten");
    detail_level_ = level_->Items(0);
  }

  void TearDown() override {
    PagesDetailGridFixture::TearDown();
    pages_source_.reset();
  }

  // Each call of either handler is counted; it raises while armed.
  void InstallFilterHandlers() {
    const auto handler = [this](TlxCustomDataController*, int32_t, bool& accept) {
      accept = true;
      ++filter_calls_;
      if (armed_)
        throw Exception("Filter nicht lesbar");
    };
    view_->DataController()->SetOnFilterRecord(handler);
    pattern_->DataController()->SetOnFilterRecord(handler);
    test_support::PumpMessagesUntilIdle();
  }

  void FreePart(Freed freed) {
    switch (freed) {
      case Freed::kForm:
        form_->Free();
        form_ = nullptr;
        grid_ = nullptr;
        view_ = nullptr;
        pattern_ = nullptr;
        return;
      case Freed::kGrid:
        delete grid_;
        grid_ = nullptr;
        view_ = nullptr;
        pattern_ = nullptr;
        return;
      case Freed::kMasterLevel:
        delete level_;
        level_ = nullptr;
        return;
      case Freed::kDetailLevel:
        delete detail_level_;
        return;
      case Freed::kMasterView:
        delete view_;
        view_ = nullptr;
        return;
      case Freed::kDetailPattern:
        delete pattern_;
        pattern_ = nullptr;
        return;
      case Freed::kMasterColumn:
        delete datei_;
        datei_ = nullptr;
        return;
    }
  }

  // The master view, when it is left in its level, shows its rows and
  // reloads.
  void ExpectMasterWorksOn() {
    if (view_ == nullptr || view_->Level() == nullptr || files_ == nullptr)
      return;
    files_->cds->Refresh();
    test_support::PumpMessagesUntilIdle();
    EXPECT_EQ(view_->ViewData()->RecordCount(), 3);
    grid_->Invalidate();
    grid_->Update();
    test_support::PumpMessagesUntilIdle();
  }

  std::unique_ptr<TPages> pages_source_;
  TlxGridDBTableView* pattern_ = nullptr;
  TlxGridLevel* detail_level_ = nullptr;
  int filter_calls_ = 0;
  bool armed_ = false;
};

TEST_P(GridFreeTest, NothingFreedIsReadAndEachErrorIsToldOnce) {
  const FreeCase& free_case = GetParam();
  if (free_case.raising)
    InstallFilterHandlers();
  if (free_case.expanded) {
    grid_pages_detail::MasterRow(*view_, 0)->Expand(false);
    Relayout();
    ASSERT_NE(grid_pages_detail::DetailOf(*view_, 0), nullptr);
  }
  if (free_case.datasets_gone) {
    files_.reset();
    pages_source_.reset();
    test_support::PumpMessagesUntilIdle();
  }
  filter_calls_ = 0;
  armed_ = free_case.raising;
  {
    test_support::TReportedErrors reported;
    FreePart(free_case.freed);
    test_support::PumpMessagesUntilIdle();
    armed_ = false;
    for (const std::string& message : reported.Messages())
      EXPECT_EQ(message, "Filter nicht lesbar");
    EXPECT_LE(reported.Messages().size(), static_cast<size_t>(filter_calls_)) << "each raise told at most once";
  }
  ExpectMasterWorksOn();
  if (form_ != nullptr)
    form_->Free();
  form_ = nullptr;
  test_support::PumpMessagesUntilIdle();
}

INSTANTIATE_TEST_SUITE_P(
    Parts, GridFreeTest,
    ::testing::Values(FreeCase{"form, detail expanded, handlers raising", Freed::kForm, true, true},
                      FreeCase{"form after its datasets", Freed::kForm, true, false, true},
                      FreeCase{"grid", Freed::kGrid, false, false},
                      FreeCase{"grid, detail expanded", Freed::kGrid, true, false},
                      FreeCase{"grid, handlers raising", Freed::kGrid, false, true},
                      FreeCase{"grid, detail expanded, handlers raising", Freed::kGrid, true, true},
                      FreeCase{"grid after its datasets", Freed::kGrid, true, false, true},
                      FreeCase{"master level, detail expanded", Freed::kMasterLevel, true, false},
                      FreeCase{"master level, detail expanded, handlers raising", Freed::kMasterLevel, true, true},
                      FreeCase{"detail level, detail expanded", Freed::kDetailLevel, true, false},
                      FreeCase{"detail level, detail expanded, handlers raising", Freed::kDetailLevel, true, true},
                      FreeCase{"detail level after its datasets", Freed::kDetailLevel, true, false, true},
                      FreeCase{"master view, detail expanded", Freed::kMasterView, true, false},
                      FreeCase{"master view, detail expanded, handlers raising", Freed::kMasterView, true, true},
                      FreeCase{"detail pattern, detail expanded", Freed::kDetailPattern, true, false},
                      FreeCase{"detail pattern, detail expanded, handlers raising", Freed::kDetailPattern, true, true},
                      FreeCase{"master column, detail expanded, handlers raising", Freed::kMasterColumn, true, true},
                      FreeCase{"master view after its datasets", Freed::kMasterView, true, false, true}));

}  // namespace grid_free_win_test
