// A field, dataset or data source freed while it still has something to
// tell runs the program's handlers from its destructor; one that raises
// is reported once and ends nothing, and what goes leaves no list behind.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/data_link.h"
#include "platform/rtl/exceptions.h"
#include "tests/platform/db/file_list.h"
#include "tests/support/reported_errors.h"

namespace destructor_handlers_test {

using db_test::TFileList;

// A link whose owner fails to follow its dataset's state.
class TFailingLink : public TDataLink {
 protected:
  // Raises only once the link is inactive, so linking to an open dataset passes quietly and the
  // error comes when the source goes away.
  void ActiveChanged() override {
    if (!Active())
      throw Exception("Verknüpfung gestört");
  }
};

// One row of the test: `free` arms and frees, `error` is what must then have been reported, and
// `check` looks at the objects left over.
struct TFreeingCase {
  const char* name;
  // Arms a handler of `list` that raises `error` and frees what the case
  // frees; `link` may be linked to the list's source.
  std::function<void(TFileList& list, TFailingLink& link)> free;
  // The whole expected report, since the test compares it with the complete list of messages: a
  // second report fails as surely as a missing one.
  std::string error;
  // What is left is whole.
  std::function<void(TFileList& list, TFailingLink& link)> check;
};

// The fixture outlives the locals of the test body, so `reported_` is still there while the list
// and the link are destroyed.
class DestructorHandlersTest : public ::testing::TestWithParam<TFreeingCase> {
 protected:
  test_support::TReportedErrors reported_;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TFreeingCase; without it a failing row would be printed as raw bytes.
void PrintTo(const TFreeingCase& freeing, std::ostream* out) { *out << freeing.name; }

// No row expects a throw from `free`: the error has to end up in `reported_`, because an exception
// leaving a destructor that is noexcept by default would terminate the whole test program.
TEST_P(DestructorHandlersTest, TheHandlersErrorIsReportedOnceAndNothingFreedIsKept) {
  TFileList list;
  list.AddRows(3);
  TFailingLink link;
  GetParam().free(list, link);
  // Compared before `check` runs, so that the messages are those of the freeing alone and not of
  // the closing or reading done afterwards.
  EXPECT_EQ(reported_.Messages(), std::vector<std::string>{GetParam().error});
  GetParam().check(list, link);
}

INSTANTIATE_TEST_SUITE_P(
    Frees, DestructorHandlersTest,
    ::testing::Values(TFreeingCase{"a field of an open dataset whose BeforeClose raises",
                                   [](TFileList& list, TFailingLink&) {
                                     list.cds->BeforeClose = [](TDataSet*) { throw Exception("Schließen abgelehnt"); };
                                     // The exchange empties the list's pointer before the
                                     // destructor starts, so nothing that runs during or after the
                                     // delete finds the address of a freed field there. The other
                                     // rows free their object in the same way.
                                     delete std::exchange(list.groesse, nullptr);
                                   },
                                   "Schließen abgelehnt",
                                   [](TFileList& list, TFailingLink&) {
                                     EXPECT_EQ(list.cds->FindField("Groesse"), nullptr)
                                         << "no list keeps the freed field";
                                     EXPECT_EQ(list.cds->Fields().Count(), 3);
                                     // The handler is still armed after the freeing. Left in
                                     // place, it would raise again out of the plain Close below,
                                     // this time into the test.
                                     list.cds->BeforeClose = nullptr;
                                     list.cds->Close();
                                     EXPECT_FALSE(list.cds->Active());
                                   }},
                      TFreeingCase{"a dataset whose BeforeClose raises",
                                   [](TFileList& list, TFailingLink&) {
                                     list.cds->BeforeClose = [](TDataSet*) { throw Exception("Schließen abgelehnt"); };
                                     delete std::exchange(list.cds, nullptr);
                                   },
                                   "Schließen abgelehnt",
                                   [](TFileList& list, TFailingLink&) {
                                     // The source outlives its dataset here, so it must have let
                                     // go of the pointer and report the state of a source without
                                     // one.
                                     EXPECT_EQ(list.source->DataSet(), nullptr);
                                     EXPECT_EQ(list.source->State(), dsInactive);
                                   }},
                      TFreeingCase{"a dataset whose source's OnStateChange raises",
                                   [](TFileList& list, TFailingLink&) {
                                     // Raises on whatever state change it is told of, yet one
                                     // message is expected for the whole destruction.
                                     list.source->OnStateChange = [](TObject*) {
                                       throw Exception("Zustand abgelehnt");
                                     };
                                     delete std::exchange(list.cds, nullptr);
                                   },
                                   "Zustand abgelehnt",
                                   [](TFileList& list, TFailingLink&) { EXPECT_EQ(list.source->DataSet(), nullptr); }},
                      TFreeingCase{"a data source whose link's owner fails to follow",
                                   [](TFileList& list, TFailingLink& link) {
                                     // This row alone connects the link. In the others it has no
                                     // source, so its ActiveChanged cannot add a second error to
                                     // the report.
                                     link.SetDataSource(list.source);
                                     // Shows that the link followed the open dataset without
                                     // raising, which leaves the delete as the only cause of the
                                     // reported error.
                                     ASSERT_TRUE(link.Active());
                                     delete std::exchange(list.source, nullptr);
                                   },
                                   "Verknüpfung gestört",
                                   [](TFileList& list, TFailingLink& link) {
                                     EXPECT_EQ(link.DataSource(), nullptr);
                                     EXPECT_TRUE(list.cds->Active()) << "the dataset goes on";
                                   }}));

}  // namespace destructor_handlers_test
