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
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_utils.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/message_dialog.h"
#include "printers/printer_module.h"
#include "ui/foundation/foundation_start_win.h"

namespace {

constexpr char kProgramTitle[] = "Lumar PDF Printer";

// What the message says failed, before the error's own text.
constexpr std::string_view kStartFailed = "Das Programm konnte nicht gestartet werden:";
constexpr std::string_view kRunFailed = "Das Programm wurde wegen eines Fehlers beendet:";
constexpr std::string_view kEndFailed = "Beim Beenden des Programms ist ein Fehler aufgetreten:";

// Keeps the first of several errors, so that every step of an end runs and
// the error that came first is the one raised.
class TFirstError {
 public:
  template <class Step>
  void Run(Step&& step) {
    try {
      step();
    } catch (...) {
      if (error_ == nullptr)
        error_ = std::current_exception();
    }
  }
  void RethrowFirst() const {
    if (error_ != nullptr)
      std::rethrow_exception(error_);
  }

 private:
  std::exception_ptr error_;
};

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
  Application->CreateForm(fmMain);
}

void RunMainWindow() { Application->Run(); }

// Tells the error being handled (call from a catch block): first on the
// error output, which keeps it also where no box can be made or nobody
// answers one, then in the application's error box. The box's title is the
// program's also before the application has one and after it is gone.
void ReportFailure(std::string_view what_failed) {
  try {
    const std::string text = std::string(what_failed) + "\r\n" + CurrentExceptionText("Unbekannter Fehler");
    WriteErrorLine(text);
    TApplication reporter(nullptr);
    reporter.SetTitle(kProgramTitle);
    reporter.ShowException(Exception(text));
  } catch (...) {
    // No memory left to tell it with: the exit status alone tells it.
  }
}

// Runs one phase of the program; false when an error escaped it, which is
// reported.
template <class Phase>
bool RunPhase(std::string_view what_fails, Phase&& phase) {
  try {
    phase();
    return true;
  } catch (...) {
    ReportFailure(what_fails);
    return false;
  }
}

}  // namespace

int ProgramMain() {
  // The window runs only after a whole start; the end comes after a failed
  // start as after a close, so that what started ends in order.
  const bool started = RunPhase(kStartFailed, [&] {
    StartProgramModules(CreateSystemConfigDesktop());
    StartMainWindow();
  });
  const bool ran = started && RunPhase(kRunFailed, RunMainWindow);
  const bool application_ended = RunPhase(kEndFailed, EndApplication);
  const bool modules_ended = RunPhase(kEndFailed, EndProgramModules);
  return ran && application_ended && modules_ended ? 0 : kProgramFailedExitStatus;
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

void EndProgramModules() {
  std::vector<void (*)()>& ends = StartedModuleEnds();
  TFirstError first_error;
  while (!ends.empty()) {
    void (*end)() = ends.back();
    ends.pop_back();
    first_error.Run(end);
  }
  first_error.RethrowFirst();
}

void EndApplication() {
  TApplication* application = CurrentApplication();
  if (application == nullptr)
    return;
  // The forms' OnDestroy runs here, as the application's destructor would
  // run it (the last form made first, the application marked as being
  // destroyed), but where an error can still be caught: out of the
  // destructor it would end the process.
  application->Destroying();
  TFirstError first_error;
  for (int32_t i = application->ComponentCount() - 1; i >= 0; --i)
    if (auto* form = dynamic_cast<TCustomForm*>(application->Components(i)))
      first_error.Run([form] { form->BeforeDestruction(); });
  DoneApplication();
  first_error.RethrowFirst();
}
