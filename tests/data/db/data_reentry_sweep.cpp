// The data layer's re-entry sweep: every program handler of the datasets,
// their text fields and the controllers, at each of its first calls (up to
// three) and at every call, does one of the program's actions there (a
// reload of either list, a move, an edit and post of another record, a
// cancel, a post, a delete, a close, a filter, a sort, a master row expanded
// or collapsed, the controllers freed) and then goes on or raises, or only
// raises; on the customers as the master and on an order line of a keyed
// detail, through every data operation. The runs go in-process, under the
// address and undefined-behaviour sanitizers (a read of freed memory ends
// the program, naming the run under way), each on a world that shows all a
// newly made one shows: one an earlier run passed on, put back, or a new
// one (see TKeptWorld; with LX_SWEEP_FRESH each run makes its own). A
// call past a handler's last one in its operation's clean run would act
// nowhere: it is counted as not reached and not run. After each run:
// - no handler of an operation under way ran inside itself, and no
//   controller reloaded inside its own reload;
// - at most one error was told for the operation (raised to its caller or
//   reported), and one when a handler raised: the same text met again is
//   the one failure, which the program tells once per press
//   (TUserActionScope);
// - the value written is in its own record (stored, or in the open edit of
//   that record, marked modified), or one error was told and it is in no
//   other record; a value the write's own check refused is given back;
// - a value whose write began its record's edit, as the first key does,
//   is not refused when the program's code ended that edit once and left
//   the cursor on the record (see data_reentry_sweep_checks.h);
// - no record is lost, doubled or new;
// - right after the operation the customer list shows a record when the
//   dataset holds any;
// - the dataset's state, modified mark and cursor agree with what ran; a
//   line's open edit that holds a value is the lines' view's edit; while
//   the customers' insert is open, their rows are the dataset's records in
//   its order;
// - after the next moment at rest (the loop's idle moment, then the
//   program's next navigation) each controller lists the dataset's
//   records with their values and calculated values.
// Each process prints its runs per handler, per action and per operation.
//
// The handlers are those the program sets on the datasets (Before and After
// Edit, Insert, Post, Cancel, Delete, Scroll, Open and Close, OnNewRecord,
// OnCalcFields, OnFilterRecord), on their text fields (OnValidate,
// OnChange, OnGetText, OnSetText) and on the controllers (their Before and
// After events, OnFilterRecord, OnCompare, OnDataChanged, OnRecordChanged,
// OnSortingChanged, OnGroupingChanged, the detail events and
// OnDetailHasChildren), each where the operation calls it. The dataset has
// no refresh events of its own, so none is armed there; the data sources'
// notices and the footer summary's events are counted but not armed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/db/controls_disabled_scope.h"
#include "platform/rtl/thread.h"
#include "tests/data/db/data_reentry_sweep_checks.h"
#include "tests/data/db/data_reentry_sweep_kept_world.h"
#include "tests/data/db/data_reentry_sweep_open_faults.h"
#include "tests/data/db/data_reentry_sweep_unarmed.h"
#include "tests/data/db/data_reentry_sweep_world.h"
#include "tests/support/reported_errors.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace data_reentry_sweep {

using Problems = std::vector<std::string>;

// Each handler acts at its first calls up to this many, and at every call.
constexpr int kCallCap = 3;
// The loop's idle moments one pump of messages may take at most: a reload
// that queues the next without end never rests.
constexpr int kIdleRounds = 20;

// --- the operations --------------------------------------------------------

// What the operation leaves when it ran whole: the state and the cursor's
// record.
enum class TEnd { kEditingTarget, kOnTarget, kInserting, kTargetGone, kSelectionGone, kOnNextOfTarget, kOnFirst };

// The records an operation means to act on, named by key when it acts: the
// record the user saw focused when the key was pressed, the records
// selected. The checks judge the write and the deletes by these, not by
// where the cursor stands after the program's code ran.
struct TMeant {
  int32_t written_into = -1;
  std::set<int32_t> deleted;
  // The write begins the record's edit itself, as the user's first key
  // does (see CheckValueKeptOnItsRecord).
  bool write_begins_edit = false;
};

struct TOperation {
  const char* name;
  // Brings the world, open with customer 2's order lines expanded (see
  // TKeptWorld), to where the operation starts; nothing acts yet.
  void (*prepare)(TSweepWorld& world, TSide side, TMeant& meant);
  void (*run)(TSweepWorld& world, TSide side, TMeant& meant);
  TEnd end;
  // The operation writes kTyped into the target's text field, or posts it.
  bool writes = false;
  // The operation is the customer list's only: a detail's clone has no
  // grid mode and finds its lines by their keys.
  bool master_only = false;
  // The operation is the order lines' only: it works on the master over
  // a line's edit.
  bool detail_only = false;
};

TTestDBGrid& Controller(TSweepWorld& world, TSide side) {
  TTestDBGrid* controller = ControllerOf(world, side);
  if (controller == nullptr)
    throw Exception("the sweep's world has no controller for the side");
  return *controller;
}

void FocusTarget(TSweepWorld& world, TSide side) {
  TTestDBGrid& controller = Controller(world, side);
  controller.ChangeFocusedRecordIndex(RecordOfKey(controller, TargetKey(side)));
}

void EditingTarget(TSweepWorld& world, TSide side) {
  FocusTarget(world, side);
  Controller(world, side).Edit();
}

// The side's dataset made anew and filled in one batch, its cursor on its
// first record, as a form's open fills an in-memory dataset.
void Reopen(TSweepWorld& world, TSide side) {
  TClientDataSet& dataset = *(side == TSide::kMaster ? world.customer_data : world.line_data);
  dataset.CreateDataSet();
  const TControlsDisabledScope batch(dataset);
  if (side == TSide::kMaster)
    for (const db_handler_fault_sweep::TCustomer& customer : db_handler_fault_sweep::kCustomers)
      world.AddCustomer(customer);
  else
    for (const db_handler_fault_sweep::TOrderLine& line : db_handler_fault_sweep::kOrderLines)
      world.AddLine(line);
  dataset.First();
}

// The loop's idle moments between two of the user's presses, and the
// layout the grid makes then; a queued call may have freed the view.
void BetweenPresses(TSweepWorld& world) {
  for (int round = 0; round < kIdleRounds && CheckSynchronize(); ++round)
    continue;
  world.Layout();
}

// The user's Down onto the record after the target, then a key typed into
// its text: the key's edit and the value written are for the record the
// view shows focused when the key is pressed, whatever the program's code
// did at the move. The key begins the edit as the grid's first key does
// (StartItemEdit), with the checks that start makes.
void MoveDownAndType(TSweepWorld& world, TSide side, TMeant& meant) {
  {
    TTestDBGrid& controller = Controller(world, side);
    controller.ChangeFocusedRecordIndex(RecordOfKey(controller, OtherKey(side, TargetKey(side))));
  }
  BetweenPresses(world);
  // The program freed the view meanwhile: no key comes, nothing is meant.
  TTestDBGrid* controller = ControllerOf(world, side);
  meant.written_into = -1;
  if (controller == nullptr)
    return;
  meant.written_into = controller->FocusedKey();
  controller->StartItemEdit(TextItemOf(*controller, side));
  // The edit's handlers may have refreshed the master, whose reload at the
  // edit's end frees a detail's view: the key has no view to go to.
  controller = ControllerOf(world, side);
  if (controller == nullptr) {
    meant.written_into = -1;
    return;
  }
  controller->SetEditingValue(TextItemOf(*controller, side), Variant(kTyped));
}

