// The settings module over real INI files: finding and opening both files,
// typed reads with write-back of defaults and resets of malformed values,
// the "LogWire" switches, and the raw layout sections.
#include <gtest/gtest.h>

#include "app/config.h"
#include "app/ini_helpers.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_attributes.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/ini_file.h"
#include "platform/rtl/strings.h"
#include "tests/app/config_fixture.h"

namespace {

// The text stops right after the opening bracket, so a test can append the section and key it
// expects.
const char kResetMessagePrefix[] = "Beim Lesen des Ini-Eintrag [";

// Case and surrounding blanks or tabs do not matter, and both 1 and -1 count as true. The refused
// "-0" shows that a numeric value of zero is not enough: the spelling has to fit.
TEST(StrToBoolean, AcceptsThePlatformWordsAndNumbers) {
  struct Case {
    const char* text;
    bool value;
  };
  for (const Case& c : {Case{"True", true}, Case{" true ", true}, Case{"TRUE", true}, Case{"1", true}, Case{"-1", true},
                        Case{"False", false}, Case{"false", false}, Case{"0", false}, Case{"\tFALSE ", false}}) {
    EXPECT_EQ(StrToBoolean(c.text), c.value) << c.text;
  }
  for (const char* bad : {"yes", "", "2", "truee", "-0"}) {
    try {
      StrToBoolean(bad);
      // Reached only when the call did not throw. An exception of another type is not caught below
      // and fails the test as well.
      ADD_FAILURE() << "accepted " << bad;
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.Message(), "Ungütiger BooleanWert");
    }
  }
  EXPECT_EQ(BooleanToStr(true), "True");
  EXPECT_EQ(BooleanToStr(false), "False");
}

TEST_F(ConfigFixture, MissingSettingIniWarnsOnceAndWritesNothing) {
  // The program INI exists, so the warning can only concern "Setting.Ini".
  WriteFile(AppIni(), "");
  EXPECT_FALSE(OpenConfig());
  EXPECT_EQ(warnings_, std::vector<std::string>{"Die Setting.Ini konnte nicht gefunden werden."});
  EXPECT_FALSE(std::filesystem::exists(SettingIni()));

  // While the application is being destroyed, the failure is silent.
  destroying_ = true;
  EXPECT_FALSE(OpenConfig());
  // The list was not cleared, so the one entry is still the warning of the first attempt.
  EXPECT_EQ(warnings_.size(), 1u);
}

// A settings file far beyond any real one is refused unread, named in one
// message, and never written back; a file of noise or of very many short
// lines within the bound is read as any other.
TEST_F(ConfigFixture, ASettingsFileBeyondTheBoundIsRefusedOnceAndLeftUntouched) {
  // The header and key take 20 bytes, so the file is 20 bytes longer than the bound.
  const std::string one_huge_line = "[INI-DATEI]\r\nGlobal=" + std::string(kLargestIniFileBytes, 'x');
  const struct {
    const char* name;
    bool setting_ini;
  } cases[] = {{"Setting.Ini", true}, {"the program INI", false}};
  for (const auto& c : cases) {
    // The previous round ended with uConfigFinalize, so the module has to be set up again before
    // the second file is tried.
    Initialize();
    errors_.clear();
    warnings_.clear();
    // Both files are first written in good order and then one is replaced, so that only the
    // oversized one can cause the refusal.
    WriteBothFiles();
    const std::filesystem::path huge = c.setting_ini ? SettingIni() : AppIni();
    WriteFile(huge, one_huge_line);
    EXPECT_FALSE(OpenConfig()) << c.name;
    // The second attempt fails too but must not add a second message, which the count below
    // checks.
    EXPECT_FALSE(OpenConfig()) << c.name;
    ASSERT_EQ(errors_.size(), 1u) << c.name;
    EXPECT_NE(errors_[0].find("Die Einstellungsdatei " + huge.string() + " ist mit 64 MB viel zu groß"),
              std::string::npos)
        << errors_[0];
    EXPECT_TRUE(warnings_.empty()) << c.name;
    // The module is shut down before the file is compared, so a write delayed until the end would
    // be noticed too.
    uConfigFinalize();
    EXPECT_EQ(std::filesystem::file_size(huge), one_huge_line.size()) << c.name;
    // Comparing inside EXPECT_TRUE keeps a failure from printing the whole huge content, which
    // EXPECT_EQ would do.
    EXPECT_TRUE(ReadFile(huge) == one_huge_line) << c.name << " was written";
  }
}

