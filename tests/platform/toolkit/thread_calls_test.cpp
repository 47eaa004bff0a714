// The calls other threads hand to the GUI thread (Synchronize, Queue, a
// thread's OnTerminate) run in the application's own loop and in every
// modal loop a program runs, in the order they were handed over, without
// the program calling CheckSynchronize; an error of one that nobody waits
// for is reported once, as any error of the loop; and a program that ends
// while calls wait neither hangs nor runs them on what it freed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/thread.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/main_thread_wake.h"
#include "platform/toolkit/message_dialog.h"
#include "tests/platform/toolkit/form_fixture.h"
#include "tests/support/modal_script.h"

namespace thread_calls_test {

// Hands over, in this order, a queued call, a synchronised one and a
// queued one; its OnTerminate comes last. Each records its name on the GUI
// thread. `fail` names the one that raises, if any.
class THandingOver : public TThread {
 public:
  THandingOver(std::vector<std::string>& seen, std::string fail) : seen_(seen), fail_(std::move(fail)) {
    OnTerminate = [this](TObject*) { Record("OnTerminate"); };
  }
  ~THandingOver() override { TerminateAndWait(); }

  // What the synchronised call raised in this thread, if anything.
  std::string synchronize_error;

 protected:
  void Execute() override {
    Queue([this] { Record("Queue 1"); });
    try {
      Synchronize([this] { Record("Synchronize"); });
    } catch (const Exception& error) {
      synchronize_error = error.Message();
    }
    Queue([this] { Record("Queue 2"); });
  }

 private:
  void Record(const std::string& name) {
    seen_.push_back(name);
    if (name == fail_)
      throw Exception(name + " fehlgeschlagen");
  }

  std::vector<std::string>& seen_;
  std::string fail_;
};

const std::vector<std::string> kAllInOrder{"Queue 1", "Synchronize", "Queue 2", "OnTerminate"};

// Posts WM_NULL to the GUI thread once, when a bound far beyond any healthy
// run has passed, so that a loop that is never woken ends the test as a
// failure instead of hanging it.
class TWatchdog {
 public:
  TWatchdog() : thread_id_(GetCurrentThreadId()), thread_([this] { Watch(); }) {}
  ~TWatchdog() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    stop_.notify_all();
    thread_.join();
  }
  TWatchdog(const TWatchdog&) = delete;
  TWatchdog& operator=(const TWatchdog&) = delete;

  bool Fired() const { return fired_.load(); }

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    if (stop_.wait_for(lock, std::chrono::seconds(10), [this] { return stopped_; }))
      return;
    fired_ = true;
    PostThreadMessageW(thread_id_, WM_NULL, 0, 0);
  }

  DWORD thread_id_;
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopped_ = false;
  std::atomic<bool> fired_{false};
  std::thread thread_;
};

// The errors the application reports while it lives, through its
// OnException, in place of the handler set before.
class TReportedThroughOnException {
 public:
  TReportedThroughOnException() : previous_(Application->OnException) {
    Application->OnException = [this](TObject*, const Exception& error) { messages.push_back(error.Message()); };
  }
  ~TReportedThroughOnException() { Application->OnException = previous_; }
  TReportedThroughOnException(const TReportedThroughOnException&) = delete;
  TReportedThroughOnException& operator=(const TReportedThroughOnException&) = delete;

  std::vector<std::string> messages;

 private:
  TExceptionEvent previous_;
};

// A program's loop, as Run turns it: HandleMessage, which waits in Idle
// until a message comes. Only the wake-up can bring the calls' turn.
void RunLoopUntil(const std::function<bool()>& done, const TWatchdog& watchdog) {
  while (!done() && !watchdog.Fired())
    Application->HandleMessage();
}

TEST(ThreadCallsTest, HandedOverCallsRunInTheApplicationsOwnLoopInOrder) {
  form_fixture::Pump();
  std::vector<std::string> seen;
  THandingOver worker(seen, "");
  const TWatchdog watchdog;
  worker.Start();
  RunLoopUntil([&] { return seen.size() == kAllInOrder.size(); }, watchdog);
  EXPECT_FALSE(watchdog.Fired()) << "the loop was never woken for the calls";
  EXPECT_EQ(seen, kAllInOrder);

  // ProcessMessages, the loop a long task runs, runs them as well.
  seen.clear();
  THandingOver second(seen, "");
  second.Start();
  EXPECT_TRUE(form_fixture::PumpUntil([&] { return seen.size() == kAllInOrder.size(); }));
  EXPECT_EQ(seen, kAllInOrder);
}

// The wake-up's window is no top-level window of the thread: nothing that
// walks them (a modal loop disabling them, the system's activation order, a
// count of the program's objects) meets it.
TEST(ThreadCallsTest, TheWakeUpWindowIsNotAmongTheThreadsWindows) {
  GetApplication();
  struct TSearch {
    HWND wanted;
    bool listed;
  } search{MainThreadWakeUpWindow(), false};
  ASSERT_NE(search.wanted, nullptr);
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM param) -> BOOL {
        auto* state = reinterpret_cast<TSearch*>(param);
        state->listed = state->listed || window == state->wanted;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  EXPECT_FALSE(search.listed);
}

