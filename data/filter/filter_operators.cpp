#include "data/filter/filter_operators.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>

#include "data/storage/data_utils.h"
#include "data/storage/value_types.h"
#include "data/filter/filter_texts.h"
#include "data/filter/like_matcher.h"
#include "data/storage/variant_utils.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fmt_bcd.h"
#include "platform/rtl/format.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/text.h"

namespace {

std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    quoted += c;
    if (c == '\'')
      quoted += '\'';
  }
  quoted += '\'';
  return quoted;
}

// A number as an expression reads it whatever the user's locale: "." before
// the decimals, no group separators. A float takes the shortest text that
// reads back as the same value, so an equality test still matches. Other
// values (integers among them) are null when they need no such form.
std::optional<std::string> InvariantNumberText(const Variant& value) {
  const TVarType type = value.Type();
  if (type == varDouble || type == varSingle) {
    char digits[32];
    const auto [end, error] = type == varSingle
                                  ? std::to_chars(digits, digits + sizeof digits, static_cast<float>(value.AsDouble()))
                                  : std::to_chars(digits, digits + sizeof digits, value.AsDouble());
    if (error == std::errc())
      return std::string(digits, end);
  }
  if (type == varCurrency)
    return CurrToStr(value.AsCurrency(), EnglishFormatSettings());
  if (type == VarFMTBcd())
    return BcdToStr(value.AsBcd(), EnglishFormatSettings());
  return std::nullopt;
}

// The field name of the condition in expression form.
std::string FieldOf(const TlxFilterOperator& op) { return op.Criteria()->ItemFieldText(*op.CriteriaItem(), false); }

std::string NotWrapped(const std::string& text) { return "NOT (" + text + ")"; }

// The texts of a display value separated by ";".
std::vector<std::string> ListTokens(std::string_view text) {
  std::vector<std::string> tokens;
  size_t position = 0;
  while (position < text.size())
    tokens.push_back(lxNextListToken(text, position));
  return tokens;
}

Variant TextsAsArray(const std::vector<std::string>& texts) {
  Variant array = VarArrayCreate(0, static_cast<int32_t>(texts.size()) - 1, varVariant);
  for (size_t i = 0; i < texts.size(); ++i)
    array.Array().Put(static_cast<int32_t>(i), Variant(texts[i]));
  return array;
}

// The element of an operand array at a position counted from its low bound.
const Variant& Element(const Variant& operand, int32_t position) {
  const TVariantArray& items = operand.Array();
  return items.Get(items.LowBound() + position);
}

// Booleans order as the controller sorts them, False before True (the
// platform's Variant holds True as -1, which would put it first).
int Compare(const Variant& a, const Variant& b) {
  if (a.Type() == varBoolean && b.Type() == varBoolean)
    return static_cast<int>(a.AsBoolean()) - static_cast<int>(b.AsBoolean());
  return lxVariantCompareStrict(a, b);
}

// The pattern word of a LIKE operand: 1 begins, 2 ends, 3 contains, 0 plain.
int PatternKindOf(const TlxFilterOperator& op) {
  std::string text = VarToStr(op.CriteriaItem()->Value());
  return lxStripLikeWildcards(text, op.Criteria()->PercentWildcard());
}

bool ShowsDescriptions(const TlxFilterOperator& op) { return op.Criteria()->HasOption(fcoShowOperatorDescription); }

bool IsNullForCriteria(const TlxFilterOperator& op, const Variant& value) { return op.Criteria()->IsNullValue(value); }

}  // namespace

namespace {

// A value a condition can compare with: no array, and no number or date
// that has no text (NaN, infinite, a date outside the calendar).
bool IsUsableScalar(const Variant& value) {
  if (value.IsArray())
    return false;
  switch (value.Type()) {
    case varSingle:
    case varDouble:
      return std::isfinite(value.RealBits());
    case varDate:
      return IsValidDateTime(value.RealBits());
    default:
      return true;
  }
}

bool IsArrayOfUsableScalars(const Variant& value) {
  if (!value.IsArray() || VarArrayDimCount(value) != 1)
    return false;
  const TVariantArray& items = value.Array();
  for (int32_t i = items.LowBound(); i <= items.HighBound(); ++i)
    if (!IsUsableScalar(items.Get(i)))
      return false;
  return true;
}

}  // namespace

