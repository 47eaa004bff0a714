/*
 * Lets a summary item take its values from a dataset field named by FieldName, through an internal
 * field that the controller creates. SetFieldName creates, rebinds or frees that field, and
 * GetValueField prefers it to the inherited one. The controller that made the field is remembered
 * separately from the collection's owner, for the time of release.
 */
#include "data/db/db_data_summary_item.h"

#include "data/db/db_data_controller.h"
#include "data/db/db_data_field.h"
#include "platform/rtl/property.h"
#include "platform/rtl/uncaught_errors.h"

void TlxDBDataSummaryItem::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxDBDataSummaryItem>();
  p.String("FieldName", &TlxDBDataSummaryItem::FieldName, &TlxDBDataSummaryItem::SetFieldName);
}

TlxDBDataSummaryItem::~TlxDBDataSummaryItem() {
  RunReportingErrors([this] { FreeDataField(); });
}

TlxDBDataController* TlxDBDataSummaryItem::OwnerDBDataController() const {
  return dynamic_cast<TlxDBDataController*>(OwnerDataController());
}

// The item may leave its collection before it is freed: the field goes back
// to the controller that made it.
void TlxDBDataSummaryItem::FreeDataField() {
  TlxDBDataController* controller = field_owner_.Get();
  // The pointer is emptied in every case, also when the controller is gone or being destroyed and
  // Remove is skipped.
  TlxDBDataField* field = std::exchange(data_field_, nullptr);
  if (field != nullptr && controller != nullptr && !controller->Destroying())
    controller->Fields().Remove(field);
}

void TlxDBDataSummaryItem::SetFieldName(const std::string& name) {
  if (name == field_name_)
    return;
  // The name is stored before the controller is looked up, so an item without one still keeps it.
  field_name_ = name;
  TlxDBDataController* controller = OwnerDBDataController();
  if (controller == nullptr)
    return;
  if (name.empty()) {
    FreeDataField();
    controller->Change(dccDataChanged);
    return;
  }
  if (data_field_ == nullptr) {
    data_field_ = static_cast<TlxDBDataField*>(controller->CreateInternalField());
    field_owner_ = controller;
  }
  // Going from one name to another reuses the same internal field and only changes its binding.
  controller->SetFieldNameBinding(*data_field_, name, false);
}

void TlxDBDataSummaryItem::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxDBDataSummaryItem*>(source);
  if (other == nullptr) {
    TlxDataSummaryItem::Assign(source);
    return;
  }
  TUpdateScope<TCollection> update(*Collection());
  CopyFrom(*other);
  // Going through SetFieldName gives this item a field from its own controller; the source's
  // data_field_ is never shared.
  SetFieldName(other->field_name_);
}

TlxCustomDataField* TlxDBDataSummaryItem::GetValueField() const {
  if (data_field_ != nullptr)
    return data_field_;
  return TlxDataSummaryItem::GetValueField();
}

bool TlxDBDataSummaryItem::IsCurrencyType(TVarType type) const {
  const auto* field = dynamic_cast<const TlxDBDataField*>(GetValueField());
  // A bound dataset field decides alone; the value's type counts only when there is none.
  if (field != nullptr && field->Field() != nullptr)
    return field->IsCurrency();
  return TlxDataSummaryItem::IsCurrencyType(type);
}
