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

namespace grid_sweep_win_test {

using grid_sweep::TProblems;
using grid_sweep::TSweepWorld;
using grid_sweep::TWorldStart;

// The calls a handler is made to raise at: every one up to the cap, past
// it the cap's number spread from the first call to the last. Drawing and
// text handlers run for every cell painted (dozens of calls a paint); the
// others rarely run more often than the cap. An operation that names its
// own handlers (an editor's, an insert's, a selection's events) raises
// those at every call up to kCallsPerOwnHandler and the others it reaches
// (the paint's, the reload's, swept by the operations that are about
// them) at their first call only. Measured on the Debug build under Wine,
// a run costs about 0.17 s of one core (some 1,300 runs, 220 s): these caps
// keep the sweep within three minutes of two cores over the sweep it grew
// from.
constexpr int kCallsPerHandler = 3;
constexpr int kCallsPerDrawingHandler = 2;
constexpr int kCallsPerOwnHandler = 8;
constexpr int kCallsPerOtherHandler = 1;

// The checks each run makes beside the grid's invariants, each with a
// switch of its own, so that a row failing names what it waits for:
// - the typed value in no field of any record of either dataset but the
//   one typed into (the editor's write checked against its own record);
constexpr bool kCheckTypedValueEverywhere = true;
// - no refused value left in an open edit's working copy, where a later
//   post would store it (the give-back of a refused write);
constexpr bool kCheckWorkingCopy = true;
// - a typed value that reached its edit posted, kept, or refused with an
//   error told, on the master and on a detail (a master's reload
//   finishing its details' edits, the re-entry rule's writes);
constexpr bool kCheckTypedValueKept = true;
// - the master lists every customer right after the operation, a load
//   that met a raising handler among them (a load listing every record);
constexpr bool kCheckEveryRecordListedAtOnce = true;
// - the ordinary work afterwards enters a detail by Down and by a click
//   and types there (the crash of a Down into a detail after a failed
//   reload).
constexpr bool kOrdinaryWorkEntersADetail = true;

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

int CapFor(std::string_view handler, const char* own_handlers, int own_handler_calls, int other_handler_calls) {
  if (own_handlers != nullptr)
    return Matches(own_handlers, handler) ? own_handler_calls : other_handler_calls;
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
  // The customer whose file name the operation types, and the text: it
  // may be stored in that customer only, and only when no check of it
  // raised (0: the operation types nothing).
  int32_t typed_key = 0;
  const char* typed_text = "";
  // The page (by its size) whose name the operation types into a detail,
  // with `typed_text` (0: it types into no detail). A detail's value may
  // be stored in its page only; it is never dropped without a word.
  double typed_page = 0;
  // The handlers the operation is about, as a pattern (see Matches), or
  // null: see CapFor.
  const char* own_handlers = nullptr;
  // The calls its own handlers and the others are raised at, where the
  // operation names its own.
  int own_handler_calls = kCallsPerOwnHandler;
  int other_handler_calls = kCallsPerOtherHandler;
};

void PrintTo(const TOperation& operation, std::ostream* out) { *out << operation.name; }

// One injected call: `handler`'s call `call` raises, or, acting, the
// program takes its action there the way asked (see TActing: also at
// every call, or refusing every call).
struct TInjection {
  std::string handler;
  int call = 0;
  std::optional<grid_sweep::TActing> acting;

