// A dataset-bound controller whose dataset the program closes from a
// handler of the controller's own write or post (the field's OnValidate,
// OnCalcFields, the dataset's BeforePost):
// the caller meets the closed dataset's error (or the handler's own), the
// controller shows no record of the closed dataset and edits none, a view
// that reads its editor's value when told of the close reads nothing and
// raises nothing, and a dataset made anew is listed whole.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "tests/data/db/db_data_test_grid.h"
#include "tests/platform/db/failing_records.h"

namespace db_data_closed_inside_write_test {

using db_data_test::TTestDBGrid;
using db_test::TFailingRecords;
using Names = std::vector<std::string>;

constexpr char kClosedDataSetError[] = "cdsKunden: Dieser Vorgang ist bei einer geschlossenen Datenmenge nicht möglich";
constexpr char kHandlersError[] = "Kunde gesperrt";

// Three customers in a controller with the columns "Nr", "Name" and the
// calculated "Anzeige", keyed by "Nr" or found by the cursor's moves.
struct TCustomersGrid {
  explicit TCustomersGrid(bool keyed) {
    customers.cds.SetName("cdsKunden");
    customers.AddCustomers(3);
    grid.sortkey = grid.AddColumn("Nr");
    name = grid.AddColumn("Name");
    anzeige = grid.AddColumn("Anzeige");
    if (keyed)
      grid.SetKeyFieldNames("Nr");
    grid.SetDataSource(&customers.source);
    // As the grid's in-place editor does, the view reads the editor's
    // value again at each change it is told of, the close among them.
    grid.OnUpdateControl = [this](TlxUpdateControlInfo&) {
      try {
        (void)grid.GetEditingValue(name);
      } catch (const std::exception& error) {
        view_errors.push_back(error.what());
      }
    };
    const TDataSetNotifyEvent calc = customers.cds.OnCalcFields;
    customers.cds.OnCalcFields = [this, calc](TDataSet* dataset) {
      calc(dataset);
      if (armed_calc)
        Act();
    };
  }

  // The program's action, once: the close, then its own error with
  // `raise`.
  void Act() {
    armed_calc = false;
    if (acted)
      return;
    acted = true;
    customers.cds.Close();
    if (raise)
      throw Exception(kHandlersError);
  }

  // The focused customer's name typed in and posted, as the grid's editor
  // does; what the caller met.
  std::string TypeNameAndPost() {
    try {
      grid.ChangeFocusedRowIndex(1);
      grid.Edit();
      grid.SetEditingValue(name, Variant("Neu"));
      grid.Post();
    } catch (const std::exception& error) {
      return error.what();
    }
    return std::string();
  }

  TFailingRecords customers;
  TTestDBGrid grid;
  int32_t name = -1;
  int32_t anzeige = -1;
  Names view_errors;
  bool armed_calc = false;
  bool acted = false;
  bool raise = false;
};

struct TClosingHandler {
  const char* name;
  void (*arm)(TCustomersGrid& fixture);
};

void PrintTo(const TClosingHandler& handler, std::ostream* out) { *out << handler.name; }

const TClosingHandler kHandlers[] = {
    {"the field's OnValidate",
     [](TCustomersGrid& fixture) { fixture.customers.name->OnValidate = [&fixture](TField*) { fixture.Act(); }; }},
    {"OnCalcFields as the value is written",
     [](TCustomersGrid& fixture) {
       fixture.customers.name->OnValidate = [&fixture](TField*) { fixture.armed_calc = true; };
     }},
    {"the dataset's BeforePost",
     [](TCustomersGrid& fixture) { fixture.customers.cds.BeforePost = [&fixture](TDataSet*) { fixture.Act(); }; }},
    {"OnCalcFields as the posted record is read",
     [](TCustomersGrid& fixture) {
       fixture.customers.cds.BeforePost = [&fixture](TDataSet*) { fixture.armed_calc = true; };
     }},
};

class DBDataClosedInsideWriteTest : public ::testing::TestWithParam<TClosingHandler> {};

TEST_P(DBDataClosedInsideWriteTest, TheCallerMeetsTheErrorAndTheControllerFollowsTheClosedDataset) {
  for (const bool keyed : {false, true})
    for (const bool raise : {false, true}) {
      SCOPED_TRACE(std::string(keyed ? "keyed" : "not keyed") + (raise ? ", raising after the close" : ""));
      TCustomersGrid fixture(keyed);
      fixture.raise = raise;
      GetParam().arm(fixture);
      const std::string error = fixture.TypeNameAndPost();
      ASSERT_TRUE(fixture.acted) << "the handler never closed the dataset";
      EXPECT_EQ(error, raise ? kHandlersError : kClosedDataSetError);
      EXPECT_EQ(fixture.view_errors, Names{}) << "the close raises nothing of the view's";
      EXPECT_FALSE(fixture.customers.cds.Active());
      EXPECT_FALSE(fixture.grid.IsEditing());
      EXPECT_EQ(fixture.grid.GetRecordCount(), 0);

      // The program makes the dataset anew: the controller lists it whole
      // and edits it as before.
      fixture.customers.name->OnValidate = nullptr;
      fixture.customers.cds.BeforePost = nullptr;
      fixture.customers.cds.CreateDataSet();
      fixture.customers.AddCustomers(3);
      EXPECT_EQ(fixture.grid.Column(fixture.name), (Names{"Kunde 1", "Kunde 2", "Kunde 3"}));
      EXPECT_EQ(fixture.grid.Column(fixture.anzeige), (Names{"[Kunde 1]", "[Kunde 2]", "[Kunde 3]"}));
      EXPECT_EQ(fixture.TypeNameAndPost(), "");
      EXPECT_EQ(fixture.grid.Column(fixture.name), (Names{"Kunde 1", "Neu", "Kunde 3"}));
      EXPECT_EQ(fixture.customers.Names(), (Names{"Kunde 1", "Neu", "Kunde 3"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Handlers, DBDataClosedInsideWriteTest, ::testing::ValuesIn(kHandlers));

}  // namespace db_data_closed_inside_write_test
