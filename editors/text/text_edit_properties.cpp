/*
 * Holds the settings of a text editor and turns edit values into the text shown. A value passes
 * EditValueToDisplayValue, which checks it and hands it to ConvertToDisplayValue, where numeric
 * kinds go on to FormatNumber; FormatDisplayText finally applies password echo or letter case.
 * Formats and the maximum length each have a mark in the assigned values object: when it is set,
 * the stored setting counts, even if empty or 0, and otherwise a default or the provider's
 * suggestion does. Setters therefore write mark and setting together and then notify.
 */
#include "editors/text/text_edit_properties.h"
#include "editors/core/edit_properties_published.h"

#include "data/storage/variant_utils.h"
#include "editors/core/edit_strings.h"
#include "platform/rtl/date_text.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/fmt_bcd.h"
#include "platform/rtl/format.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/property.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"

namespace {

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The value as text without any formatting; a value that has no text form
// (an array, an interface) gives an empty text.
std::string PlainText(const Variant& value) {
  try {
    return VarToStr(value);
  } catch (const Exception&) {
    return {};
  }
}

// Writes `text` back in the string type the value had.
void StoreText(Variant& value, const std::string& text) {
  if (value.Type() == varOleStr)
    value = Variant(Utf8ToUtf16(text));
  else
    value = Variant(text);
}

}  // namespace

// --- free routines -----------------------------------------------------------

void lxRemoveThousandSeparators(std::string& text) {
  // A locale without a thousand separator leaves the text as it is.
  const char separator = UserLocale().Settings().ThousandSeparator;
  if (separator == '\0')
    return;
  std::erase(text, separator);
}

// Cuts the text at its first E or e: 1234E+5 becomes 1234 and E+5 is returned. Without an exponent
// the text stays whole.
std::string lxExtractExponentPart(std::string& text) {
  const size_t position = text.find_first_of("Ee");
  if (position == std::string::npos)
    return {};
  std::string exponent = text.substr(position);
  text.erase(position);
  return exponent;
}

// Regroups the integer digits and keeps the surrounding spaces, the sign, the fraction and the
// exponent. Separators already present are removed first, so a second call changes nothing more. A
// text of spaces alone is left untouched.
void lxInsertThousandSeparators(std::string& text) {
  const TFormatSettings& settings = UserLocale().Settings();
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos)
    return;
  const size_t last = text.find_last_not_of(' ');
  const std::string leading = text.substr(0, first);
  const std::string trailing = text.substr(last + 1);
  std::string number = text.substr(first, last + 1 - first);
  // Taken off before grouping: with no decimal separator the walk starts at the end of the number
  // and would otherwise group the exponent's digits, making 1E1,000 of 1E1000.
  const std::string exponent = lxExtractExponentPart(number);
  lxRemoveThousandSeparators(number);

  size_t position = number.find(settings.DecimalSeparator);
  if (position == std::string::npos)
    position = number.size();
  int32_t step = 0;
  // Walks left from the decimal separator. For 1234567 a separator goes in after 567 and after
  // 234, giving 1,234,567 where the separator is a comma. It needs another digit on its left, so
  // 123 and -123 get none. Since position stays left of what was inserted, the new character is
  // never counted as a digit.
  while (position > 0 && IsAsciiDigit(number[position - 1])) {
    --position;
    ++step;
    if (step % 3 == 0 && position > 0 && IsAsciiDigit(number[position - 1]))
      number.insert(position, 1, settings.ThousandSeparator);
  }
  text = leading + number + exponent + trailing;
}

// Separators are dropped wherever they stand, so their grouping is not checked; an empty rest is
// no number.
bool lxIsNumberText(std::string_view text) {
  std::string number(text);
  lxRemoveThousandSeparators(number);
  if (number.empty())
    return false;
  double value = 0;
  return TryStrToFloat(number, value, UserLocale().Settings());
}

// --- TlxTextEditPropertiesValues ------------------------------------------

