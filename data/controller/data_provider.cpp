/*
 * Carries out editing, inserting, posting, cancelling and deleting on a controller's records, and
 * passes record and value access on to an external source when one is set. An edit lives in a few
 * shared fields: the edited record's index, the inserting flag, its neighbours and a saved copy;
 * DoEdit or DoInsert fills them, Post or Cancel finishes, and ResetEditing clears them. Source
 * records are addressed by handles kept in a storage field, and the provider makes itself the
 * source's current one before working on them. Handlers may free the controller and this provider,
 * so the longer operations test an alive token after such calls.
 */
#include "data/controller/data_provider.h"

#include "data/controller/data_controller.h"
#include "data/storage/variant_utils.h"
#include "platform/rtl/scope.h"

namespace {

// The reader of a source that brings none of its own: every record a
// controller takes in through it is one the source appends, whose values
// the source holds (empty ones).
class TAppendingSourceReader : public TlxExternalDataSourceReader {
 public:
  explicit TAppendingSourceReader(TlxExternalDataSource& source) : source_(source) {}
  // Asking for the handle is what appends the record, so it must be asked for once per record: two
  // calls append two.
  TlxExternalDataSource::THandle RecordHandle() override { return source_.AppendRecord(); }

 private:
  TlxExternalDataSource& source_;
};

}  // namespace

TlxExternalDataSource::TlxExternalDataSource() = default;

TlxExternalDataSource::~TlxExternalDataSource() = default;

// The default reader is made at the first request and then reused; the source owns it, so the
// reference lasts no longer than the source.
TlxExternalDataSourceReader& TlxExternalDataSource::RecordReader() {
  if (!appending_reader_)
    appending_reader_ = std::make_unique<TAppendingSourceReader>(*this);
  return *appending_reader_;
}

TlxCustomDataProvider::TlxCustomDataProvider(TlxCustomDataController* controller) : controller_(*controller) {}

// The saved copy lives in the controller's storage, which must therefore outlive the provider
// while a copy is held. The source is told that it has no current provider, so it keeps no pointer
// to this one.
TlxCustomDataProvider::~TlxCustomDataProvider() {
  ClearSavedRecord();
  if (custom_data_source_)
    custom_data_source_->SetCurrentProvider(nullptr);
}

void TlxCustomDataProvider::CustomSort() {
  if (custom_data_source_) {
    custom_data_source_->SetCurrentProvider(this);
    custom_data_source_->CustomSort();
  }
}

bool TlxCustomDataProvider::IsCustomSorting() const {
  return custom_data_source_ && custom_data_source_->IsCustomSorting();
}

bool TlxCustomDataProvider::IsRecordIdSupported() const {
  return custom_data_source_ && custom_data_source_->SuppliesRecordIds();
}

bool TlxCustomDataProvider::CanDelete() const { return controller_.GetRecordCount() > 0; }

bool TlxCustomDataProvider::CanInitEditing(int32_t record_index) {
  controller_.CheckRecordRange(record_index);
  if (!IsEditing())
    StartEditing();
  // Tested again after StartEditing, so that the changing flag is set only with an edit open.
  if (IsEditing())
    SetChanging();
  return true;
}

// Opens an edit of the focused record, or an insert when the focus is on the new item row. It
// notes a neighbouring record and saves a copy for Cancel before the controller is told of the
// change.
void TlxCustomDataProvider::DoEdit() {
  if (controller_.UseNewItemRowForEditing() && controller_.IsNewItemRowFocused() && !IsInserting()) {
    Insert();
    return;
  }
  edited_record_index_ = controller_.GetFocusedRecordIndexForEdit();
  if (edited_record_index_ >= 0) {
    prev_neighbour_ = kLxNoEditedRecord;
    next_neighbour_ = kLxNoEditedRecord;
    const int32_t row = controller_.FocusedRowIndex();
    if (row >= 0) {
      // The row below is preferred, the one above is used only from the last row. With five rows,
      // row 1 notes the record of row 2 and row 4 that of row 3; a single row notes its own
      // record.
      if (row < controller_.GetRowCount() - 1)
        next_neighbour_ = controller_.GetRowInfo(row + 1).RecordIndex;
      else
        prev_neighbour_ = controller_.GetRowInfo(row > 0 ? row - 1 : row).RecordIndex;
    }
  }
  if (edited_record_index_ == kLxNoEditedRecord)
    return;
  // Cancel copies this record back over the edited one. An insert needs no copy, because
  // cancelling it removes the record.
  if ((!IsActive() || controller_.IsSmartRefresh()) && !inserting_)
    CreateSavedRecord(edited_record_index_);
  controller_.Change(dccUpdateRecord);
}

