/*
 * Ties a table view's items to its data controller, its table controller and its layout. Data
 * changes arrive in UpdateControl, which hands them by kind to methods that refresh records, queue
 * change objects or repaint single records, and then refreshes the navigators. The view deletes
 * the items in items_; the visible and filterable lists are derived from it and are rebuilt when
 * items change. Assigning and restoring run between a begin and an end call, and indexes parked in
 * that time are applied at the end. Program handlers may run inside these steps, so the order of
 * unlinking and the liveness checks matter.
 */
#include "grid/record_view/table_view_win.h"

#include <algorithm>
#include <optional>

#include "data/controller/data_controller.h"
#include "data/controller/data_search.h"
#include "data/controller/update_control_info.h"
#include "editors/kinds/filter/filter_control_dialog_win.h"
#include "editors/kinds/filter/filter_dialog_win.h"
#include "grid/filtering/grid_date_range.h"
#include "grid/filtering/grid_filter_value_list.h"
#include "grid/filtering/table_filtering.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/framework/grid_stored_values.h"
#include "grid/framework/grid_strings.h"
#include "grid/framework/grid_view_info_win.h"
#include "grid/navigator/grid_navigator_win.h"
#include "grid/record_view/grid_clipboard_text.h"
#include "grid/record_view/grid_data_controller_win.h"
#include "grid/record_view/grid_editing_controller_win.h"
#include "grid/record_view/grid_item_order.h"
#include "grid/record_view/grid_record_changes_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/record_view/table_controller_win.h"
#include "grid/record_view/table_items_win.h"
#include "grid/record_view/table_options_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "platform/rtl/class_cast.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/uncaught_errors.h"
#include "platform/toolkit/clipboard.h"
#include "platform/toolkit/message_dialog.h"
#include "ui/foundation/base/hex_text.h"
#include "ui/foundation/base/unit_routines.h"

// --- the view as its filtering objects see it ------------------------------------------------------

namespace {

// The filtering objects are portable and reach the view only through this
// link, which the view owns.
class TTableViewFilteringLink : public TObject, public IlxGridTableFilteringView {
 public:
  // A plain reference is enough: the view makes the link in its own constructors and holds it, so
  // the view outlasts it.
  explicit TTableViewFilteringLink(TlxCustomGridTableView& view) : view_(view) {}

  TlxDataFilterCriteria& ViewFilter() override { return view_.DataController()->Filter(); }
  TlxDataFilterCriteria* CreateFilterCriteria() override { return view_.DataController()->CreateFilterCriteria(); }
  void OptionsChanged(TlxGridOptionsChange change) override {
    // The cast carries the number over unchanged, so the two enumerations must agree in value. A
    // kind added to one needs the same value in the other.
    view_.Changed(static_cast<TlxGridViewChangeKind>(change));
  }
  TlxGridFilterBox& ViewFilterBox() override { return *view_.FilterBox(); }
  void ItemMRUItemsCountChanged(int32_t count) override {
    // Items without a data binding have no value list of their own and are passed over.
    for (int32_t i = 0; i < view_.ItemCount(); ++i)
      if (TlxGridItemDataBinding* binding = view_.Items(i)->DataBinding())
        binding->FilterMRUValueItems()->SetMaxCount(count);
  }
  bool HasItems() const override { return view_.ItemCount() > 0; }
  void ItemsDateTimeGroupingChanged() override {
    // One bracket around the whole loop, so that regrouping many items ends in one update instead
    // of one for each item.
    TUpdateScope end_update(view_);
    for (int32_t i = 0; i < view_.ItemCount(); ++i)
      view_.Items(i)->DateTimeGroupingChanged();
  }
  void FilterValuesChanged() override { view_.DataController()->Refresh(); }
  bool DoFilterDialogShow(TlxCustomGridTableItem* item) override { return view_.DoFilterDialogShow(item); }
  bool DoFilterCustomization() override { return view_.DoFilterCustomization(); }
  bool FilterNeedsFilterBuilder(const TlxFilterCriteria& filter) override { return lxFilterNeedsFilterBuilder(filter); }
  bool DialogOffersItemOperators(TlxCustomGridTableItem& item, const TlxFilterCriteria& filter) override {
    // The value type comes from the binding and is null for an unbound item, so the dialog's
    // routine has to accept a null type.
    TlxGridItemDataBinding* binding = item.DataBinding();
    return lxFilterDialogOffersOperators(filter, &item, item.GetProperties(),
                                         binding != nullptr ? binding->GetValueTypeClass() : nullptr);
  }
  void ShowFilterBuilderDialog(std::function<void()> apply) override;
  bool ShowCustomFilterDialog(TlxCustomGridTableItem& item) override;

 private:
  // Null when the view is not in a grid. Both dialogs get the font as a pointer for that reason.
  const TFont* GridFont() const {
    TlxCustomGrid* grid = view_.Grid();
    return grid != nullptr ? &grid->Font() : nullptr;
  }

  TlxCustomGridTableView& view_;
};

void TTableViewFilteringLink::ShowFilterBuilderDialog(std::function<void()> apply) {
  // An empty apply leaves on_apply empty as well, so the dialog can tell that there is nobody to
  // notify. Wrapping it regardless would give a handler that looks set and throws
  // std::bad_function_call when called.
  TNotifyEvent on_apply;
  if (apply)
    on_apply = [apply = std::move(apply)](TObject* /*sender*/) { apply(); };
  lxShowFilterBuilderDialog(&view_, view_.LookAndFeel(), clDefault, GridFont(), std::string(),
                            view_.OnFilterControlDialogShow, on_apply);
}

bool TTableViewFilteringLink::ShowCustomFilterDialog(TlxCustomGridTableItem& item) {
  TlxGridItemDataBinding* binding = item.DataBinding();
  // The alternate caption wins when it is set. The clipboard text and the filter control choose
  // the caption by the same rule, so an item goes by one name in all three places.
  const std::string& caption = item.AlternateCaption().empty() ? item.Caption() : item.AlternateCaption();
  return lxShowCustomFilterDialog(view_.DataController()->Filter(), &item, item.GetProperties(), GridFont(),
                                  view_.LookAndFeel(), binding != nullptr ? binding->GetValueTypeClass() : nullptr,
                                  caption);
}

}  // namespace

// --- construction --------------------------------------------------------------------------------

TlxCustomGridTableView::TlxCustomGridTableView(TComponent* owner)
    : TlxCustomGridView(owner), filtering_link_(std::make_unique<TTableViewFilteringLink>(*this)) {}

TlxCustomGridTableView::TlxCustomGridTableView(TlxCustomGrid* control, bool cloned)
    : TlxCustomGridView(control, cloned), filtering_link_(std::make_unique<TTableViewFilteringLink>(*this)) {}

// The order matters: the view is marked as going, the drag lets go of its records, synchronization
// stops, and then the items are deleted. The last step is wrapped because an exception leaving a
// destructor would end the program.
TlxCustomGridTableView::~TlxCustomGridTableView() {
  // The items move the focus as they go: marked as going first, the view
  // tells no handler of it.
  Destroying();
  // A drag may wait to open one of the records going with the view.
  if (TlxCustomGridTableController* controller = TableControllerIfAny())
    controller->ForgetRecordsUnderDrag();
  // Removing an item ends in Synchronize, so synchronization is stopped before the items go;
  // otherwise their removal could be carried over to other views.
  StopSynchronization();
  // The data controller's update bracket ends: it may sort and group again.
  RunReportingErrors([this] { ClearItems(); });
}

// --- items ---------------------------------------------------------------------------------------

TlxCustomGridTableItem* TlxCustomGridTableView::CreateItem() {
  // The item is held by a unique_ptr until it is initialized and added, so an exception on the way
  // frees it. After release the view is responsible for it and deletes it in ClearItems.
  std::unique_ptr<TlxCustomGridTableItem> item = lxCreatePart<TlxCustomGridTableItem>(GetItemClass(), Owner());
  item->Initialize();
  AddItem(item.get());
  return item.release();
}

// An ID stays with its item when items are reordered, unlike the index. That is why assigning
// layouts and restoring stored items look items up by ID.
TlxCustomGridTableItem* TlxCustomGridTableView::FindItemByID(int32_t id) const {
  for (TlxCustomGridTableItem* item : items_)
    if (item->ID() == id)
      return item;
  return nullptr;
}

TlxCustomGridTableItem* TlxCustomGridTableView::FindItemByName(const std::string& name) const {
  for (TlxCustomGridTableItem* item : items_)
    if (item->Name() == name)
      return item;
  return nullptr;
}

TlxCustomGridTableItem* TlxCustomGridTableView::FindItemByStoredName(const std::string& name) const {
  // Without a storing name the stored name is the component name itself. With one, the item's ID
  // is read out of the stored name, and a negative result means that the name holds no ID, so
  // nothing is found.
  if (StoringName().empty())
    return FindItemByName(name);
  const int32_t id = lxStoredItemID(name);
  return id < 0 ? nullptr : FindItemByID(id);
}

