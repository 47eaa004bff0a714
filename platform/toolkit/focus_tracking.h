#pragma once
// The window that has the keyboard focus, as this thread's toolkit windows
// saw it come and go. Asking the system (GetFocus) is a round trip to the
// window server; controls ask whether they are focused several times per
// paint. Every focus change that concerns one of our windows passes through
// it (WM_SETFOCUS to the window that gains it, WM_KILLFOCUS to the one that
// loses it), so the answer only has to be asked again after focus left one
// of ours; a change between two foreign windows leaves "not one of ours"
// true.

#include <windows.h>

namespace focus_tracking {

void NoteFocusGained(HWND window);
void NoteFocusLost();
void NoteWindowDestroyed(HWND window);
// GetFocus(), from what was noted when that is known.
HWND FocusedWindow();

}  // namespace focus_tracking
