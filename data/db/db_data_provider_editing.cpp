// The write side of the dataset provider: edit, insert and append, value
// writes, a new record's first values, deletes, cancels, and the smart
// refresh that brings only the posted record up to date.

#include <algorithm>
#include <utility>

#include "data/controller/controller_info.h"
#include "data/db/db_data_controller.h"
#include "data/db/db_data_field.h"
#include "data/db/db_data_link.h"
#include "data/db/db_data_provider.h"
#include "data/db/db_field_helpers.h"
#include "data/storage/variant_utils.h"
#include "platform/db/controls_disabled_scope.h"
#include "platform/db/data_set.h"
#include "platform/db/field.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"

namespace {

bool IsNullValue(const Variant& value) { return value.IsNull() || value.IsEmpty(); }

// Moves the cursor to the detail's record of `key` as the controller's own
// locate moves it: neither the other details of the dataset nor the master
// chain follow. The program's scroll handlers may move the cursor on from
// there, and change the records, which the controllers took for a scroll
// meanwhile: when the locate fails, they read the records again before its
// error goes on.
void LocateDetailRecord(TlxDBDataController& controller, TDataSet& dataset, const Variant& key) {
  if (lxVariantEquals(controller.GetDataSetKeyValue(), key))
    return;
  try {
    controller.BeginLocate();
    const TScopeExit end([&controller] { controller.EndLocate(); });
    dataset.Locate(controller.KeyFieldNames(), key, {});
  } catch (const Exception&) {
    if (dataset.Active())
      dataset.DataEvent(deDataSetChange, {});
    throw;
  }
}

// The program's scroll handlers run by the locate before an append may
// delete the records listed last or filter them out, which the locate took
// for a scroll. No reload may run now (the detail is at work, and the
// insert it begins would be finished by the reload waiting for that
// work): the controller follows by hand before the insert opens, so that
// the rows shown while it is open are the records the dataset shows, and
// the new record goes after the last of them.
void DropRecordsGoneWhileLocating(TlxDBDataController& controller, TDataSet& dataset) {
  if (!controller.DBProvider().ChangeSeenWhileLocating())
    return;
  for (int32_t record = controller.GetRecordCount() - 1; record >= 0; --record)
    if (dataset.LocateBookmark(controller.KeyFieldNames(), controller.GetRecordKeyValue(record), {}).empty())
      controller.DeleteRecord(record);
}

// A detail that shares its dataset with the other masters' details loads
// its master's records by walking them from the first, as long as they
// follow one another. An append at the dataset's end would follow another
// master's records, where no load of this detail finds it once posted: the
// new record goes right after the detail's last record instead. The cursor
// goes there first, where the program sees the append begin and a cancel
// returns; the program's scroll handlers may move it on from there (to
// another master's record), so the new record's place is the last
// record's own, not the cursor's.
void AppendAfterDetailRecords(TlxDBDataController& controller, TDataSet& dataset) {
  const int32_t last = controller.GetRecordCount() - 1;
  if (last < 0) {
    dataset.Append();
    return;
  }
  dataset.CheckBrowseMode();
  LocateDetailRecord(controller, dataset, controller.GetRecordKeyValue(last));
  DropRecordsGoneWhileLocating(controller, dataset);
  const int32_t shown_last = controller.GetRecordCount() - 1;
  const TBookmark last_record =
      shown_last < 0 ? TBookmark()
                     : dataset.LocateBookmark(controller.KeyFieldNames(), controller.GetRecordKeyValue(shown_last), {});
  if (last_record.empty())
    dataset.Append();
  else
    dataset.InsertAfter(last_record);
}

// The lookup's key fields in the dataset.
std::vector<TField*> LookupKeyFields(const TField& field) {
  std::vector<TField*> fields;
  if (field.DataSet() != nullptr)
    lxDBFindFields(field.DataSet(), field.KeyFields(), fields);
  return fields;
}

}  // namespace

// --- Starting an edit

