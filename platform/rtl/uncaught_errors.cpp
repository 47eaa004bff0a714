#include "platform/rtl/uncaught_errors.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

#include "platform/rtl/exception_text.h"
#include "platform/rtl/exceptions.h"

namespace uncaught_errors {

// At namespace scope, so that both outlive every object a program makes:
// a destructor that runs at the process's end may still report.
std::mutex reporter_lock;
TUncaughtErrorReporter installed_reporter;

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
    // The reporter failed: the line below still tells the error.
  }
  WriteUncaughtErrorLine();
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
