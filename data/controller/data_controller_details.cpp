// The controller's side of master-detail: attaching to a master, the detail
// modes, link objects and their clones, expansion and the active relation,
// the has-children cache, resets, and the clones' master record indexes.

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/controller/data_relations.h"
#include "data/storage/variant_utils.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/uncaught_errors.h"

const TClass* TlxCustomDataController::GetRelationClass() const { return &TlxCustomDataRelation::kClass; }

TlxCustomDataRelationList& TlxCustomDataController::RelationList() const {
  if (!relations_)
    relations_ = std::make_unique<TlxCustomDataRelationList>(const_cast<TlxCustomDataController&>(*this));
  return *relations_;
}

bool TlxCustomDataController::HasRelations() const { return relations_ && relations_->Count() > 0; }

int32_t TlxCustomDataController::GetDetailMode() const {
  if (master_relation_ != nullptr)
    return master_record_index_ == -1 ? 1 : 2;
  return template_mark_ ? 1 : 0;
}

// --- Attaching -------------------------------------------------------------------

void TlxCustomDataController::SetMasterRelation(TlxCustomDataRelation* relation, int32_t master_record) {
  const bool as_template = master_record == -1;
  if (relation == nullptr && master_relation_ == nullptr && as_template && master_record_index_ == -1)
    return;
  TUpdateScope update(*this);
  if (TlxCustomDataRelation* previous = master_relation_) {
    // The previous relation may be on its way out: it is let go of even
    // when leaving its data (a program's handler) raises.
    TScopeFail forget([this] { master_relation_ = nullptr; });
    if (previous->DetailDataController() == this && as_template) {
      previous->SetDetailDataController(nullptr);
    } else if (previous->DetailDataController() != this) {
      Provider().SetCustomDataSource(nullptr);
    }
    if (previous->RelationList() != nullptr) {
      TlxCustomDataController& master = previous->OwnerController();
      if (master.creating_detail_controller_ == this)
        master.creating_detail_controller_ = nullptr;
    }
    if (relations_)
      relations_->DoChanged(nullptr);
  }
  master_relation_ = relation;
  if (relation != nullptr && as_template) {
    relation->SetDetailDataController(this);
    relation->Changed();
  }
  if (relation != nullptr && !as_template) {
    if (TlxCustomDataController* template_controller = relation->TemplateDetailController())
      if (TlxExternalDataSource* source = template_controller->Provider().CustomDataSource())
        Provider().SetCustomDataSource(source);
    if (relation->RelationList() != nullptr)
      relation->OwnerController().creating_detail_controller_ = this;
  }
  master_record_index_ = master_record;
  StructureChanged();
}

void TlxCustomDataController::AttachToMasterRelation(TlxCustomDataRelation* relation, bool as_template) {
  TlxOwnerUpdateScope end(*this);
  SetMasterRelation(relation, -1);
  SetTemplateMark(as_template);
}

void TlxCustomDataController::SetTemplateMark(bool value) {
  const bool was_template = IsTemplateController();
  template_mark_ = value;
  if (was_template != IsTemplateController() && !IsOwnerDestroying())
    RebuildStructure();
}

TlxCustomDataController* TlxCustomDataController::GetMasterDataController() const {
  if (master_relation_ == nullptr || master_relation_->RelationList() == nullptr)
    return nullptr;
  return &master_relation_->OwnerController();
}

const TlxCustomDataController* TlxCustomDataController::GetRootMasterController() const {
  const TlxCustomDataController* controller = this;
  while (const TlxCustomDataController* master = controller->GetMasterDataController())
    controller = master;
  return controller;
}

TlxCustomDataController* TlxCustomDataController::GetRootMasterController() {
  return const_cast<TlxCustomDataController*>(std::as_const(*this).GetRootMasterController());
}

