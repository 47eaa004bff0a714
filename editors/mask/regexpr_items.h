/*
 * Declares two small polymorphic families that together describe a mask position: items judge a
 * character, quantifiers judge how often the position may occur. Both are held through base-class
 * unique_ptrs and duplicated with Clone, which lets the parser copy whole groups for back
 * references and counted repeats. Check takes the unit by reference and may change it, so a caller
 * should go on with the value it gets back. The items know nothing of quantifiers; the parse tree
 * pairs them.
 */
#pragma once
// What one position of an input-mask regular expression accepts: character
// items test one typed UTF-16 unit, quantifiers say whether the position may
// be skipped or repeated.

#include <memory>
#include <string>
#include <vector>

// The locale's upper case of one unit (ASCII without asking the locale).
char16_t lxRegExprUpperCase(char16_t c);

// Items keep no state between tests: Check and GetForcedSymbol are const, so one item can be asked
// repeatedly and in any order.
class TlxRegExprItem {
 public:
  // Virtual because items are owned and destroyed through unique_ptr to this base.
  virtual ~TlxRegExprItem();
  // A symbol may replace `c` by its own spelling when case is folded.
  virtual bool Check(char16_t& c, bool case_insensitive) const = 0;
  // Returns an independent copy owned by the caller, with the same settings, such as inversion or
  // range ends.
  virtual std::unique_ptr<TlxRegExprItem> Clone() const = 0;
  // The one character this item can ever accept (literals and separators),
  // for auto-completion; false for every class of characters.
  virtual bool GetForcedSymbol(char16_t& c) const;
};

// A literal character, and the one item that honours case_insensitive itself; an enumeration
// merely passes the flag on to its members.
class TlxRegExprSymbol final : public TlxRegExprItem {
 public:
  explicit TlxRegExprSymbol(char16_t symbol) : symbol_(symbol) {}
  bool Check(char16_t& c, bool case_insensitive) const override;
  std::unique_ptr<TlxRegExprItem> Clone() const override;
  // Succeeds without looking at the incoming value of c, which is purely an output here.
  bool GetForcedSymbol(char16_t& c) const override;
  char16_t Symbol() const { return symbol_; }

 private:
  char16_t symbol_;
};

// The separators are read at each test, so a regional change between
// keystrokes takes effect at once.
class TlxRegExprTimeSeparator final : public TlxRegExprItem {
 public:
  bool Check(char16_t& c, bool case_insensitive) const override;
  std::unique_ptr<TlxRegExprItem> Clone() const override;
  bool GetForcedSymbol(char16_t& c) const override;
};

// Works like the time separator but reads the DateSeparator setting; it stores nothing, so a clone
// follows the locale just as the first one does.
class TlxRegExprDateSeparator final : public TlxRegExprItem {
 public:
  bool Check(char16_t& c, bool case_insensitive) const override;
  std::unique_ptr<TlxRegExprItem> Clone() const override;
  bool GetForcedSymbol(char16_t& c) const override;
};

class TlxRegExprSubrange final : public TlxRegExprItem {
 public:
  // The ends are not swapped or checked here: with start above finish the item would accept
  // nothing. The parser builds one only when start is below finish.
  TlxRegExprSubrange(char16_t start, char16_t finish) : start_(start), finish_(finish) {}
  bool Check(char16_t& c, bool case_insensitive) const override;
  std::unique_ptr<TlxRegExprItem> Clone() const override;

 private:
  char16_t start_;
  char16_t finish_;
};

// Base of the classes that can be negated. Derived classes say what belongs to the class; Check
// alone turns that into the answer.
class TlxRegExprEnumeration : public TlxRegExprItem {
 public:
  explicit TlxRegExprEnumeration(bool inverse) : inverse_(inverse) {}
  // Final, so that inversion is applied in one place and a derived class cannot skip it or apply
  // it twice.
  bool Check(char16_t& c, bool case_insensitive) const final;
  bool Inverse() const { return inverse_; }

 protected:
  // Membership before inversion. The unit is a reference because a listed symbol may replace it by
  // its own spelling.
  virtual bool Accepts(char16_t& c, bool case_insensitive) const = 0;

