/*
 * Decides which record and cell of a table view are focused, selected, scrolled to and edited, and
 * turns keys, presses and scroll bar actions into those changes. A key goes to an active
 * incremental search first, then to the focused record and the controller's own keys, and last to
 * the multi-selection, which depends on whether the focus moved. Record focus moves go through
 * SetFocusedRecordIndex and scrolling through InternalSetTopRecordIndex, mostly after
 * CheckTopRecordIndex has fitted the index. Handlers may free the view during a change, so the
 * longer methods hold a watch and ask it before going on.
 */
#include "grid/record_view/table_controller_win.h"

#include <windows.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "data/controller/data_controller.h"
#include "data/controller/data_search.h"
#include "data/storage/variant_utils.h"
#include "editors/core/edit_control_win.h"
#include "grid/record_view/grid_editing_controller_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/framework/grid_strings.h"
#include "grid/record_view/grid_data_controller_win.h"
#include "grid/record_view/table_cells_win.h"
#include "grid/record_view/table_items_win.h"
#include "grid/record_view/shift_state_tests.h"
#include "grid/record_view/table_layout_math.h"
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

namespace table_controller_keys {

// The printable character a key stroke makes on the keyboard's layout, or
// 0 for keys that make none (arrows, F2) or a control character (Enter).
char16_t PrintableCharOfKey(uint16_t key) {
  // The top bit marks a dead key, such as an accent, and is masked off to leave the character.
  // VK_ADD gives 43, the plus sign; VK_RETURN gives 13 and an arrow key 0, and both end as 0.
  const UINT mapped = MapVirtualKeyW(key, MAPVK_VK_TO_CHAR) & 0x7FFFFFFFu;
  return mapped >= 32 && mapped != 127 ? static_cast<char16_t>(mapped) : 0;
}

}  // namespace table_controller_keys

using table_controller_keys::PrintableCharOfKey;

TlxCustomGridTableController::TlxCustomGridTableController(TlxCustomGridView* grid_view)
    : TlxCustomGridController(grid_view) {}

TlxCustomGridTableController::~TlxCustomGridTableController() {
  // The editors go before the timers and popups that might call into them.
  editing_controller_.reset();
}

// Creates the controller on the first request. Code that merely reacts to an open editor tests the
// field instead, so that scrolling or a layout does not create one for a view that is not being
// edited.
TlxGridEditingController* TlxCustomGridTableController::EditingController() {
  if (editing_controller_ == nullptr)
    editing_controller_ = CreateEditingController();
  return editing_controller_.get();
}

// Reads the fields rather than the accessors, which would create the popups just to find them
// closed.
bool TlxCustomGridTableController::IsPopupShown() const {
  return (filter_popup_ != nullptr && filter_popup_->PopupVisible()) ||
         (filter_mru_items_popup_ != nullptr && filter_mru_items_popup_->PopupVisible()) ||
         (items_customization_popup_ != nullptr && items_customization_popup_->PopupVisible());
}

bool TlxCustomGridTableController::EditHasFocus() const {
  return editing_controller_ != nullptr && editing_controller_->EditHasFocus();
}

std::unique_ptr<TlxGridEditingController> TlxCustomGridTableController::CreateEditingController() {
  return std::make_unique<TlxGridEditingController>(this);
}

TlxCustomGridItemsCustomizationPopup* TlxCustomGridTableController::ItemsCustomizationPopup() {
  if (items_customization_popup_ == nullptr)
    items_customization_popup_ = CreateItemsCustomizationPopup();
  return items_customization_popup_.get();
}

std::unique_ptr<TlxCustomGridItemsCustomizationPopup> TlxCustomGridTableController::CreateItemsCustomizationPopup() {
  return std::make_unique<TlxCustomGridItemsCustomizationPopup>(GridView());
}

TlxGridFilterMRUItemsPopup* TlxCustomGridTableController::FilterMRUItemsPopup() {
  if (filter_mru_items_popup_ == nullptr)
    filter_mru_items_popup_ = std::make_unique<TlxGridFilterMRUItemsPopup>(GridView());
  return filter_mru_items_popup_.get();
}

TlxGridFilterPopup* TlxCustomGridTableController::FilterPopup() {
  if (filter_popup_ == nullptr)
    filter_popup_ = std::make_unique<TlxGridFilterPopup>(GridView());
  return filter_popup_.get();
}

TlxCustomGridTableView* TlxCustomGridTableController::TableView() const {
  return static_cast<TlxCustomGridTableView*>(GridView());
}

TlxCustomGridTableViewData* TlxCustomGridTableController::TableViewData() const {
  return dynamic_cast<TlxCustomGridTableViewData*>(ViewData());
}

// --- read-only services -------------------------------------------------------

int32_t TlxCustomGridTableController::FocusedRecordIndex() const { return DataModel()->FocusedRowIndex(); }

TlxCustomGridTableItem* TlxCustomGridTableController::FocusedItem() const { return TableView()->FocusedItem(); }

int32_t TlxCustomGridTableController::FocusedItemIndex() const {
  TlxCustomGridTableItem* item = FocusedItem();
  return item != nullptr ? item->VisibleIndex() : -1;
}

int32_t TlxCustomGridTableController::SelectedRecordCount() const { return DataModel()->GetSelectedCount(); }

TlxCustomGridRecord* TlxCustomGridTableController::SelectedRecords(int32_t index) const {
  const int32_t row = DataModel()->GetSelectedRowIndex(index);
  TlxCustomGridTableViewData* view_data = TableViewData();
  if (row == -1 || view_data == nullptr)
    return nullptr;
  return view_data->GetRecordByIndex(row);
}

bool TlxCustomGridTableController::IsEditing() const {
  return editing_controller_ != nullptr && editing_controller_->IsEditing();
}

bool TlxCustomGridTableController::IsIncSearching() const { return DataController()->Search().IsSearching(); }

std::string TlxCustomGridTableController::IncSearchingText() const { return DataController()->Search().SearchText(); }

bool TlxCustomGridTableController::MultiSelect() const { return TableView()->OptionsSelection()->MultiSelect(); }

bool TlxCustomGridTableController::IsNewItemRecordFocused() const { return DataModel()->IsNewItemRowFocused(); }

bool TlxCustomGridTableController::IsBOF() const {
  if (DataController()->IsGridMode())
    return DataModel()->IsBOF();
  // FindNextRecord is not const because it may move the grid mode window, and grid mode has
  // already been answered above. The cast therefore changes nothing here. Earlier records that
  // cannot take the focus do not count as somewhere to go back to.
  bool wrapped = false;
  return const_cast<TlxCustomGridTableController*>(this)->FindNextRecord(FocusedRecordIndex(), false, wrapped, false) ==
         -1;
}

bool TlxCustomGridTableController::IsEOF() const {
  if (DataController()->IsGridMode())
    return DataModel()->IsEOF();
  bool wrapped = false;
  return const_cast<TlxCustomGridTableController*>(this)->FindNextRecord(FocusedRecordIndex(), true, wrapped, false) ==
         -1;
}

TlxCustomGridRecord* TlxCustomGridTableController::GetFocusedRecord() const {
  return RecordOfRow(FocusedRecordIndex());
}

// The row is checked against the view data's own count, which can lag behind the data model's
// while a change is being handled.
TlxCustomGridRecord* TlxCustomGridTableController::RecordOfRow(int32_t row) const {
  TlxCustomGridTableViewData* view_data = TableViewData();
  if (view_data == nullptr || row < 0 || row >= view_data->RecordCount())
    return nullptr;
  return view_data->Records(row);
}

bool TlxCustomGridTableController::IsFocusedRecord(TlxCustomGridRecord* record) const {
  return record != nullptr && record == GetFocusedRecord();
}

void TlxCustomGridTableController::InvalidateRecord(TlxCustomGridRecord* record) {
  // Through the record's change, which brings its colours up to date.
  if (record != nullptr)
    record->Invalidate();
}

bool TlxCustomGridTableController::FocusedRecordHasCells() const {
  TlxCustomGridRecord* record = GetFocusedRecord();
  return record != nullptr && record->GetHasCells();
}

// --- permissions --------------------------------------------------------------

bool TlxCustomGridTableController::CanAppend(bool check_options) {
  // check_options adds the view's own option to what the data allows. The step past the last
  // record passes true; CreateNewRecord passes false, so a call from code can append although the
  // option keeps the user from it. allow_append_ is switched off during scrolling.
  return allow_append_ && (DataModel()->GetEditOperations() & 1) != 0 &&
         (!check_options || TableView()->OptionsData()->Appending());
}

bool TlxCustomGridTableController::CanDelete(bool check_options) {
  return (DataModel()->GetEditOperations() & 2) != 0 && (!check_options || TableView()->OptionsData()->Deleting());
}

bool TlxCustomGridTableController::CanEdit() {
  const uint8_t operations = DataModel()->GetEditOperations();
  return FocusedItem() != nullptr && TableView()->OptionsData()->Editing() && (operations & 4) != 0 &&
         (operations & 16) != 0;
}

