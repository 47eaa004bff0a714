// Floating-point and currency texts: the general, exponent, fixed, number
// and currency forms, and the custom number formats of FormatFloat.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "platform/rtl/decimal_digits.h"
#include "platform/rtl/format.h"
#include "platform/rtl/locale.h"

namespace {

// Doubles show 15 significant digits, so that 0.1 + 0.2 reads "0.3".
constexpr int kDoublePrecision = 15;
// The largest 64-bit count, 9223372036854775807, has 19 digits, so rounding to this many leaves a
// currency amount exact.
constexpr int kCurrencyPrecision = 19;

std::string SpecialText(double value) {
  // NaN has to be tested first: it compares false with 0 and would otherwise read "INF".
  if (std::isnan(value))
    return "NAN";
  return value < 0 ? "-INF" : "INF";
}

// min_digits pads with zeros behind the sign: exponent 5 with always_sign and three digits gives
// "+005". With 0 the exponent takes just the digits it needs.
void AppendExponent(std::string& out, int exponent, bool always_sign, int min_digits) {
  if (exponent < 0)
    out.push_back('-');
  else if (always_sign)
    out.push_back('+');
  std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
  if (static_cast<int>(digits.size()) < min_digits)
    digits.insert(0, static_cast<size_t>(min_digits) - digits.size(), '0');
  out += digits;
}

void AppendFraction(std::string& out, const TDecimalDigits& number, int decimals, char decimal_separator) {
  if (decimals <= 0)
    return;
  out.push_back(decimal_separator);
  // Position -1 is the first decimal. Places beyond the stored digits are asked for as well, which
  // is how fixed forms get their trailing zeros.
  for (int position = -1; position >= -decimals; --position)
    out.push_back(DigitAt(number, position));
}

std::string General(TDecimalDigits number, int precision, int exponent_digits, const TFormatSettings& settings) {
  RoundToSignificant(number, precision);
  if (number.IsZero())
    return "0";
  std::string out = number.negative ? "-" : "";
  const int digit_count = static_cast<int>(number.digits.size());
  // The digits are read as 0.ddd times ten to the exponent, so 0.0001 has exponent -3 and stays
  // plain, while 0.00001 has -4 and becomes "1E-5". At the upper end, with precision 15, 1E15 has
  // exponent 16 and switches form.
  if (number.exponent > precision || number.exponent < -3) {
    out.push_back(number.digits[0]);
    if (digit_count > 1) {
      out.push_back(settings.DecimalSeparator);
      out.append(number.digits, 1);
    }
    out.push_back('E');
    AppendExponent(out, number.exponent - 1, false, exponent_digits);
    return out;
  }
  AppendIntegerPart(out, number, 1, 0);
  // The digits not used up before the point are the decimals: 12.5 holds three digits with
  // exponent 2, which leaves one. A negative count, as for a large round number, writes no
  // separator.
  AppendFraction(out, number, digit_count - number.exponent, settings.DecimalSeparator);
  return out;
}

// Unlike General this fills the mantissa up to the precision: 1500 with precision 3 and three
// exponent digits gives "1.50E+003".
std::string Exponent(TDecimalDigits number, int precision, int exponent_digits, const TFormatSettings& settings) {
  RoundToSignificant(number, precision);
  std::string out = number.negative && !number.IsZero() ? "-" : "";
  // The exponent must be saved before the next statement overwrites it to put the point behind the
  // first digit. Zero has no leading digit to count from, so its exponent is set to 0.
  const int exponent = number.IsZero() ? 0 : number.exponent - 1;
  number.exponent = 1;  // mantissa d.ddd
  out.push_back(DigitAt(number, 0));
  AppendFraction(out, number, precision - 1, settings.DecimalSeparator);
  out.push_back('E');
  AppendExponent(out, exponent, true, exponent_digits);
  return out;
}

// Fixed, number and currency forms share the digits: `decimals` after the
// separator, grouped by threes when `grouped`.
std::string FixedDigits(const TDecimalDigits& number, int decimals, bool grouped, const TFormatSettings& settings) {
  // The sign is left out here; SignedAmountText adds it, because a currency layout may put it
  // behind the amount or replace it with parentheses.
  std::string out;
  AppendIntegerPart(out, number, 1, grouped ? settings.ThousandSeparator : 0);
  AppendFraction(out, number, decimals, settings.DecimalSeparator);
  return out;
}

// The locale's currency layouts: 'a' stands for the amount, 's' for the
// currency symbol, anything else for itself. An index beyond the tables
// takes the first layout.
constexpr std::string_view kPositiveCurrencyLayouts[] = {"sa", "as", "s a", "a s"};
constexpr std::string_view kNegativeCurrencyLayouts[] = {
    "(sa)", "-sa",  "s-a",  "sa-",  "(as)", "-as",  "a-s",   "as-",
    "-a s", "-s a", "a s-", "s a-", "s -a", "a- s", "(s a)", "(a s)",
};

// Copies `size` bytes, at least one word and at most two, as two word moves
// that overlap in the middle.
template <class Word>
void CopyAsTwoWords(char* out, const char* in, size_t size) {
  Word head;
  Word tail;
  std::memcpy(&head, in, sizeof head);
  std::memcpy(&tail, in + size - sizeof tail, sizeof tail);
  std::memcpy(out, &head, sizeof head);
  std::memcpy(out + size - sizeof tail, &tail, sizeof tail);
}

// Copies a piece of a few bytes without a library call: a currency text is
// glued from pieces of one to a dozen bytes, a million of them for a view
// of a million amounts, and each call would cost more than its bytes.
char* CopyPiece(char* out, std::string_view piece) {
  const size_t size = piece.size();
  const char* in = piece.data();
  if (size >= 16) {
    std::memcpy(out, in, size);
  } else if (size >= 8) {
    // For 11 bytes the two words cover bytes 0 to 7 and 3 to 10. The overlap is written twice with
    // the same values.
    CopyAsTwoWords<uint64_t>(out, in, size);
  } else if (size >= 4) {
    CopyAsTwoWords<uint32_t>(out, in, size);
  } else if (size > 0) {
    // First, middle and last byte cover sizes 1 to 3 without a loop: size 2 writes index 1 twice,
    // and size 1 writes index 0 three times.
    out[0] = in[0];
    out[size / 2] = in[size / 2];
    out[size - 1] = in[size - 1];
  }
  return out + size;
}

// Composed on the stack and made a string once.
std::string CurrencyText(std::string_view amount, bool negative, const TFormatSettings& settings) {
  const std::string_view symbol = settings.CurrencyString;
  const size_t index = negative ? settings.NegCurrFormat : settings.CurrencyFormat;
  const std::span<const std::string_view> layouts =
      negative ? std::span<const std::string_view>(kNegativeCurrencyLayouts) : kPositiveCurrencyLayouts;
  const std::string_view layout = index < layouts.size() ? layouts[index] : layouts[0];
  std::string long_text;
  char short_text[128];
  // An upper bound, since the layout's own letters are counted along with what replaces them. It
  // holds because each layout names the amount and the symbol once; a layout repeating one of them
  // could write past the buffer.
  const size_t size = amount.size() + symbol.size() + layout.size();
  if (size > sizeof short_text)
    long_text.resize(size);
  char* const begin = size > sizeof short_text ? long_text.data() : short_text;
  char* out = begin;
  // With layout "-a s", amount "12.50" and symbol "EUR" the pieces join to "-12.50 EUR".
  for (const char part : layout) {
    if (part == 'a')
      out = CopyPiece(out, amount);
    else if (part == 's')
      out = CopyPiece(out, symbol);
    else
      *out++ = part;
  }
  const auto length = static_cast<size_t>(out - begin);
  if (begin == short_text)
    return std::string(short_text, length);
  // Cuts off the surplus of the estimate, which the two placeholder letters cause.
  long_text.resize(length);
  return long_text;
}

// The amount comes without a sign. Callers work out `negative` after rounding, so that an amount
// that rounds to zero gets no minus.
std::string SignedAmountText(std::string_view amount, bool negative, TFloatFormat format,
                             const TFormatSettings& settings) {
  if (format == TFloatFormat::ffCurrency)
    return CurrencyText(amount, negative, settings);
  if (!negative)
    return std::string(amount);
  std::string out;
  out.reserve(amount.size() + 1);
  out.push_back('-');
  out.append(amount);
  return out;
}

constexpr int kCurrencyScaleDigits = 4;

constexpr uint64_t PowerOfTen(int exponent) {
  uint64_t power = 1;
  for (int i = 0; i < exponent; ++i)
    power *= 10;
  return power;
}

// The fixed, number and currency texts of an exact count of ten-thousandths
// worked out on the integer: the digits, rounding (half away from zero) and
// grouping of FormatDecimal without a string of digits made, rounded and
// read back per amount.
std::string ScaledAmountText(int64_t raw, TFloatFormat format, int digits, const TFormatSettings& settings) {
  // |INT64_MIN| plus half a unit still fits the unsigned magnitude.
  uint64_t magnitude = raw < 0 ? uint64_t{0} - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
  // An amount has four decimals at most, so rounding is needed only for fewer. The digits must lie
  // in 0 to 18, which CurrToStrF ensures, because the buffer below is sized for that.
  const int kept = std::min(digits, kCurrencyScaleDigits);
  if (kept < kCurrencyScaleDigits) {
    const uint64_t unit = PowerOfTen(kCurrencyScaleDigits - kept);
    // Adding half a unit before dividing rounds the magnitude half up. For 1.2350 at two decimals,
    // raw 12350 plus 50, divided by 100, gives 124 and so "1.24"; the sign is handled apart, so
    // -1.2350 becomes "-1.24".
    magnitude = (magnitude + unit / 2) / unit;
  }
  const uint64_t kept_scale = PowerOfTen(kept);
  const uint64_t integer = magnitude / kept_scale;
  const uint64_t fraction = magnitude % kept_scale;

  char integer_digits[24];
  const char* integer_end = std::to_chars(std::begin(integer_digits), std::end(integer_digits), integer).ptr;
  const auto integer_count = static_cast<int>(integer_end - integer_digits);
  const char thousand_separator = format == TFloatFormat::ffFixed ? 0 : settings.ThousandSeparator;

  // At most 20 digits, 6 separators, the decimal separator and 18 decimals.
  char amount[64];
  char* out = amount;
  for (int i = 0; i < integer_count; ++i) {
    *out++ = integer_digits[i];
    const int position = integer_count - 1 - i;
    // position is the number of integer digits still to come. In 1234567 it is 6 after the 1 and 3
    // after the 4, giving two separators, and 0 at the end, where none may follow.
    if (thousand_separator != 0 && position > 0 && position % 3 == 0)
      *out++ = thousand_separator;
  }
  if (digits > 0) {
    *out++ = settings.DecimalSeparator;
    // Starting at the highest kept place preserves leading zeros: a fraction of 5 at two decimals
    // writes 0 for the tens and then 5.
    for (uint64_t place = kept_scale / 10; place > 0; place /= 10)
      *out++ = static_cast<char>('0' + fraction / place % 10);
    // Decimals beyond the fourth do not exist in the amount and are filled with zeros.
    out = std::fill_n(out, digits - kept, '0');
  }
  // Tested after rounding: -0.0040 at two decimals has magnitude 0 and reads "0.00" without a
  // minus.
  const bool negative = raw < 0 && magnitude != 0;
  return SignedAmountText(std::string_view(amount, static_cast<size_t>(out - amount)), negative, format, settings);
}

// General and exponent forms have routines of their own; the other three share the rounding and
// digits below. For the first two, `digits` is the least number of exponent digits, for the rest
// the number of decimals.
std::string FormatDecimal(TDecimalDigits number, TFloatFormat format, int precision, int digits,
                          const TFormatSettings& settings) {
  switch (format) {
    case TFloatFormat::ffGeneral:
      return General(std::move(number), precision, digits, settings);
    case TFloatFormat::ffExponent:
      return Exponent(std::move(number), precision, digits, settings);
    case TFloatFormat::ffFixed:
    case TFloatFormat::ffNumber:
    case TFloatFormat::ffCurrency:
      break;
  }
  RoundToSignificant(number, precision);
  // More integer digits than the precision covers would have to be filled with zeros that look
  // exact, so the general form takes over, here with an exponent. Currency stays in its layout
  // whatever its size.
  if (number.exponent > precision && format != TFloatFormat::ffCurrency)
    return General(std::move(number), precision, 0, settings);
  digits = std::clamp(digits, 0, 18);
  RoundToDecimals(number, digits);
  // Zero is tested after both roundings, so a small negative value does not show as "-0.00".
  const bool negative = number.negative && !number.IsZero();
  const std::string amount = FixedDigits(number, digits, format != TFloatFormat::ffFixed, settings);
  return SignedAmountText(amount, negative, format, settings);
}

// ---- Custom number formats ------------------------------------------------

std::vector<TFloatFormatToken> Tokenize(std::string_view section) {
  std::vector<TFloatFormatToken> tokens;
  for (size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (c == '"' || c == '\'') {
      const size_t end = section.find(c, i + 1);
      // A quote that is not closed takes the rest of the section as text.
      const size_t stop = end == std::string_view::npos ? section.size() : end;
      tokens.push_back({TFloatFormatTokenKind::kText, std::string(section.substr(i + 1, stop - i - 1))});
      i = stop;
      continue;
    }
    if (c == '0' || c == '#') {
      tokens.push_back({TFloatFormatTokenKind::kDigit, std::string(1, c)});
    } else if (c == '.') {
      tokens.push_back({TFloatFormatTokenKind::kPoint, "."});
    } else if (c == ',') {
      tokens.push_back({TFloatFormatTokenKind::kGroup, ","});
    } else if ((c == 'E' || c == 'e') && i + 1 < section.size() && (section[i + 1] == '+' || section[i + 1] == '-')) {
      TFloatFormatToken token{TFloatFormatTokenKind::kExponent, std::string(section.substr(i, 2))};
      i += 2;
      while (i < section.size() && section[i] == '0') {
        ++token.exponent_digits;
        ++i;
      }
      // The loop has stopped on the first character after the zeros, and the for statement steps
      // on once more; without this step back that character would be lost.
      --i;
      tokens.push_back(std::move(token));
    } else {
      // Other characters go in byte by byte. A multi-byte UTF-8 character is split over several
      // tokens but comes out whole, as Render writes them in order.
      tokens.push_back({TFloatFormatTokenKind::kText, std::string(1, c)});
    }
  }
  return tokens;
}

// Counts places only. For "#,##0.00" it finds four integer places, at least one integer digit, two
// decimals, both required, and grouping.
TFloatFormatLayout Analyse(const std::vector<TFloatFormatToken>& tokens) {
  TFloatFormatLayout layout;
  bool after_point = false;
  int first_zero = -1;  // integer place index of the first '0'
  for (const TFloatFormatToken& token : tokens) {
    if (token.kind == TFloatFormatTokenKind::kExponent) {
      layout.scientific = true;
      // Digit places behind the exponent do not count towards the layout.
      break;
    }
    if (token.kind == TFloatFormatTokenKind::kPoint) {
      after_point = true;
    } else if (token.kind == TFloatFormatTokenKind::kGroup) {
      layout.grouped = true;
    } else if (token.kind == TFloatFormatTokenKind::kDigit) {
      const bool zero = token.text == "0";
      if (after_point) {
        ++layout.max_decimals;
        if (zero)
          layout.min_decimals = layout.max_decimals;
      } else {
        if (zero && first_zero < 0)
          first_zero = layout.integer_places;
        ++layout.integer_places;
      }
    }
  }
  // Every place from the first '0' on is required, even a '#' after it: "0##" asks for three
  // integer digits.
  if (first_zero >= 0)
    layout.min_integer = layout.integer_places - first_zero;
  return layout;
}

// Semicolons inside quotes do not split, and after two splits a further one stays in the third
// section as text. The result has at least one entry even for an empty format, which FormatDigits
// relies on when it takes the first section.
std::vector<std::string_view> SplitSections(std::string_view format) {
  std::vector<std::string_view> sections;
  size_t start = 0;
  char quote = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (quote != 0) {
      if (c == quote)
        quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';' && sections.size() < 2) {
      sections.push_back(format.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(format.substr(start));
  return sections;
}

// Writes the digits of `number` into the section's places.
std::string Render(const std::vector<TFloatFormatToken>& tokens, const TFloatFormatLayout& layout,
                   TDecimalDigits number, bool show_minus, const TFormatSettings& settings) {
  int exponent = 0;
  if (layout.scientific) {
    if (!number.IsZero()) {
      // Moves the point so that the mantissa fills the integer places. For 1234 in "0.00E+00" the
      // exponent 4 less one place gives 3, and the text is "1.23E+03".
      exponent = number.exponent - layout.integer_places;
      number.exponent = layout.integer_places;
    }
    RoundToDecimals(number, layout.max_decimals);
    if (!number.IsZero() && number.exponent > layout.integer_places) {  // 9.99 -> 10.0
      ++exponent;
      number.exponent = layout.integer_places;
    }
  }
  std::string out = show_minus ? "-" : "";
  // The number of integer positions to write: 0.5 has none of its own, but "0.0" requires one, so
  // top is 1 and a leading zero appears.
  const int top = std::max(number.IsZero() ? 0 : number.exponent, layout.min_integer);
  const char group = layout.grouped ? settings.ThousandSeparator : 0;
  int integer_place = layout.integer_places;  // counts down to 0 at the point
  int fraction_place = 0;
  bool seen_point = false;
  bool point_pending = false;
  const int fraction_digits = static_cast<int>(number.digits.size()) - number.exponent;
  const auto append_integer_digit = [&](int position) {
    out.push_back(DigitAt(number, position));
    // Separators follow the digit's position, not the place of the comma in the format, so a
    // single comma anywhere groups the whole integer part.
    if (group != 0 && position > 0 && position % 3 == 0)
      out.push_back(group);
  };
  for (const TFloatFormatToken& token : tokens) {
    switch (token.kind) {
      case TFloatFormatTokenKind::kDigit:
        if (!seen_point && integer_place > 0) {
          const int position = --integer_place;
          // The leftmost place takes every digit above it as well.
          const int from = integer_place + 1 == layout.integer_places ? std::max(top - 1, position) : position;
          for (int q = from; q >= position; --q) {
            // Places above the number's digits write nothing, so 5 in "##0" gives just "5".
            if (q < top)
              append_integer_digit(q);
          }
        } else if (seen_point) {
          ++fraction_place;
          if (fraction_place <= layout.min_decimals || fraction_place <= fraction_digits) {
            // The separator waits for the first decimal actually written: 12 in "0.##" reads "12",
            // without a trailing separator.
            if (point_pending) {
              out.push_back(settings.DecimalSeparator);
              point_pending = false;
            }
            out.push_back(DigitAt(number, -fraction_place));
          }
        }
        break;
      case TFloatFormatTokenKind::kPoint:
        if (seen_point)
          break;
        seen_point = true;
        point_pending = true;
        // A format without integer places still shows the integer digits.
        if (layout.integer_places == 0) {
          for (int q = top - 1; q >= 0; --q)
            append_integer_digit(q);
        }
        break;
      case TFloatFormatTokenKind::kGroup:
        break;
      case TFloatFormatTokenKind::kExponent:
        out.push_back(token.text[0]);
        // A "+" in the token shows the sign of positive exponents too; with "-" only negative
        // exponents carry one.
        AppendExponent(out, exponent, token.text[1] == '+', token.exponent_digits);
        break;
      case TFloatFormatTokenKind::kText:
        out += token.text;
        break;
    }
  }
  return out;
}

const TFormatSettings& UserSettings() { return UserLocale().Settings(); }

}  // namespace

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& settings) {
  if (!std::isfinite(value))
    return SpecialText(value);
  // 17 significant digits are enough to tell any two doubles apart; at least one is needed for
  // there to be a digit to show.
  precision = std::clamp(precision, 1, kDoublePrecision + 2);
  return FormatDecimal(DecimalDigitsOf(value, precision), format, precision, digits, settings);
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
  return FloatToStrF(value, format, precision, digits, UserSettings());
}

std::string FloatToStr(double value, const TFormatSettings& settings) {
  return FloatToStrF(value, TFloatFormat::ffGeneral, kDoublePrecision, 0, settings);
}

std::string FloatToStr(double value) { return FloatToStr(value, UserSettings()); }

// Tokens own copies of their text, so the pattern does not depend on the caller's format string
// after construction.
TFloatFormatPattern::TFloatFormatPattern(std::string_view format) : text_(format) {
  for (std::string_view section : SplitSections(format)) {
    Section parsed;
    parsed.empty = section.empty();
    parsed.tokens = Tokenize(section);
    parsed.layout = Analyse(parsed.tokens);
    sections_.push_back(std::move(parsed));
  }
}

std::string TFloatFormatPattern::Format(double value, const TFormatSettings& settings) const {
  if (!std::isfinite(value))
    return SpecialText(value);
  if (text_.empty())
    return FloatToStr(value, settings);
  return FormatDigits(DecimalDigitsOf(value, kDoublePrecision), true, settings);
}

std::string TFloatFormatPattern::FormatCurrency(Currency value, const TFormatSettings& settings) const {
  // The digits come from the scaled integer, so amounts are not first rounded to a double's 15
  // digits.
  const TDecimalDigits number = DecimalDigitsOfScaled(value.Raw(), 4);
  if (text_.empty())
    return General(number, kCurrencyPrecision, 0, settings);
  return FormatDigits(number, false, settings);
}

std::string TFloatFormatPattern::FormatDigits(TDecimalDigits number, bool is_double,
                                              const TFormatSettings& settings) const {
  const bool negative = number.negative && !number.IsZero();
  const Section* section = &sections_[0];
  bool show_minus = negative;
  // A section for negative values brings its own sign text, so -5 in "0;(0)" gives "(5)". If that
  // section is empty, the first one is used with a minus.
  if (negative && sections_.size() >= 2 && !sections_[1].empty) {
    section = &sections_[1];
    show_minus = false;
  }
  // From 1E18 on a double has more than 18 integer digits and is shown in the general form,
  // without the section's text. Scientific sections are exempt, since their mantissa stays short.
  if (!section->layout.scientific && number.exponent > 18 && is_double)
    return General(number, kDoublePrecision, 0, settings);
  // The section has to be chosen first, because its decimals set the rounding; scientific sections
  // are rounded in Render, after the point has been moved.
  if (!section->layout.scientific)
    RoundToDecimals(number, section->layout.max_decimals);
  // Asked after rounding, so 0.001 in "0.00;-0.00;none" takes the zero section and reads "none".
  if (number.IsZero()) {
    show_minus = false;
    if (sections_.size() >= 3 && !sections_[2].empty)
      section = &sections_[2];
  }
  return Render(section->tokens, section->layout, std::move(number), show_minus, settings);
}

std::string FormatFloat(std::string_view format, double value, const TFormatSettings& settings) {
  // Parses the format on every call; for many values in one format, keep a TFloatFormatPattern
  // instead.
  return TFloatFormatPattern(format).Format(value, settings);
}

std::string FormatFloat(std::string_view format, double value) { return FormatFloat(format, value, UserSettings()); }

std::string FormatCurr(std::string_view format, Currency value, const TFormatSettings& settings) {
  return TFloatFormatPattern(format).FormatCurrency(value, settings);
}

std::string FormatCurr(std::string_view format, Currency value) { return FormatCurr(format, value, UserSettings()); }

std::string CurrToStrF(Currency value, TFloatFormat format, int digits, const TFormatSettings& settings) {
  // These three forms are worked out on the integer. The clamp is required, as ScaledAmountText
  // writes into a fixed buffer.
  if (format == TFloatFormat::ffFixed || format == TFloatFormat::ffNumber || format == TFloatFormat::ffCurrency)
    return ScaledAmountText(value.Raw(), format, std::clamp(digits, 0, 18), settings);
  return FormatDecimal(DecimalDigitsOfScaled(value.Raw(), 4), format, kCurrencyPrecision, digits, settings);
}

std::string CurrToStrF(Currency value, TFloatFormat format, int digits) {
  return CurrToStrF(value, format, digits, UserSettings());
}

std::string CurrToStr(Currency value, const TFormatSettings& settings) {
  // No exponent appears for a currency: the smallest amount, 0.0001, just stays within General's
  // lower limit, and the largest has 15 integer digits against a precision of 19.
  return CurrToStrF(value, TFloatFormat::ffGeneral, 0, settings);
}

std::string CurrToStr(Currency value) { return CurrToStr(value, UserSettings()); }
