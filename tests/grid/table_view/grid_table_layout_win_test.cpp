// The table layout and its painting on a real grid over the file list's
// dataset, in the flat look: the header's height and cells, the rows under
// their headers, grid lines at each cell's right and bottom per GridLines,
// the sorting mark's area, the no-data text, the paging heights without a
// row height, option values at their limits, and scrolling that moves
// pixels giving the same picture as a full repaint.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "editors/default_editors.h"
#include "editors/core/edit_repository.h"
#include "editors/edit_repository_items.h"
#include "editors/kinds/db_repository_items.h"
#include "grid/framework/grid_control_win.h"
#include "grid/table_view/grid_data_rows_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "grid/framework/grid_view_controller_win.h"
#include "platform/toolkit/color.h"
#include "platform/toolkit/form.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/platform/db/file_list.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"

namespace grid_table_layout_win_test {

// The view has the framework's plain controller, so that the layout and
// painting are tested whatever the table controller does.
using TableLayoutTest = grid_file_list_form::FlatFileListGridTest;

// The expected height is built from the measured font height, so the test holds for whatever font
// the system supplies. The cells are checked as a chain: each must start where the one before it
// ended, and the last must end at the client area's right edge.
TEST_F(TableLayoutTest, HeaderIsNineteenHighInTheFlatLookAndItsCellsFillTheSite) {
  UseFileListColumns(5);
  Calculate();
  TlxGridHeaderViewInfo* header = Header();
  ASSERT_NE(header, nullptr);
  const int32_t text_height = ViewInfo()->GetFontHeight(header->PaintParams().Font);
  // With a 13 pixel font this is 13 + 4 + 2 = 19.
  EXPECT_EQ(header->Height, text_height + 4 + 2);
  // The literal height is checked only where the font really measures 13 pixels; on other fonts
  // the formula above is the whole test.
  if (text_height == 13) {
    EXPECT_EQ(header->Height, 19);
  }

  const TRect client = ViewInfo()->ClientBounds();
  EXPECT_EQ(client.Top, ViewInfo()->SiteClientBounds().Top + header->Height);
  // The running edge starts at the client area's left and takes over each cell's right edge, so a
  // gap or an overlap between neighbours fails at the cell that causes it.
  int32_t left = client.Left;
  for (int32_t index = 0; index < 4; ++index) {
    TlxGridColumnHeaderViewInfo* cell = header->GetItem(index);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->BoundsRect.Left, left) << index;
    EXPECT_EQ(cell->BoundsRect.Height(), header->Height);
    left = cell->BoundsRect.Right;
  }
  // Auto width: the four shares add up to the site's width exactly.
  EXPECT_EQ(left, client.Right);
  EXPECT_EQ(ViewInfo()->LevelIndent, 17);
}

TEST_F(TableLayoutTest, RowsLieBelowEachOtherWithEveryCellUnderItsHeader) {
  UseFileListColumns(50);
  Calculate();
  TlxGridRowsViewInfo* rows = Rows();
  // A row height of 0 would make the divisions below fail, so the test stops here instead.
  ASSERT_GT(rows->DataRowHeight, 0);
  // VisibleCount counts whole rows only, while PartVisibleCount also includes a row cut off by the
  // bottom edge.
  EXPECT_LE(rows->VisibleCount, rows->PartVisibleCount);
  const TRect content = rows->RecordsContentBounds;
  // 50 rows do not fit: the visible rows fill the content, the last one cut.
  EXPECT_EQ(rows->VisibleCount, content.Height() / rows->DataRowHeight);
  // The cut row is added only when the division leaves a remainder. For example, a content height
  // of 250 with rows of 18 gives 13 whole rows, 16 pixels left over and so 14 partly visible rows;
  // a height of 252 gives 14 for both counts.
  EXPECT_EQ(rows->PartVisibleCount, rows->VisibleCount + (content.Height() % rows->DataRowHeight != 0 ? 1 : 0));
  int32_t top = content.Top;
  for (int32_t index = 0; index < rows->PartVisibleCount; ++index) {
    TlxGridDataRowViewInfo* row = rows->DataRow(index);
    ASSERT_NE(row, nullptr) << index;
    EXPECT_EQ(row->BoundsRect.Top, top);
    EXPECT_EQ(row->BoundsRect.Height(), rows->DataRowHeight);
    top = row->BoundsRect.Bottom;
    for (int32_t column = 0; column < 4; ++column) {
      TlxGridDataCellViewInfo* cell = row->ExistingCell(column);
      ASSERT_NE(cell, nullptr);
      // Rows and header must agree on both edges of each column, otherwise captions and values
      // would drift apart.
      EXPECT_EQ(cell->BoundsRect.Left, Header()->GetItem(column)->BoundsRect.Left);
      EXPECT_EQ(cell->BoundsRect.Right, Header()->GetItem(column)->BoundsRect.Right);
    }
  }
  // Rows are indexed by their place on screen, so the index just past the last laid out row gives
  // null although the dataset has more records.
  EXPECT_EQ(rows->DataRow(rows->PartVisibleCount), nullptr);
}

