// The table view's quick customization popup: its changes reach the
// view's column position handlers.
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_view_win.h"

void TlxGridColumnsCustomizationPopup::SetItemChecked(TObject* object, bool checked) {
  TlxCustomGridItemsCustomizationPopup::SetItemChecked(object, checked);
  // The base class stores the change first, so the view's handlers meet the column in its new
  // state.
  NotifyColumnPosChanged(object);
}

void TlxGridColumnsCustomizationPopup::SetItemIndex(TObject* object, int32_t index) {
  TlxCustomGridItemsCustomizationPopup::SetItemIndex(object, index);
  NotifyColumnPosChanged(object);
}

void TlxGridColumnsCustomizationPopup::NotifyColumnPosChanged(TObject* object) {
  auto* column = dynamic_cast<TlxGridColumn*>(object);
  auto* view = dynamic_cast<TlxGridTableView*>(GridView());
  // Both casts yield null for an object of another class or for none, and then the base class's
  // change stands without a notice.
  if (column == nullptr || view == nullptr)
    return;
  view->DoColumnPosChanged(column);
}
