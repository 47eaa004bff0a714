/*
 * Converts between TDateTime and a lunar calendar by pure arithmetic on a 30-year cycle of 10631
 * days, 11 of whose years have an extra day. Encoding adds the days of the whole years before the
 * date to its day of the year. Decoding estimates the year by division, corrects the estimate and
 * then takes off month lengths. Both directions share the same leap rule and epoch offset, so
 * these must change together.
 */
#include "data/dates/hijri_calendar_table.h"

#include <algorithm>
#include <cmath>

#include "data/dates/smart_dates.h"
#include "platform/rtl/text.h"

namespace {

// TDateTime of 1 January of year 1, and the days from there to the day
// before 18 July 622.
constexpr TDateTime kFirstOfYearOne = kMinDateTime;
constexpr int64_t kEpochOffset = 227013;

bool IsLeapInCycle(int64_t year) {
  // The double remainder keeps the position in 0..29 for negative years as well: -1 becomes 29.
  switch (((year % 30) + 30) % 30) {
    case 2:
    case 5:
    case 7:
    case 10:
    case 13:
    case 15:
    case 18:
    case 21:
    case 24:
    case 26:
    case 29:
      return true;
    default:
      return false;
  }
}

// Leap years among the cycle years 1..position.
int64_t LeapYearsUpTo(int64_t position) {
  int64_t count = 0;
  for (int64_t year = 1; year <= position; ++year)
    count += IsLeapInCycle(year) ? 1 : 0;
  return count;
}

// Days from the epoch to the end of `years` whole years.
int64_t DaysOfYears(int64_t years) {
  // Division rounds down, not towards zero, so that rest stays in 0..29. For -1 the cycle is -1
  // and rest 29, giving -354 - 11 + 11 = -354, the length of year 0.
  const int64_t cycles = years >= 0 ? years / 30 : -((-years + 29) / 30);
  const int64_t rest = years - cycles * 30;
  return 354 * years + 11 * cycles + LeapYearsUpTo(rest);
}

}  // namespace

TlxHijriCalendarTable::TlxHijriCalendarTable() : standard_era_(std::make_unique<TlxEra>(-1, NullDate, 0, 1, 9999)) {}

TlxHijriCalendarTable::~TlxHijriCalendarTable() = default;

// The first day of year 1; the two days before it have no Hijri date.
TDateTime TlxHijriCalendarTable::EarliestDate() const { return EncodeDate(622, 7, 18); }

TDateTime TlxHijriCalendarTable::LatestDate() const { return kMaxDateTime; }

void TlxHijriCalendarTable::DecodeDateTimeParts(TlxCalendarDate& date, TDateTime value) const {
  // Values beyond the platform's dates are read as its ends.
  if (!(value >= kMinDateTime))
    value = kMinDateTime;
  if (!(value <= kMaxDateTime))
    value = kMaxDateTime;
  const TTimeParts time = DecodeTimeParts(value);
  date.Hour = static_cast<uint8_t>(time.hour);
  date.Minute = static_cast<uint8_t>(time.minute);
  date.Second = static_cast<uint8_t>(time.second);
  date.Millisecond = time.millisecond;

  // Day 1 is 18 July 622; earlier dates give 0 or less and end in year 0 or a negative year.
  int64_t days = static_cast<int64_t>(std::trunc(value) - kFirstOfYearOne + 1) - kEpochOffset;
  // Average year length is 10631 / 30 days. Day 10631, the last of year 30, gives 30 elapsed years
  // and no day left; the step back below returns to year 30 with day 354.
  const int64_t elapsed = (30 * days) / 10631;
  int64_t year = elapsed + 1;
  days -= DaysOfYears(elapsed);
  // The estimate may overshoot by a year: step back while no day is left.
  while (days <= 0) {
    --year;
    days += DayCountOfEraYear(-1, static_cast<int32_t>(year));
  }
  int32_t month = 1;
  // Leaves a day within its month, and carries into the next year if the estimate was a year
  // short.
  while (days > DayCountOfEraMonth(-1, static_cast<int32_t>(year), month)) {
    days -= DayCountOfEraMonth(-1, static_cast<int32_t>(year), month);
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  date.Year = static_cast<int32_t>(year);
  date.Month = month;
  date.Day = static_cast<int32_t>(days);
}

TDateTime TlxHijriCalendarTable::EncodeCalendarDate(const TlxCalendarDate& date) const {
  TDateTime time = 0;
  TryEncodeTime(date.Hour, date.Minute, date.Second, date.Millisecond, time);
  // Bounds the arithmetic for arbitrary year numbers: LeapYearsUpTo still loops over less than one
  // cycle and the day count stays near 35 million at most.
  const int64_t year = std::clamp<int64_t>(date.Year, -100000, 100000);
  const TDateTime day =
      kFirstOfYearOne - 1 + static_cast<double>(kEpochOffset + DaysOfYears(year - 1)) + DayOfYearOfCalendarDate(date);
  return ComposeDateTime(day, time);
}

// Odd months have 30 days and even ones 29; a leap year adds its day to month 12. The month is not
// checked here, so callers must pass 1..12.
int32_t TlxHijriCalendarTable::DayCountOfEraMonth(int32_t era, int32_t year, int32_t month) const {
  if (month == 12 && YearIsLeapInEra(era, year))
    return 30;
  return month % 2 == 0 ? 29 : 30;
}

int32_t TlxHijriCalendarTable::DayCountOfEraYear(int32_t era, int32_t year) const {
  return YearIsLeapInEra(era, year) ? 355 : 354;
}

bool TlxHijriCalendarTable::YearIsLeapInEra(int32_t /*era*/, int32_t year) const { return IsLeapInCycle(year); }

bool TlxHijriCalendarTable::MonthIsLeapInEra(int32_t era, int32_t year, int32_t month) const {
  return month == 12 && YearIsLeapInEra(era, year);
}

bool TlxHijriCalendarTable::FallsOnLeapDayInEra(int32_t era, int32_t year, int32_t month, int32_t day) const {
  return day == 30 && MonthIsLeapInEra(era, year, month);
}

int32_t TlxHijriCalendarTable::WeekNumberOfCalendarDate(const TlxCalendarDate& date, int32_t /*first_weekday*/,
                                                        int32_t rule) const {
  return LunarWeekNumber(date, rule);
}

// Names are compared first, as the user's locale writes them; text that matches none goes to the
// base class.
int32_t TlxHijriCalendarTable::ParseMonthText(int32_t year, std::string_view text) const {
  const std::string_view wanted = TrimBlanks(text);
  for (int32_t month = 1; month <= 12; ++month) {
    const std::string name = lxGetCalendarMonthNameOf(year, month, this);
    if (!name.empty() && AnsiSameText(name, wanted))
      return month;
  }
  return TlxCustomCalendarTable::ParseMonthText(year, text);
}