void TlxCustomDataProvider::DoInsert(bool append) {
  if (!IsActive() && IsInserting() && !IsChanging() && !IsModified())
    return;  // an untouched insert is already open
  // The handlers of Post, BeforeInsert, NewRecord and AfterInsert may free
  // the controller and with it this provider.
  TAliveToken alive = controller_.AliveToken();
  // Changes still open in another edit are posted before the insert begins, with the editor's
  // value pulled in first, since the insert takes over the same edit fields.
  if (IsEditing() && (IsChanging() || IsModified()) && !IsActive()) {
    if (IsChanging())
      PostEditingData();
    Post(false);
    if (!alive.Alive())
      return;
  }
  controller_.DoBeforeInsert();
  if (!alive.Alive() || MirroredInsertEnded())
    return;
  if (PlaceInsertedRecord(append))
    controller_.DoAfterInsert();
}

// Creates the record, fills it in and moves the focus to it. False means that the controller, and
// this provider with it, was freed on the way, so the caller must not touch either.
bool TlxCustomDataProvider::PlaceInsertedRecord(bool append) {
  const TAliveToken alive = controller_.AliveToken();
  {
    controller_.BeginUpdate();
    TScopeExit update([&] {
      if (alive.Alive())
        controller_.EndUpdate();
    });
    // Read from the anchor record before a new one is added in the list, because an insert can
    // shift the anchor to another index.
    std::vector<Variant> grouping_values;
    if (controller_.UseNewItemRowForEditing()) {
      int32_t anchor = controller_.FocusedRecordIndex();
      if (anchor < 0 && controller_.GetRowCount() > 0)
        anchor = controller_.GetRowInfo(0).RecordIndex;
      edited_record_index_ = controller_.GetNewItemRecordIndex();
      controller_.SetNewItemRowFocused(true);
      grouping_values = controller_.GetGroupingValues(anchor);
    } else {
      if (!append)
        controller_.ClearSelection();
      if (IsGridMode()) {
        edited_record_index_ = controller_.GetCurrentRecordIndex();
        grouping_values = controller_.GetGroupingValues(edited_record_index_);
      } else if (append) {
        const int32_t anchor = controller_.GetLastRowRecordIndex();
        grouping_values = controller_.GetGroupingValues(anchor);
        edited_record_index_ = controller_.AppendRecord();
        prev_neighbour_ = anchor;
      } else {
        int32_t anchor = controller_.FocusedRecordIndex();
        if (anchor < 0)
          anchor = 0;
        grouping_values = controller_.GetGroupingValues(anchor);
        edited_record_index_ = controller_.InsertRecord(anchor);
        // The anchor moved one on when it lay at or after the new record;
        // the neighbour follows it while it is still a record.
        int32_t next = anchor;
        // With anchor 3 and the new record placed at 3, the old record is now at 4. If the record
        // was appended at 10 instead, the anchor stays at 3. In an empty list the new record is 0
        // and so is the neighbour, as there is no record 1.
        if (anchor >= edited_record_index_ && anchor + 1 < controller_.GetRecordCount())
          next = anchor + 1;
        next_neighbour_ = next;
      }
    }
    InitInsertingRecord(edited_record_index_, grouping_values);
    if (!alive.Alive())
      return false;
    // Set only after the grouping values and the new-record handler are done: what they wrote does
    // not leave the insert marked as changing.
    ResetChanging();
    inserting_ = true;
  }
  // Closing the update bracket can run listeners as well, so the token is tested once more before
  // the focus moves.
  if (!alive.Alive())
    return false;
  controller_.ChangeFocusedRecordIndex(edited_record_index_);
  return alive.Alive();
}