// The target and the record after it, the records the multi-record deletes
// select.
std::set<int32_t> SelectedKeys(TSide side) { return {TargetKey(side), OtherKey(side, TargetKey(side))}; }

// Selects the records of `keys` as the user's clicks with Ctrl held do, the
// target focused: in grid mode each row's selection takes its bookmark,
// which moves the dataset to the row and back.
void SelectRecords(TTestDBGrid& controller, const std::set<int32_t>& keys) {
  controller.ClearSelection();
  for (const int32_t key : keys)
    controller.ChangeRowSelection(controller.GetRowIndexByRecordIndex(RecordOfKey(controller, key), false), true);
}

void PrepareSelection(TSweepWorld& world, TSide side, TMeant& meant) {
  FocusTarget(world, side);
  TTestDBGrid& controller = Controller(world, side);
  controller.SetMultiSelect(true);
  meant.deleted = SelectedKeys(side);
  SelectRecords(controller, meant.deleted);
}

// The same selection on a list without record keys: its delete goes to
// each record by its position.
void PrepareSelectionByPosition(TSweepWorld& world, TSide side, TMeant& meant) {
  Controller(world, side).SetKeyFieldNames("");
  PrepareSelection(world, side, meant);
}

// Grid mode's list, multi-select, its target focused: the selection is
// made in the run, where taking each row's bookmark moves the dataset.
void PrepareGridMode(TSweepWorld& world, TSide side, TMeant& meant) {
  TTestDBGrid& controller = Controller(world, side);
  controller.DataModeController().SetGridMode(true);
  FocusTarget(world, side);
  controller.SetMultiSelect(true);
  meant.deleted = SelectedKeys(side);
}

void SelectAndDeleteInGridMode(TSweepWorld& world, TSide side, TMeant& meant) {
  TTestDBGrid& controller = Controller(world, side);
  SelectRecords(controller, meant.deleted);
  controller.DeleteSelection();
}

// The steps of the first operations, which mean the target only.
template <void (*Step)(TSweepWorld&, TSide)>
void OnTarget(TSweepWorld& world, TSide side, TMeant&) {
  Step(world, side);
}

const TOperation kOperations[] = {
    {"write through the controller", OnTarget<EditingTarget>,
     [](TSweepWorld& world, TSide side, TMeant&) {
       TTestDBGrid& controller = Controller(world, side);
       controller.SetEditingValue(TextItemOf(controller, side), Variant(kTyped));
     },
     TEnd::kEditingTarget, true},
    {"write through the dataset", OnTarget<EditingTarget>,
     [](TSweepWorld& world, TSide side, TMeant&) { TextOf(world, side)->SetText(kTyped); }, TEnd::kEditingTarget, true},
    {"Edit", OnTarget<FocusTarget>, [](TSweepWorld& world, TSide side, TMeant&) { Controller(world, side).Edit(); },
     TEnd::kEditingTarget},
    {"Post",
     [](TSweepWorld& world, TSide side, TMeant&) {
       EditingTarget(world, side);
       TextOf(world, side)->SetAsString(kTyped);
     },
     [](TSweepWorld& world, TSide side, TMeant&) { Controller(world, side).Post(); }, TEnd::kOnTarget, true},
    {"Insert", OnTarget<FocusTarget>, [](TSweepWorld& world, TSide side, TMeant&) { Controller(world, side).Insert(); },
     TEnd::kInserting},
    {"Append", OnTarget<FocusTarget>, [](TSweepWorld& world, TSide side, TMeant&) { Controller(world, side).Append(); },
     TEnd::kInserting},
    {"Delete", OnTarget<FocusTarget>,
     [](TSweepWorld& world, TSide side, TMeant&) { Controller(world, side).DeleteFocused(); }, TEnd::kTargetGone},
    {"scroll", OnTarget<FocusTarget>, [](TSweepWorld& world, TSide side, TMeant&) { DataSetOf(world, side)->Next(); },
     TEnd::kOnNextOfTarget},
    {"Refresh", OnTarget<FocusTarget>,
     [](TSweepWorld& world, TSide side, TMeant&) { DataSetOf(world, side)->Refresh(); }, TEnd::kOnTarget},
    {"Open", [](TSweepWorld& world, TSide side, TMeant&) { DataSetOf(world, side)->Close(); }, OnTarget<Reopen>,
     TEnd::kOnFirst},
    {"Down, then type", OnTarget<FocusTarget>, MoveDownAndType, TEnd::kEditingTarget, true},
    // The user's first key into the focused record's text: the write
    // begins the edit, as the grid's key does.
    {"type into the focused record",
     [](TSweepWorld& world, TSide side, TMeant& meant) {
       FocusTarget(world, side);
       meant.write_begins_edit = true;
     },
     [](TSweepWorld& world, TSide side, TMeant&) {
       TTestDBGrid& controller = Controller(world, side);
       controller.SetEditingValue(TextItemOf(controller, side), Variant(kTyped));
     },
     TEnd::kEditingTarget, true},
    {"delete the selected records", PrepareSelection,
     [](TSweepWorld& world, TSide side, TMeant&) { Controller(world, side).DeleteSelection(); }, TEnd::kSelectionGone},
    {"delete the selected records by position", PrepareSelectionByPosition,
     [](TSweepWorld& world, TSide side, TMeant&) { Controller(world, side).DeleteSelection(); }, TEnd::kSelectionGone,
     false, true},
    {"select in grid mode and delete", PrepareGridMode, SelectAndDeleteInGridMode, TEnd::kSelectionGone, false, true},
    // The master reloads while a line's typed value is open: the reload
    // frees the lines' view, so the value is posted first, or the reload
    // stops with the post's error and the view keeps editing it.
    {"Refresh the master over a line's edit",
     [](TSweepWorld& world, TSide side, TMeant&) {
       EditingTarget(world, side);
       TTestDBGrid& controller = Controller(world, side);
       controller.SetEditingValue(TextItemOf(controller, side), Variant(kTyped));
     },
     [](TSweepWorld& world, TSide, TMeant&) { world.customer_data->Refresh(); }, TEnd::kOnTarget, true, false, true},
};

// --- the program's actions -------------------------------------------------

// The calls of the handlers that post, all together.
int PostsCalled(const TActingHandlers& handlers) {
  int calls = 0;
  for (const std::string& handler : handlers.CalledHandlers())
    if (handler.ends_with("Post"))
      calls += handlers.Calls(handler);
  return calls;
}

