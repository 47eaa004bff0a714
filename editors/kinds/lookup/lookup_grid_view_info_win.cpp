/*
 * Measures the lookup grid into rectangles, rows and cells and paints it from them. Calculate lays
 * out headers and columns first, then rows, then the empty areas, because the later steps read the
 * rectangles left by the earlier ones. CheckTopRowIndex runs the same calculation in a measuring
 * mode, selected by the shared TopRowCalculation, which fills the counts but builds no rows.
 * Editor view data live only around one measurement or one cell, while the view infos they fill
 * stay with the cells. The painter lays out nothing itself and draws border, headers, empty areas
 * and rows from these results.
 */
#include "editors/kinds/lookup/lookup_grid_view_info_win.h"

#include <algorithm>

#include "editors/core/edit_properties.h"
#include "editors/kinds/lookup/lookup_grid_win.h"
#include "editors/text/text_view_win.h"
#include "platform/rtl/scope.h"
#include "ui/foundation/canvas/canvas_layout.h"
#include "ui/foundation/geometry/auto_width.h"

namespace {

uint8_t FrameSidesOf(TlxBorders borders) {
  uint8_t sides = 0;
  if (borders.Contains(bLeft))
    sides |= lxFrameSideLeft;
  if (borders.Contains(bTop))
    sides |= lxFrameSideTop;
  if (borders.Contains(bRight))
    sides |= lxFrameSideRight;
  if (borders.Contains(bBottom))
    sides |= lxFrameSideBottom;
  return sides;
}

// The provider reaches the column's properties only while they are in use,
// without the properties announcing a change for it.
void HandProvider(TlxCustomEditProperties* properties, IlxEditDefaultValuesProvider* provider) {
  if (properties == nullptr)
    return;
  // The earlier lock state is put back rather than cleared, so a caller that had already locked
  // the properties keeps its lock.
  const bool was_locked = properties->IsChangeLocked();
  properties->SetChangedLock(true);
  TScopeExit unlock([properties, was_locked] { properties->SetChangedLock(was_locked); });
  properties->SetDefaultValuesProvider(provider);
}

}  // namespace

TlxLookupGridColumnViewInfo::~TlxLookupGridColumnViewInfo() = default;

// --- TlxLookupGridViewInfo -----------------------------------------------------------------------

TlxLookupGridViewInfo::TlxLookupGridViewInfo(TlxCustomLookupGrid* grid) : grid_(grid) {}

TlxLookupGridViewInfo::~TlxLookupGridViewInfo() {
  Rows.clear();
  Columns.clear();
}

TlxPainterClass TlxLookupGridViewInfo::LFPainter() const { return grid_->GridPainter().LFPainterClass(); }

TlxCanvas& TlxLookupGridViewInfo::Canvas() const { return grid_->CurrentCanvas(); }

int32_t TlxLookupGridViewInfo::GetHeaderHeight() {
  return LFPainter()->GetHeaderHeight(Canvas().FontTextHeight(*GetHeaderFont()));
}

// Without columns the rectangle stays empty, which makes CalculateRows stop at its width check.
// With headers hidden it keeps its width at zero height, since the columns and rows still take
// their left and right edges from it.
void TlxLookupGridViewInfo::CalculateHeadersRect() {
  Columns.clear();
  if (grid_->Columns().Count() == 0) {
    HeadersRect = TRect();
    return;
  }
  HeadersRect = grid_->GetClientBounds();
  HeadersRect.Bottom = HeadersRect.Top + (grid_->Options().ShowHeader() ? GetHeaderHeight() : 0);
  CalculateColumns();
}

void TlxLookupGridViewInfo::CalculateEmptyAreas() {
  const TRect client = grid_->GetClientBounds();
  // A hidden header also leaves a rectangle without height, so the column list is tested too
  // before the empty area may start at the left client edge.
  const int32_t columns_right = HeadersRect.IsEmpty() && Columns.empty() ? client.Left : HeadersRect.Right;
  EmptyRectRight = TRect(columns_right, client.Top, client.Right, client.Bottom);
  if (EmptyRectRight.IsEmpty())
    EmptyRectRight = TRect();
  const int32_t rows_bottom = Columns.empty() ? client.Top : RowsRect.Bottom;
  EmptyRectBottom = TRect(client.Left, rows_bottom, client.Right, client.Bottom);
  if (EmptyRectBottom.IsEmpty())
    EmptyRectBottom = TRect();
}

