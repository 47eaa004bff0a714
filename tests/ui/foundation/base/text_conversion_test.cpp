/*
 * Covers the conversions between 8-bit, UTF-8 and UTF-16 text, the extraction of bytes from
 * variants, and character set membership. The 8-bit strings on the library's side hold UTF-8, so
 * the Ansi conversions are expected to return their input unchanged. Bad array elements and
 * unsupported code pages raise EConvertError, whereas null pointers and variants without text give
 * an empty string.
 */
#include "ui/foundation/base/text_conversion.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/exceptions.h"

namespace {

TEST(TextConversionTest, MultiByteToWideHandlesNullLengthsAndUtf8) {
  EXPECT_EQ(lxMultiByteToWideString(nullptr, lxCP_UTF8, 5), u"");
  EXPECT_EQ(lxMultiByteToWideString(nullptr, 1252, -1), u"");
  // A length of -1 reads up to the terminating zero; other lengths count bytes, not characters.
  EXPECT_EQ(lxMultiByteToWideString("Größe", lxCP_UTF8, -1), u"Größe");
  EXPECT_EQ(lxMultiByteToWideString("Größe", lxCP_ACP, -1), u"Größe");
  EXPECT_EQ(lxMultiByteToWideString("abcdef", lxCP_UTF8, 3), u"abc");
  EXPECT_EQ(lxMultiByteToWideString("abc", lxCP_UTF8, 0), u"");
  // The array has no terminator, so it needs the explicit length 3. The zero in the middle is then
  // kept as a character.
  const char with_zero[] = {'a', '\0', 'b'};
  EXPECT_EQ(lxMultiByteToWideString(with_zero, lxCP_UTF8, 3), std::u16string(u"a\0b", 3));
}

TEST(TextConversionTest, MultiByteToWideDecodesWestern8BitText) {
  // The literal is split because a hex escape takes in every hex digit after it: without the
  // break, the e would become part of \xDF.
  EXPECT_EQ(lxMultiByteToWideString("Gr\xF6\xDF"
                                    "e \x80",
                                    1252, -1),
            u"Größe €");
  EXPECT_EQ(lxMultiByteToWideString("\xE9", 28591, -1), u"é");
}

TEST(TextConversionTest, AnsiConversionsKeepTheText) {
  EXPECT_EQ(lxAnsiStringToStr("Größe", 1252), "Größe");
  EXPECT_EQ(lxStrToAnsiString("Größe", 65001), "Größe");
}

TEST(TextConversionTest, VariantToAnsiCopiesArraysByteForByte) {
  // Both bounds are inclusive, so 0 to 9 makes ten elements. The last is 9 * 25 = 225, which shows
  // that values above 127 survive.
  Variant bytes = VarArrayCreate(0, 9, varByte);
  for (int32_t i = 0; i <= 9; ++i)
    VarArrayPut(bytes, Variant::FromByte(static_cast<uint8_t>(i * 25)), i);
  const std::string text = lxVariantToAnsiStr(bytes);
  ASSERT_EQ(text.size(), 10u);
  EXPECT_EQ(static_cast<uint8_t>(text[9]), 225);

  // The copy starts at the array's low bound, here 5, and not at index 0.
  Variant offset = VarArrayCreate(5, 6, varByte);
  VarArrayPut(offset, Variant::FromByte('O'), 5);
  VarArrayPut(offset, Variant::FromByte('K'), 6);
  EXPECT_EQ(lxVariantToAnsiStr(offset), "OK");

  EXPECT_EQ(lxVariantToAnsiStr(Variant("Größe")), "Größe");
  EXPECT_EQ(lxVariantToAnsiStr(Variant(u"wide")), "wide");
  EXPECT_EQ(lxVariantToAnsiStr(Variant(int32_t{42})), "");
  EXPECT_EQ(lxVariantToAnsiStr(Variant::Null()), "");
  EXPECT_EQ(lxVariantToAnsiStr(Variant()), "");
}

TEST(TextConversionTest, VariantArrayElementsOutsideAByteRaise) {
  // 65 fits a byte but 300 exceeds 255, so the whole conversion raises instead of cutting the
  // value down.
  EXPECT_THROW(lxVariantToAnsiStr(VarArrayOf({Variant(int32_t{65}), Variant(int32_t{300})})), EConvertError);
  EXPECT_EQ(lxVariantToAnsiStr(VarArrayOf({Variant(int32_t{65}), Variant(int32_t{66})})), "AB");
}

TEST(TextConversionTest, CharSetMembership) {
  TlxSysCharSet digits;
  for (char c = '0'; c <= '9'; ++c)
    digits.set(static_cast<uint8_t>(c));
  // Where char is signed, '\xFF' is -1, so the lookup has to treat it as the unsigned value 255 to
  // find this bit.
  digits.set(0xFF);
  EXPECT_TRUE(lxCharInSysCharSet('7', digits));
  EXPECT_FALSE(lxCharInSysCharSet('a', digits));
  EXPECT_TRUE(lxCharInSysCharSet('\xFF', digits));
  EXPECT_FALSE(lxCharInSysCharSet('\0', digits));
}

}  // namespace

#if !defined(_WIN32)
namespace {

// The portable build knows the western 8-bit code pages only; the Windows
// build asks the system for every other one.
TEST(TextConversionTest, PortableBuildRaisesForOtherCodePages) {
  EXPECT_THROW(lxMultiByteToWideString("abc", 932, -1), EConvertError);
}

}  // namespace
#endif
