/*
 * Translates stored forms between a readable text and a binary stream, in both directions. For
 * text to binary, TextParser descends recursively through objects, properties and values with one
 * token of lookahead and writes each piece through a TWriter as soon as it is recognised. For
 * binary to text, BinaryPrinter walks the same structure with a TReader and appends to a string.
 * The two must stay mirror images: a change to what one emits needs the matching change in the
 * other. Both entry functions collect the whole result first and write to the output stream after
 * the conversion has succeeded.
 */
#include "platform/rtl/form_text.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/rtl/filer.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/text.h"

namespace form_text {

// Components and values nest this deep at most, as in the binary reader.
constexpr int kMaxDepth = 64;
constexpr std::string_view kIndentStep = "  ";

// Plain ASCII tests, independent of the locale. CheckName uses the same ones as the scanner, so
// printed names can be scanned again.
bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || IsDigit(c); }

int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

std::string ReadAll(TStream& input) {
  // Reads from the current position to the end, not from the start of the stream. At or past the
  // end the text is empty.
  const int64_t size = input.Size() - input.Position();
  std::string text(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (!text.empty())
    input.ReadBuffer(text.data(), static_cast<int64_t>(text.size()));
  return text;
}

// The shortest text that reads back as the same double.
std::string FloatText(double value) {
  // Infinity and NaN would come out as words, which the scanner takes for symbols and not for
  // numbers.
  if (!std::isfinite(value))
    throw EReadError("Invalid floating point value in a stored form");
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  // A whole number such as 3 comes out of to_chars as "3", which would read back as an integer
  // value. The added ".0" keeps it a float; "1e+20" already shows that it is one.
  if (text.find_first_of(".e") == std::string::npos)
    text += ".0";
  return text;
}

// --- text to binary ------------------------------------------------------------------------------

enum class TokenKind { kEnd, kSymbol, kInteger, kFloat, kString, kChar };

struct Token {
  TokenKind kind = TokenKind::kEnd;
  std::string text;  // a symbol's name, a string's value, a char
  // Holds the value of an integer token, and for a float with suffix 'c' the amount in
  // ten-thousandths.
  int64_t integer = 0;
  double number = 0;
  char suffix = 0;  // of a float: 0, 's', 'c' or 'd'
};

class TextParser {
 public:
  // Next() loads the first token, so the parse methods can rely on token_ being the one to look
  // at. The text is held as a view and must outlive the parser.
  TextParser(std::string_view text, TWriter& writer) : text_(text), writer_(writer) { Next(); }

  void ParseRoot() {
    writer_.WriteSignature();
    ParseObject();
    if (token_.kind != TokenKind::kEnd)
      Fail("Text after the end of the object");
  }

 private:
  [[noreturn]] void Fail(const std::string& message) const {
    throw EParserError(message + " on line " + std::to_string(token_line_));
  }

  bool IsSymbol(std::string_view name) const {
    return token_.kind == TokenKind::kSymbol && SameText(token_.text, name);
  }
  bool IsChar(char c) const { return token_.kind == TokenKind::kChar && token_.text[0] == c; }
  void Expect(char c) {
    if (!IsChar(c))
      Fail(std::string("'") + c + "' expected");
    Next();
  }
  std::string ExpectSymbol(const char* what) {
    if (token_.kind != TokenKind::kSymbol)
      Fail(std::string(what) + " expected");
    // The name is copied before Next() replaces the token.
    std::string name = token_.text;
    Next();
    return name;
  }

  void SkipBlanks() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      // Lines are counted here alone, which is enough because strings may not contain a line break
      // and ParseBinary skips its blanks through this method as well.
      if (c == '\n')
        ++line_;
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
        return;
      ++pos_;
    }
  }

  void Next() {
    SkipBlanks();
    token_line_ = line_;
    // The fresh token has kind kEnd, so running out of text needs no further work, and calling
    // Next() again at the end gives kEnd again.
    token_ = Token{};
    if (pos_ >= text_.size())
      return;
    const char c = text_[pos_];
    if (IsIdentStart(c)) {
      const size_t start = pos_;
      // Dots belong to the symbol, so a dotted property name such as Font.Name is a single token.
      while (pos_ < text_.size() && (IsIdentChar(text_[pos_]) || text_[pos_] == '.'))
        ++pos_;
      token_.kind = TokenKind::kSymbol;
      token_.text = std::string(text_.substr(start, pos_ - start));
      return;
    }
    // A minus sign starts a number if a digit follows directly; otherwise it becomes a kChar
    // token, which ParseValue rejects.
    if (IsDigit(c) || (c == '-' && pos_ + 1 < text_.size() && IsDigit(text_[pos_ + 1]))) {
      ScanNumber();
      return;
    }
    if (c == '\'' || c == '#') {
      ScanString();
      return;
    }
    token_.kind = TokenKind::kChar;
    token_.text = std::string(1, c);
    ++pos_;
  }

  // Collects the characters loosely and leaves the strict check to the conversion: "1.2.3" is
  // gathered whole, from_chars stops at the second dot, and the pointer comparison reports it. A
  // suffix makes the token a float even without a dot, so "5s" is a single and not an integer.
  void ScanNumber() {
    const size_t start = pos_;
    if (text_[pos_] == '-')
      ++pos_;
    bool is_float = false;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (IsDigit(c)) {
        ++pos_;
      } else if (c == '.' || c == 'e' || c == 'E') {
        is_float = true;
        ++pos_;
        if (c != '.' && pos_ < text_.size() && (text_[pos_] == '-' || text_[pos_] == '+'))
          ++pos_;
      } else {
        break;
      }
    }
    const std::string_view digits = text_.substr(start, pos_ - start);
    char suffix = 0;
    if (pos_ < text_.size() && (text_[pos_] == 's' || text_[pos_] == 'c' || text_[pos_] == 'd')) {
      suffix = text_[pos_++];
      is_float = true;
    }
    // Without an exponent the amount is taken from its digits, since a double cannot hold all the
    // digits of a large currency value. With an exponent it goes through the double below:
    // "1.5e3c" gives 15000000 ten-thousandths.
    if (suffix == 'c' && digits.find_first_of("eE") == std::string_view::npos) {
      token_.kind = TokenKind::kFloat;
      token_.suffix = suffix;
      token_.integer = ParseCurrency(digits);
      return;
    }
    if (is_float) {
      token_.kind = TokenKind::kFloat;
      token_.suffix = suffix;
      const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), token_.number);
      if (result.ec != std::errc() || result.ptr != digits.data() + digits.size() || !std::isfinite(token_.number))
        Fail("Invalid number");
      if (suffix == 'c') {
        const double scaled = std::round(token_.number * 10000.0);
        // The bound lies just under the int64_t maximum of about 9.22e18, so the cast below cannot
        // overflow.
        if (!(std::fabs(scaled) < 9.2e18))
          Fail("Currency value out of range");
        token_.integer = static_cast<int64_t>(scaled);
      }
      return;
    }
    token_.kind = TokenKind::kInteger;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), token_.integer);
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size())
      Fail("Invalid number");
  }

  // A currency amount in ten-thousandths, exactly as written (further
  // digits round the last one).
  int64_t ParseCurrency(std::string_view digits) const {
    // Works on the magnitude and puts the sign back at the end, so halves round away from zero.
    // "12.34567" appends 12 and then 3456 to give 123456, and the fifth decimal, 7, raises it to
    // 123457.
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative)
      digits.remove_prefix(1);
    const size_t dot = digits.find('.');
    const std::string_view whole = digits.substr(0, dot);
    std::string_view fraction = dot == std::string_view::npos ? std::string_view() : digits.substr(dot + 1);
    if (whole.empty() || fraction.find('.') != std::string_view::npos)
      Fail("Invalid number");
    uint64_t raw = 0;
    constexpr uint64_t kLimit = static_cast<uint64_t>(INT64_MAX);
    auto append = [&](char digit) {
      // Tests before multiplying, so raw never passes kLimit and the uint64_t arithmetic cannot
      // wrap.
      if (raw > (kLimit - static_cast<uint64_t>(digit - '0')) / 10)
        Fail("Currency value out of range");
      raw = raw * 10 + static_cast<uint64_t>(digit - '0');
    };
    for (char c : whole)
      append(c);
    // Missing decimals count as zeros, so "5c" becomes 50000.
    for (size_t i = 0; i < 4; ++i)
      append(i < fraction.size() ? fraction[i] : '0');
    if (fraction.size() > 4 && fraction[4] >= '5') {
      if (raw == kLimit)
        Fail("Currency value out of range");
      ++raw;
    }
    return negative ? -static_cast<int64_t>(raw) : static_cast<int64_t>(raw);
  }

  // 'quoted' and #code pieces side by side make one string.
  void ScanString() {
    std::string value;
    while (pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '#')) {
      if (text_[pos_] == '#') {
        ++pos_;
        uint32_t code = 0;
        const size_t start = pos_;
        // Seven digits are enough for the highest code point, 1114111, and too few to overflow
        // code.
        while (pos_ < text_.size() && IsDigit(text_[pos_]) && pos_ - start < 7)
          code = code * 10 + static_cast<uint32_t>(text_[pos_++] - '0');
        // Surrogate codes are refused because they have no valid UTF-8 form. AppendUtf8 relies on
        // this check and makes none itself.
        if (pos_ == start || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
          Fail("Invalid character code");
        AppendUtf8(value, code);
        continue;
      }
      ++pos_;
      while (true) {
        if (pos_ >= text_.size() || text_[pos_] == '\n')
          Fail("Unterminated string");
        if (text_[pos_] == '\'') {
          // A doubled quote stands for one quote inside the string; a single one closes the piece.
          // The outer loop then goes on if another quote or # follows without a blank.
          if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
            value += '\'';
            pos_ += 2;
            continue;
          }
          ++pos_;
          break;
        }
        value += text_[pos_++];
      }
    }
    token_.kind = TokenKind::kString;
    token_.text = std::move(value);
  }

  // Picks the shortest UTF-8 form. Code 233 (0xE9) falls in the two-byte range and gives 0xC3
  // 0xA9.
  static void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // Counts objects and values together, so the limit bounds the recursion of the whole descent.
  // The matching decrement is skipped when an error is thrown, as the parse is then abandoned.
  void Enter() {
    if (++depth_ > kMaxDepth)
      Fail("Nested too deeply");
  }

  // Writes an object in the order PrintObject reads it: optional prefix and position, class name,
  // component name, properties, list end, children, list end. The text names the component before
  // its class, so both are read before either is written.
  void ParseObject() {
    Enter();
    uint8_t flags = 0;
    if (IsSymbol("inherited"))
      flags = 0x01;
    else if (IsSymbol("inline"))
      flags = 0x04;
    else if (!IsSymbol("object"))
      Fail("'object' expected");
    Next();
    std::string name = ExpectSymbol("A component name");
    std::string class_name;
    if (IsChar(':')) {
      Next();
      class_name = ExpectSymbol("A class name");
    } else {
      // Without a colon the one name read is the class, and the component name is written empty.
      class_name = std::move(name);
      name.clear();
    }
    std::optional<int64_t> position;
    if (IsChar('[')) {
      Next();
      if (token_.kind != TokenKind::kInteger)
        Fail("A position expected");
      position = token_.integer;
      Next();
      Expect(']');
      flags |= 0x02;
    }
    // A plain object has no prefix. "inherited Button1: TButton [2]" sets 0x01 and 0x02, so the
    // prefix is 0xF3 and the position 2 follows it.
    if (flags != 0) {
      writer_.WriteValue(static_cast<TValueType>(0xF0 | flags));
      if (position)
        writer_.WriteInteger(*position);
    }
    WriteName(class_name);
    WriteName(name);
    // Properties come before child objects: the first keyword ends them, and a property after a
    // child is an error.
    while (token_.kind == TokenKind::kSymbol && !IsSymbol("object") && !IsSymbol("inherited") && !IsSymbol("inline") &&
           !IsSymbol("end")) {
      WriteName(ExpectSymbol("A property name"));
      Expect('=');
      ParseValue();
    }
    writer_.WriteListEnd();
    // Ends at broken input too, since ParseObject fails on a token that opens no object, the end
    // of the text included.
    while (!IsSymbol("end"))
      ParseObject();
    Next();
    writer_.WriteListEnd();
    --depth_;
  }

  void WriteName(const std::string& name) {
    // The length is counted in bytes, not characters.
    if (name.size() > 255)
      Fail("Name too long");
    writer_.WriteStr(name);
  }

  // On return token_ is the first token after the value. ParseList-like callers depend on that,
  // because list elements stand side by side without a separator.
  void ParseValue() {
    Enter();
    switch (token_.kind) {
      case TokenKind::kInteger:
        writer_.WriteInteger(token_.integer);
        Next();
        break;
      case TokenKind::kFloat:
        WriteFloatToken();
        Next();
        break;
      case TokenKind::kString:
        ParseString();
        break;
      case TokenKind::kSymbol:
        if (token_.text.size() > 255)
          Fail("Name too long");
        writer_.WriteIdent(token_.text);
        Next();
        break;
      case TokenKind::kChar:
        ParseBracketed();
        break;
      case TokenKind::kEnd:
        Fail("A value expected");
    }
    --depth_;
  }

  // The type tag goes through the writer and the raw bytes straight into its stream, so their
  // order matters. The bytes are in the machine's own layout, which ReadRaw expects when the value
  // is printed.
  void WriteFloatToken() {
    TStream& out = writer_.Stream();
    switch (token_.suffix) {
      case 's': {
        writer_.WriteValue(vaSingle);
        const auto single = static_cast<float>(token_.number);
        out.WriteBuffer(&single, sizeof single);
        return;
      }
      case 'c': {
        writer_.WriteValue(vaCurrency);
        out.WriteBuffer(&token_.integer, sizeof token_.integer);
        return;
      }
      case 'd':
        writer_.WriteValue(vaDate);
        out.WriteBuffer(&token_.number, sizeof token_.number);
        return;
      default:
        writer_.WriteFloat(token_.number);
    }
  }

  void ParseString() {
    std::string value = token_.text;
    Next();
    // A '+' joins strings, which lets a long one run over several lines. The binary form gets one
    // string and keeps no trace of the pieces.
    while (IsChar('+')) {
      Next();
      if (token_.kind != TokenKind::kString)
        Fail("A string expected");
      value += token_.text;
      Next();
    }
    if (value.size() > 0x7FFFFFFF)
      Fail("String too long");
    writer_.WriteString(value);
  }

  void ParseBracketed() {
    const char open = token_.text[0];
    // Binary data branches off before Next() is called, since its digits must not be scanned as
    // tokens.
    if (open == '{') {
      ParseBinary();
      return;
    }
    if (open != '[' && open != '(' && open != '<')
      Fail("A value expected");
    Next();
    switch (open) {
      case '[':
        writer_.WriteValue(vaSet);
        // A comma directly before the closing bracket is accepted, because the loop condition is
        // tested again after it.
        while (!IsChar(']')) {
          WriteName(ExpectSymbol("A set element"));
          if (IsChar(','))
            Next();
          else if (!IsChar(']'))
            Fail("',' or ']' expected");
        }
        Next();
        // The empty string ends the set; PrintSet reads names until it meets it.
        writer_.WriteStr("");
        return;
      case '(':
        writer_.WriteListBegin();
        // At the end of the text ParseValue fails with "A value expected", so an unclosed list
        // cannot loop forever.
        while (!IsChar(')'))
          ParseValue();
        Next();
        writer_.WriteListEnd();
        return;
      case '<':
        ParseCollection();
        return;
    }
  }

  void ParseCollection() {
    writer_.WriteValue(vaCollection);
    while (!IsChar('>')) {
      if (!IsSymbol("item"))
        Fail("'item' expected");
      Next();
      // The position is optional and goes before the item's list begin, where PrintCollection
      // recognises it by its integer type.
      if (IsChar('[')) {
        Next();
        if (token_.kind != TokenKind::kInteger)
          Fail("An item position expected");
        writer_.WriteInteger(token_.integer);
        Next();
        Expect(']');
      }
      // Each item is a list of its own inside the collection, so it gets its own list end, and one
      // more closes the collection.
      writer_.WriteListBegin();
      while (!IsSymbol("end")) {
        WriteName(ExpectSymbol("A property name"));
        Expect('=');
        ParseValue();
      }
      Next();
      writer_.WriteListEnd();
    }
    Next();
    writer_.WriteListEnd();
  }

  // The digits are read straight from the text, right after the brace:
  // they are no tokens.
  void ParseBinary() {
    std::string bytes;
    // The first digit of a pair waits here, with -1 for none. Blanks may fall between the two
    // digits: "4 A" still gives the byte 0x4A.
    int high = -1;
    while (true) {
      SkipBlanks();
      // Keeps errors on the line of the digit being read, not on that of the opening brace.
      token_line_ = line_;
      if (pos_ >= text_.size())
        Fail("'}' expected");
      const char c = text_[pos_++];
      if (c == '}')
        break;
      const int value = HexValue(c);
      if (value < 0)
        Fail("Invalid binary value");
      if (high < 0) {
        high = value;
      } else {
        bytes += static_cast<char>(high * 16 + value);
        high = -1;
      }
    }
    if (high >= 0)
      Fail("Odd number of hexadecimal digits");
    // The size must fit the int32_t it is cast to below.
    if (bytes.size() > 0x7FFFFFFF)
      Fail("Binary value too long");
    writer_.WriteBinary(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Returns to ordinary scanning, so that the caller finds the token after the brace.
    Next();
  }

  std::string_view text_;
  TWriter& writer_;
  // The first character not yet scanned, directly after token_. ParseBinary depends on this to
  // start right behind the brace.
  size_t pos_ = 0;
  int line_ = 1;
  // Where the token being looked at begins: errors name it.
  int token_line_ = 1;
  int depth_ = 0;
  Token token_;
};