bool TlxCustomGridTableController::CanInsert(bool check_options) {
  return (DataModel()->GetEditOperations() & 8) != 0 && (!check_options || TableView()->OptionsData()->Inserting());
}

bool TlxCustomGridTableController::CanHideHorzScrollBar() { return !TableView()->OptionsView()->Navigator(); }

// True for a new record in which nothing was entered: insert is set and modified is not. DoExit
// then cancels the record instead of passing it on to the data.
bool TlxCustomGridTableController::IsCancelOnExit() {
  IlxViewDataModel* model = DataModel();
  const uint8_t state = model->GetEditState();
  return TableView()->OptionsData()->CancelOnExit() && (state & dceInsert) != 0 && (state & dceModified) == 0;
}

// --- focus --------------------------------------------------------------------

bool TlxCustomGridTableController::SetFocusedRecordIndex(int32_t index) {
  IlxViewDataModel* model = DataModel();
  // Indices outside the rows, -1 for no focus among them, skip the CanFocusRecord question and go
  // to the view as they are. A row that refuses the focus leaves everything as it was.
  if (index >= 0 && index < model->GetRowCount() && !TableView()->CanFocusRecord(index))
    return false;
  const int32_t previous = model->FocusedRowIndex();
  TlxGridViewWatch watch(GridView());
  const bool changed = GridView()->MoveFocusedRow(index);
  if (!watch.Alive())
    return false;
  // With ensure_focused_visible_ off the move is all that happens: no scrolling and no focus for
  // the view.
  if (!changed || !ensure_focused_visible_)
    return changed;
  // A new focused row is scrolled into view by the focused-record change
  // the move queued; the same row queues none.
  if (model->FocusedRowIndex() == previous)
    MakeFocusedRecordVisible();
  if (model->FocusedRowIndex() != -1)
    GridView()->SetFocused(true);
  return changed;
}

void TlxCustomGridTableController::FocusRecord(TlxCustomGridRecord* record) {
  SetFocusedRecordIndex(record != nullptr ? record->Index() : -1);
}

void TlxCustomGridTableController::SetFocusedItem(TlxCustomGridTableItem* item) {
  if (item != nullptr && !item->CanFocus(GetFocusedRecord()))
    return;
  TlxCustomGridTableItem* previous = FocusedItem();
  // Focusing the focused item again changes nothing, but it does bring the item back into view.
  if (item == previous) {
    MakeFocusedItemVisible();
    return;
  }
  // The editor belongs to the old item, so it closes before the item changes. When the editing
  // controller is itself setting the item, closing the editor here would cut into its work.
  if (previous != nullptr && editing_controller_ != nullptr && !editing_controller_->IsEditingItemSetting())
    editing_controller_->HideEdit(true);
  // The view runs FocusedItemChanged for every change of its focused item,
  // this one included; its handler may free the view.
  TlxGridViewWatch watch(GridView());
  TableView()->SetFocusedItem(item);
  if (watch.Alive())
    CheckEdit();
}

// Looks from start towards one end for an index that accepted takes, trying at most count of them.
// With 5 items, start 3, forward and cycle on, and just index 1 acceptable, it tries 4, wraps to 0
// with wrapped set, and returns 1; without cycle it returns -1 after 4.
int32_t TlxCustomGridTableController::FindNextIndex(int32_t count, int32_t start, bool forward, bool cycle,
                                                    bool& wrapped, const std::function<bool(int32_t)>& accepted) {
  wrapped = false;
  if (count <= 0)
    return -1;
  int32_t index;
  // Without a start a forward search begins at 0. A backward one has nothing before it and fails
  // unless cycle is on, when it begins at the last index; that does not count as wrapping.
  if (start == -1) {
    if (forward)
      index = 0;
    else if (cycle)
      index = count - 1;
    else
      return -1;
  } else {
    index = forward ? start + 1 : start - 1;
  }
  for (int32_t steps = 0; steps < count; ++steps) {
    if (index < 0 || index >= count) {
      if (!cycle)
        return -1;
      wrapped = true;
      index = index < 0 ? count - 1 : 0;
    }
    // Back at the start after a full round. The test on steps lets a lone index be tried again:
    // with count 1 and start 0 the wrap comes at step 0, so index 0 can be accepted with wrapped
    // set. That is how a step in a view with one column can reach the next record.
    if (index == start && steps > 0)
      return -1;
    if (accepted(index))
      return index;
    index += forward ? 1 : -1;
  }
  return -1;
}

// In grid mode the search can move the dataset window, so this is more than a question. With
// window rows 0 to 9 and start 9 going forward, the window moves on by one, the start becomes 8,
// and the search comes to row 9, now the new record. Going back from row 0 works likewise with a
// start of 1.
int32_t TlxCustomGridTableController::FindNextRecord(int32_t start_row, bool forward, bool& wrapped, bool cycle) {
  start_row += ShiftGridModeBufferAt(start_row, forward);
  TlxCustomGridTableView* view = TableView();
  return FindNextIndex(DataModel()->GetRowCount(), start_row, forward, cycle, wrapped,
                       [view](int32_t row) { return view->CanFocusRecord(row); });
}

// In grid mode the rows are a window on the dataset: a step past its edge
// moves the window by one record, unless the dataset is already at that
// end. The answer is how far the start row moved with the window.
int32_t TlxCustomGridTableController::ShiftGridModeBufferAt(int32_t start_row, bool forward) {
  TlxCustomDataController* data = DataController();
  IlxViewDataModel* model = DataModel();
  if (!data->IsGridMode() || start_row < 0)
    return 0;
  if (forward) {
    if (start_row != model->GetRowCount() - 1 || model->IsEOF())
      return 0;
    data->ScrollInGridMode(1);
    // A dataset that could not move on reports its end and kept its window.
    return model->IsEOF() ? 0 : -1;
  }
  if (start_row != 0 || model->IsBOF())
    return 0;
  data->ScrollInGridMode(-1);
  return model->IsBOF() ? 0 : 1;
}

IlxGridDataControllerExtensions* TlxCustomGridTableController::GridScrollingService() const {
  return dynamic_cast<IlxGridDataControllerExtensions*>(DataController());
}

bool TlxCustomGridTableController::IsInsertingRecord() const { return (DataModel()->GetEditState() & dceInsert) != 0; }

// Finishes the edit of the current record, then tries the places a step can lead to: a detail
// record below it, the next record in the view, a new record after the last one, and the record
// outside this detail. The answer is true when one of them was taken.
bool TlxCustomGridTableController::FocusNextRecord(int32_t start_row, bool forward, bool go_out_of_details,
                                                   bool go_into_details, bool cycle) {
  TlxCustomDataController* data = DataController();
  IlxViewDataModel* model = DataModel();
  TlxGridViewWatch watch(GridView());
  // The editor's typed value goes to the data first; otherwise the state below could still read as
  // unmodified and the input would be lost with the record.
  if (model->IsEditing()) {
    if (editing_controller_ != nullptr)
      editing_controller_->UpdateValue();
    if (!watch.Alive())
      return false;
    const uint8_t state = model->GetEditState();
    if ((state & dceModified) == 0) {
      // Leaving an untouched new record in its direction drops it.
      if ((state & dceInsert) != 0 && forward != model->IsEOF()) {
        // Reached by a step forward from a new record short of the end, or by a step back from one
        // at the end. The cancel is the whole step: no search follows, and the caller hears that
        // the focus was not moved.
        model->Cancel();
        return false;
      }
    } else {
      model->Post();
      if (!watch.Alive())
        return false;
      // Posting can move the record to another row, for example where the rows are sorted, so the
      // search starts from where it is now.
      start_row = model->FocusedRowIndex();
    }
  }
  // Going forward the children come before the next record of this level; going back, the last
  // child of the record found comes before that record itself.
  if (forward && go_into_details)
    if (TlxCustomGridRecord* start = RecordOfRow(start_row))
      if (TlxCustomGridRecord* child = start->GetFirstFocusableChild())
        if (FocusRecordOfDetail(start, child))
          return true;
  // Without a start the window first goes to the end the search begins at.
  if (start_row == -1 && data->IsGridMode()) {
    if (forward)
      model->GotoFirst();
    else if (cycle)
      model->GotoLast();
  }
  bool wrapped = false;
  const int32_t target = FindNextRecord(start_row, forward, wrapped, cycle);
  if (target == -1) {
    if (forward && CanAppend(true) && (model->GetEditState() & dceInsert) == 0) {
      CreateNewRecord(true);
      return true;
    }
    return go_out_of_details && FocusOutOfDetail(forward);
  }
  if (!forward && go_into_details)
    if (TlxCustomGridRecord* child = RecordOfRow(target)->GetLastFocusableChild(true))
      if (FocusRecordOfDetail(RecordOfRow(target), child))
        return true;
  return SetFocusedRecordIndex(target);
}

