// The user's side of the test of scripts/run (scripts_run_test.sh starts it
// in the Wine prefix that scripts/run made, once the program runs there,
// with the one test that fits what the script was started with):
// - with scripts/run's own print server: the printer box lists its
//   printers, a PDF dropped into the window is printed by the print button
//   onto the default printer "PDF", whose output folder (LX_RUN_PRINTED)
//   gets a PDF file; then the program is ended from outside, as a crash or
//   a kill would end it;
// - with a print server that lists no printer: the program says so at
//   start and when print is pressed, and is closed as a user closes it.
#include <gtest/gtest.h>

#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "app/printer_choice.h"
#include "tests/app/message_box_text.h"
#include "tests/app/program_process_win.h"
#include "tests/support/message_pump.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_finder.h"

namespace scripts_run_driver_win {

namespace fs = std::filesystem;
using program_process::DropInto;
using program_process::FindChildByText;
using program_process::WaitForDialogOf;

constexpr char kProgramTitle[] = "Lumar PDF-Printer";

// The first child window whose class name holds `class_part`, letter
// case ignored (the toolkit's classes are made from the system's).
HWND FindChildOfClass(HWND window, const std::string& class_part) {
  return program_process::FindChild(window, [&class_part](HWND child) {
    std::string name = test_support::WindowClassName(child);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.find(class_part) != std::string::npos;
  });
}

// The combo box's items, read through its messages (the box belongs to
// the program's process).
std::vector<std::string> ComboItems(HWND combo) {
  std::vector<std::string> items;
  const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
    if (length < 0)
      continue;
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    items.push_back(Utf16ToUtf8(std::u16string(text.begin(), text.end())));
  }
  return items;
}

std::string DefaultPrinterName() {
  wchar_t name[256] = {};
  DWORD size = 256;
  if (!GetDefaultPrinterW(name, &size))
    return {};
  return Utf16ToUtf8(reinterpret_cast<const char16_t*>(name));
}

// The PDF files in the printer's output folder.
std::vector<std::string> PrintedFiles(const fs::path& folder) {
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.path().extension() == ".pdf")
      files.push_back(entry.path().filename().string());
  return files;
}

// An environment variable as UTF-8, read wide: the data folder may lie
// below a path with any letters.
std::string EnvironmentText(const wchar_t* name) {
  std::wstring value(32768, L'\0');
  const DWORD length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
  value.resize(length < value.size() ? length : 0);
  return Utf16ToUtf8(std::u16string(value.begin(), value.end()));
}

// The Windows form of the Unix folder an environment variable names.
fs::path FolderNamedBy(const wchar_t* name) {
  return fs::u8path(test_support::WindowsPathOfUnixPath(EnvironmentText(name)));
}

// The program's main window once it is made (`shown`: once it shows);
// null when it is not.
HWND WaitForProgramWindow(bool shown) {
  HWND window = nullptr;
  test_support::PumpUntil(
      [&] {
        window = FindWindowA(nullptr, kProgramTitle);
        return window != nullptr && (!shown || IsWindowVisible(window) != FALSE);
      },
      120000);
  return window;
}

DWORD ProcessOf(HWND window) {
  DWORD process_id = 0;
  GetWindowThreadProcessId(window, &process_id);
  return process_id;
}

// A PDF of its own for the test, named with a blank and an umlaut, or as
// LX_RUN_DOCUMENT says.
std::string MakeDocument() {
  std::string name = EnvironmentText(L"LX_RUN_DOCUMENT");
  if (name.empty())
    name = "Erste Seite für lp.pdf";
  const fs::path sample = FolderNamedBy(L"LX_SOURCE_DIR") / "tests" / "data" / "one-page.pdf";
  const std::string document = test_support::MakeTemporaryFolder("scripts-run") + name;
  fs::copy_file(sample, fs::u8path(document));
  return document;
}

// The text of the message box the program shows within `max_milliseconds`,
// which is then answered; empty when none showed.
std::string AnswerMessageBoxOf(DWORD program_id, uint32_t max_milliseconds) {
  HWND box = WaitForDialogOf(program_id, max_milliseconds);
  if (box == nullptr)
    return {};
  const std::string text = MessageBoxText(box);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  test_support::PumpUntil([&] { return IsWindow(box) == FALSE; }, 30000);
  return text;
}

