/*
 * Checks how dates are sorted into day, week, month, year and hour ranges, and what group, order
 * and filter values and captions those ranges give. The path is mostly the same: build a
 * collection from a grouping or a set of filter kinds, ask it for the range that holds a date,
 * then ask that range for its values. The locale and the clock are pinned before a collection is
 * built, because building captures today and the relative ranges are measured from it. Captions
 * come from a settings object that the collection reaches by pointer, so that object has to
 * outlive the collection.
 */
#include "grid/filtering/grid_date_range.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "data/storage/data_utils.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/date_text.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/locale.h"
#include "tests/grid/filtering/grid_date_range_test_dates.h"

namespace {

using grid_date_test::At;
using grid_date_test::Day;
using grid_date_test::kLastMillisecond;

// The regional first day of the week for the length of a test.
class FirstDayOfWeekScope {
 public:
  // The old setting is read in the initializer, before the body overwrites it. The destructor puts
  // it back even when a failed ASSERT leaves the test early, so later tests don't inherit this
  // week start.
  explicit FirstDayOfWeekScope(int day) : previous_(lxFirstDayOfWeekSetting()) { lxSetFirstDayOfWeekSetting(day); }
  ~FirstDayOfWeekScope() { lxSetFirstDayOfWeekSetting(previous_); }

 private:
  int previous_;
};

// Passes the formats in use to the ranges. The values are public so that a test can change them
// after Build and see the next caption follow, without building again.
class Formats final : public IlxGridDateTimeFormats {
 public:
  std::string GetHourFormat() const override { return values.HourFormatInUse(); }
  std::string GetDateFormat() const override { return values.DateFormatInUse(); }
  std::string GetMonthFormat() const override { return values.MonthFormatInUse(); }
  std::string GetYearFormat() const override { return values.YearFormatInUse(); }
  TlxGridDateTimeFormatValues values;
};

// Lists the classes in collection order, so one comparison checks both which ranges were built and
// their sequence.
std::vector<std::string> ClassNames(const TlxGridDateRanges& ranges) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < ranges.Count(); ++i)
    names.emplace_back(ranges.Items(i)->ClassName());
  return names;
}

// Wednesday 13 March 2024, 10:30, English texts.
class DateRangeTest : public ::testing::Test {
 protected:
  // Members are constructed before the test body runs, so locale and clock are already fixed at
  // the first Build. The formats live as long as the fixture and so outlast the collections local
  // to a test.
  TScopedLocale locale_{"en-US"};
  TScopedClock clock_{At(2024, 3, 13, 10, 30)};
  Formats formats_;
};

TEST_F(DateRangeTest, RelativeGroupsUnderBothFirstDaysOfTheWeek) {
  struct Case {
    TDateTime date;
    const char* sunday_first;  // the range's caption, "" for none
    const char* monday_first;
  };
  // With today on Wednesday 13 March, this week is 10 to 16 March when Sunday comes first and 11
  // to 17 March when Monday does. The expectations therefore differ only near the week edges: 3,
  // 10, 17 and 24 March.
  const Case cases[] = {
      {Day(2024, 3, 12), "Yesterday", "Yesterday"},
      {Day(2024, 3, 13), "Today", "Today"},
      {Day(2024, 3, 14), "Tomorrow", "Tomorrow"},
      // A time part keeps a date out of the day ranges.
      {At(2024, 3, 13, 8, 0), "This week", "This week"},
      {Day(2024, 3, 10), "This week", "Last week"},  // Sunday
      {Day(2024, 3, 9), "Last week", "Last week"},
      {Day(2024, 3, 4), "Last week", "Last week"},  // in this month too: weeks come first
      {Day(2024, 3, 3), "Last week", "This month"},
      {Day(2024, 3, 1), "This month", "This month"},
      {Day(2024, 3, 17), "Next week", "This week"},  // Sunday
      {Day(2024, 3, 18), "Next week", "Next week"},
      {Day(2024, 3, 24), "This month", "Next week"},
      {Day(2024, 3, 31), "This month", "This month"},
      {Day(2024, 2, 29), "Last month", "Last month"},
      {Day(2024, 4, 10), "Next month", "Next month"},
      {Day(2024, 1, 5), "This year", "This year"},
      {Day(2023, 12, 31), "Last year", "Last year"},
      {Day(2023, 1, 1), "Last year", "Last year"},
      {Day(2025, 6, 1), "Next year", "Next year"},
      {Day(2021, 3, 13), "", ""},
      {Day(2026, 1, 1), "", ""},
  };
  // 0 stands for Sunday and 1 for Monday. The setting has to be in place before Build, which works
  // out the start of the week.
  for (const int first_day : {0, 1}) {
    FirstDayOfWeekScope first(first_day);
    TlxGridGroupingDateRanges ranges;
    ranges.Build(&formats_, dtgRelativeToToday);
    ASSERT_EQ(ranges.Count(), 12);
    EXPECT_EQ(ranges.StartOfThisWeek(), first_day == 0 ? Day(2024, 3, 10) : Day(2024, 3, 11));
    for (const Case& c : cases) {
      const std::string expected = first_day == 0 ? c.sunday_first : c.monday_first;
      TlxCustomGridDateRange* range = ranges.FindRangeFor(c.date);
      // A date without a range gives a null pointer, which becomes the empty caption the table
      // uses for none.
      const std::string caption = range != nullptr ? range->GetDisplayTextFor(c.date) : "";
      EXPECT_EQ(caption, expected) << "first day " << first_day << ", date " << c.date;
    }
  }
}

