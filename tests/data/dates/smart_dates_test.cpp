/*
 * Tests the reading of typed dates, smart words such as today+3 included, and the writing of dates
 * for edit fields and calendars. The results depend on two global settings, the clock and the user
 * locale. The fixture fixes the clock for every test, and a test that needs a certain locale sets
 * it through a scoped object, where the innermost one counts until its scope ends.
 * lxSmartTextToDate reads the words, lxTextToDateTime takes both words and dates, and
 * lxParseEditDateTime takes dates but no words.
 */
#include "data/dates/smart_dates.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "data/dates/calendar_table.h"
#include "data/dates/format_controller.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/locale.h"
#include "tests/data/dates/date_test_locale.h"
#include "ui/foundation/base/library_strings.h"

namespace {

class SmartDatesTest : public ::testing::Test {
 protected:
  // The words are looked up among the library's strings, which must be registered before the first
  // test runs.
  static void SetUpTestSuite() { lxAddStringResources(lxLibraryStringTable()); }

  // Wednesday, 13 March 2024, 10:30.
  TScopedClock clock_{EncodeDate(2024, 3, 13) + 0.4375};
};

TEST_F(SmartDatesTest, SmartWords) {
  TScopedLocale locale("en-US");
  const TDateTime today = EncodeDate(2024, 3, 13);
  struct Case {
    const char* text;
    bool word;
    TDateTime date;
  };
  // A sign after the word adds or takes off days; an offset that cannot be read or does not fit
  // counts as none, but text that follows without a sign makes it no word. A weekday is the next
  // one from today on, so Wednesday is today, the 13th, and Tuesday the 19th. first and seventh
  // are the ends of the current week, here 10 to 16 March.
  const Case cases[] = {
      {"tod", false, 0},
      {"today", true, today},
      {"TODAY", true, today},
      {"  today  ", true, today},
      {"today+3", true, today + 3},
      {"today + 3", true, today + 3},
      {"  today-2", true, today - 2},
      {"today+x", true, today},
      {"today+", true, today},
      {"todayx", false, 0},
      {"today 3", false, 0},
      {"yesterday", true, today - 1},
      {"tomorrow-1", true, today},
      {"Sunday", true, EncodeDate(2024, 3, 17)},
      {"wednesday", true, today},
      {"Tuesday", true, EncodeDate(2024, 3, 19)},
      {"Sunday 12", false, 0},
      {"Sundays", false, 0},
      {"bom", true, EncodeDate(2024, 3, 1)},
      {"eom", true, EncodeDate(2024, 3, 31)},
      {"first", true, EncodeDate(2024, 3, 10)},  // weeks start on Sunday here
      {"seventh", true, EncodeDate(2024, 3, 16)},
      {"now", true, EncodeDate(2024, 3, 13) + 0.4375},
      {"today+99999999999", true, today},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    // A text that is no word must leave the date untouched, so -1 has to survive.
    TDateTime date = -1;
    EXPECT_EQ(lxSmartTextToDate(c.text, date), c.word) << c.text;
    EXPECT_DOUBLE_EQ(date, c.word ? c.date : -1) << c.text;
  }
}

TEST_F(SmartDatesTest, LongerWordsWinOverTheirPrefixes) {
  // "today" is a prefix of none, but a translation may make one word the
  // beginning of another; the longer one is tried first.
  EXPECT_EQ(lxFindDateWord("tomorrow"), 2);
  // The offset after a word does not hinder the match; a letter does, as in nowhere.
  EXPECT_EQ(lxFindDateWord("eom+1"), 18);
  EXPECT_EQ(lxFindDateWord("now"), 19);
  EXPECT_EQ(lxFindDateWord("nowhere"), -1);
}

TEST_F(SmartDatesTest, WeekPositionsFromTheWeekStart) {
  TScopedLocale locale("de-DE");  // Monday
  TDateTime date = 0;
  ASSERT_TRUE(lxSmartTextToDate("first", date));
  EXPECT_EQ(date, EncodeDate(2024, 3, 11));
  ASSERT_TRUE(lxSmartTextToDate("seventh", date));
  EXPECT_EQ(date, EncodeDate(2024, 3, 17));
  // This clock covers the fixture's. The 17th is a Sunday and closes the Monday week, so first
  // still goes back to the 11th.
  TScopedClock sunday(EncodeDate(2024, 3, 17));
  ASSERT_TRUE(lxSmartTextToDate("first", date));
  EXPECT_EQ(date, EncodeDate(2024, 3, 11));
  ASSERT_TRUE(lxSmartTextToDate("seventh", date));
  EXPECT_EQ(date, EncodeDate(2024, 3, 17));
  TScopedClock february(EncodeDate(2024, 2, 10));
  ASSERT_TRUE(lxSmartTextToDate("eom", date));
  EXPECT_EQ(date, EncodeDate(2024, 2, 29));
}

TEST_F(SmartDatesTest, TypedTextsToDates) {
  TScopedLocale locale("de-DE");
  struct Case {
    const char* text;
    TDateTime date;
  };
  // Blank text and text that is no date both give NullDate, so the result alone cannot tell them
  // apart. 14:30 is 14.5 / 24 of a day.
  const Case cases[] = {
      {"", NullDate},
      {"   ", NullDate},
      {"13.03.2024", EncodeDate(2024, 3, 13)},
      {" 13.3.2024 ", EncodeDate(2024, 3, 13)},
      {"13.03.2024 14:30", EncodeDate(2024, 3, 13) + 14.5 / 24},
      {"today+1", EncodeDate(2024, 3, 14)},
      {"31.02.2024", NullDate},
      {"1.1.10000", NullDate},
      {"abc", NullDate},
      {"13.03.2024x", NullDate},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(lxTextToDateTime(c.text), c.date) << c.text;
    TDateTime date = 0;
    EXPECT_EQ(lxTryTextToDate(c.text, date), c.date != NullDate) << c.text;
  }
  TDateTime date = 0;
  // No smart words here, and unlike lxSmartTextToDate a failure sets the date to NullDate.
  EXPECT_FALSE(lxParseEditDateTime("today", true, date));
  EXPECT_EQ(date, NullDate);
  EXPECT_TRUE(lxParseEditDateTime("13.03.2024", false, date));
  EXPECT_EQ(date, EncodeDate(2024, 3, 13));
}

TEST_F(SmartDatesTest, CleaningKeepsSeparatorsAndShrinksBlanks) {
  TScopedLocale locale("de-DE");
  std::string text = "  13.03.2024 \t  14:30 ";
  // Trims both ends and turns each run of blanks and tabs into one blank. With true the date
  // separators become blanks as well, while the colon of the time stays.
  lxPrepareDateText(text, false);
  EXPECT_EQ(text, "13.03.2024 14:30");
  lxPrepareDateText(text, true);
  EXPECT_EQ(text, "13 03 2024 14:30");
}

TEST_F(SmartDatesTest, DatesToEditTexts) {
  TScopedLocale german("de-DE");
  const TDateTime afternoon = EncodeDate(2024, 3, 13) + 14.5 / 24;
  EXPECT_EQ(lxDateTimeToEditText(false, true, false, NullDate), "");
  EXPECT_EQ(lxDateTimeToEditText(false, true, false, afternoon), "13.03.2024 14:30:00");
  // A value at midnight is written without a time.
  EXPECT_EQ(lxDateTimeToEditText(false, true, false, EncodeDate(2024, 3, 13)), "13.03.2024");
  // The first flag alone leaves the time out; with the second one set too it is written again.
  EXPECT_EQ(lxDateTimeToEditText(true, false, false, afternoon), "13.03.2024");
  EXPECT_EQ(lxDateTimeToEditText(true, true, false, afternoon), "13.03.2024 14:30:00");
  {
    TLocaleDateItems items = TableDateItems("de-DE");
    items.ShortDatePattern = "dd.MM.yy";
    TScopedDateItems two_digits("de-DE", items);
    EXPECT_EQ(lxDateTimeToEditText(false, false, false, afternoon), "13.03.24 14:30:00");
    // The third flag widens the year of a two-digit pattern to four.
    EXPECT_EQ(lxDateTimeToEditText(false, false, true, afternoon), "13.03.2024 14:30:00");
  }
  TScopedLocale english("en-US");
  EXPECT_EQ(lxDateTimeToEditText(false, true, true, afternoon), "3/13/2024 2:30:00 PM");
  // The date alone is padded as in the input format, 03/13/2024, while the line above follows the
  // locale's M/d/yyyy.
  EXPECT_EQ(lxDateTimeToEditText(true, false, false, afternoon), "03/13/2024");
  EXPECT_EQ(lxDateTimeToLocaleText(afternoon), "3/13/2024 2:30:00 PM");
  EXPECT_EQ(lxDayNumberText(afternoon), "13");
  // Beyond the platform's dates nothing can be written.
  EXPECT_EQ(lxDateTimeToEditText(false, true, false, 1e12), "");
}

TEST_F(SmartDatesTest, LocaleTextsOfTheCalendar) {
  TScopedLocale locale("en-US");
  const TDateTime date = EncodeDate(2024, 3, 13);
  // With no table given the user locale's calendar is used.
  EXPECT_EQ(lxGetCalendarMonthName(nullptr, date), "March");
  EXPECT_EQ(lxGetCalendarYearText(nullptr, date), "2024");
  EXPECT_EQ(lxGetCalendarMonthYearText(nullptr, date), "March 2024");
  const auto gregorian = lxCreateCalendarTable(1);
  EXPECT_EQ(lxGetCalendarMonthNameOf(2024, 2, gregorian.get()), "February");
  // A month the calendar lacks has an empty name.
  EXPECT_EQ(lxGetCalendarMonthNameOf(2024, 13, gregorian.get()), "");
  EXPECT_EQ(lxCalendarNumberText(7, gregorian.get()), "7");
  std::string text;
  EXPECT_TRUE(lxFormatDateByLocale("yyyy-MM-dd", date, text));
  EXPECT_EQ(text, "2024-03-13");
  EXPECT_FALSE(lxFormatDateByLocale("", 1e12, text));
  EXPECT_EQ(lxGetLocaleShortDateFormat(), "M/d/yyyy");
  EXPECT_EQ(lxGetLocaleAMString(), "AM");
}

TEST_F(SmartDatesTest, OneCharacterWeekdayNames) {
  TScopedLocale locale("en-US");
  // Days run from 1 for Monday to 7 for Sunday; 0 and 8 give an empty text.
  EXPECT_EQ(lxGetWeekDayName(1, 0), "M");
  EXPECT_EQ(lxGetWeekDayName(7, 0), "S");
  EXPECT_EQ(lxGetWeekDayName(1, 177), "M");  // a name that starts in ASCII is never reordered
  EXPECT_EQ(lxGetWeekDayName(0, 0), "");
  EXPECT_EQ(lxGetWeekDayName(8, 0), "");
  EXPECT_EQ(lxGetMinEditDate(), EncodeDate(100, 1, 1));
}

// The one character a day shows is the last of its name where the charset
// lays such a name out in another order (GB 2312, Big5, Arabic), else the
// first; a name that starts with an ASCII letter keeps its first everywhere.
TEST_F(SmartDatesTest, WeekdayInitialsFollowTheCharsetsOrder) {
  struct Case {
    const char* monday;
    uint8_t charset;
    const char* initial;
  };
  // The result is a whole character, not a byte: the Chinese name has two characters of three
  // bytes, and charsets 134 and 136 give the second, charset 0 the first.
  const Case cases[] = {
      {"Mo", 0, "M"},
      {"Mo", 134, "M"},
      {"Mo", 178, "M"},
      {"\xD7\xA9\xD7\xA0", 177, "\xD7\xA9"},  // Hebrew: the first
      {"\xD7\xA9\xD7\xA0", 0, "\xD7\xA9"},
      {"\xE5\x91\xA8\xE4\xB8\x80", 134, "\xE4\xB8\x80"},  // GB 2312: the last
      {"\xE5\x91\xA8\xE4\xB8\x80", 136, "\xE4\xB8\x80"},  // Big5: the last
      {"\xE5\x91\xA8\xE4\xB8\x80", 0, "\xE5\x91\xA8"},
      {"\xD8\xA7\xD8\xAB", 178, "\xD8\xAB"},  // Arabic: the last
      {"", 134, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.monday << " in charset " << int{c.charset});
    TLocaleDateItems items = TableDateItems("en-US");
    // Index 0 is Monday, the day asked for as 1.
    items.ShortestDayNames[0] = c.monday;
    TScopedDateItems locale("en-US", items);
    EXPECT_EQ(lxGetWeekDayName(1, c.charset), c.initial);
  }
}

TEST_F(SmartDatesTest, NonGregorianLocalesParseInTheirCalendar) {
  // Calendar type 7 is the Thai one, whose year is 543 ahead: 2567 - 543 = 2024.
  TScopedDateItems thai("en-US", DateItemsWith("en-US", 7));
  EXPECT_FALSE(lxIsGregorianCalendarType(nullptr));
  EXPECT_EQ(lxTextToDateTime("3/13/2567"), EncodeDate(2024, 3, 13));
  EXPECT_EQ(lxTextToDateTime("March/13/2567 14:30"), EncodeDate(2024, 3, 13) + 14.5 / 24);
  TDateTime date = 0;
  EXPECT_TRUE(lxParseEditDateTime("3/13/2567", true, date));
  EXPECT_EQ(date, EncodeDate(2024, 3, 13));
  // A day its month does not have is no date.
  EXPECT_EQ(lxTextToDateTime("2/30/2567"), NullDate);
  EXPECT_EQ(lxTextToDateTime(""), NullDate);
}

// Typed fields are any number: one the calendar has no such year, month
// or day for is no date, before the table counts days from it.
TEST_F(SmartDatesTest, NumbersNoCalendarHasAreNoDate) {
  for (const int32_t type : {6, 7, 8}) {
    SCOPED_TRACE("calendar type " + std::to_string(type));
    TScopedDateItems locale("en-US", DateItemsWith("en-US", type));
    // The fields stand as month, day and year. The largest and smallest values are the ends of
    // int32_t, where counting on by one would overflow.
    for (const char* text : {"2147483647/2/1445", "0/2/1445", "13/2147483647/1445", "14/2/1445", "2/0/1445",
                             "2/32/1445", "2/-1/1445", "2/2/2147483647", "2/2/-2147483648"}) {
      SCOPED_TRACE(text);
      EXPECT_EQ(lxLocaleTextToDate(text), NullDate);
      EXPECT_EQ(lxTextToDateTime(text), NullDate);
    }
  }
}

// A day past its month's end, or a leap day in a common year, is no date
// in any calendar: the tables would encode it as their earliest date or
// count on into the next month. The last day of the same month, and the
// leap day of a leap year, are dates.
TEST_F(SmartDatesTest, ADayItsMonthDoesNotHaveIsNoDateInEveryCalendar) {
  // The tabular Hijri calendar's days as its table counts them.
  const auto hijri = [](int32_t year, int32_t month, int32_t day) {
    // The expected day comes from the table's own encoder, so these rows check the parser and not
    // the encoder.
    return lxCreateCalendarTable(6)->EncodeYearMonthDay(year, month, day);
  };
  struct Case {
    int32_t calendar_type;
    const char* pattern;
    const char* text;
    TDateTime date;  // NullDate: no date
  };
  // The year offsets give the leap years: type 3 counts 令和 6 as 2018 + 6, type 4 adds 1911 to 113,
  // type 5 takes 2333 from 4357 and type 7 takes 543 from 2567, all 2024. In type 6 month 2 has 29
  // days, and month 12 has 30 only in a leap year such as 1445.
  const Case cases[] = {
      {1, "dd.MM.yyyy", "31.02.2024", NullDate},
      {1, "dd.MM.yyyy", "29.02.2023", NullDate},
      {1, "dd.MM.yyyy", "29.02.2024", EncodeDate(2024, 2, 29)},
      {1, "dd.MM.yyyy", "31.04.2024", NullDate},
      {3, "gg yyyy.MM.dd", "令和 0005.02.29", NullDate},  // 2023
      {3, "gg yyyy.MM.dd", "令和 0006.02.29", EncodeDate(2024, 2, 29)},
      {3, "gg yyyy.MM.dd", "令和 0006.04.31", NullDate},
      {3, "gg yyyy.MM.dd", "平成 0031.04.30", EncodeDate(2019, 4, 30)},
      {3, "gg yyyy.MM.dd", "平成 0031.04.31", NullDate},
      {4, "dd.MM.yyyy", "29.02.112", NullDate},  // 2023
      {4, "dd.MM.yyyy", "29.02.113", EncodeDate(2024, 2, 29)},
      {4, "dd.MM.yyyy", "31.06.113", NullDate},
      {5, "dd.MM.yyyy", "29.02.4356", NullDate},  // 2023
      {5, "dd.MM.yyyy", "29.02.4357", EncodeDate(2024, 2, 29)},
      {5, "dd.MM.yyyy", "31.09.4357", NullDate},
      {6, "dd.MM.yyyy", "31.12.1445", NullDate},
      {6, "dd.MM.yyyy", "30.02.1445", NullDate},
      {6, "dd.MM.yyyy", "30.12.1446", NullDate},  // a common year
      {6, "dd.MM.yyyy", "30.12.1445", hijri(1445, 12, 30)},
      {6, "dd.MM.yyyy", "29.02.1445", hijri(1445, 2, 29)},
      {7, "dd.MM.yyyy", "31.04.2567", NullDate},
      {7, "dd.MM.yyyy", "29.02.2566", NullDate},  // 2023
      {7, "dd.MM.yyyy", "29.02.2567", EncodeDate(2024, 2, 29)},
      {8, "dd.MM.yyyy", "30.02.5784", NullDate},  // Heshvan of 29 days
      {8, "dd.MM.yyyy", "30.02.5783", EncodeDate(2022, 11, 24)},
      {8, "dd.MM.yyyy", "31.01.5784", NullDate},
      {8, "dd.MM.yyyy", "30.01.5784", EncodeDate(2023, 10, 15)},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string(row.text) + " in calendar type " + std::to_string(row.calendar_type));
    // An expected day that the encoder had turned into the Hijri table's earliest date, in the
    // year 622, would fail here instead of passing unnoticed.
    ASSERT_TRUE(row.date == NullDate || row.date > EncodeDate(1900, 1, 1));
    TLocaleDateItems items = DateItemsWith("de-DE", row.calendar_type);
    items.ShortDatePattern = row.pattern;
    // Ends with each row, so the next one starts from the previous locale again.
    TScopedDateItems locale("de-DE", items);
    if (row.calendar_type != 1) {
      EXPECT_EQ(lxLocaleTextToDate(row.text), row.date);
    }
    EXPECT_EQ(lxTextToDateTime(row.text), row.date);
  }
}

}  // namespace
