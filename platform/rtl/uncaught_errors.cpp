#include "platform/rtl/uncaught_errors.h"

#include <cstdio>
#include <mutex>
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

}  // namespace uncaught_errors

void WriteUncaughtErrorLine() noexcept {
  if (std::current_exception() == nullptr)
    return;
  try {
    std::string text = "error while an object was freed: " + CurrentExceptionText("unknown error");
    for (char& c : text)
      if (c == '\r' || c == '\n')
        c = ' ';
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
  } catch (...) {
    // No memory left even for the line.
  }
}

void TellUnreportedError() noexcept {
  std::exception_ptr error = std::current_exception();
  if (error == nullptr)
    return;
  try {
    const std::lock_guard<std::mutex> locked(uncaught_errors::reporter_lock);
    if (uncaught_errors::gathering != nullptr) {
      uncaught_errors::gathering->errors_.push_back(std::move(error));
      return;
    }
  } catch (...) {
    // No memory left to gather it: the line below still tells it.
  }
  WriteUncaughtErrorLine();
}

TUncaughtErrorReporter SetUncaughtErrorReporter(TUncaughtErrorReporter reporter) {
  const std::lock_guard<std::mutex> locked(uncaught_errors::reporter_lock);
  return std::exchange(uncaught_errors::installed_reporter, std::move(reporter));
}

void ReportUncaughtError() noexcept {
  try {
    TUncaughtErrorReporter reporter;
    {
      const std::lock_guard<std::mutex> locked(uncaught_errors::reporter_lock);
      reporter = uncaught_errors::installed_reporter;
    }
    if (reporter) {
      reporter(std::current_exception());
      return;
    }
  } catch (...) {
    // The reporter failed: the error is told below all the same.
  }
  TellUnreportedError();
}

void ThrowFirstReportingTheRest(const std::vector<std::exception_ptr>& errors) {
  if (errors.empty())
    throw EInvalidOperation("ThrowFirstReportingTheRest: no error to raise");
  for (size_t index = 1; index < errors.size(); ++index) {
    try {
      std::rethrow_exception(errors[index]);
    } catch (...) {
      ReportUncaughtError();
    }
  }
  std::rethrow_exception(errors.front());
}

TUnreportedErrorsGathered::TUnreportedErrorsGathered() {
  const std::lock_guard<std::mutex> locked(uncaught_errors::reporter_lock);
  taken_over_ = std::exchange(uncaught_errors::gathering, this);
}

TUnreportedErrorsGathered::~TUnreportedErrorsGathered() {
  std::vector<std::exception_ptr> untaken;
  {
    const std::lock_guard<std::mutex> locked(uncaught_errors::reporter_lock);
    uncaught_errors::gathering = taken_over_;
    untaken.swap(errors_);
    if (taken_over_ != nullptr) {
      try {
        taken_over_->errors_.insert(taken_over_->errors_.end(), untaken.begin(), untaken.end());
        untaken.clear();
      } catch (...) {
        // No memory left to hand them on: they are written below.
      }
    }
  }
  TellEachError(untaken, WriteUncaughtErrorLine);
}

std::vector<std::exception_ptr> TUnreportedErrorsGathered::Take() {
  const std::lock_guard<std::mutex> locked(uncaught_errors::reporter_lock);
  return std::exchange(errors_, {});
}
