#pragma once
// The world the data layer's re-entry sweep runs on, kept from one run to
// the next. Making a world and opening it (the datasets filled, the
// controllers' structure and records loaded, customer 2's order lines
// expanded and loaded) costs more than most runs; a run that passed and
// left the world whole hands it on: its datasets' records and values,
// expansions, sorting and cursors are put back, and it serves the next run
// only when it then shows all that a newly made and opened world shows (see
// Describe); otherwise, and after a run that failed, closed a dataset or
// freed the controllers, it is freed and the next run makes its own. With
// LX_SWEEP_PUT_BACK_DIFF set, a world that does not show what a new one
// shows is printed beside it.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/db/controls_disabled_scope.h"
#include "platform/db/data_set.h"
#include "tests/data/db/data_reentry_sweep_world.h"
#include "tests/support/reported_errors.h"

namespace data_reentry_sweep {

// --- what a world shows ------------------------------------------------------

inline std::string Number(int64_t value) { return std::to_string(value); }

// The dataset's state, cursor and modified mark, and every record in its
// display order with all its fields' values, calculated ones too. Read by
// display position, which neither moves the cursor nor tells the controls.
inline void DescribeDataSet(std::string& text, TDataSet* dataset) {
  if (dataset == nullptr || !dataset->Active()) {
    text += "closed\n";
    return;
  }
  text += "state " + Number(dataset->State()) + " modified " + Number(dataset->Modified()) + " filtered " +
          Number(dataset->Filtered()) + " bof " + Number(dataset->Bof()) + " eof " + Number(dataset->Eof()) +
          " cursor " + Number(dataset->DisplayCursor()) + " of " + Number(dataset->DisplayCount()) + "\n";
  for (int32_t position = 0; position < dataset->DisplayCount(); ++position) {
    dataset->SelectDisplayRecord(position);
    for (int32_t field = 0; field < dataset->FieldCount(); ++field)
      text += dataset->Fields()[field]->AsString() + "|";
    text += "\n";
  }
  dataset->SelectDisplayRecord(dataset->DisplayCursor());
}

// The controller's records with every item's value, its rows, focus,
// editing, selection, its modes and record keys, and sorting; for the customers each record's
// expansion and whether its detail is made.
inline void DescribeController(std::string& text, TTestDBGrid* controller, bool master) {
  if (controller == nullptr) {
    text += "none\n";
    return;
  }
  text += "records " + Number(controller->GetRecordCount()) + " rows " + Number(controller->GetRowCount()) +
          " focused " + Number(controller->FocusedRecordIndex()) + " row " + Number(controller->FocusedRowIndex()) +
          " editing " + Number(controller->IsEditing()) + " edit state " + Number(controller->GetEditState()) +
          " selected " + Number(controller->GetSelectedCount()) + " multi-select " + Number(controller->MultiSelect()) +
          " grid mode " + Number(controller->IsGridMode()) + " keys \"" + controller->KeyFieldNames() +
          "\" sorted by " + Number(controller->GetSortingItemCount()) + ":";
  for (int32_t item = 0; item < controller->GetItemCount(); ++item)
    text += " " + Number(controller->GetItemSortOrder(item));
  text += "\n";
  for (int32_t record = 0; record < controller->GetRecordCount(); ++record) {
    for (int32_t item = 0; item < controller->GetItemCount(); ++item)
      text += VarToStr(controller->GetValue(record, item)) + "|";
    if (master)
      text += " expanded " + Number(controller->GetDetailExpanded(record)) + " detail " +
              Number(controller->IsDetailLinkObjectCreated(record, 0));
    text += "\n";
  }
}

// All of the world's state a run starts from that the sweep can read.
inline std::string Describe(TSweepWorld& world) {
  std::string text;
  text += "customers: ";
  DescribeDataSet(text, world.customer_data);
  text += "order lines: ";
  DescribeDataSet(text, world.line_data);
  text += "customer list: ";
  DescribeController(text, world.customers.get(), true);
  text += "order lines' template: ";
  DescribeController(text, world.lines_template.get(), false);
  // The order lines of every customer whose detail is made.
  for (int32_t record = 0; world.customers != nullptr && record < world.customers->GetRecordCount(); ++record) {
    if (world.relation == nullptr || !world.customers->IsDetailLinkObjectCreated(record, 0))
      continue;
    text += "order lines of record " + Number(record) + ": ";
    DescribeController(text, static_cast<TOrderLines*>(world.customers->GetDetailDataController(record, 0)), false);
  }
  text += "hidden " + Number(world.hide_customer_3) + " " + Number(world.hidden_customer) + " " +
          Number(world.hidden_line) + "\n";
  return text;
}

// --- putting a world back ------------------------------------------------------

inline int32_t KeyOfRecord(const db_handler_fault_sweep::TCustomer& customer) { return customer.nr; }
inline int32_t KeyOfRecord(const db_handler_fault_sweep::TOrderLine& line) { return line.id; }

// The keys of the dataset's records in their display order, read by
// display position: a walk of the cursor would move the master chain
// along.
inline std::vector<int32_t> KeysShown(TSweepWorld& world, TSide side) {
  TDataSet& dataset = *DataSetOf(world, side);
  std::vector<int32_t> keys;
  for (int32_t position = 0; position < dataset.DisplayCount(); ++position) {
    dataset.SelectDisplayRecord(position);
    keys.push_back(KeyOf(world, side)->AsInteger());
  }
  dataset.SelectDisplayRecord(dataset.DisplayCursor());
  return keys;
}

// Whether the dataset shows the first records, in their order, each with
// its first values (`holds` reads the record the fields show).
template <typename TRecord, typename Holds>
bool HoldsFirst(TSweepWorld& world, TSide side, std::span<const TRecord> first, Holds holds) {
  TDataSet& dataset = *DataSetOf(world, side);
  bool same = dataset.DisplayCount() == static_cast<int32_t>(first.size());
  for (int32_t position = 0; same && position < dataset.DisplayCount(); ++position) {
    dataset.SelectDisplayRecord(position);
    const TRecord& record = first[static_cast<size_t>(position)];
    same = KeyOf(world, side)->AsInteger() == KeyOfRecord(record) && holds(world, record);
  }
  dataset.SelectDisplayRecord(dataset.DisplayCursor());
  return same;
}

// Puts the first records back through the dataset, as the program edits:
// a new record deleted, a deleted one inserted again before the record
// that followed it, and the first values written back where others stand
// (`holds` reads the record the fields show, `write_back` writes all its
// fields in the open edit). Records are read by display position, and only
// those to change are located. Whether the records then stand in their first
// order the world's description tells.
template <typename TRecord, typename Holds, typename WriteBack>
void PutBackRecords(TSweepWorld& world, TSide side, std::span<const TRecord> first, Holds holds, WriteBack write_back) {
  TDataSet& dataset = *DataSetOf(world, side);
  const auto is_first = [first](int32_t key) {
    return std::ranges::any_of(first, [key](const TRecord& record) { return KeyOfRecord(record) == key; });
  };
  const auto locate = [&](int32_t key) { return dataset.Locate(KeyName(side), Variant(key), {}); };
  for (const int32_t key : KeysShown(world, side))
    if (!is_first(key) && locate(key))
      dataset.Delete();
  std::vector<int32_t> shown = KeysShown(world, side);
  for (auto record = first.rbegin(); record != first.rend(); ++record) {
    if (std::ranges::find(shown, KeyOfRecord(*record)) != shown.end())
      continue;
    // The record after it in the first order, which is back by now.
    const auto next = record.base();
    if (next != first.end() && locate(KeyOfRecord(*next)))
      dataset.Insert();
    else
      dataset.Append();
    write_back(world, *record);
    dataset.Post();
    shown.push_back(KeyOfRecord(*record));
  }
  std::vector<const TRecord*> changed;
  for (int32_t position = 0; position < dataset.DisplayCount(); ++position) {
    dataset.SelectDisplayRecord(position);
    const int32_t key = KeyOf(world, side)->AsInteger();
    const auto record =
        std::ranges::find_if(first, [key](const TRecord& candidate) { return KeyOfRecord(candidate) == key; });
    if (record != first.end() && !holds(world, *record))
      changed.push_back(&*record);
  }
  dataset.SelectDisplayRecord(dataset.DisplayCursor());
  for (const TRecord* record : changed) {
    if (!locate(KeyOfRecord(*record)))
      continue;
    dataset.Edit();
    write_back(world, *record);
    dataset.Post();
  }
}

class TKeptWorld {
 public:
  TKeptWorld() {
    // What a newly made and opened world shows, from one made for this
    // alone: the worlds the runs use are read only after a run.
    const auto made = Make();
    fresh_ = Describe(*made);
    for (int32_t record = 0; record < made->customers->GetRecordCount(); ++record)
      if (made->customers->GetDetailExpanded(record))
        expanded_.push_back(record);
  }

