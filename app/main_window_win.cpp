/*
 * Runs the main window: it collects dropped files in a list, prints them on the chosen printer and
 * saves, loads or deletes named selections of them. The constructor builds the controls from the
 * form description, and FormCreate then fills the printer combo and reads the settings, which
 * FormDestroy writes back. Printing and saving both read the files through ListedValues, so they
 * follow the grid's filter and sort order. Sortkeys link a printed file back to its row, so that
 * finished files can be taken off the list.
 */
#include "app/main_window_win.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <optional>

#include "app/config.h"
#include "app/date_column.h"
#include "app/file_list.h"
#include "app/file_selections.h"
#include "app/form_description.h"
#include "app/form_position_win.h"
#include "app/name_dialog_win.h"
#include "app/printer_choice.h"
#include "app/shell_win.h"
#include "editors/kinds/numeric/currency_edit_properties.h"
#include "editors/kinds/dates/date_edit_properties.h"
#include "grid/framework/grid_control_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/navigator/grid_navigator_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "logging/logger.h"
#include "logging/logging_module.h"
#include "platform/db/client_data_set.h"
#include "platform/db/data_set_classes.h"
#include "platform/db/data_source.h"
#include "platform/db/date_time_fields.h"
#include "platform/db/float_fields.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"
#include "platform/rtl/file_utils.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/object.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/buttons.h"
#include "platform/toolkit/combo_box.h"
#include "platform/toolkit/image.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/menus.h"
#include "platform/toolkit/message_dialog.h"
#include "platform/toolkit/panel.h"
#include "platform/toolkit/printers.h"
#include "platform/toolkit/progress_bar.h"
#include "printers/printer_list.h"

namespace {

void ShowErrorBox(const std::string& text) { MessageDlg(text, mtError, {mbOK}, 0); }

void ShowWarningBox(const std::string& text) { MessageDlg(text, mtWarning, {mbOK}, 0); }

std::vector<std::string> LinesOf(const TStrings& lines) {
  std::vector<std::string> result;
  result.reserve(static_cast<size_t>(lines.Count()));
  for (int32_t i = 0; i < lines.Count(); ++i)
    result.push_back(lines.Get(i));
  return result;
}

// Without a global logger the message is dropped.
void LogPlainMessage(const std::string& text) {
  if (TLogWireLogger* logger = GlobalLogWireLogger())
    logger->SendMsg(text);
}

// Null is turned into an empty text here, so a row without a value still yields an entry.
std::string TextOf(const Variant& value) { return value.IsNull() ? std::string() : value.AsString(); }

}  // namespace

// The names are those by which the form description refers to its handlers, so renaming one here
// means renaming it in the description too.
void TfmMain::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TfmMain>();
  p.Method("FormCreate", &TfmMain::FormCreate);
  p.Method("FormDestroy", &TfmMain::FormDestroy);
  p.Method("btDruckenClick", &TfmMain::btDruckenClick);
  p.Method("pmDateienauswahlspeichernClick", &TfmMain::pmDateienauswahlspeichernClick);
  p.Method("pmDateienauswahlladenClick", &TfmMain::pmDateienauswahlladenClick);
  p.Method("pmDateienauswahlloeschenClick", &TfmMain::pmDateienauswahlloeschenClick);
  p.Method("pmBeendenClick", &TfmMain::pmBeendenClick);
}

// The order matters: the classes must be registered before the description that names them is
// read, and TakeComponents must have set the members before the lines below it use them.
// FormCreate uses file_list_, so it must not run before this constructor has made it.
TfmMain::TfmMain(TComponent* owner) : TForm(owner) {
  RegisterDataSetClasses();
  RegisterStreamableClasses({&TPanel::kClass, &TLabel::kClass, &TComboBox::kClass, &TButton::kClass, &TImage::kClass,
                             &TProgressBar::kClass, &TMainMenu::kClass, &TMenuItem::kClass, &TlxGrid::kClass,
                             &TlxGridLevel::kClass, &TlxGridDBTableView::kClass, &TlxGridDBColumn::kClass});
  ReadFormDescription(*this, MainWindowFormDescription());
  TakeComponents();
  // A pick by the user is remembered apart from the selection itself: it lets FormDestroy store
  // the printer even when the program settings could not be read at start.
  cbPrinterSelect->OnChange = [this](TObject*) {
    printer_picked_ = true;
    TakePrinterSelection();
  };
  FitDateColumnToTheLocale();
  locale_listener_ = AddLocaleListener([this] { FitDateColumnToTheLocale(); });
  file_list_ = std::make_unique<FileList>(*cdsDateien);
  // Puts the image at the panel's right edge with a gap of 8 pixels: a client width of 600 and an
  // image 100 wide give a left of 492.
  Image1->SetLeft(paDrucken->ClientWidth() - Image1->Width() - 8);
}

