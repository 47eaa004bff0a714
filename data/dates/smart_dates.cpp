/*
 * Turns typed text into dates and dates into text under the user's locale, and supplies the
 * calendar table that fits a calendar type. Under a Gregorian calendar typed text is cleaned of
 * the display formats' literals and parsed by the platform, with date words tried first where they
 * are allowed. For other calendars the text is split into fields by the locale's short date
 * pattern and each field is read by the calendar table. In the other direction the locale's
 * formatter is asked first, and simpler platform formatting serves as the fallback. Most functions
 * report a failed conversion as NullDate or empty text instead of an exception.
 */
#include "data/dates/smart_dates.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "data/dates/calendar_info.h"
#include "data/dates/date_arithmetic.h"
#include "data/dates/era_names.h"
#include "data/dates/format_controller.h"
#include "data/dates/gregorian_calendar_tables.h"
#include "data/dates/hebrew_calendar_table.h"
#include "data/dates/hijri_calendar_table.h"
#include "platform/rtl/date_text.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/text.h"

namespace {

// Positions in the list from lxSmartDateWords; lxFindDateWord returns such a position, so list and
// values must keep the same order.
enum DateWord : int32_t {
  kToday = 0,
  kYesterday = 1,
  kTomorrow = 2,
  kSunday = 3,
  kSaturday = 9,
  kFirst = 10,
  kSeventh = 16,
  kBeginOfMonth = 17,
  kEndOfMonth = 18,
  kNow = 19,
};

bool IsBlank(char c) { return static_cast<uint8_t>(c) <= ' '; }

std::string_view RestAfter(std::string_view text, size_t length) { return TrimBlanks(text.substr(length)); }

TDateTime DateOfWord(int32_t index) {
  const TDateTime today = Date();
  if (index == kToday)
    return today;
  if (index == kYesterday)
    return today - 1;
  if (index == kTomorrow)
    return today + 1;
  if (index >= kSunday && index <= kSaturday) {
    // The next such weekday, today included. DayOfWeek counts Sunday as 1, and index - 2 brings
    // the word to the same scale: index 4 (Monday) on a Wednesday is 2 - 4 = -2, raised by 7 to 5
    // days ahead.
    int32_t days = (index - 2) - DayOfWeek(today);
    if (days < 0)
      days += 7;
    return today + days;
  }
  if (index >= kFirst && index <= kSeventh)
    return today - lxDayOfWeekOffset(today) + (index - kFirst);
  if (index == kBeginOfMonth)
    return lxFirstDayOfMonth(today);
  if (index == kEndOfMonth)
    return lxLastDayOfMonth(true, today);
  return Now();
}

// A result of a conversion that the editors can hold.
bool IsAcceptableDate(TDateTime value) {
  // Runs before any decoding: NaN and infinities drop out first, then values beyond the 32-bit
  // range.
  if (!std::isfinite(value) || value <= -2147483648.0 || value >= 2147483647.0)
    return false;
  if (!IsValidDateTime(value))
    return false;
  const TDateParts parts = DecodeDateParts(value);
  return parts.day != 0 && parts.year <= 9999;
}

// Replaces every occurrence of `what` (ignoring case) by blanks.
void BlankOut(std::string& text, const std::string& what) {
  if (what.empty())
    return;
  std::string upper = AnsiUpperCase(text);
  // Positions found in the upper-case copy are used in the original, so both must have the same
  // length in bytes.
  if (upper.size() != text.size())
    upper = UpperCase(text);  // the locale's casing changed lengths: ASCII only
  size_t at = 0;
  while ((at = upper.find(what, at)) != std::string::npos) {
    std::fill_n(text.begin() + static_cast<std::ptrdiff_t>(at), what.size(), ' ');
    // The copy is blanked as well, so it goes on matching the text. Blanks instead of removal keep
    // later positions valid and the neighbouring words apart.
    std::fill_n(upper.begin() + static_cast<std::ptrdiff_t>(at), what.size(), ' ');
    at += what.size();
  }
}

// Runs of blanks, control characters included, become one space; a pending space is written only
// when another character follows.
std::string CollapseBlanks(std::string_view text) {
  std::string out;
  bool blank = false;
  for (const char c : TrimBlanks(text)) {
    if (IsBlank(c)) {
      blank = true;
      continue;
    }
    if (blank)
      out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

std::string Upper(std::string_view text) { return AnsiUpperCase(TrimBlanks(text)); }

// The first character (all its bytes) or the last one.
std::string FirstCharacter(const std::string& text) {
  size_t length = text.empty() ? 0 : 1;
  // Bytes of the form 10xxxxxx continue a UTF-8 character and must not be cut off from its first
  // byte.
  while (length < text.size() && (static_cast<uint8_t>(text[length]) & 0xC0) == 0x80)
    ++length;
  return text.substr(0, length);
}

std::string LastCharacter(const std::string& text) {
  if (text.empty())
    return text;
  size_t start = text.size() - 1;
  while (start > 0 && (static_cast<uint8_t>(text[start]) & 0xC0) == 0x80)
    --start;
  return text.substr(start);
}

// The return value owns a table made for the user's locale, or is null when the caller's own table
// is used. Callers must keep it in a variable for as long as they use the pointer, even though
// they never read it.
std::unique_ptr<TlxCustomCalendarTable> TableOrLocale(const TlxCustomCalendarTable* table,
                                                      const TlxCustomCalendarTable*& used) {
  if (table != nullptr) {
    used = table;
    return nullptr;
  }
  std::unique_ptr<TlxCustomCalendarTable> temporary = lxCreateLocaleCalendarTable();
  used = temporary.get();
  return temporary;
}

// The date decoded in the table and encoded again.
TDateTime ThroughTable(const TlxCustomCalendarTable& table, TDateTime date) {
  TlxCalendarDate decoded;
  table.DecodeDateTimeParts(decoded, date);
  return table.EncodeCalendarDate(decoded);
}

// A formatter that throws and one that returns nothing look the same to callers, which then take
// their fallback.
std::optional<std::string> ByLocale(std::string_view picture, TDateTime date) {
  try {
    return UserLocale().FormatDateByPattern(picture, date);
  } catch (const Exception&) {
    return std::nullopt;
  }
}

// These types share the Gregorian table; 3 to 8 have classes of their own in
// lxCreateCalendarTable.
bool IsGregorianType(int32_t type) { return type == 1 || type == 2 || (type >= 9 && type <= 12); }

}  // namespace

TDateTime lxGetMinEditDate() { return EncodeDate(100, 1, 1); }

// Returns the word's index in the list or -1. Matching begins at the first byte, so the text must
// come without leading blanks.
int32_t lxFindDateWord(std::string_view text) {
  const std::vector<std::string> words = lxSmartDateWords(true);
  // Indices are sorted, not words, because the original position is what tells the caller which
  // word it was.
  std::vector<int32_t> order(words.size());
  std::iota(order.begin(), order.end(), 0);
  // Longer words go first. Otherwise, with words "x" and "x-y" in the list, the text "x-y" would
  // be taken as "x" followed by an offset.
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    if (words[a].size() != words[b].size())
      return words[a].size() > words[b].size();
    return AnsiCompareText(words[a], words[b]) > 0;
  });
  for (const int32_t index : order) {
    const std::string& word = words[index];
    if (word.empty() || text.size() < word.size() || !AnsiSameText(text.substr(0, word.size()), word))
      continue;
    const std::string_view rest = RestAfter(text, word.size());
    // A word counts only when it ends the text or a signed offset follows; other text behind it
    // makes it no match.
    if (rest.empty() || rest.front() == '+' || rest.front() == '-')
      return index;
  }
  return -1;
}

