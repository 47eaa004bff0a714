// Dates and times written by the system's picture syntax with the names of
// a locale's own tables, and the date items of the built-in locales. The
// Windows locales replace the writing with the system's own.

#include <cstdio>
#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/locale.h"

namespace {

// Pads with zeros to at least `digits` places but does not cut longer numbers: 7 with two digits
// gives "07", 12 with one digit gives "12".
std::string Number(int value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*d", digits, value);
  return buffer;
}

// `at` must lie inside the picture. The result is at least 1, so the writers' loops always
// advance; "dddd, d" at 0 gives 4.
size_t RunLength(std::string_view picture, size_t at) {
  size_t run = 1;
  while (at + run < picture.size() && picture[at + run] == picture[at])
    ++run;
  return run;
}

// Appends quoted text starting at `at` (the opening quote); '' is a quote.
size_t AppendQuoted(std::string_view picture, size_t at, std::string& out) {
  // For 'o''clock' the doubled quote adds one quote and the scan goes on, giving o'clock; the
  // single quote at the end stops it.
  size_t i = at + 1;
  while (i < picture.size()) {
    if (picture[i] == '\'') {
      if (i + 1 < picture.size() && picture[i + 1] == '\'') {
        out += '\'';
        i += 2;
        continue;
      }
      return i + 1;
    }
    out += picture[i++];
  }
  // Without a closing quote, the rest of the picture counts as literal text.
  return i;
}

// Monday first, as the system counts.
int MondayFirstIndex(TDateTime value) { return (DayOfWeek(value) + 5) % 7; }

// Walks the picture one run of equal characters at a time, the run's length choosing the form. The
// value must be a valid date, which FormatDateByPattern checks first.
std::string WriteDate(const TLocale& locale, std::string_view picture, TDateTime value) {
  const TDateParts date = DecodeDateParts(value);
  const TFormatSettings& settings = locale.Settings();
  std::string out;
  size_t i = 0;
  while (i < picture.size()) {
    const char c = picture[i];
    // Quotes are handled before runs are measured, since RunLength would take a doubled quote for
    // a run of two. AppendQuoted already returns the next position, so the advance at the loop's
    // end is skipped.
    if (c == '\'') {
      i = AppendQuoted(picture, i, out);
      continue;
    }
    const size_t run = RunLength(picture, i);
    switch (c) {
      case 'd':
        // The two name tables start on different days: short names on Monday, long names on
        // Sunday. For a Wednesday DayOfWeek gives 4, so the short name is at (4 + 5) % 7 = 2 and
        // the long one at 3.
        if (run == 1 || run == 2)
          out += Number(date.day, static_cast<int>(run));
        else if (run == 3)
          out += locale.DateItems().AbbreviatedDayNames[MondayFirstIndex(value)];
        else
          out += settings.LongDayNames[DayOfWeek(value) - 1];
        break;
      case 'M':
        if (run <= 2)
          out += Number(date.month, static_cast<int>(run));
        else if (run == 3)
          out += settings.ShortMonthNames[date.month - 1];
        else
          out += settings.LongMonthNames[date.month - 1];
        break;
      case 'y':
        // The year 2005 gives "5" for y, "05" for yy and "2005" for three or more.
        if (run == 1)
          out += std::to_string(date.year % 100);
        else if (run == 2)
          out += Number(date.year % 100, 2);
        else
          out += Number(date.year, 4);
        break;
      case 'g':
        break;  // the Gregorian calendar writes no era here
      default:
        // Separators and letters without a meaning in dates are copied as they stand, with their
        // full run.
        out.append(run, c);
        break;
    }
    i += run;
  }
  return out;
}

std::string WriteTime(const TLocale& locale, std::string_view picture, TDateTime value) {
  const TTimeParts time = DecodeTimeParts(value);
  const TLocaleDateItems& items = locale.DateItems();
  // Noon already takes the second designator. Both may be empty, as in the German table.
  const std::string& designator = time.hour < 12 ? items.AMDesignator : items.PMDesignator;
  std::string out;
  size_t i = 0;
  while (i < picture.size()) {
    const char c = picture[i];
    if (c == '\'') {
      i = AppendQuoted(picture, i, out);
      continue;
    }
    const size_t run = RunLength(picture, i);
    // Longer runs such as "hhh" still give two digits.
    const int digits = run >= 2 ? 2 : 1;
    switch (c) {
      case 'h':
        // On the 12-hour clock hours 0 and 12 are both written 12, and 13 becomes 1.
        out += Number(time.hour % 12 == 0 ? 12 : time.hour % 12, digits);
        break;
      case 'H':
        out += Number(time.hour, digits);
        break;
      case 'm':
        out += Number(time.minute, digits);
        break;
      case 's':
        out += Number(time.second, digits);
        break;
      case 't':
        // A single t writes just the first byte of the designator; an empty designator stays
        // empty.
        out += run == 1 ? designator.substr(0, 1) : designator;
        break;
      default:
        out.append(run, c);
        break;
    }
    i += run;
  }
  // A picture whose designator is empty leaves a trailing blank behind.
  while (!out.empty() && out.back() == ' ')
    out.pop_back();
  return out;
}

// The day names must start with Monday, because WriteDate indexes them through MondayFirstIndex. 5
// March 2024 is written "3/5/2024" by the short pattern.
TLocaleDateItems MakeEnglishItems() {
  return TLocaleDateItems{
      .FirstWeekOfYear = 0,
      .CalendarType = 1,
      .TwoDigitYearMax = 2049,
      .ShortDatePattern = "M/d/yyyy",
      .LongDatePattern = "dddd, MMMM d, yyyy",
      .TimePattern = "h:mm:ss tt",
      .YearMonthPattern = "MMMM yyyy",
      .AMDesignator = "AM",
      .PMDesignator = "PM",
      .AbbreviatedDayNames = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"},
      .ShortestDayNames = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"},
  };
}

// The same date gives "05.03.2024" here. The time pattern uses the 24-hour clock and has no t, so
// the empty designators matter only for pictures passed in by a caller.
TLocaleDateItems MakeGermanItems() {
  return TLocaleDateItems{
      .FirstWeekOfYear = 2,
      .CalendarType = 1,
      .TwoDigitYearMax = 2049,
      .ShortDatePattern = "dd.MM.yyyy",
      .LongDatePattern = "dddd, d. MMMM yyyy",
      .TimePattern = "HH:mm:ss",
      .YearMonthPattern = "MMMM yyyy",
      .AMDesignator = "",
      .PMDesignator = "",
      .AbbreviatedDayNames = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"},
      .ShortestDayNames = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"},
  };
}

}  // namespace