// The listener holds this window's pointer, so it must be gone before the window is; a later
// locale change would otherwise call into a destroyed object.
TfmMain::~TfmMain() { RemoveLocaleListener(locale_listener_); }

// Measures the candidate texts for the user's date and time format in the grid's font and makes
// the widest the column's minimum width. If the widest takes 112 pixels, the minimum becomes 120.
// It runs once at construction and again at each locale change.
void TfmMain::FitDateColumnToTheLocale() {
  // What a data cell takes beside its text: the grid line and the cell's
  // and the editor's insets on both sides (5 pixels in the flat look), and
  // room for a look with wider insets.
  constexpr int32_t kCellBesideText = 8;
  // Without a device context nothing can be measured, and the column keeps the minimum width it
  // had.
  HDC screen = GetDC(nullptr);
  if (screen == nullptr)
    return;
  TScopeExit release([screen] { ReleaseDC(nullptr, screen); });
  const HGDIOBJ earlier = SelectObject(screen, lxGrid->Font().Handle());
  // Scope exits run in reverse order, so the earlier font is selected again before the device
  // context is released.
  TScopeExit restore([screen, earlier] { SelectObject(screen, earlier); });
  int32_t widest = 0;
  for (const std::string& text : WidestDateTimeCandidates(UserLocale().Settings())) {
    const std::u16string wide = Utf8ToUtf16(text);
    SIZE size{};
    if (GetTextExtentPoint32W(screen, reinterpret_cast<const wchar_t*>(wide.c_str()), static_cast<int>(wide.size()),
                              &size))
      widest = std::max<int32_t>(widest, size.cx);
  }
  lxGridDBDateienDatum->SetMinWidth(widest + kCellBesideText);
}

// ComponentNamed raises EReadError for a component that is absent or of another class, so once
// this returns every pointer set here is valid. A component added here must also be in the form
// description, and its class must be registered in the constructor.
void TfmMain::TakeComponents() {
  paDrucken = &ComponentNamed<TPanel>(*this, "paDrucken");
  laDrucker = &ComponentNamed<TLabel>(*this, "laDrucker");
  cbPrinterSelect = &ComponentNamed<TComboBox>(*this, "cbPrinterSelect");
  btDrucken = &ComponentNamed<TButton>(*this, "btDrucken");
  Image1 = &ComponentNamed<TImage>(*this, "Image1");
  lxGrid = &ComponentNamed<TlxGrid>(*this, "lxGrid");
  lxGridLevel = &ComponentNamed<TlxGridLevel>(*this, "lxGridLevel");
  lxGridDBDateien = &ComponentNamed<TlxGridDBTableView>(*this, "lxGridDBDateien");
  lxGridDBDateienSortkey = &ComponentNamed<TlxGridDBColumn>(*this, "lxGridDBDateienSortkey");
  lxGridDBDateienDatei = &ComponentNamed<TlxGridDBColumn>(*this, "lxGridDBDateienDatei");
  lxGridDBDateienGroesse = &ComponentNamed<TlxGridDBColumn>(*this, "lxGridDBDateienGroesse");
  lxGridDBDateienDatum = &ComponentNamed<TlxGridDBColumn>(*this, "lxGridDBDateienDatum");
  pb = &ComponentNamed<TProgressBar>(*this, "pb");
  cdsDateien = &ComponentNamed<TClientDataSet>(*this, "cdsDateien");
  cdsDateienDatei = &ComponentNamed<TStringField>(*this, "cdsDateienDatei");
  cdsDateienGroesse = &ComponentNamed<TFloatField>(*this, "cdsDateienGroesse");
  cdsDateienDatum = &ComponentNamed<TDateTimeField>(*this, "cdsDateienDatum");
  cdsDateienSortkey = &ComponentNamed<TIntegerField>(*this, "cdsDateienSortkey");
  dsDateien = &ComponentNamed<TDataSource>(*this, "dsDateien");
  MainMenu1 = &ComponentNamed<TMainMenu>(*this, "MainMenu1");
  pmDatei = &ComponentNamed<TMenuItem>(*this, "pmDatei");
  pmDateienauswahlspeichern = &ComponentNamed<TMenuItem>(*this, "pmDateienauswahlspeichern");
  pmDateienauswahlladen = &ComponentNamed<TMenuItem>(*this, "pmDateienauswahlladen");
  pmDateienauswahlloeschen = &ComponentNamed<TMenuItem>(*this, "pmDateienauswahlloeschen");
  N1 = &ComponentNamed<TMenuItem>(*this, "N1");
  pmBeenden = &ComponentNamed<TMenuItem>(*this, "pmBeenden");
}

