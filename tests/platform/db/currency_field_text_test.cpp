// A currency field's default texts are those of the full-precision float
// formatter for every value, also where the field takes the shorter way
// through an exact count of ten-thousandths: amounts that round half up at
// the currency decimals, doubles just beside such an amount, the largest
// amounts of that way and the first beyond, negative zero, signs in every
// locale.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/db/client_data_set.h"
#include "platform/db/float_fields.h"
#include "platform/rtl/format.h"
#include "platform/rtl/locale.h"

namespace {

struct TMoney {
  TMoney() {
    betrag = new TCurrencyField(&cds);
    betrag->SetFieldName("Betrag");
    betrag->SetDataSet(&cds);
    cds.CreateDataSet();
    cds.Append();
  }
  TClientDataSet cds{nullptr};
  TCurrencyField* betrag = nullptr;
};

int CurrencyDecimals() { return UserLocale().Settings().CurrencyDecimals; }

std::vector<double> Amounts() {
  std::vector<double> amounts;
  const std::vector<double> groups[] = {
      {0.0, -0.0, 0.0001, 0.00005, -0.00005, 5e-324, -1e-300},                  // zero and below a count
      {0.005, 0.015, 0.125, 1.005, 2.675, -2.675, 0.0049999},                   // halves at two decimals
      {1234567.891, -1234567.891, 0.1 + 0.2, 1.0 / 3.0, -2.0 / 3.0},            // everyday and inexact
      {99999999999.9999, -99999999999.9999, 1e11, -1e11, 1e11 + 0.5},           // the largest counts and beyond
      {123456789012.345, 1e15, 4503599627370496.5, 9007199254740993.0, 1e300},  // past 15 digits
  };
  for (const std::vector<double>& group : groups)
    amounts.insert(amounts.end(), group.begin(), group.end());
  // Neighbours of amounts that round half up: one of them is the amount.
  for (const double half : {0.005, 0.015, 1.125, 10.255, 99999999.995, 12345678.5050}) {
    amounts.push_back(std::nextafter(half, 0.0));
    amounts.push_back(std::nextafter(half, 1e12));
    amounts.push_back(-std::nextafter(half, 0.0));
  }
  std::mt19937_64 random(20241213);
  std::uniform_int_distribution<int64_t> counts(-999'999'999'999'999, 999'999'999'999'999);
  std::uniform_real_distribution<double> reals(-1e6, 1e6);
  for (int i = 0; i < 2000; ++i) {
    amounts.push_back(static_cast<double>(counts(random)) / 10000.0);
    amounts.push_back(static_cast<double>(counts(random) % 100'000'000) / 100.0);
    amounts.push_back(reals(random));
  }
  return amounts;
}

TEST(CurrencyFieldText, EqualsTheFullPrecisionFormatterForEveryAmount) {
  const std::vector<double> amounts = Amounts();
  for (const char* locale_name : {"de-DE", "en-US"}) {
    TScopedLocale locale(locale_name);
    TMoney money;
    for (const int32_t precision : {15, 14, 7, 2}) {
      money.betrag->SetPrecision(precision);
      for (const double amount : amounts) {
        money.betrag->SetAsFloat(amount);
        const std::string display = FloatToStrF(amount, TFloatFormat::ffCurrency, precision, CurrencyDecimals());
        const std::string edit = FloatToStrF(amount, TFloatFormat::ffFixed, precision, CurrencyDecimals());
        ASSERT_EQ(money.betrag->DisplayText(), display)
            << locale_name << " precision " << precision << " amount " << std::hexfloat << amount;
        ASSERT_EQ(money.betrag->Text(), edit)
            << locale_name << " precision " << precision << " amount " << std::hexfloat << amount;
      }
    }
  }
}

TEST(CurrencyFieldText, KnownTextsOfTheShortWay) {
  TScopedLocale locale("de-DE");
  TMoney money;
  const struct {
    double amount;
    const char* display;
    const char* edit;
  } cases[] = {
      {0.125, "0,13 €", "0,13"},
      {-0.0, "0,00 €", "0,00"},
      {-1234567.891, "-1.234.567,89 €", "-1234567,89"},
      {99999999999.9999, "100.000.000.000,00 €", "100000000000,00"},
  };
  for (const auto& c : cases) {
    money.betrag->SetAsFloat(c.amount);
    EXPECT_EQ(money.betrag->DisplayText(), c.display) << c.amount;
    EXPECT_EQ(money.betrag->Text(), c.edit) << c.amount;
  }
}

}  // namespace
