/*
 * Maps data types and versions to edit repository items in arrays sorted by type key, then
 * version. One binary search serves insertion, removal and lookup, so every change must keep that
 * order. A registry listens to the items it refers to and drops their entries when they go; a list
 * of live registries lets a going item be dropped from all of them at once. The process-wide
 * instance starts with a plain text item as its default.
 */
#include "editors/default_editors.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "editors/edit_repository_items.h"

// With entries (5,0), (5,2), (7,1), asking for the highest of type 5 gives index 1. Asking for
// exactly (5,1) probes index 1, then 0, and returns false with index 1, the place between versions
// 0 and 2. An empty array gives false and index 0.
bool lxFindRegisteredEntry(const std::vector<TlxRegisteredItemEntry>& entries, TlxRegisteredItemKey data_type,
                           int32_t version, bool highest, int32_t& index) {
  const int32_t count = static_cast<int32_t>(entries.size());
  int32_t low = 0;
  int32_t high = count - 1;
  index = 0;
  bool stopped = false;
  while (high >= low) {
    index = low + (high - low) / 2;
    const TlxRegisteredItemEntry& entry = entries[static_cast<size_t>(index)];
    int compare = entry.TypeKey < data_type ? -1 : (entry.TypeKey > data_type ? 1 : 0);
    // With `highest` the version is ignored and any entry of the type stops the search.
    if (compare == 0 && !highest)
      compare = entry.VersionNo < version ? -1 : (entry.VersionNo > version ? 1 : 0);
    if (compare < 0) {
      low = index + 1;
    } else if (compare > 0) {
      high = index - 1;
    } else {
      stopped = true;
      break;
    }
  }
  // After a miss, index is only the last probe; low is the insertion point.
  if (!stopped)
    index = low;
  // The probe may have hit any version of the type, so step on to the last one.
  if (highest) {
    while (index + 1 < count && entries[static_cast<size_t>(index) + 1].TypeKey == data_type)
      ++index;
  }
  return index < count && entries[static_cast<size_t>(index)].TypeKey == data_type &&
         (highest || entries[static_cast<size_t>(index)].VersionNo == version);
}

namespace {

// The registries alive, for the item that goes before they hear of it.
// Never freed: registries held by other libraries' statics are freed at the
// program's end after a list made here would be, and leave it then.
std::vector<TlxEditRegisteredRepositoryItems*>& LiveRegistries() {
  static auto* const registries = new std::vector<TlxEditRegisteredRepositoryItems*>();
  return *registries;
}

}  // namespace

TlxEditRegisteredRepositoryItems::TlxEditRegisteredRepositoryItems() : TlxInterfacedPersistent(nullptr) {
  LiveRegistries().push_back(this);
}

TlxEditRegisteredRepositoryItems::~TlxEditRegisteredRepositoryItems() {
  // Leaves the list first, so that lxUnregisterGoingRepositoryItem cannot reach a registry being
  // torn down.
  std::erase(LiveRegistries(), this);
  being_destroyed_ = true;
  // Virtual calls made from here resolve to this class, so overrides of DoChanged or RefersToItem
  // in derived registries do not run.
  ClearEntries();
}

void lxUnregisterGoingRepositoryItem(TlxEditRepositoryItem* item) {
  // No registry may be created or freed during this loop, as that would change the vector being
  // walked.
  for (TlxEditRegisteredRepositoryItems* registry : LiveRegistries())
    registry->RemoveRepositoryItem(item);
}

void TlxEditRegisteredRepositoryItems::RemoveAll(std::vector<TlxRegisteredItemEntry>& entries) {
  while (!entries.empty())
    DeleteEntry(entries, entries.size() - 1);
}

void TlxEditRegisteredRepositoryItems::DeleteEntry(std::vector<TlxRegisteredItemEntry>& entries, size_t index) {
  // Copied before the erase, which destroys the entry. The erase in turn precedes RefersToItem, or
  // the entry being deleted would still count. The item must be alive here, since RemoveListener
  // may be called on it.
  TlxEditRepositoryItem* item = entries[index].Item;
  entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(index));
  // The item keeps one listener entry for all of its registrations.
  if (!RefersToItem(item))
    item->RemoveListener(this);
  DoChanged();
}

bool TlxEditRegisteredRepositoryItems::RefersToItem(const TlxEditRepositoryItem* item) const {
  const auto refers = [item](const TlxRegisteredItemEntry& entry) { return entry.Item == item; };
  return std::any_of(default_entries_.begin(), default_entries_.end(), refers) ||
         std::any_of(typed_entries_.begin(), typed_entries_.end(), refers);
}

