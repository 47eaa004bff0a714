/*
 * Connects the date editor's properties, its filter helper and the form registration to the
 * Windows control and popup window, which the shared header names only as class references.
 */
#include "editors/kinds/dates/date_edit_properties.h"
#include "editors/kinds/dates/date_edit_win.h"

const TClass* TlxCustomDateEditProperties::GetEditControlClass() const { return &TlxDateEdit::kClass; }
const TClass* TlxCustomDateEditProperties::GetPopupWindowClass() const { return &TlxDateEditPopupWindow::kClass; }
TClassRef TlxFilterDateEditHelper::GetValueEditorClass() const { return &TlxDateEdit::kClass; }
void lxRegisterDateEditControl() { RegisterStreamableClasses({&TlxDateEdit::kClass}); }