// What the program's actions did in a run, for the checks after it.
struct TActionLog {
  bool moved = false;
  bool closed = false;
  bool cancelled = false;
  bool freed = false;
  bool filtered = false;
  // An action finished the open edit as a move finishes it (a refresh, a
  // sort, a master row expanded or collapsed): a new record nobody wrote
  // to is given up.
  bool edit_finished = false;
  // The program posted (or began and posted an edit, which on an empty
  // dataset is an insert): a new record it made there is its own.
  bool posted = false;
  // The program began a record through the dataset itself (an edit on
  // the empty dataset, which inserts where the cursor stands): the lines
  // the program adds after it stand where it puts them.
  bool placed_record = false;
  // Keys the program deleted (or asked to delete).
  std::set<int32_t> deleted;
  // What the actions raised: it leaves the handler as the handler's error.
  std::vector<std::string> errors;
  // False once the run is over, for a call the program queued.
  std::shared_ptr<bool> world_alive = std::make_shared<bool>(true);
  const TActingHandlers* handlers = nullptr;
  // Freeing the owner posted an edit or reloaded a list.
  bool freeing_posted = false;
};

struct TAction {
  const char* name;
  void (*act)(TSweepWorld& world, TSide side, TActionLog& log);
  // The action means the open insert of the operation: it is run only
  // in the inserts, where the rows are judged while it is open (see
  // CheckRowsWhileInserting).
  bool inserts_only = false;
};

void LocateKey(TSweepWorld& world, TSide side, int32_t key) {
  DataSetOf(world, side)->Locate(KeyName(side), Variant(key), {});
}

void LocateOther(TSweepWorld& world, TSide side) { LocateKey(world, side, OtherKey(side, CursorKey(world, side))); }

void HideCurrent(TSweepWorld& world, TSide side) {
  const int32_t current = CursorKey(world, side);
  if (side == TSide::kMaster)
    world.hidden_customer = current;
  else
    world.hidden_line = current;
  DataSetOf(world, side)->SetFiltered(true);
}

void ChangeExpanding(TSweepWorld& world, int32_t customer, bool expand) {
  if (world.customers == nullptr)
    return;
  const int32_t record = RecordOfKey(*world.customers, customer);
  if (record >= 0)
    world.customers->ChangeDetailExpanding(record, expand);
}

const TAction kActions[] = {
    {"Refresh its own dataset",
     [](TSweepWorld& world, TSide side, TActionLog& log) {
       log.edit_finished = true;
       DataSetOf(world, side)->Refresh();
     }},
    {"Refresh the master",
     [](TSweepWorld& world, TSide, TActionLog& log) {
       log.edit_finished = true;
       world.customer_data->Refresh();
     }},
    {"Refresh the detail", [](TSweepWorld& world, TSide, TActionLog&) { world.line_data->Refresh(); }},
    {"First",
     [](TSweepWorld& world, TSide side, TActionLog& log) {
       log.moved = true;
       DataSetOf(world, side)->First();
     }},
    {"Next",
     [](TSweepWorld& world, TSide side, TActionLog& log) {
       log.moved = true;
       DataSetOf(world, side)->Next();
     }},
    {"Locate",
     [](TSweepWorld& world, TSide side, TActionLog& log) {
       log.moved = true;
       LocateOther(world, side);
     }},
    {"Edit and Post another record",
     [](TSweepWorld& world, TSide side, TActionLog& log) {
       log.moved = true;
       log.posted = true;
       LocateOther(world, side);
       TDataSet& dataset = *DataSetOf(world, side);
       log.placed_record = log.placed_record || dataset.IsEmpty();
       dataset.Edit();
       if (side == TSide::kMaster)
         world.customer_sales->SetAsFloat(777.0);
       else
         world.line_quantity->SetAsInteger(777);
       dataset.Post();
     }},
    // While a new record is open, the program begins another at the
    // dataset's end in its place (the untouched first one is given up):
    // the dataset holds it there while it is open. A line gets a key of
    // its own: the user's line, which holds its customer's number, is
    // posted, not given up, and the program's would else repeat its key.
    // The program's line stands at the dataset's end, apart from its
    // customer's other lines, and the program appends it once.
    {"Append a record",
     [](TSweepWorld& world, TSide side, TActionLog& log) {
       TDataSet& dataset = *DataSetOf(world, side);
       if (dataset.State() != dsInsert || (side == TSide::kDetail && CursorKey(world, side) == kProgramLineKey))
         return;
       log.moved = true;
       log.posted = true;
       log.placed_record = log.placed_record || side == TSide::kDetail;
       dataset.Append();
       if (side == TSide::kDetail)
         world.line_id->SetAsInteger(kProgramLineKey);
     },
     true},
    {"Cancel",
     [](TSweepWorld& world, TSide side, TActionLog& log) {
       log.cancelled = true;
       DataSetOf(world, side)->Cancel();
     }},
    {"Post",
     [](TSweepWorld& world, TSide side, TActionLog& log) {
       log.posted = true;
       DataSetOf(world, side)->Post();
     }},
    {"Delete the current record",
     [](TSweepWorld& world, TSide side, TActionLog& log) {
       log.moved = true;
       log.deleted.insert(CursorKey(world, side));
       DataSetOf(world, side)->Delete();
     }},
    {"Close",
     [](TSweepWorld& world, TSide side, TActionLog& log) {
       log.closed = true;
       DataSetOf(world, side)->Close();
     }},
    {"filter out the current record",
     [](TSweepWorld& world, TSide side, TActionLog& log) {
       log.moved = true;
       log.filtered = true;
       HideCurrent(world, side);
     }},
    {"sort",
     [](TSweepWorld& world, TSide side, TActionLog& log) {
       log.edit_finished = true;
       if (TTestDBGrid* controller = ControllerOf(world, side))
         controller->ChangeSortOrder(TextItemOf(*controller, side), soDescending);
     }},
    {"expand a master row",
     [](TSweepWorld& world, TSide, TActionLog& log) {
       log.edit_finished = true;
       ChangeExpanding(world, 3, true);
     }},
    {"collapse the master row",
     [](TSweepWorld& world, TSide, TActionLog& log) {
       log.edit_finished = true;
       ChangeExpanding(world, 2, false);
     }},
    // As a form frees itself from its own handler: by a call queued for
    // the loop (the form's Release), the operation's edit still open.
    {"free the owner",
     [](TSweepWorld& world, TSide, TActionLog& log) {
       log.freed = true;
       TThread::Queue([&world, &log, alive = log.world_alive] {
         if (!*alive)
           return;
         const int posts = PostsCalled(*log.handlers);
         const int32_t loads = world.storage_loads;
         world.FreeControllers();
         log.freeing_posted = PostsCalled(*log.handlers) != posts || world.storage_loads != loads;
       });
     }},
};

// What an armed call does: only raise, or one of the actions and then go
// on or raise.
struct TKind {
  const TAction* action = nullptr;
  bool then_raise = false;

  std::string Name() const {
    if (action == nullptr)
      return "raise";
    return std::string(action->name) + (then_raise ? ", then raise" : ", then go on");
  }
};

std::vector<TKind> Kinds() {
  std::vector<TKind> kinds{{nullptr, true}};
  for (const TAction& action : kActions)
    for (const bool then_raise : {false, true})
      kinds.push_back({&action, then_raise});
  return kinds;
}

// --- one run ---------------------------------------------------------------

struct TInjection {
  std::string handler;
  int call = 0;
  TKind kind;
};

