// Edit buttons in the native look: their margins and content offsets are
// what the visual style's push button answers, not the classic constants.

#include <gtest/gtest.h>

#include <memory>

#include "editors/core/edit_properties.h"
#include "platform/toolkit/bitmap.h"

#include "editors/core/edit_button_view_info_win.h"
#include "editors/core/edit_style_win.h"
#include "editors/core/edit_view_data_win.h"
#include "editors/core/edit_view_info_win.h"
#include "tests/ui/foundation/painters/painter_test_support_win.h"
#include "ui/foundation/look_and_feel/look_and_feel_win.h"
#include "ui/foundation/themes/theme_manager_win.h"
#include "ui/foundation/themes/visual_styles_win.h"

namespace {

// The content margins of part 1 of a visual-style class as the style itself
// answers them, measured here without the painter.
bool ThemeContentMargins(TlxThemedObjectType type, TRect& margins) {
  lxUxThemeStartup();
  const HTHEME theme = lxOpenThemeHandle(type);
  if (theme == nullptr)
    return false;
  painter_test::Surface surface(10, 10);
  RECT content{};
  if (FAILED(lxUxGetThemeBackgroundContentRect(theme, surface.canvas().Handle(), 1, 1, TRect(0, 0, 100, 100), content)))
    return false;
  margins = TRect(content.left, content.top, 100 - content.right, 100 - content.bottom);
  return true;
}

// The native look needs a visual style with edit and button classes.
class EditButtonNativeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ThemeContentMargins(totButton, theme) || !ThemeContentMargins(totEdit, edit_theme))
      GTEST_SKIP() << "no visual style with edit and button classes is active";
  }
  // The push button's and the edit frame's.
  TRect theme;
  TRect edit_theme;
};

TEST_F(EditButtonNativeTest, MarginAndContentOffsetAreTheThemesInTheNativeLook) {
  EXPECT_EQ(lxGetEditButtonContentMargin(true), theme.Left + theme.Right);
  EXPECT_EQ(lxGetEditButtonContentMargin(false), kLxEditButtonContentMargin);
  const int32_t classic_offsets[] = {0, 4, 2, 2, 2, 2, 2};
  for (int32_t style = btsDefault; style <= btsOffice11; ++style) {
    SCOPED_TRACE(style);
    const auto button_style = static_cast<TlxEditButtonStyle>(style);
    EXPECT_EQ(lxGetEditButtonContentTopOffset(button_style, true), theme.Top + theme.Bottom);
    EXPECT_EQ(lxGetEditButtonContentTopOffset(button_style, false), classic_offsets[style]);
  }
}

// An editor kind's settings, style and view data in the native look.
class NativeCell {
 public:
  NativeCell() : properties_(nullptr), style_(nullptr, false), look_and_feel_(nullptr) {
    style_.SetTransparentBorder(false);
    look_and_feel_.SetNativeStyle(true);
    style_.SetLookAndFeel(&look_and_feel_);
    style_.SetBorderStyle(ebsSingle);
  }
  TlxCustomEditProperties& properties() { return properties_; }
  TlxEditStyle& style() { return style_; }
  TlxCustomEditViewInfo& Calculate() {
    data_ = std::make_unique<TlxCustomEditViewData>(&properties_, &style_, false);
    data_->Calculate(surface_.canvas(), TRect(0, 0, 200, 24), TPoint(-1, -1), kLxNoMouseButton, {}, info_, false);
    return info_;
  }
  TlxCustomEditViewData& data() { return *data_; }
  int32_t MeasureHeight() {
    data_ = std::make_unique<TlxCustomEditViewData>(&properties_, &style_, false);
    return data_->MeasureEditSize(surface_.canvas(), Variant::Null(), TlxEditSizeProperties{}).cy;
  }
  TlxCanvas& canvas() { return surface_.canvas(); }
  TlxEditButton* AddPicture(int32_t width, int32_t height) {
    TlxEditButton* button = properties_.Buttons()->AddButton();
    button->SetKind(bkGlyph);
    button->Glyph()->SetSize(width, height);
    return button;
  }