namespace {

// Depth first through the template controllers below `controller`: the
// template of the relation for `item`.
const TlxCustomDataController* FindTemplateFor(const TlxCustomDataController& controller, const TObject* item) {
  if (!controller.HasRelations())
    return nullptr;
  const TlxCustomDataRelationList& list = controller.RelationList();
  if (const TlxCustomDataRelation* relation = list.FindByItem(item))
    return relation->DetailDataController();
  for (int32_t i = 0; i < list.Count(); ++i)
    if (const TlxCustomDataController* detail = list.RelationAt(i)->DetailDataController())
      if (const TlxCustomDataController* found = FindTemplateFor(*detail, item))
        return found;
  return nullptr;
}

}  // namespace

const TlxCustomDataController* TlxCustomDataController::GetTemplateController() const {
  if (master_relation_ == nullptr)
    return this;
  return FindTemplateFor(*GetRootMasterController(), master_relation_->Item());
}

// --- Link objects ----------------------------------------------------------------

TObject* TlxCustomDataController::GetDetailLinkObject(int32_t record, int32_t relation_index) {
  TlxDetailObject* object = RelationList().GetDetailObject(record);
  if (object == nullptr)
    return nullptr;
  TObject* link = object->LinkObjectAt(relation_index);
  if (link != nullptr || creating_link_object_)
    return link;
  auto* template_controller = const_cast<TlxCustomDataController*>(GetTemplateController());
  std::unique_ptr<TObject> created;
  bool failed = false;
  {
    // A reload asked for meanwhile waited for the link's end (DetailAtWork).
    const TAliveToken alive = AliveToken();
    TScopeExit made([this, &alive] {
      if (alive.Alive())
        WorkScopeEnded();
    });
    TStateScope creating(creating_link_object_, true);
    bool no_template = false;
    TStateScope template_creating(
        template_controller != nullptr ? template_controller->creating_link_object_ : no_template, true);
    TScopeExit clear([this] { creating_detail_controller_ = nullptr; });
    link_object_failed_ = false;
    created = CreateDetailLinkObject(RelationList().RelationAt(relation_index), record);
    failed = std::exchange(link_object_failed_, false);
  }
  // The handler may have changed the records: a link made for a record that
  // is gone, or for a detail object replaced meanwhile, is dropped.
  const bool still_valid =
      record >= 0 && record < GetRecordCount() && RelationList().ReadDetailObject(record) == object;
  if (created && still_valid) {
    link = created.get();
    object->PutLinkObject(relation_index, std::move(created));
    return link;
  }
  created.reset();
  // Nothing made (the owner declined, or what it made is dropped) is asked
  // for once more, as a re-creation; a detail whose load failed is not made
  // a second time in the same request.
  if (failed || recreating_link_object_)
    return nullptr;
  TStateScope recreating(recreating_link_object_, true);
  return GetDetailLinkObject(record, relation_index);
}

bool TlxCustomDataController::IsDetailLinkObjectCreated(int32_t record, int32_t relation_index) const {
  return HasRelations() && RelationList().IsDetailObjectExist(record, relation_index);
}

TlxCustomDataController* TlxCustomDataController::GetDetailDataController(int32_t record, int32_t relation_index) {
  TObject* link = GetDetailLinkObject(record, relation_index);
  return link ? GetDetailLinkDataController(link) : nullptr;
}

void TlxCustomDataController::ForEachDetailController(
    TlxCustomDataRelation* relation, const std::function<void(TlxCustomDataController& detail)>& procedure) {
  if (relation == nullptr || relation->RelationList() == nullptr)
    return;
  // The relation positions from the root master down to the relation.
  std::vector<int32_t> path;
  const TlxCustomDataRelation* step = relation;
  while (step != nullptr && step->RelationList() != nullptr) {
    path.push_back(step->IndexInList());
    step = step->OwnerController().GetMasterRelation();
  }
  std::reverse(path.begin(), path.end());
  std::vector<TlxCustomDataController*> level{GetRootMasterController()};
  for (const int32_t position : path) {
    std::vector<TlxCustomDataController*> next;
    for (TlxCustomDataController* controller : level) {
      if (!controller->HasRelations())
        continue;
      TlxCustomDataRelationList& list = controller->RelationList();
      for (int32_t record = 0; record < controller->GetRecordCount(); ++record) {
        const TlxDetailObject* object = list.ReadDetailObject(record);
        TObject* link = object ? object->LinkObjectAt(position) : nullptr;
        if (TlxCustomDataController* detail = link ? controller->GetDetailLinkDataController(link) : nullptr)
          next.push_back(detail);
      }
      if (controller->creating_detail_controller_ != nullptr)
        next.push_back(controller->creating_detail_controller_);
    }
    level = std::move(next);
  }
  for (TlxCustomDataController* detail : level)
    procedure(*detail);
}