int32_t TlxCustomGridTableView::GetNextID() { return ids_.Take(); }

void TlxCustomGridTableView::ReleaseID(int32_t id) { ids_.Release(id); }

void TlxCustomGridTableView::ClearItems() {
  if (items_.empty()) {
    // Even with no items the ID counter starts over, so the next item gets an ID as in a new view.
    ids_.Reset();
    return;
  }
  TUpdateScope end_update(*this);
  // While this flag is set, RemoveItem does not hide the items one by one and
  // RefreshFilterableItems does nothing, which spares that work for each item deleted.
  TStateScope destroying(destroying_items_, true);
  // The loop comes to an end because deleting an item takes it out of items_ through RemoveItem.
  // An item that did not unlink itself would be deleted twice.
  while (!items_.empty())
    delete items_.back();
  ids_.Reset();
}

void TlxCustomGridTableView::RefreshFilterableItems() {
  if (destroying_items_ || GetIsDestroying())
    return;
  filterable_items_.clear();
  for (TlxCustomGridTableItem* item : items_)
    if (item->GetFilterable())
      filterable_items_.push_back(item);
}

// Must be paired with EndAssignItems; callers use a scope exit so that an exception cannot leave
// assigning_items_ set. The pending lists are emptied first, so nothing parked by an earlier run
// is applied again.
void TlxCustomGridTableView::BeginAssignItems() {
  CreatePendingItemLists();
  assigning_items_ = true;
}

void TlxCustomGridTableView::EndAssignItems() {
  // The flag is cleared before the parked indexes are applied, so the setters called from there
  // take effect rather than being parked once more. The second flag marks this closing phase and
  // falls back by itself, also on an exception.
  assigning_items_ = false;
  TStateScope after(after_assigning_items_, true);
  ApplyPendingItemLists();
}

// Group and sort indexes are parked in separate lists because an item can have both, with
// different positions in each.
void TlxCustomGridTableView::ParkGroupIndex(TlxCustomGridTableItem* item, int32_t index) {
  lxParkGridItem(pending_grouped_items_, item, index);
}

void TlxCustomGridTableView::ParkSortIndex(TlxCustomGridTableItem* item, int32_t index) {
  lxParkGridItem(pending_sorted_items_, item, index);
}

void TlxCustomGridTableView::ParkRestoringIndex(TlxCustomGridTableItem* item, int32_t index) {
  // Clamped again here, so no caller can make the list outgrow the items.
  if (items_.empty())
    return;
  // With five items an index of 9 becomes 4 and one of -1 becomes 0. The early return is needed
  // too: with no items the upper bound would be -1, below the lower one, which std::clamp does not
  // allow.
  lxParkGridItem(restoring_items_, item, std::clamp(index, 0, ItemCount() - 1));
}

void TlxCustomGridTableView::ApplyRestoringIndexes() {
  // The list is taken over into a local one, so the loop does not depend on restoring_items_ while
  // items move. The clear that follows is there because a moved-from vector is not guaranteed to
  // be empty.
  std::vector<TlxCustomGridTableItem*> order = std::move(restoring_items_);
  restoring_items_.clear();
  // Slots are applied from low to high, so with no empty slots a placed item is not shifted by the
  // later ones. With items A, B, C and slots C, A, B, moving C to 0 gives C, A, B, and the other
  // two are then in place. Empty slots and items that have left the view are skipped.
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i] != nullptr && order[i]->GridView() == this)
      ChangeItemIndex(order[i], static_cast<int32_t>(i));
}

// Makes this view's items match the source by ID: a known item is reused, a missing one is
// created, and the surplus is deleted. Reusing keeps pointers to the surviving items valid.
void TlxCustomGridTableView::AssignItems(const TlxCustomGridTableView* source) {
  if (source == nullptr)
    return;
  BeginAssignItems();
  TScopeExit end_assign([this] { EndAssignItems(); });
  for (int32_t i = 0; i < source->ItemCount(); ++i) {
    TlxCustomGridTableItem* source_item = source->Items(i);
    TlxCustomGridTableItem* item = FindItemByID(source_item->ID());
    if (item == nullptr) {
      item = CreateItem();
      // AddItem has given the new item the next free ID. It is replaced by the source's, so that
      // later lookups by ID match between the two views.
      item->SetID(source_item->ID());
    }
    // Each matched item is moved to its source position before it is assigned. After the loop the
    // source's items fill the front of the list, and whatever is left over stands behind them.
    ChangeItemIndex(item, i);
    item->Assign(source_item);
  }
  // The surplus is at the end by now, so deleting from the back takes just the items the source
  // does not have.
  while (ItemCount() > source->ItemCount())
    delete items_.back();
  // The counter continues from the source's next ID, so an item added later here does not take an
  // ID that came over from the source.
  ids_.Reset(source->NextID());
}

void TlxCustomGridTableView::DoNavigatorButtonAction(int32_t button_index) {
  TlxCustomDataController* controller = DataController();
  IlxViewDataModel* model = DataModel();
  // The moves of the data controller hold the events they raise until it is
  // done; the page steps lay the view out as they go, and deleting and
  // filtering ask in a dialog, so those hold their own moves.
  const bool holds_changes = button_index != nbiPriorPage && button_index != nbiNextPage && button_index != nbiDelete &&
                             button_index != nbiFilter;
  // When filled, this lives until the method returns, so the held changes are let go after the
  // switch and not inside a case. It is an optional because four of the buttons must run without
  // it.
  std::optional<TlxGridChangesHeld> held;
  if (holds_changes)
    held.emplace(this);
  switch (button_index) {
    case nbiFirst:
      model->GotoFirst();
      break;
    case nbiPriorPage:
      // Paging is the table controller's work, since a page depends on the layout; without such a
      // controller the button does nothing.
      if (TlxCustomGridTableController* table_controller = TableControllerIfAny())
        table_controller->FocusPrevPage(true);
      break;
    case nbiPrior:
      model->GotoPrev();
      break;
    case nbiNext:
      model->GotoNext();
      break;
    case nbiNextPage:
      if (TlxCustomGridTableController* table_controller = TableControllerIfAny())
        table_controller->FocusNextPage(true);
      break;
    case nbiLast:
      model->GotoLast();
      break;
    case nbiInsert:
      // The permission is checked here again, so a press that arrives after the state has changed
      // does not insert a record.
      if (CanInsertRecord())
        model->Insert();
      break;
    case nbiAppend:
      if (CanAppendRecord())
        model->Append();
      break;
    case nbiDelete:
      DeleteByNavigator();
      break;
    case nbiEdit:
      if (CanEditRecord()) {
        // The record enters its edit state first, and then the focused item's editor opens in it.
        // With no focused item the record is still put into editing.
        model->Edit();
        if (focused_item_ != nullptr)
          StartItemEditing(focused_item_->Index());
      }
      break;
    case nbiPost:
      // The open editor's value has to reach the record before the record is posted; the other way
      // round the last typed value would miss the post.
      PostEditValue();
      model->Post();
      break;
    case nbiCancel:
      model->Cancel();
      break;
    case nbiRefresh:
      controller->Refresh();
      break;
    case nbiSaveBookmark:
      controller->SaveBookmark();
      break;
    case nbiGotoBookmark:
      controller->GotoBookmark();
      break;
    case nbiFilter:
      // Null stands for no particular item: the filter as a whole is customized.
      Filtering()->CustomizeFilter(nullptr);
      break;
    default:
      break;
  }
}

void TlxCustomGridTableView::DeleteByNavigator() {
  TlxCustomGridTableController* controller = TableControllerIfAny();
  if (controller == nullptr || !CanDeleteRecord())
    return;
  // The editor's value belongs to the record before the question is asked;
  // the controller asks, and ends quietly when the view goes meanwhile.
  controller->EditingController()->HideEdit(true);
  controller->DeleteSelection();
}

// Null when this view has no master or the master is not a table view, so callers have to test the
// result.
TlxCustomGridRecord* TlxCustomGridTableView::GetMasterRecord() const {
  auto* master = dynamic_cast<TlxCustomGridTableView*>(MasterGridView());
  if (master == nullptr)
    return nullptr;
  return master->ViewData()->GetRecordByIndex(MasterRowIndex());
}

void TlxCustomGridTableView::MakeMasterRecordVisible() {
  if (TlxCustomGridRecord* record = GetMasterRecord())
    record->MakeVisible();
}

std::string TlxCustomGridTableView::GetClipboardText(bool copy_all) {
  std::vector<TlxCustomGridTableItem*> items;
  // The items decide which columns are copied and in what order, while the text builder reads the
  // values by item index. That works because UpdateItemIndexes keeps the data controller's fields
  // in step with the items.
  GetItemsForClipboard(items, copy_all);
  std::vector<TlxGridClipboardItem> columns;
  columns.reserve(items.size());
  for (TlxCustomGridTableItem* item : items)
    columns.push_back({item->Index(), item->AlternateCaption().empty() ? item->Caption() : item->AlternateCaption()});
  return lxBuildGridClipboardText(*DataController(), columns, OptionsBehavior()->CopyCaptionsToClipboard(), copy_all);
}

