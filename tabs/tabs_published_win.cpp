// The stored form of the tab control, the page control and its sheets: the
// published properties with their defaults, and the classes a form
// description may name.

#include <algorithm>
#include <vector>

#include "platform/rtl/filer.h"
#include "platform/toolkit/image_list.h"
#include "tabs/page_control_win.h"
#include "tabs/tab.h"
#include "tabs/tab_control_win.h"
#include "tabs/tabs.h"
#include "tabs/tabs_published_win.h"

namespace {

// The layout settings that the tab control and the page control both
// publish (the grid's level tabs do not).
void PublishTabLayout(TPropertyListBuilder& properties) {
  // The accessors belong to the common base class, so one entry here reaches both the tab control
  // and the page control. A setting that only one of them should publish goes into that class's
  // own Publish instead.
  auto p = properties.For<TlxCustomTabControl>();
  // A tab control takes its parent's colour and the focus by Tab unless
  // told otherwise.
  p.Boolean("ParentColor", &TlxCustomTabControl::ParentColor, &TlxCustomTabControl::SetParentColor, true);
  p.Boolean("TabStop", &TlxCustomTabControl::TabStop, &TlxCustomTabControl::SetTabStop, true);
  p.Boolean("Focusable", &TlxCustomTabControl::Focusable, &TlxCustomTabControl::SetFocusable, true);
  p.Boolean("HideTabs", &TlxCustomTabControl::HideTabs, &TlxCustomTabControl::SetHideTabs, false);
  p.Boolean("HotTrack", &TlxCustomTabControl::HotTrack, &TlxCustomTabControl::SetHotTrack, false);
  p.Integer("ImageBorder", &TlxCustomTabControl::ImageBorder, &TlxCustomTabControl::SetImageBorder, 0);
  // A reference points at another component of the form, and unlike the plain values around it has
  // no default to pass.
  p.Reference<TCustomImageList>("Images", &TlxCustomTabControl::Images, &TlxCustomTabControl::SetImages);
  p.Integer("MaxRotatedTabWidth", &TlxCustomTabControl::MaxRotatedTabWidth, &TlxCustomTabControl::SetMaxRotatedTabWidth,
            0);
  p.Boolean("MultiLine", &TlxCustomTabControl::MultiLine, &TlxCustomTabControl::SetMultiLine, false);
  // Only the names are passed, without values, so a name's place in the list has to agree with its
  // enumerator's ordinal. A name inserted or moved here without the same change to the enumeration
  // would give stored forms another meaning.
  p.Enumeration("NavigatorPosition", &TlxCustomTabControl::NavigatorPosition,
                &TlxCustomTabControl::SetNavigatorPosition,
                {"npLeftTop", "npLeftBottom", "npRightTop", "npRightBottom"}, std::optional{npRightTop});
  // As with the enumeration above, the place of a name decides which member of the set it means.
  // The default is the shared constant, not a second list that could drift away from it.
  p.SetOf("Options", &TlxCustomTabControl::Options, &TlxCustomTabControl::SetOptions,
          {"pcoAlwaysShowGoDialogButton", "pcoCloseButton", "pcoFixedTabWidthWhenRotated", "pcoGoDialog", "pcoGradient",
           "pcoGradientClientArea", "pcoNoArrows", "pcoRedrawOnResize", "pcoSort", "pcoTopToBottomText",
           "pcoUsePageColorForTab"},
          kPCDefaultOptions);
  p.Boolean("OwnerDraw", &TlxCustomTabControl::OwnerDraw, &TlxCustomTabControl::SetOwnerDraw, false);
  p.Boolean("RaggedRight", &TlxCustomTabControl::RaggedRight, &TlxCustomTabControl::SetRaggedRight, false);
  p.Boolean("Rotate", &TlxCustomTabControl::Rotate, &TlxCustomTabControl::SetRotate, false);
  p.Boolean("ScrollOpposite", &TlxCustomTabControl::ScrollOpposite, &TlxCustomTabControl::SetScrollOpposite, false);
  p.Boolean("ShowFrame", &TlxCustomTabControl::ShowFrame, &TlxCustomTabControl::SetShowFrame, false);
  p.Integer("Style", &TlxCustomTabControl::Style, &TlxCustomTabControl::SetStyle, 0);
  p.Integer("TabHeight", &TlxCustomTabControl::TabHeight, &TlxCustomTabControl::SetTabHeight, 0);
  p.Enumeration("TabPosition", &TlxCustomTabControl::TabPosition, &TlxCustomTabControl::SetTabPosition,
                {"tpTop", "tpBottom", "tpLeft", "tpRight"}, std::optional{tpTop});
  // Only a getter is given: the slants object belongs to the control and its own properties are
  // filled in place, so no setter has to replace it.
  p.Persistent("TabSlants", TlxTabSlants::kClass,
               [](const TlxCustomTabControl& control) { return &control.TabSlants(); });
  p.Integer("TabWidth", &TlxCustomTabControl::TabWidth, &TlxCustomTabControl::SetTabWidth, 0);
  p.Event("OnCanClose", &TlxCustomTabControl::OnCanClose);
  p.Event("OnChange", &TlxCustomTabControl::OnChange);
  p.Event("OnDrawTab", &TlxCustomTabControl::OnDrawTab);
  p.Event("OnDrawTabEx", &TlxCustomTabControl::OnDrawTabEx);
  p.Event("OnGetImageIndex", &TlxCustomTabControl::OnGetImageIndex);
}

}  // namespace

