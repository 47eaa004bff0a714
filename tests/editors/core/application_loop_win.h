#pragma once
// Message pumping as a program's own loop does it: every message goes
// through Application->ProcessMessages, so that keys take the
// application's path (its key-message notifications to the focused
// control's parents) before they are dispatched. A plain
// TranslateMessage/DispatchMessage pump skips that path and hides what a
// popup or a form does with a key there.

#include <windows.h>

#include <cstdint>

#include "platform/toolkit/application.h"
#include "tests/support/input.h"

namespace application_loop {

// Lets the application's loop take what is queued until the queue stays
// empty for a moment (three short waits find nothing), or until
// `max_milliseconds` passed. Returns false when the bound was hit.
inline bool PumpUntilIdle(uint32_t max_milliseconds = 2000) {
  constexpr int kQuietRoundsNeeded = 3;
  const ULONGLONG deadline = GetTickCount64() + max_milliseconds;
  int quiet_rounds = 0;
  while (GetTickCount64() < deadline) {
    MSG message;
    if (PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
      quiet_rounds = 0;
      Application->ProcessMessages();
      continue;
    }
    if (++quiet_rounds >= kQuietRoundsNeeded)
      return true;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return false;
}

// A real key stroke (with Shift, Ctrl or Alt as asked; Alt alone), taken
// by the application's loop.
inline void PressKey(UINT virtual_key, bool shift = false, bool control = false, bool alt = false) {
  if (alt)
    test_support::InputAltKey(virtual_key);
  else
    test_support::InputKey(virtual_key, shift, control);
  PumpUntilIdle();
}

// Real key strokes for the digits and capital letters of `keys`, taken by
// the application's loop as they come.
inline void TypeKeys(const char* keys) {
  for (const char* key = keys; *key != '\0'; ++key)
    PressKey(static_cast<UINT>(static_cast<unsigned char>(*key)));
}

// A real click at a client point of `window`, taken by the application's
// loop.
inline void Click(HWND window, POINT client_point) {
  test_support::InputClick(window, client_point);
  PumpUntilIdle();
}

}  // namespace application_loop
