/*
 * Flattens a criteria's condition tree into nodes and evaluates them against records, reading
 * stored values directly where it can. The constructor walks the tree and prepares a test for each
 * condition whose field type, operator and operand allow a plain comparison. Evaluate then
 * combines the answers of a list's children, and EvaluateCondition runs the prepared test or asks
 * the criteria. A node has a direct test exactly when its Column is set. Operands are taken at
 * construction, so a scan built before a change of the criteria does not reflect it.
 */
#include "data/controller/data_filter_scan.h"

#include <algorithm>
#include <typeinfo>

#include "data/controller/data_controller.h"
#include "data/controller/data_controller_compare_keys.h"
#include "data/filter/filter_operators.h"
#include "data/filter/like_matcher.h"
#include "data/storage/text_cell.h"
#include "platform/rtl/text.h"

namespace {

// Matches the exact class and no descendant, since a derived operator may compare in its own way
// and must go through the criteria.
template <class Operator>
bool Is(const TlxFilterOperator& op) {
  return typeid(op) == typeid(Operator);
}

// The orders an operator of the comparison family accepts; 0 for others.
uint8_t AcceptedOrders(const TlxFilterOperator& op, uint8_t less, uint8_t equal, uint8_t greater) {
  // Each operator becomes the set of orders it accepts. Less-or-equal yields less and equal, so 5
  // against an operand of 7 passes and 9 does not.
  if (Is<TlxFilterEqualOperator>(op))
    return equal;
  if (Is<TlxFilterNotEqualOperator>(op))
    return less | greater;
  if (Is<TlxFilterLessOperator>(op))
    return less;
  if (Is<TlxFilterLessEqualOperator>(op))
    return less | equal;
  if (Is<TlxFilterGreaterOperator>(op))
    return greater;
  if (Is<TlxFilterGreaterEqualOperator>(op))
    return greater | equal;
  return 0;
}

int Order(bool a, bool b) { return static_cast<int>(a) - static_cast<int>(b); }

// Compares instead of subtracting, as the difference of two 64-bit integers can overflow.
template <class T>
int Order(T a, T b) {
  return (a > b) - (a < b);
}

// The text of a non-null text cell is empty.
bool IsEmptyText(TlxDataFilterScanStored stored, const uint8_t* data) {
  // The caller has already made sure that the cell's pointer is not null.
  if (stored == TlxDataFilterScanStored::kWideText)
    return TlxTextCell<char16_t>::At(data)->Text().empty();
  return TlxTextCell<char>::At(data)->Text().empty();
}

}  // namespace

TlxDataFilterScan::TlxDataFilterScan(TlxDataFilterCriteria& criteria) : criteria_(criteria) {
  const TlxCustomDataController& controller = criteria.DataController();
  // Descendants may read or normalise values their own way.
  direct_reads_allowed_ = typeid(criteria) == typeid(TlxDataFilterCriteria) && controller.ReadsStoredValuesDirectly() &&
                          !controller.IsProviderMode() && !controller.IsGridMode();
  soft_null_ = criteria.HasOption(fcoSoftNull);
  // The root list becomes node 0, because AddList takes its slot before it visits the children.
  AddList(criteria.Root());
}

int32_t TlxDataFilterScan::AddList(const TlxFilterCriteriaItemList& list) {
  const auto index = static_cast<int32_t>(nodes_.size());
  // This reference is valid only until a child is added, as growing nodes_ can move the nodes;
  // that is why the node is looked up again by index after the loop.
  TNode& node = nodes_.emplace_back();
  node.Test = TTest::kList;
  node.Kind = list.BoolOperatorKind();
  // Nested lists append their own runs to children_ during the recursion, so this list's indexes
  // are gathered apart and added as one unbroken run. For a root of A, (B, C), D the nodes are
  // numbered 0 to 5 in visiting order, children_ is 3, 4, 1, 2, 5, and the root's run starts at 2
  // with three entries.
  std::vector<int32_t> children;
  for (int32_t i = 0; i < list.ItemCount(); ++i) {
    TlxCustomFilterCriteriaItem* child = list.ItemAt(i);
    children.push_back(child->IsList() ? AddList(static_cast<TlxFilterCriteriaItemList&>(*child))
                                       : AddCondition(static_cast<TlxFilterCriteriaItem&>(*child)));
  }
  TNode& added = nodes_[static_cast<size_t>(index)];
  added.FirstChild = static_cast<int32_t>(children_.size());
  added.ChildCount = static_cast<int32_t>(children.size());
  // Also true for an empty list, which has nothing to evaluate.
  added.CannotRaise = std::all_of(children.begin(), children.end(),
                                  [this](int32_t child) { return nodes_[static_cast<size_t>(child)].CannotRaise; });
  children_.insert(children_.end(), children.begin(), children.end());
  return index;
}

