#pragma once
// Injects one error into the program handlers a test wires up, the way a
// storage engine's tests fail one allocation at a time: a clean run of an
// operation counts each handler's calls, then the operation runs again once
// for each call k of each handler, with that call raising an error of its
// own text. Beside the raise, a call can be made to act: the program does
// something of its own at that moment (moves the cursor, reloads, opens a
// modal loop) and the handler then goes on as usual, since a program's
// handler that does more than asked is as common as one that raises. The
// sweeps of the data layer and of the grid share it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace test_support {

class THandlerFaults {
 public:
  THandlerFaults() = default;
  THandlerFaults(const THandlerFaults&) = delete;
  THandlerFaults& operator=(const THandlerFaults&) = delete;
  // A sweep's faults may act where a handler is entered (Enter).
  virtual ~THandlerFaults() = default;

  // Every handler wired through `Wrap` (or calling `Enter` first) counts its
  // calls from here on; none raises until `Arm`.
  void Reset() {
    calls_.clear();
    order_.clear();
    armed_handler_.clear();
    armed_call_ = 0;
    armed_action_ = nullptr;
    injected_ = false;
  }

  // The `call`-th call (counted from 1 since the last `Reset`) of `handler`
  // raises `InjectedText()`, once.
  void Arm(std::string handler, int call) {
    armed_handler_ = std::move(handler);
    armed_call_ = call;
    armed_action_ = nullptr;
    injected_ = false;
  }
  // The `call`-th call of `handler` runs `action` first, once, and then
  // does the handler's own work, or with `then_raise` raises
  // `InjectedText()` (a check that asks the user, and refuses after);
  // what the action raises leaves the handler as the handler's error.
  void ArmAction(std::string handler, int call, std::function<void()> action, bool then_raise = false) {
    Arm(std::move(handler), call);
    armed_action_ = std::move(action);
    raise_after_action_ = then_raise;
  }
  void Disarm() {
    armed_call_ = 0;
    armed_action_ = nullptr;
  }

  // The first thing a wired handler does: counts the call and raises the
  // injected error when this is the armed one.
  virtual void Enter(std::string_view handler) {
    auto [entry, added] = calls_.try_emplace(std::string(handler), 0);
    if (added)
      order_.push_back(entry->first);
    const int call = ++entry->second;
    if (armed_call_ == 0 || injected_ || call != armed_call_ || handler != armed_handler_)
      return;
    injected_ = true;
    if (!armed_action_)
      throw Exception(InjectedText());
    // A copy: the action may disarm, which frees the armed one.
    const std::function<void()> action = armed_action_;
    const bool then_raise = raise_after_action_;
    action();
    if (then_raise)
      throw Exception(InjectedText());
  }

  // `inner` with `Enter(name)` before it, for any event's signature.
  template <typename Handler>
  auto Wrap(std::string name, Handler inner) {
    return [this, name = std::move(name), inner = std::move(inner)](auto&&... args) {
      Enter(name);
      return inner(std::forward<decltype(args)>(args)...);
    };
  }
  // A handler that only counts (and raises when armed).
  auto Counter(std::string name) {
    return [this, name = std::move(name)](auto&&...) { Enter(name); };
  }

  int Calls(std::string_view handler) const {
    auto found = calls_.find(std::string(handler));
    return found != calls_.end() ? found->second : 0;
  }
  // The handlers called since the last `Reset`, in the order of their first
  // calls.
  const std::vector<std::string>& CalledHandlers() const { return order_; }

  bool Injected() const { return injected_; }
  std::string InjectedText() const {
    return "Eingespeister Fehler in " + armed_handler_ + ", Aufruf " + std::to_string(armed_call_);
  }

 private:
  std::map<std::string, int, std::less<>> calls_;
  std::vector<std::string> order_;
  std::string armed_handler_;
  int armed_call_ = 0;
  std::function<void()> armed_action_;
  bool raise_after_action_ = false;
  bool injected_ = false;
};

// The calls of a handler that a sweep raises at: every call up to `cap`;
// past it `cap` calls spread evenly from the first to the last, so that
// both ends are always among them.
inline std::vector<int> CallsToInject(int calls, int cap) {
  std::vector<int> picked;
  if (calls <= 0 || cap <= 0)
    return picked;
  if (calls <= cap) {
    for (int call = 1; call <= calls; ++call)
      picked.push_back(call);
    return picked;
  }
  for (int i = 0; i < cap; ++i) {
    const int call = cap == 1 ? 1 : 1 + static_cast<int>((static_cast<long long>(calls - 1) * i) / (cap - 1));
    if (picked.empty() || picked.back() != call)
      picked.push_back(call);
  }
  return picked;
}