TEST_F(DateRangeTest, RelativeGroupValuesShareOnePeriodAndCarryTheirOffsets) {
  FirstDayOfWeekScope monday(1);
  TlxGridGroupingDateRanges ranges;
  ranges.Build(&formats_, dtgRelativeToToday);
  struct Case {
    TDateTime a;
    TDateTime b;
    TVarType type;
    double value;
  };
  // Day groups carry the plain date. Week, month and year groups carry the first day of their
  // period plus 0.1, 0.2 or 0.3. Without the fraction, a week, a month and a year that all start
  // on the same day, such as Monday 1 January 2024, would share one value.
  const Case cases[] = {
      {Day(2024, 3, 12), Day(2024, 3, 12), varDate, Day(2024, 3, 12)},
      {Day(2024, 3, 4), Day(2024, 3, 10), varDouble, Day(2024, 3, 4) + 0.1},
      {Day(2024, 2, 1), Day(2024, 2, 29), varDouble, Day(2024, 2, 1) + 0.2},
      {Day(2023, 1, 1), Day(2023, 12, 31), varDouble, Day(2023, 1, 1) + 0.3},
  };
  for (const Case& c : cases) {
    TlxCustomGridDateRange* range = ranges.FindRangeFor(c.a);
    ASSERT_NE(range, nullptr);
    // Both ends of the period must land in the same range object, or the equal values checked
    // below would say nothing about grouping.
    ASSERT_EQ(ranges.FindRangeFor(c.b), range);
    const Variant a = range->GetGroupValue(c.a);
    EXPECT_EQ(a.Type(), c.type) << range->ClassName();
    EXPECT_DOUBLE_EQ(a.AsDouble(), c.value) << range->ClassName();
    EXPECT_DOUBLE_EQ(range->GetGroupValue(c.b).AsDouble(), c.value) << range->ClassName();
    EXPECT_DOUBLE_EQ(range->GetOrderValue(c.b).AsDouble(), c.value) << range->ClassName();
    EXPECT_DOUBLE_EQ(range->GetFilterValue(false, c.b).AsDouble(), c.value) << range->ClassName();
  }
  EXPECT_FALSE(ranges.AnyUsesTimeOfDay());
  EXPECT_FALSE(ranges.AnyOrdersByTimeOfDay());
}

// The group value drops the day and the minutes, so 09:15 on 1 March and 09:40 on 7 March both
// give 09:00 and form one group. The order value drops only the day, which still sorts the two
// within that group.
TEST_F(DateRangeTest, HourGroupsKeepTheTimeAndOrderByIt) {
  TlxGridGroupingDateRanges ranges;
  ranges.Build(&formats_, dtgByHour);
  ASSERT_EQ(ranges.Count(), 1);
  EXPECT_TRUE(ranges.AnyUsesTimeOfDay());
  EXPECT_TRUE(ranges.AnyOrdersByTimeOfDay());
  const TDateTime first = At(2024, 3, 1, 9, 15);
  const TDateTime second = At(2024, 3, 7, 9, 40);
  TlxCustomGridDateRange* range = ranges.FindRangeFor(first);
  ASSERT_EQ(range, ranges.FindRangeFor(second));
  const Variant group = range->GetGroupValue(first);
  EXPECT_EQ(group.Type(), varDate);
  EXPECT_DOUBLE_EQ(group.AsDateTime(), EncodeTime(9, 0, 0, 0));
  EXPECT_DOUBLE_EQ(range->GetGroupValue(second).AsDateTime(), EncodeTime(9, 0, 0, 0));
  // Taking the time out of a full date value loses some low bits, so an exact comparison would be
  // too strict. The tolerance of 1e-9 days is under a tenth of a millisecond.
  EXPECT_NEAR(range->GetOrderValue(first).AsDateTime(), EncodeTime(9, 15, 0, 0), 1e-9);
  EXPECT_NEAR(range->GetOrderValue(second).AsDateTime(), EncodeTime(9, 40, 0, 0), 1e-9);
  formats_.values.HourFormat = "hh:nn";
  EXPECT_EQ(range->GetDisplayTextFor(second), "09:00");
  // With no format of its own and the short time fallback switched off, the hour has nothing to be
  // formatted with and the caption is empty.
  formats_.values.HourFormat.clear();
  formats_.values.UseShortTimeFormat = false;
  EXPECT_EQ(range->GetDisplayTextFor(second), "");
}

