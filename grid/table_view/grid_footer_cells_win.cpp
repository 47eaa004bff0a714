// The view footer, its cells and the group footers of a row.

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

#include "data/controller/data_controller.h"
#include "data/summaries/data_summary.h"
#include "data/summaries/data_summary_items.h"
#include "grid/table_view/grid_data_rows_win.h"
#include "grid/framework/grid_deferred_errors.h"
#include "grid/table_view/grid_footers_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/scope.h"

namespace {

// Text margin of a cell inside its borders, on each side.
constexpr int32_t kFooterTextMargin = 2;

// The gap between the slot a cell is given and the bounds it draws in, on each side. Without a
// painter it is 0. Measuring adds it and placing takes it off, so both must read the same value.
int32_t FooterCellOffset(TlxPainterClass painter) { return painter != nullptr ? painter->GetFooterCellOffset() : 0; }

// An item with no linked object, or one linked to something other than a grid column, gives null,
// and CreateCells then leaves it out.
TlxGridColumn* ColumnOf(TlxDataSummaryItem* item) {
  return item != nullptr ? dynamic_cast<TlxGridColumn*>(item->LinkedItem()) : nullptr;
}

TlxDataSummary& SummaryOf(TlxGridTableView* view) { return view->DataController()->Summary(); }

}  // namespace

// --- TlxGridFooterCellViewInfo ----------------------------------------------------------

TlxGridFooterCellViewInfo::TlxGridFooterCellViewInfo(TlxGridFooterViewInfo* footer, TlxGridColumn* column,
                                                     TlxDataSummaryItem* summary_item)
    : TlxGridColumnHeaderViewInfo(footer, column), footer_(footer), summary_item_(summary_item) {}

// Reads the text once and then answers from text_. The reference points into the cell, so it is
// good only as long as the cell is, and ResetCells destroys the cells. A cell without a summary
// item returns its text unread.
const std::string& TlxGridFooterCellViewInfo::SummaryText() {
  if (text_read_ || summary_item_ == nullptr)
    return text_;
  // Set before the read, not after it: a handler that throws is not called again at the next
  // paint, and a nested request gets the text as it stands instead of recursing.
  text_read_ = true;
  // The owner and the summary item together form the key under which both the success and the
  // failure below are reported, so the two calls must pass the same pair.
  const void* owner = OwnerViewInfo();
  try {
    // The program's text handler reads the rows' sums as a layout reads
    // the rows (it may come before the paint, from a measure or a hit
    // test): what it would change in the records waits or is refused.
    TlxCustomDataController* controller = footer_->TableView()->DataController();
    // Optional because the scope needs a controller to refer to. This scope and the hold below are
    // locals of the try block, so when the handler throws both have ended, the hold first, before
    // the catch block runs.
    std::optional<TlxViewReadingScope> reading;
    if (controller != nullptr)
      reading.emplace(*controller);
    const TlxViewReadHold program_calls_held =
        controller != nullptr ? controller->HoldForViewRead() : TlxViewReadHold();
    // Group footers have their own GetSummaryText, which reads the sum of one group instead of the
    // whole view.
    text_ = footer_->GetSummaryText(summary_item_);
    lxGridDeferredErrors().SourceSucceeded(owner, summary_item_);
  } catch (const std::exception&) {
    // A message box here would run inside the paint: the error waits
    // until the paint has ended, and the cell shows what it has.
    lxGridDeferredErrors().CaptureCurrent(owner, summary_item_);
  }
  return text_;
}

void TlxGridFooterCellViewInfo::GetText(std::string& text) { text = SummaryText(); }

TAlignment TlxGridFooterCellViewInfo::GetTextAlignHorz() const { return Column()->FooterAlignmentHorz(); }

int32_t TlxGridFooterCellViewInfo::GetCellBorderWidth() {
  TlxPainterClass painter = LookAndFeelPainter();
  return painter != nullptr ? painter->GetFooterCellBorderSize() : 0;
}

// Goes through IsItemAutoHeight, which counts the footer's rows and so builds the cells if they do
// not exist yet.
bool TlxGridFooterCellViewInfo::GetMeasureMultiLine() { return footer_->IsItemAutoHeight(); }

