// Conversions between variant types. Texts convert with the user locale;
// every failure is the platform's variant error naming both types.

#include <cmath>
#include <limits>

#include "platform/rtl/date_text.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/text.h"
#include "platform/rtl/variant.h"
#include "platform/rtl/variant_errors.h"

namespace variant_errors {

// Says that the value has no form in the target type, such as Null or a text that does not parse.
// A number outside the target's range goes to ThrowOverflowError instead.
void ThrowCastError(const Variant& value, TVarType to) {
  throw EVariantTypeCastError(VarTypeAsText(value.Type()), VarTypeAsText(to));
}

void ThrowOverflowError(const Variant& value, TVarType to) {
  throw EVariantOverflowError(VarTypeAsText(value.Type()), VarTypeAsText(to));
}

}  // namespace variant_errors

namespace {

using variant_errors::ThrowCastError;
using variant_errors::ThrowOverflowError;

// Types whose value IntegerBits gives as a whole number. varCurrency is left out although it is
// read through IntegerBits too: its bits count ten-thousandths, so 1.5 is held as 15000 and needs
// scaling first.
bool IsIntegerType(TVarType type) {
  switch (type) {
    case varSmallint:
    case varInteger:
    case varBoolean:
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

bool IsRealType(TVarType type) { return type == varSingle || type == varDouble || type == varDate; }

std::string TextOf(const Variant& value) {
  return value.Type() == varString ? std::string(value.TextView()) : Utf16ToUtf8(value.WideView());
}

// Rounds half to even into [min, max] or raises the overflow error.
int64_t RoundedInRange(double real, const Variant& value, TVarType to, int64_t min, int64_t max) {
  const double rounded = std::nearbyint(real);
  // The tests are negated so that NaN, which fails both comparisons, is refused too. For varInt64
  // the bound INT64_MAX becomes 2^63 as a double, one more than the type holds, so the last test
  // shuts out 2^63 itself; casting it would be undefined. For varByte, 255.4 rounds to 255 and
  // passes, while 255.5 rounds to 256 and overflows.
  if (!(rounded >= static_cast<double>(min)) || !(rounded <= static_cast<double>(max)) ||
      rounded >= 9223372036854775808.0)
    ThrowOverflowError(value, to);
  return static_cast<int64_t>(rounded);
}

// A text holding an integer is that integer, exactly as the comparison
// reads it: through a double, texts that differ above 2^53 would give one
// value, and one that fits could round beyond the range. Any other text
// is a hexadecimal integer or a floating-point number, rounded.
int64_t IntegerOfText(const Variant& value, TVarType to, int64_t min, int64_t max) {
  const std::string text = TextOf(value);
  const TIntegerText integer = ReadIntegerText(text);
  if (integer.kind == TIntegerText::Kind::kBeyondRange)
    ThrowOverflowError(value, to);
  int64_t result = integer.value;
  // TryStrToInt64 runs just for texts that ReadIntegerText did not take, and sets result when it
  // succeeds. A text such as "2.5" fails here, is read as a double and rounds to 2.
  if (integer.kind == TIntegerText::Kind::kNone && !TryStrToInt64(text, result)) {
    double real = 0;
    if (!TryStrToFloat(text, real))
      ThrowCastError(value, to);
    return RoundedInRange(real, value, to, min, max);
  }
  if (result < min || result > max)
    ThrowOverflowError(value, to);
  return result;
}

// Common path of the integer conversions; `to` names the target in errors, and min and max are its
// limits. Reals, decimals and texts return through helpers that check the range themselves, while
// integers and currency fall through to the check at the end. Empty counts as 0, and types without
// a branch, such as Null, raise the cast error.
int64_t IntegerOf(const Variant& value, TVarType to, int64_t min, int64_t max) {
  const TVarType type = value.Type();
  int64_t result = 0;
  if (type == varEmpty) {
    return 0;
  } else if (IsIntegerType(type)) {
    result = value.IntegerBits();
  } else if (IsRealType(type)) {
    return RoundedInRange(value.RealBits(), value, to, min, max);
  } else if (type == varCurrency) {
    result = Currency::FromRaw(value.IntegerBits()).RoundToInt64();
  } else if (type == VarFMTBcd()) {
    return RoundedInRange(BcdToDouble(value.BcdValue()), value, to, min, max);
  } else if (value.IsText()) {
    return IntegerOfText(value, to, min, max);
  } else {
    ThrowCastError(value, to);
  }
  if (result < min || result > max)
    ThrowOverflowError(value, to);
  return result;
}

// `to` does two jobs here: it names the target in the error and, for texts, picks the parser. A
// text is read as a date when `to` is varDate and as a floating-point number otherwise, so a
// caller that wants date texts accepted must pass varDate. Empty gives 0.
double RealOf(const Variant& value, TVarType to) {
  const TVarType type = value.Type();
  if (type == varEmpty)
    return 0;
  if (IsIntegerType(type))
    return static_cast<double>(value.IntegerBits());
  if (IsRealType(type))
    return value.RealBits();
  if (type == varCurrency)
    return Currency::FromRaw(value.IntegerBits()).ToDouble();
  if (type == VarFMTBcd())
    return BcdToDouble(value.BcdValue());
  if (type == VarSQLTimeStamp())
    return SQLTimeStampToDateTime(value.StampValue());
  if (value.IsText()) {
    const std::string text = TextOf(value);
    double real = 0;
    if (to == varDate ? TryStrToDateTime(text, real) : TryStrToFloat(text, real))
      return real;
  }
  ThrowCastError(value, to);
}

}  // namespace

int32_t Variant::AsInteger() const { return static_cast<int32_t>(IntegerOf(*this, varInteger, INT32_MIN, INT32_MAX)); }

int64_t Variant::AsInt64() const { return IntegerOf(*this, varInt64, INT64_MIN, INT64_MAX); }

double Variant::AsDouble() const { return RealOf(*this, varDouble); }

TDateTime Variant::AsDateTime() const {
  const TDateTime value = RealOf(*this, varDate);
  // RealOf sets no limits of its own on the number, so the date limits are applied afterwards; a
  // number outside them is an overflow, not a cast error.
  if (!IsValidDateTime(value))
    ThrowOverflowError(*this, varDate);
  return value;
}

bool Variant::AsBoolean() const {
  if (IsText()) {
    bool result = false;
    if (!TryStrToBool(TextOf(*this), result))
      ThrowCastError(*this, varBoolean);
    return result;
  }
  // The raw count is zero exactly when the amount is, so no scaling is needed: 0.0001 has the raw
  // value 1 and gives true.
  if (type_ == varCurrency)
    return IntegerBits() != 0;
  if (type_ == VarFMTBcd())
    return BcdCompare(BcdValue(), TBcd{}) != 0;
  if (IsIntegerType(type_) || type_ == varEmpty)
    return type_ != varEmpty && IntegerBits() != 0;
  return RealOf(*this, varBoolean) != 0;
}

Currency Variant::AsCurrency() const {
  if (type_ == varCurrency)
    return Currency::FromRaw(IntegerBits());
  Currency result;
  if (IsText()) {
    if (!TryStrToCurr(TextOf(*this), result))
      ThrowCastError(*this, varCurrency);
    return result;
  }
  if (type_ == VarFMTBcd()) {
    if (!BcdToCurr(BcdValue(), result))
      ThrowOverflowError(*this, varCurrency);
    return result;
  }
  // FromInt64 and FromDouble know nothing of the variant, so their EOverflow is turned into the
  // error that names both types.
  try {
    if (IsIntegerType(type_))
      return Currency::FromInt64(IntegerBits());
    return Currency::FromDouble(RealOf(*this, varCurrency));
  } catch (const EOverflow&) {
    ThrowOverflowError(*this, varCurrency);
  }
}

std::string Variant::AsString() const {
  // Boolean has to be caught in the switch: IsIntegerType accepts it as well, and the test below
  // would print its number. Decimal and timestamp codes come from function calls and are compared
  // after the switch.
  switch (type_) {
    case varEmpty:
      return "";
    case varBoolean:
      return IntegerBits() != 0 ? "True" : "False";
    case varSingle:
      // Seven significant digits are about what a float holds. More would show the widening to
      // double, with 0.1 coming out as 0.100000001.
      return FloatToStrF(RealBits(), TFloatFormat::ffGeneral, 7, 0);
    case varDouble:
      return FloatToStr(RealBits());
    case varDate:
      return DateTimeToStr(RealBits());
    case varCurrency:
      return CurrToStr(Currency::FromRaw(IntegerBits()));
    case varString:
      return std::string(TextView());
    case varOleStr:
      return Utf16ToUtf8(WideView());
    default:
      break;
  }
  if (IsIntegerType(type_))
    return IntToStr(IntegerBits());
  if (type_ == VarFMTBcd())
    return BcdToStr(BcdValue());
  if (type_ == VarSQLTimeStamp())
    return DateTimeToStr(SQLTimeStampToDateTime(StampValue()));
  ThrowCastError(*this, varString);
}

std::u16string Variant::AsWideString() const {
  if (type_ == varOleStr)
    return std::u16string(WideView());
  try {
    return Utf8ToUtf16(AsString());
  } catch (const EVariantTypeCastError&) {
    // AsString names varString as its target, so the error is raised again with the type that was
    // asked for.
    ThrowCastError(*this, varOleStr);
  }
}

TBcd Variant::AsBcd() const {
  if (type_ == VarFMTBcd())
    return BcdValue();
  if (type_ == varCurrency)
    return CurrToBcd(Currency::FromRaw(IntegerBits()));
  if (IsIntegerType(type_))
    return IntegerToBcd(IntegerBits());
  if (type_ == varEmpty)
    return TBcd{};
  if (IsText()) {
    TBcd result;
    if (!TryStrToBcd(TextOf(*this), result, UserLocale().Settings()))
      ThrowCastError(*this, VarFMTBcd());
    return result;
  }
  const double real = RealOf(*this, VarFMTBcd());
  try {
    return DoubleToBcd(real);
  } catch (const EConvertError&) {
    ThrowOverflowError(*this, VarFMTBcd());
  }
}

TSQLTimeStamp Variant::AsSQLTimeStamp() const {
  if (type_ == VarSQLTimeStamp())
    return StampValue();
  // Passing varDate makes RealOf read a text as a date and time; a cast error therefore names
  // varDate as the target.
  return DateTimeToSQLTimeStamp(RealOf(*this, varDate));
}

Variant VarAsType(const Variant& value, TVarType type) {
  // Comes first, so that an array or Null asked for its own type, or for varVariant, is returned
  // unchanged instead of meeting the refusals below.
  if (value.Type() == type || type == varVariant)
    return value;
  if (value.IsArray() || (type & varArray) != 0)
    ThrowCastError(value, type);
  if (value.IsNull()) {
    if (type == varNull)
      return value;
    ThrowCastError(value, type);
  }
  switch (type) {
    case varEmpty:
      return Variant();
    case varNull:
      return Variant::Null();
    case varSmallint:
      return Variant::FromSmallint(static_cast<int16_t>(IntegerOf(value, type, INT16_MIN, INT16_MAX)));
    case varInteger:
      return Variant(value.AsInteger());
    case varShortInt:
      return Variant::FromShortInt(static_cast<int8_t>(IntegerOf(value, type, INT8_MIN, INT8_MAX)));
    case varByte:
      return Variant::FromByte(static_cast<uint8_t>(IntegerOf(value, type, 0, UINT8_MAX)));
    case varWord:
      return Variant::FromWord(static_cast<uint16_t>(IntegerOf(value, type, 0, UINT16_MAX)));
    case varLongWord:
      return Variant::FromLongWord(static_cast<uint32_t>(IntegerOf(value, type, 0, UINT32_MAX)));
    case varInt64:
      return Variant(value.AsInt64());
    case varSingle: {
      const double real = RealOf(value, type);
      // A finite value beyond about 3.4e38 has no float, so 1e39 is stopped here before the cast.
      // Infinity and NaN exist as floats and pass.
      if (std::isfinite(real) && std::fabs(real) > std::numeric_limits<float>::max())
        ThrowOverflowError(value, type);
      return Variant::FromSingle(static_cast<float>(real));
    }
    case varDouble:
      return Variant(value.AsDouble());
    case varDate:
      return Variant::FromDate(value.AsDateTime());
    case varCurrency:
      return Variant(value.AsCurrency());
    case varBoolean:
      return Variant(value.AsBoolean());
    case varString:
      return Variant(value.AsString());
    case varOleStr:
      return Variant(value.AsWideString());
    default:
      break;
  }
  if (type == VarFMTBcd())
    return Variant::FromBcd(value.AsBcd());
  if (type == VarSQLTimeStamp())
    return Variant::FromSQLTimeStamp(value.AsSQLTimeStamp());
  ThrowCastError(value, type);
}

std::string VarToStr(const Variant& value) { return VarToStrDef(value, ""); }

// Null and Empty are caught before AsString, which would raise a cast error for Null and give ""
// for Empty rather than the fallback.
std::string VarToStrDef(const Variant& value, std::string_view fallback) {
  if (value.IsNull() || value.IsEmpty())
    return std::string(fallback);
  return value.AsString();
}
