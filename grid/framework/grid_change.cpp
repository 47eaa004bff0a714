#include "grid/framework/grid_change.h"

#include <algorithm>
#include <cstdint>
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
  // Spreads a hash over its bits: the standard library hashes integers and
  // addresses to themselves, whose low bits repeat.
  static size_t Mix(size_t hash) {
    const uint64_t mixed = static_cast<uint64_t>(hash) * 0x9e3779b97f4a7c15ULL;
    return static_cast<size_t>(mixed ^ (mixed >> 29));
  }
  size_t operator()(const TlxGridChangeKey& key) const {
    return lxGridHashCombine(std::hash<const void*>()(key.Kind), std::hash<const void*>()(key.Scope));
  }
};

// The changes of a list grouped by their merge key, each group's
// positions ascending. A burst holds few kinds of change, so the groups are
// looked up in a plain list until there are many.
class KeyIndex {
 public:
  explicit KeyIndex(const TlxGridChangeList& changes) {
    for (size_t i = 0; i < changes.size(); ++i)
      GroupOf(changes[i]->MergeKey()).push_back(static_cast<uint32_t>(i));
  }

  // Whether a change at a position in [first, last) covers `change`: only
  // the groups of its covering keys are asked, or every change when it
  // names none.
  bool IsCovered(const TlxGridChangeList& changes, const TlxCustomGridChange& change, size_t first, size_t last) {
    keys_.clear();
    if (!change.CoveringKeys(keys_)) {
      for (size_t j = first; j < last; ++j)
        if (change.IsCoveredBy(*changes[j]))
          return true;
      return false;
    }
    for (const TlxGridChangeKey& key : keys_) {
      const std::vector<uint32_t>* positions = Find(key);
      if (positions == nullptr)
        continue;
      for (auto at = std::lower_bound(positions->begin(), positions->end(), first);
           at != positions->end() && *at < last; ++at)
        if (change.IsCoveredBy(*changes[*at]))
          return true;
    }
    return false;
  }

 private:
  static constexpr size_t kListedGroups = 16;

  std::vector<uint32_t>& GroupOf(const TlxGridChangeKey& key) {
    if (std::vector<uint32_t>* group = Find(key))
      return *group;
    if (groups_.size() == kListedGroups)
      for (size_t g = 0; g < groups_.size(); ++g)
        by_key_.emplace(groups_[g].first, g);
    if (groups_.size() >= kListedGroups)
      by_key_.emplace(key, groups_.size());
    groups_.emplace_back(key, std::vector<uint32_t>());
    return groups_.back().second;
  }

  std::vector<uint32_t>* Find(const TlxGridChangeKey& key) {
    if (groups_.size() > kListedGroups) {
      const auto found = by_key_.find(key);
      return found != by_key_.end() ? &groups_[found->second].second : nullptr;
    }
    for (auto& [group_key, positions] : groups_)
      if (group_key == key)
        return &positions;
    return nullptr;
  }

  std::vector<std::pair<TlxGridChangeKey, std::vector<uint32_t>>> groups_;
  std::unordered_map<TlxGridChangeKey, size_t, ChangeKeyHash> by_key_;
  // The keys of the change asked about, kept for the next one.
  std::vector<TlxGridChangeKey> keys_;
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
  // The kept changes chained by their hash's slot in a table of at least
  // as many slots as changes: chains stay short, and the few arrays are
  // all that is allocated.
  constexpr uint32_t kNone = UINT32_MAX;
  size_t slot_count = 16;
  while (slot_count < changes.size())
    slot_count *= 2;
  std::vector<uint32_t> first_in_slot(slot_count, kNone);
  std::vector<uint32_t> next_in_slot(changes.size());
  std::vector<bool> keep(changes.size(), true);
  for (size_t i = 0; i < changes.size(); ++i) {
    uint32_t& slot = first_in_slot[ChangeKeyHash::Mix(changes[i]->EqualityHash()) & (slot_count - 1)];
    if (changes[i]->IsMergeable())
      for (uint32_t kept = slot; kept != kNone; kept = next_in_slot[kept])
        if (changes[kept]->IsEqual(*changes[i])) {
          keep[i] = false;
          break;
        }
    if (!keep[i])
      continue;
    // Put at the chain's head: the order the kept changes are asked in
    // changes nothing, as a change is dropped for any equal one kept.
    next_in_slot[i] = slot;
    slot = static_cast<uint32_t>(i);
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
    KeyIndex index(changes);
    std::vector<bool> keep(changes.size());
    for (size_t i = 0; i < changes.size(); ++i)
      keep[i] = !index.IsCovered(changes, *changes[i], i + 1, changes.size());
    grid_change::KeepWhere(changes, keep);
  }
  // Covered by an earlier change: asked from the last one backward, so
  // every earlier one is still there too.
  KeyIndex index(changes);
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