// Height of text, margins and borders without the cell offset, which CalculateItemHeight adds
// afterwards. With a font height of 13 and a border of 1 the result is 13 + 4 + 2 = 19.
int32_t TlxGridFooterCellViewInfo::CalculateHeight() {
  CalculateParamsIfNeeded();
  int32_t text_height = TableViewInfo()->GetFontHeight(PaintParams().Font);
  if (GetMeasureMultiLine()) {
    // Wrapped in the width the cell will get.
    int32_t left = 0;
    int32_t width = 0;
    footer_->GetColumnPlaceOf(Column(), left, width);
    const int32_t offset = FooterCellOffset(LookAndFeelPainter());
    // With a width of 100, an offset of 1 and a border of 1, the text wraps in 100 - 2 - 2 - 4 =
    // 92. The lower limit of 1 keeps the wrap width positive for a very narrow column or one
    // without a header cell.
    const int32_t inner = std::max(width - 2 * offset - 2 * GetCellBorderWidth() - 2 * kFooterTextMargin, 1);
    // The wrap width is handed to the text measurement through this member, with a height large
    // enough not to limit the text. It is emptied again below so that the measuring rectangle is
    // not taken for the cell's real text area.
    TextAreaBounds = TRect(0, 0, inner, 0x3FFFFFFF);
    // The single-line height stays the minimum, so an empty text does not flatten the cell.
    text_height = std::max(text_height, TextHeight());
    TextAreaBounds = TRect();
  }
  return text_height + 2 * kFooterTextMargin + 2 * GetCellBorderWidth();
}

// Receives the full slot and shrinks it by the offset on all sides: a slot at left 50 with width
// 80 and an offset of 1 becomes left 51, width 78. A slot smaller than two offsets ends at size 0,
// not below.
void TlxGridFooterCellViewInfo::Calculate(int32_t left, int32_t top, int32_t width, int32_t height) {
  const int32_t offset = FooterCellOffset(LookAndFeelPainter());
  TlxGridColumnHeaderViewInfo::Calculate(left + offset, top + offset, std::max(width - 2 * offset, 0),
                                         std::max(height - 2 * offset, 0));
}

void TlxGridFooterCellViewInfo::CalculateTextArea() {
  TlxPainterClass painter = LookAndFeelPainter();
  TextAreaBounds = painter != nullptr ? painter->GetFooterCellTextBounds(BoundsRect)
                                      : BoundsRect.Inflate(-kFooterTextMargin, -kFooterTextMargin);
}

// The summary item is passed along with the column, so two stacked cells of one column can be
// styled apart. The footer's own GetViewParams passes null for both.
void TlxGridFooterCellViewInfo::GetViewParams(TlxPaintParams& params) {
  TableView()->Styles()->GetFooterCellParams(footer_->FooterRecord(), Column(), params, summary_item_,
                                             footer_->FooterGroupLevel());
}

const TClass* TlxGridFooterCellViewInfo::GetHitTestClass() const { return footer_->GetCellHitTestClass(); }

const TClass* TlxGridFooterCellViewInfo::GetPainterClass() const { return &TlxGridFooterCellPainter::kClass; }

TBitmap* TlxGridFooterCellViewInfo::GetBackgroundBitmap() { return footer_->GetBackgroundBitmap(); }

// The hit test's class is chosen by the footer, hence the checked cast: the summary item is set
// only where the object has a place for it.
void TlxGridFooterCellViewInfo::InitHitTest(TlxCustomGridHitTest* hit_test) {
  TlxGridColumnHeaderViewInfo::InitHitTest(hit_test);
  if (auto* cell_hit_test = dynamic_cast<TlxGridFooterCellHitTest*>(hit_test))
    cell_hit_test->SummaryItem = summary_item_;
}

bool TlxGridFooterCellViewInfo::HasCustomDraw() {
  return static_cast<bool>(Column()->OnCustomDrawFooterCell()) || TableView()->HasCustomDrawFooterCell();
}

// The column's handler comes first, and when it reports the cell as drawn the view's handler is
// not called. HasCustomDraw is true if either one exists.
bool TlxGridFooterCellViewInfo::CustomDraw(TlxCanvas& canvas) {
  if (Column()->DoCustomDrawFooterCell(&canvas, this))
    return true;
  return TableView()->DoCustomDrawFooterCell(&canvas, this);
}

// Adds back what Calculate takes off, so a column sized to this width still has room for the whole
// text inside the offset.
int32_t TlxGridFooterCellViewInfo::GetNeededWidth() {
  return TlxGridColumnHeaderViewInfo::GetNeededWidth() + 2 * FooterCellOffset(LookAndFeelPainter());
}

// --- TlxGridFooterViewInfo --------------------------------------------------------------

TlxGridFooterViewInfo::TlxGridFooterViewInfo(TlxCustomGridViewInfo* owner_view_info)
    : TlxGridHeaderViewInfo(owner_view_info) {}

// Each cell points back to this footer, so the cells are destroyed while the footer's members
// still exist.
TlxGridFooterViewInfo::~TlxGridFooterViewInfo() { cells_.clear(); }

// Drops everything derived from the summary items, so the next CreateCells starts afresh. Pointers
// to cells taken earlier are dead after this call. A row count of 0 means "not counted yet".
void TlxGridFooterViewInfo::ResetCells() {
  cells_.clear();
  summary_items_.clear();
  cells_created_ = false;
  row_count_ = 0;
  ResetItems();
}

