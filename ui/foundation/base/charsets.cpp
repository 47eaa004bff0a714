#include "ui/foundation/base/charsets.h"

namespace {
constexpr uint8_t kHebrewCharset = 177;
constexpr uint8_t kArabicCharset = 178;
}  // namespace

bool lxCharsetReordersText(uint8_t charset) { return charset == kHebrewCharset || charset == kArabicCharset; }