void TlxTextEditPropertiesValues::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxTextEditPropertiesValues>();
  // The limits' marks: a limit of 0 is in force only when marked.
  p.Boolean("MaxValue", &TlxTextEditPropertiesValues::MaxValue, &TlxTextEditPropertiesValues::SetMaxValue).Stored =
      [](const TPersistent& self) {
        return static_cast<const TlxTextEditPropertiesValues&>(self).MaxValueNeedsStoring();
      };
  p.Boolean("MinValue", &TlxTextEditPropertiesValues::MinValue, &TlxTextEditPropertiesValues::SetMinValue).Stored =
      [](const TPersistent& self) {
        return static_cast<const TlxTextEditPropertiesValues&>(self).MinValueNeedsStoring();
      };
  p.Boolean("DisplayFormat", &TlxTextEditPropertiesValues::DisplayFormat,
            &TlxTextEditPropertiesValues::SetDisplayFormat)
      .Stored = [](const TPersistent& self) {
    return static_cast<const TlxTextEditPropertiesValues&>(self).DisplayFormatNeedsStoring();
  };
  p.Boolean("EditFormat", &TlxTextEditPropertiesValues::EditFormat, &TlxTextEditPropertiesValues::SetEditFormat)
      .Stored = [](const TPersistent& self) {
    return static_cast<const TlxTextEditPropertiesValues&>(self).EditFormatNeedsStoring();
  };
  p.Boolean("MaxLength", &TlxTextEditPropertiesValues::MaxLength, &TlxTextEditPropertiesValues::SetMaxLength, false);
}

// Null without an owner or with one of another kind, so callers test the result.
TlxCustomTextEditProperties* TlxTextEditPropertiesValues::TextOwner() const {
  return dynamic_cast<TlxCustomTextEditProperties*>(Properties());
}

// Notifies the owner only on a real change. The object may also exist without an owner, in which
// case the mark is just stored.
void TlxTextEditPropertiesValues::StoreFlag(bool& flag, bool value) {
  if (flag == value)
    return;
  flag = value;
  if (Properties() != nullptr)
    Properties()->Changed();
}

void TlxTextEditPropertiesValues::SetDisplayFormat(bool value) { StoreFlag(display_format_, value); }
void TlxTextEditPropertiesValues::SetEditFormat(bool value) { StoreFlag(edit_format_, value); }

// Reports through MaxLengthChanged instead of Changed, as the owner's own SetMaxLength does.
void TlxTextEditPropertiesValues::SetMaxLength(bool value) {
  if (max_length_ == value)
    return;
  max_length_ = value;
  if (TlxCustomTextEditProperties* owner = TextOwner())
    owner->MaxLengthChanged();
}

void TlxTextEditPropertiesValues::Assign(const TPersistent* source) {
  const auto* values = dynamic_cast<const TlxTextEditPropertiesValues*>(source);
  // The update scope below needs an owner, so without one, or with a source of another class, only
  // the inherited part is copied.
  if (values == nullptr || Properties() == nullptr) {
    TlxCustomEditPropertiesValues::Assign(source);
    return;
  }
  TUpdateScope<TlxCustomEditProperties> update(*Properties());
  TlxCustomEditPropertiesValues::Assign(source);
  // Only the marks travel here; the formats and the length themselves are copied by the owner's
  // Assign.
  SetDisplayFormat(values->display_format_);
  SetEditFormat(values->edit_format_);
  SetMaxLength(values->max_length_);
}

void TlxTextEditPropertiesValues::RestoreDefaults() {
  if (Properties() == nullptr)
    return;
  TUpdateScope<TlxCustomEditProperties> update(*Properties());
  TlxCustomEditPropertiesValues::RestoreDefaults();
  // The owner's stored formats and length stay in place, but with the marks off its getters return
  // the defaults again.
  SetDisplayFormat(false);
  SetEditFormat(false);
  SetMaxLength(false);
}

// A format with content sets its mark by itself when it is assigned through SetDisplayFormat. Only
// a format deliberately assigned as empty cannot be told from an unassigned one, so just then is
// the mark worth storing. EditFormatNeedsStoring works alike.
bool TlxTextEditPropertiesValues::DisplayFormatNeedsStoring() const {
  const TlxCustomTextEditProperties* owner = TextOwner();
  return display_format_ && owner != nullptr && owner->DisplayFormat().empty() &&
         IsOwnerPropertyPublished("DisplayFormat");
}

