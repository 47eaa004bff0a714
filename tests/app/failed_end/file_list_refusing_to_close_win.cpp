// The program whose file list refuses to close, as a handler of its
// dataset may: a hook of this thread gives the main window's dataset a
// BeforeClose that raises as soon as the window exists, and the program
// then runs as LumarPdfPrinter.exe does. The dataset closes as the
// application frees the window, after the last message loop.
#include <windows.h>

#include "app/main_window_win.h"
#include "app/program_win.h"
#include "platform/db/client_data_set.h"
#include "platform/rtl/exceptions.h"
#include "platform/toolkit/application.h"

namespace {

HHOOK hook = nullptr;
bool armed = false;

LRESULT CALLBACK ArmTheFileList(int code, WPARAM wparam, LPARAM lparam) {
  TApplication* application = CurrentApplication();
  auto* main_window = application != nullptr ? dynamic_cast<TfmMain*>(application->MainForm()) : nullptr;
  if (!armed && main_window != nullptr && main_window->cdsDateien != nullptr) {
    main_window->cdsDateien->BeforeClose = [](TDataSet*) {
      throw Exception("Die Dateiliste lässt sich nicht schließen");
    };
    armed = true;
  }
  return CallNextHookEx(hook, code, wparam, lparam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  hook = SetWindowsHookExW(WH_GETMESSAGE, ArmTheFileList, nullptr, GetCurrentThreadId());
  if (hook == nullptr)
    return 1;
  const int status = ProgramMain();
  UnhookWindowsHookEx(hook);
  return status;
}
