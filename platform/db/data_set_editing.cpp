// TDataSet: inserting, editing, posting, cancelling and deleting records.

#include <algorithm>

#include "platform/db/data_set.h"
#include "platform/db/data_set_internal.h"
#include "platform/db/db_errors.h"
#include "platform/db/field.h"
#include "platform/db/record_store.h"
#include "platform/rtl/scope.h"

void TDataSet::Append() { BeginInsertAppend(TInsertPlace::kAtEnd); }

void TDataSet::Insert() { BeginInsertAppend(TInsertPlace::kBeforeCurrent); }

void TDataSet::InsertAfter(const TBookmark& record) { BeginInsertAppend(TInsertPlace::kAfterRecord, record); }

void TDataSet::BeginInsertAppend(TInsertPlace place, const TBookmark& record) {
  CheckActive();
  RefuseInsideOperation(TDataSetCall::kInsert);
  const uint64_t closings = closings_;
  CheckCanModify();
  CheckBrowseMode();
  {
    TDataSetOperationScope inserting(*this, TDataSetOperation::kInsert);
    BeginInsertRecord(place, record, closings, inserting);
  }
  DoAfterInsert();
  DoAfterScroll();
}

// The record an insert goes after may be gone since it was named (the
// check of the edit open before, an AfterPost): the new record then goes
// to the end.
int32_t TDataSet::InsertPosition(TInsertPlace place, const TBookmark& record) const {
  const int32_t count = Records().Count();
  switch (place) {
    case TInsertPlace::kAtEnd:
      return count;
    case TInsertPlace::kBeforeCurrent:
      return position_ < 0 ? count : position_;
    case TInsertPlace::kAfterRecord: {
      const int32_t after = PositionOfBookmark(record);
      return after < 0 ? count : after + 1;
    }
  }
  return count;
}

void TDataSet::BeginInsertRecord(TInsertPlace place, const TBookmark& record, uint64_t closings,
                                 TDataSetOperationScope& inserting) {
  DoBeforeInsert();
  DoBeforeScroll();
  ThrowIfClosedSince(closings);
  const bool append = place == TInsertPlace::kAtEnd;
  position_before_insert_ = position_;
  insert_position_ = InsertPosition(place, record);
  layout_->ClearValues(edit_buffer_.Data());
  InternalInitRecord(edit_buffer_.Data());
  modified_ = false;
  const bool bof_before_insert = bof_;
  const bool eof_before_insert = eof_;
  bof_ = false;
  eof_ = append;
  {
    // An insert that raises before it is complete and told (OnNewRecord,
    // the new record's calculated fields, a control that mirrors the insert
    // or a source's notice of it) is dropped again: the dataset would
    // otherwise stay inserting a record that no control shows, or that one
    // shows with none of its values. The way back tells the controls of
    // the record now current even when a notice on it raises too. A load
    // appends record after record: the undo asks the run-time nothing
    // unless one raises. A close on the way dropped it already, and so did
    // a handler that cancelled or posted the new record while the controls
    // were told of it: the record current since is read and told.
    TScopeUndo drop_record([this, bof_before_insert, eof_before_insert, closings, &inserting] {
      if (ClosedSince(closings) || state_ != dsInsert)
        return;
      inserting.EndGuardedPhase();
      position_ = position_before_insert_;
      insert_position_ = -1;
      bof_ = bof_before_insert;
      eof_ = eof_before_insert;
      modified_ = false;
      ReturnToBrowse();
    });
    SetState(dsInsert);
    DoOnNewRecord();
    ThrowIfClosedSince(closings);
    // Values that OnNewRecord gave are defaults, not changes by the user.
    modified_ = false;
    CalculateFields(edit_buffer_.Data());
    inserting.EndGuardedPhase();
    DataEvent(deDataSetChange, {});
    drop_record.Dismiss();
  }
}

void TDataSet::Edit() {
  CheckActive();
  if (IsEditState(state_))
    return;
  if (Records().Count() == 0) {
    Insert();
    return;
  }
  RefuseInsideOperation(TDataSetCall::kEdit);
  const uint64_t closings = closings_;
  CheckCanModify();
  CheckBrowseMode();
  {
    TDataSetOperationScope editing(*this, TDataSetOperation::kEdit);
    DoBeforeEdit();
    ThrowIfClosedSince(closings);
    layout_->CopyValues(Records().At(position_), edit_buffer_.Data());
    modified_ = false;
    editing.EndGuardedPhase();
    SetState(dsEdit);
    DataEvent(deRecordChange, {});
  }
  DoAfterEdit();
}