  TActingHandlers handlers;

  // The world open with customer 2's order lines expanded: the last run's,
  // put back, or a new one.
  TSweepWorld& Opened() {
    if (world_ == nullptr) {
      world_ = Make();
      ++made_;
    } else {
      ++reused_;
    }
    return *world_;
  }

  // After a run and its checks: a world the run left `whole` is put back
  // for the next run when it can be; any other is freed.
  void AfterRun(bool whole) {
    // The run's counts end with it: a run that ran away would make the
    // world's next calls raise.
    handlers.Reset();
    if (world_ == nullptr)
      return;
    if (!whole || !PutBack()) {
      world_.reset();
      handlers.Reset();
      return;
    }
    handlers.Reset();
    world_->problems.clear();
    world_->expansions_told.clear();
    // The controllers' logs of their changes are for other tests; a kept
    // world would only pile them up.
    for (TTestDBGrid* controller :
         {static_cast<TTestDBGrid*>(world_->customers.get()), static_cast<TTestDBGrid*>(world_->lines_template.get()),
          ControllerOf(*world_, TSide::kDetail)})
      if (controller != nullptr)
        controller->TakeLog();
  }

  void Free() {
    handlers.Reset();
    world_.reset();
  }

  int Made() const { return made_; }
  int Reused() const { return reused_; }

