/*
 * Checks how the toolkit handles exceptions, timers, hidden windows and queued messages, using
 * live windows and a running message loop. A reported exception goes to OnException when that is
 * set and otherwise to an error box. Tests that click a form install their own application with
 * SetApplication first and put the previous one back at the end. Waiting is done by pumping
 * messages, since timers fire only while a loop runs. The fixture collects reported texts in
 * told_, so that repeats within a press can be counted.
 */
#include "platform/toolkit/application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolkit/form.h"
#include "platform/toolkit/timer.h"
#include "platform/toolkit/utility_window.h"
#include "tests/platform/toolkit/form_fixture.h"
#include "tests/support/input.h"
#include "tests/support/window_finder.h"

namespace {

TEST(ApplicationTest, HandleExceptionReportsThroughOnException) {
  TApplication application(nullptr);
  std::string seen;
  TObject* seen_sender = nullptr;
  application.OnException = [&](TObject* sender, const Exception& error) {
    seen = error.Message();
    seen_sender = sender;
  };
  // HandleException takes no exception as an argument, so it has to be called inside the catch
  // block, while the exception is still the current one.
  try {
    throw EConvertError("kaputt");
  } catch (...) {
    application.HandleException(&application);
  }
  EXPECT_EQ(seen, "kaputt");
  EXPECT_EQ(seen_sender, &application);
  // Cleared so that the empty text below proves EAbort was not reported, instead of showing the
  // old "kaputt".
  seen.clear();
  try {
    throw EAbort("silent");
  } catch (...) {
    application.HandleException(nullptr);
  }
  EXPECT_EQ(seen, "");
  try {
    throw std::runtime_error("plain");
  } catch (...) {
    application.HandleException(nullptr);
  }
  EXPECT_EQ(seen, "plain");
}

TEST(ApplicationTest, ExceptionsInHandlersShowAnErrorBoxAndTheLoopGoesOn) {
  TApplication application(nullptr);
  application.SetTitle("Fehlertest");
  TApplication* previous = SetApplication(&application);
  auto form = form_fixture::MakeForm();
  form->OnClick = [](TObject*) { throw Exception("Fehler im Klick"); };
  form_fixture::ShowAndSettle(*form);
  std::string box_text;
  // The error box blocks the click until it is closed, so a timer closes it from inside the box's
  // own message loop. A tick that finds no box waits for the next.
  TTimer closer(nullptr);
  closer.SetInterval(50);
  closer.SetOnTimer([&](TObject*) {
    HWND box = test_support::FindTopLevelWindowByTitle("Fehlertest");
    if (box == nullptr)
      return;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM data) -> BOOL {
          char text[256];
          GetWindowTextA(child, text, sizeof(text));
          if (std::string(text).find("Fehler") != std::string::npos)
            *reinterpret_cast<std::string*>(data) = text;
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&box_text));
    // IDOK is what the box gets from its OK button. Posting it lets the timer handler return
    // before the box closes.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  // The click's exception is caught by the window procedure and shown.
  SendMessageW(form->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(form->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  // The box adds a full stop to the message, which was thrown without one.
  EXPECT_EQ(box_text, "Fehler im Klick.");
  SetApplication(previous);
}

TEST(ApplicationTest, TimerFiresOnlyWithAHandlerAndWhileEnabled) {
  TTimer timer(nullptr);
  EXPECT_FALSE(timer.Running());  // no handler, no system timer
  int ticks = 0;
  timer.SetInterval(10);
  // Setting the handler is enough to start the timer: it is enabled from the start and now has an
  // interval and a handler.
  timer.SetOnTimer([&](TObject*) { ++ticks; });
  EXPECT_TRUE(timer.Running());
  EXPECT_TRUE(form_fixture::PumpUntil([&] { return ticks >= 3; }));
  timer.SetEnabled(false);
  const int stopped_at = ticks;
  form_fixture::Pump(100);
  EXPECT_EQ(ticks, stopped_at);
  timer.SetEnabled(true);
  timer.SetInterval(0);
  EXPECT_FALSE(timer.Running());
}

TEST(ApplicationTest, ATimerMayFreeItselfInItsHandler) {
  auto* timer = new TTimer(nullptr);
  bool fired = false;
  timer->SetInterval(10);
  timer->SetOnTimer([&](TObject* sender) {
    // Set before the delete, because the closure may be destroyed together with the timer that
    // holds it.
    fired = true;
    delete static_cast<TTimer*>(sender);
  });
  EXPECT_TRUE(form_fixture::PumpUntil([&] { return fired; }));
  form_fixture::Pump(50);
}

TEST(ApplicationTest, HiddenWindowsCallTheirMethod) {
  UINT last = 0;
  HWND window = nullptr;
  window = AllocateHWnd([&](TMessage& message) {
    last = message.Msg;
    if (message.Msg == WM_APP + 7)
      message.Result = 42;
    else
      CallDefaultWindowProc(window, message);
  });
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(SendMessageW(window, WM_APP + 7, 0, 0), 42);
  EXPECT_EQ(last, static_cast<UINT>(WM_APP + 7));
  EXPECT_FALSE(IsWindowVisible(window));
  DeallocateHWnd(window);
  EXPECT_FALSE(IsWindow(window));
  DeallocateHWnd(nullptr);
}

TEST(ApplicationTest, ProcessMessagesHandlesWhatIsQueued) {
  TApplication application(nullptr);
  int handled = 0;
  HWND window = nullptr;
  window = AllocateHWnd([&](TMessage& message) {
    if (message.Msg == WM_APP + 1)
      ++handled;
    else
      CallDefaultWindowProc(window, message);
  });
  PostMessageW(window, WM_APP + 1, 0, 0);
  PostMessageW(window, WM_APP + 1, 0, 0);
  application.ProcessMessages();
  EXPECT_EQ(handled, 2);
  EXPECT_FALSE(application.Terminated());
  DeallocateHWnd(window);
}

// An application of the test's own that notes what it tells.
class ToldPerPressTest : public ::testing::Test {
 protected:
  // application_ is declared before previous_, so it is fully built when this initialiser installs
  // it.
  ToldPerPressTest() : previous_(SetApplication(&application_)) {
    application_.OnException = [this](TObject*, const Exception& error) { told_.push_back(error.Message()); };
  }
  ~ToldPerPressTest() override { SetApplication(previous_); }

  // Tells `text` as a handler's caller does.
  void Tell(const char* text) {
    try {
      throw Exception(text);
    } catch (...) {
      application_.HandleException(&application_);
    }
  }

  TApplication application_{nullptr};
  TApplication* previous_;
  std::vector<std::string> told_;
};

// One press that meets one failure twice (a load the press begins with,
// then the press's own move) tells it once; the next press tells it again,
// and what no press of the user's caused is told each time.
TEST_F(ToldPerPressTest, AFailureMetTwiceInOnePressIsToldOnceForThatPress) {
  auto form = form_fixture::MakeForm();
  // Four calls leave two entries: the second repeats the first, the third begins with the same
  // text followed by a blank line, and the fourth is a new failure.
  form->OnClick = [&](TObject*) {
    Tell("Kein Wechsel");
    Tell("Kein Wechsel");
    // A load's report of the same failure, with the errors that followed.
    Tell("Kein Wechsel\r\n\r\nBeim Laden folgte ein weiterer Fehler; die nicht lesbaren Werte bleiben leer.");
    Tell("Anderer Fehler");
  };
  form_fixture::ShowAndSettle(*form);

  test_support::InputClick(form->Handle(), POINT{20, 20});
  ASSERT_TRUE(form_fixture::PumpUntil([&] { return told_.size() >= 2; }));
  // Two entries end the wait above; the extra 100 ms let a wrong third one arrive before the
  // comparison.
  form_fixture::Pump(100);
  EXPECT_EQ(told_, (std::vector<std::string>{"Kein Wechsel", "Anderer Fehler"}));

  told_.clear();
  test_support::InputClick(form->Handle(), POINT{20, 20});
  ASSERT_TRUE(form_fixture::PumpUntil([&] { return told_.size() >= 2; }));
  form_fixture::Pump(100);
  EXPECT_EQ(told_, (std::vector<std::string>{"Kein Wechsel", "Anderer Fehler"})) << "the next press tells again";

  told_.clear();
  TTimer program(nullptr);
  program.SetInterval(10);
  program.SetOnTimer([&](TObject*) {
    // Switched off first so that the handler runs once and leaves exactly two entries.
    program.SetEnabled(false);
    Tell("Kein Wechsel");
    Tell("Kein Wechsel");
  });
  ASSERT_TRUE(form_fixture::PumpUntil([&] { return told_.size() >= 2; }));
  EXPECT_EQ(told_, (std::vector<std::string>{"Kein Wechsel", "Kein Wechsel"})) << "no press: told each time";
  form.reset();
}

// A modal form that a press opens begins anew: a press inside it tells its
// failure, whatever the press around it told.
TEST_F(ToldPerPressTest, APressInsideAModalFormIsAnActionOfItsOwn) {
  auto dialog = form_fixture::MakeForm(200, 100);
  dialog->SetLeft(400);
  dialog->OnClick = [&](TObject*) {
    Tell("Kein Wechsel");
    dialog->SetModalResult(mrOk);
  };
  TTimer user(nullptr);
  // Off before the handler is set, or the timer would start now and not when the press enables it.
  user.SetEnabled(false);
  user.SetInterval(50);
  // Plays the user: ShowModal holds up the click handler until the dialog closes, so the click on
  // the dialog must come from a timer, once the dialog is active.
  user.SetOnTimer([&](TObject*) {
    if (!dialog->Active())
      return;
    user.SetEnabled(false);
    test_support::InputClick(dialog->Handle(), POINT{20, 20});
  });
  auto form = form_fixture::MakeForm();
  form->OnClick = [&](TObject*) {
    Tell("Kein Wechsel");
    user.SetEnabled(true);
    dialog->ShowModal();
    // Back in the first press, which has already told this text, so three calls leave two entries.
    Tell("Kein Wechsel");
  };
  form_fixture::ShowAndSettle(*form);

  test_support::InputClick(form->Handle(), POINT{20, 20});
  ASSERT_TRUE(form_fixture::PumpUntil([&] { return told_.size() >= 2; }));
  form_fixture::Pump(100);
  EXPECT_EQ(told_, (std::vector<std::string>{"Kein Wechsel", "Kein Wechsel"}))
      << "the press before and in the modal form; the first press's second failure not again";
  form.reset();
  dialog.reset();
}

}  // namespace