void TDataSet::UpdateRecord() {
  if (!IsEditState(state_))
    DatabaseError(db_text::kNotEditing, this);
  DataEvent(deUpdateRecord, {});
}

void TDataSet::ClearFields() {
  if (!IsEditState(state_))
    DatabaseError(db_text::kNotEditing, this);
  for (TField* field : fields_) {
    if (field->FieldKind() != fkData)
      continue;
    if (KeepingWrites())
      undo_log_.Keep(*layout_, edit_buffer_.Data(), field->Slot());
    layout_->SetNull(edit_buffer_.Data(), field->Slot(), true);
  }
  modified_ = true;
  CalculateFields(edit_buffer_.Data());
  DataEvent(deRecordChange, {});
}

// Inline in Post: a load posts every record it appends.
bool TDataSet::PostRecord() {
  const uint64_t closings = closings_;
  TDataSetOperationScope posting(*this, TDataSetOperation::kPost);
  UpdateRecord();
  DataEvent(deCheckBrowseMode, {});
  DoBeforePost();
  ThrowIfClosedSince(closings);
  if (state_ == dsSetKey) {
    posting.EndGuardedPhase();
    ReturnToBrowse();
    return true;
  }
  if (!IsEditState(state_))
    return false;
  StorePendingRecord();
  modified_ = false;
  posting.EndGuardedPhase();
  ReturnToBrowse();
  return true;
}

// A handler that closes the dataset before the record is stored (a
// control asked for its value, BeforePost, OnCalcFields as the stored
// record is read) ends the post with the closed dataset's error: the
// record is not stored, and the caller must not take it for posted.
void TDataSet::Post() {
  CheckActive();
  RefuseInsideOperation(TDataSetCall::kPost);
  if (PostRecord())
    DoAfterPost();
}

// The record is stored or given up whatever a notice of the state change
// raises (a source's OnStateChange, OnCalcFields reading the record again):
// the controls hear of it all the same, or they would go on showing a
// record that is gone. Posts run once per record of a load, so the notice's
// scope asks the run-time nothing on the way that does not raise.
void TDataSet::ReturnToBrowse() {
  TScopeUndo tell_controls([this] { DataEvent(deDataSetChange, {}); });
  SetState(dsBrowse);
  tell_controls.Dismiss();
  DataEvent(deDataSetChange, {});
}

void TDataSet::CheckRequiredFields() const {
  for (TField* field : fields_) {
    if (field->Required() && !field->ReadOnly() && field->FieldKind() == fkData &&
        layout_->IsNull(edit_buffer_.Data(), field->Slot())) {
      // The control's handler may close the dataset, which frees a field
      // the dataset made itself: the error is worded first.
      const std::string error = db_text::FieldRequired(field->DisplayName());
      field->FocusControl();
      DatabaseError(error, this);
    }
  }
}

void TDataSet::StorePendingRecord() {
  std::byte* values = edit_buffer_.Data();
  const bool inserting = state_ == dsInsert;
  InternalBeforeStore(values, inserting);
  CheckRequiredFields();
  const bool visible = !FilterActive() || RecordPassesFilter(values);
  TRecordStore& store = Records();
  int32_t position = 0;
  if (inserting) {
    // The working copy is dropped after the post, so its values move.
    if (insert_position_ >= store.Count())
      store.Append(values, visible);
    else
      store.InsertAt(insert_position_, values, visible);
    position = insert_position_;
  } else {
    layout_->MoveValues(values, store.At(position_));
    if (!visible)
      store.HideAt(position_);
    position = position_;
  }
  insert_position_ = -1;
  const int32_t count = store.Count();
  position_ = count == 0 ? -1 : std::min(position, count - 1);
  bof_ = eof_ = count == 0;
}

void TDataSet::Cancel() {
  CheckActive();
  if (!IsEditState(state_))
    return;
  RefuseInsideOperation(TDataSetCall::kCancel);
  CancelEdit();
}

