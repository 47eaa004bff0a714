// Group summaries over the selection: one group per record, a count and a
// sum per group, every row selected, multi-select on. Each step changes the
// selection of one row and recalculates. The subject sums the selected
// records (soSelectedRecords), where the selection change recalculates by
// itself; its baseline is the same steps summing every record, where the
// step asks for the recalculation. At 16,000 and 64,000 records.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/summaries/data_summary.h"

namespace {

class TColumn : public TObject {};

enum Item { kSortkey, kGroesse };

class TSelectionGrid : public TlxDataController {
 public:
  explicit TSelectionGrid(int32_t records) : TlxDataController(nullptr) {
    for (TlxValueTypeClass type : {lxValueTypeClass<TlxIntegerValueType>(), lxValueTypeClass<TlxFloatValueType>()}) {
      columns.push_back(std::make_unique<TColumn>());
      AddItem(columns.back().get());
      SetItemValueTypeClass(GetItemCount() - 1, type);
    }
    TUpdateScope update(*this);
    SetRecordCount(records);
    TlxDataStorage& storage = DataStorage();
    for (int32_t i = 0; i < records; ++i) {
      storage.StoreValue(i, *ItemField(kSortkey)->ValueDef(), Variant(i));
      storage.StoreValue(i, *ItemField(kGroesse)->ValueDef(), Variant(0.5 * (i % 1000)));
    }
    TlxDataGroupSummaryItems& items = Summary().DefaultGroupSummaryItems();
    items.AddItem(GetItem(kGroesse), spGroup, skCount, "");
    items.AddItem(GetItem(kGroesse), spGroup, skSum, "");
    Groups().ChangeGroupIndex(kSortkey, 0);
    Groups().FullExpand();
    SetMultiSelect(true);
  }

  std::vector<std::unique_ptr<TColumn>> columns;
};

void RunSelectionChange(benchmark::State& state, TlxSummaryOptions options) {
  const auto records = static_cast<int32_t>(state.range(0));
  TSelectionGrid grid(records);
  grid.Summary().SetOptions(options);
  grid.SelectAll();
  // The last data row (a group row and its record row per record).
  const int32_t row = grid.GetRowCount() - 1;
  bool selected = true;
  for (auto _ : state) {
    selected = !selected;
    grid.ChangeRowSelection(row, selected);
    if (options == 0)
      grid.Summary().Recalculate();
    benchmark::DoNotOptimize(grid.Summary().GroupValuesOf(0));
  }
  state.SetItemsProcessed(state.iterations() * records);
}

void BM_SummarySelectionChange_SelectedRecords(benchmark::State& state) {
  RunSelectionChange(state, soSelectedRecords);
}
void BM_SummarySelectionChange_BaselineEveryRecord(benchmark::State& state) { RunSelectionChange(state, 0); }

BENCHMARK(BM_SummarySelectionChange_SelectedRecords)->Arg(16'000)->Arg(64'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummarySelectionChange_BaselineEveryRecord)->Arg(16'000)->Arg(64'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
