// The change queue's merge: duplicates dropped in queue order, then changes
// covered by a later change, then changes covered by an earlier one still
// kept, in time about linear in the number of changes. One run over the
// list drops the duplicates through a hash table and files the changes it
// keeps by merge key; one sweep then settles both coverage passes, asking
// only the changes filed under the keys that may cover a change.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "grid/framework/grid_change.h"

namespace grid_change {

struct ChangeKeyHash {
  size_t operator()(const TlxGridChangeKey& key) const {
    return lxGridHashCombine(std::hash<const void*>()(key.Kind), std::hash<const void*>()(key.Scope));
  }
};

// How far ahead of its turn a change is fetched. A large burst's changes
// and the table slots they hash to lie far apart in memory; fetched this
// early they are at hand when their turn comes.
constexpr size_t kLookAhead = 16;

void FetchAhead(const void* address) { __builtin_prefetch(address); }

// The working tables of a merge, as long as the list. A thread keeps them
// for its next merge: a large burst merged into fresh tables spends more
// on their pages faulting in (and on giving them back) than on the merge.
// What grows past kRetainedEntries is given back after the merge.
struct MergeTables {
  static constexpr size_t kRetainedEntries = size_t{1} << 18;
  static constexpr uint32_t kEmpty = UINT32_MAX;

  // A kept change in the table of equal changes: the upper half of its
  // mixed hash, which tells most unequal changes apart without asking
  // them, and its position.
  struct Slot {
    uint32_t tag;
    uint32_t position;
  };

  std::vector<Slot> slots;
  // Per kept change, in the order kept: its group in the key index.
  std::vector<uint32_t> group_of;
  // Per kept change, its Coverage.
  std::vector<uint8_t> coverage;
  std::vector<uint32_t> group_start;
  std::vector<uint32_t> positions;
  bool in_use = false;

  void TrimIfLarge() {
    TrimIfLarge(slots);
    TrimIfLarge(group_of);
    TrimIfLarge(coverage);
    TrimIfLarge(group_start);
    TrimIfLarge(positions);
  }

 private:
  template <class Entry>
  static void TrimIfLarge(std::vector<Entry>& table) {
    if (table.capacity() > kRetainedEntries)
      std::vector<Entry>().swap(table);
  }
};

// The tables for one merge: the thread's own, or fresh ones for a merge
// that starts while another one of the thread runs (a merged-away
// change's destructor may end another grid's update).
class MergeTablesLease {
 public:
  MergeTablesLease() {
    static thread_local MergeTables kept;
    if (!kept.in_use) {
      tables_ = &kept;
    } else {
      fresh_ = std::make_unique<MergeTables>();
      tables_ = fresh_.get();
    }
    tables_->in_use = true;
  }
  ~MergeTablesLease() {
    tables_->in_use = false;
    tables_->TrimIfLarge();
  }
  MergeTablesLease(const MergeTablesLease&) = delete;
  MergeTablesLease& operator=(const MergeTablesLease&) = delete;

  MergeTables& operator*() const { return *tables_; }

 private:
  MergeTables* tables_ = nullptr;
  std::unique_ptr<MergeTables> fresh_;
};

// Moves the changes still held to the front, in their order.
void Compact(TlxGridChangeList& changes) {
  changes.erase(std::remove(changes.begin(), changes.end(), nullptr), changes.end());
}

// Spreads a hash over its bits: the standard library hashes integers and
// addresses to themselves, whose low bits repeat.
uint64_t MixHash(size_t hash) {
  const uint64_t mixed = static_cast<uint64_t>(hash) * 0x9e3779b97f4a7c15ULL;
  return mixed ^ (mixed >> 29);
}

enum class Coverage : uint8_t { kNone, kByLater, kByEarlier };

// The kept changes of a list grouped by their merge key, filed in the
// order kept. A burst holds few kinds of change, so the groups are looked
// up in a plain list until there are many; the positions of each group
// (ascending, in one flat table) are sorted out only when some change
// names a key that a queued change has.
class KeyIndex {
 public:
  KeyIndex(const TlxGridChangeList& changes, MergeTables& tables) : changes_(changes), tables_(tables) {
    tables_.group_of.clear();
  }

  // Files the next kept change under its key.
  void Add(const TlxGridChangeKey& key) {
    const uint32_t group = GroupOf(key);
    ++group_size_[group];
    tables_.group_of.push_back(group);
  }

