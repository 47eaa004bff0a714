#include "platform/rtl/thread.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <utility>

#include "platform/rtl/uncaught_errors.h"

namespace {

// Who learns of a call's error: the thread that waits in Synchronize, or
// the main thread's loop, for a call nobody waits for (Queue) or whose
// waiter has no use for its error (a thread's OnTerminate).
enum class TErrorGoesTo : uint8_t { kWaitingThread, kMainThread };

struct PendingCall {
  std::function<void()> call;
  TErrorGoesTo error_goes_to = TErrorGoesTo::kMainThread;
  // Its place in the order of hand-over.
  uint64_t turn = 0;
  bool done = false;
  std::exception_ptr error;
};

class MainThreadQueue {
 public:
  // False when the call was refused (the application ended): it has not
  // been queued, and `call->error` says why when its waiter takes errors.
  bool Push(const std::shared_ptr<PendingCall>& call) {
    std::function<void()> wake;
    {
      std::lock_guard lock(mutex_);
      if (refusing_) {
        if (call->error_goes_to == TErrorGoesTo::kWaitingThread)
          call->error = RefusedError();
        call->done = true;
        return false;
      }
      call->turn = ++last_turn_;
      calls_.push_back(call);
      queued_.store(calls_.size(), std::memory_order_release);
      wake = wake_;
    }
    arrived_.notify_all();
    if (wake)
      wake();
    return true;
  }

  void WaitDone(const std::shared_ptr<PendingCall>& call) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return call->done; });
  }

  // The calls are taken one at a time, so that a CheckSynchronize inside a
  // call (a box's message loop) goes on with the next in order, and the
  // one outside finds what that one left.
  bool RunPending(uint32_t timeout_ms) {
    if (timeout_ms == 0 && queued_.load(std::memory_order_acquire) == 0)
      return false;
    uint64_t last_turn = 0;
    {
      std::unique_lock lock(mutex_);
      arrived_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return !calls_.empty(); });
      last_turn = last_turn_;
    }
    bool ran = false;
    while (std::shared_ptr<PendingCall> pending = TakeNext(last_turn)) {
      ran = true;
      Run(*pending);
    }
    return ran;
  }

  std::function<void()> SetWake(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    return std::exchange(wake_, std::move(wake));
  }

  void SetRefusing(bool refusing) {
    std::deque<std::shared_ptr<PendingCall>> dropped;
    {
      std::lock_guard lock(mutex_);
      refusing_ = refusing;
      if (!refusing)
        return;
      dropped.swap(calls_);
      queued_.store(0, std::memory_order_release);
      for (const std::shared_ptr<PendingCall>& call : dropped) {
        if (call->error_goes_to == TErrorGoesTo::kWaitingThread)
          call->error = RefusedError();
        call->done = true;
      }
    }
    done_.notify_all();
    // The dropped calls (and what they hold) go here, outside the lock.
  }

 private:
  static std::exception_ptr RefusedError() {
    return std::make_exception_ptr(EThread("The application has ended: the call handed to it cannot run"));
  }

  std::shared_ptr<PendingCall> TakeNext(uint64_t last_turn) {
    std::lock_guard lock(mutex_);
    if (calls_.empty() || calls_.front()->turn > last_turn)
      return nullptr;
    std::shared_ptr<PendingCall> next = std::move(calls_.front());
    calls_.pop_front();
    queued_.store(calls_.size(), std::memory_order_release);
    return next;
  }

  // The call is done before its error is raised: a thread waiting for it
  // goes on, whatever the loop does with the error.
  void Run(PendingCall& pending) {
    std::exception_ptr error;
    try {
      pending.call();
    } catch (...) {
      error = std::current_exception();
    }
    {
      std::lock_guard lock(mutex_);
      if (pending.error_goes_to == TErrorGoesTo::kWaitingThread)
        pending.error = error;
      pending.done = true;
    }
    done_.notify_all();
    if (error && pending.error_goes_to == TErrorGoesTo::kMainThread)
      std::rethrow_exception(error);
  }

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::condition_variable done_;
  std::deque<std::shared_ptr<PendingCall>> calls_;
  // How many calls wait: read without the lock, so that a loop asking
  // between its messages pays nothing while none is handed over.
  std::atomic<size_t> queued_{0};
  uint64_t last_turn_ = 0;
  bool refusing_ = false;
  std::function<void()> wake_;
};

