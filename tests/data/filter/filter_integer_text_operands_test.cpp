// A text operand that holds an integer means that integer against integer
// columns of every width, exactly, also above 2^53 where neighbouring
// integers share a double; beyond a column's range it compares as the
// number it is. It keeps the rows the integer keeps, set up in code and
// read back from a stored filter.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "data/filter/filter_criteria.h"
#include "data/storage/value_types.h"
#include "data/storage/variant_utils.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/locale.h"
#include "tests/data/data_controller_test_grid.h"
#include "tests/data/filter/filter_stream_bytes.h"

namespace filter_integer_text_operands_test {

using data_controller_test::TTestGrid;

constexpr int64_t kTwoTo53 = int64_t{1} << 53;
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
constexpr int32_t kRowCount = 8;

// Each column holds the values at the edges of its own type: the 64-bit
// one the integers around 2^53 that one double stands for, and its ends.
class TEdgesGrid : public TTestGrid {
 public:
  TEdgesGrid() {
    AddColumn("Gross", lxValueTypeClass<TlxLargeIntValueType>());
    AddColumn("Anzahl", lxValueTypeClass<TlxIntegerValueType>());
    AddColumn("Wort", lxValueTypeClass<TlxWordValueType>());
    AddColumn("Preis", lxValueTypeClass<TlxFloatValueType>());
    AddColumn("Betrag", lxValueTypeClass<TlxCurrencyValueType>());
    const int64_t large[kRowCount] = {kTwoTo53, kTwoTo53 + 1, kTwoTo53 + 2, kInt64Max, kInt64Min, 0, 1, 16};
    const int32_t integer[kRowCount] = {
        std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), -1, 0, 1, 16, 17, 2};
    const uint16_t word[kRowCount] = {0, 1, 16, 65535, 2, 3, 4, 5};
    const double real[kRowCount] = {9007199254740992.0, 9007199254740994.0, 9223372036854775808.0, -1, 0, 1, 16, 1.5};
    const Currency currency[kRowCount] = {
        Currency::FromRaw(kInt64Max), Currency::FromRaw(kInt64Min), Currency::FromInt64(0),  Currency::FromInt64(1),
        Currency::FromInt64(16),      Currency::FromInt64(-1),      Currency::FromRaw(5000), Currency::FromInt64(2)};
    std::vector<std::vector<Variant>> rows;
    for (int32_t r = 0; r < kRowCount; ++r)
      rows.push_back(
          {Variant(large[r]), Variant(integer[r]), Variant::FromWord(word[r]), Variant(real[r]), Variant(currency[r])});
    AddRows(rows);
  }
  std::string GetItemName(TObject* item) const override {
    return static_cast<data_controller_test::TColumn*>(item)->name;
  }
};

void SetCondition(TEdgesGrid& grid, int32_t column, TlxFilterOperatorKind kind, const Variant& operand) {
  TlxFilterChangesScope changes(grid.Filter());
  grid.Filter().RemoveAllItems();
  grid.Filter().AddItem(nullptr, grid.GetItem(column), kind, operand, "x");
}

// The rows the criteria keep, each record evaluated on its own; none when
// the condition cannot be evaluated.
std::optional<std::vector<int32_t>> RowsKept(TlxFilterCriteria& filter) {
  std::vector<int32_t> kept;
  try {
    for (int32_t r = 0; r < kRowCount; ++r)
      if (filter.EvaluateRecord(r))
        kept.push_back(r);
  } catch (const EVariantError&) {
    return std::nullopt;
  }
  return kept;
}

struct OperandCase {
  const char* text;
  // The integer (or, beyond 64 bits, the number) the text holds; none for
  // a text that is not an integer.
  std::optional<Variant> number;
};

// The four comparisons of the issue, each built around one operand.
std::vector<std::pair<TlxFilterOperatorKind, Variant>> ConditionsOn(const Variant& operand) {
  return {{fokEqual, operand},
          {fokLess, operand},
          {fokBetween, VarArrayOf({operand, Variant(kInt64Max)})},
          {fokInList, VarArrayOf({Variant(16), operand})}};
}

TEST(FilterIntegerTextOperandsTest, AnIntegerTextKeepsTheRowsItsIntegerKeeps) {
  TScopedLocale locale{"de-DE"};
  const std::vector<OperandCase> operands = {
      {"9007199254740993", Variant(kTwoTo53 + 1)},
      {" 9007199254740993 ", Variant(kTwoTo53 + 1)},
      {"9223372036854775807", Variant(kInt64Max)},
      {"-9223372036854775808", Variant(kInt64Min)},
      {"9223372036854775808", Variant(9223372036854775808.0)},
      {"+1", Variant(int64_t{1})},
      {"65535", Variant(int64_t{65535})},
      {"0x10", std::nullopt},
  };
  TEdgesGrid by_number;
  TEdgesGrid by_text;
  TEdgesGrid read;
  read.Filter().SetActive(true);
  for (int32_t column = 0; column < read.GetItemCount(); ++column) {
    for (const OperandCase& operand : operands) {
      const std::vector<std::pair<TlxFilterOperatorKind, Variant>> text_conditions =
          ConditionsOn(Variant(std::string(operand.text)));
      for (size_t i = 0; i < text_conditions.size(); ++i) {
        const auto& [kind, text_operand] = text_conditions[i];
        SCOPED_TRACE(read.GetItemName(read.GetItem(column)) + " kind " + std::to_string(kind) + " '" + operand.text +
                     "'");
        SetCondition(by_text, column, kind, text_operand);
        const std::optional<std::vector<int32_t>> kept_by_text = RowsKept(by_text.Filter());
        if (!operand.number) {
          // Hexadecimal digits are no integer text: equality finds no 16
          // (where the text can be compared at all).
          if (kind == fokEqual && kept_by_text) {
            EXPECT_EQ(*kept_by_text, std::vector<int32_t>{});
          }
          continue;
        }
        SetCondition(by_number, column, kind, ConditionsOn(*operand.number)[i].second);
        const std::optional<std::vector<int32_t>> kept_by_number = RowsKept(by_number.Filter());
        ASSERT_TRUE(kept_by_number.has_value());
        ASSERT_TRUE(kept_by_text.has_value());
        EXPECT_EQ(*kept_by_text, *kept_by_number);

        ASSERT_NO_THROW(filter_test::ReadFilter(read.Filter(), filter_test::WrittenFilter(by_text.Filter())));
        EXPECT_EQ(read.RecordOrder(), *kept_by_number) << "read back from a stored filter";
      }
    }
  }
}

// The rows of the issue, named: no row of a neighbouring integer comes in.
TEST(FilterIntegerTextOperandsTest, TheTextOfAnIntegerAbove2To53KeepsOnlyItsOwnRow) {
  TScopedLocale locale{"de-DE"};
  TEdgesGrid grid;
  const struct {
    const char* text;
    std::vector<int32_t> rows;
  } cases[] = {
      {"9007199254740993", {1}},     {"9007199254740992", {0}},   {"9223372036854775807", {3}},
      {"-9223372036854775808", {4}}, {"9223372036854775808", {}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.text);
    SetCondition(grid, 0, fokEqual, Variant(std::string(test.text)));
    EXPECT_EQ(RowsKept(grid.Filter()), test.rows);
  }
}

// The order itself: sorting, grouping, locating and the summaries' minimum
// and maximum all compare through it.
TEST(FilterIntegerTextOperandsTest, TheVariantOrderComparesAnIntegerTextExactly) {
  TScopedLocale locale{"de-DE"};
  const struct {
    Variant text;
    Variant number;
    int order;
  } cases[] = {
      {Variant("9007199254740993"), Variant(kTwoTo53), 1},
      {Variant("9007199254740993"), Variant(kTwoTo53 + 1), 0},
      {Variant(u"9007199254740993"), Variant(kTwoTo53 + 2), -1},
      {Variant(" -9223372036854775808 "), Variant(kInt64Min), 0},
      {Variant("-9223372036854775807"), Variant(kInt64Min), 1},
      {Variant("9223372036854775808"), Variant(kInt64Max), 1},
      {Variant("-9223372036854775809"), Variant(kInt64Min), -1},
      {Variant("9007199254740993"), Variant(9007199254740992.0), 1},
      {Variant("9007199254740993"), Variant(Currency::FromRaw(kInt64Max)), 1},
      {Variant("+16"), Variant::FromWord(16), 0},
      {Variant("1,5"), Variant(int64_t{1}), 1},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(VarToStr(test.text) + " against " + VarToStr(test.number));
    EXPECT_EQ(lxVariantCompare(test.text, test.number), test.order);
    EXPECT_EQ(lxVariantCompare(test.number, test.text), -test.order);
  }
}

}  // namespace filter_integer_text_operands_test
