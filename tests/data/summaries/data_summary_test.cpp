/*
 * Checks what footer and group summaries return as values, variant types and display text. A small
 * grid fixture supplies the columns and shortcuts for adding summary items. The usual path is to
 * add rows, attach items to the footer or the default group collection, optionally group by a
 * column, and then read values or texts back through the grid's summary. Results are addressed by
 * position, so the order in which items are added decides which index a check reads. Tests share
 * no state: each builds its own grid, and several then change options, selection, filter or column
 * types and read the same index again.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/controller/data_controller.h"
#include "data/summaries/data_summary.h"
#include "data/storage/data_utils.h"
#include "platform/rtl/date_text.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/locale.h"
#include "tests/data/data_controller_test_grid.h"

namespace {

using data_controller_test::TTestGrid;

// A grid with a text column, a numeric column and a date column.
class TSummaryGrid : public TTestGrid {
 public:
  // The order of these calls is the order of the values in the rows passed to AddRows. A row may
  // stop early: {"a", 1} fills the name and the amount and leaves the date and the money without a
  // value.
  TSummaryGrid() {
    name = AddColumn("Name", lxValueTypeClass<TlxStringValueType>());
    amount = AddColumn("Betrag", lxValueTypeClass<TlxIntegerValueType>());
    when = AddColumn("Datum", lxValueTypeClass<TlxDateTimeValueType>());
    money = AddColumn("Preis", lxValueTypeClass<TlxCurrencyValueType>());
  }
  // The n-th call on a fresh grid creates the item that GetFooterSummaryValue(n - 1) reads, so
  // inserting a call shifts the indexes used after it.
  TlxDataSummaryItem* Footer(int32_t item, TlxSummaryKind kind) {
    return Summary().FooterSummaryItems().AddItem(GetItem(item), spFooter, kind, "");
  }
  // A negative index makes an item without a column, which is how a plain row count is requested.
  // Other indexes go through GetItem and must be those of an existing column.
  TlxDataSummaryItem* Group(int32_t item, TlxSummaryKind kind) {
    return Summary().DefaultGroupSummaryItems().AddItem(item < 0 ? nullptr : GetItem(item), spGroup, kind, "");
  }
  int32_t name = 0;
  int32_t amount = 0;
  int32_t when = 0;
  int32_t money = 0;
};

Variant Null() { return Variant::Null(); }

// Null becomes a word of its own so that a table of expected strings can tell a Null result from a
// calculated 0.
std::string Text(const Variant& value) { return value.IsNull() ? "Null" : VarToStr(value); }

TEST(DataSummaryTest, NullRulesOfTheKinds) {
  struct Case {
    const char* name;
    std::vector<Variant> values;
    TlxSummaryKind kind;
    bool null_ignore;
    std::string expected;
  };
  // The pairs differ in how a Null enters the result. For 1, Null, 3 the sum is 4 either way, but
  // the average divides by 3 records, or by 2 when Nulls are ignored. A leading Null must not
  // stick as the minimum or maximum. With nothing but Nulls a sum is 0, yet it turns into Null
  // once they are ignored, while a minimum is Null in any case.
  const std::vector<Case> cases = {
      {"sum", {1, Null(), 3}, skSum, false, "4"},
      {"sum ignoring", {1, Null(), 3}, skSum, true, "4"},
      {"average", {1, Null(), 3}, skAverage, false, VarToStr(Variant(4.0 / 3.0))},
      {"average ignoring", {1, Null(), 3}, skAverage, true, "2"},
      {"min after leading null", {Null(), 5, 2}, skMin, false, "2"},
      {"max after leading null", {Null(), 5, 2}, skMax, false, "5"},
      {"count", {1, Null(), 3, 4}, skCount, false, "4"},
      {"count ignoring", {1, Null(), 3, 4}, skCount, true, "3"},
      {"all null sum", {Null(), Null()}, skSum, false, "0"},
      {"all null sum ignoring", {Null(), Null()}, skSum, true, "Null"},
      {"all null average", {Null(), Null()}, skAverage, false, "0"},
      {"all null min", {Null(), Null()}, skMin, false, "Null"},
      {"all null max ignoring", {Null(), Null()}, skMax, true, "Null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSummaryGrid grid;
    // One row per value, with a fixed name, so just the amount column varies between cases.
    for (const Variant& value : c.values)
      grid.AddRows({{"x", value}});
    grid.Footer(grid.amount, c.kind);
    if (c.null_ignore)
      grid.Summary().SetOptions(soNullIgnore);
    EXPECT_EQ(Text(grid.Summary().GetFooterSummaryValue(0)), c.expected);
  }
}

// A sum keeps the integer type of its column, while an average of integers turns into a double: (2
// + 3) / 2 = 2.5. Dates stay dates for both the average and the minimum.
TEST(DataSummaryTest, ResultTypes) {
  TSummaryGrid grid;
  grid.AddRows(
      {{"a", 2, Variant::FromDate(EncodeDate(2024, 1, 1))}, {"b", 3, Variant::FromDate(EncodeDate(2024, 1, 3))}});
  grid.Footer(grid.amount, skSum);
  grid.Footer(grid.amount, skAverage);
  grid.Footer(grid.when, skAverage);
  grid.Footer(grid.when, skMin);
  grid.Footer(grid.amount, skCount);
  TlxDataSummary& summary = grid.Summary();
  EXPECT_EQ(summary.GetFooterSummaryValue(0).Type(), varInteger);
  EXPECT_EQ(summary.GetFooterSummaryValue(1).Type(), varDouble);
  EXPECT_DOUBLE_EQ(summary.GetFooterSummaryValue(1).AsDouble(), 2.5);
  // The average of dates is a date.
  EXPECT_EQ(summary.GetFooterSummaryValue(2).Type(), varDate);
  // January 1 and January 3 average to January 2, a whole day number that a double holds exactly.
  EXPECT_DOUBLE_EQ(summary.GetFooterSummaryValue(2).AsDouble(), EncodeDate(2024, 1, 2));
  EXPECT_EQ(summary.GetFooterSummaryValue(3).Type(), varDate);
  EXPECT_EQ(summary.GetFooterSummaryValue(4).Type(), varInteger);
  // Past the items there is no value.
  EXPECT_TRUE(summary.GetFooterSummaryValue(5).IsNull());
}

TEST(DataSummaryTest, FooterWithoutItemsHoldsNull) {
  TSummaryGrid grid;
  grid.AddRows({{"a", 1}});
  // With no items the container itself is Null, not an array of no elements, so callers must test
  // for that before indexing it. Asking for the text of a missing item gives an empty string
  // instead of an error.
  EXPECT_TRUE(grid.Summary().FooterSummaryValues().IsNull());
  EXPECT_EQ(grid.Summary().GetFooterSummaryText(0), "");
}

TEST(DataSummaryTest, CountWithoutColumnCountsGroupRowsButNotTheFooter) {
  TSummaryGrid grid;
  // The rows of "a" are not adjacent and one has a Null amount. Grouping by name gathers them into
  // group 0 with 4 rows and leaves "b" as group 1 with 1 row; the Null amount does not matter to
  // an item that has no column.
  grid.AddRows({{"a", 1}, {"a", Null()}, {"b", 3}, {"a", 4}, {"a", 5}});
  // The item is accepted and occupies index 0 of the footer even though it is not calculable. Its
  // slot ends up Empty, which is a different state from Null.
  grid.Summary().FooterSummaryItems().AddItem(nullptr, spFooter, skCount, "");
  TlxDataSummaryItem* count = grid.Group(-1, skCount);
  EXPECT_FALSE(grid.Summary().FooterSummaryItems().ItemAt(0)->IsCalculable());
  EXPECT_TRUE(count->IsCalculable());
  grid.Groups().ChangeGroupIndex(grid.name, 0);
  EXPECT_EQ(Text(VarArrayGet(grid.Summary().GroupValuesOf(0), 0)), "4");
  EXPECT_EQ(Text(VarArrayGet(grid.Summary().GroupValuesOf(1), 0)), "1");
  // Without a column every value is Null: ignoring Nulls counts nothing.
  grid.Summary().SetOptions(soNullIgnore);
  EXPECT_EQ(Text(VarArrayGet(grid.Summary().GroupValuesOf(0), 0)), "0");
  // The footer count without a column is not calculated at all.
  EXPECT_TRUE(VarArrayGet(grid.Summary().FooterSummaryValues(), 0).IsEmpty());
}

TEST(DataSummaryTest, GroupResultsCoverTheirSubtree) {
  TSummaryGrid grid;
  grid.AddRows({{"a", 1, 1.0}, {"b", 10, 1.0}, {"a", 2, 2.0}, {"a", 4, 1.0}, {"b", 20, 2.0}});
  grid.Group(grid.amount, skSum);
  grid.Footer(grid.amount, skSum);
  // Name becomes level 0 and the date level 1, so each record belongs to one group on both levels.
  grid.Groups().ChangeGroupIndex(grid.name, 0);
  grid.Groups().ChangeGroupIndex(grid.when, 1);
  const TlxDataGroups& tree = grid.Groups().GroupTree();
  std::vector<std::string> sums;
  // The tree lists a parent before its children, so an entry "level:sum" is followed by its own
  // subgroups: "0:7" is the total of "1:5" and "1:2" after it.
  for (int32_t group = 0; group < tree.Count(); ++group)
    sums.push_back(std::to_string(tree.ItemAt(group).Level) + ":" +
                   Text(VarArrayGet(tree.ItemAt(group).SummaryValues, 0)));
  // a (1, 2, 4) with dates 1 (1, 4) and 2 (2); b (10, 20) with dates 1 and 2.
  EXPECT_EQ(sums, (std::vector<std::string>{"0:7", "1:5", "1:2", "0:30", "1:10", "1:20"}));
  // 7 + 30: a record enters the footer once, although it is part of a group on two levels.
  EXPECT_EQ(Text(grid.Summary().GetFooterSummaryValue(0)), "37");
}

// The same item is read after each change with no explicit refresh in between: 1 + 2 + 3 = 6, then
// 1 + 20 + 3 = 24, then 23 once the filter drops record 0.
TEST(DataSummaryTest, ResultsFollowFilterAndValueChanges) {
  TSummaryGrid grid;
  grid.AddRows({{"a", 1}, {"b", 2}, {"c", 3}});
  grid.Footer(grid.amount, skSum);
  EXPECT_EQ(Text(grid.Summary().GetFooterSummaryValue(0)), "6");
  grid.SetValue(1, grid.amount, 20);
  EXPECT_EQ(Text(grid.Summary().GetFooterSummaryValue(0)), "24");
  grid.SetOnFilterRecord([](TlxCustomDataController*, int32_t record, bool& accept) { accept = record != 0; });
  EXPECT_EQ(Text(grid.Summary().GetFooterSummaryValue(0)), "23");
}

TEST(DataSummaryTest, GroupRowTextWithDefaultFormats) {
  // The expected texts contain a decimal point, so the locale has to be fixed before anything is
  // formatted.
  TScopedLocale locale("en-US");
  TSummaryGrid grid;
  grid.AddRows({{"a", 1}, {"a", 4}, {"a", 5}, {"b", 2}});
  {
    // The scope object is destroyed at the closing brace, so the three items and the grouping are
    // in place and the update is over before a text is read.
    TUpdateScope update(grid);
    grid.Group(grid.amount, skSum);
    grid.Group(grid.amount, skMin);
    grid.Group(grid.amount, skMax);
    grid.Groups().ChangeGroupIndex(grid.name, 0);
  }
  EXPECT_EQ(grid.Summary().GetGroupRowSummaryText(0), "(SUM=10.00, MIN=1.00, MAX=5.00)");
  EXPECT_EQ(grid.Summary().GetGroupRowSummaryText(1), "(SUM=2.00, MIN=2.00, MAX=2.00)");
  // Only group-positioned items are shown.
  grid.Summary().DefaultGroupSummaryItems().ItemAt(1)->SetPosition(spFooter);
  EXPECT_EQ(grid.Summary().GetGroupRowSummaryText(0), "(SUM=10.00, MAX=5.00)");
  // A space follows the separator in the output, so ";" appears as "; ". Replacing the begin text
  // leaves the end text alone, which is why the result opens with "[" and still closes with ")".
  grid.Summary().DefaultGroupSummaryItems().SetSeparator(";");
  grid.Summary().DefaultGroupSummaryItems().SetBeginText("[");
  EXPECT_EQ(grid.Summary().GetGroupRowSummaryText(0), "[SUM=10.00; MAX=5.00)");
  // The footer form of a group item: the sum loses its label.
  EXPECT_EQ(grid.Summary().GetGroupSummaryItemText(0, 0, 0), "10.00");
}

TEST(DataSummaryTest, FormatValueByKindAndValueClass) {
  TScopedLocale locale("en-US");
  TSummaryGrid grid;
  // The two dates are chosen for their parts: one has a day and a time, while 0.25 is a quarter of
  // a day on day zero. That makes the maximum print as date and time and the minimum as a time
  // alone.
  grid.AddRows(
      {{"a", 3, EncodeDate(2024, 5, 6) + 0.5, Currency::FromInt64(7)}, {"a", 4, 0.25, Currency::FromInt64(8)}});
  grid.Footer(grid.amount, skCount);
  grid.Group(grid.amount, skCount);
  grid.Group(grid.when, skMax);
  grid.Group(grid.when, skMin);
  TlxDataSummaryItem* money = grid.Group(grid.money, skSum);
  grid.Groups().ChangeGroupIndex(grid.name, 0);
  EXPECT_EQ(grid.Summary().GetFooterSummaryText(0), "2");
  // A group item's own text uses the footer formats; the group row its group formats.
  EXPECT_EQ(grid.Summary().GetGroupSummaryItemText(0, 0, 0), "2");
  // The first 9 characters are exactly "(COUNT=2,". The rest of the row text depends on date and
  // currency formats, which are checked item by item below.
  EXPECT_EQ(grid.Summary().GetGroupRowSummaryText(0).substr(0, 9), "(COUNT=2,");
  // The array follows the order of the Group calls: 0 is the count, 1 the maximum, 2 the minimum
  // and 3 the money sum of 7 + 8 = 15.
  const Variant values = grid.Summary().GroupValuesOf(0);
  std::string text;
  grid.Summary().DefaultGroupSummaryItems().ItemAt(1)->FormatValue(VarArrayGet(values, 1), false, text);
  EXPECT_EQ(text, "MAX=" + DateTimeToStr(EncodeDate(2024, 5, 6) + 0.5));
  grid.Summary().DefaultGroupSummaryItems().ItemAt(2)->FormatValue(VarArrayGet(values, 2), false, text);
  EXPECT_EQ(text, "MIN=" + TimeToStr(0.25));
  money->FormatValue(VarArrayGet(values, 3), false, text);
  EXPECT_EQ(text, "SUM=" + FormatFloat(lxBuildCurrencyFormat(), 15));
  // An explicit format wins; OnGetText has the last word; Null shows nothing.
  money->SetFormat("0.0");
  money->FormatValue(VarArrayGet(values, 3), false, text);
  EXPECT_EQ(text, "15.0");
  // The handler receives the text already formatted and may extend or replace it. Its footer flag
  // is the one handed to FormatValue.
  money->OnGetText = [](TlxDataSummaryItem*, const Variant&, bool footer, std::string& out) {
    out += footer ? "F" : "G";
  };
  money->FormatValue(VarArrayGet(values, 3), true, text);
  EXPECT_EQ(text, "15.0F");
  // The string still holds "15.0F" from the call before. Getting just "G" shows that the old text
  // is dropped even for a Null value and that the handler runs all the same.
  money->FormatValue(Null(), false, text);
  EXPECT_EQ(text, "G");
}

TEST(DataSummaryTest, DefaultFormatTable) {
  TSummaryGrid grid;
  const TlxDataSummaryItems& group = grid.Summary().DefaultGroupSummaryItems();
  struct Case {
    TlxSummaryKind kind;
    // In the table below, 0 selects the plain two-decimal pattern, 1 the currency pattern, and 2
    // leaves no number pattern, so at most the label remains.
    int32_t value_kind;
    bool footer;
    std::string expected;
  };
  // No locale is set in this test, so the expected currency pattern is built by the library
  // instead of being written out.
  const std::string currency = lxBuildCurrencyFormat();
  // The part after the semicolon applies to negative numbers and must repeat both label and minus
  // sign. In the footer form the sum and the count lose their label, while minimum, maximum and
  // average keep theirs.
  const std::vector<Case> cases = {
      {skNone, 0, false, ""},
      {skSum, 0, false, "SUM=0.00;SUM=-0.00"},
      {skSum, 0, true, "0.00;-0.00"},
      {skSum, 2, false, "SUM="},
      {skSum, 2, true, ""},
      {skSum, 1, true, currency + ";-" + currency},
      {skMin, 1, false, "MIN=" + currency + ";MIN=-" + currency},
      {skMax, 2, true, "MAX="},
      {skCount, 1, false, "COUNT=0"},
      {skCount, 2, true, "0"},
      {skAverage, 0, true, "AVG=0.00;AVG=-0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.value_kind) + "/" + std::to_string(c.footer));
    // The value kind comes before the summary kind here, the reverse of the field order in Case.
    EXPECT_EQ(group.GetDefaultFormat(c.value_kind, c.kind, c.footer), c.expected);
  }
}

TEST(DataSummaryTest, SelectionOptions) {
  TSummaryGrid grid;
  grid.AddRows({{"a", 1}, {"b", 2}, {"c", 4}});
  grid.Footer(grid.amount, skSum);
  grid.Footer(grid.amount, skCount);
  grid.Summary().SetOptions(soSelectedRecords);
  // Single selection: only the focused record counts.
  grid.ChangeFocusedRowIndex(1);
  EXPECT_EQ(Text(grid.Summary().GetFooterSummaryValue(0)), "2");
  // With multiple selection on and nothing selected, no record takes part: the sum is Null, not 0,
  // while the count is 0.
  grid.SetMultiSelect(true);
  grid.ClearSelection();
  EXPECT_EQ(Text(grid.Summary().GetFooterSummaryValue(0)), "Null");
  EXPECT_EQ(Text(grid.Summary().GetFooterSummaryValue(1)), "0");
  // Rows 0 and 2 hold 1 and 4, hence the sum of 5.
  grid.ChangeRowSelection(0, true);
  grid.ChangeRowSelection(2, true);
  EXPECT_EQ(Text(grid.Summary().GetFooterSummaryValue(0)), "5");
  // The newly added of the two selection options wins.
  grid.Summary().SetOptions(soSelectedRecords | soMultipleSelectedRecords);
  EXPECT_EQ(grid.Summary().Options(), soMultipleSelectedRecords);
  // The same request now gives the opposite result. soMultipleSelectedRecords is in force, so
  // soSelectedRecords counts as the new one and displaces it.
  grid.Summary().SetOptions(soSelectedRecords | soMultipleSelectedRecords);
  EXPECT_EQ(grid.Summary().Options(), soSelectedRecords);
  // soNullIgnore is not part of the exclusive pair and passes through, while the pair flips once
  // more.
  grid.Summary().SetOptions(soNullIgnore | soSelectedRecords | soMultipleSelectedRecords);
  EXPECT_EQ(grid.Summary().Options(), soNullIgnore | soMultipleSelectedRecords);
  // Multiple-selected: with one row selected every record counts.
  grid.Summary().SetOptions(soMultipleSelectedRecords);
  EXPECT_EQ(Text(grid.Summary().GetFooterSummaryValue(0)), "5");
  // This leaves one row selected, which switches the result from the selected 1 + 4 to all
  // records, 1 + 2 + 4 = 7.
  grid.ChangeRowSelection(0, false);
  EXPECT_EQ(Text(grid.Summary().GetFooterSummaryValue(0)), "7");
}

// Group summaries over a multiple selection count each group's selected
// records only, on every typed column kind and with null rules.
TEST(DataSummaryTest, GroupSummariesOverTheSelectionCountTheSelectedRecordsOfEachGroup) {
  TSummaryGrid grid;
  grid.AddRows({{"a", 1}, {"a", 2}, {"b", 4}, {"b", Null()}, {"c", 16}});
  grid.Group(grid.amount, skSum);
  grid.Group(grid.amount, skCount);
  grid.Group(grid.amount, skMax);
  grid.Groups().ChangeGroupIndex(grid.name, 0);
  // Row indexes count the group rows as well, so the groups must be open for the records to have
  // the indexes selected below.
  grid.Groups().FullExpand();
  grid.SetMultiSelect(true);
  grid.Summary().SetOptions(soSelectedRecords);
  // Rows: a, 1, 2, b, 4, Null, c, 16. Select 2, Null and 16.
  for (int32_t row : {2, 5, 7})
    grid.ChangeRowSelection(row, true);
  // The groups a, b and c, in that order.
  const auto group_texts = [&](int32_t group) {
    std::vector<std::string> texts;
    // The values are fetched anew on each call, so the lambda reflects options and selections
    // changed after it was defined.
    const Variant values = grid.Summary().GroupValuesOf(group);
    for (int32_t i = 0; i < 3; ++i)
      texts.push_back(Text(VarArrayGet(values, i)));
    return texts;
  };
  EXPECT_EQ(group_texts(0), (std::vector<std::string>{"2", "1", "2"}));
  // The one selected record of "b" has a Null amount: it counts as a record and adds 0 to the sum,
  // but gives no maximum. With Nulls ignored, the sum becomes Null and the count 0.
  EXPECT_EQ(group_texts(1), (std::vector<std::string>{"0", "1", "Null"}));
  EXPECT_EQ(group_texts(2), (std::vector<std::string>{"16", "1", "16"}));
  grid.Summary().SetOptions(soSelectedRecords | soNullIgnore);
  EXPECT_EQ(group_texts(1), (std::vector<std::string>{"Null", "0", "Null"}));
  // Row 1 is the record with amount 1 in group "a", which gives a sum of 1 + 2 = 3, a count of 2
  // and an unchanged maximum.
  grid.ChangeRowSelection(1, true);
  EXPECT_EQ(group_texts(0), (std::vector<std::string>{"3", "2", "2"}));
}

// A sum or an average refuses a text column when set up, and again when
// the column it sums becomes a text column: the type stays as it was.
TEST(DataSummaryTest, ASumRefusesAColumnThatBecomesText) {
  TSummaryGrid grid;
  grid.AddRows({{"a", 1}});
  TlxDataSummaryItem* sum = grid.Footer(grid.amount, skSum);
  grid.Footer(grid.money, skMax);
  // The exception is caught by hand because its text matters: it has to name the item's index and
  // the column's caption. The failure line is reached just when nothing is thrown.
  try {
    grid.SetItemValueTypeClass(grid.amount, lxValueTypeClass<TlxStringValueType>());
    ADD_FAILURE() << "the text type was taken";
  } catch (const Exception& error) {
    EXPECT_EQ(std::string(error.what()), "Summary item 0 (\"Betrag\"): SUM and AVG cannot apply to text values");
  }
  EXPECT_EQ(grid.GetItemValueTypeClass(grid.amount), lxValueTypeClass<TlxIntegerValueType>());
  EXPECT_EQ(Text(grid.Summary().GetFooterSummaryValue(0)), "1");
  // A maximum of texts is fine.
  grid.SetItemValueTypeClass(grid.money, lxValueTypeClass<TlxStringValueType>());
  EXPECT_EQ(grid.GetItemValueTypeClass(grid.money), lxValueTypeClass<TlxStringValueType>());
  // Once the item no longer sums, the type change refused above goes through.
  sum->SetKind(skMin);
  grid.SetItemValueTypeClass(grid.amount, lxValueTypeClass<TlxStringValueType>());
  EXPECT_EQ(grid.GetItemValueTypeClass(grid.amount), lxValueTypeClass<TlxStringValueType>());
}

TEST(DataSummaryTest, OnSummaryMayAccumulateItself) {
  TSummaryGrid grid;
  grid.AddRows({{"a", 1}, {"b", 2}, {"c", 4}});
  grid.Footer(grid.amount, skSum);
  grid.Footer(grid.amount, skCount);
  grid.Summary().FooterSummaryItems().OnSummary = [](TlxDataSummaryItems*, const TlxSummaryEventArguments& arguments,
                                                     TlxSummaryEventOutArguments& out) {
    // Done tells the summary that the handler has dealt with this record, so the built-in
    // accumulation skips it. The handler belongs to the collection and therefore affects both
    // items: the sum is 1 + 4 = 5 and the count 2.
    out.Done = arguments.RecordIndex == 1;
  };
  grid.Refresh();
  EXPECT_EQ(Text(grid.Summary().GetFooterSummaryValue(0)), "5");
  EXPECT_EQ(Text(grid.Summary().GetFooterSummaryValue(1)), "2");
}

TEST(DataSummaryTest, PerColumnSettersCreateAndFreeItems) {
  TSummaryGrid grid;
  TlxDataGroupSummaryItems& items = grid.Summary().DefaultGroupSummaryItems();
  items.SetKindForItem(grid.amount, spGroup, skNone);
  EXPECT_EQ(items.Count(), 0);  // blank request: no item
  items.SetKindForItem(grid.amount, spGroup, skSum);
  // The format goes to the item that the kind setter created, so the count stays at 1.
  items.SetFormatForItem(grid.amount, spGroup, "0");
  ASSERT_EQ(items.Count(), 1);
  EXPECT_EQ(items.GetKindForItem(grid.amount, spGroup), skSum);
  EXPECT_EQ(items.GetFormatForItem(grid.amount, spGroup), "0");
  // Items are looked up by column and position together; a position without an item reads as
  // skNone.
  EXPECT_EQ(items.GetKindForItem(grid.amount, spFooter), skNone);
  // The item survives because it still carries a format. It is freed when the last of its settings
  // is cleared, so pointers to it must not be kept across these setters.
  items.SetKindForItem(grid.amount, spGroup, skNone);
  EXPECT_EQ(items.Count(), 1);
  items.SetFormatForItem(grid.amount, spGroup, "");
  EXPECT_EQ(items.Count(), 0);
  // An index that matches no column raises an error, unlike a valid column without an item.
  EXPECT_THROW(items.GetKindForItem(99, spGroup), ElxInvalidDataControllerOperation);
}

TEST(DataSummaryTest, SortedBelongsToOneItemOfACollection) {
  TSummaryGrid grid;
  TlxDataSummaryItem* first = grid.Group(grid.amount, skSum);
  TlxDataSummaryItem* second = grid.Group(grid.amount, skMax);
  first->SetSorted(true);
  // Marking the second item clears the mark on the first, so a collection has one sorting item at
  // a time.
  second->SetSorted(true);
  EXPECT_FALSE(first->Sorted());
  EXPECT_TRUE(second->Sorted());
  EXPECT_EQ(grid.Summary().DefaultGroupSummaryItems().SortingSummaryItem(), second);
}

TEST(DataSummaryTest, SummaryGroupReplacesDefaultsForItsColumn) {
  TScopedLocale locale("en-US");
  TSummaryGrid grid;
  grid.AddRows({{"a", 1}, {"a", 2}});
  grid.Group(grid.amount, skSum);
  TlxDataSummaryGroup* group = grid.Summary().SummaryGroups().AddGroup();
  // The link names the column being grouped by, while the items of the summary group name the
  // columns being summarized.
  group->Links().AddLink()->SetLinkedItem(grid.GetItem(grid.name));
  group->SummaryItems().AddItem(grid.GetItem(grid.amount), spGroup, skMax, "");
  grid.Groups().ChangeGroupIndex(grid.name, 0);
  EXPECT_EQ(grid.Summary().GroupSummaryItemsForLevel(0), &group->SummaryItems());
  // There is one grouping level, so level 1 has no items and the caller gets a null pointer.
  EXPECT_EQ(grid.Summary().GroupSummaryItemsForLevel(1), nullptr);
  EXPECT_EQ(grid.Summary().GetGroupRowSummaryText(0), "(MAX=2.00)");
  // A column belongs to one summary group at most.
  TlxDataSummaryGroup* other = grid.Summary().SummaryGroups().AddGroup();
  // Linking the same column elsewhere removes the earlier link, so the first group ends up without
  // links and the lookup finds the second.
  other->Links().AddLink()->SetLinkedItem(grid.GetItem(grid.name));
  EXPECT_EQ(group->Links().Count(), 0);
  EXPECT_EQ(grid.Summary().SummaryGroups().GroupForItemLink(grid.GetItem(grid.name)), other);
}

TEST(DataSummaryTest, RemovedColumnLeavesItsItems) {
  TSummaryGrid grid;
  grid.AddRows({{"a", 1}});
  TlxDataSummaryItem* item = grid.Footer(grid.amount, skSum);
  grid.RemoveItem(grid.GetItem(grid.amount));
  // The item outlives its column: the pointer remains usable, but it has no field and drops out of
  // the calculation.
  EXPECT_EQ(item->Field(), nullptr);
  EXPECT_FALSE(item->IsCalculable());
}

TEST(DataSummaryTest, AfterSummaryWaitsForLoadingAndCopyTakesEverything) {
  TSummaryGrid grid;
  grid.AddRows({{"a", 1}});
  int32_t calls = 0;
  // The handler is set after the rows are loaded, so the one call counted comes from adding the
  // footer item.
  grid.Summary().OnAfterSummary = [&calls](TlxDataSummary* sender) {
    ++calls;
    EXPECT_TRUE(sender->InAfterSummary());
  };
  grid.Footer(grid.amount, skSum);
  EXPECT_EQ(calls, 1);

  TSummaryGrid copy;
  // Assign carries over the items with their kinds and the event handler too, although this grid
  // has no rows.
  copy.Summary().Assign(&grid.Summary());
  ASSERT_EQ(copy.Summary().FooterSummaryItems().Count(), 1);
  EXPECT_EQ(copy.Summary().FooterSummaryItems().ItemAt(0)->Kind(), skSum);
  EXPECT_TRUE(static_cast<bool>(copy.Summary().OnAfterSummary));
}

// MIN and MAX of a text column compare texts and show the text, in the
// footer and in the group rows.
TEST(DataSummaryTest, MinAndMaxOfTexts) {
  TScopedLocale locale("en-US");
  TSummaryGrid grid;
  // "Müller" lies between the other names, so it shows up as the maximum of the first group but
  // not in the footer. The Null name shares a group with "Zander", which is then both minimum and
  // maximum there.
  grid.AddRows({{"Müller", 1}, {"Abel", 1}, {Null(), 2}, {"Zander", 2}});
  {
    TUpdateScope update(grid);
    grid.Footer(grid.name, skMin);
    grid.Footer(grid.name, skMax);
    grid.Group(grid.name, skMin);
    grid.Group(grid.name, skMax);
    grid.Groups().ChangeGroupIndex(grid.amount, 0);
  }
  EXPECT_EQ(grid.Summary().GetFooterSummaryText(0), "MIN=Abel");
  EXPECT_EQ(grid.Summary().GetFooterSummaryText(1), "MAX=Zander");
  EXPECT_EQ(grid.Summary().GetGroupRowSummaryText(0), "(MIN=Abel, MAX=Müller)");
  EXPECT_EQ(grid.Summary().GetGroupRowSummaryText(1), "(MIN=Zander, MAX=Zander)");
}

// A sum or an average over a text column is refused when it is set up,
// whichever comes first, the kind or the column; nothing is left half set.
TEST(DataSummaryTest, SumAndAverageOfTextsAreRefusedAtSetUp) {
  TSummaryGrid grid;
  grid.AddRows({{"a", 1}, {"b", 2}});
  for (const TlxSummaryKind kind : {skSum, skAverage}) {
    // Starting with skNone lets the item take the text column, so the refusal comes from the later
    // change of kind.
    TlxDataSummaryItem* by_kind = grid.Footer(grid.name, skNone);
    try {
      by_kind->SetKind(kind);
      ADD_FAILURE() << "kind " << static_cast<int>(kind);
    } catch (const ElxInvalidDataControllerOperation& error) {
      EXPECT_NE(error.Message().find("\"Name\""), std::string::npos) << error.Message();
    }
    EXPECT_EQ(by_kind->Kind(), skNone);
    // The opposite order: the kind is accepted on a numeric column, and moving the item to the
    // text column is what fails. The old column must still be linked afterwards.
    TlxDataSummaryItem* by_column = grid.Footer(grid.amount, kind);
    EXPECT_THROW(by_column->SetLinkedItem(grid.GetItem(grid.name)), ElxInvalidDataControllerOperation);
    EXPECT_EQ(by_column->LinkedItem(), grid.GetItem(grid.amount));
  }
  // Each pass of the loop adds two items, so index 1 is the sum from the first pass. It still
  // gives 1 + 2 = 3 after the refused changes.
  EXPECT_EQ(Text(grid.Summary().GetFooterSummaryValue(1)), "3");
}

}  // namespace