// Drops `document` into the program's window and presses print: the run
// must end without a word and the default printer's output folder must
// get a new PDF.
void PrintDroppedDocument(HWND window, DWORD program_id, const std::string& document) {
  const fs::path printed = FolderNamedBy(L"LX_RUN_PRINTED") / "pdf";
  const std::vector<std::string> printed_before = PrintedFiles(printed);
  ASSERT_TRUE(DropInto(program_id, window, {document}));

  HWND print_button = FindChildByText(window, "PDF Dateien drucken");
  ASSERT_NE(print_button, nullptr);
  PostMessageW(print_button, BM_CLICK, 0, 0);

  // The run's end: the output file, or a message box of the program.
  HWND said = nullptr;
  const bool arrived = test_support::PumpUntil(
      [&] {
        said = WaitForDialogOf(program_id, 0);
        return said != nullptr || PrintedFiles(printed).size() > printed_before.size();
      },
      120000);
  ASSERT_EQ(said, nullptr) << "the program said: " << MessageBoxText(said);
  ASSERT_TRUE(arrived) << "no PDF in " << Utf16ToUtf8(printed.u16string());
}

// The program's window once it shows with the script's own printers
// listed, "PDF" the default, and no word said at start.
HWND WaitForProgramWithItsPrinters(DWORD& program_id) {
  HWND window = WaitForProgramWindow(true);
  if (window == nullptr) {
    ADD_FAILURE() << "the program's window never showed";
    return nullptr;
  }
  program_id = ProcessOf(window);
  EXPECT_NE(program_id, 0u);
  EXPECT_EQ(WaitForDialogOf(program_id, 0), nullptr)
      << "the program said at start: " << MessageBoxText(WaitForDialogOf(program_id, 0));

  HWND combo = FindChildOfClass(window, "combo");
  EXPECT_NE(combo, nullptr);
  std::vector<std::string> printers = combo != nullptr ? ComboItems(combo) : std::vector<std::string>{};
  EXPECT_FALSE(printers.empty());
  if (!printers.empty()) {
    EXPECT_EQ(printers.front(), "Default");
  }
  std::sort(printers.begin(), printers.end());
  EXPECT_EQ(printers, (std::vector<std::string>{"Datei", "Default", "PDF"}));
  EXPECT_EQ(DefaultPrinterName(), "PDF");
  return window;
}

void EndFromOutside(DWORD program_id) {
  HANDLE program = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, program_id);
  ASSERT_NE(program, nullptr);
  EXPECT_TRUE(TerminateProcess(program, 9));
  EXPECT_EQ(WaitForSingleObject(program, 30000), WAIT_OBJECT_0);
  CloseHandle(program);
}

TEST(ScriptsRun, ADroppedPdfIsPrintedIntoTheOutputFolderOfTheScriptsOwnPrintServer) {
  DWORD program_id = 0;
  HWND window = WaitForProgramWithItsPrinters(program_id);
  ASSERT_NE(window, nullptr);
  PrintDroppedDocument(window, program_id, MakeDocument());
  EndFromOutside(program_id);
}

// As above, and the program stays: the script's test goes on with it.
TEST(ScriptsRun, ADroppedPdfIsPrintedAndTheProgramStays) {
  DWORD program_id = 0;
  HWND window = WaitForProgramWithItsPrinters(program_id);
  ASSERT_NE(window, nullptr);
  PrintDroppedDocument(window, program_id, MakeDocument());
}

TEST(ScriptsRun, WithoutAnyPrinterTheProgramSaysSoAtStartAndOnPrint) {
  // The start-up message comes while the window is made, before it shows.
  HWND window = WaitForProgramWindow(false);
  ASSERT_NE(window, nullptr) << "the program's window was never made";
  const DWORD program_id = ProcessOf(window);
  EXPECT_EQ(AnswerMessageBoxOf(program_id, 60000), NoPrinterInstalledMessage());
  ASSERT_TRUE(test_support::PumpUntil([&] { return IsWindowVisible(window) != FALSE; }, 60000));
  HWND combo = FindChildOfClass(window, "combo");
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(ComboItems(combo), std::vector<std::string>{"Default"});

  ASSERT_TRUE(DropInto(program_id, window, {MakeDocument()}));
  HWND print_button = FindChildByText(window, "PDF Dateien drucken");
  ASSERT_NE(print_button, nullptr);
  PostMessageW(print_button, BM_CLICK, 0, 0);
  EXPECT_EQ(AnswerMessageBoxOf(program_id, 60000), NoPrinterInstalledMessage());

  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(test_support::PumpUntil([&] { return IsWindow(window) == FALSE; }, 30000));
}

}  // namespace scripts_run_driver_win
