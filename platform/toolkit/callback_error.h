#pragma once
// An error raised inside a procedure that the system calls back (an
// enumeration's, a dialog's) must not unwind through the system's code:
// the procedure keeps it and ends the system's call, and the caller raises
// it once that call has returned.

#include <exception>
#include <utility>

class TCallbackError {
 public:
  // Runs `step`; false when it raised, its error then kept.
  template <class Step>
  bool Run(Step&& step) noexcept {
    try {
      step();
      return true;
    } catch (...) {
      error_ = std::current_exception();
      return false;
    }
  }
  void ThrowIfAny() {
    if (error_ != nullptr)
      std::rethrow_exception(std::exchange(error_, nullptr));
  }

 private:
  std::exception_ptr error_;
};