bool TlxTextEditPropertiesValues::EditFormatNeedsStoring() const {
  const TlxCustomTextEditProperties* owner = TextOwner();
  return edit_format_ && owner != nullptr && owner->EditFormat().empty() && IsOwnerPropertyPublished("EditFormat");
}

// --- TlxCustomTextEditProperties ------------------------------------------

TlxCustomTextEditProperties::TlxCustomTextEditProperties(TPersistent* owner) : TlxCustomEditProperties(owner) {
  // AssignedTextValues casts statically to this class, so the replacement must come before any use
  // of the marks.
  ReplaceAssignedValues(std::make_unique<TlxTextEditPropertiesValues>(this));
  lookup_items_ = std::make_unique<TStringList>();
  lookup_items_->SetDuplicates(dupAccept);
  // Any change of the items, including one made directly on the list, is passed on as a change of
  // content.
  lookup_items_->OnChange = [this](TObject* /*sender*/) { ContentChanged(); };
  format_observation_.Observe(&lxGetFormatController());
}

TlxCustomTextEditProperties::~TlxCustomTextEditProperties() {
  // The observation ends first, so no format change reaches an object being taken apart. The
  // list's handler holds this and is detached before the list is released.
  format_observation_.Reset();
  lookup_items_->OnChange = nullptr;
  lookup_items_.reset();
}

TlxTextEditPropertiesValues* TlxCustomTextEditProperties::AssignedTextValues() const {
  return static_cast<TlxTextEditPropertiesValues*>(AssignedValues());
}

// Copies the settings inside one update scope, mostly through the setters so that their side
// effects happen. A source that is not a text editor's properties hands over only the inherited
// part.
void TlxCustomTextEditProperties::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxCustomTextEditProperties*>(source);
  if (other == nullptr) {
    TlxCustomEditProperties::Assign(source);
    return;
  }
  TUpdateScope<TlxCustomEditProperties> update(*this);
  TlxCustomEditProperties::Assign(source);
  SetCharCase(other->char_case_);
  SetEchoMode(other->echo_mode_);
  SetFixedListSelection(other->fixed_list_selection_);
  SetHideCursor(other->hide_cursor_);
  SetHideSelection(other->hide_selection_);
  immediate_update_text_ = other->immediate_update_text_;
  SetIncrementalSearch(other->incremental_search_);
  SetMRUMode(other->mru_mode_);
  // Sorting is off while the lines are copied, so they are taken in the source's order; the
  // source's sorting flag is applied afterwards.
  SetLookupItemsSorted(false);
  lookup_items_->Assign(other->lookup_items_.get());
  SetLookupItemsSorted(other->LookupItemsSorted());

  TlxTextEditPropertiesValues* values = AssignedTextValues();
  const TlxTextEditPropertiesValues* other_values = other->AssignedTextValues();
  // SetDisplayFormat also sets the mark, so it is called only when the source's format is marked.
  // Copying it regardless would turn a default into an assigned format and shut out the provider's
  // suggestion. The edit format and the maximum length follow the same pattern.
  values->SetDisplayFormat(false);
  if (other_values->DisplayFormat())
    SetDisplayFormat(other->display_format_);
  values->SetEditFormat(false);
  if (other_values->EditFormat())
    SetEditFormat(other->edit_format_);
  values->SetMaxLength(false);
  if (other_values->MaxLength())
    SetMaxLength(other->max_length_);

  SetOEMConvert(other->oem_convert_);
  SetImeMode(other->ime_mode_);
  SetImeName(other->ime_name_);
  SetPasswordChar(other->password_char_);
  additional_valid_chars_ = other->additional_valid_chars_;
  SetUseDisplayFormatWhenEditing(other->use_display_format_when_editing_);
  OnNewLookupDisplayText = other->OnNewLookupDisplayText;
}

// Older descriptions flag an assigned display format this way; read only.
void TlxCustomTextEditProperties::DefineProperties(TFiler& filer) {
  TlxCustomEditProperties::DefineProperties(filer);
  filer.DefineProperty(
      "IsDisplayFormatAssigned", [this](TReader& reader) { ReadIsDisplayFormatAssigned(reader.ReadBoolean()); },
      nullptr, false);
}