// The list runs parallel to the cells: the item at an index belongs to the cell at that index. The
// reference stays valid with the footer, but its contents go with ResetCells.
const std::vector<TlxDataSummaryItem*>& TlxGridFooterViewInfo::SummaryItems() {
  CreateCells();
  return summary_items_;
}

// Builds the cells on first need, so measuring, width and layout calls may come in any order.
// Later calls return at once until ResetCells clears the flag.
void TlxGridFooterViewInfo::CreateCells() {
  if (cells_created_)
    return;
  // Set before the work, so a footer whose summary item list is null counts as done, with no
  // cells, and is not tried again on each call.
  cells_created_ = true;
  TlxDataSummaryItems* items = GetSummaryItems();
  if (items == nullptr)
    return;
  const bool multiple = MultipleSummaries();
  std::vector<TlxGridColumn*> columns_with_cell;
  std::vector<TlxDataSummaryItem*> shown;
  for (int32_t index = 0; index < items->Count(); ++index) {
    TlxDataSummaryItem* item = items->ItemAt(index);
    TlxGridColumn* column = ColumnOf(item);
    // Only items placed in the footer and linked to a visible column get a cell. A negative
    // visible index marks a hidden column.
    if (item->Position() != spFooter || column == nullptr || column->VisibleIndex() < 0)
      continue;
    const bool has_cell =
        std::find(columns_with_cell.begin(), columns_with_cell.end(), column) != columns_with_cell.end();
    // Without multiple summaries the first item of a column in collection order wins. For items
    // A-sum, A-count, B-sum the footer shows A-sum and B-sum. The choice is made before sorting,
    // so the sort order has no influence on it.
    if (has_cell && !multiple)
      continue;
    columns_with_cell.push_back(column);
    shown.push_back(item);
  }
  // Sorted before the cells are made, because the order of the cells decides which of several
  // cells under one column is stacked higher.
  SortSummaryItems(shown);
  summary_items_ = shown;
  for (TlxDataSummaryItem* item : summary_items_)
    cells_.push_back(CreateCell(ColumnOf(item), item));
}

std::unique_ptr<TlxGridFooterCellViewInfo> TlxGridFooterViewInfo::CreateCell(TlxGridColumn* column,
                                                                             TlxDataSummaryItem* item) {
  return std::make_unique<TlxGridFooterCellViewInfo>(this, column, item);
}

// 0 can stand for "not counted" because CalculateRowCount returns at least 1.
int32_t TlxGridFooterViewInfo::RowCount() {
  if (row_count_ == 0)
    row_count_ = CalculateRowCount();
  return row_count_;
}

// The column with the most cells sets the count: three items under column A and one under B give
// row indexes 0, 1, 2 and 0, so 3 rows. A footer without cells still has one row.
int32_t TlxGridFooterViewInfo::CalculateRowCount() {
  CreateCells();
  int32_t count = 1;
  for (const auto& cell : cells_)
    count = std::max(count, GetCellRowIndex(cell.get()) + 1);
  return count;
}

// The row of a cell is the number of cells before it that share its column. A cell that is not in
// the list would get the column's total instead.
int32_t TlxGridFooterViewInfo::GetCellRowIndex(TlxGridFooterCellViewInfo* cell) {
  int32_t index = 0;
  for (const auto& other : cells_) {
    if (other.get() == cell)
      break;
    if (other->Column() == cell->Column())
      ++index;
  }
  return index;
}

TlxBorders TlxGridFooterViewInfo::GetBorders() {
  TlxPainterClass painter = LookAndFeelPainter();
  return painter != nullptr ? painter->GetFooterBorders() : lxAllBorders;
}

int32_t TlxGridFooterViewInfo::GetBorderWidth(TlxBorder /*side*/) {
  TlxPainterClass painter = LookAndFeelPainter();
  return painter != nullptr ? painter->GetFooterBorderSize() : 0;
}

// Takes off the separator first and then each border present. Bounds (0, 100, 300, 130) with a
// separator of 2 and four borders of 1 leave (1, 103, 299, 129). The limits at the end keep a
// footer that is too small from getting a negative size.
void TlxGridFooterViewInfo::CalculateClientBounds(TRect& rect) {
  rect = BoundsRect;
  rect.Top += GetSeparatorHeight();
  const TlxBorders borders = GetBorders();
  if (borders.Contains(bLeft))
    rect.Left += GetBorderWidth(bLeft);
  if (borders.Contains(bTop))
    rect.Top += GetBorderWidth(bTop);
  if (borders.Contains(bRight))
    rect.Right -= GetBorderWidth(bRight);
  if (borders.Contains(bBottom))
    rect.Bottom -= GetBorderWidth(bBottom);
  rect.Right = std::max(rect.Right, rect.Left);
  rect.Bottom = std::max(rect.Bottom, rect.Top);
}

