// Every program handler the grid's operations call raises, one call at a
// time: a clean run of each operation on a fresh master/detail world
// counts each handler's calls, then the operation runs once more for each
// call k picked (CallsToInject, capped below), with that call raising an
// error of its own text. After each run: the error reached the program
// exactly once (the caller, the application's OnException or the reporter
// of errors no caller can take) and nothing else did; the checking heap
// stayed quiet; the grid's invariants hold; and an ordinary operation
// afterwards (draw, read every cell, expand, sort, free everything) works
// and holds them too. Each operation is a test of its own, so that the
// shards share the sweep; each prints its table of runs.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/controls_disabled_scope.h"
#include "platform/rtl/heap.h"
#include "platform/toolkit/application.h"
#include "tests/grid/sweep/grid_sweep_checks_win.h"
#include "tests/grid/sweep/grid_sweep_world_win.h"
#include "tests/support/handler_faults.h"
#include "tests/support/reported_errors.h"

namespace grid_sweep_win_test {

using grid_sweep::TProblems;
using grid_sweep::TSweepWorld;
using grid_sweep::TWorldStart;

// The calls a handler is made to raise at: every one up to the cap, past
// it the cap's number spread from the first call to the last. Drawing and
// text handlers run for every cell painted (dozens of calls a paint); the
// others rarely run more often than the cap. Measured on the Debug build
// under Wine, a run costs about 0.1 s: these caps keep the whole sweep
// within about three minutes of the Windows tests' time.
constexpr int kCallsPerHandler = 3;
constexpr int kCallsPerDrawingHandler = 2;

int CapFor(std::string_view handler) {
  for (std::string_view drawing :
       {"OnCustomDrawCell", "OnGetDataText", "OnGetDisplayText", "OnGetText", "OnCanFocusRecord"})
    if (handler.find(drawing) != std::string_view::npos)
      return kCallsPerDrawingHandler;
  return kCallsPerHandler;
}

// --- the operations ---------------------------------------------------------------

struct TOperation {
  const char* name;
  std::function<void(TSweepWorld&)> run;
  // What the operation did, checked after its clean run: the sweep's runs
  // are worth nothing if the script missed its target.
  std::function<bool(TSweepWorld&)> done;
  TWorldStart start{};
  // Brings the world where the operation starts, before anything counts.
  std::function<void(TSweepWorld&)> prepare{};
};

void PrintTo(const TOperation& operation, std::ostream* out) { *out << operation.name; }

void ClickAt(TSweepWorld& world, const std::optional<TPoint>& point, const char* what) {
  if (!point.has_value())
    throw std::runtime_error(std::string("no point on ") + what);
  world.Click(*point);
}

void FocusMasterRow(TSweepWorld& world, int32_t row) { world.master->DataController()->SetFocusedRowIndex(row); }

void EditMasterSize(TClientDataSet& files, double size) {
  files.Edit();
  files.FieldByName("Groesse")->SetAsFloat(size);
  files.Post();
}

bool Expanded(TSweepWorld& world, int32_t row) { return world.MasterRow(row)->GetExpanded(); }
bool FocusedRow(TSweepWorld& world, int32_t row) { return world.master->DataController()->FocusedRowIndex() == row; }
int32_t MasterRecords(TSweepWorld& world) { return world.master->DataController()->GetRecordCount(); }
// The size the master shows for the customer of `key`.
bool SizeShown(TSweepWorld& world, int32_t key, double size) {
  TlxCustomDataController* data = world.master->DataController();
  for (int32_t record = 0; record < data->GetRecordCount(); ++record)
    if (VarToStr(data->GetValue(record, world.nr->Index())) == std::to_string(key))
      return VarToStr(data->GetValue(record, world.groesse->Index())) == VarToStr(Variant(size));
  return false;
}
bool Always(TSweepWorld&) { return true; }

const TOperation kOperations[] = {
    {"open the datasets",
     [](TSweepWorld& world) { world.FillDataSets(); },
     [](TSweepWorld& world) { return MasterRecords(world) == TSweepWorld::kCustomers; },
     {.open = false}},
    {"close the master dataset", [](TSweepWorld& world) { world.files->cds.Close(); },
     [](TSweepWorld& world) { return MasterRecords(world) == 0; }},
    {"expand by code", [](TSweepWorld& world) { world.ExpandMasterRow(1); },
     [](TSweepWorld& world) { return Expanded(world, 1); }},
    {"collapse by code",
     [](TSweepWorld& world) {
       world.MasterRow(0)->Collapse(false);
       world.Relayout();
     },
     [](TSweepWorld& world) { return !Expanded(world, 0); }},
    {"expand by click", [](TSweepWorld& world) { ClickAt(world, world.ExpandButtonPoint(1), "row 1's button"); },
     [](TSweepWorld& world) { return Expanded(world, 1); }},
    {"collapse by click", [](TSweepWorld& world) { ClickAt(world, world.ExpandButtonPoint(0), "row 0's button"); },
     [](TSweepWorld& world) { return !Expanded(world, 0); }},
    {"expand by key",
     [](TSweepWorld& world) { world.Key(VK_ADD); },
     [](TSweepWorld& world) { return Expanded(world, 1); },
     {},
     [](TSweepWorld& world) { FocusMasterRow(world, 1); }},
    {"collapse by key",
     [](TSweepWorld& world) { world.Key(VK_SUBTRACT); },
     [](TSweepWorld& world) { return !Expanded(world, 0); },
     {},
     [](TSweepWorld& world) { FocusMasterRow(world, 0); }},
    {"refresh the master", [](TSweepWorld& world) { world.files->cds.Refresh(); },
     [](TSweepWorld& world) { return MasterRecords(world) == TSweepWorld::kCustomers && Expanded(world, 0); }},
    {"refresh the details", [](TSweepWorld& world) { world.pages->cds.Refresh(); },
     [](TSweepWorld& world) { return Expanded(world, 0); }},
    {"post a master edit", [](TSweepWorld& world) { EditMasterSize(world.files->cds, 150.0); },
     [](TSweepWorld& world) { return SizeShown(world, 1, 150.0); }},
    {"enable controls after a batch",
     [](TSweepWorld& world) {
       TClientDataSet& files = world.files->cds;
       TControlsDisabledScope batch(files);
       files.Last();
       EditMasterSize(files, 999.0);
       files.First();
     },
     [](TSweepWorld& world) { return SizeShown(world, 4, 999.0); }},
    {"focus by code", [](TSweepWorld& world) { FocusMasterRow(world, 2); },
     [](TSweepWorld& world) { return FocusedRow(world, 2); }},
    {"focus by key",
     [](TSweepWorld& world) { world.Key(VK_DOWN); },
     [](TSweepWorld& world) { return FocusedRow(world, 2); },
     {},
     [](TSweepWorld& world) { FocusMasterRow(world, 1); }},
    {"focus a detail by key",
     [](TSweepWorld& world) { world.Key(VK_DOWN); },
     [](TSweepWorld& world) { return world.grid->FocusedView() != world.master; },
     {},
     [](TSweepWorld& world) { FocusMasterRow(world, 0); }},
    {"focus by click", [](TSweepWorld& world) { ClickAt(world, world.CellPoint(2, world.datei), "row 2's file cell"); },
     [](TSweepWorld& world) { return FocusedRow(world, 2); }},
    {"scroll the dataset", [](TSweepWorld& world) { world.files->cds.Last(); },
     [](TSweepWorld& world) { return FocusedRow(world, 3); }},
    {"sort by a header click", [](TSweepWorld& world) { ClickAt(world, world.HeaderPoint(world.name), "the header"); },
     [](TSweepWorld& world) { return world.name->SortOrder() != soNone; }},
    {"filter",
     [](TSweepWorld& world) {
       TlxDataFilterCriteria& filter = world.master->DataController()->Filter();
       filter.AddItem(nullptr, world.nr, fokLess, Variant(4), "4");
     },
     [](TSweepWorld& world) { return world.master->DataController()->GetRowCount() == 3; }},
    {"group", [](TSweepWorld& world) { world.groesse->SetGroupIndex(0); },
     [](TSweepWorld& world) { return world.master->GroupedColumnCount() == 1; }},
    {"edit and post a cell",
     [](TSweepWorld& world) {
       TlxCustomDataController* data = world.master->DataController();
       data->Edit();
       data->SetEditingValue(world.groesse->Index(), Variant(555.0));
       data->Post();
     },
     [](TSweepWorld& world) { return SizeShown(world, 1, 555.0); }},
    {"delete a record",
     [](TSweepWorld& world) { world.master->DataController()->DeleteFocused(); },
     [](TSweepWorld& world) { return MasterRecords(world) == TSweepWorld::kCustomers - 1; },
     {},
     [](TSweepWorld& world) { FocusMasterRow(world, 3); }},
    {"free a column",
     [](TSweepWorld& world) {
       TlxGridDBColumn* column = std::exchange(world.groesse, nullptr);
       delete column;
     },
     [](TSweepWorld& world) { return world.master->ColumnCount() == 3; }},
    {"free a view",
     [](TSweepWorld& world) {
       TlxGridDBTableView* view = std::exchange(world.keyed_pattern, nullptr);
       delete view;
     },
     Always},
    {"free a level",
     [](TSweepWorld& world) {
       TlxGridLevel* level = std::exchange(world.keyed_level, nullptr);
       delete level;
     },
     [](TSweepWorld& world) { return world.master_level->Count() == 1; }},
    {"free the grid",
     [](TSweepWorld& world) {
       TlxGrid* grid = world.grid;
       world.ForgetGrid();
       delete grid;
     },
     Always},
    {"free a dataset", [](TSweepWorld& world) { world.pages.reset(); }, Always},
    {"free the form",
     [](TSweepWorld& world) {
       TForm* form = std::exchange(world.form, nullptr);
       world.ForgetGrid();
       form->Free();
     },
     Always},
};

// --- the shapes known and kept --------------------------------------------------------

enum class TKnown {
  // The run ends the process: not run, kept in the table.
  kSkipped,
  // The run's checks fail for a known cause: run, and a run whose every
  // problem is one a listed fault shows is counted apart.
  kFails,
};

// A known shape: a short name for the table, and its cause (or why it is
// kept).
struct TFaultCause {
  const char* name;
  const char* cause;
};

struct TKnownFault {
  // "*": every operation, or every handler of the operation (and its
  // clean run).
  const char* operation;
  const char* handler;
  TKnown known;
  // The text of the problems the fault shows as (a part of each line).
  const char* shows_as;
  const TFaultCause* reason;
};

constexpr TFaultCause kReexpansionRefused{
    "re-expansion refused",
    "a master reload asks OnDetailExpanding again for each expansion it kept; a handler that raises there "
    "refuses it as an answer of no does, and the record stays collapsed without a collapse told, as the "
    "expansion went with the reloaded records (kept as it is: programs answer the question on purpose)"};

// The operations after which the master reloads: a refresh, a posted edit
// (of the dataset or of the grid's cell), a delete, the end of a batch.
constexpr const char* kMasterReloads =
    "refresh the master|post a master edit|edit and post a cell|delete a record|enable controls after a batch";

// The rows whose checks fail by a behaviour kept on purpose, each with why.
// A pattern may name several, split by '|'.
const TKnownFault kKnownFaults[] = {
    {kMasterReloads, "masterData.OnDetailExpanding", TKnown::kFails, "do not make the expansions",
     &kReexpansionRefused},
};

// "*" matches every name, "*end" the names ending so, "start*" those
// starting so; "a|b" either.
bool Matches(std::string_view pattern, std::string_view name) {
  if (const size_t bar = pattern.find('|'); bar != std::string_view::npos)
    return Matches(pattern.substr(0, bar), name) || Matches(pattern.substr(bar + 1), name);
  if (pattern == "*")
    return true;
  if (pattern.starts_with('*'))
    return name.ends_with(pattern.substr(1));
  if (pattern.ends_with('*'))
    return name.starts_with(pattern.substr(0, pattern.size() - 1));
  return pattern == name;
}

// The listed fault that ends the process in this row, if any.
const TKnownFault* SkippedFault(std::string_view operation, std::string_view handler) {
  for (const TKnownFault& fault : kKnownFaults)
    if (fault.known == TKnown::kSkipped && Matches(fault.operation, operation) && Matches(fault.handler, handler))
      return &fault;
  return nullptr;
}

// The listed fault that shows as `problem` in this row, if any.
const TKnownFault* KnownFault(std::string_view operation, std::string_view handler, std::string_view problem) {
  for (const TKnownFault& fault : kKnownFaults)
    if (fault.known == TKnown::kFails && Matches(fault.operation, operation) && Matches(fault.handler, handler) &&
        problem.find(fault.shows_as) != std::string_view::npos)
      return &fault;
  return nullptr;
}

// The reasons of the known faults behind `problems`, when every one of
// them is known; empty when one is not (or there are none).
std::set<const TFaultCause*> KnownReasons(std::string_view operation, std::string_view handler,
                                          const TProblems& problems) {
  std::set<const TFaultCause*> reasons;
  for (const std::string& problem : problems) {
    const TKnownFault* fault = KnownFault(operation, handler, problem);
    if (fault == nullptr)
      return {};
    reasons.insert(fault->reason);
  }
  return reasons;
}

// --- one run ---------------------------------------------------------------------

int heap_faults = 0;
void CountHeapFault(HeapFault) { ++heap_faults; }

// An ordinary use of what is left: draw, lay out, expand the first two
// master rows, sort by name, draw again.
void OrdinaryOperation(TSweepWorld& world) {
  if (world.grid == nullptr)
    return;
  world.Repaint();
  if (world.master == nullptr || world.files == nullptr || !world.files->cds.Active())
    return;
  world.Relayout();
  for (int32_t row = 0; row < 2; ++row)
    if (TlxGridMasterDataRow* master_row = world.MasterRow(row))
      master_row->Expand(false);
  world.Relayout();
  if (world.name != nullptr)
    world.name->SetSortOrder(soDescending);
  world.Repaint();
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += "\n    " + line;
  return text;
}

class GridSweepTest : public ::testing::TestWithParam<TOperation> {
 protected:
  void SetUp() override {
    saved_on_exception_ = Application->OnException;
    Application->OnException = [this](TObject*, const Exception& error) { application_.push_back(error.Message()); };
    saved_heap_handler_ = SetHeapFaultHandler(&CountHeapFault);
  }

