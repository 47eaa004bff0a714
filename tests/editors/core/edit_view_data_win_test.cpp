// The editor's picture as the view data calculates it: the inner edit
// rectangle is where the inner control sits; a stand-alone classic editor
// whose border got thinner asks for its state once more; and the native
// frame's background: without DrawBackground only the ring outside the
// border rectangle is filled (nothing for the drop-down list look), with
// it the whole fill rectangle.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "editors/core/edit_paint_utils_win.h"
#include "editors/core/edit_view_data_win.h"
#include "editors/core/edit_view_info_win.h"
#include "editors/editors_module_win.h"
#include "editors/text/text_edit_control_win.h"
#include "platform/toolkit/form.h"
#include "tests/support/message_pump.h"
#include "tests/ui/foundation/painters/painter_test_support_win.h"
#include "ui/foundation/look_and_feel/look_and_feel_win.h"
#include "ui/foundation/system/desktop_composition_win.h"
#include "ui/foundation/themes/theme_manager_win.h"

namespace edit_view_data_win_test {

using test_support::PumpMessagesUntilIdle;

// A text editor that counts how often its state is asked for: each
// calculation pass asks once where the mouse is tracked.
class TStateCountingEdit : public TlxTextEdit {
 public:
  using TlxTextEdit::TlxTextEdit;
  TRect GetMouseTrackingBounds() override {
    ++state_questions;
    return TlxTextEdit::GetMouseTrackingBounds();
  }
  int32_t state_questions = 0;
};

class EditViewDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lxEditorsInitialize();
    SetCursorPos(5, 5);
    form = new TForm(nullptr);
    form->SetBounds(60, 60, 360, 200);
    edit = new TStateCountingEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 160, 24);
    form->Show();
    PumpMessagesUntilIdle();
  }
  void TearDown() override {
    form->Free();
    PumpMessagesUntilIdle();
    lxEditorsFinalize();
  }

  TForm* form = nullptr;
  TStateCountingEdit* edit = nullptr;
};

TEST_F(EditViewDataTest, TheInnerEditRectangleIsWhereTheInnerControlSits) {
  TWinControl* inner = edit->InnerControl();
  ASSERT_NE(inner, nullptr);
  edit->RefreshViewNow();
  EXPECT_EQ(edit->GetViewInfo().InnerEditRect, inner->BoundsRect());

  // Placed elsewhere than the client rectangle (as an editor with a
  // glyph beside its text places it), the rectangle follows the control.
  const TRect client = edit->GetViewInfo().ClientRect;
  const TRect moved(client.Left + 5, client.Top + 1, client.Right - 3, client.Bottom - 1);
  inner->SetBoundsRect(moved);
  const std::unique_ptr<TlxCustomEditViewData> data = edit->CreateViewData();
  // The picture of the editor's own kind, which its view data fills.
  const auto own_info = edit->Properties()->GetViewInfoClass().Create();
  TlxCustomEditViewInfo& info = *own_info;
  data->Calculate(edit->Canvas(), TRect(0, 0, edit->Width(), edit->Height()), TPoint(-1, -1), kLxNoMouseButton, {},
                  info, false);
  EXPECT_EQ(info.InnerEditRect, moved);

  // A hidden inner control leaves the client rectangle to the editor.
  inner->SetVisible(false);
  data->Calculate(edit->Canvas(), TRect(0, 0, edit->Width(), edit->Height()), TPoint(-1, -1), kLxNoMouseButton, {},
                  info, false);
  EXPECT_EQ(info.InnerEditRect, info.ClientRect);

  // Without an editor (a grid cell), the client rectangle.
  data->Edit = nullptr;
  data->Calculate(edit->Canvas(), TRect(0, 0, 160, 24), TPoint(-1, -1), kLxNoMouseButton, {}, info, false);
  EXPECT_EQ(info.InnerEditRect, info.ClientRect);
}

