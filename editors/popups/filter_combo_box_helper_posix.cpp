// Natively there is no combo box: no editor to name, no list to prepare.
#include "editors/popups/filter_combo_box_helper.h"

TClassRef TlxFilterComboBoxHelper::GetValueEditorClass() const { return nullptr; }

void TlxFilterComboBoxHelper::InitValueEditorProperties(TlxCustomEditProperties* properties,
                                                        const TlxCustomEditProperties* source_properties,
                                                        bool keep_buttons) const {
  TlxFilterDropDownEditHelper::InitValueEditorProperties(properties, source_properties, keep_buttons);
}
