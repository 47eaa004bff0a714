// The table controller's mouse side: hit tests of records, presses,
// moves and releases on records and cells, and dragging over the view
// (drag focusing, highlighting, opening and scrolling near the edges).

#include "grid/record_view/table_controller_win.h"

#include <windows.h>
#include <algorithm>
#include <functional>
#include <utility>
#include "data/controller/data_controller.h"
#include "data/controller/data_search.h"
#include "editors/core/edit_control_win.h"
#include "grid/record_view/grid_editing_controller_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/framework/grid_strings.h"
#include "grid/record_view/grid_data_controller_win.h"
#include "grid/record_view/grid_drag_open_info_expand_win.h"
#include "grid/record_view/table_cells_win.h"
#include "grid/record_view/table_items_win.h"
#include "grid/record_view/shift_state_tests.h"
#include "grid/record_view/table_options_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "grid/record_view/table_view_win.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/screen.h"
#include "grid/framework/grid_cursors.h"
#include "ui/foundation/canvas/canvas_text_flags.h"
#include "platform/toolkit/message_dialog.h"
#include "ui/foundation/canvas/canvas_win.h"
#include "ui/foundation/system/control_unit_win.h"
#include "ui/foundation/system/lx_timer_win.h"

// --- mouse --------------------------------------------------------------------

TlxGridRecordHitTest* TlxCustomGridTableController::RecordHitTestAt(int32_t x, int32_t y) {
  // A hit on anything but a record, or one that IsHitTestOfView refuses, gives null. The hit test
  // object is shared, so the answer holds until the next hit test; callers that need it later ask
  // again.
  auto* hit_test = dynamic_cast<TlxGridRecordHitTest*>(HitTestAt(x, y));
  if (hit_test == nullptr || !IsHitTestOfView(hit_test))
    return nullptr;
  return hit_test;
}

// The steps depend on their order: a waiting editor is held back, an open one is left, the base
// class lets the cell under the press act, and then the record is focused. The two scope guards
// run on the way out, the selection one first because it was made last.
void TlxCustomGridTableController::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (editing_controller_ != nullptr)
    editing_controller_->StopEditShowingTimer();
  TlxGridViewWatch watch(GridView());
  TScopeFail reopen([&] {
    if (watch.Alive() && editing_controller_ != nullptr)
      editing_controller_->ReopenAfterFailedPress();
  });
  // The site takes the focus from an open editor before the cells see the
  // press (the editor closes on leaving, with its value), so that the
  // press focuses the cell it hit as it would without the editor.
  TlxGridSite* focus_site = Site();
  if (IsEditing() && focus_site != nullptr && !focus_site->Focused() && !shift.Contains(ssDouble) &&
      MayFocusOnClickAt(x, y)) {
    focus_site->SetFocus();
    // Leaving the editor can free the view or be refused. This return comes before the selection
    // guard exists, so a refused press does not reach the cells and selects nothing.
    if (!watch.Alive() || focus_site->PressEndsAtRefusedLeave())
      return;
  }
  // Runs at the returns below, after the record has been focused. That order matters because
  // CanProcessMultiSelectHitTest accepts a record only when it is the focused one: a press whose
  // focus move was refused leaves the selection as it was. The hit test is made anew, since the
  // focus move may have scrolled the records.
  TScopeExit selection([&] {
    if (!watch.Alive())
      return;
    TlxCustomGridHitTest* hit_test = HitTestAt(x, y);
    if (hit_test == nullptr || !IsHitTestOfView(hit_test))
      return;
    if (CanProcessMultiSelectHitTest(hit_test, shift)) {
      MultiSelectMouseDown(static_cast<TlxGridRecordHitTest*>(hit_test), shift);
      if (!watch.Alive())
        return;
    }
    auto* record_hit_test = dynamic_cast<TlxGridRecordHitTest*>(hit_test);
    TlxGridSite* site = Site();
    // Drag focusing starts on a plain left single press on a clickable record. Without the mouse
    // capture the moves outside the site would not arrive, and outside manual drag mode the press
    // may become a drag instead.
    if (button == mbLeft && lxHoldsNoModifier(shift) && !IsDblClick() && record_hit_test != nullptr &&
        record_hit_test->CanClick() && SupportsPullFocusing() && site != nullptr && site->MouseCapture() &&
        site->DragMode() == dmManual)
      StartPullFocusing(record_hit_test);
  });
  TlxCustomGridController::MouseDown(button, shift, x, y);
  if (!watch.Alive())
    return;
  // A record part without a cell of its own (a row's background) focuses
  // its record here; cells focus theirs when they take the press.
  TlxGridRecordHitTest* hit_test = RecordHitTestAt(x, y);
  if (hit_test != nullptr && hit_test->ViewInfo() == nullptr && hit_test->CanClick() &&
      hit_test->GridRecord() != nullptr)
    FocusRecord(hit_test->GridRecord());
}