struct TModalCase {
  const char* name;
  // Shows the modal window; returns when it is closed.
  std::function<void()> show;
  // Closes it from inside its loop.
  std::function<void()> close;
};

void CloseThreadDialog() { PostMessageW(test_support::FindThreadDialog(), WM_COMMAND, IDOK, 0); }

// Inside a modal loop (a box, a dialog, a modal form) the calls run while it
// is up, in order, before it returns.
TEST(ThreadCallsTest, HandedOverCallsRunInsideModalLoops) {
  form_fixture::FormPtr<TForm> modal_form = form_fixture::MakeForm();
  const TModalCase cases[] = {
      {"the system's message box", [] { Application->MessageBox("Bitte warten", "Threadtest", MB_OK); },
       CloseThreadDialog},
      {"a message dialog", [] { MessageDlg("Bitte warten", mtInformation, TMsgDlgButtons{mbOK}); }, CloseThreadDialog},
      {"a modal form", [&modal_form] { modal_form->ShowModal(); }, [&modal_form] { modal_form->SetModalResult(mrOk); }},
  };
  for (const TModalCase& modal : cases) {
    SCOPED_TRACE(modal.name);
    form_fixture::Pump();
    std::vector<std::string> seen;
    THandingOver worker(seen, "");
    bool started = false;
    // Closed by the test's own bound too: a modal form does not close on
    // the script's Esc of last resort.
    int ticks_left = 150;
    test_support::RunWhileModal([&] {
      if (!started) {
        started = true;
        worker.Start();
        return false;
      }
      if (seen.size() < kAllInOrder.size() && --ticks_left > 0)
        return false;
      modal.close();
      return true;
    });
    modal.show();
    seen.push_back("closed");
    test_support::StopModalScript();
    std::vector<std::string> expected = kAllInOrder;
    expected.push_back("closed");
    EXPECT_EQ(seen, expected);
  }
}

// Nobody waits for a queued call or for OnTerminate: their errors are the
// loop's, reported once through OnException, and the calls after them run
// on. A synchronised call's error stays with the thread that waits for it.
TEST(ThreadCallsTest, AnErrorOfAHandedOverCallIsReportedOnceWhereNobodyWaits) {
  struct TErrorCase {
    const char* failing;
    std::vector<std::string> reported;
    std::string thread_gets;
  };
  const TErrorCase cases[] = {
      {"Queue 1", {"Queue 1 fehlgeschlagen"}, ""},
      {"OnTerminate", {"OnTerminate fehlgeschlagen"}, ""},
      {"Synchronize", {}, "Synchronize fehlgeschlagen"},
  };
  for (const TErrorCase& error_case : cases) {
    SCOPED_TRACE(error_case.failing);
    form_fixture::Pump();
    const TReportedThroughOnException reported;
    std::vector<std::string> seen;
    {
      THandingOver worker(seen, error_case.failing);
      const TWatchdog watchdog;
      worker.Start();
      RunLoopUntil([&] { return seen.size() == kAllInOrder.size(); }, watchdog);
      EXPECT_FALSE(watchdog.Fired());
      form_fixture::Pump();
      worker.WaitFor();
      EXPECT_EQ(worker.synchronize_error, error_case.thread_gets);
    }
    EXPECT_EQ(seen, kAllInOrder) << "every call ran, also those after the one that failed";
    EXPECT_EQ(reported.messages, error_case.reported);
  }
}

// The application ends while a worker's calls still wait: none of them
// runs on the forms it freed, the worker waiting in Synchronize goes on
// with an error instead of hanging, and the next application takes calls
// again.
TEST(ThreadCallsTest, AnApplicationThatEndsWithCallsWaitingNeitherHangsNorRunsThem) {
  form_fixture::Pump();
  auto* ending = new TApplication(nullptr);
  TApplication* previous = SetApplication(ending);
  auto* form = new TForm(ending);
  const TWeakRef<TForm> watched(form);
  bool ran_on_a_freed_form = false;
  bool ran = false;
  std::atomic<bool> queued{false};
  std::string waiter_got;
  std::thread worker([&] {
    TThread::Queue([&] {
      ran = true;
      ran_on_a_freed_form = watched.Get() == nullptr;
    });
    queued = true;
    try {
      TThread::Synchronize([&] { ran = true; });
    } catch (const EThread& error) {
      waiter_got = error.ClassName();
    }
  });
  while (!queued)
    std::this_thread::yield();
  delete ending;
  SetApplication(previous);
  // The next application's loop finds nothing of the ended one's.
  form_fixture::Pump();
  worker.join();
  EXPECT_EQ(waiter_got, "EThread");
  EXPECT_FALSE(ran);
  EXPECT_FALSE(ran_on_a_freed_form);

  std::vector<std::string> seen;
  THandingOver next(seen, "");
  next.Start();
  EXPECT_TRUE(form_fixture::PumpUntil([&] { return seen.size() == kAllInOrder.size(); }));
  EXPECT_EQ(seen, kAllInOrder);
}

}  // namespace thread_calls_test
