/*
 * Turns pattern text into lexems in one forward pass, one character at a time. Run dispatches on
 * each non-blank character; quotes, escapes, sets and braces have their own readers, which consume
 * their part and return to the main loop. All consumption goes through Read, which keeps the
 * offset, column and line in step, so a lexem added right after a Read carries that character's
 * position. Errors are recorded and reading goes on where it can, so one pass may report several.
 */
#include "editors/mask/regexpr_lexer.h"

#include <string_view>

#include "editors/core/edit_strings.h"
#include "editors/mask/regexpr_text.h"
#include "platform/rtl/locale.h"

namespace {

bool IsHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'); }

// Needs a character that passed IsHexDigit. Setting bit 0x20 folds upper case to lower: 'F' (0x46)
// becomes 'f' (0x66), which gives 5 + 10 = 15.
int HexValue(char16_t c) {
  if (c <= u'9')
    return c - u'0';
  return (c | 0x20) - u'a' + 10;
}

class Lexer {
 public:
  Lexer(std::u16string_view source, TlxLexems& lexems, TlxRegExprErrors& errors)
      : source_(source), lexems_(lexems), errors_(errors) {}

  // Parentheses are checked as a net total at the end, so the message has no place in the text and
  // uses position 0, 0. Those in quotes, escapes or sets are not counted, since other readers
  // consume them.
  void Run() {
    while (!AtEnd()) {
      const char16_t c = Read();
      if (!lxRegExprIsBlank(c))
        MainCharacter(c);
    }
    if (parentheses_ > 0)
      errors_.Add(0, 0, lxRegExprMessage(slxRegExprMissing, u")"));
    else if (parentheses_ < 0)
      errors_.Add(0, 0, lxRegExprMessage(slxRegExprUnnecessary, u")"));
  }

 private:
  bool AtEnd() const { return position_ >= source_.size(); }

  // The caller must have checked AtEnd. For a CR LF pair the CR raises the line and the LF then
  // zeroes the column, so the next character is column 1 of the new line.
  char16_t Read() {
    const char16_t c = source_[position_++];
    if (c == 10)
      column_ = 0;
    else
      ++column_;
    if (c == 13)
      ++line_;
    return c;
  }

  // The offset of the next non-blank character, or -1 at the end.
  int64_t PeekPastBlanks() const {
    for (size_t at = position_; at < source_.size(); ++at)
      if (!lxRegExprIsBlank(source_[at]))
        return static_cast<int64_t>(at - position_);
    return -1;
  }

  // Skips through Read rather than by moving the offset, so blanks still count in columns. False
  // means the text ended.
  bool SkipBlanks() {
    while (!AtEnd() && lxRegExprIsBlank(source_[position_]))
      Read();
    return !AtEnd();
  }

  void Add(int32_t code, char16_t value) { Add(code, value, column_, line_); }
  // Takes an explicit position for lexems of several characters, which are reported where they
  // start.
  void Add(int32_t code, char16_t value, int32_t column, int32_t line) {
    lexems_.Add(TlxLexem{column, code, line, std::u16string(1, value)});
  }

  void ErrorHere(const TlxResourceString& text, std::u16string_view argument = {}) {
    errors_.Add(column_, line_, lxRegExprMessage(text, argument));
  }
  // Points one column past the last character read, where the missing text would stand.
  void ErrorAtEnd(const TlxResourceString& text, std::u16string_view argument) {
    errors_.Add(column_ + 1, line_, lxRegExprMessage(text, argument));
  }

  void MainCharacter(char16_t c) {
    switch (c) {
      case u'\'':
        return Quoted();
      case u'(':
        // Counts even though the parser matches groups itself; Run needs the total to report an
        // unclosed group.
        ++parentheses_;
        return Add(lxLexemOperator, c);
      case u')':
        --parentheses_;
        return Add(lxLexemOperator, c);
      case u'*':
      case u'+':
      case u'?':
      case u'|':
        return Add(lxLexemOperator, c);
      case u'.':
        return Add(lxLexemAny, c);
      case u'/':
        return Add(lxLexemDateSeparator, c);
      case u':':
        return Add(lxLexemTimeSeparator, c);
      case u'[':
        Add(lxLexemOperator, c);
        return Set();
      case u'{':
        Add(lxLexemOperator, c);
        return Braces();
      case u'\\':
        return Escape();
      default:
        return Add(lxLexemLiteral, c);
    }
  }

  // The opening quote is already consumed. Blanks are kept as literals here, and a doubled quote
  // stands for one: 'it''s' yields i, t, ' and s.
  void Quoted() {
    for (;;) {
      if (AtEnd())
        return ErrorAtEnd(slxRegExprMissing, u"'");
      const char16_t c = Read();
      if (c != u'\'') {
        Add(lxLexemLiteral, c);
        continue;
      }
      // A quote not followed by another closes the text; this peek must not consume, as the next
      // character belongs to the caller.
      if (AtEnd() || source_[position_] != u'\'')
        return;
      Add(lxLexemLiteral, c);
      Read();
    }
  }