// While drag focusing runs, a move over a record focuses that record at once, and a move beyond
// the records area hands over to a timer that goes on scrolling while the pointer rests there.
void TlxCustomGridTableController::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TlxCustomGridController::MouseMove(shift, x, y);
  if (!is_pull_focusing_)
    return;
  TlxGridRecordHitTest* hit_test = RecordHitTestAt(x, y);
  if (hit_test != nullptr) {
    // Windows can send a mouse move although the pointer stands still, for instance after the
    // window changes under it. Such a repeat, or a press without movement, must not start a range
    // selection.
    if (TPoint(x, y) == pull_focusing_origin_)
      return;
    pull_focusing_timer_.Stop();
    pull_focusing_scrolling_direction_ = dirNone;
    TlxGridViewWatch watch(GridView());
    PullFocusingMouseMove(hit_test);
    if (!watch.Alive())
      return;
    pull_focusing_origin_ = TPoint(x, y);
    if (Site() != nullptr)
      Site()->Update();
    return;
  }
  pull_focusing_scrolling_direction_ = GetPullFocusingScrollingDirection(x, y);
  if (pull_focusing_scrolling_direction_ == dirNone) {
    pull_focusing_timer_.Stop();
    return;
  }
  // A running timer is left alone, as restarting it on each move would keep putting off its 50 ms
  // tick. A changed direction still takes effect, because the tick reads the field.
  if (!pull_focusing_timer_.Active())
    pull_focusing_timer_.Start(50, [this] { PullFocusingTimerFired(pull_focusing_timer_.Get()); });
}

void TlxCustomGridTableController::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TlxGridViewWatch watch(GridView());
  // A release that selects may fail to post as well.
  TScopeFail reopen([&] {
    if (watch.Alive() && editing_controller_ != nullptr)
      editing_controller_->ReopenAfterFailedPress();
  });
  TlxCustomGridController::MouseUp(button, shift, x, y);
  if (!watch.Alive())
    return;
  StopPullFocusing();
  if (button == mbLeft) {
    TlxCustomGridHitTest* hit_test = HitTestAt(x, y);
    if (hit_test != nullptr && CanProcessMultiSelectHitTest(hit_test, shift))
      MultiSelectMouseUp(static_cast<TlxGridRecordHitTest*>(hit_test), shift);
    if (!watch.Alive())
      return;
  }
  // Covers releases outside a selectable record and releases of other buttons: the postponed
  // selection is dropped, so that a later release cannot carry it out.
  CancelPostponedRecordSelection();
}

void TlxCustomGridTableController::MouseOperationCanceled() {
  StopPullFocusing();
  CancelPostponedRecordSelection();
}

bool TlxCustomGridTableController::SupportsPullFocusing() { return TableView()->OptionsBehavior()->PullFocusing(); }

void TlxCustomGridTableController::StartPullFocusing(TlxGridRecordHitTest* /*hit_test*/) {
  is_pull_focusing_ = true;
  if (TlxGridSite* site = Site())
    pull_focusing_origin_ = site->ScreenToClient(Mouse->CursorPos());
  // The empty identity and null item make the first move over a cell count as a change, which
  // selects the range from the anchor.
  pull_focusing_record_id_ = Variant();
  pull_focusing_item_ = nullptr;
}

void TlxCustomGridTableController::StopPullFocusing() {
  is_pull_focusing_ = false;
  pull_focusing_timer_.Stop();
  pull_focusing_record_id_ = Variant();
  pull_focusing_item_ = nullptr;
  pull_focusing_scrolling_direction_ = dirNone;
}

// Focuses the record and, where the pointer is on a cell, its item; then selects from the anchor
// to it. On a part without a cell the focused item stays as it is.
void TlxCustomGridTableController::PullFocusingMouseMove(TlxGridRecordHitTest* hit_test) {
  TlxCustomGridRecord* record = hit_test->GridRecord();
  if (record == nullptr)
    return;
  // The focus moves raise events whose handlers may free the view.
  TlxGridViewWatch watch(GridView());
  TlxCustomGridTableItem* item = nullptr;
  if (auto* cell_hit_test = dynamic_cast<TlxGridRecordCellHitTest*>(hit_test))
    item = cell_hit_test->Item;
  FocusRecord(record);
  if (!watch.Alive())
    return;
  if (item != nullptr) {
    SetFocusedItem(item);
    if (!watch.Alive())
      return;
  }
  // The record is remembered by its identity, as the same row index can name another record once
  // the grid mode window has moved. A move within one cell leaves both values equal and skips the
  // selection work; the next column of the same record counts as a change.
  const Variant identity = DataModel()->GetRecordIdentity(record->RecordIndex());
  const bool changed = !(identity == pull_focusing_record_id_) || item != pull_focusing_item_;
  if (MultiSelect() && changed)
    DoRangeSelection(true);
  pull_focusing_record_id_ = identity;
  pull_focusing_item_ = item;
}

