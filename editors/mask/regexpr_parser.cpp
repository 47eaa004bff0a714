/*
 * Reads the lexems by recursive descent into a tree of alternatives, with ParseAlt and ParseGroup
 * calling each other for nested groups. Quantifiers, counts and references act on what is already
 * built: they change, wrap, expand or copy items of the current alternative. Before the tree
 * grows, its states are reserved and its nesting is checked, so a short pattern cannot unfold
 * beyond the fixed bounds. Most errors let reading go on to collect more, but with errors recorded
 * no tree is returned.
 */
#include "editors/mask/regexpr_parser.h"

#include <vector>

#include "editors/core/edit_strings.h"
#include "editors/mask/regexpr_text.h"

namespace {

// What stopped an alternative: the end of the lexems, a '|' that calls for another one, or the ')'
// of its group.
enum class AltEnd { kEnd, kBar, kClose };

// The numbers of a braces quantifier. With unbounded set, m keeps its 0 and is not used.
struct Count {
  int32_t n = 0;
  int32_t m = 0;
  bool unbounded = false;
};

class Parser {
 public:
  Parser(const TlxLexems& lexems, TlxRegExprErrors& errors) : lexems_(lexems), errors_(errors) {}

  // The loop body is empty because ParseAlt fills the alternative it is given, and a '|' asks for
  // one more. Errors already in the list on entry also make the result null.
  std::unique_ptr<TlxRegExprParserAlts> Run() {
    auto alts = std::make_unique<TlxRegExprParserAlts>();
    while (ParseAlt(alts->Add(), false) == AltEnd::kBar) {
    }
    if (errors_.Count() > 0)
      return nullptr;
    return alts;
  }

 private:
  bool AtEnd() const { return position_ >= lexems_.Count(); }
  const TlxLexem& Peek() const { return lexems_.Item(position_); }
  // Item throws past the end, so callers test AtEnd first. The reference stays good after later
  // calls, as the lexems are not changed during parsing.
  const TlxLexem& Take() { return lexems_.Item(position_++); }

  void Error(const TlxLexem& at, const TlxResourceString& text, std::u16string_view argument = {}) {
    errors_.Add(at.Char, at.Line, lxRegExprMessage(text, argument));
  }

  // Reserves room for `states` more states; false (with the error) past the bound.
  bool Reserve(size_t states, const TlxLexem& at) {
    if (states <= kLxRegExprMaxStates - states_) {
      states_ += states;
      return true;
    }
    Error(at, slxRegExprIncorrectParameterQuantifier);
    return false;
  }

  // Nesting past the bound abandons the pattern: the rest is not read.
  void Abandon(const TlxLexem& at) {
    Error(at, slxRegExprIncorrectParameterQuantifier);
    position_ = lexems_.Count();
  }

  // Keeps an item that left the tree alive, as back references may still
  // name it as a group.
  void Retire(std::unique_ptr<TlxRegExprParserItem> item) { retired_.push_back(std::move(item)); }

  void AddSimple(TlxRegExprParserAlt& alt, std::unique_ptr<TlxRegExprItem> item, const TlxLexem& at) {
    if (Reserve(1, at))
      alt.Add(std::make_unique<TlxRegExprParserSimpleItem>(std::move(item)));
  }

  // Shared by plain positions and set elements. Null means the lexem stands for no single
  // character, as with numbers and references.
  static std::unique_ptr<TlxRegExprItem> ClassItem(const TlxLexem& lexem) {
    switch (lexem.Code) {
      case lxLexemLiteral:
        return std::make_unique<TlxRegExprSymbol>(lexem.Value[0]);
      case lxLexemAny:
        return std::make_unique<TlxRegExprAll>();
      case lxLexemDateSeparator:
        return std::make_unique<TlxRegExprDateSeparator>();
      case lxLexemTimeSeparator:
        return std::make_unique<TlxRegExprTimeSeparator>();
      case lxLexemIdLetter:
        return std::make_unique<TlxRegExprIdLetter>(false);
      case lxLexemNotIdLetter:
        return std::make_unique<TlxRegExprIdLetter>(true);
      case lxLexemDigit:
        return std::make_unique<TlxRegExprDigit>(false);
      case lxLexemNotDigit:
        return std::make_unique<TlxRegExprDigit>(true);
      case lxLexemSpace:
        return std::make_unique<TlxRegExprSpace>(false);
      case lxLexemNotSpace:
        return std::make_unique<TlxRegExprSpace>(true);
      default:
        return nullptr;
    }
  }

