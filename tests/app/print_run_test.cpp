// The print run's rules against a desktop of the test's own: the order of
// the requests, the pause and the close requests after each, refusals that
// do not end the run, vanished files, look-ups that fail, and the one
// message for the refused.
#include "app/print_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#ifdef _WIN32
#include "tests/support/test_paths.h"
#endif

namespace {

// Records what the run asks of the desktop, in one list, and answers as
// told: files in `missing` are gone, files in `refused` are refused with
// their reason, and the look-ups of a file in `lookups` take its answers in
// turn before they answer as for any other file. The look-ups are counted
// apart, in `looked_up`.
class TScriptedDesktop final : public IPrintRunDesktop {
 public:
  std::set<std::string> missing;
  std::map<std::string, std::string> refused;
  std::map<std::string, std::deque<TPrintFileLookup>> lookups;
  std::map<std::string, int32_t> looked_up;
  std::vector<std::string> calls;
  int32_t reader_windows = 1;

  TPrintFileLookup LookUpFile(const std::string& path) override {
    ++looked_up[path];
    if (auto it = lookups.find(path); it != lookups.end() && !it->second.empty()) {
      const TPrintFileLookup answer = it->second.front();
      it->second.pop_front();
      return answer;
    }
    return {missing.contains(path) ? TPrintFileLookup::TState::kGone : TPrintFileLookup::TState::kThere, {}};
  }
  void PrintTo(const std::string& path, const std::string& parameters) override {
    calls.push_back("printto " + path + " " + parameters);
    if (auto it = refused.find(path); it != refused.end())
      throw Exception(it->second);
  }
  void Pause(int32_t milliseconds) override { calls.push_back("pause " + std::to_string(milliseconds)); }
  void CloseReaderWindows(const std::string& title_part, const std::function<void()>& before_close) override {
    calls.push_back("close " + title_part);
    for (int32_t i = 0; i < reader_windows; ++i)
      before_close();
  }
};

class PrintRunTest : public ::testing::Test {
 protected:
  TPrintRunResult Run(const std::vector<std::string>& paths, int32_t pause = 250) {
    TPrintRunRequest request;
    request.paths = paths;
    request.parameters = PrintToParameters({"PDF", "", ""});
    request.pause_to_destroy = pause;
    request.reader_title = "Adobe Reader";
    request.on_progress = [this](int32_t done) { progress_.push_back(done); };
    request.log = [this](const std::string& text) { logged_.push_back(text); };
    return RunPrint(desktop_, request);
  }

