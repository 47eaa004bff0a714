// Every header of the grid compiles on its own and together, and the
// class descriptors chain to their documented bases.
#include <gtest/gtest.h>

#include "grid/framework/grid_cells_win.h"
#include "grid/framework/grid_change.h"
#include "grid/record_view/grid_record_changes_win.h"
#include "grid/table_view/grid_column_headers_win.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_customization_form_win.h"
#include "grid/record_view/grid_customization_popup_win.h"
#include "grid/record_view/grid_data_controller_win.h"
#include "grid/framework/grid_data_property.h"
#include "grid/table_view/grid_data_rows_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/framework/grid_details_site_win.h"
#include "grid/filter_box/grid_filter_box_win.h"
#include "grid/table_view/grid_footers_win.h"
#include "grid/table_view/grid_group_rows_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/table_view/grid_master_rows_win.h"
#include "grid/navigator/grid_navigator_interfaces.h"
#include "grid/navigator/grid_navigator_win.h"
#include "grid/record_view/grid_popups_win.h"
#include "grid/record_view/grid_record_slots.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/framework/grid_summary_sorting.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/table_view/grid_table_painters_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "grid/framework/grid_view_controller_win.h"
#include "grid/framework/grid_view_handler_win.h"
#include "grid/framework/grid_view_info_win.h"
#include "grid/framework/grid_view_win.h"
#include "grid/record_view/table_cells_win.h"
#include "grid/record_view/table_controller_win.h"
#include "grid/record_view/table_items_win.h"
#include "grid/record_view/table_options_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "grid/record_view/table_view_win.h"

#include <type_traits>

// The families keep the layering the later grid code builds on; the checks
// are made by the compiler, so a reshaped class breaks the build here.
static_assert(std::is_base_of_v<TlxControl, TlxGrid>);
// is_base_of_v needs the derived class to be complete, so a header that merely forward-declares
// TlxCustomGrid fails here as well. The trait is also true for a private or ambiguous base, so
// these lines prove derivation and not that a pointer converts to the base.
static_assert(std::is_base_of_v<IlxNavigator, TlxCustomGrid>);
static_assert(std::is_base_of_v<TlxGridLevel, TlxGridRootLevel>);
// The change classes are checked at two depths: a layout change derives from the general grid
// change, while a focused-record change must derive from the view-bound one.
static_assert(std::is_base_of_v<TlxCustomGridChange, TlxGridLayoutChange>);
static_assert(std::is_base_of_v<TlxCustomGridViewChange, TlxGridFocusedRecordChange>);
static_assert(std::is_base_of_v<TlxControlChildComponent, TlxCustomGridView>);
static_assert(std::is_base_of_v<TlxCustomGridView, TlxCustomGridTableView>);
static_assert(std::is_base_of_v<IlxFilterControl, TlxCustomGridTableView>);
// The table's view data joins two families, the view handler and the view data. Both get a line
// because either base could be dropped without the other check noticing.
static_assert(std::is_base_of_v<TlxGridViewHandler, TlxCustomGridTableViewData>);
static_assert(std::is_base_of_v<TlxCustomGridViewData, TlxCustomGridTableViewData>);
// The grid's data controller is a data controller by inheritance and also offers the grid's
// services interface, so code that knows either base can be handed the same object.
static_assert(std::is_base_of_v<TlxDataController, TlxGridDataController>);
static_assert(std::is_base_of_v<IlxGridDataControllerServices, TlxGridDataController>);
static_assert(std::is_base_of_v<TlxCustomGridOptions, TlxCustomGridTableOptionsView>);
static_assert(std::is_base_of_v<TlxCustomGridViewStyles, TlxCustomGridTableViewStyles>);
// Abstract means that at least one pure virtual function is still without an override. Giving the
// last one a body in either class makes its assertion false, even if no derived class changes.
static_assert(std::is_abstract_v<TlxCustomGridView>);
static_assert(std::is_abstract_v<TlxCustomGridRecord>);