// The relation goes after this: every detail lets go of it, also one whose
// leaving raised (its reload runs a program's handler) and those after it.
void TlxCustomDataController::DetachDetailControllers(TlxCustomDataRelation* relation) {
  TStepErrors errors;
  ForEachDetailController(relation, [&errors](TlxCustomDataController& detail) {
    errors.Run([&detail] { detail.SetMasterRelation(nullptr, -1); });
  });
  errors.ThrowIfAny();
}

// --- Expanding and the active relation ---------------------------------------------

bool TlxCustomDataController::GetDetailExpanded(int32_t record) const {
  if (!HasRelations() || record < 0 || record >= GetRecordCount())
    return false;
  const TlxDetailObject* object = RelationList().ReadDetailObject(record);
  return object != nullptr && object->Expanded;
}

int32_t TlxCustomDataController::GetDetailActiveRelationIndex(int32_t record) {
  if (RelationList().IsEmpty())
    return -1;
  const TlxDetailObject* object = RelationList().GetDetailObject(record);
  return object ? object->ActiveRelationIndex : -1;
}

// While the program's code of an operation of the tree's datasets runs (a
// detail line's OnValidate, the master's BeforePost), the expansion would
// finish the master's edit or load, free or collapse the detail whose
// record the operation works on: it is refused, once, in German. So it is
// while a detail clone below works (its notice's handlers run) or a view
// reads a clone's rows: their callers go on with the clone after the
// handler that asked for the collapse returns.
bool TlxCustomDataController::ChangeDetailExpanding(int32_t record, bool expand) {
  if (!Provider().IsEditing() && GetDetailExpanded(record) == expand)
    return true;
  if (FindSourceRunningOperationCode() != nullptr)
    lxDataControllerError(lxSDataDetailsOperationUnderWay);
  if (CloneBelowAtWork())
    lxDataControllerError(lxSDataDetailsAtWork);
  TStateScope expanding(detail_expanding_, true);
  record = FinishEditingKeepingRecord(record);
  if (record < 0 || record >= GetRecordCount())
    return false;
  // The reload after a posted edit may have expanded the record already,
  // and told it: it is not told a second time.
  if (GetDetailExpanded(record) == expand)
    return true;
  TlxDetailObject* object = RelationList().GetDetailObject(record);
  if (object == nullptr || !CanChangeDetailExpanding(record, expand))
    return false;
  object->Expanded = expand;
  const TAliveToken alive = AliveToken();
  if (!expand) {
    // The collapse is made: it is told even when the layout that follows
    // it runs a program's handler that raises.
    TScopeExit told([&] {
      if (alive.Alive())
        DoDetailCollapsed(record);
    });
    DetailExpansionChanged();
    return true;
  }
  // The layout of the expansion may load the detail, and a load that fails
  // puts the expansion back before it is told: its collapse then follows.
  // The expansion is made: it is told even when the layout runs a
  // program's handler that raises.
  const TUntoldExpansion outer = std::exchange(untold_expansion_, {record, false});
  TScopeExit told([&] {
    if (!alive.Alive())
      return;
    const bool put_back = std::exchange(untold_expansion_, outer).PutBack;
    DoDetailExpanded(record);
    if (put_back && alive.Alive())
      DoDetailCollapsed(record);
  });
  DetailExpansionChanged();
  return true;
}

