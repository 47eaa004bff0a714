/*
 * Turns mouse drags in the table view into new column widths, row heights, column positions and
 * grouping. The hit tests at the end name the drag class for a press; that object takes its column
 * or row in Init, and then follows begin, move and end. Sizing objects keep a start size and the
 * last pointer position, derive a clamped size from them, and show it as an inverted line that is
 * erased before it moves. The header object turns each point into a destination kind and index,
 * which drive the arrows, the cursor and finally ApplyDrop. The layout changes are made only in
 * EndDragAndDrop, and only for an accepted drop.
 */
#include "grid/table_view/grid_sizing_objects_win.h"

#include <algorithm>

#include "grid/framework/grid_cells_win.h"
#include "grid/framework/grid_cursors.h"
#include "grid/record_view/table_customization_form_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "grid/table_view/grid_column_headers_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "platform/rtl/scope.h"
#include "ui/foundation/canvas/canvas_win.h"

namespace {

// The bounds the layout gave the hit test's cell, or an empty rectangle.
TRect CellBoundsOf(TlxCustomGridHitTest* hit_test) {
  // An empty result means that there is no laid-out cell; the header object tests for it and then
  // builds bounds of its own.
  if (hit_test == nullptr || hit_test->ViewInfo() == nullptr)
    return TRect();
  return hit_test->ViewInfo()->BoundsRect;
}

// Column edges are measured from the data area, which only a table view info can give. Other view
// infos fall back to their client bounds, and null gives an empty rectangle.
TRect DataAreaOf(TlxCustomGridViewInfo* view_info) {
  if (auto* table_view_info = dynamic_cast<TlxCustomGridTableViewInfo*>(view_info)) {
    TRect area;
    table_view_info->GetDataAreaBounds(area);
    return area;
  }
  return view_info != nullptr ? view_info->ClientBounds() : TRect();
}

}  // namespace

// --- TlxCustomGridSizingObject ------------------------------------------------

TRect TlxCustomGridSizingObject::ClientArea() const {
  // Before the view has a layout, the whole client rectangle of the site stands in for it.
  TlxCustomGridViewInfo* view_info = ViewInfo();
  return view_info != nullptr ? view_info->ClientBounds() : Site()->ClientRect();
}

// The delta is signed and uses only the axis being sized: a press at x 200 with the pointer now at
// 185 gives -15, however far the mouse moved vertically.
int32_t TlxCustomGridSizingObject::GetSizeDelta() {
  return IsHorizontalSizing() ? last_x_ - SourcePoint().X : last_y_ - SourcePoint().Y;
}

// Everything that needs the size goes through this clamp, so the drag line and the dropped size
// agree. With a start size of 100, a delta of -90 and a minimum of 20, the result is 20 and not
// 10.
int32_t TlxCustomGridSizingObject::GetCurrentSize() { return ClampSize(start_size_ + GetSizeDelta()); }

TRect TlxCustomGridSizingObject::GetHorzDragLineBounds() {
  const TRect item = GetSizingItemBounds();
  const TRect client = ClientArea();
  // The line marks where the item's bottom edge would be, with its own thickness inside the item:
  // a top of 40, a size of 25 and a width of 1 cover y 64 to 65.
  const int32_t bottom = item.Top + GetCurrentSize();
  return TRect(client.Left, bottom - GetDragLineWidth(), client.Right, bottom);
}

TRect TlxCustomGridSizingObject::GetVertDragLineBounds() {
  const TRect item = GetSizingItemBounds();
  const TRect client = ClientArea();
  // The right edge follows from the current size and not from the item's own right, which still
  // shows the width before the drag.
  const int32_t right = item.Left + GetCurrentSize();
  return TRect(right - GetDragLineWidth(), item.Top, right, client.Bottom);
}

TRect TlxCustomGridSizingObject::GetDragLineBounds() {
  return IsHorizontalSizing() ? GetVertDragLineBounds() : GetHorzDragLineBounds();
}

