// Text to number and back: integers, floating point, currency, Booleans.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/rtl/decimal_digits.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/text.h"

namespace {

// Holds a currency amount in ten-thousandths while it is built. Up to 19 digits can pass
// 9223372036854775807, so the 64-bit range is checked only once the value is complete.
__extension__ typedef __int128 Int128;

// Cuts the front only. A blank after hex digits therefore stays, and HexValue refuses it.
std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && IsBlankOrLineBreak(text.front()))
    text.remove_prefix(1);
  return text;
}

// Gives -1 for anything but a hex digit; callers must test that before using the result as
// unsigned.
int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Leading blanks, a sign, then "$"/"0x" and hex digits. The digits are a
// bit pattern that may use the whole width ("$FFFFFFFF" is -1 as a 32-bit
// value).
bool ParseHexInteger(std::string_view text, int bits, int64_t& out) {
  text = TrimLeft(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (!text.empty() && text[0] == '$')
    text.remove_prefix(1);
  else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    text.remove_prefix(2);
  else
    return false;
  // A bare "$" or "-0x" has no digits and is refused.
  if (text.empty())
    return false;
  const uint64_t limit = bits == 64 ? std::numeric_limits<uint64_t>::max() : 0xFFFFFFFFull;
  uint64_t magnitude = 0;
  for (const char c : text) {
    const int digit = HexValue(c);
    // Tested before multiplying, so the magnitude can't wrap. With 32 bits, 0x0FFFFFFF still takes
    // another F, while 0x10000000 takes no further digit. Leading zeros cost nothing.
    if (digit < 0 || magnitude > (limit - static_cast<unsigned>(digit)) / 16)
      return false;
    magnitude = magnitude * 16 + static_cast<unsigned>(digit);
  }
  // The 32-bit pattern is sign-extended: FFFFFFFF becomes -1, not 4294967295.
  const int64_t value = bits == 64 ? static_cast<int64_t>(magnitude)
                                   : static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(magnitude)));
  // Negated as unsigned, because negating the lowest int64_t would overflow. "-$FFFFFFFF" in 32
  // bits gives 1.
  out = negative ? static_cast<int64_t>(uint64_t{0} - static_cast<uint64_t>(value)) : value;
  // Negating the 32-bit pattern 80000000 gives 2147483648, which is out of range; narrowing wraps
  // it back to -2147483648.
  if (bits == 32)
    out = static_cast<int32_t>(static_cast<uint32_t>(out));
  return true;
}

// A text holding an integer (blanks on both sides) that fits the signed
// range of `bits`, or else a hexadecimal integer.
bool ParseIntegerText(std::string_view text, int bits, int64_t& out) {
  const TIntegerText decimal = ReadIntegerText(text);
  switch (decimal.kind) {
    case TIntegerText::Kind::kInteger:
      if (bits == 32 && (decimal.value < INT32_MIN || decimal.value > INT32_MAX))
        return false;
      out = decimal.value;
      return true;
    // A decimal number that is too large fails here and is not tried as hexadecimal.
    case TIntegerText::Kind::kBeyondRange:
      return false;
    case TIntegerText::Kind::kNone:
      break;
  }
  return ParseHexInteger(text, bits, out);
}

// The platform's integer forms: as a text holding an integer, but with no
// blank after the number.
bool ParseInteger(std::string_view text, int bits, int64_t& out) {
  if (!text.empty() && IsBlankOrLineBreak(text.back()))
    return false;
  return ParseIntegerText(text, bits, out);
}

// A parser that checked the 32-bit range, its result narrowed.
bool ParseInt32(bool (*parse)(std::string_view, int, int64_t&), std::string_view text, int32_t& out) {
  // Parses into a local, so `out` keeps its value on failure. Passing 32 makes the parser check
  // the range, so the cast below loses nothing.
  int64_t value = 0;
  if (!parse(text, 32, value))
    return false;
  out = static_cast<int32_t>(value);
  return true;
}