bool lxFilterOperandFitsKind(TlxFilterOperatorKind kind, const Variant& operand) {
  switch (kind) {
    case fokEqual:
    case fokNotEqual:
      // An equality over several fields compares an array.
      return IsUsableScalar(operand) || IsArrayOfUsableScalars(operand);
    case fokBetween:
    case fokNotBetween:
      return IsArrayOfUsableScalars(operand) && VarArrayHighBound(operand) - VarArrayLowBound(operand) == 1;
    case fokInList:
    case fokNotInList:
      return IsArrayOfUsableScalars(operand);
    default:
      // The comparisons and LIKE take one value; the date and null kinds
      // ignore theirs, which still has to be one that reads back as text.
      return IsUsableScalar(operand);
  }
}

namespace {

// A value of the type: the Variant comparison converts a text by the type
// of the other side, never by its value, so one value answers for all of
// them. None for text columns and the Variant type, whose records decide
// value by value how an operand compares.
std::optional<Variant> ValueOfType(const TlxValueType& value_type) {
  const TVarType type = value_type.VariantType();
  if (type == varVariant || value_type.IsTextType())
    return std::nullopt;
  for (const Variant& zero : {Variant(int32_t{0}), Variant::FromDate(0)}) {
    try {
      return VarAsType(zero, type);
    } catch (const EVariantError&) {
      // A type that no number becomes: try a date.
    }
  }
  return std::nullopt;
}

// The comparison's own answer, or false where it raises.
bool Compares(const Variant& a, const Variant& b, int& result) {
  try {
    result = lxVariantCompareStrict(a, b);
    return true;
  } catch (const EVariantError&) {
    return false;
  }
}

// The operand as a condition on the type keeps it (see lxAdmitFilterOperand);
// none when it cannot be compared with the type's values.
std::optional<Variant> AdmittedScalar(const TlxValueType& value_type, const Variant& operand) {
  const std::optional<Variant> value_of_type = ValueOfType(value_type);
  if (!value_of_type || operand.IsNull() || operand.IsEmpty())
    return operand;
  int order = 0;
  if (!Compares(*value_of_type, operand, order))
    return std::nullopt;
  // A text against numbers or dates is converted by every comparison in
  // the same way; converted once here it compares the same. A Boolean
  // stays: the filter orders two Booleans otherwise than a Boolean and a
  // text.
  if (operand.IsText() && value_of_type->Type() != varBoolean) {
    Variant converted = operand;
    if (value_type.AcceptsVariant(converted) && Compares(converted, operand, order) && order == 0)
      return converted;
  }
  return operand;
}

}  // namespace

bool lxAdmitFilterOperand(TlxFilterOperatorKind kind, const TlxValueType& value_type, Variant& operand) {
  if (kind == fokLike || kind == fokNotLike || kind > fokNotInList)
    return true;
  if (!operand.IsArray()) {
    std::optional<Variant> admitted = AdmittedScalar(value_type, operand);
    if (!admitted)
      return false;
    operand = std::move(*admitted);
    return true;
  }
  if (kind == fokEqual || kind == fokNotEqual)
    return true;
  // A copy takes the elements, so a list that fails leaves the operand whole.
  Variant admitted_list = operand;
  TVariantArray& items = admitted_list.Array();
  for (int32_t i = items.LowBound(); i <= items.HighBound(); ++i) {
    std::optional<Variant> admitted = AdmittedScalar(value_type, items.Get(i));
    if (!admitted)
      return false;
    items.Put(i, *admitted);
  }
  operand = std::move(admitted_list);
  return true;
}

// TlxFilterOperator

TlxFilterCriteria* TlxFilterOperator::Criteria() const { return criteria_item_->OwningCriteria(); }

std::string TlxFilterOperator::ExpressionValueText(const Variant& operand) const { return ValueToFilterText(operand); }

std::string TlxFilterOperator::ValueToFilterText(const Variant& value) const {
  std::string text;
  if (TryCustomValueText(value, text))
    return text;
  const TlxFilterCriteria& criteria = *Criteria();
  if (value.IsText())
    text = Quoted(value.AsString());
  else if (value.IsNull())
    text = "NULL";
  else if (value.Type() == varBoolean)
    text = criteria.ValueToText(value);
  else if (lxVariantIsDateTime(value))
    text = "'" + criteria.DateValueToText(value) + "'";
  else if (std::optional<std::string> number = InvariantNumberText(value))
    text = std::move(*number);
  else
    text = VarToStr(value);
  criteria.DoFormatFilterTextValue(*criteria_item_, value, text);
  return text;
}

void TlxFilterOperator::AdjustDisplayValue(std::string&) const {}

bool TlxFilterOperator::TryCustomValueText(const Variant&, std::string&) const { return false; }

// Equality

std::string TlxFilterEqualOperator::ExpressionValueText(const Variant& operand) const {
  if (!operand.IsArray())
    return ValueToFilterText(operand);
  // A condition over several fields: "F1;F2" pairs with [a, b].
  const std::string fields = FieldOf(*this);
  size_t position = 0;
  std::string text;
  const TVariantArray& items = operand.Array();
  for (int32_t i = items.LowBound(); i <= items.HighBound(); ++i) {
    if (!text.empty())
      text += " AND ";
    text += "(" + lxNextListToken(fields, position) + " = " + ValueToFilterText(items.Get(i)) + ")";
  }
  return text;
}

bool TlxFilterEqualOperator::Evaluate(const Variant& value, const Variant& operand) const {
  return Compare(value, operand) == 0;
}

std::string TlxFilterEqualOperator::DescriptionText() const { return lxGetFilterResString(lxSFilterOperatorEqual); }

bool TlxFilterEqualOperator::WritesWholeExpression() const { return CriteriaItem()->Value().IsArray(); }

std::string TlxFilterNotEqualOperator::ExpressionValueText(const Variant& operand) const {
  return NotWrapped(TlxFilterEqualOperator::ExpressionValueText(operand));
}

bool TlxFilterNotEqualOperator::Evaluate(const Variant& value, const Variant& operand) const {
  return !TlxFilterEqualOperator::Evaluate(value, operand);
}

std::string TlxFilterNotEqualOperator::DescriptionText() const {
  return lxGetFilterResString(lxSFilterOperatorNotEqual);
}

// Null tests

void TlxFilterNullOperator::AdjustDisplayValue(std::string& text) const {
  if (ShowsDescriptions(*this))
    text.clear();
}

bool TlxFilterNullOperator::Evaluate(const Variant& value, const Variant&) const {
  return IsNullForCriteria(*this, value);
}

std::string TlxFilterNullOperator::DescriptionText() const { return lxGetFilterResString(lxSFilterOperatorIsNull); }

bool TlxFilterNotNullOperator::Evaluate(const Variant& value, const Variant&) const {
  return !IsNullForCriteria(*this, value);
}

std::string TlxFilterNotNullOperator::DescriptionText() const {
  return lxGetFilterResString(lxSFilterOperatorIsNotNull);
}

// Order

bool TlxFilterLessOperator::Evaluate(const Variant& value, const Variant& operand) const {
  return Compare(value, operand) < 0;
}
std::string TlxFilterLessOperator::DescriptionText() const { return lxGetFilterResString(lxSFilterOperatorLess); }

bool TlxFilterLessEqualOperator::Evaluate(const Variant& value, const Variant& operand) const {
  return Compare(value, operand) <= 0;
}
std::string TlxFilterLessEqualOperator::DescriptionText() const {
  return lxGetFilterResString(lxSFilterOperatorLessEqual);
}

