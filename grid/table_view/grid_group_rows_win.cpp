/*
 * Lays out, measures, paints and hit-tests a group row of a table view: the caption cell, the
 * summary cells and the spacer texts around them. The row view info owns these parts and places
 * them in Calculate, caption first, because the areas for summaries are derived from where the
 * caption text ends. Summaries go either inline after the caption, between an opening and a
 * closing spacer, or under their column headers, depending on the summary layout option. Widths
 * come from text until a part is placed and from its bounds afterwards, so the order of the layout
 * steps matters. The painters then draw the parts that were calculated, and hit tests on a summary
 * are directed back to its row.
 */
#include "grid/table_view/grid_group_rows_win.h"

#include <algorithm>
#include <utility>

#include "data/controller/data_controller.h"
#include "data/summaries/data_summary.h"
#include "data/summaries/data_summary_items.h"
#include "grid/table_view/grid_column_headers_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_deferred_errors.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/scope.h"
#include "ui/foundation/colors/office11_colors_win.h"
#include "ui/foundation/geometry/auto_width.h"

namespace {

bool IsOffice11(TlxGridTableView* view) { return view->OptionsView()->GroupRowStyle() == grsOffice11; }

TlxGridGroupSummaryLayout EffectiveSummaryLayout(TlxGridTableView* view) {
  return view->OptionsView()->GetGroupSummaryLayout();
}

TBitmap* GroupBackgroundBitmap(TlxGridTableView* view) {
  TlxCustomGridBackgroundBitmaps* bitmaps = view->BackgroundBitmaps();
  return bitmaps != nullptr ? bitmaps->GetBitmap(TlxGridTableBackgroundBitmaps::kGroup) : nullptr;
}

}  // namespace

// --- TlxGridGroupRowViewInfo -----------------------------------------------------------

TlxGridGroupRowViewInfo::TlxGridGroupRowViewInfo(TlxGridRecordViewInfoTarget* target)
    : TlxCustomGridRowViewInfo(target), cell_view_info_(std::make_unique<TlxGridGroupCellViewInfo>(this)) {
  // The order matters: the list of cells without columns is filled from the summary cells, and
  // CreateSpacerViewInfos consults that list through HasSummariesInText(). That list holds plain
  // pointers into summary_cells_, which keeps ownership.
  CreateSummaryCellViewInfos();
  for (const auto& cell : summary_cells_)
    if (!cell->HasColumn())
      summary_cells_without_columns_.push_back(cell.get());
  CreateSpacerViewInfos();
}

// Spacers and summary cells keep a pointer to this row and reach the caption cell through it, so
// they are released before the caption cell.
TlxGridGroupRowViewInfo::~TlxGridGroupRowViewInfo() {
  DestroySpacerViewInfos();
  DestroySummaryCellViewInfos();
  cell_view_info_.reset();
}

// Yields null when the record is absent or is not a group row; the callers here test for that and
// fall back to empty text, default separators or no summaries.
TlxGridGroupRow* TlxGridGroupRowViewInfo::GroupRow() const { return dynamic_cast<TlxGridGroupRow*>(GridRecord()); }

TlxDataGroupSummaryItems* TlxGridGroupRowViewInfo::SummaryItems() const {
  TlxGridGroupRow* row = GroupRow();
  return row != nullptr ? row->GroupSummaryItems() : nullptr;
}

// Visits the spacers that exist and the summary cells in display order. The caption cell is not
// included, so callers that must reach every part handle it separately.
template <class Action>
void TlxGridGroupRowViewInfo::ForEachOwnCell(Action action) {
  if (beginning_spacer_ != nullptr)
    action(*beginning_spacer_);
  for (const auto& cell : summary_cells_)
    action(*cell);
  if (ending_spacer_ != nullptr)
    action(*ending_spacer_);
}

// In automatic mode the height follows the caption's paint parameters, which therefore have to be
// calculated before they are read. Otherwise the height from the rows view info is used.
// Non-content height is added in both cases, and the sum stops at the int32 limit instead of
// wrapping.
int32_t TlxGridGroupRowViewInfo::CalculateHeight() {
  int32_t content = 0;
  if (GetAutoHeight()) {
    cell_view_info_->CalculateParamsIfNeeded();
    content = RowsViewInfo()->CalculateTextRowHeight(false, cell_view_info_->PaintParams());
  } else {
    content = RowsViewInfo()->GroupRowHeight;
  }
  return lxSaturatingAdd(content, GetNonContentHeight());
}

// A group row height other than 0 in the options switches automatic height off, even when the
// cells in general use it.
bool TlxGridGroupRowViewInfo::GetAutoHeight() {
  return RowsViewInfo()->GetCellAutoHeight() && TableView()->OptionsView()->GroupRowHeight() == 0;
}

bool TlxGridGroupRowViewInfo::CanSize() { return TableView()->OptionsCustomize()->GroupRowSizing(); }