// Appends each unit once, so adding a set twice does not lengthen the string.
void TlxCustomTextEditProperties::AddValidChars(std::u16string_view chars) {
  for (char16_t ch : chars)
    if (additional_valid_chars_.find(ch) == std::u16string::npos)
      additional_valid_chars_.push_back(ch);
}

void TlxCustomTextEditProperties::RemoveValidChars(std::u16string_view chars) {
  std::erase_if(additional_valid_chars_, [chars](char16_t ch) { return chars.find(ch) != std::u16string_view::npos; });
}

void TlxCustomTextEditProperties::AlignmentChanged() {
  TUpdateScope<TlxCustomEditProperties> update(*this);
  TlxCustomEditProperties::AlignmentChanged();
}

void TlxCustomTextEditProperties::SetAlignment(const TlxEditAlignment* value) {
  TUpdateScope<TlxCustomEditProperties> update(*this);
  TlxCustomEditProperties::SetAlignment(value);
}

void TlxCustomTextEditProperties::FormatChanged() {
  // The flag is up only while Changed runs, so code reached from there can tell a format change
  // from others. The scope guard lowers it on an exception too.
  format_changing_ = true;
  TScopeExit clear([this] { format_changing_ = false; });
  Changed();
}

void TlxCustomTextEditProperties::ValidateValueRange(const Variant& display_value, std::string& error_text,
                                                     IlxEditControl* edit, bool& error) {
  // The bounds apply to the edit value, so an editor that offers the converter translates the
  // shown value back first. A null or other editor leaves the display value to be tested as it is.
  Variant edit_value = display_value;
  if (auto* converter = dynamic_cast<IlxTextEditValueConverter*>(edit))
    converter->ConvertDisplayToEditValue(display_value, edit_value, converter->IsFocusedForFormatting());
  // What is neither a number nor a date passes without a range check.
  if (!lxVariantIsNumeric(edit_value) && !lxVariantIsDateTime(edit_value))
    return;
  const double value = edit_value.AsDouble();
  // Bound 0 is the minimum and bound 1 the maximum. Both limits are inclusive: a value equal to
  // either passes. The error flag is raised here but never lowered.
  const bool below = IsValueBoundSet(0) && value < GetMinValue();
  const bool above = IsValueBoundSet(1) && value > GetMaxValue();
  if (!below && !above)
    return;
  error = true;
  DescribeValidationError(1, error_text);
}

// Compares whole texts by their upper-case forms; no prefix is accepted.
bool TlxCustomTextEditProperties::IsLookupItemText(std::string_view text) const {
  const std::string wanted = AnsiUpperCase(text);
  for (int32_t i = 0; i < lookup_items_->Count(); ++i)
    if (AnsiUpperCase(lookup_items_->Line(i)) == wanted)
      return true;
  return false;
}

int32_t TlxCustomTextEditProperties::GetDefaultMaxLength() const {
  return DefaultValuesProvider() != nullptr ? DefaultValuesProvider()->SuggestedMaxLength() : 0;
}

// Finds the format for editing from several sources in order: an assigned edit format, the
// provider's implicit format, the provider's suggested edit format, and last what would serve for
// display. The results are reset first, so each early return leaves a complete answer.
void TlxCustomTextEditProperties::GetEditFormat(bool& is_currency, bool& use_implicit_format, std::string& format,
                                                IlxEditControl* edit) const {
  is_currency = false;
  use_implicit_format = false;
  format.clear();
  // The mark decides, not the content: an assigned empty format ends the search too.
  if (AssignedTextValues()->EditFormat()) {
    format = edit_format_;
    return;
  }
  IlxEditDefaultValuesProvider* provider = DefaultValuesProvider();
  auto* converter = dynamic_cast<IlxTextEditValueConverter*>(edit);
  // A null editor counts as not in place, so calls from EditFormat and FormatNumber can take the
  // implicit branch, which leaves the format empty.
  const bool inplace = converter != nullptr && converter->IsInplace();
  if (!inplace && provider != nullptr && provider->HasImplicitDisplayFormat()) {
    use_implicit_format = true;
    return;
  }
  if (provider != nullptr) {
    provider->SuggestedEditFormat(format);
    if (!format.empty())
      return;
  }
  if (AssignedTextValues()->DisplayFormat())
    format = display_format_;
  if (format.empty() && provider != nullptr)
    provider->SuggestedDisplayFormat(format);
  if (format.empty())
    GetDefaultDisplayFormat(format);
  // Currency is considered only when no source gave a format.
  if (format.empty() && provider != nullptr)
    is_currency = (GetDisplayFormatOptions() & kLxDisplayFormatNotInplace) == 0 && provider->HoldsCurrencyValue();
  // Cleared after the currency decision on purpose of order: a display format that is not used for
  // editing still keeps is_currency false.
  if (!use_display_format_when_editing_)
    format.clear();
}

