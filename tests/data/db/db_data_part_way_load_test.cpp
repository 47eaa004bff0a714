// A dataset-bound controller after a load that ended part-way for a reason
// no program handler gave (memory: a std::bad_alloc at the k-th record):
// - no row is left over a record the storage does not hold;
// - the next top-level action of the program (a controller operation) or
//   the loop going idle (CheckSynchronize) lists every record, loading once;
// - not while the tree is busy: an open edit of the controller's dataset
//   or of its master's keeps the reload waiting until it is posted or
//   cancelled, and a reload that ends part-way again stays marked.

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "platform/rtl/thread.h"
#include "tests/data/db/db_data_test_grid.h"
#include "tests/data/db/order_lines_detail.h"
#include "tests/platform/db/failing_records.h"
#include "tests/platform/db/out_of_memory_records.h"

namespace db_data_part_way_load_test {

using db_data_test::TTestDBGrid;
using db_test::RunOutOfMemoryAtTheBadRecord;
using db_test::TFailingRecords;
using Names = std::vector<std::string>;

// Five customers in a controller with the columns "Nr", "Name" and
// "Anzeige", keyed by "Nr" or found by the cursor's moves.
struct TCustomersGrid {
  explicit TCustomersGrid(bool keyed) {
    customers.AddCustomers(5);
    RunOutOfMemoryAtTheBadRecord(customers);
    grid.sortkey = grid.AddColumn("Nr");
    name = grid.AddColumn("Name");
    grid.AddColumn("Anzeige");
    if (keyed)
      grid.SetKeyFieldNames("Nr");
    grid.SetDataSource(&customers.source);
    grid.TakeLoads();
  }

  // Every row names a record the storage holds and reads its values; the
  // focus is on a row that exists.
  void ExpectNoRowOverAGoneRecord() {
    EXPECT_EQ(grid.GetRowCount(), grid.GetRecordCount());
    for (int32_t row = 0; row < grid.GetRowCount(); ++row) {
      const TlxRowInfo info = grid.GetRowInfo(row);
      EXPECT_GE(info.RecordIndex, 0) << "row " << row;
      EXPECT_LT(info.RecordIndex, grid.GetRecordCount()) << "row " << row;
      EXPECT_NO_THROW(grid.GetRowValue(info, name)) << "row " << row;
    }
    EXPECT_LT(grid.FocusedRowIndex(), grid.GetRowCount());
    EXPECT_LT(grid.FocusedRecordIndex(), grid.GetRecordCount());
  }

