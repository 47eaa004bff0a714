// Runs a Unix program from the Windows side of Wine and ends with its exit
// code: the "printto" handler of our Wine prefixes, so that a handler that
// fails (lp without a print server) is seen by whoever started it.
//
//   run_unix.exe <unix path of the program> [arguments...]
//
// Wine starts a Unix program detached: the process it reports has no handle,
// cannot be waited for and ends with 0 at once ("start /unix", with or
// without /wait, ends with 0 before the program has done anything). So the
// program runs inside /bin/sh, which writes the program's exit code into a
// file once the program has ended; this process waits for that line and
// ends with the code.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/program_failure_win.h"

namespace {

// The codes this runner ends with when the program could not be run (an
// error that broke off the runner itself among the reasons) or did not
// end: above what a Unix program can end with.
constexpr DWORD kRunnerFailed = 256;
constexpr DWORD kProgramDidNotEnd = 257;

// How long the program may run. A hung program must not keep this process
// (and the prefix) alive for ever; whoever started it bounds its own wait.
constexpr ULONGLONG kProgramBoundMs = 10 * 60 * 1000;
constexpr DWORD kPollMs = 20;

// The argument quoted as the system splits a command line (and Wine builds
// a Unix program's arguments from it): backslashes are literal except
// before a quote.
std::wstring QuotedArgument(std::wstring_view argument) {
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(backslashes * 2, L'\\');
  quoted.push_back(L'"');
  return quoted;
}

// Wine's own conversion `name` between Windows and Unix names (kernel32's
// wine_get_dos_file_name or wine_get_unix_file_name) of `path`; empty when
// it fails or this is not Wine. Wine answers from the process heap.
template <typename Result, typename Argument>
std::basic_string<Result> ConvertedByWine(const char* name, const Argument* path) {
  using Convert = Result*(CDECL*)(const Argument*);
  const auto convert =
      reinterpret_cast<Convert>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
  Result* converted = convert != nullptr ? convert(path) : nullptr;
  if (converted == nullptr)
    return {};
  std::basic_string<Result> result = converted;
  HeapFree(GetProcessHeap(), 0, converted);
  return result;
}

std::wstring DosNameOf(const char* unix_path) { return ConvertedByWine<wchar_t>("wine_get_dos_file_name", unix_path); }

std::string UnixNameOf(const std::wstring& dos_path) {
  return ConvertedByWine<char>("wine_get_unix_file_name", dos_path.c_str());
}

std::wstring WideOf(const std::string& utf8) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

void ReportFailure(std::string_view what) {
  const std::string line = "run_unix: " + std::string(what) + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

// An empty temporary file that the shell writes the exit code into, deleted
// at the end. The shell gets its Unix name: a Unix program started by Wine
// gets this process's standard handles only where it has a console, which a
// handler started by the shell has not.
class ResultFile {
 public:
  ResultFile() {
    wchar_t folder[MAX_PATH + 1] = {};
    wchar_t path[MAX_PATH + 1] = {};
    if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"lxu", 0, path) == 0)
      return;
    path_ = path;
    unix_path_ = UnixNameOf(path_);
  }
  ~ResultFile() {
    if (!path_.empty())
      DeleteFileW(path_.c_str());
  }
  ResultFile(const ResultFile&) = delete;
  ResultFile& operator=(const ResultFile&) = delete;

  const std::string& unix_path() const { return unix_path_; }
  // The file's text so far.
  std::string Read() const {
    HANDLE reader = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    if (reader == INVALID_HANDLE_VALUE)
      return {};
    std::string text(64, '\0');
    DWORD read = 0;
    ReadFile(reader, text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
    CloseHandle(reader);
    text.resize(read);
    return text;
  }

 private:
  std::wstring path_;
  std::string unix_path_;
};

// The exit code from the shell's one line ("0\n" .. "255\n"); nothing yet
// while the line is not complete.
bool ParseExitCode(const std::string& text, DWORD& code) {
  const size_t end = text.find('\n');
  if (end == std::string::npos)
    return false;
  code = 0;
  for (size_t i = 0; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') {
      code = kRunnerFailed;
      return true;
    }
    code = code * 10 + static_cast<DWORD>(text[i] - '0');
  }
  return true;
}

DWORD Run(const std::vector<std::wstring>& program_and_arguments) {
  const std::wstring shell = DosNameOf("/bin/sh");
  if (shell.empty()) {
    ReportFailure("not running under Wine: no /bin/sh");
    return kRunnerFailed;
  }
  ResultFile result;
  if (result.unix_path().empty()) {
    ReportFailure("no file for the exit code");
    return kRunnerFailed;
  }
  // The result file is $1, the program $2, its arguments the rest.
  std::wstring command = QuotedArgument(shell) + L" -c " + QuotedArgument(L"r=\"$1\"; shift; \"$@\"; echo $? >\"$r\"") +
                         L" sh " + QuotedArgument(WideOf(result.unix_path()));
  for (const std::wstring& word : program_and_arguments)
    command += L" " + QuotedArgument(word);

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(shell.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &started)) {
    ReportFailure("/bin/sh could not be started");
    return kRunnerFailed;
  }
  if (started.hProcess != nullptr)
    CloseHandle(started.hProcess);
  if (started.hThread != nullptr)
    CloseHandle(started.hThread);

  const ULONGLONG start = GetTickCount64();
  while (GetTickCount64() - start < kProgramBoundMs) {
    DWORD code = 0;
    if (ParseExitCode(result.Read(), code))
      return code;
    Sleep(kPollMs);
  }
  ReportFailure("the program did not end in time");
  return kProgramDidNotEnd;
}

int RunCommandLine() {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr || count < 2) {
    ReportFailure("usage: run_unix.exe <unix program> [arguments...]");
    return static_cast<int>(kRunnerFailed);
  }
  const std::vector<std::wstring> program_and_arguments(words + 1, words + count);
  LocalFree(words);
  return static_cast<int>(Run(program_and_arguments));
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  return RunReportingFailure(RunCommandLine, static_cast<int>(kRunnerFailed));
}
