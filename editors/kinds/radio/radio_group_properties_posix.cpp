/*
 * The three class getters hand the question on to the button group base, so the radio kind adds no
 * control or view class of its own here.
 */
#include "editors/kinds/radio/radio_group_properties.h"

// Natively nothing is drawn and no control is made.
const TClass* TlxCustomRadioGroupProperties::GetEditControlClass() const {
  return TlxCustomButtonGroupProperties::GetEditControlClass();
}

TlxEditViewDataClass TlxCustomRadioGroupProperties::GetViewDataClass() const {
  return TlxCustomButtonGroupProperties::GetViewDataClass();
}

TlxEditViewInfoClass TlxCustomRadioGroupProperties::GetViewInfoClass() const {
  return TlxCustomButtonGroupProperties::GetViewInfoClass();
}
