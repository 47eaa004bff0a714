// ParentBackground of the check box and the radio group in a window: in
// the native look the parent's background shows under the control while it
// is on and the control's own colour while it is off. The radio group hands
// a change on to its buttons, also to buttons made afterwards.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "editors/editors_module_win.h"
#include "editors/kinds/check/check_box_win.h"
#include "editors/kinds/radio/radio_group_win.h"
#include "platform/toolkit/form.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"

namespace parent_background_win_test {

using test_support::PumpMessagesUntilIdle;

constexpr COLORREF kFormColour = RGB(40, 160, 90);
constexpr COLORREF kOwnColour = RGB(230, 220, 120);

class ParentBackgroundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Away from the controls, which track a pointer over them.
    SetCursorPos(0, 0);
    lxEditorsInitialize();
  }
  void TearDown() override {
    form_.reset();
    PumpMessagesUntilIdle();
    lxEditorsFinalize();
  }

  // A shown form of its own colour holding `control` at (10, 10).
  void ShowOnColouredForm(TlxCustomEdit& control, int32_t width, int32_t height) {
    form_->SetBounds(60, 60, 360, 240);
    form_->SetColor(static_cast<TColor>(kFormColour));
    control.SetParent(form_.get());
    control.SetBounds(10, 10, width, height);
    control.GetStyle()->LookAndFeel()->SetNativeStyle(true);
    control.SetColor(static_cast<TColor>(kOwnColour));
    form_->Show();
    PumpMessagesUntilIdle();
  }
  // What the screen shows at a point of `control`, after a full repaint.
  COLORREF ShownAt(TWinControl& control, int32_t x, int32_t y) {
    RedrawWindow(form_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessagesUntilIdle();
    return test_support::WindowPixels::Capture(control.Handle()).At(x, y);
  }

  std::unique_ptr<TForm> form_;
};

TEST_F(ParentBackgroundTest, TheRadioGroupHandsItToItsButtons) {
  form_ = std::make_unique<TForm>(nullptr);
  form_->SetBounds(60, 60, 360, 240);
  auto* radio = new TlxRadioGroup(form_.get());
  radio->SetParent(form_.get());
  radio->SetBounds(10, 10, 185, 105);
  for (const char* caption : {"Rot", "Blau"})
    radio->GetProperties().RadioItems().Add()->SetCaption(caption);
  form_->Show();
  PumpMessagesUntilIdle();
  ASSERT_EQ(radio->ButtonCount(), 2);
  auto buttons_follow = [&](bool expected) {
    for (int32_t i = 0; i < radio->ButtonCount(); ++i)
      EXPECT_EQ(radio->RadioButton(i).ParentBackground(), expected) << "button " << i;
  };
  buttons_follow(true);
  radio->SetParentBackground(false);
  PumpMessagesUntilIdle();
  buttons_follow(false);
  radio->GetProperties().RadioItems().Add()->SetCaption("Grün");
  PumpMessagesUntilIdle();
  ASSERT_EQ(radio->ButtonCount(), 3);
  buttons_follow(false);
  radio->SetParentBackground(true);
  PumpMessagesUntilIdle();
  buttons_follow(true);
}

TEST_F(ParentBackgroundTest, TheCheckBoxShowsItsParentsBackgroundOnlyWhileOn) {
  form_ = std::make_unique<TForm>(nullptr);
  auto* check = new TlxCheckBox(form_.get());
  check->SetCaption("Ab");
  ShowOnColouredForm(*check, 140, 24);
  if (!check->GetViewInfo().NativeStyle)
    GTEST_SKIP() << "no visual style for buttons";
  // Right of the short caption: background only.
  const TPoint beside_caption{check->Width() - 4, check->Height() / 2};
  EXPECT_EQ(ShownAt(*check, beside_caption.X, beside_caption.Y), kFormColour);
  check->SetParentBackground(false);
  EXPECT_EQ(ShownAt(*check, beside_caption.X, beside_caption.Y), kOwnColour);
  check->SetParentBackground(true);
  EXPECT_EQ(ShownAt(*check, beside_caption.X, beside_caption.Y), kFormColour);
}

// A button of the group draws the group's picture under itself while the
// group's setting is on, and its own colour while it is off.
TEST_F(ParentBackgroundTest, TheRadioGroupsButtonsShowTheGroupOnlyWhileOn) {
  constexpr COLORREF kButtonColour = RGB(90, 110, 230);
  form_ = std::make_unique<TForm>(nullptr);
  auto* radio = new TlxRadioGroup(form_.get());
  radio->GetProperties().RadioItems().Add()->SetCaption("Rot");
  ShowOnColouredForm(*radio, 185, 105);
  ASSERT_EQ(radio->ButtonCount(), 1);
  TlxCustomRadioGroupButton& button = radio->RadioButton(0);
  if (!button.IsNativeStyle())
    GTEST_SKIP() << "no visual style for buttons";
  button.SetColor(static_cast<TColor>(kButtonColour));
  // Right of the short caption: background only.
  const TPoint beside_caption{button.Width() - 4, button.Height() / 2};
  const COLORREF group_under_button = ShownAt(button, beside_caption.X, beside_caption.Y);
  EXPECT_NE(group_under_button, kButtonColour);
  EXPECT_EQ(group_under_button, ShownAt(*radio, button.Left() + beside_caption.X, button.Top() + beside_caption.Y));
  radio->SetParentBackground(false);
  EXPECT_EQ(ShownAt(button, beside_caption.X, beside_caption.Y), kButtonColour);
  radio->SetParentBackground(true);
  EXPECT_EQ(ShownAt(button, beside_caption.X, beside_caption.Y), group_under_button);
}

}  // namespace parent_background_win_test