// Reads a date word with an optional number of days, so that a word followed by "+3" is three days
// after it. When no word is found the date is left untouched.
bool lxSmartTextToDate(std::string_view text, TDateTime& date) {
  const std::string_view trimmed = TrimBlanks(text);
  const int32_t index = lxFindDateWord(trimmed);
  if (index < 0)
    return false;
  TDateTime result = DateOfWord(index);
  const std::string_view rest = RestAfter(trimmed, lxSmartDateWords(true)[index].size());
  if (rest.size() > 1 && (rest.front() == '+' || rest.front() == '-')) {
    int32_t days = 0;
    // An offset that is not a number is ignored and the word's date stands alone. The minus is
    // applied to a double, as the smallest 32-bit integer has no positive counterpart.
    if (TryStrToInt(TrimBlanks(rest.substr(1)), days))
      result += rest.front() == '+' ? days : -static_cast<double>(days);
  }
  date = result;
  return true;
}

// The output is overwritten in either case and holds NullDate after a failure.
bool lxTryTextToDate(std::string_view text, TDateTime& date) {
  date = lxTextToDateTime(text);
  return date != NullDate;
}

TDateTime lxTextToDateTime(std::string_view text) {
  try {
    const std::string_view trimmed = TrimBlanks(text);
    if (trimmed.empty())
      return NullDate;
    // Another calendar takes its own route before date words are looked for, so words are
    // understood only under a Gregorian locale.
    if (!lxIsGregorianCalendarType(nullptr))
      return lxLocaleTextToDate(trimmed);
    TDateTime result = NullDate;
    // Words are tried on the text as typed, before the preparation below can blank parts of it.
    if (!lxSmartTextToDate(trimmed, result)) {
      std::string prepared(trimmed);
      lxPrepareDateText(prepared, true);
      result = StrToDateTime(prepared, UserLocale().Settings());
    }
    return IsAcceptableDate(result) ? result : NullDate;
  } catch (const Exception&) {
    // Every failure of a typed date is "no date".
    return NullDate;
  }
}