// Inverting twice restores the pixels, so the line is drawn and erased by
// the same call; the shown rectangle is kept so that erasing hits it even
// after the size changed.
void TlxCustomGridSizingObject::InvertDragLine() {
  // Without a canvas or a window handle nothing is inverted, though DirtyChanged still updates its
  // flag.
  TlxCanvas* canvas = Canvas();
  if (canvas != nullptr && Site()->HandleAllocated())
    canvas->InvertRect(shown_drag_line_);
}

// Dirty takes the line off the site and not dirty puts it back at its new place. The flag checks
// keep the inversions in pairs; a second one in the same state would erase a line meant to be
// shown, or leave a stray one behind.
void TlxCustomGridSizingObject::DirtyChanged() {
  if (Dirty()) {
    if (!drag_line_shown_)
      return;
    InvertDragLine();
    drag_line_shown_ = false;
    return;
  }
  if (drag_line_shown_)
    return;
  // The rectangle has to be stored before the inversion, because InvertDragLine reads only the
  // stored one.
  shown_drag_line_ = GetDragLineBounds();
  InvertDragLine();
  drag_line_shown_ = true;
}

void TlxCustomGridSizingObject::BeginDragAndDrop() {
  // Starting from the press point makes the delta zero, so the line first appears at the item's
  // present edge.
  last_x_ = SourcePoint().X;
  last_y_ = SourcePoint().Y;
  SetDirty(true);
  TlxCustomGridDragAndDropObject::BeginDragAndDrop();
}

void TlxCustomGridSizingObject::DragAndDrop(const TPoint& point, bool& accepted) {
  // The clamped sizes are compared, not the points. While the pointer moves beyond a limit the
  // size stays the same, and the line is not erased and redrawn for nothing.
  const int32_t old_size = GetCurrentSize();
  if (IsHorizontalSizing())
    last_x_ = point.X;
  else
    last_y_ = point.Y;
  if (GetCurrentSize() != old_size)
    SetDirty(true);
  // Sizing has no forbidden places, so every point is offered to the base class as accepted; the
  // limits act through the size alone.
  accepted = true;
  TlxCustomGridDragAndDropObject::DragAndDrop(point, accepted);
}

void TlxCustomGridSizingObject::EndDragAndDrop(bool accepted) {
  TlxCustomGridDragAndDropObject::EndDragAndDrop(accepted);
}

// --- TlxCustomGridColumnSizingObject ---------------------------------------------

TlxGridTableView* TlxCustomGridColumnSizingObject::TableView() const {
  // The cast is unchecked: these objects must belong to a TlxGridTableView. The controller below
  // is cast with a check, so its callers test for null.
  return static_cast<TlxGridTableView*>(GridView());
}

TlxGridTableController* TlxCustomGridColumnSizingObject::TableController() const {
  return dynamic_cast<TlxGridTableController*>(Controller());
}

void TlxCustomGridColumnSizingObject::Init(const TPoint& point, TlxCustomGridHitTest* hit_test) {
  TlxCustomGridSizingObject::Init(point, hit_test);
  // With any other hit test the column stays null. The width sizing below reads the column without
  // testing it, so it has to start from a column hit test.
  if (auto* column_hit_test = dynamic_cast<TlxCustomGridColumnHitTest*>(hit_test))
    column_ = column_hit_test->Column;
}

// --- TlxGridColumnHorzSizingObject ------------------------------------------------

TRect TlxGridColumnHorzSizingObject::GetSizingItemBounds() {
  TlxGridColumn* column = Column();
  TlxGridTableView* view = TableView();
  const TRect area = DataAreaOf(ViewInfo());
  TlxGridTableController* controller = TableController();
  // The left edge is the data area's left, less the scroll offset, plus the widths of the visible
  // columns before this one. With an area left of 10, a scroll offset of 30 and widths of 100 and
  // 80 ahead, the third column starts at 160.
  int32_t left = area.Left - (controller != nullptr ? controller->LeftPos() : 0);
  for (int32_t i = 0; i < column->VisibleIndex(); ++i)
    left += view->VisibleColumns(i)->Width();
  // The header row is where the press was; the line runs down from it.
  const int32_t top = ClientArea().Top;
  // The rectangle has no height on purpose: the vertical line takes only Left and Top from it and
  // runs to the bottom of the client area.
  return TRect(left, top, left + column->Width(), top);
}

