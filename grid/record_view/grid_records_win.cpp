/*
 * Implements the records of a table view and the view data that makes and keeps them, with focus,
 * selection, expansion and cell values read from the data controller's rows. The view data makes a
 * record for a row from its row info, and Refresh drops the cached records when the row count is
 * set anew. While a layout runs, its outermost layout-reads object sits in a thread-local pointer;
 * cell reads go through it, and the first handler error it kept is told when it ends. The view
 * data also converts dates for grouping, sorting and filtering. Hit tests keep a record's kind and
 * index instead of a pointer and look the record up when asked.
 */
#include "grid/record_view/grid_records_win.h"

#include <new>

#include "grid/filtering/table_filtering.h"

#include "data/controller/data_controller.h"
#include "editors/core/edit_properties.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/record_view/grid_record_changes_win.h"
#include "grid/filtering/grid_date_range.h"
#include "grid/filtering/grid_filter_value_list.h"
#include "grid/record_view/grid_data_controller_win.h"
#include "grid/record_view/table_controller_win.h"
#include "grid/record_view/table_items_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "grid/record_view/table_options_win.h"
#include "grid/record_view/table_view_win.h"
#include "data/storage/variant_utils.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/invariant.h"
#include "platform/rtl/object.h"
#include "platform/rtl/exception_text.h"
#include "platform/rtl/uncaught_errors.h"
#include "platform/toolkit/uncaught_error_reports.h"

// The table controller keeps no row state of its own: focus and selection
// are the data controller's rows, so records ask it directly.

namespace {

constexpr uint16_t kKeyEnter = 13;
constexpr uint16_t kKeyF2 = 113;
// The virtual key Windows sends while an input method is handling the keystroke. KeyDown starts
// the editor on it but leaves the key in place.
constexpr uint16_t kKeyProcess = 229;
constexpr uint16_t kKeyNumPadPlus = 107;
constexpr uint16_t kKeyNumPadMinus = 109;

// The outermost layout-reads object on this thread, null while no layout runs. It is not owned:
// the object enters itself in its constructor and takes itself out in its destructor.
thread_local TlxGridLayoutReads* current_layout_reads = nullptr;
// The text of the layout error told last: one change of the data lays a
// view out more than once before the report is taken, and each layout
// meets the same handler's error again.
thread_local std::string told_layout_error;

// Whether the error being handled (call from its catch block) is the one a
// layout told last, whose report still waits.
bool LayoutErrorWaits() noexcept {
  try {
    std::string text = CurrentExceptionText("unknown error");
    // Equal text counts as a repeat only while a report waits. Once the report has been taken, the
    // same error is told again.
    if (UncaughtErrorsWaiting() && text == told_layout_error)
      return true;
    // A false answer has already noted the error as told, so the caller must go on to report it.
    told_layout_error = std::move(text);
  } catch (const std::bad_alloc&) {
    // No memory for the text: told again rather than lost.
  }
  return false;
}

}  // namespace

// --- TlxGridLayoutReads ---------------------------------------------------------------------

TlxGridLayoutReads::TlxGridLayoutReads(TlxCustomGridTableView* view) : outermost_(current_layout_reads == nullptr) {
  // A nested layout opens a reading scope on its own view's controller too. What stays with the
  // outermost object is the role of current reader, so errors met in nested layouts gather in one
  // place.
  if (view != nullptr)
    if (TlxCustomDataController* controller = view->DataController())
      reading_ = std::make_unique<TlxViewReadingScope>(*controller);
  if (outermost_)
    current_layout_reads = this;
}

TlxGridLayoutReads::~TlxGridLayoutReads() {
  if (!outermost_)
    return;
  // Cleared before the telling, so that a cell read made from there goes straight to the
  // controller and not to an object that is being destroyed. The reading scope is a member and
  // ends after this body.
  current_layout_reads = nullptr;
  TellFirstError();
}

TlxGridLayoutReads* TlxGridLayoutReads::Current() { return current_layout_reads; }

// The identity under which a cell's error is kept: the item when the index names one, otherwise
// the view, which may be null. Cells of one column in different records therefore share an
// identity.
const void* TlxGridLayoutReads::HandlerOf(const TlxCustomGridRecord& record, int32_t item_index) {
  TlxCustomGridTableView* view = record.GridView();
  if (view == nullptr || item_index < 0 || item_index >= view->ItemCount())
    return view;
  return view->Items(item_index);
}

