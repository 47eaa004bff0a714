/*
 * Converts dates between TDateTime and a lunisolar calendar by means of one row per Gregorian
 * year, which fixes 1 January as an anchor inside the Hebrew year that holds it. The rows are
 * computed once, on first use, from the arithmetic of mean conjunctions and postponements; after
 * that, month and year lengths follow from the row's type. Encoding measures the distance in days
 * from the anchor, while decoding walks month by month and calls the encoder for the first day of
 * each. The parsing methods try Hebrew letter numerals first and fall back to the base class in
 * the end.
 */
#include "data/dates/hebrew_calendar_table.h"

#include <array>
#include <cmath>

#include "data/dates/smart_dates.h"
#include "platform/rtl/text.h"

namespace {

constexpr int32_t kFirstGregorianYear = 1583;
constexpr int32_t kLastGregorianYear = 2239;
// Added to a Gregorian year this gives the Hebrew year that holds its 1 January, not the one that
// begins in its autumn: 2024 gives 5784.
constexpr int32_t kHebrewYearOffset = 3760;

// Month lengths by year type (1..6), months counted from the one that
// begins the year.
constexpr int32_t kMonthLengths[6][13] = {
    {30, 29, 29, 29, 30, 29, 30, 29, 30, 29, 30, 29, 0},  {30, 29, 30, 29, 30, 29, 30, 29, 30, 29, 30, 29, 0},
    {30, 30, 30, 29, 30, 29, 30, 29, 30, 29, 30, 29, 0},  {30, 29, 29, 29, 30, 30, 29, 30, 29, 30, 29, 30, 29},
    {30, 29, 30, 29, 30, 30, 29, 30, 29, 30, 29, 30, 29}, {30, 30, 30, 29, 30, 30, 29, 30, 29, 30, 29, 30, 29},
};

// Anchor of one Gregorian year. The type must be 1..6, since type - 1 indexes kMonthLengths
// without a further check.
struct YearRow {
  int32_t month = 0;  // the Hebrew month and day of 1 January
  int32_t day = 0;
  int32_t type = 0;  // of the Hebrew year that holds it
};

// Days from the calendar's epoch to the new year of `year` by the mean
// conjunction, with the postponement that keeps the new year off Sunday,
// Wednesday and Friday.
int64_t ElapsedDays(int64_t year) {
  // Whole months before the year, at 235 months in 19 years. Year 1 gives 1 / 19 = 0 months.
  const int64_t months = (235 * year - 234) / 19;
  // A day has 25920 parts. A month is 29 days and 13753 parts, so the whole days are added
  // separately below and only the excess is counted here.
  const int64_t parts = 12084 + 13753 * months;
  const int64_t day = 29 * months + parts / 25920;
  // The test holds when day + 1 leaves 0, 3 or 5 on division by 7 (giving 0, 2 and 1), and the new
  // year then moves one day on. For 5784 the day is 2112205; 2112206 leaves 5, so 2112206 is
  // returned.
  return (3 * (day + 1)) % 7 < 3 ? day + 1 : day;
}

// The further postponements that keep every year at 353..355 or 383..385
// days.
int64_t NewYearDelay(int64_t year) {
  const int64_t previous = ElapsedDays(year - 1);
  const int64_t current = ElapsedDays(year);
  const int64_t next = ElapsedDays(year + 1);
  // A year of 356 days would be too long; starting it two days later leaves 354.
  if (next - current == 356)
    return 2;
  // The year before would have only 382 days; starting this one a day later gives it 383.
  if (current - previous == 382)
    return 1;
  return 0;
}

// The new year of a Hebrew year as a TDateTime; the epoch (day 1 of year
// 1) is day -1373427 of the proleptic Gregorian count that starts with
// 1 January 1 as day 1.
TDateTime NewYear(int64_t year) {
  constexpr int64_t kEpoch = -1373427;
  constexpr int64_t kDayOneToDateTime = 693594;
  // ElapsedDays alone is not the new year: lengths must be taken between results of this function,
  // so that both ends carry their delay.
  return static_cast<TDateTime>(kEpoch + ElapsedDays(year) + NewYearDelay(year) - kDayOneToDateTime);
}

// Types 1..3 are the 12-month years and 4..6 the 13-month ones, each by rising length. This order
// is what kMonthLengths, DayCountOfEraYear and YearIsLeapInEra depend on.
int32_t TypeOfLength(int64_t days) {
  switch (days) {
    case 353:
      return 1;
    case 354:
      return 2;
    case 355:
      return 3;
    case 383:
      return 4;
    case 384:
      return 5;
    case 385:
      return 6;
    default:
      return 0;
  }
}

using YearTable = std::array<YearRow, kLastGregorianYear - kFirstGregorianYear + 1>;

// Finds each anchor by counting from the new year. 1 January 2024 is day 108 of 5784, a year of
// type 4: taking off 30, 29 and 29 leaves month 4, day 20.
YearTable BuildYearTable() {
  YearTable table{};
  for (int32_t gregorian = kFirstGregorianYear; gregorian <= kLastGregorianYear; ++gregorian) {
    const int64_t hebrew = gregorian + kHebrewYearOffset;
    YearRow& row = table[gregorian - kFirstGregorianYear];
    row.type = TypeOfLength(static_cast<int64_t>(NewYear(hebrew + 1) - NewYear(hebrew)));
    // The new year itself is day 1, hence the added one.
    int32_t day = static_cast<int32_t>(EncodeDate(gregorian, 1, 1) - NewYear(hebrew)) + 1;
    int32_t month = 1;
    while (day > kMonthLengths[row.type - 1][month - 1]) {
      day -= kMonthLengths[row.type - 1][month - 1];
      ++month;
    }
    row.month = month;
    row.day = day;
  }
  return table;
}

// A local static is built on the first call, and the language makes that initialisation happen
// once even with several threads. Later calls only read it.
const YearTable& Rows() {
  static const YearTable table = BuildYearTable();
  return table;
}

// Null for Hebrew years outside 5343..5999, so callers must test the result before they read the
// type.
const YearRow* RowOfHebrewYear(int32_t year) {
  const int32_t gregorian = year - kHebrewYearOffset;
  if (gregorian < kFirstGregorianYear || gregorian > kLastGregorianYear)
    return nullptr;
  return &Rows()[gregorian - kFirstGregorianYear];
}

int32_t LetterValue(uint8_t byte) {
  // Indexed by byte - 0xE0. Equal neighbours such as 20, 20 are the final and the ordinary form of
  // one letter, which count the same.
  static constexpr int32_t kValues[27] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,  20,  20,  30, 40,
                                          40, 50, 50, 60, 70, 80, 80, 90, 90, 100, 200, 300, 400};
  if (byte < 0xE0 || byte > 0xFA)
    return 0;
  return kValues[byte - 0xE0];
}

}  // namespace

