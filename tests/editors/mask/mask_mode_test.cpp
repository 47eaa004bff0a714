/*
 * Checks the mask rules without any window, by feeding characters and keys to a TlxMaskEditModel
 * and reading back its text, selection and beep count. The properties hold kind, mask and options;
 * the model works through the mode object that belongs to the kind. A model that already exists
 * learns of a new kind or mask through PropertiesChanged, while validation options are read when
 * needed. The later tests use the properties alone, for converting values to display text and for
 * validating them. Where both are set, the kind comes before the mask, since changing between
 * standard and regular-expression kinds empties the mask.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "editors/mask/mask_edit_model.h"
#include "editors/mask/mask_mode_regexpr.h"
#include "editors/mask/mask_mode_standard.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/text.h"

namespace mask_mode_test {

// A mask edit of the given kind and mask, entered with an empty value.
struct MaskedEdit {
  // The model was built while the mask was still blank, so PropertiesChanged has to follow the
  // setters. Entering the empty value then produces the starting text, such as "__/__" or a forced
  // "(". Beeping is on by default so that refusals can be counted.
  MaskedEdit(TlxEditMaskKind kind, const std::string& mask, bool beep_on_error = true) {
    properties.SetMaskKind(kind);
    properties.SetEditMask(mask);
    properties.SetBeepOnError(beep_on_error);
    edit.PropertiesChanged();
    edit.SetEditValue(Variant(""));
  }
  std::string Text() const { return Utf16ToUtf8(edit.Text()); }

  // Has to be declared before the model, whose initializer takes it; later changes to these
  // properties are seen by the model's validation.
  TlxMaskEditProperties properties{nullptr};
  TlxMaskEditModel edit{properties};
};

// --- standard mode ----------------------------------------------------------

TEST(MaskModeStandardTest, TypingFillsPositionsAndSkipsLiterals) {
  MaskedEdit masked(emkStandard, "00/00;1;_");
  EXPECT_EQ(masked.Text(), "__/__");
  EXPECT_EQ(masked.edit.SelStart(), 0);
  EXPECT_EQ(masked.edit.SelLength(), 1) << "the block caret";
  // 1 and 2 fill positions 0 and 1. The caret would then stand on the literal at 2 and moves on to
  // 3, so "34" can follow without a typed separator.
  masked.edit.Type(u"12");
  EXPECT_EQ(masked.Text(), "12/__");
  EXPECT_EQ(masked.edit.SelStart(), 3) << "the caret skips the separator";
  masked.edit.Type(u"34");
  EXPECT_EQ(masked.Text(), "12/34");
  EXPECT_EQ(masked.edit.SelStart(), 5);
  std::string error;
  EXPECT_TRUE(masked.edit.Validate(error));
}

TEST(MaskModeStandardTest, ARefusedCharacterChangesNothingAndIsSilent) {
  MaskedEdit masked(emkStandard, "00/00;1;_");
  masked.edit.KeyPress(u'a');
  EXPECT_EQ(masked.Text(), "__/__");
  EXPECT_EQ(masked.edit.SelStart(), 0);
  // Zero although MaskedEdit switches beeping on: the standard mode drops a character silently,
  // unlike the regular-expression mode.
  EXPECT_EQ(masked.edit.BeepCount(), 0);
}

TEST(MaskModeStandardTest, DeletingBlanksEditablePositionsOnly) {
  MaskedEdit masked(emkStandard, "00/00;1;_");
  masked.edit.Type(u"1234");
  // The second argument is the end, not a length: 1 to 4 covers positions 1, 2 and 3. Deleting
  // blanks the two digits and leaves the literal, and the 4 behind them does not move up.
  masked.edit.Select(1, 4);  // "2/3"
  masked.edit.KeyDown(kLxMaskKeyDelete);
  EXPECT_EQ(masked.Text(), "1_/_4");
  EXPECT_EQ(masked.edit.SelStart(), 1);
  EXPECT_EQ(masked.edit.SelLength(), 1);
}

TEST(MaskModeStandardTest, BackspaceAtTheFirstPositionBlanksTheDigitUnderTheCaret) {
  MaskedEdit masked(emkStandard, "(000);1;_");
  EXPECT_EQ(masked.Text(), "(___)");
  masked.edit.KeyDown(kLxMaskKeyHome);
  EXPECT_EQ(masked.edit.SelStart(), 1) << "Home skips the leading literal";
  masked.edit.Type(u"7");
  masked.edit.KeyDown(kLxMaskKeyHome);
  // No editable position lies before 1, only the literal, so Backspace blanks the 7 in place
  // instead of doing nothing.
  masked.edit.KeyPress(kLxMaskBackspace);
  EXPECT_EQ(masked.Text(), "(___)");
  EXPECT_EQ(masked.edit.SelStart(), 1);
}

// The steps build on each other, each starting where the last one ended. The literal is at 2, so
// Right goes from 1 to 3 and Left from 3 to 1; Right also reaches 5, behind the last position, and
// Left at 0 stays.
TEST(MaskModeStandardTest, CaretKeysStepOverLiterals) {
  MaskedEdit masked(emkStandard, "00/00;1;_");
  struct Step {
    uint16_t key;
    int32_t start;
  } steps[] = {
      {kLxMaskKeyRight, 1}, {kLxMaskKeyRight, 3}, {kLxMaskKeyRight, 4}, {kLxMaskKeyRight, 5},
      {kLxMaskKeyLeft, 4},  {kLxMaskKeyLeft, 3},  {kLxMaskKeyLeft, 1},  {kLxMaskKeyLeft, 0},
      {kLxMaskKeyLeft, 0},  {kLxMaskKeyEnd, 5},   {kLxMaskKeyHome, 0},
  };
  for (const Step& step : steps) {
    masked.edit.KeyDown(step.key);
    EXPECT_EQ(masked.edit.SelStart(), step.start) << "key " << step.key;
  }
}

TEST(MaskModeStandardTest, IgnoreMaskBlankPassesOnlyTheUntouchedText) {
  MaskedEdit masked(emkStandard, "00/00;1;_");
  std::string error;
  EXPECT_FALSE(masked.edit.Validate(error));
  EXPECT_EQ(error, "The edit value is invalid");
  // Takes effect on the next Validate without a PropertiesChanged call.
  masked.properties.SetIgnoreMaskBlank(true);
  error.clear();
  EXPECT_TRUE(masked.edit.Validate(error));
  // One digit is enough to end the exemption: the text is no longer untouched, so the three open
  // positions count as missing.
  masked.edit.Type(u"1");
  EXPECT_EQ(masked.Text(), "1_/__");
  EXPECT_FALSE(masked.edit.Validate(error));
}

TEST(MaskModeStandardTest, PasteOverwritesAsManyPositions) {
  MaskedEdit masked(emkStandard, "00/00;1;_");
  masked.edit.Click(0);
  // The two characters replace the blanks at 0 and 1; nothing is inserted, so the text keeps its
  // length of five.
  masked.edit.Paste(u"12");
  EXPECT_EQ(masked.Text(), "12/__");
  EXPECT_EQ(masked.edit.SelStart(), 3) << "a paste ending on a literal moves past it";
}

// --- regular-expression mode --------------------------------------------------

TEST(MaskModeRegExprTest, ARefusedCharacterIsDroppedWithABeep) {
  MaskedEdit masked(emkRegExpr, "\\d{3}-\\d{2}");
  // The two digits stand and the a is dropped, since a third digit is required there. The second
  // edit repeats this with beeping off.
  masked.edit.Type(u"12a");
  EXPECT_EQ(masked.Text(), "12");
  EXPECT_EQ(masked.edit.BeepCount(), 1);
  MaskedEdit silent(emkRegExpr, "\\d{3}-\\d{2}", false);
  silent.edit.Type(u"12a");
  EXPECT_EQ(silent.edit.BeepCount(), 0);
}

TEST(MaskModeRegExprTest, TypingBeforeTextThatStillFitsKeepsItAndCutsWhatNoLongerFits) {
  MaskedEdit masked(emkRegExpr, "\\d{3}-\\d{2}");
  // A text the mask would not produce itself, as a program may set it.
  masked.edit.PutDisplayText(u"23-45");
  masked.edit.Click(0);
  // Before the caret comes nothing and behind it "23-45"; with the 1 in front, the whole "123-45"
  // matches, so the tail is kept.
  masked.edit.KeyPress(u'1');
  EXPECT_EQ(masked.Text(), "123-45");

  masked.edit.SetEditValue(Variant("123-45"));
  masked.edit.Click(2);
  // The 9 goes between "12" and "3-45". After "129" the mask demands the dash, and the tail starts
  // with 3, so the whole tail is dropped; "-45" is not picked out of it.
  masked.edit.KeyPress(u'9');
  EXPECT_EQ(masked.Text(), "129");
  EXPECT_EQ(masked.edit.SelStart(), 3);
}

TEST(MaskModeRegExprTest, PastedTextKeepsOnlyWhatTheExpressionTakes) {
  MaskedEdit masked(emkRegExpr, "\\d{3}");
  masked.edit.Click(0);
  // The three digits satisfy the expression and the 4 has no place, so it is left out instead of
  // the whole paste being refused.
  masked.edit.Paste(u"1234");
  EXPECT_EQ(masked.Text(), "123");
  // The cast is valid because the kind chosen above is a regular expression. The mode keeps the
  // text in two parts, before and behind the caret, and together they must equal the shown text,
  // or the next key would work on stale text.
  auto* mode = static_cast<TlxMaskEditRegExprMode*>(masked.edit.MaskMode());
  EXPECT_EQ(Utf16ToUtf8(mode->Head() + mode->Tail()), "123");
}

TEST(MaskModeRegExprTest, BackspaceAndDeleteKeepHeadAndTailOnTheText) {
  MaskedEdit masked(emkRegExpr, "\\d{3}-\\d{2}");
  masked.edit.Type(u"123-45");
  // Three steps bring the caret from 6 to 3, between the 3 and the dash.
  masked.edit.KeyDown(kLxMaskKeyLeft);
  masked.edit.KeyDown(kLxMaskKeyLeft);
  masked.edit.KeyDown(kLxMaskKeyLeft);
  masked.edit.KeyPress(kLxMaskBackspace);  // removes "3": "-45" no longer fits after "12"
  EXPECT_EQ(masked.Text(), "12");
  masked.edit.KeyDown(kLxMaskKeyHome);
  // Delete at the start removes the 1. The remaining 2 is a valid first digit, so this time the
  // tail survives.
  masked.edit.KeyDown(kLxMaskKeyDelete);
  EXPECT_EQ(masked.Text(), "2");
  auto* mode = static_cast<TlxMaskEditRegExprMode*>(masked.edit.MaskMode());
  EXPECT_EQ(Utf16ToUtf8(mode->Head() + mode->Tail()), "2");
}

TEST(MaskModeRegExprTest, ValidationNeedsAFinalState) {
  MaskedEdit masked(emkRegExpr, "\\d{3}");
  std::string error;
  EXPECT_TRUE(masked.edit.Validate(error)) << "an empty text passes";
  // Two of three digits are a possible beginning but not a full match, so validation fails.
  // IgnoreMaskBlank lets even this partial text pass, whereas the standard mode exempts the
  // untouched text only.
  masked.edit.Type(u"12");
  EXPECT_FALSE(masked.edit.Validate(error));
  masked.properties.SetIgnoreMaskBlank(true);
  EXPECT_TRUE(masked.edit.Validate(error));
}

TEST(MaskModeRegExprTest, AMaskThatDoesNotCompileIsRefusedWithItsErrors) {
  TlxMaskEditProperties properties(nullptr);
  properties.SetMaskKind(emkRegExpr);
  // A working mask is set first so that there is something to keep when the next one is refused.
  properties.SetEditMask("\\d+");
  try {
    properties.SetEditMask("(\\d");
    ADD_FAILURE() << "compiled";
  } catch (const ElxMaskEditError& error) {
    const std::string text = error.what();
    // Finding the heading at position 0 checks how the message begins; the error list behind it is
    // left open.
    EXPECT_EQ(text.rfind("Regular expression errors:\r\n", 0), 0u) << text;
  }
  EXPECT_EQ(properties.EditMask(), "\\d+") << "the old mask stays";
}

// --- extended mode --------------------------------------------------------------

struct ExtendedCase {
  // One run: the characters are typed first, then the Backspaces are sent, and the beeps of both
  // are counted together.
  const char* name;
  const char16_t* typed;
  int backspaces;
  const char* text;
  int beeps;
};

TEST(MaskModeRegExprExTest, ForcedCharactersComeAndGoWithTheirCharacter) {
  // Quoted parts of the extended mask are literal text, and the spaces between parts are not.
  // After 123 only ")" can follow, so it appears by itself; one Backspace then takes ")" and 3. A
  // Backspace on the bare "(" finds nothing typed to remove and beeps.
  const ExtendedCase cases[] = {
      {"empty edit", u"", 0, "(", 0},
      {"three digits close the group", u"123", 0, "(123)", 0},
      {"backspace takes the forced character along", u"123", 1, "(12", 0},
      {"the forced prefix stays", u"", 1, "(", 1},
      {"typing a refused character", u"1a", 0, "(1", 1},
  };
  for (const ExtendedCase& c : cases) {
    MaskedEdit masked(emkRegExprEx, "'(' \\d\\d\\d ')'");
    // Puts the caret behind the forced "(", where typing has to continue.
    masked.edit.Click(masked.Text().size());
    masked.edit.Type(c.typed);
    for (int i = 0; i < c.backspaces; ++i)
      masked.edit.KeyPress(kLxMaskBackspace);
    EXPECT_EQ(masked.Text(), c.text) << c.name;
    EXPECT_EQ(masked.edit.BeepCount(), c.beeps) << c.name;
  }
}

TEST(MaskModeRegExprExTest, LeftFromTheEndSkipsTheForcedCharacter) {
  MaskedEdit masked(emkRegExprEx, "'(' \\d\\d\\d ')'");
  masked.edit.Click(1);
  masked.edit.Type(u"123");
  EXPECT_EQ(masked.edit.SelStart(), 5);
  // From 5, behind ")", one Left passes the forced character and the digit before it. Stopping at
  // 4 would leave the caret between a digit and the character it brought.
  masked.edit.KeyDown(kLxMaskKeyLeft);
  EXPECT_EQ(masked.edit.SelStart(), 3) << "between 2 and 3";
}

TEST(MaskModeRegExprExTest, TheForcedPrefixAloneValidates) {
  MaskedEdit masked(emkRegExprEx, "'(' \\d\\d\\d ')'");
  std::string error;
  // The "(" was not typed by the user, so the edit still counts as empty and passes, as an empty
  // text does in the plain mode. A typed "12" ends that, and the 3 completes the match.
  EXPECT_TRUE(masked.edit.Validate(error));
  masked.edit.Click(1);
  masked.edit.Type(u"12");
  EXPECT_FALSE(masked.edit.Validate(error));
  masked.edit.Type(u"3");
  EXPECT_TRUE(masked.edit.Validate(error));
}

TEST(MaskModeRegExprExTest, AGermanDateTypesItsSeparators) {
  // Has to be in force before the mask is used: the slash in the mask stands for the locale's date
  // separator, here a full stop.
  TScopedLocale locale("de-DE");
  MaskedEdit masked(emkRegExprEx, "\\d\\d/\\d\\d/\\d\\d\\d\\d");
  masked.edit.Type(u"24122026");
  EXPECT_EQ(masked.Text(), "24.12.2026");
  std::string error;
  EXPECT_TRUE(masked.edit.Validate(error));
  // Four Backspaces remove just the year. The separator before it stays, since the month's second
  // digit brought it; the fifth takes both.
  for (int i = 0; i < 4; ++i)
    masked.edit.KeyPress(kLxMaskBackspace);
  EXPECT_EQ(masked.Text(), "24.12.");
  masked.edit.KeyPress(kLxMaskBackspace);
  EXPECT_EQ(masked.Text(), "24.1") << "the separator goes with the digit that brought it";
  masked.edit.KeyPress(u'x');
  EXPECT_EQ(masked.Text(), "24.1");
  // The only beep comes from the x, so neither the forced separators nor the five Backspaces count
  // as refused input.
  EXPECT_EQ(masked.edit.BeepCount(), 1);
}

// An optional group may be left out, but once begun it must be finished: "1-2-" is accepted while
// typing and fails validation, because the last dash still needs its digit. At full depth nothing
// more fits, so the 5 of "1-2-3-45" is refused. After "<1,2" only ">" can follow, so it is added
// untyped.
TEST(MaskModeRegExprExTest, NestedOptionalGroupsTypedAtTheirLongest) {
  struct Case {
    const char* mask;
    const char16_t* typed;
    const char* text;
    bool valid;
  } cases[] = {
      {"\\d ('-' \\d ('-' \\d ('-' \\d)?)?)?", u"1-2-3-4", "1-2-3-4", true},
      {"\\d ('-' \\d ('-' \\d ('-' \\d)?)?)?", u"1-2-3-45", "1-2-3-4", true},
      {"\\d ('-' \\d ('-' \\d ('-' \\d)?)?)?", u"1-2-", "1-2-", false},
      {"'<' (\\d (',' \\d)?)? '>'", u"1,2", "<1,2>", true},
      {"'<' (\\d (',' \\d)?)? '>'", u"1,2,", "<1,2>", true},
      {"(\\d\\d ('.' (\\d (\\d)?)?)?)?", u"12.34", "12.34", true},
  };
  for (const Case& c : cases) {
    // Masks that begin with a forced "<" already show text, so the caret is moved behind it before
    // typing.
    MaskedEdit masked(emkRegExprEx, c.mask);
    masked.edit.Click(static_cast<int32_t>(masked.edit.Text().size()));
    masked.edit.Type(c.typed);
    EXPECT_EQ(masked.Text(), c.text) << c.mask << " typed " << Utf16ToUtf8(c.typed);
    std::string error;
    EXPECT_EQ(masked.edit.Validate(error), c.valid) << c.mask << " typed " << Utf16ToUtf8(c.typed);
  }
}

// --- the mask edit's properties -------------------------------------------------------

TEST(MaskEditPropertiesTest, KindChangesAcrossFamiliesEmptyTheMask) {
  TlxMaskEditProperties properties(nullptr);
  TlxMaskEditModel edit(properties);
  properties.SetEditMask("000");
  // The model was built before the mask was set, so every change of kind or mask is passed on to
  // it here by hand.
  edit.PropertiesChanged();
  properties.SetMaskKind(emkRegExpr);
  edit.PropertiesChanged();
  EXPECT_EQ(properties.EditMask(), "");
  // The mode's kind is compared as a number here and below, so reordering the enumeration would
  // break this test.
  EXPECT_EQ(edit.MaskMode()->GetEditMaskKind(), 1);

  properties.SetEditMask("\\d+");
  edit.PropertiesChanged();
  properties.SetMaskKind(emkRegExprEx);
  edit.PropertiesChanged();
  EXPECT_EQ(properties.EditMask(), "\\d+");
  EXPECT_EQ(edit.MaskMode()->GetEditMaskKind(), 2);
}

TEST(MaskEditPropertiesTest, AMaskForcesMaxLengthToZero) {
  TlxMaskEditProperties properties(nullptr);
  properties.SetMaxLength(5);
  EXPECT_EQ(properties.MaxLength(), 5);
  properties.SetEditMask("000");
  TlxMaskEditModel edit(properties);
  EXPECT_EQ(properties.MaxLength(), 0);
  // With a mask present the new limit has no effect: the length stays 0, which means that the mask
  // decides it.
  properties.SetMaxLength(7);
  EXPECT_EQ(properties.MaxLength(), 0);
}

TEST(MaskEditPropertiesTest, CaseConversionForcesCaseInsensitiveMatching) {
  TlxMaskEditProperties properties(nullptr);
  properties.SetCaseInsensitive(false);
  EXPECT_FALSE(properties.CaseInsensitive());
  // The case conversion turns case-insensitive matching on by itself, and while it is active the
  // attempt below to turn matching back to case-sensitive has no effect.
  properties.SetCharCase(ecUpperCase);
  EXPECT_TRUE(properties.CaseInsensitive());
  properties.SetCaseInsensitive(false);
  EXPECT_TRUE(properties.CaseInsensitive());
}

// Plays the part of a data source that suggests a mask for its field; the literals flag 0 keeps
// the dash out of the stored value.
class MaskProvider : public TlxCustomEditDefaultValuesProvider {
 public:
  using TlxCustomEditDefaultValuesProvider::TlxCustomEditDefaultValuesProvider;
  void SuggestedEditMask(std::string& text) const override { text = "00-00;0;_"; }
};

TEST(MaskEditPropertiesTest, TheDataMaskAppliesToABlankStandardMask) {
  TlxMaskEditProperties properties(nullptr);
  MaskProvider provider(nullptr);
  properties.SetDefaultValuesProvider(&provider);
  // The properties' own mask is blank, so the getter answers the suggested one. It then works like
  // a mask set directly: 1234 is shown as "12-34".
  EXPECT_EQ(properties.EditMask(), "00-00;0;_");
  Variant display;
  properties.ConvertToDisplayValue(Variant("1234"), display, true);
  EXPECT_EQ(VarToStr(display), "12-34");
  // The suggestion is written as a standard mask and would mean something else as a regular
  // expression, so the other kind ignores it and the properties are unmasked.
  properties.SetMaskKind(emkRegExpr);
  EXPECT_EQ(properties.EditMask(), "");
  EXPECT_FALSE(properties.IsMasked());
}

TEST(MaskEditPropertiesTest, AStoredMaskThatDoesNotCompileShowsPlainTextAndFailsValidation) {
  TlxMaskEditProperties properties(nullptr);
  properties.SetMaskKind(emkRegExpr);
  properties.SetStoredEditMask("(\\d");
  EXPECT_FALSE(properties.IsMaskValid());
  Variant display;
  // Both conversions hand the value through unchanged instead of raising, since there is no usable
  // mask to shape it.
  properties.ConvertToDisplayValue(Variant("abc"), display, false);
  EXPECT_EQ(VarToStr(display), "abc");
  std::string text;
  properties.FormatDisplayText(Variant("abc"), text, true);
  EXPECT_EQ(text, "abc");
  Variant value("abc");
  std::string error_text;
  // Starts as false, so the true checked below can only come from the validation.
  bool error = false;
  properties.ValidateDisplayValue(value, error_text, error, nullptr);
  EXPECT_TRUE(error);
  EXPECT_EQ(error_text, "The edit value is invalid");

  TlxMaskEditModel edit(properties);
  // The letter would not fit a digit mask even if this one compiled; it stays because the model
  // treats the text as unmasked.
  edit.Type(u"x1");
  EXPECT_EQ(Utf16ToUtf8(edit.Text()), "x1") << "typed plainly, nothing lost";
}

// Unfocused, a standard mask with flag 0 shows "12" as the digits and two spaces, without the
// literal; AlwaysShowBlanksAndLiterals brings back "12/__". A regular expression drops what does
// not fit, so "12a4" gives "124". With focus, "(123" gets its forced ")", while "(12" still lacks
// a digit and stays as it is.
TEST(MaskEditPropertiesTest, DisplayConversionByKindAndFocus) {
  struct Case {
    TlxEditMaskKind kind;
    const char* mask;
    bool always_show;
    bool focused;
    const char* value;
    const char* expected;
  } cases[] = {
      {emkStandard, "00/00;1;_", false, true, "1234", "12/34"},
      {emkStandard, "00/00;0;_", false, false, "12", "12  "},
      {emkStandard, "00/00;0;_", true, false, "12", "12/__"},
      {emkRegExpr, "\\d{3}", false, false, "12a4", "124"},
      {emkRegExprEx, "'(' \\d\\d\\d ')'", false, false, "(12", "(12"},
      {emkRegExprEx, "'(' \\d\\d\\d ')'", false, true, "(123", "(123)"},
  };
  for (const Case& c : cases) {
    TlxMaskEditProperties properties(nullptr);
    properties.SetMaskKind(c.kind);
    properties.SetEditMask(c.mask);
    properties.SetAlwaysShowBlanksAndLiterals(c.always_show);
    Variant display;
    properties.ConvertToDisplayValue(Variant(c.value), display, c.focused);
    EXPECT_EQ(VarToStr(display), c.expected) << c.mask << " " << c.value;
  }
}

// The edit's direct conversion of its value must show exactly what the
// general display conversion shows, whatever the kind and the value.
TEST(MaskEditPropertiesTest, EditingTextIsTheFocusedDisplayValue) {
  struct Case {
    TlxEditMaskKind kind;
    const char* mask;
    Variant value;
  } cases[] = {
      {emkStandard, "00/00;1;_", Variant("1234")},
      {emkStandard, "00/00;1;_", Variant("")},
      {emkStandard, ">LL-0000;1;_", Variant("ab-12")},
      {emkStandard, "", Variant("plain")},
      {emkRegExpr, "\\d{3}", Variant("12a4")},
      {emkRegExpr, "\\d{3}", Variant(42)},
      {emkRegExprEx, "'(' \\d\\d\\d ')'", Variant("")},
      {emkRegExprEx, "'(' \\d\\d\\d ')'", Variant("(123")},
      {emkRegExprEx, "\\d\\d/\\d\\d", Variant("1203")},
      {emkRegExprEx, ".*", Variant(u"a\U0001D11Eb")},
      // Only the first half of the pair fits: a lone surrogate is shown.
      {emkRegExprEx, ". 'x'", Variant(u"\U0001D11E")},
  };
  // Makes the slash a full stop in both conversions, so "1203" is shown as "12.03" and the
  // comparison covers separators that depend on the locale.
  TScopedLocale german("de-DE");
  for (const Case& c : cases) {
    TlxMaskEditProperties properties(nullptr);
    properties.SetMaskKind(c.kind);
    properties.SetEditMask(c.mask);
    Variant display;
    properties.EditValueToDisplayValue(c.value, true, display);
    // A marker for the case where the direct conversion declines: it must then return false and
    // leave the caller's string untouched.
    std::u16string text = u"unchanged";
    if (properties.EditValueToEditingText(c.value, text))
      EXPECT_EQ(text, Utf8ToUtf16(VarToStr(display))) << c.mask << " " << VarToStr(c.value);
    else
      EXPECT_EQ(text, u"unchanged") << c.mask;
  }
}

// The text of an empty value is kept between edits that clear: it must
// follow every change of the locale, the kind, the mask and the case, as
// the general display conversion does. One properties object goes through
// the steps in order, each checked with empty values of several types.
TEST(MaskEditPropertiesTest, TheEmptyValuesTextFollowsLocaleKindMaskAndCase) {
  // Each expected text is what the mask produces with nothing typed: the forced beginning, or the
  // blanks and literals of a standard mask. A mask that starts with a digit forces nothing, nor
  // does the plain regular-expression kind, so both give an empty text.
  struct Step {
    const char* locale;
    TlxEditMaskKind kind;
    const char* mask;
    bool case_insensitive;
    const char16_t* expected;
  } steps[] = {
      {"de-DE", emkRegExprEx, "/ \\d\\d", false, u"."},    {"en-US", emkRegExprEx, "/ \\d\\d", false, u"/"},
      {"de-DE", emkRegExprEx, "/ \\d\\d", false, u"."},    {"de-DE", emkRegExprEx, ": \\d", false, u":"},
      {"de-DE", emkRegExprEx, "'ab' \\d", false, u"ab"},   {"de-DE", emkRegExprEx, "'ab' \\d", true, u"ab"},
      {"de-DE", emkRegExprEx, "\\d 'ab'", true, u""},      {"de-DE", emkRegExpr, "'ab' \\d", true, u""},
      {"de-DE", emkStandard, "00/00;1;_", true, u"__.__"}, {"en-US", emkStandard, "00:00;1;*", true, u"**:**"},
      {"en-US", emkRegExprEx, "/ \\d\\d", true, u"/"},
  };
  // An empty narrow string, a null and an empty wide string must all lead to the same text.
  const Variant empty_values[] = {Variant(""), Variant::Null(), Variant(std::u16string())};
  TlxMaskEditProperties properties(nullptr);
  std::optional<TScopedLocale> locale;
  // The first three steps differ in the locale alone and expect ".", "/" and "." again, so a kept
  // text that ignored the locale would fail at the second step.
  for (const Step& step : steps) {
    // The previous locale scope ends before the next one begins, so the scopes do not overlap.
    locale.reset();
    locale.emplace(step.locale);
    properties.SetMaskKind(step.kind);
    properties.SetEditMask(step.mask);
    properties.SetCaseInsensitive(step.case_insensitive);
    for (const Variant& value : empty_values) {
      Variant display;
      properties.EditValueToDisplayValue(value, true, display);
      std::u16string text = u"unchanged";
      // The direct conversion may decline other values, but it has to handle each of these empty
      // ones; a refusal ends the test, as there would be no text to compare.
      ASSERT_TRUE(properties.EditValueToEditingText(value, text)) << step.mask;
      EXPECT_EQ(text, Utf8ToUtf16(VarToStr(display))) << step.locale << " " << step.mask;
      EXPECT_EQ(text, step.expected) << step.locale << " " << step.mask;
    }
  }
}

TEST(MaskEditPropertiesTest, ShiftDeleteWithoutASelectionIsABackspace) {
  MaskedEdit masked(emkRegExpr, "\\d+");
  masked.edit.Type(u"123");
  // The second argument is the Shift state. Typing left the caret at the end, so the 3 can only
  // have been removed by working to the left.
  masked.edit.KeyDown(kLxMaskKeyDelete, true);
  EXPECT_EQ(masked.Text(), "12");
}

}  // namespace mask_mode_test
