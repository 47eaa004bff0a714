// The published names of the foundation's classes that a form may hold,
// written down from what each class promises, compared both ways with the
// property lists: a member or event that goes missing, or one that appears
// unasked, fails here. A control's whole promised list is written out;
// what of it the platform toolkit's window control already publishes (and
// whatever else that class publishes) is taken from its own list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/collection.h"
#include "platform/rtl/property.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/published_size_constraints.h"
#include "tests/support/published_names.h"
#include "ui/foundation/base/component.h"
#include "ui/foundation/bitmaps/image_info_win.h"
#include "ui/foundation/bitmaps/lx_image_list_win.h"
#include "ui/foundation/controls/control_win.h"
#include "ui/foundation/controls/scroll_bar_win.h"
#include "ui/foundation/geometry/persistent_rect.h"
#include "ui/foundation/look_and_feel/look_and_feel_win.h"
#include "ui/foundation/styles/styles_win.h"
#include "ui/foundation/system/lx_timer_win.h"

namespace foundation_published_names_win_test {

using test_support::JoinedNames;

const std::vector<std::string> kFakeComponentLinks = {"FakeComponentLink1", "FakeComponentLink2", "FakeComponentLink3"};

const std::vector<test_support::PublishedClassNames>& Table() {
  static const std::vector<test_support::PublishedClassNames> table = {
      // The component base: design-time links only.
      {&TlxComponent::kClass, &TComponent::kClass, kFakeComponentLinks},
      {&TlxRect::kClass, &TPersistent::kClass, {"Left", "Top", "Right", "Bottom", "OnChange"}},
      // OnChanged is the owning control's, not the form's.
      {&TlxLookAndFeel::kClass, &TPersistent::kClass, {"AssignedValues", "Kind", "NativeStyle", "SkinName"}},
      {&TlxLookAndFeelController::kClass, &TComponent::kClass, {"Kind", "NativeStyle", "SkinName"}},
      {&TlxStyle::kClass, &TComponent::kClass, {"AssignedValues", "Color", "Bitmap", "Font", "TextColor"}},
      {&TlxStyleRepository::kClass, &TComponent::kClass, {"Scalable"}},
      {&TlxCustomStyleSheet::kClass, &TComponent::kClass, JoinedNames(kFakeComponentLinks, {"Caption"})},
      {&TlxImageInfoItem::kClass, &TCollectionItem::kClass, {"Image", "Mask", "MaskColor"}},
      {&TlxImageList::kClass,
       &TComponent::kClass,
       {"BlendColor", "BkColor", "CompressData", "DrawingStyle", "Height", "ImageType", "ShareImages", "Width",
        "OnChange"}},
      {&TlxScrollBar::kClass, &TWinControl::kClass, {"Align",
                                                     "Anchors",
                                                     "Constraints",
                                                     "Ctl3D",
                                                     "DragCursor",
                                                     "DragKind",
                                                     "DragMode",
                                                     "Enabled",
                                                     "Kind",
                                                     "LargeChange",
                                                     "LookAndFeel",
                                                     "Max",
                                                     "Min",
                                                     "PageSize",
                                                     "ParentCtl3D",
                                                     "ParentShowHint",
                                                     "PopupMenu",
                                                     "Position",
                                                     "ShowHint",
                                                     "SmallChange",
                                                     "UnlimitedTracking",
                                                     "Visible",
                                                     "OnChange",
                                                     "OnScroll",
                                                     "OnContextPopup",
                                                     "OnDragDrop",
                                                     "OnDragOver",
                                                     "OnEndDock",
                                                     "OnEndDrag",
                                                     "OnEnter",
                                                     "OnExit",
                                                     "OnKeyDown",
                                                     "OnKeyPress",
                                                     "OnKeyUp",
                                                     "OnStartDock",
                                                     "OnStartDrag"}},
      {&TlxTimer::kClass, &TComponent::kClass, {"Enabled", "Interval", "OnTimer"}},
      // The base control publishes nothing of its own; its descendants
      // publish its border, look-and-feel, menu and focus events.
      {&TlxControl::kClass, &TWinControl::kClass, {}},
  };
  return table;
}

TEST(FoundationPublishedNamesTest, EachClassPublishesWhatItsTableNames) {
  test_support::ExpectEachPublishesItsNames(Table());
}

// The scroll bar's size limits are the toolkit's four extents.
TEST(FoundationPublishedNamesTest, TheScrollBarsConstraintsAreTheFourExtents) {
  test_support::ExpectPublishesExactly(TPublishedSizeConstraints::kClass, TPersistent::kClass,
                                       {"MaxHeight", "MaxWidth", "MinHeight", "MinWidth"});
  const TPropInfo* constraints = TlxScrollBar::kClass.Properties().Find("Constraints");
  ASSERT_NE(constraints, nullptr);
  EXPECT_EQ(constraints->Kind, TTypeKind::tkClass);
  EXPECT_FALSE(constraints->IsReference());
}

}  // namespace foundation_published_names_win_test
