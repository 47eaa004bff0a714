// A caller's program linking only the grid: its texts in both builds and,
// on Windows, a grid on a form showing the records of an unbound table view.
#include <string>

#include "grid/framework/grid_strings.h"
#include "tests/caller_program/caller_check.h"

#ifdef _WIN32
#include <memory>

#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/variant.h"
#include "platform/toolkit/form.h"
#endif

namespace {

bool GridNamesItsEmptyView() {
  return lxGridText(slxGridNoDataInfoText) == lxGridBuiltInText(slxGridNoDataInfoText) &&
         !lxGridBuiltInText(slxGridNoDataInfoText).empty();
}

#ifdef _WIN32
bool GridShowsTheViewsRecords() {
  // The form owns the grid, its view and level: freeing it frees them all.
  auto form = std::make_unique<TForm>(nullptr);
  auto* grid = new TlxGrid(form.get());
  grid->SetParent(form.get());
  auto* view = lxCreateGridView<TlxGridTableView>(form.get());
  view->SetParentComponent(grid);
  TlxGridColumn* name = view->CreateColumn();
  auto* level = new TlxGridLevel(form.get());
  level->SetParentComponent(grid);
  level->SetGridView(view);
  TlxCustomDataController& controller = *view->DataController();
  controller.SetRecordCount(3);
  for (int32_t record = 0; record < 3; ++record)
    controller.SetValue(record, name->Index(), Variant("Beleg " + std::to_string(record + 1)));
  return view->ViewData()->RecordCount() == 3 && controller.GetDisplayText(2, name->Index()) == "Beleg 3";
}
#endif

bool GridWorks() {
#ifdef _WIN32
  return GridNamesItsEmptyView() && GridShowsTheViewsRecords();
#else
  return GridNamesItsEmptyView();
#endif
}

}  // namespace

int main() { return caller_check::CheckLibraryWork("caller_of_grid", GridWorks); }
