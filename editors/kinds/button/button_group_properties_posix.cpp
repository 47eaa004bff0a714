/*
 * Passes the questions for the control, view data and view info classes on to the group box, so
 * that a button group adds none here.
 */
#include "editors/kinds/button/button_group_properties.h"

// Natively nothing is drawn and no control is made.
const TClass* TlxCustomButtonGroupProperties::GetEditControlClass() const {
  return TlxCustomGroupBoxProperties::GetEditControlClass();
}

TlxEditViewDataClass TlxCustomButtonGroupProperties::GetViewDataClass() const {
  return TlxCustomGroupBoxProperties::GetViewDataClass();
}

TlxEditViewInfoClass TlxCustomButtonGroupProperties::GetViewInfoClass() const {
  return TlxCustomGroupBoxProperties::GetViewInfoClass();
}
