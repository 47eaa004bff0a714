// The program whose file list refuses to close, as a handler of its
// dataset may: a hook of this thread gives the main window's dataset a
// BeforeClose that raises as soon as the window exists, and the program
// then runs as LumarPdfPrinter.exe does. The dataset closes as the
// application frees the window, after the last message loop.
// With "--module-end-too" a module's end fails as well: the default editor
// repository, which the grid's module frees, owns a component that raises
// as it is freed. With "--errors-together-while-running" two errors are met
// together while the window runs (two destructors that raise), which the
// toolkit reports in one box.
#include <windows.h>

#include <string_view>

#include "app/main_window_win.h"
#include "app/program_win.h"
#include "editors/core/edit_repository.h"
#include "platform/db/client_data_set.h"
#include "platform/rtl/exceptions.h"
#include "platform/toolkit/application.h"
#include "tests/platform/toolkit/raising_when_freed.h"

namespace {

HHOOK hook = nullptr;
bool armed = false;
bool module_end_too = false;
bool errors_together_while_running = false;

using raising_when_freed::TRaisingWhenFreed;

void ArmTheOtherErrors() {
  if (module_end_too)
    new TRaisingWhenFreed(&lxGetDefaultEditRepository(), "Die Editorliste lässt sich nicht freigeben");
  if (errors_together_while_running) {
    {
      const TRaisingWhenFreed first(nullptr, "Erster Fehler im Lauf");
    }
    { const TRaisingWhenFreed second(nullptr, "Zweiter Fehler im Lauf"); }
  }
}

LRESULT CALLBACK ArmTheFileList(int code, WPARAM wparam, LPARAM lparam) {
  TApplication* application = CurrentApplication();
  auto* main_window = application != nullptr ? dynamic_cast<TfmMain*>(application->MainForm()) : nullptr;
  if (!armed && main_window != nullptr && main_window->cdsDateien != nullptr) {
    main_window->cdsDateien->BeforeClose = [](TDataSet*) {
      throw Exception("Die Dateiliste lässt sich nicht schließen");
    };
    armed = true;
    ArmTheOtherErrors();
  }
  return CallNextHookEx(hook, code, wparam, lparam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR command_line, int) {
  const std::string_view arguments(command_line);
  module_end_too = arguments.find("--module-end-too") != std::string_view::npos;
  errors_together_while_running = arguments.find("--errors-together-while-running") != std::string_view::npos;
  hook = SetWindowsHookExW(WH_GETMESSAGE, ArmTheFileList, nullptr, GetCurrentThreadId());
  if (hook == nullptr)
    return 1;
  const int status = ProgramMain();
  UnhookWindowsHookEx(hook);
  return status;
}
