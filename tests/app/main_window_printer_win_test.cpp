// The printer combo of the main window in this process, on real settings
// files and the system's printers: the stored printer found at start-up or
// named as missing, a run refused while no printer is selected, a printer
// removed while the window is open, names with umlauts, and the name that
// goes back to the settings at exit.
#include <gtest/gtest.h>

#include <windows.h>
#include <winspool.h>

#include <string>
#include <vector>

#include "app/file_list.h"
#include "app/main_window_win.h"
#include "app/printer_choice.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "platform/toolkit/combo_box.h"
#include "platform/toolkit/printers.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace main_window_printer_win_test {

// A printer added to the system for one test on the file printer's queue,
// and removed again at the end unless the test removed it before.
class TemporaryPrinter {
 public:
  explicit TemporaryPrinter(std::wstring name) : name_(std::move(name)) {
    HANDLE model = nullptr;
    if (!OpenPrinterW(const_cast<LPWSTR>(L"Datei"), &model, nullptr))
      return;
    DWORD needed = 0;
    GetPrinterW(model, 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    if (needed > 0 && GetPrinterW(model, 2, buffer.data(), needed, &needed)) {
      const auto* like = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
      PRINTER_INFO_2W info{};
      info.pPrinterName = name_.data();
      info.pDriverName = like->pDriverName;
      info.pPortName = like->pPortName;
      info.pPrintProcessor = like->pPrintProcessor;
      info.pDatatype = const_cast<LPWSTR>(L"RAW");
      handle_ = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info));
    }
    ClosePrinter(model);
  }
  ~TemporaryPrinter() { Remove(); }
  TemporaryPrinter(const TemporaryPrinter&) = delete;
  TemporaryPrinter& operator=(const TemporaryPrinter&) = delete;

  bool added() const { return handle_ != nullptr; }
  void Remove() {
    if (handle_ == nullptr)
      return;
    DeletePrinter(handle_);
    ClosePrinter(handle_);
    handle_ = nullptr;
  }

 private:
  std::wstring name_;
  HANDLE handle_ = nullptr;
};

class MainWindowPrinterTest : public MainWindowFixture {
 protected:
  // The program INI's "Name" line as written at exit.
  std::string StoredNameLine() const {
    const std::string ini = ReadFile(AppIni());
    const size_t begin = ini.find("Name=");
    return begin == std::string::npos ? std::string() : ini.substr(begin, ini.find("\r\n", begin) - begin);
  }

  // The text of the message box the print button brings up, or empty.
  std::string PressPrintAndAnswer(TfmMain& form) {
    std::string shown;
    AnswerNextMessageBox(&shown);
    PressPrint(form);
    return shown;
  }
};

TEST_F(MainWindowPrinterTest, TheStoredPrinterIsSelectedOrNamedAsMissingAndGoesBackUnchanged) {
  const struct {
    const char* name;
    std::string program_ini;
    const char* selected;  // the combo's text; empty for no selection
    std::vector<std::string> warnings;
    const char* written;
  } cases[] = {
      {"installed", "[Drucker]\r\nName=Datei\r\n", "Datei", {}, "Name=Datei"},
      {"other letter case, blanks after it", "[Drucker]\r\nName=dAtEi   \r\n", "Datei", {}, "Name=dAtEi"},
      {"not installed", "[Drucker]\r\nName=Abgebaut\r\n", "", {MissingPrinterMessage("Abgebaut")}, "Name=Abgebaut"},
      {"umlauts, not installed",
       "[Drucker]\r\nName=Büro 3. Stock\r\n",
       "",
       {MissingPrinterMessage("Büro 3. Stock")},
       "Name=Büro 3. Stock"},
      {"no key", "", "", {}, "Name="},
      {"empty", "[Drucker]\r\nName=\r\n", "", {}, "Name="},
  };
  for (const auto& c : cases) {
    WriteBothFiles("", c.program_ini);
    warnings_.clear();
    TfmMain& form = CreateMainWindow();
    EXPECT_EQ(form.cbPrinterSelect->ItemIndex() >= 0 ? form.cbPrinterSelect->Text() : "", c.selected) << c.name;
    EXPECT_EQ(warnings_, c.warnings) << c.name;
    FreeMainWindow();
    EXPECT_EQ(StoredNameLine(), c.written) << c.name;
    EXPECT_EQ(warnings_, c.warnings) << c.name << ": said once, at start-up";
  }
}