bool TlxDBDataProvider::CanInitEditing(int32_t record_index) {
  if (PostsEveryValueAtOnce())
    return TlxCustomDataProvider::CanInitEditing(record_index);
  TStateScope initialising(in_can_init_editing_, true);
  TlxCustomDataController& controller = DataController();
  if (controller.UseNewItemRowForEditing() && controller.IsNewItemRowFocused() &&
      !TlxCustomDataProvider::IsInserting()) {
    Insert();
    return true;
  }
  (void)record_index;
  // The program's code ended the edit the user's key began but left the
  // cursor on its record (an AfterEdit that posts): the key is still the
  // user's for that record, which is edited once more, so that the key is
  // not swallowed. Ended again, or moved off the record, the key is
  // refused with one message, the focus on the cursor's record: it belongs
  // to a record whose edit the program took away.
  const auto begin_edit = [this] { DataLink().Edit(); };
  if (BeginEditOfCursorRecord(begin_edit) == TBegunEdit::kEndedOnItsRecord)
    BeginEditOfCursorRecord(begin_edit);
  DBController().RefuseValueOfLeftEdit();
  const bool editing = DataLink().Editing();
  if (editing) {
    SetChanging();
    if (controller.IsNewItemRowFocused())
      controller.Change(dccUpdateRecord);
  }
  return editing;
}

void TlxDBDataProvider::Edit() {
  if (PostsEveryValueAtOnce()) {
    TlxCustomDataProvider::Edit();
    return;
  }
  BeginEditOfCursorRecord([this] {
    if (TDataSet* dataset = DataSet())
      dataset->Edit();
  });
}

// The program's code the dataset's edit runs before the user's value comes
// (AfterEdit, the views told of the edit begun, a footer summary's
// OnSummary and OnAfterSummary) may move the cursor on, end the edit or
// take the record away. The edit is begun for the cursor's record, named
// by its bookmark, which neither a move nor a delete hands to another
// record; when the edit is not open on it afterwards, the value typed for
// it is refused (TlxDBDataController::RefuseValueOfLeftEdit) rather than
// written where the cursor went or dropped without a word. A new edit
// begun is a new record meant: what an earlier one left is forgotten.
TlxDBDataProvider::TBegunEdit TlxDBDataProvider::BeginEditOfCursorRecord(const std::function<void()>& begin) {
  begun_edit_left_ = false;
  const TDataSet* dataset = DataSet();
  if (dataset == nullptr || !dataset->Active() || dataset->IsEmpty() || IsEditState(dataset->State())) {
    begin();
    return TBegunEdit::kOpen;
  }
  const TBookmark meant = dataset->GetBookmark();
  const TAliveToken alive = DataController().AliveToken();
  begin();
  if (!alive.Alive())
    return TBegunEdit::kOpen;
  dataset = DataSet();
  if (dataset == nullptr || !dataset->Active() || (dataset->State() == dsEdit && dataset->GetBookmark() == meant))
    return TBegunEdit::kOpen;
  begun_edit_left_ = true;
  return dataset->State() == dsBrowse && dataset->GetBookmark() == meant ? TBegunEdit::kEndedOnItsRecord
                                                                         : TBegunEdit::kLeft;
}

// --- Insert and append

void TlxDBDataProvider::Append() { InsertOrAppend(true); }

void TlxDBDataProvider::Insert() { InsertOrAppend(false); }

void TlxDBDataProvider::InsertOrAppend(bool append) {
  TDataSet* dataset = DataSet();
  if (dataset == nullptr)
    return;
  TStateScope inserting(in_insert_, true);
  TStateScope operation(own_insert_, append ? TOwnInsert::kAppend : TOwnInsert::kInsert);
  TlxDBDataController& controller = DBController();
  const bool among_other_details = IsDetailLoad() && !controller.DataModeController().DetailInSQLMode() &&
                                   controller.UsesRecordKeys() && !controller.MasterDetailKeyValues().IsEmpty();
  const auto start = [&] {
    if (append && among_other_details)
      AppendAfterDetailRecords(controller, *dataset);
    else if (append)
      dataset->Append();
    else
      dataset->Insert();
  };
  if (!IsEditState(dataset->State())) {
    start();
    return;
  }
  if (!IsSmartRefresh() && dataset->State() == dsInsert)
    controller.FinishEditing();
  if (IsEditState(dataset->State()))
    DataLink().UpdateRecord();
  if (IsSmartRefresh()) {
    TControlsDisabledScope disabled(*dataset);
    dataset->CheckBrowseMode();
    SmartRefreshEditedRecord();
    ResetSmartRefreshState();
    ResetEditing();
  }
  start();
}

