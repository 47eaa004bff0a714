/*
 * Turns mouse, keyboard and scroll bar input on a table view into scrolling, sorting, grouping,
 * focus moves and column selection. Sideways movement ends in SetLeftPos(), which keeps the pixel
 * offset left_pos_ in range and moves cells and editor along. A header click spans two events: the
 * press stores pressed_column_, the release sorts. Up and Down also lead the focus through the
 * new-item and filter rows, whose focus is held apart from the record index. Input can run
 * handlers that destroy the view, so a TlxGridViewWatch is made before such calls and asked after
 * them.
 */
#include "grid/table_view/grid_table_controller_win.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "data/controller/data_controller.h"
#include "grid/table_view/grid_column_headers_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/table_view/grid_table_editing_controller_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/table_view/grid_sizing_objects_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "platform/rtl/scope.h"
#include "ui/foundation/system/control_unit_win.h"

namespace {

// Pixels per sideways step. CanScroll(), DoScroll(), the arrow keys and the scroll bar share it,
// so the forecast in CanScroll() matches the step that follows.
constexpr int32_t kLeftPosStep = 10;

bool HasModifier(TShiftState shift, TShiftStateFlag flag) { return shift.Contains(flag); }

}  // namespace

TlxGridTableController::TlxGridTableController(TlxCustomGridView* grid_view)
    : TlxCustomGridTableController(grid_view) {}

TlxGridTableController::~TlxGridTableController() = default;

// The cast is unchecked: this controller must be created for a TlxGridTableView.
TlxGridTableView* TlxGridTableController::GridTableView() const { return static_cast<TlxGridTableView*>(GridView()); }

// --- horizontal position -------------------------------------------------------

int32_t TlxGridTableController::GetDataWidth() {
  // The laid-out width is preferred. Before there is a table view info, the width comes from the
  // columns themselves.
  if (auto* view_info = dynamic_cast<TlxGridTableViewInfo*>(ViewInfo()))
    return view_info->DataWidth();
  TlxGridTableView* view = GridTableView();
  // Columns with automatic width fill the visible area exactly, so both widths are equal and
  // SetLeftPos() has nothing to scroll.
  if (view->OptionsView()->ColumnAutoWidth())
    return GetVisibleDataWidth();
  int32_t width = 0;
  for (int32_t i = 0; i < view->VisibleColumnCount(); ++i)
    width += view->VisibleColumns(i)->Width();
  return width;
}

int32_t TlxGridTableController::GetVisibleDataWidth() {
  auto* view_info = dynamic_cast<TlxCustomGridTableViewInfo*>(ViewInfo());
  TRect area;
  if (view_info != nullptr)
    view_info->GetDataAreaBounds(area);
  else if (ViewInfo() != nullptr)
    area = ViewInfo()->ClientBounds();
  // An area squeezed to a negative width counts as 0, so callers can subtract the result or use it
  // as a page size.
  return std::max(0, area.Width());
}

void TlxGridTableController::SetLeftPos(int32_t value) {
  // The upper limit comes first and 0 last, so that 0 wins when the columns are narrower than the
  // view: with 300 of data and 500 visible the limit is -200, and the second step brings it back
  // to 0.
  value = std::min(value, GetDataWidth() - GetVisibleDataWidth());
  value = std::max(value, 0);
  // An unchanged offset ends here, with no repaint and no event. CheckCoordinates() can therefore
  // pass the current offset at no cost.
  if (value == left_pos_)
    return;
  const int32_t old = left_pos_;
  left_pos_ = value;
  TlxGridTableView* view = GridTableView();
  // An idle view info takes the new offset directly. Otherwise a view that scrolls by pixels moves
  // its picture by the difference, for example -10 when the offset goes from 20 to 30, and other
  // views are laid out again.
  if (auto* view_info = dynamic_cast<TlxGridTableViewInfo*>(ViewInfo()); view_info != nullptr && ViewInfo()->IsIdle())
    view_info->SetLeftPos(value);
  else if (view->CanScrollHorizontallyByPixels())
    view->ScrollData(0, old - value, 0);
  else
    RelayoutForLeftPos();
  // The cells moved sideways: the editor follows its cell, or leaves the
  // view with it.
  EditingController()->CheckEditVisible();
  // Announced last, so a handler finds the offset stored and the editor already dealt with.
  view->DoLeftPosChanged();
}

void TlxGridTableController::RelayoutForLeftPos() { GridView()->LayoutChanged(); }

void TlxGridTableController::CheckCoordinates() {
  TlxCustomGridTableController::CheckCoordinates();
  // Passing the current offset runs it through the limits again after the widths may have changed:
  // at 200, with data shrunk to 600 and 500 visible, it falls back to 100.
  SetLeftPos(left_pos_);
}

