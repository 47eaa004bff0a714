/*
 * Checks the lists of era names that the calendar tables give, the search for an era by part of
 * its name, and the reading of dates that start with an era. The last test needs a Japanese
 * calendar for the length of its run, which TScopedDateItems sets and takes back.
 */
#include "data/dates/era_names.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/dates/gregorian_calendar_tables.h"
#include "data/dates/smart_dates.h"
#include "platform/rtl/date_time.h"
#include "tests/data/dates/date_test_locale.h"

namespace {

using Names = std::vector<std::string>;

TEST(EraNamesTest, TablesNameTheirEras) {
  EXPECT_EQ(lxEraNamesOf(TlxJapaneseCalendarTable()), (Names{"明治", "大正", "昭和", "平成", "令和"}));
  EXPECT_EQ(lxEraNamesOf(TlxTaiwanCalendarTable()), (Names{"民國"}));
  EXPECT_EQ(lxEraNamesOf(TlxThaiCalendarTable()), (Names{"พ.ศ."}));
}

TEST(EraNamesTest, AnEraIsFoundByAnyPartOfItsName) {
  const Names names = {"明治", "大正", "昭和", "平成", "令和"};
  EXPECT_EQ(lxFindEraByText(names, "平成"), 3);
  // 和 stands in 昭和 at index 2 and in 令和 at index 4.
  EXPECT_EQ(lxFindEraByText(names, "和"), 2);  // the first that holds it
  EXPECT_EQ(lxFindEraByText(names, "AD"), -1);
  EXPECT_EQ(lxFindEraByText(names, ""), -1);
  const Names eight = {"a", "b", "c", "d", "e", "f", "g", "h"};
  EXPECT_EQ(lxFindEraByText(eight, "g"), 6);
  EXPECT_EQ(lxFindEraByText(eight, "h"), -1);  // only seven names count
}

// A format that begins with the era reads the era's name: the year counts
// in that era.
TEST(EraNamesTest, AJapaneseDateIsReadInTheEraItNames) {
  TLocaleDateItems items = DateItemsWith("en-US", 3);
  items.ShortDatePattern = "gg yyyy/MM/dd";
  TScopedDateItems japanese("en-US", items);
  struct Case {
    const char* text;
    TDateTime date;
  };
  // Year 1 is the era's first year, so 平成 31 is 1989 + 31 - 1 = 2019. The last row has no blank
  // after the name although the pattern has one.
  const Case cases[] = {
      {"平成 0031/04/30", EncodeDate(2019, 4, 30)}, {"令和 0001/05/01", EncodeDate(2019, 5, 1)},
      {"昭和 0064/01/07", EncodeDate(1989, 1, 7)},  {"明治 0045/07/29", EncodeDate(1912, 7, 29)},
      {"平成0002/01/01", EncodeDate(1990, 1, 1)},
  };
  for (const Case& row : cases)
    EXPECT_EQ(lxLocaleTextToDate(row.text), row.date) << row.text;
}

}  // namespace