// The place of an insert's mirror record: the controller's own Insert
// puts it at the focused record, its own Append at its rows' end (where a
// detail's new line stands after its last record, not at the dataset's
// end); an insert it did not start at the end when the dataset appends,
// else at the focused place.
bool TlxDBDataProvider::MirrorAppends(TOwnInsert own) const {
  switch (own) {
    case TOwnInsert::kInsert:
      return false;
    case TOwnInsert::kAppend:
      return true;
    case TOwnInsert::kNone:
      break;
  }
  return IsEOF();
}

// An insert the controller did not start gets its mirror record where
// MirrorAppends says. The controller's own Insert or Append names the
// place of the first insert only: an AfterInsert that appends (which ends
// that insert) puts the record the dataset holds at its end, and the row
// shown while it is open must be there too, not where the user's insert
// began.
void TlxDBDataProvider::SynchronizeInsert() {
  const TAliveToken alive = DataController().AliveToken();
  {
    TStateScope syncing(in_insert_sync_, true);
    program_insert_in_sync_ = false;
    given_up_insert_record_ = kLxNoEditedRecord;
    records_when_mirrored_ = DataSet()->RecordCount();
    SetInInserting(true);
    TScopeExit inserted([this] { SetInInserting(false); });
    DoInsert(MirrorAppends(std::exchange(own_insert_, TOwnInsert::kNone)));
    RememberUpdatingRecord(true);
  }
  if (alive.Alive())
    FollowProgramInsert();
}

// The controller's own handlers run while it mirrors the insert (its
// OnBeforeInsert, OnAfterInsert, OnDataChanged, the footer summary's
// OnSummary and OnAfterSummary) are ordinary calls: one that begins
// another insert ends the dataset's first one, whose mirror then stands
// where the user's insert began or is gone with the reload the end
// brought, while the dataset holds the program's new record elsewhere.
// The controller follows before anything else: the mirror goes, and the
// program's record is mirrored where the dataset holds it, without the
// insert's events a second time (they were told for this insert). The
// placing recalculates the rows, whose handlers may give up the dataset's
// insert for yet another (at every recalculation): meanwhile the notices
// are judged after the placing, and a mirror that stands where the
// dataset's new record stands is the follow's end.
void TlxDBDataProvider::FollowProgramInsert() {
  // A handler that begins yet another insert at every recalculation would
  // be followed for ever: past a few follows, the mirror stays where the
  // last placing put it.
  constexpr int kFollows = 3;
  const TAliveToken alive = DataController().AliveToken();
  for (int follow = 0; follow < kFollows && alive.Alive() && std::exchange(program_insert_in_sync_, false); ++follow) {
    const TDataSet* dataset = DataSet();
    if (dataset == nullptr || dataset->State() != dsInsert)
      return;
    {
      TStateScope syncing(in_insert_sync_, true);
      TStateScope following(following_insert_, true);
      SetInInserting(true);
      TScopeExit inserted([this] { SetInInserting(false); });
      DropInsertedRecord();
      if (const int32_t given_up = std::exchange(given_up_insert_record_, kLxNoEditedRecord); given_up >= 0)
        DBController().DeleteRecord(given_up);
      const bool append = IsEOF();
      if (!PlaceInsertedRecord(append))
        return;
      RememberUpdatingRecord(true);
      dataset = DataSet();
      if (dataset != nullptr && dataset->State() == dsInsert && IsEOF() == append)
        program_insert_in_sync_ = false;
    }
    // The program ended the insert while its record was placed: the
    // mirror goes, and the records are read as the dataset holds them.
    if (dataset == nullptr || dataset->State() != dsInsert) {
      DropInsertedRecord();
      HandleDataSetChanged();
      return;
    }
  }
}

void TlxDBDataProvider::NoteInsertGivenUpInSync() {
  const TDataSet* dataset = DataSet();
  if (in_insert_sync_ && EditedRecordIndex() >= 0 && dataset != nullptr && dataset->Active() &&
      dataset->RecordCount() == records_when_mirrored_)
    given_up_insert_record_ = EditedRecordIndex();
}

