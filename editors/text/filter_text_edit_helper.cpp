/*
 * Fills in the properties of a filter's value editor: the base call comes first, then text
 * properties get a fixed selection behaviour and view style, whatever the source or the base had
 * set.
 */
#include "editors/text/filter_text_edit_helper.h"

#include "editors/text/text_edit_properties.h"

void TlxFilterTextEditHelper::InitValueEditorProperties(TlxCustomEditProperties* properties,
                                                        const TlxCustomEditProperties* source_properties,
                                                        bool keep_buttons) const {
  TlxCustomFilterEditHelper::InitValueEditorProperties(properties, source_properties, keep_buttons);
  auto* text = dynamic_cast<TlxCustomTextEditProperties*>(properties);
  if (text == nullptr)
    return;
  text->SetAutoSelect(true);
  text->SetHideSelection(true);
  text->SetViewStyle(vsNormal);
}
