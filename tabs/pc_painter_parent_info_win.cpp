/*
 * Answers a painter's questions about its tab control by passing them on to the control. A visible
 * index counts the shown tabs, and VisibleTab turns it into the tab on which Page and GetTabColor
 * build. GetTabColor alone applies a rule of its own, for which it asks both the painter and the
 * control's options.
 */
#include "tabs/pc_painter_parent_info_win.h"

#include "tabs/pc_painters_win.h"
#include "tabs/tab.h"
#include "tabs/tab_control_win.h"
#include "tabs/tabs.h"

// Keeps references, so the control and the painter must outlive the view. The painter passes
// itself from its own constructor, so a virtual call on it here would not yet reach the derived
// class.
TlxPCPainterParentInfo::TlxPCPainterParentInfo(TlxCustomTabControl& control, const TlxPCCustomPainter& painter)
    : control_(control), painter_(painter) {}

TlxCanvas& TlxPCPainterParentInfo::Canvas() const { return control_.Canvas(); }
TFont& TlxPCPainterParentInfo::Font() const { return control_.Font(); }
TColor TlxPCPainterParentInfo::Color() const { return control_.Color(); }
int32_t TlxPCPainterParentInfo::Width() const { return control_.Width(); }
int32_t TlxPCPainterParentInfo::Height() const { return control_.Height(); }
bool TlxPCPainterParentInfo::HideTabs() const { return control_.HideTabs(); }
int32_t TlxPCPainterParentInfo::ImageBorder() const { return control_.ImageBorder(); }
bool TlxPCPainterParentInfo::MultiLine() const { return control_.MultiLine(); }
bool TlxPCPainterParentInfo::RaggedRight() const { return control_.RaggedRight(); }
bool TlxPCPainterParentInfo::Rotate() const { return control_.Rotate(); }
bool TlxPCPainterParentInfo::ShowFrame() const { return control_.ShowFrame(); }
int32_t TlxPCPainterParentInfo::TabHeight() const { return control_.TabHeight(); }
int32_t TlxPCPainterParentInfo::TabWidth() const { return control_.TabWidth(); }
TlxTabPosition TlxPCPainterParentInfo::TabPosition() const { return control_.TabPosition(); }
const TlxTabSlants& TlxPCPainterParentInfo::TabSlants() const { return control_.TabSlants(); }
TlxPCNavigatorPosition TlxPCPainterParentInfo::NavigatorPosition() const { return control_.NavigatorPosition(); }
TlxPCOptions TlxPCPainterParentInfo::Options() const { return control_.Options(); }
bool TlxPCPainterParentInfo::IsTabsContainer() const { return control_.TabsContainerMode(); }
TlxPCNavigatorButtons TlxPCPainterParentInfo::NavigatorButtons() const { return control_.NavigatorButtons(); }
TlxPCNavigatorButtonState TlxPCPainterParentInfo::NavigatorButtonState(TlxPCNavigatorButton button) const {
  return control_.NavigatorButtonState(button);
}
int32_t TlxPCPainterParentInfo::MainVisibleIndex() const { return control_.MainVisibleIndex(); }
int32_t TlxPCPainterParentInfo::RowCount() const { return control_.RowCount(); }
int32_t TlxPCPainterParentInfo::TopOrLeftRowCount() const { return control_.TopOrLeftPartRowCount(); }
TRect TlxPCPainterParentInfo::TopOrLeftRowsBounds() const { return control_.TopOrLeftPartClip(); }
TRect TlxPCPainterParentInfo::BottomOrRightRowsBounds() const { return control_.BottomOrRightPartClip(); }
TlxTab* TlxPCPainterParentInfo::VisibleTab(int32_t visible_index) const {
  return control_.Tabs().GetVisibleTab(visible_index);
}
// GetPage takes the tab's own index, which can differ from its visible index. The tab is
// dereferenced unchecked, so the visible index must be valid.
TWinControl* TlxPCPainterParentInfo::Page(int32_t visible_index) const {
  return control_.GetPage(VisibleTab(visible_index)->Index());
}
TWinControl* TlxPCPainterParentInfo::ActivePageControl() const { return control_.GetActivePageControl(); }
bool TlxPCPainterParentInfo::HasTabsOnBothSides() const { return control_.HasTabsOnBothSides(); }

TColor TlxPCPainterParentInfo::GetTabColor(int32_t visible_index) const {
  const TColor color = static_cast<TColor>(VisibleTab(visible_index)->Color());
  // A colour set on the tab itself wins over the page's.
  if (color != clDefault)
    return color;
  // Either the painter or the option is enough to let the page lend its colour.
  if (!painter_.UsePageColorForTab() && !lxPCHasOption(Options(), pcoUsePageColorForTab))
    return color;
  TWinControl* page = Page(visible_index);
  // Returns clDefault here, and the painter picks the fallback: the control's colour in
  // TlxPCCustomPainter, clBtnFace in TlxPCTabsPainter.
  if (page == nullptr || page->ParentColor())
    return color;
  return page->Color();
}
