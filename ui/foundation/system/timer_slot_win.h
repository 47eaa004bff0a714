#pragma once
// A timer that its owner starts, restarts and stops at will, also from
// inside the timer's own handler: a timer that is firing is only disabled
// there and kept aside, and freed at the next start or stop outside a
// handler, or with the slot. Nothing is freed while it runs. Included only
// from Windows sources.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TlxTimer;

class TlxTimerSlot {
 public:
  TlxTimerSlot();
  ~TlxTimerSlot();
  TlxTimerSlot(const TlxTimerSlot&) = delete;
  TlxTimerSlot& operator=(const TlxTimerSlot&) = delete;

  // The running timer; null once stopped.
  TlxTimer* Get() const { return timer_.get(); }
  bool Active() const { return timer_ != nullptr; }
  // A new timer with this interval and handler replaces the current one.
  void Start(uint32_t interval, std::function<void()> handler);
  void Stop();
  // The running timer's next ticks come at this interval; nothing while
  // stopped.
  void SetInterval(uint32_t interval);

 private:
  void Retire();
  void FreeRetired();

  std::unique_ptr<TlxTimer> timer_;
  std::vector<std::unique_ptr<TlxTimer>> retired_;
  int32_t firing_depth_ = 0;
};
