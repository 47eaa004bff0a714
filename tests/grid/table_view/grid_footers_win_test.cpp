// The view footer, group footers, the indicator's footer item and the row
// preview on a real grid over the file list's dataset in the flat look:
// heights, places under the columns, texts, hit tests, chosen pixels, a
// summary whose text fails while the view paints, and scrolling with a
// footer shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/summaries/data_summary.h"
#include "data/summaries/data_summary_items.h"
#include "editors/default_editors.h"
#include "editors/core/edit_repository.h"
#include "editors/edit_repository_items.h"
#include "editors/kinds/db_repository_items.h"
#include "grid/framework/grid_control_win.h"
#include "grid/table_view/grid_data_rows_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_footers_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/table_view/grid_preview_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "grid/framework/grid_view_controller_win.h"
#include "platform/rtl/exceptions.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/color.h"
#include "platform/toolkit/form.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/platform/db/file_list.h"
#include "tests/support/deref.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"

namespace grid_footers_win_test {

using grid_file_list_form::TPlainControllerView;
using TFooterView = TPlainControllerView;

// Footer texts and places are read from the view's layout, so a test first sets its summaries and
// options, then calls Calculate, and only then asks Footer or CellOf. After another Calculate the
// tests look the cells up again instead of keeping the old pointers.
class FootersTest : public grid_file_list_form::FlatFileListGridTest {
 protected:
  // The handler a test installs captures that test's locals by reference, and they are gone by
  // now. It is cleared before the base tears the grid down, so an error raised there cannot call
  // into them.
  void TearDown() override {
    Application->OnException = nullptr;
    FlatFileListGridTest::TearDown();
  }

  // The returned item doubles as the key for CellOf and TextOf, which find a cell by the address
  // of its summary item.
  TlxDataSummaryItem* AddFooterSummary(TlxGridColumn* column, TlxSummaryKind kind, const std::string& format) {
    return view_->DataController()->Summary().FooterSummaryItems().AddItem(column, spFooter, kind, format);
  }

  // The footer object is there even while the footer is hidden: its Height is then 0, so callers
  // tell the two states apart by height.
  TlxGridFooterViewInfo* Footer() const { return ViewInfo()->FooterViewInfo(); }
  // One text line in the footer's font. The preview tests measure with it too, so they count on
  // the preview's font having the same height.
  int32_t TextHeight() const { return ViewInfo()->GetFontHeight(Footer()->PaintParams().Font); }
  TlxCustomGridHitTest* HitTestAt(int32_t x, int32_t y) const { return ViewInfo()->GetHitTestAtPoint(TPoint(x, y)); }

  // The footer cell that shows `item`, or null.
  TlxGridFooterCellViewInfo* CellOf(TlxDataSummaryItem* item) const {
    // Compares addresses, not columns or kinds, so two summaries of one column are told apart.
    for (int32_t index = 0; index < Footer()->CellCount(); ++index)
      if (Footer()->Cells(index)->SummaryItem() == item)
        return Footer()->Cells(index);
    // A summary that was added but got no place ends here, such as the second one of a column
    // while FooterMultiSummaries is off.
    return nullptr;
  }

