// The grid's change queue: brackets, the three merge passes, the run under
// one lock, changes that must not wait, and a raising change.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "grid/framework/grid_change.h"
#include "grid/navigator/grid_navigator_interfaces.h"
#include "grid/framework/grid_summary_sorting.h"
#include "tests/support/broken_invariants.h"

namespace {

// What the test changes did, in order; each change also records its
// destruction, so that a change freed twice or never shows.
struct Journal {
  std::vector<std::string> runs;
  std::vector<std::string> freed;
};

// A change with a name, a scope (what it concerns; 0 = everything) and the
// rules a test gives it.
class TestChange : public TlxCustomGridChange {
 public:
  static constexpr char kWholeGrid = 0;
  static constexpr char kScoped = 0;
  static constexpr TClass kClass{"TestChange", &TlxCustomGridChange::kClass};
  const TClass* ClassType() const override { return &kClass; }

  TestChange(Journal& journal, std::string name, int scope)
      : journal_(journal), name_(std::move(name)), scope_(scope) {}
  ~TestChange() override {
    journal_.freed.push_back(name_);
    if (on_free)
      on_free();
  }

  void Execute() override {
    journal_.runs.push_back(name_);
    if (on_execute)
      on_execute();
  }
  // A whole-grid change covers every scoped one.
  bool IsCoveredBy(const TlxCustomGridChange& other) const override {
    const auto* change = dynamic_cast<const TestChange*>(&other);
    return change != nullptr && scope_ != 0 && change->scope_ == 0;
  }
  bool IsEqual(const TlxCustomGridChange& other) const override {
    const auto* change = dynamic_cast<const TestChange*>(&other);
    return change != nullptr && change->scope_ == scope_;
  }
  bool RunsLocked() const override { return runs_locked; }
  bool CanQueue() const override { return can_queue; }
  size_t EqualityHash() const override { return std::hash<int>()(scope_); }
  // Whole-grid changes are looked up apart from scoped ones; with
  // `names_covering_keys` off the merge asks every change instead.
  TlxGridChangeKey MergeKey() const override { return {&kClass, scope_ == 0 ? &kWholeGrid : &kScoped}; }
  bool CoveringKeys(std::vector<TlxGridChangeKey>& keys) const override {
    if (!names_covering_keys)
      return false;
    if (scope_ != 0)
      keys.push_back({&kClass, &kWholeGrid});
    return true;
  }

  bool runs_locked = true;
  bool names_covering_keys = true;
  bool can_queue = true;
  std::function<void()> on_execute;
  std::function<void()> on_free;
  const std::string& Name() const { return name_; }

 private:
  Journal& journal_;
  std::string name_;
  int scope_;
};

class GridChangeQueueTest : public ::testing::Test {
 protected:
  std::unique_ptr<TestChange> Change(const std::string& name, int scope) {
    return std::make_unique<TestChange>(journal_, name, scope);
  }
  Journal journal_;
  TlxGridChangeQueue queue_{nullptr};
};

TEST_F(GridChangeQueueTest, UnlockedChangeRunsAtOnceAndIsFreed) {
  queue_.AddChange(Change("a", 1));
  EXPECT_EQ(journal_.runs, std::vector<std::string>{"a"});
  EXPECT_EQ(journal_.freed, std::vector<std::string>{"a"});
}

TEST_F(GridChangeQueueTest, MergesDuplicatesAndCoveredChanges) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, int>> added;
    std::vector<std::string> runs;
  };
  const Case cases[] = {
      {"three requests for one scope run once", {{"a1", 1}, {"a2", 1}, {"a3", 1}}, {"a1"}},
      {"a scoped request before a whole-grid one", {{"a", 1}, {"all", 0}}, {"all"}},
      {"a scoped request after a whole-grid one", {{"all", 0}, {"a", 1}}, {"all"}},
      {"different scopes keep their order", {{"b", 2}, {"a", 1}, {"b2", 2}}, {"b", "a"}},
  };
  for (const Case& c : cases) {
    Journal journal;
    TlxGridChangeQueue queue(nullptr);
    queue.BeginUpdate();
    for (const auto& [name, scope] : c.added)
      queue.AddChange(std::make_unique<TestChange>(journal, name, scope));
    EXPECT_TRUE(journal.runs.empty()) << c.what;
    queue.EndUpdate();
    EXPECT_EQ(journal.runs, c.runs) << c.what;
    EXPECT_EQ(journal.freed.size(), c.added.size()) << c.what;
    EXPECT_EQ(queue.Count(), 0u) << c.what;
  }
}

