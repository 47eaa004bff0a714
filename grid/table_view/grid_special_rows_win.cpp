// The new-item row and the filter row: laid out above the data rows by the
// rows view info, with no level indent, no footers and a header bar as
// separator; until such a row is focused (and, for the filter row, while no
// filter is set) it shows its info text instead of its cells.
#include <algorithm>

#include "data/controller/data_controller.h"
#include "data/filter/filter_criteria.h"
#include "grid/table_view/grid_column_headers_win.h"
#include "grid/table_view/grid_data_rows_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/table_view/grid_table_painters_win.h"
#include "grid/table_view/grid_table_view_win.h"

// --- TlxGridNewItemRowViewInfo ----------------------------------------------------------

int32_t TlxGridNewItemRowViewInfo::CalculateHeight() {
  // Zero stands for "not computed yet". The row height counts as at least 1 before the non-content
  // height is added, so a DataRowHeight of 0 still gives the row some content height. Once height_
  // is set, this method returns it as it stands and does not look at DataRowHeight again.
  if (height_ == 0)
    height_ = lxSaturatingAdd(std::max(RowsViewInfo()->DataRowHeight, 1), GetNonContentHeight());
  return height_;
}

// The cast is needed because the first call fills height_ from inside a const method.
// SpecialRowsHeight() relies on this: it can ask for the height before the row has been given a
// position.
int32_t TlxGridNewItemRowViewInfo::GetHeight() const {
  // Special rows have no cache item of their own (they are no records of
  // the view data's list).
  return const_cast<TlxGridNewItemRowViewInfo*>(this)->CalculateHeight();
}

// A cell takes its left edge from its column's header cell, so it lines up with the header above
// it and the headers must have their bounds first. Without a header cell it starts at the left of
// the cells area, where GetCellWidth() gives it width 0, so it takes up no room.
int32_t TlxGridNewItemRowViewInfo::GetCellLeft(int32_t index) {
  TlxGridColumnHeaderViewInfo* header = HeaderCell(index);
  return header != nullptr ? header->BoundsRect.Left : CellsAreaBounds.Left;
}

int32_t TlxGridNewItemRowViewInfo::GetCellWidth(int32_t index) {
  TlxGridColumnHeaderViewInfo* header = HeaderCell(index);
  return header != nullptr ? header->BoundsRect.Width() : 0;
}

int32_t TlxGridNewItemRowViewInfo::GetSeparatorWidth() { return GetOptions()->SeparatorWidth(); }

TColor TlxGridNewItemRowViewInfo::GetSeparatorColor() { return GetOptions()->GetSeparatorColor(); }

// The text is empty while the row shows its cells. This is the same test the painter uses in
// HasCells(), so text and cells do not appear together.
void TlxGridNewItemRowViewInfo::GetText(std::string& text) { text = ShowsInfoText() ? GetInfoText() : std::string(); }

void TlxGridNewItemRowViewInfo::GetTextAreaBounds(TRect& rect) {
  // The text stays in the visible part when the view scrolls sideways.
  GetRecordAreaBounds(rect);
  rect = rect.Intersect(TableViewInfo()->ClientBounds());
}

// No item is passed, so the style is looked up for the row as a whole and not for a column.
// GetStyleIndex() picks the info text style, and the filter row has its own version of it.
void TlxGridNewItemRowViewInfo::GetViewParams(TlxPaintParams& params) {
  TableView()->Styles()->GetViewParams(GetStyleIndex(), GridRecord(), nullptr, params);
}

bool TlxGridNewItemRowViewInfo::CalculateSelected() {
  // Selected with its record, focused view or not.
  return GridRecord() != nullptr && GridRecord()->Selected();
}

const TClass* TlxGridNewItemRowViewInfo::GetPainterClass() const { return &TlxGridNewItemRowPainter::kClass; }

std::string TlxGridNewItemRowViewInfo::GetInfoText() { return GetOptions()->InfoText(); }

TlxGridSpecialRowOptions* TlxGridNewItemRowViewInfo::GetOptions() { return TableView()->NewItemRow(); }

// A row without a record counts as unfocused. For the others the test is whether the view draws
// the record as focused, so the text can come back when that drawing state changes and not just
// when the focus moves.
bool TlxGridNewItemRowViewInfo::ShowsInfoText() {
  return GridRecord() == nullptr || !TableView()->DrawRecordFocused(GridRecord());
}

