// The rows of a table view beyond plain data rows, on a real grid over the
// file list's dataset: group rows (caption, level indents, expanding by a
// click and by keys, summaries), the print run's read order with groups,
// master rows with their details site, cell merging, the new-item and
// filter rows above the data rows, hit tests through the grid's top details
// site, and scrolling with groups expanded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/summaries/data_summary.h"
#include "data/summaries/data_summary_items.h"
#include "editors/default_editors.h"
#include "editors/core/edit_repository.h"
#include "editors/edit_repository_items.h"
#include "editors/kinds/memo/memo_properties.h"
#include "editors/kinds/db_repository_items.h"
#include "grid/framework/grid_control_win.h"
#include "grid/table_view/grid_data_rows_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_group_rows_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/table_view/grid_master_rows_win.h"
#include "grid/framework/grid_deferred_errors.h"
#include "grid/framework/grid_details_site_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "grid/framework/grid_view_controller_win.h"
#include "tabs/tab.h"
#include "tabs/tabs.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/color.h"
#include "platform/toolkit/form.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/platform/db/file_list.h"
#include "tests/support/deref.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"

namespace grid_rows_win_test {

struct TFile {
  double size;
  int day;
};

// The main window's kind of grid, flat, with the table view's own
// controller: groups expand by their buttons and by keys.
class RowsTest : public grid_file_list_form::FlatFileListGridTest {
 protected:
  TBounds FormBounds() const override { return {40, 40, 700, 460}; }
  TBounds GridBounds() const override { return {10, 10, 620, 360}; }
  TlxGridDBTableView* CreateView() override { return FileListGridFixture::CreateView(); }

  // The main window's columns over the given files: numbered as
  // AddNumberedFiles numbers them, with their own sizes and days.
  void UseFiles(const std::vector<TFile>& files) {
    int key = 1;
    for (const TFile& file : files) {
      files_->Add("C:\\f" + std::to_string(key) + ".pdf", file.size, EncodeDate(2024, 1, file.day), key);
      ++key;
    }
    // The grid follows the cursor, which each row added leaves on itself.
    files_->cds->First();
    UseFileListColumns(0);  // the columns, over no further numbered files
  }

  void GroupBySize() {
    view_->BeginUpdate();
    groesse_->SetGroupIndex(0);
    view_->EndUpdate();
  }

  // Seven groups of sizes, all expanded: rows of two heights, more than
  // fit on a page.
  void ShowSixtyFilesGroupedBySizeAndExpanded() {
    std::vector<TFile> files;
    for (int index = 0; index < 60; ++index)
      files.push_back({100.0 * (index % 7), 1 + index % 28});
    UseFiles(files);
    view_->OptionsView()->SetColumnAutoWidth(false);
    GroupBySize();
    view_->ViewData()->Expand(true);
    Calculate();
  }

  TlxCustomGridTableViewData* ViewData() const { return view_->ViewData(); }
  TlxGridGroupRowViewInfo* GroupRow(int32_t index) const {
    return dynamic_cast<TlxGridGroupRowViewInfo*>(Rows()->ExistingItem(index));
  }

  static TPoint Center(const TRect& rect) { return TPoint(rect.Left + rect.Width() / 2, rect.Top + rect.Height() / 2); }

  void ClickSite(const TPoint& point) {
    test_support::InputClick(view_->Site()->WindowHandle(), POINT{point.X, point.Y});
    test_support::PumpMessagesUntilIdle();
  }

  void PressKey(UINT key) {
    view_->Site()->SetFocus();
    test_support::PumpMessagesUntilIdle();
    test_support::InputKey(key);
    test_support::PumpMessagesUntilIdle();
  }
};

const std::vector<TFile> kGroupedFiles = {{100, 1}, {200, 2}, {100, 3}, {300, 4}, {200, 5}, {100, 6}};

TEST_F(RowsTest, GroupRowsShowTheirCaptionAndTheirDataRowsStartRightOfTheLevelIndent) {
  UseFiles(kGroupedFiles);
  GroupBySize();
  view_->ViewData()->Expand(true);
  Calculate();

  // Sorted by the grouped value: 100 (3 files), 200 (2), 300 (1).
  ASSERT_EQ(ViewData()->RecordCount(), 3 + 6);
  TlxGridGroupRowViewInfo* first = GroupRow(0);
  ASSERT_NE(first, nullptr);
  const std::string caption = first->CellViewInfo()->DisplayText();
  EXPECT_EQ(caption.rfind("Größe : ", 0), 0u) << caption;
  EXPECT_NE(caption.find("100"), std::string::npos) << caption;
  ASSERT_NE(GroupRow(4), nullptr);
  EXPECT_NE(GroupRow(4)->CellViewInfo()->DisplayText().find("200"), std::string::npos);

  // The flat look's level indent is 17; data rows of level 1 start there,
  // under the first column header, which gives the indent to its column.
  const int32_t indent = ViewInfo()->LevelIndent;
  EXPECT_EQ(indent, 17);
  const int32_t client_left = ViewInfo()->ClientBounds().Left;
  EXPECT_EQ(first->CellViewInfo()->BoundsRect.Left, client_left);
  TlxGridDataRowViewInfo* data = Rows()->DataRow(1);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->GridRecord()->Level(), 1);
  EXPECT_EQ(data->ExistingCell(0)->BoundsRect.Left, client_left + indent);
  EXPECT_EQ(Header()->GetItem(0)->GetRealLeft(), client_left + indent);
  // The group row is one text line high plus its grid line.
  EXPECT_EQ(first->BoundsRect.Height(), Rows()->GroupRowHeight);
  EXPECT_EQ(data->BoundsRect.Top, first->BoundsRect.Bottom);