// Unlike lxTextToDateTime this knows no date words and does no range check, and it tells failure
// by its return value. True can still come with NullDate, because lxLocaleTextToDate reports
// impossible fields that way.
bool lxParseEditDateTime(std::string_view text, bool variant_mode, TDateTime& date) {
  date = NullDate;
  try {
    TDateTime result = NullDate;
    if (lxIsGregorianCalendarType(nullptr)) {
      std::string prepared(text);
      lxPrepareDateText(prepared, variant_mode);
      result = StrToDateTime(prepared, UserLocale().Settings());
    } else {
      result = lxLocaleTextToDate(text);
    }
    date = result;
    return true;
  } catch (const Exception&) {
    date = NullDate;
    return false;
  }
}

// Removes the words that the display formats put around a date so that the platform can parse the
// rest. With "at" as a literal, "5.1.2024 at 10:00" becomes "5.1.2024 10:00"; in variant mode with
// "." as date separator it ends as "5 1 2024 10:00".
void lxPrepareDateText(std::string& text, bool variant_mode) {
  const TLocale& locale = UserLocale();
  const TFormatSettings& settings = locale.Settings();
  const std::string date_separator = Upper(std::string(1, settings.DateSeparator));
  // Separators and the AM and PM marks carry meaning for the parser and must survive even if a
  // format contains them as literal text.
  std::vector<std::string> kept;
  if (variant_mode) {
    kept = {date_separator, Upper(std::string(1, settings.TimeSeparator)),
            Upper(locale.DateItems().AMDesignator.empty() ? "am" : locale.DateItems().AMDesignator),
            Upper(locale.DateItems().PMDesignator.empty() ? "pm" : locale.DateItems().PMDesignator)};
  } else {
    kept = {date_separator, Upper(std::string(1, settings.TimeSeparator)), Upper(settings.TimeAMString),
            Upper(settings.TimePMString)};
  }
  const TlxFormatController& controller = lxGetFormatController();
  for (const TlxDateTimeFormatInfo* info : {&controller.DateFormatItems(), &controller.TimeFormatItems()}) {
    for (const TlxDateTimeFormatItem& item : info->ItemList) {
      if (item.ItemKind != fikText)
        continue;
      // Trimmed and in upper case, as both the kept list and BlankOut expect. A literal of blanks
      // alone becomes empty and is skipped.
      const std::string literal = Upper(item.ItemText);
      if (literal.empty() || std::find(kept.begin(), kept.end(), literal) != kept.end())
        continue;
      BlankOut(text, literal);
    }
  }
  text = CollapseBlanks(text);
  // Comes after the literals are gone, because some of them may contain the separator.
  if (variant_mode && settings.DateSeparator != ' ')
    std::replace(text.begin(), text.end(), settings.DateSeparator, ' ');
}