// --- binary to text ------------------------------------------------------------------------------

class BinaryPrinter {
 public:
  // The reader and the direct reads of ReadRaw work on the same stream and so share its position.
  BinaryPrinter(TStream& input, std::string& out) : input_(input), reader_(input), out_(out) {}

  void PrintRoot() {
    reader_.ReadSignature();
    PrintObject(0);
  }

 private:
  void Enter() {
    if (++depth_ > kMaxDepth)
      throw EReadError("Components nested too deeply");
  }

  void Indent(int level) {
    for (int i = 0; i < level; ++i)
      out_ += kIndentStep;
  }

  // Reads what ParseObject writes and prints one object with its children, each a level deeper.
  void PrintObject(int level) {
    Enter();
    uint8_t flags = 0;
    std::optional<int64_t> position;
    // The prefix is recognised by its high nibble, without consuming it; otherwise the byte is
    // left for the class name. Bit 0x02 announces a position, which has to be read before the
    // names.
    if ((reader_.NextValue() & 0xF0) == 0xF0) {
      flags = static_cast<uint8_t>(reader_.ReadValue()) & 0x0F;
      if (flags & 0x02)
        position = reader_.ReadInteger();
    }
    const std::string class_name = reader_.ReadStr();
    const std::string name = reader_.ReadStr();
    CheckName(class_name);
    // An empty component name is allowed and leaves out the colon, whereas an empty class name is
    // an error.
    if (!name.empty())
      CheckName(name);
    Indent(level);
    out_ += (flags & 0x01) ? "inherited " : (flags & 0x04) ? "inline " : "object ";
    if (!name.empty())
      out_ += name + ": ";
    out_ += class_name;
    if (position)
      out_ += " [" + std::to_string(*position) + "]";
    out_ += '\n';
    PrintProperties(level + 1);
    while (!reader_.EndOfList())
      PrintObject(level + 1);
    reader_.ReadListEnd();
    Indent(level);
    out_ += "end\n";
    --depth_;
  }

