#pragma once
// Text helpers that need no device: the search for the narrowest wrap width
// (and, through base/charsets.h, whether a character set reorders a text).

#include <cstdint>
#include <functional>
#include <string_view>

#include "ui/foundation/base/charsets.h"

// The narrowest width in [narrowest, widest] at which a text, wrapped at
// word boundaries, is no taller than `allowed_height`. `wrapped_height`
// gives the height at a width. When `narrowest` already fits it is the
// answer; otherwise a halving search keeps a lower bound that is too tall
// and an upper bound that fits until they are one apart, and answers the
// upper bound (`widest` when even that is too tall).
int32_t lxNarrowestWrapWidth(int32_t narrowest, int32_t widest, int32_t allowed_height,
                             const std::function<int32_t(int32_t width)>& wrapped_height);
