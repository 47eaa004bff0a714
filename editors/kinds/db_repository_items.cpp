/*
 * Fills two registries with default editor items, one keyed by dataset field type and one by
 * data-storage value type. Each has a module start and end with its own start count, and both ends
 * of a pair walk the same table, so what was registered is what gets unregistered. Items are
 * created in the default edit repository and the registries are given pointers to them. The field
 * table also takes in the entries supplied by the platform.
 */
#include "editors/kinds/db_repository_items.h"

#include <vector>

#include "data/storage/value_types.h"
#include "editors/kinds/numeric/currency_edit_properties.h"
#include "editors/kinds/dates/date_edit_properties.h"
#include "editors/kinds/memo/memo_properties.h"
#include "editors/kinds/dates/time_edit_properties.h"
#include "ui/foundation/base/module_start_count.h"

namespace {

// Starts and ends must pass the same version, since the ends use it to name the entries they
// remove.
constexpr int32_t kDefaultVersion = -1;

// The field types whose items the module registers, one item each; the
// kinds that only exist with windows add theirs.
std::vector<TlxFieldTypeItem> FieldTypeItems() {
  // Each entry gets its own item even where the class repeats: these six rows make six items,
  // three of them date items.
  std::vector<TlxFieldTypeItem> items = {
      {ftBoolean, &TlxEditRepositoryCheckBoxItem::kClass}, {ftDate, &TlxEditRepositoryDateItem::kClass},
      {ftTime, &TlxEditRepositoryTimeItem::kClass},        {ftDateTime, &TlxEditRepositoryDateItem::kClass},
      {ftTimeStamp, &TlxEditRepositoryDateItem::kClass},   {ftMemo, &TlxEditRepositoryMemoItem::kClass},
  };
  for (const TlxFieldTypeItem& entry : lxPlatformFieldTypeItems())
    items.push_back(entry);
  return items;
}

TlxEditRepositoryItem* NewDefaultItem(const TClass& item_class) {
  return lxGetDefaultEditRepository().CreateItemOfClass(item_class);
}

void RegisterItemClasses() {
  // Both module starts call this, as either may run without the other, so the same classes can be
  // registered twice. The mask item, which the field registry also uses, is not in this list.
  RegisterStreamableClasses({&TlxEditRepositoryCheckBoxItem::kClass, &TlxEditRepositoryCurrencyItem::kClass,
                             &TlxEditRepositoryDateItem::kClass, &TlxEditRepositoryTimeItem::kClass,
                             &TlxEditRepositoryMemoItem::kClass});
  for (const TlxFieldTypeItem& entry : lxPlatformFieldTypeItems())
    RegisterStreamableClasses({entry.ItemClass});
}

}  // namespace

// --- modules --------------------------------------------------------------------------------------

namespace {

// The two modules count separately, so starting or ending one leaves the other's count alone.
TlxModuleStartCount& DBItemsModule() {
  static TlxModuleStartCount count;
  return count;
}

TlxModuleStartCount& DataKindItemsModule() {
  static TlxModuleStartCount count;
  return count;
}

// The value types of the kinds built here and their item classes.
struct TValueTypeItem {
  TlxValueTypeClass ValueType;
  const TClass* ItemClass;
};
// FMTBcd values share the currency item's class and SQL time stamps the date item's, so five value
// types map to three classes.
std::vector<TValueTypeItem> ValueTypeItems() {
  return {{lxValueTypeClass<TlxBooleanValueType>(), &TlxEditRepositoryCheckBoxItem::kClass},
          {lxValueTypeClass<TlxCurrencyValueType>(), &TlxEditRepositoryCurrencyItem::kClass},
          {lxValueTypeClass<TlxDateTimeValueType>(), &TlxEditRepositoryDateItem::kClass},
          {lxValueTypeClass<TlxFMTBcdValueType>(), &TlxEditRepositoryCurrencyItem::kClass},
          {lxValueTypeClass<TlxSQLTimeStampValueType>(), &TlxEditRepositoryDateItem::kClass}};
}

}  // namespace

void lxEditDBRegisteredRepositoryItemsModuleStart() {
  DBItemsModule().Start([] {
    RegisterItemClasses();
    TlxEditDBRegisteredRepositoryItems& registry = lxGetEditDBRegisteredRepositoryItems();
    registry.RegisterDefaultItem(kDefaultVersion, NewDefaultItem(TlxEditRepositoryMaskItem::kClass));
    registry.RegisterCurrencyItem(kDefaultVersion, NewDefaultItem(TlxEditRepositoryCurrencyItem::kClass));
    for (const TlxFieldTypeItem& entry : FieldTypeItems())
      registry.RegisterFieldTypeItem(entry.FieldType, kDefaultVersion, NewDefaultItem(*entry.ItemClass));
  });
}

void lxEditDBRegisteredRepositoryItemsModuleEnd() {
  DBItemsModule().End([] {
    // Find is used instead of Get so that ending the module does not create a registry just to
    // empty it.
    TlxEditDBRegisteredRepositoryItems* instance = lxFindEditDBRegisteredRepositoryItems();
    if (instance == nullptr)
      return;
    // The currency entry has no unregister call here; it goes when the registry is freed below, as
    // its destructor empties that list.
    instance->UnregisterDefaultItem(kDefaultVersion);
    for (const TlxFieldTypeItem& entry : FieldTypeItems())
      instance->UnregisterFieldTypeItem(entry.FieldType, kDefaultVersion);
    // This has to come last, because instance points into what it frees.
    lxFreeEditDBRegisteredRepositoryItems();
  });
}

void lxEditDataRegisteredKindItemsModuleStart() {
  DataKindItemsModule().Start([] {
    RegisterItemClasses();
    TlxEditDataRegisteredRepositoryItems& registry = lxGetEditDataRegisteredRepositoryItems();
    for (const TValueTypeItem& entry : ValueTypeItems())
      registry.RegisterItemForValueType(entry.ValueType, kDefaultVersion, NewDefaultItem(*entry.ItemClass));
  });
}

void lxEditDataRegisteredKindItemsModuleEnd() {
  DataKindItemsModule().End([] {
    // Unlike the field registry, this one is not freed here; just the entries made by the matching
    // start are taken out.
    TlxEditDataRegisteredRepositoryItems& registry = lxGetEditDataRegisteredRepositoryItems();
    for (const TValueTypeItem& entry : ValueTypeItems())
      registry.UnregisterItemForValueType(entry.ValueType, kDefaultVersion);
  });
}
