// The record steps of the arrow keys move the focus into an expanded master
// row's detail view and back out to the master rows, on a real
// master-detail grid over two datasets tied by "Sortkey"; with Shift the
// keys pass the details by.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "data/controller/data_controller.h"
#include "data/db/db_data_controller.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/toolkit/application.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/grid/grid_pages_detail_fixture_win.h"
#include "tests/platform/db/file_list.h"
#include "tests/platform/toolkit/form_fixture.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace grid_detail_navigation_win_test {

class DetailNavigationTest : public grid_pages_detail::PagesDetailGridFixture {
 protected:
  TBounds FormBounds() const override { return {40, 40, 700, 460}; }
  TBounds GridBounds() const override { return {10, 10, 620, 400}; }

  void BuildView() override {
    AddNumberedFiles(3);
    files_->cds->First();
    AddFileListColumns(46, 300, 100, 140);
    view_->OptionsData()->SetEditing(false);
    view_->OptionsData()->SetInserting(false);
    view_->OptionsData()->SetAppending(false);
    view_->DataController()->SetKeyFieldNames("Sortkey");
    // Pages of file 1: "a" and "b"; of file 2: "c"; file 3 has none.
    pages_ = std::make_unique<db_test::TFileList>();
    pages_->Add("a", 1, EncodeDate(2024, 1, 1), 1);
    pages_->Add("b", 1, EncodeDate(2024, 1, 1), 1);
    pages_->Add("c", 1, EncodeDate(2024, 1, 1), 2);
    pages_->cds->First();
    auto* detail_level = new TlxGridLevel(form_);
    detail_level->SetParentComponent(level_);
    pattern_ = lxCreateGridView<TlxGridDBTableView>(form_);
    pattern_->SetParentComponent(grid_);
    detail_level->SetGridView(pattern_);
    pattern_->OptionsData()->SetEditing(false);
    pattern_->OptionsData()->SetAppending(false);
    pattern_->DataController()->SetDataSource(pages_->source);
    pattern_->DataController()->SetDetailKeyFieldNames("Sortkey");
    pattern_->DataController()->SetMasterKeyFieldNames("Sortkey");
    TlxGridDBColumn* page = pattern_->CreateColumn();
    page->DataBinding()->SetFieldName("Datei");
  }

  void Press(UINT key, bool shift = false) {
    test_support::InputKey(key, shift);
    test_support::PumpMessagesUntilIdle();
  }

  // The detail view shown in master row `row`; null when it has none.
  TlxCustomGridView* DetailOf(int32_t row) const {
    auto* master = dynamic_cast<TlxGridMasterDataRow*>(view_->ViewData()->Records(row));
    return master != nullptr ? master->ActiveDetailGridView() : nullptr;
  }

  // Where the focus is: the focused view and its focused row.
  struct TFocus {
    TlxCustomGridView* view;
    int32_t row;
    bool operator==(const TFocus&) const = default;
  };
  TFocus Focus() const {
    TlxCustomGridView* focused = grid_->FocusedView();
    return {focused, focused != nullptr ? focused->DataController()->FocusedRowIndex() : -2};
  }

  TlxGridDBTableView* pattern_ = nullptr;
};

// The record steps the arrow keys take, asked of the controller directly.
TEST_F(DetailNavigationTest, StepsGoIntoAnExpandedDetailAndOutOfItAtBothEnds) {
  view_->ViewData()->Records(0)->Expand(false);
  Relayout();
  TlxCustomGridView* pages_of_first = DetailOf(0);
  ASSERT_NE(pages_of_first, nullptr);
  ASSERT_EQ(pages_of_first->DataController()->GetRowCount(), 2);
  auto* detail = static_cast<TlxCustomGridTableController*>(pages_of_first->Controller());
  // Each step is followed by the layout it asks for.
  const auto step = [](TlxCustomGridTableController* controller, bool forward) {
    const bool moved = controller->FocusNextRecord(controller->FocusedRecordIndex(), forward, true, true, false);
    test_support::PumpMessagesUntilIdle();
    return moved;
  };

  EXPECT_TRUE(step(Controller(), true));
  EXPECT_EQ(Focus(), (TFocus{pages_of_first, 0}));
  EXPECT_EQ(view_->DataController()->FocusedRowIndex(), 0) << "the master row stays focused";
  EXPECT_TRUE(step(detail, true));
  EXPECT_EQ(Focus(), (TFocus{pages_of_first, 1}));
  // Past the detail's last row the master rows go on after its master row.
  EXPECT_TRUE(step(detail, true));
  EXPECT_EQ(Focus(), (TFocus{view_, 1}));

  // Backwards onto an expanded master row: its detail's last row, with the
  // master row brought back on screen.
  EXPECT_TRUE(step(Controller(), false));
  EXPECT_EQ(Focus(), (TFocus{pages_of_first, 1}));
  EXPECT_TRUE(step(detail, false));
  EXPECT_EQ(Focus(), (TFocus{pages_of_first, 0}));
  // Before the detail's first row: the master row itself.
  EXPECT_TRUE(step(detail, false));
  EXPECT_EQ(Focus(), (TFocus{view_, 0}));
}