int32_t TlxGridColumnHorzSizingObject::MinWidth() const { return Column()->MinWidth(); }

int32_t TlxGridColumnHorzSizingObject::MaxWidth() const {
  TlxGridTableView* view = TableView();
  // Without auto width the other columns need not make room, so there is no upper limit.
  if (!view->OptionsView()->ColumnAutoWidth())
    return INT32_MAX;
  // Under auto width the column may take what the columns left of it keep
  // and the columns right of it can give down to their minimum widths.
  int32_t left = 0;
  // Columns to the right that cannot be sized count with their full width. With 500 available, 120
  // to the left, and to the right one sizable column with a minimum of 20 and a fixed one of 60,
  // the limit is 500 - 120 - 80 = 300.
  int32_t right_minimum = 0;
  const int32_t index = Column()->VisibleIndex();
  for (int32_t i = 0; i < view->VisibleColumnCount(); ++i) {
    TlxGridColumn* other = view->VisibleColumns(i);
    if (i < index)
      left += other->Width();
    else if (i > index)
      right_minimum += other->CanHorzSize() ? other->MinWidth() : other->Width();
  }
  // The limit must not fall below the minimum, even when the columns do not fit: std::clamp in
  // ClampSize requires its lower bound not to exceed its upper one.
  return std::max(MinWidth(), view->AutoWidthAvailableWidth() - left - right_minimum);
}

int32_t TlxGridColumnHorzSizingObject::ClampSize(int32_t size) { return std::clamp(size, MinWidth(), MaxWidth()); }

void TlxGridColumnHorzSizingObject::BeginDragAndDrop() {
  // The start size has to be set before the base class begins the drag, since the line's position
  // is computed from it.
  SetStartSize(Column()->Width());
  if (TlxGridTableController* controller = TableController())
    controller->SetSizedColumn(Column());
  TlxCustomGridColumnSizingObject::BeginDragAndDrop();
}

void TlxGridColumnHorzSizingObject::EndDragAndDrop(bool accepted) {
  // The size is read before the base class ends the drag, so it comes from the drag's own state.
  const int32_t size = GetCurrentSize();
  TlxCustomGridColumnSizingObject::EndDragAndDrop(accepted);
  // The controller's sized column is cleared before the early return, so a cancelled drag does not
  // leave it set.
  if (TlxGridTableController* controller = TableController())
    controller->SetSizedColumn(nullptr);
  if (!accepted || size == StartSize())
    return;
  // Under auto width the view stores its widths before the dragged column is forced to its new
  // one, and the view is told of the change only after both.
  TlxGridTableView* view = TableView();
  if (view->OptionsView()->ColumnAutoWidth())
    view->StoreColumnAutoWidths();
  Column()->ForceWidth(size);
  view->DoColumnSizeChanged(Column());
}

TCursor TlxGridColumnHorzSizingObject::GetDragAndDropCursor(bool /*accepted*/) {
  return static_cast<TCursor>(GridHorzSizeCursor);
}

// --- TlxGridRowSizingObject ------------------------------------------------------------