bool lxHebrewYearTableRow(int32_t year, int32_t& day_code, int32_t& year_type) {
  if (year < kFirstGregorianYear || year > kLastGregorianYear)
    return false;
  const YearRow& row = Rows()[year - kFirstGregorianYear];
  year_type = row.type;
  // Month 4 has 29 days in every year type, so its days fill codes 1..29 and leave 0 and 30..33
  // for the days on either side.
  if (row.month == 4)
    day_code = row.day;
  else if (row.month == 5)
    day_code = row.day == 1 ? 0 : 29 + row.day;
  else
    day_code = row.day == 30 ? 30 : 33;
  return true;
}

int32_t lxHebrewNumeralValue(std::string_view text) {
  int32_t value = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    // The letters alef..tav in UTF-8 are D7 90..D7 AA, in the order of
    // their single bytes E0..FA.
    if (byte == 0xD7 && i + 1 < text.size()) {
      const auto next = static_cast<uint8_t>(text[i + 1]);
      if (next >= 0x90 && next <= 0xAA) {
        // Maps the second byte onto the single-byte range: D7 98 D7 95 becomes E8 and E5, that is
        // 9 + 6 = 15. The extra step of i skips the byte already used.
        value += LetterValue(static_cast<uint8_t>(next - 0x90 + 0xE0));
        ++i;
        continue;
      }
    }
    value += LetterValue(byte);
  }
  return value;
}

