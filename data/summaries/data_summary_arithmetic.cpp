/*
 * Adds and divides Variants for summaries, choosing the result's type from the operands' types.
 * Addition tries whole numbers first, then decimals, then currency, and falls back to a double,
 * which becomes a date if an operand was one. The division goes by the accumulator's type alone.
 */
#include "data/summaries/data_summary_arithmetic.h"

#include <limits>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/fmt_bcd.h"

namespace {

// Currency can count as an integer kind, so it is ruled out by type; lxSummaryAdd has a branch of
// its own for it.
bool IsIntegral(const Variant& value) {
  return value.NumericKind() == Variant::Kind::kInteger && value.Type() != varCurrency;
}

}  // namespace

Variant lxSummaryIntegerResult(int64_t value) {
  // 2147483647 stays 32 bits wide; 2147483648 becomes a 64-bit Variant.
  if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
    return Variant(static_cast<int32_t>(value));
  return Variant(value);
}

Variant lxSummaryAdd(const Variant& accumulator, const Variant& value) {
  if (IsIntegral(accumulator) && IsIntegral(value)) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(accumulator.IntegerBits(), value.IntegerBits(), &sum))
      return lxSummaryIntegerResult(sum);
    // Past 64 bits the sum goes on as a double, which is no longer exact to the unit.
    return Variant(static_cast<double>(accumulator.IntegerBits()) + static_cast<double>(value.IntegerBits()));
  }
  if (VarIsFMTBcd(accumulator) || VarIsFMTBcd(value))
    return Variant::FromBcd(DoubleToBcd(accumulator.AsDouble() + value.AsDouble()));
  const bool has_date = accumulator.Type() == varDate || value.Type() == varDate;
  const bool has_real = accumulator.NumericKind() == Variant::Kind::kReal && accumulator.Type() != varDate;
  const bool value_real = value.NumericKind() == Variant::Kind::kReal && value.Type() != varDate;
  // Currency plus a real, a date or a text drops through to the double below.
  if ((accumulator.Type() == varCurrency || value.Type() == varCurrency) && !has_date && !has_real && !value_real &&
      !accumulator.IsText() && !value.IsText())
    return Variant(accumulator.AsCurrency() + value.AsCurrency());
  const double sum = accumulator.AsDouble() + value.AsDouble();
  return has_date ? Variant::FromDate(sum) : Variant(sum);
}

Variant lxSummaryAddOrNull(const Variant& accumulator, const Variant& value) {
  try {
    return lxSummaryAdd(accumulator, value);
  } catch (const EVariantError&) {
    return Variant::Null();
  } catch (const EConvertError&) {
    return Variant::Null();
  }
}

Variant lxSummaryDivide(const Variant& accumulator, int32_t count) {
  if (accumulator.Type() == varCurrency)
    return Variant(accumulator.AsCurrency() / Currency::FromInt64(count));
  if (VarIsFMTBcd(accumulator))
    return Variant::FromBcd(DoubleToBcd(accumulator.AsDouble() / count));
  return Variant(accumulator.AsDouble() / count);
}
