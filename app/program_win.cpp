#include "app/program_win.h"

#include <windows.h>

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/grid_modules_win.h"
#include "app/logging_setup.h"
#include "app/main_window_win.h"
#include "app/program_failure_win.h"
#include "logging/logging_module.h"
#include "logging/system_info.h"
#include "platform/rtl/exception_text.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_utils.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "platform/rtl/uncaught_errors.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/message_dialog.h"
#include "platform/toolkit/uncaught_error_reports.h"
#include "printers/printer_module.h"
#include "ui/foundation/foundation_start_win.h"

namespace {

constexpr char kProgramTitle[] = "Lumar PDF Printer";

// What the message says failed, before the error's own text.
constexpr std::string_view kStartFailed = "Das Programm konnte nicht gestartet werden:";
constexpr std::string_view kRunFailed = "Das Programm wurde wegen eines Fehlers beendet:";
constexpr std::string_view kEndFailed = "Beim Beenden des Programms ist ein Fehler aufgetreten:";
// What an error that is no exception of ours says.
constexpr std::string_view kUnknownError = "Unbekannter Fehler";
// The part of the start that failed, when it was the main window.
constexpr std::string_view kMainWindowNotMade = "Das Hauptfenster konnte nicht erstellt werden:";

// The ends of the modules that started, in their start order.
std::vector<void (*)()>& StartedModuleEnds() {
  static std::vector<void (*)()> ends;
  return ends;
}

void StartMainWindow() {
  Application->Initialize();
  Application->SetTitle(kProgramTitle);
  TfmMain* fmMain = nullptr;
  // A main window whose creation failed has read no settings, or not all:
  // its OnDestroy would write its empty choices over the user's. It goes
  // at once, without it.
  const TScopeFail free_half_made([&fmMain] {
    if (fmMain == nullptr)
      return;
    fmMain->OnDestroy = nullptr;
    fmMain->Free();
  });
  try {
    Application->CreateForm(fmMain);
  } catch (...) {
    // The toolkit's text names the window class, which tells a user
    // nothing by itself: the box says first which window it was.
    throw Exception(std::string(kMainWindowNotMade) + "\r\n" + CurrentExceptionText(kUnknownError));
  }
}

void RunMainWindow() { Application->Run(); }

// The text of each of `errors`.
std::vector<std::string> TextsOf(const std::vector<std::exception_ptr>& errors) {
  std::vector<std::string> texts;
  for (const std::exception_ptr& error : errors) {
    try {
      std::rethrow_exception(error);
    } catch (...) {
      texts.push_back(CurrentExceptionText(kUnknownError));
    }
  }
  return texts;
}

// What the box adds when more errors followed the first: the program's box
// at a failed phase, and the toolkit's report of errors met together while
// the program runs (SetFollowingErrorsWording).
std::string HowManyFollowed(size_t following) {
  if (following == 1)
    return "Danach folgte ein weiterer Fehler; die Fehlerausgabe nennt ihn.";
  return "Danach folgten " + std::to_string(following) + " weitere Fehler; die Fehlerausgabe nennt jeden.";
}

// Tells the errors that broke off one phase (at least one), in the order
// they came: each on one line of the error output, which keeps them also
// where no box can be made or nobody answers one, then the first in the
// application's error box with how many more followed. One box, however
// many destructors raised at the end: a box for each would hold the user
// up as many times. The box's title is the program's also before the
// application has one and after it is gone.
void ReportFailure(std::string_view what_failed, const std::vector<std::exception_ptr>& errors) {
  try {
    const std::vector<std::string> texts = TextsOf(errors);
    for (const std::string& text : texts)
      WriteErrorLine(std::string(what_failed) + "\r\n" + text);
    std::string shown = std::string(what_failed) + "\r\n" + texts.front();
    if (texts.size() > 1)
      shown += "\r\n\r\n" + HowManyFollowed(texts.size() - 1);
    TApplication reporter(nullptr);
    reporter.SetTitle(kProgramTitle);
    reporter.ShowException(Exception(shown));
  } catch (...) {
    // No memory left to tell it with: the exit status alone tells it.
  }
}

// Runs one phase of the program; false when an error escaped it, which is
// reported.
template <class Phase>
bool RunPhase(std::string_view what_fails, Phase&& phase) {
  TStepErrors errors;
  errors.Run(phase);
  const std::vector<std::exception_ptr> met = errors.Take();
  if (met.empty())
    return true;
  ReportFailure(what_fails, met);
  return false;
}

// Ends the program in its two steps, the application (its windows and what
// they own), then the modules, the second also when the first failed;
// false when either met an error. The errors of both make one report, one
// box: to the user it is one end, and a box for each step would hold them
// up twice.
bool RunEnd() {
  TStepErrors errors;
  errors.Run([&errors] { errors.Add(EndApplication()); });
  errors.Run([&errors] { errors.Add(EndProgramModules()); });
  const std::vector<std::exception_ptr> met = errors.Take();
  if (met.empty())
    return true;
  ReportFailure(kEndFailed, met);
  return false;
}

}  // namespace