  // Serves components and collection items alike and consumes the list end, so the callers must
  // not read it again.
  void PrintProperties(int level) {
    while (!reader_.EndOfList()) {
      const std::string name = reader_.ReadStr();
      CheckName(name);
      Indent(level);
      out_ += name + " = ";
      PrintValue(level);
      out_ += '\n';
    }
    reader_.ReadListEnd();
  }

  // Names go into the text as they are: they must read back as names.
  static void CheckName(const std::string& name) {
    // The emptiness test comes first, as it guards the access to the first character.
    bool valid = !name.empty() && IsIdentStart(name[0]);
    for (char c : name)
      valid = valid && (IsIdentChar(c) || c == '.');
    if (!valid)
      throw EReadError("Invalid name in a stored form");
  }

  // Call it after the type tag has been consumed. It reads past reader_, so it depends on the
  // stream standing directly at the value's bytes.
  template <class T>
  T ReadRaw() {
    T value{};
    input_.ReadBuffer(&value, sizeof value);
    return value;
  }

  // Prints the value without a line break after it; the level serves the lines that nested values
  // start themselves.
  void PrintValue(int level) {
    Enter();
    switch (reader_.NextValue()) {
      case vaInt8:
      case vaInt16:
      case vaInt32:
      case vaInt64:
        out_ += std::to_string(reader_.ReadInteger());
        break;
      // Both widths print as a float without a suffix, so the text does not tell them apart.
      // Single, currency and date carry a suffix to keep their type.
      case vaExtended:
      case vaDouble:
        out_ += FloatText(reader_.ReadFloat());
        break;
      case vaSingle:
        reader_.ReadValue();
        out_ += FloatText(ReadRaw<float>()) + "s";
        break;
      case vaCurrency:
        reader_.ReadValue();
        out_ += CurrencyText(ReadRaw<int64_t>());
        break;
      case vaDate:
        reader_.ReadValue();
        out_ += FloatText(ReadRaw<double>()) + "d";
        break;
      case vaString:
      case vaLString:
      case vaUTF8String:
      case vaWString:
        PrintString(reader_.ReadString());
        break;
      case vaIdent:
      case vaFalse:
      case vaTrue:
      case vaNil:
      case vaNull: {
        const std::string ident = reader_.ReadIdent();
        CheckName(ident);
        out_ += ident;
        break;
      }
      case vaSet:
        PrintSet();
        break;
      case vaList:
        PrintList(level);
        break;
      case vaCollection:
        PrintCollection(level);
        break;
      case vaBinary:
        PrintBinary(level);
        break;
      default:
        throw EReadError("Invalid stream format");
    }
    --depth_;
  }

