/*
 * Declares a class tree of filter operators, each carrying a static class descriptor, so that a
 * kind can be mapped to a class at run time and an object built from it. The abstract root holds a
 * pointer to its criteria item and gives defaults for the text and flag methods; subclasses
 * replace what differs. The negated forms of equality, null test, LIKE, BETWEEN and IN derive from
 * a positive form and inherit its remaining behaviour. The date branch keeps a range that Prepare
 * fills, so Prepare has to run before the range is used and again when the current day changes.
 * Free functions check operands, find classes and build captions.
 */
#pragma once
// The operators of filter conditions: each condition owns one operator
// object of the class its kind selects (and, for the equality and LIKE
// kinds, whether its operand counts as null). The operator decides whether
// a record value passes, names the condition in readable and in expression
// text, turns operands into filter text, and, for the relative date kinds,
// computes its date range from today when prepared.

#include <string>

#include "data/filter/filter_criteria.h"

// Whether a condition of the kind can evaluate and write the operand: one
// value for the comparisons and LIKE, a two-element array for BETWEEN, an
// array for IN, either for an equality; no NaN, infinite number or date
// outside the calendar anywhere. Stored filters are checked with it.
bool lxFilterOperandFitsKind(TlxFilterOperatorKind kind, const Variant& operand);
// Whether the operand of a condition of the kind can be compared with the
// records of the value type (every element of a BETWEEN or IN list), as the
// Variant comparison compares them: false when it cannot be at all (the
// text "abc" against integers, "gestern" against dates). The operand stays
// as it is, numbers of any size and fraction included, except that a text
// against numbers or dates takes the column's type when the comparison
// finds both equal: "7" becomes 7, "7,5" on integers stays a text. A text
// column compares each record's text with the operand as it is. LIKE
// patterns stay texts, the date and null kinds ignore their operand, and an
// equality over several fields (an array) has no single type: those are
// taken as they are.
bool lxAdmitFilterOperand(TlxFilterOperatorKind kind, const TlxValueType& value_type, Variant& operand);

// Evaluate and OperatorText are pure, so a concrete kind must get both from somewhere. The
// remaining virtual methods have defaults, which lets the simple comparisons override just their
// evaluation and two texts.
class TlxFilterOperator : public TObject {
 public:
  // This descriptor names its parent but passes no factory, since an abstract class cannot be
  // instantiated. The parent pointers link each descriptor here up to that of TObject.
  static constexpr TClass kClass{"TlxFilterOperator", &TObject::kClass};
  // A subclass has to repeat this override along with its own kClass. If it left it out, its
  // objects would report the descriptor of their base class, although their virtual methods were
  // their own.
  const TClass* ClassType() const override { return &kClass; }
  using TOwnerType = TlxFilterCriteriaItem;

  // Stores the pointer without checking it. The subclasses inherit this constructor through using
  // declarations, so an operator of whatever kind is built from the same single argument.
  explicit TlxFilterOperator(TlxFilterCriteriaItem* criteria_item) : criteria_item_(criteria_item) {}

  // The virtual operations, in the order of their slots (the virtual
  // constructor is the class's factory).
  virtual std::string ExpressionValueText(const Variant& operand) const;
  // None of the classes below overrides this, so the conversion of a value to filter text is the
  // same for all kinds declared here. What varies by kind is ExpressionValueText.
  virtual std::string ValueToFilterText(const Variant& value) const;
  // Edits the caller's text in place. The null, LIKE, BETWEEN, IN and date operators replace it;
  // the equality and ordering comparisons keep this default.
  virtual void AdjustDisplayValue(std::string& text) const;
  // Empty because a comparison with a stored operand has nothing to compute beforehand. The
  // overrides are all in the date branch, where the range depends on the current day.
  virtual void Prepare() {}
  // Overridden by the BETWEEN and IN operators, whose operands are arrays, so a single value's
  // text would not do for them. Their negated forms inherit those overrides.
  virtual bool TryCustomValueText(const Variant& value, std::string& text) const;
  // May raise the platform's Variant errors (a text against a number).
  virtual bool Evaluate(const Variant& value, const Variant& operand) const = 0;
  // Falls back to the operator sign, so a kind without its own wording still has a description.
  // The date branch turns this dependency round, with OperatorText calling DescriptionText, so a
  // class there must not rely on this default.
  virtual std::string DescriptionText() const { return OperatorText(); }
  // For the comparison kinds this is a fixed sign or keyword such as "=" or "NOT IN"; for the date
  // kinds it is the description itself.
  virtual std::string OperatorText() const = 0;
  // A false here does not mean that DescriptionText is empty, since that method has a fallback.
  // The answer is true for BETWEEN and IN and, by inheritance, for their negated forms.
  virtual bool HasDescription() const { return false; }
  // The answer goes together with ExpressionValueText: a class that changes the form of that text
  // must keep this flag in step. The date kinds answer true and the null kinds false, whatever the
  // operand; equality, NOT LIKE, BETWEEN and IN have overrides of their own.
  virtual bool WritesWholeExpression() const { return false; }
  // Separates the null kinds from ordinary equality, which uses the same "=" and "<>" signs.
  // OperatorText alone therefore cannot tell the two apart.
  virtual bool TestsForNull() const { return false; }

