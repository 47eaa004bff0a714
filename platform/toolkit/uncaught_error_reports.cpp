#include "platform/toolkit/uncaught_error_reports.h"

#include <windows.h>

#include <atomic>
#include <exception>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/exception_text.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/uncaught_errors.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/utility_window.h"

namespace uncaught_error_reports {

constexpr UINT kReportMessage = WM_USER + 1;

// Silent errors (EAbort) are reported by nobody: HandleException drops them
// too. They neither make a report nor count among those that follow.
std::vector<std::exception_ptr> WithoutSilentOnes(std::vector<std::exception_ptr> errors) {
  std::erase_if(errors, [](const std::exception_ptr& error) {
    try {
      std::rethrow_exception(error);
    } catch (const EAbort&) {
      return true;
    } catch (...) {
      return false;
    }
  });
  return errors;
}

// What the application is told of errors met together: the first in full
// and how many followed it. A raise in every destructor of a loop would
// otherwise bring as many boxes, each with a loop of its own, one after
// the other before the program can be used again; the count tells that
// there were more, and the error output has each.
Exception FirstAndHowManyFollowed(const std::vector<std::exception_ptr>& errors) {
  std::string first;
  try {
    std::rethrow_exception(errors.front());
  } catch (...) {
    first = CurrentExceptionText("Unknown exception");
  }
  const size_t following = errors.size() - 1;
  if (following == 1)
    return Exception(first + "\r\n\r\n(1 more error followed at the same moment; the error output has it.)");
  return Exception(first + "\r\n\r\n(" + std::to_string(following) +
                   " more errors followed at the same moment; the error output has each.)");
}

class TUncaughtErrorReports;
// The installed reporter; it stays to the process's end, and once it is
// gone what is met later is written to the error output.
TUncaughtErrorReports* reports = nullptr;

// The errors kept until the message loop takes the report's message; any
// thread may add one, the window's thread tells them.
class TUncaughtErrorReports {
 public:
  TUncaughtErrorReports() : thread_(GetCurrentThreadId()) {
    SetUncaughtErrorReporter([this](std::exception_ptr error) { Keep(std::move(error)); });
    reports = this;
  }
  // The process ends: no loop comes again for what still waits.
  ~TUncaughtErrorReports() {
    reports = nullptr;
    SetUncaughtErrorReporter(nullptr);
    TellWaiting();
    DeallocateHWnd(window_);
  }
  TUncaughtErrorReports(const TUncaughtErrorReports&) = delete;
  TUncaughtErrorReports& operator=(const TUncaughtErrorReports&) = delete;

  // From the reporter, in a catch block of the error.
  void Keep(std::exception_ptr error) {
    if (NoApplicationToReport() || !HasWindow()) {
      TellUnreportedError();
      return;
    }
    {
      const std::lock_guard<std::mutex> locked(lock_);
      kept_.push_back(std::move(error));
      if (posted_)
        return;
      posted_ = true;
    }
    if (PostMessageW(window_, kReportMessage, 0, 0) == FALSE)
      PostFailed();
  }

  // Tells what waits, by TellUnreportedError.
  void TellWaiting() { TellEachError(TakeKept(), TellUnreportedError); }

  HWND Window() const { return window_; }

  bool AnyKept() {
    const std::lock_guard<std::mutex> locked(lock_);
    return !kept_.empty();
  }

 private:
  std::vector<std::exception_ptr> TakeKept() {
    std::vector<std::exception_ptr> errors;
    const std::lock_guard<std::mutex> locked(lock_);
    errors.swap(kept_);
    posted_ = false;
    return errors;
  }

  // A full queue takes no message, nor a window that was destroyed from
  // outside (a program that destroys every window of its thread): what
  // waits is told now, and the next error posts again, to a new window
  // when this one is gone.
  void PostFailed() {
    HWND window = window_;
    if (IsWindow(window) == FALSE)
      window_.compare_exchange_strong(window, nullptr);
    TellWaiting();
  }

  // One report for all that were kept until now; each of those that follow
  // the first is also written to the error output.
  void ReportKept() {
    const std::vector<std::exception_ptr> errors = WithoutSilentOnes(TakeKept());
    if (errors.empty())
      return;
    if (errors.size() == 1) {
      Report(errors.front());
      return;
    }
    for (size_t index = 1; index < errors.size(); ++index) {
      try {
        std::rethrow_exception(errors[index]);
      } catch (...) {
        WriteUncaughtErrorLine();
      }
    }
    Report(std::make_exception_ptr(FirstAndHowManyFollowed(errors)));
  }

  static void Report(const std::exception_ptr& error) {
    try {
      std::rethrow_exception(error);
    } catch (...) {
      TApplication* application = CurrentApplication();
      if (application == nullptr) {
        TellUnreportedError();
        return;
      }
      try {
        application->HandleException(nullptr);
      } catch (...) {
        TellUnreportedError();
      }
    }
  }

  // On the installing thread, after the application went (DoneApplication),
  // nothing reports any more: a later application's loop may never come.
  // Another thread does not read the application, which the installing
  // thread may be freeing; what it keeps is told when the application
  // goes, as all that waits then.
  bool NoApplicationToReport() const { return GetCurrentThreadId() == thread_ && CurrentApplication() == nullptr; }

  // The window that takes the report's message is made by the first
  // error met on the installing thread, not before: a program that meets
  // none has no window more (a hidden top-level window of its own can take
  // the system's activation order, and tests count the windows). Another
  // thread's error before then is told at once.
  bool HasWindow() {
    if (window_ == nullptr && GetCurrentThreadId() == thread_) {
      window_ = AllocateHWnd([this](TMessage& message) {
        if (message.Msg == kReportMessage) {
          ReportKept();
          return;
        }
        CallDefaultWindowProc(window_, message);
      });
    }
    return window_ != nullptr;
  }

  const DWORD thread_;
  std::atomic<HWND> window_ = nullptr;
  std::mutex lock_;
  std::vector<std::exception_ptr> kept_;
  bool posted_ = false;
};

}  // namespace uncaught_error_reports

void InstallUncaughtErrorReports() { static uncaught_error_reports::TUncaughtErrorReports installed; }

void TellWaitingUncaughtErrors() {
  if (uncaught_error_reports::reports != nullptr)
    uncaught_error_reports::reports->TellWaiting();
}

HWND UncaughtErrorReportsWindow() {
  return uncaught_error_reports::reports != nullptr ? uncaught_error_reports::reports->Window() : nullptr;
}

bool UncaughtErrorsWaiting() {
  return uncaught_error_reports::reports != nullptr && uncaught_error_reports::reports->AnyKept();
}