  // The opening checks catch alternatives without content, as in "a||b", "a|" or "()". They
  // consume the '|' or ')' and report it as the ending, so the caller carries on as after a normal
  // alternative.
  AltEnd ParseAlt(TlxRegExprParserAlt& alt, bool in_group) {
    if (AtEnd()) {
      // There is no lexem left to point at, hence position 0, 0.
      errors_.Add(0, 0, lxEditResString(slxRegExprCantCreateEmptyAlt));
      return AltEnd::kEnd;
    }
    if (Peek().IsOperator(u'|')) {
      Error(Take(), slxRegExprCantCreateEmptyAlt);
      return AltEnd::kBar;
    }
    if (in_group && Peek().IsOperator(u')')) {
      Error(Take(), slxRegExprCantCreateEmptyBlock);
      return AltEnd::kClose;
    }
    while (!AtEnd()) {
      const TlxLexem& lexem = Take();
      if (lexem.Code == lxLexemNumber) {
        Error(lexem, slxRegExprIllegalIntegerValue);
      } else if (lexem.Code == lxLexemReference) {
        AddReference(alt, lexem);
      } else if (lexem.Code != lxLexemOperator) {
        AddSimple(alt, ClassItem(lexem), lexem);
      } else {
        const char16_t op = lexem.Value[0];
        switch (op) {
          case u'(':
            // A null group has already recorded its error and is left out.
            if (auto group = ParseGroup(lexem))
              alt.Add(std::move(group));
            break;
          case u'[':
            if (auto set = ParseSet())
              AddSimple(alt, std::move(set), lexem);
            break;
          case u')':
            if (in_group)
              return AltEnd::kClose;
            // At the top level a ')' closes nothing; it is reported and reading continues in the
            // same alternative.
            Error(lexem, slxRegExprIllegalSymbol, u")");
            break;
          case u'|':
            return AltEnd::kBar;
          case u'*':
          case u'+':
          case u'?':
            ApplyQuantifier(alt, lexem);
            break;
          case u'{':
            ParseBraces(alt, lexem);
            break;
          case u'^':
          case u',':
            break;
          default:
            Error(lexem, slxRegExprIllegalSymbol, lexem.Value);
            break;
        }
      }
    }
    return AltEnd::kEnd;
  }

  // The opening parenthesis is already taken. Two states are reserved for the group's entry and
  // exit; its contents reserve their own.
  std::unique_ptr<TlxRegExprParserItem> ParseGroup(const TlxLexem& open) {
    if (nesting_ >= kLxRegExprMaxDepth) {
      Abandon(open);
      return nullptr;
    }
    if (!Reserve(2, open))
      return nullptr;
    auto group = std::make_unique<TlxRegExprParserBlockItem>();
    // Registered before the contents are read, so groups are numbered by their opening
    // parentheses: in ((a)b) the outer one is 1.
    groups_.push_back(group.get());
    ++nesting_;
    while (ParseAlt(group->Alts().Add(), true) == AltEnd::kBar) {
    }
    --nesting_;
    return group;
  }

  // A reference stands for a fresh copy of the group's pattern, not for the text it matched:
  // (\d)\1 accepts 12 as well as 11.
  void AddReference(TlxRegExprParserAlt& alt, const TlxLexem& lexem) {
    // The lexer makes references from 1 to 9, so number - 1 cannot go below zero.
    const size_t number = static_cast<size_t>(lexem.Value[0] - u'0');
    if (number > groups_.size())
      return Error(lexem, slxRegExprTooBigReferenceNumber);
    const TlxRegExprParserItem& group = *groups_[number - 1];
    // Depth counts the group itself, so a copy of (a) inside two open groups reaches level 3.
    if (group.Depth() + nesting_ > kLxRegExprMaxDepth)
      return Abandon(lexem);
    // The clone takes the group's own quantifier along, so (a)+\1 repeats in both places.
    if (Reserve(group.StateCount(), lexem))
      alt.Add(group.Clone());
  }

  static std::unique_ptr<TlxRegExprQuantifier> MakeQuantifier(char16_t op) {
    if (op == u'*')
      return std::make_unique<TlxRegExprStarQuantifier>();
    if (op == u'+')
      return std::make_unique<TlxRegExprPlusQuantifier>();
    // Relies on the caller to pass one of the three operators; whatever is not * or + becomes '?'.
    return std::make_unique<TlxRegExprQuestionQuantifier>();
  }

  // Puts `item` in a new group of its own carrying `quantifier`.
  static std::unique_ptr<TlxRegExprParserItem> Wrap(std::unique_ptr<TlxRegExprParserItem> item,
                                                    std::unique_ptr<TlxRegExprQuantifier> quantifier) {
    auto block = std::make_unique<TlxRegExprParserBlockItem>();
    block->Alts().Add().Add(std::move(item));
    block->SetQuantifier(std::move(quantifier));
    return block;
  }

