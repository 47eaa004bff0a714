/*
 * Ties the time kind to its window control, so that the properties and the filter helper name the
 * same edit class.
 */
#include "editors/kinds/dates/time_edit_properties.h"
#include "editors/kinds/dates/time_edit_win.h"

const TClass* TlxCustomTimeEditProperties::GetEditControlClass() const { return &TlxTimeEdit::kClass; }

TClassRef TlxFilterTimeEditHelper::GetValueEditorClass() const { return &TlxTimeEdit::kClass; }

void TlxFilterTimeEditHelper::InitializeEditProperties(TlxCustomEdit* edit,
                                                       const TlxCustomEditProperties* source_properties) const {
  TlxFilterSpinEditHelper::InitializeEditProperties(edit, source_properties);
  // The cast gives null for a null edit or another class, which then skips the reset.
  if (auto* time_edit = dynamic_cast<TlxCustomTimeEdit*>(edit))
    time_edit->SetTime(0);
}
