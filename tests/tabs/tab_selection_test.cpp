/*
 * Follows the chosen tab as it is changed by index, by mouse-style selection and by navigation
 * keys. The fixture's handlers write each OnChanging and OnChange into one list, so tests compare
 * both the events and their order, and allow_change lets a test veto a change. Tests clear the
 * list after their preparing steps so that only the step under test is recorded. The keyboard
 * tests build their own controls, most of them from a table of keys, modifiers and expected tabs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tabs/tab.h"
#include "tabs/tabs.h"
#include "tabs/visible_tab_list.h"
#include "tests/tabs/fixed_width_painter.h"
#include "tests/support/broken_invariants.h"

namespace {

// Five tabs of width 50 on a control 400 wide, with tab 0 chosen. The handlers are attached after
// the tabs are added, so events starts out empty.
class TabSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    control.SetControlSize(400, 100);
    for (const char* caption : {"50", "50", "50", "50", "50"})
      control.Tabs().Add(caption);
    control.OnChanging = [this](TObject*, bool& allow) {
      events.push_back("changing");
      allow = allow_change;
    };
    // The index is read while the event fires, so "change 2" also proves that the new tab was
    // already in place when OnChange ran.
    control.OnChange = [this](TObject*) { events.push_back("change " + std::to_string(control.TabIndex())); };
  }

  TFixedTabControl control;
  std::vector<std::string> events;
  bool allow_change = true;
};

TEST_F(TabSelectionTest, ChangingComesFirstAndCanVeto) {
  control.SetTabIndex(2);
  EXPECT_EQ(events, (std::vector<std::string>{"changing", "change 2"}));
  events.clear();
  // Choosing the tab that is already chosen fires nothing, not even OnChanging.
  control.SetTabIndex(2);
  EXPECT_TRUE(events.empty());
  allow_change = false;
  // A change that goes through clears the selection, so a selected tab shows that the vetoed one
  // stopped before touching it.
  control.Tabs().GetTab(2)->SetSelected(true);
  control.SetTabIndex(3);
  EXPECT_EQ(events, (std::vector<std::string>{"changing"}));
  EXPECT_EQ(control.TabIndex(), 2);
  EXPECT_EQ(control.MainVisibleIndex(), 2);
  EXPECT_TRUE(control.Tabs().GetTab(2)->Selected());
}

TEST_F(TabSelectionTest, OutOfRangeIndexesChangeNothing) {
  control.SetTabIndex(1);
  events.clear();
  // Valid indexes are 0 to 4, and 5 is the first one past them. The value -1 is left out because
  // it stands for no chosen tab.
  for (int32_t bad : {-5, -2, 5, 8})
    control.SetTabIndex(bad);
  EXPECT_EQ(control.TabIndex(), 1);
  EXPECT_TRUE(events.empty());
}

TEST_F(TabSelectionTest, LockedOrLoadingFiresNoEvents) {
  // The lock silences both events but does not hold back the change itself; loading behaves the
  // same way below.
  control.LockChangeEvents(true);
  control.SetTabIndex(3);
  control.LockChangeEvents(false);
  EXPECT_EQ(control.TabIndex(), 3);
  EXPECT_TRUE(events.empty());
  control.SetLoading(true);
  control.SetTabIndex(1);
  EXPECT_EQ(control.TabIndex(), 1);
  EXPECT_TRUE(events.empty());
  control.SetLoading(false);
  control.SetTabIndex(4);
  EXPECT_EQ(events, (std::vector<std::string>{"changing", "change 4"}));
}

// An unlock without its lock is no broken rule: it does nothing, and the
// next lock still locks until its own unlock.
TEST_F(TabSelectionTest, AnUnlockWithoutItsLockDoesNothing) {
  test_support::ScopedReleaseInvariants release;
  // Two surplus unlocks in a row: if they drove a count down to -2, the single lock further down
  // would not take hold.
  control.LockChangeEvents(false);
  control.LockChangeEvents(false);
  EXPECT_EQ(release.Count(), 0);
  EXPECT_FALSE(control.ChangeEventsLocked());
  control.SetTabIndex(2);
  EXPECT_EQ(events, (std::vector<std::string>{"changing", "change 2"}));
  events.clear();
  control.LockChangeEvents(true);
  EXPECT_TRUE(control.ChangeEventsLocked());
  control.SetTabIndex(3);
  EXPECT_TRUE(events.empty());
  control.LockChangeEvents(false);
  EXPECT_FALSE(control.ChangeEventsLocked());
  control.SetTabIndex(4);
  EXPECT_EQ(events, (std::vector<std::string>{"changing", "change 4"}));
}

TEST_F(TabSelectionTest, ChoosingClearsSelectionAndKeyboardMark) {
  control.painter.multi_select = true;
  control.painter.button_like = true;
  control.SetMultiSelect(true);
  control.Tabs().GetTab(1)->SetSelected(true);
  control.Tabs().GetTab(3)->SetSelected(true);
  // The mark sits on a tab that is neither selected nor about to be chosen, so -1 shows that it
  // was removed, not carried along.
  control.Tabs().SetTrackedTab(4);
  control.SetTabIndex(2);
  for (int32_t i = 0; i < 5; ++i)
    EXPECT_FALSE(control.Tabs().GetTab(i)->Selected()) << i;
  EXPECT_EQ(control.TrackedVisibleIndex(), -1);
}

// The second argument says whether Ctrl is held. With it, a tab other than the main one only
// toggles its selection and the chosen tab stays; without it, the tab is chosen as by a plain
// click.
TEST_F(TabSelectionTest, CtrlClickTogglesSelectionInMultiSelect) {
  control.painter.multi_select = true;
  control.SetMultiSelect(true);
  control.SelectVisibleTab(3, true);
  EXPECT_TRUE(control.Tabs().GetTab(3)->Selected());
  EXPECT_EQ(control.TabIndex(), 0);
  control.SelectVisibleTab(3, true);
  EXPECT_FALSE(control.Tabs().GetTab(3)->Selected());
  control.SelectVisibleTab(0, true);  // the main tab: no tab chosen
  EXPECT_EQ(control.TabIndex(), -1);
  control.SelectVisibleTab(2, false);
  EXPECT_EQ(control.TabIndex(), 2);
}

// One key press: used is what ProcessNavigationKey must return, expected_tab the chosen tab
// afterwards. The two are independent, since a key can be taken without moving anything.
struct KeyCase {
  const char* name;
  uint16_t key;
  TlxPCKeyShift shift;
  int32_t start_tab;
  bool used;
  int32_t expected_tab;
};

class TabKeyboardTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TabKeyboardTest, KeysMoveTheChosenTab) {
  const KeyCase c = GetParam();
  TFixedTabControl control;
  control.SetControlSize(400, 100);
  for (const char* caption : {"50", "50", "50", "50", "50"})
    control.Tabs().Add(caption);
  control.Tabs().GetTab(0)->SetEnabled(false);  // skipped by every search
  control.SetTabIndex(c.start_tab);
  EXPECT_EQ(control.ProcessNavigationKey(c.key, c.shift), c.used) << c.name;
  EXPECT_EQ(control.TabIndex(), c.expected_tab) << c.name;
}

// The three flags are Shift, Ctrl and Alt, in that order.
constexpr TlxPCKeyShift kNone{};
constexpr TlxPCKeyShift kCtrl{false, true, false};
constexpr TlxPCKeyShift kCtrlShift{true, true, false};
constexpr TlxPCKeyShift kAlt{false, false, true};
constexpr TlxPCKeyShift kShiftAlt{true, false, true};

// Arrows stop at the ends, while Ctrl+Tab wraps: from tab 4 it passes the disabled tab 0 and lands
// on 1. Left from tab 1 finds no enabled tab and stays, yet counts as used. Tab alone, arrows with
// Alt, and Enter with no marked tab are turned down, so the caller can tell that the key is still
// free.
INSTANTIATE_TEST_SUITE_P(Keys, TabKeyboardTest,
                         ::testing::Values(KeyCase{"right", kPCKeyRight, kNone, 2, true, 3},
                                           KeyCase{"down", kPCKeyDown, kNone, 2, true, 3},
                                           KeyCase{"left", kPCKeyLeft, kNone, 2, true, 1},
                                           KeyCase{"left onto the disabled first", kPCKeyLeft, kNone, 1, true, 1},
                                           KeyCase{"right on the last", kPCKeyRight, kNone, 4, true, 4},
                                           KeyCase{"home skips the disabled", kPCKeyHome, kNone, 3, true, 1},
                                           KeyCase{"end", kPCKeyEnd, kNone, 1, true, 4},
                                           KeyCase{"ctrl tab wraps", kPCKeyTab, kCtrl, 4, true, 1},
                                           KeyCase{"ctrl shift tab wraps", kPCKeyTab, kCtrlShift, 1, true, 4},
                                           KeyCase{"tab alone", kPCKeyTab, kNone, 2, false, 2},
                                           KeyCase{"alt right", kPCKeyRight, kAlt, 2, false, 2},
                                           KeyCase{"shift alt right", kPCKeyRight, kShiftAlt, 2, false, 2},
                                           KeyCase{"enter without mark", kPCKeyReturn, kNone, 2, false, 2},
                                           KeyCase{"other key", 0x41, kNone, 2, false, 2}));

TEST(TabKeyboardButtonsTest, ArrowsMoveTheMarkUntilEnterButCtrlTabChooses) {
  TFixedTabControl control;
  control.painter.button_like = true;
  control.SetControlSize(400, 100);
  for (const char* caption : {"50", "50", "50"})
    control.Tabs().Add(caption);
  // With button-like tabs an arrow moves only the keyboard mark. It starts from the chosen tab 0,
  // so the first press marks 1 and the second 2, while TabIndex stays 0 until Space.
  EXPECT_TRUE(control.ProcessNavigationKey(kPCKeyRight, {}));
  EXPECT_EQ(control.TrackedVisibleIndex(), 1);
  EXPECT_EQ(control.TabIndex(), 0);
  EXPECT_TRUE(control.ProcessNavigationKey(kPCKeyRight, {}));
  EXPECT_EQ(control.TrackedVisibleIndex(), 2);
  EXPECT_TRUE(control.ProcessNavigationKey(kPCKeySpace, {}));
  EXPECT_EQ(control.TabIndex(), 2);
  // Ctrl+Tab skips the marking step and chooses at once, wrapping from the last tab, 2, to 0.
  EXPECT_TRUE(control.ProcessNavigationKey(kPCKeyTab, {false, true, false}));
  EXPECT_EQ(control.TabIndex(), 0);
}

TEST(TabKeyboardButtonsTest, ReversedRowsTurnTheArrows) {
  TFixedTabControl control;
  control.SetTabPosition(tpLeft);  // reads bottom to top
  control.SetControlSize(100, 400);
  for (const char* caption : {"50", "50", "50"})
    control.Tabs().Add(caption);
  control.SetTabIndex(1);
  // In a row that reads upwards, Down leads to the lower index, 1 to 0, and Home goes to the
  // topmost tab, which is the last one, 2.
  control.ProcessNavigationKey(kPCKeyDown, {});
  EXPECT_EQ(control.TabIndex(), 0);
  control.ProcessNavigationKey(kPCKeyHome, {});
  EXPECT_EQ(control.TabIndex(), 2);
}

TEST(TabKeyboardButtonsTest, HiddenTabsOrNoTabsTakeNoKeys) {
  TFixedTabControl control;
  // No tabs at all: the key is refused instead of failing on an empty list. Below, there are tabs
  // to move to, but hiding them refuses the key as well.
  EXPECT_FALSE(control.ProcessNavigationKey(kPCKeyRight, {}));
  control.Tabs().Add("50");
  control.Tabs().Add("50");
  control.SetHideTabs(true);
  EXPECT_FALSE(control.ProcessNavigationKey(kPCKeyRight, {}));
  EXPECT_EQ(control.TabIndex(), 0);
}

}  // namespace
