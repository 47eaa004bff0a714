// What a clean load pays for collecting the errors of program handlers
// (see TlxReadErrors): nothing that a measure sees. A dataset-bound view
// over 100,000 records of "Nr" (integer) and "Name" (text), one with and
// one without the calculated "Anzeige" whose OnCalcFields never raises.
//   BM_CleanOpenFigure, BM_CleanOpenCalculatedFigure
//       binding a fresh controller to the data source: the whole open, of
//       which the load's walk is a part
//   BM_CleanLoadWalk, BM_CleanLoadWalkCalculated
//       the load's walk as the controller's load runs it: the provider's
//       moves from First to the end, a storage record filled from the
//       value reader for each, with the load's error collection
//   BM_CleanLoadWalk...BaselineWithoutCollector
//       the same walk without it: the provider's plain moves, the storage's
//       fill that lets every error go on
// Items processed are records. Timings vary by a few per cent from run to
// run; the instructions do not. To count those of one benchmark, run it
// alone under callgrind, collecting in the walk or the open only:
//   valgrind --tool=callgrind --toggle-collect='*WalkLoad<true>*'
//     db_clean_load_bench --benchmark_filter='BM_CleanLoadWalk$'
// (WalkLoad<false> for a baseline, OpenView for a figure) and divide the
// total by its 3 x 100,000 records.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/data/db_view_bench_support.h"
#include "data/storage/read_errors.h"
#include "platform/db/data_source.h"
#include "platform/rtl/scope.h"

namespace {

constexpr int32_t kRecords = 100'000;
const char* const kFieldNames[] = {"Nr", "Name"};
const char* const kCalculatedFieldNames[] = {"Nr", "Name", "Anzeige"};

// The datasets, filled once for every benchmark of the program.
db_view_bench::TCustomersDataSet& Customers(bool calculated) {
  if (calculated) {
    static auto* with_calculated = new db_view_bench::TCustomersDataSet(kRecords, true);
    return *with_calculated;
  }
  static auto* plain = new db_view_bench::TCustomersDataSet(kRecords, false);
  return *plain;
}

std::unique_ptr<db_view_bench::TFieldColumnsController> MakeView(bool calculated) {
  if (calculated)
    return std::make_unique<db_view_bench::TFieldColumnsController>(kCalculatedFieldNames);
  return std::make_unique<db_view_bench::TFieldColumnsController>(kFieldNames);
}

// The load's walk over the storage the controller's open left, in the
// steps of the controller's load, with the load's error collection or
// without. Kept out of line, as OpenView, for an instruction count of the
// walk alone (callgrind's --toggle-collect).
template <bool kCollecting>
[[gnu::noinline]] void WalkLoad(TlxDBDataController& controller, TlxReadErrors& errors) {
  TlxCustomDataProvider& provider = controller.Provider();
  TlxDataStorage& storage = controller.DataStorage();
  provider.LockNotify();
  if constexpr (kCollecting)
    provider.BeginLoadReads(errors);
  provider.SavePos();
  provider.First();
  controller.BeginStorageLoad();
  {
    std::unique_ptr<TlxValueDefReader> reader =
        lxCreatePart<TlxValueDefReader>(provider.GetValueDefReaderClass(), &provider);
    storage.ReserveRecords(storage.RecordCount() + provider.RecordCountToLoad());
    while (!provider.IsEOF()) {
      const int32_t record = storage.AddRecord();
      TScopeUndo drop([&storage, record] { storage.RemoveRecord(record); });
      if constexpr (kCollecting)
        storage.FillRecordFromReader(record, *reader, errors);
      else
        storage.FillRecordFromReader(record, *reader);
      drop.Dismiss();
      controller.NotifyRecordLoaded(record);
      provider.Next();
    }
  }
  controller.EndStorageLoad();
  provider.RestorePos();
  if constexpr (kCollecting)
    provider.EndLoadReads();
  provider.UnlockNotify();
}

[[gnu::noinline]] void OpenView(TlxDBDataController& controller, TDataSource& source) {
  controller.SetDataSource(&source);
}

// Times binding a fresh view to the data source: making and freeing it are
// not counted.
void TimeOpen(benchmark::State& state, bool calculated) {
  db_view_bench::TCustomersDataSet& data = Customers(calculated);
  for (auto _ : state) {
    state.PauseTiming();
    auto controller = MakeView(calculated);
    state.ResumeTiming();
    OpenView(*controller, data.source);
    benchmark::DoNotOptimize(controller->GetRecordCount());
    state.PauseTiming();
    if (controller->GetRecordCount() != kRecords)
      state.SkipWithError("the open did not list every record");
    controller.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

// Times the walk over a freshly opened view, whose records it puts back:
// opening, emptying the storage and freeing the view are not counted.
template <bool kCollecting>
void TimeWalk(benchmark::State& state, bool calculated) {
  db_view_bench::TCustomersDataSet& data = Customers(calculated);
  for (auto _ : state) {
    state.PauseTiming();
    auto controller = MakeView(calculated);
    controller->SetDataSource(&data.source);
    controller->DataStorage().ClearAll(false);
    TlxReadErrors errors;
    state.ResumeTiming();
    WalkLoad<kCollecting>(*controller, errors);
    benchmark::DoNotOptimize(controller->DataStorage().RecordCount());
    state.PauseTiming();
    if (controller->DataStorage().RecordCount() != kRecords || errors.Any())
      state.SkipWithError("the walk did not read every record cleanly");
    controller.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_CleanOpenFigure(benchmark::State& state) { TimeOpen(state, false); }
BENCHMARK(BM_CleanOpenFigure)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CleanOpenCalculatedFigure(benchmark::State& state) { TimeOpen(state, true); }
BENCHMARK(BM_CleanOpenCalculatedFigure)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CleanLoadWalkBaselineWithoutCollector(benchmark::State& state) { TimeWalk<false>(state, false); }
BENCHMARK(BM_CleanLoadWalkBaselineWithoutCollector)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CleanLoadWalk(benchmark::State& state) { TimeWalk<true>(state, false); }
BENCHMARK(BM_CleanLoadWalk)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CleanLoadWalkCalculatedBaselineWithoutCollector(benchmark::State& state) { TimeWalk<false>(state, true); }
BENCHMARK(BM_CleanLoadWalkCalculatedBaselineWithoutCollector)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CleanLoadWalkCalculated(benchmark::State& state) { TimeWalk<true>(state, true); }
BENCHMARK(BM_CleanLoadWalkCalculated)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
