#pragma once
// An in-memory dataset of five fields, the shape of a typical list of
// payments: "Nummer" integer, "Name" text, "Betrag" currency, "Datum" date
// and "Bezahlt" Boolean, in the German locale. The fields are made; the
// caller creates the dataset and fills it. Shared by the load tests and the
// five-field view benchmarks.

#include <cstdint>

#include "platform/db/boolean_field.h"
#include "platform/db/client_data_set.h"
#include "platform/db/data_source.h"
#include "platform/db/date_time_fields.h"
#include "platform/db/float_fields.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"
#include "platform/rtl/locale.h"

namespace five_fields_test {

inline const char* const kFieldNames[] = {"Nummer", "Name", "Betrag", "Datum", "Bezahlt"};

struct TFiveFieldsDataSet {
  explicit TFiveFieldsDataSet(int32_t name_size) {
    nummer = AddField<TIntegerField>("Nummer");
    name = AddField<TStringField>("Name");
    name->SetSize(name_size);
    betrag = AddField<TCurrencyField>("Betrag");
    datum = AddField<TDateField>("Datum");
    bezahlt = AddField<TBooleanField>("Bezahlt");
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
  TIntegerField* nummer = nullptr;
  TStringField* name = nullptr;
  TCurrencyField* betrag = nullptr;
  TDateField* datum = nullptr;
  TBooleanField* bezahlt = nullptr;
};

}  // namespace five_fields_test
