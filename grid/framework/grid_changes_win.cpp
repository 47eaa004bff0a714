/*
 * Carries out the pieces of work queued for a grid and answers how two of them overlap. Execute
 * does the work; IsEqual with EqualityHash finds duplicates, and IsCoveredBy with CoveringKeys
 * finds a broader change that makes a narrower one needless. Each pair has to agree: equal changes
 * must hash alike, and a change that IsCoveredBy accepts must be found under one of the listed
 * keys. A null view stands for the whole grid. Running a size change can add another for the
 * master view, so the work climbs from a detail towards the top.
 */
#include "grid/framework/grid_changes_win.h"

#include <functional>
#include <vector>

#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/framework/grid_view_controller_win.h"
#include "grid/framework/grid_view_info_win.h"
#include "grid/framework/grid_view_win.h"
#include "ui/foundation/canvas/region_win.h"

bool TlxCustomGridViewChange::IsEqual(const TlxCustomGridChange& other) const {
  bool is_view_change = false;
  TlxCustomGridView* view = ViewOf(other, is_view_change);
  // A null view alone proves nothing, as ViewOf gives null both for a whole-grid change and for a
  // change outside this family; the flag tells the two apart.
  return TlxCustomGridChange::IsEqual(other) && is_view_change && view == grid_view_;
}

size_t TlxCustomGridViewChange::EqualityHash() const {
  return lxGridHashCombine(TlxCustomGridChange::EqualityHash(), std::hash<const void*>()(grid_view_));
}

namespace grid_changes {

// The keys of the changes of a family made for `view` and for every view
// it is a detail of.
void AddKeysOfViewAndMasters(std::vector<TlxGridChangeKey>& keys, const void* kind, TlxCustomGridView* view) {
  // The walk starts at the view itself, so a detail two masters deep yields three keys, and a null
  // view yields none.
  for (TlxCustomGridView* each = view; each != nullptr; each = each->MasterGridView())
    keys.push_back({kind, each});
}

}  // namespace grid_changes

TlxCustomGridView* TlxCustomGridViewChange::ViewOf(const TlxCustomGridChange& change, bool& is_view_change) {
  const auto* view_change = dynamic_cast<const TlxCustomGridViewChange*>(&change);
  is_view_change = view_change != nullptr;
  return view_change != nullptr ? view_change->grid_view_ : nullptr;
}

// --- layout ----------------------------------------------------------------

void TlxGridLayoutChange::Execute() {
  TlxCustomGrid* grid = Control();
  TlxCustomGridView* view = GridView();
  if (view == nullptr) {
    if (grid == nullptr)
      return;
    // The view info is calculated before the repaint is asked for, so that painting finds the new
    // layout.
    grid->ViewInfo()->Calculate();
    grid->Painter()->Invalidate(true);
    grid->DoLayoutChanged(nullptr);
    return;
  }
  if (view->CanUpdate() && view->Site() != nullptr && view->ViewInfo() != nullptr) {
    const TRect bounds = view->Site()->BoundsRect();
    // A site without an area is neither calculated nor repainted, but the layout event further
    // down is still raised.
    if (!bounds.IsEmpty()) {
      view->ViewInfo()->MainCalculate(bounds);
      // Site and painter are asked for again after the calculation, so nothing is painted through
      // a pointer read before it.
      if (TlxGridSite* site = view->Site(); site != nullptr && view->Painter() != nullptr)
        view->Painter()->InvalidateRect(site->ClientRect());
    }
  }
  if (grid != nullptr)
    grid->DoLayoutChanged(view);
}

bool TlxGridLayoutChange::IsCoveredBy(const TlxCustomGridChange& other) const {
  bool is_view_change = false;
  TlxCustomGridView* other_view = ViewOf(other, is_view_change);
  if (!is_view_change)
    return false;
  TlxCustomGridView* view = GridView();
  // For a whole-grid change, where the view is null, only another null view matches here.
  const bool same_or_master =
      other_view == view || (view != nullptr && other_view != nullptr && view->IsDetailOf(other_view));
  // Another layout of the same view is left to IsEqual, since two equal changes would otherwise
  // each cover the other. For a detail D of master M, a layout of M or of the whole grid covers a
  // layout of D.
  if (dynamic_cast<const TlxGridLayoutChange*>(&other) != nullptr)
    return view != nullptr && (other_view == nullptr || (other_view != view && same_or_master));
  // Unlike above, the same view counts too, because executing a size change asks for a layout as
  // well.
  if (dynamic_cast<const TlxGridSizeChange*>(&other) != nullptr)
    return other_view == nullptr || same_or_master;
  return false;
}

