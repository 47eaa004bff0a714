#pragma once
// One pass of a controller's filter criteria over its records, compiled
// once: a condition whose operand fits the column's stored type (a number,
// date, currency or Boolean against numbers, an 8-bit text against 8-bit
// texts) compares the stored bytes with the operand converted beforehand,
// and a null value takes the answer worked out once for null. No Variant,
// and no copy of a text, is made per record. Every other condition, and
// every value such a test cannot take (an empty text where empty counts as
// null), goes through the criteria's own evaluation: the answer is the same
// either way.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/controller/data_filter_criteria.h"
#include "data/storage/data_storage.h"

// How a column's stored bytes read as a comparable value.
enum class TlxDataFilterScanStored : uint8_t {
  kInteger16,
  kInteger32,
  kWord,
  kInteger64,
  kReal,
  kCurrency,
  kBoolean,
  kText,
  kWideText
};

class TlxDataFilterScan {
 public:
  // The criteria and the records must not change during the pass.
  explicit TlxDataFilterScan(TlxDataFilterCriteria& criteria);

  bool Accepts(int32_t record) { return Evaluate(0, record); }

 private:
  enum class TTest : uint8_t { kList, kGeneral, kOrder, kRange, kInList, kNullTest, kLike };
  // Bits of the orders a comparison accepts.
  static constexpr uint8_t kLess = 1, kEqual = 2, kGreater = 4;

  // A stored value or an operand as the comparisons see it: a number (whole
  // or real, as the Variant would hold it) or an 8-bit text.
  struct TScalar {
    bool IsText = false;
    bool IsInteger = false;
    bool IsBoolean = false;
    int64_t Integer = 0;
    double Real = 0;
    std::string_view Text;
  };

  // A LIKE pattern of UTF-8 literals between single multi wildcards (no
  // single wildcard, no two multi wildcards in a row): on UTF-8 text it
  // matches by bytes exactly as the general matcher does by code points,
  // since a whole UTF-8 sequence found in UTF-8 text always starts and ends
  // on code point boundaries.
  struct TSimpleLike {
    bool Usable = false;
    // The literals between the wildcards; the first and last stand at the
    // text's ends unless the pattern starts or ends with a wildcard.
    std::vector<std::string> Parts;
    bool Matches(std::string_view text) const;
  };
  static TSimpleLike SimpleLikeOf(std::string_view pattern, char multi, char single);

  struct TNode {
    TTest Test = TTest::kGeneral;
    // kList: the operator and the children's places in children_.
    TlxFilterBoolOperatorKind Kind = fbkAnd;
    int32_t FirstChild = 0;
    int32_t ChildCount = 0;
    // Conditions.
    TlxFilterCriteriaItem* Condition = nullptr;
    std::optional<TlxStoredColumn> Column;
    TlxDataFilterScanStored Stored = TlxDataFilterScanStored::kReal;
    // The operand's values: one for a comparison, two for a range, the list
    // for IN. Their texts live in operand_texts_.
    std::vector<TScalar> Values;
    std::string Pattern;
    TSimpleLike SimpleLike;
    uint8_t Accepted = 0;
    bool Negated = false;
    // Two Booleans order False before True in comparisons and ranges; IN
    // compares them as the numbers the platform holds.
    bool BooleanOrder = false;
    // Evaluating the node cannot raise (no condition under it goes through
    // the criteria), so a list may skip it once its answer is settled.
    bool CannotRaise = false;
    // The answer for a null value, when evaluating it did not raise.
    bool NullAnswerKnown = false;
    bool NullAnswer = false;
  };

  int32_t AddList(const TlxFilterCriteriaItemList& list);
  int32_t AddCondition(TlxFilterCriteriaItem& condition);
  // Fills in a direct test when the condition allows one.
  void PrepareDirectTest(TNode& node);
  bool PrepareOperands(TNode& node, const TlxFilterOperator& op, const Variant& operand);
  bool ScalarOf(const Variant& value, TlxDataFilterScanStored stored, TScalar& scalar);
  bool Evaluate(int32_t node_index, int32_t record);
  bool EvaluateCondition(const TNode& node, int32_t record);
  static TScalar StoredScalar(TlxDataFilterScanStored stored, const uint8_t* data);
  static int Compare(const TNode& node, const TScalar& value, const TScalar& operand, bool boolean_order);

  TlxDataFilterCriteria& criteria_;
  bool direct_reads_allowed_;
  bool soft_null_;
  std::vector<TNode> nodes_;
  std::vector<int32_t> children_;
  // Keeps its elements in place as it grows, so that views stay valid.
  std::deque<std::string> operand_texts_;
};
