#pragma once
// The toolkit's reporter of the errors no caller can take
// (platform/rtl/uncaught_errors.h): each is reported to the application of
// the moment (HandleException: its OnException, else an error box) once the
// thread that installed it takes its messages again, never inside the
// destructor that met it, where a box's message loop could paint or
// dispatch to what is half freed, nor under a hold of sent messages. An
// error met on another thread is reported on that one too, once that thread
// has met one of its own (which makes the window that takes the reports).
// Errors met together (a loop that raised in every destructor it ran) make
// one report, not a box each: the first, and a sentence of how many
// followed, which the program words in its language.
// What no loop will take is told at once (TellUnreportedError: on the error
// output, or to the program's end): an error met on another thread before
// the window is made, one met with no application, one whose report
// cannot be posted, and what waits when the application goes or the
// process ends.
// Windows code.

#include <windows.h>

#include <cstddef>
#include <string>

// Words how many errors followed the first in a report of errors met
// together (`following`, at least 1): the report's last sentence.
using TFollowingErrorsWording = std::string (*)(size_t following);

// Installs how reports word the errors that followed the first, as a
// program words its other texts, and returns the one installed before; null
// puts back the toolkit's own English words. Call before the first report.
TFollowingErrorsWording SetFollowingErrorsWording(TFollowingErrorsWording wording);

// Installs the reporter, once per process, for the calling thread (the
// one that runs the windows: the application's).
void InstallUncaughtErrorReports();

// Tells, by TellUnreportedError, the errors that wait for a message loop:
// the application goes, and its loop will not take them.
void TellWaitingUncaughtErrors();

// Whether reported errors wait to be told (for tests).
bool UncaughtErrorsWaiting();

// The window that takes the reports' message; null before the first error
// of the installing thread (for tests).
HWND UncaughtErrorReportsWindow();
