// A stored filter is read against the columns it names: an operand that
// cannot be compared with its column's values refuses the whole file with
// the read error and leaves the controller's criteria and rows as they
// were; a text that converts to a number or date without loss takes the
// column's type, and every other operand stays as it was written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/controller/data_filter_criteria.h"
#include "data/filter/filter_criteria.h"
#include "data/storage/value_types.h"
#include "platform/rtl/date_text.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/locale.h"
#include "tests/data/data_controller_test_grid.h"
#include "tests/data/filter/filter_stream_bytes.h"

namespace filter_operand_types_test {

using data_controller_test::TTestGrid;

// Anzahl (integer), Datum (date), Aktiv (Boolean), Name (text), Preis (float).
class TStockGrid : public TTestGrid {
 public:
  TStockGrid() {
    anzahl = AddColumn("Anzahl", lxValueTypeClass<TlxIntegerValueType>());
    datum = AddColumn("Datum", lxValueTypeClass<TlxDateTimeValueType>());
    aktiv = AddColumn("Aktiv", lxValueTypeClass<TlxBooleanValueType>());
    name = AddColumn("Name", lxValueTypeClass<TlxStringValueType>());
    preis = AddColumn("Preis", lxValueTypeClass<TlxFloatValueType>());
    AddRows({
        {Variant(5), Variant::FromDate(EncodeDate(2024, 3, 15)), Variant(true), Variant("Schraube"), Variant(1.5)},
        {Variant(12), Variant::FromDate(EncodeDate(2024, 3, 16)), Variant(false), Variant("Mutter"), Variant(2.25)},
        {Variant(20), Variant::FromDate(EncodeDate(2024, 3, 17)), Variant(true), Variant("Scheibe"), Variant(-0.125)},
    });
  }
  // Stored conditions name their columns.
  std::string GetItemName(TObject* item) const override {
    return static_cast<data_controller_test::TColumn*>(item)->name;
  }

