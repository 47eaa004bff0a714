/*
 * Compiles filter text into a tree of nodes and evaluates that tree against field values.
 * TTokenizer first splits the whole text into tokens; TFilterParser then walks them by recursive
 * descent, with one method per precedence level, resolving names to TField pointers and fitting
 * literals to field types on the way. The finished tree keeps those pointers, so the fields have
 * to outlive the expression. Matches reads whatever values the fields hold at the time of the
 * call, which is why one parsed tree serves record after record.
 */
#include "platform/db/filter_expression.h"

#include <charconv>
#include <string>
#include <vector>

#include "platform/db/db_errors.h"
#include "platform/db/field.h"
#include "platform/db/fields.h"
#include "platform/rtl/text.h"
#include "platform/rtl/variant.h"

namespace {

// Deeper nesting than this is refused rather than risking the stack.
constexpr int kMaxDepth = 200;

[[noreturn]] void FilterError(std::string_view reason) { throw EDatabaseError(db_text::InvalidFilter(reason)); }

// kQuotedName is kept apart from kName so that a bracketed or double-quoted word is never taken
// for a keyword: [Not] and "NULL" name fields, while the plain words do not.
enum class TTokenKind : uint8_t { kEnd, kName, kQuotedName, kText, kNumber, kSymbol };

struct TToken {
  TTokenKind kind = TTokenKind::kEnd;
  std::string text;
};

// Bytes from 0x80 up count as letters, so a UTF-8 name such as Größe stays one token without being
// decoded.
bool IsNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class TTokenizer {
 public:
  explicit TTokenizer(std::string_view text) : text_(text) {}

  // The list ends in exactly one kEnd token, even for empty text. The parser's Peek and Take
  // depend on that: they stop at the last element instead of running past it.
  std::vector<TToken> Tokens() {
    std::vector<TToken> tokens;
    for (;;) {
      TToken token = Next();
      const bool end = token.kind == TTokenKind::kEnd;
      tokens.push_back(std::move(token));
      if (end)
        return tokens;
    }
  }

 private:
  TToken Next() {
    // The cast matters where char is signed: without it the bytes of a UTF-8 letter would be
    // negative and be skipped as blanks.
    while (position_ < text_.size() && static_cast<unsigned char>(text_[position_]) <= ' ')
      ++position_;
    if (position_ >= text_.size())
      return {TTokenKind::kEnd, {}};
    const char c = text_[position_];
    if (c == '\'')
      return {TTokenKind::kText, Quoted('\'')};
    if (c == '"')
      return {TTokenKind::kQuotedName, Quoted('"')};
    if (c == '[')
      return {TTokenKind::kQuotedName, Bracketed()};
    // A leading point starts a number only when a digit follows, so ".5" is a number while a lone
    // "." reaches Symbol and raises.
    if (IsDigit(c) || (c == '.' && position_ + 1 < text_.size() && IsDigit(text_[position_ + 1])))
      return {TTokenKind::kNumber, Number()};
    if (IsNameStart(c)) {
      const size_t start = position_;
      while (position_ < text_.size() && IsNameChar(text_[position_]))
        ++position_;
      return {TTokenKind::kName, std::string(text_.substr(start, position_ - start))};
    }
    return {TTokenKind::kSymbol, Symbol()};
  }

  // Expects position_ on the opening quote and leaves it just behind the closing one. A doubled
  // quote stands for one quote character and does not end the text: 'it''s' gives it's, and ''
  // gives an empty text. The same rule serves double-quoted field names.
  std::string Quoted(char quote) {
    std::string value;
    ++position_;
    for (;;) {
      if (position_ >= text_.size())
        FilterError("Text in Anführungszeichen ohne Ende");
      const char c = text_[position_++];
      if (c != quote) {
        value.push_back(c);
        continue;
      }
      if (position_ < text_.size() && text_[position_] == quote) {
        value.push_back(quote);
        ++position_;
        continue;
      }
      return value;
    }
  }

  std::string Bracketed() {
    // The name ends at the first "]" and there is no escape for it, so a field name that contains
    // "]" has to be written in double quotes.
    const size_t close = text_.find(']', position_ + 1);
    if (close == std::string_view::npos)
      FilterError("[Feldname] ohne Ende");
    std::string name(text_.substr(position_ + 1, close - position_ - 1));
    position_ = close + 1;
    return name;
  }

  std::string Number() {
    const size_t start = position_;
    while (position_ < text_.size() && IsDigit(text_[position_]))
      ++position_;
    if (position_ < text_.size() && text_[position_] == '.') {
      ++position_;
      while (position_ < text_.size() && IsDigit(text_[position_]))
        ++position_;
    }
    if (position_ < text_.size() && (text_[position_] == 'e' || text_[position_] == 'E')) {
      size_t exponent = position_ + 1;
      if (exponent < text_.size() && (text_[exponent] == '+' || text_[exponent] == '-'))
        ++exponent;
      // The exponent is taken only if a digit follows it; otherwise position_ stays in front of
      // the letter. "1e5" is thus one token, while "2e" gives the number 2 followed by the name e.
      if (exponent < text_.size() && IsDigit(text_[exponent])) {
        position_ = exponent;
        while (position_ < text_.size() && IsDigit(text_[position_]))
          ++position_;
      }
    }
    return std::string(text_.substr(start, position_ - start));
  }

  std::string Symbol() {
    // The two-character symbols are tried before the single ones, as "<=" would otherwise fall
    // apart into "<" and "=".
    static constexpr std::string_view kTwoCharSymbols[] = {"<>", "!=", "<=", ">="};
    for (std::string_view symbol : kTwoCharSymbols) {
      if (text_.substr(position_, 2) == symbol) {
        position_ += 2;
        return std::string(symbol);
      }
    }
    const char c = text_[position_];
    if (c == '=' || c == '<' || c == '>' || c == '(' || c == ')' || c == ',' || c == '-') {
      ++position_;
      return std::string(1, c);
    }
    FilterError("unerwartetes Zeichen '" + std::string(1, c) + "'");
  }

  std::string_view text_;
  size_t position_ = 0;
};

// Wildcard match of code points: % any run, _ one character. Greedy with
// one backtrack point, so the time stays proportional to the lengths'
// product at worst.
bool LikeMatch(const std::u32string& text, const std::u32string& pattern) {
  size_t t = 0;
  size_t p = 0;
  size_t star_pattern = std::u32string::npos;
  size_t star_text = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == U'_' || pattern[p] == text[t])) {
      ++t;
      ++p;
    } else if (p < pattern.size() && pattern[p] == U'%') {
      star_pattern = p++;
      star_text = t;
    } else if (star_pattern != std::u32string::npos) {
      // On a mismatch the latest % takes in one more character and matching resumes right behind
      // it. For the text aab and the pattern %ab, the % first takes nothing, the first a matches,
      // and b fails against the second a; star_text then moves to 1, and ab matches from there.
      p = star_pattern + 1;
      t = ++star_text;
    } else {
      return false;
    }
  }
  // The text is used up, so what remains of the pattern must be able to match nothing: ab matches
  // ab%% but not ab_.
  while (p < pattern.size() && pattern[p] == U'%')
    ++p;
  return p == pattern.size();
}

