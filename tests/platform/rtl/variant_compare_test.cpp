// Checks the comparison table of docs/variants.md, row by row.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/text.h"
#include "platform/rtl/variant.h"

namespace {

// The German locale makes the comma the decimal sign and reads 05.03.2024 as 5 March, so the texts
// in the tables convert as written. The clock is set to a fixed day, 1 June 2024.
class VariantCompareTest : public testing::Test {
 protected:
  TScopedLocale german_{"de-DE"};
  TScopedClock clock_{EncodeDate(2024, 6, 1)};
};

// One comparison: expected is the sign VarCompare(left, right) must return, -1, 0 or 1, and rule
// is the label printed on failure.
struct Row {
  const char* rule;
  Variant left;
  Variant right;
  int expected;
};

Variant Bcd(const char* text) { return Variant::FromBcd(StrToBcd(text, GermanFormatSettings())); }
// raw counts ten-thousandths, so Curr(15000) is 1.5 and Curr(1) is 0.0001.
Variant Curr(int64_t raw) { return Variant(Currency::FromRaw(raw)); }

TEST_F(VariantCompareTest, FollowsTheTable) {
  TSQLTimeStamp stamp;
  stamp.Year = 2024;
  stamp.Month = 3;
  stamp.Day = 5;
  const int64_t big = (int64_t{1} << 53) + 1;  // not representable as a double
  // Some rows tell two ways of comparing apart. As a double, big rounds down to 2^53, so comparing
  // both sides as doubles would give 0 instead of 1. INT64_MAX as raw currency is
  // 922337203685477.5807, just above the integer beside it. U+1F600 starts with the unit D83D in
  // UTF-16, so ordering by units would put it before U+FFFD. The text 10 sorts before 9 as text
  // but after it as a number. The text in the last row would equal 0.3 once rounded to a double.
  const Row rows[] = {
      {"empty = empty", Variant(), Variant(), 0},
      {"empty < null", Variant(), Variant::Null(), -1},
      {"empty < 0", Variant(), Variant(0), -1},
      {"empty < ''", Variant(), Variant(""), -1},
      {"null = null", Variant::Null(), Variant::Null(), 0},
      {"null < 0", Variant::Null(), Variant(0), -1},
      {"null < ''", Variant::Null(), Variant(""), -1},
      {"null < False", Variant::Null(), Variant(false), -1},
      {"integer kinds", Variant::FromByte(200), Variant::FromSmallint(-5), 1},
      {"int64 exact", Variant(int64_t{1} << 62), Variant((int64_t{1} << 62) + 1), -1},
      {"True = -1", Variant(true), Variant(-1), 0},
      {"True < False", Variant(true), Variant(false), -1},
      {"int vs double", Variant(2), Variant(2.5), -1},
      {"int = double", Variant(3), Variant(3.0), 0},
      {"int64 vs double exact", Variant(big), Variant(static_cast<double>(big)), 1},
      {"single vs double", Variant::FromSingle(0.5f), Variant(0.5), 0},
      {"date = its double", Variant::FromDate(45366.5), Variant(45366.5), 0},
      {"date vs int", Variant::FromDate(45366.5), Variant(45366), 1},
      {"NaN after numbers", Variant(std::numeric_limits<double>::quiet_NaN()), Variant(1e308), 1},
      {"NaN = NaN", Variant(std::numeric_limits<double>::quiet_NaN()),
       Variant(std::numeric_limits<double>::quiet_NaN()), 0},
      {"currency vs currency", Curr(1), Curr(2), -1},
      {"currency = integer", Curr(30000), Variant(3), 0},
      {"currency vs integer exact", Curr(INT64_MAX), Variant(int64_t{922337203685477}), 1},
      {"currency vs double", Curr(15000), Variant(1.5), 0},
      {"bcd vs bcd", Bcd("0,1"), Bcd("0,10000"), 0},
      {"bcd vs integer", Bcd("123456789012345678901234567890"), Variant(INT64_MAX), 1},
      {"bcd vs currency", Bcd("-1,2345"), Curr(-12345), 0},
      {"bcd vs double", Bcd("0,5"), Variant(0.25), 1},
      {"time stamp as date", Variant::FromSQLTimeStamp(stamp), Variant::FromDate(EncodeDate(2024, 3, 5)), 0},
      {"time stamp vs text", Variant::FromSQLTimeStamp(stamp), Variant("04.03.2024"), 1},
      {"8-bit bytes", Variant("B"), Variant("a"), -1},
      {"8-bit case-sensitive", Variant("abc"), Variant("ABC"), 1},
      {"8-bit UTF-8 order", Variant("z"), Variant("ä"), -1},
      {"8-bit = wide", Variant("Größe"), Variant(u"Größe"), 0},
      {"wide code points", Variant(u"\uFFFD"), Variant(u"\U0001F600"), -1},
      {"8-bit vs wide, long", Variant(std::string(40, 'a')), Variant(std::u16string(40, u'b')), -1},
      {"text vs number", Variant("10"), Variant(9), 1},
      {"text vs number, decimal", Variant("2,5"), Variant(2.5), 0},
      {"text vs currency", Variant("1,5"), Curr(15000), 0},
      {"text vs Boolean", Variant("True"), Variant(true), 0},
      {"text 0 vs Boolean", Variant("0"), Variant(false), 0},
      {"text vs date", Variant("05.03.2024"), Variant::FromDate(EncodeDate(2024, 3, 5)), 0},
      {"text vs date, month name", Variant("6. März 2024"), Variant::FromDate(EncodeDate(2024, 3, 5)), 1},
      {"text vs bcd exact", Variant("0,30000000000000000001"), Bcd("0,3"), 1},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(VarCompare(row.left, row.right), row.expected) << row.rule;
    // Swapping the operands must flip the sign and keep 0 at 0, which a sort depends on.
    EXPECT_EQ(VarCompare(row.right, row.left), -row.expected) << row.rule << " (swapped)";
    // Equality has to agree with VarCompare even for NaN = NaN, which plain doubles call unequal.
    EXPECT_EQ(row.left == row.right, row.expected == 0) << row.rule;
  }
}

// Integer texts too long for a decimal (and from 309 digits on, some too
// large for a double) still take their place in the order of numbers.
TEST_F(VariantCompareTest, LongIntegerTextsOrderAgainstEveryNumber) {
  // 10^400 is beyond the largest double, about 1.8e308, so a plain conversion cannot rank it; it
  // must still come out above that double and below infinity.
  const std::string one_and_400_zeros = "1" + std::string(400, '0');
  const std::string thousand_digits(1000, '9');
  const std::string just_below_max_double = "1" + std::string(308, '0');  // 1e308, 309 digits
  const double infinity = std::numeric_limits<double>::infinity();
  // The rows put these texts beside the values where a wrong route would show: a text that
  // overflowed to infinity would tie with infinity instead of staying below it. A minus sign
  // mirrors the order, so -10^400 lies below INT64_MIN and -1e308 but above -infinity. Blanks
  // around the digits and a plus sign change nothing.
  const Row rows[] = {
      {"400 zeros > INT64_MAX", Variant(one_and_400_zeros), Variant(INT64_MAX), 1},
      {"400 zeros > INT64_MIN", Variant(one_and_400_zeros), Variant(INT64_MIN), 1},
      {"400 zeros > 1e308", Variant(one_and_400_zeros), Variant(1.0e308), 1},
      {"400 zeros > max double", Variant(one_and_400_zeros), Variant(std::numeric_limits<double>::max()), 1},
      {"400 zeros < infinity", Variant(one_and_400_zeros), Variant(infinity), -1},
      {"400 zeros > -infinity", Variant(one_and_400_zeros), Variant(-infinity), 1},
      {"400 zeros before NaN", Variant(one_and_400_zeros), Variant(std::nan("")), -1},
      {"400 zeros > currency", Variant(one_and_400_zeros), Curr(INT64_MAX), 1},
      {"400 zeros > decimal", Variant(one_and_400_zeros), Bcd("123456789012345678901234567890"), 1},
      {"wide 400 zeros", Variant(Utf8ToUtf16(one_and_400_zeros)), Variant(1.0e308), 1},
      {"signed, with blanks", Variant(" \t+" + one_and_400_zeros + "\r\n"), Variant(1.0e308), 1},
      {"negative < INT64_MIN", Variant("-" + one_and_400_zeros), Variant(INT64_MIN), -1},
      {"negative < INT64_MAX", Variant("-" + one_and_400_zeros), Variant(INT64_MAX), -1},
      {"negative < -1e308", Variant(" -" + one_and_400_zeros + " "), Variant(-1.0e308), -1},
      {"negative > -infinity", Variant("-" + one_and_400_zeros), Variant(-infinity), 1},
      {"negative < infinity", Variant("-" + one_and_400_zeros), Variant(infinity), -1},
      {"negative < decimal", Variant("-" + one_and_400_zeros), Bcd("-123456789012345678901234567890"), -1},
      {"1000 digits > 1e308", Variant(thousand_digits), Variant(1.0e308), 1},
      {"1000 digits < infinity", Variant(thousand_digits), Variant(infinity), -1},
      {"-1000 digits < -1e308", Variant("-" + thousand_digits), Variant(-1.0e308), -1},
      {"309 digits within doubles", Variant(just_below_max_double), Variant(1.0e308), 0},
      {"309 digits < max double", Variant(just_below_max_double), Variant(std::numeric_limits<double>::max()), -1},
      {"309 digits > INT64_MAX", Variant(just_below_max_double), Variant(INT64_MAX), 1},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(VarCompare(row.left, row.right), row.expected) << row.rule;
    EXPECT_EQ(VarCompare(row.right, row.left), -row.expected) << row.rule << " (swapped)";
  }
}

TEST_F(VariantCompareTest, FailedStringConversionsRaiseTypeCastErrors) {
  // The texts fail for different reasons: no number at all, no Boolean word, 31 February, an
  // exponent without digits. The last column plays no part, since no result is returned.
  const Row rows[] = {
      {"text vs number", Variant("abc"), Variant(5), 0},
      {"wide text vs number", Variant(u"abc"), Variant(5.5), 0},
      {"text vs Boolean", Variant("vielleicht"), Variant(true), 0},
      {"text vs date", Variant("31.02.2024"), Variant::FromDate(1), 0},
      {"text vs bcd", Variant("1e"), Bcd("1"), 0},
  };
  for (const Row& row : rows) {
    EXPECT_THROW(VarCompare(row.left, row.right), EVariantTypeCastError) << row.rule;
    // The text sits on the right here, and the error must be the same whichever side fails to
    // convert.
    EXPECT_THROW(VarCompare(row.right, row.left), EVariantTypeCastError) << row.rule;
  }
  try {
    VarCompare(Variant("abc"), Variant(5));
    // Reached only when VarCompare returns, so a missing exception fails the test instead of
    // passing unseen.
    ADD_FAILURE();
  } catch (const EVariantTypeCastError& error) {
    // The target is Double although the other operand holds the integer 5: the message names the
    // type the text is converted to for a numeric comparison.
    EXPECT_EQ(error.Message(), "Could not convert variant of type (String) into type (Double)");
  }
  // Arrays have no place in the order, not even beside an equal array, and raise a different error
  // from a text that cannot be converted.
  EXPECT_THROW(VarCompare(VarArrayOf({1}), Variant(1)), EVariantInvalidOpError);
  EXPECT_THROW(VarCompare(VarArrayOf({1}), VarArrayOf({1})), EVariantInvalidOpError);
}

TEST_F(VariantCompareTest, SortingMixedValuesGivesOneConsistentOrder) {
  // True counts as -1, so it lands between -1e9 and False. Curr(25000) is 2.5 and ties with the
  // double 2.5.
  std::vector<Variant> values = {Variant(3),           Variant(2.5),  Variant::Null(),        Variant(),
                                 Variant(true),        Curr(25000),   Variant::FromDate(1.5), Bcd("1,75"),
                                 Variant::FromByte(0), Variant(-1e9), Variant(false)};
  // std::sort needs a strict weak ordering; if comparisons across kinds were not transitive, its
  // behaviour would be undefined.
  std::sort(values.begin(), values.end(), [](const Variant& a, const Variant& b) { return a < b; });
  for (size_t i = 0; i + 1 < values.size(); ++i)
    EXPECT_LE(VarCompare(values[i], values[i + 1]), 0) << i;
  // False and the byte 0 are equal, so their order between themselves is open.
  const Variant expected[] = {Variant(),
                              Variant::Null(),
                              Variant(-1e9),
                              Variant(true),
                              Variant(false),
                              Variant::FromByte(0),
                              Variant::FromDate(1.5),
                              Bcd("1,75"),
                              Variant(2.5),
                              Curr(25000),
                              Variant(3)};
  // Must stop the test on a mismatch, as the loop below indexes expected by the size of values.
  ASSERT_EQ(values.size(), std::size(expected));
  // Compared by value and not by type, so members of a tie may stand in either order.
  for (size_t i = 0; i < values.size(); ++i)
    EXPECT_EQ(VarCompare(values[i], expected[i]), 0) << i;
  EXPECT_TRUE(values[0].IsEmpty());
  EXPECT_TRUE(values[1].IsNull());
}

}  // namespace
