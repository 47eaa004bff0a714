/*
 * Checks how a controller's columns and fields are matched, ordered and shared, and how sorted and
 * grouped field lists follow each other. Columns and fields are looked up by item index, so the
 * order in which columns are added matters to the expectations. The sorting test is one long
 * sequence: later expectations rest on what earlier steps left in the lists, so no step can be
 * moved alone.
 */
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "data/controller/data_controller.h"
#include "data/controller/sorting_field_list.h"
#include "platform/rtl/exceptions.h"
#include "tests/data/data_controller_test_grid.h"

namespace {

using data_controller_test::TTestGrid;

// Columns that carry IDs, as a grid's do: a detail clone finds its own
// column for one of its template's by that ID.
class TIdentifiedGrid : public TTestGrid {
 public:
  // Ids are kept by column name, so names must be distinct within a grid. The id is stored first,
  // so it can already be found while the column is being added.
  int32_t AddIdentifiedColumn(const std::string& name, int32_t id) {
    ids[name] = id;
    return AddColumn(name, lxValueTypeClass<TlxStringValueType>());
  }
  int32_t GetItemID(TObject* item) const override {
    const auto found = ids.find(static_cast<data_controller_test::TColumn*>(item)->name);
    return found == ids.end() ? -1 : found->second;
  }
  std::map<std::string, int32_t> ids;
};

TEST(DataControllerItemsTest, AnItemOfAnotherControllerCorrespondsToTheItemWithItsId) {
  TIdentifiedGrid template_grid;
  template_grid.AddIdentifiedColumn("Datei", 7);
  template_grid.AddIdentifiedColumn("Groesse", 3);
  template_grid.AddColumn("Ohne", lxValueTypeClass<TlxStringValueType>());
  // The shared IDs come in reverse order: 7 is item 0 in the template but item 1 here, so a match
  // by position would give the wrong column.
  TIdentifiedGrid clone;
  clone.AddIdentifiedColumn("Groesse", 3);
  clone.AddIdentifiedColumn("Datei", 7);
  clone.AddColumn("Ohne", lxValueTypeClass<TlxStringValueType>());

  struct TCase {
    int32_t template_item;
    TObject* corresponding;
  };
  const TCase cases[] = {
      {0, clone.GetItem(1)},
      {1, clone.GetItem(0)},
      // An item without an ID has no counterpart, though the clone has
      // one without an ID too.
      {2, nullptr},
  };
  for (const TCase& test : cases)
    EXPECT_EQ(clone.FindCorrespondingItem(template_grid.GetItem(test.template_item)), test.corresponding)
        << test.template_item;
  EXPECT_EQ(clone.FindCorrespondingItem(nullptr), nullptr);
}

TEST(DataFieldListTest, ItemFieldsGoBeforeInternalOnes) {
  TTestGrid grid;
  grid.AddColumn("a", lxValueTypeClass<TlxStringValueType>());
  // Created between the two columns, the internal field still ends at index 2, behind both item
  // fields.
  TlxCustomDataField* internal = grid.CreateInternalField();
  grid.AddColumn("b", lxValueTypeClass<TlxStringValueType>());
  EXPECT_EQ(grid.Fields().ItemCount(), 2);
  EXPECT_EQ(grid.Fields().IndexOf(internal), 2);
  EXPECT_EQ(grid.ItemIndexOfField(grid.ItemField(1)), 1);
}

TEST(DataFieldListTest, ReferenceChainsShareTheirData) {
  TTestGrid grid;
  const int32_t a = grid.AddColumn("a", lxValueTypeClass<TlxStringValueType>());
  grid.AddColumn("b", nullptr);
  grid.AddColumn("c", nullptr);
  TlxCustomDataField* first = grid.ItemField(0);
  TlxCustomDataField* second = grid.ItemField(1);
  TlxCustomDataField* third = grid.ItemField(2);
  grid.AddRows({{"wert"}});
  second->ReferTo(first);
  third->ReferTo(first);
  EXPECT_EQ(second->ValueDef(), first->ValueDef());
  // A referrer takes its value type from the field it refers to, so b stays a string like a.
  second->ChangeValueTypeClass(lxValueTypeClass<TlxIntegerValueType>());
  EXPECT_EQ(second->ValueTypeClass(), lxValueTypeClass<TlxStringValueType>());
  // A reference back to itself through the chain is refused.
  first->ReferTo(third);
  EXPECT_EQ(first->ReferenceField(), nullptr);
  // Freeing the shared field: the first referrer takes the data over.
  grid.RemoveItem(grid.columns[static_cast<size_t>(a)].get());
  EXPECT_EQ(second->ReferenceField(), nullptr);
  // c referred to a, not to b, so freeing a must also point c at b, which now holds the data.
  EXPECT_EQ(third->ReferenceField(), second);
  EXPECT_EQ(VarToStr(grid.GetValue(0, 0)), "wert");  // b is item 0 now
  EXPECT_EQ(VarToStr(grid.GetValue(0, 1)), "wert");
}

TEST(SortingFieldListTest, ListOperations) {
  TTestGrid grid;
  grid.AddColumn("a", lxValueTypeClass<TlxStringValueType>());
  grid.AddColumn("b", lxValueTypeClass<TlxStringValueType>());
  grid.AddColumn("c", lxValueTypeClass<TlxStringValueType>());
  TlxCustomDataField* a = grid.ItemField(0);
  TlxCustomDataField* b = grid.ItemField(1);
  TlxCustomDataField* c = grid.ItemField(2);
  int32_t calls = 0;

  TlxGroupingFieldList grouping;
  grouping.Add(a, soAscending);
  // A grouped field keeps a direction: soNone is ignored here.
  grouping.ApplySortOrder(a, soNone);
  EXPECT_EQ(grouping.SortOrderOf(a), soAscending);

  TlxSortingFieldList sorting;
  sorting.Add(a, soAscending);
  // b isn't in the list yet, so this adds it, ascending, and index 9 is cut to the last position,
  // 1.
  sorting.ChangeSortIndex(b, 9);
  EXPECT_EQ(sorting.Find(b), 1);
  EXPECT_EQ(sorting.SortOrderOf(b), soAscending);
  sorting.ChangeSortIndex(a, 9);
  EXPECT_EQ(sorting.Find(a), 1);
  sorting.Add(c, soDescending);
  sorting.OnChanged = [&] { ++calls; };
  grouping.SyncSortOrders(sorting);
  EXPECT_EQ(grouping.SortOrderOf(a), soAscending);
  sorting.SetSortOrderAt(sorting.Find(a), soDescending);
  grouping.SyncSortOrders(sorting);
  EXPECT_EQ(grouping.SortOrderOf(a), soDescending);
  // With a gone from the sorting list, the grouping falls back to ascending instead of keeping the
  // descending order it took over.
  sorting.RemoveField(a);
  grouping.SyncSortOrders(sorting);
  EXPECT_EQ(grouping.SortOrderOf(a), soAscending);
  calls = 0;
  sorting.Add(a, soAscending);
  calls = 0;
  sorting.Clear();
  // The list held b, c and a: clearing reports one change per entry, not one in all.
  EXPECT_EQ(calls, 3);

  TlxSortingFieldList total;
  grouping.Add(c, soAscending);
  sorting.Add(b, soDescending);
  sorting.Add(c, soDescending);
  // Grouping fields go in first, as a, c. From the sorting list only b is new, which gives a, c,
  // b.
  total.AddMissingFrom(grouping);
  total.AddMissingFrom(sorting);
  ASSERT_EQ(total.Count(), 3);
  EXPECT_EQ(total.GetEntry(0).Field, a);
  EXPECT_EQ(total.GetEntry(1).Field, c);
  EXPECT_EQ(total.GetEntry(2).Field, b);

  // A position outside the list deletes nothing and says so.
  for (const int32_t position : {-1, 3, 4}) {
    EXPECT_THROW(total.Delete(position), EListError) << position;
    EXPECT_EQ(total.Count(), 3);
  }
}

}  // namespace