TlxViewReadHold TlxGridLayoutReads::HoldProgramCalls(const TlxCustomGridRecord& record) {
  // Without a controller there is nothing to hold, and the caller gets an empty hold.
  TlxCustomDataController* controller = record.DataController();
  return controller != nullptr ? controller->HoldForViewRead() : TlxViewReadHold();
}

void TlxGridLayoutReads::Keep(const TlxCustomGridRecord& record, int32_t item_index, TlxReadErrors::TRead what) {
  errors_.Keep(HandlerOf(record, item_index), what);
}

// The error that ends a layout early (none of a cell's handler) is on its
// way to the layout's caller, and one that unwinds through the layout from
// outside is told by whoever takes it: a layout run meanwhile met that
// error's handler again. The same error of a layout before, whose report
// still waits, is not told twice.
void TlxGridLayoutReads::TellFirstError() noexcept {
  if (!errors_.Any() || std::uncaught_exceptions() > 0)
    return;
  // One error is passed on even when several were kept, so a handler that fails in many cells
  // leads to one report. LayoutErrorWaits reads the error being handled, so it has to be called
  // inside this callback.
  TellEachError({errors_.First()}, [] {
    if (!LayoutErrorWaits())
      ReportUncaughtErrorMetIn(TErrorPlace::kWindowMessage);
  });
}

// --- TlxCustomGridRecord -------------------------------------------------------------------------

TlxCustomGridRecord::TlxCustomGridRecord(TlxCustomGridTableViewData* view_data, const TlxRowInfo& row_info,
                                         int32_t index)
    : view_data_(view_data), index_(index), row_info_(row_info) {}

TlxCustomGridRecord::~TlxCustomGridRecord() {
  // The layout may outlive the records of a data change until it is
  // rebuilt: its view info must not keep pointing here.
  if (view_info_ != nullptr)
    view_info_->RecordDestroyed();
}

TlxCustomGridTableView* TlxCustomGridRecord::GridView() const { return view_data_->GridView(); }

TlxCustomDataController* TlxCustomGridRecord::DataController() const { return view_data_->DataController(); }
IlxViewDataModel* TlxCustomGridRecord::DataModel() const { return view_data_->DataModel(); }

// Asked for every painted cell: the controller's direct reads, as
// GetDisplayText below.
bool TlxCustomGridRecord::IsFocused() const {
  // The new item record is made with index -1, the same value that SetFocused passes to clear the
  // focus. Comparing indexes could not tell the two apart, so the controller is asked outright.
  if (IsNewItemRecord())
    return DataController()->IsNewItemRowFocused();
  return DataController()->FocusedRowIndex() == index_;
}

void TlxCustomGridRecord::SetFocused(bool value) {
  if (value) {
    GridView()->MoveFocusedRow(index_);
    return;
  }
  // Clearing is done only for the record that has the focus; otherwise it would take the focus
  // away from another row.
  if (IsFocused())
    GridView()->MoveFocusedRow(-1);
}

bool TlxCustomGridRecord::IsHighlighted() const {
  // A view may run the framework's plain controller, which knows no drag.
  const auto* controller =
      dynamic_cast<const TlxCustomGridTableController*>(static_cast<TlxCustomGridView*>(GridView())->Controller());
  return controller != nullptr && controller->DragHighlightedRecord() == this;
}

bool TlxCustomGridRecord::IsEditing() const { return view_data_->EditingRecord() == this; }

bool TlxCustomGridRecord::IsNewItemRecord() const { return view_data_->NewItemRecord() == this; }

bool TlxCustomGridRecord::HasValidRecordIndex() const {
  // The range is that of the stored records, not of the rows: index_ is a place among the rows,
  // RecordIndex() names the stored record behind it.
  return RecordIndex() >= 0 && RecordIndex() < DataModel()->GetRecordCount();
}

void TlxCustomGridRecord::SetExpanded(bool value) {
  // Setting the present state again does nothing. Otherwise just this record changes, without
  // recursion, and Expand and Collapse still ignore a record that is not expandable.
  if (GetExpanded() == value)
    return;
  if (value)
    Expand(false);
  else
    Collapse(false);
}