// The border of the state the mouse puts the editor in may be thinner than
// the one it had: a stand-alone classic editor then asks for its state once
// more, as the thinner border may leave the mouse elsewhere. Native and
// equal or thicker borders are asked once.
TEST_F(EditViewDataTest, AThinnerBorderAsksForTheStateOnceMore) {
  struct Case {
    const char* name;
    TlxEditBorderStyle had;
    TlxEditBorderStyle hot;
    bool native;
    int32_t questions;
  };
  const Case cases[] = {
      {"3-D to single", ebs3D, ebsSingle, false, 2},        {"3-D to none", ebs3D, ebsNone, false, 2},
      {"single to single", ebsSingle, ebsSingle, false, 1}, {"none to 3-D", ebsNone, ebs3D, false, 1},
      {"native, 3-D to single", ebs3D, ebsSingle, true, 1},
  };
  edit->GetStyle()->SetHotTrack(true);
  const TPoint inside(edit->Width() / 2, edit->Height() / 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit->GetStyle()->SetBorderStyle(c.had);
    edit->GetStyleHot()->SetBorderStyle(c.hot);
    const std::unique_ptr<TlxCustomEditViewData> data = edit->CreateViewData();
    data->NativeStyle = c.native;
    data->Focused = false;  // else the focused style decides, whatever the mouse
    const auto own_info = edit->Properties()->GetViewInfoClass().Create();
    TlxCustomEditViewInfo& info = *own_info;
    info.EditBorderStyle = c.had;
    edit->state_questions = 0;
    data->Calculate(edit->Canvas(), TRect(0, 0, edit->Width(), edit->Height()), inside, kLxNoMouseButton, {}, info,
                    true);
    EXPECT_EQ(edit->state_questions, c.questions);
    EXPECT_NE(info.ContainerState & kLxContainerStateHot, 0) << "the mouse is over the editor";
  }
}

// --- the native frame's background ----------------------------------------------------

constexpr TColor kBackground = 0x00FFFF;  // yellow
constexpr TColor kUnpainted = 0xFF00FF;   // magenta: what nothing painted over

// A window-less stand-alone editor picture in the native look.
class NativeCell {
 public:
  NativeCell(TlxLookAndFeel& native, bool inplace) : properties_(nullptr), style_(nullptr, false) {
    style_.SetLookAndFeel(&native);
    style_.SetColor(kBackground);
    style_.SetBorderStyle(ebs3D);
    style_.SetHotTrack(false);
    data_ = std::make_unique<TlxCustomEditViewData>(&properties_, &style_, inplace);
    data_->NativeStyle = true;
    data_->Calculate(surface_.canvas(), kBounds, TPoint(-1, -1), kLxNoMouseButton, {}, info_, false);
  }

  TlxCustomEditViewInfo& info() { return info_; }
  void Fill(bool draw_background, int32_t combo_look) {
    surface_.Clear(kUnpainted);
    info_.FillEditBackground(surface_.canvas(), draw_background, combo_look);
  }
  COLORREF At(const TPoint& point) { return surface_.At(point.X, point.Y); }

  static constexpr TRect kBounds{0, 0, 80, 24};

 private:
  TlxCustomEditProperties properties_;
  TlxEditStyle style_;
  std::unique_ptr<TlxCustomEditViewData> data_;
  TlxCustomEditViewInfo info_;
  painter_test::Surface surface_{100, 40};
};

// The fill rectangle the native frame leaves for the background, as the
// visual style gives it.
TRect ThemeFillRect(const TlxCustomEditViewInfo& info, int32_t combo_look) {
  if (combo_look == 2)
    return info.ClientRect;
  if (combo_look == 1) {
    TRect fill = info.Bounds.Inflate(-3, -3);
    fill.Right -= 1;
    return fill;
  }
  painter_test::Surface surface;
  RECT content = info.Bounds;
  lxUxGetThemeBackgroundContentRect(lxOpenThemeHandle(totEdit), surface.canvas().Handle(), 1, info.ThemedState,
                                    info.Bounds, content);
  return TRect(content);
}

