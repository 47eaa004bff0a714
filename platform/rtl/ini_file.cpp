/*
 * Holds an INI file in memory as a list of section copies, each with its lines in order and a map
 * from folded key names to lines, and writes it back as a whole. Loading decodes the bytes, splits
 * them into lines and files each under the last header seen; comments and lines without "=" stay
 * in place, blank lines are dropped. section_index_ leads from a folded name to all copies of that
 * section in file order. It and the key maps hold iterators into the lists, so they must change
 * together. Edits stay in memory until UpdateFile or SaveToStream.
 */
#include "platform/rtl/ini_file.h"

#include <limits>
#include <utility>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_attributes.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/file_utils.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/text.h"

namespace {

// Decimal, "$" or "0x" hexadecimal, with an optional sign; false for
// anything else or a value outside 32 bits.
bool ParseInteger(std::string_view text, int32_t& value) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.starts_with("$")) {
    base = 16;
    text.remove_prefix(1);
  } else if (text.starts_with("0x") || text.starts_with("0X")) {
    base = 16;
    text.remove_prefix(2);
  }
  // A sign or prefix without digits, such as "-" or "$", is no number.
  if (text.empty())
    return false;
  int64_t magnitude = 0;
  for (char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    if (digit < 0)
      return false;
    magnitude = magnitude * base + digit;
    // Checked after each digit, so magnitude is at most 2^32 before the next multiplication and a
    // text of any length cannot overflow the 64 bits.
    if (magnitude > (int64_t{1} << 32))
      return false;
  }
  // Hexadecimal values may spell a negative number in two's complement.
  if (base == 16 && !negative && magnitude <= 0xFFFFFFFF) {
    // "$FFFFFFFF" becomes -1. With a minus sign the range check below decides instead:
    // "-$80000000" is accepted, "-$80000001" is not.
    value = static_cast<int32_t>(static_cast<uint32_t>(magnitude));
    return true;
  }
  // Negated in 64 bits, so that "-2147483648" passes although 2147483648 itself does not fit.
  const int64_t signed_value = negative ? -magnitude : magnitude;
  if (signed_value < std::numeric_limits<int32_t>::min() || signed_value > std::numeric_limits<int32_t>::max())
    return false;
  value = static_cast<int32_t>(signed_value);
  return true;
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Why the file could not hold the write so that it reads back the same; null
// when it can. Names come trimmed.
const char* UnstorableWrite(std::string_view section, std::string_view ident, std::string_view value) {
  if (HasLineBreak(section) || HasLineBreak(ident) || HasLineBreak(value))
    return "a line break";
  // Reading splits at the first "=": key "a=b" with value "c" would come back as key "a" with
  // value "b=c". An "=" in the value does no harm.
  if (ident.find('=') != std::string_view::npos)
    return "a key name with \"=\"";
  if (ident.starts_with(';'))
    return "a key name that starts with \";\"";
  // The bracket may close in the value: key "[x" with value "y]" makes the line "[x=y]", which
  // reads as a header.
  const bool reads_as_header = ident.starts_with('[') &&
                               (ident.find(']') != std::string_view::npos || value.find(']') != std::string_view::npos);
  if (reads_as_header)
    return "a key line that reads as a section header";
  return nullptr;
}

}  // namespace

// The base class is initialised before the members, so the message is built before file_name is
// moved from.
EIniFileTooLarge::EIniFileTooLarge(std::string file_name, int64_t size)
    : EFOpenError("Cannot read file \"" + file_name + "\": its " + std::to_string(size) +
                  " bytes are more than a settings file holds."),
      file_name_(std::move(file_name)),
      size_(size) {}

TMemIniFile::TMemIniFile(std::string file_name) : file_name_(std::move(file_name)) { LoadFromFile(); }

TMemIniFile::~TMemIniFile() = default;

// Gives the form in which section_index_ and the key maps store names. Every lookup has to pass
// through it, or names that differ only in case or outer blanks would not meet.
std::string TMemIniFile::Fold(std::string_view name) { return AnsiUpperCase(TrimBlanks(name)); }

// A vector found here has at least one element, since a section's index entry is removed along
// with its last copy; callers rely on that when they take front(). The pointer holds only until
// the entry is erased.
const std::vector<TMemIniFile::SectionIterator>* TMemIniFile::FindCopies(std::string_view name) const {
  auto it = section_index_.find(Fold(name));
  return it == section_index_.end() ? nullptr : &it->second;
}

TMemIniFile::Section& TMemIniFile::FindOrAddSection(std::string_view name) {
  if (const auto* copies = FindCopies(name))
    return *copies->front();
  return AddSectionCopy(TrimBlanks(name), {});
}

