// The lookup grid control: update brackets, the top row, focus, keys,
// mouse, the scroll bar and the auto-scroll timer.

#include "editors/kinds/lookup/lookup_grid_win.h"

#include <algorithm>

#include "data/controller/data_controller.h"
#include "editors/kinds/lookup/lookup_grid_view_info_win.h"
#include "platform/rtl/scope.h"
#include "ui/foundation/system/lx_timer_win.h"

namespace {

// Shared by every lookup grid: a list shown under a resting mouse ignores
// the move the system reports at the same spot.
TPoint g_remembered_mouse_pos{-1, -1};

// The point starts at zero, so a failed GetCursorPos gives (0, 0) and not random values.
TPoint CursorScreenPos() {
  POINT point{};
  GetCursorPos(&point);
  return TPoint(point.x, point.y);
}

}  // namespace

// Gives (-1, -1) until some grid has stored a position.
TPoint lxLookupGridRememberedMousePos() { return g_remembered_mouse_pos; }

TlxCustomLookupGrid::TlxCustomLookupGrid(TComponent* owner) : TlxCustomLookupGrid(owner, true) {}

// With create_parts false, the columns, options, painter, view info and data controller all stay
// null until CreateParts is called. That matters to descendants: a virtual call made in this
// constructor reaches this class's version, so their own part classes would not be picked up here.
TlxCustomLookupGrid::TlxCustomLookupGrid(TComponent* owner, bool create_parts) : TlxControl(owner) {
  SetColor(clWindow);
  SetParentColor(false);
  SetWidth(250);
  SetHeight(200);
  SetWantedKeys(TlxWantedKeys{wkArrows});
  if (create_parts)
    CreateParts();
}

// The data controller comes last because its notifications lead into the layout, which needs the
// view info. LayoutChanged does nothing while either of them is missing.
void TlxCustomLookupGrid::CreateParts() {
  columns_ = NewColumns();
  options_ = NewOptions();
  CreateSubClasses();
  CreateDataController();
}

std::unique_ptr<TlxLookupGridColumns> TlxCustomLookupGrid::NewColumns() {
  return std::make_unique<TlxLookupGridColumns>(this, *GetColumnClass());
}

std::unique_ptr<TlxLookupGridOptions> TlxCustomLookupGrid::NewOptions() {
  return std::make_unique<TlxLookupGridOptions>(this);
}

// Takes the parts down in the reverse order of CreateParts. The timer is stopped first, because
// its callback holds a plain pointer to this grid and uses the view info.
TlxCustomLookupGrid::~TlxCustomLookupGrid() {
  Destroying();
  SetAutoScrollDirection(lgasNone);
  DestroyDataController();
  DestroySubClasses();
  options_.reset();
  columns_.reset();
}

// --- virtual operations ---

void TlxCustomLookupGrid::ColumnAdded(TlxLookupGridColumn* column) { data_controller_->AddItem(column); }

// Outside an update bracket the change is applied at once. Inside one the flags only collect, so
// many changes cost a single layout at the outermost EndUpdate.
void TlxCustomLookupGrid::Changed(uint32_t flags) {
  pending_changes_ |= flags;
  CheckChanges();
}

void TlxCustomLookupGrid::CreateSubClasses() {
  painter_ = lxCreatePart<TlxLookupGridPainter>(GetPainterClass(), this);
  painter_->SetLFPainterClass(GetLFPainterClass());
  view_info_ = lxCreatePart<TlxLookupGridViewInfo>(GetViewInfoClass(), this);
}

void TlxCustomLookupGrid::CreateDataController() {
  data_controller_ = lxCreatePart<TlxCustomDataController>(GetDataControllerClass(), this);
  data_controller_->OnUpdateControl = [this](TlxUpdateControlInfo& info) { DataControllerNotify(info); };
}

void TlxCustomLookupGrid::DestroySubClasses() {
  view_info_.reset();
  painter_.reset();
}

