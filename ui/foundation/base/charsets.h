#pragma once
// Charset facts that both text layout and the data layer's date names need.

#include <cstdint>
#include <string_view>

// Character set numbers as the system's fonts carry them.
inline constexpr uint8_t lxDefaultCharset = 1;
inline constexpr uint8_t lxGb2312Charset = 134;
inline constexpr uint8_t lxChineseBig5Charset = 136;
inline constexpr uint8_t lxArabicCharset = 178;

// Whether text in `charset` (already resolved from the default set) may be
// laid out in another order than stored: only GB 2312, Big5 and Arabic, and
// not for a text that starts with a single-byte character below 0x80 (nor
// for an empty one, which has nothing to reorder).
bool lxResolvedCharsetReordersText(uint8_t charset, std::string_view text);
// The same rule for a text held as UTF-16.
bool lxResolvedCharsetReordersText(uint8_t charset, std::u16string_view text);

// As lxResolvedCharsetReordersText, with the default character set taken as
// the system's. Text layout mirrors such rows, and a date name shows its
// last character as the one a reader sees first.
bool lxCharsetReordersText(uint8_t charset, std::string_view text);

// The system's default character set in place of `lxDefaultCharset`; any
// other set unchanged.
uint8_t lxResolveDefaultCharset(uint8_t charset);
