// The check box's filter helper on a live combo box.
#include "editors/kinds/check/check_box_properties.h"

namespace {

// Gives null for a null pointer as well as for properties of another kind, so callers need one
// test for both.
const TlxCustomCheckBoxProperties* CheckBoxProperties(const TlxCustomEditProperties* properties) {
  return dynamic_cast<const TlxCustomCheckBoxProperties*>(properties);
}

}  // namespace

void TlxFilterCheckBoxHelper::InitValueEditorProperties(TlxCustomEditProperties* properties,
                                                        const TlxCustomEditProperties* source_properties,
                                                        bool keep_buttons) const {
  std::vector<std::string> texts;
  if (const TlxCustomCheckBoxProperties* check_box = CheckBoxProperties(source_properties)) {
    std::string checked;
    std::string unchecked;
    GetItemTexts(*check_box, checked, unchecked);
    // The order is fixed: ItemOperand and ItemIndexOfValue count on checked being entry 0 and
    // unchecked entry 1. The grayed state gets no entry, and a source of another kind leaves the
    // list empty.
    texts = {checked, unchecked};
  }
  PrepareFixedList(properties, source_properties, keep_buttons, texts);
}

void TlxFilterCheckBoxHelper::GetFilterValue(TlxCustomEdit* edit, const TlxCustomEditProperties* properties,
                                             Variant& value, std::string& display_text) const {
  const TlxCustomCheckBoxProperties* check_box = CheckBoxProperties(properties);
  if (check_box == nullptr) {
    TlxFilterComboBoxHelper::GetFilterValue(edit, properties, value, display_text);
    return;
  }
  // Any entry other than 0 or 1 yields a Null operand with an empty text.
  ItemOperand(*check_box, SelectedEntry(edit), value, display_text);
}

void TlxFilterCheckBoxHelper::SetEditFilterValue(TlxCustomEdit* edit, const TlxCustomEditProperties* properties,
                                                 const Variant& value) const {
  const TlxCustomCheckBoxProperties* check_box = CheckBoxProperties(properties);
  // The index is -1 for a value that matches neither the checked nor the unchecked value, and for
  // properties of another kind.
  SelectEntry(edit, check_box != nullptr ? ItemIndexOfValue(*check_box, value) : -1);
}
