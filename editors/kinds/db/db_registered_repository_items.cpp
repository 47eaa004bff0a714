/*
 * Picks the repository item for a dataset field and keeps the two entry lists that the base
 * registry does not know, lookup and currency. Both lists use the base's entry helpers, so each
 * operation that walks all entries is extended here to cover them too. One process-wide instance
 * is held by DBInstance, made on demand and freed explicitly.
 */
#include "editors/kinds/db/db_registered_repository_items.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/db/field.h"
#include "platform/db/numeric_fields.h"
#include "platform/rtl/property.h"

namespace {

std::unique_ptr<TlxEditDBRegisteredRepositoryItems>& DBInstance() {
  static std::unique_ptr<TlxEditDBRegisteredRepositoryItems> instance;
  return instance;
}

}  // namespace

TlxEditDBRegisteredRepositoryItems::~TlxEditDBRegisteredRepositoryItems() {
  SetBeingDestroyed();
  // The two lists are emptied in this body, while they still exist and RefersToItem still resolves
  // to this class; neither holds once the base destructor runs.
  ClearEntries();
  RemoveAll(lookup_entries_);
  RemoveAll(currency_entries_);
}

TlxEditRepositoryItem* TlxEditDBRegisteredRepositoryItems::FindItemForField(const TField* field) const {
  if (field == nullptr)
    return FirstDefaultItem();
  // Lookup is tested first, so a numeric lookup field shown as currency gets the lookup item.
  if (field->FieldKind() == fkLookup)
    return lookup_entries_.empty() ? FirstDefaultItem() : lookup_entries_.front().Item;
  if (dynamic_cast<const TNumericField*>(field) != nullptr && lxFieldShowsCurrency(*field))
    return currency_entries_.empty() ? FirstDefaultItem() : currency_entries_.front().Item;
  return FindItemByFieldType(field->DataType());
}

void TlxEditDBRegisteredRepositoryItems::RegisterLookupItem(int32_t version, TlxEditRepositoryItem* item) {
  if (item != nullptr)
    InsertEntry(lookup_entries_, 0, item, version);
}

void TlxEditDBRegisteredRepositoryItems::UnregisterLookupItem(int32_t version) {
  int32_t index = 0;
  if (lxFindRegisteredEntry(lookup_entries_, 0, version, false, index))
    DeleteEntry(lookup_entries_, static_cast<size_t>(index));
}

void TlxEditDBRegisteredRepositoryItems::RegisterCurrencyItem(int32_t version, TlxEditRepositoryItem* item) {
  if (item != nullptr)
    InsertEntry(currency_entries_, 0, item, version);
}

void TlxEditDBRegisteredRepositoryItems::RemoveRepositoryItem(TlxEditRepositoryItem* item) {
  TlxEditRegisteredRepositoryItems::RemoveRepositoryItem(item);
  for (std::vector<TlxRegisteredItemEntry>* entries : {&lookup_entries_, &currency_entries_}) {
    // An item may sit in several entries, so the walk does not stop at a match. Going backwards, a
    // deletion moves only entries already checked: with A, B, B it visits 2, 1, 0 and skips none.
    for (size_t i = entries->size(); i-- > 0;) {
      if ((*entries)[i].Item == item)
        DeleteEntry(*entries, i);
    }
  }
}

bool TlxEditDBRegisteredRepositoryItems::RefersToItem(const TlxEditRepositoryItem* item) const {
  const auto refers = [item](const TlxRegisteredItemEntry& entry) { return entry.Item == item; };
  return TlxEditRegisteredRepositoryItems::RefersToItem(item) ||
         std::any_of(lookup_entries_.begin(), lookup_entries_.end(), refers) ||
         std::any_of(currency_entries_.begin(), currency_entries_.end(), refers);
}

bool lxFieldShowsCurrency(const TField& field) {
  // The published property is looked up by name because the field classes with a currency flag
  // share no base that declares it. A missing property or getter reads as false.
  const TPropInfo* property = field.ClassType()->Properties().Find("currency");
  return property != nullptr && property->Kind == TTypeKind::tkBoolean && property->GetOrd &&
         property->GetOrd(field) != 0;
}

TlxEditDBRegisteredRepositoryItems& lxGetEditDBRegisteredRepositoryItems() {
  std::unique_ptr<TlxEditDBRegisteredRepositoryItems>& instance = DBInstance();
  if (instance == nullptr)
    instance = std::make_unique<TlxEditDBRegisteredRepositoryItems>();
  return *instance;
}

TlxEditDBRegisteredRepositoryItems* lxFindEditDBRegisteredRepositoryItems() { return DBInstance().get(); }

// References handed out earlier dangle after this; a later lxGetEditDBRegisteredRepositoryItems
// makes a new, empty registry.
void lxFreeEditDBRegisteredRepositoryItems() { DBInstance().reset(); }
