/*
 * Passes an error that its catcher cannot raise further to the first taker there is: the installed
 * reporter, then the gatherer made last, then one line on the error output. The telling functions
 * read the error through std::current_exception, so errors kept as pointers are rethrown first and
 * told from the catch block. One mutex guards the reporter, the gathering pointer and the gathered
 * lists; it is released before a reporter runs or a line is written. Of several errors the first
 * is raised, and the rest are either reported one by one or counted in its message.
 */
#include "platform/rtl/uncaught_errors.h"

#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/rtl/exception_text.h"
#include "platform/rtl/exceptions.h"

namespace uncaught_errors {

// At namespace scope, so that they outlive every object a program makes: a
// destructor that runs at the process's end may still report. The lock
// guards the reporter, the gathering in place and what it holds.
std::mutex reporter_lock;
TUncaughtErrorReporter installed_reporter;
TUnreportedErrorsGathered* gathering = nullptr;

// The words before the error's text on its line.
const char* PlaceWords(TErrorPlace place) {
  switch (place) {
    case TErrorPlace::kObjectFreed:
      return "error while an object was freed";
    case TErrorPlace::kStepAfterAnError:
      return "error in a step that ran on after another error";
    case TErrorPlace::kWindowMessage:
      return "error while a window message was handled";
    case TErrorPlace::kErrorReport:
      return "error while another error was reported";
    case TErrorPlace::kHandedOverCall:
      return "error in a call handed to the main thread";
  }
  return "error";
}

}  // namespace uncaught_errors

void WriteUncaughtErrorLine(TErrorPlace place) noexcept {
  if (std::current_exception() == nullptr)
    return;
  try {
    std::string text = std::string(uncaught_errors::PlaceWords(place)) + ": " + CurrentExceptionText("unknown error");
    // Line breaks inside the text become spaces, so that one error stays one line of output.
    for (char& c : text)
      if (c == '\r' || c == '\n')
        c = ' ';
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
  } catch (...) {
    // No memory left even for the line.
  }
}

void TellUnreportedError(TErrorPlace place) noexcept {
  std::exception_ptr error = std::current_exception();
  if (error == nullptr)
    return;
  try {
    const std::lock_guard<std::mutex> locked(uncaught_errors::reporter_lock);
    if (uncaught_errors::gathering != nullptr) {
      uncaught_errors::gathering->errors_.push_back({std::move(error), place});
      return;
    }
  } catch (...) {
    // No memory left to gather it: the line below still tells it.
  }
  // The write reads the current exception again, so it does not matter that `error` may have been
  // moved from above.
  WriteUncaughtErrorLine(place);
}

TUncaughtErrorReporter SetUncaughtErrorReporter(TUncaughtErrorReporter reporter) {
  const std::lock_guard<std::mutex> locked(uncaught_errors::reporter_lock);
  // A thread that copied the old reporter before this exchange may still call it after this
  // returns.
  return std::exchange(uncaught_errors::installed_reporter, std::move(reporter));
}

void ReportUncaughtErrorMetIn(TErrorPlace place) noexcept {
  try {
    TUncaughtErrorReporter reporter;
    {
      const std::lock_guard<std::mutex> locked(uncaught_errors::reporter_lock);
      // The reporter is copied and then called without the lock: the mutex is not recursive, so a
      // reporter that installs another one or tells an error would otherwise block on it.
      reporter = uncaught_errors::installed_reporter;
    }
    if (reporter) {
      reporter(std::current_exception(), place);
      return;
    }
  } catch (...) {
    // The reporter failed: the error is told below all the same.
  }
  // Once the catch block above has ended, the current exception is again the one the caller
  // handles, so this tells the original error and not the reporter's.
  TellUnreportedError(place);
}

void ReportUncaughtError() noexcept { ReportUncaughtErrorMetIn(TErrorPlace::kObjectFreed); }

void ThrowFirstReportingTheRest(const std::vector<std::exception_ptr>& errors) {
  if (errors.empty())
    throw EInvalidOperation("ThrowFirstReportingTheRest: no error to raise");
  for (size_t index = 1; index < errors.size(); ++index) {
    try {
      std::rethrow_exception(errors[index]);
    } catch (...) {
      ReportUncaughtErrorMetIn(TErrorPlace::kStepAfterAnError);
    }
  }
  std::rethrow_exception(errors.front());
}

namespace {

// The failure an error tells; none for a silent one.
std::optional<std::string> FailureOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    return std::nullopt;
  } catch (const std::exception& caught) {
    return FailureOfMessage(caught.what());
  } catch (...) {
    // An error outside std::exception has no message to compare, so two of them count as the same
    // failure.
    return std::string();
  }
}

}  // namespace

void ThrowFirstCountingTheRest(const std::vector<std::exception_ptr>& errors,
                               const std::function<std::string(size_t)>& followed) {
  if (errors.empty())
    throw EInvalidOperation("ThrowFirstCountingTheRest: no error to raise");
  const std::optional<std::string> first = FailureOf(errors.front());
  size_t others = 0;
  // A silent first error ends the loop at once and is raised unchanged.
  for (size_t index = 1; index < errors.size() && first.has_value(); ++index) {
    const std::optional<std::string> failure = FailureOf(errors[index]);
    // Failures are compared with the first one, not with each other: A, B, A, B gives 2.
    if (failure.has_value() && *failure != *first)
      ++others;
  }
  if (others == 0)
    std::rethrow_exception(errors.front());
  // The message is changed in the exception object itself, and `throw;` sends that object on with
  // its class. A first error that is no Exception passes this handler with its message as it was.
  try {
    std::rethrow_exception(errors.front());
  } catch (Exception& error) {
    error.SetMessage(error.Message() + "\r\n\r\n" + followed(others));
    throw;
  }
}

TUnreportedErrorsGathered::TUnreportedErrorsGathered() {
  const std::lock_guard<std::mutex> locked(uncaught_errors::reporter_lock);
  taken_over_ = std::exchange(uncaught_errors::gathering, this);
}

TUnreportedErrorsGathered::~TUnreportedErrorsGathered() {
  std::vector<TGathered> untaken;
  {
    const std::lock_guard<std::mutex> locked(uncaught_errors::reporter_lock);
    // This puts back what the constructor saved without looking at the current value, so gatherers
    // must go in the reverse order of their making.
    uncaught_errors::gathering = taken_over_;
    untaken.swap(errors_);
    if (taken_over_ != nullptr) {
      try {
        // The errors are copied, not moved: if the insert finds no memory, `untaken` is still
        // whole for the lines below.
        taken_over_->errors_.insert(taken_over_->errors_.end(), untaken.begin(), untaken.end());
        untaken.clear();
      } catch (...) {
        // No memory left to hand them on: they are written below.
      }
    }
  }
  for (const TGathered& gathered : untaken) {
    try {
      std::rethrow_exception(gathered.error);
    } catch (...) {
      WriteUncaughtErrorLine(gathered.place);
    }
  }
}

std::vector<std::exception_ptr> TUnreportedErrorsGathered::Take() {
  std::vector<TGathered> gathered;
  {
    const std::lock_guard<std::mutex> locked(uncaught_errors::reporter_lock);
    gathered.swap(errors_);
  }
  std::vector<std::exception_ptr> errors;
  errors.reserve(gathered.size());
  for (TGathered& each : gathered)
    errors.push_back(std::move(each.error));
  return errors;
}