// Only a record in the list is deleted here; the new item record has a negative index and is
// removed by ResetEditing.
void TlxCustomDataProvider::DropInsertedRecord() {
  const int32_t edited = edited_record_index_;
  if (inserting_ && edited >= 0)
    DeleteNewRecord(edited);
  ResetEditing();
}

void TlxCustomDataProvider::InitInsertingRecord(int32_t record_index, const std::vector<Variant>& grouping_values) {
  TlxCustomDataControllerInfo& info = controller_.ControllerInfo();
  if (info.IsGrouped() && controller_.HasOption(dcoAssignGroupingValues)) {
    TlxGroupingFieldList& grouping = info.GroupingFieldList();
    // Stops at the shorter of the two lists: with two grouping levels but one value, only the
    // outer field is assigned.
    for (int32_t level = 0; level < grouping.Count() && level < static_cast<int32_t>(grouping_values.size()); ++level)
      AssignItemValue(record_index, *grouping.GetEntry(level).Field, grouping_values[static_cast<size_t>(level)]);
  }
  controller_.DoNewRecord(record_index);
}

void TlxCustomDataProvider::AssignItemValue(int32_t record_index, TlxCustomDataField& field, const Variant& value) {
  const int32_t item = controller_.ItemIndexOfField(&field);
  // A field without an item in the controller is left as it is.
  if (item >= 0)
    controller_.SetValue(record_index, item, value);
}

// Ends the edit by keeping its values. An insert that was never modified is cancelled instead,
// unless forced. The after-post handler runs last, once the update bracket is closed and the edit
// fields are cleared.
void TlxCustomDataProvider::Post(bool force) {
  TAliveToken alive = controller_.AliveToken();
  int32_t result_record = -1;
  bool posted = false;
  {
    controller_.BeginUpdateWithOwner();
    TScopeExit close([&] {
      if (alive.Alive())
        controller_.EndUpdateWithOwner();
    });
    // Comes before the test below, so that text still sitting in the editor can count as a
    // modification.
    PullEditorValue();
    if (!alive.Alive())
      return;
    if (!IsInserting() || IsModified() || force) {
      controller_.DoBeforePost();
      if (!alive.Alive())
        return;
      result_record = edited_record_index_;
      if (IsInserting() && controller_.UseNewItemRowForEditing() &&
          edited_record_index_ == controller_.GetNewItemRecordIndex()) {
        // While the lock is on, a change reported by the source resets only the changing flag.
        // Without it DataChanged would call ResetEditing in the middle of the copy and drop the
        // record being copied from.
        TStateScope locked(data_changed_locked_, custom_data_source_ != nullptr);
        const int32_t real = controller_.AppendRecord();
        inserted_record_index_ = real;
        try {
          controller_.CopyRecord(edited_record_index_, real);
        } catch (...) {
          // A source that refuses a value would keep a half-filled record,
          // and the edit, still open, would post another one: the record
          // goes again and the typed values stay for a second try.
          if (alive.Alive()) {
            // Forgotten before the delete, so that the index does not name a record that is going
            // away.
            inserted_record_index_ = -1;
            DeleteNewRecord(real);
          }
          throw;
        }
        result_record = real;
      }
      // Has to follow the copy, because for the new item row it deletes the record the values were
      // typed into.
      ResetEditing();
      posted = true;
    } else {
      Cancel();
      result_record = -1;
    }
    if (!alive.Alive())
      return;
    // Reports the posted record, or -1 when the insert was cancelled. An appended new item is
    // reported under its real index, not under that of the new item row.
    controller_.DataChanged(dckRecord, -1, result_record);
  }
  if (posted && alive.Alive())
    controller_.DoAfterPost();
}

