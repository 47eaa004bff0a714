// Invariant checks: silent while the invariant holds; in checking builds a
// break is raised with what broke and where, or handed to a handler that
// lets the code go on as a release build does.
#include "platform/rtl/invariant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/broken_invariants.h"

namespace {

// Both indexes are the last valid one of their range, count - 1, where a check that is off by one
// would report a break.
TEST(Invariant, AHoldingInvariantIsSilent) {
  test_support::ScopedReleaseInvariants release;
  CheckInvariant(true, "holds");
  CheckIndex(0, 1, "first of one");
  CheckIndex(4, 5, "last of five");
  EXPECT_EQ(release.Count(), 0);
}

TEST(Invariant, ABrokenInvariantIsRaisedWithWhatAndWhere) {
  if (!kInvariantChecksActive)
    GTEST_SKIP() << "release builds compile the checks away";
  // The offset counts from here to the CheckInvariant call, with the try line between them. Adding
  // or removing a line in that stretch makes the expected position wrong.
  const int line = __LINE__ + 2;
  try {
    CheckInvariant(false, "the brackets balance");
    FAIL() << "a broken invariant must raise";
  } catch (const EInvariantBroken& broken) {
    const std::string text = broken.what();
    EXPECT_NE(text.find("the brackets balance"), std::string::npos) << text;
    EXPECT_NE(text.find("invariant_test.cpp:" + std::to_string(line)), std::string::npos) << text;
  }
  // This check has no condition: reaching it is the break.
  EXPECT_THROW(CheckNotReached("cannot happen"), EInvariantBroken);
}

// The count itself is already outside, so 3 of 3 is broken while 2 of 3 holds. An empty range has
// no valid index, not even 0.
TEST(Invariant, AnIndexOutsideItsRangeIsBroken) {
  struct Case {
    int64_t index;
    int64_t count;
    bool broken;
  };
  const Case cases[] = {
      {0, 3, false}, {2, 3, false}, {3, 3, true}, {-1, 3, true}, {0, 0, true},
  };
  for (const Case& c : cases) {
    // The scope records breaks instead of raising them, so the loop gets past a broken case. A new
    // one for each case keeps the counts apart.
    test_support::ScopedReleaseInvariants release;
    CheckIndex(c.index, c.count, "index");
    EXPECT_EQ(release.Count(), test_support::ExpectedBrokenInvariants(c.broken ? 1 : 0))
        << c.index << " of " << c.count;
  }
}

TEST(Invariant, AHandlerHearsWhatBrokeAndTheCallersLine) {
  // The handler captures nothing, so what it writes to has to be static.
  static int heard_line = 0;
  static std::string heard_what;
  const TInvariantHandler previous = SetInvariantHandler([](std::string_view what, const std::source_location& where) {
    heard_what = what;
    heard_line = static_cast<int>(where.line());
  });
  // The call must stay on the very next line, as its position is what the handler is expected to
  // hear.
  const int line = __LINE__ + 1;
  CheckNotReached("an unknown kind");
  // The earlier handler goes back before the skip below, which leaves the test. Otherwise later
  // tests would run with this one still installed.
  EXPECT_NE(SetInvariantHandler(previous), nullptr) << "the handler was in force";
  if (!kInvariantChecksActive)
    GTEST_SKIP() << "release builds compile the checks away";
  EXPECT_EQ(heard_what, "an unknown kind");
  EXPECT_EQ(heard_line, line);
}

// Breaks are recorded only while the scope lives; once it ends, the same call raises again.
TEST(Invariant, TheReleaseScopePutsTheRaisingBack) {
  if (!kInvariantChecksActive)
    GTEST_SKIP() << "release builds compile the checks away";
  {
    test_support::ScopedReleaseInvariants release;
    CheckNotReached("recorded");
    EXPECT_EQ(release.Count(), 1);
    EXPECT_EQ(release.LastWhat(), "recorded");
  }
  EXPECT_THROW(CheckNotReached("raised again"), EInvariantBroken);
}

}  // namespace

// The message is built from the kind, the index, the count and the caller's own words in brackets,
// so 5 of 5 rows reads "row 5 of 5 rows (the focused row)".
TEST(Invariant, AnIndexOutsideItsRangeSaysWhetherItIsARowOrARecord) {
  struct Case {
    TIndexKind kind;
    int64_t index;
    int64_t count;
    const char* text;  // empty: in range
  };
  const Case cases[] = {
      {TIndexKind::kRow, 0, 5, ""},
      {TIndexKind::kRow, 5, 5, "row 5 of 5 rows (the focused row)"},
      {TIndexKind::kRecord, -1, 3, "record -1 of 3 records (the focused row)"},
      {TIndexKind::kRecord, 0, 0, "record 0 of 0 records (the focused row)"},
  };
  for (const Case& c : cases) {
    test_support::ScopedReleaseInvariants release;
    CheckIndex(c.kind, c.index, c.count, "the focused row");
    const bool broken = c.text[0] != '\0';
    EXPECT_EQ(release.Count(), test_support::ExpectedBrokenInvariants(broken ? 1 : 0)) << c.index << " of " << c.count;
    // The last text is compared only if a break was due and this build checks at all, since
    // otherwise nothing was recorded.
    if (broken && kInvariantChecksActive) {
      EXPECT_EQ(release.LastWhat(), c.text);
    }
  }
}

enum class TTestBracket : uint8_t { kPlain, kWithOwner };

// Being broken and closing something are separate results. An end of the wrong kind is reported
// but still takes a bracket off, so the count stays balanced; a stray end is reported, closes
// nothing and leaves the count at 0.
TEST(Invariant, AnEndClosesTheBracketOfItsOwnKind) {
  struct Case {
    const char* name;
    std::vector<TTestBracket> opened;
    TTestBracket closed;
    bool broken;
    bool closes;
    int32_t open_after;
  };
  const Case cases[] = {
      {"matching end", {TTestBracket::kWithOwner}, TTestBracket::kWithOwner, false, true, 0},
      {"plain end of an owner's bracket", {TTestBracket::kWithOwner}, TTestBracket::kPlain, true, true, 0},
      {"owner's end of a plain bracket", {TTestBracket::kPlain}, TTestBracket::kWithOwner, true, true, 0},
      {"inner bracket first", {TTestBracket::kWithOwner, TTestBracket::kPlain}, TTestBracket::kPlain, false, true, 1},
      {"stray end", {}, TTestBracket::kPlain, true, false, 0},
  };
  for (const Case& c : cases) {
    // Brackets open from left to right, so the last one listed is the innermost and the first to
    // close. With an owner's and then a plain one open, a plain end fits and leaves 1.
    TBracketKinds<TTestBracket> brackets;
    for (TTestBracket kind : c.opened)
      brackets.Open(kind);
    // Without the scope a mismatched end would raise in a checking build, and Close would never
    // return the result tested next.
    test_support::ScopedReleaseInvariants release;
    // The release path takes the innermost bracket off whatever its kind.
    EXPECT_EQ(brackets.Close(c.closed, "an end of another kind"), c.closes) << c.name;
    EXPECT_EQ(release.Count(), test_support::ExpectedBrokenInvariants(c.broken ? 1 : 0)) << c.name;
    EXPECT_EQ(brackets.Count(), c.open_after) << c.name;
  }
}
