#include "platform/rtl/integer_text.h"

#include <algorithm>
#include <limits>

#include "platform/rtl/text.h"

namespace integer_text {

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace integer_text

TIntegerText ReadIntegerText(std::string_view text) {
  using integer_text::IsDecimalDigit;
  text = TrimNumberBlanks(text);
  TIntegerText result;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    result.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || !std::all_of(text.begin(), text.end(), IsDecimalDigit))
    return TIntegerText{};
  result.digits = text;
  // Counted towards the negative end, which holds one more than the other,
  // so that the most negative integer needs no special case.
  int64_t value = 0;
  for (const char digit : text) {
    const int64_t step = digit - '0';
    if (value < (std::numeric_limits<int64_t>::min() + step) / 10) {
      result.kind = TIntegerText::Kind::kBeyondRange;
      return result;
    }
    value = value * 10 - step;
  }
  if (!result.negative && value == std::numeric_limits<int64_t>::min()) {
    result.kind = TIntegerText::Kind::kBeyondRange;
    return result;
  }
  result.kind = TIntegerText::Kind::kInteger;
  result.value = result.negative ? value : -value;
  return result;
}
