// Sorting, grouping and filtering read stored values straight from the
// storage where they can; a controller that asks for the comparisons and
// value readers record by record is the reference. Over values chosen to
// trip a key encoding (nulls, negatives, -0, NaN, infinities, ties, empty
// and missing texts), and over generated records of several number
// columns, both must give the same rows in the same order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/data/data_controller_test_grid.h"

namespace data_controller_typed_order_test {

using data_controller_test::TTestGrid;

// The reference: every comparison and value read through the controller.
class TPairwiseGrid : public TTestGrid {
 public:
  bool ReadsStoredValuesDirectly() const override { return false; }
};

enum Column { kSmall, kInt, kWord, kBool, kLarge, kMoney, kFloat, kDate, kText, kWide, kColumnCount };

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

std::vector<std::vector<Variant>> Rows() {
  const Variant null = Variant::Null();
  return {
      {Variant(3), Variant(7), Variant(4), Variant(true), Variant(int64_t{-5}), Variant(1.5), Variant(0.0),
       Variant::FromDate(45000.0), Variant("b7"), Variant(std::u16string(u"\u00e4"))},
      {Variant(-3), null, Variant(0), Variant(false), Variant(int64_t{1} << 40), Variant(-2.25), Variant(-0.0),
       Variant::FromDate(45000.5), Variant(""), Variant(std::u16string(u"a"))},
      {null, Variant(-7), Variant(65535), null, null, null, Variant(kNaN), null, null, null},
      {Variant(3), Variant(7), Variant(4), Variant(true), Variant(int64_t{-5}), Variant(1.5), Variant(kInf),
       Variant::FromDate(44999.0), Variant("a77"), Variant(std::u16string(u"a"))},
      {Variant(-32768), Variant(std::numeric_limits<int32_t>::min()), Variant(1), Variant(false),
       Variant(std::numeric_limits<int64_t>::min()), Variant(0.0), Variant(-kInf), Variant::FromDate(45000.0),
       Variant("B"), Variant(std::u16string(u"b"))},
      {Variant(32767), Variant(std::numeric_limits<int32_t>::max()), Variant(4), Variant(true),
       Variant(std::numeric_limits<int64_t>::max()), Variant(-2.25), Variant(kNaN), Variant::FromDate(-1.5),
       Variant("b7"), Variant(std::u16string())},
      {Variant(0), Variant(0), null, Variant(true), Variant(int64_t{0}), Variant(0.01), Variant(1e-300), null,
       Variant("%7"), null},
      {Variant(3), Variant(-7), Variant(4), Variant(false), Variant(int64_t{-5}), Variant(1.5), Variant(-1e-300),
       Variant::FromDate(45000.0), Variant("7"), Variant(std::u16string(u"\u00e4"))},
      {null, null, null, null, null, null, null, null, Variant("Grüße"), null},
      {null, null, null, null, null, null, null, null, Variant("Müller 7"), null},
  };
}

void Fill(TTestGrid& grid) {
  const TlxValueTypeClass types[kColumnCount] = {
      lxValueTypeClass<TlxSmallintValueType>(), lxValueTypeClass<TlxIntegerValueType>(),
      lxValueTypeClass<TlxWordValueType>(),     lxValueTypeClass<TlxBooleanValueType>(),
      lxValueTypeClass<TlxLargeIntValueType>(), lxValueTypeClass<TlxCurrencyValueType>(),
      lxValueTypeClass<TlxFloatValueType>(),    lxValueTypeClass<TlxDateTimeValueType>(),
      lxValueTypeClass<TlxStringValueType>(),   lxValueTypeClass<TlxWideStringValueType>()};
  for (int32_t column = 0; column < kColumnCount; ++column)
    grid.AddColumn("c" + std::to_string(column), types[column]);
  grid.AddRows(Rows());
}

// The rows as level, record and expansion, in view order.
std::vector<std::string> Rows(TTestGrid& grid) {
  std::vector<std::string> rows;
  for (int32_t row = 0; row < grid.GetRowCount(); ++row) {
    const TlxRowInfo info = grid.GetRowInfo(row);
    rows.push_back(std::to_string(info.Level) + ":" + std::to_string(info.RecordIndex) + (info.Expanded ? "+" : ""));
  }
  return rows;
}

// Applies the same change to both controllers, from unsorted, ungrouped and
// unfiltered rows, and compares their rows.
void ExpectSameRows(TTestGrid& direct, TTestGrid& pairwise, const std::string& name,
                    const std::function<void(TTestGrid&)>& change) {
  for (TTestGrid* grid : {&direct, &pairwise}) {
    {
      TUpdateScope update(*grid);
      grid->ClearSorting(false);
      grid->Groups().ClearGrouping();
      grid->Filter().SetActive(false);
      change(*grid);
    }
    // Data rows show only under expanded groups.
    grid->Groups().FullExpand();
  }
  EXPECT_EQ(Rows(direct), Rows(pairwise)) << name;
}

class TypedOrderTest : public ::testing::Test {
 protected:
  TypedOrderTest() {
    Fill(direct_);
    Fill(pairwise_);
  }
  void ExpectSameRows(const std::string& name, const std::function<void(TTestGrid&)>& change) {
    data_controller_typed_order_test::ExpectSameRows(direct_, pairwise_, name, change);
  }