  static std::string CurrencyText(int64_t raw) {
    const bool negative = raw < 0;
    // The negation is done unsigned, because the lowest int64_t has no positive counterpart.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    std::string fraction = std::to_string(magnitude % 10000);
    // Pads the fraction to four digits: raw -5 gives "5", then "0005", and prints as "-0.0005c".
    fraction.insert(0, 4 - fraction.size(), '0');
    return (negative ? "-" : "") + std::to_string(magnitude / 10000) + "." + fraction + "c";
  }

  // Printable characters between quotes, others by their code; UTF-8
  // sequences stay as they are.
  void PrintString(const std::string& value) {
    if (value.empty()) {
      out_ += "''";
      return;
    }
    bool quoted = false;
    for (char c : value) {
      const auto byte = static_cast<unsigned char>(c);
      // Control characters must leave the quotes, since a line break inside them would end the
      // scan with an error. An a, a line feed and a b print as 'a'#10'b'.
      if (byte < 0x20 || byte == 0x7F) {
        if (quoted)
          out_ += '\'';
        quoted = false;
        out_ += '#' + std::to_string(byte);
        continue;
      }
      if (!quoted)
        out_ += '\'';
      quoted = true;
      out_ += c;
      // Doubles a quote, as ScanString turns a pair back into one.
      if (c == '\'')
        out_ += '\'';
    }
    if (quoted)
      out_ += '\'';
  }