int32_t TlxDataFilterScan::AddCondition(TlxFilterCriteriaItem& condition) {
  TNode node;
  node.Condition = &condition;
  if (direct_reads_allowed_)
    PrepareDirectTest(node);
  nodes_.push_back(std::move(node));
  return static_cast<int32_t>(nodes_.size()) - 1;
}

// Each early return leaves Column unset, which sends the condition to the criteria for every
// record. Values already written to the node then have no effect.
void TlxDataFilterScan::PrepareDirectTest(TNode& node) {
  TlxFilterCriteriaItem& condition = *node.Condition;
  // A derived condition may supply record values of its own, which a read from the storage would
  // bypass.
  if (typeid(condition) != typeid(TlxDataFilterCriteriaItem))
    return;
  const TlxCustomDataField* field = static_cast<TlxDataFilterCriteriaItem&>(condition).Field();
  const TlxValueDef* def = field != nullptr ? field->ValueDef() : nullptr;
  if (def == nullptr)
    return;
  const TlxValueTypeClass type = def->ValueTypeClass();
  if (type == lxValueTypeClass<TlxSmallintValueType>())
    node.Stored = TlxDataFilterScanStored::kInteger16;
  else if (type == lxValueTypeClass<TlxIntegerValueType>())
    node.Stored = TlxDataFilterScanStored::kInteger32;
  else if (type == lxValueTypeClass<TlxWordValueType>())
    node.Stored = TlxDataFilterScanStored::kWord;
  else if (type == lxValueTypeClass<TlxLargeIntValueType>())
    node.Stored = TlxDataFilterScanStored::kInteger64;
  else if (type == lxValueTypeClass<TlxFloatValueType>() || type == lxValueTypeClass<TlxDateTimeValueType>())
    node.Stored = TlxDataFilterScanStored::kReal;
  else if (type == lxValueTypeClass<TlxCurrencyValueType>())
    node.Stored = TlxDataFilterScanStored::kCurrency;
  else if (type == lxValueTypeClass<TlxBooleanValueType>())
    node.Stored = TlxDataFilterScanStored::kBoolean;
  else if (type == lxValueTypeClass<TlxStringValueType>())
    node.Stored = TlxDataFilterScanStored::kText;
  else if (type == lxValueTypeClass<TlxWideStringValueType>())
    node.Stored = TlxDataFilterScanStored::kWideText;
  else
    return;
  Variant operand;
  try {
    operand = criteria_.NormalizeValue(condition.Value());
    // The answer for null depends on the condition alone, so it is worked out once here and reused
    // for each record without a value.
    node.NullAnswer = criteria_.EvaluateConditionOn(condition, Variant::Null());
    node.NullAnswerKnown = true;
  } catch (const std::exception&) {
    // An operand that raises is left to the criteria, so the error appears when a record is
    // evaluated and not while the scan is built.
    return;
  }
  const TlxFilterOperator& op = condition.Operator();
  const bool text = node.Stored == TlxDataFilterScanStored::kText || node.Stored == TlxDataFilterScanStored::kWideText;
  if (Is<TlxFilterNullOperator>(op) || Is<TlxFilterNotNullOperator>(op)) {
    // A stored value is no null, unless an empty text counts as one.
    if (text && criteria_.HasOption(fcoSoftNull))
      return;
    node.Test = TTest::kNullTest;
    node.Negated = Is<TlxFilterNotNullOperator>(op);
  } else if (Is<TlxFilterLikeOperator>(op) || Is<TlxFilterNotLikeOperator>(op)) {
    // The direct pattern test compares bytes of 8-bit text, which does not fit wide text or
    // case-insensitive matching.
    if (node.Stored != TlxDataFilterScanStored::kText || criteria_.HasOption(fcoCaseInsensitive))
      return;
    try {
      node.Pattern = VarToStr(operand);
    } catch (const EVariantError&) {
      return;
    }
    node.Test = TTest::kLike;
    node.Negated = Is<TlxFilterNotLikeOperator>(op);
    node.SimpleLike = SimpleLikeOf(node.Pattern, criteria_.PercentWildcard(), criteria_.UnderscoreWildcard());
  } else if (!PrepareOperands(node, op, operand)) {
    return;
  }
  // Set last, because a Column marks the node as ready for direct reading.
  node.Column.emplace(criteria_.DataController().DataStorage(), *def);
  // A direct test falls back on the criteria only for an empty text that
  // counts as null, whose comparison with a text operand cannot raise.
  node.CannotRaise = true;
}