// The record a smart refresh brings up to date once the dataset posted.
void TlxDBDataProvider::RememberUpdatingRecord(bool inserting) {
  if (!IsSmartRefresh() || EditedRecordIndex() == kLxNoEditedRecord)
    return;
  updating_record_ = EditedRecordIndex();
  updating_record_is_inserting_ = inserting;
}

// --- Values

Variant TlxDBDataProvider::EditingValueOfKind(int32_t record_index, TlxCustomDataField& field,
                                              TlxEditingValueKind kind) {
  auto* db_field = dynamic_cast<TlxDBDataField*>(&field);
  TField* bound = db_field != nullptr ? db_field->Field() : nullptr;
  if (bound == nullptr) {
    if (db_field != nullptr && db_field->IsUnbound()) {
      Variant value;
      TlxCustomDataProvider::GetEditingValue(record_index, field, TlxEditingValueKind::kValue, value);
      return value;
    }
    return Variant::Null();
  }
  // A view told of the dataset's close reads its editor's value again:
  // there is none left, and the close raises nothing of the view's.
  if (bound->DataSet() == nullptr || !bound->DataSet()->Active())
    return Variant::Null();
  if (kind == TlxEditingValueKind::kEditText)
    return bound->Text().empty() && bound->IsNull() ? Variant::Null() : Variant(bound->Text());
  if (kind == TlxEditingValueKind::kLookupKeys && bound->Lookup())
    return lxDBGetFieldValues(bound->DataSet(), LookupKeyFields(*bound));
  return lxDBFieldValueOrNull(*bound);
}

void TlxDBDataProvider::GetEditingValue(int32_t record_index, TlxCustomDataField& field, TlxEditingValueKind kind,
                                        Variant& value) {
  value = EditingValueOfKind(record_index, field, kind);
}

bool TlxDBDataProvider::SetEditingValue(int32_t record_index, TlxCustomDataField& field, const Variant& value,
                                        TlxEditingValueKind kind) {
  auto* db_field = dynamic_cast<TlxDBDataField*>(&field);
  TField* bound = db_field != nullptr ? db_field->Field() : nullptr;
  if (bound == nullptr) {
    if (db_field != nullptr && db_field->IsUnbound())
      return TlxCustomDataProvider::SetEditingValue(record_index, field, value, TlxEditingValueKind::kValue);
    return false;
  }
  auto write = [&] {
    if (kind == TlxEditingValueKind::kEditText)
      bound->SetText(IsNullValue(value) ? std::string() : VarToStr(value));
    else if (kind == TlxEditingValueKind::kLookupKeys && bound->Lookup())
      lxDBSetFieldValues(bound->DataSet(), LookupKeyFields(*bound), value);
    else
      lxDBSetFieldValue(*bound, value);
  };
  if (!IsPullingEditorValue() || bound->DataSet() == nullptr) {
    write();
    return true;
  }
  // A post takes the editor's value in while the link holds its own
  // notices, so the record is read back here, inside the write: a refusal
  // of what is read (a program's OnGetText for the new value) gives the
  // write back, as a refusal told inside any other write does, instead of
  // leaving the value for the post to store.
  bound->DataSet()->GiveBackWhenRefused([&] {
    write();
    ReadBackEditedRecord();
  });
  pulled_value_read_back_ = true;
  return true;
}

void TlxDBDataProvider::AssignItemValue(int32_t record_index, TlxCustomDataField& field, const Variant& value) {
  auto* db_field = dynamic_cast<TlxDBDataField*>(&field);
  TField* bound = db_field != nullptr ? db_field->Field() : nullptr;
  if (bound == nullptr) {
    TlxCustomDataProvider::AssignItemValue(record_index, field, value);
    return;
  }
  if (bound->Lookup()) {
    const std::vector<TField*> keys = LookupKeyFields(*bound);
    lxDBSetFieldValues(bound->DataSet(), keys, value);
    assigned_fields_.AddFields(keys);
    return;
  }
  lxDBSetFieldValue(*bound, value);
  assigned_fields_.Add(bound);
}

