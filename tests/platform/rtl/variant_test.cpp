/*
 * Exercises a single Variant: where it keeps its value, how it copies and moves, how it converts
 * to other types, and how arrays inside it behave. The allocation test reads Allocations() before
 * and after a block of work; outside Windows that figure comes from the global operator new
 * replaced here, which serves the whole test program. The conversion tests run under a German
 * locale, try rounding and range limits with values at or beyond the edge, and compare several
 * error messages word for word.
 */
#include "platform/rtl/variant.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/heap.h"
#include "platform/rtl/locale.h"

// Counts allocations so that the inline storage of numbers and short
// strings can be checked; everything else goes on to malloc as usual. The
// Windows build's own operator new counts them itself.
#ifdef _WIN32
namespace {
int64_t Allocations() { return static_cast<int64_t>(HeapAllocationsOfThisThread()); }
}  // namespace
#else
namespace {
// Atomic because operator new can be called from any thread, and constant-initialized, so it is
// ready for allocations made while other globals are constructed.
std::atomic<int64_t> g_allocations{0};
int64_t Allocations() { return g_allocations; }
}  // namespace

// Kept out of line: an optimiser that inlines them sees a pointer from
// `new` reach free() and refuses the build (mismatched new and delete),
// though the pair is consistent.
[[gnu::noinline]] void* operator new(size_t size) {
  ++g_allocations;
  // malloc(0) may return null, which would look like running out of memory here, while operator
  // new must return a non-null pointer even for size 0.
  if (void* memory = std::malloc(size == 0 ? 1 : size))
    return memory;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
// The compiler may call either form, sized or unsized, so both have to hand memory from malloc
// back to free.
[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept { std::free(memory); }
#endif

namespace {

class VariantTest : public testing::Test {
 protected:
  TScopedLocale german_{"de-DE"};
  TScopedClock clock_{EncodeDate(2024, 6, 1)};
};

TEST_F(VariantTest, NumbersAndShortStringsDoNotAllocate) {
  static_assert(sizeof(Variant) == 32);
  const int64_t before = Allocations();
  {
    // The two texts fill 22 bytes each: 22 one-byte characters, or 11 UTF-16 units of two bytes.
    // Neither may spill to the heap.
    Variant values[] = {Variant(42),
                        Variant(int64_t{1} << 40),
                        Variant(2.5),
                        Variant(true),
                        Variant(Currency::FromRaw(15)),
                        Variant::FromDate(45366.5),
                        Variant("short text here 22 b.."),
                        Variant(u"wide 11 ch."),
                        Variant::Null()};
    Variant copy = values[6];
    Variant moved = std::move(copy);
    EXPECT_EQ(moved.TextView(), "short text here 22 b..");
    EXPECT_EQ(values[7].WideView(), u"wide 11 ch.");
    EXPECT_LT(values[0], values[1]);
  }
  EXPECT_EQ(Allocations() - before, 0);
  // The counter-check: a counter that never moved would also have passed the comparison with 0
  // above.
  Variant long_text("a string that is longer than the inline buffer");
  EXPECT_GT(Allocations() - before, 0);
  EXPECT_EQ(long_text.TextView(), "a string that is longer than the inline buffer");
}

TEST_F(VariantTest, CopiesAreDeepAndMovesLeaveEmpty) {
  // 100 characters do not fit inline, so copy and original would share one buffer if copying were
  // shallow.
  Variant original(std::string(100, 'x'));
  Variant copy = original;
  Variant moved = std::move(original);
  EXPECT_TRUE(original.IsEmpty());  // NOLINT(bugprone-use-after-move): moved-from state is defined
  EXPECT_EQ(copy.TextView(), std::string(100, 'x'));
  EXPECT_EQ(moved.TextView(), std::string(100, 'x'));
  copy = Variant(u"another long wide string, past the inline size");
  // Assigning through an alias is a real self-assignment; releasing the old text before copying
  // the new one would destroy the value.
  const Variant& same = copy;
  copy = same;  // self-assignment keeps the value
  EXPECT_EQ(copy.AsString(), "another long wide string, past the inline size");
  Variant array = VarArrayOf({1, "x", std::string(50, 'y')});
  Variant array_copy = array;
  // The value comes before the index: 7 goes to element 0 of the copy, and the original must keep
  // its 1.
  VarArrayPut(array_copy, 7, 0);
  EXPECT_EQ(VarArrayGet(array, 0).AsInteger(), 1);
  EXPECT_EQ(VarArrayGet(array_copy, 0).AsInteger(), 7);
}

TEST_F(VariantTest, ConvertsBetweenTypes) {
  EXPECT_EQ(Variant("12").AsInteger(), 12);
  EXPECT_EQ(Variant("2,5").AsInteger(), 2);  // half to even
  // Ties go to the even neighbour, so 3.5 becomes 4 while the 2.5 in the lines around it becomes
  // 2.
  EXPECT_EQ(Variant(3.5).AsInteger(), 4);
  EXPECT_EQ(Variant(true).AsInteger(), -1);
  EXPECT_EQ(Variant().AsInteger(), 0);
  EXPECT_EQ(Variant(Currency::FromRaw(25000)).AsInt64(), 2);
  EXPECT_EQ(Variant("1,5").AsDouble(), 1.5);
  EXPECT_EQ(Variant(u"1,25").AsCurrency().Raw(), 12500);
  EXPECT_EQ(Variant(0.00015).AsCurrency().Raw(), 2);
  EXPECT_EQ(Variant("05.03.2024 14:00").AsDateTime(), EncodeDate(2024, 3, 5) + EncodeTime(14, 0, 0, 0));
  EXPECT_EQ(Variant("5. März 2024").AsDateTime(), EncodeDate(2024, 3, 5));
  EXPECT_TRUE(Variant("true").AsBoolean());
  EXPECT_FALSE(Variant(0.0).AsBoolean());
  EXPECT_EQ(Variant(1234.5).AsString(), "1234,5");
  // Formatted with single precision; widened to a double first, 0.1f would show as about
  // 0.1000000015.
  EXPECT_EQ(Variant::FromSingle(0.1f).AsString(), "0,1");
  EXPECT_EQ(Variant(true).AsString(), "True");
  EXPECT_EQ(Variant::FromDate(EncodeDate(2024, 3, 5)).AsString(), "05.03.2024");
  EXPECT_EQ(Variant(Currency::FromRaw(12345)).AsString(), "1,2345");
  EXPECT_EQ(Variant("Größe").AsWideString(), u"Größe");
  EXPECT_EQ(Variant(u"Größe").AsString(), "Größe");
  EXPECT_EQ(VarToStr(Variant::Null()), "");
  EXPECT_EQ(VarToStrDef(Variant(), "-"), "-");
}

TEST_F(VariantTest, VarAsTypeChecksRanges) {
  struct Case {
    Variant value;
    TVarType type;
    Variant expected;
  };
  // Rounding comes before the range check: 255.4 becomes 255 and fits a Byte. -128 and 4294967295
  // are the outermost values of their types, and 1 becomes True, whose own number is -1.
  const Case cases[] = {
      {Variant(300), varSmallint, Variant::FromSmallint(300)},
      {Variant("-128"), varShortInt, Variant::FromShortInt(-128)},
      {Variant(255.4), varByte, Variant::FromByte(255)},
      {Variant(int64_t{4294967295}), varLongWord, Variant::FromLongWord(4294967295u)},
      {Variant(7), varString, Variant("7")},
      {Variant(7), varOleStr, Variant(u"7")},
      {Variant("1,5"), varDouble, Variant(1.5)},
      {Variant(2), varCurrency, Variant(Currency::FromInt64(2))},
      {Variant(45366.0), varDate, Variant::FromDate(45366)},
      {Variant(1), varBoolean, Variant(true)},
  };
  for (const auto& c : cases) {
    const Variant converted = VarAsType(c.value, c.type);
    // Checked apart from the value, because == treats equal numbers of different types as equal.
    EXPECT_EQ(converted.Type(), c.type) << VarTypeAsText(c.type);
    EXPECT_EQ(converted, c.expected) << VarTypeAsText(c.type);
  }
  try {
    VarAsType(Variant(40000), varSmallint);
    ADD_FAILURE();
  } catch (const EVariantOverflowError& error) {
    EXPECT_EQ(error.Message(), "Arithmetic overflow converting variant of type (Integer) into type (Smallint)");
  }
  try {
    VarAsType(Variant("abc"), varDouble);
    ADD_FAILURE();
  } catch (const EVariantTypeCastError& error) {
    EXPECT_EQ(error.Message(), "Could not convert variant of type (String) into type (Double)");
  }
  // Null is refused, whereas an Empty variant converts to 0.
  try {
    Variant::Null().AsInteger();
    ADD_FAILURE();
  } catch (const EVariantTypeCastError& error) {
    EXPECT_EQ(error.Message(), "Could not convert variant of type (Null) into type (Integer)");
  }
  EXPECT_THROW(VarAsType(Variant(-1), varByte), EVariantOverflowError);
  EXPECT_THROW(VarAsType(Variant(1e300), varCurrency), EVariantOverflowError);
  EXPECT_THROW(VarAsType(Variant(1e300), varSingle), EVariantOverflowError);
  EXPECT_THROW(VarAsType(Variant(1e300), varInt64), EVariantOverflowError);
  EXPECT_THROW(VarAsType(Variant(1e10), varDate), EVariantOverflowError);
  EXPECT_THROW(VarAsType(VarArrayOf({1}), varInteger), EVariantTypeCastError);
}

TEST_F(VariantTest, FMTBcdAndSQLTimeStampAreCustomTypes) {
  // 20 digits before the comma exceed both INT64_MAX and the 17 or so digits of a double, so the
  // text survives only if the decimal is kept as such.
  const Variant bcd = Variant::FromBcd(StrToBcd("12345678901234567890,125"));
  EXPECT_TRUE(VarIsFMTBcd(bcd));
  EXPECT_EQ(bcd.AsString(), "12345678901234567890,125");
  EXPECT_EQ(VarTypeAsText(bcd.Type()), "FMTBcdVariantType");
  EXPECT_EQ(VarAsType(Variant("0,5"), VarFMTBcd()).AsString(), "0,5");
  EXPECT_EQ(VarAsType(Variant(Currency::FromRaw(-12345)), VarFMTBcd()).AsString(), "-1,2345");
  EXPECT_EQ(Variant::FromBcd(StrToBcd("2,5")).AsInteger(), 2);
  // -0.00005 is half of one ten-thousandth and so a tie, which goes to the even 0.
  EXPECT_EQ(Variant::FromBcd(StrToBcd("-0,00005")).AsCurrency().Raw(), 0);

  TSQLTimeStamp stamp;
  stamp.Year = 2024;
  stamp.Month = 3;
  stamp.Day = 5;
  stamp.Hour = 14;
  stamp.Fractions = 500;
  const Variant time_stamp = Variant::FromSQLTimeStamp(stamp);
  EXPECT_TRUE(VarIsSQLTimeStamp(time_stamp));
  EXPECT_EQ(time_stamp.AsDateTime(), EncodeDate(2024, 3, 5) + EncodeTime(14, 0, 0, 500));
  EXPECT_EQ(VarAsType(Variant::FromDate(time_stamp.AsDateTime()), VarSQLTimeStamp()).AsSQLTimeStamp(), stamp);
  stamp.Month = 13;
  EXPECT_THROW(Variant::FromSQLTimeStamp(stamp).AsDateTime(), EConvertError);
}

TEST_F(VariantTest, ArraysHaveBoundsAndTypedElements) {
  Variant array = VarArrayCreate(-1, 2, varInteger);
  // An array's type is the varArray flag combined with its element type.
  EXPECT_EQ(array.Type(), varArray | varInteger);
  EXPECT_EQ(VarArrayLowBound(array), -1);
  EXPECT_EQ(VarArrayHighBound(array), 2);
  EXPECT_EQ(VarArrayDimCount(array), 1);
  EXPECT_EQ(VarArrayGet(array, -1).Type(), varInteger);
  VarArrayPut(array, Variant("17"), 2);  // converted to the element type
  EXPECT_EQ(VarArrayGet(array, 2).Type(), varInteger);
  EXPECT_EQ(VarArrayGet(array, 2).AsInteger(), 17);
  EXPECT_THROW(VarArrayPut(array, Variant("x"), 0), EVariantTypeCastError);
  try {
    VarArrayGet(array, 3);
    ADD_FAILURE();
  } catch (const EVariantBadIndexError& error) {
    EXPECT_EQ(error.Message(), "Variant or safe array index out of bounds");
  }
  EXPECT_THROW(VarArrayGet(array, -2), EVariantBadIndexError);
  EXPECT_THROW(VarArrayHighBound(Variant(1)), EVariantNotAnArrayError);
  // 5 to 3 is refused, whereas a high bound just one below the low one, as in 0 to -1 further
  // down, gives an empty array.
  EXPECT_THROW(VarArrayCreate(5, 3, varVariant), EVariantArrayCreateError);
  // 0 to INT32_MAX would be 2^31 elements, one more than an int32_t can count.
  EXPECT_THROW(VarArrayCreate(0, INT32_MAX, varVariant), EVariantArrayCreateError);
  EXPECT_EQ(VarArrayHighBound(VarArrayCreate(0, -1, varVariant)), -1);  // empty array
  // Redim moves the high bound from 2 to 5 and keeps the elements already there.
  array.Array().Redim(5);
  EXPECT_EQ(VarArrayHighBound(array), 5);
  EXPECT_EQ(VarArrayGet(array, 2).AsInteger(), 17);
}

}  // namespace
