#include "editors/kinds/db_repository_items.h"

// The BLOB and picture editors are not built natively.
std::vector<TlxFieldTypeItem> lxPlatformFieldTypeItems() { return {}; }
