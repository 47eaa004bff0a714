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
#include "tests/support/message_pump.h"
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

// How often `part` stands in `text`.
size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    ++count;
  return count;
}

// A start folder of its own for the program `name` (a copy of it lies
// there), whose name no earlier run has registered with the update tool;
// empty when the copy failed.
std::string StartFolderWithCopyOf(const std::string& name, const std::string& tag) {
  const std::string folder = test_support::MakeTemporaryFolder(tag);
  const std::string program = folder + name + ".exe";
  if (CopyFileA((test_support::ExecutableFolder() + name + ".exe").c_str(), program.c_str(), FALSE) == FALSE)
    return {};
  return folder;
}

TEST(ProgramFailure, AMainWindowThatCannotBeMadeIsToldEndsTheModulesAndTheProgramWithItsStatus) {
  const std::string folder = StartFolderWithCopyOf(kProgramName, "program-refused-window");
  ASSERT_FALSE(folder.empty());
  const std::string program = folder + kProgramName + ".exe";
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
  // In German, as the program's other texts: what failed (the main window),
  // then the system's part (the class for whoever looks into it). A
  // refusal that set no error code gets no "Code: 0" that says nothing.
  EXPECT_EQ(MessageBoxText(box),
            "Das Programm konnte nicht gestartet werden:\r\nDas Hauptfenster konnte nicht erstellt werden:\r\nDas "
            "System hat das Fenster „TfmMain“ abgelehnt, ohne einen Grund zu nennen.");
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  // A second box (an end that failed too) would hold the program up here.
  EXPECT_EQ(process.WaitForExit(30000), static_cast<DWORD>(kProgramFailedExitStatus));

  // The same message on one line of the error output, after the program's
  // name.
  const std::string written = ReadText(error_output);
  EXPECT_NE(LineStartingWith(written, std::string(kProgramName) +
                                          ": Das Programm konnte nicht gestartet werden: Das Hauptfenster konnte "
                                          "nicht erstellt werden: Das System hat das Fenster „TfmMain“ abgelehnt, "
                                          "ohne einen Grund zu nennen"),
            "")
      << written;
  EXPECT_EQ(written.find("terminate called"), std::string::npos) << written;

  // The settings module ended (it registers the program with the update
  // tool at its end), and the window that was never made wrote nothing
  // over the user's settings.
  const std::string update_tool = ReadText(program_process::WindowsFolder() + "\\CorvaneUpdates.ini");
  EXPECT_NE(update_tool.find(std::string(kProgramName) + ".exe=" + folder), std::string::npos) << update_tool;
  EXPECT_EQ(ReadText(folder + "Setting.Ini"), setting_ini);
  EXPECT_EQ(ReadText(folder + kProgramName + ".ini"), program_ini);
}

// The program whose file list refuses to close (its dataset raises as the
// end frees the main window), started in a folder of its own with
// `arguments` (tests/app/failed_end): the folder, empty when the copy
// failed.
constexpr char kRefusingName[] = "file_list_refusing_to_close_program";

std::string StartRefusingProgram(ProcessWithErrorOutput& process, const std::string& tag,
                                 const std::string& arguments = {}) {
  const std::string folder = StartFolderWithCopyOf(kRefusingName, tag);
  if (folder.empty())
    return {};
  std::ofstream(fs::u8path(folder + "Setting.Ini"), std::ios::binary) << "[INI-DATEI]\r\nGlobal=.\r\n";
  std::ofstream(fs::u8path(folder + kRefusingName + ".ini"), std::ios::binary) << "";
  if (!process.Start(folder + kRefusingName + ".exe", folder, folder + "error-output.txt", arguments))
    return {};
  return folder;
}

// What a box said.
struct TAnsweredBox {
  std::string title;
  std::string text;
};

// Closes the main window of the program `process` as the user does, and
// answers the box its end then shows; empty when no window or no box
// showed, as the test's failure says with the error output.
TAnsweredBox CloseAndAnswerTheEndsBox(ProcessWithErrorOutput& process, const std::string& error_output) {
  HWND window = program_process::WaitForWindowOf(process.id(), "Lumar PDF-Printer", 30000);
  EXPECT_NE(window, nullptr) << "no main window; the error output holds: " << ReadText(error_output);
  if (window == nullptr)
    return {};
  PostMessageA(window, WM_CLOSE, 0, 0);
  HWND box = WaitForDialogOf(process.id(), 30000);
  EXPECT_NE(box, nullptr) << "no box; the error output holds: " << ReadText(error_output);
  if (box == nullptr)
    return {};
  TAnsweredBox answered{test_support::WindowTitle(box), MessageBoxText(box)};
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  return answered;
}

