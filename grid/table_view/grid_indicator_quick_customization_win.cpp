// The indicator's header item as the quick customization button: pressing
// it drops down the columns popup of the table controller through the
// cells' popup mechanism, and a second press closes it.
#include "grid/framework/grid_strings.h"
#include "grid/table_view/grid_footers_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/table_view/grid_table_view_win.h"

namespace {

TlxCustomGridTableController* TableControllerOf(TlxCustomGridViewCellViewInfo& cell) {
  return dynamic_cast<TlxCustomGridTableController*>(cell.Controller());
}

}  // namespace

// Lets go of the popup while this button still answers as itself: the
// cell's own destructor would ask the plain cell, which closes its popup.
TlxGridIndicatorHeaderItemViewInfo::~TlxGridIndicatorHeaderItemViewInfo() { ReleaseLinks(); }

bool TlxGridIndicatorHeaderItemViewInfo::IsQuickCustomizationEnabled() {
  auto* view = dynamic_cast<TlxGridTableView*>(GridView());
  return view != nullptr && view->OptionsCustomize()->ColumnsQuickCustomization();
}

bool TlxGridIndicatorHeaderItemViewInfo::IsPopupCreated() {
  TlxCustomGridTableController* controller = TableControllerOf(*this);
  return controller != nullptr && controller->HasItemsCustomizationPopup();
}

TObject* TlxGridIndicatorHeaderItemViewInfo::GetPopup() {
  if (!IsQuickCustomizationEnabled())
    return nullptr;
  TlxCustomGridTableController* controller = TableControllerOf(*this);
  return controller != nullptr ? controller->ItemsCustomizationPopup() : nullptr;
}

namespace {

// The hint's top edge this far below the button.
constexpr int32_t kQuickCustomizationHintGap = 5;

}  // namespace

bool TlxGridIndicatorHeaderItemViewInfo::GetButtonHint(int32_t text_margin, std::string& text, TRect& text_bounds) {
  if (!IsQuickCustomizationEnabled())
    return false;
  text = lxLookupResString(&slxGridColumnsQuickCustomizationHint);
  const TRect bounds = BoundsRect;
  const int32_t top = bounds.Bottom + kQuickCustomizationHintGap + text_margin;
  const int32_t left = bounds.Left + text_margin;
  text_bounds = TRect(left, top, left + bounds.Width(), top + bounds.Height());
  return !text.empty();
}
