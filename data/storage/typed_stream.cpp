/*
 * Reads and writes plain values, strings and variants on a stream in a binary form. A variant
 * starts with a one-byte code that tells the reader what follows; the plain functions write no
 * code, so their caller must read back in the order and with the types it wrote. Both sides rest
 * on the same raw copy helpers, and stored lengths and counts are checked against the rest of the
 * stream before memory is taken for them. Arrays recurse through the variant functions, with a
 * depth count on the reading side.
 */
#include "data/storage/typed_stream.h"

#include <cstring>
#include <limits>

#include "data/storage/data_controller_texts.h"
#include "platform/rtl/extended.h"
#include "ui/foundation/base/stream_text_mark.h"

namespace {

// These numbers are stored in the stream, so changing one makes data already written unreadable or
// read as another type. Numbers without a name here, such as 7 or 14, are refused by ReadVariant.
enum TypedValueCode : uint8_t {
  kCodeNull = 0,
  kCodeArray = 1,
  kCodeInt8 = 2,
  kCodeInt16 = 3,
  kCodeInt32 = 4,
  kCodeExtended = 5,
  kCodeShortString = 6,
  kCodeFalse = 8,
  kCodeTrue = 9,
  kCodeLongString = 12,
  kCodeEmpty = 13,
  kCodeSingle = 15,
  kCodeCurrency = 16,
  kCodeDate = 17,
  kCodeWideString = 18,
  kCodeInt64 = 19,
};

// Copies the value's bytes as they lie in memory, so the width of T and the machine's byte order
// are part of the format.
template <class T>
T ReadRaw(TStream& stream) {
  T value{};
  stream.ReadBuffer(&value, sizeof value);
  return value;
}

template <class T>
void WriteRaw(TStream& stream, T value) {
  stream.WriteBuffer(&value, sizeof value);
}

// A stored length: never negative and never more than what is left.
int32_t ReadLength(TStream& stream, int64_t unit_size) {
  const int32_t length = ReadRaw<int32_t>(stream);
  if (length < 0)
    lxRaiseDataReadError();
  // The product is taken in 64 bits: 1,500,000,000 two-byte units would overflow 32. Checking here
  // means a damaged length raises an error before a string of that size is allocated.
  lxCheckRemaining(stream, static_cast<int64_t>(length) * unit_size);
  return length;
}

// Lengths are stored as signed 32-bit numbers, and ReadLength refuses negative ones, so a longer
// text must be stopped before the cast.
int32_t CheckedLength(size_t length) {
  if (length > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    lxRaiseDataWriteError();
  return static_cast<int32_t>(length);
}

// Takes the narrowest code that holds the value: 100 goes as an int8 in two bytes with its code,
// 200 as an int16 in three. The width of the source variant is not kept, so an integer variant
// holding 100 reads back as a ShortInt. ReadArray accepts the same four codes for its count.
void WriteCompactInteger(TStream& stream, int64_t value) {
  if (value >= -128 && value <= 127) {
    WriteRaw<uint8_t>(stream, kCodeInt8);
    WriteRaw<int8_t>(stream, static_cast<int8_t>(value));
  } else if (value >= -32768 && value <= 32767) {
    WriteRaw<uint8_t>(stream, kCodeInt16);
    WriteRaw<int16_t>(stream, static_cast<int16_t>(value));
  } else if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
    WriteRaw<uint8_t>(stream, kCodeInt32);
    WriteRaw<int32_t>(stream, static_cast<int32_t>(value));
  } else {
    WriteRaw<uint8_t>(stream, kCodeInt64);
    WriteRaw<int64_t>(stream, value);
  }
}

void WriteText(TStream& stream, std::string_view text) {
  // The short form has one byte for the length, so 255 characters take 257 bytes in all, while 256
  // need the long form with its four-byte length and take 261.
  if (text.size() <= 255) {
    WriteRaw<uint8_t>(stream, kCodeShortString);
    WriteRaw<uint8_t>(stream, static_cast<uint8_t>(text.size()));
    stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    return;
  }
  WriteRaw<uint8_t>(stream, kCodeLongString);
  lxWriteAnsiString(stream, text);
}

// Anything without a code of its own goes as text; a value without a text
// cannot be stored.
void WriteAsText(TStream& stream, const Variant& value) {
  std::string text;
  try {
    text = value.AsString();
  } catch (const EVariantError&) {
    lxRaiseDataWriteError();
  } catch (const EConvertError&) {
    lxRaiseDataWriteError();
  }
  WriteText(stream, text);
}

// Booleans and currencies also hand out IntegerBits, but are left out here: WriteVariant gives
// them codes of their own so that their type survives.
bool IsIntegerType(TVarType type) {
  switch (type) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
      return true;
    default:
      return false;
  }
}