bool TlxCustomGridTableController::IsDetailOnScreen(TlxCustomGridRecord* master_record, TlxCustomGridView* detail) {
  if (master_record == nullptr || !master_record->HasViewInfo() || !master_record->ViewInfo()->IsDetailVisible(detail))
    return false;
  const TlxGridSite* site = detail->Site();
  return site != nullptr && site->Parent() != nullptr && !site->IsParked();
}

bool TlxCustomGridTableController::FocusRecordOfDetail(TlxCustomGridRecord* master_record,
                                                       TlxCustomGridRecord* record) {
  // A detail can take the focus only while its master row shows it on the
  // screen: a focused site out of sight, or without a parent window, takes
  // the keys the user sends to the grid.
  TlxCustomGridTableView* detail = record->GridView();
  auto* controller = dynamic_cast<TlxCustomGridTableController*>(detail->Controller());
  if (controller == nullptr)
    return false;
  TlxGridViewWatch master_watch(GridView());
  TlxGridViewWatch watch(detail);
  const int32_t master_index = master_record->Index();
  MakeRecordVisible(master_record);
  if (!master_watch.Alive() || !watch.Alive())
    return false;
  // Making it visible may have re-laid the rows out: the record is read
  // again by its index.
  TlxCustomGridRecord* shown_master = RecordOfRow(master_index);
  if (!IsDetailOnScreen(shown_master, detail)) {
    // One layout now may bring the detail's site into place; in the middle of a calculation it
    // cannot be asked for. If the detail still does not show, the focus does not go into it.
    if (auto* view_info = dynamic_cast<TlxCustomGridTableViewInfo*>(ViewInfo());
        view_info != nullptr && view_info->IsIdle())
      view_info->Recalculate();
    if (!watch.Alive() || !IsDetailOnScreen(RecordOfRow(master_index), detail))
      return false;
  }
  controller->FocusRecord(record);
  // The record may have been the detail's focused one already.
  if (watch.Alive())
    detail->SetFocused(true);
  return true;
}

// The way out of a detail forwards is the record after the master row. That call passes
// go_out_of_details on, so nested details are left level by level, and turns go_into_details off,
// as it would lead straight back in. Backwards the master row itself is the record before.
bool TlxCustomGridTableController::FocusOutOfDetail(bool forward) {
  TlxCustomGridView* view = GridView();
  TlxCustomGridView* master = view->IsDetail() ? view->MasterGridView() : nullptr;
  auto* controller = master != nullptr ? dynamic_cast<TlxCustomGridTableController*>(master->Controller()) : nullptr;
  if (controller == nullptr || DataController()->IsGridMode())
    return false;
  const int32_t master_row = view->MasterRowIndex();
  if (forward)
    return controller->FocusNextRecord(master_row, true, true, false, false);
  // SetFocusedRecordIndex can answer false for a row that has the focus already, which is a
  // success here.
  if (!controller->SetFocusedRecordIndex(master_row) && controller->FocusedRecordIndex() != master_row)
    return false;
  master->SetFocused(true);
  return true;
}

int32_t TlxCustomGridTableController::FindNextItem(int32_t start_visible_index, bool forward,
                                                   TlxCustomGridRecord* record, bool& wrapped, bool cycle) {
  TlxCustomGridTableView* view = TableView();
  return FindNextIndex(view->VisibleItemCount(), start_visible_index, forward, cycle, wrapped,
                       [view, record](int32_t index) { return view->VisibleItems(index)->CanFocus(record); });
}

// With wrapping, the record moves before the item. Tab in the last column of row 4 finds item 0
// with wrapped set, focuses row 5 and then item 0. If no next record takes the focus, the item
// stays and the answer is false, on which a Tab outside editing leaves the grid.
bool TlxCustomGridTableController::FocusNextItem(int32_t start_visible_index, bool forward,
                                                 bool go_to_next_record_on_cycle, bool cycle) {
  bool wrapped = false;
  const int32_t found = FindNextItem(start_visible_index, forward, GetFocusedRecord(), wrapped, cycle);
  if (found == -1)
    return false;
  if (wrapped && go_to_next_record_on_cycle) {
    if (!FocusNextRecord(FocusedRecordIndex(), forward, false, false, false))
      return false;
  }
  SetFocusedItem(TableView()->VisibleItems(found));
  return true;
}

// Steps through cells where the focused record has them and cells can be selected, otherwise
// through records. FocusCellOnCycle decides whether a step past the last cell goes on at all;
// without it the search stops at the edge and answers false. With keep_within_record it comes
// round in the same record instead of moving to the next.
bool TlxCustomGridTableController::FocusNextCell(bool forward, bool keep_within_record, bool cycle) {
  const bool focus_cell_on_cycle = TableView()->OptionsBehavior()->FocusCellOnCycle();
  if (FocusedRecordHasCells() && TableView()->OptionsSelection()->CellSelect())
    return FocusNextItem(FocusedItemIndex(), forward, focus_cell_on_cycle && !keep_within_record,
                         cycle && focus_cell_on_cycle);
  if (!focus_cell_on_cycle || keep_within_record)
    return false;
  if (!FocusNextRecord(FocusedRecordIndex(), forward, false, false, cycle))
    return false;
  // This path came in by a record step: -1 with cycle on enters at the first item going forward
  // and at the last going back.
  if (FocusedRecordHasCells())
    FocusNextItem(-1, forward, false, true);
  return true;
}

bool TlxCustomGridTableController::FocusFirstCell() { return FocusNextItem(-1, true, false, false); }

void TlxCustomGridTableController::GoToFirst(bool sync_selection) { GoToEnd(true, sync_selection); }

void TlxCustomGridTableController::GoToLast(bool sync_selection) { GoToEnd(false, sync_selection); }

void TlxCustomGridTableController::GoToEnd(bool first, bool sync_selection) {
  // The focus moves raise events whose handlers may free the view.
  TlxGridViewWatch watch(GridView());
  // In grid mode the dataset's end record has to come into the window.
  if (DataController()->IsGridMode()) {
    TlxGridChangesHeld held(GridView());
    if (first)
      DataModel()->GotoFirst();
    else
      DataModel()->GotoLast();
  }
  if (!watch.Alive())
    return;
  bool wrapped = false;
  // A backward search without a start needs cycle to begin at the last record, so cycle is on for
  // the end and off for the beginning. Records at that end that cannot take the focus are passed
  // over.
  const int32_t end = FindNextRecord(-1, first, wrapped, !first);
  if (end != -1)
    SetFocusedRecordIndex(end);
  if (!watch.Alive())
    return;
  if (sync_selection && MultiSelect())
    SelectFocusedRecordOnly();
}

bool TlxCustomGridTableController::GoToNext(bool go_into_details, bool sync_selection) {
  const bool moved = FocusNextRecord(FocusedRecordIndex(), true, true, go_into_details, false);
  if (moved && sync_selection && MultiSelect())
    SelectFocusedRecordOnly();
  return moved;
}

bool TlxCustomGridTableController::GoToPrev(bool go_into_details, bool sync_selection) {
  const bool moved = FocusNextRecord(FocusedRecordIndex(), false, true, go_into_details, false);
  if (moved && sync_selection && MultiSelect())
    SelectFocusedRecordOnly();
  return moved;
}

void TlxCustomGridTableController::MakeFocusedRecordVisible() { MakeRecordVisible(GetFocusedRecord()); }

void TlxCustomGridTableController::MakeFocusedItemVisible() {
  if (FocusedItem() != nullptr)
    MakeItemVisible(FocusedItem());
}

// Scrolls no further than needed: a record above the top becomes the top, and one below the
// visible ones comes in as the last. With equal heights, top 5 and 10 visible, record 20 lies past
// 14, so the top becomes 20 - 10 + 1 = 11 and records 11 to 20 show.
void TlxCustomGridTableController::MakeRecordVisible(TlxCustomGridRecord* record) {
  if (record == nullptr || Control() == nullptr)
    return;
  const int32_t index = record->Index();
  if (index < top_record_index_) {
    SetTopRecordIndex(index);
    return;
  }
  const int32_t visible = GetVisibleRecordCount(top_record_index_, true);
  if (visible <= 0 || index < top_record_index_ + visible)
    return;
  // The record comes in at the bottom: the top is the first of the records
  // that fit above it, itself included (at least itself, when not even it
  // fits whole).
  if (TableView()->HasEqualHeightRecords() || CanMeasureRowsOutsideLayout()) {
    SetTopRecordIndex(index - std::max(1, GetVisibleRecordCount(index, false)) + 1);
    return;
  }
  // The largest top the checks know is the current layout's, which the
  // rows above the record need not share: the top counted for them is set
  // as it is, and the layout from it then agrees.
  InternalSetTopRecordIndex(std::max(0, index - std::max(1, CountRecordsLaidOutUpwards(index)) + 1));
  ScrollDownUntilShown(index);
}