 private:
  std::unique_ptr<TSweepWorld> world_;
  std::string fresh_;
  // The customer records a new world shows expanded.
  std::vector<int32_t> expanded_;
  int made_ = 0;
  int reused_ = 0;

  // A world made and opened as a form opens: both datasets filled, and
  // customer 2's order lines expanded.
  std::unique_ptr<TSweepWorld> Make() {
    auto world = std::make_unique<TSweepWorld>(handlers, true);
    world->Open();
    world->Expand(1);
    return world;
  }

  // Whether the world, its values, expansions and sorting put back, shows
  // what a new one shows. Nothing may be reported meanwhile.
  bool PutBack() {
    TSweepWorld& world = *world_;
    if (world.customers == nullptr || world.customer_data == nullptr || !world.customer_data->Active() ||
        world.line_data == nullptr || !world.line_data->Active())
      return false;
    test_support::TReportedErrors reported;
    try {
      PutBackData(world);
      PutBackControllers(world);
    } catch (const std::exception&) {
      return false;
    }
    if (!reported.Messages().empty())
      return false;
    const std::string now = Describe(world);
    if (now != fresh_ && std::getenv("LX_SWEEP_PUT_BACK_DIFF") != nullptr)
      std::fprintf(stderr, "--- a new world:\n%s--- the world put back:\n%s", fresh_.c_str(), now.c_str());
    return now == fresh_;
  }