  // A missing cell and an empty text both give "". A test that expects "" has to show by other
  // means that the cell exists.
  std::string TextOf(TlxDataSummaryItem* item) const {
    TlxGridFooterCellViewInfo* cell = CellOf(item);
    std::string text;
    if (cell != nullptr)
      cell->GetText(text);
    return text;
  }
};

// Checks the footer from the outside in: its total height, its place between the rows and the
// site's bottom, then the texts and the insets of two cells.
TEST_F(FootersTest, FooterLiesBelowTheRowsWithEachSummaryUnderItsColumn) {
  UseFileListColumns(5);
  TlxDataSummaryItem* sum = AddFooterSummary(groesse_, skSum, "0");
  TlxDataSummaryItem* count = AddFooterSummary(nr_, skCount, "0");
  view_->OptionsView()->SetFooter(true);
  Calculate();

  TlxGridFooterViewInfo* footer = Footer();
  ASSERT_NE(footer, nullptr);
  ASSERT_TRUE(footer->GetVisible());
  // Flat look, one line: border 1, text + 4 + 2 cell borders, 2 cell
  // offsets, border 1, separator 1.
  EXPECT_EQ(footer->Height, 1 + (TextHeight() + 6 + 2) + 1 + 1);
  // Two summaries in different columns share one line; the line count grows with the summaries of
  // a single column, not with their total.
  EXPECT_EQ(footer->RowCount(), 1);
  const TRect site = ViewInfo()->SiteClientBounds();
  EXPECT_EQ(footer->BoundsRect.Bottom, site.Bottom);
  // ClientBounds is the room left for the rows. It ends where the footer starts, so the footer
  // takes its height away from them.
  EXPECT_EQ(footer->BoundsRect.Top, ViewInfo()->ClientBounds().Bottom);
  EXPECT_EQ(footer->BoundsRect.Left, Header()->BoundsRect.Left);
  EXPECT_EQ(footer->BoundsRect.Right, Header()->BoundsRect.Right);

  // The totals in these tests, 1500 over five files and 1000 with a maximum of 400 over four, fit
  // sizes of 100, 200, 300, 400 and 500.
  EXPECT_EQ(TextOf(sum), "1500");
  EXPECT_EQ(TextOf(count), "5");
  // Each cell lies under its header cell, inset by the cell offset; the
  // outer cells also inside the footer's borders.
  TlxGridFooterCellViewInfo* size_cell = CellOf(sum);
  TlxGridFooterCellViewInfo* nr_cell = CellOf(count);
  ASSERT_NE(size_cell, nullptr);
  ASSERT_NE(nr_cell, nullptr);
  // Header items stand in the order of the visible columns, hence the lookup by VisibleIndex and
  // not by the column's own index.
  const TRect size_header = Header()->GetItem(groesse_->VisibleIndex())->BoundsRect;
  // Cell offset of 1 on both sides: a header item from 300 to 400 would give a cell from 301 to
  // 399.
  EXPECT_EQ(size_cell->BoundsRect.Left, size_header.Left + 1);
  EXPECT_EQ(size_cell->BoundsRect.Right, size_header.Right - 1);
  // Separator 1, top border 1, cell offset 1.
  EXPECT_EQ(size_cell->BoundsRect.Top, footer->BoundsRect.Top + 1 + 1 + 1);
  EXPECT_EQ(size_cell->BoundsRect.Height(), TextHeight() + 6);
  // As the outermost cell it has to clear the footer's left border of 1 before its own offset of
  // 1, where an inner cell such as the size's has the offset alone.
  EXPECT_EQ(nr_cell->BoundsRect.Left, footer->BoundsRect.Left + 1 + 1);
  EXPECT_EQ(nr_cell->BoundsRect.Top, size_cell->BoundsRect.Top);
}

TEST_F(FootersTest, MultipleSummariesOfAColumnTakeOneLineEachOnlyWhenAllowed) {
  UseFileListColumns(4);
  TlxDataSummaryItem* sum = AddFooterSummary(groesse_, skSum, "0");
  TlxDataSummaryItem* maximum = AddFooterSummary(groesse_, skMax, "0");
  TlxDataSummaryItem* count = AddFooterSummary(nr_, skCount, "0");
  view_->OptionsView()->SetFooter(true);
  Calculate();
  // Without FooterMultiSummaries only the first summary of a column shows.
  EXPECT_EQ(Footer()->RowCount(), 1);
  EXPECT_NE(CellOf(sum), nullptr);
  EXPECT_EQ(CellOf(maximum), nullptr);
  // Kept from the first layout, so the second can be compared with it and the difference is the
  // added line alone.
  const int32_t one_line = Footer()->Height;

  view_->OptionsView()->SetFooterMultiSummaries(true);
  Calculate();
  // Asserted, not expected: the lines below dereference the cell of the maximum, which exists just
  // when the second line does.
  ASSERT_EQ(Footer()->RowCount(), 2);
  ASSERT_NE(CellOf(maximum), nullptr);
  const int32_t line = Footer()->LineHeight();
  // Separator and borders are counted once however many lines there are. With a text height of 13
  // a line is 21, one line makes a footer of 24 and two make 45.
  EXPECT_EQ(Footer()->Height, one_line + line);
  EXPECT_EQ(CellOf(maximum)->BoundsRect.Top, CellOf(sum)->BoundsRect.Top + line);
  // The Nr. column has a single summary, which stays on the first line and leaves the place below
  // it empty.
  EXPECT_EQ(CellOf(count)->BoundsRect.Top, CellOf(sum)->BoundsRect.Top);
  EXPECT_EQ(TextOf(sum), "1000");
  EXPECT_EQ(TextOf(maximum), "400");
  EXPECT_EQ(ViewInfo()->ClientBounds().Bottom, Footer()->BoundsRect.Top);
}

TEST_F(FootersTest, AutoHeightWrapsALongSummaryOnlyWhileTheFooterHasOneLine) {
  UseFileListColumns(5);
  // The quoted part of the format is literal text put before the number. It makes the text too
  // wide for the size column, which is what forces the wrap.
  AddFooterSummary(groesse_, skSum, "'Summe aller Dateigrößen in Bytes: '0");
  view_->OptionsView()->SetFooter(true);
  Calculate();
  // Text height plus 6 for the cell and 2 for its offsets; LineHeight leaves out the footer's
  // separator and borders.
  const int32_t one_line = TextHeight() + 6 + 2;
  EXPECT_EQ(Footer()->LineHeight(), one_line);

  view_->OptionsView()->SetFooterAutoHeight(true);
  Calculate();
  const int32_t wrapped = Footer()->LineHeight();
  EXPECT_GT(wrapped, one_line);
  // The 8 is the same 6 + 2 that a single line adds. At a text height of 13, three wrapped lines
  // would give 39 + 8 = 47.
  EXPECT_EQ((wrapped - 8) % TextHeight(), 0) << "whole text lines";
  EXPECT_EQ(Footer()->Height, 1 + wrapped + 1 + 1);

  // Two summary lines: every line is one text line high again.
  view_->OptionsView()->SetFooterMultiSummaries(true);
  // Allowing several summaries changes nothing until a column has two, so the second one is needed
  // to reach two lines. FooterAutoHeight stays on and the long text stays in place, yet the wrap
  // is gone.
  AddFooterSummary(groesse_, skMax, "0");
  Calculate();
  EXPECT_EQ(Footer()->RowCount(), 2);
  EXPECT_EQ(Footer()->LineHeight(), one_line);
}

TEST_F(FootersTest, HitTestsNameTheCellItsSummaryOrOnlyTheColumnUnderAnEmptyPlace) {
  UseFileListColumns(3);
  TlxDataSummaryItem* sum = AddFooterSummary(groesse_, skSum, "0");
  view_->OptionsView()->SetFooter(true);
  Calculate();
  const TRect cell = test_support::Deref(CellOf(sum)).BoundsRect;
  // The cast gives null both when nothing is hit and when the hit is of another class; the
  // assertion after it catches both.
  auto* on_cell = dynamic_cast<TlxGridFooterCellHitTest*>(HitTestAt(cell.Left + 3, cell.Top + 3));
  ASSERT_NE(on_cell, nullptr);
  EXPECT_EQ(on_cell->Column, groesse_);
  EXPECT_EQ(on_cell->SummaryItem, sum);

  // Under "Datei" there is no summary: the place still names the column.
  const TRect datei_header = Header()->GetItem(datei_->VisibleIndex())->BoundsRect;
  // The x comes from the header item, as this column has no footer cell to ask, and the y from the
  // sum's cell, so the point lies on the same summary line.
  auto* empty = dynamic_cast<TlxGridFooterCellHitTest*>(HitTestAt(datei_header.Left + 5, cell.Top + 3));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->Column, datei_);
  EXPECT_EQ(empty->SummaryItem, nullptr);