// Parsing gives 0.digits x 10^exponent; these helpers name the other view,
// digits x 10^power, in which the last digit has the power `power`.
int64_t PowerOfLastDigit(const TDecimalDigits& number) {
  // 12.5 is held as digits "125" with exponent 2, so its last digit has the power 2 - 3 = -1: 125
  // x 10^-1.
  return static_cast<int64_t>(number.exponent) - static_cast<int64_t>(number.digits.size());
}

bool DecimalToDouble(const TDecimalDigits& number, double& out) {
  if (number.IsZero()) {
    // The sign of a zero is kept.
    out = number.negative ? -0.0 : 0.0;
    return true;
  }
  if (number.exponent > 310)
    return false;
  // 0.digits is below 1, so the value is under 10^-331, less than half the smallest subnormal, and
  // rounds to zero.
  if (number.exponent < -330) {
    out = number.negative ? -0.0 : 0.0;
    return true;
  }
  // Built as whole digits and a power ("125e-1"), so no decimal separator is involved. The sign is
  // left out and applied at the end.
  const std::string text = number.digits + "e" + std::to_string(PowerOfLastDigit(number));
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reports overflow and underflow with the same code; the exponent's sign tells them
  // apart.
  if (result.ec == std::errc::result_out_of_range) {
    if (number.exponent > 0)
      return false;
    value = 0;  // below the smallest subnormal
  } else if (result.ec != std::errc()) {
    return false;
  }
  out = number.negative ? -value : value;
  return true;
}

// Exact decimal to currency, rounding half to even at the fourth decimal.
bool DecimalToCurrency(const TDecimalDigits& number, Currency& out) {
  if (number.IsZero()) {
    out = Currency();
    return true;
  }
  // Scaled by 10^4, the whole part would have more than 19 digits, beyond any int64_t. This also
  // bounds the loops below.
  if (number.exponent + 4 > 19)
    return false;
  const int64_t shift = PowerOfLastDigit(number) + 4;  // power of ten applied to the digits
  const int64_t size = static_cast<int64_t>(number.digits.size());
  // Digits that remain at four decimals. 1.23455 has digits "123455" and exponent 1, so shift is
  // -1 and kept is 5: value 12345, with "5" dropped.
  const int64_t kept = size + std::min<int64_t>(shift, 0);
  Int128 value = 0;
  for (int64_t i = 0; i < kept; ++i)
    value = value * 10 + (number.digits[static_cast<size_t>(i)] - '0');
  for (int64_t i = 0; i < shift; ++i)
    value *= 10;
  // A negative `kept` means the amount is under a tenth of the last unit, so it stays zero. At 0
  // the first digit still decides: 0.00006 rounds up to 0.0001.
  if (kept >= 0 && kept < size) {
    const std::string_view rest = std::string_view(number.digits).substr(static_cast<size_t>(kept));
    // Any digit after a leading 5 counts as above half, so the digits must come without trailing
    // zeros.
    const bool above_half = rest[0] > '5' || (rest[0] == '5' && rest.size() > 1);
    const bool exactly_half = rest[0] == '5' && rest.size() == 1;
    // On an exact half only an odd value goes up: 1.23455 becomes 1.2346, but 1.23445 stays
    // 1.2344.
    if (above_half || (exactly_half && value % 2 != 0))
      ++value;
  }
  // The sign comes after rounding, so negative amounts round like positive ones.
  if (number.negative)
    value = -value;
  if (value > std::numeric_limits<int64_t>::max() || value < std::numeric_limits<int64_t>::min())
    return false;
  out = Currency::FromRaw(static_cast<int64_t>(value));
  return true;
}

const TFormatSettings& UserSettings() { return UserLocale().Settings(); }

}  // namespace

std::string IntToStr(int64_t value) { return std::to_string(value); }

std::string IntToHex(uint64_t value, int digits) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Runs at least once, so zero gives "0". The lowest digit comes first, hence the insertion at
  // the front.
  do {
    out.insert(out.begin(), kHex[value & 15]);
    value >>= 4;
  } while (value != 0);
  // `digits` is a minimum width: a longer number is never cut. The cap of 64 stays above the 16
  // digits possible, so the subtraction can't wrap.
  if (digits > static_cast<int>(out.size()))
    out.insert(0, static_cast<size_t>(std::min(digits, 64)) - out.size(), '0');
  return out;
}

