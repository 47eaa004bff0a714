// Data rows that grow with their cells on a real grid over the file list's
// dataset: with cell auto height a row is as tall as its tallest cell needs
// through the column's editor, up to the options' line limit; kinds that do
// not wrap keep the row's height, a fixed row height wins, and the keys
// scroll rows of different heights fully into view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/kinds/check/check_box_properties.h"
#include "editors/kinds/memo/memo_properties.h"
#include "grid/table_view/grid_data_rows_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/date_time.h"
#include "ui/foundation/styles/styles_win.h"
#include "tests/grid/grid_file_list_form_win.h"

namespace grid_row_auto_height_win_test {

// "C:\fN.pdf" followed by `lines` - 1 further lines.
std::string FileText(int key, int lines) {
  std::string text = "C:\\f" + std::to_string(key) + ".pdf";
  for (int line = 2; line <= lines; ++line)
    text += "\r\nZeile " + std::to_string(line);
  return text;
}

class RowAutoHeightTest : public grid_file_list_form::FileListGridFixture {
 protected:
  // The number of text lines of each file's name, top to bottom.
  virtual std::vector<int> LinesPerFile() const { return {1, 3, 2, 1}; }

  void AddFiles() override {
    int key = 1;
    for (int lines : LinesPerFile()) {
      files_->Add(FileText(key, lines), 100.0 * key, EncodeDate(2024, 1, 1 + (key - 1) % 28), key);
      ++key;
    }
  }
  TBounds FormBounds() const override { return {40, 40, 700, 460}; }
  TBounds GridBounds() const override { return {10, 10, 620, 360}; }
  void ConfigureGrid() override { grid_->LookAndFeel().SetKind(lfFlat); }
  void BuildView() override {
    view_->OptionsView()->SetColumnAutoWidth(false);
    view_->OptionsView()->SetGroupByBox(false);
    view_->OptionsData()->SetEditing(false);
    nr_ = AddColumn("Nr.", "Sortkey", 46);
    datei_ = AddColumn("Datei", "Datei", 200);
    groesse_ = AddColumn("Größe", "Groesse", 114);
    datei_->SetPropertiesClass(&TlxMemoProperties::kClass);
    view_->OptionsView()->SetCellAutoHeight(true);
  }
  void AfterShow() override {
    SetForegroundWindow(form_->Handle());
    Calculate();
  }

  int32_t RowHeight(int32_t index) {
    TlxGridDataRowViewInfo* row = Rows()->DataRow(index);
    return row != nullptr ? row->BoundsRect.Height() : -1;
  }

  // The height of one line of the file names' text.
  int32_t LineHeight() {
    TlxGridDataCellViewInfo* cell = Rows()->DataRow(0)->ExistingCell(datei_->VisibleIndex());
    return ViewInfo()->GetFontHeight(cell->PaintParams().Font);
  }
};

TEST_F(RowAutoHeightTest, ARowIsAsTallAsTheLinesOfItsTallestCell) {
  const int32_t one_line = RowHeight(0);
  EXPECT_EQ(one_line, Rows()->DataRowHeight);
  EXPECT_EQ(RowHeight(3), one_line);
  const int32_t line = LineHeight();
  ASSERT_GT(line, 0);
  // Each further line adds one line of text.
  EXPECT_EQ(RowHeight(1) - RowHeight(2), line);
  EXPECT_GE(RowHeight(1), one_line + 2 * line - 2);

  // The rows follow each other, and every cell of the tall row is as tall
  // as its row's cells area.
  for (int32_t index = 1; index < 4; ++index)
    EXPECT_EQ(Rows()->DataRow(index)->BoundsRect.Top, Rows()->DataRow(index - 1)->BoundsRect.Bottom);
  TlxGridDataRowViewInfo* tall = Rows()->DataRow(1);
  for (int32_t index = 0; index < tall->GetCellCount(); ++index)
    EXPECT_EQ(tall->ExistingCell(index)->BoundsRect.Height(), tall->CellsAreaBounds.Height()) << index;

  // A point on the third line of the tall row names that row's record, in
  // every column.
  const TRect number = tall->ExistingCell(nr_->VisibleIndex())->BoundsRect;
  auto* hit = dynamic_cast<TlxGridRecordCellHitTest*>(
      ViewInfo()->GetHitTestAtPoint(TPoint(number.Left + 5, number.Bottom - line / 2 - 1)));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->GridRecord(), tall->GridRecord());

