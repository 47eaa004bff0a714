// When the controller's reload runs: it waits while the program's code of
// work that holds the records runs (an operation on a dataset of the tree,
// a detail at work, a view reading rows), and it loads whole after a load
// that ended part-way for a reason no program handler gave (an error the
// load could not collect: memory).
//
// Such a load keeps the records it read; the others come back with the
// next whole load. That load must not run inside another operation: a
// caller up the stack (a detail's focus change that moves its master, a
// notice, an open edit, an error on its way out) holds records of the
// storage it frees. So it runs only at the start of a top-level action of
// the user (the grid's input) or of the program (a controller operation
// called from outside), or when the application's loop goes idle, and
// only while the whole master-detail tree is at rest.

#include <cstdint>
#include <exception>
#include <functional>

#include "data/controller/data_controller.h"
#include "data/controller/data_relations.h"
#include "platform/rtl/thread.h"

namespace {

// The controllers whose last load ended part-way, in the whole program: a
// top-level action that finds none looks at no tree, which a master of a
// million records would make slow at every key press.
int32_t& PartWayLoadsWaiting() {
  static int32_t waiting = 0;
  return waiting;
}

// The controllers whose reload waits for the end of a detail's work that
// met the loop's idle moment still under way (a modal loop inside it): the
// end of any controller's work looks at its tree only while there are some.
int32_t& ReloadsWaitingForWorkEnd() {
  static int32_t waiting = 0;
  return waiting;
}

}  // namespace

bool TlxCustomDataController::VisitTree(const std::function<bool(TlxCustomDataController&)>& visit) {
  if (!visit(*this))
    return false;
  if (!HasRelations())
    return true;
  TlxCustomDataRelationList& list = RelationList();
  for (int32_t record = 0; record < GetRecordCount(); ++record) {
    const TlxDetailObject* object = list.ReadDetailObject(record);
    if (object == nullptr)
      continue;
    for (int32_t r = 0; r < object->InfoObjectCount(); ++r) {
      TObject* link = object->LinkObjectAt(r);
      TlxCustomDataController* clone = link != nullptr ? GetDetailLinkDataController(link) : nullptr;
      if (clone != nullptr && !clone->VisitTree(visit))
        return false;
    }
  }
  return true;
}

TlxCustomDataController* TlxCustomDataController::FindSourceRunningOperationCode() {
  TlxCustomDataController* found = nullptr;
  VisitTree([&found](TlxCustomDataController& controller) {
    if (controller.SourceRunsOperationCode())
      found = &controller;
    return found == nullptr;
  });
  return found;
}

// A reload that waits for an operation of a detail clone's dataset is not
// dropped without a trace when that operation fails and leaves its edit
// open, as one waiting for its own dataset's is (its records are that
// dataset's, unchanged but for that edit): this controller's records
// changed meanwhile. They are out of date, and load whole once the tree is
// at rest, at the loop's idle moment or the next press or navigation; not
// while the edit the failure left open is still open, which the reload
// would post.
bool TlxCustomDataController::WaitForOperationInTree() {
  if (TlxCustomDataController* busy = FindSourceRunningOperationCode()) {
    const TAliveToken alive = AliveToken();
    std::function<void()> dropped;
    if (busy != this)
      dropped = [this, alive] {
        if (alive.Alive())
          MarkLoadOutOfDate(false);
      };
    busy->RunWhenSourceOperationsEnd(
        this,
        [this, alive] {
          if (alive.Alive())
            ReloadAfterOperation();
        },
        dropped);
    return true;
  }
  if (!DetailAtWork())
    return false;
  QueueReloadAfterDetailWork();
  return true;
}

// The reload that waited for an operation which failed with the program's
// error runs while that error is on its way to the operation's caller: the
// load lists every record, and what its handlers raise again (the same
// handler at every call, most often) is not told a second time for the
// one operation.
void TlxCustomDataController::ReloadAfterOperation() {
  if (std::uncaught_exceptions() == 0) {
    ReloadAsTheSourceChanged();
    return;
  }
  try {
    ReloadAsTheSourceChanged();
  } catch (const std::exception&) {
    // The operation's own error is the one told.
  }
}

