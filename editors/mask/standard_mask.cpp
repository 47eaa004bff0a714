/*
 * Compiles an edit mask into a row of positions, lays text over it and checks whether a text fills
 * it. Compile reads the mask into items, then derives from each item a by-value position and one
 * character of the empty text, so the three share one index and must be rebuilt together. Format
 * starts from the empty text and lets Place find a position for each character, while IsFullMatch
 * asks FitsAt about each index. Both test characters through the positions, and turn to the items
 * only for what a position doesn't hold, such as optionality.
 */
#include "editors/mask/standard_mask.h"

#include <algorithm>
#include <type_traits>

#include "platform/rtl/locale.h"
#include "platform/rtl/text.h"

namespace {

bool IsSaveLiteralsFlag(char16_t c) { return c == u'0' || c == u'1'; }

}  // namespace

TlxStandardMaskCustomItem::~TlxStandardMaskCustomItem() = default;

bool TlxStandardMaskManyItem::Check(char16_t& c) const {
  const bool accepted = Accepts(c);
  lxMaskConvertCase(case_control_, c);
  return accepted;
}

// TPosition::CheckByKind repeats this test for matching and formatting, so a change to what an
// item accepts must be made in both places.
bool TlxStandardMaskAlphaItem::Accepts(char16_t c) const { return lxMaskIsAsciiLetter(c); }

bool TlxStandardMaskAlphaNumericItem::Accepts(char16_t c) const { return lxMaskIsAsciiLetter(c) || lxMaskIsDigit(c); }

// Must run after kind, literal and case control are set, because the bits record the answers
// CheckByKind gives for them. For a digit position, '0' (code 48) sets bit 48 of the low word; for
// a letter position, 'A' (code 65) sets bit 1 of the high word.
void TlxStandardMask::TPosition::KeepAsciiAccepts() {
  accepts_below_64 = 0;
  accepts_below_128 = 0;
  for (char16_t c = 0; c < 128; ++c) {
    // CheckByKind may change the case of its argument; passing the loop counter itself would turn
    // 'a' back into 'A' under upper case and the loop would never end.
    char16_t tested = c;
    if (!CheckByKind(tested))
      continue;
    if (c < 64)
      accepts_below_64 |= uint64_t{1} << c;
    else
      accepts_below_128 |= uint64_t{1} << (c - 64);
  }
}

TlxStandardMask::TPosition TlxStandardMask::PositionOf(const TlxStandardMaskCustomItem& item) {
  TPosition position;
  if (const auto* literal = dynamic_cast<const TlxStandardMaskLiteralItem*>(&item)) {
    position.literal = literal->Literal();
    return position;
  }
  // The cast holds only while every item that isn't a literal derives from
  // TlxStandardMaskManyItem.
  const auto& many = static_cast<const TlxStandardMaskManyItem&>(item);
  position.case_control = many.CaseControl();
  if (dynamic_cast<const TlxStandardMaskNumericItem*>(&item))
    position.kind = TPosition::Kind::kNumeric;
  else if (dynamic_cast<const TlxStandardMaskNumericSymbolItem*>(&item))
    position.kind = TPosition::Kind::kNumericSymbol;
  else if (dynamic_cast<const TlxStandardMaskAlphaItem*>(&item))
    position.kind = TPosition::Kind::kAlpha;
  else if (dynamic_cast<const TlxStandardMaskAlphaNumericItem*>(&item))
    position.kind = TPosition::Kind::kAlphaNumeric;
  else
    position.kind = TPosition::Kind::kAscii;
  // The last branch is a catch-all: an item class not tested above would become a position that
  // accepts any character.
  return position;
}

// Puts back the defaults as well as emptying the lists, so a mask without a ";1;_" tail doesn't
// inherit the blank or the literal flag of the mask before it.
void TlxStandardMask::Clear() {
  mask_.clear();
  leading_ = false;
  save_literals_ = true;
  blank_ = u'_';
  items_.clear();
  positions_.clear();
  empty_text_.clear();
}

