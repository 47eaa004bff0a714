// An error no caller can take (met in a destructor) is reported by the
// application of the moment once the thread takes its messages again, not
// inside the step that met it, also when it was met on another thread.
#include "platform/toolkit/uncaught_error_reports.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/uncaught_errors.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/held_messages.h"
#include "platform/toolkit/timer.h"
#include "platform/toolkit/utility_window.h"
#include "tests/app/message_box_text.h"
#include "tests/platform/toolkit/form_fixture.h"
#include "tests/platform/toolkit/raising_when_freed.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_finder.h"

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

// Met together, they make one report on the window's thread: the first in
// full and how many followed, each of which is on the error output, in the
// order they were met.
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
  testing::internal::CaptureStderr();
  form_fixture::Pump();
  const std::string output = testing::internal::GetCapturedStderr();
  EXPECT_EQ(reported_, std::vector<std::string>{"vorher\r\n\r\n(2 more errors followed at the same moment; the error "
                                                "output has each.)"});
  EXPECT_EQ(reporting_threads_, std::vector<DWORD>{GetCurrentThreadId()});
  EXPECT_EQ(output,
            "error while an object was freed: im anderen Faden\n"
            "error while an object was freed: unter dem Halt\n");
}

// A loop that raises in every destructor it runs (a list of columns freed,
// each with a raising handler) makes one report, not a box each: the
// program stays usable after one answer. A silent error (EAbort) is
// neither reported nor counted.
TEST_F(UncaughtErrorReportsTest, ManyErrorsAtOnceMakeOneReportWithTheFirstAndHowManyFollowed) {
  for (int item = 1; item <= 40; ++item)
    RunReportingErrors([item] {
      if (item == 2)
        throw EAbort("abgebrochen");
      throw Exception("Spalte " + std::to_string(item));
    });
  testing::internal::CaptureStderr();
  form_fixture::Pump();
  const std::string output = testing::internal::GetCapturedStderr();
  ASSERT_EQ(reported_.size(), 1u);
  EXPECT_EQ(reported_.front(),
            "Spalte 1\r\n\r\n(38 more errors followed at the same moment; the error output has each.)");
  std::string each_following;
  for (int item = 3; item <= 40; ++item)
    each_following += "error while an object was freed: Spalte " + std::to_string(item) + "\n";
  EXPECT_EQ(output, each_following);

  // What comes after the report is a report of its own, as before.
  RunReportingErrors([] { throw Exception("danach"); });
  form_fixture::Pump();
  EXPECT_EQ(reported_.back(), "danach");
  EXPECT_EQ(reported_.size(), 2u);
}