TEST_F(TableLayoutTest, GridLinesLieAtEachCellsRightAndBottomPerGridLines) {
  UseFileListColumns(3);
  // Pure red stands out from the other colours expected near a cell's edge, so a red pixel can be
  // taken as a grid line.
  view_->OptionsView()->SetGridLineColor(RGB(255, 0, 0));
  struct Case {
    TlxGridLines lines;
    bool right;
    bool bottom;
    // The last cell needs its own expectation: with glHorizontal the inner cells have no right
    // line, yet the last cell still closes the row with one.
    bool last_right;
  };
  const Case cases[] = {
      {glBoth, true, true, true},
      {glNone, false, false, false},
      {glVertical, true, false, true},
      {glHorizontal, false, true, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.lines));
    view_->OptionsView()->SetGridLines(test.lines);
    Calculate();
    // The picture is taken after the layout was calculated with the new setting, so the bounds
    // read below match what was painted.
    const test_support::WindowPixels pixels = Pixels();
    TlxGridDataRowViewInfo* row = Rows()->DataRow(0);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->ExistingCell(0), nullptr);
    ASSERT_NE(row->ExistingCell(3), nullptr);
    const TRect first = row->ExistingCell(0)->BoundsRect;
    const TRect last = row->ExistingCell(3)->BoundsRect;
    const COLORREF red = RGB(255, 0, 0);
    // Sampling the right edge at half height keeps the bottom line out of the result; near the
    // bottom, glHorizontal would give red for a cell without a right line.
    const int middle_y = (first.Top + first.Bottom) / 2;
    // Right and Bottom lie just outside the cell, so its last own pixel column is Right - 1 and
    // its last own pixel row is Bottom - 1.
    EXPECT_EQ(pixels.At(first.Right - 1, middle_y) == red, test.right);
    EXPECT_EQ(pixels.At(first.Left + 3, first.Bottom - 1) == red, test.bottom);
    EXPECT_EQ(pixels.At(last.Right - 1, middle_y) == red, test.last_right);
    // Nothing paints the line one pixel inside the cell.
    EXPECT_NE(pixels.At(first.Right - 2, middle_y), red);
  }
}

TEST_F(TableLayoutTest, SortedColumnShowsASixteenBySevenMarkAtTheRightOfItsTextArea) {
  UseFileListColumns(3);
  // The sort order is set before calculating because the mark is looked up among the areas that
  // the layout made for the header cell.
  view_->VisibleColumns(1)->SetSortOrder(soAscending);
  Calculate();
  TlxGridColumnHeaderViewInfo* sorted = Header()->GetItem(1);
  TlxGridColumnHeaderAreaViewInfo* mark = sorted->FindArea(TlxGridColumnHeaderSortingMarkViewInfo::kClass);
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->BoundsRect.Width(), 16);
  EXPECT_EQ(mark->BoundsRect.Height(), 7);
  const TRect content = sorted->ContentBounds();
  EXPECT_EQ(mark->BoundsRect.Right, content.Right - 2);
  // From the right, the order is a margin of 2, the mark of 16, a gap of 2 and then the text. The
  // caption therefore ends 20 pixels before the content's right edge and cannot run under the
  // mark.
  EXPECT_EQ(sorted->TextAreaBounds.Right, mark->BoundsRect.Left - 2);
  const int32_t text_top = content.Top + 2;
  const int32_t text_bottom = content.Bottom - 2;
  // The mark is centred in the content height less 2 pixels at top and bottom. For a content area
  // from 0 to 17 the text runs from 2 to 15, and the mark starts at 2 + (13 - 7) / 2 = 5.
  EXPECT_EQ(mark->BoundsRect.Top, text_top + (text_bottom - text_top - 7) / 2);
  // An unsorted column has no mark and its caption uses the whole text area.
  TlxGridColumnHeaderViewInfo* plain = Header()->GetItem(2);
  EXPECT_EQ(plain->FindArea(TlxGridColumnHeaderSortingMarkViewInfo::kClass), nullptr);
  EXPECT_EQ(plain->TextAreaBounds.Right, plain->ContentBounds().Right - 2);
}

