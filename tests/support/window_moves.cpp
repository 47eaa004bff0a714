/*
 * Counts position requests for one window through a thread-local record that a hook on the current
 * thread fills. The watch's constructor resets the record and installs the hook, its getters read
 * the counters, and its destructor removes the hook before clearing them.
 */
#include "tests/support/window_moves.h"

namespace test_support {
namespace {

// A hook has no room for its own state: one watch at a time per thread.
struct WatchedWindow {
  HWND window = nullptr;
  int moves = 0;
  int z_order_changes = 0;
};

thread_local WatchedWindow g_watched;

LRESULT CALLBACK ObserveWindowPositions(int code, WPARAM wparam, LPARAM lparam) {
  const auto* message = reinterpret_cast<const CWPSTRUCT*>(lparam);
  // The code is tested first because `lparam` is dereferenced only for HC_ACTION.
  if (code == HC_ACTION && message->hwnd == g_watched.window && message->message == WM_WINDOWPOSCHANGING) {
    const auto* position = reinterpret_cast<const WINDOWPOS*>(message->lParam);
    // The flags say what is left alone, so a clear bit counts as a change.
    if ((position->flags & SWP_NOMOVE) == 0)
      ++g_watched.moves;
    if ((position->flags & SWP_NOZORDER) == 0)
      ++g_watched.z_order_changes;
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

}  // namespace

WindowMoveWatch::WindowMoveWatch(HWND window) {
  g_watched = WatchedWindow{window};
  hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &ObserveWindowPositions, nullptr, GetCurrentThreadId());
}

WindowMoveWatch::~WindowMoveWatch() {
  UnhookWindowsHookEx(hook_);
  g_watched = WatchedWindow{};
}

int WindowMoveWatch::Moves() const { return g_watched.moves; }

int WindowMoveWatch::ZOrderChanges() const { return g_watched.z_order_changes; }

}  // namespace test_support