  // The separator belongs to the footer as a whole.
  TlxCustomGridHitTest* separator = HitTestAt(cell.Left + 3, Footer()->BoundsRect.Top);
  ASSERT_NE(separator, nullptr);
  // Compares the exact class. A dynamic_cast would also let through a class derived from it.
  EXPECT_EQ(separator->ClassType(), &TlxGridFooterHitTest::kClass);
}

TEST_F(FootersTest, FooterWithoutSummariesShowsOneEmptyLineThatStillNamesColumns) {
  UseFileListColumns(3);
  view_->OptionsView()->SetFooter(true);
  Calculate();
  EXPECT_EQ(Footer()->CellCount(), 0);
  EXPECT_EQ(Footer()->RowCount(), 1);
  // The same height as a line with summaries, so adding the first summary does not move the rows.
  EXPECT_EQ(Footer()->Height, 1 + (TextHeight() + 6 + 2) + 1 + 1);
  const TRect datum_header = Header()->GetItem(datum_->VisibleIndex())->BoundsRect;
  auto* hit = dynamic_cast<TlxGridFooterCellHitTest*>(
      HitTestAt(datum_header.Left + 5, Footer()->BoundsRect.Top + Footer()->Height / 2));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->Column, datum_);
  EXPECT_EQ(hit->SummaryItem, nullptr);

  // Hidden again: no height, the rows reach the site's bottom.
  view_->OptionsView()->SetFooter(false);
  // The switch shows in the bounds after a new layout, hence Calculate before they are read.
  Calculate();
  EXPECT_EQ(Footer()->Height, 0);
  EXPECT_EQ(ViewInfo()->ClientBounds().Bottom, ViewInfo()->SiteClientBounds().Bottom);
}