// Ends the edit by dropping its values: an inserted record is deleted, an edited one is
// overwritten with the saved copy. Without a saved copy the edited record stays as it is.
void TlxCustomDataProvider::Cancel() {
  TAliveToken alive = controller_.AliveToken();
  controller_.DoBeforeCancel();
  if (!alive.Alive())
    return;
  {
    TUpdateScope update(controller_);
    const int32_t edited = edited_record_index_;
    const bool real_or_new_item =
        edited != kLxNoEditedRecord && (edited >= 0 || edited == controller_.GetNewItemRecordIndex());
    if (IsEditing() && real_or_new_item) {
      if (IsInserting()) {
        const int32_t focused = controller_.FocusedRecordIndex();
        if (edited >= 0)
          DeleteNewRecord(edited);
        // The focus may have been on the record just removed at the end. With five records and the
        // focus on 4, four are left, so the focus moves to 3; it is not moved below 0.
        if (focused >= controller_.GetRecordCount() && !controller_.InCancel() && focused > 0)
          controller_.ChangeFocusedRecordIndex(focused - 1);
      } else if (saved_record_index_ < 0) {
        // Internal records have negative indexes and 0 stands for none, so this branch runs only
        // when DoEdit has saved a copy.
        controller_.CopyRecord(saved_record_index_, edited);
      }
    }
    ResetEditing();
  }
  controller_.DoAfterCancel();
}

void TlxCustomDataProvider::DeleteNewRecord(int32_t record_index) {
  // A record made through a reader goes the way it came: as a storage
  // record of a smart load.
  controller_.SetSmartLoad(controller_.CreatesRecordsThroughReader());
  // The flag is switched off again even when the delete raises, so it does not leak into later
  // deletes.
  TScopeExit smart([&] { controller_.SetSmartLoad(false); });
  controller_.DeleteRecord(record_index);
}

// Returns the provider to the state without an edit. It may also be called when none is open.
void TlxCustomDataProvider::ResetEditing() {
  const int32_t edited = edited_record_index_;
  // Cleared before the new item record is deleted, so anything called back during that delete
  // already finds no edited record.
  edited_record_index_ = kLxNoEditedRecord;
  prev_neighbour_ = kLxNoEditedRecord;
  next_neighbour_ = kLxNoEditedRecord;
  if (edited < 0 && edited != kLxNoEditedRecord && edited == controller_.GetNewItemRecordIndex())
    controller_.DeleteRecord(edited);
  inserting_ = false;
  ResetChanging();
  ResetModified();
  ClearSavedRecord();
}

void TlxCustomDataProvider::PullEditorValue() {
  if (in_update_data_)
    return;
  // Updating the editor can lead back here; the flag makes the nested call return at once instead
  // of pulling the value again.
  TStateScope updating(in_update_data_, true);
  if (changing_)
    controller_.UpdateEditorValue();
}

void TlxCustomDataProvider::PostEditingData() {
  PullEditorValue();
  ResetChanging();
}

void TlxCustomDataProvider::GetEditingValue(int32_t record_index, TlxCustomDataField& field, TlxEditingValueKind,
                                            Variant& value) {
  if (record_index == kLxNoEditedRecord) {
    // The caller's value is set to Null before the error is reported, so no older value is left in
    // it.
    value = Variant::Null();
    lxDataControllerError(lxSDataRecordIndexError);
  }
  value = controller_.GetFieldValue(record_index, field);
}

bool TlxCustomDataProvider::SetEditingValue(int32_t record_index, TlxCustomDataField& field, const Variant& value,
                                            TlxEditingValueKind kind) {
  const int32_t item = controller_.ItemIndexOfField(&field);
  // Emptied edit text is stored as Null, not as an empty string. Other kinds of value are stored
  // unchanged.
  if (kind == TlxEditingValueKind::kEditText && VarToStr(value).empty())
    controller_.SetValue(record_index, item, Variant::Null());
  else
    controller_.SetValue(record_index, item, value);
  // Reached only when the value was accepted; if SetValue raises, the edit is not marked as
  // modified.
  SetModified();
  return true;
}

// Chooses the record to focus once the deletes are over and leaves it with the controller until
// EndDeleting clears it. Nothing is chosen in grid mode or without a focused row.
void TlxCustomDataProvider::BeginDeleting() {
  if (IsGridMode())
    return;
  const int32_t row = controller_.FocusedRowIndex();
  if (row < 0)
    return;
  int32_t target = row;
  // In these cases the focused row itself is about to go, so a row near it is taken. When other
  // rows are selected and the focused one is not, it stays and remains the target.
  if (controller_.IsSingleSelect() || controller_.IsRowSelected(row) || controller_.GetSelectedCount() == 0)
    target = controller_.GetNearestRowIndex(row);
  if (target >= 0)
    controller_.SetNearestRecordIndex(controller_.GetRowInfo(target).RecordIndex);
}

