#include "app/grid_modules_win.h"

#include "data/filter/filter_texts.h"
#include "data/storage/data_controller_texts.h"
#include "editors/default_editors.h"
#include "editors/core/edit_repository.h"
#include "editors/kinds/dates/date_edit_properties.h"
#include "editors/kinds/numeric/currency_edit_properties.h"
#include "editors/kinds/db_repository_items.h"
#include "editors/kinds/editor_kind_modules_win.h"
#include "grid/table_view/grid_db_table_view_win.h"

void StartFileListGridModules() {
  // The data layer's texts are entered with the others at start, not when
  // one of them is first shown.
  lxRegisterDataControllerStrings();
  lxRegisterFilterStrings();
  lxEditDBRegisteredRepositoryItemsModuleStart();
  lxStartEditorKindModules();
  lxGridDBTableViewModuleStart();
  // The main window's description names the size and date columns'
  // editor properties by class.
  lxCurrencyEditModuleStart();
  lxDateEditModuleStart();
}

void EndFileListGridModules() {
  lxDateEditModuleEnd();
  lxCurrencyEditModuleEnd();
  lxGridDBTableViewModuleEnd();
  lxEndEditorKindModules();
  lxEditDBRegisteredRepositoryItemsModuleEnd();
  // The editors made on first use for the columns' value types live in
  // process-wide repositories; they go with the grid.
  lxFreeEditDataRegisteredRepositoryItems();
  lxFreeDefaultEditRepository();
}
