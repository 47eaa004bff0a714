#pragma once
// The toolkit's reporter of the errors no caller can take
// (platform/rtl/uncaught_errors.h): each is reported to the application of
// the moment (HandleException: its OnException, else an error box) once the
// thread that installed it takes its messages again, never inside the
// destructor that met it, where a box's message loop could paint or
// dispatch to what is half freed, nor under a hold of sent messages. An
// error met on another thread is reported on that one too, once that thread
// has met one of its own (which makes the window that takes the reports);
// before that, and with no application when it is told, the error is
// written to the error output.
// Windows code.

// Installs the reporter, once per process, for the calling thread (the
// one that runs the windows: the application's).
void InstallUncaughtErrorReports();

// Whether reported errors wait to be told (for tests).
bool UncaughtErrorsWaiting();
