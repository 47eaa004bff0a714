/*
 * Checks writing dates and times by pattern and reading them back, under English and German
 * settings. Formatting works on one fixed sample value, so each pattern can be compared across
 * both locales. The parsing tests share a fixture that fixes the clock in 2024, because a missing
 * or two-digit year is completed from the current date. The round trips tie both halves together:
 * what is written must read back as the same value.
 */
#include "platform/rtl/date_text.h"

#include <gtest/gtest.h>

#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/locale.h"

namespace date_text_test {

const TFormatSettings& En() { return EnglishFormatSettings(); }
const TFormatSettings& De() { return GermanFormatSettings(); }

// 2024-03-05 (a Tuesday) 14:07:09.045
const TDateTime kSample = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);

TEST(FormatDateTime, FormatsEveryField) {
  struct Case {
    const char* format;
    const char* en;
    const char* de;
  };
  // The slash in a pattern stands for the locale's date separator, so it comes out as a dot in
  // German. An am/pm mark anywhere in the pattern turns the hour before it to the 12-hour clock,
  // 14 to 2, and its spelling decides that of the output. Quoted text is copied, and an unclosed
  // quote runs to the end.
  const Case cases[] = {
      {"d.m.yy", "5.3.24", "5.3.24"},
      {"dd/mm/yyyy", "05/03/2024", "05.03.2024"},
      {"ddd dddd", "Tue Tuesday", "Di Dienstag"},
      {"mmm mmmm", "Mar March", "Mrz März"},
      {"ddddd", "3/5/2024", "05.03.2024"},
      {"dddddd", "Tuesday, March 5, 2024", "Dienstag, 5. März 2024"},
      {"hh:nn:ss.zzz", "14:07:09.045", "14:07:09.045"},
      {"h:mm", "14:07", "14:07"},  // minutes after an hour
      {"h:mm am/pm", "2:07 pm", "2:07 pm"},
      {"h:mm A/P", "2:07 P", "2:07 P"},
      {"t", "2:07 PM", "14:07"},
      {"tt", "2:07:09 PM", "14:07:09"},
      {"c", "3/5/2024 2:07:09 PM", "05.03.2024 14:07:09"},
      {"'Datum:' dd \"mm\"", "Datum: 05 mm", "Datum: 05 mm"},
      {"Größe d", "Größe 5", "Größe 5"},
      {"'open", "open", "open"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDateTime(c.format, kSample, En()), c.en) << c.format;
    EXPECT_EQ(FormatDateTime(c.format, kSample, De()), c.de) << c.format;
  }
}

TEST(FormatDateTime, DateAndTimeTexts) {
  // A value at midnight is written without its time, and in the next line a value on day 0 without
  // its date.
  EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 5), De()), "05.03.2024");
  EXPECT_EQ(DateTimeToStr(EncodeTime(6, 30, 0, 0), De()), "06:30:00");
  EXPECT_EQ(DateToStr(kSample, En()), "3/5/2024");
  // On the 12-hour clock the hour 0 is written as 12.
  EXPECT_EQ(TimeToStr(EncodeTime(0, 5, 0, 0), En()), "12:05:00 AM");
  EXPECT_EQ(FormatDateTime("", EncodeDate(1899, 12, 29) + 0.0, De()), "29.12.1899");
  // Four-digit years stay four digits, so that year 24 does not read back as 2024.
  EXPECT_EQ(DateToStr(EncodeDate(24, 3, 5), De()), "05.03.0024");
  EXPECT_EQ(StrToDate(DateToStr(EncodeDate(24, 3, 5), De()), De()), EncodeDate(24, 3, 5));
}

class DateParseTest : public testing::Test {
 protected:
  // Lives as long as the test's fixture object, so the fixed time covers the whole test body and
  // ends with it.
  TScopedClock clock_{EncodeDate(2024, 6, 1) + EncodeTime(10, 0, 0, 0)};
};

