/*
 * Works out sizes, flags and styles for painting without drawing anything or keeping state. The
 * two flag conversions read one table of pairs in opposite directions, so a pair added there
 * serves both.
 */
#include "editors/core/edit_paint_rules.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// (text-output engine flag, canvas text flag).
constexpr std::array<std::pair<uint32_t, uint32_t>, 6> kTextFlagPairs = {{
    {1, 4},       // centred horizontally
    {2, 2},       // right
    {16, 32},     // centred vertically
    {32, 16},     // bottom
    {512, 64},    // single line
    {256, 1024},  // word break
}};

}  // namespace

int32_t lxGetEditBorderWidth(TlxEditBorderStyle style, bool skin_painter) {
  if (skin_painter)
    return style == ebsThick ? 2 : 1;
  // Indexed by the style's value, so the entries must stay in the enumeration's order up to
  // ebsOffice11. A later style gets no border.
  constexpr int32_t kWidths[] = {0, 1, 2, 2, 2, 1, 1};
  return style <= ebsOffice11 ? kWidths[style] : 0;
}

// A box of 16 by 10 gives smaller 10, base 4 raised to 5, and height 3: an arrow of 5 by 3, or 3
// by 5 when it points sideways. An empty box still gives 1 by 1.
TSize lxCalcArrowGlyphSize(const TSize& box, TlxArrowDirection direction) {
  const int32_t smaller = std::max(std::min(box.cx, box.cy), 0);
  int32_t base = (smaller - 1) / 2;
  if (base % 2 == 0)
    ++base;
  const int32_t height = base / 2 + 1;
  if (direction == adLeft || direction == adRight)
    return TSize{height, base};
  return TSize{base, height};
}

void lxMapFlag(uint32_t input, uint32_t& output, uint32_t input_flag, uint32_t output_flag) {
  if ((input & input_flag) != 0)
    output |= output_flag;
}

// Flags outside the table are dropped. Centring both ways, 1 | 16, becomes 4 | 32, which is 36.
uint32_t lxConvertTextOutFlagsToDT(uint32_t text_out_flags) {
  uint32_t result = 0;
  for (const auto& [engine, canvas] : kTextFlagPairs)
    lxMapFlag(text_out_flags, result, engine, canvas);
  return result;
}

uint32_t lxConvertDTFlagsToTextOut(uint32_t canvas_flags) {
  uint32_t result = 0;
  for (const auto& [engine, canvas] : kTextFlagPairs)
    lxMapFlag(canvas_flags, result, canvas, engine);
  return result;
}

void lxEnlargeSize(TSize& size, const TSize& other) {
  size.cx = std::max(size.cx, other.cx);
  size.cy = std::max(size.cy, other.cy);
}

bool lxIsWhiteSpace(char16_t ch) {
  // The null character counts as white space; Unicode spaces such as the no-break space do not.
  return ch == 0 || ch == u'\t' || ch == u'\n' || ch == u'\f' || ch == u'\r' || ch == u' ';
}

bool lxIsDigit(char16_t ch) { return ch >= u'0' && ch <= u'9'; }

TlxEditPopupBorderStyle lxPopupBorderStyleOfBorder(TlxEditBorderStyle border) {
  return border == ebsNone || border == ebsFlat ? epbsFlat : epbsSingle;
}

TlxEditPopupBorderStyle lxPopupBorderStyleOfLookAndFeel(TlxLookAndFeelKind kind) {
  switch (kind) {
    case lfFlat:
      return epbsFlat;
    case lfStandard:
      return epbsFrame3D;
    case lfUltraFlat:
    case lfOffice11:
      return epbsSingle;
  }
  return epbsSingle;
}
