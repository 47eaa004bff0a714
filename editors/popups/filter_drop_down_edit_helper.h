#pragma once
// The filter helper of drop-down editors: operand editors keep the
// source's buttons, as they open what the editor drops down.

#include "editors/mask/filter_mask_edit_helper.h"

class TlxFilterDropDownEditHelper : public TlxFilterMaskEditHelper {
 public:
  static constexpr TClass kClass{"TlxFilterDropDownEditHelper", &TlxFilterMaskEditHelper::kClass};
  const TClass* ClassType() const override { return &kClass; }

  bool KeepsEditButtons() const override { return true; }
};