void TlxCustomDataProvider::EndDeleting() { controller_.SetNearestRecordIndex(-1); }

namespace {

// In provider mode records may be renumbered under the view while they are
// deleted: expanded details and selection are kept by record key until the
// returned scope ends. A delete handler may free the controller meanwhile:
// then there is nothing left to restore.
auto KeepStateInProviderMode(TlxCustomDataController& controller, const TAliveToken& alive) {
  // Read once and captured, so that the begin and end calls stay paired even if the mode changes
  // during the deletes.
  const bool keep_state = controller.IsProviderMode();
  if (keep_state)
    controller.BeginKeepState();
  return TScopeExit([&controller, alive, keep_state] {
    if (keep_state && alive.Alive())
      controller.EndKeepState();
  });
}

}  // namespace

void TlxCustomDataProvider::DeleteFocused() {
  const int32_t record = controller_.FocusedRecordIndex();
  if (record < 0)
    return;
  // The delete handlers, and the listeners told of the deleted record, may
  // free the controller and with it this provider: the delete stops there.
  TAliveToken alive = controller_.AliveToken();
  controller_.DoBeforeDelete(record);
  if (!alive.Alive())
    return;
  {
    // This scope ends before the after-delete handler, which therefore runs with details and
    // selection already restored.
    auto keep = KeepStateInProviderMode(controller_, alive);
    controller_.DeleteRecord(record);
    if (!alive.Alive())
      return;
    controller_.FocusNearestRecord();
    if (!alive.Alive())
      return;
  }
  if (alive.Alive())
    controller_.DoAfterDelete();
}

void TlxCustomDataProvider::DeleteRecords(const std::vector<int32_t>& records) {
  TAliveToken alive = controller_.AliveToken();
  // Declared outside the update bracket, so the kept state is restored last, after the bracket has
  // closed and the nearest record has the focus.
  auto keep = KeepStateInProviderMode(controller_, alive);
  {
    // One owner bracket for the whole list: the view repaints once.
    controller_.BeginUpdateWithOwner();
    TScopeExit update([&] {
      if (alive.Alive())
        controller_.EndUpdateWithOwner();
    });
    // Goes from the end, so that with ascending indexes a delete does not move those still to
    // come: 2, 5, 7 are deleted as 7, 5, 2. Starting with 2 would have turned 5 into 4.
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
      controller_.DoBeforeDelete(*it);
      if (!alive.Alive())
        return;
      controller_.DeleteRecord(*it);
      if (!alive.Alive())
        return;
      controller_.DoAfterDelete();
      if (!alive.Alive())
        return;
    }
    if (controller_.InDeleteSelection())
      controller_.ClearSelection();
  }
  if (alive.Alive())
    controller_.FocusNearestRecord();
}

// Turns the selected rows into record indexes before anything is deleted, because the deletes
// change the rows.
void TlxCustomDataProvider::DeleteSelection() {
  std::vector<int32_t> records;
  const int32_t levels = controller_.Groups().GroupedItemCount();
  for (int32_t i = 0; i < controller_.GetSelectedCount(); ++i) {
    const int32_t row = controller_.GetSelectedRowIndex(i);
    const TlxRowInfo info = controller_.GetRowInfo(row);
    // A row's level is below the level count only for a group: with two grouping levels, 0 and 1
    // are groups and 2 is a record. A group row brings in the records under it.
    if (info.Level < levels)
      controller_.Groups().CollectRecordIndexesOfRow(records, row);
    else
      records.push_back(info.RecordIndex);
  }
  controller_.DeleteRecords(std::move(records));
}

int32_t TlxCustomDataProvider::AppendRecord() {
  if (!custom_data_source_)
    return -1;
  custom_data_source_->SetCurrentProvider(this);
  return AppendRecordHandle(custom_data_source_->AppendRecord());
}