// Adds a further copy even when the name is known, so that repeated headers keep their places in
// the text. The name keeps its spelling; only the index uses the folded form.
TMemIniFile::Section& TMemIniFile::AddSectionCopy(std::string_view name, std::string_view header_tail) {
  sections_.push_back(Section{std::string(name), std::string(header_tail), {}, {}});
  section_index_[Fold(name)].push_back(std::prev(sections_.end()));
  return sections_.back();
}

// The first copy in file order that has the key wins: with x=1 under one [A] and x=2 under a later
// [A], x reads as 1. `place` is left alone when nothing is found.
bool TMemIniFile::FindKey(std::string_view section, std::string_view ident, KeyPlace& place) const {
  const auto* copies = FindCopies(section);
  if (copies == nullptr)
    return false;
  const std::string key = Fold(ident);
  for (SectionIterator copy : *copies) {
    auto it = copy->keys.find(key);
    if (it != copy->keys.end()) {
      place = KeyPlace{&*copy, it->second};
      return true;
    }
  }
  return false;
}

const TMemIniFile::Line* TMemIniFile::FindKeyLine(std::string_view section, std::string_view ident) const {
  KeyPlace place{};
  return FindKey(section, ident, place) ? &*place.line : nullptr;
}

void TMemIniFile::AddLine(Section& section, Line line) {
  section.lines.push_back(std::move(line));
  const Line& added = section.lines.back();
  // emplace keeps an entry that is already there, so of two lines with the same key the first
  // counts; the second stays in the text without being indexed.
  if (added.kind == LineKind::kKey)
    section.keys.emplace(Fold(added.name), std::prev(section.lines.end()));
}

std::string TMemIniFile::ReadString(std::string_view section, std::string_view ident,
                                    std::string_view default_value) const {
  const Line* line = FindKeyLine(section, ident);
  // A key with an empty value is present and gives the empty text, not the default.
  return line == nullptr ? std::string(default_value) : line->value;
}

void TMemIniFile::WriteString(std::string_view section, std::string_view ident, std::string_view value) {
  section = TrimBlanks(section);
  ident = TrimBlanks(ident);
  // The file could not give blanks around the value back.
  value = TrimBlanks(value);
  // Checked before FindOrAddSection can run, so a refused write does not leave a new section
  // behind.
  if (const char* reason = UnstorableWrite(section, ident, value)) {
    throw EInvalidArgument("An INI file cannot hold " + std::string(reason) + " (section \"" + std::string(section) +
                           "\", key \"" + std::string(ident) + "\").");
  }
  KeyPlace place{};
  if (FindKey(section, ident, place)) {
    // The line takes over the caller's spelling and keeps its position. Its entry in the key map
    // stays right, because both spellings fold to the same text.
    place.line->name = std::string(ident);
    place.line->value = std::string(value);
    return;
  }
  // A new key goes to the end of the section's first copy; a new section goes to the end of the
  // file.
  AddLine(FindOrAddSection(section), Line{LineKind::kKey, std::string(ident), std::string(value)});
}

int32_t TMemIniFile::ReadInteger(std::string_view section, std::string_view ident, int32_t default_value) const {
  const Line* line = FindKeyLine(section, ident);
  int32_t value = 0;
  // A value that is no integer gives the default, just as a missing key does.
  return line != nullptr && ParseInteger(line->value, value) ? value : default_value;
}

void TMemIniFile::WriteInteger(std::string_view section, std::string_view ident, int32_t value) {
  WriteString(section, ident, std::to_string(value));
}

bool TMemIniFile::ReadBool(std::string_view section, std::string_view ident, bool default_value) const {
  // Any number but 0 is true. A word such as "yes" does not parse and gives the default.
  return ReadInteger(section, ident, default_value ? 1 : 0) != 0;
}

