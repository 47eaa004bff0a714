#pragma once
// Seven customers in three towns, of two types, as a grouped list shows
// them: "Nr" integer, "Ort" text, "Umsatz" float and "Art" text, in the
// German locale. Berlin holds customers 2 and 6, Bonn 1, 4 and 7, Köln 3
// and 5; 1, 2, 5 and 7 are of type A, 3, 4 and 6 of type B; customer n's
// sales are n * 1000. The cursor ends on the first record.

#include <cstdint>

#include "platform/db/client_data_set.h"
#include "platform/db/data_source.h"
#include "platform/db/float_fields.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"
#include "platform/rtl/locale.h"

namespace customers_test {

struct TCustomers {
  TCustomers() {
    nr = AddField<TIntegerField>("Nr");
    ort = AddField<TStringField>("Ort");
    ort->SetSize(40);
    umsatz = AddField<TFloatField>("Umsatz");
    art = AddField<TStringField>("Art");
    art->SetSize(4);
    source.SetDataSet(&cds);
    cds.CreateDataSet();
    const char* const towns[] = {"Bonn", "Berlin", "Köln", "Bonn", "Köln", "Berlin", "Bonn"};
    const char* const types[] = {"A", "A", "B", "B", "A", "B", "A"};
    for (int32_t customer = 1; customer <= 7; ++customer) {
      cds.Append();
      nr->SetAsInteger(customer);
      ort->SetAsString(towns[customer - 1]);
      umsatz->SetAsFloat(1000.0 * customer);
      art->SetAsString(types[customer - 1]);
      cds.Post();
    }
    cds.First();
  }

  template <class Field>
  Field* AddField(const char* field_name) {
    auto* field = new Field(&cds);
    field->SetFieldName(field_name);
    field->SetDataSet(&cds);
    return field;
  }

  TScopedLocale locale{"de-DE"};
  TClientDataSet cds{nullptr};
  TDataSource source{nullptr};
  TIntegerField* nr = nullptr;
  TStringField* ort = nullptr;
  TFloatField* umsatz = nullptr;
  TStringField* art = nullptr;
};

}  // namespace customers_test