int32_t TfmMain::NextSortkey() const { return file_list_->NextSortkey(); }

void TfmMain::FillPrinterCombo() {
  TStrings& items = cbPrinterSelect->Items();
  items.Clear();
  for (const std::string& name : printer_list_->Names()) {
    // Leaving this entry out shifts the ones behind it, so a position in the combo is not a
    // position in printer_list_.
    if (name != "Screen")
      items.Add(name);
  }
  cbPrinterSelect->SetItemIndex(0);
  TakePrinterSelection();
}

// Tells whether the combo can still be asked for its selection. Without a window handle it counts
// as whole; with one, its list window must exist too. TakePrinterSelection relies on this to keep
// the values it took last instead of replacing them with what a half-destroyed control answers.
bool TfmMain::PrinterComboWhole() {
  if (!cbPrinterSelect->HandleAllocated())
    return true;
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  return GetComboBoxInfo(cbPrinterSelect->Handle(), &info) && IsWindow(info.hwndList);
}

void TfmMain::TakePrinterSelection() {
  if (!PrinterComboWhole())
    return;
  selected_printer_index_ = cbPrinterSelect->ItemIndex();
  // An index of -1 means that nothing is selected, and the text is then stored as empty whatever
  // the combo shows.
  selected_printer_text_ = selected_printer_index_ >= 0 ? cbPrinterSelect->Text() : std::string();
}

// The combo is filled before ReadSettings, which looks for the stored printer among its items. The
// warning comes last because it depends on both the items and the result of that search.
void TfmMain::FormCreate(TObject*) {
  printer_list_ = std::make_unique<TprPrinterList>();
  FillPrinterCombo();
  file_list_->Clear();
  DragAcceptFiles(Handle(), TRUE);
  ReadSettings();
  TellWhatThePrinterChoiceLacks();
}

// Gives at most one warning: when no printer is installed, a missing stored one is not mentioned
// as well.
void TfmMain::TellWhatThePrinterChoiceLacks() {
  // The combo lists "Default" and then the installed printers.
  if (cbPrinterSelect->Items().Count() < 2)
    ShowConfigWarning(NoPrinterInstalledMessage());
  else if (stored_printer_.Missing())
    ShowConfigWarning(MissingPrinterMessage(stored_printer_.name));
}

void TfmMain::ReadSettings() {
  if (!OpenConfig()) {
    // Without the program INI the window still has its place.
    if (OpenSettingIni())
      ReadWindowPlace();
    return;
  }
  // Tells FormDestroy that the stored printer is known. Without this, the combo's first entry,
  // selected by FillPrinterCombo, could overwrite a stored name that was never read.
  program_settings_read_ = true;
  // A stored printer that is no longer installed leaves no printer
  // selected, so that no run goes to another printer without a word.
  stored_printer_ = FindStoredPrinter(LinesOf(cbPrinterSelect->Items()), ConfigReadStr("Drucker", "Name", ""));
  cbPrinterSelect->SetItemIndex(stored_printer_.index);
  TakePrinterSelection();
  pdf_reader_title_ = ConfigReadStr("PDFReader", "PDFReaderTitel", "Adobe Reader");
  pause_to_destroy_ = ReadPauseToDestroy();
  // Has to stay last, because it closes the settings that the reads above need.
  ReadWindowPlace();
}

