#pragma once
// What the sweep's acting kind runs: the program acts at a handler's call
// in place of raising. At every handler an operation's clean run calls, at
// its first and second call, every action of the program
// (grid_sweep_actions_win.h) on the master and on the detail, by every
// way: in the handler, inside a message box's loop the handler opens (and
// for a check, also refusing after the box), and by a call handed to the
// application's loop between two keys. Beside those single calls, a few
// handlers act at every call: the shapes a program writes to keep a view
// current (a BeforePost or an AfterPost that refreshes, a focus change
// that reloads the lines), a BeforeScroll that refuses every move, and the
// program's code between the grid's move and its act (an AfterScroll, the
// footer summary's handlers) moving the cursor or changing the records.
// The runs are tallied per handler, action, way, side and operation, each
// tally summing to the total.

#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/grid/sweep/grid_sweep_actions_win.h"

namespace grid_sweep {

// The part of an operation's acting runs a test makes: the ways come in
// separate tests so that the shards share the sweep's longest work.
enum class TActingPart { kInTheHandler, kInAModalLoop, kBetweenKeys, kAtEveryCall };

inline const char* PartName(TActingPart part) {
  switch (part) {
    case TActingPart::kInTheHandler:
      return "InTheHandler";
    case TActingPart::kInAModalLoop:
      return "InAModalLoop";
    case TActingPart::kBetweenKeys:
      return "BetweenKeys";
    case TActingPart::kAtEveryCall:
      return "AtEveryCall";
  }
  return "";
}

// One acting run: `handler`'s call `call` (0: every call) makes the
// program take `action` on `side` the way asked, and, with `then_raise`,
// the handler refuses after it. A null action at every call is the
// handler refusing every call.
struct TActing {
  std::string handler;
  int call = 0;
  const TProgramAction* action = nullptr;
  TActionSide side = TActionSide::kMaster;
  TActionWay way = TActionWay::kDirect;
  bool then_raise = false;

