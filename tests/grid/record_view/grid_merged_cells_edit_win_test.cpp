// A column whose equal neighbouring cells are merged into one shows no
// in-place editor: a cell drawn over several records names no single
// record a value could go into. Whichever way the user (a click, F2,
// typing) or the program (the editing controller's editing item) asks for
// the editor, none
// opens and no record changes; the column beside it still edits.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editors/core/application_loop_win.h"
#include "tests/grid/record_view/grid_customer_grid_win.h"

namespace grid_merged_cells_edit_win_test {

using customer_grid::Order;
using customer_grid::Texts;

constexpr int32_t kEditedRow = 2;

class MergedCellsEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    customers_ = std::make_unique<customer_grid::Customers>();
    before_ = customers_->Snapshot();
    grid_ = std::make_unique<customer_grid::TCustomerGrid>(*customers_, Order::kDataSourceFirst,
                                                           [this](customer_grid::TCustomerGrid& grid) {
                                                             nr_ = grid.AddColumn("Nr");
                                                             merged_ = grid.AddColumn("Name");
                                                             merged_->Options()->SetCellMerging(true);
                                                           });
  }

  void TearDown() override {
    grid_.reset();
    customers_.reset();
  }

  customer_grid::TEditorModulesScope modules_;
  std::unique_ptr<customer_grid::Customers> customers_;
  std::vector<Texts> before_;
  std::unique_ptr<customer_grid::TCustomerGrid> grid_;
  TlxGridDBColumn* nr_ = nullptr;
  TlxGridDBColumn* merged_ = nullptr;
};

TEST_F(MergedCellsEditTest, NoWayOpensAnEditorOnAMergedColumn) {
  enum class WayIn { kClick, kF2, kTyping, kByProgram };
  for (const WayIn way : {WayIn::kClick, WayIn::kF2, WayIn::kTyping, WayIn::kByProgram}) {
    SCOPED_TRACE(way == WayIn::kClick    ? "click"
                 : way == WayIn::kF2     ? "F2"
                 : way == WayIn::kTyping ? "typing"
                                         : "by the program");
    switch (way) {
      case WayIn::kClick:
        ASSERT_NO_FATAL_FAILURE(grid_->ClickCell(merged_, kEditedRow));
        break;
      case WayIn::kF2:
        ASSERT_NO_FATAL_FAILURE(grid_->FocusCell(merged_, kEditedRow));
        application_loop::PressKey(VK_F2);
        break;
      case WayIn::kTyping:
        ASSERT_NO_FATAL_FAILURE(grid_->FocusCell(merged_, kEditedRow));
        ASSERT_NO_FATAL_FAILURE(customer_grid::TypeText("X"));
        break;
      case WayIn::kByProgram:
        ASSERT_NO_FATAL_FAILURE(grid_->FocusCell(merged_, kEditedRow));
        grid_->Editing()->SetEditingItem(merged_);
        application_loop::PumpUntilIdle();
        break;
    }
    EXPECT_FALSE(grid_->Editing()->IsEditing()) << "no editor opens";
    application_loop::PressKey(VK_RETURN);
  }
  EXPECT_EQ(customers_->Snapshot(), before_) << "no record changed";

  // The column beside it edits as before.
  ASSERT_NO_FATAL_FAILURE(grid_->FocusCell(nr_, kEditedRow));
  application_loop::PressKey(VK_F2);
  EXPECT_TRUE(grid_->IsEditing(nr_));
}

}  // namespace grid_merged_cells_edit_win_test
