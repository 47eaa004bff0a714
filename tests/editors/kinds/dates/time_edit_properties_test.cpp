/*
 * Tests the properties of the time edit without a window: masks, typing corrections, reading texts
 * as seconds, display values, spinning, copying and registration. Most tests share a fixture that
 * installs English designators, builds the 12-hour masks from them and holds one properties
 * object; typing goes through a mask edit model bound to that object. The user locale and the
 * 12-hour masks are global state, so a test that swaps the locale must rebuild the masks and put
 * both back. The properties hold their own mask, which follows such a swap only after
 * FormatChanged.
 */
#include "editors/kinds/dates/time_edit_properties.h"

#include <gtest/gtest.h>

#include <memory>

#include "editors/core/edit_repository.h"
#include "editors/core/edit_strings.h"
#include "editors/mask/mask_edit_model.h"
#include "platform/rtl/date_text.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/text.h"

namespace time_edit_properties_test {

// The English table locale with other designators.
class EnglishWithDesignators : public TLocale {
 public:
  // The base class is initialized before english_, so english->DateItems() is read while the
  // parameter still owns the locale. Moving it earlier would dereference a null pointer.
  EnglishWithDesignators(std::unique_ptr<TLocale> english, TFormatSettings settings)
      : TLocale("en-US", std::move(settings), english->DateItems()), english_(std::move(english)) {}
  // Case mapping and comparison are passed on to the wrapped locale, so only the format settings
  // differ from plain English.
  std::u16string UpperCase(std::u16string_view text) const override { return english_->UpperCase(text); }
  std::u16string LowerCase(std::u16string_view text) const override { return english_->LowerCase(text); }
  int Compare(std::u16string_view a, std::u16string_view b, TCompareCase mode) const override {
    return english_->Compare(a, b, mode);
  }

 private:
  std::unique_ptr<TLocale> english_;
};

// Installs the English table locale with the given designators for the
// length of a test, and rebuilds the 12-hour masks from it.
class DesignatorLocale {
 public:
  // The order matters: earlier_ takes the current locale before SetUserLocale replaces it, and the
  // settings are copied out before english is moved away. The masks come last because they are
  // built from the locale then installed.
  DesignatorLocale(const char* am, const char* pm) : earlier_(UserLocale()) {
    std::unique_ptr<TLocale> english = CreateTableLocale("en-US");
    TFormatSettings settings = english->Settings();
    settings.TimeAMString = am;
    settings.TimePMString = pm;
    SetUserLocale(std::make_unique<EnglishWithDesignators>(std::move(english), settings));
    lxBuildTimeEditMasks();
  }
  // Restores first and rebuilds second, so that the masks match the earlier locale again. Objects
  // of this class can therefore be nested, the inner one ending before the outer one.
  ~DesignatorLocale() {
    RestoreUserLocale(earlier_);
    lxBuildTimeEditMasks();
  }
  // A copy would restore the earlier locale a second time, possibly in the middle of another
  // test's scope.
  DesignatorLocale(const DesignatorLocale&) = delete;
  DesignatorLocale& operator=(const DesignatorLocale&) = delete;

 private:
  // Only a reference is kept, so the earlier locale has to stay alive until the destructor has
  // run.
  const TLocale& earlier_;
};

// The members are constructed before SetUp and destroyed after TearDown, so the AM/PM locale is in
// force for the whole of each test. EditShowing builds a new model on each call over the shared
// properties, so a test sets the format before calling it.
class TimeEditTest : public ::testing::Test {
 protected:
  void SetUp() override { lxEditConstsInitialize(); }
  void TearDown() override { lxEditConstsFinalize(); }

  // A model edit over the properties showing `text`, the caret at `caret`.
  std::unique_ptr<TlxMaskEditModel> EditShowing(const char16_t* text, int32_t caret) {
    auto edit = std::make_unique<TlxMaskEditModel>(properties);
    edit->PropertiesChanged();
    edit->PutDisplayText(text);
    edit->Click(caret);
    return edit;
  }

