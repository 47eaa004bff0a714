// A text holding an integer converts to exactly the integer it compares
// equal to; other texts convert as they always have.

#include "platform/rtl/integer_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/text.h"
#include "platform/rtl/variant.h"
#include "tests/platform/rtl/integer_text_cases.h"

namespace integer_text_test {

using namespace integer_text_cases;

// The German locale stays in force for each test's whole run. Its decimal separator is the comma,
// so the tables below can write "2,5" and have it read as a number with a fraction.
class IntegerTextTest : public testing::Test {
 protected:
  TScopedLocale german_{"de-DE"};
};

// The 64-bit value a conversion gives, or none for the overflow error.
std::optional<int64_t> ConvertedTo(const Variant& text, TVarType type) {
  // Only the overflow error becomes "none". A type-cast error passes through and fails the test,
  // so a text that is no number cannot pass for one that is out of range.
  try {
    return VarAsType(text, type).AsInt64();
  } catch (const EVariantOverflowError&) {
    return std::nullopt;
  }
}

// The shared table holds only the 64-bit result, so the 32-bit expectation is derived from it: 16
// stays 16, while 2^53 + 1 becomes none, the same as an overflow. An absent value stays absent.
std::optional<int64_t> WithinInt32(std::optional<int64_t> integer) {
  if (integer && *integer >= INT32_MIN && *integer <= INT32_MAX)
    return integer;
  return std::nullopt;
}

// Every kind but kAbove reads row.integer without testing it, so a row of those kinds must hold an
// integer. Only the overflow row may leave it empty.
void ExpectComparison(const Variant& text, const TIntegerTextCase& row) {
  switch (row.compared) {
    case TCompared::kExactly: {
      const int64_t integer = *row.integer;
      EXPECT_EQ(VarCompare(text, Variant(integer)), 0);
      EXPECT_EQ(VarCompare(text, VarAsType(text, varInt64)), 0) << "its own conversion";
      // The neighbour below is what shows a detour through a double: 2^53 + 1 would round to 2^53
      // and compare equal here instead of greater. At the lowest integer there is no neighbour,
      // and the subtraction would overflow.
      if (integer != kInt64Min) {
        EXPECT_GT(VarCompare(text, Variant(integer - 1)), 0);
      }
      // The same guard for the upper end, where adding one would overflow a signed integer.
      if (integer != kInt64Max) {
        EXPECT_LT(VarCompare(text, Variant(integer + 1)), 0);
      }
      return;
    }
    case TCompared::kAsFloat:
      EXPECT_EQ(VarCompare(text, Variant(*row.integer)), 0);
      // Such a text equals its number whether that is held as an integer or as a double: "1e3"
      // matches both 1000 and 1000.0.
      EXPECT_EQ(VarCompare(text, Variant(static_cast<double>(*row.integer))), 0);
      return;
    case TCompared::kRaises:
      // Converting and comparing part ways here: "0x10" converts to 16, yet comparing it with 16
      // raises.
      EXPECT_THROW(VarCompare(text, Variant(*row.integer)), EVariantTypeCastError);
      return;
    case TCompared::kAbove:
      // Checked with the text on either side, since the order of the operands must only turn the
      // sign around.
      EXPECT_GT(VarCompare(text, Variant(kInt64Max)), 0);
      EXPECT_LT(VarCompare(Variant(kInt64Max), text), 0);
      return;
  }
}

TEST_F(IntegerTextTest, EachTextConvertsToTheIntegerItComparesEqualTo) {
  for (const TIntegerTextCase& row : IntegerTextCases()) {
    // Each row runs twice, as a narrow and as a UTF-16 text, because a variant can hold either and
    // both must read alike.
    for (const Variant& text : {Variant(row.text), Variant(Utf8ToUtf16(row.text))}) {
      SCOPED_TRACE(std::string("'") + row.text + "' as " + VarTypeAsText(text.Type()));
      EXPECT_EQ(ConvertedTo(text, varInt64), row.integer);
      EXPECT_EQ(ConvertedTo(text, varInteger), WithinInt32(row.integer));
      // AsInt64 on the text itself must agree with the conversion, raising the overflow error
      // where the table has no integer.
      if (row.integer) {
        EXPECT_EQ(text.AsInt64(), *row.integer);
      } else {
        EXPECT_THROW(text.AsInt64(), EVariantOverflowError);
      }
      ExpectComparison(text, row);
    }
  }
}

// Each target's range is checked on the integer itself, at both ends; texts
// that are no integer texts are still rounded half to even.
TEST_F(IntegerTextTest, TheTargetsRangeIsCheckedOnTheExactInteger) {
  // The rows come in pairs around a limit: 65535 fits varWord and 65536 does not. The fractions
  // show the rounding, where 2,5 goes down to 2 and 3,5 up to 4, both times to the even neighbour.
  const struct {
    const char* text;
    TVarType type;
    std::optional<int64_t> value;
  } cases[] = {
      {"-9223372036854775809", varInt64, std::nullopt},
      {" -9223372036854775807\n", varInt64, kInt64Min + 1},
      {"99999999999999999999999999999", varInt64, std::nullopt},
      {" 2147483647 ", varInteger, INT32_MAX},
      {" 2147483648 ", varInteger, std::nullopt},
      {"-2147483648\n", varInteger, INT32_MIN},
      {"-2147483649 ", varInteger, std::nullopt},
      {" 65535 ", varWord, 65535},
      {"65536 ", varWord, std::nullopt},
      {" -1 ", varByte, std::nullopt},
      {" 4294967295 ", varLongWord, 4294967295},
      {"$FFFFFFFF", varLongWord, 4294967295},
      {"2,5", varInt64, 2},
      {"3,5 ", varInt64, 4},
      {"9007199254740993,0", varInt64, kTwoTo53},  // a double: the comparison says the same
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(std::string("'") + test.text + "' to " + VarTypeAsText(test.type));
    EXPECT_EQ(ConvertedTo(Variant(test.text), test.type), test.value);
  }
  // 2^53 + 1 lies halfway between two doubles and rounds to the even one, 2^53. The comparison has
  // to see that same rounded value, or the text would differ from its own conversion.
  EXPECT_EQ(VarCompare(Variant("9007199254740993,0"), Variant(kTwoTo53)), 0);
}

// The blanks are the ones number parsing skips, so a text never holds an
// integer to one reader and no number to another: other control characters
// make it no number for the comparison and the conversion alike.
TEST_F(IntegerTextTest, OnlySpacesTabsAndLineBreaksAreBlanks) {
  using Kind = TIntegerText::Kind;
  // The value counts only for kInteger rows; in the others the 0 is a filler that is not compared.
  const struct {
    const char* text;
    Kind kind;
    int64_t value;
  } cases[] = {
      {" \t\r\n-0 \n", Kind::kInteger, 0},
      {"00000000000000000000009223372036854775807", Kind::kInteger, kInt64Max},
      {"\v5", Kind::kNone, 0},
      {"5\f", Kind::kNone, 0},
      {"- 5", Kind::kNone, 0},
      {"5 5", Kind::kNone, 0},
      {"+-5", Kind::kNone, 0},
      {"+", Kind::kNone, 0},
      {" ", Kind::kNone, 0},
      {"", Kind::kNone, 0},
      {"５", Kind::kNone, 0},  // a full-width digit is no decimal digit
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(std::string("'") + test.text + "'");
    const TIntegerText read = ReadIntegerText(test.text);
    EXPECT_EQ(read.kind, test.kind);
    // An integer text must give one value to all three readers: the parser, the conversion and the
    // comparison. Any other text skips this block and must raise in both of the latter.
    if (test.kind == Kind::kInteger) {
      EXPECT_EQ(read.value, test.value);
      EXPECT_EQ(VarAsType(Variant(test.text), varInt64).AsInt64(), test.value);
      EXPECT_EQ(VarCompare(Variant(test.text), Variant(test.value)), 0);
      continue;
    }
    EXPECT_THROW(VarAsType(Variant(test.text), varInt64), EVariantTypeCastError);
    EXPECT_THROW(VarCompare(Variant(test.text), Variant(5)), EVariantTypeCastError);
  }
}

// Past the 64-bit range the value cannot be held, so the parser hands over the sign as a flag and
// the digits as text. Blanks and the sign are cut off, but a leading zero stays, so code comparing
// digit strings by length has to allow for it.
TEST_F(IntegerTextTest, BeyondTheRangeTheDigitsAndSignAreKept) {
  const TIntegerText above = ReadIntegerText(" +09223372036854775808 ");
  EXPECT_EQ(above.kind, TIntegerText::Kind::kBeyondRange);
  EXPECT_FALSE(above.negative);
  EXPECT_EQ(above.digits, "09223372036854775808");
  const TIntegerText below = ReadIntegerText("-9223372036854775809");
  EXPECT_EQ(below.kind, TIntegerText::Kind::kBeyondRange);
  EXPECT_TRUE(below.negative);
  EXPECT_EQ(below.digits, "9223372036854775809");
  // The sign decides the side: a text beyond the lower end ranks below the lowest integer, as one
  // beyond the upper end ranks above the highest.
  EXPECT_LT(VarCompare(Variant("-9223372036854775809"), Variant(kInt64Min)), 0);
}

// A value's text takes blanks after the number; the platform's StrToInt64
// still does not, and hexadecimal digits keep their old reading.
TEST_F(IntegerTextTest, ValueTextsTakeBlanksAfterTheNumberWhereStrToIntDoesNot) {
  // Each column is one reader's answer, none meaning it refused the text. "$FFFFFFFF" shows why
  // the widths are listed apart: it is 4294967295 in 64 bits, but the same bits are -1 in 32.
  const struct {
    const char* text;
    std::optional<int64_t> as_int64;
    std::optional<int32_t> as_int32;
    std::optional<int64_t> str_to_int64;
  } cases[] = {
      {"9007199254740993 ", kTwoTo53 + 1, std::nullopt, std::nullopt},
      {" 2147483647\t", INT32_MAX, INT32_MAX, std::nullopt},
      {"2147483648", 2147483648, std::nullopt, 2147483648},
      {"-$10", -16, -16, -16},
      {"$FFFFFFFF", 4294967295, -1, 4294967295},
      {"0x10 ", std::nullopt, std::nullopt, std::nullopt},
      {"1e3", std::nullopt, std::nullopt, std::nullopt},
      {"9223372036854775808", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(std::string("'") + test.text + "'");
    int64_t wide = 0;
    // The condition runs before the value is read, so the optional holds what the call has just
    // stored. After a refusal the variable is ignored, whatever it holds.
    EXPECT_EQ(TryIntegerTextToInt64(test.text, wide) ? std::optional(wide) : std::nullopt, test.as_int64);
    int32_t narrow = 0;
    EXPECT_EQ(TryIntegerTextToInt(test.text, narrow) ? std::optional(narrow) : std::nullopt, test.as_int32);
    int64_t platform = 0;
    EXPECT_EQ(TryStrToInt64(test.text, platform) ? std::optional(platform) : std::nullopt, test.str_to_int64);
  }
}

}  // namespace integer_text_test
