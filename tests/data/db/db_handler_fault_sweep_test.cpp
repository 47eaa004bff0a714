// Raises every program handler the data layer's operations call, at each of
// its calls in turn (capped), and checks after each run what a caller of the
// library relies on: the error reached the program exactly once and no other
// did; every row of every controller names a record its storage holds and
// reads, and every record a customer the dataset holds; a name written is
// stored only in its customer and only when no check of it raised; the
// selection names live rows; the focused record is the dataset's cursor
// record, and with no row focused the controller refuses an edit; the detail events
// agree with the records' expansion; relations, templates and clones point
// at each other; and the ordinary work afterwards (a reload with the handlers
// quiet, reading every value, a sort, freeing everything) works. Run under
// the address sanitizer natively, a read of freed memory ends the program.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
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
// many calls spread over the rest. At 8 the sweep makes about 1,800 runs
// (each process prints its total), split over the test shards by
// operation.
constexpr int kCallCap = 8;

struct TOperation {
  const char* name;
  // Brings the world to where the operation starts; no handler raises.
  void (*prepare)(TSweepWorld& world);
  void (*run)(TSweepWorld& world);
  // The customer whose name the operation writes, and the name: it may be
  // stored in that customer only, and only when no check of it raised (0:
  // the operation writes no name).
  int32_t typed_nr = 0;
  const char* typed_name = "";
};

