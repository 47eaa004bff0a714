/*
 * Stores a nullable bool and translates it to and from a pair of texts split out of DisplayValues.
 * SetDisplayValues keeps the pair in step with the property text, and AsString, SetAsString and
 * the default width all work from that pair. A null pointer from StoredValue means null, which
 * reads as an empty text or as false.
 */
#include "platform/db/boolean_field.h"

#include <algorithm>

#include "platform/db/data_set.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/property.h"
#include "platform/rtl/text.h"

namespace {

// `text` is `candidate` or its beginning, letter case ignored.
bool StartsLike(std::string_view candidate, std::string_view text) {
  // An empty candidate matches nothing, so a side left blank in DisplayValues cannot be typed in.
  if (candidate.empty() || text.size() > candidate.size())
    return false;
  return AnsiSameText(candidate.substr(0, text.size()), text);
}

}  // namespace

void TBooleanField::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TBooleanField>();
  p.String("DisplayValues", &TBooleanField::DisplayValues, &TBooleanField::SetDisplayValues, "True;False");
}

TBooleanField::TBooleanField(TComponent* owner) : TField(owner) { SetDataType(ftBoolean); }

// Splits at the first semicolon: "Yes;No" gives "Yes" and "No", while "Yes" alone leaves the false
// text empty. A value with both parts empty, such as ";", raises before any member changes. Both
// texts are replaced before SetPresentation runs, so a read made from there sees the new pair.
void TBooleanField::SetDisplayValues(const std::string& values) {
  const size_t separator = values.find(';');
  const std::string true_text = values.substr(0, separator);
  const std::string false_text = separator == std::string::npos ? std::string() : values.substr(separator + 1);
  if (true_text.empty() && false_text.empty())
    DatabaseError("Invalid boolean display values '" + values + "'", DataSet());
  true_text_ = true_text;
  false_text_ = false_text;
  SetPresentation(display_values_, values);
}

// The longer text decides the width; "True;False" gives 5.
int32_t TBooleanField::DefaultDisplayWidth() const {
  return static_cast<int32_t>(std::max(Utf8Length(true_text_), Utf8Length(false_text_)));
}

Variant TBooleanField::AsVariant() const {
  const bool* value = StoredValue<bool>();
  return value == nullptr ? Variant::Null() : Variant(*value);
}

void TBooleanField::SetAsVariant(const Variant& value) {
  if (AssignNullOrText(value))
    return;
  SetAsBoolean(value.AsBoolean());
}

std::string TBooleanField::AsString() const {
  const bool* value = StoredValue<bool>();
  if (value == nullptr)
    return std::string();
  return *value ? true_text_ : false_text_;
}

// The true text is tried first and so wins a shared beginning: with "Yes;Yet", "ye" stores true
// and "yet" stores false. Empty text has to be handled before the comparisons, since it would
// count as the beginning of either one.
void TBooleanField::SetAsString(std::string_view text) {
  if (text.empty()) {
    Clear();
    return;
  }
  if (StartsLike(true_text_, text)) {
    SetAsBoolean(true);
    return;
  }
  if (StartsLike(false_text_, text)) {
    SetAsBoolean(false);
    return;
  }
  throw EConvertError(db_text::InvalidBoolValue(text, DisplayName()));
}

bool TBooleanField::AsBoolean() const {
  const bool* value = StoredValue<bool>();
  return value != nullptr && *value;
}

void TBooleanField::SetAsBoolean(bool value) { StoreValue(value); }