void TlxDBDataProvider::InitInsertingRecord(int32_t record_index, const std::vector<Variant>& grouping_values) {
  TlxDBDataController& controller = DBController();
  if (in_insert_ || in_can_init_editing_ || IsOtherInsertingOnSource() || in_insert_sync_) {
    assigned_fields_.Clear();
    TlxCustomDataProvider::InitInsertingRecord(record_index, grouping_values);
    if (controller.HasOption(dcoAssignMasterDetailKeys) && !controller.DetailKeyFieldNames().empty() &&
        !controller.MasterDetailKeyValues().IsEmpty()) {
      std::vector<TField*> keys;
      if (lxDBFindFields(DataSet(), controller.DetailKeyFieldNames(), keys)) {
        lxDBSetFieldValues(DataSet(), keys, controller.MasterDetailKeyValues());
        assigned_fields_.AddFields(keys);
      }
    }
    controller.NewRecordValuesAssigned(record_index);
  }
  controller.UpdateEditingRecord();
}

bool TlxDBDataProvider::IsDataSetModified() const {
  const TDataSet* dataset = DataSet();
  if (dataset != nullptr && dataset->Active() && dataset->Modified()) {
    if (assigned_fields_.IsEmpty())
      return true;
    for (int32_t i = 0; i < dataset->FieldCount(); ++i) {
      const TField* field = dataset->Fields().Fields(i);
      if (!assigned_fields_.Contains(field) && !field->IsNull())
        return true;
    }
  }
  if (!TlxCustomDataProvider::IsModified())
    return false;
  const TlxDBDataController& controller = DBController();
  const int32_t record = EditedRecordIndex();
  if (record == kLxNoEditedRecord)
    return false;
  for (int32_t item = 0; item < controller.GetItemCount(); ++item) {
    TlxDBDataField* field = controller.ItemDBField(item);
    if (field != nullptr && field->IsUnbound() &&
        !IsNullValue(const_cast<TlxDBDataController&>(controller).GetFieldValue(record, *field)))
      return true;
  }
  return false;
}

// --- Post and cancel

void TlxDBDataProvider::Post(bool force) {
  if (PostsEveryValueAtOnce()) {
    TlxCustomDataProvider::Post(force);
    return;
  }
  if (DataSet() == nullptr)
    return;
  // With smart refresh the post refreshes its one record at once.
  if (IsSmartRefresh()) {
    PostDataSet(force);
    return;
  }
  // The post runs the program's handlers (BeforePost, a field's
  // OnValidate, a notice), and one that reloads the master frees this
  // detail's controller, and this provider with it: the bracket then went
  // with the controller, and nothing of either is touched again.
  TlxDBDataController& controller = DBController();
  const TAliveToken alive = controller.AliveToken();
  controller.BeginUpdateWithOwner();
  TScopeExit close([&] {
    if (alive.Alive())
      controller.EndUpdateWithOwner();
  });
  PostDataSet(force);
}

void TlxDBDataProvider::PostDataSet(bool force) {
  TDataSet* dataset = DataSet();
  if (force) {
    dataset->Post();
    return;
  }
  // A new record that holds only what the provider put there itself is
  // no record the user made: a non-forced post drops it.
  if (dataset->State() == dsInsert && !IsModified()) {
    CancelDataSet();
    return;
  }
  dataset->CheckBrowseMode();
}

void TlxDBDataProvider::Cancel() {
  if (PostsEveryValueAtOnce()) {
    TlxCustomDataProvider::Cancel();
    return;
  }
  if (IsSmartRefresh()) {
    // BeforeCancel may free the controller and with it this provider.
    TAliveToken alive = DBController().AliveToken();
    bool& copying = DBController().UnboundCopyFlag();
    const bool was_copying = std::exchange(copying, true);
    TScopeExit restore([&] {
      if (alive.Alive())
        copying = was_copying;
    });
    TlxCustomDataProvider::Cancel();
    if (!alive.Alive())
      return;
  }
  CancelDataSet();
}

void TlxDBDataProvider::CancelDataSet() {
  if (TDataSet* dataset = DataSet())
    dataset->Cancel();
}

void TlxDBDataProvider::PostEditingData() {
  if (DataLink().Active())
    DataLink().UpdateRecord();
}

