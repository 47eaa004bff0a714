// Freeing a master-detail grid never reads a freed or half-freed object,
// with a detail expanded or not, with the program's filter handlers raising
// or not, before or after the datasets go: the detail level's relation
// tells the master's data controller as it goes, and the grid's reaction
// stands still. The process lives (the Debug build's checking heap reports
// any freed block touched), every error met is the handler's and is told
// at most once, and the form goes on without the grid.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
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

struct FreeCase {
  const char* what;
  bool expanded;
  // The master's and the detail's OnFilterRecord raise while the grid goes.
  bool raising;
  // Both datasets are freed before the grid.
  bool datasets_gone = false;
};

void PrintTo(const FreeCase& free_case, std::ostream* out) { *out << free_case.what; }

// Files 1 to 3 as master rows over their pages.
class MasterPagesGridTest : public grid_pages_detail::PagesDetailGridFixture {
 protected:
  TBounds FormBounds() const override { return {40, 40, 700, 460}; }
  TBounds GridBounds() const override { return {10, 10, 620, 400}; }

  void BuildView() override {
    AddNumberedFilesMaster(3);
    view_->OptionsView()->SetGroupByBox(false);
    pages_source_ = std::make_unique<TPages>();
    pattern_ = grid_pages_detail::AddPagesLevel(form_, grid_, level_, &pages_source_->source, "Seiten");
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

  std::unique_ptr<TPages> pages_source_;
  TlxGridDBTableView* pattern_ = nullptr;
  int filter_calls_ = 0;
  bool armed_ = false;
};

class GridFreeTest : public MasterPagesGridTest, public ::testing::WithParamInterface<FreeCase> {};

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
    delete grid_;  // the views and levels go with it
    grid_ = nullptr;
    view_ = nullptr;
    pattern_ = nullptr;
    test_support::PumpMessagesUntilIdle();
    armed_ = false;
    for (const std::string& message : reported.Messages())
      EXPECT_EQ(message, "Filter nicht lesbar");
    EXPECT_LE(reported.Messages().size(), static_cast<size_t>(filter_calls_)) << "each raise told at most once";
  }
  // The form goes on without the grid and goes whole.
  form_->Invalidate();
  form_->Update();
  form_->Free();
  form_ = nullptr;
  test_support::PumpMessagesUntilIdle();
}

INSTANTIATE_TEST_SUITE_P(Grids, GridFreeTest,
                         ::testing::Values(FreeCase{"detail collapsed", false, false},
                                           FreeCase{"detail expanded", true, false},
                                           FreeCase{"detail collapsed, handlers raising", false, true},
                                           FreeCase{"detail expanded, handlers raising", true, true},
                                           FreeCase{"detail expanded, after its datasets", true, false, true}));

// One raise of a data-changed handler while the grid goes, with a detail
// expanded: whoever meets it (the detail made again as the levels go, its
// error kept for a paint that never comes), the program is told of it
// exactly once.
TEST_F(MasterPagesGridTest, TheOneErrorMetWhileTheGridGoesIsToldOnce) {
  // Keyed master and detail, and a second level over the same pages: the
  // first level's going makes the master lay out its details again.
  view_->DataController()->SetKeyFieldNames("Sortkey");
  pattern_->DataController()->SetKeyFieldNames("Sortkey;Datei");
  grid_pages_detail::AddPagesLevel(form_, grid_, level_, &pages_source_->source, "Notizen");
  test_support::PumpMessagesUntilIdle();
  grid_pages_detail::MasterRow(*view_, 0)->Expand(false);
  Relayout();
  ASSERT_NE(grid_pages_detail::DetailOf(*view_, 0), nullptr);
  bool raise_once = false;
  const auto raising_once = [&raise_once](TObject*) {
    if (std::exchange(raise_once, false))
      throw Exception("Daten nicht lesbar");
  };
  view_->DataController()->OnDataChanged = raising_once;
  pattern_->DataController()->OnDataChanged = raising_once;
  for (int32_t i = 0; i < pattern_->CloneCount(); ++i)
    pattern_->Clones(i)->DataController()->OnDataChanged = raising_once;
  test_support::PumpMessagesUntilIdle();
  raise_once = true;
  test_support::TReportedErrors reported;
  std::vector<std::string> caught;
  try {
    delete grid_;
  } catch (const Exception& error) {
    caught.push_back(error.Message());
  }
  grid_ = nullptr;
  view_ = nullptr;
  pattern_ = nullptr;
  test_support::PumpMessagesUntilIdle();
  ASSERT_FALSE(raise_once) << "the grid's free told no data change";
  caught.insert(caught.end(), reported.Messages().begin(), reported.Messages().end());
  EXPECT_EQ(caught, std::vector<std::string>{"Daten nicht lesbar"});
}

// A level that lets go of its view while the view's data controller tells
// the program of the relations it lost (its OnDataChanged raises): the
// caller gets the error, and the level and the view no longer name each
// other, so the view is freed later without the level reading it.
TEST_F(MasterPagesGridTest, ALevelLetsGoOfItsViewWhenTheViewsNoticeRaises) {
  grid_pages_detail::MasterRow(*view_, 0)->Expand(false);
  Relayout();
  bool armed = true;
  view_->DataController()->OnDataChanged = [&armed](TObject*) {
    if (armed)
      throw Exception("Daten nicht lesbar");
  };
  try {
    level_->SetGridView(nullptr);
    ADD_FAILURE() << "the error reaches the caller";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), "Daten nicht lesbar");
  }
  armed = false;
  EXPECT_EQ(level_->GridView(), nullptr);
  EXPECT_EQ(view_->Level(), nullptr);
  delete view_;
  view_ = nullptr;
  test_support::PumpMessagesUntilIdle();
  grid_->Invalidate();
  grid_->Update();
  test_support::PumpMessagesUntilIdle();
}

}  // namespace grid_free_win_test
