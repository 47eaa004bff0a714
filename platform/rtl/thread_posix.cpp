#include <unistd.h>

#include "platform/rtl/thread.h"

uint32_t TThread::CurrentThreadId() { return static_cast<uint32_t>(::gettid()); }

// The thread that starts a process carries the process's id. A child forked
// by a test has one thread, the one that forked, and it carries the child's
// id: its loop runs what waits for the main thread, as the parent's would.
uint32_t MainThreadID() { return static_cast<uint32_t>(::getpid()); }