namespace {

int32_t FindRecordByKey(TlxCustomDataController& controller, const std::vector<TlxCustomDataField*>& key_fields,
                        const Variant& key) {
  for (int32_t record = 0; record < controller.GetRecordCount(); ++record)
    if (lxVariantEquals(controller.GetKeyValue(record, key_fields), key))
      return record;
  return -1;
}

}  // namespace

// Finishing posts the open edit or gives up an untouched insert, and the
// records may be read again under new numbers: the edited record is the
// one focused after its post, another one is found again by its key, or
// without one by its place beside the edited record. The edited record is
// gone (-1) when the records are one fewer: the insert was given up, or
// its post left the records the controller reads.
int32_t TlxCustomDataController::FinishEditingKeepingRecord(int32_t record) {
  if (!Provider().IsEditing() || record < 0 || record >= GetRecordCount()) {
    FinishEditing();
    return record;
  }
  std::vector<TlxCustomDataField*> key_fields;
  GetKeyFieldList(key_fields);
  const Variant key = key_fields.empty() ? Variant::Null() : GetKeyValue(record, key_fields);
  const int32_t edited = Provider().EditedRecordIndex();
  const int32_t count_before = GetRecordCount();
  FinishEditing();
  const bool edited_gone = GetRecordCount() < count_before;
  if (record == edited)
    return edited_gone ? -1 : FocusedRecordIndex();
  if (!key.IsNull())
    return FindRecordByKey(*this, key_fields, key);
  return edited_gone && record > edited ? record - 1 : record;
}

void TlxCustomDataController::DetailExpansionChanged() {
  const TlxCustomDataController* master = GetMasterDataController();
  if (master == nullptr || master->GetLockCount() == 0)
    Change(dccDetailLayout);
}

void TlxCustomDataController::DetailLinkObjectFailed(int32_t record) {
  if (creating_link_object_)
    link_object_failed_ = true;
  PutBackDetailExpanding(record);
}

void TlxCustomDataController::PutBackDetailExpanding(int32_t record) {
  if (!GetDetailExpanded(record))
    return;
  RelationList().ReadDetailObject(record)->Expanded = false;
  const TAliveToken alive = AliveToken();
  DetailExpansionChanged();
  if (!alive.Alive())
    return;
  if (untold_expansion_.Record == record) {
    untold_expansion_.PutBack = true;
    return;
  }
  DoDetailCollapsed(record);
}

bool TlxCustomDataController::CanChangeDetailExpanding(int32_t record, bool expand) {
  bool allow = true;
  const TlxDataDetailExpandingEvent& handler = expand ? OnDetailExpanding : OnDetailCollapsing;
  if (handler)
    handler(this, record, allow);
  return allow;
}

void TlxCustomDataController::DoDetailExpanded(int32_t record) {
  if (OnDetailExpanded)
    OnDetailExpanded(this, record);
}

void TlxCustomDataController::DoDetailCollapsed(int32_t record) {
  if (OnDetailCollapsed)
    OnDetailCollapsed(this, record);
}

void TlxCustomDataController::ChangeDetailActiveRelation(int32_t record, int32_t relation_index) {
  if (GetDetailActiveRelationIndex(record) == relation_index)
    return;
  FinishEditing();
  if (TlxDetailObject* object = RelationList().GetDetailObject(record)) {
    object->ActiveRelationIndex = relation_index;
    Change(dccDetailLayout);
  }
}

bool TlxCustomDataController::DetailHasChildren(int32_t record, int32_t relation_index) {
  if (IsDetailLinkObjectCreated(record, relation_index)) {
    TlxCustomDataController* detail = GetDetailDataController(record, relation_index);
    return detail != nullptr && detail->GetRecordCount() > 0;
  }
  if (!IsProviderMode() && !Provider().IsActive())
    return false;
  TlxDetailObject* object = RelationList().GetDetailObject(record);
  if (object == nullptr)
    return true;
  if (const TlxDetailInfoObject* known = object->InfoObjectAt(relation_index);
      known != nullptr && known->HasChildrenKnown)
    return known->HasChildren;
  // The question runs the program's OnDetailHasChildren, which may reload
  // or close the records and so free `object`: the answer is kept only
  // while the records are still those it was asked about.
  const uint64_t records_asked = DataStorage().Generation();
  const bool has_children = Provider().GetDetailHasChildren(record, relation_index);
  if (DataStorage().Generation() != records_asked)
    return has_children;
  TlxDetailInfoObject& info = object->InfoObjectFor(relation_index);
  info.HasChildren = has_children;
  info.HasChildrenKnown = true;
  return has_children;
}