  TTestGrid direct_;
  TPairwiseGrid pairwise_;
};

TEST_F(TypedOrderTest, SortingEveryTypeBothWaysAndByTwoColumns) {
  for (int32_t column = 0; column < kColumnCount; ++column)
    for (TlxDataSortOrder order : {soAscending, soDescending})
      ExpectSameRows("column " + std::to_string(column) + (order == soAscending ? " up" : " down"),
                     [&](TTestGrid& grid) { grid.ChangeSortOrder(column, order); });
  const std::pair<Column, Column> pairs[] = {{kSmall, kText}, {kBool, kFloat}, {kLarge, kWide},
                                             {kText, kInt},   {kDate, kMoney}, {kWord, kSmall}};
  for (const auto& [first, second] : pairs)
    for (TlxDataSortOrder order : {soAscending, soDescending})
      ExpectSameRows("columns " + std::to_string(first) + ", " + std::to_string(second), [&](TTestGrid& grid) {
        grid.ChangeSortOrder(first, order);
        grid.ChangeSortOrder(second, order == soAscending ? soDescending : soAscending);
      });
}

TEST_F(TypedOrderTest, GroupingEveryTypeAndTwoLevels) {
  for (int32_t column = 0; column < kColumnCount; ++column) {
    ExpectSameRows("grouped by " + std::to_string(column), [&](TTestGrid& grid) {
      grid.Groups().ChangeGroupIndex(column, 0);
      grid.ChangeSortOrder(kInt, soDescending);
    });
    // Descending groups put the records without a value last.
    ExpectSameRows("grouped down by " + std::to_string(column), [&](TTestGrid& grid) {
      grid.Groups().ChangeGroupIndex(column, 0);
      grid.ChangeSortOrder(column, soDescending);
    });
  }
  ExpectSameRows("grouped by two levels", [](TTestGrid& grid) {
    grid.Groups().ChangeGroupIndex(kBool, 0);
    grid.Groups().ChangeGroupIndex(kFloat, 1);
    grid.ChangeSortOrder(kFloat, soDescending);
  });
  const std::vector<std::string> rows = Rows(direct_);
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const std::string& row) { return row.starts_with("2:"); }))
      << "the data rows under both levels are compared too";
}

struct Condition {
  Column column;
  TlxFilterOperatorKind kind;
  Variant operand;
};