// Limits apply to the cell part of the row alone, so the remainder is taken off first and put back
// at the end. With a row of 30 whose cells take 24, the remainder is 6; a request for 40 is
// checked as 34 and, if accepted unchanged, returned as 40.
int32_t TlxGridGroupRowViewInfo::CheckHeight(int32_t height) {
  const int32_t non_cells = std::max(GetHeight() - GetCellsHeight(), 0);
  int32_t cells = TlxCustomGridRowViewInfo::CheckHeight(lxSaturatingSub(height, non_cells));
  TableView()->OptionsView()->CheckGroupRowHeight(cells);
  return lxSaturatingAdd(cells, non_cells);
}

void TlxGridGroupRowViewInfo::Calculate(int32_t left, int32_t top, int32_t width, int32_t height) {
  TlxCustomGridRowViewInfo::Calculate(left, top, width, height);
  // The caption cell starts to the right of the level indents. It has to be placed before
  // CalculateSummaryCells, which reads its content, text area and text bounds.
  cell_view_info_->Calculate(lxSaturatingAdd(BoundsRect.Left, GetLevelIndentsWidth()), BoundsRect.Top);
  CalculateSummaryCells();
}

// Spacers answer GetWidth() from their placed bounds while they count as calculated, so they must
// go through the same reset as the row before a new layout measures them.
void TlxGridGroupRowViewInfo::BeforeRecalculation() {
  TlxCustomGridRowViewInfo::BeforeRecalculation();
  cell_view_info_->BeforeRecalculation();
  ForEachOwnCell([](TlxCustomGridViewCellViewInfo& cell) { cell.BeforeRecalculation(); });
}

// Parts hold absolute coordinates, so a scroll has to move each of them together with the row; one
// left out would be painted and hit at its old place.
void TlxGridGroupRowViewInfo::Offset(int32_t dx, int32_t dy) {
  TlxCustomGridRowViewInfo::Offset(dx, dy);
  cell_view_info_->DoOffset(dx, dy);
  ForEachOwnCell([dx, dy](TlxCustomGridViewCellViewInfo& cell) { cell.DoOffset(dx, dy); });
}

TlxCustomGridHitTest* TlxGridGroupRowViewInfo::GetHitTest(const TPoint& point) {
  TlxCustomGridHitTest* hit_test = TlxCustomGridRowViewInfo::GetHitTest(point);
  if (hit_test == nullptr)
    return nullptr;
  // The row has already accepted the point here, and a summary cell under it gives the more
  // specific answer. Cells that were not placed, such as those whose column has no header item,
  // are skipped because their bounds mean nothing. A point on a spacer keeps the row's own result.
  for (const auto& cell : summary_cells_)
    if (cell->IsCalculated())
      if (TlxCustomGridHitTest* summary_hit_test = cell->GetHitTest(point))
        return summary_hit_test;
  return hit_test;
}

TBitmap* TlxGridGroupRowViewInfo::GetBackgroundBitmap() { return GroupBackgroundBitmap(TableView()); }

// Centres the button vertically in the caption cell, or, in the Office 11 style, in the bottom
// text line where the caption sits. For a content top of 0, a bottom of 20 and a size of 9, the
// top becomes (20 - 9) / 2 = 5 and the bottom 14. A row with empty bounds gets an empty rectangle.
void TlxGridGroupRowViewInfo::CalculateExpandButtonBounds(TRect& rect) {
  rect = cell_view_info_->ContentBounds();
  if (IsOffice11(TableView()))
    rect.Top = rect.Bottom - cell_view_info_->TextHeightWithOffset();
  if (BoundsRect.IsEmpty()) {
    rect = TRect();
    return;
  }
  const int32_t size = TableViewInfo()->ExpandButtonSize();
  rect.Left += TableViewInfo()->ExpandButtonIndent;
  rect.Right = rect.Left + size;
  rect.Top += (rect.Height() - size) / 2;
  rect.Bottom = rect.Top + size;
}

// Covers one level indent over the full content height, so it is larger than the button drawn
// inside it. GetTextAreaBounds of the caption cell keeps the text out of the same width.
void TlxGridGroupRowViewInfo::GetExpandButtonAreaBounds(TRect& rect) {
  rect = cell_view_info_->ContentBounds();
  rect.Right = lxSaturatingAdd(rect.Left, TableViewInfo()->LevelIndent);
}

void TlxGridGroupRowViewInfo::GetFocusRectBounds(TRect& rect) {
  TlxCustomGridRowViewInfo::GetFocusRectBounds(rect);
  // The focus frame ends with the caption's content, which keeps it off whatever lies below, such
  // as the bottom border.
  rect.Bottom = cell_view_info_->ContentBounds().Bottom;
}