  // The expand button sits 3 pixels in, on the caption's row, and the
  // caption text starts right of it.
  const TRect button = first->ExpandButtonBounds;
  EXPECT_EQ(button.Left, first->BoundsRect.Left + 3);
  EXPECT_EQ(button.Width(), ViewInfo()->ExpandButtonSize());
  TRect text_area;
  first->CellViewInfo()->GetTextAreaBounds(text_area);
  EXPECT_GE(text_area.Left, first->BoundsRect.Left + indent);
  // Hit tests: the button, the caption, and the indent beside a data row.
  auto* button_hit = ViewInfo()->GetHitTestAtPoint(Center(button));
  ASSERT_NE(button_hit, nullptr);
  EXPECT_EQ(button_hit->ClassType(), &TlxGridExpandButtonHitTest::kClass);
  auto* caption_hit = dynamic_cast<TlxGridRecordHitTest*>(
      ViewInfo()->GetHitTestAtPoint(TPoint(text_area.Left + 5, first->BoundsRect.Top + 3)));
  ASSERT_NE(caption_hit, nullptr);
  EXPECT_EQ(caption_hit->GridRecord(), first->GridRecord());
  auto* indent_hit = ViewInfo()->GetHitTestAtPoint(TPoint(client_left + 5, data->BoundsRect.Top + 3));
  ASSERT_NE(indent_hit, nullptr);
  EXPECT_EQ(indent_hit->ClassType(), &TlxGridRowLevelIndentHitTest::kClass);

  // The indent beside a data row takes the group colour; the grid line
  // colour only at its right edge.
  const test_support::WindowPixels pixels = Pixels();
  TlxPaintParams group;
  view_->Styles()->GetGroupParams(nullptr, 0, group);
  EXPECT_EQ(pixels.At(client_left + 5, data->BoundsRect.Top + 3), ColorToColorRef(group.Color));
  EXPECT_EQ(pixels.At(client_left + indent - 1, data->BoundsRect.Top + 3),
            ColorToColorRef(view_->OptionsView()->GetGridLineColor()));
}

TEST_F(RowsTest, AGroupExpandsAndCollapsesByItsButtonAndByKeysWithTheViewDataAgreeing) {
  UseFiles(kGroupedFiles);
  GroupBySize();
  // The focused row's group opens with the grouping; start from all closed.
  view_->ViewData()->Collapse(true);
  Calculate();
  ASSERT_EQ(ViewData()->RecordCount(), 3);
  TlxGridGroupRowViewInfo* first = GroupRow(0);
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->GridRecord()->Expanded());

  // A click on the expand button opens the group: its three rows follow.
  const TRect button = first->ExpandButtonBounds;
  ClickSite(TPoint(button.Left + 1, button.Top + 1));
  ASSERT_EQ(ViewData()->RecordCount(), 6);
  EXPECT_TRUE(ViewData()->Records(0)->Expanded());
  for (int32_t index = 1; index <= 3; ++index)
    EXPECT_EQ(ViewData()->Records(index)->Level(), 1) << index;
  Calculate();
  ASSERT_NE(Rows()->DataRow(1), nullptr);
  EXPECT_EQ(Rows()->DataRow(1)->GridRecord(), ViewData()->Records(1));

  // A second click, at the button's other corner so that it is no double
  // click, closes it again.
  ASSERT_EQ(GroupRow(0)->ExpandButtonBounds, button);
  ClickSite(TPoint(button.Right - 2, button.Bottom - 2));
  EXPECT_EQ(ViewData()->RecordCount(), 3);
  Calculate();

  // Keys act on the focused group row: Right opens, Left closes.
  ViewData()->Records(1)->SetFocused(true);
  test_support::PumpMessagesUntilIdle();
  PressKey(VK_RIGHT);
  ASSERT_EQ(ViewData()->RecordCount(), 5);
  EXPECT_TRUE(ViewData()->Records(1)->Expanded());
  PressKey(VK_LEFT);
  EXPECT_EQ(ViewData()->RecordCount(), 3);
  EXPECT_FALSE(ViewData()->Records(1)->Expanded());
}

TEST_F(RowsTest, ThePrintRunReadsGroupsAndTheirRowsInTheShownOrder) {
  UseFiles(kGroupedFiles);
  GroupBySize();
  view_->ViewData()->Expand(true);
  Calculate();
  std::vector<std::string> read;
  for (int32_t index = 0; index < ViewData()->RecordCount(); ++index) {
    TlxCustomGridRecord* record = ViewData()->Records(index);
    read.push_back(record->IsData() ? record->GetDisplayText(datei_->Index()) : "group");
  }
  // Within a group the rows keep the dataset's order.
  const std::vector<std::string> expected = {"group",      "C:\\f1.pdf", "C:\\f3.pdf", "C:\\f6.pdf", "group",
                                             "C:\\f2.pdf", "C:\\f5.pdf", "group",      "C:\\f4.pdf"};
  EXPECT_EQ(read, expected);
  // The rows shown are the same records in the same order.
  for (int32_t index = 0; index < Rows()->PartVisibleCount; ++index) {
    TlxCustomGridRecordViewInfo* row = Rows()->ExistingItem(index);
    ASSERT_NE(row, nullptr) << index;
    EXPECT_EQ(row->GridRecord(), ViewData()->Records(Rows()->TopRecordIndex() + index)) << index;
  }
}

