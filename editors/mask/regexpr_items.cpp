/*
 * Decides whether one typed UTF-16 unit fits a mask position, and copies the items that make such
 * decisions. Literals, locale separators, ranges and classes answer through Check; the
 * enumerations share one Check that calls their own Accepts and then applies inversion. Separators
 * and non-ASCII upper case are asked of UserLocale() at each call, with nothing cached here. The
 * unit travels by reference because a literal matched by case folding writes its own spelling
 * back.
 */
#include "editors/mask/regexpr_items.h"

#include <string_view>

#include "platform/rtl/locale.h"

// A mapping that gives more than one unit, or none, leaves c as it is, since the result must fit
// one position.
char16_t lxRegExprUpperCase(char16_t c) {
  if (c < 0x80)
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
  const std::u16string upper = UserLocale().UpperCase(std::u16string_view(&c, 1));
  return upper.size() == 1 ? upper[0] : c;
}

TlxRegExprItem::~TlxRegExprItem() = default;

bool TlxRegExprItem::GetForcedSymbol(char16_t&) const { return false; }

// An exact match returns before any folding. A folded match rewrites c: with symbol 'A' and typed
// 'a', c leaves as 'A'. On failure c is untouched.
bool TlxRegExprSymbol::Check(char16_t& c, bool case_insensitive) const {
  if (c == symbol_)
    return true;
  if (!case_insensitive || lxRegExprUpperCase(c) != lxRegExprUpperCase(symbol_))
    return false;
  c = symbol_;
  return true;
}

std::unique_ptr<TlxRegExprItem> TlxRegExprSymbol::Clone() const { return std::make_unique<TlxRegExprSymbol>(symbol_); }

bool TlxRegExprSymbol::GetForcedSymbol(char16_t& c) const {
  c = symbol_;
  return true;
}

namespace {

// The cast stops sign extension where char is signed: byte 0xA0 becomes 0x00A0, not 0xFFA0.
char16_t TimeSeparator() { return static_cast<unsigned char>(UserLocale().Settings().TimeSeparator); }

char16_t DateSeparator() { return static_cast<unsigned char>(UserLocale().Settings().DateSeparator); }

}  // namespace

bool TlxRegExprTimeSeparator::Check(char16_t& c, bool) const { return c == TimeSeparator(); }

std::unique_ptr<TlxRegExprItem> TlxRegExprTimeSeparator::Clone() const {
  return std::make_unique<TlxRegExprTimeSeparator>();
}

bool TlxRegExprTimeSeparator::GetForcedSymbol(char16_t& c) const {
  c = TimeSeparator();
  return true;
}

bool TlxRegExprDateSeparator::Check(char16_t& c, bool) const { return c == DateSeparator(); }

std::unique_ptr<TlxRegExprItem> TlxRegExprDateSeparator::Clone() const {
  return std::make_unique<TlxRegExprDateSeparator>();
}

bool TlxRegExprDateSeparator::GetForcedSymbol(char16_t& c) const {
  c = DateSeparator();
  return true;
}

// Both ends belong to the range, and the case flag is ignored: 'a' to 'z' refuses 'Q' even when
// case is folded.
bool TlxRegExprSubrange::Check(char16_t& c, bool) const { return c >= start_ && c <= finish_; }

std::unique_ptr<TlxRegExprItem> TlxRegExprSubrange::Clone() const {
  return std::make_unique<TlxRegExprSubrange>(start_, finish_);
}

// Inequality serves as a conditional negation: in an inverse digit class '5' gives true != true
// and is refused, while 'x' gives false != true and passes.
bool TlxRegExprEnumeration::Check(char16_t& c, bool case_insensitive) const {
  return Accepts(c, case_insensitive) != inverse_;
}

// The first item that accepts ends the search and may have rewritten c. An empty list accepts
// nothing.
bool TlxRegExprUserEnumeration::Accepts(char16_t& c, bool case_insensitive) const {
  for (const auto& item : items_)
    if (item->Check(c, case_insensitive))
      return true;
  return false;
}

// Deep copy: each member is cloned, so the two sets share no items.
std::unique_ptr<TlxRegExprItem> TlxRegExprUserEnumeration::Clone() const {
  auto copy = std::make_unique<TlxRegExprUserEnumeration>(Inverse());
  for (const auto& item : items_)
    copy->Add(item->Clone());
  return copy;
}

bool TlxRegExprDigit::Accepts(char16_t& c, bool) const { return c >= u'0' && c <= u'9'; }

std::unique_ptr<TlxRegExprItem> TlxRegExprDigit::Clone() const { return std::make_unique<TlxRegExprDigit>(Inverse()); }

bool TlxRegExprIdLetter::Accepts(char16_t& c, bool) const {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

std::unique_ptr<TlxRegExprItem> TlxRegExprIdLetter::Clone() const {
  return std::make_unique<TlxRegExprIdLetter>(Inverse());
}

// Zero counts as a space here, while vertical tab (11) does not.
bool TlxRegExprSpace::Accepts(char16_t& c, bool) const {
  return c == 32 || c == 0 || c == 9 || c == 10 || c == 12 || c == 13;
}

std::unique_ptr<TlxRegExprItem> TlxRegExprSpace::Clone() const { return std::make_unique<TlxRegExprSpace>(Inverse()); }

bool TlxRegExprAll::Check(char16_t&, bool) const { return true; }

std::unique_ptr<TlxRegExprItem> TlxRegExprAll::Clone() const { return std::make_unique<TlxRegExprAll>(); }

TlxRegExprQuantifier::~TlxRegExprQuantifier() = default;

std::unique_ptr<TlxRegExprQuantifier> TlxRegExprSimpleQuantifier::Clone() const {
  return std::make_unique<TlxRegExprSimpleQuantifier>();
}

std::unique_ptr<TlxRegExprQuantifier> TlxRegExprQuestionQuantifier::Clone() const {
  return std::make_unique<TlxRegExprQuestionQuantifier>();
}

std::unique_ptr<TlxRegExprQuantifier> TlxRegExprStarQuantifier::Clone() const {
  return std::make_unique<TlxRegExprStarQuantifier>();
}

std::unique_ptr<TlxRegExprQuantifier> TlxRegExprPlusQuantifier::Clone() const {
  return std::make_unique<TlxRegExprPlusQuantifier>();
}