void TlxCustomGridRecord::Expand(bool recurse) {
  if (GetExpandable())
    DoExpand(recurse);
}

void TlxCustomGridRecord::Collapse(bool recurse) {
  if (GetExpandable())
    DoCollapse(recurse);
}

// The returned row index is dropped: the call is made for the effect of its true argument.
// GetRecordByRecordIndex passes false for a plain lookup.
void TlxCustomGridRecord::MakeVisible() { DataModel()->GetRowIndexByRecordIndex(RecordIndex(), true); }

bool TlxCustomGridRecord::IsLastInLevel(int32_t offset) const {
  if (IsLast())
    return true;
  TlxCustomGridRecord* next = view_data_->GetRecordByIndex(index_ + 1);
  // The offset asks about an ancestor's level. For a record at level 2 followed by one at level 1,
  // offset 0 gives 1 < 2, true, and offset 1 gives 1 < 1, false. Followed by level 0, both offsets
  // give true.
  return next != nullptr && next->Level() < Level() - offset;
}

int32_t TlxCustomGridRecord::LastInLevelCount() const {
  // Counts how many levels end at this record, from its own outwards. At level 2 the result is 0
  // before another level 2 record, 1 before level 1, and 2 before level 0 or at the end of the
  // rows. It never exceeds the record's level.
  int32_t count = 0;
  while (count < Level() && IsLastInLevel(count))
    ++count;
  return count;
}

void TlxCustomGridRecord::RefreshRecordInfo() {
  // The new item record has no row to read from: it stands at level 0 and takes its record index
  // from the model.
  if (IsNewItemRecord()) {
    row_info_ = TlxRowInfo{};
    row_info_.Expanded = false;
    row_info_.Level = 0;
    row_info_.RecordIndex = DataModel()->GetNewItemRecordIndex();
    return;
  }
  // A record whose index now lies past the rows keeps its old row info; it is left to Refresh to
  // drop it.
  if (index_ >= 0 && index_ < DataModel()->GetRowCount())
    row_info_ = DataModel()->GetRowInfo(index_);
}

void TlxCustomGridRecord::ToggleExpanded() { SetExpanded(!GetExpanded()); }

bool TlxCustomGridRecord::IsLast() const { return index_ + 1 == view_data_->RecordCount(); }

TlxCustomGridRecord* TlxCustomGridRecord::GetParentRecord() {
  // A top-level record of a detail view has its parent in the master view; in other views it has
  // none.
  if (Level() == 0)
    return GridView()->IsDetail() ? GridView()->GetMasterRecord() : nullptr;
  // The parent is the nearest earlier record at a lower level. With levels 0, 1, 2, 2, the search
  // from index 3 passes index 2 and stops at index 1. It walks row by row, so its cost grows with
  // the number of siblings before the record.
  for (int32_t i = index_ - 1; i >= 0; --i) {
    TlxCustomGridRecord* candidate = view_data_->GetRecordByIndex(i);
    if (candidate != nullptr && candidate->Level() < Level())
      return candidate;
  }
  return nullptr;
}

bool TlxCustomGridRecord::GetSelected() {
  // The new item record has no row index to ask a selection for, so it counts as selected while it
  // has the focus.
  if (IsNewItemRecord())
    return IsFocused();
  return DataModel()->IsRowSelected(index_);
}

bool TlxCustomGridRecord::GetVisible() {
  if (IsNewItemRecord())
    return true;
  // Visible means laid out: a record that has no view info is not on the screen.
  return HasViewInfo();
}

void TlxCustomGridRecord::SetSelected(bool value) {
  // The hold comes before the change, so that the selection event waits until the data controller
  // is done with it. The event's handler may free the view and the controller.
  TlxGridChangesHeld held(GridView());
  DataModel()->ChangeRowSelection(index_, value);
}

