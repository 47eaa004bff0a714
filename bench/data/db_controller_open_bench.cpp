// Opening a dataset-bound view over richer data than the file list:
// 1,000,000 records of seven fields in the in-memory dataset ("Name" 8-bit
// text with umlauts and 1,000 distinct keys, "Breite" wide text, "Betrag"
// double, "Menge" 32-bit integer, "Preis" currency, "Datum" date with time,
// "Aktiv" Boolean), about 7 % nulls in every field.
//   BM_OpenView             binding a controller with one column per field
//                           to the data source: the storage load
//   BM_OpenView_Baseline... a data link that walks the dataset and reads
//                           every field of every record into a vector of
//                           structs of its own (reserved for the records),
//                           as a view that opens has no storage yet either
// Items processed are records.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/data/db_view_bench_support.h"
#include "platform/db/boolean_field.h"
#include "platform/db/client_data_set.h"
#include "platform/db/data_link.h"
#include "platform/db/data_source.h"
#include "platform/db/date_time_fields.h"
#include "platform/db/float_fields.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/text.h"

namespace {

constexpr int32_t kRecords = 1'000'000;

const char* const kFamilies[] = {"Müller", "Schäfer", "Bäcker", "Schröder", "Weiß", "Groß", "Köhler", "Schmidt"};
const char* const kFieldNames[] = {"Name", "Breite", "Betrag", "Menge", "Preis", "Datum", "Aktiv"};

struct TRichRecord {
  std::optional<std::string> name;
  std::optional<std::u16string> breite;
  std::optional<double> betrag;
  std::optional<int32_t> menge;
  std::optional<Currency> preis;
  std::optional<double> datum;
  std::optional<bool> aktiv;
};

// The dataset, filled once for every benchmark of the program.
struct TRichDataSet {
  TRichDataSet() {
    name = AddField<TStringField>("Name");
    name->SetSize(40);
    breite = AddField<TWideStringField>("Breite");
    breite->SetSize(40);
    betrag = AddField<TFloatField>("Betrag");
    menge = AddField<TIntegerField>("Menge");
    preis = AddField<TBCDField>("Preis");
    preis->SetSize(4);
    preis->SetCurrency(true);
    datum = AddField<TDateTimeField>("Datum");
    aktiv = AddField<TBooleanField>("Aktiv");
    cds.CreateDataSet();
    source.SetDataSet(&cds);
    Fill();
  }

  template <class Field>
  Field* AddField(const char* field_name) {
    auto* field = new Field(&cds);
    field->SetFieldName(field_name);
    field->SetDataSet(&cds);
    return field;
  }

  template <class Field, class Value, class Write>
  static void SetOrNull(Field* field, bool null, const Value& value, Write write) {
    if (null)
      field->Clear();
    else
      (field->*write)(value);
  }

  void Fill() {
    std::mt19937 random(42);
    const auto null = [&random] { return random() % 100 < 7; };
    cds.DisableControls();
    for (int32_t i = 0; i < kRecords; ++i) {
      const uint32_t key = random() % 1000;
      const std::string text = std::string(kFamilies[key % 8]) + " " + std::to_string(key / 8);
      cds.Append();
      SetOrNull(name, null(), std::string_view(text), &TStringField::SetAsString);
      SetOrNull(breite, null(), std::u16string_view(Utf8ToUtf16(text + " ä")), &TWideStringField::SetAsWideString);
      SetOrNull(betrag, null(), static_cast<double>(random() % 100000) / 100.0, &TFloatField::SetAsFloat);
      SetOrNull(menge, null(), static_cast<int32_t>(random() % 10000), &TIntegerField::SetAsInteger);
      SetOrNull(preis, null(), Currency::FromRaw(static_cast<int64_t>(random() % 1000) * 2500),
                &TBCDField::SetAsCurrency);
      SetOrNull(datum, null(),
                45000.0 + static_cast<double>(random() % 1000) + static_cast<double>(random() % 86400) / 86400.0,
                &TDateTimeField::SetAsDateTime);
      SetOrNull(aktiv, null(), random() % 2 == 0, &TBooleanField::SetAsBoolean);
      cds.Post();
    }
    cds.First();
    cds.EnableControls();
  }

  TScopedLocale locale{"de-DE"};
  TClientDataSet cds{nullptr};
  TDataSource source{nullptr};
  TStringField* name = nullptr;
  TWideStringField* breite = nullptr;
  TFloatField* betrag = nullptr;
  TIntegerField* menge = nullptr;
  TBCDField* preis = nullptr;
  TDateTimeField* datum = nullptr;
  TBooleanField* aktiv = nullptr;
};

TRichDataSet& DataSet() {
  static TRichDataSet* dataset = new TRichDataSet;
  return *dataset;
}

// The grid's part: one column per dataset field.
std::unique_ptr<db_view_bench::TFieldColumnsController> MakeView() {
  return std::make_unique<db_view_bench::TFieldColumnsController>(kFieldNames);
}

// A data link that reads every field of every record into a vector, as a
// plain reader of the dataset would.
class TRecordVectorLink : public TDataLink {
 public:
  explicit TRecordVectorLink(TRichDataSet& data) : data_(data) {}
  ~TRecordVectorLink() override { SetDataSource(nullptr); }

  template <class Field, class Read>
  static auto ReadOrNull(const Field* field, Read read) -> std::optional<decltype((field->*read)())> {
    if (field->IsNull())
      return std::nullopt;
    return (field->*read)();
  }

  // Each pass reads into a vector of its own, as opening a view does.
  void Load() {
    records_ = {};
    records_.reserve(static_cast<size_t>(data_.cds.RecordCount()));
    db_view_bench::ForEachRecord(data_.cds, [this] {
      records_.push_back(
          {ReadOrNull(data_.name, &TStringField::AsString), ReadOrNull(data_.breite, &TWideStringField::AsWideString),
           ReadOrNull(data_.betrag, &TFloatField::AsFloat), ReadOrNull(data_.menge, &TIntegerField::AsInteger),
           ReadOrNull(data_.preis, &TBCDField::AsCurrency), ReadOrNull(data_.datum, &TDateTimeField::AsDateTime),
           ReadOrNull(data_.aktiv, &TBooleanField::AsBoolean)});
    });
  }
  size_t Loaded() const { return records_.size(); }

 private:
  TRichDataSet& data_;
  std::vector<TRichRecord> records_;
};

void BM_OpenView_BaselineReadPass(benchmark::State& state) {
  TRichDataSet& data = DataSet();
  TRecordVectorLink link(data);
  link.SetDataSource(&data.source);
  for (auto _ : state) {
    link.Load();
    benchmark::DoNotOptimize(link.Loaded());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_OpenView_BaselineReadPass)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenView(benchmark::State& state) {
  db_view_bench::TimeControllerOpen(state, DataSet().source, kRecords, MakeView);
}
BENCHMARK(BM_OpenView)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