TEST_F(RowsTest, GroupSummariesStandAfterTheCaptionOrUnderTheirColumn) {
  UseFiles(kGroupedFiles);
  TlxDataGroupSummaryItems& items = view_->DataController()->Summary().DefaultGroupSummaryItems();
  auto* sum = static_cast<TlxDataSummaryItem*>(items.Add());
  sum->SetKind(skSum);
  sum->SetLinkedItem(groesse_);
  auto* count = static_cast<TlxDataSummaryItem*>(items.Add());
  count->SetKind(skCount);
  count->SetLinkedItem(datei_);
  GroupBySize();
  Calculate();

  // Standard layout: " (", the sum with ", ", the count, ")" after the caption.
  TlxGridGroupRowViewInfo* row = GroupRow(0);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->SummaryCellCount(), 2);
  ASSERT_NE(row->SummaryBeginningSpacerViewInfo(), nullptr);
  EXPECT_EQ(row->SummaryBeginningSpacerViewInfo()->Text(), " (");
  EXPECT_EQ(row->SummaryEndingSpacerViewInfo()->Text(), ")");
  TlxGridGroupSummaryCellViewInfo* first = row->SummaryCells(0);
  TlxGridGroupSummaryCellViewInfo* second = row->SummaryCells(1);
  EXPECT_EQ(first->SeparatorViewInfo()->Text(), ", ");
  EXPECT_TRUE(second->IsLast());
  EXPECT_EQ(second->SeparatorViewInfo()->Text(), "");
  EXPECT_NE(first->DisplayText().find("300"), std::string::npos) << first->DisplayText();
  TRect caption;
  row->CellViewInfo()->TextBounds(caption);
  EXPECT_GE(row->SummaryBeginningSpacerViewInfo()->BoundsRect.Left, caption.Right - 1);
  EXPECT_EQ(first->BoundsRect.Left, row->SummaryBeginningSpacerViewInfo()->BoundsRect.Right);
  EXPECT_EQ(second->BoundsRect.Left, first->BoundsRect.Right);
  EXPECT_EQ(row->SummaryEndingSpacerViewInfo()->BoundsRect.Left, second->BoundsRect.Right);
  // A summary acts on its row when hit.
  auto* hit = dynamic_cast<TlxGridGroupSummaryHitTest*>(ViewInfo()->GetHitTestAtPoint(Center(first->BoundsRect)));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->SummaryItem, sum);
  EXPECT_EQ(hit->GridRecord(), row->GridRecord());

  // Aligned with the columns: each summary under its own column, no
  // spacers placed.
  view_->OptionsView()->SetGroupSummaryLayout(gslAlignWithColumns);
  Calculate();
  row = GroupRow(0);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->SummaryCellCount(), 2);
  EXPECT_EQ(row->SummaryBeginningSpacerViewInfo(), nullptr);
  const TRect size_header = Header()->GetItem(groesse_->VisibleIndex())->BoundsRect;
  EXPECT_GE(row->SummaryCells(0)->BoundsRect.Left, size_header.Left + 2);
  EXPECT_LE(row->SummaryCells(0)->BoundsRect.Right, size_header.Right - 2);
  const TRect name_header = Header()->GetItem(datei_->VisibleIndex())->BoundsRect;
  EXPECT_GE(row->SummaryCells(1)->BoundsRect.Left, name_header.Left + 2);
  EXPECT_LE(row->SummaryCells(1)->BoundsRect.Right, name_header.Right - 2);
}

// A summary that cannot be formatted must not open a box inside the paint,
// where it would come back with every repaint: it is reported once, after.
TEST_F(RowsTest, ASummaryFormatFaultIsReportedOnceAfterThePaint) {
  UseFiles(kGroupedFiles);
  TlxDataGroupSummaryItems& items = view_->DataController()->Summary().DefaultGroupSummaryItems();
  auto* sum = static_cast<TlxDataSummaryItem*>(items.Add());
  sum->SetKind(skSum);
  sum->SetLinkedItem(groesse_);
  sum->OnGetText = [](TlxDataSummaryItem*, const Variant&, bool, std::string&) {
    throw Exception("Summenformat kaputt");
  };
  std::vector<std::string> reported;
  Application->OnException = [&reported](TObject*, const Exception& error) { reported.push_back(error.Message()); };
  GroupBySize();
  Calculate();
  Repaint();
  Repaint();
  Application->OnException = nullptr;
  EXPECT_FALSE(lxGridDeferredErrors().HasPending(view_->ViewInfo()));
  EXPECT_EQ(reported, std::vector<std::string>{"Summenformat kaputt"});
  // The row still shows its caption and the cell what it had (nothing).
  TlxGridGroupRowViewInfo* row = GroupRow(0);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->SummaryCellCount(), 1);
  EXPECT_EQ(row->SummaryCells(0)->DisplayText(), "");
  EXPECT_FALSE(row->CellViewInfo()->DisplayText().empty());
}

TEST_F(RowsTest, Office11GroupRowsHaveTheirCaptionAtTheBottomAndNoSeparator) {
  UseFiles(kGroupedFiles);
  view_->OptionsView()->SetRowSeparatorWidth(2);
  GroupBySize();
  view_->ViewData()->Expand(true);
  view_->OptionsView()->SetGroupRowStyle(grsOffice11);
  Calculate();
  TlxGridGroupRowViewInfo* row = GroupRow(0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->CellViewInfo()->GetTextAlignVert(), vaBottom);
  EXPECT_EQ(row->GetSeparatorWidth(), 0);
  EXPECT_TRUE(row->CellViewInfo()->GetBorders().Contains(bBottom));
  EXPECT_EQ(row->CellViewInfo()->GetBorderWidth(bBottom), 2);
  // One grouped column in the Office 11 style needs no indent at all.
  EXPECT_EQ(ViewInfo()->IndentLevelCount(), 0);
  TlxGridDataRowViewInfo* data = Rows()->DataRow(1);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->ExistingCell(0)->BoundsRect.Left, ViewInfo()->ClientBounds().Left);
  // The button is centred on the text line at the bottom.
  EXPECT_GT(row->ExpandButtonBounds.Top, row->BoundsRect.Top + row->BoundsRect.Height() / 2 - 6);
}