// An expanded row starts its separator one level further right, leaving room for the indent of its
// children. With a base rectangle from 20 to 300 and an indent of 18, the separator runs from 38
// to 300. The clamp keeps a very narrow row from producing an inverted rectangle.
void TlxGridGroupRowViewInfo::GetSeparatorBounds(TRect& rect) {
  TlxCustomGridRowViewInfo::GetSeparatorBounds(rect);
  if (Expanded())
    rect.Left = std::min(lxSaturatingAdd(rect.Left, TableViewInfo()->LevelIndent), rect.Right);
}

// In the Office 11 style the line under the row is the caption cell's bottom border, which
// GetBorders includes for that style, so a separator would be a second line.
bool TlxGridGroupRowViewInfo::HasSeparator() {
  return !IsOffice11(TableView()) && TlxCustomGridRowViewInfo::HasSeparator();
}

const TClass* TlxGridGroupRowViewInfo::GetPainterClass() const { return &TlxGridGroupRowPainter::kClass; }

// Returns the piece that GetSeparatorBounds cut off on the left, 20 to 38 in the example there.
// For a collapsed row both rectangles start at the same place, so the result has no width and the
// painter skips it.
void TlxGridGroupRowViewInfo::GetSeparatorIndentBounds(TRect& rect) {
  TlxCustomGridRowViewInfo::GetSeparatorBounds(rect);
  TRect own;
  GetSeparatorBounds(own);
  rect.Right = own.Left;
}

// Spacers exist only if there was something to show inline at construction. CalculateSummaryCells
// dereferences them under the same condition, while the other users test for null.
void TlxGridGroupRowViewInfo::CreateSpacerViewInfos() {
  if (!HasSummariesInText())
    return;
  beginning_spacer_ = std::make_unique<TlxGridGroupRowSpacerViewInfo>(this, GetSummaryBeginningSpacerText());
  ending_spacer_ = std::make_unique<TlxGridGroupRowSpacerViewInfo>(this, GetSummaryEndingSpacerText());
}

void TlxGridGroupRowViewInfo::DestroySpacerViewInfos() {
  ending_spacer_.reset();
  beginning_spacer_.reset();
}

void TlxGridGroupRowViewInfo::CreateSummaryCellViewInfos() {
  TlxGridGroupRow* row = GroupRow();
  if (row == nullptr)
    return;
  TlxDataGroupSummaryItems* items = nullptr;
  Variant values;
  // IsArray() is tested before the array bound is read; a row without summary values simply gets
  // no summary cells.
  if (!row->DataController()->Summary().GetGroupRowSummary(row->Index(), items, values) || !values.IsArray())
    return;
  const int32_t high = VarArrayHighBound(values);
  // Values and items are matched by index, so the loop stops at the shorter of the two: with 3
  // items and a high bound of 1, indexes 0 and 1 are used. Items with another position are skipped
  // without shifting the index, since they still occupy a slot in the array.
  for (int32_t index = 0; index < items->Count() && index <= high; ++index) {
    auto* item = static_cast<TlxDataSummaryItem*>(items->Items(index));
    if (item->Position() != spGroup)
      continue;
    summary_cells_.push_back(std::make_unique<TlxGridGroupSummaryCellViewInfo>(this, VarArrayGet(values, index), item));
  }
}

// The plain pointers are dropped before the cells they point to are destroyed.
void TlxGridGroupRowViewInfo::DestroySummaryCellViewInfos() {
  summary_cells_without_columns_.clear();
  summary_cells_.clear();
}

// Places the inline summaries first and the column summaries second, because the column area
// starts after the closing spacer when there is one. In the standard layout all cells are inline
// and the work ends there. A cell whose column has no header item stays unplaced and is neither
// painted nor hit.
void TlxGridGroupRowViewInfo::CalculateSummaryCells() {
  if (summary_cells_.empty())
    return;
  if (HasSummariesInText()) {
    TRect rect;
    // The opening spacer is placed before the area for the cells is asked for again. Its width
    // then reflects any clipping: with text ending at 100, a spacer of 10 and a text area ending
    // at 105, the spacer takes 100 to 105 and the cells start at 105, not 110.
    GetBeginningSpacerBounds(rect);
    beginning_spacer_->CalculateByRect(rect);
    const std::vector<TlxGridGroupSummaryCellViewInfo*> in_text = GetSummaryCellsInText();
    // The last cell loses its separator, and this must happen before the widths are measured. The
    // list cannot be empty here: the standard layout returns all cells, and otherwise
    // HasSummariesInText() has found one without a column.
    in_text.back()->SetIsLast(true);
    GetSummaryCellsAreaBounds(false, rect);
    CalculateSummaryCellsInArea(in_text, rect, false, taLeftJustify);
    // The closing spacer follows the right edge of the last inline cell, so it can be computed
    // only after the cells are placed.
    GetEndingSpacerBounds(rect);
    ending_spacer_->CalculateByRect(rect);
  }
  if (EffectiveSummaryLayout(TableView()) == gslStandard)
    return;
  TlxGridHeaderViewInfo* header = TableViewInfo()->HeaderViewInfo();
  if (header == nullptr)
    return;
  for (int32_t index = 0; index < header->GetColumnCount(); ++index) {
    TlxGridColumnHeaderViewInfo* header_cell = header->GetItem(index);
    if (header_cell == nullptr)
      continue;
    std::vector<TlxGridGroupSummaryCellViewInfo*> cells;
    // Several summaries may share a column; they keep their order in summary_cells_, and the last
    // of each group drops its separator.
    for (const auto& cell : summary_cells_)
      if (cell->Column() == header_cell->Column())
        cells.push_back(cell.get());
    if (cells.empty())
      continue;
    cells.back()->SetIsLast(true);
    TRect rect;
    GetColumnSummaryCellsAreaBounds(header_cell, rect);
    CalculateSummaryCellsInArea(cells, rect, IsSummaryDistributed(), header_cell->Column()->GroupSummaryAlignment());
  }
}