// The record being edited reads as ever inside a layout too: the refusal of
// its text by the field's handler, once the grid is told of the stored
// value, is the failure of the post that leaves the editor.
//
// Every painted cell reads here: through the controller itself, not the
// view's data model, so that the read stays the direct call it is (through
// the model it would be virtual).
std::string TlxCustomGridRecord::GetDisplayText(int32_t item_index) {
  // Inside a layout, an error raised by the cell's handler is kept and the empty text stands in
  // for the cell, so that the remaining cells are still laid out. Outside a layout the error goes
  // to the caller.
  if (TlxGridLayoutReads* layout = TlxGridLayoutReads::Current(); layout != nullptr && !IsEditing())
    return layout->ReadCell<std::string>(
        *this, item_index, TlxReadErrors::TRead::kText,
        [this, item_index] { return DataController()->GetRowDisplayText(row_info_, item_index); }, std::string());
  return DataController()->GetRowDisplayText(row_info_, item_index);
}

int32_t TlxCustomGridRecord::GetValueCount() const { return DataController()->GetItemCount(); }

// A cell's value: the direct read, as GetDisplayText.
Variant TlxCustomGridRecord::GetValue(int32_t item_index) {
  if (TlxGridLayoutReads* layout = TlxGridLayoutReads::Current(); layout != nullptr && !IsEditing())
    return layout->ReadCell<Variant>(
        *this, item_index, TlxReadErrors::TRead::kValue,
        [this, item_index] { return DataController()->GetRowValue(row_info_, item_index); }, Variant::Null());
  return DataController()->GetRowValue(row_info_, item_index);
}

void TlxCustomGridRecord::SetDisplayText(int32_t item_index, const std::string& text) {
  // Writing addresses the stored record by its index, whereas the reads above pass the row info.
  DataModel()->SetDisplayText(RecordIndex(), item_index, text);
}

void TlxCustomGridRecord::SetValue(int32_t item_index, const Variant& value) {
  DataModel()->SetValue(RecordIndex(), item_index, value);
}

void TlxCustomGridRecord::KeyDown(uint16_t& key, TShiftState shift) {
  switch (key) {
    case kKeyEnter:
    case kKeyF2:
    case kKeyProcess: {
      // Enter passes with no modifier or with Shift alone, while F2 and the input method key pass
      // with no modifier. Ctrl+Enter, for example, is left to the caller.
      const bool shift_allowed = shift.Empty() || (key == kKeyEnter && shift == TShiftState{ssShift});
      TlxCustomGridTableItem* item = GridView()->FocusedItem();
      if (!GetHasCells() || item == nullptr || !shift_allowed)
        return;
      const bool editing = GridView()->StartItemEditing(item->Index());
      // Zero marks the key as used. When no editor opens the key stays as it was, and the input
      // method key is kept even then so that its text can still be handled.
      if (editing && key != kKeyProcess)
        key = 0;
      return;
    }
    case kKeyNumPadPlus:
    case kKeyNumPadMinus:
      if (!GetExpandable())
        return;
      // The key is used up for an expandable record even when its state does not change, as with
      // plus on an expanded one.
      SetExpanded(key == kKeyNumPadPlus);
      key = 0;
      return;
    default:
      return;
  }
}

bool TlxCustomGridRecord::CanFocus() { return GridView()->CanFocusRecord(index_); }

bool TlxCustomGridRecord::CanFocusCells() const { return GridView()->OptionsSelection()->CellSelect(); }

bool TlxCustomGridRecord::Invalidate(TlxCustomGridTableItem* item) {
  // A record that is not laid out has nothing to repaint, so no change is queued and the answer is
  // false. A null item asks for the whole record.
  if (!HasViewInfo())
    return false;
  return GridView()->AddChange(std::make_unique<TlxGridRecordChange>(GridView(), item, index_, this));
}

// --- TlxCustomGridTableViewData ------------------------------------------------------------------

TlxCustomGridTableViewData::TlxCustomGridTableViewData(TlxCustomGridView* grid_view)
    : TlxCustomGridViewData(grid_view), records_([this](int32_t index) { return CreateRecord(index); }) {}

TlxCustomGridTableViewData::~TlxCustomGridTableViewData() {
  // The records point back to this object and their destructors call into the view infos, so they
  // are freed while this object is still whole.
  new_item_record_.reset();
  records_.Clear();
}

TlxCustomGridTableView* TlxCustomGridTableViewData::GridView() const {
  // The cast is unchecked: the constructor accepts a general grid view, but it must be given a
  // table view.
  return static_cast<TlxCustomGridTableView*>(TlxCustomGridViewData::GridView());
}