// After moving pixels the site must look exactly as after a full repaint.
TEST_F(RowsTest, ScrollingWithGroupsExpandedEqualsAFullRepaint) {
  ShowSixtyFilesGroupedBySizeAndExpanded();
  ExpectScrollingEqualsFullRepaint();
}

// The same from the last page, scrolled as the scroll bar and the wheel
// scroll: through the controller, whose top row moves the thumb too.
TEST_F(RowsTest, ScrollingWithGroupsExpandedFromTheLastPageEqualsAFullRepaint) {
  ShowSixtyFilesGroupedBySizeAndExpanded();
  Controller()->SetTopRecordIndex(Data()->GetRowCount());
  ASSERT_GT(Controller()->TopRecordIndex(), Rows()->VisibleCount);
  ExpectSameAsFullRepaint("to the last page");
  Controller()->ScrollRecords(true, 1);
  ExpectSameAsFullRepaint("one line down at the end");
  Controller()->ScrollRecords(false, 1);
  ExpectSameAsFullRepaint("one line up");
  Controller()->ScrollPage(false);
  ExpectSameAsFullRepaint("one page up");
  Controller()->ScrollRecords(true, 3);
  ExpectSameAsFullRepaint("three lines down");
  Controller()->ScrollPage(true);
  ExpectSameAsFullRepaint("one page down");
}

TEST_F(RowsTest, EqualNeighbouringValuesOfAMergingColumnDrawAsOneCell) {
  UseFiles({{100, 1}, {100, 2}, {100, 3}, {200, 4}, {300, 5}});
  groesse_->Options()->SetCellMerging(true);
  Calculate();
  const int32_t column = groesse_->VisibleIndex();
  TlxGridDataCellViewInfo* top = Rows()->DataRow(0)->ExistingCell(column);
  TlxGridDataCellViewInfo* second = Rows()->DataRow(1)->ExistingCell(column);
  TlxGridDataCellViewInfo* third = Rows()->DataRow(2)->ExistingCell(column);
  TlxGridDataCellViewInfo* fourth = Rows()->DataRow(3)->ExistingCell(column);
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->IsMerging());
  EXPECT_EQ(top->MergedCells(), (std::vector<TlxGridDataCellViewInfo*>{second, third}));
  EXPECT_EQ(second->MergingCell(), top);
  EXPECT_EQ(top->BoundsRect.Bottom, third->OwnBounds.Bottom);
  EXPECT_EQ(top->OwnBounds.Bottom, Rows()->DataRow(0)->BoundsRect.Bottom);
  EXPECT_FALSE(fourth->IsMerged());
  EXPECT_FALSE(fourth->IsMerging());
  // Other columns are not merged.
  EXPECT_FALSE(Rows()->DataRow(0)->ExistingCell(datei_->VisibleIndex())->IsMerging());

  // A point in the second row's part names the second row.
  auto* hit = dynamic_cast<TlxGridRecordCellHitTest*>(ViewInfo()->GetHitTestAtPoint(Center(second->OwnBounds)));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->GridRecord(), Rows()->DataRow(1)->GridRecord());

  // No grid line between the merged rows; the neighbour column has one.
  const test_support::WindowPixels pixels = Pixels();
  const TColor line = view_->OptionsView()->GetGridLineColor();
  const int32_t between = top->OwnBounds.Bottom - 1;
  EXPECT_NE(pixels.At(top->BoundsRect.Left + 3, between), ColorToColorRef(line));
  const TRect name = Rows()->DataRow(0)->ExistingCell(datei_->VisibleIndex())->BoundsRect;
  EXPECT_EQ(pixels.At(name.Left + 3, between), ColorToColorRef(line));

  // A row separator turns merging off.
  view_->OptionsView()->SetRowSeparatorWidth(1);
  Calculate();
  EXPECT_FALSE(Rows()->DataRow(0)->ExistingCell(column)->IsMerging());
}

TEST_F(RowsTest, TheFilterRowAndTheNewItemRowLieAboveTheDataRowsWithTheirInfoTexts) {
  UseFiles({{100, 1}, {200, 2}, {300, 3}});
  view_->FilterRow()->SetVisible(true);
  view_->NewItemRow()->SetVisible(true);
  Calculate();
  TlxGridFilterRowViewInfo* filter = Rows()->FilterRowViewInfo();
  TlxGridNewItemRowViewInfo* new_item = Rows()->NewItemRowViewInfo();
  ASSERT_NE(filter, nullptr);
  ASSERT_NE(new_item, nullptr);
  const int32_t header_bottom = Header()->BoundsRect.Bottom;
  EXPECT_EQ(filter->BoundsRect.Top, header_bottom);
  EXPECT_EQ(new_item->BoundsRect.Top, filter->BoundsRect.Bottom);
  // Each is a data row high plus its 6-pixel separator.
  EXPECT_EQ(filter->BoundsRect.Height(), Rows()->DataRowHeight + 6);
  ASSERT_NE(Rows()->DataRow(0), nullptr);
  EXPECT_EQ(Rows()->DataRow(0)->BoundsRect.Top, new_item->BoundsRect.Bottom);
  EXPECT_EQ(Rows()->RecordsContentBounds.Top, new_item->BoundsRect.Bottom);
  EXPECT_EQ(filter->DisplayText(), "Click here to define a filter");
  EXPECT_EQ(new_item->DisplayText(), "Click here to add a new row");

  // Hit tests name the special rows' records.
  auto* hit = dynamic_cast<TlxGridRecordHitTest*>(
      ViewInfo()->GetHitTestAtPoint(TPoint(filter->BoundsRect.Left + 40, filter->BoundsRect.Top + 3)));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->GridRecord(), filter->GridRecord());
  hit = dynamic_cast<TlxGridRecordHitTest*>(
      ViewInfo()->GetHitTestAtPoint(TPoint(new_item->BoundsRect.Left + 40, new_item->BoundsRect.Top + 3)));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->GridRecord(), new_item->GridRecord());

  // The separator is drawn as a header bar, not left as background.
  const test_support::WindowPixels pixels = Pixels();
  TRect separator;
  filter->GetSeparatorBounds(separator);
  EXPECT_EQ(separator.Height(), 6);
  EXPECT_NE(pixels.At(separator.Left + 40, separator.Top + 3),
            pixels.At(separator.Left + 40, filter->BoundsRect.Top + 1));
}

