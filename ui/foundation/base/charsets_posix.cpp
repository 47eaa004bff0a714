#include "ui/foundation/base/charsets.h"

namespace {
constexpr uint8_t kAnsiCharset = 0;
}  // namespace

// Without the system's font tables the default set is the Western one, which
// reorders nothing.
uint8_t lxResolveDefaultCharset(uint8_t charset) { return charset == lxDefaultCharset ? kAnsiCharset : charset; }
