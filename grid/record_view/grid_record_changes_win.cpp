#include "grid/record_view/grid_record_changes_win.h"

#include <functional>
#include <vector>

#include "data/controller/data_controller.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/record_view/grid_editing_controller_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/record_view/table_controller_win.h"
#include "grid/record_view/table_items_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "grid/record_view/table_view_win.h"
#include "platform/rtl/object.h"

void TlxGridRecordChange::Execute() {
  TlxCustomGridView* view = GridView();
  if (grid_record_ == nullptr || view == nullptr || !view->CanUpdate())
    return;
  // Looked up by identity in what is laid out: the record itself may have
  // been freed by a data change since this change was queued.
  auto* layout = dynamic_cast<TlxCustomGridTableViewInfo*>(view->ViewInfo());
  TlxCustomGridRecordsViewInfo* records = layout != nullptr ? layout->RecordsViewInfo() : nullptr;
  TlxCustomGridRecordViewInfo* record_view_info =
      records != nullptr ? records->GetRecordViewInfo(grid_record_) : nullptr;
  if (record_view_info == nullptr)
    return;
  if (item_ != nullptr && item_->VisibleIndex() == -1)
    return;
  if (view->Site() == nullptr)
    return;
  // Reading a record's state may move a bound data set to the record and
  // back, which asks for a new layout; run at once, that would free this
  // record view info and its cells while they are being calculated. Held
  // here, it runs when the recalculation is done.
  // The hold is a scope of its own, never inside a holder whose destructor
  // may not raise: the changes run at its end may reach a program's
  // handler that raises.
  if (Control() == nullptr) {
    RedrawRecord(*view, *record_view_info);
    return;
  }
  TUpdateScope<TlxCustomGrid> hold_changes(*Control());
  RedrawRecord(*view, *record_view_info);
}

void TlxGridRecordChange::RedrawRecord(TlxCustomGridView& view, TlxCustomGridRecordViewInfo& record_view_info) {
  // The record's cells keep the colours of their last calculation: a record
  // that gained or lost the focus or the selection is drawn from its state
  // now, not from the state it had when it was laid out.
  record_view_info.RecalculateInPlace();
  TRect bounds;
  record_view_info.GetInvalidationBounds(item_, bounds);
  if (!bounds.IsEmpty())
    view.InvalidateRect(bounds);
}

bool TlxGridRecordChange::IsCoveredBy(const TlxCustomGridChange& other) const {
  if (TlxCustomGridViewChange::IsCoveredBy(other))
    return true;
  bool is_view_change = false;
  TlxCustomGridView* other_view = ViewOf(other, is_view_change);
  if (!is_view_change)
    return false;
  if (other_view == GridView() && dynamic_cast<const TlxGridDataChange*>(&other) != nullptr)
    return true;
  // A layout or size change of the whole grid (no view) lays this view out
  // again too; the record must not be laid out alone before it, over
  // columns that may have gone.
  if (other_view != GridView() && other_view != nullptr)
    return false;
  return dynamic_cast<const TlxGridLayoutChange*>(&other) != nullptr ||
         dynamic_cast<const TlxGridSizeChange*>(&other) != nullptr;
}

bool TlxGridRecordChange::CoveringKeys(std::vector<TlxGridChangeKey>& keys) const {
  // As IsCoveredBy: a data change of the view, a layout or size change of
  // the view or of the whole grid.
  keys.push_back({&TlxGridDataChange::kClass, GridView()});
  for (TlxCustomGridView* scope : {GridView(), static_cast<TlxCustomGridView*>(nullptr)}) {
    keys.push_back({&TlxGridLayoutChange::kClass, scope});
    keys.push_back({&TlxGridSizeChange::kClass, scope});
  }
  return true;
}

size_t TlxGridRecordChange::EqualityHash() const {
  size_t hash = lxGridHashCombine(TlxCustomGridViewChange::EqualityHash(), std::hash<const void*>()(grid_record_));
  hash = lxGridHashCombine(hash, std::hash<int32_t>()(record_index_));
  return lxGridHashCombine(hash, std::hash<const void*>()(item_));
}

bool TlxGridRecordChange::IsEqual(const TlxCustomGridChange& other) const {
  if (!TlxCustomGridViewChange::IsEqual(other))
    return false;
  const auto& change = static_cast<const TlxGridRecordChange&>(other);
  return change.grid_record_ == grid_record_ && change.record_index_ == record_index_ && change.item_ == item_;
}

TlxGridSelectionChange::TlxGridSelectionChange(TlxCustomGridTableView* grid_view)
    : TlxCustomGridViewChange(grid_view) {}

void TlxGridSelectionChange::Execute() {
  if (auto* view = dynamic_cast<TlxCustomGridTableView*>(GridView()))
    view->DoSelectionChanged();
}

TlxGridFocusedRecordChange::TlxGridFocusedRecordChange(TlxCustomGridTableView* grid_view,
                                                       bool new_item_record_focusing_changed,
                                                       int32_t focused_record_index, int32_t prev_focused_record_index)
    : TlxCustomGridViewChange(grid_view),
      prev_focused_record_index_(prev_focused_record_index),
      focused_record_index_(focused_record_index),
      new_item_record_focusing_changed_(new_item_record_focusing_changed) {}

void TlxGridFocusedRecordChange::Execute() {
  auto* view = dynamic_cast<TlxCustomGridTableView*>(GridView());
  if (view == nullptr)
    return;
  auto* controller = dynamic_cast<TlxCustomGridTableController*>(view->TlxCustomGridView::Controller());
  if (controller != nullptr && view->DataController()->IsGridMode())
    controller->UpdateScrollBars(false);
  if (controller != nullptr &&
      (focused_record_index_ != prev_focused_record_index_ || new_item_record_focusing_changed_))
    controller->MakeFocusedRecordVisible();
  RepaintFocusedRecords(view);
  if (controller != nullptr) {
    controller->CheckEdit();
    controller->EditingController()->UpdateEditValue();
  }
  view->DoFocusedRecordChanged(prev_focused_record_index_, focused_record_index_, new_item_record_focusing_changed_);
}

void TlxGridFocusedRecordChange::RepaintFocusedRecords(TlxCustomGridTableView* view) const {
  if (view->RecordHeightDependsOnFocus()) {
    view->SizeChanged(false, false);
    return;
  }
  TlxCustomGridTableViewData* data = view->ViewData();
  if (data == nullptr)
    return;
  for (int32_t index : {prev_focused_record_index_, focused_record_index_})
    if (data->IsRecordIndexValid(index))
      data->Records(index)->Invalidate();
  if (new_item_record_focusing_changed_ && data->NewItemRecord() != nullptr)
    data->NewItemRecord()->Invalidate();
}