void TlxLookupGridViewInfo::CalculateColumns() {
  TlxLookupGridColumns& columns = grid_->Columns();
  const int32_t count = columns.Count();
  TlxAutoWidthObject auto_width(count);
  for (int32_t i = 0; i < count; ++i) {
    TlxLookupGridColumn& column = *columns.GetItem(i);
    auto info = std::make_unique<TlxLookupGridColumnViewInfo>();
    info->Column = &column;
    info->HeaderAlignment = column.HeaderAlignment();
    if (!column.IsFirst())
      info->Neighbors.Include(bLeft);
    if (!column.IsLast())
      info->Neighbors.Include(bRight);
    info->HeaderBorders = LFPainter()->GetHeaderBorders(info->Neighbors);
    info->SortOrder = column.SortOrder();
    info->Caption = column.Caption();
    InitColumnViewInfo(*info, column);
    TlxAutoWidthItem* item = auto_width.NewItem();
    item->MinWidth = column.MinWidth();
    item->Width = column.Width();
    item->Fixed = column.Fixed();
    Columns.push_back(std::move(info));
  }
  auto_width.AvailableWidth = HeadersRect.Width();
  auto_width.Calculate();
  std::vector<int32_t> widths;
  for (int32_t i = 0; i < count; ++i)
    widths.push_back(std::max(auto_width.GetItem(i)->AutoWidth, 0));
  int32_t right = HeadersRect.Left;
  const std::vector<int32_t> lefts = lxLookupGridColumnLefts(HeadersRect.Left, widths, right);
  for (int32_t i = 0; i < count; ++i) {
    TlxLookupGridColumnViewInfo& info = *Columns[static_cast<size_t>(i)];
    info.Bounds = TRect(lefts[static_cast<size_t>(i)], HeadersRect.Top,
                        lefts[static_cast<size_t>(i)] + widths[static_cast<size_t>(i)], HeadersRect.Bottom);
    info.ContentBounds = LFPainter()->GetHeaderContentBounds(info.Bounds, info.HeaderBorders);
  }
  // Columns narrower than the client shrink the header, and with it the rows: 200 pixels of
  // columns in a client 300 wide leave a strip of 100 for EmptyRectRight. Wider columns leave the
  // rectangle alone and reach past it.
  if (right < HeadersRect.Right)
    HeadersRect.Right = right;
}

// The tallest editor decides, each measured with a Null value, so the height does not follow the
// data shown. Columns without view data are skipped; if none is left the result is 0 and the row
// layout uses one pixel instead.
int32_t TlxLookupGridViewInfo::CalculateRowMinHeight() {
  int32_t height = 0;
  for (const auto& info : Columns) {
    CreateColumnViewData(*info, *info->Column);
    TScopeExit destroy([this, &info] { DestroyColumnViewData(*info, *info->Column); });
    if (info->ViewData == nullptr)
      continue;
    const TlxEditSizeProperties size{-1, 0, -1};
    // The 2 pixels make room for the Inflate(-1, -1) in CalculateCells, one above and one below:
    // editors of 17 and 21 give a row of 23.
    const int32_t column_height = info->ViewData->MeasureEditSize(Canvas(), Variant::Null(), size).cy + 2;
    height = std::max(height, column_height);
  }
  return height;
}