TEST_F(TypedOrderTest, FilteringNumbersAndTexts) {
  const std::vector<Condition> conditions = {
      {kInt, fokGreater, Variant(0)},
      {kInt, fokLessEqual, Variant(7)},
      {kSmall, fokEqual, Variant(3)},
      {kSmall, fokNotEqual, Variant(3.0)},
      {kWord, fokGreaterEqual, Variant(4)},
      {kLarge, fokLess, Variant(0.5)},
      {kLarge, fokGreater, Variant(int64_t{1} << 39)},
      {kFloat, fokLess, Variant(0)},
      {kFloat, fokGreaterEqual, Variant(-0.0)},
      {kFloat, fokNotEqual, Variant(kNaN)},
      {kText, fokLike, Variant("%7%")},
      {kText, fokNotLike, Variant("b_")},
      {kText, fokLike, Variant("%")},
      {kText, fokLike, Variant("")},
      {kWide, fokLike, Variant("a%")},
      {kText, fokLike, Variant("%7")},
      {kText, fokLike, Variant("b%7")},
      {kText, fokLike, Variant("%%7")},
      {kText, fokNotLike, Variant("%b%")},
      {kText, fokLike, Variant("7%7")},
      {kText, fokLike, Variant("a7%7")},
      {kMoney, fokGreater, Variant(0)},
      {kText, fokLike, Variant("%ü%")},
      {kText, fokLike, Variant("Grü%e")},
      {kText, fokNotLike, Variant("%ß%")},
      {kText, fokLike, Variant("M%7")},
      {kDate, fokLess, Variant::FromDate(45000.25)},
      {kDate, fokBetween, VarArrayOf({Variant::FromDate(44999.0), Variant::FromDate(45000.0)})},
      {kMoney, fokBetween, VarArrayOf({Variant(0), Variant(1.5)})},
      {kMoney, fokLessEqual, Variant(Currency::FromRaw(15000))},
      {kInt, fokBetween, VarArrayOf({Variant(-7), Variant(7)})},
      {kFloat, fokNotBetween, VarArrayOf({Variant(-1), Variant(kInf)})},
      {kLarge, fokBetween, VarArrayOf({Variant(int64_t{-5}), Variant(0.5)})},
      {kText, fokNull, Variant::Null()},
      {kText, fokNotNull, Variant::Null()},
      {kWide, fokNull, Variant::Null()},
      {kInt, fokNotNull, Variant::Null()},
      {kText, fokEqual, Variant::Null()},
      // Booleans order False before True; IN compares them as equal or not.
      {kBool, fokBetween, VarArrayOf({Variant(false), Variant(true)})},
      {kBool, fokNotBetween, VarArrayOf({Variant(true), Variant(true)})},
      {kBool, fokGreater, Variant(false)},
      {kBool, fokLess, Variant(true)},
      {kBool, fokEqual, Variant(true)},
      {kBool, fokNotEqual, Variant(false)},
      {kBool, fokInList, VarArrayOf({Variant(true)})},
      {kBool, fokNotInList, VarArrayOf({Variant(false)})},
      {kBool, fokGreaterEqual, Variant(-1)},
      {kBool, fokInList, VarArrayOf({Variant(0), Variant(-1)})},
      // Texts by bytes; umlauts after every ASCII letter.
      {kText, fokEqual, Variant("b7")},
      {kText, fokNotEqual, Variant("b7")},
      {kText, fokLess, Variant("b")},
      {kText, fokGreaterEqual, Variant("B")},
      {kText, fokBetween, VarArrayOf({Variant("7"), Variant("b7")})},
      {kText, fokInList, VarArrayOf({Variant("b7"), Variant(""), Variant("Grüße")})},
      {kText, fokNotInList, VarArrayOf({Variant("a77"), Variant("%7")})},
      {kText, fokEqual, Variant("")},
      {kText, fokLike, Variant("_7")},
      {kText, fokLike, Variant("M_ller%")},
      {kText, fokNotLike, Variant("%_7")},
      {kText, fokGreater, Variant(std::u16string(u"a"))},
      {kWide, fokEqual, Variant(std::u16string(u"a"))},
      {kWide, fokLess, Variant("b")},
      // Numbers against lists of whole and real numbers, dates and Booleans.
      {kInt, fokInList, VarArrayOf({Variant(7), Variant(-7.0), Variant(0.5)})},
      {kSmall, fokNotInList, VarArrayOf({Variant(3), Variant(int64_t{-3})})},
      {kMoney, fokInList, VarArrayOf({Variant(1.5), Variant(-2.25), Variant(Currency::FromRaw(100))})},
      {kFloat, fokInList, VarArrayOf({Variant(kNaN), Variant(0), Variant(-kInf)})},
      {kDate, fokInList, VarArrayOf({Variant::FromDate(45000.0), Variant(44999)})},
      {kLarge, fokInList, VarArrayOf({Variant(std::numeric_limits<int64_t>::max()), Variant(9.2233720368547758e18)})},
      {kWord, fokInList, VarArrayOf({Variant(true), Variant(65535)})},
      {kFloat, fokGreater, Variant(false)},
      {kDate, fokBetween, VarArrayOf({Variant(45000), Variant::FromDate(45000.5)})},
      {kInt, fokLess, Variant::Null()},
      {kInt, fokEqual, Variant("7")},
      {kMoney, fokInList, VarArrayOf({Variant("1,5"), Variant("x")})},
  };
  const TlxFilterCriteriaOptions option_sets[] = {0,
                                                  lxFilterOption(fcoIgnoreNull),
                                                  lxFilterOption(fcoIgnoreNull) | lxFilterOption(fcoSoftNull),
                                                  lxFilterOption(fcoCaseInsensitive),
                                                  lxFilterOption(fcoSoftNull),
                                                  lxFilterOption(fcoSoftCompare)};
  for (TlxFilterCriteriaOptions options : option_sets) {
    for (size_t i = 0; i < conditions.size(); ++i) {
      // A text that does not convert raises without the soft option, on both.
      const bool raises = i + 1 == conditions.size() && (options & lxFilterOption(fcoSoftCompare)) == 0;
      if (raises)
        continue;
      ExpectSameRows("condition " + std::to_string(i) + " options " + std::to_string(options), [&](TTestGrid& grid) {
        TlxDataFilterCriteria& filter = grid.Filter();
        TlxFilterChangesScope changes(filter);
        filter.RemoveAllItems();
        filter.SetOptions(options);
        const Condition& c = conditions[i];
        filter.AddItem(&filter.Root(), grid.columns[static_cast<size_t>(c.column)].get(), c.kind, c.operand, "");
        filter.SetActive(true);
      });
    }
  }
  // Nested lists of every operator mix direct and general conditions.
  for (TlxFilterBoolOperatorKind kind : {fbkAnd, fbkOr, fbkNotAnd, fbkNotOr})
    ExpectSameRows("nested " + std::to_string(kind), [&](TTestGrid& grid) {
      TlxDataFilterCriteria& filter = grid.Filter();
      TlxFilterChangesScope changes(filter);
      filter.RemoveAllItems();
      filter.AddItem(&filter.Root(), grid.columns[kInt].get(), fokGreater, Variant(-10), "");
      TlxFilterCriteriaItemList* list = filter.Root().AddSubList(kind);
      filter.AddItem(list, grid.columns[kText].get(), fokLike, Variant("%7%"), "");
      filter.AddItem(list, grid.columns[kDate].get(), fokGreater, Variant::FromDate(44999.5), "");
      filter.AddItem(list, grid.columns[kFloat].get(), fokLess, Variant(1), "");
      filter.SetActive(true);
    });
}