TEST_F(ConfigFixture, NoiseAndManyShortLinesWithinTheBoundAreRead) {
  std::string noise;
  uint32_t state = 1;
  for (int i = 0; i < (1 << 20); ++i) {
    // A linear congruential step from a fixed start value gives the same noise on each run. The
    // unsigned arithmetic wraps by definition, and the top byte is used because the low bits of
    // such a generator repeat quickly.
    state = state * 1103515245u + 12345u;
    noise += static_cast<char>(state >> 24);
  }
  std::string many_lines = "[PDFReader]\r\n";
  for (int i = 0; i < 200000; ++i)
    many_lines += "k" + std::to_string(i) + "=v\r\n";
  for (const std::string& content : {noise, many_lines}) {
    Initialize();
    errors_.clear();
    WriteBothFiles("", content);
    ASSERT_TRUE(OpenConfig());
    // The key is in neither content, so the default comes back. No error may be noted for it,
    // since a missing key is not a malformed one.
    EXPECT_EQ(ConfigReadInt("PDFReader", "PauseToDestroy", 3000), 3000);
    CloseConfig();
    EXPECT_TRUE(errors_.empty());
  }
}

TEST_F(ConfigFixture, MissingProgramIniWarnsAndStillWritesBackTheDefaults) {
  WriteFile(SettingIni(), "[LogWire]\r\n");
  // There is no CloseConfig before the file is read below: the missing "Global" is already on disk
  // when the failed opening returns.
  EXPECT_FALSE(OpenConfig());
  EXPECT_EQ(warnings_, std::vector<std::string>{"Die LumarPdfPrinter.ini konnte nicht gefunden werden."});
  // "Global" was missing: it is written back as the program's folder.
  const std::string written = ReadFile(SettingIni());
  EXPECT_NE(written.find("[INI-DATEI]"), std::string::npos) << written;
  EXPECT_NE(written.find("Global=" + ProgramDir().string()), std::string::npos) << written;
}

// The window places live in "Setting.Ini", which stays usable when the
// program INI is not; without "Setting.Ini" there is nothing to open.
TEST_F(ConfigFixture, SettingIniOpensAloneWhenTheProgramIniIsMissing) {
  const std::string setting = "[INI-DATEI]\r\nGlobal=" + ProgramDir().string() +
                              "\r\n[Fensterpositionen]\r\nfmMain=1,2,3,4\r\n[Andere]\r\nk=v\r\n";
  WriteFile(SettingIni(), setting);
  EXPECT_FALSE(OpenConfig());
  ASSERT_TRUE(OpenSettingIni());
  // The program INI stays closed, so code that runs after OpenSettingIni alone has to expect a
  // null pointer here.
  EXPECT_EQ(ConfigAppIni(), nullptr);
  LoadLayouts();
  EXPECT_EQ(StoredWindowPosition("fmMain"), "1,2,3,4");
  EXPECT_TRUE(CloseConfig());
  EXPECT_TRUE(ReadFile(SettingIni()) == setting) << "read, not written: " << ReadFile(SettingIni());

  // No file is open at this point. The place is kept in memory until SaveLayouts hands it to the
  // reopened file; the LoadLayouts above is what allows that save to write at all.
  StoreWindowPosition("fmMain", 5, 6, 7, 8);
  ASSERT_TRUE(OpenSettingIni());
  SaveLayouts();
  EXPECT_TRUE(CloseConfig());
  EXPECT_EQ(TMemIniFile(SettingIni().string()).ReadString("Fensterpositionen", "fmMain", ""), "5,6,7,8");
  // Storing one window's place must leave the unrelated section intact.
  EXPECT_EQ(TMemIniFile(SettingIni().string()).ReadString("Andere", "k", ""), "v");
  EXPECT_EQ(warnings_, std::vector<std::string>{"Die LumarPdfPrinter.ini konnte nicht gefunden werden."});

  std::filesystem::remove(SettingIni());
  // With "Setting.Ini" gone, OpenSettingIni fails without a warning of its own, so the count stays
  // at the one from OpenConfig.
  EXPECT_FALSE(OpenSettingIni());
  EXPECT_EQ(warnings_.size(), 1u) << "OpenConfig says it";
}

