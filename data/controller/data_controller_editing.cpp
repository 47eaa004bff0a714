#include "data/controller/data_controller.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/rtl/scope.h"

// A detail's new record or edit begun is its own edit, as its post is: a
// reload of the master that the program's handlers ask for meanwhile, which
// frees this controller with the master's records, waits until they have
// ended.
void TlxCustomDataController::RunAsDetailsOwnEdit(const std::function<void()>& work) {
  if (GetMasterDataController() == nullptr) {
    work();
    return;
  }
  RunAsOwnEdit(work);
}

void TlxCustomDataController::Append() {
  if (provider_->CanAppend())
    RunAsDetailsOwnEdit([this] { provider_->Append(); });
}

void TlxCustomDataController::Insert() {
  if (provider_->CanInsert())
    RunAsDetailsOwnEdit([this] { provider_->Insert(); });
}

void TlxCustomDataController::Edit() {
  if (!provider_->CanModify())
    return;
  CheckCurrentRecordFocused();
  RunAsDetailsOwnEdit([this] { provider_->Edit(); });
}

void TlxCustomDataController::Post(bool force) {
  TAliveToken alive = AliveToken();
  marks_.CheckFocusingAfterFilter = true;
  TScopeExit reset([&] {
    if (alive.Alive())
      provider_->SetInsertedRecordIndex(-1);
  });
  if (!provider_->IsEditing())
    return;
  if (!provider_->IsInserting())
    CheckCurrentRecordFocused();
  // The post reads the edited record back, running the program's text
  // handlers: a reload of the master they ask for waits for its end.
  RunAsOwnEdit([this, force] { provider_->Post(force); });
}

bool TlxCustomDataController::IsEditing() const {
  return (GetEditState() & (dceInsert | dceEdit)) != 0 && provider_->EditedRecordIndex() != kLxNoEditedRecord;
}

void TlxCustomDataController::PostIfEditing() {
  if (IsEditing())
    Post(false);
}

void TlxCustomDataController::Cancel() {
  if (in_cancel_)
    return;
  // A Before... or After... handler may free the controller.
  TAliveToken alive = AliveToken();
  in_cancel_ = true;
  TScopeExit cancelled([&] {
    if (alive.Alive())
      in_cancel_ = false;
  });
  int32_t row = FocusedRowIndex();
  if (provider_->IsEditing())
    provider_->Cancel();
  if (!alive.Alive())
    return;
  row = std::min(row, GetRowCount() - 1);
  if (!info_->Focusing())
    ChangeFocusedRowIndex(row);
}

bool TlxCustomDataController::StartItemEdit(int32_t item_index) {
  return StartItemEditOfKind(item_index, TlxEditingValueKind::kEditText);
}

bool TlxCustomDataController::StartItemEditOfKind(int32_t item_index, TlxEditingValueKind kind) {
  TlxCustomDataField& field = *ItemField(item_index);
  if (!provider_->CanModify() && !field.IsUnbound())
    return false;
  if (!IsItemEditable(item_index) || !field.CanWriteValueOfKind(kind))
    return false;
  // The edit's start runs the program's code (BeforeEdit, the notices of
  // the edit begun); a reload of the master it asks for, which would free
  // this controller under the start, waits until the start is done.
  const TlxControllerWorkScope at_work(*this);
  if (!provider_->IsEditing())
    CheckCurrentRecordFocused();
  return provider_->CanInitEditing(GetEditingOrFocusedRecordIndex());
}

// The write is the controller's own edit: a reload of its master that the
// program's handlers ask for meanwhile (a line's OnValidate refreshing the
// customers) frees this controller's records, and this controller when it
// is a detail clone; it waits until the write has ended.
bool TlxCustomDataController::SetEditingValue(int32_t item_index, const Variant& value, TlxEditingValueKind kind) {
  bool written = false;
  RunAsOwnEdit([&] { written = SetEditingValueNow(item_index, value, kind); });
  return written;
}

bool TlxCustomDataController::SetEditingValueNow(int32_t item_index, const Variant& value, TlxEditingValueKind kind) {
  // Asked before the write begins an edit of its own, which would forget
  // that the edit the value was typed for is gone.
  RefuseValueOfLeftEdit();
  // An edit the write begins asks for the focused record itself.
  if (provider_->IsEditing() && !provider_->IsInserting())
    CheckCurrentRecordFocused();
  // Lookup keys are written where an edit text is not (a lookup column):
  // the field is asked for that kind.
  const bool started =
      kind == TlxEditingValueKind::kLookupKeys ? StartItemEditOfKind(item_index, kind) : StartItemEdit(item_index);
  // The edit the write began ran the program's code, which may have left it.
  RefuseValueOfLeftEdit();
  if (!started)
    return false;
  const bool written =
      provider_->SetEditingValue(GetEditingOrFocusedRecordIndex(), *ItemField(item_index), value, kind);
  if (written && IsImmediatePost())
    Post(false);
  return written;
}

