// A user marks a tab of a button-like tab control (arrow keys) or holds the
// mouse down on one, and before the Enter or the release the program adds,
// removes or hides tabs: the Enter or the release chooses the tab the user
// marked or pressed, or nothing when that tab went, never the tab that
// took its place, and never brings the program down. Keys and mouse are
// real input, taken by the application's own loop.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tabs/tab.h"
#include "tabs/tab_control_win.h"
#include "tabs/tabs.h"
#include "tests/editors/core/application_loop_win.h"
#include "tests/support/input.h"
#include "tests/tabs/tab_form_fixture.h"
#include "tests/tabs/tab_test_geometry.h"

namespace tab_marks_follow_tabs_win_test {

using application_loop::PressKey;
using application_loop::PumpUntilIdle;

constexpr TlxPCStyleID kButtonsStyle = 2;

enum class TUserMark { kKeyboard, kMouse };

struct TCase {
  const char* name;
  TUserMark mark;
  // The tab the user marks (keyboard) or presses (mouse), by caption.
  const char* marked;
  std::function<void(TlxTabs&)> program;
  // The chosen tab after the Enter, or the release over the pressed tab
  // where it went (where the mouse went down when it is gone).
  const char* chosen;
};

void PrintTo(const TCase& row, std::ostream* out) { *out << row.name; }

void DeleteCaption(TlxTabs& tabs, const char* caption) { tabs.Delete(tabs.IndexOf(caption)); }

const TCase kCases[] = {
    {"MarkedTabRemoved", TUserMark::kKeyboard, "Drei", [](TlxTabs& tabs) { DeleteCaption(tabs, "Drei"); }, "Eins"},
    {"TabBeforeTheMarkRemoved", TUserMark::kKeyboard, "Drei", [](TlxTabs& tabs) { DeleteCaption(tabs, "Zwei"); },
     "Drei"},
    {"TabBeforeTheMarkHidden", TUserMark::kKeyboard, "Zwei",
     [](TlxTabs& tabs) { tabs.GetTab(tabs.IndexOf("Eins"))->SetVisible(false); }, "Zwei"},
    {"TabInsertedBeforeTheMark", TUserMark::kKeyboard, "Zwei", [](TlxTabs& tabs) { tabs.Insert(0, "Null"); }, "Zwei"},
    {"TabMovedBeforeTheMark", TUserMark::kKeyboard, "Drei", [](TlxTabs& tabs) { tabs.Move(2, 1); }, "Drei"},
    {"AllTabsCleared", TUserMark::kKeyboard, "Zwei", [](TlxTabs& tabs) { tabs.Clear(); }, ""},
    {"PressedTabRemoved", TUserMark::kMouse, "Zwei", [](TlxTabs& tabs) { DeleteCaption(tabs, "Zwei"); }, "Eins"},
    {"TabInsertedBeforeThePressedOne", TUserMark::kMouse, "Drei", [](TlxTabs& tabs) { tabs.Insert(0, "Null"); },
     "Drei"},
    {"TabMovedBeforeThePressedOne", TUserMark::kMouse, "Zwei", [](TlxTabs& tabs) { tabs.Move(2, 1); }, "Zwei"},
    {"TabBeforeThePressedOneRemoved", TUserMark::kMouse, "Drei", [](TlxTabs& tabs) { DeleteCaption(tabs, "Eins"); },
     "Drei"},
};

class TabMarksFollowTabsTest : public TTabFormTest<::testing::TestWithParam<TCase>> {
 protected:
  void SetUp() override {
    SetCursorPos(0, 0);
    TTabFormTest::SetUp();
    control_->SetStyle(kButtonsStyle);
    SetForegroundWindow(form_->Handle());
    PumpUntilIdle();
    ASSERT_TRUE(control_->PainterObject()->IsTabButtonLike());
  }
  void TearDown() override {
    // The real cursor stays where the test left it, over the next test's
    // window.
    SetCursorPos(0, 0);
    TTabFormTest::TearDown();
  }

  std::string Chosen() const {
    const int32_t index = control_->TabIndex();
    return index == -1 ? std::string() : control_->Tabs().Get(index);
  }
};

TEST_P(TabMarksFollowTabsTest, TheUsersMarkStaysWithItsTab) {
  const TCase& row = GetParam();
  TlxTabs& tabs = control_->Tabs();
  const int32_t marked = tabs.IndexOf(row.marked);
  if (row.mark == TUserMark::kKeyboard) {
    application_loop::Click(control_->Handle(),
                            POINT{Centre(tabs.GetTab(0)->DisplayRect()).X, Centre(tabs.GetTab(0)->DisplayRect()).Y});
    ASSERT_TRUE(control_->Focused());
    for (int32_t step = 0; step < marked; ++step)
      PressKey(VK_RIGHT);
    ASSERT_EQ(control_->TrackedVisibleIndex(), marked);
    ASSERT_EQ(Chosen(), "Eins");  // the arrows only mark
    row.program(tabs);
    PumpUntilIdle();
    PressKey(VK_RETURN);
  } else {
    const TPoint at = control_->ClientToScreen(Centre(tabs.GetTab(marked)->DisplayRect()));
    test_support::InputMouseAt(POINT{at.X, at.Y});
    PumpUntilIdle();
    test_support::InputMouseAt(POINT{at.X, at.Y}, MOUSEEVENTF_LEFTDOWN);
    PumpUntilIdle();
    ASSERT_EQ(control_->PressedVisibleIndex(), marked);
    row.program(tabs);
    PumpUntilIdle();
    const int32_t now = tabs.IndexOf(row.marked);
    const TPoint release = now == -1 ? at : control_->ClientToScreen(Centre(tabs.GetTab(now)->DisplayRect()));
    test_support::InputMouseAt(POINT{release.X, release.Y});
    PumpUntilIdle();
    test_support::InputMouseAt(POINT{release.X, release.Y}, MOUSEEVENTF_LEFTUP);
    PumpUntilIdle();
    EXPECT_EQ(control_->PressedVisibleIndex(), -1);
  }
  EXPECT_EQ(Chosen(), row.chosen);
  EXPECT_EQ(control_->TrackedVisibleIndex(), -1);
}

std::string CaseName(const ::testing::TestParamInfo<TCase>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Changes, TabMarksFollowTabsTest, ::testing::ValuesIn(kCases), CaseName);

}  // namespace tab_marks_follow_tabs_win_test
