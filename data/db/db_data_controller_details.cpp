// Dataset details of the dataset-bound controller: a detail is a controller
// whose master relation is a dataset relation. It is loaded by positioning
// (or, in SQL mode, reopening) its dataset on the master's key values;
// details that share one dataset take turns with the cursor through the
// dataset-current mark; and a detail template moves its master chain to
// the master record of the detail dataset's cursor.

#include <vector>

#include "data/controller/controller_info.h"
#include "data/controller/data_relations.h"
#include "data/db/db_data_controller.h"
#include "data/db/db_data_link.h"
#include "data/db/db_data_relation.h"
#include "data/db/db_field_helpers.h"
#include "data/storage/variant_utils.h"
#include "platform/db/data_set.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/scope.h"

bool TlxDBDataController::IsDBDetail() const {
  return dynamic_cast<TlxDBDataRelation*>(GetMasterRelation()) != nullptr;
}

std::string TlxDBDataController::DetailKeyNamesInUse() const {
  return master_key_field_names_.empty() ? std::string() : detail_key_field_names_;
}

Variant TlxDBDataController::DataSetValues(const TDataSet* dataset, const std::string& names) {
  std::vector<TField*> fields;
  if (dataset == nullptr || !dataset->Active() || !lxDBFindFields(dataset, names, fields))
    return Variant::Null();
  return lxDBGetFieldValues(dataset, fields);
}

void TlxDBDataController::SyncDetailWithMaster() {
  if (IsDBDetail() && DataModeController().DetailCursorSync())
    CheckCurrentQuery();
}

void TlxDBDataController::CheckCurrentQuery() {
  if (!DataModeController().DetailInSQLMode() || in_check_current_query_)
    return;
  if (DataModeController().DoDetailIsCurrentQuery(DetailKeyNamesInUse(), master_detail_key_values_))
    return;
  TlxDBDataProvider& provider = DBProvider();
  TStateScope checking(in_check_current_query_, true);
  provider.LockNotify();
  TScopeExit unlock([&] { provider.UnlockNotify(); });
  provider.First();
  provider.SavePos();
  provider.RestorePos();
  provider.SetCurrentRecordIndex(0);
}

void TlxDBDataController::SyncSourceToFocusedRecord() {
  if (FocusedRecordIndex() < 0)
    return;
  if (!IsDBDetail()) {
    MoveCursorToFocusedRecord();
    return;
  }
  TStateScope resetting(in_reset_dataset_current_, true);
  MarkDataSetCurrent();
}

// A focus that moved without asking (the rows were rebuilt: a filter hid
// the focused record, or a post took it out of the filter) takes the
// cursor along, so that the program's and the editor's next edit of "the
// focused record" reaches the record the user sees focused.
void TlxDBDataController::MoveCursorToFocusedRecord() {
  TlxDBDataProvider& provider = DBProvider();
  TDataSet* dataset = GetDataSet();
  const int32_t record = FocusedRecordIndex();
  if (dataset == nullptr || !provider.IsSyncMode() || IsGridMode() || provider.LocateCount() > 0 ||
      record == provider.CurrentRecordIndex() || IsEditState(dataset->State()))
    return;
  BeginLocate();
  TScopeExit end([this] { EndLocate(); });
  if (UsesRecordKeys())
    dataset->Locate(key_field_names_, GetRecordKeyValue(record), {});
  else
    dataset->MoveBy(record - provider.CurrentRecordIndex());
}

void TlxDBDataController::MarkDataSetCurrent() {
  TlxDBDataProvider& own = DBProvider();
  for (TlxDBDataProvider* other : TlxDBDataProvider::Providers()) {
    if (other == &own || other->DataSet() != own.DataSet() || own.DataSet() == nullptr)
      continue;
    TlxDBDataController& controller = other->DBController();
    if (!controller.IsDBDetail() || controller.in_reset_dataset_current_ || !other->DataSetIsCurrent())
      continue;
    TStateScope resetting(controller.in_reset_dataset_current_, true);
    other->SetDataSetIsCurrent(false);
    controller.ControllerInfo().FocusingInfo().Clear();
    controller.Change(dccFocus);
    controller.DataSetCurrentChanged(false);
  }
  if (own.DataSetIsCurrent())
    return;
  own.SetDataSetIsCurrent(true);
  DataSetCurrentChanged(true);
}

void TlxDBDataController::RebindDetailsAfterFieldsRecreated() {
  const TlxDBDataProvider& own = DBProvider();
  if (own.DataSet() == nullptr)
    return;
  std::vector<TWeakRef<TlxCustomDataController>> details;
  for (TlxDBDataProvider* other : TlxDBDataProvider::Providers()) {
    if (other->DataSet() != own.DataSet() || !other->DBController().IsDBDetail())
      continue;
    if (other == &own && !in_check_current_query_)
      continue;
    details.emplace_back(&other->DBController());
  }
  // A detail that binds may reload and reopen the query in turn: the one
  // that recreated the fields is not asked again meanwhile.
  TWeakRef<TlxCustomDataController> self(this);
  TScopeExit done([&] {
    if (self)
      fields_recreated_by_ = nullptr;
  });
  fields_recreated_by_ = this;
  for (const TWeakRef<TlxCustomDataController>& detail : details) {
    auto* controller = static_cast<TlxDBDataController*>(detail.Get());
    if (controller == nullptr || (controller != this && controller->fields_recreated_by_ != nullptr))
      continue;
    controller->UpdateFields();
    if (detail)
      controller->Change(dccDataChanged);
  }
}

