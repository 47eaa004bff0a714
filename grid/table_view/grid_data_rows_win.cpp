/*
 * Lays out and hit-tests the rows of a table view and the data cells inside them. A data row's
 * height is the sum of its cells, its preview and a non-content part made of separator, footers
 * and closing line. Calculate then places the cells under their column headers, so the headers
 * must be laid out first; a cell whose header is not is dropped. Cells sit in slots by visible
 * index and are made on demand. Merging is a separate pass over cells already placed. Bounds are
 * absolute, so a move has to reach the row, its cells, preview and footers together.
 */
#include "grid/table_view/grid_data_rows_win.h"

#include <algorithm>

#include "grid/table_view/grid_column_headers_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/table_view/grid_preview_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "grid/table_view/grid_table_painters_win.h"
#include "grid/table_view/grid_table_view_win.h"

// --- TlxCustomGridRowViewInfo ----------------------------------------------------------

TlxGridRowsViewInfo* TlxCustomGridRowViewInfo::RowsViewInfo() const {
  // The cast is unchecked: a row of this class must belong to a rows view info, and the accessors
  // below reach the table through it.
  return static_cast<TlxGridRowsViewInfo*>(TlxCustomGridRecordViewInfo::RecordsViewInfo());
}

TlxGridTableViewInfo* TlxCustomGridRowViewInfo::TableViewInfo() const { return RowsViewInfo()->TableViewInfo(); }

TlxGridTableView* TlxCustomGridRowViewInfo::TableView() const { return RowsViewInfo()->TableView(); }

int32_t TlxCustomGridRowViewInfo::Level() const { return GridRecord() != nullptr ? GridRecord()->Level() : 0; }

int32_t TlxCustomGridRowViewInfo::CalculateWidth() { return RowsViewInfo()->GetDataWidth(); }

// The count works as an exclusive bound: with a count of 5, the rows at indexes 0 to 4 are
// visible.
bool TlxCustomGridRowViewInfo::GetVisible() { return Index() < RowsViewInfo()->PartVisibleCount; }

void TlxCustomGridRowViewInfo::GetFocusRectBounds(TRect& rect) {
  rect = BoundsRect;
  rect.Left = GetContentLeft();
  rect.Bottom = rect.Top + GetContentHeight();
  // The focus frame never covers a grid line.
  const TlxGridLines lines = TableView()->OptionsView()->GridLines();
  if (lines != glNone)
    --rect.Right;
  if (lines == glBoth || lines == glHorizontal)
    --rect.Bottom;
}

void TlxCustomGridRowViewInfo::GetRecordAreaBounds(TRect& rect) {
  rect = BoundsRect;
  rect.Left = GetContentLeft();
  rect.Bottom = rect.Top + GetContentHeight();
}

void TlxCustomGridRowViewInfo::CalculateAt(int32_t left, int32_t top) {
  Calculate(left, top, -1, -1);
  // Group and master rows place their expand buttons in what they laid out.
  if (GridRecord() != nullptr && GridRecord()->GetExpandable())
    CalculateExpandButtonBounds(ExpandButtonBounds);
}

TlxCustomGridHitTest* TlxCustomGridRowViewInfo::GetHitTest(const TPoint& point) {
  // Only the band inside the row and left of its content answers as an indent. Without level
  // indents the content starts at the row's own left edge and the band is empty.
  if (HasPoint(point) && point.X < GetContentLeft()) {
    TlxCustomGridHitTest* hit_test = lxGridGetHitTest<TlxGridRowLevelIndentHitTest>(point);
    InitHitTest(hit_test);
    return hit_test;
  }
  return TlxCustomGridRecordViewInfo::GetHitTest(point);
}

