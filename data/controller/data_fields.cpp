/*
 * Keeps a controller's fields in one list and gives each field its value def in the record
 * storage, either its own or one reached through a reference chain. Lookups of the def, the value
 * type and the text setting all go to the end of that chain. A change of type or text storage
 * frees the def and builds a new one between StartRecreateData and FinishRecreateData. Removing a
 * field first hands its def to a referring field, so shared data outlives the field that held it.
 */
#include "data/controller/data_fields.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/controller/data_provider.h"
#include "platform/rtl/uncaught_errors.h"

TlxCustomDataField::TlxCustomDataField(TlxCustomDataFieldList* field_list) : field_list_(*field_list) {}

TlxCustomDataField::~TlxCustomDataField() { FreeValueDef(); }

TlxCustomDataController& TlxCustomDataField::DataController() const { return field_list_.DataController(); }

// Takes over the source's def and type and leaves the source with neither, so freeing the source
// later cannot free the def. The def's link must then move to this field.
void TlxCustomDataField::ReassignFrom(TlxCustomDataField& source) {
  reference_ = nullptr;
  FreeValueDef();
  value_def_ = std::exchange(source.value_def_, nullptr);
  value_type_ = std::exchange(source.value_type_, nullptr);
  text_stored_ = source.text_stored_;
  if (value_def_)
    value_def_->SetLink(this);
}

void TlxCustomDataField::ComponentRemoved(TObject*) {}

bool TlxCustomDataField::CanModify(bool) const { return ValueDef() != nullptr || DataController().IsProviderMode(); }

int32_t TlxCustomDataField::Index() const { return field_list_.IndexOf(this); }

void TlxCustomDataField::SetIndex(int32_t index) { field_list_.Move(Index(), index); }

// The field keeps its position; the recount is needed because ItemCount, and so the place where
// Add inserts, derives from it.
void TlxCustomDataField::MarkInternal(bool internal) {
  if (internal_ == internal)
    return;
  internal_ = internal;
  field_list_.RecountInternal();
}

const TlxCustomDataField& TlxCustomDataField::ChainEnd() const {
  const TlxCustomDataField* field = this;
  while (field->reference_)
    field = field->reference_;
  return *field;
}

TlxValueDef* TlxCustomDataField::ValueDef() const { return ChainEnd().value_def_; }

TlxValueTypeClass TlxCustomDataField::ValueTypeClass() const { return ChainEnd().value_type_; }

bool TlxCustomDataField::TextStored() const { return ChainEnd().text_stored_; }

void TlxCustomDataField::ReferTo(TlxCustomDataField* field) {
  if (field == reference_)
    return;
  if (field) {
    const TlxCustomDataField& end = field->ChainEnd();
    if (&end == this)
      return;  // the chain would lead back here
  }
  // A field that held its own data gives it up here; one that already referred elsewhere just
  // changes its target.
  if (!reference_) {
    FreeValueDef();
    value_type_ = nullptr;
  }
  reference_ = field;
}

void TlxCustomDataField::SetStoresText(bool stored) {
  if (reference_ || text_stored_ == stored)
    return;
  // CreateValueDef reads the type and the text setting, so the new setting has to be stored
  // between the two calls.
  StartRecreateData();
  text_stored_ = stored;
  FinishRecreateData();
}

void TlxCustomDataField::ChangeValueTypeClass(TlxValueTypeClass value_type) {
  if (reference_ || value_type_ == value_type)
    return;
  StartRecreateData();
  value_type_ = value_type;
  FinishRecreateData();
}

void TlxCustomDataField::StartRecreateData() {
  recreate_batch_.Begin([this] { FreeValueDef(); });
}

void TlxCustomDataField::FinishRecreateData() {
  recreate_batch_.End([this] { CreateValueDef(); });
}

void TlxCustomDataField::StructureChanged() {
  TlxCustomDataProvider& provider = DataController().Provider();
  if (provider.NotificationLockCount() == 0)
    provider.LayoutChanged(1);
}

