// The helper operations that work on a live editor control.
#include "editors/core/edit_control_win.h"
#include "editors/core/edit_properties.h"
#include "editors/core/filter_edit_helper.h"

void TlxCustomFilterEditHelper::InitializeEditProperties(TlxCustomEdit* edit,
                                                         const TlxCustomEditProperties* source_properties) const {
  if (edit == nullptr)
    return;
  // The editor's active properties are changed in place; its buttons go unless the helper's
  // KeepsEditButtons says otherwise.
  InitValueEditorProperties(edit->GetActiveProperties(), source_properties, KeepsEditButtons());
}

void TlxCustomFilterEditHelper::GetFilterValue(TlxCustomEdit* edit, const TlxCustomEditProperties* properties,
                                               Variant& value, std::string& display_text) const {
  // Read before formatting, because the display text is made from this value; without an editor it
  // is Null.
  value = edit != nullptr ? edit->EditValue() : Variant::Null();
  // Without properties the text stays empty rather than keeping the caller's old content.
  display_text.clear();
  if (properties != nullptr)
    properties->FormatDisplayText(value, display_text, true);
}
