// A cell's custom draw, a program handler the grid's paint calls, changes
// the customers (posts another customer's name, deletes another customer,
// refreshes them): the paint goes on over the rows it began with, the
// customers' reload waits for the loop's idle moment, and then the grid
// lists the dataset's customers. Without the wait the reload freed the row
// view infos under the paint; the system swallows a crash inside a paint,
// leaving the layout the paint was in as the current one.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grid/record_view/grid_records_win.h"
#include "grid/record_view/table_cells_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "tests/grid/table_view/grid_failed_read_fixture_win.h"
#include "tests/support/message_pump.h"

namespace grid_paint_handler_acts_win_test {

using grid_failed_read::FailedReadGridTest;
using Names = std::vector<std::string>;

class PaintHandlerActsTest : public FailedReadGridTest {};

struct TCustomersChange {
  const char* what;
  void (*change)(db_test::TFailingRecords& customers);
};

const TCustomersChange kChanges[] = {
    {"posts another customer's name",
     [](db_test::TFailingRecords& customers) {
       customers.cds.Locate("Nr", Variant(4), {});
       customers.cds.Edit();
       customers.name->SetAsString("Umbenannt");
       customers.cds.Post();
     }},
    {"deletes another customer",
     [](db_test::TFailingRecords& customers) {
       customers.cds.Locate("Nr", Variant(4), {});
       customers.cds.Delete();
     }},
    {"refreshes the customers", [](db_test::TFailingRecords& customers) { customers.cds.Refresh(); }},
};

// The names the dataset holds, in its order, read without moving its
// cursor.
Names StoredNames(db_test::TFailingRecords& customers) {
  Names names;
  TDataSet& dataset = customers.cds;
  for (int32_t position = 0; position < dataset.DisplayCount(); ++position) {
    dataset.SelectDisplayRecord(position);
    names.push_back(customers.name->AsString());
  }
  dataset.SelectDisplayRecord(dataset.DisplayCursor());
  return names;
}

TEST_F(PaintHandlerActsTest, ACellsCustomDrawThatChangesTheCustomersPaintsOnAndTheListFollowsAtRest) {
  for (const TCustomersChange& change : kChanges) {
    SCOPED_TRACE(std::string("the custom draw ") + change.what);
    int calls = 0;
    view_->OnCustomDrawCell = [&](TlxCustomGridTableView*, TlxCanvas*, TlxGridTableDataCellViewInfo*, bool&) {
      if (++calls == 1)
        change.change(*customers_);
    };

    const Names errors = ErrorsOf([this] { Repaint(); });
    view_->OnCustomDrawCell = nullptr;

    EXPECT_GE(calls, 1) << "the paint calls the custom draw";
    EXPECT_EQ(errors, Names());
    EXPECT_EQ(TlxGridLayoutReads::Current(), nullptr) << "no layout is left over a paint that went wrong";
    Repaint();
    EXPECT_EQ(MasterNames(), StoredNames(*customers_)) << "at rest the grid lists the dataset's customers";
    ExpectRowsReadable(*view_->DataController(), change.what);
  }
}

}  // namespace grid_paint_handler_acts_win_test
