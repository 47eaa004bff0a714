/*
 * Compiles standard edit masks and checks what comes out: the empty text, the flags, text laid
 * over the positions, the stored value and the full match. Format, GetValueText and IsFullMatch
 * work in place on the caller's string, so the tests pass a local copy and compare it afterwards.
 * One mask object may be compiled repeatedly, and the later answers follow the latest mask.
 */
#include "editors/mask/standard_mask.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/locale.h"

namespace {

TEST(StandardMaskTest, CompilesPositionsFlagsAndBlank) {
  struct Case {
    const char* mask;
    const char16_t* empty_text;
    bool save_literals;
    bool leading;
  };
  // A suffix counts as flags only when well formed: "00;2;_" keeps its tail as literals and still
  // saves literals. Case controls take no position, so ">LL<ll<>C" has five. A "!" sets leading
  // only at the front; in "a!" it is a literal.
  const Case cases[] = {
      {"00;0", u"__", false, false},        {"00;1;*", u"**", true, false},
      {"00;2;_", u"__;2;_", true, false},   {"!000-0000;1;_", u"___-____", true, true},
      {"\\\\0", u"\\_", true, false},       {"0\\", u"_", true, false},
      {">LL<ll<>C", u"_____", true, false}, {"a!", u"_!", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    TlxStandardMask mask;
    mask.Compile(c.mask);
    EXPECT_EQ(mask.GetEmptyText(), c.empty_text);
    EXPECT_EQ(mask.SaveLiterals(), c.save_literals);
    EXPECT_EQ(mask.Leading(), c.leading);
  }
}

TEST(StandardMaskTest, LaysTextOverTheMask) {
  struct Case {
    const char* mask;
    const char16_t* text;
    bool use_converted_case;
    bool holds_literals;
    const char16_t* formatted;
  };
  // Text may come with or without the literals, and characters that fit nowhere are skipped, so
  // "x1y2z3" over "00" gives "12". With "!" short text fills from the right: "5" over "!99"
  // becomes "_5", not "5_".
  const Case cases[] = {
      {"00-00", u"1234", false, false, u"12-34"},   {"00-00", u"12-34", false, false, u"12-34"},
      {"!99", u"5", false, false, u"_5"},           {"99", u"5", false, false, u"5_"},
      {">LL<ll", u"abCD", true, false, u"ABcd"},    {">LL<ll", u"abCD", false, false, u"abCD"},
      {"00", u"x1y2z3", false, false, u"12"},       {"0_0", u" 5", false, false, u"__5"},
      {"00-00;0", u"1234", false, false, u"12-34"}, {"!00-00", u"1234", false, false, u"12-34"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    TlxStandardMask mask;
    mask.Compile(c.mask);
    std::u16string text = c.text;
    mask.Format(text, c.use_converted_case, c.holds_literals);
    EXPECT_EQ(text, c.formatted);
  }
}

TEST(StandardMaskTest, ValueTextAndFullMatch) {
  TlxStandardMask mask;
  mask.Compile("00-00;0");
  // With ";0" the value drops the literal and turns the blank into a space, so the four positions
  // give "1 34".
  std::u16string value = u"1_-34";
  mask.GetValueText(value);
  EXPECT_EQ(value, u"1 34");
  EXPECT_EQ(mask.GetEmptyValueText(), u"    ");
  mask.Compile("00-00");
  EXPECT_EQ(mask.GetEmptyValueText(), u"  -  ");

  struct Case {
    const char* mask;
    const char16_t* text;
    bool full;
  };
  // The text must cover the whole mask: "5" fails "0#" although "#" accepts a space. A blank
  // passes for the optional "l" but not for the required "0".
  const Case cases[] = {
      {"0#", u"5-", true},  {"0#", u"5 ", true},   {"0#", u" 5", false},
      {"0#", u"5", false},  {"0#", u"5-1", false}, {"LL", u"ab", true},
      {"L0", u"a_", false}, {"l0", u"_1", true},   {"00-00", u"12x34", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    mask.Compile(c.mask);
    std::u16string text = c.text;
    EXPECT_EQ(mask.IsFullMatch(text), c.full);
  }
  mask.Compile(">LL");
  std::u16string text = u"ab";
  ASSERT_TRUE(mask.IsFullMatch(text));
  EXPECT_EQ(text, u"AB");
}

TEST(StandardMaskTest, SeparatorsAreTakenAtCompileTime) {
  TlxStandardMask mask;
  {
    TScopedLocale german("de-DE");
    mask.Compile("00/00 00:00");
  }
  // The dots must survive this switch, since the mask was compiled under the German locale.
  TScopedLocale english("en-US");
  EXPECT_EQ(mask.GetEmptyText(), u"__.__ __:__");
  std::u16string text = u"31.12 23:59";
  EXPECT_TRUE(mask.IsFullMatch(text));
}

// The mask answers a position's check from what it keeps beside the items;
// every kind and case control must answer as the item itself, for every
// character and the case it gives back.
TEST(StandardMaskTest, KeptChecksAnswerAsTheItems) {
  for (const char* source : {"09#LlAaCc", ">09#LlAaCc", "<09#LlAaCc", ">LL<ll<>Cc", "x-\\0/:;.", "!99-0\\\\a"}) {
    SCOPED_TRACE(source);
    TlxStandardMask mask;
    mask.Compile(source);
    // Without positions the loop below would pass without comparing anything.
    ASSERT_GT(mask.GetCount(), 0);
    for (int32_t index = 0; index < mask.GetCount(); ++index) {
      for (char32_t code = 0; code < 0x300; ++code) {
        char16_t kept = static_cast<char16_t>(code);
        // Copied before either check runs, because both may rewrite their argument's case.
        char16_t item = kept;
        const bool kept_answer = mask.CheckAt(index, kept);
        const bool item_answer = mask.GetItem(index).Check(item);
        ASSERT_EQ(kept_answer, item_answer) << "position " << index << " character " << static_cast<int>(code);
        ASSERT_EQ(kept, item) << "position " << index << " character " << static_cast<int>(code);
      }
    }
  }
}

}  // namespace
