/*
 * Tests how a date or time format is parsed into a list of items, and how masks, display formats,
 * regular expressions and caret positions are worked out from that list. The parsing tests pass
 * their format texts in by hand. The later ones ask the controller from lxGetFormatController,
 * which follows the current user locale and tells its listeners of changes; they must remove each
 * listener again, since the controller is reused by the next test.
 */
#include "data/dates/format_controller.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rtl/clock.h"
#include "platform/rtl/locale.h"
#include "ui/foundation/base/library_strings.h"

namespace {

using Items = std::vector<TlxDateTimeFormatItem>;

// In order: short date, long date, short time, long time, then the two designators. Formats such
// as ddddd and t expand to these.
TlxFormatTexts EnglishTexts() { return {"m/d/yyyy", "dddd, mmmm d, yyyy", "h:nn AMPM", "h:nn:ss AMPM", "AM", "PM"}; }

Items Parse(std::string_view format, const TlxFormatTexts& texts = EnglishTexts()) {
  TlxDateTimeFormatInfo info;
  lxParseDateTimeFormat(format, info, texts);
  return info.ItemList;
}

TEST(DateTimeFormatTest, ParsesFormatsIntoItems) {
  struct Case {
    const char* format;
    Items items;
  };
  // Letter runs are normalised: mm after an hour means minutes, mmmmm is cut to MMMM, and hours
  // become 12H beside an AM/PM item. A second item of a kind already present is dropped, but the
  // text around it stays and is joined, so "aaaa aaa ax" gives one day and a text of two blanks
  // and ax. An open quote runs to the end, and the g in "yyyy g" empties the whole list.
  const Case cases[] = {
      {"d.M.yy", {{fikDay, "D"}, {fikText, "."}, {fikMonth, "M"}, {fikText, "."}, {fikYear, "YY"}}},
      {"dddd", {{fikDay, "DDDD"}}},
      {"HH:mm:ss",
       {{fikHour, "24HH"}, {fikTimeSeparator, ":"}, {fikMinute, "NN"}, {fikTimeSeparator, ":"}, {fikSecond, "SS"}}},
      {"h:nn AM/PM",
       {{fikHour, "12H"}, {fikTimeSeparator, ":"}, {fikMinute, "NN"}, {fikText, " "}, {fikAmPm, "AM/PM"}}},
      {"hh a/p", {{fikHour, "12HH"}, {fikText, " "}, {fikAmPm, "a/p"}}},
      {"yyyy-yy", {{fikYear, "YYYY"}, {fikText, "-"}}},
      {"yyyy ampm", {{fikYear, "YYYY"}, {fikText, " "}}},  // no hour: the AM/PM item goes
      {"'at' hh \"o'clock\"", {{fikText, "at "}, {fikHour, "24HH"}, {fikText, " o'clock"}}},
      {"dd 'open", {{fikDay, "DD"}, {fikText, " open"}}},
      {"mmmmm zzzz e", {{fikMonth, "MMMM"}, {fikText, " "}, {fikMSec, "ZZZ"}, {fikText, " "}, {fikYear, "YY"}}},
      {"aaaa aaa ax", {{fikDay, "DDDD"}, {fikText, "  ax"}}},
      {"d\xC3\xA4x", {{fikDay, "D"}, {fikText, "\xC3\xA4x"}}},
      {"ddddd", {{fikMonth, "M"}, {fikDateSeparator, "/"}, {fikDay, "D"}, {fikDateSeparator, "/"}, {fikYear, "YYYY"}}},
      {"t", {{fikHour, "12H"}, {fikTimeSeparator, ":"}, {fikMinute, "NN"}, {fikText, " "}, {fikAmPm, "AMPM"}}},
      {"yyyy g", {}},
      {"", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Parse(c.format), c.items) << c.format;
}

TEST(DateTimeFormatTest, NoFormatIsTheShortDateAndTheLongTime) {
  TlxDateTimeFormatInfo info;
  // nullopt gives the default of date, blank and time, whereas the empty string above gives no
  // items.
  lxParseDateTimeFormat(std::nullopt, info, EnglishTexts());
  const Items expected = {{fikMonth, "M"},   {fikDateSeparator, "/"}, {fikDay, "D"},     {fikDateSeparator, "/"},
                          {fikYear, "YYYY"}, {fikText, " "},          {fikHour, "12H"},  {fikTimeSeparator, ":"},
                          {fikMinute, "NN"}, {fikTimeSeparator, ":"}, {fikSecond, "SS"}, {fikText, " "},
                          {fikAmPm, "AMPM"}};
  EXPECT_EQ(info.ItemList, expected);
  EXPECT_TRUE(info.KindPresent[fikAmPm]);
  EXPECT_FALSE(info.KindPresent[fikMSec]);
}

TEST(DateTimeFormatTest, NestedFormatsStopTwoLevelsDown) {
  TlxFormatTexts texts = EnglishTexts();
  texts.ShortDateFormat = "ddddd";  // refers to itself
  texts.LongTimeFormat = "c";
  EXPECT_TRUE(Parse("ddddd", texts).empty());
  EXPECT_EQ(Parse("c", texts), (Items{{fikText, "  "}}));  // its own blank and the one of the nested C
  // The outer reference yields YYYY, a blank and a nested ddddd; the nested one yields a second
  // year, which is dropped, and another blank; the third level is not read. That leaves YYYY and
  // two blanks.
  texts.ShortDateFormat = "yyyy ddddd";
  EXPECT_EQ(Parse("ddddd", texts), (Items{{fikYear, "YYYY"}, {fikText, "  "}}));
}

// The longest format a user can type, each letter referring to texts that
// refer on again, reads a bounded share of nested text: the items grow with
// the input, not with its cube (this one made 12.5 million items).
TEST(DateTimeFormatTest, NestedReferencesReadTextLinearInTheInput) {
  TlxFormatTexts texts = EnglishTexts();
  texts.ShortDateFormat.clear();
  // 51 times five characters make 255, as long as the format itself.
  for (int i = 0; i < 51; ++i)
    texts.ShortDateFormat += "/c:ss";
  texts.LongTimeFormat = texts.ShortDateFormat;
  const std::string format(255, 'c');
  size_t given = format.size();
  for (const std::string* text : {&texts.ShortDateFormat, &texts.LongDateFormat, &texts.ShortTimeFormat,
                                  &texts.LongTimeFormat, &texts.AMString, &texts.PMString})
    given += text->size();
  const Items items = Parse(format, texts);
  EXPECT_FALSE(items.empty());
  // The given texts come to 796 characters (three of 255, then 18, 9, 2 and 2), so at most 3980
  // items may result.
  EXPECT_LE(items.size(), 5 * given);
  // An ordinary nested format still reads whole.
  EXPECT_EQ(Parse("c", EnglishTexts()).size(), 13u);
}

TEST(DateTimeFormatTest, MasksAndDisplayFormats) {
  const TlxFormatTexts texts = EnglishTexts();
  TlxDateTimeFormatInfo info;
  lxParseDateTimeFormat("d.M.yy", info, texts);
  EXPECT_EQ(lxStandardMaskOf(info, texts), "!99\\.99\\.99;1; ");
  EXPECT_EQ(lxMaskedDisplayFormatOf(info), "dd'.'mm'.'yy");
  lxParseDateTimeFormat("dddd mmm yyyy", info, texts);
  // A weekday or month name is masked with three letters, so dddd is shown as ddd.
  EXPECT_EQ(lxStandardMaskOf(info, texts), "!lll\\ lll\\ 9999;1; ");
  EXPECT_EQ(lxMaskedDisplayFormatOf(info), "ddd' 'mmm' 'yyyy");
  lxParseDateTimeFormat("hh:nn:ss.zzz a/p", info, texts);
  // Milliseconds have no place in the mask and are left out, yet the point before them and the
  // blank after them stay.
  EXPECT_EQ(lxStandardMaskOf(info, texts), "!99:99:99\\.\\ c;1; ");
  EXPECT_EQ(lxMaskedDisplayFormatOf(info), "hh:nn:ss'.'' 'a/p");
  lxParseDateTimeFormat("h AM/PM", info, texts);
  EXPECT_EQ(lxStandardMaskOf(info, texts), "!99\\ cc;1; ");
  TlxFormatTexts long_designators = texts;
  long_designators.PMString = "p.m.";
  lxParseDateTimeFormat("h ampm", info, long_designators);
  // AM/PM and a/p have fixed widths of 2 and 1, but ampm takes its width from the designators:
  // p.m. has four characters, so cccc.
  EXPECT_EQ(lxStandardMaskOf(info, long_designators), "!99\\ cccc;1; ");
  EXPECT_EQ(lxDateInputFormatOf("d.M.yy"), "dd.MM.yy");
  EXPECT_EQ(lxDateInputFormatOf("m/d/yyyy"), "mm/dd/yyyy");
  EXPECT_EQ(lxDateInputFormatOf("dd.MM.yyyy dddd"), "dd.MM.yyyy dddd");
}

TEST(DateTimeFormatTest, RegularExpressionMasks) {
  TFormatSettings settings = EnglishFormatSettings();
  const TlxFormatTexts texts = EnglishTexts();
  TlxDateTimeFormatInfo info;
  lxParseDateTimeFormat("d/mm/yy", info, texts);
  // A month given as mm also accepts the short names. In the day part [012]?[1-9] covers 1 to 9,
  // 11 to 19 and 21 to 29, [123]0 the tens, and 31 stands alone.
  EXPECT_EQ(lxDateRegExprOf(info, settings),
            "([012]?[1-9]|[123]0|31)\\/"
            "((0?[1-9]|1[012])|('Jan'|'Feb'|'Mar'|'Apr'|'May'|'Jun'|'Jul'|'Aug'|'Sep'|'Oct'|'Nov'|'Dec'))\\/\\d\\d");
  settings.DateSeparator = ' ';
  lxParseDateTimeFormat("yyyy/mmmm", info, texts);
  // 39 characters reach just past the first name: mmmm brings the long ones.
  EXPECT_EQ(lxDateRegExprOf(info, settings).substr(0, 39), "\\d\\d\\d\\d' '((0?[1-9]|1[012])|('January'");
  lxParseDateTimeFormat("hh:nn", info, texts);
  EXPECT_EQ(lxTimeRegExprOf(info, settings, texts), "([01]?\\d|2[0-3])\\:[0-5]?\\d");
  lxParseDateTimeFormat("h:nn:ss ampm", info, texts);
  EXPECT_EQ(lxTimeRegExprOf(info, settings, texts), "(0?[1-9]|1[012])\\:[0-5]?\\d\\:[0-5]?\\d' '('AM'|'PM')?");
  // info stays as parsed; the designators are taken from the texts given here. An empty one drops
  // out of its group, and with both empty the group goes too, leaving only the quoted blank.
  TlxFormatTexts no_am = texts;
  no_am.AMString = "";
  EXPECT_EQ(lxTimeRegExprOf(info, settings, no_am), "(0?[1-9]|1[012])\\:[0-5]?\\d\\:[0-5]?\\d' '('PM')?");
  no_am.PMString = "";
  EXPECT_EQ(lxTimeRegExprOf(info, settings, no_am), "(0?[1-9]|1[012])\\:[0-5]?\\d\\:[0-5]?\\d' '");
  // A quote inside a word closes the quoted text, is escaped and opens it again. The optional tail
  // is a sign and one to four digits, as in today+14.
  EXPECT_EQ(lxWithSmartWords("E", {"today", "o'clock"}), "(E)|('today'|'o'\\''clock')((\\+|-)\\d(\\d(\\d\\d?)?)?)?");
  EXPECT_EQ(lxWithSmartWords("E", {"", ""}), "(E)") << "no words, no empty group";
}

TEST(DateTimeFormatTest, CurrencyDisplayFormats) {
  struct Case {
    const char* symbol;
    uint8_t decimals;
    uint8_t position;
    uint8_t negative;
    const char* expected;
  };
  // The position picks the side of the symbol and whether a blank parts it from the number; the
  // part after the semicolon is the negative layout. A point in the symbol is quoted so that it
  // isn't read as the decimal point, and an empty symbol takes its blank along.
  const Case cases[] = {
      {"EUR", 2, 3, 8, ",0.00 EUR;-,0.00 EUR"}, {"$", 2, 0, 0, "$,0.00;($,0.00)"},
      {"$", 2, 0, 1, "$,0.00;-$,0.00"},         {"Fr.", 0, 2, 2, "Fr'.' ,0.;Fr'.'-,0."},
      {"kr", 2, 1, 5, ",0.00kr;-,0.00kr"},      {"kr", 2, 1, 7, ",0.00kr;,0.00kr-"},
      {"R", 1, 2, 12, "R ,0.0;R -,0.0"},        {"R", 1, 2, 13, "R ,0.0;,0.0- R"},
      {"R", 1, 2, 15, "R ,0.0;(,0.0 R)"},       {"", 2, 3, 1, ",0.00;-,0.00"},
  };
  for (const Case& c : cases) {
    TFormatSettings settings = EnglishFormatSettings();
    settings.CurrencyString = c.symbol;
    settings.CurrencyDecimals = c.decimals;
    settings.CurrencyFormat = c.position;
    settings.NegCurrFormat = c.negative;
    EXPECT_EQ(lxCurrencyDisplayFormatOf(settings), c.expected) << c.symbol << " " << int(c.negative);
  }
}

TEST(FormatControllerTest, FindsTheItemAtACaretPosition) {
  TScopedLocale locale("en-US");
  const TlxFormatController& controller = lxGetFormatController();
  TlxDateTimeFormatInfo info;
  lxParseDateTimeFormat("d.M.yy a/p hh", info, EnglishTexts());
  struct Case {
    int position;
    bool found;
    TlxDateTimeFormatItemKind kind;
    int start;
    int length;
  };
  // Positions count from 1 in the written text, where d and M fill two places and a/p one: day
  // 1-2, point 3, month 4-5, point 6, year 7-8, blank 9, a/p 10, blank 11, hour 12-13. Positions 0
  // and 14 lie outside.
  const Case cases[] = {
      {0, false, fikText, 0, 0},  {1, true, fikDay, 1, 2},    {2, true, fikDay, 1, 2},  {3, true, fikText, 3, 1},
      {4, true, fikMonth, 4, 2},  {7, true, fikYear, 7, 2},   {9, true, fikText, 9, 1}, {10, true, fikAmPm, 10, 1},
      {12, true, fikHour, 12, 2}, {14, false, fikText, 0, 0},
  };
  for (const Case& c : cases) {
    TlxFormatItemAtPos found;
    ASSERT_EQ(controller.FindFormatItemAtPos(info, c.position, found), c.found) << c.position;
    if (!c.found)
      continue;
    EXPECT_EQ(found.Kind, c.kind) << c.position;
    EXPECT_EQ(found.Start, c.start) << c.position;
    EXPECT_EQ(found.Length, c.length) << c.position;
  }
  TlxFormatItemAtPos am_pm;
  ASSERT_TRUE(controller.FindFormatItemAtPos(info, 10, am_pm));
  EXPECT_EQ(am_pm.AmPmStyle, lxafkAP);
  EXPECT_EQ(controller.GetFormatTextLength(info), 13);
  lxParseDateTimeFormat("dddd", info, EnglishTexts());
  EXPECT_EQ(controller.GetFormatTextLength(info), 3);
}

TEST(FormatControllerTest, FollowsTheLocale) {
  lxAddStringResources(lxLibraryStringTable());
  TlxFormatController& controller = lxGetFormatController();
  {
    TScopedLocale locale("de-DE");
    EXPECT_EQ(controller.WeekStartDay(), 1);
    EXPECT_EQ(controller.DateInputFormat(), "dd.mm.yyyy");
    EXPECT_EQ(controller.StandardDateMask(), "!99\\.99\\.9999;1; ");
    EXPECT_EQ(controller.StandardDateTimeMask(), "!99\\.99\\.9999\\ 99:99:99;1; ");
    EXPECT_EQ(controller.MaskedDateTimeDisplayFormat(), "dd'.'mm'.'yyyy' 'hh:nn:ss");
    EXPECT_EQ(controller.CurrencyDisplayFormat(), ",0.00 \xE2\x82\xAC;-,0.00 \xE2\x82\xAC");
    EXPECT_EQ(controller.TimeFormatItems().ItemList.front(), (TlxDateTimeFormatItem{fikHour, "24HH"}));
  }
  TScopedLocale locale("en-US");
  EXPECT_EQ(controller.WeekStartDay(), 0);
  EXPECT_EQ(controller.DateInputFormat(), "mm/dd/yyyy");
  EXPECT_EQ(controller.FirstWeekRule(), 0);
  const std::string& date_mask = controller.DateRegExprMask();
  const std::string& date_time_mask = controller.DateTimeRegExprMask();
  EXPECT_NE(date_mask.find("|('today'|'yesterday'|'tomorrow'|'Sunday'"), std::string::npos);
  EXPECT_NE(date_mask.find("|'bom'|'eom')((\\+|-)"), std::string::npos);
  // now carries a time, so it is a word of the date and time mask only.
  EXPECT_EQ(date_mask.find("'now'"), std::string::npos);
  EXPECT_NE(date_time_mask.find("|'eom'|'now')((\\+|-)"), std::string::npos);
  EXPECT_NE(date_time_mask.find("\\d\\d\\d\\d ' '((0?[1-9]|1[012])\\:[0-5]?\\d\\:[0-5]?\\d' '('AM'|'PM')?)?)|("),
            std::string::npos);
}

class Listener : public IlxFormatListener {
 public:
  void FormatsChanged() override { ++formats_changed; }
  int formats_changed = 0;
};

// One registration with the controller serves both notifications.
class TimeListener : public Listener, public IlxTimeChangeListener {
 public:
  void SystemTimeChanged() override { ++time_changed; }
  int time_changed = 0;
};

TEST(FormatControllerTest, TellsItsListenersAndKeepsAWindowWhileThereAreAny) {
  TlxFormatController& controller = lxGetFormatController();
  Listener formats;
  TimeListener times;
  // A listener that an earlier test left registered would show up here.
  ASSERT_FALSE(controller.HasWindow());
  controller.AddListener(&formats);
  // Adding a listener twice counts once, and removing it twice below does no harm; the window goes
  // with the last one.
  controller.AddListener(&formats);
  controller.AddListener(&times);
  EXPECT_TRUE(controller.HasWindow());
  EXPECT_EQ(controller.ListenerCount(), 2);
  {
    TScopedLocale locale("de-DE");
    EXPECT_EQ(formats.formats_changed, 1);
    EXPECT_EQ(times.formats_changed, 1);
  }
  EXPECT_EQ(formats.formats_changed, 2);  // the previous locale is back
  NotifyTimeChanged();
  EXPECT_EQ(times.time_changed, 1);
  EXPECT_EQ(times.formats_changed, 2);
  controller.RemoveListener(&formats);
  EXPECT_TRUE(controller.HasWindow());
  controller.RemoveListener(&times);
  controller.RemoveListener(&times);
  EXPECT_FALSE(controller.HasWindow());
  NotifyTimeChanged();
  EXPECT_EQ(times.time_changed, 1);
}

TEST(FormatControllerTest, WindowMessagesReachTheRunTime) {
  TlxFormatController& controller = lxGetFormatController();
  TimeListener listener;
  controller.AddListener(&listener);
  TScopedLocale locale("de-DE");
  // Taken after the scope opened, since the scope itself notifies.
  const int before = listener.formats_changed;

  // Result starts at -1, so a 0 afterwards shows that the message was handled. Only the intl
  // section with a zero wparam reloads the locale; the Monday week start shows that de-DE is still
  // in place.
  TlxFormatWindowMessage other{kLxSettingChangeMessage, 0, "Policy", -1};
  controller.HandleWindowMessage(other);
  EXPECT_EQ(listener.formats_changed, before);
  EXPECT_EQ(controller.WeekStartDay(), 1);

  TlxFormatWindowMessage with_wparam{kLxSettingChangeMessage, 1, "intl", -1};
  controller.HandleWindowMessage(with_wparam);
  EXPECT_EQ(listener.formats_changed, before);

  TlxFormatWindowMessage intl{kLxSettingChangeMessage, 0, "intl", -1};
  // Reloading puts the machine's own locale in place of de-DE.
  controller.HandleWindowMessage(intl);
  EXPECT_EQ(intl.Result, 0);
  EXPECT_EQ(listener.formats_changed, before + 1);
  EXPECT_EQ(UserLocale().Name(), CreateMachineLocale()->Name());

  TlxFormatWindowMessage time{kLxTimeChangeMessage, 0, "", -1};
  controller.HandleWindowMessage(time);
  EXPECT_EQ(time.Result, 0);
  EXPECT_EQ(listener.time_changed, 1);
  controller.RemoveListener(&listener);
}

}  // namespace
