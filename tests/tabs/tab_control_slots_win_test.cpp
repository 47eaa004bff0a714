// A tab control a program derives from: which tabs may be chosen, what a
// navigation key does and the font a caption is drawn with are its own to
// decide, and every path that asks (accelerators, keys, painting and
// measuring) asks the derived control. In the designer a click on an arrow
// or on a tab other than the chosen one belongs to the control.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/toolkit/form.h"
#include "tabs/pc_painters_factory.h"
#include "tabs/tab.h"
#include "tabs/tab_control_win.h"
#include "tabs/tabs.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"
#include "tests/tabs/tab_test_geometry.h"

namespace tab_control_slots_win_test {

// Each override applies one rule set by a test and otherwise hands over to TlxTabControl. With the
// fields at their defaults (-1, 0, -1) no real tab or key matches, so the control behaves like its
// base class and merely records keys.
class TOwnRulesTabControl : public TlxTabControl {
 public:
  using TlxTabControl::TlxTabControl;

  bool CanSelectTab(int32_t tab_index) const override {
    return tab_index != refused_tab && TlxTabControl::CanSelectTab(tab_index);
  }
  bool ProcessNavigationKey(uint16_t key, TlxPCKeyShift shift) override {
    // The key is recorded before the swallow check, so a swallowed key still shows up in `keys`.
    // Returning true without calling the base is what keeps the chosen tab where it is.
    keys.push_back(key);
    if (key == swallowed_key)
      return true;
    return TlxTabControl::ProcessNavigationKey(key, shift);
  }
  void PrepareTabFont(TlxTab& tab, TlxCanvas& canvas) override {
    // The base prepares the font first, so red and bold go on top of its result, and only for the
    // marked tab. Bold makes the caption wider for the layout check, red makes it findable in the
    // pixels.
    TlxTabControl::PrepareTabFont(tab, canvas);
    if (tab.Index() != marked_tab)
      return;
    canvas.Font().SetColor(clRed);
    canvas.Font().SetStyle({fsBold});
  }

  int32_t refused_tab = -1;
  uint16_t swallowed_key = 0;
  int32_t marked_tab = -1;
  std::vector<uint16_t> keys;
};

class TabControlSlotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Painters are registered before the control exists and unregistered in TearDown only after
    // the form, which owns the control, is freed and its messages are pumped.
    lxPCRegisterShippedPainters();
    form_ = new TForm(nullptr);
    form_->SetBounds(60, 60, 360, 240);
    control_ = new TOwnRulesTabControl(form_);
    control_->SetParent(form_);
    control_->SetBounds(10, 10, 300, 150);
    control_->LookAndFeel().SetKind(lfStandard);
    for (const char* caption : {"&Eins", "&Zwei", "&Drei"})
      control_->Tabs().Add(caption);
    form_->Show();
    test_support::PumpMessagesUntilIdle();
  }
  void TearDown() override {
    form_->Free();
    test_support::PumpMessagesUntilIdle();
    lxPCUnregisterShippedPainters();
  }

  HWND Window() { return control_->Handle(); }
  // Takes a position among the visible tabs; no test here hides a tab, so it equals the tab index.
  TRect TabRect(int32_t visible_index) { return control_->Tabs().GetVisibleTab(visible_index)->DisplayRect(); }
  // Pixels inside `rect` that are plainly red.
  int32_t RedPixels(const test_support::WindowPixels& pixels, const TRect& rect) {
    int32_t count = 0;
    for (int32_t y = rect.Top; y < rect.Bottom; ++y)
      for (int32_t x = rect.Left; x < rect.Right; ++x) {
        const COLORREF c = pixels.At(x, y);
        // Pure red (255, 0, 0) counts; white or grey such as (192, 192, 192) fails on green and
        // blue. Pale blended glyph edges drop out too, so the count is a lower bound for the
        // caption's red.
        if (GetRValue(c) > 180 && GetGValue(c) < 90 && GetBValue(c) < 90)
          ++count;
      }
    return count;
  }
  // Asks with a client point and the left button held: 1 means the control takes the click, 0 that
  // it does not.
  LRESULT DesignHitTest(const TPoint& point) {
    return control_->Perform(CM_DESIGNHITTEST, MK_LBUTTON, MAKELPARAM(point.X, point.Y));
  }

  TForm* form_ = nullptr;
  TOwnRulesTabControl* control_ = nullptr;
};