void TlxGridRowSizingObject::Init(const TPoint& point, TlxCustomGridHitTest* hit_test) {
  TlxCustomGridSizingObject::Init(point, hit_test);
  auto* record_hit_test = dynamic_cast<TlxGridRecordHitTest*>(hit_test);
  // A record that is not a row leaves this null; the line can still be drawn from the cell's
  // bounds, but the drop then changes nothing.
  row_ = record_hit_test != nullptr ? dynamic_cast<TlxCustomGridRow*>(record_hit_test->GridRecord()) : nullptr;
  row_bounds_ = CellBoundsOf(hit_test);
  // The row's own bounds take precedence over those of the hit cell, so the height is measured
  // over the whole row where it is laid out.
  if (row_ != nullptr && row_->ViewInfo() != nullptr)
    row_bounds_ = row_->ViewInfo()->BoundsRect;
}

int32_t TlxGridRowSizingObject::ClampSize(int32_t size) {
  auto* view = static_cast<TlxGridTableView*>(GridView());
  // Rows have a lower limit only, and group rows have their own. A null row fails the cast and
  // gets the limit of data rows.
  const bool group_row = dynamic_cast<TlxGridGroupRow*>(row_) != nullptr;
  return std::max(size, group_row ? view->MinGroupRowHeight() : view->MinDataRowHeight());
}

void TlxGridRowSizingObject::BeginDragAndDrop() {
  // Sizing starts from the height the row has on the site, not from the height set in the options.
  SetStartSize(row_bounds_.Height());
  TlxCustomGridSizingObject::BeginDragAndDrop();
}

void TlxGridRowSizingObject::EndDragAndDrop(bool accepted) {
  const int32_t size = GetCurrentSize();
  TlxCustomGridSizingObject::EndDragAndDrop(accepted);
  if (!accepted || row_ == nullptr || size == StartSize())
    return;
  auto* view = static_cast<TlxGridTableView*>(GridView());
  // The new height is written to the view's options, not to the dragged row, so one drag changes
  // the setting for group rows or for data rows as a whole.
  if (dynamic_cast<TlxGridGroupRow*>(row_) != nullptr)
    view->OptionsView()->SetGroupRowHeight(size);
  else
    view->OptionsView()->SetDataRowHeight(size);
}

TCursor TlxGridRowSizingObject::GetDragAndDropCursor(bool /*accepted*/) {
  return static_cast<TCursor>(GridVertSizeCursor);
}

// --- TlxGridColumnHeaderMovingObject -----------------------------------------------

void TlxGridColumnHeaderMovingObject::Init(const TPoint& point, TlxCustomGridHitTest* hit_test) {
  TlxCustomGridTableItemMovingObject::Init(point, hit_test);
  if (auto* column_hit_test = dynamic_cast<TlxCustomGridColumnHitTest*>(hit_test)) {
    column_ = column_hit_test->Column;
    // A hit test that names no container is taken as the header panel; HeaderPanelIndexAt treats
    // it the same way.
    source_kind_ = column_hit_test->ColumnContainerKind != kNone ? column_hit_test->ColumnContainerKind : kHeaderPanel;
  }
  source_bounds_ = CellBoundsOf(hit_test);
  if (TlxCustomGridItemsListBox* list = FormListBox(); list != nullptr && source_kind_ == kCustomizationForm) {
    // The list's entry, in the site's coordinates.
    const int32_t index = list->IndexOfItem(column_);
    // When the list does not hold the column, the bounds of the hit cell set above stay in use.
    if (index != -1) {
      const TRect entry = list->GetItemRectInContainer(index);
      // Only the corner is converted, through screen coordinates, because the list and the site
      // are separate windows; the entry keeps its width and height.
      const TPoint origin = Site()->ScreenToClient(list->ClientToScreen(entry.TopLeft()));
      source_bounds_ = TRect(origin.X, origin.Y, origin.X + entry.Width(), origin.Y + entry.Height());
    }
    return;
  }
  if (source_bounds_.IsEmpty() && column_ != nullptr && column_->VisibleIndex() != -1) {
    // Without a laid-out cell the header spans the column around the press.
    const int32_t left = HeaderPanelEdge(column_->VisibleIndex());
    source_bounds_ = TRect(left, std::max(0, point.Y - 8), left + column_->Width(), point.Y + 8);
  }
}

