// An insert or a change of the filter that raises on its way still leaves
// the dataset, its record store and its controls agreeing. An insert that
// raises before it is complete and told is dropped: the dataset browses on
// the record it stood on and the controls hear of that record. A filter
// whose first record cannot be read stays applied, and the controls hear
// of the records it shows; so do the controls of a refresh whose record
// cannot be read. Either way the error reaches the caller once.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/data_link.h"
#include "tests/platform/db/failing_records.h"

namespace failed_insert_and_filter_test {

using db_test::TFailingRecords;

// A control that shows the current record: on each change of the data it
// reads the record's name and the number of records, as a grid does.
class TReadingLink : public TDataLink {
 public:
  explicit TReadingLink(TFailingRecords& data) : data_(data) { SetDataSource(&data.source); }
  ~TReadingLink() override { SetDataSource(nullptr); }

  int changes = 0;
  std::string name_read;
  int32_t count_read = -1;

 protected:
  void DataSetChanged() override {
    ++changes;
    name_read = data_.name->AsString();
    count_read = data_.cds.RecordCount();
  }

 private:
  TFailingRecords& data_;
};

// --- An insert that raises

enum class TInsertFault {
  kNewRecord,                // OnNewRecord
  kNewRecordAndBrowseAgain,  // OnNewRecord, then the notice of browsing again
  kCalcFields,               // the new record's calculated fields
  kInsertNotice,             // a source's notice of the inserted record
};

struct TInsertCase {
  const char* what;
  TInsertFault fault;
};

const TInsertCase kInsertCases[] = {
    {"OnNewRecord raising", TInsertFault::kNewRecord},
    {"OnNewRecord raising, the notice of browsing again too", TInsertFault::kNewRecordAndBrowseAgain},
    {"OnCalcFields of the new record raising", TInsertFault::kCalcFields},
    {"a source's notice of the inserted record raising", TInsertFault::kInsertNotice},
};

// Three customers, the cursor past the last one.
struct TInsertFixture {
  TInsertFixture() {
    data.AddCustomers(3);
    data.cds.Last();
  }

  // Makes the fault raise once, counted in `raises`.
  void Arm(TInsertFault fault) {
    switch (fault) {
      case TInsertFault::kNewRecord:
        data.cds.OnNewRecord = [this](TDataSet*) { Raise(); };
        break;
      case TInsertFault::kNewRecordAndBrowseAgain:
        data.cds.OnNewRecord = [this](TDataSet*) { Raise(); };
        data.source.OnStateChange = [this](TObject*) {
          if (data.cds.State() == dsBrowse)
            throw Exception("Anzeige abgelehnt");
        };
        break;
      case TInsertFault::kCalcFields:
        // The new record has no name yet.
        data.bad_name = "";
        data.armed = true;
        break;
      case TInsertFault::kInsertNotice:
        data.source.OnDataChange = [this](TObject*, TField*) {
          if (data.cds.State() == dsInsert)
            Raise();
        };
        break;
    }
  }

  int Raises() const { return raises + data.raises; }

  void Raise() {
    ++raises;
    throw Exception("Neuer Datensatz abgelehnt");
  }