// A burst as a grid's views make it: one change asked for over and over,
// or a change per record closed by a whole-grid one, with and without the
// covering keys that spare the merge comparing every pair.
TEST_F(GridChangeQueueTest, ALargeBurstMergesToWhatItMeans) {
  constexpr int kCount = 100'000;
  struct Case {
    const char* what;
    bool names_covering_keys;
    bool distinct_scopes;
    bool whole_grid_at_end;
    std::vector<std::string> runs;
  };
  const Case cases[] = {
      {"one change queued a hundred thousand times", true, false, false, {"0"}},
      {"one change queued so, asking every change", false, false, false, {"0"}},
      {"a change per scope and a whole-grid one", true, true, true, {"all"}},
      {"one scope's changes and a whole-grid one", true, false, true, {"all"}},
  };
  for (const Case& c : cases) {
    Journal journal;
    TlxGridChangeQueue queue(nullptr);
    queue.BeginUpdate();
    for (int i = 0; i < kCount; ++i) {
      auto change = std::make_unique<TestChange>(journal, std::to_string(i), c.distinct_scopes ? i + 1 : 1);
      change->names_covering_keys = c.names_covering_keys;
      queue.AddChange(std::move(change));
    }
    if (c.whole_grid_at_end)
      queue.AddChange(std::make_unique<TestChange>(journal, "all", 0));
    queue.EndUpdate();
    EXPECT_EQ(journal.runs, c.runs) << c.what;
    EXPECT_EQ(journal.freed.size(), static_cast<size_t>(kCount + (c.whole_grid_at_end ? 1 : 0))) << c.what;
    EXPECT_EQ(queue.Count(), 0u) << c.what;
  }
}

// A change merged away may, as it goes, end another grid's update and so
// merge another list while the first merge runs: each merge keeps what its
// own list means.
TEST_F(GridChangeQueueTest, AMergeStartedByAMergedAwayChangeLeavesTheFirstIntact) {
  auto names = [](const TlxGridChangeList& changes) {
    std::vector<std::string> result;
    for (const std::unique_ptr<TlxCustomGridChange>& change : changes)
      result.push_back(static_cast<const TestChange&>(*change).Name());
    return result;
  };
  std::vector<std::string> inner_kept;
  Journal inner_journal;
  TlxGridChangeList outer;
  outer.push_back(Change("a1", 1));
  std::unique_ptr<TestChange> duplicate = Change("a2", 1);
  duplicate->on_free = [&] {
    TlxGridChangeList inner;
    for (int i = 0; i < 40; ++i)
      inner.push_back(std::make_unique<TestChange>(inner_journal, "x" + std::to_string(i % 4 + 5), i % 4 + 5));
    TlxGridChangeQueue::Merge(inner);
    inner_kept = names(inner);
  };
  outer.push_back(std::move(duplicate));
  std::vector<std::string> expected_outer = {"a1"};
  for (int scope = 2; scope <= 40; ++scope) {
    outer.push_back(Change("s" + std::to_string(scope), scope));
    expected_outer.push_back("s" + std::to_string(scope));
  }
  outer.push_back(Change("a3", 1));
  TlxGridChangeQueue::Merge(outer);
  EXPECT_EQ(names(outer), expected_outer);
  EXPECT_EQ(inner_kept, (std::vector<std::string>{"x5", "x6", "x7", "x8"}));
}

