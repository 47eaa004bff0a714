// The scroll bar's 3-D look: the value asked for (by the bar's owner or
// through its parent) is kept apart from the window's, which a skin painter
// turns off; the bar reads as 3-D when either is.

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/toolkit/form.h"
#include "platform/toolkit/messages.h"
#include "tests/support/message_pump.h"
#include "ui/foundation/controls/scroll_bar_win.h"
#include "ui/foundation/look_and_feel/look_and_feel_win.h"
#include "ui/foundation/painters/extended_painters.h"
#include "ui/foundation/painters/standard_painters_win.h"

namespace scroll_bar_ctl3d_win_test {

constexpr const char* kSkinName = "BarSkin";

// A skin that paints as the standard painter does, registered for the
// life of the test.
class ScrollBarCtl3DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lxExtendedStylePainters().Add(
        new TlxExtendedStylePainter(kSkinName, nullptr, &lxPainter<TlxStandardLookAndFeelPainter>()));
    form_ = new TForm(nullptr);
    form_->SetBounds(80, 80, 320, 240);
    bar_ = new TlxScrollBar(form_);
    bar_->SetParent(form_);
    bar_->SetBounds(10, 10, 200, 17);
    form_->Show();
    test_support::PumpMessagesUntilIdle();
  }
  void TearDown() override {
    form_->Free();
    test_support::PumpMessagesUntilIdle();
    TlxExtendedStylePainters& skins = lxExtendedStylePainters();
    skins.Delete(skins.IndexOfName(kSkinName));
  }

  void UseSkin(const char* name) {
    bar_->LookAndFeel().SetNativeStyle(false);
    bar_->LookAndFeel().SetSkinName(name);
  }
  // The value the window shows, apart from the request.
  bool WindowCtl3D() const { return static_cast<const TWinControl&>(*bar_).Ctl3D(); }

  TForm* form_ = nullptr;
  TlxScrollBar* bar_ = nullptr;
};

TEST_F(ScrollBarCtl3DTest, ASkinTurnsTheWindowsValueOffAndKeepsTheRequest) {
  ASSERT_TRUE(bar_->Ctl3D());
  UseSkin(kSkinName);
  ASSERT_NE(bar_->LookAndFeel().SkinPainter(), nullptr);
  EXPECT_FALSE(WindowCtl3D());
  EXPECT_TRUE(bar_->Ctl3D());

  // Asked again under the skin: still off in the window.
  bar_->SetCtl3D(true);
  EXPECT_FALSE(WindowCtl3D());
  EXPECT_TRUE(bar_->Ctl3D());
  EXPECT_FALSE(bar_->ParentCtl3D());

  // Without the skin the request shows again.
  UseSkin("");
  EXPECT_TRUE(WindowCtl3D());

  bar_->SetCtl3D(false);
  UseSkin(kSkinName);
  EXPECT_FALSE(WindowCtl3D());
  EXPECT_FALSE(bar_->Ctl3D());
  UseSkin("");
  EXPECT_FALSE(WindowCtl3D());
}

// The parent's value reaches the bar as a request of its own: the bar
// follows it, and a skin still turns the window's value off.
TEST_F(ScrollBarCtl3DTest, TheParentsValueIsTheRequestWhileTheBarFollowsIt) {
  form_->SetCtl3D(false);
  EXPECT_FALSE(bar_->Ctl3D());
  EXPECT_TRUE(bar_->ParentCtl3D());
  UseSkin(kSkinName);
  form_->SetCtl3D(true);
  EXPECT_TRUE(bar_->Ctl3D());
  EXPECT_FALSE(WindowCtl3D());
  EXPECT_TRUE(bar_->ParentCtl3D());
  UseSkin("");
  EXPECT_TRUE(WindowCtl3D());
}

// CM_CTL3DCHANGED puts the request back in the window and applies the
// skin's rule again.
TEST_F(ScrollBarCtl3DTest, TheChangeMessageAppliesTheRequestUnderTheRule) {
  UseSkin(kSkinName);
  bar_->Perform(CM_CTL3DCHANGED);
  EXPECT_FALSE(WindowCtl3D());
  EXPECT_TRUE(bar_->Ctl3D());
  UseSkin("");
  bar_->Perform(CM_CTL3DCHANGED);
  EXPECT_TRUE(WindowCtl3D());
}

}  // namespace scroll_bar_ctl3d_win_test
