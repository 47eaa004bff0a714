// The published names of each library class, written down from what the
// classes promise, compared both ways with the property lists: a member
// that goes missing, or one that appears unasked, fails here. Names a class
// inherits from the platform toolkit's class it builds on are taken from
// that class's own list.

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
#include "ui/foundation/bitmaps/lx_image_list_win.h"
#include "ui/foundation/controls/scroll_bar_win.h"
#include "ui/foundation/geometry/persistent_rect.h"
#include "ui/foundation/system/lx_timer_win.h"

namespace published_names_win_test {

struct ClassNames {
  const TClass* cls;
  // The toolkit class whose published names it inherits as they are.
  const TClass* base;
  std::vector<std::string> own;
};

// The tab control's layout settings and events, published by both the
// tab control and the page control.
const std::vector<std::string> kTabLayout = {
    "Focusable",      "HideTabs",          "HotTrack", "ImageBorder", "Images",      "MaxRotatedTabWidth",
    "MultiLine",      "NavigatorPosition", "Options",  "OwnerDraw",   "RaggedRight", "Rotate",
    "ScrollOpposite", "ShowFrame",         "Style",    "TabHeight",   "TabPosition", "TabSlants",
    "TabWidth",       "OnCanClose",        "OnChange", "OnDrawTab",   "OnDrawTabEx", "OnGetImageIndex"};

std::vector<std::string> Joined(std::vector<std::string> names, const std::vector<std::string>& more) {
  names.insert(names.end(), more.begin(), more.end());
  return names;
}

const std::vector<ClassNames>& Table() {
  static const std::vector<ClassNames> table = {
      {&TlxTabControl::kClass, &TWinControl::kClass,
       Joined(kTabLayout, {"MultiSelect", "TabIndex", "Tabs", "OnChanging"})},
      {&TlxPageControl::kClass, &TWinControl::kClass, Joined(kTabLayout, {"ActivePage", "OnPageChanging"})},
      {&TlxTabSheet::kClass,
       &TWinControl::kClass,
       {"Caption", "Highlighted", "ImageIndex", "PageIndex", "TabVisible", "OnHide", "OnShow"}},
      // The tab control's sub-objects: the slants and each tab's settings.
      {&TlxTabSlants::kClass, &TPersistent::kClass, {"Kind", "Positions"}},
      {&TlxTab::kClass,
       &TPersistent::kClass,
       {"Caption", "Color", "Enabled", "Highlighted", "ImageIndex", "Selected", "Visible"}},
      {&TlxTimer::kClass, &TComponent::kClass, {"Enabled", "Interval", "OnTimer"}},
      {&TlxRect::kClass, &TPersistent::kClass, {"Left", "Top", "Right", "Bottom", "OnChange"}},
      {&TlxImageList::kClass,
       &TComponent::kClass,
       {"BlendColor", "BkColor", "CompressData", "DrawingStyle", "Height", "ImageType", "ShareImages", "Width",
        "OnChange"}},
      {&TlxScrollBar::kClass,
       &TWinControl::kClass,
       {"Ctl3D", "ParentCtl3D", "Kind", "LargeChange", "LookAndFeel", "Max", "Min", "PageSize", "Position",
        "SmallChange", "UnlimitedTracking", "OnChange", "OnScroll"}},
  };
  return table;
}

TEST(PublishedNamesTest, EachClassPublishesWhatItsTableNames) {
  for (const ClassNames& entry : Table())
    test_support::ExpectPublishesExactly(*entry.cls, *entry.base, entry.own);
}

}  // namespace published_names_win_test
