/*
 * Turns text, variants, reals and currency into the 64-bit integer that an integer field stores,
 * and back. Every non-null write ends in SetAsLargeInt, which checks the range before it stores,
 * so the limits hold whichever setter is used. Reads start from the stored slot, where a null
 * pointer stands for no value. The concrete types add their data type and published limits.
 */
#include "platform/db/numeric_fields.h"

#include <cmath>

#include "platform/db/data_set.h"
#include "platform/rtl/format.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/property.h"

// --- TNumericField

void TNumericField::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TNumericField>();
  // Numbers stand right-justified unless told otherwise.
  p.Enumeration("Alignment", &TNumericField::Alignment, &TNumericField::SetAlignment, AlignmentNames(),
                std::optional<TAlignment>(taRightJustify));
  p.String("DisplayFormat", &TNumericField::DisplayFormat, &TNumericField::SetDisplayFormat);
  p.String("EditFormat", &TNumericField::EditFormat, &TNumericField::SetEditFormat);
}

// Has to agree with the default that Publish declares for Alignment, or an untouched field would
// differ from its declared default.
TNumericField::TNumericField(TComponent* owner) : TField(owner) { SetAlignment(taRightJustify); }

void TNumericField::SetDisplayFormat(const std::string& format) { SetPresentation(display_format_, format); }

void TNumericField::SetEditFormat(const std::string& format) { SetPresentation(edit_format_, format); }

bool TNumericField::IsValidChar(char32_t c) const {
  // Judges one character without its position, so each character of "1-+" passes; whether the text
  // is a number is settled on conversion.
  if ((c >= U'0' && c <= U'9') || c == U'+' || c == U'-')
    return true;
  if (!AllowsFraction())
    return false;
  // Where char is signed, a separator byte above 127 would widen to a huge char32_t and match
  // nothing without the cast.
  return c == static_cast<unsigned char>(UserLocale().Settings().DecimalSeparator) || c == U'E' || c == U'e';
}

// --- TIntegralField

Variant TIntegralField::AsVariant() const {
  const int64_t* value = StoredValue<int64_t>();
  return value == nullptr ? Variant::Null() : MakeVariant(*value);
}

void TIntegralField::SetAsVariant(const Variant& value) {
  if (AssignNullOrText(value))
    return;
  // Reals take the path that rounds half to even and refuses values no int64_t can hold.
  if (value.NumericKind() == Variant::Kind::kReal) {
    SetAsFloat(value.AsDouble());
    return;
  }
  SetAsLargeInt(value.AsInt64());
}

std::string TIntegralField::AsString() const {
  const int64_t* value = StoredValue<int64_t>();
  return value == nullptr ? std::string() : IntToStr(*value);
}

void TIntegralField::SetAsString(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  // Empty or all-blank text makes the field null, not 0.
  if (first == std::string_view::npos) {
    Clear();
    return;
  }
  // Blanks after the number too: the text sets the integer it compares
  // equal to.
  int64_t value = 0;
  if (!TryIntegerTextToInt64(text, value))
    throw EConvertError::InvalidInteger(text);
  SetAsLargeInt(value);
}

int32_t TIntegralField::AsInteger() const { return NarrowToInteger(AsLargeInt()); }

// No value reads as 0 here, and so in the getters built on this one. AsVariant and AsString look
// at the slot themselves to keep null distinct.
int64_t TIntegralField::AsLargeInt() const {
  const int64_t* value = StoredValue<int64_t>();
  return value == nullptr ? 0 : *value;
}

void TIntegralField::CheckRange(int64_t value) const {
  int64_t low = LowestValue();
  int64_t high = HighestValue();
  // One nonzero limit puts both in force, so MinValue 5 with MaxValue 0 accepts nothing. Limits
  // can only narrow the type's range: a smallint field with 1 and 100000 accepts 1 to 32767, both
  // ends included.
  if (min_value_ != 0 || max_value_ != 0) {
    low = std::max(low, min_value_);
    high = std::min(high, max_value_);
  }
  if (value < low || value > high)
    RangeError(IntToStr(value), IntToStr(low), IntToStr(high));
}

void TIntegralField::SetAsLargeInt(int64_t value) {
  // Must come before the store, so that a refused value leaves the old one in place.
  CheckRange(value);
  StoreValue(value);
}

void TIntegralField::SetAsFloat(double value) {
  // Beyond +-2^63 (or not a number) no 64-bit integer is near.
  if (!(value > -9223372036854775808.0 && value < 9223372036854775808.0))
    RangeError(FloatToStr(value), IntToStr(LowestValue()), IntToStr(HighestValue()));
  // The test above keeps this cast defined. Rounding comes before the range check: 2.5 becomes 2,
  // 3.5 becomes 4, and 10.4 passes a MaxValue of 10.
  SetAsLargeInt(static_cast<int64_t>(std::nearbyint(value)));
}

Currency TIntegralField::AsCurrency() const { return Currency::FromInt64(AsLargeInt()); }

void TIntegralField::SetAsCurrency(Currency value) { SetAsLargeInt(value.RoundToInt64()); }

std::string TIntegralField::GetText(bool display_text) const {
  const std::string& format = FormatFor(display_text);
  const int64_t value = AsLargeInt();
  // Without a format the integer is written digit for digit; a formatted text goes through a
  // double, exact up to 2^53.
  if (format.empty())
    return IntToStr(value);
  return FormatFloat(format, static_cast<double>(value));
}

// --- The integer types

void TIntegerField::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TIntegerField>();
  p.Integer("MinValue", &TIntegerField::MinValue, &TIntegerField::SetMinValue, 0);
  p.Integer("MaxValue", &TIntegerField::MaxValue, &TIntegerField::SetMaxValue, 0);
}

TIntegerField::TIntegerField(TComponent* owner) : TIntegralField(owner) { SetDataType(ftInteger); }

// The TIntegerField constructor has already set ftInteger, so this later call decides the type.
TSmallintField::TSmallintField(TComponent* owner) : TIntegerField(owner) { SetDataType(ftSmallint); }

TWordField::TWordField(TComponent* owner) : TIntegerField(owner) { SetDataType(ftWord); }

TAutoIncField::TAutoIncField(TComponent* owner) : TIntegerField(owner) { SetDataType(ftAutoInc); }

void TLargeintField::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TLargeintField>();
  p.Int64("MinValue", &TLargeintField::MinValue, &TLargeintField::SetMinValue, 0);
  p.Int64("MaxValue", &TLargeintField::MaxValue, &TLargeintField::SetMaxValue, 0);
}

TLargeintField::TLargeintField(TComponent* owner) : TIntegralField(owner) { SetDataType(ftLargeint); }