int32_t TlxGridNewItemRowViewInfo::GetStyleIndex() { return TlxGridTableViewStyles::kNewItemRowInfoText; }

// --- TlxGridFilterRowViewInfo -------------------------------------------------------------

TlxGridSpecialRowOptions* TlxGridFilterRowViewInfo::GetOptions() { return TableView()->FilterRow(); }

// Both conditions must hold. An unfocused filter row with one condition in the root node shows its
// cells; once the root is empty again it goes back to the text.
bool TlxGridFilterRowViewInfo::ShowsInfoText() {
  // With a filter set the row shows the filter values in its cells.
  return TlxGridNewItemRowViewInfo::ShowsInfoText() && TableView()->DataController()->Filter().Root().IsEmptyNode();
}

int32_t TlxGridFilterRowViewInfo::GetStyleIndex() { return TlxGridTableViewStyles::kFilterRowInfoText; }

// --- TlxGridNewItemRowPainter -------------------------------------------------------------

namespace {

// The cast is unchecked, so the painter must belong to a new-item or filter row view info. The
// filter row fits because its view info builds on the new-item row's.
TlxGridNewItemRowViewInfo& SpecialRow(TlxCustomGridCellPainter& painter) {
  return static_cast<TlxGridNewItemRowViewInfo&>(painter.ViewInfo());
}

}  // namespace

// The exact opposite of the test in DoPaint(): when the text is drawn, no cells are reported.
// Change the two together, or the row shows both or neither.
bool TlxGridNewItemRowPainter::HasCells() { return !SpecialRow(*this).ShowsInfoText(); }

void TlxGridNewItemRowPainter::DrawBackground() {
  TlxGridNewItemRowViewInfo& row = SpecialRow(*this);
  // With cells to show, or with a background bitmap, the data row's own background drawing is
  // right. Otherwise there are no cells to fill their own parts, so one fill in the row's colour
  // covers the whole record area.
  if (!row.ShowsInfoText() || row.HasBackgroundBitmap()) {
    TlxGridDataRowPainter::DrawBackground();
    return;
  }
  TRect rect;
  row.GetRecordAreaBounds(rect);
  Canvas().FillRectColor(rect, row.PaintParams().Color);
}

void TlxGridNewItemRowPainter::DoPaint() {
  // The data row's painting comes first, so the info text ends up on top of the background and is
  // not painted over.
  TlxGridDataRowPainter::DoPaint();
  if (SpecialRow(*this).ShowsInfoText())
    DrawText();
}

void TlxGridNewItemRowPainter::DrawSeparator() {
  TlxGridNewItemRowViewInfo& row = SpecialRow(*this);
  TRect rect;
  row.GetSeparatorBounds(rect);
  TlxPainterClass painter = row.LookAndFeelPainter();
  // The header bar needs a look-and-feel painter. Without one the separator is drawn as for a
  // plain data row.
  if (painter == nullptr) {
    TlxGridDataRowPainter::DrawSeparator();
    return;
  }
  TlxBorders borders;
  borders.Include(bLeft);
  borders.Include(bTop);
  borders.Include(bRight);
  borders.Include(bBottom);
  // The bar is a header with no caption: all four borders are on and the neighbours are left at
  // their default, so it is drawn as a header standing alone. The same rectangle serves as bounds
  // and text area, and the colour comes from the row's options.
  painter->PaintHeader(Canvas(), rect, rect, TlxHeaderNeighbors(), borders, lxbsNormal, taLeftJustify, vaTop, false,
                       false, {}, nullptr, painter->GetDefaultHeaderTextColor(), row.GetSeparatorColor(), {});
}

// --- the rows view info's special rows ------------------------------------------------------

void TlxGridRowsViewInfo::CreateSpecialRows() {
  // Set before the checks below, so it is true even when the view data is of another class or
  // neither row is wanted.
  special_rows_created_ = true;
  TlxGridTableView* view = TableView();
  auto* view_data = dynamic_cast<TlxGridViewData*>(ViewData());
  if (view_data == nullptr)
    return;
  // A row needs both its option and its record in the view data. If either is missing the pointer
  // is not set here, which is why the other methods test it for null. The target is a local that
  // is gone after the block, so it serves just for constructing the view info.
  if (view->FilterRow()->Visible() && view_data->FilterRow() != nullptr) {
    TlxGridRecordViewInfoTarget target(this, view_data->FilterRow());
    filter_row_view_info_ = std::make_unique<TlxGridFilterRowViewInfo>(&target);
  }
  if (view->NewItemRow()->Visible() && view_data->NewItemRecord() != nullptr) {
    TlxGridRecordViewInfoTarget target(this, view_data->NewItemRecord());
    new_item_row_view_info_ = std::make_unique<TlxGridNewItemRowViewInfo>(&target);
  }
}