// The callback is cleared before the controller is destroyed, so nothing it reports while going
// can reach a grid that is itself being taken apart.
void TlxCustomLookupGrid::DestroyDataController() {
  if (data_controller_ != nullptr)
    data_controller_->OnUpdateControl = nullptr;
  data_controller_.reset();
}

// An index of -1 means that nothing was hit on that axis, and the focus there stays as it is.
void TlxCustomLookupGrid::DoRowMouseDown(int32_t row_index, int32_t column_index, TShiftState /*shift*/) {
  if (row_index != -1)
    SetFocusedRowIndex(row_index);
  if (column_index != -1)
    SetFocusedColumnIndex(column_index);
}

void TlxCustomLookupGrid::DoHeaderClick(int32_t column_index, TShiftState shift) {
  if (!options_->ColumnSorting() || column_index < 0 || column_index >= columns_->Count())
    return;
  TlxLookupGridColumn* column = columns_->GetItem(column_index);
  if (!column->Sorting())
    return;
  BeginUpdate();
  // Runs on every way out, exceptions included. The bracket has to close first: sorting can move
  // the focused row, and its final place is needed to scroll it into view.
  TScopeExit finish([this] {
    EndUpdate();
    MakeFocusedRowVisible();
  });
  // The new order is worked out from the column's present order, so this must come before
  // ClearSorting, which could wipe that order.
  const TlxLookupGridSortClick click =
      lxLookupGridHeaderClickSort(column->SortOrder(), shift.Contains(ssCtrl), shift.Contains(ssShift));
  if (click.ClearOthers)
    data_controller_->ClearSorting(true);
  column->SetSortOrder(click.NewOrder);
}

const TClass* TlxCustomLookupGrid::GetPainterClass() const { return &TlxLookupGridPainter::kClass; }

const TClass* TlxCustomLookupGrid::GetViewInfoClass() const { return &TlxLookupGridViewInfo::kClass; }

// In grid mode, with more records before the loaded ones, the scroll bar gets one extra position
// at the top. Top row 0 then stands at position 1, which leaves the thumb room to move up.
int32_t TlxCustomLookupGrid::GetTopExtraRowCount() const {
  return data_controller_->IsGridMode() && !data_controller_->IsBOF() ? 1 : 0;
}

int32_t TlxCustomLookupGrid::GetBottomExtraRowCount() const {
  return data_controller_->IsGridMode() && !data_controller_->IsEOF() ? 1 : 0;
}

bool TlxCustomLookupGrid::IsHotTracking() const { return popup_mode_ && options_->FocusRowOnMouseMove(); }

void TlxCustomLookupGrid::ColumnRemoved(TlxLookupGridColumn* column) {
  data_controller_->RemoveItem(column);
  // The focused column is a plain pointer and would dangle once the column is freed.
  if (focused_column_ == column)
    focused_column_ = nullptr;
}

void TlxCustomLookupGrid::SetAutoScrollDirection(TlxLookupGridAutoScroll direction) {
  // MouseMove calls this again and again with the same direction. Without this return each move
  // would restart the timer, and a mouse in steady motion could keep it from firing.
  if (auto_scroll_direction_ == direction)
    return;
  auto_scroll_timer_.Stop();
  auto_scroll_direction_ = direction;
  if (direction == lgasNone)
    return;
  auto_scroll_timer_.Start(50, [this] { HandleAutoScrollTimer(); });
}

void TlxCustomLookupGrid::InvalidateFocusedRow() { InvalidateRow(GetFocusedRowIndex(), false); }

// A row that is not built, such as -1 or one scrolled out of view, is skipped, so callers need not
// check. With recalculate the focus mark is refreshed before the cells, as they are calculated
// from the row; without it the row is only repainted as it stands.
void TlxCustomLookupGrid::InvalidateRow(int32_t row_index, bool recalculate) {
  TlxLookupGridRowViewInfo* row = view_info_->FindRow(row_index);
  if (row == nullptr)
    return;
  if (recalculate) {
    row->Focused = row_index == GetFocusedRowIndex();
    view_info_->CalculateCells(*row);
  }
  InvalidateRect(row->Bounds, false);
}

