#pragma once
// The grid sweep's operations (what the user and the program do to the
// grid, with the handlers each calls) and the shapes of the library known
// and kept, which the sweep's runs take one by one.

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
  const char* typed = world.typed_text.empty() ? operation.typed_text : world.typed_text.c_str();
  if (operation.typed_page != 0)
    return {true, world.typed_page != 0 ? world.typed_page : operation.typed_page, typed};
  if (operation.typed_key != 0)
    return {false, static_cast<double>(TypedCustomer(operation, world)), typed};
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

// Whether the grid's focused view has a focused cell whose options take
// typing. Read from the options alone: asking the cell itself would run
// the program's handlers between the user's keys.
bool FocusedCellTakesTyping(TSweepWorld& world) {
  auto* view = world.grid != nullptr ? dynamic_cast<TlxCustomGridTableView*>(world.grid->FocusedView()) : nullptr;
  return view != nullptr && view->FocusedItem() != nullptr && view->FocusedItem()->GetEditable();
}

// Types `text` key by key while `still_on` answers true after each key.
// A key's handlers may move the grid on (an edit begun by the first key
// whose notice moves, deletes or collapses): the keys typed so far are the
// value of the record they went to, and the user stops there rather than
// type the rest into another record unawares.
void TypeWhileOn(TSweepWorld& world, std::string_view text, const std::function<bool()>& still_on) {
  for (const char key : text) {
    world.typed_text += key;
    world.key_met_cell_taking_no_typing = world.key_met_cell_taking_no_typing || !FocusedCellTakesTyping(world);
    SendMessageW(GetFocus(), WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(key)), 1);
    if (!still_on())
      break;
  }
  TSweepWorld::DispatchMessages();
}

// The key of the customer the grid shows focused (0: none): the record the
// user's key is for.
int32_t FocusedCustomer(TSweepWorld& world) {
  TlxCustomDataController* data = MasterData(world);
  const int32_t record = data->FocusedRecordIndex();
  if (record < 0 || record >= data->GetRecordCount())
    return 0;
  const Variant key = data->GetValue(record, world.nr->Index());
  return key.IsNull() ? 0 : key.AsInteger();
}

// Focuses master row 1's file cell and types the text: the first
// character opens the cell's editor, the rest go to it.
void TypeIntoFileCell(TSweepWorld& world) {
  FocusMasterRow(world, 1);
  MasterController(world)->SetFocusedItem(world.datei);
  TSweepWorld::DispatchMessages();
  // The program may have moved on at the focus's change (a Next, a delete,
  // a filter): the user types into the customer the grid shows focused
  // now, wherever the dataset's cursor stands.
  world.typed_customer = FocusedCustomer(world);
  TypeWhileOn(world, kTypedText,
              [&] { return world.files->cds.Active() && FocusedCustomer(world) == world.typed_customer; });
  const TlxGridEditingController* editing = MasterController(world)->EditingController();
  world.typed_whole_in_editor = world.files->cds.Active() && FocusedCustomer(world) == world.typed_customer &&
                                editing->IsEditing() && editing->Edit() != nullptr &&
                                editing->Edit()->ShownText() == kTypedText;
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
TlxGridTableView* KeyedDetail(TSweepWorld& world) {
  return world.MasterRow(0) != nullptr ? grid_pages_detail::DetailOf(*world.master, 0) : nullptr;
}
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
// The program's handlers may move the line list on before the value is
// written (a filter in the notice of the move or of the edit begun, which
// ends that edit): the program's write goes to the line the list stands
// on then.
void EditDetailLineByCode(TSweepWorld& world) {
  TlxCustomDataController* detail = KeyedDetailData(world);
  detail->ChangeFocusedRowIndex(0);
  detail->Edit();
  if (world.pages->cds.Active())
    world.typed_page = world.pages->cds.FieldByName("Groesse")->AsFloat();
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
          // The program's handler may have closed the customers: no
          // master row shows the line list any more, nothing to post.
          if (TlxGridTableView* detail = KeyedDetail(world))
            detail->DataController()->Post();
        },
        TypedPageStored),
    OnDetailLine(
        "type into a detail line and leave by Down",
        [](TSweepWorld& world) {
          TypeWhileOn(world, kTypedPageText, [&world] {
            TClientDataSet& pages = world.pages->cds;
            const TlxGridTableView* detail = KeyedDetail(world);
            return detail != nullptr && detail->IsFocused() && pages.Active() &&
                   pages.FieldByName("Groesse")->AsFloat() == kTypedPage;
          });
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

}  // namespace grid_sweep_win_test
