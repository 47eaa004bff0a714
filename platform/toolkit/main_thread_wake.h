#pragma once
// The toolkit's wake-up of the GUI thread for the calls other threads hand
// to it (TThread::Synchronize, TThread::Queue, a thread's OnTerminate): a
// message posted to a hidden message-only window of the thread. Every
// message loop dispatches it, the application's own and every modal one (a
// form's ShowModal, the system's message boxes and dialogs, a drag, a
// popup's), so the calls run in whichever loop runs, in the order they were
// handed over. A message-only window is no top-level window: the system's
// activation order, a modal loop that disables the thread's windows and
// the tests that count them never see it.
// Windows code.

#include <windows.h>

// Installs the wake-up as the run-time's WakeMainThread handler, once per
// process; on the main thread only (the application's constructor calls it).
// A loadable module's system controller may put its own in its place for a
// while, and puts this one back.
void InstallMainThreadWakeUp();

// Runs the calls handed over to this thread (CheckSynchronize), each error
// of one that nobody waits for reported as a window message's error is (to
// the application of the moment), and goes on with the next after it.
// True when any ran. Never raises.
bool RunHandedOverCalls() noexcept;

// The message-only window the wake-up is posted to; null before
// InstallMainThreadWakeUp (for tests).
HWND MainThreadWakeUpWindow();
