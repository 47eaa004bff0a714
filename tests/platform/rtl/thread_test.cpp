#include "platform/rtl/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/reported_errors.h"

namespace {

// Polls `done` (running the main thread's synchronized calls in between)
// until it holds or a bound far beyond any healthy run has passed, so that
// a thread that never gets there fails the test instead of hanging it.
bool WaitUntil(const std::function<bool()>& done) {
  constexpr uint64_t kBoundMs = 30000;
  const uint64_t start = TThread::GetTickCount64();
  while (!done()) {
    if (TThread::GetTickCount64() - start > kBoundMs)
      return false;
    CheckSynchronize(1);
  }
  return true;
}

// Counts until told to stop; reports through Synchronize on the way.
class TCounter : public TThread {
 public:
  ~TCounter() override { TerminateAndWait(); }
  std::atomic<int> rounds{0};
  std::vector<uint32_t> synchronized_on;

 protected:
  void Execute() override {
    Synchronize([this] { synchronized_on.push_back(CurrentThreadId()); });
    while (!Terminated()) {
      ++rounds;
      Sleep(1);
    }
    SetReturnValue(rounds.load() > 0 ? 7 : 0);
  }
};

class TFailing : public TThread {
 protected:
  void Execute() override { throw std::runtime_error("boom"); }
};

class TSelfFreeing : public TThread {
 public:
  explicit TSelfFreeing(std::atomic<bool>* freed) : freed_(freed) { SetFreeOnTerminate(true); }
  ~TSelfFreeing() override { freed_->store(true); }

 protected:
  void Execute() override {}