void TMemIniFile::WriteBool(std::string_view section, std::string_view ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

bool TMemIniFile::SectionExists(std::string_view section) const { return FindCopies(section) != nullptr; }

bool TMemIniFile::ValueExists(std::string_view section, std::string_view ident) const {
  return FindKeyLine(section, ident) != nullptr;
}

// Lists the lines of all copies in file order. `text_of` fills the text and returns whether the
// line belongs in the listing. The listing is cleared even when the section does not exist, and a
// repeated key appears as often as it occurs, although reads see only the first.
void TMemIniFile::ListSection(std::string_view section, TStrings& listing, LineText text_of) const {
  TUpdateScope update(listing);
  listing.Clear();
  const auto* copies = FindCopies(section);
  if (copies == nullptr)
    return;
  std::string text;
  for (SectionIterator copy : *copies) {
    for (const Line& line : copy->lines) {
      if (text_of(line, text))
        listing.Add(text);
    }
  }
}

std::string TMemIniFile::KeyLineText(const Line& line) { return line.name + "=" + line.value; }

void TMemIniFile::ReadSection(std::string_view section, TStrings& keys) const {
  ListSection(section, keys, [](const Line& line, std::string& text) {
    text = line.name;
    return line.kind == LineKind::kKey;
  });
}

void TMemIniFile::ReadSections(TStrings& sections) const {
  TUpdateScope update(sections);
  sections.Clear();
  for (const Section& section : sections_) {
    // Compared by address, so a section with several copies is listed once, at its first place.
    // FindCopies cannot return null here, because every element of sections_ is indexed.
    const bool first_copy = &*FindCopies(section.name)->front() == &section;
    if (first_copy)
      sections.Add(section.name);
  }
}

void TMemIniFile::ReadSectionValues(std::string_view section, TStrings& lines) const {
  ListSection(section, lines, [](const Line& line, std::string& text) {
    text = line.kind == LineKind::kKey ? KeyLineText(line) : line.value;
    return line.kind != LineKind::kComment;
  });
}

void TMemIniFile::ReadSectionLines(std::string_view section, TStrings& lines) const {
  ListSection(section, lines, [](const Line& line, std::string& text) {
    text = line.kind == LineKind::kKey ? KeyLineText(line) : line.value;
    return true;
  });
}

// Replaces the content of all copies by these lines, gathered in the first copy. Blank lines are
// skipped. Without any content an existing section keeps its bare header, and a missing one is not
// created.
void TMemIniFile::WriteSectionLines(std::string_view section, const TStrings& lines) {
  section = TrimBlanks(section);
  if (HasLineBreak(section))
    throw EInvalidArgument("An INI file cannot hold a line break (section \"" + std::string(section) + "\").");
  // All lines are checked before anything changes.
  std::vector<Line> content;
  const int32_t count = lines.Count();
  content.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const std::string text = lines.Get(i);
    const std::string_view line = TrimBlanks(text);
    if (line.empty())
      continue;
    if (HasLineBreak(line) || ReadsAsHeader(line)) {
      throw EInvalidArgument("An INI file cannot hold the line \"" + std::string(line) + "\" in section \"" +
                             std::string(section) + "\": it would not read back as one line of it.");
    }
    content.push_back(SectionLine(line));
  }

  const auto index = section_index_.find(Fold(section));
  if (index == section_index_.end()) {
    if (content.empty())
      return;
    Section& added = AddSectionCopy(section, {});
    for (Line& line : content)
      AddLine(added, std::move(line));
    return;
  }
  std::vector<SectionIterator>& copies = index->second;
  // The extra copies leave the list while the index still holds their iterators; only then is the
  // vector cut to the first.
  for (size_t i = 1; i < copies.size(); ++i)
    sections_.erase(copies[i]);
  copies.resize(1);
  Section& first = *copies.front();
  // Lines and keys are cleared together, since the keys point into the lines. The header and the
  // text behind it stay.
  first.lines.clear();
  first.keys.clear();
  for (Line& line : content)
    AddLine(first, std::move(line));
}

void TMemIniFile::EraseSection(std::string_view section) {
  auto it = section_index_.find(Fold(section));
  if (it == section_index_.end())
    return;
  // The iterators live in the index entry, so the sections go first and the entry after them.
  for (SectionIterator copy : it->second)
    sections_.erase(copy);
  section_index_.erase(it);
}

// Removes only the line that reads would find. A further line with the same key, here or in a
// later copy, is what reads find afterwards: of x=1 and x=2 the second remains.
void TMemIniFile::DeleteKey(std::string_view section, std::string_view ident) {
  KeyPlace place{};
  if (!FindKey(section, ident, place))
    return;
  Section& copy = *place.section;
  const std::string key = Fold(ident);
  // Searching on from here is enough, as the indexed line is the first with its key in this copy.
  auto next = copy.lines.erase(place.line);
  copy.keys.erase(key);
  // A later line with the same key in this copy now counts here.
  for (; next != copy.lines.end(); ++next) {
    if (next->kind == LineKind::kKey && Fold(next->name) == key) {
      copy.keys.emplace(key, next);
      break;
    }
  }
}

void TMemIniFile::Clear() {
  leading_lines_.clear();
  sections_.clear();
  section_index_.clear();
}

bool TMemIniFile::ReadsAsHeader(std::string_view trimmed_line) {
  return trimmed_line.starts_with('[') && trimmed_line.find(']') != std::string_view::npos;
}

// Expects a trimmed line that is not empty, since it looks at the first character; both callers
// skip blank lines. "a = b=c" gives the name "a" and the value "b=c", and is later written as
// "a=b=c".
TMemIniFile::Line TMemIniFile::SectionLine(std::string_view line) {
  if (line.front() == ';')
    return Line{LineKind::kComment, {}, std::string(line)};
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos)
    return Line{LineKind::kRaw, {}, std::string(line)};
  return Line{LineKind::kKey, std::string(TrimBlanks(line.substr(0, equals))),
              std::string(TrimBlanks(line.substr(equals + 1)))};
}