void TlxCustomGridTableView::CopyToClipboard(bool copy_all) { Clipboard()->SetAsText(GetClipboardText(copy_all)); }

void TlxCustomGridTableView::SetFocusedItem(TlxCustomGridTableItem* item) {
  if (focused_item_ == item)
    return;
  TlxCustomGridTableItem* previous = focused_item_;
  // The field is set before the controller is told, so code that runs from the notification
  // already reads the new focused item. The early return above also stops a handler that sets the
  // same item again from looping.
  focused_item_ = item;
  // The controller tells of the change, and only while the view and its
  // form are whole.
  if (TlxCustomGridTableController* controller = TableControllerIfAny())
    controller->FocusedItemChanged(previous);
}

// Takes the first visible item that accepts the focus. If there is none, the focus stays as it is,
// unlike in FocusNextItemAfter, which clears it.
void TlxCustomGridTableView::FocusFirstFocusableItem() {
  for (TlxCustomGridTableItem* item : visible_items_) {
    if (item->CanFocus(nullptr)) {
      SetFocusedItem(item);
      return;
    }
  }
}

// Searches the visible items to the right of the given one and wraps round to the start. If no
// other item can take the focus, the focus is cleared, so it does not stay on an item that is
// leaving.
void TlxCustomGridTableView::FocusNextItemAfter(TlxCustomGridTableItem* item) {
  const auto count = static_cast<int32_t>(visible_items_.size());
  const auto start = std::find(visible_items_.begin(), visible_items_.end(), item);
  const int32_t from = start == visible_items_.end() ? -1 : static_cast<int32_t>(start - visible_items_.begin());
  for (int32_t step = 1; step <= count; ++step) {
    // With four items and the given one at 2, the steps visit 3, 0, 1 and then 2, which is the
    // item itself and is refused. For an item not in the list, from is -1 and the search starts at
    // 0. An empty list skips the loop, so there is no division by zero.
    TlxCustomGridTableItem* candidate = visible_items_[static_cast<size_t>((from + step + count) % count)];
    if (candidate != item && candidate->CanFocus(nullptr)) {
      SetFocusedItem(candidate);
      return;
    }
  }
  SetFocusedItem(nullptr);
}

// --- overridable ---------------------------------------------------------------------------------

void TlxCustomGridTableView::CreatePendingItemLists() {
  pending_grouped_items_.clear();
  pending_sorted_items_.clear();
}

void TlxCustomGridTableView::ApplyPendingItemLists() {
  // Both lists are moved out before any index is set, because the setters may run code that
  // touches the pending lists.
  std::vector<TlxCustomGridTableItem*> grouped = std::move(pending_grouped_items_);
  std::vector<TlxCustomGridTableItem*> sorted = std::move(pending_sorted_items_);
  pending_grouped_items_.clear();
  pending_sorted_items_.clear();
  // Positions are counted anew from 0 in parked order, so gaps in the parked indexes disappear:
  // items parked at 1 and 4 become 0 and 1. Grouping is applied before sorting, and the count
  // starts over for the second list.
  int32_t position = 0;
  for (TlxCustomGridTableItem* item : lxParkedGridItems(grouped))
    item->SetGroupIndex(position++);
  position = 0;
  for (TlxCustomGridTableItem* item : lxParkedGridItems(sorted))
    item->SetSortIndex(position++);
}

bool TlxCustomGridTableView::IsScrollableBy(int32_t /*row_delta*/) {
  // Scrolling the data area needs the records' view info, which lays out
  // the visible records; without it the view recalculates.
  return false;
}

bool TlxCustomGridTableView::CanSelectRecord(int32_t record_index) {
  // Selection is allowed unless a handler says otherwise, so a view without a handler does not
  // restrict it. CanFocusRecord and DoEditing follow the same pattern.
  bool allow = true;
  if (OnCanSelectRecord)
    OnCanSelectRecord(this, ViewData()->GetRecordByIndex(record_index), allow);
  return allow;
}

bool TlxCustomGridTableView::StartItemEditing(int32_t item_index) {
  // A bad index is refused quietly, because the result already tells the caller whether editing
  // began.
  if (item_index < 0 || item_index >= ItemCount())
    return false;
  TlxCustomGridTableItem* item = Items(item_index);
  // The item's cell opens its editor; without a site that has the focus
  // no editor can show, and the record only starts its edit.
  TlxCustomGridTableController* controller = TableControllerIfAny();
  if (TlxGridSite* site = Site(); controller != nullptr && site != nullptr && site->Focused()) {
    TlxGridEditingController* editing = controller->EditingController();
    editing->SetEditingItem(item);
    // SetEditingItem may refuse the item, for example through a handler, so success is read back
    // from the controller and not assumed.
    return editing->EditingItem() == item;
  }
  // Without a focused site the editing controller is not involved, so the item's own permission
  // and the program's OnEditing handler are asked here.
  if (!item->GetEditable() || !DoEditing(item))
    return false;
  return item->StartEditing();
}

int32_t TlxCustomGridTableView::GetLevelIndex() const { return Level() != nullptr ? Level()->Index() : -1; }

void TlxCustomGridTableView::GetItemsForClipboard(std::vector<TlxCustomGridTableItem*>& list, bool /*copy_all*/) {
  GetVisibleItemsForClipboard(list);
}

void TlxCustomGridTableView::GetVisibleItemsForClipboard(std::vector<TlxCustomGridTableItem*>& list) {
  // The visible items are handed out as a copy in display order, so the caller can change its list
  // without harming the view's.
  list = visible_items_;
}

bool TlxCustomGridTableView::HasEqualHeightRecords() {
  // Either automatic cell heights or a height handler can make one record taller than the next, so
  // equal heights are promised only when both are absent.
  return !OptionsView()->CellAutoHeight() && !static_cast<bool>(OnGetCellHeight);
}

bool TlxCustomGridTableView::RecordHeightDependsOnData() {
  if (OptionsView()->CellAutoHeight() || OnGetCellHeight)
    return true;
  // A per-record properties handler can give the same item another editor in another record, and
  // with it another height. One such item is enough for RecordChanged to lay the view out again
  // instead of repainting one record.
  return std::any_of(items_.begin(), items_.end(),
                     [](TlxCustomGridTableItem* item) { return static_cast<bool>(item->OnGetProperties); });
}

bool TlxCustomGridTableView::RecordHeightDependsOnFocus() {
  // With edit buttons in the focused record alone, its cells have less room for text. Under
  // automatic heights that can change the record's height when the focus moves.
  return OptionsView()->CellAutoHeight() && OptionsView()->ShowEditButtons() == gsebForFocusedRecord;
}

void TlxCustomGridTableView::ScrollData(int32_t row_delta, int32_t /*dx*/, int32_t /*dy*/) {
  // Without a records view info to offset, the data area is laid out anew.
  if (row_delta != 0)
    SizeChanged(false, false);
  else
    LayoutChanged();
}

void TlxCustomGridTableView::PostEditValue() {
  // The in-place editor writes its validated value through the data
  // controller's editing value; without an open editor nothing is posted.
  if (TlxCustomGridTableController* controller = TableControllerIfAny())
    controller->EditingController()->UpdateValue();
}

// Adding an item that is already in this view does nothing, so it is not listed twice. The list
// and the indexes are set up before the data controller is told, since UpdateItemIndexes has to
// find the item at its place.
void TlxCustomGridTableView::AddItem(TlxCustomGridTableItem* item) {
  if (item == nullptr || item->GridView() == this)
    return;
  // A clone's items are as little a part of the form as the clone itself.
  if (IsTransient())
    item->SetTransient(true);
  items_.push_back(item);
  RefreshItemIndexes(item, -1);
  item->SetID(GetNextID());
  DataController()->AddItem(item);
  DataController()->UpdateItemIndexes();
  // The item learns of its view only after it has an index, an ID and a field in the data
  // controller. Showing it comes last, because that can reach code that uses these.
  item->SetGridView(this);
  item->SetVisible(true);
  RefreshFilterableItems();
}

void TlxCustomGridTableView::RemoveItem(TlxCustomGridTableItem* item) {
  // An item that is not listed here, or was removed before, is left alone, so removal can safely
  // be asked for more than once.
  if (std::find(items_.begin(), items_.end(), item) == items_.end())
    return;
  {
    TUpdateScope end_update(*this);
    // The item may be on its way out: the view lets go of it on every way
    // out of this bracket, before the bracket's end refilters and re-sorts
    // without it. What runs before (the focus moved on, an editor closed)
    // and that end may run a program's handler, which may raise.
    TScopeExit unlink([this, item] { UnlinkItem(item); });
    if (OptionsBehavior() != nullptr && OptionsBehavior()->IncSearchItem() == item)
      OptionsBehavior()->SetIncSearchItem(nullptr);
    // An editor open on the item closes without its value.
    if (TlxCustomGridTableController* controller = TableControllerIfAny())
      controller->EditingController()->ItemRemoved(item);
    // The item is still in visible_items_ at this point, so the focus can move to the neighbour
    // that follows it. After the unlinking its position would be lost.
    if (focused_item_ == item)
      FocusNextItemAfter(item);
    if (!destroying_items_)
      item->SetVisible(false);
  }
  // The visible indexes of the remaining items are renumbered after the bracket has closed, and
  // the linked views are synchronized last, with the item already gone.
  RefreshVisibleItemsList();
  Synchronize(true);
}

