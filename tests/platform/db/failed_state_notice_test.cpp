// An insert, a post, a cancel or a delete whose notice of the state change
// raises (a source's OnStateChange, the calculated fields of the record
// read again) still leaves the dataset and its controls agreeing: an
// insert that could not be started is dropped, the dataset browses again
// with its records as they were, and a finished post, cancel or delete is
// told to the controls as a change of the data, or they would go on
// showing a record that is gone or was never made.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/db/failing_records.h"
#include "tests/platform/db/file_list.h"

namespace failed_state_notice_test {

using db_test::TFailingRecords;

struct TStep {
  const char* what;
  // Brings the dataset to where the step starts (the handler is quiet).
  std::function<void(TFailingRecords&)> prepare;
  // The step whose state notice raises.
  std::function<void(TFailingRecords&)> step;
  // The state notice that raises: OnStateChange into this state, or
  // (kCalcFields) the record read on the way back to browsing.
  bool raise_in_calc_fields;
  TDataSetState raising_state;
  std::vector<std::string> names_after;
};

const std::vector<std::string> kThree = {"Kunde 1", "Kunde 2", "Kunde 3"};

const TStep kSteps[] = {
    {"Insert, its state notice raising", [](TFailingRecords&) {}, [](TFailingRecords& data) { data.cds.Insert(); },
     false, dsInsert, kThree},
    {"Append, its state notice raising", [](TFailingRecords&) {}, [](TFailingRecords& data) { data.cds.Append(); },
     false, dsInsert, kThree},
    {"Post of an edit, the browse notice raising",
     [](TFailingRecords& data) {
       data.cds.Edit();
       data.name->SetAsString("Neu");
     },
     [](TFailingRecords& data) { data.cds.Post(); },
     false,
     dsBrowse,
     {"Neu", "Kunde 2", "Kunde 3"}},
    {"Cancel of an insert, the browse notice raising",
     [](TFailingRecords& data) {
       data.cds.Insert();
       data.nr->SetAsInteger(9);
       data.name->SetAsString("Kunde 9");
     },
     [](TFailingRecords& data) { data.cds.Cancel(); }, false, dsBrowse, kThree},
    {"Cancel of an insert, the record read again raising",
     [](TFailingRecords& data) {
       data.cds.Insert();
       data.nr->SetAsInteger(9);
       data.name->SetAsString("Kunde 9");
     },
     [](TFailingRecords& data) { data.cds.Cancel(); }, true, dsBrowse, kThree},
    {"Delete, the record after it read raising",
     [](TFailingRecords&) {},
     [](TFailingRecords& data) { data.cds.Delete(); },
     true,
     dsBrowse,
     {"Kunde 2", "Kunde 3"}},
};

TEST(FailedStateNotice, TheDatasetBrowsesAndItsControlsHearOfTheChange) {
  for (const TStep& s : kSteps) {
    SCOPED_TRACE(s.what);
    TFailingRecords data;
    data.AddCustomers(3);
    db_test::TRecordingLink link;
    link.SetDataSource(&data.source);
    s.prepare(data);
    bool armed = true;
    int raises = 0;
    if (s.raise_in_calc_fields) {
      // Every record read fails while armed: also the one after the step.
      data.every_record = true;
      data.armed = true;
    } else {
      data.source.OnStateChange = [&](TObject*) {
        if (armed && data.cds.State() == s.raising_state) {
          ++raises;
          throw Exception("Zustand abgelehnt");
        }
      };
    }
    link.Take();

    EXPECT_THROW(s.step(data), Exception);

    if (!s.raise_in_calc_fields) {
      EXPECT_EQ(raises, 1);
    }
    EXPECT_EQ(data.cds.State(), dsBrowse);
    const std::vector<std::string> told = link.Take();
    EXPECT_NE(std::find(told.begin(), told.end(), "changed"), told.end())
        << "the controls were not told of the record now current";

    armed = false;
    data.armed = false;
    EXPECT_EQ(data.cds.RecordCount(), static_cast<int32_t>(s.names_after.size()));
    EXPECT_EQ(data.Names(), s.names_after);
  }
}

// A post whose way back to browsing reads the record with a raising
// OnCalcFields still tells the source of the new state: a source left at
// dsEdit would never ask the dataset for an edit again, and the next
// value its controls write would meet a browsing dataset.
TEST(FailedStateNotice, TheSourceFollowsTheDatasetBackToBrowsingWhenTheRecordReadRaises) {
  TFailingRecords data;
  data.AddCustomers(3);
  data.source.Edit();
  data.name->SetAsString("Neu");
  data.every_record = true;
  data.armed = true;

  EXPECT_THROW(data.cds.Post(), Exception);
  data.armed = false;

  EXPECT_EQ(data.cds.State(), dsBrowse);
  EXPECT_EQ(data.source.State(), dsBrowse);
  data.source.Edit();
  EXPECT_EQ(data.cds.State(), dsEdit);
  data.name->SetAsString("Wieder neu");
  data.cds.Post();
  EXPECT_EQ(data.Names(), (std::vector<std::string>{"Wieder neu", "Kunde 2", "Kunde 3"}));
}

}  // namespace failed_state_notice_test