// Puts the cells side by side from the left edge of the adjusted area and cuts them off at its
// right edge. With an area of 10 to 50 and two cells of 30, the first takes 10 to 40 and the
// second 40 to 50; a third would get 50 to 50. Taking the maximum with left means that an inverted
// area, such as a column covered by the caption, yields cells of no width rather than negative
// width.
void TlxGridGroupRowViewInfo::CalculateSummaryCellsInArea(const std::vector<TlxGridGroupSummaryCellViewInfo*>& cells,
                                                          const TRect& rect, bool auto_width, TAlignment alignment) {
  const std::unique_ptr<TlxAutoWidthObject> widths =
      CreateAutoWidthObject(cells, std::max(rect.Width(), 0), auto_width);
  TRect area;
  AdjustSummaryCellsArea(rect, *widths, area, auto_width, alignment);
  int32_t left = area.Left;
  for (size_t index = 0; index < cells.size(); ++index) {
    const int32_t width = std::max(widths->GetItem(static_cast<int32_t>(index))->AutoWidth, 0);
    const int32_t right = std::max(std::min(lxSaturatingAdd(left, width), rect.Right), left);
    cells[index]->CalculateByRect(TRect(left, area.Top, right, area.Bottom));
    left = right;
  }
}

// Each item starts with the natural width of its cell, which is also its minimum. Without auto
// width that value is copied to AutoWidth directly, since Calculate() is not run and the caller
// reads AutoWidth in both cases.
std::unique_ptr<TlxAutoWidthObject> TlxGridGroupRowViewInfo::CreateAutoWidthObject(
    const std::vector<TlxGridGroupSummaryCellViewInfo*>& cells, int32_t available_width, bool auto_width) {
  auto widths = std::make_unique<TlxAutoWidthObject>(static_cast<int32_t>(cells.size()));
  for (TlxGridGroupSummaryCellViewInfo* cell : cells) {
    TlxAutoWidthItem* item = widths->NewItem();
    item->Width = cell->CalculateWidth();
    item->MinWidth = item->Width;
    item->Fixed = false;
    if (!auto_width)
      item->AutoWidth = item->Width;
  }
  widths->AvailableWidth = available_width;
  if (auto_width)
    widths->Calculate();
  return widths;
}

// Intersects the space right of the caption with the column, inset by 2 on each side. A header
// from 100 to 200 gives 102 to 198; if the space after the caption starts at 150, the result is
// 150 to 198. A column lying wholly under the caption gives Left greater than Right, which
// CalculateSummaryCellsInArea accepts.
void TlxGridGroupRowViewInfo::GetColumnSummaryCellsAreaBounds(TlxGridColumnHeaderViewInfo* header_cell, TRect& rect) {
  GetSummaryCellsAreaBounds(true, rect);
  rect.Left = std::max(rect.Left, lxSaturatingAdd(header_cell->GetRealLeft(), 2));
  rect.Right = std::min(rect.Right, header_cell->BoundsRect.Right - 2);
}

// The cells' area already begins after the opening spacer, so the spacer is found by stepping back
// from that edge by its width. This brings its left edge to the end of the caption text, and its
// right edge is limited by the text area.
void TlxGridGroupRowViewInfo::GetBeginningSpacerBounds(TRect& rect) {
  GetSummaryCellsAreaBounds(false, rect);
  rect.Right = rect.Left;
  rect.Left -= beginning_spacer_->GetWidth();
  TRect text_area;
  cell_view_info_->GetTextAreaBounds(text_area);
  rect.Right = std::min(rect.Right, text_area.Right);
}