  // Switched off, every row is one line high again.
  view_->OptionsView()->SetCellAutoHeight(false);
  Calculate();
  for (int32_t index = 0; index < 4; ++index)
    EXPECT_EQ(RowHeight(index), one_line) << index;
}

TEST_F(RowAutoHeightTest, TheLineLimitCapsTheRow) {
  const int32_t two_lines = RowHeight(2);
  ASSERT_GT(RowHeight(1), two_lines);
  view_->OptionsView()->SetCellTextMaxLineCount(2);
  Calculate();
  EXPECT_EQ(RowHeight(1), two_lines);
  EXPECT_EQ(RowHeight(2), two_lines);

  view_->OptionsView()->SetCellTextMaxLineCount(1);
  Calculate();
  for (int32_t index = 0; index < 4; ++index)
    EXPECT_EQ(RowHeight(index), Rows()->DataRowHeight) << index;
}

TEST_F(RowAutoHeightTest, AKindThatDoesNotWrapKeepsTheRowsHeight) {
  datei_->SetPropertiesClass(&TlxCheckBoxProperties::kClass);
  Calculate();
  ASSERT_FALSE(datei_->CanAutoHeight());
  for (int32_t index = 0; index < 4; ++index)
    EXPECT_EQ(RowHeight(index), Rows()->DataRowHeight) << index;
}

TEST_F(RowAutoHeightTest, AFixedRowHeightWinsOverTheCells) {
  const int32_t fixed = RowHeight(0) + 7;
  view_->OptionsView()->SetDataRowHeight(fixed);
  Calculate();
  EXPECT_FALSE(Rows()->IsAutoHeight());
  for (int32_t index = 0; index < 4; ++index)
    EXPECT_EQ(RowHeight(index), fixed) << index;

  // A handler that answers the cells' heights brings the rule back: the
  // cells take what it answers, however small.
  view_->OnGetCellHeight = [](TlxCustomGridTableView*, TlxCustomGridRecord* record, TlxCustomGridTableItem*,
                              TlxGridTableDataCellViewInfo*,
                              int32_t& height) { height = record->Index() == 1 ? 40 : 12; };
  view_->SizeChanged();
  Calculate();
  EXPECT_TRUE(Rows()->IsAutoHeight());
  EXPECT_EQ(RowHeight(0), Rows()->GetRowHeightWithGridLine(12));
  EXPECT_EQ(RowHeight(1), Rows()->GetRowHeightWithGridLine(40));
}

// The new-item and filter rows never grow with cells: they keep the
// default row height while the data rows take what the cells answer.
TEST_F(RowAutoHeightTest, TheSpecialRowsKeepTheDefaultHeight) {
  view_->NewItemRow()->SetVisible(true);
  view_->FilterRow()->SetVisible(true);
  view_->OnGetCellHeight = [](TlxCustomGridTableView*, TlxCustomGridRecord*, TlxCustomGridTableItem*,
                              TlxGridTableDataCellViewInfo*, int32_t& height) { height = 40; };
  view_->SizeChanged();
  Calculate();
  ASSERT_NE(Rows()->NewItemRowViewInfo(), nullptr);
  ASSERT_NE(Rows()->FilterRowViewInfo(), nullptr);
  const int32_t separator = view_->NewItemRow()->SeparatorWidth();
  EXPECT_EQ(RowHeight(0), Rows()->GetRowHeightWithGridLine(40));
  EXPECT_LT(Rows()->DataRowHeight, Rows()->GetRowHeightWithGridLine(40));
  EXPECT_EQ(Rows()->NewItemRowViewInfo()->BoundsRect.Height(), Rows()->DataRowHeight + separator);
  EXPECT_EQ(Rows()->FilterRowViewInfo()->BoundsRect.Height(), Rows()->DataRowHeight + separator);
}