  bool Acts() const { return acting.has_value(); }
  bool EveryCall() const { return acting.has_value() && acting->EveryCall(); }
  // The action taken at a single call; null for a raise and at every call.
  const grid_sweep::TProgramAction* Action() const {
    return acting.has_value() && !acting->EveryCall() ? acting->action : nullptr;
  }
  std::string Kind() const { return acting.has_value() ? acting->Kind() : "raise"; }
};

// The customer the operation's text was typed into: the one the grid
// focused when the typing began.
int32_t TypedCustomer(const TOperation& operation, const TSweepWorld& world) {
  return operation.typed_key != 0 && world.typed_customer != 0 ? world.typed_customer : operation.typed_key;
}

grid_sweep::TTypedTarget TypedTarget(const TOperation& operation, const TSweepWorld& world) {
  if (operation.typed_page != 0)
    return {true, operation.typed_page, operation.typed_text};
  if (operation.typed_key != 0)
    return {false, static_cast<double>(TypedCustomer(operation, world)), operation.typed_text};
  return {};
}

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

TlxGridTableController* MasterController(TSweepWorld& world) {
  return static_cast<TlxGridTableController*>(world.master->Controller());
}
TlxCustomDataController* MasterData(TSweepWorld& world) { return world.master->DataController(); }

// --- typing into a cell and leaving it ---------------------------------------------

// Customer 2's file name, typed over "k2" in master row 1: the sort by file
// name keeps the row where it is.
constexpr int32_t kTypedKey = 2;
constexpr const char* kTypedText = "k2neu";

// Focuses master row 1's file cell and types the text: the first
// character opens the cell's editor, the rest go to it.
void TypeIntoFileCell(TSweepWorld& world) {
  FocusMasterRow(world, 1);
  MasterController(world)->SetFocusedItem(world.datei);
  TSweepWorld::DispatchMessages();
  // The program may have moved on at the focus's change (a Next, a delete,
  // a filter): the user types into the customer the grid focuses now.
  world.typed_customer = world.files->cds.FieldByName("Sortkey")->AsInteger();
  TSweepWorld::Type(kTypedText);
}

// The typed text is where the cell was left: in the dataset's working copy
// of customer 2 (a leave within the row) or stored (a leave of the row).
bool TypedTextKept(TSweepWorld& world) {
  TClientDataSet& files = world.files->cds;
  if (grid_sweep::StoredText(files, kTypedKey) == kTypedText)
    return true;
  return files.State() == dsEdit && files.FieldByName("Sortkey")->AsInteger() == kTypedKey &&
         files.FieldByName("Datei")->AsString() == kTypedText;
}
bool TypedTextStored(TSweepWorld& world) { return grid_sweep::StoredText(world.files->cds, kTypedKey) == kTypedText; }
bool EditorClosed(TSweepWorld& world) { return !MasterController(world)->EditingController()->IsEditing(); }

// The events of an edit typed into a cell: the editor's, the field's, the
// record's edit and post, and the focus that follows the leave.
constexpr const char* kEditingHandlers =
    "dateiEditor.*|files.Datei.*|files.BeforeEdit|files.AfterEdit|*Post|*Cancel|filesSource.OnStateChange|"
    "master.OnFocusedRecordChanged|master.OnFocusedItemChanged";
// The events of an insert, its post or its cancel.
constexpr const char* kInsertingHandlers = "*Insert|*OnNewRecord|*Post|*Cancel|*OnStateChange|*OnFocusedRecordChanged";
constexpr const char* kSelectingHandlers =
    "master.OnSelectionChanged|files.BeforeDelete|files.AfterDelete|master.OnFocusedRecordChanged";
constexpr const char* kScrollingHandlers = "master.OnTopRecordIndexChanged";

// A leave of the typed cell by `leave`, each a user's key or click.
TOperation TypeAndLeave(const char* name, std::function<void(TSweepWorld&)> leave,
                        std::function<bool(TSweepWorld&)> done) {
  return {.name = name,
          .run =
              [leave = std::move(leave)](TSweepWorld& world) {
                TypeIntoFileCell(world);
                leave(world);
              },
          .done = std::move(done),
          .typed_key = kTypedKey,
          .typed_text = kTypedText,
          .own_handlers = kEditingHandlers};
}

void ClickOtherControl(TSweepWorld& world) {
  HWND other = world.other->Handle();
  SendMessageW(other, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(other, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  TSweepWorld::DispatchMessages();
}

// --- inserting --------------------------------------------------------------------

// The master takes new rows by the Insert key.
void AllowInserting(TSweepWorld& world) {
  world.master->OptionsData()->SetInserting(true);
  world.master->OptionsData()->SetAppending(true);
}
// What the program writes into the new customer beside what OnNewRecord
// filled: a post of a record nothing was written to gives it up.
void WriteNewSize(TSweepWorld& world) { MasterData(world)->SetEditingValue(world.groesse->Index(), Variant(950.0)); }
bool NewCustomerStored(TSweepWorld& world) {
  return grid_sweep::StoredText(world.files->cds, TSweepWorld::kNewCustomer) == "k5" &&
         MasterRecords(world) == TSweepWorld::kCustomers + 1;
}
bool NothingInserted(TSweepWorld& world) {
  return world.files->cds.State() == dsBrowse && world.files->cds.RecordCount() == TSweepWorld::kCustomers &&
         MasterRecords(world) == TSweepWorld::kCustomers;
}

// The keyed detail master row 0 shows, taking new rows, and focused.
TlxGridTableView* KeyedDetail(TSweepWorld& world) { return grid_pages_detail::DetailOf(*world.master, 0); }
void FocusKeyedDetail(TSweepWorld& world) {
  world.keyed_pattern->OptionsData()->SetInserting(true);
  TlxGridTableView* detail = KeyedDetail(world);
  if (detail == nullptr)
    throw std::runtime_error("master row 0 shows no detail");
  detail->OptionsData()->SetInserting(true);
  detail->OptionsData()->SetEditing(true);
  FocusMasterRow(world, 0);
  world.Key(VK_DOWN);
}
TlxCustomDataController* KeyedDetailData(TSweepWorld& world) {
  TlxGridTableView* detail = KeyedDetail(world);
  if (detail == nullptr)
    throw std::runtime_error("master row 0 shows no detail");
  return detail->DataController();
}
bool NewPageStored(TSweepWorld& world) {
  return VarToStr(world.pages->cds.Lookup("Datei", Variant("a3"), "Sortkey")) == "1";
}
bool NoPageInserted(TSweepWorld& world) {
  return world.pages->cds.State() == dsBrowse && world.pages->cds.Lookup("Datei", Variant("a3"), "Sortkey").IsNull();
}

// The steps of an insert, by code or by the user's keys.
void InsertByCode(TSweepWorld& world) { MasterData(world)->Insert(); }
void AppendByCode(TSweepWorld& world) { MasterData(world)->Append(); }
void InsertByKey(TSweepWorld& world) { world.Key(VK_INSERT); }
void PostNewCustomer(TSweepWorld& world) {
  WriteNewSize(world);
  MasterData(world)->Post();
}
void CancelByCode(TSweepWorld& world) { MasterData(world)->Cancel(); }
template <UINT key>
void KeyToTheFocus(TSweepWorld& world) {
  world.KeyToFocus(key);
}
void EscToTheFocus(TSweepWorld& world) { world.KeyToFocus(VK_ESCAPE); }
void InsertLineByCode(TSweepWorld& world) { KeyedDetailData(world)->Insert(); }
void AppendLineByCode(TSweepWorld& world) { KeyedDetailData(world)->Append(); }
void PostLineByCode(TSweepWorld& world) { KeyedDetailData(world)->Post(); }
void CancelLineByCode(TSweepWorld& world) { KeyedDetailData(world)->Cancel(); }

// An insert begun by `begin` and ended by `end` (a post or a cancel).
TOperation Inserting(const char* name, void (*begin)(TSweepWorld&), void (*end)(TSweepWorld&),
                     bool (*done)(TSweepWorld&), void (*prepare)(TSweepWorld&) = nullptr) {
  TOperation operation{.name = name,
                       .run =
                           [begin, end](TSweepWorld& world) {
                             begin(world);
                             end(world);
                           },
                       .done = done,
                       .own_handlers = kInsertingHandlers};
  if (prepare != nullptr)
    operation.prepare = prepare;
  return operation;
}

// --- a detail line's edit ---------------------------------------------------------

// Page "a1" (size 100), the first line of the detail master row 0 shows,
// its name typed over.
constexpr double kTypedPage = 100.0;
constexpr const char* kTypedPageText = "a1neu";
constexpr const char* kDetailEditingHandlers = "pages.*|pagesSource.*|keyed*";

// The program opens an edit of the detail's first line and writes the
// text into it: the text is in the page's working copy, not yet stored.
void EditDetailLineByCode(TSweepWorld& world) {
  TlxCustomDataController* detail = KeyedDetailData(world);
  detail->ChangeFocusedRowIndex(0);
  detail->Edit();
  detail->SetEditingValue(0, Variant(std::string(kTypedPageText)));
}
bool TypedPageStored(TSweepWorld& world) {
  return VarToStr(world.pages->cds.Lookup("Groesse", Variant(kTypedPage), "Datei")) == kTypedPageText;
}
bool TypedPageStoredOrEdited(TSweepWorld& world) {
  return grid_sweep::DetailValueStoredOrEdited(world, {true, kTypedPage, kTypedPageText});
}

// An operation on the detail's first line (typed into when `typed`).
TOperation OnDetailLine(const char* name, std::function<void(TSweepWorld&)> run, bool (*done)(TSweepWorld&),
                        void (*prepare)(TSweepWorld&) = nullptr, bool typed = true) {
  TOperation operation{.name = name, .run = std::move(run), .done = done, .own_handlers = kDetailEditingHandlers};
  if (prepare != nullptr)
    operation.prepare = prepare;
  if (typed) {
    operation.typed_text = kTypedPageText;
    operation.typed_page = kTypedPage;
  }
  return operation;
}

// What the master does while a detail's line holds an edit the program
// opened: the detail's value is posted first (or kept, or refused with
// the post's error told), never dropped.
// Only the detail's handlers raise, at their first and last calls: the
// master's of each action are swept by the action's operation without a
// detail's edit, the detail's calls between by the detail's own edit and
// post, and a run costs a world made and checked.
TOperation OverADetailEdit(const char* name, std::function<void(TSweepWorld&)> run) {
  TOperation operation = OnDetailLine(name, std::move(run), TypedPageStoredOrEdited, EditDetailLineByCode);
  operation.own_handler_calls = 2;
  operation.other_handler_calls = 0;
  return operation;
}

// --- selecting and scrolling ------------------------------------------------------

void AllowMultiSelect(TSweepWorld& world) {
  world.master->OptionsSelection()->SetCellSelect(false);
  world.master->OptionsSelection()->SetMultiSelect(true);
  world.master->OptionsData()->SetDeletingConfirmation(false);
}

// A row the script means to click is not laid out, so that a user has
// nothing to click there: the run's problem, not an error the program met.
struct TRowNotLaidOut {
  int32_t customer;
};

// What a master row left out of the layout shows as, by its customer.
std::string RowLeftOut(int32_t customer) {
  return "customer " + std::to_string(customer) + "'s row is not laid out, a click finds no row there";
}

// Row 1 clicked, row 3 added by a Ctrl-click, then rows 2-3 by a
// Shift-click from there.
void SelectByClicks(TSweepWorld& world) {
  using grid_row_selection::Held;
  const HWND site = world.Site()->Handle();
  for (const auto& [row, held] :
       {std::pair{1, Held::kNone}, std::pair{3, Held::kControl}, std::pair{2, Held::kShift}}) {
    const std::optional<TPoint> point = world.CellPoint(row, world.datei);
    if (!point.has_value())
      throw TRowNotLaidOut{world.CustomerOf(MasterData(world)->GetRowInfo(row).RecordIndex)};
    grid_row_selection::InputClickHolding(site, POINT{point->X, point->Y}, held);
    TSweepWorld::DispatchMessages();
  }
}

// A grid too low for its rows, so that its top row can move.
void MakeGridLow(TSweepWorld& world) {
  world.grid->SetBounds(10, 10, 600, 110);
  world.Relayout();
}
bool Scrolled(TSweepWorld& world) { return MasterController(world)->TopRecordIndex() > 0; }

void Wheel(TSweepWorld& world) {
  POINT centre{world.Site()->Width() / 2, world.Site()->Height() / 2};
  ClientToScreen(world.Site()->Handle(), &centre);
  SendMessageW(world.Site()->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(centre.x, centre.y));
  TSweepWorld::DispatchMessages();
}
void ClickScrollBarArrowDown(TSweepWorld& world) {
  TlxControlScrollBar* bar = world.Site()->VScrollBar();
  if (bar == nullptr || !bar->HandleAllocated())
    throw std::runtime_error("the site has no vertical scroll bar");
  test_support::SendClick(bar->Handle(), POINT{bar->Width() / 2, bar->Height() - 3});
  TSweepWorld::DispatchMessages();
}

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
    TypeAndLeave(
        "type and leave by Down", [](TSweepWorld& world) { world.KeyToFocus(VK_DOWN); },
        [](TSweepWorld& world) { return TypedTextStored(world) && FocusedRow(world, 2); }),
    TypeAndLeave(
        "type and leave by Up", [](TSweepWorld& world) { world.KeyToFocus(VK_UP); },
        [](TSweepWorld& world) { return TypedTextStored(world) && !FocusedRow(world, 1); }),
    TypeAndLeave(
        "type and leave by Tab", [](TSweepWorld& world) { world.KeyToFocus(VK_TAB); },
        [](TSweepWorld& world) { return TypedTextKept(world) && EditorClosed(world); }),
    TypeAndLeave(
        "type and leave by Enter", [](TSweepWorld& world) { world.KeyToFocus(VK_RETURN); },
        [](TSweepWorld& world) { return TypedTextKept(world) && EditorClosed(world); }),
    TypeAndLeave(
        "type and leave by PageDown", [](TSweepWorld& world) { world.KeyToFocus(VK_NEXT); },
        [](TSweepWorld& world) { return TypedTextStored(world) && !FocusedRow(world, 1); }),
    TypeAndLeave(
        "type and leave by a click on a row",
        [](TSweepWorld& world) {
          // The last row where the program took one away (a delete, a
          // filter) before the typing: a row below the typed one still.
          const int32_t row = std::min(3, MasterData(world)->GetRowCount() - 1);
          ClickAt(world, world.CellPoint(row, world.groesse), "a later row's size cell");
        },
        [](TSweepWorld& world) { return TypedTextStored(world) && FocusedRow(world, 3); }),
    TypeAndLeave(
        "type and leave by a header click",
        [](TSweepWorld& world) { ClickAt(world, world.HeaderPoint(world.name), "the name header"); },
        [](TSweepWorld& world) { return TypedTextKept(world) && world.name->SortOrder() != soNone; }),
    TypeAndLeave("type and leave by a click on another control", ClickOtherControl,
                 [](TSweepWorld& world) { return TypedTextKept(world) && EditorClosed(world); }),
    TypeAndLeave(
        "type and give up by Esc",
        [](TSweepWorld& world) {
          world.KeyToFocus(VK_ESCAPE);
          world.KeyToFocus(VK_ESCAPE);
        },
        [](TSweepWorld& world) {
          return grid_sweep::StoredText(world.files->cds, kTypedKey) == "k2" && EditorClosed(world) &&
                 world.files->cds.State() == dsBrowse;
        }),
    Inserting("insert by code and post", InsertByCode, PostNewCustomer, NewCustomerStored),
    Inserting("append by code and post", AppendByCode, PostNewCustomer, NewCustomerStored),
    Inserting("insert by key and post", InsertByKey, PostNewCustomer, NewCustomerStored, AllowInserting),
    Inserting("insert by code and cancel", InsertByCode, CancelByCode, NothingInserted),
    Inserting("insert by key and cancel by Esc", InsertByKey, EscToTheFocus, NothingInserted, AllowInserting),
    Inserting("insert a detail line by code and post", InsertLineByCode, PostLineByCode, NewPageStored),
    Inserting("insert a detail line by key and post", KeyToTheFocus<VK_INSERT>, PostLineByCode, NewPageStored,
              FocusKeyedDetail),
    Inserting("insert a detail line by code and cancel", AppendLineByCode, CancelLineByCode, NoPageInserted),
    Inserting("insert a detail line by key and cancel by Esc", KeyToTheFocus<VK_INSERT>, EscToTheFocus, NoPageInserted,
              FocusKeyedDetail),
    OnDetailLine(
        "edit a detail line by code and post",
        [](TSweepWorld& world) {
          EditDetailLineByCode(world);
          KeyedDetailData(world)->Post();
        },
        TypedPageStored),
    OnDetailLine(
        "type into a detail line and leave by Down",
        [](TSweepWorld& world) {
          TSweepWorld::Type(kTypedPageText);
          world.KeyToFocus(VK_DOWN);
        },
        TypedPageStored, FocusKeyedDetail),
    OnDetailLine(
        "delete a detail line by code", [](TSweepWorld& world) { KeyedDetailData(world)->DeleteFocused(); },
        [](TSweepWorld& world) { return world.pages->cds.Lookup("Groesse", Variant(kTypedPage), "Datei").IsNull(); },
        [](TSweepWorld& world) { KeyedDetailData(world)->ChangeFocusedRowIndex(0); }, false),
    OverADetailEdit("refresh the master over a detail's edit", [](TSweepWorld& world) { world.files->cds.Refresh(); }),
    OverADetailEdit("post a master edit over a detail's edit",
                    [](TSweepWorld& world) { EditMasterSize(world.files->cds, 150.0); }),
    OverADetailEdit("enable controls over a detail's edit",
                    [](TSweepWorld& world) {
                      TClientDataSet& files = world.files->cds;
                      TControlsDisabledScope batch(files);
                      files.Last();
                      files.First();
                    }),
    OverADetailEdit("focus the master over a detail's edit", [](TSweepWorld& world) { FocusMasterRow(world, 2); }),
    OverADetailEdit("expand the master over a detail's edit", [](TSweepWorld& world) { world.ExpandMasterRow(1); }),
    OverADetailEdit("sort the master over a detail's edit",
                    [](TSweepWorld& world) { world.name->SetSortOrder(soDescending); }),
    OverADetailEdit("collapse the master over a detail's edit",
                    [](TSweepWorld& world) {
                      world.MasterRow(0)->Collapse(false);
                      world.Relayout();
                    }),
    {.name = "write a text by code and post",
     .run =
         [](TSweepWorld& world) {
           MasterData(world)->Edit();
           MasterData(world)->SetEditingValue(world.datei->Index(), Variant(std::string("k1text")),
                                              TlxEditingValueKind::kEditText);
           MasterData(world)->Post();
         },
     .done = [](TSweepWorld& world) { return grid_sweep::StoredText(world.files->cds, 1) == "k1text"; },
     .typed_key = 1,
     .typed_text = "k1text",
     .own_handlers = kEditingHandlers},
    {.name = "select by clicks and delete by key",
     .run =
         [](TSweepWorld& world) {
           SelectByClicks(world);
           test_support::SendKey(world.Site()->Handle(), VK_DELETE, false, true);
           TSweepWorld::DispatchMessages();
         },
     .done = [](TSweepWorld& world) { return MasterRecords(world) == 2; },
     .prepare = AllowMultiSelect,
     .own_handlers = kSelectingHandlers},
    {.name = "select by clicks and delete by code",
     .run =
         [](TSweepWorld& world) {
           SelectByClicks(world);
           MasterData(world)->DeleteSelection();
         },
     .done = [](TSweepWorld& world) { return MasterRecords(world) == 2; },
     .prepare = AllowMultiSelect,
     .own_handlers = kSelectingHandlers},
    {.name = "scroll by PageDown",
     .run = [](TSweepWorld& world) { world.Key(VK_NEXT); },
     .done = Scrolled,
     .prepare = MakeGridLow,
     .own_handlers = kScrollingHandlers},
    {.name = "scroll by the wheel",
     .run = Wheel,
     .done = Scrolled,
     .prepare = MakeGridLow,
     .own_handlers = kScrollingHandlers},
    {.name = "scroll by the scroll bar",
     .run = ClickScrollBarArrowDown,
     .done = Scrolled,
     .prepare = MakeGridLow,
     .own_handlers = kScrollingHandlers},
    {.name = "scroll by code",
     .run = [](TSweepWorld& world) { MasterController(world)->SetTopRecordIndex(2); },
     .done = Scrolled,
     .prepare = MakeGridLow,
     .own_handlers = kScrollingHandlers},
    {"free a column",
     [](TSweepWorld& world) {
       TlxGridDBColumn* column = std::exchange(world.groesse, nullptr);
       delete column;
     },
     [](TSweepWorld& world) { return world.master->ColumnCount() == 4; }},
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

// A shape the sweep meets on purpose: the handler whose raising call makes
// it, the one problem it shows as (built from the customer the run names:
// the one the raising call asked about while the master reloads, or the
// one whose row the script found left out), and why it is kept.
struct TKnownShape {
  const char* name;
  const char* handler;
  // The start of the problem's text for the customer the run names.
  std::string (*shows_as)(int32_t customer);
  const char* reason;
};

const TKnownShape kKnownShapes[] = {
    {"re-expansion refused", "masterData.OnDetailExpanding", grid_sweep::LostExpansion,
     "a master reload asks OnDetailExpanding again for each expansion it kept; a handler that raises there "
     "refuses it as an answer of no does, and the record stays collapsed without a collapse told, as the "
     "expansion went with the reloaded records (kept as it is: programs answer the question on purpose)"},
    {"rows left out by a failed layout", "keyedSeite.OnGetDataText", RowLeftOut,
     "a layout whose detail text raises keeps the rows it laid out before, and the rows after the raising "
     "one are laid out again by the view's next change, not by the paints before it: a handler that goes on "
     "raising would otherwise raise at every paint, and each error box's closing paints again"},
};

// The known shape every problem of the run is, for the customer the
// raising call concerned (`customer`, -1 with none or where the call did
// not come while the master reloads); null when one problem is not.
const TKnownShape* KnownShape(std::string_view handler, int32_t customer, const TProblems& problems) {
  if (customer < 0 || problems.empty())
    return nullptr;
  for (const TKnownShape& shape : kKnownShapes) {
    if (shape.handler != handler)
      continue;
    const std::string text = shape.shows_as(customer);
    if (std::all_of(problems.begin(), problems.end(), [&](const std::string& problem) {
          return problem.starts_with(text) || problem.find(": " + text + " (told:") != std::string::npos;
        }))
      return &shape;
  }
  return nullptr;
}

// The handlers whose raising refuses a typed value: it must then not be
// stored.
bool ChecksTheTypedValue(std::string_view handler) {
  for (std::string_view check : {".OnValidate", ".OnChange", ".OnSetText", ".BeforePost"})
    if (handler.ends_with(check))
      return true;
  return false;
}

// Those among them that refuse the write itself, not the post: the value
// written is given back, so that no working copy keeps it for a later
// post (a refused post keeps the edit open, its values with it, for the
// user to mend).
bool ChecksTheWrite(std::string_view handler) {
  return ChecksTheTypedValue(handler) && !handler.ends_with(".BeforePost");
}

// The handlers that ask whether an operation under way may go on (a
// dataset's Before events, a field's check): called again inside the
// program's action at them, the operation ran again inside itself.
bool ChecksAnOperation(std::string_view handler) {
  return handler.find(".Before") != std::string_view::npos || handler.ends_with(".OnValidate");
}

// --- one run ---------------------------------------------------------------------

int heap_faults = 0;
void CountHeapFault(HeapFault) { ++heap_faults; }

// An ordinary use of what is left: draw it whole, expand the first two
// master rows, lay out, sort by name, and draw what that changed.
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
      type_and_leave(*detail, "g1");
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
        // that refused it, the grid's notice that gave it up, or the
        // user's own Esc may leave it nowhere.
        if (kCheckTypedValueKept && !std::string_view(operation.name).starts_with("type and give up"))
          grid_sweep::CheckTypedValueKept(world, typed,
                                          std::string_view(operation.name).ends_with(" over a detail's edit"),
                                          Refused(injection, raised, action_errors, false) || GivenUpTold(reported),
                                          !typed.detail && EditorHolds(world, typed.text), problems);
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
    // ends that with the closed dataset's error, told once as any other.
    if (injection.Acts() && injection.acting->action != nullptr &&
        std::string_view(injection.acting->action->name) == "close" &&
        std::count(errors.begin(), errors.end(), std::string(db_text::kDataSetClosed)) == 1)
      std::erase(errors, std::string(db_text::kDataSetClosed));
    // The user's leave whose record the program moved away gives the typed
    // value up and says so, once.
    if (injection.Acts())
      if (auto given_up = std::find(errors.begin(), errors.end(), lxGridEditingText(slxGridEditValueNotStored));
          given_up != errors.end())
        errors.erase(given_up);
    if (injection.EveryCall())
      CheckErrorsOfEveryCall(errors, expected, problems);
    else if (errors != expected)
      problems.push_back("errors told:" + Joined(errors) + "\n  expected:" + Joined(expected));
    if (heap_faults != 0)
      problems.push_back("the checking heap reported " + std::to_string(heap_faults) + " faults");
    return result;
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
  // repeated by the library itself is told again and again).
  static void CheckErrorsOfEveryCall(const std::vector<std::string>& errors, const std::vector<std::string>& expected,
                                     TProblems& problems) {
    constexpr int kMostTellsOfOneError = 3;
    const std::set<std::string> known(expected.begin(), expected.end());
    std::map<std::string, int> told;
    for (const std::string& error : errors)
      ++told[error];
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

  // Whether the grid told that it gave a typed value up (its record moved
  // away under the user's leave).
  bool GivenUpTold(const test_support::TReportedErrors& reported) const {
    const std::string notice = lxGridEditingText(slxGridEditValueNotStored);
    return std::count(application_.begin(), application_.end(), notice) != 0 ||
           std::count(reported.Messages().begin(), reported.Messages().end(), notice) != 0;
  }

  // Whether the master's cell editor is open and holds `text`.
  static bool EditorHolds(TSweepWorld& world, std::string_view text) {
    if (world.master == nullptr || text.empty())
      return false;
    TlxGridEditingController* editing = MasterController(world)->EditingController();
    if (!editing->IsEditing() || editing->Edit() == nullptr)
      return false;
    // What the user sees in it: a value its check refused stays in the
    // text for the user to mend, the edit value keeps the one before.
    return editing->Edit()->ShownText() == text || VarToStr(editing->Edit()->EditValue()) == text;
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