// Master rows take their details' height from their place in a layout: the
// records that fit above `last_index` are counted by laying the view out
// upwards from it, as a measuring layout that acts on nothing on screen;
// the view is laid out from its top again afterwards. Without an idle
// layout the current one's count stands in.
int32_t TlxCustomGridTableController::CountRecordsLaidOutUpwards(int32_t last_index) {
  auto* view_info = dynamic_cast<TlxCustomGridTableViewInfo*>(ViewInfo());
  if (view_info == nullptr || !view_info->IsIdle() || view_info->Site() == nullptr ||
      !view_info->HasSiteClientBounds() || TableViewData() == nullptr ||
      !TableViewData()->IsRecordIndexValid(last_index))
    return GetVisibleRecordCount(last_index, false);
  int32_t count = 0;
  {
    // Both fields go back to their old values at the end of this block, which has to come before
    // the second Recalculate: that one must lay the view out as it was.
    TStateScope upwards(view_info->CalculateDown, false);
    TStateScope first(view_info->FirstRecordIndex, last_index);
    view_info->Recalculate();
    count = view_info->VisibleRecordCount();
  }
  view_info->Recalculate();
  return count;
}

// Rows whose heights cannot be measured apart from the layout: how many
// fit below a top is known only from the layout that starts there, so the
// top moves one record at a time and the records' layout, moved along,
// answers again.
void TlxCustomGridTableController::ScrollDownUntilShown(int32_t index) {
  // Ends at the latest with the record itself on top. When CheckTopRecordIndex holds the top back
  // it no longer changes, and without the comparison with the previous top the loop would then run
  // forever.
  while (top_record_index_ < index) {
    const int32_t visible = GetVisibleRecordCount(top_record_index_, true);
    if (visible > 0 && index < top_record_index_ + visible)
      return;
    const int32_t previous_top = top_record_index_;
    SetTopRecordIndex(top_record_index_ + 1);
    if (top_record_index_ == previous_top)
      return;
  }
}

// A row is measured apart from the layout through the view data's record
// of its index, so the view data must hold what the data controller holds:
// between a data change and the view's handling of it (or while the data
// controller is locked) its records may still name removed ones. A master
// row's details take their height from the row's place in the layout,
// which a row measured apart from it does not have.
bool TlxCustomGridTableController::CanMeasureRowsOutsideLayout() {
  TlxCustomDataController* data = DataController();
  IlxViewDataModel* model = DataModel();
  TlxCustomGridTableViewData* view_data = TableViewData();
  return view_data != nullptr && data->GetLockCount() == 0 && view_data->RecordCount() == model->GetRowCount() &&
         !GridView()->HasDetails();
}

void TlxCustomGridTableController::FocusedItemChanged(TlxCustomGridTableItem* previous_item) {
  // The form of a view that is being read or freed is not whole: its
  // handler would read what is not there yet or no longer there.
  if (GridView()->IsLoadingOrDestroyingWithOwner())
    return;
  CancelIncSearch();
  MakeFocusedItemVisible();
  InvalidateFocusedRecord();
  TableView()->DoFocusedItemChanged(previous_item, FocusedItem());
}

void TlxCustomGridTableController::FocusedRecordChanged(int32_t previous_row, int32_t new_row,
                                                        bool new_item_row_focusing_changed) {
  // The editor holds the value of the record that lost the focus: it must
  // close before anything reloads or repaints it for the new record.
  if (editing_controller_ != nullptr && editing_controller_->IsEditing() &&
      editing_controller_->IsHideEditOnFocusedRecordChange())
    editing_controller_->HideEditForFocusedRecordChange(previous_row == new_row);
  // A later Shift selection needs a place to start from. An anchor that exists is kept, as moving
  // it with each focus change would shrink a Shift range to a single record.
  if (!DataModel()->HasSelectionAnchor() && new_row >= 0)
    DataModel()->SetSelectionAnchor(new_row);
  TableView()->FocusedRecordChanged(previous_row, new_row, new_item_row_focusing_changed);
}

// --- top record index and scroll bar ---------------------------------------

int32_t TlxCustomGridTableController::GetVisibleRecordCount(int32_t first_index, bool downwards) {
  auto* view_info = dynamic_cast<TlxCustomGridTableViewInfo*>(ViewInfo());
  const int32_t record_count = DataModel()->GetRowCount();
  if (view_info == nullptr || record_count == 0)
    return 0;
  const int32_t fits = view_info->VisibleRecordCount();
  if (fits <= 0)
    return 0;
  // The first record counts too. With 100 rows and 10 fitting, counting down from 95 leaves 5 and
  // counting up from 3 leaves 4, and the answer is no larger than that. An answer of 0 covers both
  // no rows and no layout yet, so callers that scroll by pages take at least 1.
  const int32_t remaining = downwards ? record_count - first_index : first_index + 1;
  // The current layout starts at this very record, so its own count is exact whatever the heights.
  // In the other cases with unequal heights the rows are measured, or the layout's count stands in
  // when they cannot be.
  const bool laid_out_from_first = downwards && first_index == view_info->TopRecordIndex();
  if (TableView()->HasEqualHeightRecords() || laid_out_from_first || !CanMeasureRowsOutsideLayout())
    return std::max(0, std::min(fits, remaining));
  return CountRecordsThatFit(*view_info, first_index, downwards, remaining);
}

// Rows of different heights: the rows from the first one on are measured
// until the next would not fit whole into the records area.
int32_t TlxCustomGridTableController::CountRecordsThatFit(TlxCustomGridTableViewInfo& view_info, int32_t first_index,
                                                          bool downwards, int32_t remaining) {
  TlxCustomGridRecordsViewInfo* records = view_info.RecordsViewInfo();
  if (records == nullptr)
    return 0;
  const int32_t available = records->RecordsContentBounds.Height();
  int32_t used = 0;
  int32_t count = 0;
  // With 60 pixels available and heights of 20, 30 and 40 the sum runs 20, 50, 90, and the answer
  // is 2. A first record taller than the area gives 0. The saturating addition keeps a huge height
  // from wrapping to a negative sum that would seem to fit.
  for (; count < remaining; ++count) {
    const int32_t record_index = downwards ? first_index + count : first_index - count;
    used = lxSaturatingAdd(used, records->MeasureRecordHeight(record_index));
    if (used > available)
      break;
  }
  return count;
}

int32_t TlxCustomGridTableController::GetMaxTopRecordIndex() {
  const int32_t count = DataModel()->GetRowCount();
  if (count == 0)
    return 0;
  // With 100 rows of which 10 fit at the end, the last top is 90. A last record that does not fit
  // whole counts as 1, so it can still become the top.
  return std::max(0, count - std::max(1, GetVisibleRecordCount(count - 1, false)));
}

// Fits the index into the range in place, and in grid mode moves the dataset window to meet it. A
// call that arrives while another is at work leaves its index as it is.
void TlxCustomGridTableController::CheckTopRecordIndex(int32_t& index) {
  if (checking_top_record_index_)
    return;
  TStateScope checking(checking_top_record_index_, true);
  TlxCustomDataController* data = DataController();
  IlxViewDataModel* model = DataModel();
  // In grid mode an index outside the window moves the window by the
  // excess, so that the records asked for come into it; not while a record
  // is inserted (the window holds it) nor while a layout checks its
  // coordinates.
  const bool grid_mode = data->IsGridMode();
  const bool may_move_window = grid_mode && !IsInsertingRecord() && !checking_coordinates_;
  // The negative index is itself the distance: asked for -3, the window is moved 3 records back
  // and the top becomes row 0.
  if (index < 0) {
    if (may_move_window && !model->IsBOF())
      data->ScrollInGridMode(index);
    index = 0;
  }
  const int32_t last = model->GetRowCount() - 1;
  if (index > last) {
    if (may_move_window && !model->IsEOF())
      data->ScrollInGridMode(index - last);
    index = std::max(last, 0);
  }
  if (index == 0)
    return;
  int32_t max_top = GetMaxTopRecordIndex();
  if (index <= max_top)
    return;
  // A top kept where it is while more records follow it than are shown.
  if (!grid_mode && index == top_record_index_ && model->GetRowCount() - index > GetVisibleRecordCount(index, true))
    return;
  // With 30 rows of which 10 fit, the last top is 20. Asked for 23, the window moves on by 3 and
  // the index becomes 20, where the records asked for now stand. The last top is counted again
  // because the rows in the window have changed.
  if (may_move_window && !model->IsEOF()) {
    data->ScrollInGridMode(index - max_top);
    max_top = GetMaxTopRecordIndex();
  }
  index = std::min(index, max_top);
}

void TlxCustomGridTableController::SetTopRecordIndex(int32_t value) {
  CheckTopRecordIndex(value);
  InternalSetTopRecordIndex(value);
}