// Runs no program code: the data controller's own bracket is inside the
// view's, which tells of the change when it ends.
void TlxCustomGridTableView::UnlinkItem(TlxCustomGridTableItem* item) {
  std::erase(items_, item);
  std::erase(visible_items_, item);
  std::erase(restoring_items_, item);
  // Slots in the pending lists are blanked, not erased, so the other items keep the positions they
  // were parked at.
  for (auto* list : {&pending_grouped_items_, &pending_sorted_items_})
    std::replace(list->begin(), list->end(), item, static_cast<TlxCustomGridTableItem*>(nullptr));
  // A focus handler that raised left the focus on the item.
  if (focused_item_ == item)
    focused_item_ = nullptr;
  // An index of -1 marks an item that is in no list, so it does not pass for a member of the view
  // by a leftover number.
  item->AssignIndex(-1);
  item->AssignVisibleIndex(-1);
  RefreshItemIndexes(item, -1);
  // The data controller drops the item's field first and then renumbers the rest to match items_.
  // Renumbering earlier would still count the removed field.
  DataController()->RemoveItem(item);
  DataController()->UpdateItemIndexes();
  item->SetGridView(nullptr);
  // Recent filters that named only this item may be empty now, so the list is cleaned after the
  // data controller has let go of the item. The list may itself be gone when the view is being
  // taken apart.
  if (filtering_ != nullptr)
    filtering_->MRUItems().DeleteEmptyFilters();
  ReleaseID(item->ID());
  RefreshFilterableItems();
}

void TlxCustomGridTableView::ChangeItemIndex(TlxCustomGridTableItem* item, int32_t new_index) {
  const int32_t old_index = item->Index();
  // False means that nothing moved, so the indexes and the data controller need no update.
  if (!lxMoveGridItem(items_, item, new_index))
    return;
  RefreshItemIndexes(item, old_index);
  if (item->GetActuallyVisible())
    RefreshVisibleItemsList();
  // The fields follow the items, so values are read by the new index.
  DataController()->UpdateItemIndexes();
}

void TlxCustomGridTableView::RefreshItemIndexes(TlxCustomGridTableItem* /*item*/, int32_t /*old_index*/) {
  // All indexes are set again from the list order, whatever item moved. The parameters are there
  // for overrides that want to know which item moved and from where.
  for (size_t i = 0; i < items_.size(); ++i)
    items_[i]->AssignIndex(static_cast<int32_t>(i));
}

void TlxCustomGridTableView::ItemVisibilityChanged(TlxCustomGridTableItem* item, bool visible) {
  if (!visible) {
    TlxDataControllerSearch& search = DataController()->Search();
    // A search runs in one item. If that item is hidden, the search is cancelled, since its match
    // could no longer be seen.
    if (search.IsSearching() && search.SearchItemIndex() == item->Index())
      search.Cancel();
  }
  RefreshVisibleItemsList();
  SizeChanged(false, false);
  if (visible) {
    // A newly shown item takes the focus only when nothing has it, so showing a column does not
    // pull the user away from the current cell.
    if (focused_item_ == nullptr && item->CanFocus(nullptr))
      SetFocusedItem(item);
  } else if (focused_item_ == item) {
    FocusNextItemAfter(item);
  }
  // The customization form lists exactly the hidden items.
  if (TlxCustomGridController* controller = Controller())
    controller->RefreshCustomizationFormItems();
}

// Visible indexes count the shown items only. With A shown, B hidden and C shown, the indexes
// become 0, -1 and 1.
void TlxCustomGridTableView::RefreshVisibleItemsList() {
  visible_items_.clear();
  for (TlxCustomGridTableItem* item : items_) {
    if (item->GetActuallyVisible()) {
      item->AssignVisibleIndex(static_cast<int32_t>(visible_items_.size()));
      visible_items_.push_back(item);
    } else {
      item->AssignVisibleIndex(-1);
    }
  }
}

const TClass* TlxCustomGridTableView::GetItemDataBindingClass() const {
  auto* extensions = dynamic_cast<IlxGridDataControllerExtensions*>(DataController());
  return extensions != nullptr ? extensions->GetItemDataBindingClass() : nullptr;
}

// Items are told first, so what they keep about the old data is refreshed before the queued change
// is handled. An open editor then reloads its value, and linked views are synchronized last.
void TlxCustomGridTableView::DataChanged() {
  if (TlxCustomGridTableController* controller = TableControllerIfAny())
    controller->ForgetRecordsUnderDrag();
  for (TlxCustomGridTableItem* item : items_)
    item->DataChanged();
  AddChange(std::make_unique<TlxGridDataChange>(this));
  ReloadEditValue();
  Synchronize(true);
}

void TlxCustomGridTableView::DataLayoutChanged() {
  // The record infos are refreshed before the size change, because the layout is calculated from
  // them. Unlike DataChanged, the items are not told.
  if (ViewData() != nullptr)
    ViewData()->RefreshRecordInfos();
  SizeChanged(false, false);
  ReloadEditValue();
  Synchronize(true);
}

// The checked form of ViewInfo(): null when there is no view info or it is of another class.
// TableControllerIfAny does the same for the controller, for code that can run while the view is
// being built or taken apart.
TlxCustomGridTableViewInfo* TlxCustomGridTableView::TableViewInfoIfAny() const {
  return ClassCast<TlxCustomGridTableViewInfo>(TlxCustomGridView::ViewInfo());
}

TlxCustomGridTableController* TlxCustomGridTableView::TableControllerIfAny() const {
  return dynamic_cast<TlxCustomGridTableController*>(TlxCustomGridView::Controller());
}

void TlxCustomGridTableView::ReloadEditValue() {
  if (TlxCustomGridTableController* controller = TableControllerIfAny())
    controller->EditingController()->UpdateEditValue();
}

bool TlxCustomGridTableView::DoCellClick(TlxCustomGridCellViewInfo* cell, TMouseButton button, TShiftState shift) {
  // The result is false unless a handler sets it, so a click goes on to its normal handling when
  // no handler is attached. The double click and the custom drawing events return their answer in
  // the same way.
  bool handled = false;
  if (OnCellClick)
    OnCellClick(this, cell, button, shift, handled);
  return handled;
}

bool TlxCustomGridTableView::DoCellDblClick(TlxCustomGridCellViewInfo* cell, TMouseButton button, TShiftState shift) {
  bool handled = false;
  if (OnCellDblClick)
    OnCellDblClick(this, cell, button, shift, handled);
  return handled;
}

bool TlxCustomGridTableView::DoEditing(TlxCustomGridTableItem* item) {
  bool allow = true;
  if (OnEditing)
    OnEditing(this, item, allow);
  return allow;
}

void TlxCustomGridTableView::DoTopRecordIndexChanged() {
  if (OnTopRecordIndexChanged)
    OnTopRecordIndexChanged(this);
}

void TlxCustomGridTableView::FilterChanged() {
  if (filtering_ != nullptr)
    filtering_->FilterChanged();
}

void TlxCustomGridTableView::DoFocusedItemChanged(TlxCustomGridTableItem* prev_focused_item,
                                                  TlxCustomGridTableItem* focused_item) {
  if (OnFocusedItemChanged)
    OnFocusedItemChanged(this, prev_focused_item, focused_item);
}

void TlxCustomGridTableView::FocusedRecordChanged(int32_t prev_focused_row, int32_t focused_row,
                                                  bool new_item_record_focusing_changed) {
  // The change is queued here and not told to the program at once. The change object takes the new
  // row before the previous one, the reverse of this method's own parameters.
  AddChange(std::make_unique<TlxGridFocusedRecordChange>(this, new_item_record_focusing_changed, focused_row,
                                                         prev_focused_row));
}

void TlxCustomGridTableView::GroupingChanging() {
  for (TlxCustomGridTableItem* item : items_)
    item->RefreshGroupingDateRanges();
}

void TlxCustomGridTableView::ItemCaptionChanged(TlxCustomGridTableItem* item) {
  // A null item stands for captions in general. A hidden item's caption can still be on show when
  // the item is grouped or filtered, so those cases need a new layout as well; otherwise a
  // property change is enough.
  const bool affects_layout = item == nullptr || item->GetActuallyVisible() || item->GroupIndex() != -1 ||
                              (item->DataBinding() != nullptr && item->DataBinding()->IsFiltered());
  Changed(affects_layout ? vckSize : vckProperty);
}

void TlxCustomGridTableView::ItemValueTypeClassChanged(int32_t item_index) {
  if (item_index >= 0 && item_index < ItemCount())
    Items(item_index)->ValueTypeClassChanged();
}

