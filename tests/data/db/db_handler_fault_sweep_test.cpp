// Raises every program handler the data layer's operations call, at each of
// its calls in turn (capped), and checks after each run what a caller of the
// library relies on: the error reached the program exactly once and no other
// did; every row of every controller names a record its storage holds and
// reads; the focused record is the dataset's cursor record; the detail events
// agree with the records' expansion; relations, templates and clones point
// at each other; and the ordinary work afterwards (a reload with the handlers
// quiet, reading every value, a sort, freeing everything) works. Run under
// the address sanitizer natively, a read of freed memory ends the program.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/data/db/db_handler_fault_sweep_fixture.h"
#include "tests/support/handler_faults.h"
#include "tests/support/reported_errors.h"

namespace db_handler_fault_sweep_test {

using db_handler_fault_sweep::TCustomers;
using db_handler_fault_sweep::TOrderLines;
using db_handler_fault_sweep::TSweepWorld;
using test_support::THandlerFaults;
using Problems = std::vector<std::string>;

// Each handler is raised at its first calls up to this many, then at this
// many calls spread over the rest. At 8 the sweep makes about 1,150 runs:
// about a minute natively under the sanitizers on one loaded core, split
// over the test shards by operation, and 15 seconds in the Windows build.
constexpr int kCallCap = 8;

struct TOperation {
  const char* name;
  // Brings the world to where the operation starts; no handler raises.
  void (*prepare)(TSweepWorld& world);
  void (*run)(TSweepWorld& world);
};

// The datasets open, the first customer focused and the second customer's
// order lines expanded and made.
void Opened(TSweepWorld& world) {
  world.Open();
  world.Expand(1);
}

void Nothing(TSweepWorld&) {}

void LocateCustomer(TSweepWorld& world, int32_t nr) { world.customer_data->Locate("Nr", Variant(nr), {}); }
void LocateLine(TSweepWorld& world, int32_t id) { world.line_data->Locate("Id", Variant(id), {}); }

const TOperation kOperations[] = {
    {"open the datasets", Nothing, [](TSweepWorld& world) { world.Open(); }},
    {"expand by code", Opened, [](TSweepWorld& world) { world.Expand(2); }},
    {"collapse by code", Opened, [](TSweepWorld& world) { world.customers->ChangeDetailExpanding(1, false); }},
    {"master Refresh", Opened, [](TSweepWorld& world) { world.customer_data->Refresh(); }},
    {"master posted edit",
     [](TSweepWorld& world) {
       Opened(world);
       LocateCustomer(world, 3);
     },
     [](TSweepWorld& world) {
       world.customer_data->Edit();
       world.customer_name->SetAsString("Clausen & Co");
       world.customer_data->Post();
     }},
    {"master EnableControls after a batch", Opened,
     [](TSweepWorld& world) {
       {
         TControlsDisabledScope batch(*world.customer_data);
         LocateCustomer(world, 3);
         world.customer_data->Edit();
         world.customer_sales->SetAsFloat(80.0);
         world.customer_data->Post();
         world.AddCustomer({5, "Ebert", "Bonn", 30.0});
       }
     }},
    {"detail Refresh", Opened, [](TSweepWorld& world) { world.line_data->Refresh(); }},
    {"detail posted edit",
     [](TSweepWorld& world) {
       Opened(world);
       LocateLine(world, 4);
     },
     [](TSweepWorld& world) {
       world.line_data->Edit();
       world.line_quantity->SetAsInteger(3);
       world.line_data->Post();
     }},
    {"detail EnableControls after a batch", Opened,
     [](TSweepWorld& world) {
       {
         TControlsDisabledScope batch(*world.line_data);
         world.AddLine({7, 2, "Bolzen", 4});
         world.AddLine({8, 1, "Scheiben", 50});
       }
     }},
    {"focus a record by code", Opened, [](TSweepWorld& world) { world.customers->ChangeFocusedRecordIndex(2); }},
    {"focus a row by code", Opened, [](TSweepWorld& world) { world.customers->ChangeFocusedRowIndex(3); }},
    {"dataset Next", Opened, [](TSweepWorld& world) { world.customer_data->Next(); }},
    {"dataset Locate", Opened, [](TSweepWorld& world) { LocateCustomer(world, 4); }},
    {"dataset GotoBookmark", Opened,
     [](TSweepWorld& world) {
       world.customer_data->Last();
       const TBookmark last = world.customer_data->GetBookmark();
       world.customer_data->First();
       world.customer_data->GotoBookmark(last);
     }},
    {"sort", Opened, [](TSweepWorld& world) { world.customers->ChangeSortOrder(world.customers->name, soDescending); }},
    {"filter the controller", Opened,
     [](TSweepWorld& world) {
       TlxDataFilterCriteria& filter = world.customers->Filter();
       TlxFilterChangesScope changes(filter);
       filter.AddItem(nullptr, world.customers->GetItem(world.customers->sales), fokGreater, Variant(50), "50");
       filter.SetActive(true);
     }},
    {"filter the dataset", Opened,
     [](TSweepWorld& world) {
       world.hide_customer_3 = true;
       world.customer_data->SetFiltered(true);
     }},
    {"group", Opened, [](TSweepWorld& world) { world.customers->Groups().ChangeGroupIndex(world.customers->town, 0); }},
    {"edit and post through the controller", Opened,
     [](TSweepWorld& world) {
       TCustomers& customers = *world.customers;
       customers.ChangeFocusedRecordIndex(1);
       customers.Edit();
       customers.SetEditingValue(customers.name, Variant("Berger KG"));
       customers.Post();
     }},
    {"delete a record", Opened,
     [](TSweepWorld& world) {
       world.customers->ChangeFocusedRecordIndex(1);
       world.customers->DeleteFocused();
     }},
    {"free the detail relation", Opened, [](TSweepWorld& world) { delete std::exchange(world.relation, nullptr); }},
    {"free the master controller", Opened, [](TSweepWorld& world) { world.customers.reset(); }},
    {"free the detail template", Opened,
     [](TSweepWorld& world) {
       const std::unique_ptr<TOrderLines> going = std::move(world.lines_template);
       going->AttachToMasterRelation(nullptr, false);
     }},
    {"free the master dataset", Opened, [](TSweepWorld& world) { delete std::exchange(world.customer_data, nullptr); }},
    {"free the detail dataset", Opened, [](TSweepWorld& world) { delete std::exchange(world.line_data, nullptr); }},
    {"end: controllers first", Opened,
     [](TSweepWorld& world) {
       world.FreeControllers();
       world.FreeDataSets();
     }},
    {"end: datasets first", Opened,
     [](TSweepWorld& world) {
       world.FreeDataSets();
       world.FreeControllers();
     }},
};

// The faults the sweep reaches that are being mended elsewhere. Each
// covers the problems of its operation (and handler; null for every
// handler) that contain its text; a run whose every problem is covered
// counts as failing known, and each entry must still cover a problem in some
// run, or it is reported so that it leaves this list with its mend. A row
// whose fault reads freed memory (which the address sanitizer ends the
// program for) is not run at all.
enum class TFaultShape { kFailsItsChecks, kReadsFreedMemory };
struct TKnownFault {
  const char* operation;
  const char* handler;
  const char* problem;
  TFaultShape shape;
  const char* reason;
};
// The reasons several rows share.
constexpr const char* kFailedRead =
    "a failed scroll: the dataset's cursor stays on the record whose read raised, the focus on the one before";
constexpr const char* kFocusLeftBehind =
    "a failed scroll: SyncDataSetToRecord leaves the focus behind when the dataset's move raises";
constexpr const char* kKeyedDetailReload =
    "a keyed detail's master reload: PositionMasterChain expands the focused record while the master reloads, and the "
    "reload's kept state tells that expansion again";
constexpr const char* kReloadPartWay =
    "a reload failing part-way: ReloadStorage leaves rows over records it no longer holds";
const std::vector<TKnownFault> kKnownFaults = {
    {"dataset GotoBookmark", "Kunden.OnCalcFields", "the cursor stands on", TFaultShape::kFailsItsChecks, kFailedRead},
    {"dataset Locate", "Kunden.OnCalcFields", "the cursor stands on", TFaultShape::kFailsItsChecks, kFailedRead},
    {"dataset Next", "Kunden.OnCalcFields", "the cursor stands on", TFaultShape::kFailsItsChecks, kFailedRead},
    {"focus a record by code", "Kunden.AfterScroll", "the cursor stands on", TFaultShape::kFailsItsChecks,
     kFocusLeftBehind},
    {"focus a record by code", "Kunden.OnCalcFields", "the cursor stands on", TFaultShape::kFailsItsChecks,
     kFocusLeftBehind},
    {"focus a record by code", "KundenQuelle.OnDataChange", "the cursor stands on", TFaultShape::kFailsItsChecks,
     kFocusLeftBehind},
    {"focus a row by code", "Kunden.AfterScroll", "the cursor stands on", TFaultShape::kFailsItsChecks,
     kFocusLeftBehind},
    {"focus a row by code", "Kunden.OnCalcFields", "the cursor stands on", TFaultShape::kFailsItsChecks,
     kFocusLeftBehind},
    {"focus a row by code", "KundenQuelle.OnDataChange", "the cursor stands on", TFaultShape::kFailsItsChecks,
     kFocusLeftBehind},
    {"edit and post through the controller", "Kunden.AfterScroll", "the cursor stands on", TFaultShape::kFailsItsChecks,
     kFocusLeftBehind},
    {"edit and post through the controller", "Kunden.OnCalcFields", "the cursor stands on",
     TFaultShape::kFailsItsChecks, kFocusLeftBehind},
    {"edit and post through the controller", "KundenQuelle.OnDataChange", "the cursor stands on",
     TFaultShape::kFailsItsChecks, kFocusLeftBehind},
    {"master Refresh", "Kunden.AfterScroll", "names record", TFaultShape::kFailsItsChecks, kReloadPartWay},
    {"master Refresh", "Kunden.BeforeScroll", "names record", TFaultShape::kFailsItsChecks, kReloadPartWay},
    {"master Refresh", "Kunden.OnCalcFields", "names record", TFaultShape::kFailsItsChecks, kReloadPartWay},
    {"master posted edit", "Kunden.AfterScroll", "names record", TFaultShape::kFailsItsChecks, kReloadPartWay},
    {"master posted edit", "Kunden.BeforeScroll", "names record", TFaultShape::kFailsItsChecks, kReloadPartWay},
    {"master posted edit", "Kunden.OnCalcFields", "names record", TFaultShape::kFailsItsChecks, kReloadPartWay},
    {"master EnableControls after a batch", "Kunden.AfterScroll", "names record", TFaultShape::kFailsItsChecks,
     kReloadPartWay},
    {"master EnableControls after a batch", "Kunden.BeforeScroll", "names record", TFaultShape::kFailsItsChecks,
     kReloadPartWay},
    {"master EnableControls after a batch", "Kunden.OnCalcFields", "names record", TFaultShape::kFailsItsChecks,
     kReloadPartWay},
    {"filter the dataset", "Kunden.AfterScroll", "names record", TFaultShape::kFailsItsChecks, kReloadPartWay},
    {"filter the dataset", "Kunden.BeforeScroll", "names record", TFaultShape::kFailsItsChecks, kReloadPartWay},
    {"filter the dataset", "Kunden.OnCalcFields", "names record", TFaultShape::kFailsItsChecks, kReloadPartWay},
    {"filter the dataset", "KundenQuelle.OnDataChange", "names record", TFaultShape::kFailsItsChecks, kReloadPartWay},
    {"detail Refresh", "Positionen.AfterScroll", "names record", TFaultShape::kFailsItsChecks, kReloadPartWay},
    {"detail Refresh", "Positionen.BeforeScroll", "names record", TFaultShape::kFailsItsChecks, kReloadPartWay},
    {"detail Refresh", "Positionen.OnCalcFields", "names record", TFaultShape::kFailsItsChecks, kReloadPartWay},
    {"detail posted edit", "Positionen.AfterScroll", "names record", TFaultShape::kFailsItsChecks, kReloadPartWay},
    {"detail posted edit", "Positionen.BeforeScroll", "names record", TFaultShape::kFailsItsChecks, kReloadPartWay},
    {"detail posted edit", "Positionen.OnCalcFields", "names record", TFaultShape::kFailsItsChecks, kReloadPartWay},
    {"detail EnableControls after a batch", "Positionen.AfterScroll", "names record", TFaultShape::kFailsItsChecks,
     kReloadPartWay},
    {"detail EnableControls after a batch", "Positionen.BeforeScroll", "names record", TFaultShape::kFailsItsChecks,
     kReloadPartWay},
    {"detail EnableControls after a batch", "Positionen.OnCalcFields", "names record", TFaultShape::kFailsItsChecks,
     kReloadPartWay},
    {"delete a record", "Kunden.AfterScroll", "names record", TFaultShape::kFailsItsChecks, kReloadPartWay},
    {"delete a record", "Kunden.AfterScroll", "the cursor stands on", TFaultShape::kFailsItsChecks, kFocusLeftBehind},
    {"delete a record", "Kunden.BeforeScroll", "names record", TFaultShape::kFailsItsChecks, kReloadPartWay},
    {"delete a record", "Kunden.OnCalcFields", "names record", TFaultShape::kFailsItsChecks, kReloadPartWay},
    {"delete a record", "Kunden.OnCalcFields", "the cursor stands on", TFaultShape::kFailsItsChecks, kFocusLeftBehind},
    {"delete a record", "KundenQuelle.OnDataChange", "names record", TFaultShape::kFailsItsChecks, kReloadPartWay},
    {"delete a record", "KundenQuelle.OnDataChange", "the cursor stands on", TFaultShape::kFailsItsChecks,
     kFocusLeftBehind},
    {"free the detail relation", nullptr, nullptr, TFaultShape::kReadsFreedMemory,
     "RemoveRelation stops at a raising detail reload and leaves the freed relation in its list"},
    {"open the datasets", nullptr, "expanded told again", TFaultShape::kFailsItsChecks, kKeyedDetailReload},
    {"master Refresh", nullptr, "expanded told again", TFaultShape::kFailsItsChecks, kKeyedDetailReload},
    {"master posted edit", nullptr, "expanded told again", TFaultShape::kFailsItsChecks, kKeyedDetailReload},
    {"master EnableControls after a batch", nullptr, "expanded told again", TFaultShape::kFailsItsChecks,
     kKeyedDetailReload},
    {"filter the dataset", nullptr, "expanded told again", TFaultShape::kFailsItsChecks, kKeyedDetailReload},
    {"edit and post through the controller", nullptr, "expanded told again", TFaultShape::kFailsItsChecks,
     kKeyedDetailReload},
    {"delete a record", nullptr, "expanded told again", TFaultShape::kFailsItsChecks, kKeyedDetailReload},
    {"detail Refresh", nullptr, "expanded told again", TFaultShape::kFailsItsChecks, kKeyedDetailReload},
    {"detail posted edit", nullptr, "expanded told again", TFaultShape::kFailsItsChecks, kKeyedDetailReload},
    {"detail EnableControls after a batch", nullptr, "expanded told again", TFaultShape::kFailsItsChecks,
     kKeyedDetailReload},
};

bool Covers(const TKnownFault& fault, std::string_view operation, std::string_view handler) {
  return operation == fault.operation && (fault.handler == nullptr || handler == fault.handler);
}

// The known fault that keeps every run of the row from being made, if any.
const TKnownFault* FaultNotRun(std::string_view operation, std::string_view handler) {
  for (const TKnownFault& fault : kKnownFaults)
    if (fault.shape == TFaultShape::kReadsFreedMemory && Covers(fault, operation, handler))
      return &fault;
  return nullptr;
}

// The known fault that covers `problem`, if any.
const TKnownFault* FaultCovering(std::string_view operation, std::string_view handler, std::string_view problem) {
  for (const TKnownFault& fault : kKnownFaults)
    if (fault.shape == TFaultShape::kFailsItsChecks && Covers(fault, operation, handler) &&
        problem.find(fault.problem) != std::string_view::npos)
      return &fault;
  return nullptr;
}

// Walks every row of `controller`, reads every value and text of it, and
// notes a row over a record the storage does not hold.
void CheckRows(TlxDBDataController& controller, const std::string& name, Problems& problems) {
  const int32_t records = controller.GetRecordCount();
  for (int32_t row = 0; row < controller.GetRowCount(); ++row) {
    try {
      const TlxRowInfo info = controller.GetRowInfo(row);
      if (info.RecordIndex < 0 || info.RecordIndex >= records) {
        problems.push_back(name + ": row " + std::to_string(row) + " names record " + std::to_string(info.RecordIndex) +
                           " of " + std::to_string(records));
        continue;
      }
      for (int32_t item = 0; item < controller.GetItemCount(); ++item) {
        controller.GetRowValue(info, item);
        controller.GetRowDisplayText(info, item);
      }
    } catch (const std::exception& error) {
      problems.push_back(name + ": reading row " + std::to_string(row) + " raised: " + error.what());
    }
  }
}

bool Browsing(const TDataSet* dataset) {
  return dataset != nullptr && dataset->State() == dsBrowse && !dataset->IsEmpty();
}

// The key of the controller's focused data record, or -1 with none.
int32_t FocusedKey(TlxDBDataController& controller, int32_t key_item) {
  const int32_t row = controller.FocusedRowIndex();
  const int32_t record = controller.FocusedRecordIndex();
  if (row < 0 || record < 0 || record >= controller.GetRecordCount())
    return -1;
  if (controller.GetRowInfo(row).Level < controller.Groups().GroupedItemCount())
    return -1;
  const Variant key = controller.GetValue(record, key_item);
  return key.IsNull() ? -1 : key.AsInteger();
}

void CheckDetails(TSweepWorld& world, Problems& problems) {
  TCustomers& customers = *world.customers;
  TlxDBDataRelation* relation = world.relation;
  TlxCustomDataRelationList& list = customers.RelationList();
  if (list.IndexOf(relation) != 0 || relation->RelationList() != &list || &relation->OwnerController() != &customers)
    problems.push_back("the relation and its master's list do not point at each other");
  if (world.lines_template != nullptr && (relation->DetailDataController() == world.lines_template.get()) !=
                                             (world.lines_template->GetMasterRelation() == relation))
    problems.push_back("the relation and its template do not point at each other");
  for (int32_t record = 0; record < customers.GetRecordCount(); ++record) {
    const TlxDetailObject* object = list.ReadDetailObject(record);
    TObject* link = object != nullptr ? object->LinkObjectAt(0) : nullptr;
    if (link == nullptr)
      continue;
    auto* lines = static_cast<TOrderLines*>(link);
    const std::string name = "detail of record " + std::to_string(record);
    if (lines->GetMasterRelation() != relation || lines->GetMasterRecordIndex() != record) {
      problems.push_back(name + " names another master record " + std::to_string(lines->GetMasterRecordIndex()));
      continue;
    }
    CheckRows(*lines, name, problems);
    const Variant nr = customers.GetValue(record, customers.sortkey);
    for (int32_t row = 0; row < lines->GetRowCount(); ++row) {
      const int32_t line_record = lines->GetRowInfo(row).RecordIndex;
      if (line_record < 0 || line_record >= lines->GetRecordCount())
        continue;
      if (VarToStr(lines->GetValue(line_record, lines->customer)) != VarToStr(nr))
        problems.push_back(name + " shows a line of customer " +
                           VarToStr(lines->GetValue(line_record, lines->customer)));
    }
    if (lines->DBProvider().DataSetIsCurrent() && Browsing(world.line_data)) {
      const int32_t focused = FocusedKey(*lines, lines->sortkey);
      if (focused >= 0 && focused != world.line_id->AsInteger())
        problems.push_back(name + " focuses line " + std::to_string(focused) + ", the cursor stands on line " +
                           std::to_string(world.line_id->AsInteger()));
    }
  }
}

void CheckInvariants(TSweepWorld& world, Problems& problems) {
  if (world.customers == nullptr)
    return;
  TCustomers& customers = *world.customers;
  CheckRows(customers, "customers", problems);
  if (Browsing(world.customer_data)) {
    const int32_t focused = FocusedKey(customers, customers.sortkey);
    if (focused >= 0 && focused != world.customer_nr->AsInteger())
      problems.push_back("customers focus customer " + std::to_string(focused) + ", the cursor stands on customer " +
                         std::to_string(world.customer_nr->AsInteger()));
  }
  if (world.relation != nullptr)
    CheckDetails(world, problems);
}

int32_t CountRecords(TDataSet& dataset) {
  int32_t count = 0;
  for (dataset.First(); !dataset.Eof(); dataset.Next())
    ++count;
  dataset.First();
  return count;
}

// The ordinary work after the failed operation, with every handler quiet:
// a failed edit cancelled, a reload showing every record, every value read,
// a sort by name.
void CheckOrdinaryWork(TSweepWorld& world, Problems& problems) {
  for (TDataSet* dataset : {static_cast<TDataSet*>(world.customer_data), static_cast<TDataSet*>(world.line_data)})
    if (dataset != nullptr && (dataset->State() == dsEdit || dataset->State() == dsInsert))
      dataset->Cancel();
  if (world.line_data != nullptr && world.line_data->Active())
    world.line_data->Refresh();
  if (world.customer_data == nullptr || !world.customer_data->Active() || world.customers == nullptr) {
    CheckInvariants(world, problems);
    return;
  }
  TCustomers& customers = *world.customers;
  world.customer_data->Refresh();
  world.Layout();
  const int32_t records = CountRecords(*world.customer_data);
  if (customers.GetRecordCount() != records)
    problems.push_back("after a reload the customers hold " + std::to_string(customers.GetRecordCount()) + " of " +
                       std::to_string(records) + " records");
  customers.Groups().ClearGrouping();
  customers.ChangeSortOrder(customers.name, soDescending);
  std::vector<std::string> names;
  for (int32_t row = 0; row < customers.GetRowCount(); ++row)
    names.push_back(VarToStr(customers.GetRowValue(customers.GetRowInfo(row), customers.name)));
  if (!std::is_sorted(names.rbegin(), names.rend()))
    problems.push_back("sorting by name leaves the rows out of order");
  CheckInvariants(world, problems);
}

struct TRun {
  // The errors that reached the program: the operation's caller or the
  // uncaught-error reporter.
  std::vector<std::string> errors;
  Problems problems;
  // Each handler called by the operation itself, with its calls.
  std::vector<std::pair<std::string, int>> calls;
};

// One run of `operation` in a world of its own, with `handler`'s `call`-th
// call raising (none with an empty handler).
TRun RunOperation(const TOperation& operation, THandlerFaults& faults, const std::string& handler, int call) {
  TRun run;
  std::string injected;
  bool injected_once = false;
  test_support::TReportedErrors reported;
  {
    auto world = std::make_unique<TSweepWorld>(faults);
    operation.prepare(*world);
    world->expansions_told.clear();
    faults.Reset();
    if (!handler.empty())
      faults.Arm(handler, call);
    injected = faults.InjectedText();
    try {
      // The operation, then the layout and paint a grid makes after it.
      operation.run(*world);
      world->Layout();
    } catch (const std::exception& error) {
      run.errors.push_back(error.what());
    }
    injected_once = faults.Injected();
    for (const std::string& called : faults.CalledHandlers())
      run.calls.emplace_back(called, faults.Calls(called));
    faults.Disarm();
    run.problems = std::exchange(world->problems, {});
    try {
      CheckInvariants(*world, run.problems);
      world->expansions_told.clear();
      CheckOrdinaryWork(*world, run.problems);
      const Problems in_ordinary_work = std::exchange(world->problems, {});
      run.problems.insert(run.problems.end(), in_ordinary_work.begin(), in_ordinary_work.end());
      world.reset();
    } catch (const std::exception& error) {
      run.problems.push_back(std::string("the ordinary work afterwards raised: ") + error.what());
    }
  }
  run.errors.insert(run.errors.end(), reported.Messages().begin(), reported.Messages().end());
  if (!handler.empty() && !injected_once)
    run.problems.push_back("call " + std::to_string(call) + " never came");
  const auto injected_count = std::count(run.errors.begin(), run.errors.end(), injected);
  const size_t expected = handler.empty() ? 0 : 1;
  if (static_cast<size_t>(injected_count) != expected)
    run.problems.push_back("the injected error reached the program " + std::to_string(injected_count) + " times");
  for (const std::string& error : run.errors)
    if (error != injected)
      run.problems.push_back("another error reached the program: " + error);
  return run;
}

std::string Describe(const std::string& operation, const std::string& handler, int call, const Problems& problems) {
  std::string text =
      operation + " / " + (handler.empty() ? "no handler raising" : handler) + ", call " + std::to_string(call) + ":";
  for (const std::string& problem : problems)
    text += "\n  " + problem;
  return text;
}

class DBHandlerFaultSweepTest : public ::testing::TestWithParam<TOperation> {};

TEST_P(DBHandlerFaultSweepTest, EveryHandlerRaisingAtEachCallLeavesTheDataLayerWhole) {
  const TOperation& operation = GetParam();
  THandlerFaults faults;
  test_support::TSweepTable table;

  // The clean run: nothing raises, every check holds, and each handler's
  // calls by the operation are counted.
  const TRun clean = RunOperation(operation, faults, "", 0);
  EXPECT_TRUE(clean.problems.empty()) << Describe(operation.name, "", 0, clean.problems);
  table.Add({operation.name, "(none)", 0, 1, clean.problems.empty() ? 0 : 1});

  std::set<const TKnownFault*> shown;
  for (const auto& [handler, calls] : clean.calls) {
    test_support::TSweepLine line{operation.name, handler, calls, 0, 0, {}};
    if (const TKnownFault* fault = FaultNotRun(operation.name, handler)) {
      line.note = std::string("known, not run: ") + fault->reason;
      table.Add(line);
      continue;
    }
    std::set<const TKnownFault*> known_in_row;
    for (const int call : test_support::CallsToInject(calls, kCallCap)) {
      const TRun run = RunOperation(operation, faults, handler, call);
      ++line.runs;
      if (run.problems.empty())
        continue;
      ++line.failed;
      Problems unknown;
      for (const std::string& problem : run.problems) {
        if (const TKnownFault* fault = FaultCovering(operation.name, handler, problem))
          known_in_row.insert(fault);
        else
          unknown.push_back(problem);
      }
      if (!unknown.empty())
        ADD_FAILURE() << Describe(operation.name, handler, call, unknown);
      else
        std::printf("known fault, %s\n", Describe(operation.name, handler, call, run.problems).c_str());
    }
    for (const TKnownFault* fault : known_in_row)
      line.note += std::string(line.note.empty() ? "known: " : "; ") + fault->reason;
    shown.insert(known_in_row.begin(), known_in_row.end());
    table.Add(line);
  }
  for (const TKnownFault& fault : kKnownFaults) {
    if (fault.shape != TFaultShape::kFailsItsChecks || operation.name != std::string_view(fault.operation))
      continue;
    EXPECT_TRUE(shown.contains(&fault)) << operation.name << " / " << (fault.handler ? fault.handler : "any handler")
                                        << ": the known fault no longer shows; take it out of kKnownFaults";
  }
  table.Print(stdout, operation.name);
}

INSTANTIATE_TEST_SUITE_P(Operations, DBHandlerFaultSweepTest, ::testing::ValuesIn(kOperations),
                         [](const ::testing::TestParamInfo<TOperation>& operation) {
                           std::string name;
                           for (const char c : std::string_view(operation.param.name))
                             if (std::isalnum(static_cast<unsigned char>(c)))
                               name += c;
                           return name;
                         });

}  // namespace db_handler_fault_sweep_test

