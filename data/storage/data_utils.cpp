/*
 * Week and currency helpers that work from the regional settings, with a program-wide override for
 * the first day of the week. The override is a single atomic, and the start of a week is worked
 * out from it or, when it holds no valid day, from the locale.
 */
#include "data/storage/data_utils.h"

#include <atomic>
#include <cmath>

#include "data/dates/date_arithmetic.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/text.h"

namespace {

std::atomic<int>& FirstDaySetting() {
  static std::atomic<int> setting{kLxFirstDayFromLocale};
  return setting;
}

}  // namespace

int lxFirstDayOfWeekSetting() { return FirstDaySetting().load(); }

void lxSetFirstDayOfWeekSetting(int day) { FirstDaySetting().store(day); }

int lxGetLocaleFirstDayOfWeek() {
  const int setting = lxFirstDayOfWeekSetting();
  // Any value outside 0 to 6 falls through to the locale, not just the initial 10.
  if (setting >= 0 && setting <= 6)
    return setting;
  // The modulo turns a locale value of 7 into 0.
  return UserLocale().Settings().FirstDayOfWeek % 7;
}

TDateTime lxGetStartOfWeek(TDateTime date) {
  const TDateTime day = lxDateOf(date);
  const int first = lxGetLocaleFirstDayOfWeek();
  const int weekday = lxWeekdayOf(day);
  // With Monday first (1), a Sunday (0) goes back 7 - 1 = 6 days, while a Wednesday (3) goes back
  // 3 - 1 = 2.
  if (weekday < first)
    return day - 7 + (first - weekday);
  return day - (weekday - first);
}

TDateTime lxDateOf(TDateTime value) { return DateOf(value); }

TDateTime lxTimeOf(TDateTime value) { return TimeOf(value); }

std::string lxBuildCurrencyFormat() {
  const TFormatSettings& settings = UserLocale().Settings();
  const std::string body = ",0." + std::string(settings.CurrencyDecimals, '0');
  std::string symbol;
  for (char c : settings.CurrencyString) {
    if (c == ',' || c == '.') {
      symbol += '\'';
      symbol += c;
      symbol += '\'';
    } else {
      symbol += c;
    }
  }
  if (symbol.empty())
    return body;
  switch (settings.CurrencyFormat) {
    case 0:
      return symbol + body;
    case 1:
      return body + symbol;
    case 2:
      return symbol + " " + body;
    default:
      return body + " " + symbol;
  }
}

bool lxTextEqualsOrStartsWith(std::string_view text, std::string_view search, bool partial) {
  const std::string upper_text = AnsiUpperCase(text);
  const std::string upper_search = AnsiUpperCase(search);
  // Every text starts with an empty one, so an empty search text is compared for equality and
  // matches only an empty text.
  if (partial && !upper_search.empty())
    return upper_text.starts_with(upper_search);
  return upper_text == upper_search;
}