// Sets the top without fitting it into the range; MakeRecordVisible needs that for rows that
// cannot be measured. An idle layout with a known top moves its rows by the distance from its own
// top, which can differ from the controller's old one. Otherwise the new top is noted and the view
// scrolls by delta.
void TlxCustomGridTableController::InternalSetTopRecordIndex(int32_t value) {
  if (value == top_record_index_)
    return;
  const int32_t delta = value - top_record_index_;
  top_record_index_ = value;
  auto* view_info = dynamic_cast<TlxCustomGridTableViewInfo*>(ViewInfo());
  if (view_info != nullptr && view_info->IsIdle() && view_info->TopRecordIndex() != -1) {
    // The records' layout moves its rows and scrolls the pixels itself.
    view_info->ScrollRecords(value - view_info->TopRecordIndex());
    // The rows moved without a new calculation, which is what otherwise
    // moves the scroll bar's thumb and the editor: both follow here.
    UpdateScrollBars(false);
    if (editing_controller_ != nullptr)
      editing_controller_->CheckEditVisible();
  } else {
    if (view_info != nullptr)
      view_info->SetScrolledTopRecordIndex(value);
    TableView()->ScrollData(delta, 0, 0);
  }
  TableView()->DoTopRecordIndexChanged();
}

// In grid mode one extra position at either end stands for the dataset beyond the window, so that
// the thumb can still be moved there. With 30 rows in the middle of a dataset the range is 1 + 30
// + 1 = 32 and top row 0 sits at position 1.
int32_t TlxCustomGridTableController::GetScrollBarOffsetBegin() {
  return DataController()->IsGridMode() && !DataModel()->IsBOF() ? 1 : 0;
}

int32_t TlxCustomGridTableController::GetScrollBarOffsetEnd() {
  return DataController()->IsGridMode() && !DataModel()->IsEOF() ? 1 : 0;
}

// The grid scrolling service answers first (in grid mode it knows where
// the window stands in the dataset); -1 leaves the bar to these rules.
int32_t TlxCustomGridTableController::GetScrollBarPos() {
  if (IlxGridDataControllerExtensions* service = GridScrollingService())
    if (const int32_t position = service->GetScrollBarPos(); position != -1)
      return position;
  return GetScrollBarOffsetBegin() + top_record_index_;
}

int32_t TlxCustomGridTableController::GetScrollBarRecordCount() {
  if (IlxGridDataControllerExtensions* service = GridScrollingService())
    if (const int32_t count = service->GetScrollBarRecordCount(); count != -1)
      return count;
  return GetScrollBarOffsetBegin() + DataModel()->GetRowCount() + GetScrollBarOffsetEnd();
}

int32_t TlxCustomGridTableController::GetScrollBarPosition() { return GetScrollBarPos(); }
int32_t TlxCustomGridTableController::GetScrollBarRange() { return GetScrollBarRecordCount(); }

// The inverse of GetScrollBarPos, with the same order of service before own rules. In grid mode
// position 0 can give top -1, on which CheckTopRecordIndex moves the window back by one record.
void TlxCustomGridTableController::SetScrollBarPos(int32_t position) {
  if (IlxGridDataControllerExtensions* service = GridScrollingService();
      service != nullptr && service->SetScrollBarPos(position))
    return;
  SetTopRecordIndex(position - GetScrollBarOffsetBegin());
}

// The count runs down from the top: with 10 on top and 5 visible the next page starts at 15, with
// no record shown twice.
void TlxCustomGridTableController::ScrollPageDown() {
  SetTopRecordIndex(top_record_index_ + std::max(1, GetVisibleRecordCount(top_record_index_, true)));
}

void TlxCustomGridTableController::ScrollPageUp() {
  SetTopRecordIndex(top_record_index_ - std::max(1, GetVisibleRecordCount(top_record_index_, false)));
}

void TlxCustomGridTableController::ScrollPage(bool forward) {
  if (IlxGridDataControllerExtensions* service = GridScrollingService();
      service != nullptr && service->DoScrollPage(forward))
    return;
  if (forward)
    ScrollPageDown();
  else
    ScrollPageUp();
}

// The first DoScroll call both makes a step and tells whether the service does the scrolling; if
// so count - 1 calls remain, else the top moves by the whole count. Appending is off meanwhile, so
// scrolling past the end adds no record.
void TlxCustomGridTableController::ScrollRecords(bool forward, int32_t count) {
  TStateScope no_append(allow_append_, false);
  IlxGridDataControllerExtensions* service = GridScrollingService();
  if (service != nullptr && count > 0 && service->DoScroll(forward)) {
    TlxGridViewWatch watch(GridView());
    for (int32_t step = 1; step < count && watch.Alive(); ++step)
      service->DoScroll(forward);
    return;
  }
  SetTopRecordIndex(top_record_index_ + (forward ? count : -count));
}

bool TlxCustomGridTableController::IsFirstVisibleRecord(TlxCustomGridRecord* record) {
  return record != nullptr && record->Index() == top_record_index_;
}

bool TlxCustomGridTableController::IsLastVisibleRecord(TlxCustomGridRecord* record) {
  const int32_t visible = GetVisibleRecordCount(top_record_index_, true);
  return record != nullptr && visible > 0 && record->Index() == top_record_index_ + visible - 1;
}

// The first press goes to the last visible record, the next ones turn the page: with top 0, 10
// visible and record 3 focused it moves to 9, then scrolls to top 10 and moves to 19. The visible
// records are counted again after the scroll, since the new page may hold another number.
void TlxCustomGridTableController::FocusNextPage(bool sync_selection) {
  MakeFocusedRecordVisible();
  const int32_t visible = std::max(1, GetVisibleRecordCount(top_record_index_, true));
  if (FocusedRecordIndex() >= top_record_index_ + visible - 1)
    ScrollPageDown();
  const int32_t last_visible =
      std::min(DataModel()->GetRowCount() - 1,
               top_record_index_ + std::max(1, GetVisibleRecordCount(top_record_index_, true)) - 1);
  if (last_visible >= 0)
    SetFocusedRecordIndex(last_visible);
  if (sync_selection && MultiSelect())
    SelectFocusedRecordOnly();
  if (Site() != nullptr)
    Site()->Invalidate();
}

void TlxCustomGridTableController::FocusPrevPage(bool sync_selection) {
  MakeFocusedRecordVisible();
  if (FocusedRecordIndex() <= top_record_index_)
    ScrollPageUp();
  if (DataModel()->GetRowCount() > 0)
    SetFocusedRecordIndex(top_record_index_);
  if (sync_selection && MultiSelect())
    SelectFocusedRecordOnly();
  if (Site() != nullptr)
    Site()->Invalidate();
}

// Setting the top to its present value runs it through the range check again, which pulls it back
// when rows have gone. The flag keeps a grid mode window still while a layout is checking.
void TlxCustomGridTableController::CheckCoordinates() {
  TStateScope checking(checking_coordinates_, true);
  SetTopRecordIndex(top_record_index_);
}

void TlxCustomGridTableController::AfterViewInfoCalculation() {
  if (editing_controller_ != nullptr)
    editing_controller_->AfterViewInfoCalculation();
}

void TlxCustomGridTableController::BeforeViewInfoCalculation() {
  if (editing_controller_ != nullptr)
    editing_controller_->BeforeViewInfoCalculation();
}

void TlxCustomGridTableController::BeforeScrolling() {
  TlxCustomGridController::BeforeScrolling();
  if (editing_controller_ != nullptr)
    editing_controller_->UpdateEditIfNeeded();
}

void TlxCustomGridTableController::AfterScrolling() {
  TlxCustomGridController::AfterScrolling();
  if (check_edit_pending_)
    CheckEdit();
}

void TlxCustomGridTableController::InitScrollBarsParameters() {
  TlxGridSite* site = Site();
  if (site == nullptr)
    return;
  const int32_t visible = std::max(1, GetVisibleRecordCount(top_record_index_, true));
  site->SetScrollBarParams(sbVertical, 0, GetScrollBarRecordCount() - 1, 1, visible, GetScrollBarPos(), true, true);
}

void TlxCustomGridTableController::ScrollContent(TScrollBarKind kind, TScrollCode code, int32_t& position) {
  if (kind != sbVertical)
    return;
  switch (code) {
    case scLineUp:
      ScrollRecords(false, 1);
      break;
    case scLineDown:
      ScrollRecords(true, 1);
      break;
    case scPageUp:
      ScrollPage(false);
      break;
    case scPageDown:
      ScrollPage(true);
      break;
    // In grid mode the thumb's place is the dataset's record number:
    // moving the dataset follows the release, not every track step;
    // otherwise the records follow the thumb as it moves.
    case scTrack:
      if (!DataController()->IsGridMode())
        SetScrollBarPos(position);
      break;
    case scPosition:
      if (DataController()->IsGridMode())
        SetScrollBarPos(position);
      break;
    default:
      break;
  }
  // The caller gets the position where the records really ended up, which can differ from the one
  // asked for at the ends, or during thumb tracking in grid mode.
  position = GetScrollBarPos();
}

// --- editing ------------------------------------------------------------------

void TlxCustomGridTableController::CheckEdit() {
  // Brings the permanently shown editor in line with the focused cell. The pending flag is cleared
  // first and set again when the grid's updates are locked, so that the check is made up for
  // later, for instance by AfterScrolling.
  check_edit_pending_ = false;
  if (!allow_check_edit_ || !TableView()->OptionsBehavior()->AlwaysShowEditor())
    return;
  if (Control() != nullptr && Control()->IsUpdateLocked()) {
    check_edit_pending_ = true;
    return;
  }
  TlxGridEditingController* editing = EditingController();
  if (editing->FocusedCellOf(FocusedItem()) != nullptr)
    editing->ShowEdit(FocusedItem());
  else
    editing->HideEdit(false);
}

