/*
 * Hands back the parts the base view holds under their table types, so that table code reaches
 * table members without casting at each call. The casts are unchecked: they hold as long as the
 * parts were made from table classes, and a null part stays null.
 */
#include "grid/record_view/table_view_win.h"

#include "grid/record_view/grid_records_win.h"
#include "grid/record_view/table_controller_win.h"
#include "grid/record_view/table_options_win.h"
#include "grid/record_view/table_view_info_win.h"

// The table view's parts under their table types. Kept apart from the
// view's bodies, so that code which only reaches a view's parts (the change
// objects) does not take in the whole view.

TlxCustomGridTableController* TlxCustomGridTableView::Controller() const {
  // The base accessor is named in full because an unqualified call would find this same method and
  // recurse without end.
  return static_cast<TlxCustomGridTableController*>(TlxCustomGridView::Controller());
}

// Goes through the checked lookup, so a view that has no controller, or one of another class,
// gives null instead of a wrongly typed pointer.
TlxGridEditingController* TlxCustomGridTableView::EditingControllerIfAny() const {
  TlxCustomGridTableController* controller = TableControllerIfAny();
  return controller != nullptr ? controller->EditingController() : nullptr;
}

TlxCustomGridTableViewData* TlxCustomGridTableView::ViewData() const {
  return static_cast<TlxCustomGridTableViewData*>(TlxCustomGridView::ViewData());
}

TlxCustomGridTableViewInfo* TlxCustomGridTableView::ViewInfo() const {
  return static_cast<TlxCustomGridTableViewInfo*>(TlxCustomGridView::ViewInfo());
}

TlxCustomGridTableOptionsBehavior* TlxCustomGridTableView::OptionsBehavior() const {
  return static_cast<TlxCustomGridTableOptionsBehavior*>(TlxCustomGridView::OptionsBehavior());
}

TlxCustomGridTableOptionsData* TlxCustomGridTableView::OptionsData() const {
  return static_cast<TlxCustomGridTableOptionsData*>(TlxCustomGridView::OptionsData());
}

TlxCustomGridTableOptionsSelection* TlxCustomGridTableView::OptionsSelection() const {
  return static_cast<TlxCustomGridTableOptionsSelection*>(TlxCustomGridView::OptionsSelection());
}

TlxCustomGridTableOptionsView* TlxCustomGridTableView::OptionsView() const {
  return static_cast<TlxCustomGridTableOptionsView*>(TlxCustomGridView::OptionsView());
}

TlxCustomGridTableViewStyles* TlxCustomGridTableView::Styles() const {
  return static_cast<TlxCustomGridTableViewStyles*>(TlxCustomGridView::Styles());
}
