/*
 * Pins down the exact text produced for numbers, strings and currency amounts. Most tests pass
 * English or German settings explicitly, so their results do not hang on the user's locale; one
 * test switches that locale to check the default. Errors are compared by their full message.
 * Currency amounts get three further checks: against the double formatter where a double is exact
 * enough, against written-out symbol layouts, and at both ends of the 64-bit range.
 */
#include "platform/rtl/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/locale.h"

namespace format_test {

const TFormatSettings& En() { return EnglishFormatSettings(); }
const TFormatSettings& De() { return GermanFormatSettings(); }

TEST(Format, FormatsEachTypeWithWidthPrecisionAndIndex) {
  const int64_t big = 1234567;
  const std::string text = "Größe";
  EXPECT_EQ(Format("List index out of bounds (%d)", {5}, En()), "List index out of bounds (5)");
  // Precision on an integer is a minimum number of digits and leaves the sign out of the count: -7
  // with .4 gives -0007.
  EXPECT_EQ(Format("[%5d|%-5d|%.4d|%d]", {42, 42, -7, big}, En()), "[   42|42   |-0007|1234567]");
  // A plain int keeps its 32 bits when shown unsigned, so -1 is 4294967295 here and eight F digits
  // in hexadecimal below.
  EXPECT_EQ(Format("%u %u", {7, -1}, En()), "7 4294967295");
  EXPECT_EQ(Format("%x %.4X %x", {255, 10, -1}, En()), "FF 000A FFFFFFFF");
  // Width and precision count characters, not UTF-8 bytes. "Größe" has five characters in seven
  // bytes, so a width of 8 adds three blanks, and .3 cuts after the ö instead of inside it.
  EXPECT_EQ(Format("%s|%8s|%-8s|%.3s", {text, text, text, text}, En()), "Größe|   Größe|Größe   |Grö");
  // An explicit index also moves the running one: after %0:s the plain %s takes argument 1, "b".
  EXPECT_EQ(Format("%1:s %0:s %s", {"a", "b"}, En()), "b a b");
  // Each star uses up an argument ahead of the value: 4 and 1, 3 and 2, then precision 1 and 2.25.
  EXPECT_EQ(Format("%*d|%-*d|%.*f", {4, 1, 3, 2, 1, 2.25}, En()), "   1|2  |2.3");
  EXPECT_EQ(Format("%%d %d%%", {3}, En()), "%d 3%");
  EXPECT_EQ(Format("%p", {static_cast<const void*>(nullptr)}, En()), "0000000000000000");
}

TEST(Format, FormatsFloatsWithTheSettings) {
  // Ties round away from zero, not to even: -0.25 gives -0.3 and 2.5 gives 3.
  EXPECT_EQ(Format("%f|%.1f|%.0f", {1234.5, -0.25, 2.5}, En()), "1234.50|-0.3|3");
  EXPECT_EQ(Format("%f", {1234.5}, De()), "1234,50");
  EXPECT_EQ(Format("%n", {1234567.891}, En()), "1,234,567.89");
  EXPECT_EQ(Format("%n", {1234567.891}, De()), "1.234.567,89");
  EXPECT_EQ(Format("%e", {1234.5}, En()), "1.23450000000000E+003");
  // For %e the precision counts all significant digits, so .3 leaves two after the point.
  EXPECT_EQ(Format("%.3e", {-0.000123456}, En()), "-1.23E-004");
  // Fifteen digits hide the binary error of 0.1 + 0.2, which would show at seventeen.
  EXPECT_EQ(Format("%g|%g|%g", {0.1 + 0.2, 1e20, 0.00001}, En()), "0.3|1E020|1E-005");
  EXPECT_EQ(Format("%m", {-1234.5}, De()), "-1.234,50 €");
  EXPECT_EQ(Format("%m", {-1234.5}, En()), "($1,234.50)");
  EXPECT_EQ(Format("%.0m", {Currency::FromInt64(12)}, En()), "$12");
}

TEST(Format, MismatchesRaiseConvertErrorWithThePlatformText) {
  struct Case {
    const char* format;
    std::string message;
  };
  // Every format here meets the single argument "text". The first two fail on its type, the others
  // on the format itself: cut short, an unknown letter, or a width too large. The message quotes
  // the whole format string, not just the failing part.
  const Case cases[] = {
      {"%d", "Format '%d' invalid or incompatible with argument"},
      {"%f", "Format '%f' invalid or incompatible with argument"},
      {"abc %", "Format 'abc %' invalid or incompatible with argument"},
      {"%5.", "Format '%5.' invalid or incompatible with argument"},
      {"%y", "Format '%y' invalid or incompatible with argument"},
      {"%99999999999d", "Format '%99999999999d' invalid or incompatible with argument"},
  };
  for (const auto& c : cases) {
    try {
      Format(c.format, {"text"}, En());
      ADD_FAILURE() << c.format;
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
  }
  try {
    // Running out of arguments has a message of its own, even though the first %d was served.
    Format("%d %d", {1}, En());
    ADD_FAILURE();
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message(), "No argument for format '%d %d'");
  }
}

TEST(FloatToStr, GeneralFormUsesFifteenDigitsAndTheSeparator) {
  struct Case {
    double value;
    const char* en;
  };
  // The switch to an exponent is tested from both sides: 123456789012345 has fifteen digits and
  // stays plain, 1e15 would need sixteen; 0.0001 stays plain, 0.00001 does not. The exponent is
  // not padded here, unlike that of %g in Format.
  const Case cases[] = {
      {0, "0"},           {1.5, "1.5"},      {-2.25, "-2.25"},
      {0.1 + 0.2, "0.3"}, {1e15, "1E15"},    {123456789012345.0, "123456789012345"},
      {0.0001, "0.0001"}, {0.00001, "1E-5"}, {1.5e-7, "1.5E-7"},
      {1e300, "1E300"},   {100, "100"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FloatToStr(c.value, En()), c.en) << c.value;
  EXPECT_EQ(FloatToStr(-1234.5, De()), "-1234,5");
  EXPECT_EQ(FloatToStr(std::numeric_limits<double>::quiet_NaN(), En()), "NAN");
  EXPECT_EQ(FloatToStr(-std::numeric_limits<double>::infinity(), En()), "-INF");
}

TEST(FloatToStrF, FixedNumberAndCurrencyForms) {
  EXPECT_EQ(FloatToStrF(1234.5678, TFloatFormat::ffFixed, 15, 2, En()), "1234.57");
  // A value that rounds to zero loses its minus sign.
  EXPECT_EQ(FloatToStrF(-0.001, TFloatFormat::ffFixed, 15, 2, En()), "0.00");
  EXPECT_EQ(FloatToStrF(1234.5678, TFloatFormat::ffNumber, 15, 1, De()), "1.234,6");
  // 1e20 has more integer digits than the precision of 15 can give, so the fixed form falls back
  // to the exponent form.
  EXPECT_EQ(FloatToStrF(1e20, TFloatFormat::ffFixed, 15, 2, En()), "1E20");
  EXPECT_EQ(FloatToStrF(5, TFloatFormat::ffCurrency, 15, 2, De()), "5,00 €");
  // The nearest double lies just below 1.005 and would give 1.00 if rounded directly; taking it to
  // fifteen digits first restores the tie, which then goes up.
  EXPECT_EQ(FloatToStrF(1.005, TFloatFormat::ffFixed, 15, 2, En()), "1.01");  // rounded as displayed
}

TEST(FormatFloat, CustomFormats) {
  struct Case {
    const char* format;
    double value;
    const char* en;
    const char* de;
  };
  // Sections are for positive, negative and zero values. The choice looks at the rounded result:
  // 0.001 under 0.00 counts as zero and prints "zero". An empty negative section falls back to the
  // first with a minus sign, so -2 gives -2.0. A comma anywhere among the digits turns grouping
  // on, and literals between placeholders split the digits: 1234 under 00-00 is 12-34. An empty
  // format means the general form, which 1e20 also falls back to.
  const Case cases[] = {
      {"0,.###", 1234.5, "1,234.5", "1.234,5"},
      {"0,.###", 0.12345, "0.123", "0,123"},
      {",0.00 €", 1234567.891, "1,234,567.89 €", "1.234.567,89 €"},
      {"0.00", 1.005, "1.01", "1,01"},
      {"#,##0.00", -1234.5, "-1,234.50", "-1.234,50"},
      {"#", 0, "", ""},
      {"0", 0.5, "1", "1"},
      {"000", 7, "007", "007"},
      {"0.##", 1, "1", "1"},
      {"#.00", 0.5, ".50", ",50"},
      {"0.00;(0.00);'zero'", -3.14159, "(3.14)", "(3,14)"},
      {"0.00;(0.00);'zero'", 0.001, "zero", "zero"},
      {"0.0;;\"nil\"", -2, "-2.0", "-2,0"},
      {"0.00E+00", 12345.678, "1.23E+04", "1,23E+04"},
      {"0.0E-0", 0.00012, "1.2E-4", "1,2E-4"},
      {"00-00", 1234, "12-34", "12-34"},
      {"\"Nr. \"0", 5, "Nr. 5", "Nr. 5"},
      {"", 2.5, "2.5", "2,5"},
      {"0", 1e20, "1E20", "1E20"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFloat(c.format, c.value, En()), c.en) << c.format << " " << c.value;
    EXPECT_EQ(FormatFloat(c.format, c.value, De()), c.de) << c.format << " " << c.value;
  }
}

TEST(FormatFloat, UsesTheUserLocaleByDefault) {
  TScopedLocale german("de-DE");
  EXPECT_EQ(FormatFloat("0,.00", 1234.5), "1.234,50");
  EXPECT_EQ(FloatToStr(0.5), "0,5");
  // Takes over while the German locale is still in scope; the two are undone in reverse order at
  // the end of the test.
  TScopedLocale english("en-US");
  EXPECT_EQ(FloatToStr(0.5), "0.5");
}

TEST(CurrToStr, ShowsTheExactAmount) {
  EXPECT_EQ(CurrToStr(Currency::FromRaw(12345678), En()), "1234.5678");
  EXPECT_EQ(CurrToStr(Currency::FromRaw(-50000), De()), "-5");
  // Nineteen digits are more than a double can hold, so this passes only if the text is made from
  // the integer.
  EXPECT_EQ(CurrToStr(Currency::FromRaw(INT64_MAX), En()), "922337203685477.5807");
  EXPECT_EQ(CurrToStr(Currency::FromRaw(INT64_MIN), En()), "-922337203685477.5808");
  EXPECT_EQ(FormatCurr(",0.00 €", Currency::FromRaw(12345678), De()), "1.234,57 €");
  EXPECT_EQ(CurrToStrF(Currency::FromRaw(-12345678), TFloatFormat::ffCurrency, 2, De()), "-1.234,57 €");
}

// Amounts of at most 15 digits come back exactly from their nearest double,
// so the double formatter gives the text the integer one must give, for
// every layout, separator, sign and number of decimals.
TEST(CurrToStrF, FixedNumberAndCurrencyTextsAreThoseOfTheExactDecimal) {
  std::vector<int64_t> raws = {
      0,      1,      -1,      4999,      5000,         -5000,           5001, 9999, -9999, 10000, 15000,
      -25000, 995000, -995000, 999950000, 123456789012, -999999999999999};
  std::mt19937_64 random(1213);
  std::uniform_int_distribution<int64_t> counts(-999'999'999'999'999, 999'999'999'999'999);
  // The shift spreads the sizes: unshifted values reach fifteen digits, while a shift by 39 leaves
  // at most 1819 ten-thousandths. The fixed seed above makes a failure repeatable.
  for (int i = 0; i < 150; ++i)
    raws.push_back(counts(random) >> (i % 40));
  TFormatSettings settings = De();
  for (const char thousand_separator : {'.', '\0'}) {
    settings.ThousandSeparator = thousand_separator;
    // Runs past the valid layouts on purpose: the remainder by 5 reaches 4, one beyond the
    // positive forms, and 16 and 17 lie beyond the negative ones. Both formatters must treat these
    // alike.
    for (uint8_t layout = 0; layout < 18; ++layout) {
      settings.CurrencyFormat = static_cast<uint8_t>(layout % 5);
      settings.NegCurrFormat = layout;
      for (const int64_t raw : raws)
        for (const TFloatFormat format : {TFloatFormat::ffFixed, TFloatFormat::ffNumber, TFloatFormat::ffCurrency})
          for (const int digits : {0, 1, 2, 3, 4, 6}) {
            const double value = static_cast<double>(raw) / 10000.0;
            // An assertion that stops at the first mismatch, since the loops make 108,216
            // comparisons. Six decimals go beyond the four stored and check the padding with
            // zeros.
            ASSERT_EQ(CurrToStrF(Currency::FromRaw(raw), format, digits, settings),
                      FloatToStrF(value, format, 15, digits, settings))
                << raw << " format " << static_cast<int>(format) << " digits " << digits << " layout "
                << static_cast<int>(layout);
          }
    }
  }
}

TEST(CurrToStrF, PlacesSymbolsOfAnyLengthInEveryLayout) {
  // With the symbol "S" (replaced by each symbol below), 1.234,57 and its negative.
  const char* const positive[] = {"S1.234,57", "1.234,57S", "S 1.234,57", "1.234,57 S"};
  // The position in the list is the value of NegCurrFormat, so the order must not change.
  const char* const negative[] = {"(S1.234,57)", "-S1.234,57",  "S-1.234,57",   "S1.234,57-",
                                  "(1.234,57S)", "-1.234,57S",  "1.234,57-S",   "1.234,57S-",
                                  "-1.234,57 S", "-S 1.234,57", "1.234,57 S-",  "S 1.234,57-",
                                  "S -1.234,57", "1.234,57- S", "(S 1.234,57)", "(1.234,57 S)"};
  // Replaces one S only, found before the symbol goes in; symbols such as "SFr. " contain an S
  // themselves. The text is taken by value, which leaves the tables untouched.
  const auto with_symbol = [](std::string text, const std::string& symbol) {
    return text.replace(text.find('S'), 1, symbol);
  };
  TFormatSettings settings = De();
  // With the empty symbol, layouts that have a blank keep it: the third positive one gives "
  // 1.234,57".
  for (const std::string& symbol : {std::string(), std::string("€"), std::string("EUR"), std::string("SFr. "),
                                    std::string("Sonderwährung"), std::string(200, 'W')}) {
    settings.CurrencyString = symbol;
    for (uint8_t layout = 0; layout < 16; ++layout) {
      settings.CurrencyFormat = static_cast<uint8_t>(layout % 4);
      settings.NegCurrFormat = layout;
      EXPECT_EQ(CurrToStrF(Currency::FromRaw(12345678), TFloatFormat::ffCurrency, 2, settings),
                with_symbol(positive[layout % 4], symbol));
      EXPECT_EQ(CurrToStrF(Currency::FromRaw(-12345678), TFloatFormat::ffCurrency, 2, settings),
                with_symbol(negative[layout], symbol));
    }
    // Layouts beyond the locale's lists take the first.
    settings.CurrencyFormat = 9;
    settings.NegCurrFormat = 99;
    EXPECT_EQ(CurrToStrF(Currency::FromRaw(12345678), TFloatFormat::ffCurrency, 2, settings),
              with_symbol(positive[0], symbol));
    EXPECT_EQ(CurrToStrF(Currency::FromRaw(-12345678), TFloatFormat::ffCurrency, 2, settings),
              with_symbol(negative[0], symbol));
  }
}

TEST(CurrToStrF, RoundsTheExtremeAmountsWithoutOverflow) {
  EXPECT_EQ(CurrToStrF(Currency::FromRaw(INT64_MAX), TFloatFormat::ffCurrency, 0, De()), "922.337.203.685.478 €");
  EXPECT_EQ(CurrToStrF(Currency::FromRaw(INT64_MAX), TFloatFormat::ffNumber, 2, En()), "922,337,203,685,477.58");
  // The magnitude of INT64_MIN does not fit into int64_t, so negating the raw value first would
  // overflow.
  EXPECT_EQ(CurrToStrF(Currency::FromRaw(INT64_MIN), TFloatFormat::ffCurrency, 0, De()), "-922.337.203.685.478 €");
  EXPECT_EQ(CurrToStrF(Currency::FromRaw(INT64_MIN), TFloatFormat::ffFixed, 6, En()), "-922337203685477.580800");
  // -0.4999 rounds to zero and takes the positive layout, without brackets; -0.5 rounds to one and
  // keeps them.
  EXPECT_EQ(CurrToStrF(Currency::FromRaw(-4999), TFloatFormat::ffCurrency, 0, En()), "$0");
  EXPECT_EQ(CurrToStrF(Currency::FromRaw(-5000), TFloatFormat::ffCurrency, 0, En()), "($1)");
  // Forty decimals are asked for and eighteen come out, the most this function gives.
  EXPECT_EQ(CurrToStrF(Currency::FromRaw(12345), TFloatFormat::ffCurrency, 40, En()), "$1.234500000000000000");
}

}  // namespace format_test