void WriteVariant(TStream& stream, const Variant& value) {
  if (value.IsArray()) {
    const TVariantArray& items = value.Array();
    WriteRaw<uint8_t>(stream, kCodeArray);
    // Only the count is stored, not the bounds: an array running from 1 to 3 reads back as one
    // from 0 to 2.
    WriteCompactInteger(stream, static_cast<int64_t>(items.Count()));
    for (int32_t i = items.LowBound(); i <= items.HighBound(); ++i)
      WriteVariant(stream, items.Get(i));
    return;
  }
  const TVarType type = value.Type();
  if (IsIntegerType(type)) {
    WriteCompactInteger(stream, value.IntegerBits());
    return;
  }
  switch (type) {
    case varEmpty:
      WriteRaw<uint8_t>(stream, kCodeEmpty);
      return;
    case varNull:
      WriteRaw<uint8_t>(stream, kCodeNull);
      return;
    case varSingle:
      WriteRaw<uint8_t>(stream, kCodeSingle);
      WriteRaw<float>(stream, static_cast<float>(value.RealBits()));
      return;
    case varDouble:
      WriteRaw<uint8_t>(stream, kCodeExtended);
      // Doubles go in the 80-bit extended format, whose mantissa and exponent are both wider than
      // a double's; singles above keep their four bytes.
      lxWriteFloat(stream, value.RealBits());
      return;
    case varCurrency:
      WriteRaw<uint8_t>(stream, kCodeCurrency);
      WriteRaw<int64_t>(stream, value.IntegerBits());
      return;
    case varDate:
      WriteRaw<uint8_t>(stream, kCodeDate);
      WriteRaw<double>(stream, value.RealBits());
      return;
    case varOleStr:
      WriteRaw<uint8_t>(stream, kCodeWideString);
      lxWriteWideString(stream, value.WideView());
      return;
    case varBoolean:
      // The code itself is the value; no byte follows it.
      WriteRaw<uint8_t>(stream, value.IntegerBits() != 0 ? kCodeTrue : kCodeFalse);
      return;
    case varString:
      WriteText(stream, value.TextView());
      return;
    default:
      break;
  }
  // A time stamp is stored under the date code, so it reads back as a date and not as a stamp. The
  // conversion runs before the code is written, so a stamp that cannot be converted leaves nothing
  // of itself in the stream.
  if (type == VarSQLTimeStamp()) {
    TDateTime date = 0;
    try {
      date = SQLTimeStampToDateTime(value.StampValue());
    } catch (const EConvertError&) {
      lxRaiseDataWriteError();
    }
    WriteRaw<uint8_t>(stream, kCodeDate);
    WriteRaw<double>(stream, date);
    return;
  }
  WriteAsText(stream, value);
}

// Declared ahead because ReadArray and ReadVariant call each other.
Variant ReadVariant(TStream& stream, int depth);

Variant ReadArray(TStream& stream, int depth) {
  // The outermost array comes in with depth 0, so at most kLxMaxVariantNesting arrays can lie
  // inside one another. Without the limit, a stream of nested array codes could recurse until the
  // stack ran out.
  if (depth >= kLxMaxVariantNesting)
    lxRaiseDataReadError();
  int64_t count = 0;
  switch (ReadRaw<uint8_t>(stream)) {
    case kCodeInt8:
      count = ReadRaw<int8_t>(stream);
      break;
    case kCodeInt16:
      count = ReadRaw<int16_t>(stream);
      break;
    case kCodeInt32:
      count = ReadRaw<int32_t>(stream);
      break;
    case kCodeInt64:
      count = ReadRaw<int64_t>(stream);
      break;
    default:
      lxRaiseDataReadError();
  }
  // Every element takes at least its code byte.
  if (count < 0 || count > kMaxArrayElements)
    lxRaiseDataReadError();
  lxCheckRemaining(stream, count);
  // The count was checked before this cast narrows it. A count of 0 gives the bounds 0 and -1, an
  // empty array.
  TVariantArray items(0, static_cast<int32_t>(count) - 1, varVariant);
  for (int32_t i = 0; i < static_cast<int32_t>(count); ++i)
    items.Put(i, ReadVariant(stream, depth + 1));
  return Variant::FromArray(std::move(items));
}

// Allocates before it reads, so callers must have checked the length against the stream, as
// ReadLength and the short string case do.
std::string ReadBytes(TStream& stream, int32_t length) {
  std::string text(static_cast<size_t>(length), '\0');
  stream.ReadBuffer(text.data(), length);
  return text;
}