  TFailingRecords data;
  int raises = 0;
};

TEST(FailedInsert, TheDatasetBrowsesOnTheRecordItStoodOnAndTheControlsHearOfIt) {
  for (const bool append : {false, true}) {
    for (const TInsertCase& c : kInsertCases) {
      SCOPED_TRACE(std::string(append ? "Append, " : "Insert, ") + c.what);
      TInsertFixture fixture;
      TFailingRecords& data = fixture.data;
      TReadingLink link(data);
      fixture.Arm(c.fault);

      EXPECT_THROW(append ? data.cds.Append() : data.cds.Insert(), Exception);

      EXPECT_EQ(fixture.Raises(), 1);
      EXPECT_EQ(data.cds.State(), dsBrowse);
      EXPECT_EQ(data.cds.RecordCount(), 3);
      EXPECT_EQ(data.name->AsString(), "Kunde 3");
      EXPECT_TRUE(data.cds.Eof());
      EXPECT_GT(link.changes, 0);
      EXPECT_EQ(link.name_read, "Kunde 3") << "the controls were not told of the record now current";
      EXPECT_EQ(link.count_read, 3);

      data.armed = false;
      data.cds.OnNewRecord = nullptr;
      data.source.OnStateChange = nullptr;
      data.source.OnDataChange = nullptr;
      EXPECT_EQ(data.Names(), (std::vector<std::string>{"Kunde 1", "Kunde 2", "Kunde 3"}));
    }
  }
}

// AfterInsert comes after the insert is complete and told: the record
// stays in the making, shown by the controls, and Cancel drops it.
TEST(FailedInsert, AfterInsertRaisingLeavesTheToldInsertInPlace) {
  for (const bool append : {false, true}) {
    SCOPED_TRACE(append ? "Append" : "Insert");
    TInsertFixture fixture;
    TFailingRecords& data = fixture.data;
    TReadingLink link(data);
    data.cds.AfterInsert = [&](TDataSet*) { fixture.Raise(); };

    EXPECT_THROW(append ? data.cds.Append() : data.cds.Insert(), Exception);

    EXPECT_EQ(fixture.Raises(), 1);
    EXPECT_EQ(data.cds.State(), dsInsert);
    EXPECT_EQ(link.name_read, "");
    EXPECT_EQ(link.count_read, 3);

    data.cds.Cancel();
    EXPECT_EQ(data.cds.State(), dsBrowse);
    EXPECT_EQ(data.name->AsString(), "Kunde 3");
    EXPECT_EQ(link.name_read, "Kunde 3");
    EXPECT_EQ(data.cds.RecordCount(), 3);
  }
}

// --- A change of the filter whose first record cannot be read

struct TFilterCase {
  const char* what;
  // The filter the change starts from.
  const char* filter_before;
  bool filtered_before;
  std::function<void(TFailingRecords&)> change;
  bool filtered_after;
  int32_t count_after;
};

const TFilterCase kFilterCases[] = {
    {"Filtered set", "Nr <= 3", false, [](TFailingRecords& data) { data.cds.SetFiltered(true); }, true, 3},
    {"Filtered cleared", "Nr <= 3", true, [](TFailingRecords& data) { data.cds.SetFiltered(false); }, false, 4},
    {"Filter text changed", "Nr <= 3", true, [](TFailingRecords& data) { data.cds.SetFilter("Nr <= 2"); }, true, 2},
    {"OnFilterRecord changed", "Nr <= 3", true,
     [](TFailingRecords& data) {
       data.cds.SetOnFilterRecord([&data](TDataSet*, bool& accept) { accept = data.nr->AsInteger() != 3; });
     },
     true, 2},
    {"filter options changed", "Name = 'kunde 1'", true,
     [](TFailingRecords& data) { data.cds.SetFilterOptions(TFilterOptions{foCaseInsensitive}); }, true, 1},
};

TEST(FailedFilter, TheFilterStaysAppliedAndTheControlsHearOfTheRecordsItShows) {
  for (const TFilterCase& c : kFilterCases) {
    SCOPED_TRACE(c.what);
    TFailingRecords data;
    data.AddCustomers(4);
    data.cds.SetFilter(c.filter_before);
    data.cds.SetFiltered(c.filtered_before);
    TReadingLink link(data);
    // The change calculates each stored record to filter it, then reads
    // the first record it shows: that read raises.
    const int calculations_before_read = c.filtered_after ? 4 : 0;
    int calculations = 0;
    int raises = 0;
    data.cds.OnCalcFields = [&](TDataSet*) {
      if (calculations++ == calculations_before_read) {
        ++raises;
        throw Exception("Datensatz nicht lesbar");
      }
    };

    EXPECT_THROW(c.change(data), Exception);

    EXPECT_EQ(raises, 1);
    EXPECT_EQ(data.cds.Filtered(), c.filtered_after);
    EXPECT_EQ(data.cds.RecordCount(), c.count_after);
    EXPECT_EQ(data.cds.State(), dsBrowse);
    EXPECT_EQ(data.name->AsString(), "Kunde 1");
    EXPECT_EQ(link.count_read, c.count_after) << "the controls were not told of the records now shown";
    EXPECT_EQ(link.name_read, "Kunde 1");

    // The flag and the store agree: the next refresh shows the same records.
    data.cds.OnCalcFields = nullptr;
    data.cds.Refresh();
    EXPECT_EQ(data.cds.RecordCount(), c.count_after);
  }
}

// --- A refresh whose record under the cursor cannot be read

// The refresh filters the records again (a program's OnFilterRecord now
// leaves customer 2 out), then reads the record the cursor keeps or the one
// it comes to: that read raises. The controls still hear of the records
// the store now shows.
TEST(FailedRefresh, TheControlsHearOfTheRecordsTheStoreNowShows) {
  struct Case {
    const char* what;
    int32_t cursor_customer;
    const char* read_customer;
  };
  for (const Case& c :
       {Case{"the cursor's record kept", 3, "Kunde 3"}, Case{"the cursor's record filtered out", 2, "Kunde 3"}}) {
    SCOPED_TRACE(c.what);
    TFailingRecords data;
    data.AddCustomers(4);
    bool leave_out_second = false;
    data.cds.SetOnFilterRecord(
        [&](TDataSet*, bool& accept) { accept = !(leave_out_second && data.nr->AsInteger() == 2); });
    data.cds.SetFiltered(true);
    data.cds.SetRecNo(c.cursor_customer);
    TReadingLink link(data);
    leave_out_second = true;
    // The refresh calculates each of the four stored records to filter
    // them, then reads the record under the cursor: that read raises.
    int calculations = 0;
    int raises = 0;
    std::string read_when_raised;
    data.cds.OnCalcFields = [&](TDataSet*) {
      if (calculations++ == 4) {
        ++raises;
        read_when_raised = data.name->AsString();
        throw Exception("Datensatz nicht lesbar");
      }
    };

    EXPECT_THROW(data.cds.Refresh(), Exception);

    EXPECT_EQ(raises, 1);
    EXPECT_EQ(read_when_raised, c.read_customer);
    EXPECT_EQ(data.cds.State(), dsBrowse);
    EXPECT_EQ(data.cds.RecordCount(), 3);
    EXPECT_EQ(link.count_read, 3) << "the controls were not told of the records now shown";
    EXPECT_EQ(link.name_read, c.read_customer);
    data.cds.OnCalcFields = nullptr;
    EXPECT_EQ(data.Names(), (std::vector<std::string>{"Kunde 1", "Kunde 3", "Kunde 4"}));
  }
}

}  // namespace failed_insert_and_filter_test
