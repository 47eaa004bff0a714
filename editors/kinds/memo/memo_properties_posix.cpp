#include "editors/kinds/memo/memo_properties.h"

// Nothing is drawn and no control is created natively.
const TClass* TlxCustomMemoProperties::GetEditControlClass() const { return nullptr; }
TlxEditViewDataClass TlxCustomMemoProperties::GetViewDataClass() const { return {}; }
TlxEditViewInfoClass TlxCustomMemoProperties::GetViewInfoClass() const { return {}; }