// Closing writes only what changed: a file read and left alone keeps its
// bytes, its layout and its time.
TEST_F(ConfigFixture, AFileNothingWasChangedInIsNotWritten) {
  // The keys that opening looks for are present, because a default written back would count as a
  // change. The blanks in "k = v" would probably not survive a rewrite, so they help to show that
  // none took place.
  WriteBothFiles("[LogWire]\r\nEinstellungenSetzen=False\r\n[Andere]\r\nk = v\r\n",
                 "[Drucker]\r\nName=PDF\r\n[PDFReader]\r\n");
  const std::string setting_before = ReadFile(SettingIni());
  const std::string app_before = ReadFile(AppIni());
  ASSERT_TRUE(OpenConfig());
  EXPECT_EQ(ConfigReadStr("Drucker", "Name", ""), "PDF");
  EXPECT_TRUE(CloseConfig());
  EXPECT_TRUE(ReadFile(SettingIni()) == setting_before) << ReadFile(SettingIni());
  EXPECT_TRUE(ReadFile(AppIni()) == app_before) << ReadFile(AppIni());

  ASSERT_TRUE(OpenConfig());
  ConfigWriteStr("Drucker", "Name", "Datei");
  EXPECT_TRUE(CloseConfig());
  EXPECT_NE(ReadFile(AppIni()).find("Name=Datei"), std::string::npos);
  // A change in the program INI must not cause the other file to be written along with it.
  EXPECT_TRUE(ReadFile(SettingIni()) == setting_before) << ReadFile(SettingIni());
}

TEST_F(ConfigFixture, SettingIniInTheStartDirectoryWins) {
  // The program folder gets a complete pair as well, with an empty program INI. If that pair were
  // used, the title read below would be the default "x".
  WriteBothFiles();
  WriteFile(StartDir() / "Setting.Ini", "[INI-DATEI]\r\nGlobal=.\r\n");
  WriteFile(StartDir() / "LumarPdfPrinter.ini", "[PDFReader]\r\nPDFReaderTitel=from start\r\n");
  EXPECT_EQ(FindSettingIni(), (StartDir() / "Setting.Ini").string());
  ASSERT_TRUE(OpenConfig());
  // "Global" = "." puts the program INI in the start directory.
  EXPECT_EQ(ConfigReadStr("PDFReader", "PDFReaderTitel", "x"), "from start");
  CloseConfig();
}

