/*
 * Gives the numeric field classes their conversions, range checks and texts for values held as
 * double, Currency or TBcd. Readers go through StoredValue, whose null pointer stands for a null
 * field and becomes a Null variant, an empty string or zero. Writers meet in one typed setter per
 * class, SetAsFloat, SetAsCurrency or SetAsBCD, which ends in StoreValue; the first two check the
 * field's limits before that. GetText prefers a format string, then the currency form, then the
 * plain number.
 */
#include "platform/db/float_fields.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/db/data_set.h"
#include "platform/rtl/format.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/property.h"

namespace {

// Empty text is blank too, but a tab is not. The SetAsString methods clear the field for blank
// text and so do not raise a conversion error.
bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

int CurrencyDecimals() { return UserLocale().Settings().CurrencyDecimals; }

// The amount as an exact count of ten-thousandths, when there is one that
// gives the same text: a decimal of at most 15 significant digits comes
// back from the nearest double rounded to 15 digits, so a value that is the
// nearest double of such a count reads as that count, and the scaled-integer
// formatter gives the text of the full-precision formatter without the cost
// of the exact binary-to-decimal conversion. Values of more digits (or none
// at all: NaN, infinities) have none.
std::optional<::Currency> ExactTenThousandths(double value) {
  constexpr double kLargestAmount = 1e11;  // 15 digits with four decimals
  // Written as a negated "less than" so that NaN, for which every comparison is false, is turned
  // away together with the infinities. The bound also keeps the scaled value below 1e15, where the
  // cast to int64_t is in range.
  if (!(std::fabs(value) < kLargestAmount))
    return std::nullopt;
  // Any integer near the scaled value will do as the candidate: the test
  // below decides. Rounded by hand, as the run-time library's rounding
  // functions switch the floating-point environment on some systems.
  const double scaled = value * static_cast<double>(::Currency::kScale);
  const auto count = static_cast<int64_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
  // Dividing the count back has to give the very same double. 0.1 yields 1000, and 1000 / 10000 is
  // 0.1 again; 0.12345 lies between two counts, so no count returns it and the caller takes the
  // general formatter.
  if (static_cast<double>(count) / static_cast<double>(::Currency::kScale) != value)
    return std::nullopt;
  return ::Currency::FromRaw(count);
}

// The currency field's default text: money (display) or fixed digits (edit)
// with the locale's currency decimals.
std::string CurrencyFieldText(double value, bool display_text, int32_t precision) {
  const TFloatFormat format = display_text ? TFloatFormat::ffCurrency : TFloatFormat::ffFixed;
  constexpr int32_t kFullPrecision = 15;
  // The shortcut holds for full precision only: with fewer significant digits the value may have
  // to be rounded to them, and CurrToStrF is given no precision to do so.
  if (precision == kFullPrecision) {
    if (const std::optional<::Currency> amount = ExactTenThousandths(value)) {
      const TFormatSettings& settings = UserLocale().Settings();
      return CurrToStrF(*amount, format, settings.CurrencyDecimals, settings);
    }
  }
  return FloatToStrF(value, format, precision, CurrencyDecimals());
}

}  // namespace

// --- TFloatField

void TFloatField::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TFloatField>();
  p.Boolean("Currency", &TFloatField::Currency, &TFloatField::SetCurrency, false);
  p.Integer("Precision", &TFloatField::Precision, &TFloatField::SetPrecision, 15);
  p.Float("MaxValue", &TFloatField::MaxValue, &TFloatField::SetMaxValue, 0);
  p.Float("MinValue", &TFloatField::MinValue, &TFloatField::SetMinValue, 0);
}

TFloatField::TFloatField(TComponent* owner) : TNumericField(owner) { SetDataType(ftFloat); }

void TFloatField::SetCurrency(bool currency) { SetPresentation(currency_, currency); }

// Values out of range are clamped without an error: 0 becomes 2 and 20 becomes 15.
void TFloatField::SetPrecision(int32_t precision) { precision_ = std::clamp(precision, 2, 15); }

Variant TFloatField::AsVariant() const {
  const double* value = StoredValue<double>();
  return value == nullptr ? Variant::Null() : Variant(*value);
}

void TFloatField::SetAsVariant(const Variant& value) {
  // True means that the value was null or text and has been dealt with; what remains is numeric
  // and goes through SetAsFloat, so the limits apply to it.
  if (AssignNullOrText(value))
    return;
  SetAsFloat(value.AsDouble());
}

std::string TFloatField::AsString() const {
  const double* value = StoredValue<double>();
  return value == nullptr ? std::string() : FloatToStr(*value);
}