void TlxLookupGridViewInfo::CalculateRows() {
  Rows.clear();
  RowsRect = TRect();
  VisibleRowsRect = TRect();
  VisibleRowCount = 0;
  PartVisibleRowCount = 0;
  // Everything is reset before this check, so a grid without columns or width reports no rows
  // instead of the previous ones.
  if (HeadersRect.Width() < 1)
    return;
  RowMinHeight = CalculateRowMinHeight();
  RowsRect = TRect(HeadersRect.Left, HeadersRect.Bottom, HeadersRect.Right, HeadersRect.Bottom);
  VisibleRowsRect = RowsRect;
  TlxLookupGridRowsInput input;
  input.RowsTop = HeadersRect.Bottom;
  input.ClientBottom = grid_->GetClientBounds().Bottom;
  input.RowMinHeight = RowMinHeight;
  input.LineWidth = GetGridLineWidth();
  input.GridLines = grid_->Options().GridLines();
  input.RowCount = GetRowCount();
  input.TopRow = GetTopRowIndex();
  input.Backward = TopRowCalculation == lgtcBackward;
  input.InTopRowCalculation = TopRowCalculation != lgtcNone;
  const TlxLookupGridRowsLayout layout = lxLayOutLookupGridRows(input);
  RowsRect.Bottom = layout.RowsBottom;
  VisibleRowsRect.Bottom = layout.VisibleRowsBottom;
  VisibleRowCount = layout.VisibleRowCount;
  PartVisibleRowCount = layout.PartVisibleRowCount;
  // A top-row calculation only needs the counts.
  if (TopRowCalculation != lgtcNone)
    return;
  for (const TlxLookupGridRowPlace& place : layout.Rows)
    AddRow(place);
}

void TlxLookupGridViewInfo::AddRow(const TlxLookupGridRowPlace& place) {
  auto row = std::make_unique<TlxLookupGridRowViewInfo>();
  row->RowIndex = place.RowIndex;
  row->RecordIndex = grid_->DataController().GetRowInfo(place.RowIndex).RecordIndex;
  row->Focused = place.RowIndex == grid_->GetFocusedRowIndex();
  row->Bounds = TRect(RowsRect.Left, place.Top, RowsRect.Right, place.Bottom);
  const int32_t line_width = GetGridLineWidth();
  row->ContentBounds = row->Bounds;
  if (place.BottomLine) {
    row->ContentBounds.Bottom -= line_width;
    row->Borders.Include(bBottom);
  }
  const TlxGridLines lines = grid_->Options().GridLines();
  const int32_t count = static_cast<int32_t>(Columns.size());
  TlxLookupGridColumn* focused_column = grid_->FocusedColumn();
  for (int32_t i = 0; i < count; ++i) {
    const TlxLookupGridColumnViewInfo& column = *Columns[static_cast<size_t>(i)];
    auto cell = std::make_unique<TlxLookupGridCellViewInfo>();
    cell->ColumnIndex = i;
    cell->Focused = focused_column != nullptr && focused_column == column.Column;
    cell->Bounds = TRect(column.Bounds.Left, place.Top, column.Bounds.Right, row->ContentBounds.Bottom);
    cell->ContentBounds = cell->Bounds;
    if (lxLookupGridCellHasRightLine(lines, i, count)) {
      cell->ContentBounds.Right -= line_width;
      // The last column's right line belongs to the row, the others to their cells. With a last
      // cell ending at 200 and a line of 1 the row's content ends at 199; the smaller edge counts
      // when the columns reach past the row's bounds.
      if (i == count - 1) {
        row->ContentBounds.Right = std::min(row->ContentBounds.Right, cell->Bounds.Right) - line_width;
        row->Borders.Include(bRight);
      } else {
        cell->Borders.Include(bRight);
      }
    }
    row->Cells.push_back(std::move(cell));
  }
  if (count > 0 && !row->Borders.Contains(bRight))
    row->ContentBounds.Right = std::min(row->ContentBounds.Right, row->Cells.back()->Bounds.Right);
  Rows.push_back(std::move(row));
  CalculateCells(*Rows.back());
}