TEST_F(RowsTest, TheGridsHitTestReachesTheViewThroughItsTopDetailsSite) {
  UseFiles({{100, 1}, {200, 2}});
  Calculate();
  TlxGridDataCellViewInfo* cell = Rows()->DataRow(1)->ExistingCell(datei_->VisibleIndex());
  ASSERT_NE(cell, nullptr);
  const TRect site = view_->Site()->BoundsRect();
  const TPoint in_site = Center(cell->BoundsRect);
  auto* hit = dynamic_cast<TlxGridRecordCellHitTest*>(
      grid_->ViewInfo()->GetHitTest(TPoint(in_site.X + site.Left, in_site.Y + site.Top)));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->GridRecord(), Rows()->DataRow(1)->GridRecord());
  // Outside the view's rows no record is hit.
  TlxCustomGridHitTest* outside = grid_->ViewInfo()->GetHitTest(TPoint(-5, -5));
  ASSERT_NE(outside, nullptr);
  EXPECT_EQ(dynamic_cast<TlxGridRecordHitTest*>(outside), nullptr);
}

// A view whose level has a child level: every data row is a master row.
class MasterRowsTest : public RowsTest {
 protected:
  void AddDetailLevel() {
    auto* detail_level = new TlxGridLevel(form_);
    detail_level->SetParentComponent(level_);
    TlxGridTableView* detail_view = lxCreateGridView<TlxGridTableView>(form_);
    detail_view->SetParentComponent(grid_);
    detail_level->SetGridView(detail_view);
    view_->OptionsView()->SetExpandButtonsForEmptyDetails(true);
  }

  // A second detail level beside the first, both with captions, shown as
  // tabs at the left of every expanded master row.
  void AddTwoDetailLevelsWithLeftTabs() {
    AddDetailLevel();
    level_->Items(0)->SetCaption("Seiten");
    auto* second = new TlxGridLevel(form_);
    second->SetParentComponent(level_);
    TlxGridTableView* second_view = lxCreateGridView<TlxGridTableView>(form_);
    second_view->SetParentComponent(grid_);
    second->SetGridView(second_view);
    second->SetCaption("Drucker");
    level_->Options().SetDetailTabsPosition(dtpLeft);
  }

  // The point of `level`'s tab in the site's coordinates, searched down
  // the middle of the tab strip; (-1, -1) when there is none.
  static TPoint TabPointOf(TlxGridDetailsSiteViewInfo* site, TlxGridLevel* level) {
    const TRect tabs = site->TabsViewInfo()->Bounds();
    for (int32_t y = tabs.Top; y < tabs.Bottom; ++y) {
      const TPoint point(tabs.Left + tabs.Width() / 2, y);
      auto* hit = dynamic_cast<TlxGridDetailsSiteTabHitTest*>(site->GetHitTest(point));
      if (hit != nullptr && hit->Level == level)
        return point;
    }
    return TPoint(-1, -1);
  }

  // Lays the rows out, expands the first record and lays them out again.
  void ExpandFirstRecord() {
    Calculate();
    ViewData()->Records(0)->Expand(false);
    Calculate();
  }

  TlxGridMasterDataRowViewInfo* MasterRow(int32_t index) const {
    return dynamic_cast<TlxGridMasterDataRowViewInfo*>(Rows()->ExistingItem(index));
  }
};

TEST_F(MasterRowsTest, ACollapsedMasterRowHasAnExpandButtonColumnLeftOfItsCells) {
  UseFiles({{100, 1}, {200, 2}, {300, 3}});
  AddDetailLevel();
  Calculate();
  TlxGridMasterDataRowViewInfo* master = MasterRow(0);
  ASSERT_NE(master, nullptr);
  EXPECT_EQ(master->DetailsSiteViewInfo(), nullptr);
  EXPECT_EQ(master->DetailsAreaViewInfo(), nullptr);
  // The expand-button column lies left of the cells, one level indent wide
  // and as high as the data part; without details it has no right line.
  const int32_t indent = ViewInfo()->LevelIndent;
  const int32_t client_left = ViewInfo()->ClientBounds().Left;
  TlxGridExpandButtonCellViewInfo* button_cell = master->ExpandButtonCellViewInfo();
  EXPECT_EQ(button_cell->BoundsRect.Left, client_left);
  EXPECT_EQ(button_cell->BoundsRect.Right, client_left + indent);
  EXPECT_EQ(button_cell->BoundsRect.Height(), master->GetContentHeight());
  EXPECT_FALSE(button_cell->GetBorders().Contains(bRight));
  EXPECT_EQ(master->ExistingCell(0)->BoundsRect.Left, client_left + indent);
  EXPECT_EQ(Header()->GetItem(0)->GetRealLeft(), client_left + indent);
  // The button is centred in the column; a point on it is the button.
  const TRect button = master->ExpandButtonBounds;
  EXPECT_EQ(button.Left, client_left + 3);
  auto* hit = ViewInfo()->GetHitTestAtPoint(Center(button));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->ClassType(), &TlxGridExpandButtonHitTest::kClass);
  // Scrolled sideways, the column still ends one indent right of the
  // client's left edge.
  view_->OptionsView()->SetColumnAutoWidth(false);
  Calculate();
  ViewInfo()->SetLeftPos(30);
  master = MasterRow(0);
  ASSERT_NE(master, nullptr);
  EXPECT_EQ(master->ExpandButtonCellViewInfo()->CalculateWidth() + master->GetContentLeft(), client_left + indent);
}

