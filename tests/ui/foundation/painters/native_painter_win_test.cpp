/*
 * Holds the native painter to a reference drawn or measured separately. With theming off, its
 * pixels and metrics must equal those of the standard painter; with a visual style active, they
 * must equal what the theme functions give for the same part and state. The themed checks call
 * lxUxThemeStartup before asking for a theme handle, and a null handle drops the check instead of
 * failing it. Header captions have no such reference, so there dark pixels are counted.
 */
#include "ui/foundation/painters/native_painter_win.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/ui/foundation/painters/painter_test_support_win.h"
#include "ui/foundation/themes/theme_manager_win.h"
#include "ui/foundation/themes/visual_styles_win.h"

namespace {

using Operation = std::function<void(const TlxCustomLookAndFeelPainter&, TlxCanvas&, TlxButtonState)>;

TEST(NativePainterWinTest, UnthemedDrawsPixelForPixelAsStandard) {
  // Stays in force until the test ends, so the metrics read after the loop are unthemed ones too.
  painter_test::ThemingOff off;
  ASSERT_FALSE(lxThemeAvailableFor(totButton));
  // Two system colours with the same value could be swapped without changing a pixel, so the
  // comparison needs them to differ.
  painter_test::DistinctSystemColors colors;

  // Leaves 4 pixels free on each side of the 44 x 28 surfaces. The whole surface is compared, so
  // painting outside the rectangle is caught as well.
  const TRect r(4, 4, 40, 24);
  const TRect box(4, 4, 17, 17);
  struct Case {
    const char* name;
    Operation paint;
  };
  // The lambdas capture the rectangles by reference and so must not outlive this function. Those
  // that leave the state unnamed simply draw the same thing in each of the four rounds.
  const Case cases[] = {
      {"PaintButton", [&](auto& p, auto& c, auto s) { p.PaintButton(c, r, "", s); }},
      {"PaintBorder", [&](auto& p, auto& c, auto) { p.PaintBorder(c, r); }},
      {"PaintArrowButton", [&](auto& p, auto& c, auto s) { p.PaintArrowButton(c, r, s, adLeft, true); }},
      {"PaintCheckButton", [&](auto& p, auto& c, auto s) { p.PaintCheckButton(c, box, s, cbsChecked); }},
      {"PaintExpandButton",
       [&](auto& p, auto& c, auto) { p.PaintExpandButton(c, TRect(4, 4, 16, 16), true, clDefault); }},
      {"PaintHeader",
       [&](auto& p, auto& c, auto s) {
         p.PaintHeader(c, r, r, TlxHeaderNeighbors{bLeft}, lxAllBorders, s, taLeftJustify, vaTop, false, false, "",
                       nullptr, clBlack, clBtnFace, nullptr);
       }},
      {"PaintFooterBorder", [&](auto& p, auto& c, auto) { p.PaintFooterBorder(c, r); }},
      {"PaintFilterDropDownButton", [&](auto& p, auto& c, auto s) { p.PaintFilterDropDownButton(c, r, s, true); }},
      {"PaintTabBorder", [&](auto& p, auto& c, auto) { p.PaintTabBorder(c, r, bTop, lxAllBorders, false); }},
      {"PaintTabsRoot", [&](auto& p, auto& c, auto) { p.PaintTabsRoot(c, r, lxAllBorders, false); }},
      {"PaintScrollBarPart arrow", [&](auto& p, auto& c, auto s) { p.PaintScrollBarPart(c, false, r, sbpLineUp, s); }},
      {"PaintScrollBarPart thumb",
       [&](auto& p, auto& c, auto s) { p.PaintScrollBarPart(c, true, r, sbpThumbnail, s); }},
      {"PaintScrollBarPart page", [&](auto& p, auto& c, auto s) { p.PaintScrollBarPart(c, true, r, sbpPageDown, s); }},
  };
  painter_test::Surface native_surface(44, 28);
  painter_test::Surface standard_surface(44, 28);
  const TlxCustomLookAndFeelPainter& native = lxPainter<TlxWinXPLookAndFeelPainter>();
  const TlxCustomLookAndFeelPainter& standard = lxPainter<TlxStandardLookAndFeelPainter>();
  for (const Case& c : cases) {
    for (TlxButtonState state : {lxbsNormal, lxbsHot, lxbsPressed, lxbsDisabled}) {
      // Without clearing, pixels left by the previous operation could hide something that only one
      // of the painters draws.
      native_surface.Clear();
      standard_surface.Clear();
      c.paint(native, native_surface.canvas(), state);
      c.paint(standard, standard_surface.canvas(), state);
      // Counting instead of asserting on each pixel gives one message per operation and state, and
      // lets the remaining combinations run after a mismatch.
      int32_t differing = 0;
      for (int32_t y = 0; y < 28; ++y)
        for (int32_t x = 0; x < 44; ++x)
          differing += native_surface.At(x, y) != standard_surface.At(x, y) ? 1 : 0;
      EXPECT_EQ(differing, 0) << c.name << " in state " << static_cast<int>(state);
    }
  }
  // The unthemed metrics are the standard ones.
  EXPECT_EQ(native.GetBorderSize(), 2);
  EXPECT_EQ(native.GetButtonBorderSize(lxbsNormal), 2);
  EXPECT_EQ(native.GetExpandButtonSize(), 12);
  EXPECT_EQ(native.GetCheckBorderSize(), 2);
  EXPECT_EQ(native.GetScrollBarMinThumbSize(true), 8);
  EXPECT_EQ(native.GetFilterCloseButtonSize(), (TSize{16, 14}));
  EXPECT_FALSE(native.TabPaintingSupported(false));
  // The style names the painter, not the state of theming, so it stays native while everything
  // drawn is standard.
  EXPECT_EQ(native.GetLookAndFeelStyle(), lxStyleNative);
}

TEST(NativePainterWinTest, ThemedButtonIsWhatTheVisualStyleDraws) {
  lxUxThemeStartup();
  HTHEME theme = lxOpenThemeHandle(totButton);
  if (theme == nullptr)
    GTEST_SKIP() << "no visual style with a button class is active";
  painter_test::Surface painted(44, 28);
  painter_test::Surface reference(44, 28);
  const TRect r(4, 4, 40, 24);
  for (TlxButtonState state : {lxbsDefault, lxbsNormal, lxbsHot, lxbsPressed, lxbsDisabled}) {
    painted.Clear();
    reference.Clear();
    // The reference call below takes no colours, so any red that reached the themed button from
    // these arguments would show up as a difference.
    lxPainter<TlxWinXPLookAndFeelPainter>().PaintButton(painted.canvas(), r, "", state, true, clRed, clRed, true);
    lxUxDrawThemeBackground(theme, reference.canvas().Handle(), 1, lxButtonStateToThemeState(state), r);
    // The first differing pixel ends the whole test, later states included; otherwise a wrong
    // state could report up to 44 x 28 = 1232 failures.
    for (int32_t y = 0; y < 28; ++y)
      for (int32_t x = 0; x < 44; ++x)
        ASSERT_EQ(painted.At(x, y), reference.At(x, y)) << "state " << static_cast<int>(state) << " " << x << "," << y;
  }
}

// The room around a push button's and an edit frame's content is what the
// visual style's content rectangle leaves in a 100 x 100 part; without a
// theme the standard look's borders.
TEST(NativePainterWinTest, ContentMarginsComeFromTheVisualStyle) {
  const TlxWinXPLookAndFeelPainter& painter = lxPainter<TlxWinXPLookAndFeelPainter>();
  struct Case {
    const char* name;
    TlxThemedObjectType type;
    // Points to a member of the native painter class itself, which is why the painter above is
    // held by that type and not by the common base used in the first test.
    TlxMargins (TlxWinXPLookAndFeelPainter::*margins)() const;
    // The border expected on all four sides when there is no theme.
    int32_t classic;
  };
  const TlxStandardLookAndFeelPainter& standard = lxPainter<TlxStandardLookAndFeelPainter>();
  const Case cases[] = {
      {"push button", totButton, &TlxWinXPLookAndFeelPainter::GetPushButtonContentMargins,
       standard.GetButtonBorderSize(lxbsNormal)},
      {"edit", totEdit, &TlxWinXPLookAndFeelPainter::GetEditContentMargins, standard.GetBorderSize()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The inner block ends this object's life before the themed half starts; kept longer, it
      // would leave no theme to measure.
      painter_test::ThemingOff off;
      EXPECT_EQ((painter.*c.margins)(), TlxMargins(c.classic, c.classic, c.classic, c.classic));
    }
    lxUxThemeStartup();
    HTHEME theme = lxOpenThemeHandle(c.type);
    // Skipping the test here would also drop the unthemed check of the cases still to come, so
    // only the themed half of this case is left out.
    if (theme == nullptr)
      continue;
    // Only lends its device context for measuring. Nothing is painted, so it can be smaller than
    // the 100 x 100 part.
    painter_test::Surface surface(10, 10);
    RECT content{};
    ASSERT_HRESULT_SUCCEEDED(
        lxUxGetThemeBackgroundContentRect(theme, surface.canvas().Handle(), 1, 1, TRect(0, 0, 100, 100), content));
    // The content rectangle holds edges, not margins, so right and bottom are subtracted from 100:
    // edges of 3, 3, 97, 97 give a margin of 3 on each side.
    EXPECT_EQ((painter.*c.margins)(), TlxMargins(content.left, content.top, 100 - content.right, 100 - content.bottom));
  }
}

TEST(NativePainterWinTest, ThemedHeaderCaptionsStandOutFromTheHeader) {
  lxUxThemeStartup();
  if (lxOpenThemeHandle(totHeader) == nullptr)
    GTEST_SKIP() << "no visual style with a header class is active";
  painter_test::Surface surface(120, 24);
  const TRect r(0, 0, 120, 24);
  TFont font;
  font.SetName("Tahoma");
  font.SetHeight(-13);
  // Both values of the last flag are tried in each state, since a caption must stay readable in
  // either form of the header.
  for (TlxButtonState state : {lxbsNormal, lxbsHot, lxbsPressed})
    for (bool last : {false, true}) {
      surface.Clear();
      lxPainter<TlxWinXPLookAndFeelPainter>().PaintHeader(surface.canvas(), r, r, TlxHeaderNeighbors{}, lxAllBorders,
                                                          state, taCenter, vaCenter, false, false, "WWWWWW", &font,
                                                          clBtnText, clBtnFace, nullptr, last);
      // The header's face is light: the caption's strokes must be dark.
      int32_t dark = 0;
      for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 120; ++x) {
          const COLORREF c = surface.At(x, y);
          // A pixel counts as dark when its three channels add up to less than 288, an average
          // below 96: (90, 90, 90) gives 270 and counts, (100, 100, 100) gives 300 and does not.
          dark += GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 96 ? 1 : 0;
        }
      EXPECT_GT(dark, 20) << "state " << static_cast<int>(state) << " last " << last;
    }
}

}  // namespace

