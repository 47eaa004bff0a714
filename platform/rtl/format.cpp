// Format: the platform's printf-like formatting with argument indexes.

#include <cmath>
#include <optional>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/text.h"

namespace {

// Width and precision beyond this are a mistake, not a request for a
// gigabyte of blanks.
constexpr int64_t kMaxWidth = 1 << 20;

// Makes one pass over the format: Run copies literal text and hands each specifier to Specifier,
// which reads its fields, fetches the value, converts it with Convert and pads it. The read
// position travels by reference and next_arg_ is shared state, so fields must be read from left to
// right. The object keeps only views and references into its caller's data and must not outlive
// the call.
class Formatter {
 public:
  Formatter(std::string_view format, std::initializer_list<TFormatArg> args, const TFormatSettings& settings)
      : format_(format), args_(args), settings_(settings) {}

  std::string Run() {
    std::string out;
    size_t i = 0;
    while (i < format_.size()) {
      const size_t percent = format_.find('%', i);
      if (percent == std::string_view::npos) {
        out.append(format_.substr(i));
        break;
      }
      out.append(format_.substr(i, percent - i));
      // A lone "%" at the very end also reaches Specifier, which finds no type letter and raises.
      i = percent + 1;
      if (i < format_.size() && format_[i] == '%') {
        out.push_back('%');
        ++i;
        continue;
      }
      out += Specifier(i);
    }
    return out;
  }

 private:
  [[noreturn]] void Invalid() const { throw EConvertError::InvalidFormat(format_); }

  // The cursor moves on from wherever an index put it, so "%1:s %s" takes arguments 1 and 2,
  // counted from 0. An index past the last argument is reported here as a missing argument.
  const TFormatArg& NextArg() {
    if (next_arg_ >= args_.size())
      throw EConvertError::ArgumentMissing(format_);
    return args_.begin()[next_arg_++];
  }

  // A number in the specifier, or "*" for one taken from the arguments.
  std::optional<int64_t> Number(size_t& i) {
    if (i < format_.size() && format_[i] == '*') {
      ++i;
      const TFormatArg& arg = NextArg();
      // Only a signed integer will do for "*"; its value is passed on unchecked, and Specifier
      // tests it.
      if (arg.kind() != TFormatArg::Kind::kInteger)
        Invalid();
      return arg.integer();
    }
    // Answering nullopt without moving i lets the caller tell an absent number from a written 0.
    if (i >= format_.size() || format_[i] < '0' || format_[i] > '9')
      return std::nullopt;
    int64_t value = 0;
    while (i < format_.size() && format_[i] >= '0' && format_[i] <= '9') {
      value = value * 10 + (format_[i] - '0');
      // Testing after each digit keeps the next multiplication far from overflow, however many
      // digits follow. The limit holds for a literal index too.
      if (value > kMaxWidth)
        Invalid();
      ++i;
    }
    return value;
  }

  // The first number may be an index or a width, and only the ":" after it decides. In "%2:5d" the
  // 2 moves the argument cursor and is dropped, then the 5 is read as the width.
  std::string Specifier(size_t& i) {
    // [index ":"] ["-"] [width] ["." precision] type
    std::optional<int64_t> first = Number(i);
    if (i < format_.size() && format_[i] == ':') {
      ++i;
      if (!first || *first < 0)
        Invalid();
      next_arg_ = static_cast<size_t>(*first);
      first.reset();
    }
    bool left_align = false;
    // The "-" counts only before the width. In "%5-d" the 5 is already the width, so "-" is taken
    // as the type letter and Convert rejects it.
    if (!first && i < format_.size() && format_[i] == '-') {
      left_align = true;
      ++i;
    }
    std::optional<int64_t> width = first ? first : Number(i);
    std::optional<int64_t> precision;
    if (i < format_.size() && format_[i] == '.') {
      ++i;
      precision = Number(i);
      // A "." without a number means precision 0, so "%.f" shows no decimals rather than the
      // default two.
      if (!precision)
        precision = 0;
    }
    if (i >= format_.size())
      Invalid();
    const char type = format_[i++];
    if ((width && *width > kMaxWidth) || (precision && (*precision < 0 || *precision > kMaxWidth)))
      Invalid();
    if (width && *width < 0) {  // a negative "*" width aligns left, as in printf
      left_align = true;
      width = -*width;
    }
    // The value is fetched after width and precision, so "%*d" with the arguments 5 and 42 uses 5
    // as the width and gives 42 behind three blanks.
    const std::string text = Convert(type, NextArg(), precision);
    return Pad(text, width.value_or(0), left_align);
  }

  // Width counts characters, not bytes, so a text with umlauts still lines up. Longer text is
  // returned whole.
  static std::string Pad(const std::string& text, int64_t width, bool left_align) {
    const int64_t length = static_cast<int64_t>(Utf8Length(text));
    if (length >= width)
      return text;
    const std::string blanks(static_cast<size_t>(width - length), ' ');
    return left_align ? text + blanks : blanks + text;
  }