void TlxGridFooterViewInfo::GetContentBounds(TRect& rect) { CalculateClientBounds(rect); }

int32_t TlxGridFooterViewInfo::GetSeparatorHeight() {
  TlxPainterClass painter = LookAndFeelPainter();
  return HasSeparator() && painter != nullptr ? painter->GetFooterSeparatorSize() : 0;
}

// Cut at the footer's bottom, so a footer lower than its separator does not paint beyond its
// bounds.
void TlxGridFooterViewInfo::GetSeparatorBounds(TRect& rect) {
  rect = BoundsRect;
  rect.Bottom = std::min(rect.Top + GetSeparatorHeight(), rect.Bottom);
}

// Adds the same vertical parts that CalculateClientBounds takes off, so change the two together. A
// separator of 2, two borders of 1 and two rows of 20 give 44. The saturating steps keep a huge
// row total from wrapping round to a negative height.
int32_t TlxGridFooterViewInfo::CalculateHeight() {
  CreateCells();
  const TlxBorders borders = GetBorders();
  int32_t height = GetSeparatorHeight();
  if (borders.Contains(bTop))
    height += GetBorderWidth(bTop);
  if (borders.Contains(bBottom))
    height += GetBorderWidth(bBottom);
  return lxSaturatingAdd(height, lxSaturatingMul(RowCount(), LineHeight()));
}

// The height of one footer row: the tallest cell among the columns whose header cell is laid out.
// The header must therefore be calculated before the footer is measured.
int32_t TlxGridFooterViewInfo::CalculateItemHeight() {
  CreateCells();
  int32_t height = 0;
  for (const auto& cell : cells_)
    if (IsColumnVisible(cell->Column()))
      height = std::max(height, cell->CalculateHeight());
  TlxPainterClass painter = LookAndFeelPainter();
  // No cell was measured, so the row gets one line of the footer's own font, by the same sum a
  // cell uses. An empty footer thus keeps a normal height.
  if (height == 0) {
    CalculateParamsIfNeeded();
    const int32_t cell_border = painter != nullptr ? painter->GetFooterCellBorderSize() : 0;
    height = TableViewInfo()->GetFontHeight(PaintParams().Font) + 2 * kFooterTextMargin + 2 * cell_border;
  }
  // Turns the cell height into a slot height, since the cell's Calculate takes the offset off
  // again at top and bottom.
  return height + 2 * FooterCellOffset(painter);
}

// Wrapping counts only for a footer with one row. As soon as some column stacks several summaries
// the option has no effect and the cells are measured as single lines.
bool TlxGridFooterViewInfo::IsItemAutoHeight() {
  return TableView()->OptionsView()->FooterAutoHeight() && RowCount() == 1;
}

// Goes straight to the cell-level Calculate, because this class's own version would build the
// cells again that were just dropped.
void TlxGridFooterViewInfo::CalculateInvisible() {
  ResetCells();
  Height = 0;
  TlxCustomGridViewCellViewInfo::Calculate(0, 0, 0, 0);
}

// The cells are rebuilt on each layout, so changed summary items or column visibility show up. The
// call passes over the header's version and goes to the part's.
void TlxGridFooterViewInfo::CalculateVisible() {
  ResetCells();
  TlxCustomGridPartViewInfo::CalculateVisible();
}

// The bounds must be set before the cells are placed, since GetCellTop derives each top from the
// footer's content rectangle.
void TlxGridFooterViewInfo::Calculate(int32_t left, int32_t top, int32_t width, int32_t height) {
  CreateCells();
  TlxCustomGridViewCellViewInfo::Calculate(left, top, width, height);
  CalculateItems();
}

void TlxGridFooterViewInfo::CalculateItems() {
  for (int32_t index = 0; index < CellCount(); ++index)
    CalculateItem(index);
}

// A cell whose header cell is not laid out is left uncalculated here. Painting, hit testing and
// Offset check IsCalculated and pass over such cells.
void TlxGridFooterViewInfo::CalculateItem(int32_t index) {
  TlxGridFooterCellViewInfo* cell = Cells(index);
  if (!IsColumnVisible(cell->Column()))
    return;
  int32_t left = 0;
  int32_t width = 0;
  GetColumnPlaceOf(cell->Column(), left, width);
  cell->Calculate(left, GetCellTop(cell), width, GetCellHeight(cell->Column()));
}

bool TlxGridFooterViewInfo::GetVisible() { return TableView()->OptionsView()->Footer(); }

// The visible index doubles as the index into the header's items, so the header must hold one item
// for each visible column in the same order. Hidden columns give null.
TlxGridColumnHeaderViewInfo* TlxGridFooterViewInfo::HeaderCellOf(TlxGridColumn* column) const {
  TlxGridHeaderViewInfo* header = TableViewInfo()->HeaderViewInfo();
  if (header == nullptr || column == nullptr || column->VisibleIndex() < 0)
    return nullptr;
  return header->GetItem(column->VisibleIndex());
}