// --- size ------------------------------------------------------------------

void TlxGridSizeChange::Execute() {
  TlxCustomGrid* grid = Control();
  TlxCustomGridView* view = GridView();
  if (view == nullptr) {
    if (grid == nullptr)
      return;
    // The whole grid has no cache of its own here, so the active view takes the size change;
    // without one, a plain layout is enough.
    TlxCustomGridView* shown = grid->ActiveView();
    if (shown == nullptr)
      grid->LayoutChanged();
    else
      shown->SizeChanged(false, keep_master_cache_);
    return;
  }
  if (view->CanUpdate()) {
    // The cached values are dropped before any layout is requested, so that none of the layouts
    // below works with values from before the change.
    if (TlxCustomGridViewInfoCache* cache = view->ViewInfoCache())
      cache->UnassignValues(keep_master_cache_);
  }
  // The change stays within this view only when both flags are set. The change sent to the master
  // has view_only set but keep_master_cache clear, so it passes this test again there and climbs
  // on to the next master.
  if (!(view_only_ && keep_master_cache_)) {
    if (TlxCustomGridView* master = view->MasterGridView()) {
      if (view->IsPattern())
        return;
      // The master re-measures the row that holds this detail.
      if (master->AddChange(std::make_unique<TlxGridSizeChange>(master, true, false)))
        return;
    } else if (!view->IsPattern() && grid != nullptr) {
      grid->LayoutChanged();
      return;
    }
  }
  // Reached when both flags are set, when the master did not take the change, or when a view
  // without a master is a pattern or has no grid.
  view->LayoutChanged(true);
}

bool TlxGridLayoutChange::CoveringKeys(std::vector<TlxGridChangeKey>& keys) const {
  // As IsCoveredBy: a whole-grid size change; for a view, a layout of the
  // whole grid or of a master, and a size change of it or of a master.
  keys.push_back({&TlxGridSizeChange::kClass, nullptr});
  TlxCustomGridView* view = GridView();
  if (view == nullptr)
    return true;
  keys.push_back({&TlxGridLayoutChange::kClass, nullptr});
  // Layouts start at the master, since the view's own layout does not cover this one, while size
  // changes start at the view. A detail D of a top view M thus gets five keys: size and layout of
  // the grid, layout of M, size of D and size of M.
  grid_changes::AddKeysOfViewAndMasters(keys, &TlxGridLayoutChange::kClass, view->MasterGridView());
  grid_changes::AddKeysOfViewAndMasters(keys, &TlxGridSizeChange::kClass, view);
  return true;
}

bool TlxGridSizeChange::IsCoveredBy(const TlxCustomGridChange& other) const {
  if (dynamic_cast<const TlxGridDataChange*>(&other) != nullptr) {
    bool is_view_change = false;
    // A data change covers a size change of the same view whatever its two flags say.
    return ViewOf(other, is_view_change) == GridView();
  }
  const auto* size = dynamic_cast<const TlxGridSizeChange*>(&other);
  // A view-only change gives way to the wider one only when both treat the master's cache alike:
  // (keep, view-only) is covered by (keep, not view-only), not by (drop, not view-only).
  return size != nullptr && view_only_ && size->GridView() == GridView() &&
         size->keep_master_cache_ == keep_master_cache_ && !size->view_only_;
}

bool TlxGridSizeChange::IsEqual(const TlxCustomGridChange& other) const {
  if (!TlxCustomGridViewChange::IsEqual(other))
    return false;
  // The unchecked cast relies on the inherited IsEqual accepting only a change of the same class.
  const auto& size = static_cast<const TlxGridSizeChange&>(other);
  return size.keep_master_cache_ == keep_master_cache_ && size.view_only_ == view_only_;
}

