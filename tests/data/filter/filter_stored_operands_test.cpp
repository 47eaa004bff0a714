// A stored filter means what it meant when it was written: read back, a
// condition keeps its operand (a fraction or a number beyond its column's
// range included) and shows the rows the same tree shows when it is set up
// in code; the file written again is the file read. Only an operand that
// cannot be compared with its column at all refuses the file.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/controller/data_filter_criteria.h"
#include "data/filter/filter_criteria.h"
#include "data/storage/value_types.h"
#include "data/storage/variant_utils.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fmt_bcd.h"
#include "platform/rtl/locale.h"
#include "tests/data/data_controller_test_grid.h"
#include "tests/data/filter/filter_stream_bytes.h"

namespace filter_stored_operands_test {

using data_controller_test::TTestGrid;

constexpr int32_t kRecordCount = 40;

// One column of every value type a number, date or Boolean is stored in;
// record r holds r in each (r odd is True, r is the date r days after
// 30 December 1899), and a text column holds r as its text.
class TTypesGrid : public TTestGrid {
 public:
  TTypesGrid() {
    AddColumn("Klein", lxValueTypeClass<TlxSmallintValueType>());
    AddColumn("Wort", lxValueTypeClass<TlxWordValueType>());
    AddColumn("Anzahl", lxValueTypeClass<TlxIntegerValueType>());
    AddColumn("Gross", lxValueTypeClass<TlxLargeIntValueType>());
    AddColumn("Preis", lxValueTypeClass<TlxFloatValueType>());
    AddColumn("Betrag", lxValueTypeClass<TlxCurrencyValueType>());
    AddColumn("Dezimal", lxValueTypeClass<TlxFMTBcdValueType>());
    AddColumn("Aktiv", lxValueTypeClass<TlxBooleanValueType>());
    AddColumn("Datum", lxValueTypeClass<TlxDateTimeValueType>());
    AddColumn("Name", lxValueTypeClass<TlxStringValueType>());
    std::vector<std::vector<Variant>> rows;
    for (int32_t r = 0; r < kRecordCount; ++r) {
      rows.push_back({Variant::FromSmallint(static_cast<int16_t>(r)), Variant::FromWord(static_cast<uint16_t>(r)),
                      Variant(r), Variant(int64_t{r}), Variant(static_cast<double>(r)), Variant(Currency::FromInt64(r)),
                      Variant::FromBcd(IntegerToBcd(r)), Variant(r % 2 == 1), Variant::FromDate(r),
                      Variant(std::to_string(r))});
    }
    AddRows(rows);
  }
  std::string GetItemName(TObject* item) const override {
    return static_cast<data_controller_test::TColumn*>(item)->name;
  }
  int32_t Column(const std::string& name) const {
    for (int32_t i = 0; i < GetItemCount(); ++i)
      if (GetItemName(GetItem(i)) == name)
        return i;
    return -1;
  }
};

using filter_test::ReadFilter;
using filter_test::WrittenFilter;

// Sets the filter to one condition, as code sets it up.
void SetCondition(TTypesGrid& grid, int32_t item, TlxFilterOperatorKind kind, const Variant& operand) {
  TlxFilterChangesScope changes(grid.Filter());
  grid.Filter().RemoveAllItems();
  grid.Filter().AddItem(nullptr, grid.GetItem(item), kind, operand, "x");
}

// The records the criteria keep, each evaluated on its own; false when
// the condition cannot be evaluated (a Variant error).
bool RecordsKept(TlxFilterCriteria& filter, std::vector<int32_t>& kept) {
  kept.clear();
  try {
    for (int32_t r = 0; r < kRecordCount; ++r)
      if (filter.EvaluateRecord(r))
        kept.push_back(r);
    return true;
  } catch (const EVariantError&) {
    return false;
  }
}

const Variant& OnlyOperand(const TlxFilterCriteria& filter) {
  return static_cast<const TlxFilterCriteriaItem&>(*filter.Root().ItemAt(0)).Value();
}

std::string Describe(const Variant& value) {
  if (value.IsNull())
    return "NULL";
  if (value.IsArray()) {
    std::string text = "(";
    for (int32_t i = VarArrayLowBound(value); i <= VarArrayHighBound(value); ++i)
      text += (i > VarArrayLowBound(value) ? ", " : "") + Describe(value.Array().Get(i));
    return text + ")";
  }
  return (value.IsText() ? "'" + VarToStr(value) + "'" : VarToStr(value)) + " of type " + std::to_string(value.Type());
}

// Every column against every operand under every comparison, alone and
// inside BETWEEN and IN: the file read keeps the rows the tree set up in
// code keeps, and written again it is the file that was read, unless a
// text took its column's type; what the tree in code cannot evaluate is
// refused and leaves the filter as it was.
TEST(FilterStoredOperandsTest, AStoredConditionKeepsTheRowsOfTheSameConditionSetUpInCode) {
  TScopedLocale locale{"de-DE"};
  const std::vector<Variant> operands = {
      Variant(1.5),
      Variant(2.5),
      Variant(-0.5),
      Variant(1e300),
      Variant(-1e-300),
      Variant(int64_t{1} << 31),
      Variant(9223372036854775808.0),  // 2^63
      Variant(-9223372036854775807.0 - 1.0),
      Variant(int64_t{-1} << 40),
      Variant(7),
      Variant("7"),
      Variant("1,5"),
      Variant("1.5"),
      Variant(" 7 "),
      Variant("7,5"),
      Variant("1E300"),
      Variant("abc"),
      Variant("02.01.1900"),
      Variant(true),
      Variant::Null(),
  };
  const TlxFilterOperatorKind scalar_kinds[] = {fokEqual,     fokNotEqual, fokLess,
                                                fokLessEqual, fokGreater,  fokGreaterEqual};
  TTypesGrid in_code;
  TTypesGrid read;
  read.Filter().SetActive(true);
  int32_t refused = 0;
  int32_t converted = 0;
  for (int32_t column = 0; column < read.GetItemCount(); ++column) {
    for (const Variant& operand : operands) {
      std::vector<std::pair<TlxFilterOperatorKind, Variant>> conditions;
      for (const TlxFilterOperatorKind kind : scalar_kinds)
        conditions.emplace_back(kind, operand);
      conditions.emplace_back(fokBetween, VarArrayOf({operand, Variant(30)}));
      conditions.emplace_back(fokNotBetween, VarArrayOf({Variant(-1), operand}));
      conditions.emplace_back(fokInList, VarArrayOf({Variant(3), operand}));
      conditions.emplace_back(fokNotInList, VarArrayOf({operand, Variant(5)}));
      for (const auto& [kind, condition_operand] : conditions) {
        SCOPED_TRACE(read.GetItemName(read.GetItem(column)) + " kind " + std::to_string(kind) + " " +
                     Describe(condition_operand));
        SetCondition(in_code, column, kind, condition_operand);
        std::vector<int32_t> expected;
        const bool evaluates = RecordsKept(in_code.Filter(), expected);
        const std::vector<uint8_t> bytes = WrittenFilter(in_code.Filter());

        const std::vector<uint8_t> before = WrittenFilter(read.Filter());
        const std::vector<int32_t> rows_before = read.RecordOrder();
        if (!evaluates) {
          ++refused;
          EXPECT_THROW(ReadFilter(read.Filter(), bytes), EReadError);
          EXPECT_EQ(WrittenFilter(read.Filter()), before);
          EXPECT_EQ(read.RecordOrder(), rows_before);
          continue;
        }
        ASSERT_NO_THROW(ReadFilter(read.Filter(), bytes));
        ASSERT_EQ(read.Filter().Root().ItemCount(), 1);
        EXPECT_EQ(read.RecordOrder(), expected);
        if (WrittenFilter(read.Filter()) == bytes)
          continue;
        // Only a text against numbers or dates may have changed, into an
        // equal value of the column's type.
        ++converted;
        const Variant& kept = OnlyOperand(read.Filter());
        const TVarType column_type = read.Fields().FieldAt(column)->ValueTypeClass()->VariantType();
        // (A whole number reads back in the smallest type that holds it.)
        const auto check_taken = [&](const Variant& written, const Variant& taken) {
          EXPECT_EQ(lxVariantCompareStrict(taken, written), 0) << Describe(taken);
          if (written.IsText() && !taken.IsText())
            EXPECT_EQ(taken.Type(), column_type) << Describe(taken);
          else
            EXPECT_EQ(taken.IsText(), written.IsText()) << Describe(taken);
        };
        if (kept.IsArray()) {
          for (int32_t i = VarArrayLowBound(kept); i <= VarArrayHighBound(kept); ++i)
            check_taken(condition_operand.Array().Get(i), kept.Array().Get(i));
        } else {
          check_taken(condition_operand, kept);
        }
      }
    }
  }
  // The table reaches both kinds of exception.
  EXPECT_GT(refused, 0);
  EXPECT_GT(converted, 0);
}

// Records first..39.
std::vector<int32_t> From(int32_t first) {
  std::vector<int32_t> records;
  for (int32_t r = first; r < kRecordCount; ++r)
    records.push_back(r);
  return records;
}

struct AnzahlCase {
  const char* name;
  TlxFilterOperatorKind kind;
  Variant operand;
  std::vector<int32_t> records;
};

// The conditions on an integer column whose operand used to be rounded
// half to even on reading, and numbers beyond its range, which refused
// whole files of every version.
TEST(FilterStoredOperandsTest, FractionsAndNumbersBeyondTheRangeOfAnIntegerColumnReadAsWritten) {
  TScopedLocale locale{"de-DE"};
  const AnzahlCase cases[] = {
      {"= 1.5", fokEqual, Variant(1.5), {}},
      {"< 2.5", fokLess, Variant(2.5), {0, 1, 2}},
      {"<= 1.5", fokLessEqual, Variant(1.5), {0, 1}},
      {"<> 1.5", fokNotEqual, Variant(1.5), From(0)},
      {"> -0.5", fokGreater, Variant(-0.5), From(0)},
      {"BETWEEN 0.5 AND 2.5", fokBetween, VarArrayOf({Variant(0.5), Variant(2.5)}), {1, 2}},
      {"IN (1.5, 3)", fokInList, VarArrayOf({Variant(1.5), Variant(3)}), {3}},
      {"= '7,5'", fokEqual, Variant("7,5"), {}},
      {"= 1e10", fokEqual, Variant(1e10), {}},
      {">= -1e10", fokGreaterEqual, Variant(-1e10), From(0)},
      {"= 2147483648", fokEqual, Variant(int64_t{2147483648}), {}},
      {"< 2^63", fokLess, Variant(9223372036854775808.0), From(0)},
      {"> 1E300", fokGreater, Variant(1e300), {}},
  };
  for (const AnzahlCase& row : cases) {
    SCOPED_TRACE(row.name);
    TTypesGrid writer;
    SetCondition(writer, writer.Column("Anzahl"), row.kind, row.operand);
    const std::vector<uint8_t> bytes = WrittenFilter(writer.Filter());
    TTypesGrid grid;
    grid.Filter().SetActive(true);
    ASSERT_NO_THROW(ReadFilter(grid.Filter(), bytes));
    EXPECT_EQ(grid.RecordOrder(), row.records);
    EXPECT_EQ(WrittenFilter(grid.Filter()), bytes);
  }
}

// What cannot be compared with its column at all refuses the file, inside
// lists too; the filter and its rows stay as they were.
TEST(FilterStoredOperandsTest, OnlyOperandsThatCannotBeComparedRefuseTheFile) {
  TScopedLocale locale{"de-DE"};
  struct Refused {
    const char* column;
    TlxFilterOperatorKind kind;
    Variant operand;
  };
  const Refused cases[] = {
      {"Anzahl", fokEqual, Variant("abc")},
      {"Klein", fokLess, Variant("")},
      {"Gross", fokInList, VarArrayOf({Variant(1.5), Variant("zwei")})},
      {"Betrag", fokBetween, VarArrayOf({Variant("viel"), Variant(3)})},
      {"Dezimal", fokGreater, Variant("x")},
      {"Datum", fokEqual, Variant("gestern")},
      {"Aktiv", fokNotInList, VarArrayOf({Variant("vielleicht")})},
  };
  for (const Refused& row : cases) {
    SCOPED_TRACE(row.column);
    TTypesGrid writer;
    SetCondition(writer, writer.Column(row.column), row.kind, row.operand);
    TTypesGrid grid;
    SetCondition(grid, grid.Column("Anzahl"), fokLess, Variant(2.5));
    grid.Filter().SetActive(true);
    const std::vector<uint8_t> before = WrittenFilter(grid.Filter());
    EXPECT_THROW(ReadFilter(grid.Filter(), WrittenFilter(writer.Filter())), EReadError);
    EXPECT_EQ(WrittenFilter(grid.Filter()), before);
    EXPECT_EQ(grid.RecordOrder(), (std::vector<int32_t>{0, 1, 2}));
  }
}

}  // namespace filter_stored_operands_test
