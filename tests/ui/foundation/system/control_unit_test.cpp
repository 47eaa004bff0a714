/*
 * Exercises the helpers for key characters, accelerator marks, the drag threshold and fitting a
 * rectangle into an area. Several tests are tables: a local Case pairs an input with its expected
 * results, and one loop runs the rows and streams the input into the failure text, so that a
 * failing row can be told from its neighbours. The helpers are called directly, without any
 * window. Only the decimal separator test depends on outside state, the user's locale.
 */
#include "ui/foundation/system/control_unit.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/locale.h"

namespace {

TEST(ControlUnitTest, CharacterClassesAroundTheControlCodes) {
  struct Case {
    char ch;
    bool printable, printable_or_backspace, text_input;
  };
  // The three classes do not simply nest: backspace belongs to the last two only, 0x16 and 0x18
  // are text input without being printable, and 0x7F and the tested bytes above it belong to all
  // three.
  const Case cases[] = {
      {'\0', false, false, false},   {'\b', false, true, true},    {'\t', false, false, false},
      {'\x16', false, false, true},  {'\x18', false, false, true}, {'\x03', false, false, false},
      {'\x1F', false, false, false}, {' ', true, true, true},      {'A', true, true, true},
      {'\x7F', true, true, true},    {'\xC3', true, true, true},   {'\xFF', true, true, true},
  };
  for (const Case& c : cases) {
    // Going through the unsigned type keeps high bytes readable in the failure text: '\xC3' shows
    // as 195, not as -61 where char is signed.
    const int code = static_cast<uint8_t>(c.ch);
    EXPECT_EQ(lxIsPrintableChar(c.ch), c.printable) << code;
    EXPECT_EQ(lxIsPrintableOrBackspace(c.ch), c.printable_or_backspace) << code;
    EXPECT_EQ(lxIsTextInputChar(c.ch), c.text_input) << code;
  }
}

TEST(ControlUnitTest, NumericCharactersByKind) {
  struct Case {
    char ch;
    bool integer, floating, scientific;
  };
  // Here the kinds do nest: what passes as an integer passes as a float, and what passes as a
  // float passes as scientific. The separator handed in is ',', so '.' is refused by every kind.
  const Case cases[] = {
      {'0', true, true, true},    {'9', true, true, true},    {'+', true, true, true},   {'-', true, true, true},
      {',', false, true, true},   {'e', false, false, true},  {'E', false, false, true}, {'.', false, false, false},
      {'x', false, false, false}, {' ', false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lxIsNumericChar(c.ch, lxnckInteger, ','), c.integer) << c.ch;
    EXPECT_EQ(lxIsNumericChar(c.ch, lxnckFloat, ','), c.floating) << c.ch;
    EXPECT_EQ(lxIsNumericChar(c.ch, lxnckScientific, ','), c.scientific) << c.ch;
    // Unknown kinds check as integers.
    EXPECT_EQ(lxIsNumericChar(c.ch, 3, ','), c.integer) << c.ch;
    EXPECT_EQ(lxIsNumericChar(c.ch, -1, ','), c.integer) << c.ch;
  }
}

TEST(ControlUnitTest, NumericCharactersTakeTheLocaleDecimalSeparator) {
  // Read at run time rather than written as a literal, so that the test holds whatever separator
  // the user has set.
  const char separator = UserLocale().Settings().DecimalSeparator;
  EXPECT_TRUE(lxIsNumericChar(separator, lxnckFloat));
  EXPECT_TRUE(lxIsNumericChar(separator, lxnckScientific));
  EXPECT_FALSE(lxIsNumericChar(separator, lxnckInteger));
}

TEST(ControlUnitTest, StripAccelChars) {
  struct Case {
    const char* text;
    bool replace_trailing;
    const char* expected;
  };
  // A doubled mark stands for one literal '&', and pairs are taken from the left: in "&&&" the
  // first two give '&' and the third is a trailing mark, which becomes '_'. The last literal is
  // split before its final "e" because a hex escape takes in every hex digit that follows it.
  const Case cases[] = {
      {"&Save", false, "Save"},
      {"A&&B", false, "A&B"},
      {"Stop&", true, "Stop_"},
      {"Stop&", false, "Stop"},
      {"&", true, "_"},
      {"&", false, ""},
      {"", true, ""},
      {"&&&", true, "&_"},
      {"&&&&", false, "&&"},
      {"Plain", true, "Plain"},
      {"S&ave &As", false, "Save As"},
      {"Gr&\xC3\xB6\xC3\x9F"
       "e",
       false,
       "Gr\xC3\xB6\xC3\x9F"
       "e"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lxStripAccelChars(c.text, c.replace_trailing), c.expected) << c.text;
}

TEST(ControlUnitTest, StripAccelCharsWide) {
  EXPECT_EQ(lxStripAccelCharsWide(u"&Gr\u00F6\u00DFe", false), u"Gr\u00F6\u00DFe");
  EXPECT_EQ(lxStripAccelCharsWide(u"A&&B", false), u"A&B");
  EXPECT_EQ(lxStripAccelCharsWide(u"Stop&", true), u"Stop_");
  EXPECT_EQ(lxStripAccelCharsWide(u"Stop&", false), u"Stop");
}

TEST(ControlUnitTest, WithinDragThresholdIsStrictOnBothAxes) {
  const TPoint start{100, 50};
  EXPECT_TRUE(lxWithinDragThreshold(start, 100, 50, 4));
  // Offsets of 3 and -3 are both below 4. Further down, (97, 54) fails on the vertical axis alone,
  // since its offsets are -3 and 4.
  EXPECT_TRUE(lxWithinDragThreshold(start, 103, 47, 4));
  EXPECT_FALSE(lxWithinDragThreshold(start, 104, 50, 4));
  EXPECT_FALSE(lxWithinDragThreshold(start, 100, 46, 4));
  EXPECT_FALSE(lxWithinDragThreshold(start, 97, 54, 4));
  // The true distance is 4294967295, which does not fit in 32 bits: a wrapped subtraction would
  // give -1 and pass as within the threshold.
  EXPECT_FALSE(lxWithinDragThreshold({INT32_MIN, 0}, INT32_MAX, 0, 4));
  EXPECT_EQ(lxMapKeyCode(0x41), 0x41);
}

TEST(ControlUnitTest, FitRectIntoAreaMovesWithoutResizing) {
  const TRect area{0, 0, 800, 600};
  struct Case {
    TRect rect, expected;
  };
  // When a rectangle is too large, the left and top edges win over the right and bottom ones:
  // 500..1500 is 1000 wide, so it lands at 0..1000 and sticks out on the right of the 800 wide
  // area.
  const Case cases[] = {
      {{10, 10, 110, 60}, {10, 10, 110, 60}},        // already inside
      {{750, 10, 850, 60}, {700, 10, 800, 60}},      // past the right edge
      {{10, 580, 110, 630}, {10, 550, 110, 600}},    // past the bottom
      {{-20, -5, 80, 45}, {0, 0, 100, 50}},          // before the left and top edges
      {{500, 100, 1500, 200}, {0, 100, 1000, 200}},  // wider than the area: at its left edge
      {{100, 300, 200, 1000}, {100, 0, 200, 700}},   // taller than the area: at its top edge
  };
  for (const Case& c : cases) {
    // The function moves its argument in place, so it gets a copy and the table row stays intact
    // for the failure text.
    TRect rect = c.rect;
    lxFitRectIntoArea(rect, area);
    EXPECT_EQ(rect, c.expected) << c.rect.Left << "," << c.rect.Top;
  }
  // An area that does not begin at zero shows that its own edges are used: the right edge at -1000
  // pulls the rectangle left by 1050, and the top edge at 100 pushes it down by 100.
  TRect offset_area_rect{0, 0, 50, 50};
  lxFitRectIntoArea(offset_area_rect, TRect{-1920, 100, -1000, 900});
  EXPECT_EQ(offset_area_rect, (TRect{-1050, 100, -1000, 150}));
}

}  // namespace