  int32_t anzahl = 0;
  int32_t datum = 0;
  int32_t aktiv = 0;
  int32_t name = 0;
  int32_t preis = 0;
};

// The stored file of one condition on an item, written by another grid of
// the same columns (writing checks nothing).
std::vector<uint8_t> StoredFilter(int32_t item, TlxFilterOperatorKind kind, const Variant& operand) {
  TStockGrid writer;
  TlxDataFilterCriteria& filter = writer.Filter();
  filter.AddItem(nullptr, writer.GetItem(item), kind, operand, "x");
  return filter_test::WrittenFilter(filter);
}

void Load(TlxDataFilterCriteria& filter, const std::vector<uint8_t>& bytes) { filter_test::ReadFilter(filter, bytes); }

struct OperandCase {
  const char* name;
  int32_t TStockGrid::*item;
  TlxFilterOperatorKind kind;
  Variant operand;
};

TEST(FilterOperandTypesTest, AnOperandThatDoesNotFitItsColumnRefusesTheFile) {
  TScopedLocale locale{"de-DE"};
  TStockGrid grid;
  TlxDataFilterCriteria& filter = grid.Filter();
  {
    TlxFilterChangesScope changes(filter);
    filter.AddItem(nullptr, grid.GetItem(grid.anzahl), fokGreater, Variant(6), "6");
    filter.SetActive(true);
  }
  const std::string expression = filter.BuildExpressionText();
  const std::vector<int32_t> rows = grid.RecordOrder();
  ASSERT_EQ(rows, (std::vector<int32_t>{1, 2}));

  const OperandCase cases[] = {
      {"integer less than a word", &TStockGrid::anzahl, fokLess, Variant("abc")},
      {"integer equal to an empty text", &TStockGrid::anzahl, fokEqual, Variant("")},
      {"integer IN with one word", &TStockGrid::anzahl, fokInList, VarArrayOf({Variant(1), Variant("zwei")})},
      {"date equal to a word", &TStockGrid::datum, fokEqual, Variant("gestern")},
      {"date BETWEEN words", &TStockGrid::datum, fokBetween, VarArrayOf({Variant("heute"), Variant("morgen")})},
      {"Boolean BETWEEN ja and nein", &TStockGrid::aktiv, fokBetween, VarArrayOf({Variant("ja"), Variant("nein")})},
      {"Boolean NOT IN a word", &TStockGrid::aktiv, fokNotInList, VarArrayOf({Variant("vielleicht")})},
      {"float greater than a word", &TStockGrid::preis, fokGreater, Variant("teuer")},
  };
  for (const OperandCase& row : cases) {
    SCOPED_TRACE(row.name);
    const std::vector<uint8_t> bytes = StoredFilter(grid.*row.item, row.kind, row.operand);
    EXPECT_THROW(Load(filter, bytes), EReadError);
    EXPECT_EQ(filter.BuildExpressionText(), expression);
    EXPECT_TRUE(filter.Active());
    EXPECT_EQ(filter.LockCount(), 0);
    EXPECT_EQ(grid.RecordOrder(), rows);
    // The filter still evaluates: nothing of the refused file stayed.
    grid.Refresh();
    EXPECT_EQ(grid.RecordOrder(), rows);
  }
}

// A date as the platform writes it as text under the current settings.
std::string DateText(int year, int month, int day) { return DateToStr(EncodeDate(year, month, day)); }

struct ConvertedCase {
  const char* name;
  int32_t TStockGrid::*item;
  TlxFilterOperatorKind kind;
  Variant operand;
  TVarType stored_type;  // of the operand, or of each element of a list
  std::vector<int32_t> records;
};

TEST(FilterOperandTypesTest, AnOperandIsKeptAsWrittenOrInItsColumnsTypeWhenATextConverts) {
  TScopedLocale locale{"de-DE"};
  ASSERT_EQ(DateText(2024, 3, 16), "16.03.2024");
  const ConvertedCase cases[] = {
      {"integer text", &TStockGrid::anzahl, fokLess, Variant("12"), varInteger, {0}},
      {"integer texts IN",
       &TStockGrid::anzahl,
       fokInList,
       VarArrayOf({Variant("5"), Variant("20")}),
       varInteger,
       {0, 2}},
      // A number compares as it is; a Boolean orders otherwise against a
      // Boolean than against a text, so a text stays a text there.
      {"integer against a float", &TStockGrid::anzahl, fokGreaterEqual, Variant(12.0), varDouble, {1, 2}},
      {"date text in the stored form", &TStockGrid::datum, fokEqual, Variant(DateText(2024, 3, 16)), varDate, {1}},
      {"date texts BETWEEN",
       &TStockGrid::datum,
       fokBetween,
       VarArrayOf({Variant(DateText(2024, 3, 15)), Variant(DateText(2024, 3, 16))}),
       varDate,
       {0, 1}},
      {"Boolean text", &TStockGrid::aktiv, fokEqual, Variant("True"), varString, {0, 2}},
      {"float text under German settings", &TStockGrid::preis, fokLess, Variant("1,5"), varDouble, {2}},
      {"float -0.125 in a list",
       &TStockGrid::preis,
       fokInList,
       VarArrayOf({Variant(-0.125), Variant("1E300")}),
       varDouble,
       {2}},
      // A pattern stays a text; the date and null kinds ignore their operand.
      {"LIKE on an integer", &TStockGrid::anzahl, fokLike, Variant("1%"), varString, {1}},
      {"blank on a date", &TStockGrid::datum, fokNull, Variant::Null(), varNull, {}},
      {"text column", &TStockGrid::name, fokEqual, Variant("Mutter"), varString, {1}},
  };
  for (const ConvertedCase& row : cases) {
    SCOPED_TRACE(row.name);
    TStockGrid grid;
    TlxDataFilterCriteria& filter = grid.Filter();
    filter.SetActive(true);
    EXPECT_NO_THROW(Load(filter, StoredFilter(grid.*row.item, row.kind, row.operand)));
    ASSERT_EQ(filter.Root().ItemCount(), 1);
    const auto& condition = static_cast<const TlxFilterCriteriaItem&>(*filter.Root().ItemAt(0));
    const Variant& operand = condition.Value();
    if (operand.IsArray()) {
      for (int32_t i = VarArrayLowBound(operand); i <= VarArrayHighBound(operand); ++i)
        EXPECT_EQ(operand.Array().Get(i).Type(), row.stored_type) << i;
    } else {
      EXPECT_EQ(operand.Type(), row.stored_type);
    }
    grid.Refresh();
    EXPECT_EQ(grid.RecordOrder(), row.records);
  }
}

}  // namespace filter_operand_types_test