// Starts at the last inline cell, whose bounds must be current, and not at the reserved room on
// the far right, so the closing text directly follows a short list.
void TlxGridGroupRowViewInfo::GetEndingSpacerBounds(TRect& rect) {
  GetSummaryCellsAreaBounds(false, rect);
  const std::vector<TlxGridGroupSummaryCellViewInfo*> in_text = GetSummaryCellsInText();
  if (!in_text.empty())
    rect.Left = in_text.back()->BoundsRect.Right;
  TRect text_area;
  cell_view_info_->GetTextAreaBounds(text_area);
  rect.Right = std::min(lxSaturatingAdd(rect.Left, ending_spacer_->GetWidth()), text_area.Right);
}

std::string TlxGridGroupRowViewInfo::GetSummaryBeginningSpacerText() {
  TlxDataGroupSummaryItems* items = SummaryItems();
  return " " + (items != nullptr ? items->BeginText() : std::string("("));
}

// With the default texts, summaries A and B read " (A, B)": the opening spacer adds the leading
// space, and the separator adds a space after its comma.
std::string TlxGridGroupRowViewInfo::GetSummaryEndingSpacerText() {
  TlxDataGroupSummaryItems* items = SummaryItems();
  return items != nullptr ? items->EndText() : std::string(")");
}

bool TlxGridGroupRowViewInfo::IsSummaryDistributed() {
  return EffectiveSummaryLayout(TableView()) == gslAlignWithColumnsAndDistribute;
}

// Gives the space between the end of the caption text and the right edge of its text area. For
// columns it starts 4 beyond the caption, or 4 beyond the closing spacer if summaries are inline,
// so that spacer has to be placed first. For inline cells, room for both spacers is taken off, and
// the right edge never falls left of the left one.
void TlxGridGroupRowViewInfo::GetSummaryCellsAreaBounds(bool for_columns, TRect& rect) {
  rect = cell_view_info_->ContentBounds();
  TRect text_area;
  cell_view_info_->GetTextAreaBounds(text_area);
  rect.Right = text_area.Right;
  TRect text_rect;
  cell_view_info_->CalculateTextBounds(true, false, text_rect);
  rect.Left = std::min(text_rect.Right, rect.Right);
  if (for_columns) {
    if (HasSummariesInText() && ending_spacer_ != nullptr)
      rect.Left = ending_spacer_->BoundsRect.Right;
    rect.Left += 4;
    return;
  }
  rect.Left = lxSaturatingAdd(rect.Left, beginning_spacer_ != nullptr ? beginning_spacer_->GetWidth() : 0);
  const int32_t ending = ending_spacer_ != nullptr ? ending_spacer_->GetWidth() : 0;
  rect.Right = std::max(rect.Right - ending, rect.Left);
}

// Moves the left edge so that a group of cells narrower than its area is aligned as a block. For
// an area of 100 to 200 and a total width of 40, right alignment starts at 160 and centring at
// (100 + 200 - 40) / 2 = 130. Stretched cells and cells that do not fit start at the left, where
// the excess is cut off on the right. The sums use 64 bits so that large coordinates do not
// overflow.
void TlxGridGroupRowViewInfo::AdjustSummaryCellsArea(const TRect& rect, const TlxAutoWidthObject& widths, TRect& area,
                                                     bool auto_width, TAlignment alignment) {
  area = rect;
  if (auto_width)
    return;
  const int64_t total = widths.TotalWidth();
  if (total >= widths.AvailableWidth)
    return;
  const auto total32 = static_cast<int32_t>(total);
  if (alignment == taRightJustify)
    area.Left = area.Right - total32;
  else if (alignment == taCenter)
    area.Left = static_cast<int32_t>((static_cast<int64_t>(area.Left) + area.Right - total32) / 2);
}

// The standard layout puts every summary in the text; the column layouts leave there only those
// with no column to stand under.
std::vector<TlxGridGroupSummaryCellViewInfo*> TlxGridGroupRowViewInfo::GetSummaryCellsInText() {
  if (EffectiveSummaryLayout(TableView()) != gslStandard)
    return summary_cells_without_columns_;
  std::vector<TlxGridGroupSummaryCellViewInfo*> cells;
  for (const auto& cell : summary_cells_)
    cells.push_back(cell.get());
  return cells;
}

bool TlxGridGroupRowViewInfo::HasSummariesInText() {
  return EffectiveSummaryLayout(TableView()) == gslStandard || !summary_cells_without_columns_.empty();
}

// --- TlxGridGroupRowPainter --------------------------------------------------------------

void TlxGridGroupRowPainter::DoPaint() {
  TlxGridGroupRowViewInfo& row = GroupRowViewInfo();
  // The summaries lie within the caption cell's content, so the caption is painted first; in the
  // reverse order it could cover them.
  row.CellViewInfo()->Paint(&Canvas());
  DrawSummaryCells();
  TlxCustomGridRowPainter::DoPaint();
}

