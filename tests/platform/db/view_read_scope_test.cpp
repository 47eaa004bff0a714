// A view's read of the records it shows (TDataSetViewReadScope): the calls
// made inside it are the program's code of a load, a load begun inside it
// moves as its own, and a dataset a handler frees inside it is left alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/db/client_data_set.h"
#include "platform/db/data_set_load_scope.h"
#include "platform/db/db_errors.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/refusal_watch.h"
#include "tests/platform/db/failing_records.h"

namespace {

using db_test::TFailingRecords;

const std::string kMoveRefused = "Die Ansicht liest gerade die Datensätze; Bewegen ist erst danach möglich.";

std::string NextRefusal(TDataSet& dataset) {
  try {
    dataset.Next();
  } catch (const EDatabaseError& error) {
    return error.Message();
  }
  return "";
}

TEST(ViewReadScopeTest, ReadsRefuseTheMovesOfTheirCodeUntilTheOutermostEnds) {
  TFailingRecords records;
  records.AddCustomers(4);
  {
    const TDataSetViewReadScope outer(records.cds);
    {
      const TDataSetViewReadScope inner(records.cds);
      EXPECT_EQ(NextRefusal(records.cds), kMoveRefused);
    }
    EXPECT_EQ(NextRefusal(records.cds), kMoveRefused) << "the outer read still under way";
    {
      const TDataSetLoadScope own_load(records.cds);
      EXPECT_EQ(NextRefusal(records.cds), "") << "a load begun inside the read moves as its own";
    }
    EXPECT_EQ(NextRefusal(records.cds), kMoveRefused) << "after the load, the read's calls are refused again";
    EXPECT_EQ(records.name->AsString(), "Kunde 2");
  }
  EXPECT_EQ(NextRefusal(records.cds), "");
  EXPECT_EQ(records.name->AsString(), "Kunde 3");

  const TDataSetViewReadScope counting_nowhere;
  EXPECT_EQ(NextRefusal(records.cds), "") << "an empty read holds nothing";
}

// A handler frees the dataset, and the controller that kept its watch for
// its views' reads, in the middle of the reads: they end on the watch,
// which waits for them (AddressSanitizer tells a write into a freed block).
TEST(ViewReadScopeTest, ReadsEndOnTheWatchOfADatasetFreedInsideThem) {
  for (const bool kept_by_a_controller : {false, true}) {
    SCOPED_TRACE(kept_by_a_controller ? "kept by a controller" : "the dataset's alone");
    auto dataset = std::make_unique<TClientDataSet>(nullptr);
    auto* nr = new TIntegerField(dataset.get());
    nr->SetFieldName("Nr");
    nr->SetDataSet(dataset.get());
    dataset->CreateDataSet();
    auto controllers_watch = std::make_unique<TSharedRefusalWatch>(dataset->RefusalWatch());
    if (!kept_by_a_controller)
      controllers_watch.reset();
    {
      const TDataSetViewReadScope outer(*dataset);
      const TDataSetViewReadScope inner(*dataset);
      dataset.reset();
      controllers_watch.reset();
    }
    TFailingRecords records;
    records.AddCustomers(2);
    EXPECT_EQ(NextRefusal(records.cds), "") << "another dataset knows no read";
  }
}

}  // namespace