// Works on code points so that _ stands for a whole character: ü is two bytes in UTF-8 but one
// element here. DecodeUtf8 moves position forward, which is what ends the loop.
std::u32string CodePoints(std::string_view text) {
  std::u32string result;
  size_t position = 0;
  while (position < text.size())
    result.push_back(DecodeUtf8(text, position));
  return result;
}

bool IsTextField(const TField* field) {
  switch (field->DataType()) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftMemo:
    case ftFmtMemo:
      return true;
    default:
      return false;
  }
}

// The variant type a literal compared with a field is converted to.
TVarType ComparisonType(const TField* field) {
  switch (field->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
      return varInt64;
    case ftFloat:
    case ftCurrency:
      return varDouble;
    case ftBCD:
      return varCurrency;
    case ftBoolean:
      return varBoolean;
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
      return varDate;
    // varEmpty means that no conversion applies; FitLiteral then leaves the literal as it was
    // written.
    default:
      return varEmpty;
  }
}

}  // namespace

// One condition or group of the tree. The logical kinds kAnd, kOr and kNot use children, with
// exactly one child for kNot; the predicates use operands, where operands[0] is the value under
// test. Behind it come one operand for kCompare and kLike, the low and high bounds for kBetween,
// and the candidates for kIn. A default-built node is kTrue, which ParseNot uses for "()".
struct TFilterExpression::Node {
  enum class Kind : uint8_t { kTrue, kAnd, kOr, kNot, kCompare, kLike, kBetween, kIn, kIsNull, kBooleanField };
  enum class Op : uint8_t { kEqual, kNotEqual, kLess, kGreater, kLessEqual, kGreaterEqual };