bool TlxCustomGridRowViewInfo::MouseDown(TlxCustomGridHitTest* hit_test, TMouseButton button, TShiftState shift) {
  auto* row = dynamic_cast<TlxCustomGridRow*>(GridRecord());
  const bool on_expand_button = hit_test != nullptr && hit_test->GetHitTestCode() == 108;
  // Settled before the base class handles the press, so the answer rests on the row as it was when
  // clicked.
  const bool toggles =
      button == mbLeft && shift.Contains(ssDouble) && !on_expand_button && row != nullptr && row->ExpandsOnDblClick();
  // The press may lay the rows out anew and free this layout; the toggle
  // goes only to a row still shown by it.
  TAliveToken view_alive = GridView()->AliveToken();
  // The owner is held in a local because this object may be gone when the base call returns, and
  // asking it for its owner would then read freed memory.
  TlxCustomGridViewInfo* owner = OwnerViewInfo();
  owner->AddLiveCell(this);
  const bool handled = TlxCustomGridRecordViewInfo::MouseDown(hit_test, button, shift);
  // Once the view is gone neither the owner nor this object is touched any more, so the live cell
  // entry is not taken back here.
  if (!view_alive.Alive())
    return false;
  const bool alive = owner->IsCellAlive(this);
  owner->RemoveLiveCell(this);
  // The order of the tests matters: GridRecord() reads this object and is reached only when the
  // cell is still alive. The remembered row is compared as a pointer and used only if the layout
  // still shows it.
  if (!toggles || !alive || GridRecord() != row)
    return handled;
  row->ToggleExpanded();
  return true;
}

void TlxCustomGridRowViewInfo::Calculate(int32_t left, int32_t top, int32_t width, int32_t height) {
  // The footers of the last layout go first, so that whatever asks for them from here on gets new
  // ones.
  footers_.reset();
  TlxCustomGridRecordViewInfo::Calculate(left, top, width, height);
  // The footers follow directly below the content. For a row at top 100 with height 50, footers of
  // 20 and a separator of 2, the non-content part is 22: the footers start at 128 and the
  // separator fills 148 to 150.
  if (FootersHeight() > 0)
    FootersViewInfo()->Calculate(BoundsRect.Left, BoundsRect.Top + GetHeight() - GetNonContentHeight());
}

void TlxCustomGridRowViewInfo::Offset(int32_t dx, int32_t dy) {
  TlxCustomGridRecordViewInfo::Offset(dx, dy);
  if (footers_ != nullptr)
    footers_->Offset(dx, dy);
}

TlxCustomGridHitTest* TlxCustomGridRowViewInfo::GetFootersHitTest(const TPoint& point) {
  return footers_ != nullptr ? footers_->GetHitTest(point) : nullptr;
}

int32_t TlxCustomGridRowViewInfo::GetNonContentHeight() {
  int32_t height = lxSaturatingAdd(GetSeparatorWidth(), FootersHeight());
  if (HasBottomLine())
    height += TableViewInfo()->GridLineWidth();
  return height;
}

int32_t TlxCustomGridRowViewInfo::GetContentLeft() { return BoundsRect.Left + GetLevelIndentsWidth(); }

// Clamped at 0, since a row given less height than its separator and footers need would otherwise
// get a negative content height.
int32_t TlxCustomGridRowViewInfo::GetContentHeight() { return std::max(GetHeight() - GetNonContentHeight(), 0); }

int32_t TlxCustomGridRowViewInfo::GetCellsAreaWidth() { return std::max(GetWidth() - GetLevelIndentsWidth(), 0); }

void TlxCustomGridRowViewInfo::GetBottomLineBounds(TRect& rect) {
  rect = BoundsRect;
  rect.Top = rect.Bottom - TableViewInfo()->GridLineWidth();
}

// The shift that moves the content right of the row's edge: two indents of 18 pixels put it 36
// pixels in, and GetCellsAreaWidth loses the same 36.
int32_t TlxCustomGridRowViewInfo::GetLevelIndentsWidth() {
  return TableViewInfo()->GetLevelIndentCount(Level()) * TableViewInfo()->LevelIndent;
}