// Samples single pixels at the middle of each edge, away from the corners where two edges meet.
TEST_F(FootersTest, FooterPaintsItsSeparatorBordersCellFramesAndText) {
  UseFileListColumns(5);
  TlxDataSummaryItem* sum = AddFooterSummary(groesse_, skSum, "0");
  view_->OptionsView()->SetFooter(true);
  Calculate();
  const test_support::WindowPixels pixels = Pixels();
  const COLORREF shadow = ColorToColorRef(clBtnShadow);
  const COLORREF highlight = ColorToColorRef(clBtnHighlight);
  const TRect footer = Footer()->BoundsRect;
  const int middle_x = (footer.Left + footer.Right) / 2;
  // The 1 skips the separator, which lies above the bordered part of the footer.
  const int middle_y = (footer.Top + 1 + footer.Bottom) / 2;
  EXPECT_EQ(pixels.At(middle_x, footer.Top), shadow) << "separator";
  // Light at the top and left, dark at the bottom and right: the footer looks raised. Its cells
  // have the two colours the other way round and look sunken.
  EXPECT_EQ(pixels.At(middle_x, footer.Top + 1), highlight) << "top border";
  EXPECT_EQ(pixels.At(footer.Left, middle_y), highlight) << "left border";
  EXPECT_EQ(pixels.At(middle_x, footer.Bottom - 1), shadow) << "bottom border";
  EXPECT_EQ(pixels.At(footer.Right - 1, middle_y), shadow) << "right border";

  TlxGridFooterCellViewInfo* cell = CellOf(sum);
  const TRect bounds = cell->BoundsRect;
  const int cell_y = (bounds.Top + bounds.Bottom) / 2;
  EXPECT_EQ(pixels.At(bounds.Left, cell_y), shadow) << "cell's left edge";
  EXPECT_EQ(pixels.At(bounds.Right - 1, cell_y), highlight) << "cell's right edge";
  // The text "1500" leaves pixels of the text colour in the text area and
  // none outside the cells.
  const COLORREF text_color = ColorToColorRef(cell->PaintParams().TextColor);
  // Counts pixels that match the text colour exactly; blended ones at the edges of glyphs do not
  // count, so the test asks for just more than 10.
  int text_pixels = 0;
  for (int y = cell->TextAreaBounds.Top; y < cell->TextAreaBounds.Bottom; ++y)
    for (int x = cell->TextAreaBounds.Left; x < cell->TextAreaBounds.Right; ++x)
      text_pixels += pixels.At(x, y) == text_color ? 1 : 0;
  EXPECT_GT(text_pixels, 10);
  const COLORREF background = ColorToColorRef(Footer()->PaintParams().Color);
  const TRect datei = Header()->GetItem(datei_->VisibleIndex())->BoundsRect;
  // Same height as the checks of the cell's edges, but under a column without a summary, where the
  // footer's own colour must show.
  EXPECT_EQ(pixels.At((datei.Left + datei.Right) / 2, cell_y), background) << "no cell under Datei";
}

TEST_F(FootersTest, IndicatorCarriesAFooterItemBesideTheFooter) {
  UseFileListColumns(5);
  AddFooterSummary(groesse_, skSum, "0");
  view_->OptionsView()->SetFooter(true);
  view_->OptionsView()->SetIndicator(true);
  Calculate();
  TlxGridIndicatorViewInfo* indicator = ViewInfo()->IndicatorViewInfo();
  ASSERT_NE(indicator, nullptr);
  const TRect footer = Footer()->BoundsRect;
  // The indicator runs along the full height from the header to the footer's end, and the footer
  // starts to its right instead of below it.
  EXPECT_EQ(indicator->BoundsRect.Top, Header()->BoundsRect.Top);
  EXPECT_EQ(indicator->BoundsRect.Bottom, footer.Bottom);
  EXPECT_EQ(footer.Left, indicator->BoundsRect.Right);
  // Header item, footer item, then one item per row.
  ASSERT_EQ(indicator->ItemCount(), 2 + Rows()->PartVisibleCount);
  // Index 1 because the footer's item comes right after the header's and before those of the rows.
  // Code that maps a row to its indicator item has to add 2 while the footer is shown.
  auto* item = dynamic_cast<TlxGridIndicatorFooterItemViewInfo*>(indicator->Items(1));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->BoundsRect,
            TRect(indicator->BoundsRect.Left, footer.Top, indicator->BoundsRect.Right, footer.Bottom));
  TRect separator;
  // It has the same top and height as the footer's own separator, so the two draw one unbroken
  // line.
  item->GetSeparatorBounds(separator);
  EXPECT_EQ(separator, TRect(item->BoundsRect.Left, footer.Top, item->BoundsRect.Right, footer.Top + 1));
  // Four pixels down is past the separator and the border. The hit still names the indicator, not
  // the footer beside it.
  TlxCustomGridHitTest* hit = HitTestAt(item->BoundsRect.Left + 2, item->BoundsRect.Top + 4);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->ClassType(), &TlxGridIndicatorHitTest::kClass);

  const test_support::WindowPixels pixels = Pixels();
  EXPECT_EQ(pixels.At(item->BoundsRect.Left + 2, footer.Top), ColorToColorRef(clBtnShadow)) << "separator";
  EXPECT_EQ(pixels.At(item->BoundsRect.Left + 2, footer.Bottom - 1), ColorToColorRef(clBtnShadow)) << "bottom border";
}