Variant TlxCustomDataController::GetEditingValue(int32_t item_index, TlxEditingValueKind kind) {
  TlxCustomDataField& field = *ItemField(item_index);
  if (use_new_item_row_for_editing_ && IsNewItemRowFocused() && !provider_->IsEditing())
    return Variant::Null();
  Variant value;
  provider_->GetEditingValue(GetEditingOrFocusedRecordIndex(), field, kind, value);
  return value;
}

void TlxCustomDataController::UpdateData() { provider_->PostEditingData(); }

uint8_t TlxCustomDataController::GetEditState() const {
  uint8_t state = 0;
  if (provider_->IsInserting())
    state = dceInsert;
  else if (provider_->IsEditing())
    state = dceEdit;
  if (state != 0) {
    if (provider_->IsChanging())
      state |= dceChanging;
    if (provider_->IsModified())
      state |= dceModified;
  }
  return state;
}

uint8_t TlxCustomDataController::GetEditOperations() const {
  uint8_t operations = 0;
  if (provider_->CanAppend())
    operations |= 1;
  if (provider_->CanDelete())
    operations |= 2;
  if (provider_->CanModify())
    operations |= 4;
  if (provider_->CanInsert())
    operations |= 8;
  if (!provider_->IsActive() || provider_->IsSyncMode())
    operations |= 16;
  return operations;
}

bool TlxCustomDataController::IsImmediatePost() const {
  return HasOption(dcoImmediatePost) || provider_->NeedsImmediatePost();
}

int32_t TlxCustomDataController::GetEditingOrFocusedRecordIndex() {
  if (provider_->IsEditing())
    return provider_->EditedRecordIndex();
  return GetFocusedRecordIndexForEdit();
}

int32_t TlxCustomDataController::GetFocusedRecordIndexForEdit() {
  if (IsNewItemRowFocused())
    return GetNewItemRecordIndex();
  if (FocusedRowIndex() < 0)
    return kLxNoEditedRecord;
  return FocusedRecordIndex();
}

bool TlxCustomDataController::IsNewItemRowFocused() const {
  return new_item_row_focused_ && use_new_item_row_for_editing_ && FocusedRecordIndex() < 0;
}

void TlxCustomDataController::SetNewItemRowFocused(bool value) {
  if (new_item_row_focused_ == value)
    return;
  {
    TUpdateScope update(*this);
    if (value)
      info_->ChangeFocusedRowIndex(-1, true);
    else if (!IsOwnerDestroying())
      PostIfEditing();
    info_->FocusChanged(true);
    new_item_row_focused_ = value;
  }
  if (HasOption(dcoInsertOnNewItemRowFocusing) && IsNewItemRowFocused() && !provider_->IsInserting())
    Insert();
}

void TlxCustomDataController::ClearNewItemRowFocus() {
  if (new_item_row_focused_)
    info_->FocusChanged(true);
  new_item_row_focused_ = false;
}

void TlxCustomDataController::SetUseNewItemRowForEditing(bool value) {
  if (use_new_item_row_for_editing_ == value)
    return;
  Cancel();
  ClearSelection();
  use_new_item_row_for_editing_ = value;
  Change(dccDataChanged);
}

void TlxCustomDataController::ResetEditingIfAffected(int32_t record_index) {
  const int32_t edited = provider_->EditedRecordIndex();
  if (edited == kLxNoEditedRecord || !provider_->IsEditing())
    return;
  if ((record_index >= 0 && edited >= record_index) || edited >= GetRecordCount())
    provider_->ResetEditing();
}

// The ends of a delete: the provider's after-delete hook, and the nearest
// record put back to the focused one when the delete failed. A delete
// handler may have freed the controller: then nothing of it is touched.
class TlxCustomDataController::TDeletingScope {
 public:
  explicit TDeletingScope(TlxCustomDataController& controller)
      : controller_(controller), alive_(controller.AliveToken()), exceptions_(std::uncaught_exceptions()) {
    controller_.provider_->BeginDeleting();
  }
  TDeletingScope(const TDeletingScope&) = delete;
  TDeletingScope& operator=(const TDeletingScope&) = delete;
  ~TDeletingScope() noexcept(false) {
    RunScopeCleanup(
        [this] {
          if (alive_.Alive())
            controller_.provider_->EndDeleting();
        },
        exceptions_);
  }

