// The main window in this process, on real settings files: start-up from
// the settings, drops as the shell delivers them, the print run against the
// private print server with the reader and dispatcher stand-ins, the saved
// selections through the name dialog, and what the window writes back when
// it goes.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/file_list.h"
#include "app/main_window_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "logging/connection.h"
#include "logging/logging_module.h"
#include "logging/manager.h"
#include "logging/message.h"
#include "platform/db/client_data_set.h"
#include "platform/rtl/ini_file.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/buttons.h"
#include "platform/toolkit/combo_box.h"
#include "platform/toolkit/menus.h"
#include "platform/toolkit/progress_bar.h"
#include "tests/app/config_fixture.h"
#include "tests/app/long_path.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/drop_handle.h"
#include "tests/support/helper_process.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_script.h"
#include "tests/support/test_paths.h"
#include "ui/foundation/base/resource_strings.h"

namespace {

namespace fs = std::filesystem;
using test_support::HelperProcess;

// ---- start-up and exit -------------------------------------------------------------

// The data layer's texts are in the repository from the start, as the
// other products' are, before any of them has been shown.
TEST_F(MainWindowFixture, TheDataLayersTextsAreRegisteredAtStart) {
  // The test body creates no main window, so these two entries must already be there without one;
  // an index of 0 or more means the product was found.
  const TlxResourceStringsRepository& repository = lxGetResourceStringsRepository();
  EXPECT_GE(repository.IndexOfProduct("LxDataController"), 0);
  EXPECT_GE(repository.IndexOfProduct("LxDataFilter"), 0);
}

TEST_F(MainWindowFixture, StartsWithThePrintersAndTheStoredSettings) {
  // The first argument becomes "Setting.Ini" and the second the program INI; the printer, the
  // reader's title and the pause are all read from the second.
  WriteBothFiles("", "[Drucker]\r\nName=Datei\r\n[PDFReader]\r\nPDFReaderTitel=Leser\r\nPauseToDestroy=250\r\n");
  TfmMain& form = CreateMainWindow();

  EXPECT_EQ(test_support::WindowTitle(form.Handle()), "Lumar PDF-Printer");
  const std::vector<std::string> items = ComboItems(*form.cbPrinterSelect);
  ASSERT_GE(items.size(), 3u);
  // "Default" heads the list, so index 0 stands for it in the tests below. "Screen" must be left
  // out, and the two other printers must appear exactly once, since a doubled entry would make the
  // lookup by name ambiguous.
  EXPECT_EQ(items[0], "Default");
  EXPECT_EQ(std::count(items.begin(), items.end(), "Screen"), 0);
  EXPECT_EQ(std::count(items.begin(), items.end(), "Datei"), 1);
  EXPECT_EQ(std::count(items.begin(), items.end(), "PDF"), 1);
  EXPECT_EQ(form.cbPrinterSelect->Text(), "Datei");
  EXPECT_EQ(form.PdfReaderTitle(), "Leser");
  EXPECT_EQ(form.PauseToDestroy(), 250);
  EXPECT_EQ(form.NextSortkey(), 1);
  EXPECT_EQ(form.Files().RowCount(), 0);
  EXPECT_TRUE(warnings_.empty());
}

// A value below zero is replaced by 3000, and the replacement is written to the program INI at
// once: the file is read here while the window is still open.
TEST_F(MainWindowFixture, ANegativePauseIsResetWithTheMessageForABadValue) {
  WriteBothFiles("", "[PDFReader]\r\nPauseToDestroy=-5\r\n");
  TfmMain& form = CreateMainWindow();
  EXPECT_EQ(form.PauseToDestroy(), 3000);
  // Warnings and errors are added up because only the number of messages matters here, not which
  // of the two kinds it was.
  ASSERT_EQ(warnings_.size() + errors_.size(), 1u);
  EXPECT_NE(ReadFile(AppIni()).find("PauseToDestroy=3000"), std::string::npos);
}

TEST_F(MainWindowFixture, WithoutSettingsItWarnsOnceOpensAtItsDesignedPlaceAndWritesNothing) {
  // No settings file was written before this, so both are missing. Together they cause one
  // warning, not one each.
  TfmMain& form = CreateMainWindow();
  EXPECT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(form.Left(), 271);
  EXPECT_EQ(form.Top(), 222);
  EXPECT_EQ(form.cbPrinterSelect->ItemIndex(), 0);
  EXPECT_TRUE(form.PdfReaderTitle().empty());
  // A missing pause gives 0; the 3000 of the test above is used only for a negative value.
  EXPECT_EQ(form.PauseToDestroy(), 0);

  destroying_ = true;  // as at the application's end
  FreeMainWindow();
  // The count is still 1, so the exit neither repeats the warning nor adds one of its own.
  EXPECT_EQ(warnings_.size(), 1u);
  EXPECT_FALSE(fs::exists(SettingIni()));
  EXPECT_FALSE(fs::exists(AppIni()));
}

TEST_F(MainWindowFixture, ExitStoresThePrinterAndThePlaceOfTheWindow) {
  // The four numbers are left, top, width and height, in that order, as the checks after the start
  // show.
  WriteBothFiles("[Fensterpositionen]\r\nfmMain=100,120,700,320\r\n", "[Drucker]\r\nName=Datei\r\n");
  TfmMain& form = CreateMainWindow();
  EXPECT_EQ(form.Left(), 100);
  EXPECT_EQ(form.Top(), 120);
  EXPECT_EQ(form.Width(), 700);
  EXPECT_EQ(form.Height(), 320);

  // The printer is chosen by its name because its position depends on which printers the machine
  // lists.
  form.cbPrinterSelect->SetItemIndex(form.cbPrinterSelect->Items().IndexOf("PDF"));
  form.SetBounds(60, 70, 680, 310);
  // The files are read only after this call, since the printer and the place are stored when the
  // window goes.
  FreeMainWindow();
  EXPECT_NE(ReadFile(AppIni()).find("Name=PDF"), std::string::npos);
  EXPECT_NE(ReadFile(SettingIni()).find("fmMain=60,70,680,310"), std::string::npos);
}

// "fmMain" listed twice: the place the window was moved to comes back at
// the next start, and the other section stays as it was.
TEST_F(MainWindowFixture, AWindowPlaceListedTwiceComesBackWhereTheWindowWasMoved) {
  WriteBothFiles(
      "[Fensterpositionen]\r\nfmMain=100,120,700,320\r\n[Andere]\r\nSchluessel=Wert\r\n"
      "[Fensterpositionen]\r\nfmMain=300,310,500,300\r\n",
      "[Drucker]\r\nName=Datei\r\n");
  TfmMain& form = CreateMainWindow();
  // Of the two places in the file the first one counts when reading: 100, not 300. The write at
  // exit has to reach that same entry, or the next start would show the old place again.
  EXPECT_EQ(form.Left(), 100);
  form.SetBounds(60, 70, 680, 310);
  FreeMainWindow();

  // The second start begins here. The new window can know 60,70,680,310 only from what the first
  // one left in the file.
  Initialize();
  TfmMain& again = CreateMainWindow();
  EXPECT_EQ(again.Left(), 60);
  EXPECT_EQ(again.Top(), 70);
  EXPECT_EQ(again.Width(), 680);
  EXPECT_EQ(again.Height(), 310);
  EXPECT_NE(ReadFile(SettingIni()).find("[Andere]\r\nSchluessel=Wert\r\n"), std::string::npos)
      << ReadFile(SettingIni());
}

// A Setting.Ini of one line beyond any real file: the window starts as
// without settings after one message naming the file, and the file is
// byte for byte the same after the exit.
TEST_F(MainWindowFixture, AHugeSettingsFileIsRefusedWithAMessageAndLeftAsItWas) {
  WriteBothFiles("", "[Drucker]\r\nName=Datei\r\n");
  // The value alone is as long as the limit, and the 28 bytes of section and key in front of it
  // push the file just past it.
  const std::string huge = "[Fensterpositionen]\r\nfmMain=" + std::string(kLargestIniFileBytes, '9');
  WriteFile(SettingIni(), huge);
  TfmMain& form = CreateMainWindow();
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find(SettingIni().string()), std::string::npos) << errors_[0];
  EXPECT_TRUE(warnings_.empty());
  // The program INI is in order and names "Datei", yet the first entry is selected and the pause
  // is 0: once "Setting.Ini" is refused, the settings from the other file are not applied either.
  EXPECT_EQ(form.cbPrinterSelect->ItemIndex(), 0);
  EXPECT_EQ(form.PauseToDestroy(), 0);
  // The window is moved so that the exit would have a new place to store; with an unchanged place
  // the file could stay the same for that reason alone.
  form.SetBounds(60, 70, 680, 310);
  destroying_ = true;
  FreeMainWindow();
  EXPECT_EQ(errors_.size(), 1u);
  // The texts are compared inside EXPECT_TRUE so that a failure does not print the whole oversized
  // file.
  EXPECT_TRUE(ReadFile(SettingIni()) == huge) << "the file was written";
}

