/*
 * Checks how nested Begin and End calls gather changes into one update, and when no update may
 * run. TBatchedObject wraps a TUpdateBatch as a client would: its callbacks count what the batch
 * lets through, and two flags make entering or updating throw. The tests pin down an order: the
 * first Begin runs its callback and then opens the bracket, while the last End closes the bracket,
 * clears the change mark and then runs the update. The failure cases and the nested update rest on
 * that order.
 */
#include "platform/rtl/update_batch.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/broken_invariants.h"

namespace {

// An object in the form every user of the batch takes: changes update at
// once outside a bracket and once at the last end inside one.
class TBatchedObject {
 public:
  explicit TBatchedObject(TUpdateBatch::TUpdateRule rule = TUpdateBatch::kUpdateWhenChanged) : batch_(rule) {}

  void BeginUpdate() {
    batch_.Begin([this] {
      ++entered_updating;
      // The batch must still be closed here; a bracket opened first would stay open when the
      // callback throws.
      if (batch_.Updating())
        ++entered_inside_a_bracket;
      if (fail_entering)
        throw std::runtime_error("entering failed");
    });
  }
  void EndUpdate() {
    batch_.End([this] { Update(); });
  }
  void Change() {
    // Change answers true when the caller has to update now; inside a bracket it records the
    // change and leaves the update to the last End.
    if (batch_.Change())
      Update();
  }

  int updates = 0;
  int entered_updating = 0;
  int updates_seen_inside_a_bracket = 0;
  int entered_inside_a_bracket = 0;
  bool fail_update = false;
  bool fail_entering = false;
  const TUpdateBatch& Batch() const { return batch_; }

 private:
  void Update() {
    ++updates;
    if (batch_.Updating())
      ++updates_seen_inside_a_bracket;
    if (fail_update)
      throw std::runtime_error("update failed");
  }

  TUpdateBatch batch_;
};

TEST(UpdateBatch, AChangeOutsideABracketUpdatesAtOnce) {
  TBatchedObject object;
  object.Change();
  object.Change();
  EXPECT_EQ(object.updates, 2);
}

TEST(UpdateBatch, ChangesInNestedBracketsUpdateOnceAtTheLastEnd) {
  TBatchedObject object;
  object.BeginUpdate();
  object.BeginUpdate();
  EXPECT_EQ(object.entered_updating, 1) << "only the first Begin enters the updating state";
  EXPECT_EQ(object.entered_inside_a_bracket, 0) << "entering runs before the bracket opens";
  EXPECT_EQ(object.Batch().Count(), 2);
  object.Change();
  object.Change();
  EXPECT_TRUE(object.Batch().ChangedWhileUpdating());
  object.EndUpdate();
  EXPECT_EQ(object.updates, 0);
  object.EndUpdate();
  EXPECT_EQ(object.updates, 1);
  EXPECT_FALSE(object.Batch().Updating());
  EXPECT_FALSE(object.Batch().ChangedWhileUpdating());
  EXPECT_EQ(object.updates_seen_inside_a_bracket, 0) << "the update runs after the bracket has closed";
}

TEST(UpdateBatch, TheRuleDecidesWhetherAnUnchangedBracketUpdates) {
  struct Case {
    TUpdateBatch::TUpdateRule rule;
    bool change_inside;
    int updates;
  };
  // An unchanged bracket updates only under kUpdateAlways, and a change under that rule still
  // gives one update, not two.
  const Case cases[] = {
      {TUpdateBatch::kUpdateWhenChanged, false, 0},
      {TUpdateBatch::kUpdateWhenChanged, true, 1},
      {TUpdateBatch::kUpdateAlways, false, 1},
      {TUpdateBatch::kUpdateAlways, true, 1},
  };
  for (const Case& c : cases) {
    TBatchedObject object(c.rule);
    object.BeginUpdate();
    if (c.change_inside)
      object.Change();
    object.EndUpdate();
    EXPECT_EQ(object.updates, c.updates) << "rule " << int{c.rule} << ", change " << c.change_inside;
  }
}

TEST(UpdateBatch, AStrayEndIsABrokenInvariantInCheckingBuilds) {
  if (!kInvariantChecksActive)
    GTEST_SKIP() << "a release build lets a stray end pass";
  TBatchedObject object;
  EXPECT_THROW(object.EndUpdate(), EInvariantBroken);
  EXPECT_EQ(object.updates, 0);
  EXPECT_EQ(object.Batch().Count(), 0) << "the count never goes below zero";
}

TEST(UpdateBatch, AStrayEndNeitherUpdatesNorBlocksLaterUpdates) {
  // Both rules are run because under kUpdateAlways an End without a change would normally update;
  // a stray one must not.
  for (const auto rule : {TUpdateBatch::kUpdateWhenChanged, TUpdateBatch::kUpdateAlways}) {
    TBatchedObject object(rule);
    test_support::ScopedReleaseInvariants release;
    object.EndUpdate();
    EXPECT_EQ(release.Count(), test_support::ExpectedBrokenInvariants(1));
    EXPECT_EQ(object.updates, 0);
    EXPECT_EQ(object.Batch().Count(), 0);
    object.Change();
    EXPECT_EQ(object.updates, 1) << "a change after a stray end still updates";
    object.BeginUpdate();
    EXPECT_TRUE(object.Batch().Updating()) << "the next Begin opens a bracket again";
    EXPECT_EQ(object.entered_updating, 1);
  }
}

TEST(UpdateBatch, AFailingUpdateLeavesTheBatchClosedAndClean) {
  TBatchedObject object;
  object.fail_update = true;
  object.BeginUpdate();
  object.Change();
  EXPECT_THROW(object.EndUpdate(), std::runtime_error);
  EXPECT_FALSE(object.Batch().Updating());
  EXPECT_FALSE(object.Batch().ChangedWhileUpdating());
  object.fail_update = false;
  // The total stays at 1, because Update counts itself before it throws. A change mark left behind
  // would make this bracket raise it to 2.
  object.BeginUpdate();
  object.EndUpdate();
  EXPECT_EQ(object.updates, 1) << "the failed change is not reported again by an empty bracket";
}

TEST(UpdateBatch, FailingToEnterLeavesNoBracketOpen) {
  TBatchedObject object;
  object.fail_entering = true;
  EXPECT_THROW(object.BeginUpdate(), std::runtime_error);
  EXPECT_FALSE(object.Batch().Updating());
  // With no bracket left open, the change updates at once; a count raised before the throw would
  // have held it back.
  object.Change();
  EXPECT_EQ(object.updates, 1);
}

TEST(UpdateBatch, AnUpdateMayOpenANewBracket) {
  TUpdateBatch batch;
  int updates = 0;
  batch.Begin();
  batch.Change();
  // The outer End counts one update and the inner End another. Were the outer bracket still open
  // here, the inner End would not be the last and its update would not run.
  batch.End([&] {
    ++updates;
    batch.Begin();
    batch.Change();
    batch.End([&] { ++updates; });
  });
  EXPECT_EQ(updates, 2);
  EXPECT_FALSE(batch.Updating());
}

}  // namespace
