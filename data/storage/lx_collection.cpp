/*
 * Matches items to the source's by index inside one update scope; a source that is no collection
 * goes to the inherited assignment.
 */
#include "data/storage/lx_collection.h"

void TlxCollection::CopyFrom(const TPersistent* source) {
  const auto* collection = dynamic_cast<const TCollection*>(source);
  if (collection == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  // Two empty collections return before an update begins.
  if (Count() == 0 && collection->Count() == 0)
    return;
  TUpdateScope<TlxCollection> update(*this);
  for (int32_t i = 0; i < collection->Count(); ++i) {
    TCollectionItem* item = i < Count() ? Items(i) : Add();
    item->Assign(collection->Items(i));
  }
  while (Count() > collection->Count())
    Delete(Count() - 1);
}
