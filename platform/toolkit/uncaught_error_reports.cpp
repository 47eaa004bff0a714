#include "platform/toolkit/uncaught_error_reports.h"

#include <windows.h>

#include <atomic>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/rtl/uncaught_errors.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/utility_window.h"

namespace uncaught_error_reports {

constexpr UINT kReportMessage = WM_USER + 1;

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
  ~TUncaughtErrorReports() {
    reports = nullptr;
    SetUncaughtErrorReporter(nullptr);
    DeallocateHWnd(window_);
  }
  TUncaughtErrorReports(const TUncaughtErrorReports&) = delete;
  TUncaughtErrorReports& operator=(const TUncaughtErrorReports&) = delete;

  // From the reporter, in a catch block of the error.
  void Keep(std::exception_ptr error) {
    if (!HasWindow()) {
      WriteUncaughtErrorLine();
      return;
    }
    {
      const std::lock_guard<std::mutex> locked(lock_);
      kept_.push_back(std::move(error));
      if (posted_)
        return;
      posted_ = true;
    }
    PostMessageW(window_, kReportMessage, 0, 0);
  }

  bool AnyKept() {
    const std::lock_guard<std::mutex> locked(lock_);
    return !kept_.empty();
  }

 private:
  // Each is told even when telling one before it failed.
  void ReportKept() {
    std::vector<std::exception_ptr> errors;
    {
      const std::lock_guard<std::mutex> locked(lock_);
      errors.swap(kept_);
      posted_ = false;
    }
    for (const std::exception_ptr& error : errors) {
      try {
        std::rethrow_exception(error);
      } catch (...) {
        Report();
      }
    }
  }

  static void Report() {
    TApplication* application = CurrentApplication();
    if (application == nullptr) {
      WriteUncaughtErrorLine();
      return;
    }
    try {
      application->HandleException(nullptr);
    } catch (...) {
      WriteUncaughtErrorLine();
    }
  }

  // The window that takes the report's message is made by the first
  // error met on the installing thread, not before: a program that meets
  // none has no window more (a hidden top-level window of its own can take
  // the system's activation order, and tests count the windows). Another
  // thread's error before then is written to the error output.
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

void InstallUncaughtErrorReports() { static const uncaught_error_reports::TUncaughtErrorReports installed; }

bool UncaughtErrorsWaiting() {
  return uncaught_error_reports::reports != nullptr && uncaught_error_reports::reports->AnyKept();
}
