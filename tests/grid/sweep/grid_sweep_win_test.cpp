// Every program handler the grid's operations call raises, one call at a
// time: a clean run of each operation on a fresh master/detail world
// counts each handler's calls, then the operation runs once more for each
// call k picked (CallsToInject, capped below), with that call raising an
// error of its own text; the grid is painted inside the armed part, so
// that a code-only operation's drawing handlers raise too. After each run:
// the armed call came; the error reached the program exactly once (the
// caller, the application's OnException or the reporter of errors no
// caller can take: one failed leave of a cell is one report) and nothing
// else did; the checking heap stayed quiet; a typed value is stored only
// in the customer it was typed for, and only when no check of it raised;
// the grid's invariants hold (the checks' header names them) and the
// master lists every customer at once, with its calculated name; a refused
// value is left in no working copy, and a detail's open edit is posted,
// kept or refused by a check of it, never dropped, whatever else was told;
// and an ordinary operation afterwards (draw, read every cell, expand,
// sort, go into a detail by Down and by a click and type there, click a
// check box that cannot be edited, free everything) works, finds every
// customer and holds them too; at the end every record of both datasets is
// read field by field for the typed value. A second sweep makes the
// program act at a handler's call in place of raising
// (grid_sweep_acting_win.h: every handler, calls 1 and 2, every action on
// both sides by every way, and a few handlers acting at every call), in
// the in-place editor's leaves and the work on a detail's line, with the
// same checks and those of the acting itself (no check called again inside
// the program's action at it, no handler asked without end, nothing handed
// to the loop left waiting). Each operation is a test of its own (the
// acting sweep's, one per way), so that the shards share the sweep; each
// prints its table of runs, and each process its totals, by operation and
// by kind, and the acting runs by handler, action, way, side and
// operation.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <functional>
#include <iterator>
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
#include "platform/db/db_errors.h"
#include "platform/rtl/heap.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/application.h"
#include "editors/core/edit_control_win.h"
#include "grid/framework/grid_strings.h"
#include "grid/record_view/grid_editing_controller_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "tests/grid/grid_row_selection_win.h"
#include "tests/grid/sweep/grid_sweep_acting_win.h"
#include "tests/grid/sweep/grid_sweep_actions_win.h"
#include "tests/grid/sweep/grid_sweep_checks_win.h"
#include "tests/grid/sweep/grid_sweep_typed_checks_win.h"
#include "tests/grid/sweep/grid_sweep_world_win.h"
#include "tests/support/handler_faults.h"
#include "tests/support/input.h"
#include "tests/support/reported_errors.h"
#include "ui/foundation/controls/control_scroll_bar_win.h"

namespace {

// The data controller's refusal of a value whose edit the program's code
// left or ended while it began.
constexpr char kValueOfLeftEditRefused[] =
    "Das Programm hat den Datensatz inzwischen verschoben oder die Bearbeitung beendet; der Wert wird nicht "
    "übernommen.";

// The system swallows an access violation inside a window procedure it
// calls back (a paint, a timer), unwinding past the frames of the library
// without their destructors: a run would go on over what the crash left.
// The sweep ends the program there instead, with the addresses of the
// frames that crashed, for addr2line.
// Only the program's own code counts: the system's may probe memory under
// a handler of its own.
bool InProgramImage(const void* address) {
  const auto* image = reinterpret_cast<const BYTE*>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
  const auto* at = static_cast<const BYTE*>(address);
  return at >= image && at < image + nt->OptionalHeader.SizeOfImage;
}

LONG CALLBACK EndAtAccessViolation(EXCEPTION_POINTERS* exception) {
  if (exception->ExceptionRecord->ExceptionCode != EXCEPTION_ACCESS_VIOLATION ||
      !InProgramImage(exception->ExceptionRecord->ExceptionAddress))
    return EXCEPTION_CONTINUE_SEARCH;
  void* frames[48];
  const USHORT count = RtlCaptureStackBackTrace(0, 48, frames, nullptr);
  std::fprintf(stderr, "access violation at %p; frames:", exception->ExceptionRecord->ExceptionAddress);
  for (USHORT i = 0; i < count; ++i)
    std::fprintf(stderr, " %p", frames[i]);
  std::fprintf(stderr, "\n");
  std::fflush(stderr);
  TerminateProcess(GetCurrentProcess(), 3);
  return EXCEPTION_CONTINUE_SEARCH;
}

[[maybe_unused]] const PVOID kEndAtAccessViolation = AddVectoredExceptionHandler(1, EndAtAccessViolation);

}  // namespace

#include "tests/grid/sweep/grid_sweep_operations_win.h"