bool TlxGridTableController::CanScroll(TlxDirection direction) {
  switch (direction) {
    case dirLeft:
      return left_pos_ > 0;
    case dirRight: {
      // std::clamp needs its lower bound not to exceed the upper one, hence the floor of 0. With a
      // limit of 105, offset 100 can still move by a part step to 105, and at 105 the answer is
      // false.
      const int32_t limit = std::max(0, GetDataWidth() - GetVisibleDataWidth());
      return std::clamp(left_pos_ + kLeftPosStep, 0, limit) != left_pos_;
    }
    case dirUp:
      return TopRecordIndex() != 0;
    case dirDown: {
      // CheckTopRecordIndex() corrects the index it is given. If the next row is turned back into
      // the current one, the view is already at its end.
      int32_t next = TopRecordIndex() + 1;
      CheckTopRecordIndex(next);
      return next != TopRecordIndex();
    }
    default:
      return false;
  }
}

void TlxGridTableController::DoScroll(TlxDirection direction) {
  switch (direction) {
    case dirLeft:
      // No range check is needed here, as SetLeftPos() stops at both ends.
      SetLeftPos(left_pos_ - kLeftPosStep);
      break;
    case dirRight:
      SetLeftPos(left_pos_ + kLeftPosStep);
      break;
    case dirUp:
      ScrollRecords(false, 1);
      break;
    case dirDown:
      ScrollRecords(true, 1);
      break;
    default:
      break;
  }
}

void TlxGridTableController::CheckScrolling(const TPoint& point) {
  auto* view_info = dynamic_cast<TlxCustomGridTableViewInfo*>(ViewInfo());
  if (view_info == nullptr)
    return;
  TRect area;
  view_info->GetDataAreaBounds(area);
  constexpr int32_t kEdge = 15;
  TlxDirection direction = dirNone;
  // The bands are 15 pixels wide at each side. In an area from 0 to 400, X 14 scrolls left, 385
  // scrolls right and 384 neither way. Points beyond the area count as its nearer side, and in an
  // area under 30 wide the left band wins where the two overlap.
  if (point.X < area.Left + kEdge)
    direction = dirLeft;
  else if (point.X >= area.Right - kEdge)
    direction = dirRight;
  // Called with dirNone as well, when the point lies between the bands, so the timer code hears
  // that no scrolling is wanted.
  StartScrollTimer(direction);
}

void TlxGridTableController::MakeItemVisible(TlxCustomGridTableItem* item) {
  auto* column = dynamic_cast<TlxGridColumn*>(item);
  if (column == nullptr || column->VisibleIndex() == -1)
    return;
  // Done before the check for automatic width: such columns need no sideways scrolling, but the
  // row may still be out of view.
  MakeFocusedRecordVisible();
  TlxGridTableView* view = GridTableView();
  if (view->OptionsView()->ColumnAutoWidth())
    return;
  int32_t left = 0;
  for (int32_t i = 0; i < column->VisibleIndex(); ++i)
    left += view->VisibleColumns(i)->Width();
  const int32_t right = left + column->Width();
  const int32_t visible = GetVisibleDataWidth();
  // The right edge is brought in first, then the left edge, which therefore has the last word.
  // With 300 visible at offset 0, a column from 250 to 350 moves the offset to 50. A column as
  // wide as the view or wider skips the first step, since aligning its right edge would push its
  // left edge out or gain nothing.
  if (column->Width() < visible && right - left_pos_ > visible)
    SetLeftPos(right - visible);
  if (left < left_pos_)
    SetLeftPos(left);
}

// --- scroll bars ---------------------------------------------------------------

void TlxGridTableController::InitScrollBarsParameters() {
  TlxCustomGridTableController::InitScrollBarsParameters();
  TlxGridSite* site = Site();
  if (site == nullptr)
    return;
  const int32_t visible = GetVisibleDataWidth();
  // The range runs to the width minus 1 because a Windows scroll bar stops its thumb one page
  // short of the end: with 800 of data and 300 visible, the last position is 799 - 300 + 1 = 500,
  // the same limit SetLeftPos() uses. Without visible width the position is -1.
  site->SetScrollBarParams(sbHorizontal, 0, GetDataWidth() - 1, kLeftPosStep, visible, visible > 0 ? left_pos_ : -1,
                           true, CanHideHorzScrollBar());
}

void TlxGridTableController::ScrollContent(TScrollBarKind kind, TScrollCode code, int32_t& position) {
  if (kind == sbVertical) {
    TlxCustomGridTableController::ScrollContent(kind, code, position);
    return;
  }
  switch (code) {
    case scLineUp:
      DoScroll(dirLeft);
      break;
    case scLineDown:
      DoScroll(dirRight);
      break;
    case scPageUp:
      SetLeftPos(left_pos_ - GetVisibleDataWidth());
      break;
    case scPageDown:
      SetLeftPos(left_pos_ + GetVisibleDataWidth());
      break;
    case scTrack:
      SetLeftPos(position);
      break;
    default:
      break;
  }
  // SetLeftPos() may have cut the move short, so the position actually reached is handed back and
  // the thumb does not stand beyond it.
  position = left_pos_;
}

