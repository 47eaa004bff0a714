// The shell's "printto" verb as the test prefix registers it: a PDF handed to
// the shell with a printer name becomes a real job on the private print
// server, whose output the test finds.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/print_run.h"
#include "app/shell_win.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "tests/support/helper_process.h"
#include "tests/support/message_pump.h"
#include "tests/support/registry_text.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

bool FolderHoldsFileContaining(const fs::path& folder, const std::string& part) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.path().filename().string().find(part) != std::string::npos && entry.file_size(error) > 0)
      return true;
  }
  return false;
}

TEST(PrintTo, APdfHandedToTheShellBecomesAJobOfThePdfPrinter) {
  const std::string output = test_support::EnvironmentValue("LX_PRINT_OUTPUT");
  ASSERT_FALSE(output.empty()) << "scripts/test sets LX_PRINT_OUTPUT to the print server's output";
  const fs::path pdf_output = fs::path(test_support::WindowsPathOfUnixPath(output)) / "pdf";

  const std::string stem = "printto-" + std::to_string(GetCurrentProcessId());
  const std::string folder = test_support::MakeTemporaryFolder("printto");
  const fs::path document = fs::path(folder) / (stem + ".pdf");
  const fs::path sample =
      fs::path(test_support::WindowsPathOfUnixPath(test_support::EnvironmentValue("LX_SOURCE_DIR"))) / "tests" /
      "data" / "one-page.pdf";
  ASSERT_TRUE(fs::copy_file(sample, document));

  const auto result = reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "printto", document.string().c_str(),
                                                              "\"PDF\" \"winspool\" \"CUPS:PDF\"", nullptr, SW_HIDE));
  ASSERT_GT(result, 32) << "the shell refused printto";

  EXPECT_TRUE(test_support::PumpUntil([&] { return FolderHoldsFileContaining(pdf_output, stem); }, 90000))
      << "no output for " << stem << " in " << pdf_output.string();
}

// The handler as the prefix runs it: scripts/printto-lp through
// run_unix.exe, with a document's Windows path and a printer's name.
std::optional<DWORD> RunHandler(const std::string& document, const std::string& printer) {
  test_support::HelperProcess runner;
  const std::string handler = test_support::EnvironmentValue("LX_SOURCE_DIR") + "/scripts/printto-lp";
  if (!runner.Start(test_support::ExecutableFolder() + "run_unix.exe",
                    "\"" + handler + "\" \"" + document + "\" \"" + printer + "\""))
    return std::nullopt;
  return runner.WaitForExit(60000);
}

fs::path SamplePdf() {
  return fs::path(test_support::WindowsPathOfUnixPath(test_support::EnvironmentValue("LX_SOURCE_DIR"))) / "tests" /
         "data" / "one-page.pdf";
}

// The handler tells each cause of a job not taken by an exit code of its
// own, and the program words each, naming the printer.
TEST(PrintTo, TheHandlerTellsWhyAJobWasNotTakenAndTheProgramWordsIt) {
  const std::string folder = test_support::MakeTemporaryFolder("printto-causes");
  const std::string document = folder + "Prüfung Bericht.pdf";
  ASSERT_TRUE(fs::copy_file(SamplePdf(), fs::u8path(document)));
  fs::create_directory(fs::u8path(folder + "ein Ordner.pdf"));
  const std::string nowhere = "/nirgends-lx/cups.sock";
  const struct {
    std::string document;
    std::string printer;
    std::string print_server;  // CUPS_SERVER for the handler; empty: the test's
    DWORD exit_code;
    std::string reason;  // ShellPrintTo's; empty: the shell is not asked
  } cases[] = {
      {document, "Datei", "", 0, ""},
      {folder + "fehlt.pdf", "Datei", "", static_cast<DWORD>(TPrintHandlerExit::kDocumentUnreadable), ""},
      {folder + "ein Ordner.pdf", "Datei", "", static_cast<DWORD>(TPrintHandlerExit::kDocumentUnreadable), ""},
      {document, "Gibt-es-nicht", "", static_cast<DWORD>(TPrintHandlerExit::kPrinterMissing),
       "Den Drucker „Gibt-es-nicht“ gibt es nicht mehr"},
      // The words for it: ShellPrintTo's test of a handler without a server.
      {document, "Datei", nowhere, static_cast<DWORD>(TPrintHandlerExit::kPrintServerSilent), ""},
  };
  for (const auto& c : cases) {
    std::optional<test_support::ScopedEnvironmentValue> print_server;
    if (!c.print_server.empty())
      print_server.emplace("CUPS_SERVER", c.print_server);
    EXPECT_EQ(RunHandler(c.document, c.printer), c.exit_code) << c.document << " on " << c.printer;
    if (c.reason.empty())
      continue;
    try {
      ShellPrintTo(nullptr, c.document, PrintToParameters({c.printer, "winspool", "CUPS:" + c.printer}));
      ADD_FAILURE() << "printed on " << c.printer;
    } catch (const Exception& failure) {
      EXPECT_EQ(failure.Message(), c.reason);
    }
  }
}

// Gives documents ending in ".lxpfad" the prefix's "printto" handler with
// the stand-in winepath of the scripts' tests first on its path: every path
// the handler asks for comes back as the error text Wine on a loaded
// machine was seen to print, with status 0.
bool RegisterHandlerWithoutPaths() {
  const std::string source = test_support::EnvironmentValue("LX_SOURCE_DIR");
  const std::string command =
      "\"" + test_support::ExecutableFolder() + "run_unix.exe\" \"/usr/bin/env\" \"PATH=" + source +
      "/tests/scripts/standins:/usr/bin:/bin\" \"" + source + "/scripts/printto-lp\" \"%1\" \"%2\"";
  return test_support::SetRegistryText(HKEY_CLASSES_ROOT, L".lxpfad", nullptr, L"Lx.PfadTest") &&
         test_support::SetRegistryText(HKEY_CLASSES_ROOT, L"Lx.PfadTest\\shell\\printto\\command", nullptr,
                                       reinterpret_cast<const wchar_t*>(Utf8ToUtf16(command).c_str()));
}

// A document that is there, whose path the handler could not convert, is
// told as a path not handed over, not as a document that cannot be read.
TEST(PrintTo, APathTheHandlerCouldNotConvertIsWordedAsSuch) {
  const TScopeExit unregister([] {
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L"Lx.PfadTest");
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L".lxpfad");
  });
  ASSERT_TRUE(RegisterHandlerWithoutPaths());
  const std::string document = test_support::MakeTemporaryFolder("printto-no-path") + "da.lxpfad";
  ASSERT_TRUE(fs::copy_file(SamplePdf(), fs::u8path(document)));
  try {
    ShellPrintTo(nullptr, document, PrintToParameters({"Datei", "winspool", "CUPS:Datei"}));
    ADD_FAILURE() << "printed without a path";
  } catch (const Exception& failure) {
    EXPECT_EQ(failure.Message(), "Der Pfad der Datei konnte dem Druckprogramm nicht übergeben werden");
  }
}

}  // namespace
