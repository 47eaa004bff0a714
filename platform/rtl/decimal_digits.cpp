/*
 * Turns doubles, scaled integers and text into decimal digit strings, then rounds and reads them.
 * Each of the three producers sets sign, digits and exponent and ends with Trim, which gives the
 * form the readers rely on: no zeros at either end, and exponent 0 for zero. Rounding works in
 * place and trims again, while DigitAt and AppendIntegerPart only read.
 */
#include "platform/rtl/decimal_digits.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/rtl/text.h"

namespace {

// Dropping trailing zeros leaves the exponent alone, but each leading zero lowers it by one:
// digits 0050 with exponent 3 become 5 with exponent 1, still the value 5. The sign is not
// touched, so a zero can stay negative.
void Trim(TDecimalDigits& number) {
  const size_t last = number.digits.find_last_not_of('0');
  if (last == std::string::npos) {
    number.digits.clear();
    number.exponent = 0;
    return;
  }
  number.digits.resize(last + 1);
  const size_t first = number.digits.find_first_not_of('0');
  number.digits.erase(0, first);
  number.exponent -= static_cast<int>(first);
}

}  // namespace

TDecimalDigits DecimalDigitsOf(double value, int precision) {
  TDecimalDigits number;
  number.negative = std::signbit(value);
  // Infinities and NaN come back looking like zero, so a caller that must tell them apart has to
  // test the value first.
  if (value == 0 || !std::isfinite(value))
    return number;
  if (precision < 1)
    precision = 1;
  if (precision > 17)
    precision = 17;
  // Scientific output of the exact binary value rounded to `precision`
  // digits: d.ddddde[+-]xx.
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, precision - 1);
  const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  const size_t e = text.find('e');
  for (const char c : text.substr(0, e))
    if (c != '.')
      number.digits.push_back(c);
  int exponent = 0;
  // from_chars accepts a minus but no plus, so the plus is stepped over.
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
  // The point moves from behind the first digit to before it: 1.25e3 gives digits 125 and exponent
  // 4.
  number.exponent = exponent + 1;
  Trim(number);
  return number;
}

TDecimalDigits DecimalDigitsOfScaled(int64_t value, int scale) {
  TDecimalDigits number;
  number.negative = value < 0;
  // Magnitude without overflow for the most negative value.
  const uint64_t magnitude = value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  number.digits = std::to_string(magnitude);
  // 12345 with scale 2 gives 5 - 2 = 3, that is 0.12345 x 10^3 = 123.45.
  number.exponent = static_cast<int>(number.digits.size()) - scale;
  Trim(number);
  return number;
}

// The exponent cancels out in RoundToDecimals, so exactly `digits` digits are kept: 1234 to 2
// digits asks for -2 decimals and gives 1200.
void RoundToSignificant(TDecimalDigits& number, int digits) { RoundToDecimals(number, digits - number.exponent); }

void RoundToDecimals(TDecimalDigits& number, int decimals) {
  if (number.IsZero())
    return;
  const int keep = number.exponent + decimals;  // digits kept
  if (keep >= static_cast<int>(number.digits.size()))
    return;
  // The first digit lies below the rounding digit, as for 0.04 at 0 decimals, so the result is
  // zero. With keep at 0 the first digit still decides: 0.5 becomes 1.
  if (keep < 0) {
    number.digits.clear();
    number.exponent = 0;
    return;
  }
  const bool round_up = number.digits[static_cast<size_t>(keep)] >= '5';
  number.digits.resize(static_cast<size_t>(keep));
  if (round_up) {
    int i = keep - 1;
    while (i >= 0 && number.digits[static_cast<size_t>(i)] == '9') {
      number.digits[static_cast<size_t>(i)] = '0';
      --i;
    }
    // The carry ran through every kept digit: 999.5 at 0 decimals becomes 1000, so the exponent
    // grows from 3 to 4.
    if (i < 0) {
      number.digits.insert(number.digits.begin(), '1');
      ++number.exponent;
    } else {
      ++number.digits[static_cast<size_t>(i)];
    }
  }
  Trim(number);
}

// For 123.45 (exponent 3) position 0 reads index 2, the 3, and position -1 reads index 3, the 4.
// Places outside the stored digits read as 0.
char DigitAt(const TDecimalDigits& number, int position) {
  const int index = number.exponent - 1 - position;
  if (index < 0 || index >= static_cast<int>(number.digits.size()))
    return '0';
  return number.digits[static_cast<size_t>(index)];
}

void AppendIntegerPart(std::string& out, const TDecimalDigits& number, int min_digits, char thousand_separator) {
  const int count = std::max(number.IsZero() ? 0 : number.exponent, min_digits);
  for (int position = count - 1; position >= 0; --position) {
    out.push_back(DigitAt(number, position));
    if (thousand_separator != 0 && position > 0 && position % 3 == 0)
      out.push_back(thousand_separator);
  }
}

namespace {

constexpr int64_t kExponentLimit = 100000;

}  // namespace

bool ParseDecimalText(std::string_view text, char decimal_separator, TDecimalDigits& out) {
  text = TrimNumberBlanks(text);
  TDecimalDigits number;
  size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    number.negative = text[i] == '-';
    ++i;
  }
  bool any_digit = false;
  bool seen_point = false;
  int64_t integer_digits = 0;  // significant digits before the point, or minus leading fraction zeros
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      any_digit = true;
      const bool leading_zero = number.digits.empty() && c == '0';
      if (!leading_zero && number.digits.size() < 1000)
        number.digits.push_back(c);
      // Counted even when the digit is no longer stored, so the magnitude holds. In 0.05 the zero
      // after the point makes the count -1, giving 0.5 x 10^-1.
      if (!seen_point && !leading_zero)
        ++integer_digits;
      if (seen_point && leading_zero)
        --integer_digits;
    } else if (c == decimal_separator && !seen_point) {
      seen_point = true;
    } else {
      break;
    }
  }
  if (!any_digit)
    return false;
  int64_t exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool exponent_negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
      exponent_negative = text[i] == '-';
      ++i;
    }
    if (i >= text.size() || text[i] < '0' || text[i] > '9')
      return false;
    // Capping at every step keeps a long run of exponent digits from overflowing.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
      exponent = std::min(exponent * 10 + (text[i] - '0'), kExponentLimit);
    if (exponent_negative)
      exponent = -exponent;
  }
  if (i != text.size())
    return false;
  number.exponent = static_cast<int>(std::clamp(integer_digits + exponent, -kExponentLimit * 2, kExponentLimit * 2));
  Trim(number);
  // Assigned only on success; a rejected text leaves the caller's number as it was.
  out = std::move(number);
  return true;
}