// Without a usable program INI (missing, or refused for its size) the
// window still takes its place from "Setting.Ini" and puts it back there at
// exit; nothing else in that shared file changes, and a place that did not
// change leaves the file byte for byte as it was.
TEST_F(MainWindowFixture, WithoutAUsableProgramIniTheWindowKeepsItsPlaceInSettingIni) {
  // Both cases run through the same three starts: one that changes nothing, one that moves the
  // window, and one that reads the new place back.
  const struct {
    const char* name;
    bool huge;
  } cases[] = {{"missing", false}, {"too large", true}};
  for (const auto& c : cases) {
    WriteBothFiles(
        "[LogWire]\r\nEinstellungenSetzen=False\r\n[Fensterpositionen]\r\nfmMain=100,120,700,320\r\n"
        "fmAndere=1,2,3,4\r\n; von Hand\r\n[GridLayouts]\r\nListe=a;b\r\n");
    const std::string setting_before = ReadFile(SettingIni());
    const std::string huge = "[Drucker]\r\nName=" + std::string(kLargestIniFileBytes, 'x');
    if (c.huge)
      WriteFile(AppIni(), huge);
    else
      fs::remove(AppIni());
    // Initialize has to come after the program INI was removed or blown up, so that the start
    // meets the file in that state.
    Initialize();
    // Messages left from the setup or from the case before would otherwise count towards the
    // single one expected below.
    warnings_.clear();
    errors_.clear();

    TfmMain& form = CreateMainWindow();
    EXPECT_EQ(warnings_.size() + errors_.size(), 1u) << c.name << ": the program INI is named once";
    EXPECT_EQ(form.Left(), 100) << c.name;
    EXPECT_EQ(form.Top(), 120) << c.name;
    EXPECT_EQ(form.Width(), 700) << c.name;
    EXPECT_EQ(form.Height(), 320) << c.name;
    destroying_ = true;
    FreeMainWindow();
    // The flag is set only around the freeing of each window and taken back here, because another
    // start follows in the same test.
    destroying_ = false;
    // The window was not moved, so even the comment line and the missing blank lines between the
    // sections must have survived.
    EXPECT_TRUE(ReadFile(SettingIni()) == setting_before) << c.name << ": " << ReadFile(SettingIni());

    Initialize();
    TfmMain& moved = CreateMainWindow();
    moved.SetBounds(60, 70, 680, 310);
    destroying_ = true;
    FreeMainWindow();
    destroying_ = false;
    // The file as this module writes it (a blank line after each section),
    // with the one place changed.
    std::string written = ReadFile(SettingIni());
    // Each pass cuts one line break out of a doubled one, so "b\r\n\r\n[" becomes "b\r\n[".
    // Searching again from the start also reduces longer runs, until no blank line is left and the
    // text can be compared with the original.
    for (size_t blank = written.find("\r\n\r\n"); blank != std::string::npos; blank = written.find("\r\n\r\n"))
      written.erase(blank, 2);
    std::string expected = setting_before;
    // 22 is the length of the old entry, 7 characters for "fmMain=" and 15 for the numbers. The
    // new entry is two characters shorter, so the count must follow the old text and not the new
    // one.
    expected.replace(expected.find("fmMain=100,120,700,320"), 22, "fmMain=60,70,680,310");
    EXPECT_EQ(written, expected) << c.name;

    Initialize();
    TfmMain& again = CreateMainWindow();
    EXPECT_EQ(again.Left(), 60) << c.name;
    EXPECT_EQ(again.Height(), 310) << c.name;
    destroying_ = true;
    FreeMainWindow();
    destroying_ = false;
    if (c.huge) {
      // Three windows have come and gone by now, and none of them may have shortened or rewritten
      // the refused file.
      EXPECT_EQ(fs::file_size(AppIni()), huge.size()) << c.name << ": left as it was";
    }
  }
}

