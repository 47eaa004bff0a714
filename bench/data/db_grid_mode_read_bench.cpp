// Reading the cells of a grid-mode window: the dataset-bound controller in
// grid mode holds no copy of the records and reads every cell from the
// dataset, selecting the cell's record in its link's window and putting the
// link's active record back after each read. Over the five-field data of
// 100,000 records with a window of 100:
//   BM_ReadWindowCells          every cell of the window read through the
//                               controller
//   BM_ReadWindowCellsBaselineLink
//                               the same cells read by a plain data link,
//                               selecting each record and putting the
//                               active record back, as the controller does
// Items processed are cells.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/data/db_view_bench_support.h"
#include "bench/data/five_fields_bench_data.h"
#include "platform/db/data_link.h"

namespace {

constexpr int64_t kRecords = 100'000;
constexpr int32_t kWindow = 100;
constexpr int32_t kFields = 5;

void BM_ReadWindowCellsBaselineLink(benchmark::State& state) {
  five_fields_bench::TFiveFields& data = five_fields_bench::DataOf(kRecords);
  TDataLink link;
  link.SetBufferCount(kWindow);
  link.SetDataSource(&data.source);
  const TFields& fields = data.cds.Fields();
  for (auto _ : state) {
    for (int32_t record = 0; record < link.RecordCount(); ++record) {
      for (int32_t field = 0; field < kFields; ++field) {
        const int32_t active = link.ActiveRecord();
        link.SetActiveRecord(record);
        benchmark::DoNotOptimize(fields[field]->AsVariant());
        link.SetActiveRecord(active);
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * link.RecordCount() * kFields);
  link.SetDataSource(nullptr);
}
BENCHMARK(BM_ReadWindowCellsBaselineLink)->Unit(benchmark::kMicrosecond);

void BM_ReadWindowCells(benchmark::State& state) {
  five_fields_bench::TFiveFields& data = five_fields_bench::DataOf(kRecords);
  db_view_bench::TFieldColumnsController controller(five_fields_bench::kFieldNames);
  controller.DataModeController().SetGridModeBufferCount(kWindow);
  controller.DataModeController().SetGridMode(true);
  controller.SetDataSource(&data.source);
  const int32_t records = controller.GetRecordCount();
  for (auto _ : state) {
    for (int32_t record = 0; record < records; ++record) {
      for (int32_t item = 0; item < kFields; ++item)
        benchmark::DoNotOptimize(controller.GetValue(record, item));
    }
  }
  state.SetItemsProcessed(state.iterations() * records * kFields);
}
BENCHMARK(BM_ReadWindowCells)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  five_fields_bench::FreeData();
  return 0;
}
