#pragma once

// The errors a variant conversion or comparison raises, naming both types.

#include "platform/rtl/variant.h"

namespace variant_errors {

[[noreturn]] void ThrowCastError(const Variant& value, TVarType to);
[[noreturn]] void ThrowOverflowError(const Variant& value, TVarType to);

}  // namespace variant_errors