// StandardEra() hands out a reference to this object, so it has to exist from construction on and
// lives as long as the table.
TlxHebrewCalendarTable::TlxHebrewCalendarTable() : standard_era_(std::make_unique<TlxEra>(-1, NullDate, 0, 1, 9999)) {}

TlxHebrewCalendarTable::~TlxHebrewCalendarTable() = default;

TDateTime TlxHebrewCalendarTable::EarliestDate() const { return EncodeDate(kFirstGregorianYear, 1, 1); }

// The last millisecond of 29 September 2239, so that times during the final day still lie inside
// the range.
TDateTime TlxHebrewCalendarTable::LatestDate() const {
  return EncodeDate(kLastGregorianYear, 9, 29) + (kMSecsPerDay - 1) / static_cast<double>(kMSecsPerDay);
}

void TlxHebrewCalendarTable::DecodeDateTimeParts(TlxCalendarDate& date, TDateTime value) const {
  ClampDateTime(value);
  const TDateParts gregorian = DecodeDateParts(value);
  const TTimeParts time = DecodeTimeParts(value);
  int32_t year = gregorian.year + kHebrewYearOffset;
  int32_t month = 1;
  // Day number of the value counted from the first of the current year and month; above the
  // month's length it means the value lies further on.
  const auto day_in = [&] {
    TlxCalendarDate first;
    first.Year = year;
    first.Month = month;
    first.Day = 1;
    return static_cast<int32_t>(std::trunc(value) - EncodeCalendarDate(first)) + 1;
  };
  int32_t day = day_in();
  // The start is the new year before 1 January, so the walk only goes forward and may cross into
  // the next year. For 3 October 2024 it begins in 5784 with day 384, passes 13 months and ends at
  // day 1 of month 1 of 5785.
  while (day > DayCountOfEraMonth(-1, year, month)) {
    if (++month > MonthCountOfEraYear(-1, year)) {
      month = 1;
      ++year;
    }
    day = day_in();
  }
  date.Year = year;
  date.Month = month;
  date.Day = day;
  date.Hour = static_cast<uint8_t>(time.hour);
  date.Minute = static_cast<uint8_t>(time.minute);
  date.Second = static_cast<uint8_t>(time.second);
  date.Millisecond = time.millisecond;
}

TDateTime TlxHebrewCalendarTable::EncodeCalendarDate(const TlxCalendarDate& date) const {
  TDateTime result = 0;
  // RejectInvalid fills the result for a date it refuses, and that value is passed on unchanged.
  if (RejectInvalid(date, result))
    return result;
  // A date that passed the checks has a row; the test keeps the optimiser
  // from assuming otherwise.
  const YearRow* year_row = RowOfHebrewYear(date.Year);
  if (year_row == nullptr)
    return result;
  const YearRow& row = *year_row;
  const int32_t* lengths = kMonthLengths[row.type - 1];
  const auto length = [&](int32_t month) { return lengths[month - 1]; };
  TDateTime time = 0;
  TryEncodeTime(date.Hour, date.Minute, date.Second, date.Millisecond, time);
  const TDateTime january_first = EncodeDate(date.Year - kHebrewYearOffset, 1, 1);
  int32_t distance = 0;
  // Distance from 1 January, with the 5784 row (month 4, day 20) as example. Month 5 day 1 is 29 -
  // 20 + 1 = 10 days later, 11 January 2024; month 3 day 29 is 29 - 29 + 20 = 20 days earlier, 12
  // December 2023.
  if (date.Month == row.month) {
    distance = date.Day - row.day;
  } else if (date.Month > row.month) {
    distance = length(row.month) - row.day + date.Day;
    for (int32_t month = row.month + 1; month < date.Month; ++month)
      distance += length(month);
  } else {
    distance = length(date.Month) - date.Day + row.day;
    for (int32_t month = date.Month + 1; month < row.month; ++month)
      distance += length(month);
    distance = -distance;
  }
  // Day and time are not simply added, because a TDateTime before 30 December 1899 is negative and
  // its time fraction still counts upwards in magnitude.
  return ComposeDateTime(january_first + distance, time);
}

