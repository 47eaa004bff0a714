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
// lost without a word, and its line says where it was met.

#include <concepts>
#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Where an error that no caller can take was met: the line on the error
// output that tells it names the place, so that its reader knows what the
// program was doing (a date editor that refuses its text in a window
// message's handler is no object being freed).
enum class TErrorPlace {
  // A destructor's step (RunReportingErrors): an object was being freed.
  kObjectFreed,
  // One of several steps that all run, after another one's error, which
  // its caller was given (ThrowFirstReportingTheRest).
  kStepAfterAnError,
  // A window message's handler, with no application to report to.
  kWindowMessage,
  // The report of another error: the program's OnException raised in
  // turn, or the error box could not be shown.
  kErrorReport,
  // A call handed to the main thread that nobody waits for (a queued call,
  // a thread's OnTerminate), run while the main thread waited for a
  // thread: the error is the loop's, not the waiter's.
  kHandedOverCall,
};

// The reporter a program installs. One that keeps errors to tell them
// later takes each with its place; one that has no use for the place
// takes the error alone.
class TUncaughtErrorReporter {
 public:
  TUncaughtErrorReporter() = default;
  TUncaughtErrorReporter(std::nullptr_t) {}
  template <class Report>
    requires std::invocable<Report&, std::exception_ptr, TErrorPlace>
  TUncaughtErrorReporter(Report report) : report_(std::move(report)) {}
  template <class Report>
    requires(std::invocable<Report&, std::exception_ptr> && !std::invocable<Report&, std::exception_ptr, TErrorPlace>)
  TUncaughtErrorReporter(Report report)
      : report_([report = std::move(report)](std::exception_ptr error, TErrorPlace) mutable {
          report(std::move(error));
        }) {}

  explicit operator bool() const { return static_cast<bool>(report_); }
  void operator()(std::exception_ptr error, TErrorPlace place) const { report_(std::move(error), place); }

 private:
  std::function<void(std::exception_ptr error, TErrorPlace place)> report_;
};

// Installs `reporter` (empty: none) for every thread and returns the one
// installed before.
TUncaughtErrorReporter SetUncaughtErrorReporter(TUncaughtErrorReporter reporter);

// Reports the error being handled (call from a catch block), met at
// `place`, to the installed reporter. Never raises: with none installed, or
// a reporter that fails, the error is told by TellUnreportedError.
void ReportUncaughtErrorMetIn(TErrorPlace place) noexcept;

// ReportUncaughtErrorMetIn for an error met while an object was freed, the
// place of RunReportingErrors.
void ReportUncaughtError() noexcept;

// Tells the error being handled (call from a catch block), met at `place`,
// which nothing will report any more: to the program's end while it
// gathers such errors (TUnreportedErrorsGathered), else as one line on the
// error output.
void TellUnreportedError(TErrorPlace place) noexcept;

// Writes the error being handled (call from a catch block) as one line to
// the error output, after the words for `place`.
void WriteUncaughtErrorLine(TErrorPlace place) noexcept;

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
// only, and reports the others, as steps that ran on after an error.
[[noreturn]] void ThrowFirstReportingTheRest(const std::vector<std::exception_ptr>& errors);

// Raises the first of `errors` (not empty) as the one failure of the work
// that met them all (one notice told to several views, one reload's
// details): the same failure met again (FailureOfMessage) is that one, and
// a different one is counted in its message, in the words `followed` gives
// for their number. The first keeps its class; a silent one (EAbort) is
// counted nowhere.
[[noreturn]] void ThrowFirstCountingTheRest(const std::vector<std::exception_ptr>& errors,
                                            const std::function<std::string(size_t)>& followed);

// Calls `tell` (ReportUncaughtError, or a function object that tells the
// error being handled otherwise) for each of `errors` in turn, as from its
// catch block.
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
  // Whether no step failed: a caller that runs many steps and rarely meets
  // an error asks this before it takes the (empty) list.
  bool Empty() const { return errors_.empty(); }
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
  friend void TellUnreportedError(TErrorPlace place) noexcept;

  struct TGathered {
    std::exception_ptr error;
    TErrorPlace place;
  };

  TUnreportedErrorsGathered* taken_over_ = nullptr;
  std::vector<TGathered> errors_;
};