 private:
  bool inverse_;
};

// A bracketed set such as [a-z_], holding a subrange and a symbol in written order.
class TlxRegExprUserEnumeration final : public TlxRegExprEnumeration {
 public:
  using TlxRegExprEnumeration::TlxRegExprEnumeration;
  // Takes ownership. The item must not be null, as Accepts and Clone dereference each one.
  void Add(std::unique_ptr<TlxRegExprItem> item) { items_.push_back(std::move(item)); }
  size_t Count() const { return items_.size(); }
  std::unique_ptr<TlxRegExprItem> Clone() const override;

 protected:
  bool Accepts(char16_t& c, bool case_insensitive) const override;

 private:
  std::vector<std::unique_ptr<TlxRegExprItem>> items_;
};

// Serves both \d and \D: the parser passes inverse as false for the first and true for the second.
class TlxRegExprDigit final : public TlxRegExprEnumeration {
 public:
  using TlxRegExprEnumeration::TlxRegExprEnumeration;
  std::unique_ptr<TlxRegExprItem> Clone() const override;

 protected:
  bool Accepts(char16_t& c, bool case_insensitive) const override;
};

// ASCII letters, digits and underscore; accented letters are outside the class, so the inverse \W
// accepts them.
class TlxRegExprIdLetter final : public TlxRegExprEnumeration {
 public:
  using TlxRegExprEnumeration::TlxRegExprEnumeration;
  std::unique_ptr<TlxRegExprItem> Clone() const override;

 protected:
  bool Accepts(char16_t& c, bool case_insensitive) const override;
};

class TlxRegExprSpace final : public TlxRegExprEnumeration {
 public:
  using TlxRegExprEnumeration::TlxRegExprEnumeration;
  std::unique_ptr<TlxRegExprItem> Clone() const override;

 protected:
  bool Accepts(char16_t& c, bool case_insensitive) const override;
};

// The unquoted dot. It accepts line breaks too and has no forced symbol.
class TlxRegExprAll final : public TlxRegExprItem {
 public:
  bool Check(char16_t& c, bool case_insensitive) const override;
  std::unique_ptr<TlxRegExprItem> Clone() const override;
};

// Describes a repetition by two independent answers, skip and repeat, which give the four kinds
// below. Counts such as {2,4} have no class of their own: the parser expands them into copies.
class TlxRegExprQuantifier {
 public:
  virtual ~TlxRegExprQuantifier();
  // True when the position may be left out, so linking also connects its neighbours directly.
  virtual bool CanMissing() const = 0;
  // True when the position may follow itself; linking then adds an edge from its exit back to its
  // entry.
  virtual bool CanRepeat() const = 0;
  virtual std::unique_ptr<TlxRegExprQuantifier> Clone() const = 0;
  // The quantifier as written in a pattern, used in the text dump of the parse tree.
  virtual std::string Print() const = 0;
};

// No quantifier written: exactly once.
class TlxRegExprSimpleQuantifier final : public TlxRegExprQuantifier {
 public:
  bool CanMissing() const override { return false; }
  bool CanRepeat() const override { return false; }
  std::unique_ptr<TlxRegExprQuantifier> Clone() const override;
  std::string Print() const override { return ""; }
};

class TlxRegExprQuestionQuantifier final : public TlxRegExprQuantifier {
 public:
  bool CanMissing() const override { return true; }
  bool CanRepeat() const override { return false; }
  std::unique_ptr<TlxRegExprQuantifier> Clone() const override;
  std::string Print() const override { return "?"; }
};

class TlxRegExprStarQuantifier final : public TlxRegExprQuantifier {
 public:
  bool CanMissing() const override { return true; }
  bool CanRepeat() const override { return true; }
  std::unique_ptr<TlxRegExprQuantifier> Clone() const override;
  std::string Print() const override { return "*"; }
};

// At least once: the first occurrence is required, further ones are allowed.
class TlxRegExprPlusQuantifier final : public TlxRegExprQuantifier {
 public:
  bool CanMissing() const override { return false; }
  bool CanRepeat() const override { return true; }
  std::unique_ptr<TlxRegExprQuantifier> Clone() const override;
  std::string Print() const override { return "+"; }
};
