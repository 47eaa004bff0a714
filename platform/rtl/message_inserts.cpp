#include "platform/rtl/message_inserts.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the number of an insert at `position` (one or two digits, 1 to 99)
// and moves past it and its "!format!"; 0 when there is none.
size_t ReadInsertNumber(std::string_view text, size_t& position) {
  if (position >= text.size() || !IsDigit(text[position]) || text[position] == '0')
    return 0;
  size_t number = static_cast<size_t>(text[position++] - '0');
  if (position < text.size() && IsDigit(text[position]))
    number = number * 10 + static_cast<size_t>(text[position++] - '0');
  if (position < text.size() && text[position] == '!') {
    const size_t end = text.find('!', position + 1);
    if (end != std::string_view::npos)
      position = end + 1;
  }
  return number;
}

// What the escape "%" + `escape` stands for; '\0' for no escape.
char EscapedCharacter(char escape) {
  switch (escape) {
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    case 'b':
    case ' ':
      return ' ';
    case '%':
    case '.':
    case '!':
      return escape;
    default:
      return '\0';
  }
}

bool IsClosingMark(char c) { return c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?' || c == ')'; }
// The mark that closes `opening` when it opens a pair around an insert.
char ClosingOf(char opening) {
  switch (opening) {
    case '\'':
    case '"':
      return opening;
    case '(':
      return ')';
    default:
      return '\0';
  }
}

// Removes an insert that has no value: `out` holds the text before it,
// `position` points after it. Quotes or brackets around it go too, and the
// blank that would stand doubled or before a closing mark.
void RemoveInsert(std::string& out, std::string_view text, size_t& position) {
  if (!out.empty() && position < text.size() && ClosingOf(out.back()) != '\0' &&
      text[position] == ClosingOf(out.back())) {
    out.pop_back();
    ++position;
  }
  const bool next_is_blank = position < text.size() && text[position] == ' ';
  const bool blank_not_needed = position >= text.size() || next_is_blank || IsClosingMark(text[position]);
  if (blank_not_needed)
    while (!out.empty() && out.back() == ' ')
      out.pop_back();
  // At the start of the text or a line the blank after it is not needed
  // either.
  if (next_is_blank && (out.empty() || out.back() == '\n'))
    ++position;
}

}  // namespace

std::string FillMessageInserts(std::string_view text, const std::vector<std::string>& inserts) {
  std::string out;
  out.reserve(text.size());
  size_t position = 0;
  while (position < text.size()) {
    const char c = text[position++];
    if (c != '%' || position >= text.size()) {
      out.push_back(c);
      continue;
    }
    const char escape = text[position];
    if (const size_t number = ReadInsertNumber(text, position); number != 0) {
      if (number <= inserts.size())
        out += inserts[number - 1];
      else
        RemoveInsert(out, text, position);
      continue;
    }
    ++position;
    if (escape == '0')
      return out;
    if (const char stands_for = EscapedCharacter(escape); stands_for != '\0') {
      out.push_back(stands_for);
      continue;
    }
    // Anything else is kept as written.
    out.push_back('%');
    out.push_back(escape);
  }
  return out;
}