void TlxCustomGridTableView::RecordChanged(int32_t record_index) {
  // The record under edit is looked up again first, since the steps below rely on it.
  ViewData()->AssignEditingRecord();
  if (RecordHeightDependsOnData()) {
    SizeChanged(false, false);
    ReloadEditValue();
    return;
  }
  // The cheap way is to repaint this one record. If it is not among the view's records, or cannot
  // repaint itself, the whole view is laid out instead, so the change is not missed.
  TlxCustomGridRecord* record = ViewData()->GetRecordByRecordIndex(record_index);
  if (record == nullptr || !record->Invalidate())
    LayoutChanged();
  ReloadEditValue();
}

// A grid data controller holds the stored "Data" until the items it is read
// into exist; the end of loading is that moment.
void TlxCustomGridTableView::DataControllerOwnerLoaded() {
  if (auto* grid_data = dynamic_cast<TlxGridDataController*>(TlxCustomGridView::DataController()))
    grid_data->LoadPendingData();
  else
    TlxCustomGridView::DataControllerOwnerLoaded();
}

void TlxCustomGridTableView::RecordCountChanged() {
  if (TlxCustomGridTableController* controller = TableControllerIfAny())
    controller->ForgetRecordsUnderDrag();
  // The cache's items are of the class their record asks for, which the
  // new records need not share.
  if (TlxCustomGridViewInfoCache* cache = ViewInfoCache())
    cache->SetCount(DataModel()->GetRowCount());
  // The cache and the records are both brought to the new row count before the grid passes the
  // news on, so listeners find a view that agrees with its data.
  ViewData()->Refresh(DataModel()->GetRowCount());
  if (TlxCustomGrid* grid = Grid())
    grid->DispatchNotification(gnkRecordCountChanged, this);
}

void TlxCustomGridTableView::SearchChanged() {
  // The search is shown in the focused record, so that one is repainted and the layout stays as it
  // is.
  if (TlxCustomGridRecord* record = ViewData()->GetRecordByIndex(DataModel()->FocusedRowIndex()))
    record->Invalidate();
}

void TlxCustomGridTableView::SelectionChanged(TlxSelectionChangedInfo* info) {
  // No row list, or an empty one, means that the affected rows are not known, so everything is
  // laid out. Otherwise just the listed rows are repainted, and rows with no record are skipped.
  if (info == nullptr || info->RowIndexCount() == 0) {
    LayoutChanged();
  } else {
    for (int32_t i = 0; i < info->RowIndexCount(); ++i)
      if (TlxCustomGridRecord* record = ViewData()->GetRecordByIndex(info->RowIndexAt(i)))
        record->Invalidate();
  }
  AddSelectionChange();
}

void TlxCustomGridTableView::AddSelectionChange() {
  // Only a move of the data controller holds the event for its end: a
  // program's own grid bracket hears each selection as it is made.
  TlxCustomGrid* grid = Grid();
  if (grid != nullptr && grid->HoldsChangesForMove())
    grid->AddChange(std::make_unique<TlxGridSelectionChange>(this));
  else
    DoSelectionChanged();
}

bool TlxCustomGridTableView::DrawCellSelected(TlxCustomGridRecord* record, TlxCustomGridTableItem* item,
                                              TlxCustomGridCellViewInfo* /*cell*/) {
  // A record without cells, or one whose cells cannot take the focus, is selected as a whole, so
  // the cell does not matter.
  if (record == nullptr || !record->GetHasCells() || !record->CanFocusCells())
    return true;
  const bool focused_cell = record->IsFocused() && item == focused_item_;
  // With inverted selection the whole row is marked except the focused cell, which stands out by
  // being left plain.
  if (OptionsSelection()->InvertSelect())
    return !focused_cell;
  // Without it, single selection marks the focused cell alone, while multiple selection marks the
  // other cells too. A focused cell under edit is left unmarked, so the selection colour does not
  // cover its editor.
  if (!OptionsSelection()->MultiSelect() && !focused_cell)
    return false;
  if (focused_cell && DataModel()->IsEditing())
    return false;
  return true;
}

bool TlxCustomGridTableView::DrawRecordSelected(TlxCustomGridRecord* record, TlxCustomGridTableItem* item,
                                                TlxCustomGridCellViewInfo* cell) {
  // The record must look selected, this cell must take part, and the selection must be shown at
  // all at the moment. DrawSelection is asked last, since it is about the grid and not about this
  // record.
  return record != nullptr && DrawRecordSelectedLook(record) && DrawCellSelected(record, item, cell) && DrawSelection();
}

bool TlxCustomGridTableView::DrawRecordActive(TlxCustomGridRecord* record) {
  return IsGridFocused() || DrawRecordFocused(record);
}

bool TlxCustomGridTableView::DrawRecordFocused(TlxCustomGridRecord* record) {
  return record != nullptr && record->IsFocused() && IsFocused();
}

bool TlxCustomGridTableView::DrawRecordSelectedLook(TlxCustomGridRecord* record) {
  if (record == nullptr)
    return false;
  // With single selection a selected record loses its look when the view loses the focus. With
  // multiple selection it keeps it, so the user still sees which records belong to the set.
  return (record->Selected() && (IsFocused() || OptionsSelection()->MultiSelect())) || DrawRecordFocused(record);
}

// Once the grid loses the focus, the HideSelection option decides whether the selection stays on
// show.
bool TlxCustomGridTableView::DrawSelection() { return IsGridFocused() || !OptionsSelection()->HideSelection(); }

bool TlxCustomGridTableView::CanFocusRecord(int32_t record_index) {
  bool allow = true;
  if (OnCanFocusRecord)
    OnCanFocusRecord(this, ViewData()->GetRecordByIndex(record_index), allow);
  return allow;
}

bool TlxCustomGridTableView::DoCustomDrawCell(TlxCanvas* canvas, TlxGridTableDataCellViewInfo* view_info) {
  bool done = false;
  if (OnCustomDrawCell)
    OnCustomDrawCell(this, canvas, view_info, done);
  return done;
}

bool TlxCustomGridTableView::DoCustomDrawPartBackground(TlxCanvas* canvas, TlxCustomGridCellViewInfo* view_info) {
  bool done = false;
  if (OnCustomDrawPartBackground)
    OnCustomDrawPartBackground(this, canvas, view_info, done);
  return done;
}

void TlxCustomGridTableView::DoEditChanged(TlxCustomGridTableItem* item) {
  if (OnEditChanged)
    OnEditChanged(this, item);
}

void TlxCustomGridTableView::DoEditKeyDown(TlxCustomGridTableItem* item, TlxCustomEdit* edit, uint16_t& key,
                                           TShiftState shift) {
  if (OnEditKeyDown)
    OnEditKeyDown(this, item, edit, key, shift);
}

void TlxCustomGridTableView::DoEditKeyPress(TlxCustomGridTableItem* item, TlxCustomEdit* edit, char16_t& key) {
  if (OnEditKeyPress)
    OnEditKeyPress(this, item, edit, key);
}

void TlxCustomGridTableView::DoEditKeyUp(TlxCustomGridTableItem* item, TlxCustomEdit* edit, uint16_t& key,
                                         TShiftState shift) {
  if (OnEditKeyUp)
    OnEditKeyUp(this, item, edit, key, shift);
}

void TlxCustomGridTableView::DoEditValueChanged(TlxCustomGridTableItem* item) {
  if (OnEditValueChanged)
    OnEditValueChanged(this, item);
}

void TlxCustomGridTableView::DoGetCellHeight(TlxCustomGridRecord* record, TlxCustomGridTableItem* item,
                                             TlxGridTableDataCellViewInfo* cell_view_info, int32_t& height) {
  if (OnGetCellHeight)
    OnGetCellHeight(this, record, item, cell_view_info, height);
}

void TlxCustomGridTableView::DoInitEdit(TlxCustomGridTableItem* item, TlxCustomEdit* edit) {
  if (OnInitEdit)
    OnInitEdit(this, item, edit);
}

void TlxCustomGridTableView::DoInitEditValue(TlxCustomGridTableItem* item, TlxCustomEdit* edit, Variant& value) {
  if (OnInitEditValue)
    OnInitEditValue(this, item, edit, value);
}

bool TlxCustomGridTableView::DoFilterCustomization() {
  bool done = false;
  if (OnFilterCustomization)
    OnFilterCustomization(this, done);
  return done;
}

bool TlxCustomGridTableView::DoFilterDialogShow(TlxCustomGridTableItem* item) {
  bool done = false;
  if (OnFilterDialogShow)
    OnFilterDialogShow(this, item, done);
  return done;
}

