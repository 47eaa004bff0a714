#include "platform/toolkit/focus_tracking.h"

#include "platform/toolkit/control.h"

namespace focus_tracking {

namespace {

enum class TFocusKnowledge {
  // Nothing proven: the system is asked at the next question.
  kUnknown,
  // `Window`, one of ours, holds the focus, as the system said.
  kOursHoldsIt,
  // The focus lies on a window that is not ours, or on none.
  kNoneOfOurs,
};

struct TFocusState {
  TFocusKnowledge Knowledge = TFocusKnowledge::kUnknown;
  HWND Window = nullptr;
};

// Focus belongs to a thread's input queue: so does what is known of it.
TFocusState& State() {
  thread_local TFocusState state;
  return state;
}

// Asks the system and keeps what its answer proves.
HWND AskTheSystem() {
  const HWND focus = GetFocus();
  TFocusState& state = State();
  if (focus != nullptr && FindControl(focus) != nullptr)
    state = {TFocusKnowledge::kOursHoldsIt, focus};
  else
    state = {TFocusKnowledge::kNoneOfOurs, nullptr};
  return focus;
}

}  // namespace

void NoteFocusGained(HWND window) {
  // Sent by the system, the message comes with the focus already moved;
  // sent by a program, it may come to a window the focus never reached.
  if (GetFocus() == window)
    State() = {TFocusKnowledge::kOursHoldsIt, window};
  else
    State() = {};
}

void NoteFocusLost(HWND /*window*/) { State() = {}; }

void NoteWindowDestroyed(HWND window) {
  if (State().Window == window)
    State() = {};
}

HWND FocusedWindow() {
  const TFocusState& state = State();
  if (state.Knowledge == TFocusKnowledge::kOursHoldsIt)
    return state.Window;
  return AskTheSystem();
}

bool HasFocus(HWND window) {
  const TFocusState& state = State();
  switch (state.Knowledge) {
    case TFocusKnowledge::kOursHoldsIt:
      return state.Window == window;
    case TFocusKnowledge::kNoneOfOurs:
      return false;
    case TFocusKnowledge::kUnknown:
      return AskTheSystem() == window;
  }
  return false;
}

}  // namespace focus_tracking
