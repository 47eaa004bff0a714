/*
 * Checks the calculations behind the radio button glyphs on small in-memory rasters, without
 * drawing anything. A key numbers each combination of kind, state and flags. A ring raster and a
 * dot raster are combined into a pattern that gives every cell a part code, and a colour map then
 * supplies one colour per code. Measuring functions find the ring's extent and the dot's rectangle
 * in such rasters.
 */
#include "ui/foundation/painters/painter_glyphs.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/rtl/exceptions.h"

namespace {

// The key is a sum of weights: the state counted from lxbsNormal, 4 for checked, 8 times the kind,
// 32 for designing and 64 for focused. Ultra-flat, hot, checked and focused gives 1 + 4 + 16 + 64
// = 85.
TEST(RadioGlyphKeyTest, KeysFollowTheFlagWeights) {
  struct Case {
    TlxLookAndFeelKind kind;
    TlxButtonState state;
    bool checked, designing, focused;
    int32_t key;
  };
  for (const Case& c :
       {Case{lfFlat, lxbsNormal, false, false, false, 0}, Case{lfUltraFlat, lxbsHot, true, false, true, 85},
        Case{lfStandard, lxbsDisabled, false, true, false, 3 + 8 + 32},
        Case{lfOffice11, lxbsDisabled, true, true, true, 127}}) {
    EXPECT_EQ(lxRadioGlyphKey(c.kind, c.state, c.checked, c.designing, c.focused), c.key);
  }
}

// Four kinds, four states and eight flag combinations make 128 insertions. A set of that size
// running from 0 to the count less one has neither collisions nor gaps, so a key can serve
// directly as an index. The state loop starts at lxbsNormal because lxbsDefault has no key.
TEST(RadioGlyphKeyTest, EveryCombinationHasItsOwnKey) {
  std::set<int32_t> keys;
  for (int kind = lfFlat; kind <= lfOffice11; ++kind)
    for (int state = lxbsNormal; state <= lxbsDisabled; ++state)
      for (int flags = 0; flags < 8; ++flags)
        keys.insert(lxRadioGlyphKey(static_cast<TlxLookAndFeelKind>(kind), static_cast<TlxButtonState>(state),
                                    (flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0));
  EXPECT_EQ(static_cast<int32_t>(keys.size()), lxRadioGlyphKeyCount);
  EXPECT_EQ(*keys.begin(), 0);
  EXPECT_EQ(*keys.rbegin(), lxRadioGlyphKeyCount - 1);
}

// Out-of-range values have to throw, because the weighted sum would otherwise run into the
// neighbouring field and name another combination's image.
TEST(RadioGlyphKeyTest, StatesAndKindsOutOfRangeAreRefused) {
  EXPECT_THROW(lxRadioGlyphKey(lfFlat, lxbsDefault, false, false, false), EInvalidArgument);
  EXPECT_THROW(lxRadioGlyphKey(lfFlat, static_cast<TlxButtonState>(5), false, false, false), EInvalidArgument);
  EXPECT_THROW(lxRadioGlyphKey(static_cast<TlxLookAndFeelKind>(4), lxbsNormal, false, false, false), EInvalidArgument);
}

// Draws the four edges of a square, setting the corners twice without effect. The inside stays
// white, so the outline is closed and separates inside from outside.
TlxMonoRaster SquareOutline(int32_t size) {
  TlxMonoRaster raster(size, size);
  for (int32_t i = 0; i < size; ++i) {
    raster.Set(i, 0, true);
    raster.Set(i, size - 1, true);
    raster.Set(0, i, true);
    raster.Set(size - 1, i, true);
  }
  return raster;
}

// Codes 1 and 2 are the outer ring's upper-left and lower-right parts, 3 and 4 the same for the
// inner ring, and 6 is the dot. The inner ring takes the cells just inside the outline, which
// leaves one middle cell, and the dot covers it, so no body cell appears.
TEST(RadioPatternTest, SquareRingIsClassifiedCellByCell) {
  TlxMonoRaster dot(5, 5);
  dot.Set(2, 2, true);
  const TlxRadioPattern pattern = lxBuildRadioPattern(SquareOutline(5), dot);
  // Rows are y and columns x. The upper-right corners differ: (4, 0) of the outer ring counts as
  // upper left, but (3, 1) of the inner ring as lower right.
  const int expected[5][5] = {
      {1, 1, 1, 1, 1}, {1, 3, 3, 4, 2}, {1, 3, 6, 4, 2}, {1, 3, 4, 4, 2}, {1, 2, 2, 2, 2},
  };
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 5; ++x)
      EXPECT_EQ(pattern.At(x, y), expected[y][x]) << x << "," << y;
}

// The outline takes index 0 and 7 and the inner ring 1 and 6, so the body is the 4 x 4 block from
// 2 to 5. The dot raster is empty, so nothing replaces body cells.
TEST(RadioPatternTest, WideRingKeepsItsBodyInsideTheInnerRing) {
  TlxMonoRaster dot(8, 8);
  const TlxRadioPattern pattern = lxBuildRadioPattern(SquareOutline(8), dot);
  for (int32_t y = 2; y <= 5; ++y)
    for (int32_t x = 2; x <= 5; ++x)
      EXPECT_EQ(pattern.At(x, y), lxrpBody) << x << "," << y;
  EXPECT_EQ(pattern.At(1, 1), lxrpInnerUpperLeft);
  EXPECT_EQ(pattern.At(6, 6), lxrpInnerLowerRight);
  EXPECT_EQ(pattern.At(7, 0), lxrpOuterUpperLeft);
  EXPECT_EQ(pattern.At(7, 1), lxrpOuterLowerRight);
}

// Zero is an allowed size and gives an empty pattern, but then every coordinate is out of range,
// even (0, 0).
TEST(RadioPatternTest, RastersOfDifferentSizesAreRefused) {
  EXPECT_THROW(lxBuildRadioPattern(TlxMonoRaster(5, 5), TlxMonoRaster(5, 4)), EInvalidArgument);
  EXPECT_THROW(TlxMonoRaster(-1, 3), EInvalidArgument);
  const TlxRadioPattern empty = lxBuildRadioPattern(TlxMonoRaster(0, 0), TlxMonoRaster(0, 0));
  EXPECT_EQ(empty.Width(), 0);
  EXPECT_THROW(empty.At(0, 0), EInvalidArgument);
}

// Count is the number of columns or rows that hold a black pixel, not the distance from first to
// last. Black columns 2, 7 and 13 give First 2 and Count 3, not 12.
TEST(RadioMeasureTest, SpansAndDotRectangle) {
  TlxMonoRaster ring(16, 14);
  ring.Set(2, 5, true);
  ring.Set(13, 1, true);
  ring.Set(7, 12, true);
  const TlxRasterSpan columns = lxBlackColumns(ring);
  const TlxRasterSpan rows = lxBlackRows(ring);
  EXPECT_EQ(columns.First, 2);
  EXPECT_EQ(columns.Count, 3);
  EXPECT_EQ(rows.First, 1);
  EXPECT_EQ(rows.Count, 3);
  EXPECT_EQ(lxBlackColumns(TlxMonoRaster(4, 4)).Count, 0);

  TlxMonoRaster dot(12, 12);
  for (int32_t y = 4; y < 8; ++y)
    for (int32_t x = 4; x < 8; ++x)
      dot.Set(x, y, true);
  // The spans give first index and count, and the result has exclusive right and bottom edges:
  // black pixels 4 to 7 become (4, 4, 8, 8). A dot raster with no black at all gives an empty
  // rectangle.
  EXPECT_EQ(lxMeasureRadioDot(dot, {0, 12}, {0, 12}), TRect(4, 4, 8, 8));
  EXPECT_TRUE(lxMeasureRadioDot(TlxMonoRaster(12, 12), {0, 12}, {0, 12}).IsEmpty());

  TlxMonoRaster centred(12, 12);
  for (int32_t y = 5; y < 9; ++y)
    for (int32_t x = 5; x < 9; ++x)
      centred.Set(x, y, true);
  // The block sits one pixel further right and down, and the rectangle moves with it.
  EXPECT_EQ(lxMeasureRadioDot(centred, {0, 12}, {0, 12}), TRect(5, 5, 9, 9));

  // With no white pixel to mark the dot's edge, the rectangle stops at the spans and fills them.
  TlxMonoRaster all_black(6, 6);
  all_black.Black.assign(all_black.Black.size(), true);
  EXPECT_EQ(lxMeasureRadioDot(all_black, {0, 6}, {0, 6}), TRect(0, 0, 6, 6));
  EXPECT_TRUE(lxMeasureRadioDot(TlxMonoRaster(0, 0), {0, 0}, {0, 0}).IsEmpty());
}

// No two fields share a number, so a map entry tells which system colour it was taken from.
TlxRadioGlyphColors DistinctColors() {
  TlxRadioGlyphColors c;
  c.Window = 1;
  c.WindowText = 2;
  c.BtnFace = 3;
  c.BtnShadow = 4;
  c.BtnHighlight = 5;
  c.BtnText = 6;
  c.Light3D = 7;
  c.DkShadow3D = 8;
  c.Highlight = 9;
  c.UltraFlatHot = 10;
  c.UltraFlatPressed = 11;
  c.Office11Hot = 13;
  c.Office11Pressed = 14;
  c.Office11DisabledText = 15;
  c.Office11SelectedBorder = 16;
  return c;
}

// A map is indexed by part code: outside, outer upper left, outer lower right, inner upper left,
// inner lower right, body, dot. When the button is unchecked the dot entry repeats the body
// colour, as in 3, 3 for a pressed flat button, so the dot cells blend into the body.
TEST(RadioColorMapTest, RingBodyAndDotColours) {
  const TlxRadioGlyphColors c = DistinctColors();
  struct Case {
    TlxLookAndFeelKind kind;
    TlxButtonState state;
    bool checked, designing, focused;
    TlxRadioColorMap map;
  };
  // Flat and standard keep a bevel of differing ring colours, while ultra-flat and Office 2003 use
  // one colour for the whole outer ring. For a disabled ultra-flat button, designing gives the
  // shadow colour 4 and focus without designing the highlight colour 9.
  const Case cases[] = {
      {lfFlat, lxbsNormal, true, false, false, {0, 4, 5, 7, 7, 1, 2}},
      {lfFlat, lxbsPressed, false, false, false, {0, 4, 5, 7, 7, 3, 3}},
      {lfStandard, lxbsDisabled, true, false, false, {0, 4, 5, 8, 7, 3, 4}},
      {lfUltraFlat, lxbsDisabled, true, true, false, {0, 4, 4, 3, 3, 3, 4}},
      {lfUltraFlat, lxbsDisabled, false, false, true, {0, 9, 9, 3, 3, 3, 3}},
      {lfUltraFlat, lxbsHot, true, false, false, {0, 9, 9, 10, 10, 10, 2}},
      {lfUltraFlat, lxbsPressed, false, false, false, {0, 9, 9, 11, 11, 11, 11}},
      {lfUltraFlat, lxbsNormal, false, true, false, {0, 9, 9, 1, 1, 1, 1}},
      {lfUltraFlat, lxbsNormal, false, false, false, {0, 4, 4, 1, 1, 1, 1}},
      {lfOffice11, lxbsNormal, true, false, false, {0, 6, 6, 1, 1, 1, 2}},
      {lfOffice11, lxbsHot, false, false, false, {0, 16, 16, 13, 13, 13, 13}},
      {lfOffice11, lxbsPressed, true, false, false, {0, 16, 16, 14, 14, 14, 2}},
      {lfOffice11, lxbsDisabled, true, true, true, {0, 15, 15, 3, 3, 3, 15}},
      {lfOffice11, lxbsNormal, false, true, false, {0, 16, 16, 1, 1, 1, 1}},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(lxRadioGlyphColorMap(k.kind, k.state, k.checked, k.designing, k.focused, c), k.map)
        << int(k.kind) << " " << int(k.state) << " " << k.checked << k.designing << k.focused;
  }
}

}  // namespace
