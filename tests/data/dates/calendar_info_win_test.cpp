// The platform's calendar information and the month-year text built on it,
// for every calendar type the tables know.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "data/dates/calendar_info.h"
#include "data/dates/calendar_table.h"
#include "data/dates/smart_dates.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/locale.h"

namespace {

// The query answers for each calendar type, and a month-year text follows the
// calendar's own format, or the month name and the year where it has none.
// (Wine 8 under en-US answers "MMMM yyyy" for type 1 and nothing for the
// others, whose texts then take the month name and the year.)
TEST(CalendarInfoTest, TheMonthYearTextTakesTheCalendarsOwnFormat) {
  const TDateTime date = EncodeDate(2024, 3, 15);
  for (int32_t type = 1; type <= 12; ++type) {
    SCOPED_TRACE("calendar type " + std::to_string(type));
    const std::unique_ptr<TlxCustomCalendarTable> table = lxCreateCalendarTable(type);
    char buffer[256] = {};
    const int32_t written = lxGetCalendarInfo(kLxUserDefaultLocale, table->WindowsCalendarType(),
                                              kLxCalendarYearMonthFormat, buffer, sizeof buffer, nullptr);
    const std::optional<std::string> format = lxGetCalendarYearMonthFormat(table->WindowsCalendarType());
    EXPECT_EQ(written > 1, format.has_value());
    testing::Test::RecordProperty("type" + std::to_string(type), format ? *format : std::string("(none)"));
    const std::string text = lxGetCalendarMonthYearText(table.get(), date);
    if (!format) {
      EXPECT_EQ(text, lxGetCalendarMonthName(table.get(), date) + " " + lxGetCalendarYearText(table.get(), date));
      continue;
    }
    TlxCalendarDate decoded;
    table->DecodeDateTimeParts(decoded, date);
    EXPECT_EQ(text, UserLocale().FormatDateByPattern(*format, table->EncodeCalendarDate(decoded)).value_or(""));
  }
}

// A query the platform answers with a number: the first day of the week is
// no calendar information, the two-digit year limit is.
TEST(CalendarInfoTest, NumbersComeBackThroughTheLastArgument) {
  constexpr uint32_t kTwoDigitYearMax = 0x30;     // CAL_ITWODIGITYEARMAX
  constexpr uint32_t kReturnNumber = 0x20000000;  // CAL_RETURN_NUMBER
  uint32_t limit = 0;
  const int32_t written =
      lxGetCalendarInfo(kLxUserDefaultLocale, 1, kTwoDigitYearMax | kReturnNumber, nullptr, 0, &limit);
  EXPECT_GT(written, 0);
  EXPECT_GE(limit, 1999u);
}

}  // namespace