TEST_F(MainWindowPrinterTest, WithoutAPrinterARunIsRefusedUntilTheUserPicksOne) {
  WriteBothFiles("", "[Drucker]\r\nName=Abgebaut\r\n[PDFReader]\r\nPauseToDestroy=0\r\n");
  TfmMain& form = CreateMainWindow();
  ASSERT_EQ(form.cbPrinterSelect->ItemIndex(), -1);
  Drop(form, {MakeDocument("bleibt.pdf")});

  EXPECT_EQ(PressPrintAndAnswer(form), NoPrinterSelectedMessage());
  EXPECT_EQ(form.Files().RowCount(), 1);
  EXPECT_EQ(form.NextSortkey(), 2);
  EXPECT_EQ(form.lxGridDBDateien->DataController()->GetLockCount(), 0);
  EXPECT_EQ(GetFocus(), form.cbPrinterSelect->Handle()) << "the choice is where the user must make it";
  EXPECT_EQ(warnings_.size(), 1u) << "the start-up notice is not repeated";

  // The user picks a printer with the keyboard: "Default", then the next.
  test_support::SendKey(form.cbPrinterSelect->Handle(), VK_DOWN);
  test_support::SendKey(form.cbPrinterSelect->Handle(), VK_DOWN);
  test_support::PumpMessagesUntilIdle();
  ASSERT_EQ(form.cbPrinterSelect->ItemIndex(), 1);
  const std::string picked = form.cbPrinterSelect->Text();
  FreeMainWindow();
  EXPECT_EQ(StoredNameLine(), "Name=" + picked);
}

// The combo lists the printers of start-up; the platform's printer object
// numbers those installed when it lists them. A printer removed in between
// must neither shift the run onto its neighbour nor be printed on.
TEST_F(MainWindowPrinterTest, APrinterRemovedWhileTheWindowIsOpenIsNamedAndShiftsNoOther) {
  TemporaryPrinter removed(L"AAA Abteilung");
  ASSERT_TRUE(removed.added());
  WriteBothFiles("",
                 "[Drucker]\r\nName=AAA Abteilung\r\n[PDFReader]\r\nPDFReaderTitel=Kein Leser\r\n"
                 "PauseToDestroy=0\r\n");
  TfmMain& form = CreateMainWindow();
  ASSERT_EQ(form.cbPrinterSelect->Text(), "AAA Abteilung");
  ASSERT_LT(form.cbPrinterSelect->ItemIndex(), form.cbPrinterSelect->Items().IndexOf("Datei"))
      << "the removed printer comes before the one printed on";
  const std::string stem = "verschoben-" + std::to_string(GetTickCount64());
  const std::string document = MakePdf(stem + ".pdf");
  Drop(form, {document});
  removed.Remove();

  EXPECT_EQ(PressPrintAndAnswer(form), PrinterGoneMessage("AAA Abteilung"));
  EXPECT_EQ(form.Files().RowCount(), 1);

  // As in a run whose printer object lists the printers only now.
  Printer()->Refresh();
  form.cbPrinterSelect->SetItemIndex(form.cbPrinterSelect->Items().IndexOf("Datei"));
  EXPECT_EQ(PressPrintAndAnswer(form), "");
  EXPECT_EQ(form.Files().RowCount(), 0);
  EXPECT_EQ(WaitForPrintedJobs(stem, 1).size(), 1u) << "the job went to \"Datei\"";
}

TEST_F(MainWindowPrinterTest, PrinterNamesWithUmlautsAreFoundAndStoredInTheFilesEncoding) {
  TemporaryPrinter umlauts(L"B\u00fcro S\u00fcd");
  ASSERT_TRUE(umlauts.added());

  // Stored by an earlier version in code page 1252, in other letter case.
  WriteBothFiles("",
                 "[Drucker]\r\nName=b\xFCro s\xFC"
                 "d\r\n");
  TfmMain& form = CreateMainWindow();
  EXPECT_EQ(form.cbPrinterSelect->Text(), "Büro Süd");
  EXPECT_TRUE(warnings_.empty());
  FreeMainWindow();
  EXPECT_EQ(StoredNameLine(),
            "Name=b\xFCro s\xFC"
            "d");

  WriteBothFiles("", "[Drucker]\r\nName=PDF\r\n");
  TfmMain& second = CreateMainWindow();
  second.cbPrinterSelect->SetItemIndex(second.cbPrinterSelect->Items().IndexOf("Büro Süd"));
  FreeMainWindow();
  EXPECT_EQ(StoredNameLine(), "Name=Büro Süd");
}

}  // namespace main_window_printer_win_test
