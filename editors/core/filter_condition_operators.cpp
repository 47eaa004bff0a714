/*
 * Translates between condition operators, their captions and the criteria kinds through one
 * constant table. Caption and kind lookups index that table directly, while the way back from a
 * kind searches it in operator order. The mapping loses information: the blank operators share
 * their kinds with equals and not equals, so a caller going back must also pass whether the
 * operand is null.
 */
#include "editors/core/filter_condition_operators.h"

#include <array>

#include "data/filter/filter_texts.h"

namespace {

struct TOperatorInfo {
  // Null only in entry 0, so a caption may be dereferenced only after operator 0 is ruled out.
  const TlxResourceString* caption;
  TlxFilterOperatorKind kind;
};

// Indexed by operator; entry 0 is "none".
constexpr std::array<TOperatorInfo, kLxLastFilterConditionOperator + 1> kOperators = {{
    {nullptr, fokEqual},
    {&lxSFilterOperatorEqual, fokEqual},
    {&lxSFilterOperatorNotEqual, fokNotEqual},
    {&lxSFilterOperatorLess, fokLess},
    {&lxSFilterOperatorLessEqual, fokLessEqual},
    {&lxSFilterOperatorGreater, fokGreater},
    {&lxSFilterOperatorGreaterEqual, fokGreaterEqual},
    {&lxSFilterOperatorLike, fokLike},
    {&lxSFilterOperatorNotLike, fokNotLike},
    {&lxSFilterOperatorIsNull, fokEqual},
    {&lxSFilterOperatorIsNotNull, fokNotEqual},
    {&lxSFilterOperatorBetween, fokBetween},
    {&lxSFilterOperatorNotBetween, fokNotBetween},
    {&lxSFilterOperatorInList, fokInList},
    {&lxSFilterOperatorNotInList, fokNotInList},
    {&lxSFilterOperatorYesterday, fokYesterday},
    {&lxSFilterOperatorToday, fokToday},
    {&lxSFilterOperatorTomorrow, fokTomorrow},
    {&lxSFilterOperatorLast7Days, fokLast7Days},
    {&lxSFilterOperatorLastWeek, fokLastWeek},
    {&lxSFilterOperatorLast14Days, fokLast14Days},
    {&lxSFilterOperatorLastTwoWeeks, fokLastTwoWeeks},
    {&lxSFilterOperatorLast30Days, fokLast30Days},
    {&lxSFilterOperatorLastMonth, fokLastMonth},
    {&lxSFilterOperatorLastYear, fokLastYear},
    {&lxSFilterOperatorPast, fokInPast},
    {&lxSFilterOperatorThisWeek, fokThisWeek},
    {&lxSFilterOperatorThisMonth, fokThisMonth},
    {&lxSFilterOperatorThisYear, fokThisYear},
    {&lxSFilterOperatorNext7Days, fokNext7Days},
    {&lxSFilterOperatorNextWeek, fokNextWeek},
    {&lxSFilterOperatorNext14Days, fokNext14Days},
    {&lxSFilterOperatorNextTwoWeeks, fokNextTwoWeeks},
    {&lxSFilterOperatorNext30Days, fokNext30Days},
    {&lxSFilterOperatorNextMonth, fokNextMonth},
    {&lxSFilterOperatorNextYear, fokNextYear},
    {&lxSFilterOperatorFuture, fokInFuture},
}};

}  // namespace

void lxRaiseFilterControlError(const std::string& message) { throw ElxFilterControlError(message); }

std::string lxFilterOperatorText(TlxFilterConditionOperator op) {
  // Both tests guard the next step: 0 has no caption to dereference, and 37 or more would index
  // past the table.
  if (op == fcoNone || op > kLxLastFilterConditionOperator)
    return {};
  return lxGetFilterResString(*kOperators[op].caption);
}

TlxFilterOperatorKind lxFilterOperatorToKind(TlxFilterConditionOperator op) {
  // Operator 0 needs no test here, since its table entry already holds fokEqual.
  if (op > kLxLastFilterConditionOperator)
    return fokEqual;
  return kOperators[op].kind;
}

TlxFilterConditionOperator lxFilterKindToOperator(TlxFilterOperatorKind kind, bool is_null) {
  // Tested before the search, which never yields a blank operator. For example, fokEqual with
  // is_null gives 9, without it 1; fokLess gives 3 either way.
  if (kind == fokNull || (is_null && kind == fokEqual))
    return fcoBlanks;
  if (kind == fokNotNull || (is_null && kind == fokNotEqual))
    return fcoNonBlanks;
  for (TlxFilterConditionOperator op = fcoEqual; op <= kLxLastFilterConditionOperator; ++op) {
    // Entries 9 and 10 repeat the kinds of 1 and 2; skipping them keeps the result independent of
    // table order.
    if (op != fcoBlanks && op != fcoNonBlanks && kOperators[op].kind == kind)
      return op;
  }
  return fcoNone;
}