// Expanding makes the detail clone, a component of the form that the
// master record's detail object holds too; the form frees it at the end of
// the test, and the master must not free it again.
TEST_F(MasterRowsTest, AnExpandedMasterRowShowsItsDetailsSiteBelowItsCells) {
  UseFiles({{100, 1}, {200, 2}, {300, 3}});
  AddDetailLevel();
  Calculate();
  TlxGridMasterDataRowViewInfo* master = MasterRow(0);
  ASSERT_NE(master, nullptr);
  ClickSite(Center(master->ExpandButtonBounds));
  EXPECT_TRUE(ViewData()->Records(0)->Expanded());
  Calculate();
  master = MasterRow(0);
  ASSERT_NE(master, nullptr);
  TlxGridDetailsSiteViewInfo* site = master->DetailsSiteViewInfo();
  ASSERT_NE(site, nullptr);
  // Below the data part and right of the expand-button column; the row
  // is the data part and the site together.
  const int32_t client_left = ViewInfo()->ClientBounds().Left;
  EXPECT_EQ(site->Bounds().Top, master->BoundsRect.Top + Rows()->DataRowHeight);
  EXPECT_EQ(site->Bounds().Left, client_left + ViewInfo()->LevelIndent);
  EXPECT_GT(site->Bounds().Height(), 0);
  EXPECT_EQ(master->BoundsRect.Height(), Rows()->DataRowHeight + site->Bounds().Height());
  EXPECT_EQ(master->ExpandButtonCellViewInfo()->BoundsRect.Bottom, master->BoundsRect.Bottom);
  EXPECT_TRUE(master->ExpandButtonCellViewInfo()->GetBorders().Contains(bRight));

  ViewData()->Records(0)->Collapse(false);
  EXPECT_FALSE(ViewData()->Records(0)->Expanded());
  Calculate();
  master = MasterRow(0);
  ASSERT_NE(master, nullptr);
  EXPECT_EQ(master->DetailsSiteViewInfo(), nullptr);
}

// With cell auto height a master row grows with its tallest cell, and
// once expanded its details start below its cells.
TEST_F(MasterRowsTest, WithCellAutoHeightTheDataPartGrowsAndTheDetailsFollowIt) {
  UseFiles({{100, 1}, {200, 2}});
  AddDetailLevel();
  datei_->SetPropertiesClass(&TlxMemoProperties::kClass);
  view_->OptionsView()->SetCellAutoHeight(true);
  files_->cds->First();
  files_->cds->Edit();
  files_->datei->SetAsString("C:\\f1.pdf\r\nZeile 2\r\nZeile 3");
  files_->cds->Post();
  Calculate();
  TlxGridMasterDataRowViewInfo* three_line_row = MasterRow(0);
  TlxGridMasterDataRowViewInfo* one_line_row = MasterRow(1);
  ASSERT_NE(three_line_row, nullptr);
  ASSERT_NE(one_line_row, nullptr);
  const int32_t one_line = Rows()->DataRowHeight;
  const int32_t three_lines = three_line_row->BoundsRect.Height();
  EXPECT_EQ(one_line_row->BoundsRect.Height(), one_line);
  EXPECT_GT(three_lines, one_line + ViewInfo()->GetFontHeight(three_line_row->ExistingCell(0)->PaintParams().Font));

  ViewData()->Records(0)->Expand(false);
  Calculate();
  TlxGridMasterDataRowViewInfo* master = MasterRow(0);
  ASSERT_NE(master, nullptr);
  TlxGridDetailsSiteViewInfo* site = master->DetailsSiteViewInfo();
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(site->Bounds().Top, master->BoundsRect.Top + three_lines);
  EXPECT_EQ(master->GetContentHeight(), three_lines);
  EXPECT_EQ(master->BoundsRect.Height(), three_lines + site->Bounds().Height());
  // Every cell of the data part is as tall as it; the expand button's
  // column runs down beside the details.
  for (int32_t index = 0; index < master->GetCellCount(); ++index) {
    if (TlxGridDataCellViewInfo* cell = master->ExistingCell(index)) {
      EXPECT_EQ(cell->BoundsRect.Height(), three_lines) << index;
    }
  }
  EXPECT_EQ(master->ExpandButtonCellViewInfo()->BoundsRect.Bottom, master->BoundsRect.Bottom);
}

