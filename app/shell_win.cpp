#include "app/shell_win.h"

#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "app/print_run.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/system_error.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/callback_error.h"

namespace {

// How often the wait for a started handler looks whether it has ended.
constexpr DWORD kHandlerPollMs = 50;
// How long a handler that has just reported itself idle is given to end:
// under Wine a process that ends without ever reading input reports itself
// idle as it ends, a moment before it has ended.
constexpr DWORD kHandlerEndingMs = 200;

// The program the shell starts for "printto" on `path`, as its registration
// names it; empty when the shell cannot tell.
std::string PrintToProgram(const std::u16string& path) {
  const size_t dot = path.find_last_of(u'.');
  if (dot == std::u16string::npos || path.find_first_of(u"\\/", dot) != std::u16string::npos)
    return {};
  const std::u16string extension = path.substr(dot);
  wchar_t program[MAX_PATH * 4] = {};
  DWORD size = static_cast<DWORD>(std::size(program));
  if (FAILED(AssocQueryStringW(ASSOCF_NONE, ASSOCSTR_EXECUTABLE, reinterpret_cast<const wchar_t*>(extension.c_str()),
                               L"printto", program, &size)))
    return {};
  return Utf16ToUtf8(reinterpret_cast<const char16_t*>(program));
}

// The system's text for `code`, as a reason after a file's name. Its
// insert, where it has one, is the program that could not be started.
std::string ReasonText(DWORD code, const std::u16string& path) {
  const std::string program = PrintToProgram(path);
  const std::string text =
      SystemErrorText(static_cast<int32_t>(code), program.empty() ? std::vector<std::string>{} : std::vector{program});
  return text.empty() ? "Systemfehler " + std::to_string(code) : text;
}

// The file's type as a user names it: its extension in capitals ("PDF").
std::string FileTypeName(const std::u16string& path) {
  const size_t dot = path.find_last_of(u'.');
  if (dot == std::u16string::npos || path.find_first_of(u"\\/", dot) != std::u16string::npos)
    return {};
  std::string type = Utf16ToUtf8(path.substr(dot + 1));
  for (char& c : type)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return type;
}

// Whether the shell has a "printto" command for files of the path's type.
bool HasPrintToCommand(const std::u16string& path) {
  const size_t dot = path.find_last_of(u'.');
  if (dot == std::u16string::npos || path.find_first_of(u"\\/", dot) != std::u16string::npos)
    return false;
  const std::u16string extension = path.substr(dot);
  DWORD size = 0;
  const HRESULT found = AssocQueryStringW(
      ASSOCF_NONE, ASSOCSTR_COMMAND, reinterpret_cast<const wchar_t*>(extension.c_str()), L"printto", nullptr, &size);
  return (found == S_OK || found == S_FALSE) && size > 1;
}

std::string NoPrintHandlerText(const std::u16string& path) {
  const std::string type = FileTypeName(path);
  const std::string files = type.empty() ? "Dateien ohne Dateityp" : type + "-Dateien";
  return "Für das Drucken von " + files + " ist kein Programm registriert";
}

// ShellExecute's small results name a reason of their own; most equal a
// system error code, the rest are mapped to the nearest one.
DWORD ShellResultToSystemError(INT_PTR result) {
  switch (result) {
    case 0:
      return ERROR_NOT_ENOUGH_MEMORY;
    case SE_ERR_ASSOCINCOMPLETE:
    case SE_ERR_NOASSOC:
      return ERROR_NO_ASSOCIATION;
    case SE_ERR_DDETIMEOUT:
    case SE_ERR_DDEFAIL:
    case SE_ERR_DDEBUSY:
      return ERROR_DDE_FAIL;
    case SE_ERR_SHARE:
      return ERROR_SHARING_VIOLATION;
    case SE_ERR_DLLNOTFOUND:
      return ERROR_DLL_NOT_FOUND;
    default:
      return static_cast<DWORD>(result);
  }
}

struct ReaderSearch {
  const std::string* title_part;
  const std::function<void()>* before_close;
  DWORD own_process;
  int asked;
  // What `before_close` raised: it ends the search and reaches the caller
  // after EnumWindows, never through the system's code that calls back.
  TCallbackError error;
};

BOOL CALLBACK AskReaderToClose(HWND window, LPARAM lparam) {
  auto* search = reinterpret_cast<ReaderSearch*>(lparam);
  char title[256] = {};
  const int length = GetWindowTextA(window, title, static_cast<int>(sizeof(title)));
  if (length <= 0)
    return TRUE;
  if (std::string_view(title, static_cast<size_t>(length)).find(*search->title_part) == std::string_view::npos)
    return TRUE;
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search->own_process)
    return TRUE;
  if (*search->before_close && !search->error.Run(*search->before_close))
    return FALSE;
  PostMessageA(window, WM_CLOSE, 0, 0);
  ++search->asked;
  return TRUE;
}

