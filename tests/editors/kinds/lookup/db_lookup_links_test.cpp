/*
 * Tests the helpers that decide whether a lookup list may be bound to a dataset and what an empty
 * lookup key looks like. The datasets are never opened: TLinkedDataSet answers the two questions
 * that lead upward, to a master source or to the field that holds a nested dataset, and
 * TLinkedDataSets wires five of them into a small graph. The circularity tests ask about pairs
 * from that graph, and the key tests need only field name strings.
 */
#include "editors/kinds/lookup/db_lookup_links.h"

#include <gtest/gtest.h>

#include "platform/db/client_data_set.h"
#include "platform/db/data_source.h"
#include "platform/db/field.h"
#include "platform/db/numeric_fields.h"

namespace db_lookup_links_test {

// A dataset that reports a master data source and, when nested, the field
// of its parent that holds it.
class TLinkedDataSet : public TClientDataSet {
 public:
  using TClientDataSet::TClientDataSet;
  // Both overrides return plain public members, so a test can rewire the graph after it is built,
  // as the loop test does with customers.
  TDataSource* GetDataSource() const override { return master; }
  TField* DataSetField() const override { return nested_in; }

  TDataSource* master = nullptr;
  TField* nested_in = nullptr;
};

// customers -> orders -> items by master sources, and a nested dataset held
// by a field of the orders.
struct TLinkedDataSets {
  TLinkedDataSets() {
    // Links point from detail to master. Customers gets no master, so a walk from items ends there
    // after two steps.
    customers_source.SetDataSet(&customers);
    orders.master = &customers_source;
    orders_source.SetDataSet(&orders);
    items.master = &orders_source;
    // The owner component frees the field. Its dataset, orders, is what makes orders the parent of
    // nested.
    nested_field = new TIntegerField(&owner);
    nested_field->SetFieldName("Positionen");
    nested_field->SetDataSet(&orders);
    nested.nested_in = nested_field;
  }

  TComponent owner{nullptr};
  TLinkedDataSet customers{nullptr};
  TLinkedDataSet orders{nullptr};
  TLinkedDataSet items{nullptr};
  TLinkedDataSet nested{nullptr};
  TLinkedDataSet unrelated{nullptr};
  TDataSource customers_source{nullptr};
  TDataSource orders_source{nullptr};
  TIntegerField* nested_field = nullptr;
};

TEST(DBLookupLinksTest, AListOnTheEditedDataSetOrOneOfItsMastersIsCircular) {
  TLinkedDataSets sets;
  const struct {
    const char* name;
    const TDataSet* edited;
    const TDataSet* list;
    bool circular;
  } cases[] = {
      {"the edited dataset itself", &sets.items, &sets.items, true},
      {"its master", &sets.items, &sets.orders, true},
      {"its master's master", &sets.items, &sets.customers, true},
      {"a detail of the edited dataset", &sets.customers, &sets.items, false},
      {"an unrelated dataset", &sets.items, &sets.unrelated, false},
      {"the parent of a nested dataset", &sets.nested, &sets.orders, true},
      {"no list", &sets.items, nullptr, false},
      {"no edited dataset", nullptr, &sets.items, false},
  };
  // Direction matters: with items edited, customers is found two masters up, but with customers
  // edited, items is only a detail and does not count. A null on either side gives false.
  for (const auto& c : cases)
    EXPECT_EQ(lxIsCircularDataLink(c.edited, c.list), c.circular) << c.name;
}

TEST(DBLookupLinksTest, AMasterChainThatLoopsEnds) {
  TLinkedDataSets sets;
  TDataSource items_source(nullptr);
  items_source.SetDataSet(&sets.items);
  // This closes the ring items, orders, customers, items. The search for a dataset outside the
  // ring must still return false instead of going round, and from customers the ring reaches
  // orders by way of items.
  sets.customers.master = &items_source;
  EXPECT_FALSE(lxIsCircularDataLink(&sets.items, &sets.unrelated));
  EXPECT_TRUE(lxIsCircularDataLink(&sets.customers, &sets.orders));
}

TEST(DBLookupLinksTest, TheNullKeyHasOneNullPerKeyField) {
  EXPECT_TRUE(lxLookupNullKey("").IsNull());
  EXPECT_TRUE(lxLookupNullKey("ID").IsNull());
  // Two names give an array with bounds 0 and 1, one Null for each field, while no name or a
  // single name gives a plain Null.
  const Variant two = lxLookupNullKey("Land;Nr");
  ASSERT_TRUE(VarIsArray(two));
  EXPECT_EQ(VarArrayLowBound(two), 0);
  EXPECT_EQ(VarArrayHighBound(two), 1);
  EXPECT_TRUE(VarArrayGet(two, 0).IsNull());
  EXPECT_TRUE(VarArrayGet(two, 1).IsNull());
  const struct {
    const char* names;
    int32_t count;
  } counts[] = {{"", 0}, {"A", 1}, {"A;B", 2}, {"A;B;", 2}, {";A;;B", 2}, {";", 0}};
  // Empty parts are not counted: ";A;;B" has only A and B, so 2, and ";" has none.
  for (const auto& c : counts)
    EXPECT_EQ(lxKeyFieldCount(c.names), c.count) << c.names;
}

}  // namespace db_lookup_links_test
