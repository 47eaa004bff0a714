#pragma once
// The items a dataset field gets by type when its column names none, filled
// into the field registry (db/db_registered_repository_items.h) at module
// start, and the value-type defaults of the editor kinds built here (check
// box, currency, date), which the data-storage registry of the editors
// cannot name itself.

#include <vector>

#include "editors/default_editors.h"
#include "editors/edit_repository_items.h"
#include "editors/kinds/check/check_box_properties.h"
#include "editors/kinds/db/db_registered_repository_items.h"
#include "platform/db/db_types.h"

class TlxEditRepositoryCheckBoxItem
    : public TlxEditRepositoryItemOf<TlxEditRepositoryCheckBoxItem, TlxCheckBoxProperties> {
 public:
  static constexpr TClass kClass{"TlxEditRepositoryCheckBoxItem", &TlxEditRepositoryItem::kClass,
                                 &ConstructInstance<TlxEditRepositoryCheckBoxItem>,
                                 &TlxEditRepositoryCheckBoxItem::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TlxEditRepositoryItemOf::TlxEditRepositoryItemOf;
};

// The module start fills the field registry with the default items (the
// mask item, the currency item, check box and date items by field type),
// each made in the default edit repository; the end unregisters them and
// frees the instance.
void lxEditDBRegisteredRepositoryItemsModuleStart();
void lxEditDBRegisteredRepositoryItemsModuleEnd();

// The value-type defaults of the kinds built here, in the data-storage
// registry: Boolean values get the check box, currency and FMTBcd values
// the currency editor, date-times and SQL time stamps the date editor.
void lxEditDataRegisteredKindItemsModuleStart();
void lxEditDataRegisteredKindItemsModuleEnd();

// A field type and the class of the item the DB registry offers for it.
struct TlxFieldTypeItem {
  TFieldType FieldType;
  const TClass* ItemClass;
};
// The field types whose kinds exist only with windows (BLOBs and pictures);
// none natively.
std::vector<TlxFieldTypeItem> lxPlatformFieldTypeItems();
