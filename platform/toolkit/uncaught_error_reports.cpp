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

// An error kept for the report, with where it was met: the line of each
// that follows the first, or of one that no loop takes, names the place.
struct TKeptError {
  std::exception_ptr error;
  TErrorPlace place;
};

// Silent errors (EAbort) are reported by nobody: HandleException drops them
// too. They neither make a report nor count among those that follow.
std::vector<TKeptError> WithoutSilentOnes(std::vector<TKeptError> errors) {
  std::erase_if(errors, [](const TKeptError& kept) {
    try {
      std::rethrow_exception(kept.error);
    } catch (const EAbort&) {
      return true;
    } catch (...) {
      return false;
    }
  });
  return errors;
}

// The toolkit's own words for how many errors followed the first; a
// program words them in its language (SetFollowingErrorsWording).
std::string EnglishFollowingErrors(size_t following) {
  if (following == 1)
    return "(1 more error followed at the same moment; the error output has it.)";
  return "(" + std::to_string(following) + " more errors followed at the same moment; the error output has each.)";
}

std::atomic<TFollowingErrorsWording> following_errors_wording = &EnglishFollowingErrors;

// What the application is told of errors met together: the first in full
// and how many followed it. A raise in every destructor of a loop would
// otherwise bring as many boxes, each with a loop of its own, one after
// the other before the program can be used again; the count tells that
// there were more, and the error output has each.
Exception FirstAndHowManyFollowed(const std::exception_ptr& first, size_t following) {
  std::string first_text;
  try {
    std::rethrow_exception(first);
  } catch (...) {
    first_text = CurrentExceptionText("Unbekannter Fehler");
  }
  return Exception(first_text + "\r\n\r\n" + following_errors_wording.load()(following));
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
    SetUncaughtErrorReporter([this](std::exception_ptr error, TErrorPlace place) { Keep({std::move(error), place}); });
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
  void Keep(TKeptError error) {
    if (NoApplicationToReport() || !HasWindow()) {
      TellUnreportedError(error.place);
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
  void TellWaiting() {
    for (const TKeptError& kept : TakeKept())
      Tell(kept, TellUnreportedError);
  }

  HWND Window() const { return window_; }

  bool AnyKept() {
    const std::lock_guard<std::mutex> locked(lock_);
    return !kept_.empty();
  }

 private:
  // Calls `tell` (TellUnreportedError, WriteUncaughtErrorLine) with the
  // place of `kept`, from its catch block.
  static void Tell(const TKeptError& kept, void (*tell)(TErrorPlace place) noexcept) {
    try {
      std::rethrow_exception(kept.error);
    } catch (...) {
      tell(kept.place);
    }
  }

  std::vector<TKeptError> TakeKept() {
    std::vector<TKeptError> errors;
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
    const std::vector<TKeptError> kept = WithoutSilentOnes(TakeKept());
    if (kept.empty())
      return;
    if (kept.size() == 1) {
      Report(kept.front());
      return;
    }
    for (size_t index = 1; index < kept.size(); ++index)
      Tell(kept[index], WriteUncaughtErrorLine);
    Report({std::make_exception_ptr(FirstAndHowManyFollowed(kept.front().error, kept.size() - 1)), kept.front().place});
  }

  // HandleException raises nothing: an error of the report itself is told
  // there.
  static void Report(const TKeptError& kept) {
    try {
      std::rethrow_exception(kept.error);
    } catch (...) {
      if (TApplication* application = CurrentApplication())
        application->HandleException(nullptr);
      else
        TellUnreportedError(kept.place);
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
  std::vector<TKeptError> kept_;
  bool posted_ = false;
};

}  // namespace uncaught_error_reports

TFollowingErrorsWording SetFollowingErrorsWording(TFollowingErrorsWording wording) {
  if (wording == nullptr)
    wording = &uncaught_error_reports::EnglishFollowingErrors;
  return uncaught_error_reports::following_errors_wording.exchange(wording);
}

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