void TlxGridTableController::ScrollPageDown() {
  const int32_t top = TopRecordIndex();
  // One row is kept from page to page: if 10 rows fit from row 20, the new top is 29, the last row
  // of the old page. The minimum of 1 keeps the view moving when a single tall row fills it.
  SetTopRecordIndex(top + std::max(1, GetVisibleRecordCount(top, true) - 1));
}

void TlxGridTableController::ScrollPageUp() {
  const int32_t top = TopRecordIndex();
  // At the window's first row in grid mode nothing lies above it yet: the
  // page is the one that ends at the bottom row, and the window moves back
  // by what the top goes below 0.
  int32_t fit;
  if (top == 0 && DataController()->IsGridMode())
    fit = GetVisibleRecordCount(std::max(0, GetVisibleRecordCount(0, true) - 1), false);
  else
    fit = GetVisibleRecordCount(top, false);
  // The rows are counted upwards with the old top as the last of them, so it stays in view at the
  // bottom: with top 20 and 10 rows the new top is 11. If at most one row fits, the step is a
  // single row so that the view still moves.
  SetTopRecordIndex(fit <= 1 ? top - 1 : top - fit + 1);
}

bool TlxGridTableController::ChecksScrollBarFit(TlxScrollBarAxis axis) { return axis == lxsaHorizontal; }

// --- header press and click ------------------------------------------------

void TlxGridTableController::InvalidateColumnHeader(TlxGridColumn* column) {
  if (column == nullptr)
    return;
  auto* view_info = dynamic_cast<TlxGridTableViewInfo*>(ViewInfo());
  if (view_info == nullptr)
    return;
  // A column shows a header cell in the header panel at its visible index
  // and one in the group-by box at its group index; either may be absent.
  const auto invalidate_cell = [](TlxGridColumnContainerViewInfo* container, int32_t index) {
    if (container == nullptr)
      return;
    if (TlxGridColumnHeaderViewInfo* cell = container->ExistingItem(index))
      cell->Invalidate();
  };
  invalidate_cell(view_info->HeaderViewInfo(), column->VisibleIndex());
  invalidate_cell(view_info->GroupByBoxViewInfo(), column->GroupIndex());
}

void TlxGridTableController::SetPressedColumn(TlxGridColumn* column) {
  if (column == pressed_column_)
    return;
  // While the view info is not idle its header cells are not touched; the new column is just
  // remembered for later painting.
  if (ViewInfo() != nullptr && !ViewInfo()->IsIdle()) {
    pressed_column_ = column;
    return;
  }
  // The old column's header is invalidated before the field is overwritten, the new one's after,
  // so both the released and the pressed header are repainted.
  InvalidateColumnHeader(pressed_column_);
  pressed_column_ = column;
  InvalidateColumnHeader(pressed_column_);
}

// The column's click event already fires on the press. Sorting waits for MouseUp(), because the
// press may yet turn into a drag.
void TlxGridTableController::PressColumnHeader(TlxGridColumn* column) {
  SetPressedColumn(column);
  column->DoHeaderClick();
}

void TlxGridTableController::UngroupAll() {
  TlxGridTableView* view = GridTableView();
  TUpdateScope end(*this);
  // The grouped columns are shown again before the grouping is cleared, since afterwards the list
  // would have nothing left to walk through. The update scope joins these steps into one change.
  for (int32_t i = view->GroupedColumnCount() - 1; i >= 0; --i)
    view->GroupedColumns(i)->SetVisible(true);
  DataController()->Groups().ClearGrouping();
}

void TlxGridTableController::ChangeSort(TlxGridColumn* column, TShiftState shift) {
  TlxGridTableView* view = GridTableView();
  const bool group_by_sorting = view->OptionsCustomize()->GroupBySorting();
  // Worked out before the sorting is cleared below, which would lose the column's current order.
  // Ascending turns into descending; descending or unsorted turns into ascending.
  const TlxDataSortOrder order = column->SortOrder() == soAscending ? soDescending : soAscending;
  // A plain click on an ungrouped column replaces the whole sorting. With Shift the column joins
  // the existing one, and a grouped column just turns its direction, so the grouping survives.
  if (!HasModifier(shift, ssShift) && column->GroupIndex() == -1) {
    if (group_by_sorting && column->CanGroup())
      UngroupAll();
    DataModel()->ClearSorting(true);
  }
  column->SetSortOrder(order);
  // When sorting also groups, the column becomes the group column if it is the first sorted one
  // and nothing else is grouped. A column added with Shift behind another has a higher sort index
  // and is left ungrouped.
  if (group_by_sorting && column->SortIndex() == 0 && view->GroupedColumnCount() == 0 && column->CanGroup())
    column->SetGroupIndex(0);
}