bool TlxGridFooterViewInfo::IsColumnVisible(TlxGridColumn* column) {
  TlxGridColumnHeaderViewInfo* header_cell = HeaderCellOf(column);
  return header_cell != nullptr && header_cell->IsCalculated();
}

// A column without a header cell gets left 0 and width 0, so callers need no check of their own.
void TlxGridFooterViewInfo::GetColumnPlaceOf(TlxGridColumn* column, int32_t& left, int32_t& width) {
  TlxGridColumnHeaderViewInfo* header_cell = HeaderCellOf(column);
  if (header_cell == nullptr) {
    left = 0;
    width = 0;
    return;
  }
  // Asked while measuring too, before the footer has its own bounds: the
  // place follows from the header cell alone. The footer's borders and a
  // group footer's indent narrow the outer cells only.
  const TlxBorders borders = GetBorders();
  const bool first = column->VisibleIndex() == 0;
  const bool last = column->VisibleIndex() == TableView()->VisibleColumnCount() - 1;
  left = header_cell->BoundsRect.Left;
  int32_t right = header_cell->BoundsRect.Right;
  // With a header cell from 0 to 100, an indent of 20 and a border of 1, the first column starts
  // at 21 and is 79 wide. Inner columns keep the header's edges exactly, which is what lines sums
  // up with their columns.
  if (first)
    left = lxSaturatingAdd(left, GetIndent() + (borders.Contains(bLeft) ? GetBorderWidth(bLeft) : 0));
  if (last && borders.Contains(bRight))
    right = lxSaturatingSub(right, GetBorderWidth(bRight));
  // An indent wider than the first column would give a negative width, so it ends at 0.
  width = std::max(lxSaturatingSub(right, left), 0);
}

int32_t TlxGridFooterViewInfo::GetCellLeft(TlxGridFooterCellViewInfo* cell) {
  int32_t left = 0;
  int32_t width = 0;
  GetColumnPlaceOf(cell->Column(), left, width);
  return left;
}

int32_t TlxGridFooterViewInfo::GetColumnTop(TlxGridColumn* column) {
  TRect content;
  GetContentBounds(content);
  return content.Top + TableViewInfo()->GetCellTopOffset(column);
}

// With a content top of 103, no offset for the column and a line height of 20, the third cell of a
// column (row index 2) starts at 143.
int32_t TlxGridFooterViewInfo::GetCellTop(TlxGridFooterCellViewInfo* cell) {
  return GetColumnTop(cell->Column()) + GetCellRowIndex(cell) * LineHeight();
}

int32_t TlxGridFooterViewInfo::GetCellHeight(TlxGridColumn* column) {
  return TableViewInfo()->GetCellHeight(column, LineHeight());
}

const TClass* TlxGridFooterViewInfo::GetCellHitTestClass() const { return &TlxGridFooterCellHitTest::kClass; }

TlxDataSummaryItems* TlxGridFooterViewInfo::GetSummaryItems() { return &SummaryOf(TableView()).FooterSummaryItems(); }

bool TlxGridFooterViewInfo::MultipleSummaries() { return TableView()->OptionsView()->GetFooterMultiSummaries(); }

// Uses the item's index in its own collection, not its place among the shown cells, so filtering
// and sorting in CreateCells do not disturb the lookup.
std::string TlxGridFooterViewInfo::GetSummaryText(TlxDataSummaryItem* item) {
  return SummaryOf(TableView()).GetFooterSummaryText(item->Index());
}

// Takes in all stacked cells of the column, laid out or not, and may read their texts. A column
// without a cell answers 0 and so makes no demand.
int32_t TlxGridFooterViewInfo::GetColumnMaxNeededWidth(TlxGridColumn* column) {
  CreateCells();
  int32_t width = 0;
  for (const auto& cell : cells_)
    if (cell->Column() == column)
      width = std::max(width, cell->GetNeededWidth());
  return width;
}

void TlxGridFooterViewInfo::GetViewParams(TlxPaintParams& params) {
  TableView()->Styles()->GetFooterParams(FooterRecord(), nullptr, params, nullptr, FooterGroupLevel());
}

TBitmap* TlxGridFooterViewInfo::GetBackgroundBitmap() {
  TlxCustomGridBackgroundBitmaps* bitmaps = TableView()->BackgroundBitmaps();
  return bitmaps != nullptr ? bitmaps->GetBitmap(TlxGridTableBackgroundBitmaps::kFooter) : nullptr;
}

const TClass* TlxGridFooterViewInfo::GetHitTestClass() const { return &TlxGridFooterHitTest::kClass; }

const TClass* TlxGridFooterViewInfo::GetPainterClass() const { return &TlxGridFooterPainter::kClass; }