// A scheduler's navigation button is a visual-style tab lying on its side,
// open toward the view: the next button's open side faces right (the tab
// turned back counter-clockwise), the previous button's left (turned back
// clockwise). The arrow is left out so that only the face is compared.
TEST(NativePainterWinTest, NavigationFacesOpenTowardTheirOwnSide) {
  lxUxThemeStartup();
  HTHEME theme = lxOpenThemeHandle(totTab);
  if (theme == nullptr)
    GTEST_SKIP() << "no visual style with a tab class is active";
  constexpr int32_t kWidth = 14;
  constexpr int32_t kHeight = 40;
  // The face stands away from the surface's corner, so drawing that ignored the offset of the
  // bounds would not match.
  const TRect bounds(3, 2, 3 + kWidth, 2 + kHeight);
  // Width and height are swapped because the reference tab is drawn unturned, 40 wide and 14 high.
  painter_test::Surface upright(kHeight, kWidth);
  struct Case {
    const char* name;
    bool next_button;
    // The pixel of the upright tab that lands on (x, y) of the face.
    TPoint (*source)(int32_t x, int32_t y);
  };
  // The lambdas capture nothing, which lets them convert to plain function pointers; the two
  // constants are usable inside because they are constexpr.
  const Case cases[] = {
      {"next", true,
       [](int32_t x, int32_t y) {
         // The face's top right pixel (13, 0) comes from (39, 13), the tab's bottom right, so the
         // tab's open bottom edge ends up on the right.
         return TPoint{kHeight - 1 - y, x};
       }},
      {"previous", false,
       [](int32_t x, int32_t y) {
         // The face's top left pixel (0, 0) comes from (0, 13), the tab's bottom left, so the open
         // bottom edge ends up on the left.
         return TPoint{y, kWidth - 1 - x};
       }},
  };
  for (TlxButtonState state : {lxbsNormal, lxbsHot, lxbsPressed}) {
    // One upright tab per state serves both directions, so it is drawn before the inner loop and
    // only read there.
    upright.Clear();
    lxUxDrawThemeBackground(theme, upright.canvas().Handle(), 1, lxButtonStateToThemeState(state),
                            TRect(0, 0, kHeight, kWidth));
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << " in state " << static_cast<int>(state));
      painter_test::Surface face(kWidth + 6, kHeight + 4);
      lxPainter<TlxWinXPLookAndFeelPainter>().PaintSchedulerNavButtonFace(face.canvas(), bounds, TRect(), c.next_button,
                                                                          state);
      int32_t differing = 0;
      for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
          const TPoint from = c.source(x, y);
          // The source point is relative to the tab while the face is read at its offset in the
          // surface. Only pixels inside the bounds are compared.
          differing += face.At(bounds.Left + x, bounds.Top + y) != upright.At(from.X, from.Y) ? 1 : 0;
        }
      }
      EXPECT_EQ(differing, 0);
    }
  }
}
