// The indicator's header item as the quick customization button: pressing
// it drops down the columns popup of the table controller through the
// cells' popup mechanism, and a second press closes it.
#include "grid/table_view/grid_footers_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/table_view/grid_table_view_win.h"

namespace {

TlxCustomGridTableController* TableControllerOf(TlxCustomGridViewCellViewInfo& cell) {
  return dynamic_cast<TlxCustomGridTableController*>(cell.Controller());
}

}  // namespace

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
