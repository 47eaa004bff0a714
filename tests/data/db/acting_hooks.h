#pragma once
// Hooks of a sweep world that run the program's act inside one handler:
// the re-entry tests' way of a program acting in its own handlers.

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "tests/data/db/db_handler_fault_sweep_fixture.h"

namespace db_handler_fault_sweep {

// Runs the program's act at the first call of one handler of the world
// after it is armed (at every call with `every_call`), then goes on or
// raises; not inside its own act.
class TActingHooks final : public THandlerHooks {
 public:
  void Arm(std::string handler, bool every_call, std::function<void()> act, bool raise) {
    handler_ = std::move(handler);
    every_call_ = every_call;
    act_ = std::move(act);
    raise_ = raise;
  }
  void Disarm() { act_ = nullptr; }
  void Enter(std::string_view handler) override {
    if (!act_ || acting_ || handler != handler_ || (!every_call_ && fired > 0))
      return;
    ++fired;
    {
      acting_ = true;
      const TScopeExit acted([this] { acting_ = false; });
      act_();
    }
    if (raise_)
      throw Exception("Vom Programm abgelehnt");
  }

  int fired = 0;

 private:
  std::string handler_;
  bool every_call_ = false;
  std::function<void()> act_;
  bool raise_ = false;
  bool acting_ = false;
};

}  // namespace db_handler_fault_sweep