std::unique_ptr<TlxCustomGridRecord> TlxCustomGridTableViewData::CreateRecord(int32_t index) {
  // The view's records are the controller's rows, not its stored records:
  // a slot beyond the rows means the view missed a change of the rows.
  CheckIndex(TIndexKind::kRow, index, DataModel()->GetRowCount(), "a view record made for its row");
  const TlxRowInfo row_info = DataModel()->GetRowInfo(index);
  return CreateRecordOfClass(GetRecordClass(row_info), row_info, index);
}

std::unique_ptr<TlxCustomGridRecord> TlxCustomGridTableViewData::CreateRecordOfClass(const TClass* record_class,
                                                                                     const TlxRowInfo& row_info,
                                                                                     int32_t index) {
  // Record classes take three constructor arguments, which the class
  // registry's single-owner construction cannot pass; descendants that
  // name their own classes make them here.
  throw EInvalidOperation(
      "No record of class " + std::string(record_class != nullptr ? record_class->ClassName() : "(none)") +
      " can be made for row " + std::to_string(index) + " at level " + std::to_string(row_info.Level));
}

TlxCustomGridRecord* TlxCustomGridTableViewData::GetRecordByRecordIndex(int32_t record_index) {
  TlxCustomDataController* controller = DataController();
  IlxViewDataModel* model = DataModel();
  // Tested before the range check, so that the new item record is found whatever index the model
  // gives it.
  if (new_item_record_ != nullptr && record_index == model->GetNewItemRecordIndex())
    return new_item_record_.get();
  if (record_index < 0 || record_index >= model->GetRecordCount())
    return nullptr;
  // Under a lock the rows may be changing, so a record already made with this record index is
  // preferred to a row lookup. The visit cannot stop early; the null test keeps the first match,
  // and IsData passes over records that are not data rows.
  if (GridView()->IsUpdateLocked() || controller->GetLockCount() > 0) {
    TlxCustomGridRecord* found = nullptr;
    records_.ForEachExisting([&](TlxCustomGridRecord& record) {
      if (found == nullptr && record.IsData() && record.RecordIndex() == record_index)
        found = &record;
    });
    if (found != nullptr)
      return found;
  }
  return GetRecordByIndex(model->GetRowIndexByRecordIndex(record_index, false));
}

void TlxCustomGridTableViewData::AssignEditingRecord() {
  IlxViewDataModel* model = DataModel();
  // This is a plain pointer into the cache or to the new item record. It must be assigned again
  // whenever those records are freed or their indexes change.
  editing_record_ = model->IsEditing() ? GetRecordByRecordIndex(model->GetEditingOrFocusedRecordIndex()) : nullptr;
}

std::unique_ptr<TlxGridFilterValueList> TlxCustomGridTableViewData::CreateFilterValueList() {
  return lxCreatePart<TlxGridFilterValueList>(GetFilterValueListClass(), &DataController()->Filter());
}

void TlxCustomGridTableViewData::AddItemFilterCondition(TlxFilterCriteriaItemList* list, TlxCustomGridTableItem* item,
                                                        bool replace_existing, const std::string& display_text,
                                                        const Variant& value, uint8_t operator_kind) {
  if (item == nullptr || item->DataBinding() == nullptr)
    return;
  item->DataBinding()->AddFilterCondition(list, static_cast<TlxFilterOperatorKind>(operator_kind), value, display_text,
                                          replace_existing);
}

void TlxCustomGridTableViewData::CheckNewItemRecord() {
  if (!HasNewItemRecord()) {
    new_item_record_.reset();
    return;
  }
  if (new_item_record_ != nullptr)
    return;
  new_item_record_ = CreateRecordOfClass(GetNewItemRecordClass(), TlxRowInfo{}, -1);
  // Must follow the assignment above: RefreshRecordInfo recognises the new item record by
  // comparing it with the one stored here, and before that it would take it for an ordinary row.
  new_item_record_->RefreshRecordInfo();
}

void TlxCustomGridTableViewData::RefreshRecordInfos() {
  if (new_item_record_ != nullptr)
    new_item_record_->RefreshRecordInfo();
  records_.ForEachExisting([](TlxCustomGridRecord& record) { record.RefreshRecordInfo(); });
  // Comes last, because the lookup may compare the record indexes that were just renewed.
  AssignEditingRecord();
}