void TFloatField::SetAsString(std::string_view text) {
  if (IsBlank(text)) {
    Clear();
    return;
  }
  double value = 0;
  if (!TryStrToFloat(text, value))
    throw EConvertError::InvalidFloat(text);
  SetAsFloat(value);
}

double TFloatField::AsFloat() const {
  const double* value = StoredValue<double>();
  return value == nullptr ? 0.0 : *value;
}

int32_t TFloatField::AsInteger() const {
  // Rounds by the current rounding mode, by default to the nearest integer with ties to even: 2.5
  // gives 2 and 3.5 gives 4. A null field gives 0.
  const double rounded = std::nearbyint(AsFloat());
  // The check has to come before the cast, since converting a double that does not fit an integer
  // type is undefined. The negated form makes NaN raise too.
  if (!(rounded >= INT32_MIN && rounded <= INT32_MAX))
    RangeError(FloatToStr(rounded), IntToStr(INT32_MIN), IntToStr(INT32_MAX));
  return static_cast<int32_t>(rounded);
}

int64_t TFloatField::AsLargeInt() const {
  const double rounded = std::nearbyint(AsFloat());
  // The upper bound is exclusive because 2^63 is a valid double but one more than INT64_MAX, which
  // itself has no exact double. The lower bound, -2^63, is exactly INT64_MIN and therefore
  // allowed.
  if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0))
    RangeError(FloatToStr(rounded), IntToStr(INT64_MIN), IntToStr(INT64_MAX));
  return static_cast<int64_t>(rounded);
}

void TFloatField::SetAsFloat(double value) {
  // Two zero limits mean no limits. As soon as one is set the other counts as well, even at zero:
  // with a maximum of 100 and the minimum left at 0, -1 is refused.
  if ((min_value_ != 0 || max_value_ != 0) && (value < min_value_ || value > max_value_))
    RangeError(FloatToStr(value), FloatToStr(min_value_), FloatToStr(max_value_));
  StoreValue(value);
}

std::string TFloatField::GetText(bool display_text) const {
  const double value = AsFloat();
  const std::string& format = FormatFor(display_text);
  if (!format.empty())
    return FormatFloat(format, value);
  if (currency_)
    return CurrencyFieldText(value, display_text, precision_);
  return FloatToStrF(value, TFloatFormat::ffGeneral, precision_, 0);
}

void TCurrencyField::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TCurrencyField>();
  // Published again with true, where TFloatField gives false, to agree with the SetCurrency(true)
  // in the constructor.
  p.Boolean("Currency", &TCurrencyField::Currency, &TCurrencyField::SetCurrency, true);
}

TCurrencyField::TCurrencyField(TComponent* owner) : TFloatField(owner) {
  // The base constructor has already set ftFloat, and this call replaces it.
  SetDataType(ftCurrency);
  SetCurrency(true);
}

// --- TBCDField

void TBCDField::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TBCDField>();
  p.Boolean("Currency", &TBCDField::Currency, &TBCDField::SetCurrency, false);
  p.Integer("Precision", &TBCDField::Precision, &TBCDField::SetPrecision, 0);
  p.Integer("Size", &TBCDField::Size, &TBCDField::SetSize, 4);
}

TBCDField::TBCDField(TComponent* owner) : TNumericField(owner) {
  SetDataType(ftBCD);
  // The same 4 is given for Size in Publish, so a change to one belongs in the other.
  SetSize(4);
}

void TBCDField::SetCurrency(bool currency) { SetPresentation(currency_, currency); }

Variant TBCDField::AsVariant() const {
  const ::Currency* value = StoredValue<::Currency>();
  return value == nullptr ? Variant::Null() : Variant(*value);
}

void TBCDField::SetAsVariant(const Variant& value) {
  if (AssignNullOrText(value))
    return;
  SetAsCurrency(value.AsCurrency());
}

std::string TBCDField::AsString() const {
  const ::Currency* value = StoredValue<::Currency>();
  return value == nullptr ? std::string() : CurrToStr(*value);
}

void TBCDField::SetAsString(std::string_view text) {
  if (IsBlank(text)) {
    Clear();
    return;
  }
  ::Currency value;
  if (!TryStrToCurr(text, value))
    throw EConvertError::InvalidFloat(text);
  SetAsCurrency(value);
}

int32_t TBCDField::AsInteger() const { return NarrowToInteger(AsLargeInt()); }

::Currency TBCDField::AsCurrency() const {
  const ::Currency* value = StoredValue<::Currency>();
  return value == nullptr ? ::Currency() : *value;
}