// Many records with few distinct texts: sorting and grouping rank the
// texts once instead of comparing them pair by pair, and must still give the
// reference's rows (ties by record, nulls and missing texts first).
TEST(TypedOrderManyTiesTest, TextsWithFewDistinctValuesSortAndGroupAsTheReference) {
  TTestGrid direct;
  TPairwiseGrid pairwise;
  const std::vector<std::vector<Variant>> base = Rows();
  for (TTestGrid* grid : {static_cast<TTestGrid*>(&direct), static_cast<TTestGrid*>(&pairwise)}) {
    grid->AddColumn("text", lxValueTypeClass<TlxStringValueType>());
    grid->AddColumn("wide", lxValueTypeClass<TlxWideStringValueType>());
    grid->AddColumn("int", lxValueTypeClass<TlxIntegerValueType>());
    std::vector<std::vector<Variant>> rows;
    for (size_t i = 0; i < 400; ++i) {
      const std::vector<Variant>& from = base[(i * 7) % base.size()];
      rows.push_back({from[kText], from[(i % 3 == 0) ? kText : kWide], Variant(static_cast<int32_t>(i % 5))});
    }
    grid->AddRows(rows);
  }
  const auto same_rows = [&](const std::string& name, const std::function<void(TTestGrid&)>& change) {
    ExpectSameRows(direct, pairwise, name, change);
  };
  for (int32_t column : {0, 1})
    for (TlxDataSortOrder order : {soAscending, soDescending}) {
      const std::string name = "column " + std::to_string(column) + (order == soAscending ? " up" : " down");
      same_rows("sort " + name, [&](TTestGrid& grid) { grid.ChangeSortOrder(column, order); });
      same_rows("sort by two, " + name, [&](TTestGrid& grid) {
        grid.ChangeSortOrder(column, order);
        grid.ChangeSortOrder(2, soDescending);
      });
      same_rows("group " + name, [&](TTestGrid& grid) {
        grid.Groups().ChangeGroupIndex(column, 0);
        grid.ChangeSortOrder(column, order);
      });
    }
}

enum NumberColumn { kFlag, kDay, kAmount, kBig, kNumberColumnCount };

uint32_t NextRandom(uint32_t& state) {
  state = state * 1103515245u + 12345u;
  return state >> 8;
}

// Generated records of several number columns: few and many distinct
// values, nulls in every second record, keys too far apart for a 32-bit
// rank. Sorting and grouping by several of them sort by one column after
// another, the last first.
struct NumberShape {
  const char* name;
  std::function<std::vector<Variant>(int32_t row, uint32_t& random)> row;
};