// When just one limit is marked, that one alone is in force, so a marked minimum of 0 bars
// negative values and leaves the top open. With both or neither marked, both limits count only if
// the maximum exceeds the minimum; 0 and 0 thus mean no limits.
bool TlxCustomTextEditProperties::IsValueBoundSet(int32_t bound) const {
  const bool min_assigned = AssignedValues()->MinValue();
  const bool max_assigned = AssignedValues()->MaxValue();
  if (min_assigned != max_assigned)
    return bound == 0 ? min_assigned : max_assigned;
  return GetMaxValue() > GetMinValue();
}

void TlxCustomTextEditProperties::SetCharCase(TEditCharCase value) { Store(char_case_, value); }

void TlxCustomTextEditProperties::PrepareDisplayText(std::string& text) const {
  // Masking replaces the text entirely, so the letter case no longer matters and the branch
  // returns early. Without a password character an asterisk is used.
  if (echo_mode_ == eemPassword) {
    std::string echo;
    AppendUtf8(echo, password_char_ != 0 ? password_char_ : u'*');
    const size_t length = Utf8Length(text);
    text.clear();
    for (size_t i = 0; i < length; ++i)
      text += echo;
    return;
  }
  if (char_case_ != ecNormal)
    text = WithCharCase(text, char_case_);
}

// Checks a text and also rewrites it: on success the value holds the text in the configured letter
// case. Empty text is accepted in each style, and the list styles refuse a text that is not among
// the items when lookup data is used.
bool TlxCustomTextEditProperties::IsNewTextAcceptable(Variant& value, bool /*edit_focused*/) const {
  const std::string text = PlainText(value);
  if (text.empty())
    return true;
  const TlxTextEditingStyle style = GetEditingStyle();
  const bool list_only = style == tesListText || style == tesFixedList;
  if (list_only && UsesLookupData() && !IsLookupItemText(text))
    return false;
  StoreText(value, WithCharCase(text, char_case_));
  return true;
}

void TlxCustomTextEditProperties::DescribeValidationError(int32_t error_kind, std::string& text) const {
  if (error_kind == 1) {
    text = lxEditResString(lxSEditValueOutOfBounds);
    return;
  }
  TlxCustomEditProperties::DescribeValidationError(error_kind, text);
}

// Values count as equal when they are shown alike, with case respected. For a numeric kind with a
// two-decimal display format, 1.001 and 1.002 both show 1.00 and are equal.
bool TlxCustomTextEditProperties::EditValuesEqual(const Variant& value1, const Variant& value2) const {
  std::string text1;
  std::string text2;
  FormatDisplayText(value1, text1, true);
  FormatDisplayText(value2, text2, true);
  return AnsiCompareStr(text1, text2) == 0;
}

void TlxCustomTextEditProperties::FormatDisplayText(const Variant& edit_value, std::string& text,
                                                    bool full_text) const {
  if (UsesProviderDisplayFormat())
    text = PlainText(edit_value);
  else
    text = DisplayTextOrPlain(edit_value, !full_text && !DistinguishesFocusedDisplay());
  PrepareDisplayText(text);
}

std::string TlxCustomTextEditProperties::DisplayTextOrPlain(const Variant& edit_value, bool edit_focused) const {
  // Cells are painted through here: a value the kind cannot convert (a
  // stored text a numeric kind cannot read) shows as it is instead of
  // raising out of every paint.
  try {
    Variant display_value;
    EditValueToDisplayValue(edit_value, edit_focused, display_value);
    // PlainText in the handlers catches its own failures, so a value without any text form ends as
    // an empty text.
    return VarToStr(display_value);
  } catch (const EConvertError&) {
    return PlainText(edit_value);
  } catch (const EVariantError&) {
    return PlainText(edit_value);
  }
}