// --- Deleting

void TlxDBDataProvider::DeleteFocused() {
  TDataSet* dataset = DataSet();
  TlxDBDataController& controller = DBController();
  const int32_t focused = controller.FocusedRecordIndex();
  if (dataset == nullptr || focused < 0)
    return;
  if (IsSmartRefresh())
    updating_prev_focused_record_ = focused;
  {
    TControlsDisabledScope disabled(*dataset);
    TScopeExit allow([this] { DataLink().SetPreventLayoutChanged(false); });
    dataset->Delete();
    DataLink().SetPreventLayoutChanged(true);
    // The cursor is now on the record that followed (or, after the last
    // one, on the one before): that is where the moves below start.
    ResyncCurrentRecordFromCursor();
    if (controller.NearestRecordIndex() != -1)
      controller.SyncDataSetToRecord(controller.NearestRecordIndex());
  }
  if (IsSmartRefresh() && updating_prev_focused_record_ >= 0 &&
      updating_prev_focused_record_ < controller.GetRecordCount()) {
    controller.DeleteRecord(updating_prev_focused_record_);
    controller.CheckFocusing();
  }
}

void TlxDBDataProvider::DeleteRecords(const std::vector<int32_t>& records) {
  TDataSet* dataset = DataSet();
  if (dataset == nullptr || records.empty())
    return;
  TlxDBDataController& controller = DBController();
  // Each record's locate and delete runs the program's handlers; one that
  // refreshes the master would free this detail clone's records, and the
  // clone, while the deletes go on with them: the master's reload waits
  // while the clone is at work.
  const TlxControllerWorkScope at_work(controller);
  TControlsDisabledScope disabled(*dataset);
  const bool smart = IsSmartRefresh();
  if (smart)
    controller.BeginUpdateWithOwner();
  TScopeExit finish([&] {
    if (smart) {
      if (controller.InDeleteSelection())
        controller.ClearSelection();
      controller.EndUpdateWithOwner();
    } else if (!controller.UsesRecordKeys()) {
      controller.ClearSelection();
    }
  });
  if (controller.UsesRecordKeys())
    DeleteByKeys(records);
  else
    DeleteByPosition(records);
}

void TlxDBDataProvider::DeleteByKeys(const std::vector<int32_t>& records) {
  TDataSet* dataset = DataSet();
  TlxDBDataController& controller = DBController();
  const bool smart = IsSmartRefresh();
  std::vector<Variant> keys;
  keys.reserve(records.size());
  for (int32_t record : records)
    keys.push_back(controller.GetRecordKeyValue(record));
  for (size_t i = keys.size(); i-- > 0;) {
    if (!dataset->Locate(controller.KeyFieldNames(), keys[i], {}))
      continue;
    // The locate ran the program's AfterScroll, which may have moved on
    // (a handler that skips records): what the cursor stands on now is
    // not the selected record.
    if (!lxVariantEquals(controller.GetDataSetKeyValue(), keys[i]))
      lxRefuseActOnMovedRecord(TlxActOnRecord::kDelete);
    if (!smart) {
      dataset->Delete();
      continue;
    }
    const int32_t stored = controller.LocateByKeyFields(
        [&](std::vector<TlxDBDataField*>& list) { lxDBGetKeyFields(controller.KeyField(), list); });
    if (stored == -1)
      continue;
    dataset->Delete();
    controller.DeleteRecord(stored);
  }
  if (smart)
    controller.CheckFocusing();
}

// From the last listed record to the first: a delete leaves the places of
// the records before it as they were, so each selected record is still at
// the place the first move found it at. Each move runs the program's
// AfterScroll, and each delete its AfterDelete: one that moved on or
// deleted or added a record leaves another record at that place, and the
// rest is refused rather than deleting a record nobody selected.
void TlxDBDataProvider::DeleteByPosition(const std::vector<int32_t>& records) {
  TDataSet* dataset = DataSet();
  TlxDBDataController& controller = DBController();
  if (!controller.CanFocusRecord(records.back())) {
    if (controller.ProgramMovedOnLastMove())
      lxRefuseActOnMovedRecord(TlxActOnRecord::kDelete);
    return;
  }
  int32_t records_left = dataset->RecordCount();
  const int32_t first_place = dataset->RecNo() - records.back();
  for (size_t i = records.size(); i-- > 0;) {
    lxGoToMeantPlace(*dataset, first_place + records[i], records_left, TlxActOnRecord::kDelete);
    dataset->Delete();
    --records_left;
  }
}

