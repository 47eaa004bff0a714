// The life of a large view and what it leaves: each iteration fills an
// in-memory dataset of five fields with 1,000,000 records, opens a
// dataset-bound view over it, sorts it by "Name", groups it by "Bezahlt",
// closes the view and frees the dataset, as a program that shows a large
// table now and then does. Beside the time each case reports the
// process's private memory before the first iteration and after the last
// free and the heap's release that the free asks for (counters
// private_mb_before and private_mb_after, in megabytes): the memory must
// come back, not stay with the process for the next open.
//   BM_ViewOpenCloseFree                the whole cycle
//   BM_ViewOpenCloseFreeBaselineDataOnly filling and freeing the dataset
//                                       alone, no view
// Items processed are records.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "bench/data/db_view_bench_support.h"
#include "bench/data/five_fields_bench_data.h"
#include "platform/rtl/heap.h"

#ifdef _WIN32
#include <windows.h>

#include <psapi.h>
#else
#include <fstream>
#include <string>
#endif

namespace {

using five_fields_bench::kBezahlt;
using five_fields_bench::kName;
using five_fields_bench::TFiveFields;

constexpr int64_t kRecords = 1'000'000;
constexpr double kMegabyte = 1024.0 * 1024.0;

#ifdef _WIN32
// The committed private memory (the commit charge, which Windows gives as
// PagefileUsage as well as PrivateUsage; Wine fills only the first).
double PrivateMegabytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)))
    return 0;
  return static_cast<double>(counters.PagefileUsage) / kMegabyte;
}
#else
// The resident pages no file backs: what the system counts as the
// process's own.
double PrivateMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    double kilobytes = 0;
    if (key == "RssAnon:" && status >> kilobytes)
      return kilobytes / 1024.0;
  }
  return 0;
}
#endif

#ifdef _WIN32
// A large storage that goes asks the heap for a release once the thread
// takes its messages again after a moment, as a program's message loop
// does when it is idle: the bench idles like one (at most ten seconds).
void WaitForTheHeapsRelease() {
  for (int waits = 0; waits < 100 && IdleHeapReleasePending(); ++waits) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
      DispatchMessageW(&message);
  }
}
#else
void WaitForTheHeapsRelease() {}
#endif

void OpenSortGroupClose(TFiveFields& data) {
  auto view = std::make_unique<db_view_bench::TFieldColumnsController>(five_fields_bench::kFieldNames);
  view->SetDataSource(&data.source);
  view->ChangeSortOrder(kName, soAscending);
  view->Groups().ChangeGroupIndex(kBezahlt, 0);
  benchmark::DoNotOptimize(view->GetRowCount());
}

template <class Cycle>
void TimeCycles(benchmark::State& state, Cycle cycle) {
  const double before = PrivateMegabytes();
  for (auto _ : state) {
    auto data = std::make_unique<TFiveFields>(kRecords);
    cycle(*data);
    data.reset();
  }
  WaitForTheHeapsRelease();
  state.counters["private_mb_before"] = before;
  state.counters["private_mb_after"] = PrivateMegabytes();
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_ViewOpenCloseFreeBaselineDataOnly(benchmark::State& state) {
  TimeCycles(state, [](TFiveFields& data) { benchmark::DoNotOptimize(data.cds.RecordCount()); });
}
BENCHMARK(BM_ViewOpenCloseFreeBaselineDataOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ViewOpenCloseFree(benchmark::State& state) { TimeCycles(state, OpenSortGroupClose); }
BENCHMARK(BM_ViewOpenCloseFree)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