bool TlxDataFilterScan::PrepareOperands(TNode& node, const TlxFilterOperator& op, const Variant& operand) {
  // Turns a one-dimensional array operand into scalars. A negative wanted accepts any number of
  // elements; otherwise the count must match, so bounds 0 to 1 satisfy a wanted of 2. One element
  // that ScalarOf refuses sends the whole condition to the criteria.
  const auto scalars_of = [&](int32_t wanted) {
    if (!operand.IsArray() || VarArrayDimCount(operand) != 1)
      return false;
    const TVariantArray& items = operand.Array();
    if (wanted >= 0 && items.HighBound() - items.LowBound() + 1 != wanted)
      return false;
    for (int32_t i = items.LowBound(); i <= items.HighBound(); ++i)
      if (!ScalarOf(items.Get(i), node.Stored, node.Values.emplace_back()))
        return false;
    return true;
  };
  if (const uint8_t accepted = AcceptedOrders(op, kLess, kEqual, kGreater); accepted != 0) {
    if (operand.IsArray() || !ScalarOf(operand, node.Stored, node.Values.emplace_back()))
      return false;
    node.Test = TTest::kOrder;
    node.Accepted = accepted;
    node.BooleanOrder = true;
    return true;
  }
  if (Is<TlxFilterBetweenOperator>(op) || Is<TlxFilterNotBetweenOperator>(op)) {
    if (!scalars_of(2))
      return false;
    node.Test = TTest::kRange;
    node.Negated = Is<TlxFilterNotBetweenOperator>(op);
    node.BooleanOrder = true;
    return true;
  }
  if (Is<TlxFilterInListOperator>(op) || Is<TlxFilterNotInListOperator>(op)) {
    // An empty array is accepted: the in-list test then finds nothing, and its negated form
    // accepts each stored value.
    if (!scalars_of(-1))
      return false;
    node.Test = TTest::kInList;
    node.Negated = Is<TlxFilterNotInListOperator>(op);
    return true;
  }
  return false;
}

// Only operands whose comparison with every stored value of the column is
// plain: numbers (Booleans and dates among them) against a number column,
// 8-bit texts compared by bytes against an 8-bit text column.
bool TlxDataFilterScan::ScalarOf(const Variant& value, TlxDataFilterScanStored stored, TScalar& scalar) {
  if (stored == TlxDataFilterScanStored::kWideText)
    return false;
  if (stored == TlxDataFilterScanStored::kText) {
    if (value.Type() != varString || criteria_.HasOption(fcoCaseInsensitive))
      return false;
    scalar.IsText = true;
    // The scalar takes its text from the entry in operand_texts_ and not from the variant, which
    // is gone once the scan is prepared.
    scalar.Text = operand_texts_.emplace_back(value.TextView());
    return true;
  }
  switch (value.NumericKind()) {
    case Variant::Kind::kInteger:
      scalar.IsInteger = true;
      scalar.Integer = value.IntegerBits();
      // Booleans travel as integers, with the flag kept so that Compare can order them as
      // Booleans.
      scalar.IsBoolean = value.Type() == varBoolean;
      return true;
    case Variant::Kind::kReal:
      scalar.Real = value.RealBits();
      return true;
    case Variant::Kind::kOther:
      break;
  }
  return false;
}

bool TlxDataFilterScan::Evaluate(int32_t node_index, int32_t record) {
  const TNode& node = nodes_[static_cast<size_t>(node_index)];
  if (node.Test != TTest::kList)
    return EvaluateCondition(node, record);
  // As the criteria: every child is evaluated, no short-circuit, unless
  // the answer is settled and evaluating the child cannot raise.
  bool result = true;
  for (int32_t i = 0; i < node.ChildCount; ++i) {
    const int32_t child = children_[static_cast<size_t>(node.FirstChild + i)];
    // True settles an or and a not-and, false settles an and and a not-or. A child that might
    // raise is evaluated even then, so its error is not lost.
    if (i > 0 && result == (node.Kind == fbkOr || node.Kind == fbkNotAnd) &&
        nodes_[static_cast<size_t>(child)].CannotRaise)
      continue;
    const bool value = Evaluate(child, record);
    if (i == 0) {
      // The first child sets the starting value, negated for the two negated kinds. With children
      // true and false, not-and gives true and not-or gives false. A list without children keeps
      // the initial true.
      result = (node.Kind == fbkAnd || node.Kind == fbkOr) ? value : !value;
      continue;
    }
    switch (node.Kind) {
      case fbkAnd:
        result = result && value;
        break;
      case fbkOr:
        result = result || value;
        break;
      case fbkNotAnd:
        result = result || !value;
        break;
      case fbkNotOr:
        result = result && !value;
        break;
    }
  }
  return result;
}

