#include <windows.h>

#include "platform/rtl/thread.h"

uint32_t TThread::CurrentThreadId() { return static_cast<uint32_t>(GetCurrentThreadId()); }

namespace {
// Recorded while static objects are built, which happens on the thread that
// starts the program.
const uint32_t kMainThreadId = TThread::CurrentThreadId();
}  // namespace

uint32_t MainThreadID() { return kMainThreadId; }