// The editor closes first so that its value is in the data when FinishEditing ends the record's
// edit. A view being destroyed skips both.
void TlxCustomGridTableController::EndEditing() {
  if (GridView()->GetIsDestroying())
    return;
  if (editing_controller_ != nullptr && editing_controller_->IsEditing())
    editing_controller_->HideEdit(true);
  if (DataModel()->IsEditing())
    DataModel()->FinishEditing();
}

void TlxCustomGridTableController::CreateNewRecord(bool append) {
  GridView()->SetFocused(true);
  // The new record closes the editor; one that was open opens again on it.
  const bool was_editing = IsEditing();
  IlxViewDataModel* model = DataModel();
  TlxGridViewWatch watch(GridView());
  if (append) {
    if (!CanAppend(false))
      return;
    TlxGridChangesHeld held(GridView());
    model->Append();
  } else {
    if (!CanInsert(false))
      return;
    TlxGridChangesHeld held(GridView());
    model->Insert();
    TlxCustomGridTableViewData* view_data = TableViewData();
    TlxCustomGridRecord* inserted = view_data != nullptr ? view_data->EditingRecord() : nullptr;
    if (MultiSelect() && inserted != nullptr)
      inserted->SetSelected(true);
  }
  if (!watch.Alive())
    return;
  TlxCustomGridTableView* view = TableView();
  // A handler may have ended the insertion by now, so the edit state is read again before the
  // focus goes to the first cell.
  if ((model->GetEditState() & dceInsert) == 0 || view == nullptr ||
      !view->OptionsBehavior()->FocusFirstCellOnNewRecord())
    return;
  FocusFirstCell();
  if (was_editing)
    EditingController()->ShowEdit();
}

void TlxCustomGridTableController::DeleteSelection() {
  if (!CanDelete(false))
    return;
  IlxViewDataModel* model = DataModel();
  // One selected record that is not the focused one is treated like several. With record 7
  // selected and record 3 focused, the selection is deleted; deleting the focused record would hit
  // 3, which the user did not mark.
  const int32_t selected = model->GetSelectedCount();
  const bool several =
      MultiSelect() && (selected > 1 || (selected == 1 && model->GetSelectedRowIndex(0) != model->FocusedRowIndex()));
  // With no row focused (a filter that leaves none) there is nothing to
  // delete, and nothing to ask the user about.
  if (!several && model->FocusedRowIndex() < 0)
    return;
  if (TableView()->OptionsData()->DeletingConfirmation()) {
    const std::string text =
        lxGridText(several ? slxGridDeletingSelectedConfirmationText : slxGridDeletingFocusedConfirmationText);
    TlxGridViewWatch watch(GridView());
    const TModalResult answer =
        lxShowMessageDialog(text, lxGridText(slxGridDeletingConfirmationCaption), mtConfirmation, mbOKCancel, 0);
    if (answer != mrOk || !watch.Alive())
      return;
  }
  // The record under an open editor goes: its typed value with it.
  if (editing_controller_ != nullptr)
    editing_controller_->HideEdit(false);
  TlxGridChangesHeld held(GridView());
  if (several)
    model->DeleteSelection();
  else
    model->DeleteFocused();
}

// --- incremental search -----------------------------------------------------

TlxCustomGridTableItem* TlxCustomGridTableController::GetIncSearchingItem() {
  // With cell selection the search runs in the focused column, which may be none. Otherwise the
  // item set in the options comes first, then the first visible one.
  TlxCustomGridTableView* view = TableView();
  if (view->OptionsSelection()->CellSelect())
    return FocusedItem();
  if (TlxCustomGridTableItem* item = view->OptionsBehavior()->IncSearchItem())
    return item;
  return view->VisibleItemCount() > 0 ? view->VisibleItems(0) : nullptr;
}

// Takes the whole search text, not just the new letter. The same text does nothing, an empty one
// ends the search, and another one goes on in the item where the search began, even if
// GetIncSearchingItem would now name a different one.
void TlxCustomGridTableController::IncSearch(const std::string& text) {
  TlxDataControllerSearch& search = DataController()->Search();
  if (text == search.SearchText())
    return;
  if (text.empty()) {
    search.Cancel();
    return;
  }
  int32_t item_index = search.IsSearching() ? search.SearchItemIndex() : -1;
  if (item_index == -1) {
    TlxCustomGridTableItem* item = GetIncSearchingItem();
    if (item == nullptr)
      return;
    item_index = item->Index();
  }
  // The search moves the focused record.
  TlxGridChangesHeld held(GridView());
  search.StartSearch(item_index, text);
}

void TlxCustomGridTableController::CancelIncSearch() { DataController()->Search().Cancel(); }

// True means the key is used up, and KeyDown stops there. Backspace on a single letter leaves an
// empty text, with which IncSearch ends the search. Up and Down without Ctrl alone go back to the
// normal handling.
bool TlxCustomGridTableController::ProcessIncSearchKeyDown(uint16_t& key, TShiftState shift) {
  TlxDataControllerSearch& search = DataController()->Search();
  switch (key) {
    case VK_BACK: {
      std::string text = search.SearchText();
      if (!text.empty())
        text.pop_back();
      IncSearch(text);
      key = 0;
      return true;
    }
    case VK_ESCAPE:
      CancelIncSearch();
      key = 0;
      return true;
    case VK_UP:
    case VK_DOWN:
      if (!lxHoldsCtrlOnly(shift))
        return false;
      {
        TlxGridChangesHeld held(GridView());
        search.SearchNext(key == VK_DOWN);
      }
      key = 0;
      return true;
    default:
      return false;
  }
}

// --- selection ----------------------------------------------------------------

void TlxCustomGridTableController::SelectAll() {
  TlxGridChangesHeld held(GridView());
  DataModel()->SelectAll();
}

void TlxCustomGridTableController::ClearSelection() { DataModel()->ClearSelection(); }

// Returns early when the selection is already right, which spares a change and a repaint. The
// update scope spans both the clearing and the selecting. Without a focused record the selection
// ends up empty.
void TlxCustomGridTableController::SelectFocusedRecordOnly() {
  IlxViewDataModel* model = DataModel();
  if (model->GetSelectedCount() == 1 && model->GetSelectedRowIndex(0) == model->FocusedRowIndex())
    return;
  TUpdateScope end(*this);
  ClearSelection();
  if (TlxCustomGridRecord* record = GetFocusedRecord())
    record->SetSelected(true);
}

void TlxCustomGridTableController::DoNormalSelection() { SelectFocusedRecordOnly(); }

// Selects from the anchor to the focused record. With clear_first the range replaces the
// selection, otherwise it is added; the model's flag has the opposite sense, hence the negation.
void TlxCustomGridTableController::DoRangeSelection(bool clear_first) {
  const int32_t row = FocusedRecordIndex();
  if (row == -1)
    return;
  TlxGridChangesHeld held(GridView());
  DataModel()->SelectFromAnchor(row, !clear_first);
}

void TlxCustomGridTableController::InvalidateFocusedRecord() { InvalidateRecord(GetFocusedRecord()); }

void TlxCustomGridTableController::InvalidateSelection() {
  for (int32_t i = 0; i < SelectedRecordCount(); ++i)
    if (TlxCustomGridRecord* record = SelectedRecords(i))
      InvalidateRecord(record);
  InvalidateFocusedRecord();
}

bool TlxCustomGridTableController::CanPostponeRecordSelection() { return !IsEditing(); }

bool TlxCustomGridTableController::CanProcessMultiSelect(bool check_focus) {
  return MultiSelect() && (!check_focus || GridView()->IsFocused());
}

// The press must have focused the record first; if that move was refused, the focused record is
// another one, and the press selects nothing.
bool TlxCustomGridTableController::CanProcessMultiSelectHitTest(TlxCustomGridHitTest* hit_test, TShiftState) {
  auto* record_hit_test = dynamic_cast<TlxGridRecordHitTest*>(hit_test);
  if (!CanProcessMultiSelect(false) || record_hit_test == nullptr || !record_hit_test->CanClick())
    return false;
  TlxCustomGridRecord* record = record_hit_test->GridRecord();
  return record != nullptr && IsFocusedRecord(record);
}

bool TlxCustomGridTableController::CanProcessMultiSelectKey(uint16_t key, TShiftState shift,
                                                            bool focused_record_changed) {
  return CanProcessMultiSelect(true) && IsKeyForMultiSelect(key, shift, focused_record_changed);
}

// Space and the page keys count even when the focus stayed, as on the last page. Other keys count
// when they moved the focus, except for the copy keys, which must leave the selection they copy
// intact.
bool TlxCustomGridTableController::IsKeyForMultiSelect(uint16_t key, TShiftState shift, bool focused_record_changed) {
  if (key == VK_SPACE || key == VK_PRIOR || key == VK_NEXT)
    return true;
  const bool copy_key = lxHoldsCtrlOnly(shift) && (key == VK_INSERT || key == 'C');
  return focused_record_changed && !copy_key;
}

