// Natively there are no editor controls: the helper operations that work
// on one have nothing to work on.
#include "editors/core/filter_edit_helper.h"

void TlxCustomFilterEditHelper::InitializeEditProperties(TlxCustomEdit* /*edit*/,
                                                         const TlxCustomEditProperties* /*source_properties*/) const {}

void TlxCustomFilterEditHelper::GetFilterValue(TlxCustomEdit* /*edit*/, const TlxCustomEditProperties* /*properties*/,
                                               Variant& value, std::string& display_text) const {
  value = Variant::Null();
  display_text.clear();
}