void TlxStandardMask::Compile(std::string_view mask) {
  Clear();
  CompileItems(mask);
  // Runs after the whole mask is read, since the blank character may be set only by its tail.
  // "000-0000;1;*" gives the empty text "***-****".
  for (const auto& item : items_) {
    positions_.push_back(PositionOf(*item));
    positions_.back().KeepAsciiAccepts();
    empty_text_ += item->IsEditable() ? blank_ : static_cast<const TlxStandardMaskLiteralItem&>(*item).Literal();
  }
}

void TlxStandardMask::CompileItems(std::string_view mask) {
  mask_ = std::string(mask);
  std::u16string text = Utf8ToUtf16(mask);
  size_t i = 0;
  // Only a leading '!' sets the direction; a later one falls to the default case and becomes a
  // literal.
  if (!text.empty() && text[0] == u'!') {
    leading_ = true;
    i = 1;
  }
  const TFormatSettings& settings = UserLocale().Settings();
  TlxStandardMaskCaseControl case_control = lxMaskKeepCase;
  auto literal = [this](char16_t c) { items_.push_back(std::make_unique<TlxStandardMaskLiteralItem>(c)); };
  // The null pointer passed as `tag` only carries the item type and is never dereferenced. The
  // case control is captured by reference, so each item gets the one in force where it stands in
  // the mask.
  auto many = [&](auto* tag, bool optional) {
    using Item = std::remove_pointer_t<decltype(tag)>;
    items_.push_back(std::make_unique<Item>(case_control, optional));
  };
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    const size_t after = text.size() - i - 1;
    switch (c) {
      case u'0':
        many(static_cast<TlxStandardMaskNumericItem*>(nullptr), false);
        break;
      case u'9':
        many(static_cast<TlxStandardMaskNumericItem*>(nullptr), true);
        break;
      case u'#':
        items_.push_back(std::make_unique<TlxStandardMaskNumericSymbolItem>(case_control));
        break;
      case u'L':
        many(static_cast<TlxStandardMaskAlphaItem*>(nullptr), false);
        break;
      case u'l':
        many(static_cast<TlxStandardMaskAlphaItem*>(nullptr), true);
        break;
      case u'A':
        many(static_cast<TlxStandardMaskAlphaNumericItem*>(nullptr), false);
        break;
      case u'a':
        many(static_cast<TlxStandardMaskAlphaNumericItem*>(nullptr), true);
        break;
      case u'C':
        many(static_cast<TlxStandardMaskASCIIItem*>(nullptr), false);
        break;
      case u'c':
        many(static_cast<TlxStandardMaskASCIIItem*>(nullptr), true);
        break;
      case u':':
        // The separator is taken from the user's settings at compile time and stored as a literal.
        // The cast through unsigned char keeps a value above 127 from being sign-extended.
        literal(static_cast<unsigned char>(settings.TimeSeparator));
        break;
      case u'/':
        literal(static_cast<unsigned char>(settings.DateSeparator));
        break;
      case u'\\':
        // The escaped character is consumed here, so "\0" makes a literal '0', not a digit
        // position. A backslash at the end of the mask adds nothing.
        if (after > 0)
          literal(text[++i]);
        break;
      case u'>':
        case_control = lxMaskUpperCase;
        break;
      case u'<':
        if (after > 0 && text[i + 1] == u'>') {
          case_control = lxMaskKeepCase;
          // Steps over the '>' of "<>", which would otherwise be read next and switch to upper
          // case.
          ++i;
        } else {
          case_control = lxMaskLowerCase;
        }
        break;
      case u';':
        // A semicolon starts the tail only if exactly ";0", ";1" or one of these plus ";" and a
        // blank character ends the mask. In "00;1;*" three characters follow the first semicolon,
        // so literals are saved and the blank is '*'. Any other semicolon is a literal.
        if (after == 1 && IsSaveLiteralsFlag(text[i + 1])) {
          save_literals_ = text[i + 1] == u'1';
          return;
        }
        if (after == 3 && IsSaveLiteralsFlag(text[i + 1]) && text[i + 2] == u';') {
          save_literals_ = text[i + 1] == u'1';
          blank_ = text[i + 3];
          return;
        }
        literal(c);
        break;
      default:
        literal(c);
        break;
    }
  }
}