bool TlxFilterGreaterOperator::Evaluate(const Variant& value, const Variant& operand) const {
  return Compare(value, operand) > 0;
}
std::string TlxFilterGreaterOperator::DescriptionText() const { return lxGetFilterResString(lxSFilterOperatorGreater); }

bool TlxFilterGreaterEqualOperator::Evaluate(const Variant& value, const Variant& operand) const {
  return Compare(value, operand) >= 0;
}
std::string TlxFilterGreaterEqualOperator::DescriptionText() const {
  return lxGetFilterResString(lxSFilterOperatorGreaterEqual);
}

// LIKE

void TlxFilterLikeOperator::AdjustDisplayValue(std::string& text) const {
  if (ShowsDescriptions(*this))
    lxStripLikeWildcards(text, Criteria()->PercentWildcard());
}

bool TlxFilterLikeOperator::Evaluate(const Variant& value, const Variant& operand) const {
  const TlxFilterCriteria& criteria = *Criteria();
  return lxMatchLikePattern(VarToStr(value), VarToStr(operand), criteria.PercentWildcard(),
                            criteria.UnderscoreWildcard());
}

std::string TlxFilterLikeOperator::DescriptionText() const {
  switch (PatternKindOf(*this)) {
    case 1:
      return lxGetFilterResString(lxSFilterOperatorBeginsWith);
    case 2:
      return lxGetFilterResString(lxSFilterOperatorEndsWith);
    case 3:
      return lxGetFilterResString(lxSFilterOperatorContains);
    default:
      return lxGetFilterResString(lxSFilterOperatorLike);
  }
}

std::string TlxFilterNotLikeOperator::ExpressionValueText(const Variant& operand) const {
  return " NOT (" + FieldOf(*this) + " LIKE " + ValueToFilterText(operand) + ")";
}

bool TlxFilterNotLikeOperator::Evaluate(const Variant& value, const Variant& operand) const {
  return !TlxFilterLikeOperator::Evaluate(value, operand);
}

std::string TlxFilterNotLikeOperator::DescriptionText() const {
  switch (PatternKindOf(*this)) {
    case 1:
      return lxGetFilterResString(lxSFilterOperatorDoesNotBeginWith);
    case 2:
      return lxGetFilterResString(lxSFilterOperatorDoesNotEndWith);
    case 3:
      return lxGetFilterResString(lxSFilterOperatorDoesNotContain);
    default:
      return lxGetFilterResString(lxSFilterOperatorNotLike);
  }
}

bool TlxFilterNotLikeOperator::WritesWholeExpression() const { return Criteria()->TranslateLike(); }

// BETWEEN

std::string TlxFilterBetweenOperator::ExpressionValueText(const Variant& operand) const {
  const std::string field = FieldOf(*this);
  return "(" + field + " >= " + ValueToFilterText(Element(operand, 0)) + ") AND (" + field +
         " <= " + ValueToFilterText(Element(operand, 1)) + ")";
}

void TlxFilterBetweenOperator::AdjustDisplayValue(std::string& text) const {
  std::vector<std::string> texts = ListTokens(text);
  texts.resize(2);
  text = lxFilterPairToCaption(TextsAsArray(texts));
}

bool TlxFilterBetweenOperator::TryCustomValueText(const Variant& value, std::string& text) const {
  if (!value.IsArray() || value.Array().Count() < 2)
    return false;
  text = ValueToFilterText(Element(value, 0)) + " AND " + ValueToFilterText(Element(value, 1));
  return true;
}

bool TlxFilterBetweenOperator::Evaluate(const Variant& value, const Variant& operand) const {
  return Compare(Element(operand, 0), value) <= 0 && Compare(value, Element(operand, 1)) <= 0;
}

std::string TlxFilterBetweenOperator::DescriptionText() const { return lxGetFilterResString(lxSFilterOperatorBetween); }