// Focuses the record at the edge and then steps one beyond it, which brings the next one into
// view. With record 10 on top, 8 visible and 100 rows, dirDown focuses min(99, 10 + 8 - 1) = 17
// and then 18, if that one can take the focus.
void TlxCustomGridTableController::PullFocusingScroll(TlxDirection direction) {
  if (direction != dirUp && direction != dirDown)
    return;
  const int32_t before = FocusedRecordIndex();
  const int32_t visible = std::max(1, GetVisibleRecordCount(top_record_index_, true));
  // The focus moves raise events whose handlers may free the view.
  TlxGridViewWatch watch(GridView());
  if (direction == dirUp)
    SetFocusedRecordIndex(top_record_index_);
  else
    SetFocusedRecordIndex(std::min(DataModel()->GetRowCount() - 1, top_record_index_ + visible - 1));
  if (!watch.Alive())
    return;
  {
    // FocusNextRecord appends a new record when it runs past the last one and appending is
    // allowed; holding the pointer below the records must not do that. The old value is put back
    // only while the view lives.
    const bool saved = std::exchange(allow_append_, false);
    TScopeExit restore([this, saved, &watch] {
      if (watch.Alive())
        allow_append_ = saved;
    });
    FocusNextRecord(FocusedRecordIndex(), direction == dirDown, false, false, false);
  }
  if (!watch.Alive())
    return;
  if (MultiSelect() && FocusedRecordIndex() != before)
    DoRangeSelection(true);
  if (!watch.Alive())
    return;
  if (TlxGridSite* site = Site())
    site->Update();
}

void TlxCustomGridTableController::PullFocusingTimerFired(TObject* /*sender*/) {
  PullFocusingScroll(pull_focusing_scrolling_direction_);
}

TRect TlxCustomGridTableController::GetRecordsAreaBounds() {
  auto* view_info = dynamic_cast<TlxCustomGridTableViewInfo*>(ViewInfo());
  if (view_info == nullptr)
    return ViewInfo() != nullptr ? ViewInfo()->ClientBounds() : TRect();
  TRect rect;
  view_info->GetRowsAreaBounds(rect);
  return rect;
}

// The answer means the previous or next record rather than a screen direction, so a horizontal
// layout also gives dirUp and dirDown, the two values PullFocusingScroll accepts. Right and Bottom
// lie outside the area: with Top 20 and Bottom 220, y = 19 gives dirUp, 219 dirNone and 220
// dirDown.
TlxDirection TlxCustomGridTableController::GetPullFocusingScrollingDirection(int32_t x, int32_t y) {
  const TRect area = GetRecordsAreaBounds();
  if (IsRecordsScrollHorizontal()) {
    if (x < area.Left)
      return dirUp;
    if (x >= area.Right)
      return dirDown;
    return dirNone;
  }
  if (y < area.Top)
    return dirUp;
  if (y >= area.Bottom)
    return dirDown;
  return dirNone;
}

// --- dragging over the view -----------------------------------------------------

TlxDirection TlxCustomGridTableController::GetDragScrollDirection(int32_t x, int32_t y) {
  // Here the pointer must be on the first or last visible record itself, and the answer is a true
  // screen direction, since it goes to ScrollStep of the site. When a single record is visible it
  // is both, and the backward direction wins.
  TlxGridRecordHitTest* hit_test = RecordHitTestAt(x, y);
  TlxCustomGridRecord* record = hit_test != nullptr ? hit_test->GridRecord() : nullptr;
  if (record == nullptr)
    return dirNone;
  const bool horizontal = IsRecordsScrollHorizontal();
  if (IsFirstVisibleRecord(record))
    return horizontal ? dirLeft : dirUp;
  if (IsLastVisibleRecord(record))
    return horizontal ? dirRight : dirDown;
  return dirNone;
}

void TlxCustomGridTableController::StartDragScrolling(TlxDirection direction) {
  drag_scroll_direction_ = direction;
  if (!drag_scroll_timer_.Active())
    drag_scroll_timer_.Start(GetDragScrollInterval(), [this] { DragScrollTimerFired(drag_scroll_timer_.Get()); });
}

