/*
 * Stateless functions that work only on their arguments, so drawing, key handling and insertion
 * can be decided without a control.
 */
#include "editors/kinds/memo/memo_rules.h"

#include "platform/rtl/text.h"

namespace {

constexpr uint16_t kTabKey = 9;
constexpr uint16_t kEnterKey = 13;

}  // namespace

TlxTextOutFlags lxMemoDrawTextFlags(TAlignment horz_alignment, bool word_wrap, TScrollStyle scroll_bars) {
  TlxTextOutFlags flags = lxtoEditControlRows | lxtoExpandTabs | lxtoNotLeftOfRect;
  // The same condition as WrapsWhenDrawn in the memo settings; keep the two in step.
  if (word_wrap && scroll_bars != ssHorizontal && scroll_bars != ssBoth)
    flags |= lxtoWordBreak | lxtoCharBreak;
  switch (horz_alignment) {
    case taCenter:
      flags |= lxtoAlignCenter;
      break;
    case taRightJustify:
      flags |= lxtoAlignRight;
      break;
    case taLeftJustify:
      break;
  }
  return flags;
}

bool lxIsMemoEditKey(uint16_t key, bool ctrl_down, bool allow_tab, bool want_returns, bool want_tabs) {
  if (key == kEnterKey)
    return want_returns || ctrl_down;
  if (key == kTabKey)
    return allow_tab || want_tabs;
  return false;
}

bool lxMemoTypesEnterInPlace(bool ctrl_down, bool want_returns) { return ctrl_down != want_returns; }

std::optional<std::string> lxFitMemoInsertion(int32_t before_selection, std::string_view text, int32_t max_length) {
  if (max_length <= 0)
    return std::string(text);
  std::u16string wide = Utf8ToUtf16(text);
  // Negative when the text before the selection already exceeds the limit, hence the signed 64-bit
  // type. With max_length 10 and 7 characters before, room is 3 and "abcde" is cut to "abc".
  const int64_t room = static_cast<int64_t>(max_length) - before_selection;
  if (static_cast<int64_t>(wide.size()) <= room)
    return std::string(text);
  // An empty text at room 0 has already been returned above as an empty string, not as nothing.
  if (room <= 0)
    return std::nullopt;
  auto kept = static_cast<size_t>(room);
  // Half a surrogate pair is no character: it stays out with its partner.
  if (IsHighSurrogate(wide[kept - 1]))
    --kept;
  // Reached when room is 1 and the text starts with a surrogate pair.
  if (kept == 0)
    return std::nullopt;
  wide.resize(kept);
  return Utf16ToUtf8(wide);
}

TRect lxMemoScrollBarCorner(const TRect& horizontal_bar, const TRect& vertical_bar) {
  if (horizontal_bar.IsEmpty() || vertical_bar.IsEmpty())
    return TRect();
  // Columns come from the vertical bar, rows from the horizontal one.
  return TRect(vertical_bar.Left, horizontal_bar.Top, vertical_bar.Right, horizontal_bar.Bottom);
}
