#include "editors/kinds/db_repository_items.h"

#include "editors/kinds/blob_edit_win.h"
#include "editors/kinds/image_properties_win.h"

std::vector<TlxFieldTypeItem> lxPlatformFieldTypeItems() {
  const TClass* blob = &TlxEditRepositoryBlobItem::kClass;
  return {{ftBytes, blob},        {ftVarBytes, blob},   {ftBlob, blob},
          {ftGraphic, &TlxEditRepositoryImageItem::kClass},
          {ftFmtMemo, blob},      {ftParadoxOle, blob}, {ftDBaseOle, blob},
          {ftTypedBinary, blob}};
}
