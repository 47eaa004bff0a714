// The main window's file list in the data grid, in this process: the
// columns as laid out, sorting by real clicks on the headers (found through
// the layout's hit tests), deleting the focused row through the real
// confirmation box, and the readers of the list (print run, saved
// selections) following the order the grid shows. Hostile settings in the
// shared "GridLayouts" section pass through untouched.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/date_column.h"
#include "app/file_list.h"
#include "app/main_window_win.h"
#include "app/shell_win.h"
#include "data/controller/data_filter_criteria.h"
#include "editors/kinds/numeric/currency_edit_properties.h"
#include "editors/kinds/dates/date_edit_properties.h"
#include "grid/table_view/grid_column_headers_win.h"
#include "grid/framework/grid_control_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/framework/grid_view_info_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "logging/connection.h"
#include "logging/logging_module.h"
#include "logging/manager.h"
#include "logging/message.h"
#include "platform/db/client_data_set.h"
#include "platform/rtl/date_text.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/panel.h"
#include "platform/toolkit/progress_bar.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_script.h"
#include "tests/support/window_finder.h"

namespace main_window_grid_win_test {

namespace fs = std::filesystem;

using Sorting = std::vector<std::pair<std::string, TlxDataSortOrder>>;

}  // namespace main_window_grid_win_test

// Sort orders by name in failure messages.
inline void PrintTo(TlxDataSortOrder order, std::ostream* out) {
  static const char* const kNames[] = {"soNone", "soAscending", "soDescending"};
  *out << (static_cast<size_t>(order) < 3 ? kNames[static_cast<size_t>(order)] : "?");
}

namespace main_window_grid_win_test {

// What the deleting confirmation showed.
struct Confirmation {
  bool shown = false;
  std::string caption;
  std::string text;
};

// Holds a modifier key down through real input while it lives.
class HeldKey {
 public:
  explicit HeldKey(WORD key) : key_(key) { Send(0); }
  ~HeldKey() { Send(KEYEVENTF_KEYUP); }
  HeldKey(const HeldKey&) = delete;
  HeldKey& operator=(const HeldKey&) = delete;

 private:
  void Send(DWORD flags) const {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key_;
    input.ki.dwFlags = flags;
    SendInput(1, &input, sizeof(INPUT));
  }
  WORD key_;
};

// Keeps the plain messages the logger sends (the paths of a print run),
// in order.
class PathRecorder : public TLogWireConnection {
 public:
  PathRecorder(TLogWireManager& manager, std::vector<std::string>& texts)
      : TLogWireConnection(manager), texts_(texts) {}
  bool CanSend() override { return true; }
  int32_t Send(const TLogWireMessage& message) override {
    if (message.MsgType == 0)
      texts_.push_back(message.Text);
    return 1;
  }

 private:
  std::vector<std::string>& texts_;
};

class MainWindowGridTest : public MainWindowFixture {
 protected:
  TfmMain& OpenWindow(
      const std::string& program_ini = "[Drucker]\r\nName=Datei\r\n[PDFReader]\r\nPauseToDestroy=0\r\n") {
    WriteBothFiles("", program_ini);
    TfmMain& form = CreateMainWindow();
    SetForegroundWindow(form.Handle());
    test_support::PumpMessagesUntilIdle();
    return form;
  }

  static TlxGridTableViewInfo* Layout(TfmMain& form) {
    return static_cast<TlxGridTableViewInfo*>(form.lxGridDBDateien->ViewInfo());
  }
  static TlxGridSite* Site(TfmMain& form) { return form.lxGridDBDateien->Site(); }

  static std::vector<TlxGridDBColumn*> Columns(TfmMain& form) {
    return {form.lxGridDBDateienSortkey, form.lxGridDBDateienDatei, form.lxGridDBDateienGroesse,
            form.lxGridDBDateienDatum};
  }

  static Sorting SortingOf(TfmMain& form) {
    Sorting sorting;
    for (int32_t i = 0; i < form.lxGridDBDateien->SortedColumnCount(); ++i) {
      TlxGridColumn* column = form.lxGridDBDateien->SortedColumns(i);
      sorting.emplace_back(column->Caption(), column->SortOrder());
    }
    return sorting;
  }