void TlxCustomGridTableView::DoFocusedRecordChanged(int32_t prev_focused_row, int32_t focused_row,
                                                    bool new_item_record_focusing_changed) {
  // A subscriber told first may free the view.
  TlxGridViewWatch watch(this);
  // The grid's subscribers hear of the change before the program's handler does, and the handler
  // is not called while the view is loading or going.
  if (TlxCustomGrid* grid = Grid())
    grid->DispatchNotification(gnkFocusedRecordChanged, this);
  if (watch.Alive() && OnFocusedRecordChanged && !IsLoadingOrDestroyingWithOwner())
    OnFocusedRecordChanged(this, ViewData()->GetRecordByIndex(prev_focused_row),
                           ViewData()->GetRecordByIndex(focused_row), new_item_record_focusing_changed);
}

void TlxCustomGridTableView::DoGetDragDropText(TlxCustomGridRecord* record, TlxCustomGridTableItem* item,
                                               std::string& text) {
  // The text is emptied first, so a caller's old content does not remain when there is no record
  // or item. The handler then gets the display text and may replace it.
  text.clear();
  if (record != nullptr && item != nullptr)
    text = record->GetDisplayText(item->Index());
  if (OnGetDragDropText)
    OnGetDragDropText(this, record, item, text);
}

void TlxCustomGridTableView::DoInitFilteringDateRanges(TlxCustomGridTableItem* item) {
  if (OnInitFilteringDateRanges)
    OnInitFilteringDateRanges(item, item->FilteringDateRanges());
}

void TlxCustomGridTableView::DoInitGroupingDateRanges(TlxCustomGridTableItem* item) {
  if (OnInitGroupingDateRanges)
    OnInitGroupingDateRanges(item, item->GroupingDateRanges());
}

void TlxCustomGridTableView::DoSelectionChanged() {
  if (OnSelectionChanged && !IsLoadingOrDestroyingWithOwner())
    OnSelectionChanged(this);
}

const TClass* TlxCustomGridTableView::GetDateTimeHandlingClass() const {
  return &TlxCustomGridTableDateTimeHandling::kClass;
}

const TClass* TlxCustomGridTableView::GetFilterBoxClass() const { return &TlxGridFilterBox::kClass; }

const TClass* TlxCustomGridTableView::GetFilteringClass() const { return &TlxCustomGridTableFiltering::kClass; }

const TClass* TlxCustomGridTableView::GetNavigatorButtonsClass() const { return &TlxNavigatorControlButtons::kClass; }

const TClass* TlxCustomGridTableView::GetOptionsCustomizeClass() const {
  return &TlxCustomGridTableOptionsCustomize::kClass;
}

void TlxCustomGridTableView::ApplyBestFit(TlxCustomGridTableItem* item, bool check_sizing, bool fire_event) {
  TUpdateScope end_update(*this);
  if (item != nullptr) {
    item->ApplyBestFit(check_sizing, fire_event);
    return;
  }
  // The loop runs over a copy, because fitting an item can run a handler that shows or hides
  // items, and that would change visible_items_ under the loop.
  for (TlxCustomGridTableItem* visible : std::vector<TlxCustomGridTableItem*>(visible_items_))
    visible->ApplyBestFit(check_sizing, fire_event);
}

// --- view framework ------------------------------------------------------------------------------

const TClass* TlxCustomGridTableView::GetControllerClass() const { return &TlxCustomGridTableController::kClass; }

const TClass* TlxCustomGridTableView::GetPainterClass() const { return &TlxCustomGridTablePainter::kClass; }

const TClass* TlxCustomGridTableView::GetViewDataClass() const { return &TlxCustomGridTableViewData::kClass; }

const TClass* TlxCustomGridTableView::GetViewInfoCacheClass() const { return &TlxCustomGridTableViewInfoCache::kClass; }

const TClass* TlxCustomGridTableView::GetViewInfoClass() const { return &TlxCustomGridTableViewInfo::kClass; }

const TClass* TlxCustomGridTableView::GetBackgroundBitmapsClass() const {
  return &TlxCustomGridTableBackgroundBitmaps::kClass;
}

const TClass* TlxCustomGridTableView::GetOptionsBehaviorClass() const {
  return &TlxCustomGridTableOptionsBehavior::kClass;
}

const TClass* TlxCustomGridTableView::GetOptionsDataClass() const { return &TlxCustomGridTableOptionsData::kClass; }

const TClass* TlxCustomGridTableView::GetOptionsSelectionClass() const {
  return &TlxCustomGridTableOptionsSelection::kClass;
}

const TClass* TlxCustomGridTableView::GetOptionsViewClass() const { return &TlxCustomGridTableOptionsView::kClass; }

const TClass* TlxCustomGridTableView::GetStylesClass() const { return &TlxCustomGridTableViewStyles::kClass; }

void TlxCustomGridTableView::CreateOptions() {
  // The base options come first, then the filtering parts. DestroyOptions takes them down in the
  // opposite order, so a part goes before those made ahead of it.
  TlxCustomGridView::CreateOptions();
  // The filtering objects are made by class with the link as owner.
  auto* link = dynamic_cast<TObject*>(filtering_link_.get());
  date_time_handling_ = lxCreatePart<TlxCustomGridTableDateTimeHandling>(GetDateTimeHandlingClass(), link);
  filter_box_ = lxCreatePart<TlxGridFilterBox>(GetFilterBoxClass(), link);
  filtering_ = lxCreatePart<TlxCustomGridTableFiltering>(GetFilteringClass(), link);
  options_customize_ = lxCreatePart<TlxCustomGridTableOptionsCustomize>(GetOptionsCustomizeClass(), this);
}

void TlxCustomGridTableView::DestroyOptions() {
  options_customize_.reset();
  filtering_.reset();
  filter_box_.reset();
  date_time_handling_.reset();
  TlxCustomGridView::DestroyOptions();
}

void TlxCustomGridTableView::CreateHandlers() {
  items_.clear();
  visible_items_.clear();
  filterable_items_.clear();
  // The notifier is made before the base handlers and destroyed after them, so it is there for as
  // long as they exist.
  navigator_notifier_ = std::make_unique<TlxNavigatorControlNotifier>();
  TlxCustomGridView::CreateHandlers();
  navigator_buttons_ = std::make_unique<TlxNavigatorControlButtons>();
  // The buttons ask for their data source when they need it and get the view itself, which answers
  // as IlxNavigator.
  navigator_buttons_->OnGetDataSource = [this](TlxCustomNavigatorButtons*) -> IlxNavigator* { return this; };
  // The view asks before deleting itself (the controller's confirmation).
  navigator_buttons_->SetDefaultConfirmDelete(false);
  // The view info is already there when the buttons are made, so it is told of them here.
  if (auto* view_info = TableViewInfoIfAny())
    view_info->AttachNavigatorButtons(true);
}

void TlxCustomGridTableView::DestroyHandlers() {
  // The items go first, because unlinking them needs the data controller and the table controller,
  // which the base call may take down.
  ClearItems();
  navigator_buttons_.reset();
  TlxCustomGridView::DestroyHandlers();
  navigator_notifier_.reset();
}

bool TlxCustomGridTableView::GetStoredProperties(TStrings* properties) {
  const bool stores_filter = (StorageOptions() & gsoFilter) != 0;
  const int32_t mru_count = filtering_ != nullptr ? filtering_->MRUItems().GetCount() : 0;
  const bool mru_list = filtering_ != nullptr && filtering_->MRUItemsList();
  // The names depend on whether filters are stored and on how many recent filters there are, so
  // the list is made anew for each save.
  for (const std::string& name : lxTableViewStoredPropertyNames(stores_filter, mru_list, mru_count))
    properties->Add(name);
  return TlxCustomGridView::GetStoredProperties(properties);
}

void TlxCustomGridTableView::GetStoredPropertyValue(const std::string& name, Variant& value) {
  TlxDataFilterCriteria& filter = DataController()->Filter();
  if (name == "FilterActive") {
    value = Variant(filter.Active());
  } else if (name == "Filter") {
    TMemoryStream stream;
    // Filters are saved in binary form and written as hex text, so they fit into a store that
    // holds plain values. SetStoredPropertyValue turns them back.
    filter.SaveToBinaryStream(stream, 0);
    value = Variant(lxStreamToHexText(&stream));
  } else if (lxIsStoredFilterMRUItemName(name)) {
    const int32_t index = lxStoredFilterMRUItemIndex(name);
    TlxGridFilterMRUItems& items = filtering_->MRUItems();
    // For an index beyond the list, or an entry without a filter, value is left untouched.
    if (index < 0 || index >= items.GetCount() || items.Items(index)->Filter() == nullptr)
      return;
    TMemoryStream stream;
    items.Items(index)->Filter()->SaveToBinaryStream(stream, 0);
    value = Variant(lxStreamToHexText(&stream));
  } else {
    TlxCustomGridView::GetStoredPropertyValue(name, value);
  }
}

