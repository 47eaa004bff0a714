#pragma once
// The combo box's filter helper: operands are typed or picked in a plain
// editable list of the column's items. The base of the helpers whose
// operand is chosen from a list (check box, radio group, image combo box,
// lookup combo box).

#include <cstdint>
#include <string>
#include <vector>

#include "editors/popups/filter_drop_down_edit_helper.h"

class TlxFilterComboBoxHelper : public TlxFilterDropDownEditHelper {
 public:
  static constexpr TClass kClass{"TlxFilterComboBoxHelper", &TlxFilterDropDownEditHelper::kClass};
  const TClass* ClassType() const override { return &kClass; }

  // TlxComboBox (none natively).
  TClassRef GetValueEditorClass() const override;
  // Natively there are no combo box properties, and only the drop-down
  // helper's preparation runs.
  void InitValueEditorProperties(TlxCustomEditProperties* properties, const TlxCustomEditProperties* source_properties,
                                 bool keep_buttons) const override;

 protected:
  // For helpers whose operand is one entry of a fixed list (Windows only):
  // the combo box's properties list exactly `texts`, offer no typing, keep
  // no default-values provider and raise no events. Properties of the
  // column's own kind (the builder draws operands with them, a check mark
  // for a check box column) take the column's settings through the
  // preparation every helper shares.
  void PrepareFixedList(TlxCustomEditProperties* properties, const TlxCustomEditProperties* source_properties,
                        bool keep_buttons, const std::vector<std::string>& texts) const;
  // The combo box's selected entry, -1 for none or for another editor.
  static int32_t SelectedEntry(TlxCustomEdit* edit);
  static void SelectEntry(TlxCustomEdit* edit, int32_t index);
};