TEST_F(ConfigFixture, GlobalFolderWithoutTrailingDelimiterGetsOne) {
  // Joined without a delimiter, the path would end in "programLumarPdfPrinter.ini", the file would
  // not be found and a warning would appear.
  WriteFile(SettingIni(), "[INI-DATEI]\r\nGlobal=" + ProgramDir().string() + "\r\n");
  WriteFile(AppIni(), "[Drucker]\r\nName=PDF\r\n");
  ASSERT_TRUE(OpenConfig());
  EXPECT_EQ(ConfigReadStr("Drucker", "Name", ""), "PDF");
  CloseConfig();
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(ConfigFixture, MissingAndEmptyMarkedKeysAreWrittenBackWithTheirDefaults) {
  WriteBothFiles("", "[PDFReader]\r\nPDFReaderTitel=#empty#\r\n");
  ASSERT_TRUE(OpenConfig());
  // The marker "#empty#" is treated like a missing key: the caller gets the default, and the
  // default replaces the marker in the file.
  EXPECT_EQ(ConfigReadStr("PDFReader", "PDFReaderTitel", "Adobe Reader"), "Adobe Reader");
  EXPECT_EQ(ConfigReadInt("PDFReader", "PauseToDestroy", 3000), 3000);
  // An empty default is written back too, which is why the section "[Drucker]" is expected in the
  // file although it gets no visible value.
  EXPECT_EQ(ConfigReadStr("Drucker", "Name", ""), "");
  CloseConfig();
  const std::string written = ReadFile(AppIni());
  EXPECT_NE(written.find("PDFReaderTitel=Adobe Reader"), std::string::npos) << written;
  EXPECT_NE(written.find("PauseToDestroy=3000"), std::string::npos) << written;
  EXPECT_NE(written.find("[Drucker]"), std::string::npos) << written;
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ConfigFixture, MalformedValuesAreResetWithTheMessage) {
  WriteBothFiles("[LogWire]\r\nEinstellungenSetzen=yes\r\n", "[PDFReader]\r\nPauseToDestroy=3s\r\n");
  ASSERT_TRUE(OpenConfig());
  // "3s" is rejected as a whole; its leading 3 is not taken as the value.
  EXPECT_EQ(ConfigReadInt("PDFReader", "PauseToDestroy", 3000), 3000);
  CloseConfig();
  // The messages come in reading order: the "LogWire" switch is read while the files are opened,
  // the pause only by the call above.
  ASSERT_EQ(errors_.size(), 2u);
  EXPECT_EQ(errors_[0],
            "Beim Lesen des Ini-Eintrag [LogWire]EinstellungenSetzen trat ein Fehler aus. Der Eintrag wird auf "
            "den Standardwert zurückgesetzt. Dieser Fehler wird beim nächsten Programmstart behoben.");
  // rfind with position 0 matches only at the very start of the text, so this checks a prefix
  // without repeating the whole message.
  EXPECT_EQ(errors_[1].rfind(std::string(kResetMessagePrefix) + "PDFReader]PauseToDestroy", 0), 0u);
  EXPECT_NE(ReadFile(SettingIni()).find("EinstellungenSetzen=False"), std::string::npos);
  EXPECT_NE(ReadFile(AppIni()).find("PauseToDestroy=3000"), std::string::npos);
}

TEST_F(ConfigFixture, LogWireSwitchesAreAppliedOnlyWhenAskedAndOnlyOnce) {
  WriteBothFiles("[LogWire]\r\nEinstellungenSetzen=False\r\n");
  // This first opening settles the matter for the run. There is no Initialize before the second
  // one, so the changed switch further down comes too late.
  ASSERT_TRUE(OpenConfig());
  CloseConfig();
  EXPECT_TRUE(logging_.empty());
  // The other switches were neither read nor written back.
  EXPECT_EQ(ReadFile(SettingIni()).find("Aktiv"), std::string::npos);

  // Switched on later in the same run: the section is not read again.
  WriteBothFiles("[LogWire]\r\nEinstellungenSetzen=True\r\nAktiv=True\r\n");
  ASSERT_TRUE(OpenConfig());
  CloseConfig();
  EXPECT_TRUE(logging_.empty());
}

TEST_F(ConfigFixture, LogWireSwitchesReachTheLoggingClient) {
  // "LogFile" is left out on purpose: it must arrive as true by default and be written back. The
  // transport switch is read under the key as spelled here.
  WriteBothFiles(
      "[LogWire]\r\nEinstellungenSetzen=True\r\nAktiv=1\r\nLiveViewer=true\r\n"
      "VerbindeÜberTPC=True\r\n");
  ASSERT_TRUE(OpenConfig());
  CloseConfig();
  ASSERT_EQ(logging_.size(), 1u);
  EXPECT_TRUE(logging_[0].enabled);
  EXPECT_TRUE(logging_[0].live_viewer);
  EXPECT_TRUE(logging_[0].log_file);
  EXPECT_TRUE(logging_[0].tcp_transport);
  EXPECT_EQ(logging_[0].log_file_name, "LumarPdfPrinter.csl");
  EXPECT_NE(ReadFile(SettingIni()).find("LogFile=True"), std::string::npos);
  ASSERT_TRUE(OpenConfig());
  CloseConfig();
  // The second session finds the same switches but does not pass them on again, so the count stays
  // at one.
  EXPECT_EQ(logging_.size(), 1u);
}

TEST_F(ConfigFixture, ASettingsFileThatCannotBeWrittenIsReportedAtTheEndAndTheProgramGoesOn) {
  WriteBothFiles();
  ASSERT_TRUE(OpenConfig());
  ConfigWriteStr("Drucker", "Name", "PDF");
  // The files are removed after they were read, so the change exists only in memory and the
  // failure shows up when closing.
  std::filesystem::remove_all(ProgramDir());  // nowhere to write back to
  EXPECT_FALSE(CloseConfig());
  EXPECT_TRUE(errors_.empty());
  // Both files are given up even though the write failed, so the next OpenConfig starts from a
  // closed state.
  EXPECT_EQ(ConfigAppIni(), nullptr);
  EXPECT_EQ(ConfigSettingIni(), nullptr);
  // Failed writes are collected while the program runs and shown only here, which is why the list
  // was still empty after CloseConfig.
  uConfigFinalize();
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_.front().find(AppIni().string() + " (nicht vorhanden)"), std::string::npos) << errors_.front();
}