TEST_F(MainWindowFixture, ExitStoresAnEmptyPrinterNameWhenNoneIsSelected) {
  WriteBothFiles("", "[Drucker]\r\nName=Datei\r\n");
  TfmMain& form = CreateMainWindow();
  // Index -1 takes the selection away, which is a different state from choosing "Default" at index
  // 0.
  form.cbPrinterSelect->SetItemIndex(-1);
  FreeMainWindow();
  const std::string ini = ReadFile(AppIni());
  // The line break belongs to the search: "Name=" alone would also be found in the old
  // "Name=Datei".
  EXPECT_NE(ini.find("Name=\r\n"), std::string::npos) << ini;
}

// ---- drops ---------------------------------------------------------------------------

TEST_F(MainWindowFixture, DropsAddPdfFilesInOrderAndPassOverEverythingElse) {
  WriteBothFiles();
  TfmMain& form = CreateMainWindow();
  // The names cover the rule from both sides: the ending counts in upper, lower and mixed case,
  // only the last ending counts, so "vier.pdf.bak" is out, and a folder is out even when it is
  // called "ordner.pdf".
  const std::string a = MakeDocument("eins.pdf");
  const std::string b = MakeDocument("zwei.txt");
  const std::string c = MakeDocument("DREI.PDF");
  const std::string d = MakeDocument("vier.pdf.bak");
  const std::string e = MakeDocument("fünf.Pdf");
  const std::string folder = Documents() + "ordner.pdf";
  fs::create_directory(folder);

  Drop(form, {a, b, c, d, folder, e});
  EXPECT_EQ(form.Files().Paths(), (std::vector<std::string>{a, c, e}));
  // Six items were dropped and three taken. The keys run 1, 2, 3 without gaps, so items passed
  // over use up no key.
  EXPECT_EQ(SortKeys(form), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(form.NextSortkey(), 4);
  // The grid the user sees follows.
  EXPECT_EQ(ShownPaths(form), (std::vector<std::string>{a, c, e}));

  // A path that is already in the list is added again as a row of its own, with the next key, 4.
  Drop(form, {a});
  EXPECT_EQ(form.Files().Paths(), (std::vector<std::string>{a, c, e, a}));
  EXPECT_EQ(SortKeys(form).back(), 4);
}

TEST_F(MainWindowFixture, ALockedFileEndsTheDropWithAMessageAndAddsNoHalfRow) {
  WriteBothFiles();
  TfmMain& form = CreateMainWindow();
  const std::string first = MakeDocument("erst.pdf");
  const std::string locked = MakeDocument("gesperrt.pdf");
  const std::string last = MakeDocument("letzt.pdf");
  // Share mode 0 lets nobody else open the file while this handle is open, so reading it during
  // the drop fails.
  HANDLE lock = CreateFileA(locked.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);

  std::string shown;
  // Both values start as the opposite of what is expected, so the test also fails if no message
  // box ever came up.
  bool bracket_open_while_shown = true;
  int rows_shown_with_message = -1;
  // This has to be set up before the drop, because Drop does not return while the message box is
  // open. The callback answers false until the box exists and true once it has dealt with it.
  test_support::RunWhileModal([&] {
    HWND box = test_support::FindThreadDialog();
    if (box == nullptr)
      return false;
    shown = MessageBoxText(box);
    // The grid is live again before the user reads the message.
    bracket_open_while_shown = form.Files().DataSet()->ControlsDisabled();
    rows_shown_with_message = form.lxGridDBDateien->DataController()->GetRecordCount();
    // The answer is posted and not sent, so the callback can finish before the box handles it and
    // closes.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return true;
  });
  Drop(form, {first, locked, last});
  CloseHandle(lock);
  EXPECT_FALSE(bracket_open_while_shown);
  // The file before the locked one is already in the grid while the message is up.
  EXPECT_EQ(rows_shown_with_message, 1);

  EXPECT_EQ(shown.rfind("Fehler: ", 0), 0u) << shown;
  // "letzt.pdf" could have been read, but the drop ended at the locked file before it. The locked
  // file used no key either, so the next one is 2.
  EXPECT_EQ(form.Files().Paths(), std::vector<std::string>{first});
  EXPECT_EQ(form.NextSortkey(), 2);
  // Browse state shows that no half-entered record was left open in the data set by the failure.
  EXPECT_EQ(form.Files().DataSet()->State(), dsBrowse);
  // The list's display bracket is closed: the row added shows, and later
  // drops show too.
  EXPECT_FALSE(form.Files().DataSet()->ControlsDisabled());
  EXPECT_EQ(ShownPaths(form), std::vector<std::string>{first});
  Drop(form, {last});
  EXPECT_EQ(ShownPaths(form), (std::vector<std::string>{first, last}));
}

TEST_F(MainWindowFixture, DroppedPathsOfAnyLengthAreTakenWhole) {
  WriteBothFiles();
  TfmMain& form = CreateMainWindow();
  // Each file gets a folder named after its length, so the long paths cannot get in each other's
  // way and can be removed one by one.
  const fs::path folder = fs::u8path(Documents());
  std::vector<std::string> paths;
  // 260 is the classic Windows limit MAX_PATH, which includes the closing null: a path of 259
  // characters still fits such a buffer, 260 no longer does. The other lengths go well beyond it.
  for (size_t length : {250u, 259u, 260u, 261u, 500u, 501u, 520u, 1024u, 1100u, 2000u})
    paths.push_back(MakeFileWithPathLength(folder / std::to_string(length), length));

  Drop(form, paths);
  // Whole paths are compared, so one that was cut short anywhere on its way into the list shows up
  // as a difference.
  EXPECT_EQ(form.Files().Paths(), paths);
  EXPECT_EQ(ShownPaths(form), paths);
  for (const std::string& path : paths)
    RemoveFileWithPathLength(path, folder);
}

TEST_F(MainWindowFixture, ADropOfThousandsOfFilesIsTakenOverByTheListOnce) {
  WriteBothFiles();
  TfmMain& form = CreateMainWindow();
  std::vector<std::string> paths;
  for (int i = 0; i < 2000; ++i)
    paths.push_back(MakeDocument("viele-" + std::to_string(i) + ".pdf"));
  // Every reload of the grid reads all its rows: one per added row made a
  // drop cost the square of its size.
  int reloads = 0;
  // The counter is attached after the window was created, so loads during start-up are not counted
  // and the 1 expected below belongs to the drop alone.
  form.lxGridDBDateien->DataController()->OnDataChanged = [&](TObject*) { ++reloads; };

  Drop(form, paths);
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(form.Files().RowCount(), 2000);
  // One reload is only right if it came after the last row was added, which the full 2000 records
  // in the grid show.
  EXPECT_EQ(form.lxGridDBDateien->DataController()->GetRecordCount(), 2000);
  EXPECT_EQ(form.NextSortkey(), 2001);
  EXPECT_EQ(form.Files().Paths(), paths);
}

// ---- the print run -------------------------------------------------------------------

// Takes each record the logger sends and notes where the progress bar
// stood at that moment: the run pumps no messages, so this is the only
// moment a test can look at it.
class ProgressRecorder : public TLogWireConnection {
 public:
  ProgressRecorder(TLogWireManager& manager, TProgressBar& bar, std::vector<std::string>& texts,
                   std::vector<int32_t>& positions)
      : TLogWireConnection(manager), bar_(bar), texts_(texts), positions_(positions) {}
  bool CanSend() override { return true; }
  // Only records of type 0 are noted. Text and position are added together, so the same index in
  // both lists belongs to the same record.
  int32_t Send(const TLogWireMessage& message) override {
    if (message.MsgType == 0) {
      texts_.push_back(message.Text);
      positions_.push_back(bar_.Position());
    }
    return 1;
  }

 private:
  // The bar and both lists are held by reference, because the logger's manager takes over the
  // recorder and the test reads the results from its own variables.
  TProgressBar& bar_;
  std::vector<std::string>& texts_;
  std::vector<int32_t>& positions_;
};

TEST_F(MainWindowFixture, FilesThatVanishedAreLoggedAndSkippedAndTheBarStepsPerRow) {
  // With a pause of 0 the run does not wait between files.
  WriteBothFiles("", "[Drucker]\r\nName=Datei\r\n[PDFReader]\r\nPauseToDestroy=0\r\n");
  TfmMain& form = CreateMainWindow();
  const std::vector<std::string> paths = {MakeDocument("weg-1.pdf"), MakeDocument("weg-2.pdf"),
                                          MakeDocument("weg-3.pdf")};
  Drop(form, paths);
  // The files are deleted only after the drop, since they must exist to get into the list at all.
  for (const std::string& path : paths)
    fs::remove(path);

  std::vector<std::string> texts;
  std::vector<int32_t> positions;
  // The recorder has to be in place before the run starts, or the first records would be missed.
  GlobalLogWireManager()->UseConnection(
      std::make_unique<ProgressRecorder>(*GlobalLogWireManager(), *form.pb, texts, positions));
  PressPrint(form);

  EXPECT_EQ(texts, paths);
  // The bar already stands at 1 when the first path is logged, so it steps before the record is
  // sent, also for a file that is then skipped.
  EXPECT_EQ(positions, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(form.pb->Max(), 3);
  // After the run the position goes back to 0 while the maximum stays at the number of rows, 3.
  EXPECT_EQ(form.pb->Position(), 0);
  // Vanished files leave the list like printed ones, and with the list empty the keys start at 1
  // again. Files that could not be printed stay, as the tests further down show.
  EXPECT_EQ(form.Files().RowCount(), 0);
  EXPECT_EQ(form.NextSortkey(), 1);
}

TEST_F(MainWindowFixture, APrintRunPrintsEveryFileInListOrderClosesTheReaderAndLogsThePaths) {
  WriteBothFiles("",
                 "[Drucker]\r\nName=Datei\r\n[PDFReader]\r\nPDFReaderTitel=Adobe Reader\r\n"
                 "PauseToDestroy=1500\r\n");
  TfmMain& form = CreateMainWindow();
  // Process ids repeat between runs under Wine; the clock does not.
  const std::string stem = "lauf-" + std::to_string(GetTickCount64());
  // The order c, a, b differs from the alphabet, so a run that sorted the files by name would be
  // noticed.
  const std::vector<std::string> paths = {MakePdf(stem + "-c.pdf"), MakePdf(stem + "-a.pdf"), MakePdf(stem + "-b.pdf")};
  Drop(form, paths);

  DispatcherStandIn dispatcher;
  ASSERT_TRUE(dispatcher.Start(Documents() + "dispatcher.txt"));
  const std::string reader_log = Documents() + "reader.txt";
  HelperProcess reader;
  // The window's title is longer than the "Adobe Reader" in the settings, so the run must find it
  // without the two being equal.
  ASSERT_TRUE(reader.Start(test_support::ExecutableFolder() + "reader_standin.exe",
                           "\"Adobe Reader - x.pdf\" --log \"" + reader_log + "\""));
  // The reader's window must be there before the run starts, otherwise there would be nothing to
  // close after the first file.
  ASSERT_NE(reader.WaitForWindow("Adobe Reader - x.pdf"), nullptr);

  PressPrint(form);
  EXPECT_EQ(form.Files().RowCount(), 0);
  EXPECT_EQ(form.NextSortkey(), 1);
  EXPECT_EQ(form.pb->Position(), 0);
  EXPECT_EQ(form.pb->Max(), 3);

  // Three jobs at the print server, in the list's order.
  const std::vector<std::string> jobs = WaitForPrintedJobs(stem, 3);
  // The checks below reach into the list by index, so the test stops here if a job is missing.
  ASSERT_EQ(jobs.size(), 3u);
  EXPECT_NE(jobs[0].find(stem + "-c.pdf"), std::string::npos) << jobs[0];
  EXPECT_NE(jobs[1].find(stem + "-a.pdf"), std::string::npos) << jobs[1];
  EXPECT_NE(jobs[2].find(stem + "-b.pdf"), std::string::npos) << jobs[2];

  // The reader was asked to close after the first pause.
  EXPECT_EQ(reader.WaitForExit(), 0u);
  EXPECT_NE(ReadFile(reader_log).find("closed"), std::string::npos);

  // The dispatcher got the paths in order, and the close request noted.
  const std::vector<std::string> texts = dispatcher.MessageTexts();
  std::vector<std::string> logged_paths;
  // The dispatcher receives the close notes between the paths; they are taken out here so that the
  // rest can be compared with the list of files.
  std::copy_if(texts.begin(), texts.end(), std::back_inserter(logged_paths),
               [](const std::string& text) { return text != "PostMessage"; });
  EXPECT_EQ(logged_paths, paths);
  const auto first_close = std::find(texts.begin(), texts.end(), "PostMessage");
  ASSERT_NE(first_close, texts.end());
  // Place 1 means that exactly one record, the path of the first file, came before it. Only the
  // first note is checked, not whether others follow.
  EXPECT_EQ(first_close - texts.begin(), 1) << "the close request follows the first file";
}

TEST_F(MainWindowFixture, WithoutAPauseTheJobsStillArriveInTheListsOrder) {
  WriteBothFiles("",
                 "[Drucker]\r\nName=Datei\r\n[PDFReader]\r\nPDFReaderTitel=Adobe Reader\r\n"
                 "PauseToDestroy=0\r\n");
  TfmMain& form = CreateMainWindow();
  const std::string stem = "folge-" + std::to_string(GetTickCount64());
  std::vector<std::string> paths;
  // Eight names in mixed order: with no pause to space the jobs out, the order seen at the print
  // server must come from the run itself.
  for (const char* name : {"h", "c", "f", "a", "g", "b", "e", "d"})
    paths.push_back(MakePdf(stem + "-" + name + ".pdf"));
  Drop(form, paths);

  PressPrint(form);
  EXPECT_EQ(form.Files().RowCount(), 0);
  const std::vector<std::string> jobs = WaitForPrintedJobs(stem, paths.size());
  ASSERT_EQ(jobs.size(), paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    // Only the file name is looked for in the job, without its folder.
    const std::string name = std::filesystem::path(paths[i]).filename().string();
    EXPECT_NE(jobs[i].find(name), std::string::npos) << i << ": " << jobs[i];
  }
}

// While it lives, PDF documents name a document class without a program to
// print them, so the shell refuses every "printto". The association itself is
// changed, not shadowed by a per-user key: Wine does not always let a user's
// classes override the machine's.
class PdfWithoutPrintProgram {
 public:
  PdfWithoutPrintProgram() {
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L".pdf", 0, KEY_READ | KEY_WRITE, &key_) != ERROR_SUCCESS) {
      // With the key empty the destructor has nothing to undo, and created() stays false.
      key_ = nullptr;
      return;
    }
    wchar_t previous[256] = {};
    // The size leaves out the last character of the zeroed buffer, so the text read is terminated
    // even if the registry holds it without a closing null.
    DWORD size = sizeof(previous) - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(key_, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(previous), &size) == ERROR_SUCCESS &&
        type == REG_SZ)
      previous_ = previous;
    static const wchar_t kClass[] = L"Lx.KeinDruckprogramm";
    // sizeof counts the closing null too, as REG_SZ data should: 20 characters and the null make
    // 42 bytes.
    changed_ = RegSetValueExW(key_, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(kClass), sizeof(kClass)) ==
               ERROR_SUCCESS;
  }
  ~PdfWithoutPrintProgram() {
    if (key_ == nullptr)
      return;
    // The earlier class is written back only if the change succeeded; the + 1 adds the closing
    // null, which size() leaves out.
    if (changed_)
      RegSetValueExW(key_, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(previous_.c_str()),
                     static_cast<DWORD>((previous_.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key_);
  }
  // A copy would write the old class back and close the same key a second time.
  PdfWithoutPrintProgram(const PdfWithoutPrintProgram&) = delete;
  PdfWithoutPrintProgram& operator=(const PdfWithoutPrintProgram&) = delete;
  // Must be checked before printing: if the change failed, the shell could still find a program
  // and print the files.
  bool created() const { return changed_; }

 private:
  HKEY key_ = nullptr;
  std::wstring previous_;
  bool changed_ = false;
};

TEST_F(MainWindowFixture, RefusedFilesStayInTheListAndOneMessageNamesEach) {
  WriteBothFiles("", "[Drucker]\r\nName=Datei\r\n[PDFReader]\r\nPauseToDestroy=0\r\n");
  TfmMain& form = CreateMainWindow();
  const std::vector<std::string> paths = {MakeDocument("abgelehnt-1.pdf"), MakeDocument("abgelehnt-2.pdf")};
  Drop(form, paths);

  std::string shown;
  {
    // The block limits the change to the print run, so the association is put back before the
    // results are checked.
    PdfWithoutPrintProgram refusing;
    ASSERT_TRUE(refusing.created());
    // The answer is prepared first, because PressPrint does not return until the message box has
    // been closed.
    AnswerNextMessageBox(&shown);
    PressPrint(form);
  }
  EXPECT_EQ(shown.rfind("Diese Dateien konnten auf dem Drucker „Datei“ nicht gedruckt werden und bleiben in der "
                        "Liste:\n",
                        0),
            0u)
      << shown;
  // Each path must begin a line of its own and be followed by a colon, so a path that merely
  // appears inside a reason does not count.
  for (const std::string& path : paths)
    EXPECT_NE(shown.find("\n" + path + ": "), std::string::npos) << shown;
  EXPECT_EQ(form.Files().Paths(), paths) << "both rows stay, in their order";
  // The two rows keep their keys 1 and 2, so the next is 3; it goes back to 1 only when the run
  // empties the list.
  EXPECT_EQ(form.NextSortkey(), 3);
  EXPECT_EQ(form.pb->Position(), 0);
  // A run that ends with refusals must also release its lock on the grid's data, or later changes
  // would not show.
  EXPECT_EQ(form.lxGridDBDateien->DataController()->GetLockCount(), 0);
}

// The handler under the test prefix hands each file to lp; with the print
// server looked for where none answers, lp fails and so does the handler,
// whose exit code tells why. The message names the printer the handler was
// asked to print on, and gives that reason for each file.
TEST_F(MainWindowFixture, FilesWhoseHandlerFailedStayInTheListAndTheMessageGivesTheReasonAndPrinter) {
  WriteBothFiles("", "[Drucker]\r\nName=Datei\r\n[PDFReader]\r\nPauseToDestroy=0\r\n");
  TfmMain& form = CreateMainWindow();
  const std::vector<std::string> paths = {MakePdf("ohne-server-1.pdf"), MakePdf("ohne-server-2.pdf")};
  Drop(form, paths);

  std::string shown;
  {
    // The variable is set in this process so that the handlers it starts inherit it, and it
    // applies only until the end of the block.
    test_support::ScopedEnvironmentValue no_server("CUPS_SERVER", "/nirgends-lx/cups.sock");
    AnswerNextMessageBox(&shown);
    PressPrint(form);
  }
  EXPECT_EQ(shown.rfind("Diese Dateien konnten auf dem Drucker „Datei“ nicht gedruckt werden und bleiben in der "
                        "Liste:\n",
                        0),
            0u)
      << shown;
  for (const std::string& path : paths)
    EXPECT_NE(shown.find("\n" + path + ": Der Druckserver für den Drucker „Datei“ antwortet nicht"), std::string::npos)
        << shown;
  EXPECT_EQ(form.Files().Paths(), paths) << "both rows stay, in their order";
  EXPECT_EQ(form.NextSortkey(), 3);
  EXPECT_EQ(form.pb->Position(), 0);
}

// ---- saved selections through the dialog ---------------------------------------------

TEST_F(MainWindowFixture, SaveLoadAndDeleteASelectionThroughTheDialog) {
  WriteBothFiles();
  TfmMain& form = CreateMainWindow();
  const std::vector<std::string> paths = {MakeDocument("s1.pdf"), MakeDocument("s2.pdf"), MakeDocument("s3.pdf")};
  Drop(form, paths);

  DialogSeen seen;
  ChooseInNameDialog(form, *form.pmDateienauswahlspeichern, "Mein Stapel", &seen);
  EXPECT_EQ(seen.caption, "Speichern unter...");
  EXPECT_EQ(seen.ok_caption, "Speichern");
  EXPECT_TRUE(seen.ok_mark_shown);
  EXPECT_TRUE(seen.cancel_mark_shown);
  std::string ini = ReadFile(AppIni());
  // The section's name comes from the selection's: "Mein Stapel" loses its blank, is put in
  // capitals and gets the prefix.
  EXPECT_NE(ini.find("Mein Stapel=DATEIEN_SAVED_MEINSTAPEL"), std::string::npos) << ini;
  EXPECT_NE(ini.find("[DATEIEN_SAVED_MEINSTAPEL]\r\n1=" + paths[0] + "\r\n2=" + paths[1] + "\r\n3=" + paths[2]),
            std::string::npos)
      << ini;

  // Loading replaces the list; a file that has gone since is passed over.
  Drop(form, {MakeDocument("anders.pdf")});
  // This file is stored under number 2, in the middle, so the load has to go on past the gap.
  fs::remove(paths[1]);
  ChooseInNameDialog(form, *form.pmDateienauswahlladen, "Mein Stapel", &seen);
  EXPECT_EQ(seen.caption, "Laden...");
  EXPECT_EQ(seen.items, std::vector<std::string>{"Mein Stapel"});
  EXPECT_EQ(form.Files().Paths(), (std::vector<std::string>{paths[0], paths[2]}));
  // The rows are numbered anew as 1 and 2; the stored numbers 1 and 3 are not taken over.
  EXPECT_EQ(SortKeys(form), (std::vector<int32_t>{1, 2}));

  ChooseInNameDialog(form, *form.pmDateienauswahlloeschen, "Mein Stapel", &seen);
  EXPECT_EQ(seen.caption, "Löschen Auswahl...");
  ini = ReadFile(AppIni());
  // Both the line in the index and the section's header contain this text, so one search shows
  // that both are gone.
  EXPECT_EQ(ini.find("MEINSTAPEL"), std::string::npos) << ini;
  EXPECT_EQ(form.Files().RowCount(), 2) << "deleting a selection leaves the list alone";
}

TEST_F(MainWindowFixture, TheDialogRefusesEmptyAndUnstorableNamesAndCancelChangesNothing) {
  WriteBothFiles();
  TfmMain& form = CreateMainWindow();
  Drop(form, {MakeDocument("n.pdf")});

  // One name has only blanks; the others hold characters with a meaning in an INI file: "=" ends a
  // key, brackets mark a section and ";" starts a comment.
  for (const std::string& name : {std::string("   "), std::string("a=b"), std::string("[x]"), std::string("x;y")}) {
    DialogSeen seen;
    ChooseInNameDialog(form, *form.pmDateienauswahlspeichern, name, &seen);
    EXPECT_FALSE(seen.refusal.empty()) << name;
    if (name == "   ") {
      EXPECT_EQ(seen.refusal, "Ein Name muss ausgewählt bzw. eingegeben werden.");
    }
  }
  // The prefix stands in the index entry as well as in the section's header, so its absence shows
  // that neither was written.
  EXPECT_EQ(ReadFile(AppIni()).find("DATEIEN_SAVED_"), std::string::npos);
}

TEST_F(MainWindowFixture, NamesStoredByAnEarlierVersionLoadAndDeleteThroughTheDialog) {
  const std::string kept = MakeDocument("alt.pdf");
  // Saving under such names is refused today, but lists stored under them must stay usable. The
  // header "[DATEIEN_SAVED_LISTE[ALT]]" has a bracket inside the name, so reading must not stop at
  // the first closing one.
  WriteBothFiles("",
                 "[DATEIEN_SAVED]\r\nListe [alt]=DATEIEN_SAVED_LISTE[ALT]\r\nA;B=DATEIEN_SAVED_A;B\r\n"
                 "[DATEIEN_SAVED_LISTE[ALT]]\r\n1=" +
                     kept + "\r\n[DATEIEN_SAVED_A;B]\r\n1=" + kept + "\r\n");
  TfmMain& form = CreateMainWindow();

  DialogSeen seen;
  ChooseInNameDialog(form, *form.pmDateienauswahlladen, "Liste [alt]", &seen);
  EXPECT_EQ(seen.items, (std::vector<std::string>{"Liste [alt]", "A;B"}));
  EXPECT_EQ(seen.refusal, "");
  EXPECT_EQ(form.Files().Paths(), std::vector<std::string>{kept});

  ChooseInNameDialog(form, *form.pmDateienauswahlloeschen, "A;B", &seen);
  EXPECT_EQ(seen.refusal, "");
  const std::string ini = ReadFile(AppIni());
  // The text "A;B" stands in the index line twice and in the section's header, so nothing of that
  // selection may be left.
  EXPECT_EQ(ini.find("A;B"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Liste [alt]="), std::string::npos) << ini;
}

TEST_F(MainWindowFixture, SavingUnderANameWhoseSectionAnotherNameHoldsIsRefusedNamingIt) {
  WriteBothFiles("",
                 "[DATEIEN_SAVED]\r\nMeine Liste=DATEIEN_SAVED_MEINELISTE\r\n"
                 "[DATEIEN_SAVED_MEINELISTE]\r\n1=C:\\a.pdf\r\n");
  TfmMain& form = CreateMainWindow();
  Drop(form, {MakeDocument("neu.pdf")});

  DialogSeen seen;
  // "meineliste" and "Meine Liste" both lead to the section DATEIEN_SAVED_MEINELISTE, so saving
  // would overwrite the other selection's files.
  ChooseInNameDialog(form, *form.pmDateienauswahlspeichern, "meineliste", &seen);
  EXPECT_NE(seen.refusal.find("„Meine Liste“ belegt denselben Eintrag"), std::string::npos) << seen.refusal;
  const std::string ini = ReadFile(AppIni());
  EXPECT_NE(ini.find("[DATEIEN_SAVED_MEINELISTE]\r\n1=C:\\a.pdf"), std::string::npos) << ini;
  // The search heeds case: the stored "Meine Liste" and the capitals of the section do not match,
  // only a newly written key would.
  EXPECT_EQ(ini.find("meineliste"), std::string::npos) << ini;
}

TEST_F(MainWindowFixture, LoadingANameThatIsNoLongerStoredKeepsTheList) {
  WriteBothFiles("", "[DATEIEN_SAVED]\r\nAlt=DATEIEN_SAVED_ALT\r\n");
  TfmMain& form = CreateMainWindow();
  Drop(form, {MakeDocument("bleibt.pdf")});
  // Another program removes the stored list while the dialog is open.
  DialogSeen seen;
  // This runs before OK is pressed, so the dialog still offers "Alt" while the file no longer has
  // it.
  seen.before_ok = [this] { WriteFile(AppIni(), "[DATEIEN_SAVED]\r\n"); };
  ChooseInNameDialog(form, *form.pmDateienauswahlladen, "Alt", &seen);
  EXPECT_EQ(form.Files().RowCount(), 1);
}

TEST_F(MainWindowFixture, CtrlLOnTheKeyboardOpensTheLoadDialog) {
  WriteBothFiles("", "[DATEIEN_SAVED]\r\nErster=DATEIEN_SAVED_ERSTER\r\nZweiter=DATEIEN_SAVED_ZWEITER\r\n");
  TfmMain& form = CreateMainWindow();
  SetForegroundWindow(form.Handle());
  // The focus is put on the printer list so that the shortcut has to work from a control inside
  // the window.
  form.cbPrinterSelect->SetFocus();
  test_support::PumpMessagesUntilIdle();

  std::string caption;
  std::vector<std::string> items;
  test_support::RunWhileModal([&] {
    HWND dialog = FindWindowA("TfmSpeichernLaden", nullptr);
    // Until the dialog is visible the callback answers false and is asked again.
    if (dialog == nullptr || !IsWindowVisible(dialog))
      return false;
    caption = test_support::WindowTitle(dialog);
    HWND combo = FindWindowExA(dialog, nullptr, "TComboBox", nullptr);
    const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      // CB_GETLBTEXT does not know the buffer's size; the two short names written above fit
      // easily.
      char text[64] = {};
      SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      items.emplace_back(text);
    }
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    return true;
  });
  test_support::InputKey('L', false, true);
  // Keys reach the menu's shortcuts through the application's own loop.
  test_support::PumpUntil([&] {
    Application->ProcessMessages();
    // The callback fills in the caption once it has seen the dialog, which ends the waiting.
    return !caption.empty();
  });
  EXPECT_EQ(caption, "Laden...");
  EXPECT_EQ(items, (std::vector<std::string>{"Erster", "Zweiter"}));
}

TEST_F(MainWindowFixture, BeendenClosesTheWindow) {
  WriteBothFiles();
  TfmMain& form = CreateMainWindow();
  // The menu item's command number with a zero last parameter is what Windows sends when the item
  // is chosen.
  SendMessageA(form.Handle(), WM_COMMAND, form.pmBeenden->Command(), 0);
  // Closing the main window ends the application's message loop.
  MSG quit;
  // The message is removed as well as found; left in the thread's queue it would end the message
  // loop of a later test.
  EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace
