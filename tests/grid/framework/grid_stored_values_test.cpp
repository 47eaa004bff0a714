// The value rules of the stored-object interface: restored values are
// checked before they reach an item, and the names come in the order a
// layout store restores them in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grid/framework/grid_stored_values.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/memory_stream.h"

namespace {

// An index past either end is pulled to the nearest valid one instead of being refused: with three
// items 3 gives 2 and -1 gives 0. An empty list also gives 0, so the result alone does not prove
// that there is an item at that index. Text that reads as a number counts as that number, and only
// text that doesn't read as one throws.
TEST(GridStoredValues, RestoredIndexIsClampedToTheList) {
  struct Case {
    Variant value;
    int32_t count;
    int32_t index;
  };
  // The smallest 32-bit value is written as a subtraction because the literal 2147483648 does not
  // fit an int before the minus sign is applied. Both extremes are listed so that a clamp which
  // overflows in its arithmetic shows up here.
  const Case cases[] = {
      {Variant(0), 3, 0},  {Variant(2), 3, 2},
      {Variant(3), 3, 2},  {Variant(2147483647), 3, 2},
      {Variant(-1), 3, 0}, {Variant(-2147483647 - 1), 3, 0},
      {Variant(5), 0, 0},  {Variant(std::string("1")), 3, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lxStoredItemIndex(c.value, c.count, "Index"), c.index) << c.value.AsString() << " of " << c.count;
  EXPECT_THROW(lxStoredItemIndex(Variant(std::string("x")), 3, "Index"), EPropertyConvertError);
}

// Unlike an index, an ordinal is not clamped. The second argument is the number of values, so with
// 3 the accepted range is 0 to 2, and 3 already throws.
TEST(GridStoredValues, OrdinalsOutsideTheirEnumerationAreRefused) {
  // SortOrder has three values, AlignmentHorz three.
  EXPECT_EQ(lxStoredOrdinal(Variant(0), 3, "SortOrder"), 0);
  EXPECT_EQ(lxStoredOrdinal(Variant(2), 3, "SortOrder"), 2);
  for (const Variant& value : {Variant(3), Variant(-1), Variant(255), Variant(2147483647), Variant(std::string("a"))})
    EXPECT_THROW(lxStoredOrdinal(value, 3, "SortOrder"), EPropertyConvertError) << value.AsString();
}

// Only the two words are accepted. Empty text and Null are not read as false but throw, so a
// missing value cannot silently switch a property off.
TEST(GridStoredValues, BooleansAreTrueOrFalseInAnyCase) {
  EXPECT_TRUE(lxStoredBoolean(Variant(std::string("TRUE")), "Visible"));
  EXPECT_TRUE(lxStoredBoolean(Variant(std::string("true")), "Visible"));
  EXPECT_FALSE(lxStoredBoolean(Variant(std::string("False")), "Visible"));
  for (const Variant& value : {Variant(std::string("yes")), Variant(std::string("")), Variant::Null()})
    EXPECT_THROW(lxStoredBoolean(value, "Visible"), EPropertyConvertError);
}

// Every refused value says which property it was for and what it was.
TEST(GridStoredValues, RefusedValuesNameThePropertyAndTheValue) {
  struct Case {
    const char* what;
    std::function<void()> restore;
    std::string message;
  };
  // The stream lives outside the table because the hex case captures it by reference and its size
  // is checked after the loop.
  TMemoryStream stream;
  const std::vector<Case> cases = {
      {"Boolean", [] { lxStoredBoolean(Variant("vielleicht"), "Visible"); },
       "Invalid property value for Visible: 'vielleicht'"},
      {"Boolean", [] { lxStoredBoolean(Variant("yes"), "FilterActive"); },
       "Invalid property value for FilterActive: 'yes'"},
      {"no value", [] { lxStoredBoolean(Variant::Null(), "NewItemRow"); }, "Invalid property value for NewItemRow: ''"},
      {"ordinal", [] { lxStoredOrdinal(Variant(7), 3, "SortOrder"); }, "Invalid property value for SortOrder: '7'"},
      {"index", [] { lxStoredItemIndex(Variant("erste"), 3, "Index"); }, "Invalid property value for Index: 'erste'"},
      {"integer", [] { lxStoredInteger(Variant("breit"), "Width"); }, "Invalid property value for Width: 'breit'"},
      {"hex text", [&stream] { lxStoredHexTextToStream(Variant("Hex:0102ZZ"), "Filter", stream); },
       "Invalid property value for Filter: 'Hex:0102ZZ' ('Z' is not a hexadecimal digit)"},
  };
  // A case that returns normally is recorded as a failure and the loop goes on with the next one.
  // An exception of an unrelated type is not caught here; it ends the loop and fails the test.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.restore();
      ADD_FAILURE() << "accepted";
    } catch (const EPropertyConvertError& error) {
      // The whole message is compared, so its wording is part of the contract. Null appears as
      // empty quotes, and the hex case also names the first character that is no digit.
      EXPECT_EQ(error.Message(), c.message);
    }
  }
  // The damaged text wrote nothing, not even its good first bytes.
  EXPECT_EQ(stream.Size(), 0);
}

TEST(GridStoredValues, HexTextsGiveTheirBytes) {
  TMemoryStream stream;
  // After the prefix two digits make one byte, in either letter case: 01, FF and a0 give three
  // bytes.
  lxStoredHexTextToStream(Variant("Hex:01FFa0"), "Filter", stream);
  ASSERT_EQ(stream.Size(), 3);
  EXPECT_EQ(stream.Bytes(), (std::vector<uint8_t>{0x01, 0xFF, 0xA0}));
  // The prefix and at most one lone digit: nothing.
  for (const char* text : {"", "Hex:", "Hex:1"}) {
    // A new stream for each text keeps the size check independent of the texts before it. The lone
    // digit in the last one is dropped without an exception.
    TMemoryStream empty;
    lxStoredHexTextToStream(Variant(text), "Filter", empty);
    EXPECT_EQ(empty.Size(), 0) << text;
  }
}

// The index is the number after the fixed prefix, so 12 comes from FilterMRUItem12. The plain name
// Filter is a stored property of its own and must not pass as an entry. A prefix followed by no
// number throws instead of giving a default index.
TEST(GridStoredValues, FilterMRUNamesCarryTheirIndex) {
  EXPECT_TRUE(lxIsStoredFilterMRUItemName("FilterMRUItem0"));
  EXPECT_FALSE(lxIsStoredFilterMRUItemName("Filter"));
  EXPECT_EQ(lxStoredFilterMRUItemIndex("FilterMRUItem12"), 12);
  EXPECT_EQ(lxStoredFilterMRUItemName(2), "FilterMRUItem2");
  EXPECT_THROW(lxStoredFilterMRUItemIndex("FilterMRUItemX"), EConvertError);
  EXPECT_THROW(lxStoredFilterMRUItemIndex("FilterMRUItem"), EConvertError);
}

// The two parsers treat bad input differently. An empty ID gives -1 but other text that is no
// number throws, while the group index gives -1 for every name it cannot read, so its callers have
// to test for that. The group number ends at the underscore or at the end of the name:
// SummaryGroup7_Item0 gives 7.
TEST(GridStoredValues, ItemsStoredByIDAndSummaryGroupNames) {
  EXPECT_EQ(lxStoredItemID(""), -1);
  EXPECT_EQ(lxStoredItemID("17"), 17);
  EXPECT_THROW(lxStoredItemID("Datei"), EConvertError);
  EXPECT_EQ(lxStoredSummaryGroupIndex("SummaryGroup7_Item0"), 7);
  EXPECT_EQ(lxStoredSummaryGroupIndex("SummaryGroup3"), 3);
  EXPECT_EQ(lxStoredSummaryGroupIndex("SummaryGroupX_Link1"), -1);
  EXPECT_EQ(lxStoredSummaryGroupIndex("FooterSummaryItem1"), -1);
}

// The second flag adds the MRU entries, here 2, 1 and 0 for a count of three. Without the first
// flag the list is empty, whatever the other arguments say.
TEST(GridStoredValues, ViewNamesListTheMRUEntriesFromTheHighestIndex) {
  EXPECT_EQ(lxTableViewStoredPropertyNames(true, true, 3),
            (std::vector<std::string>{"FilterActive", "Filter", "FilterMRUItem2", "FilterMRUItem1", "FilterMRUItem0"}));
  EXPECT_EQ(lxTableViewStoredPropertyNames(true, false, 3), (std::vector<std::string>{"FilterActive", "Filter"}));
  EXPECT_TRUE(lxTableViewStoredPropertyNames(false, true, 3).empty());
}

}  // namespace
