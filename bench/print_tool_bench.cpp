// The print tool at the sizes its users reach, stage by stage, each against
// the system work the stage cannot avoid, measured in the same run:
// - the drop of 5,000 and 100,000 files into the main window's grid,
//   against opening each file for its size and time;
// - a click on the "Datei" header over 10,000 and 100,000 files, the first
//   (on the files in the drop order, the names' sort keys not made yet)
//   against a stable sort of the paths by sort keys of the user's locale,
//   ignoring case, made once per name (LCMapStringEx, the order the list
//   sorts them in); the second against a stable sort by the kept keys
//   alone. A stable sort of the paths by CompareStringEx, comparison by
//   comparison, is measured beside them as a figure;
// every case starts from the same files in the drop order, unsorted;
// - the print run with no pause, against an existence check and one walk
//   over the desktop's windows per file. The shell's "printto" request is
//   replaced by a recorder: a reader started 100,000 times would measure the
//   reader, not the tool.
// Windows only; run under Wine by scripts/bench.

#include <benchmark/benchmark.h>

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/file_list.h"
#include "app/main_window_win.h"
#include "app/shell_win.h"
#include "bench/main_window_bench_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "grid/framework/grid_view_info_win.h"
#include "platform/toolkit/application.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/buttons.h"
#include "tests/support/drop_handle.h"
#include "tests/support/message_pump.h"

