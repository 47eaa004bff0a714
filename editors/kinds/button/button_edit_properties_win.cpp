/*
 * Names TlxButtonEdit as the control for these properties on Windows.
 */
#include "editors/kinds/button/button_edit_properties.h"
#include "editors/kinds/button/button_edit_win.h"

const TClass* TlxCustomButtonEditProperties::GetEditControlClass() const { return &TlxButtonEdit::kClass; }