void TlxCustomGridRowViewInfo::GetSeparatorBounds(TRect& rect) {
  rect = BoundsRect;
  // The separator begins at the content and leaves the level indents free, while the bottom line
  // above spans the row's whole width.
  rect.Left = GetContentLeft();
  rect.Top = rect.Bottom - GetSeparatorWidth();
}

TColor TlxCustomGridRowViewInfo::GetSeparatorColor() { return TableView()->OptionsView()->GetRowSeparatorColor(); }

int32_t TlxCustomGridRowViewInfo::GetSeparatorWidth() {
  return HasSeparator() ? TableView()->OptionsView()->RowSeparatorWidth() : 0;
}

bool TlxCustomGridRowViewInfo::HasBottomLine() {
  // A closing line is drawn only when the grid has vertical lines alone and no separator takes the
  // row's bottom edge, so the two do not compete for the same pixels.
  if (TableView()->OptionsView()->GridLines() != glVertical || GetSeparatorWidth() != 0 || GridRecord() == nullptr)
    return false;
  TlxCustomGridTableViewData* view_data = RowsViewInfo()->ViewData();
  // Only the last record closes the grid: with 10 records that is the one at index 9.
  return view_data != nullptr && GridRecord()->Index() == view_data->RecordCount() - 1;
}

// --- TlxGridDataRowViewInfo ------------------------------------------------------------

TlxGridDataRowViewInfo::TlxGridDataRowViewInfo(TlxGridRecordViewInfoTarget* target)
    : TlxCustomGridRowViewInfo(target) {}

TlxGridDataRowViewInfo::~TlxGridDataRowViewInfo() {
  preview_.reset();
  cells_.clear();
}

void TlxGridDataRowViewInfo::EnsureCellSlots() {
  const int32_t count = TableView()->VisibleColumnCount();
  // Growing keeps the cells made so far at their addresses, as the slots hold pointers; shrinking
  // destroys the cells beyond the new count.
  if (static_cast<int32_t>(cells_.size()) != count)
    cells_.resize(static_cast<size_t>(count));
}

// Null while the view has no header; the callers below answer with a default of their own then.
TlxGridColumnHeaderViewInfo* TlxGridDataRowViewInfo::HeaderCell(int32_t index) const {
  TlxGridHeaderViewInfo* header = TableViewInfo()->HeaderViewInfo();
  return header != nullptr ? header->GetItem(index) : nullptr;
}

TlxGridDataCellViewInfo* TlxGridDataRowViewInfo::GetCell(int32_t index) {
  EnsureCellSlots();
  if (index < 0 || index >= GetCellCount())
    return nullptr;
  // The row owns the cell. The pointer holds until a later layout empties the slot or the number
  // of visible columns drops below it.
  std::unique_ptr<TlxGridDataCellViewInfo>& slot = cells_[static_cast<size_t>(index)];
  if (slot == nullptr)
    slot = std::make_unique<TlxGridDataCellViewInfo>(this, TableView()->VisibleColumns(index), index);
  return slot.get();
}

// Unlike GetCell this neither makes a cell nor adjusts the slots, so looking something up does not
// change the row.
TlxGridDataCellViewInfo* TlxGridDataRowViewInfo::ExistingCell(int32_t index) const {
  if (index < 0 || index >= GetCellCount())
    return nullptr;
  return cells_[static_cast<size_t>(index)].get();
}

int32_t TlxGridDataRowViewInfo::CalculateHeight() {
  // A height already assigned for the record is returned without measuring, so a change in what
  // the row shows takes effect only once the cache item no longer holds one.
  TlxCustomGridTableViewInfoCacheItem* cache = CacheItem();
  if (cache != nullptr && cache->IsHeightAssigned())
    return cache->CachedHeight();
  const int32_t height = CalculateDataRowHeight();
  if (cache != nullptr)
    cache->SetCachedHeight(height);
  return height;
}

