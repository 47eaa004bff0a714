#pragma once
// The data of the five-field view benchmarks, natively (the controller) and
// under Wine (the grid): an in-memory dataset of "Nummer" integer, "Name"
// text, "Betrag" currency, "Datum" date and "Bezahlt" Boolean, filled once
// per size in an order that no column is sorted in; the baselines' read
// pass over it and std::stable_sort of its values as variants.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "bench/data/db_view_bench_support.h"
#include "platform/rtl/variant.h"
#include "tests/data/db/five_fields_data_set.h"

namespace five_fields_bench {

using five_fields_test::kFieldNames;
constexpr int32_t kName = 1;
constexpr int32_t kDatum = 3;
constexpr int32_t kBezahlt = 4;

// A name in an order that is not already sorted, some sharing a text.
inline std::string NameOf(int64_t row, int64_t records) {
  static const char* const families[] = {"Müller", "Schäfer", "Bäcker", "Schröder",
                                         "Weiß",   "Groß",    "Köhler", "Schmidt"};
  const int64_t key = (row * 7919) % records;
  return std::string(families[key % 8]) + " " + std::to_string(key / 3);
}

struct TFiveFields : five_fields_test::TFiveFieldsDataSet {
  explicit TFiveFields(int64_t records) : TFiveFieldsDataSet(60) {
    cds.CreateDataSet();
    source.SetDataSet(&cds);
    cds.DisableControls();
    for (int64_t row = 0; row < records; ++row) {
      cds.Append();
      nummer->SetAsInteger(static_cast<int32_t>(row + 1));
      name->SetAsString(NameOf(row, records));
      betrag->SetAsFloat(static_cast<double>((row * 37) % 100000) / 100.0);
      datum->SetAsDateTime(45000.0 + static_cast<double>((row * 13) % 730));
      bezahlt->SetAsBoolean((row * 7) % 3 != 0);
      cds.Post();
    }
    cds.First();
    cds.EnableControls();
  }

  // The fields' values as variants, a vector per field in record order.
  std::vector<std::vector<Variant>> Columns(std::initializer_list<TField*> fields) {
    std::vector<std::vector<Variant>> columns(fields.size());
    db_view_bench::ForEachRecord(cds, [&] {
      size_t column = 0;
      for (TField* field : fields)
        columns[column++].push_back(field->Value());
    });
    return columns;
  }

  // A First/Next pass reading the five fields into rows of their own, as a
  // plain reader of the dataset would; answers the rows read.
  size_t ReadPass() {
    struct TRow {
      std::optional<int32_t> nummer;
      std::optional<std::string> name;
      std::optional<double> betrag;
      std::optional<double> datum;
      std::optional<bool> bezahlt;
    };
    std::vector<TRow> rows;
    rows.reserve(static_cast<size_t>(cds.RecordCount()));
    db_view_bench::ForEachRecord(cds, [&] {
      TRow row;
      if (!nummer->IsNull())
        row.nummer = nummer->AsInteger();
      if (!name->IsNull())
        row.name = name->AsString();
      if (!betrag->IsNull())
        row.betrag = betrag->AsFloat();
      if (!datum->IsNull())
        row.datum = datum->AsDateTime();
      if (!bezahlt->IsNull())
        row.bezahlt = bezahlt->AsBoolean();
      rows.push_back(std::move(row));
    });
    return rows.size();
  }
};

inline std::map<int64_t, std::unique_ptr<TFiveFields>>& AllData() {
  static std::map<int64_t, std::unique_ptr<TFiveFields>> data;
  return data;
}

// The data of `records` records, made at the first call for that size.
inline TFiveFields& DataOf(int64_t records) {
  std::unique_ptr<TFiveFields>& made = AllData()[records];
  if (made == nullptr)
    made = std::make_unique<TFiveFields>(records);
  return *made;
}

// Frees the data of every size while the locale it set can still be put
// back, not at static destruction in whatever order that takes.
inline void FreeData() { AllData().clear(); }

// std::stable_sort of record numbers by the columns' variants, the first
// column first, each compared as the controller's variant order does.
inline void StableSortByVariants(benchmark::State& state, const std::vector<std::vector<Variant>>& columns) {
  const size_t count = columns.front().size();
  for (auto _ : state) {
    std::vector<int32_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
      for (const std::vector<Variant>& column : columns) {
        const int32_t compared = VarCompare(column[static_cast<size_t>(a)], column[static_cast<size_t>(b)]);
        if (compared != 0)
          return compared < 0;
      }
      return false;
    });
    benchmark::DoNotOptimize(order.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}

}  // namespace five_fields_bench
