#pragma once
// What the dataset-bound controller benchmarks share: the grid's part (a
// controller with one column per field) and the baseline's walk over the
// dataset, as a plain reader of it would go.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "data/db/db_data_controller.h"
#include "platform/db/client_data_set.h"
#include "platform/db/data_source.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"
#include "platform/rtl/exceptions.h"

namespace db_view_bench {

class TColumn : public TObject {};

// A dataset-bound controller with one column per named field.
class TFieldColumnsController : public TlxDBDataController {
 public:
  template <class Names>
  explicit TFieldColumnsController(const Names& field_names) : TlxDBDataController(nullptr) {
    for (const char* field_name : field_names) {
      columns_.push_back(std::make_unique<TColumn>());
      AddItem(columns_.back().get());
      ChangeFieldName(GetItemCount() - 1, field_name);
    }
  }
  TFieldColumnsController(std::initializer_list<const char*> field_names)
      : TFieldColumnsController(std::vector<const char*>(field_names)) {}
  ~TFieldColumnsController() override { SetDataSource(nullptr); }
  TObject* GetItem(int32_t index) const override { return Fields().FieldAt(index)->Item(); }

 private:
  std::vector<std::unique_ptr<TColumn>> columns_;
};

// Customers as the load benchmarks read them: "Nr" (integer) and "Name"
// (text), and with `calculated` the calculated "Anzeige", whose
// OnCalcFields copies the name, or raises while `raising` is set.
struct TCustomersDataSet {
  TCustomersDataSet(int32_t count, bool calculated) {
    auto* nr = new TIntegerField(&cds);
    nr->SetFieldName("Nr");
    nr->SetDataSet(&cds);
    auto* name = new TStringField(&cds);
    name->SetFieldName("Name");
    name->SetSize(30);
    name->SetDataSet(&cds);
    if (calculated) {
      auto* anzeige = new TStringField(&cds);
      anzeige->SetFieldName("Anzeige");
      anzeige->SetSize(40);
      anzeige->SetFieldKind(fkCalculated);
      anzeige->SetDataSet(&cds);
      cds.OnCalcFields = [this, name, anzeige](TDataSet*) {
        if (raising)
          throw Exception("Kein Datensatz lesbar");
        anzeige->SetAsString(name->AsString());
      };
    }
    cds.CreateDataSet();
    source.SetDataSet(&cds);
    cds.DisableControls();
    for (int32_t i = 0; i < count; ++i) {
      cds.Append();
      nr->SetAsInteger(i);
      name->SetAsString("Kunde " + std::to_string(i % 5000));
      cds.Post();
    }
    cds.First();
    cds.EnableControls();
  }

  TClientDataSet cds{nullptr};
  TDataSource source{nullptr};
  bool raising = false;
};

// Calls `read` on every record of `cds` with its controls disabled, and
// puts the cursor back where it was.
template <class Read>
void ForEachRecord(TClientDataSet& cds, Read read) {
  cds.DisableControls();
  const TBookmark bookmark = cds.Bookmark();
  for (cds.First(); !cds.Eof(); cds.Next())
    read();
  if (!bookmark.empty())
    cds.GotoBookmark(bookmark);
  cds.EnableControls();
}

// Times binding a fresh controller, made by `make_controller`, to `source`:
// making and freeing it are not counted.
template <class MakeController>
void TimeControllerOpen(benchmark::State& state, TDataSource& source, int64_t records, MakeController make_controller) {
  for (auto _ : state) {
    state.PauseTiming();
    auto controller = make_controller();
    state.ResumeTiming();
    controller->SetDataSource(&source);
    benchmark::DoNotOptimize(controller->GetRecordCount());
    state.PauseTiming();
    controller.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * records);
}

}  // namespace db_view_bench
