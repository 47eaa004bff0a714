// The program when an error escapes its start: its main window cannot be
// made, as Wine's desktop once refused it under heavy load. The program
// must say so in its error box and on its error output and end with its
// failure status, not through std::terminate with no word; what started
// still ends, and the user's settings stay as they were.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/program_failure_win.h"
#include "tests/app/message_box_text.h"
#include "tests/app/program_process_win.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_finder.h"

namespace program_failure_win_test {

namespace fs = std::filesystem;
using program_process::ProcessWithErrorOutput;
using program_process::ReadText;
using program_process::WaitForDialogOf;

constexpr char kProgramName[] = "refused_main_window_program";

// The line of `text` that begins with `start`; empty when there is none.
std::string LineStartingWith(const std::string& text, const std::string& start) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(start, 0) == 0)
      return line;
  return {};
}

TEST(ProgramFailure, AMainWindowThatCannotBeMadeIsToldEndsTheModulesAndTheProgramWithItsStatus) {
  // The program lies in its start folder, whose name no earlier run has
  // registered with the update tool.
  const std::string folder = test_support::MakeTemporaryFolder("program-refused-window");
  const std::string program = folder + kProgramName + ".exe";
  ASSERT_TRUE(CopyFileA((test_support::ExecutableFolder() + kProgramName + ".exe").c_str(), program.c_str(), FALSE));
  const std::string setting_ini = "[INI-DATEI]\r\nGlobal=.\r\n[Fensterpositionen]\r\nfmMain=100,120,700,320\r\n";
  const std::string program_ini = "[Drucker]\r\nName=Abteilung 3\r\n";
  std::ofstream(fs::u8path(folder + "Setting.Ini"), std::ios::binary) << setting_ini;
  std::ofstream(fs::u8path(folder + kProgramName + ".ini"), std::ios::binary) << program_ini;

  ProcessWithErrorOutput process;
  const std::string error_output = folder + "error-output.txt";
  ASSERT_TRUE(process.Start(program, folder, error_output));
  HWND box = WaitForDialogOf(process.id(), 30000);
  ASSERT_NE(box, nullptr) << "no box; the error output holds: " << ReadText(error_output);
  EXPECT_EQ(test_support::WindowTitle(box), "Lumar PDF Printer");
  const std::string text = MessageBoxText(box);
  EXPECT_EQ(text.rfind("Das Programm konnte nicht gestartet werden:\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("CreateWindow TfmMain"), std::string::npos) << text;
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  // A second box (an end that failed too) would hold the program up here.
  EXPECT_EQ(process.WaitForExit(30000), static_cast<DWORD>(kProgramFailedExitStatus));

  // The same message on one line of the error output, after the program's
  // name.
  const std::string written = ReadText(error_output);
  const std::string line =
      LineStartingWith(written, std::string(kProgramName) + ": Das Programm konnte nicht gestartet werden: ");
  EXPECT_NE(line.find("CreateWindow TfmMain"), std::string::npos) << written;
  EXPECT_EQ(written.find("terminate called"), std::string::npos) << written;

  // The settings module ended (it registers the program with the update
  // tool at its end), and the window that was never made wrote nothing
  // over the user's settings.
  const std::string update_tool = ReadText(program_process::WindowsFolder() + "\\CorvaneUpdates.ini");
  EXPECT_NE(update_tool.find(std::string(kProgramName) + ".exe=" + folder), std::string::npos) << update_tool;
  EXPECT_EQ(ReadText(folder + "Setting.Ini"), setting_ini);
  EXPECT_EQ(ReadText(folder + kProgramName + ".ini"), program_ini);
}

}  // namespace program_failure_win_test
