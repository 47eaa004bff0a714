// Natively there is no text editor control to name or to fill.
#include "editors/text/filter_text_edit_helper.h"

TClassRef TlxFilterTextEditHelper::GetValueEditorClass() const { return nullptr; }

void TlxFilterTextEditHelper::SetEditFilterValue(TlxCustomEdit* /*edit*/, const TlxCustomEditProperties* /*properties*/,
                                                 const Variant& /*value*/) const {}