bool TryStrToInt(std::string_view text, int32_t& out) { return ParseInt32(ParseInteger, text, out); }

int32_t StrToInt(std::string_view text) {
  int32_t value = 0;
  if (!TryStrToInt(text, value))
    throw EConvertError::InvalidInteger(text);
  return value;
}

// The fallback also covers numbers outside the 32-bit range.
int32_t StrToIntDef(std::string_view text, int32_t fallback) {
  int32_t value = 0;
  return TryStrToInt(text, value) ? value : fallback;
}

bool TryStrToInt64(std::string_view text, int64_t& out) { return ParseInteger(text, 64, out); }

int64_t StrToInt64(std::string_view text) {
  int64_t value = 0;
  if (!TryStrToInt64(text, value))
    throw EConvertError::InvalidInteger(text);
  return value;
}

int64_t StrToInt64Def(std::string_view text, int64_t fallback) {
  int64_t value = 0;
  return TryStrToInt64(text, value) ? value : fallback;
}

// Unlike TryStrToInt, doesn't refuse a text for a blank at its end.
bool TryIntegerTextToInt(std::string_view text, int32_t& out) { return ParseInt32(ParseIntegerText, text, out); }

bool TryIntegerTextToInt64(std::string_view text, int64_t& out) { return ParseIntegerText(text, 64, out); }

bool TryStrToFloat(std::string_view text, double& out, const TFormatSettings& settings) {
  TDecimalDigits number;
  return ParseDecimalText(text, settings.DecimalSeparator, number) && DecimalToDouble(number, out);
}

bool TryStrToFloat(std::string_view text, double& out) { return TryStrToFloat(text, out, UserSettings()); }

double StrToFloat(std::string_view text, const TFormatSettings& settings) {
  double value = 0;
  if (!TryStrToFloat(text, value, settings))
    throw EConvertError::InvalidFloat(text);
  return value;
}

double StrToFloat(std::string_view text) { return StrToFloat(text, UserSettings()); }

double StrToFloatDef(std::string_view text, double fallback) {
  double value = 0;
  return TryStrToFloat(text, value) ? value : fallback;
}

// Goes from decimal digits straight to currency, without a double in between that would add binary
// rounding.
bool TryStrToCurr(std::string_view text, Currency& out, const TFormatSettings& settings) {
  TDecimalDigits number;
  return ParseDecimalText(text, settings.DecimalSeparator, number) && DecimalToCurrency(number, out);
}

bool TryStrToCurr(std::string_view text, Currency& out) { return TryStrToCurr(text, out, UserSettings()); }

Currency StrToCurr(std::string_view text, const TFormatSettings& settings) {
  Currency value;
  if (!TryStrToCurr(text, value, settings))
    throw EConvertError::InvalidFloat(text);
  return value;
}

Currency StrToCurr(std::string_view text) { return StrToCurr(text, UserSettings()); }

// TryStrToBool reads both forms back: the words by name, "-1" and "0" as numbers.
std::string BoolToStr(bool value, bool use_words) {
  if (use_words)
    return value ? "True" : "False";
  return value ? "-1" : "0";
}

bool TryStrToBool(std::string_view text, bool& out) {
  const std::string_view trimmed = TrimNumberBlanks(text);
  if (SameText(trimmed, "True")) {
    out = true;
    return true;
  }
  if (SameText(trimmed, "False")) {
    out = false;
    return true;
  }
  // Other texts count as numbers in the user's format, and any nonzero value is true. One too
  // small for a double reads as zero, so false.
  double number = 0;
  if (!TryStrToFloat(trimmed, number))
    return false;
  out = number != 0;
  return true;
}

bool StrToBool(std::string_view text) {
  bool value = false;
  if (!TryStrToBool(text, value))
    throw EConvertError::InvalidBoolean(text);
  return value;
}