// The data must belong to a non-null value. The integer flag is set up front, and the real and
// text cases take it back.
TlxDataFilterScan::TScalar TlxDataFilterScan::StoredScalar(TlxDataFilterScanStored stored, const uint8_t* data) {
  TScalar scalar;
  scalar.IsInteger = true;
  switch (stored) {
    case TlxDataFilterScanStored::kInteger16:
      scalar.Integer = lxLoadUnaligned<int16_t>(data);
      break;
    case TlxDataFilterScanStored::kInteger32:
      scalar.Integer = lxLoadUnaligned<int32_t>(data);
      break;
    case TlxDataFilterScanStored::kWord:
      // Read as unsigned, so a stored 65535 stays 65535 and does not become -1.
      scalar.Integer = lxLoadUnaligned<uint16_t>(data);
      break;
    case TlxDataFilterScanStored::kInteger64:
      scalar.Integer = lxLoadUnaligned<int64_t>(data);
      break;
    case TlxDataFilterScanStored::kBoolean:
      // As the platform's Variant holds it: True is -1.
      scalar.IsBoolean = true;
      scalar.Integer = *data != 0 ? -1 : 0;
      break;
    case TlxDataFilterScanStored::kReal:
      scalar.IsInteger = false;
      scalar.Real = lxLoadUnaligned<double>(data);
      break;
    case TlxDataFilterScanStored::kCurrency:
      // The criteria compares currency as a double.
      scalar.IsInteger = false;
      scalar.Real = Currency::FromRaw(lxLoadUnaligned<int64_t>(data)).ToDouble();
      break;
    case TlxDataFilterScanStored::kText:
      scalar.IsInteger = false;
      scalar.IsText = true;
      scalar.Text = TlxTextCell<char>::At(data)->Text();
      break;
    case TlxDataFilterScanStored::kWideText:
      // Only null tests read a wide text column, and they never get here.
      scalar.IsInteger = false;
      break;
  }
  return scalar;
}

// The order the criteria's comparison gives, for a value and an operand
// that ScalarOf accepted for the column.
int TlxDataFilterScan::Compare(const TNode& node, const TScalar& value, const TScalar& operand, bool boolean_order) {
  if (node.Stored == TlxDataFilterScanStored::kText)
    return Order(value.Text.compare(operand.Text), 0);
  // As numbers True (-1) would sort below False (0); here False comes first. In-list tests ask
  // only for equality and pass false.
  if (boolean_order && value.IsBoolean && operand.IsBoolean)
    return Order(value.Integer != 0, operand.Integer != 0);
  // Differing doubles settle the order, since rounding an integer to a double never reverses it.
  // Equal doubles do not prove equal values: 9007199254740993 and 9007199254740992 both convert to
  // the latter, so the exact comparisons below decide.
  const double left = value.IsInteger ? static_cast<double>(value.Integer) : value.Real;
  const double right = operand.IsInteger ? static_cast<double>(operand.Integer) : operand.Real;
  if (left < right)
    return -1;
  if (left > right)
    return 1;
  if (value.IsInteger && operand.IsInteger)
    return Order(value.Integer, operand.Integer);
  if (value.IsInteger)
    return CompareIntegerWithReal(value.Integer, operand.Real);
  // The helper takes the integer first, so the sides are swapped and the sign is turned back.
  if (operand.IsInteger)
    return -CompareIntegerWithReal(operand.Integer, value.Real);
  // Reached for equal reals and also when one is not a number, as both tests above are then false.
  return CompareReals(value.Real, operand.Real);
}