void TlxCustomLookupGrid::UpdateLayout() {
  if (!HandleAllocated() || view_info_ == nullptr)
    return;
  view_info_->Calculate();
  Invalidate();
  // Comes after Calculate because the scroll bar is set up from the visible row count found there.
  UpdateScrollBars();
}

void TlxCustomLookupGrid::DataChanged() {
  // The layout is brought up to date before the event, so a handler that asks for rows or hits
  // gets the new ones.
  LayoutChanged();
  if (OnDataChanged)
    OnDataChanged(this);
}

void TlxCustomLookupGrid::DataLayoutChanged() { LayoutChanged(); }

void TlxCustomLookupGrid::DoClick() {
  if (OnClick)
    OnClick(this);
}

void TlxCustomLookupGrid::DoCloseUp(bool accept) {
  if (OnCloseUp)
    OnCloseUp(this, accept);
}

void TlxCustomLookupGrid::DoFocusedRowChanged() {
  if (OnFocusedRowChanged)
    OnFocusedRowChanged(this);
}

// Moves within the visible rows repaint just the two rows concerned. With top row 5 and 8 visible
// rows, focusing row 12 takes this short way, while row 13 needs a full layout and then a scroll.
void TlxCustomLookupGrid::FocusedRowChanged(int32_t previous_row_index, int32_t row_index) {
  const int32_t top = top_row_index_;
  const bool visible =
      row_index >= top && row_index < top + view_info_->VisibleRowCount && view_info_->FindRow(row_index) != nullptr;
  if (visible) {
    InvalidateRow(previous_row_index, true);
    InvalidateRow(row_index, true);
    return;
  }
  LayoutChanged();
  MakeFocusedRowVisible();
}

void TlxCustomLookupGrid::LayoutChanged() {
  if (view_info_ == nullptr || data_controller_ == nullptr)
    return;
  // While this is set, SetTopRowIndex stores a new top row without calling UpdateLayout, since the
  // layout under way ends with that call anyway.
  TStateScope in_layout(in_layout_changed_, true);
  InternalSetTopRowIndex(top_row_index_, false);
  UpdateLayout();
}

void TlxCustomLookupGrid::SelectionChanged(const TlxSelectionChangedInfo& info) {
  // An empty row list does not say which rows changed, so everything is laid out again.
  if (info.RowIndexCount() == 0) {
    LayoutChanged();
    return;
  }
  for (int32_t i = 0; i < info.RowIndexCount(); ++i)
    InvalidateRow(info.RowIndexAt(i), true);
}

void TlxCustomLookupGrid::DataControllerNotify(TlxUpdateControlInfo& info) {
  switch (info.Kind()) {
    case TlxUpdateControlKind::kDataChanged:
      DataChanged();
      break;
    case TlxUpdateControlKind::kLayoutChanged:
      DataLayoutChanged();
      break;
    case TlxUpdateControlKind::kFocusedRowChanged: {
      // The cast is unchecked and relies on the kind telling the true type of the info. A new kind
      // with its own data needs the same match.
      const auto& focus = static_cast<const TlxFocusedRowChangedInfo&>(info);
      FocusedRowChanged(focus.PrevFocusedRowIndex, focus.FocusedRowIndex);
      break;
    }
    case TlxUpdateControlKind::kSelectionChanged:
      SelectionChanged(static_cast<const TlxSelectionChangedInfo&>(info));
      break;
    case TlxUpdateControlKind::kFocusedRecordChanged:
    case TlxUpdateControlKind::kGroupingChanging:
    case TlxUpdateControlKind::kUpdateRecord:
    case TlxUpdateControlKind::kBookmarkChanged:
    case TlxUpdateControlKind::kSearchChanged:
      // The list follows the focus by its row, and shows no groups, no
      // record being edited, no search and no bookmark.
      break;
  }
}

void TlxCustomLookupGrid::SetFocusedRowSelected(bool value) { data_controller_->SetFocusedSelected(value); }

// --- operations for the lookup editors ---

