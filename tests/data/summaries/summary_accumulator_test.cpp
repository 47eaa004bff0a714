// Footer and group summaries over number columns add values gathered once
// instead of reading a Variant per record. A controller that reads every
// value through GetFieldValue is the reference: both must give the same
// results of the same Variant types, bit for bit, over values that trip
// the arithmetic (a null first, NaN, -0, infinities, sums past 32 bits,
// decimals of more digits than a double keeps).

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "data/summaries/data_summary.h"
#include "platform/rtl/fmt_bcd.h"
#include "platform/rtl/format_settings.h"
#include "tests/data/data_controller_test_grid.h"

namespace summary_accumulator_test {

using data_controller_test::TTestGrid;

class TPairwiseGrid : public TTestGrid {
 public:
  bool ReadsStoredValuesDirectly() const override { return false; }
};

enum Column { kKey, kFlag, kFloat, kInt, kMoney, kDate, kText, kWide, kDecimal, kColumnCount };

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int64_t kWideMax = std::numeric_limits<int64_t>::max();

Variant Decimal(const char* text) { return Variant::FromBcd(StrToBcd(text, EnglishFormatSettings())); }

std::vector<std::vector<Variant>> Rows() {
  const Variant null = Variant::Null();
  const std::vector<Variant> reals = {null,           Variant(1.5),   Variant(-0.0),  Variant(0.1),
                                      Variant(kNaN),  Variant(0.2),   Variant(kInf),  null,
                                      Variant(1e300), Variant(-kInf), Variant(1e300), Variant(-2.5)};
  const std::vector<Variant> integers = {null,
                                         Variant(kIntMax),
                                         Variant(kIntMax),
                                         Variant(-3),
                                         null,
                                         Variant(kIntMax),
                                         Variant(7),
                                         Variant(std::numeric_limits<int32_t>::min()),
                                         Variant(0),
                                         null,
                                         Variant(kIntMax),
                                         Variant(5)};
  // 64-bit values whose sums leave 64 bits, and small ones that fit 32.
  const std::vector<Variant> wide = {null,
                                     Variant(kWideMax),
                                     Variant(int64_t{-1}),
                                     Variant(int64_t{1} << 40),
                                     Variant(std::numeric_limits<int64_t>::min()),
                                     Variant(int64_t{3}),
                                     null,
                                     Variant(kWideMax),
                                     Variant(int64_t{-7})};
  // Decimals of more digits than a double holds, and the usual trouble.
  const std::vector<Variant> decimals = {null,
                                         Decimal("12345678901234.5678"),
                                         Decimal("0.1"),
                                         Decimal("-0.125"),
                                         Decimal("0.0000001"),
                                         null,
                                         Decimal("99999999999999999.99"),
                                         Decimal("-12345678901234.5677"),
                                         Decimal("1.5"),
                                         Decimal("0.2")};
  std::vector<std::vector<Variant>> rows;
  for (int32_t i = 0; i < 48; ++i) {
    const auto at = static_cast<size_t>(i);
    rows.push_back(
        {i % 11 == 0 ? null : Variant(static_cast<int32_t>(i % 3)), Variant(i % 2 == 0), reals[(at * 5) % reals.size()],
         integers[(at * 7) % integers.size()], i % 4 == 0 ? null : Variant(Currency::FromRaw(i * 12345 - 200000)),
         i % 5 == 0 ? null : Variant::FromDate(45000.25 + i), i % 6 == 0 ? null : Variant("t" + std::to_string(i % 4)),
         wide[(at * 5) % wide.size()], decimals[(at * 3) % decimals.size()]});
  }
  // A group whose values are all null, and one whose sum starts on a null
  // and then meets -0 (the integer 0 plus -0 is +0).
  rows.push_back({Variant(9), Variant(true), null, null, null, null, null, null, null});
  rows.push_back({Variant(8), Variant(true), null, null, null, null, null, null, null});
  rows.push_back(
      {Variant(8), Variant(true), Variant(-0.0), Variant(5), null, null, null, Variant(int64_t{2}), Decimal("0.3")});
  rows.push_back({Variant(9), Variant(false), null, null, null, null, null, null, null});
  return rows;
}

void Fill(TTestGrid& grid) {
  const TlxValueTypeClass types[kColumnCount] = {
      lxValueTypeClass<TlxIntegerValueType>(),  lxValueTypeClass<TlxBooleanValueType>(),
      lxValueTypeClass<TlxFloatValueType>(),    lxValueTypeClass<TlxIntegerValueType>(),
      lxValueTypeClass<TlxCurrencyValueType>(), lxValueTypeClass<TlxDateTimeValueType>(),
      lxValueTypeClass<TlxStringValueType>(),   lxValueTypeClass<TlxLargeIntValueType>(),
      lxValueTypeClass<TlxFMTBcdValueType>()};
  for (int32_t column = 0; column < kColumnCount; ++column)
    grid.AddColumn("c" + std::to_string(column), types[column]);
  grid.AddRows(Rows());
}

// The type and the exact value: doubles by their bits.
std::string Exactly(const Variant& value) {
  if (value.IsArray()) {
    std::string text = "[";
    const TVariantArray& items = value.Array();
    for (int32_t i = items.LowBound(); i <= items.HighBound(); ++i)
      text += Exactly(items.Get(i)) + " ";
    return text + "]";
  }
  std::string text = std::to_string(value.Type()) + ":";
  if (value.Type() == varDouble || value.Type() == varDate) {
    char bits[32];
    std::snprintf(bits, sizeof bits, "%016llx",
                  static_cast<unsigned long long>(std::bit_cast<uint64_t>(value.RealBits())));
    return text + bits;
  }
  return text + (value.IsNull() ? std::string("null") : value.IsEmpty() ? std::string("empty") : VarToStr(value));
}

// Every group's values and the footer's, in group order.
std::vector<std::string> Results(TTestGrid& grid) {
  std::vector<std::string> results = {"footer " + Exactly(grid.Summary().FooterSummaryValues())};
  for (int32_t group = 0; group < grid.ControllerInfo().DataGroups().Count(); ++group)
    results.push_back(std::to_string(group) + " " + Exactly(grid.Summary().GroupValuesOf(group)));
  return results;
}

class SummaryAccumulatorTest : public ::testing::Test {
 protected:
  SummaryAccumulatorTest() {
    Fill(direct_);
    Fill(pairwise_);
  }

