/*
 * Ties the link settings to the Windows control, view info and style by returning their class
 * descriptors.
 */
#include "editors/kinds/hyperlink/hyperlink_edit_properties.h"
#include "editors/kinds/hyperlink/hyperlink_edit_win.h"

const TClass* TlxCustomHyperLinkEditProperties::GetEditControlClass() const { return &TlxHyperLinkEdit::kClass; }

TlxEditViewInfoClass TlxCustomHyperLinkEditProperties::GetViewInfoClass() const {
  // The factory beside the descriptor lets a caller create the view info without knowing its type.
  return {&TlxHyperLinkEditViewInfo::kClass,
          []() -> std::unique_ptr<TlxCustomEditViewInfo> { return std::make_unique<TlxHyperLinkEditViewInfo>(); }};
}

TlxEditStyleClass TlxCustomHyperLinkEditProperties::GetStyleClass() const {
  return lxEditStyleClassOf<TlxHyperLinkStyle>();
}

TClassRef TlxFilterHyperLinkEditHelper::GetValueEditorClass() const { return &TlxHyperLinkEdit::kClass; }
