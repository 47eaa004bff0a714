/*
 * Lays out, hit tests and paints the indicator column of a table view. The column's Calculate
 * discards its items and builds new ones from the bounds of the header, footer and rows, so those
 * parts must be laid out before it. Hit tests ask the items first and fall back to the column
 * itself. Painting runs from the column's painter to each item, and the item painters hand the
 * drawing to the look-and-feel painter. That painter can be null, so every use of it here has a
 * fallback or draws nothing.
 */
#include "grid/table_view/grid_footers_win.h"

#include <algorithm>

#include "data/controller/data_controller.h"
#include "data/summaries/data_summary.h"
#include "data/summaries/data_summary_items.h"
#include "grid/table_view/grid_data_rows_win.h"
#include "grid/framework/grid_deferred_errors.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "grid/table_view/grid_table_painters_win.h"
#include "grid/table_view/grid_table_view_win.h"

namespace {

// The cast is unchecked, so this may only be called for cells whose grid view is a table view.
TlxGridTableView* TableViewOf(TlxCustomGridViewCellViewInfo& cell) {
  return static_cast<TlxGridTableView*>(cell.GridView());
}

}  // namespace

// --- indicator items ------------------------------------------------------------------

void TlxCustomGridIndicatorItemViewInfo::GetViewParams(TlxPaintParams& params) {
  TableViewOf(*this)->Styles()->GetViewParams(TlxGridTableViewStyles::kIndicator, nullptr, nullptr, params);
}

const TClass* TlxCustomGridIndicatorItemViewInfo::GetHitTestClass() const { return &TlxGridIndicatorHitTest::kClass; }

bool TlxCustomGridIndicatorItemViewInfo::HasCustomDraw() { return TableViewOf(*this)->HasCustomDrawIndicatorCell(); }

bool TlxCustomGridIndicatorItemViewInfo::CustomDraw(TlxCanvas& canvas) {
  return TableViewOf(*this)->DoCustomDrawIndicatorCell(&canvas, this);
}

TlxBorders TlxGridIndicatorFooterItemViewInfo::GetBorders() {
  TlxPainterClass painter = LookAndFeelPainter();
  return painter != nullptr ? painter->GetFooterBorders() : lxAllBorders;
}

int32_t TlxGridIndicatorFooterItemViewInfo::SeparatorHeight() {
  TlxPainterClass painter = LookAndFeelPainter();
  return painter != nullptr ? painter->GetFooterSeparatorSize() : 0;
}

// With a border size of 1 and a separator of 2, the top side is 3 and each other side 1. Without a
// look-and-feel painter every side is 0.
int32_t TlxGridIndicatorFooterItemViewInfo::GetBorderWidth(TlxBorder side) {
  TlxPainterClass painter = LookAndFeelPainter();
  const int32_t size = painter != nullptr ? painter->GetFooterBorderSize() : 0;
  return side == bTop ? size + SeparatorHeight() : size;
}

TBitmap* TlxGridIndicatorFooterItemViewInfo::GetBackgroundBitmap() {
  TlxCustomGridBackgroundBitmaps* bitmaps = TableViewOf(*this)->BackgroundBitmaps();
  return bitmaps != nullptr ? bitmaps->GetBitmap(TlxGridTableBackgroundBitmaps::kFooter) : nullptr;
}

const TClass* TlxGridIndicatorFooterItemViewInfo::GetPainterClass() const {
  return &TlxGridIndicatorFooterItemPainter::kClass;
}

// Shares its split line with GetSeparatorBounds, so the two rectangles meet without overlapping.
// The clamp keeps a very low item from giving an inverted rectangle: top 100, bottom 101 and a
// separator of 2 give a top of 101, not 102.
void TlxGridIndicatorFooterItemViewInfo::GetBorderBounds(TRect& rect) {
  rect = BoundsRect;
  rect.Top = std::min(rect.Top + SeparatorHeight(), rect.Bottom);
}

void TlxGridIndicatorFooterItemViewInfo::GetSeparatorBounds(TRect& rect) {
  rect = BoundsRect;
  rect.Bottom = std::min(rect.Top + SeparatorHeight(), rect.Bottom);
}

