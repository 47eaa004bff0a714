// A field freed while its dataset is open closes the dataset, whose
// BeforeClose and AfterClose are the program's: by then the field has left
// every list of the dataset, so that a handler reading every field meets
// only fields that are whole, and the close frees nothing a second time.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/db/file_list.h"
#include "tests/support/reported_errors.h"

namespace freed_field_test {

using db_test::TFileList;

enum class THandler { kBeforeClose, kAfterClose };

struct TFreedFieldCase {
  const char* name;
  // Fields made from the field definitions when the dataset opens (and
  // freed by its close), in place of fields the program made.
  bool default_fields;
  THandler handler;
  // What the handler reads: "name=text" per field while the dataset is
  // open, the names alone once it is closed.
  std::vector<std::string> read;
};

void PrintTo(const TFreedFieldCase& freed, std::ostream* out) { *out << freed.name; }

std::vector<std::string> ReadEveryField(const TDataSet& data_set) {
  std::vector<std::string> read;
  for (TField* field : data_set.Fields())
    read.push_back(data_set.Active() ? field->FieldName() + "=" + field->AsString() : field->FieldName());
  return read;
}

// The file list with one row, its fields the program's or, where the case
// asks, made from the definitions as the dataset opens.
void PrepareFileList(TFileList& list, bool default_fields) {
  if (!default_fields) {
    list.AddRows(1);
    return;
  }
  list.cds->Close();
  delete std::exchange(list.datei, nullptr);
  delete std::exchange(list.groesse, nullptr);
  delete std::exchange(list.datum, nullptr);
  delete std::exchange(list.sortkey, nullptr);
  list.cds->CreateDataSet();
  list.cds->Append();
  list.cds->FieldByName("Datei")->SetAsString("C:\\f1.pdf");
  list.cds->FieldByName("Groesse")->SetAsFloat(100);
  list.cds->FieldByName("Datum")->SetAsDateTime(EncodeDate(2024, 1, 1));
  list.cds->FieldByName("Sortkey")->SetAsInteger(1);
  list.cds->Post();
}

class FreedFieldTest : public ::testing::TestWithParam<TFreedFieldCase> {
 protected:
  test_support::TReportedErrors reported_;
};

TEST_P(FreedFieldTest, TheCloseItSetsOffReadsOnlyTheFieldsThatStay) {
  const TFreedFieldCase& freed = GetParam();
  TFileList list;
  PrepareFileList(list, freed.default_fields);
  TClientDataSet& cds = *list.cds;
  cds.First();
  std::vector<std::string> read;
  TDataSetNotifyEvent& handler = freed.handler == THandler::kBeforeClose ? cds.BeforeClose : cds.AfterClose;
  handler = [&read](TDataSet* data_set) { read = ReadEveryField(*data_set); };

  delete cds.FieldByName("Groesse");
  list.groesse = nullptr;

  EXPECT_EQ(reported_.Messages(), std::vector<std::string>{}) << "the handler met no half-freed field";
  EXPECT_EQ(read, freed.read);
  EXPECT_FALSE(cds.Active());
  EXPECT_EQ(cds.FindField("Groesse"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Handlers, FreedFieldTest,
                         ::testing::Values(TFreedFieldCase{"BeforeClose with the program's fields",
                                                           false,
                                                           THandler::kBeforeClose,
                                                           {"Datei=C:\\f1.pdf", "Datum=01.01.2024", "Sortkey=1"}},
                                           TFreedFieldCase{"AfterClose with the program's fields",
                                                           false,
                                                           THandler::kAfterClose,
                                                           {"Datei", "Datum", "Sortkey"}},
                                           TFreedFieldCase{"BeforeClose with default fields",
                                                           true,
                                                           THandler::kBeforeClose,
                                                           {"Datei=C:\\f1.pdf", "Datum=01.01.2024", "Sortkey=1"}},
                                           TFreedFieldCase{
                                               "AfterClose with default fields", true, THandler::kAfterClose, {}}));

}  // namespace freed_field_test