// Null covers both no open customization form and a form of another type, so callers need only
// this one test.
TlxCustomGridItemsListBox* TlxGridColumnHeaderMovingObject::FormListBox() const {
  auto* form = dynamic_cast<TlxCustomGridTableCustomizationForm*>(Controller()->CustomizationForm());
  return form != nullptr ? form->ItemsListBox() : nullptr;
}

void TlxGridColumnHeaderMovingObject::InitDragImage() {
  TlxCustomGridItemsListBox* list = FormListBox();
  // Only a column dragged out of the form's list is painted by the list itself. The bitmap has its
  // own origin, so the entry is painted at 0, 0 and only the size of the source bounds is used.
  if (source_kind_ != kCustomizationForm || list == nullptr || DragImage() == nullptr) {
    TlxCustomGridTableItemMovingObject::InitDragImage();
    return;
  }
  list->PaintItemImage(DragImage()->BitmapCanvas(), TRect(0, 0, source_bounds_.Width(), source_bounds_.Height()),
                       column_);
}

int32_t TlxGridColumnHeaderMovingObject::HeaderPanelEdge(int32_t index) {
  auto* view = static_cast<TlxGridTableView*>(GridView());
  auto* controller = dynamic_cast<TlxGridTableController*>(Controller());
  int32_t left = DataAreaOf(ViewInfo()).Left - (controller != nullptr ? controller->LeftPos() : 0);
  // Stopping at the visible count lets the index behind the last column give its right edge. With
  // widths of 100 and 80 and a left of 0, indexes 0, 1 and 2 give 0, 100 and 180.
  for (int32_t i = 0; i < index && i < view->VisibleColumnCount(); ++i)
    left += view->VisibleColumns(i)->Width();
  return left;
}

TRect TlxGridColumnHeaderMovingObject::GetArrowAreaBounds() {
  if (dest_kind_ == kGroupByBox)
    return GroupByBoxArrowArea();
  // The arrow area has no width, as it marks the boundary where the column would go in. Its height
  // comes from the header panel, or from the dragged header when the panel has no bounds.
  const int32_t x = HeaderPanelEdge(dest_index_);
  TlxGridHeaderViewInfo* header = HeaderPanel();
  if (header != nullptr && !header->BoundsRect.IsEmpty())
    return TRect(x, header->BoundsRect.Top, x, header->BoundsRect.Bottom);
  return TRect(x, source_bounds_.Top, x, source_bounds_.Bottom);
}

TlxGridHeaderViewInfo* TlxGridColumnHeaderMovingObject::HeaderPanel() const {
  auto* view_info = dynamic_cast<TlxGridTableViewInfo*>(ViewInfo());
  return view_info != nullptr ? view_info->HeaderViewInfo() : nullptr;
}

TlxGridGroupByBoxViewInfo* TlxGridColumnHeaderMovingObject::GroupByBox() const {
  auto* view_info = dynamic_cast<TlxGridTableViewInfo*>(ViewInfo());
  TlxGridGroupByBoxViewInfo* box = view_info != nullptr ? view_info->GroupByBoxViewInfo() : nullptr;
  // A hidden box counts as none, so it takes no drops and gets no arrows.
  return box != nullptr && box->GetVisible() ? box : nullptr;
}

int32_t TlxGridColumnHeaderMovingObject::GroupByBoxIndexAt(const TPoint& point) {
  TlxGridGroupByBoxViewInfo* box = GroupByBox();
  if (box == nullptr || !box->BoundsRect.Contains(point))
    return -1;
  const int32_t zone = box->GetZone(point);
  // Anywhere in the box below or beside the staircase groups behind it.
  return zone != -1 ? zone : box->GetColumnCount();
}