TEST_F(DateRangeTest, CalendarRangesGiveTheirBoundsAndCaptions) {
  TlxGridFilteringDateRanges ranges;
  // Months are named first here, yet the year range comes first in the collection. The relative
  // days bit adds no range to it.
  ranges.Build(&formats_,
               lxDateTimeFilterBit(dtfMonths) | lxDateTimeFilterBit(dtfYears) | lxDateTimeFilterBit(dtfRelativeDays));
  ASSERT_EQ(ClassNames(ranges), (std::vector<std::string>{"TlxGridYearRange", "TlxGridMonthRange"}));
  TlxCustomGridDateRange* year = ranges.Items(0);
  TlxCustomGridDateRange* month = ranges.Items(1);
  struct Case {
    TlxCustomGridDateRange* range;
    TDateTime date;
    // True asks for an upper bound without a time: February 2024 then ends at 29 February 00:00
    // instead of 23:59:59.999.
    bool date_only;
    TDateTime first;
    TDateTime last;
    const char* caption;
  };
  // The two Februaries check the leap day, 29 days in 2024 and 28 in 2023. For the year 9999, an
  // upper bound reached by way of the next 1 January would leave the calendar.
  const Case cases[] = {
      {month, Day(2024, 2, 10), false, Day(2024, 2, 1), Day(2024, 2, 29) + kLastMillisecond, "February 2024"},
      {month, Day(2024, 2, 10), true, Day(2024, 2, 1), Day(2024, 2, 29), "February 2024"},
      {month, Day(2023, 2, 10), true, Day(2023, 2, 1), Day(2023, 2, 28), "February 2023"},
      {year, At(2024, 7, 4, 12, 0), false, Day(2024, 1, 1), Day(2024, 12, 31) + kLastMillisecond, "2024"},
      // The first and the last month of the calendar.
      {month, Day(1, 1, 15), true, Day(1, 1, 1), Day(1, 1, 31), "January 0001"},
      {year, Day(9999, 12, 31), false, Day(9999, 1, 1), Day(9999, 12, 31) + kLastMillisecond, "9999"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.range->Includes(c.date));
    const Variant bounds = c.range->GetFilterValue(c.date_only, c.date);
    ASSERT_TRUE(bounds.IsArray()) << c.caption;
    // One millisecond is about 1.16e-8 days, so a bound that is off by a single millisecond still
    // fails this tolerance.
    EXPECT_NEAR(bounds.Array().Get(0).AsDateTime(), c.first, 1e-9) << c.caption;
    EXPECT_NEAR(bounds.Array().Get(1).AsDateTime(), c.last, 1e-9) << c.caption;
    EXPECT_DOUBLE_EQ(c.range->GetGroupValue(c.date).AsDateTime(), c.first) << c.caption;
    EXPECT_EQ(c.range->GetDisplayTextFor(c.date), c.caption);
  }
  formats_.values.MonthFormat = "mm/yyyy";
  // Quoted text in a format is copied literally, so only yyyy is replaced.
  formats_.values.YearFormat = "'Jahr' yyyy";
  EXPECT_EQ(month->GetDisplayTextFor(Day(2024, 2, 10)), "02/2024");
  EXPECT_EQ(year->GetDisplayTextFor(Day(2024, 2, 10)), "Jahr 2024");
}

