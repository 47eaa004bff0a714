// Pressing a column header repaints the header cells of the pressed column
// (before and after), not the whole grid: a press is the first half of a
// click and must stay cheap on large views.
#include <windows.h>

#include <gtest/gtest.h>

#include "grid/table_view/grid_column_headers_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/date_time.h"
#include "tests/grid/grid_file_list_form_win.h"

namespace grid_header_press_win_test {

// The tests set the controller's pressed column directly, without mouse input, and read which
// points of the site's window are then waiting for a repaint. Each check first empties the
// window's update region, changes the pressed column, and looks at the region before messages are
// pumped, since a paint would empty it again.
class HeaderPressTest : public grid_file_list_form::FileListGridFixture {
 protected:
  void AddFiles() override {
    files_->Add("C:\\a.pdf", 100, EncodeDate(2024, 1, 1), 1);
    files_->Add("C:\\b.pdf", 200, EncodeDate(2024, 1, 2), 2);
  }
  void BuildView() override {
    view_->OptionsView()->SetGroupByBox(true);
    AddFileListColumns(46, 200, 80, 107);
  }
  // The layout is renewed before the site takes the focus, and the second pump lets repaints
  // caused by either finish before a test starts measuring.
  void AfterShow() override {
    test_support::PumpMessagesUntilIdle();
    Relayout();
    FocusSite();
    test_support::PumpMessagesUntilIdle();
  }

  TRect HeaderCellOf(TlxGridColumn* column) const { return Header()->GetItem(column->VisibleIndex())->BoundsRect; }

  // GetUpdateRgn copies into a region that must already exist, hence the empty one created first.
  // The FALSE keeps it from erasing the background, and the window's own update region stays as it
  // was, so several points can be asked about after one change. The point is in client
  // coordinates.
  bool RepaintPendingAt(const TPoint& point) const {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(site_->Handle(), region, FALSE);
    const bool pending = PtInRegion(region, point.X, point.Y) != FALSE;
    DeleteObject(region);
    return pending;
  }

  static TPoint CenterOf(const TRect& rect) {
    return TPoint((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
  }
};

TEST_F(HeaderPressTest, PressingAndReleasingRepaintsOnlyThePressedColumnsHeaderCells) {
  const TPoint pressed = CenterOf(HeaderCellOf(datei_));
  const TPoint neighbour = CenterOf(HeaderCellOf(groesse_));
  // Ten pixels below the pressed header, among the rows: this point would be pending if the whole
  // grid were repainted.
  const TPoint row = TPoint(pressed.X, HeaderCellOf(datei_).Bottom + 10);
  ValidateRect(site_->Handle(), nullptr);

  Controller()->SetPressedColumn(datei_);
  EXPECT_TRUE(RepaintPendingAt(pressed));
  EXPECT_FALSE(RepaintPendingAt(neighbour));
  EXPECT_FALSE(RepaintPendingAt(row));

  // Moving the press to another column repaints both; letting go of it
  // repaints the one that was pressed.
  ValidateRect(site_->Handle(), nullptr);
  Controller()->SetPressedColumn(groesse_);
  EXPECT_TRUE(RepaintPendingAt(pressed));
  EXPECT_TRUE(RepaintPendingAt(neighbour));
  EXPECT_FALSE(RepaintPendingAt(row));

  // Update regions add up until validated. Without this reset the cell marked by the previous
  // change would still be pending, and the last check would fail.
  ValidateRect(site_->Handle(), nullptr);
  Controller()->SetPressedColumn(nullptr);
  EXPECT_TRUE(RepaintPendingAt(neighbour));
  EXPECT_FALSE(RepaintPendingAt(pressed));
}

TEST_F(HeaderPressTest, AGroupedColumnsCellInTheGroupByBoxIsRepaintedToo) {
  datei_->SetGroupIndex(0);
  test_support::PumpMessagesUntilIdle();
  Relayout();
  test_support::PumpMessagesUntilIdle();
  // Fetched after the grouping has been laid out, as the box has a cell for the column only then.
  // It is item 0 because the column is the only grouped one.
  TlxGridColumnHeaderViewInfo* grouped = ViewInfo()->GroupByBoxViewInfo()->GetItem(0);
  ASSERT_NE(grouped, nullptr);
  const TPoint in_box = CenterOf(grouped->BoundsRect);
  ValidateRect(site_->Handle(), nullptr);

  Controller()->SetPressedColumn(datei_);
  EXPECT_TRUE(RepaintPendingAt(in_box));
  Controller()->SetPressedColumn(nullptr);
}

}  // namespace grid_header_press_win_test
