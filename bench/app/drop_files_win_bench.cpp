// A drop of thousands of files into the main window, against the system's
// own work for the same names in the same run: reading each name from the
// drop handle and opening the file for its size and time. The window's
// drop adds rows inside one bracket, so both grow with the number of files
// alone.

#include <benchmark/benchmark.h>

#include <windows.h>
#include <shellapi.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/file_list.h"
#include "app/main_window_win.h"
#include "bench/main_window_bench_win.h"
#include "tests/support/drop_handle.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 5000;

// The program's folder holds no settings files: the window opens at its
// designed place with "Default" selected, and nothing is written back.
fs::path BenchFolder() { return fs::temp_directory_path() / "lx-drop-files-bench"; }

// kFiles small PDF files, made once per run.
const std::vector<std::string>& DroppedFiles() {
  static const std::vector<std::string> files = main_window_bench::SmallPdfFiles(BenchFolder() / "dateien", kFiles);
  return files;
}

void BM_DropIntoMainWindow(benchmark::State& state) {
  const std::vector<std::string>& names = DroppedFiles();
  TfmMain& form = main_window_bench::MainWindow(BenchFolder());
  for (auto _ : state) {
    state.PauseTiming();
    form.Files().Clear();
    HDROP drop = test_support::MakeDropHandle(names);
    state.ResumeTiming();
    SendMessageW(form.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
  }
  if (form.Files().RowCount() != kFiles)
    state.SkipWithError("the window did not list every file");
  state.SetItemsProcessed(state.iterations() * kFiles);
}

// The baseline: what the system does for the same drop at the least.
void BM_DropIntoMainWindowBaseline(benchmark::State& state) {
  const std::vector<std::string>& names = DroppedFiles();
  for (auto _ : state) {
    state.PauseTiming();
    HDROP drop = test_support::MakeDropHandle(names);
    state.ResumeTiming();
    benchmark::DoNotOptimize(main_window_bench::ReadNamesAndFileFacts(drop));
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}

BENCHMARK(BM_DropIntoMainWindowBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DropIntoMainWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return main_window_bench::RunBenchmarks(argc, argv); }