// A repaint of one part of one scope among many, or a broad change that
// covers every repaint of its scope. Each is filed under a key of its own
// scope, so a burst over many scopes is looked up by key rather than in a
// short list; the hash names only whether the scope is odd, so that most
// changes share a hash with unequal ones.
class ScopedChange : public TlxCustomGridChange {
 public:
  ScopedChange(int scope, int part, bool broad, std::vector<std::string>& freed)
      : scope_(scope), part_(part), broad_(broad), freed_(freed) {}
  ~ScopedChange() override { freed_.push_back(Name()); }
  void Execute() override {}
  bool IsEqual(const TlxCustomGridChange& other) const override {
    const auto& change = static_cast<const ScopedChange&>(other);
    return change.scope_ == scope_ && change.part_ == part_ && change.broad_ == broad_;
  }
  bool IsCoveredBy(const TlxCustomGridChange& other) const override {
    const auto& change = static_cast<const ScopedChange&>(other);
    return !broad_ && change.broad_ && change.scope_ == scope_;
  }
  size_t EqualityHash() const override { return static_cast<size_t>(scope_ % 2); }
  TlxGridChangeKey MergeKey() const override { return {broad_ ? &kBroad : &kRepaint, &kScopes[scope_]}; }
  bool CoveringKeys(std::vector<TlxGridChangeKey>& keys) const override {
    keys.push_back({&kBroad, &kScopes[scope_]});
    return true;
  }
  std::string Name() const {
    return (broad_ ? std::string("all") : "p" + std::to_string(part_)) + "@" + std::to_string(scope_);
  }

  static constexpr int kScopeCount = 40;

 private:
  static constexpr char kBroad = 0;
  static constexpr char kRepaint = 0;
  static constexpr char kScopes[kScopeCount] = {};

  int scope_;
  int part_;
  bool broad_;
  std::vector<std::string>& freed_;
};

// Forty scopes, each repainted in three parts twice over; a broad change
// comes before the repaints of every sixth scope and after those of the
// scopes three further on.
TEST_F(GridChangeQueueTest, ABurstOverManyScopesKeepsEachScopesBroadestWork) {
  std::vector<std::string> freed;
  TlxGridChangeList changes;
  std::vector<std::string> expected;
  const auto add = [&](int scope, int part, bool broad) {
    changes.push_back(std::make_unique<ScopedChange>(scope, part, broad, freed));
  };
  for (int scope = 0; scope < ScopedChange::kScopeCount; scope += 6) {
    add(scope, 0, true);
    expected.push_back("all@" + std::to_string(scope));
  }
  for (int round = 0; round < 2; ++round)
    for (int scope = 0; scope < ScopedChange::kScopeCount; ++scope)
      for (int part = 0; part < 3; ++part) {
        add(scope, part, false);
        if (round == 0 && scope % 3 != 0)
          expected.push_back("p" + std::to_string(part) + "@" + std::to_string(scope));
      }
  for (int scope = 3; scope < ScopedChange::kScopeCount; scope += 6) {
    add(scope, 0, true);
    expected.push_back("all@" + std::to_string(scope));
  }
  const size_t added = changes.size();
  TlxGridChangeQueue::Merge(changes);
  std::vector<std::string> kept;
  for (const std::unique_ptr<TlxCustomGridChange>& change : changes)
    kept.push_back(static_cast<const ScopedChange&>(*change).Name());
  EXPECT_EQ(kept, expected);
  EXPECT_EQ(freed.size() + kept.size(), added);
}

TEST_F(GridChangeQueueTest, OnlyTheOutermostBracketRuns) {
  queue_.BeginUpdate();
  queue_.BeginUpdate();
  queue_.AddChange(Change("a", 1));
  queue_.EndUpdate();
  EXPECT_TRUE(journal_.runs.empty());
  queue_.EndUpdate();
  EXPECT_EQ(journal_.runs, std::vector<std::string>{"a"});
  // A stray EndUpdate neither runs nor unbalances anything (a broken
  // bracket in checking builds).
  test_support::ScopedReleaseInvariants release;
  queue_.EndUpdate();
  EXPECT_EQ(release.Count(), test_support::ExpectedBrokenInvariants(1));
  EXPECT_EQ(queue_.LockCount(), 0);
}