// A summary whose text fails while the view lays out and paints: the cell
// shows what it has, the error reaches the handler once, after the paint,
// and later paints do not report it again until the text works once more.
TEST_F(FootersTest, SummaryTextErrorReachesTheHandlerOnceAfterThePaint) {
  UseFileListColumns(5);
  TlxDataSummaryItem* sum = AddFooterSummary(groesse_, skSum, "0");
  // Captured by reference below, so the test can switch the failure on and off without setting a
  // new handler.
  bool failing = true;
  sum->OnGetText = [&failing](TlxDataSummaryItem*, const Variant&, bool, std::string& text) {
    // Set before the throw on purpose: while the handler fails, this half-finished text must not
    // come back from GetText, and once it works the same text must.
    text = "partial";
    if (failing)
      throw Exception("Formatfehler");
  };
  std::vector<std::string> reported;
  bool reported_inside_paint = false;
  Application->OnException = [&](TObject*, const Exception& error) {
    reported.push_back(error.Message());
    // Read while the handler runs and kept with |=, so one report during a paint is enough to fail
    // the test even if later ones come at the right time.
    reported_inside_paint |= view_->Site()->ControlState().Contains(csCustomPaint);
  };
  view_->OptionsView()->SetFooter(true);
  Calculate();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], "Formatfehler");
  EXPECT_FALSE(reported_inside_paint);
  // The handler had already written "partial" when it threw, yet the cell gives an empty text.
  // This extra read must not add a report either; the count further down is still 1.
  EXPECT_EQ(TextOf(sum), "");
  // The cell is still painted with its frame.
  const TRect bounds = CellOf(sum)->BoundsRect;
  EXPECT_EQ(Pixels().At(bounds.Left, (bounds.Top + bounds.Bottom) / 2), ColorToColorRef(clBtnShadow));

  // Paints and lays out again with the text still failing, so both ways of asking for it get a
  // chance to repeat the report.
  Repaint();
  Calculate();
  Repaint();
  EXPECT_EQ(reported.size(), 1u) << "the same error again";

  // One layout with a working text ends the silence. The next failure then counts as new and
  // brings the reports to 2, though the message is the same.
  failing = false;
  Calculate();
  EXPECT_EQ(TextOf(sum), "partial");
  failing = true;
  Calculate();
  EXPECT_EQ(reported.size(), 2u) << "failing again after it worked is news";
}

// With the indicator too: its row items must follow the rows that
// scrolling re-uses or replaces.
TEST_F(FootersTest, ScrollingWithAFooterShownEqualsAFullRepaint) {
  UseFileListColumns(60);
  AddFooterSummary(groesse_, skSum, "0");
  AddFooterSummary(nr_, skCount, "0");
  // With automatic width off the columns keep their own widths instead of being fitted to the
  // site.
  view_->OptionsView()->SetColumnAutoWidth(false);
  view_->OptionsView()->SetFooter(true);
  view_->OptionsView()->SetIndicator(true);
  Calculate();
  ExpectScrollingEqualsFullRepaint();
  // Footer cells are placed from the header items, so after scrolling both must still start at the
  // same x, or the summaries would stand under the wrong columns.
  EXPECT_EQ(Footer()->BoundsRect.Left, Header()->BoundsRect.Left);
}

// --- preview --------------------------------------------------------------------------------

TEST_F(FootersTest, PreviewBandSitsBelowOrAboveTheCellsAndGrowsTheRow) {
  UseFileListColumns(5);
  view_->OptionsView()->SetGridLines(glBoth);
  TlxGridPreview* preview = view_->Preview();
  preview->SetColumn(datei_);
  // A fixed height of MaxLineCount lines, here one, so the length of a file name has no say in the
  // numbers below.
  preview->SetAutoHeight(false);
  preview->SetMaxLineCount(1);
  preview->SetVisible(true);
  Calculate();
  // Height of the cells alone. The preview comes on top of it, and the row's total is checked as
  // the sum of both.
  const int32_t data_row_height = Rows()->DataRowHeight;
  TlxGridDataRowViewInfo* row = Rows()->DataRow(0);
  ASSERT_NE(row, nullptr);
  TlxGridPreviewCellViewInfo* cell = row->PreviewViewInfo();
  ASSERT_NE(cell, nullptr);
  const int32_t preview_height = TextHeight() + 4 + 1;
  EXPECT_EQ(cell->BoundsRect.Height(), preview_height);
  EXPECT_EQ(row->BoundsRect.Height(), data_row_height + preview_height);
  EXPECT_EQ(row->CellsAreaBounds.Top, row->BoundsRect.Top);
  EXPECT_EQ(cell->BoundsRect.Top, row->CellsAreaBounds.Bottom);
  // The cells keep their height; the row grows instead of sharing its space with the preview.
  EXPECT_EQ(row->ExistingCell(0)->BoundsRect.Height(), data_row_height);
  EXPECT_EQ(cell->BoundsRect.Left, row->CellsAreaBounds.Left);
  EXPECT_EQ(cell->BoundsRect.Right, row->CellsAreaBounds.Right);
  TRect text_area;
  cell->GetTextAreaBounds(text_area);
  // The text starts 20 in from the left of the band, far more than the few pixels on the right.
  // The pixel check below relies on this strip being free of text.
  EXPECT_EQ(text_area.Left, cell->BoundsRect.Left + 20);
  EXPECT_EQ(text_area.Right, cell->BoundsRect.Right - 1 - 5);
  EXPECT_EQ(Rows()->DataRow(1)->BoundsRect.Top, row->BoundsRect.Bottom);
  auto* hit = dynamic_cast<TlxGridPreviewHitTest*>(HitTestAt(text_area.Left + 4, text_area.Top + 2));
  ASSERT_NE(hit, nullptr);
  // The hit leads back to the record of the row the preview belongs to.
  EXPECT_EQ(hit->GridRecord(), row->GridRecord());

  // The file name is drawn from the left indent on; nothing of it left
  // of that.
  const test_support::WindowPixels pixels = Pixels();
  const COLORREF text_color = ColorToColorRef(cell->PaintParams().TextColor);
  int inside = 0;
  int left_of_indent = 0;
  for (int y = text_area.Top; y < text_area.Bottom; ++y) {
    // Scans the indent strip and the text area separately. The first must have no text pixel at
    // all, which would catch a text drawn from the cell's edge.
    for (int x = cell->BoundsRect.Left; x < text_area.Left; ++x)
      left_of_indent += pixels.At(x, y) == text_color ? 1 : 0;
    for (int x = text_area.Left; x < text_area.Right; ++x)
      inside += pixels.At(x, y) == text_color ? 1 : 0;
  }
  EXPECT_GT(inside, 10);
  EXPECT_EQ(left_of_indent, 0);

  preview->SetPlace(prTop);
  Calculate();
  // Row and cell are fetched again after the layout; the pointers from before it are not used any
  // more.
  row = Rows()->DataRow(0);
  cell = row->PreviewViewInfo();
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->BoundsRect.Top, row->BoundsRect.Top);
  EXPECT_EQ(row->CellsAreaBounds.Top, cell->BoundsRect.Bottom);
  EXPECT_EQ(row->ExistingCell(0)->BoundsRect.Top, cell->BoundsRect.Bottom);
}

