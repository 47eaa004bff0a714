/*
 * Settles which of two scroll bars show when each takes room from the other. The host reports
 * ranges through SetParams into pending states, ComputeStates repeats that until visibility stops
 * changing, and Update applies the result to the bars. A change of visibility alters the client
 * bounds, so the host is expected to call Update again from inside; the flags and the visibility
 * noted by the outermost call keep that recursion from running forever. Lock and Unlock put
 * updates off and fold them into one.
 */
#include "ui/foundation/controls/control_scroll_bar_states.h"

#include <algorithm>

#include "platform/rtl/scope.h"
#include "ui/foundation/controls/scroll_bar_geometry.h"

namespace {

constexpr TlxScrollBarAxis kAxes[] = {lxsaHorizontal, lxsaVertical};

TlxScrollBarAxis Other(TlxScrollBarAxis axis) { return axis == lxsaHorizontal ? lxsaVertical : lxsaHorizontal; }

}  // namespace

void lxSetPendingScrollBarState(TlxScrollBarState& state, const TlxScrollBarParams& params, bool allowed) {
  state.CanShow = params.CanShow && allowed;
  state.CanHide = params.CanHide;
  if (!state.CanShow) {
    state.Visible = false;
    return;
  }
  // Computed in 64 bits, as Max - Min + 1 can exceed 32. With Min 0 and Max 9 the range is 10: a
  // page of 10 needs no bar, a page of 9 does.
  const int64_t range = static_cast<int64_t>(params.Max) - params.Min + 1;
  if (params.Max < params.Min || params.PageSize >= range || params.Position < params.Min) {
    if (state.CanHide) {
      state.Visible = false;
    } else {
      state.Enabled = false;
      state.Visible = true;
    }
    return;
  }
  state.Min = params.Min;
  state.Max = params.Max;
  state.SmallChange = lxClampScrollBarStep(params.SmallChange);
  state.PageSize = params.PageSize;
  state.Position = params.Position;
  // A page above the 16-bit step would wrap into a negative step and turn
  // page-down into page-up; an empty page still steps by one.
  state.LargeChange = lxClampScrollBarStep(params.PageSize);
  state.Enabled = true;
  state.Visible = true;
}

bool lxScrollBarFitsWith(const TlxScrollBarState& state, int32_t extra) {
  // With Min 0, Max 99 and a page of 83, an extra 17 gives 100 >= 100, so the range fits.
  return static_cast<int64_t>(extra) + state.PageSize >= static_cast<int64_t>(state.Max) - state.Min + 1;
}

void TlxScrollBarsUpdater::SetParams(TlxScrollBarAxis axis, const TlxScrollBarParams& params) {
  lxSetPendingScrollBarState(host_.PendingState(axis), params, host_.ScrollBarAllowed(axis));
}

bool TlxScrollBarsUpdater::IsShown(TlxScrollBarAxis axis) {
  // During a computation the host must see the layout being tried, not the bars on screen, or its
  // client bounds would not react to the previous pass.
  return calculating_ ? host_.PendingState(axis).Visible : host_.ScrollBarVisible(axis);
}

void TlxScrollBarsUpdater::ComputeStates() {
  if (calculating_)
    return;
  TStateScope calculating(calculating_, true);
  // Both start hidden, so the first pass reports against the largest client area. If that pass
  // shows the vertical bar, the second has less width and may show the horizontal one; the third
  // changes nothing and ends the loop.
  for (TlxScrollBarAxis axis : kAxes)
    host_.PendingState(axis).Visible = false;
  for (int32_t pass = 0; pass < kMaxComputePasses; ++pass) {
    const bool horizontal = IsShown(lxsaHorizontal);
    const bool vertical = IsShown(lxsaVertical);
    host_.InitScrollBarsParams();
    if (horizontal == IsShown(lxsaHorizontal) && vertical == IsShown(lxsaVertical))
      break;
  }
  DropMutualScrollBars();
}

void TlxScrollBarsUpdater::DropMutualScrollBars() {
  for (TlxScrollBarAxis axis : kAxes) {
    const TlxScrollBarState& state = host_.PendingState(axis);
    if (!state.Visible || !state.Enabled || !state.CanHide)
      return;
  }
  // Both bars must fit once the other's thickness is given back; if just one does, both stay.
  for (TlxScrollBarAxis axis : kAxes) {
    if (!host_.ChecksScrollBarFit(axis) ||
        !lxScrollBarFitsWith(host_.PendingState(axis), host_.ScrollBarThickness(Other(axis))))
      return;
  }
  // Read both before either changes: the second answer must not see the
  // first bar already gone.
  TlxScrollBarParams params[2];
  for (TlxScrollBarAxis axis : kAxes) {
    const TlxScrollBarState& state = host_.PendingState(axis);
    // The page grows by the other bar's thickness, for example 83 + 17 = 100 for a range of 100,
    // so SetParams finds the range covered and hides the bar.
    params[axis] = TlxScrollBarParams{
        state.Min,      state.Max,     state.SmallChange, state.PageSize + host_.ScrollBarThickness(Other(axis)),
        state.Position, state.CanShow, state.CanHide};
  }
  for (TlxScrollBarAxis axis : kAxes)
    SetParams(axis, params[axis]);
}

void TlxScrollBarsUpdater::Update() {
  if (update_batch_.Updating()) {
    update_pending_ = true;
    return;
  }
  const bool outermost = !updating_;
  if (outermost) {
    // Kept for the nested calls, which compare against the visibility from before the whole
    // update.
    for (TlxScrollBarAxis axis : kAxes)
      initial_visible_[axis] = host_.ScrollBarVisible(axis);
  }
  TScopeExit finish([this, outermost] {
    if (outermost)
      stable_ = false;
  });
  TStateScope updating(updating_, true);
  bool visible_before[2];
  for (TlxScrollBarAxis axis : kAxes)
    visible_before[axis] = host_.ScrollBarVisible(axis);

  if (!stable_) {
    ComputeStates();
    // A nested call that arrives back at the starting visibility has found a cycle: showing the
    // bar makes it needless, hiding it makes it needed. From then on nothing is recomputed, and a
    // bar that differs from its start is shown disabled, which ends the flipping.
    stable_ = !outermost && host_.PendingState(lxsaHorizontal).Visible == initial_visible_[lxsaHorizontal] &&
              host_.PendingState(lxsaVertical).Visible == initial_visible_[lxsaVertical];
    for (TlxScrollBarAxis axis : kAxes) {
      if (!stable_)
        host_.ApplyPendingState(axis);
      else if (host_.ScrollBarVisible(axis) != initial_visible_[axis])
        host_.ShowScrollBarDisabled(axis);
    }
  }

  bool visibility_changed = false;
  for (TlxScrollBarAxis axis : kAxes)
    visibility_changed = visibility_changed || host_.ScrollBarVisible(axis) != visible_before[axis];
  // Just one of the two is told: after a change the nested update does the settling.
  if (visibility_changed)
    host_.ScrollBarsVisibilityChanged();
  else
    host_.ScrollBarsSettled();
}

void TlxScrollBarsUpdater::Lock() {
  update_batch_.Begin([this] { update_pending_ = false; });
}

void TlxScrollBarsUpdater::Unlock() {
  // However many updates were asked for while locked, the single flag leads to one Update.
  update_batch_.End([this] {
    if (update_pending_)
      Update();
  });
}