std::string CallName(int call) { return call == kEveryCall ? "every call" : "call " + std::to_string(call); }

// The run under way, named when a sanitizer ends the process.
std::string& RunUnderWay() {
  static std::string run;
  return run;
}

struct TRun {
  Problems problems;
  std::vector<std::pair<std::string, int>> calls;
};

// The records of a dataset: key -> text and calculated value, and the keys
// met more than once.
struct TRecords {
  std::map<int32_t, std::pair<std::string, std::string>> values;
  std::vector<int32_t> doubled;
  // Customer 2's lines that stand behind another customer's lines, apart
  // from the first of them: the detail's load, which reads its lines
  // where they stand together from the first, does not come to them.
  std::set<int32_t> apart;
};

// Reads the dataset's records as it shows them now (filtered or not) by
// display position, which neither moves the cursor nor tells the controls,
// and reads the cursor's record again after.
TRecords ReadRecords(TSweepWorld& world, TSide side) {
  TRecords records;
  TDataSet& dataset = *DataSetOf(world, side);
  if (!dataset.Active())
    return records;
  bool lines_met = false;
  bool lines_left = false;
  for (int32_t position = 0; position < dataset.DisplayCount(); ++position) {
    dataset.SelectDisplayRecord(position);
    if (side == TSide::kDetail && world.line_customer->AsInteger() != 2) {
      lines_left = lines_met;
      continue;
    }
    lines_met = true;
    if (lines_left)
      records.apart.insert(KeyOf(world, side)->AsInteger());
    const bool added = records.values
                           .try_emplace(KeyOf(world, side)->AsInteger(), TextOf(world, side)->AsString(),
                                        CalculatedOf(world, side)->AsString())
                           .second;
    if (!added)
      records.doubled.push_back(KeyOf(world, side)->AsInteger());
  }
  dataset.SelectDisplayRecord(dataset.DisplayCursor());
  return records;
}

// The records the controller lists: key -> text and calculated value.
std::map<int32_t, std::pair<std::string, std::string>> ListedRecords(TTestDBGrid& controller, TSide side,
                                                                     Problems& problems) {
  std::map<int32_t, std::pair<std::string, std::string>> listed;
  for (int32_t record = 0; record < controller.GetRecordCount(); ++record) {
    const Variant key = controller.GetValue(record, controller.sortkey);
    if (key.IsNull()) {
      problems.push_back(std::string(SideName(side)) + ": the controller lists a record without a key");
      continue;
    }
    const bool added =
        listed
            .try_emplace(key.AsInteger(), VarToStr(controller.GetValue(record, TextItemOf(controller, side))),
                         VarToStr(controller.GetValue(record, CalculatedItemOf(controller, side))))
            .second;
    if (!added)
      problems.push_back(std::string(SideName(side)) + ": the controller lists record " +
                         std::to_string(key.AsInteger()) + " twice");
  }
  return listed;
}

// The controller of the side lists the dataset's records, each with its
// text and calculated value; a calculated value a load could not read (its
// OnCalcFields raising in the run) may be empty. Customer 2's lines that
// the program itself left apart from the first of them (a line it began
// on the empty dataset, before the lines it then filled in) are not the
// detail's to find.
void CheckListed(TSweepWorld& world, TSide side, bool calculation_raised, bool lines_placed_apart, Problems& problems) {
  TTestDBGrid* controller = ControllerOf(world, side);
  TDataSet* dataset = DataSetOf(world, side);
  if (controller == nullptr || dataset == nullptr || !dataset->Active())
    return;
  if (side == TSide::kDetail && !world.customers->GetDetailExpanded(DetailMasterRecord(world)))
    return;
  const auto listed = ListedRecords(*controller, side, problems);
  const TRecords records = ReadRecords(world, side);
  const std::string name = SideName(side);
  for (const auto& [key, values] : records.values) {
    auto found = listed.find(key);
    if (found == listed.end() && lines_placed_apart && records.apart.contains(key))
      continue;
    if (found == listed.end()) {
      problems.push_back(name + ": record " + std::to_string(key) + " of the dataset is not listed at rest");
      continue;
    }
    if (found->second.first != values.first)
      problems.push_back(name + ": record " + std::to_string(key) + " is listed as \"" + found->second.first +
                         "\", the dataset holds \"" + values.first + "\"");
    if (found->second.second != values.second && !(calculation_raised && found->second.second.empty()))
      problems.push_back(name + ": record " + std::to_string(key) + "'s calculated value is listed as \"" +
                         found->second.second + "\", the dataset calculates \"" + values.second + "\"");
  }
  for (const auto& [key, values] : listed)
    if (!records.values.contains(key))
      problems.push_back(name + ": the controller lists record " + std::to_string(key) +
                         " at rest, which the dataset does not hold");
}

// What the dataset showed right after the operation.
struct TSnapshot {
  bool active = false;
  TDataSetState state = dsInactive;
  bool modified = false;
  int32_t cursor = -1;
  std::string text;
  std::string stored_text;
};

TSnapshot Snapshot(TSweepWorld& world, TSide side) {
  TSnapshot snapshot;
  TDataSet* dataset = DataSetOf(world, side);
  if (dataset == nullptr || !dataset->Active())
    return snapshot;
  snapshot.active = true;
  snapshot.state = dataset->State();
  snapshot.modified = dataset->Modified();
  snapshot.cursor = CursorKey(world, side);
  if (snapshot.cursor >= 0) {
    snapshot.text = TextOf(world, side)->AsString();
    snapshot.stored_text =
        VarToStr(dataset->Lookup(KeyName(side), Variant(snapshot.cursor), TextOf(world, side)->FieldName()));
  }
  return snapshot;
}

bool Deletes(const TOperation& operation) {
  return operation.end == TEnd::kTargetGone || operation.end == TEnd::kSelectionGone;
}

int32_t ExpectedCursor(TEnd end, TSide side, const TMeant& meant) {
  switch (end) {
    case TEnd::kEditingTarget:
    case TEnd::kOnTarget:
      return meant.written_into;
    case TEnd::kInserting:
      return kNewKey;
    case TEnd::kOnNextOfTarget:
      return TargetKey(side) + 1;
    case TEnd::kOnFirst:
      return 1;
    case TEnd::kTargetGone:
    case TEnd::kSelectionGone:
      return -1;
  }
  return -1;
}

std::string KeysText(const std::vector<int32_t>& keys) {
  std::string text;
  for (const int32_t key : keys)
    text += (text.empty() ? "" : " ") + std::to_string(key);
  return text;
}

// The keys of the controller's rows in their order, a new record without
// a key as 0.
std::vector<int32_t> RowKeys(TTestDBGrid& controller) {
  std::vector<int32_t> rows;
  for (int32_t row = 0; row < controller.GetRowCount(); ++row) {
    const Variant key = controller.GetRowValue(controller.GetRowInfo(row), controller.sortkey);
    rows.push_back(key.IsNull() ? 0 : key.AsInteger());
  }
  return rows;
}