// The report's message cannot be posted when its window is gone (a program
// that destroys every window of its thread; a full queue does so too): the
// error is written at once, and the next one is posted again and reported
// by the loop.
TEST_F(UncaughtErrorReportsTest, AReportThatCannotBePostedIsWrittenAtOnceAndTheNextIsPostedAgain) {
  RunReportingErrors([] { throw Exception("zuerst"); });
  form_fixture::Pump();
  ASSERT_EQ(reported_, std::vector<std::string>{"zuerst"});
  HWND window = UncaughtErrorReportsWindow();
  ASSERT_NE(window, nullptr);
  DeallocateHWnd(window);

  testing::internal::CaptureStderr();
  RunReportingErrors([] { throw Exception("nicht zu melden"); });
  const std::string output = testing::internal::GetCapturedStderr();
  EXPECT_EQ(output, "error while an object was freed: nicht zu melden\n");
  EXPECT_FALSE(UncaughtErrorsWaiting());

  RunReportingErrors([] { throw Exception("wieder gemeldet"); });
  EXPECT_TRUE(UncaughtErrorsWaiting());
  form_fixture::Pump();
  EXPECT_EQ(reported_, (std::vector<std::string>{"zuerst", "wieder gemeldet"}));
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

// A form whose window procedure raises at kRaisingMessage, as a handler of
// one of its messages does.
class TRaisingForm : public TForm {
 public:
  static constexpr UINT kRaisingMessage = WM_USER + 77;
  using TForm::TForm;

 protected:
  void WndProc(TMessage& message) override {
    if (message.Msg == kRaisingMessage)
      throw Exception("im Fensterablauf");
    TForm::WndProc(message);
  }
};

// A window that outlives the application (DoneApplication) has nobody to
// report its handler's error to: it is written, not dropped.
TEST_F(UncaughtErrorReportsTest, AWindowProceduresErrorWithNoApplicationIsWritten) {
  const form_fixture::FormPtr<TRaisingForm> form = form_fixture::MakeForm<TRaisingForm>();
  HWND window = form->Handle();
  SetApplication(nullptr);
  testing::internal::CaptureStderr();
  SendMessageW(window, TRaisingForm::kRaisingMessage, 0, 0);
  const std::string output = testing::internal::GetCapturedStderr();
  SetApplication(&application_);
  EXPECT_EQ(output, "error while a window message was handled: im Fensterablauf\n") << "nothing was being freed";

  // With an application it is the application's to report, as before.
  SendMessageW(window, TRaisingForm::kRaisingMessage, 0, 0);
  EXPECT_EQ(reported_, std::vector<std::string>{"im Fensterablauf"});
}

// Each line on the error output says where its error was met, also for
// an error that waited for a report and followed another in it.
TEST_F(UncaughtErrorReportsTest, EachLineOnTheErrorOutputSaysWhereItsErrorWasMet) {
  const form_fixture::FormPtr<TRaisingForm> form = form_fixture::MakeForm<TRaisingForm>();
  HWND window = form->Handle();
  struct TCase {
    const char* name;
    std::function<void()> meet;
    std::string line;
  };
  const TCase cases[] = {
      {"a held message's handler, handed over after the application went",
       [&] {
         {
           const TSentMessageHold hold;
           SendMessageW(window, TRaisingForm::kRaisingMessage, 0, 0);
         }
         SetApplication(nullptr);
         test_support::PumpMessagesUntilIdle();
         SetApplication(&application_);
       },
       "error while a window message was handled: im Fensterablauf\n"},
      {"a step that ran on after another's error, in a report with the first",
       [] {
         RunReportingErrors([] { throw Exception("beim Freigeben"); });
         try {
           ThrowFirstReportingTheRest(
               {std::make_exception_ptr(Exception("erster")), std::make_exception_ptr(Exception("weiterer"))});
         } catch (const Exception&) {
           // The caller's error.
         }
         form_fixture::Pump();
       },
       "error in a step that ran on after another error: weiterer\n"},
  };
  for (const TCase& each : cases) {
    SCOPED_TRACE(each.name);
    testing::internal::CaptureStderr();
    each.meet();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), each.line);
  }
}

// A program words the count of the errors that followed the first in its
// own language, as its other texts; without, the toolkit's words stand.
TEST_F(UncaughtErrorReportsTest, TheCountOfTheErrorsThatFollowedIsWordedAsTheProgramWordsIt) {
  const TFollowingErrorsWording toolkits =
      SetFollowingErrorsWording([](size_t following) { return "Es folgten " + std::to_string(following) + "."; });
  testing::internal::CaptureStderr();
  for (const char* error : {"eins", "zwei", "drei"})
    RunReportingErrors([error] { throw Exception(error); });
  form_fixture::Pump();
  SetFollowingErrorsWording(toolkits);
  RunReportingErrors([] { throw Exception("vier"); });
  RunReportingErrors([] { throw Exception("fünf"); });
  form_fixture::Pump();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(reported_, (std::vector<std::string>{"eins\r\n\r\nEs folgten 2.",
                                                 "vier\r\n\r\n(1 more error followed at the same moment; the "
                                                 "error output has it.)"}));
}