namespace grid_sweep_win_test {

// --- one run ---------------------------------------------------------------------

int heap_faults = 0;
void CountHeapFault(HeapFault) { ++heap_faults; }

// An ordinary use of what is left: draw it whole, expand the first two
// master rows, lay out, sort by name, draw what that changed, and the
// user's next press on the grid (Shift, which moves nothing), which loads
// whole a list that a handler refusing every move left part-way.
void OrdinaryOperation(TSweepWorld& world) {
  if (world.grid == nullptr)
    return;
  world.Repaint();
  if (world.master == nullptr || world.files == nullptr || !world.files->cds.Active())
    return;
  for (int32_t row = 0; row < 2; ++row)
    if (TlxGridMasterDataRow* master_row = world.MasterRow(row))
      master_row->Expand(false);
  world.Relayout();
  if (world.name != nullptr)
    world.name->SetSortOrder(soDescending);
  TSweepWorld::DispatchMessages();
  if (world.grid != nullptr && world.master != nullptr && world.Site() != nullptr)
    world.Key(VK_SHIFT);
}

// The detail master row `row` shows, when it shows one.
TlxGridTableView* ShownDetail(TSweepWorld& world, int32_t row) {
  if (world.master == nullptr || world.MasterRow(row) == nullptr)
    return nullptr;
  return grid_pages_detail::DetailOf(*world.master, row);
}

// A point on row `row`'s first cell of a detail, in the detail's window.
std::optional<TPoint> DetailCellPoint(TlxGridTableView& detail, int32_t row) {
  auto* info = static_cast<TlxGridTableViewInfo*>(static_cast<TlxCustomGridView&>(detail).ViewInfo());
  TlxGridRowsViewInfo* rows = info->RowsViewInfo();
  auto* layout = dynamic_cast<TlxGridDataRowViewInfo*>(rows->ExistingItem(rows->ItemIndexOf(row)));
  if (layout == nullptr || detail.ColumnCount() == 0)
    return std::nullopt;
  TlxGridTableDataCellViewInfo* cell = layout->GetCellViewInfoByItem(detail.Columns(0));
  return cell != nullptr ? TSweepWorld::Centre(cell->BoundsRect) : std::nullopt;
}

// What the user typed into a detail line in the ordinary work, and where.
struct TDetailTyping {
  const char* text;
  double page = 0;
};

// How the ordinary work enters a detail.
enum class TDetailEntry { kByDown, kByClick };

// The user's next work goes into a detail: into master row 0's by Down
// from the row, or into master row 1's by a click on its second line; a
// text typed over the line's name and the line left by Down. The pages
// typed into, by their size (none where no detail was there to enter: the
// master's rows or the pages gone).
std::vector<TDetailTyping> WorkInTheDetails(TSweepWorld& world, TDetailEntry entry) {
  std::vector<TDetailTyping> typed;
  if (world.master == nullptr || world.pages == nullptr || !world.pages->cds.Active() || world.files == nullptr ||
      !world.files->cds.Active())
    return typed;
  auto type_and_leave = [&](TlxGridTableView& detail, const char* text) {
    TlxCustomDataController* data = detail.DataController();
    const int32_t record = data->FocusedRecordIndex();
    // A detail of the pattern that takes no typing (the notes' level, all
    // that is left once the keyed level is freed) stores nothing typed.
    if (world.grid->FocusedView() != &detail || !detail.OptionsData()->Editing() || record < 0 ||
        record >= data->GetRecordCount())
      return;
    const Variant name = data->GetValue(record, 0);
    const Variant size = world.pages->cds.Lookup("Datei", name, "Groesse");
    // The keys go where the grid shows the focus, whichever window the
    // system gave the keyboard to on a loaded machine.
    HWND site = detail.Site() != nullptr ? detail.Site()->Handle() : nullptr;
    if (site != nullptr && GetFocus() != site && !IsChild(site, GetFocus()))
      detail.Site()->SetFocus();
    TSweepWorld::Type(text);
    world.KeyToFocus(VK_DOWN);
    if (!size.IsNull())
      typed.push_back({text, size.AsDouble()});
  };
  // The grid at its usual height again: a grid made low for a scroll has
  // no room for a master row and its detail's lines at once, and a line
  // the grid cannot show takes no typing.
  const grid_view_form::TBounds& usual = TSweepWorld::kGridBounds;
  world.grid->SetBounds(usual.left, usual.top, usual.width, usual.height);
  world.Relayout();
  if (entry == TDetailEntry::kByDown && ShownDetail(world, 0) != nullptr && world.MasterRow(0) != nullptr) {
    FocusMasterRow(world, 0);
    world.Site()->SetFocus();
    world.Key(VK_DOWN);
    if (TlxGridTableView* detail = ShownDetail(world, 0))
      type_and_leave(*detail, "n1");
  }
  if (TlxGridTableView* detail = entry == TDetailEntry::kByClick ? ShownDetail(world, 1) : nullptr) {
    world.Relayout();
    if (const std::optional<TPoint> point = DetailCellPoint(*detail, 1);
        point.has_value() && detail->Site() != nullptr) {
      test_support::SendClick(detail->Site()->Handle(), POINT{point->X, point->Y});
      TSweepWorld::DispatchMessages();
      // What the program left waiting for the loop may have reloaded the
      // master meanwhile, and the detail shown now is another one.
      if (TlxGridTableView* clicked = ShownDetail(world, 1))
        type_and_leave(*clicked, "g1");
    }
  }
  return typed;
}

// The user clicks a check box of the master while it selects whole rows
// (whose cells take no focus): the cell cannot be edited, so no editor
// opens, no customer's flag changes and the master's dataset stays as it
// was; the master selects cells again after.
void ClickACheckBoxThatCannotBeEdited(TSweepWorld& world, TProblems& problems) {
  if (world.master == nullptr || world.erledigt == nullptr || world.files == nullptr || !world.files->cds.Active() ||
      world.files->cds.State() != dsBrowse)
    return;
  world.Relayout();
  const std::optional<TPoint> point = world.CellPoint(0, world.erledigt);
  if (!point.has_value())
    return;
  auto* selection = world.master->OptionsSelection();
  const bool cell_select = selection->CellSelect();
  selection->SetCellSelect(false);
  world.Site()->SetFocus();
  // The pointer comes over the check first, as a user's does: a check box
  // acts at the press where the pointer hovers it.
  SendMessageW(world.Site()->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(point->X, point->Y));
  world.Click(*point);
  TClientDataSet& files = world.files->cds;
  if (!EditorClosed(world) || files.State() != dsBrowse)
    problems.push_back(std::string("a click on a check box of a master that selects whole rows opened ") +
                       (EditorClosed(world) ? "no editor" : "an editor") + " and left the dataset in state " +
                       std::to_string(static_cast<int>(files.State())));
  if (files.State() == dsBrowse && !files.Lookup("Erledigt", Variant(true), "Sortkey").IsNull())
    problems.push_back("a click on a check box of a master that selects whole rows changed a customer's flag");
  if (files.State() != dsBrowse)
    files.Cancel();
  selection->SetCellSelect(cell_select);
}

// Each text typed into a detail by the ordinary work, with every handler
// quiet, is stored in its page: no failed operation before may lose it.
void CheckDetailWork(TSweepWorld& world, const std::vector<TDetailTyping>& typed, TProblems& problems) {
  if (world.pages == nullptr || !world.pages->cds.Active())
    return;
  for (const TDetailTyping& typing : typed) {
    const Variant stored = world.pages->cds.Lookup("Groesse", Variant(typing.page), "Datei");
    if (!stored.IsNull() && VarToStr(stored) != typing.text)
      problems.push_back("the page of size " + std::to_string(static_cast<int>(typing.page)) +
                         " typed into by the ordinary work holds \"" + VarToStr(stored) + "\", not \"" + typing.text +
                         "\"");
  }
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += "\n    " + line;
  return text;
}

bool TypedBy(const TOperation& operation, const std::string& stored) {
  return grid_sweep::TypedBy(operation.typed_text, stored);
}

// Each customer's stored file name is its own ("k1" ... "k4", "k5" for the
// one a run may add) or gone with the customer, but for the typed
// customer, which may hold what was typed where `typed_may_be_stored`.
void CheckStoredTexts(TSweepWorld& world, const TOperation& operation, bool typed_may_be_stored,
                      const std::string& when, TProblems& problems) {
  if (world.files == nullptr || !world.files->cds.Active())
    return;
  for (int32_t key = 1; key <= TSweepWorld::kNewCustomer; ++key) {
    const std::optional<std::string> stored = grid_sweep::StoredText(world.files->cds, key);
    if (!stored.has_value() || *stored == "k" + std::to_string(key))
      continue;
    if (key == TypedCustomer(operation, world) && TypedBy(operation, *stored)) {
      if (!typed_may_be_stored)
        problems.push_back(when + ": customer " + std::to_string(key) + " stores the typed \"" + *stored +
                           "\" though a check of it raised");
      continue;
    }
    problems.push_back(when + ": customer " + std::to_string(key) + " stores \"" + *stored + "\"");
  }
}

// The master dataset's state and records and the grid's focus, for a
// clean run that missed its target.
std::string Situation(TSweepWorld& world) {
  if (world.files == nullptr || world.master == nullptr)
    return "";
  TClientDataSet& files = world.files->cds;
  return " (dataset state " + std::to_string(static_cast<int>(files.State())) + ", " +
         std::to_string(files.RecordCount()) + " records; the master's controller " +
         std::to_string(MasterRecords(world)) + " records, row " +
         std::to_string(MasterData(world)->FocusedRowIndex()) + " focused, editor " +
         (EditorClosed(world) ? "closed" : "open") + ")";
}

// What a run answers: what broke, and the customer it names: the one the
// raising call asked about while the master reloads, or the one whose row
// the script found left out (-1 else).
struct TRunResult {
  TProblems problems;
  int32_t customer = -1;
};

[[maybe_unused]] ::testing::Environment* const kProgramTotal =
    ::testing::AddGlobalTestEnvironment(new test_support::TSweepTotalPrinter("grid sweep"));

// Each error told once, in whatever order: an action's error in a message
// box's loop is told when the loop hands it on, which may come after the
// handler's own.
bool SameErrors(std::vector<std::string> told, std::vector<std::string> expected) {
  std::sort(told.begin(), told.end());
  std::sort(expected.begin(), expected.end());
  return told == expected;
}

// The runs of both kinds, for the operation a test is about.
class GridSweepRuns : public ::testing::Test {
 protected:
  virtual const TOperation& Operation() const = 0;

