// Natively there is no combo box to list or read the operand.
#include "editors/kinds/check/check_box_properties.h"

void TlxFilterCheckBoxHelper::InitValueEditorProperties(TlxCustomEditProperties* properties,
                                                        const TlxCustomEditProperties* /*source_properties*/,
                                                        bool /*keep_buttons*/) const {
  ClearPropertiesEvents(properties);
}

void TlxFilterCheckBoxHelper::GetFilterValue(TlxCustomEdit* edit, const TlxCustomEditProperties* properties,
                                             Variant& value, std::string& display_text) const {
  TlxFilterComboBoxHelper::GetFilterValue(edit, properties, value, display_text);
}

void TlxFilterCheckBoxHelper::SetEditFilterValue(TlxCustomEdit* /*edit*/, const TlxCustomEditProperties* /*properties*/,
                                                 const Variant& /*value*/) const {}