  TlxFilterCriteriaItem* CriteriaItem() const { return criteria_item_; }
  // No criteria pointer is kept in the object; the item below is its one stored link to the rest
  // of the filter.
  TlxFilterCriteria* Criteria() const;

 private:
  // A back reference to the condition that owns this operator. Nothing in this class deletes it,
  // so the item must stay alive as long as the operator may still use it.
  TlxFilterCriteriaItem* criteria_item_;
};

// Also the base of the not-equal and the two null operators. A change to its ExpressionValueText
// reaches both null kinds, which do not override that method, but reaches not-equal only if that
// class calls it.
class TlxFilterEqualOperator : public TlxFilterOperator {
 public:
  // The third argument is the factory that builds this class from its descriptor. When copying a
  // class for a new kind, change the name, the parent and the template argument together: a stale
  // template argument still compiles but constructs the wrong class.
  static constexpr TClass kClass{"TlxFilterEqualOperator", &TlxFilterOperator::kClass,
                                 &ConstructInstance<TlxFilterEqualOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterOperator::TlxFilterOperator;

  std::string ExpressionValueText(const Variant& operand) const override;
  bool Evaluate(const Variant& value, const Variant& operand) const override;
  std::string DescriptionText() const override;
  std::string OperatorText() const override { return "="; }
  // Not a constant, unlike in the null and date classes. NotEqual inherits this very function, so
  // the two kinds share one rule for the form of their expression.
  bool WritesWholeExpression() const override;
};

// Replaces the evaluation and the texts but not WritesWholeExpression, so its ExpressionValueText
// has to fit the answer that the equality class gives.
class TlxFilterNotEqualOperator : public TlxFilterEqualOperator {
 public:
  static constexpr TClass kClass{"TlxFilterNotEqualOperator", &TlxFilterEqualOperator::kClass,
                                 &ConstructInstance<TlxFilterNotEqualOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterEqualOperator::TlxFilterEqualOperator;

  std::string ExpressionValueText(const Variant& operand) const override;
  bool Evaluate(const Variant& value, const Variant& operand) const override;
  std::string DescriptionText() const override;
  std::string OperatorText() const override { return "<>"; }
};

// Keeps the "=" sign and the expression text of the equality class, while evaluation, description
// and display text are its own. Being a subclass of equality, it also passes a run-time test for
// that class, so code that needs to treat null tests apart should ask TestsForNull.
class TlxFilterNullOperator : public TlxFilterEqualOperator {
 public:
  static constexpr TClass kClass{"TlxFilterNullOperator", &TlxFilterEqualOperator::kClass,
                                 &ConstructInstance<TlxFilterNullOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterEqualOperator::TlxFilterEqualOperator;

  void AdjustDisplayValue(std::string& text) const override;
  bool Evaluate(const Variant& value, const Variant& operand) const override;
  std::string DescriptionText() const override;
  // Cancels the override inherited from the equality class, so that both null kinds go back to the
  // root's answer.
  bool WritesWholeExpression() const override { return false; }
  // The not-null operator inherits this true as well: the flag says that null is what is tested,
  // not which result passes.
  bool TestsForNull() const override { return true; }
};

// Derives from the null operator and not from NotEqual, although its sign is "<>". Its expression
// text therefore comes from the equality class, and the sign alone carries the negation there.
class TlxFilterNotNullOperator : public TlxFilterNullOperator {
 public:
  static constexpr TClass kClass{"TlxFilterNotNullOperator", &TlxFilterNullOperator::kClass,
                                 &ConstructInstance<TlxFilterNotNullOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterNullOperator::TlxFilterNullOperator;

  bool Evaluate(const Variant& value, const Variant& operand) const override;
  std::string DescriptionText() const override;
  std::string OperatorText() const override { return "<>"; }
};

// The four ordering operators are siblings under the root, and none is built from another. A
// change to how one of them treats nulls or mixed types has to be made in the other three as well.
class TlxFilterLessOperator : public TlxFilterOperator {
 public:
  static constexpr TClass kClass{"TlxFilterLessOperator", &TlxFilterOperator::kClass,
                                 &ConstructInstance<TlxFilterLessOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterOperator::TlxFilterOperator;

  // The record value comes first and the condition's operand second. The order matters for this
  // and the other ordering operators: with value 3 and operand 5 the condition "<" holds, and with
  // the two swapped it would not.
  bool Evaluate(const Variant& value, const Variant& operand) const override;
  std::string DescriptionText() const override;
  std::string OperatorText() const override { return "<"; }
};

// Unlike "<", this also accepts a value equal to the operand: 5 passes "<= 5" but not "< 5".
class TlxFilterLessEqualOperator : public TlxFilterOperator {
 public:
  static constexpr TClass kClass{"TlxFilterLessEqualOperator", &TlxFilterOperator::kClass,
                                 &ConstructInstance<TlxFilterLessEqualOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterOperator::TlxFilterOperator;

  bool Evaluate(const Variant& value, const Variant& operand) const override;
  std::string DescriptionText() const override;
  std::string OperatorText() const override { return "<="; }
};

// Takes the expression text, display text and flags from the root unchanged, as the other ordering
// operators do.
class TlxFilterGreaterOperator : public TlxFilterOperator {
 public:
  static constexpr TClass kClass{"TlxFilterGreaterOperator", &TlxFilterOperator::kClass,
                                 &ConstructInstance<TlxFilterGreaterOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterOperator::TlxFilterOperator;

  bool Evaluate(const Variant& value, const Variant& operand) const override;
  std::string DescriptionText() const override;
  std::string OperatorText() const override { return ">"; }
};

// Includes the operand itself, so 5 passes ">= 5". Together with "<=" it gives closed limits,
// whereas the date ranges further down exclude their upper end.
class TlxFilterGreaterEqualOperator : public TlxFilterOperator {
 public:
  static constexpr TClass kClass{"TlxFilterGreaterEqualOperator", &TlxFilterOperator::kClass,
                                 &ConstructInstance<TlxFilterGreaterEqualOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterOperator::TlxFilterOperator;

  bool Evaluate(const Variant& value, const Variant& operand) const override;
  std::string DescriptionText() const override;
  std::string OperatorText() const override { return ">="; }
};

// Uses the root's ExpressionValueText and leaves WritesWholeExpression false; the negated form
// below changes both.
class TlxFilterLikeOperator : public TlxFilterOperator {
 public:
  static constexpr TClass kClass{"TlxFilterLikeOperator", &TlxFilterOperator::kClass,
                                 &ConstructInstance<TlxFilterLikeOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterOperator::TlxFilterOperator;

  void AdjustDisplayValue(std::string& text) const override;
  bool Evaluate(const Variant& value, const Variant& operand) const override;
  std::string DescriptionText() const override;
  std::string OperatorText() const override { return "LIKE"; }
};

// Inherits the handling of the display text from LIKE, so a pattern is adjusted for display in the
// same way whether or not the condition is negated.
class TlxFilterNotLikeOperator : public TlxFilterLikeOperator {
 public:
  static constexpr TClass kClass{"TlxFilterNotLikeOperator", &TlxFilterLikeOperator::kClass,
                                 &ConstructInstance<TlxFilterNotLikeOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterLikeOperator::TlxFilterLikeOperator;

  std::string ExpressionValueText(const Variant& operand) const override;
  bool Evaluate(const Variant& value, const Variant& operand) const override;
  std::string DescriptionText() const override;
  std::string OperatorText() const override { return "NOT LIKE"; }
  // Differs from plain LIKE, which keeps the root's false. This override and ExpressionValueText
  // above must agree on the form of the text.
  bool WritesWholeExpression() const override;
};

// The operand is one Variant holding a two-element array, not two arguments. That is why this
// class replaces the expression, display and custom value texts that the ordering operators leave
// at their defaults.
class TlxFilterBetweenOperator : public TlxFilterOperator {
 public:
  static constexpr TClass kClass{"TlxFilterBetweenOperator", &TlxFilterOperator::kClass,
                                 &ConstructInstance<TlxFilterBetweenOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterOperator::TlxFilterOperator;

  std::string ExpressionValueText(const Variant& operand) const override;
  void AdjustDisplayValue(std::string& text) const override;
  bool TryCustomValueText(const Variant& value, std::string& text) const override;
  bool Evaluate(const Variant& value, const Variant& operand) const override;
  std::string DescriptionText() const override;
  std::string OperatorText() const override { return "BETWEEN"; }
  bool HasDescription() const override { return true; }
  bool WritesWholeExpression() const override;
};

// Inherits the custom value text, the display adjustment and both flags, so a change to how
// BETWEEN presents its pair also changes NOT BETWEEN. Evaluation and expression text are
// overridden separately and need their own edits.
class TlxFilterNotBetweenOperator : public TlxFilterBetweenOperator {
 public:
  static constexpr TClass kClass{"TlxFilterNotBetweenOperator", &TlxFilterBetweenOperator::kClass,
                                 &ConstructInstance<TlxFilterNotBetweenOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterBetweenOperator::TlxFilterBetweenOperator;

  std::string ExpressionValueText(const Variant& operand) const override;
  bool Evaluate(const Variant& value, const Variant& operand) const override;
  std::string DescriptionText() const override;
  std::string OperatorText() const override { return "NOT BETWEEN"; }
};

// Mirrors the set of overrides of BETWEEN, but for an array of values instead of a fixed pair.
class TlxFilterInListOperator : public TlxFilterOperator {
 public:
  static constexpr TClass kClass{"TlxFilterInListOperator", &TlxFilterOperator::kClass,
                                 &ConstructInstance<TlxFilterInListOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterOperator::TlxFilterOperator;

  std::string ExpressionValueText(const Variant& operand) const override;
  void AdjustDisplayValue(std::string& text) const override;
  bool TryCustomValueText(const Variant& value, std::string& text) const override;
  bool Evaluate(const Variant& value, const Variant& operand) const override;
  std::string DescriptionText() const override;
  std::string OperatorText() const override { return "IN"; }
  bool HasDescription() const override { return true; }
  bool WritesWholeExpression() const override;
};

// Shares the list presentation and the flags of IN through inheritance; the evaluation, the
// expression text and the wording are its own.
class TlxFilterNotInListOperator : public TlxFilterInListOperator {
 public:
  static constexpr TClass kClass{"TlxFilterNotInListOperator", &TlxFilterInListOperator::kClass,
                                 &ConstructInstance<TlxFilterNotInListOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterInListOperator::TlxFilterInListOperator;

  std::string ExpressionValueText(const Variant& operand) const override;
  bool Evaluate(const Variant& value, const Variant& operand) const override;
  std::string DescriptionText() const override;
  std::string OperatorText() const override { return "NOT IN"; }
};

// The relative date kinds: a half-open range [Date1, Date2) computed from
// today when the criteria prepares its operators; 0 is an open bound.
class TlxFilterDateOperator : public TlxFilterOperator {
 public:
  // No factory is given, although the class has no pure virtual method left. A bare date operator
  // would have neither a rule for its range nor a description, so concrete subclasses supply both.
  static constexpr TClass kClass{"TlxFilterDateOperator", &TlxFilterOperator::kClass};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterOperator::TlxFilterOperator;