TEST_F(TableLayoutTest, AViewWithoutRecordsShowsTheNoDataText) {
  UseFileListColumns(0);
  Calculate();
  EXPECT_EQ(Rows()->VisibleCount, 0);
  EXPECT_EQ(Rows()->PartVisibleCount, 0);
  EXPECT_TRUE(ViewInfo()->ShowNoDataInfoText());
  // Some pixel of the centred text differs from the background colour.
  const test_support::WindowPixels pixels = Pixels();
  const TRect content = ViewInfo()->ClientBounds();
  // The bottom left corner is far from the centred text, so its pixel serves as the background to
  // compare with.
  const COLORREF background = pixels.At(content.Left + 2, content.Bottom - 2);
  const int y_from = (content.Top + content.Bottom) / 2 - 8;
  bool text_seen = false;
  // Only a band of 16 pixel rows around the middle is searched, and both loops end at the first
  // pixel that differs.
  for (int y = y_from; y < y_from + 16 && !text_seen; ++y)
    for (int x = content.Left; x < content.Right && !text_seen; ++x)
      text_seen = pixels.At(x, y) != background;
  EXPECT_TRUE(text_seen);
}

TEST_F(TableLayoutTest, PagingHeightsWithoutARowHeightTakeOneRowAndEstimateNone) {
  UseFileListColumns(20);
  Calculate();
  const int32_t row_height = Rows()->DataRowHeight;
  ASSERT_GT(row_height, 0);
  const int32_t non_records = ViewInfo()->GetNonRecordsHeight(true);
  // The height is rounded down to whole rows: three rows and 5 spare pixels come back as exactly
  // three rows plus the part that holds no records.
  EXPECT_EQ(ViewInfo()->GetHeightForRows(non_records + 3 * row_height + 5), non_records + 3 * row_height);
  // Before the first calculation the row height is 0.
  Rows()->DataRowHeight = 0;
  // With a row height of 0 the counts must come back as 0 instead of dividing by it. There is no
  // Calculate() in between, as that would set the height again.
  EXPECT_EQ(ViewInfo()->GetVisibleRowCountEstimate(), 0);
  EXPECT_EQ(ViewInfo()->GetMaxVisibleRowCount(), 0);
  // Rows without height add nothing, so only the part that holds no records is left of the 500
  // pixels asked for.
  EXPECT_EQ(ViewInfo()->GetHeightForRows(500), non_records);
}

// The steps share one view and build on each other, so their order matters. Several of them mainly
// check that Calculate() returns at all, and have only a loose expectation or none.
TEST_F(TableLayoutTest, OptionValuesAtTheirLimitsLayOutWithoutOverflowOrHang) {
  UseFileListColumns(30);
  view_->OptionsView()->SetDataRowHeight(INT_MAX);
  Calculate();
  // A row taller than the site still counts as one visible row, so the count does not drop to 0
  // while there are records; IsFirstRowFullyVisible tells that it is cut.
  EXPECT_EQ(Rows()->VisibleCount, 1);
  EXPECT_FALSE(Rows()->IsFirstRowFullyVisible);
  // The row height is put back first, so that the next calculation has only the header at its
  // limit.
  view_->OptionsView()->SetDataRowHeight(0);
  view_->OptionsView()->SetHeaderHeight(INT_MAX);
  Calculate();
  // A huge header may use up the whole client area, but must not turn it inside out with its top
  // below its bottom.
  EXPECT_LE(ViewInfo()->ClientBounds().Top, ViewInfo()->ClientBounds().Bottom);
  view_->OptionsView()->SetHeaderHeight(0);

  // Two columns are needed: the second starts where the first ends, so adding its width to that
  // edge passes the 32 bit range unless the layout limits it.
  for (TlxGridColumn* column : {view_->VisibleColumns(0), view_->VisibleColumns(1)})
    column->SetWidth(INT_MAX);
  // With automatic width the columns would be shrunk to share the site, and the extreme widths
  // would not reach the layout.
  view_->OptionsView()->SetColumnAutoWidth(false);
  Calculate();
  // A sum that wrapped round would put the right edge before the left one.
  EXPECT_GE(Header()->GetItem(1)->BoundsRect.Right, Header()->GetItem(1)->BoundsRect.Left);

  // An empty control has no room for header or rows; the calculation only has to come through it.
  grid_->SetBounds(10, 10, 0, 0);
  Calculate();
  grid_->SetBounds(0, 0, 30000, 30000);
  Calculate();
  // The site now has room for more rows than there are records, so the count stops at the 30
  // records.
  EXPECT_EQ(Rows()->PartVisibleCount, 30);

  grid_->SetBounds(10, 10, 620, 300);
  // The update lock groups the 996 additions into one change. Together with the four columns
  // already there they make the 1000 expected below.
  view_->BeginUpdate();
  for (int i = 0; i < 996; ++i)
    AddColumn("c" + std::to_string(i), "Datei", 20);
  view_->EndUpdate();
  Calculate();
  EXPECT_EQ(Header()->GetColumnCount(), 1000);

  view_->BeginUpdate();
  view_->ClearItems();
  view_->EndUpdate();
  Calculate();
  EXPECT_EQ(Header()->GetColumnCount(), 0);
  // The header's item height must not depend on a column being there, so it stays above 0 after
  // the last one has gone.
  EXPECT_GT(Header()->GetItemHeight(), 0);
}