// A settings file another program holds open cannot be read: the notice
// names the file and says why in the program's words, not the system's.
TEST_F(ConfigFixture, AHeldSettingsFileIsNamedWithTheReasonInGerman) {
  for (const bool setting_ini : {true, false}) {
    SCOPED_TRACE(setting_ini ? "Setting.Ini" : "the program INI");
    errors_.clear();
    WriteBothFiles();
    const std::filesystem::path held = setting_ini ? SettingIni() : AppIni();
    {
      // The inner block limits how long the file is held. It must be released before the next
      // round, or WriteBothFiles could not write it again.
      TFileStream other_program(held.string(), fmOpenReadWrite | fmShareExclusive);
      EXPECT_FALSE(OpenConfig());
    }
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_.front(), "Die Einstellungsdatei " + held.string() +
                                   " kann nicht gelesen werden (von einem anderen Programm geöffnet). Das Programm "
                                   "arbeitet ohne ihre Einstellungen weiter und lässt die Datei unverändert.");
    CloseConfig();
  }
}

// ---- the raw sections of "Setting.Ini" ------------------------------------------------

// A start-up and an exit of the main window as far as the settings go: the
// raw sections read at start, this program's window place stored at exit.
class LayoutFixture : public ConfigFixture {
 protected:
  // Loading and saving happen in two separate sessions, with the files closed in between, so what
  // is kept must outlive the file objects.
  void StartAndExit(const std::string& setting_extra) {
    WriteBothFiles(setting_extra);
    // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
    ASSERT_TRUE(OpenConfig());
    LoadLayouts();
    CloseConfig();
    // The place is noted before StoreWindowPosition replaces it, since afterwards the stored
    // position would be the new one.
    position_at_start_ = StoredWindowPosition("fmMain");
    StoreWindowPosition("fmMain", 10, 20, 674, 301);
    ASSERT_TRUE(OpenConfig());
    SaveLayouts();
    CloseConfig();
  }

