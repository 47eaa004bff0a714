#pragma once
// A dataset that cannot read one of its records while the test arms it: a
// calculated field whose OnCalcFields raises for the record of one name, as
// a program's handler does that meets bad data. Customers are numbered
// records ("Nr", "Name", the calculated "Anzeige"); their order lines carry
// the customer's number in "Kunde" as well. Every raise is counted.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/client_data_set.h"
#include "platform/db/data_source.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"
#include "platform/rtl/exceptions.h"

namespace db_test {

struct TFailingRecords {
  enum class TShape { kCustomers, kOrderLines };

  explicit TFailingRecords(TShape shape = TShape::kCustomers) {
    if (shape == TShape::kOrderLines) {
      kunde = new TIntegerField(&cds);
      kunde->SetFieldName("Kunde");
      kunde->SetDataSet(&cds);
    }
    nr = new TIntegerField(&cds);
    nr->SetFieldName("Nr");
    nr->SetDataSet(&cds);
    name = new TStringField(&cds);
    name->SetFieldName("Name");
    name->SetSize(40);
    name->SetDataSet(&cds);
    anzeige = new TStringField(&cds);
    anzeige->SetFieldName("Anzeige");
    anzeige->SetSize(60);
    anzeige->SetFieldKind(fkCalculated);
    anzeige->SetDataSet(&cds);
    cds.OnCalcFields = [this](TDataSet*) {
      const std::string text = name->AsString();
      if (armed && (every_record || text == bad_name)) {
        ++raises;
        throw Exception(Error());
      }
      anzeige->SetAsString("[" + text + "]");
    };
    cds.CreateDataSet();
    source.SetDataSet(&cds);
  }

  // Customers "Kunde 1" ... "Kunde <count>" numbered from 1; the cursor
  // ends on the first.
  void AddCustomers(int32_t count) {
    for (int32_t i = 1; i <= count; ++i)
      Add(i, "Kunde " + std::to_string(i));
    cds.First();
  }

  void Add(int32_t number, const std::string& text, int32_t customer = 0) {
    cds.Append();
    if (kunde != nullptr)
      kunde->SetAsInteger(customer);
    nr->SetAsInteger(number);
    name->SetAsString(text);
    cds.Post();
  }

  // The names of the records in cursor order; the cursor ends on the
  // first.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (cds.First(); !cds.Eof(); cds.Next())
      names.push_back(name->AsString());
    cds.First();
    return names;
  }

  std::string Error() const { return every_record ? "Kein Datensatz lesbar" : bad_name + " ist nicht lesbar"; }

  // While armed, the record named `bad_name` (or, with `every_record`, each
  // record) cannot be read.
  std::string bad_name = "Kunde 3";
  bool every_record = false;
  bool armed = false;
  int raises = 0;
  TClientDataSet cds{nullptr};
  TDataSource source{nullptr};
  TIntegerField* kunde = nullptr;
  TIntegerField* nr = nullptr;
  TStringField* name = nullptr;
  TStringField* anzeige = nullptr;
};

}  // namespace db_test