void TlxLookupGridViewInfo::CalculateCells(TlxLookupGridRowViewInfo& row) {
  TlxCustomDataController& controller = grid_->DataController();
  // A selected row that is not focused keeps the normal colours.
  const bool row_selected = controller.IsRowSelected(row.RowIndex) && row.Focused;
  for (auto& cell : row.Cells) {
    TlxLookupGridColumnViewInfo& column = *Columns[static_cast<size_t>(cell->ColumnIndex)];
    cell->Focused = grid_->FocusedColumn() != nullptr && grid_->FocusedColumn() == column.Column;
    const bool cell_selected = controller.IsRowSelected(row.RowIndex) && cell->Focused;
    // In the focused, selected row the cell of the focused column keeps the normal colours too and
    // so stands out: with columns 0 to 2 and column 1 focused, 0 and 2 get the selection colours.
    const bool selected_colours = row_selected && !cell_selected;
    const TColor background = selected_colours ? GetSelectedColor() : GetContentColor();
    const TColor text_color = selected_colours ? GetSelectedTextColor() : GetContentFontColor();
    // One style serves the column's cells in all rows, so it is coloured anew before each cell's
    // view data are created from it; otherwise a cell could take over the colours of the row
    // before.
    if (column.EditStyle != nullptr) {
      column.EditStyle->SetColor(background);
      column.EditStyle->SetTextColor(text_color);
    }
    TlxCustomEditProperties* properties = column.Column->GetProperties();
    // A column without properties or without a view info class leaves this null, and DrawCell then
    // draws only the cell's lines.
    cell->EditViewInfo.reset();
    if (properties == nullptr)
      continue;
    const TlxEditViewInfoClass view_info_class = properties->GetViewInfoClass();
    if (view_info_class.Create == nullptr)
      continue;
    cell->EditViewInfo = view_info_class.Create();
    CreateColumnViewData(column, *column.Column);
    TScopeExit destroy([this, &column] { DestroyColumnViewData(column, *column.Column); });
    if (column.ViewData == nullptr)
      continue;
    const int32_t item_index = cell->ColumnIndex;
    Variant value = Variant::Null();
    // The column's position doubles as the controller's item index. Rows without a record and
    // columns beyond the item count keep Null.
    if (row.RecordIndex >= 0 && item_index < controller.GetItemCount()) {
      value = properties->CanUseFieldDisplayFormat(false) != 0
                  ? Variant(controller.GetDisplayText(row.RecordIndex, item_index))
                  : controller.GetValue(row.RecordIndex, item_index);
    }
    TlxCanvas& canvas = Canvas();
    column.ViewData->ApplyEditValueToViewInfo(canvas, value, *cell->EditViewInfo);
    column.ViewData->Calculate(canvas, cell->ContentBounds.Inflate(-1, -1), TPoint(-1, -1), -1, TShiftState(),
                               *cell->EditViewInfo, false);
    // The row's colours are what the editor draws with.
    cell->EditViewInfo->AssignBackgroundColor(background);
    if (auto* text_view_info = dynamic_cast<TlxCustomTextEditViewInfo*>(cell->EditViewInfo.get())) {
      text_view_info->Font = GetContentFont();
      text_view_info->TextColor = text_color;
    }
  }
}

// Drops and rebuilds the column and row view infos, so pointers taken from Columns or FindRow are
// no longer valid afterwards.
void TlxLookupGridViewInfo::Calculate() {
  BorderSize = grid_->GetBorderSize();
  CalculateHeadersRect();
  CalculateRows();
  CalculateEmptyAreas();
}

// Finds the top row that leaves no gap under the data, like lxCheckLookupGridTopRow but with the
// grid's own measurements. Rows is empty afterwards, because both passes only measure, so
// Calculate has to run again before painting.
int32_t TlxLookupGridViewInfo::CheckTopRowIndex(int32_t index) {
  // Runs on every way out, exceptions included; a mode left set would make GetTopRowIndex keep
  // answering with InternalTopRowIndex and CalculateRows build no rows.
  TScopeExit reset([this] { TopRowCalculation = lgtcNone; });
  TopRowCalculation = lgtcForward;
  InternalTopRowIndex = index;
  Calculate();
  if (RowsRect.Bottom >= grid_->GetClientBounds().Bottom || Columns.empty())
    return index;
  // Taken before the second pass overwrites VisibleRowCount. For 10 rows with room for four, index
  // 8 shows two, so last_row is 9; the backward pass counts four and the result is 6.
  const int32_t last_row = std::min(index + VisibleRowCount - 1, GetRowCount() - 1);
  TopRowCalculation = lgtcBackward;
  InternalTopRowIndex = last_row;
  Calculate();
  return last_row - VisibleRowCount + 1;
}

void TlxLookupGridViewInfo::InitColumnViewInfo(TlxLookupGridColumnViewInfo& column_view_info,
                                               TlxLookupGridColumn& column) {
  const TlxCustomEditProperties* properties = column.GetProperties();
  std::unique_ptr<TlxEditStyle> style = properties != nullptr ? properties->GetStyleClass().Create(&column, true)
                                                              : std::make_unique<TlxEditStyle>(&column, true);
  style->SetButtonTransparency(ebtHideInactive);
  style->SetFont(column.GetContentFont());
  column_view_info.EditStyle = std::move(style);
}