  // Either a field or a literal: a null field pointer means that value holds the literal. The
  // field is read anew on each Evaluate, whereas a literal was fixed during parsing.
  struct Operand {
    const TField* field = nullptr;
    Variant value;

    Variant Evaluate() const { return field != nullptr ? field->AsVariant() : value; }
    bool IsNullLiteral() const { return field == nullptr && value.IsNull(); }
  };

  Kind kind = Kind::kTrue;
  Op op = Op::kEqual;
  // Set for NOT LIKE, NOT BETWEEN, NOT IN and the not-null tests; a NOT in front of a condition
  // becomes a kNot node instead. The two differ for nulls: with F null, "F NOT LIKE 'a%'" is
  // false, because the null check comes before negated is applied, but "NOT F LIKE 'a%'" is true.
  bool negated = false;
  std::vector<std::unique_ptr<Node>> children;
  std::vector<Operand> operands;

  bool Evaluate(TFilterOptions options) const;

 private:
  static int CompareValues(const Variant& a, const Variant& b, TFilterOptions options);
  bool EvaluateCompare(TFilterOptions options) const;
  bool EvaluateLike(TFilterOptions options) const;
};

// Returns a negative, zero or positive order. Only a pair of texts follows the locale and
// foCaseInsensitive; every other pairing goes to VarCompare, on which the options have no effect.
int TFilterExpression::Node::CompareValues(const Variant& a, const Variant& b, TFilterOptions options) {
  if (a.IsText() && b.IsText()) {
    const std::string left = a.AsString();
    const std::string right = b.AsString();
    return options.Contains(foCaseInsensitive) ? AnsiCompareText(left, right) : AnsiCompareStr(left, right);
  }
  return VarCompare(a, b);
}

bool TFilterExpression::Node::EvaluateCompare(TFilterOptions options) const {
  const Variant left = operands[0].Evaluate();
  const Variant right = operands[1].Evaluate();
  // This covers "<>" as well: a record with F null passes neither "F = 5" nor "F <> 5".
  if (left.IsNull() || right.IsNull() || left.IsEmpty() || right.IsEmpty())
    return false;
  // A trailing * is a wildcard only in a literal on the right-hand side. A star that comes from a
  // field's own value, or from a literal on the left, is compared as an ordinary character.
  if ((op == Op::kEqual || op == Op::kNotEqual) && left.IsText() && right.IsText() &&
      !options.Contains(foNoPartialCompare) && operands[1].field == nullptr) {
    const std::string pattern = right.AsString();
    if (!pattern.empty() && pattern.back() == '*') {
      std::string text = left.AsString();
      std::string prefix = pattern.substr(0, pattern.size() - 1);
      // starts_with compares bytes exactly, so both sides have to be brought to the same case
      // first.
      if (options.Contains(foCaseInsensitive)) {
        text = AnsiUpperCase(text);
        prefix = AnsiUpperCase(prefix);
      }
      // For "<>" the answer is turned round: "F <> 'Ber*'" rejects Berlin and accepts Bonn. A
      // pattern of * alone leaves an empty prefix, with which every text starts.
      return text.starts_with(prefix) == (op == Op::kEqual);
    }
  }
  const int order = CompareValues(left, right, options);
  switch (op) {
    case Op::kEqual:
      return order == 0;
    case Op::kNotEqual:
      return order != 0;
    case Op::kLess:
      return order < 0;
    case Op::kGreater:
      return order > 0;
    case Op::kLessEqual:
      return order <= 0;
    case Op::kGreaterEqual:
      return order >= 0;
  }
  return false;
}

