#pragma once
// The main window: the printer combo box and the print button on the top
// panel, the file list in the middle, the progress bar at the bottom, and
// the "&Datei" menu with the saved file selections.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/print_run.h"
#include "app/printer_choice.h"
#include "platform/rtl/variant.h"
#include "platform/toolkit/form.h"

class FileList;
class TButton;
class TClientDataSet;
class TComboBox;
class TDataSource;
class TDateTimeField;
class TFloatField;
class TImage;
class TIntegerField;
class TlxGrid;
class TlxGridDBColumn;
class TlxGridDBTableView;
class TlxGridLevel;
class TLabel;
class TMainMenu;
class TMenuItem;
class TPanel;
class TProgressBar;
class TprPrinterList;
class TStringField;

class TfmMain : public TForm {
 public:
  // The handlers its description names.
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TfmMain", &TForm::kClass, nullptr, &TfmMain::Publish};
  const TClass* ClassType() const override { return &kClass; }

  // Made from its stored description (app/forms/fMain.txt).
  explicit TfmMain(TComponent* owner);
  ~TfmMain() override;

  // Published handlers.
  void FormCreate(TObject* sender);
  void FormDestroy(TObject* sender);
  void btDruckenClick(TObject* sender);
  void pmDateienauswahlspeichernClick(TObject* sender);
  void pmDateienauswahlladenClick(TObject* sender);
  void pmDateienauswahlloeschenClick(TObject* sender);
  void pmBeendenClick(TObject* sender);

  // The chosen printer's number on the platform's printer object (-1 the
  // default printer), looked up by name among the printers installed now.
  // When no printer is selected or the chosen one is no longer installed:
  // none, after telling the user why in a message box and moving the focus
  // to the combo box for a choice. With no printer installed at all, none,
  // after saying so.
  std::optional<int32_t> PrinterIndexOrAskForChoice();
  // The names of the platform's printer number `printer_index`.
  TPrinterInfo GetPrinterInfo(int32_t printer_index);

  // Components, named as the window's description names them.
  TPanel* paDrucken = nullptr;
  TLabel* laDrucker = nullptr;
  TComboBox* cbPrinterSelect = nullptr;
  TButton* btDrucken = nullptr;
  TImage* Image1 = nullptr;
  TlxGrid* lxGrid = nullptr;
  TlxGridLevel* lxGridLevel = nullptr;
  TlxGridDBTableView* lxGridDBDateien = nullptr;
  TlxGridDBColumn* lxGridDBDateienSortkey = nullptr;
  TlxGridDBColumn* lxGridDBDateienDatei = nullptr;
  TlxGridDBColumn* lxGridDBDateienGroesse = nullptr;
  TlxGridDBColumn* lxGridDBDateienDatum = nullptr;
  TProgressBar* pb = nullptr;
  TClientDataSet* cdsDateien = nullptr;
  TStringField* cdsDateienDatei = nullptr;
  TFloatField* cdsDateienGroesse = nullptr;
  TDateTimeField* cdsDateienDatum = nullptr;
  TIntegerField* cdsDateienSortkey = nullptr;
  TDataSource* dsDateien = nullptr;
  TMainMenu* MainMenu1 = nullptr;
  TMenuItem* pmDatei = nullptr;
  TMenuItem* pmDateienauswahlspeichern = nullptr;
  TMenuItem* pmDateienauswahlladen = nullptr;
  TMenuItem* pmDateienauswahlloeschen = nullptr;
  TMenuItem* N1 = nullptr;
  TMenuItem* pmBeenden = nullptr;

  FileList& Files() { return *file_list_; }
  int32_t PauseToDestroy() const { return pause_to_destroy_; }
  // The text a reader window's title must contain to be closed after each
  // print request; read from the settings when the window is created.
  const std::string& PdfReaderTitle() const { return pdf_reader_title_; }
  int32_t NextSortkey() const;
  const TprPrinterList* PrinterList() const { return printer_list_.get(); }

 protected:
  void WMDropFiles(TMessage& message) override;

 private:
  // The component fields from what the description made.
  void TakeComponents();
  // Keeps the "Datum" column at least as wide as the widest date and time
  // of the user's locale in the grid's font, so that its cells show their
  // text whole: the width the description gives fits a German date, not an
  // English one with its "AM" or "PM". The described width stays as it is.
  // Done as the window is made and again whenever the user's locale
  // changes.
  void FitDateColumnToTheLocale();
  void FillPrinterCombo();
  // Takes the printer combo box's selection while the box can still tell
  // it: at every change and at exit. A close request to every top-level
  // window of the process (as taskkill sends) destroys the box's list
  // window, after which the box answers with an item that names nothing;
  // the exit then stores the selection taken last.
  void TakePrinterSelection();
  bool PrinterComboWhole();
  void ReadSettings();
  // The window's place from "Setting.Ini", open by now, which this closes;
  // and back into it at exit.
  void ReadWindowPlace();
  void StoreWindowPlace();
  // Tells the user at start-up when no printer is installed, or when the
  // stored one is not.
  void TellWhatThePrinterChoiceLacks();
  // The run over the listed files in the view's order; the rows it finished
  // leave the list, refused ones stay with one message naming them.
  void PrintListedFiles(const TPrinterInfo& printer);
  // The values of `column` in the listed files, in the grid's current order
  // (the order the user sees, sorted, filtered or grouped), one per file.
  std::vector<Variant> ListedValues(const TlxGridDBColumn& column);
  // The "Datei" values of the rows in the grid's order.
  std::vector<std::string> ListedPaths();
  // The "Sortkey" values in the same order: what names a row.
  std::vector<int32_t> ListedSortkeys();

  std::unique_ptr<FileList> file_list_;
  std::unique_ptr<TprPrinterList> printer_list_;
  // The printer the settings named at start-up.
  StoredPrinter stored_printer_;
  // The combo box's selection as TakePrinterSelection took it last.
  int32_t selected_printer_index_ = -1;
  std::string selected_printer_text_;
  // Whether the program INI was read at start-up, and whether the user
  // picked a printer since. A program INI another program held at
  // start-up was promised to stay as it is: "Default", shown for want of
  // its stored printer, must not go over that printer at exit unless the
  // user chose it.
  bool program_settings_read_ = false;
  bool printer_picked_ = false;
  int32_t pause_to_destroy_ = 0;
  std::string pdf_reader_title_;
  // The user locale's listener that fits the "Datum" column again.
  int locale_listener_ = 0;
};