// Masked text uses the controller's fixed formats, where with_time chooses between them. Unmasked
// text follows the locale's short date and shows a time only when the value has one.
std::string lxDateTimeToEditText(bool masked, bool with_time, bool four_digit_year, TDateTime date) {
  if (date == NullDate)
    return "";
  try {
    if (!lxIsGregorianCalendarType(nullptr))
      return lxDateTimeToLocaleText(date);
    const TlxFormatController& controller = lxGetFormatController();
    if (masked) {
      if (with_time)
        return FormatDateTime(controller.MaskedDateTimeDisplayFormat(), date);
      return FormatDateTime(controller.MaskedDateDisplayFormat(), lxDateOfDateTime(date));
    }
    std::string format = lxGetLocaleShortDateFormat();
    const size_t yy = format.find("yy");
    // Widens a two-digit year only: "d/M/yy" becomes "d/M/yyyy", while a pattern with three or
    // more y is left as it is.
    if (four_digit_year && yy != std::string::npos && format.find("yyy") == std::string::npos)
      format.insert(yy, "yy");
    const TLocale& locale = UserLocale();
    std::optional<std::string> text = locale.FormatDateByPattern(format, date);
    if (text && lxTimeOfDateTime(date) != 0) {
      const std::optional<std::string> time = locale.FormatTimeByPattern("", date);
      // If the time cannot be written the date text is dropped too, so that the fallback below
      // writes both parts in one style.
      text = time ? std::optional<std::string>(*text + " " + *time) : std::nullopt;
    }
    if (text)
      return *text;
    return DateTimeToStr(date);
  } catch (const Exception&) {
    // A date the platform cannot write shows as nothing.
    return "";
  }
}

// On failure the output keeps its former content; lxDateTimeToLocaleText and lxDayNumberText start
// from empty text for that reason.
bool lxFormatDateByLocale(std::string_view format, TDateTime date, std::string& text) {
  const std::optional<std::string> written = ByLocale(format, date);
  if (!written)
    return false;
  text = *written;
  return true;
}

std::string lxDateTimeToLocaleText(TDateTime date) {
  std::string text;
  lxFormatDateByLocale(lxGetLocaleShortDateFormat(), date, text);
  // The time of a date before 30 December 1899 may be a negative fraction, so its size is taken
  // before the test and the formatting.
  const TDateTime time = std::fabs(lxTimeOfDateTime(date));
  if (time > 0) {
    try {
      text += " " + TimeToStr(time);
    } catch (const Exception&) {
      // The date alone.
    }
  }
  return text;
}

std::string lxDayNumberText(TDateTime date) {
  std::string text;
  if (lxFormatDateByLocale("d", date, text))
    return text;
  try {
    return FormatDateTime("d", date);
  } catch (const Exception&) {
    return "";
  }
}

// The locale names the month for a date that has passed through the table. Its own list of names
// is the fallback and has 12 entries, so month 13 ends there as empty text.
std::string lxGetCalendarMonthName(const TlxCustomCalendarTable* table, TDateTime date) {
  const TlxCustomCalendarTable* used = nullptr;
  const auto temporary = TableOrLocale(table, used);
  TlxCalendarDate decoded;
  used->DecodeDateTimeParts(decoded, date);
  if (const std::optional<std::string> name = ByLocale("MMMM", used->EncodeCalendarDate(decoded)))
    return *name;
  if (decoded.Month < 1 || decoded.Month > 12)
    return "";
  return UserLocale().Settings().LongMonthNames[decoded.Month - 1];
}

std::string lxGetCalendarMonthNameOf(int32_t year, int32_t month, const TlxCustomCalendarTable* table) {
  const TlxCustomCalendarTable* used = nullptr;
  const auto temporary = TableOrLocale(table, used);
  // Empty text for a month the year lacks lets the ParseMonthText loops try more months than there
  // may be.
  if (!used->MonthIsValid(year, month))
    return "";
  // Passing the resolved table on, and not the parameter, saves making a second locale table.
  return lxGetCalendarMonthName(used, used->EncodeYearMonthDay(year, month, 1));
}

std::string lxGetCalendarYearText(const TlxCustomCalendarTable* table, TDateTime date) {
  const TlxCustomCalendarTable* used = nullptr;
  const auto temporary = TableOrLocale(table, used);
  if (const std::optional<std::string> text = ByLocale("yyyy", ThroughTable(*used, date)))
    return *text;
  // Fallback in plain digits, with the year as the table counts it.
  return std::to_string(used->YearOfDateTime(date));
}

