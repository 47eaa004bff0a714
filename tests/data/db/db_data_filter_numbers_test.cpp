// A dataset filter built from the controller's conditions under German
// settings: numbers with decimals, and an expression the dataset refuses.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/db/db_data_filter_criteria.h"
#include "platform/db/client_data_set.h"
#include "platform/db/data_source.h"
#include "platform/db/float_fields.h"
#include "platform/db/numeric_fields.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fmt_bcd.h"
#include "platform/rtl/locale.h"
#include "tests/data/db/db_data_test_grid.h"

namespace {

using db_data_test::TTestDBGrid;
using Keys = std::vector<int32_t>;

// Measurements of a float, a currency and a decimal column, with values
// around the operands the cases use.
struct TMeasurements {
  TMeasurements() : owner(new TComponent(nullptr)) {
    cds = new TClientDataSet(owner.get());
    cds->SetName("cdsMessungen");
    groesse = new TFloatField(owner.get());
    groesse->SetFieldName("Groesse");
    groesse->SetDataSet(cds);
    betrag = new TCurrencyField(owner.get());
    betrag->SetFieldName("Betrag");
    betrag->SetDataSet(cds);
    menge = new TFMTBCDField(owner.get());
    menge->SetFieldName("Menge");
    menge->SetPrecision(20);
    menge->SetSize(8);
    menge->SetDataSet(cds);
    sortkey = new TIntegerField(owner.get());
    sortkey->SetFieldName("Sortkey");
    sortkey->SetDataSet(cds);
    source = new TDataSource(owner.get());
    source->SetDataSet(cds);
    cds->CreateDataSet();
    const struct {
      double groesse;
      const char* betrag;  // exact, in the invariant form
      const char* menge;
    } rows[] = {
        {-1.0, "-1", "-1"},
        {-0.125, "-0.125", "-0.125"},
        {0.0, "0", "0"},
        {1E-7, "0.0001", "0.0000001"},
        {1.5, "1.5", "1.5"},
        {2.0, "2", "2"},
        {1E300, "100000", "100000"},
    };
    int32_t key = 0;
    for (const auto& row : rows) {
      cds->Append();
      groesse->SetAsFloat(row.groesse);
      betrag->SetAsCurrency(CurrencyOf(row.betrag));
      menge->SetAsBCD(StrToBcd(row.menge, EnglishFormatSettings()));
      sortkey->SetAsInteger(++key);
      cds->Post();
    }
    cds->First();
  }

  static Currency CurrencyOf(const char* text) {
    Currency value;
    EXPECT_TRUE(BcdToCurr(StrToBcd(text, EnglishFormatSettings()), value)) << text;
    return value;
  }

  Keys DataSetKeys() {
    Keys keys;
    for (cds->First(); !cds->Eof(); cds->Next())
      keys.push_back(sortkey->AsInteger());
    cds->First();
    return keys;
  }

  TScopedLocale locale{"de-DE"};
  std::unique_ptr<TComponent> owner;
  TClientDataSet* cds = nullptr;
  TFloatField* groesse = nullptr;
  TCurrencyField* betrag = nullptr;
  TFMTBCDField* menge = nullptr;
  TIntegerField* sortkey = nullptr;
  TDataSource* source = nullptr;
};

struct TMeasurementGrid {
  TMeasurementGrid() {
    for (const char* name : {"Groesse", "Betrag", "Menge"})
      grid.AddColumn(name);
    grid.sortkey = grid.AddColumn("Sortkey");
    // A column over two fields: a condition on it with a single operand is
    // an expression no dataset reads.
    pair = grid.AddColumn("Groesse;Sortkey");
    grid.SetDataSource(data.source);
  }
  ~TMeasurementGrid() { grid.SetDataSource(nullptr); }

