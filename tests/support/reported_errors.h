#pragma once
// Keeps the messages of the errors reported where no caller could take
// them (platform/rtl/uncaught_errors.h) while it lives, in place of the
// reporter installed before, which it puts back.

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/uncaught_errors.h"

namespace test_support {

class TReportedErrors {
 public:
  TReportedErrors() {
    previous_ = SetUncaughtErrorReporter([this](std::exception_ptr error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& caught) {
        messages_.emplace_back(caught.what());
      }
    });
  }
  ~TReportedErrors() { SetUncaughtErrorReporter(std::move(previous_)); }
  TReportedErrors(const TReportedErrors&) = delete;
  TReportedErrors& operator=(const TReportedErrors&) = delete;

  const std::vector<std::string>& Messages() const { return messages_; }

 private:
  TUncaughtErrorReporter previous_;
  std::vector<std::string> messages_;
};

}  // namespace test_support
