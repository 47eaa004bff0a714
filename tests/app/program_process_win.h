#pragma once
// The program started as its own process by the end-to-end tests: where its
// executable lies, and the dialog boxes it shows, found from outside.

#include <windows.h>

#include <cstdint>
#include <string>

#include "tests/support/helper_process.h"
#include "tests/support/message_pump.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_finder.h"

namespace program_process {

inline std::string ProgramPath() { return test_support::ExecutableFolder() + "LumarPdfPrinter.exe"; }

// A visible dialog box (a message box or the "Confirm" box) of `program`,
// waited for up to `max_milliseconds`; null when none showed.
inline HWND WaitForDialogOf(const test_support::HelperProcess& program, uint32_t max_milliseconds) {
  struct Search {
    DWORD process_id;
    HWND found;
  } search{program.id(), nullptr};
  const auto find = [&] {
    EnumWindows(
        [](HWND window, LPARAM lparam) -> BOOL {
          auto* wanted = reinterpret_cast<Search*>(lparam);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          if (owner != wanted->process_id || !IsWindowVisible(window) ||
              test_support::WindowClassName(window) != "#32770")
            return TRUE;
          wanted->found = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found != nullptr;
  };
  test_support::PumpUntil(find, max_milliseconds);
  return search.found;
}

// The first child window of `window`, at any depth, whose text is `text`.
inline HWND FindChildByText(HWND window, const std::string& text) {
  struct Search {
    std::string text;
    HWND found;
  } search{text, nullptr};
  EnumChildWindows(
      window,
      [](HWND child, LPARAM lparam) -> BOOL {
        auto* wanted = reinterpret_cast<Search*>(lparam);
        if (test_support::WindowTitle(child) != wanted->text)
          return TRUE;
        wanted->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace program_process
