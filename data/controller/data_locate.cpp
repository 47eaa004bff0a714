/*
 * Finds a controller's records again by value. A locate object copies values from a reader into an
 * internal storage record, then has the controller search for a record equal to it, by key fields
 * or by the grouping fields down to a level. ReadFrom has to run first: without a search record
 * FindRecordIndex returns -1. The readers supply the values, either set one by one or taken from
 * an existing record, and resolve an internal def to the one it mirrors, so both name the same
 * value.
 */
#include "data/controller/data_locate.h"

#include <algorithm>

#include "data/controller/controller_info.h"
#include "data/controller/data_controller.h"
#include "data/controller/data_fields.h"
#include "platform/rtl/scope.h"

namespace {

// The def a value stands for: an internal def for its mirrored one.
const TlxValueDef* OwnDef(const TlxValueDef& def) {
  if (const auto* internal = dynamic_cast<const TlxInternalValueDef*>(&def))
    if (const TlxValueDef* mirrored = internal->Mirrored())
      return mirrored;
  return &def;
}

TlxCustomDataField* FieldOfDef(const TlxValueDef& def) { return dynamic_cast<TlxCustomDataField*>(def.GetLink()); }

}  // namespace

bool lxIsValueDefOfInternalField(const TlxValueDef& def) {
  const TlxCustomDataField* field = FieldOfDef(def);
  return field != nullptr && field->IsInternal();
}

// --- Locate objects ---------------------------------------------------------------

TlxDataControllerLocateObject::~TlxDataControllerLocateObject() { Clear(); }

// Gives the search record back to the storage, so the storage must still exist when a locate
// object holding one is destroyed. A second call finds 0 and does nothing.
void TlxDataControllerLocateObject::Clear() {
  if (internal_record_ == 0)
    return;
  TlxDataStorage& storage = controller_.DataStorage();
  storage.FreeInternalRecord(std::exchange(internal_record_, 0));
}

void TlxDataControllerLocateObject::ReadFrom(TlxValueDefReader& reader) {
  TlxDataStorage& storage = controller_.DataStorage();
  // One search record serves repeated reads: a later read refills it instead of taking another.
  if (internal_record_ == 0)
    internal_record_ = storage.NewInternalRecord();
  controller_.BeginInternalRecordCopy();
  TScopeExit end([this] { controller_.EndInternalRecordCopy(); });
  storage.FillRecordFromReader(internal_record_, reader);
}

int32_t TlxDataControllerKeyLocateObject::FindRecordIndex() {
  if (InternalRecordIndex() == 0)
    return -1;
  return DataController().FindRecordByFieldValues(InternalRecordIndex(), key_fields_);
}

TlxDataControllerGroupLocateObject::TlxDataControllerGroupLocateObject(TlxCustomDataController* controller)
    : TlxDataControllerLocateObject(controller) {
  TlxGroupingFieldList& grouping = controller->ControllerInfo().GroupingFieldList();
  for (int32_t level = 0; level < grouping.Count(); ++level) {
    TlxCustomDataField* field = grouping.GetEntry(level).Field;
    grouping_fields_.push_back(field);
    // A single field compared by display text rules out the group search for the whole object, at
    // every level.
    if (controller->ComparesByDisplayText(*field))
      find_group_record_ = false;
  }
}

void TlxDataControllerGroupLocateObject::SetLevel(int32_t level) {
  if (level_ == level)
    return;
  level_ = level;
  if (find_group_record_)
    return;
  // The fields from the outermost level down to this one: level 1 gives two fields, level -1 none,
  // and a level past the last gives them all.
  const size_t count = std::clamp<size_t>(static_cast<size_t>(std::max(level + 1, 0)), 0, grouping_fields_.size());
  find_fields_.assign(grouping_fields_.begin(), grouping_fields_.begin() + static_cast<std::ptrdiff_t>(count));
}

int32_t TlxDataControllerGroupLocateObject::FindRecordIndex() {
  if (InternalRecordIndex() == 0)
    return -1;
  if (find_group_record_)
    return DataController().FindRecordInGroups(InternalRecordIndex(), level_ + 1);
  return DataController().FindRecordByFieldValues(InternalRecordIndex(), find_fields_);
}

// --- Value readers ----------------------------------------------------------------

int32_t TlxValueDefUnboundReader::IndexOf(const TlxValueDef& def) const {
  const auto found = std::find(defs_.begin(), defs_.end(), OwnDef(def));
  return found == defs_.end() ? -1 : static_cast<int32_t>(found - defs_.begin());
}

void TlxValueDefUnboundReader::SetValue(const TlxValueDef& def, const Variant& value) {
  int32_t index = IndexOf(def);
  if (index < 0) {
    defs_.push_back(OwnDef(def));
    index = static_cast<int32_t>(defs_.size()) - 1;
  }
  // After Truncate there can be fewer slots than defs; they grow back as empty pointers, which
  // ValueFor reads as Null.
  if (values_.size() < defs_.size())
    values_.resize(defs_.size());
  auto& slot = values_[static_cast<size_t>(index)];
  if (!slot)
    slot = std::make_unique<Variant>();
  *slot = value;
}

Variant TlxValueDefUnboundReader::ValueFor(const TlxValueDef& def) {
  const int32_t index = IndexOf(def);
  if (index < 0 || static_cast<size_t>(index) >= values_.size() || !values_[static_cast<size_t>(index)])
    return Variant::Null();
  return *values_[static_cast<size_t>(index)];
}

// Slots follow the order in which the defs were first set: with three set, Truncate(1) keeps the
// first, and the other two read as Null until they are set again.
void TlxValueDefUnboundReader::Truncate(int32_t count) {
  if (count >= 0 && static_cast<size_t>(count) < values_.size())
    values_.resize(static_cast<size_t>(count));
}

Variant TlxValueDefRecordReader::ValueFor(const TlxValueDef& def) {
  TlxCustomDataField* field = FieldOfDef(*OwnDef(def));
  return field ? controller_.GetFieldValue(record_, *field) : Variant::Null();
}

std::string TlxValueDefRecordReader::DisplayTextFor(const TlxValueDef& def) {
  TlxCustomDataField* field = FieldOfDef(*OwnDef(def));
  if (field == nullptr || field->IsInternal())
    return {};
  return controller_.GetFieldDisplayText(record_, *field);
}

// --- The notifier -----------------------------------------------------------------

void TlxDataControllerNotifier::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove)
    return;
  // The notifier's own destruction is not passed on as a removed component.
  if (component == this && ComponentState().Contains(csDestroying))
    return;
  controller_.ComponentRemoved(component);
}
