/*
 * Checks the drop-down list of values a column offers for filtering, and how active, inactive and
 * additional criteria affect the rows. The tests fill small grids, change the criteria inside a
 * scope that closes before results are read, then call Fill and compare the display texts in
 * order. Head entries come first, the column's values after them; which blank entries appear
 * depends on the column's nulls and on the conditions set.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/controller/data_filter_criteria.h"
#include "tests/data/data_controller_test_grid.h"

namespace {

using data_controller_test::TFileGrid;
using Texts = std::vector<std::string>;

Texts Entries(const TlxDataFilterValueList& list) {
  Texts texts;
  for (int32_t i = 0; i < list.Count(); ++i)
    texts.push_back(list.EntryAt(i).DisplayText);
  return texts;
}

TEST(DataFilterValueListTest, HeadEntriesThenDistinctSortedValues) {
  TFileGrid grid;
  grid.AddRows({{"b", 1}, {"a", Variant::Null()}, {"b", 3}, {"c", Variant::Null()}});
  std::unique_ptr<TlxDataFilterValueList> list = grid.Filter().CreateValueList();
  // The file names hold no null, so neither blank entry is offered, and the two records with "b"
  // give one entry. The size column has nulls and gets both.
  list->Fill(grid.datei, false, false);
  EXPECT_EQ(Entries(*list), (Texts{"(All)", "(Custom...)", "a", "b", "c"}));
  list->Fill(grid.groesse, false, false);
  EXPECT_EQ(Entries(*list), (Texts{"(All)", "(Custom...)", "(Blanks)", "(NonBlanks)", "1", "3"}));
}

TEST(DataFilterValueListTest, AllNullColumnAndNotNullCondition) {
  TFileGrid grid;
  grid.AddRows({{"a", Variant::Null()}, {"b", Variant::Null()}});
  std::unique_ptr<TlxDataFilterValueList> list = grid.Filter().CreateValueList();
  list->Fill(grid.groesse, false, false);
  EXPECT_EQ(Entries(*list), (Texts{"(All)", "(Custom...)", "(Blanks)", "(NonBlanks)"}));
  {
    TlxDataFilterCriteria& filter = grid.Filter();
    TlxFilterChangesScope changes(filter);
    // The column has no nulls, yet this condition alone brings in "(NonBlanks)" below, even though
    // the filter was never made active.
    filter.AddItem(&filter.Root(), grid.columns[0].get(), fokNotNull, Variant::Null(), "");
  }
  list->Fill(grid.datei, false, true);
  EXPECT_EQ(Entries(*list), (Texts{"(All)", "(Custom...)", "(NonBlanks)", "a", "b"}));
  int32_t calls = 0;
  // The handler runs once per Fill and receives the very list being filled, so it can change the
  // entries in place.
  grid.Filter().OnGetValueList = [&](TlxFilterCriteria*, int32_t item, TlxDataFilterValueList* filled) {
    ++calls;
    EXPECT_EQ(item, grid.datei);
    EXPECT_EQ(filled, list.get());
  };
  list->Fill(grid.datei, false, false);
  EXPECT_EQ(calls, 1);
}

TEST(DataFilterCriteriaTest, ActiveToggleRefiltersAndAdditionalCriteriaDoNot) {
  TFileGrid grid;
  grid.AddRows({{"a", 1}, {"b", 2}});
  TlxDataFilterCriteria& filter = grid.Filter();
  {
    TlxFilterChangesScope changes(filter);
    filter.AddItem(&filter.Root(), grid.columns[1].get(), fokEqual, Variant(2), "2");
  }
  EXPECT_EQ(grid.GetRowCount(), 2);  // not active yet
  filter.SetActive(true);
  EXPECT_EQ(grid.GetRowCount(), 1);
  TlxDataFilterCriteria* extra = grid.CreateFilterCriteria();
  extra->SetActive(true);
  {
    TlxFilterChangesScope changes(*extra);
    // The main filter wants 2 in this column and this one wants 1. Were the two combined, no row
    // would be left, so a count of 1 shows that the additional criteria stay out of the grid's
    // rows.
    extra->AddItem(&extra->Root(), grid.columns[1].get(), fokEqual, Variant(1), "1");
  }
  EXPECT_EQ(grid.GetRowCount(), 1);
  EXPECT_TRUE(extra->IsAdditional());
  EXPECT_FALSE(filter.IsAdditional());
}

// The grid's "(NonBlanks)" condition is not-equal-to-Null: the entry stays
// in the list of the filtered records and is the one shown as chosen.
TEST(DataFilterValueListTest, NotEqualToNullKeepsNonBlanksChosen) {
  TFileGrid grid;
  grid.AddRows({{"a", 1}, {"b", Variant::Null()}, {"c", 3}});
  TlxDataFilterCriteria& filter = grid.Filter();
  {
    TlxFilterChangesScope changes(filter);
    filter.AddItem(&filter.Root(), grid.columns[1].get(), fokNotEqual, Variant::Null(), "");
    filter.SetActive(true);
  }
  ASSERT_EQ(grid.GetRowCount(), 2);
  std::unique_ptr<TlxDataFilterValueList> list = filter.CreateValueList();
  list->Fill(grid.groesse, false, true);
  EXPECT_EQ(Entries(*list), (Texts{"(All)", "(Custom...)", "(NonBlanks)", "1", "3"}));
  // The column's condition is mapped back to a list entry. A negative result means no entry fits,
  // so it is checked before it serves as an index.
  const int32_t chosen = list->FindItemForCriteriaItem(filter.ItemForLink(grid.columns[1].get()));
  ASSERT_GE(chosen, 0);
  EXPECT_EQ(list->EntryAt(chosen).Kind, fvkNonBlanks);
}

// A column filtered by a range and not-null: the not-null condition is
// not the column's first, and "(NonBlanks)" is still offered.
TEST(DataFilterValueListTest, NonBlanksIsOfferedWhenAnyConditionOfTheColumnTestsNotNull) {
  TFileGrid grid;
  grid.AddRows({{"a", 1}, {"b", Variant::Null()}, {"c", 3}, {"d", 7}});
  TlxDataFilterCriteria& filter = grid.Filter();
  {
    TlxFilterChangesScope changes(filter);
    // The root joins its conditions with "and". Record d fails because 7 is not less than 5;
    // record b fails the nested list, as its size is null and its name isn't "x". That leaves a
    // and c.
    filter.AddItem(&filter.Root(), grid.columns[1].get(), fokLess, Variant(5), "5");
    TlxFilterCriteriaItemList* nested = filter.Root().AddSubList(fbkOr);
    filter.AddItem(nested, grid.columns[1].get(), fokNotEqual, Variant::Null(), "");
    filter.AddItem(nested, grid.columns[0].get(), fokEqual, Variant("x"), "x");
    filter.SetActive(true);
  }
  ASSERT_EQ(grid.GetRowCount(), 2);
  std::unique_ptr<TlxDataFilterValueList> list = filter.CreateValueList();
  list->Fill(grid.groesse, false, true);
  EXPECT_EQ(Entries(*list), (Texts{"(All)", "(Custom...)", "(NonBlanks)", "1", "3"}));
  // Another column's not-null condition does not count.
  list->Fill(grid.datei, false, true);
  EXPECT_EQ(Entries(*list), (Texts{"(All)", "(Custom...)", "a", "c"}));
}

// The limit counts every entry of the list, the head entries included.
TEST(DataFilterValueListTest, MaxValueListCountCountsTheHeadEntries) {
  TFileGrid grid;
  grid.AddRows({{"d"}, {"a"}, {"c"}, {"b"}, {"a"}});
  // Two of the four places go to the head entries. The other two go to d and a, the first distinct
  // values in record order, which are then sorted; b and c are left out although b sorts before d.
  grid.Filter().SetMaxValueListCount(4);
  std::unique_ptr<TlxDataFilterValueList> list = grid.Filter().CreateValueList();
  list->Fill(grid.datei, false, false);
  EXPECT_EQ(Entries(*list), (Texts{"(All)", "(Custom...)", "a", "d"}));
  grid.Filter().SetMaxValueListCount(2);
  list->Fill(grid.datei, false, false);
  EXPECT_EQ(Entries(*list), (Texts{"(All)", "(Custom...)"}));
}

}  // namespace