uint32_t TlxCustomTextEditProperties::GetEditCapabilities() const {
  return TlxCustomEditProperties::GetEditCapabilities() | 0x15E;
}

// Values that are not text pass unchecked. Text may come back in another letter case, so a caller
// that needs the original passes a copy.
bool TlxCustomTextEditProperties::IsEditValueValid(Variant& edit_value, bool edit_focused) const {
  if (!edit_value.IsText())
    return true;
  return IsNewTextAcceptable(edit_value, edit_focused);
}

void TlxCustomTextEditProperties::ConvertToDisplayValue(const Variant& edit_value, Variant& display_value,
                                                        bool edit_focused) const {
  // Kinds that are not numeric show the value's text, and an array, which has none, shows as
  // empty.
  if (!IsNumericValue()) {
    display_value = edit_value.IsArray() ? Variant(std::string()) : Variant(VarToStr(edit_value));
    return;
  }
  if (lxVariantIsBlank(edit_value)) {
    display_value = Variant(std::string());
    return;
  }
  // DisplayTextOrPlain catches this error and falls back on plain text; a direct caller of
  // EditValueToDisplayValue gets the exception.
  if (!lxVariantIsNumeric(edit_value) && !edit_value.IsText())
    throw EConvertError(lxEditResString(lxSEditNumericValueConvertError));
  FormatNumber(edit_value, edit_focused, display_value);
}

// Produces the text of a number. Unfocused, it uses the display format or, without one, the plain
// text. Focused, it follows GetEditFormat: currency first, then an edit format, then the general
// form with optional thousand separators.
void TlxCustomTextEditProperties::FormatNumber(const Variant& value, bool edit_focused, Variant& display_value) const {
  const TFormatSettings& settings = UserLocale().Settings();
  if (!edit_focused) {
    const std::string format = DisplayFormat();
    display_value = format.empty() ? Variant(VarToStr(value))
                                   : Variant(ParsedNumberFormat(format).Format(value.AsDouble(), settings));
    return;
  }
  bool is_currency = false;
  bool use_implicit_format = false;
  std::string format;
  GetEditFormat(is_currency, use_implicit_format, format, nullptr);
  const int32_t precision = DefaultValuesProvider() != nullptr ? DefaultValuesProvider()->SuggestedPrecision() : 15;
  // In the currency and general branches this plain text stands when it cannot be read as a
  // number.
  std::string text = VarToStr(value);
  TBcd number;
  if (is_currency) {
    if (TryStrToBcd(text, number, settings))
      text = FloatToStrF(BcdToDouble(number), TFloatFormat::ffFixed, precision, settings.CurrencyDecimals, settings);
  } else if (!format.empty()) {
    text = ParsedNumberFormat(format).Format(value.AsDouble(), settings);
  } else {
    if (TryStrToBcd(text, number, settings))
      text = FloatToStrF(BcdToDouble(number), TFloatFormat::ffGeneral, precision, 0, settings);
    if (ShowsThousandSeparators(false))
      lxInsertThousandSeparators(text);
  }
  display_value = Variant(text);
}

// Keeps the last pattern parsed, so painting many cells with one format parses it once. The
// returned reference holds only until a call with a different format replaces the pattern.
const TFloatFormatPattern& TlxCustomTextEditProperties::ParsedNumberFormat(const std::string& format) const {
  if (!parsed_number_format_ || parsed_number_format_->Text() != format)
    parsed_number_format_.emplace(format);
  return *parsed_number_format_;
}

void TlxCustomTextEditProperties::ValidateDisplayValue(Variant& display_value, std::string& error_text, bool& error,
                                                       IlxEditControl* edit) {
  // The range is checked before the inherited validation, which runs even when the range check has
  // already raised the error.
  if (IsNumericValue() && HasValueBounds())
    ValidateValueRange(display_value, error_text, edit, error);
  TlxCustomEditProperties::ValidateDisplayValue(display_value, error_text, error, edit);
}