void TlxGridTableController::RemoveSort(TlxGridColumn* column) {
  TlxGridTableView* view = GridTableView();
  const bool group_by_sorting = view->OptionsCustomize()->GroupBySorting();
  // The group at level 0 is taken to come from sorting, so removing the sort undoes it and brings
  // the column back among the visible ones.
  if (group_by_sorting && column->GroupIndex() == 0 && column->CanGroup()) {
    column->SetGroupIndex(-1);
    column->SetVisible(true);
  }
  column->SetSortOrder(soNone);
  if (!group_by_sorting)
    return;
  // The next sorted column that can be grouped takes over level 0. The clicked column has lost its
  // sort order by now, so it is not meant to be found again here.
  for (int32_t i = 0; i < view->SortedColumnCount(); ++i) {
    TlxGridColumn* sorted = view->SortedColumns(i);
    if (sorted->CanGroup()) {
      sorted->SetGroupIndex(0);
      break;
    }
  }
}

void TlxGridTableController::ProcessHeaderClick(TlxGridColumn* column, TShiftState shift) {
  if (column == nullptr || !column->CanSort())
    return;
  TlxGridViewWatch watch(GridView());
  // The rows are about to move under the editor: its value goes first.
  EditingController()->HideEdit(true);
  // Closing the editor can post a value and run handlers, and one of them may have destroyed the
  // view.
  if (!watch.Alive())
    return;
  lxShowHourglass();
  BeginUpdate();
  {
    // Runs however the block is left, also by an exception, so the hourglass is hidden again in
    // any case. EndUpdate() is skipped when the view is gone, as this controller goes with it.
    TScopeExit end([this, &watch] {
      if (watch.Alive())
        EndUpdate();
      lxHideHourglass();
    });
    if (HasModifier(shift, ssCtrl))
      RemoveSort(column);
    else
      ChangeSort(column, shift);
  }
  // Ending the update can run handlers too, so the view is checked again before its controller is
  // used.
  if (!watch.Alive())
    return;
  MakeFocusedRecordVisible();
  if (TlxGridSite* site = Site())
    site->NotifyDesigner();
}

void TlxGridTableController::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TlxGridViewWatch watch(GridView());
  TlxCustomGridTableController::MouseDown(button, shift, x, y);
  if (!watch.Alive() || button != mbLeft)
    return;
  // A double click is about sizing edges and goes no further, so it does not press the header a
  // second time.
  if (shift.Contains(ssDouble)) {
    ApplyDoubleClickOnSizingEdgeAt(x, y);
    return;
  }
  // The hit must be on a column of this view. A header belonging to another view, such as a detail
  // shown inside a row, is left alone.
  auto* header = dynamic_cast<TlxGridColumnHeaderHitTest*>(HitTestAt(x, y));
  if (header == nullptr || header->Column == nullptr || !IsHitTestOfView(header))
    return;
  PressColumnHeader(header->Column);
}

void TlxGridTableController::ApplyDoubleClickOnSizingEdgeAt(int32_t x, int32_t y) {
  auto* header_edge = dynamic_cast<TlxGridColumnHeaderHorzSizingEdgeHitTest*>(HitTestAt(x, y));
  if (header_edge != nullptr && header_edge->Column != nullptr && IsHitTestOfView(header_edge)) {
    // A user's fit: a column the options keep from sizing stays as it is,
    // and the size-change event fires as after sizing by dragging.
    header_edge->Column->ApplyBestFit(true, true);
    return;
  }
  // No column edge was hit, so the point is tried as a row edge.
  ResetRowHeightAt(x, y);
}

void TlxGridTableController::ResetRowHeightAt(int32_t x, int32_t y) {
  auto* edge = dynamic_cast<TlxGridRowSizingEdgeHitTest*>(HitTestAt(x, y));
  if (edge == nullptr || !IsHitTestOfView(edge))
    return;
  auto* view = static_cast<TlxGridTableView*>(GridView());
  // The height is an option of the view, so a double click on one row's edge affects the data rows
  // together, or the group rows if the edge belongs to one.
  if (dynamic_cast<TlxGridGroupRow*>(edge->GridRecord()) != nullptr)
    view->OptionsView()->SetGroupRowHeight(0);
  else
    view->OptionsView()->SetDataRowHeight(0);
}