const TClass* TlxCustomGridTableViewData::GetFilterValueListClass() const { return &TlxGridFilterValueList::kClass; }

TlxCustomGridRecord* TlxCustomGridTableViewData::GetRecordByKind(int32_t kind, int32_t index) {
  // The index is ignored for the new item record. An unknown kind, such as the -1 of a cleared hit
  // test, gives null.
  if (kind == grkNewItem)
    return new_item_record_.get();
  if (kind == grkData)
    return GetRecordByIndex(index);
  return nullptr;
}

int32_t TlxCustomGridTableViewData::GetRecordKind(const TlxCustomGridRecord* record) const {
  return record != nullptr && record == new_item_record_.get() ? grkNewItem : grkData;
}

void TlxCustomGridTableViewData::Collapse(bool recurse) {
  TUpdateScope end_update(*GridView());
  // Runs from the last row to the first, so that rows hidden by a collapse lie behind the loop and
  // the indexes still to come keep their meaning.
  for (int32_t i = RecordCount() - 1; i >= 0; --i)
    if (TlxCustomGridRecord* record = GetRecordByIndex(i))
      record->Collapse(recurse);
}

void TlxCustomGridTableViewData::Expand(bool recurse) {
  TUpdateScope end_update(*GridView());
  // The count is taken once, so rows that appear through expanding do not lengthen the loop.
  const int32_t count = RecordCount();
  for (int32_t i = 0; i < count; ++i)
    if (TlxCustomGridRecord* record = GetRecordByIndex(i))
      record->Expand(recurse);
}

void TlxCustomGridTableViewData::Refresh(int32_t row_count) {
  if (HasNewItemRecord()) {
    // CheckNewItemRecord keeps a record that exists, so the old one has to go first for a new one
    // to be made.
    new_item_record_.reset();
    CheckNewItemRecord();
  }
  records_.Reset(row_count);
  // Resetting the slots freed the cached records, the one being edited perhaps among them, so the
  // pointer is renewed before the size change can lead to a layout that reads it.
  AssignEditingRecord();
  GridView()->SizeChanged(GridView()->IsPattern(), false);
}

bool TlxCustomGridTableViewData::GetDisplayTextByProperties(int32_t record_index, int32_t item_index, int32_t kind,
                                                            bool convert, std::string& text) {
  TlxCustomGridTableView* view = GridView();
  if (item_index < 0 || item_index >= view->ItemCount())
    return false;
  TlxCustomGridTableItem* item = view->Items(item_index);
  TlxCustomEditProperties* properties = item->GetPropertiesForRecord(GetRecordByRecordIndex(record_index));
  if (properties == nullptr)
    return false;
  // False leaves the text untouched and tells the caller that the field's own display format
  // applies. A converted value skips this test and is formatted by the edit properties.
  if (!convert && properties->CanUseFieldDisplayFormat(false) != 0)
    return false;
  Variant value = DataModel()->GetValue(record_index, item_index);
  if (convert) {
    Variant converted;
    ConvertDateValue(item, value, converted, kind);
    value = converted;
  }
  properties->FormatDisplayText(value, text, true);
  return true;
}

int32_t TlxCustomGridTableViewData::CompareConvertedValues(TlxCustomDataField& field, const Variant& value1,
                                                           int32_t kind, const Variant& value2) {
  // A field that no item of the view shows gives a null item, and its values are then compared as
  // they are.
  const int32_t item_index = DataController()->ItemIndexOfField(&field);
  TlxCustomGridTableItem* item =
      item_index >= 0 && item_index < GridView()->ItemCount() ? GridView()->Items(item_index) : nullptr;
  Variant converted1;
  Variant converted2;
  ConvertDateValue(item, value1, converted1, kind);
  ConvertDateValue(item, value2, converted2, kind);
  return lxVariantCompare(converted1, converted2);
}