void TlxCustomGridTableController::StopDragScrolling() {
  drag_scroll_direction_ = dirNone;
  drag_scroll_timer_.Stop();
}

void TlxCustomGridTableController::DragScrollTimerFired(TObject* /*sender*/) {
  TlxGridSite* site = Site();
  if (site == nullptr || drag_scroll_direction_ == dirNone)
    return;
  site->ScrollStep(drag_scroll_direction_);
  site->Update();
}

std::unique_ptr<TlxCustomGridDragOpenInfo> TlxCustomGridTableController::GetDragOpenInfo(
    TlxCustomGridHitTest* hit_test) {
  auto* button = dynamic_cast<TlxGridExpandButtonHitTest*>(hit_test);
  if (button == nullptr || button->GridRecord() == nullptr)
    return nullptr;
  return std::make_unique<TlxGridDragOpenInfoExpand>(button->GridRecord());
}

TlxGridController* TlxCustomGridTableController::GridController() const {
  return Control() != nullptr ? Control()->Controller() : nullptr;
}

// Leaving the view and moving to a place that opens nothing end the wait in the same way.
// Otherwise the grid controller takes over ownership of the info.
void TlxCustomGridTableController::UpdateDragOpening(TlxCustomGridHitTest* hit_test, TDragState state) {
  TlxGridController* grid_controller = GridController();
  if (grid_controller == nullptr)
    return;
  std::unique_ptr<TlxCustomGridDragOpenInfo> info =
      state != dsDragLeave && hit_test != nullptr ? GetDragOpenInfo(hit_test) : nullptr;
  if (info != nullptr)
    grid_controller->StartDragOpen(std::move(info));
  else
    grid_controller->StopDragOpen();
}

// The pointer is kept without ownership and is used again to repaint the old record at the next
// change. ForgetRecordsUnderDrag therefore has to clear it before the records go away.
void TlxCustomGridTableController::SetDragHighlightedRecord(TlxCustomGridRecord* record) {
  if (record == drag_highlighted_record_)
    return;
  if (drag_highlighted_record_ != nullptr)
    InvalidateRecord(drag_highlighted_record_);
  drag_highlighted_record_ = record;
  if (record != nullptr)
    InvalidateRecord(record);
}

void TlxCustomGridTableController::DragOver(TObject* /*source*/, int32_t x, int32_t y, TDragState state,
                                            bool& /*accept*/) {
  TlxCustomGridTableOptionsBehavior* options = TableView()->OptionsBehavior();
  if (options->DragScrolling()) {
    const TlxDirection direction = GetDragScrollDirection(x, y);
    if (direction != dirNone && state != dsDragLeave)
      StartDragScrolling(direction);
    else
      StopDragScrolling();
  }
  if (options->DragOpening())
    UpdateDragOpening(HitTestAt(x, y), state);
  // The hit test is shared: asked again after the drag-open test used it.
  TlxGridRecordHitTest* hit_test = RecordHitTestAt(x, y);
  TlxCustomGridRecord* record = hit_test != nullptr ? hit_test->GridRecord() : nullptr;
  if (options->DragHighlighting())
    SetDragHighlightedRecord(state == dsDragLeave ? nullptr : record);
  if (state != dsDragLeave && options->DragFocusing() == dfDragOver && record != nullptr)
    FocusRecord(record);
}

void TlxCustomGridTableController::DragDrop(TObject* /*source*/, int32_t x, int32_t y) {
  // The drop ends the drag over this view; the end of the drag reaches
  // only its source, so a drop from another control would otherwise leave
  // the drop target drawn and let the open timer open a row afterwards.
  StopDragOverEffects();
  if (TableView()->OptionsBehavior()->DragFocusing() != dfDragDrop)
    return;
  TlxGridRecordHitTest* hit_test = RecordHitTestAt(x, y);
  if (hit_test != nullptr && hit_test->GridRecord() != nullptr)
    FocusRecord(hit_test->GridRecord());
}

void TlxCustomGridTableController::EndDrag(TObject* /*target*/, int32_t /*x*/, int32_t /*y*/) { StopDragOverEffects(); }

void TlxCustomGridTableController::StopDragOverEffects() {
  SetDragHighlightedRecord(nullptr);
  StopDragScrolling();
  if (TlxGridController* grid_controller = GridController())
    grid_controller->StopDragOpen();
}