int32_t TlxGridDataRowViewInfo::CalculateDataRowHeight() {
  const int32_t cells_height =
      RowsViewInfo()->IsAutoHeight() ? CalculateAutoCellsHeight() : RowsViewInfo()->DataRowHeight;
  // The sums saturate, so very tall cells or previews stop at the integer limit and do not wrap to
  // a negative height.
  return lxSaturatingAdd(lxSaturatingAdd(cells_height, PreviewHeight()), GetNonContentHeight());
}

// Every column takes part, also those scrolled out of view: the row keeps
// its height while the view scrolls sideways.
int32_t TlxGridDataRowViewInfo::CalculateAutoCellsHeight() {
  EnsureCellSlots();
  int32_t tallest = 0;
  // GetCell also makes the cells of columns out of view, for measuring; Calculate drops those
  // again when it places the row.
  for (int32_t index = 0; index < GetCellCount(); ++index)
    if (TlxGridDataCellViewInfo* cell = GetCell(index))
      tallest = std::max(tallest, cell->MeasureOwnHeight());
  TlxGridRowsViewInfo* rows = RowsViewInfo();
  const int32_t height = rows->GetRowHeightWithGridLine(tallest);
  // A handler that answers the cells' heights may make rows lower than the
  // default; without one a row never shrinks below it.
  if (TableView()->OnGetCellHeight)
    return height;
  return std::max(height, rows->DataRowHeight);
}

void TlxGridDataRowViewInfo::Calculate(int32_t left, int32_t top, int32_t width, int32_t height) {
  // The order counts: the base class settles the row's bounds, the cells area is cut from them,
  // and CellHeight is taken from that area before a cell is placed, because the cells read it.
  preview_.reset();
  TlxCustomGridRowViewInfo::Calculate(left, top, width, height);
  GetCellsAreaBounds(CellsAreaBounds);
  CellHeight = CalculateCellHeight();
  EnsureCellSlots();
  for (int32_t index = 0; index < GetCellCount(); ++index) {
    if (IsCellVisible(index))
      CalculateCell(index);
    else
      cells_[static_cast<size_t>(index)].reset();
  }
  CalculatePreview();
}

const TClass* TlxGridDataRowViewInfo::GetPainterClass() const { return &TlxGridDataRowPainter::kClass; }

TlxCustomGridHitTest* TlxGridDataRowViewInfo::GetHitTest(const TPoint& point) {
  if (!HasPoint(point))
    return nullptr;
  // Footers are asked first, then cells and preview; the base class comes last, so its answer
  // covers only what the parts left open, such as the indents.
  if (TlxCustomGridHitTest* hit_test = GetFootersHitTest(point))
    return hit_test;
  for (const auto& cell : cells_)
    if (cell != nullptr && cell->IsCalculated())
      if (TlxCustomGridHitTest* hit_test = cell->GetHitTest(point))
        return hit_test;
  if (preview_ != nullptr && preview_->IsCalculated())
    if (TlxCustomGridHitTest* hit_test = preview_->GetHitTest(point))
      return hit_test;
  return TlxCustomGridRowViewInfo::GetHitTest(point);
}

void TlxGridDataRowViewInfo::Offset(int32_t dx, int32_t dy) {
  TlxCustomGridRowViewInfo::Offset(dx, dy);
  CellsAreaBounds = CellsAreaBounds.Offset(dx, dy);
  for (const auto& cell : cells_)
    if (cell != nullptr)
      cell->Offset(dx, dy);
  if (preview_ != nullptr)
    preview_->Offset(dx, dy);
}

// The cells outlive a recalculation of their row: the colours they keep
// must be taken again, as the row's focus or selection may have changed.
void TlxGridDataRowViewInfo::BeforeRecalculation() {
  TlxCustomGridRowViewInfo::BeforeRecalculation();
  for (const auto& cell : cells_)
    if (cell != nullptr)
      cell->BeforeRecalculation();
}

