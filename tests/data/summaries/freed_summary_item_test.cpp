// A summary item, a summary group or a group's link freed while the
// controller shows its groups leaves its collection before the controller
// hears of it: the summary it recalculates then meets the collection
// without it, and a handler that raises there is reported once, never
// ending the process from the destructor.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/storage/data_utils.h"
#include "data/summaries/data_summary.h"
#include "platform/rtl/exceptions.h"
#include "tests/data/data_controller_test_grid.h"
#include "tests/support/reported_errors.h"

namespace freed_summary_item_test {

using data_controller_test::TTestGrid;

// Customers grouped by name, with a sum of their amounts per group.
class TGroupedGrid : public TTestGrid {
 public:
  TGroupedGrid() {
    name = AddColumn("Name", lxValueTypeClass<TlxStringValueType>());
    amount = AddColumn("Betrag", lxValueTypeClass<TlxIntegerValueType>());
    AddRows({{"a", 5}, {"b", 1}, {"c", 3}});
    Groups().ChangeGroupIndex(name, 0);
  }
  int32_t name = 0;
  int32_t amount = 0;
};

// The sum of the amounts for the groups of names, given by a summary group
// with a sorted item, as the grid's summary groups are made.
TlxDataSummaryGroup* SummaryGroupOfNames(TGroupedGrid& grid) {
  TlxDataSummaryGroup* group = grid.Summary().SummaryGroups().AddGroup();
  group->Links().AddLink()->SetLinkedItem(grid.GetItem(grid.name));
  group->SummaryItems().AddItem(grid.GetItem(grid.amount), spGroup, skSum, "")->SetSorted(true);
  return group;
}

struct TFreedCase {
  const char* name;
  // Sets up what the case frees and returns it with the collection it
  // belongs to.
  std::function<std::pair<TCollectionItem*, TCollection*>(TGroupedGrid& grid)> prepare;
};

void PrintTo(const TFreedCase& freed, std::ostream* out) { *out << freed.name; }

class FreedSummaryItemTest : public ::testing::TestWithParam<TFreedCase> {
 protected:
  test_support::TReportedErrors reported_;
};

TEST_P(FreedSummaryItemTest, LeavesItsCollectionBeforeTheSummaryIsRecalculated) {
  TGroupedGrid grid;
  const auto [freed, collection] = GetParam().prepare(grid);
  const int32_t count_before = collection->Count();
  std::vector<int32_t> counts_seen;
  grid.Summary().OnAfterSummary = [&counts_seen, collection = collection](TlxDataSummary*) {
    counts_seen.push_back(collection->Count());
    throw Exception("Summe abgelehnt");
  };

  delete freed;

  EXPECT_EQ(reported_.Messages(), std::vector<std::string>{"Summe abgelehnt"});
  EXPECT_EQ(counts_seen, std::vector<int32_t>{count_before - 1});
  EXPECT_EQ(collection->Count(), count_before - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Frees, FreedSummaryItemTest,
    ::testing::Values(TFreedCase{"a sorted group item",
                                 [](TGroupedGrid& grid) -> std::pair<TCollectionItem*, TCollection*> {
                                   TlxDataSummaryItems& items = grid.Summary().DefaultGroupSummaryItems();
                                   TlxDataSummaryItem* item =
                                       items.AddItem(grid.GetItem(grid.amount), spGroup, skSum, "");
                                   item->SetSorted(true);
                                   return {item, &items};
                                 }},
                      TFreedCase{"a footer item",
                                 [](TGroupedGrid& grid) -> std::pair<TCollectionItem*, TCollection*> {
                                   TlxDataSummaryItems& items = grid.Summary().FooterSummaryItems();
                                   return {items.AddItem(grid.GetItem(grid.amount), spFooter, skSum, ""), &items};
                                 }},
                      TFreedCase{"a summary group with a sorted item",
                                 [](TGroupedGrid& grid) -> std::pair<TCollectionItem*, TCollection*> {
                                   return {SummaryGroupOfNames(grid), &grid.Summary().SummaryGroups()};
                                 }},
                      TFreedCase{"the link of a summary group with a sorted item",
                                 [](TGroupedGrid& grid) -> std::pair<TCollectionItem*, TCollection*> {
                                   TlxDataSummaryGroup* group = SummaryGroupOfNames(grid);
                                   return {group->Links().LinkAt(0), &group->Links()};
                                 }}));

}  // namespace freed_summary_item_test
