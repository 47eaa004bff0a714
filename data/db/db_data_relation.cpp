/*
 * Keeps one internal field of the master's controller in step with the key names that the detail's
 * template controller gives, and reads a master record's key values through it. BindMasterKeyField
 * creates, rebinds or removes that field, and IsLinked and GetMasterKeyValues depend on the
 * result. The field sits in the owner's field list, so the relation holds a plain pointer, which
 * ForgetDataField drops.
 */
#include "data/db/db_data_relation.h"

#include <vector>

#include "data/db/db_data_controller.h"
#include "data/db/db_data_field.h"
#include "platform/rtl/uncaught_errors.h"

// The member is emptied before Remove runs, so a ForgetDataField call arriving meanwhile finds
// nothing to match. Errors are reported here because an exception must not leave a destructor.
TlxDBDataRelation::~TlxDBDataRelation() {
  TlxDBDataController* owner = OwnerDBController();
  // The owner goes on with its fields: it reloads.
  if (master_key_field_ != nullptr && owner != nullptr && !owner->Destroying())
    RunReportingErrors([&] { owner->Fields().Remove(std::exchange(master_key_field_, nullptr)); });
}

TlxDBDataController* TlxDBDataRelation::OwnerDBController() const {
  if (RelationList() == nullptr)
    return nullptr;
  return dynamic_cast<TlxDBDataController*>(&OwnerController());
}

TlxDBDataController* TlxDBDataRelation::TemplateDBController() const {
  return dynamic_cast<TlxDBDataController*>(TemplateDetailController());
}

void TlxDBDataRelation::ForgetDataField(TlxCustomDataField* field) {
  TlxCustomDataRelation::ForgetDataField(field);
  if (field == master_key_field_)
    master_key_field_ = nullptr;
}

std::string TlxDBDataRelation::DetailKeyFieldNames() const {
  const TlxDBDataController* detail = TemplateDBController();
  return detail != nullptr ? detail->DetailKeyFieldNames() : std::string();
}

std::string TlxDBDataRelation::MasterKeyFieldNames() const {
  const TlxDBDataController* detail = TemplateDBController();
  return detail != nullptr ? detail->MasterKeyFieldNames() : std::string();
}

bool TlxDBDataRelation::IsLinked() const { return master_key_field_ != nullptr && !DetailKeyFieldNames().empty(); }

Variant TlxDBDataRelation::GetMasterKeyValues(int32_t master_record) {
  TlxCustomDataController& master = OwnerController();
  // The record number is checked even when the relation is not linked.
  master.CheckRecordRange(master_record);
  if (!IsLinked())
    return Variant();
  std::vector<TlxDBDataField*> keys;
  lxDBGetKeyFields(master_key_field_, keys);
  return master.GetKeyValue(master_record, std::vector<TlxCustomDataField*>(keys.begin(), keys.end()));
}

void TlxDBDataRelation::BindMasterKeyField() {
  TlxDBDataController* owner = OwnerDBController();
  if (owner == nullptr)
    return;
  const std::string names = MasterKeyFieldNames();
  if (names.empty()) {
    // The owner hears of a change only when a field was really removed; repeated calls with empty
    // names do nothing.
    if (master_key_field_ != nullptr) {
      owner->Fields().Remove(std::exchange(master_key_field_, nullptr));
      owner->Change(dccDataChanged);
    }
    return;
  }
  if (master_key_field_ == nullptr)
    master_key_field_ = static_cast<TlxDBDataField*>(owner->CreateInternalField());
  // Unchanged names are bound again while the field has no dataset field behind it.
  if (master_key_field_->FieldName() != names || master_key_field_->Field() == nullptr)
    owner->SetFieldNameBinding(*master_key_field_, names, false);
}

void TlxDBDataRelation::NotifyKeyFieldsChanged() {
  if (RelationList() == nullptr || OwnerController().GetDetailMode() == 2)
    return;
  Changed();
}
