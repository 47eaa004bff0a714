#pragma once
// Threads and locks: TCriticalSection (a recursive lock, as the system's
// critical sections are), TThread (a worker whose Execute runs on its own
// thread), calls handed to the main thread, tick counts and sleeping.
//
// The portable sleep is TThread::Sleep; no global Sleep is defined, so that
// the system's own stays the one in files that include windows.h.

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/object.h"

// A call handed to the main thread that cannot run there any more: the
// application ended (RefuseMainThreadCalls) before the call's turn came.
class EThread : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const override { return "EThread"; }
};

class TCriticalSection : public TObject {
 public:
  static constexpr TClass kClass{"TCriticalSection", &TObject::kClass, &ConstructInstance<TCriticalSection>};
  const TClass* ClassType() const override { return &kClass; }

  void Acquire() { mutex_.lock(); }
  void Release() { mutex_.unlock(); }
  void Enter() { Acquire(); }
  void Leave() { Release(); }
  bool TryEnter() { return mutex_.try_lock(); }

  // For std::lock_guard and std::unique_lock.
  void lock() { Acquire(); }
  void unlock() { Release(); }

 private:
  std::recursive_mutex mutex_;
};

class TThread : public TObject {
 public:
  static constexpr TClass kClass{"TThread", &TObject::kClass};
  const TClass* ClassType() const override { return &kClass; }

  // A thread object is built suspended: Execute must not run before the
  // derived constructor has finished. Start runs it.
  TThread() = default;
  // A thread that is still running is asked to terminate and waited for.
  // A derived class whose Execute uses its own members calls
  // TerminateAndWait first in its destructor.
  ~TThread() override;

  void Start();
  bool Started() const { return started_; }
  void Terminate() { terminated_.store(true); }
  bool Terminated() const { return terminated_.load(); }
  bool Finished() const { return finished_.load(); }
  // Waits for Execute to end and returns ReturnValue. On the main thread,
  // the calls handed over meanwhile (by this thread or any other: its
  // Synchronize and OnTerminate wait behind them) run while waiting; the
  // error of one that nobody waits for is the loop's, not the waiter's:
  // it is reported as the loop reports it (ReportUncaughtErrorMetIn) and
  // the return value is returned all the same. Raises only when the wait
  // itself is wrong: for a thread that frees itself, or on the thread
  // itself.
  int32_t WaitFor();
  // Terminate and WaitFor, for destructors: an error WaitFor would raise
  // is reported (RunReportingErrors) instead.
  void TerminateAndWait();

  // Frees the object once Execute and OnTerminate are done; whoever built
  // it must not touch it after Start.
  bool FreeOnTerminate() const { return free_on_terminate_; }
  void SetFreeOnTerminate(bool free) { free_on_terminate_ = free; }
  int32_t ReturnValue() const { return return_value_; }
  uint32_t ThreadID() const { return thread_id_.load(); }
  // An exception that escaped Execute, or null.
  std::exception_ptr FatalException() const { return fatal_exception_; }

  // Runs on the main thread after Execute, handed over as Synchronize
  // hands over, while the thread waits. Its error is the main thread's
  // (CheckSynchronize raises it to the loop that runs it; WaitFor reports
  // it), not this thread's: the thread's work is done.
  TNotifyEvent OnTerminate;

  // Runs `call` on the main thread and waits for it; on the main thread it
  // runs at once. Exceptions of the call pass to the caller. Once the
  // application has ended (RefuseMainThreadCalls) it raises EThread.
  static void Synchronize(const std::function<void()>& call);
  // Hands `call` to the main thread without waiting. Once the application
  // has ended (RefuseMainThreadCalls) the call is dropped.
  static void Queue(std::function<void()> call);

  static void Sleep(uint32_t milliseconds);
  // Milliseconds of a steady clock; the 32-bit count wraps after 49.7 days.
  static uint32_t GetTickCount();
  static uint64_t GetTickCount64();
  static uint32_t CurrentThreadId();

 protected:
  virtual void Execute() = 0;
  void SetReturnValue(int32_t value) { return_value_ = value; }

 private:
  void Run();
  // Hands OnTerminate to the main thread and waits until it ran there.
  void HandOverTerminateNotice();

  std::thread thread_;
  std::mutex start_mutex_;
  bool started_ = false;
  bool joined_ = false;
  bool free_on_terminate_ = false;
  std::atomic<bool> terminated_{false};
  std::atomic<bool> finished_{false};
  std::atomic<uint32_t> thread_id_{0};
  int32_t return_value_ = 0;
  std::exception_ptr fatal_exception_;
};

// The id of the thread that started the program.
uint32_t MainThreadID();
bool IsMainThread();
// Run on the main thread: executes the calls handed over by other threads
// in the order they were handed over, waiting up to `timeout_ms` for the
// first. Only the calls there when it begins run: one that a call hands
// over waits for the next CheckSynchronize. A call that runs a message loop
// of its own (a box) may run CheckSynchronize inside it, which goes on with
// the next call in order. True when any ran.
// The error of a call that a thread waits for with Synchronize goes to that
// thread. The error of a call nobody waits for (Queue, OnTerminate) is
// raised here, to the loop that runs the calls, once the call is done: it
// reports it as any error of the loop. The calls after it stay queued, in
// order, for the next CheckSynchronize.
bool CheckSynchronize(uint32_t timeout_ms = 0);
// Called whenever a call is handed to the main thread, on the thread that
// hands it over, so that a message loop can wake up and call
// CheckSynchronize. Empty by default. Returns the handler it replaces.
std::function<void()> SetWakeMainThread(std::function<void()> wake);

// The application ends (its objects, which the calls work on, are being
// freed): the calls still queued are dropped without running, a thread
// waiting in Synchronize is given EThread, and so is every call handed
// over until AcceptMainThreadCalls (a new application). A thread that
// waits for its OnTerminate goes on without it. Main thread only.
void RefuseMainThreadCalls();
void AcceptMainThreadCalls();