  void TearDown() override {
    SetHeapFaultHandler(saved_heap_handler_);
    Application->OnException = saved_on_exception_;
  }

  // Builds a fresh world, runs the operation with `handler`'s call `call`
  // raising (none with an empty handler) and answers what broke. The
  // handlers' calls of the operation itself are left in `faults_`'s
  // counts until the next run (`counts` gets them).
  TProblems Run(const std::string& handler, int call, std::map<std::string, int>* counts = nullptr) {
    TProblems problems;
    std::vector<std::string> errors;
    std::string injected;
    heap_faults = 0;
    application_.clear();
    {
      test_support::TReportedErrors reported;
      {
        TSweepWorld world(faults_, GetParam().start);
        if (GetParam().prepare)
          GetParam().prepare(world);
        TSweepWorld::DispatchMessages();
        if (!application_.empty() || !reported.Messages().empty())
          problems.push_back("the world's start met an error:" + Joined(application_) + Joined(reported.Messages()));
        application_.clear();
        const std::set<int32_t> expanded_before = grid_sweep::ExpandedRecords(world);
        world.detail_events.clear();
        faults_.Reset();
        if (!handler.empty()) {
          faults_.Arm(handler, call);
          injected = faults_.InjectedText();
        }
        try {
          GetParam().run(world);
        } catch (const std::exception& error) {
          errors.push_back(grid_sweep::ErrorText(error));
        }
        faults_.Disarm();
        if (handler.empty() && !GetParam().done(world))
          problems.push_back("the clean run missed what the operation does");
        if (counts != nullptr)
          for (const std::string& called : faults_.CalledHandlers())
            (*counts)[called] = faults_.Calls(called);
        if (!handler.empty() && !faults_.Injected())
          injected.clear();
        TSweepWorld::DispatchMessages();
        CheckWorld(world, expanded_before, "after the operation", problems);
        const std::set<int32_t> expanded_after = grid_sweep::ExpandedRecords(world);
        world.detail_events.clear();
        try {
          OrdinaryOperation(world);
        } catch (const std::exception& error) {
          problems.push_back("the ordinary operation afterwards raised: " + grid_sweep::ErrorText(error));
        }
        CheckWorld(world, expanded_after, "after an ordinary operation", problems);
      }
      TSweepWorld::DispatchMessages();
      errors.insert(errors.end(), application_.begin(), application_.end());
      errors.insert(errors.end(), reported.Messages().begin(), reported.Messages().end());
    }
    const std::vector<std::string> expected = injected.empty() ? std::vector<std::string>{} : std::vector{injected};
    if (errors != expected)
      problems.push_back("errors told:" + Joined(errors) + "\n  expected:" + Joined(expected));
    if (heap_faults != 0)
      problems.push_back("the checking heap reported " + std::to_string(heap_faults) + " faults");
    return problems;
  }

