#pragma once
// The print run's rules: every listed file that still exists goes to the
// shell's "printto" in the list's order, with a pause and the reader windows
// asked to close after each; a file the shell refuses does not end the run.
// Only a file the system says is not there leaves the list unprinted without
// a word; one whose look-up fails for another reason is asked for again and
// else named with the reason, like a refused one.
// The run reaches the shell, the pause and the desktop's windows through
// IPrintRunDesktop, so that its rules are checked in the native build too.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/object.h"

// The selected printer's names, in the order the reader takes them.
struct TPrinterInfo {
  std::string device;
  std::string driver;
  std::string port;
};

// "device" "driver" "port": each name in double quotes, one blank between.
std::string PrintToParameters(const TPrinterInfo& info);

// The device name of PrintToParameters' text: what stands in its first
// quotes (empty for a default printer without a name, or a text without
// quotes).
std::string PrinterOfParameters(std::string_view parameters);

// The exit codes with which the "printto" handler of our prefixes
// (scripts/printto-lp, through run_unix.exe) tells why it did not print.
enum class TPrintHandlerExit : uint32_t {
  // The document is not a PDF that the machine's tools can read: damaged,
  // cut short, empty, not a PDF at all, or opened only with a password.
  kDocumentNotPdf = 65,
  kDocumentUnreadable = 66,
  kPrinterMissing = 67,
  kPrintServerSilent = 69,
  // The document's path could not be made one the print server reads: a
  // passing failure of the system, not a fault of the document.
  kPathNotConverted = 75,
  // The handler lacks the tool that checks documents (poppler's pdfinfo,
  // which scripts/setup installs): it prints nothing unchecked.
  kCheckerMissing = 78,
};

// The reason for a "printto" handler that ended with `exit_code` (not 0),
// after the file's name: a cause the handler tells by its code in words,
// naming `printer` (a device name; empty for the default printer); any
// other code given as the code of the handler's `program` (its path, empty
// when unknown).
std::string PrintHandlerFailureText(uint32_t exit_code, std::string_view printer, std::string_view program);

inline constexpr int32_t kDefaultPauseToDestroy = 3000;

// Reads "PauseToDestroy" from the open program INI. A negative pause would
// make the run wait forever, so it is reset to the default with the same
// message as a malformed value.
int32_t ReadPauseToDestroy();

// What the desktop found at a listed file's path.
struct TPrintFileLookup {
  enum class TState {
    // A file is there to be printed.
    kThere,
    // The system says that the file, or its folder, is not there (or
    // something else, a folder, stands in its place).
    kGone,
    // The look-up failed: whether the file is there is not known.
    kUnknown,
  };
  TState state = TState::kThere;
  // For kUnknown: the system's reason (never empty).
  std::string reason;
};

// The system's look-up of a listed file (LookUpFile), the reason of a
// failure in the system's words.
TPrintFileLookup LookUpListedFile(const std::string& path);

// How long the run waits before it asks again for a file whose look-up
// failed: long enough for a passing failure (a drive waking up, a scanner
// still writing the file) to pass, short against the pause after a file.
inline constexpr int32_t kLookUpRetryPause = 500;

// What a print run needs of the system.
class IPrintRunDesktop : public virtual IInterface {
 public:
  // Whether the file is still there to be printed, gone, or not known (the
  // look-up failed, with the system's reason); asked once for each answer.
  virtual TPrintFileLookup LookUpFile(const std::string& path) = 0;
  // Hands `path` to the program registered for "printto" with the printer
  // names in `parameters`, and returns once that program has got so far that
  // the next file cannot overtake it (bounded, so a hung handler costs one
  // bound). A refusal of the shell raises Exception with the system's reason.
  virtual void PrintTo(const std::string& path, const std::string& parameters) = 0;
  // Waits `milliseconds`; 0 waits not at all.
  virtual void Pause(int32_t milliseconds) = 0;
  // Asks every window of another program whose title contains
  // `title_part` to close; `before_close` runs before each request.
  virtual void CloseReaderWindows(const std::string& title_part, const std::function<void()>& before_close) = 0;
};

// A window handle (an HWND), opaque so that portable code needs no
// windows.h: the window that owns the shell's requests.
using TPrintRunOwner = void*;

// The system's desktop: the shell and the windows of this computer, the
// shell's requests owned by `owner`. The native build has no shell; there
// every file is refused.
std::unique_ptr<IPrintRunDesktop> CreateSystemPrintRunDesktop(TPrintRunOwner owner);

struct TPrintRunRequest {
  // The files in the list's order.
  std::vector<std::string> paths;
  // The printer names as PrintToParameters gives them.
  std::string parameters;
  int32_t pause_to_destroy = 0;
  std::string reader_title;
  // Runs before each file with the number of files begun so far (1 for the
  // first).
  std::function<void(int32_t)> on_progress;
  // Gets each path before it is tried, "PostMessage" before each close
  // request, and the reason of each failed look-up of a file: what the run
  // tells the logging client.
  std::function<void(const std::string&)> log;
};

// One file the shell refused, or one whose look-up failed twice, and the
// system's reason.
struct TPrintRunFailure {
  size_t index = 0;
  std::string path;
  std::string reason;
};

struct TPrintRunResult {
  // Indexes into the request's paths of the files that leave the list: those
  // handed to the shell and those that no longer exist.
  std::vector<size_t> finished;
  // The refused files and those that could not be looked up, in the list's
  // order; their rows stay.
  std::vector<TPrintRunFailure> failures;

  bool AllFinished() const { return failures.empty(); }
};

// Runs the print run over `request.paths`. A refusal of the shell, and a
// look-up that failed twice (kLookUpRetryPause apart), are noted and the run
// goes on with the next file; any other error passes on.
TPrintRunResult RunPrint(IPrintRunDesktop& desktop, const TPrintRunRequest& request);

// The one message that names the printer the files were to go to (its
// device name; empty for a default printer without one) and each refused
// file with its reason; empty when none was refused.
std::string PrintFailureMessage(const std::vector<TPrintRunFailure>& failures, std::string_view printer);