void TlxGridTableController::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TlxGridViewWatch watch(GridView());
  TlxCustomGridTableController::MouseUp(button, shift, x, y);
  if (!watch.Alive())
    return;
  // Copied before it is cleared. The press ends with the release of whichever button and on each
  // path below, so no header stays drawn as pressed.
  TlxGridColumn* pressed = pressed_column_;
  SetPressedColumn(nullptr);
  if (button != mbLeft || pressed == nullptr)
    return;
  TlxGridSite* site = Site();
  // A release outside the drag threshold is not a click and does not sort.
  if (site == nullptr || !site->IsInsideDragThreshold(x, y))
    return;
  // The sort posts the record being edited, which may fail.
  TScopeFail reopen([&] {
    // Registered before the sort so that it is in place if ProcessHeaderClick() throws. It needs
    // the watch because the view may be gone by then.
    if (watch.Alive())
      EditingController()->ReopenAfterFailedPress();
  });
  ProcessHeaderClick(pressed, shift);
}

void TlxGridTableController::MouseOperationCanceled() {
  TlxCustomGridTableController::MouseOperationCanceled();
  // With pressed_column_ cleared, a later release of the button finds no column and does not sort.
  // EndDragAndDrop() does the same after a column has been dragged.
  SetPressedColumn(nullptr);
}

void TlxGridTableController::EndDragAndDrop(bool accepted) {
  TlxCustomGridTableController::EndDragAndDrop(accepted);
  SetPressedColumn(nullptr);
}

// --- keys -------------------------------------------------------------------

bool TlxGridTableController::FocusedRowCanFocusCells() const {
  TlxCustomGridRecord* record = GetFocusedRecord();
  // Cells can take the focus just when the row has cells, which a group row may not, and the view
  // selects by cell. Home, End and the key test below depend on this.
  return record != nullptr && record->GetHasCells() && GridTableView()->OptionsSelection()->CellSelect();
}

bool TlxGridTableController::IsKeyForController(uint16_t key, TShiftState shift) {
  if (TlxCustomGridTableController::IsKeyForController(key, shift) || key == VK_UP || key == VK_DOWN)
    return true;
  // When cells can be focused, this class does not claim Home and End for the controller; KeyDown
  // handling still uses them to move between cells.
  return (key == VK_HOME || key == VK_END) && !FocusedRowCanFocusCells();
}

void TlxGridTableController::KeyDown(uint16_t& key, TShiftState shift) {
  // Noted before the inherited handling moves the focus, so that the column selection follows just
  // when the focused column has changed. A key of 0 means it was used up.
  TlxCustomGridTableItem* focused_before = FocusedItem();
  TlxGridViewWatch watch(GridView());
  TlxCustomGridTableController::KeyDown(key, shift);
  if (!watch.Alive() || key == 0)
    return;
  if (NeedsColumnSelectionUpdate(dynamic_cast<TlxGridColumn*>(focused_before)))
    UpdateColumnSelection(shift);
}

void TlxGridTableController::DoKeyDown(uint16_t& key, TShiftState shift) {
  // Keys are handled in two rounds: this one can take a key before the inherited handling sees it,
  // and the second moves focus or scrolls afterwards.
  switch (key) {
    case VK_PRIOR:
      if (MoveFocusUpToSpecialRow())
        return;
      // Nothing lies further up from here, so the key is used up; otherwise the inherited handling
      // would page the data rows.
      if (IsSpecialRowFocused()) {
        key = 0;
        return;
      }
      break;
    case VK_NEXT:
      if (MoveFocusDownFromSpecialRow())
        return;
      break;
    case VK_LEFT:
    case VK_RIGHT:
      // The arrows try the next cell first. When there is none to go to, the key falls through to
      // the second round and scrolls by one step.
      if (FocusNextCell(key == VK_RIGHT, true, false))
        return;
      break;
    case VK_DOWN:
      // The shift state must equal Alt alone, so Alt with Shift or Ctrl moves down as usual. The
      // same happens when no filter list opens.
      if (shift == TShiftState{ssAlt} && DropDownFocusedColumnFilter()) {
        key = 0;
        return;
      }
      break;
    default:
      break;
  }
  TlxGridViewWatch watch(GridView());
  TlxCustomGridTableController::DoKeyDown(key, shift);
  if (!watch.Alive()) {
    key = 0;
    return;
  }
  // With single selection the site is painted at once after Up and Down, without waiting for the
  // next paint message. The watch is asked because the focus move may have destroyed the view.
  auto refresh = [this, &watch] {
    if (watch.Alive() && !MultiSelect() && Site() != nullptr)
      Site()->Update();
  };
  const bool details = !HasModifier(shift, ssShift);
  switch (key) {
    case VK_END:
      // Ctrl, or a row whose cells cannot be focused, makes End and Home go to the last and first
      // record. Otherwise they stay in the row and search its items from outside, backwards for
      // End and forwards for Home.
      if (HasModifier(shift, ssCtrl) || !FocusedRowCanFocusCells())
        GoToLast(false);
      else
        FocusNextItem(-1, false, false, true);
      break;
    case VK_HOME:
      if (HasModifier(shift, ssCtrl) || !FocusedRowCanFocusCells())
        GoToFirst(false);
      else
        FocusNextItem(-1, true, false, false);
      break;
    case VK_LEFT:
      SetLeftPos(left_pos_ - kLeftPosStep);
      break;
    case VK_RIGHT:
      SetLeftPos(left_pos_ + kLeftPosStep);
      break;
    case VK_UP:
      if (MoveFocusUpToSpecialRow())
        break;
      // A special row has no record index, so the move starts from -1. If it fails and a special
      // row still has the focus, the key is used up.
      if (!FocusNextRecord(IsSpecialRowFocused() ? -1 : FocusedRecordIndex(), false, details, details, false) &&
          IsSpecialRowFocused())
        key = 0;
      refresh();
      break;
    case VK_DOWN:
      if (!MoveFocusDownFromSpecialRow())
        FocusNextRecord(FocusedRecordIndex(), true, details, details, false);
      refresh();
      break;
    default:
      break;
  }
}

