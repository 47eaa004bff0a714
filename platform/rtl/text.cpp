/*
 * Steps through UTF-8 and UTF-16 one code point at a time and builds the conversions and the
 * code-point count on those steps. DecodeUtf8 and DecodeUtf16 move the caller's position forward
 * on every path, broken input included, which is what lets the loops over them end. The plain
 * casing and comparison routines work directly on bytes, while the Ansi ones convert to UTF-16
 * first and leave the work to UserLocale().
 */
#include "platform/rtl/text.h"

#include <algorithm>

#include "platform/rtl/locale.h"

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool IsContinuationByte(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// Accepted range of the second byte of a sequence, which rules out overlong
// forms, UTF-16 surrogates and values past U+10FFFF (the table of well-formed
// byte sequences in the Unicode standard).
struct LeadInfo {
  // Bytes in the whole sequence, lead included; 0 marks a byte that cannot start one.
  int length;
  uint8_t second_min;
  uint8_t second_max;
};

LeadInfo ClassifyLead(uint8_t lead) {
  if (lead < 0x80)
    return {1, 0, 0};
  // C0 and C1 could only start overlong forms of ASCII, so they end at length 0, as do
  // continuation bytes and F5 to FF.
  if (lead >= 0xC2 && lead <= 0xDF)
    return {2, 0x80, 0xBF};
  if (lead == 0xE0)
    return {3, 0xA0, 0xBF};
  if (lead == 0xED)
    return {3, 0x80, 0x9F};
  // ED lies within this range, so its narrower case has to be tested first.
  if (lead >= 0xE1 && lead <= 0xEF)
    return {3, 0x80, 0xBF};
  if (lead == 0xF0)
    return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3)
    return {4, 0x80, 0xBF};
  if (lead == 0xF4)
    return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

void AppendUtf16(std::u16string& out, char32_t code_point) {
  if (code_point < 0x10000) {
    out.push_back(static_cast<char16_t>(code_point));
    return;
  }
  // The 20 bits left are split in two halves of ten: U+1F600 leaves 0xF600, which gives 0x3D and
  // 0x200, so the pair is D83D DE00.
  code_point -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (code_point >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (code_point & 0x3FF)));
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

int Sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

char32_t DecodeUtf8(std::string_view text, size_t& position) {
  const auto byte_at = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte_at(position);
  const LeadInfo info = ClassifyLead(lead);
  if (info.length == 1) {
    ++position;
    return lead;
  }
  if (info.length == 0) {
    ++position;
    return kReplacementCharacter;
  }
  // A broken sequence yields one U+FFFD for its longest valid prefix, and
  // decoding resumes at the first byte that does not fit.
  size_t next = position + 1;
  // The misfit byte is not consumed, as it may start a character itself: E2 41 yields U+FFFD and
  // then "A".
  if (next >= text.size() || byte_at(next) < info.second_min || byte_at(next) > info.second_max) {
    position = next;
    return kReplacementCharacter;
  }
  // The mask keeps the lead's payload bits, 0x0F for three bytes. E2 82 AC starts with 2, becomes
  // 0x82 after the second byte and 0x20AC after the third.
  char32_t code_point = lead & (0xFF >> (info.length + 1));
  for (int i = 1; i < info.length; ++i, ++next) {
    // The second byte has already passed its own, possibly narrower, range above, so the general
    // test starts with the third.
    if (next >= text.size() || (i > 1 && !IsContinuationByte(byte_at(next)))) {
      position = next;
      return kReplacementCharacter;
    }
    code_point = (code_point << 6) | (byte_at(next) & 0x3F);
  }
  position = next;
  return code_point;
}

char32_t DecodeUtf16(std::u16string_view text, size_t& position) {
  const char16_t unit = text[position++];
  if (unit < 0xD800 || unit > 0xDFFF)
    return unit;
  // A low surrogate with no high one before it, or a high one that ends the text.
  if (unit >= 0xDC00 || position >= text.size())
    return kReplacementCharacter;
  const char16_t low = text[position];
  // `position` still points at this unit, so it is read on its own next: D83D 0041 yields U+FFFD
  // and then "A".
  if (low < 0xDC00 || low > 0xDFFF)
    return kReplacementCharacter;
  ++position;
  return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00);
}