// The keys of customer 2's lines the dataset shows, in its order, read by
// display position.
std::vector<int32_t> LinesShown(TSweepWorld& world) {
  TDataSet& dataset = *world.line_data;
  std::vector<int32_t> keys;
  for (int32_t position = 0; position < dataset.DisplayCount(); ++position) {
    dataset.SelectDisplayRecord(position);
    if (world.line_customer->AsInteger() == 2)
      keys.push_back(world.line_id->AsInteger());
  }
  dataset.SelectDisplayRecord(dataset.DisplayCursor());
  return keys;
}

// While the user's insert is open, the rows of an unsorted list are the
// dataset's records in the dataset's order, the new one among them where
// the dataset holds it, which the post stores there: the customers', and
// customer 2's lines (not one the program deleted or filtered out
// meanwhile). Checked at the insert's end, before the sweep ends it.
void CheckRowsWhileInserting(TSweepWorld& world, TSide side, Problems& problems) {
  TDataSet* dataset = DataSetOf(world, side);
  TTestDBGrid* controller = ControllerOf(world, side);
  if (dataset == nullptr || !dataset->Active() || dataset->State() != dsInsert || controller == nullptr ||
      controller->GetSortingItemCount() != 0)
    return;
  if (side == TSide::kDetail && !world.customers->GetDetailExpanded(DetailMasterRecord(world)))
    return;
  const std::vector<int32_t> rows = RowKeys(*controller);
  const std::vector<int32_t> held = side == TSide::kMaster ? KeysShown(world, side) : LinesShown(world);
  if (rows != held)
    problems.push_back(std::string(SideName(side)) + ": while the insert is open the rows show " + KeysText(rows) +
                       ", the dataset holds " + KeysText(held));
}

// A detail's open edit that holds a value is the detail view's to show
// and finish: a master reload that freed the view over it (its post
// refused) leaves a value no view shows, which the next move of the lines
// stores or drops unseen. Only the program's own freeing or closing lets
// the view go.
void CheckOpenEditHasItsView(TSweepWorld& world, TSide side, const TSnapshot& snapshot, const TActionLog& log,
                             Problems& problems) {
  if (side != TSide::kDetail || snapshot.state != dsEdit || !snapshot.modified || log.freed || log.closed)
    return;
  const TTestDBGrid* controller = ControllerOf(world, side);
  if (controller == nullptr || !controller->IsEditing())
    problems.push_back(std::string(SideName(side)) + ": the open edit of record " + std::to_string(snapshot.cursor) +
                       " holds \"" + snapshot.text + "\", and no view of the lines edits it");
}

// The state, the modified mark and the cursor agree with what ran: a
// browsing dataset is not marked modified, an open edit that holds a value
// other than its record's is (else the next move drops it without a
// word); with nothing told and no move of the program's, the cursor stands
// where the operation leaves it.
void CheckState(const TOperation& operation, TSide side, const TMeant& meant, const TSnapshot& snapshot,
                const TActionLog& log, size_t told, Problems& problems) {
  const std::string name = SideName(side);
  if (!snapshot.active) {
    if (!log.closed && !(operation.end == TEnd::kOnFirst && told == 1))
      problems.push_back(name + ": the dataset is closed, and nothing closed it");
    return;
  }
  if (snapshot.state == dsBrowse && snapshot.modified)
    problems.push_back(name + ": the dataset browses, marked modified");
  if (snapshot.state == dsEdit && !snapshot.modified && snapshot.text != snapshot.stored_text)
    problems.push_back(name + ": the open edit of record " + std::to_string(snapshot.cursor) + " holds \"" +
                       snapshot.text + "\", not marked modified: the next move drops it");
  if (told != 0 || log.moved || log.cancelled || log.closed || log.freed || !log.errors.empty())
    return;
  if (operation.end == TEnd::kInserting && log.edit_finished && snapshot.state == dsBrowse)
    return;
  const int32_t expected = ExpectedCursor(operation.end, side, meant);
  if (Deletes(operation) ? meant.deleted.contains(snapshot.cursor) : snapshot.cursor != expected)
    problems.push_back(name + ": the cursor stands on record " + std::to_string(snapshot.cursor) + " after " +
                       operation.name + ", which told nothing");
}

// The written value is in its own record or one error was told, and in no
// other record; a write its own check refused is given back.
void CheckWrittenValue(TSide side, const TOperation& operation, const TMeant& meant, const TSnapshot& snapshot,
                       const TRecords& records, const TActionLog& log, size_t told, bool write_refused,
                       Problems& problems) {
  const std::string name = SideName(side);
  const int32_t target = meant.written_into;
  const bool editing = snapshot.state == dsEdit || snapshot.state == dsInsert;
  const bool held = editing && snapshot.cursor == target && snapshot.text == kTyped;
  if (editing && snapshot.cursor != target && snapshot.text == kTyped)
    problems.push_back(name + ": the open edit of record " + std::to_string(snapshot.cursor) +
                       " holds the value written into record " + std::to_string(target));
  for (const auto& [key, values] : records.values)
    if (key != target && values.first == kTyped)
      problems.push_back(name + ": record " + std::to_string(key) + " stores the value written into record " +
                         std::to_string(target));
  auto found = records.values.find(target);
  const bool stored = found != records.values.end() && found->second.first == kTyped;
  if (write_refused && (stored || held))
    problems.push_back(name + ": the value its check refused is " + (stored ? "stored" : "kept in the open edit"));
  // With no record meant (the view went before the key, or focused none)
  // the value may be nowhere.
  if (target < 0 || told != 0 || write_refused || log.cancelled || log.closed || log.deleted.contains(target) || stored)
    return;
  if (!held || (operation.end == TEnd::kOnTarget && !log.moved))
    problems.push_back(name + ": the value written is " + (held ? "still in the open edit" : "gone") + " after " +
                       operation.name + ", and nothing was told");
}

// No record is lost, doubled or new: the keys are the first ones, less
// those the run deleted, with the new record where the run inserted one or
// the program posted a record it began (an open's half-made record its
// handler posted, an Edit on an empty dataset, which inserts).
void CheckKeys(TSide side, const TOperation& operation, const TMeant& meant, const TRecords& records,
               const TActionLog& log, size_t told, Problems& problems) {
  const std::string name = SideName(side);
  for (const int32_t key : records.doubled)
    problems.push_back(name + ": record " + std::to_string(key) + " is held twice");
  const std::vector<int32_t> first =
      side == TSide::kMaster ? std::vector<int32_t>{1, 2, 3, 4} : std::vector<int32_t>{3, 4, 5};
  // An open that failed made only the records it came to; an in-memory
  // dataset the program closed let go of its records.
  const bool made_part = (operation.end == TEnd::kOnFirst && told != 0) || log.closed;
  for (const int32_t key : made_part ? std::vector<int32_t>{} : first) {
    const bool deleted_by_operation = Deletes(operation) && meant.deleted.contains(key);
    if (!records.values.contains(key) && !deleted_by_operation && !log.deleted.contains(key))
      problems.push_back(name + ": record " + std::to_string(key) + " is lost");
  }
  for (const int32_t key : Deletes(operation) ? meant.deleted : std::set<int32_t>{})
    if (told == 0 && log.errors.empty() && !log.closed && records.values.contains(key))
      problems.push_back(name + ": record " + std::to_string(key) + ", deleted without an error, is still held");
  for (const auto& [key, values] : records.values)
    if (std::find(first.begin(), first.end(), key) == first.end() &&
        !(key == kNewKey && (operation.end == TEnd::kInserting || log.posted)) &&
        !(side == TSide::kDetail && key == kProgramLineKey && log.posted))
      problems.push_back(name + ": record " + std::to_string(key) + " is new");
}