// With cell auto height a group row is as tall as its own caption's font
// needs; a group row height that is set holds every group row to it.
TEST_F(RowAutoHeightTest, AGroupRowFollowsItsOwnFont) {
  auto* large = new TlxStyle(form_);
  TFont font;
  font.Assign(&grid_->Font());
  font.SetSize(font.Size() * 3);
  large->SetFont(&font);
  view_->Styles()->SetOnGetGroupStyle(
      [large](TlxGridTableView*, TlxCustomGridRecord* record, int32_t, TlxStyle*& style) {
        if (record != nullptr && record->Index() == 1)
          style = large;
      });
  view_->BeginUpdate();
  groesse_->SetGroupIndex(0);
  view_->EndUpdate();
  Calculate();
  ASSERT_EQ(Data()->GetRowCount(), 4);  // four collapsed groups
  const int32_t group_row = Rows()->GroupRowHeight;
  EXPECT_EQ(Rows()->ExistingItem(0)->BoundsRect.Height(), group_row);
  EXPECT_GT(Rows()->ExistingItem(1)->BoundsRect.Height(), group_row);
  EXPECT_EQ(Rows()->ExistingItem(2)->BoundsRect.Height(), group_row);

  view_->OptionsView()->SetGroupRowHeight(group_row + 3);
  Calculate();
  for (int32_t index = 0; index < 4; ++index)
    EXPECT_EQ(Rows()->ExistingItem(index)->BoundsRect.Height(), Rows()->ExistingItem(0)->BoundsRect.Height()) << index;

  view_->OptionsView()->SetGroupRowHeight(0);
  view_->OptionsView()->SetCellAutoHeight(false);
  Calculate();
  for (int32_t index = 0; index < 4; ++index)
    EXPECT_EQ(Rows()->ExistingItem(index)->BoundsRect.Height(), group_row) << index;
}

// More rows than fit, every third one three lines high, the last among them.
class RowAutoHeightScrollingTest : public RowAutoHeightTest {
 protected:
  std::vector<int> LinesPerFile() const override {
    std::vector<int> lines;
    for (int index = 0; index < 30; ++index)
      lines.push_back(index % 3 == 2 ? 3 : 1);
    return lines;
  }

  void ExpectFocusedRowFullyVisible(const char* after) {
    TlxCustomGridRecord* focused = view_->Controller()->GetFocusedRecord();
    ASSERT_NE(focused, nullptr) << after;
    TlxCustomGridRecordViewInfo* row = Rows()->GetRecordViewInfo(focused);
    ASSERT_NE(row, nullptr) << after << " record " << focused->Index();
    EXPECT_GE(row->BoundsRect.Top, Rows()->RecordsContentBounds.Top) << after << " record " << focused->Index();
    EXPECT_LE(row->BoundsRect.Bottom, Rows()->RecordsContentBounds.Bottom) << after << " record " << focused->Index();
  }
};

TEST_F(RowAutoHeightScrollingTest, TheKeysBringEveryRowFullyIntoViewDownToTheLast) {
  site_->SetFocus();
  test_support::PumpMessagesUntilIdle();
  const int32_t last = Data()->GetRowCount() - 1;
  ASSERT_GT(Rows()->DataRowHeight * (last + 1), Rows()->RecordsContentBounds.Height());
  for (int32_t step = 0; step < last; ++step) {
    Key(VK_DOWN);
    Calculate();
    ExpectFocusedRowFullyVisible("Down");
  }
  ASSERT_EQ(Controller()->FocusedRecordIndex(), last);
  // The last row, three lines high or not, ends inside the rows' area.
  TlxCustomGridRecordViewInfo* last_row = Rows()->GetRecordViewInfo(view_->ViewData()->Records(last));
  ASSERT_NE(last_row, nullptr);
  EXPECT_LE(last_row->BoundsRect.Bottom, Rows()->RecordsContentBounds.Bottom);

  for (int32_t step = 0; step < last; ++step) {
    Key(VK_UP);
    Calculate();
    ExpectFocusedRowFullyVisible("Up");
  }
  Key(VK_NEXT);
  Calculate();
  ExpectFocusedRowFullyVisible("Page Down");
  Key(VK_END);
  Calculate();
  ExpectFocusedRowFullyVisible("End");
}

