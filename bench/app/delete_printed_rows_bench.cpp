// Printed rows leaving the file list after a run: FileList::DeleteRows on a
// list of twice as many rows as were printed (every second row printed, so
// removals are spread over the whole list), against the plain way in the
// same run: the same sort keys filtered out of a vector of (key, path)
// rows. Each iteration starts from the full list, refilled untimed.
// Items processed are rows removed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/file_list.h"
#include "platform/db/client_data_set.h"
#include "platform/db/date_time_fields.h"
#include "platform/db/float_fields.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"
#include "platform/rtl/component.h"

namespace {

std::string PathOf(int32_t key) { return "C:\\Dokumente\\Rechnung " + std::to_string(key) + ".pdf"; }

// The printed rows' keys as a run reports them: every second row.
std::vector<int32_t> PrintedKeys(int32_t printed) {
  std::vector<int32_t> keys;
  for (int32_t index = 0; index < printed; ++index)
    keys.push_back(2 * index + 1);
  return keys;
}

template <class Field>
Field* AddField(TComponent& owner, TClientDataSet& data_set, const char* name) {
  auto* field = new Field(&owner);
  field->SetFieldName(name);
  field->SetDataSet(&data_set);
  return field;
}

class TPrintedList {
 public:
  TPrintedList() : owner_(std::make_unique<TComponent>(nullptr)) {
    data_set_ = new TClientDataSet(owner_.get());
    datei_ = AddField<TStringField>(*owner_, *data_set_, "Datei");
    datei_->SetSize(500);
    groesse_ = AddField<TFloatField>(*owner_, *data_set_, "Groesse");
    datum_ = AddField<TDateTimeField>(*owner_, *data_set_, "Datum");
    sortkey_ = AddField<TIntegerField>(*owner_, *data_set_, "Sortkey");
    list_ = std::make_unique<FileList>(*data_set_);
  }

  // The list emptied and filled with `rows` rows keyed 1, 2, ...
  void Fill(int32_t rows) {
    data_set_->DisableControls();
    data_set_->EmptyDataSet();
    for (int32_t key = 1; key <= rows; ++key) {
      data_set_->Append();
      datei_->SetAsString(PathOf(key));
      groesse_->SetAsFloat(1000.0);
      datum_->SetAsDateTime(45000.0);
      sortkey_->SetAsInteger(key);
      data_set_->Post();
    }
    data_set_->EnableControls();
  }

  FileList& List() { return *list_; }

 private:
  std::unique_ptr<TComponent> owner_;
  TClientDataSet* data_set_ = nullptr;
  TStringField* datei_ = nullptr;
  TFloatField* groesse_ = nullptr;
  TDateTimeField* datum_ = nullptr;
  TIntegerField* sortkey_ = nullptr;
  std::unique_ptr<FileList> list_;
};

void BM_DeletePrintedRows(benchmark::State& state) {
  const auto printed = static_cast<int32_t>(state.range(0));
  const std::vector<int32_t> keys = PrintedKeys(printed);
  TPrintedList list;
  for (auto _ : state) {
    state.PauseTiming();
    list.Fill(2 * printed);
    state.ResumeTiming();
    list.List().DeleteRows(keys);
  }
  if (list.List().RowCount() != printed)
    state.SkipWithError("the printed rows were not all removed");
  state.SetItemsProcessed(state.iterations() * printed);
}
BENCHMARK(BM_DeletePrintedRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DeletePrintedRowsBaselineVectorFilter(benchmark::State& state) {
  const auto printed = static_cast<int32_t>(state.range(0));
  const std::vector<int32_t> keys = PrintedKeys(printed);
  std::vector<std::pair<int32_t, std::string>> full;
  for (int32_t key = 1; key <= 2 * printed; ++key)
    full.emplace_back(key, PathOf(key));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::pair<int32_t, std::string>> rows = full;
    state.ResumeTiming();
    std::vector<int32_t> leaving = keys;
    std::sort(leaving.begin(), leaving.end());
    std::erase_if(rows, [&leaving](const std::pair<int32_t, std::string>& row) {
      return std::binary_search(leaving.begin(), leaving.end(), row.first);
    });
    benchmark::DoNotOptimize(rows.data());
    state.PauseTiming();
    rows = {};
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * printed);
}
BENCHMARK(BM_DeletePrintedRowsBaselineVectorFilter)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