// Ctrl+Space toggles the focused record without touching the others or the anchor. The character
// that follows the key would go to the incremental search or the editor, so KeyPress is told to
// drop it.
void TlxCustomGridTableController::MultiSelectKeyDown(uint16_t& key, TShiftState shift) {
  if (key == VK_SPACE && lxHoldsCtrlOnly(shift)) {
    if (TlxCustomGridRecord* record = GetFocusedRecord())
      record->SetSelected(!record->Selected());
    skip_next_key_press_ = true;
    return;
  }
  // Shift selects from the anchor, which stays: with the anchor at 3, two steps of Shift+Down
  // select 3 to 5. A key already used up (0), such as a Shift+Tab that moved to another record,
  // falls through and selects the focused record alone.
  if (key != 0 && shift.Contains(ssShift)) {
    TlxGridChangesHeld held(GridView());
    DataModel()->SelectFromAnchor(FocusedRecordIndex(), false);
    return;
  }
  // Other moves make the focused record the new anchor. With Ctrl held the focus travels and the
  // selection stays, to be changed by Ctrl+Space.
  if (FocusedRecordIndex() >= 0)
    DataModel()->SetSelectionAnchor(FocusedRecordIndex());
  if (!lxHoldsCtrlOnly(shift))
    SelectFocusedRecordOnly();
}

// Presses without Shift or Alt set the anchor. A press on a record that is already selected is put
// off to the release, since changing the selection at once would drop the other selected records
// before a drag could take them along.
void TlxCustomGridTableController::MultiSelectMouseDown(TlxGridRecordHitTest* hit_test, TShiftState shift) {
  TlxCustomGridRecord* record = hit_test->GridRecord();
  const bool shift_down = shift.Contains(ssShift);
  const bool ctrl_down = shift.Contains(ssCtrl);
  const bool alt_down = shift.Contains(ssAlt);
  if (!shift_down && !alt_down && record != nullptr)
    DataModel()->SetSelectionAnchor(record->Index());
  const bool can_postpone = CanPostponeRecordSelection() && record != nullptr && record->Selected() && !IsDblClick();
  if (ctrl_down && !shift_down && !alt_down && SupportsRecordSelectionToggling()) {
    if (can_postpone) {
      postponed_selecting_ = true;
      postponed_select_record_index_ = record->Index();
    } else if (TlxCustomGridRecord* focused = GetFocusedRecord()) {
      focused->SetSelected(!focused->Selected());
    }
    return;
  }
  if (shift_down && !alt_down && (!ctrl_down || SupportsAdditiveSelection())) {
    DoRangeSelection(!ctrl_down);
    return;
  }
  if (can_postpone) {
    postponed_selecting_ = true;
    postponed_select_record_index_ = record->Index();
    return;
  }
  DoNormalSelection();
}

void TlxCustomGridTableController::MultiSelectMouseUp(TlxGridRecordHitTest* hit_test, TShiftState shift) {
  TlxCustomGridRecord* record = hit_test->GridRecord();
  // Carried out when the release is over the record that was pressed; anywhere else the selection
  // stays. The modifiers count as they are at the release.
  if (postponed_selecting_ && record != nullptr && record->Index() == postponed_select_record_index_) {
    if (lxHoldsCtrlOnly(shift)) {
      if (TlxCustomGridRecord* focused = GetFocusedRecord())
        focused->SetSelected(!focused->Selected());
    } else {
      SelectFocusedRecordOnly();
    }
  }
  CancelPostponedRecordSelection();
}

// --- keys ---------------------------------------------------------------------

bool TlxCustomGridTableController::IsKeyForController(uint16_t key, TShiftState /*shift*/) {
  switch (key) {
    case VK_TAB:
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
    case VK_INSERT:
      return true;
    case VK_LEFT:
    case VK_RIGHT:
      return TableView()->OptionsBehavior()->AlwaysShowEditor();
    default:
      return false;
  }
}

// An empty optional says that grid mode is off and there is nothing to compare; a null Variant
// says that no record is focused. KeyDown compares identities only when both readings have a
// value.
std::optional<Variant> TlxCustomGridTableController::GridModeFocusedRecordIdentity() {
  TlxCustomDataController* data = DataController();
  if (!data->IsGridMode())
    return std::nullopt;
  const int32_t record = data->FocusedRecordIndex();
  return record < 0 ? Variant() : data->GetRecordIdentity(record);
}

void TlxCustomGridTableController::KeyDown(uint16_t& key, TShiftState shift) {
  TlxGridViewWatch watch(GridView());
  if (IsIncSearching() && ProcessIncSearchKeyDown(key, shift))
    return;
  const int32_t focused_before = FocusedRecordIndex();
  const std::optional<Variant> identity_before = GridModeFocusedRecordIdentity();
  const int32_t top_before = top_record_index_;
  const uint16_t original_key = key;
  DoKeyDown(key, shift);
  if (!watch.Alive()) {
    key = 0;
    return;
  }
  // A step past the window's edge in grid mode moves the window, not the
  // focused row: the row stays while its record changes, and the selection
  // follows the record all the same.
  const std::optional<Variant> identity_after = GridModeFocusedRecordIdentity();
  const bool focused_changed =
      FocusedRecordIndex() != focused_before ||
      (identity_before && identity_after && !lxVariantEquals(*identity_before, *identity_after));
  if (CanProcessMultiSelectKey(original_key, shift, focused_changed))
    MultiSelectKeyDown(key, shift);
  if (!watch.Alive()) {
    key = 0;
    return;
  }
  if (top_record_index_ != top_before && Site() != nullptr)
    Site()->Update();
}

void TlxCustomGridTableController::LeaveGrid(bool forward) {
  if (TlxCustomGrid* grid = Control())
    grid->FocusNextControl(forward);
}

void TlxCustomGridTableController::DoKeyDown(uint16_t& key, TShiftState shift) {
  TlxGridViewWatch watch(GridView());
  // An Enter the editor passes on is not the record's: it would reopen
  // the editor.
  TlxCustomGridRecord* keyed_record = processing_editor_enter_ ? nullptr : GetFocusedRecord();
  char_of_record_key_ = 0;
  if (keyed_record != nullptr) {
    const uint16_t offered = key;
    keyed_record->KeyDown(key, shift);
    if (!watch.Alive()) {
      key = 0;
      return;
    }
    // The record used up the key, but the character message that belongs to it still comes;
    // KeyPress compares it with this one and drops it.
    if (offered != 0 && key == 0)
      char_of_record_key_ = PrintableCharOfKey(offered);
  }
  TlxCustomGridTableView* view = TableView();
  IlxViewDataModel* model = DataModel();
  switch (key) {
    case VK_RETURN:
      if ((lxHoldsNoModifier(shift) || lxHoldsShiftOnly(shift)) && view->OptionsBehavior()->GoToNextCellOnEnter()) {
        FocusNextCell(!shift.Contains(ssShift), false, true);
        key = 0;
      }
      break;
    case VK_TAB:
      if (!view->OptionsBehavior()->FocusCellOnTab())
        break;
      if (lxHoldsNoModifier(shift) || lxHoldsShiftOnly(shift)) {
        // Tab moves through the cells first and leaves the grid when there is no further one. With
        // an editor open at that point the key is kept as it is, for others to handle.
        if (FocusNextCell(!shift.Contains(ssShift), false, true)) {
          key = 0;
        } else if (!IsEditing()) {
          LeaveGrid(!shift.Contains(ssShift));
          key = 0;
        }
      } else if (lxHoldsCtrlOnly(shift) || lxHoldsExactly(shift, TShiftState{ssCtrl, ssShift})) {
        LeaveGrid(!shift.Contains(ssShift));
        key = 0;
      }
      break;
    case VK_ESCAPE:
      // Consumed only when it cancelled an edit, so that a form's Cancel
      // button still gets a plain Esc.
      if (model->IsEditing()) {
        {
          TlxGridChangesHeld held(GridView());
          model->Cancel();
        }
        if (watch.Alive() && !model->IsEditing() && MultiSelect())
          if (TlxCustomGridRecord* record = GetFocusedRecord())
            record->SetSelected(true);
        key = 0;
      }
      break;
    case VK_PRIOR:
      // The selection is not asked for here, because KeyDown brings it up to date after the move
      // and knows about Shift and Ctrl.
      FocusPrevPage(false);
      break;
    case VK_NEXT:
      FocusNextPage(false);
      break;
    case VK_INSERT:
      if (lxHoldsNoModifier(shift) && CanInsert(true))
        CreateNewRecord(false);
      else if (lxHoldsCtrlOnly(shift) && !IsEditing())
        view->CopyToClipboard(false);
      break;
    case VK_DELETE:
      if ((lxHoldsNoModifier(shift) || lxHoldsCtrlOnly(shift)) && CanDelete(true)) {
        DeleteSelection();
        key = 0;
      }
      break;
    case 'A':
      if (lxHoldsCtrlOnly(shift))
        SelectAll();
      break;
    case 'C':
      if (lxHoldsCtrlOnly(shift) && !IsEditing())
        view->CopyToClipboard(false);
      break;
    default:
      break;
  }
}

