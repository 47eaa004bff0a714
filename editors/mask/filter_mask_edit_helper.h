#pragma once
// The mask helper of filter operands: a TlxMaskEdit edits the operand;
// regular expressions become the extended kind there, which types forced
// text.

#include "editors/text/filter_text_edit_helper.h"

class TlxFilterMaskEditHelper : public TlxFilterTextEditHelper {
 public:
  static constexpr TClass kClass{"TlxFilterMaskEditHelper", &TlxFilterTextEditHelper::kClass};
  const TClass* ClassType() const override { return &kClass; }

  // TlxMaskEdit (none natively).
  TClassRef GetValueEditorClass() const override;
  // "like" and "not like" only for an unmasked editor of a text value.
  void GetSupportedOperators(const TlxCustomEditProperties* properties, TlxValueTypeClass value_type,
                             TlxFilterConditionOperators& operators, bool extended) const override;
  void InitValueEditorProperties(TlxCustomEditProperties* properties, const TlxCustomEditProperties* source_properties,
                                 bool keep_buttons) const override;
};