// Expects open settings and closes them. The layouts must be loaded before RestoreFormPosition,
// which otherwise does nothing.
void TfmMain::ReadWindowPlace() {
  LoadLayouts();
  CloseConfig();
  RestoreFormPosition(*this);
}

// Expects open settings and closes them. The form's bounds are recorded first, so that SaveLayouts
// writes the new place and not the one from the last run.
void TfmMain::StoreWindowPlace() {
  SaveFormPosition(*this);
  SaveLayouts();
  CloseConfig();
}

void TfmMain::FormDestroy(TObject*) {
  if (!OpenConfig()) {
    // Without the program INI the printer is not stored, but the window's place still is, provided
    // that the layouts were loaded at start.
    if (LayoutsLoaded() && OpenSettingIni())
      StoreWindowPlace();
    return;
  }
  // When the settings were not read and the user picked nothing, the selection is merely the start
  // value and must not replace the stored printer.
  if (program_settings_read_ || printer_picked_) {
    TakePrinterSelection();
    ConfigWriteStr("Drucker", "Name",
                   PrinterNameToStore(stored_printer_, selected_printer_index_, selected_printer_text_));
  }
  StoreWindowPlace();
}

void TfmMain::WMDropFiles(TMessage& message) {
  try {
    // A drop whose names cannot be read adds nothing.
    file_list_->AddListedFiles(TakeDroppedFileNames(TDropFilesMessage(message).Drop()));
  } catch (const Exception& error) {
    // Errors end here as a message box, so the window message is still answered with 0 below.
    ShowErrorBox("Fehler: " + error.Message());
  }
  message.Result = 0;
}

// Returns the chosen printer's index among the installed ones, or nothing after telling the user
// why. The combo's own index does not serve for this: it counts "Default" first, so entry 2 of the
// combo would be position 1 in the installed list.
std::optional<int32_t> TfmMain::PrinterIndexOrAskForChoice() {
  const int32_t selected = cbPrinterSelect->ItemIndex();
  // Printers may have been added or removed since the combo was filled, so the installed ones are
  // listed afresh before the choice is checked.
  Printer()->Refresh();
  const std::vector<std::string> installed = LinesOf(Printer()->Printers());
  // "Default" would hand the files to a printer without a name, which no
  // print program can find.
  if (installed.empty()) {
    ShowWarningBox(NoPrinterInstalledMessage());
    return std::nullopt;
  }
  const std::optional<int32_t> index = InstalledPrinterIndex(selected, cbPrinterSelect->Text(), installed);
  if (index)
    return index;
  // A negative index means that nothing was chosen; otherwise a printer was chosen that is no
  // longer among the installed ones. Either way the focus moves to the combo for a new choice.
  ShowWarningBox(selected < 0 ? NoPrinterSelectedMessage() : PrinterGoneMessage(cbPrinterSelect->Text()));
  cbPrinterSelect->SetFocus();
  return std::nullopt;
}

TPrinterInfo TfmMain::GetPrinterInfo(int32_t printer_index) {
  TPrinter* printer = Printer();
  // GetPrinter reports the printer that is current, so the index has to be set first.
  printer->SetPrinterIndex(printer_index);
  TPrinterInfo info;
  printer->GetPrinter(info.device, info.driver, info.port);
  return info;
}

void TfmMain::btDruckenClick(TObject*) {
  try {
    // No index means that the user has already been told the reason, so the click ends without a
    // further message.
    const std::optional<int32_t> printer_index = PrinterIndexOrAskForChoice();
    if (printer_index)
      PrintListedFiles(GetPrinterInfo(*printer_index));
  } catch (const Exception& error) {
    ShowErrorBox("Fehler : " + error.Message());
  }
}