bool TFilterExpression::Node::EvaluateLike(TFilterOptions options) const {
  const Variant text = operands[0].Evaluate();
  const Variant pattern = operands[1].Evaluate();
  if (text.IsNull() || pattern.IsNull() || text.IsEmpty() || pattern.IsEmpty())
    return false;
  std::string subject = text.AsString();
  std::string mask = pattern.AsString();
  if (options.Contains(foCaseInsensitive)) {
    subject = AnsiUpperCase(subject);
    mask = AnsiUpperCase(mask);
  }
  return LikeMatch(CodePoints(subject), CodePoints(mask)) != negated;
}

bool TFilterExpression::Node::Evaluate(TFilterOptions options) const {
  switch (kind) {
    case Kind::kTrue:
      return true;
    case Kind::kAnd:
      // Stops at the first false child, so the conditions further right are not evaluated; kOr
      // likewise stops at the first true one.
      for (const auto& child : children) {
        if (!child->Evaluate(options))
          return false;
      }
      return true;
    case Kind::kOr:
      for (const auto& child : children) {
        if (child->Evaluate(options))
          return true;
      }
      return false;
    case Kind::kNot:
      return !children.front()->Evaluate(options);
    case Kind::kCompare:
      return EvaluateCompare(options);
    case Kind::kLike:
      return EvaluateLike(options);
    case Kind::kBetween: {
      const Variant value = operands[0].Evaluate();
      const Variant low = operands[1].Evaluate();
      const Variant high = operands[2].Evaluate();
      if (value.IsNull() || low.IsNull() || high.IsNull())
        return false;
      // Both bounds are inclusive: BETWEEN 3 AND 5 accepts 3 and 5. Bounds given the wrong way
      // round, as in BETWEEN 5 AND 3, hold nothing, so the negated form then accepts every value
      // that is not null.
      const bool inside = CompareValues(value, low, options) >= 0 && CompareValues(value, high, options) <= 0;
      return inside != negated;
    }
    case Kind::kIn: {
      const Variant value = operands[0].Evaluate();
      if (value.IsNull())
        return false;
      bool found = false;
      // Starts at 1 because operands[0] is the tested value. A null candidate is passed over and
      // does not make the result unknown as in SQL: with F at 5, "F NOT IN (3, NULL)" is true.
      for (size_t i = 1; i < operands.size() && !found; ++i) {
        const Variant candidate = operands[i].Evaluate();
        found = !candidate.IsNull() && CompareValues(value, candidate, options) == 0;
      }
      return found != negated;
    }
    case Kind::kIsNull: {
      const Variant value = operands[0].Evaluate();
      return (value.IsNull() || value.IsEmpty()) != negated;
    }
    case Kind::kBooleanField: {
      const Variant value = operands[0].Evaluate();
      // A null Boolean counts as false; the check comes first so that AsBoolean is not asked to
      // convert a null.
      return !value.IsNull() && value.AsBoolean();
    }
  }
  return false;
}

namespace {

using Node = TFilterExpression::Node;

// Serves a single parse. Each Parse method starts at the current token and leaves index_ on the
// first token it did not use, so the caller can decide by Peek how to go on.
class TFilterParser {
 public:
  TFilterParser(std::string_view text, const TFields& fields) : tokens_(TTokenizer(text).Tokens()), fields_(fields) {}

  std::unique_ptr<Node> ParseAll() {
    std::unique_ptr<Node> root = ParseOr(0);
    // Anything left over is an error: "A = 1 B = 2" stops at B. Empty text is refused earlier,
    // since ParseOperand meets kEnd at once; "()" is the way to write a condition that is always
    // true.
    if (Peek().kind != TTokenKind::kEnd)
      FilterError("unerwartetes '" + Peek().text + "'");
    return root;
  }