TRect TlxGridColumnHeaderMovingObject::GroupByBoxArrowArea() {
  TlxGridGroupByBoxViewInfo* box = GroupByBox();
  if (box == nullptr)
    return TRect();
  const int32_t count = box->GetColumnCount();
  // An empty box has no header to stand beside, so the arrows go 6 pixels inside its left edge.
  if (count == 0) {
    TRect area = box->BoundsRect;
    area.Left += 6;
    area = area.Inflate(0, -8);
    return TRect(area.Left, area.Top, area.Left, area.Bottom);
  }
  // An index below the count points 2 pixels left of that header; the count itself points 2 pixels
  // right of the last one. A missing cell gives an empty area.
  if (dest_index_ < count) {
    if (TlxGridColumnHeaderViewInfo* cell = box->GetItem(dest_index_)) {
      const TRect bounds = cell->BoundsRect;
      return TRect(bounds.Left - 2, bounds.Top, bounds.Left - 2, bounds.Bottom);
    }
    return TRect();
  }
  TlxGridColumnHeaderViewInfo* last = box->GetItem(count - 1);
  if (last == nullptr)
    return TRect();
  const TRect bounds = last->BoundsRect;
  return TRect(bounds.Right + 2, bounds.Top, bounds.Right + 2, bounds.Bottom);
}

bool TlxGridColumnHeaderMovingObject::CanShowArrows() {
  if (column_ == nullptr)
    return false;
  // Arrows appear only where a drop would change something: a hidden or ungrouped column is new to
  // its target, while one already there must get another position.
  if (dest_kind_ == kHeaderPanel)
    return column_->VisibleIndex() == -1 || IsPositionChange(dest_index_);
  if (dest_kind_ == kGroupByBox)
    return column_->GroupIndex() == -1 || IsGroupPositionChange(dest_index_);
  return false;
}

bool TlxGridColumnHeaderMovingObject::IsGroupPositionChange(int32_t index) const {
  if (source_kind_ != kGroupByBox)
    return true;
  const int32_t own = column_->GroupIndex();
  // An index means "insert before", so both sides of the column's own place leave it where it is.
  // At group index 1, targets 1 and 2 change nothing, while 0 and 3 do.
  return index != own && index != own + 1;
}

bool TlxGridColumnHeaderMovingObject::CanRemove() const {
  if (column_ == nullptr || !column_->VisibleForCustomization())
    return false;
  auto* view = static_cast<TlxGridTableView*>(GridView());
  // The condition depends on where the drag began. Leaving the box takes the right to group;
  // leaving the header panel takes a column that can hide, and either an open customization form
  // or the hiding option. A column from the form has nothing to be removed from.
  switch (source_kind_) {
    case kGroupByBox:
      return column_->CanGroup();
    case kHeaderPanel:
      return column_->CanHide() && (Controller()->HasCustomizationForm() || view->OptionsCustomize()->ColumnHiding());
    default:
      return false;
  }
}

int32_t TlxGridColumnHeaderMovingObject::HeaderPanelIndexAt(const TPoint& point) {
  auto* header = dynamic_cast<TlxGridColumnHeaderHitTest*>(Controller()->HitTestAt(point.X, point.Y));
  // Anything that is not the header of a visible column in the header panel gives no position; a
  // header in the group-by box is excluded by its container kind.
  if (header == nullptr || header->Column == nullptr || header->Column->VisibleIndex() == -1 ||
      (header->ColumnContainerKind != kNone && header->ColumnContainerKind != kHeaderPanel))
    return -1;
  const int32_t index = header->Column->VisibleIndex();
  // With a left edge of 100 and a width of 80 the halves meet at 140: x 139 gives the column's own
  // index and x 140 the next one.
  const int32_t left = HeaderPanelEdge(index);
  // Over the right half of a header the column goes behind it.
  return point.X >= left + header->Column->Width() / 2 ? index + 1 : index;
}

bool TlxGridColumnHeaderMovingObject::IsPositionChange(int32_t index) const {
  // A column from the box or the form counts as moved at any index, since the drop may also have
  // to ungroup or show it.
  if (source_kind_ != kHeaderPanel)
    return true;
  const int32_t own = column_->VisibleIndex();
  return index != own && index != own + 1;
}

