#include "grid/framework/grid_change.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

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

namespace grid_change {

struct ChangeKeyHash {
  size_t operator()(const TlxGridChangeKey& key) const {
    return lxGridHashCombine(std::hash<const void*>()(key.Kind), std::hash<const void*>()(key.Scope));
  }
};

// The changes of a list grouped by their merge key, each group's
// positions ascending.
class KeyIndex {
 public:
  explicit KeyIndex(const TlxGridChangeList& changes) {
    for (size_t i = 0; i < changes.size(); ++i)
      groups_[changes[i]->MergeKey()].push_back(i);
  }

  // Whether a change at a position in [first, last) covers `change`: only
  // the groups of its covering keys are asked, or every change when it
  // names none.
  bool IsCovered(const TlxGridChangeList& changes, const TlxCustomGridChange& change, size_t first, size_t last) const {
    keys_.clear();
    if (!change.CoveringKeys(keys_)) {
      for (size_t j = first; j < last; ++j)
        if (change.IsCoveredBy(*changes[j]))
          return true;
      return false;
    }
    for (const TlxGridChangeKey& key : keys_) {
      const auto group = groups_.find(key);
      if (group == groups_.end())
        continue;
      const std::vector<size_t>& positions = group->second;
      for (auto at = std::lower_bound(positions.begin(), positions.end(), first); at != positions.end() && *at < last;
           ++at)
        if (change.IsCoveredBy(*changes[*at]))
          return true;
    }
    return false;
  }

 private:
  std::unordered_map<TlxGridChangeKey, std::vector<size_t>, ChangeKeyHash> groups_;
  mutable std::vector<TlxGridChangeKey> keys_;
};

// Keeps the changes that `keep` selects, in their order; frees the rest.
void KeepWhere(TlxGridChangeList& changes, const std::vector<bool>& keep) {
  size_t kept = 0;
  for (size_t i = 0; i < changes.size(); ++i) {
    if (!keep[i])
      continue;
    if (kept != i)
      changes[kept] = std::move(changes[i]);
    ++kept;
  }
  changes.resize(kept);
}

void DropDuplicates(TlxGridChangeList& changes) {
  // The positions of the kept changes by their hash.
  std::unordered_map<size_t, std::vector<size_t>> kept_by_hash;
  std::vector<bool> keep(changes.size(), true);
  for (size_t i = 0; i < changes.size(); ++i) {
    std::vector<size_t>& same_hash = kept_by_hash[changes[i]->EqualityHash()];
    if (changes[i]->IsMergeable())
      for (size_t kept : same_hash)
        if (changes[kept]->IsEqual(*changes[i])) {
          keep[i] = false;
          break;
        }
    if (keep[i])
      same_hash.push_back(i);
  }
  KeepWhere(changes, keep);
}

}  // namespace grid_change

void TlxGridChangeQueue::Merge(TlxGridChangeList& changes) {
  using grid_change::KeyIndex;
  grid_change::DropDuplicates(changes);
  // Covered by a later change: every later one is still there when a
  // change is asked about, whatever went before it.
  {
    const KeyIndex index(changes);
    std::vector<bool> keep(changes.size());
    for (size_t i = 0; i < changes.size(); ++i)
      keep[i] = !index.IsCovered(changes, *changes[i], i + 1, changes.size());
    grid_change::KeepWhere(changes, keep);
  }
  // Covered by an earlier change: asked from the last one backward, so
  // every earlier one is still there too.
  const KeyIndex index(changes);
  std::vector<bool> keep(changes.size());
  for (size_t i = 0; i < changes.size(); ++i)
    keep[i] = !index.IsCovered(changes, *changes[i], 0, i);
  grid_change::KeepWhere(changes, keep);
}

void TlxGridChangeQueue::RunMerged(TlxGridChangeList& changes) {
  if (changes.size() == 1) {
    RunChange(std::move(changes.front()));
    return;
  }
  if (changes.empty())
    return;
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
}

void TlxGridChangeQueue::Close() {
  closed_ = true;
  queue_.clear();
}