 private:
  // Clamped to the last token, so looking beyond the end keeps giving kEnd. Take likewise returns
  // kEnd without moving past it.
  const TToken& Peek(size_t ahead = 0) const { return tokens_[std::min(index_ + ahead, tokens_.size() - 1)]; }
  TToken Take() {
    TToken token = Peek();
    if (index_ < tokens_.size() - 1)
      ++index_;
    return token;
  }
  bool IsKeyword(const TToken& token, std::string_view keyword) const {
    return token.kind == TTokenKind::kName && SameText(token.text, keyword);
  }
  bool TakeKeyword(std::string_view keyword) {
    if (!IsKeyword(Peek(), keyword))
      return false;
    Take();
    return true;
  }
  bool IsSymbol(const TToken& token, std::string_view symbol) const {
    return token.kind == TTokenKind::kSymbol && token.text == symbol;
  }
  void Expect(std::string_view symbol) {
    if (!IsSymbol(Peek(), symbol))
      FilterError("'" + std::string(symbol) + "' erwartet");
    Take();
  }
  // Every nested parse call counts, not just every parenthesis. One group costs three levels, for
  // ParseOr, ParseAnd and ParseNot, and one NOT costs one. At 200 levels, 66 nested groups fit; a
  // condition inside a 67th would start at level 201 and is refused. The limit also bounds the
  // recursion of Node::Evaluate, as the tree is no deeper than the calls that built it.
  static void CheckDepth(int depth) {
    if (depth > kMaxDepth)
      FilterError("der Ausdruck ist zu tief verschachtelt");
  }

  std::unique_ptr<Node> MakeList(Node::Kind kind, std::unique_ptr<Node> first) {
    auto list = std::make_unique<Node>();
    list->kind = kind;
    list->children.push_back(std::move(first));
    return list;
  }

  // A single condition is returned as it is, without a list node around it, and "A OR B OR C"
  // becomes one kOr node with three children. AND binds tighter because the parts of an OR are
  // read by ParseAnd: "A OR B AND C" means A OR (B AND C).
  std::unique_ptr<Node> ParseOr(int depth) {
    CheckDepth(depth);
    std::unique_ptr<Node> left = ParseAnd(depth + 1);
    if (!IsKeyword(Peek(), "OR"))
      return left;
    std::unique_ptr<Node> list = MakeList(Node::Kind::kOr, std::move(left));
    while (TakeKeyword("OR"))
      list->children.push_back(ParseAnd(depth + 1));
    return list;
  }

  std::unique_ptr<Node> ParseAnd(int depth) {
    CheckDepth(depth);
    std::unique_ptr<Node> left = ParseNot(depth + 1);
    if (!IsKeyword(Peek(), "AND"))
      return left;
    std::unique_ptr<Node> list = MakeList(Node::Kind::kAnd, std::move(left));
    while (TakeKeyword("AND"))
      list->children.push_back(ParseNot(depth + 1));
    return list;
  }

  std::unique_ptr<Node> ParseNot(int depth) {
    CheckDepth(depth);
    // Calls itself and not ParseOr, so NOT covers just the next condition: "NOT A AND B" means
    // (NOT A) AND B. Repeated NOTs nest.
    if (TakeKeyword("NOT"))
      return MakeList(Node::Kind::kNot, ParseNot(depth + 1));
    // A parenthesis here always opens a condition, never a single operand, so "(F) = 3" is
    // refused.
    if (IsSymbol(Peek(), "(")) {
      Take();
      if (IsSymbol(Peek(), ")")) {
        Take();
        return std::make_unique<Node>();
      }
      std::unique_ptr<Node> inner = ParseOr(depth + 1);
      Expect(")");
      return inner;
    }
    return ParsePredicate();
  }