namespace db_handler_fault_sweep_test {

// Every detail lets go of a relation being removed, not only those before
// the detail whose reload raised, and the list lets go of it too.
TEST(DBHandlerFaultSweepTest, EveryDetailLetsGoOfARelationBeingRemovedWhenOneDetailsReloadRaises) {
  THandlerFaults faults;
  test_support::TReportedErrors reported;
  TSweepWorld world(faults);
  world.Open();
  world.Expand(1);
  TCustomers& customers = *world.customers;
  std::vector<TlxCustomDataController*> details;
  for (int32_t record = 0; record < customers.GetRecordCount(); ++record)
    if (customers.IsDetailLinkObjectCreated(record, 0))
      details.push_back(customers.GetDetailDataController(record, 0));
  ASSERT_GE(details.size(), 2u);

  faults.Reset();
  faults.Arm("Positionsliste.OnDataChanged", 1);
  EXPECT_THROW(customers.RelationList().RemoveRelation(world.relation), Exception);
  ASSERT_TRUE(faults.Injected());
  faults.Disarm();
  // The list let go of the relation and its reload freed the details: a
  // detail still naming the relation would have read it freed here already
  // (the address sanitizer ends the run); the master reads whole.
  EXPECT_EQ(customers.RelationList().Count(), 0);
  EXPECT_FALSE(customers.IsDetailLinkObjectCreated(1, 0));
  EXPECT_TRUE(reported.Messages().empty());
}

}  // namespace db_handler_fault_sweep_test
