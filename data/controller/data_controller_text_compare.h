#pragma once
// The order of two texts by their code units, unsigned, the shorter first
// where one begins the other: exactly std::basic_string_view::compare. The
// sorts of text columns compare millions of pairs; the C runtime's memcmp
// that the library's compare calls goes byte by byte on some systems, so
// equal stretches are skipped here eight bytes at a time, inline.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "data/controller/data_controller_unaligned.h"

namespace lx_text_compare {

// The place, in code units, of the first unit that differs in two words
// read from memory, given the bits in which they differ (not zero).
template <class Char>
size_t FirstDifferingUnit(uint64_t differs) {
  constexpr int32_t kUnitBits = 8 * sizeof(Char);
  if constexpr (std::endian::native == std::endian::little)
    return static_cast<size_t>(std::countr_zero(differs) / kUnitBits);
  else
    return static_cast<size_t>(std::countl_zero(differs) / kUnitBits);
}

// The length of the stretch of `count` code units that both texts share
// from the start: long equal stretches a block of four words at a time,
// then word by word, the first differing unit found from the differing
// bits instead of unit by unit.
template <class Char>
size_t SharedPrefix(const Char* a, const Char* b, size_t count) {
  constexpr size_t kPerWord = sizeof(uint64_t) / sizeof(Char);
  constexpr size_t kPerBlock = 4 * kPerWord;
  const auto word_differs = [a, b](size_t at) {
    return lxLoadUnaligned<uint64_t>(a + at) ^ lxLoadUnaligned<uint64_t>(b + at);
  };
  size_t at = 0;
  for (; at + kPerBlock <= count; at += kPerBlock) {
    const uint64_t differs = word_differs(at) | word_differs(at + kPerWord) | word_differs(at + 2 * kPerWord) |
                             word_differs(at + 3 * kPerWord);
    if (differs != 0)
      break;
  }
  for (; at + kPerWord <= count; at += kPerWord)
    if (const uint64_t differs = word_differs(at); differs != 0)
      return at + FirstDifferingUnit<Char>(differs);
  // Fewer units than a word are left: they are gathered into words in the
  // order memory holds them, the rest of each word zero.
  using Unit = std::make_unsigned_t<Char>;
  constexpr int32_t kUnitBits = 8 * sizeof(Char);
  uint64_t rest_a = 0;
  uint64_t rest_b = 0;
  for (size_t i = 0; at + i < count; ++i) {
    const int32_t shift = std::endian::native == std::endian::little ? static_cast<int32_t>(i) * kUnitBits
                                                                     : 64 - (static_cast<int32_t>(i) + 1) * kUnitBits;
    rest_a |= uint64_t{static_cast<Unit>(a[at + i])} << shift;
    rest_b |= uint64_t{static_cast<Unit>(b[at + i])} << shift;
  }
  const uint64_t differs = rest_a ^ rest_b;
  return differs == 0 ? count : at + FirstDifferingUnit<Char>(differs);
}

}  // namespace lx_text_compare

// Negative, zero or positive as `a` sorts before, with or after `b`.
template <class Char>
int lxCompareText(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  using Unit = std::make_unsigned_t<Char>;
  const size_t common = std::min(a.size(), b.size());
  const size_t shared = lx_text_compare::SharedPrefix(a.data(), b.data(), common);
  if (shared < common) {
    const Unit unit_a = static_cast<Unit>(a[shared]);
    const Unit unit_b = static_cast<Unit>(b[shared]);
    return unit_a < unit_b ? -1 : 1;
  }
  return (a.size() > b.size()) - (a.size() < b.size());
}

template <class Char>
bool lxTextsEqual(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  return a.size() == b.size() && lx_text_compare::SharedPrefix(a.data(), b.data(), a.size()) == a.size();
}
