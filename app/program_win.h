#pragma once
// The program's entry and the order in which its modules start and end.

#include <exception>
#include <vector>

#include "app/config.h"

// The program's entry; it reads no command line. Starts the modules on the
// system's desktop and the main window, runs the window until it closes,
// then frees the application and ends the modules. Returns 0 after a
// normal close. An error that escapes the start, the run or the end, or
// one that a handler raised in a destructor at the end, is written to the
// error output and shown in the application's error box (one box for the
// errors of one end, naming the first and how many followed); what had
// started still ends, in order, and the status is kProgramFailedExitStatus
// (app/program_failure_win.h).
int ProgramMain();

// Starts the modules the program stands on, in their order: the component
// library's foundation, the logging client's system layer and its manager,
// the printer library, then the application's own settings module last.
// When one of them fails, those started before it stay started, for
// EndProgramModules.
void StartProgramModules(std::unique_ptr<IConfigDesktop> config_desktop);

// Ends the modules that started, in the reverse order of their start; each
// ends even when one ended before it failed. Returns the errors met, in
// order, those met in destructors on the way among them; none after a
// whole end.
[[nodiscard]] std::vector<std::exception_ptr> EndProgramModules();

// Lets the application object free its forms: their OnDestroy runs first,
// each even when one before it failed, then the application goes. Returns
// the errors met, in order: those the handlers raised, then those met in
// destructors while the forms and what they own were freed (a dataset's
// BeforeClose), which no message loop reports any more; none after a whole
// end.
[[nodiscard]] std::vector<std::exception_ptr> EndApplication();