TEST_F(FootersTest, AutoHeightPreviewWrapsItsTextUpToTheLineLimit) {
  UseFileListColumns(3);
  files_->cds->First();
  files_->cds->Edit();
  // Four words of 25 characters each: "C:\" with 22 x, 25 y, 25 z, and 21 w with ".pdf". The
  // spaces between them are the places to break.
  files_->datei->SetAsString("C:\\" + std::string(22, 'x') + " " + std::string(25, 'y') + " " + std::string(25, 'z') +
                             " " + std::string(21, 'w') + ".pdf");
  files_->cds->Post();
  // Narrow enough that two of the words do not fit side by side, so each takes a line of its own.
  grid_->SetBounds(10, 10, 240, 300);
  TlxGridPreview* preview = view_->Preview();
  preview->SetColumn(datei_);
  preview->SetVisible(true);
  // A limit of 0 means no limit, which is why that case expects all four lines.
  struct Case {
    int32_t max_lines;
    int32_t expected_lines;
  };
  // Four words each wider than a line: four lines, cut at the limit.
  for (const Case& test : {Case{3, 3}, Case{0, 4}, Case{1, 1}}) {
    SCOPED_TRACE(test.max_lines);
    preview->SetMaxLineCount(test.max_lines);
    Calculate();
    // Searches by record index, as the edited record need not be the first row laid out; places
    // without a data row give null and are skipped.
    TlxGridDataRowViewInfo* row = nullptr;
    for (int32_t index = 0; index < Rows()->PartVisibleCount && row == nullptr; ++index)
      if (Rows()->DataRow(index) != nullptr && Rows()->DataRow(index)->GridRecord()->RecordIndex() == 0)
        row = Rows()->DataRow(index);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->PreviewViewInfo(), nullptr);
    // At a text height of 13 the cases give 3 * 13 + 5 = 44, 4 * 13 + 5 = 57 and 13 + 5 = 18.
    EXPECT_EQ(row->PreviewViewInfo()->BoundsRect.Height(), test.expected_lines * TextHeight() + 4 + 1);
  }
}

}  // namespace grid_footers_win_test

