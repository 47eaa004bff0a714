#pragma once
// TlxCustomGridChange and TlxGridChangeQueue: the requests (layout, size,
// repaint, focus, data) through which a grid's views ask for work, and the
// queue that holds them while the grid is locked. Closing the last bracket
// merges the queue (duplicates and requests covered by broader ones are
// dropped) and runs what is left, so a burst of changes costs one
// recalculation and one repaint. Portable: the merge and run rules are
// checked natively; the kinds of change that know views live in
// grid_changes_win.h.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/object.h"
#include "platform/rtl/recycled_storage.h"
#include "platform/rtl/update_batch.h"

class TlxCustomGrid;

// What the merge looks changes up by: a family of changes (any object's
// address that names it) and the scope the change concerns (a view's
// address, or null for the whole grid).
struct TlxGridChangeKey {
  const void* Kind = nullptr;
  const void* Scope = nullptr;
  bool operator==(const TlxGridChangeKey&) const = default;
};

// Mixes `value` into a hash of several fields.
inline size_t lxGridHashCombine(size_t seed, size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// Views ask for changes by the hundred in one update and the queue frees
// them as it merges and runs them: their storage is recycled.
class TlxCustomGridChange : public TObject, public TRecycledAllocation {
 public:
  static constexpr TClass kClass{"TlxCustomGridChange", &TObject::kClass};
  const TClass* ClassType() const override { return &kClass; }

  // The grid the change runs in; null for a change run by a view without
  // grid.
  TlxCustomGrid* Control() const { return control_; }
  void SetControl(TlxCustomGrid* control) { control_ = control; }

  // --- overridable, in slot order --------------------------------------
  // Whether, when several changes run together, this one runs while the
  // grid stays locked.
  virtual bool RunsLocked() const { return true; }
  virtual void Execute() = 0;
  // Whether another change makes this one superfluous.
  virtual bool IsCoveredBy(const TlxCustomGridChange& /*other*/) const { return false; }
  // Whether this change may be dropped as a duplicate of an equal one.
  virtual bool IsMergeable() const { return true; }
  virtual bool IsEqual(const TlxCustomGridChange& other) const { return ClassType() == other.ClassType(); }
  // Whether the change may wait in the queue while the grid is locked.
  virtual bool CanQueue() const { return true; }
  // The merge's lookups, which keep it from comparing every change with
  // every other one. Equal changes (IsEqual) have the same hash.
  virtual size_t EqualityHash() const;
  virtual TlxGridChangeKey MergeKey() const { return {ClassType(), nullptr}; }
  // Appends the keys of every change that may cover this one (IsCoveredBy)
  // and answers true; false says that any change may, and the merge asks
  // them all. A class that answers IsCoveredBy answers this with it.
  virtual bool CoveringKeys(std::vector<TlxGridChangeKey>& /*keys*/) const { return false; }

 private:
  TlxCustomGrid* control_ = nullptr;
};

using TlxGridChangeList = std::vector<std::unique_ptr<TlxCustomGridChange>>;

// The lock count and the pending changes of one grid. Every change handed
// to it is freed exactly once: after it ran (also when it raised), when it
// was merged away, or when the queue was cancelled or closed.
class TlxGridChangeQueue {
 public:
  explicit TlxGridChangeQueue(TlxCustomGrid* control) : control_(control) {}
  TlxGridChangeQueue(const TlxGridChangeQueue&) = delete;
  TlxGridChangeQueue& operator=(const TlxGridChangeQueue&) = delete;

  void BeginUpdate() { update_batch_.Begin(); }
  // The last bracket runs the queue.
  void EndUpdate();
  // The last bracket drops the queue without running it.
  void CancelUpdate();
  bool IsUpdateLocked() const { return update_batch_.Updating(); }
  int32_t LockCount() const { return update_batch_.Count(); }

  // Queues a change that may wait while the queue is locked; runs any
  // other one at once.
  void AddChange(std::unique_ptr<TlxCustomGridChange> change);
  // Runs a change now (unless the queue is closed) and frees it, also when
  // its Execute raises.
  void RunChange(std::unique_ptr<TlxCustomGridChange> change);
  // Merges and runs everything queued.
  void ProcessChanges();
  // Frees every queued change the predicate selects, from the end, and
  // those of a run in progress that have not run yet.
  void RemoveChanges(const std::function<bool(const TlxCustomGridChange&)>& selects);

  // A closed queue (its grid is being destroyed) frees what it gets
  // without running it; closing frees what is queued.
  void Close();
  bool IsClosed() const { return closed_; }
  size_t Count() const { return queue_.size(); }

  // Merges a working list in place: drops duplicates in queue order (a
  // mergeable change equal to one kept before it), then changes covered by
  // a later one, then changes covered by an earlier one still kept. Equal
  // changes are found by their hash and covering ones by their keys, so a
  // burst of changes merges in about linear time.
  static void Merge(TlxGridChangeList& changes);

 private:
  void RunMerged(TlxGridChangeList& changes);

  TlxCustomGrid* control_;
  TlxGridChangeList queue_;
  // The working lists being run, innermost last: a change may free a view,
  // whose changes still waiting in them must not run.
  std::vector<TlxGridChangeList*> running_;
  TUpdateBatch update_batch_{TUpdateBatch::kUpdateAlways};
  bool closed_ = false;
};
