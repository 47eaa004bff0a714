// The relative date kinds of the filter: each computes its half-open range
// [Date1, Date2) from today whenever the criteria prepares its operators, so
// that a filter built yesterday and applied today uses today's dates.
#include "data/storage/data_utils.h"
#include "data/filter/filter_operators.h"
#include "data/filter/filter_texts.h"
#include "platform/rtl/date_time.h"

namespace {

// Turns relative periods such as last week or next month into date bounds, and applies those
// bounds in two ways. Each Prepare reads the current date through the helpers below and hands a
// start and an end to SetRange. ExpressionValueText then writes the bounds as filter text, while
// Evaluate tests a value against them in memory, so Prepare has to run before either. A bound of 0
// means that side is open. The file also supplies the caption of each period and the table that
// maps an operator kind to its class.
TDateTime Today() { return DateOf(Date()); }

// A TDateTime counts in days, so callers step whole weeks from here by adding or subtracting
// multiples of 7.
TDateTime WeekStart() { return lxGetStartOfWeek(Today()); }

// The first day of the month `months` after today's (negative: before).
TDateTime FirstOfMonth(int months) {
  // Counting months from year 0 lets the year carry by plain division. In January 2024 with months
  // = -1, index is 2024 * 12 + 0 - 1 = 24287, which gives year 2023 and remainder 11, so December
  // 1, 2023.
  const TDateParts today = DecodeDateParts(Today());
  const int index = today.year * 12 + (today.month - 1) + months;
  return EncodeDate(index / 12, index % 12 + 1, 1);
}

TDateTime FirstOfYear(int years) { return EncodeDate(DecodeDateParts(Today()).year + years, 1, 1); }

}  // namespace

// Writes the complete condition, field name included, and ignores the operand because the bounds
// come from Prepare. With both sides open the text is empty.
std::string TlxFilterDateOperator::ExpressionValueText(const Variant&) const {
  const std::string field = Criteria()->ItemFieldText(*CriteriaItem(), false);
  std::string text;
  if (date1_ != 0)
    text = "(" + field + " >= " + ValueToFilterText(Variant::FromDate(date1_)) + ")";
  if (date2_ != 0) {
    // The joining word is needed only when a lower bound was written; a range open at the start
    // yields the upper test alone.
    if (!text.empty())
      text += " AND ";
    text += "(" + field + " < " + ValueToFilterText(Variant::FromDate(date2_)) + ")";
  }
  return text;
}

// In-memory counterpart of the expression text; the two must keep the same bounds, lower included
// and upper excluded.
bool TlxFilterDateOperator::Evaluate(const Variant& value, const Variant&) const {
  // Nulls are rejected first, so the result for them never depends on how VarCompare orders a null
  // against a date.
  if (Criteria()->IsNullValue(value))
    return false;
  if (date1_ != 0 && VarCompare(value, Variant::FromDate(date1_)) < 0)
    return false;
  // Equality with the upper bound fails: for this month, midnight on the first of the next month
  // is already outside.
  if (date2_ != 0 && VarCompare(value, Variant::FromDate(date2_)) >= 0)
    return false;
  return true;
}

void TlxFilterLastNDaysOperator::Prepare() {
  // The range keeps DayCount days either way; the switch only shifts it. On the 10th with 7 days,
  // including today covers the 4th to the 10th, otherwise the 3rd to the 9th.
  const TDateTime end = lxIncludeTodayInRelativeDays() ? Today() + 1 : Today();
  SetRange(end - DayCount(), end);
}

void TlxFilterNextNDaysOperator::Prepare() {
  // Mirror of the last-days range: on the 10th with 7 days, including today covers the 10th to the
  // 16th, otherwise the 11th to the 17th.
  const TDateTime start = lxIncludeTodayInRelativeDays() ? Today() : Today() + 1;
  SetRange(start, start + DayCount());
}

