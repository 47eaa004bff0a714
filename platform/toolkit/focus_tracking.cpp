#include "platform/toolkit/focus_tracking.h"

namespace focus_tracking {

namespace {

struct TFocusState {
  HWND Window = nullptr;
  bool Known = false;
};

// Focus belongs to a thread's input queue: so does what is known of it.
TFocusState& State() {
  thread_local TFocusState state;
  return state;
}

}  // namespace

void NoteFocusGained(HWND window) { State() = {window, true}; }

void NoteFocusLost() { State().Known = false; }

void NoteWindowDestroyed(HWND window) {
  if (State().Window == window)
    State().Known = false;
}

HWND FocusedWindow() {
  TFocusState& state = State();
  if (!state.Known)
    state = {GetFocus(), true};
  return state.Window;
}

}  // namespace focus_tracking
