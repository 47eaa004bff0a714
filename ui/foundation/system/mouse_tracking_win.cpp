/*
 * Polls the cursor with one timer for each tracking caller and tells the caller when the cursor
 * has left its area. Starting puts a timer in the tracker list; a tick that finds the cursor
 * outside sends the leave notices and stops the tracking. Stopping moves the timer to a retired
 * list, which later starts and stops empty when no tick is running.
 */
#include "ui/foundation/system/mouse_tracking_win.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/rtl/scope.h"
#include "platform/toolkit/win_control.h"
#include "ui/foundation/system/control_unit_win.h"

namespace {

using TrackingList = std::vector<std::unique_ptr<TMouseTrackingTimer>>;

TrackingList& Trackers() {
  static TrackingList trackers;
  return trackers;
}

// Timers stopped while a tick runs: kept, disabled, until no tick runs, so
// that no timer is freed inside its own handler.
TrackingList& Retired() {
  static TrackingList retired;
  return retired;
}

int32_t& TickDepth() {
  static int32_t depth = 0;
  return depth;
}

void FreeRetired() {
  if (TickDepth() == 0)
    Retired().clear();
}

TrackingList::iterator FindTracker(IlxMouseTrackingCaller* caller) {
  TrackingList& trackers = Trackers();
  return std::find_if(trackers.begin(), trackers.end(), [caller](const std::unique_ptr<TMouseTrackingTimer>& timer) {
    return timer->Caller() == caller;
  });
}

}  // namespace

TMouseTrackingTimer::TMouseTrackingTimer(IlxMouseTrackingCaller* caller, TWinControl* control, const TRect& bounds)
    : TlxTimer(nullptr), caller_(caller), control_(control), bounds_(bounds) {
  // A caller that is no TObject has no token to test, so it must stop its tracking before it is
  // freed.
  if (auto* object = dynamic_cast<TObject*>(caller)) {
    caller_object_ = true;
    caller_alive_ = object->AliveToken();
  }
  // The interval comes first because assigning the handler starts the timer.
  SetInterval(kPollInterval);
  SetOnTimer([this](TObject*) { Tick(); });
}

bool TMouseTrackingTimer::CursorInside(const TPoint& cursor) const {
  if (auto* area = dynamic_cast<IlxMouseTrackingArea*>(caller_)) {
    TWinControl* control = control_.Get();
    if (control == nullptr || !control->HandleAllocated())
      return false;
    return area->ContainsPoint(control->ScreenToClient(cursor));
  }
  return bounds_.Contains(cursor);
}

void TMouseTrackingTimer::Tick() {
  ++TickDepth();
  TScopeExit leave([] { --TickDepth(); });
  IlxMouseTrackingCaller* caller = caller_;
  if (!CallerAlive()) {
    lxStopMouseTracking(caller);
    return;
  }
  TPoint cursor;
  // Without a position this gives (-1, -1); for bounds from (10, 10) to (50, 30) that counts as
  // outside and ends the tracking.
  lxGetCursorPosSafe(cursor);
  if (CursorInside(cursor))
    return;
  // The control's leave handling may stop the tracking (stopping retires
  // this timer) and may free the control or the caller: what is needed
  // afterwards is held outside the timer.
  const bool caller_object = caller_object_;
  const TAliveToken caller_alive = caller_alive_;
  // The control is told only when the cursor has left its whole client area: with bounds of 50 x
  // 20 in a 200 x 100 control, a cursor at client (80, 50) notifies the caller alone.
  if (TWinControl* control = control_.Get(); control != nullptr && control->HandleAllocated() &&
                                             !control->ClientRect().Contains(control->ScreenToClient(cursor)))
    control->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(control));
  if (!caller_object || caller_alive.Alive())
    caller->MouseLeave();
  lxStopMouseTracking(caller);
}

void lxStartMouseTracking(TWinControl* control, const TRect& bounds, IlxMouseTrackingCaller* caller) {
  FreeRetired();
  // A caller that is already tracked keeps its first bounds.
  if (caller == nullptr || lxFoundationModuleFinalizing() || lxIsMouseTracking(caller))
    return;
  // Converted once: with the client origin at screen (100, 200), bounds (0, 0, 50, 20) become
  // (100, 200, 150, 220) and do not follow a control that moves later. Without a control they are
  // taken as screen coordinates.
  TRect screen_bounds = bounds;
  if (control != nullptr) {
    const TPoint top_left = control->ClientToScreen(bounds.TopLeft());
    const TPoint bottom_right = control->ClientToScreen(bounds.BottomRight());
    screen_bounds = TRect(top_left.X, top_left.Y, bottom_right.X, bottom_right.Y);
  }
  Trackers().push_back(std::make_unique<TMouseTrackingTimer>(caller, control, screen_bounds));
}

void lxStopMouseTracking(IlxMouseTrackingCaller* caller) {
  auto tracker = FindTracker(caller);
  if (tracker == Trackers().end())
    return;
  // Out of the list before it goes, so that a caller's reaction to the
  // timer's end finds it stopped.
  std::unique_ptr<TMouseTrackingTimer> timer = std::move(*tracker);
  Trackers().erase(tracker);
  timer->SetEnabled(false);
  Retired().push_back(std::move(timer));
  FreeRetired();
}

bool lxIsMouseTracking(IlxMouseTrackingCaller* caller) { return FindTracker(caller) != Trackers().end(); }

// Clears the retired list whatever the tick depth, so it must be called outside a tick.
int32_t lxFreeMouseTrackingTimers() {
  const auto left = static_cast<int32_t>(Trackers().size());
  Trackers().clear();
  Retired().clear();
  return left;
}
