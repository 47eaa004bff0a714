/*
 * Calculates and paints editor pictures without a window and compares rectangles, states and
 * single pixels with the expected ones. A cell holds properties and a style, from which view data
 * is made; the view data fills a view info, and the view info draws itself on a memory surface.
 * Settings therefore come first, then the calculation, then the drawing. The view info is kept
 * between calculations, which lets the tests follow a mouse press or compare an old picture with a
 * new one. Later tests replace the view data or view info class with their own.
 */
#include "editors/core/edit_view_info_win.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "editors/core/edit_paint_utils_win.h"
#include "editors/core/edit_view_data_win.h"
#include "ui/foundation/colors/color_mix_win.h"
#include "ui/foundation/colors/office11_colors_win.h"
#include "ui/foundation/look_and_feel/look_and_feel_win.h"
#include "ui/foundation/system/desktop_composition_win.h"
#include "ui/foundation/painters/office11_painter_win.h"
#include "tests/ui/foundation/painters/painter_test_support_win.h"

namespace {

using painter_test::Surface;

// Red and yellow differ from each other and from the white of an unpainted surface, so a sampled
// pixel tells which part painted it.
constexpr TColor kBorder = 0x0000FF;      // red
constexpr TColor kBackground = 0x00FFFF;  // yellow

// Resolves system colours such as clBtnFace to their current value and drops the top byte, so that
// the result can be compared with a pixel read from the surface.
COLORREF Rgb(TColor color) { return static_cast<COLORREF>(ColorToRGB(color) & 0xFFFFFF); }

// Gradients are dithered or rounded by the system: each channel within
// `tolerance`.
bool Near(COLORREF a, COLORREF b, int tolerance) {
  // The shifts pick red, green and blue in turn. Each channel is cast to int before the
  // subtraction, since an unsigned difference would wrap round: 0xF8 against 0xFF gives -7, which
  // is within a tolerance of 8.
  for (const int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
      return false;
  return true;
}

// A window-less cell as a grid draws it: properties, a style of its own and
// the view data and view info calculated from them.
class Cell {
 public:
  // Every setting the pixel checks rely on is given here, so that they do not depend on the
  // style's defaults. Tests change single settings afterwards, before the first calculation.
  explicit Cell(bool inplace = false) : properties_(nullptr), style_(nullptr, false) {
    style_.SetTransparentBorder(false);
    style_.SetBorderColor(kBorder);
    style_.SetColor(kBackground);
    style_.SetHotTrack(false);
    inplace_ = inplace;
  }

  TlxCustomEditProperties& properties() { return properties_; }
  TlxEditStyle& style() { return style_; }
  // The button is created in the properties' own collection and shows up in the view info only
  // after the next calculation. Tests that sample a button's face pass bkGlyph and set no glyph,
  // which leaves the face free of the drop-down arrow.
  TlxEditButton* AddButton(int32_t width = 0, TlxEditButtonKind kind = bkDown) {
    TlxEditButton* button = properties_.Buttons()->AddButton();
    button->SetWidth(width);
    button->SetKind(kind);
    return button;
  }
  // The view data is made on first use, after the settings, as a grid does
  // once per column.
  TlxCustomEditViewData& data() {
    if (data_ == nullptr)
      data_ = std::make_unique<TlxCustomEditViewData>(&properties_, &style_, inplace_);
    return *data_;
  }
  // Replaces the view data before or between calculations. Null drops it, so that the next call of
  // data() builds a new one from the current style and properties. Data handed in should be made
  // from this cell's own properties and style.
  void UseData(std::unique_ptr<TlxCustomEditViewData> data) { data_ = std::move(data); }
  TlxCustomEditViewInfo& info() { return info_; }

  // The default point lies outside the bounds, so nothing is hovered unless a test says so. The
  // result goes into the same view info each time, so a later call starts from the state the
  // earlier one left; the press test depends on this.
  void Calculate(const TRect& bounds, const TPoint& point = TPoint(-1, -1), int32_t button = kLxNoMouseButton,
                 TShiftState shift = {}, bool mouse_event = false) {
    data().Calculate(surface_.canvas(), bounds, point, button, shift, info_, mouse_event);
  }
  void Draw() { info_.Draw(surface_.canvas()); }
  COLORREF At(int32_t x, int32_t y) { return surface_.At(x, y); }
  TlxCanvas& canvas() { return surface_.canvas(); }

 private:
  // The order matters: the view data is given pointers to the properties and the style, and
  // members are destroyed in reverse order, so both must be declared before it.
  TlxCustomEditProperties properties_;
  TlxEditStyle style_;
  bool inplace_ = false;
  std::unique_ptr<TlxCustomEditViewData> data_;
  TlxCustomEditViewInfo info_;
  // Larger than the usual 60 by 20 bounds, which leaves a margin where painting outside the cell
  // would show.
  Surface surface_{80, 30};
};

const TRect kBounds(0, 0, 60, 20);

TEST(EditViewInfoTest, BorderRectanglesAndPixelsFollowTheBorderStyle) {
  struct Case {
    TlxEditBorderStyle style;
    TRect border_rect;
    TColor outer;  // at (0, 10)
    TColor inner;  // at (1, 10)
  };
  // The border rectangle is the bounds less the border's width on each side: 0 for none, 1 for
  // single and ultra-flat, 2 for the others. The two sampled columns tell them apart, as column 1
  // is still border with a width of 2 but already background with a width of 1.
  const Case cases[] = {
      {ebsNone, TRect(0, 0, 60, 20), kBackground, kBackground},
      {ebsSingle, TRect(1, 1, 59, 19), kBorder, kBackground},
      {ebsThick, TRect(2, 2, 58, 18), kBorder, kBorder},
      {ebsFlat, TRect(2, 2, 58, 18), clBtnShadow, clBtnFace},
      {ebs3D, TRect(2, 2, 58, 18), clBtnShadow, cl3DDkShadow},
      {ebsUltraFlat, TRect(1, 1, 59, 19), clBtnShadow, kBackground},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    Cell cell;
    cell.style().SetBorderStyle(c.style);
    cell.Calculate(kBounds);
    cell.Draw();
    EXPECT_EQ(cell.info().BorderRect, c.border_rect);
    // Without buttons nothing is taken from the border rectangle, so the client rectangle is the
    // same.
    EXPECT_EQ(cell.info().ClientRect, c.border_rect);
    EXPECT_EQ(cell.At(0, 10), Rgb(c.outer));
    EXPECT_EQ(cell.At(1, 10), Rgb(c.inner));
    EXPECT_EQ(cell.At(30, 10), Rgb(kBackground));
    // Nothing is drawn outside the bounds.
    EXPECT_EQ(cell.At(61, 10), Rgb(clWhite));
  }
}

TEST(EditViewInfoTest, UltraFlatBorderTakesTheHighlightWhileFocusedOrHot) {
  Cell cell;
  cell.style().SetBorderStyle(ebsUltraFlat);
  // The focus belongs to the view data, not to the style. Reaching for it here builds the view
  // data, so the border style has to be set before this line.
  cell.data().Focused = true;
  cell.Calculate(kBounds);
  cell.Draw();
  EXPECT_EQ(cell.At(0, 10), Rgb(clHighlight));

  Cell hot;
  hot.style().SetBorderStyle(ebsUltraFlat);
  hot.style().SetHotTrack(true);
  hot.Calculate(kBounds, TPoint(30, 10));
  // The state is checked before the pixel, so that a failure shows whether the calculation or the
  // drawing went wrong.
  EXPECT_NE(hot.info().ContainerState & kLxContainerStateHot, 0);
  hot.Draw();
  EXPECT_EQ(hot.At(0, 10), Rgb(clHighlight));
}

TEST(EditViewInfoTest, Office2003BorderTakesThePalettesHighlight) {
  Cell cell;
  cell.style().SetBorderStyle(ebsOffice11);
  cell.Calculate(kBounds);
  cell.Draw();
  EXPECT_EQ(cell.At(0, 10), Rgb(clBtnShadow));

  Cell focused;
  focused.style().SetBorderStyle(ebsOffice11);
  focused.data().Focused = true;
  focused.Calculate(kBounds);
  focused.Draw();
  EXPECT_EQ(focused.At(0, 10), Rgb(lxOffice11Palette().SelectedBorderColor));
}

// The face of an ultra-flat or Office 2003 button by its state, and the
// frame between it and its neighbour: inside the editor's border only that
// side is drawn, in the highlight while hot or pressed.
TEST(EditViewInfoTest, FlatButtonFacesFollowTheirLook) {
  struct Case {
    TlxEditButtonStyle style;
    TPoint point;
    int32_t button;
    TShiftState shift;
    TColor face;
    TColor edge;  // the right button's left column
  };
  const TPoint on(52, 10);
  // The expected Office 2003 colours are asked of the painter and the palette instead of being
  // written out, so the test holds whatever values these give.
  const TColor office_face = lxPainter<TlxOffice11LookAndFeelPainter>().GetButtonColor(lxbsNormal);
  const TColor office_border = lxOffice11Palette().SelectedBorderColor;
  const Case cases[] = {
      {btsUltraFlat, TPoint(-1, -1), kLxNoMouseButton, {}, clBtnFace, kBackground},
      {btsUltraFlat, on, kLxNoMouseButton, {}, lxHotHighlightColor(), clHighlight},
      {btsUltraFlat, on, mbLeft, TShiftState{ssLeft}, lxPressedHighlightColor(), clHighlight},
      {btsOffice11, TPoint(-1, -1), kLxNoMouseButton, {}, office_face, kBackground},
      {btsOffice11, on, kLxNoMouseButton, {}, lxOffice11Palette().HotColor1, office_border},
      {btsOffice11, on, mbLeft, TShiftState{ssLeft}, lxOffice11Palette().PressedColor1, office_border},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << static_cast<int>(c.style) << " at " << c.point.X);
    Cell cell;
    cell.style().SetButtonStyle(c.style);
    // Two buttons are needed, because the frame under test is the one between the right button and
    // its neighbour.
    cell.AddButton(15, bkGlyph);
    cell.AddButton(15, bkGlyph);
    cell.Calculate(kBounds, c.point, c.button, c.shift, c.button != kLxNoMouseButton);
    cell.Draw();
    // Finds the right button by its bounds, so that the test does not depend on the direction in
    // which the buttons are laid out. The assertion below makes sure that the mouse point of the
    // hot and pressed cases lies on it.
    int32_t right = 0;
    for (int32_t i = 1; i < cell.info().ButtonCount(); ++i)
      if (cell.info().Button(i).Bounds.Left > cell.info().Button(right).Bounds.Left)
        right = i;
    const TRect bounds = cell.info().Button(right).Bounds;
    ASSERT_TRUE(bounds.Contains(on));
    EXPECT_EQ(cell.At(bounds.Left + 7, bounds.Top + 8), Rgb(c.face));
    EXPECT_EQ(cell.At(bounds.Left, bounds.Top + 8), Rgb(c.edge));
  }
}

TEST(EditViewInfoTest, Office2003GradientButtonsShadeOverTheBorderHeight) {
  for (const bool hot : {false, true}) {
    SCOPED_TRACE(hot);
    Cell cell;
    cell.style().SetButtonStyle(btsOffice11);
    cell.AddButton(15, bkGlyph);
    cell.Calculate(kBounds, hot ? TPoint(50, 10) : TPoint(-1, -1));
    // Set directly on the calculated button, so it has to stand between the calculation and the
    // drawing.
    cell.info().Button(0).Gradient = true;
    cell.Draw();
    const TlxGradientColors colors = lxGetOffice11ButtonGradient(hot ? kLxButtonStateHot : kLxButtonStateNormal);
    const TRect border = cell.info().BorderRect;
    const int32_t x = cell.info().Button(0).Bounds.Left + 7;
    // A normal button's gradient runs one pixel inside the border.
    const int32_t top = border.Top + (hot ? 0 : 1);
    // Bottom is exclusive, so the last row is Bottom - 1. With a border rectangle from 2 to 18, a
    // hot button is sampled at rows 2 and 17 and a normal one at rows 3 and 16.
    const int32_t bottom = border.Bottom - (hot ? 1 : 2);
    EXPECT_TRUE(Near(cell.At(x, top), Rgb(colors.From), 8));
    EXPECT_TRUE(Near(cell.At(x, bottom), Rgb(colors.To), 8));
    // A palette may give both ends the same colour, and then there is no shading to look for.
    if (colors.From != colors.To) {
      EXPECT_NE(cell.At(x, top), cell.At(x, bottom));
    }
  }
  // Without the gradient flag the face is flat.
  Cell flat;
  flat.style().SetButtonStyle(btsOffice11);
  flat.AddButton(15, bkGlyph);
  flat.Calculate(kBounds);
  flat.Draw();
  const int32_t x = flat.info().Button(0).Bounds.Left + 7;
  EXPECT_EQ(flat.At(x, 3), flat.At(x, 16));
}

// A native editor draws the visual style's own edit frame and drop-down
// button: the pixels the theme draws for the same parts and states on a
// memory DC.
TEST(EditViewInfoTest, NativeStyleDrawsTheThemesFrameAndButton) {
  lxUxThemeStartup();
  if (!lxThemeAvailableFor(totEdit) || !lxThemeAvailableFor(totComboBox) || lxIsDesktopCompositionOn())
    GTEST_SKIP() << "no visual style in this session";
  TlxLookAndFeel native(nullptr);
  native.SetNativeStyle(true);
  const TPoint on_button(50, 10);
  for (const bool hot : {false, true}) {
    SCOPED_TRACE(hot);
    Cell cell;
    cell.style().SetLookAndFeel(&native);
    cell.style().SetHotTrack(true);
    cell.AddButton(17);
    cell.Calculate(kBounds, hot ? on_button : TPoint(-1, -1));
    ASSERT_TRUE(cell.info().NativeStyle);
    // State 1 is normal and 2 is hot, for the frame as for the button. The pointer is over the
    // button in the hot round, which makes both of them hot.
    EXPECT_EQ(cell.info().ThemedState, hot ? 2 : 1);
    EXPECT_EQ(cell.info().BorderRect, kBounds.Inflate(-2, -2));
    const TlxEditButtonViewInfo& button = cell.info().Button(0);
    EXPECT_EQ(button.NativePart, 1);
    EXPECT_EQ(button.NativeState, hot ? 2 : 1);
    cell.Draw();

    Surface reference(80, 30);
    const HDC dc = reference.canvas().Handle();
    // The frame goes first, as its background would otherwise cover the button. The states and the
    // button's bounds come from the cell, so the comparison is about the drawing alone.
    lxUxDrawThemeBackground(lxOpenThemeHandle(totEdit), dc, 1, cell.info().ThemedState, kBounds);
    lxUxDrawThemeBackground(lxOpenThemeHandle(totComboBox), dc, 1, button.NativeState, button.Bounds);
    const TPoint frame(0, 10);
    const TPoint arrow((button.Bounds.Left + button.Bounds.Right) / 2, 10);
    const TPoint button_edge(button.Bounds.Left, 10);
    for (const TPoint& p : {frame, arrow, button_edge})
      EXPECT_EQ(cell.At(p.X, p.Y), reference.At(p.X, p.Y)) << p.X << "," << p.Y;
    // Inside the frame, the editor's own colour.
    EXPECT_EQ(cell.At(10, 10), Rgb(kBackground));
  }
}

// Asked for the native style where the visual style has no edit class, an
// editor keeps the classic look.
TEST(EditViewInfoTest, NativeStyleWithoutAThemeDrawsClassically) {
  painter_test::ThemingOff off;
  TlxLookAndFeel native(nullptr);
  native.SetNativeStyle(true);
  Cell cell;
  cell.style().SetLookAndFeel(&native);
  cell.style().SetBorderStyle(ebsSingle);
  cell.AddButton(17);
  cell.Calculate(kBounds);
  // The look and feel only asks for the native style; the calculated flag tells whether the cell
  // gets it. Here it stays false, the button has no theme part, and the red single border shows at
  // column 0.
  EXPECT_FALSE(cell.info().NativeStyle);
  EXPECT_EQ(cell.info().Button(0).NativePart, 0);
  cell.Draw();
  EXPECT_EQ(cell.At(0, 10), Rgb(kBorder));
}

TEST(EditViewInfoTest, InplaceWithoutFrameExtentHasNoBorderAndFullHeightButtons) {
  Cell cell(true);
  cell.style().SetBorderStyle(ebsSingle);
  cell.style().SetButtonStyle(bts3D);
  cell.AddButton(15);
  cell.Calculate(kBounds);
  // The single border set above takes no room in place, so the 15-pixel button starts at 60 - 15 =
  // 45 and has the full height of 20.
  EXPECT_EQ(cell.info().BorderRect, kBounds);
  ASSERT_EQ(cell.info().ButtonCount(), 1);
  EXPECT_EQ(cell.info().Button(0).Bounds, TRect(45, 0, 60, 20));
  EXPECT_EQ(cell.info().ClientRect, TRect(0, 0, 45, 20));
  cell.Draw();
  // The background reaches the cell's edge, the 3-D button its own.
  EXPECT_EQ(cell.At(0, 0), Rgb(kBackground));
  EXPECT_EQ(cell.At(45, 0), Rgb(cl3DLight));
  EXPECT_EQ(cell.At(59, 19), Rgb(cl3DDkShadow));

  // A frame extent keeps the content and the buttons inside it.
  Cell framed(true);
  framed.AddButton(15);
  // The four numbers are widths for left, top, right and bottom, not a rectangle. They turn the
  // bounds into (2, 1, 58, 19), and the button then starts at 58 - 15 = 43.
  framed.data().InplaceFrameExtent = TRect(2, 1, 2, 1);
  framed.Calculate(kBounds);
  EXPECT_EQ(framed.info().BorderRect, TRect(2, 1, 58, 19));
  EXPECT_EQ(framed.info().Button(0).Bounds, TRect(43, 1, 58, 19));
  EXPECT_TRUE(framed.info().HasInplaceFrameExtent);
}

TEST(EditViewInfoTest, TheHotAreaWidenedByAnyFrameExtentNeverWrapsRound) {
  // Adding this to the right edge of 60 does not fit into int32_t. A sum that wrapped round would
  // be a negative edge, and even the point (30, 10) in the middle of the cell would be missed.
  constexpr int32_t kHuge = std::numeric_limits<int32_t>::max();
  struct Case {
    TRect extent;
    TPoint point;
    bool hot;
  };
  // The extent widens each side by itself. In the last case only the right side grows, so the
  // point at x 5000 would fit but its y of 30 is below the bottom edge at 20, and the cell is not
  // hot.
  const Case cases[] = {
      {TRect(0, 0, kHuge, kHuge), TPoint(30, 10), true},
      {TRect(0, 0, kHuge, kHuge), TPoint(5000, 5000), true},
      {TRect(kHuge, kHuge, 0, 0), TPoint(-5000, -5000), true},
      {TRect(kHuge, kHuge, kHuge, kHuge), TPoint(30, 10), true},
      {TRect(0, 0, kHuge, 0), TPoint(5000, 30), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.X << "," << c.point.Y);
    Cell cell(true);
    cell.data().InplaceFrameExtent = c.extent;
    cell.Calculate(kBounds);
    // A second pass on the same view info, so that the state checked is the one after a mouse move
    // and not that of a first calculation.
    cell.Calculate(kBounds, c.point);
    EXPECT_EQ((cell.info().ContainerState & kLxContainerStateHot) != 0, c.hot);
  }
}

TEST(EditViewInfoTest, ButtonFramesAndFacesCanBeDrawnByTheirHandlers) {
  constexpr TColor kFrame = 0x00FF00;  // green
  constexpr TColor kFace = 0xFF0000;   // blue
  Cell cell(true);
  cell.AddButton(20);
  cell.Calculate(kBounds);
  const TRect button = cell.info().Button(0).Bounds;
  std::vector<int32_t> asked;
  // The bounds are passed by reference, and what the handler leaves in them is the area the face
  // is drawn in. The button covers 40 to 60; shrunk by 3 it leaves (41, 1) to the green frame and
  // (45, 5) to the blue face.
  cell.info().OnDrawButtonBorder = [&](TlxCustomEditViewInfo&, TlxCanvas& canvas, bool& handled, TRect& bounds,
                                       TRect& content, int32_t index) {
    asked.push_back(index);
    canvas.FillRectColor(bounds, kFrame);
    bounds = bounds.Inflate(-3, -3);
    content = TRect();
    handled = true;
  };
  cell.info().OnDrawButtonBackground = [&](TlxCustomEditViewInfo&, TlxCanvas& canvas, bool& handled, int32_t,
                                           const TRect& rect) {
    canvas.FillRectColor(rect, kFace);
    handled = true;
  };
  cell.Draw();
  // One button and one drawing, so the handler is asked exactly once, for index 0.
  EXPECT_EQ(asked, std::vector<int32_t>{0});
  EXPECT_EQ(cell.At(button.Left + 1, button.Top + 1), Rgb(kFrame));
  EXPECT_EQ(cell.At(button.Left + 5, button.Top + 5), Rgb(kFace));

  // A handler that leaves the drawing to the view info changes nothing.
  cell.info().OnDrawButtonBorder = [](TlxCustomEditViewInfo&, TlxCanvas&, bool&, TRect&, TRect&, int32_t) {};
  cell.info().OnDrawButtonBackground = [](TlxCustomEditViewInfo&, TlxCanvas&, bool&, int32_t, const TRect&) {};
  // Drawn over the earlier picture without a new calculation: the blue of the first handler has to
  // be gone.
  cell.Draw();
  EXPECT_EQ(cell.At(button.Left + 5, button.Top + 5), Rgb(clBtnFace));
}

TEST(EditViewInfoTest, StretchedButtonsShareTheSpareWidthByTheirWidths) {
  Cell cell(true);
  cell.properties().SetButtonsViewStyle(2);
  cell.AddButton(10);
  cell.AddButton(30);
  // The width is the buttons' 10 + 30 plus the 9 spare pixels to share.
  cell.Calculate(TRect(0, 0, 49, 20));
  ASSERT_EQ(cell.info().ButtonCount(), 2);
  const TRect first = cell.info().Button(0).Bounds;
  const TRect second = cell.info().Button(1).Bounds;
  // 9 spare pixels: the second grows by 30 * 9 / 40 = 6, the first by the
  // remaining 3.
  EXPECT_EQ(first, TRect(0, 0, 13, 20));
  // 30 * 9 / 40 is 6.75 and is cut to 6, which makes the second button 36 wide. Giving the rest to
  // the first, 10 + 3 = 13, leaves no gap in the 49 pixels.
  EXPECT_EQ(second, TRect(13, 0, 49, 20));

  // Stand-alone, only view style 1 stretches.
  Cell alone;
  alone.properties().SetButtonsViewStyle(2);
  alone.AddButton(10);
  alone.Calculate(TRect(0, 0, 49, 20));
  EXPECT_EQ(alone.info().Button(0).Bounds.Width(), 10);
}

// An editor holding the mouse capture for its first button.
class CapturingViewData : public TlxCustomEditViewData {
 public:
  using TlxCustomEditViewData::TlxCustomEditViewData;
  // Fixed at 0 wherever the pointer is, so the press test can play a captured mouse without a
  // window.
  int32_t GetCapturedButtonIndex() const override { return 0; }
};

// Runs one press through four calculations on the same view info, once with the mouse captured and
// once without. The steps cannot be reordered or given separate cells, as each one builds on the
// state left by the one before.
TEST(EditViewInfoTest, PressMoveOffMoveBackAndRelease) {
  for (const bool captured : {false, true}) {
    SCOPED_TRACE(captured);
    Cell cell;
    cell.AddButton(15);
    // Has to come before the first calculation, which would otherwise run with plain view data.
    if (captured)
      cell.UseData(std::make_unique<CapturingViewData>(&cell.properties(), &cell.style(), false));
    const TPoint on(50, 10);
    const TPoint off(10, 10);
    cell.Calculate(kBounds, on, mbLeft, TShiftState{ssLeft}, true);
    EXPECT_EQ(cell.info().Button(0).State, kLxButtonStatePressed);
    EXPECT_EQ(cell.info().PressedButton, 0);
    EXPECT_TRUE(cell.info().ButtonReallyPressed);

    // Off the button with the left button still down: the press is given up in both rounds,
    // captured or not.
    cell.Calculate(kBounds, off, kLxNoMouseButton, TShiftState{ssLeft}, true);
    EXPECT_EQ(cell.info().Button(0).State, kLxButtonStateNormal);
    EXPECT_EQ(cell.info().PressedButton, -1);

    cell.Calculate(kBounds, on, kLxNoMouseButton, TShiftState{ssLeft}, true);
    // No new press is reported, only a button still held. With the capture the button goes down
    // again; without it the button does not even become hot, as the drag is not its own.
    EXPECT_EQ(cell.info().Button(0).State, captured ? kLxButtonStatePressed : kLxButtonStateNormal);

    // The left button is no longer in the shift state, so the pointer now merely hovers, and the
    // button is hot in both rounds.
    cell.Calculate(kBounds, on, kLxNoMouseButton, {}, true);
    EXPECT_EQ(cell.info().Button(0).State, kLxButtonStateHot);
    EXPECT_EQ(cell.info().HotButton, 0);
  }
}

TEST(EditViewInfoTest, HitPartsAndPartBounds) {
  Cell cell;
  cell.style().SetBorderStyle(ebsSingle);
  cell.AddButton(15);
  cell.Calculate(kBounds, TPoint(50, 10));
  // Button 0 is hot under the point.
  EXPECT_EQ(lxGetEditHitPart(TPoint(50, 10), cell.info()), 0);
  // The single border leaves (1, 1, 59, 19); the button takes 15 from the right and starts at 44,
  // and part -1 is the client rectangle before it. An index with no button gives an empty
  // rectangle instead of failing.
  EXPECT_EQ(lxGetEditPartBounds(cell.info(), 0), TRect(44, 1, 59, 19));
  EXPECT_EQ(lxGetEditPartBounds(cell.info(), -1), TRect(1, 1, 44, 19));
  EXPECT_EQ(lxGetEditPartBounds(cell.info(), 5), TRect());

  cell.Calculate(kBounds, TPoint(10, 10));
  EXPECT_EQ(lxGetEditHitPart(TPoint(10, 10), cell.info()), -1);
  // A point on the border belongs to no part and gives -2, while -1 stands for the client area.
  EXPECT_EQ(lxGetEditHitPart(TPoint(0, 0), cell.info()), -2);
  // Goes by the bounds alone: the last calculation had the pointer at (10, 10), so the button is
  // not hot, yet the point still counts as on it.
  EXPECT_TRUE(cell.info().IsPointOnButton(TPoint(50, 10)));
  EXPECT_FALSE(cell.info().IsPointOnButton(TPoint(10, 10)));
}

TEST(EditViewInfoTest, ButtonFramesShowTheirState) {
  struct Case {
    TlxEditButtonStyle style;
    TPoint point;
    int32_t button;
    TShiftState shift;
    TColor corner;  // the button's top-left pixel
  };
  // The top-left pixel is enough to tell the frames apart: a raised 3-D button is light there and
  // a pressed one dark, a flat one at rest has just its face, and a hot-flat one gets a frame
  // under the mouse.
  const Case cases[] = {
      {bts3D, TPoint(-1, -1), kLxNoMouseButton, {}, cl3DLight},
      {bts3D, TPoint(50, 10), mbLeft, TShiftState{ssLeft}, clBtnShadow},
      {btsFlat, TPoint(-1, -1), kLxNoMouseButton, {}, clBtnFace},
      {btsHotFlat, TPoint(50, 10), kLxNoMouseButton, {}, clBtnShadow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    Cell cell;
    cell.style().SetButtonStyle(c.style);
    cell.AddButton(15);
    cell.Calculate(kBounds, c.point, c.button, c.shift, c.button != kLxNoMouseButton);
    cell.Draw();
    const TRect bounds = cell.info().Button(0).Bounds;
    EXPECT_EQ(cell.At(bounds.Left, bounds.Top), Rgb(c.corner));
  }
}

TEST(EditViewInfoTest, DropDownArrowIsDrawnInTheButtonTextColour) {
  Cell cell;
  cell.AddButton(17);
  cell.Calculate(kBounds);
  cell.Draw();
  const TRect bounds = cell.info().Button(0).Bounds;
  // Counts the matching pixels over the whole button instead of sampling one, so the arrow's size
  // and exact place may change.
  int32_t arrow_pixels = 0;
  for (int32_t y = bounds.Top; y < bounds.Bottom; ++y)
    for (int32_t x = bounds.Left; x < bounds.Right; ++x)
      arrow_pixels += cell.At(x, y) == Rgb(clBtnText) ? 1 : 0;
  EXPECT_GT(arrow_pixels, 0);
}

TEST(EditViewInfoTest, TransparentButtonTakesTheEditorBackground) {
  Cell cell;
  cell.style().SetButtonStyle(bts3D);
  cell.style().SetButtonTransparency(ebtAlways);
  cell.AddButton(15, bkGlyph);
  cell.Calculate(kBounds);
  cell.Draw();
  const TRect bounds = cell.info().Button(0).Bounds;
  // With the 3-D style alone this pixel would have the button face colour; the transparency lets
  // the editor's yellow through.
  EXPECT_EQ(cell.At(bounds.Left + 5, bounds.Top + 8), Rgb(kBackground));
}

TEST(EditViewInfoTest, HideInactiveButtonsShowOnlyWhileFocused) {
  Cell cell;
  // Without a border the client rectangle reaches the bounds, so its right edge can be compared
  // with theirs directly.
  cell.style().SetBorderStyle(ebsNone);
  cell.style().SetButtonTransparency(ebtHideInactive);
  cell.AddButton(15);
  cell.Calculate(kBounds);
  // A hidden button is left out of the view info altogether and its width goes to the client area.
  // Focused, the same view data brings it back, and the right edge moves from 60 to 45.
  EXPECT_EQ(cell.info().ButtonCount(), 0);
  EXPECT_EQ(cell.info().ClientRect.Right, kBounds.Right);
  cell.data().Focused = true;
  cell.Calculate(kBounds);
  EXPECT_EQ(cell.info().ButtonCount(), 1);
  EXPECT_EQ(cell.info().ClientRect.Right, kBounds.Right - 15);
}

TEST(EditViewInfoTest, MeasuringCountsTheFrameShadowAndWidthLimit) {
  Cell plain;
  plain.style().SetBorderStyle(ebsSingle);
  // Measured with an empty value and default size settings, so only the frame counts: one pixel of
  // single border on each side makes 2 by 2. The shadow adds 3 each way, which makes 5 by 5.
  const TSize without = plain.data().MeasureEditSize(plain.canvas(), Variant(), {});
  Cell shadowed;
  shadowed.style().SetBorderStyle(ebsSingle);
  shadowed.style().SetShadow(true);
  const TSize with = shadowed.data().MeasureEditSize(shadowed.canvas(), Variant(), {});
  EXPECT_EQ(with.cx - without.cx, 3);
  EXPECT_EQ(with.cy - without.cy, 3);
  EXPECT_EQ(without, (TSize{2, 2}));

  TlxEditSizeProperties narrow;
  // A given width wins even over the 2 pixels the frame needs by itself.
  narrow.Width = 1;
  EXPECT_EQ(plain.data().MeasureEditSize(plain.canvas(), Variant(), narrow).cx, 1);
}

TEST(EditViewInfoTest, BackgroundDrawModes) {
  Cell alone;
  alone.Calculate(kBounds);
  EXPECT_EQ(alone.info().GetBackgroundDrawMode(), ebdmFrame);
  EXPECT_FALSE(alone.info().HasSpecialBackground());
  // The mode is worked out from the flags when it is asked for, so changing one on the calculated
  // view info needs no new calculation.
  alone.info().Transparent = true;
  EXPECT_EQ(alone.info().GetBackgroundDrawMode(), ebdmParentImage);

  Cell inplace(true);
  inplace.Calculate(kBounds);
  EXPECT_EQ(inplace.info().GetBackgroundDrawMode(), ebdmFill);
  inplace.info().Transparent = true;
  EXPECT_EQ(inplace.info().GetBackgroundDrawMode(), ebdmNothing);
  EXPECT_TRUE(inplace.info().HasSpecialBackground());
  bool asked = false;
  inplace.info().OnDrawBackground = [&](TlxCustomEditViewInfo&, TlxCanvas&, bool& handled) {
    asked = true;
    handled = true;
  };
  // A handler comes before the transparency, which is still set here and gave ebdmNothing a moment
  // ago.
  EXPECT_EQ(inplace.info().GetBackgroundDrawMode(), ebdmCustom);
  // The handler reports the background as drawn but paints nothing, so a white pixel afterwards
  // proves that the view info did not paint it either.
  inplace.Draw();
  EXPECT_TRUE(asked);
  // The handler drew instead of the frame.
  EXPECT_EQ(inplace.At(10, 10), Rgb(clWhite));
}

}  // namespace

namespace {

TEST(EditViewInfoTest, PropertiesNameAndCreateTheirViewClasses) {
  TlxCustomEditProperties properties(nullptr);
  TlxEditStyle style(nullptr, false);
  style.SetTransparentBorder(false);
  style.SetBorderStyle(ebsThick);
  EXPECT_EQ(properties.GetViewDataClass().Class, &TlxCustomEditViewData::kClass);
  const TlxEditViewInfoClass info_class = properties.GetViewInfoClass();
  EXPECT_EQ(info_class.Class, &TlxCustomEditViewInfo::kClass);
  // The view info class both names a class and makes objects of it; the created object has to
  // report the class that was named.
  EXPECT_EQ(info_class.Create()->ClassType(), &TlxCustomEditViewInfo::kClass);

  const auto data = properties.CreateViewData(&style, true, true);
  EXPECT_TRUE(data->PreviewMode);
  EXPECT_TRUE(data->IsInplace());
  EXPECT_EQ(data->Properties(), &properties);

  Surface surface;
  // A thick border: 2 on every side, stand-alone.
  EXPECT_EQ(properties.CalculateEditSize(surface.canvas(), &style, false, Variant(), {}), (TSize{4, 4}));
  // In place the border belongs to the host.
  EXPECT_EQ(properties.CalculateEditSize(surface.canvas(), &style, true, Variant(), {}), (TSize{0, 0}));
}

}  // namespace

namespace {

// A kind whose view data calculates fields of its own view info class.
class KindViewInfo : public TlxCustomEditViewInfo {};

class KindViewData : public TlxCustomEditViewData {
 public:
  using TlxCustomEditViewData::TlxCustomEditViewData;
  // Lets the base fill the view info, then notes whether it was handed the kind's own class. The
  // pointer cast gives null for another class, so a mismatch is recorded and does not throw.
  void Calculate(TlxCanvas& canvas, const TRect& bounds, const TPoint& point, int32_t button, TShiftState shift,
                 TlxCustomEditViewInfo& view_info, bool is_mouse_event) override {
    TlxCustomEditViewData::Calculate(canvas, bounds, point, button, shift, view_info, is_mouse_event);
    calculated_own_class = dynamic_cast<KindViewInfo*>(&view_info) != nullptr;
  }
  mutable bool calculated_own_class = false;
};

class KindProperties : public TlxCustomEditProperties {
 public:
  using TlxCustomEditProperties::TlxCustomEditProperties;
  // Names the base class but creates the kind's own, so the two can be told apart only by the
  // object the creating function makes.
  TlxEditViewInfoClass GetViewInfoClass() const override {
    return {&TlxCustomEditViewInfo::kClass,
            []() -> std::unique_ptr<TlxCustomEditViewInfo> { return std::make_unique<KindViewInfo>(); }};
  }
};

TEST(EditViewInfoTest, MeasuringCalculatesTheKindsOwnViewInfo) {
  KindProperties properties(nullptr);
  TlxEditStyle style(nullptr, false);
  KindViewData data(&properties, &style, false);
  Surface surface;
  // Measuring has no view info passed in and must get one through the properties. If it made a
  // plain one, a kind that fills fields of its own class would have nowhere to put them.
  data.MeasureEditSize(surface.canvas(), Variant(), {});
  EXPECT_TRUE(data.calculated_own_class);
}

TEST(EditViewInfoTest, AButtonRepaintsOnlyWhenItsLookChanged) {
  TlxEditButtonViewInfo old;
  old.State = kLxButtonStateNormal;
  old.Bounds = TRect(40, 2, 58, 18);
  struct Case {
    const char* name;
    void (*change)(TlxEditButtonViewInfo&);
    bool differs;
  };
  const Case cases[] = {
      {"nothing", [](TlxEditButtonViewInfo&) {}, false},
      {"hot", [](TlxEditButtonViewInfo& b) { b.State = kLxButtonStateHot; }, true},
      {"style", [](TlxEditButtonViewInfo& b) { b.Style = btsFlat; }, true},
      {"colour", [](TlxEditButtonViewInfo& b) { b.BackgroundColor = kBackground; }, true},
      {"native state", [](TlxEditButtonViewInfo& b) { b.NativeState = 2; }, true},
      // Bounds alone are the picture's business, not the button's.
      {"bounds", [](TlxEditButtonViewInfo& b) { b.Bounds = TRect(1, 1, 5, 5); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TlxEditButtonViewInfo fresh;
    // Starts from an exact copy, so each case differs from the old button in at most the one field
    // it changes.
    fresh.CopyFrom(old);
    c.change(fresh);
    EXPECT_EQ(fresh.DiffersFrom(old), c.differs);
    const std::unique_ptr<TlxRegion> region = fresh.GetUpdateRegion(old);
    // An unchanged button still gives a region object, just an empty one, so the result can be
    // used without a null check here.
    EXPECT_EQ(region->IsEmptyRegion(), !c.differs);
    if (c.differs) {
      EXPECT_TRUE(region->SameAs(TlxRegion::CreateFromRect(fresh.Bounds).get()));
    }
  }
}

// Hovering from one button to the next repaints just those two; a change
// of the frame repaints the whole picture.
TEST(EditViewInfoTest, TheChangedRegionHoldsOnlyWhatChanged) {
  Cell cell;
  cell.style().SetBorderStyle(ebsSingle);
  cell.AddButton(15);
  cell.AddButton(15);
  cell.AddButton(15);
  // Reads the bounds anew at each call, so the buttons must have been laid out by a calculation
  // before the first use.
  const auto centre = [&](int32_t index) {
    const TRect& bounds = cell.info().Button(index).Bounds;
    return TPoint((bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2);
  };
  cell.Calculate(kBounds);
  cell.Calculate(kBounds, centre(0));
  TlxCustomEditViewInfo old;
  // Keeps the picture with button 0 hot. It has to be taken before the next calculation, which
  // writes into the same view info.
  old.TakeStateFrom(&cell.info());

  cell.Calculate(kBounds, centre(0));
  EXPECT_TRUE(cell.info().GetChangedRegion(&old)->IsEmptyRegion()) << "nothing changed";

  cell.Calculate(kBounds, centre(1));
  const std::unique_ptr<TlxRegion> hover = cell.info().GetChangedRegion(&old);
  const std::unique_ptr<TlxRegion> expected = TlxRegion::CreateFromRect(cell.info().Button(0).Bounds);
  // Both buttons change: the first stops being hot and the second becomes it. The third button and
  // the text area have to stay out of the region.
  expected->CombineWith(TlxRegion::CreateFromRect(cell.info().Button(1).Bounds), roAdd);
  EXPECT_TRUE(hover->SameAs(expected.get()));
  EXPECT_FALSE(hover->ContainsPoint(centre(2)));
  EXPECT_FALSE(hover->ContainsPoint(TPoint(5, 10))) << "the text area stays";

  struct Case {
    const char* name;
    void (*change)(Cell&);
  };
  // Hiding the third button leaves two of three, so the buttons no longer match one to one and the
  // whole bounds are repainted.
  const Case frame_changes[] = {
      {"border style", [](Cell& c) { c.style().SetBorderStyle(ebs3D); }},
      {"border colour", [](Cell& c) { c.style().SetBorderColor(clLime); }},
      {"button count", [](Cell& c) { c.properties().Buttons()->GetButton(2)->SetVisible(false); }},
  };
  for (const Case& c : frame_changes) {
    SCOPED_TRACE(c.name);
    Cell changed;
    changed.style().SetBorderStyle(ebsSingle);
    for (int i = 0; i < 3; ++i)
      changed.AddButton(15);
    changed.Calculate(kBounds);
    TlxCustomEditViewInfo before;
    before.TakeStateFrom(&changed.info());
    c.change(changed);
    // Drops the view data made before the change, so that the next calculation builds it from the
    // changed style and properties.
    changed.UseData(nullptr);
    changed.Calculate(kBounds);
    EXPECT_TRUE(changed.info().GetChangedRegion(&before)->SameAs(TlxRegion::CreateFromRect(kBounds).get()));
  }
}

}  // namespace
