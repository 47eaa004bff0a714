// The published names of the tab classes, written down from what the
// classes promise, compared both ways with the property lists: a member
// that goes missing, or one that appears unasked, fails here. Names a class
// inherits from the platform toolkit's class it builds on are taken from
// that class's own list. (The foundation's classes have a table of their
// own beside the foundation's tests.)

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/property.h"
#include "platform/toolkit/control.h"
#include "tabs/page_control_win.h"
#include "tabs/tab.h"
#include "tabs/tab_control_win.h"
#include "tabs/tab_slants.h"
#include "tests/support/published_names.h"

namespace published_names_win_test {

using test_support::JoinedNames;

// The tab control's layout settings and events, published by both the
// tab control and the page control.
const std::vector<std::string> kTabLayout = {
    "Focusable",      "HideTabs",          "HotTrack", "ImageBorder", "Images",      "MaxRotatedTabWidth",
    "MultiLine",      "NavigatorPosition", "Options",  "OwnerDraw",   "RaggedRight", "Rotate",
    "ScrollOpposite", "ShowFrame",         "Style",    "TabHeight",   "TabPosition", "TabSlants",
    "TabWidth",       "OnCanClose",        "OnChange", "OnDrawTab",   "OnDrawTabEx", "OnGetImageIndex"};

const std::vector<test_support::PublishedClassNames>& Table() {
  static const std::vector<test_support::PublishedClassNames> table = {
      {&TlxTabControl::kClass, &TWinControl::kClass,
       JoinedNames(kTabLayout, {"MultiSelect", "TabIndex", "Tabs", "OnChanging"})},
      {&TlxPageControl::kClass, &TWinControl::kClass, JoinedNames(kTabLayout, {"ActivePage", "OnPageChanging"})},
      {&TlxTabSheet::kClass,
       &TWinControl::kClass,
       {"Caption", "Highlighted", "ImageIndex", "PageIndex", "TabVisible", "OnHide", "OnShow"}},
      // The tab control's sub-objects: the slants and each tab's settings.
      {&TlxTabSlants::kClass, &TPersistent::kClass, {"Kind", "Positions"}},
      {&TlxTab::kClass,
       &TPersistent::kClass,
       {"Caption", "Color", "Enabled", "Highlighted", "ImageIndex", "Selected", "Visible"}},
  };
  return table;
}

TEST(PublishedNamesTest, EachClassPublishesWhatItsTableNames) { test_support::ExpectEachPublishesItsNames(Table()); }

}  // namespace published_names_win_test
