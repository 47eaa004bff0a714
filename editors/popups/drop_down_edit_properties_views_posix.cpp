#include "editors/popups/drop_down_edit_properties.h"

// No popup windows and no bitmaps natively: the settings alone.
const TClass* TlxCustomDropDownEditProperties::GetPopupWindowClass() const { return nullptr; }

void TlxCustomDropDownEditProperties::SetButtonGlyph(const TBitmap* /*value*/) {}

bool TlxCustomDropDownEditProperties::HasUsableGlyph() const { return false; }

TBitmap* TlxCustomDropDownEditProperties::StoredButtonGlyph() { return nullptr; }

void lxPublishDropDownButtonGlyph(TPropertyListBuilder&) {}

TlxEditViewDataClass TlxCustomDropDownEditProperties::GetViewDataClass() const { return {}; }
