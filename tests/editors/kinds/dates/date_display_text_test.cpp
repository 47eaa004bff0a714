// The date editor's display text, written from pictures read once per
// locale, is the text the locale itself writes: for the fixed locales
// (under Wine the system's own writing), for pictures of other shapes, for
// dates at the ends of the system's range, and after the locale changes.
#include "editors/kinds/dates/date_display_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/dates/smart_dates.h"
#include "platform/rtl/locale.h"

namespace date_display_text_test {

TDateTime At(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0) {
  return EncodeDate(y, m, d) + EncodeTime(h, n, s, ms);
}

std::string LocaleText(TDateTime date) { return lxDateTimeToEditText(false, true, false, date); }

// Dates where a writer goes wrong: single and double digits, midnight,
// noon and the hours around them, the ends of the system's years, before
// them, a value that rounds up to the next day, and no date at all.
std::vector<TDateTime> EdgeDates() {
  return {
      At(2009, 3, 3, 14, 5, 9),
      At(2009, 3, 3),
      At(2010, 1, 2, 0, 0, 1),
      At(1999, 12, 31, 23, 59, 59),
      At(2026, 10, 11, 12, 0, 0),
      At(2026, 10, 11, 0, 30, 0),
      At(2026, 10, 11, 1, 2, 3),
      At(2026, 10, 11, 11, 59, 59, 999),
      At(2026, 10, 11, 23, 59, 59, 999) + 0.4 / 86'400'000.0,
      At(1601, 1, 1),
      At(1601, 1, 1, 0, 0, 1),
      At(1600, 12, 31, 18, 0, 0),
      At(1899, 12, 29, 6, 0, 0),
      At(100, 1, 1),
      At(9999, 12, 31, 23, 59, 59),
      NullDate,
  };
}

TEST(DateDisplayTextTest, TheFixedLocalesWriteEveryDateAsTheyDoThemselves) {
  for (const char* name : {"de-DE", "en-US"}) {
    TScopedLocale locale(name);
    for (TDateTime date : EdgeDates())
      EXPECT_EQ(lxDateDisplayText(date), LocaleText(date)) << name << " " << date;
    // Through the years, each at another time of day.
    for (TDateTime date = At(1601, 1, 1); date < At(9999, 12, 31); date += 1'009.371)
      ASSERT_EQ(lxDateDisplayText(date), LocaleText(date)) << name << " " << date;
  }
}

TEST(DateDisplayTextTest, AGermanFileDateShowsItsTimeUnlessItIsMidnight) {
  TScopedLocale german("de-DE");
  EXPECT_EQ(lxDateDisplayText(At(2009, 3, 3, 14, 5, 9)), "03.03.2009 14:05:09");
  EXPECT_EQ(lxDateDisplayText(At(2009, 3, 3)), "03.03.2009");
  EXPECT_EQ(lxDateDisplayText(NullDate), "");
}

// A locale of the built-in German settings with pictures of its own,
// written by the portable writer.
class PictureLocale : public TLocale {
 public:
  PictureLocale(std::string date_picture, std::string time_picture)
      : TLocale("de-DE", CreateTableLocale("de-DE")->Settings(),
                Items(std::move(date_picture), std::move(time_picture))) {}

  std::u16string UpperCase(std::u16string_view text) const override { return std::u16string(text); }
  std::u16string LowerCase(std::u16string_view text) const override { return std::u16string(text); }
  int Compare(std::u16string_view a, std::u16string_view b, TCompareCase /*mode*/) const override {
    return a.compare(b);
  }

 private:
  static TLocaleDateItems Items(std::string date_picture, std::string time_picture) {
    TLocaleDateItems items = TableDateItems("de-DE");
    items.ShortDatePattern = std::move(date_picture);
    items.TimePattern = std::move(time_picture);
    items.AMDesignator = "vorm.";
    items.PMDesignator = "nachm.";
    return items;
  }
};

TEST(DateDisplayTextTest, PicturesOfOtherShapesAreWrittenAsTheLocaleWritesThem) {
  struct Case {
    const char* date_picture;
    const char* time_picture;
    const char* expected;  // for 2009-03-04 07:05:09
  };
  const Case cases[] = {
      {"yy-M-d", "H.m.s", "09-3-4 7.5.9"},
      {"d/M/yyyy", "hh:mm:ss", "4/3/2009 07:05:09"},
      {"yyyy年M月d日", "H時mm分", "2009年3月4日 7時05分"},
      // Names, quoted text and time markers stay the locale's writing.
      {"ddd, dd.MM.yyyy", "HH:mm", "Mi, 04.03.2009 07:05"},
      {"dd.MM.yyyy", "h:mm tt", "04.03.2009 7:05 vorm."},
      {"'Tag' d.M.yy", "HH:mm:ss", "Tag 4.3.09 07:05:09"},
      {"d.M.y", "HH:mm:ss", "4.3.9 07:05:09"},
  };
  const TDateTime date = At(2009, 3, 4, 7, 5, 9);
  const TLocale& previous = UserLocale();
  for (const Case& test : cases) {
    SetUserLocale(std::make_unique<PictureLocale>(test.date_picture, test.time_picture));
    EXPECT_EQ(lxDateDisplayText(date), LocaleText(date)) << test.date_picture << " " << test.time_picture;
    EXPECT_EQ(lxDateDisplayText(date), test.expected) << test.date_picture << " " << test.time_picture;
    for (TDateTime edge : EdgeDates())
      EXPECT_EQ(lxDateDisplayText(edge), LocaleText(edge)) << test.date_picture << " " << edge;
  }
  RestoreUserLocale(previous);
}

TEST(DateDisplayTextTest, ANewLocaleIsReadAgainAndAnEarlierOneStillKnown) {
  const TDateTime date = At(2009, 3, 4, 17, 5, 9);
  TScopedLocale german("de-DE");
  EXPECT_EQ(lxDateDisplayText(date), "04.03.2009 17:05:09");
  {
    TScopedLocale english("en-US");
    EXPECT_EQ(lxDateDisplayText(date), LocaleText(date));
    EXPECT_NE(lxDateDisplayText(date), "04.03.2009 17:05:09");
  }
  EXPECT_EQ(lxDateDisplayText(date), "04.03.2009 17:05:09");
}

}  // namespace date_display_text_test