// A character passes several takers in turn: it is dropped if its key was used up, else it goes to
// the incremental search, else to the focused cell's editor. 0 in key marks it as used.
void TlxCustomGridTableController::KeyPress(char16_t& key) {
  if (skip_next_key_press_) {
    skip_next_key_press_ = false;
    key = 0;
    return;
  }
  const char16_t char_of_record_key = char_of_record_key_;
  char_of_record_key_ = 0;
  if (char_of_record_key != 0 && key == char_of_record_key) {
    key = 0;
    return;
  }
  const bool printable = key >= 32 && key != 127;
  if (!printable && key != VK_BACK)
    return;
  TlxCustomGridTableItem* item = GetIncSearchingItem();
  // A searchable item wins over opening an editor. Backspace ends here without a change, as an
  // active search has already shortened its text when the key went down.
  if (item != nullptr && item->CanIncSearch() && !DataModel()->IsEditing()) {
    if (key != VK_BACK) {
      const char16_t text[1] = {key};
      IncSearch(IncSearchingText() + Utf16ToUtf8(std::u16string_view(text, 1)));
    }
    key = 0;
    return;
  }
  if (key == VK_BACK || !FocusedRecordHasCells() || FocusedItem() == nullptr || IsEditing())
    return;
  // The key is cleared before the editor opens, and the character is handed over separately, so
  // that the editor gets it and nobody handles it twice.
  const char16_t typed = key;
  key = 0;
  EditingController()->ShowEditByKey(FocusedItem(), typed);
}

// --- scrolling while items are moved --------------------------------------------

void TlxCustomGridTableController::StartScrollTimer(TlxDirection direction) {
  if (direction == dirNone || !CanScroll(direction)) {
    StopScrollTimer();
    return;
  }
  // A repeated request for the same direction must not restart the timer, or steady mouse moves
  // would keep its tick from coming.
  if (direction == scroll_direction_ && scroll_timer_.Active())
    return;
  scroll_direction_ = direction;
  scroll_timer_.Start(GetScrollInterval(direction), [this] { ScrollTimerFired(scroll_timer_.Get()); });
}

void TlxCustomGridTableController::StopScrollTimer() {
  scroll_direction_ = dirNone;
  scroll_timer_.Stop();
}

void TlxCustomGridTableController::ScrollTimerFired(TObject* /*sender*/) {
  // The end may have been reached since the last tick, and then the timer stops itself. Otherwise
  // the dragged object is told before and after the step, so it can take its drawing off the
  // screen while the pixels move.
  if (!CanScroll(scroll_direction_)) {
    StopScrollTimer();
    return;
  }
  TlxCustomGridDragAndDropObject* object = DragAndDropObject();
  if (object != nullptr)
    object->BeforeScrollStep();
  DoScroll(scroll_direction_);
  if (object != nullptr)
    object->AfterScrollStep();
}

void TlxCustomGridTableController::RequestGridModeBufferSync() {
  if (!DataController()->IsGridMode())
    return;
  grid_mode_sync_pending_ = true;
  // The timer's first tick comes from the message loop, after the view
  // info that asked has finished its calculation.
  if (!grid_mode_sync_timer_.Active())
    grid_mode_sync_timer_.Start(1, [this] { GridModeSyncTimerFired(grid_mode_sync_timer_.Get()); });
  else
    grid_mode_sync_timer_.Get()->SetEnabled(true);
}

void TlxCustomGridTableController::RecordsAreaMeasured(int32_t row_height, int32_t client_height) {
  // Equal sizes ask for nothing, so a layout that follows a buffer update does not ask for the
  // next one. A row height of 0 is not taken as settled and asks again.
  if (row_height == last_data_row_height_ && client_height == last_client_height_ && row_height != 0)
    return;
  last_data_row_height_ = row_height;
  last_client_height_ = client_height;
  RequestGridModeBufferSync();
}

void TlxCustomGridTableController::GridModeSyncTimerFired(TObject* /*sender*/) {
  // The timer stops here; it is freed with the next request or the
  // controller, not from inside its own event.
  if (grid_mode_sync_timer_.Active())
    grid_mode_sync_timer_.Get()->SetEnabled(false);
  if (!grid_mode_sync_pending_)
    return;
  // Cleared before the update, so that a request made during it is kept for another tick.
  grid_mode_sync_pending_ = false;
  if (auto* extensions = dynamic_cast<IlxGridDataControllerExtensions*>(DataController()))
    extensions->UpdateGridModeBufferCount();
}

// --- focus of the site ----------------------------------------------------------

void TlxCustomGridTableController::DoEnter() {
  if (allow_check_edit_)
    check_edit_pending_ = true;
}

void TlxCustomGridTableController::DoExit() {
  // An untouched new record is dropped on leaving; in other cases the pending values go to the
  // data.
  if (IsCancelOnExit())
    DataModel()->Cancel();
  else
    DataModel()->UpdateData();
}

// The focused record is drawn selected only in the grid's focused view.
void TlxCustomGridTableController::ViewFocused() {
  TlxCustomGridController::ViewFocused();
  InvalidateFocusedRecord();
}

void TlxCustomGridTableController::ViewLostFocus() {
  TlxCustomGridController::ViewLostFocus();
  IlxViewDataModel* model = DataModel();
  // Applies when the one selected record is the focused one, so that a selection of several
  // records, or of another one, outlives the loss of focus.
  if (TableView()->OptionsSelection()->UnselectFocusedRecordOnExit() && MultiSelect() && model->GetSelectedCount() == 1)
    if (TlxCustomGridRecord* record = GetFocusedRecord(); record != nullptr && record->Selected())
      record->SetSelected(false);
  InvalidateFocusedRecord();
}

void TlxCustomGridTableController::ControlFocusChanged() {
  TlxCustomGridController::ControlFocusChanged();
  InvalidateSelection();
}

bool TlxCustomGridTableController::MayFocusOnClickAt(int32_t x, int32_t y) {
  // The press opened the editor on its cell and the editor took the focus
  // (the press goes on into it: a check box toggles by one click): the
  // site's focusing at the end of the press must not close it again.
  if (editing_controller_ != nullptr && editing_controller_->TakePressOpenedEdit() &&
      !editing_controller_->CanFocusSite())
    return false;
  // A click on the navigator leaves the focus in an open editor.
  if (Site() != nullptr && Site()->Focused() && IsEditing()) {
    TlxCustomGridHitTest* hit_test = HitTestAt(x, y);
    if (hit_test != nullptr && hit_test->GetHitTestCode() == 1)
      return false;
  }
  return TlxCustomGridController::MayFocusOnClickAt(x, y);
}

bool TlxCustomGridTableController::EditorRefusedToLeave() {
  // All four have to hold. The focus still being in the editor is the sign that it was not left.
  return editing_controller_ != nullptr && editing_controller_->IsEditing() &&
         editing_controller_->IsErrorOnEditExit() && editing_controller_->EditHasFocus();
}

// False keeps the focus in the open editor. With an editor shown permanently that is the rule;
// otherwise the editor is validated first, and a value it refuses holds the focus where it is.
bool TlxCustomGridTableController::WantsFocus() {
  if (Site() == nullptr || !Site()->Focused() || !IsEditing())
    return true;
  if (TableView()->OptionsBehavior()->AlwaysShowEditor())
    return false;
  TlxCustomEdit* edit = editing_controller_->Edit();
  return edit == nullptr || edit->ValidateEdit(true);
}

// --- dialog characters ------------------------------------------------------------

namespace {

bool RecordTakesDialogChar(TlxCustomGridRecord* record, char16_t ch) {
  return record != nullptr && record->ViewInfo() != nullptr && record->ViewInfo()->ProcessDialogChar(ch);
}

}  // namespace

bool TlxCustomGridTableController::ProcessDialogChar(char16_t ch) {
  return RecordTakesDialogChar(GetFocusedRecord(), ch) || TlxCustomGridController::ProcessDialogChar(ch);
}

bool TlxCustomGridTableController::ProcessDetailDialogChar(TlxCustomGridView* detail_view, char16_t ch) {
  if (TlxCustomGridController::ProcessDetailDialogChar(detail_view, ch))
    return true;
  const int32_t master_row = detail_view->MasterRowIndex();
  TlxCustomGridTableViewData* view_data = TableView()->ViewData();
  if (master_row < 0 || master_row >= view_data->RecordCount())
    return false;
  return RecordTakesDialogChar(view_data->Records(master_row), ch);
}

void TlxCustomGridTableController::DetailFocused(TlxCustomGridView* detail_view) {
  // The master's focused row follows the detail without scrolling the master view or focusing it,
  // which would take the focus straight back from the detail.
  TStateScope pulling(ensure_focused_visible_, false);
  SetFocusedRecordIndex(detail_view->MasterRowIndex());
}
