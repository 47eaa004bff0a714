// Master rows of the main window's file list under the user's keys and
// mouse, with real input: a click on a row's button and the keys +, -,
// Right and Left open and close its details, Down walks from the master
// row into its pages and on to the next master row, and Up walks back.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_master_rows_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "tests/grid/grid_cell_typing_win.h"
#include "tests/grid/grid_pages_detail_fixture_win.h"
#include "tests/grid/grid_pages_detail_win.h"
#include "tests/support/input.h"

namespace grid_master_keys_win_test {

using grid_cell_typing::PressKey;
using grid_cell_typing::Settle;

class MasterKeysTest : public grid_pages_detail::PagesDetailGridFixture {
 protected:
  void BuildView() override {
    AddNumberedFilesMaster(3);
    view_->OptionsSelection()->SetCellSelect(false);
    // Pages of file 1: "a" and "b"; of file 2: "c"; of file 3: "d".
    pages_ = std::make_unique<db_test::TFileList>();
    for (const char* page : {"a", "b"})
      pages_->Add(page, 1, EncodeDate(2024, 1, 1), 1);
    pages_->Add("c", 1, EncodeDate(2024, 1, 1), 2);
    pages_->Add("d", 1, EncodeDate(2024, 1, 1), 3);
    pages_->cds->First();
    grid_pages_detail::AddPagesLevel(form_, grid_, level_, pages_->source, "Seiten");
  }

  TlxGridMasterDataRow* MasterRow(int32_t row) const { return grid_pages_detail::MasterRow(*view_, row); }
  TlxGridTableView* DetailOf(int32_t row) const { return grid_pages_detail::DetailOf(*view_, row); }

  // Where the keyboard is: the master's focused row, or the page focused
  // in the detail that has the grid's focus ("1" or "1/b").
  std::string Where() {
    TlxCustomGridView* focused = grid_->FocusedView();
    const int32_t master_row = view_->DataController()->FocusedRowIndex();
    const std::string master = std::to_string(master_row + 1);
    if (focused == view_ || focused == nullptr)
      return master;
    TlxCustomDataController* detail = focused->DataController();
    const int32_t page_row = detail->FocusedRowIndex();
    if (page_row < 0)
      return master + "/-";
    return master + "/" + detail->GetRowDisplayText(detail->GetRowInfo(page_row), 0);
  }

  void ClickExpandButtonOf(int32_t row) {
    const std::optional<TPoint> point = FindPoint([row](TlxCustomGridHitTest* hit_test) {
      auto* expand = dynamic_cast<TlxGridExpandButtonHitTest*>(hit_test);
      return expand != nullptr && expand->GridRecordIndex == row;
    });
    ASSERT_TRUE(point.has_value()) << "row " << row << " shows an expand button";
    test_support::InputClick(site_->Handle(), POINT{point->X + 2, point->Y + 2});
    Settle();
    test_support::InputMouseAt(POINT{5, 5});
    Settle();
  }
};

TEST_F(MasterKeysTest, TheButtonAndTheKeysOpenAndCloseAMasterRow) {
  struct TStep {
    const char* what;
    UINT key;  // 0: a click on the row's button
    bool expanded;
  };
  const std::vector<TStep> steps = {
      {"the button opens", 0, true},   {"- closes", VK_SUBTRACT, false}, {"+ opens", VK_ADD, true},
      {"Left closes", VK_LEFT, false}, {"Right opens", VK_RIGHT, true},  {"the button closes", 0, false},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.key == 0)
      ClickExpandButtonOf(0);
    else
      PressKey(step.key);
    ASSERT_NE(MasterRow(0), nullptr);
    EXPECT_EQ(MasterRow(0)->Expanded(), step.expanded);
    EXPECT_EQ(Where(), "1");
  }
}

TEST_F(MasterKeysTest, DownWalksIntoThePagesAndOnUpWalksBack) {
  ClickExpandButtonOf(0);
  ASSERT_NE(DetailOf(0), nullptr);
  ASSERT_EQ(Where(), "1");
  struct TStep {
    UINT key;
    const char* where;
  };
  const std::vector<TStep> steps = {
      {VK_DOWN, "1/a"}, {VK_DOWN, "1/b"}, {VK_DOWN, "2"}, {VK_UP, "1/b"}, {VK_UP, "1/a"}, {VK_UP, "1"},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.where);
    PressKey(step.key);
    EXPECT_EQ(Where(), step.where);
  }
  // Shift+Down selects on in the master and passes the pages by.
  PressKey(VK_DOWN, true);
  EXPECT_EQ(Where(), "2");
}

}  // namespace grid_master_keys_win_test
