// Natively there is no combo box to list or read the operand.
#include "editors/kinds/radio/radio_group_properties.h"

void TlxFilterRadioGroupHelper::InitValueEditorProperties(TlxCustomEditProperties* properties,
                                                          const TlxCustomEditProperties* /*source_properties*/,
                                                          bool /*keep_buttons*/) const {
  // No item list is built, so the source properties and the button flag go unused.
  ClearPropertiesEvents(properties);
}

void TlxFilterRadioGroupHelper::GetFilterValue(TlxCustomEdit* edit, const TlxCustomEditProperties* properties,
                                               Variant& value, std::string& display_text) const {
  // Value and text come from the combo box helper, without the item lookup of ItemOperand.
  TlxFilterComboBoxHelper::GetFilterValue(edit, properties, value, display_text);
}

// Left empty: the edit keeps whatever it shows, and the value is ignored.
void TlxFilterRadioGroupHelper::SetEditFilterValue(TlxCustomEdit* /*edit*/,
                                                   const TlxCustomEditProperties* /*properties*/,
                                                   const Variant& /*value*/) const {}