  // Declared ahead of the properties so that the masks for AM and PM exist when the properties are
  // constructed, and so that the locale goes back only after they are destroyed.
  DesignatorLocale english{"AM", "PM"};
  TlxTimeEditProperties properties{nullptr};
};

// Each setter must refresh the mask at once, whereas a change of locale reaches the properties
// only through FormatChanged. The mask carries one c for each designator character, two for AM and
// PM.
TEST_F(TimeEditTest, MasksFollowTheFormatAndTheLocaleDesignators) {
  EXPECT_EQ(properties.EditMask(), "00:00:00;1;0");
  properties.SetTimeFormat(tfHourMin);
  EXPECT_EQ(properties.EditMask(), "00:00;1;0");
  properties.SetUse24HourFormat(false);
  EXPECT_EQ(properties.EditMask(), "00:00 cc;1;0");
  properties.SetTimeFormat(tfHour);
  EXPECT_EQ(properties.EditMask(), "00 cc;1;0");
  {
    // With both designators empty the blank before them goes as well, so a 12-hour mask looks like
    // a 24-hour one. lxTimeEditMask reads the rebuilt masks directly and needs no FormatChanged.
    DesignatorLocale german("", "");
    properties.FormatChanged();
    EXPECT_EQ(properties.EditMask(), "00;1;0");
    EXPECT_EQ(lxTimeEditMask(tfHourMinSec, false), "00:00:00;1;0");
  }
  // The inner locale has ended and AM/PM is back, but the properties still hold the mask without
  // designators until they are told.
  properties.FormatChanged();
  EXPECT_EQ(properties.EditMask(), "00 cc;1;0");
  {
    // The longer designator sets the width: "vorm." has five characters and "nachm." six, which
    // gives six positions.
    DesignatorLocale long_designators("vorm.", "nachm.");
    EXPECT_EQ(lxTimeEditMask(tfHourMinSec, false), "00:00:00 cccccc;1;0");
  }
}

// The designators are UTF-8 strings, so a byte count would be too large: "午前" has six bytes but
// two characters, hence cc. In "a. m." the blank is kept as a literal between two pairs of
// positions.
TEST_F(TimeEditTest, DesignatorMasksHaveOnePositionPerCharacterNotPerByte) {
  struct Case {
    const char* am;
    const char* pm;
    const char* mask;
  };
  const Case cases[] = {
      {"午前", "午後", "00:00:00 cc;1;0"},       // three bytes a character
      {"a. m.", "p. m.", "00:00:00 cc cc;1;0"},  // blanks stay blanks
      {"πμ", "μμ", "00:00:00 cc;1;0"},           // two bytes a character
  };
  for (const Case& c : cases) {
    DesignatorLocale locale(c.am, c.pm);
    EXPECT_EQ(lxTimeEditMask(tfHourMinSec, false), c.mask) << c.pm;
  }
}

// Positions count characters from 1, and a separator belongs to the field after it: in 00:00:00
// position 3 is the first colon and already means minutes. Position 0 falls to the hour and
// positions past the end to the last field shown, such as 12 to the seconds.
TEST_F(TimeEditTest, PositionsBelongToTheirFields) {
  struct Case {
    TlxTimeEditTimeFormat format;
    bool use_24;
    int32_t position;
    TlxTimePart part;
  };
  const Case cases[] = {
      {tfHourMinSec, true, 1, tpHour},        {tfHourMinSec, true, 2, tpHour}, {tfHourMinSec, true, 3, tpMin},
      {tfHourMinSec, true, 5, tpMin},         {tfHourMinSec, true, 6, tpSec},  {tfHourMinSec, true, 12, tpSec},
      {tfHourMinSec, false, 9, tpDesignator}, {tfHourMinSec, false, 8, tpSec}, {tfHourMin, false, 6, tpDesignator},
      {tfHour, false, 3, tpDesignator},       {tfHour, true, 7, tpHour},       {tfHourMin, true, 0, tpHour},
  };
  for (const Case& c : cases) {
    properties.SetTimeFormat(c.format);
    properties.SetUse24HourFormat(c.use_24);
    EXPECT_EQ(properties.GetTimePartAt(c.position), c.part) << int(c.format) << " " << c.use_24 << " " << c.position;
  }
  // The last case left the 24-hour format on, so the mask is 00:00 and start 7 lies beyond its
  // five characters. The start follows from the time format alone: two fields of two digits, each
  // with one character after it, put the next field at 7.
  properties.SetTimeFormat(tfHourMin);
  EXPECT_EQ(properties.GetTimePartStart(tpDesignator), 7);
  EXPECT_EQ(properties.GetTimePartStart(tpSec), 7);
  EXPECT_EQ(properties.GetTimePartStart(tpMin), 4);
}

// Two corrections are at work. A digit too large for the first place gets a 0 before it, as 7 in
// the minutes gives 07. A pair out of range loses its other digit: 2 then 5 would be 25 and
// becomes 05, while 2 over 09 would be 29 and becomes 20.
TEST_F(TimeEditTest, TypingCorrectsDigitsOutOfTheirRange) {
  struct Case {
    const char* name;
    bool use_24;
    const char16_t* text;
    int32_t caret;
    const char16_t* typed;
    const char16_t* expected;
    int32_t caret_after;
  };
  // Carets count from 0. A finished field moves the caret past the separator, so hours end at 3
  // and minutes at 6, while the seconds end at 8, the end of the text. In 12-hour hours 1 then 5
  // gives 05, since 15 is above 12.
  const Case cases[] = {
      {"2 then 5", true, u"00:00:00", 0, u"25", u"05:00:00", 3},
      {"2 alone", true, u"00:00:00", 0, u"2", u"20:00:00", 1},
      {"1 then 9", true, u"00:00:00", 0, u"19", u"19:00:00", 3},
      {"7 in the minutes", true, u"00:00:00", 3, u"7", u"00:07:00", 6},
      {"2 over 09", true, u"09:00:00", 0, u"2", u"20:00:00", 1},
      {"0 over 09 keeps 9", true, u"09:00:00", 0, u"0", u"09:00:00", 1},
      {"0 refused in the second hour digit", false, u"00:00:00 AM", 1, u"0", u"00:00:00 AM", 1},
      {"3 in 12-hour hours", false, u"00:00:00 AM", 0, u"3", u"03:00:00 AM", 3},
      {"1 then 5 in 12-hour hours", false, u"00:00:00 AM", 0, u"15", u"05:00:00 AM", 3},
      {"0 first in 12-hour hours", false, u"00:00:00 AM", 0, u"0", u"00:00:00 AM", 1},
      {"6 in the seconds", true, u"00:00:00", 6, u"6", u"00:00:06", 8},
      {"a letter is no digit", true, u"00:00:00", 0, u"x", u"00:00:00", 0},
  };
  for (const Case& c : cases) {
    properties.SetUse24HourFormat(c.use_24);
    std::unique_ptr<TlxMaskEditModel> edit = EditShowing(c.text, c.caret);
    edit->Type(c.typed);
    EXPECT_EQ(Utf16ToUtf8(edit->Text()), Utf16ToUtf8(c.expected)) << c.name;
    EXPECT_EQ(edit->SelStart(), c.caret_after) << c.name;
    // This covers the rejected characters too: the letter x and the second 0 leave text and caret
    // alone, also without a beep.
    EXPECT_EQ(edit->BeepCount(), 0) << c.name << ": a correction consumes the character silently";
  }
}

// One letter is enough to choose: p at the first designator position replaces AM with PM, and case
// does not matter. A letter that fits neither designator leaves the text as it was.
TEST_F(TimeEditTest, TypingTheDesignatorWritesItWhole) {
  properties.SetUse24HourFormat(false);
  struct Case {
    const char16_t* text;
    int32_t caret;
    char16_t typed;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"11:00:00 AM", 9, u'p', u"11:00:00 PM"},  {u"11:00:00 PM", 9, u'A', u"11:00:00 AM"},
      {u"11:00:00 PM", 9, u'x', u"11:00:00 PM"},  {u"11:00:00 PM", 10, u'm', u"11:00:00 PM"},
      {u"11:00:00 PM", 10, u'q', u"11:00:00 PM"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TlxMaskEditModel> edit = EditShowing(c.text, c.caret);
    edit->KeyPress(c.typed);
    EXPECT_EQ(Utf16ToUtf8(edit->Text()), Utf16ToUtf8(c.expected)) << char(c.typed);
  }
  // TypeChar counts positions from 1, so 10 is the first designator character, where the model's
  // caret is 9. Choosing the other designator consumes the key and asks for the caret after the
  // field. A letter matching the one already shown is accepted and comes back in the designator's
  // case, m as M.
  const TlxTimeTypingResult chosen = properties.TypeChar(u"11:00:00 AM", u'p', 10);
  EXPECT_EQ(chosen.Kind, TlxTimeTypingResult::kConsumed);
  EXPECT_TRUE(chosen.CaretAfterField);
  const TlxTimeTypingResult shown = properties.TypeChar(u"11:00:00 PM", u'm', 11);
  EXPECT_EQ(shown.Kind, TlxTimeTypingResult::kAccepted);
  EXPECT_EQ(shown.C, u'M');
}

// A choice needs two designators that are both filled and differ by more than case, which is why x
// and X fail as well. TypeChar is called directly, so the result does not depend on what the mask
// would let through.
TEST_F(TimeEditTest, DesignatorsThatCannotBeToldApartTakeNoTyping) {
  properties.SetUse24HourFormat(false);
  const std::pair<const char*, const char*> locales[] = {{"", ""}, {"AM", ""}, {"", "PM"}, {"x", "X"}};
  for (const auto& [am, pm] : locales) {
    DesignatorLocale designators(am, pm);
    for (char16_t typed : {u'a', u'p', u'x', u'X', u' '})
      EXPECT_EQ(properties.TypeChar(u"11:00:00 xx", typed, 10).Kind, TlxTimeTypingResult::kRefused)
          << am << "/" << pm << " " << char(typed);
  }
}

// 12 PM stays 12 and 12 AM becomes 0, so 12:30 gives 45000 or 1800, while 11 PM becomes 23 hours
// or 82800. Fields outside the format are ignored: with hours and minutes only, 01:02:03 gives
// 3600 + 120 = 3720.
TEST_F(TimeEditTest, SecondsAreReadFromTheFixedPlaces) {
  struct Case {
    TlxTimeEditTimeFormat format;
    bool use_24;
    const char16_t* text;
    int32_t seconds;
  };
  const Case cases[] = {
      {tfHourMinSec, false, u"12:30:00 PM", 45000},
      {tfHourMinSec, false, u"12:30:00 AM", 1800},
      {tfHourMinSec, false, u"11:00:00 PM  ", 82800},
      {tfHourMinSec, true, u"23:59:59", 86399},
      {tfHourMin, true, u"01:02:03", 3720},
      {tfHour, true, u"05", 18000},
      // Texts shorter than the mask: what is missing reads 0.
      {tfHourMinSec, true, u"10:3", 10 * 3600 + 3 * 60},
      {tfHourMinSec, true, u"1", 3600},
      {tfHourMinSec, true, u"", 0},
      {tfHourMinSec, true, u"ab:cd:ef", 0},
  };
  for (const Case& c : cases) {
    properties.SetTimeFormat(c.format);
    properties.SetUse24HourFormat(c.use_24);
    EXPECT_EQ(properties.SecondsFromText(c.text), c.seconds) << Utf16ToUtf8(c.text);
  }
  DesignatorLocale german("", "");
  properties.SetTimeFormat(tfHourMinSec);
  properties.SetUse24HourFormat(false);
  EXPECT_EQ(properties.SecondsFromText(u"08:00:00"), 28800) << "an empty PM designator never matches";
}

// Times are fractions of a day: 09 is 9/24 = 0.375 and 6 PM is 18/24 = 0.75. Text that is empty or
// out of range gives 0.
TEST_F(TimeEditTest, DisplayTextsBecomeTimes) {
  properties.SetTimeFormat(tfHour);
  EXPECT_DOUBLE_EQ(properties.TimeFromText("09"), 0.375);
  properties.SetTimeFormat(tfHourMinSec);
  properties.SetUse24HourFormat(false);
  EXPECT_DOUBLE_EQ(properties.TimeFromText("06:00:00 PM"), 0.75);
  EXPECT_DOUBLE_EQ(properties.TimeFromText("06:00:00 AM"), 0.25);
  EXPECT_DOUBLE_EQ(properties.TimeFromText("99:99:99 PM"), 0);
  EXPECT_DOUBLE_EQ(properties.TimeFromText(""), 0);
}

// Null shows zeros while focused, so that there is something to type over, and nothing otherwise.
// Text that is no time shows nothing in either state.
TEST_F(TimeEditTest, DisplayValuesNeverShowTheCurrentTimeForBadInput) {
  struct Case {
    Variant value;
    bool focused;
    const char* expected;
  };
  const Case cases[] = {
      {Variant::Null(), true, "00:00:00"},         {Variant::Null(), false, ""},
      {Variant::FromDate(0.5), false, "12:00:00"}, {Variant(0.75), true, "18:00:00"},
      {Variant("kein Datum"), true, ""},           {Variant("kein Datum"), false, ""},
  };
  for (const Case& c : cases) {
    Variant display;
    properties.ConvertToDisplayValue(c.value, display, c.focused);
    EXPECT_EQ(VarToStr(display), c.expected) << VarToStrDef(c.value, "null") << " " << c.focused;
  }
  // With ShowDate on, an unfocused edit shows date and time together in the locale's own format
  // instead of the time mask.
  properties.SetShowDate(true);
  Variant display;
  properties.ConvertToDisplayValue(Variant::FromDate(43952.5), display, false);
  EXPECT_EQ(VarToStr(display), DateTimeToStr(43952.5));
}

// The results show the button codes: 0 and 1 step down and up, 2 and 3 do so fast. Fast means ten
// units for minutes and seconds, but hours still move by one. On the designator the direction is
// ignored and the step goes to the other half of the day: 82800 (11 PM) gives -43200 and 3600 (1
// AM) gives 43200.
TEST_F(TimeEditTest, SpinStepsFollowTheFieldAtTheCaret) {
  properties.SetUse24HourFormat(false);
  struct Case {
    int32_t sel_start;
    int32_t button;
    int32_t seconds;
    int32_t step;
  };
  const Case cases[] = {
      {0, 1, 0, 3600}, {1, 3, 0, 3600},       {0, 0, 0, -3600},      {3, 1, 0, 60},
      {4, 3, 0, 600},  {4, 2, 0, -600},       {6, 1, 0, 1},          {7, 3, 0, 10},
      {7, 2, 0, -10},  {9, 1, 82800, -43200}, {9, 0, 82800, -43200}, {10, 0, 3600, 43200},
  };
  for (const Case& c : cases)
    EXPECT_EQ(properties.GetIncrementAt(c.sel_start, c.button, c.seconds), c.step) << c.sel_start << "/" << c.button;

  // Circular: 23:59:59 plus one second is midnight; without it the step is refused.
  Variant result;
  // The range is one day in seconds, 0 to 86399, and the value already stands at its upper end.
  EXPECT_FALSE(lxSpinStep(vtInt, properties.GetBoundsMode(), int64_t{0}, int64_t{86399}, int64_t{86399}, int64_t{1},
                          true, result));
  properties.SetCircular(true);
  ASSERT_TRUE(lxSpinStep(vtInt, properties.GetBoundsMode(), int64_t{0}, int64_t{86399}, int64_t{86399}, int64_t{1},
                         true, result));
  EXPECT_EQ(result.AsInt64(), 0);
}

// The caret counts from 0 and takes the field of the character after it, so caret 2, before the
// first colon, means the minutes. Digit fields mark only their second digit, and the designator is
// marked whole. If the text ends before the designator, the selection is empty at the end, start 8
// for the eight characters of 11:00:00.
TEST_F(TimeEditTest, ASpinSelectsTheSteppedField) {
  properties.SetUse24HourFormat(false);
  struct Case {
    int32_t caret;
    const char16_t* text;
    int32_t start;
    int32_t length;
  };
  const Case cases[] = {{0, u"11:00:00 AM", 1, 1}, {2, u"11:00:00 AM", 4, 1}, {4, u"11:00:00 AM", 4, 1},
                        {5, u"11:00:00 AM", 7, 1}, {9, u"11:00:00 PM", 9, 2}, {9, u"11:00:00", 8, 0}};
  for (const Case& c : cases) {
    int32_t start = -1;
    int32_t length = -1;
    properties.GetSpinSelection(c.text, c.caret, start, length);
    EXPECT_EQ(start, c.start) << c.caret;
    EXPECT_EQ(length, c.length) << c.caret;
  }
}

TEST_F(TimeEditTest, BlankingLeavesZerosAndKeepsTheDesignator) {
  properties.SetUse24HourFormat(false);
  std::unique_ptr<TlxMaskEditModel> edit = EditShowing(u"11:45:30 PM", 0);
  // Selects all eleven characters, designator included, so that Delete has the chance to remove PM
  // as well.
  edit->Select(0, 11);
  edit->KeyDown(kLxMaskKeyDelete);
  EXPECT_EQ(Utf16ToUtf8(edit->Text()), "00:00:00 PM");
}

// The variant is rewritten in place: "7:5" is read as 7 hours 5 minutes and comes back as
// 07:05:00. "25:99" is refused.
TEST_F(TimeEditTest, NewTextIsRewrittenInTheDisplayFormat) {
  Variant text("7:5");
  EXPECT_TRUE(properties.IsNewTextAcceptable(text, true));
  EXPECT_EQ(VarToStr(text), "07:05:00");
  Variant bad("25:99");
  EXPECT_FALSE(properties.IsNewTextAcceptable(bad, true));
  Variant number(0.5);
  EXPECT_TRUE(properties.IsEditValueValid(number, true));

  // Validation reports bad text through the error flag and the message instead of throwing.
  Variant display("25:99:00");
  std::string message;
  bool error = false;
  properties.ValidateDisplayValue(display, message, error, nullptr);
  EXPECT_TRUE(error);
  EXPECT_EQ(message, "Could not convert to time");
}

// The copy starts from the default 24-hour mask with seconds, so the last check shows that Assign
// also brings the mask up to date without a call to FormatChanged.
TEST_F(TimeEditTest, CopyTakesTheTimeSettings) {
  properties.SetTimeFormat(tfHourMin);
  properties.SetUse24HourFormat(false);
  properties.SetShowDate(true);
  properties.SetAutoCorrectHours(false);
  TlxTimeEditProperties copy(nullptr);
  copy.Assign(&properties);
  EXPECT_EQ(copy.TimeFormat(), tfHourMin);
  EXPECT_FALSE(copy.Use24HourFormat());
  EXPECT_TRUE(copy.ShowDate());
  EXPECT_FALSE(copy.AutoCorrectHours());
  EXPECT_EQ(copy.EditMask(), "00:00 cc;1;0");
}

// The end of the module must take the filter helper out again. The controller may be gone by then,
// so its existence is tested first and the getter is not called for a missing one.
TEST(TimeEditModuleTest, RegistersTheKindAndItsFilterHelper) {
  lxTimeEditModuleStart();
  EXPECT_EQ(lxGetFilterEditsController().FindHelperClass(&TlxTimeEditProperties::kClass),
            &StatelessInstance<TlxFilterTimeEditHelper>());
  EXPECT_NE(lxGetRegisteredEditProperties().FindByClassName("TlxTimeEditProperties"), nullptr);
  lxTimeEditModuleEnd();
  EXPECT_TRUE(!lxFilterEditsControllerExists() ||
              lxGetFilterEditsController().FindHelperClass(&TlxTimeEditProperties::kClass) == nullptr);
  // The registered kinds are a global list, emptied here so that the next test starts without
  // them.
  lxFreeRegisteredEditProperties();
}

// The module's format listener rebuilds the 12-hour masks when the
// regional settings change, so a German system drops the designator.
TEST(TimeEditModuleTest, ARegionalChangeRebuildsTheTwelveHourMasks) {
  // Unlike DesignatorLocale, this test does not call lxBuildTimeEditMasks, so each change of the
  // masks has to come from the listener.
  TScopedLocale english("en-US");
  lxTimeEditModuleStart();
  EXPECT_EQ(lxTimeEditMask(tfHourMinSec, false), "00:00:00 cc;1;0");
  {
    TScopedLocale german("de-DE");
    EXPECT_EQ(lxTimeEditMask(tfHourMinSec, false), "00:00:00;1;0");
    EXPECT_EQ(lxTimeEditMask(tfHour, false), "00;1;0");
  }
  // Leaving the inner scope is a regional change too, and it brings the designator positions back.
  EXPECT_EQ(lxTimeEditMask(tfHourMin, false), "00:00 cc;1;0");
  lxTimeEditModuleEnd();
  lxFreeRegisteredEditProperties();
}

}  // namespace time_edit_properties_test