  static void CheckWorld(TSweepWorld& world, const std::set<int32_t>& expanded_before, const std::string& when,
                         TProblems& problems) {
    TProblems found;
    try {
      grid_sweep::CheckViews(world, found);
      grid_sweep::CheckFocusAndCursor(world, found);
      grid_sweep::CheckDetailEvents(world, expanded_before, found);
    } catch (const std::exception& error) {
      found.push_back("a check raised: " + grid_sweep::ErrorText(error));
    }
    for (const std::string& problem : found)
      problems.push_back(when + ": " + problem);
  }

  grid_sweep::TSweepModules modules_;
  test_support::THandlerFaults faults_;
  std::vector<std::string> application_;
  TExceptionEvent saved_on_exception_;
  HeapFaultHandler saved_heap_handler_ = nullptr;
};

TEST_P(GridSweepTest, EachHandlerCallRaisingLeavesTheGridWholeAndTellsTheErrorOnce) {
  const TOperation& operation = GetParam();
  test_support::TSweepTable table;
  if (const TKnownFault* fault = SkippedFault(operation.name, "")) {
    table.Add({operation.name, "(every handler)", 0, 0, 0, 0, fault->reason->name});
    table.Print(stdout, operation.name);
    GTEST_SKIP() << fault->reason->cause;
  }

  std::set<const TFaultCause*> causes;
  std::map<std::string, int> counts;
  const TProblems clean = Run("", 0, &counts);
  if (!clean.empty() && KnownReasons(operation.name, "", clean).empty())
    ADD_FAILURE() << operation.name << ", the clean run:" << Joined(clean);

  for (const auto& [handler, calls] : counts) {
    test_support::TSweepLine line{operation.name, handler, calls};
    if (const TKnownFault* fault = SkippedFault(operation.name, handler)) {
      line.note = fault->reason->name;
      causes.insert(fault->reason);
      table.Add(line);
      continue;
    }
    std::set<const TFaultCause*> reasons;
    for (int call : test_support::CallsToInject(calls, CapFor(handler))) {
      ++line.runs;
      const TProblems problems = Run(handler, call);
      if (problems.empty())
        continue;
      const std::set<const TFaultCause*> known = KnownReasons(operation.name, handler, problems);
      if (!known.empty()) {
        ++line.known;
        reasons.insert(known.begin(), known.end());
        continue;
      }
      ++line.failed;
      ADD_FAILURE() << operation.name << ", " << handler << " raising at call " << call << ":" << Joined(problems);
    }
    for (const TFaultCause* reason : reasons)
      line.note += std::string(line.note.empty() ? "" : ", ") + reason->name;
    causes.insert(reasons.begin(), reasons.end());
    table.Add(line);
  }
  table.Print(stdout, operation.name);
  for (const TFaultCause* cause : causes)
    std::printf("  %s: %s\n", cause->name, cause->cause);
}

INSTANTIATE_TEST_SUITE_P(Operations, GridSweepTest, ::testing::ValuesIn(kOperations),
                         [](const ::testing::TestParamInfo<TOperation>& param) {
                           std::string name;
                           for (const char c : std::string_view(param.param.name))
                             if (std::isalnum(static_cast<unsigned char>(c)))
                               name += c;
                           return name;
                         });

}  // namespace grid_sweep_win_test