// Returns where the record really went, which callers must use: the source may be unable to
// insert, or the index may lie past the end, and then the record is appended.
int32_t TlxCustomDataProvider::InsertRecord(int32_t record_index) {
  if (!custom_data_source_)
    return -1;
  custom_data_source_->SetCurrentProvider(this);
  if (!custom_data_source_->CanInsert() || record_index >= controller_.GetRecordCount())
    return AppendRecordHandle(custom_data_source_->AppendRecord());
  // The handle is looked up before the storage record is added; afterwards the same index names
  // the new record, which has no handle yet.
  const TlxExternalDataSource::THandle handle = custom_data_source_->InsertRecord(HandleOf(record_index));
  controller_.DataStorage().InsertRecordAt(record_index);
  controller_.DataStorage().StoreValue(record_index, *controller_.RecordHandlesField()->ValueDef(),
                                       Variant(static_cast<int64_t>(handle)));
  return record_index;
}

// Removes the record from the source only; the storage record is not touched here.
void TlxCustomDataProvider::DeleteRecord(int32_t record_index) {
  if (!custom_data_source_)
    return;
  custom_data_source_->SetCurrentProvider(this);
  custom_data_source_->DeleteRecord(HandleOf(record_index));
}

bool TlxCustomDataProvider::GetDetailHasChildren(int32_t record_index, int32_t relation_index) {
  if (!custom_data_source_)
    return false;
  custom_data_source_->SetCurrentProvider(this);
  return custom_data_source_->GetDetailHasChildren(HandleOf(record_index), relation_index);
}

std::string TlxCustomDataProvider::GetDisplayText(int32_t record_index, TlxCustomDataField& field) {
  if (!custom_data_source_)
    return {};
  custom_data_source_->SetCurrentProvider(this);
  return custom_data_source_->GetDisplayText(HandleOf(record_index), controller_.ItemIndexOfField(&field));
}

Variant TlxCustomDataProvider::GetRecordId(int32_t record_index) {
  if (!custom_data_source_)
    return Variant::Null();
  custom_data_source_->SetCurrentProvider(this);
  return custom_data_source_->GetRecordId(HandleOf(record_index));
}

Variant TlxCustomDataProvider::GetValue(int32_t record_index, TlxCustomDataField& field) {
  if (!custom_data_source_)
    return Variant::Null();
  custom_data_source_->SetCurrentProvider(this);
  return custom_data_source_->GetValue(HandleOf(record_index), controller_.ItemIndexOfField(&field));
}

int32_t TlxCustomDataProvider::CompareValues(int32_t record1, int32_t record2, TlxCustomDataField& field) {
  // Two internal records have no handles in the source, so the storage compares them. A pair such
  // as -2 and 5 goes past both special cases and is compared by field values.
  if (record1 < 0 && record2 < 0) {
    const TlxValueDef* def = field.ValueDef();
    return def ? controller_.DataStorage().CompareRecordValues(record1, record2, *def) : 0;
  }
  if (custom_data_source_ && custom_data_source_->ComparesValues() && record1 >= 0 && record2 >= 0)
    return CustomCompare(record1, record2, field);
  return lxVariantCompare(controller_.GetFieldValue(record1, field), controller_.GetFieldValue(record2, field));
}

int32_t TlxCustomDataProvider::CustomCompare(int32_t record1, int32_t record2, TlxCustomDataField& field) {
  custom_data_source_->SetCurrentProvider(this);
  return custom_data_source_->CompareValues(HandleOf(record1), HandleOf(record2), controller_.ItemIndexOfField(&field));
}

void TlxCustomDataProvider::SetRecordCount(int32_t count) {
  if (!custom_data_source_)
    return;
  custom_data_source_->SetCurrentProvider(this);
  custom_data_source_->SetRecordCount(count);
}

void TlxCustomDataProvider::SetValue(int32_t record_index, TlxCustomDataField& field, const Variant& value) {
  if (!custom_data_source_)
    return;
  custom_data_source_->SetCurrentProvider(this);
  custom_data_source_->SetValue(HandleOf(record_index), controller_.ItemIndexOfField(&field), value);
}

void TlxCustomDataProvider::ActiveChanged(bool active) {
  controller_.SetActive(active);
  ResetEditing();
}