// Pairs with DestroyColumnViewData, which has to follow on every path. The style from
// InitColumnViewInfo must exist already, and without properties ViewData is left untouched.
void TlxLookupGridViewInfo::CreateColumnViewData(TlxLookupGridColumnViewInfo& column_view_info,
                                                 TlxLookupGridColumn& column) {
  TlxCustomEditProperties* properties = column.GetProperties();
  if (properties == nullptr)
    return;
  HandProvider(properties, column.DefaultValuesProvider());
  column_view_info.ViewData = properties->CreateViewData(column_view_info.EditStyle.get(), true, false);
}

void TlxLookupGridViewInfo::DestroyColumnViewData(TlxLookupGridColumnViewInfo& column_view_info,
                                                  TlxLookupGridColumn& column) {
  column_view_info.ViewData.reset();
  TlxCustomEditProperties* properties = column.GetProperties();
  // A provider that someone else has set in the meantime stays in place; only this column's own is
  // withdrawn.
  if (properties != nullptr && properties->DefaultValuesProvider() == column.DefaultValuesProvider())
    HandProvider(properties, nullptr);
}

TColor TlxLookupGridViewInfo::GetContentColor() const { return grid_->Color(); }

TFont* TlxLookupGridViewInfo::GetContentFont() const { return &grid_->Font(); }

TColor TlxLookupGridViewInfo::GetContentFontColor() const { return GetContentFont()->Color(); }

TColor TlxLookupGridViewInfo::GetHeaderColor() const { return LFPainter()->GetDefaultHeaderColor(); }

TFont* TlxLookupGridViewInfo::GetHeaderFont() const { return &grid_->Font(); }

TColor TlxLookupGridViewInfo::GetHeaderTextColor() const { return LFPainter()->GetDefaultHeaderTextColor(); }

TColor TlxLookupGridViewInfo::GetSelectedColor() const { return LFPainter()->GetDefaultSelectionColor(); }

TColor TlxLookupGridViewInfo::GetSelectedTextColor() const { return LFPainter()->GetDefaultSelectionTextColor(); }

int32_t TlxLookupGridViewInfo::GetRowHeight() const {
  return lxLookupGridRowHeight(RowMinHeight, GetGridLineWidth(), grid_->Options().GridLines());
}

// During a top-row check the candidate index stands in for the grid's real top row, which stays
// unchanged.
int32_t TlxLookupGridViewInfo::GetTopRowIndex() const {
  return TopRowCalculation != lgtcNone ? InternalTopRowIndex : grid_->TopRowIndex();
}

int32_t TlxLookupGridViewInfo::GetRowCount() const { return grid_->GetRowCount(); }

// Searches only the rows built for the view; a row scrolled out of view gives null, as does any
// row right after CheckTopRowIndex.
TlxLookupGridRowViewInfo* TlxLookupGridViewInfo::FindRow(int32_t row_index) const {
  for (const auto& row : Rows)
    if (row->RowIndex == row_index)
      return row.get();
  return nullptr;
}

// --- TlxLookupGridPainter ------------------------------------------------------------------------

TlxLookupGridPainter::TlxLookupGridPainter(TlxCustomLookupGrid* grid) : grid_(grid) {}

TlxLookupGridPainter::~TlxLookupGridPainter() = default;

TlxCanvas& TlxLookupGridPainter::Canvas() { return grid_->CurrentCanvas(); }

TlxLookupGridViewInfo& TlxLookupGridPainter::ViewInfo() const { return grid_->ViewInfo(); }

void TlxLookupGridPainter::Paint() {
  DrawBorder();
  DrawContent();
}

void TlxLookupGridPainter::DrawBorder() {
  if (ViewInfo().BorderSize > 0 && lf_painter_ != nullptr)
    lf_painter_->PaintBorder(Canvas(), grid_->GetBounds());
  // The clip is set after the border is painted, since it would cut off whatever lies outside the
  // client bounds. It then holds the headers, empty areas and rows inside them.
  Canvas().IntersectClip(grid_->GetClientBounds());
}

