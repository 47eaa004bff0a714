/*
 * Presents the text of a multi-line EDIT control as a list of strings and adds wrapping, scroll
 * bars and the handling of Enter and Tab. The list stores no lines: while the window exists, reads
 * and edits go to it as EM_ messages that count in UTF-16 units, and without a window the memo's
 * text is split, changed and joined again. Wrapping and scroll bars are creation styles, so their
 * setters store the value and have the window made anew, and the style methods read it back then.
 */
#include "platform/toolkit/memo.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/text.h"

namespace {

LRESULT Send(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
  return SendMessageW(window, message, wparam, lparam);
}

// Line breaks as the control keeps them: CR LF.
std::string WithControlLineBreaks(std::string_view text) {
  // A lone CR, a lone LF and a CR LF pair each count as one break: "a\nb\r\nc" becomes
  // "a\r\nb\r\nc".
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      result += "\r\n";
      // Skips the LF of a pair, which would otherwise give a second break and an empty line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
      continue;
    }
    result.push_back(c);
  }
  return result;
}

// The lines of a text without a window: what the control would show.
std::vector<std::string> SplitLines(const std::string& text) {
  TStringList list;
  list.SetText(text);
  std::vector<std::string> lines;
  for (int32_t i = 0; i < list.Count(); ++i)
    lines.push_back(list.Line(i));
  return lines;
}

// Every line followed by a break, as lines added to the control end.
std::string JoinLines(const std::vector<std::string>& lines) {
  // {"a", ""} gives "a\r\n\r\n", and no lines give the empty text.
  std::string text;
  for (const std::string& line : lines)
    text += line + "\r\n";
  return text;
}

}  // namespace

// --- TMemoStrings ---------------------------------------------------------------------------

void TMemoStrings::CheckIndex(int32_t index, int32_t limit) const {
  // The limit is itself allowed: callers pass Count() - 1 to reach an existing line and Count() to
  // insert. For an empty list Count() - 1 is -1, so each index raises.
  if (index < 0 || index > limit)
    throw EStringListError::IndexOutOfBounds(index);
}

int32_t TMemoStrings::Count() const {
  HWND window = memo_.WindowHandle();
  if (window == nullptr)
    return static_cast<int32_t>(SplitLines(memo_.Text()).size());
  // The control reports at least one row, even for an empty text. "a\r\nb\r\n" has three rows, the
  // last of them empty, and so counts as 2; the empty text has one empty row and counts as 0.
  auto count = static_cast<int32_t>(Send(window, EM_GETLINECOUNT));
  // The empty row after a final line break is no line.
  if (count > 0 && Send(window, EM_LINELENGTH, static_cast<WPARAM>(Send(window, EM_LINEINDEX, count - 1))) == 0)
    --count;
  return count;
}

std::string TMemoStrings::Get(int32_t index) const {
  CheckIndex(index, Count() - 1);
  HWND window = memo_.WindowHandle();
  if (window == nullptr)
    return SplitLines(memo_.Text())[static_cast<size_t>(index)];
  // EM_LINELENGTH wants a character position in the line, not the line's number, so the start is
  // looked up first.
  const auto start = static_cast<int32_t>(Send(window, EM_LINEINDEX, static_cast<WPARAM>(index)));
  const auto length = static_cast<int32_t>(Send(window, EM_LINELENGTH, static_cast<WPARAM>(start)));
  // The buffer's first unit tells the control its capacity.
  std::u16string buffer(static_cast<size_t>(std::max(length, 1)) + 1, u'\0');
  // The capacity is a 16-bit word, hence the cap at 0xFFFF. For an empty line the buffer has two
  // units and states a capacity of 1.
  buffer[0] = static_cast<char16_t>(std::min(length + 1, 0xFFFF));
  const auto copied = static_cast<int32_t>(
      Send(window, EM_GETLINE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data())));
  // EM_GETLINE writes no terminator, so its return value sets the length. For an empty line this
  // also drops the capacity word.
  buffer.resize(static_cast<size_t>(std::clamp(copied, 0, length)));
  return Utf16ToUtf8(buffer);
}