// The clone outlives a collapse and is shown again by the next expansion;
// the grid then goes with the row expanded (the form frees the clone
// before the master view, which must then hold nothing of it).
TEST_F(MasterRowsTest, ARowExpandedAgainShowsTheSameCloneAndTheGridGoesWithItExpanded) {
  UseFiles({{100, 1}, {200, 2}, {300, 3}});
  AddDetailLevel();
  TlxCustomGridView* pattern = level_->Items(0)->GridView();
  Calculate();
  ViewData()->Records(1)->Expand(false);
  Calculate();
  auto* row = dynamic_cast<TlxGridMasterDataRow*>(ViewData()->Records(1));
  ASSERT_NE(row, nullptr);
  TlxCustomGridView* clone = row->ActiveDetailGridView();
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, pattern);
  EXPECT_EQ(pattern->CloneCount(), 1);
  ViewData()->Records(1)->Collapse(false);
  Calculate();
  ViewData()->Records(1)->Expand(false);
  Calculate();
  row = dynamic_cast<TlxGridMasterDataRow*>(ViewData()->Records(1));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->ActiveDetailGridView(), clone);
  EXPECT_EQ(pattern->CloneCount(), 1);
  // The level still shows the pattern, whatever happens to its clones.
  EXPECT_EQ(level_->Items(0)->GridView(), pattern);
  TlxGridMasterDataRowViewInfo* master = MasterRow(1);
  ASSERT_NE(master, nullptr);
  ASSERT_NE(master->DetailsSiteViewInfo(), nullptr);
  EXPECT_EQ(master->DetailsSiteViewInfo()->ActiveGridView(), clone);
  // Two rows expanded at once: each has its own clone.
  ViewData()->Records(0)->Expand(false);
  Calculate();
  EXPECT_EQ(pattern->CloneCount(), 2);
}

// Deleting an expanded master record frees its clone through the record;
// the pattern keeps its level, and another record expands into a new clone.
TEST_F(MasterRowsTest, DeletingAnExpandedMasterRecordFreesItsCloneOnce) {
  UseFiles({{100, 1}, {200, 2}, {300, 3}});
  AddDetailLevel();
  TlxGridLevel* detail_level = level_->Items(0);
  TlxCustomGridView* pattern = detail_level->GridView();
  ExpandFirstRecord();
  ASSERT_EQ(pattern->CloneCount(), 1);
  const int32_t components = form_->ComponentCount();
  files_->cds->First();
  files_->cds->Delete();
  Calculate();
  EXPECT_EQ(ViewData()->RecordCount(), 2);
  EXPECT_EQ(pattern->CloneCount(), 0);
  EXPECT_EQ(form_->ComponentCount(), components - 1);
  EXPECT_EQ(detail_level->GridView(), pattern);
  EXPECT_EQ(pattern->Level(), detail_level);
  ViewData()->Records(0)->Expand(false);
  Calculate();
  auto* row = dynamic_cast<TlxGridMasterDataRow*>(ViewData()->Records(0));
  ASSERT_NE(row, nullptr);
  EXPECT_NE(row->ActiveDetailGridView(), nullptr);
  EXPECT_EQ(pattern->CloneCount(), 1);
  TlxGridMasterDataRowViewInfo* master = MasterRow(0);
  ASSERT_NE(master, nullptr);
  EXPECT_NE(master->DetailsSiteViewInfo(), nullptr);
}

// Left level tabs in an expanded master row: the tab strip at the left of
// the details, the detail view right of it, a grid line under the tabs
// while the rows have horizontal lines.
TEST_F(MasterRowsTest, LeftTabsStandAtTheLeftOfTheDetailsWithALineUnderThem) {
  UseFiles({{100, 1}, {200, 2}, {300, 3}});
  AddTwoDetailLevelsWithLeftTabs();
  ExpandFirstRecord();
  TlxGridMasterDataRowViewInfo* master = MasterRow(0);
  ASSERT_NE(master, nullptr);
  TlxGridDetailsSiteViewInfo* site = master->DetailsSiteViewInfo();
  ASSERT_NE(site, nullptr);
  auto* tabs = dynamic_cast<TlxGridMasterDataRowDetailsSiteLeftTabsViewInfo*>(site->TabsViewInfo());
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->GetPainterClass(), &TlxGridMasterDataRowDetailsSiteTabsPainter::kClass);
  TlxGridLevelTabControl* control = tabs->TabControl();
  EXPECT_EQ(control->Parent(), view_->Site());
  EXPECT_EQ(control->Tabs().Count(), 2);
  EXPECT_EQ(control->SelectedLevel(), level_->Items(0));

  // The strip runs down the site's left edge; the view's room begins right
  // of it, inside the frame.
  const TRect bounds = site->Bounds();
  const TRect strip = tabs->Bounds();
  EXPECT_EQ(strip.Left, bounds.Left);
  EXPECT_EQ(strip.Top, bounds.Top);
  EXPECT_EQ(strip.Width(), tabs->Width());
  EXPECT_EQ(site->GetClientBounds().Left, strip.Right + site->GetFrameWidth());
  // The site is at least as tall as the tabs need, the line included.
  EXPECT_GE(bounds.Height(), tabs->Height());

  // Horizontal grid lines (glBoth): the tab control stops one line above
  // the strip's bottom and the line is painted there.
  ASSERT_TRUE(tabs->HasBottomLine());
  TRect line;
  tabs->GetBottomLineBounds(line);
  EXPECT_EQ(line, TRect(strip.Left, strip.Bottom - 1, strip.Right, strip.Bottom));
  EXPECT_EQ(control->BoundsRect(), TRect(strip.Left, strip.Top, strip.Right, strip.Bottom - 1));
  Repaint();
  const test_support::WindowPixels pixels = Pixels();
  const TColor line_color = ViewInfo()->GridLineColor();
  EXPECT_EQ(pixels.At(line.Left + line.Width() / 2, line.Top), ColorToRGB(line_color));
  EXPECT_EQ(pixels.At(line.Left + 1, line.Top), ColorToRGB(line_color));

  // Vertical lines only: no line, and the tabs need one pixel less.
  const int32_t tabs_height_with_line = tabs->Height();
  view_->OptionsView()->SetGridLines(glVertical);
  Calculate();
  master = MasterRow(0);
  ASSERT_NE(master, nullptr);
  ASSERT_NE(master->DetailsSiteViewInfo(), nullptr);
  auto* plain =
      dynamic_cast<TlxGridMasterDataRowDetailsSiteLeftTabsViewInfo*>(master->DetailsSiteViewInfo()->TabsViewInfo());
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->HasBottomLine());
  EXPECT_EQ(plain->Height(), tabs_height_with_line - 1);
  EXPECT_EQ(plain->TabControl()->BoundsRect(), plain->Bounds());
}

