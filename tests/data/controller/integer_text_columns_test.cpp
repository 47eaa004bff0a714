// A text holding an integer stores, and finds through a key locate object,
// exactly the integer it compares equal to on the data controller's 64-bit,
// 32-bit and Variant columns, also where a double cannot tell neighbouring
// integers apart.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/controller/data_locate.h"
#include "data/storage/value_types.h"
#include "data/storage/variant_utils.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/locale.h"
#include "tests/data/data_controller_test_grid.h"
#include "tests/platform/rtl/integer_text_cases.h"

namespace integer_text_columns_test {

using namespace integer_text_cases;

class TNumbersGrid : public data_controller_test::TTestGrid {
 public:
  TNumbersGrid() {
    large = AddColumn("Gross", lxValueTypeClass<TlxLargeIntValueType>());
    integer = AddColumn("Anzahl", lxValueTypeClass<TlxIntegerValueType>());
    variant = AddColumn("Wert", lxValueTypeClass<TlxVariantValueType>());
  }
  const TlxValueDef& Def(int32_t item) const { return *ItemField(item)->ValueDef(); }

  int32_t large = 0;
  int32_t integer = 0;
  int32_t variant = 0;
};

// The integer a column holds after the text was set on it; none when the
// conversion overflowed (the value then stays as it was).
std::optional<int64_t> StoredInteger(TNumbersGrid& grid, int32_t record, int32_t item, const char* text) {
  grid.SetValue(record, item, Variant::Null());
  try {
    grid.SetValue(record, item, Variant(text));
  } catch (const EVariantOverflowError&) {
    EXPECT_TRUE(grid.GetValue(record, item).IsNull());
    return std::nullopt;
  }
  return grid.GetValue(record, item).AsInt64();
}

std::optional<int64_t> WithinInt32(std::optional<int64_t> integer) {
  if (integer && *integer >= INT32_MIN && *integer <= INT32_MAX)
    return integer;
  return std::nullopt;
}

TEST(IntegerTextColumnsTest, EachTextStoresTheIntegerItComparesEqualTo) {
  TScopedLocale locale{"de-DE"};
  TNumbersGrid grid;
  const int32_t record = grid.AppendRecord();
  for (const TIntegerTextCase& row : IntegerTextCases()) {
    SCOPED_TRACE(std::string("'") + row.text + "'");
    EXPECT_EQ(StoredInteger(grid, record, grid.large, row.text), row.integer);
    EXPECT_EQ(StoredInteger(grid, record, grid.integer, row.text), WithinInt32(row.integer));
    // A Variant column keeps the text, which orders as the integer it holds.
    grid.SetValue(record, grid.variant, Variant(row.text));
    const Variant kept = grid.GetValue(record, grid.variant);
    EXPECT_EQ(VarToStr(kept), row.text);
    if (row.compared != TCompared::kExactly)
      continue;
    EXPECT_EQ(lxVariantCompare(kept, Variant(*row.integer)), 0);
    EXPECT_EQ(kept.AsInt64(), *row.integer);
    if (*row.integer != kInt64Min) {
      EXPECT_GT(lxVariantCompare(kept, Variant(*row.integer - 1)), 0);
    }
    if (*row.integer != kInt64Max) {
      EXPECT_LT(lxVariantCompare(kept, Variant(*row.integer + 1)), 0);
    }
  }
}

// The locate object converts its key into the column's type before it
// compares, so the text finds the record of the integer it converts to.
TEST(IntegerTextColumnsTest, AKeyLocateObjectFindsTheRecordOfTheIntegerTheTextHolds) {
  TScopedLocale locale{"de-DE"};
  TNumbersGrid grid;
  std::vector<std::vector<Variant>> rows;
  for (const int64_t integer : IntegersOfTheCases())
    rows.push_back({Variant(integer)});
  grid.AddRows(rows);
  TlxDataControllerKeyLocateObject locate(&grid);
  locate.KeyFields().push_back(grid.ItemField(grid.large));
  for (const TIntegerTextCase& row : IntegerTextCases()) {
    SCOPED_TRACE(std::string("'") + row.text + "'");
    TlxValueDefUnboundReader reader;
    reader.SetValue(grid.Def(grid.large), Variant(row.text));
    if (!row.integer) {
      EXPECT_THROW(locate.ReadFrom(reader), EVariantOverflowError);
      continue;
    }
    locate.ReadFrom(reader);
    const int32_t found = locate.FindRecordIndex();
    ASSERT_GE(found, 0);
    EXPECT_EQ(grid.GetValue(found, grid.large).AsInt64(), *row.integer);
  }
}

}  // namespace integer_text_columns_test