// One line of a sweep's table: an operation, a handler, the calls of the
// clean run, the runs made with an injected error and the runs whose checks
// failed; a sweep that lists faults being mended elsewhere counts the runs
// that met one apart (`known`) and says why, or why a row did not run, in
// `note`.
struct TSweepLine {
  std::string operation;
  std::string handler;
  int calls = 0;
  int runs = 0;
  int failed = 0;
  // Runs that failed with a fault known to the sweep, and the note printed
  // under the line (the fault, or why the row stands as it does).
  int known = 0;
  std::string note;
  // The operation's clean run (no handler raising): counted in its own
  // line, not among the injected runs.
  bool clean = false;
  // What the injected calls did: "raise", or the action the program took
  // there and the way it came ("Next, in a modal loop").
  std::string kind = "raise";
};

// The sweep's table, printed when a test program's sweep ends, so that a
// run shows how many runs it made per operation and handler.
class TSweepTable {
 public:
  void Add(TSweepLine line) { lines_.push_back(std::move(line)); }
  const std::vector<TSweepLine>& Lines() const { return lines_; }
  // The runs made with an injected error (the clean runs not among them).
  int Runs() const {
    int runs = 0;
    for (const TSweepLine& line : lines_)
      runs += line.clean ? 0 : line.runs;
    return runs;
  }
  // The injected runs summed by what `key` answers for each line, in the
  // order each answer first comes.
  template <typename Key>
  std::vector<std::pair<std::string, int>> RunsBy(Key key) const {
    std::vector<std::pair<std::string, int>> sums;
    for (const TSweepLine& line : lines_) {
      if (line.clean)
        continue;
      const std::string name = key(line);
      auto found = std::find_if(sums.begin(), sums.end(), [&](const auto& sum) { return sum.first == name; });
      if (found == sums.end())
        sums.emplace_back(name, line.runs);
      else
        found->second += line.runs;
    }
    return sums;
  }
  // The runs per operation and per kind, each list summing to `Runs()`.
  void PrintSums(std::FILE* out) const {
    int by_operation = 0;
    std::fprintf(out, "  runs per operation:\n");
    for (const auto& [operation, runs] : RunsBy([](const TSweepLine& line) { return line.operation; })) {
      std::fprintf(out, "    %-60s %6d\n", operation.c_str(), runs);
      by_operation += runs;
    }
    int by_kind = 0;
    std::fprintf(out, "  runs per kind:\n");
    for (const auto& [kind, runs] : RunsBy([](const TSweepLine& line) { return line.kind; })) {
      std::fprintf(out, "    %-60s %6d\n", kind.c_str(), runs);
      by_kind += runs;
    }
    std::fprintf(out, "  sum per operation %d, per kind %d, total %d\n", by_operation, by_kind, Runs());
  }
  void Print(std::FILE* out, std::string_view title) const {
    std::fprintf(out, "%.*s: %d injected runs\n", static_cast<int>(title.size()), title.data(), Runs());
    std::fprintf(out, "  %-34s %-26s %-24s %6s %5s %6s\n", "operation", "handler", "kind", "calls", "runs", "failed");
    for (const TSweepLine& line : lines_) {
      std::fprintf(out, "  %-34s %-26s %-24s %6d %5d %6d\n", line.operation.c_str(), line.handler.c_str(),
                   line.kind.c_str(), line.calls, line.runs, line.failed);
      if (line.known != 0)
        std::fprintf(out, "    known fault in %d runs: %s\n", line.known, line.note.c_str());
      else if (!line.note.empty())
        std::fprintf(out, "    %s\n", line.note.c_str());
    }
  }

 private:
  std::vector<TSweepLine> lines_;
};

// Every injected run of a test program's sweep, added line by line as
// each operation's table is made; printed as one total when the program
// ends (each shard of a program prints the total of the operations it
// ran), so that a sum over the shards' totals is the sweep's.
inline TSweepTable& ProgramSweepTable() {
  static TSweepTable table;
  return table;
}

class TSweepTotalPrinter : public ::testing::Environment {
 public:
  explicit TSweepTotalPrinter(std::string title) : title_(std::move(title)) {}
  void TearDown() override {
    const TSweepTable& table = ProgramSweepTable();
    int failed = 0;
    for (const TSweepLine& line : table.Lines())
      failed += line.failed;
    std::printf("%s, this process: %d injected runs over %zu lines, %d failed\n", title_.c_str(), table.Runs(),
                table.Lines().size(), failed);
    table.PrintSums(stdout);
  }

 private:
  std::string title_;
};

}  // namespace test_support