int ProgramMain() {
  SetFollowingErrorsWording(&HowManyFollowed);
  // The window runs only after a whole start; the end comes after a failed
  // start as after a close, so that what started ends in order.
  const bool started = RunPhase(kStartFailed, [&] {
    StartProgramModules(CreateSystemConfigDesktop());
    StartMainWindow();
  });
  const bool ran = started && RunPhase(kRunFailed, RunMainWindow);
  const bool ended = RunEnd();
  return ran && ended ? 0 : kProgramFailedExitStatus;
}

void StartProgramModules(std::unique_ptr<IConfigDesktop> config_desktop) {
  struct TProgramModule {
    std::function<void()> start;
    void (*end)();
  };
  // The component library first: everything that draws stands on it.
  const TProgramModule modules[] = {
      {lxStartFoundation, lxEndFoundation},
      {StartFileListGridModules, EndFileListGridModules},
      {LogWireGlobalInitialize, LogWireGlobalFinalize},
      {LogWireLoggingInitialize, LogWireLoggingFinalize},
      {prInitializePrinterLibrary, prFinalizePrinterLibrary},
      {[&config_desktop] { uConfigInitialize(std::move(config_desktop)); }, uConfigFinalize},
  };
  for (const TProgramModule& module : modules) {
    module.start();
    StartedModuleEnds().push_back(module.end);
  }
}

std::vector<std::exception_ptr> EndProgramModules() {
  // A module's end frees what it made (its settings, the printer list); an
  // error met in a destructor there has no application left to report it.
  TUnreportedErrorsGathered met_in_destructors;
  std::vector<void (*)()>& ends = StartedModuleEnds();
  TStepErrors errors;
  while (!ends.empty()) {
    void (*end)() = ends.back();
    ends.pop_back();
    errors.Run(end);
  }
  // A module's end that asks for the application after it went makes a new
  // one, and an error met in a destructor then waits for that one's message
  // loop, which never comes (or comes as the end's error box shows, in a
  // box of its own): the new application goes too, which tells what waits
  // to the gathering here.
  DoneApplication();
  errors.Add(met_in_destructors.Take());
  return errors.Take();
}

std::vector<std::exception_ptr> EndApplication() {
  TApplication* application = CurrentApplication();
  if (application == nullptr)
    return {};
  // An error met in a destructor while the application frees its windows
  // (a dataset's BeforeClose as its window frees it) waits for a message
  // loop that does not come again: it is told with the end's own.
  TUnreportedErrorsGathered met_in_destructors;
  // The forms' OnDestroy runs here, as the application's destructor would
  // run it (the last form made first, the application marked as being
  // destroyed), but where an error can still be caught: out of the
  // destructor it would end the process.
  application->Destroying();
  TStepErrors errors;
  for (int32_t i = application->ComponentCount() - 1; i >= 0; --i)
    if (auto* form = dynamic_cast<TCustomForm*>(application->Components(i)))
      errors.Run([form] { form->BeforeDestruction(); });
  DoneApplication();
  errors.Add(met_in_destructors.Take());
  return errors.Take();
}