// The notification lock holds back only the message to the controller; the edit state is reset
// either way. During a post that copies into the source just the changing flag goes, and the edit
// itself stays open.
void TlxCustomDataProvider::DataChanged(TlxDataChangeKind kind, int32_t item_index, int32_t record_index) {
  if (!notification_lock_.Updating())
    controller_.DataChanged(kind, item_index, record_index);
  if (data_changed_locked_)
    ResetChanging();
  else
    ResetEditing();
}

void TlxCustomDataProvider::DataScrolled(int32_t distance) {
  // The controller's receivers may free it, and this provider with it.
  const TAliveToken alive = controller_.AliveToken();
  controller_.SourceScrolled(distance);
  if (alive.Alive())
    ResetChanging();
}

void TlxCustomDataProvider::LayoutChanged(int32_t) { controller_.StructureChanged(); }

void TlxCustomDataProvider::ClearSavedRecord() {
  if (saved_record_index_ == 0)
    return;
  const int32_t saved = std::exchange(saved_record_index_, 0);
  controller_.DataStorage().FreeInternalRecord(saved);
}

void TlxCustomDataProvider::CreateSavedRecord(int32_t record_index) {
  // A copy already held is overwritten, so one internal record at most is in use.
  if (saved_record_index_ == 0)
    saved_record_index_ = controller_.DataStorage().NewInternalRecord();
  controller_.CopyRecord(record_index, saved_record_index_);
}

// Gives 0 when there is no handles field or the record has no handle stored, so 0 cannot be told
// apart from a real handle of that value.
TlxExternalDataSource::THandle TlxCustomDataProvider::HandleOf(int32_t record_index) const {
  TlxCustomDataField* handles = controller_.RecordHandlesField();
  if (!handles || !handles->ValueDef())
    return 0;
  const Variant value = controller_.DataStorage().ValueOf(record_index, *handles->ValueDef());
  return value.IsNull() ? 0 : value.AsInt64();
}

// Searches from the first record on, so the cost grows with the record count, and with equal
// handles the lowest index wins.
int32_t TlxCustomDataProvider::RecordIndexOfHandle(TlxExternalDataSource::THandle handle) const {
  for (int32_t record = 0; record < controller_.GetRecordCount(); ++record)
    if (HandleOf(record) == handle)
      return record;
  return -1;
}

// The one place where a source handle becomes a storage record at the end of the list. It needs
// the handles field and its value def to exist.
int32_t TlxCustomDataProvider::AppendRecordHandle(TlxExternalDataSource::THandle handle) {
  TlxDataStorage& storage = controller_.DataStorage();
  const int32_t record = storage.AddRecord();
  storage.StoreValue(record, *controller_.RecordHandlesField()->ValueDef(), Variant(static_cast<int64_t>(handle)));
  return record;
}

// May be called only with a source set; unlike the value calls it has no fallback.
TlxExternalDataSourceReader& TlxCustomDataProvider::SourceRecordReader() {
  custom_data_source_->SetCurrentProvider(this);
  return custom_data_source_->RecordReader();
}

int32_t TlxCustomDataProvider::AppendRecordFromSourceReader(TlxExternalDataSourceReader& reader) {
  if (custom_data_source_)
    custom_data_source_->SetCurrentProvider(this);
  return AppendRecordHandle(reader.RecordHandle());
}

void TlxCustomDataProvider::LoadRecordHandles() {
  if (!custom_data_source_)
    return;
  custom_data_source_->SetCurrentProvider(this);
  custom_data_source_->LoadRecordHandles();
}

void TlxCustomDataProvider::SetCustomDataSource(TlxExternalDataSource* source) {
  if (!IsCustomDataSourceSupported() || source == custom_data_source_)
    return;
  // The old source is released before the new one is taken, so it does not go on pointing here.
  // Setting the same source again changes nothing.
  if (custom_data_source_)
    custom_data_source_->SetCurrentProvider(nullptr);
  custom_data_source_ = source;
  if (custom_data_source_)
    custom_data_source_->SetCurrentProvider(this);
  // Another source means other records, so the structure is built anew, except while the
  // controller is being destroyed.
  if (!controller_.Destroying())
    controller_.RebuildStructure();
}
