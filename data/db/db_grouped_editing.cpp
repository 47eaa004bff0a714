#include "data/db/db_grouped_editing.h"

#include "data/controller/controller_info.h"
#include "data/db/db_data_controller.h"

namespace {

// Whether the rows group `record_index`, the record being edited, by the
// provider's saved copy of it.
bool GroupsEditedRecordBySavedCopy(const TlxDBDataController& controller, int32_t record_index) {
  const TlxCustomDataProvider& provider = controller.Provider();
  // The dataset may already have left its edit state: the edit's end
  // comes here before the provider forgets the record.
  return controller.ControllerInfo().IsGrouped() && provider.SavedRecordIndex() < 0 && record_index >= 0 &&
         record_index == provider.EditedRecordIndex() && record_index < controller.GetRecordCount();
}

}  // namespace

void lxDBSaveExpandingAsGrouped(TlxDBDataController& controller, int32_t record_index) {
  if (!GroupsEditedRecordBySavedCopy(controller, record_index))
    return;
  // The rows read a group's value from the saved copy while its first
  // record is edited, so the groups are saved by the values they were made
  // of.
  TlxCustomDataControllerInfo& rows = controller.ControllerInfo();
  rows.ClearSavedExpanding();
  rows.SaveExpanding(rows.ExpandingStatesToSave(dcicLoad));
}
