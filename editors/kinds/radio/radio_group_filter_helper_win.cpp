// The radio group's filter helper on a live combo box.
#include "editors/kinds/radio/radio_group_properties.h"

namespace {

const TlxCustomRadioGroupProperties* RadioGroupProperties(const TlxCustomEditProperties* properties) {
  // Gives null both for a null pointer and for properties of another kind, so each caller below
  // has a fallback.
  return dynamic_cast<const TlxCustomRadioGroupProperties*>(properties);
}

}  // namespace

void TlxFilterRadioGroupHelper::InitValueEditorProperties(TlxCustomEditProperties* properties,
                                                          const TlxCustomEditProperties* source_properties,
                                                          bool keep_buttons) const {
  const TlxCustomRadioGroupProperties* radio_group = RadioGroupProperties(source_properties);
  // Entries are the captions in item order, so an entry's position is also its item index;
  // GetFilterValue depends on that.
  PrepareFixedList(properties, source_properties, keep_buttons,
                   radio_group != nullptr ? GetItemTexts(*radio_group) : std::vector<std::string>());
}

void TlxFilterRadioGroupHelper::GetFilterValue(TlxCustomEdit* edit, const TlxCustomEditProperties* properties,
                                               Variant& value, std::string& display_text) const {
  const TlxCustomRadioGroupProperties* radio_group = RadioGroupProperties(properties);
  if (radio_group == nullptr) {
    TlxFilterComboBoxHelper::GetFilterValue(edit, properties, value, display_text);
    return;
  }
  // A selection outside the items, such as -1, makes ItemOperand return the default value and
  // caption.
  ItemOperand(*radio_group, SelectedEntry(edit), value, display_text);
}

void TlxFilterRadioGroupHelper::SetEditFilterValue(TlxCustomEdit* edit, const TlxCustomEditProperties* properties,
                                                   const Variant& value) const {
  const TlxCustomRadioGroupProperties* radio_group = RadioGroupProperties(properties);
  // Properties of another kind and a value that matches no item both end as -1, so the two cases
  // select the same thing.
  SelectEntry(edit, radio_group != nullptr ? ItemIndexOfValue(*radio_group, value) : -1);
}
