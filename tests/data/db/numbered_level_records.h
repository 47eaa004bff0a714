#pragma once
// One level of a deep master-detail tree as the tests build it: an
// in-memory dataset of "Nr" (integer), "Name" (text, "Satz <Nr>" when
// added) and "Oben" (integer: the "Nr" of the record above, 0 on the top
// level). Records of one record above are added together, as a detail's
// load reads them from the first it finds on.

#include <cstdint>
#include <string>

#include "platform/db/client_data_set.h"
#include "platform/db/data_source.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"
#include "platform/rtl/component.h"

namespace db_test {

struct TNumberedLevelRecords {
  TNumberedLevelRecords() {
    nr = new TIntegerField(&owner);
    nr->SetFieldName("Nr");
    nr->SetDataSet(&cds);
    name = new TStringField(&owner);
    name->SetFieldName("Name");
    name->SetSize(40);
    name->SetDataSet(&cds);
    above = new TIntegerField(&owner);
    above->SetFieldName("Oben");
    above->SetDataSet(&cds);
    cds.CreateDataSet();
    source.SetDataSet(&cds);
  }

  void Add(int32_t number, int32_t above_number) {
    cds.Append();
    nr->SetAsInteger(number);
    name->SetAsString("Satz " + std::to_string(number));
    above->SetAsInteger(above_number);
    cds.Post();
  }

  // The stored name of the record numbered `number`; "-" when there is
  // none. The walk moves the cursor (back to the first record at its end),
  // and a view that follows the cursor follows it: read while none shows
  // the records.
  std::string NameOf(int32_t number) {
    std::string found = "-";
    for (cds.First(); !cds.Eof(); cds.Next())
      if (nr->AsInteger() == number)
        found = name->AsString();
    cds.First();
    return found;
  }

  TComponent owner{nullptr};
  TClientDataSet cds{&owner};
  TDataSource source{&owner};
  TIntegerField* nr = nullptr;
  TStringField* name = nullptr;
  TIntegerField* above = nullptr;
};

}  // namespace db_test