void TlxGridGroupRowPainter::DrawSummaryCells() {
  TlxGridGroupRowViewInfo& row = GroupRowViewInfo();
  auto paint = [this](TlxCustomGridCellViewInfo* cell) {
    // Spacers may be null, and cells that got no place in the layout have no valid bounds to
    // paint.
    if (cell != nullptr && cell->IsCalculated())
      cell->Paint(&Canvas());
  };
  paint(row.SummaryBeginningSpacerViewInfo());
  for (int32_t index = 0; index < row.SummaryCellCount(); ++index)
    paint(row.SummaryCells(index));
  paint(row.SummaryEndingSpacerViewInfo());
}

// The part cut from the separator of an expanded row is filled as an indent of the row's level, so
// no gap remains to the left of the line.
void TlxGridGroupRowPainter::DrawSeparator() {
  TlxGridGroupRowViewInfo& row = GroupRowViewInfo();
  TRect indent;
  row.GetSeparatorIndentBounds(indent);
  if (!indent.IsEmpty())
    DrawIndent(indent, row.Level());
  TlxCustomGridRowPainter::DrawSeparator();
}

// --- TlxGridGroupCellViewInfo --------------------------------------------------------------

bool TlxGridGroupCellViewInfo::IsOffice11() const { return ::IsOffice11(row_->TableView()); }

int32_t TlxGridGroupCellViewInfo::CalculateHeight() { return row_->GetContentHeight(); }

// Takes off the same level indents by which the row shifts the cell to the right, so the cell ends
// at the row's right edge. A row narrower than its indents gives 0.
int32_t TlxGridGroupCellViewInfo::CalculateWidth() {
  return std::max(row_->BoundsRect.Width() - row_->GetLevelIndentsWidth(), 0);
}

void TlxGridGroupCellViewInfo::GetText(std::string& text) {
  TlxGridGroupRow* row = row_->GroupRow();
  if (row == nullptr) {
    text.clear();
    return;
  }
  row->GetGroupCaption(text);
  // The column is handed the caption already stored in text, so the caption must be fetched first.
  // Without a grouped column it stays as it is.
  if (TlxGridColumn* column = row->GroupedColumn())
    column->DoGetDisplayText(row, text);
}

// An expandable row gives up one level indent on the left for the expand button, which
// CalculateExpandButtonBounds places there. All summary positions depend on this area too.
void TlxGridGroupCellViewInfo::GetTextAreaBounds(TRect& rect) {
  TlxGridCellViewInfo::GetTextAreaBounds(rect);
  if (GridRecord() != nullptr && GridRecord()->GetExpandable())
    rect.Left = std::min(lxSaturatingAdd(rect.Left, row_->TableViewInfo()->LevelIndent), rect.Right);
}

// Spacers and summary cells take their vertical alignment from here, which keeps the inline texts
// on one line with the caption.
TlxAlignmentVert TlxGridGroupCellViewInfo::GetTextAlignVert() const { return IsOffice11() ? vaBottom : vaCenter; }

void TlxGridGroupCellViewInfo::GetViewParams(TlxPaintParams& params) {
  row_->TableView()->Styles()->GetDataCellParams(GridRecord(), nullptr, false, nullptr, false, params);
}

TBitmap* TlxGridGroupCellViewInfo::GetBackgroundBitmap() { return row_->GetBackgroundBitmap(); }

// The Office 11 style has a bottom border even when the grid lines are off; GetBorderWidth makes
// it 2 wide and GetBorderColor takes its colour from the palette.
TlxBorders TlxGridGroupCellViewInfo::GetBorders() {
  const TlxGridCellLineBorders lines = row_->TableViewInfo()->GetCellBorders(true);
  TlxBorders borders;
  if (lines.Right)
    borders.Include(bRight);
  if (lines.Bottom || IsOffice11())
    borders.Include(bBottom);
  return borders;
}

int32_t TlxGridGroupCellViewInfo::GetBorderWidth(TlxBorder side) {
  if (side == bBottom && IsOffice11())
    return 2;
  return row_->TableViewInfo()->GridLineWidth();
}

TColor TlxGridGroupCellViewInfo::GetBorderColor(TlxBorder side) {
  if (side == bBottom && IsOffice11())
    return static_cast<TColor>(lxOffice11Palette().GroupRowSeparatorColor);
  return row_->TableViewInfo()->GridLineColor();
}

void TlxGridGroupCellViewInfo::GetBorderBounds(TlxBorder side, TRect& rect) {
  TlxGridCellViewInfo::GetBorderBounds(side, rect);
  if (side != bBottom || IsOffice11() || !row_->Expanded())
    return;
  // The children's indent column ends one level indent further right.
  rect.Left = std::min(lxSaturatingAdd(BoundsRect.Left, row_->TableViewInfo()->LevelIndent), rect.Right);
}

const TClass* TlxGridGroupCellViewInfo::GetPainterClass() const { return &TlxGridGroupCellPainter::kClass; }