void TMemIniFile::ParseLine(std::string_view line, Section*& current) {
  line = TrimBlanks(line);
  if (line.empty())
    return;
  if (ReadsAsHeader(line)) {
    // The last bracket closes the name, so "[a]b]" is the section "a]b". What follows it is kept
    // unchanged as the header's tail, and Text writes it back.
    const size_t close = line.rfind(']');
    current = &AddSectionCopy(TrimBlanks(line.substr(1, close - 1)), line.substr(close + 1));
    return;
  }
  // Lines above the first header are kept as they are for writing; key lookups do not see them.
  if (current == nullptr) {
    leading_lines_.emplace_back(line);
    return;
  }
  AddLine(*current, SectionLine(line));
}

// Lines end at CR LF, LF or a lone CR, as editors of every system leave them.
void TMemIniFile::ParseText(std::string_view text) {
  Clear();
  Section* current = nullptr;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      ParseLine(text.substr(start), current);
      return;
    }
    ParseLine(text.substr(start, end - start), current);
    // CR LF counts as one line end: in "a\r\nb" the break is at 1 and the next line starts at 3.
    const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    start = end + (crlf ? 2 : 1);
  }
}

void TMemIniFile::SetStrings(const TStrings& lines) {
  Clear();
  Section* current = nullptr;
  const int32_t count = lines.Count();
  for (int32_t i = 0; i < count; ++i)
    ParseLine(lines.Get(i), current);
}

void TMemIniFile::GetStrings(TStrings& lines) const { lines.SetText(Text()); }

// Ends each line with CR LF, whatever the text read had used.
std::string TMemIniFile::Text() const {
  std::string text;
  const auto add = [&text](std::string_view a, std::string_view b = {}, std::string_view c = {},
                           std::string_view d = {}) { text.append(a).append(b).append(c).append(d).append("\r\n"); };
  for (const std::string& line : leading_lines_)
    add(line);
  for (const Section& section : sections_) {
    add("[", section.name, "]", section.header_tail);
    for (const Line& line : section.lines) {
      if (line.kind == LineKind::kKey)
        add(line.name, "=", line.value);
      else
        add(line.value);
    }
    // One blank line closes each section. ParseLine drops blank lines, so they do not pile up over
    // repeated loads and saves.
    add("");
  }
  return text;
}

void TMemIniFile::UpdateFile() {
  if (file_name_.empty())
    return;
  // Replacing would clear the mark and the user's wish with it.
  if (FileIsReadOnly(file_name_))
    throw EFCreateError("Cannot create file \"" + file_name_ + "\". The file is read-only.");
  // Encodes with a copy; encoding_ takes it over only after the write, so an exception leaves the
  // member as it was.
  TIniEncoding encoding = encoding_;
  const std::string bytes = EncodeIniText(Text(), encoding);
  WriteFileAtomically(file_name_, bytes);
  encoding_ = encoding;
  // Under the Windows emulation a read-only file left in the helper file's
  // place is written over and hands its mark on; the file was not marked.
  if (FileIsReadOnly(file_name_))
    SetFileReadOnly(file_name_, false);
}

void TMemIniFile::SaveToStream(TStream& stream) {
  TIniEncoding encoding = encoding_;
  const std::string bytes = EncodeIniText(Text(), encoding);
  stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  encoding_ = encoding;
}

void TMemIniFile::LoadFromStream(TStream& stream) {
  // Takes what is left from the stream's current position, not the whole stream.
  std::string bytes(static_cast<size_t>(stream.Remaining()), '\0');
  stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  ParseText(DecodeIniBytes(bytes, encoding_));
}

// Without reload the content stays in memory and the next UpdateFile writes it under the new name.
// With reload it is replaced, and changes not yet written are lost.
void TMemIniFile::Rename(std::string file_name, bool reload) {
  file_name_ = std::move(file_name);
  if (reload)
    LoadFromFile();
}

void TMemIniFile::LoadFromFile() {
  // Reset first, so that a missing file, an empty name or a file that is too large leaves an empty
  // object set to UTF-8.
  Clear();
  encoding_ = TIniEncoding::kUtf8;
  if (file_name_.empty() || !FileExists(file_name_))
    return;
  TFileStream file(file_name_, fmOpenRead | fmShareDenyWrite);
  // Checked before LoadFromStream, which allocates a buffer for everything the stream has left.
  if (const int64_t size = file.Size(); size > kLargestIniFileBytes)
    throw EIniFileTooLarge(file_name_, size);
  LoadFromStream(file);
}