// The program's OnException raises in turn while it reports an error met
// in a callback the system runs. Its error must not unwind through the
// system's code (DispatchMessage, SendMessage, which the caller of the
// loop would meet): the last resort, the error box, tells it.
TEST_F(UncaughtErrorReportsTest, AnErrorThatOnExceptionRaisesIsShownInTheBoxAndUnwindsNoFurther) {
  const form_fixture::FormPtr<TRaisingForm> form = form_fixture::MakeForm<TRaisingForm>();
  HWND window = form->Handle();
  HWND utility = AllocateHWnd([](TMessage& message) {
    if (message.Msg == TRaisingForm::kRaisingMessage)
      throw Exception("im Fensterablauf");
  });
  application_.SetTitle("Letzter Ausweg");
  application_.OnException = [this](TObject*, const Exception& error) {
    reported_.push_back(error.Message());
    throw Exception("OnException gescheitert");
  };
  struct TCase {
    const char* name;
    std::function<void()> meet;
  };
  const TCase cases[] = {
      {"a control's window procedure", [window] { SendMessageW(window, TRaisingForm::kRaisingMessage, 0, 0); }},
      {"a hidden window's (a timer's) procedure",
       [utility] { SendMessageW(utility, TRaisingForm::kRaisingMessage, 0, 0); }},
      {"a held message's, handed over after the hold",
       [window] {
         {
           const TSentMessageHold hold;
           SendMessageW(window, TRaisingForm::kRaisingMessage, 0, 0);
         }
         form_fixture::Pump();
       }},
      {"the report of an error met in a destructor",
       [] {
         RunReportingErrors([] { throw Exception("im Fensterablauf"); });
         form_fixture::Pump();
       }},
  };
  for (const TCase& each : cases) {
    SCOPED_TRACE(each.name);
    reported_.clear();
    std::vector<std::string> boxes;
    TTimer answerer(nullptr);
    answerer.SetInterval(20);
    answerer.SetOnTimer([&boxes](TObject*) {
      HWND box = test_support::FindTopLevelWindowByTitle("Letzter Ausweg");
      if (box == nullptr)
        return;
      boxes.push_back(MessageBoxText(box));
      PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    std::string escaped;
    testing::internal::CaptureStderr();
    try {
      each.meet();
    } catch (const Exception& error) {
      escaped = error.Message();
    }
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(escaped, "");
    EXPECT_EQ(reported_, std::vector<std::string>{"im Fensterablauf"});
    EXPECT_EQ(boxes, std::vector<std::string>{"OnException gescheitert."});
    EXPECT_EQ(output, "");
  }
  DeallocateHWnd(utility);
}

using raising_when_freed::TRaisingWhenFreed;

// How often `part` stands in `text`.
size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    ++count;
  return count;
}

// Whether the error output holds each of `lines` exactly once.
testing::Matcher<const std::string&> HasEachOnce(std::vector<std::string> lines) {
  return testing::Truly([lines](const std::string& output) {
    return std::all_of(lines.begin(), lines.end(),
                       [&output](const std::string& line) { return CountOf(output, line + "\n") == 1; });
  });
}

// An error met in a destructor after the last message loop waits for a
// report no loop takes. It is told all the same, once, when the
// application goes or, with the application alive, when the process ends.
// Each case runs in a process of its own, whose error output is read.
TEST(UncaughtErrorReportsDeathTest, AnErrorMetWhenNoLoopComesAgainIsWrittenOnce) {
  EXPECT_EXIT(
      {
        // The program's own application, freed by DoneApplication after
        // its loop: a form's OnDestroy raises, and a component of the form
        // raises in its destructor.
        auto* form = new TForm(GetApplication());
        form->OnDestroy = [](TObject*) { throw Exception("OnDestroy gescheitert"); };
        new TRaisingWhenFreed(form, "BeforeClose gescheitert");
        form->Handle();
        DoneApplication();
        // What a module's end meets after the application went.
        { const TRaisingWhenFreed after(nullptr, "nach der Anwendung"); }
        // Past the process's own end, which tells what still waits: all
        // of it was told already.
        std::_Exit(0);
      },
      testing::ExitedWithCode(0),
      HasEachOnce({"error while an object was freed: OnDestroy gescheitert",
                   "error while an object was freed: BeforeClose gescheitert",
                   "error while an object was freed: nach der Anwendung"}));
  EXPECT_EXIT(
      {
        // The application stays to the process's end, with the error kept.
        GetApplication();
        { const TRaisingWhenFreed freed(nullptr, "am Prozessende"); }
        std::exit(0);
      },
      testing::ExitedWithCode(0), HasEachOnce({"error while an object was freed: am Prozessende"}));
}

}  // namespace uncaught_error_reports_test
