#pragma once
// TlxPCPainterParentInfo: the read-only view of a tab control that its
// painter draws from. Everything is read from the control when asked, so the
// view never holds stale values; the tab colour is resolved with the
// painter's own rule. Included only from Windows sources.

#include <cstdint>

#include "platform/rtl/geometry.h"
#include "platform/toolkit/color.h"
#include "tabs/tab_types.h"

class TFont;
class TlxCanvas;
class TlxCustomTabControl;
class TlxPCCustomPainter;
class TlxTab;
class TlxTabSlants;
class TWinControl;

class TlxPCPainterParentInfo {
 public:
  TlxPCPainterParentInfo(TlxCustomTabControl& control, const TlxPCCustomPainter& painter);

  TlxCanvas& Canvas() const;
  TFont& Font() const;
  TColor Color() const;
  int32_t Width() const;
  int32_t Height() const;
  bool HideTabs() const;
  int32_t ImageBorder() const;
  bool MultiLine() const;
  bool RaggedRight() const;
  bool Rotate() const;
  bool ShowFrame() const;
  int32_t TabHeight() const;
  int32_t TabWidth() const;
  TlxTabPosition TabPosition() const;
  const TlxTabSlants& TabSlants() const;
  TlxPCNavigatorPosition NavigatorPosition() const;
  TlxPCOptions Options() const;
  // Set by the grid's detail tabs.
  bool IsTabsContainer() const;
  // The navigator buttons currently shown.
  TlxPCNavigatorButtons NavigatorButtons() const;
  TlxPCNavigatorButtonState NavigatorButtonState(TlxPCNavigatorButton button) const;
  // -1 when there is none.
  int32_t MainVisibleIndex() const;
  int32_t RowCount() const;
  // Rows of display rows below this number are drawn as top or left tabs.
  int32_t TopOrLeftRowCount() const;
  TRect TopOrLeftRowsBounds() const;
  TRect BottomOrRightRowsBounds() const;
  TlxTab* VisibleTab(int32_t visible_index) const;
  // The page of a visible tab (a page control's sheet), or null.
  TWinControl* Page(int32_t visible_index) const;
  // The active tab sheet of a page control, else null.
  TWinControl* ActivePageControl() const;
  bool HasTabsOnBothSides() const;
  // The tab's colour; a default-coloured tab takes its page's colour when
  // the options or the painter ask for it and the page has a colour of its
  // own. May stay clDefault.
  TColor GetTabColor(int32_t visible_index) const;

 private:
  TlxCustomTabControl& control_;
  const TlxPCCustomPainter& painter_;
};