  // Precision counts digits without the sign, and the zeros go in behind it: -5 with precision 3
  // becomes "-005".
  static std::string WithMinDigits(std::string digits, std::optional<int64_t> precision) {
    const bool negative = !digits.empty() && digits[0] == '-';
    const size_t length = digits.size() - (negative ? 1 : 0);
    if (precision && static_cast<size_t>(*precision) > length)
      digits.insert(negative ? 1 : 0, static_cast<size_t>(*precision) - length, '0');
    return digits;
  }

  // Integers are not widened to floating point, so "%f" with an integer argument raises.
  double FloatOf(const TFormatArg& arg) const {
    if (arg.kind() == TFormatArg::Kind::kFloat)
      return arg.float_value();
    if (arg.kind() == TFormatArg::Kind::kCurrency)
      return arg.currency().ToDouble();
    Invalid();
  }

  std::string Convert(char type, const TFormatArg& arg, std::optional<int64_t> precision) {
    using Kind = TFormatArg::Kind;
    const bool integer = arg.kind() == Kind::kInteger || arg.kind() == Kind::kUnsigned;
    switch (type | 0x20) {  // the type letter in either case
      case 'd':
        if (!integer)
          Invalid();
        return WithMinDigits(
            arg.kind() == Kind::kInteger ? std::to_string(arg.integer()) : std::to_string(arg.unsigned_value()),
            precision);
      case 'u':
        if (!integer)
          Invalid();
        return WithMinDigits(std::to_string(AsUnsigned(arg)), precision);
      case 'x':
        if (!integer)
          Invalid();
        return IntToHex(AsUnsigned(arg), static_cast<int>(precision.value_or(0)));
      case 'p':
        if (arg.kind() != Kind::kPointer)
          Invalid();
        // The digit count follows the pointer size and ignores the precision: 16 digits where
        // pointers have 8 bytes.
        return IntToHex(reinterpret_cast<uintptr_t>(arg.pointer()), 2 * static_cast<int>(sizeof(void*)));
      case 's':
        if (arg.kind() != Kind::kText)
          Invalid();
        return Truncated(arg.text(), precision);
      case 'e':
        return FloatToStrF(FloatOf(arg), TFloatFormat::ffExponent, static_cast<int>(precision.value_or(15)), 3,
                           settings_);
      case 'f':
        // FloatToStrF lowers this 18 to the 17 significant digits it allows; values with more
        // integer digits than that come out in the general form.
        return FloatToStrF(FloatOf(arg), TFloatFormat::ffFixed, 18, static_cast<int>(precision.value_or(2)), settings_);
      case 'g':
        return FloatToStrF(FloatOf(arg), TFloatFormat::ffGeneral, static_cast<int>(precision.value_or(15)), 3,
                           settings_);
      case 'n':
        return FloatToStrF(FloatOf(arg), TFloatFormat::ffNumber, 18, static_cast<int>(precision.value_or(2)),
                           settings_);
      case 'm':
        return FloatToStrF(FloatOf(arg), TFloatFormat::ffCurrency, 18,
                           static_cast<int>(precision.value_or(settings_.CurrencyDecimals)), settings_);
      default:
        Invalid();
    }
  }

  // Negative integers show as their 32-bit two's complement when they fit
  // 32 bits, as the platform's Integer arguments do, else as 64 bits.
  static uint64_t AsUnsigned(const TFormatArg& arg) {
    if (arg.kind() == TFormatArg::Kind::kUnsigned)
      return arg.unsigned_value();
    const int64_t value = arg.integer();
    // -1 gives FFFFFFFF in hexadecimal and INT32_MIN gives 80000000; one below INT32_MIN needs all
    // 64 bits and gives FFFFFFFF7FFFFFFF.
    if (value < 0 && value >= INT32_MIN)
      return static_cast<uint32_t>(value);
    return static_cast<uint64_t>(value);
  }

  // Cuts after `precision` characters, never inside a UTF-8 sequence.
  static std::string Truncated(std::string_view text, std::optional<int64_t> precision) {
    if (!precision)
      return std::string(text);
    size_t position = 0;
    // Each decode moves position over one whole character; the second condition ends the loop when
    // the text is shorter than the precision.
    for (int64_t count = 0; count < *precision && position < text.size(); ++count)
      DecodeUtf8(text, position);
    return std::string(text.substr(0, position));
  }

  std::string_view format_;
  std::initializer_list<TFormatArg> args_;
  const TFormatSettings& settings_;
  size_t next_arg_ = 0;
};

}  // namespace

std::string Format(std::string_view format, std::initializer_list<TFormatArg> args, const TFormatSettings& settings) {
  return Formatter(format, args, settings).Run();
}

std::string Format(std::string_view format, std::initializer_list<TFormatArg> args) {
  return Format(format, args, UserLocale().Settings());
}