std::optional<std::string> TLocale::FormatDateByPattern(std::string_view picture, TDateTime value) const {
  // The check comes before the picture is used, so an invalid value gives no text even for a
  // purely literal picture.
  if (!IsValidDateTime(value))
    return std::nullopt;
  return WriteDate(*this, picture.empty() ? std::string_view(date_items_.ShortDatePattern) : picture, value);
}

std::optional<std::string> TLocale::FormatTimeByPattern(std::string_view picture, TDateTime value) const {
  if (!IsValidDateTime(value))
    return std::nullopt;
  // The fallback is this locale's own time pattern: 15:04:05 becomes "3:04:05 PM" with the English
  // items and "15:04:05" with the German ones.
  return WriteTime(*this, picture.empty() ? std::string_view(date_items_.TimePattern) : picture, value);
}

const TLocaleDateItems& TableDateItems(std::string_view name) {
  // Both tables are built on the first call, whichever name is asked for, and live until the
  // program ends, so the returned reference may be kept.
  static const TLocaleDateItems english = MakeEnglishItems();
  static const TLocaleDateItems german = MakeGermanItems();
  // Names must match exactly, including case; "de-de" ends in the exception.
  if (name == "de-DE")
    return german;
  if (name == "en-US")
    return english;
  throw EConvertError("Unknown locale '" + std::string(name) + "'");
}