// Ends the run's open edits and lets every filter go, the controls quiet.
void SettleDataSets(TSweepWorld& world) {
  world.hide_customer_3 = false;
  world.hidden_customer = 0;
  world.hidden_line = 0;
  for (TDataSet* dataset : {static_cast<TDataSet*>(world.customer_data), static_cast<TDataSet*>(world.line_data)}) {
    if (dataset == nullptr || !dataset->Active())
      continue;
    if (dataset->State() == dsEdit || dataset->State() == dsInsert)
      dataset->Cancel();
    if (dataset->Filtered())
      dataset->SetFiltered(false);
  }
}

// The failures told, each once: the work an operation starts can meet one
// failure more than once (a handler that raises at every call, read by the
// operation and again by the refresh that waited for it), and a press of
// the user's tells it once (TUserActionScope), known by the text's first
// paragraph (a load's report adds how many errors followed).
size_t DistinctFailures(const std::vector<std::string>& raised, const std::vector<std::string>& reported) {
  std::set<std::string> failures;
  for (const std::vector<std::string>* texts : {&raised, &reported})
    for (const std::string& text : *texts)
      failures.insert(text.substr(0, text.find("\r\n\r\n")));
  return failures.size();
}

// The loop's idle moments until nothing waits; a pump that never rests
// and a failure told more than once are problems.
void GoIdle(test_support::TReportedErrors& reported, Problems& problems) {
  const size_t told_before = reported.Messages().size();
  int rounds = 0;
  while (rounds < kIdleRounds && CheckSynchronize())
    ++rounds;
  if (rounds == kIdleRounds)
    problems.push_back("the loop's idle moment never rests: " + std::to_string(kIdleRounds) + " queued calls and more");
  // The idle moment is no press of the user's: each error it reports is
  // a box of its own.
  const size_t told = reported.Messages().size() - told_before;
  if (told > 1)
    problems.push_back("the idle moment told " + std::to_string(told) + " errors: " + reported.Messages().back());
}

// Whether the handler is the check of the write under way: refusing, it
// refuses the value.
bool ChecksTheWrite(std::string_view handler, TSide side) {
  const std::string_view field = side == TSide::kMaster ? "Kunden.Name." : "Positionen.Artikel.";
  return handler.starts_with(field) &&
         (handler.ends_with(".OnValidate") || handler.ends_with(".OnChange") || handler.ends_with(".OnSetText"));
}

// With LX_SWEEP_FRESH set, no world is kept: each run makes its own, a
// check that the kept worlds hide nothing.
bool FreshWorlds() {
  const char* fresh = std::getenv("LX_SWEEP_FRESH");
  return fresh != nullptr && *fresh != '\0';
}

TKeptWorld& KeptWorld() {
  static TKeptWorld kept;
  return kept;
}

// The run on a world that shows what a new one shows; with `keep_world`,
// a world the run leaves whole is put back for the next run.
TRun RunOnce(const TOperation& operation, TSide side, const TInjection& injection, bool keep_world) {
  TRun run;
  TKeptWorld& kept = KeptWorld();
  TActingHandlers& handlers = kept.handlers;
  TActionLog log;
  log.handlers = &handlers;
  TMeant meant;
  meant.written_into = TargetKey(side);
  if (operation.end == TEnd::kTargetGone)
    meant.deleted = {TargetKey(side)};
  test_support::TReportedErrors reported;
  std::vector<std::string> raised;
  {
    TSweepWorld* world = &kept.Opened();
    try {
      operation.prepare(*world, side, meant);
    } catch (...) {
      kept.Free();
      throw;
    }
    world->problems.clear();
    world->expansions_told.clear();
    handlers.Reset();
    if (!injection.handler.empty()) {
      std::function<void()> action;
      if (injection.kind.action != nullptr)
        action = [acted = world, act = injection.kind.action->act, side, &log] {
          try {
            act(*acted, side, log);
          } catch (const std::exception& error) {
            log.errors.push_back(error.what());
            throw;
          }
        };
      handlers.Arm(injection.handler, injection.call, std::move(action), injection.kind.then_raise);
    }
    try {
      operation.run(*world, side, meant);
      world->Layout();
    } catch (const std::exception& error) {
      raised.push_back(error.what());
    }
    const size_t told = DistinctFailures(raised, reported.Messages());
    for (const std::string& called : handlers.CalledHandlers())
      run.calls.emplace_back(called, handlers.Calls(called));
    handlers.Disarm();
    const bool handler_raised = handlers.Thrown() > 0 || !log.errors.empty();

    Problems& problems = run.problems;
    problems = handlers.Nested();
    // The program's reloads inside the operation come on top of the
    // operation's own: an expansion told once per reload is told more than
    // once in the run.
    if (injection.kind.action != nullptr)
      std::erase_if(world->problems,
                    [](const std::string& problem) { return problem.starts_with("expanded told again for record"); });
    // The world's check of an expansion told reads the record after the
    // handler's action: a handler that collapses the master row itself
    // finds it collapsed.
    if (injection.kind.action != nullptr && injection.handler.ends_with(".OnDetailExpanded") &&
        std::string_view(injection.kind.action->name) == "collapse the master row")
      std::erase_if(world->problems,
                    [](const std::string& problem) { return problem.ends_with(", which is not expanded"); });
    problems.insert(problems.end(), world->problems.begin(), world->problems.end());
    world->problems.clear();
    if (handlers.RanAway())
      problems.push_back("the handlers ran away");
    if (!injection.handler.empty() && handlers.Fired() == 0)
      problems.push_back("the armed call never came");
    if (told > 1) {
      std::string all;
      for (const std::string& error : raised)
        all += " \"" + error + "\"";
      for (const std::string& error : reported.Messages())
        all += " \"" + error + "\" (reported)";
      problems.push_back(std::to_string(told) + " errors told:" + all);
    }
    if (handler_raised && told == 0)
      problems.push_back("the handler's error was told nowhere");

    const bool write_refused = handlers.Thrown() > 0 && injection.kind.action == nullptr && operation.writes &&
                               operation.end == TEnd::kEditingTarget && ChecksTheWrite(injection.handler, side);
    const bool calculation_raised = injection.handler.ends_with(".OnCalcFields") && handler_raised;
    bool checked = false;
    try {
      const TSnapshot snapshot = Snapshot(*world, side);
      CheckState(operation, side, meant, snapshot, log, told, problems);
      CheckValueKeptOnItsRecord(meant.write_begins_edit, handlers.Fired(), log.moved || log.closed || log.freed,
                                snapshot.state == dsBrowse && snapshot.cursor == meant.written_into, raised, problems);
      CheckCustomersListedAtOnce(*world, problems);
      if (operation.end == TEnd::kInserting)
        CheckRowsWhileInserting(*world, side, problems);
      CheckOpenEditHasItsView(*world, side, snapshot, log, problems);
      // The loop's idle moment comes first, with what the run left open;
      // then the run's edits end, and the program's next navigation.
      GoIdle(reported, problems);
      if (log.freeing_posted)
        problems.push_back("freeing the owner posted its edit or reloaded");
      SettleDataSets(*world);
      if (world->customers != nullptr)
        world->customers->GotoFirst();
      for (const TSide listed : {TSide::kMaster, TSide::kDetail})
        CheckListed(*world, listed, calculation_raised, log.placed_record, problems);
      const TRecords records = ReadRecords(*world, side);
      if (operation.writes)
        CheckWrittenValue(side, operation, meant, snapshot, records, log, told, write_refused, problems);
      CheckKeys(side, operation, meant, records, log, told, problems);
      // The steps after the run are the sweep's, each an operation of its
      // own: how often they tell an expansion is the raising sweep's to
      // judge, not this one's.
      std::erase_if(world->problems,
                    [](const std::string& problem) { return problem.starts_with("expanded told again for record"); });
      problems.insert(problems.end(), world->problems.begin(), world->problems.end());
      world->problems.clear();
      checked = true;
    } catch (const std::exception& error) {
      problems.push_back(std::string("the checks after the run raised: ") + error.what());
    }
    // A run that failed, closed a dataset or freed the controllers leaves
    // a world the next run could not start from as from a new one.
    kept.AfterRun(keep_world && checked && problems.empty() && !log.closed && !log.freed && !FreshWorlds());
  }
  *log.world_alive = false;
  return run;
}