  // Whether a change covers the change at `at`, as the queue's two
  // coverage passes ask it: a later change (every later one is still there
  // when the first pass asks), else an earlier one that no later change
  // covers (`coverage` settled for every position before `at`). Only the
  // groups of its covering keys are asked, or every change when it names
  // none.
  Coverage CoverageOf(size_t at, const std::vector<uint8_t>& coverage) {
    const TlxCustomGridChange& change = *changes_[at];
    keys_.clear();
    if (!change.CoveringKeys(keys_))
      return CoverageByAnyChange(at, coverage);
    // Most changes name keys no queued change has: they are settled
    // without touching the positions.
    covering_groups_.clear();
    for (const TlxGridChangeKey& key : keys_)
      if (const uint32_t group = Find(key); group != kNoGroup)
        covering_groups_.push_back(group);
    if (covering_groups_.empty())
      return Coverage::kNone;
    SortPositionsOnce();
    const auto position = static_cast<uint32_t>(at);
    for (const uint32_t group : covering_groups_)
      for (const uint32_t* later = std::upper_bound(GroupBegin(group), GroupEnd(group), position);
           later != GroupEnd(group); ++later)
        if (change.IsCoveredBy(*changes_[*later]))
          return Coverage::kByLater;
    for (const uint32_t group : covering_groups_)
      for (const uint32_t* earlier = GroupBegin(group); earlier != GroupEnd(group) && *earlier < position; ++earlier)
        if (IsSurvivor(coverage[*earlier]) && change.IsCoveredBy(*changes_[*earlier]))
          return Coverage::kByEarlier;
    return Coverage::kNone;
  }

  // What the first pass keeps: the changes no later change covers.
  static bool IsSurvivor(uint8_t coverage) { return static_cast<Coverage>(coverage) != Coverage::kByLater; }

 private:
  static constexpr size_t kListedGroups = 16;
  static constexpr uint32_t kNoGroup = UINT32_MAX;

  Coverage CoverageByAnyChange(size_t at, const std::vector<uint8_t>& coverage) const {
    const TlxCustomGridChange& change = *changes_[at];
    for (size_t j = at + 1; j < changes_.size(); ++j)
      if (change.IsCoveredBy(*changes_[j]))
        return Coverage::kByLater;
    for (size_t j = 0; j < at; ++j)
      if (IsSurvivor(coverage[j]) && change.IsCoveredBy(*changes_[j]))
        return Coverage::kByEarlier;
    return Coverage::kNone;
  }

  uint32_t GroupOf(const TlxGridChangeKey& key) {
    // A burst files long runs of changes under one key.
    if (last_group_ != kNoGroup && group_keys_[last_group_] == key)
      return last_group_;
    last_group_ = Find(key);
    if (last_group_ != kNoGroup)
      return last_group_;
    const auto group = static_cast<uint32_t>(group_keys_.size());
    if (group_keys_.size() == kListedGroups)
      for (uint32_t g = 0; g < group_keys_.size(); ++g)
        by_key_.emplace(group_keys_[g], g);
    if (group_keys_.size() >= kListedGroups)
      by_key_.emplace(key, group);
    group_keys_.push_back(key);
    group_size_.push_back(0);
    last_group_ = group;
    return group;
  }

  uint32_t Find(const TlxGridChangeKey& key) const {
    if (group_keys_.size() > kListedGroups) {
      const auto found = by_key_.find(key);
      return found != by_key_.end() ? found->second : kNoGroup;
    }
    for (uint32_t g = 0; g < group_keys_.size(); ++g)
      if (group_keys_[g] == key)
        return g;
    return kNoGroup;
  }

  // A counting sort of the positions by group.
  void SortPositionsOnce() {
    if (positions_sorted_)
      return;
    positions_sorted_ = true;
    std::vector<uint32_t>& start = tables_.group_start;
    start.assign(group_size_.size() + 1, 0);
    for (size_t g = 0; g < group_size_.size(); ++g)
      start[g + 1] = start[g] + group_size_[g];
    std::vector<uint32_t> next(start.begin(), start.end() - 1);
    tables_.positions.resize(changes_.size());
    for (size_t i = 0; i < changes_.size(); ++i)
      tables_.positions[next[tables_.group_of[i]]++] = static_cast<uint32_t>(i);
  }

  const uint32_t* GroupBegin(uint32_t group) const { return tables_.positions.data() + tables_.group_start[group]; }
  const uint32_t* GroupEnd(uint32_t group) const { return tables_.positions.data() + tables_.group_start[group + 1]; }

