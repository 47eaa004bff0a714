#include "grid/framework/grid_change.h"

#include <cstddef>
#include <functional>
#include <utility>

#include "platform/rtl/scope.h"

void TlxGridChangeQueue::EndUpdate() {
  update_batch_.End([this] { ProcessChanges(); });
}

void TlxGridChangeQueue::CancelUpdate() {
  update_batch_.End([this] { queue_.clear(); });
}

void TlxGridChangeQueue::AddChange(std::unique_ptr<TlxCustomGridChange> change) {
  if (change == nullptr)
    return;
  if (closed_)
    return;  // freed without running
  if (change->CanQueue() && IsUpdateLocked()) {
    queue_.push_back(std::move(change));
    return;
  }
  RunChange(std::move(change));
}

void TlxGridChangeQueue::RunChange(std::unique_ptr<TlxCustomGridChange> change) {
  if (change == nullptr || closed_)
    return;
  change->SetControl(control_);
  change->Execute();
}

void TlxGridChangeQueue::ProcessChanges() {
  TlxGridChangeList working = std::exchange(queue_, {});
  Merge(working);
  RunMerged(working);
}

size_t TlxCustomGridChange::EqualityHash() const { return std::hash<const void*>()(ClassType()); }

void TlxGridChangeQueue::RunMerged(TlxGridChangeList& changes) {
  if (changes.size() == 1) {
    RunChange(std::move(changes.front()));
    return;
  }
  if (changes.empty())
    return;
  running_.push_back(&changes);
  TScopeExit done([this] { running_.pop_back(); });
  // The whole run holds one lock, so what the changes add meanwhile waits
  // for the final EndUpdate. A raising change ends the run: the changes not
  // run yet are freed with the working list, and the lock taken here is
  // given back.
  bool holding = true;
  BeginUpdate();
  // On a raise the lock is only given back: running what the changes
  // queued meanwhile would run more code while the exception unwinds. Those
  // changes wait for the next bracket.
  TScopeFail release([&] {
    if (holding && update_batch_.Updating())
      update_batch_.End();
  });
  for (std::unique_ptr<TlxCustomGridChange>& change : changes) {
    if (change == nullptr)
      continue;  // removed while the list ran
    if (!change->RunsLocked() && holding) {
      holding = false;
      EndUpdate();
    }
    RunChange(std::move(change));
    if (!update_batch_.Updating()) {
      BeginUpdate();
      holding = true;
    }
  }
  if (holding)
    EndUpdate();
}

void TlxGridChangeQueue::RemoveChanges(const std::function<bool(const TlxCustomGridChange&)>& selects) {
  for (size_t i = queue_.size(); i-- > 0;) {
    if (selects(*queue_[i]))
      queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  for (TlxGridChangeList* running : running_)
    for (std::unique_ptr<TlxCustomGridChange>& change : *running)
      if (change != nullptr && selects(*change))
        change.reset();
}

void TlxGridChangeQueue::Close() {
  closed_ = true;
  queue_.clear();
}