  // The position is saved before the next Read, so the lexem points at the backslash: in ab\d the
  // digit class is at column 3.
  void Escape() {
    const int32_t column = column_;
    const int32_t line = line_;
    if (AtEnd())
      return;
    const char16_t c = Read();
    // One digit makes a reference, so \12 is reference 1 followed by literal 2. \0 falls through
    // to the default and is a literal 0.
    if (c >= u'1' && c <= u'9')
      return Add(lxLexemReference, c, column, line);
    if (lxRegExprIsBlank(c))
      return ErrorHere(slxRegExprIncorrectSpace);
    switch (c) {
      case u'w':
        return Add(lxLexemIdLetter, c, column, line);
      case u'W':
        return Add(lxLexemNotIdLetter, c, column, line);
      case u'd':
        return Add(lxLexemDigit, c, column, line);
      case u'D':
        return Add(lxLexemNotDigit, c, column, line);
      case u's':
        return Add(lxLexemSpace, c, column, line);
      case u'S':
        return Add(lxLexemNotSpace, c, column, line);
      case u'a':
        return Add(lxLexemLiteral, 7, column, line);
      case u'e':
        return Add(lxLexemLiteral, 27, column, line);
      case u'f':
        return Add(lxLexemLiteral, 12, column, line);
      case u'n':
        return Add(lxLexemLiteral, 10, column, line);
      case u'r':
        return Add(lxLexemLiteral, 13, column, line);
      case u't':
        return Add(lxLexemLiteral, 9, column, line);
      case u'p':
        // The decimal separator is read now and frozen as a literal, unlike the date and time
        // separators, which become items that ask the locale at each test.
        return Add(lxLexemLiteral, static_cast<unsigned char>(UserLocale().Settings().DecimalSeparator), column, line);
      case u'x':
        return HexEscape(column, line);
      default:
        return Add(lxLexemLiteral, c, column, line);
    }
  }

  // Needs exactly two digits: \x41 gives 4 * 16 + 1 = 65, the letter A, and a third digit would be
  // an ordinary literal. A wrong character is consumed with the error and no lexem is added.
  void HexEscape(int32_t column, int32_t line) {
    int value = 0;
    for (int digit = 0; digit < 2; ++digit) {
      if (AtEnd())
        return ErrorAtEnd(slxRegExprHexNumberExpected0, {});
      const char16_t c = Read();
      if (!IsHexDigit(c))
        return ErrorHere(slxRegExprHexNumberExpected, std::u16string_view(&c, 1));
      value = value * 16 + HexValue(c);
    }
    Add(lxLexemLiteral, static_cast<char16_t>(value), column, line);
  }

  // The characters that mean the same inside a set and outside.
  bool SetSharedCharacter(char16_t c) {
    switch (c) {
      case u'\'':
        Quoted();
        return true;
      case u'/':
        Add(lxLexemDateSeparator, c);
        return true;
      case u':':
        Add(lxLexemTimeSeparator, c);
        return true;
      case u'\\':
        Escape();
        return true;
      default:
        return false;
    }
  }

  // The first character is read apart because '^' negates only there and a leading '-' is a plain
  // literal. Blanks are skipped throughout, so a blank in a set has to be quoted.
  void Set() {
    if (!SkipBlanks())
      return ErrorAtEnd(slxRegExprMissing, u"]");
    const char16_t first = Read();
    if (first == u']')
      return Add(lxLexemOperator, first);
    if (first == u'^')
      Add(lxLexemOperator, first);
    else if (!SetSharedCharacter(first))
      Add(lxLexemLiteral, first);
    for (;;) {
      if (!SkipBlanks())
        return ErrorAtEnd(slxRegExprMissing, u"]");
      const char16_t c = Read();
      if (SetSharedCharacter(c))
        continue;
      if (c == u']')
        return Add(lxLexemOperator, c);
      if (c != u'-') {
        Add(lxLexemLiteral, c);
        continue;
      }
      // A dash is a range operator unless the set closes next, blanks aside: in [a-z] it is an
      // operator, in [a-] and [a- ] a literal.
      const int64_t next = PeekPastBlanks();
      if (next < 0) {
        Add(lxLexemOperator, c);
        return ErrorAtEnd(slxRegExprMissing, u"]");
      }
      Add(source_[position_ + static_cast<size_t>(next)] == u']' ? lxLexemLiteral : lxLexemOperator, c);
    }
  }

  // Digits standing together form one number lexem, while "1 2" gives two. The value stays as
  // text, since its limit is checked by the parser. An illegal symbol is reported and skipped.
  void Braces() {
    for (;;) {
      if (!SkipBlanks())
        return ErrorAtEnd(slxRegExprMissing, u"}");
      const char16_t c = Read();
      if (c >= u'0' && c <= u'9') {
        // Takes the position before the remaining digits are read, so the number is placed at its
        // first digit.
        TlxLexem number{column_, lxLexemNumber, line_, std::u16string(1, c)};
        while (!AtEnd() && source_[position_] >= u'0' && source_[position_] <= u'9')
          number.Value += Read();
        lexems_.Add(number);
        if (AtEnd())
          return ErrorAtEnd(slxRegExprMissing, u"}");
        continue;
      }
      if (c == u',') {
        Add(lxLexemOperator, c);
        continue;
      }
      if (c == u'}')
        return Add(lxLexemOperator, c);
      ErrorHere(slxRegExprIllegalSymbol, std::u16string_view(&c, 1));
    }
  }

  std::u16string_view source_;
  TlxLexems& lexems_;
  TlxRegExprErrors& errors_;
  size_t position_ = 0;
  // Starts at 0 because Read increments before anyone uses it, making the first character column
  // 1.
  int32_t column_ = 0;
  int32_t line_ = 1;
  // Signed, as surplus closing parentheses take it below zero.
  int64_t parentheses_ = 0;
};

}  // namespace

// Appends to lexems without clearing it; the source need only live for the duration of the call.
void lxRegExprLex(std::u16string_view source, TlxLexems& lexems, TlxRegExprErrors& errors) {
  Lexer(source, lexems, errors).Run();
}
