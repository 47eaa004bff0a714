// A glyph button is composed in a bitmap and copied to the target in one
// piece; the result must equal, pixel for pixel, the same button drawn
// layer by layer straight onto the target, for every frame style and
// state, stand-alone and in a cell, and for a button cut off by the cell.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/core/edit_buttons.h"
#include "editors/core/edit_properties.h"
#include "editors/core/edit_style_win.h"
#include "editors/core/edit_view_data_win.h"
#include "editors/core/edit_view_info_win.h"
#include "platform/toolkit/bitmap.h"
#include "tests/ui/foundation/painters/painter_test_support_win.h"

namespace edit_button_offscreen_win_test {

const COLORREF kGlyphColor = RGB(200, 0, 100);

// The same picture without the bitmap: every layer lands on the target.
class DirectViewInfo : public TlxCustomEditViewInfo {
 protected:
  bool PaintsButtonThroughBitmap(const TlxEditButtonViewInfo&) const override { return false; }
};

struct GlyphCase {
  const char* name;
  bool inplace;
  TlxEditBorderStyle border;
  TlxEditButtonStyle button_style;
  int32_t button_width;
  TPoint mouse;  // pressed with the left button when inside the cell
};

constexpr int32_t kCellWidth = 90;
constexpr int32_t kCellHeight = 22;

std::vector<COLORREF> DrawCell(const GlyphCase& c, TlxCustomEditViewInfo& info) {
  painter_test::Surface surface(kCellWidth + 4, kCellHeight + 4);
  TlxCustomEditProperties properties(nullptr);
  TlxEditButton* button = properties.Buttons()->AddButton();
  button->SetKind(bkGlyph);
  button->SetWidth(c.button_width);
  // A 9 x 9 glyph: a filled square on the transparent corner colour.
  TBitmap glyph(9, 9, pf24bit);
  glyph.Canvas().Brush().SetColor(clOlive);
  glyph.Canvas().FillRect(TRect(0, 0, 9, 9));
  glyph.Canvas().Brush().SetColor(static_cast<TColor>(kGlyphColor));
  glyph.Canvas().FillRect(TRect(2, 2, 7, 7));
  button->SetGlyph(&glyph);
  TlxEditStyle style(nullptr, false);
  style.SetTransparentBorder(false);
  style.SetBorderStyle(c.border);
  style.SetButtonStyle(c.button_style);
  style.SetColor(0x00FFFF);
  TlxCustomEditViewData data(&properties, &style, c.inplace);
  const TRect cell(2, 2, 2 + kCellWidth, 2 + kCellHeight);
  const bool pressing = cell.Contains(c.mouse);
  data.Calculate(surface.canvas(), cell, c.mouse, pressing ? static_cast<int32_t>(mbLeft) : kLxNoMouseButton,
                 pressing ? TShiftState{ssLeft} : TShiftState{}, info, pressing);
  info.Draw(surface.canvas());
  std::vector<COLORREF> pixels;
  for (int32_t y = 0; y < surface.Height(); ++y)
    for (int32_t x = 0; x < surface.Width(); ++x)
      pixels.push_back(surface.At(x, y));
  return pixels;
}

TEST(EditButtonOffscreenTest, AGlyphButtonComposedInABitmapEqualsTheDirectDrawing) {
  const GlyphCase cases[] = {
      {"3D, stand-alone", false, ebsSingle, bts3D, 18, TPoint(-1, -1)},
      {"3D, pressed", false, ebsSingle, bts3D, 18, TPoint(82, 12)},
      {"flat, in a cell", true, ebsNone, btsFlat, 18, TPoint(-1, -1)},
      {"hot flat, pressed in a cell", true, ebsNone, btsHotFlat, 18, TPoint(82, 12)},
      {"ultra flat, hot", false, ebsUltraFlat, btsUltraFlat, 18, TPoint(-1, -1)},
      {"simple, thick border", false, ebsThick, btsSimple, 20, TPoint(-1, -1)},
      {"wider than the cell", true, ebsNone, bts3D, 140, TPoint(-1, -1)},
  };
  for (const GlyphCase& c : cases) {
    TlxCustomEditViewInfo composed_info;
    DirectViewInfo direct_info;
    const std::vector<COLORREF> composed = DrawCell(c, composed_info);
    const std::vector<COLORREF> direct = DrawCell(c, direct_info);
    ASSERT_EQ(composed.size(), direct.size()) << c.name;
    size_t differing = 0;
    for (size_t i = 0; i < direct.size(); ++i)
      differing += direct[i] != composed[i];
    EXPECT_EQ(differing, 0u) << c.name;

    // The glyph itself is there, at the centre of a button that fits.
    ASSERT_EQ(composed_info.ButtonCount(), 1) << c.name;
    const TRect bounds = composed_info.Button(0).Bounds;
    if (bounds != composed_info.Button(0).VisibleBounds)
      continue;
    const TPoint centre((bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2);
    const auto width = static_cast<size_t>(kCellWidth + 4);
    int32_t glyph_pixels = 0;
    for (int32_t dy = -2; dy <= 2; ++dy)
      for (int32_t dx = -2; dx <= 2; ++dx)
        glyph_pixels +=
            composed[static_cast<size_t>(centre.Y + dy) * width + static_cast<size_t>(centre.X + dx)] == kGlyphColor;
    EXPECT_GT(glyph_pixels, 9) << c.name;
  }
}

TEST(EditButtonOffscreenTest, TheCopyStaysInsideTheButtonAndTheClip) {
  // A button wider than the cell: only its visible part may reach the
  // target; the pixels around the cell stay as they were.
  const GlyphCase c{"wider than the cell", true, ebsNone, bts3D, 140, TPoint(-1, -1)};
  TlxCustomEditViewInfo info;
  const std::vector<COLORREF> pixels = DrawCell(c, info);
  const auto width = static_cast<size_t>(kCellWidth + 4);
  const auto height = static_cast<size_t>(kCellHeight + 4);
  // The button reaches out of the cell on the left, where the two columns
  // before the cell must stay white.
  for (size_t y = 0; y < height; ++y)
    for (size_t x = 0; x < 2; ++x)
      EXPECT_EQ(pixels[y * width + x], RGB(255, 255, 255)) << "x " << x << ", y " << y;
  EXPECT_LT(info.Button(0).Bounds.Left, 2) << "the case needs a button sticking out";
}

}  // namespace edit_button_offscreen_win_test