// The same steps from real arrow keys, with the window focus following the
// focused view.
TEST_F(DetailNavigationTest, ArrowKeysGoIntoAndOutOfAnExpandedDetail) {
  view_->ViewData()->Records(0)->Expand(false);
  Relayout();
  TlxCustomGridView* pages_of_first = DetailOf(0);
  ASSERT_NE(pages_of_first, nullptr);
  const auto window_focus_on_focused_view = [this] {
    return grid_->FocusedView() != nullptr && GetFocus() == grid_->FocusedView()->Site()->Handle();
  };

  Press(VK_DOWN);
  EXPECT_EQ(Focus(), (TFocus{pages_of_first, 0}));
  EXPECT_TRUE(window_focus_on_focused_view());
  Press(VK_DOWN);
  Press(VK_DOWN);
  EXPECT_EQ(Focus(), (TFocus{view_, 1}));
  EXPECT_TRUE(window_focus_on_focused_view());
  Press(VK_UP);
  EXPECT_EQ(Focus(), (TFocus{pages_of_first, 1}));
  EXPECT_TRUE(window_focus_on_focused_view());
}

TEST_F(DetailNavigationTest, WithShiftTheArrowsPassExpandedDetailsBy) {
  view_->ViewData()->Records(0)->Expand(false);
  Relayout();
  Press(VK_DOWN, true);
  EXPECT_EQ(Focus(), (TFocus{view_, 1}));
  Press(VK_UP, true);
  EXPECT_EQ(Focus(), (TFocus{view_, 0}));
}

TEST_F(DetailNavigationTest, ACollapsedMasterRowIsPassedLikeAnyRow) {
  Press(VK_DOWN);
  EXPECT_EQ(Focus(), (TFocus{view_, 1}));
  Press(VK_UP);
  EXPECT_EQ(Focus(), (TFocus{view_, 0}));
}

// Alt and a detail tab's marked letter, typed in the master view or in a
// detail view, choose the tab of the master row the focus is in.
TEST_F(DetailNavigationTest, AltAndADetailTabsLetterChooseItFromTheMasterAndFromTheDetail) {
  level_->Items(0)->SetCaption("&Seiten");
  auto* printers_level = new TlxGridLevel(form_);
  printers_level->SetParentComponent(level_);
  TlxGridTableView* printers = lxCreateGridView<TlxGridTableView>(form_);
  printers->SetParentComponent(grid_);
  printers_level->SetGridView(printers);
  printers_level->SetCaption("Dru&cker");
  level_->Options().SetDetailTabsPosition(dtpTop);
  GetApplication();
  view_->ViewData()->Records(0)->Expand(false);
  Relayout();
  auto* master_row = dynamic_cast<TlxGridMasterDataRow*>(view_->ViewData()->Records(0));
  ASSERT_NE(master_row, nullptr);
  ASSERT_EQ(master_row->ActiveDetailLevel(), level_->Items(0));
  const auto type_alt = [](UINT key) {
    test_support::InputAltKey(key);
    form_fixture::Pump();
  };

  type_alt('C');  // in the master view
  EXPECT_EQ(master_row->ActiveDetailLevel(), printers_level);
  type_alt('S');
  ASSERT_EQ(master_row->ActiveDetailLevel(), level_->Items(0));

  Press(VK_DOWN);
  ASSERT_EQ(grid_->FocusedView(), DetailOf(0));
  type_alt('C');  // in the detail view
  // Choosing the tab rebuilds the master's records: the row is read again.
  master_row = dynamic_cast<TlxGridMasterDataRow*>(view_->ViewData()->Records(0));
  ASSERT_NE(master_row, nullptr);
  EXPECT_EQ(master_row->ActiveDetailLevel(), printers_level);
  // The focus was in the detail, so the chosen tab's detail takes it.
  ASSERT_NE(grid_->FocusedView(), nullptr);
  EXPECT_EQ(grid_->FocusedView()->Level(), printers_level);
}

}  // namespace grid_detail_navigation_win_test
