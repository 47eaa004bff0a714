/*
 * Links the records of a master data controller to their details through an ordered list of
 * relations and, per master record, a detail object with one slot for each relation. The detail
 * object is stored as a pointer in an internal storage field, which the list creates with its
 * first relation and removes with its last. GetDetailObject makes the object on first request and
 * fits it to the current list each time. Changes to the list pass through DoChanged, which stays
 * silent during a batch or destruction and otherwise lets Update adjust the field and notify the
 * controller.
 */
#include "data/controller/data_relations.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/storage/value_types.h"
#include "platform/rtl/object.h"
#include "platform/rtl/uncaught_errors.h"
#include "platform/rtl/update_batch.h"

// --- TlxCustomDataRelation -------------------------------------------------------

TlxCustomDataRelation::TlxCustomDataRelation(TlxCustomDataRelationList*) {}

// The detail and the master that go on without the relation reload, and
// may run a program's handlers.
TlxCustomDataRelation::~TlxCustomDataRelation() {
  // Both steps run under RunReportingErrors because an exception leaving a destructor would end
  // the program.
  if (TlxCustomDataController* detail = detail_data_controller_)
    RunReportingErrors([detail] { detail->AttachToMasterRelation(nullptr, detail->IsTemplateController()); });
  if (relation_list_ == nullptr)
    return;
  if (relation_list_->destroying_) {
    // The list is being destroyed, so the relation only takes its pointer out, with no detaching
    // and no reload. It must still do that much: the list's destructor loops until the vector is
    // empty.
    auto& relations = relation_list_->relations_;
    relations.erase(std::remove(relations.begin(), relations.end(), this), relations.end());
  } else {
    RunReportingErrors([this] { relation_list_->RemoveRelation(this); });
  }
}

// The link is the template relation, not its controller: a relation that
// names a detail controller is the one that controller is attached to, and
// a copy must neither detach it on its way out nor be taken for it. The
// template relation follows a view swapped in on its level, and its
// controller may be attached only after the copy. A copy of a copy links
// to the same template relation.
void TlxCustomDataRelation::CopyFrom(const TlxCustomDataRelation& other) {
  // If B is copied from A, and A is itself a copy of T without a detail controller of its own, B
  // links to T. If A has its own detail controller, B links to A.
  const bool other_is_copy = other.detail_data_controller_ == nullptr && other.copied_from_;
  copied_from_ = other_is_copy ? other.copied_from_ : TWeakRef<const TlxCustomDataRelation>(&other);
}

// The relation's own detail controller wins; otherwise the source relation is asked at the time of
// the call, so a controller attached to it after CopyFrom is found too.
TlxCustomDataController* TlxCustomDataRelation::TemplateDetailController() const {
  if (detail_data_controller_ != nullptr)
    return detail_data_controller_;
  const TlxCustomDataRelation* source = copied_from_.Get();
  return source != nullptr ? source->detail_data_controller_ : nullptr;
}

// Call this only while the relation belongs to a list, since the pointer is used without a null
// check.
TlxCustomDataController& TlxCustomDataRelation::OwnerController() const { return relation_list_->DataController(); }

int32_t TlxCustomDataRelation::IndexInList() const { return relation_list_ ? relation_list_->IndexOf(this) : -1; }

void TlxCustomDataRelation::Changed() {
  if (relation_list_ != nullptr)
    relation_list_->DoChanged(this);
}

// --- TlxDetailObject -------------------------------------------------------------

TlxDetailObject::~TlxDetailObject() { Clear(); }

void TlxDetailObject::Clear() {
  // Link objects go first, with the detail object still whole, in case a
  // clone they free looks back at its master record.
  for (int32_t i = 0; i < InfoObjectCount(); ++i)
    ClearInfoObject(i);
  infos_.clear();
}

void TlxDetailObject::ClearInfoObject(int32_t index) {
  if (index < 0 || index >= InfoObjectCount())
    return;
  // Moving the info out leaves the slot null before the info is destroyed, so code run by that
  // destruction finds nothing at this index. The slot itself stays, which keeps the other indexes
  // valid.
  std::unique_ptr<TlxDetailInfoObject> info = std::move(infos_[static_cast<size_t>(index)]);
}