  // Works on the last item. Repeating something that can match nothing is refused, as in a?* or
  // (a?)+, since such a loop could go round without consuming a character.
  void ApplyQuantifier(TlxRegExprParserAlt& alt, const TlxLexem& lexem) {
    const char16_t op = lexem.Value[0];
    if (alt.Empty())
      return Error(lexem, slxRegExprIllegalQuantifier, lexem.Value);
    TlxRegExprParserItem& last = alt.Last();
    if (op == u'*' && last.CanEmpty())
      return Error(lexem, slxRegExprCantUseStarQuantifier);
    if (op == u'+' && last.CanEmpty())
      return Error(lexem, slxRegExprCantUsePlusQuantifier);
    // A bare item simply receives the quantifier. One that already has its own is wrapped, so a+?
    // means (a+)?.
    if (last.NotQuantifier())
      return last.SetQuantifier(MakeQuantifier(op));
    if (last.Depth() + nesting_ + 1 > kLxRegExprMaxDepth)
      return Abandon(lexem);
    // The two states are the entry and exit of the wrapping group; the item's own are already
    // counted.
    if (Reserve(2, lexem))
      alt.Add(Wrap(alt.TakeLast(), MakeQuantifier(op)));
  }

  // A number of braces, at most the count bound; false past it.
  bool ReadNumber(const TlxLexem& lexem, int32_t& value) {
    int64_t number = 0;
    for (char16_t digit : lexem.Value) {
      number = number * 10 + (digit - u'0');
      if (number > kLxRegExprMaxCount)
        return false;
    }
    value = static_cast<int32_t>(number);
    return true;
  }

  // Reads "n}", "n,}" or "n,m}" after the "{"; false with the error recorded.
  bool ReadCount(const TlxLexem& open, Count& count) {
    // Follows the latest lexem read, so an error points there even when the lexems run out.
    const TlxLexem* last = &open;
    auto next = [&]() -> const TlxLexem* {
      if (AtEnd())
        return nullptr;
      last = &Take();
      return last;
    };
    auto fail = [&]() {
      Error(*last, slxRegExprIncorrectParameterQuantifier);
      return false;
    };
    const TlxLexem* lexem = next();
    if (!lexem || lexem->Code != lxLexemNumber || !ReadNumber(*lexem, count.n))
      return fail();
    lexem = next();
    if (lexem && lexem->IsOperator(u'}')) {
      // A single number fixes both limits: {3} gives n = m = 3.
      count.m = count.n;
      return true;
    }
    if (!lexem || !lexem->IsOperator(u','))
      return fail();
    lexem = next();
    if (lexem && lexem->IsOperator(u'}')) {
      count.unbounded = true;
      return true;
    }
    // The upper limit may equal the lower one but not fall below it, so {2,2} passes and {3,2}
    // fails.
    if (!lexem || lexem->Code != lxLexemNumber || !ReadNumber(*lexem, count.m) || count.m < count.n)
      return fail();
    lexem = next();
    if (!lexem || !lexem->IsOperator(u'}'))
      return fail();
    return true;
  }

  // Checks everything before touching the tree, so a refused count leaves the last item in place.
  void ParseBraces(TlxRegExprParserAlt& alt, const TlxLexem& open) {
    if (alt.Empty())
      return Error(open, slxRegExprIncorrectParameterQuantifier);
    Count count;
    if (!ReadCount(open, count))
      return;
    TlxRegExprParserItem& last = alt.Last();
    // A skippable item cannot be counted. An open count adds a starred copy, so there the contents
    // must not be able to match nothing either.
    if (last.CanMissing() || (count.unbounded && last.CanEmpty()))
      return Error(open, slxRegExprCantUseParameterQuantifier);
    // Two levels: one for the group around the copies and one for the wrapper an optional copy may
    // need.
    if (last.Depth() + nesting_ + 2 > kLxRegExprMaxDepth)
      return Abandon(open);
    // An open count needs one copy more than n, the starred one.
    const size_t copies = static_cast<size_t>(count.unbounded ? count.n + 1 : count.m);
    const size_t per_copy = last.StateCount() + 2;
    // An upper estimate that allows each copy a wrapper of two states: \d{2,4} reserves 4 * 3 + 2
    // = 14 and builds 6. The division comes first so that the product cannot overflow; a count too
    // large becomes a request that Reserve refuses.
    const size_t needed = copies > kLxRegExprMaxStates / per_copy ? kLxRegExprMaxStates + 1 : copies * per_copy + 2;
    if (!Reserve(needed, open))
      return;
    Expand(alt, count);
  }