  void PrintSet() {
    reader_.ReadValue();
    out_ += '[';
    bool first = true;
    for (std::string element = reader_.ReadStr(); !element.empty(); element = reader_.ReadStr()) {
      CheckName(element);
      if (!first)
        out_ += ", ";
      out_ += element;
      first = false;
    }
    out_ += ']';
  }

  void PrintList(int level) {
    reader_.ReadListBegin();
    out_ += '(';
    while (!reader_.EndOfList()) {
      out_ += '\n';
      Indent(level + 1);
      PrintValue(level + 1);
    }
    // Nothing separates the last element from the parenthesis, so an empty list prints as "()".
    reader_.ReadListEnd();
    out_ += ')';
  }

  void PrintCollection(int level) {
    reader_.ReadValue();
    out_ += '<';
    while (!reader_.EndOfList()) {
      out_ += '\n';
      Indent(level + 1);
      out_ += "item";
      // An integer here is the item's position; otherwise the item's list begins at once.
      const TValueType type = reader_.NextValue();
      if (type == vaInt8 || type == vaInt16 || type == vaInt32 || type == vaInt64)
        out_ += " [" + std::to_string(reader_.ReadInteger()) + "]";
      out_ += '\n';
      reader_.ReadListBegin();
      PrintProperties(level + 2);
      Indent(level + 1);
      out_ += "end";
    }
    reader_.ReadListEnd();
    out_ += '>';
  }