// --- the tally -------------------------------------------------------------

// The runs of this process per handler, per kind of action and per
// operation, each list summing to the total.
struct TTally {
  std::map<std::string, int> per_handler;
  std::map<std::string, int> per_action;
  std::map<std::string, int> per_operation;
  int runs = 0;
  int failed = 0;
  // The runs of the open faults' table, left out of the sweep (counted in
  // the sums above too).
  std::vector<std::string> left_out;
  // The runs of the unarmed shapes, not run (not in the sums above).
  int unarmed = 0;
  // The calls past a handler's last call in its operation's clean run,
  // where no run would act (not run, and not in the sums above).
  int not_reached = 0;
  // The operations whose runs each make a new world (their clean run
  // differed on a kept one).
  std::vector<std::string> not_kept;

  void Add(const std::string& handler, const std::string& action, const std::string& operation, bool failed_run) {
    ++per_handler[handler];
    ++per_action[action];
    ++per_operation[operation];
    ++runs;
    failed += failed_run ? 1 : 0;
  }
};

TTally& ProcessTally() {
  static TTally tally;
  return tally;
}

void PrintSums(const char* title, const std::map<std::string, int>& sums) {
  int sum = 0;
  std::printf("  runs per %s:\n", title);
  for (const auto& [name, runs] : sums) {
    std::printf("    %-58s %7d\n", name.c_str(), runs);
    sum += runs;
  }
  std::printf("  sum per %s: %d\n", title, sum);
}

class TTallyPrinter : public ::testing::Environment {
 public:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(
        [] { std::fprintf(stderr, "\nthe sweep's run under way: %s\n", RunUnderWay().c_str()); });
#endif
  }
  void TearDown() override {
    RunUnderWay() = "freeing the world the last run left";
    KeptWorld().Free();
    const TTally& tally = ProcessTally();
    std::printf("data re-entry sweep, this process: %d runs, %d failed, %zu of them open faults left out\n", tally.runs,
                tally.failed, tally.left_out.size());
    PrintSums("handler", tally.per_handler);
    PrintSums("action", tally.per_action);
    PrintSums("operation", tally.per_operation);
    std::printf("not reached (a call past the handler's last in its operation), not run: %d\n", tally.not_reached);
    std::printf("worlds made: %d; runs on a world an earlier run left, put back: %d\n", KeptWorld().Made(),
                KeptWorld().Reused());
    for (const std::string& operation : tally.not_kept)
      std::printf("runs on new worlds only (the clean run differed on a kept one): %s\n", operation.c_str());
    std::printf("runs of shapes left unarmed until the controller's mend, not run: %d\n", tally.unarmed);
    std::printf("open faults left out: %zu\n", tally.left_out.size());
    for (const std::string& run : tally.left_out)
      std::printf("  %s\n", run.c_str());
    std::fflush(stdout);
  }
};

[[maybe_unused]] ::testing::Environment* const kTallyPrinter = ::testing::AddGlobalTestEnvironment(new TTallyPrinter);

// Appends a failed run's one line to the file named by
// LX_SWEEP_FAILURES, for a list of every failed run.
void NoteFailure(const std::string& line) {
  const char* path = std::getenv("LX_SWEEP_FAILURES");
  if (path == nullptr || *path == '\0')
    return;
  if (std::FILE* file = std::fopen(path, "a")) {
    std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
  }
}

std::string FailureText(const std::string& described, const Problems& problems) {
  std::string text = described + ":";
  for (const std::string& problem : problems)
    text += "\n    " + problem;
  return text;
}

// With LX_SWEEP_ONLY set, only the runs whose description holds its text
// run: one run of a test, to reproduce it alone.
bool Chosen(const std::string& described) {
  const char* only = std::getenv("LX_SWEEP_ONLY");
  return only == nullptr || described.find(only) != std::string::npos;
}

// --- the open faults -------------------------------------------------------

// Whether the description holds the pattern's parts (split at '*') in
// their order.
bool Matches(std::string_view described, std::string_view pattern) {
  size_t from = 0;
  while (true) {
    const size_t star = pattern.find('*');
    const std::string_view part = pattern.substr(0, star);
    const size_t found = described.find(part, from);
    if (found == std::string_view::npos)
      return false;
    if (star == std::string_view::npos)
      return true;
    from = found + part.size();
    pattern.remove_prefix(star + 1);
  }
}

const TOpenFault* OpenFaultOf(const std::string& described) {
  for (const TOpenFault& fault : kOpenFaults)
    if (Matches(described, fault.run))
      return &fault;
  return nullptr;
}

bool Unarmed(const std::string& described) {
  for (const TUnarmedShape& shape : kUnarmedShapes)
    if (Matches(described, shape.run))
      return true;
  return false;
}

int OpenFaultNumber(const TOpenFault& fault) { return static_cast<int>(&fault - kOpenFaults.data()) + 1; }

// The exit code of a child whose run ended with failed checks; the
// sanitizers end a crashed one with another.
constexpr int kChecksFailed = 42;

// A fork that skips the handlers around fork(): the address sanitizer's
// lock and unlock its whole stack depot, megabytes written in the parent
// and again in the child, which costs more than a run. The sweep's
// process has one thread and holds no lock of its own when it forks.
pid_t ForkAlone() { return static_cast<pid_t>(syscall(SYS_clone, SIGCHLD, nullptr, nullptr, nullptr, 0)); }