void TBCDField::SetAsCurrency(::Currency value) {
  // As in TFloatField, limits that are both zero switch the check off, and setting one puts the
  // other in force.
  const bool limited = min_value_ != ::Currency() || max_value_ != ::Currency();
  if (limited && (value < min_value_ || value > max_value_))
    RangeError(CurrToStr(value), CurrToStr(min_value_), CurrToStr(max_value_));
  StoreValue(value);
}

void TBCDField::SetAsBCD(const TBcd& value) {
  ::Currency amount;
  // The value must fit Currency before the field's own limits are looked at. The error names the
  // whole Currency range, which ends at 922337203685477.5807, the largest int64_t count of
  // ten-thousandths.
  if (!BcdToCurr(value, amount))
    RangeError(BcdToStr(value), CurrToStr(::Currency::FromRaw(INT64_MIN)), CurrToStr(::Currency::FromRaw(INT64_MAX)));
  SetAsCurrency(amount);
}

std::string TBCDField::GetText(bool display_text) const {
  const ::Currency value = AsCurrency();
  const std::string& format = FormatFor(display_text);
  if (!format.empty())
    return FormatCurr(format, value);
  if (currency_)
    return CurrToStrF(value, display_text ? TFloatFormat::ffCurrency : TFloatFormat::ffFixed, CurrencyDecimals());
  return CurrToStr(value);
}

// --- TFMTBCDField

void TFMTBCDField::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TFMTBCDField>();
  p.Boolean("Currency", &TFMTBCDField::Currency, &TFMTBCDField::SetCurrency, false);
  p.Integer("Precision", &TFMTBCDField::Precision, &TFMTBCDField::SetPrecision, 15);
  p.Integer("Size", &TFMTBCDField::Size, &TFMTBCDField::SetSize, 8);
}

TFMTBCDField::TFMTBCDField(TComponent* owner) : TNumericField(owner) {
  SetDataType(ftFMTBcd);
  SetSize(8);
}

void TFMTBCDField::SetCurrency(bool currency) { SetPresentation(currency_, currency); }

Variant TFMTBCDField::AsVariant() const {
  const TBcd* value = StoredValue<TBcd>();
  return value == nullptr ? Variant::Null() : Variant::FromBcd(*value);
}

void TFMTBCDField::SetAsVariant(const Variant& value) {
  if (AssignNullOrText(value))
    return;
  SetAsBCD(value.AsBcd());
}

std::string TFMTBCDField::AsString() const {
  const TBcd* value = StoredValue<TBcd>();
  return value == nullptr ? std::string() : BcdToStr(*value);
}

void TFMTBCDField::SetAsString(std::string_view text) {
  if (IsBlank(text)) {
    Clear();
    return;
  }
  SetAsBCD(StrToBcd(text));
}

TBcd TFMTBCDField::AsBCD() const {
  const TBcd* value = StoredValue<TBcd>();
  return value == nullptr ? TBcd() : *value;
}

void TFMTBCDField::SetAsBCD(const TBcd& value) { StoreValue(value); }

double TFMTBCDField::AsFloat() const { return BcdToDouble(AsBCD()); }

void TFMTBCDField::SetAsFloat(double value) { SetAsBCD(DoubleToBcd(value)); }

::Currency TFMTBCDField::AsCurrency() const {
  const TBcd value = AsBCD();
  ::Currency amount;
  // Reading can raise, because a TBcd can hold amounts that Currency cannot. AsLargeInt and
  // AsInteger read through this method, so the Currency range bounds them as well.
  if (!BcdToCurr(value, amount))
    RangeError(BcdToStr(value), CurrToStr(::Currency::FromRaw(INT64_MIN)), CurrToStr(::Currency::FromRaw(INT64_MAX)));
  return amount;
}

int64_t TFMTBCDField::AsLargeInt() const { return AsCurrency().RoundToInt64(); }

int32_t TFMTBCDField::AsInteger() const { return NarrowToInteger(AsLargeInt()); }

std::string TFMTBCDField::GetText(bool display_text) const {
  const TBcd value = AsBCD();
  const std::string& format = FormatFor(display_text);
  // With a format string the value passes through double, so digits beyond that type's precision
  // are rounded in the text; the stored value keeps them.
  if (!format.empty())
    return FormatFloat(format, BcdToDouble(value));
  ::Currency amount;
  // An amount too large for Currency does not raise here as it does in AsCurrency; it is shown as
  // a plain number by BcdToStr.
  if (currency_ && BcdToCurr(value, amount))
    return CurrToStrF(amount, display_text ? TFloatFormat::ffCurrency : TFloatFormat::ffFixed, CurrencyDecimals());
  return BcdToStr(value);
}
