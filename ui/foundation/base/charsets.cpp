/*
 * Judges reordering by the character set and the text's first unit alone, so later characters
 * never change the answer.
 */
#include "ui/foundation/base/charsets.h"

namespace {

bool CharsetReorders(uint8_t charset) {
  return charset == lxGb2312Charset || charset == lxChineseBig5Charset || charset == lxArabicCharset;
}

}  // namespace

bool lxResolvedCharsetReordersText(uint8_t charset, std::string_view text) {
  // Where char is signed, byte 0xC4 would compare as -60 without the cast and pass for ASCII.
  if (text.empty() || static_cast<unsigned char>(text.front()) < 0x80)
    return false;
  return CharsetReorders(charset);
}

bool lxResolvedCharsetReordersText(uint8_t charset, std::u16string_view text) {
  if (text.empty() || text.front() < 0x80)
    return false;
  return CharsetReorders(charset);
}

bool lxCharsetReordersText(uint8_t charset, std::string_view text) {
  return lxResolvedCharsetReordersText(lxResolveDefaultCharset(charset), text);
}
