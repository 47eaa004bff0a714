// Errors that no caller can take go to the installed reporter, each once,
// and never leave the step that met them.
#include "platform/rtl/uncaught_errors.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "tests/support/reported_errors.h"

namespace uncaught_errors_test {

// Keeps what is reported for the test's length.
class UncaughtErrorsTest : public ::testing::Test {
 protected:
  const std::vector<std::string>& Reported() const { return reported_.Messages(); }

 private:
  test_support::TReportedErrors reported_;
};

// An object whose destructor runs a step that raises, as a handler reached
// from a destructor does.
struct TRaisingOnItsEnd {
  ~TRaisingOnItsEnd() {
    RunReportingErrors([] { throw Exception("beim Freigeben"); });
  }
};

TEST_F(UncaughtErrorsTest, AnErrorOfADestructorsStepIsReportedOnceAndGoesNoFurther) {
  { const TRaisingOnItsEnd freed; }
  EXPECT_EQ(Reported(), std::vector<std::string>{"beim Freigeben"});

  bool ran = false;
  RunReportingErrors([&ran] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_EQ(Reported().size(), 1u) << "a step that succeeds reports nothing";
}

// Destroyed while another error unwinds, the step's error is reported and
// the other one reaches its catch.
TEST_F(UncaughtErrorsTest, ADestructorsErrorWhileAnotherUnwindsLeavesThatOneWhole) {
  std::string caught;
  try {
    const TRaisingOnItsEnd freed;
    throw Exception("beim Laden");
  } catch (const Exception& error) {
    caught = error.Message();
  }
  EXPECT_EQ(caught, "beim Laden");
  EXPECT_EQ(Reported(), std::vector<std::string>{"beim Freigeben"});
}

TEST_F(UncaughtErrorsTest, TheFirstErrorIsRaisedAndTheOthersReportedInOrder) {
  const std::vector<std::exception_ptr> errors{std::make_exception_ptr(Exception("erster")),
                                               std::make_exception_ptr(Exception("zweiter")),
                                               std::make_exception_ptr(Exception("dritter"))};
  std::string raised;
  try {
    ThrowFirstReportingTheRest(errors);
  } catch (const Exception& error) {
    raised = error.Message();
  }
  EXPECT_EQ(raised, "erster");
  EXPECT_EQ(Reported(), (std::vector<std::string>{"zweiter", "dritter"}));

  EXPECT_THROW(ThrowFirstReportingTheRest({}), EInvalidOperation) << "no error is no success";
  EXPECT_EQ(Reported().size(), 2u);
}

// Errors met together as one failure: the first keeps its class, a repeat
// of its failure (its first paragraph) or a silent one is not counted, and
// nothing is left over to report.
TEST_F(UncaughtErrorsTest, TheFirstErrorIsRaisedCountingTheOtherFailures) {
  const auto followed = [](size_t count) { return std::to_string(count) + " weitere"; };
  const std::vector<std::exception_ptr> errors{
      std::make_exception_ptr(EConvertError("erster")), std::make_exception_ptr(Exception("erster\r\n\r\n3 weitere")),
      std::make_exception_ptr(EAbort("still")), std::make_exception_ptr(Exception("zweiter")),
      std::make_exception_ptr(Exception("dritter"))};
  std::string raised;
  try {
    ThrowFirstCountingTheRest(errors, followed);
  } catch (const EConvertError& error) {
    raised = error.Message();
  }
  EXPECT_EQ(raised, "erster\r\n\r\n2 weitere");

  const std::vector<std::exception_ptr> repeated{std::make_exception_ptr(EConvertError("erster")),
                                                 std::make_exception_ptr(EConvertError("erster"))};
  raised.clear();
  try {
    ThrowFirstCountingTheRest(repeated, followed);
  } catch (const EConvertError& error) {
    raised = error.Message();
  }
  EXPECT_EQ(raised, "erster") << "the same failure met again is that one";
  EXPECT_THROW(ThrowFirstCountingTheRest({}, followed), EInvalidOperation) << "no error is no success";
  EXPECT_TRUE(Reported().empty());
}

// A reporter that raises itself cannot end the process either: the error
// is written to the error output instead.
TEST_F(UncaughtErrorsTest, AFailingReporterLeavesTheErrorOnTheErrorOutput) {
  const TUncaughtErrorReporter kept =
      SetUncaughtErrorReporter([](std::exception_ptr) { throw Exception("Melden fehlgeschlagen"); });
  testing::internal::CaptureStderr();
  RunReportingErrors([] { throw Exception("beim Freigeben"); });
  const std::string output = testing::internal::GetCapturedStderr();
  SetUncaughtErrorReporter(kept);
  EXPECT_NE(output.find("beim Freigeben"), std::string::npos) << output;

  SetUncaughtErrorReporter(nullptr);
  testing::internal::CaptureStderr();
  RunReportingErrors([] { throw Exception("ohne Melder"); });
  const std::string unreported = testing::internal::GetCapturedStderr();
  SetUncaughtErrorReporter(kept);
  EXPECT_NE(unreported.find("ohne Melder"), std::string::npos) << unreported;
  EXPECT_TRUE(Reported().empty());
}

// The messages of `errors`, in order.
std::vector<std::string> MessagesOf(const std::vector<std::exception_ptr>& errors) {
  std::vector<std::string> messages;
  for (const std::exception_ptr& error : errors) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& caught) {
      messages.emplace_back(caught.what());
    }
  }
  return messages;
}