// Alt+Down on the focused column is the keyboard's click on its header's
// filter button.
bool TlxGridTableController::DropDownFocusedColumnFilter() {
  auto* column = dynamic_cast<TlxGridColumn*>(FocusedItem());
  auto* view_info = dynamic_cast<TlxGridTableViewInfo*>(GridView()->ViewInfo());
  // While a cell is being edited, or without a header panel, the answer is false, and DoKeyDown()
  // then treats Alt+Down like a plain Down.
  if (IsEditing() || column == nullptr || view_info == nullptr || view_info->HeaderViewInfo() == nullptr)
    return false;
  TlxGridColumnHeaderViewInfo* header = view_info->HeaderViewInfo()->GetItem(column->VisibleIndex());
  return header != nullptr && header->DropDownFilterPopup();
}

// --- special rows --------------------------------------------------------------

bool TlxGridTableController::IsFilterRowFocused() const {
  TlxGridViewData* view_data = GridTableView()->ViewData();
  // The filter row's focus is the selected flag of its record, while the new-item row's is held by
  // the data model. Neither excludes the other by itself, so the moves below clear one when
  // setting the other.
  return view_data != nullptr && view_data->FilterRow() != nullptr && view_data->FilterRow()->Selected();
}

bool TlxGridTableController::IsNewItemRowFocused() const {
  return GridTableView()->NewItemRow()->Visible() && DataModel()->IsNewItemRowFocused();
}

bool TlxGridTableController::MoveFocusUpToSpecialRow() {
  TlxGridTableView* view = GridTableView();
  // -1, no focused record, counts like the first row, so Up can also reach a special row from an
  // empty view.
  const bool first_row_focused = FocusedRecordIndex() <= 0;
  if (view->NewItemRow()->Visible() && !IsNewItemRowFocused()) {
    // Seen from below, the new-item row comes before the filter row: Up from row 0 reaches the
    // new-item row and the next Up the filter row. From the filter row, or from row 1 and further
    // down, there is no special row to go to.
    if (IsFilterRowFocused() || !first_row_focused)
      return false;
    SpecialRowSelecting(true);
    DataModel()->SetNewItemRowFocused(true);
    SpecialRowFocusChanged();
    // The state is read back, so the caller hears whether the data model took the focus and not
    // just that it was asked.
    return IsNewItemRowFocused();
  }
  TlxGridViewData* view_data = view->ViewData();
  if (view_data->FilterRow() == nullptr || IsFilterRowFocused())
    return false;
  if (!IsNewItemRowFocused() && !first_row_focused)
    return false;
  SpecialRowSelecting(true);
  // The new-item row gives up its focus before the filter row is selected, so that the two are not
  // focused together.
  DataModel()->SetNewItemRowFocused(false);
  view_data->FilterRow()->SetSelected(true);
  SpecialRowFocusChanged();
  return IsFilterRowFocused();
}

bool TlxGridTableController::MoveFocusDownFromSpecialRow() {
  TlxGridTableView* view = GridTableView();
  TlxGridViewData* view_data = view->ViewData();
  if (IsFilterRowFocused()) {
    if (view->NewItemRow()->Visible()) {
      view_data->FilterRow()->SetSelected(false);
      DataModel()->SetNewItemRowFocused(true);
      SpecialRowFocusChanged();
      return IsNewItemRowFocused();
    }
    view_data->FilterRow()->SetSelected(false);
    // Focus goes to the topmost row in view, not to row 0: a view scrolled to row 40 gets its
    // focus there. Without rows the result is false, although the filter row has already lost its
    // selection.
    const bool moved = DataModel()->GetRowCount() > 0 && SetFocusedRecordIndex(TopRecordIndex());
    SpecialRowFocusChanged();
    return moved;
  }
  if (!IsNewItemRowFocused())
    return false;
  DataModel()->SetNewItemRowFocused(false);
  if (DataModel()->GetRowCount() > 0)
    SetFocusedRecordIndex(TopRecordIndex());
  SpecialRowFocusChanged();
  // True even without data rows, because the focus has left the new-item row and the caller should
  // not move it a further step.
  return true;
}