void TDataSet::CancelEdit() {
  const uint64_t closings = closings_;
  {
    TDataSetOperationScope cancelling(*this, TDataSetOperation::kCancel);
    DataEvent(deCheckBrowseMode, {});
    DoBeforeCancel();
    // A handler's close gave the edit up already, as the cancel was to.
    if (ClosedSince(closings))
      return;
    if (state_ == dsInsert) {
      const int32_t count = Records().Count();
      position_ = count == 0 ? -1 : std::clamp(position_before_insert_, 0, count - 1);
      insert_position_ = -1;
    }
    bof_ = eof_ = Records().Count() == 0;
    modified_ = false;
    cancelling.EndGuardedPhase();
    ReturnToBrowse();
  }
  DoAfterCancel();
}

void TDataSet::Delete() {
  CheckActive();
  RefuseInsideOperation(TDataSetCall::kDelete);
  if (state_ == dsInsert || state_ == dsSetKey) {
    Cancel();
    return;
  }
  if (Records().Count() == 0)
    DatabaseError(db_text::kDataSetEmpty, this);
  CheckCanModify();
  const uint64_t closings = closings_;
  {
    TDataSetOperationScope deleting(*this, TDataSetOperation::kDelete);
    DataEvent(deCheckBrowseMode, {});
    DoBeforeDelete();
    DoBeforeScroll();
    ThrowIfClosedSince(closings);
    Records().DeleteAt(position_);
    const int32_t count = Records().Count();
    position_ = count == 0 ? -1 : std::min(position_, count - 1);
    bof_ = eof_ = count == 0;
    modified_ = false;
    deleting.EndGuardedPhase();
    {
      // The record is gone: the controls hear of it even when reading the
      // record after it raised.
      TScopeUndo tell_controls([this] { DataEvent(deDataSetChange, {}); });
      if (state_ == dsEdit)
        SetState(dsBrowse);
      else
        ReadActiveRecord();
      tell_controls.Dismiss();
    }
    DataEvent(deDataSetChange, {});
  }
  DoAfterDelete();
  DoAfterScroll();
}

// Whoever calls it goes on with the records: a handler's close on the way
// (the post's, the cancel's, a control's) leaves none, and raises.
void TDataSet::EndEditForBrowse() {
  CheckActive();
  const uint64_t closings = closings_;
  DataEvent(deCheckBrowseMode, {});
  switch (state_) {
    case dsEdit:
    case dsInsert:
      UpdateRecord();
      if (modified_)
        Post();
      else
        Cancel();
      break;
    case dsSetKey:
      Post();
      break;
    default:
      break;
  }
  ThrowIfClosedSince(closings);
}

// Inside an operation under way the refresh would end the operation's own
// edit (post it inside its BeforePost, give up a value its OnValidate is
// asked about) or read records the operation is changing: it waits for
// the end of the outermost operation and runs once then, on the dataset
// as that left it.
void TDataSet::Refresh() {
  CheckActive();
  if (OperationUnderWay()) {
    RunWhenOperationsEnd(this, [this] {
      if (Active())
        Refresh();
    });
    return;
  }
  CheckBrowseMode();
  TDataSetOperationScope refreshing(*this, TDataSetOperation::kRefresh);
  std::byte* current = position_ >= 0 ? Records().At(position_) : nullptr;
  if (FilterActive())
    Records().ApplyFilter([this](std::byte* block) { return RecordPassesFilter(block); });
  const int32_t count = Records().Count();
  const int32_t kept = current != nullptr ? Records().PositionOf(current) : -1;
  position_ = count == 0 ? -1 : std::clamp(kept >= 0 ? kept : position_, 0, count - 1);
  bof_ = eof_ = count == 0;
  {
    // The controls hear of the records even when reading the current one
    // raised (OnCalcFields); what they do then is no longer the refresh's.
    TScopeUndo tell_controls([this, &refreshing] {
      refreshing.EndGuardedPhase();
      DataEvent(deDataSetChange, {});
    });
    ReadActiveRecord();
    tell_controls.Dismiss();
  }
  refreshing.EndGuardedPhase();
  DataEvent(deDataSetChange, {});
}

void TDataSet::AfterStoreEmptied() {
  position_ = -1;
  bof_ = eof_ = true;
  ReadActiveRecord();
  DataEvent(deDataSetChange, {});
}
