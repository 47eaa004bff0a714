/*
 * Answers questions about single dates: month, year and week bounds, weekday positions, and week
 * numbers. Day arithmetic is done on the TDateTime day count, while month and year bounds are
 * found by decoding to parts and encoding again. The week number code rests on lxWeekStartOf,
 * which finds week 1 through FirstWeekStart and then counts whole weeks from there. The locale
 * supplies the rule for week 1 when the caller names none.
 */
#include "data/dates/date_arithmetic.h"

#include <cmath>

#include "data/dates/calendar_table.h"
#include "data/dates/format_controller.h"
#include "platform/rtl/locale.h"

namespace {

constexpr TDateTime kLastMillisecond = (kMSecsPerDay - 1) / static_cast<double>(kMSecsPerDay);

int32_t YearOf(TDateTime date) { return DecodeDateParts(date).year; }

// The start of the week that counts as week 1 of `year`.
TDateTime FirstWeekStart(int32_t first_weekday, int32_t rule, int32_t year) {
  // Expects a rule already resolved from the locale. Example for Monday weeks and four days: 1
  // January 2021 is a Friday, so its week starts on 28 December; the fourth day, 31 December, is
  // still in 2020, and week 1 moves to 4 January.
  const TDateTime january_first = EncodeDate(year, 1, 1);
  TDateTime start = lxWeekStartOf(first_weekday, january_first);
  if (rule == lxfwFullWeek && start < january_first)
    start += 7;
  else if (rule == lxfwFourDays && start + 3 < january_first)
    start += 7;
  return start;
}

}  // namespace

int32_t lxWeekdayOf(TDateTime date) { return DayOfWeek(date) - 1; }

int32_t lxMonthOrdinal(TDateTime date) {
  const TDateParts parts = DecodeDateParts(date);
  return parts.year * 12 + parts.month - 12;
}

int32_t lxExtractDatePart(TlxDatePart part, const TlxCustomCalendarTable* table, TDateTime date) {
  TlxCalendarDate decoded;
  if (table != nullptr) {
    table->DecodeDateTimeParts(decoded, date);
  } else {
    const TDateParts parts = DecodeDateParts(date);
    decoded.Year = parts.year;
    decoded.Month = parts.month;
    decoded.Day = parts.day;
  }
  switch (part) {
    case lxdpYear:
      return decoded.Year;
    case lxdpMonth:
      return decoded.Month;
    default:
      return decoded.Day;
  }
}

bool lxIsLeapYear(int32_t year) { return (year % 4 == 0) && (year % 100 != 0 || year % 400 == 0); }

int32_t lxMonthDayCount(int32_t year, int32_t month) {
  static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12)
    return 0;
  return kDays[month - 1] + (month == 2 && lxIsLeapYear(year) ? 1 : 0);
}

TDateTime lxTimeOfDateTime(TDateTime date) { return date - std::trunc(date); }

TDateTime lxDateOfDateTime(TDateTime date) { return std::trunc(date); }

// A Sunday in a week that starts on Monday (1) gives 1 - 1 - 1 = -1, wrapped to 6, the last
// position.
int32_t lxDayOfWeekOffset(TDateTime date) {
  int32_t offset = DayOfWeek(date) - lxGetFormatController().WeekStartDay() - 1;
  if (offset < 0)
    offset += 7;
  return offset;
}

TDateTime lxFirstDayOfMonth(TDateTime date) {
  const TDateParts parts = DecodeDateParts(date);
  return EncodeDate(parts.year, parts.month, 1);
}

TDateTime lxLastDayOfMonth(bool date_only, TDateTime date) {
  const TDateParts parts = DecodeDateParts(date);
  const TDateTime last = EncodeDate(parts.year, parts.month, lxMonthDayCount(parts.year, parts.month));
  return date_only ? last : last + kLastMillisecond;
}

TDateTime lxFirstDayOfYear(TDateTime date) { return EncodeDate(YearOf(date), 1, 1); }

TDateTime lxLastDayOfYear(bool date_only, TDateTime date) {
  const TDateTime last = EncodeDate(YearOf(date), 12, 31);
  return date_only ? last : last + kLastMillisecond;
}

TDateTime lxWeekStartOf(int32_t first_weekday, TDateTime date) {
  // One correction by 7 is enough only while first_weekday lies in 0..6.
  int32_t back = lxWeekdayOf(date) - first_weekday;
  if (back < 0)
    back += 7;
  return std::trunc(date) - back;
}

// Maps 0, 1, 2 to 1, 2, 3, so the answer is never lxfwLocale itself.
int32_t lxLocaleFirstWeekRule() { return UserLocale().DateItems().FirstWeekOfYear % 3 + 1; }

int32_t lxWeekOfYear(int32_t first_weekday, int32_t rule, TDateTime date) {
  if (rule == lxfwLocale)
    rule = lxLocaleFirstWeekRule();
  first_weekday = ((first_weekday % 7) + 7) % 7;
  const TDateTime day = std::trunc(date);
  const TDateParts parts = DecodeDateParts(day);
  // Late December can already be week 1 of the next year: Monday 30 December 2024 has its fourth
  // day on 2 January. A first full week never starts before 1 January, so that rule needs no test
  // here.
  if (parts.month == 12) {
    const TDateTime week_start = lxWeekStartOf(first_weekday, day);
    if (rule == lxfwJanFirst && DecodeDateParts(week_start + 6).month == 1)
      return 1;
    if (rule == lxfwFourDays && DecodeDateParts(week_start + 3).month == 1)
      return 1;
  }
  const TDateTime start = FirstWeekStart(first_weekday, rule, parts.year);
  if (day < start) {
    // Still in the previous year's last week (there is no year 0 to ask).
    if (parts.year <= 1)
      return 1;
    return lxWeekOfYear(first_weekday, rule, EncodeDate(parts.year - 1, 12, 31));
  }
  return static_cast<int32_t>((day - start) / 7) + 1;
}