  TMeasurements data;
  TTestDBGrid grid;
  int32_t pair = -1;
};

Variant Decimal(const char* text) { return Variant::FromBcd(StrToBcd(text, EnglishFormatSettings())); }
Variant Money(const char* text) { return Variant(TMeasurements::CurrencyOf(text)); }

// The dataset's own filter selects what the controller's direct evaluation
// selects, for every numeric type and operator, although the user's
// settings write "1,5".
TEST(DBDataFilterNumbersTest, TheDataSetSelectsWhatTheControllerSelectsUnderGermanSettings) {
  enum { kGroesse, kBetrag, kMenge };
  const struct {
    const char* name;
    int32_t item;
    TlxFilterOperatorKind kind;
    Variant operand;
  } cases[] = {
      {"float less 1.5", kGroesse, fokLess, Variant(1.5)},
      {"float greater -0.125", kGroesse, fokGreater, Variant(-0.125)},
      {"float equal 1E-7", kGroesse, fokEqual, Variant(1E-7)},
      {"float greater or equal 1E300", kGroesse, fokGreaterEqual, Variant(1E300)},
      {"float between", kGroesse, fokBetween, VarArrayOf({Variant(-0.125), Variant(1.5)})},
      {"float in", kGroesse, fokInList, VarArrayOf({Variant(1.5), Variant(-0.125), Variant(1E-7)})},
      {"float not in", kGroesse, fokNotInList, VarArrayOf({Variant(1E300), Variant(1E-7)})},
      {"single less 1.5", kGroesse, fokLess, Variant::FromSingle(1.5f)},
      {"currency less 1.5", kBetrag, fokLess, Money("1.5")},
      {"currency equal -0.125", kBetrag, fokEqual, Money("-0.125")},
      {"currency between", kBetrag, fokBetween, VarArrayOf({Money("-0.125"), Money("1.5")})},
      {"currency in", kBetrag, fokInList, VarArrayOf({Money("0.0001"), Money("1.5")})},
      {"decimal less 1.5", kMenge, fokLess, Decimal("1.5")},
      {"decimal equal 1E-7", kMenge, fokEqual, Decimal("0.0000001")},
      {"decimal between", kMenge, fokBetween, VarArrayOf({Decimal("-0.125"), Decimal("1.5")})},
      {"decimal in", kMenge, fokInList, VarArrayOf({Decimal("-0.125"), Decimal("2")})},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    TMeasurementGrid fixture;
    TlxDBDataFilterCriteria& filter = fixture.grid.DBFilter();
    filter.AddItem(nullptr, fixture.grid.GetItem(test.item), test.kind, test.operand, "");
    filter.SetActive(true);
    const Keys by_controller = fixture.grid.Keys();
    ASSERT_FALSE(fixture.data.cds->Filtered());

    filter.SetAutoDataSetFilter(true);
    EXPECT_TRUE(fixture.data.cds->Filtered());
    EXPECT_EQ(fixture.data.cds->Filter(), filter.BuildExpressionText());
    EXPECT_EQ(fixture.data.DataSetKeys(), by_controller);
    EXPECT_EQ(fixture.grid.Keys(), by_controller);
  }
}

// The expression takes the form the dataset reads; the caption keeps what
// the user typed in the user's form.
TEST(DBDataFilterNumbersTest, TheExpressionWritesNumbersInvariantlyAndTheCaptionAsTyped) {
  TMeasurementGrid fixture;
  TlxDBDataFilterCriteria& filter = fixture.grid.DBFilter();
  filter.AddItem(nullptr, fixture.grid.GetItem(0), fokLess, Variant(1.5), "1,5");
  filter.AddItem(nullptr, fixture.grid.GetItem(1), fokBetween, VarArrayOf({Money("-0.125"), Money("1234.5")}),
                 "-0,125;1234,5");
  filter.AddItem(nullptr, fixture.grid.GetItem(2), fokEqual, Decimal("0.0000001"), "0,0000001");
  EXPECT_EQ(filter.BuildExpressionText(),
            "(Groesse < 1.5) AND (Betrag BETWEEN -0.125 AND 1234.5) AND (Menge = 0.0000001)");
  // (The test grid's columns have no captions.)
  EXPECT_EQ(filter.BuildCaptionText(), "( < 1,5) and ( between -0,125 and 1234,5) and ( = 0,0000001)");
}

// What the dataset refuses is not half applied: its filter, the conditions,
// Active and AutoDataSetFilter stay as they were, the rows too, and the
// error reaches the caller once.
TEST(DBDataFilterNumbersTest, AnExpressionTheDataSetRefusesChangesNothing) {
  TMeasurementGrid fixture;
  TlxDBDataFilterCriteria& filter = fixture.grid.DBFilter();
  filter.AddItem(nullptr, fixture.grid.GetItem(0), fokLess, Variant(1.5), "1,5");
  filter.SetActive(true);
  filter.SetAutoDataSetFilter(true);
  const std::string applied = fixture.data.cds->Filter();
  ASSERT_EQ(applied, "(Groesse < 1.5)");
  const Keys shown = fixture.grid.Keys();
  ASSERT_EQ(shown, (Keys{1, 2, 3, 4}));

  int32_t errors = 0;
  try {
    filter.AddItem(nullptr, fixture.grid.GetItem(fixture.pair), fokEqual, Variant(2), "2");
  } catch (const Exception&) {
    ++errors;
  }
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(fixture.data.cds->Filter(), applied);
  EXPECT_TRUE(fixture.data.cds->Filtered());
  EXPECT_EQ(filter.Root().ItemCount(), 1);
  EXPECT_TRUE(filter.Active());
  EXPECT_TRUE(filter.AutoDataSetFilter());
  EXPECT_EQ(filter.BuildExpressionText(), applied);
  EXPECT_EQ(fixture.grid.Keys(), shown);
  EXPECT_EQ(fixture.data.DataSetKeys(), shown);
  // The criteria works on: a later change applies as before.
  filter.SetActive(false);
  EXPECT_FALSE(fixture.data.cds->Filtered());
  EXPECT_EQ(fixture.grid.GetRowCount(), 7);
}

// Switching AutoDataSetFilter on over a condition the dataset refuses
// leaves it off, the controller filtering as before.
TEST(DBDataFilterNumbersTest, TurningTheDataSetFilterOnOverARefusedConditionLeavesItOff) {
  TMeasurementGrid fixture;
  TlxDBDataFilterCriteria& filter = fixture.grid.DBFilter();
  filter.AddItem(nullptr, fixture.grid.GetItem(0), fokGreater, Variant(0.5), "0,5");
  // An OR that every record passes, over the condition the dataset refuses.
  TlxFilterCriteriaItemList* either = filter.Root().AddSubList(fbkOr);
  filter.AddItem(either, fixture.grid.GetItem(fixture.pair), fokNotEqual, Variant(2), "2");
  filter.AddItem(either, fixture.grid.GetItem(fixture.grid.sortkey), fokGreater, Variant(0), "0");
  filter.SetActive(true);
  const Keys shown = fixture.grid.Keys();
  ASSERT_EQ(shown, (Keys{5, 6, 7}));
  EXPECT_ANY_THROW(filter.SetAutoDataSetFilter(true));
  EXPECT_FALSE(filter.AutoDataSetFilter());
  EXPECT_TRUE(filter.Active());
  EXPECT_EQ(filter.Root().ItemCount(), 2);
  EXPECT_FALSE(fixture.data.cds->Filtered());
  EXPECT_EQ(fixture.data.cds->Filter(), "");
  EXPECT_EQ(fixture.grid.Keys(), shown);
}

}  // namespace