void TlxCustomGridTableView::SetStoredPropertyValue(const std::string& name, const Variant& value) {
  TlxDataFilterCriteria& filter = DataController()->Filter();
  if (name == "FilterActive") {
    filter.SetActive(lxStoredBoolean(value, name));
  } else if (name == "Filter") {
    const std::string text = VarToStr(value);
    // Text of five characters or fewer is not taken as a filter, and the present filter stays as
    // it is.
    if (text.size() <= 5)
      return;
    TMemoryStream stream;
    lxStoredHexTextToStream(value, name, stream);
    stream.SetPosition(0);
    filter.LoadFromBinaryStream(stream);
  } else if (lxIsStoredFilterMRUItemName(name)) {
    lxStoredFilterMRUItemIndex(name);
    TMemoryStream stream;
    lxStoredHexTextToStream(value, name, stream);
    stream.SetPosition(0);
    // The recent filter is loaded into criteria of its own, so the view's current filter is not
    // disturbed. The criteria object is freed at the end of this branch.
    std::unique_ptr<TlxDataFilterCriteria> criteria(DataController()->CreateFilterCriteria());
    criteria->LoadFromBinaryStream(stream);
    // An empty filter is dropped by the list itself.
    filtering_->MRUItems().AddFilter(*criteria);
  } else {
    TlxCustomGridView::SetStoredPropertyValue(name, value);
  }
}

TObject* TlxCustomGridTableView::CreateStoredObject(const std::string& object_name, const std::string& class_name) {
  // An item class name leads to a new item; otherwise the summary is asked, if it is being stored,
  // and then the base view. A summary routine that does not know the name returns null, which
  // passes the question on.
  if (class_name == GetItemClass()->ClassName())
    return CreateItem();
  if ((StorageOptions() & gsoSummary) != 0)
    if (TObject* summary_object = lxCreateStoredSummaryObject(DataController()->Summary(), object_name))
      return summary_object;
  return TlxCustomGridView::CreateStoredObject(object_name, class_name);
}

void TlxCustomGridTableView::GetStoredChildren(std::vector<TlxGridStoredChild>& children) {
  // The items are listed before the summary objects and the base view's children. The summary is
  // included under the same storage option that CreateStoredObject checks, so what is saved can
  // also be read back.
  for (TlxCustomGridTableItem* item : items_)
    children.push_back({item->GetStoredObjectName(), item});
  if ((StorageOptions() & gsoSummary) != 0)
    lxAddStoredSummaryChildren(DataController()->Summary(), children);
  TlxCustomGridView::GetStoredChildren(children);
}

void TlxCustomGridTableView::AssignLayout(TlxCustomGridView* view) {
  auto* copy = dynamic_cast<TlxCustomGridTableView*>(view);
  if (copy == nullptr)
    return;
  // Group and sort indexes are parked while the items are copied, because setting them one at a
  // time would depend on items that have not been copied yet.
  BeginAssignItems();
  TScopeExit end_assign([this] { EndAssignItems(); });
  for (int32_t i = 0; i < copy->ItemCount() && i < ItemCount(); ++i) {
    TlxCustomGridTableItem* copy_item = copy->Items(i);
    // Items are paired by ID, because the copy may have been reordered. An item known only to the
    // copy is skipped, so no items are created or deleted here.
    TlxCustomGridTableItem* own = FindItemByID(copy_item->ID());
    if (own == nullptr)
      continue;
    // Assign would bring over the copy's tag, so the program's own value is kept aside and put
    // back.
    const int32_t tag = own->Tag();
    own->Assign(copy_item);
    own->SetTag(tag);
    ChangeItemIndex(own, copy_item->Index());
  }
}

void TlxCustomGridTableView::PrepareLayoutCopy(TlxCustomGridView* view) {
  auto* copy = dynamic_cast<TlxCustomGridTableView*>(view);
  if (copy == nullptr)
    return;
  // These options are switched on in the copy alone, so its data can be edited and navigated
  // whatever this view allows.
  copy->OptionsData()->SetAppending(true);
  copy->OptionsData()->SetDeleting(true);
  copy->OptionsData()->SetEditing(true);
  copy->OptionsData()->SetInserting(true);
  copy->OptionsSelection()->SetCellSelect(true);
  copy->OptionsView()->SetNavigator(true);
  // Pairing is by position, so this has to run while both views still hold their items in the same
  // order. Each copied item's binding then points back to the item it stands for.
  for (int32_t i = 0; i < copy->ItemCount() && i < ItemCount(); ++i)
    if (TlxGridItemDataBinding* binding = copy->Items(i)->DataBinding())
      binding->SetData(Items(i));
}

void TlxCustomGridTableView::BeginRestoring() {
  TlxCustomGridView::BeginRestoring();
  BeginAssignItems();
  // One empty slot is made for each present item. ParkRestoringIndex fills them as stored items
  // are read, and a slot still empty at the end moves nothing.
  restoring_items_.assign(items_.size(), nullptr);
}

void TlxCustomGridTableView::EndRestoring() {
  // Scope exits run in reverse order: the positions are applied, then the parked group and sort
  // indexes, and last the slots are cleared and the base restoring ends. This also holds when one
  // of the steps raises.
  TScopeExit end([this] {
    restoring_items_.clear();
    TlxCustomGridView::EndRestoring();
  });
  TScopeExit end_assign([this] { EndAssignItems(); });
  ApplyRestoringIndexes();
}

void TlxCustomGridTableView::RestoreDefaults() {
  TUpdateScope end_update(*this);
  for (TlxCustomGridTableItem* item : items_)
    item->RestoreDefaults();
  TlxCustomGridView::RestoreDefaults();
}

bool TlxCustomGridTableView::CanFocus() const { return !DataModel()->IsEditing() && TlxCustomGridView::CanFocus(); }

bool TlxCustomGridTableView::WantsTabKey() const { return OptionsBehavior()->FocusCellOnTab(); }

bool TlxCustomGridTableView::IsGridFocused() const {
  if (TlxCustomGridView::IsGridFocused())
    return true;
  // The editor and the view's popups take the keyboard on the view's
  // behalf: the view keeps its focused look under them.
  const TlxCustomGridTableController* controller = TableControllerIfAny();
  return controller != nullptr && (controller->EditHasFocus() || controller->IsPopupShown());
}

void TlxCustomGridTableView::CheckState() {
  TlxCustomGridView::CheckState();
  // A view with no focused item gets one here, if a visible item can take the focus; an existing
  // focus is not moved.
  if (focused_item_ == nullptr)
    FocusFirstFocusableItem();
}

bool TlxCustomGridTableView::IsDetailVisible(TlxCustomGridView* detail_view) const {
  // Answered by the master record's view info, which shows detail sites.
  TlxCustomGridTableViewData* view_data = ViewData();
  // The row is checked against the record count before use. No detail view, or one without a
  // master row, gives -1 and is answered with false.
  const int32_t master_row = detail_view != nullptr ? detail_view->MasterRowIndex() : -1;
  if (view_data == nullptr || master_row < 0 || master_row >= view_data->RecordCount())
    return false;
  TlxCustomGridRecordViewInfo* record_view_info = view_data->Records(master_row)->ViewInfo();
  return record_view_info != nullptr && record_view_info->IsDetailVisible(detail_view);
}

void TlxCustomGridTableView::RequestSizeChange() {
  TlxCustomGridView::RequestSizeChange();
  TUpdateScope end_update(*this);
  // The records depend on the size as well as on the data, so a size request also reloads them,
  // inside one bracket.
  DataChanged();
}

void TlxCustomGridTableView::DetailVisibilityChanged(TlxGridLevel* child_level, int32_t old_visible_count,
                                                     int32_t new_visible_count) {
  // A pattern shows no data itself, so it passes the news on to its clones and stops there.
  if (IsPattern()) {
    for (int32_t i = 0; i < CloneCount(); ++i)
      Clones(i)->DetailVisibilityChanged(child_level, old_visible_count, new_visible_count);
    return;
  }
  // Going from 0 to 1 visible levels, or from 1 to 0, changes whether records have details at all,
  // so the data is reloaded. Going from 1 to 2 does not.
  if (old_visible_count == 0 || new_visible_count == 0)
    DataChanged();
}

void TlxCustomGridTableView::UpdateControl(TlxUpdateControlInfo& info) {
  if (GetIsDestroying())
    return;
  // A handler of the focused record or of the selection may free the view.
  TlxGridViewWatch watch(this);
  // The kind tells which descriptor class info really is, and the casts below rely on it without a
  // check. A new kind with fields of its own needs a case with the matching class.
  switch (info.Kind()) {
    case TlxUpdateControlKind::kDataChanged:
      DataChanged();
      break;
    case TlxUpdateControlKind::kLayoutChanged:
      DataLayoutChanged();
      break;
    case TlxUpdateControlKind::kFocusedRowChanged: {
      const auto& row = static_cast<const TlxFocusedRowChangedInfo&>(info);
      // The controller closes an editor left on the previous record before
      // it queues the change; a view without a table controller queues it
      // itself.
      if (TlxCustomGridTableController* controller = TableControllerIfAny())
        controller->FocusedRecordChanged(row.PrevFocusedRowIndex, row.FocusedRowIndex, false);
      else
        FocusedRecordChanged(row.PrevFocusedRowIndex, row.FocusedRowIndex, false);
      break;
    }
    case TlxUpdateControlKind::kSelectionChanged:
      SelectionChanged(&static_cast<TlxSelectionChangedInfo&>(info));
      break;
    case TlxUpdateControlKind::kSearchChanged:
      SearchChanged();
      break;
    case TlxUpdateControlKind::kUpdateRecord:
      RecordChanged(static_cast<const TlxUpdateRecordInfo&>(info).RecordIndex);
      break;
    case TlxUpdateControlKind::kGroupingChanging:
      GroupingChanging();
      break;
    case TlxUpdateControlKind::kFocusedRecordChanged:
    case TlxUpdateControlKind::kBookmarkChanged:
      // Nothing of the view's own: the focused-row descriptor moves its
      // focus, and the navigators refreshed below show the bookmark.
      break;
  }
  // If a handler freed the view, none of its members may be touched from here on, not even for the
  // base call.
  if (!watch.Alive())
    return;
  // The navigators are refreshed after the change has been handled, so their buttons show the new
  // state. The base view gets the descriptor last.
  RefreshOwnNavigator();
  if (navigator_notifier_ != nullptr)
    navigator_notifier_->RefreshNavigators();
  if (IsFocused() && Grid() != nullptr)
    Grid()->NotifyNavigator();
  TlxCustomGridView::UpdateControl(info);
}

