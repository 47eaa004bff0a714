/*
 * Turns the WM_TIMER messages of one hidden window into handler calls. A property change stops the
 * system timer and sets it again if the timer is enabled and has a handler; the list of running
 * timers then leads from a tick's id back to its object. The window is made by the first timer to
 * start and stays until lxFreeTimerWindow, even when no timer runs.
 */
#include "ui/foundation/system/lx_timer_win.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/rtl/property.h"

namespace {

struct TimerState {
  std::unique_ptr<TlxTimerWindow> window;
  // The timers with a system timer set. A tick is looked up here, so one
  // that arrives for a stopped or freed timer finds nothing.
  std::vector<TlxTimer*> running;
};

TimerState& TimerModule() {
  static TimerState state;
  return state;
}

TlxTimerWindow* TimerWindow() {
  TimerState& state = TimerModule();
  // While the module is ending, an absent window stays absent; Start then gets null and leaves the
  // timer stopped.
  if (state.window == nullptr && !lxFoundationModuleFinalizing())
    state.window = std::make_unique<TlxTimerWindow>();
  return state.window.get();
}

TlxTimer* RunningTimerWithId(UINT_PTR id) {
  const std::vector<TlxTimer*>& running = TimerModule().running;
  auto found = std::find_if(running.begin(), running.end(), [id](TlxTimer* timer) { return timer->EventId() == id; });
  return found != running.end() ? *found : nullptr;
}

}  // namespace

void TlxTimerWindow::WindowProcedure(TMessage& message) {
  if (message.Msg != WM_TIMER) {
    TlxMessageWindow::WindowProcedure(message);
    return;
  }
  if (TlxTimer* timer = RunningTimerWithId(TTimerMessage(message).TimerId()))
    timer->FireTimer();
}

void TlxTimer::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxTimer>();
  p.Boolean("Enabled", &TlxTimer::Enabled, &TlxTimer::SetEnabled, true);
  p.Integer("Interval", &TlxTimer::Interval, &TlxTimer::SetInterval, 1000);
  p.Event("OnTimer", &TlxTimer::OnTimer, &TlxTimer::SetOnTimer);
}

TlxTimer::TlxTimer(TComponent* owner) : TComponent(owner), event_id_(reinterpret_cast<UINT_PTR>(this)) {}

TlxTimer::~TlxTimer() { Stop(); }

void TlxTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Restart();
}

void TlxTimer::SetInterval(uint32_t milliseconds) {
  // Going on would restart the count: after a change from 1000 to 500 the next tick comes about
  // 500 ms after the change, however much time had passed.
  if (milliseconds == 0 || milliseconds == interval_)
    return;
  interval_ = milliseconds;
  Restart();
}

void TlxTimer::SetOnTimer(TNotifyEvent handler) {
  // A new timer is enabled with an interval of 1000, so assigning a handler starts it; an empty
  // handler leaves it stopped.
  on_timer_ = std::move(handler);
  Restart();
}

void TlxTimer::FireTimer() {
  if (on_timer_)
    on_timer_(this);
}

void TlxTimer::Restart() {
  Stop();
  Start();
}

void TlxTimer::Start() {
  if (!enabled_ || running_ || !on_timer_)
    return;
  TlxTimerWindow* window = TimerWindow();
  if (window == nullptr)
    return;
  // SetTimer gives 0 on failure; running_ then stays false and the list gets no entry, so the two
  // agree.
  running_ = SetTimer(window->Handle(), event_id_, interval_, nullptr) != 0;
  if (running_)
    TimerModule().running.push_back(this);
}

void TlxTimer::Stop() {
  if (!running_)
    return;
  TimerState& state = TimerModule();
  if (state.window != nullptr)
    KillTimer(state.window->Handle(), event_id_);
  std::erase(state.running, this);
  running_ = false;
}

HWND lxTimerWindowHandle() {
  const TimerState& state = TimerModule();
  return state.window != nullptr ? state.window->Handle() : nullptr;
}

void lxFreeTimerWindow() {
  TimerState& state = TimerModule();
  // Timers that still run lose their system timer with the window; their
  // properties stay as they are.
  for (TlxTimer* timer : state.running)
    timer->running_ = false;
  state.running.clear();
  state.window.reset();
}