  static bool CustomerHolds(TSweepWorld& world, const db_handler_fault_sweep::TCustomer& customer) {
    return world.customer_name->AsString() == customer.name && world.customer_town->AsString() == customer.town &&
           world.customer_sales->AsFloat() == customer.sales;
  }
  static void WriteCustomer(TSweepWorld& world, const db_handler_fault_sweep::TCustomer& customer) {
    world.customer_nr->SetAsInteger(customer.nr);
    world.customer_name->SetAsString(customer.name);
    world.customer_town->SetAsString(customer.town);
    world.customer_sales->SetAsFloat(customer.sales);
  }
  static bool LineHolds(TSweepWorld& world, const db_handler_fault_sweep::TOrderLine& line) {
    return world.line_customer->AsInteger() == line.customer && world.line_article->AsString() == line.article &&
           world.line_quantity->AsInteger() == line.quantity;
  }
  static void WriteLine(TSweepWorld& world, const db_handler_fault_sweep::TOrderLine& line) {
    world.line_id->SetAsInteger(line.id);
    world.line_customer->SetAsInteger(line.customer);
    world.line_article->SetAsString(line.article);
    world.line_quantity->SetAsInteger(line.quantity);
  }

  // The records go back in one batch for each dataset, as a form's open
  // fills them: the controllers reload once, not at each post; a world
  // whose records are the first ones is left as it is (a batch's end
  // reloads the controllers all the same).
  static void PutBackData(TSweepWorld& world) {
    const std::span<const db_handler_fault_sweep::TCustomer> customers = db_handler_fault_sweep::kCustomers;
    const std::span<const db_handler_fault_sweep::TOrderLine> lines = db_handler_fault_sweep::kOrderLines;
    if (HoldsFirst(world, TSide::kMaster, customers, CustomerHolds) &&
        HoldsFirst(world, TSide::kDetail, lines, LineHolds))
      return;
    const TControlsDisabledScope customers_batch(*world.customer_data);
    const TControlsDisabledScope lines_batch(*world.line_data);
    PutBackRecords(world, TSide::kMaster, customers, CustomerHolds, WriteCustomer);
    PutBackRecords(world, TSide::kDetail, lines, LineHolds, WriteLine);
  }

  void PutBackControllers(TSweepWorld& world) const {
    TTestDBGrid& customers = *world.customers;
    for (int32_t record = 0; record < customers.GetRecordCount(); ++record) {
      const bool expanded = std::ranges::find(expanded_, record) != expanded_.end();
      if (customers.GetDetailExpanded(record) != expanded)
        customers.ChangeDetailExpanding(record, expanded);
    }
    // The multi-record deletes' modes: grid mode, multi-select and a list
    // without record keys.
    if (customers.DataModeController().GridMode())
      customers.DataModeController().SetGridMode(false);
    if (customers.KeyFieldNames() != "Nr")
      customers.SetKeyFieldNames("Nr");
    for (TTestDBGrid* controller :
         {static_cast<TTestDBGrid*>(world.customers.get()), ControllerOf(world, TSide::kDetail)})
      if (controller != nullptr)
        controller->SetMultiSelect(false);
    world.Layout();
    for (TTestDBGrid* controller :
         {static_cast<TTestDBGrid*>(world.customers.get()), ControllerOf(world, TSide::kDetail)})
      for (int32_t item = 0; controller != nullptr && item < controller->GetItemCount(); ++item)
        if (controller->GetItemSortOrder(item) != soNone)
          controller->ChangeSortOrder(item, soNone);
    // Both cursors on their first records, as the open leaves them.
    customers.GotoFirst();
    for (TDataSet* dataset : {static_cast<TDataSet*>(world.customer_data), static_cast<TDataSet*>(world.line_data)})
      if (!dataset->Bof())
        dataset->First();
  }
};

}  // namespace data_reentry_sweep