// Tries the cells first, then the empty places under the columns, and last the footer itself,
// which answers for spots such as the separator and the borders.
TlxCustomGridHitTest* TlxGridFooterViewInfo::GetHitTest(const TPoint& point) {
  if (!IsCalculated() || !BoundsRect.Contains(point))
    return nullptr;
  for (const auto& cell : cells_)
    if (cell->IsCalculated())
      if (TlxCustomGridHitTest* hit_test = cell->GetHitTest(point))
        return hit_test;
  // An empty place under a column still names the column.
  TRect content;
  GetContentBounds(content);
  TlxGridTableView* view = TableView();
  for (int32_t index = 0; index < view->VisibleColumnCount(); ++index) {
    TlxGridColumn* column = view->VisibleColumns(index);
    if (!IsColumnVisible(column))
      continue;
    int32_t left = 0;
    int32_t width = 0;
    GetColumnPlaceOf(column, left, width);
    TRect place(left, content.Top, left + width, content.Bottom);
    // With one row only the column's own line counts as its place. With several rows the whole
    // content height does, so the gap under a short stack still belongs to the column.
    if (RowCount() == 1) {
      place.Top = GetColumnTop(column);
      place.Bottom = place.Top + LineHeight();
    }
    if (!place.Contains(point))
      continue;
    TlxCustomGridHitTest* hit_test = lxGridGetHitTest(GetCellHitTestClass(), point);
    if (hit_test == nullptr)
      return nullptr;
    InitHitTest(hit_test);
    if (auto* cell_hit_test = dynamic_cast<TlxGridFooterCellHitTest*>(hit_test)) {
      cell_hit_test->Column = column;
      // A null item beside a set column is how a caller tells an empty place from a hit on a cell.
      cell_hit_test->SummaryItem = nullptr;
    }
    return hit_test;
  }
  return TlxCustomGridViewCellViewInfo::GetHitTest(point);
}

// The footer's cells are kept apart from the header's items and are moved here. Uncalculated ones
// have no position to shift.
void TlxGridFooterViewInfo::Offset(int32_t dx, int32_t dy) {
  TlxGridHeaderViewInfo::Offset(dx, dy);
  for (const auto& cell : cells_)
    if (cell->IsCalculated())
      cell->Offset(dx, dy);
}

// --- group footers ----------------------------------------------------------------------

TlxGridRowFooterViewInfo::TlxGridRowFooterViewInfo(TlxGridRowFootersViewInfo* container, int32_t level)
    : TlxGridFooterViewInfo(container->RowViewInfo()->TableViewInfo()), container_(container), level_(level) {
  // It belongs to its row, not to the view's parts.
  TableViewInfo()->RemovePart(this);
}

TlxCustomGridRowViewInfo* TlxGridRowFooterViewInfo::RowViewInfo() const { return container_->RowViewInfo(); }

// Must name the same group that HasFooter tests. For a row at level 2, the innermost group has
// footer level 0 when footers show on expanded groups (2 - 0 - 1 = 1) and footer level 1 when they
// always show (2 - 1 = 1).
int32_t TlxGridRowFooterViewInfo::GroupLevel() {
  const bool when_expanded = TableView()->OptionsView()->GroupFooters() == gfVisibleWhenExpanded;
  return RowViewInfo()->Level() - level_ - (when_expanded ? 1 : 0);
}

int32_t TlxGridRowFooterViewInfo::GetIndentLevelCount() {
  return TableViewInfo()->GetLevelIndentCount(RowViewInfo()->Level() - level_);
}

int32_t TlxGridRowFooterViewInfo::GetIndent() { return GetIndentLevelCount() * TableViewInfo()->LevelIndent; }

// Gives up exactly what the indent moves the left edge by, so the right edges of nested footers
// stay aligned: data width 300 with indent 40 gives 260, starting 40 further right.
int32_t TlxGridRowFooterViewInfo::CalculateWidth() {
  return std::max(RowViewInfo()->RowsViewInfo()->GetDataWidth() - GetIndent(), 0);
}

// A null list for this level is allowed: CreateCells then leaves the footer without cells.
TlxDataSummaryItems* TlxGridRowFooterViewInfo::GetSummaryItems() {
  return SummaryOf(TableView()).GroupSummaryItemsForLevel(GroupLevel());
}

bool TlxGridRowFooterViewInfo::MultipleSummaries() {
  return TableView()->OptionsView()->GetGroupFooterMultiSummaries();
}

// A group sum is found through a record, the group level and the item's index. Without a record
// the cell stays empty.
std::string TlxGridRowFooterViewInfo::GetSummaryText(TlxDataSummaryItem* item) {
  TlxCustomGridRecord* record = FooterRecord();
  if (record == nullptr)
    return std::string();
  return SummaryOf(TableView()).GetGroupSummaryItemText(record->Index(), GroupLevel(), item->Index());
}