void TlxGridIndicatorHeaderItemViewInfo::GetViewParams(TlxPaintParams& params) {
  TableViewOf(*this)->Styles()->GetHeaderParams(nullptr, params);
}

const TClass* TlxGridIndicatorHeaderItemViewInfo::GetHitTestClass() const {
  return &TlxGridIndicatorHeaderHitTest::kClass;
}

const TClass* TlxGridIndicatorHeaderItemViewInfo::GetPainterClass() const {
  return &TlxGridIndicatorHeaderItemPainter::kClass;
}

const TClass* TlxGridIndicatorRowItemViewInfo::GetHitTestClass() const { return &TlxGridRowIndicatorHitTest::kClass; }

const TClass* TlxGridIndicatorRowItemViewInfo::GetPainterClass() const {
  return &TlxGridIndicatorRowItemPainter::kClass;
}

void TlxGridIndicatorRowItemViewInfo::InitHitTest(TlxCustomGridHitTest* hit_test) {
  TlxCustomGridIndicatorItemViewInfo::InitHitTest(hit_test);
  // The hit test may be of another class. It then keeps what the base class filled in, and the row
  // details are left out.
  auto* row_hit_test = dynamic_cast<TlxGridRowIndicatorHitTest*>(hit_test);
  if (row_hit_test == nullptr)
    return;
  row_hit_test->SetGridRecord(row_->GridRecord());
  row_hit_test->MultiSelect = TableViewOf(*this)->OptionsSelection()->MultiSelect();
}

// The sizing edge is tried before the row itself, and only for a row that can be sized. Any other
// point goes to the inherited hit test.
TlxCustomGridHitTest* TlxGridIndicatorRowItemViewInfo::GetHitTest(const TPoint& point) {
  TRect edge;
  GetSizingEdgeBounds(edge);
  if (!row_->CanSize() || !edge.Contains(point) || !HasHitTestPoint(point))
    return TlxCustomGridIndicatorItemViewInfo::GetHitTest(point);
  auto* hit_test =
      static_cast<TlxGridRowSizingEdgeHitTest*>(lxGridGetHitTest(&TlxGridRowSizingEdgeHitTest::kClass, point));
  // The qualified call goes past this class's own InitHitTest, which fills in row indicator hit
  // tests. The record is therefore set separately below.
  TlxCustomGridIndicatorItemViewInfo::InitHitTest(hit_test);
  hit_test->SetGridRecord(row_->GridRecord());
  return hit_test;
}

// The band straddles the row's bottom line: a row ending at 120 gives 116 to 124. Left and right
// stay those of the item.
void TlxGridIndicatorRowItemViewInfo::GetSizingEdgeBounds(TRect& rect) {
  constexpr int32_t kReach = 4;
  rect = BoundsRect;
  rect.Top = row_->BoundsRect.Bottom - kReach;
  rect.Bottom = row_->BoundsRect.Bottom + kReach;
}

// The order of the tests decides the result. Filter and new item rows are recognised before
// editing, focus and selection are looked at, so a new item row shows ikInsert whether or not it
// is being edited.
TlxIndicatorKind TlxGridIndicatorRowItemViewInfo::GetIndicatorKind() {
  TlxCustomGridRecord* record = row_->GridRecord();
  if (record == nullptr)
    return ikNone;
  if (dynamic_cast<TlxGridFilterRow*>(record) != nullptr)
    return ikFilter;
  if (dynamic_cast<TlxGridNewItemRow*>(record) != nullptr)
    return ikInsert;
  // A record under edit can itself be one being inserted; the data model's edit state tells the
  // two apart.
  if (record->IsEditing())
    return (record->DataModel()->GetEditState() & dceInsert) != 0 ? ikInsert : ikEdit;
  const bool multi_select = TableViewOf(*this)->OptionsSelection()->MultiSelect();
  // Selection counts only with multi-select on. A focused, selected row then gives ikMultiArrow,
  // but plain ikArrow with multi-select off; a selected row without focus gives ikMultiDot or
  // ikNone.
  const bool selected = multi_select && row_->Selected();
  if (record->IsFocused())
    return selected ? ikMultiArrow : ikArrow;
  return selected ? ikMultiDot : ikNone;
}

