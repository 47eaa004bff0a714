// The change queue under any order of brackets and changes: every change is
// freed exactly once, a change covered by a whole-grid change of the same
// batch never runs, and the lock count never goes below zero. The same
// input read as one list of changes merges to exactly what the plain three
// passes (every change compared with every other one) leave.
#include "tests/grid/fuzz/fuzz_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "grid/framework/grid_change.h"
#include "tests/support/broken_invariants.h"

namespace {

struct ChangeLog {
  int freed = 0;
  bool ran = false;
  int scope = 0;
  int batch = -1;  // -1: not queued, it ran at once or was freed
};

struct FuzzError {};

class FuzzChange : public TlxCustomGridChange {
 public:
  FuzzChange(ChangeLog& log, uint8_t flags) : log_(log), flags_(flags) {}
  ~FuzzChange() override { ++log_.freed; }
  void Execute() override {
    Check(!log_.ran, "a change ran twice");
    log_.ran = true;
    if ((flags_ & 8) != 0)
      throw FuzzError();
  }
  bool IsCoveredBy(const TlxCustomGridChange& other) const override {
    const auto& change = static_cast<const FuzzChange&>(other);
    return log_.scope != 0 && change.log_.scope == 0;
  }
  bool IsEqual(const TlxCustomGridChange& other) const override {
    return static_cast<const FuzzChange&>(other).log_.scope == log_.scope;
  }
  bool IsMergeable() const override { return (flags_ & 1) == 0; }
  bool RunsLocked() const override { return (flags_ & 2) == 0; }
  bool CanQueue() const override { return (flags_ & 4) == 0; }

 private:
  ChangeLog& log_;
  uint8_t flags_;
};

// Runs an end of a bracket; one without its begin must be reported as a
// broken invariant (in checking builds) and change nothing else.
template <class End>
void CheckStrayEndIsReported(const TlxGridChangeQueue& queue, const test_support::ScopedReleaseInvariants& release,
                             End&& end) {
  const bool stray = queue.LockCount() == 0;
  const int reported = release.Count();
  end();
  Check(release.Count() - reported == (stray ? test_support::ExpectedBrokenInvariants(1) : 0),
        "a stray end is reported once, a balanced one never");
}

// --- the merge against its plain three passes --------------------------------

// Addresses that name the merge keys' families and scopes.
const char kFamilies[4] = {};
const char kScopes[4] = {};

// A change whose equality, coverage and keys vary with a byte: a scope
// (0 the widest), a level (a change is covered by the next level of its
// scope when it says so), and flags. Its hash ignores the level, so equal
// hashes are not always equal changes.
class MergeChange : public TlxCustomGridChange {
 public:
  MergeChange(size_t id, uint8_t byte, std::vector<size_t>& freed) : id_(id), byte_(byte), freed_(freed) {}
  ~MergeChange() override { freed_.push_back(id_); }
  size_t Id() const { return id_; }
  void Execute() override {}
  bool IsMergeable() const override { return (Flags() & 1) == 0; }
  bool IsEqual(const TlxCustomGridChange& other) const override {
    const auto& change = static_cast<const MergeChange&>(other);
    return change.Scope() == Scope() && change.Level() == Level();
  }
  bool IsCoveredBy(const TlxCustomGridChange& other) const override {
    const auto& change = static_cast<const MergeChange&>(other);
    if (Scope() != 0 && change.Scope() == 0 && change.Level() <= Level())
      return true;
    return (Flags() & 4) != 0 && change.Scope() == Scope() && change.Level() == Level() + 1;
  }
  size_t EqualityHash() const override { return Scope(); }
  TlxGridChangeKey MergeKey() const override { return {&kFamilies[Level()], &kScopes[Scope()]}; }
  bool CoveringKeys(std::vector<TlxGridChangeKey>& keys) const override {
    if ((Flags() & 8) != 0)
      return false;  // any change may cover it: the merge asks them all
    if (Scope() != 0)
      for (int level = 0; level <= Level(); ++level)
        keys.push_back({&kFamilies[level], &kScopes[0]});
    if ((Flags() & 4) != 0 && Level() < 3)
      keys.push_back({&kFamilies[Level() + 1], &kScopes[Scope()]});
    return true;
  }

 private:
  int Scope() const { return byte_ & 3; }
  int Level() const { return (byte_ >> 2) & 3; }
  int Flags() const { return byte_ >> 4; }