// An end at the following midnight keeps values with a time of day, so yesterday at 23:59 still
// matches.
void TlxFilterYesterdayOperator::Prepare() { SetRange(Today() - 1, Today()); }
void TlxFilterTodayOperator::Prepare() { SetRange(Today(), Today() + 1); }
void TlxFilterTomorrowOperator::Prepare() { SetRange(Today() + 1, Today() + 2); }
void TlxFilterLastWeekOperator::Prepare() { SetRange(WeekStart() - 7, WeekStart()); }
// Two whole weeks that stop where the current week starts, unlike a count of 14 days back from
// today.
void TlxFilterLastTwoWeeksOperator::Prepare() { SetRange(WeekStart() - 14, WeekStart()); }
// Ending on the first of the following month avoids needing the month's length.
void TlxFilterLastMonthOperator::Prepare() { SetRange(FirstOfMonth(-1), FirstOfMonth(0)); }
void TlxFilterLastYearOperator::Prepare() { SetRange(FirstOfYear(-1), FirstOfYear(0)); }
// The 0 leaves the start open. Today is excluded here and by the future kind as well, so it
// belongs to neither.
void TlxFilterInPastOperator::Prepare() { SetRange(0, Today()); }
void TlxFilterThisWeekOperator::Prepare() { SetRange(WeekStart(), WeekStart() + 7); }
void TlxFilterThisMonthOperator::Prepare() { SetRange(FirstOfMonth(0), FirstOfMonth(1)); }
void TlxFilterThisYearOperator::Prepare() { SetRange(FirstOfYear(0), FirstOfYear(1)); }
void TlxFilterNextWeekOperator::Prepare() { SetRange(WeekStart() + 7, WeekStart() + 14); }
// Starts after the current week and spans 14 days, from day 7 up to but not including day 21.
void TlxFilterNextTwoWeeksOperator::Prepare() { SetRange(WeekStart() + 7, WeekStart() + 21); }
void TlxFilterNextMonthOperator::Prepare() { SetRange(FirstOfMonth(1), FirstOfMonth(2)); }
void TlxFilterNextYearOperator::Prepare() { SetRange(FirstOfYear(1), FirstOfYear(2)); }
// Here the 0 stands in the end position and leaves the range open upwards, starting at tomorrow's
// midnight.
void TlxFilterInFutureOperator::Prepare() { SetRange(Today() + 1, 0); }

// The caption names the period, not its computed dates, so it doesn't depend on Prepare.
std::string TlxFilterYesterdayOperator::DescriptionText() const {
  return lxGetFilterResString(lxSFilterOperatorYesterday);
}
std::string TlxFilterTodayOperator::DescriptionText() const { return lxGetFilterResString(lxSFilterOperatorToday); }
std::string TlxFilterTomorrowOperator::DescriptionText() const {
  return lxGetFilterResString(lxSFilterOperatorTomorrow);
}
std::string TlxFilterLast7DaysOperator::DescriptionText() const {
  return lxGetFilterResString(lxSFilterOperatorLast7Days);
}
std::string TlxFilterLastWeekOperator::DescriptionText() const {
  return lxGetFilterResString(lxSFilterOperatorLastWeek);
}
std::string TlxFilterLast14DaysOperator::DescriptionText() const {
  return lxGetFilterResString(lxSFilterOperatorLast14Days);
}
std::string TlxFilterLastTwoWeeksOperator::DescriptionText() const {
  return lxGetFilterResString(lxSFilterOperatorLastTwoWeeks);
}
std::string TlxFilterLast30DaysOperator::DescriptionText() const {
  return lxGetFilterResString(lxSFilterOperatorLast30Days);
}
std::string TlxFilterLastMonthOperator::DescriptionText() const {
  return lxGetFilterResString(lxSFilterOperatorLastMonth);
}
std::string TlxFilterLastYearOperator::DescriptionText() const {
  return lxGetFilterResString(lxSFilterOperatorLastYear);
}
std::string TlxFilterInPastOperator::DescriptionText() const { return lxGetFilterResString(lxSFilterOperatorPast); }
std::string TlxFilterThisWeekOperator::DescriptionText() const {
  return lxGetFilterResString(lxSFilterOperatorThisWeek);
}
std::string TlxFilterThisMonthOperator::DescriptionText() const {
  return lxGetFilterResString(lxSFilterOperatorThisMonth);
}
std::string TlxFilterThisYearOperator::DescriptionText() const {
  return lxGetFilterResString(lxSFilterOperatorThisYear);
}
std::string TlxFilterNext7DaysOperator::DescriptionText() const {
  return lxGetFilterResString(lxSFilterOperatorNext7Days);
}
std::string TlxFilterNextWeekOperator::DescriptionText() const {
  return lxGetFilterResString(lxSFilterOperatorNextWeek);
}
std::string TlxFilterNext14DaysOperator::DescriptionText() const {
  return lxGetFilterResString(lxSFilterOperatorNext14Days);
}
std::string TlxFilterNextTwoWeeksOperator::DescriptionText() const {
  return lxGetFilterResString(lxSFilterOperatorNextTwoWeeks);
}
std::string TlxFilterNext30DaysOperator::DescriptionText() const {
  return lxGetFilterResString(lxSFilterOperatorNext30Days);
}
std::string TlxFilterNextMonthOperator::DescriptionText() const {
  return lxGetFilterResString(lxSFilterOperatorNextMonth);
}
std::string TlxFilterNextYearOperator::DescriptionText() const {
  return lxGetFilterResString(lxSFilterOperatorNextYear);
}
std::string TlxFilterInFutureOperator::DescriptionText() const { return lxGetFilterResString(lxSFilterOperatorFuture); }

