/*
 * Sends the listed files to a printer one after another and puts what went wrong into German
 * sentences for the user. RunPrint does the loop and reaches the system only through the desktop
 * interface it is given. In a run that returns, each path's index ends up in exactly one of two
 * lists, finished or failures. PrintFailureMessage then turns the failures into a single text,
 * while the helpers before RunPrint build the printer parameters, read the pause and word the
 * reasons.
 */
#include "app/print_run.h"

#include <cstdio>

#include "app/config.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_utils.h"
#include "platform/rtl/system_error.h"

std::string PrintToParameters(const TPrinterInfo& info) {
  return "\"" + info.device + "\" \"" + info.driver + "\" \"" + info.port + "\"";
}

// With "Office" "winspool" "LPT1:" the quotes are found at 0 and 7, so the 6 characters from
// position 1 are returned: Office. An empty first pair gives an empty name.
std::string PrinterOfParameters(std::string_view parameters) {
  const size_t open = parameters.find('"');
  if (open == std::string_view::npos)
    return {};
  const size_t close = parameters.find('"', open + 1);
  if (close == std::string_view::npos)
    return {};
  return std::string(parameters.substr(open + 1, close - open - 1));
}

namespace {

std::string PrinterNamed(std::string_view printer) {
  return printer.empty() ? std::string("den Standarddrucker") : "den Drucker „" + std::string(printer) + "“";
}

// Codes of the system's exceptions (a handler that crashed) read best in
// hexadecimal.
std::string ExitCodeText(uint32_t exit_code) {
  // 65535 is still written in decimal, while 3221225477 becomes 0xC0000005.
  if (exit_code <= 0xFFFF)
    return std::to_string(exit_code);
  char hex[16] = {};
  std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(exit_code));
  return hex;
}

}  // namespace

std::string PrintHandlerFailureText(uint32_t exit_code, std::string_view printer, std::string_view program) {
  // The enum has a fixed underlying type, so casting an unlisted code is well defined. Such a code
  // matches no case and falls through to the general sentence below.
  switch (static_cast<TPrintHandlerExit>(exit_code)) {
    case TPrintHandlerExit::kDocumentNotPdf:
      return "Die Datei ist keine lesbare PDF-Datei (beschädigt, unvollständig oder mit Kennwort geschützt)";
    case TPrintHandlerExit::kDocumentUnreadable:
      return "Das Druckprogramm konnte die Datei nicht lesen";
    case TPrintHandlerExit::kPrinterMissing:
      return printer.empty() ? std::string("Den Standarddrucker gibt es nicht mehr")
                             : "Den Drucker „" + std::string(printer) + "“ gibt es nicht mehr";
    case TPrintHandlerExit::kPrintServerSilent:
      return "Der Druckserver für " + PrinterNamed(printer) + " antwortet nicht";
    case TPrintHandlerExit::kPathNotConverted:
      return "Der Pfad der Datei konnte dem Druckprogramm nicht übergeben werden";
    case TPrintHandlerExit::kCheckerMissing:
      return "Das Druckprogramm kann die Datei nicht prüfen: pdfinfo (poppler-utils) fehlt auf dem Rechner";
  }
  // The leading blank belongs to the optional part, so the sentence keeps single blanks when the
  // program is unknown.
  const std::string named = program.empty() ? std::string() : " \"" + std::string(program) + "\"";
  return "Das Druckprogramm" + named + " endete mit dem Fehlercode " + ExitCodeText(exit_code);
}

int32_t ReadPauseToDestroy() {
  const int32_t pause = ConfigReadInt("PDFReader", "PauseToDestroy", kDefaultPauseToDestroy);
  // Zero is accepted and means no wait; -1 is replaced by 3000, in the settings as well as in the
  // result.
  if (pause >= 0)
    return pause;
  ConfigResetEntry("PDFReader", "PauseToDestroy", std::to_string(kDefaultPauseToDestroy));
  return kDefaultPauseToDestroy;
}

TPrintFileLookup LookUpListedFile(const std::string& path) {
  const TFileLookupResult found = LookUpFile(path);
  switch (found.state) {
    case TFileLookup::kFile:
      return {TPrintFileLookup::TState::kThere, {}};
    case TFileLookup::kNotAFile:
    case TFileLookup::kMissing:
      return {TPrintFileLookup::TState::kGone, {}};
    case TFileLookup::kFailed:
      break;
  }
  std::string reason = SystemErrorText(found.error);
  // Keeps the promise that an unknown state carries a reason: error 5 without a system text gives
  // "Systemfehler 5".
  if (reason.empty())
    reason = "Systemfehler " + std::to_string(found.error);
  return {TPrintFileLookup::TState::kUnknown, reason};
}

TPrintRunResult RunPrint(IPrintRunDesktop& desktop, const TPrintRunRequest& request) {
  // Calling an empty std::function would throw, so a request without a log is allowed here.
  const auto log = [&request](const std::string& text) {
    if (request.log)
      request.log(text);
  };
  TPrintRunResult result;
  for (size_t index = 0; index < request.paths.size(); ++index) {
    const std::string& path = request.paths[index];
    if (request.on_progress)
      request.on_progress(static_cast<int32_t>(index + 1));
    log(path);
    // A failed look-up is no answer: it may pass (a drive waking up, a
    // file still held by the program that wrote it), so it is asked once
    // more before the file is named.
    TPrintFileLookup found = desktop.LookUpFile(path);
    if (found.state == TPrintFileLookup::TState::kUnknown) {
      log("LookUpFailed " + found.reason);
      desktop.Pause(kLookUpRetryPause);
      // The second answer replaces the first, so a file now found is printed and one now gone is
      // dropped below.
      found = desktop.LookUpFile(path);
      if (found.state == TPrintFileLookup::TState::kUnknown) {
        log("LookUpFailed " + found.reason);
        result.failures.push_back({index, path, "Die Datei konnte nicht geprüft werden: " + found.reason});
        continue;
      }
    }
    // A file that vanished since it was listed leaves the list unprinted,
    // without a word.
    if (found.state == TPrintFileLookup::TState::kGone) {
      result.finished.push_back(index);
      continue;
    }
    // Only Exception counts as a refusal. Anything else leaves the function, and the results
    // gathered so far go with it.
    try {
      desktop.PrintTo(path, request.parameters);
    } catch (const Exception& refusal) {
      // Nothing was started for this file: no pause, nothing to close.
      result.failures.push_back({index, path, refusal.Message()});
      continue;
    }
    result.finished.push_back(index);
    // The pause comes before the close requests, so the reader has that time to work before its
    // window is asked to go.
    desktop.Pause(request.pause_to_destroy);
    desktop.CloseReaderWindows(request.reader_title, [&log] { log("PostMessage"); });
  }
  return result;
}

std::string PrintFailureMessage(const std::vector<TPrintRunFailure>& failures, std::string_view printer) {
  if (failures.empty())
    return {};
  // A failed handler names no printer itself; which one it was asked for
  // tells the user where to look.
  const std::string on_printer =
      printer.empty() ? std::string("auf dem Standarddrucker") : "auf dem Drucker „" + std::string(printer) + "“";
  // One failure takes the singular sentence, two or more the plural; each file then follows on its
  // own line as path, colon and reason.
  std::string text = failures.size() == 1
                         ? "Diese Datei konnte " + on_printer + " nicht gedruckt werden und bleibt in der Liste:"
                         : "Diese Dateien konnten " + on_printer + " nicht gedruckt werden und bleiben in der Liste:";
  for (const TPrintRunFailure& failure : failures)
    text += "\n" + failure.path + ": " + failure.reason;
  return text;
}