size_t TlxGridSizeChange::EqualityHash() const {
  // The flags take one bit each, giving 0 to 3, so changes that differ in a flag feed different
  // values into the hash.
  return lxGridHashCombine(TlxCustomGridViewChange::EqualityHash(),
                           (keep_master_cache_ ? 1U : 0U) | (view_only_ ? 2U : 0U));
}

bool TlxGridSizeChange::CoveringKeys(std::vector<TlxGridChangeKey>& keys) const {
  keys.push_back({&TlxGridDataChange::kClass, GridView()});
  // The key holds just class and view; whether the flags fit is still for IsCoveredBy to decide.
  if (view_only_)
    keys.push_back({&TlxGridSizeChange::kClass, GridView()});
  return true;
}

// --- repaint ---------------------------------------------------------------

TlxGridViewChange::TlxGridViewChange(TlxCustomGridView* grid_view) : TlxCustomGridViewChange(grid_view) {}

TlxGridViewChange::TlxGridViewChange(TlxCustomGridView* grid_view, const TRect& rect)
    : TlxCustomGridViewChange(grid_view), rect_(rect) {}

TlxGridViewChange::TlxGridViewChange(TlxCustomGridView* grid_view, const TlxRegion& region)
    : TlxCustomGridViewChange(grid_view), region_(std::make_unique<TlxRegion>()) {
  region_->CombineWith(region, roSet);
}

// Defined here because the header only forward-declares TlxRegion, and the unique_ptr needs the
// complete type to delete it.
TlxGridViewChange::~TlxGridViewChange() = default;

void TlxGridViewChange::Execute() {
  TlxCustomGridView* view = GridView();
  if (view == nullptr || view->Painter() == nullptr || view->Site() == nullptr)
    return;
  // A region wins over a rectangle, and an empty rectangle means the whole client area, not an
  // empty repaint.
  if (region_ != nullptr)
    view->Painter()->InvalidateRegion(region_.get());
  else if (!rect_.IsEmpty())
    view->Painter()->InvalidateRect(rect_);
  else
    view->Painter()->InvalidateRect(view->Site()->ClientRect());
}

bool TlxGridViewChange::IsCoveredBy(const TlxCustomGridChange& other) const {
  bool is_view_change = false;
  TlxCustomGridView* other_view = ViewOf(other, is_view_change);
  // Only a change of this very view can cover the repaint; a layout of its master or of the whole
  // grid does not.
  if (!is_view_change || other_view != GridView())
    return false;
  return dynamic_cast<const TlxGridLayoutChange*>(&other) != nullptr ||
         dynamic_cast<const TlxGridSizeChange*>(&other) != nullptr;
}

bool TlxGridViewChange::IsEqual(const TlxCustomGridChange& other) const {
  if (!TlxCustomGridViewChange::IsEqual(other))
    return false;
  const auto& change = static_cast<const TlxGridViewChange&>(other);
  if (region_ == nullptr && change.region_ == nullptr)
    return rect_ == change.rect_;
  // A region never equals a rectangle: if just one side has a region, the changes differ.
  return region_ != nullptr && change.region_ != nullptr && region_->SameAs(change.region_.get());
}

size_t TlxGridViewChange::EqualityHash() const {
  // Regions are told apart by IsEqual alone: they share their view's hash.
  size_t hash = TlxCustomGridViewChange::EqualityHash();
  if (region_ != nullptr)
    return hash;
  for (const int32_t side : {rect_.Left, rect_.Top, rect_.Right, rect_.Bottom})
    hash = lxGridHashCombine(hash, std::hash<int32_t>()(side));
  return hash;
}

bool TlxGridViewChange::CoveringKeys(std::vector<TlxGridChangeKey>& keys) const {
  keys.push_back({&TlxGridLayoutChange::kClass, GridView()});
  keys.push_back({&TlxGridSizeChange::kClass, GridView()});
  return true;
}

// --- focus and data -----------------------------------------------------

void TlxGridControlFocusChange::Execute() {
  TlxCustomGridView* view = GridView();
  if (view != nullptr && view->CanUpdate() && view->Controller() != nullptr)
    view->Controller()->ControlFocusChanged();
}

void TlxGridDataChange::Execute() {
  if (TlxCustomGridView* view = GridView())
    view->RecordCountChanged();
}