  std::string ExpressionValueText(const Variant& operand) const override;
  // The condition is fully named by its description and its operand is ignored, so no operand text
  // is left to show.
  void AdjustDisplayValue(std::string& text) const override { text.clear(); }
  // The start belongs to the range and the end does not. With bounds 100 and 101 a value of 100.75
  // is inside and 101 is outside, so times within the last day count without a need for an
  // end-of-day value.
  bool Evaluate(const Variant& value, const Variant& operand) const override;
  // Every concrete date class must override DescriptionText. The root's version calls
  // OperatorText, which would come straight back here, and the two would call each other without
  // end.
  std::string OperatorText() const override { return DescriptionText(); }
  bool WritesWholeExpression() const override { return true; }

  // Both bounds are meaningful only after Prepare. Before that they are 0, which reads as open on
  // both sides and not as an empty range.
  double Date1() const { return date1_; }
  double Date2() const { return date2_; }

 protected:
  // Replaces both bounds at once, so preparing again leaves nothing of an earlier range behind. It
  // neither checks nor swaps them; the caller must pass the start first.
  void SetRange(double date1, double date2) {
    date1_ = date1;
    date2_ = date2;
  }

 private:
  // As 0 stands for an open bound, a limit whose date value is exactly 0 cannot be expressed.
  double date1_ = 0;
  double date2_ = 0;
};

// Shares one Prepare among the 7, 14 and 30 day kinds, which differ only in DayCount and wording.
// Another day count needs a new subclass with those two overrides, its descriptor and a kind that
// maps to it.
class TlxFilterLastNDaysOperator : public TlxFilterDateOperator {
 public:
  static constexpr TClass kClass{"TlxFilterLastNDaysOperator", &TlxFilterDateOperator::kClass};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterDateOperator::TlxFilterDateOperator;
  void Prepare() override;
  // Being pure, this keeps the class abstract, which is why the descriptor above has no factory.
  virtual int DayCount() const = 0;
};

// The counterpart for ranges that look ahead, built in the same way: one shared Prepare, with the
// length supplied by the subclass.
class TlxFilterNextNDaysOperator : public TlxFilterDateOperator {
 public:
  static constexpr TClass kClass{"TlxFilterNextNDaysOperator", &TlxFilterDateOperator::kClass};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterDateOperator::TlxFilterDateOperator;
  void Prepare() override;
  virtual int DayCount() const = 0;
};

// Overrides Prepare directly, without a day count. The evaluation and the expression text come
// from the date base and work on the stored range.
class TlxFilterYesterdayOperator : public TlxFilterDateOperator {
 public:
  static constexpr TClass kClass{"TlxFilterYesterdayOperator", &TlxFilterDateOperator::kClass,
                                 &ConstructInstance<TlxFilterYesterdayOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterDateOperator::TlxFilterDateOperator;

  void Prepare() override;
  std::string DescriptionText() const override;
};

class TlxFilterTodayOperator : public TlxFilterDateOperator {
 public:
  static constexpr TClass kClass{"TlxFilterTodayOperator", &TlxFilterDateOperator::kClass,
                                 &ConstructInstance<TlxFilterTodayOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterDateOperator::TlxFilterDateOperator;

  void Prepare() override;
  std::string DescriptionText() const override;
};

class TlxFilterTomorrowOperator : public TlxFilterDateOperator {
 public:
  static constexpr TClass kClass{"TlxFilterTomorrowOperator", &TlxFilterDateOperator::kClass,
                                 &ConstructInstance<TlxFilterTomorrowOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterDateOperator::TlxFilterDateOperator;

  void Prepare() override;
  std::string DescriptionText() const override;
};

class TlxFilterLast7DaysOperator : public TlxFilterLastNDaysOperator {
 public:
  static constexpr TClass kClass{"TlxFilterLast7DaysOperator", &TlxFilterLastNDaysOperator::kClass,
                                 &ConstructInstance<TlxFilterLast7DaysOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterLastNDaysOperator::TlxFilterLastNDaysOperator;

  // A number of days, not an offset or a date. The subclass does no date arithmetic of its own.
  int DayCount() const override { return 7; }
  std::string DescriptionText() const override;
};

// A kind separate from the last 7 days, with its own Prepare instead of the shared day count. The
// two must not be merged just because a week has seven days.
class TlxFilterLastWeekOperator : public TlxFilterDateOperator {
 public:
  static constexpr TClass kClass{"TlxFilterLastWeekOperator", &TlxFilterDateOperator::kClass,
                                 &ConstructInstance<TlxFilterLastWeekOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterDateOperator::TlxFilterDateOperator;

  void Prepare() override;
  std::string DescriptionText() const override;
};

class TlxFilterLast14DaysOperator : public TlxFilterLastNDaysOperator {
 public:
  static constexpr TClass kClass{"TlxFilterLast14DaysOperator", &TlxFilterLastNDaysOperator::kClass,
                                 &ConstructInstance<TlxFilterLast14DaysOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterLastNDaysOperator::TlxFilterLastNDaysOperator;

  int DayCount() const override { return 14; }
  std::string DescriptionText() const override;
};

// Kept apart from the 14 day kind in the same way as the last week is from the 7 day kind.
class TlxFilterLastTwoWeeksOperator : public TlxFilterDateOperator {
 public:
  static constexpr TClass kClass{"TlxFilterLastTwoWeeksOperator", &TlxFilterDateOperator::kClass,
                                 &ConstructInstance<TlxFilterLastTwoWeeksOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterDateOperator::TlxFilterDateOperator;

  void Prepare() override;
  std::string DescriptionText() const override;
};

class TlxFilterLast30DaysOperator : public TlxFilterLastNDaysOperator {
 public:
  static constexpr TClass kClass{"TlxFilterLast30DaysOperator", &TlxFilterLastNDaysOperator::kClass,
                                 &ConstructInstance<TlxFilterLast30DaysOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterLastNDaysOperator::TlxFilterLastNDaysOperator;

  int DayCount() const override { return 30; }
  std::string DescriptionText() const override;
};

// A month has 28 to 31 days, so a fixed DayCount could not describe it; the range has to be worked
// out in Prepare.
class TlxFilterLastMonthOperator : public TlxFilterDateOperator {
 public:
  static constexpr TClass kClass{"TlxFilterLastMonthOperator", &TlxFilterDateOperator::kClass,
                                 &ConstructInstance<TlxFilterLastMonthOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterDateOperator::TlxFilterDateOperator;

  void Prepare() override;
  std::string DescriptionText() const override;
};

// Years have 365 or 366 days, which again calls for a Prepare of its own instead of a day count.
class TlxFilterLastYearOperator : public TlxFilterDateOperator {
 public:
  static constexpr TClass kClass{"TlxFilterLastYearOperator", &TlxFilterDateOperator::kClass,
                                 &ConstructInstance<TlxFilterLastYearOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterDateOperator::TlxFilterDateOperator;

  void Prepare() override;
  std::string DescriptionText() const override;
};

// A past without a limit needs a range with no start, which the base class expresses by a Date1 of
// 0.
class TlxFilterInPastOperator : public TlxFilterDateOperator {
 public:
  static constexpr TClass kClass{"TlxFilterInPastOperator", &TlxFilterDateOperator::kClass,
                                 &ConstructInstance<TlxFilterInPastOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterDateOperator::TlxFilterDateOperator;

  void Prepare() override;
  std::string DescriptionText() const override;
};

// Like the other calendar periods it is a direct subclass of the date base, so changes to the
// shared N-day Prepare do not affect it.
class TlxFilterThisWeekOperator : public TlxFilterDateOperator {
 public:
  static constexpr TClass kClass{"TlxFilterThisWeekOperator", &TlxFilterDateOperator::kClass,
                                 &ConstructInstance<TlxFilterThisWeekOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterDateOperator::TlxFilterDateOperator;

  void Prepare() override;
  std::string DescriptionText() const override;
};

class TlxFilterThisMonthOperator : public TlxFilterDateOperator {
 public:
  static constexpr TClass kClass{"TlxFilterThisMonthOperator", &TlxFilterDateOperator::kClass,
                                 &ConstructInstance<TlxFilterThisMonthOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterDateOperator::TlxFilterDateOperator;

  void Prepare() override;
  std::string DescriptionText() const override;
};

class TlxFilterThisYearOperator : public TlxFilterDateOperator {
 public:
  static constexpr TClass kClass{"TlxFilterThisYearOperator", &TlxFilterDateOperator::kClass,
                                 &ConstructInstance<TlxFilterThisYearOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterDateOperator::TlxFilterDateOperator;

  void Prepare() override;
  std::string DescriptionText() const override;
};

class TlxFilterNext7DaysOperator : public TlxFilterNextNDaysOperator {
 public:
  static constexpr TClass kClass{"TlxFilterNext7DaysOperator", &TlxFilterNextNDaysOperator::kClass,
                                 &ConstructInstance<TlxFilterNext7DaysOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterNextNDaysOperator::TlxFilterNextNDaysOperator;

  // Read through the virtual call of the next-N-days base; the last-7-days class has its own
  // separate 7.
  int DayCount() const override { return 7; }
  std::string DescriptionText() const override;
};

class TlxFilterNextWeekOperator : public TlxFilterDateOperator {
 public:
  static constexpr TClass kClass{"TlxFilterNextWeekOperator", &TlxFilterDateOperator::kClass,
                                 &ConstructInstance<TlxFilterNextWeekOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterDateOperator::TlxFilterDateOperator;

  void Prepare() override;
  std::string DescriptionText() const override;
};

class TlxFilterNext14DaysOperator : public TlxFilterNextNDaysOperator {
 public:
  static constexpr TClass kClass{"TlxFilterNext14DaysOperator", &TlxFilterNextNDaysOperator::kClass,
                                 &ConstructInstance<TlxFilterNext14DaysOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterNextNDaysOperator::TlxFilterNextNDaysOperator;

  int DayCount() const override { return 14; }
  std::string DescriptionText() const override;
};

// Does not derive from the next-week class, so a change to where a week begins must be made in the
// Prepare of each week kind or in code that they share.
class TlxFilterNextTwoWeeksOperator : public TlxFilterDateOperator {
 public:
  static constexpr TClass kClass{"TlxFilterNextTwoWeeksOperator", &TlxFilterDateOperator::kClass,
                                 &ConstructInstance<TlxFilterNextTwoWeeksOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterDateOperator::TlxFilterDateOperator;

  void Prepare() override;
  std::string DescriptionText() const override;
};

class TlxFilterNext30DaysOperator : public TlxFilterNextNDaysOperator {
 public:
  static constexpr TClass kClass{"TlxFilterNext30DaysOperator", &TlxFilterNextNDaysOperator::kClass,
                                 &ConstructInstance<TlxFilterNext30DaysOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterNextNDaysOperator::TlxFilterNextNDaysOperator;

  int DayCount() const override { return 30; }
  std::string DescriptionText() const override;
};

class TlxFilterNextMonthOperator : public TlxFilterDateOperator {
 public:
  static constexpr TClass kClass{"TlxFilterNextMonthOperator", &TlxFilterDateOperator::kClass,
                                 &ConstructInstance<TlxFilterNextMonthOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterDateOperator::TlxFilterDateOperator;

  void Prepare() override;
  std::string DescriptionText() const override;
};

class TlxFilterNextYearOperator : public TlxFilterDateOperator {
 public:
  static constexpr TClass kClass{"TlxFilterNextYearOperator", &TlxFilterDateOperator::kClass,
                                 &ConstructInstance<TlxFilterNextYearOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterDateOperator::TlxFilterDateOperator;

  void Prepare() override;
  std::string DescriptionText() const override;
};

// The mirror image of the past kind: a future without a limit needs a range with no end, which is
// a Date2 of 0.
class TlxFilterInFutureOperator : public TlxFilterDateOperator {
 public:
  static constexpr TClass kClass{"TlxFilterInFutureOperator", &TlxFilterDateOperator::kClass,
                                 &ConstructInstance<TlxFilterInFutureOperator>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxFilterDateOperator::TlxFilterDateOperator;

  void Prepare() override;
  std::string DescriptionText() const override;
};

// The class of the table for a kind (null outside 0..35).
const TClass* lxFilterOperatorClassOfKind(TlxFilterOperatorKind kind);
// Whether the last-N-days and next-N-days kinds include today (always true
// here).
bool lxIncludeTodayInRelativeDays();

// Captions of operands: "blank" for null, else the Variant's text; a pair
// as "a and b"; a list as "(a, b, c)".
std::string lxFilterValueToCaption(const Variant& value);
std::string lxFilterPairToCaption(const Variant& pair);
// The caption is for reading and does not go back through lxNextListToken, which splits at ";" and
// not at commas: "(1, 2, 3)" would come back as one token, parentheses included.
std::string lxFilterListToCaption(const Variant& array);
// The trimmed text from `position` up to the next ";" (or the end); the
// position moves past the ";".
std::string lxNextListToken(std::string_view text, size_t& position);
