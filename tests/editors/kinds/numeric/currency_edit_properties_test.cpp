/*
 * Checks the currency editor's rules through its properties and free functions, without a window.
 * Values become display text by focus, format and null settings; typed text goes the other way
 * through a parser that drops thousand separators and refuses what a double cannot hold; and
 * single characters are checked against the text they would produce. Further tests cover
 * validation, bounds, copying, the helper for filter operands and the registration of the module.
 * Most tests change the fixture's one properties object step by step, so the order of the setters
 * matters within a test.
 */
#include "editors/kinds/numeric/currency_edit_properties.h"

#include <gtest/gtest.h>

#include <cmath>

#include "editors/core/edit_strings.h"
#include "platform/rtl/locale.h"

namespace currency_edit_properties_test {

class CurrencyEditPropertiesTest : public ::testing::Test {
 protected:
  // Declared before the properties, so the locale is in force when they are created and until they
  // are gone.
  TScopedLocale german_{"de-DE"};
  TlxCurrencyEditProperties properties{nullptr};

  // Returns the display value as text, unfocused unless told otherwise, since most formats apply
  // only then.
  std::string Display(const Variant& value, bool focused = false) {
    Variant display;
    properties.ConvertToDisplayValue(value, display, focused);
    return VarToStr(display);
  }
};

TEST_F(CurrencyEditPropertiesTest, FileListSizesShowGroupedWithUpToThreeDecimals) {
  // The comma in the format asks for grouping and each # for an optional decimal, so 1536.5 shows
  // no trailing zeros and 0.1235 rounds to 0,124. The signs shown come from the locale, not from
  // the format.
  properties.SetDisplayFormat("0,.###");
  const struct {
    double size;
    const char* text;
  } cases[] = {{1234567, "1.234.567"}, {1536.5, "1.536,5"},    {0, "0"}, {999, "999"}, {1000, "1.000"},
               {0.1235, "0,124"},      {-2500.25, "-2.500,25"}};
  for (const auto& c : cases)
    EXPECT_EQ(Display(Variant(c.size)), c.text) << c.size;
  // The grid's path, which never raises.
  std::string text;
  properties.FormatDisplayText(Variant(1234567.0), text, true);
  EXPECT_EQ(text, "1.234.567");
}

TEST_F(CurrencyEditPropertiesTest, TheParserDropsSeparatorsAndKeepsToTheDoubleRange) {
  // Separators are dropped wherever they stand: 1.2.3 reads 123, and a lone dot leaves an empty
  // text, which is 0. The range is strict at both ends: 4e-324 is refused instead of being rounded
  // to the smallest double, while 0e999 passes because zero stays zero under any exponent.
  const struct {
    const char* text;
    bool ok;
    double number;
  } cases[] = {
      {"", true, 0},         {"1.234,5", true, 1234.5}, {"1.2.3", true, 123},       {"-12,25", true, -12.25},
      {"1,5E3", true, 1500}, {"0e999", true, 0},        {"1,7e308", true, 1.7e308}, {"5e-324", true, 5e-324},
      {"1e400", false, 0},   {"1,8e308", false, 0},     {"4e-324", false, 0},       {"1e-400", false, 0},
      {"-", false, 0},       {"abc", false, 0},         {"1,2,3", false, 0},        {"1e", false, 0},
      {".", true, 0},
  };
  for (const auto& c : cases) {
    // Starts at 42 so that the check below proves the parser writes 0 even when it fails.
    double number = 42;
    EXPECT_EQ(TlxCustomCurrencyEditProperties::TryParseCurrencyText(c.text, number), c.ok) << c.text;
    EXPECT_EQ(number, c.number) << c.text;
  }
}

TEST_F(CurrencyEditPropertiesTest, BlankAndUnreadableValuesShowByFocusAndNullable) {
  properties.SetNullString("(leer)");
  EXPECT_EQ(Display(Variant::Null()), "(leer)");
  EXPECT_EQ(Display(Variant(std::string())), "(leer)");
  // With the focus the null text gives way to an empty one, so that it is not edited as if it were
  // a number.
  EXPECT_EQ(Display(Variant::Null(), true), "");
  // Once null is not allowed it displays as the number 0 in the display format, and the null text
  // no longer counts.
  properties.SetNullable(false);
  properties.SetDisplayFormat("0.00");
  EXPECT_EQ(Display(Variant::Null()), "0,00");
  // A stored text that is no number shows as it is, or empty while editing.
  EXPECT_EQ(Display(Variant("abc")), "abc");
  EXPECT_EQ(Display(Variant("abc"), true), "");
}

TEST_F(CurrencyEditPropertiesTest, TheDisplayFormatDefaultsToTheRegionalCurrencyFormat) {
  std::string format;
  properties.GetDefaultDisplayFormat(format);
  EXPECT_FALSE(format.empty());
  EXPECT_EQ(properties.DisplayFormat(), format);
  // The regional format decides where the currency sign stands, so the test searches for the
  // number inside the text instead of comparing the whole.
  EXPECT_NE(Display(Variant(1234.5)).find("1.234,50"), std::string::npos) << Display(Variant(1234.5));
}

TEST_F(CurrencyEditPropertiesTest, TypedTextBecomesANumberNullOrZero) {
  properties.SetNullString("n/a");
  // With nullable set, empty text, the null text and unreadable text all become null. Without it
  // they become a zero of the currency type, while readable text gives a double, which is why the
  // types are compared too.
  const struct {
    const char* text;
    bool nullable;
    Variant value;
  } cases[] = {
      {"12,5", true, Variant(12.5)},     {"", true, Variant::Null()},      {"n/a", true, Variant::Null()},
      {"x", true, Variant::Null()},      {"", false, Variant(Currency())}, {"1e400", false, Variant(Currency())},
      {"1.000", false, Variant(1000.0)},
  };
  for (const auto& c : cases) {
    properties.SetNullable(c.nullable);
    const Variant value = lxCurrencyTextToEditValue(properties, c.text);
    EXPECT_EQ(value.Type(), c.value.Type()) << c.text;
    // A null has no number to compare, so for those rows the matching type is the whole check.
    if (!value.IsNull()) {
      EXPECT_EQ(value.AsDouble(), c.value.AsDouble()) << c.text;
    }
  }
}

TEST_F(CurrencyEditPropertiesTest, ValueReadsStringsThroughTheCurrencyParser) {
  EXPECT_EQ(lxCurrencyValueOf(Variant("1e20")), 1e20);
  // Stored strings may contain thousand separators, as the same parser reads them; what it refuses
  // counts as 0.
  EXPECT_EQ(lxCurrencyValueOf(Variant("1.234,5")), 1234.5);
  EXPECT_EQ(lxCurrencyValueOf(Variant("letters")), 0);
  EXPECT_EQ(lxCurrencyValueOf(Variant::Null()), 0);
  EXPECT_EQ(lxCurrencyValueOf(Variant(int32_t{7})), 7);
}

TEST_F(CurrencyEditPropertiesTest, TypedCharactersPassTheDecimalsCheck) {
  properties.SetDecimalPlaces(2);
  // The character replaces length characters from start, and the resulting text must parse and
  // keep to two decimals. In 1,23 a 4 at the end is refused, but over the 3 it gives 1,24. A lone
  // minus is let through although it does not parse, or no negative number could be typed.
  const struct {
    const char* text;
    size_t start;
    size_t length;
    char16_t ch;
    bool accepted;
  } cases[] = {
      {"1,23", 4, 0, u'4', false},                             // a third decimal
      {"1,23", 3, 1, u'4', true},                              // replaces one
      {"1,5E1", 5, 0, u'0', true},                             // exponent digits do not count
      {"", 0, 0, u'-', true},                                  // a lone minus may start a number
      {"1", 1, 0, u'e', false},                                // "1e" does not parse
      {"12", 2, 0, u',', true},    {"12", 2, 0, u'.', false},  // the thousand separator, not allowed here
      {"12", 2, 0, u'x', false},   {"5", 0, 1, u'-', true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(lxCurrencyEditAcceptsChar(properties, c.text, c.start, c.length, c.ch), c.accepted)
        << c.text << " + " << static_cast<char>(c.ch);
  properties.SetUseThousandSeparator(true);
  // The dot is now accepted because the properties allow separators; the text and position are the
  // same as in the refused row.
  EXPECT_TRUE(lxCurrencyEditAcceptsChar(properties, "12", 2, 0, u'.'));
}

TEST_F(CurrencyEditPropertiesTest, TypedSeparatorsMapToTheDecimalSeparator) {
  EXPECT_EQ(lxCurrencyEditMapKey(properties, u'.'), u',');
  EXPECT_EQ(lxCurrencyEditMapKey(properties, u','), u',');
  EXPECT_EQ(lxCurrencyEditMapKey(properties, u'7'), u'7');
  // With separators in use the dot must stay a dot, otherwise none could be typed. Without them it
  // is just another way to enter the comma.
  properties.SetUseThousandSeparator(true);
  EXPECT_EQ(lxCurrencyEditMapKey(properties, u'.'), u'.');
}

TEST_F(CurrencyEditPropertiesTest, DecimalPlacesFollowTheRegionUntilAssigned) {
  EXPECT_EQ(properties.DecimalPlaces(), UserLocale().Settings().CurrencyDecimals);
  EXPECT_FALSE(properties.DecimalPlacesNeedsStoring());
  properties.SetDecimalPlaces(4);
  EXPECT_EQ(properties.DecimalPlaces(), 4);
  EXPECT_TRUE(properties.DecimalPlacesNeedsStoring());
  // Forgets that the places were assigned, so the 4 gives way to the region's number again.
  properties.AssignedCurrencyValues()->RestoreDefaults();
  EXPECT_EQ(properties.DecimalPlaces(), UserLocale().Settings().CurrencyDecimals);
}

TEST_F(CurrencyEditPropertiesTest, ValuesAreClampedToTheBoundsThatApply) {
  properties.SetMinValue(10);
  properties.SetMaxValue(20);
  // A value outside moves to the nearer bound, 5 to 10 and 25 to 20, and one inside is left alone.
  EXPECT_EQ(lxClampCurrencyValue(properties, 5), 10);
  EXPECT_EQ(lxClampCurrencyValue(properties, 25), 20);
  EXPECT_EQ(lxClampCurrencyValue(properties, 15), 15);
}

TEST_F(CurrencyEditPropertiesTest, ValidationRefusesTextThatDoesNotParse) {
  // Three kinds of failure: letters, a number beyond the double range, and a minus without digits,
  // which typing allows but validation does not.
  for (const char* text : {"abc", "1e400", "-"}) {
    Variant display(text);
    std::string error_text;
    // Reset for each text, so an error from the row before cannot make the next one pass.
    bool error = false;
    properties.ValidateDisplayValue(display, error_text, error, nullptr);
    EXPECT_TRUE(error) << text;
    EXPECT_FALSE(error_text.empty()) << text;
  }
  // The separator is accepted here even though UseThousandSeparator is off; that setting governs
  // typing, not validation.
  Variant display("1.234,5");
  std::string error_text;
  bool error = false;
  properties.ValidateDisplayValue(display, error_text, error, nullptr);
  EXPECT_FALSE(error);
}

TEST_F(CurrencyEditPropertiesTest, FocusedTextMustParseAndIsTrimmed) {
  Variant value("  12,5 ");
  EXPECT_TRUE(properties.IsNewTextAcceptable(value, true));
  // The check also rewrites its argument, so the caller goes on with the trimmed text.
  EXPECT_EQ(value.AsString(), "12,5");
  Variant bad("12x");
  EXPECT_FALSE(properties.IsNewTextAcceptable(bad, true));
  // Without the focus the same text is accepted unread.
  EXPECT_TRUE(properties.IsNewTextAcceptable(bad, false));
}

TEST_F(CurrencyEditPropertiesTest, AssignCopiesTheCurrencySettings) {
  // Each setting differs from its default, so a value that Assign missed would show.
  TlxCurrencyEditProperties source(nullptr);
  source.SetDecimalPlaces(3);
  source.SetNullable(false);
  source.SetNullString("-");
  source.SetUseThousandSeparator(true);
  properties.Assign(&source);
  EXPECT_EQ(properties.DecimalPlaces(), 3);
  // Assign also carries over that the places were assigned, not just their number.
  EXPECT_TRUE(properties.DecimalPlacesNeedsStoring());
  EXPECT_FALSE(properties.Nullable());
  EXPECT_EQ(properties.NullString(), "-");
  EXPECT_TRUE(properties.UseThousandSeparator());
  EXPECT_TRUE(properties.ShowsThousandSeparators(false));
  EXPECT_FALSE(properties.ShowsThousandSeparators(true));
}

TEST_F(CurrencyEditPropertiesTest, TheFilterOperandHasNoBoundsAndNoLikeOperators) {
  // The shared instance is enough because the helper keeps no state; all it needs comes in as
  // arguments.
  const TlxFilterCurrencyEditHelper& helper = StatelessInstance<TlxFilterCurrencyEditHelper>();
  TlxFilterConditionOperators operators;
  helper.GetSupportedOperators(&properties, nullptr, operators, false);
  EXPECT_TRUE(operators.Contains(fcoGreaterEqual));
  EXPECT_FALSE(operators.Contains(fcoLike));
  EXPECT_FALSE(operators.Contains(fcoBetween));
  // With the last argument set the list operators join in, but the pattern operators stay out, as
  // they make no sense for numbers.
  helper.GetSupportedOperators(&properties, nullptr, operators, true);
  EXPECT_TRUE(operators.Contains(fcoNotInList));
  EXPECT_FALSE(operators.Contains(fcoNotLike));

  // These settings restrict the edited field. The operand must take none of them over, so that a
  // filter can also compare with a number outside 1 to 9 or be left empty.
  properties.SetMinValue(1);
  properties.SetMaxValue(9);
  properties.SetNullable(false);
  properties.SetNullString("x");
  TlxCurrencyEditProperties operand(nullptr);
  helper.InitValueEditorProperties(&operand, &properties, false);
  EXPECT_FALSE(operand.HasValueBounds());
  EXPECT_TRUE(operand.Nullable());
  EXPECT_EQ(operand.NullString(), "");
}

TEST_F(CurrencyEditPropertiesTest, TheModuleRegistersTheKindAndItsFilterHelper) {
  // Start and end belong together: the end must take back what the start registered, or the helper
  // would still be found in later tests.
  lxCurrencyEditModuleStart();
  EXPECT_EQ(lxGetRegisteredEditProperties().FindByClassName("TlxCurrencyEditProperties"),
            &TlxCurrencyEditProperties::kClass);
  // Compares addresses, so the helper found has to be the shared instance itself and not merely
  // one of the same class.
  EXPECT_EQ(lxGetFilterEditsController().FindHelperClass(&TlxCurrencyEditProperties::kClass),
            &StatelessInstance<TlxFilterCurrencyEditHelper>());
  lxCurrencyEditModuleEnd();
  // The controller may be gone by now, so its existence is tested first, and the lookup runs only
  // if it is still there. Either outcome is fine as long as the helper is no longer found.
  EXPECT_FALSE(lxFilterEditsControllerExists() &&
               lxGetFilterEditsController().FindHelperClass(&TlxCurrencyEditProperties::kClass) ==
                   &StatelessInstance<TlxFilterCurrencyEditHelper>());
}

}  // namespace currency_edit_properties_test