  void SetUp() override {
    saved_on_exception_ = Application->OnException;
    Application->OnException = [this](TObject*, const Exception& error) { application_.push_back(error.Message()); };
    saved_heap_handler_ = SetHeapFaultHandler(&CountHeapFault);
  }

  void TearDown() override {
    SetHeapFaultHandler(saved_heap_handler_);
    Application->OnException = saved_on_exception_;
  }

  // Builds a fresh world, runs the operation with the injected call (none
  // with an empty handler), paints the grid inside the armed part, and
  // answers what broke. The handlers' calls of the operation itself are
  // left in `faults_`'s counts until the next run (`counts` gets them).
  TRunResult Run(const TInjection& injection, std::map<std::string, int>* counts = nullptr) {
    const TOperation& operation = Operation();
    const std::string& handler = injection.handler;
    const int call = injection.call;
    TRunResult result;
    TProblems& problems = result.problems;
    std::vector<std::string> errors;
    // The errors the injection is to make told: the injected one, and
    // those the program's action met.
    std::vector<std::string> expected;
    std::vector<std::string> action_errors;
    bool raised = false;
    heap_faults = 0;
    application_.clear();
    {
      test_support::TReportedErrors reported;
      {
        TSweepWorld world(faults_, operation.start);
        grid_sweep::TProgramWork program;
        TSweepWorld::program_work_waiting = [&program] { return program.Waiting(); };
        if (operation.prepare)
          operation.prepare(world);
        TSweepWorld::DispatchMessages();
        if (!application_.empty() || !reported.Messages().empty())
          problems.push_back("the world's start met an error:" + Joined(application_) + Joined(reported.Messages()));
        application_.clear();
        const std::set<int32_t> expanded_before = grid_sweep::ExpandedCustomers(world);
        world.ForgetDetailEvents();
        faults_.Reset();
        // A record whose OnCalcFields raised in the load keeps its value
        // empty. So, for now, does the record a load could not enter
        // because its scroll handler raised: the load leaves that record's
        // calculated values out although they are readable, an open fault
        // of the load that this allowance names until it is mended.
        const bool raising = !injection.Acts();
        const bool scroll_refused = handler == "files.BeforeScroll" || handler == "files.AfterScroll";
        world.calculated_values_refused = raising && (handler == "files.OnCalcFields" || scroll_refused) ? 1 : 0;
        if (!handler.empty())
          Arm(injection, world, program, action_errors);
        const std::string injected = handler.empty() ? "" : faults_.InjectedText();
        try {
          operation.run(world);
          // A code-only operation's paint follows it; its drawing
          // handlers raise there too.
          world.Repaint();
        } catch (const TRowNotLaidOut& left_out) {
          problems.push_back(RowLeftOut(left_out.customer));
          result.customer = left_out.customer;
        } catch (const std::exception& error) {
          errors.push_back(grid_sweep::ErrorText(error));
        }
        // What the program put off runs before anything is checked.
        TSweepWorld::DispatchMessages();
        faults_.Disarm();
        faults_.StopActing();
        CheckActing(injection, program, problems);
        // Counted before anything reads the world for the checks.
        if (counts != nullptr)
          for (const std::string& called : faults_.CalledHandlers())
            (*counts)[called] = faults_.Calls(called);
        if (handler.empty() && !operation.done(world))
          problems.push_back("the clean run missed what the operation does" + Situation(world));
        if (!handler.empty() && !injection.EveryCall() && !faults_.Injected())
          problems.push_back("call " + std::to_string(call) + " never came");
        // The injected error is raised when no action ran, or after one
        // that met no error of its own; at every call, by the handler
        // that refuses every call.
        // An action in the handler that met an error leaves the handler
        // with it; one in a message box's loop has its error told by that
        // loop, and the handler refuses after the box all the same.
        raised = injection.EveryCall()
                     ? injection.acting->action == nullptr && faults_.EveryCallActs() > 0
                     : faults_.Injected() &&
                           (!injection.Acts() ||
                            (injection.acting->then_raise &&
                             (action_errors.empty() || injection.acting->way != grid_sweep::TActionWay::kDirect)));
        expected = action_errors;
        if (raised)
          expected.push_back(injected);
        if (handler == "masterData.OnDetailExpanding" && call <= static_cast<int>(world.expanding_calls.size())) {
          const TSweepWorld::TDetailCall& asked = world.expanding_calls[static_cast<size_t>(call - 1)];
          if (asked.reload >= 0)
            result.customer = asked.customer;
        }
        TSweepWorld::DispatchMessages();
        // Where the program's action made the grid leave the cell again
        // inside the check (a move: the editor's own hide writes), that
        // check's next call judged the value, and may have let it pass;
        // where it posted the edit, the program stored it.
        const bool checked_again =
            injection.Acts() && ((!injection.EveryCall() && faults_.Calls(handler) > call) || edit_ended_by_action_);
        const bool refused = !checked_again && Refused(injection, raised, action_errors, false);
        const bool write_refused = !checked_again && Refused(injection, raised, action_errors, true);
        const grid_sweep::TTypedTarget typed = TypedTarget(operation, world);
        CheckStoredTexts(world, operation, !refused, "after the operation", problems);
        if (kCheckWorkingCopy)
          grid_sweep::CheckWorkingCopy(world, typed, write_refused, problems);
        // In every run, an error told or not: only a check of the value
        // that refused it, the grid's notice that gave it up, the
        // controller's refusal of a value whose edit the program left, or
        // the user's own Esc may leave it nowhere.
        if (kCheckTypedValueKept && !std::string_view(operation.name).starts_with("type and give up"))
          grid_sweep::CheckTypedValueKept(
              world, typed, std::string_view(operation.name).ends_with(" over a detail's edit"),
              LeftWholeInEditor(world, typed),
              Refused(injection, raised, action_errors, false) || GivenUpOrRefusedTold(reported),
              !typed.detail && EditorHolds(world, typed.text), problems);
        if (TypesKeys(operation))
          grid_sweep::CheckTypedKeysAccountedFor(
              world, typed,
              {.whole_in_editor = EditorHolds(world, typed.text),
               .tail_in_editor = EditorShows(
                   world,
                   [&typed](std::string_view shown) { return grid_sweep::TailWithoutFirstKeys(typed.text, shown); }),
               .refusal_told = Refused(injection, raised, action_errors, false) || GivenUpOrRefusedTold(reported),
               .program_error_told = raised || !action_errors.empty(),
               .met_no_typing_cell = world.key_met_cell_taking_no_typing &&
                                     faults_.Calls(typed.detail ? "pages.BeforeEdit" : "files.BeforeEdit") == 0},
              problems);
        // A load that a handler refusing every move ended part-way waits
        // for the user's next action (the ordinary work's), not for the
        // loop's idle moment: until then the master may list fewer.
        const bool load_waits = injection.EveryCall() && injection.acting->action == nullptr;
        CheckWorld(world, expanded_before, kCheckEveryRecordListedAtOnce && !load_waits, "after the operation",
                   problems);
        // The program's reload inside the operation's own (a Refresh in
        // BeforePost) tells the expansions it keeps once more inside the
        // same bracket: once per reload, twice in the run.
        if (injection.Acts())
          std::erase_if(problems, [](const std::string& problem) {
            return problem.find("detail events unpaired: expanded ") != std::string::npos &&
                   problem.find(" while reloading told twice") != std::string::npos;
          });
        // A refused value put back into the editor for the user to
        // mend may be stored by the next leave; anywhere else it may not.
        const bool typed_may_be_stored_later = !write_refused || EditorHolds(world, operation.typed_text);
        const std::set<int32_t> expanded_after = grid_sweep::ExpandedCustomers(world);
        world.ForgetDetailEvents();
        std::vector<TDetailTyping> detail_work;
        try {
          OrdinaryOperation(world);
          // A run enters by one way, the next run by the other: each
          // entry costs a cell editor made, typed into and posted, and a
          // handler's calls are several runs.
          if (kOrdinaryWorkEntersADetail)
            detail_work = WorkInTheDetails(world, ++runs_ % 2 == 0 ? TDetailEntry::kByDown : TDetailEntry::kByClick);
          ClickACheckBoxThatCannotBeEdited(world, problems);
        } catch (const std::exception& error) {
          problems.push_back("the ordinary operation afterwards raised: " + grid_sweep::ErrorText(error));
        }
        CheckStoredTexts(world, operation, typed_may_be_stored_later, "after an ordinary operation", problems);
        CheckWorld(world, expanded_after, true, "after an ordinary operation", problems);
        CheckDetailWork(world, detail_work, problems);
        if (kCheckTypedValueEverywhere) {
          TProblems found;
          try {
            grid_sweep::CheckTypedValueEverywhere(world, typed, typed_may_be_stored_later, found);
          } catch (const std::exception& error) {
            found.push_back("reading every record raised: " + grid_sweep::ErrorText(error));
          }
          for (const std::string& problem : found)
            problems.push_back("at the end: " + problem);
        }
        TSweepWorld::program_work_waiting = nullptr;
      }
      TSweepWorld::DispatchMessages();
      errors.insert(errors.end(), application_.begin(), application_.end());
      errors.insert(errors.end(), reported.Messages().begin(), reported.Messages().end());
    }
    // The program's close inside the operation's own write, post or move
    // ends that with the closed dataset's error, told once as any other;
    // where the close itself raised it (a view told of the close read the
    // closed dataset), it is the action's error, expected as such.
    const std::string closed_error(db_text::kDataSetClosed);
    if (injection.Acts() && injection.acting->action != nullptr &&
        std::string_view(injection.acting->action->name) == "close" &&
        std::count(errors.begin(), errors.end(), closed_error) == 1 &&
        std::count(expected.begin(), expected.end(), closed_error) == 0)
      std::erase(errors, closed_error);
    // The user's leave whose record the program moved away gives the typed
    // value up and says so, once.
    if (injection.Acts())
      if (auto given_up = std::find(errors.begin(), errors.end(), lxGridEditingText(slxGridEditValueNotStored));
          given_up != errors.end())
        errors.erase(given_up);
    // A value whose edit the program's action moved off its record or
    // ended while the edit began is refused, and says so, once; so is a
    // key whose view the action took from the grid (it collapsed the
    // master row of the detail typed into) before the key's edit began.
    // Where the value went is judged by the checks of the stored texts.
    // Where the action neither moved, ended nor collapsed anything, the
    // refusal is no doing of the program's, and stays among the errors told.
    if (injection.Acts() && (edit_ended_by_action_ || cursor_moved_by_action_ || row_collapsed_by_action_))
      if (auto refused = std::find(errors.begin(), errors.end(), std::string(kValueOfLeftEditRefused));
          refused != errors.end())
        errors.erase(refused);
    // The program's own code that goes on writing into the edit which its
    // handler's action ended (Edit, then a value) meets the dataset out of
    // edit mode: its own error, told once.
    if (edit_ended_by_action_ && std::count(errors.begin(), errors.end(), std::string(db_text::kNotEditing)) == 1)
      expected.push_back(std::string(db_text::kNotEditing));
    if (injection.EveryCall()) {
      CheckErrorsOfEveryCall(errors, expected, problems);
    } else if (!SameErrors(errors, expected)) {
      problems.push_back("errors told:" + Joined(errors) + "\n  expected:" + Joined(expected));
    }
    if (heap_faults != 0)
      problems.push_back("the checking heap reported " + std::to_string(heap_faults) + " faults");
    return result;
  }

