/*
 * Exercises the tab collection, the list of visible tabs kept beside it and the control's choice
 * of a tab, on a fresh TFixedTabControl wherever a control is needed. Two kinds of index run
 * through the checks: a tab index, which counts hidden tabs, and a visible index, which skips
 * them. Tests that care about drawing note the control's layouts counter and empty the painter's
 * repainted_tabs just before a change, so that a relayout can be told from a repaint. The last two
 * tests need no control: one checks free functions on tab sides, the other registers and removes
 * resource strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "tabs/pc_texts.h"
#include "tabs/tab.h"
#include "tabs/tabs.h"
#include "tabs/visible_tab_list.h"
#include "tests/tabs/fixed_width_painter.h"

namespace {

// Adds the captions in order; on a control that is not loading, the first of them becomes the
// chosen tab, index 0.
void AddTabs(TFixedTabControl& control, const std::vector<std::string>& captions) {
  for (const std::string& caption : captions)
    control.Tabs().Add(caption);
}

// Gives the message of the Exception that the action throws. The fallback text equals none of the
// expected messages, so a call that fails to throw shows up as a mismatch.
std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "(no error)";
}

TEST(TabModelTest, ImageIndexFollowsThePositionUntilSet) {
  TFixedTabControl control;
  // Five images make 0 to 4 the usable image indexes: 4 is accepted below, 5 shows nothing.
  control.images_count = 5;
  AddTabs(control, {"a", "b", "c"});
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(control.Tabs().GetTab(i)->ImageIndex(), i);
    EXPECT_FALSE(control.Tabs().GetTab(i)->IsImageIndexStored());
  }
  control.Tabs().GetTab(1)->SetImageIndex(4);
  EXPECT_TRUE(control.Tabs().GetTab(1)->IsImageIndexStored());
  // The negative index is stored as -1, not as the -7 that was passed.
  control.Tabs().GetTab(2)->SetImageIndex(-7);
  EXPECT_EQ(control.Tabs().GetTab(2)->StoredImageIndex(), -1);
  // An index beyond the image list shows no image.
  control.Tabs().GetTab(0)->SetImageIndex(5);
  EXPECT_EQ(control.Tabs().GetTab(0)->ImageIndex(), -1);
  // The handler has the last word: tab 1 was set to image 4 above but now reports 3. For other
  // tabs it leaves image_index as it came in.
  control.OnGetImageIndex = [](TObject*, int32_t tab_index, int32_t& image_index) {
    if (tab_index == 1)
      image_index = 3;
  };
  EXPECT_EQ(control.Tabs().GetTab(1)->ImageIndex(), 3);
}

TEST(TabModelTest, FirstTabIsChosenSilently) {
  TFixedTabControl control;
  // One counter serves both handlers, so a zero at the end proves that neither ran when the index
  // went from -1 to 0.
  int32_t events = 0;
  control.OnChanging = [&](TObject*, bool&) { ++events; };
  control.OnChange = [&](TObject*) { ++events; };
  control.Tabs().Add("first");
  EXPECT_EQ(control.TabIndex(), 0);
  control.Tabs().Add("second");
  EXPECT_EQ(control.TabIndex(), 0);
  EXPECT_EQ(events, 0);
}

TEST(TabModelTest, LoadingInsertDoesNotChooseATab) {
  TFixedTabControl control;
  control.SetLoading(true);
  control.Tabs().Add("first");
  // The same Add on a control that is not loading would have moved the index to 0.
  EXPECT_EQ(control.TabIndex(), -1);
}

TEST(TabModelTest, IndexErrorsNameClassMethodAndIndex) {
  TFixedTabControl control;
  AddTabs(control, {"a", "b"});
  // One of two tabs stays visible, so the visible range in the messages is 0 to 0 while tab
  // indexes still run from 0 to 1.
  control.Tabs().GetTab(1)->SetVisible(false);
  TlxTabs& tabs = control.Tabs();
  struct Case {
    std::function<void()> action;
    std::string message;
  };
  const Case cases[] = {
      {[&] { tabs.Get(2); }, "TlxTabs.Get: Tab's index (2) out of bounds"},
      {[&] { tabs.GetTab(-5); }, "TlxTabs.GetTab: Tab's index (-5) out of bounds"},
      {[&] { tabs.Delete(5); }, "TlxTabs.Delete: Tab's index (5) out of bounds"},
      {[&] { tabs.Insert(3, "x"); }, "TlxTabs.Insert: Tab's index (3) out of bounds"},
      {[&] { tabs.Insert(-1, "x"); }, "TlxTabs.Insert: Tab's index (-1) out of bounds"},
      {[&] { tabs.GetVisibleTab(1); }, "TlxTabs.GetVisibleTab: TabVisibleIndex (1) must be between 0 and 0"},
      {[&] { control.VisibleTabs().GetTab(-1); },
       "TlxVisibleTabList.GetTab: TabVisibleIndex (-1) must be between 0 and 0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MessageOf(c.action), c.message);
  // Refused calls leave the collection as it was: nothing was inserted or deleted.
  EXPECT_EQ(tabs.Count(), 2);
  // With no visible tab there is no valid range to name, so the message takes another form.
  tabs.GetTab(0)->SetVisible(false);
  EXPECT_EQ(MessageOf([&] { control.VisibleTabs().GetTab(0); }), "TlxVisibleTabList.GetTab: There are no visible tabs");
  tabs.Clear();
  EXPECT_EQ(MessageOf([&] { control.CalculateTabNormalSizes(); }),
            "TlxCustomTabControl.CalculateTabNormalSizes: Tabs.Count = 0");
}

// On a hit, Find gives the tab's visible index; on a miss, the number of visible tabs before it,
// which is where it would be inserted. With tabs 1, 4 and 5 visible, tab 3 belongs at position 1,
// after tab 1, and both 6 and the nonexistent 9 belong at the end, 3.
TEST(TabModelTest, FindGivesTheInsertionPosition) {
  TFixedTabControl control;
  AddTabs(control, {"0", "1", "2", "3", "4", "5", "6"});
  for (int32_t hidden : {0, 2, 3, 6})
    control.Tabs().GetTab(hidden)->SetVisible(false);
  // Visible: 1, 4, 5.
  struct Case {
    int32_t tab_index;
    bool found;
    int32_t position;
  };
  const Case cases[] = {{0, false, 0}, {1, true, 0}, {2, false, 1}, {3, false, 1},
                        {4, true, 1},  {5, true, 2}, {6, false, 3}, {9, false, 3}};
  for (const Case& c : cases) {
    // No case expects -9, so a Find that leaves position unwritten fails.
    int32_t position = -9;
    EXPECT_EQ(control.VisibleTabs().Find(c.tab_index, position), c.found) << c.tab_index;
    EXPECT_EQ(position, c.position) << c.tab_index;
  }
  TFixedTabControl empty;
  int32_t position = -9;
  EXPECT_FALSE(empty.VisibleTabs().Find(3, position));
  EXPECT_EQ(position, 0);
}

TEST(TabModelTest, FreeingATabRemovesItOnce) {
  TFixedTabControl control;
  AddTabs(control, {"a", "b", "c"});
  // Deleting the tab object itself must take it out of both the collection and the visible list;
  // "c" then moves from index 2 to 1.
  delete control.Tabs().GetTab(1);
  ASSERT_EQ(control.Tabs().Count(), 2);
  EXPECT_EQ(control.Tabs().Get(0), "a");
  EXPECT_EQ(control.Tabs().Get(1), "c");
  EXPECT_EQ(control.Tabs().GetTab(1)->Index(), 1);
  EXPECT_EQ(control.VisibleTabs().Count(), 2);
}

TEST(TabModelTest, MoveRenumbersAndKeepsVisibleListSorted) {
  TFixedTabControl control;
  AddTabs(control, {"a", "b", "c", "d"});
  // Moving the hidden "d" to the front shifts "a", "b" and "c" to 1, 2 and 3. The visible list
  // held 0, 1, 2 and must now hold 1, 2, 3, though none of its tabs was the one moved.
  control.Tabs().GetTab(3)->SetVisible(false);
  control.Tabs().Move(3, 0);
  EXPECT_EQ(control.Tabs().Get(0), "d");
  for (int32_t i = 0; i < 4; ++i)
    EXPECT_EQ(control.Tabs().GetTab(i)->Index(), i);
  EXPECT_EQ(control.VisibleTabs().Count(), 3);
  EXPECT_EQ(control.VisibleTabs().TabIndexAt(0), 1);
}

TEST(TabModelTest, HiddenTabChangesNeitherRepaintNorRelayout) {
  TFixedTabControl control;
  AddTabs(control, {"a", "b"});
  TlxTab* tab = control.Tabs().GetTab(1);
  tab->SetVisible(false);
  // Hiding the tab may itself repaint and lay out, so the counters are taken only after it.
  control.painter.repainted_tabs.clear();
  const int32_t layouts = control.layouts;
  tab->SetColor(0x123456);
  tab->SetEnabled(false);
  tab->SetCaption("longer caption");
  EXPECT_TRUE(control.painter.repainted_tabs.empty());
  EXPECT_EQ(control.layouts, layouts);
  EXPECT_EQ(tab->Caption(), "longer caption");
}

// The test painter measures a tab by the number its caption starts with, so "50 wide" is as wide
// as "50", while "70" is not.
TEST(TabModelTest, CaptionChangeRelayoutsOnlyWhenTheWidthChanges) {
  TFixedTabControl control;
  AddTabs(control, {"50", "60"});
  const int32_t layouts = control.layouts;
  control.painter.repainted_tabs.clear();
  control.Tabs().Put(0, "50 wide");  // same width: only a repaint
  EXPECT_EQ(control.layouts, layouts);
  ASSERT_EQ(control.painter.repainted_tabs.size(), 1u);
  EXPECT_EQ(control.painter.repainted_tabs[0].second, tckContent);
  control.Tabs().Put(0, "70");
  EXPECT_EQ(control.layouts, layouts + 1);
  EXPECT_EQ(control.Tabs().GetTab(0)->LayoutWidth(), 70);
}

// With requires_visible_tab set, hiding the chosen tab moves the choice to the next visible tab,
// or back to an earlier one if none follows: 1 goes to 2, then 2 to 0. Once the last one is
// hidden, there is no main tab.
TEST(TabModelTest, HidingTheChosenTabOfAPageControlChoosesTheNext) {
  TFixedTabControl control;
  control.requires_visible_tab = true;
  AddTabs(control, {"a", "b", "c"});
  control.SetTabIndex(1);
  control.Tabs().GetTab(1)->SetVisible(false);
  EXPECT_EQ(control.TabIndex(), 2);
  control.Tabs().GetTab(2)->SetVisible(false);
  EXPECT_EQ(control.TabIndex(), 0);
  control.Tabs().GetTab(0)->SetVisible(false);
  EXPECT_EQ(control.MainVisibleIndex(), -1);
}

// Without requires_visible_tab the choice stays on the hidden tab, and only the main tab is worked
// out anew. After tab 1 is hidden, tabs 0, 2 and 3 are visible, which puts tab 2 at visible index
// 1.
TEST(TabModelTest, MainTabOfAHiddenChosenTabIsTheNextVisible) {
  TFixedTabControl control;
  AddTabs(control, {"a", "b", "c", "d"});
  control.SetTabIndex(1);
  control.Tabs().GetTab(1)->SetVisible(false);
  EXPECT_EQ(control.TabIndex(), 1);
  EXPECT_EQ(control.MainVisibleIndex(), 1);  // tab 2
  control.SetTabIndex(3);
  control.Tabs().GetTab(3)->SetVisible(false);
  EXPECT_EQ(control.MainVisibleIndex(), 1);  // the last visible tab, tab 2
}

TEST(TabModelTest, SelectingASecondTabSwitchesMultiSelectOn) {
  TFixedTabControl control;
  control.painter.multi_select = true;
  AddTabs(control, {"a", "b", "c"});
  // Tab 0 is the chosen one; selecting a single other tab does not yet switch the mode on.
  control.Tabs().GetTab(1)->SetSelected(true);
  EXPECT_FALSE(control.MultiSelect());
  control.Tabs().GetTab(2)->SetSelected(true);
  EXPECT_TRUE(control.MultiSelect());

  // This painter keeps its default, without multi-selection, so only the chosen tab 0 accepts
  // being selected.
  TFixedTabControl single;
  AddTabs(single, {"a", "b"});
  single.Tabs().GetTab(1)->SetSelected(true);  // not the chosen tab: refused
  EXPECT_FALSE(single.Tabs().GetTab(1)->Selected());
  single.Tabs().GetTab(0)->SetSelected(true);
  EXPECT_TRUE(single.Tabs().GetTab(0)->Selected());
}

TEST(TabModelTest, DrawingVariantsBySideAndDirection) {
  EXPECT_EQ(lxPCDrawingVariant(tpTop, 0), 1);
  EXPECT_EQ(lxPCDrawingVariant(tpTop, 2), 3);
  EXPECT_EQ(lxPCDrawingVariant(tpBottom, 1), 11);
  // On the left the variant falls as the direction rises, 6 for direction 0 and 4 for 1, whereas
  // on top it rises from 1 to 3.
  EXPECT_EQ(lxPCDrawingVariant(tpLeft, 0), 6);
  EXPECT_EQ(lxPCDrawingVariant(tpLeft, 1), 4);
  EXPECT_EQ(lxPCDrawingVariant(tpRight, 2), 8);
  struct Case {
    TlxTabPosition position;
    bool rotate;
    TlxPCOptions options;
    int32_t direction;
    bool reversed;
  };
  const TlxPCOptions ttb = lxPCOptionBit(pcoTopToBottomText);
  // Rotation turns top captions on their side and side captions upright. The top-to-bottom option
  // changes direction 1 into 2 and has no effect on an upright caption. It also flips the row
  // order: a rotated top row becomes reversed with it, a left row stops being so.
  const Case cases[] = {{tpTop, false, 0, 0, false},     {tpTop, true, 0, 1, false},     {tpTop, true, ttb, 2, true},
                        {tpLeft, false, 0, 1, true},     {tpLeft, false, ttb, 2, false}, {tpRight, true, 0, 0, false},
                        {tpBottom, false, ttb, 0, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(lxPCCaptionDirection(c.position, c.rotate, c.options), c.direction);
    EXPECT_EQ(lxPCIsRowReversed(c.position, c.rotate, c.options), c.reversed);
  }
}

TEST(TabTextsTest, RegisteredUnderTheProductKey) {
  lxRegisterPCStrings();
  TlxResourceStringsRepository& repository = lxGetResourceStringsRepository();
  const int32_t product = repository.IndexOfProduct(kLxPageControlProductKey);
  ASSERT_NE(product, -1);
  EXPECT_EQ(repository.Product(product)->ResStringCount(), 12);
  // The text comes back as the raw format string, its placeholders still to be filled.
  EXPECT_EQ(lxPCText(slxPCPageIndexError), "%d is an invalid PageIndex value.  PageIndex must be between 0 and %d");
  // The repository outlives the test, so the strings are taken out again, and the product must go
  // with them.
  lxUnregisterPCStrings();
  EXPECT_EQ(repository.IndexOfProduct(kLxPageControlProductKey), -1);
}

}  // namespace