void TlxDBDataProvider::DeleteSelection() {
  TlxDBDataController& controller = DBController();
  if (!IsGridMode()) {
    TlxCustomDataProvider::DeleteSelection();
    return;
  }
  TDataSet* dataset = DataSet();
  TlxDBDataSelection& selection = controller.BookmarkSelection();
  TControlsDisabledScope disabled(*dataset);
  for (int32_t i = selection.Count() - 1; i >= 0; --i) {
    lxGoToMeantBookmark(*dataset, selection.At(i), TlxActOnRecord::kDelete);
    dataset->Delete();
    selection.RemoveAt(i);
  }
}

void TlxDBDataProvider::EndDeleting() {
  TlxCustomDataController& controller = DataController();
  const int32_t nearest = controller.NearestRecordIndex();
  if (nearest != -1 && nearest < controller.GetRecordCount())
    controller.ChangeFocusedRecordIndex(nearest);
  TlxCustomDataProvider::EndDeleting();
}

// --- Smart refresh

void TlxDBDataProvider::ResetSmartRefreshState() {
  updating_record_ = kLxNoEditedRecord;
  updating_new_record_ = -1;
  updating_record_is_inserting_ = false;
}

void TlxDBDataProvider::KeepPostedNewItem() {
  const int32_t edited = EditedRecordIndex();
  if (!IsSmartRefresh() || !updating_record_is_inserting_ || edited == kLxNoEditedRecord || edited >= 0)
    return;
  TlxDBDataController& controller = DBController();
  if (edited != controller.GetNewItemRecordIndex())
    return;
  TStateScope<bool> copying(controller.UnboundCopyFlag(), true);
  updating_new_record_ = controller.AppendRecord();
  controller.CopyRecord(edited, updating_new_record_);
}

void TlxDBDataProvider::ForgetRecord(int32_t record_index) {
  if (updating_record_ == record_index)
    updating_record_ = kLxNoEditedRecord;
  if (updating_prev_focused_record_ == record_index)
    updating_prev_focused_record_ = -1;
}

void TlxDBDataProvider::SmartRefreshEditedRecord() {
  TlxDBDataController& controller = DBController();
  TDataSet* dataset = DataSet();
  int32_t record = -1;
  if (updating_record_ != kLxNoEditedRecord && dataset != nullptr) {
    record = controller.FocusedRecordIndex();
    if (record == updating_record_) {
      if (record < 0 && updating_new_record_ != -1)
        record = updating_new_record_;
      const Variant own_key = record >= 0 ? controller.GetRecordKeyValue(record) : Variant::Null();
      const Variant current_key = controller.GetDataSetKeyValue();
      const std::vector<TlxDBDataField*> keys = controller.KeyFieldList();
      const bool single_auto_increment =
          keys.size() == 1 && keys[0]->Field() != nullptr && keys[0]->Field()->DataType() == ftAutoInc;
      if (record >= 0 && lxVariantEquals(own_key, current_key)) {
        controller.ReadRecordFromDataSet(record);
      } else if (updating_record_is_inserting_ && IsNullValue(own_key) && single_auto_increment &&
                 controller.FindRecordIndexByKey(current_key) == -1) {
        if (record < 0) {
          const int32_t real = controller.AppendRecord();
          if (record != -1)
            controller.CopyRecord(record, real);
          record = real;
        }
        controller.ReadRecordFromDataSet(record);
      } else {
        const int32_t found = record >= 0 ? controller.FindRecordIndexByKey(own_key) : -1;
        if ((found == -1 || found == record) && record >= 0) {
          controller.DeleteRecord(record);
          controller.CheckFocusing();
          record = std::min(record, controller.GetRecordCount() - 1);
        }
      }
    }
    if (record != -1)
      controller.DataChanged(dckRecord, -1, record);
  }
  controller.FilterChanged();
  controller.SummaryChanged(false);
  ClearPostLocateMark();
}