// --- TlxGridIndicatorViewInfo -----------------------------------------------------------

TlxGridIndicatorViewInfo::TlxGridIndicatorViewInfo(TlxCustomGridViewInfo* owner_view_info)
    : TlxCustomGridViewCellViewInfo(owner_view_info) {}

TlxGridIndicatorViewInfo::~TlxGridIndicatorViewInfo() { items_.clear(); }

// Quick customization shows the column even when the indicator option is off, because the header
// item carries its mark.
bool TlxGridIndicatorViewInfo::IsShown() {
  TlxGridTableView* view = TableViewInfo()->TableView();
  return view->OptionsView()->Indicator() || view->OptionsCustomize()->ColumnsQuickCustomization();
}

int32_t TlxGridIndicatorViewInfo::CalculateWidth() {
  return IsShown() ? TableViewInfo()->TableView()->OptionsView()->IndicatorWidth() : 0;
}

// The item takes its left and width from the column, so the column's own bounds must be set first.
// The returned pointer is owned by items_ and is valid until the next Calculate clears the list.
TlxCustomGridIndicatorItemViewInfo* TlxGridIndicatorViewInfo::AddItemAt(
    std::unique_ptr<TlxCustomGridIndicatorItemViewInfo> item, int32_t top, int32_t height) {
  item->Calculate(BoundsRect.Left, top, BoundsRect.Width(), height);
  items_.push_back(std::move(item));
  return items_.back().get();
}

void TlxGridIndicatorViewInfo::Calculate(int32_t left, int32_t top, int32_t width, int32_t height) {
  // Cleared before the test for being shown, so that a hidden column keeps no items from an
  // earlier layout.
  items_.clear();
  TlxCustomGridViewCellViewInfo::Calculate(left, top, width, height);
  if (!IsShown())
    return;
  TlxGridTableViewInfo* table = TableViewInfo();
  if (TlxGridHeaderViewInfo* header = table->HeaderViewInfo(); header != nullptr && header->Height > 0)
    AddItemAt(std::make_unique<TlxGridIndicatorHeaderItemViewInfo>(table), top, header->Height);
  // Placed upwards from the column's bottom: a bottom of 500 and a footer height of 24 give a top
  // of 476.
  if (const int32_t footer_height = table->FooterHeight(); footer_height > 0)
    AddItemAt(std::make_unique<TlxGridIndicatorFooterItemViewInfo>(table), BoundsRect.Bottom - footer_height,
              footer_height);
  TlxGridRowsViewInfo* rows = table->RowsViewInfo();
  if (rows == nullptr)
    return;
  for (int32_t index = 0; index < rows->PartVisibleCount; ++index) {
    // Rows that do not exist yet or have not been calculated are skipped, as they have no bounds
    // to copy.
    auto* row = dynamic_cast<TlxCustomGridRowViewInfo*>(rows->ExistingItem(index));
    if (row == nullptr || !row->IsCalculated())
      continue;
    // The item keeps the row and reads it again in hit tests and painting, so the row must outlive
    // the item.
    AddItemAt(std::make_unique<TlxGridIndicatorRowItemViewInfo>(table, row), row->BoundsRect.Top,
              row->BoundsRect.Height());
  }
}

void TlxGridIndicatorViewInfo::GetViewParams(TlxPaintParams& params) {
  params.Color = TableViewInfo()->GetBackgroundColor();
}

const TClass* TlxGridIndicatorViewInfo::GetHitTestClass() const { return &TlxGridIndicatorHitTest::kClass; }

const TClass* TlxGridIndicatorViewInfo::GetPainterClass() const { return &TlxGridIndicatorPainter::kClass; }

// Null when the column is hidden or the point lies outside it. A point that no item claims counts
// as the column's own.
TlxCustomGridHitTest* TlxGridIndicatorViewInfo::GetHitTest(const TPoint& point) {
  if (!IsShown() || !BoundsRect.Contains(point))
    return nullptr;
  for (const auto& item : items_)
    if (TlxCustomGridHitTest* hit_test = item->GetHitTest(point))
      return hit_test;
  return TlxCustomGridViewCellViewInfo::GetHitTest(point);
}