void TlxGridTableController::SpecialRowFocusChanged() {
  const int32_t row = FocusedRecordIndex();
  // Moving between special rows leaves the record index as it is, so the notification passes the
  // same index as old and new. Without it nothing would react to the move, and the whole site is
  // then repainted.
  FocusedRecordChanged(row, row, false);
  if (TlxGridSite* site = Site())
    site->Invalidate();
}

void TlxGridTableController::SpecialRowSelecting(bool selecting) {
  if (!selecting)
    return;
  IlxViewDataModel* model = DataModel();
  // The record being edited is posted before the focus leaves it for -1, while it is still the
  // focused one.
  if (model->IsEditing())
    model->PostIfEditing();
  GridView()->MoveFocusedRow(-1);
}

bool TlxGridTableController::CanAppend(bool check_options) {
  // A visible new-item row is itself the place to add a record, so appending is turned off.
  return !GridTableView()->NewItemRow()->Visible() && TlxCustomGridTableController::CanAppend(check_options);
}

bool TlxGridTableController::CanDelete(bool check_options) {
  // Neither special row stands for a stored record, so there is nothing to delete. CanInsert() is
  // narrower and rules out just the filter row.
  return !IsSpecialRowFocused() && TlxCustomGridTableController::CanDelete(check_options);
}

bool TlxGridTableController::CanInsert(bool check_options) {
  return !IsFilterRowFocused() && TlxCustomGridTableController::CanInsert(check_options);
}

// --- column selection ----------------------------------------------------------

bool TlxGridTableController::IsCellMultiSelect() { return GridTableView()->OptionsSelection()->CellMultiSelect(); }

std::unique_ptr<TlxGridEditingController> TlxGridTableController::CreateEditingController() {
  return std::make_unique<TlxGridTableEditingController>(this);
}

std::unique_ptr<TlxCustomGridItemsCustomizationPopup> TlxGridTableController::CreateItemsCustomizationPopup() {
  return std::make_unique<TlxGridColumnsCustomizationPopup>(GridView());
}

bool TlxGridTableController::SupportsPullFocusing() {
  return TlxCustomGridTableController::SupportsPullFocusing() || IsCellMultiSelect();
}

void TlxGridTableController::SelectColumn(TlxGridColumn* column) {
  // A column already selected ends here, so a selection change is reported for real changes alone.
  // UnselectColumn() mirrors this.
  if (column == nullptr || column->Selected())
    return;
  column->SetSelected(true);
  GridTableView()->AddSelectionChange();
}

void TlxGridTableController::UnselectColumn(TlxGridColumn* column) {
  if (column == nullptr || !column->Selected())
    return;
  column->SetSelected(false);
  GridTableView()->AddSelectionChange();
}

void TlxGridTableController::ClearColumnSelection() {
  TUpdateScope end(*this);
  // The list is copied first, since unselecting a column changes the selection. The update scope
  // groups the changes the loop reports.
  std::vector<TlxGridColumn*> selected = GridTableView()->SelectedColumns();
  for (auto it = selected.rbegin(); it != selected.rend(); ++it)
    UnselectColumn(*it);
}

void TlxGridTableController::SelectColumnRange(TlxGridColumn* from, TlxGridColumn* to) {
  TlxGridTableView* view = GridTableView();
  const int32_t count = view->VisibleColumnCount();
  if (count == 0)
    return;
  // A missing or hidden start means the first visible column, a missing or hidden end the last, so
  // two null columns select them all.
  int32_t first = from != nullptr && from->VisibleIndex() != -1 ? from->VisibleIndex() : 0;
  int32_t last = to != nullptr && to->VisibleIndex() != -1 ? to->VisibleIndex() : count - 1;
  // The anchor may lie to the right of the focused column: from 5 to 2 gives columns 2 to 5.
  if (first > last)
    std::swap(first, last);
  std::vector<TlxGridColumn*> range;
  for (int32_t i = first; i <= last; ++i)
    range.push_back(view->VisibleColumns(i));
  std::vector<TlxGridColumn*> selected = view->SelectedColumns();
  std::vector<TlxGridColumn*> sorted_range = range;
  // Both lists are sorted by address so that they compare as sets, whatever order the columns were
  // selected in. An equal set returns with no update and no selection event.
  std::sort(selected.begin(), selected.end());
  std::sort(sorted_range.begin(), sorted_range.end());
  if (selected == sorted_range)
    return;
  TUpdateScope end(*this);
  for (TlxGridColumn* column : view->SelectedColumns())
    column->SetSelected(false);
  for (TlxGridColumn* column : range)
    column->SetSelected(true);
  // The columns were set directly and not through SelectColumn(), so the whole range is reported
  // as one change.
  view->AddSelectionChange();
}