TlxCustomGridRecord* TlxGridRowFooterViewInfo::FooterRecord() { return RowViewInfo()->GridRecord(); }

const TClass* TlxGridRowFooterViewInfo::GetHitTestClass() const { return &TlxGridGroupFooterHitTest::kClass; }

const TClass* TlxGridRowFooterViewInfo::GetCellHitTestClass() const { return &TlxGridGroupFooterCellHitTest::kClass; }

std::unique_ptr<TlxGridFooterCellViewInfo> TlxGridRowFooterViewInfo::CreateCell(TlxGridColumn* column,
                                                                                TlxDataSummaryItem* item) {
  return std::make_unique<TlxGridRowFooterCellViewInfo>(this, column, item);
}

TlxGridRowFootersViewInfo::TlxGridRowFootersViewInfo(TlxCustomGridRowViewInfo* row) : row_(row) { CreateFooters(); }

TlxGridRowFootersViewInfo::~TlxGridRowFootersViewInfo() { items_.clear(); }

// The loop includes the row's own level because the two modes number footers differently: expanded
// mode uses 0 to Level() - 1, always-visible mode 1 to Level(). HasFooter refuses the odd one out.
// Rising levels mean inner groups come first and their footers stand above those of outer groups.
void TlxGridRowFootersViewInfo::CreateFooters() {
  if (!row_->HasFooters())
    return;
  for (int32_t level = 0; level <= row_->Level(); ++level)
    if (row_->HasFooter(level))
      items_.push_back(CreateFooter(level));
}

std::unique_ptr<TlxGridRowFooterViewInfo> TlxGridRowFootersViewInfo::CreateFooter(int32_t level) {
  return std::make_unique<TlxGridRowFooterViewInfo>(this, level);
}

// A negative height means "not measured yet". After that the stored value is returned.
int32_t TlxGridRowFootersViewInfo::GetHeight() {
  if (height_ < 0)
    height_ = CalculateHeight();
  return height_;
}

// Also stores each footer's own height, which Calculate relies on when it stacks them.
int32_t TlxGridRowFootersViewInfo::CalculateHeight() {
  int32_t height = 0;
  for (const auto& footer : items_) {
    footer->Height = footer->CalculateHeight();
    height = lxSaturatingAdd(height, footer->Height);
  }
  return height;
}

void TlxGridRowFootersViewInfo::Calculate(int32_t left, int32_t top) {
  BeforeCalculate();
  // Called for its side effect: it makes sure every footer has its Height before the loop reads
  // it.
  GetHeight();
  for (const auto& footer : items_) {
    footer->Calculate(left + footer->GetIndent(), top, footer->CalculateWidth(), footer->Height);
    top = lxSaturatingAdd(top, footer->Height);
  }
}

// The footers are held in rising level order, so the first match is the nearest one at or beyond
// the asked level: with footers at levels 1 and 3, asking for 2 finds the one at 3. It reads
// laid-out bounds, so Calculate must have run. On false, top is left unchanged.
bool TlxGridRowFootersViewInfo::FindFooterTop(int32_t level, int32_t& top) const {
  for (const auto& footer : items_)
    if (footer->Level() >= level) {
      top = footer->BoundsRect.Top;
      return true;
    }
  return false;
}

int32_t TlxGridRowFootersViewInfo::GetColumnMaxNeededWidth(TlxGridColumn* column) {
  int32_t width = 0;
  for (const auto& footer : items_)
    width = std::max(width, footer->GetColumnMaxNeededWidth(column));
  return width;
}

void TlxGridRowFootersViewInfo::Paint(TlxCanvas& canvas) {
  for (const auto& footer : items_)
    if (footer->IsCalculated())
      footer->Paint(&canvas);
}

TlxCustomGridHitTest* TlxGridRowFootersViewInfo::GetHitTest(const TPoint& point) {
  for (const auto& footer : items_)
    if (TlxCustomGridHitTest* hit_test = footer->GetHitTest(point))
      return hit_test;
  return nullptr;
}

void TlxGridRowFootersViewInfo::Offset(int32_t dx, int32_t dy) {
  for (const auto& footer : items_)
    footer->Offset(dx, dy);
}

// --- the row's side of its group footers -----------------------------------------------------

