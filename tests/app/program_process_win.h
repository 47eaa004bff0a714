#pragma once
// The program started as its own process by the end-to-end tests: where its
// executable lies, and the dialog boxes it shows, found from outside.

#include <windows.h>
#include <shlobj.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/text.h"
#include "tests/support/helper_process.h"
#include "tests/support/message_pump.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_finder.h"

namespace program_process {

inline std::string ProgramPath() { return test_support::ExecutableFolder() + "LumarPdfPrinter.exe"; }

// A file the program wrote (its settings, the update tool's list), whole.
inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

// The Windows folder, where the program registers itself for the update
// tool.
inline std::string WindowsFolder() {
  char buffer[MAX_PATH + 1] = {};
  GetWindowsDirectoryA(buffer, sizeof buffer);
  return buffer;
}

// A program started with its error output in a file, as a shell that
// redirects it starts the program. A process still running when this goes
// is terminated: a failing test leaves no box waiting for an answer.
class ProcessWithErrorOutput {
 public:
  ProcessWithErrorOutput() = default;
  ProcessWithErrorOutput(const ProcessWithErrorOutput&) = delete;
  ProcessWithErrorOutput& operator=(const ProcessWithErrorOutput&) = delete;
  ~ProcessWithErrorOutput() {
    if (process_ == nullptr)
      return;
    TerminateProcess(process_, 1);
    CloseHandle(process_);
  }

  // Starts `executable` in `working_directory`, with `arguments` after its
  // name; false when it could not be.
  bool Start(const std::string& executable, const std::string& working_directory, const std::string& error_file,
             const std::string& arguments = {}) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE error_output = CreateFileA(error_file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (error_output == INVALID_HANDLE_VALUE)
      return false;
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdError = error_output;
    std::string command_line = "\"" + executable + "\"";
    if (!arguments.empty())
      command_line += " " + arguments;
    PROCESS_INFORMATION info{};
    const bool started = CreateProcessA(executable.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        working_directory.c_str(), &startup, &info) != FALSE;
    CloseHandle(error_output);
    if (!started)
      return false;
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    id_ = info.dwProcessId;
    return true;
  }

  DWORD id() const { return id_; }

  // The exit code once the process ended within `max_milliseconds`.
  std::optional<DWORD> WaitForExit(uint32_t max_milliseconds) {
    if (!test_support::PumpUntil([&] { return WaitForSingleObject(process_, 0) == WAIT_OBJECT_0; }, max_milliseconds))
      return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return code;
  }

 private:
  HANDLE process_ = nullptr;
  DWORD id_ = 0;
};

// A visible top-level window of the process `process_id` that `wanted`
// accepts, waited for up to `max_milliseconds`; null when none showed.
inline HWND WaitForVisibleWindowOf(DWORD process_id, const std::function<bool(HWND)>& wanted,
                                   uint32_t max_milliseconds) {
  struct Search {
    DWORD process_id;
    const std::function<bool(HWND)>* wanted;
    HWND found;
  } search{process_id, &wanted, nullptr};
  const auto find = [&] {
    EnumWindows(
        [](HWND window, LPARAM lparam) -> BOOL {
          auto* state = reinterpret_cast<Search*>(lparam);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          if (owner != state->process_id || !IsWindowVisible(window) || !(*state->wanted)(window))
            return TRUE;
          state->found = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found != nullptr;
  };
  test_support::PumpUntil(find, max_milliseconds);
  return search.found;
}

// A visible top-level window of the process `process_id` whose title is
// `title`, waited for up to `max_milliseconds`; null when none showed.
inline HWND WaitForWindowOf(DWORD process_id, const std::string& title, uint32_t max_milliseconds) {
  return WaitForVisibleWindowOf(
      process_id, [&title](HWND window) { return test_support::WindowTitle(window) == title; }, max_milliseconds);
}

// A visible dialog box (a message box or the "Confirm" box) of the process
// `process_id`, waited for up to `max_milliseconds`; null when none showed.
inline HWND WaitForDialogOf(DWORD process_id, uint32_t max_milliseconds) {
  return WaitForVisibleWindowOf(
      process_id, [](HWND window) { return test_support::WindowClassName(window) == "#32770"; }, max_milliseconds);
}

inline HWND WaitForDialogOf(const test_support::HelperProcess& program, uint32_t max_milliseconds) {
  return WaitForDialogOf(program.id(), max_milliseconds);
}

// Drops `paths` on `window` of the process `process_id`: the DROPFILES block
// with the wide names is written into memory of that process, whose address
// is then a fixed global memory handle there, as the shell's drop handle is.
// Sent, so the rows are in before this returns.
inline bool DropInto(DWORD process_id, HWND window, const std::vector<std::string>& paths) {
  std::u16string names;
  for (const std::string& path : paths) {
    names += Utf8ToUtf16(path);
    names.push_back(u'\0');
  }
  names.push_back(u'\0');
  std::vector<char> block(sizeof(DROPFILES) + names.size() * sizeof(char16_t));
  DROPFILES header{};
  header.pFiles = sizeof(DROPFILES);
  header.fWide = TRUE;
  std::memcpy(block.data(), &header, sizeof header);
  std::memcpy(block.data() + sizeof header, names.data(), names.size() * sizeof(char16_t));

  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, process_id);
  if (process == nullptr)
    return false;
  void* remote = VirtualAllocEx(process, nullptr, block.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  const bool written =
      remote != nullptr && WriteProcessMemory(process, remote, block.data(), block.size(), nullptr) != FALSE;
  CloseHandle(process);
  if (!written)
    return false;
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0, SMTO_NORMAL, 30000, &result) !=
         0;
}

// The first child window of `window`, at any depth, that `wanted` takes.
inline HWND FindChild(HWND window, const std::function<bool(HWND)>& wanted) {
  struct Search {
    const std::function<bool(HWND)>* wanted;
    HWND found;
  } search{&wanted, nullptr};
  EnumChildWindows(
      window,
      [](HWND child, LPARAM lparam) -> BOOL {
        auto* state = reinterpret_cast<Search*>(lparam);
        if (!(*state->wanted)(child))
          return TRUE;
        state->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The first child window of `window`, at any depth, whose text is `text`.
inline HWND FindChildByText(HWND window, const std::string& text) {
  return FindChild(window, [&text](HWND child) { return test_support::WindowTitle(child) == text; });
}

}  // namespace program_process