  Node::Operand ParseOperand() {
    const TToken token = Take();
    Node::Operand operand;
    switch (token.kind) {
      case TTokenKind::kText:
        operand.value = Variant(token.text);
        return operand;
      case TTokenKind::kNumber:
        operand.value = NumberValue(token.text, false);
        return operand;
      case TTokenKind::kQuotedName:
        operand.field = FindField(token.text);
        return operand;
      case TTokenKind::kName:
        if (SameText(token.text, "NULL")) {
          operand.value = Variant::Null();
          return operand;
        }
        if (SameText(token.text, "TRUE") || SameText(token.text, "FALSE")) {
          operand.value = Variant(SameText(token.text, "TRUE"));
          return operand;
        }
        operand.field = FindField(token.text);
        return operand;
      case TTokenKind::kSymbol:
        // The tokenizer delivers the minus sign as a symbol of its own, so the sign is joined to
        // the number here; "-5" and "- 5" give the same value.
        if (token.text == "-" && Peek().kind == TTokenKind::kNumber) {
          operand.value = NumberValue(Take().text, true);
          return operand;
        }
        FilterError("ein Feld oder ein Wert erwartet statt '" + token.text + "'");
      case TTokenKind::kEnd:
        break;
    }
    FilterError("der Ausdruck endet zu früh");
  }

  static Variant NumberValue(const std::string& text, bool negative) {
    // The sign goes in before the conversion, as -9223372036854775808 fits int64_t while the same
    // digits without the sign do not.
    const std::string signed_text = negative ? "-" + text : text;
    const char* begin = signed_text.data();
    const char* end = begin + signed_text.size();
    if (signed_text.find_first_of(".eE") == std::string::npos) {
      int64_t integer = 0;
      const auto [rest, error] = std::from_chars(begin, end, integer);
      // An integer beyond the int64_t range is not an error: it falls through and is read as a
      // double, so 9223372036854775808 is accepted as a real number.
      if (error == std::errc() && rest == end)
        return Variant(integer);
    }
    double real = 0;
    // from_chars ignores the locale, so the decimal separator in a filter is a point for every
    // user. A number beyond the range of double, such as 1e400, ends in the error below.
    const auto [rest, error] = std::from_chars(begin, end, real);
    if (error != std::errc() || rest != end)
      FilterError("'" + signed_text + "' ist keine Zahl");
    return Variant(real);
  }

  const TField* FindField(const std::string& name) const {
    const TField* field = fields_.FindField(name);
    if (field == nullptr)
      FilterError("Feld '" + name + "' nicht gefunden");
    return field;
  }

  // A literal compared with a field is converted to the field's type once,
  // so that a value that cannot fit is reported here and not per record.
  static void FitLiteral(const Node::Operand& field_side, Node::Operand& literal) {
    // Only a text literal facing a non-text field is converted; number and Boolean literals stay
    // as parsed and are left to VarCompare. On an ftInteger field, "Qty = '12'" has its text
    // turned into a varInt64 value.
    if (field_side.field == nullptr || literal.field != nullptr || literal.value.IsNull() || !literal.value.IsText() ||
        IsTextField(field_side.field))
      return;
    const TVarType type = ComparisonType(field_side.field);
    if (type == varEmpty)
      return;
    try {
      literal.value = VarAsType(literal.value, type);
    } catch (const Exception&) {
      FilterError("'" + literal.value.AsString() + "' passt nicht zu Feld '" + field_side.field->FieldName() + "'");
    }
  }

  // The result means something only when found is true; symbols such as ")" or "," set it to
  // false, which tells ParsePredicate that no comparison follows.
  static Node::Op CompareOp(const std::string& symbol, bool& found) {
    found = true;
    if (symbol == "=")
      return Node::Op::kEqual;
    if (symbol == "<>" || symbol == "!=")
      return Node::Op::kNotEqual;
    if (symbol == "<")
      return Node::Op::kLess;
    if (symbol == ">")
      return Node::Op::kGreater;
    if (symbol == "<=")
      return Node::Op::kLessEqual;
    if (symbol == ">=")
      return Node::Op::kGreaterEqual;
    found = false;
    return Node::Op::kEqual;
  }