void AppendUtf8(std::string& out, char32_t code_point) {
  // Without this, the branches below would write bytes that DecodeUtf8 itself rejects.
  if (code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF))
    code_point = kReplacementCharacter;
  if (code_point < 0x80) {
    out.push_back(static_cast<char>(code_point));
  } else if (code_point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else if (code_point < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code_point >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // Enough for any input: one to three bytes give one unit, and four bytes give at most two.
  out.reserve(text.size());
  size_t position = 0;
  while (position < text.size()) {
    // ASCII, most of what is converted, needs no decoding.
    const auto byte = static_cast<uint8_t>(text[position]);
    if (byte < 0x80) {
      out.push_back(byte);
      ++position;
      continue;
    }
    AppendUtf16(out, DecodeUtf8(text, position));
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  // Only a lower bound: a single unit can take three bytes, so `out` may still grow.
  out.reserve(text.size());
  size_t position = 0;
  while (position < text.size()) {
    const char16_t unit = text[position];
    if (unit < 0x80) {
      out.push_back(static_cast<char>(unit));
      ++position;
      continue;
    }
    AppendUtf8(out, DecodeUtf16(text, position));
  }
  return out;
}

bool IsValidUtf8(std::string_view text) {
  size_t position = 0;
  while (position < text.size()) {
    const size_t start = position;
    const char32_t code_point = DecodeUtf8(text, position);
    // A genuine U+FFFD in the input is three bytes long; a replacement for
    // a broken sequence never is (it stops at the first misfit byte).
    if (code_point == kReplacementCharacter && position - start != 3)
      return false;
  }
  return true;
}

size_t Utf8Length(std::string_view text) {
  size_t count = 0;
  size_t position = 0;
  while (position < text.size()) {
    DecodeUtf8(text, position);
    ++count;
  }
  return count;
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  // Bytes from 0x80 up stay as they are, so multi-byte sequences survive and the length does not
  // change.
  std::transform(out.begin(), out.end(), out.begin(), AsciiUpper);
  return out;
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), AsciiLower);
  return out;
}

// std::string_view compares bytes as unsigned, which puts valid UTF-8 in code point order.
int CompareStr(std::string_view a, std::string_view b) { return Sign(a.compare(b)); }

int CompareText(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    // Unsigned values sort non-ASCII bytes after ASCII even where char is signed. Folding to upper
    // case puts "a" (0x41) before "_" (0x5F).
    const auto left = static_cast<uint8_t>(AsciiUpper(a[i]));
    const auto right = static_cast<uint8_t>(AsciiUpper(b[i]));
    if (left != right)
      return left < right ? -1 : 1;
  }
  // With equal common parts the shorter text comes first: "ab" against "ABC" gives 0 - 1, so -1.
  return Sign(static_cast<int>(a.size() > b.size()) - static_cast<int>(a.size() < b.size()));
}

bool SameText(std::string_view a, std::string_view b) { return CompareText(a, b) == 0; }

// Broken sequences come back as U+FFFD, so the result can differ from `text` in more than case.
std::string AnsiUpperCase(std::string_view text) { return Utf16ToUtf8(UserLocale().UpperCase(Utf8ToUtf16(text))); }

std::string AnsiLowerCase(std::string_view text) { return Utf16ToUtf8(UserLocale().LowerCase(Utf8ToUtf16(text))); }

int AnsiCompareStr(std::string_view a, std::string_view b) {
  return UserLocale().Compare(Utf8ToUtf16(a), Utf8ToUtf16(b), TCompareCase::kSensitive);
}

int AnsiCompareText(std::string_view a, std::string_view b) {
  return UserLocale().Compare(Utf8ToUtf16(a), Utf8ToUtf16(b), TCompareCase::kIgnore);
}

// Identical bytes need neither the two conversions nor the locale's comparison.
bool AnsiSameText(std::string_view a, std::string_view b) { return a == b || AnsiCompareText(a, b) == 0; }

bool AnsiSameStr(std::string_view a, std::string_view b) { return a == b || AnsiCompareStr(a, b) == 0; }

bool IsBlankOrLineBreak(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view TrimNumberBlanks(std::string_view text) { return TrimWhere(text, IsBlankOrLineBreak); }

std::string_view TrimBlanks(std::string_view text) {
  // Without the cast, a signed char would make bytes from 0x80 up negative, and the trim would eat
  // into non-ASCII letters at either end.
  return TrimWhere(text, [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}