void TlxCustomGridTableView::RefreshOwnNavigator() {
  // The options may be missing while the view is being built or taken apart, and data changes can
  // arrive in that time.
  if (OptionsView() == nullptr || !OptionsView()->Navigator())
    return;
  auto* view_info = TableViewInfoIfAny();
  if (view_info != nullptr && view_info->NavigatorViewInfo() != nullptr)
    view_info->NavigatorViewInfo()->RefreshEnabledStates();
}

void TlxCustomGridTableView::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxCustomGridTableView*>(source);
  // A source that is not a table view has none of the parts below, so the base view alone decides
  // what to take from it.
  if (other == nullptr) {
    TlxCustomGridView::Assign(source);
    return;
  }
  TUpdateScope end_update(*this);
  // Items go first, so that options and filters assigned after them find the items they refer to.
  AssignItems(other);
  date_time_handling_->Assign(other->DateTimeHandling());
  filter_box_->Assign(other->FilterBox());
  filtering_->Assign(other->Filtering());
  navigator_buttons_->Assign(other->NavigatorButtons());
  options_customize_->Assign(other->OptionsCustomize());
  // The handlers are copied one by one, so an event added to the view has to be added here too, or
  // its handler will not come along.
  OnCanFocusRecord = other->OnCanFocusRecord;
  OnCanSelectRecord = other->OnCanSelectRecord;
  OnCellClick = other->OnCellClick;
  OnCellDblClick = other->OnCellDblClick;
  OnCustomDrawCell = other->OnCustomDrawCell;
  OnCustomDrawPartBackground = other->OnCustomDrawPartBackground;
  OnEditing = other->OnEditing;
  OnEditChanged = other->OnEditChanged;
  OnEditValueChanged = other->OnEditValueChanged;
  OnEditKeyDown = other->OnEditKeyDown;
  OnEditKeyUp = other->OnEditKeyUp;
  OnEditKeyPress = other->OnEditKeyPress;
  OnFilterControlDialogShow = other->OnFilterControlDialogShow;
  OnFilterCustomization = other->OnFilterCustomization;
  OnFilterDialogShow = other->OnFilterDialogShow;
  OnFocusedItemChanged = other->OnFocusedItemChanged;
  OnFocusedRecordChanged = other->OnFocusedRecordChanged;
  OnGetCellHeight = other->OnGetCellHeight;
  OnGetDragDropText = other->OnGetDragDropText;
  OnInitEdit = other->OnInitEdit;
  OnInitEditValue = other->OnInitEditValue;
  OnInitFilteringDateRanges = other->OnInitFilteringDateRanges;
  OnInitGroupingDateRanges = other->OnInitGroupingDateRanges;
  OnSelectionChanged = other->OnSelectionChanged;
  OnTopRecordIndexChanged = other->OnTopRecordIndexChanged;
  TlxCustomGridView::Assign(source);
}

void TlxCustomGridTableView::GetChildren(const TGetChildProc& proc, TComponent* root) {
  // Only items that belong to the form being saved are reported. Transient items, such as those of
  // a clone, are left out, so they do not end up in the form.
  for (TlxCustomGridTableItem* item : items_)
    if (item->Owner() == root && !item->IsTransient())
      proc(item);
}

void TlxCustomGridTableView::Notification(TComponent* component, TOperation operation) {
  TlxCustomGridView::Notification(component, operation);
  // The buttons keep the list without owning it: a list freed first must
  // not leave them drawing from it.
  if (operation == opRemove && navigator_buttons_ != nullptr && component == navigator_buttons_->Images())
    navigator_buttons_->SetImages(nullptr);
}

void TlxCustomGridTableView::SetName(const std::string& new_name) {
  // The old name is read before the base call replaces it. If that call refuses the new name by
  // raising, no item has been renamed yet.
  const std::string old_name = Name();
  TlxCustomGridView::SetName(new_name);
  if (old_name == new_name || old_name.empty())
    return;
  lxRenameSubComponents(this, Owner(), new_name, old_name, ItemCount(),
                        [this](TComponent* /*component*/, int32_t index) -> TComponent* { return Items(index); });
}

// --- IlxNavigator --------------------------------------------------------------------------------

bool TlxCustomGridTableView::CanAppendRecord() {
  // A record under edit has to be posted or cancelled before another one is added, so appending
  // and inserting are both refused while editing.
  return OptionsData()->Appending() && DataController()->Active() && !DataModel()->IsEditing();
}

bool TlxCustomGridTableView::CanDeleteRecord() {
  return OptionsData()->Deleting() && DataController()->Active() && DataModel()->GetRowCount() > 0;
}

bool TlxCustomGridTableView::CanEditRecord() {
  // Editing needs a focused row, where -1 means none. Deleting asks only for at least one row.
  return OptionsData()->Editing() && DataController()->Active() && DataModel()->FocusedRowIndex() >= 0;
}

bool TlxCustomGridTableView::CanInsertRecord() {
  return OptionsData()->Inserting() && DataController()->Active() && !DataModel()->IsEditing();
}

bool TlxCustomGridTableView::IsDataActive() { return DataController()->Active(); }

bool TlxCustomGridTableView::IsAtBeginning() {
  // A data controller with the grid extensions gives its own answer, which takes precedence over
  // the data model's plain one. IsAtEnd works in the same way.
  auto* extensions = dynamic_cast<IlxGridDataControllerExtensions*>(DataController());
  return extensions != nullptr ? extensions->IsBOF() : DataModel()->IsBOF();
}

bool TlxCustomGridTableView::HasBookmark() { return DataController()->IsBookmarkAvailable(); }

bool TlxCustomGridTableView::IsEditingRecord() { return DataModel()->IsEditing(); }

bool TlxCustomGridTableView::IsAtEnd() {
  auto* extensions = dynamic_cast<IlxGridDataControllerExtensions*>(DataController());
  return extensions != nullptr ? extensions->IsEOF() : DataModel()->IsEOF();
}

void TlxCustomGridTableView::ForgetBookmark() { DataController()->ClearBookmarkAndNotify(); }

// --- IlxFilterControl ----------------------------------------------------------------------------

void TlxCustomGridTableView::GetCaption(int32_t index, std::string& caption) {
  // The index counts filterable items only, so it is not an item index. The filter control must
  // pass a valid one: the result is used without a null check here and in the methods below.
  TlxCustomGridTableItem* item = GetFilterableItem(index);
  caption = item->AlternateCaption().empty() ? item->Caption() : item->AlternateCaption();
}

TlxFilterCriteria* TlxCustomGridTableView::GetCriteria() { return &DataController()->Filter(); }

TObject* TlxCustomGridTableView::GetItemLink(int32_t index) { return GetFilterableItem(index); }

// The ID is given, not the index, because it still names the same item after the items have been
// reordered.
int32_t TlxCustomGridTableView::GetItemLinkID(int32_t index) { return GetFilterableItem(index)->ID(); }

void TlxCustomGridTableView::GetItemLinkName(int32_t index, std::string& name) {
  name = GetFilterableItem(index)->Name();
}

void TlxCustomGridTableView::GetFieldName(int32_t index, std::string& name) {
  // The name is cleared first, so an unbound item gives an empty field name instead of whatever
  // the caller had in it.
  name.clear();
  if (TlxGridItemDataBinding* binding = GetFilterableItem(index)->DataBinding())
    name = binding->GetBoundFieldName();
}

TlxCustomEditProperties* TlxCustomGridTableView::GetProperties(int32_t index) {
  return GetFilterableItem(index)->GetProperties();
}

TlxValueTypeClass TlxCustomGridTableView::GetValueType(int32_t index) {
  TlxGridItemDataBinding* binding = GetFilterableItem(index)->DataBinding();
  // Null tells the filter control that the item has no known value type, which is the case for an
  // item without a binding.
  return binding != nullptr ? binding->GetValueTypeClass() : nullptr;
}