void TMemoStrings::ReplaceRange(int32_t start, int32_t end, const std::u16string& text) const {
  // Needs an existing window; callers have dealt with the other case. Equal start and end insert,
  // and an empty text deletes the range. The selection ends up at the change.
  HWND window = memo_.WindowHandle();
  Send(window, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
  // FALSE keeps the replacement out of the control's undo buffer.
  Send(window, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

void TMemoStrings::Put(int32_t index, const std::string& text) {
  CheckIndex(index, Count() - 1);
  HWND window = memo_.WindowHandle();
  if (window == nullptr) {
    std::vector<std::string> lines = SplitLines(memo_.Text());
    lines[static_cast<size_t>(index)] = text;
    memo_.SetText(JoinLines(lines));
    return;
  }
  const auto start = static_cast<int32_t>(Send(window, EM_LINEINDEX, static_cast<WPARAM>(index)));
  const auto length = static_cast<int32_t>(Send(window, EM_LINELENGTH, static_cast<WPARAM>(start)));
  // The range stops before the line's break, so the break stays and the following lines keep their
  // numbers.
  ReplaceRange(start, start + length, Utf8ToUtf16(text));
}

void TMemoStrings::Insert(int32_t index, const std::string& text) {
  // Count() is a valid index here and appends.
  CheckIndex(index, Count());
  HWND window = memo_.WindowHandle();
  if (window == nullptr) {
    std::vector<std::string> lines = SplitLines(memo_.Text());
    lines.insert(lines.begin() + index, text);
    memo_.SetText(JoinLines(lines));
    return;
  }
  // A line goes in front of the row at `index`; where there is no such row
  // (the text does not end with a break), after the last line.
  const auto start = static_cast<int32_t>(Send(window, EM_LINEINDEX, static_cast<WPARAM>(index)));
  if (start >= 0) {
    // In "a\r\nb\r\n" the empty last row is row 2 at offset 6, so Insert(2, "c") puts "c\r\n"
    // there.
    ReplaceRange(start, start, Utf8ToUtf16(text) + u"\r\n");
    return;
  }
  // In "a\r\nb" there is no row 2: the last line starts at 3 and ends at 4, where "\r\nc" goes in.
  // The index is at least 1 here, because row 0 exists even in an empty control; index - 1 is
  // therefore not -1, which EM_LINEINDEX would take for the caret's line.
  const auto last = static_cast<int32_t>(Send(window, EM_LINEINDEX, static_cast<WPARAM>(index - 1)));
  const int32_t end = last + static_cast<int32_t>(Send(window, EM_LINELENGTH, static_cast<WPARAM>(last)));
  ReplaceRange(end, end, u"\r\n" + Utf8ToUtf16(text));
}

void TMemoStrings::Delete(int32_t index) {
  const int32_t count = Count();
  CheckIndex(index, count - 1);
  HWND window = memo_.WindowHandle();
  if (window == nullptr) {
    std::vector<std::string> lines = SplitLines(memo_.Text());
    lines.erase(lines.begin() + index);
    memo_.SetText(JoinLines(lines));
    return;
  }
  auto start = static_cast<int32_t>(Send(window, EM_LINEINDEX, static_cast<WPARAM>(index)));
  int32_t end;
  // Asks for the control's rows, not Count(): the empty row after a final break gives the last
  // line an end that includes its break. In "a\r\nb\r\n", Delete(1) removes 3 to 6 and leaves
  // "a\r\n".
  if (index + 1 < static_cast<int32_t>(Send(window, EM_GETLINECOUNT))) {
    end = static_cast<int32_t>(Send(window, EM_LINEINDEX, static_cast<WPARAM>(index + 1)));
  } else {
    end = start + static_cast<int32_t>(Send(window, EM_LINELENGTH, static_cast<WPARAM>(start)));
    // The last line takes the break before it along.
    if (index > 0)
      start = std::max(start - 2, 0);
  }
  ReplaceRange(start, end, u"");
}

void TMemoStrings::Clear() { memo_.SetText(""); }

void TMemoStrings::SetText(std::string_view text) { memo_.SetText(WithControlLineBreaks(text)); }

void TMemoStrings::SetUpdateState(bool updating) {
  HWND window = memo_.WindowHandle();
  if (window == nullptr)
    return;
  // While redrawing is off the control does not paint its changes, and switching it on again does
  // not paint them either; the invalidation below does.
  Send(window, WM_SETREDRAW, updating ? FALSE : TRUE);
  if (!updating)
    InvalidateRect(window, nullptr, TRUE);
}

// --- TCustomMemo ---------------------------------------------------------------------------------

TCustomMemo::TCustomMemo(TComponent* owner) : TCustomEdit(owner), lines_(std::make_unique<TMemoStrings>(*this)) {
  SetBounds(0, 0, 185, 89);
  SetAutoSelect(false);
  ControlStyle().Exclude(csFixedHeight);
}

TCustomMemo::~TCustomMemo() = default;

DWORD TCustomMemo::EditStyle() const {
  // In a multi-line EDIT the absence of ES_AUTOHSCROLL is what makes it wrap. The base's bit is
  // therefore cleared first and set again only without wrapping.
  DWORD style = (TCustomEdit::EditStyle() & ~static_cast<DWORD>(ES_AUTOHSCROLL)) | ES_MULTILINE | ES_AUTOVSCROLL;
  if (!word_wrap_)
    style |= ES_AUTOHSCROLL;
  return style;
}

void TCustomMemo::CreateParams(TCreateParams& params) {
  TCustomEdit::CreateParams(params);
  if (scroll_bars_ == ssHorizontal || scroll_bars_ == ssBoth)
    params.Style |= WS_HSCROLL;
  if (scroll_bars_ == ssVertical || scroll_bars_ == ssBoth)
    params.Style |= WS_VSCROLL;
}

void TCustomMemo::SetWordWrap(bool value) {
  if (value == word_wrap_)
    return;
  // Stored before the window is recreated, since EditStyle reads it while the new window is made.
  word_wrap_ = value;
  RecreateWnd();
}

void TCustomMemo::SetScrollBars(TScrollStyle value) {
  if (value == scroll_bars_)
    return;
  scroll_bars_ = value;
  RecreateWnd();
}

void TCustomMemo::Dispatch(TMessage& message) {
  // The base goes first: it fills Result with the control's own answer, whose bits are then
  // adjusted.
  TCustomEdit::Dispatch(message);
  if (message.Msg != WM_GETDLGCODE)
    return;
  if (want_tabs_)
    message.Result |= DLGC_WANTTAB;
  else
    message.Result &= ~static_cast<LRESULT>(DLGC_WANTTAB);
  // A multi-line EDIT asks for all keys, and Enter would not get to the form. With want_returns_
  // set the control's answer stands.
  if (!want_returns_)
    message.Result &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS);
}

void TCustomMemo::KeyPress(char16_t& key) {
  if (key == u'\r' && !want_returns_)
    key = 0;
  TCustomEdit::KeyPress(key);
}

TPoint TCustomMemo::CaretPos() {
  HWND window = Handle();
  DWORD end = 0;
  Send(window, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&end));
  const auto line = static_cast<int32_t>(Send(window, EM_LINEFROMCHAR, end));
  const auto line_start = static_cast<int32_t>(Send(window, EM_LINEINDEX, static_cast<WPARAM>(line)));
  return {static_cast<int32_t>(end) - line_start, line};
}

void TCustomMemo::SetCaretPos(TPoint position) {
  HWND window = Handle();
  // A row past the last one gives -1, and the caret then stays where it is.
  const auto line_start = static_cast<int32_t>(Send(window, EM_LINEINDEX, static_cast<WPARAM>(position.Y)));
  if (line_start < 0)
    return;
  const int32_t at = line_start + position.X;
  Send(window, EM_SETSEL, static_cast<WPARAM>(at), static_cast<LPARAM>(at));
}

int32_t TCustomMemo::FirstVisibleLine() { return static_cast<int32_t>(Send(Handle(), EM_GETFIRSTVISIBLELINE)); }

// A negative count scrolls towards the top.
void TCustomMemo::ScrollLines(int32_t lines) { Send(Handle(), EM_LINESCROLL, 0, lines); }

void TCustomMemo::ScrollCaretIntoView() { Send(Handle(), EM_SCROLLCARET); }