// Editable positions give a space here, not the mask's blank, as in GetValueText. For "00-00" the
// result is two spaces, '-', two spaces, or four spaces when literals aren't saved.
std::u16string TlxStandardMask::GetEmptyValueText() const {
  std::u16string text;
  for (const auto& item : items_) {
    if (item->IsEditable())
      text += u' ';
    else if (save_literals_)
      text += static_cast<const TlxStandardMaskLiteralItem&>(*item).Literal();
  }
  return text;
}

bool TlxStandardMask::Place(std::u16string& result, char16_t c, int64_t& position, int64_t step, bool skip_literals,
                            bool use_converted_case) const {
  // Signed, so that a walk from the end can step to -1 and stop.
  const int64_t count = GetCount();
  for (int64_t p = position; p >= 0 && p < count; p += step) {
    const TPosition& item = positions_[static_cast<size_t>(p)];
    const bool editable = item.kind != TPosition::Kind::kLiteral;
    if (skip_literals && !editable)
      continue;
    char16_t converted = c;
    if (item.Check(converted)) {
      result[static_cast<size_t>(p)] = use_converted_case ? converted : c;
      position = p + step;
      return true;
    }
    // A blank uses up an editable position without writing, as `result` already holds the blank
    // there. On failure `position` stays put, so the next character is tried from the same place.
    if (editable && (c == blank_ || c == u' ')) {
      position = p + step;
      return true;
    }
  }
  return false;
}

// With "000-0000", "5551234" becomes "555-1234": '1' doesn't match the '-' and moves on to the
// next position. With a leading '!', text and mask are both walked from the end, so "1234" becomes
// "___-1234".
void TlxStandardMask::Format(std::u16string& text, bool use_converted_case, bool text_holds_literals) const {
  std::u16string result = GetEmptyText();
  // When the text carries no literals, a character equal to one must not be taken by the literal's
  // position.
  const bool skip_literals = !save_literals_ && !text_holds_literals;
  const int64_t step = leading_ ? -1 : 1;
  int64_t position = leading_ ? GetCount() - 1 : 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = leading_ ? text[text.size() - 1 - i] : text[i];
    // A character no remaining position takes is dropped.
    Place(result, c, position, step, skip_literals, use_converted_case);
  }
  text = std::move(result);
}

void TlxStandardMask::GetValueText(std::u16string& text) const {
  std::u16string value;
  // Text beyond the mask is dropped, and a shorter text gives a shorter value. For "000-0000"
  // without saved literals, "555-12__" gives "55512" and two spaces.
  const size_t reach = std::min(text.size(), items_.size());
  for (size_t i = 0; i < reach; ++i) {
    if (items_[i]->IsEditable())
      value += text[i] == blank_ ? u' ' : text[i];
    else if (save_literals_)
      value += text[i];
  }
  text = std::move(value);
}

bool TlxStandardMask::FitsAt(size_t index, char16_t& c) const {
  // Kept because Check may convert the case even when it refuses; a letter used as the blank would
  // then no longer equal `blank_`.
  const char16_t given = c;
  if (positions_[index].Check(c))
    return true;
  // Only an optional editable position may stay blank.
  return items_[index]->IsOptional() && (given == blank_ || given == u' ');
}

// Converts case in place while checking, so after a false answer the characters up to and
// including the refused one may already be changed. An empty text matches an empty mask.
bool TlxStandardMask::IsFullMatch(std::u16string& text) const {
  if (text.size() != items_.size())
    return false;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (!FitsAt(i, text[i]))
      return false;
  }
  return true;
}

bool TlxStandardMask::IsFullMatch(std::u16string_view text) const {
  if (text.size() != items_.size())
    return false;
  for (size_t i = 0; i < items_.size(); ++i) {
    // FitsAt gets a copy because it may change the case.
    char16_t c = text[i];
    if (!FitsAt(i, c))
      return false;
  }
  return true;
}