Variant ReadVariant(TStream& stream, int depth) {
  switch (ReadRaw<uint8_t>(stream)) {
    case kCodeNull:
      return Variant::Null();
    case kCodeArray:
      // Depth is passed on unchanged; ReadArray adds one for its elements.
      return ReadArray(stream, depth);
    case kCodeInt8:
      return Variant::FromShortInt(ReadRaw<int8_t>(stream));
    case kCodeInt16:
      return Variant::FromSmallint(ReadRaw<int16_t>(stream));
    case kCodeInt32:
      return Variant(ReadRaw<int32_t>(stream));
    case kCodeExtended:
      return Variant(lxReadFloat(stream));
    case kCodeShortString: {
      const uint8_t length = ReadRaw<uint8_t>(stream);
      lxCheckRemaining(stream, length);
      return Variant(ReadBytes(stream, length));
    }
    case kCodeFalse:
      return Variant(false);
    case kCodeTrue:
      return Variant(true);
    case kCodeLongString:
      return Variant(lxReadAnsiString(stream));
    case kCodeEmpty:
      return Variant();
    case kCodeSingle:
      return Variant::FromSingle(ReadRaw<float>(stream));
    case kCodeCurrency:
      return Variant(Currency::FromRaw(ReadRaw<int64_t>(stream)));
    case kCodeDate:
      return Variant::FromDate(ReadRaw<double>(stream));
    case kCodeWideString:
      return Variant(lxReadWideString(stream));
    case kCodeInt64:
      return Variant(ReadRaw<int64_t>(stream));
    default:
      lxRaiseDataReadError();
  }
}

}  // namespace

// Asking for exactly what is left passes; one byte more raises the read error.
void lxCheckRemaining(TStream& stream, int64_t bytes) {
  if (bytes > stream.Remaining())
    lxRaiseDataReadError();
}

std::string lxReadAnsiString(TStream& stream) { return ReadBytes(stream, ReadLength(stream, 1)); }

// The prefix is four bytes, so "abc" takes seven. The long string code of a variant is followed by
// this same form.
void lxWriteAnsiString(TStream& stream, std::string_view text) {
  WriteRaw<int32_t>(stream, CheckedLength(text.size()));
  stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

std::u16string lxReadWideString(TStream& stream) {
  // The stored number counts UTF-16 units, not bytes, hence the unit size of 2 here and the
  // doubling in 64 bits below.
  const int32_t count = ReadLength(stream, 2);
  std::u16string text(static_cast<size_t>(count), u'\0');
  stream.ReadBuffer(text.data(), int64_t{2} * count);
  return text;
}

void lxWriteWideString(TStream& stream, std::u16string_view text) {
  WriteRaw<int32_t>(stream, CheckedLength(text.size()));
  stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()) * 2);
}

Variant lxReadVariant(TStream& stream) { return ReadVariant(stream, 0); }

void lxWriteVariant(TStream& stream, const Variant& value) { WriteVariant(stream, value); }

// Any byte but 0 reads as true, though the writer stores only 1 or 0. This form differs from a
// boolean variant, which is a code alone.
bool lxReadBoolean(TStream& stream) { return ReadRaw<uint8_t>(stream) != 0; }
void lxWriteBoolean(TStream& stream, bool value) { WriteRaw<uint8_t>(stream, value ? 1 : 0); }
uint8_t lxReadByte(TStream& stream) { return ReadRaw<uint8_t>(stream); }
// Here and in the writers below that name no type, the width stored follows from the argument's
// type, so changing a parameter's type changes the format.
void lxWriteByte(TStream& stream, uint8_t value) { WriteRaw(stream, value); }
int16_t lxReadSmallInt(TStream& stream) { return ReadRaw<int16_t>(stream); }
void lxWriteSmallInt(TStream& stream, int16_t value) { WriteRaw(stream, value); }
uint16_t lxReadWord(TStream& stream) { return ReadRaw<uint16_t>(stream); }
void lxWriteWord(TStream& stream, uint16_t value) { WriteRaw(stream, value); }
int32_t lxReadInteger(TStream& stream) { return ReadRaw<int32_t>(stream); }
void lxWriteInteger(TStream& stream, int32_t value) { WriteRaw(stream, value); }
int64_t lxReadLargeInt(TStream& stream) { return ReadRaw<int64_t>(stream); }
void lxWriteLargeInt(TStream& stream, int64_t value) { WriteRaw(stream, value); }
Currency lxReadCurrency(TStream& stream) { return Currency::FromRaw(ReadRaw<int64_t>(stream)); }
void lxWriteCurrency(TStream& stream, Currency value) { WriteRaw(stream, value.Raw()); }
TDateTime lxReadDateTime(TStream& stream) { return ReadRaw<double>(stream); }
void lxWriteDateTime(TStream& stream, TDateTime value) { WriteRaw(stream, value); }

// Must consume exactly what lxWriteFloat puts out; variants with the extended code go through this
// pair too.
double lxReadFloat(TStream& stream) {
  TExtended80 bytes{};
  stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  return Extended80ToDouble(bytes);
}

void lxWriteFloat(TStream& stream, double value) {
  const TExtended80 bytes = DoubleToExtended80(value);
  stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

// The text format is settled once, at construction, from the stream's mark. It is read through the
// parameter and not through stream_, so the order in which the two members are declared does not
// matter.
TlxFiler::TlxFiler(TStream& stream) : is_wide_text_(lxReadStreamTextFormatMark(stream)), stream_(stream) {}
