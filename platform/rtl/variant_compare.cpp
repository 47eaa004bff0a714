// The cross-type part of the variant order (docs/variants.md); two plain
// numbers never get here (VarCompare handles them inline).

#include <cmath>
#include <optional>
#include <string_view>

#include "platform/rtl/date_text.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/text.h"
#include "platform/rtl/variant.h"
#include "platform/rtl/variant_errors.h"

namespace {

__extension__ typedef __int128 Int128;

// A number as the comparison sees it.
struct Number {
  // kBeyondReals: an integer text past the double range, which lies beyond
  // every finite number of the other kinds; `integer` holds its sign.
  enum class Kind : uint8_t { kInteger, kReal, kCurrency, kBcd, kBeyondReals };
  Kind kind = Kind::kInteger;
  int64_t integer = 0;  // kInteger; raw ten-thousandths for kCurrency; the sign for kBeyondReals
  double real = 0;
  TBcd bcd;
};

Number Integer(int64_t value) { return {Number::Kind::kInteger, value, 0, {}}; }
Number Real(double value) { return {Number::Kind::kReal, 0, value, {}}; }

using variant_errors::ThrowCastError;

std::string Utf8Of(const Variant& value) {
  return value.Type() == varString ? std::string(value.TextView()) : Utf16ToUtf8(value.WideView());
}

// The integer a text holding an integer names, exactly: its digits must
// not go through a double, as above 2^53 neighbouring integers share one
// and the text would equal a value it does not name. Within 64 bits it is
// an integer; beyond them a decimal, so that it still lies beyond every
// 64-bit integer and never ties with the last one.
std::optional<Number> IntegerOfText(std::string_view text) {
  const TIntegerText integer = ReadIntegerText(text);
  switch (integer.kind) {
    case TIntegerText::Kind::kNone:
      return std::nullopt;
    case TIntegerText::Kind::kInteger:
      return Integer(integer.value);
    case TIntegerText::Kind::kBeyondRange:
      break;
  }
  Number number{Number::Kind::kBcd, 0, 0, {}};
  const std::string signed_digits = (integer.negative ? "-" : "") + std::string(integer.digits);
  if (TryStrToBcd(signed_digits, number.bcd, UserLocale().Settings()))
    return number;
  // More digits than a decimal holds: a double keeps the order against the
  // other kinds, and past its range only the sign still matters.
  double real = 0;
  if (TryStrToFloat(signed_digits, real, UserLocale().Settings()))
    return Real(real);
  return Number{Number::Kind::kBeyondReals, integer.negative ? -1 : 1, 0, {}};
}

// A string converts to the kind of the other side: a Boolean, a date, a
// decimal, or else a number: an integer text exactly, any other as a
// floating-point number.
Number NumberOfText(const Variant& text_value, const Variant& other) {
  const std::string text = Utf8Of(text_value);
  const TVarType other_type = other.Type();
  if (other_type == varBoolean) {
    bool flag = false;
    if (!TryStrToBool(text, flag))
      ThrowCastError(text_value, varBoolean);
    return Integer(flag ? -1 : 0);
  }
  if (other_type == varDate || other_type == VarSQLTimeStamp()) {
    TDateTime date = 0;
    if (!TryStrToDateTime(text, date))
      ThrowCastError(text_value, varDate);
    return Real(date);
  }
  if (other_type == VarFMTBcd()) {
    Number number{Number::Kind::kBcd, 0, 0, {}};
    if (TryStrToBcd(text, number.bcd, UserLocale().Settings()))
      return number;
    // An integer text with more digits than a decimal holds is still a number.
    if (std::optional<Number> integer = IntegerOfText(text))
      return *integer;
    ThrowCastError(text_value, VarFMTBcd());
  }
  if (std::optional<Number> integer = IntegerOfText(text))
    return *integer;
  double real = 0;
  if (!TryStrToFloat(text, real))
    ThrowCastError(text_value, varDouble);
  return Real(real);
}

Number NumberOf(const Variant& value, const Variant& other) {
  switch (value.NumericKind()) {
    case Variant::Kind::kInteger:
      return Integer(value.IntegerBits());
    case Variant::Kind::kReal:
      return Real(value.RealBits());
    case Variant::Kind::kOther:
      break;
  }
  if (value.Type() == varCurrency)
    return {Number::Kind::kCurrency, value.IntegerBits(), 0, {}};
  if (value.Type() == VarFMTBcd())
    return {Number::Kind::kBcd, 0, 0, value.BcdValue()};
  if (value.Type() == VarSQLTimeStamp())
    return Real(SQLTimeStampToDateTime(value.StampValue()));
  if (value.IsText())
    return NumberOfText(value, other);
  ThrowCastError(value, varDouble);
}

double AsReal(const Number& number) {
  switch (number.kind) {
    case Number::Kind::kInteger:
      return static_cast<double>(number.integer);
    case Number::Kind::kReal:
      return number.real;
    case Number::Kind::kCurrency:
      return Currency::FromRaw(number.integer).ToDouble();
    case Number::Kind::kBcd:
      return BcdToDouble(number.bcd);
    case Number::Kind::kBeyondReals:
      break;
  }
  return 0;
}

TBcd AsBcd(const Number& number) {
  switch (number.kind) {
    case Number::Kind::kInteger:
      return IntegerToBcd(number.integer);
    case Number::Kind::kCurrency:
      return CurrToBcd(Currency::FromRaw(number.integer));
    case Number::Kind::kBcd:
      return number.bcd;
    case Number::Kind::kReal:
    case Number::Kind::kBeyondReals:
      break;
  }
  return DoubleToBcd(number.real);
}

// Currency raw value against an integer, exactly.
int CompareCurrencyWithInteger(int64_t raw, int64_t integer) {
  const Int128 scaled = static_cast<Int128>(integer) * Currency::kScale;
  return (raw > scaled) - (raw < scaled);
}

// A number beyond the double range against any number that is not: only
// an infinity of the same sign lies further out, and NaN sorts last.
int CompareBeyondReals(const Number& beyond, const Number& other) {
  if (other.kind == Number::Kind::kReal && std::isnan(other.real))
    return -1;
  const int sign = static_cast<int>(beyond.integer);
  if (other.kind == Number::Kind::kReal && std::isinf(other.real) && std::signbit(other.real) == (sign < 0))
    return -sign;
  return sign;
}

int CompareNumbers(const Number& a, const Number& b) {
  using Kind = Number::Kind;
  // Two texts compare as texts, so at most one side lies beyond the reals.
  if (a.kind == Kind::kBeyondReals)
    return CompareBeyondReals(a, b);
  if (b.kind == Kind::kBeyondReals)
    return -CompareBeyondReals(b, a);
  const bool any_real = a.kind == Kind::kReal || b.kind == Kind::kReal;
  if (a.kind == Kind::kBcd || b.kind == Kind::kBcd) {
    // Decimals compare exactly with integers, currency and decimals; a
    // floating-point number brings its own inexactness anyway.
    if (any_real)
      return CompareReals(AsReal(a), AsReal(b));
    return BcdCompare(AsBcd(a), AsBcd(b));
  }
  if (a.kind == Kind::kCurrency && b.kind == Kind::kCurrency)
    return (a.integer > b.integer) - (a.integer < b.integer);
  if (a.kind == Kind::kCurrency && b.kind == Kind::kInteger)
    return CompareCurrencyWithInteger(a.integer, b.integer);
  if (a.kind == Kind::kInteger && b.kind == Kind::kCurrency)
    return -CompareCurrencyWithInteger(b.integer, a.integer);
  if (a.kind == Kind::kInteger && b.kind == Kind::kInteger)
    return (a.integer > b.integer) - (a.integer < b.integer);
  if (a.kind == Kind::kInteger && b.kind == Kind::kReal)
    return CompareIntegerWithReal(a.integer, b.real);
  if (a.kind == Kind::kReal && b.kind == Kind::kInteger)
    return -CompareIntegerWithReal(b.integer, a.real);
  return CompareReals(AsReal(a), AsReal(b));
}

// Strings: 8-bit against 8-bit by bytes; with a wide one involved, by code
// points (UTF-8 byte order is code point order, so both agree).
int CompareTexts(const Variant& a, const Variant& b) {
  if (a.Type() == varString && b.Type() == varString) {
    const int raw = a.TextView().compare(b.TextView());
    return (raw > 0) - (raw < 0);
  }
  const int raw = Utf8Of(a).compare(Utf8Of(b));
  return (raw > 0) - (raw < 0);
}

}  // namespace

int VarCompareSlow(const Variant& a, const Variant& b) {
  if (a.IsArray() || b.IsArray())
    throw EVariantInvalidOpError();
  if (a.IsEmpty() || b.IsEmpty())
    return static_cast<int>(b.IsEmpty()) - static_cast<int>(a.IsEmpty());
  if (a.IsNull() || b.IsNull())
    return static_cast<int>(b.IsNull()) - static_cast<int>(a.IsNull());
  if (a.IsText() && b.IsText())
    return CompareTexts(a, b);
  return CompareNumbers(NumberOf(a, b), NumberOf(b, a));
}