// GetHitTestAtPoint returns a general hit test, and dynamic_cast tells the kinds apart: a null
// result means that the point was taken for something else.
TEST_F(TableLayoutTest, HitTestsNameTheHeaderCellItsSizingEdgeAndTheDataCell) {
  UseFileListColumns(5);
  Calculate();
  TlxGridColumnHeaderViewInfo* datei = Header()->GetItem(1);
  const TRect header = datei->BoundsRect;
  const int32_t middle_y = (header.Top + header.Bottom) / 2;

  auto* on_header = dynamic_cast<TlxGridColumnHeaderHitTest*>(
      ViewInfo()->GetHitTestAtPoint(TPoint((header.Left + header.Right) / 2, middle_y)));
  ASSERT_NE(on_header, nullptr);
  EXPECT_EQ(on_header->Column, view_->VisibleColumns(1));
  EXPECT_EQ(on_header->ColumnContainerKind, ccHeader);

  // The sizing edge reaches 4 pixels either side of the border.
  for (int32_t x : {header.Right - 4, header.Right + 3}) {
    auto* edge =
        dynamic_cast<TlxGridColumnHeaderHorzSizingEdgeHitTest*>(ViewInfo()->GetHitTestAtPoint(TPoint(x, middle_y)));
    ASSERT_NE(edge, nullptr) << x;
  }

  TlxGridDataRowViewInfo* row = Rows()->DataRow(2);
  const TRect cell = row->ExistingCell(3)->BoundsRect;
  auto* on_cell =
      dynamic_cast<TlxGridRecordCellHitTest*>(ViewInfo()->GetHitTestAtPoint(TPoint(cell.Left + 5, cell.Top + 3)));
  ASSERT_NE(on_cell, nullptr);
  EXPECT_EQ(on_cell->Item, view_->VisibleColumns(3));
  EXPECT_EQ(on_cell->GridRecord(), row->GridRecord());
}

// The header keeps calculating its cells at height 0, since the data cells take their left and
// right edges from the columns' layout. The cells must still join up and fill the client width.
TEST_F(TableLayoutTest, AHiddenHeaderStillPlacesTheColumnsOfTheRows) {
  UseFileListColumns(5);
  view_->OptionsView()->SetHeader(false);
  Calculate();
  EXPECT_EQ(Header()->Height, 0);
  EXPECT_EQ(ViewInfo()->ClientBounds().Top, ViewInfo()->SiteClientBounds().Top);
  TlxGridDataRowViewInfo* row = Rows()->DataRow(0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->BoundsRect.Top, ViewInfo()->SiteClientBounds().Top);
  int32_t left = ViewInfo()->ClientBounds().Left;
  for (int32_t index = 0; index < 4; ++index) {
    TlxGridDataCellViewInfo* cell = row->ExistingCell(index);
    ASSERT_NE(cell, nullptr) << index;
    EXPECT_EQ(cell->BoundsRect.Left, left);
    left = cell->BoundsRect.Right;
  }
  EXPECT_EQ(left, ViewInfo()->ClientBounds().Right);
}

