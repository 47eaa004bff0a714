// A settings file that another program holds open, locked whole or open
// for writing, when the main window starts, when the user saves a file
// selection, or when the program ends: the window still opens and the
// command still ends, the user is told once which file could not be read,
// and the file is left byte for byte as the other program has it. A hold
// at start-up that ends before the program does leaves the files as they
// were unless the user picked a printer in between: the program's close
// must not write the "Default" it showed for want of the stored printer.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "app/config.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace settings_file_held_win_test {

enum class THeldFile { kSettingIni, kProgramIni };
enum class THold { kLockedWhole, kOpenForWriting };
enum class TMoment { kStart, kStartUntilBeforeTheEnd, kSaving, kEnd };
// What the user does once a hold that began at start-up has ended.
enum class TAfterRelease { kNothing, kPicksAPrinter };

struct TCase {
  const char* name;
  THeldFile file;
  THold hold;
  TMoment moment;
  TAfterRelease after_release = TAfterRelease::kNothing;
};

void PrintTo(const TCase& row, std::ostream* out) { *out << row.name; }

const TCase kCases[] = {
    {"SettingIniLockedAtStart", THeldFile::kSettingIni, THold::kLockedWhole, TMoment::kStart},
    {"ProgramIniBeingWrittenAtStart", THeldFile::kProgramIni, THold::kOpenForWriting, TMoment::kStart},
    {"ProgramIniLockedWhileSaving", THeldFile::kProgramIni, THold::kLockedWhole, TMoment::kSaving},
    {"SettingIniBeingWrittenAtTheEnd", THeldFile::kSettingIni, THold::kOpenForWriting, TMoment::kEnd},
    {"SettingIniLockedAtStartOnly", THeldFile::kSettingIni, THold::kLockedWhole, TMoment::kStartUntilBeforeTheEnd},
    {"ProgramIniBeingWrittenAtStartOnly", THeldFile::kProgramIni, THold::kOpenForWriting,
     TMoment::kStartUntilBeforeTheEnd},
    {"SettingIniLockedAtStartThenAPrinterPicked", THeldFile::kSettingIni, THold::kLockedWhole,
     TMoment::kStartUntilBeforeTheEnd, TAfterRelease::kPicksAPrinter},
    {"ProgramIniLockedAtStartThenAPrinterPicked", THeldFile::kProgramIni, THold::kLockedWhole,
     TMoment::kStartUntilBeforeTheEnd, TAfterRelease::kPicksAPrinter},
};

