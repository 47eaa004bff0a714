#pragma once
// Texts around the integers that a double cannot tell apart (2^53 + 1) and
// at the ends of the 64-bit range, with what converting and comparing them
// give. The run-time, dataset and data controller tests run the one table.

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace integer_text_cases {

constexpr int64_t kTwoTo53 = int64_t{1} << 53;
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

// How a text compares with a number.
enum class TCompared {
  kExactly,  // as the integer it holds, never through a double
  kAsFloat,  // as the floating-point number it is
  kRaises,   // it is no number to the comparison: a type-cast error
  kAbove,    // beyond the 64-bit range: above every 64-bit integer
};

struct TIntegerTextCase {
  const char* text;
  // What the text converts to as a 64-bit integer; none for the overflow.
  std::optional<int64_t> integer;
  TCompared compared;
};

inline const std::vector<TIntegerTextCase>& IntegerTextCases() {
  static const std::vector<TIntegerTextCase> cases = {
      {" 9007199254740993 ", kTwoTo53 + 1, TCompared::kExactly},
      {"9007199254740993 ", kTwoTo53 + 1, TCompared::kExactly},
      {"\t9007199254740993\r\n", kTwoTo53 + 1, TCompared::kExactly},
      {" 9223372036854775807 ", kInt64Max, TCompared::kExactly},
      {" 9223372036854775806 ", kInt64Max - 1, TCompared::kExactly},
      {"9223372036854775808", std::nullopt, TCompared::kAbove},
      {"-9223372036854775808 ", kInt64Min, TCompared::kExactly},
      {"+0009007199254740993", kTwoTo53 + 1, TCompared::kExactly},
      // Not texts holding an integer: they convert as they always have.
      {"0x10", 16, TCompared::kRaises},
      {"1e3", 1000, TCompared::kAsFloat},
  };
  return cases;
}

// The integers of the table, each once: a dataset or grid holding them
// has a record for every text that converts.
inline std::vector<int64_t> IntegersOfTheCases() {
  return {kTwoTo53, kTwoTo53 + 1, kInt64Max - 1, kInt64Max, kInt64Min, 16, 1000};
}

}  // namespace integer_text_cases
