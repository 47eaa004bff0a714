// A text holding an integer sets, reads and finds exactly the integer it
// compares equal to on the dataset's integer fields, also where a double
// cannot tell neighbouring integers apart.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/db/client_data_set.h"
#include "platform/db/db_errors.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"
#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/locale.h"
#include "tests/platform/rtl/integer_text_cases.h"

namespace integer_text_field_test {

using namespace integer_text_cases;

// One record for each integer of the table: "Nummer" holds it, "Zeile"
// numbers the records and "Text" holds whatever a test puts there.
struct TNumbers {
  TNumbers() : owner(new TComponent(nullptr)) {
    cds = new TClientDataSet(owner.get());
    nummer = new TLargeintField(owner.get());
    nummer->SetFieldName("Nummer");
    nummer->SetDataSet(cds);
    zeile = new TIntegerField(owner.get());
    zeile->SetFieldName("Zeile");
    zeile->SetDataSet(cds);
    text = new TStringField(owner.get());
    text->SetFieldName("Text");
    text->SetSize(40);
    text->SetDataSet(cds);
    cds->CreateDataSet();
    int32_t row = 0;
    for (const int64_t integer : IntegersOfTheCases()) {
      cds->Append();
      nummer->SetAsLargeInt(integer);
      zeile->SetAsInteger(++row);
      cds->Post();
    }
  }

  TScopedLocale locale{"de-DE"};
  std::unique_ptr<TComponent> owner;
  TClientDataSet* cds = nullptr;
  TLargeintField* nummer = nullptr;
  TIntegerField* zeile = nullptr;
  TStringField* text = nullptr;
};

// What a field makes of a text: the integer forms only, as it always has,
// so a floating-point text such as "1e3" is refused where a variant
// conversion rounds it.
std::optional<int64_t> FieldInteger(const TIntegerTextCase& row) {
  return row.compared == TCompared::kAsFloat ? std::nullopt : row.integer;
}

// What `read` gives, or none when the field refused the text.
template <typename Read>
auto Refusable(Read read) -> std::optional<decltype(read())> {
  try {
    return read();
  } catch (const EConvertError&) {
    return std::nullopt;
  } catch (const EDatabaseError&) {
    return std::nullopt;  // beyond the field's range
  }
}

std::optional<int64_t> WithinInt32(std::optional<int64_t> integer) {
  if (integer && *integer >= INT32_MIN && *integer <= INT32_MAX)
    return integer;
  return std::nullopt;
}

TEST(IntegerTextFieldTest, EachTextSetsTheIntegerItComparesEqualTo) {
  TNumbers numbers;
  numbers.cds->Append();
  for (const TIntegerTextCase& row : IntegerTextCases()) {
    SCOPED_TRACE(std::string("'") + row.text + "'");
    const std::optional<int64_t> expected = FieldInteger(row);
    TField& large = *numbers.nummer;
    TField& integer = *numbers.zeile;
    large.Clear();
    EXPECT_EQ(Refusable([&] {
                large.SetAsString(row.text);
                return large.AsLargeInt();
              }),
              expected)
        << "set as a string";
    large.Clear();
    EXPECT_EQ(Refusable([&] {
                large.SetAsVariant(Variant(row.text));
                return large.AsLargeInt();
              }),
              expected)
        << "set as a variant";
    if (expected && row.compared == TCompared::kExactly) {
      EXPECT_EQ(VarCompare(Variant(row.text), large.AsVariant()), 0);
    }
    integer.Clear();
    EXPECT_EQ(Refusable([&] {
                integer.SetAsVariant(Variant(row.text));
                return integer.AsLargeInt();
              }),
              WithinInt32(expected));
  }
  numbers.cds->Cancel();
}

TEST(IntegerTextFieldTest, AStringFieldReadsItsTextAsTheSameInteger) {
  TNumbers numbers;
  numbers.cds->First();
  numbers.cds->Edit();
  for (const TIntegerTextCase& row : IntegerTextCases()) {
    SCOPED_TRACE(std::string("'") + row.text + "'");
    numbers.text->SetAsString(row.text);
    const std::optional<int64_t> expected = FieldInteger(row);
    EXPECT_EQ(Refusable([&] { return numbers.text->AsLargeInt(); }), expected);
    EXPECT_EQ(Refusable([&] { return int64_t{numbers.text->AsInteger()}; }), WithinInt32(expected));
  }
  numbers.cds->Cancel();
}

// Locate and Lookup compare each record's integer with the text, so the
// text finds the record of the integer it holds, never its neighbour's.
TEST(IntegerTextFieldTest, LocateAndLookupFindTheRecordOfTheIntegerTheTextHolds) {
  TNumbers numbers;
  for (const TIntegerTextCase& row : IntegerTextCases()) {
    SCOPED_TRACE(std::string("'") + row.text + "'");
    const Variant key(row.text);
    numbers.cds->First();
    if (row.compared == TCompared::kRaises) {
      EXPECT_THROW(numbers.cds->Locate("Nummer", key, {}), EVariantTypeCastError);
      EXPECT_THROW(numbers.cds->Lookup("Nummer", key, "Zeile"), EVariantTypeCastError);
      continue;
    }
    const bool found = numbers.cds->Locate("Nummer", key, {});
    const Variant looked_up = numbers.cds->Lookup("Nummer", key, "Zeile");
    if (row.compared == TCompared::kAbove) {
      EXPECT_FALSE(found);
      EXPECT_TRUE(looked_up.IsNull());
      continue;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(numbers.nummer->AsLargeInt(), *row.integer);
    EXPECT_EQ(looked_up.AsInteger(), numbers.zeile->AsInteger());
  }
}

}  // namespace integer_text_field_test