const NumberShape kNumberShapes[] = {
    {"few distinct values",
     [](int32_t row, uint32_t& random) {
       return std::vector<Variant>{Variant(row % 3 != 0), Variant::FromDate(45000.0 + NextRandom(random) % 5),
                                   Variant(static_cast<double>(NextRandom(random) % 4)),
                                   Variant(int64_t{NextRandom(random) % 3})};
     }},
    {"many distinct values, more than one digit of the radix sort",
     [](int32_t, uint32_t& random) {
       return std::vector<Variant>{Variant(NextRandom(random) % 2 == 0),
                                   Variant::FromDate(40000.0 + NextRandom(random) % 9000),
                                   Variant(static_cast<double>(NextRandom(random) % 100000) / 100.0),
                                   Variant(int64_t{NextRandom(random) % 50000} - 25000)};
     }},
    {"null in every second record",
     [](int32_t row, uint32_t& random) {
       if (row % 2 == 0)
         return std::vector<Variant>{Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null()};
       return std::vector<Variant>{Variant(NextRandom(random) % 2 == 0), Variant::FromDate(45000.0 + row % 7),
                                   Variant(static_cast<double>(NextRandom(random) % 6)),
                                   Variant(int64_t{NextRandom(random) % 4})};
     }},
    {"keys too far apart for a 32-bit rank",
     [](int32_t row, uint32_t& random) {
       const int64_t spread = int64_t{1} << 50;
       return std::vector<Variant>{
           Variant(row % 2 == 0), Variant::FromDate(-6e5 + (NextRandom(random) % 3) * 1e6),
           Variant(1e300 * (static_cast<double>(NextRandom(random) % 5) - 2.0)),
           row % 5 == 0 ? Variant::Null() : Variant(spread * (static_cast<int64_t>(NextRandom(random) % 5) - 2))};
     }},
    {"every value equal",
     [](int32_t, uint32_t&) {
       return std::vector<Variant>{Variant(true), Variant::FromDate(45000.0), Variant(1.5), Variant(int64_t{7})};
     }},
};

struct NumberArrangement {
  std::string name;
  std::function<void(TTestGrid&)> apply;
};

const std::vector<NumberArrangement>& NumberArrangements() {
  static const std::vector<NumberArrangement> arrangements = {
      {"two columns",
       [](TTestGrid& grid) {
         grid.ChangeSortOrder(kFlag, soAscending);
         grid.ChangeSortOrder(kDay, soDescending);
       }},
      {"three columns down, up, down",
       [](TTestGrid& grid) {
         grid.ChangeSortOrder(kBig, soDescending);
         grid.ChangeSortOrder(kAmount, soAscending);
         grid.ChangeSortOrder(kDay, soDescending);
       }},
      {"grouped by one", [](TTestGrid& grid) { grid.Groups().ChangeGroupIndex(kFlag, 0); }},
      {"grouped by two",
       [](TTestGrid& grid) {
         grid.Groups().ChangeGroupIndex(kFlag, 0);
         grid.Groups().ChangeGroupIndex(kDay, 1);
       }},
      {"grouped by two down, sorted again",
       [](TTestGrid& grid) {
         grid.Groups().ChangeGroupIndex(kBig, 0);
         grid.Groups().ChangeGroupIndex(kAmount, 1);
         grid.ChangeSortOrder(kBig, soDescending);
         grid.ChangeSortOrder(kDay, soAscending);
       }},
  };
  return arrangements;
}

TEST(TypedOrderGeneratedTest, SeveralNumberColumnsSortAndGroupAsTheReference) {
  const TlxValueTypeClass types[kNumberColumnCount] = {
      lxValueTypeClass<TlxBooleanValueType>(), lxValueTypeClass<TlxDateTimeValueType>(),
      lxValueTypeClass<TlxFloatValueType>(), lxValueTypeClass<TlxLargeIntValueType>()};
  for (const NumberShape& shape : kNumberShapes) {
    TTestGrid direct;
    TPairwiseGrid pairwise;
    uint32_t random = 11;
    std::vector<std::vector<Variant>> rows;
    for (int32_t row = 0; row < 5000; ++row)
      rows.push_back(shape.row(row, random));
    for (TTestGrid* grid : {static_cast<TTestGrid*>(&direct), static_cast<TTestGrid*>(&pairwise)}) {
      for (int32_t column = 0; column < kNumberColumnCount; ++column)
        grid->AddColumn("c" + std::to_string(column), types[column]);
      grid->AddRows(rows);
    }
    for (const NumberArrangement& arrangement : NumberArrangements())
      ExpectSameRows(direct, pairwise, std::string(shape.name) + ", " + arrangement.name, arrangement.apply);
  }
}

}  // namespace data_controller_typed_order_test