  // Where a dataset's cursor stands: its record and how many it holds
  // (empty when closed or gone).
  struct TCursorPlace {
    bool active = false;
    std::string bookmark;
    int32_t records = 0;
    bool operator==(const TCursorPlace&) const = default;
  };
  template <typename TDataSetHolder>
  static TCursorPlace CursorPlace(const TDataSetHolder& holder) {
    if (holder == nullptr || !holder->cds.Active())
      return {};
    return {true, holder->cds.GetBookmark(), holder->cds.RecordCount()};
  }

  // Arms the injection: a raise, or the program's action the way it asks
  // (each error the action meets noted in `action_errors`), at one call or
  // at every call.
  void Arm(const TInjection& injection, TSweepWorld& world, grid_sweep::TProgramWork& program,
           std::vector<std::string>& action_errors) {
    if (!injection.Acts()) {
      faults_.Arm(injection.handler, injection.call);
      return;
    }
    edit_ended_by_action_ = false;
    cursor_moved_by_action_ = false;
    row_collapsed_by_action_ = false;
    const grid_sweep::TActing& acting = *injection.acting;
    if (acting.EveryCall() && acting.action == nullptr) {
      faults_.ActAtEveryCall(injection.handler, [this] { throw Exception(faults_.InjectedText()); });
      return;
    }
    const grid_sweep::TProgramAction* action = acting.action;
    const grid_sweep::TActionSide side = acting.side;
    auto act = [this, &world, action, side, &action_errors] {
      if (grid_sweep::ActedDataSet(world, side) == nullptr || world.master == nullptr)
        return;
      const bool files_editing = world.files->cds.State() == dsEdit;
      const bool pages_editing = world.pages != nullptr && world.pages->cds.State() == dsEdit;
      const TCursorPlace files_before = CursorPlace(world.files);
      const TCursorPlace pages_before = CursorPlace(world.pages);
      const size_t expanded_before = grid_sweep::ExpandedCustomers(world).size();
      TScopeExit moved([&] {
        cursor_moved_by_action_ = cursor_moved_by_action_ || CursorPlace(world.files) != files_before ||
                                  CursorPlace(world.pages) != pages_before;
        row_collapsed_by_action_ =
            row_collapsed_by_action_ || grid_sweep::ExpandedCustomers(world).size() < expanded_before;
      });
      try {
        action->act(world, side);
      } catch (const std::exception& error) {
        action_errors.push_back(grid_sweep::ErrorText(error));
        throw;
      }
      // A move or a reload posts the edit it meets: the program stored
      // the value, whatever the check says after.
      edit_ended_by_action_ = edit_ended_by_action_ ||
                              (files_editing && (world.files == nullptr || world.files->cds.State() != dsEdit)) ||
                              (pages_editing && (world.pages == nullptr || world.pages->cds.State() != dsEdit));
    };
    if (acting.EveryCall()) {
      faults_.ActAtEveryCall(injection.handler, act);
      return;
    }
    faults_.ArmActing(
        injection.handler, injection.call, [&program, way = acting.way, act] { program.Act(way, act); },
        acting.then_raise);
  }

