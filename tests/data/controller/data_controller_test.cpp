/*
 * Checks the controller's main work on records: sorting, filtering, focus, edits, deletes,
 * selection, bookmarks, change reports, listeners, and being freed by its own handlers. Many tests
 * share a grid of five records and judge an act by the grid's log, which is emptied just before
 * it. An entry such as "data 0 1 4" gives the kind of change, the item and the record; the kinds
 * run from 0 for a value to 4 for everything. Row indexes follow the view and record indexes the
 * storage, and the two part once the grid is sorted, filtered or grouped.
 */
#include "data/controller/data_controller.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/controller/data_filter_criteria.h"
#include "platform/rtl/locale.h"
#include "tests/data/data_controller_test_grid.h"
#include "tests/support/broken_invariants.h"

namespace {

using data_controller_test::TFileGrid;
using data_controller_test::TTestGrid;

using Rows = std::vector<std::vector<Variant>>;
using Texts = std::vector<std::string>;
using Records = std::vector<int32_t>;

// Holds c, a, b, a, d as records 0 to 4 with sizes 3, 1, 2, 1, 4. Records 1 and 3 are equal on
// purpose, so that the order of ties can be checked.
class DataControllerTest : public testing::Test {
 protected:
  DataControllerTest() {
    grid.AddRows({{"c", 3}, {"a", 1}, {"b", 2}, {"a", 1}, {"d", 4}});
    // Adding the rows wrote reports of its own; without this they would stand before those of the
    // test.
    grid.log.clear();
  }

  // Adds one condition under the filter's root and turns the filter on. The changes scope closes
  // with the function, so the filter is in force when the call returns. A second call would add a
  // further condition beside the first.
  void AddFilter(int32_t item, TlxFilterOperatorKind kind, const Variant& value) {
    TlxDataFilterCriteria& filter = grid.Filter();
    TlxFilterChangesScope changes(filter);
    filter.AddItem(&filter.Root(), grid.columns[static_cast<size_t>(item)].get(), kind, value, VarToStr(value));
    filter.SetActive(true);
  }