// The program whose file list's dataset raises as it closes, which it does
// when the application frees the main window, after the last message loop:
// the end tells it as it tells its other failures, in its box and on one
// line of the error output, and the program ends with its failure status,
// not with 0 and no word. What the end does besides still happens.
TEST(ProgramFailure, AnErrorMetWhileTheEndFreesTheWindowIsToldOnceAndTheStatusSaysSo) {
  ProcessWithErrorOutput process;
  const std::string folder = StartRefusingProgram(process, "program-refusing-file-list");
  ASSERT_FALSE(folder.empty());
  const std::string error_output = folder + "error-output.txt";
  const TAnsweredBox box = CloseAndAnswerTheEndsBox(process, error_output);
  EXPECT_EQ(box.title, "Lumar PDF Printer");
  EXPECT_EQ(box.text,
            "Beim Beenden des Programms ist ein Fehler aufgetreten:\r\nDie Dateiliste lässt sich nicht schließen.");
  EXPECT_EQ(process.WaitForExit(30000), static_cast<DWORD>(kProgramFailedExitStatus));

  const std::string written = ReadText(error_output);
  EXPECT_EQ(CountOf(written, "Die Dateiliste lässt sich nicht schließen"), 1u) << written;
  EXPECT_NE(LineStartingWith(written, std::string(kRefusingName) +
                                          ": Beim Beenden des Programms ist ein Fehler aufgetreten: Die Dateiliste "
                                          "lässt sich nicht schließen"),
            "")
      << written;
  // The window wrote its place, and the settings module ended.
  EXPECT_NE(ReadText(folder + "Setting.Ini").find("fmMain="), std::string::npos);
  const std::string update_tool = ReadText(program_process::WindowsFolder() + "\\CorvaneUpdates.ini");
  EXPECT_NE(update_tool.find(std::string(kRefusingName) + ".exe=" + folder), std::string::npos) << update_tool;
}

// The end has two steps, the application's (the file list refuses to
// close) and the modules' (a module's editor list refuses to go): to the
// user it is one end, told in one box that names the first error and, in
// the program's German, how many followed; each is on the error output.
TEST(ProgramFailure, TheErrorsOfBothStepsOfTheEndMakeOneBox) {
  ProcessWithErrorOutput process;
  const std::string folder = StartRefusingProgram(process, "program-refusing-twice", "--module-end-too");
  ASSERT_FALSE(folder.empty());
  const std::string error_output = folder + "error-output.txt";
  EXPECT_EQ(CloseAndAnswerTheEndsBox(process, error_output).text,
            "Beim Beenden des Programms ist ein Fehler aufgetreten:\r\nDie Dateiliste lässt sich nicht "
            "schließen\r\n\r\nDanach folgte ein weiterer Fehler; die Fehlerausgabe nennt ihn.");
  // A second box would hold the program up here.
  EXPECT_EQ(process.WaitForExit(30000), static_cast<DWORD>(kProgramFailedExitStatus));

  const std::string written = ReadText(error_output);
  const std::string end_failed =
      std::string(kRefusingName) + ": Beim Beenden des Programms ist ein Fehler aufgetreten: ";
  EXPECT_NE(LineStartingWith(written, end_failed + "Die Dateiliste lässt sich nicht schließen"), "") << written;
  EXPECT_NE(LineStartingWith(written, end_failed + "Die Editorliste lässt sich nicht freigeben"), "") << written;
}

// Errors met together while the program runs (two destructors that raised
// at once) make one box of the toolkit's report, whose count of those that
// followed the first is in the program's German, as its other texts.
TEST(ProgramFailure, ErrorsMetTogetherWhileRunningAreCountedInTheProgramsGerman) {
  ProcessWithErrorOutput process;
  const std::string folder =
      StartRefusingProgram(process, "program-errors-together", "--errors-together-while-running");
  ASSERT_FALSE(folder.empty());
  const std::string error_output = folder + "error-output.txt";
  HWND box = WaitForDialogOf(process.id(), 30000);
  ASSERT_NE(box, nullptr) << "no box; the error output holds: " << ReadText(error_output);
  EXPECT_EQ(MessageBoxText(box),
            "Erster Fehler im Lauf\r\n\r\nDanach folgte ein weiterer Fehler; die Fehlerausgabe nennt ihn.");
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(test_support::PumpUntil([box] { return IsWindow(box) == FALSE; }));
  // The file list's refusal at the end.
  EXPECT_NE(CloseAndAnswerTheEndsBox(process, error_output).text, "");
  EXPECT_EQ(process.WaitForExit(30000), static_cast<DWORD>(kProgramFailedExitStatus));
}

}  // namespace program_failure_win_test
