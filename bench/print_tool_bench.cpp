// The print tool with 100,000 small PDF files, stage by stage, each against
// the system work the stage cannot avoid, measured in the same run:
// - the drop into the main window's grid, against reading each name from
//   the drop handle and opening the file for its size and time;
// - a click on the "Datei" header, against a stable sort of the paths by
//   the user's locale, ignoring case, as the list sorts them (the paths
//   already in the system's UTF-16); a stable sort by bytes is measured
//   beside it for comparison with earlier figures;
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

// Empties the list and drops every file into it, as the shell would.
void DropAll(TfmMain& form) {
  form.Files().Clear();
  main_window_bench::SendDrop(form, DroppedFiles());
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
  DroppedFiles();
  for (auto _ : state) {
    state.PauseTiming();
    form.Files().Clear();
    HDROP drop = test_support::MakeDropHandle(DroppedFiles());
    state.ResumeTiming();
    SendMessageW(form.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    test_support::PumpMessagesUntilIdle();
  }
  if (form.lxGridDBDateien->DataController()->GetRecordCount() != kFiles)
    state.SkipWithError("the grid did not list every file");
  state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_DropBaseline(benchmark::State& state) {
  const std::vector<std::string>& names = DroppedFiles();
  for (auto _ : state) {
    state.PauseTiming();
    HDROP drop = test_support::MakeDropHandle(names);
    state.ResumeTiming();
    benchmark::DoNotOptimize(main_window_bench::ReadNamesAndFileFacts(drop));
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}

// Each click sorts the other way round, so every iteration sorts.
void BM_Sort(benchmark::State& state) {
  TfmMain& form = MainWindow();
  if (form.lxGridDBDateien->DataController()->GetRecordCount() != kFiles)
    DropAll(form);
  const std::optional<POINT> header = DateiHeaderPoint(form);
  if (!header) {
    state.SkipWithError("the header is not laid out");
    return;
  }
  HWND site = form.lxGridDBDateien->Site()->Handle();
  for (auto _ : state) {
    SendMessageW(site, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(header->x, header->y));
    SendMessageW(site, WM_LBUTTONUP, 0, MAKELPARAM(header->x, header->y));
    test_support::PumpMessagesUntilIdle();
  }
  if (form.lxGridDBDateienDatei->SortOrder() == soNone)
    state.SkipWithError("the click did not sort");
  state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_SortBytesBaseline(benchmark::State& state) {
  const std::vector<std::string>& names = DroppedFiles();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::string> paths = names;
    state.ResumeTiming();
    std::stable_sort(paths.begin(), paths.end());
    benchmark::DoNotOptimize(paths.data());
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_SortBaseline(benchmark::State& state) {
  std::vector<std::u16string> wide_names;
  for (const std::string& name : DroppedFiles())
    wide_names.push_back(Utf8ToUtf16(name));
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
  state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_Print(benchmark::State& state) {
  TfmMain& form = MainWindow();
  int64_t recorded = 0;
  const TShellPrintToRequest shell = ReplaceShellPrintToRequest(
      [&recorded](HWND, const std::u16string& path, const std::u16string&) { recorded += !path.empty(); });
  for (auto _ : state) {
    state.PauseTiming();
    if (form.lxGridDBDateien->DataController()->GetRecordCount() != kFiles)
      DropAll(form);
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

// A drop or a print run of 100,000 files takes minutes under Wine, long
// enough for one run to be a steady figure.
BENCHMARK(BM_DropBaseline)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Drop)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SortBytesBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SortBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Sort)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PrintBaseline)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Print)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return main_window_bench::RunBenchmarks(argc, argv); }