// Fills the part of the bottom border that GetBorderBounds leaves out for an expanded row. For a
// cell starting at 20 with an indent of 18, the line starts at 38 and the strip from 20 to 38 gets
// the group bitmap or, without one, the group colour. In the Office 11 style the line is not
// shortened, so both start together and nothing is filled.
void TlxGridGroupCellPainter::DrawBorder(TlxBorder side) {
  TlxCustomGridCellPainter::DrawBorder(side);
  auto& cell = static_cast<TlxGridGroupCellViewInfo&>(ViewInfo());
  if (side != bBottom || !cell.RowViewInfo()->Expanded())
    return;
  TRect strip;
  // The qualified call bypasses the override and returns the full border; the second call returns
  // the shortened one.
  cell.TlxGridCellViewInfo::GetBorderBounds(side, strip);
  TRect line;
  cell.GetBorderBounds(side, line);
  if (line.Left <= strip.Left)
    return;
  strip.Right = line.Left;
  TlxGridTableView* view = cell.RowViewInfo()->TableView();
  if (TBitmap* bitmap = GroupBackgroundBitmap(view)) {
    Canvas().FillRectTiled(strip, bitmap);
    return;
  }
  TlxPaintParams params;
  view->Styles()->GetGroupParams(nullptr, cell.RowViewInfo()->Level(), params);
  Canvas().FillRectColor(strip, params.Color);
}

// --- TlxGridGroupRowSpacerViewInfo ---------------------------------------------------------

TlxGridGroupRowSpacerViewInfo::TlxGridGroupRowSpacerViewInfo(TlxGridGroupRowViewInfo* row, std::string text)
    : TlxCustomGridViewCellViewInfo(row->OwnerViewInfo()), row_(row), text_(std::move(text)) {}

// The params are reset along with the text so that nothing prepared for the old text is used with
// the new one.
void TlxGridGroupRowSpacerViewInfo::SetText(const std::string& text) {
  text_ = text;
  ResetParams();
}

int32_t TlxGridGroupRowSpacerViewInfo::GetWidth() const {
  // Before it is placed a spacer is as wide as its text.
  auto* self = const_cast<TlxGridGroupRowSpacerViewInfo*>(this);
  // CalculateWidth() is not const, hence the cast. Layout depends on this fallback, because spacer
  // widths are needed to work out the areas in which the spacers are then placed.
  if (!IsCalculated())
    return self->CalculateWidth();
  return TlxCustomGridViewCellViewInfo::GetWidth();
}

TlxAlignmentVert TlxGridGroupRowSpacerViewInfo::GetTextAlignVert() const {
  return row_->CellViewInfo()->GetTextAlignVert();
}

void TlxGridGroupRowSpacerViewInfo::GetViewParams(TlxPaintParams& params) {
  row_->TableView()->Styles()->GetGroupSummaryAreaParams(row_->GridRecord(), row_->SummaryItems(), params);
}

const TClass* TlxGridGroupRowSpacerViewInfo::GetHitTestClass() const { return &TlxGridRecordHitTest::kClass; }

// --- TlxGridGroupSummaryCellViewInfo -------------------------------------------------------

TlxGridGroupSummaryCellViewInfo::TlxGridGroupSummaryCellViewInfo(TlxGridGroupRowViewInfo* row, const Variant& value,
                                                                 TlxDataSummaryItem* item)
    : TlxCustomGridViewCellViewInfo(row->OwnerViewInfo()), row_(row), value_(value), summary_item_(item) {
  // Created in the body because GetSeparatorText() reads row_ and is_last_, which must be set by
  // then.
  separator_ = std::make_unique<TlxGridGroupRowSpacerViewInfo>(row, GetSeparatorText());
}

TlxGridGroupSummaryCellViewInfo::~TlxGridGroupSummaryCellViewInfo() { separator_.reset(); }

// Null when the summary item is not linked to a table column; such a cell can only appear inline.
TlxGridColumn* TlxGridGroupSummaryCellViewInfo::Column() const {
  return dynamic_cast<TlxGridColumn*>(summary_item_->LinkedItem());
}

// Changing the flag changes the separator text and with it the cell width, so it has to be set
// before CalculateWidth() is called for the layout.
void TlxGridGroupSummaryCellViewInfo::SetIsLast(bool value) {
  if (is_last_ == value)
    return;
  is_last_ = value;
  separator_->SetText(GetSeparatorText());
}

void TlxGridGroupSummaryCellViewInfo::GetText(std::string& text) {
  // A format fault must not stop the paint nor open a box inside it: the
  // cell keeps what it showed and the fault is reported after the paint.
  const void* owner = OwnerViewInfo();
  try {
    summary_item_->FormatValue(value_, false, text);
    last_text_ = text;
    lxGridDeferredErrors().SourceSucceeded(owner, summary_item_);
  } catch (const std::exception&) {
    // Replaces whatever FormatValue may have written before it failed. Until a first success there
    // is nothing to keep and the text is empty. Success and failure are reported under the same
    // owner and item, so they refer to the same source.
    text = last_text_;
    lxGridDeferredErrors().CaptureCurrent(owner, summary_item_);
  }
}

