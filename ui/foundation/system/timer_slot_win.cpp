/*
 * Keeps one current timer and parks replaced ones until no handler is running. Start and Stop both
 * retire first and then free, and firing_depth_ holds the freeing back.
 */
#include "ui/foundation/system/timer_slot_win.h"

#include <utility>

#include "platform/rtl/scope.h"
#include "ui/foundation/system/lx_timer_win.h"

TlxTimerSlot::TlxTimerSlot() = default;

TlxTimerSlot::~TlxTimerSlot() = default;

void TlxTimerSlot::Start(uint32_t interval, std::function<void()> handler) {
  Retire();
  FreeRetired();
  timer_ = std::make_unique<TlxTimer>(nullptr);
  timer_->SetInterval(interval);
  // The handler lives in this timer's closure, so freeing the timer mid-call would destroy it
  // while it runs.
  timer_->SetOnTimer([this, handler = std::move(handler)](TObject*) {
    ++firing_depth_;
    TScopeExit leave([this] { --firing_depth_; });
    handler();
  });
}

void TlxTimerSlot::Stop() {
  Retire();
  FreeRetired();
}

void TlxTimerSlot::SetInterval(uint32_t interval) {
  if (timer_ != nullptr)
    timer_->SetInterval(interval);
}

void TlxTimerSlot::Retire() {
  if (timer_ == nullptr)
    return;
  timer_->SetEnabled(false);
  retired_.push_back(std::move(timer_));
}

void TlxTimerSlot::FreeRetired() {
  if (firing_depth_ == 0)
    retired_.clear();
}
