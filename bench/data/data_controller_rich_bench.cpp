// The row engine on richer data than the file list: 1,000,000 records of
// seven columns ("Name" 8-bit text with umlauts and 1,000 distinct keys,
// "Breite" wide text, "Betrag" double, "Menge" 32-bit integer, "Preis"
// currency, "Datum" date with time, "Aktiv" Boolean), about 7 % nulls in
// every column, against baselines over a vector of structs measured in the
// same run (named after their subject, for scripts/bench):
//  - a filter tree (OR of AND, AND and NOT OR lists with =, <>, BETWEEN,
//    IN, LIKE and IS NULL) against a scan that evaluates the same predicate;
//  - grouping by "Name" with sum, count, min, max and average of "Betrag"
//    per group and in the footer, against a hash-map loop computing them;
//  - sorting by "Name" and by "Breite", each a fresh sort by a controller
//    that keeps nothing from an earlier sort, against std::stable_sort
//    with the same comparison (bytes, UTF-16 code units; nulls first).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/controller/data_filter_criteria.h"
#include "bench/data/stable_sort_baseline.h"
#include "data/summaries/data_summary.h"
#include "platform/rtl/text.h"

namespace {

constexpr int32_t kRecords = 1'000'000;

struct RichRow {
  std::optional<std::string> name;
  std::optional<std::u16string> breite;
  std::optional<double> betrag;
  std::optional<int32_t> menge;
  std::optional<int64_t> preis;  // currency, raw ten-thousandths
  std::optional<double> datum;
  std::optional<bool> aktiv;
};

enum Item { kName, kBreite, kBetrag, kMenge, kPreis, kDatum, kAktiv };

const char* const kFamilies[] = {"Müller", "Schäfer", "Bäcker", "Schröder", "Weiß", "Groß", "Köhler", "Schmidt"};

const std::vector<RichRow>& Rows() {
  static const std::vector<RichRow> rows = [] {
    std::mt19937 random(42);
    const auto null = [&random] { return random() % 100 < 7; };
    std::vector<RichRow> made;
    made.reserve(kRecords);
    for (int32_t i = 0; i < kRecords; ++i) {
      RichRow row;
      const uint32_t key = random() % 1000;
      const std::string name = std::string(kFamilies[key % 8]) + " " + std::to_string(key / 8);
      if (!null())
        row.name = name;
      if (!null())
        row.breite = Utf8ToUtf16(name + " ä");
      if (!null())
        row.betrag = static_cast<double>(random() % 100000) / 100.0;
      if (!null())
        row.menge = static_cast<int32_t>(random() % 10000);
      if (!null())
        row.preis = static_cast<int64_t>(random() % 1000) * 2500;
      if (!null())
        row.datum = 45000.0 + static_cast<double>(random() % 1000) + static_cast<double>(random() % 86400) / 86400.0;
      if (!null())
        row.aktiv = random() % 2 == 0;
      made.push_back(std::move(row));
    }
    return made;
  }();
  return rows;
}

class TColumn : public TObject {};

class TRichGrid : public TlxDataController {
 public:
  TRichGrid() : TlxDataController(nullptr) {
    for (TlxValueTypeClass type : {lxValueTypeClass<TlxStringValueType>(), lxValueTypeClass<TlxWideStringValueType>(),
                                   lxValueTypeClass<TlxFloatValueType>(), lxValueTypeClass<TlxIntegerValueType>(),
                                   lxValueTypeClass<TlxCurrencyValueType>(), lxValueTypeClass<TlxDateTimeValueType>(),
                                   lxValueTypeClass<TlxBooleanValueType>()}) {
      columns.push_back(std::make_unique<TColumn>());
      AddItem(columns.back().get());
      SetItemValueTypeClass(GetItemCount() - 1, type);
    }
  }
  TObject* GetItem(int32_t index) const override { return columns.at(static_cast<size_t>(index)).get(); }
  std::vector<std::unique_ptr<TColumn>> columns;
};

template <class T, class Make>
void StoreIf(TlxDataStorage& storage, int32_t record, TlxCustomDataField* field, const std::optional<T>& value,
             Make make) {
  if (value)
    storage.StoreValue(record, *field->ValueDef(), make(*value));
}

// A controller holding the rows that has never sorted, grouped or
// filtered them.
std::unique_ptr<TRichGrid> MakeGrid() {
  auto made = std::make_unique<TRichGrid>();
  {
    TUpdateScope update(*made);
    made->SetRecordCount(kRecords);
    TlxDataStorage& storage = made->DataStorage();
    const std::vector<RichRow>& rows = Rows();
    for (int32_t i = 0; i < kRecords; ++i) {
      const RichRow& row = rows[static_cast<size_t>(i)];
      StoreIf(storage, i, made->ItemField(kName), row.name, [](const std::string& v) { return Variant(v); });
      StoreIf(storage, i, made->ItemField(kBreite), row.breite, [](const std::u16string& v) { return Variant(v); });
      StoreIf(storage, i, made->ItemField(kBetrag), row.betrag, [](double v) { return Variant(v); });
      StoreIf(storage, i, made->ItemField(kMenge), row.menge, [](int32_t v) { return Variant(v); });
      StoreIf(storage, i, made->ItemField(kPreis), row.preis, [](int64_t v) { return Variant(Currency::FromRaw(v)); });
      StoreIf(storage, i, made->ItemField(kDatum), row.datum, [](double v) { return Variant::FromDate(v); });
      StoreIf(storage, i, made->ItemField(kAktiv), row.aktiv, [](bool v) { return Variant(v); });
    }
  }
  return made;
}

TRichGrid& Grid() {
  static const std::unique_ptr<TRichGrid> grid = MakeGrid();
  return *grid;
}

void ResetGrid(TRichGrid& grid) {
  TUpdateScope update(grid);
  grid.ClearSorting(false);
  grid.Groups().ClearGrouping();
  grid.Filter().SetActive(false);
  grid.Summary().DefaultGroupSummaryItems().Clear();
  grid.Summary().FooterSummaryItems().Clear();
}

// --- Filter tree

constexpr double kDatumLimit = 45500.0;
constexpr double kBetragOther = 0.5;
const int64_t kPreise[] = {10000, 25000, 99900};  // 1.00, 2.50, 9.99

// OR( AND(Name LIKE '%ü%', Menge BETWEEN 100 AND 5000, Aktiv = True),
//     AND(Breite IS NULL, Betrag <> 0.5),
//     NOT OR(Preis IN (1, 2.5, 9.99), Datum < 45500, Name = 'Schäfer 3') )
void BuildFilter(TRichGrid& grid) {
  TlxDataFilterCriteria& filter = grid.Filter();
  TlxFilterChangesScope changes(filter);
  filter.RemoveAllItems();
  filter.Root().SetBoolOperatorKind(fbkOr);
  TlxFilterCriteriaItemList* first = filter.Root().AddSubList(fbkAnd);
  filter.AddItem(first, grid.GetItem(kName), fokLike, Variant("%ü%"), "");
  filter.AddItem(first, grid.GetItem(kMenge), fokBetween, VarArrayOf({Variant(100), Variant(5000)}), "");
  filter.AddItem(first, grid.GetItem(kAktiv), fokEqual, Variant(true), "");
  TlxFilterCriteriaItemList* second = filter.Root().AddSubList(fbkAnd);
  filter.AddItem(second, grid.GetItem(kBreite), fokNull, Variant::Null(), "");
  filter.AddItem(second, grid.GetItem(kBetrag), fokNotEqual, Variant(kBetragOther), "");
  TlxFilterCriteriaItemList* third = filter.Root().AddSubList(fbkNotOr);
  filter.AddItem(third, grid.GetItem(kPreis), fokInList, VarArrayOf({Variant(1.0), Variant(2.5), Variant(9.99)}), "");
  filter.AddItem(third, grid.GetItem(kDatum), fokLess, Variant::FromDate(kDatumLimit), "");
  filter.AddItem(third, grid.GetItem(kName), fokEqual, Variant("Schäfer 3"), "");
  filter.SetActive(true);
}

// Null sorts before every value, so "null < x" holds and "null = x" fails.
bool Passes(const RichRow& row) {
  const bool first = row.name && row.name->find("ü") != std::string::npos && row.menge && *row.menge >= 100 &&
                     *row.menge <= 5000 && row.aktiv && *row.aktiv;
  const bool second = !row.breite && (!row.betrag || *row.betrag != kBetragOther);
  const bool in_list = row.preis && std::find(std::begin(kPreise), std::end(kPreise), *row.preis) != std::end(kPreise);
  const bool early = !row.datum || *row.datum < kDatumLimit;
  const bool named = row.name && *row.name == "Schäfer 3";
  return first || second || !(in_list || early || named);
}

void BM_FilterTree_Controller(benchmark::State& state) {
  TRichGrid& grid = Grid();
  ResetGrid(grid);
  BuildFilter(grid);
  for (auto _ : state) {
    grid.Refresh();
    benchmark::DoNotOptimize(grid.GetRowCount());
  }
  state.counters["rows"] = grid.GetRowCount();
  state.SetItemsProcessed(state.iterations() * kRecords);
  grid.Filter().SetActive(false);
}
BENCHMARK(BM_FilterTree_Controller)->Unit(benchmark::kMillisecond);

void BM_FilterTree_BaselinePlainScan(benchmark::State& state) {
  const std::vector<RichRow>& rows = Rows();
  size_t kept = 0;
  for (auto _ : state) {
    std::vector<int32_t> result;
    for (int32_t i = 0; i < kRecords; ++i)
      if (Passes(rows[static_cast<size_t>(i)]))
        result.push_back(i);
    kept = result.size();
    benchmark::DoNotOptimize(result.data());
  }
  state.counters["rows"] = static_cast<double>(kept);
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_FilterTree_BaselinePlainScan)->Unit(benchmark::kMillisecond);

// --- Grouping with summaries

void BM_GroupByNameWithSummaries_Controller(benchmark::State& state) {
  TRichGrid& grid = Grid();
  ResetGrid(grid);
  {
    TUpdateScope update(grid);
    TlxDataGroupSummaryItems& group = grid.Summary().DefaultGroupSummaryItems();
    TlxDataFooterSummaryItems& footer = grid.Summary().FooterSummaryItems();
    for (TlxSummaryKind kind : {skSum, skCount, skMin, skMax, skAverage}) {
      group.AddItem(grid.GetItem(kBetrag), spGroup, kind, "");
      footer.AddItem(grid.GetItem(kBetrag), spFooter, kind, "");
    }
    grid.Groups().ChangeGroupIndex(kName, 0);
  }
  for (auto _ : state) {
    grid.Refresh();
    benchmark::DoNotOptimize(grid.Summary().GroupValuesOf(0));
  }
  state.counters["rows"] = grid.GetRowCount();
  state.SetItemsProcessed(state.iterations() * kRecords);
  ResetGrid(grid);
}
BENCHMARK(BM_GroupByNameWithSummaries_Controller)->Unit(benchmark::kMillisecond);

struct Aggregate {
  double sum = 0;
  int32_t count = 0;
  int32_t values = 0;
  double min = std::numeric_limits<double>::max();
  double max = std::numeric_limits<double>::lowest();
  void Add(const std::optional<double>& value) {
    ++count;
    if (!value)
      return;
    ++values;
    sum += *value;
    min = std::min(min, *value);
    max = std::max(max, *value);
  }
  double Average() const { return values > 0 ? sum / values : 0; }
};

void BM_GroupByNameWithSummaries_BaselineHashLoop(benchmark::State& state) {
  const std::vector<RichRow>& rows = Rows();
  size_t group_count = 0;
  for (auto _ : state) {
    std::unordered_map<std::string, Aggregate> groups;
    Aggregate blanks;
    Aggregate footer;
    for (const RichRow& row : rows) {
      (row.name ? groups[*row.name] : blanks).Add(row.betrag);
      footer.Add(row.betrag);
    }
    std::vector<std::pair<std::string, Aggregate>> ordered(groups.begin(), groups.end());
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    double averages = footer.Average() + blanks.Average();
    for (const auto& group : ordered)
      averages += group.second.Average();
    group_count = ordered.size() + 1;
    benchmark::DoNotOptimize(averages);
  }
  state.counters["rows"] = static_cast<double>(group_count);
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_GroupByNameWithSummaries_BaselineHashLoop)->Unit(benchmark::kMillisecond);

// --- Text sorts

// A fresh sort, each iteration on a controller just made over the same
// records: a controller keeps its text ranks from sort to sort, and a sort
// over kept ranks is no more than a refresh.
template <class Less>
void RunControllerSort(benchmark::State& state, Item item, Less less) {
  std::unique_ptr<TRichGrid> grid;
  for (auto _ : state) {
    state.PauseTiming();
    grid.reset();
    grid = MakeGrid();
    state.ResumeTiming();
    grid->ChangeSortOrder(item, soAscending);
    benchmark::DoNotOptimize(grid->GetFilteredRecordIndex(0));
  }
  if (grid != nullptr && !ListsInOrder(*grid, Rows(), less))
    state.SkipWithError("the controller did not sort the records");
  state.SetItemsProcessed(state.iterations() * kRecords);
}

template <class T>
bool NullFirstLess(const std::optional<T>& a, const std::optional<T>& b) {
  if (!a || !b)
    return !a && b;
  return *a < *b;
}

template <class Less>
void RunStableSort(benchmark::State& state, Less less) {
  RunStableSortBaseline(state, Rows(), less);
}

bool ByName(const RichRow& a, const RichRow& b) { return NullFirstLess(a.name, b.name); }
bool ByBreite(const RichRow& a, const RichRow& b) { return NullFirstLess(a.breite, b.breite); }

void BM_SortByName_Controller(benchmark::State& state) { RunControllerSort(state, kName, ByName); }
void BM_SortByName_BaselineStableSort(benchmark::State& state) { RunStableSort(state, ByName); }
void BM_SortByBreite_Controller(benchmark::State& state) { RunControllerSort(state, kBreite, ByBreite); }
void BM_SortByBreite_BaselineStableSort(benchmark::State& state) { RunStableSort(state, ByBreite); }
// Each fresh sort makes a controller of a million records first, untimed:
// a fixed count keeps that making from multiplying.
BENCHMARK(BM_SortByName_Controller)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SortByName_BaselineStableSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByBreite_Controller)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SortByBreite_BaselineStableSort)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