int32_t TlxGridGroupSummaryCellViewInfo::CalculateWidth() {
  return lxSaturatingAdd(separator_->GetWidth(), TextWidth());
}

// Keeps room for the separator at the right end, so text that is too long is cut before it and
// does not run through it.
void TlxGridGroupSummaryCellViewInfo::GetTextAreaBounds(TRect& rect) {
  rect = ContentBounds().Inflate(0, -2);
  rect.Right = std::max(rect.Right - separator_->GetWidth(), rect.Left);
}

// Distributed cells can be wider than their text, so the alignment matters inside the cell. In the
// other layouts a cell is as wide as its content and AdjustSummaryCellsArea has already aligned
// the whole block.
TAlignment TlxGridGroupSummaryCellViewInfo::GetTextAlignHorz() const {
  TlxGridColumn* column = Column();
  if (column != nullptr && row_->IsSummaryDistributed())
    return column->GroupSummaryAlignment();
  return taLeftJustify;
}

TlxAlignmentVert TlxGridGroupSummaryCellViewInfo::GetTextAlignVert() const {
  return row_->CellViewInfo()->GetTextAlignVert();
}

void TlxGridGroupSummaryCellViewInfo::GetViewParams(TlxPaintParams& params) {
  row_->TableView()->Styles()->GetGroupSummaryParams(row_->GridRecord(), summary_item_, params);
}

void TlxGridGroupSummaryCellViewInfo::Calculate(int32_t left, int32_t top, int32_t width, int32_t height) {
  // The cell's own bounds must be set first, since GetSeparatorBounds derives the separator's
  // place from them.
  TlxCustomGridViewCellViewInfo::Calculate(left, top, width, height);
  TRect rect;
  GetSeparatorBounds(rect);
  separator_->CalculateByRect(rect);
}

void TlxGridGroupSummaryCellViewInfo::BeforeRecalculation() {
  TlxCustomGridViewCellViewInfo::BeforeRecalculation();
  separator_->BeforeRecalculation();
}

void TlxGridGroupSummaryCellViewInfo::Offset(int32_t dx, int32_t dy) {
  TlxCustomGridViewCellViewInfo::Offset(dx, dy);
  separator_->DoOffset(dx, dy);
}

void TlxGridGroupSummaryCellViewInfo::InitHitTest(TlxCustomGridHitTest* hit_test) {
  TlxCustomGridViewCellViewInfo::InitHitTest(hit_test);
  // A click on a summary acts on its row.
  hit_test->SetViewInfo(row_);
  // The record and item are filled in only if the hit test has the summary type; any other type
  // still gets the row as its view info.
  if (auto* summary_hit_test = dynamic_cast<TlxGridGroupSummaryHitTest*>(hit_test)) {
    summary_hit_test->SetGridRecord(row_->GridRecord());
    summary_hit_test->SummaryItem = summary_item_;
  }
}

const TClass* TlxGridGroupSummaryCellViewInfo::GetHitTestClass() const { return &TlxGridGroupSummaryHitTest::kClass; }

const TClass* TlxGridGroupSummaryCellViewInfo::GetPainterClass() const {
  return &TlxGridGroupSummaryCellPainter::kClass;
}

// The separator starts right after the visible text and reaches the cell's right edge. In a cell
// from 100 to 180 without borders and with a separator of 10, text may reach 170; text ending at
// 150 puts the separator at 150 to 180, and longer text puts it at 170.
void TlxGridGroupSummaryCellViewInfo::GetSeparatorBounds(TRect& rect) {
  rect = BoundsRect;
  TRect text_rect;
  CalculateTextBounds(true, false, text_rect);
  TRect text_area;
  GetTextAreaBounds(text_area);
  rect.Left = std::min(text_rect.Right, text_area.Right);
}

std::string TlxGridGroupSummaryCellViewInfo::GetSeparatorText() {
  if (is_last_)
    return {};
  TlxDataGroupSummaryItems* items = row_->SummaryItems();
  return (items != nullptr ? items->Separator() : std::string(",")) + " ";
}

// The separator lies within the cell's bounds, so it is painted after the cell, which could
// otherwise cover it.
void TlxGridGroupSummaryCellPainter::DoPaint() {
  TlxCustomGridCellPainter::DoPaint();
  auto& cell = static_cast<TlxGridGroupSummaryCellViewInfo&>(ViewInfo());
  if (cell.SeparatorViewInfo()->IsCalculated())
    cell.SeparatorViewInfo()->Paint(&Canvas());
}