TEST_F(TableLayoutTest, GroupByBoxIsAStaircaseOfTheGroupedColumnsOrAHint) {
  UseFileListColumns(5);
  view_->OptionsView()->SetGroupByBox(true);
  Calculate();
  TlxGridGroupByBoxViewInfo* box = ViewInfo()->GroupByBoxViewInfo();
  ASSERT_NE(box, nullptr);
  const int32_t text_height = ViewInfo()->GetFontHeight(box->PaintParams().Font);
  // Without grouped columns the box only has to hold the hint: a 13 pixel font gives 13 + 22 = 35.
  EXPECT_EQ(box->Height, text_height + 22);
  EXPECT_EQ(box->BoundsRect.Top, ViewInfo()->SiteClientBounds().Top);
  EXPECT_EQ(Header()->BoundsRect.Top, box->BoundsRect.Bottom);
  std::string hint;
  box->GetText(hint);
  EXPECT_EQ(hint, "Drag a column header here to group by that column");

  view_->BeginUpdate();
  // Visible columns 1, 2 and 3 get the group indexes 0, 1 and 2, inside one update so that the
  // view sees a single change.
  for (int32_t index : {1, 2, 3})
    view_->VisibleColumns(index)->SetGroupIndex(index - 1);
  view_->EndUpdate();
  Calculate();
  // The box is fetched again because the calculation may have replaced the earlier view info.
  box = ViewInfo()->GroupByBoxViewInfo();
  ASSERT_EQ(box->GetColumnCount(), 3);
  const int32_t item = box->GetItemHeight();
  // Each of the three cells lies half an item lower than the one before, with 8 pixels free above
  // the first and below the last. For an item of 19 that is 8 + 2 * 9 + 19 + 8 = 53, the same as 9
  // * 4 + 1 + 16; the remainder term keeps the pixel that halving an odd height loses.
  EXPECT_EQ(box->Height, (item / 2) * 4 + item % 2 + 16);
  for (int32_t index = 0; index < 3; ++index) {
    TlxGridColumnHeaderViewInfo* cell = box->GetItem(index);
    EXPECT_EQ(cell->BoundsRect.Top, box->BoundsRect.Top + 8 + index * (item / 2)) << index;
    EXPECT_EQ(cell->BoundsRect.Height(), item);
    if (index > 0) {
      EXPECT_EQ(cell->BoundsRect.Left, box->GetItem(index - 1)->BoundsRect.Right + 4);
    }
  }
  EXPECT_EQ(box->GetItem(0)->BoundsRect.Left, box->BoundsRect.Left + 6);
  if (item == 19) {
    EXPECT_EQ(box->Height, 53);
  }
  // The connector runs down 8 pixels left of the first cell's right edge.
  const test_support::WindowPixels pixels = Pixels();
  const TRect first = box->GetItem(0)->BoundsRect;
  EXPECT_EQ(pixels.At(first.Right - 8, first.Bottom + 1), ColorToColorRef(clBtnText));
  // This point lies in the 4 pixel gap between the first two cells, where the connector has turned
  // right towards the second cell.
  EXPECT_EQ(pixels.At(first.Right + 2, first.Bottom + 3), ColorToColorRef(clBtnText));
}