void TlxCustomDataController::ClearDetailsHasChildren() {
  if (!HasRelations())
    return;
  bool any = false;
  for (int32_t record = 0; record < GetRecordCount(); ++record)
    if (TlxDetailObject* object = RelationList().ReadDetailObject(record))
      any = object->ResetHasChildrenFlags() || any;
  if (any)
    Change(dccItemsChanged);
}

// --- Resets ------------------------------------------------------------------------

void TlxCustomDataController::ResetDetailObject(int32_t record, int32_t relation_index) {
  if (!HasRelations())
    return;
  if (RelationList().IsDetailObjectExist(record, relation_index) &&
      RelationList().ClearDetailObject(record, relation_index))
    Change(dccDetailLayout);
}

void TlxCustomDataController::ResetDetails() {
  TUpdateScope update(*this);
  for (int32_t record = 0; record < GetRecordCount(); ++record)
    ResetDetailObject(record, -1);
}

void TlxCustomDataController::ResetAllDetails() {
  FinishEditing();
  TUpdateScope update(*this);
  for (int32_t record = 0; record < GetRecordCount(); ++record) {
    ResetDetailObject(record, -1);
    if (TlxDetailObject* object = HasRelations() ? RelationList().ReadDetailObject(record) : nullptr) {
      object->Expanded = false;
      Change(dccDetailLayout);
    }
  }
}

void TlxCustomDataController::ResetDetailsOfRelation(TObject* item) {
  std::vector<TlxCustomDataController*> pending{this};
  while (!pending.empty()) {
    TlxCustomDataController* controller = pending.front();
    pending.erase(pending.begin());
    if (controller->HasRelations() && controller->RelationList().FindByItem(item) != nullptr) {
      controller->ResetDetails();
      return;
    }
    if (!controller->HasRelations())
      continue;
    TlxCustomDataRelationList& list = controller->RelationList();
    for (int32_t record = 0; record < controller->GetRecordCount(); ++record)
      if (const TlxDetailObject* object = list.ReadDetailObject(record))
        for (int32_t r = 0; r < object->InfoObjectCount(); ++r)
          if (TObject* link = object->LinkObjectAt(r))
            if (TlxCustomDataController* detail = controller->GetDetailLinkDataController(link))
              pending.push_back(detail);
  }
}

void TlxCustomDataController::DetailDataChanged(TlxCustomDataRelation*) {
  if (Destroying())
    return;
  if (IsTemplateController()) {
    if (master_relation_ != nullptr)
      GetRootMasterController()->ResetDetailsOfRelation(master_relation_->Item());
    return;
  }
  Change(dccDataChanged);
}

// --- Record index upkeep and edits along the chain -------------------------------------

namespace {

// Every existing clone of the records from `first` on.
void ForEachClone(TlxCustomDataController& controller, int32_t first,
                  const std::function<void(TlxCustomDataController& clone)>& procedure) {
  if (!controller.HasRelations())
    return;
  TlxCustomDataRelationList& list = controller.RelationList();
  for (int32_t record = std::max(first, 0); record < controller.GetRecordCount(); ++record)
    if (const TlxDetailObject* object = list.ReadDetailObject(record))
      for (int32_t r = 0; r < object->InfoObjectCount(); ++r)
        if (TObject* link = object->LinkObjectAt(r))
          if (TlxCustomDataController* clone = controller.GetDetailLinkDataController(link))
            procedure(*clone);
}

// Every existing clone, for a procedure that runs the program's code (a
// clone's post), which may free clones and the detail objects that hold
// them: the clones are gathered first, and one freed before its turn is
// passed over.
void ForEachCloneRunningProgramCode(TlxCustomDataController& controller,
                                    const std::function<void(TlxCustomDataController& clone)>& procedure) {
  std::vector<TWeakRef<TlxCustomDataController>> clones;
  ForEachClone(controller, 0, [&clones](TlxCustomDataController& clone) { clones.emplace_back(&clone); });
  for (const TWeakRef<TlxCustomDataController>& clone : clones)
    if (TlxCustomDataController* alive = clone.Get())
      procedure(*alive);
}

}  // namespace