TEST_F(GridChangeQueueTest, CancelUpdateDropsTheQueueWithoutRunningIt) {
  queue_.BeginUpdate();
  queue_.AddChange(Change("a", 1));
  queue_.AddChange(Change("b", 2));
  queue_.CancelUpdate();
  EXPECT_TRUE(journal_.runs.empty());
  EXPECT_EQ(journal_.freed.size(), 2u);
  EXPECT_FALSE(queue_.IsUpdateLocked());
}

TEST_F(GridChangeQueueTest, ChangeThatCannotQueueRunsInsideTheBracket) {
  queue_.BeginUpdate();
  queue_.AddChange(Change("layout", 1));
  auto data = Change("data", 1);
  data->can_queue = false;
  queue_.AddChange(std::move(data));
  EXPECT_EQ(journal_.runs, std::vector<std::string>{"data"});
  queue_.EndUpdate();
  EXPECT_EQ(journal_.runs, (std::vector<std::string>{"data", "layout"}));
}

TEST_F(GridChangeQueueTest, SeveralChangesRunUnderOneLockAndWhatTheyAddFollows) {
  queue_.BeginUpdate();
  auto first = Change("first", 1);
  std::vector<int> locks;
  first->on_execute = [&] {
    locks.push_back(queue_.LockCount());
    queue_.AddChange(Change("added", 3));
  };
  queue_.AddChange(std::move(first));
  queue_.AddChange(Change("second", 2));
  queue_.EndUpdate();
  EXPECT_EQ(locks, std::vector<int>{1});
  EXPECT_EQ(journal_.runs, (std::vector<std::string>{"first", "second", "added"}));
  EXPECT_EQ(queue_.LockCount(), 0);
}

TEST_F(GridChangeQueueTest, SingleChangeRunsWithoutLock) {
  queue_.BeginUpdate();
  auto only = Change("only", 1);
  int lock = -1;
  only->on_execute = [&] { lock = queue_.LockCount(); };
  queue_.AddChange(std::move(only));
  queue_.EndUpdate();
  EXPECT_EQ(lock, 0);
}

TEST_F(GridChangeQueueTest, UnlockedChangeRunsAfterTheQueueBuiltSoFar) {
  queue_.BeginUpdate();
  auto first = Change("first", 1);
  first->on_execute = [&] { queue_.AddChange(Change("repaint", 3)); };
  queue_.AddChange(std::move(first));
  auto focus = Change("focus", 2);
  int lock = -1;
  focus->runs_locked = false;
  focus->on_execute = [&] { lock = queue_.LockCount(); };
  queue_.AddChange(std::move(focus));
  queue_.AddChange(Change("last", 4));
  queue_.EndUpdate();
  // The repaint queued by the first change ran before the unlocked focus
  // change, which itself ran with no lock held.
  EXPECT_EQ(journal_.runs, (std::vector<std::string>{"first", "repaint", "focus", "last"}));
  EXPECT_EQ(lock, 0);
  EXPECT_EQ(queue_.LockCount(), 0);
}

TEST_F(GridChangeQueueTest, RaisingChangeFreesTheRestUnrunAndKeepsTheLockBalanced) {
  queue_.BeginUpdate();
  auto failing = Change("failing", 1);
  failing->on_execute = [] { throw std::runtime_error("broken"); };
  queue_.AddChange(Change("before", 2));
  queue_.AddChange(std::move(failing));
  queue_.AddChange(Change("after", 3));
  EXPECT_THROW(queue_.EndUpdate(), std::runtime_error);
  EXPECT_EQ(journal_.runs, (std::vector<std::string>{"before", "failing"}));
  EXPECT_EQ(journal_.freed.size(), 3u);
  EXPECT_EQ(queue_.LockCount(), 0);
  // The queue still works afterwards.
  queue_.AddChange(Change("later", 1));
  EXPECT_EQ(journal_.runs.back(), "later");
}