void TlxCustomLookupGrid::BeginUpdate() {
  // Two brackets open together: this one holds back the grid's own Changed flags, the other
  // belongs to the data controller. Each call needs its EndUpdate.
  update_batch_.Begin();
  data_controller_->BeginUpdate();
}

void TlxCustomLookupGrid::EndUpdate() {
  if (!update_batch_.Updating()) {
    update_batch_.End();  // a stray end: checked there, and nothing else runs
    return;
  }
  // The grid's batch closes before the controller's, so a Changed call caused by the controller's
  // EndUpdate is no longer held back at the outermost level. CheckChanges then applies whatever
  // was collected, or returns if an outer bracket is still open.
  update_batch_.End();
  data_controller_->EndUpdate();
  CheckChanges();
}

void TlxCustomLookupGrid::CheckChanges() {
  if (pending_changes_ == 0 || update_batch_.Updating() || IsDestroying())
    return;
  const uint32_t changes = pending_changes_;
  // The flags are dropped after the layout, even if it throws, so a failed layout is not tried
  // again by the next unrelated call.
  TScopeExit clear([this] { pending_changes_ = 0; });
  // Any of the three lowest bits leads to the same full layout: 4 & 7 is 4 and lays out, 8 & 7 is
  // 0 and is merely cleared.
  if ((changes & 7) != 0)
    LayoutChanged();
}

void TlxCustomLookupGrid::SetPopupMode(bool value) {
  if (popup_mode_ == value)
    return;
  popup_mode_ = value;
  // The mode decides whether the grid has a border, so the rectangles must be calculated again.
  Changed(kLxLookupGridLayoutChanged);
}

TlxLookupGridHitInfo TlxCustomLookupGrid::GetHitInfo(const TPoint& point) {
  TlxLookupGridHitInfo hit;
  if (!GetClientBounds().Contains(point))
    return hit;
  const TlxLookupGridViewInfo& info = *view_info_;
  if (info.HeadersRect.Contains(point)) {
    for (size_t i = 0; i < info.Columns.size(); ++i) {
      if (info.Columns[i]->Bounds.Contains(point)) {
        hit.Kind = lghtHeader;
        hit.ColumnIndex = static_cast<int32_t>(i);
        return hit;
      }
    }
  }
  if (!info.RowsRect.Contains(point))
    return hit;
  for (const auto& row : info.Rows) {
    if (!row->Bounds.Contains(point))
      continue;
    // The row is recorded before a cell is found. A point beside the last cell therefore returns a
    // row index while Kind stays at its default, and callers must test Kind to know that a cell
    // was hit.
    hit.RowIndex = row->RowIndex;
    for (const auto& cell : row->Cells) {
      // Only X is compared, as the row already contains the point. Left is inside and Right is
      // not, so with cells 0 to 100 and 100 to 180 the point 100 belongs to the second.
      if (point.X >= cell->Bounds.Left && point.X < cell->Bounds.Right) {
        hit.Kind = lghtRow;
        hit.ColumnIndex = cell->ColumnIndex;
        break;
      }
    }
    break;
  }
  return hit;
}

// Rows plus headers, with no border, which popup mode does not have. Eight rows of 18 under a
// header of 20 give 8 * 18 + 20 = 164.
int32_t TlxCustomLookupGrid::GetPopupHeight(int32_t row_count) {
  return row_count * view_info_->GetRowHeight() + view_info_->HeadersRect.Height();
}

int32_t TlxCustomLookupGrid::GetNearestPopupHeight(int32_t height) {
  return lxLookupGridNearestPopupHeight(height, view_info_->HeadersRect.Height(), view_info_->GetRowHeight(),
                                        GetRowCount());
}

void TlxCustomLookupGrid::RememberMousePos() { g_remembered_mouse_pos = CursorScreenPos(); }

void TlxCustomLookupGrid::MakeFocusedRowVisible() {
  const int32_t row = GetFocusedRowIndex();
  if (row != -1)
    MakeRowVisible(row);
}