  // The header cells that show a sort mark, by caption.
  static std::vector<std::string> MarkedHeaders(TfmMain& form) {
    test_support::PumpMessagesUntilIdle();
    std::vector<std::string> marked;
    TlxGridHeaderViewInfo* header = Layout(form)->HeaderViewInfo();
    for (int32_t i = 0; i < 4; ++i) {
      TlxGridColumnHeaderViewInfo* cell = header->GetItem(i);
      if (cell->FindArea(TlxGridColumnHeaderSortingMarkViewInfo::kClass) != nullptr)
        marked.push_back(cell->Column()->Caption());
    }
    return marked;
  }

  // The first point of the site (scanning in steps of 2 pixels) whose hit
  // test `wanted` accepts, moved a little inside the part it names.
  static std::optional<POINT> FindPoint(TfmMain& form, const std::function<bool(TlxCustomGridHitTest*)>& wanted) {
    test_support::PumpMessagesUntilIdle();
    TlxGridSite* site = Site(form);
    for (int32_t y = 1; y < site->Height(); y += 2)
      for (int32_t x = 1; x < site->Width(); x += 2)
        if (wanted(Layout(form)->GetHitTestAtXY(x, y)))
          return POINT{x + 6, y + 3};
    return std::nullopt;
  }

  static std::optional<POINT> HeaderPoint(TfmMain& form, TlxGridColumn* column) {
    return FindPoint(form, [column](TlxCustomGridHitTest* hit_test) {
      auto* header = dynamic_cast<TlxGridColumnHeaderHitTest*>(hit_test);
      return header != nullptr && header->Column == column;
    });
  }

  // A real click on the column's header, with Shift or Ctrl held when
  // asked; returns when the grid's sorting changed. Successive clicks land
  // a few pixels apart, as a user's do, so the system does not make a
  // double click of them.
  void ClickHeader(TfmMain& form, TlxGridColumn* column, WORD modifier = 0) {
    std::optional<POINT> point = HeaderPoint(form, column);
    ASSERT_TRUE(point.has_value()) << column->Caption();
    point->x += (header_clicks_++ % 2) * 12;
    const Sorting before = SortingOf(form);
    {
      std::optional<HeldKey> held;
      if (modifier != 0)
        held.emplace(modifier);
      test_support::InputClick(Site(form)->Handle(), *point);
      test_support::PumpUntil([&] { return SortingOf(form) != before; }, 5000);
    }
    test_support::PumpMessagesUntilIdle();
  }

  // A real click into the row at `row`, which focuses it (and the grid,
  // when the focus was elsewhere).
  static void ClickRow(TfmMain& form, int32_t row) {
    const std::optional<POINT> point = FindPoint(form, [row](TlxCustomGridHitTest* hit_test) {
      auto* record = dynamic_cast<TlxGridRecordHitTest*>(hit_test);
      return record != nullptr && record->GridRecord() != nullptr && record->GridRecord()->Index() == row;
    });
    ASSERT_TRUE(point.has_value()) << row;
    test_support::InputClick(Site(form)->Handle(), POINT{point->x + 40, point->y});
    test_support::PumpUntil([&] { return Controller(form)->FocusedRecordIndex() == row; }, 5000);
    test_support::PumpMessagesUntilIdle();
  }

  static TlxGridTableController* Controller(TfmMain& form) {
    return static_cast<TlxGridTableController*>(form.lxGridDBDateien->Controller());
  }

