// The change queue's merge: duplicates dropped in queue order, then changes
// covered by a later change, then changes covered by an earlier one still
// kept, in time about linear in the number of changes. One run over the
// list drops the duplicates through a hash table, files the changes it
// keeps by merge key and asks each for the keys that may cover it, while
// the change is at hand; one sweep then settles both coverage passes,
// reading only the changes whose keys name a change present and asking
// only the changes filed under those keys.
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
  // Per kept change, in the order kept: its group in the key index and
  // its list of covering keys.
  std::vector<uint32_t> group_of;
  std::vector<uint32_t> list_of;
  // Per kept change, its Coverage.
  std::vector<uint8_t> coverage;
  std::vector<uint32_t> group_start;
  std::vector<uint32_t> positions;
  // The distinct lists of covering keys, flat, and (once resolved) the
  // groups present that each names.
  std::vector<TlxGridChangeKey> list_keys;
  std::vector<uint32_t> list_start;
  std::vector<uint32_t> list_groups;
  std::vector<uint32_t> list_groups_start;
  bool in_use = false;

  void TrimIfLarge() {
    TrimIfLarge(slots);
    TrimIfLarge(group_of);
    TrimIfLarge(list_of);
    TrimIfLarge(coverage);
    TrimIfLarge(group_start);
    TrimIfLarge(positions);
    TrimIfLarge(list_keys);
    TrimIfLarge(list_start);
    TrimIfLarge(list_groups);
    TrimIfLarge(list_groups_start);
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
//
// A kept change is asked for its covering keys as it is filed, while the
// run over the list has it at hand. The lists it names are kept once each
// (the record changes of a view all name the same keys), and each list is
// resolved to the groups present once, after the run: a change whose list
// names no group present is settled without being read again.
class KeyIndex {
 public:
  KeyIndex(const TlxGridChangeList& changes, MergeTables& tables) : changes_(changes), tables_(tables) {
    tables_.group_of.clear();
    tables_.list_of.clear();
    tables_.list_keys.clear();
    tables_.list_start.assign(1, 0);
  }

  // Files the next kept change under its key, with the keys that may
  // cover it.
  void Add(const TlxCustomGridChange& change) {
    const uint32_t group = GroupOf(change.MergeKey());
    ++group_size_[group];
    tables_.group_of.push_back(group);
    keys_.clear();
    if (change.CoveringKeys(keys_)) {
      tables_.list_of.push_back(ListOf(keys_));
      return;
    }
    tables_.list_of.push_back(kAnyChange);
    names_any_change_ = true;
  }

  // Resolves every list of covering keys to the groups present, once the
  // run has filed every kept change; answers whether any change may be
  // covered at all.
  bool ResolveCoveringLists() {
    std::vector<uint32_t>& groups = tables_.list_groups;
    groups.clear();
    tables_.list_groups_start.assign(1, 0);
    for (uint32_t list = 0; list < ListCount(); ++list) {
      for (const TlxGridChangeKey* key = ListBegin(list); key != ListEnd(list); ++key)
        if (const uint32_t group = Find(*key); group != kNoGroup)
          groups.push_back(group);
      tables_.list_groups_start.push_back(static_cast<uint32_t>(groups.size()));
    }
    return !groups.empty() || names_any_change_;
  }

  // Whether a change covers the change at `at`, as the queue's two
  // coverage passes ask it: a later change (every later one is still there
  // when the first pass asks), else an earlier one that no later change
  // covers (`coverage` settled for every position before `at`). Only the
  // groups of its covering keys are asked, or every change when it names
  // none.
  Coverage CoverageOf(size_t at, const std::vector<uint8_t>& coverage) {
    const uint32_t list = tables_.list_of[at];
    if (list == kAnyChange)
      return CoverageByAnyChange(at, coverage);
    // Most changes name keys no queued change has: they are settled
    // without touching the change or the positions.
    const uint32_t* const groups_begin = tables_.list_groups.data() + tables_.list_groups_start[list];
    const uint32_t* const groups_end = tables_.list_groups.data() + tables_.list_groups_start[list + 1];
    if (groups_begin == groups_end)
      return Coverage::kNone;
    SortPositionsOnce();
    const TlxCustomGridChange& change = *changes_[at];
    const auto position = static_cast<uint32_t>(at);
    for (const uint32_t* group = groups_begin; group != groups_end; ++group)
      for (const uint32_t* later = std::upper_bound(GroupBegin(*group), GroupEnd(*group), position);
           later != GroupEnd(*group); ++later)
        if (change.IsCoveredBy(*changes_[*later]))
          return Coverage::kByLater;
    for (const uint32_t* group = groups_begin; group != groups_end; ++group)
      for (const uint32_t* earlier = GroupBegin(*group); earlier != GroupEnd(*group) && *earlier < position; ++earlier)
        if (IsSurvivor(coverage[*earlier]) && change.IsCoveredBy(*changes_[*earlier]))
          return Coverage::kByEarlier;
    return Coverage::kNone;
  }

  // What the first pass keeps: the changes no later change covers.
  static bool IsSurvivor(uint8_t coverage) { return static_cast<Coverage>(coverage) != Coverage::kByLater; }

 private:
  static constexpr size_t kListedGroups = 16;
  static constexpr uint32_t kNoGroup = UINT32_MAX;
  // The list of a change that named no keys: any change may cover it.
  static constexpr uint32_t kAnyChange = UINT32_MAX;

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

  // The number of the list `keys` names, kept from now on when new.
  // As with the groups, the lists are looked up in a plain run until
  // there are many.
  uint32_t ListOf(const std::vector<TlxGridChangeKey>& keys) {
    // A burst names one list for long runs of changes.
    if (last_list_ != kNoList && SameKeys(last_list_, keys))
      return last_list_;
    last_list_ = FindList(keys);
    if (last_list_ != kNoList)
      return last_list_;
    const auto list = static_cast<uint32_t>(ListCount());
    if (list == kListedGroups)
      for (uint32_t l = 0; l < list; ++l)
        list_by_hash_.emplace(HashOfList(l), l);
    tables_.list_keys.insert(tables_.list_keys.end(), keys.begin(), keys.end());
    tables_.list_start.push_back(static_cast<uint32_t>(tables_.list_keys.size()));
    if (list >= kListedGroups)
      list_by_hash_.emplace(HashOfKeys(keys.begin(), keys.end()), list);
    last_list_ = list;
    return list;
  }

  uint32_t FindList(const std::vector<TlxGridChangeKey>& keys) const {
    if (ListCount() > kListedGroups) {
      const auto [first, last] = list_by_hash_.equal_range(HashOfKeys(keys.begin(), keys.end()));
      for (auto it = first; it != last; ++it)
        if (SameKeys(it->second, keys))
          return it->second;
      return kNoList;
    }
    for (uint32_t l = 0; l < ListCount(); ++l)
      if (SameKeys(l, keys))
        return l;
    return kNoList;
  }

  size_t ListCount() const { return tables_.list_start.size() - 1; }
  const TlxGridChangeKey* ListBegin(uint32_t list) const { return tables_.list_keys.data() + tables_.list_start[list]; }
  const TlxGridChangeKey* ListEnd(uint32_t list) const {
    return tables_.list_keys.data() + tables_.list_start[list + 1];
  }
  size_t HashOfList(uint32_t list) const { return HashOfKeys(ListBegin(list), ListEnd(list)); }

  bool SameKeys(uint32_t list, const std::vector<TlxGridChangeKey>& keys) const {
    return std::equal(ListBegin(list), ListEnd(list), keys.begin(), keys.end());
  }

  template <class Iterator>
  static size_t HashOfKeys(Iterator begin, Iterator end) {
    size_t hash = 0;
    for (Iterator key = begin; key != end; ++key)
      hash = lxGridHashCombine(hash, ChangeKeyHash()(*key));
    return hash;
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
  // The keys of the change being filed, kept for the next one.
  std::vector<TlxGridChangeKey> keys_;
  // The lists of covering keys by their hash, once there are many.
  static constexpr uint32_t kNoList = UINT32_MAX;
  std::unordered_multimap<size_t, uint32_t> list_by_hash_;
  uint32_t last_list_ = kNoList;
  bool names_any_change_ = false;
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
    index.Add(change);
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
  if (!index.ResolveCoveringLists())
    return;
  // Both coverage passes in one sweep from the front: whether a later
  // change covers a change does not depend on what the sweep dropped, and
  // when the sweep reaches a change it has settled every earlier one, so
  // "covered by an earlier change still kept" asks exactly the earlier
  // changes that the first pass keeps.
  std::vector<uint8_t>& coverage = tables.coverage;
  coverage.assign(changes.size(), static_cast<uint8_t>(Coverage::kNone));
  bool covered = false;
  for (size_t i = 0; i < changes.size(); ++i) {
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