void TlxCustomLookupGrid::MakeRowVisible(int32_t row_index) {
  SetTopRowIndex(lxLookupGridTopRowShowing(row_index, top_row_index_, view_info_->VisibleRowCount));
}

void TlxCustomLookupGrid::AssignColumns(const TlxLookupGridColumns* columns) { columns_->Assign(columns); }

int32_t TlxCustomLookupGrid::GetFocusedRowIndex() const { return data_controller_->FocusedRowIndex(); }

// Nothing is repainted here. The controller reports the move through DataControllerNotify, and
// FocusedRowChanged then redraws or scrolls.
void TlxCustomLookupGrid::SetFocusedRowIndex(int32_t row_index) { data_controller_->ChangeFocusedRowIndex(row_index); }

int32_t TlxCustomLookupGrid::GetFocusedColumnIndex() const {
  return focused_column_ != nullptr ? focused_column_->Index() : -1;
}

void TlxCustomLookupGrid::SetFocusedColumnIndex(int32_t index) {
  // With no columns the upper bound below would be -1, and std::clamp is undefined when it lies
  // under the lower one. Otherwise an index past either end stops at the first or last column.
  if (columns_->Count() == 0)
    return;
  index = std::clamp(index, 0, columns_->Count() - 1);
  if (index != GetFocusedColumnIndex())
    SetFocusedColumn(columns_->GetItem(index));
}

void TlxCustomLookupGrid::SetFocusedColumn(TlxLookupGridColumn* column) {
  // When whole rows are selected no column may hold the focus, so every request becomes null.
  if (options_->RowSelect())
    column = nullptr;
  if (focused_column_ == column)
    return;
  focused_column_ = column;
  Changed(kLxLookupGridLayoutChanged);
}

int32_t TlxCustomLookupGrid::GetRowCount() const { return data_controller_->GetRowCount(); }

// In grid mode, asking for a top row beyond the loaded rows scrolls the data and keeps the index
// at the edge. With 50 rows and 10 visible, -2 scrolls by -2 and gives 0; 43 scrolls by 3 and
// gives 40; 52 scrolls by 3 and gives 49. At the first or last record the index is limited in the
// same way without scrolling.
int32_t TlxCustomLookupGrid::ValidateTopRowIndex(int32_t index) {
  TlxCustomDataController& controller = *data_controller_;
  if (controller.IsGridMode()) {
    const int32_t row_count = GetRowCount();
    const int32_t visible = view_info_->VisibleRowCount;
    if (index < 0) {
      if (!controller.IsBOF())
        controller.ScrollInGridMode(index);
      index = 0;
    } else if (index > row_count - visible && index < row_count) {
      if (!controller.IsEOF())
        controller.ScrollInGridMode(index - (row_count - visible));
      index = row_count - visible;
    } else if (index >= row_count) {
      if (!controller.IsEOF())
        controller.ScrollInGridMode(index - row_count + 1);
      index = row_count - 1;
    }
  }
  // The row count is read afresh, since scrolling the data may have changed it.
  return lxClampLookupGridTopRow(index, GetRowCount());
}

void TlxCustomLookupGrid::SetTopRowIndex(int32_t index) {
  index = ValidateTopRowIndex(index);
  if (index == top_row_index_)
    return;
  InternalSetTopRowIndex(index, !in_layout_changed_);
}

// With update_layout false the new top row is stored but the view info still describes the old
// one, so the caller must lay out afterwards, as LayoutChanged does.
void TlxCustomLookupGrid::InternalSetTopRowIndex(int32_t index, bool update_layout) {
  // Rows may have gone since the top row was set.
  const int32_t checked = lxClampLookupGridTopRow(view_info_->CheckTopRowIndex(index), GetRowCount());
  if (checked == top_row_index_) {
    // The same top row may now show different data or a different number of rows, so the view info
    // is calculated even though nothing scrolled.
    view_info_->Calculate();
    return;
  }
  top_row_index_ = checked;
  if (update_layout)
    UpdateLayout();
}