 private:
  std::atomic<bool>* freed_;
};

TEST(ThreadTest, RunsSuspendedUntilStartedAndStopsOnTerminate) {
  TCounter counter;
  EXPECT_FALSE(counter.Started());
  TThread::Sleep(5);
  EXPECT_EQ(counter.rounds.load(), 0);
  counter.Start();
  EXPECT_THROW(counter.Start(), EInvalidOperation);
  ASSERT_TRUE(WaitUntil([&] { return counter.rounds.load() >= 3; }));
  counter.Terminate();
  EXPECT_EQ(counter.WaitFor(), 7);
  EXPECT_TRUE(counter.Finished());
  EXPECT_NE(counter.ThreadID(), MainThreadID());
  // The synchronized call ran on the main thread.
  EXPECT_EQ(counter.synchronized_on, std::vector<uint32_t>{MainThreadID()});
}

TEST(ThreadTest, OnTerminateRunsOnTheMainThreadWhileWaiting) {
  TFailing failing;
  uint32_t terminated_on = 0;
  TObject* sender = nullptr;
  failing.OnTerminate = [&](TObject* s) {
    sender = s;
    terminated_on = TThread::CurrentThreadId();
  };
  failing.Start();
  failing.WaitFor();
  EXPECT_EQ(sender, &failing);
  EXPECT_EQ(terminated_on, MainThreadID());
  ASSERT_TRUE(failing.FatalException());
  EXPECT_THROW(std::rethrow_exception(failing.FatalException()), std::runtime_error);
}

TEST(ThreadTest, FreeOnTerminateDeletesTheThreadObject) {
  std::atomic<bool> freed{false};
  auto* thread = new TSelfFreeing(&freed);
  thread->Start();
  EXPECT_TRUE(WaitUntil([&] { return freed.load(); })) << "the thread object was never freed";
}

TEST(ThreadTest, SynchronizeOnTheMainThreadRunsAtOnceAndPassesExceptions) {
  int calls = 0;
  TThread::Synchronize([&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(IsMainThread());
  EXPECT_THROW(TThread::Synchronize([] { throw std::runtime_error("x"); }), std::runtime_error);
  TThread::Queue([&] { ++calls; });
  EXPECT_TRUE(CheckSynchronize());
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(CheckSynchronize());
}

// Hands `call` over from a thread of its own, as a worker does, and waits
// until it is queued.
void QueueFromWorker(std::function<void()> call) {
  std::thread worker([&call] { TThread::Queue(std::move(call)); });
  worker.join();
}

// A call that runs a message loop of its own (a box) runs the calls queued
// behind it inside that loop: they run there, in the order they were
// handed over, each once, and the loop outside finds nothing left.
TEST(ThreadTest, QueuedCallsRunInOrderAlsoInsideALoopThatACallRuns) {
  std::vector<std::string> seen;
  QueueFromWorker([&seen] {
    seen.push_back("A begins");
    CheckSynchronize();
    seen.push_back("A ends");
  });
  QueueFromWorker([&seen] { seen.push_back("B"); });
  QueueFromWorker([&seen] { seen.push_back("C"); });
  EXPECT_TRUE(CheckSynchronize());
  EXPECT_EQ(seen, (std::vector<std::string>{"A begins", "B", "C", "A ends"}));
  EXPECT_FALSE(CheckSynchronize());
}

// Nobody waits for a queued call: its error is the loop's that runs it,
// raised once, after the call is done; the calls behind it keep their turn.
// Synchronize's error stays with the thread that waits.
TEST(ThreadTest, AQueuedCallsErrorIsRaisedToTheLoopOnceAndTheRestRunAfter) {
  std::vector<std::string> seen;
  QueueFromWorker([&seen] { seen.push_back("before"); });
  QueueFromWorker([] { throw Exception("Aufruf fehlgeschlagen"); });
  QueueFromWorker([&seen] { seen.push_back("after"); });
  std::string raised;
  try {
    CheckSynchronize();
  } catch (const Exception& error) {
    raised = error.Message();
  }
  EXPECT_EQ(raised, "Aufruf fehlgeschlagen");
  EXPECT_EQ(seen, std::vector<std::string>{"before"});
  EXPECT_TRUE(CheckSynchronize());
  EXPECT_EQ(seen, (std::vector<std::string>{"before", "after"}));
  EXPECT_FALSE(CheckSynchronize()) << "the error is told once";

  std::string waiter_got;
  std::thread waiter([&waiter_got] {
    try {
      TThread::Synchronize([] { throw Exception("für den Wartenden"); });
    } catch (const Exception& error) {
      waiter_got = error.Message();
    }
  });
  ASSERT_TRUE(WaitUntil([&] { return !waiter_got.empty(); }));
  waiter.join();
  EXPECT_EQ(waiter_got, "für den Wartenden");
}

class TNotifying : public TThread {
 protected:
  void Execute() override {}
};

// OnTerminate runs on the main thread after the thread's work is done: its
// error is the main thread's loop's (WaitFor reports it as the loop does,
// once the thread is joined), not the thread's FatalException, nor the
// waiter's.
TEST(ThreadTest, OnTerminatesErrorIsReportedOnTheMainThreadNotKeptAsTheThreads) {
  test_support::TReportedErrors reported;
  TNotifying thread;
  thread.OnTerminate = [](TObject*) { throw Exception("OnTerminate fehlgeschlagen"); };
  thread.Start();
  EXPECT_NO_THROW(thread.WaitFor());
  EXPECT_EQ(reported.Messages(), std::vector<std::string>{"OnTerminate fehlgeschlagen"});
  EXPECT_TRUE(thread.Finished());
  EXPECT_FALSE(thread.FatalException());
  EXPECT_FALSE(CheckSynchronize());
}

// Returns its value only after the main thread has run a call that
// another thread queued, and that raises.
class TReturningAfterAFailingCall : public TThread {
 protected:
  void Execute() override {
    std::atomic<bool> ran{false};
    std::thread other([&ran] {
      TThread::Queue([&ran] {
        ran = true;
        throw Exception("fremder Aufruf fehlgeschlagen");
      });
    });
    other.join();
    while (!ran.load())
      Sleep(1);
    SetReturnValue(42);
  }
};

// The main thread waits for one thread while the calls queued by others
// run: an error of one of them is no part of the waited thread's result.
// The waiter gets the return value; the errors are reported once each, as
// the loop would report them, and none is raised again later.
TEST(ThreadTest, WaitForKeepsTheReturnValueAndReportsTheErrorsOfCallsRunMeanwhile) {
  test_support::TReportedErrors reported;
  TReturningAfterAFailingCall thread;
  thread.OnTerminate = [](TObject*) { throw Exception("OnTerminate fehlgeschlagen"); };
  thread.Start();
  int32_t returned = -1;
  EXPECT_NO_THROW(returned = thread.WaitFor());
  EXPECT_EQ(returned, 42);
  EXPECT_EQ(reported.Messages(),
            (std::vector<std::string>{"fremder Aufruf fehlgeschlagen", "OnTerminate fehlgeschlagen"}));
  EXPECT_FALSE(thread.FatalException());
  EXPECT_FALSE(CheckSynchronize());
  EXPECT_EQ(thread.WaitFor(), 42) << "a second wait gives the value again";
  EXPECT_EQ(reported.Messages().size(), 2u);
}

// A destructor waits for its thread with TerminateAndWait: an error of a
// call that runs meanwhile cannot leave the destructor, and is reported.
TEST(ThreadTest, TerminateAndWaitReportsAnErrorOfACallRunWhileWaiting) {
  test_support::TReportedErrors reported;
  {
    TNotifying thread;
    thread.OnTerminate = [](TObject*) { throw Exception("beim Warten"); };
    thread.Start();
    thread.TerminateAndWait();
  }
  EXPECT_EQ(reported.Messages(), std::vector<std::string>{"beim Warten"});
}

// Holds a count of the calls that ran and of the objects a dropped call
// frees, as a form the calls work on would be.
struct TCallTarget {
  int ran = 0;
};

// The application ends: the calls that wait are dropped, not run into what
// goes; a thread waiting in Synchronize goes on with an error instead of
// hanging, and so does one that hands a call over afterwards, until a new
// application accepts them again.
TEST(ThreadTest, RefusedCallsAreDroppedAndWaitingThreadsReleased) {
  auto target = std::make_shared<TCallTarget>();
  std::weak_ptr<TCallTarget> watched = target;
  QueueFromWorker([target] { ++target->ran; });
  target.reset();

  // The wake-up tells when the waiter's call is queued.
  std::atomic<bool> handed_over{false};
  std::function<void()> wake_before = SetWakeMainThread([&handed_over] { handed_over = true; });
  std::string waiter_got;
  std::thread waiter([&] {
    try {
      TThread::Synchronize([] {});
    } catch (const EThread& error) {
      waiter_got = error.ClassName();
    }
  });
  while (!handed_over)
    std::this_thread::yield();
  SetWakeMainThread(std::move(wake_before));
  RefuseMainThreadCalls();
  waiter.join();
  EXPECT_EQ(waiter_got, "EThread");
  EXPECT_TRUE(watched.expired()) << "the dropped call and what it held are gone";
  EXPECT_FALSE(CheckSynchronize());

  bool late_ran = false;
  QueueFromWorker([&late_ran] { late_ran = true; });
  std::string late_got;
  std::thread late([&late_got] {
    try {
      TThread::Synchronize([] {});
    } catch (const EThread& error) {
      late_got = error.ClassName();
    }
  });
  late.join();
  EXPECT_EQ(late_got, "EThread");

  TNotifying notifying;
  bool notified = false;
  notifying.OnTerminate = [&notified](TObject*) { notified = true; };
  notifying.Start();
  notifying.WaitFor();
  EXPECT_FALSE(notified) << "the thread went on without its OnTerminate";

  AcceptMainThreadCalls();
  EXPECT_FALSE(CheckSynchronize());
  EXPECT_FALSE(late_ran);
  QueueFromWorker([&late_ran] { late_ran = true; });
  EXPECT_TRUE(CheckSynchronize());
  EXPECT_TRUE(late_ran);
}

// The wake-up is called on the thread that hands a call over; installing
// one gives back the one it replaces, so that a module can put it back.
TEST(ThreadTest, TheWakeUpIsCalledForEachHandOverAndGivesBackTheOneBefore) {
  std::atomic<int> wakes{0};
  std::function<void()> before = SetWakeMainThread([&wakes] { ++wakes; });
  QueueFromWorker([] {});
  std::function<void()> ours = SetWakeMainThread(std::move(before));
  ASSERT_TRUE(ours);
  ours();
  EXPECT_EQ(wakes.load(), 2);
  EXPECT_TRUE(CheckSynchronize());
}

TEST(ThreadTest, CriticalSectionIsRecursiveAndExcludesOthers) {
  TCriticalSection lock;
  lock.Enter();
  EXPECT_TRUE(lock.TryEnter());  // the same thread may enter again
  lock.Leave();
  std::atomic<bool> other_entered{true};
  std::thread other([&] { other_entered = lock.TryEnter(); });
  other.join();
  EXPECT_FALSE(other_entered.load());
  lock.Leave();

  int total = 0;
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t)
    workers.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) {
        std::lock_guard guard(lock);
        ++total;
      }
    });
  for (auto& worker : workers)
    worker.join();
  EXPECT_EQ(total, 4000);
}

TEST(ThreadTest, TickCountsDoNotRunBackwards) {
  const uint64_t first = TThread::GetTickCount64();
  TThread::Sleep(2);
  EXPECT_GE(TThread::GetTickCount64(), first);
}

}  // namespace