void TlxCustomTextEditProperties::EditValueToDisplayValue(const Variant& edit_value, bool edit_focused,
                                                          Variant& display_value) const {
  // Works on a copy, because the check may change the letter case of the value it is given.
  Variant value = edit_value;
  if (IsEditValueValid(value, edit_focused)) {
    ConvertToDisplayValue(value, display_value, edit_focused);
    return;
  }
  // A refused value is still shown, only without formatting.
  if (lxVariantIsDateTime(value))
    display_value = Variant(DateTimeToStr(value.AsDateTime()));
  else
    display_value = Variant(VarToStr(value));
}

// The list styles search in any case, free text only when incremental search is on, and
// tesNoEditing never does.
bool TlxCustomTextEditProperties::IsIncrementalLookupActive() const {
  const TlxTextEditingStyle style = GetEditingStyle();
  return style == tesListText || style == tesFixedList || (style == tesFreeText && incremental_search_);
}

std::string TlxCustomTextEditProperties::DisplayFormat() const {
  // An assigned format is returned even when empty; the provider and then the kind's default are
  // asked only without the mark.
  if (AssignedTextValues()->DisplayFormat())
    return display_format_;
  std::string format;
  if (DefaultValuesProvider() != nullptr)
    DefaultValuesProvider()->SuggestedDisplayFormat(format);
  if (format.empty())
    GetDefaultDisplayFormat(format);
  return format;
}

void TlxCustomTextEditProperties::SetDisplayFormat(const std::string& value) {
  TlxTextEditPropertiesValues* values = AssignedTextValues();
  // The mark is part of the test: assigning the text already stored, while it is unmarked, still
  // makes it an assigned format and reports a change.
  if (values->DisplayFormat() && display_format_ == value)
    return;
  // Written straight to the field, since the mark's own setter would notify a second time.
  values->display_format_ = true;
  display_format_ = value;
  Changed();
}

std::string TlxCustomTextEditProperties::EditFormat() const {
  bool is_currency = false;
  bool use_implicit_format = false;
  std::string format;
  // Only the format is handed on, so an implicit or currency format reads as an empty text here.
  GetEditFormat(is_currency, use_implicit_format, format, nullptr);
  return format;
}

void TlxCustomTextEditProperties::SetEditFormat(const std::string& value) {
  TlxTextEditPropertiesValues* values = AssignedTextValues();
  if (values->EditFormat() && edit_format_ == value)
    return;
  values->edit_format_ = true;
  edit_format_ = value;
  Changed();
}

void TlxCustomTextEditProperties::SetFixedListSelection(bool value) {
  if (fixed_list_selection_ == value)
    return;
  fixed_list_selection_ = value;
  // The setting matters to the fixed list style alone, so other styles are not notified.
  if (GetEditingStyle() == tesFixedList)
    Changed();
}

void TlxCustomTextEditProperties::SetLookupItemsSorted(bool value) { lookup_items_->SetSorted(value); }

int32_t TlxCustomTextEditProperties::MaxLength() const {
  return AssignedTextValues()->MaxLength() ? max_length_ : GetDefaultMaxLength();
}

// Negative lengths become 0. An assigned 0 still sets the mark and so overrides a length suggested
// by the provider.
void TlxCustomTextEditProperties::SetMaxLength(int32_t value) {
  if (value < 0)
    value = 0;
  TlxTextEditPropertiesValues* values = AssignedTextValues();
  if (values->MaxLength() && max_length_ == value)
    return;
  values->max_length_ = true;
  max_length_ = value;
  MaxLengthChanged();
}

// The buttons' style takes precedence; the hidden cursor shows through only when that style is
// neither 1 nor 2.
TlxTextEditViewStyle TlxCustomTextEditProperties::ViewStyle() const {
  if (ButtonsViewStyle() == 1)
    return vsButtonsOnly;
  if (ButtonsViewStyle() == 2)
    return vsButtonsAutoWidth;
  return hide_cursor_ ? vsHideCursor : vsNormal;
}