void TlxGridColumnHeaderMovingObject::BeginDragAndDrop() {
  if (auto* form = dynamic_cast<TlxCustomGridTableCustomizationForm*>(Controller()->CustomizationForm()))
    form->ActivatePage(form->ItemsPage());
  // The controller holds the moving column for the length of the drag; EndDragAndDrop clears it
  // again, also after a cancel.
  if (auto* controller = dynamic_cast<TlxCustomGridTableController*>(Controller()))
    controller->SetMovingItem(column_);
  TlxCustomGridTableItemMovingObject::BeginDragAndDrop();
}

void TlxGridColumnHeaderMovingObject::CalculateDestination(const TPoint& point, int32_t& kind, int32_t& index) {
  kind = kNone;
  index = -1;
  // The first match wins: the form, then the group-by box, then the header panel. A point in the
  // box that is refused below therefore does not fall through to the headers.
  if (dynamic_cast<TlxGridCustomizationFormHitTest*>(Controller()->HitTestAt(point.X, point.Y)) != nullptr) {
    kind = kCustomizationForm;
  } else if ((index = GroupByBoxIndexAt(point)) != -1) {
    kind = kGroupByBox;
  } else if ((index = HeaderPanelIndexAt(point)) != -1) {
    kind = kHeaderPanel;
  }
  // A column that cannot be grouped finds no place in the group-by box, and
  // the form takes only what came from it or may be hidden.
  if (kind == kGroupByBox && !column_->CanGroup())
    kind = kNone;
  if (kind == kCustomizationForm && source_kind_ != kCustomizationForm && !CanRemove())
    kind = kNone;
  // A refused box position still carries its index here. Resetting it pairs kNone with -1, so
  // DragAndDrop sees no change while the pointer moves between refused places.
  if (kind == kNone || kind == kCustomizationForm)
    index = -1;
}

void TlxGridColumnHeaderMovingObject::DragAndDrop(const TPoint& point, bool& accepted) {
  int32_t kind = kNone;
  int32_t index = -1;
  if (column_ != nullptr)
    CalculateDestination(point, kind, index);
  // The drag is marked dirty only when the target changes, not on each mouse move.
  if (kind != dest_kind_ || index != dest_index_) {
    dest_kind_ = kind;
    dest_index_ = index;
    SetDirty(true);
  }
  // A drop on the customization form is accepted as well, although its index is -1.
  accepted = dest_kind_ != kNone;
  TlxCustomGridTableItemMovingObject::DragAndDrop(point, accepted);
  if (auto* controller = dynamic_cast<TlxCustomGridTableController*>(Controller()))
    controller->CheckScrolling(point);
}

TCursor TlxGridColumnHeaderMovingObject::GetDragAndDropCursor(bool accepted) {
  if (accepted)
    return crArrow;
  // Without an accepted target the cursor tells whether this column may be removed at all.
  return static_cast<TCursor>(CanRemove() ? GridRemoveCursor : GridNoDropCursor);
}

void TlxGridColumnHeaderMovingObject::EndDragAndDrop(bool accepted) {
  TlxCustomGridTableItemMovingObject::EndDragAndDrop(accepted);
  auto* controller = dynamic_cast<TlxCustomGridTableController*>(Controller());
  if (controller != nullptr)
    controller->SetMovingItem(nullptr);
  if (!accepted || column_ == nullptr)
    return;
  auto* view = static_cast<TlxGridTableView*>(GridView());
  bool changed = false;
  TlxCustomGrid* grid = view->Grid();
  if (grid != nullptr)
    grid->BeginUpdate();
  // Taken before the drop, since ApplyDrop may change the grouping.
  const int32_t group_index_before = column_->GroupIndex();
  {
    // The guard closes the update at the end of this inner block, also when ApplyDrop throws. The
    // focus and position calls below therefore run after EndUpdate.
    TScopeExit end([grid] {
      if (grid != nullptr)
        grid->EndUpdate();
    });
    changed = ApplyDrop(*view);
  }
  // A changed group index rearranges the rows, so the focused record is brought back into view; a
  // mere move among the headers skips this.
  if (column_->GroupIndex() != group_index_before) {
    if (auto* table_controller = dynamic_cast<TlxCustomGridTableController*>(Controller()))
      table_controller->MakeFocusedRecordVisible();
  }
  if (changed)
    view->DoColumnPosChanged(column_);
}