bool TlxDetailObject::ResetHasChildrenFlags() {
  bool any = false;
  for (auto& info : infos_)
    if (info && info->HasChildrenKnown) {
      info->HasChildrenKnown = false;
      any = true;
    }
  return any;
}

// Grows the slots to the number of relations but never shrinks them, then settles the active
// index. With three relations and an active index of 5, the clamp gives 2; if only relation 1 has
// a detail controller, the result is 1. If none has, the clamped index stands.
void TlxDetailObject::Correct(const TlxCustomDataRelationList& list) {
  const int32_t count = list.Count();
  if (InfoObjectCount() < count)
    infos_.resize(static_cast<size_t>(count));
  // An empty list has to leave here, because the clamp below would get an upper bound of -1, under
  // its lower bound.
  if (count == 0) {
    ActiveRelationIndex = -1;
    return;
  }
  ActiveRelationIndex = std::clamp(ActiveRelationIndex, 0, count - 1);
  const auto has_detail = [&list](int32_t index) {
    const TlxCustomDataRelation* relation = list.RelationAt(index);
    return relation != nullptr && relation->TemplateDetailController() != nullptr;
  };
  if (has_detail(ActiveRelationIndex))
    return;
  for (int32_t i = 0; i < count; ++i)
    if (has_detail(i)) {
      ActiveRelationIndex = i;
      return;
    }
}

TlxDetailInfoObject* TlxDetailObject::InfoObjectAt(int32_t index) const {
  if (index < 0 || index >= InfoObjectCount())
    return nullptr;
  return infos_[static_cast<size_t>(index)].get();
}

// The index must not be negative: PutInfoObject ignores such an index, and the access below would
// then be out of range. PutLinkObject filters it out beforehand.
TlxDetailInfoObject& TlxDetailObject::InfoObjectFor(int32_t index) {
  if (InfoObjectAt(index) == nullptr)
    PutInfoObject(index, std::make_unique<TlxDetailInfoObject>());
  return *infos_[static_cast<size_t>(index)];
}

TObject* TlxDetailObject::LinkObjectAt(int32_t index) const {
  const TlxDetailInfoObject* info = InfoObjectAt(index);
  return info ? info->LinkObject.get() : nullptr;
}

int32_t TlxDetailObject::LinkObjectCount() const {
  return static_cast<int32_t>(
      std::count_if(infos_.begin(), infos_.end(), [](const auto& info) { return info && info->LinkObject; }));
}

// Slots skipped by the growth stay null, so putting index 3 into a one-slot object leaves 1 and 2
// empty. An info already in the slot is destroyed.
void TlxDetailObject::PutInfoObject(int32_t index, std::unique_ptr<TlxDetailInfoObject> info) {
  if (index < 0)
    return;
  if (index >= InfoObjectCount())
    infos_.resize(static_cast<size_t>(index) + 1);
  infos_[static_cast<size_t>(index)] = std::move(info);
}

void TlxDetailObject::PutLinkObject(int32_t index, std::unique_ptr<TObject> link) {
  if (index < 0)
    return;
  InfoObjectFor(index).LinkObject = std::move(link);
}

// Hands the link objects of one relation, or of all when the index is -1, over to the caller. Each
// link is moved out before its info is cleared, or it would be freed with it. Infos without a link
// are cleared too, and an index out of range gives an empty result.
std::vector<std::unique_ptr<TObject>> TlxDetailObject::TakeLinkObjects(int32_t index) {
  std::vector<std::unique_ptr<TObject>> links;
  for (int32_t i = 0; i < InfoObjectCount(); ++i) {
    if (index != -1 && i != index)
      continue;
    if (TlxDetailInfoObject* info = InfoObjectAt(i); info && info->LinkObject)
      links.push_back(std::move(info->LinkObject));
    if (index == -1 || i == index)
      ClearInfoObject(i);
  }
  return links;
}

// Gives up ownership without destroying the link, and only if the slot still holds that very
// object. The info stays in place.
bool TlxDetailObject::ReleaseLinkObject(int32_t index, const TObject* link) {
  TlxDetailInfoObject* info = InfoObjectAt(index);
  if (info == nullptr || link == nullptr || info->LinkObject.get() != link)
    return false;
  (void)info->LinkObject.release();
  return true;
}