  bool EveryCall() const { return call == 0; }
  std::string ActionName() const { return action != nullptr ? action->name : "refuse"; }
  std::string WayName() const {
    if (EveryCall())
      return "at every call";
    return std::string(grid_sweep::WayName(way)) + (then_raise ? ", then refusing" : "");
  }
  std::string Kind() const { return ActionName() + " on the " + SideName(side) + ", " + WayName(); }
};

// The calls a handler acts at.
inline constexpr int kActedCalls[] = {1, 2};

// The handlers that act at every call, by what a program means with them,
// and the actions they take: a reload of the master or of the lines to
// show what a post or a move changed, and a BeforeScroll's refusal.
struct TEveryCallShape {
  const char* handler;
  const char* action;  // null: the handler refuses
  TActionSide side;
};
inline constexpr TEveryCallShape kEveryCallShapes[] = {
    {"pages.BeforePost", "Refresh", TActionSide::kMaster},
    {"pages.BeforePost", "Refresh", TActionSide::kDetail},
    {"pages.AfterPost", "Refresh", TActionSide::kMaster},
    {"files.BeforePost", "Refresh", TActionSide::kMaster},
    {"files.AfterPost", "Refresh", TActionSide::kDetail},
    {"files.Datei.OnValidate", "Refresh", TActionSide::kMaster},
    {"pages.Datei.OnValidate", "Refresh", TActionSide::kDetail},
    {"pages.Datei.OnValidate", "collapse the master row", TActionSide::kDetail},
    {"master.OnFocusedRecordChanged", "Refresh", TActionSide::kDetail},
    {"keyed.OnFocusedRecordChanged", "Refresh", TActionSide::kMaster},
    {"files.BeforeScroll", nullptr, TActionSide::kMaster},
    {"pages.BeforeScroll", nullptr, TActionSide::kDetail},
    // The program's code between the grid's move and its act: an
    // AfterScroll that skips a record (as one skipping hidden records
    // does), deletes the record moved to or locates another, and the
    // footer summary's handlers moving the cursor between the
    // recalculation and the edit's write (a reload there at every call
    // would reload without end: the single calls take it).
    {"files.AfterScroll", "Next", TActionSide::kMaster},
    {"files.AfterScroll", "delete the current record", TActionSide::kMaster},
    {"files.AfterScroll", "Locate another", TActionSide::kMaster},
    {"summary.OnAfterSummary", "Next", TActionSide::kMaster},
    {"footer.OnSummary", "Next", TActionSide::kMaster},
    // An AfterEdit that takes away the edit the user's first key begins:
    // it moves on, deletes the record, or posts at every start (the edit
    // ended twice on its record). The key belongs to that record: stored
    // there whole, kept whole in the editor, or refused with a word.
    {"files.AfterEdit", "Next", TActionSide::kMaster},
    {"files.AfterEdit", "delete the current record", TActionSide::kMaster},
    {"files.AfterEdit", "Post", TActionSide::kMaster},
};

// The actions a handler takes only at every call: a Post at a single
// call is what the dataset's own post does already.
inline const TProgramAction kEveryCallActions[] = {
    {"Post", [](TSweepWorld& world, TActionSide side) { ActedDataSet(world, side)->Post(); }},
};

inline const TProgramAction* ActionNamed(std::string_view name) {
  for (const auto& actions :
       {std::span<const TProgramAction>(kProgramActions), std::span<const TProgramAction>(kEveryCallActions)})
    for (const TProgramAction& action : actions)
      if (name == action.name)
        return &action;
  return nullptr;
}

// The handlers a leave runs through: the checks of the typed value and of
// the post, and the focus's change. The program acts at their first call
// by every action on both sides by every way, at their second by every
// action by every way, the side turning; at the others each action once,
// its way and side turning with it (a BeforeScroll, called for every move
// of both datasets, among them: it also refuses at every call).
inline bool LeaveHandler(std::string_view handler) {
  for (std::string_view leave :
       {".Datei.OnValidate", ".Datei.OnChange", "Editor.OnValidate", ".BeforePost", ".OnFocusedRecordChanged"})
    if (handler.ends_with(leave))
      return true;
  return false;
}

inline constexpr TActionWay kActingWays[] = {TActionWay::kDirect, TActionWay::kModalLoop, TActionWay::kQueuedCall};

inline TActionWay WayOf(TActingPart part) {
  return part == TActingPart::kInTheHandler   ? TActionWay::kDirect
         : part == TActingPart::kInAModalLoop ? TActionWay::kModalLoop
                                              : TActionWay::kQueuedCall;
}

// Every acting run at `handler`'s call `call`, by every way.
inline std::vector<TActing> ActingRunsAt(const std::string& handler, int call, bool checks_the_value) {
  std::vector<TActing> runs;
  int turn = call;
  for (const TProgramAction& action : kProgramActions) {
    if (!LeaveHandler(handler)) {
      const TActionWay way = kActingWays[turn % std::size(kActingWays)];
      const TActionSide side = (turn / std::size(kActingWays)) % 2 == 0 ? TActionSide::kMaster : TActionSide::kDetail;
      runs.push_back({handler, call, &action, side, way});
      ++turn;
      continue;
    }
    for (const TActionWay way : kActingWays)
      for (const TActionSide side : {TActionSide::kMaster, TActionSide::kDetail}) {
        if (call > 1 && turn++ % 2 == 0)
          continue;
        runs.push_back({handler, call, &action, side, way});
        if (way == TActionWay::kModalLoop && checks_the_value)
          runs.push_back({handler, call, &action, side, way, true});
      }
  }
  return runs;
}

// Which of an operation family's acting runs an operation makes: the
// operations typing into the master share the runs at each handler's call,
// and so do those working on a detail's line, each taking every `count`-th
// from its `index` on (the runs cost a world each: each run is made in one
// operation of the family, not in each). The runs at the handlers of the
// typed value's write are shared among the family's operations that write
// it (count 0: the operation writes none).
struct TActingSlice {
  int index = 0;
  int count = 1;
};

// The acting runs of `part` at `handler`, called `calls` times in the
// operation's clean run; `checks_the_value`: the handler checks the typed
// value, and may refuse it after asking.
// The handlers of the typed value's write itself, called only in the
// operations that write it: those share their runs among themselves.
inline bool WriteHandler(std::string_view handler) {
  return handler.ends_with(".Datei.OnValidate") || handler.ends_with(".Datei.OnChange") ||
         handler.ends_with("Editor.OnValidate");
}

inline std::vector<TActing> ActingRuns(TActingPart part, const std::string& handler, int calls, bool checks_the_value,
                                       const TActingSlice& family_slice, const TActingSlice& writers_slice) {
  std::vector<TActing> runs;
  if (part == TActingPart::kAtEveryCall) {
    for (const TEveryCallShape& shape : kEveryCallShapes)
      if (handler == shape.handler)
        runs.push_back({handler, 0, shape.action != nullptr ? ActionNamed(shape.action) : nullptr, shape.side});
    return runs;
  }
  const TActingSlice& slice = WriteHandler(handler) ? writers_slice : family_slice;
  if (slice.count == 0)
    return runs;
  for (const int call : kActedCalls) {
    if (call > calls)
      continue;
    const std::vector<TActing> all = ActingRunsAt(handler, call, checks_the_value);
    // Turned by the handler's name, so that a family's first operation
    // does not take every handler's first run.
    const size_t offset = std::hash<std::string>{}(handler) + static_cast<size_t>(call);
    for (size_t index = 0; index < all.size(); ++index)
      if ((index + offset) % static_cast<size_t>(slice.count) == static_cast<size_t>(slice.index) &&
          all[index].way == WayOf(part))
        runs.push_back(all[index]);
  }
  return runs;
}

// The acting runs made in this process, tallied.
class TActingTally {
 public:
  void Add(const std::string& operation, const TActing& acting, bool failed) {
    ++total_;
    failed_ += failed ? 1 : 0;
    ++by_handler_[acting.handler];
    ++by_action_[acting.ActionName()];
    ++by_way_[acting.WayName()];
    ++by_side_[SideName(acting.side)];
    ++by_operation_[operation];
  }

  void Print(std::FILE* out) const {
    std::fprintf(out, "grid sweep, the program acting, this process: %d runs, %d failed\n", total_, failed_);
    PrintSums(out, "handler", by_handler_);
    PrintSums(out, "action", by_action_);
    PrintSums(out, "way", by_way_);
    PrintSums(out, "side", by_side_);
    PrintSums(out, "operation", by_operation_);
  }

 private:
  void PrintSums(std::FILE* out, const char* what, const std::map<std::string, int>& runs) const {
    std::fprintf(out, "  runs per %s:\n", what);
    int sum = 0;
    for (const auto& [name, count] : runs) {
      std::fprintf(out, "    %-60s %6d\n", name.c_str(), count);
      sum += count;
    }
    std::fprintf(out, "  sum per %s %d of %d\n", what, sum, total_);
  }

  int total_ = 0;
  int failed_ = 0;
  std::map<std::string, int> by_handler_;
  std::map<std::string, int> by_action_;
  std::map<std::string, int> by_way_;
  std::map<std::string, int> by_side_;
  std::map<std::string, int> by_operation_;
};

inline TActingTally& ProgramActingTally() {
  static TActingTally tally;
  return tally;
}

}  // namespace grid_sweep