  // The section's lines as the written file reads.
  std::vector<std::string> WrittenSection(const std::string& section) const {
    // The file is parsed afresh from disk, independent of what the settings module holds in
    // memory.
    const TMemIniFile written(SettingIni().string());
    TStringList lines;
    written.ReadSectionLines(section, lines);
    std::vector<std::string> result;
    for (int32_t i = 0; i < lines.Count(); ++i)
      result.push_back(lines[i]);
    return result;
  }

  std::string position_at_start_;
};

using Lines = std::vector<std::string>;

TEST_F(LayoutFixture, EveryLineOfOtherProgramsGridLayoutsSurvivesAStartAndAnExit) {
  // The expected lines show what may change: the blocks of one section, whatever their case, are
  // joined, and blanks around key and value go, so " b = 3 " becomes "b=3". Comments, repeated
  // keys and lines without "=" must come through in their order.
  const struct {
    const char* name;
    std::string section;
    Lines kept;
  } cases[] = {
      {"a second block", "[GridLayouts]\r\na=1\r\n[Other]\r\nx=1\r\n[gridlayouts]\r\nb=2\r\n", Lines{"a=1", "b=2"}},
      {"blanks after the header", "[GridLayouts]   \r\na=1\r\n", Lines{"a=1"}},
      {"a comment after the header", "[GridLayouts] ; x\r\na=1\r\n", Lines{"a=1"}},
      {"blanks inside the brackets", "[ GridLayouts ]\r\na=1\r\n", Lines{"a=1"}},
      {"comments, empty values, repeated keys, lines without \"=\"",
       "[GridLayouts]\r\n; von Programm X\r\nempty=\r\na=1\r\nA=2\r\nraw\r\n[no header\r\n b = 3 \r\n",
       Lines{"; von Programm X", "empty=", "a=1", "A=2", "raw", "[no header", "b=3"}},
      {"umlauts", "[GridLayouts]\r\nÜbersicht=Größe,Äpfel\r\n", Lines{"Übersicht=Größe,Äpfel"}},
  };
  for (const auto& c : cases) {
    // The window place precedes the section under test, so the save has one key to change while
    // the layouts beside it have to stay.
    StartAndExit("[Fensterpositionen]\r\nfmMain=1,2,3,4\r\n" + c.section);
    EXPECT_EQ(WrittenSection("GridLayouts"), c.kept) << c.name;
    EXPECT_EQ(WrittenSection("Fensterpositionen"), Lines{"fmMain=10,20,674,301"}) << c.name;
    EXPECT_TRUE(errors_.empty()) << c.name;
  }
}

TEST_F(LayoutFixture, AStoredWindowPlaceIsReadAsEveryKeyIsRead) {
  // Where the place was found under "FMMAIN" in a second block, it is still replaced and not
  // added: the line keeps its position after "fmOther" and takes the spelling "fmMain".
  const struct {
    const char* name;
    std::string section;
    Lines written;
  } cases[] = {
      {"blanks around \"=\"", "[Fensterpositionen]\r\nfmMain = 100,120,700,320\r\n", Lines{"fmMain=10,20,674,301"}},
      {"blanks inside the brackets and a second block",
       "[ Fensterpositionen ]\r\nfmOther=1,1,1,1\r\n[X]\r\n[Fensterpositionen] ; y\r\nFMMAIN=100,120,700,320\r\n",
       Lines{"fmOther=1,1,1,1", "fmMain=10,20,674,301"}},
      {"comments and lines without \"=\" beside it",
       "[Fensterpositionen]\r\n; Fenster=Platz\r\nohne Wert\r\nfmMain=100,120,700,320\r\n",
       Lines{"; Fenster=Platz", "ohne Wert", "fmMain=10,20,674,301"}},
  };
  for (const auto& c : cases) {
    StartAndExit(c.section);
    EXPECT_EQ(position_at_start_, "100,120,700,320") << c.name;
    EXPECT_EQ(WrittenSection("Fensterpositionen"), c.written) << c.name;
    EXPECT_TRUE(errors_.empty()) << c.name;
  }
}