// Items hold absolute bounds, so they have to move together with the column.
void TlxGridIndicatorViewInfo::Offset(int32_t dx, int32_t dy) {
  TlxCustomGridViewCellViewInfo::Offset(dx, dy);
  for (const auto& item : items_)
    item->Offset(dx, dy);
}

// --- indicator painters -------------------------------------------------------------

void TlxGridIndicatorPainter::DrawContent() {
  if (ItemsPaintedFirst()) {
    DrawItems();
    TlxCustomGridCellPainter::DrawContent();
  } else {
    TlxCustomGridCellPainter::DrawContent();
    DrawItems();
  }
}

void TlxGridIndicatorPainter::DrawItems() {
  auto& indicator = static_cast<TlxGridIndicatorViewInfo&>(ViewInfo());
  for (int32_t index = 0; index < indicator.ItemCount(); ++index)
    indicator.Items(index)->Paint(&Canvas());
}

// The look and feel chooses whether the items or the column's own content is painted first;
// without a painter the items are.
bool TlxGridIndicatorPainter::ItemsPaintedFirst() {
  TlxPainterClass painter = static_cast<TlxCustomGridViewCellViewInfo&>(ViewInfo()).LookAndFeelPainter();
  return painter == nullptr || painter->IndicatorItemsPaintedFirst();
}

void TlxGridIndicatorHeaderItemPainter::DrawContent() {
  auto& item = static_cast<TlxCustomGridViewCellViewInfo&>(ViewInfo());
  TlxPainterClass painter = item.LookAndFeelPainter();
  if (painter == nullptr)
    return;
  const TlxPaintParams& params = item.PaintParams();
  TlxHeaderNeighbors neighbors;
  neighbors.Include(bRight);
  painter->PaintHeader(Canvas(), item.BoundsRect, item.BoundsRect, neighbors, lxAllBorders, item.ButtonState(),
                       taLeftJustify, vaCenter, false, false, std::string_view(), params.Font, clNone, params.Color,
                       TlxBackgroundCallback());
  // Painted after the header, which would otherwise cover the mark.
  if (TableViewOf(item)->OptionsCustomize()->ColumnsQuickCustomization())
    painter->PaintIndicatorCustomizationMark(Canvas(), item.BoundsRect, params.TextColor);
}

void TlxGridIndicatorRowItemPainter::DrawContent() {
  auto& item = static_cast<TlxGridIndicatorRowItemViewInfo&>(ViewInfo());
  TlxPainterClass painter = item.LookAndFeelPainter();
  if (painter == nullptr)
    return;
  painter->PaintIndicatorItem(Canvas(), item.BoundsRect, item.GetIndicatorKind(), item.PaintParams().Color,
                              TlxBackgroundCallback());
}

void TlxGridIndicatorFooterItemPainter::DrawBackground() {
  auto& item = static_cast<TlxGridIndicatorFooterItemViewInfo&>(ViewInfo());
  TlxPainterClass painter = item.LookAndFeelPainter();
  // A background bitmap takes precedence over the look and feel's footer content, and the
  // inherited background drawing handles it.
  if (painter == nullptr || item.HasBackgroundBitmap()) {
    TlxCustomGridIndicatorItemPainter::DrawBackground();
    return;
  }
  painter->PaintFooterContent(Canvas(), item.ClientBounds(), item.PaintParams());
}

void TlxGridIndicatorFooterItemPainter::DrawBorders() {
  auto& item = static_cast<TlxGridIndicatorFooterItemViewInfo&>(ViewInfo());
  TlxPainterClass painter = item.LookAndFeelPainter();
  if (painter == nullptr)
    return;
  TRect separator;
  item.GetSeparatorBounds(separator);
  // A look and feel with a separator size of 0 gives an empty rectangle here, and only the border
  // is painted.
  if (!separator.IsEmpty())
    painter->PaintFooterSeparator(Canvas(), separator);
  TRect border;
  item.GetBorderBounds(border);
  painter->PaintFooterBorder(Canvas(), border);
}
