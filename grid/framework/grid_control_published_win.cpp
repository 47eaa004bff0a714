// The stored form of the grid control: its own settings, its frame's
// bevels, the look of its level tabs, its look-and-feel, the root level's
// options, its size limits and drag cursor, and its events.

#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "platform/rtl/property.h"
#include "platform/toolkit/image_list.h"
#include "platform/toolkit/published_bevels.h"
#include "ui/foundation/look_and_feel/look_and_feel_win.h"

void TlxGridLevelTabs::Publish(TPropertyListBuilder& properties) {
  using T = TlxGridLevelTabs;
  auto p = properties.For<T>();
  p.Enumeration("CaptionAlignment", &T::CaptionAlignment, &T::SetCaptionAlignment,
                {"taLeftJustify", "taRightJustify", "taCenter"}, std::optional{taCenter});
  p.Integer("ImageBorder", &T::ImageBorder, &T::SetImageBorder, 0);
  p.Reference<TCustomImageList>("Images", &T::Images, &T::SetImages);
  // There is a getter but no setter, as the slants belong to the tabs and are filled in place
  // instead of being replaced.
  p.Persistent("Slants", TlxTabSlants::kClass, [](const T& tabs) -> TObject* { return &tabs.Slants(); });
  p.Integer("Style", &T::Style, &T::SetStyle, 0);
}

void TlxGrid::Publish(TPropertyListBuilder& properties) {
  using G = TlxGrid;
  auto p = properties.For<G>();
  PublishBevels(p);
  p.Enumeration("BorderStyle", &G::BorderStyle, &G::SetBorderStyle, {"lxcbsNone", "lxcbsDefault"},
                std::optional{lxcbsDefault});
  p.Boolean("DragOpening", &G::DragOpening, &G::SetDragOpening, true);
  // StartDragOpen hands this wait to its timer and raises anything below 1 to 1.
  p.Integer("DragOpeningWaitTime", &G::DragOpeningWaitTime, &G::SetDragOpeningWaitTime, 800);
  p.Persistent("LevelTabs", TlxGridLevelTabs::kClass, [](const G& grid) { return &grid.LevelTabs(); });
  // LookAndFeel is reached through a non-const accessor, so the const grid passed to the getter
  // has to be cast.
  p.Persistent("LookAndFeel", TlxLookAndFeel::kClass,
               [](const G& grid) { return &const_cast<G&>(grid).LookAndFeel(); });
  p.Persistent("RootLevelOptions", TlxGridRootLevelOptions::kClass,
               [](const G& grid) -> TObject* { return &grid.RootLevelOptions(); });
  p.Persistent("RootLevelStyles", TlxGridLevelStyles::kClass,
               [](const G& grid) -> TObject* { return &grid.RootLevelStyles(); });
  // Bound to the grid's own flag, not to the inherited tab stop: the constructor turns that one
  // off for the grid window, and SetGridTabStop passes the value to the views' sites.
  p.Boolean("TabStop", &G::GridTabStop, &G::SetGridTabStop, true);
  p.Persistent("Constraints", TPublishedSizeConstraints::kClass, &G::ConstraintsObject);
  p.Integer("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor, crDrag);
  p.Event("OnActiveTabChanged", &G::OnActiveTabChanged);
  p.Event("OnFocusedViewChanged", &G::OnFocusedViewChanged);
  p.Event("OnLayoutChanged", &G::OnLayoutChanged);
  p.Event("OnStartDock", &G::OnStartDock);
  p.Event("OnEndDock", &G::OnEndDock);
}

// Only the size is limited, never the position: with a largest width of 300, a request for 500 by
// 200 at left 10 ends as 300 by 200, still at left 10. The 250 by 200 set in the TlxCustomGrid
// constructor does not pass through here, as the derived part does not exist yet at that point.
void TlxGrid::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  const TSize size = Constraints().Clamp(TSize{width, height});
  TlxCustomGrid::SetBounds(left, top, size.cx, size.cy);
}