std::string lxGetCalendarMonthYearText(const TlxCustomCalendarTable* table, TDateTime date) {
  const TlxCustomCalendarTable* used = nullptr;
  const auto temporary = TableOrLocale(table, used);
  // The calendar's own year-month format: the user locale's is that of its
  // own calendar, which need not be the table's.
  const std::optional<std::string> pattern = lxGetCalendarYearMonthFormat(used->WindowsCalendarType());
  if (pattern && !pattern->empty()) {
    if (const std::optional<std::string> text = ByLocale(*pattern, ThroughTable(*used, date)))
      return *text;
  }
  return lxGetCalendarMonthName(used, date) + " " + lxGetCalendarYearText(used, date);
}

std::string lxGetWeekDayName(int32_t day, uint8_t charset) {
  if (day < 1 || day > 7)
    return "";
  const std::string& name = UserLocale().DateItems().ShortestDayNames[day - 1];
  // One character stands for the day in a narrow column; text that the character set reorders
  // gives its last character instead of its first.
  return lxCharsetReordersText(charset, name) ? LastCharacter(name) : FirstCharacter(name);
}

// Writes a number the way the locale writes days, by formatting day n of month 1 in the table's
// earliest year. The number must therefore be a day of that month.
std::string lxCalendarNumberText(int32_t n, const TlxCustomCalendarTable* table) {
  const TlxCustomCalendarTable* used = nullptr;
  const auto temporary = TableOrLocale(table, used);
  return lxDayNumberText(used->EncodeYearMonthDay(used->EarliestYear(), 1, n));
}

// The result is not null: types without a class of their own get the Gregorian table, which keeps
// a Gregorian type and takes 1 for other numbers.
std::unique_ptr<TlxCustomCalendarTable> lxCreateCalendarTable(int32_t calendar_type) {
  switch (calendar_type) {
    case 3:
      return std::make_unique<TlxJapaneseCalendarTable>();
    case 4:
      return std::make_unique<TlxTaiwanCalendarTable>();
    case 5:
      return std::make_unique<TlxKoreanCalendarTable>();
    case 6:
      return std::make_unique<TlxHijriCalendarTable>();
    case 7:
      return std::make_unique<TlxThaiCalendarTable>();
    case 8:
      return std::make_unique<TlxHebrewCalendarTable>();
    default:
      break;
  }
  auto table = std::make_unique<TlxGregorianCalendarTable>();
  table->SetCalendarType(IsGregorianType(calendar_type) ? calendar_type : 1);
  return table;
}

int32_t lxGetLocaleCalendarType() { return UserLocale().DateItems().CalendarType; }

std::unique_ptr<TlxCustomCalendarTable> lxCreateLocaleCalendarTable() {
  return lxCreateCalendarTable(lxGetLocaleCalendarType());
}

// Null asks about the user's locale instead of a particular table.
bool lxIsGregorianCalendarType(const TlxCustomCalendarTable* table) {
  return IsGregorianType(table != nullptr ? table->WindowsCalendarType() : lxGetLocaleCalendarType());
}

