// The table view's controllers over the real table layout: the main
// window's dataset-bound view of the file list, driven by window messages at
// points the layout's own hit tests name. Whatever the layout measures, a
// header click sorts, the row keys move the focus and paging keeps the
// focused row in view.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "editors/default_editors.h"
#include "editors/core/edit_repository.h"
#include "editors/edit_repository_items.h"
#include "editors/kinds/other/db_repository_items.h"
#include "grid/framework/grid_control_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_hit_tests_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/table_view/grid_records_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/table_view/grid_sizing_objects_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/framework/grid_view_info_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "platform/toolkit/form.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/platform/db/file_list.h"
#include "tests/support/message_pump.h"

namespace grid_table_controller_layout_win_test {

// The main window's view with two of its columns over 28 files.
class LayoutControllerTest : public grid_file_list_form::FileListGridFixture {
 protected:
  void AddFiles() override { files_->AddRows(28); }
  TBounds FormBounds() const override { return {40, 40, 700, 400}; }

  void BuildView() override {
    UseMainWindowOptions();
    nr_ = AddColumn("Nr.", "Sortkey", 46);
    datei_ = AddColumn("Datei", "Datei", 389);
  }

  void AfterShow() override {
    test_support::PumpMessagesUntilIdle();
    Relayout();
    FocusSite();
  }

  // A point near the top left of the column's header, where the layout's
  // hit test names it.
  std::optional<TPoint> HeaderPoint(TlxGridColumn* column) {
    return FileListGridFixture::HeaderPoint(column, false, 4);
  }
};

TEST_F(LayoutControllerTest, ClickingTheLaidOutHeaderSortsAscendingThenDescending) {
  const std::optional<TPoint> header = HeaderPoint(datei_);
  ASSERT_TRUE(header.has_value());
  Click(*header);
  EXPECT_EQ(datei_->SortOrder(), soAscending);
  Click(*header);
  EXPECT_EQ(datei_->SortOrder(), soDescending);
  EXPECT_EQ(view_->SortedColumnCount(), 1);
  const std::optional<TPoint> nr_header = HeaderPoint(nr_);
  ASSERT_TRUE(nr_header.has_value());
  Click(*nr_header, MK_SHIFT);
  EXPECT_EQ(view_->SortedColumnCount(), 2);
  Click(*header, MK_CONTROL);
  EXPECT_EQ(view_->SortedColumnCount(), 1);
  EXPECT_EQ(view_->SortedColumns(0), nr_);
}

TEST_F(LayoutControllerTest, PageDownFocusesTheLastVisibleRowThenScrolls) {
  Controller()->SetFocusedRecordIndex(0);
  Key(VK_NEXT);
  const int32_t first_page = Controller()->FocusedRecordIndex();
  EXPECT_GT(first_page, 0);
  EXPECT_EQ(Controller()->TopRecordIndex(), 0);
  Key(VK_NEXT);
  EXPECT_GT(Controller()->FocusedRecordIndex(), first_page);
  EXPECT_GT(Controller()->TopRecordIndex(), 0);
  // The focused row stays on screen.
  const int32_t visible = Controller()->GetVisibleRecordCount(Controller()->TopRecordIndex(), true);
  EXPECT_LT(Controller()->FocusedRecordIndex(), Controller()->TopRecordIndex() + visible);
  Key(VK_HOME);
  EXPECT_EQ(Controller()->FocusedRecordIndex(), 0);
  EXPECT_EQ(Controller()->TopRecordIndex(), 0);
  Key(VK_END);
  EXPECT_EQ(Controller()->FocusedRecordIndex(), 27);
  EXPECT_EQ(Controller()->TopRecordIndex(), Controller()->GetMaxTopRecordIndex());
}

// The row sizing object over a laid-out row: the site runs it as it would
// from the row's sizing edge; the height stops at the smallest row height
// and goes to the view's data row height.
TEST_F(LayoutControllerTest, SizingARowStopsAtTheSmallestRowHeight) {
  TlxCustomGridRecord* record = view_->ViewData()->Records(1);
  ASSERT_NE(record->ViewInfo(), nullptr);
  const TRect row = record->ViewInfo()->BoundsRect;
  auto* hit_test = dynamic_cast<TlxGridRecordHitTest*>(Info()->GetHitTestAtXY(row.Left + 30, row.Bottom - 1));
  ASSERT_NE(hit_test, nullptr);
  ASSERT_EQ(hit_test->GridRecord(), record);
  struct Case {
    int32_t dy;
    int32_t expected;
  };
  const int32_t smallest = view_->MinDataRowHeight();
  for (const Case& c : {Case{12, row.Height() + 12}, Case{-200, smallest}}) {
    view_->OptionsView()->SetDataRowHeight(0);
    const TPoint start(row.Left + 30, row.Bottom - 1);
    site_->SetDragDropObjectClass(&TlxGridRowSizingObject::kClass);
    auto* object = dynamic_cast<TlxGridRowSizingObject*>(&site_->EnsureDragAndDropObject());
    ASSERT_NE(object, nullptr);
    object->Init(start, Info()->GetHitTestAtXY(start.X, start.Y));
    TlxControl* control = site_;  // the drag entry points are the control's
    control->BeginDragAndDrop();
    bool accepted = false;
    control->DragAndDropMove(TPoint(start.X, start.Y + c.dy), accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(object->GetCurrentSize(), c.expected);
    site_->FinishDragAndDrop(true);
    test_support::PumpMessagesUntilIdle();
    Info()->MainCalculate(TRect(0, 0, grid_->Width(), grid_->Height()));
    test_support::PumpMessagesUntilIdle();
    // A row sized to the height it already has keeps the automatic height
    // (0); either way the row is as tall as the drag asked.
    TlxCustomGridRecord* sized = view_->ViewData()->Records(1);
    ASSERT_NE(sized->ViewInfo(), nullptr);
    EXPECT_EQ(sized->ViewInfo()->BoundsRect.Height(), c.expected);
    if (c.expected != row.Height()) {
      EXPECT_EQ(view_->OptionsView()->DataRowHeight(), c.expected);
    }
  }
}

}  // namespace grid_table_controller_layout_win_test