TEST(EditNativeBackgroundTest, WithoutDrawBackgroundOnlyTheRingOutsideTheBorderIsFilled) {
  lxUxThemeStartup();
  if (!lxThemeAvailableFor(totEdit) || lxIsDesktopCompositionOn())
    GTEST_SKIP() << "no visual style with an edit class, or composition on";
  TlxLookAndFeel native(nullptr);
  native.SetNativeStyle(true);
  const COLORREF background = ColorToColorRef(kBackground);
  const COLORREF unpainted = ColorToColorRef(kUnpainted);
  struct Case {
    const char* name;
    bool draw_background;
    int32_t combo_look;
  };
  const Case cases[] = {
      {"text look, background", true, 0},  {"text look, ring only", false, 0}, {"combo look, background", true, 1},
      {"combo look, ring only", false, 1}, {"list look, background", true, 2}, {"list look, nothing", false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NativeCell cell(native, false);
    const TlxCustomEditViewInfo& info = cell.info();
    ASSERT_TRUE(info.NativeStyle);
    ASSERT_FALSE(info.BorderRect.IsEmpty());
    const TRect fill = ThemeFillRect(info, c.combo_look);
    cell.Fill(c.draw_background, c.combo_look);
    const TPoint middle((info.BorderRect.Left + info.BorderRect.Right) / 2,
                        (info.BorderRect.Top + info.BorderRect.Bottom) / 2);
    // Inside the border rectangle: the background only when asked for.
    EXPECT_EQ(cell.At(middle), c.draw_background ? background : unpainted);
    // The ring: the fill rectangle's pixels outside the border rectangle.
    const bool ring_filled = c.draw_background || c.combo_look != 2;
    for (int32_t x = fill.Left; x < fill.Right; ++x) {
      for (const int32_t y : {fill.Top, fill.Bottom - 1}) {
        if (info.BorderRect.Contains(TPoint(x, y)))
          continue;
        EXPECT_EQ(cell.At(TPoint(x, y)), ring_filled ? background : unpainted) << x << "," << y;
      }
    }
    // Outside the fill rectangle the theme's frame, never the background.
    EXPECT_NE(cell.At(TPoint(0, middle.Y)), background);
  }
}

// The drop-down list look without composition is the edit class's frame
// around the client rectangle, as for any editor.
TEST(EditNativeBackgroundTest, TheListLooksFrameIsTheEditFrameWithoutComposition) {
  lxUxThemeStartup();
  if (!lxThemeAvailableFor(totEdit) || lxIsDesktopCompositionOn())
    GTEST_SKIP() << "no visual style with an edit class, or composition on";
  TlxLookAndFeel native(nullptr);
  native.SetNativeStyle(true);
  NativeCell cell(native, false);
  cell.Fill(true, 2);
  painter_test::Surface reference(100, 40);
  lxUxDrawThemeBackground(lxOpenThemeHandle(totEdit), reference.canvas().Handle(), 1, cell.info().ThemedState,
                          NativeCell::kBounds);
  const int32_t middle = NativeCell::kBounds.Bottom / 2;
  for (const TPoint& frame : {TPoint(0, middle), TPoint(NativeCell::kBounds.Right - 1, middle), TPoint(40, 0)})
    EXPECT_EQ(cell.At(frame), reference.At(frame.X, frame.Y)) << frame.X << "," << frame.Y;
}

// In-place there is no frame: the whole bounds take the background,
// whether or not DrawBackground asks for it.
TEST(EditNativeBackgroundTest, InPlaceTheWholeBoundsTakeTheBackground) {
  lxUxThemeStartup();
  if (!lxThemeAvailableFor(totEdit))
    GTEST_SKIP() << "no visual style with an edit class";
  TlxLookAndFeel native(nullptr);
  native.SetNativeStyle(true);
  for (const bool draw_background : {true, false}) {
    SCOPED_TRACE(draw_background);
    NativeCell cell(native, true);
    cell.Fill(draw_background, 0);
    for (const TPoint& point : {TPoint(0, 0), TPoint(40, 12), TPoint(79, 23)})
      EXPECT_EQ(cell.At(point), ColorToColorRef(kBackground)) << point.X << "," << point.Y;
    EXPECT_EQ(cell.At(TPoint(85, 12)), ColorToColorRef(kUnpainted)) << "nothing beyond the bounds";
  }
}

}  // namespace edit_view_data_win_test