void TlxCustomGridTableViewData::GetGroupingDisplayText(int32_t record_index, int32_t item_index, std::string& text,
                                                        int32_t kind) {
  text.clear();
  TlxCustomGridTableView* view = GridView();
  if (kind == gdcGrouping && item_index >= 0 && item_index < view->ItemCount()) {
    TlxCustomGridTableItem* item = view->Items(item_index);
    const Variant value = DataModel()->GetValue(record_index, item_index);
    if (!VarIsNull(value) && item->GroupingDateRanges() != nullptr) {
      TDateTime date = value.AsDateTime();
      // When no range looks at the time of day, the time is cut off before the search, so that
      // 09:00 and 14:30 of one day find the same range.
      if (!item->GroupingDateRanges()->AnyUsesTimeOfDay())
        date = DateOf(date);
      if (TlxCustomGridDateRange* range = item->GroupingDateRanges()->FindRangeFor(date))
        text = range->GetDisplayTextFor(date);
    }
  }
  // Reached for kinds other than grouping, for null values and for dates outside the ranges. The
  // answer is not checked, so the text stays empty if the properties give none.
  if (text.empty())
    GetDisplayTextByProperties(record_index, item_index, kind, true, text);
}

void TlxCustomGridTableViewData::ConvertDateValue(TlxCustomGridTableItem* item, const Variant& value, Variant& result,
                                                  int32_t kind) {
  // Set first, so that each early return below hands back the value unconverted.
  result = value;
  if (VarIsNull(value) || item == nullptr)
    return;
  // Filtering goes by whole days and does not look at the grouping ranges: 09:00 and 14:30 of one
  // day become equal.
  if (kind == gdcFiltering) {
    result = Variant::FromDate(DateOf(value.AsDateTime()));
    return;
  }
  TlxGridDateRanges* ranges = item->GroupingDateRanges();
  if (ranges == nullptr)
    return;
  TDateTime date = value.AsDateTime();
  if (!ranges->AnyUsesTimeOfDay())
    date = DateOf(date);
  TlxCustomGridDateRange* range = ranges->FindRangeFor(date);
  if (range == nullptr)
    return;
  // Grouping takes the value that stands for the range; other kinds, such as sorting, take the one
  // that gives its order.
  result = kind == gdcGrouping ? range->GetGroupValue(date) : range->GetOrderValue(date);
}

bool TlxCustomGridTableViewData::NeedsDateConversion(TlxCustomGridTableItem* item, int32_t kind) const {
  if (item == nullptr)
    return false;
  if (kind == gdcGrouping)
    return item->UsesGroupingDateRanges();
  if (kind == gdcFiltering)
    return item->IsDateOnlyFiltering();
  // Sorting gets false here; ComparesByDateRanges decides about it, as that depends on the item's
  // place among the groups.
  return false;
}

bool TlxCustomGridTableViewData::ComparesByDateRanges(TlxCustomDataField& field, int32_t kind) const {
  if (kind != gdcSorting && kind != gdcGrouping)
    return false;
  const int32_t item_index = DataController()->ItemIndexOfField(&field);
  if (item_index < 0 || item_index >= GridView()->ItemCount())
    return false;
  TlxCustomGridTableItem* item = GridView()->Items(item_index);
  if (!item->UsesGroupingDateRanges())
    return false;
  if (kind == gdcGrouping)
    return true;
  // A column that is not grouped sorts by its full values, even when it has date ranges.
  if (item->GroupIndex() == -1)
    return false;
  // With three grouped items, group index 2 is the innermost. An outer group must treat the dates
  // of one range as equal when sorting, or the groups inside it would be torn apart by the full
  // dates. The innermost needs this only when a range uses the time of day.
  const bool innermost = item->GroupIndex() == DataController()->Groups().GroupedItemCount() - 1;
  return !innermost || (item->GroupingDateRanges() != nullptr && item->GroupingDateRanges()->AnyUsesTimeOfDay());
}

// --- record hit tests ----------------------------------------------------------

TlxCustomGridRecord* TlxGridRecordHitTest::GridRecord() const {
  if (ViewData == nullptr)
    return nullptr;
  // Looked up at each call, so the result is the record now at that place, which may have been
  // made since the hit.
  return ViewData->GetRecordByKind(GridRecordKind, GridRecordIndex);
}

void TlxGridRecordHitTest::SetGridRecord(TlxCustomGridRecord* value) {
  if (value == nullptr) {
    ViewData = nullptr;
    GridRecordIndex = -1;
    GridRecordKind = -1;
    return;
  }
  ViewData = value->ViewData();
  GridRecordIndex = value->Index();
  // The kind is needed beside the index, because the new item record's index is -1 and names no
  // row.
  GridRecordKind = ViewData->GetRecordKind(value);
}