  // What the program's acting must leave: no check of an operation called
  // again inside the program's action at it (the operation entered inside
  // itself: a Post inside its own BeforePost), no handler asked past the
  // cap in one run (a failed load retried by itself), and nothing the
  // program handed to the loop still waiting after the user's keys.
  void CheckActing(const TInjection& injection, const grid_sweep::TProgramWork& program, TProblems& problems) {
    if (!injection.Acts())
      return;
    if (ChecksAnOperation(injection.handler) && faults_.NestedCalls() > 0)
      problems.push_back(injection.handler + " was called " + std::to_string(faults_.NestedCalls()) +
                         " times inside the program's action at its own call: the operation it checks ran again "
                         "inside itself");
    if (faults_.EveryCallCapReached())
      problems.push_back(injection.handler + " was called more than " +
                         std::to_string(grid_sweep::TSweepFaults::kMaxEveryCallActs) +
                         " times in one run: the library repeats what the handler refuses or undoes");
    if (program.Waiting())
      problems.push_back("the call the program handed to the application's loop never ran");
  }

  // The errors of a run whose handler acts at every call: each error told
  // is the handler's or one its actions met, each of those is told, and
  // none more often than once per step of the operation (a failure
  // repeated by the library itself is told again and again). An error is
  // known by its text's first paragraph: a load that met the action's
  // refusal at every record tells it once, adding how many followed.
  static void CheckErrorsOfEveryCall(const std::vector<std::string>& errors, const std::vector<std::string>& expected,
                                     TProblems& problems) {
    constexpr int kMostTellsOfOneError = 3;
    const auto first_paragraph = [](const std::string& text) { return text.substr(0, text.find("\r\n\r\n")); };
    std::set<std::string> known;
    for (const std::string& error : expected)
      known.insert(first_paragraph(error));
    std::map<std::string, int> told;
    for (const std::string& error : errors)
      ++told[first_paragraph(error)];
    for (const auto& [error, times] : told) {
      if (known.count(error) == 0)
        problems.push_back("an error told that no handler raised: " + error);
      else if (times > kMostTellsOfOneError)
        problems.push_back("told " + std::to_string(times) + " times: " + error);
    }
    for (const std::string& error : known)
      if (told.count(error) == 0)
        problems.push_back("an error raised and never told: " + error);
  }

