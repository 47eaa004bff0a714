#pragma once
// The file list's dataset as the main window's description holds it:
// "cdsDateien" with its persistent fields, owned by `owner` as a form owns
// what its description makes. The path field takes the longest path the
// system can name.

#include <string>

#include "platform/db/client_data_set.h"
#include "platform/db/date_time_fields.h"
#include "platform/db/float_fields.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"
#include "platform/rtl/component.h"

namespace app_test {

constexpr int32_t kDescribedPathSize = 32767;

template <class Field>
Field* AddDescribedField(TComponent& owner, TClientDataSet& data_set, const char* name) {
  auto* field = new Field(&owner);
  field->SetName(data_set.Name() + name);
  field->SetFieldName(name);
  field->SetDataSet(&data_set);
  return field;
}

inline TClientDataSet& MakeFileListDataSet(TComponent& owner) {
  auto* data_set = new TClientDataSet(&owner);
  data_set->SetName("cdsDateien");
  AddDescribedField<TStringField>(owner, *data_set, "Datei")->SetSize(kDescribedPathSize);
  AddDescribedField<TFloatField>(owner, *data_set, "Groesse");
  AddDescribedField<TDateTimeField>(owner, *data_set, "Datum");
  AddDescribedField<TIntegerField>(owner, *data_set, "Sortkey");
  return *data_set;
}

}  // namespace app_test
