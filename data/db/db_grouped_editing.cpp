/*
 * Saves which groups are expanded while a grouped record is being edited, under the values the
 * rows were grouped by. For that moment the edited record takes the grouping values of the
 * provider's saved copy, the expansion is saved, and the typed values go back in. Outside such an
 * edit nothing happens.
 */
#include "data/db/db_grouped_editing.h"

#include <string>
#include <vector>

#include "data/controller/controller_info.h"
#include "data/db/db_data_controller.h"
#include "data/storage/data_storage.h"
#include "platform/rtl/scope.h"

namespace {

// The grouping values of one record, def by def.
struct TGroupingValue {
  const TlxValueDef* def;
  Variant value;
  std::string text;
};

// Levels whose field has no def, or one that stores nothing, are skipped, so the result may be
// shorter than the grouping; each entry carries its def for writing back.
std::vector<TGroupingValue> ReadGroupingValues(const TlxDataStorage& storage, TlxGroupingFieldList& grouping,
                                               int32_t record_index) {
  std::vector<TGroupingValue> values;
  for (int32_t level = 0; level < grouping.Count(); ++level) {
    const TlxValueDef* def = grouping.GetEntry(level).Field->ValueDef();
    if (def == nullptr || !def->Stored())
      continue;
    values.push_back({def, storage.ValueOf(record_index, *def),
                      def->TextStored() ? storage.DisplayTextOf(record_index, *def) : std::string()});
  }
  return values;
}

void StoreGroupingValues(TlxDataStorage& storage, const std::vector<TGroupingValue>& values, int32_t record_index) {
  for (const TGroupingValue& value : values) {
    storage.StoreValue(record_index, *value.def, value.value);
    if (value.def->TextStored())
      storage.StoreDisplayText(record_index, *value.def, value.text);
  }
}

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
  TlxCustomDataControllerInfo& rows = controller.ControllerInfo();
  TlxDataStorage& storage = controller.DataStorage();
  TlxGroupingFieldList& grouping = rows.GroupingFieldList();
  // Read before the next statement overwrites the record, since these typed values are what
  // give_back restores.
  const std::vector<TGroupingValue> typed = ReadGroupingValues(storage, grouping, record_index);
  StoreGroupingValues(storage, ReadGroupingValues(storage, grouping, controller.Provider().SavedRecordIndex()),
                      record_index);
  // Runs on leaving the function, also when saving the expansion throws, so the typed values
  // return either way.
  TScopeExit give_back([&] { StoreGroupingValues(storage, typed, record_index); });
  rows.ClearSavedExpanding();
  // Has to run while the record still holds the saved copy's values, that is before give_back.
  rows.SaveExpanding(rows.ExpandingStatesToSave(dcicLoad));
}
