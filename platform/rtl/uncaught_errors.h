#pragma once
// Errors that no caller can take. A destructor that gives its object's last
// notices (a data link leaving its dataset, a relation leaving its details,
// a view leaving its grid) can reach a program's handler; an error that left
// the destructor would end the process. Such a step runs through
// RunReportingErrors, and its error goes to the reporter the program
// installed: the toolkit's application reports it once the thread takes its
// messages again, outside the destructor. An error that nothing will report
// any more (none installed, or no message loop comes again: the program's
// end) is told by TellUnreportedError: as one line on the error output, or
// to the program's end, which tells it as one of its failures. It is never
// lost without a word.

#include <exception>
#include <functional>
#include <utility>
#include <vector>

using TUncaughtErrorReporter = std::function<void(std::exception_ptr error)>;

// Installs `reporter` (empty: none) for every thread and returns the one
// installed before.
TUncaughtErrorReporter SetUncaughtErrorReporter(TUncaughtErrorReporter reporter);

// Reports the error being handled (call from a catch block) to the installed
// reporter. Never raises: with none installed, or a reporter that fails, the
// error is told by TellUnreportedError.
void ReportUncaughtError() noexcept;

// Tells the error being handled (call from a catch block), which nothing
// will report any more: to the program's end while it gathers such errors
// (TUnreportedErrorsGathered), else as one line on the error output.
void TellUnreportedError() noexcept;

// Writes the error being handled (call from a catch block) as one line to
// the error output.
void WriteUncaughtErrorLine() noexcept;

// Runs a step that no caller can take an error of (a destructor's): an
// error it raises is reported by ReportUncaughtError.
template <class Step>
void RunReportingErrors(Step&& step) noexcept {
  try {
    step();
  } catch (...) {
    ReportUncaughtError();
  }
}

// Raises the first of `errors` (not empty) to the caller, who can take one
// only, and reports the others by ReportUncaughtError.
[[noreturn]] void ThrowFirstReportingTheRest(const std::vector<std::exception_ptr>& errors);

// Calls `tell` (ReportUncaughtError, TellUnreportedError or
// WriteUncaughtErrorLine, which read the error being handled) for each of
// `errors` in turn, as from its catch block.
template <class Tell>
void TellEachError(const std::vector<std::exception_ptr>& errors, Tell tell) noexcept {
  for (const std::exception_ptr& error : errors) {
    try {
      std::rethrow_exception(error);
    } catch (...) {
      tell();
    }
  }
}

// The errors of several steps that must all run even when one raises
// (every listener told, every link undone, every part of an end), in the
// order they came. The caller takes one error only: ThrowIfAny raises the
// first and reports the others.
class TStepErrors {
 public:
  template <class Step>
  void Run(Step&& step) {
    try {
      step();
    } catch (...) {
      errors_.push_back(std::current_exception());
    }
  }
  void Add(const std::vector<std::exception_ptr>& errors) {
    errors_.insert(errors_.end(), errors.begin(), errors.end());
  }
  std::vector<std::exception_ptr> Take() { return std::exchange(errors_, {}); }
  void ThrowIfAny() const {
    if (!errors_.empty())
      ThrowFirstReportingTheRest(errors_);
  }

 private:
  std::vector<std::exception_ptr> errors_;
};

// A program's end, after its last message loop: while it lives, what
// TellUnreportedError tells on any thread (an error met in a destructor
// that no loop will report) is gathered here in place of its line, so that
// the end tells it as it tells its own failures and ends with its failure
// status. The one made last gathers; each puts back the one it took over
// from, which gets what it still holds when it goes: what the outermost
// still holds then is written as lines.
class TUnreportedErrorsGathered {
 public:
  TUnreportedErrorsGathered();
  ~TUnreportedErrorsGathered();
  TUnreportedErrorsGathered(const TUnreportedErrorsGathered&) = delete;
  TUnreportedErrorsGathered& operator=(const TUnreportedErrorsGathered&) = delete;

  // The errors gathered since it was made or last asked, in the order they
  // were told; they are no longer here afterwards.
  std::vector<std::exception_ptr> Take();

 private:
  friend void TellUnreportedError() noexcept;

  TUnreportedErrorsGathered* taken_over_ = nullptr;
  std::vector<std::exception_ptr> errors_;
};
