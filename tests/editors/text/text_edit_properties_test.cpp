/*
 * Checks how text edit properties turn edit values into display text and back into accepted
 * values, and how their settings are stored, copied and reported. Small subclasses stand in for
 * numeric kinds, currency fields and list styles by overriding single virtual methods. Number
 * texts depend on the regional settings, so those tests hold a TScopedLocale while they convert.
 * Tests that count or inspect notifications install an owner-changed handler first and then change
 * a setting.
 */
#include "editors/text/text_edit_properties.h"

#include <gtest/gtest.h>

#include <string>

#include "data/storage/variant_utils.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/property.h"

namespace text_edit_properties_test {

// A numeric kind as the spin and currency kinds are: formats apply, and
// thousand separators show while editing when asked for.
class NumericProperties : public TlxCustomTextEditProperties {
 public:
  using TlxCustomTextEditProperties::TlxCustomTextEditProperties;
  bool IsNumericValue() const override { return true; }
  // The parameter is ignored, so the answer is the same whether or not the display is being
  // refreshed.
  bool ShowsThousandSeparators(bool /*refreshing_display*/) const override { return separators; }
  bool separators = false;
};

// A provider of a currency field.
class CurrencyProvider : public TlxCustomEditDefaultValuesProvider {
 public:
  using TlxCustomEditDefaultValuesProvider::TlxCustomEditDefaultValuesProvider;
  bool HoldsCurrencyValue() const override { return true; }
};

// The handler keeps the address of this counter, so a counter must stay where it was built for as
// long as the properties can still report changes.
struct ChangeCounter {
  explicit ChangeCounter(TlxCustomEditProperties& properties) {
    properties.SetOwnerChangedHandler([this](TlxCustomEditProperties*) { ++calls; });
  }
  int calls = 0;
};

enum class Kind { kText, kNumeric };

struct ConversionCase {
  const char* name;
  const char* locale;
  Kind kind;
  Variant value;
  bool focused;
  const char* display_format;  // nullptr: not assigned
  const char* edit_format;     // nullptr: not assigned
  bool use_display_format_when_editing;
  bool separators;
  bool currency_provider;
  const char* expected;
};

// Builds both kinds, picks the one the case names and returns the display value as text. The
// locale comes first so that it is in force for the whole conversion.
std::string Convert(const ConversionCase& c) {
  TScopedLocale locale(c.locale);
  NumericProperties numeric(nullptr);
  TlxTextEditProperties text(nullptr);
  CurrencyProvider provider(nullptr);
  // The cast gives both branches the same base type, so the reference binds to the chosen object
  // itself and not to a copy.
  TlxCustomTextEditProperties& properties =
      c.kind == Kind::kNumeric ? static_cast<TlxCustomTextEditProperties&>(numeric) : text;
  numeric.separators = c.separators;
  // A missing format skips the setter, because setting even an empty text marks the format as
  // assigned.
  if (c.display_format != nullptr)
    properties.SetDisplayFormat(c.display_format);
  if (c.edit_format != nullptr)
    properties.SetEditFormat(c.edit_format);
  properties.SetUseDisplayFormatWhenEditing(c.use_display_format_when_editing);
  if (c.currency_provider)
    properties.SetDefaultValuesProvider(&provider);
  Variant display;
  properties.EditValueToDisplayValue(c.value, c.focused, display);
  return VarToStr(display);
}

// The text kind ignores formats and shows Null and arrays as empty. A numeric kind without focus
// uses only the display format, so 1234567.5 without one stays plain even when separators are
// asked for. With focus the edit format decides: 1234.56 under "0.0" gives 1234.6 although
// "#,##0.00" is set for display. A focused currency field without formats shows two decimals and
// no separators, so 1234.5 reads "1234,50" in German.
TEST(TextEditPropertiesTest, ConvertsEditValuesToDisplayValuesByKindFocusAndFormat) {
  const Variant pair = lxMakeVariantPair(Variant(1), Variant(2));
  const ConversionCase cases[] = {
      {"text kind: Null", "en-US", Kind::kText, Variant::Null(), false, nullptr, nullptr, false, false, false, ""},
      {"text kind: array", "en-US", Kind::kText, pair, false, nullptr, nullptr, false, false, false, ""},
      {"text kind: integer", "en-US", Kind::kText, Variant(42), true, nullptr, nullptr, false, false, false, "42"},
      {"text kind ignores formats", "en-US", Kind::kText, Variant(1234.5), false, "0.00", nullptr, false, false, false,
       "1234.5"},
      {"numeric: Null", "en-US", Kind::kNumeric, Variant::Null(), false, "0.00", nullptr, false, false, false, ""},
      {"numeric: empty text", "en-US", Kind::kNumeric, Variant(""), true, nullptr, nullptr, false, true, false, ""},
      {"unfocused without format", "en-US", Kind::kNumeric, Variant(1234567.5), false, nullptr, nullptr, false, true,
       false, "1234567.5"},
      {"unfocused display format", "en-US", Kind::kNumeric, Variant(1234567.5), false, "#,##0.00", nullptr, false,
       false, false, "1,234,567.50"},
      {"unfocused display format, German", "de-DE", Kind::kNumeric, Variant(1234567.5), false, "#,##0.00", nullptr,
       false, false, false, "1.234.567,50"},
      {"unfocused text number", "en-US", Kind::kNumeric, Variant("12.5"), false, "0.000", nullptr, false, false, false,
       "12.500"},
      {"focused with separators", "en-US", Kind::kNumeric, Variant(1234567.5), true, nullptr, nullptr, false, true,
       false, "1,234,567.5"},
      {"focused with separators, German", "de-DE", Kind::kNumeric, Variant(1234567.5), true, nullptr, nullptr, false,
       true, false, "1.234.567,5"},
      {"focused without separators", "en-US", Kind::kNumeric, Variant(-1234567.5), true, nullptr, nullptr, false, false,
       false, "-1234567.5"},
      {"focused ignores the display format", "en-US", Kind::kNumeric, Variant(1234.5), true, "#,##0.00", nullptr, false,
       false, false, "1234.5"},
      {"focused uses it when asked", "en-US", Kind::kNumeric, Variant(1234.5), true, "#,##0.00", nullptr, true, false,
       false, "1,234.50"},
      {"focused edit format", "en-US", Kind::kNumeric, Variant(1234.56), true, "#,##0.00", "0.0", false, false, false,
       "1234.6"},
      {"focused text that is no number", "en-US", Kind::kNumeric, Variant("abc"), true, nullptr, nullptr, false, true,
       false, "abc"},
      {"focused currency field", "en-US", Kind::kNumeric, Variant(12.5), true, nullptr, nullptr, false, false, true,
       "12.50"},
      {"focused currency field, German", "de-DE", Kind::kNumeric, Variant(1234.5), true, nullptr, nullptr, false, true,
       true, "1234,50"},
      {"currency field with a display format", "en-US", Kind::kNumeric, Variant(12.5), true, "0.0", nullptr, true,
       false, true, "12.5"},
  };
  for (const ConversionCase& c : cases)
    EXPECT_EQ(Convert(c), c.expected) << c.name;
}

// Converting and drawing differ on purpose here: ConvertToDisplayValue raises an error for a value
// that is no number, while FormatDisplayText falls back to the plain text so that a cell can still
// show it.
TEST(TextEditPropertiesTest, ANumericKindRefusesValuesThatAreNoNumberButDrawsTheirPlainText) {
  TScopedLocale locale("en-US");
  NumericProperties properties(nullptr);
  Variant display;
  // The catch block exists to compare the message as well as the type. An exception of another
  // type leaves the block and fails the test.
  try {
    properties.ConvertToDisplayValue(lxMakeVariantPair(Variant(1), Variant(2)), display, false);
    // Reached only when the conversion raised nothing.
    ADD_FAILURE() << "an array converted";
  } catch (const EConvertError& error) {
    EXPECT_STREQ(error.what(), "Could not convert to numeric value");
  }
  // A stored text the display format cannot read shows as it is.
  properties.SetDisplayFormat("0.00");
  std::string text;
  properties.FormatDisplayText(Variant("n/a"), text, true);
  EXPECT_EQ(text, "n/a");
  properties.FormatDisplayText(Variant(2.5), text, true);
  EXPECT_EQ(text, "2.50");
}

// The echo gives one mark for each character, not for each byte: "äö" takes four bytes in UTF-8
// but yields two marks. A password character of 0 falls back to the asterisk, and an empty text
// stays empty. Upper-casing leaves ß alone, so the text keeps its number of characters.
TEST(TextEditPropertiesTest, PasswordEchoAndLetterCasePrepareTheDisplayText) {
  TlxTextEditProperties properties(nullptr);
  struct Case {
    TlxEditEchoMode echo;
    char16_t password_char;
    TEditCharCase char_case;
    const char* text;
    const char* expected;
  } cases[] = {
      {eemPassword, 0, ecNormal, "abc", "***"},
      {eemPassword, u'#', ecNormal, "abc", "###"},
      {eemPassword, 0, ecNormal, "", ""},
      {eemPassword, u'•', ecUpperCase, "äö", "••"},
      {eemNormal, 0, ecUpperCase, "straße äb", "STRAßE ÄB"},
      {eemNormal, 0, ecLowerCase, "ÄBC", "äbc"},
  };
  // All cases share one properties object, so each sets all three settings and inherits nothing
  // from the case before.
  for (const Case& c : cases) {
    properties.SetEchoMode(c.echo);
    properties.SetPasswordChar(c.password_char);
    properties.SetCharCase(c.char_case);
    std::string text = c.text;
    properties.PrepareDisplayText(text);
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

// A text kind whose editing style can be set, as the combo boxes do.
class ListStyleProperties : public TlxCustomTextEditProperties {
 public:
  using TlxCustomTextEditProperties::TlxCustomTextEditProperties;
  // Reads the field at each call, so a test can switch the style between checks on the same
  // object.
  TlxTextEditingStyle GetEditingStyle() const override { return style; }
  TlxTextEditingStyle style = tesFreeText;
};

// Items match without regard to case, but the stored text is the typed one and not the item's:
// "two" matches "Two" and stays "two". The letter case setting is then applied, so "one" is stored
// as "ONE". An empty text passes for a fixed list though no item is empty, and free text needs no
// item at all.
TEST(TextEditPropertiesTest, ListStylesAcceptOnlyLookupItemsAndCaseConvertWhatTheyAccept) {
  ListStyleProperties properties(nullptr);
  properties.LookupItems()->Add("One");
  properties.LookupItems()->Add("Two");
  struct Case {
    TlxTextEditingStyle style;
    TEditCharCase char_case;
    const char* typed;
    bool accepted;
    const char* stored;
  } cases[] = {
      {tesListText, ecNormal, "two", true, "two"},
      {tesListText, ecNormal, "Three", false, "Three"},
      {tesFixedList, ecNormal, "", true, ""},
      {tesFixedList, ecUpperCase, "one", true, "ONE"},
      {tesFreeText, ecUpperCase, "Three", true, "THREE"},
      {tesFreeText, ecLowerCase, "ÄÖ", true, "äö"},
  };
  for (const Case& c : cases) {
    properties.style = c.style;
    properties.SetCharCase(c.char_case);
    // The check may rewrite the value in place, which is why it is a local variable whose content
    // is compared afterwards.
    Variant value(c.typed);
    EXPECT_EQ(properties.IsNewTextAcceptable(value, true), c.accepted) << c.typed;
    EXPECT_EQ(VarToStr(value), c.stored) << c.typed;
  }
  // Values that are no text are always valid.
  Variant number(5);
  // The loop ends with free text, which accepts anything typed; the list style is put back so that
  // 5, which is no item, meets the stricter rule.
  properties.style = tesListText;
  EXPECT_TRUE(properties.IsEditValueValid(number, false));
}

// A bound counts once it is assigned, whatever its number, and both ends belong to the range: 0
// and 100 pass, -1 and 101 fail. Two assigned but equal bounds switch the check off, so 5 passes
// with both at 10.
TEST(TextEditPropertiesTest, BoundsApplyByWhichValuesAreAssigned) {
  struct Case {
    const char* name;
    bool min_assigned;
    double min;
    bool max_assigned;
    double max;
    double value;
    bool fails;
  } cases[] = {
      {"only minimum, below", true, 10, false, 0, 5, true},
      {"only minimum, at it", true, 10, false, 0, 10, false},
      {"only minimum, far above", true, 10, false, 0, 1000, false},
      {"equal bounds are no range", true, 10, true, 10, 5, false},
      {"range, below", true, 0, true, 100, -1, true},
      {"range, above", true, 0, true, 100, 101, true},
      {"range, lower end", true, 0, true, 100, 0, false},
      {"range, upper end", true, 0, true, 100, 100, false},
      {"only maximum, above", false, 0, true, 50, 51, true},
      {"none assigned", false, 0, false, 0, -1e9, false},
  };
  for (const Case& c : cases) {
    // Each case needs fresh properties, since a bound assigned by an earlier case would still
    // count.
    NumericProperties properties(nullptr);
    // Where the flag is false, the 0 in the table is only a filler. Setting it would create a real
    // bound, and -1e9 in the last case would then fail.
    if (c.min_assigned)
      properties.SetMinValue(c.min);
    if (c.max_assigned)
      properties.SetMaxValue(c.max);
    Variant display(c.value);
    std::string error_text;
    bool error = false;
    properties.ValidateDisplayValue(display, error_text, error, nullptr);
    EXPECT_EQ(error, c.fails) << c.name;
    if (c.fails) {
      EXPECT_EQ(error_text, "Value out of bounds") << c.name;
    }
  }
}

// Only the digits before the decimal separator are grouped; sign, blanks, fraction and exponent
// stay as they are. Separators already present are dropped first, so "1,2,3,4.5" becomes "1,234.5"
// and a text can be passed through repeatedly while it is edited.
TEST(TextEditPropertiesTest, ThousandSeparatorsKeepBlanksSignAndExponent) {
  struct Case {
    const char* locale;
    const char* text;
    const char* expected;
  } cases[] = {
      {"en-US", "1234567", "1,234,567"},
      {"en-US", "-1234", "-1,234"},
      {"en-US", "123", "123"},
      {"en-US", "  12345.67E3 ", "  12,345.67E3 "},
      {"en-US", "1,2,3,4.5", "1,234.5"},
      {"en-US", "1234567.123456", "1,234,567.123456"},
      {"en-US", "   ", "   "},
      {"en-US", "", ""},
      {"de-DE", "1234567,5", "1.234.567,5"},
      {"de-DE", "-12345e-2", "-12.345e-2"},
  };
  for (const Case& c : cases) {
    // The locale decides both which sign is read as the decimal separator and which one is
    // inserted, so it must be in place before the call.
    TScopedLocale locale(c.locale);
    std::string text = c.text;
    lxInsertThousandSeparators(text);
    EXPECT_EQ(text, c.expected) << c.locale << " '" << c.text << "'";
  }
  TScopedLocale locale("de-DE");
  // The point is accepted as the German thousand separator and the comma as the decimal one. An
  // empty text does not count as a number.
  EXPECT_TRUE(lxIsNumberText("1.234,5"));
  EXPECT_FALSE(lxIsNumberText(""));
  EXPECT_FALSE(lxIsNumberText("12a"));
}

// The view style is a combined view of two settings, the buttons' view style and the hidden
// cursor. Hiding the cursor also turns editing off and stops the edit value from being restorable.
TEST(TextEditPropertiesTest, ViewStyleMapsOntoButtonsViewStyleAndHideCursor) {
  TlxTextEditProperties properties(nullptr);
  ChangeCounter counter(properties);
  properties.SetHideCursor(true);
  EXPECT_EQ(properties.ViewStyle(), vsHideCursor);
  EXPECT_EQ(properties.GetEditingStyle(), tesNoEditing);
  EXPECT_FALSE(properties.CanRestoreEditValue());

  // Drops the calls made by the set-up above, so that the next check counts only the view style
  // change.
  counter.calls = 0;
  properties.SetViewStyle(vsButtonsOnly);
  // One assignment covers both underlying settings, yet the owner must hear of it only once.
  EXPECT_EQ(counter.calls, 1);
  EXPECT_EQ(properties.ButtonsViewStyle(), 1);
  EXPECT_TRUE(properties.HideCursor());
  properties.SetViewStyle(vsButtonsAutoWidth);
  EXPECT_EQ(properties.ViewStyle(), vsButtonsAutoWidth);
  // Going back to normal must reset both settings; a hidden cursor left behind would make
  // ViewStyle report vsHideCursor again.
  properties.SetViewStyle(vsNormal);
  EXPECT_EQ(properties.ButtonsViewStyle(), 0);
  EXPECT_FALSE(properties.HideCursor());
  EXPECT_EQ(properties.ViewStyle(), vsNormal);
}

// Being assigned is kept apart from the value. A negative limit is stored as 0, the same value as
// the default, and still counts as assigned.
TEST(TextEditPropertiesTest, MaxLengthAndFormatsAreStoredOnlyWhenAssigned) {
  TlxTextEditProperties properties(nullptr);
  int max_length_changes = 0;
  struct Recording : TlxTextEditProperties {
    using TlxTextEditProperties::TlxTextEditProperties;
    // Counts through a pointer into the test's own variable, so the pointer has to be set before
    // the first change of the limit.
    void MaxLengthChanged() override { ++*count; }
    int* count = nullptr;
  } recording(nullptr);
  recording.count = &max_length_changes;

  EXPECT_EQ(properties.MaxLength(), 0);
  EXPECT_FALSE(properties.MaxLengthNeedsStoring());
  properties.SetMaxLength(-5);
  EXPECT_EQ(properties.MaxLength(), 0);
  EXPECT_TRUE(properties.AssignedTextValues()->MaxLength());

  recording.SetMaxLength(4);
  // Setting the same limit again is no change. Clearing the assigned flag below is one, because
  // the limit falls back from 4 to 0.
  recording.SetMaxLength(4);
  EXPECT_EQ(max_length_changes, 1);
  recording.AssignedTextValues()->SetMaxLength(false);
  EXPECT_EQ(max_length_changes, 2);
  EXPECT_EQ(recording.MaxLength(), 0);

  // The flag is stored only while the text is empty; a text marks it.
  properties.SetDisplayFormat("");
  EXPECT_TRUE(properties.AssignedTextValues()->DisplayFormat());
  EXPECT_FALSE(properties.AssignedTextValues()->DisplayFormatNeedsStoring())
      << "the text kind does not publish DisplayFormat";
  // Stands for loading the flag from a stream, which must be able to take back what the setter
  // marked.
  properties.ReadIsDisplayFormatAssigned(false);
  EXPECT_FALSE(properties.AssignedTextValues()->DisplayFormat());

  // The streaming rule is reached through the property table by name, so this also covers the
  // registration. The earlier limit of -5 makes the property stored although it reads 0; fresh
  // properties store nothing.
  const TPropInfo* max_length = TlxTextEditProperties::kClass.Properties().Find("MaxLength");
  ASSERT_NE(max_length, nullptr);
  ASSERT_TRUE(max_length->Stored);
  EXPECT_TRUE(max_length->Stored(properties));
  EXPECT_FALSE(max_length->Stored(TlxTextEditProperties(nullptr)));
}

// Assign makes the target match the source, including what the source has not assigned: the
// target's own "0.00" is lost because the source has no display format. The whole copy reports a
// single change.
TEST(TextEditPropertiesTest, CopyingTakesSettingsItemsAndOnlyAssignedFormats) {
  TlxTextEditProperties source(nullptr);
  source.SetCharCase(ecUpperCase);
  source.SetEchoMode(eemPassword);
  source.SetPasswordChar(u'#');
  source.SetMaxLength(7);
  source.SetEditFormat("0.0");
  source.LookupItems()->Add("b");
  source.LookupItems()->Add("a");
  source.SetLookupItemsSorted(true);
  source.SetImmediateUpdateText(true);

  TlxTextEditProperties target(nullptr);
  target.SetDisplayFormat("0.00");
  // Attached after the target's own format is set, so that only Assign is counted.
  ChangeCounter counter(target);
  target.Assign(&source);
  EXPECT_EQ(counter.calls, 1);
  EXPECT_EQ(target.CharCase(), ecUpperCase);
  EXPECT_EQ(target.EchoMode(), eemPassword);
  EXPECT_EQ(target.PasswordChar(), u'#');
  EXPECT_EQ(target.MaxLength(), 7);
  EXPECT_TRUE(target.AssignedTextValues()->EditFormat());
  EXPECT_FALSE(target.AssignedTextValues()->DisplayFormat());
  EXPECT_EQ(target.DisplayFormat(), "");
  EXPECT_TRUE(target.ImmediateUpdateText());
  ASSERT_EQ(target.LookupItems()->Count(), 2);
  EXPECT_TRUE(target.LookupItemsSorted());
  // The items were added as "b" and "a"; finding "a" first shows that the sorted order was carried
  // over.
  EXPECT_EQ(target.LookupItems()->Line(0), "a");
}

// Both values are turned into display text before they are compared. That makes "abc" and "ABC"
// equal once the letter case is upper, and the number 5 equal to the text "5".
TEST(TextEditPropertiesTest, EqualityComparesPreparedDisplayTexts) {
  TlxTextEditProperties properties(nullptr);
  EXPECT_FALSE(properties.EditValuesEqual(Variant("abc"), Variant("ABC")));
  properties.SetCharCase(ecUpperCase);
  EXPECT_TRUE(properties.EditValuesEqual(Variant("abc"), Variant("ABC")));
  EXPECT_TRUE(properties.EditValuesEqual(Variant(5), Variant("5")));
}

// Entering the scoped locale sends a regional change to the properties, which notify their owner.
// IsFormatChanging is true only during that notification, so the handler has to read it while it
// runs.
TEST(TextEditPropertiesTest, ARegionalChangeReachesTheOwnerMarkedAsAFormatChange) {
  TlxTextEditProperties properties(nullptr);
  bool seen_as_format_change = false;
  properties.SetOwnerChangedHandler([&](TlxCustomEditProperties* changed) {
    // The handler receives the base type; the cast holds because it is installed only on text edit
    // properties.
    seen_as_format_change = static_cast<TlxCustomTextEditProperties*>(changed)->IsFormatChanging();
  });
  {
    TScopedLocale locale("de-DE");
    EXPECT_TRUE(seen_as_format_change);
  }
  EXPECT_FALSE(properties.IsFormatChanging());
  properties.SetOEMConvert(true);
  // The recorded flag was true inside the block, and only a new notification can change it. False
  // therefore shows both that this setting was reported and that it was not marked as a format
  // change.
  EXPECT_FALSE(seen_as_format_change);
}

// The incremental search setting governs free text, but a fixed list looks up incrementally even
// with the setting off.
TEST(TextEditPropertiesTest, IncrementalLookupAndCapabilities) {
  ListStyleProperties properties(nullptr);
  EXPECT_TRUE(properties.IsIncrementalLookupActive());
  properties.SetIncrementalSearch(false);
  EXPECT_FALSE(properties.IsIncrementalLookupActive());
  properties.style = tesFixedList;
  EXPECT_TRUE(properties.IsIncrementalLookupActive());
  // Masking first demands every bit of the mask and leaves other capability bits free to be set or
  // not.
  EXPECT_EQ(properties.GetEditCapabilities() & 0x15Eu, 0x15Eu);
}

}  // namespace text_edit_properties_test