  // X{n,m} becomes n copies of X followed by m - n optional ones; the
  // optional copies sit side by side rather than nested, which accepts the
  // same texts without nesting as deep as the count.
  void Expand(TlxRegExprParserAlt& alt, const Count& count) {
    // Taken out as a template: the copies are clones, so none shares a state with it or with
    // another copy.
    std::unique_ptr<TlxRegExprParserItem> item = alt.TakeLast();
    auto block = std::make_unique<TlxRegExprParserBlockItem>();
    TlxRegExprParserAlt& sequence = block->Alts().Add();
    for (int32_t i = 0; i < count.n; ++i)
      sequence.Add(item->Clone());
    // The tail of {n,} is one starred copy, whose quantifier replaces the item's own: a{2,}
    // becomes a, a, a*.
    if (count.unbounded) {
      auto repeat = item->Clone();
      repeat->SetQuantifier(std::make_unique<TlxRegExprStarQuantifier>());
      sequence.Add(std::move(repeat));
    }
    for (int32_t i = count.n; !count.unbounded && i < count.m; ++i)
      sequence.Add(OptionalCopy(*item));
    // Without copies that must be there, the whole expansion may be absent,
    // so finality passes back over it.
    if (count.n == 0)
      block->SetQuantifier(std::make_unique<TlxRegExprQuestionQuantifier>());
    // Comes after the last clone is made, since the item is moved away here. The clones are
    // separate objects, so groups_ still needs the template.
    Retire(std::move(item));
    alt.Add(std::move(block));
  }

  // Wraps when the item has its own quantifier, which setting '?' would overwrite: a+ becomes
  // (a+)?, while plain a becomes a?.
  static std::unique_ptr<TlxRegExprParserItem> OptionalCopy(const TlxRegExprParserItem& item) {
    auto copy = item.Clone();
    if (copy->NotQuantifier()) {
      copy->SetQuantifier(std::make_unique<TlxRegExprQuestionQuantifier>());
      return copy;
    }
    return Wrap(std::move(copy), std::make_unique<TlxRegExprQuestionQuantifier>());
  }

  // Turns the lexems after '[' into a single item, so a whole set costs one state. Null, with the
  // error recorded, means the set was empty.
  std::unique_ptr<TlxRegExprItem> ParseSet() {
    bool inverse = false;
    if (!AtEnd() && Peek().IsOperator(u'^')) {
      inverse = true;
      Take();
    }
    if (!AtEnd() && Peek().IsOperator(u']')) {
      Error(Take(), slxRegExprCantCreateEmptyEnum);
      return nullptr;
    }
    auto set = std::make_unique<TlxRegExprUserEnumeration>(inverse);
    while (!AtEnd()) {
      const TlxLexem& element = Take();
      if (element.IsOperator(u']'))
        break;
      if (element.Code == lxLexemOperator) {
        Error(element, slxRegExprIllegalSymbol, element.Value);
        continue;
      }
      // An element without a dash after it is a single member. The lexer has already made a dash
      // before ']' a literal, so an operator here means a range.
      if (AtEnd() || !Peek().IsOperator(u'-')) {
        if (auto item = ClassItem(element))
          set->Add(std::move(item));
        continue;
      }
      Take();
      if (AtEnd())
        break;
      const TlxLexem& finish = Take();
      // The ends must differ and rise: a-z is taken, while z-a and a-a are reported.
      if (element.Value[0] < finish.Value[0])
        set->Add(std::make_unique<TlxRegExprSubrange>(element.Value[0], finish.Value[0]));
      else
        Error(finish, slxRegExprSubrangeOrder);
      // A range cannot be extended, so the second dash in [a-f-k] is an error; skipping it lets k
      // be read as a member of its own.
      while (!AtEnd() && Peek().IsOperator(u'-'))
        Error(Take(), slxRegExprIllegalSymbol, u"-");
    }
    return set;
  }

  const TlxLexems& lexems_;
  TlxRegExprErrors& errors_;
  size_t position_ = 0;
  // Groups open around the current lexem, not counting levels below finished items; depth checks
  // add those through Depth.
  size_t nesting_ = 0;
  // States reserved so far. It only grows: templates replaced by their copies remain counted.
  size_t states_ = 0;
  // Borrowed pointers in order of opening, with reference 1 at index 0. The groups live in the
  // tree under construction or in retired_.
  std::vector<const TlxRegExprParserItem*> groups_;
  // Freed with the parser, when no more references can be resolved; the returned tree holds clones
  // and does not depend on it.
  std::vector<std::unique_ptr<TlxRegExprParserItem>> retired_;
};

}  // namespace

// The caller owns the result. The parser and its bookkeeping end with this call.
std::unique_ptr<TlxRegExprParserAlts> lxRegExprParse(const TlxLexems& lexems, TlxRegExprErrors& errors) {
  return Parser(lexems, errors).Run();
}