void TlxLookupGridPainter::DrawContent() {
  DrawHeaders();
  DrawEmptyAreas();
  DrawRows();
}

void TlxLookupGridPainter::DrawHeaders() {
  TlxLookupGridViewInfo& info = ViewInfo();
  if (info.HeadersRect.IsEmpty())
    return;
  for (const auto& column : info.Columns) {
    TRect text_rect = column->ContentBounds.Inflate(-2, -2);
    TRect mark_rect;
    if (column->SortOrder != soNone) {
      mark_rect = text_rect;
      // The mark takes the right end of the text area: 100 pixels with a mark of 15 leave 85 for
      // the caption. In a column narrower than the mark it stops at the left edge and the caption
      // gets no width.
      mark_rect.Left = std::max(text_rect.Right - lf_painter_->GetSortingMarkAreaSize().cx, text_rect.Left);
      text_rect.Right = mark_rect.Left;
    }
    lf_painter_->PaintHeader(Canvas(), column->Bounds, text_rect, column->Neighbors, column->HeaderBorders, lxbsNormal,
                             column->HeaderAlignment, vaCenter, false, true, column->Caption, info.GetHeaderFont(),
                             info.GetHeaderTextColor(), info.GetHeaderColor(), nullptr);
    if (column->SortOrder != soNone)
      lf_painter_->PaintSortingMark(Canvas(), mark_rect, column->SortOrder == soAscending);
  }
}

void TlxLookupGridPainter::DrawEmptyAreas() {
  const TlxLookupGridViewInfo& info = ViewInfo();
  if (info.EmptyRectRight.IsEmpty() && info.EmptyRectBottom.IsEmpty())
    return;
  Canvas().SetBrushColor(grid_->Color());
  if (!info.EmptyRectRight.IsEmpty())
    Canvas().FillRectColor(info.EmptyRectRight, grid_->Color());
  if (!info.EmptyRectBottom.IsEmpty())
    Canvas().FillRectColor(info.EmptyRectBottom, grid_->Color());
}

void TlxLookupGridPainter::DrawRows() {
  TlxLookupGridViewInfo& info = ViewInfo();
  if (info.RowsRect.IsEmpty())
    return;
  for (auto& row : info.Rows)
    DrawRow(*row);
}

// Cells come first, then the row's own bottom and closing right line over them, and the focus
// frame last so no cell paints over it. The frame shows only while the grid has the focus or is in
// popup mode.
void TlxLookupGridPainter::DrawRow(TlxLookupGridRowViewInfo& row) {
  const TlxLookupGridViewInfo& info = ViewInfo();
  const TColor line_color = info.GetGridLineColor();
  const int32_t line_width = info.GetGridLineWidth();
  for (auto& cell : row.Cells) {
    Canvas().FrameRectSides(cell->Bounds, line_color, line_width, FrameSidesOf(cell->Borders));
    DrawCell(*cell);
  }
  Canvas().FrameRectSides(row.Bounds, line_color, line_width, FrameSidesOf(row.Borders));
  if (row.Focused && (grid_->Focused() || grid_->PopupMode()))
    Canvas().DrawFocusFrame(row.ContentBounds);
}

void TlxLookupGridPainter::DrawCell(TlxLookupGridCellViewInfo& cell) {
  if (cell.EditViewInfo != nullptr) {
    if (cell.EditViewInfo->Font != nullptr)
      Canvas().AssignFont(*cell.EditViewInfo->Font);
    cell.EditViewInfo->Draw(Canvas());
    // The editor was laid out one pixel inside ContentBounds, so this frame fills the ring around
    // it with the cell's background; without it old pixels could remain there.
    Canvas().FrameRectSides(cell.ContentBounds, cell.EditViewInfo->BackgroundColor, 1,
                            lxFrameSideLeft | lxFrameSideTop | lxFrameSideRight | lxFrameSideBottom);
  }
  // The cell's lines are drawn again here, on top of whatever the editor painted.
  Canvas().FrameRectSides(cell.Bounds, ViewInfo().GetGridLineColor(), ViewInfo().GetGridLineWidth(),
                          FrameSidesOf(cell.Borders));
}