void TlxEditRegisteredRepositoryItems::RemoveRepositoryItem(TlxEditRepositoryItem* item) {
  for (std::vector<TlxRegisteredItemEntry>* entries : {&default_entries_, &typed_entries_}) {
    // Runs from the end, so an erase shifts only entries already visited.
    for (size_t i = entries->size(); i-- > 0;) {
      if ((*entries)[i].Item == item)
        DeleteEntry(*entries, i);
    }
  }
}

int32_t TlxEditRegisteredRepositoryItems::InsertEntry(std::vector<TlxRegisteredItemEntry>& entries,
                                                      TlxRegisteredItemKey data_type, TlxEditRepositoryItem* item,
                                                      int32_t version) {
  int32_t index = 0;
  if (lxFindRegisteredEntry(entries, data_type, version, false, index))
    return index;
  // Inserting at the index the search returned keeps the array sorted.
  entries.insert(entries.begin() + index, TlxRegisteredItemEntry{data_type, version, item});
  item->AddListener(this);
  DoChanged();
  return index;
}

TlxEditRepositoryItem* TlxEditRegisteredRepositoryItems::FirstDefaultItem() const {
  // The front entry has the lowest version, so a default at -1 comes before one at 0. Typed
  // lookups instead prefer the highest version.
  return default_entries_.empty() ? nullptr : default_entries_.front().Item;
}

TlxEditRepositoryItem* TlxEditRegisteredRepositoryItems::FindItemByDataType(TlxRegisteredItemKey data_type) const {
  int32_t index = 0;
  // The version argument 0 has no effect here, because `highest` is set.
  if (lxFindRegisteredEntry(typed_entries_, data_type, 0, true, index))
    return typed_entries_[static_cast<size_t>(index)].Item;
  return FirstDefaultItem();
}

void TlxEditRegisteredRepositoryItems::RegisterDefaultItem(int32_t version, TlxEditRepositoryItem* item) {
  // Default entries all share type key 0 and differ only by version; a null item is ignored.
  if (item != nullptr)
    InsertEntry(default_entries_, 0, item, version);
}

void TlxEditRegisteredRepositoryItems::RegisterItem(TlxRegisteredItemKey data_type, int32_t version,
                                                    TlxEditRepositoryItem* item) {
  if (item != nullptr)
    InsertEntry(typed_entries_, data_type, item, version);
}

void TlxEditRegisteredRepositoryItems::UnregisterDefaultItem(int32_t version) {
  int32_t index = 0;
  // An unknown version is left without effect or notification.
  if (lxFindRegisteredEntry(default_entries_, 0, version, false, index))
    DeleteEntry(default_entries_, static_cast<size_t>(index));
}

void TlxEditRegisteredRepositoryItems::UnregisterItem(TlxRegisteredItemKey data_type, int32_t version) {
  int32_t index = 0;
  if (lxFindRegisteredEntry(typed_entries_, data_type, version, false, index))
    DeleteEntry(typed_entries_, static_cast<size_t>(index));
}

namespace {

std::unique_ptr<TlxEditDataRegisteredRepositoryItems>& DataInstance() {
  static std::unique_ptr<TlxEditDataRegisteredRepositoryItems> instance;
  return instance;
}

}  // namespace

TlxEditDataRegisteredRepositoryItems& lxGetEditDataRegisteredRepositoryItems() {
  std::unique_ptr<TlxEditDataRegisteredRepositoryItems>& instance = DataInstance();
  if (instance == nullptr) {
    // Runs whenever the instance is made, so again after lxFreeEditDataRegisteredRepositoryItems.
    RegisterStreamableClasses(
        {&TlxEditRepositoryItem::kClass, &TlxEditRepositoryTextItem::kClass, &TlxEditRepositoryMaskItem::kClass});
    instance = std::make_unique<TlxEditDataRegisteredRepositoryItems>();
  }
  // The default item lives in the default repository; when that was freed
  // (the editors' module end), a new one is made in the new repository.
  if (instance->FirstDefaultItem() == nullptr)
    instance->RegisterDefaultItem(-1,
                                  lxGetDefaultEditRepository().CreateItemOfClass(TlxEditRepositoryTextItem::kClass));
  return *instance;
}

void lxFreeEditDataRegisteredRepositoryItems() {
  std::unique_ptr<TlxEditDataRegisteredRepositoryItems>& instance = DataInstance();
  if (instance == nullptr)
    return;
  // Done while the object is still whole; the destructor then clears the remaining entries. Both
  // may call RemoveListener on the items, so items still registered must outlive this call.
  instance->UnregisterDefaultItem(-1);
  instance.reset();
}