constexpr char kUnreadableDropText[] =
    "Die abgelegten Dateien konnten nicht gelesen werden: die Liste ihrer Namen ist unvollständig.";

// How many bytes of a drop's block may be read: its size as the heap
// knows it, or, for memory the heap did not hand out (a block another
// program wrote into ours and handed over by pointer, as the system allows),
// up to the end of the committed region it lies in.
size_t ReadableDropBytes(HDROP drop, const void* block) {
  const SIZE_T size = GlobalSize(drop);
  if (size > 0 && size != static_cast<SIZE_T>(-1))
    return size;
  MEMORY_BASIC_INFORMATION region{};
  if (VirtualQuery(block, &region, sizeof region) == 0 || region.State != MEM_COMMIT ||
      (region.Protect & (PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY)) == 0)
    return 0;
  return static_cast<size_t>(static_cast<const char*>(region.BaseAddress) + region.RegionSize -
                             static_cast<const char*>(block));
}

// The names of a drop's list of zero-terminated names, which an empty name
// ends; `Char` is the list's character type. Raises when the list has no
// end inside `list`.
template <class Char>
std::vector<std::basic_string<Char>> SplitDropList(std::string_view list) {
  const size_t length = list.size() / sizeof(Char);
  std::vector<std::basic_string<Char>> names;
  size_t start = 0;
  for (;;) {
    size_t end = start;
    Char unit{};
    for (; end < length; ++end) {
      std::memcpy(&unit, list.data() + end * sizeof(Char), sizeof(Char));
      if (unit == Char{})
        break;
    }
    if (end >= length)
      throw Exception(kUnreadableDropText);
    if (end == start)
      return names;
    std::basic_string<Char> name(end - start, Char{});
    std::memcpy(name.data(), list.data() + start * sizeof(Char), (end - start) * sizeof(Char));
    names.push_back(std::move(name));
    start = end + 1;
  }
}

std::vector<std::string> WideDropNames(std::string_view list) {
  std::vector<std::string> names;
  for (const std::u16string& name : SplitDropList<char16_t>(list))
    names.push_back(Utf16ToUtf8(name));
  return names;
}

// ANSI names are in the system's code page, as the shell wrote them.
std::vector<std::string> AnsiDropNames(std::string_view list) {
  std::vector<std::string> names;
  for (const std::string& name : SplitDropList<char>(list)) {
    const int size = static_cast<int>(name.size());
    const int needed = MultiByteToWideChar(CP_ACP, 0, name.data(), size, nullptr, 0);
    std::u16string wide(static_cast<size_t>(std::max(needed, 0)), u'\0');
    MultiByteToWideChar(CP_ACP, 0, name.data(), size, reinterpret_cast<wchar_t*>(wide.data()), needed);
    names.push_back(Utf16ToUtf8(wide));
  }
  return names;
}

TShellPrintToRequest& ReplacedShellPrintToRequest() {
  static TShellPrintToRequest request;
  return request;
}

void AskShellToPrint(HWND owner, const std::u16string& openable, const std::u16string& wide_parameters) {
  SHELLEXECUTEINFOW request{};
  request.cbSize = sizeof(request);
  // The process handle lets the run wait for the handler; no message box
  // of the shell's own stops the run on a refusal.
  request.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  request.hwnd = owner;
  request.lpVerb = L"printto";
  request.lpFile = reinterpret_cast<const wchar_t*>(openable.c_str());
  request.lpParameters = reinterpret_cast<const wchar_t*>(wide_parameters.c_str());
  request.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&request)) {
    const DWORD error = GetLastError();
    const INT_PTR shell_result = reinterpret_cast<INT_PTR>(request.hInstApp);
    // A missing registration is told as such: the last error may then
    // hold the code of a later call (under Wine the "bad EXE format" of the
    // search for a program, whose text wants an insert it has not got).
    if (shell_result == SE_ERR_NOASSOC || shell_result == SE_ERR_ASSOCINCOMPLETE || error == ERROR_NO_ASSOCIATION ||
        !HasPrintToCommand(openable))
      throw Exception(NoPrintHandlerText(openable));
    throw Exception(ReasonText(error != ERROR_SUCCESS ? error : ShellResultToSystemError(shell_result), openable));
  }
  if (request.hProcess == nullptr)
    return;
  TScopeExit close_process([&request] { CloseHandle(request.hProcess); });
  // A handler still running (a reader that shows the document and waits,
  // or one beyond the bound) has taken the file.
  if (!WaitForHandler(request.hProcess, kHandlerStartBoundMs))
    return;
  DWORD exit_code = 0;
  if (GetExitCodeProcess(request.hProcess, &exit_code) && exit_code != 0)
    throw Exception(PrintHandlerFailureText(exit_code, PrinterOfParameters(Utf16ToUtf8(wide_parameters)),
                                            PrintToProgram(openable)));
}

}  // namespace