bool TlxGridTableController::NeedsColumnSelectionUpdate(TlxGridColumn* focused_before) {
  return IsCellMultiSelect() && FocusedItem() != focused_before;
}

void TlxGridTableController::UpdateColumnSelection(TShiftState shift) {
  auto* focused = dynamic_cast<TlxGridColumn*>(FocusedItem());
  if (HasModifier(shift, ssShift)) {
    // Shift extends from the anchor, which stays put, so moving back shrinks the range again.
    // Without Shift the selection falls to the focused column, which becomes the new anchor.
    SelectColumnRange(GridTableView()->ColumnSelectionAnchor(), focused);
    return;
  }
  SelectFocusedRecordOnly();
}

void TlxGridTableController::SelectFocusedRecordOnly() {
  TlxGridTableView* view = GridTableView();
  TUpdateScope end(*this);
  TlxCustomGridTableController::SelectFocusedRecordOnly();
  if (!IsCellMultiSelect())
    return;
  auto* focused = dynamic_cast<TlxGridColumn*>(FocusedItem());
  std::vector<TlxGridColumn*> selected = view->SelectedColumns();
  // The focused column is already the sole selected one, so neither the selection nor the anchor
  // is touched and no change is reported.
  if (selected.size() == 1 && selected.front() == focused)
    return;
  for (TlxGridColumn* column : selected)
    column->SetSelected(false);
  // Without a focused column the selection ends up empty and the old anchor is kept.
  if (focused != nullptr) {
    focused->SetSelected(true);
    view->SetColumnSelectionAnchor(focused);
  }
  view->AddSelectionChange();
}

bool TlxGridTableController::IsColumnFixedWhileSizing(TlxGridColumn* column) {
  if (sized_column_ == nullptr || column == nullptr)
    return false;
  if (column == sized_column_)
    return true;
  TlxGridTableView* view = GridTableView();
  const bool sized_is_last = sized_column_->VisibleIndex() == view->VisibleColumnCount() - 1;
  // Columns to the left of the sized one keep their width: when column 2 of 0 to 4 is sized, 0, 1
  // and 2 are fixed while 3 and 4 make up the difference. If the last column is sized there is
  // nothing to its right, so the ones on its left must give way.
  return !sized_is_last && column->VisibleIndex() != -1 && column->VisibleIndex() < sized_column_->VisibleIndex();
}

const TClass* TlxGridTableController::GetColumnHeaderMovingObjectClass() const {
  return &TlxGridColumnHeaderMovingObject::kClass;
}

// --- TlxGridDragOpenInfoMasterDataRowTab ------------------------------------------

TlxGridDragOpenInfoMasterDataRowTab::TlxGridDragOpenInfoMasterDataRowTab(TlxGridLevel* level,
                                                                         TlxGridMasterDataRow* master_row)
    : TlxGridDragOpenInfoTab(level), master_row_(master_row) {}

bool TlxGridDragOpenInfoMasterDataRowTab::Equals(const TlxCustomGridDragOpenInfo& other) const {
  // The inherited comparison has to come first, as the unchecked cast below relies on it to rule
  // out other kinds of drag info.
  if (!TlxGridDragOpenInfoTab::Equals(other))
    return false;
  return static_cast<const TlxGridDragOpenInfoMasterDataRowTab&>(other).master_row_ == master_row_;
}

void TlxGridDragOpenInfoMasterDataRowTab::Run() {
  // Dragging over a detail tab opens it by making its level the active detail of the master row.
  // Nothing happens without a row or a level.
  if (master_row_ != nullptr && Level() != nullptr)
    master_row_->SetActiveDetailIndex(Level()->Index());
}

bool TlxGridDragOpenInfoMasterDataRowTab::OpensRecordOf(const TlxCustomGridView* view) const {
  return master_row_ != nullptr && master_row_->GridView() == view;
}

std::unique_ptr<TlxCustomGridDragOpenInfo> TlxGridTableController::GetDragOpenInfo(TlxCustomGridHitTest* hit_test) {
  // The inherited targets take precedence; a detail tab is looked for when they yield nothing.
  if (std::unique_ptr<TlxCustomGridDragOpenInfo> info = TlxCustomGridTableController::GetDragOpenInfo(hit_test))
    return info;
  auto* tab = dynamic_cast<TlxGridDetailsSiteTabHitTest*>(hit_test);
  if (tab == nullptr || tab->Level == nullptr)
    return nullptr;
  auto* master_row = dynamic_cast<TlxGridMasterDataRow*>(tab->Record);
  // The tab must hang under a master row of this controller's own view. Tabs of master rows in
  // other views yield null.
  if (master_row == nullptr || master_row->GridView() != GridView())
    return nullptr;
  return std::make_unique<TlxGridDragOpenInfoMasterDataRowTab>(tab->Level, master_row);
}
