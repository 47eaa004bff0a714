/*
 * Stores a field's text in the record as UTF-8 or UTF-16 and serves the other value types by
 * converting through that text. In TStringField the number, date and Boolean setters go through
 * SetAsString, which cuts to Size, and the matching getters through AsString, which drops a
 * fixed-length text's trailing blanks. TWideStringField cuts in SetAsWideString. The two count
 * Size differently: code points in the first, UTF-16 units in the second.
 */
#include "platform/db/string_fields.h"

#include "platform/db/data_set.h"
#include "platform/rtl/date_text.h"
#include "platform/rtl/format.h"
#include "platform/rtl/property.h"
#include "platform/rtl/text.h"

namespace {

constexpr int32_t kDefaultStringSize = 20;

// A UTF-8 byte after a character's first has 10 as its top bits: é is C3 A9, where only A9
// matches.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The text is read as a value, blanks around the number allowed, so that it
// gives the integer it compares equal to.
template <typename Integer>
Integer ReadFieldInteger(const std::string& text, bool (*read)(std::string_view, Integer&)) {
  Integer value = 0;
  if (!read(text, value))
    throw EConvertError::InvalidInteger(text);
  return value;
}

}  // namespace

std::string_view TruncateUtf8(std::string_view text, int32_t max_chars) {
  if (max_chars <= 0)
    return std::string_view();
  // Every character takes at least one byte, so a text with no more bytes than max_chars needs no
  // counting.
  if (text.size() <= static_cast<size_t>(max_chars))
    return text;
  int32_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsContinuationByte(text[i]))
      continue;
    // The cut falls where the next character starts. For "aéb" and 2, the bytes at 0 and 1 count,
    // the one at 2 is skipped, and the one at 3 ends the text after "aé".
    if (chars == max_chars)
      return text.substr(0, i);
    ++chars;
  }
  return text;
}

// --- TStringField

void TStringField::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TStringField>();
  p.Integer("Size", &TStringField::Size, &TStringField::SetSize, kDefaultStringSize);
  p.Boolean("FixedChar", &TStringField::FixedChar, &TStringField::SetFixedChar, false);
}

TStringField::TStringField(TComponent* owner) : TField(owner) {
  SetDataType(ftString);
  SetSize(kDefaultStringSize);
}

// The variant takes the text from the record directly: a load of every
// record reads each text once instead of through a copy of its own.
Variant TStringField::AsVariant() const {
  const std::string* value = StoredValue<std::string>();
  if (value == nullptr)
    return Variant::Null();
  return Variant(ReadText(*value));
}

void TStringField::SetAsVariant(const Variant& value) {
  if (!AssignNullOrText(value))
    SetAsString(value.AsString());
}

std::string_view TStringField::ReadText(const std::string& stored) const {
  if (!fixed_char_)
    return stored;
  // For "ab" followed by blanks the last other character is at 1, so two bytes stay; a text of
  // blanks alone gives an empty view. The view points into stored and lasts only while that string
  // is unchanged.
  const size_t end = stored.find_last_not_of(' ');
  return end == std::string::npos ? std::string_view() : std::string_view(stored).substr(0, end + 1);
}

std::string TStringField::AsString() const {
  const std::string* value = StoredValue<std::string>();
  // Null and an empty text look the same here; AsVariant tells them apart.
  return value == nullptr ? std::string() : std::string(ReadText(*value));
}

void TStringField::SetAsString(std::string_view text) { StoreValue(std::string(TruncateUtf8(text, Size()))); }

int32_t TStringField::AsInteger() const { return ReadFieldInteger(AsString(), TryIntegerTextToInt); }
void TStringField::SetAsInteger(int32_t value) { SetAsString(IntToStr(value)); }
int64_t TStringField::AsLargeInt() const { return ReadFieldInteger(AsString(), TryIntegerTextToInt64); }
void TStringField::SetAsLargeInt(int64_t value) { SetAsString(IntToStr(value)); }
double TStringField::AsFloat() const { return StrToFloat(AsString()); }
void TStringField::SetAsFloat(double value) { SetAsString(FloatToStr(value)); }
Currency TStringField::AsCurrency() const { return StrToCurr(AsString()); }
void TStringField::SetAsCurrency(Currency value) { SetAsString(CurrToStr(value)); }
TDateTime TStringField::AsDateTime() const { return StrToDateTime(AsString()); }
void TStringField::SetAsDateTime(TDateTime value) { SetAsString(DateTimeToStr(value)); }

bool TStringField::AsBoolean() const {
  const std::string text = AsString();
  if (text.empty())
    return false;
  // Only the first letter counts: "Yes" and "true" are true, "1" is false.
  const char first = text.front();
  return first == 'T' || first == 't' || first == 'Y' || first == 'y';
}

void TStringField::SetAsBoolean(bool value) { SetAsString(value ? "T" : "F"); }

// --- TWideStringField

TWideStringField::TWideStringField(TComponent* owner) : TField(owner) {
  SetDataType(ftWideString);
  SetSize(kDefaultStringSize);
}

// Straight from the record: a view costs no copy of the text on the way.
Variant TWideStringField::AsVariant() const {
  const std::u16string* value = StoredValue<std::u16string>();
  if (value == nullptr || IsNull())
    return Variant::Null();
  return Variant(std::u16string_view(*value));
}

void TWideStringField::SetAsVariant(const Variant& value) {
  if (value.IsNull() || value.IsEmpty()) {
    Clear();
    return;
  }
  // Through UTF-16, so that a wide text keeps every code unit.
  SetAsWideString(value.AsWideString());
}

std::string TWideStringField::AsString() const { return Utf16ToUtf8(AsWideString()); }
void TWideStringField::SetAsString(std::string_view text) { SetAsWideString(Utf8ToUtf16(text)); }

std::u16string TWideStringField::AsWideString() const {
  const std::u16string* value = StoredValue<std::u16string>();
  return value == nullptr ? std::u16string() : *value;
}

void TWideStringField::SetAsWideString(std::u16string_view text) {
  // With Size 3, "ab" and an emoji make four units: the third is the first half of a surrogate
  // pair, so the length drops to 2. A Size of zero or less stores an empty text.
  size_t length = std::min(text.size(), static_cast<size_t>(std::max(Size(), 0)));
  // Never cut a surrogate pair in two.
  if (length > 0 && length < text.size() && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF)
    --length;
  StoreValue(std::u16string(text.substr(0, length)));
}
