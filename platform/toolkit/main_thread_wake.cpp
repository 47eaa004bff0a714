#include "platform/toolkit/main_thread_wake.h"

#include <atomic>
#include <functional>
#include <utility>

#include "platform/rtl/thread.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/held_messages.h"
#include "platform/toolkit/messages.h"
#include "platform/toolkit/utility_window.h"

namespace main_thread_wake {

// The private message of the wake-up, the one the library's system
// controller posts inside a loadable module.
constexpr UINT kWakeUpMessage = 0x8066;

// Read by the threads that hand calls over, which may still run while the
// process ends: plain atomics that outlive the window, never the object
// that owns it (a post to a window that is gone fails harmlessly).
std::atomic<HWND> wake_window{nullptr};
std::atomic<bool> wake_posted{false};

// On the thread that hands a call over. One message wakes the thread for
// every call handed over until it arrives: a worker that queues thousands
// fills the message queue with one.
void Wake() {
  if (wake_posted.exchange(true))
    return;
  if (PostMessageW(wake_window.load(), kWakeUpMessage, 0, 0) == FALSE)
    wake_posted.store(false);
}

// The flag is cleared before the calls are taken, so that a call handed
// over while they run posts again unless it is among them. Under a hold
// the message waits with the held ones, as every message of the toolkit's
// windows does, and runs when they are handed over.
LRESULT CALLBACK WakeUpWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != kWakeUpMessage)
    return DefWindowProcW(window, message, wparam, lparam);
  TMessage record{message, wparam, lparam, 0};
  if (GoesToHold(window, message)) {
    AnswerHeldMessage(window, record, [window](TMessage& held) { CallDefaultWindowProc(window, held); });
    return record.Result;
  }
  wake_posted.store(false);
  const THandlerFrame frame;
  RunHandedOverCalls();
  return 0;
}

// Made as a message-only window from the start: the system's way to turn
// a hidden top-level window into one (SetParent) activates it, taking the
// focus from whatever had it (an open popup's calendar).
HWND CreateWakeUpWindow() {
  static const bool registered = [] {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = &WakeUpWindowProc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"TLxMainThreadWakeUp";
    return RegisterClassW(&window_class) != 0;
  }();
  if (!registered)
    return nullptr;
  return CreateWindowExW(0, L"TLxMainThreadWakeUp", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

class TMainThreadWakeUp {
 public:
  TMainThreadWakeUp() {
    HWND window = CreateWakeUpWindow();
    if (window == nullptr)
      return;
    wake_window.store(window);
    previous_ = SetWakeMainThread(&Wake);
  }
  // The process ends.
  ~TMainThreadWakeUp() {
    HWND window = wake_window.exchange(nullptr);
    if (window == nullptr)
      return;
    SetWakeMainThread(std::move(previous_));
    DestroyWindow(window);
  }
  TMainThreadWakeUp(const TMainThreadWakeUp&) = delete;
  TMainThreadWakeUp& operator=(const TMainThreadWakeUp&) = delete;

 private:
  std::function<void()> previous_;
};

}  // namespace main_thread_wake

void InstallMainThreadWakeUp() {
  if (!IsMainThread())
    return;
  static main_thread_wake::TMainThreadWakeUp wake_up;
}

bool RunHandedOverCalls() noexcept {
  bool ran = false;
  for (;;) {
    try {
      ran = CheckSynchronize() || ran;
      return ran;
    } catch (...) {
      ran = true;
      ReportWindowProcedureError(CurrentApplication());
    }
  }
}

HWND MainThreadWakeUpWindow() { return main_thread_wake::wake_window.load(); }