  // Answers the next dialog of this thread with OK or Cancel, noting what
  // it showed.
  static void AnswerConfirmation(Confirmation* seen, bool ok) {
    test_support::RunWhileModal([seen, ok] {
      HWND dialog = test_support::FindThreadDialog();
      if (dialog == nullptr)
        return false;
      seen->shown = true;
      seen->caption = test_support::WindowTitle(dialog);
      seen->text = MessageBoxText(dialog);
      PostMessageW(dialog, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
      return true;
    });
  }

  // The Delete key as the keyboard delivers it to the focused grid.
  static void PressDelete(TfmMain& form, bool control = false) {
    ASSERT_EQ(GetFocus(), Site(form)->Handle());
    test_support::InputKey(VK_DELETE, false, control);
    test_support::PumpUntil([] { return !test_support::ModalScriptPending(); }, 5000);
    test_support::PumpMessagesUntilIdle();
  }

  static void Resize(TfmMain& form, int32_t available_width) {
    for (int attempt = 0; attempt < 3 && Layout(form)->AutoWidthAvailableWidth() != available_width; ++attempt) {
      form.SetWidth(form.Width() + available_width - Layout(form)->AutoWidthAvailableWidth());
      test_support::PumpMessagesUntilIdle();
    }
  }

  static std::vector<int32_t> HeaderWidths(TfmMain& form) {
    test_support::PumpMessagesUntilIdle();
    std::vector<int32_t> widths;
    TlxGridHeaderViewInfo* header = Layout(form)->HeaderViewInfo();
    for (int32_t i = 0; i < 4; ++i)
      widths.push_back(header->GetItem(i)->BoundsRect.Width());
    return widths;
  }

  static std::string FileName(const std::string& path) { return fs::u8path(path).filename().string(); }

  int header_clicks_ = 0;
};

// ---- the columns ----------------------------------------------------------------------

TEST_F(MainWindowGridTest, TheGridFillsTheMiddleWithFourColumnsSharingTheWidth) {
  TfmMain& form = OpenWindow();
  EXPECT_EQ(form.lxGrid->Top(), form.paDrucken->Top() + form.paDrucken->Height());
  EXPECT_EQ(form.lxGrid->Top() + form.lxGrid->Height(), form.pb->Top());
  EXPECT_EQ(form.lxGrid->LookAndFeel().Kind(), lfFlat);
  EXPECT_EQ(form.lxGridLevel->GridView(), form.lxGridDBDateien);

  std::vector<std::string> captions;
  for (TlxGridDBColumn* column : Columns(form))
    captions.push_back(column->Caption());
  EXPECT_EQ(captions, (std::vector<std::string>{"Nr.", "Datei", "Größe", "Datum"}));
  EXPECT_EQ(form.lxGridDBDateienGroesse->Properties()->ClassType(), &TlxCurrencyEditProperties::kClass);
  EXPECT_EQ(form.lxGridDBDateienDatum->Properties()->ClassType(), &TlxDateEditProperties::kClass);

  // "Datum" takes the width of the locale's widest date (more than its
  // share of the designed 46, 389, 114 and 107); the others share the rest
  // as designed.
  Resize(form, 600);
  ASSERT_EQ(Layout(form)->AutoWidthAvailableWidth(), 600);
  const std::vector<int32_t> widths = HeaderWidths(form);
  const int32_t datum = form.lxGridDBDateienDatum->MinWidth();
  ASSERT_GT(datum, 600 * 107 / 656);
  EXPECT_EQ(widths[3], datum);
  const int32_t designed[] = {46, 389, 114};
  for (size_t i = 0; i < 3; ++i)
    EXPECT_NEAR(widths[i], (600 - datum) * designed[i] / 549, 1) << i;
  EXPECT_EQ(widths[0] + widths[1] + widths[2] + widths[3], 600);
  // Nothing sorted yet: no header shows a mark.
  EXPECT_TRUE(MarkedHeaders(form).empty());
}

// The "Datum" cells show every date and time of the locale whole, under a
// German and an English locale (whose times carry "AM" and "PM"), also in a
// narrow window: the column keeps the width of the locale's widest text.
TEST_F(MainWindowGridTest, TheDatumCellsShowTheLocalesWidestDatesWhole) {
  for (const char* locale : {"de-DE", "en-US"}) {
    SCOPED_TRACE(locale);
    TScopedLocale scoped(locale);
    TfmMain& form = OpenWindow();
    Drop(form, {MakeDocument(std::string("datum-") + locale + ".pdf")});
    for (int32_t available_width : {600, 300}) {
      Resize(form, available_width);
      for (const std::string& expected : WidestDateTimeCandidates(UserLocale().Settings())) {
        TDateTime value = 0;
        ASSERT_TRUE(TryStrToDateTime(expected, value, UserLocale().Settings())) << expected;
        form.cdsDateien->Edit();
        form.cdsDateienDatum->SetAsDateTime(value);
        form.cdsDateien->Post();
        test_support::PumpMessagesUntilIdle();
        TlxCustomGridRecord* record = form.lxGridDBDateien->ViewData()->Records(0);
        ASSERT_NE(record->ViewInfo(), nullptr);
        TlxGridTableDataCellViewInfo* cell = record->ViewInfo()->GetCellViewInfoByItem(form.lxGridDBDateienDatum);
        ASSERT_NE(cell, nullptr);
        auto* text = dynamic_cast<TlxCustomTextEditViewInfo*>(cell->EditViewInfo());
        ASSERT_NE(text, nullptr);
        ASSERT_EQ(text->Text, expected);
        TlxCanvas& canvas = Layout(form)->Canvas();
        if (text->Font != nullptr)
          canvas.Font().Assign(text->Font);
        EXPECT_GE(text->TextRect.Width(), canvas.MeasureTextWidth(expected))
            << expected << " in a grid " << available_width << " wide";
      }
    }
    FreeMainWindow();
  }
}

// The regional settings changed while the program runs: the "Datum"
// column takes the new locale's width, as a window opened under it does.
TEST_F(MainWindowGridTest, TheDatumColumnFitsALocaleChangedWhileTheWindowIsOpen) {
  int32_t english_width = 0;
  {
    TScopedLocale english("en-US");
    english_width = OpenWindow().lxGridDBDateienDatum->MinWidth();
    FreeMainWindow();
  }
  TScopedLocale german("de-DE");
  TfmMain& form = OpenWindow();
  const int32_t german_width = form.lxGridDBDateienDatum->MinWidth();
  ASSERT_NE(german_width, english_width);
  {
    TScopedLocale english("en-US");
    test_support::PumpMessagesUntilIdle();
    EXPECT_EQ(form.lxGridDBDateienDatum->MinWidth(), english_width);
  }
  EXPECT_EQ(form.lxGridDBDateienDatum->MinWidth(), german_width);
  FreeMainWindow();
}

TEST_F(MainWindowGridTest, RowsShowTheirSizeGroupedAndTheSameFileDroppedTwiceIsTwoRows) {
  TfmMain& form = OpenWindow();
  const std::string a = MakeDocument("doppelt.pdf");
  Drop(form, {a});
  Drop(form, {a});
  EXPECT_EQ(ShownPaths(form), (std::vector<std::string>{a, a}));
  EXPECT_EQ(ShownSortkeys(form), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(form.lxGridDBDateien->DataController()->GetRecordCount(), 2);
}

// ---- sorting by header clicks ---------------------------------------------------------

TEST_F(MainWindowGridTest, ClicksOnTheHeadersSortTheRowsWithShiftAddingAndCtrlRemoving) {
  TfmMain& form = OpenWindow();
  const std::string c = MakeDocument("c-gamma.pdf");
  const std::string a = MakeDocument("a-alpha.pdf");
  const std::string b = MakeDocument("b-beta.pdf");
  Drop(form, {c, a, b});
  ASSERT_EQ(ShownSortkeys(form), (std::vector<int32_t>{1, 2, 3}));

  ClickHeader(form, form.lxGridDBDateienDatei);
  EXPECT_EQ(SortingOf(form), (Sorting{{"Datei", soAscending}}));
  EXPECT_EQ(ShownPaths(form), (std::vector<std::string>{a, b, c}));
  EXPECT_EQ(MarkedHeaders(form), std::vector<std::string>{"Datei"});

  ClickHeader(form, form.lxGridDBDateienDatei);
  EXPECT_EQ(SortingOf(form), (Sorting{{"Datei", soDescending}}));
  EXPECT_EQ(ShownPaths(form), (std::vector<std::string>{c, b, a}));

  ClickHeader(form, form.lxGridDBDateienDatei);
  EXPECT_EQ(SortingOf(form), (Sorting{{"Datei", soAscending}}));
  EXPECT_EQ(ShownSortkeys(form), (std::vector<int32_t>{2, 3, 1}));

  ClickHeader(form, form.lxGridDBDateienSortkey, VK_SHIFT);
  EXPECT_EQ(SortingOf(form), (Sorting{{"Datei", soAscending}, {"Nr.", soAscending}}));
  EXPECT_EQ(MarkedHeaders(form), (std::vector<std::string>{"Nr.", "Datei"}));

  ClickHeader(form, form.lxGridDBDateienDatei, VK_CONTROL);
  EXPECT_EQ(SortingOf(form), (Sorting{{"Nr.", soAscending}}));
  EXPECT_EQ(ShownSortkeys(form), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(MarkedHeaders(form), std::vector<std::string>{"Nr."});
  // The dataset keeps the order the files came in.
  EXPECT_EQ(form.Files().Paths(), (std::vector<std::string>{c, a, b}));
}

// The names are compared by the system's locale functions on the paths as
// the grid holds them (UTF-8), ignoring case: the umlauts stand beside their
// base letters, and two spellings of one name keep the order they came in.
TEST_F(MainWindowGridTest, AClickOnDateiSortsTheNamesAsAGermanDictionaryAndPrintsInThatOrder) {
  TScopedLocale german("de-DE");
  TfmMain& form = OpenWindow();
  const std::string zebra = MakeDocument("Zebra.pdf");
  const std::string ueber = MakeDocument("Über.pdf");
  const std::string angebot = MakeDocument("Angebot.pdf");
  const std::string oel = MakeDocument("Öl.pdf");
  // The same file in small letters: the file system takes either spelling.
  const std::string angebot_small = Documents() + "angebot.pdf";
  const std::string aepfel = MakeDocument("Äpfel.pdf");
  Drop(form, {zebra, ueber, angebot, oel, angebot_small, aepfel});
  ASSERT_EQ(form.Files().RowCount(), 6);

  ClickHeader(form, form.lxGridDBDateienDatei);
  EXPECT_EQ(ShownPaths(form), (std::vector<std::string>{angebot, angebot_small, aepfel, oel, ueber, zebra}));
  ClickHeader(form, form.lxGridDBDateienDatei);
  EXPECT_EQ(SortingOf(form), (Sorting{{"Datei", soDescending}}));
  const std::vector<std::string> descending = {zebra, ueber, oel, aepfel, angebot, angebot_small};
  EXPECT_EQ(ShownPaths(form), descending);

  std::vector<std::string> logged;
  GlobalLogWireManager()->UseConnection(std::make_unique<PathRecorder>(*GlobalLogWireManager(), logged));
  PressPrint(form);
  EXPECT_EQ(logged, descending);
}

// Hundreds of German names (case twins, umlauts, "ß" beside "ss", digits,
// blanks) sort by a click as a stable sort comparing each pair by the locale
// would sort them, both ways.
TEST_F(MainWindowGridTest, AClickSortsManyNamesAsThePerComparisonOrderOfTheLocale) {
  TScopedLocale german("de-DE");
  TfmMain& form = OpenWindow();
  const std::vector<std::string> stems = {"Angebot", "Äpfel", "Öl",    "Über", "Zebra", "Straße",
                                          "Strasse", "Maße",  "Masse", "ß",    "10",    "2",
                                          " Leer",   "co-op", "coop",  "é",    "e",     "Größe €"};
  std::vector<std::string> dropped;
  for (size_t i = 0; i < 240; ++i) {
    const std::string name =
        stems[i % stems.size()] + " " + stems[(i * 7 + 3) % stems.size()] + " " + std::to_string(i % 13) + ".pdf";
    const std::string path = MakeDocument(name);
    dropped.push_back(path);
    // The same file in capitals: the file system takes either spelling.
    if (i % 5 == 0)
      dropped.push_back(Documents() + AnsiUpperCase(name));
  }
  Drop(form, dropped);
  ASSERT_EQ(form.Files().RowCount(), static_cast<int32_t>(dropped.size()));

  std::vector<std::string> expected = dropped;
  std::stable_sort(expected.begin(), expected.end(),
                   [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
  ClickHeader(form, form.lxGridDBDateienDatei);
  EXPECT_EQ(ShownPaths(form), expected);
  std::vector<std::string> descending = dropped;
  std::stable_sort(descending.begin(), descending.end(),
                   [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) > 0; });
  ClickHeader(form, form.lxGridDBDateienDatei);
  EXPECT_EQ(ShownPaths(form), descending);
}

TEST_F(MainWindowGridTest, OnlyTheFileListComparesItsTextsByTheLocale) {
  TfmMain& form = OpenWindow();
  EXPECT_EQ(form.lxGridDBDateien->DataController()->GetOptions(),
            kLxDefaultDataControllerOptions | dcoAnsiSort | dcoCaseInsensitive);
  // Another view of the library keeps its defaults.
  const TlxGridDBTableView* other = lxCreateGridView<TlxGridDBTableView>(&form);
  EXPECT_EQ(other->DataController()->GetOptions(), kLxDefaultDataControllerOptions);
}

TEST_F(MainWindowGridTest, HostileNamesSortAndPrintInTheGridsOrder) {
  TfmMain& form = OpenWindow();
  const std::vector<std::string> paths = {MakeDocument("zz;Liste.pdf"), MakeDocument("mm Größe €.pdf"),
                                          MakeDocument("aa=b.pdf")};
  Drop(form, paths);
  ClickHeader(form, form.lxGridDBDateienDatei);
  std::vector<std::string> sorted = ShownPaths(form);
  ASSERT_EQ(sorted.size(), 3u);
  EXPECT_EQ(sorted.front(), paths[2]);
  EXPECT_EQ(sorted.back(), paths[0]);

  std::vector<std::string> logged;
  GlobalLogWireManager()->UseConnection(std::make_unique<PathRecorder>(*GlobalLogWireManager(), logged));
  PressPrint(form);
  EXPECT_EQ(logged, sorted);
  EXPECT_EQ(form.Files().RowCount(), 0);
}

// ---- deleting -------------------------------------------------------------------------

TEST_F(MainWindowGridTest, DeleteAsksInTheConfirmBoxAndRemovesOnlyTheFocusedRowOnOk) {
  TfmMain& form = OpenWindow();
  const std::vector<std::string> paths = {MakeDocument("d1.pdf"), MakeDocument("d2.pdf"), MakeDocument("d3.pdf")};
  Drop(form, paths);
  ClickRow(form, 1);
  ASSERT_EQ(Controller(form)->FocusedRecordIndex(), 1);

  Confirmation cancelled;
  AnswerConfirmation(&cancelled, false);
  PressDelete(form);
  EXPECT_TRUE(cancelled.shown);
  EXPECT_EQ(ShownPaths(form), paths);

  Confirmation confirmed;
  AnswerConfirmation(&confirmed, true);
  PressDelete(form);
  EXPECT_EQ(confirmed.caption, "Confirm");
  EXPECT_EQ(confirmed.text, "Delete record?");
  EXPECT_EQ(ShownPaths(form), (std::vector<std::string>{paths[0], paths[2]}));
  EXPECT_EQ(form.Files().Paths(), (std::vector<std::string>{paths[0], paths[2]}));
  // The file stays on disk, and the keys keep growing: "Nr." shows a gap.
  EXPECT_TRUE(fs::exists(fs::u8path(paths[1])));
  EXPECT_EQ(form.NextSortkey(), 4);
  Drop(form, {paths[1]});
  EXPECT_EQ(ShownSortkeys(form), (std::vector<int32_t>{1, 3, 4}));

  // Ctrl+Delete asks the same.
  ClickRow(form, 0);
  Confirmation with_control;
  AnswerConfirmation(&with_control, true);
  PressDelete(form, true);
  EXPECT_TRUE(with_control.shown);
  EXPECT_EQ(ShownSortkeys(form), (std::vector<int32_t>{3, 4}));
}

// The first click into the rows of a grid that does not have the focus
// focuses the clicked row, not the row where the dataset's cursor stood
// (the last row dropped): Delete then removes the row the user chose.
TEST_F(MainWindowGridTest, AClickOnARowOfTheUnfocusedGridFocusesThatRow) {
  TfmMain& form = OpenWindow();
  Drop(form, {MakeDocument("f1.pdf"), MakeDocument("f2.pdf"), MakeDocument("f3.pdf")});
  form.cbPrinterSelect->SetFocus();
  test_support::PumpMessagesUntilIdle();
  ClickRow(form, 1);
  EXPECT_EQ(GetFocus(), Site(form)->Handle());
  EXPECT_EQ(Controller(form)->FocusedRecordIndex(), 1);
}

TEST_F(MainWindowGridTest, DeleteOnAnEmptyListShowsNoDialog) {
  TfmMain& form = OpenWindow();
  Site(form)->SetFocus();
  test_support::PumpMessagesUntilIdle();
  Confirmation seen;
  AnswerConfirmation(&seen, true);
  ASSERT_EQ(GetFocus(), Site(form)->Handle());
  test_support::InputKey(VK_DELETE);
  test_support::PumpMessagesUntilIdle();
  EXPECT_FALSE(seen.shown);
  EXPECT_TRUE(test_support::ModalScriptPending()) << "no modal loop ran";
  test_support::StopModalScript();
  EXPECT_EQ(form.Files().RowCount(), 0);
}

// ---- the readers of the list follow the grid's order ------------------------------------

TEST_F(MainWindowGridTest, TheRunPrintsInTheSortedOrderAndSkipsAFileDeletedSinceTheDrop) {
  TfmMain& form = OpenWindow();
  const std::string stem = "sortiert-" + std::to_string(GetTickCount64());
  const std::vector<std::string> paths = {MakePdf(stem + "-c.pdf"), MakePdf(stem + "-a.pdf"),
                                          MakePdf(stem + "-weg.pdf"), MakePdf(stem + "-b.pdf")};
  Drop(form, paths);
  ClickHeader(form, form.lxGridDBDateienDatei);
  ClickHeader(form, form.lxGridDBDateienDatei);
  ASSERT_EQ(SortingOf(form), (Sorting{{"Datei", soDescending}}));
  fs::remove(fs::u8path(paths[2]));

  std::vector<std::string> logged;
  GlobalLogWireManager()->UseConnection(std::make_unique<PathRecorder>(*GlobalLogWireManager(), logged));
  PressPrint(form);
  // Every row is logged in the grid's order, the missing file too.
  EXPECT_EQ(logged, (std::vector<std::string>{paths[2], paths[0], paths[3], paths[1]}));
  EXPECT_EQ(form.Files().RowCount(), 0);
  EXPECT_EQ(form.NextSortkey(), 1);
  EXPECT_TRUE(Layout(form)->ShowNoDataInfoText());

  const std::vector<std::string> jobs = WaitForPrintedJobs(stem, 3);
  ASSERT_EQ(jobs.size(), 3u);
  for (size_t i = 0; i < jobs.size(); ++i)
    EXPECT_NE(jobs[i].find(FileName(std::vector<std::string>{paths[0], paths[3], paths[1]}[i])), std::string::npos)
        << i << ": " << jobs[i];
}

// The run reads the listed files, not the grid's rows: under a filter only
// the files it lets through, which are all that leave the list; grouped,
// every file in the groups' order, none of the group rows.
TEST_F(MainWindowGridTest, AFilteredOrGroupedListPrintsItsFilesInTheGridsOrder) {
  TfmMain& form = OpenWindow();
  // The sizes follow the names' lengths: two files of one size, one larger.
  const std::string c = MakeDocument("gc22.pdf");
  const std::string a = MakeDocument("ga1.pdf");
  const std::string b = MakeDocument("gb1.pdf");
  std::vector<std::string> handed;
  const TShellPrintToRequest shell = ReplaceShellPrintToRequest(
      [&handed](HWND, const std::u16string& path, const std::u16string&) { handed.push_back(Utf16ToUtf8(path)); });

  Drop(form, {c, a, b});
  TlxDataFilterCriteria& filter = form.lxGridDBDateien->DataController()->Filter();
  {
    TlxFilterChangesScope changes(filter);
    filter.AddItem(&filter.Root(), form.lxGridDBDateienDatei, fokLike, Variant("%1.pdf"), "");
    filter.SetActive(true);
  }
  test_support::PumpMessagesUntilIdle();
  ASSERT_EQ(form.lxGridDBDateien->DataController()->GetFilteredRecordCount(), 2);
  PressPrint(form);
  EXPECT_EQ(handed, (std::vector<std::string>{a, b}));
  EXPECT_EQ(ShownPaths(form), (std::vector<std::string>{})) << "the printed files left";
  {
    TlxFilterChangesScope changes(filter);
    filter.RemoveAllItems();
    filter.SetActive(false);
  }
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(ShownPaths(form), (std::vector<std::string>{c})) << "the filtered-out file stays listed";

  handed.clear();
  Drop(form, {a, b});
  form.lxGridDBDateienGroesse->SetGroupIndex(0);
  test_support::PumpMessagesUntilIdle();
  ASSERT_GT(form.lxGridDBDateien->GetViewData()->RecordCount(), 0);
  PressPrint(form);
  EXPECT_EQ(handed, (std::vector<std::string>{a, b, c}));
  EXPECT_EQ(form.Files().RowCount(), 0);
  ReplaceShellPrintToRequest(shell);
}

TEST_F(MainWindowGridTest, ASelectionSavedAfterSortingListsThePathsSorted) {
  TfmMain& form = OpenWindow("");
  const std::vector<std::string> paths = {MakeDocument("s-b.pdf"), MakeDocument("s-c.pdf"), MakeDocument("s-a.pdf")};
  Drop(form, paths);
  ClickHeader(form, form.lxGridDBDateienDatei);

  DialogSeen seen;
  ChooseInNameDialog(form, *form.pmDateienauswahlspeichern, "Sortiert", &seen);
  const std::string ini = ReadFile(AppIni());
  EXPECT_NE(ini.find("[DATEIEN_SAVED_SORTIERT]\r\n1=" + paths[2] + "\r\n2=" + paths[0] + "\r\n3=" + paths[1]),
            std::string::npos)
      << ini;
}

TEST_F(MainWindowGridTest, ASelectionLoadedIntoASortedGridShowsSortedRowsNumberedInFileOrder) {
  const std::string a = MakeDocument("l-a.pdf");
  const std::string b = MakeDocument("l-b.pdf");
  const std::string c = MakeDocument("l-c.pdf");
  TfmMain& form = OpenWindow("[DATEIEN_SAVED]\r\nStapel=DATEIEN_SAVED_STAPEL\r\n[DATEIEN_SAVED_STAPEL]\r\n1=" + b +
                             "\r\n2=" + c + "\r\n3=" + a + "\r\n");
  Drop(form, {MakeDocument("vorher.pdf")});
  ClickHeader(form, form.lxGridDBDateienDatei);
  ClickHeader(form, form.lxGridDBDateienDatei);
  ASSERT_EQ(SortingOf(form), (Sorting{{"Datei", soDescending}}));

  DialogSeen seen;
  ChooseInNameDialog(form, *form.pmDateienauswahlladen, "Stapel", &seen);
  EXPECT_EQ(SortingOf(form), (Sorting{{"Datei", soDescending}}));
  EXPECT_EQ(ShownPaths(form), (std::vector<std::string>{c, b, a}));
  EXPECT_EQ(ShownSortkeys(form), (std::vector<int32_t>{2, 1, 3}));
}

// ---- the shared "GridLayouts" section -----------------------------------------------------

TEST_F(MainWindowGridTest, AHostileGridLayoutsSectionSurvivesARunWithSortingAndSizingUnchanged) {
  std::string section = "[GridLayouts]\r\n";
  for (int i = 0; i < 10000; ++i)
    section += "Programm" + std::to_string(i) + ".lxGrid=Breite " + std::to_string(i) + "\r\n";
  section += "Riesig=" + std::string(1 << 20, 'x') + "\r\n";
  section += "Bytes=\xE4\xF6\xFC\xDF ende\r\n";
  section += "Name=mit=Gleich=Wert\r\n";
  const std::string setting = "[Fensterpositionen]\r\nfmMain=100,120,700,320\r\n" + section + "[Andere]\r\nx=1\r\n";
  WriteBothFiles(setting, "[Drucker]\r\nName=Datei\r\n");
  TfmMain& form = CreateMainWindow();
  SetForegroundWindow(form.Handle());
  Drop(form, {MakeDocument("g1.pdf"), MakeDocument("g2.pdf")});
  ClickHeader(form, form.lxGridDBDateienDatei);
  form.lxGridDBDateienGroesse->SetWidth(200);
  FreeMainWindow();

  const std::string written = ReadFile(SettingIni());
  const size_t begin = written.find("[GridLayouts]");
  ASSERT_NE(begin, std::string::npos);
  EXPECT_EQ(written.substr(begin, section.size()), section);
  EXPECT_NE(written.find("[Andere]\r\nx=1"), std::string::npos);
}

}  // namespace main_window_grid_win_test