// Runs the run alone in a child process, whose crash or failed checks end
// only the child: whether it passed. A failed run's text goes to
// LX_SWEEP_FAILURES as in the sweep's own process.
bool PassesAlone(const std::string& described, const TOperation& operation, TSide side, const TInjection& injection) {
  std::fflush(nullptr);
  const pid_t child = ForkAlone();
  if (child < 0)
    throw Exception("the sweep could not start a child process for a run");
  if (child == 0) {
    // The child's crash report would read as the sweep's own.
    if (std::freopen("/dev/null", "w", stderr) == nullptr || std::freopen("/dev/null", "w", stdout) == nullptr)
      _exit(3);
    const TRun run = RunOnce(operation, side, injection, false);
    if (!run.problems.empty())
      NoteFailure(FailureText(described, run.problems));
    _exit(run.problems.empty() ? 0 : kChecksFailed);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    continue;
  const bool finished = WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == kChecksFailed);
  if (!finished)
    NoteFailure(described + ":\n    crashed");
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// With LX_SWEEP_ALONE set, every run runs alone in a child process: a
// crash ends only its run, for a list of every failed run.
bool EachRunAlone() {
  const char* alone = std::getenv("LX_SWEEP_ALONE");
  return alone != nullptr && *alone != '\0';
}

// --- the tests -------------------------------------------------------------

struct TCase {
  const TOperation* operation;
  TSide side;
  TKind kind;
};

void PrintTo(const TCase& c, std::ostream* out) {
  *out << c.operation->name << " on " << SideName(c.side) << ", " << c.kind.Name();
}

std::vector<TCase> Cases() {
  std::vector<TCase> cases;
  for (const TOperation& operation : kOperations)
    for (const TSide side : {TSide::kMaster, TSide::kDetail})
      for (const TKind& kind : Kinds())
        if ((side == TSide::kMaster || !operation.master_only) && (side == TSide::kDetail || !operation.detail_only) &&
            !(kind.action != nullptr && kind.action->inserts_only && operation.end != TEnd::kInserting))
          cases.push_back({&operation, side, kind});
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<TCase>& info) {
  std::string name = std::string(info.param.operation->name) + " " +
                     (info.param.side == TSide::kMaster ? "master" : "detail") + " " + info.param.kind.Name();
  std::string letters;
  for (const char c : name)
    if (std::isalnum(static_cast<unsigned char>(c)))
      letters += c;
  return letters + "_" + std::to_string(info.index);
}

// The handlers the sweep arms: those of the datasets, their fields and the
// controllers, and the footer summary's OnSummary and OnAfterSummary, the
// program's code the controller runs between its recalculation and the
// edit's write. The data sources' notices and a summary item's text are
// the view's, not the data's, and run at every change: they are called
// (and counted) but not armed.
bool IsArmed(std::string_view handler) {
  if (handler == "Summen.OnSummary" || handler == "Summen.OnAfterSummary")
    return true;
  return handler.find("Quelle.") == std::string_view::npos && !handler.starts_with("Summe");
}

std::vector<int> CallsToAct(int calls) {
  std::vector<int> picked;
  for (int call = 1; call <= std::min(calls, kCallCap); ++call)
    picked.push_back(call);
  picked.push_back(kEveryCall);
  return picked;
}

class DataReentrySweepTest : public ::testing::TestWithParam<TCase> {};

// At most this many failed runs of one test are told in full; the rest are
// counted (and listed in LX_SWEEP_FAILURES).
constexpr int kFailuresTold = 3;

// The clean run of an operation on a side (nothing armed), made once per
// process: it names the handlers the operation calls, and how often. It
// runs on a new world and again on the world that run left, put back: an
// operation whose clean run calls its handlers otherwise on a kept world
// than on a new one (a state the sweep cannot read differs) runs each of
// its runs on a new world.
struct TCleanRun {
  TRun run;
  bool keeps_world = false;
};

const TCleanRun& CleanRun(const TOperation& operation, TSide side) {
  static std::map<std::pair<const TOperation*, TSide>, TCleanRun> clean_runs;
  auto [entry, added] = clean_runs.try_emplace({&operation, side});
  if (added) {
    RunUnderWay() = std::string(operation.name) + " on " + SideName(side) + ", nothing armed";
    KeptWorld().Free();
    entry->second.run = RunOnce(operation, side, {}, true);
    const TRun again = RunOnce(operation, side, {}, true);
    entry->second.keeps_world = again.calls == entry->second.run.calls && again.problems == entry->second.run.problems;
    if (!entry->second.keeps_world)
      ProcessTally().not_kept.push_back(std::string(operation.name) + " on " + SideName(side));
  }
  return entry->second;
}

TEST_P(DataReentrySweepTest, EveryHandlerActingAtEachCallLeavesTheDataWhole) {
  const TCase& c = GetParam();
  const std::string operation = std::string(c.operation->name) + " on " + SideName(c.side);
  const TCleanRun& clean_run = CleanRun(*c.operation, c.side);
  const TRun& clean = clean_run.run;
  ASSERT_TRUE(clean.problems.empty()) << operation << ", nothing armed:\n  "
                                      << ::testing::PrintToString(clean.problems);
  int failed = 0;
  for (const auto& [handler, calls] : clean.calls) {
    if (!IsArmed(handler))
      continue;
    // A call the clean run never makes acts nowhere: that run would be the
    // clean run again.
    ProcessTally().not_reached += std::max(kCallCap - calls, 0);
    for (const int call : CallsToAct(calls)) {
      const std::string described = operation + " / " + handler + ", " + CallName(call) + " / " + c.kind.Name();
      if (!Chosen(described))
        continue;
      if (Unarmed(described)) {
        ++ProcessTally().unarmed;
        continue;
      }
      RunUnderWay() = described;
      if (const TOpenFault* fault = OpenFaultOf(described)) {
        const bool passes = PassesAlone(described, *c.operation, c.side, {handler, call, c.kind});
        ProcessTally().Add(handler, c.kind.Name(), operation, passes);
        ProcessTally().left_out.push_back(described + " (" + fault->finding + ")");
        if (passes)
          ADD_FAILURE() << "open fault " << OpenFaultNumber(*fault)
                        << " passes now: take it off the list: " << described;
        failed += passes ? 1 : 0;
        continue;
      }
      if (EachRunAlone()) {
        const bool passes = PassesAlone(described, *c.operation, c.side, {handler, call, c.kind});
        ProcessTally().Add(handler, c.kind.Name(), operation, !passes);
        if (!passes && ++failed <= kFailuresTold)
          ADD_FAILURE() << described << " failed alone";
        continue;
      }
      const TRun run = RunOnce(*c.operation, c.side, {handler, call, c.kind}, clean_run.keeps_world);
      ProcessTally().Add(handler, c.kind.Name(), operation, !run.problems.empty());
      if (run.problems.empty())
        continue;
      const std::string text = FailureText(described, run.problems);
      NoteFailure(text);
      if (++failed <= kFailuresTold)
        ADD_FAILURE() << text;
    }
  }
  EXPECT_EQ(failed, 0) << operation << " / " << c.kind.Name() << ": " << failed << " runs failed";
}

INSTANTIATE_TEST_SUITE_P(Runs, DataReentrySweepTest, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace data_reentry_sweep