// The highlight is cleared without a repaint, which would go through a record that may be on its
// way out. A waiting opening can belong to another view of the grid, so it is stopped only when it
// opens a record of this one.
void TlxCustomGridTableController::ForgetRecordsUnderDrag() {
  drag_highlighted_record_ = nullptr;
  TlxGridController* grid_controller = GridController();
  if (grid_controller == nullptr)
    return;
  const TlxCustomGridDragOpenInfo* pending = grid_controller->DragOpenInfo();
  if (pending != nullptr && pending->OpensRecordOf(GridView()))
    grid_controller->StopDragOpen();
}

// A drag must not start with the record half edited: changes are posted, while an edit without
// changes is cancelled so that it leaves nothing behind.
void TlxCustomGridTableController::BeforeStartDrag() {
  IlxViewDataModel* model = DataModel();
  if (!model->IsEditing())
    return;
  if ((model->GetEditState() & dceModified) != 0)
    model->Post();
  else
    model->Cancel();
}

bool TlxCustomGridTableController::CanStartDragAt(int32_t x, int32_t y) {
  TlxGridRecordHitTest* hit_test = RecordHitTestAt(x, y);
  return hit_test != nullptr && hit_test->CanClick();
}

void TlxCustomGridTableController::GetDragDropText(std::string& text) {
  text.clear();
  if (!TableView()->OptionsBehavior()->DragDropText())
    return;
  TableView()->DoGetDragDropText(GetFocusedRecord(), FocusedItem(), text);
}

void TlxCustomGridTableController::StartDrag(TDragObject*& /*drag_object*/) {
  TlxGridSite* site = Site();
  if (site != nullptr)
    site->SetDragCursor(static_cast<TCursor>(SelectedRecordCount() >= 2 ? GridMultiDragCursor : GridDragCursor));
  GetDragDropText(drag_text_);
}

void TlxCustomGridTableController::GetDragDropTextViewParams(TlxPaintParams& params) {
  TableView()->Styles()->GetSelectionParams(GetFocusedRecord(), FocusedItem(), params);
}

namespace table_controller_mouse {

// The drag text's font and colours, the selection's system colours where
// the styles leave a colour open.
TlxPaintParams DragTextParams(TlxCustomGridTableController& controller) {
  TlxPaintParams params;
  controller.GetDragDropTextViewParams(params);
  if (params.Color == clDefault)
    params.Color = clHighlight;
  if (params.TextColor == clDefault)
    params.TextColor = clHighlightText;
  return params;
}

}  // namespace table_controller_mouse

TPoint TlxCustomGridTableController::GetDragImagesSize() {
  if (drag_text_.empty() || Site() == nullptr)
    return TPoint(0, 0);
  const TlxPaintParams params = table_controller_mouse::DragTextParams(*this);
  TlxCanvas& canvas = Site()->Canvas();
  canvas.PushState();
  TScopeExit restore([&canvas] { canvas.PopState(); });
  if (params.Font != nullptr)
    canvas.AssignFont(*params.Font);
  // The extra room matches DrawDragImage: 25 pixels left of the frame and 5 inside it on either
  // side make 35, and 5 above and below make 10. A text 100 wide gives an image 135 wide, and its
  // text area runs from 30 to 130.
  return TPoint(canvas.MeasureTextWidth(drag_text_) + 35, canvas.MeasureTextHeight(drag_text_) + 10);
}

void TlxCustomGridTableController::DrawDragImage(TlxCanvas& canvas, const TRect& rect) {
  const TlxPaintParams params = table_controller_mouse::DragTextParams(*this);
  TRect area = rect;
  canvas.FillRectColor(area, params.Color);
  area.Left += 25;
  for (int32_t frame = 0; frame < 3; ++frame) {
    canvas.Canvas().DrawFocusRect(area);
    area.Inflate(-1, -1);
  }
  area = rect;
  area.Left += 25;
  area.Inflate(-5, -5);
  if (params.Font != nullptr)
    canvas.AssignFont(*params.Font);
  canvas.Font().SetColor(params.TextColor);
  canvas.DrawTextInRect(drag_text_, area, lxtfLeft | lxtfCenterY | lxtfSingleLine);
}

void TlxCustomGridTableController::BeginDragAndDrop() {
  TlxCustomGridController::BeginDragAndDrop();
  if (editing_controller_ != nullptr)
    editing_controller_->HideEdit(true);
}

// The scroll timer is stopped first; CheckEdit then brings back the editor that BeginDragAndDrop
// closed, provided the view keeps its editor shown permanently.
void TlxCustomGridTableController::EndDragAndDrop(bool accepted) {
  TlxCustomGridController::EndDragAndDrop(accepted);
  StopScrollTimer();
  CheckEdit();
}