// Only the focused master row underlines the letters of its level tabs,
// from the moment its site is made; the focus moving to another row takes
// the underlines away at the next calculation, and coming back returns them.
TEST_F(MasterRowsTest, OnlyTheFocusedMasterRowsTabsShowTheirAccelerators) {
  UseFiles({{100, 1}, {200, 2}, {300, 3}});
  AddTwoDetailLevelsWithLeftTabs();
  level_->Items(0)->SetCaption("&Seiten");
  level_->Items(1)->SetCaption("Dru&cker");
  Calculate();
  ViewData()->Records(0)->SetFocused(true);
  ViewData()->Records(0)->Expand(false);
  Calculate();
  const auto site = [this]() -> TlxGridDetailsSiteViewInfo* {
    TlxGridMasterDataRowViewInfo* master = MasterRow(0);
    return master != nullptr ? master->DetailsSiteViewInfo() : nullptr;
  };
  const auto captions = [&site] {
    std::vector<std::string> texts;
    TlxGridLevelTabControl* control = test_support::Deref(site()).TabsViewInfo()->TabControl();
    for (int32_t i = 0; i < control->Tabs().Count(); ++i)
      texts.push_back(control->Tabs().GetTab(i)->Caption());
    return texts;
  };
  const std::vector<std::string> underlined{"&Seiten", "Dru&cker"};
  const std::vector<std::string> plain{"Seiten", "Drucker"};
  ASSERT_NE(site(), nullptr);
  EXPECT_TRUE(test_support::Deref(site()).ShowsTabAccelerators());
  EXPECT_EQ(captions(), underlined);

  ViewData()->Records(1)->SetFocused(true);
  // Focusing the row below the open details scrolls it into view; the
  // first row's details are brought back to be looked at.
  Controller()->SetTopRecordIndex(0);
  Calculate();
  ASSERT_NE(site(), nullptr);
  EXPECT_FALSE(test_support::Deref(site()).ShowsTabAccelerators());
  EXPECT_EQ(captions(), plain);

  ViewData()->Records(0)->SetFocused(true);
  Calculate();
  ASSERT_NE(site(), nullptr);
  EXPECT_TRUE(test_support::Deref(site()).ShowsTabAccelerators());
  EXPECT_EQ(captions(), underlined);
}

// A tab of the second detail level is hit as that level, and a click on it
// makes it the row's active detail: the site then shows its view.
TEST_F(MasterRowsTest, ClickingALeftTabSwitchesTheRowsDetailLevel) {
  UseFiles({{100, 1}, {200, 2}, {300, 3}});
  AddTwoDetailLevelsWithLeftTabs();
  TlxGridLevel* first = level_->Items(0);
  TlxGridLevel* second = level_->Items(1);
  ExpandFirstRecord();
  TlxGridMasterDataRowViewInfo* master = MasterRow(0);
  ASSERT_NE(master, nullptr);
  TlxGridDetailsSiteViewInfo* site = master->DetailsSiteViewInfo();
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(site->GetActiveLevel(), first);

  const TPoint on_second = TabPointOf(site, second);
  ASSERT_NE(on_second, TPoint(-1, -1));
  EXPECT_EQ(TabPointOf(site, first).X, on_second.X);
  // Through the view's own hit test: the row hands the point to its site.
  auto* hit = dynamic_cast<TlxGridDetailsSiteTabHitTest*>(ViewInfo()->GetHitTestAtPoint(on_second));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->Level, second);
  EXPECT_EQ(hit->GetHitTestCode(), 50);
  EXPECT_EQ(hit->Record, ViewData()->Records(0));
  EXPECT_EQ(hit->Owner, grid_);

  // A real click on the tab control's window.
  TlxGridLevelTabControl* control = site->TabsViewInfo()->TabControl();
  const TRect control_bounds = control->BoundsRect();
  test_support::InputClick(control->WindowHandle(),
                           POINT{on_second.X - control_bounds.Left, on_second.Y - control_bounds.Top});
  test_support::PumpMessagesUntilIdle();
  auto* row = dynamic_cast<TlxGridMasterDataRow*>(ViewData()->Records(0));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->ActiveDetailIndex(), second->Index());
  EXPECT_EQ(row->ActiveDetailLevel(), second);
  Calculate();
  master = MasterRow(0);
  ASSERT_NE(master, nullptr);
  site = master->DetailsSiteViewInfo();
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(site->GetActiveLevel(), second);
  EXPECT_EQ(site->TabsViewInfo()->TabControl()->SelectedLevel(), second);
  TlxCustomGridView* shown = site->ActiveGridView();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Level(), second);
  EXPECT_TRUE(master->IsDetailVisible(shown));
  // The first level's tab chooses it back.
  const TPoint on_first = TabPointOf(site, first);
  ASSERT_NE(on_first, TPoint(-1, -1));
  control = site->TabsViewInfo()->TabControl();
  test_support::InputClick(control->WindowHandle(), POINT{on_first.X - control->Left(), on_first.Y - control->Top()});
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(row->ActiveDetailLevel(), first);
}

}  // namespace grid_rows_win_test