  TFileGrid grid;
};

TEST_F(DataControllerTest, PrintRunReadsEveryRowInViewOrderWithOneNotificationSet) {
  int32_t filter_calls = 0;
  grid.SetOnFilterRecord([&](TlxCustomDataController*, int32_t, bool& accept) {
    ++filter_calls;
    accept = true;
  });
  // Setting the handler may already have run the filter, so the count starts here.
  filter_calls = 0;
  grid.log.clear();
  grid.BeginUpdate();
  grid.BeginUpdate();
  grid.ChangeSortOrder(grid.datei, soAscending);
  // A value change joins the sort change in the same bracket; both must come out of one pass and
  // one set of reports.
  grid.SetValue(4, grid.groesse, Variant(40));
  grid.EndUpdate();  // inner: nothing happens yet
  EXPECT_TRUE(grid.log.empty());
  EXPECT_EQ(filter_calls, 0);
  // The outer bracket is still open. The filter count taken after its end covers these reads too,
  // so reading and closing together may cost no more than one pass over the five records.
  const int32_t count = grid.GetRecordCount();
  std::vector<std::string> names;
  grid.ForEachRow(
      false, [&](int32_t, const TlxRowInfo& info) { names.push_back(VarToStr(grid.GetRowValue(info, grid.datei))); });
  grid.EndUpdate();
  EXPECT_EQ(count, 5);
  // One pipeline pass: every record filtered once.
  EXPECT_EQ(filter_calls, 5);
  EXPECT_EQ(grid.Column(grid.datei), (Texts{"a", "a", "b", "c", "d"}));
  // The data change, item 1 of record 4, is told before the sorting, and neither is told twice
  // although two brackets were open.
  EXPECT_EQ(grid.log, (Texts{"data 0 1 4", "OnDataChanged", "OnSortingChanged"}));
}

TEST_F(DataControllerTest, AStrayEndUpdateIsCaughtInATestBuild) {
  // A build without the checks does not throw, so there is nothing to expect here.
  if (!kInvariantChecksActive)
    GTEST_SKIP() << "a release build lets a stray end pass";
  EXPECT_THROW(grid.EndUpdate(), EInvariantBroken);
  // The throw must come before the count is lowered; at -1 the next bracket would not hold
  // anything back.
  EXPECT_EQ(grid.GetLockCount(), 0);
}

// A stray EndUpdate once drove the lock count to -1, after which every
// bracket ended one level too early and changes were told one by one. A
// release build ignores it and keeps batching.
TEST_F(DataControllerTest, AfterAStrayEndUpdateABracketStillBatchesItsChanges) {
  {
    // The scope covers this block alone, so the bracket below runs under the build's usual checks.
    test_support::ScopedReleaseInvariants release;
    grid.EndUpdate();
    EXPECT_EQ(release.Count(), test_support::ExpectedBrokenInvariants(1));
  }
  EXPECT_EQ(grid.GetLockCount(), 0);
  grid.log.clear();
  grid.BeginUpdate();
  grid.ChangeSortOrder(grid.datei, soAscending);
  grid.SetValue(4, grid.groesse, Variant(40));
  EXPECT_TRUE(grid.log.empty()) << "the bracket holds the changes back";
  grid.EndUpdate();
  EXPECT_EQ(grid.log, (Texts{"data 0 1 4", "OnDataChanged", "OnSortingChanged"}));
}

// A controller whose owner brackets its own updates around the
// controller's, as the grid's view does.
class TOwnedGrid : public TFileGrid {
 public:
  // The owner's bracket opens before the controller's and closes after it, so the controller's
  // reports fall inside the owner's bracket.
  void BeginUpdateWithOwner() override {
    ++owner_brackets;
    TFileGrid::BeginUpdateWithOwner();
  }
  void EndUpdateWithOwner() override {
    TFileGrid::EndUpdateWithOwner();
    --owner_brackets;
  }
  // Opens less closes. It may go below zero, which is how an end without its own begin shows.
  int owner_brackets = 0;
};

// An EndUpdate that closes a BeginUpdateWithOwner closes the controller's
// bracket but leaves the owner's open; each end must close its own kind.
TEST(DataControllerBrackets, AnEndOfTheWrongKindIsCaughtAndTheReleasePathGoesOn) {
  struct Case {
    const char* name;
    std::function<void(TOwnedGrid&)> open_and_close;
    // How many ends of the wrong kind the case holds.
    int broken;
    int owner_brackets_left;
  };
  // In the second case the owner count goes to 1 and EndUpdate does not touch it, so 1 is left. In
  // the third BeginUpdate leaves it at 0 and EndUpdateWithOwner lowers it to -1.
  const Case cases[] = {
      {"each end its own kind",
       [](TOwnedGrid& g) {
         g.BeginUpdateWithOwner();
         g.BeginUpdate();
         g.EndUpdate();
         g.EndUpdateWithOwner();
       },
       0, 0},
      {"EndUpdate after BeginUpdateWithOwner",
       [](TOwnedGrid& g) {
         g.BeginUpdateWithOwner();
         g.EndUpdate();
       },
       1, 1},
      {"EndUpdateWithOwner after BeginUpdate",
       [](TOwnedGrid& g) {
         g.BeginUpdate();
         g.EndUpdateWithOwner();
       },
       1, -1},
  };
  for (const Case& c : cases) {
    TOwnedGrid g;
    g.AddRows({{"b", 2}, {"a", 1}});
    // Without this scope a checking build would throw at the wrong end, and the state after it
    // could not be looked at.
    test_support::ScopedReleaseInvariants release;
    c.open_and_close(g);
    EXPECT_EQ(release.Count(), test_support::ExpectedBrokenInvariants(c.broken)) << c.name;
    EXPECT_EQ(g.owner_brackets, c.owner_brackets_left) << c.name;
    // Release builds close the controller's bracket all the same: changes
    // are told again at once.
    EXPECT_EQ(g.GetLockCount(), 0) << c.name;
    g.log.clear();
    g.ChangeSortOrder(g.datei, soAscending);
    EXPECT_EQ(g.Column(g.datei), (Texts{"a", "b"})) << c.name;
    EXPECT_FALSE(g.log.empty()) << c.name;
  }
}

TEST_F(DataControllerTest, SortingAndUnsortingKeepStorageOrderForEqualRecords) {
  struct Case {
    TlxDataSortOrder order;
    Records records;
  };
  // The loop works on one grid, so soNone has to undo the descending sort before it. By size the
  // records are 1 and 3 (1), 2 (2), 0 (3), 4 (4); turned round, 1 still stands before 3.
  const Case cases[] = {
      {soAscending, {1, 3, 2, 0, 4}},
      {soDescending, {4, 0, 2, 1, 3}},  // the record-index tie-break is not negated
      {soNone, {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    grid.ChangeSortOrder(grid.groesse, c.order);
    EXPECT_EQ(grid.RecordOrder(), c.records) << int(c.order);
  }
}

TEST_F(DataControllerTest, ChangeSortOrderWithTheSameOrderDoesNothing) {
  grid.ChangeSortOrder(grid.datei, soAscending);
  grid.log.clear();
  grid.ChangeFocusedRowIndex(1);
  grid.Edit();
  // Leaves an edit pending. A call that took the equal order for a change would post it, and
  // IsEditing below would be false.
  grid.SetEditingValue(grid.groesse, Variant(9));
  grid.log.clear();
  grid.ChangeSortOrder(grid.datei, soAscending);
  EXPECT_TRUE(grid.log.empty());
  EXPECT_TRUE(grid.IsEditing());  // the pending edit was not posted
}

// The sort entry points decide whether the sorting changed: one that
// changes it posts a pending edit and is told once; one that leaves it as
// it was neither posts nor tells.
TEST_F(DataControllerTest, OnlyASortEntryPointThatChangesTheSortingPostsAndTells) {
  struct Case {
    const char* name;
    std::function<void(TFileGrid&)> change;
    bool changes_sorting;
  };
  // The set-up sorts by datei and then by groesse, so groesse has sort index 1. Moving it to 0 is
  // a change; 7 lies past the last index and leaves it where it is.
  const Case cases[] = {
      {"a new sort order", [](TFileGrid& g) { g.ChangeSortOrder(g.groesse, soDescending); }, true},
      {"a sort index moved", [](TFileGrid& g) { g.ChangeSortIndex(g.groesse, 0); }, true},
      {"a sort index kept", [](TFileGrid& g) { g.ChangeSortIndex(g.groesse, 7); }, false},
      {"sorting cleared", [](TFileGrid& g) { g.ClearSorting(false); }, true},
      {"no sorting cleared", [](TFileGrid& g) { g.ClearSorting(false); }, false},
  };
  for (const Case& c : cases) {
    TFileGrid g;
    g.AddRows({{"c", 3}, {"a", 1}, {"b", 2}});
    // This one case starts unsorted, so that ClearSorting has nothing to clear.
    if (std::string(c.name) != "no sorting cleared") {
      g.ChangeSortOrder(g.datei, soAscending);
      g.ChangeSortOrder(g.groesse, soAscending);
    }
    g.ChangeFocusedRowIndex(1);
    g.Edit();
    // An ASSERT, because without a pending edit the check on IsEditing below would say nothing.
    ASSERT_TRUE(g.SetEditingValue(g.groesse, Variant(9))) << c.name;
    g.log.clear();
    c.change(g);
    const auto told = std::count(g.log.begin(), g.log.end(), "OnSortingChanged");
    EXPECT_EQ(told, c.changes_sorting ? 1 : 0) << c.name;
    EXPECT_EQ(g.IsEditing(), !c.changes_sorting) << c.name << ": a pending edit is posted only for a change";
  }
}

TEST_F(DataControllerTest, FocusFollowsItsRecordThroughSortAndFilter) {
  grid.ChangeFocusedRowIndex(4);  // "d", record 4
  ASSERT_EQ(grid.FocusedRecordIndex(), 4);
  grid.ChangeSortOrder(grid.datei, soDescending);
  // Descending by name puts "d" first: the focused row goes from 4 to 0 while the record stays 4.
  EXPECT_EQ(grid.FocusedRowIndex(), 0);
  EXPECT_EQ(grid.FocusedRecordIndex(), 4);
  grid.log.clear();
  AddFilter(grid.groesse, fokLess, Variant(3));  // hides "d"
  // Sizes below 3 leave "b" and the two "a"; the descending sort by name still holds, and the
  // equal names keep record order.
  EXPECT_EQ(grid.RecordOrder(), (Records{2, 1, 3}));
  // The focused record went away: the filter change focuses row 0.
  EXPECT_EQ(grid.FocusedRowIndex(), 0);
  EXPECT_EQ(grid.FocusedRecordIndex(), 2);
}

TEST_F(DataControllerTest, EditedRecordIsNeverFilteredOutAndKeepsItsPlace) {
  grid.ChangeSortOrder(grid.groesse, soAscending);
  // Hides record 4 with size 4; the others stand as 1, 3, 2, 0 by size.
  AddFilter(grid.groesse, fokLess, Variant(4));
  ASSERT_EQ(grid.RecordOrder(), (Records{1, 3, 2, 0}));
  grid.ChangeFocusedRowIndex(1);  // record 3
  grid.Edit();
  // 100 breaks the filter and would also sort last, so the refresh puts both the filtering and the
  // place of the edited record to the test.
  ASSERT_TRUE(grid.SetEditingValue(grid.groesse, Variant(100)));
  grid.Refresh();
  EXPECT_EQ(grid.RecordOrder(), (Records{1, 3, 2, 0}));
  grid.Post();
  // Once posted, record 3 is judged like the others: 100 is not below 4, so it goes.
  EXPECT_EQ(grid.RecordOrder(), (Records{1, 2, 0}));
}

TEST_F(DataControllerTest, EditingTheLastRowKeepsItLast) {
  grid.ChangeSortOrder(grid.groesse, soAscending);
  grid.ChangeFocusedRowIndex(4);  // record 4, the last row
  grid.Edit();
  // By size the rows are 1, 3, 2, 0, 4, so the row before the edited one holds record 0. The
  // neighbour lets a rebuild put the edited row back in its place.
  EXPECT_EQ(grid.Provider().PrevNeighbour(), 0);
  // -5 would sort first; during the edit the record must stay last all the same, and it moves to
  // the front once posted.
  grid.SetEditingValue(grid.groesse, Variant(-5));
  grid.Refresh();
  EXPECT_EQ(grid.GetLastRowRecordIndex(), 4);
  grid.Post();
  EXPECT_EQ(grid.RecordOrder().front(), 4);
}

TEST_F(DataControllerTest, InsertingBeforeTheLastRecordKeepsTheNewRowInPlace) {
  grid.ChangeSortOrder(grid.datei, soAscending);
  grid.ChangeFocusedRowIndex(4);  // "d", record 4
  grid.Insert();
  // The new record took index 4; "d" moved on to 5 and is the neighbour.
  EXPECT_EQ(grid.Provider().NextNeighbour(), 5);
  EXPECT_EQ(grid.FocusedRecordIndex(), 4);
  EXPECT_EQ(grid.FocusedRowIndex(), 4);
  // "zz" would sort behind "d", yet the refresh must leave the new record in row 4, before its
  // neighbour.
  grid.SetEditingValue(grid.datei, Variant("zz"));
  grid.Refresh();
  EXPECT_EQ(grid.GetRowInfo(4).RecordIndex, 4);
}

TEST_F(DataControllerTest, InsertPostAndCancel) {
  grid.ChangeFocusedRowIndex(2);
  grid.Insert();
  // The first new record has not been touched, so a second insert must not leave two.
  grid.Insert();  // untouched: still one new record
  EXPECT_EQ(grid.GetRecordCount(), 6);
  grid.log.clear();
  grid.Post();  // untouched and not forced: cancelled
  EXPECT_EQ(grid.GetRecordCount(), 5);
  ASSERT_FALSE(grid.log.empty());
  // Taking the new record away again is told as a change of everything, not as a deletion of kind
  // 3.
  EXPECT_EQ(grid.log.front(), "data 4 -1 -1");

  grid.ChangeFocusedRowIndex(0);
  grid.Edit();
  grid.SetEditingValue(grid.datei, Variant("changed"));
  // A pending value can already be read through GetValue, before any post; Cancel then has to
  // bring "c" back.
  EXPECT_EQ(VarToStr(grid.GetValue(0, grid.datei)), "changed");
  grid.Cancel();
  EXPECT_EQ(VarToStr(grid.GetValue(0, grid.datei)), "c");
  EXPECT_FALSE(grid.IsEditing());
}

TEST_F(DataControllerTest, CancellingAnAppendedRecordFocusesTheNewLastRow) {
  grid.ChangeFocusedRowIndex(4);
  grid.Append();
  // The appended record takes index 5. When it goes, the focus must not stay on a row that is no
  // longer there, so it falls back to row 4.
  ASSERT_EQ(grid.FocusedRecordIndex(), 5);
  grid.Cancel();
  EXPECT_EQ(grid.GetRecordCount(), 5);
  EXPECT_EQ(grid.FocusedRowIndex(), 4);
}

TEST_F(DataControllerTest, ImmediatePostPostsAtOnce) {
  grid.ChangeFocusedRowIndex(0);
  // Setting a value starts the edit by itself; no call to Edit is needed.
  grid.SetEditingValue(grid.groesse, Variant(7));
  EXPECT_TRUE(grid.IsEditing());
  // Closes the first edit before the option changes, so the next value starts from a clean state.
  grid.Post();
  grid.SetOptions(grid.GetOptions() | dcoImmediatePost);
  grid.SetEditingValue(grid.groesse, Variant(8));
  // With dcoImmediatePost the value goes straight to the record and no edit is left open.
  EXPECT_FALSE(grid.IsEditing());
  EXPECT_EQ(grid.GetValue(0, grid.groesse).AsInteger(), 8);
}

TEST_F(DataControllerTest, DeleteFocusedDeletesTheRecordAndFocusesTheNextOne) {
  std::vector<std::string> events;
  grid.OnBeforeDelete = [&](TlxCustomDataController*, int32_t record) {
    events.push_back("before " + std::to_string(record));
  };
  grid.OnAfterDelete = [&](TlxCustomDataController*) { events.push_back("after"); };
  grid.ChangeSortOrder(grid.datei, soAscending);  // a(1) a(3) b(2) c(0) d(4)
  grid.ChangeFocusedRowIndex(2);                  // "b", record 2
  grid.DeleteFocused();
  EXPECT_EQ(events, (Texts{"before 2", "after"}));
  EXPECT_EQ(grid.Column(grid.datei), (Texts{"a", "a", "c", "d"}));
  // The delete renumbers the storage: record 3 becomes 2 and 4 becomes 3. The focus is therefore
  // checked by its row and its text, not by a kept record index.
  EXPECT_EQ(VarToStr(grid.GetValue(grid.FocusedRecordIndex(), grid.datei)), "c");
  EXPECT_EQ(grid.FocusedRowIndex(), 2);
  // The nearest record serves a delete while it runs; a value left over could steer the focus
  // after the next one.
  EXPECT_EQ(grid.NearestRecordIndex(), -1);

  grid.ChangeFocusedRowIndex(3);  // the last row: the previous one takes over
  grid.DeleteFocused();
  // The rows were a, a, c, d. With "d" gone no row follows, so "c" in row 2 gets the focus.
  EXPECT_EQ(VarToStr(grid.GetValue(grid.FocusedRecordIndex(), grid.datei)), "c");
}

TEST_F(DataControllerTest, DeleteWithoutFocusOrSelectionDoesNothing) {
  int32_t events = 0;
  grid.OnBeforeDelete = [&](TlxCustomDataController*, int32_t) { ++events; };
  // No row has been focused yet, so there is no record to delete and the handler must stay silent.
  grid.DeleteFocused();
  grid.SetMultiSelect(true);
  grid.DeleteSelection();
  EXPECT_EQ(events, 0);
  EXPECT_EQ(grid.GetRecordCount(), 5);
}

TEST_F(DataControllerTest, DeletingAListLowersTheNearestRecordByTheRecordsNotAboveIt) {
  // -100 marks "not seen yet", since -1 is a value NearestRecordIndex can really give. Only the
  // first of the deletes is looked at.
  int32_t nearest_seen = -100;
  grid.OnBeforeDelete = [&](TlxCustomDataController* controller, int32_t) {
    if (nearest_seen == -100)
      nearest_seen = controller->NearestRecordIndex();
  };
  grid.AddRows({{"e", 5}, {"f", 6}});
  grid.SetNearestRecordIndex(6);
  // Records 3 and 5 lie below the nearest record 6, and the second 5 counts for nothing, so 6
  // becomes 4. That is where "f" stands after both deletes.
  grid.DeleteRecords({3, 5, 5});
  EXPECT_EQ(nearest_seen, 4);
  EXPECT_EQ(grid.GetRecordCount(), 5);
  EXPECT_EQ(grid.Column(grid.datei), (Texts{"c", "a", "b", "d", "f"}));
}

TEST_F(DataControllerTest, DeleteSelectionDeletesEverySelectedRecord) {
  grid.SetMultiSelect(true);
  // The ends may come in either order: 3 to 1 selects rows 1, 2 and 3.
  grid.SelectRange(3, 1);
  EXPECT_EQ(grid.GetSelectedCount(), 3);
  grid.ChangeFocusedRowIndex(1);
  grid.DeleteSelection();
  EXPECT_EQ(grid.Column(grid.datei), (Texts{"c", "d"}));
  EXPECT_EQ(grid.GetSelectedCount(), 0);
}

TEST_F(DataControllerTest, SingleSelectCountsTheFocusedRow) {
  grid.ChangeFocusedRowIndex(2);
  EXPECT_EQ(grid.GetSelectedCount(), 1);
  grid.log.clear();
  // In single select the count can fall to 0 although row 2 keeps the focus, and the report names
  // that row.
  grid.SetFocusedSelected(false);
  EXPECT_EQ(grid.GetSelectedCount(), 0);
  EXPECT_EQ(grid.log, (Texts{"selection 2"}));
}

// A selection change names the row that held the one selected record, as
// a view repaints it: after a sort, a refilter or a collapse moved that
// record, that is its new row.
TEST(DataControllerSelectionTest, ASelectionChangeNamesTheRowTheSelectedRecordMovedTo) {
  struct TCase {
    const char* name;
    bool grouped;
    const char* selected;
    void (*move)(TFileGrid& grid);
    // The row of the selected record after the move, which the report must name.
    int32_t moved_row;
  };
  // Sorted, the rows are a, a, b, c, d, with "c" in row 3. Sizes above 1 leave c, b, d, with "d"
  // in row 2. Grouped, "d" has its record in row 8, and collapsing "a" takes two rows away, which
  // gives 6.
  const TCase cases[] = {
      {"sorted", false, "c", [](TFileGrid& grid) { grid.ChangeSortOrder(grid.datei, soAscending); }, 3},
      {"refiltered", false, "d",
       [](TFileGrid& grid) {
         TlxDataFilterCriteria& filter = grid.Filter();
         TlxFilterChangesScope changes(filter);
         filter.AddItem(&filter.Root(), grid.columns[static_cast<size_t>(grid.groesse)].get(), fokGreater, Variant(1),
                        "1");
         filter.SetActive(true);
       },
       2},
      {"a group above collapsed", true, "d", [](TFileGrid& grid) { grid.Groups().ChangeExpanding(0, false, false); },
       6},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.name);
    TFileGrid grid;
    grid.AddRows({{"c", 3}, {"a", 1}, {"b", 2}, {"a", 1}, {"d", 4}});
    if (test.grouped) {
      grid.Groups().ChangeGroupIndex(grid.datei, 0);
      grid.Groups().FullExpand();
    }
    grid.SetMultiSelect(true);
    const Texts before = grid.Column(grid.datei);
    // Searches from the end because a group row shows the same text as its records: "d" stands in
    // rows 7 and 8 when grouped, and the record is the later one.
    const auto selected = std::find(before.rbegin(), before.rend(), test.selected);
    // Turns the reverse position into a row index: with nine rows and a hit on the last, 9 - 1
    // gives 8.
    grid.ChangeFocusedRowIndex(static_cast<int32_t>(before.rend() - selected) - 1);
    grid.SelectOnlyFocusedRow();
    test.move(grid);
    ASSERT_EQ(grid.Column(grid.datei)[static_cast<size_t>(test.moved_row)], test.selected);
    // The selection belongs to the record, so it must already be found at the new row before it is
    // taken away there.
    ASSERT_TRUE(grid.IsRowSelected(test.moved_row));

    grid.log.clear();
    grid.ChangeRowSelection(test.moved_row, false);
    EXPECT_EQ(grid.log, (Texts{"selection " + std::to_string(test.moved_row)}));
  }
}

TEST_F(DataControllerTest, NavigationClampsToTheRows) {
  // With no row focused yet, a step back lands on the first row instead of staying at -1.
  grid.GotoPrev();
  EXPECT_EQ(grid.FocusedRowIndex(), 0);
  grid.ChangeFocusedRowIndex(3);
  // Ten rows up from row 3 would be -7; the move stops at 0.
  grid.MoveBy(-10);
  EXPECT_EQ(grid.FocusedRowIndex(), 0);
  grid.GotoLast();
  // A step past the last row stays on it.
  grid.GotoNext();
  EXPECT_EQ(grid.FocusedRowIndex(), 4);
  EXPECT_TRUE(grid.IsEOF());
}

TEST_F(DataControllerTest, FocusChangeNotifiesRowAndRecord) {
  grid.ChangeFocusedRowIndex(1);
  // The entries read old>new. The row is told before the record, and -1 stands for none.
  EXPECT_EQ(grid.log, (Texts{"row -1>1", "record -1>1"}));
}

// Records cut away under the focused row take the row and its record: the
// receivers still show that row focused, so the move off it is told, as a
// move from no row (the row is no row any more) to no row and from the
// record that was focused to none. A focused row that stays keeps its
// place; its record is told again as after every deletion.
TEST(DataControllerFocusTest, CuttingTheFocusedRowAwayTellsTheMoveToNoRecord) {
  struct Case {
    int32_t record_count;
    Texts focus_moves;
    int32_t focused_record;
  };
  // Records are cut from the end: with two left, the focused record 2 is gone; with three, it is
  // the last one that stays.
  const Case cases[] = {
      {0, {"row -1>-1", "record 2>-1"}, -1},
      {2, {"row -1>-1", "record 2>-1"}, -1},
      {3, {"record 2>2"}, 2},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE("records left: " + std::to_string(test.record_count));
    TFileGrid cut;
    cut.AddRows({{"c", 3}, {"a", 1}, {"b", 2}, {"a", 1}, {"d", 4}});
    cut.ChangeFocusedRowIndex(2);
    cut.log.clear();

    cut.SetRecordCount(test.record_count);
    Texts focus_moves;
    // Keeps the focus entries and drops the data reports, which are not the matter here.
    std::copy_if(cut.log.begin(), cut.log.end(), std::back_inserter(focus_moves),
                 [](const std::string& entry) { return entry.starts_with("row ") || entry.starts_with("record "); });
    EXPECT_EQ(focus_moves, test.focus_moves);
    EXPECT_EQ(cut.FocusedRecordIndex(), test.focused_record);
    // The grid is neither sorted nor filtered, so row and record index are equal, also at -1.
    EXPECT_EQ(cut.FocusedRowIndex(), test.focused_record);

    // The next move starts from no row: nothing of the row that went is
    // told twice.
    cut.log.clear();
    cut.ChangeFocusedRowIndex(0);
    // With no records left there is no row 0 to go to, so the log is checked for the other cases
    // alone.
    if (test.record_count > 0) {
      EXPECT_EQ(cut.log, (Texts{"row " + std::to_string(test.focused_record) + ">0",
                                "record " + std::to_string(test.focused_record) + ">0"}));
    }
  }
}

TEST_F(DataControllerTest, BookmarkIsSavedOnceAndClearedByTheFilter) {
  grid.ChangeFocusedRowIndex(4);
  EXPECT_TRUE(grid.SaveBookmark());
  // The bookmark already stands on the focused record, so a second save has nothing to do.
  EXPECT_FALSE(grid.SaveBookmark());
  // Hides "d" with size 4, the bookmarked record, and with it the bookmark.
  AddFilter(grid.groesse, fokLess, Variant(4));
  EXPECT_FALSE(grid.IsBookmarkAvailable());
}

TEST_F(DataControllerTest, BadIndexesRaiseTheirTexts) {
  struct Case {
    std::function<void()> call;
    std::string text;
  };
  // Five records and two columns make 5 and 2 the first indexes past the end. InsertRecord is
  // tried with 6, since it takes the record count itself as a place, just as InsertRecord(0) works
  // on an empty grid.
  const Case cases[] = {
      {[&] { grid.GetValue(5, 0); }, "RecordIndex out of range"},
      {[&] { grid.GetValue(-1, 0); }, "RecordIndex out of range"},
      {[&] { grid.GetValue(0, 2); }, "ItemIndex out of range"},
      {[&] { grid.GetRowInfo(5); }, "RowIndex out of range"},
      {[&] { grid.SetSelectionAnchor(-1); }, "RowIndex out of range"},
      {[&] { grid.InsertRecord(6); }, "RecordIndex out of range"},
      {[&] { grid.ChangeSortOrder(7, soAscending); }, "ItemIndex out of range"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.text;
    } catch (const ElxInvalidDataControllerOperation& error) {
      EXPECT_EQ(error.Message(), c.text);
    }
  }
}

TEST_F(DataControllerTest, RecordCountChanges) {
  // A negative count is taken as 0, so all five records go and a deletion, kind 3, is told.
  grid.SetRecordCount(-5);
  EXPECT_EQ(grid.GetRecordCount(), 0);
  EXPECT_EQ(grid.log.front(), "data 3 -1 -1");
  grid.log.clear();
  // The count is 0 already, so nothing changes and nothing is told.
  grid.SetRecordCount(0);
  EXPECT_TRUE(grid.log.empty());
  EXPECT_EQ(grid.InsertRecord(0), 0);
  EXPECT_EQ(grid.GetRecordCount(), 1);
}

// The pending change never reports less than what happened.
TEST(DataControllerMergeTest, ChangesInOneBracketMergeUpwards) {
  struct Change {
    TlxDataChangeKind kind;
    int32_t item;
    int32_t record;
  };
  struct Case {
    std::vector<Change> changes;
    std::string report;
  };
  // The same cell twice stays a value change. Two items of one record make a record change without
  // an item, and two records make a change of everything. A wider kind is not narrowed again: in
  // the ninth case a return to item 0 still reports item -1. A value without an item counts as a
  // record change, and a record change without a record as everything.
  const Case cases[] = {
      {{{dckValue, 0, 1}, {dckValue, 0, 1}}, "data 0 0 1"},
      {{{dckValue, 0, 1}, {dckValue, 1, 1}}, "data 1 -1 1"},
      {{{dckValue, 0, 1}, {dckValue, 0, 2}}, "data 4 -1 -1"},
      {{{dckValue, -1, 1}}, "data 1 -1 1"},
      {{{dckRecord, -1, -1}}, "data 4 -1 -1"},
      {{{dckAll, -1, -1}, {dckValue, 0, 1}}, "data 4 -1 -1"},
      {{{dckRecord, -1, 1}, {dckValue, 0, 1}, {dckValue, 1, 1}}, "data 1 -1 1"},
      {{{dckValue, 0, 1}, {dckValue, 0, 2}, {dckValue, 1, 2}}, "data 4 -1 -1"},
      {{{dckValue, 0, 1}, {dckValue, 1, 1}, {dckValue, 0, 1}}, "data 1 -1 1"},
      {{{dckAdded, -1, -1}, {dckDeleted, -1, -1}}, "data 4 -1 -1"},
  };
  for (const Case& c : cases) {
    TFileGrid grid;
    grid.AddRows({{"a", 1}, {"b", 2}, {"c", 3}});
    grid.log.clear();
    {
      // The bracket closes with this block, so the merged report is in the log when the checks
      // below read it.
      TUpdateScope update(grid);
      for (const Change& change : c.changes)
        grid.DataChanged(change.kind, change.item, change.record);
    }
    ASSERT_FALSE(grid.log.empty());
    EXPECT_EQ(grid.log.front(), c.report) << c.report;
  }
}

TEST(DataControllerEventsTest, RecordChangedFiresOnlyForValueAndRecordChanges) {
  TFileGrid grid;
  grid.AddRows({{"a", 1}});
  std::vector<std::string> events;
  grid.OnRecordChanged = [&](TlxCustomDataController*, int32_t record, int32_t item) {
    events.push_back(std::to_string(record) + "/" + std::to_string(item));
  };
  grid.SetValue(0, 1, Variant(5));
  // Neither the added nor the deleted record may call OnRecordChanged, so the one event is that of
  // the value: record 0, item 1.
  grid.AppendRecord();
  grid.DeleteRecord(1);
  EXPECT_EQ(events, (Texts{"0/1"}));
}

TEST(DataControllerEventsTest, ADataChangedListenerRemovedByAnEarlierOneIsNotCalled) {
  TFileGrid grid;
  grid.AddRows({{"a", 1}});
  Texts heard;
  TObject first;
  TObject second;
  grid.AddDataChangedListener(&first, [&](TObject*) {
    heard.push_back("first");
    // Takes the second listener out while the round of calls is still running; it must be passed
    // over in this same round, not from the next one on.
    grid.RemoveDataChangedListener(&second);
  });
  grid.AddDataChangedListener(&second, [&](TObject*) { heard.push_back("second"); });
  grid.SetValue(0, 1, Variant(5));
  EXPECT_EQ(heard, (Texts{"first"}));
  // With this one gone as well, the next change finds no listener and the list stays as it was.
  grid.RemoveDataChangedListener(&first);
  grid.SetValue(0, 1, Variant(6));
  EXPECT_EQ(heard, (Texts{"first"}));
}

// One object listening with two methods: removing one method's listener
// leaves the other, whichever was added first.
TEST(DataControllerEventsTest, RemovingAListenerMethodRemovesThatOneOnly) {
  struct TListener : TObject {
    void First(TObject*) { heard.push_back("first"); }
    void Second(TObject*) { heard.push_back("second"); }
    Texts heard;
  };
  TFileGrid grid;
  grid.AddRows({{"a", 1}});
  TListener listener;
  grid.AddDataChangedListener(&listener, &TListener::First);
  grid.AddDataChangedListener(&listener, &TListener::Second);
  // Both registrations share the object, so the method has to decide which one goes.
  grid.RemoveDataChangedListener(&listener, &TListener::Second);
  grid.SetValue(0, 1, Variant(5));
  EXPECT_EQ(listener.heard, (Texts{"first"}));
  // Added again, Second now stands behind First, so the next removal takes the earlier of the two;
  // before, it took the later.
  grid.AddDataChangedListener(&listener, &TListener::Second);
  grid.RemoveDataChangedListener(&listener, &TListener::First);
  grid.SetValue(0, 1, Variant(6));
  EXPECT_EQ(listener.heard, (Texts{"first", "second"}));
  grid.RemoveDataChangedListener(&listener, &TListener::Second);
  grid.SetValue(0, 1, Variant(7));
  EXPECT_EQ(listener.heard, (Texts{"first", "second"}));
}

// The (object) removal takes the object's first registration, whether it
// was added with a method or with a handler, in either order of adding; a
// removed registration leaves nothing behind, however often a pair comes
// and goes.
TEST(DataControllerEventsTest, EitherFormOfRemovalRemovesWhatEitherFormAdded) {
  struct TListener : TObject {
    void ByMethod(TObject*) { heard.push_back("method"); }
    Texts heard;
  };
  // Both orders are tried, because removal by object alone takes the one added first, whichever
  // form it has.
  for (const bool method_first : {true, false}) {
    SCOPED_TRACE(method_first ? "method added first" : "handler added first");
    TFileGrid grid;
    grid.AddRows({{"a", 1}});
    TListener listener;
    const auto add_method = [&] { grid.AddDataChangedListener(&listener, &TListener::ByMethod); };
    const auto add_handler = [&] {
      grid.AddDataChangedListener(&listener, [&](TObject*) { listener.heard.push_back("handler"); });
    };
    if (method_first) {
      add_method();
      add_handler();
    } else {
      add_handler();
      add_method();
    }
    EXPECT_EQ(grid.DataChangedListenerCount(), 2);
    grid.RemoveDataChangedListener(&listener);
    grid.SetValue(0, 1, Variant(5));
    // The first registration has gone, so the one added second is the one heard.
    EXPECT_EQ(listener.heard, (Texts{method_first ? "handler" : "method"}));
    grid.RemoveDataChangedListener(&listener);
    grid.SetValue(0, 1, Variant(6));
    // Still one entry: the second removal took the last registration.
    EXPECT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(grid.DataChangedListenerCount(), 0);
  }
}

TEST(DataControllerEventsTest, ARemovedPairLeavesNoKeyBehind) {
  struct TListener : TObject {
    void Heard(TObject*) { ++count; }
    int count = 0;
  };
  TFileGrid grid;
  grid.AddRows({{"a", 1}});
  std::vector<std::unique_ptr<TListener>> listeners;
  // The listeners are kept in the vector, so the fifty objects live at the same time and have
  // fifty different addresses. Entries left behind for any of them would add up in the count.
  for (int i = 0; i < 50; ++i) {
    listeners.push_back(std::make_unique<TListener>());
    grid.AddDataChangedListener(listeners.back().get(), &TListener::Heard);
    grid.RemoveDataChangedListener(listeners.back().get(), &TListener::Heard);
  }
  EXPECT_EQ(grid.DataChangedListenerCount(), 0);
  // The same pair twice is two registrations: each removal takes one.
  TListener listener;
  grid.AddDataChangedListener(&listener, &TListener::Heard);
  grid.AddDataChangedListener(&listener, &TListener::Heard);
  grid.RemoveDataChangedListener(&listener, &TListener::Heard);
  grid.SetValue(0, 1, Variant(5));
  // One of the two equal registrations is left, so the change is heard once, not twice.
  EXPECT_EQ(listener.count, 1);
  EXPECT_EQ(grid.DataChangedListenerCount(), 1);
  grid.RemoveDataChangedListener(&listener, &TListener::Heard);
  EXPECT_EQ(grid.DataChangedListenerCount(), 0);
  // A handler is not a method: the (object, method) removal leaves it.
  grid.AddDataChangedListener(&listener, [&](TObject*) { listener.count += 10; });
  grid.RemoveDataChangedListener(&listener, &TListener::Heard);
  grid.SetValue(0, 1, Variant(6));
  // 1 from the method before and 10 from the handler, which the removal by method left in place.
  EXPECT_EQ(listener.count, 11);
  // The listener was declared after the grid and is destroyed before it, so its handler is taken
  // out first.
  grid.RemoveDataChangedListener(&listener);
}

TEST(DataControllerCompareTest, TextOptionsDecideHowStringsCompare) {
  struct Case {
    TlxDataControllerOptions options;
    bool equal;
  };
  // With 0, no option is set, and "ABC" and "abc" differ.
  const Case cases[] = {{dcoCaseInsensitive, true}, {dcoAnsiSort | dcoCaseInsensitive, true}, {0, false}};
  for (const Case& c : cases) {
    TFileGrid grid;
    grid.SetOptions(c.options);
    grid.AddRows({{"ABC", 1}, {"abc", 2}});
    EXPECT_EQ(grid.CompareByField(0, 1, *grid.ItemField(grid.datei)) == 0, c.equal) << c.options;
  }
}

// File names as a German user sorts them: by the locale, ignoring case, the
// umlauts beside their base letters; without the options by code value.
TEST(DataControllerCompareTest, AnsiSortWithCaseInsensitiveSortsNamesAsAGermanDictionary) {
  // dcoAnsiSort follows the current locale, so the expected orders hold under German rules.
  TScopedLocale german("de-DE");
  struct Case {
    TlxDataControllerOptions options;
    TlxDataSortOrder order;
    Texts expected;
  };
  // By code value "Z" (90) comes before "a" (97) and "Ä" (196) after both, which gives the last
  // order. With the locale but without dcoCaseInsensitive, small letters stand before capitals in
  // words that are otherwise equal.
  const Case cases[] = {
      {dcoAnsiSort | dcoCaseInsensitive, soAscending, {"Angebot", "angebot", "Äpfel", "Öl", "Über", "Zebra"}},
      // Equal names keep their storage order both ways.
      {dcoAnsiSort | dcoCaseInsensitive, soDescending, {"Zebra", "Über", "Öl", "Äpfel", "Angebot", "angebot"}},
      {dcoAnsiSort, soAscending, {"angebot", "Angebot", "Äpfel", "Öl", "Über", "Zebra"}},
      {kLxDefaultDataControllerOptions, soAscending, {"Angebot", "Zebra", "angebot", "Äpfel", "Öl", "Über"}},
  };
  for (const Case& c : cases) {
    TFileGrid grid;
    grid.SetOptions(c.options);
    grid.AddRows({{"Zebra", 1}, {"Über", 2}, {"Angebot", 3}, {"Öl", 4}, {"angebot", 5}, {"Äpfel", 6}});
    grid.ChangeSortOrder(grid.datei, c.order);
    EXPECT_EQ(grid.Column(grid.datei), c.expected) << c.options << " " << int(c.order);
  }
}

TEST(DataControllerCompareTest, OnCompareLeavingZeroKeepsStorageOrder) {
  TFileGrid grid;
  grid.AddRows({{"c", 1}, {"a", 2}, {"b", 3}});
  // Leaves the result as it was handed in, at zero. All records then count as equal, and the
  // record index decides.
  grid.OnCompare = [](TlxCustomDataController*, int32_t, int32_t, int32_t, const Variant&, const Variant&, int32_t&) {};
  grid.ChangeSortOrder(grid.datei, soAscending);
  EXPECT_EQ(grid.RecordOrder(), (Records{0, 1, 2}));
}

TEST(DataControllerCompareTest, ASelfContradictingOnCompareStaysInsideTheRecords) {
  TFileGrid grid;
  std::vector<std::vector<Variant>> rows;
  for (int i = 0; i < 200; ++i)
    rows.push_back({Variant(std::to_string(i % 7)), Variant(i)});
  grid.AddRows(rows);
  // A fixed start makes the random answers the same in each run, so a failure can be repeated.
  uint32_t state = 12345;
  grid.OnCompare = [&](TlxCustomDataController*, int32_t, int32_t, int32_t, const Variant&, const Variant&,
                       int32_t& compare) {
    state = state * 1103515245u + 12345u;
    // Gives -1, 0 or 1 whatever the records hold, so two questions about the same pair may get
    // opposite answers.
    compare = static_cast<int32_t>((state >> 16) % 3) - 1;
  };
  grid.ChangeSortOrder(grid.datei, soAscending);
  Records order = grid.RecordOrder();
  // The order itself means nothing with such answers. Sorted by index it must give 0 to 199, which
  // shows that no record was lost or doubled.
  std::sort(order.begin(), order.end());
  Records expected(200);
  for (int32_t i = 0; i < 200; ++i)
    expected[static_cast<size_t>(i)] = i;
  EXPECT_EQ(order, expected);  // still every record once
}

TEST(DataControllerQuickSortTest, InconsistentComparisonsNeverLeaveTheRange) {
  // 1, 2 and 3 try the smallest ranges, 1000 a long one.
  for (int32_t size : {1, 2, 3, 17, 1000}) {
    std::vector<int32_t> items(static_cast<size_t>(size));
    for (int32_t i = 0; i < size; ++i)
      items[static_cast<size_t>(i)] = size - i;
    uint32_t state = static_cast<uint32_t>(size);
    // Always "less": an unbounded scan would run off the end.
    lxQuickSortPointers(items.data(), 0, size - 1, [](int32_t, int32_t) { return -1; });
    // The same from the other side: always "greater" drives the opposite scan towards its end.
    lxQuickSortPointers(items.data(), 0, size - 1, [](int32_t, int32_t) { return 1; });
    lxQuickSortPointers(items.data(), 0, size - 1, [&](int32_t, int32_t) {
      state = state * 1664525u + 1013904223u;
      // The top two bits give 0 to 3, less one -1 to 2, so the answers also go beyond the usual
      // -1, 0 and 1.
      return static_cast<int32_t>(state >> 30) - 1;
    });
    std::vector<int32_t> sorted = items;
    // The items were filled as size down to 1, so in sorted order they must be 1 to size with none
    // missing.
    std::sort(sorted.begin(), sorted.end());
    for (int32_t i = 0; i < size; ++i)
      EXPECT_EQ(sorted[static_cast<size_t>(i)], i + 1);
    // After the disorder an honest comparison must still sort the same range fully.
    lxQuickSortPointers(items.data(), 0, size - 1, [](int32_t a, int32_t b) { return (a > b) - (a < b); });
    EXPECT_EQ(items, sorted);
  }
}

TEST(DataControllerSearchTest, FindRowByItemTextScansInTheStatedOrder) {
  struct Case {
    int32_t start;
    bool wrap;
    bool forward;
    std::string text;
    Records scanned;
    int32_t found;
  };
  // From row 3 forward with wrap the search reads 3, 4, 0 and stops at the hit in 1. Backward from
  // 2 it reads 2, 1, 0, 4, 3, while backward from 0 it reads row 0 alone even with wrap. Start 5
  // lies past the last row, so no text is read.
  const Case cases[] = {
      {3, true, true, "x1", {3, 4, 0, 1}, 1}, {0, true, false, "none", {0}, -1},
      {0, false, false, "none", {0}, -1},     {2, true, false, "none", {2, 1, 0, 4, 3}, -1},
      {2, false, true, "x0", {2, 3, 4}, -1},  {5, true, true, "x0", {}, -1},
  };
  for (const Case& c : cases) {
    TFileGrid grid;
    grid.AddRows({{"x0", 0}, {"x1", 1}, {"x2", 2}, {"x3", 3}, {"x4", 4}});
    // Filling the grid may already have read texts; the search alone is to be judged.
    grid.read_texts.clear();
    EXPECT_EQ(grid.FindRowByItemText(c.start, grid.datei, c.text, false, c.wrap, c.forward), c.found);
    EXPECT_EQ(grid.read_texts, c.scanned) << c.start << c.text;
  }
}

TEST(DataControllerSearchTest, IncrementalFilterKeepsMatchingRecords) {
  TFileGrid grid;
  grid.AddRows({{"Alpha", 0}, {"beta", 1}, {"alps", 2}});
  // Case does not matter: "AL" keeps "Alpha" and "alps". The call returns 0 here, and -1 when no
  // record matches.
  EXPECT_EQ(grid.SetIncrementalFilter(grid.datei, "AL"), 0);
  EXPECT_EQ(grid.RecordOrder(), (Records{0, 2}));
  EXPECT_EQ(grid.SetIncrementalFilter(grid.datei, "zz"), -1);
  grid.ResetIncrementalFilter();
  EXPECT_EQ(grid.GetRowCount(), 3);
}

TEST(DataControllerLifetimeTest, AHandlerThatFreesTheControllerDuringPost) {
  auto grid = std::make_unique<TFileGrid>();
  grid->AddRows({{"a", 1}});
  grid->ChangeFocusedRowIndex(0);
  grid->SetEditingValue(grid->datei, Variant("b"));
  grid->OnBeforePost = [&](TlxCustomDataController*) { grid.reset(); };
  // The handler empties the owning pointer during Post, so the call goes through a plain one,
  // which must not be used after it.
  TFileGrid* raw = grid.get();
  raw->Post();
  EXPECT_EQ(grid, nullptr);
}

// The bookmark follows its record when a record is inserted before it, as
// it does when one before it is deleted.
TEST_F(DataControllerTest, BookmarkFollowsAnInsertBeforeIt) {
  grid.ChangeFocusedRecordIndex(2);  // "b"
  ASSERT_TRUE(grid.SaveBookmark());
  grid.InsertRecord(1);
  // The insert at 1 pushes "b" from record 2 to 3.
  EXPECT_EQ(grid.BookmarkRecordIndex(), 3);
  EXPECT_EQ(VarToStr(grid.GetValue(grid.BookmarkRecordIndex(), grid.datei)), "b");
  grid.InsertRecord(4);  // after it
  EXPECT_EQ(grid.BookmarkRecordIndex(), 3);
  grid.InsertRecord(3);  // at its place
  // An insert at the bookmark's own index goes before its record, so the bookmark moves on to 4
  // with "b".
  EXPECT_EQ(grid.BookmarkRecordIndex(), 4);
  EXPECT_TRUE(grid.GotoBookmark());
  EXPECT_EQ(VarToStr(grid.GetValue(grid.FocusedRecordIndex(), grid.datei)), "b");
}

// A handler that frees the controller ends the operation there: nothing of
// the freed controller is touched afterwards (the sanitizer build checks).
struct FreeingCase {
  const char* name;
  // Sets the handler that frees the controller (its last action).
  std::function<void(std::unique_ptr<TFileGrid>&)> hook;
  // The operation that must reach the handler; when it returns, the controller it was given is
  // gone.
  std::function<void(TFileGrid&)> start;
};

template <size_t N>
void RunFreeingCases(const FreeingCase (&cases)[N]) {
  for (const FreeingCase& row : cases) {
    SCOPED_TRACE(row.name);
    auto owner = std::make_unique<TFileGrid>();
    // Sizes 1, 2, 1 give the group of size 1 two records, which the group-row deletes need.
    owner->AddRows({{"a", 1}, {"b", 2}, {"c", 1}});
    // Set after the rows are there, so that filling the grid cannot fire the handler.
    row.hook(owner);
    TFileGrid* raw = owner.get();
    row.start(*raw);
    // Shows that the handler really ran; without this a case whose handler is not reached would
    // pass unnoticed.
    EXPECT_EQ(owner, nullptr);
  }
}

TEST(DataControllerEditingTest, HandlersThatFreeTheControllerEndTheOperation) {
  using Owner = std::unique_ptr<TFileGrid>;
  using Start = std::function<void(TFileGrid&)>;
  const Start insert = [](TFileGrid& grid) { grid.Insert(); };
  const Start append = [](TFileGrid& grid) { grid.Append(); };
  const Start cancel_insert = [](TFileGrid& grid) {
    grid.Insert();
    grid.Cancel();
  };
  const Start cancel_edit = [](TFileGrid& grid) {
    grid.ChangeFocusedRowIndex(0);
    grid.Edit();
    // Changes a value, so that the cancel has something to take back.
    grid.SetEditingValue(grid.datei, Variant("x"));
    grid.Cancel();
  };
  // The handlers hold the owner by reference. It is the local pointer in RunFreeingCases, which
  // outlives the operation.
  const FreeingCase cases[] = {
      {"BeforeInsert", [](Owner& owner) { owner->OnBeforeInsert = [&owner](auto*) { owner.reset(); }; }, insert},
      {"NewRecord", [](Owner& owner) { owner->OnNewRecord = [&owner](auto*, int32_t) { owner.reset(); }; }, append},
      {"AfterInsert", [](Owner& owner) { owner->OnAfterInsert = [&owner](auto*) { owner.reset(); }; }, insert},
      {"BeforeCancel of an insert", [](Owner& owner) { owner->OnBeforeCancel = [&owner](auto*) { owner.reset(); }; },
       cancel_insert},
      {"BeforeCancel of an edit", [](Owner& owner) { owner->OnBeforeCancel = [&owner](auto*) { owner.reset(); }; },
       cancel_edit},
      {"AfterCancel", [](Owner& owner) { owner->OnAfterCancel = [&owner](auto*) { owner.reset(); }; }, cancel_edit},
  };
  RunFreeingCases(cases);
}

// The delete handlers, on every road a delete takes: the focused row, the
// last record, a group row (its records as a list) and a selection of two
// rows (a list inside the owner bracket).
TEST(DataControllerEditingTest, DeleteHandlersThatFreeTheControllerEndTheDelete) {
  using Owner = std::unique_ptr<TFileGrid>;
  using Start = std::function<void(TFileGrid&)>;
  const Start focused_row = [](TFileGrid& grid) {
    grid.ChangeFocusedRowIndex(0);
    grid.DeleteFocused();
  };
  const Start last_record = [](TFileGrid& grid) {
    grid.ChangeFocusedRowIndex(grid.GetRowCount() - 1);
    grid.DeleteFocused();
  };
  const Start group_row = [](TFileGrid& grid) {
    grid.Groups().ChangeGroupIndex(grid.groesse, 0);
    grid.ChangeFocusedRowIndex(0);  // the group of 1: two records
    grid.DeleteFocused();
  };
  const Start selection = [](TFileGrid& grid) {
    grid.SetMultiSelect(true);
    // Two rows, so the delete goes through the list road and not the one for a single record.
    grid.SelectRange(0, 1);
    grid.ChangeFocusedRowIndex(1);
    grid.DeleteSelection();
  };
  const Start single_selection = [](TFileGrid& grid) {
    grid.ChangeFocusedRowIndex(1);
    // In single select the focused row counts as the selection, so this is a delete of one record.
    grid.DeleteSelection();
  };
  const auto before = [](Owner& owner) { owner->OnBeforeDelete = [&owner](auto*, int32_t) { owner.reset(); }; };
  const auto after = [](Owner& owner) { owner->OnAfterDelete = [&owner](auto*) { owner.reset(); }; };
  // The second record's delete frees it: the list was half done.
  const auto second_after = [](Owner& owner) {
    // The count lives inside the handler, so each case starts again at 0.
    owner->OnAfterDelete = [&owner, deleted = 0](auto*) mutable {
      if (++deleted == 2)
        owner.reset();
    };
  };
  // The handler for the second delete is paired only with the group row and the selection of two,
  // as the other roads delete one record and would not reach it.
  const FreeingCase cases[] = {
      {"BeforeDelete, focused row", before, focused_row},
      {"AfterDelete, focused row", after, focused_row},
      {"BeforeDelete, last record", before, last_record},
      {"AfterDelete, last record", after, last_record},
      {"BeforeDelete, group row", before, group_row},
      {"AfterDelete, group row", after, group_row},
      {"AfterDelete of the second, group row", second_after, group_row},
      {"BeforeDelete, selection", before, selection},
      {"AfterDelete, selection", after, selection},
      {"AfterDelete of the second, selection", second_after, selection},
      {"BeforeDelete, single selection", before, single_selection},
      {"AfterDelete, single selection", after, single_selection},
  };
  RunFreeingCases(cases);
}

// A delete handler that leaves the controller alone sees the whole list
// deleted in one owner bracket: the view is told of the deletes once.
TEST_F(DataControllerTest, DeletingASelectionTellsTheViewOnce) {
  grid.SetMultiSelect(true);
  grid.SelectRange(0, 2);
  grid.ChangeFocusedRowIndex(2);
  int32_t deletes = 0;
  grid.OnAfterDelete = [&](TlxCustomDataController*) { ++deletes; };
  grid.log.clear();
  grid.DeleteSelection();
  // The handler still runs per record; it is the report to the view that is gathered into one.
  EXPECT_EQ(deletes, 3);
  EXPECT_EQ(grid.Column(grid.datei), (Texts{"a", "d"}));
  EXPECT_EQ(std::count(grid.log.begin(), grid.log.end(), "OnDataChanged"), 1);
}

}  // namespace
