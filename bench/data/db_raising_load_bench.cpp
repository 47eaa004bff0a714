// Opening a dataset-bound view over 1,000,000 records ("Nr" integer,
// "Name" text, the calculated "Anzeige") whose OnCalcFields raises at every
// record, against the same open with a handler that never raises. The load
// runs to its end either way and lists every record; the raising handler is
// asked only a few times, so the raising open costs about what the clean
// one does.
//   BM_RaisingCalcFieldsOpen                the open, every read raising; its
//                                           one error is taken by the caller
//   BM_RaisingCalcFieldsOpenBaselineClean   the same open, the handler quiet
// Items processed are records.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/data/db_view_bench_support.h"
#include "platform/rtl/exceptions.h"

namespace {

constexpr int32_t kRecords = 1'000'000;
const char* const kFieldNames[] = {"Nr", "Name", "Anzeige"};

// The dataset, filled once for every benchmark of the program.
db_view_bench::TCustomersDataSet& DataSet() {
  static auto* dataset = new db_view_bench::TCustomersDataSet(kRecords, true);
  return *dataset;
}

// Times binding a fresh controller to the dataset with the handler raising
// or not; making and freeing the controller are not counted, taking the
// load's error is.
void TimeOpen(benchmark::State& state, bool raising) {
  db_view_bench::TCustomersDataSet& data = DataSet();
  int64_t errors = 0;
  for (auto _ : state) {
    state.PauseTiming();
    data.raising = false;
    data.cds.First();
    auto controller = std::make_unique<db_view_bench::TFieldColumnsController>(kFieldNames);
    data.raising = raising;
    state.ResumeTiming();
    try {
      controller->SetDataSource(&data.source);
    } catch (const Exception&) {
      ++errors;
    }
    benchmark::DoNotOptimize(controller->GetRecordCount());
    state.PauseTiming();
    if (controller->GetRecordCount() != kRecords)
      state.SkipWithError("the load did not list every record");
    data.raising = false;
    controller.reset();
    state.ResumeTiming();
  }
  if (raising && errors != static_cast<int64_t>(state.iterations()))
    state.SkipWithError("the raising load did not raise once");
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_RaisingCalcFieldsOpenBaselineClean(benchmark::State& state) { TimeOpen(state, false); }
BENCHMARK(BM_RaisingCalcFieldsOpenBaselineClean)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RaisingCalcFieldsOpen(benchmark::State& state) { TimeOpen(state, true); }
BENCHMARK(BM_RaisingCalcFieldsOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
