#pragma once
// The kinds of change a view hands to its grid's queue: layout, size and
// repaint of a view or the whole grid; data and the control focus (the
// changes of one record and of the focused record belong to the record view,
// grid/record_view/grid_record_changes_win.h). Each says which other change
// covers it, so that the queue's merge keeps only the broadest work.
// Included only from Windows sources.

#include <cstdint>
#include <memory>

#include "grid/framework/grid_change.h"
#include "platform/rtl/geometry.h"

class TlxCustomGridView;
class TlxRegion;

class TlxCustomGridViewChange : public TlxCustomGridChange {
 public:
  static constexpr TClass kClass{"TlxCustomGridViewChange", &TlxCustomGridChange::kClass};
  const TClass* ClassType() const override { return &kClass; }

  // A null view stands for the whole grid.
  explicit TlxCustomGridViewChange(TlxCustomGridView* grid_view) : grid_view_(grid_view) {}
  TlxCustomGridView* GridView() const { return grid_view_; }
  bool IsEqual(const TlxCustomGridChange& other) const override;
  size_t EqualityHash() const override;
  TlxGridChangeKey MergeKey() const override { return {ClassType(), grid_view_}; }
  // A view change that answers no IsCoveredBy is covered by none.
  bool CoveringKeys(std::vector<TlxGridChangeKey>& /*keys*/) const override { return true; }

 protected:
  // The view of another change of this family, or null for the whole grid;
  // `is_view_change` tells whether the other change is one at all.
  static TlxCustomGridView* ViewOf(const TlxCustomGridChange& change, bool& is_view_change);

 private:
  TlxCustomGridView* grid_view_;
};

class TlxGridLayoutChange : public TlxCustomGridViewChange {
 public:
  static constexpr TClass kClass{"TlxGridLayoutChange", &TlxCustomGridViewChange::kClass};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridViewChange::TlxCustomGridViewChange;

  void Execute() override;
  bool IsCoveredBy(const TlxCustomGridChange& other) const override;
  TlxGridChangeKey MergeKey() const override { return {&kClass, GridView()}; }
  bool CoveringKeys(std::vector<TlxGridChangeKey>& keys) const override;
};

class TlxGridSizeChange : public TlxCustomGridViewChange {
 public:
  static constexpr TClass kClass{"TlxGridSizeChange", &TlxCustomGridViewChange::kClass};
  const TClass* ClassType() const override { return &kClass; }

  TlxGridSizeChange(TlxCustomGridView* grid_view, bool keep_master_cache, bool view_only)
      : TlxCustomGridViewChange(grid_view), keep_master_cache_(keep_master_cache), view_only_(view_only) {}
  bool KeepMasterCache() const { return keep_master_cache_; }
  bool ViewOnly() const { return view_only_; }

  void Execute() override;
  bool IsCoveredBy(const TlxCustomGridChange& other) const override;
  bool IsEqual(const TlxCustomGridChange& other) const override;
  size_t EqualityHash() const override;
  TlxGridChangeKey MergeKey() const override { return {&kClass, GridView()}; }
  bool CoveringKeys(std::vector<TlxGridChangeKey>& keys) const override;

 private:
  bool keep_master_cache_;
  bool view_only_;
};

// A repaint of a rectangle, a region (copied) or the whole view.
class TlxGridViewChange : public TlxCustomGridViewChange {
 public:
  static constexpr TClass kClass{"TlxGridViewChange", &TlxCustomGridViewChange::kClass};
  const TClass* ClassType() const override { return &kClass; }

  explicit TlxGridViewChange(TlxCustomGridView* grid_view);
  TlxGridViewChange(TlxCustomGridView* grid_view, const TRect& rect);
  TlxGridViewChange(TlxCustomGridView* grid_view, const TlxRegion& region);
  ~TlxGridViewChange() override;

  const TRect& Rect() const { return rect_; }
  TlxRegion* Region() const { return region_.get(); }

  void Execute() override;
  bool IsCoveredBy(const TlxCustomGridChange& other) const override;
  bool IsEqual(const TlxCustomGridChange& other) const override;
  size_t EqualityHash() const override;
  bool CoveringKeys(std::vector<TlxGridChangeKey>& keys) const override;

 private:
  TRect rect_;
  std::unique_ptr<TlxRegion> region_;
};

class TlxGridControlFocusChange : public TlxCustomGridViewChange {
 public:
  static constexpr TClass kClass{"TlxGridControlFocusChange", &TlxCustomGridViewChange::kClass};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridViewChange::TlxCustomGridViewChange;

  void Execute() override;
};

// Never queued: a data change resizes the records at once, through the
// view's RecordCountChanged.
class TlxGridDataChange : public TlxCustomGridViewChange {
 public:
  static constexpr TClass kClass{"TlxGridDataChange", &TlxCustomGridViewChange::kClass};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridViewChange::TlxCustomGridViewChange;

  void Execute() override;
  bool CanQueue() const override { return false; }
  TlxGridChangeKey MergeKey() const override { return {&kClass, GridView()}; }
};