TEST_F(GridChangeQueueTest, WhatARaisingRunQueuedWaitsForTheNextBracket) {
  queue_.BeginUpdate();
  auto failing = Change("failing", 2);
  failing->on_execute = [this] {
    queue_.AddChange(Change("queued by the failing one", 4));
    throw std::runtime_error("broken");
  };
  queue_.AddChange(Change("before", 1));
  queue_.AddChange(std::move(failing));
  queue_.AddChange(Change("after", 3));
  EXPECT_THROW(queue_.EndUpdate(), std::runtime_error);
  // Nothing ran while the exception was on its way.
  EXPECT_EQ(journal_.runs, (std::vector<std::string>{"before", "failing"}));
  EXPECT_EQ(queue_.LockCount(), 0);
  EXPECT_EQ(queue_.Count(), 1u);
  queue_.BeginUpdate();
  queue_.EndUpdate();
  EXPECT_EQ(journal_.runs.back(), "queued by the failing one");
  EXPECT_EQ(journal_.freed.size(), 4u);
}

TEST_F(GridChangeQueueTest, ClosedQueueFreesWithoutRunning) {
  queue_.BeginUpdate();
  queue_.AddChange(Change("queued", 1));
  queue_.Close();
  EXPECT_EQ(journal_.freed, std::vector<std::string>{"queued"});
  queue_.AddChange(Change("late", 2));
  queue_.EndUpdate();
  EXPECT_TRUE(journal_.runs.empty());
  EXPECT_EQ(journal_.freed.size(), 2u);
}

// A change that frees what later changes of the same run concern (a view
// freed by a handler) removes them: they are freed unrun, the others run.
TEST_F(GridChangeQueueTest, ChangesRemovedWhileTheirRunGoesOnAreFreedUnrun) {
  for (const bool runs_locked : {true, false}) {
    SCOPED_TRACE(runs_locked ? "removed by a change run under the lock" : "removed by a change run without it");
    Journal journal;
    TlxGridChangeQueue queue(nullptr);
    queue.BeginUpdate();
    queue.AddChange(std::make_unique<TestChange>(journal, "a", 1));
    auto removing = std::make_unique<TestChange>(journal, "removing", 2);
    removing->runs_locked = runs_locked;
    removing->on_execute = [&] {
      queue.RemoveChanges([](const TlxCustomGridChange& change) {
        const auto& test_change = static_cast<const TestChange&>(change);
        return test_change.Name().starts_with("gone");
      });
    };
    queue.AddChange(std::move(removing));
    queue.AddChange(std::make_unique<TestChange>(journal, "gone 1", 3));
    queue.AddChange(std::make_unique<TestChange>(journal, "b", 4));
    queue.AddChange(std::make_unique<TestChange>(journal, "gone 2", 5));
    queue.EndUpdate();
    EXPECT_EQ(journal.runs, (std::vector<std::string>{"a", "removing", "b"}));
    EXPECT_EQ(journal.freed.size(), 5u);
    EXPECT_EQ(queue.LockCount(), 0);
  }
}

TEST_F(GridChangeQueueTest, RemoveChangesFreesTheSelectedOnes) {
  queue_.BeginUpdate();
  queue_.AddChange(Change("a", 1));
  queue_.AddChange(Change("b", 2));
  Journal probe_journal;
  const TestChange probe(probe_journal, "probe", 2);
  queue_.RemoveChanges([&](const TlxCustomGridChange& change) { return !change.IsEqual(probe); });
  queue_.EndUpdate();
  EXPECT_EQ(journal_.runs, std::vector<std::string>{"b"});
}

}  // namespace
