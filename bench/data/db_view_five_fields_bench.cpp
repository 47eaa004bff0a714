// A dataset-bound view over an in-memory dataset of five fields ("Nummer"
// integer, "Name" text, "Betrag" currency, "Datum" date, "Bezahlt" Boolean)
// at 100,000 and 1,000,000 records, the controller a grid view binds, each
// case beside its baseline in the same run:
//   BM_OpenView                 binding a controller to the data source
//   BM_OpenViewBaselineReadPass a First/Next pass reading the five fields
//                               into a vector of rows
//   BM_SortName                 sorting by the text column (a header click)
//   BM_SortNameBaselineStableSort
//                               std::stable_sort of the same texts as
//                               variants, compared as the controller does
//   BM_SortNameReversed         the second click: the same column turned
//   BM_SortNameReversedBaselineFirstClick
//                               the first click again
// Every sort starts in a view just opened (untimed), so that nothing is
// kept from an earlier click.
//   BM_GroupBy...               grouping by "Bezahlt", then by "Bezahlt"
//                               and "Datum" (headers dropped into the
//                               group-by box), against std::stable_sort of
//                               the same keys as variants
// Every timed case starts from the same unsorted, ungrouped data. Items
// processed are records.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>

#include "bench/data/db_view_bench_support.h"
#include "bench/data/five_fields_bench_data.h"

namespace {

using five_fields_bench::DataOf;
using five_fields_bench::kBezahlt;
using five_fields_bench::kDatum;
using five_fields_bench::kName;
using five_fields_bench::StableSortByVariants;
using five_fields_bench::TFiveFields;

std::unique_ptr<db_view_bench::TFieldColumnsController> MakeView() {
  return std::make_unique<db_view_bench::TFieldColumnsController>(five_fields_bench::kFieldNames);
}

std::map<int64_t, std::unique_ptr<db_view_bench::TFieldColumnsController>>& Views() {
  static std::map<int64_t, std::unique_ptr<db_view_bench::TFieldColumnsController>> views;
  return views;
}

// A view bound once per size and put back to unsorted, ungrouped data
// before each timed case.
db_view_bench::TFieldColumnsController& ViewOf(int64_t records) {
  std::unique_ptr<db_view_bench::TFieldColumnsController>& view = Views()[records];
  if (view == nullptr) {
    view = MakeView();
    view->SetDataSource(&DataOf(records).source);
  }
  return *view;
}

// A view just opened, that has sorted nothing yet: a first click keeps
// nothing from an earlier one.
db_view_bench::TFieldColumnsController& FreshViewOf(int64_t records) {
  Views()[records].reset();
  return ViewOf(records);
}

void Unsort(db_view_bench::TFieldColumnsController& view) {
  view.Groups().ClearGrouping();
  view.ClearSorting(false);
}

void BM_OpenViewBaselineReadPass(benchmark::State& state) {
  TFiveFields& data = DataOf(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(data.ReadPass());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenViewBaselineReadPass)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenView(benchmark::State& state) {
  db_view_bench::TimeControllerOpen(state, DataOf(state.range(0)).source, state.range(0), MakeView);
}
BENCHMARK(BM_OpenView)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SortNameBaselineStableSort(benchmark::State& state) {
  TFiveFields& data = DataOf(state.range(0));
  StableSortByVariants(state, data.Columns({data.name}));
}
BENCHMARK(BM_SortNameBaselineStableSort)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first header click on "Name" in a view just opened.
void SortNameFromUnsorted(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    db_view_bench::TFieldColumnsController& view = FreshViewOf(state.range(0));
    state.ResumeTiming();
    view.ChangeSortOrder(kName, soAscending);
    benchmark::DoNotOptimize(view.GetRowCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SortName(benchmark::State& state) { SortNameFromUnsorted(state); }
BENCHMARK(BM_SortName)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SortNameReversedBaselineFirstClick(benchmark::State& state) { SortNameFromUnsorted(state); }
BENCHMARK(BM_SortNameReversedBaselineFirstClick)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The second click on "Name": the order the first click made, turned.
void BM_SortNameReversed(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    db_view_bench::TFieldColumnsController& view = FreshViewOf(state.range(0));
    view.ChangeSortOrder(kName, soAscending);
    state.ResumeTiming();
    view.ChangeSortOrder(kName, soDescending);
    benchmark::DoNotOptimize(view.GetRowCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortNameReversed)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GroupByBezahltBaselineStableSort(benchmark::State& state) {
  TFiveFields& data = DataOf(state.range(0));
  StableSortByVariants(state, data.Columns({data.bezahlt}));
}
BENCHMARK(BM_GroupByBezahltBaselineStableSort)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_GroupByBezahlt(benchmark::State& state) {
  db_view_bench::TFieldColumnsController& view = ViewOf(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Unsort(view);
    state.ResumeTiming();
    view.Groups().ChangeGroupIndex(kBezahlt, 0);
    benchmark::DoNotOptimize(view.GetRowCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GroupByBezahlt)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GroupByBezahltDatumBaselineStableSort(benchmark::State& state) {
  TFiveFields& data = DataOf(state.range(0));
  StableSortByVariants(state, data.Columns({data.bezahlt, data.datum}));
}
BENCHMARK(BM_GroupByBezahltDatumBaselineStableSort)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The second level dropped onto a view grouped by "Bezahlt".
void BM_GroupByBezahltDatum(benchmark::State& state) {
  db_view_bench::TFieldColumnsController& view = ViewOf(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Unsort(view);
    view.Groups().ChangeGroupIndex(kBezahlt, 0);
    state.ResumeTiming();
    view.Groups().ChangeGroupIndex(kDatum, 1);
    benchmark::DoNotOptimize(view.GetRowCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GroupByBezahltDatum)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