void TfmMain::PrintListedFiles(const TPrinterInfo& printer) {
  TlxGridDBDataController* controller = lxGridDBDateien->DataController();
  TPrintRunRequest request;
  request.parameters = PrintToParameters(printer);
  request.pause_to_destroy = pause_to_destroy_;
  request.reader_title = pdf_reader_title_;
  // The callback's argument is ignored: each call moves the bar by one, against a maximum set
  // below to the number of files.
  request.on_progress = [this](int32_t) { pb->StepBy(1); };
  request.log = LogPlainMessage;
  std::vector<int32_t> sortkeys;

  TPrintRunResult result;
  {
    // The update bracket stays open from reading the rows to the end of the run. Paths and
    // sortkeys are read one after the other within it and must match by position, because the run
    // reports finished files as indexes into the paths.
    TUpdateScope update(*controller);
    // Read in the grid's order, so a list sorted by a header prints sorted.
    request.paths = ListedPaths();
    sortkeys = ListedSortkeys();
    pb->SetPosition(0);
    pb->SetMax(static_cast<int32_t>(request.paths.size()));
    const std::unique_ptr<IPrintRunDesktop> desktop = CreateSystemPrintRunDesktop(Handle());
    result = RunPrint(*desktop, request);
    pb->SetPosition(0);
  }
  // A filter may have hidden files from the run: they stay listed.
  if (result.AllFinished() && static_cast<int32_t>(sortkeys.size()) == file_list_->RowCount()) {
    // Clearing is right only when the run covered every row. With 5 rows of which a filter shows
    // 3, the counts differ, and just those 3 are deleted below.
    file_list_->Clear();
    return;
  }
  // Pressing the button again must print only what is left.
  std::vector<int32_t> finished;
  // Translates run positions into sortkeys: with sortkeys 7, 4, 9 and finished positions 0 and 2,
  // rows 7 and 9 are deleted.
  for (size_t index : result.finished)
    finished.push_back(sortkeys[index]);
  // The finished rows go before the message appears, so the list behind the box already shows what
  // is left to print.
  file_list_->DeleteRows(finished);
  if (!result.AllFinished())
    ShowErrorBox(PrintFailureMessage(result.failures, printer.device));
}

std::vector<Variant> TfmMain::ListedValues(const TlxGridDBColumn& column) {
  // The controller's records in the order its rows put them (filtered,
  // sorted, grouped), not the view's rows: a group row names no file, a
  // file under a collapsed group is still listed, and a filter leaves fewer
  // rows than the storage has records.
  TlxGridDBDataController* controller = lxGridDBDateien->DataController();
  const int32_t count = controller->GetFilteredRecordCount();
  std::vector<Variant> values;
  values.reserve(static_cast<size_t>(count));
  // A position counts in the shown order and is first translated into a record index: if sorting
  // puts record 2 on top, position 0 reads record 2.
  for (int32_t position = 0; position < count; ++position)
    values.push_back(controller->GetValue(controller->GetFilteredRecordIndex(position), column.Index()));
  return values;
}

// A null value becomes an empty path instead of being skipped, which keeps this list as long as
// the one from ListedSortkeys.
std::vector<std::string> TfmMain::ListedPaths() {
  std::vector<std::string> paths;
  for (const Variant& value : ListedValues(*lxGridDBDateienDatei))
    paths.push_back(TextOf(value));
  return paths;
}

std::vector<int32_t> TfmMain::ListedSortkeys() {
  std::vector<int32_t> sortkeys;
  for (const Variant& value : ListedValues(*lxGridDBDateienSortkey))
    sortkeys.push_back(value.AsInteger());
  return sortkeys;
}

void TfmMain::pmDateienauswahlspeichernClick(TObject*) {
  const std::string name = AskSelectionName("SAVE");
  if (name.empty())
    return;
  // What is saved is what the grid lists, in its order: files hidden by a filter are left out of
  // the selection.
  const SaveSelectionResult result = SaveSelection(name, ListedPaths());
  if (!result.refusal.empty())
    ShowErrorBox(result.refusal);
}

// An empty name ends the command before anything is loaded. Otherwise the loaded paths replace the
// current list and are not added to it.
void TfmMain::pmDateienauswahlladenClick(TObject*) {
  const std::string name = AskSelectionName("LOAD");
  if (name.empty())
    return;
  // A selection that cannot be read leaves the list as it is.
  const std::optional<std::vector<std::string>> paths = LoadSelection(name);
  if (paths)
    file_list_->ReplaceWithListedFiles(*paths);
}

void TfmMain::pmDateienauswahlloeschenClick(TObject*) {
  const std::string name = AskSelectionName("DELETE");
  if (name.empty())
    return;
  // Deletes the stored selection; the files now in the list stay.
  DeleteSelection(name);
}

void TfmMain::pmBeendenClick(TObject*) { Close(); }
