#pragma once
// The text helper of filter operands: a TlxTextEdit edits the operand, and
// the operand goes in as the edit value. The base of every helper whose
// editor is a text editor (mask, drop-down, combo box and the kinds built
// on them).

#include "editors/core/filter_edit_helper.h"

class TlxFilterTextEditHelper : public TlxCustomFilterEditHelper {
 public:
  static constexpr TClass kClass{"TlxFilterTextEditHelper", &TlxCustomFilterEditHelper::kClass};
  const TClass* ClassType() const override { return &kClass; }

  // TlxTextEdit (none natively).
  TClassRef GetValueEditorClass() const override;
  void InitValueEditorProperties(TlxCustomEditProperties* properties, const TlxCustomEditProperties* source_properties,
                                 bool keep_buttons) const override;
  void SetEditFilterValue(TlxCustomEdit* edit, const TlxCustomEditProperties* properties,
                          const Variant& value) const override;
};
