// Natively there is no mask editor control to name.
#include "editors/mask/filter_mask_edit_helper.h"

TClassRef TlxFilterMaskEditHelper::GetValueEditorClass() const { return nullptr; }