  // Whether the typed value was refused: a check of it raised (the
  // injected error, or the program's action met one inside it). A text
  // handler's raise is no refusal: the library gives a write back for a
  // failed read only inside the post's pull of the editor's value, which
  // the sweep cannot tell from the reads of a paint; its runs are held to
  // the checks of where a typed value may be.
  // With `write_only`, the refusals of the write alone (ChecksTheWrite).
  static bool Refused(const TInjection& injection, bool raised, const std::vector<std::string>& action_errors,
                      bool write_only) {
    const bool handler_raised =
        raised ||
        (injection.Acts() && injection.acting->way == grid_sweep::TActionWay::kDirect && !action_errors.empty());
    if (!handler_raised)
      return false;
    return write_only ? ChecksTheWrite(injection.handler) : ChecksTheTypedValue(injection.handler);
  }

  // Whether the operation's text is the user's keys typed into a cell (not
  // a value the program writes, nor keys the user gives up by Esc).
  static bool TypesKeys(const TOperation& operation) {
    const std::string_view name = operation.name;
    return name.starts_with("type ") && !name.starts_with("type and give up");
  }

  // Whether the user left the master's cell with the whole typed text in
  // its editor (see TSweepWorld::typed_whole_in_editor).
  static bool LeftWholeInEditor(const TSweepWorld& world, const grid_sweep::TTypedTarget& typed) {
    return !typed.detail && world.typed_whole_in_editor;
  }

  // Whether the grid told that it gave a typed value up (its record moved
  // away under the user's leave), or the controller that it refused a value
  // whose edit the program left.
  bool GivenUpOrRefusedTold(const test_support::TReportedErrors& reported) const {
    const auto told = [&](const std::string& notice) {
      return std::count(application_.begin(), application_.end(), notice) != 0 ||
             std::count(reported.Messages().begin(), reported.Messages().end(), notice) != 0;
    };
    return told(lxGridEditingText(slxGridEditValueNotStored)) || told(kValueOfLeftEditRefused);
  }

