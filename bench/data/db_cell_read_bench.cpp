// A cell's read as a grid's layout makes it, over a dataset-bound view of
// the five-field data (10,000 records, not in grid mode): the controller's
// hold for the view's read (HoldForViewRead), which keeps what the
// program's text handlers would change in the records from freeing them
// under the read, and the cell's display text.
//   BM_ViewCellRead               every cell of the view read inside a
//                                 hold of its own, as the layout reads
//   BM_ViewCellReadBaselineNoHold the same reads without the hold
// Items processed are cells. Timings vary by a few per cent from run to
// run; the instructions do not. To count those of a read, run one alone
// under callgrind, collecting in the reads only:
//   valgrind --tool=callgrind --toggle-collect='*ReadCells<true>*'
//     db_cell_read_bench --benchmark_filter='BM_ViewCellRead$'
// (ReadCells<false> for the baseline) and divide the total by the
// iterations times 50,000 cells. The hold is one count in the watch the
// controller keeps: a read with it is within 1 % of the read alone
// (611.4 instructions against 608.4), the figure of a read before the
// reads were held.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/data/db_view_bench_support.h"
#include "bench/data/five_fields_bench_data.h"

namespace {

constexpr int64_t kRecords = 10'000;
constexpr int32_t kFields = 5;

db_view_bench::TFieldColumnsController& View() {
  static auto* view = [] {
    auto* made = new db_view_bench::TFieldColumnsController(five_fields_bench::kFieldNames);
    made->SetDataSource(&five_fields_bench::DataOf(kRecords).source);
    return made;
  }();
  return *view;
}

// Every cell's text, each read in a hold of its own or without one. Out of
// line, for an instruction count of the reads alone.
template <bool kHolding>
[[gnu::noinline]] size_t ReadCells(db_view_bench::TFieldColumnsController& view) {
  size_t length = 0;
  const int32_t records = view.GetRecordCount();
  for (int32_t record = 0; record < records; ++record) {
    for (int32_t item = 0; item < kFields; ++item) {
      if constexpr (kHolding) {
        const TlxViewReadHold held = view.HoldForViewRead();
        length += view.GetDisplayText(record, item).size();
      } else {
        length += view.GetDisplayText(record, item).size();
      }
    }
  }
  return length;
}

void BM_ViewCellReadBaselineNoHold(benchmark::State& state) {
  db_view_bench::TFieldColumnsController& view = View();
  for (auto _ : state)
    benchmark::DoNotOptimize(ReadCells<false>(view));
  state.SetItemsProcessed(state.iterations() * view.GetRecordCount() * kFields);
}
BENCHMARK(BM_ViewCellReadBaselineNoHold)->Unit(benchmark::kMillisecond);

void BM_ViewCellRead(benchmark::State& state) {
  db_view_bench::TFieldColumnsController& view = View();
  for (auto _ : state)
    benchmark::DoNotOptimize(ReadCells<true>(view));
  state.SetItemsProcessed(state.iterations() * view.GetRecordCount() * kFields);
}
BENCHMARK(BM_ViewCellRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The view before its data, while the data's locale can still be put back.
  delete &View();
  five_fields_bench::FreeData();
  return 0;
}
