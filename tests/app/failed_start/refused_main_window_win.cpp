// The program on a desktop that refuses its main window, as Wine's desktop
// did once under heavy load ("CreateWindow TfmMain"): a hook of this
// thread turns down every window of class "TfmMain", and the program then
// runs as LumarPdfPrinter.exe does.
#include <windows.h>

#include <cstring>

#include "app/program_win.h"

namespace {

LRESULT CALLBACK RefuseMainWindow(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_CREATEWND) {
    const auto* creation = reinterpret_cast<const CBT_CREATEWNDW*>(lparam);
    const LPCWSTR class_name = creation->lpcs->lpszClass;
    // A class given as an atom is not the toolkit's.
    if (!IS_INTRESOURCE(class_name) && std::wcscmp(class_name, L"TfmMain") == 0)
      return 1;
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  HHOOK hook = SetWindowsHookExW(WH_CBT, RefuseMainWindow, nullptr, GetCurrentThreadId());
  if (hook == nullptr)
    return 1;
  const int status = ProgramMain();
  UnhookWindowsHookEx(hook);
  return status;
}