void TlxGridDataRowViewInfo::GetItemBounds(TlxCustomGridTableItem* item, TRect& rect) {
  TlxGridTableDataCellViewInfo* cell = GetCellViewInfoByItem(item);
  rect = cell != nullptr ? cell->BoundsRect : TRect();
}

TlxGridTableDataCellViewInfo* TlxGridDataRowViewInfo::GetCellViewInfoByItem(TlxCustomGridTableItem* item) {
  if (item == nullptr)
    return nullptr;
  // A cell made just for measuring has no valid place yet and counts as absent, so GetItemBounds
  // gives an empty rectangle for it.
  TlxGridDataCellViewInfo* cell = ExistingCell(item->VisibleIndex());
  return cell != nullptr && cell->IsCalculated() ? cell : nullptr;
}

void TlxGridDataRowViewInfo::CalculateCell(int32_t index) {
  TlxGridDataCellViewInfo* cell = GetCell(index);
  if (cell == nullptr)
    return;
  BeforeCellCalculate(cell);
  cell->Calculate(GetCellLeft(index), GetCellTop(index), GetCellWidth(index), GetCellHeight(index));
}

// Runs after the rows are placed, as a cell can join the equal cells below only when those have
// bounds.
void TlxGridDataRowViewInfo::AfterCalculateCells() {
  for (const auto& cell : cells_)
    if (cell != nullptr && cell->IsCalculated())
      cell->MergeCells();
}

void TlxGridDataRowViewInfo::ClearCellMerging() {
  // Cells that are not laid out are cleared as well, so no link to another row's cell is left
  // behind in them.
  for (const auto& cell : cells_)
    if (cell != nullptr)
      cell->ClearMerging();
}

int32_t TlxGridDataRowViewInfo::GetCellHeight(int32_t index) {
  // A merging cell keeps the height that spans its covered cells.
  if (TlxGridDataCellViewInfo* cell = ExistingCell(index); cell != nullptr && cell->IsMerging())
    return cell->BoundsRect.Height();
  return TableViewInfo()->GetCellHeight(TableView()->VisibleColumns(index), CellHeight);
}

int32_t TlxGridDataRowViewInfo::CalculateCellHeight() { return CellsAreaBounds.Height(); }

int32_t TlxGridDataRowViewInfo::GetCellLeft(int32_t index) {
  TlxGridColumnHeaderViewInfo* header = HeaderCell(index);
  // The position comes from the header, which keeps cell and header aligned; without a header the
  // cell falls back to the area's left edge, with width 0.
  return header != nullptr ? header->GetRealLeft() : CellsAreaBounds.Left;
}

int32_t TlxGridDataRowViewInfo::GetCellTop(int32_t index) {
  return CellsAreaBounds.Top + TableViewInfo()->GetCellTopOffset(TableView()->VisibleColumns(index));
}

// With the top at 100, a content height of 40 and a preview of 15, the cells get 115 to 140 under
// a top preview and 100 to 125 over a bottom one. A preview of 60 is clamped to leave an empty
// area, not an inverted one.
void TlxGridDataRowViewInfo::GetCellsAreaBounds(TRect& rect) {
  rect.Left = GetCellsAreaLeft();
  rect.Top = BoundsRect.Top;
  rect.Right = lxSaturatingAdd(rect.Left, GetCellsAreaWidth());
  rect.Bottom = lxSaturatingAdd(rect.Top, GetContentHeight());
  // The preview takes its band from the top or the bottom of the content.
  if (const int32_t preview_height = PreviewHeight(); preview_height > 0) {
    if (TableView()->Preview()->Place() == prTop)
      rect.Top = std::min(lxSaturatingAdd(rect.Top, preview_height), rect.Bottom);
    else
      rect.Bottom = std::max(lxSaturatingSub(rect.Bottom, preview_height), rect.Top);
  }
}