TDateTime lxLocaleTextToDate(std::string_view text) {
  const int32_t type = lxGetLocaleCalendarType();
  if (type < 3 || type > 8) {
    TDateTime date = NullDate;
    lxTryTextToDate(text, date);
    return date;
  }
  const std::unique_ptr<TlxCustomCalendarTable> table = lxCreateLocaleCalendarTable();
  const TFormatSettings settings = lxGetLocaleFormatSettings();
  // Lower case lets one search find the month as "m" whichever way the pattern writes it.
  const std::string format = LowerCase(settings.ShortDateFormat);

  // Field order by the first of d, y (or e) and m.
  const size_t first_field = format.find_first_of("dyem");
  // Decides the order: "dd/mm/yyyy" reads day, month, year; a leading year reads year, month, day;
  // the rest reads month, day, year.
  const char first = first_field == std::string::npos ? 'm' : format[first_field];

  std::string_view rest = TrimBlanks(text);
  int32_t era_offset = 0;
  int32_t named_era = -1;
  if (format.starts_with("g")) {
    // The era's name comes first; an unknown name leaves the standard era.
    const size_t digit = rest.find_first_of("0123456789");
    const size_t era_end = digit == std::string_view::npos ? rest.size() : digit;
    // The era is whatever stands before the first digit, so it needs no blank behind it.
    named_era = lxFindEraByText(lxEraNamesOf(*table), std::string(TrimBlanks(rest.substr(0, era_end))));
    if (named_era >= 0)
      era_offset = table->Eras().Era(named_era)->GregorianYearOffset();
    rest = TrimBlanks(rest.substr(era_end));
  } else if (format.find('e') != std::string::npos && table->Eras().Count() > 0) {
    era_offset = table->Eras().Era(0)->GregorianYearOffset();
  }

  // Cuts off the text up to the stop character and moves past it. Without one it takes the whole
  // remainder, and later calls give empty fields.
  const auto take = [&rest](char stop) {
    const size_t end = rest.find(stop);
    std::string field(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return field;
  };
  std::string fields[3];
  fields[0] = take(settings.DateSeparator);
  fields[1] = take(settings.DateSeparator);
  // The last date field ends at a blank, not at a separator, which leaves the time of day in the
  // remainder.
  fields[2] = take(' ');
  // A month name of two words.
  if (!rest.empty() && !(rest.front() >= '0' && rest.front() <= '9') && rest.find(':') == std::string_view::npos)
    fields[2] += " " + take(' ');

  std::string day_text, month_text, year_text;
  if (first == 'd') {
    day_text = fields[0], month_text = fields[1], year_text = fields[2];
  } else if (first == 'y' || first == 'e') {
    year_text = fields[0], month_text = fields[1], day_text = fields[2];
  } else {
    month_text = fields[0], day_text = fields[1], year_text = fields[2];
  }

  TlxCalendarDate date;
  date.Year = table->ParseYearText(year_text);
  // The year must be parsed first, since which months exist can depend on it, as with month 13 of
  // a Hebrew leap year.
  date.Month = table->ParseMonthText(date.Year, month_text);
  date.Day = table->ParseDayText(day_text);
  // A named era is taken as named: eras begin within a year, so the era of
  // the first day of offset + 1 may still be the one before it.
  date.Era = named_era >= 0 ? named_era : table->EraOfYear(era_offset + 1);
  // Typed fields can be any number: a year, month or day the calendar does
  // not have in that era is no date. The table itself would encode such a
  // day as its earliest date, or count on into the next month.
  if (!table->DayIsValidInEra(date.Era, date.Year, date.Month, date.Day))
    return NullDate;
  const std::string_view time_text = TrimBlanks(rest);
  if (!time_text.empty()) {
    // StrToTime throws for text that is no time; lxTextToDateTime and lxParseEditDateTime catch
    // this, while direct callers have to do so themselves.
    const TTimeParts time = DecodeTimeParts(StrToTime(time_text, UserLocale().Settings()));
    date.Hour = static_cast<uint8_t>(time.hour);
    date.Minute = static_cast<uint8_t>(time.minute);
    date.Second = static_cast<uint8_t>(time.second);
    date.Millisecond = time.millisecond;
  }
  return table->EncodeCalendarDate(date);
}

char lxGetLocaleDateSeparator() { return UserLocale().Settings().DateSeparator; }

char lxGetLocaleTimeSeparator() { return UserLocale().Settings().TimeSeparator; }

std::string lxGetLocaleShortDateFormat() { return UserLocale().DateItems().ShortDatePattern; }

std::string lxGetLocaleLongDateFormat() { return UserLocale().DateItems().LongDatePattern; }

std::string lxGetLocaleTimeFormat() { return UserLocale().DateItems().TimePattern; }

std::string lxGetLocaleAMString() { return UserLocale().DateItems().AMDesignator; }

std::string lxGetLocalePMString() { return UserLocale().DateItems().PMDesignator; }

// A copy of the user's settings with the locale's own patterns and AM and PM marks put in.
// lxLocaleTextToDate takes the field order from this short date pattern.
TFormatSettings lxGetLocaleFormatSettings() {
  TFormatSettings settings = UserLocale().Settings();
  settings.DateSeparator = lxGetLocaleDateSeparator();
  settings.TimeSeparator = lxGetLocaleTimeSeparator();
  settings.ShortDateFormat = lxGetLocaleShortDateFormat();
  settings.LongDateFormat = lxGetLocaleLongDateFormat();
  settings.LongTimeFormat = lxGetLocaleTimeFormat();
  settings.TimeAMString = lxGetLocaleAMString();
  settings.TimePMString = lxGetLocalePMString();
  return settings;
}