int32_t TlxHebrewCalendarTable::DayCountOfEraMonth(int32_t era, int32_t year, int32_t month) const {
  const YearRow* row = RowOfHebrewYear(year);
  // The month is checked before it serves as an index; 0 is the answer for a year or month that
  // does not exist.
  if (row == nullptr || !MonthIsValidInEra(era, year, month))
    return 0;
  return kMonthLengths[row->type - 1][month - 1];
}

int32_t TlxHebrewCalendarTable::DayCountOfEraYear(int32_t era, int32_t year) const {
  const YearRow* row = RowOfHebrewYear(year);
  if (row == nullptr || !YearIsValidInEra(era, year))
    return 0;
  const int32_t type = row->type;
  // Inverse of TypeOfLength: type 5 gives 352 + 1 + 1 + 30 = 384.
  return 352 + (type - 1) % 3 + 1 + (type > 3 ? 30 : 0);
}

int32_t TlxHebrewCalendarTable::MonthCountOfEraYear(int32_t era, int32_t year) const {
  return YearIsLeapInEra(era, year) ? 13 : 12;
}

// A year outside the table counts as not leap, so MonthCountOfEraYear answers 12 for it.
bool TlxHebrewCalendarTable::YearIsLeapInEra(int32_t /*era*/, int32_t year) const {
  const YearRow* row = RowOfHebrewYear(year);
  return row != nullptr && row->type > 3;
}

bool TlxHebrewCalendarTable::MonthIsLeapInEra(int32_t era, int32_t year, int32_t month) const {
  return month == 7 && YearIsLeapInEra(era, year) && MonthIsValidInEra(era, year, month);
}

// Each valid day of the leap month counts as a leap day, not one single day of the year.
bool TlxHebrewCalendarTable::FallsOnLeapDayInEra(int32_t era, int32_t year, int32_t month, int32_t day) const {
  return MonthIsLeapInEra(era, year, month) && DayIsValidInEra(era, year, month, day);
}

int32_t TlxHebrewCalendarTable::WholeWeeksOfYear(int32_t year) const { return DayCountOfEraYear(-1, year) / 7; }

int32_t TlxHebrewCalendarTable::WeekNumberOfCalendarDate(const TlxCalendarDate& date, int32_t /*first_weekday*/,
                                                         int32_t rule) const {
  return LunarWeekNumber(date, rule);
}

int32_t TlxHebrewCalendarTable::ParseDayText(std::string_view text) const {
  const int32_t value = lxHebrewNumeralValue(text);
  return value != 0 ? value : TlxCustomCalendarTable::ParseDayText(text);
}

int32_t TlxHebrewCalendarTable::ParseMonthText(int32_t year, std::string_view text) const {
  const int32_t value = lxHebrewNumeralValue(text);
  // A month name in Hebrew letters has a numeral value too. Only a sum that is a month of this
  // year is taken; otherwise the names get their turn below.
  if (value != 0 && MonthIsValid(year, value))
    return value;
  const std::string_view wanted = TrimBlanks(text);
  // Goes to 13 for any year: a month the year lacks gets an empty name, which is skipped.
  for (int32_t month = 1; month <= 13; ++month) {
    const std::string name = lxGetCalendarMonthNameOf(year, month, this);
    if (!name.empty() && AnsiSameText(name, wanted))
      return month;
    const std::string number = lxCalendarNumberText(month, this);
    if (!number.empty() && AnsiSameText(number, wanted))
      return month;
  }
  return TlxCustomCalendarTable::ParseMonthText(year, text);
}

int32_t TlxHebrewCalendarTable::ParseYearText(std::string_view text) const {
  const int32_t value = lxHebrewNumeralValue(text);
  // The numeral is read as written without its thousands: 400 + 300 + 80 + 4 = 784 means 5784.
  return value != 0 ? value + 5000 : TlxCustomCalendarTable::ParseYearText(text);
}