namespace grid_footers_win_test {

// Group rows stand in with the plainest row view info: their own layout is
// not what is tested here, only the data rows that close groups.
class TStandInGroupRowViewInfo : public TlxCustomGridRowViewInfo {
 public:
  // Names a construct function because the row hands out just the class, through GetViewInfoClass,
  // and the instance is made from that.
  static constexpr TClass kClass{"TStandInGroupRowViewInfo", &TlxCustomGridRowViewInfo::kClass,
                                 &ConstructInstance<TStandInGroupRowViewInfo>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridRowViewInfo::TlxCustomGridRowViewInfo;
  // As tall as the cells of a data row, so group rows take up real space and the data rows below
  // them are laid out at believable places.
  int32_t CalculateHeight() override { return RowsViewInfo()->DataRowHeight + GetNonContentHeight(); }
};

// Still a real group row, with the inherited grouping; it differs in the view info class it asks
// for. Its kClass needs no construct function, as TStandInViewData creates it directly.
class TStandInGroupRow : public TlxGridGroupRow {
 public:
  static constexpr TClass kClass{"TStandInGroupRow", &TlxGridGroupRow::kClass};
  const TClass* ClassType() const override { return &kClass; }
  using TlxGridGroupRow::TlxGridGroupRow;
  const TClass* GetViewInfoClass() const override { return &TStandInGroupRowViewInfo::kClass; }
};

class TStandInViewData : public TlxGridViewData {
 public:
  static constexpr TClass kClass{"TStandInViewData", &TlxGridViewData::kClass, &ConstructInstance<TStandInViewData>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxGridViewData::TlxGridViewData;

 protected:
  std::unique_ptr<TlxCustomGridRecord> CreateRecordOfClass(const TClass* record_class, const TlxRowInfo& row_info,
                                                           int32_t index) override {
    // Swaps the class for plain group rows alone. Data rows go on to the base and are the real
    // ones, which the tests need for their footers.
    if (record_class == &TlxGridGroupRow::kClass)
      return std::make_unique<TStandInGroupRow>(this, row_info, index);
    return TlxGridViewData::CreateRecordOfClass(record_class, row_info, index);
  }
};

class TGroupedView : public TFooterView {
 public:
  static constexpr TClass kClass{"TGroupedView", &TFooterView::kClass, &lxConstructGridView<TGroupedView>};
  const TClass* ClassType() const override { return &kClass; }
  using TFooterView::TFooterView;
  const TClass* GetViewDataClass() const override { return &TStandInViewData::kClass; }
};

// Each test calls SetUpGroups first; it adds the files, columns and grouping that the helpers here
// read.
class GroupFootersTest : public FootersTest {
 protected:
  // Two grouping levels, date then size; the view's records read
  // A, A/100, r1, r2, A/200, r3, B, B/100, r4.
  TlxGridDBTableView* CreateView() override { return lxCreateGridView<TGroupedView>(form_); }

  // Three files on date a, two of size 100 and one of 200, and one file on date b. The last
  // argument of Add is the key, which the Nr. column shows.
  void SetUpGroups(TlxGridGroupFootersMode mode) {
    const TDateTime a = EncodeDate(2024, 3, 1);
    const TDateTime b = EncodeDate(2024, 3, 2);
    files_->Add("C:\\r1.pdf", 100, a, 1);
    files_->Add("C:\\r2.pdf", 100, a, 2);
    files_->Add("C:\\r3.pdf", 200, a, 3);
    files_->Add("C:\\r4.pdf", 100, b, 4);
    view_->OptionsView()->SetGroupByBox(false);
    nr_ = AddColumn("Nr.", "Sortkey", 46);
    datei_ = AddColumn("Datei", "Datei", 200);
    groesse_ = AddColumn("Größe", "Groesse", 114);
    datum_ = AddColumn("Datum", "Datum", 107);
    // Index 0 is the outer level and 1 the inner one; the tests' GroupLevel values follow this
    // numbering.
    datum_->SetGroupIndex(0);
    groesse_->SetGroupIndex(1);
    view_->OptionsView()->SetGroupFooters(mode);
    // A default group summary is one item that serves the groups of both levels, so count_ is the
    // item found in each footer while the number differs by group.
    count_ = view_->DataController()->Summary().DefaultGroupSummaryItems().AddItem(nr_, spFooter, skCount, "0");
    // Data rows of a collapsed group are not among the view's rows, and DataRowOf would find none
    // of them. The groups have to exist before they can be expanded.
    view_->DataController()->Groups().FullExpand();
    Calculate();
  }

  // The laid-out data row of a file key, or null.
  TlxGridDataRowViewInfo* DataRowOf(int32_t key) const {
    for (int32_t index = 0; index < Rows()->PartVisibleCount; ++index) {
      // Null for a group row, which also takes an index among the visible rows.
      TlxGridDataRowViewInfo* row = Rows()->DataRow(index);
      if (row != nullptr && row->GridRecord()->GetDisplayText(nr_->Index()) == std::to_string(key))
        return row;
    }
    // Also the result for a file whose row is outside the laid-out part, so a test asserts the row
    // before using it, or knows it is in view.
    return nullptr;
  }

  static std::string CountText(TlxGridRowFooterViewInfo* footer) {
    // SetUpGroups adds one summary, so a footer has one cell. Any other number gives a text that
    // matches no expected count.
    if (footer->CellCount() != 1)
      return "no cell";
    std::string text;
    footer->Cells(0)->GetText(text);
    return text;
  }

