/*
 * Checks the guards that act when a block is left: one runs a callable on every exit unless
 * dismissed, one only when an exception leaves, and the others put back a variable, a set member,
 * a property or an update bracket. Failing cases throw inside a lambda given to FailureOf, which
 * turns the escaping exception into its text, so one comparison shows which exception won. What a
 * guard changes is declared outside that lambda and read after FailureOf returns, when the guard
 * is already destroyed.
 */
#include "platform/rtl/scope.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rtl/component.h"
#include "platform/rtl/object.h"

namespace {

using Log = std::vector<std::string>;

struct TFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Runs `body` and returns the text of the exception that left it, or "" when
// none did.
template <class Body>
std::string FailureOf(Body body) {
  // Guards inside `body` are destroyed before the handler is entered, so their effects are
  // complete when the text comes back.
  try {
    body();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "";
}

TEST(ScopeExit, RunsOnNormalExitAndWhenAnExceptionLeaves) {
  Log log;
  {
    TScopeExit cleanup([&] { log.push_back("clean"); });
    log.push_back("work");
  }
  EXPECT_EQ(log, (Log{"work", "clean"}));

  log.clear();
  EXPECT_EQ(FailureOf([&] {
              TScopeExit cleanup([&] { log.push_back("clean"); });
              throw TFailure("work failed");
            }),
            "work failed");
  EXPECT_EQ(log, Log{"clean"});
}

TEST(ScopeExit, DismissedDoesNotRun) {
  int runs = 0;
  {
    TScopeExit cleanup([&] { ++runs; });
    cleanup.Dismiss();
  }
  EXPECT_EQ(runs, 0);
}

TEST(ScopeExit, ItsOwnExceptionPassesOnAfterNormalWork) {
  // A destructor is noexcept by default, and an exception leaving such a one ends the program in
  // std::terminate. This passes only if the guard's destructor is declared to let exceptions out.
  EXPECT_EQ(FailureOf([] { TScopeExit cleanup([] { throw TFailure("cleanup failed"); }); }), "cleanup failed");
}

TEST(ScopeExit, TheWorksExceptionWinsOverTheCleanups) {
  // Letting the clean-up's exception out during unwinding would call std::terminate, so the guard
  // has to drop it and "work failed" arrives alone.
  EXPECT_EQ(FailureOf([] {
              TScopeExit cleanup([] { throw TFailure("cleanup failed"); });
              throw TFailure("work failed");
            }),
            "work failed");
}

// A scope entered while another exception unwinds (in a destructor that
// runs during the unwinding) still passes its clean-up's exception to the
// code that catches inside that destructor.
TEST(ScopeExit, EnteredDuringUnwindingPassesItsOwnExceptionOn) {
  std::string caught_inside;
  struct TUnwinder {
    std::string& caught;
    ~TUnwinder() {
      try {
        // "outer" is already unwinding when this guard is built, yet the guard's own scope ends
        // normally. Asking only whether an exception is in flight would drop "inner cleanup"; the
        // count of uncaught exceptions, 1 on entry and 1 on exit, shows that no new one is
        // leaving. In the test before, it goes from 0 to 1.
        TScopeExit cleanup([] { throw TFailure("inner cleanup"); });
      } catch (const TFailure& error) {
        caught = error.what();
      }
    }
  };
  EXPECT_EQ(FailureOf([&] {
              TUnwinder unwinder{caught_inside};
              throw TFailure("outer");
            }),
            "outer");
  EXPECT_EQ(caught_inside, "inner cleanup");
}

TEST(ScopeFail, RollsBackOnlyWhenAnExceptionLeaves) {
  int value = 1;
  {
    value = 2;
    TScopeFail undo([&] { value = 1; });
  }
  EXPECT_EQ(value, 2);

  EXPECT_EQ(FailureOf([&] {
              value = 3;
              TScopeFail undo([&] { value = 2; });
              throw TFailure("work failed");
            }),
            "work failed");
  EXPECT_EQ(value, 2);
}

TEST(ScopeFail, ARollbackThatFailsDoesNotReplaceTheCause) {
  EXPECT_EQ(FailureOf([] {
              TScopeFail undo([] { throw TFailure("rollback failed"); });
              throw TFailure("work failed");
            }),
            "work failed");
}

TEST(StateScope, SetsForTheScopeAndRestoresThePreviousValue) {
  bool busy = false;
  {
    TStateScope outer(busy, true);
    EXPECT_TRUE(busy);
    {
      TStateScope inner(busy, true);
      EXPECT_TRUE(busy);
    }
    // The inner scope gives back what the outer one set, not false.
    EXPECT_TRUE(busy);
  }
  EXPECT_FALSE(busy);

  int level = 7;
  EXPECT_EQ(FailureOf([&] {
              TStateScope raised(level, 9);
              EXPECT_EQ(level, 9);
              throw TFailure("work failed");
            }),
            "work failed");
  EXPECT_EQ(level, 7);
}

TEST(StateScope, TakesAValueOfAnotherTypeForAPointer) {
  int target = 0;
  int* current = &target;
  {
    // nullptr has a type of its own, std::nullptr_t, so the guard must accept a value whose type
    // differs from the variable's and only converts to it.
    TStateScope cleared(current, nullptr);
    EXPECT_EQ(current, nullptr);
  }
  EXPECT_EQ(current, &target);
}

TEST(FlagScope, IncludesForTheScopeAndLeavesAMemberThatWasThere) {
  TComponentState state;
  {
    TFlagScope writing(state, csWriting);
    EXPECT_TRUE(state.Contains(csWriting));
  }
  EXPECT_FALSE(state.Contains(csWriting));

  // csLoading is in the set before the guard starts, so the guard has to remember that it added
  // nothing, or it would remove a member it does not own.
  state.Include(csLoading);
  {
    TFlagScope loading(state, csLoading);
    EXPECT_TRUE(state.Contains(csLoading));
  }
  EXPECT_TRUE(state.Contains(csLoading)) << "a member set before the scope stays set";

  EXPECT_EQ(FailureOf([&] {
              TFlagScope reading(state, csReading);
              throw TFailure("read failed");
            }),
            "read failed");
  EXPECT_FALSE(state.Contains(csReading));
  EXPECT_TRUE(state.Contains(csLoading));
}

// A property whose writes are counted, as a brush counts its changes.
class TCountingProperty {
 public:
  int Value() const { return value_; }
  void SetValue(int value) {
    value_ = value;
    // Counts a write even if the value stays the same, so that a needless one by the guard shows
    // up.
    ++writes;
  }
  int writes = 0;

 private:
  int value_ = 1;
};

TEST(PropertyScope, WritesOnlyWhatDiffersAndRestoresOnEveryPath) {
  TCountingProperty property;
  {
    TPropertyScope same(property, &TCountingProperty::Value, &TCountingProperty::SetValue, 1);
    EXPECT_EQ(property.Value(), 1);
  }
  EXPECT_EQ(property.writes, 0) << "an unchanged value is neither set nor put back";

  EXPECT_EQ(FailureOf([&] {
              TPropertyScope other(property, &TCountingProperty::Value, &TCountingProperty::SetValue, 5);
              EXPECT_EQ(property.Value(), 5);
              throw TFailure("drawing failed");
            }),
            "drawing failed");
  EXPECT_EQ(property.Value(), 1);
  EXPECT_EQ(property.writes, 2);

  {
    TPropertyScope other(property, &TCountingProperty::Value, &TCountingProperty::SetValue, 5);
    // The guard's 5 was the third write and this is the fourth; at the end the guard finds 1, its
    // saved value, and leaves the count at 4.
    property.SetValue(1);  // someone put the old value back already
  }
  EXPECT_EQ(property.writes, 4) << "no write at the end when the value is already the saved one";
}

// An object with an update bracket whose closing fires a change that may
// fail, as a list's OnChange may.
struct TBracketed {
  int begins = 0;
  int ends = 0;
  bool fail_on_end = false;
  bool fail_on_begin = false;
  // A BeginUpdate that raises opens no bracket.
  void BeginUpdate() {
    if (fail_on_begin)
      throw TFailure("begin refused");
    ++begins;
  }
  void EndUpdate() {
    ++ends;
    if (fail_on_end)
      throw TFailure("change handler failed");
  }
};

TEST(UpdateScope, ClosesTheBracketOnEveryPath) {
  TBracketed target;
  {
    TUpdateScope update(target);
    EXPECT_EQ(target.begins, 1);
    EXPECT_EQ(target.ends, 0);
  }
  EXPECT_EQ(target.ends, 1);

  EXPECT_EQ(FailureOf([&] {
              TUpdateScope update(target);
              throw TFailure("work failed");
            }),
            "work failed");
  EXPECT_EQ(target.ends, 2);
}

TEST(UpdateScope, ABeginThatRaisesLeavesNoBracketToClose) {
  TBracketed target;
  target.fail_on_begin = true;
  bool body_ran = false;
  EXPECT_EQ(FailureOf([&] {
              // The constructor throws, so the guard never comes to exist and its destructor does
              // not run: EndUpdate is not called for a bracket that was never opened.
              TUpdateScope update(target);
              body_ran = true;
            }),
            "begin refused");
  EXPECT_FALSE(body_ran);
  EXPECT_EQ(target.begins, 0);
  EXPECT_EQ(target.ends, 0);
}

TEST(UpdateScope, AFailingEndPassesOnUnlessAnotherExceptionUnwinds) {
  TBracketed target;
  target.fail_on_end = true;
  EXPECT_EQ(FailureOf([&] { TUpdateScope update(target); }), "change handler failed");
  EXPECT_EQ(FailureOf([&] {
              TUpdateScope update(target);
              throw TFailure("work failed");
            }),
            "work failed");
  // Both closings were made: the first let its exception out, the second ran during unwinding and
  // had its exception dropped.
  EXPECT_EQ(target.ends, 2);
}

}  // namespace
