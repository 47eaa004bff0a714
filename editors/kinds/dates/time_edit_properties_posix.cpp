/*
 * Supplies the window-dependent members for builds without a native control: both class lookups
 * answer null, and filter preparation is the spin helper's alone, with no time reset.
 */
#include "editors/kinds/dates/time_edit_properties.h"

// No control is created natively.
const TClass* TlxCustomTimeEditProperties::GetEditControlClass() const { return nullptr; }
TClassRef TlxFilterTimeEditHelper::GetValueEditorClass() const { return nullptr; }

void TlxFilterTimeEditHelper::InitializeEditProperties(TlxCustomEdit* edit,
                                                       const TlxCustomEditProperties* source_properties) const {
  TlxFilterSpinEditHelper::InitializeEditProperties(edit, source_properties);
}