  TFailingRecords customers;
  TTestDBGrid grid;
  int32_t name = -1;
};

// Runs what waits for the loop's idle moment.
void GoIdle() {
  while (CheckSynchronize()) {
  }
}

struct TPartWayLoad {
  const char* what;
  void (*run)(TFailingRecords& customers);
};

const TPartWayLoad kPartWayLoads[] = {
    {"the data source enabled again (an open for its links)",
     [](TFailingRecords& customers) {
       customers.source.SetEnabled(false);
       customers.armed = true;
       customers.source.SetEnabled(true);
     }},
    {"the dataset's Refresh",
     [](TFailingRecords& customers) {
       customers.armed = true;
       customers.cds.Refresh();
     }},
    {"a posted edit",
     [](TFailingRecords& customers) {
       customers.cds.First();
       customers.cds.Edit();
       customers.name->SetAsString("Kunde 1a");
       customers.armed = true;
       customers.cds.Post();
     }},
};

struct TTopLevelAction {
  const char* what;
  void (*run)(TTestDBGrid& grid);
};

const TTopLevelAction kTopLevelActions[] = {
    {"the program's GotoFirst", [](TTestDBGrid& grid) { grid.GotoFirst(); }},
    {"the program's GotoNext", [](TTestDBGrid& grid) { grid.GotoNext(); }},
    {"the program's MoveBy", [](TTestDBGrid& grid) { grid.MoveBy(1); }},
    {"the loop going idle", [](TTestDBGrid&) { GoIdle(); }},
};

TEST(DBDataPartWayLoadTest, TheNextTopLevelActionListsEveryRecordOnce) {
  GoIdle();
  for (const bool keyed : {true, false}) {
    for (const TPartWayLoad& load : kPartWayLoads) {
      for (const int32_t bad : {2, 3, 5}) {
        for (const TTopLevelAction& action : kTopLevelActions) {
          SCOPED_TRACE(std::string(load.what) + ", customer " + std::to_string(bad) + " out of memory, then " +
                       action.what + (keyed ? ", keyed" : ", by moves"));
          TCustomersGrid fixture(keyed);
          fixture.customers.bad_name = "Kunde " + std::to_string(bad);

          EXPECT_THROW(load.run(fixture.customers), std::bad_alloc);
          ASSERT_EQ(fixture.customers.raises, 1);
          EXPECT_TRUE(fixture.grid.LoadEndedPartWay());
          EXPECT_EQ(fixture.grid.GetRecordCount(), bad - 1) << "the records read before";
          fixture.ExpectNoRowOverAGoneRecord();
          fixture.grid.TakeLoads();

          action.run(fixture.grid);

          ASSERT_GE(fixture.grid.FocusedRecordIndex(), 0);
          EXPECT_EQ(fixture.grid.FocusedKey(), fixture.customers.nr->AsInteger()) << "the focus on the cursor's record";
          EXPECT_FALSE(fixture.grid.LoadEndedPartWay());
          EXPECT_EQ(fixture.grid.TakeLoads(), 1) << "one whole load";
          EXPECT_EQ(fixture.grid.Column(fixture.name), fixture.customers.Names()) << "every record, once";
          fixture.ExpectNoRowOverAGoneRecord();
          GoIdle();
          EXPECT_EQ(fixture.grid.TakeLoads(), 0) << "nothing waits any more";
        }
      }
    }
  }
}

// The whole reload runs out of memory again: it stays marked, and the
// action after it loads whole.
TEST(DBDataPartWayLoadTest, AReloadThatEndsPartWayAgainStaysMarked) {
  GoIdle();
  TCustomersGrid fixture(true);
  fixture.customers.bad_name = "Kunde 3";
  EXPECT_THROW(kPartWayLoads[1].run(fixture.customers), std::bad_alloc);
  fixture.customers.bad_name = "Kunde 4";
  fixture.customers.armed = true;

  EXPECT_THROW(fixture.grid.GotoFirst(), std::bad_alloc);
  EXPECT_TRUE(fixture.grid.LoadEndedPartWay());
  EXPECT_EQ(fixture.grid.GetRecordCount(), 3);
  fixture.ExpectNoRowOverAGoneRecord();

  GoIdle();
  EXPECT_FALSE(fixture.grid.LoadEndedPartWay());
  EXPECT_EQ(fixture.grid.Column(fixture.name), fixture.customers.Names());
}

// The marked controller's own dataset is put in edit by the program: the
// loop's idle moment reloads nothing (the edit would be given up); once it
// is cancelled, the next action lists every record.
TEST(DBDataPartWayLoadTest, AnOpenEditKeepsTheReloadWaitingUntilItEnds) {
  GoIdle();
  for (const bool keyed : {true, false}) {
    SCOPED_TRACE(keyed ? "keyed" : "by moves");
    TCustomersGrid fixture(keyed);
    fixture.customers.bad_name = "Kunde 4";
    EXPECT_THROW(kPartWayLoads[1].run(fixture.customers), std::bad_alloc);
    fixture.customers.cds.First();
    fixture.customers.cds.Edit();
    fixture.customers.name->SetAsString("Kunde 1x");
    fixture.grid.TakeLoads();

    GoIdle();
    EXPECT_EQ(fixture.customers.cds.State(), dsEdit) << "the edit stays open";
    EXPECT_EQ(fixture.customers.name->AsString(), "Kunde 1x");
    EXPECT_EQ(fixture.grid.TakeLoads(), 0);
    EXPECT_TRUE(fixture.grid.LoadEndedPartWay());

    fixture.customers.cds.Cancel();
    fixture.grid.GotoFirst();
    EXPECT_FALSE(fixture.grid.LoadEndedPartWay());
    EXPECT_EQ(fixture.grid.Column(fixture.name), (Names{"Kunde 1", "Kunde 2", "Kunde 3", "Kunde 4", "Kunde 5"}));
  }
}

// A detail clone's load of customer 1's lines ends part-way; its reload
// waits while its master's dataset is in edit, and follows the program's
// next action on the clone once the edit is posted.
TEST(DBDataPartWayLoadTest, ADetailsPartWayLoadReloadsAtTheNextActionOnceItsMasterRests) {
  GoIdle();
  for (const bool master_edit : {false, true}) {
    SCOPED_TRACE(master_edit ? "while the master edits" : "the master at rest");
    TCustomersGrid master(true);
    db_data_test::TOrderLinesDetail detail;
    TFailingRecords& lines = detail.lines;
    RunOutOfMemoryAtTheBadRecord(lines);
    lines.cds.First();
    detail.Bind(master.grid);
    lines.bad_name = "Zeile 1.2";
    lines.armed = true;

    EXPECT_THROW(detail.clone.SetMasterRelation(detail.relation, 0), std::bad_alloc);
    EXPECT_TRUE(detail.clone.LoadEndedPartWay());
    EXPECT_EQ(detail.clone.Column(detail.line_name), (Names{"Zeile 1.1"}));
    EXPECT_EQ(detail.clone.GetRowCount(), detail.clone.GetRecordCount());

    if (master_edit) {
      master.customers.cds.First();
      master.customers.cds.Edit();
      detail.clone.GotoFirst();
      GoIdle();
      EXPECT_TRUE(detail.clone.LoadEndedPartWay()) << "no reload under the master's edit";
      EXPECT_EQ(detail.clone.Column(detail.line_name), (Names{"Zeile 1.1"}));
      master.customers.name->SetAsString("Kunde 1a");
      master.customers.cds.Post();
    }
    detail.clone.GotoFirst();
    EXPECT_FALSE(detail.clone.LoadEndedPartWay());
    EXPECT_EQ(detail.clone.Column(detail.line_name), (Names{"Zeile 1.1", "Zeile 1.2", "Zeile 1.3"}));
  }
}

}  // namespace db_data_part_way_load_test