void TlxCustomTextEditProperties::SetViewStyle(TlxTextEditViewStyle value) {
  if (ViewStyle() == value)
    return;
  TUpdateScope<TlxCustomEditProperties> update(*this);
  uint8_t buttons_view_style = 0;
  if (value == vsButtonsOnly)
    buttons_view_style = 1;
  else if (value == vsButtonsAutoWidth)
    buttons_view_style = 2;
  SetButtonsViewStyle(buttons_view_style);
  // The button styles hide the cursor as well, so only vsNormal brings it back. Both settings
  // change inside one update scope.
  SetHideCursor(value != vsNormal);
}

// --- TlxTextEditProperties -------------------------------------------------

void TlxTextEditProperties::Publish(TPropertyListBuilder& properties) { lxPublishTextEditSettings(properties); }

const std::vector<std::string>& lxImeModeNames() {
  // Built on first use and kept for the program's life, so the returned reference stays valid.
  static const std::vector<std::string> names = {"imDisable", "imClose",   "imOpen",     "imDontCare",
                                                 "imSAlpha",  "imAlpha",   "imHira",     "imSKata",
                                                 "imKata",    "imChinese", "imSHanguel", "imHanguel"};
  return names;
}

// Registers the settings with their accessors and the rule for storing each. Where a fixed default
// exists it is passed along; the others bring a Stored test that asks the object.
void lxPublishTextEditSettings(TPropertyListBuilder& properties) {
  lxPublishEditAlignment(properties);
  lxPublishEditValueEvents(properties);
  lxPublishEditValidateEvent(properties);
  using P = TlxCustomTextEditProperties;
  auto p = properties.For<P>();
  p.Persistent("AssignedValues", TlxTextEditPropertiesValues::kClass, &P::AssignedTextValues);
  p.Boolean("AutoSelect", &P::AutoSelect, &P::SetAutoSelect, true);
  p.Boolean("BeepOnError", &P::BeepOnError, &P::SetBeepOnError, false);
  p.Enumeration("CharCase", &P::CharCase, &P::SetCharCase, {"ecNormal", "ecUpperCase", "ecLowerCase"},
                std::optional<TEditCharCase>(ecNormal));
  p.Integer("ClearKey", &P::ClearKey, &P::SetClearKey, 0);
  p.Enumeration("EchoMode", &P::EchoMode, &P::SetEchoMode, {"eemNormal", "eemPassword"},
                std::optional<TlxEditEchoMode>(eemNormal));
  p.Boolean("HideSelection", &P::HideSelection, &P::SetHideSelection, true);
  p.Enumeration("ImeMode", &P::ImeMode, &P::SetImeMode, lxImeModeNames(), std::optional<TImeMode>(imDontCare));
  p.String("ImeName", &P::ImeName, &P::SetImeName);
  p.Boolean("IncrementalSearch", &P::IncrementalSearch, &P::SetIncrementalSearch, true);
  p.Persistent("LookupItems", TStringList::kClass, &P::LookupItems);
  p.Boolean("LookupItemsSorted", &P::LookupItemsSorted, &P::SetLookupItemsSorted, false);
  // Unassigned, the length comes from the provider, so no constant default fits and the object
  // decides whether to store it.
  p.Integer("MaxLength", &P::MaxLength, &P::SetMaxLength).Stored = [](const TPersistent& self) {
    return static_cast<const P&>(self).MaxLengthNeedsStoring();
  };
  p.Boolean("OEMConvert", &P::OEMConvert, &P::SetOEMConvert, false);
  p.Integer("PasswordChar", &P::PasswordChar, &P::SetPasswordChar, 0);
  p.Boolean("ReadOnly", &P::GetReadOnly, &P::SetReadOnly).Stored = [](const TPersistent& self) {
    return static_cast<const P&>(self).ReadOnlyNeedsStoring();
  };
  p.Boolean("UseLeftAlignmentOnEditing", &P::UseLeftAlignmentOnEditing, &P::SetUseLeftAlignmentOnEditing).Stored =
      [](const TPersistent& self) { return static_cast<const P&>(self).UseLeftAlignmentOnEditingNeedsStoring(); };
  p.Boolean("ValidateOnEnter", &P::ValidateOnEnter, &P::SetValidateOnEnter, false);
  p.Event("OnNewLookupDisplayText", &P::OnNewLookupDisplayText);
}