// Another program's handle on a settings file while it lives.
class THeldByAnotherProgram {
 public:
  THeldByAnotherProgram(const std::filesystem::path& path, THold hold) {
    const bool writing = hold == THold::kOpenForWriting;
    handle_ = CreateFileW(path.wstring().c_str(), writing ? GENERIC_WRITE : GENERIC_READ, writing ? FILE_SHARE_READ : 0,
                          nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << path.string();
  }
  ~THeldByAnotherProgram() {
    if (handle_ != INVALID_HANDLE_VALUE)
      CloseHandle(handle_);
  }
  THeldByAnotherProgram(const THeldByAnotherProgram&) = delete;
  THeldByAnotherProgram& operator=(const THeldByAnotherProgram&) = delete;

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// The notice of a held file, with the reason in the program's words.
constexpr char kUnreadable[] = "kann nicht gelesen werden (von einem anderen Programm geöffnet)";

class SettingsFileHeldTest : public MainWindowFixture, public ::testing::WithParamInterface<TCase> {
 protected:
  std::filesystem::path HeldPath() const { return GetParam().file == THeldFile::kSettingIni ? SettingIni() : AppIni(); }
  // The messages that name the held file. None carries the system's
  // English text.
  int32_t MessagesNaming(const std::string& text) const {
    int32_t count = 0;
    for (const std::string& message : errors_) {
      EXPECT_EQ(message.find("Cannot "), std::string::npos) << message;
      count += message.find(HeldPath().string()) != std::string::npos && message.find(text) != std::string::npos;
    }
    return count;
  }
};

TEST_P(SettingsFileHeldTest, TheProgramGoesOnTellsOnceAndLeavesTheFile) {
  const TCase& row = GetParam();
  WriteBothFiles("", "[Drucker]\r\nName=Datei\r\n[PDFReader]\r\nPauseToDestroy=0\r\n");
  // The file as the other program holds it.
  std::string content;
  std::optional<THeldByAnotherProgram> held;
  const auto hold = [&] {
    content = ReadFile(HeldPath());
    held.emplace(HeldPath(), row.hold);
  };
  const bool held_at_start = row.moment == TMoment::kStart || row.moment == TMoment::kStartUntilBeforeTheEnd;
  if (held_at_start)
    hold();

  TfmMain& form = CreateMainWindow();
  // Without its settings the window keeps "Default"; with them, the
  // stored printer.
  EXPECT_EQ(form.cbPrinterSelect->Text(), held_at_start ? "Default" : "Datei");
  Drop(form, {MakeDocument("stapel.pdf")});

  if (row.moment == TMoment::kStartUntilBeforeTheEnd) {
    EXPECT_EQ(MessagesNaming(kUnreadable), 1);
    const std::string program_ini = ReadFile(AppIni());
    held.reset();
    std::string picked;
    if (row.after_release == TAfterRelease::kPicksAPrinter) {
      // The user steps from "Default" to the next printer with the keyboard.
      SetForegroundWindow(form.Handle());
      form.cbPrinterSelect->SetFocus();
      test_support::InputKey(VK_DOWN);
      test_support::PumpMessagesUntilIdle();
      ASSERT_EQ(form.cbPrinterSelect->ItemIndex(), 1);
      picked = form.cbPrinterSelect->Text();
    }
    destroying_ = true;  // as at the application's end
    FreeMainWindow();
    if (row.file == THeldFile::kSettingIni) {
      EXPECT_EQ(ReadFile(SettingIni()), content) << "its window places were not read, so none go back";
    }
    if (picked.empty()) {
      EXPECT_EQ(ReadFile(AppIni()), program_ini) << "the printer shown for want of the stored one was written";
    } else {
      EXPECT_NE(ReadFile(AppIni()).find("Name=" + picked + "\r\n"), std::string::npos) << ReadFile(AppIni());
    }
    EXPECT_EQ(errors_.size(), 1u) << errors_.back();
    return;
  }

  if (row.moment == TMoment::kSaving) {
    hold();
    DialogSeen seen;
    ChooseInNameDialog(form, *form.pmDateienauswahlspeichern, "Stapel", &seen);
    ChooseInNameDialog(form, *form.pmDateienauswahlspeichern, "Stapel", &seen);
    EXPECT_EQ(MessagesNaming(kUnreadable), 1);
    held.reset();
    EXPECT_EQ(ReadFile(HeldPath()), content);
    // Once the other program lets go, the selection is stored.
    ChooseInNameDialog(form, *form.pmDateienauswahlspeichern, "Stapel", &seen);
    EXPECT_NE(ReadFile(HeldPath()).find("Stapel=DATEIEN_SAVED_STAPEL"), std::string::npos);
    EXPECT_EQ(errors_.size(), 1u) << errors_.back();
    return;
  }

  if (row.moment == TMoment::kEnd) {
    form.cbPrinterSelect->SetItemIndex(2);
    hold();
    destroying_ = true;  // as at the application's end
    FreeMainWindow();
    uConfigFinalize();
    EXPECT_EQ(MessagesNaming("Die Einstellungen konnten nicht gespeichert werden"), 1);
    EXPECT_EQ(MessagesNaming(HeldPath().string() + " (von einem anderen Programm geöffnet)"), 1);
  } else {
    EXPECT_EQ(MessagesNaming(kUnreadable), 1);
    FreeMainWindow();
  }
  EXPECT_EQ(errors_.size(), 1u) << errors_.back();
  held.reset();
  EXPECT_EQ(ReadFile(HeldPath()), content);
}

std::string CaseName(const ::testing::TestParamInfo<TCase>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Moments, SettingsFileHeldTest, ::testing::ValuesIn(kCases), CaseName);

}  // namespace settings_file_held_win_test