  size_t id_;
  uint8_t byte_;
  std::vector<size_t>& freed_;
};

// The merge as three plain passes, each comparing a change with every
// other one: what the queue's merge must leave, in the same order.
void MergeByThreePasses(TlxGridChangeList& changes) {
  TlxGridChangeList merged;
  for (std::unique_ptr<TlxCustomGridChange>& change : changes) {
    bool duplicate = false;
    if (change->IsMergeable())
      for (const std::unique_ptr<TlxCustomGridChange>& kept : merged)
        if (kept->IsEqual(*change)) {
          duplicate = true;
          break;
        }
    if (duplicate)
      change.reset();
    else
      merged.push_back(std::move(change));
  }
  changes = std::move(merged);
  for (size_t i = 0; i < changes.size();) {
    bool covered = false;
    for (size_t j = i + 1; j < changes.size() && !covered; ++j)
      covered = changes[i]->IsCoveredBy(*changes[j]);
    if (covered)
      changes.erase(changes.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
  for (size_t i = changes.size(); i-- > 0;) {
    bool covered = false;
    for (size_t j = 0; j < i && !covered; ++j)
      covered = changes[i]->IsCoveredBy(*changes[j]);
    if (covered)
      changes.erase(changes.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

std::vector<size_t> IdsOf(const TlxGridChangeList& changes) {
  std::vector<size_t> ids;
  for (const std::unique_ptr<TlxCustomGridChange>& change : changes)
    ids.push_back(static_cast<const MergeChange&>(*change).Id());
  return ids;
}

void CheckMergeAgainstThreePasses(const uint8_t* data, size_t size) {
  std::vector<size_t> freed;
  std::vector<size_t> oracle_freed;
  TlxGridChangeList changes;
  TlxGridChangeList oracle;
  for (size_t i = 0; i < size; ++i) {
    changes.push_back(std::make_unique<MergeChange>(i, data[i], freed));
    oracle.push_back(std::make_unique<MergeChange>(i, data[i], oracle_freed));
  }
  TlxGridChangeQueue::Merge(changes);
  MergeByThreePasses(oracle);
  Check(IdsOf(changes) == IdsOf(oracle), "the merge keeps what the three passes keep, in their order");
  std::sort(freed.begin(), freed.end());
  std::sort(oracle_freed.begin(), oracle_freed.end());
  Check(freed == oracle_freed, "the merge frees what the three passes free");
  Check(freed.size() + changes.size() == size, "every merged-away change is freed once");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<ChangeLog> logs;
  logs.reserve(size);
  // Unbalanced ends are part of the input: each is a broken invariant in a
  // checking build, and the queue goes on as a release build does.
  test_support::ScopedReleaseInvariants release;
  {
    TlxGridChangeQueue queue(nullptr);
    int batch = 0;
    std::vector<size_t> pending;  // logs queued in the current batch
    auto finish_batch = [&](bool run) {
      if (run) {
        bool whole_grid = false;
        for (size_t index : pending)
          whole_grid = whole_grid || logs[index].scope == 0;
        for (size_t index : pending)
          if (whole_grid && logs[index].scope != 0)
            Check(!logs[index].ran, "a covered change ran");
      } else {
        for (size_t index : pending)
          Check(!logs[index].ran, "a cancelled change ran");
      }
      pending.clear();
      ++batch;
    };
    for (size_t i = 0; i < size; ++i) {
      const uint8_t op = data[i];
      try {
        switch (op & 3) {
          case 0:
            queue.BeginUpdate();
            break;
          case 1: {
            const bool last = queue.LockCount() == 1;
            CheckStrayEndIsReported(queue, release, [&] { queue.EndUpdate(); });
            if (last)
              finish_batch(true);
            break;
          }
          case 2: {
            const bool last = queue.LockCount() == 1;
            CheckStrayEndIsReported(queue, release, [&] { queue.CancelUpdate(); });
            if (last)
              finish_batch(false);
            break;
          }
          default: {
            logs.push_back({});
            ChangeLog& log = logs.back();
            log.scope = (op >> 2) & 3;
            const uint8_t flags = static_cast<uint8_t>(op >> 4);
            if (queue.IsUpdateLocked() && (flags & 4) == 0) {
              log.batch = batch;
              pending.push_back(logs.size() - 1);
            }
            queue.AddChange(std::make_unique<FuzzChange>(log, flags));
            break;
          }
        }
      } catch (const FuzzError&) {
        // A raising change ends its batch; the lock taken for the run was
        // given back.
        if (!pending.empty() && queue.LockCount() == 0)
          finish_batch(true);
      }
      Check(queue.LockCount() >= 0, "negative lock count");
    }
  }
  for (const ChangeLog& log : logs)
    Check(log.freed == 1, "a change was not freed exactly once");
  CheckMergeAgainstThreePasses(data, size);
  return 0;
}
