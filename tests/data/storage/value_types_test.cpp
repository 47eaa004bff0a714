/*
 * Exercises the value type classes, which keep one value in a raw data area and can compare, show,
 * stream and release it. The usual path is a zeroed area filled by WriteBufferValue, read or
 * compared through the same type and given back with ReleaseBuffer. String and object cells own
 * what they point to, so they must be released. DataArea does this by itself, while two tests use
 * bare slots to watch the release happen.
 */
#include "data/storage/value_types.h"

#include <array>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "tests/data/storage/counted_object.h"
#include "data/storage/variant_utils.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/memory_stream.h"
#include "ui/foundation/base/stream_text_mark.h"

namespace {

// One data area big enough for any type, released at the end.
class DataArea {
 public:
  explicit DataArea(TlxValueTypeClass type) : type_(type) {}
  // Releases through the type that wrote the area, since the bytes alone do not tell a plain
  // number from a pointer to owned data.
  ~DataArea() { type_->ReleaseBuffer(bytes_.data()); }
  uint8_t* Get() { return bytes_.data(); }

 private:
  TlxValueTypeClass type_;
  // Starts as zeros, which stand for no value yet, so an area can be released even if nothing was
  // written. The largest size checked here is 34 bytes, and eight-byte alignment suits doubles and
  // pointers.
  alignas(8) std::array<uint8_t, 40> bytes_{};
};

TEST(ValueTypeTest, CaptionsAndTheRegistry) {
  TlxValueTypeClassList& registry = lxGetValueTypeRegistry();
  // Asserted, because with a smaller count the loop below would ask for items that are not there.
  ASSERT_EQ(registry.Count(), 14);
  const char* captions[] = {"String",   "WideString", "Smallint", "Integer", "Word",         "Boolean", "Float",
                            "Currency", "DateTime",   "LargeInt", "FMTBcd",  "SQLTimeStamp", "Variant", "Object"};
  for (int32_t i = 0; i < 14; ++i)
    EXPECT_EQ(registry.ItemAt(i)->Caption(), captions[i]);
  EXPECT_EQ(registry.FindByCaption("String"), lxValueTypeClass<TlxStringValueType>());
  EXPECT_EQ(registry.FindByCaption("string"), nullptr);
  EXPECT_EQ(registry.FindByClassName("TlxFloatValueType"), lxValueTypeClass<TlxFloatValueType>());
  EXPECT_TRUE(lxIsDateTimeValueTypeClass(lxValueTypeClass<TlxDateTimeValueType>()));
  EXPECT_TRUE(lxIsDateTimeValueTypeClass(lxValueTypeClass<TlxSQLTimeStampValueType>()));
  EXPECT_FALSE(lxIsDateTimeValueTypeClass(lxValueTypeClass<TlxFloatValueType>()));
  EXPECT_TRUE(lxValueTypeClass<TlxWideStringValueType>()->IsTextType());
  EXPECT_FALSE(lxValueTypeClass<TlxVariantValueType>()->IsTextType());
}

TEST(ValueTypeTest, PointerCellsArePointerSizedAndObjectsAre64Bit) {
  EXPECT_EQ(lxValueTypeClass<TlxStringValueType>()->BufferSize(), static_cast<int32_t>(sizeof(void*)));
  EXPECT_EQ(lxValueTypeClass<TlxVariantValueType>()->BufferSize(), static_cast<int32_t>(sizeof(void*)));
  EXPECT_EQ(lxValueTypeClass<TlxObjectValueType>()->BufferSize(), static_cast<int32_t>(sizeof(void*)));
  // The address is handed over as a 64-bit integer even where the cell itself is only four bytes
  // wide.
  EXPECT_EQ(lxValueTypeClass<TlxObjectValueType>()->VariantType(), varInt64);
  EXPECT_EQ(lxValueTypeClass<TlxFMTBcdValueType>()->BufferSize(), 34);
  EXPECT_EQ(lxValueTypeClass<TlxSQLTimeStampValueType>()->BufferSize(), 16);
}

struct OrderCase {
  const char* name;
  TlxValueTypeClass type;
  Variant low;
  Variant high;
};

// Boundaries of each type: the stored values read back and order.
TEST(ValueTypeTest, BoundariesReadBackAndOrder) {
  TScopedLocale locale("en-US");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The extremes catch a comparison by subtraction: INT32_MIN - INT32_MAX does not fit 32 bits.
  // "B" is 0x42 and "a" is 0x61, so byte order puts "B" first where a dictionary would not; Z
  // (0x5A) and the umlaut (0xE4) test the same for wide units.
  const std::vector<OrderCase> cases = {
      {"Integer extremes", lxValueTypeClass<TlxIntegerValueType>(), Variant(INT32_MIN), Variant(INT32_MAX)},
      {"Smallint extremes", lxValueTypeClass<TlxSmallintValueType>(), Variant::FromSmallint(-32768),
       Variant::FromSmallint(32767)},
      {"Word extremes", lxValueTypeClass<TlxWordValueType>(), Variant::FromWord(0), Variant::FromWord(65535)},
      {"LargeInt extremes", lxValueTypeClass<TlxLargeIntValueType>(), Variant(INT64_MIN), Variant(INT64_MAX)},
      {"Currency", lxValueTypeClass<TlxCurrencyValueType>(), Variant(Currency::FromRaw(INT64_MIN)),
       Variant(Currency::FromRaw(INT64_MAX))},
      {"Boolean false before true", lxValueTypeClass<TlxBooleanValueType>(), Variant(false), Variant(true)},
      {"Float", lxValueTypeClass<TlxFloatValueType>(), Variant(-1e308), Variant(1e308)},
      {"Float NaN last", lxValueTypeClass<TlxFloatValueType>(), Variant(1e308), Variant(nan)},
      {"DateTime", lxValueTypeClass<TlxDateTimeValueType>(), Variant::FromDate(-1.5), Variant::FromDate(2.25)},
      {"String by bytes", lxValueTypeClass<TlxStringValueType>(), Variant("B"), Variant("a")},
      {"WideString by units", lxValueTypeClass<TlxWideStringValueType>(), Variant(u"Z"), Variant(u"\u00e4")},
      {"FMTBcd", lxValueTypeClass<TlxFMTBcdValueType>(), Variant::FromBcd(IntegerToBcd(-5)),
       Variant::FromBcd(IntegerToBcd(12))},
      {"SQLTimeStamp", lxValueTypeClass<TlxSQLTimeStampValueType>(), Variant::FromDate(EncodeDate(2020, 1, 1)),
       Variant::FromDate(EncodeDate(2020, 1, 2))},
      {"Variant", lxValueTypeClass<TlxVariantValueType>(), Variant(1), Variant("x")},
  };
  for (const OrderCase& row : cases) {
    SCOPED_TRACE(row.name);
    DataArea low(row.type);
    DataArea high(row.type);
    row.type->WriteBufferValue(low.Get(), row.low);
    row.type->WriteBufferValue(high.Get(), row.high);
    EXPECT_LT(row.type->CompareBuffers(low.Get(), high.Get()), 0);
    EXPECT_GT(row.type->CompareBuffers(high.Get(), low.Get()), 0);
    EXPECT_EQ(row.type->CompareBuffers(low.Get(), low.Get()), 0);
    const Variant back = row.type->ReadBufferValue(low.Get());
    // A Variant cell keeps the type of what was stored, here an Integer, so it has no single type
    // to check. The time stamp type hands out a date, not its own Variant type.
    if (row.type->VariantType() != varVariant) {
      EXPECT_EQ(back.Type(),
                row.type == lxValueTypeClass<TlxSQLTimeStampValueType>() ? varDate : row.type->VariantType());
    }
    EXPECT_EQ(lxVariantCompare(back, row.low), 0);
    // DataToVariant takes the address that AdjustValuePointer derives from the cell, not the
    // cell's own address. The NaN row passes because lxVariantCompare treats two NaNs as equal.
    EXPECT_EQ(lxVariantCompare(row.type->DataToVariant(row.type->AdjustValuePointer(high.Get())), row.high), 0);
  }
}

TEST(ValueTypeTest, AcceptsVariantConvertsOrLeavesTheValue) {
  TScopedLocale locale("en-US");
  TlxValueTypeClass integer = lxValueTypeClass<TlxIntegerValueType>();
  // AcceptsVariant works on the caller's Variant: on success the text "12" has become the Integer
  // 12, on failure the value keeps its type.
  Variant twelve("12");
  EXPECT_TRUE(integer->AcceptsVariant(twelve));
  EXPECT_EQ(twelve.Type(), varInteger);
  EXPECT_EQ(twelve.AsInteger(), 12);
  Variant x("x");
  EXPECT_FALSE(integer->AcceptsVariant(x));
  EXPECT_EQ(x.Type(), varString);
  // 2^40 is a number but outside the 32-bit range, so it is refused rather than cut down.
  Variant too_big(int64_t{1} << 40);
  EXPECT_FALSE(integer->AcceptsVariant(too_big));
  Variant null = Variant::Null();
  EXPECT_TRUE(integer->AcceptsVariant(null));
  Variant anything = VarArrayOf({1});
  EXPECT_TRUE(lxValueTypeClass<TlxVariantValueType>()->AcceptsVariant(anything));
}

TEST(ValueTypeTest, FailedStoreLeavesTheDataArea) {
  TScopedLocale locale("en-US");
  TlxValueTypeClass integer = lxValueTypeClass<TlxIntegerValueType>();
  DataArea area(integer);
  integer->WriteBufferValue(area.Get(), Variant(7));
  // The conversion has to succeed before the area is touched; otherwise the 7 would be lost with
  // the error.
  EXPECT_THROW(integer->WriteBufferValue(area.Get(), Variant("x")), EVariantTypeCastError);
  EXPECT_EQ(integer->ReadBufferValue(area.Get()).AsInteger(), 7);
}

TEST(ValueTypeTest, DisplayTexts) {
  TScopedLocale locale("en-US");
  TlxValueTypeClass boolean = lxValueTypeClass<TlxBooleanValueType>();
  DataArea flag(boolean);
  boolean->WriteBufferValue(flag.Get(), Variant(true));
  EXPECT_EQ(boolean->DefaultDisplayText(flag.Get()), "True");
  TlxValueTypeClass date = lxValueTypeClass<TlxDateTimeValueType>();
  DataArea day(date);
  date->WriteBufferValue(day.Get(), Variant::FromDate(EncodeDate(2024, 3, 5)));
  EXPECT_EQ(date->DefaultDisplayText(day.Get()), "3/5/2024");
  // A value outside the calendar still shows, as its number.
  const double far = 1e9;
  // Puts the raw double straight into the cell, past WriteBufferValue and its conversion. This
  // works because a DateTime cell is the double itself and owns nothing.
  std::memcpy(day.Get(), &far, sizeof far);
  EXPECT_EQ(date->DefaultDisplayText(day.Get()), "1000000000");
  // The base type's text comes from the Variant; a Variant without text
  // gives the empty text instead of an error.
  TlxValueTypeClass variant = lxValueTypeClass<TlxVariantValueType>();
  DataArea cell(variant);
  variant->WriteBufferValue(cell.Get(), VarArrayOf({1}));
  EXPECT_EQ(variant->DefaultDisplayText(cell.Get()), "");
}

TEST(ValueTypeTest, StreamFormsRoundTrip) {
  TScopedLocale locale("en-US");
  struct StreamCase {
    TlxValueTypeClass type;
    Variant value;
    int64_t size;
  };
  // Text takes a four-byte length plus its units, and plain numbers their bare bytes. The time
  // stamp takes 9, which matches a typed date with its code, against 8 for a bare DateTime. The
  // decimal's 5 match a code, a length and the three characters of "1.5". The Variant 300 is a
  // code and two bytes; an object writes nothing.
  const std::vector<StreamCase> cases = {
      {lxValueTypeClass<TlxStringValueType>(), Variant("abc"), 4 + 3},
      {lxValueTypeClass<TlxWideStringValueType>(), Variant(u"ab"), 4 + 4},
      {lxValueTypeClass<TlxSmallintValueType>(), Variant::FromSmallint(-3), 2},
      {lxValueTypeClass<TlxIntegerValueType>(), Variant(-3), 4},
      {lxValueTypeClass<TlxWordValueType>(), Variant::FromWord(3), 2},
      {lxValueTypeClass<TlxBooleanValueType>(), Variant(true), 1},
      {lxValueTypeClass<TlxFloatValueType>(), Variant(0.1), 10},
      {lxValueTypeClass<TlxCurrencyValueType>(), Variant(Currency::FromRaw(5)), 8},
      {lxValueTypeClass<TlxDateTimeValueType>(), Variant::FromDate(3.5), 8},
      {lxValueTypeClass<TlxLargeIntValueType>(), Variant(int64_t{1} << 50), 8},
      {lxValueTypeClass<TlxFMTBcdValueType>(), Variant::FromBcd(StrToBcd("1.5", EnglishFormatSettings())), 1 + 1 + 3},
      {lxValueTypeClass<TlxSQLTimeStampValueType>(), Variant::FromDate(EncodeDate(2021, 5, 6)), 9},
      {lxValueTypeClass<TlxVariantValueType>(), Variant(300), 3},
      {lxValueTypeClass<TlxObjectValueType>(), Variant(int64_t{0}), 0},
  };
  for (const StreamCase& row : cases) {
    SCOPED_TRACE(std::string(row.type->ClassName()));
    DataArea source(row.type);
    row.type->WriteBufferValue(source.Get(), row.value);
    TMemoryStream memory;
    {
      // The inner scope ends the writing TlxStream before the size is checked and the memory is
      // rewound for a second one.
      TlxStream stream(memory);
      row.type->SaveValue(source.Get(), stream);
    }
    EXPECT_EQ(memory.Size(), row.size);
    memory.SetPosition(0);
    DataArea target(row.type);
    TlxStream stream(memory);
    row.type->LoadValue(target.Get(), stream);
    EXPECT_EQ(row.type->CompareBuffers(source.Get(), target.Get()), 0);
  }
}

TEST(ValueTypeTest, StringCellsAndDisplayTextCellsAreSeparate) {
  TlxValueTypeClass text = lxValueTypeClass<TlxStringValueType>();
  // Zeroed, because a null pointer marks a cell as holding nothing: the first read gives Null and
  // not an empty string.
  alignas(8) uint8_t value_slot[sizeof(void*)] = {};
  alignas(8) uint8_t text_slot[sizeof(void*)] = {};
  EXPECT_TRUE(text->ReadBufferValue(value_slot).IsNull());
  text->WriteBufferValue(value_slot, Variant("value"));
  text->WriteDisplayText(text_slot, "shown");
  EXPECT_EQ(text->ReadBufferValue(value_slot).AsString(), "value");
  EXPECT_EQ(text->ReadDisplayText(text_slot), "shown");
  // No cell sorts before a cell.
  alignas(8) uint8_t empty_slot[sizeof(void*)] = {};
  EXPECT_LT(text->CompareBuffers(empty_slot, value_slot), 0);
  // Each slot goes back through the call that matches its content. Release also clears the slot,
  // which is why the reads after it give Null and the empty text instead of following a stale
  // pointer.
  text->ReleaseBuffer(value_slot);
  text->ReleaseDisplayText(text_slot);
  EXPECT_TRUE(text->ReadBufferValue(value_slot).IsNull());
  EXPECT_EQ(text->ReadDisplayText(text_slot), "");
}

TEST(ValueTypeTest, ObjectValuesOwnTheirObjects) {
  int alive = 0;
  TlxValueTypeClass object = lxValueTypeClass<TlxObjectValueType>();
  alignas(8) uint8_t slot[sizeof(void*)] = {};
  auto* first = new TCountedObject(alive);
  // The cast goes through intptr_t so that the address is widened as a number. From here on the
  // slot owns the object, and the test must not delete it.
  object->WriteBufferValue(slot, Variant(static_cast<int64_t>(reinterpret_cast<intptr_t>(first))));
  EXPECT_EQ(object->ReadBufferValue(slot).AsInt64(), reinterpret_cast<intptr_t>(first));
  auto* second = new TCountedObject(alive);
  // Storing over an object destroys the old one: two were made, and only the second is still
  // alive.
  object->WriteBufferValue(slot, Variant(static_cast<int64_t>(reinterpret_cast<intptr_t>(second))));
  EXPECT_EQ(alive, 1);
  object->ReleaseBuffer(slot);
  EXPECT_EQ(alive, 0);
}

}  // namespace
