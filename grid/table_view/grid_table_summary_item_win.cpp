/*
 * Links a table view's summary items to columns and keeps their display text and listing flag. The
 * column is held as the base's linked item but stored by name, so restoring it needs the view,
 * which is reached through the data controller that owns the item. A changed text or flag is
 * passed to that view as a property change; without a view the value is simply kept.
 */
#include "grid/table_view/grid_table_summary_item_win.h"
#include "platform/rtl/class_cast.h"

#include "data/controller/data_controller.h"
#include "grid/table_view/grid_table_view_win.h"

Variant lxGridStoredColumnName(const TlxGridColumn* column) {
  return Variant(column != nullptr ? column->Name() : std::string());
}

TlxGridColumn* lxGridColumnByStoredName(const TlxGridTableView* view, const Variant& value) {
  const std::string name = VarToStr(value);
  // An empty name is the stored form of no column, so it never reaches the search.
  if (view == nullptr || name.empty())
    return nullptr;
  return dynamic_cast<TlxGridColumn*>(view->FindItemByName(name));
}

template <class Base>
void TlxGridTableSummaryItemOf<Base>::Assign(const TPersistent* source) {
  Base::Assign(source);
  if (const auto* other = dynamic_cast<const TlxGridTableSummaryItemOf*>(source)) {
    SetDisplayText(other->DisplayText());
    SetVisibleForCustomization(other->VisibleForCustomization());
  }
}

template <class Base>
TlxGridColumn* TlxGridTableSummaryItemOf<Base>::Column() const {
  return dynamic_cast<TlxGridColumn*>(this->LinkedItem());
}

template <class Base>
void TlxGridTableSummaryItemOf<Base>::SetColumn(TlxGridColumn* value) {
  this->SetLinkedItem(value);
}

template <class Base>
TlxGridTableView* TlxGridTableSummaryItemOf<Base>::GridView() const {
  TlxCustomDataController* controller = this->OwnerDataController();
  return controller != nullptr ? ClassCast<TlxGridTableView>(controller->OwnerComponent()) : nullptr;
}

template <class Base>
void TlxGridTableSummaryItemOf<Base>::SetDisplayText(const std::string& value) {
  if (display_text_ == value)
    return;
  display_text_ = value;
  NotifyViewChanged();
}

template <class Base>
void TlxGridTableSummaryItemOf<Base>::SetVisibleForCustomization(bool value) {
  if (visible_for_customization_ == value)
    return;
  visible_for_customization_ = value;
  NotifyViewChanged();
}

template <class Base>
Variant TlxGridTableSummaryItemOf<Base>::GetStoredColumn() const {
  return lxGridStoredColumnName(Column());
}

template <class Base>
void TlxGridTableSummaryItemOf<Base>::SetStoredColumn(const Variant& value) {
  // A loose item has no view to search, so a name restored then leaves it without a column.
  SetColumn(lxGridColumnByStoredName(GridView(), value));
}

template <class Base>
void TlxGridTableSummaryItemOf<Base>::NotifyViewChanged() {
  if (TlxGridTableView* view = GridView())
    view->Changed(vckProperty);
}

// The member functions are defined in this file, so the header's extern declarations rely on these
// two instantiations to link.
template class TlxGridTableSummaryItemOf<TlxDataSummaryItem>;
template class TlxGridTableSummaryItemOf<TlxDBDataSummaryItem>;
