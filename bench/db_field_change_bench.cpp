// What an OnChange handler costs a field's write: an edit of one field of
// each of 100,000 records of the four-field file list (Edit, the write,
// Post, Next), with a handler on the written field that refuses nothing,
// against the same edit of a field without one. A write with OnChange
// keeps what a refusing handler needs to give the record back; that must
// cost the write little. Measured twice: the dataset alone, and with a
// data source and a data link that reads the written value, as a control
// bound to the field does. Both writes without OnChange are also measured
// against the plain edit of a vector of the same rows (BM_FieldEdit-
// BaselineVector), for the aims that watch what a write costs at all.
// Items processed are records, so the per-record time is 1 / items per
// second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/client_data_set.h"
#include "platform/db/data_link.h"
#include "platform/db/data_source.h"

namespace {

constexpr int32_t kRecords = 100'000;

// Reads the field each change names, as a bound control shows it.
class TValueReadingLink : public TDataLink {
 public:
  ~TValueReadingLink() override { SetDataSource(nullptr); }

  int64_t read = 0;

 protected:
  void RecordChanged(TField* field) override {
    if (field != nullptr)
      read += field->AsInteger();
  }
};

struct TEditedFileList {
  explicit TEditedFileList(bool linked) {
    cds.FieldDefs().Add("Datei", ftString, 500);
    cds.FieldDefs().Add("Groesse", ftFloat);
    cds.FieldDefs().Add("Datum", ftDateTime);
    cds.FieldDefs().Add("Sortkey", ftInteger);
    cds.CreateDataSet();
    TField* datei = cds.FieldByName("Datei");
    TField* groesse = cds.FieldByName("Groesse");
    TField* datum = cds.FieldByName("Datum");
    sortkey = cds.FieldByName("Sortkey");
    for (int32_t record = 0; record < kRecords; ++record) {
      cds.Append();
      datei->SetAsString("C:\\Users\\Benutzer\\Dokumente\\Rechnungen\\2024\\Rechnung-" + std::to_string(record) +
                         ".pdf");
      groesse->SetAsFloat(1024.0 * record);
      datum->SetAsDateTime(45000.5 + record % 1000);
      sortkey->SetAsInteger(record + 1);
      cds.Post();
    }
    if (!linked)
      return;
    source.SetDataSet(&cds);
    link.SetDataSource(&source);
  }

  // One field of every record edited and posted. Out of line, for an
  // instruction count of the edits alone (callgrind's --toggle-collect
  // with '*EditEveryRecord*', divided by the iterations times kRecords).
  [[gnu::noinline]] void EditEveryRecord(int32_t pass) {
    for (cds.First(); !cds.Eof(); cds.Next()) {
      cds.Edit();
      sortkey->SetAsInteger(sortkey->AsInteger() + pass);
      cds.Post();
    }
  }

  TClientDataSet cds{nullptr};
  TField* sortkey = nullptr;
  TDataSource source{nullptr};
  TValueReadingLink link;
  int64_t changes = 0;
};

void RunEdits(benchmark::State& state, bool linked, bool on_change) {
  TEditedFileList list(linked);
  if (on_change)
    list.sortkey->OnChange = [&list](TField*) { ++list.changes; };
  int32_t pass = 0;
  for (auto _ : state)
    list.EditEveryRecord(++pass % 2 == 0 ? 1 : -1);
  benchmark::DoNotOptimize(list.changes);
  benchmark::DoNotOptimize(list.link.read);
  state.SetItemsProcessed(state.iterations() * kRecords);
}

// The same edit of a program that keeps its rows in a vector, as the
// dataset edits: the row copied out, its field read and written in the
// copy, the copy stored back.
struct TFileRow {
  std::string datei;
  double groesse;
  double datum;
  int32_t sortkey;
};

void BM_FieldEditBaselineVector(benchmark::State& state) {
  std::vector<TFileRow> rows;
  for (int32_t record = 0; record < kRecords; ++record)
    rows.push_back({"C:\\Users\\Benutzer\\Dokumente\\Rechnungen\\2024\\Rechnung-" + std::to_string(record) + ".pdf",
                    1024.0 * record, 45000.5 + record % 1000, record + 1});
  int32_t pass = 0;
  for (auto _ : state) {
    const int32_t step = ++pass % 2 == 0 ? 1 : -1;
    for (TFileRow& row : rows) {
      TFileRow edited = row;
      edited.sortkey += step;
      row = edited;
      benchmark::ClobberMemory();
    }
  }
  benchmark::DoNotOptimize(rows.data());
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_FieldEditBaselineVector)->Arg(kRecords)->Unit(benchmark::kMillisecond);

void BM_FieldEditBaselineNoOnChange(benchmark::State& state) { RunEdits(state, false, false); }
BENCHMARK(BM_FieldEditBaselineNoOnChange)->Arg(kRecords)->Unit(benchmark::kMillisecond);

void BM_FieldEditOnChange(benchmark::State& state) { RunEdits(state, false, true); }
BENCHMARK(BM_FieldEditOnChange)->Arg(kRecords)->Unit(benchmark::kMillisecond);

void BM_FieldEditLinkedBaselineNoOnChange(benchmark::State& state) { RunEdits(state, true, false); }
BENCHMARK(BM_FieldEditLinkedBaselineNoOnChange)->Arg(kRecords)->Unit(benchmark::kMillisecond);

void BM_FieldEditLinkedOnChange(benchmark::State& state) { RunEdits(state, true, true); }
BENCHMARK(BM_FieldEditLinkedOnChange)->Arg(kRecords)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