TShellPrintToRequest ReplaceShellPrintToRequest(TShellPrintToRequest request) {
  std::swap(ReplacedShellPrintToRequest(), request);
  return request;
}

std::u16string ShellOpenablePath(const std::u16string& path) {
  if (path.size() < kShortestLongPath)
    return path;
  // The system's own calls take a long path only in the extended-length
  // form; a UNC path has its own.
  const bool unc = path.size() > 2 && path[0] == u'\\' && path[1] == u'\\';
  const std::u16string extended =
      path.starts_with(u"\\\\?\\") ? path : (unc ? u"\\\\?\\UNC" + path.substr(1) : u"\\\\?\\" + path);
  const DWORD needed = GetShortPathNameW(reinterpret_cast<const wchar_t*>(extended.c_str()), nullptr, 0);
  if (needed > 0) {
    std::u16string short_path(needed, u'\0');
    const DWORD written = GetShortPathNameW(reinterpret_cast<const wchar_t*>(extended.c_str()),
                                            reinterpret_cast<wchar_t*>(short_path.data()), needed);
    if (written > 0 && written < needed) {
      short_path.resize(written);
      // The short form of the extended path keeps its prefix; a shell
      // command line wants the plain drive path when that is short enough.
      if (short_path.starts_with(u"\\\\?\\UNC\\"))
        short_path = u"\\" + short_path.substr(7);
      else if (short_path.starts_with(u"\\\\?\\"))
        short_path = short_path.substr(4);
      if (short_path.size() < kShortestLongPath)
        return short_path;
    }
  }
  return extended;
}

void ShellPrintTo(HWND owner, const std::string& path, const std::string& parameters) {
  const std::u16string wide_path = Utf8ToUtf16(path);
  if (wide_path.size() > kLongestShellPath)
    throw Exception("Der Pfad ist länger als " + std::to_string(kLongestShellPath) +
                    " Zeichen; so lange Pfade kann die Shell nicht übergeben.");
  const std::u16string openable = ShellOpenablePath(wide_path);
  const std::u16string wide_parameters = Utf8ToUtf16(parameters);
  if (const TShellPrintToRequest& replaced = ReplacedShellPrintToRequest()) {
    replaced(owner, openable, wide_parameters);
    return;
  }
  AskShellToPrint(owner, openable, wide_parameters);
}

bool WaitForHandler(HANDLE process, uint32_t bound_ms) {
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    if (WaitForSingleObject(process, 0) == WAIT_OBJECT_0)
      return true;
    const ULONGLONG waited = GetTickCount64() - start;
    if (waited >= bound_ms)
      return false;
    const DWORD slice = static_cast<DWORD>(std::min<ULONGLONG>(bound_ms - waited, kHandlerPollMs));
    const DWORD idle = WaitForInputIdle(process, slice);
    if (idle == 0)
      return WaitForSingleObject(process, kHandlerEndingMs) == WAIT_OBJECT_0;
    if (idle == WAIT_FAILED) {
      // A handler without windows (a console program) is done when it ends.
      return WaitForSingleObject(process, static_cast<DWORD>(bound_ms - waited)) == WAIT_OBJECT_0;
    }
  }
}

int CloseReaderWindows(const std::string& title_part, const std::function<void()>& before_close) {
  if (title_part.empty())
    return 0;
  ReaderSearch search{&title_part, &before_close, GetCurrentProcessId(), 0, {}};
  EnumWindows(AskReaderToClose, reinterpret_cast<LPARAM>(&search));
  search.error.ThrowIfAny();
  return search.asked;
}

std::vector<std::string> TakeDroppedFileNames(HDROP drop) {
  TScopeExit release([drop] { DragFinish(drop); });
  const void* block = GlobalLock(drop);
  if (block == nullptr)
    throw Exception(kUnreadableDropText);
  TScopeExit unlock([drop] { GlobalUnlock(drop); });
  const size_t size = ReadableDropBytes(drop, block);
  if (size < sizeof(DROPFILES))
    throw Exception(kUnreadableDropText);
  const auto* header = static_cast<const DROPFILES*>(block);
  const std::string_view bytes(static_cast<const char*>(block), size);
  if (header->pFiles < sizeof(DROPFILES) || header->pFiles >= size)
    throw Exception(kUnreadableDropText);
  const std::string_view list = bytes.substr(header->pFiles);
  return header->fWide ? WideDropNames(list) : AnsiDropNames(list);
}