  // Whether a cell editor is open and shows a text `matches` takes: the
  // master's, or that of a detail shown (the typed page's customer is
  // master row 0 until the program sorts or filters the master).
  static bool EditorShows(TSweepWorld& world, const std::function<bool(std::string_view)>& matches) {
    if (world.master == nullptr)
      return false;
    const auto shows = [&matches](TlxGridTableView& view) {
      TlxGridEditingController* editing = static_cast<TlxGridTableController*>(view.Controller())->EditingController();
      if (!editing->IsEditing() || editing->Edit() == nullptr)
        return false;
      // What the user sees in it: a value its check refused stays in the
      // text for the user to mend, the edit value keeps the one before.
      return matches(editing->Edit()->ShownText()) || matches(VarToStr(editing->Edit()->EditValue()));
    };
    if (shows(*world.master))
      return true;
    // Only the details made already: making one (its link object) loads
    // it, which finishes the open edit of the dataset it shares.
    for (int32_t row = 0; row < world.master->ViewData()->RecordCount(); ++row) {
      TlxGridMasterDataRow* master_row = world.MasterRow(row);
      if (master_row == nullptr || !master_row->HasActiveDetailGridView())
        continue;
      if (TlxGridTableView* detail = ShownDetail(world, row); detail != nullptr && shows(*detail))
        return true;
    }
    return false;
  }

  static bool EditorHolds(TSweepWorld& world, std::string_view text) {
    return !text.empty() && EditorShows(world, [text](std::string_view shown) { return shown == text; });
  }

  // `whole`: the master must hold every customer again (after the
  // ordinary operation, with every handler quiet).
  static void CheckWorld(TSweepWorld& world, const std::set<int32_t>& expanded_before, bool whole,
                         const std::string& when, TProblems& problems) {
    TProblems found;
    try {
      grid_sweep::CheckViews(world, found);
      grid_sweep::CheckDetailEvents(world, expanded_before, found);
      grid_sweep::CheckSelection(world, found);
      grid_sweep::CheckRecordsAgree(world, whole, found);
      // Last: with no row focused it asks the controller for an edit.
      grid_sweep::CheckFocusAndCursor(world, found);
    } catch (const std::exception& error) {
      found.push_back("a check raised: " + grid_sweep::ErrorText(error));
    }
    for (const std::string& problem : found)
      problems.push_back(when + ": " + problem);
  }

  grid_sweep::TSweepModules modules_;
  grid_sweep::TSweepFaults faults_;
  std::vector<std::string> application_;
  // Whether the last run's action ended an edit it met (see Arm).
  bool edit_ended_by_action_ = false;
  // Whether the last run's action moved a dataset's cursor, or changed or
  // closed its records (see Arm).
  bool cursor_moved_by_action_ = false;
  // Whether the last run's action collapsed an expanded master row (see
  // Arm).
  bool row_collapsed_by_action_ = false;
  // The runs made, for the way the ordinary work enters a detail.
  int runs_ = 0;
  TExceptionEvent saved_on_exception_;
  HeapFaultHandler saved_heap_handler_ = nullptr;
};

class GridSweepTest : public GridSweepRuns, public ::testing::WithParamInterface<TOperation> {
 protected:
  const TOperation& Operation() const override { return GetParam(); }
};

TEST_P(GridSweepTest, EachHandlerCallRaisingLeavesTheGridWholeAndTellsTheErrorOnce) {
  const TOperation& operation = GetParam();
  test_support::TSweepTable table;
  std::set<const TKnownShape*> shapes;
  std::map<std::string, int> counts;
  const TRunResult clean = Run({}, &counts);
  if (!clean.problems.empty())
    ADD_FAILURE() << operation.name << ", the clean run:" << Joined(clean.problems);
  table.Add({operation.name, "(none)", 0, 1, clean.problems.empty() ? 0 : 1, 0, {}, true});

  for (const auto& [handler, calls] : counts) {
    test_support::TSweepLine line{operation.name, handler, calls};
    std::set<const TKnownShape*> met;
    for (int call : test_support::CallsToInject(
             calls,
             CapFor(handler, operation.own_handlers, operation.own_handler_calls, operation.other_handler_calls))) {
      ++line.runs;
      const TRunResult run = Run({handler, call, std::nullopt});
      if (run.problems.empty())
        continue;
      if (const TKnownShape* shape = KnownShape(handler, run.customer, run.problems)) {
        ++line.known;
        met.insert(shape);
        continue;
      }
      ++line.failed;
      ADD_FAILURE() << operation.name << ", " << handler << " raising at call " << call << ":" << Joined(run.problems);
    }
    for (const TKnownShape* shape : met)
      line.note += std::string(line.note.empty() ? "" : ", ") + shape->name;
    shapes.insert(met.begin(), met.end());
    table.Add(line);
    test_support::ProgramSweepTable().Add(line);
  }
  table.Print(stdout, operation.name);
  for (const TKnownShape* shape : shapes)
    std::printf("  %s: %s\n", shape->name, shape->reason);
}

// A test's name made of its operation's letters and digits.
std::string OperationTestName(const ::testing::TestParamInfo<TOperation>& param) {
  std::string name;
  for (const char c : std::string_view(param.param.name))
    if (std::isalnum(static_cast<unsigned char>(c)))
      name += c;
  return name;
}

INSTANTIATE_TEST_SUITE_P(Operations, GridSweepTest, ::testing::ValuesIn(kOperations), OperationTestName);

// --- the program acting at a handler's call ----------------------------------------

// The operations the program acts in: the in-place editor's leave by every
// way, and the typing and the program's edit of a detail line, with the
// master's work over it.
bool ActedIn(const TOperation& operation) {
  const std::string_view name = operation.name;
  return name.starts_with("type ") || name == "edit a detail line by code and post" ||
         name.ends_with(" over a detail's edit");
}

// An acted operation and the part of its acting runs a test makes.
struct TActedPart {
  const TOperation* operation = nullptr;
  grid_sweep::TActingPart part = grid_sweep::TActingPart::kInTheHandler;
  grid_sweep::TActingSlice slice;
  grid_sweep::TActingSlice writers_slice;
};

void PrintTo(const TActedPart& acted, std::ostream* out) {
  *out << acted.operation->name << ", " << grid_sweep::PartName(acted.part);
}

class TActingTotalPrinter : public ::testing::Environment {
 public:
  void TearDown() override { grid_sweep::ProgramActingTally().Print(stdout); }
};
[[maybe_unused]] ::testing::Environment* const kActingTotal =
    ::testing::AddGlobalTestEnvironment(new TActingTotalPrinter);

// For a developer who reads or reruns the acting runs one by one (a run
// that crashes ends the process): GRID_SWEEP_TRACE=1 writes each run to
// the error output with its number before it runs, GRID_SWEEP_FIRST_RUN=n
// starts at run n of each test, GRID_SWEEP_LIST_ONLY=1 writes the runs
// without making them.
struct TActingTrace {
  bool write = false;
  bool list_only = false;
  int first_run = 0;

