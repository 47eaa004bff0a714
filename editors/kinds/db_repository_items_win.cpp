/*
 * Supplies the eight field types whose editors need windows: ftGraphic gets the image item and the
 * other seven share the BLOB item class.
 */
#include "editors/kinds/db_repository_items.h"

#include "editors/kinds/image/blob_edit_win.h"
#include "editors/kinds/image/image_properties_win.h"

std::vector<TlxFieldTypeItem> lxPlatformFieldTypeItems() {
  const TClass* blob = &TlxEditRepositoryBlobItem::kClass;
  return {{ftBytes, blob},   {ftVarBytes, blob},   {ftBlob, blob},     {ftGraphic, &TlxEditRepositoryImageItem::kClass},
          {ftFmtMemo, blob}, {ftParadoxOle, blob}, {ftDBaseOle, blob}, {ftTypedBinary, blob}};
}