  TlxDataSummaryItem* count_ = nullptr;
};

TEST_F(GroupFootersTest, FootersCloseEachGroupInnermostFirstIndentedToTheirLevel) {
  SetUpGroups(gfVisibleWhenExpanded);
  struct Case {
    int32_t key;
    std::vector<std::string> counts;  // innermost first
  };
  // File 1 is followed by file 2 in the same size group and closes nothing. File 2 closes A/100
  // with 2 files. File 3 closes A/200 with 1 and then A with 3. File 4 closes B/100 and B with 1
  // each.
  const Case cases[] = {{1, {}}, {2, {"2"}}, {3, {"1", "3"}}, {4, {"1", "1"}}};
  const int32_t indent = ViewInfo()->LevelIndent;
  // With an indent of 0 the left edges of both levels would be equal and the check of the
  // indentation would prove nothing.
  ASSERT_GT(indent, 0);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.key);
    TlxGridDataRowViewInfo* row = DataRowOf(test.key);
    ASSERT_NE(row, nullptr);
    TlxGridRowFootersViewInfo* footers = row->FootersViewInfo();
    // Stops here on a mismatch, as the loop below uses the footer's index to read from counts.
    ASSERT_EQ(footers->Count(), static_cast<int32_t>(test.counts.size()));
    int32_t top = row->CellsAreaBounds.Bottom;
    for (int32_t index = 0; index < footers->Count(); ++index) {
      TlxGridRowFooterViewInfo* footer = footers->Items(index);
      EXPECT_EQ(CountText(footer), test.counts[static_cast<size_t>(index)]) << index;
      // The inner group's footer is indented by two levels, the outer by one.
      EXPECT_EQ(footer->BoundsRect.Left, row->BoundsRect.Left + (2 - index) * indent) << index;
      EXPECT_EQ(footer->BoundsRect.Right, row->BoundsRect.Right) << index;
      EXPECT_EQ(footer->BoundsRect.Top, top) << index;
      // No separator: border, one line, border.
      EXPECT_EQ(footer->BoundsRect.Height(), 1 + footer->LineHeight() + 1) << index;
      // Each footer has to start where the one before it ended, so a gap or an overlap fails at
      // the footer that causes it.
      top = footer->BoundsRect.Bottom;
    }
    EXPECT_EQ(top, row->BoundsRect.Bottom);
    // The footers belong to the row's own height, so the next row starts below them without
    // knowing of them.
    EXPECT_EQ(row->BoundsRect.Height(), Rows()->DataRowHeight + footers->GetHeight());
  }
  // The count lies under its column, inside the footer's border.
  TlxGridRowFooterViewInfo* inner = DataRowOf(2)->FootersViewInfo()->Items(0);
  TlxGridFooterCellViewInfo* cell = inner->Cells(0);
  EXPECT_EQ(cell->BoundsRect.Left, inner->BoundsRect.Left + 1 + 1);
  // The right edge follows the header while the left follows the indented footer, so the cell is
  // narrower than its column by the indent.
  EXPECT_EQ(cell->BoundsRect.Right, Header()->GetItem(nr_->VisibleIndex())->BoundsRect.Right - 1);
  auto* hit =
      dynamic_cast<TlxGridGroupFooterCellHitTest*>(HitTestAt(cell->BoundsRect.Left + 2, cell->BoundsRect.Top + 2));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->Column, nr_);
  EXPECT_EQ(hit->SummaryItem, count_);
  // The top right corner lies on the border, outside the cells, so the hit names the group footer
  // as a whole.
  TlxCustomGridHitTest* border = HitTestAt(inner->BoundsRect.Right - 1, inner->BoundsRect.Top);
  ASSERT_NE(border, nullptr);
  EXPECT_EQ(border->ClassType(), &TlxGridGroupFooterHitTest::kClass);
  // Group footers are the rows' own: the view's parts do not list them.
  for (int32_t index = 0; index < ViewInfo()->PartCount(); ++index)
    EXPECT_EQ(dynamic_cast<TlxGridRowFooterViewInfo*>(ViewInfo()->Parts(index)), nullptr);
}

TEST_F(GroupFootersTest, InvisibleAndAlwaysVisibleModes) {
  SetUpGroups(gfInvisible);
  // The row keeps its footers object in this mode, with no items in it, so callers can ask for the
  // count without a null check.
  EXPECT_EQ(DataRowOf(3)->FootersViewInfo()->Count(), 0);
  EXPECT_EQ(DataRowOf(3)->BoundsRect.Height(), Rows()->DataRowHeight);

  // Always visible counts the footer levels from 1: the row that closes
  // both groups has levels 1 (the inner group) and 2 (the outer).
  view_->OptionsView()->SetGroupFooters(gfAlwaysVisible);
  Calculate();
  TlxGridRowFootersViewInfo* footers = DataRowOf(3)->FootersViewInfo();
  ASSERT_EQ(footers->Count(), 2);
  // Level and GroupLevel run in opposite directions here: the inner group is Level 1 and
  // GroupLevel 1, the outer is Level 2 and GroupLevel 0.
  EXPECT_EQ(footers->Items(0)->Level(), 1);
  EXPECT_EQ(footers->Items(1)->Level(), 2);
  EXPECT_EQ(footers->Items(0)->GroupLevel(), 1);
  EXPECT_EQ(footers->Items(1)->GroupLevel(), 0);

  // A grouped column without group footers closes none.
  view_->OptionsView()->SetGroupFooters(gfVisibleWhenExpanded);
  // Turns off the footers of the inner level's column. File 3 still closes both groups, but just
  // the footer of the date group is left.
  groesse_->Options()->SetGroupFooters(false);
  Calculate();
  footers = DataRowOf(3)->FootersViewInfo();
  ASSERT_EQ(footers->Count(), 1);
  EXPECT_EQ(footers->Items(0)->GroupLevel(), 0);
}

}  // namespace grid_footers_win_test