TEST_F(TabControlSlotsTest, ATabTheControlRefusesIsNotChosenByItsAccelerator) {
  control_->refused_tab = 1;
  // 'z' matches "&Zwei", the refused tab 1, so the message is reported as unhandled (0) and tab 0
  // stays chosen. 'd' then still reaches tab 2: the refusal concerns one tab only.
  EXPECT_EQ(control_->Perform(CM_DIALOGCHAR, 'z', 0), 0);
  EXPECT_EQ(control_->TabIndex(), 0);
  EXPECT_EQ(control_->Perform(CM_DIALOGCHAR, 'd', 0), 1);
  EXPECT_EQ(control_->TabIndex(), 2);
  control_->refused_tab = -1;
  EXPECT_EQ(control_->Perform(CM_DIALOGCHAR, 'z', 0), 1);
  EXPECT_EQ(control_->TabIndex(), 1);
}

TEST_F(TabControlSlotsTest, NavigationKeysGoThroughTheControlsOwnRule) {
  control_->SetFocus();
  test_support::PumpMessagesUntilIdle();
  ASSERT_EQ(GetFocus(), Window());
  control_->swallowed_key = VK_RIGHT;
  test_support::SendKey(Window(), VK_RIGHT);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(control_->TabIndex(), 0) << "the control used the key for itself";
  ASSERT_FALSE(control_->keys.empty());
  // Shows that the key did arrive, so the unchanged tab is due to the rule and not to a lost key.
  EXPECT_EQ(control_->keys.back(), VK_RIGHT);
  control_->swallowed_key = 0;
  test_support::SendKey(Window(), VK_RIGHT);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(control_->TabIndex(), 1);
  // Ctrl+Tab arrives as a dialog key and asks the same rule.
  control_->keys.clear();
  control_->swallowed_key = VK_TAB;
  test_support::SendKey(Window(), VK_TAB, false, true);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(control_->TabIndex(), 1);
  // Searches the whole list rather than its last entry, so other keys recorded along with Tab do
  // not matter.
  EXPECT_NE(std::find(control_->keys.begin(), control_->keys.end(), VK_TAB), control_->keys.end());
}

TEST_F(TabControlSlotsTest, TheControlsTabFontIsTheOneMeasuredAndDrawn) {
  control_->Tabs().Put(1, "Zweiter Reiter");
  test_support::PumpMessagesUntilIdle();
  const int32_t plain_width = TabRect(1).Width();
  control_->marked_tab = 1;
  // `marked_tab` is a plain field whose change the control cannot notice, so the layout has to be
  // recalculated before the widths are compared.
  control_->RecalculateLayout();
  RedrawWindow(Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  test_support::PumpMessagesUntilIdle();
  EXPECT_GT(TabRect(1).Width(), plain_width) << "the bold caption is measured";
  const test_support::WindowPixels pixels = test_support::WindowPixels::Draw(Window());
  EXPECT_GT(RedPixels(pixels, TabRect(1)), 5);
  // The neighbours must hold no red at all: the marked tab's font may not carry over to tabs drawn
  // before or after it.
  EXPECT_EQ(RedPixels(pixels, TabRect(0)), 0);
  EXPECT_EQ(RedPixels(pixels, TabRect(2)), 0);
}

TEST_F(TabControlSlotsTest, TheDesignerLeavesArrowsAndOtherTabsToTheControl) {
  // Ten tabs in a control 200 wide do not fit, which brings up the arrows tested below.
  for (int32_t i = 0; i < 7; ++i)
    control_->Tabs().Add("Weiterer Reiter " + std::to_string(i));
  control_->SetWidth(200);
  test_support::PumpMessagesUntilIdle();
  ASSERT_TRUE(lxPCHasButton(control_->NavigatorButtons(), nbBottomRight));
  control_->SetTabIndex(1);
  control_->SetDesigning(true);
  EXPECT_EQ(DesignHitTest(Centre(TabRect(0))), 1) << "another tab";
  EXPECT_EQ(DesignHitTest(Centre(TabRect(1))), 0) << "the chosen tab";
  EXPECT_EQ(DesignHitTest(Centre(control_->PageAreaRect())), 0) << "the page";
  for (TlxPCNavigatorButton arrow : {nbTopLeft, nbBottomRight}) {
    const TRect rect = control_->PainterObject()->GetButtonRect(arrow);
    // An empty rectangle would give a meaningless centre point, so the arrow must have a place
    // before it is hit-tested.
    ASSERT_FALSE(rect.IsEmpty());
    EXPECT_EQ(DesignHitTest(Centre(rect)), 1) << "arrow " << int{arrow};
  }
  control_->SetDesigning(false);
}

}  // namespace tab_control_slots_win_test