// The filter row lies above the new-item row. Its bottom edge is read after CalculateAt() has set
// its bounds: with the records starting at 40 and a filter row 21 high, the new-item row starts at
// 61. Without a filter row it starts at 40.
void TlxGridRowsViewInfo::CalculateSpecialRows() {
  int32_t top = RecordsBounds.Top;
  if (filter_row_view_info_ != nullptr) {
    filter_row_view_info_->CalculateAt(RecordsContentBounds.Left, top);
    top = filter_row_view_info_->BoundsRect.Bottom;
  }
  if (new_item_row_view_info_ != nullptr)
    new_item_row_view_info_->CalculateAt(RecordsContentBounds.Left, top);
}

// Built from the heights and not from the bounds, so the result does not depend on
// CalculateSpecialRows() having run. A missing row adds 0.
int32_t TlxGridRowsViewInfo::SpecialRowsHeight() const {
  int32_t height = 0;
  if (filter_row_view_info_ != nullptr)
    height = lxSaturatingAdd(height, filter_row_view_info_->GetHeight());
  if (new_item_row_view_info_ != nullptr)
    height = lxSaturatingAdd(height, new_item_row_view_info_->GetHeight());
  return height;
}

void TlxGridRowsViewInfo::PaintSpecialRows(TlxCanvas& canvas) {
  // A row that exists but has not been laid out has no valid bounds yet, so it is skipped.
  // GetHitTest() makes the same check.
  if (filter_row_view_info_ != nullptr && filter_row_view_info_->IsCalculated())
    filter_row_view_info_->Paint(&canvas);
  if (new_item_row_view_info_ != nullptr && new_item_row_view_info_->IsCalculated())
    new_item_row_view_info_->Paint(&canvas);
}

void TlxGridRowsViewInfo::GetContentBounds(TRect& rect) {
  rect = RecordsBounds;
  // The data rows start below the special rows, but the top never passes the bottom. With records
  // from 40 to 200 and 42 of special rows the top becomes 82; with records from 40 to 70 it stops
  // at 70 and leaves an empty area. If the bottom lies above the top, the top stays where it was.
  rect.Top = std::min(lxSaturatingAdd(rect.Top, SpecialRowsHeight()), std::max(rect.Bottom, rect.Top));
}

TlxCustomGridHitTest* TlxGridRowsViewInfo::GetHitTest(const TPoint& point) {
  // The data records get the first say; the special rows are asked when none of them claims the
  // point, the filter row before the new-item row. Null means that no row was hit.
  if (TlxCustomGridHitTest* hit_test = TlxCustomGridRecordsViewInfo::GetHitTest(point))
    return hit_test;
  if (filter_row_view_info_ != nullptr && filter_row_view_info_->IsCalculated())
    if (TlxCustomGridHitTest* hit_test = filter_row_view_info_->GetHitTest(point))
      return hit_test;
  if (new_item_row_view_info_ != nullptr && new_item_row_view_info_->IsCalculated())
    if (TlxCustomGridHitTest* hit_test = new_item_row_view_info_->GetHitTest(point))
      return hit_test;
  return nullptr;
}

// The special rows have to be matched here by record pointer, as they have no place in the list
// the inherited lookup works on. A null record skips both comparisons, so it cannot match a
// special row whose own record is null.
TlxCustomGridRecordViewInfo* TlxGridRowsViewInfo::GetRecordViewInfo(TlxCustomGridRecord* record) {
  if (record != nullptr && filter_row_view_info_ != nullptr && record == filter_row_view_info_->GridRecord())
    return filter_row_view_info_.get();
  if (record != nullptr && new_item_row_view_info_ != nullptr && record == new_item_row_view_info_->GridRecord())
    return new_item_row_view_info_.get();
  return TlxCustomGridRecordsViewInfo::GetRecordViewInfo(record);
}