// A window listed more than once gets the place just saved at its first
// line, which the next start reads; the later lines and other windows stay
// as they were.
TEST_F(LayoutFixture, AWindowListedTwiceGetsItsNewPlaceBackAtTheNextStart) {
  // In the second case four lines go in and four come out: only the first "fmMain" gets the new
  // place, while "FMMAIN" and "fmmain" keep their values and spelling. Replacing a later line
  // would have no effect, because reading stops at the first match.
  const struct {
    const char* name;
    std::string section;
    Lines written;
  } cases[] = {
      {"a repeated line", "[Fensterpositionen]\r\nfmMain=100,120,700,320\r\nfmMain=1,2,3,4\r\n",
       Lines{"fmMain=10,20,674,301", "fmMain=1,2,3,4"}},
      {"three times, once in capitals",
       "[Fensterpositionen]\r\nfmMain=100,120,700,320\r\nFMMAIN=1,2,3,4\r\nfmOther=5,5,5,5\r\nfmmain=6,6,6,6\r\n",
       Lines{"fmMain=10,20,674,301", "FMMAIN=1,2,3,4", "fmOther=5,5,5,5", "fmmain=6,6,6,6"}},
      {"two blocks",
       "[Fensterpositionen]\r\nfmMain=100,120,700,320\r\n[X]\r\nx=1\r\n[Fensterpositionen]\r\nfmMain=1,2,3,4\r\n",
       Lines{"fmMain=10,20,674,301", "fmMain=1,2,3,4"}},
  };
  for (const auto& c : cases) {
    StartAndExit(c.section);
    EXPECT_EQ(position_at_start_, "100,120,700,320") << c.name;
    EXPECT_EQ(WrittenSection("Fensterpositionen"), c.written) << c.name;
    // Starting the module anew drops the place held in memory, so the position checked below can
    // only come from the file.
    Initialize();
    ASSERT_TRUE(OpenConfig());
    LoadLayouts();
    CloseConfig();
    EXPECT_EQ(StoredWindowPosition("fmMain"), "10,20,674,301") << c.name << ": the next start";
    // Only the case with two blocks contains a section "[X]", so the expected value depends on the
    // input.
    EXPECT_EQ(TMemIniFile(SettingIni().string()).ReadString("X", "x", ""),
              c.section.find("[X]") != std::string::npos ? "1" : "")
        << c.name;
  }
}

TEST_F(LayoutFixture, WithoutGridLayoutsNoneIsMadeAndAnEmptyOneStays) {
  StartAndExit("");
  EXPECT_FALSE(TMemIniFile(SettingIni().string()).SectionExists("GridLayouts"));
  StartAndExit("[GridLayouts]\r\n[Rest]\r\nk=v\r\n");
  const TMemIniFile written(SettingIni().string());
  // Existence is checked separately because a missing section would give an empty list of lines as
  // well.
  EXPECT_TRUE(written.SectionExists("GridLayouts"));
  EXPECT_EQ(WrittenSection("GridLayouts"), Lines{});
}

TEST_F(LayoutFixture, AMegabyteOfGridLayoutsGoesBackWhole) {
  std::string section = "[GridLayouts]\r\n";
  Lines kept;
  // The loop stops once the text reaches a megabyte, after roughly twenty thousand lines. The
  // numbered keys and the changing fill letter make a lost or swapped line visible in the
  // comparison.
  for (int i = 0; section.size() < 1024 * 1024; ++i) {
    kept.push_back("Grid" + std::to_string(i) + "=" + std::string(40, static_cast<char>('a' + i % 26)));
    section += kept.back() + "\r\n";
  }
  // And one layout of a megabyte on a line of its own.
  kept.push_back("Riesig=" + std::string(1024 * 1024, 'x'));
  section += kept.back() + "\r\n";
  StartAndExit(section);
  EXPECT_EQ(WrittenSection("GridLayouts"), kept);
}