int32_t TlxGridDataRowViewInfo::GetCellWidth(int32_t index) {
  TlxGridColumnHeaderViewInfo* header = HeaderCell(index);
  return header != nullptr ? header->RealWidth : 0;
}

bool TlxGridDataRowViewInfo::IsCellVisible(int32_t index) {
  TlxGridColumnHeaderViewInfo* header = HeaderCell(index);
  if (header == nullptr || !header->IsCalculated())
    return false;
  // Only columns that reach into the site are laid out.
  const TRect client = TableViewInfo()->ClientBounds();
  // Both comparisons are strict: a column that ends exactly at the client's left edge or begins at
  // its right edge shows no pixel and gets no cell.
  return header->BoundsRect.Right > client.Left && header->BoundsRect.Left < client.Right;
}

TlxGridCellLineBorders TlxGridDataRowViewInfo::GetCellBorders(bool is_rightmost) {
  return TableViewInfo()->GetCellBorders(is_rightmost);
}

// --- TlxGridDataCellViewInfo -----------------------------------------------------------

TlxGridDataCellViewInfo::TlxGridDataCellViewInfo(TlxGridDataRowViewInfo* row, TlxGridColumn* column,
                                                 int32_t visible_index)
    : TlxGridTableDataCellViewInfo(row, column), row_(row), column_(column), visible_index_(visible_index) {}

int32_t TlxGridDataCellViewInfo::CalculateWidth() { return row_->GetCellWidth(visible_index_); }

int32_t TlxGridDataCellViewInfo::CalculateHeight() { return row_->CellHeight; }

int32_t TlxGridDataCellViewInfo::MeasureOwnHeight() {
  // The text wraps at the column's width, so the cell takes that width
  // before its row is laid out.
  const int32_t width = row_->GetCellWidth(visible_index_);
  // The caches built on the old width are cleared only when the width differs; keeping them would
  // measure the text with the wrong line breaks.
  if (BoundsRect.Width() != width) {
    BoundsRect.Right = lxSaturatingAdd(BoundsRect.Left, width);
    ClearBoundsCaches();
  }
  return TlxGridTableDataCellViewInfo::CalculateHeight();
}

void TlxGridDataCellViewInfo::Calculate(int32_t left, int32_t top, int32_t width, int32_t height) {
  TlxGridTableDataCellViewInfo::Calculate(left, top, width, height);
  // A merging cell's bounds span several rows here, so its own part keeps the values from the last
  // layout without merging.
  if (IsMerging())
    return;
  OwnBounds = BoundsRect;
  OwnHeight = BoundsRect.Height();
}

TlxBorders TlxGridDataCellViewInfo::GetBorders() {
  TlxGridTableView* view = row_->TableView();
  // Visible indexes start at 0, so with 4 visible columns the one at index 3 is the rightmost.
  const bool rightmost = visible_index_ == view->VisibleColumnCount() - 1;
  const TlxGridCellLineBorders lines = row_->GetCellBorders(rightmost);
  TlxBorders borders;
  if (lines.Right)
    borders.Include(bRight);
  if (lines.Bottom)
    borders.Include(bBottom);
  return borders;
}

// The side makes no difference: right and bottom lines share the table's grid line colour, and the
// width below follows the same rule.
TColor TlxGridDataCellViewInfo::GetBorderColor(TlxBorder /*side*/) { return row_->TableViewInfo()->GridLineColor(); }

int32_t TlxGridDataCellViewInfo::GetBorderWidth(TlxBorder /*side*/) { return row_->TableViewInfo()->GridLineWidth(); }

const TClass* TlxGridDataCellViewInfo::GetPainterClass() const { return &TlxGridDataCellPainter::kClass; }

bool TlxGridDataRowViewInfo::CanSize() { return TableView()->OptionsCustomize()->DataRowSizing(); }
