/*
 * Checks that the grid's string table is registered as a product in the shared resource string
 * repository and that its texts can be looked up by record. The fixture registers the table before
 * each of its tests and unregisters it afterwards, since the repository is shared state. The
 * module test stands outside the fixture because it counts the register and unregister calls
 * itself, and an extra registration would shift that balance.
 */
#include "grid/framework/grid_strings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// A negative index means the product is not registered. The tests use the resulting null pointer
// as the sign of that.
TlxProductResourceStrings* GridProduct() {
  TlxResourceStringsRepository& repository = lxGetResourceStringsRepository();
  const int32_t index = repository.IndexOfProduct(kLxDataGridProductKey);
  return index < 0 ? nullptr : repository.Product(index);
}

class GridStringsTest : public ::testing::Test {
 protected:
  void SetUp() override { lxRegisterGridStrings(); }
  void TearDown() override { lxUnregisterGridStrings(); }
};

TEST_F(GridStringsTest, RegistersNinetyDistinctIdentifiersInTableOrder) {
  TlxProductResourceStrings* product = GridProduct();
  ASSERT_NE(product, nullptr);
  const auto table = lxGridStringTable();
  // Both sizes are asserted before the loop because it uses one index for the product and the
  // table.
  ASSERT_EQ(product->ResStringCount(), 90);
  ASSERT_EQ(table.size(), 90u);
  std::set<std::string> seen;
  for (int32_t i = 0; i < product->ResStringCount(); ++i) {
    // This compares record pointers, so the product must hand out the table's own records and not
    // equal copies.
    EXPECT_EQ(product->Record(i), table[static_cast<size_t>(i)].Record) << i;
    EXPECT_EQ(product->Identifier(i), table[static_cast<size_t>(i)].Record->Identifier) << i;
    // The insert reports false for an identifier that is already in the set, which is how a
    // duplicate is found.
    EXPECT_TRUE(seen.insert(product->Identifier(i)).second) << "twice: " << product->Identifier(i);
  }
  EXPECT_EQ(product->Identifier(0), "slxGridDeletingConfirmationCaption");
  EXPECT_EQ(product->Identifier(89), "slxGridChartValueHints");
}

TEST_F(GridStringsTest, TextsAreTheBuiltInOnesBeforeAnyReplacement) {
  struct Case {
    const TlxResourceString* record;
    const char* text;
  };
  // These literals are an independent sample. The loop over the whole table compares it with its
  // own texts and so could not notice a wrong text in it.
  const Case cases[] = {
      {&slxGridDeletingConfirmationCaption, "Confirm"},
      {&slxGridDeletingFocusedConfirmationText, "Delete record?"},
      {&slxGridDeletingSelectedConfirmationText, "Delete all selected records?"},
      {&slxGridNoDataInfoText, "<No data to display>"},
      {&slxGridFilterIsEmpty, "<Filter is Empty>"},
      {&slxGridGroupByBoxCaption, "Drag a column header here to group by that column"},
      {&slxGridColumnsQuickCustomizationHint, "Click here to show/hide/move columns"},
      {&slxGridLastTwoWeeks, "Last two weeks"},
      {&slxGridFuture, "Future"},
      {&slxGridMonthFormat, "mmmm yyyy"},
      {&slxGridYearFormat, "yyyy"},
      {&slxGridRecursiveLevels, "You cannot create recursive levels"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lxLookupResString(*c.record), c.text) << c.record->Identifier;
    EXPECT_EQ(lxGridText(*c.record), c.text) << c.record->Identifier;
  }
  for (const TlxStringResource& resource : lxGridStringTable()) {
    EXPECT_EQ(lxLookupResString(resource.Record), resource.Text) << resource.Record->Identifier;
    EXPECT_EQ(lxGridBuiltInText(*resource.Record), resource.Text);
  }
}

// Registrations are counted: after two starts the first end leaves the product in place and the
// second removes it.
TEST(GridStringsModuleTest, OnlyTheBalancingEndUnregisters) {
  lxRegisterGridStrings();
  lxRegisterGridStrings();
  ASSERT_NE(GridProduct(), nullptr);
  lxUnregisterGridStrings();
  EXPECT_NE(GridProduct(), nullptr);
  lxUnregisterGridStrings();
  EXPECT_EQ(GridProduct(), nullptr);
  // An end without a start, and the texts stay readable without the product.
  lxUnregisterGridStrings();
  EXPECT_EQ(GridProduct(), nullptr);
  EXPECT_EQ(lxGridText(slxGridToday), "Today");
  // A record that is not in the grid's table gives an empty text, not an error.
  const TlxResourceString foreign{"foreign"};
  EXPECT_EQ(lxGridBuiltInText(foreign), "");
}

}  // namespace