  static TActingTrace FromEnvironment() {
    const char* first = std::getenv("GRID_SWEEP_FIRST_RUN");
    return {std::getenv("GRID_SWEEP_TRACE") != nullptr || std::getenv("GRID_SWEEP_LIST_ONLY") != nullptr,
            std::getenv("GRID_SWEEP_LIST_ONLY") != nullptr, first != nullptr ? std::atoi(first) : 0};
  }

  // Whether run `index` is made.
  bool Runs(int index, const TOperation& operation, const grid_sweep::TActing& acting) const {
    if (index < first_run)
      return false;
    if (write)
      std::fprintf(stderr, "acting run %d: %s, %s call %d, %s\n", index, operation.name, acting.handler.c_str(),
                   acting.call, acting.Kind().c_str());
    return !list_only;
  }
};

class GridActingSweepTest : public GridSweepRuns, public ::testing::WithParamInterface<TActedPart> {
 protected:
  const TOperation& Operation() const override { return *GetParam().operation; }
};

TEST_P(GridActingSweepTest, TheProgramActingAtHandlerCallsLeavesTypedValuesInTheirRecords) {
  const TOperation& operation = Operation();
  const grid_sweep::TActingPart part = GetParam().part;
  std::map<std::string, int> counts;
  const TRunResult clean = Run({}, &counts);
  if (!clean.problems.empty())
    ADD_FAILURE() << operation.name << ", the clean run:" << Joined(clean.problems);
  test_support::TSweepTable table;
  const TActingTrace trace = TActingTrace::FromEnvironment();
  int index = 0;
  for (const auto& [handler, calls] : counts) {
    std::map<std::string, test_support::TSweepLine> lines;
    for (const grid_sweep::TActing& acting : grid_sweep::ActingRuns(part, handler, calls, ChecksTheTypedValue(handler),
                                                                    GetParam().slice, GetParam().writers_slice)) {
      if (!trace.Runs(index++, operation, acting))
        continue;
      const std::string kind = acting.ActionName() + ", " + acting.WayName();
      test_support::TSweepLine& line = lines[kind];
      line.operation = operation.name;
      line.handler = handler;
      line.calls = calls;
      line.kind = kind;
      ++line.runs;
      const TRunResult run = Run({handler, acting.call, acting});
      grid_sweep::ProgramActingTally().Add(operation.name, acting, !run.problems.empty());
      if (run.problems.empty())
        continue;
      ++line.failed;
      ADD_FAILURE() << operation.name << ", " << handler << " call " << acting.call << ", " << acting.Kind() << ":"
                    << Joined(run.problems);
    }
    for (const auto& [kind, line] : lines) {
      table.Add(line);
      test_support::ProgramSweepTable().Add(line);
    }
  }
  table.Print(stdout, std::string(operation.name) + ", the program acting " + grid_sweep::PartName(part));
}

// The acted operations' parts, each operation with its slice of its
// family's runs (those typing into the master, those working on a
// detail's line).
std::vector<TActedPart> ActedParts() {
  std::vector<const TOperation*> families[2];
  for (const TOperation& operation : kOperations)
    if (ActedIn(operation))
      families[operation.typed_page != 0 ? 1 : 0].push_back(&operation);
  std::vector<TActedPart> parts;
  for (const std::vector<const TOperation*>& family : families) {
    // The work over a detail's edit writes its value before the run.
    const auto writes = [](const TOperation* operation) {
      return !std::string_view(operation->name).ends_with(" over a detail's edit");
    };
    const int writers = static_cast<int>(std::count_if(family.begin(), family.end(), writes));
    int writer = 0;
    for (size_t index = 0; index < family.size(); ++index) {
      const grid_sweep::TActingSlice writers_slice =
          writes(family[index]) ? grid_sweep::TActingSlice{writer++, writers} : grid_sweep::TActingSlice{0, 0};
      for (const grid_sweep::TActingPart part :
           {grid_sweep::TActingPart::kInTheHandler, grid_sweep::TActingPart::kInAModalLoop,
            grid_sweep::TActingPart::kBetweenKeys, grid_sweep::TActingPart::kAtEveryCall})
        parts.push_back(
            {family[index], part, {static_cast<int>(index), static_cast<int>(family.size())}, writers_slice});
    }
  }
  return parts;
}

std::string ActedPartName(const ::testing::TestParamInfo<TActedPart>& param) {
  std::string name;
  for (const char c : std::string_view(param.param.operation->name))
    if (std::isalnum(static_cast<unsigned char>(c)))
      name += c;
  return name + grid_sweep::PartName(param.param.part);
}

INSTANTIATE_TEST_SUITE_P(Operations, GridActingSweepTest, ::testing::ValuesIn(ActedParts()), ActedPartName);

}  // namespace grid_sweep_win_test
