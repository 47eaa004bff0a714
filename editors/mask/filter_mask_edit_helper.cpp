/*
 * Corrects what the text helper sets up for a filter operand when the properties belong to a mask
 * edit. Both methods run the text helper first and then change its result, so the base call has to
 * stay in front. Properties of another type keep the text helper's result as it is.
 */
#include "editors/mask/filter_mask_edit_helper.h"

#include "editors/mask/mask_edit_properties.h"

void TlxFilterMaskEditHelper::GetSupportedOperators(const TlxCustomEditProperties* properties,
                                                    TlxValueTypeClass value_type,
                                                    TlxFilterConditionOperators& operators, bool extended) const {
  TlxFilterTextEditHelper::GetSupportedOperators(properties, value_type, operators, extended);
  const auto* mask_properties = dynamic_cast<const TlxCustomMaskEditProperties*>(properties);
  if (mask_properties != nullptr && mask_properties->IsMasked()) {
    // Taken out after the base call, which would otherwise be free to put them back.
    operators.Exclude(fcoLike);
    operators.Exclude(fcoNotLike);
  }
}

void TlxFilterMaskEditHelper::InitValueEditorProperties(TlxCustomEditProperties* properties,
                                                        const TlxCustomEditProperties* source_properties,
                                                        bool keep_buttons) const {
  TlxFilterTextEditHelper::InitValueEditorProperties(properties, source_properties, keep_buttons);
  auto* mask_properties = dynamic_cast<TlxCustomMaskEditProperties*>(properties);
  if (mask_properties == nullptr)
    return;
  // Only this kind is replaced; other kinds stay as the text helper left them.
  if (mask_properties->MaskKind() == emkRegExpr)
    mask_properties->SetMaskKind(emkRegExprEx);
  // The text helper selects the whole operand on entry; a masked operand
  // keeps the source's choice.
  if (mask_properties->IsMasked() && source_properties != nullptr)
    mask_properties->SetAutoSelect(source_properties->AutoSelect());
}