void TlxCustomDataField::CreateValueDef() {
  if (reference_ || !value_type_)
    return;
  FreeValueDef();
  value_def_ = DataController().DataStorage().ValueDefs().AddValueDef(value_type_, true, text_stored_, this);
}

void TlxCustomDataField::FreeValueDef() {
  if (!value_def_)
    return;
  // The member is cleared before the storage is called, so the field never points at a def being
  // freed.
  TlxValueDef* def = std::exchange(value_def_, nullptr);
  def->ValueDefs().FreeValueDef(def);
}

TlxCustomDataFieldList::TlxCustomDataFieldList(TlxCustomDataController& controller) : controller_(controller) {}

TlxCustomDataFieldList::~TlxCustomDataFieldList() { Clear(); }

void TlxCustomDataFieldList::NotifyComponentRemoval(TObject* component) {
  // Every field lets go of the component even when the reload one field's
  // removal starts runs a handler that raises: the component is being
  // freed, and a field still bound to it would read freed memory.
  TStepErrors errors;
  for (const auto& field : fields_)
    errors.Run([&] { field->ComponentRemoved(component); });
  errors.ThrowIfAny();
}

// With two item fields and one internal field, ItemCount is 2, so a new item field goes in at
// index 2, ahead of the internal one.
TlxCustomDataField* TlxCustomDataFieldList::Add(std::unique_ptr<TlxCustomDataField> field) {
  TlxCustomDataField* added = field.get();
  if (field->IsInternal())
    fields_.push_back(std::move(field));
  else
    fields_.insert(fields_.begin() + ItemCount(), std::move(field));
  RecountInternal();
  return added;
}

void TlxCustomDataFieldList::Remove(TlxCustomDataField* field) {
  const int32_t index = IndexOf(field);
  if (index < 0)
    return;
  // The order matters: heirs take the data while the field is still listed, and the controller
  // hears of the removal while the object still exists, as it is freed on return.
  field_destroyed_ = true;
  FieldRemoving(*field);
  std::unique_ptr<TlxCustomDataField> owned = std::move(fields_[static_cast<size_t>(index)]);
  fields_.erase(fields_.begin() + index);
  controller_.FieldDestroyed(field);
  RecountInternal();
}

void TlxCustomDataFieldList::FieldRemoving(TlxCustomDataField& field) {
  TlxCustomDataField* heir = nullptr;
  for (const auto& other : fields_) {
    if (other->reference_ != &field)
      continue;
    if (!heir) {
      heir = other.get();
      heir->ReassignFrom(field);
    } else {
      other->reference_ = heir;
    }
  }
}

void TlxCustomDataFieldList::Clear() {
  while (!fields_.empty())
    Remove(fields_.back().get());
}

// Fields without an item hold null, so a null argument would otherwise match the first of them.
TlxCustomDataField* TlxCustomDataFieldList::FieldByItem(const TObject* item) const {
  if (!item)
    return nullptr;
  for (const auto& field : fields_)
    if (field->Item() == item)
      return field.get();
  return nullptr;
}

int32_t TlxCustomDataFieldList::IndexOf(const TlxCustomDataField* field) const {
  for (size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i].get() == field)
      return static_cast<int32_t>(i);
  return -1;
}

void TlxCustomDataFieldList::RecountInternal() {
  internal_count_ = static_cast<int32_t>(
      std::count_if(fields_.begin(), fields_.end(), [](const auto& field) { return field->IsInternal(); }));
}

// The target is the index after the field is taken out: moving 0 to 2 in A, B, C, D gives B, C, A,
// D.
void TlxCustomDataFieldList::Move(int32_t from, int32_t to) {
  if (from < 0 || from == to || to < 0 || to >= Count())
    return;
  std::unique_ptr<TlxCustomDataField> field = std::move(fields_[static_cast<size_t>(from)]);
  fields_.erase(fields_.begin() + from);
  fields_.insert(fields_.begin() + to, std::move(field));
}