bool TlxDBDataController::IsDataSetCurrent() const {
  const TlxDBDataProvider& provider = DBProvider();
  if (!IsDBDetail() || DataModeController().DetailInSQLMode() || !provider.IsSyncMode())
    return provider.DataSetIsCurrent();
  if (provider.InCanInitEditing())
    return true;
  for (const TlxDBDataProvider* other : TlxDBDataProvider::Providers())
    if (other != &provider && other->DataSet() == provider.DataSet() && other->InCanInitEditing())
      return false;
  if (!provider.InInsert()) {
    const bool unfocused = FocusedRecordIndex() == -1 && !provider.DataSetIsCurrent();
    const bool inserting_through_new_item_row = provider.IsInserting() && IsNewItemRowFocused();
    if ((unfocused || provider.IsOtherInsertingOnSource()) && !inserting_through_new_item_row)
      return false;
  }
  return true;
}

bool TlxDBDataController::FinishMasterEditing() {
  if (in_reset_dataset_current_ || !IsDBDetail())
    return true;
  TlxCustomDataController* master = GetMasterDataController();
  if (master == nullptr)
    return true;
  if (!master->FinishMasterEditing())
    return false;
  TWeakRef<TlxCustomDataController> self(this);
  TWeakRef<TlxCustomDataController> alive_master(master);
  master->FinishEditing();
  if (self)
    FinishEditing();
  return self && alive_master;
}

bool TlxDBDataController::CanChangeDetailExpanding(int32_t record, bool expand) {
  if (expand && IsGridMode()) {
    for (int32_t attempt = 0; attempt < 2 && FocusedRecordIndex() != record; ++attempt)
      ChangeFocusedRecordIndex(record);
    if (FocusedRecordIndex() != record)
      return false;
  }
  return TlxCustomDataController::CanChangeDetailExpanding(record, expand);
}

bool TlxDBDataController::DetailDataSetHasChildren(int32_t master_record, TlxCustomDataRelation& relation) {
  auto* db_relation = dynamic_cast<TlxDBDataRelation*>(&relation);
  TlxDBDataController* detail = db_relation != nullptr ? db_relation->TemplateDBController() : nullptr;
  if (detail == nullptr)
    return false;
  const Variant keys = db_relation->GetMasterKeyValues(master_record);
  const std::string names = detail->DetailKeyNamesInUse();
  if (OnDetailHasChildren) {
    bool has_children = true;
    OnDetailHasChildren(this, master_record, relation.IndexInList(), names, keys, has_children);
    return has_children;
  }
  TDataSet* dataset = detail->GetDataSet();
  if (detail->IsGridMode() || dataset == nullptr || !dataset->Active() || names.empty())
    return false;
  TlxDBDataProvider& provider = detail->DBProvider();
  bool found = false;
  {
    provider.LockNotify();
    TScopeExit unlock([&] { provider.UnlockNotify(); });
    provider.SavePos();
    TScopeExit restore([&] { provider.RestorePos(); });
    try {
      found = dataset->Locate(names, keys, {});
    } catch (const EDatabaseError&) {
      throw;
    } catch (const Exception&) {
      // A line was found and its read raised (its calculated fields): the
      // detail's load reads it, lists it and tells the error once.
      found = true;
    }
  }
  if (found)
    detail->AfterStorageLoaded();
  return found;
}

TlxDBDataController* TlxDBDataController::PositionMasterChain() {
  if (update_dataset_position_ || in_check_browse_mode_)
    return this;
  auto* relation = dynamic_cast<TlxDBDataRelation*>(GetMasterRelation());
  const std::string detail_names = DetailKeyNamesInUse();
  if (relation == nullptr || relation->RelationList() == nullptr || detail_names.empty())
    return this;
  auto* master = dynamic_cast<TlxDBDataController*>(&relation->OwnerController());
  // A record being written has no master record yet.
  if (master == nullptr || !DBProvider().IsSyncMode() || DBProvider().IsEditing())
    return this;
  // A master that reloads its records (or renumbers them) keeps its
  // expanded records by key and expands them again once its rows are read:
  // the details' loads meanwhile move the shared cursor, and following it
  // would expand a record nobody expanded, before it can be read.
  for (TlxDBDataController* up = master; up != nullptr;
       up = dynamic_cast<TlxDBDataController*>(up->GetMasterDataController())) {
    if (!up->DBProvider().IsSyncMode() || !up->UsesRecordKeys() || up->DBProvider().IsEditing() ||
        up->KeepStateCount() > 0)
      return this;
  }
  if (master->IsCreatingLinkObject())
    return this;
  TlxDBDataController* answer = this;
  {
    TStateScope positioning(master->update_dataset_position_, true);
    TDataSet* master_dataset = master->GetDataSet();
    const Variant detail_values = DataSetValues(GetDataSet(), detail_names);
    const Variant master_values = DataSetValues(master_dataset, master_key_field_names_);
    if (master_dataset != nullptr && !detail_values.IsNull() && !lxVariantEquals(detail_values, master_values)) {
      TlxDBDataProvider& master_provider = master->DBProvider();
      master_provider.BeginLocate();
      TScopeExit end([&] { master_provider.EndLocate(); });
      master_dataset->Locate(master_key_field_names_, detail_values, {});
    }
    if (lxVariantEquals(DataSetValues(master_dataset, master_key_field_names_), detail_values)) {
      master->PositionMasterChain();
      master->CheckFocusing();
      const int32_t record = master->FocusedRecordIndex();
      if (record >= 0) {
        const int32_t relation_index = relation->IndexInList();
        master->ChangeDetailExpanding(record, true);
        master->ChangeDetailActiveRelation(record, relation_index);
        if (auto* shown = dynamic_cast<TlxDBDataController*>(master->GetDetailDataController(record, relation_index)))
          answer = shown;
      }
    }
  }
  AfterStorageLoaded();
  return answer;
}
