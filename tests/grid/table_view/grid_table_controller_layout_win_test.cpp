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
#include "editors/kinds/db_repository_items.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_cursors.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/record_view/grid_records_win.h"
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
    Info()->MainCalculate(SiteArea());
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

// The indicator offers each row's sizing edge when DataRowSizing is on:
// a drag on it sizes the rows, a double click gives them their default
// height back.
TEST_F(LayoutControllerTest, TheIndicatorsRowEdgeSizesTheRowsAndADoubleClickResetsThem) {
  view_->OptionsView()->SetIndicator(true);
  Relayout();
  TlxCustomGridRecord* record = view_->ViewData()->Records(1);
  ASSERT_NE(record->ViewInfo(), nullptr);
  const TRect row = record->ViewInfo()->BoundsRect;
  const TRect indicator = ViewInfo()->IndicatorViewInfo()->BoundsRect;
  const TPoint edge((indicator.Left + indicator.Right) / 2, row.Bottom - 2);
  const auto edge_hit_test = [&] {
    return dynamic_cast<TlxGridRowSizingEdgeHitTest*>(Info()->GetHitTestAtXY(edge.X, edge.Y));
  };
  EXPECT_EQ(edge_hit_test(), nullptr) << "no sizing edge without DataRowSizing";

  view_->OptionsCustomize()->SetDataRowSizing(true);
  Relayout();
  TlxGridRowSizingEdgeHitTest* hit_test = edge_hit_test();
  ASSERT_NE(hit_test, nullptr);
  EXPECT_EQ(hit_test->GridRecord(), view_->ViewData()->Records(1));
  EXPECT_EQ(hit_test->Cursor(), static_cast<TCursor>(GridVertSizeCursor));
  // The middle of the indicator cell is not on the edge.
  EXPECT_EQ(dynamic_cast<TlxGridRowSizingEdgeHitTest*>(Info()->GetHitTestAtXY(edge.X, (row.Top + row.Bottom) / 2)),
            nullptr);

  const HWND site = site_->Handle();
  SendMessageW(site, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(edge.X, edge.Y));
  for (int32_t dy = 2; dy <= 14; dy += 4)
    SendMessageW(site, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(edge.X, edge.Y + dy));
  SendMessageW(site, WM_LBUTTONUP, 0, MAKELPARAM(edge.X, edge.Y + 14));
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(view_->OptionsView()->DataRowHeight(), row.Height() + 14);

  Relayout();
  const TRect sized = view_->ViewData()->Records(1)->ViewInfo()->BoundsRect;
  const TPoint sized_edge(edge.X, sized.Bottom - 2);
  SendMessageW(site, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(sized_edge.X, sized_edge.Y));
  SendMessageW(site, WM_LBUTTONUP, 0, MAKELPARAM(sized_edge.X, sized_edge.Y));
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(view_->OptionsView()->DataRowHeight(), 0);
}

}  // namespace grid_table_controller_layout_win_test