  void ExpectSameResults(const std::string& name, TlxSummaryOptions options, const std::vector<int32_t>& levels) {
    for (TTestGrid* grid : {static_cast<TTestGrid*>(&direct_), static_cast<TTestGrid*>(&pairwise_)}) {
      TUpdateScope update(*grid);
      grid->Groups().ClearGrouping();
      TlxDataSummary& summary = grid->Summary();
      summary.FooterSummaryItems().Clear();
      summary.DefaultGroupSummaryItems().Clear();
      summary.SetOptions(options);
      for (int32_t column : {kFloat, kInt, kMoney, kDate, kText, kWide, kDecimal})
        for (TlxSummaryKind kind : {skNone, skSum, skMin, skMax, skCount, skAverage}) {
          // Sums and averages of texts are refused when set up.
          if (column == kText && (kind == skSum || kind == skAverage))
            continue;
          summary.FooterSummaryItems().AddItem(grid->GetItem(column), spFooter, kind, "");
          summary.DefaultGroupSummaryItems().AddItem(grid->GetItem(column), spGroup, kind, "");
        }
      for (size_t level = 0; level < levels.size(); ++level)
        grid->Groups().ChangeGroupIndex(levels[level], static_cast<int32_t>(level));
    }
    EXPECT_EQ(Results(direct_), Results(pairwise_)) << name;
  }

  TTestGrid direct_;
  TPairwiseGrid pairwise_;
};

TEST_F(SummaryAccumulatorTest, FooterAndGroupsAsTheRecordByRecordPath) {
  for (TlxSummaryOptions options : {TlxSummaryOptions{0}, TlxSummaryOptions{soNullIgnore}}) {
    const std::string suffix = options == 0 ? "" : ", nulls ignored";
    ExpectSameResults("footer only" + suffix, options, {});
    ExpectSameResults("one level" + suffix, options, {kKey});
    ExpectSameResults("two levels" + suffix, options, {kFlag, kKey});
  }
}

TEST_F(SummaryAccumulatorTest, SortedAndFilteredRowsAddInViewOrder) {
  for (TTestGrid* grid : {static_cast<TTestGrid*>(&direct_), static_cast<TTestGrid*>(&pairwise_)}) {
    TUpdateScope update(*grid);
    grid->ChangeSortOrder(kFloat, soDescending);
    TlxDataFilterCriteria& filter = grid->Filter();
    filter.AddItem(&filter.Root(), grid->GetItem(kFlag), fokEqual, Variant(true), "");
    filter.SetActive(true);
  }
  ExpectSameResults("sorted by the summed column, filtered", 0, {kKey});
}

// Over a multiple selection the typed path adds the selected records only,
// as the record-by-record path does.
TEST_F(SummaryAccumulatorTest, SelectedRecordsAsTheRecordByRecordPath) {
  for (TTestGrid* grid : {static_cast<TTestGrid*>(&direct_), static_cast<TTestGrid*>(&pairwise_)}) {
    grid->SetMultiSelect(true);
    for (int32_t row = 0; row < grid->GetRowCount(); row += 3)
      grid->ChangeRowSelection(row, true);
    grid->ChangeRowSelection(grid->GetRowCount() - 1, true);
  }
  for (TlxSummaryOptions options :
       {TlxSummaryOptions{soSelectedRecords}, static_cast<TlxSummaryOptions>(soSelectedRecords | soNullIgnore)}) {
    const std::string suffix = options == soSelectedRecords ? "" : ", nulls ignored";
    ExpectSameResults("footer only" + suffix, options, {});
    EXPECT_GT(direct_.GetSelectedCount(), 10);
  }
}

TEST_F(SummaryAccumulatorTest, WholeNumberSumsWidenAsTheVariantArithmetic) {
  ExpectSameResults("footer", 0, {});
  const Variant footer = direct_.Summary().FooterSummaryValues();
  // The items of the integer column follow those of the float column.
  const Variant sum = VarArrayGet(footer, 6 + 1);
  EXPECT_EQ(sum.Type(), varInt64) << Exactly(sum);
  // The 64-bit column's items follow the text's: its sum has left 64 bits, its
  // minimum keeps the column's width.
  // (The text column has no sum and no average.)
  EXPECT_EQ(VarArrayGet(footer, 4 * 6 + 4 + 1).Type(), varDouble);
  EXPECT_EQ(VarArrayGet(footer, 4 * 6 + 4 + 2).Type(), varInt64);
}

// A decimal sum is rounded back to a decimal after every addition: over
// thousands of values of up to 19 digits the running sums drift apart
// from an exact or a double sum, and the typed path must drift the same.
TEST(SummaryAccumulatorDecimalTest, ManyDecimalsSumAsTheVariantArithmetic) {
  TTestGrid direct;
  TPairwiseGrid pairwise;
  std::vector<std::vector<Variant>> rows;
  uint64_t state = 0x9E3779B97F4A7C15u;
  for (int32_t i = 0; i < 4000; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    const uint64_t digits = (state >> 11) % 10000000000000000000u;
    const int32_t scale = static_cast<int32_t>((state >> 3) % 9);
    std::string text = std::to_string(digits);
    if (scale > 0 && static_cast<size_t>(scale) < text.size())
      text.insert(text.size() - static_cast<size_t>(scale), ".");
    if ((state & 1) != 0)
      text = "-" + text;
    rows.push_back({Variant(i % 7), i % 97 == 0 ? Variant::Null() : Decimal(text.c_str())});
  }
  for (TTestGrid* grid : {static_cast<TTestGrid*>(&direct), static_cast<TTestGrid*>(&pairwise)}) {
    grid->AddColumn("key", lxValueTypeClass<TlxIntegerValueType>());
    grid->AddColumn("decimal", lxValueTypeClass<TlxFMTBcdValueType>());
    grid->AddRows(rows);
    TUpdateScope update(*grid);
    TlxDataSummary& summary = grid->Summary();
    for (TlxSummaryKind kind : {skSum, skAverage, skCount, skMin, skMax}) {
      summary.FooterSummaryItems().AddItem(grid->GetItem(1), spFooter, kind, "");
      summary.DefaultGroupSummaryItems().AddItem(grid->GetItem(1), spGroup, kind, "");
    }
    grid->Groups().ChangeGroupIndex(0, 0);
  }
  const std::vector<std::string> results = Results(direct);
  EXPECT_EQ(results, Results(pairwise));
  ASSERT_EQ(results.size(), 8u);
  // The sums are decimals, not nulls.
  EXPECT_EQ(VarArrayGet(direct.Summary().FooterSummaryValues(), 0).Type(), VarFMTBcd());
}

}  // namespace summary_accumulator_test