  std::unique_ptr<Node> ParsePredicate() {
    auto node = std::make_unique<Node>();
    node->operands.push_back(ParseOperand());
    const TToken& next = Peek();
    bool is_compare = false;
    const Node::Op op = next.kind == TTokenKind::kSymbol ? CompareOp(next.text, is_compare) : Node::Op::kEqual;
    if (is_compare) {
      Take();
      node->operands.push_back(ParseOperand());
      Node::Operand& left = node->operands[0];
      Node::Operand& right = node->operands[1];
      if ((op == Node::Op::kEqual || op == Node::Op::kNotEqual) && (left.IsNullLiteral() || right.IsNullLiteral())) {
        // "F = NULL" asks whether F is null.
        node->kind = Node::Kind::kIsNull;
        node->negated = op == Node::Op::kNotEqual;
        // kIsNull reads operands[0] alone, so for "NULL = F" the field is swapped to the front
        // before the pop drops the literal.
        if (left.IsNullLiteral())
          std::swap(left, right);
        node->operands.pop_back();
        return node;
      }
      node->kind = Node::Kind::kCompare;
      node->op = op;
      // The literal may stand on either side, so both directions are tried; a call whose first
      // argument is not a field does nothing.
      FitLiteral(left, right);
      FitLiteral(right, left);
      return node;
    }
    // This is the NOT between operand and keyword, as in "F NOT LIKE 'a%'". One of LIKE, BETWEEN
    // or IN has to follow, which is checked after those three have been tried; IS takes its own
    // NOT later.
    const bool negated = TakeKeyword("NOT");
    node->negated = negated;
    if (TakeKeyword("LIKE")) {
      node->kind = Node::Kind::kLike;
      node->operands.push_back(ParseOperand());
      return node;
    }
    if (TakeKeyword("BETWEEN")) {
      node->kind = Node::Kind::kBetween;
      node->operands.push_back(ParseOperand());
      // The AND between the bounds is consumed here, before ParseAnd can see it. In "A BETWEEN 1
      // AND 5 AND B = 2" the first AND belongs to the range and the second joins the two
      // conditions.
      if (!TakeKeyword("AND"))
        FilterError("AND erwartet in BETWEEN");
      node->operands.push_back(ParseOperand());
      FitLiteral(node->operands[0], node->operands[1]);
      FitLiteral(node->operands[0], node->operands[2]);
      return node;
    }
    if (TakeKeyword("IN")) {
      node->kind = Node::Kind::kIn;
      Expect("(");
      // The body runs before the comma test, so at least one candidate is required and "IN ()" is
      // refused by ParseOperand.
      do {
        node->operands.push_back(ParseOperand());
        // The operands are looked up again on each pass because push_back may move the vector's
        // storage; a reference kept from before it could dangle.
        FitLiteral(node->operands[0], node->operands.back());
      } while (IsSymbol(Peek(), ",") && (Take(), true));
      Expect(")");
      return node;
    }
    if (negated)
      FilterError("LIKE, BETWEEN oder IN erwartet nach NOT");
    if (TakeKeyword("IS")) {
      node->kind = Node::Kind::kIsNull;
      node->negated = TakeKeyword("NOT");
      if (!TakeKeyword("NULL"))
        FilterError("NULL erwartet nach IS");
      return node;
    }
    const Node::Operand& alone = node->operands[0];
    // An operand without a comparison is complete only if it is a Boolean field. The literal TRUE
    // on its own is refused like a number or a text.
    if (alone.field != nullptr && alone.field->DataType() == ftBoolean) {
      node->kind = Node::Kind::kBooleanField;
      return node;
    }
    if (Peek().kind == TTokenKind::kEnd)
      FilterError("ein Vergleich erwartet am Ende");
    FilterError("ein Vergleich erwartet vor '" + Peek().text + "'");
  }

  std::vector<TToken> tokens_;
  size_t index_ = 0;
  const TFields& fields_;
};

}  // namespace

// The parser and its tokens are gone after this call; the tree owns its literals and refers to
// nothing of the filter text, only to the fields.
std::unique_ptr<TFilterExpression> TFilterExpression::Parse(std::string_view text, const TFields& fields) {
  TFilterParser parser(text, fields);
  return std::make_unique<TFilterExpression>(parser.ParseAll());
}

TFilterExpression::TFilterExpression(std::unique_ptr<Node> root) : root_(std::move(root)) {}

// Defined here because deleting the root needs the complete Node type, which the header only
// declares.
TFilterExpression::~TFilterExpression() = default;

bool TFilterExpression::Matches(TFilterOptions options) const { return root_->Evaluate(options); }
