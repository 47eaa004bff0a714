#pragma once
// Errors that no caller can take. A destructor that gives its object's last
// notices (a data link leaving its dataset, a relation leaving its details,
// a view leaving its grid) can reach a program's handler; an error that left
// the destructor would end the process. Such a step runs through
// RunReportingErrors, and its error goes to the reporter the program
// installed: the toolkit's application reports it once the thread takes its
// messages again, outside the destructor. With none installed, it is written
// as one line to the error output, so that it is never lost without a word.

#include <exception>
#include <functional>
#include <vector>

using TUncaughtErrorReporter = std::function<void(std::exception_ptr error)>;

// Installs `reporter` (empty: none) for every thread and returns the one
// installed before.
TUncaughtErrorReporter SetUncaughtErrorReporter(TUncaughtErrorReporter reporter);

// Reports the error being handled (call from a catch block) to the installed
// reporter. Never raises: a reporter that fails writes the line instead.
void ReportUncaughtError() noexcept;

// Writes the error being handled (call from a catch block) as one line to
// the error output: what is done with none installed.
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
