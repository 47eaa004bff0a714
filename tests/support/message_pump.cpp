#include "tests/support/message_pump.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace test_support {

namespace {

// What one look at the queue dispatched.
enum class TLook { kNothing, kTicksOnly, kWork };

TLook DispatchAndLook() {
  TLook look = TLook::kNothing;
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message != WM_TIMER)
      look = TLook::kWork;
    else if (look == TLook::kNothing)
      look = TLook::kTicksOnly;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return look;
}

}  // namespace

bool DispatchPendingMessages() { return DispatchAndLook() != TLook::kNothing; }

bool PumpMessagesUntilIdle(uint32_t max_milliseconds) {
  // Idle means: three consecutive short waits found nothing to dispatch.
  // Paint and timer messages are generated lazily, so one empty look is not
  // enough. A look that found only timer ticks is quiet too: a timer that
  // polls (the pointer's leave, every few milliseconds while it rests over
  // a control) ticks for as long as the pointer stays, and what a tick
  // changes (a repaint, a posted message) is work the next look finds.
  constexpr int kQuietRoundsNeeded = 3;
  const ULONGLONG deadline = GetTickCount64() + max_milliseconds;
  int quiet_rounds = 0;
  while (GetTickCount64() < deadline) {
    if (DispatchAndLook() == TLook::kWork) {
      quiet_rounds = 0;
      continue;
    }
    if (++quiet_rounds >= kQuietRoundsNeeded)
      return true;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return false;
}

bool PumpUntil(const std::function<bool()>& condition, uint32_t max_milliseconds) {
  const ULONGLONG deadline = GetTickCount64() + max_milliseconds;
  while (!condition()) {
    if (GetTickCount64() >= deadline)
      return condition();
    DispatchPendingMessages();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

void RunOnOtherThreadWhile(const std::function<void()>& work, const std::function<void()>& step) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    work();
    done = true;
  });
  while (!done) {
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  worker.join();
}

}  // namespace test_support