void TlxCustomLookupGrid::MoveFocusedRow(bool down) {
  int32_t row = GetFocusedRowIndex();
  TlxCustomDataController& controller = *data_controller_;
  if (controller.IsGridMode()) {
    // At the last loaded row the data moves under the focus. With 50 rows and focus on 49, the
    // data scrolls by one, row drops to 48 and the step below brings it back to 49. If the scroll
    // reached the end, row is not lowered and the clamp limits the step.
    if (down && row == GetRowCount() - 1 && !controller.IsEOF()) {
      controller.ScrollInGridMode(1);
      if (!controller.IsEOF())
        --row;
    } else if (!down && row == 0 && !controller.IsBOF()) {
      controller.ScrollInGridMode(-1);
      if (!controller.IsBOF())
        ++row;
    }
  }
  // The inner max keeps the bounds in order for an empty list. With no focused row (-1), either
  // direction leads to row 0.
  row = std::clamp(row + (down ? 1 : -1), 0, std::max(GetRowCount() - 1, 0));
  SetFocusedRowIndex(row);
  SetFocusedRowSelected(true);
}

void TlxCustomLookupGrid::PageUp() {
  // The scroll bar can leave the focused row out of view, so it is brought back before it is
  // compared with the top row. The first press then goes to the top of the page, and only a press
  // made on that row turns the page.
  MakeFocusedRowVisible();
  if (GetFocusedRowIndex() == top_row_index_)
    ScrollPageUp();
  SetFocusedRowIndex(top_row_index_);
}

void TlxCustomLookupGrid::PageDown() {
  MakeFocusedRowVisible();
  const int32_t last_visible = top_row_index_ + view_info_->VisibleRowCount - 1;
  if (GetFocusedRowIndex() == last_visible)
    ScrollPageDown();
  // Worked out again because ScrollPageDown may have moved the top row. The minimum covers a page
  // that is not full: top row 45 with 10 visible gives 54, limited to 49 in a list of 50.
  SetFocusedRowIndex(std::min(top_row_index_ + view_info_->VisibleRowCount - 1, GetRowCount() - 1));
}

// The target may lie before the first row or, in ScrollPageDown, past the last; SetTopRowIndex
// puts it in range.
void TlxCustomLookupGrid::ScrollPageUp() {
  SetTopRowIndex(top_row_index_ - lxLookupGridPageRowCount(view_info_->VisibleRowCount));
}

void TlxCustomLookupGrid::ScrollPageDown() {
  SetTopRowIndex(top_row_index_ + lxLookupGridPageRowCount(view_info_->VisibleRowCount));
}

void TlxCustomLookupGrid::FocusColumn(int32_t index) {
  SetFocusedColumnIndex(index);
  MakeFocusedRowVisible();
}

// --- control overrides ---

int32_t TlxCustomLookupGrid::GetBorderSize() {
  if (popup_mode_)
    return 0;
  // The control may ask for its border before the painter exists or has its class, and gets 0
  // then.
  return painter_ != nullptr && painter_->LFPainterClass() != nullptr ? painter_->LFPainterClass()->GetBorderSize() : 0;
}

void TlxCustomLookupGrid::AttachScrollBars() {
  // Here and in the overrides below, the view info is still null while the base constructor and
  // the first property setters run.
  if (view_info_ != nullptr)
    LayoutChanged();
  TlxControl::AttachScrollBars();
}

void TlxCustomLookupGrid::BoundsChanged() {
  if (view_info_ != nullptr)
    LayoutChanged();
  TlxControl::BoundsChanged();
}

void TlxCustomLookupGrid::DoColorChanged() {
  if (view_info_ != nullptr)
    LayoutChanged();
  TlxControl::DoColorChanged();
}

void TlxCustomLookupGrid::FontChanged() {
  TlxControl::FontChanged();
  if (view_info_ != nullptr)
    LayoutChanged();
}