MainThreadQueue& MainQueue() {
  static MainThreadQueue queue;
  return queue;
}

}  // namespace

bool IsMainThread() { return TThread::CurrentThreadId() == MainThreadID(); }

bool CheckSynchronize(uint32_t timeout_ms) {
  if (!IsMainThread())
    return false;
  return MainQueue().RunPending(timeout_ms);
}

std::function<void()> SetWakeMainThread(std::function<void()> wake) { return MainQueue().SetWake(std::move(wake)); }

void RefuseMainThreadCalls() { MainQueue().SetRefusing(true); }

void AcceptMainThreadCalls() { MainQueue().SetRefusing(false); }

TThread::~TThread() {
  if (started_ && !joined_ && !free_on_terminate_)
    TerminateAndWait();
}

void TThread::Start() {
  std::lock_guard lock(start_mutex_);
  if (started_)
    throw EInvalidOperation("Cannot call Start on a running or suspended thread");
  started_ = true;
  thread_ = std::thread([this] { Run(); });
}

void TThread::Run() {
  {
    // Waits until Start has stored the thread object.
    std::lock_guard lock(start_mutex_);
  }
  thread_id_.store(CurrentThreadId());
  try {
    Execute();
  } catch (...) {
    fatal_exception_ = std::current_exception();
  }
  if (OnTerminate)
    HandOverTerminateNotice();
  if (free_on_terminate_) {
    thread_.detach();
    delete this;
    return;
  }
  finished_.store(true);
}

int32_t TThread::WaitFor() {
  if (!started_ || joined_)
    return return_value_;
  if (free_on_terminate_)
    throw EInvalidOperation("Cannot wait for a thread that frees itself");
  if (thread_.get_id() == std::this_thread::get_id())
    throw EInvalidOperation("A thread cannot wait for itself");
  // The wait is not cut short by a call's error: the thread's own
  // OnTerminate may still wait behind it. Such an error is no part of the
  // thread's result (the call may come from any thread), so the waiter gets
  // the return value and the error is reported as the loop reports it.
  TStepErrors errors;
  if (IsMainThread()) {
    while (!finished_.load())
      errors.Run([] { CheckSynchronize(5); });
  }
  thread_.join();
  joined_ = true;
  TellEachError(errors.Take(), [] { ReportUncaughtErrorMetIn(TErrorPlace::kHandedOverCall); });
  return return_value_;
}

void TThread::TerminateAndWait() {
  Terminate();
  RunReportingErrors([this] { WaitFor(); });
}

void TThread::HandOverTerminateNotice() {
  auto pending = std::make_shared<PendingCall>();
  pending->call = [this] { OnTerminate(this); };
  pending->error_goes_to = TErrorGoesTo::kMainThread;
  if (MainQueue().Push(pending))
    MainQueue().WaitDone(pending);
}

void TThread::Synchronize(const std::function<void()>& call) {
  if (IsMainThread()) {
    call();
    return;
  }
  auto pending = std::make_shared<PendingCall>();
  pending->call = call;
  pending->error_goes_to = TErrorGoesTo::kWaitingThread;
  if (MainQueue().Push(pending))
    MainQueue().WaitDone(pending);
  if (pending->error)
    std::rethrow_exception(pending->error);
}

void TThread::Queue(std::function<void()> call) {
  auto pending = std::make_shared<PendingCall>();
  pending->call = std::move(call);
  MainQueue().Push(std::move(pending));
}

void TThread::Sleep(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

uint64_t TThread::GetTickCount64() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint32_t TThread::GetTickCount() { return static_cast<uint32_t>(GetTickCount64()); }
