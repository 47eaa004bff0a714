#pragma once
// The window that has the keyboard focus, as this thread's toolkit windows
// saw it come and go. Asking the system (GetFocus) is a round trip to the
// window server; controls ask whether they are focused several times per
// paint.
//
// What is kept is only what can be proven current: a window of the
// toolkit's own that the system confirmed holds the focus. Such a window is
// told when it stops holding it (WM_KILLFOCUS, or WM_NCDESTROY when it goes),
// so the answer stays right until then. A focus message alone proves
// nothing: a program may send WM_SETFOCUS to a window that does not hold the
// focus (a hidden editor, one the focus has already left), so the system is
// asked once when one arrives. While the focus lies on no window of the
// toolkit's, it may move between other windows of the thread without any
// message to ours: which window holds it is then asked anew each time,
// while "none of ours" stays proven until one of ours hears WM_SETFOCUS.

#include <windows.h>

namespace focus_tracking {

// WM_SETFOCUS reached one of the toolkit's windows.
void NoteFocusGained(HWND window);
// WM_KILLFOCUS reached one of the toolkit's windows.
void NoteFocusLost(HWND window);
void NoteWindowDestroyed(HWND window);

// GetFocus(): the system's answer, from what is known where it is proven.
HWND FocusedWindow();
// Whether `window`, one of the toolkit's, holds the focus; asks the system
// only where nothing proven is known.
bool HasFocus(HWND window);

}  // namespace focus_tracking