void TlxCustomLookupGrid::LookAndFeelChanged(TlxLookAndFeel* sender, TlxLookAndFeelValues changed_values) {
  TlxControl::LookAndFeelChanged(sender, changed_values);
  if (painter_ == nullptr)
    return;
  // The painter keeps its own copy of the class, so it is replaced before the layout, which may
  // ask it for the border size.
  painter_->SetLFPainterClass(GetLFPainterClass());
  Changed(kLxLookupGridLayoutChanged);
}

void TlxCustomLookupGrid::FocusChanged() {
  if (view_info_ != nullptr)
    InvalidateFocusedRow();
  TlxControl::FocusChanged();
}

void TlxCustomLookupGrid::MouseOperationCanceled() {
  TlxControl::MouseOperationCanceled();
  SetAutoScrollDirection(lgasNone);
  // Forgetting the press keeps a later button release from closing the list as if a row had been
  // chosen.
  mouse_pressed_ = false;
}

void TlxCustomLookupGrid::InitScrollBarsParams() {
  // The control asks while it is still being made and while it goes.
  if (data_controller_ == nullptr || view_info_ == nullptr)
    return;
  const TlxLookupGridScrollBar bar = lxLookupGridRowsScrollBar(
      GetRowCount(), top_row_index_, view_info_->VisibleRowCount, GetTopExtraRowCount(), GetBottomExtraRowCount());
  SetScrollBarParams(sbVertical, bar.Min, bar.Max, 1, bar.Page, bar.Position, true, true);
}

void TlxCustomLookupGrid::ScrollContent(TScrollBarKind kind, TScrollCode code, int32_t& position) {
  if (kind != sbVertical || data_controller_ == nullptr)
    return;
  switch (code) {
    case scLineUp:
      SetTopRowIndex(top_row_index_ - 1);
      break;
    case scLineDown:
      SetTopRowIndex(top_row_index_ + 1);
      break;
    case scPageUp:
      ScrollPageUp();
      break;
    case scPageDown:
      ScrollPageDown();
      break;
    case scPosition:
      // Grid mode acts only when the thumb is dropped, since following it would scroll the data at
      // every step; otherwise the list follows the drag and the drop needs nothing more. With one
      // extra top row, a drop at 0 asks for top row -1, which scrolls the data back by one record.
      if (data_controller_->IsGridMode())
        SetTopRowIndex(position - GetTopExtraRowCount());
      break;
    case scTrack:
      if (!data_controller_->IsGridMode())
        SetTopRowIndex(position);
      break;
    default:
      break;
  }
  // Returns the position really reached, so a request that was limited moves the thumb back to
  // match the top row.
  position = GetTopExtraRowCount() + top_row_index_;
}

void TlxCustomLookupGrid::KeyDown(uint16_t& key, TShiftState shift) {
  // The key is passed by reference, so whatever the base call leaves in it is what the switch
  // sees.
  TlxControl::KeyDown(key, shift);
  const bool ctrl_or_row_select = shift.Contains(ssCtrl) || options_->RowSelect();
  switch (key) {
    case VK_RETURN:
      // Enter closes in any case, but accepts only if a row has the focus.
      DoCloseUp(GetFocusedRowIndex() != -1);
      break;
    case VK_PRIOR:
      PageUp();
      break;
    case VK_NEXT:
      PageDown();
      break;
    case VK_END:
      if (ctrl_or_row_select)
        data_controller_->GotoLast();
      else
        FocusColumn(columns_->Count() - 1);
      break;
    case VK_HOME:
      if (ctrl_or_row_select)
        data_controller_->GotoFirst();
      else
        FocusColumn(0);
      break;
    case VK_LEFT:
      // May go below 0 at the first column or when none is focused; SetFocusedColumnIndex brings
      // it back to 0.
      FocusColumn(GetFocusedColumnIndex() - 1);
      break;
    case VK_RIGHT:
      FocusColumn(GetFocusedColumnIndex() + 1);
      break;
    case VK_UP:
      MoveFocusedRow(false);
      break;
    case VK_DOWN:
      MoveFocusedRow(true);
      break;
    default:
      break;
  }
}