// One-line rows first, then more three-line rows than fit on a page: the
// last page holds fewer rows than the first.
class RowAutoHeightLastPageTest : public RowAutoHeightScrollingTest {
 protected:
  std::vector<int> LinesPerFile() const override {
    std::vector<int> lines(20, 1);
    lines.insert(lines.end(), 12, 3);
    return lines;
  }

  TlxCustomGridRecordViewInfo* LastRow() {
    return Rows()->GetRecordViewInfo(view_->ViewData()->Records(Data()->GetRowCount() - 1));
  }

  // The last row ends inside the rows' area, and the page starts no lower
  // than it must: one record higher would cut the last row.
  void ExpectTheLastPageWhole(const char* after) {
    const int32_t top = Controller()->TopRecordIndex();
    TlxCustomGridRecordViewInfo* last_row = LastRow();
    ASSERT_NE(last_row, nullptr) << after << ", top " << top;
    EXPECT_LE(last_row->BoundsRect.Bottom, Rows()->RecordsContentBounds.Bottom) << after << ", top " << top;
    ASSERT_GT(top, 0) << after;
    Controller()->SetTopRecordIndex(top - 1);
    Calculate();
    last_row = LastRow();
    EXPECT_TRUE(last_row == nullptr || last_row->BoundsRect.Bottom > Rows()->RecordsContentBounds.Bottom)
        << after << ", top " << top;
    Controller()->SetTopRecordIndex(top);
    Calculate();
  }
};

TEST_F(RowAutoHeightLastPageTest, ScrolledAsFarAsItGoesTheLastRowShowsWhole) {
  Controller()->SetTopRecordIndex(Data()->GetRowCount() - 1);
  Calculate();
  ExpectTheLastPageWhole("scrolled to the end");
}

// The tall rows at the end go while the last page shows them: the page
// that is left starts higher, ends with the new last row, and shows only
// records that are still there.
TEST_F(RowAutoHeightLastPageTest, DeletingTheLastTallRowsLeavesAWholeLastPage) {
  Controller()->GoToLast(false);
  Calculate();
  ExpectFocusedRowFullyVisible("going to the last row");
  const int32_t top_before = Controller()->TopRecordIndex();
  ASSERT_GT(top_before, 0);
  for (int deleted = 0; deleted < 3; ++deleted) {
    files_->cds->Last();
    files_->cds->Delete();
  }
  test_support::PumpMessagesUntilIdle();
  Calculate();

  ASSERT_EQ(Data()->GetRowCount(), 29);
  ASSERT_EQ(view_->ViewData()->RecordCount(), 29);
  EXPECT_LT(Controller()->TopRecordIndex(), top_before);
  ExpectFocusedRowFullyVisible("the delete");
  EXPECT_EQ(Controller()->FocusedRecordIndex(), 28);
  for (int32_t index = 0; index < Rows()->Count(); ++index) {
    TlxCustomGridRecordViewInfo* row = Rows()->ExistingItem(index);
    if (row == nullptr)
      continue;
    EXPECT_EQ(row->GridRecord()->Index(), Controller()->TopRecordIndex() + index);
    EXPECT_EQ(row->GridRecord()->RecordIndex(), row->GridRecord()->Index()) << "a record that was deleted";
  }
  ExpectTheLastPageWhole("the delete");
}

}  // namespace grid_row_auto_height_win_test