// Returns null for a kind past the last one, so callers must check before using the class.
const TClass* lxFilterOperatorClassOfKind(TlxFilterOperatorKind kind) {
  // Indexed directly by the kind's numeric value, so the entries must stay in the enumeration's
  // order; a new kind needs its entry at the matching position.
  static constexpr const TClass* kClasses[] = {
      &TlxFilterEqualOperator::kClass,        &TlxFilterNotEqualOperator::kClass,
      &TlxFilterLessOperator::kClass,         &TlxFilterLessEqualOperator::kClass,
      &TlxFilterGreaterOperator::kClass,      &TlxFilterGreaterEqualOperator::kClass,
      &TlxFilterLikeOperator::kClass,         &TlxFilterNotLikeOperator::kClass,
      &TlxFilterBetweenOperator::kClass,      &TlxFilterNotBetweenOperator::kClass,
      &TlxFilterInListOperator::kClass,       &TlxFilterNotInListOperator::kClass,
      &TlxFilterYesterdayOperator::kClass,    &TlxFilterTodayOperator::kClass,
      &TlxFilterTomorrowOperator::kClass,     &TlxFilterLast7DaysOperator::kClass,
      &TlxFilterLastWeekOperator::kClass,     &TlxFilterLast14DaysOperator::kClass,
      &TlxFilterLastTwoWeeksOperator::kClass, &TlxFilterLast30DaysOperator::kClass,
      &TlxFilterLastMonthOperator::kClass,    &TlxFilterLastYearOperator::kClass,
      &TlxFilterInPastOperator::kClass,       &TlxFilterThisWeekOperator::kClass,
      &TlxFilterThisMonthOperator::kClass,    &TlxFilterThisYearOperator::kClass,
      &TlxFilterNext7DaysOperator::kClass,    &TlxFilterNextWeekOperator::kClass,
      &TlxFilterNext14DaysOperator::kClass,   &TlxFilterNextTwoWeeksOperator::kClass,
      &TlxFilterNext30DaysOperator::kClass,   &TlxFilterNextMonthOperator::kClass,
      &TlxFilterNextYearOperator::kClass,     &TlxFilterInFutureOperator::kClass,
      &TlxFilterNullOperator::kClass,         &TlxFilterNotNullOperator::kClass,
  };
  // This test keeps the index within the table, so kLxLastFilterOperatorKind must move together
  // with the last entry.
  if (kind > kLxLastFilterOperatorKind)
    return nullptr;
  return kClasses[kind];
}