TEST_F(DateParseTest, ReadsDatesInTheLocaleOrder) {
  struct Case {
    const char* text;
    const TFormatSettings* settings;
    TDateTime value;
  };
  // Two-digit years land in 1974 to 2073, which is 2024 - 50 up to 2024 + 49. So 74 becomes 1974,
  // while 73 would be 1973, just below the window, and becomes 2073. Month names match in full or
  // abbreviated form and without regard to case, as "mrz" shows.
  const Case cases[] = {
      {"05.03.2024", &De(), EncodeDate(2024, 3, 5)},
      {" 5.3.24 ", &De(), EncodeDate(2024, 3, 5)},
      {"5.3.", &De(), EncodeDate(2024, 3, 5)},  // current year
      {"3/5/2024", &En(), EncodeDate(2024, 3, 5)},
      {"3/5", &En(), EncodeDate(2024, 3, 5)},
      {"5. März 2024", &De(), EncodeDate(2024, 3, 5)},
      {"5 mrz 2024", &De(), EncodeDate(2024, 3, 5)},
      {"March 5, 2024", &En(), EncodeDate(2024, 3, 5)},
      {"1.1.74", &De(), EncodeDate(1974, 1, 1)},  // window of 50 years around 2024
      {"1.1.73", &De(), EncodeDate(2073, 1, 1)},
      {"29.2.2000", &De(), EncodeDate(2000, 2, 29)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StrToDate(c.text, *c.settings), c.value) << c.text;
}

TEST_F(DateParseTest, RejectsInvalidDatesWithThePlatformText) {
  for (const char* text : {"", "5", "31.2.2024", "29.2.2023", "1.13.2024", "x.3.2024", "5.3.2024.1", "Mai Juni 2024",
                           "5;3;2024", "1234567890.1.1", "0.0.0", "5. Foo 2024"}) {
    // Must survive the failed call unchanged.
    TDateTime value = 42;
    EXPECT_FALSE(TryStrToDate(text, value, De())) << text;
    EXPECT_EQ(value, 42);
    try {
      StrToDate(text, De());
      ADD_FAILURE() << text;
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.Message(), "'" + std::string(text) + "' is not a valid date");
    }
  }
}

TEST_F(DateParseTest, ReadsTimesWithOptionalSecondsAndAmPm) {
  struct Case {
    const char* text;
    TDateTime value;
  };
  // The digits after the seconds are a decimal fraction, so .5 is 500 milliseconds and not 5. An
  // hour alone is enough when am or pm follows; the bare "14" below is refused. 12 am is hour 0
  // and 12 pm stays 12.
  const Case cases[] = {
      {"14:07", EncodeTime(14, 7, 0, 0)},        {"14:07:09", EncodeTime(14, 7, 9, 0)},
      {"14:07:09.5", EncodeTime(14, 7, 9, 500)}, {"2:07 PM", EncodeTime(14, 7, 0, 0)},
      {"12:00 am", EncodeTime(0, 0, 0, 0)},      {"12:30 PM", EncodeTime(12, 30, 0, 0)},
      {"5 pm", EncodeTime(17, 0, 0, 0)},         {" 0:00 ", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StrToTime(c.text, En()), c.value) << c.text;
  // With PM the hour must fit the 12-hour clock, which rules out 13. Four fraction digits are
  // finer than a millisecond and are refused rather than rounded.
  for (const char* text : {"", "14", "24:00", "13:00 PM", "12:60", "1:2:3:4", "12:00 xm", "12:00:00.1234"}) {
    TDateTime value = 0;
    EXPECT_FALSE(TryStrToTime(text, value, En())) << text;
  }
  try {
    StrToTime("25:00", De());
    ADD_FAILURE();
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message(), "'25:00' is not a valid time");
  }
}

TEST_F(DateParseTest, ReadsDateAndTimeTogether) {
  // The sample carries 45 milliseconds that the text does not show, so they are taken off before
  // comparing.
  EXPECT_EQ(StrToDateTime("05.03.2024 14:07:09", De()), kSample - EncodeTime(0, 0, 0, 45));
  EXPECT_EQ(StrToDateTime("3/5/2024 2:07:09 PM", En()), kSample - EncodeTime(0, 0, 0, 45));
  EXPECT_EQ(StrToDateTime("05.03.2024", De()), EncodeDate(2024, 3, 5));
  // Without a date the result is the bare fraction of a day, which falls on day 0.
  EXPECT_EQ(StrToDateTime("14:07", De()), EncodeTime(14, 7, 0, 0));
  // What DateTimeToStr writes, StrToDateTime reads back.
  for (const TFormatSettings* settings : {&En(), &De()}) {
    // Whole seconds only, since the written text has no milliseconds and would lose them on the
    // way back.
    const TDateTime value = EncodeDate(1999, 12, 31) + EncodeTime(23, 59, 58, 0);
    EXPECT_EQ(StrToDateTime(DateTimeToStr(value, *settings), *settings), value);
  }
  try {
    // A valid date does not rescue a bad time: the whole text fails, and the message quotes all of
    // it.
    StrToDateTime("05.03.2024 25:00", De());
    ADD_FAILURE();
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message(), "'05.03.2024 25:00' is not a valid date and time");
  }
}

TEST_F(DateParseTest, UsesTheUserLocaleByDefault) {
  // The calls below pass no settings, so they depend on this locale, which holds until the end of
  // the test.
  TScopedLocale german("de-DE");
  EXPECT_EQ(StrToDate("05.03.2024"), EncodeDate(2024, 3, 5));
  EXPECT_EQ(DateToStr(EncodeDate(2024, 3, 5)), "05.03.2024");
  EXPECT_EQ(Date(), EncodeDate(2024, 6, 1));
}

}  // namespace date_text_test