// A detail clone below this controller is at work, this controller
// recalculates its rows (its OnFilterRecord or OnCompare asked for the
// reload) or makes a detail's view for one of its records (the program's
// OnGetGridView, which may open a message box), or a view paints the rows
// of this controller or of a clone below: its callers up the stack go on
// with it once the program's handler that asked for this reload returns,
// so the reload, which frees
// it with this controller's records (or the records the filter, the sort
// or the view reads by index), must not run before they are done. Nothing
// tells when that is but the loop's idle moment, where no caller is left.
// This controller's own work otherwise is where its reloads are asked for
// (a notice of its source): it does not hold them back.
bool TlxCustomDataController::DetailAtWork() {
  return !IsNotCalculatingInfo() || IsViewReading() || creating_link_object_ || CloneBelowAtWork();
}

bool TlxCustomDataController::CloneBelowAtWork() {
  bool at_work = false;
  VisitTree([this, &at_work](TlxCustomDataController& controller) {
    at_work = &controller != this && (controller.IsAtWork() || controller.IsViewReading());
    return !at_work;
  });
  return at_work;
}

// One reload waits at a time. A modal loop inside the clone's handler (a
// message box its AfterPost opens) meets the clone still at work at its
// idle moments: queued again at each, the reload would keep the loop from
// ever going idle, and the box's own timers would never fire. It waits
// for the end of the work instead (WorkScopeEnded).
void TlxCustomDataController::QueueReloadAfterDetailWork() {
  if (reload_queued_after_detail_work_)
    return;
  TThread::Queue([this, alive = AliveToken()] {
    if (!alive.Alive())
      return;
    reload_queued_after_detail_work_ = false;
    if (DetailAtWork()) {
      WaitForWorkEnd();
      return;
    }
    ReloadAsTheSourceChanged();
  });
  reload_queued_after_detail_work_ = true;
}

void TlxCustomDataController::WaitForWorkEnd() {
  if (reload_waits_for_work_end_)
    return;
  reload_waits_for_work_end_ = true;
  ++ReloadsWaitingForWorkEnd();
}

void TlxCustomDataController::ForgetWaitForWorkEnd() {
  if (!reload_waits_for_work_end_)
    return;
  reload_waits_for_work_end_ = false;
  --ReloadsWaitingForWorkEnd();
}

// The outermost work of a controller (its notice, its edit, a view's read
// of its rows, a detail's view made) ended: the reloads of its tree that
// waited for it go to the loop's next idle moment. No error leaves here, a
// destructor's: a reload that cannot be queued for lack of memory keeps
// waiting, for the next end.
void TlxCustomDataController::WorkScopeEnded() noexcept {
  if (ReloadsWaitingForWorkEnd() == 0 || IsAtWork() || IsViewReading())
    return;
  try {
    GetRootMasterController()->VisitTree([](TlxCustomDataController& controller) {
      if (controller.reload_waits_for_work_end_ && !controller.DetailAtWork()) {
        controller.QueueReloadAfterDetailWork();
        controller.ForgetWaitForWorkEnd();
      }
      return true;
    });
  } catch (...) {
  }
}

// A reload that ends part-way again (the records still marked) is not
// queued for the idle moment once more: it would fail there again, and
// again at the next idle moment, reporting its error at every one, and a
// pump of messages would never return. It waits for the user's next press
// or the program's next navigation, each of which tells its error once.
void TlxCustomDataController::MarkLoadEndedPartWay() {
  if (load_ended_part_way_)
    return;
  load_ended_part_way_ = true;
  ++PartWayLoadsWaiting();
  QueuePartWayReload();
}

// The reload that met the mark began with it and is no idle moment's to
// queue again: a handler that changes the dataset at every load would
// reload at every idle moment, and a pump of messages would never return.
void TlxCustomDataController::MarkLoadOutOfDate(bool marked_before_reload) {
  if (load_ended_part_way_)
    return;
  load_ended_part_way_ = true;
  ++PartWayLoadsWaiting();
  if (!marked_before_reload)
    QueuePartWayReload();
}