bool TlxFilterBetweenOperator::WritesWholeExpression() const { return Criteria()->TranslateBetween(); }

std::string TlxFilterNotBetweenOperator::ExpressionValueText(const Variant& operand) const {
  return NotWrapped(TlxFilterBetweenOperator::ExpressionValueText(operand));
}

bool TlxFilterNotBetweenOperator::Evaluate(const Variant& value, const Variant& operand) const {
  return !TlxFilterBetweenOperator::Evaluate(value, operand);
}

std::string TlxFilterNotBetweenOperator::DescriptionText() const {
  return lxGetFilterResString(lxSFilterOperatorNotBetween);
}

// IN

std::string TlxFilterInListOperator::ExpressionValueText(const Variant& operand) const {
  const std::string field = FieldOf(*this);
  std::string text;
  const TVariantArray& items = operand.Array();
  for (int32_t i = items.LowBound(); i <= items.HighBound(); ++i) {
    if (!text.empty())
      text += " OR ";
    text += "(" + field + " = " + ValueToFilterText(items.Get(i)) + ")";
  }
  return text;
}

void TlxFilterInListOperator::AdjustDisplayValue(std::string& text) const {
  text = lxFilterListToCaption(TextsAsArray(ListTokens(text)));
}

bool TlxFilterInListOperator::TryCustomValueText(const Variant& value, std::string& text) const {
  if (!value.IsArray())
    return false;
  text = "(";
  const TVariantArray& items = value.Array();
  for (int32_t i = items.LowBound(); i <= items.HighBound(); ++i) {
    if (i > items.LowBound())
      text += ", ";
    text += ValueToFilterText(items.Get(i));
  }
  text += ")";
  return true;
}

bool TlxFilterInListOperator::Evaluate(const Variant& value, const Variant& operand) const {
  const TVariantArray& items = operand.Array();
  for (int32_t i = items.LowBound(); i <= items.HighBound(); ++i)
    if (VarCompare(items.Get(i), value) == 0)
      return true;
  return false;
}

std::string TlxFilterInListOperator::DescriptionText() const { return lxGetFilterResString(lxSFilterOperatorInList); }

bool TlxFilterInListOperator::WritesWholeExpression() const { return Criteria()->TranslateIn(); }

std::string TlxFilterNotInListOperator::ExpressionValueText(const Variant& operand) const {
  return NotWrapped(TlxFilterInListOperator::ExpressionValueText(operand));
}

bool TlxFilterNotInListOperator::Evaluate(const Variant& value, const Variant& operand) const {
  return !TlxFilterInListOperator::Evaluate(value, operand);
}

std::string TlxFilterNotInListOperator::DescriptionText() const {
  return lxGetFilterResString(lxSFilterOperatorNotInList);
}

// Helpers

bool lxIncludeTodayInRelativeDays() { return true; }

std::string lxFilterValueToCaption(const Variant& value) {
  if (value.IsNull())
    return lxGetFilterResString(lxSFilterBlankCaption);
  return VarToStr(value);
}

std::string lxFilterPairToCaption(const Variant& pair) {
  return lxFilterValueToCaption(Element(pair, 0)) + " " + lxGetFilterResString(lxSFilterAndCaption) + " " +
         lxFilterValueToCaption(Element(pair, 1));
}

std::string lxFilterListToCaption(const Variant& array) {
  std::string text = "(";
  const TVariantArray& items = array.Array();
  for (int32_t i = items.LowBound(); i <= items.HighBound(); ++i) {
    if (i > items.LowBound())
      text += ", ";
    text += lxFilterValueToCaption(items.Get(i));
  }
  return text + ")";
}

std::string lxNextListToken(std::string_view text, size_t& position) {
  if (position >= text.size())
    return {};
  const size_t end = text.find(';', position);
  const std::string_view token =
      text.substr(position, end == std::string_view::npos ? std::string_view::npos : end - position);
  position = end == std::string_view::npos ? text.size() : end + 1;
  return std::string(TrimBlanks(token));
}