TEST_F(TableLayoutTest, IndicatorTakesItsWidthAtTheLeftAndMarksTheFocusedRow) {
  UseFileListColumns(5);
  Calculate();
  EXPECT_EQ(ViewInfo()->IndicatorWidth(), 0);
  const int32_t site_left = ViewInfo()->SiteClientBounds().Left;
  EXPECT_EQ(ViewInfo()->ClientBounds().Left, site_left);

  view_->OptionsView()->SetIndicator(true);
  Calculate();
  const int32_t width = view_->OptionsView()->IndicatorWidth();
  ASSERT_GT(width, 0);
  EXPECT_EQ(ViewInfo()->ClientBounds().Left, site_left + width);
  EXPECT_EQ(Header()->GetItem(0)->BoundsRect.Left, site_left + width);
  EXPECT_EQ(Rows()->DataRow(0)->ExistingCell(0)->BoundsRect.Left, site_left + width);
  // Auto width shares what the indicator leaves.
  EXPECT_EQ(Header()->GetItem(3)->BoundsRect.Right, ViewInfo()->ClientBounds().Right);

  TlxGridIndicatorViewInfo* indicator = ViewInfo()->IndicatorViewInfo();
  ASSERT_NE(indicator, nullptr);
  EXPECT_EQ(indicator->BoundsRect.Left, site_left);
  EXPECT_EQ(indicator->BoundsRect.Top, Header()->BoundsRect.Top);
  // Item 0 belongs to the header and the rows follow from 1, so item n stands beside DataRow(n -
  // 1). A row cut by the bottom edge has an item too.
  ASSERT_EQ(indicator->ItemCount(), 1 + Rows()->PartVisibleCount);
  EXPECT_EQ(indicator->Items(0)->BoundsRect.Height(), Header()->Height);
  int32_t focused = 0;
  for (int32_t index = 1; index < indicator->ItemCount(); ++index) {
    // The unchecked cast is valid because the loop starts after the header's item, which is not a
    // row item.
    auto* item = static_cast<TlxGridIndicatorRowItemViewInfo*>(indicator->Items(index));
    EXPECT_EQ(item->BoundsRect.Top, item->RowViewInfo()->BoundsRect.Top);
    EXPECT_EQ(item->BoundsRect.Width(), width);
    if (item->GetIndicatorKind() == ikArrow) {
      ++focused;
      EXPECT_TRUE(item->RowViewInfo()->GridRecord()->IsFocused());
    } else {
      EXPECT_EQ(item->GetIndicatorKind(), ikNone);
    }
  }
  // The test sets no focus itself, so no arrow is accepted as well; two arrows are not.
  EXPECT_LE(focused, 1);
  const TRect item = indicator->Items(1)->BoundsRect;
  auto* hit =
      dynamic_cast<TlxGridRowIndicatorHitTest*>(ViewInfo()->GetHitTestAtPoint(TPoint(item.Left + 2, item.Top + 2)));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->GridRecord(), Rows()->DataRow(0)->GridRecord());
}

// Rows re-used by scrolling lie where a full calculation puts them.
TEST_F(TableLayoutTest, ScrolledRowsLieWhereAFullCalculationPutsThem) {
  UseFileListColumns(60);
  // Automatic width would fit the columns into the site and leave nothing to scroll sideways.
  view_->OptionsView()->SetColumnAutoWidth(false);
  Calculate();
  struct Placed {
    int32_t record;
    TRect bounds;
    TRect first_cell;
    // The record index is compared along with the bounds, so a re-used row in the right place but
    // with the wrong record also counts as a difference.
    bool operator==(const Placed&) const = default;
  };
  auto placed_rows = [&] {
    std::vector<Placed> rows;
    for (int32_t index = 0; index < Rows()->PartVisibleCount; ++index) {
      TlxGridDataRowViewInfo* row = Rows()->DataRow(index);
      // One missing row or cell empties the whole list, which then differs from a complete one;
      // the check that the full list is not empty keeps two failed lists from passing as equal.
      if (row == nullptr || row->ExistingCell(0) == nullptr)
        return std::vector<Placed>{};
      rows.push_back({row->GridRecord()->Index(), row->BoundsRect, row->ExistingCell(0)->BoundsRect});
    }
    return rows;
  };
  auto expect_same_as_full_calculation = [&](const char* what) {
    // The scrolled places have to be copied before Calculate(), which lays out the same rows
    // again.
    const std::vector<Placed> scrolled = placed_rows();
    Calculate();
    const std::vector<Placed> full = placed_rows();
    ASSERT_FALSE(full.empty()) << what;
    EXPECT_TRUE(scrolled == full) << what;
  };
  ScrollEachWay(expect_same_as_full_calculation);
  // The sideways scrolling ends 40 pixels to the right, so the first header cell starts that far
  // left of the client area: the header moves with the rows.
  EXPECT_EQ(Header()->GetItem(0)->BoundsRect.Left, ViewInfo()->ClientBounds().Left - 40);
}

// After moving pixels the site must look exactly as after a full repaint.
TEST_F(TableLayoutTest, ScrollingByMovingPixelsEqualsAFullRepaint) {
  UseFileListColumns(60);
  // Fixed column widths make the sideways scrolling possible here too.
  view_->OptionsView()->SetColumnAutoWidth(false);
  Calculate();
  ExpectScrollingEqualsFullRepaint();
}

}  // namespace grid_table_layout_win_test