TEST_F(DateRangeTest, DatesOutsideTheCalendarAreAConversionError) {
  TlxGridGroupingDateRanges ranges;
  ranges.Build(&formats_, dtgByMonth);
  TlxCustomGridDateRange* month = ranges.Items(0);
  TlxGridGroupingDateRanges relative;
  relative.Build(&formats_, dtgRelativeToToday);
  // NaN needs its own case because every ordered comparison with it is false: a check written as
  // below the minimum or above the maximum would let it through.
  for (const TDateTime bad : {kMaxDateTime + 1, kMinDateTime - 1, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_THROW(month->GetGroupValue(bad), EConvertError) << bad;
    EXPECT_THROW(month->GetFilterValue(true, bad), EConvertError) << bad;
    // An invalid date throws here too, unlike a valid date that no range holds, which gives null.
    EXPECT_THROW(relative.FindRangeFor(bad), EConvertError) << bad;
  }
}

TEST_F(DateRangeTest, DayCaptionsFollowTheDateFormatOrStayEmpty) {
  TlxGridGroupingDateRanges ranges;
  ranges.Build(&formats_, dtgByDate);
  TlxCustomGridDateRange* day = ranges.Items(0);
  // Untouched settings fall back to the locale's long date format. The fallback has its own
  // switch, so clearing DateFormat empties the caption only together with that switch.
  EXPECT_EQ(day->GetDisplayTextFor(Day(2024, 3, 1)),
            FormatDateTime(UserLocale().Settings().LongDateFormat, Day(2024, 3, 1)));
  formats_.values.DateFormat = "yyyy-mm-dd";
  EXPECT_EQ(day->GetDisplayTextFor(Day(2024, 3, 1)), "2024-03-01");
  formats_.values.DateFormat.clear();
  formats_.values.UseLongDateFormat = false;
  EXPECT_EQ(day->GetDisplayTextFor(Day(2024, 3, 1)), "");
}

TEST_F(DateRangeTest, GroupingBuildsItsRangesInOrder) {
  struct Case {
    TlxGridDateTimeGrouping grouping;
    std::vector<std::string> classes;
  };
  // The relative ranges run from days to years, and that order settles overlaps: 4 March 2024 lies
  // in both last week and this month and counts as last week. The default and the date and time
  // groupings build no ranges at all.
  const Case cases[] = {
      {dtgDefault, {}},
      {dtgByDateAndTime, {}},
      {dtgByHour, {"TlxGridHourRange"}},
      {dtgByDate, {"TlxGridDayRange"}},
      {dtgByMonth, {"TlxGridMonthRange"}},
      {dtgByYear, {"TlxGridYearRange"}},
      {dtgRelativeToToday,
       {"TlxGridYesterdayRange", "TlxGridTodayRange", "TlxGridTomorrowRange", "TlxGridLastWeekRange",
        "TlxGridThisWeekRange", "TlxGridNextWeekRange", "TlxGridLastMonthRange", "TlxGridThisMonthRange",
        "TlxGridNextMonthRange", "TlxGridLastYearRange", "TlxGridThisYearRange", "TlxGridNextYearRange"}},
  };
  TlxGridGroupingDateRanges ranges;
  for (const Case& c : cases) {
    ranges.Build(&formats_, c.grouping);  // building again starts from an empty list
    EXPECT_EQ(ClassNames(ranges), c.classes) << static_cast<int>(c.grouping);
  }
  ranges.Build(&formats_, dtgByDateAndTime);
  EXPECT_TRUE(ranges.HasNoRanges());
  EXPECT_FALSE(ranges.AnyOrdersByTimeOfDay());
  EXPECT_FALSE(ranges.AnyUsesTimeOfDay());
  EXPECT_EQ(ranges.FindRangeFor(Day(2024, 3, 13)), nullptr);
}

TEST_F(DateRangeTest, PreparingCapturesTodayAgain) {
  TlxGridGroupingDateRanges ranges;
  ranges.Build(&formats_, dtgRelativeToToday);
  // The clock stands at 10:30, but the captured day has no time part.
  EXPECT_EQ(ranges.Today(), Day(2024, 3, 13));
  EXPECT_EQ(ranges.ThisYear(), 2024);
  EXPECT_EQ(ranges.ThisMonth(), 3);
  EXPECT_EQ(ranges.ThisDay(), 13);
  // Months are counted on from January of year 1 as number 1, so March 2024 is 2023 * 12 + 3 =
  // 24279. On this scale neighbouring months differ by 1 even across a year end.
  EXPECT_EQ(ranges.ThisMonthOrdinal(), 2024 * 12 + 3 - 12);
  {
    TScopedClock next_day(At(2024, 3, 14, 0, 5));
    // Until prepared again the collection keeps its day.
    EXPECT_EQ(ranges.FindRangeFor(Day(2024, 3, 13))->ClassName(), "TlxGridTodayRange");
    ranges.Build(&formats_, dtgRelativeToToday);
    EXPECT_EQ(ranges.FindRangeFor(Day(2024, 3, 13))->ClassName(), "TlxGridYesterdayRange");
  }
}

// On the first day of the calendar yesterday, last month and last year don't exist, and on the
// last day their counterparts don't. Build must still succeed and the remaining ranges must still
// match.
TEST_F(DateRangeTest, TodayAtTheEndsOfTheCalendar) {
  struct Case {
    TDateTime today;
    TDateTime probe;
    const char* range;
  };
  const Case cases[] = {
      {Day(1, 1, 1), Day(1, 1, 1), "TlxGridTodayRange"},
      {Day(1, 1, 1), Day(1, 1, 6), "TlxGridThisWeekRange"},
      {Day(1, 1, 1), Day(1, 2, 1), "TlxGridNextMonthRange"},
      {Day(9999, 12, 31), Day(9999, 12, 30), "TlxGridYesterdayRange"},
      {Day(9999, 12, 31), Day(9999, 11, 2), "TlxGridLastMonthRange"},
      {Day(9999, 12, 31), Day(9999, 1, 2), "TlxGridThisYearRange"},
  };
  // 1 January of year 1 is a Monday, so with Sunday first its week starts one day before the
  // calendar does and ends on Saturday the 6th, the date probed above.
  FirstDayOfWeekScope sunday(0);
  for (const Case& c : cases) {
    TScopedClock clock(c.today);
    TlxGridGroupingDateRanges ranges;
    ranges.Build(&formats_, dtgRelativeToToday);
    TlxCustomGridDateRange* range = ranges.FindRangeFor(c.probe);
    ASSERT_NE(range, nullptr) << c.range;
    EXPECT_EQ(range->ClassName(), c.range);
  }
}

TEST(DateRangeOwnershipTest, RangesLeaveTheirCollectionWhenFreedOrRemoved) {
  TScopedLocale locale("en-US");
  TScopedClock clock(Day(2024, 3, 13));
  TlxGridDateRanges ranges;
  ranges.Prepare(nullptr);
  // The collection creates and owns the range; the returned pointer is only borrowed.
  TlxCustomGridDateRange* today = ranges.AddRangeOfClass(&TlxGridTodayRange::kClass);
  TlxCustomGridDateRange* month = ranges.AddRange(std::make_unique<TlxGridMonthRange>());
  ranges.AddRange(std::make_unique<TlxGridYearRange>());
  ASSERT_EQ(ranges.Count(), 3);
  EXPECT_EQ(today->Owner(), &ranges);
  // Without settings the captions take the defaults.
  EXPECT_EQ(month->GetDisplayTextFor(Day(2024, 2, 10)), "February 2024");

  // Deleting an owned range directly has to take it off the list as well, or the collection would
  // keep a dangling pointer. The later ranges move up, so month is now at index 0.
  delete today;
  ASSERT_EQ(ranges.Count(), 2);
  EXPECT_EQ(ranges.Items(0), month);

  // Removing hands ownership back to the caller and clears the owner. Asking again for a range
  // that has already left returns null and does not throw.
  std::unique_ptr<TlxCustomGridDateRange> removed = ranges.RemoveRange(month);
  ASSERT_EQ(removed.get(), month);
  EXPECT_EQ(removed->Owner(), nullptr);
  EXPECT_EQ(ranges.Count(), 1);
  EXPECT_EQ(ranges.RemoveRange(month), nullptr);
  // Outside a collection a range knows no settings to caption with.
  EXPECT_THROW(removed->GetDisplayTextFor(Day(2024, 2, 10)), EInvalidOperation);

  // Refused are the common base class of the ranges, a class that is no range, and a null range.
  // None of them may change the list: one range is left, so index 1 below is just past the end.
  EXPECT_THROW(ranges.AddRangeOfClass(&TlxCustomGridDateRange::kClass), EInvalidOperation);
  EXPECT_THROW(ranges.AddRangeOfClass(&TlxGridDateRanges::kClass), EInvalidOperation);
  EXPECT_THROW(ranges.AddRange(nullptr), EInvalidOperation);
  EXPECT_THROW(ranges.Items(1), EListError);
  EXPECT_THROW(ranges.Items(-1), EListError);
  ranges.Clear();
  EXPECT_TRUE(ranges.HasNoRanges());
}

}  // namespace
