#pragma once
// The grid sweep's handler faults: the shared THandlerFaults (one call
// raising, or the program acting at one call), and beside it what the
// program acting needs to be judged. A program's handler may act at every
// call, not at one (a BeforePost that refreshes at every post, a
// BeforeScroll that refuses every move); and a call of a check that comes
// while the program's action at that very check still runs is the
// operation entered again inside itself (a Post inside its own
// BeforePost), which the sweep counts.

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "tests/support/handler_faults.h"

namespace grid_sweep {

class TSweepFaults : public test_support::THandlerFaults {
 public:
  // More than this many acts of an every-call handler in one run is a
  // loop the program could not end (a failed reload retried by itself):
  // the handler stops acting, and the run says so.
  static constexpr int kMaxEveryCallActs = 24;

  void Reset() {
    THandlerFaults::Reset();
    StopActing();
    nested_calls_ = 0;
    every_call_acts_ = 0;
  }

  // `action` runs at `handler`'s `call`, with the nested calls of the
  // handler inside it counted; then the handler raises with `then_raise`.
  void ArmActing(const std::string& handler, int call, std::function<void()> action, bool then_raise) {
    ArmAction(
        handler, call, [this, handler, action = std::move(action)] { RunActing(handler, action); }, then_raise);
  }

  // `action` runs at every call of `handler` from now on, until `StopActing`;
  // a call inside the action's own run does not act again (it is counted
  // as nested), and past kMaxEveryCallActs none acts.
  void ActAtEveryCall(std::string handler, std::function<void()> action) {
    every_call_handler_ = std::move(handler);
    every_call_action_ = std::move(action);
  }
  void StopActing() {
    every_call_handler_.clear();
    every_call_action_ = nullptr;
  }

  // The calls of the acting handler that came inside its own action.
  int NestedCalls() const { return nested_calls_; }
  // The acts of the every-call handler in this run.
  int EveryCallActs() const { return every_call_acts_; }
  bool EveryCallCapReached() const { return every_call_acts_ > kMaxEveryCallActs; }

  // The world's handlers come here first, by THandlerFaults::Wrap too.
  void Enter(std::string_view handler) override {
    if (!acting_in_.empty() && handler == acting_in_)
      ++nested_calls_;
    THandlerFaults::Enter(handler);
    if (!every_call_action_ || handler != every_call_handler_ || acting_in_ == handler)
      return;
    if (++every_call_acts_ > kMaxEveryCallActs)
      return;
    RunActing(std::string(handler), every_call_action_);
  }

 private:
  // A copy of the action: an every-call action may be replaced by the run
  // it makes.
  void RunActing(const std::string& handler, const std::function<void()>& action) {
    const std::function<void()> run = action;
    std::string outer = std::exchange(acting_in_, handler);
    try {
      run();
    } catch (...) {
      acting_in_ = std::move(outer);
      throw;
    }
    acting_in_ = std::move(outer);
  }

  std::string acting_in_;
  int nested_calls_ = 0;
  std::string every_call_handler_;
  std::function<void()> every_call_action_;
  int every_call_acts_ = 0;
};

}  // namespace grid_sweep