// --- TlxCustomDataRelationList ---------------------------------------------------

TlxCustomDataRelationList::TlxCustomDataRelationList(TlxCustomDataController& controller) : controller_(controller) {}

TlxCustomDataRelationList::~TlxCustomDataRelationList() {
  // Set before the loop, so that each deleted relation merely erases itself from the vector and
  // DoChanged sends nothing.
  destroying_ = true;
  while (!relations_.empty())
    delete relations_.back();
}

TlxCustomDataRelation* TlxCustomDataRelationList::RelationAt(int32_t index) const {
  if (index < 0 || index >= Count())
    return nullptr;
  return relations_[static_cast<size_t>(index)];
}

TlxCustomDataRelation* TlxCustomDataRelationList::FindByItem(const TObject* item) const {
  for (TlxCustomDataRelation* relation : relations_)
    if (relation->Item() == item)
      return relation;
  return nullptr;
}

int32_t TlxCustomDataRelationList::IndexOf(const TlxCustomDataRelation* relation) const {
  const auto found = std::find(relations_.begin(), relations_.end(), relation);
  return found == relations_.end() ? -1 : static_cast<int32_t>(found - relations_.begin());
}

TlxCustomDataRelation* TlxCustomDataRelationList::NewRelation(TObject* item) {
  std::unique_ptr<TlxCustomDataRelation> relation =
      lxCreatePart<TlxCustomDataRelation>(controller_.GetRelationClass(), this);
  relation->SetItem(item);
  // From here the list owns the relation through a raw pointer. The item is set earlier so that
  // the change AddRelation reports already shows it.
  TlxCustomDataRelation* added = relation.release();
  AddRelation(added);
  return added;
}

void TlxCustomDataRelationList::AssignRelations(const TlxCustomDataRelationList& other) {
  // The batch holds back the changes from Clear and from each NewRelation, so replacing two
  // relations with three reports one change of the whole list instead of five.
  TUpdateScope update(*this);
  Clear();
  for (TlxCustomDataRelation* relation : other.relations_)
    NewRelation(relation->Item())->CopyFrom(*relation);
}

void TlxCustomDataRelationList::EndUpdate() {
  update_batch_.End([this] { DoChanged(nullptr); });
}

void TlxCustomDataRelationList::Clear() {
  TUpdateScope update(*this);
  while (!relations_.empty())
    delete relations_.back();
}

void TlxCustomDataRelationList::AddRelation(TlxCustomDataRelation* relation) {
  relations_.push_back(relation);
  relation->SetRelationList(this);
  DoChanged(relation);
}

// The relation may be on its way out: the list lets go of it however the
// details' leaving goes, and only then reloads (a program's handler may
// raise in either). The first error reaches the caller.
void TlxCustomDataRelationList::RemoveRelation(TlxCustomDataRelation* relation) {
  TStepErrors errors;
  // The relation keeps its place in the list while its details are detached. Clearing its list
  // pointer afterwards makes a later destructor return early instead of removing it twice.
  errors.Run([&] { controller_.DetachDetailControllers(relation); });
  std::erase(relations_, relation);
  relation->SetRelationList(nullptr);
  errors.Run([&] { DoChanged(relation); });
  errors.ThrowIfAny();
}

void TlxCustomDataRelationList::Move(int32_t from, int32_t to) {
  if (from == to || RelationAt(from) == nullptr || RelationAt(to) == nullptr)
    return;
  TlxCustomDataRelation* relation = relations_[static_cast<size_t>(from)];
  relations_.erase(relations_.begin() + from);
  // The target is the final position: moving 0 to 2 in A, B, C first leaves B, C and then gives B,
  // C, A.
  relations_.insert(relations_.begin() + to, relation);
  DoChanged(nullptr);
}

void TlxCustomDataRelationList::DoChanged(TlxCustomDataRelation* relation) {
  if (!update_batch_.Updating() && !destroying_)
    Update(relation);
}

