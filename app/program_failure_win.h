#pragma once
// An error that escapes a program's start or run. Left alone it would end
// the process through std::terminate, with no word for the user and a
// status (that of abort, 3) that says nothing. Every program of the
// project catches it at its entry instead, writes it to the error output
// and ends with one status of its own, which scripts/run explains. The
// program itself also shows it in a box (app/program_win.cpp); the tools
// and stand-ins, which nobody watches, only write it.
//
// Header only, with nothing but the system's, the standard library's and
// header-only ones of the run-time layer: the stand-ins link no library of
// the project.

#include <windows.h>

#include <exception>
#include <string>
#include <string_view>

#include "platform/rtl/exception_text.h"

// The exit status of a program that an error ended: sysexits.h's "internal
// software error", as scripts/printto-lp numbers its failures by that
// header; apart from 3, the status of abort.
inline constexpr int kProgramFailedExitStatus = 70;

namespace program_failure_detail {

// This program file's name without folder and extension ("LumarPdfPrinter").
inline std::string ProgramName() {
  wchar_t path[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
  std::wstring_view name(path, length);
  name.remove_prefix(name.find_last_of(L"\\/") + 1);
  name = name.substr(0, name.rfind(L'.'));
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(size > 0 ? size : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), utf8.data(), size, nullptr, nullptr);
  return utf8;
}

}  // namespace program_failure_detail

// Writes "<program>: <text>" as one line (its line breaks become blanks) to
// the process's error output, in UTF-8. A program started without one loses
// the line.
inline void WriteErrorLine(std::string_view text) {
  std::string line = program_failure_detail::ProgramName() + ": ";
  for (const char c : text)
    if (c != '\r')
      line += c == '\n' ? ' ' : c;
  line += '\n';
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

// Runs `body`, the whole start and run of a program that shows the user no
// window of its own, and returns its exit status. An error that escapes it
// is written to the error output, and the status is `failed_status`.
template <class Body>
int RunReportingFailure(Body&& body, int failed_status = kProgramFailedExitStatus) {
  try {
    return body();
  } catch (...) {
    try {
      WriteErrorLine(CurrentExceptionText("unknown error"));
    } catch (...) {
      // No memory left even for the line: the status alone tells it.
    }
    return failed_status;
  }
}