 private:
  TlxCustomEditProperties properties_;
  TlxEditStyle style_;
  TlxLookAndFeel look_and_feel_;
  painter_test::Surface surface_{220, 30};
  std::unique_ptr<TlxCustomEditViewData> data_;
  TlxCustomEditViewInfo info_;
};

// Picture and caption buttons of a native editor are as wide as their
// content plus the room the theme's push button keeps beside it.
TEST_F(EditButtonNativeTest, NativeButtonsAreAsWideAsTheirContentAndTheThemesMargins) {
  NativeCell cell;
  cell.AddPicture(10, 8);
  TlxEditButton* text = cell.properties().Buttons()->AddButton();
  text->SetKind(bkText);
  text->SetCaption("Durchsuchen");
  const TlxCustomEditViewInfo& info = cell.Calculate();
  ASSERT_TRUE(info.NativeStyle);
  ASSERT_EQ(info.ButtonCount(), 2);
  EXPECT_TRUE(info.Button(0).NativeStyle);
  EXPECT_EQ(info.Button(0).Bounds.Width(), 10 + theme.Left + theme.Right);
  if (info.Font != nullptr)
    cell.canvas().AssignFont(*info.Font);
  const int32_t caption = cell.canvas().MeasureTextWidth("Durchsuchen");
  EXPECT_EQ(info.Button(1).Bounds.Width(), theme.Left + theme.Right + caption + 3);
}

// A picture taller than the text makes the native editor as tall as the
// picture, the frame and what the theme's button keeps above and below.
TEST_F(EditButtonNativeTest, ATallPictureRaisesTheNativeEditorByTheThemesOffsets) {
  NativeCell cell;
  cell.AddPicture(8, 40);
  const int32_t height = cell.MeasureHeight();
  const TRect client = cell.data().GetClientExtent();
  EXPECT_EQ(height, 40 + client.Top + client.Bottom + theme.Top + theme.Bottom);
}

// Natively the buttons and the content keep the room the visual style's
// edit frame keeps; without a frame only a transparent border keeps room.
TEST_F(EditButtonNativeTest, TheClientExtentIsTheEditFramesContentMargins) {
  NativeCell cell;
  cell.properties().Buttons()->AddButton()->SetKind(bkEllipsis);
  struct Case {
    const char* name;
    TlxEditBorderStyle border;
    bool transparent_border;
    TRect extent;
  };
  const Case cases[] = {
      {"framed", ebsSingle, false, edit_theme},
      {"framed, transparent border", ebs3D, true, edit_theme},
      {"no frame, transparent border", ebsNone, true, TRect(2, 2, 2, 2)},
      {"no frame", ebsNone, false, TRect()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cell.style().SetBorderStyle(c.border);
    cell.style().SetTransparentBorder(c.transparent_border);
    const TlxCustomEditViewInfo& info = cell.Calculate();
    EXPECT_EQ(cell.data().GetClientExtent(), c.extent);
    const TRect& button = info.Button(0).Bounds;
    EXPECT_EQ(button.Top, c.extent.Top);
    EXPECT_EQ(button.Bottom, 24 - c.extent.Bottom);
    EXPECT_EQ(button.Right, 200 - c.extent.Right);
  }
}

// A button asked for the native look where the theme has no button class
// is measured, and then drawn, as a classic one.
TEST(EditButtonNativeFallbackTest, WithoutTheThemeAButtonFallsBackToTheClassicMargin) {
  painter_test::ThemingOff off;
  painter_test::Surface surface(10, 10);
  TBitmap glyph;
  glyph.SetSize(10, 8);
  struct Case {
    const char* name;
    bool single_drop_down;
  };
  for (const Case& c : {Case{"button class", false}, Case{"combo-box class", true}}) {
    SCOPED_TRACE(c.name);
    TlxEditButtonViewInfo button;
    button.NativeStyle = true;
    button.SingleDropDown = c.single_drop_down;
    button.Kind = bkGlyph;
    button.Glyph = &glyph;
    EXPECT_EQ(lxCalcEditButtonWidth(surface.canvas(), button), 10 + kLxEditButtonContentMargin);
    EXPECT_FALSE(button.NativeStyle);
  }
}

}  // namespace