  const TlxGridChangeList& changes_;
  MergeTables& tables_;
  std::vector<TlxGridChangeKey> group_keys_;
  std::vector<uint32_t> group_size_;
  std::unordered_map<TlxGridChangeKey, uint32_t, ChangeKeyHash> by_key_;
  uint32_t last_group_ = kNoGroup;
  bool positions_sorted_ = false;
  // The keys of the change asked about and their groups, kept for the
  // next one.
  std::vector<TlxGridChangeKey> keys_;
  std::vector<uint32_t> covering_groups_;
};

// Drops every mergeable change equal to one kept before it, in queue order,
// and files the changes kept in `index`. The table has open addressing
// over a quarter more slots than changes, eight bytes each, so that even a
// large burst's table stays small; a slot's tag spares asking most unequal
// changes.
void DropDuplicates(TlxGridChangeList& changes, MergeTables& tables, KeyIndex& index) {
  const size_t count = changes.size();
  size_t slot_count = 16;
  while (slot_count < count + count / 4)
    slot_count *= 2;
  const size_t slot_mask = slot_count - 1;
  tables.slots.assign(slot_count, MergeTables::Slot{0, MergeTables::kEmpty});
  MergeTables::Slot* const slots = tables.slots.data();
  // Each change is fetched twice kLookAhead changes before its turn, asked
  // for its hash kLookAhead changes before it, and its slot fetched then.
  std::array<uint64_t, kLookAhead> hashes_ahead{};
  const auto ask_ahead = [&](size_t at) {
    if (at + kLookAhead < count)
      FetchAhead(changes[at + kLookAhead].get());
    const uint64_t hash = MixHash(changes[at]->EqualityHash());
    hashes_ahead[at % kLookAhead] = hash;
    FetchAhead(&slots[hash & slot_mask]);
  };
  for (size_t at = 0; at < std::min(count, kLookAhead); ++at)
    ask_ahead(at);
  bool dropped = false;
  for (size_t i = 0; i < count; ++i) {
    const uint64_t hash = hashes_ahead[i % kLookAhead];
    if (i + kLookAhead < count)
      ask_ahead(i + kLookAhead);
    TlxCustomGridChange& change = *changes[i];
    const auto tag = static_cast<uint32_t>(hash >> 32);
    size_t at = hash & slot_mask;
    bool duplicate = false;
    // Asked only once a kept change shares the tag: most changes of a
    // burst have none to be a duplicate of.
    enum class Mergeable : uint8_t { kUnasked, kYes, kNo } mergeable = Mergeable::kUnasked;
    // Only kept changes are in the table: a dropped one is never asked
    // again.
    for (; slots[at].position != MergeTables::kEmpty; at = (at + 1) & slot_mask) {
      if (slots[at].tag != tag)
        continue;
      if (mergeable == Mergeable::kUnasked)
        mergeable = change.IsMergeable() ? Mergeable::kYes : Mergeable::kNo;
      if (mergeable == Mergeable::kYes && changes[slots[at].position]->IsEqual(change)) {
        duplicate = true;
        break;
      }
    }
    if (duplicate) {
      changes[i].reset();
      dropped = true;
      continue;
    }
    slots[at] = {tag, static_cast<uint32_t>(i)};
    index.Add(change.MergeKey());
  }
  if (dropped)
    Compact(changes);
}

}  // namespace grid_change

void TlxGridChangeQueue::Merge(TlxGridChangeList& changes) {
  using grid_change::Coverage;
  const grid_change::MergeTablesLease lease;
  grid_change::MergeTables& tables = *lease;
  grid_change::KeyIndex index(changes, tables);
  grid_change::DropDuplicates(changes, tables, index);
  // Both coverage passes in one sweep from the front: whether a later
  // change covers a change does not depend on what the sweep dropped, and
  // when the sweep reaches a change it has settled every earlier one, so
  // "covered by an earlier change still kept" asks exactly the earlier
  // changes that the first pass keeps.
  std::vector<uint8_t>& coverage = tables.coverage;
  coverage.assign(changes.size(), static_cast<uint8_t>(Coverage::kNone));
  bool covered = false;
  for (size_t i = 0; i < changes.size(); ++i) {
    if (i + 2 * grid_change::kLookAhead < changes.size())
      grid_change::FetchAhead(changes[i + 2 * grid_change::kLookAhead].get());
    const Coverage found = index.CoverageOf(i, coverage);
    coverage[i] = static_cast<uint8_t>(found);
    covered = covered || found != Coverage::kNone;
  }
  if (!covered)
    return;
  for (size_t i = 0; i < changes.size(); ++i)
    if (static_cast<Coverage>(coverage[i]) != Coverage::kNone)
      changes[i].reset();
  grid_change::Compact(changes);
}