void TlxCustomLookupGrid::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  // Handlers run by the base call may destroy the grid, so the token is checked before any member
  // is touched.
  TAliveToken alive = AliveToken();
  TlxControl::MouseDown(button, shift, x, y);
  if (!alive.Alive())
    return;
  const TlxLookupGridHitInfo hit = GetHitInfo(TPoint(x, y));
  if (hit.Kind == lghtHeader) {
    DoHeaderClick(hit.ColumnIndex, shift);
  } else if (hit.Kind == lghtRow) {
    DoRowMouseDown(hit.RowIndex, hit.ColumnIndex, shift);
    // Set only for presses on a row, so releasing the button after a header click does not close
    // the list.
    mouse_pressed_ = true;
  }
}

void TlxCustomLookupGrid::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TlxControl::MouseMove(shift, x, y);
  const TPoint cursor = CursorScreenPos();
  if (cursor == g_remembered_mouse_pos)
    return;
  g_remembered_mouse_pos = cursor;
  const bool captured = MouseCapture();
  // Without the mouse captured, moving over rows changes the focus only in a popup list that has
  // hot tracking on.
  if (!captured && !IsHotTracking())
    return;
  if (mouse_pressed_ && captured) {
    // Past the top or bottom of the visible rows the timer takes over, and the focus is not set
    // from here.
    if (y < view_info_->VisibleRowsRect.Top) {
      SetAutoScrollDirection(lgasUp);
      return;
    }
    if (y >= view_info_->VisibleRowsRect.Bottom) {
      SetAutoScrollDirection(lgasDown);
      return;
    }
  }
  SetAutoScrollDirection(lgasNone);
  const TlxLookupGridHitInfo hit = GetHitInfo(TPoint(x, y));
  if (hit.Kind != lghtRow)
    return;
  SetFocusedRowIndex(hit.RowIndex);
  SetFocusedRowSelected(true);
}

void TlxCustomLookupGrid::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TAliveToken alive = AliveToken();
  TlxControl::MouseUp(button, shift, x, y);
  if (!alive.Alive())
    return;
  SetAutoScrollDirection(lgasNone);
  if (!mouse_pressed_)
    return;
  // Cleared before DoCloseUp, whose handler may hide or free the grid; no member is used after
  // that call. Releasing on a row accepts it, and releasing anywhere else closes without
  // accepting.
  mouse_pressed_ = false;
  DoCloseUp(GetHitInfo(TPoint(x, y)).Kind == lghtRow);
}

// Reads the cursor itself, because a mouse held still outside the rows sends no moves. The
// direction is found anew on each tick, so dragging from above the list to below it turns the
// scrolling round.
void TlxCustomLookupGrid::HandleAutoScrollTimer() {
  POINT cursor{};
  GetCursorPos(&cursor);
  if (HandleAllocated())
    ::ScreenToClient(WindowHandle(), &cursor);
  TlxLookupGridAutoScroll direction = lgasNone;
  if (cursor.y < view_info_->VisibleRowsRect.Top)
    direction = lgasUp;
  else if (cursor.y >= view_info_->VisibleRowsRect.Bottom)
    direction = lgasDown;
  // Back among the rows, the tick does nothing; the timer itself is stopped by the mouse handlers.
  if (direction == lgasNone)
    return;
  const int32_t row = lxLookupGridAutoScrollRow(direction, top_row_index_, view_info_->VisibleRowCount, GetRowCount());
  SetFocusedRowIndex(row);
  MakeRowVisible(row);
  SetFocusedRowSelected(false);
}

void TlxCustomLookupGrid::Loaded() {
  TlxControl::Loaded();
  Changed(kLxLookupGridLayoutChanged);
}

void TlxCustomLookupGrid::Paint() {
  TlxControl::Paint();
  if (painter_ != nullptr && view_info_ != nullptr)
    painter_->Paint();
}

void TlxCustomLookupGrid::CreateWnd() {
  TlxControl::CreateWnd();
  // UpdateLayout does nothing without a window handle, so this is the first layout that also sets
  // up the scroll bar.
  LayoutChanged();
}