// A failing operation is named by its name, not by its bytes.
void PrintTo(const TOperation& operation, std::ostream* out) { *out << operation.name; }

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
     },
     3, "Clausen & Co"},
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
     },
     2, "Berger KG"},
    {"edit and cancel through the controller", Opened,
     [](TSweepWorld& world) {
       TCustomers& customers = *world.customers;
       customers.ChangeFocusedRecordIndex(1);
       customers.Edit();
       customers.SetEditingValue(customers.name, Variant("Berger KG"));
       customers.Cancel();
     }},
    {"insert through the controller and post", Opened,
     [](TSweepWorld& world) {
       world.customers->Insert();
       world.customers->Post();
     }},
    {"append through the controller and post", Opened,
     [](TSweepWorld& world) {
       world.customers->Append();
       world.customers->Post();
     }},
    {"insert through the controller and cancel", Opened,
     [](TSweepWorld& world) {
       world.customers->Insert();
       world.customers->Cancel();
     }},
    {"detail insert and post", Opened,
     [](TSweepWorld& world) {
       TlxCustomDataController* lines = world.customers->GetDetailDataController(1, 0);
       lines->Insert();
       lines->Post();
     }},
    {"detail append and cancel", Opened,
     [](TSweepWorld& world) {
       TlxCustomDataController* lines = world.customers->GetDetailDataController(1, 0);
       lines->Append();
       lines->Cancel();
     }},
    {"delete a selection", Opened,
     [](TSweepWorld& world) {
       TCustomers& customers = *world.customers;
       customers.SetMultiSelect(true);
       customers.ChangeRowSelection(1, true);
       customers.ChangeRowSelection(2, true);
       customers.DeleteSelection();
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

// Whether the controller opens an edit when the program asks it to edit
// "the focused row"; an edit it opens is cancelled again.
bool ControllerOpensAnEdit(TCustomers& customers, TDataSet& dataset) {
  try {
    customers.Edit();
  } catch (const std::exception&) {
    return false;
  }
  const bool editing = dataset.State() == dsEdit;
  if (editing)
    customers.Cancel();
  return editing;
}

// The master's focus stands on the cursor's customer. With no row focused
// the program's edit of the focused row has no record the user sees: the
// controller must refuse it, as an edit it opens there writes into a
// record no row shows.
void CheckFocusAndCursor(TSweepWorld& world, Problems& problems) {
  TCustomers& customers = *world.customers;
  if (!Browsing(world.customer_data))
    return;
  const int32_t cursor = world.customer_nr->AsInteger();
  if (customers.FocusedRowIndex() < 0) {
    if (ControllerOpensAnEdit(customers, *world.customer_data))
      problems.push_back("customers focus no row, the cursor stands on customer " + std::to_string(cursor) +
                         " and the controller's Edit opens an edit there");
    return;
  }
  const int32_t focused = FocusedKey(customers, customers.sortkey);
  if (focused >= 0 && focused != cursor)
    problems.push_back("customers focus customer " + std::to_string(focused) + ", the cursor stands on customer " +
                       std::to_string(cursor));
}

// Each record the master holds is a customer the dataset holds (a record
// a failed insert left half-made is not), and an insert under way is the
// controller's edited row.
void CheckRecordsAgree(TSweepWorld& world, Problems& problems) {
  TCustomers& customers = *world.customers;
  TDataSet* dataset = world.customer_data;
  if (dataset == nullptr || !dataset->Active())
    return;
  if (dataset->State() == dsInsert) {
    if (!customers.IsEditing() || customers.FocusedRowIndex() < 0)
      problems.push_back("the dataset inserts a customer the controller does not show as edited");
    return;
  }
  if (dataset->State() != dsBrowse)
    return;
  for (int32_t record = 0; record < customers.GetRecordCount(); ++record) {
    const Variant nr = customers.GetValue(record, customers.sortkey);
    if (nr.IsNull() || dataset->Lookup("Nr", nr, "Nr").IsNull())
      problems.push_back("customers hold record " + std::to_string(record) + " (customer " + VarToStr(nr) +
                         ") the dataset does not");
  }
}

// The selected rows are rows the master has.
void CheckSelection(TCustomers& customers, Problems& problems) {
  for (int32_t index = 0; index < customers.GetSelectedCount(); ++index) {
    const int32_t row = customers.GetSelectedRowIndex(index);
    if (row < 0 || row >= customers.GetRowCount())
      problems.push_back("selection " + std::to_string(index) + " names row " + std::to_string(row) + " of " +
                         std::to_string(customers.GetRowCount()));
  }
}

void CheckInvariants(TSweepWorld& world, Problems& problems) {
  if (world.customers == nullptr)
    return;
  TCustomers& customers = *world.customers;
  CheckRows(customers, "customers", problems);
  CheckSelection(customers, problems);
  CheckRecordsAgree(world, problems);
  if (world.relation != nullptr)
    CheckDetails(world, problems);
  // Last: with no row focused it asks the controller for an edit.
  CheckFocusAndCursor(world, problems);
}

// The handlers whose raising refuses a value written: it must then not be
// stored.
bool ChecksTheValue(std::string_view handler) {
  for (std::string_view check : {".OnValidate", ".OnChange", ".BeforePost", ".OnBeforePost"})
    if (handler.ends_with(check))
      return true;
  return false;
}

// Those among them that refuse the write itself, not the post: the value
// written is given back, so that no working copy keeps it for a later post
// (a refused post keeps the edit open, its values with it).
bool ChecksTheWrite(std::string_view handler) {
  return handler.ends_with(".OnValidate") || handler.ends_with(".OnChange");
}

// An edit still open holds the written name only in the written customer,
// and not where a check of the write refused it.
void CheckWorkingCopy(TSweepWorld& world, const TOperation& operation, bool write_refused, Problems& problems) {
  TDataSet* customers = world.customer_data;
  if (operation.typed_nr == 0 || customers == nullptr || !customers->Active() ||
      (customers->State() != dsEdit && customers->State() != dsInsert))
    return;
  if (world.customer_name->AsString() != operation.typed_name)
    return;
  const int32_t nr = world.customer_nr->AsInteger();
  if (nr != operation.typed_nr)
    problems.push_back("the open edit of customer " + std::to_string(nr) + " holds the name written into customer " +
                       std::to_string(operation.typed_nr));
  else if (write_refused)
    problems.push_back("the open edit of customer " + std::to_string(nr) + " keeps the refused name \"" +
                       operation.typed_name + "\": a later post stores it");
}

// Each customer's stored name is its own, or none once deleted, but for
// the written customer, which may hold the name written where
// `written_may_be_stored`.
void CheckStoredNames(TSweepWorld& world, const TOperation& operation, bool written_may_be_stored, Problems& problems) {
  if (world.customer_data == nullptr || !world.customer_data->Active())
    return;
  for (const db_handler_fault_sweep::TCustomer& customer : db_handler_fault_sweep::kCustomers) {
    const Variant stored = world.customer_data->Lookup("Nr", Variant(customer.nr), "Name");
    if (stored.IsNull() || VarToStr(stored) == customer.name)
      continue;
    const std::string name = VarToStr(stored);
    if (customer.nr == operation.typed_nr && name == operation.typed_name) {
      if (!written_may_be_stored)
        problems.push_back("customer " + std::to_string(customer.nr) + " stores the name written, \"" + name +
                           "\", though a check of it raised");
      continue;
    }
    problems.push_back("customer " + std::to_string(customer.nr) + " stores \"" + name + "\"");
  }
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
  // The ordinary work is three operations, and each may tell a master
  // record's expansion once: a failed run may leave a record's expansion put
  // back (its collapse told), and the order lines' reload then positions the
  // master on the cursor's customer and expands it anew, before the master's
  // reload expands its expanded records again, as every master reload does.
  world.expansions_told.clear();
  if (world.line_data != nullptr && world.line_data->Active())
    world.line_data->Refresh();
  world.expansions_told.clear();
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

// --- the program acting at a handler's call ---------------------------------

// What the program does at an armed call in place of raising, on the
// customers or on the order lines: the data layer's share of the grid
// sweep's actions (no view to sort but the controller).
enum class TSide { kCustomers, kLines };

TDataSet* ActedDataSet(TSweepWorld& world, TSide side) {
  return side == TSide::kCustomers ? world.customer_data : world.line_data;
}

void LocateAnother(TSweepWorld& world, TSide side) {
  if (side == TSide::kCustomers)
    LocateCustomer(world, world.customer_nr->AsInteger() % 4 + 1);
  else
    LocateLine(world, world.line_id->AsInteger() % 6 + 1);
}

void HideCurrent(TSweepWorld& world, TSide side) {
  if (side == TSide::kCustomers) {
    world.hidden_customer = world.customer_nr->AsInteger();
    world.customer_data->SetFiltered(true);
    return;
  }
  const int32_t hidden = world.line_id->AsInteger();
  TIntegerField* id = world.line_id;
  world.line_data->SetOnFilterRecord([id, hidden](TDataSet*, bool& accept) { accept = id->AsInteger() != hidden; });
  world.line_data->SetFiltered(true);
}

void EditAndPostAnother(TSweepWorld& world, TSide side) {
  LocateAnother(world, side);
  TDataSet& data = *ActedDataSet(world, side);
  data.Edit();
  if (side == TSide::kCustomers)
    world.customer_sales->SetAsFloat(777.0);
  else
    world.line_quantity->SetAsInteger(777);
  data.Post();
}

void SortDescending(TSweepWorld& world, TSide side) {
  if (world.customers == nullptr)
    return;
  TCustomers& customers = *world.customers;
  if (side == TSide::kCustomers) {
    customers.ChangeSortOrder(customers.name, soDescending);
    return;
  }
  for (int32_t record = 0; record < customers.GetRecordCount(); ++record)
    if (customers.IsDetailLinkObjectCreated(record, 0)) {
      auto* lines = static_cast<TOrderLines*>(customers.GetDetailDataController(record, 0));
      lines->ChangeSortOrder(lines->article, soDescending);
    }
}

struct TProgramAction {
  const char* name;
  void (*act)(TSweepWorld& world, TSide side);
};

// A dataset closed by the program inside a write of its own ends that
// write with the closed dataset's error. False leaves the close out, to
// see the other rows while a close breaks a write again.
constexpr bool kCloseAmongTheActions = true;

const TProgramAction kProgramActions[] = {
    {"Next", [](TSweepWorld& world, TSide side) { ActedDataSet(world, side)->Next(); }},
    {"Locate another", LocateAnother},
    {"Refresh", [](TSweepWorld& world, TSide side) { ActedDataSet(world, side)->Refresh(); }},
    {"filter out the current record", HideCurrent},
    {"sort", SortDescending},
    {"delete the current record", [](TSweepWorld& world, TSide side) { ActedDataSet(world, side)->Delete(); }},
    {"edit and post another record", EditAndPostAnother},
    {"close", [](TSweepWorld& world, TSide side) { ActedDataSet(world, side)->Close(); }},
};

// An injected call: a raise, or the program's action there (then a raise
// with `then_raise`: a check that lets the program act, then refuses).
struct TInjection {
  std::string handler;
  int call = 0;
  const TProgramAction* action = nullptr;
  TSide side = TSide::kCustomers;
  bool then_raise = false;

  std::string Kind() const {
    if (action == nullptr)
      return "raise";
    return std::string(action->name) + (side == TSide::kCustomers ? " on the customers" : " on the lines") +
           (then_raise ? ", then raise" : "");
  }
};

struct TRun {
  // The errors that reached the program: the operation's caller or the
  // uncaught-error reporter.
  std::vector<std::string> errors;
  Problems problems;
  // Each handler called by the operation itself, with its calls.
  std::vector<std::pair<std::string, int>> calls;
};

// One run of `operation` in a world of its own, with the injected call
// (none with an empty handler).
TRun RunOperation(const TOperation& operation, THandlerFaults& faults, const TInjection& injection) {
  const std::string& handler = injection.handler;
  const int call = injection.call;
  TRun run;
  std::string injected;
  bool injected_once = false;
  // What the program's action met: told as the handler's error; what the
  // script's own calls met after it; whether it ended the customers' edit
  // (its move or reload posts the edit: the program stored the name).
  std::vector<std::string> action_errors;
  std::vector<std::string> script_errors;
  bool edit_ended_by_action = false;
  test_support::TReportedErrors reported;
  {
    auto world = std::make_unique<TSweepWorld>(faults);
    operation.prepare(*world);
    world->expansions_told.clear();
    faults.Reset();
    if (handler.empty()) {
    } else if (injection.action == nullptr) {
      faults.Arm(handler, call);
    } else {
      TSweepWorld* acted = world.get();
      faults.ArmAction(
          handler, call,
          [acted, &injection, &action_errors, &edit_ended_by_action] {
            if (ActedDataSet(*acted, injection.side) == nullptr)
              return;
            // The action is an operation of the program's own: its
            // reloads tell the expansions once more.
            acted->expansions_told.clear();
            TDataSet* customers = acted->customer_data;
            const bool editing = customers != nullptr && customers->State() == dsEdit;
            try {
              injection.action->act(*acted, injection.side);
            } catch (const std::exception& error) {
              action_errors.push_back(error.what());
              throw;
            }
            edit_ended_by_action = editing && (acted->customer_data == nullptr || customers->State() != dsEdit);
            acted->expansions_told.clear();
          },
          injection.then_raise);
    }
    injected = faults.InjectedText();
    try {
      // The operation, then the layout and paint a grid makes after it.
      operation.run(*world);
      world->Layout();
    } catch (const std::exception& error) {
      run.errors.push_back(error.what());
      // The script's own next call may meet the state the program's
      // action left (a Post once the action posted): told, as it is.
      if (injection.action != nullptr && error.what() != faults.InjectedText())
        script_errors.push_back(error.what());
    }
    injected_once = faults.Injected();
    for (const std::string& called : faults.CalledHandlers())
      run.calls.emplace_back(called, faults.Calls(called));
    faults.Disarm();
    run.problems = std::exchange(world->problems, {});
    // The program's reload inside the operation comes on top of the
    // operation's own (held to the end of the write it came in, told after
    // it): an expansion told once per reload is twice in the run.
    if (injection.action != nullptr)
      std::erase_if(run.problems,
                    [](const std::string& problem) { return problem.starts_with("expanded told again for record"); });
    // The handler raised: the injected error, or its action's.
    const bool handler_raised = injected_once && !edit_ended_by_action &&
                                (injection.action == nullptr || injection.then_raise || !action_errors.empty());
    try {
      CheckStoredNames(*world, operation, !(handler_raised && ChecksTheValue(handler)), run.problems);
      CheckWorkingCopy(*world, operation, handler_raised && ChecksTheWrite(handler), run.problems);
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
  // The injected error is raised where no action ran, or after one that
  // met no error of its own; an action's errors are told as they are.
  const bool raised = injected_once && (injection.action == nullptr || (injection.then_raise && action_errors.empty()));
  const auto injected_count = std::count(run.errors.begin(), run.errors.end(), injected);
  const size_t expected = raised ? 1 : 0;
  if (static_cast<size_t>(injected_count) != expected)
    run.problems.push_back("the injected error reached the program " + std::to_string(injected_count) + " times");
  for (const std::string& error : run.errors)
    if (error != injected && std::count(action_errors.begin(), action_errors.end(), error) == 0 &&
        std::count(script_errors.begin(), script_errors.end(), error) == 0)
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
  const TRun clean = RunOperation(operation, faults, {});
  EXPECT_TRUE(clean.problems.empty()) << Describe(operation.name, "", 0, clean.problems);
  table.Add({operation.name, "(none)", 0, 1, clean.problems.empty() ? 0 : 1, 0, {}, true});

  for (const auto& [handler, calls] : clean.calls) {
    test_support::TSweepLine line{operation.name, handler, calls, 0, 0, {}};
    for (const int call : test_support::CallsToInject(calls, kCallCap)) {
      const TRun run = RunOperation(operation, faults, {handler, call});
      ++line.runs;
      if (run.problems.empty())
        continue;
      ++line.failed;
      ADD_FAILURE() << Describe(operation.name, handler, call, run.problems);
    }
    table.Add(line);
    test_support::ProgramSweepTable().Add(line);
  }
  table.Print(stdout, operation.name);
}

// A test's name made of its operation's letters and digits.
std::string OperationTestName(const ::testing::TestParamInfo<TOperation>& operation) {
  std::string name;
  for (const char c : std::string_view(operation.param.name))
    if (std::isalnum(static_cast<unsigned char>(c)))
      name += c;
  return name;
}

INSTANTIATE_TEST_SUITE_P(Operations, DBHandlerFaultSweepTest, ::testing::ValuesIn(kOperations), OperationTestName);

// The program acts at each call of the checks of a written name (up to
// this many calls each): every action on the customers and on the lines,
// once going on as usual and once refusing after it.
constexpr int kActedCallCap = 2;

class DBHandlerActingSweepTest : public ::testing::TestWithParam<TOperation> {};

TEST_P(DBHandlerActingSweepTest, TheProgramActingAtEachCheckOfAWrittenNameLeavesItInItsCustomer) {
  const TOperation& operation = GetParam();
  THandlerFaults faults;
  test_support::TSweepTable table;
  const TRun clean = RunOperation(operation, faults, {});
  EXPECT_TRUE(clean.problems.empty()) << Describe(operation.name, "", 0, clean.problems);
  for (const auto& [handler, calls] : clean.calls) {
    if (!ChecksTheValue(handler))
      continue;
    for (const TProgramAction& action : kProgramActions) {
      if (!kCloseAmongTheActions && std::string_view(action.name) == "close")
        continue;
      for (const TSide side : {TSide::kCustomers, TSide::kLines})
        for (const bool then_raise : {false, true}) {
          const TInjection probe{handler, 0, &action, side, then_raise};
          test_support::TSweepLine line{operation.name, handler, calls, 0, 0, {}};
          line.kind = probe.Kind();
          for (const int call : test_support::CallsToInject(calls, kActedCallCap)) {
            const TRun run = RunOperation(operation, faults, {handler, call, &action, side, then_raise});
            ++line.runs;
            if (run.problems.empty())
              continue;
            ++line.failed;
            ADD_FAILURE() << Describe(operation.name, handler, call, run.problems) << "\n  (" << line.kind << ")";
          }
          table.Add(line);
          test_support::ProgramSweepTable().Add(line);
        }
    }
  }
  table.Print(stdout, std::string(operation.name) + ", the program acting");
}

std::vector<TOperation> WritingOperations() {
  std::vector<TOperation> writing;
  std::copy_if(std::begin(kOperations), std::end(kOperations), std::back_inserter(writing),
               [](const TOperation& operation) { return operation.typed_nr != 0; });
  return writing;
}

INSTANTIATE_TEST_SUITE_P(Operations, DBHandlerActingSweepTest, ::testing::ValuesIn(WritingOperations()),
                         OperationTestName);

[[maybe_unused]] ::testing::Environment* const kProgramTotal =
    ::testing::AddGlobalTestEnvironment(new test_support::TSweepTotalPrinter("data sweep"));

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
  // A relation taken out of its list is its remover's to free.
  delete std::exchange(world.relation, nullptr);
}

}  // namespace db_handler_fault_sweep_test

namespace db_handler_fault_sweep_test {

// A master reload expands again each record it kept expanded, also those
// after a record whose detail fails to load: that record's expansion is put
// back (its collapse told), the others' stay, each told once.
TEST(DBHandlerFaultSweepTest, AMasterReloadKeepsEveryExpansionPastADetailThatFailsToLoad) {
  THandlerFaults faults;
  test_support::TReportedErrors reported;
  TSweepWorld world(faults);
  world.Open();
  world.Expand(1);
  TCustomers& customers = *world.customers;
  ASSERT_TRUE(customers.GetDetailExpanded(0));
  ASSERT_TRUE(customers.GetDetailExpanded(1));

  world.expansions_told.clear();
  faults.Reset();
  faults.Arm("Positionen.OnCalcFields", 1);
  std::vector<std::string> errors;
  try {
    world.customer_data->Refresh();
    world.Layout();
  } catch (const Exception& error) {
    errors.push_back(error.Message());
  }
  ASSERT_TRUE(faults.Injected());
  const std::string injected = faults.InjectedText();
  faults.Disarm();
  EXPECT_EQ(errors, std::vector<std::string>{injected});
  EXPECT_TRUE(reported.Messages().empty());
  EXPECT_FALSE(customers.GetDetailExpanded(0)) << "the failing detail's expansion is put back";
  EXPECT_TRUE(customers.GetDetailExpanded(1)) << "the next record stays expanded";
  EXPECT_TRUE(customers.IsDetailLinkObjectCreated(1, 0));
  EXPECT_EQ(world.expansions_told, (std::map<int32_t, int32_t>{{0, 1}, {1, 1}}));
  EXPECT_TRUE(world.problems.empty()) << (world.problems.empty() ? "" : world.problems.front());
}

}  // namespace db_handler_fault_sweep_test
