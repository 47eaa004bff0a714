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
  for (std::string_view drawing : {"OnCustomDrawCell", "OnGetDisplayText", "OnGetText", "OnCanFocusRecord"})
    if (handler.find(drawing) != std::string_view::npos)
      return kCallsPerDrawingHandler;
  return kCallsPerHandler;
}

// --- the operations ---------------------------------------------------------------

struct TOperation {
  const char* name;
  std::function<void(TSweepWorld&)> run;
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

const TOperation kOperations[] = {
    {"open the datasets", [](TSweepWorld& world) { world.FillDataSets(); }, {.open = false}},
    {"close the master dataset", [](TSweepWorld& world) { world.files->cds.Close(); }},
    {"expand by code", [](TSweepWorld& world) { world.ExpandMasterRow(1); }},
    {"collapse by code",
     [](TSweepWorld& world) {
       world.MasterRow(0)->Collapse(false);
       world.Relayout();
     }},
    {"expand by click", [](TSweepWorld& world) { ClickAt(world, world.ExpandButtonPoint(1), "row 1's button"); }},
    {"collapse by click", [](TSweepWorld& world) { ClickAt(world, world.ExpandButtonPoint(0), "row 0's button"); }},
    {"expand by key", [](TSweepWorld& world) { world.Key(VK_RIGHT); }, {},
     [](TSweepWorld& world) { FocusMasterRow(world, 1); }},
    {"collapse by key", [](TSweepWorld& world) { world.Key(VK_LEFT); }, {},
     [](TSweepWorld& world) { FocusMasterRow(world, 0); }},
    {"refresh the master", [](TSweepWorld& world) { world.files->cds.Refresh(); }},
    {"refresh the details", [](TSweepWorld& world) { world.pages->cds.Refresh(); }},
    {"post a master edit", [](TSweepWorld& world) { EditMasterSize(world.files->cds, 150.0); }},
    {"enable controls after a batch",
     [](TSweepWorld& world) {
       TClientDataSet& files = world.files->cds;
       files.DisableControls();
       files.Last();
       EditMasterSize(files, 999.0);
       files.First();
       files.EnableControls();
     }},
    {"focus by code", [](TSweepWorld& world) { FocusMasterRow(world, 2); }},
    {"focus by key", [](TSweepWorld& world) { world.Key(VK_END); }},
    {"focus by click",
     [](TSweepWorld& world) { ClickAt(world, world.CellPoint(2, world.datei), "row 2's file cell"); }},
    {"scroll the dataset", [](TSweepWorld& world) { world.files->cds.Last(); }},
    {"sort by a header click", [](TSweepWorld& world) { ClickAt(world, world.HeaderPoint(world.name), "the header"); }},
    {"filter",
     [](TSweepWorld& world) {
       TlxDataFilterCriteria& filter = world.master->DataController()->Filter();
       filter.AddItem(nullptr, world.nr, fokLess, Variant(4), "4");
     }},
    {"group", [](TSweepWorld& world) { world.groesse->SetGroupIndex(0); }},
    {"edit and post a cell",
     [](TSweepWorld& world) {
       TlxCustomDataController* data = world.master->DataController();
       data->Edit();
       data->SetEditingValue(world.groesse->Index(), Variant(555.0));
       data->Post();
     }},
    {"delete a record", [](TSweepWorld& world) { world.master->DataController()->DeleteFocused(); }, {},
     [](TSweepWorld& world) { FocusMasterRow(world, 3); }},
    {"free a column",
     [](TSweepWorld& world) {
       TlxGridDBColumn* column = std::exchange(world.groesse, nullptr);
       delete column;
     }},
    {"free a view",
     [](TSweepWorld& world) {
       TlxGridDBTableView* view = std::exchange(world.keyed_pattern, nullptr);
       delete view;
     }},
    {"free a level",
     [](TSweepWorld& world) {
       TlxGridLevel* level = std::exchange(world.keyed_level, nullptr);
       delete level;
     }},
    {"free the grid",
     [](TSweepWorld& world) {
       TlxGrid* grid = world.grid;
       world.ForgetGrid();
       delete grid;
     }},
    {"free a dataset", [](TSweepWorld& world) { world.pages.reset(); }},
    {"free the form",
     [](TSweepWorld& world) {
       TForm* form = std::exchange(world.form, nullptr);
       world.ForgetGrid();
       form->Free();
     }},
};

// --- the faults known and being mended --------------------------------------------

enum class TKnown {
  // The run ends the process: not run, kept in the table.
  kSkipped,
  // The run's checks fail for a known cause: run, its failures counted
  // apart.
  kFails,
};

struct TKnownFault {
  const char* operation;
  // "*": every handler of the operation, and its clean run.
  const char* handler;
  TKnown known;
  const char* reason;
};

// The rows that meet faults being mended elsewhere. Emptied as the mends
// come in: a row listed here that no longer fails is said in the table.
const TKnownFault kKnownFaults[] = {
    {"free the grid", "*", TKnown::kSkipped,
     "~TlxCustomGrid: root_level_ is null while the old root frees the detail level; a relation's removal "
     "reaches TlxCustomGrid::DataChanged -> RootLevelOptions and reads it (page fault)"},
};

const TKnownFault* KnownFault(std::string_view operation, std::string_view handler) {
  for (const TKnownFault& fault : kKnownFaults)
    if (operation == fault.operation && (std::string_view(fault.handler) == "*" || handler == fault.handler))
      return &fault;
  return nullptr;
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

  test_support::THandlerFaults faults_;
  std::vector<std::string> application_;
  TExceptionEvent saved_on_exception_;
  HeapFaultHandler saved_heap_handler_ = nullptr;
};

TEST_P(GridSweepTest, EachHandlerCallRaisingLeavesTheGridWholeAndTellsTheErrorOnce) {
  const TOperation& operation = GetParam();
  test_support::TSweepTable table;
  if (const TKnownFault* fault = KnownFault(operation.name, ""); fault != nullptr && fault->known == TKnown::kSkipped) {
    table.Add({operation.name, "(every handler)", 0, 0, 0, 0, fault->reason});
    table.Print(stdout, operation.name);
    GTEST_SKIP() << fault->reason;
  }

  std::map<std::string, int> counts;
  const TProblems clean = Run("", 0, &counts);
  EXPECT_TRUE(clean.empty()) << "the clean run:" << Joined(clean);

  for (const auto& [handler, calls] : counts) {
    test_support::TSweepLine line{operation.name, handler, calls};
    const TKnownFault* fault = KnownFault(operation.name, handler);
    if (fault != nullptr && fault->known == TKnown::kSkipped) {
      line.note = fault->reason;
      table.Add(line);
      continue;
    }
    for (int call : test_support::CallsToInject(calls, CapFor(handler))) {
      ++line.runs;
      const TProblems problems = Run(handler, call);
      if (problems.empty())
        continue;
      if (fault != nullptr) {
        ++line.known;
        continue;
      }
      ++line.failed;
      ADD_FAILURE() << operation.name << ", " << handler << " raising at call " << call << ":" << Joined(problems);
    }
    if (fault != nullptr)
      line.note = line.known != 0 ? fault->reason : "listed as known, but no run failed";
    table.Add(line);
  }
  table.Print(stdout, operation.name);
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