void TlxCustomDataController::ForgetLoadEndedPartWay() {
  if (!load_ended_part_way_)
    return;
  load_ended_part_way_ = false;
  --PartWayLoadsWaiting();
}

// One call waits at a time, for the loop's next idle moment. It may find
// the tree busy (a program's bracket around the load, an edit the program
// opened, a modal loop inside a handler): it is not queued again, which
// would spin the loop for as long as the tree stays busy, and the next
// top-level action of the user or the program reloads.
void TlxCustomDataController::QueuePartWayReload() {
  if (part_way_reload_queued_)
    return;
  part_way_reload_queued_ = true;
  TThread::Queue([this, alive = AliveToken()] {
    if (!alive.Alive())
      return;
    part_way_reload_queued_ = false;
    ReloadAfterPartWayLoads();
  });
}

TlxCustomDataController* TlxCustomDataController::FindPartWayLoadInTree() {
  TlxCustomDataController* found = nullptr;
  VisitTree([&found](TlxCustomDataController& controller) {
    if (controller.load_ended_part_way_)
      found = &controller;
    return found == nullptr;
  });
  return found;
}

bool TlxCustomDataController::IsAtRest() const {
  return !IsOwnerDestroying() && !IsOwnerLoading() && GetLockCount() == 0 && !info_->Calculating() &&
         !in_control_notification_ && !telling_changes_ && !in_reload_ && !provider_->IsEditing() &&
         provider_->NotificationLockCount() == 0 && provider_->LocateCount() == 0 && !in_focus_details_ &&
         !detail_expanding_ && !creating_link_object_ && !in_cancel_ && !in_delete_selection_ &&
         !part_way_reload_holds_.Updating();
}

bool TlxCustomDataController::IsTreeAtRest() {
  if (std::uncaught_exceptions() > 0 || !IsAtRest())
    return false;
  // A clone the program made itself is in no master record: its chain is
  // looked at on its own.
  for (const TlxCustomDataController* master = GetMasterDataController(); master != nullptr;
       master = master->GetMasterDataController())
    if (!master->IsAtRest())
      return false;
  return GetRootMasterController()->VisitTree(
      [](const TlxCustomDataController& controller) { return controller.IsAtRest(); });
}

// A master's reload frees the clones of its records, which its next layout
// makes anew, and may free this controller: the tree is searched again
// after each reload, and nothing found before it is used. The reload's
// handlers may leave the tree busy (an edit they opened): the rest waits.
void TlxCustomDataController::ReloadAfterPartWayLoads() {
  if (PartWayLoadsWaiting() == 0 || !IsTreeAtRest())
    return;
  const TAliveToken alive = AliveToken();
  for (;;) {
    TlxCustomDataController* marked = GetRootMasterController()->FindPartWayLoadInTree();
    if (marked == nullptr && load_ended_part_way_)
      marked = this;
    if (marked == nullptr)
      return;
    const TAliveToken reloaded = marked->AliveToken();
    marked->ReloadAsTheSourceChanged();
    if (!alive.Alive() || (reloaded.Alive() && marked->load_ended_part_way_) || !IsTreeAtRest())
      return;
  }
}

// As a change of the whole source reloads: the records, then the focus on
// the source's current record.
void TlxCustomDataController::ReloadAsTheSourceChanged() {
  const TlxControllerWorkScope at_work(*this);
  const TAliveToken alive = AliveToken();
  provider_->DataChanged(dckAll, -1, -1);
  if (alive.Alive())
    provider_->DataScrolled(0);
}

TlxPartWayReloadHold::TlxPartWayReloadHold(TlxCustomDataController* controller) {
  if (controller == nullptr)
    return;
  root_ = controller->GetRootMasterController();
  alive_ = root_->AliveToken();
  root_->HoldPartWayReloads();
}

TlxPartWayReloadHold::~TlxPartWayReloadHold() {
  if (root_ != nullptr && alive_.Alive())
    root_->ReleasePartWayReloads();
}