// When the window place could not be read at start (no "Setting.Ini"
// then), nothing is written at exit.
TEST_F(LayoutFixture, LayoutsNeverLoadedWriteNothing) {
  WriteBothFiles("[GridLayouts]\r\na=1\r\n");
  ASSERT_TRUE(OpenConfig());
  // LoadLayouts is left out on purpose. The place is stored in memory, but SaveLayouts must not
  // write a section whose earlier content was not read.
  StoreWindowPosition("fmMain", 10, 20, 674, 301);
  SaveLayouts();
  CloseConfig();
  EXPECT_FALSE(LayoutsLoaded());
  EXPECT_EQ(WrittenSection("GridLayouts"), Lines{"a=1"});
  EXPECT_FALSE(TMemIniFile(SettingIni().string()).SectionExists("Fensterpositionen"));
}

TEST_F(ConfigFixture, FilesThatCannotBeWrittenStayAsTheyAreAndAreNamedOnceAtTheEnd) {
  WriteBothFiles("", "[Drucker]\r\nName=Alt\r\n");
  const std::string setting_before = ReadFile(SettingIni());
  // The program INI is marked read-only; beside "Setting.Ini" the
  // write-back's helper file cannot be created.
  ASSERT_TRUE(SetFileReadOnly(AppIni().string(), true));
  // A folder takes the name of the helper file, so creating that file fails although "Setting.Ini"
  // itself is not protected.
  std::filesystem::create_directory(SettingIni().string() + ".~new");

  // Three sessions in a row run into the same two failures, to show that repeated failures do not
  // pile up messages.
  for (int session = 0; session < 3; ++session) {
    ASSERT_TRUE(OpenConfig());
    ConfigWriteStr("Drucker", "Name", "Neu");
    SettingWriteStr("Fensterpositionen", "fmMain", "1,2,3,4");
    EXPECT_FALSE(CloseConfig());
  }
  // The streamed text is evaluated only when the check fails, that is when the list has an
  // element, so front() is not called on an empty list.
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_EQ(ReadFile(AppIni()), "[Drucker]\r\nName=Alt\r\n");
  EXPECT_EQ(ReadFile(SettingIni()), setting_before);
  EXPECT_TRUE(FileIsReadOnly(AppIni().string()));

  uConfigFinalize();
  // Two files failed in three sessions, six failures in all, and one message covers them, each
  // file with its own reason.
  ASSERT_EQ(errors_.size(), 1u);
  const std::string& message = errors_.front();
  EXPECT_EQ(message.rfind("Die Einstellungen konnten nicht gespeichert werden:\r\n", 0), 0u) << message;
  EXPECT_NE(message.find(AppIni().string() + " (schreibgeschützt)"), std::string::npos) << message;
  EXPECT_NE(message.find(SettingIni().string() + " (keine Berechtigung)"), std::string::npos) << message;
  EXPECT_EQ(message.find("Cannot "), std::string::npos) << "the system's English text in a German message";
  // The mark is taken off again because Windows does not delete read-only files, and TearDown has
  // to remove the folder.
  SetFileReadOnly(AppIni().string(), false);
}

TEST_F(ConfigFixture, WrittenFilesSayNothingAtTheEnd) {
  WriteBothFiles();
  ASSERT_TRUE(OpenConfig());
  ConfigWriteStr("Drucker", "Name", "Neu");
  EXPECT_TRUE(CloseConfig());
  // The end of the run is where failed writes would be shown, so the check for silence has to come
  // after this call.
  uConfigFinalize();
  EXPECT_TRUE(errors_.empty());
  EXPECT_NE(ReadFile(AppIni()).find("Name=Neu"), std::string::npos);
}

}  // namespace