bool TlxDataFilterScan::EvaluateCondition(const TNode& node, int32_t record) {
  if (!node.Column)
    return criteria_.EvaluateCondition(*node.Condition, record);
  const uint8_t* data = node.Column->DataAt(record);
  // A text cell may be missing, which reads as null.
  const bool text = node.Stored == TlxDataFilterScanStored::kText || node.Stored == TlxDataFilterScanStored::kWideText;
  // A text cell holds a pointer, so the record can have data while that pointer is null. This must
  // be checked before anything reads the text.
  if (data == nullptr || (text && lxLoadUnaligned<const void*>(data) == nullptr))
    return node.NullAnswerKnown ? node.NullAnswer : criteria_.EvaluateCondition(*node.Condition, record);
  // An empty text may count as null for the criteria.
  if (text && soft_null_ && IsEmptyText(node.Stored, data))
    return criteria_.EvaluateCondition(*node.Condition, record);
  // The value is known to be present here, so is-null answers false and is-not-null answers true,
  // which is just the Negated flag.
  if (node.Test == TTest::kNullTest)
    return node.Negated;
  const TScalar value = StoredScalar(node.Stored, data);
  switch (node.Test) {
    case TTest::kOrder: {
      const int order = Compare(node, value, node.Values.front(), true);
      return (node.Accepted & (order < 0 ? kLess : order > 0 ? kGreater : kEqual)) != 0;
    }
    case TTest::kRange: {
      // Both ends belong to the range: 5 to 10 accepts 5 and 10. The bounds are not swapped, so 10
      // to 5 contains nothing.
      const bool inside =
          Compare(node, value, node.Values[0], true) >= 0 && Compare(node, value, node.Values[1], true) <= 0;
      return inside != node.Negated;
    }
    case TTest::kInList: {
      bool found = false;
      for (const TScalar& item : node.Values)
        if (Compare(node, value, item, false) == 0) {
          found = true;
          break;
        }
      return found != node.Negated;
    }
    case TTest::kLike: {
      // The split pattern is used when there is one; other patterns go through the general
      // matcher.
      const bool matched = node.SimpleLike.Usable
                               ? node.SimpleLike.Matches(value.Text)
                               : lxMatchLikePattern(value.Text, node.Pattern, criteria_.PercentWildcard(),
                                                    criteria_.UnderscoreWildcard());
      return matched != node.Negated;
    }
    case TTest::kList:
    case TTest::kGeneral:
    case TTest::kNullTest:
      break;
  }
  return criteria_.EvaluateCondition(*node.Condition, record);
}

// Splits a pattern at its multi-character wildcard into literal parts, or returns an unusable
// result that leaves the pattern to the general matcher.
TlxDataFilterScan::TSimpleLike TlxDataFilterScan::SimpleLikeOf(std::string_view pattern, char multi, char single) {
  TSimpleLike like;
  const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
  if (pattern.empty() || multi == single || !ascii(multi) || !IsValidUtf8(pattern))
    return like;
  // A single-character wildcard or two adjacent multi wildcards rule out the split.
  for (size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] == single || (i > 0 && pattern[i] == multi && pattern[i - 1] == multi))
      return like;
  // With % as the wildcard, ab%cd% gives the parts ab, cd and an empty text. The empty last part
  // means that anything may follow, and a pattern without a wildcard gives one part.
  size_t start = 0;
  while (true) {
    const size_t wildcard = pattern.find(multi, start);
    like.Parts.emplace_back(
        pattern.substr(start, wildcard == std::string_view::npos ? pattern.npos : wildcard - start));
    if (wildcard == std::string_view::npos)
      break;
    start = wildcard + 1;
  }
  like.Usable = true;
  return like;
}

bool TlxDataFilterScan::TSimpleLike::Matches(std::string_view text) const {
  if (Parts.size() == 1)
    return text == Parts.front();
  const std::string& head = Parts.front();
  const std::string& tail = Parts.back();
  // The length check keeps head and tail from sharing characters: ab%ba must not match aba,
  // although that text starts with ab and ends with ba.
  if (text.size() < head.size() + tail.size() || !text.starts_with(head) || !text.ends_with(tail))
    return false;
  // Leftmost placement of each middle literal leaves the most room for the
  // ones after it.
  size_t position = head.size();
  // Middle parts must end before the tail begins. For a%bc%c and the text abc, end is 2, and bc is
  // not found within ab, so there is no match.
  const size_t end = text.size() - tail.size();
  for (size_t i = 1; i + 1 < Parts.size(); ++i) {
    const size_t found = text.substr(0, end).find(Parts[i], position);
    if (found == std::string_view::npos)
      return false;
    // The next search starts after the part just found, so parts match in order without
    // overlapping. For a%b%c and aXbYc, b is found at 2 and the position becomes 3.
    position = found + Parts[i].size();
  }
  return true;
}