namespace {

namespace fs = std::filesystem;

// 100,000 files; LX_PRINT_TOOL_BENCH_FILES asks for another number (a
// quick run on a slow machine).
const int kFiles = [] {
  const char* asked = std::getenv("LX_PRINT_TOOL_BENCH_FILES");
  const int files = asked != nullptr ? std::atoi(asked) : 0;
  return files > 0 ? files : 100000;
}();

fs::path BenchFolder() { return fs::temp_directory_path() / "lx-print-tool-bench"; }

// The program's folder holds its two settings files: the printer is
// "Default", the reader's title is set (so the run walks the desktop's
// windows after each file, as the baseline does) and the pause is 0.
TfmMain& MainWindow() {
  if (main_window_bench::main_window == nullptr) {
    fs::create_directories(BenchFolder());
    std::ofstream(BenchFolder() / "Setting.Ini", std::ios::binary) << "[INI-DATEI]\r\nGlobal=.\r\n";
    std::ofstream(BenchFolder() / "LumarPdfPrinter.ini", std::ios::binary)
        << "[Drucker]\r\nName=Default\r\n[PDFReader]\r\nPDFReaderTitel=Adobe Reader\r\nPauseToDestroy=0\r\n";
  }
  return main_window_bench::MainWindow(BenchFolder());
}

// kFiles small PDF files in a scattered name order, made once and kept for
// later runs.
const std::vector<std::string>& DroppedFiles() {
  static const std::vector<std::string> files = main_window_bench::SmallPdfFiles(BenchFolder() / "dateien", kFiles);
  return files;
}

// The first `count` of the files.
std::vector<std::string> FirstFiles(int64_t count) {
  const std::vector<std::string>& files = DroppedFiles();
  return std::vector<std::string>(files.begin(), files.begin() + std::min<int64_t>(count, std::ssize(files)));
}

// Empties the list, takes its sort away and drops `names` into it, as the
// shell would: the list in the drop order, as a user meets it after a
// drop. Every case starts so, whatever the case before it left sorted.
void DropAll(TfmMain& form, const std::vector<std::string>& names) {
  form.Files().Clear();
  form.lxGridDBDateienDatei->SetSortOrder(soNone);
  main_window_bench::SendDrop(form, names);
}

// The list emptied and unsorted, ready for a drop.
void ClearList(TfmMain& form) {
  form.Files().Clear();
  form.lxGridDBDateienDatei->SetSortOrder(soNone);
}

// The place of the "Datei" header in the grid's site, by its hit test.
std::optional<POINT> DateiHeaderPoint(TfmMain& form) {
  test_support::PumpMessagesUntilIdle();
  TlxGridSite* site = form.lxGridDBDateien->Site();
  auto* layout = static_cast<TlxGridTableViewInfo*>(form.lxGridDBDateien->ViewInfo());
  for (int32_t y = 1; y < site->Height(); y += 2)
    for (int32_t x = 1; x < site->Width(); x += 2) {
      auto* header = dynamic_cast<TlxGridColumnHeaderHitTest*>(layout->GetHitTestAtXY(x, y));
      if (header != nullptr && header->Column == form.lxGridDBDateienDatei)
        return POINT{x + 6, y + 3};
    }
  return std::nullopt;
}

void BM_Drop(benchmark::State& state) {
  TfmMain& form = MainWindow();
  const std::vector<std::string> names = FirstFiles(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    ClearList(form);
    HDROP drop = test_support::MakeDropHandle(names);
    state.ResumeTiming();
    SendMessageW(form.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    test_support::PumpMessagesUntilIdle();
  }
  if (form.lxGridDBDateien->DataController()->GetRecordCount() != std::ssize(names))
    state.SkipWithError("the grid did not list every file");
  state.SetItemsProcessed(state.iterations() * std::ssize(names));
}

// What a drop cannot do without: opening each file for its size and time.
void BM_DropBaseline(benchmark::State& state) {
  std::vector<std::u16string> names;
  for (const std::string& name : FirstFiles(state.range(0)))
    names.push_back(Utf8ToUtf16(name));
  for (auto _ : state) {
    int64_t total_size = 0;
    for (const std::u16string& name : names)
      total_size += main_window_bench::OpenForSizeAndTime(reinterpret_cast<const wchar_t*>(name.c_str()));
    benchmark::DoNotOptimize(total_size);
  }
  state.SetItemsProcessed(state.iterations() * std::ssize(names));
}

// The old way a drop was read, for comparison with earlier figures: the
// names one by one through the shell's query, then each file opened.
void BM_DropReadByIndexFigure(benchmark::State& state) {
  const std::vector<std::string> names = FirstFiles(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    HDROP drop = test_support::MakeDropHandle(names);
    state.ResumeTiming();
    benchmark::DoNotOptimize(main_window_bench::ReadNamesAndFileFacts(drop));
  }
  state.SetItemsProcessed(state.iterations() * std::ssize(names));
}

// The window listing the first `count` files in the drop order, unsorted,
// its "Datei" header found.
std::optional<POINT> ListFiles(TfmMain& form, int64_t count) {
  DropAll(form, FirstFiles(count));
  return DateiHeaderPoint(form);
}

// The click and what it queued, the repaint included; no idle wait, which
// would measure the wait: a timer due later is not the click's work.
void ClickHeader(TfmMain& form, POINT header) {
  HWND site = form.lxGridDBDateien->Site()->Handle();
  SendMessageW(site, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(header.x, header.y));
  SendMessageW(site, WM_LBUTTONUP, 0, MAKELPARAM(header.x, header.y));
  test_support::DispatchPendingMessages();
}

// A first click as a user meets it: on the files just dropped, in the
// drop order, no column sorted, and the locale installed anew before it,
// as after a change of the regional settings, so that no sort key of a
// name is kept. Each click starts so: a second click on the list the first
// one sorted would only turn it round.
void BM_SortFirstClick(benchmark::State& state) {
  TfmMain& form = MainWindow();
  const std::vector<std::string> names = FirstFiles(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    DropAll(form, names);
    const std::optional<POINT> header = DateiHeaderPoint(form);
    if (!header) {
      state.SkipWithError("the header is not laid out");
      return;
    }
    SetUserLocale(CreateMachineLocale());
    test_support::PumpMessagesUntilIdle();
    state.ResumeTiming();
    ClickHeader(form, *header);
  }
  if (form.lxGridDBDateienDatei->SortOrder() != soAscending)
    state.SkipWithError("the click did not sort the unsorted list");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Each click sorts the other way round by the kept keys.
void BM_SortSecondClick(benchmark::State& state) {
  TfmMain& form = MainWindow();
  const std::optional<POINT> header = ListFiles(form, state.range(0));
  if (!header) {
    state.SkipWithError("the header is not laid out");
    return;
  }
  ClickHeader(form, *header);
  for (auto _ : state)
    ClickHeader(form, *header);
  if (form.lxGridDBDateienDatei->SortOrder() == soNone)
    state.SkipWithError("the click did not sort");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

std::vector<std::u16string> WideNames(int64_t count) {
  std::vector<std::u16string> wide_names;
  for (const std::string& name : FirstFiles(count))
    wide_names.push_back(Utf8ToUtf16(name));
  return wide_names;
}

// The sort key of a name, as the system makes it for the user's locale
// with letter case ignored.
std::string SortKeyOf(const std::u16string& name) {
  const wchar_t* text = reinterpret_cast<const wchar_t*>(name.c_str());
  const DWORD flags = LCMAP_SORTKEY | NORM_IGNORECASE;
  const int size = LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, text, -1, nullptr, 0, nullptr, nullptr, 0);
  std::string key(static_cast<size_t>(std::max(size, 0)), '\0');
  LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, text, -1, reinterpret_cast<LPWSTR>(key.data()), size, nullptr, nullptr,
                0);
  return key;
}

struct KeyedName {
  std::string key;
  const std::u16string* name;
};

void SortByKeys(std::vector<KeyedName>& keyed) {
  std::stable_sort(keyed.begin(), keyed.end(), [](const KeyedName& a, const KeyedName& b) { return a.key < b.key; });
}

// The names' keys made once each, then a stable sort by the keys.
void BM_SortFirstClickBaseline(benchmark::State& state) {
  const std::vector<std::u16string> names = WideNames(state.range(0));
  for (auto _ : state) {
    std::vector<KeyedName> keyed;
    keyed.reserve(names.size());
    for (const std::u16string& name : names)
      keyed.push_back({SortKeyOf(name), &name});
    SortByKeys(keyed);
    benchmark::DoNotOptimize(keyed.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A stable sort by keys made before.
void BM_SortSecondClickBaseline(benchmark::State& state) {
  const std::vector<std::u16string> names = WideNames(state.range(0));
  std::vector<KeyedName> made;
  for (const std::u16string& name : names)
    made.push_back({SortKeyOf(name), &name});
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<KeyedName> keyed = made;
    state.ResumeTiming();
    SortByKeys(keyed);
    benchmark::DoNotOptimize(keyed.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// How the list sorted before it kept keys, for comparison with earlier
// figures: CompareStringEx weighs both names at every comparison.
void BM_SortByComparisonFigure(benchmark::State& state) {
  const std::vector<std::u16string> wide_names = WideNames(state.range(0));
  const auto by_locale = [](const std::u16string& a, const std::u16string& b) {
    return CompareStringEx(LOCALE_NAME_USER_DEFAULT, NORM_IGNORECASE, reinterpret_cast<const wchar_t*>(a.data()),
                           static_cast<int>(a.size()), reinterpret_cast<const wchar_t*>(b.data()),
                           static_cast<int>(b.size()), nullptr, nullptr, 0) == CSTR_LESS_THAN;
  };
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::u16string> paths = wide_names;
    state.ResumeTiming();
    std::stable_sort(paths.begin(), paths.end(), by_locale);
    benchmark::DoNotOptimize(paths.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Print(benchmark::State& state) {
  TfmMain& form = MainWindow();
  int64_t recorded = 0;
  const TShellPrintToRequest shell = ReplaceShellPrintToRequest(
      [&recorded](HWND, const std::u16string& path, const std::u16string&) { recorded += !path.empty(); });
  for (auto _ : state) {
    state.PauseTiming();
    DropAll(form, DroppedFiles());
    test_support::PumpMessagesUntilIdle();
    state.ResumeTiming();
    form.btDrucken->Click();
  }
  ReplaceShellPrintToRequest(shell);
  if (recorded != state.iterations() * kFiles || form.Files().RowCount() != 0)
    state.SkipWithError("the run did not hand every file on");
  state.SetItemsProcessed(state.iterations() * kFiles);
}

BOOL CALLBACK LookAtWindow(HWND window, LPARAM lparam) {
  char title[256] = {};
  if (GetWindowTextA(window, title, static_cast<int>(sizeof(title))) > 0)
    ++*reinterpret_cast<int64_t*>(lparam);
  return TRUE;
}

void BM_PrintBaseline(benchmark::State& state) {
  const std::vector<std::string>& names = DroppedFiles();
  MainWindow();  // the same desktop as the tool's run
  for (auto _ : state) {
    int64_t titled = 0;
    for (const std::string& name : names) {
      const std::u16string wide = Utf8ToUtf16(name);
      if (GetFileAttributesW(reinterpret_cast<const wchar_t*>(wide.c_str())) == INVALID_FILE_ATTRIBUTES)
        continue;
      EnumWindows(LookAtWindow, reinterpret_cast<LPARAM>(&titled));
    }
    benchmark::DoNotOptimize(titled);
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}

// A print run of 100,000 files takes minutes under Wine, long enough for
// one run to be a steady figure.
BENCHMARK(BM_DropBaseline)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(5000)->Arg(100000);
BENCHMARK(BM_Drop)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(5000)->Arg(100000);
BENCHMARK(BM_DropReadByIndexFigure)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(5000);
BENCHMARK(BM_SortFirstClickBaseline)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(10000)->Arg(100000);
BENCHMARK(BM_SortFirstClick)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(10000)->Arg(100000);
BENCHMARK(BM_SortSecondClickBaseline)->Unit(benchmark::kMillisecond)->Iterations(20)->Arg(10000)->Arg(100000);
BENCHMARK(BM_SortSecondClick)->Unit(benchmark::kMillisecond)->Iterations(20)->Arg(10000)->Arg(100000);
BENCHMARK(BM_SortByComparisonFigure)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(10000)->Arg(100000);
BENCHMARK(BM_PrintBaseline)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Print)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return main_window_bench::RunBenchmarks(argc, argv); }
