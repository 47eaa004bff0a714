// An error no caller can take (met in a destructor) is reported by the
// application of the moment once the thread takes its messages again, not
// inside the step that met it, also when it was met on another thread.
#include "platform/toolkit/uncaught_error_reports.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/uncaught_errors.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/held_messages.h"
#include "tests/platform/toolkit/form_fixture.h"
#include "tests/support/message_pump.h"

namespace uncaught_error_reports_test {

class UncaughtErrorReportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetApplication(&application_);
    application_.OnException = [this](TObject*, const Exception& error) {
      reported_.push_back(error.Message());
      reporting_threads_.push_back(GetCurrentThreadId());
    };
    form_fixture::Pump();
  }
  void TearDown() override { SetApplication(previous_); }

  TApplication application_{nullptr};
  TApplication* previous_ = nullptr;
  std::vector<std::string> reported_;
  std::vector<DWORD> reporting_threads_;
};

TEST_F(UncaughtErrorReportsTest, AnErrorIsReportedOnceTheMessageLoopRunsAndOnlyOnce) {
  RunReportingErrors([] { throw Exception("beim Freigeben"); });
  EXPECT_TRUE(reported_.empty()) << "no report inside the step that met it";
  EXPECT_TRUE(UncaughtErrorsWaiting());
  form_fixture::Pump();
  EXPECT_EQ(reported_, std::vector<std::string>{"beim Freigeben"});
  EXPECT_FALSE(UncaughtErrorsWaiting());
  form_fixture::Pump();
  EXPECT_EQ(reported_.size(), 1u);
}

TEST_F(UncaughtErrorReportsTest, ErrorsOfOtherThreadsAndOfAHoldAreReportedOnTheWindowsThreadInOrder) {
  RunReportingErrors([] { throw Exception("vorher"); });
  std::thread other([] { RunReportingErrors([] { throw Exception("im anderen Faden"); }); });
  other.join();
  {
    const TSentMessageHold hold;
    RunReportingErrors([] { throw Exception("unter dem Halt"); });
    // A pass of answers under the hold takes no posted message.
    AnswerSentMessagesUnderHold();
    EXPECT_TRUE(reported_.empty());
  }
  form_fixture::Pump();
  EXPECT_EQ(reported_, (std::vector<std::string>{"vorher", "im anderen Faden", "unter dem Halt"}));
  EXPECT_EQ(reporting_threads_, std::vector<DWORD>(3, GetCurrentThreadId()));
}

// Without an application the error is not lost: it is written to the error
// output.
TEST_F(UncaughtErrorReportsTest, WithoutAnApplicationTheErrorGoesToTheErrorOutput) {
  RunReportingErrors([] { throw Exception("ohne Anwendung"); });
  SetApplication(nullptr);
  testing::internal::CaptureStderr();
  // A bare loop: the toolkit's would make an application.
  test_support::PumpMessagesUntilIdle();
  const std::string output = testing::internal::GetCapturedStderr();
  SetApplication(&application_);
  EXPECT_NE(output.find("ohne Anwendung"), std::string::npos) << output;
  EXPECT_TRUE(reported_.empty());
}

}  // namespace uncaught_error_reports_test