// A program's end gathers what nothing reports any more, on every thread,
// so that it tells it as its own failure; the innermost gathering hands
// what it still holds to the one it took over from, and the outermost
// writes it when it goes. Nothing is lost on the way.
TEST_F(UncaughtErrorsTest, AnEndGathersWhatNothingReportsAndWritesWhatItStillHoldsWhenItGoes) {
  const TUncaughtErrorReporter kept = SetUncaughtErrorReporter(nullptr);
  testing::internal::CaptureStderr();
  std::vector<std::string> taken;
  std::vector<std::string> handed_on;
  {
    TUnreportedErrorsGathered end;
    RunReportingErrors([] { throw Exception("ohne Melder"); });
    std::thread other([] {
      try {
        throw Exception("im anderen Faden");
      } catch (...) {
        TellUnreportedError(TErrorPlace::kObjectFreed);
      }
    });
    other.join();
    taken = MessagesOf(end.Take());
    EXPECT_TRUE(end.Take().empty()) << "taken once";
    {
      const TUnreportedErrorsGathered inner;
      RunReportingErrors([] { throw Exception("innen"); });
    }
    handed_on = MessagesOf(end.Take());
    RunReportingErrors([] { throw Exception("nicht abgeholt"); });
  }
  const std::string gathered_output = testing::internal::GetCapturedStderr();
  testing::internal::CaptureStderr();
  RunReportingErrors([] { throw Exception("danach"); });
  const std::string later_output = testing::internal::GetCapturedStderr();
  SetUncaughtErrorReporter(kept);

  EXPECT_EQ(taken, (std::vector<std::string>{"ohne Melder", "im anderen Faden"}));
  EXPECT_EQ(handed_on, std::vector<std::string>{"innen"});
  EXPECT_EQ(gathered_output, "error while an object was freed: nicht abgeholt\n");
  EXPECT_EQ(later_output, "error while an object was freed: danach\n");
  EXPECT_TRUE(Reported().empty());
}

// With nobody to report to, an error's line says where it was met: the
// others of several steps that all ran are no objects being freed, also
// when an end gathered them and never took them.
TEST_F(UncaughtErrorsTest, WithNobodyToReportToEachLineSaysWhereItsErrorWasMet) {
  const auto raise_first_of_two = [] {
    try {
      ThrowFirstReportingTheRest(
          {std::make_exception_ptr(Exception("erster")), std::make_exception_ptr(Exception("weiterer"))});
    } catch (const Exception&) {
      // The caller's error.
    }
  };
  struct TCase {
    const char* name;
    std::function<void()> meet;
  };
  const TCase cases[] = {
      {"written at once", raise_first_of_two},
      {"gathered by an end that never took it",
       [&raise_first_of_two] {
         const TUnreportedErrorsGathered end;
         raise_first_of_two();
       }},
  };
  const TUncaughtErrorReporter kept = SetUncaughtErrorReporter(nullptr);
  for (const TCase& each : cases) {
    SCOPED_TRACE(each.name);
    testing::internal::CaptureStderr();
    each.meet();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "error in a step that ran on after another error: weiterer\n");
  }
  SetUncaughtErrorReporter(kept);
}

}  // namespace uncaught_errors_test
