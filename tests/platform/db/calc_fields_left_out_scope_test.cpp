// Inside a TCalcFieldsLeftOutScope the dataset enters and reads records
// with their calculated and lookup fields empty, however it reaches them
// (a move, a record selected for a control, a bookmark): neither the
// lookup dataset nor the program's OnCalcFields is asked, and the handler
// stays assigned. Nested scopes leave them out until the outermost ends;
// then the record read next is calculated again.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/db/calc_fields_left_out_scope.h"
#include "platform/db/client_data_set.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"

namespace calc_fields_left_out_scope_test {

// Customers 1..3 with the calculated "Anzeige" and the looked-up "Ort"
// from a dataset of places; each handler counts its calls.
struct TCustomersWithPlaces {
  TCustomersWithPlaces() {
    auto* place_nr = new TIntegerField(&places);
    place_nr->SetFieldName("Nr");
    place_nr->SetDataSet(&places);
    auto* place = new TStringField(&places);
    place->SetFieldName("Ort");
    place->SetSize(40);
    place->SetDataSet(&places);
    auto* place_text = new TStringField(&places);
    place_text->SetFieldName("Kennung");
    place_text->SetSize(40);
    place_text->SetFieldKind(fkCalculated);
    place_text->SetDataSet(&places);
    places.OnCalcFields = [this, place, place_text](TDataSet*) {
      ++place_reads;
      place_text->SetAsString(place->AsString());
    };
    places.CreateDataSet();

    nr = new TIntegerField(&customers);
    nr->SetFieldName("Nr");
    nr->SetDataSet(&customers);
    anzeige = new TStringField(&customers);
    anzeige->SetFieldName("Anzeige");
    anzeige->SetSize(40);
    anzeige->SetFieldKind(fkCalculated);
    anzeige->SetDataSet(&customers);
    ort = new TStringField(&customers);
    ort->SetFieldName("Ort");
    ort->SetSize(40);
    ort->SetFieldKind(fkLookup);
    ort->SetKeyFields("Nr");
    ort->SetLookupDataSet(&places);
    ort->SetLookupKeyFields("Nr");
    ort->SetLookupResultField("Ort");
    ort->SetDataSet(&customers);
    customers.OnCalcFields = [this](TDataSet*) {
      ++calculations;
      anzeige->SetAsString("Kunde " + nr->AsString());
    };
    customers.CreateDataSet();
    for (int32_t i = 1; i <= 3; ++i) {
      places.Append();
      place_nr->SetAsInteger(i);
      place->SetAsString("Ort " + std::to_string(i));
      places.Post();
      customers.Append();
      nr->SetAsInteger(i);
      customers.Post();
    }
    customers.First();
    calculations = 0;
    place_reads = 0;
  }

  TClientDataSet places{nullptr};
  TClientDataSet customers{nullptr};
  TIntegerField* nr = nullptr;
  TStringField* anzeige = nullptr;
  TStringField* ort = nullptr;
  int calculations = 0;
  int place_reads = 0;
};

struct TRead {
  const char* how;
  std::function<void(TCustomersWithPlaces&)> read_second;
};

const TRead kReads[] = {
    {"Next", [](TCustomersWithPlaces& data) { data.customers.Next(); }},
    {"RecNo", [](TCustomersWithPlaces& data) { data.customers.SetRecNo(2); }},
    {"Locate", [](TCustomersWithPlaces& data) { data.customers.Locate("Nr", Variant(2), TLocateOptions()); }},
    {"a record selected for a control", [](TCustomersWithPlaces& data) { data.customers.SelectDisplayRecord(1); }},
};

TEST(CalcFieldsLeftOutScopeTest, RecordsAreReadWithTheirCalculatedAndLookupFieldsEmpty) {
  for (const TRead& read : kReads) {
    SCOPED_TRACE(read.how);
    TCustomersWithPlaces data;
    {
      const TCalcFieldsLeftOutScope left_out(data.customers);
      { const TCalcFieldsLeftOutScope nested(data.customers); }
      EXPECT_TRUE(data.customers.CalcFieldsLeftOut()) << "until the outermost scope ends";
      read.read_second(data);
      EXPECT_EQ(data.nr->AsInteger(), 2);
      EXPECT_TRUE(data.anzeige->IsNull());
      EXPECT_TRUE(data.ort->IsNull());
      EXPECT_EQ(data.calculations, 0);
      EXPECT_EQ(data.place_reads, 0) << "no lookup made";
      EXPECT_TRUE(static_cast<bool>(data.customers.OnCalcFields)) << "the program's handler stays";
    }
    EXPECT_FALSE(data.customers.CalcFieldsLeftOut());
    data.customers.First();
    read.read_second(data);
    EXPECT_EQ(data.anzeige->AsString(), "Kunde 2");
    EXPECT_EQ(data.ort->AsString(), "Ort 2");
  }
}

}  // namespace calc_fields_left_out_scope_test
