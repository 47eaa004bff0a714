/*
 * Ties both class hooks to TlxCurrencyEdit here, so the shared source needs no window control
 * header.
 */
#include "editors/kinds/numeric/currency_edit_properties.h"
#include "editors/kinds/numeric/currency_edit_win.h"

const TClass* TlxCustomCurrencyEditProperties::GetEditControlClass() const { return &TlxCurrencyEdit::kClass; }

TClassRef TlxFilterCurrencyEditHelper::GetValueEditorClass() const { return &TlxCurrencyEdit::kClass; }
