#pragma once
// Which editor a dataset field gets when its column names none: a registry
// keyed by the field's TFieldType, with its own lists for lookup fields and
// for numeric fields shown as currency. The kinds register their items in
// it at module start; the lookup editors find theirs through it, so it sits
// below every kind.

#include <vector>

#include "editors/default_editors.h"
#include "platform/db/db_types.h"

class TField;

class TlxEditDBRegisteredRepositoryItems : public TlxEditRegisteredRepositoryItems {
 public:
  static constexpr TClass kClass{"TlxEditDBRegisteredRepositoryItems", &TlxEditRegisteredRepositoryItems::kClass};
  const TClass* ClassType() const override { return &kClass; }

  TlxEditDBRegisteredRepositoryItems() = default;
  ~TlxEditDBRegisteredRepositoryItems() override;

  // Lookup fields get the first lookup entry, numeric fields shown as
  // currency the first currency entry, others the item of their data type;
  // each falls back to the first default item (also without a field).
  TlxEditRepositoryItem* FindItemForField(const TField* field) const;
  TlxEditRepositoryItem* FindItemByFieldType(TFieldType field_type) const {
    return FindItemByDataType(static_cast<TlxRegisteredItemKey>(field_type));
  }
  void RegisterFieldTypeItem(TFieldType field_type, int32_t version, TlxEditRepositoryItem* item) {
    RegisterItem(static_cast<TlxRegisteredItemKey>(field_type), version, item);
  }
  void UnregisterFieldTypeItem(TFieldType field_type, int32_t version) {
    UnregisterItem(static_cast<TlxRegisteredItemKey>(field_type), version);
  }
  void RegisterLookupItem(int32_t version, TlxEditRepositoryItem* item);
  void UnregisterLookupItem(int32_t version);
  void RegisterCurrencyItem(int32_t version, TlxEditRepositoryItem* item);

  void RemoveRepositoryItem(TlxEditRepositoryItem* item) override;

  const std::vector<TlxRegisteredItemEntry>& LookupEntries() const { return lookup_entries_; }
  const std::vector<TlxRegisteredItemEntry>& CurrencyEntries() const { return currency_entries_; }

 protected:
  bool RefersToItem(const TlxEditRepositoryItem* item) const override;

 private:
  std::vector<TlxRegisteredItemEntry> lookup_entries_;
  std::vector<TlxRegisteredItemEntry> currency_entries_;
};

// Whether the field has a published Boolean "currency" property that is set.
bool lxFieldShowsCurrency(const TField& field);

// The process-wide instance, created on first use with no entries.
TlxEditDBRegisteredRepositoryItems& lxGetEditDBRegisteredRepositoryItems();
// The instance when one was made, without making one.
TlxEditDBRegisteredRepositoryItems* lxFindEditDBRegisteredRepositoryItems();
// Frees the instance (the module end, after unregistering its items).
void lxFreeEditDBRegisteredRepositoryItems();