  void PrintBinary(int level) {
    reader_.ReadValue();
    const auto size = ReadRaw<int32_t>();
    // Checked before the buffer is allocated, so a wrong size in the stream cannot ask for more
    // memory than there is data left.
    if (size < 0 || size > input_.Size() - input_.Position())
      throw EReadError("Invalid stream format");
    std::string bytes(static_cast<size_t>(size), '\0');
    if (size > 0)
      input_.ReadBuffer(bytes.data(), size);
    static constexpr char kDigits[] = "0123456789ABCDEF";
    constexpr size_t kBytesPerLine = 32;
    out_ += '{';
    for (size_t i = 0; i < bytes.size(); ++i) {
      // Up to 32 bytes stay on the line of the brace. Longer data starts a new line every 32
      // bytes, so 40 bytes give lines of 32 and 8; ParseBinary skips the breaks.
      if (i % kBytesPerLine == 0 && bytes.size() > kBytesPerLine) {
        out_ += '\n';
        Indent(level + 1);
      }
      const auto byte = static_cast<unsigned char>(bytes[i]);
      out_ += kDigits[byte >> 4];
      out_ += kDigits[byte & 0x0F];
    }
    out_ += '}';
  }

  TStream& input_;
  TReader reader_;
  std::string& out_;
  int depth_ = 0;
};

}  // namespace form_text

void ObjectTextToBinary(TStream& input, TStream& output) {
  const std::string text = form_text::ReadAll(input);
  TMemoryStream binary;
  TWriter writer(binary);
  // The parser keeps a view of text and a reference to writer, and both outlive it here. An error
  // leaves through the exception before the output is touched.
  form_text::TextParser(text, writer).ParseRoot();
  output.WriteBuffer(binary.Memory(), binary.Size());
}

void ObjectBinaryToText(TStream& input, TStream& output) {
  std::string text;
  // The text is built completely first, so a malformed form raises its error with nothing written
  // to the output.
  form_text::BinaryPrinter(input, text).PrintRoot();
  output.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}