  TScriptedDesktop desktop_;
  std::vector<int32_t> progress_;
  std::vector<std::string> logged_;
};

TEST(PrintToParameters, QuotesEachNameWithOneBlankBetween) {
  EXPECT_EQ(PrintToParameters({"PDF", "winspool", "CUPS:PDF"}), "\"PDF\" \"winspool\" \"CUPS:PDF\"");
  EXPECT_EQ(PrintToParameters({"", "", ""}), "\"\" \"\" \"\"");
}

TEST(PrinterOfParameters, GivesTheDeviceNameBackFromTheParameters) {
  const struct {
    TPrinterInfo info;
    std::string device;
  } cases[] = {
      {{"PDF", "winspool", "CUPS:PDF"}, "PDF"},
      {{"Büro Drucker; 2. Stock", "", ""}, "Büro Drucker; 2. Stock"},
      {{"", "", ""}, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PrinterOfParameters(PrintToParameters(c.info)), c.device) << c.device;
  EXPECT_EQ(PrinterOfParameters(""), "");
  EXPECT_EQ(PrinterOfParameters("\"ohne Ende"), "");
}

// Each cause the handler tells by its code is worded, naming the printer;
// any other code is given as it is, with the handler's program.
TEST(PrintHandlerFailureText, WordsEachCauseOfTheHandlerAndGivesOtherCodes) {
  const std::string program = "Z:\\bin\\run_unix.exe";
  const struct {
    uint32_t code;
    std::string printer;
    std::string text;
  } cases[] = {
      {65, "PDF", "Die Datei ist keine lesbare PDF-Datei (beschädigt, unvollständig oder mit Kennwort geschützt)"},
      {66, "PDF", "Das Druckprogramm konnte die Datei nicht lesen"},
      {67, "PDF", "Den Drucker „PDF“ gibt es nicht mehr"},
      {67, "", "Den Standarddrucker gibt es nicht mehr"},
      {69, "Datei", "Der Druckserver für den Drucker „Datei“ antwortet nicht"},
      {69, "", "Der Druckserver für den Standarddrucker antwortet nicht"},
      {75, "PDF", "Der Pfad der Datei konnte dem Druckprogramm nicht übergeben werden"},
      {78, "", "Das Druckprogramm kann die Datei nicht prüfen: pdfinfo (poppler-utils) fehlt auf dem Rechner"},
      {1, "PDF", "Das Druckprogramm \"Z:\\bin\\run_unix.exe\" endete mit dem Fehlercode 1"},
      {68, "PDF", "Das Druckprogramm \"Z:\\bin\\run_unix.exe\" endete mit dem Fehlercode 68"},
      {0xC0000005u, "PDF", "Das Druckprogramm \"Z:\\bin\\run_unix.exe\" endete mit dem Fehlercode 0xC0000005"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PrintHandlerFailureText(c.code, c.printer, program), c.text) << c.code;
  EXPECT_EQ(PrintHandlerFailureText(2, "PDF", ""), "Das Druckprogramm endete mit dem Fehlercode 2");
}

TEST_F(PrintRunTest, EachFileGoesToTheShellInOrderFollowedByThePauseAndTheCloseRequests) {
  const TPrintRunResult result = Run({"C:\\c.pdf", "C:\\a.pdf", "C:\\b.pdf"});
  EXPECT_EQ(desktop_.calls,
            (std::vector<std::string>{"printto C:\\c.pdf \"PDF\" \"\" \"\"", "pause 250", "close Adobe Reader",
                                      "printto C:\\a.pdf \"PDF\" \"\" \"\"", "pause 250", "close Adobe Reader",
                                      "printto C:\\b.pdf \"PDF\" \"\" \"\"", "pause 250", "close Adobe Reader"}));
  EXPECT_EQ(logged_, (std::vector<std::string>{"C:\\c.pdf", "PostMessage", "C:\\a.pdf", "PostMessage", "C:\\b.pdf",
                                               "PostMessage"}));
  EXPECT_EQ(progress_, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(result.finished, (std::vector<size_t>{0, 1, 2}));
  EXPECT_TRUE(result.AllFinished());
}

TEST_F(PrintRunTest, AVanishedFileIsLoggedAndLeavesWithoutARequest) {
  desktop_.missing = {"C:\\weg.pdf"};
  desktop_.reader_windows = 0;
  const TPrintRunResult result = Run({"C:\\eins.pdf", "C:\\weg.pdf", "C:\\drei.pdf"}, 0);
  EXPECT_EQ(desktop_.calls,
            (std::vector<std::string>{"printto C:\\eins.pdf \"PDF\" \"\" \"\"", "pause 0", "close Adobe Reader",
                                      "printto C:\\drei.pdf \"PDF\" \"\" \"\"", "pause 0", "close Adobe Reader"}));
  EXPECT_EQ(logged_, (std::vector<std::string>{"C:\\eins.pdf", "C:\\weg.pdf", "C:\\drei.pdf"}));
  EXPECT_EQ(result.finished, (std::vector<size_t>{0, 1, 2}));
  EXPECT_TRUE(result.AllFinished());
}

// What becomes of a file by the answers of its look-ups: only one the
// system says is gone leaves unprinted and unnamed; a failed look-up is
// asked once more after a pause, and a second failure keeps the file and
// names it with the system's reason, the run going on after it.
TEST_F(PrintRunTest, OnlyAFileTheSystemSaysIsGoneIsSkippedInSilence) {
  enum class TFate { kPrinted, kSkipped, kKept };
  using TState = TPrintFileLookup::TState;
  const struct {
    std::string path;
    std::deque<TPrintFileLookup> answers;
    TFate fate;
    int32_t look_ups;
  } cases[] = {
      {"C:\\da.pdf", {}, TFate::kPrinted, 1},
      {"C:\\weg.pdf", {{TState::kGone, {}}}, TFate::kSkipped, 1},
      {"C:\\einmal.pdf", {{TState::kUnknown, "Zugriff verweigert"}}, TFate::kPrinted, 2},
      {"C:\\zweimal.pdf",
       {{TState::kUnknown, "Zugriff verweigert"}, {TState::kUnknown, "Das Gerät ist nicht bereit"}},
       TFate::kKept,
       2},
      {"C:\\dann weg.pdf", {{TState::kUnknown, "Zugriff verweigert"}, {TState::kGone, {}}}, TFate::kSkipped, 2},
  };
  std::vector<std::string> paths;
  for (const auto& c : cases) {
    paths.push_back(c.path);
    desktop_.lookups[c.path] = c.answers;
  }
  desktop_.reader_windows = 0;
  const TPrintRunResult result = Run(paths, 0);

  for (size_t index = 0; index < std::size(cases); ++index) {
    const auto& c = cases[index];
    const bool printed = std::find(desktop_.calls.begin(), desktop_.calls.end(),
                                   "printto " + c.path + " \"PDF\" \"\" \"\"") != desktop_.calls.end();
    const bool finished = std::find(result.finished.begin(), result.finished.end(), index) != result.finished.end();
    const bool named = std::any_of(result.failures.begin(), result.failures.end(),
                                   [&](const TPrintRunFailure& failure) { return failure.index == index; });
    EXPECT_EQ(printed, c.fate == TFate::kPrinted) << c.path;
    EXPECT_EQ(finished, c.fate != TFate::kKept) << c.path;
    EXPECT_EQ(named, c.fate == TFate::kKept) << c.path;
    EXPECT_EQ(desktop_.looked_up[c.path], c.look_ups) << c.path;
  }
  // The second question comes after the pause, before anything else.
  EXPECT_EQ(desktop_.calls,
            (std::vector<std::string>{"printto C:\\da.pdf \"PDF\" \"\" \"\"", "pause 0", "close Adobe Reader",
                                      "pause 500", "printto C:\\einmal.pdf \"PDF\" \"\" \"\"", "pause 0",
                                      "close Adobe Reader", "pause 500", "pause 500"}));
  // The log has each failed look-up's reason after the path.
  EXPECT_EQ(logged_,
            (std::vector<std::string>{"C:\\da.pdf", "C:\\weg.pdf", "C:\\einmal.pdf", "LookUpFailed Zugriff verweigert",
                                      "C:\\zweimal.pdf", "LookUpFailed Zugriff verweigert",
                                      "LookUpFailed Das Gerät ist nicht bereit", "C:\\dann weg.pdf",
                                      "LookUpFailed Zugriff verweigert"}));
  EXPECT_EQ(PrintFailureMessage(result.failures, "PDF"),
            "Diese Datei konnte auf dem Drucker „PDF“ nicht gedruckt werden und bleibt in der Liste:\n"
            "C:\\zweimal.pdf: Die Datei konnte nicht geprüft werden: Das Gerät ist nicht bereit");
}

TEST_F(PrintRunTest, ARefusalDoesNotEndTheRunAndTheRefusedFilesStayInOrder) {
  desktop_.refused = {{"C:\\zwei.pdf", "Zugriff verweigert"}, {"C:\\vier.pdf", "Datei nicht gefunden"}};
  const TPrintRunResult result = Run({"C:\\eins.pdf", "C:\\zwei.pdf", "C:\\drei.pdf", "C:\\vier.pdf"});
  // A refused file starts nothing: no pause, no reader to close.
  EXPECT_EQ(desktop_.calls, (std::vector<std::string>{"printto C:\\eins.pdf \"PDF\" \"\" \"\"", "pause 250",
                                                      "close Adobe Reader", "printto C:\\zwei.pdf \"PDF\" \"\" \"\"",
                                                      "printto C:\\drei.pdf \"PDF\" \"\" \"\"", "pause 250",
                                                      "close Adobe Reader", "printto C:\\vier.pdf \"PDF\" \"\" \"\""}));
  EXPECT_EQ(progress_, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(result.finished, (std::vector<size_t>{0, 2}));
  ASSERT_EQ(result.failures.size(), 2u);
  EXPECT_EQ(result.failures[0].index, 1u);
  EXPECT_EQ(result.failures[0].path, "C:\\zwei.pdf");
  EXPECT_EQ(result.failures[0].reason, "Zugriff verweigert");
  EXPECT_EQ(result.failures[1].index, 3u);
  EXPECT_FALSE(result.AllFinished());

  EXPECT_EQ(PrintFailureMessage(result.failures, "PDF"),
            "Diese Dateien konnten auf dem Drucker „PDF“ nicht gedruckt werden und bleiben in der Liste:\n"
            "C:\\zwei.pdf: Zugriff verweigert\n"
            "C:\\vier.pdf: Datei nicht gefunden");
}

TEST_F(PrintRunTest, OneRefusedFileIsNamedInTheSingular) {
  desktop_.refused = {{"C:\\100%  & #1 \"x\".pdf", "Zugriff verweigert"}};
  const TPrintRunResult result = Run({"C:\\100%  & #1 \"x\".pdf"});
  EXPECT_TRUE(result.finished.empty());
  // A default printer without a name is named as what it is.
  EXPECT_EQ(PrintFailureMessage(result.failures, ""),
            "Diese Datei konnte auf dem Standarddrucker nicht gedruckt werden und bleibt in der Liste:\n"
            "C:\\100%  & #1 \"x\".pdf: Zugriff verweigert");
  EXPECT_EQ(PrintFailureMessage({}, "PDF"), "");
}

TEST_F(PrintRunTest, AnEmptyListAsksNothing) {
  const TPrintRunResult result = Run({});
  EXPECT_TRUE(desktop_.calls.empty());
  EXPECT_TRUE(logged_.empty());
  EXPECT_TRUE(result.finished.empty());
  EXPECT_TRUE(result.AllFinished());
}

// An error of the desktop other than a refusal (here one while asking the
// readers to close) is not the file's: it ends the run and passes on.
class TFailingCloseDesktop final : public IPrintRunDesktop {
 public:
  int32_t requests = 0;
  TPrintFileLookup LookUpFile(const std::string&) override { return {}; }
  void PrintTo(const std::string&, const std::string&) override { ++requests; }
  void Pause(int32_t) override {}
  void CloseReaderWindows(const std::string&, const std::function<void()>&) override {
    throw std::runtime_error("desktop gone");
  }
};

TEST(PrintRun, AnErrorBesideARefusalEndsTheRunAndPassesOn) {
  TFailingCloseDesktop desktop;
  TPrintRunRequest request;
  request.paths = {"C:\\a.pdf", "C:\\b.pdf"};
  EXPECT_THROW(RunPrint(desktop, request), std::runtime_error);
  EXPECT_EQ(desktop.requests, 1);
}

TEST(PrintRun, TheSystemDesktopRefusesAFileThatIsNotThereWithAReason) {
  const std::unique_ptr<IPrintRunDesktop> desktop = CreateSystemPrintRunDesktop(nullptr);
  EXPECT_EQ(desktop->LookUpFile("/nirgends-lx/x.pdf").state, TPrintFileLookup::TState::kGone);
  try {
    desktop->PrintTo("/nirgends-lx/x.pdf", "\"PDF\" \"\" \"\"");
    ADD_FAILURE() << "accepted";
  } catch (const Exception& refusal) {
    EXPECT_FALSE(refusal.Message().empty());
  }
}

// The system's look-up, as the run sees it: a file is there; a file, or a
// folder of its path, that is not there, and a folder in the file's place,
// are gone; a look-up the system could not answer is no answer, with the
// system's reason.
TEST(PrintRun, TheSystemLookUpTellsAGoneFileFromAFailedLookUp) {
  using TState = TPrintFileLookup::TState;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "lx_print_run_look_up";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "Ordner.pdf");
  std::ofstream(folder / "da.pdf") << "%PDF-1.4";
  const struct {
    std::filesystem::path path;
    TState state;
  } cases[] = {
      {folder / "da.pdf", TState::kThere},
      {folder / "weg.pdf", TState::kGone},
      {folder / "weg" / "x.pdf", TState::kGone},
      {folder / "da.pdf" / "x.pdf", TState::kGone},
      {folder / "Ordner.pdf", TState::kGone},
#ifdef _WIN32
      // A name the system does not take: nothing is known of the file.
      {folder / "a<b>.pdf", TState::kUnknown},
#else
      // A name longer than the system takes: nothing is known of the file.
      {folder / (std::string(300, 'x') + ".pdf"), TState::kUnknown},
#endif
  };
  for (const auto& c : cases) {
    const TPrintFileLookup found = LookUpListedFile(c.path.string());
    EXPECT_EQ(found.state, c.state) << c.path;
    EXPECT_EQ(found.reason.empty(), c.state != TState::kUnknown) << c.path << ": " << found.reason;
  }
  std::filesystem::remove_all(folder);
}

#ifdef _WIN32
// The user's path through the shell of the test prefix, whose "printto"
// handler (scripts/printto-lp) hands documents to the private print server:
// a PDF cut before its trailer is refused, and the end message names it with
// the German reason, its row staying; a whole PDF beside it prints, and one
// deleted since it was listed leaves without a word.
TEST(PrintRun, TheSystemDesktopKeepsADamagedPdfAndNamesItsReason) {
  const std::string source = test_support::EnvironmentValue("LX_SOURCE_DIR");
  ASSERT_FALSE(source.empty()) << "scripts/test sets LX_SOURCE_DIR";
  const std::filesystem::path sample =
      std::filesystem::path(test_support::WindowsPathOfUnixPath(source)) / "tests" / "data" / "one-page.pdf";
  const std::string folder = test_support::MakeTemporaryFolder("print-run-damaged");
  const std::string whole = folder + "heil.pdf";
  const std::string damaged = folder + "ohne Trailer.pdf";
  std::filesystem::copy_file(sample, std::filesystem::u8path(whole));
  std::string content;
  {
    std::ifstream in(sample, std::ios::binary);
    std::ostringstream whole_sample;
    whole_sample << in.rdbuf();
    content = whole_sample.str();
  }
  ASSERT_NE(content.find("trailer"), std::string::npos);
  std::ofstream(std::filesystem::u8path(damaged), std::ios::binary) << content.substr(0, content.find("trailer"));

  const std::unique_ptr<IPrintRunDesktop> desktop = CreateSystemPrintRunDesktop(nullptr);
  TPrintRunRequest request;
  request.paths = {whole, damaged, folder + "weg.pdf"};
  request.parameters = PrintToParameters({"Datei", "winspool", "CUPS:Datei"});
  request.reader_title = "Kein Leser-Fenster";
  const TPrintRunResult result = RunPrint(*desktop, request);
  EXPECT_EQ(result.finished, (std::vector<size_t>{0, 2}));
  EXPECT_EQ(PrintFailureMessage(result.failures, "Datei"),
            "Diese Datei konnte auf dem Drucker „Datei“ nicht gedruckt werden und bleibt in der Liste:\n" + damaged +
                ": Die Datei ist keine lesbare PDF-Datei (beschädigt, unvollständig oder mit Kennwort geschützt)");
}
#endif

}  // namespace