void TlxCustomDataController::RecordInserted(int32_t record_index) {
  ShiftDetailMasterIndexes(record_index + 1, 1);
  // The bookmark follows its record up, as it follows it down on a delete.
  if (bookmark_record_index_ >= record_index)
    ++bookmark_record_index_;
}

void TlxCustomDataController::ShiftDetailMasterIndexes(int32_t first, int32_t delta) {
  ForEachClone(*this, first, [delta](TlxCustomDataController& clone) {
    clone.SetMasterRecordIndex(clone.GetMasterRecordIndex() + delta);
  });
}

void TlxCustomDataController::FreeDetailObjects() {
  if (!relations_ || relations_->DetailObjectField() == nullptr)
    return;
  for (int32_t record = 0; record < GetRecordCount(); ++record)
    if (relations_->ReadDetailObject(record) != nullptr)
      DataStorage().StoreValue(record, *relations_->DetailObjectField()->ValueDef(), Variant(int64_t{0}));
}

void TlxCustomDataController::ReleaseFromMasterRecord() {
  // The link object of a clone is the component that owns this controller;
  // when the master frees it, its slot is emptied before, and nothing is
  // found here.
  if (master_relation_ == nullptr || master_record_index_ < 0 || owner_ == nullptr ||
      master_relation_->RelationList() == nullptr)
    return;
  const int32_t relation_index = master_relation_->IndexInList();
  TlxCustomDataController& master = master_relation_->OwnerController();
  if (relation_index < 0 || master_record_index_ >= master.GetRecordCount())
    return;
  if (TlxDetailObject* object = master.RelationList().ReadDetailObject(master_record_index_))
    object->ReleaseLinkObject(relation_index, owner_);
}

void TlxCustomDataController::DetachFromMasterRelation() {
  // Only a template registers with its relation; a clone's relation may
  // already be gone with its master.
  if (master_relation_ != nullptr && master_record_index_ == -1 && master_relation_->DetailDataController() == this)
    master_relation_->SetDetailDataController(nullptr);
  master_relation_ = nullptr;
}

// A reload frees the details with the records they belong to, and with
// them what a detail's open edit holds: it is finished first, as a move of
// the focus finishes it. A post that raises stops the reload with its
// error, and the detail keeps its value. A post may reload anything, and
// free clones: the clones are looked up again after each.
//
// A detail whose records come from no dataset (its own, or a program's
// record source) has nothing that finishes its edit for it: its editor's
// value would be written as the view goes, past the program's BeforePost
// and AfterPost, and the edit itself forgotten. It is posted here, as
// leaving its line posts it.
void TlxCustomDataController::FinishDetailEditsBeforeReload() {
  if (!HasRelations())
    return;
  for (;;) {
    TlxCustomDataController* editing = nullptr;
    ForEachClone(*this, 0, [&editing](TlxCustomDataController& clone) {
      if (editing == nullptr && clone.IsEditing())
        editing = &clone;
    });
    if (editing == nullptr)
      return;
    TWeakRef<TlxCustomDataController> finished(editing);
    editing->FinishEditing();
    if (TlxCustomDataController* detail = finished.Get();
        detail != nullptr && detail->IsEditing() && !detail->Provider().IsActive())
      detail->Post(false);
    if (finished && finished->IsEditing())
      return;
  }
}

void TlxCustomDataController::FinishDetailsEditing() {
  ForEachCloneRunningProgramCode(*this, [](TlxCustomDataController& clone) { clone.FinishEditing(); });
}