bool TlxGridColumnHeaderMovingObject::ApplyDrop(TlxGridTableView& view) {
  const TlxGridTableOptionsCustomize& options = *view.OptionsCustomize();
  if (dest_kind_ == kHeaderPanel) {
    if (!IsPositionChange(dest_index_))
      return false;
    // The target is a position among the visible columns, but SetIndex counts hidden ones too.
    // Behind the last visible column the new index is the very last.
    int32_t new_index = view.ColumnCount() - 1;
    if (dest_index_ < view.VisibleColumnCount()) {
      new_index = view.VisibleColumns(dest_index_)->Index();
      // Taking the column out shifts those after it down by one. With columns A to E and C hidden,
      // dropping A before D (visible 2, index 3) gives index 2, and the order becomes B, C, A, D,
      // E.
      if (column_->Index() < new_index)
        --new_index;
    }
    column_->SetIndex(new_index);
    if (source_kind_ == kGroupByBox && column_->CanGroup())
      column_->SetGroupIndex(-1);
    column_->SetVisible(true);
    return true;
  }
  // Grouping and ungrouping go through the column, which remembers whether
  // it was shown before it was grouped: ungrouped, it shows again only then.
  if (dest_kind_ == kGroupByBox) {
    if (!column_->CanGroup() || !IsGroupPositionChange(dest_index_))
      return false;
    int32_t group_index = dest_index_;
    // The same shift applies among the grouped columns: a column at group index 0 dropped before
    // position 2 ends at 1.
    if (column_->GroupIndex() != -1 && column_->GroupIndex() < group_index)
      --group_index;
    return column_->GroupBy(group_index);
  }
  // What remains is a drop on the form or on no target, which takes the column out of where it
  // came from. One that came from the form stops here, as CanRemove refuses it.
  if (!CanRemove())
    return false;
  if (source_kind_ == kHeaderPanel) {
    if (!column_->CanHide())
      return false;
    column_->SetVisible(false);
    return true;
  }
  if (source_kind_ == kGroupByBox) {
    const bool onto_form = dest_kind_ == kCustomizationForm;
    // Any one of the three conditions makes the last argument of GroupBy false. Dropped on no
    // target, with no form open and hiding not allowed, the column passes true, as the user would
    // have no way to bring it back.
    const bool stays_hidden =
        onto_form || (options.ColumnHiding() && column_->CanHide()) || Controller()->HasCustomizationForm();
    return column_->GroupBy(-1, !stays_hidden);
  }
  return false;
}

// --- the hit tests that start these objects ---------------------------------------

// A header moves only when its column may be moved; a press elsewhere on it
// sorts.
const TClass* TlxGridColumnHeaderHitTest::DragAndDropObjectClass() const {
  if (Column == nullptr || !Column->CanMove())
    return nullptr;
  return &TlxGridColumnHeaderMovingObject::kClass;
}

// Only the concrete classes register ConstructInstance in their kClass; the two sizing bases do
// not, so a hit test has to name a concrete one.
const TClass* TlxGridColumnHeaderHorzSizingEdgeHitTest::DragAndDropObjectClass() const {
  return &TlxGridColumnHorzSizingObject::kClass;
}

const TClass* TlxGridRowSizingEdgeHitTest::DragAndDropObjectClass() const { return &TlxGridRowSizingObject::kClass; }
