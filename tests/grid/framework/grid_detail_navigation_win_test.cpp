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
#include "grid/table_view/grid_records_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/platform/db/file_list.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace grid_detail_navigation_win_test {

class DetailNavigationTest : public grid_file_list_form::FileListGridFixture {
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

  void AfterShow() override {
    SetForegroundWindow(form_->Handle());
    test_support::PumpMessagesUntilIdle();
    Relayout();
    FocusSite();
  }

  void TearDown() override {
    FileListGridFixture::TearDown();
    pages_.reset();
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

  std::unique_ptr<db_test::TFileList> pages_;
  TlxGridDBTableView* pattern_ = nullptr;
};

// The record steps the arrow keys take, asked of the controller directly.
TEST_F(DetailNavigationTest, StepsDownGoIntoAnExpandedDetailAndOutAfterItsLastRow) {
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

}  // namespace grid_detail_navigation_win_test