void TlxCustomDataRelationList::Update(TlxCustomDataRelation* relation) {
  TUpdateScope update(controller_);
  if (relations_.empty()) {
    if (detail_object_field_ != nullptr)
      controller_.Fields().Remove(detail_object_field_);
  } else if (detail_object_field_ != nullptr) {
    controller_.ResetDetails();
  } else {
    detail_object_field_ = controller_.CreateInternalField();
    // With this value type the storage owns the detail objects whose pointers are written to the
    // field.
    detail_object_field_->ChangeValueTypeClass(lxValueTypeClass<TlxObjectValueType>());
  }
  controller_.DetailDataChanged(relation);
}

void TlxCustomDataRelationList::RemoveDataField(const TlxCustomDataField* field) {
  if (field == detail_object_field_)
    detail_object_field_ = nullptr;
  for (TlxCustomDataRelation* relation : relations_)
    relation->ForgetDataField(const_cast<TlxCustomDataField*>(field));
}

TlxDetailObject* TlxCustomDataRelationList::ReadDetailObject(int32_t record) const {
  if (detail_object_field_ == nullptr)
    return nullptr;
  const Variant value = controller_.DataStorage().ValueOf(record, *detail_object_field_->ValueDef());
  if (value.IsNull() || value.IsEmpty())
    return nullptr;
  return reinterpret_cast<TlxDetailObject*>(static_cast<intptr_t>(value.AsInt64()));
}

// Needs the detail field to exist. The storage takes over the object and frees the one it
// replaces.
void TlxCustomDataRelationList::WriteDetailObject(int32_t record, TlxDetailObject* object) {
  controller_.DataStorage().StoreValue(record, *detail_object_field_->ValueDef(),
                                       Variant(static_cast<int64_t>(reinterpret_cast<intptr_t>(object))));
}

TlxDetailObject* TlxCustomDataRelationList::GetDetailObject(int32_t record) {
  controller_.CheckRecordRange(record);
  if (detail_object_field_ == nullptr)
    return nullptr;
  TlxDetailObject* object = ReadDetailObject(record);
  if (!IsEmpty()) {
    if (object == nullptr) {
      auto created = std::make_unique<TlxDetailObject>();
      created->ActiveRelationIndex = controller_.GetDefaultActiveRelationIndex();
      object = created.get();
      WriteDetailObject(record, created.release());
    }
    // Repeated on each call, since relations may have been added or removed since the object was
    // made.
    object->Correct(*this);
    return object;
  }
  if (object != nullptr) {
    // Writing 0 frees the object, and with it the link objects and clones.
    WriteDetailObject(record, nullptr);
  }
  return nullptr;
}

// Only looks, and unlike GetDetailObject creates nothing.
bool TlxCustomDataRelationList::IsDetailObjectExist(int32_t record, int32_t relation_index) const {
  controller_.CheckRecordRange(record);
  const TlxDetailObject* object = ReadDetailObject(record);
  if (object == nullptr)
    return false;
  if (relation_index == -1)
    return !object->IsEmpty();
  return object->LinkObjectAt(relation_index) != nullptr;
}

bool TlxCustomDataRelationList::ClearDetailObject(int32_t record, int32_t relation_index) {
  controller_.CheckRecordRange(record);
  TlxDetailObject* object = ReadDetailObject(record);
  if (object == nullptr)
    return false;
  // The links are taken out first and destroyed afterwards, so code run by their destruction no
  // longer finds them here. The detail object remains, and the result is true even if it held no
  // links.
  std::vector<std::unique_ptr<TObject>> links = object->TakeLinkObjects(relation_index);
  links.clear();
  return true;
}

// Judges by the template controller's relations, as copied relations name no detail controller
// themselves. A list with relations therefore still counts as empty until a detail controller is
// attached to one of the template's.
bool TlxCustomDataRelationList::IsEmpty() const {
  const TlxCustomDataController* template_controller = controller_.GetTemplateController();
  if (template_controller == nullptr || !template_controller->HasRelations())
    return true;
  const TlxCustomDataRelationList& list = template_controller->RelationList();
  for (TlxCustomDataRelation* relation : list.relations_)
    if (relation->DetailDataController() != nullptr)
      return false;
  return true;
}
