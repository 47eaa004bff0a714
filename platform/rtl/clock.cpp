/*
 * Keeps the process-wide clock and the listeners for time changes. Readers take a shared reference
 * under the mutex and ask for the time after releasing it, so a clock replaced meanwhile lives
 * until its last reader is done.
 */
#include "platform/rtl/clock.h"

#include <mutex>
#include <utility>

#include "platform/rtl/listener_list.h"

TClock::~TClock() = default;

namespace {

struct ClockState {
  std::mutex mutex;
  std::shared_ptr<const TClock> clock;
  TListenerList listeners;
};

ClockState& State() {
  static ClockState state;
  return state;
}

std::shared_ptr<const TClock> CurrentClock() {
  std::lock_guard lock(State().mutex);
  // Created on first use, and under the lock, so two threads cannot each install one.
  if (!State().clock)
    State().clock = CreateSystemClock();
  return State().clock;
}

std::shared_ptr<const TClock> Exchange(std::shared_ptr<const TClock> clock) {
  std::lock_guard lock(State().mutex);
  // The old clock leaves through the return value, so it is never destroyed while the mutex is
  // held.
  std::swap(State().clock, clock);
  return clock;
}

}  // namespace

TDateTime ClockNow() { return CurrentClock()->Now(); }

void SetClock(std::unique_ptr<TClock> clock) {
  // Null keeps the clock in force, yet listeners are still notified.
  if (clock)
    Exchange(std::move(clock));
  NotifyTimeChanged();
}

int AddTimeChangeListener(TTimeChangeListener listener) { return State().listeners.Add(std::move(listener)); }

void RemoveTimeChangeListener(int id) { State().listeners.Remove(id); }

void NotifyTimeChanged() { State().listeners.Notify(); }

// Listeners are not told, here or on destruction. Nested scopes must end in reverse order, since
// each puts back the clock it found.
TScopedClock::TScopedClock(TDateTime now) : previous_(CurrentClock()) { Exchange(std::make_shared<TFixedClock>(now)); }

TScopedClock::~TScopedClock() { Exchange(previous_); }
