// Number texts from outside (INI values, typed text): every input either
// converts or raises EConvertError; a converted value survives a trip
// through its text; a text holding an integer converts to exactly the
// integer it compares equal to.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/fmt_bcd.h"
#include "platform/rtl/format.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/variant.h"

namespace {

// Reports the input that broke an invariant, then stops like a crash.
void Check(bool condition, std::string_view input) {
  if (condition)
    return;
  std::fprintf(stderr, "invariant broken for input \"%.*s\"\n", static_cast<int>(input.size()), input.data());
  std::abort();
}

void FuzzWith(std::string_view text, const TFormatSettings& settings) {
  double value = 0;
  if (TryStrToFloat(text, value, settings)) {
    Check(!std::isnan(value) && !std::isinf(value), text);
    const double again = StrToFloat(FloatToStrF(value, TFloatFormat::ffGeneral, 17, 0, settings), settings);
    Check(again == value, text);
  } else {
    try {
      StrToFloat(text, settings);
      Check(false, text);
    } catch (const EConvertError&) {
    }
  }
  Currency currency;
  if (TryStrToCurr(text, currency, settings))
    Check(StrToCurr(CurrToStr(currency, settings), settings) == currency, text);
  TBcd bcd;
  if (TryStrToBcd(text, bcd, settings))
    Check(BcdCompare(StrToBcd(BcdToStr(bcd, settings), settings), bcd) == 0, text);
  int64_t integer = 0;
  if (TryStrToInt64(text, integer))
    Check(StrToInt64(IntToStr(integer)) == integer, text);
  bool flag = false;
  TryStrToBool(text, flag);
}

void FuzzIntegerText(std::string_view text) {
  const TIntegerText read = ReadIntegerText(text);
  if (read.kind == TIntegerText::Kind::kNone)
    return;
  const Variant value{std::string(text)};
  if (read.kind == TIntegerText::Kind::kBeyondRange) {
    try {
      value.AsInt64();
      Check(false, text);
    } catch (const EVariantOverflowError&) {
    }
    const int order = VarCompare(value, Variant(read.negative ? INT64_MIN : INT64_MAX));
    Check(read.negative ? order < 0 : order > 0, text);
    // However many digits, an integer is finite.
    const double infinity = std::numeric_limits<double>::infinity();
    Check(VarCompare(value, Variant(infinity)) < 0 && VarCompare(value, Variant(-infinity)) > 0, text);
    return;
  }
  Check(value.AsInt64() == read.value, text);
  Check(VarCompare(value, Variant(read.value)) == 0, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  FuzzWith(text, EnglishFormatSettings());
  FuzzWith(text, GermanFormatSettings());
  FuzzIntegerText(text);
  return 0;
}