  bool Alive() const { return alive_.Alive(); }

  // Deletes the focused record through the provider; the nearest record
  // moves down with the records after it, and goes back to the focused
  // one when the provider fails.
  void DeleteFocusedRecord() {
    const int32_t focused = controller_.FocusedRecordIndex();
    int32_t& nearest = controller_.nearest_record_index_;
    if (nearest >= focused && nearest != -1)
      --nearest;
    TScopeFail restore([&] {
      if (alive_.Alive())
        controller_.nearest_record_index_ = focused;
    });
    controller_.provider_->DeleteFocused();
  }

 private:
  TlxCustomDataController& controller_;
  TAliveToken alive_;
  int exceptions_;
};

void TlxCustomDataController::DeleteFocused() {
  // With no row focused there is nothing to delete. A focused row over a
  // source whose cursor stands on another record is refused: the delete
  // would remove a record the user does not see.
  const int32_t row = FocusedRowIndex();
  if (row == -1 || !provider_->CanDelete())
    return;
  CheckCurrentRecordFocused();
  // A detail's delete is its own edit, as its post is (RunAsDetailsOwnEdit).
  RunAsDetailsOwnEdit([this, row] {
    TDeletingScope deleting(*this);
    const TlxRowInfo info = GetRowInfo(row);
    if (info.Level < groups_->GroupedItemCount()) {
      std::vector<int32_t> records;
      groups_->CollectRecordIndexesOfRow(records, row);
      DeleteRecords(std::move(records));
    } else {
      deleting.DeleteFocusedRecord();
    }
    if (deleting.Alive())
      ClearSelection();
  });
}

void TlxCustomDataController::DeleteSelection() {
  const bool any = IsSingleSelect() ? FocusedRowIndex() >= 0 && focused_selected_ : GetSelectedCount() > 0;
  if (!any || !provider_->CanDelete())
    return;
  TDeletingScope deleting(*this);
  if (IsSingleSelect()) {
    deleting.DeleteFocusedRecord();
    return;
  }
  const bool was_deleting_selection = std::exchange(in_delete_selection_, true);
  TScopeExit done([&] {
    if (deleting.Alive())
      in_delete_selection_ = was_deleting_selection;
  });
  provider_->DeleteSelection();
}

void TlxCustomDataController::DeleteRecords(std::vector<int32_t> records) {
  std::sort(records.begin(), records.end());
  records.erase(std::unique(records.begin(), records.end()), records.end());
  if (nearest_record_index_ != -1) {
    const auto not_above = std::upper_bound(records.begin(), records.end(), nearest_record_index_);
    nearest_record_index_ -= static_cast<int32_t>(not_above - records.begin());
  }
  const int32_t focused = FocusedRecordIndex();
  TAliveToken alive = AliveToken();
  TScopeFail restore([&] {
    if (alive.Alive())
      nearest_record_index_ = focused;
  });
  provider_->DeleteRecords(records);
}

void TlxCustomDataController::FocusNearestRecord() {
  if (nearest_record_index_ == -1) {
    if (GetLockCount() == 0 && FocusedRecordIndex() == -1 && GetRowCount() > 0)
      ChangeFocusedRecordIndex(GetLastRowRecordIndex());
    return;
  }
  if (nearest_record_index_ < GetRecordCount())
    ChangeFocusedRecordIndex(nearest_record_index_);
}

void TlxCustomDataController::DoAfterCancel() {
  if (OnAfterCancel)
    OnAfterCancel(this);
}

void TlxCustomDataController::DoAfterDelete() {
  if (OnAfterDelete)
    OnAfterDelete(this);
}

void TlxCustomDataController::DoAfterInsert() {
  if (OnAfterInsert)
    OnAfterInsert(this);
}

void TlxCustomDataController::DoAfterPost() {
  if (OnAfterPost)
    OnAfterPost(this);
}

void TlxCustomDataController::DoBeforeCancel() {
  if (OnBeforeCancel)
    OnBeforeCancel(this);
}

void TlxCustomDataController::DoBeforeDelete(int32_t record_index) {
  if (OnBeforeDelete)
    OnBeforeDelete(this, record_index);
}

void TlxCustomDataController::DoBeforeInsert() {
  if (OnBeforeInsert)
    OnBeforeInsert(this);
}

void TlxCustomDataController::DoBeforePost() {
  if (OnBeforePost)
    OnBeforePost(this);
}

void TlxCustomDataController::DoNewRecord(int32_t record_index) {
  if (OnNewRecord)
    OnNewRecord(this, record_index);
}