bool TlxCustomGridRowViewInfo::HasFooter(int32_t level) {
  TlxGridTableView* view = TableView();
  const TlxGridGroupFootersMode mode = view->OptionsView()->GroupFooters();
  TlxCustomGridRecord* record = GridRecord();
  if (mode == gfInvisible || record == nullptr)
    return false;
  const int32_t row_level = Level();
  // How many levels above the row the group lies.
  const int32_t above = mode == gfAlwaysVisible ? level - 1 : level;
  // Level 0 in always-visible mode gives -1 and is refused, and a row at level 0 lies in no group,
  // so it gets no footer in either mode.
  if (above < 0 || above >= row_level)
    return false;
  TlxCustomGridTableViewData* view_data = RowsViewInfo()->ViewData();
  if (view_data == nullptr)
    return false;
  const int32_t next = record->Index() + 1;
  // A group ends where the next record lies at a shallower level. For a row at level 2, the inner
  // group (above 0) closes if the next level is below 2, the outer one (above 1) if it is below 1.
  // The last record closes all its groups.
  const bool closes_group = next >= view_data->RecordCount() || view_data->Records(next)->Level() < row_level - above;
  if (!closes_group)
    return false;
  // Finds the column this group is grouped by, whose own option can turn the footer off. The index
  // equals what GroupLevel gives for the same footer level.
  TlxGridColumn* grouped = view->GroupedColumns(row_level - above - 1);
  return grouped != nullptr && grouped->Options()->GroupFooters();
}

// Created on first use and then kept by the row, together with the footers and heights found at
// that time.
TlxGridRowFootersViewInfo* TlxCustomGridRowViewInfo::FootersViewInfo() {
  if (footers_ == nullptr)
    footers_ = std::make_unique<TlxGridRowFootersViewInfo>(this);
  return footers_.get();
}

// Asks HasFooters first, so rows without footers do not create the container just to learn that
// its height is 0.
int32_t TlxCustomGridRowViewInfo::FootersHeight() { return HasFooters() ? FootersViewInfo()->GetHeight() : 0; }

// --- painters -----------------------------------------------------------------------------

void TlxGridFooterPainter::DrawBackground() {
  TlxGridFooterViewInfo& footer = Footer();
  TlxPainterClass painter = footer.LookAndFeelPainter();
  if (painter == nullptr || footer.HasBackgroundBitmap()) {
    TlxGridHeaderPainter::DrawBackground();
    return;
  }
  // Fills only the client area: the separator and the borders are painted by their own steps.
  painter->PaintFooterContent(Canvas(), footer.ClientBounds(), footer.PaintParams());
}

void TlxGridFooterPainter::DrawBorders() {
  TlxGridFooterViewInfo& footer = Footer();
  TlxPainterClass painter = footer.LookAndFeelPainter();
  if (painter == nullptr)
    return;
  TRect border = footer.BoundsRect;
  // The border frame starts below the separator, in step with CalculateClientBounds, and the limit
  // keeps the rectangle from turning over in a very low footer.
  border.Top = std::min(border.Top + footer.GetSeparatorHeight(), border.Bottom);
  painter->PaintFooterBorder(Canvas(), border);
}

void TlxGridFooterPainter::DrawSeparator() {
  TlxGridFooterViewInfo& footer = Footer();
  TlxPainterClass painter = footer.LookAndFeelPainter();
  TRect separator;
  footer.GetSeparatorBounds(separator);
  if (painter != nullptr && !separator.IsEmpty())
    painter->PaintFooterSeparator(Canvas(), separator);
}

void TlxGridFooterPainter::DrawContent() {
  DrawSeparator();
  TlxGridHeaderPainter::DrawContent();
}

// Walks the footer's own cells, not the header's items, and passes over those that got no place in
// the layout.
void TlxGridFooterPainter::DrawItems() {
  TlxGridFooterViewInfo& footer = Footer();
  for (int32_t index = 0; index < footer.CellCount(); ++index)
    if (TlxGridFooterCellViewInfo* cell = footer.Cells(index); cell->IsCalculated())
      cell->Paint(&Canvas());
}

// The look and feel chooses whether cells are painted ahead of the rest. Without a painter the
// answer is true.
bool TlxGridFooterPainter::ItemsPaintedFirst() {
  TlxPainterClass painter = Footer().LookAndFeelPainter();
  return painter == nullptr || painter->FooterCellsPaintedFirst();
}

void TlxGridFooterCellPainter::DrawContent() {
  // The unchecked cast relies on GetPainterClass: this painter may be named only by
  // TlxGridFooterCellViewInfo and its descendants.
  auto& cell = static_cast<TlxGridFooterCellViewInfo&>(ViewInfo());
  TlxPainterClass painter = cell.LookAndFeelPainter();
  if (painter == nullptr)
    return;
  std::string text;
  cell.GetText(text);
  const TlxPaintParams& params = cell.PaintParams();
  // Stays empty unless the cell has a bitmap. The callback captures this painter, so it must not
  // be kept beyond the call below.
  TlxBackgroundCallback background;
  if (cell.HasBackgroundBitmap())
    background = [this](TlxCanvas& canvas, const TRect& rect) { return DrawBackgroundBitmapTo(canvas, rect); };
  painter->PaintFooterCell(Canvas(), cell.BoundsRect, cell.GetTextAlignHorz(), cell.GetTextAlignVert(),
                           cell.GetPaintMultiLine(), text, params.Font, params.TextColor, params.Color, background);
}
