/*
 * Checks the plain rules behind a check box: which state follows a toggle, which image or theme
 * state shows it, and where check and caption go. The functions are called with bare values and
 * need no window. The layout test changes one input step by step, so a setting made for an earlier
 * case still holds in the later ones.
 */
#include "editors/kinds/check/check_box_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace check_box_layout_test {

TEST(CheckBoxLayoutTest, TogglesRunThroughGrayedOnlyWhenAllowed) {
  TlxCheckBoxState state = cbsUnchecked;
  std::vector<TlxCheckBoxState> seen;
  for (int i = 0; i < 3; ++i)
    seen.push_back(state = lxNextCheckState(state, true));
  EXPECT_EQ(seen, (std::vector<TlxCheckBoxState>{cbsGrayed, cbsChecked, cbsUnchecked}));
  EXPECT_EQ(lxNextCheckState(cbsUnchecked, false), cbsChecked);
  EXPECT_EQ(lxNextCheckState(cbsChecked, false), cbsUnchecked);
}

TEST(CheckBoxLayoutTest, UserGlyphImages) {
  // Images run unchecked, checked, grayed, then the same three pressed, so checked and pressed is
  // 1 + 3 = 4. With only three images 4 is not held, and 4 mod 3 = 1 gives the unpressed one.
  EXPECT_EQ(lxCheckBoxGlyphImage(cbsChecked, true, 6), 4);
  EXPECT_EQ(lxCheckBoxGlyphImage(cbsChecked, true, 3), 1);
  EXPECT_EQ(lxCheckBoxGlyphImage(cbsGrayed, false, 2), 2);  // 2 is not held: 2 mod 3
  EXPECT_EQ(lxCheckBoxGlyphImage(cbsGrayed, true, 6), 5);
  EXPECT_EQ(lxCheckBoxGlyphImage(cbsUnchecked, false, 6), 0);
}

TEST(CheckBoxLayoutTest, ThemeStatesAndRaisedBorders) {
  // Each check state takes four theme states in a row, so checked and hot is 4 + 2 = 6, and grayed
  // and disabled is 8 + 4 = 12.
  EXPECT_EQ(lxCheckBoxThemeState(cbsUnchecked, cbnNormal), 1);
  EXPECT_EQ(lxCheckBoxThemeState(cbsChecked, cbnHot), 6);
  EXPECT_EQ(lxCheckBoxThemeState(cbsGrayed, cbnDisabled), 12);
  EXPECT_EQ(lxRaisedCheckBorderStyle(ebsNone), ebsFlat);
  EXPECT_EQ(lxRaisedCheckBorderStyle(ebsSingle), ebsThick);
  EXPECT_EQ(lxRaisedCheckBorderStyle(ebsFlat), ebs3D);
  EXPECT_EQ(lxRaisedCheckBorderStyle(ebsUltraFlat), ebsUltraFlat);
  EXPECT_EQ(lxCheckButtonPainterState(cbnPressed), lxbsPressed);
}

TEST(CheckBoxLayoutTest, CheckAndCaptionPlaces) {
  TlxCheckBoxLayoutInput input;
  input.Client = TRect(0, 0, 121, 21);
  input.CheckSize = TSize{13, 13};
  // Stand-alone, check on the left: 2 in, centred vertically; the caption
  // 3 pixels right of it.
  TlxCheckBoxLayout layout = lxLayoutCheckBox(input);
  EXPECT_EQ(layout.CheckRect, TRect(2, 4, 15, 17));
  EXPECT_EQ(layout.TextRect, TRect(18, 2, 119, 19));
  input.Alignment = taRightJustify;
  input.ClassicLook = true;
  layout = lxLayoutCheckBox(input);
  // The check ends 2 before the right edge, at 121 - 2 = 119, and the caption ends 3 before the
  // check, at 106 - 3 = 103.
  EXPECT_EQ(layout.CheckRect, TRect(106, 4, 119, 17));
  EXPECT_EQ(layout.TextRect, TRect(2, 1, 103, 19));
  // Narrower than the check: no caption.
  input.Client = TRect(0, 0, 16, 21);
  layout = lxLayoutCheckBox(input);
  EXPECT_EQ(layout.TextRect.Width(), 0);
  // A grid cell centres the check.
  input.Client = TRect(0, 0, 60, 18);
  input.Inplace = true;
  input.Alignment = taCenter;
  layout = lxLayoutCheckBox(input);
  // (60 - 13) / 2 = 23 and (18 - 13) / 2 = 2, both rounded down.
  EXPECT_EQ(layout.CheckRect, TRect(23, 2, 36, 15));
}

}  // namespace check_box_layout_test