// --- TlxTabControl -----------------------------------------------------------------------------

void TlxTabControl::Publish(TPropertyListBuilder& properties) {
  PublishTabLayout(properties);
  auto p = properties.For<TlxTabControl>();
  p.Boolean("MultiSelect", &TlxTabControl::MultiSelect, &TlxTabControl::SetMultiSelect, false);
  // The tabs before the chosen one, so that the index finds its tab.
  p.Persistent("Tabs", TlxTabs::kClass, [](const TlxTabControl& control) { return &control.Tabs(); });
  // The default of -1 lies below the first index, 0, and so means that no tab is chosen.
  p.Integer("TabIndex", &TlxTabControl::TabIndex, &TlxTabControl::SetTabIndex, -1);
  p.Event("OnChanging", &TlxTabControl::OnChanging);
}

// --- TlxPageControl ----------------------------------------------------------------------------

void TlxPageControl::Publish(TPropertyListBuilder& properties) {
  PublishTabLayout(properties);
  auto p = properties.For<TlxPageControl>();
  // The chosen page is stored as a reference to the sheet, not as a number, so it does not depend
  // on the sheet's place among the pages.
  p.Reference<TlxTabSheet>("ActivePage", &TlxPageControl::ActivePage, &TlxPageControl::SetActivePage);
  p.Event("OnPageChanging", &TlxPageControl::OnPageChanging);
}

// The pages in their order first, so that reading them back keeps it.
void TlxPageControl::GetChildren(const TGetChildProc& proc, TComponent* root) {
  // The pages are gathered completely before the first call of `proc`, so a callback that touches
  // the page list cannot disturb the loop. The same list later tells the inherited enumeration
  // what has been reported.
  std::vector<TComponent*> pages;
  for (int32_t i = 0; i < PageCount(); ++i) {
    // A page that `root` does not own is not gathered here. It is left to the inherited
    // enumeration, which gets the same `root`.
    if (Pages(i)->Owner() == root)
      pages.push_back(Pages(i));
  }
  for (TComponent* page : pages)
    proc(page);
  // The inherited enumeration may come across the pages again, in an order of its own, so those
  // already reported are dropped. With pages B, A and an inherited order of A, B, X, `proc`
  // receives B, A, X.
  TlxCustomTabControl::GetChildren(
      [&](TComponent* child) {
        if (std::find(pages.begin(), pages.end(), child) == pages.end())
          proc(child);
      },
      root);
}

// --- TlxTabSheet -------------------------------------------------------------------------------

void TlxTabSheet::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxTabSheet>();
  // Caption() is not a const method while the getter receives a const sheet, hence the cast. No
  // default is passed for the text.
  p.String(
      "Caption", [](const TlxTabSheet& sheet) { return const_cast<TlxTabSheet&>(sheet).Caption(); },
      [](TlxTabSheet& sheet, const std::string& caption) { sheet.SetCaption(caption); });
  p.Boolean("Highlighted", &TlxTabSheet::Highlighted, &TlxTabSheet::SetHighlighted, false);
  p.Integer("ImageIndex", &TlxTabSheet::ImageIndex, &TlxTabSheet::SetImageIndex, -1);
  // The pages are written in their order and come back in it.
  p.Integer("PageIndex", &TlxTabSheet::PageIndex, &TlxTabSheet::SetPageIndex).Stored = [](const TPersistent&) {
    // The answer is the same for all sheets, so the index is left out on writing. The property
    // still has its setter and stays usable by name.
    return false;
  };
  p.Boolean("TabVisible", &TlxTabSheet::TabVisible, &TlxTabSheet::SetTabVisible, true);
  p.Event("OnHide", &TlxTabSheet::OnHide);
  p.Event("OnShow", &TlxTabSheet::OnShow);
}

// --- registration ------------------------------------------------------------------------------

void lxRegisterTabControlClasses() {
  // The sheet is registered beside the two controls because it appears in a form description as a
  // component of its own, inside its page control.
  RegisterStreamableClasses({&TlxTabControl::kClass, &TlxPageControl::kClass, &TlxTabSheet::kClass});
}
