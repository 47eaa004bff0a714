/*
 * Converts amounts between edit values, display text and typed text, and publishes the settings
 * that steer this. Typed text goes through TryParseCurrencyText, which validation, the decimals
 * check and the control's value rules share, so they agree on what a number is. The opposite way
 * is ConvertToDisplayValue, which settles blanks and unreadable values itself and leaves
 * formatting to the base class. The decimal count is kept as a number here and an assigned flag in
 * the values object, and the two must change together. Module start registers the classes and the
 * filter helper; module end removes the helper.
 */
#include "editors/kinds/numeric/currency_edit_properties.h"

#include "editors/core/edit_properties_published.h"

#include <algorithm>
#include <charconv>

#include "data/dates/format_controller.h"
#include "data/storage/variant_utils.h"
#include "editors/core/edit_repository.h"
#include "editors/core/edit_strings.h"
#include "platform/rtl/decimal_digits.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/invariant.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/property.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/text.h"
#include "ui/foundation/base/module_start_count.h"

namespace {

// 0.d1d2... x 10^exponent against the accepted magnitudes 1.7e308
// (0.17 x 10^309) and 5.0e-324 (0.5 x 10^-323), compared on the exact
// digits, as a wider float type would before narrowing.
bool IsWithinDoubleRange(const TDecimalDigits& number) {
  // Comparing the digits as text orders them by value, since both sides are fractions after "0.".
  // At exponent 309 "1699" sorts below "17" and passes, while "18" is rejected.
  if (number.exponent > 309 || (number.exponent == 309 && number.digits > "17"))
    return false;
  return number.exponent > -323 || (number.exponent == -323 && number.digits >= "5");
}

// Turns the fraction into whole digits with an exponent, which std::from_chars reads independently
// of the locale: digits "125" with exponent 1 become "125e-2", that is 1.25. The caller checks the
// range and handles zero first.
double ToDouble(const TDecimalDigits& number) {
  const std::string text =
      number.digits + "e" + std::to_string(number.exponent - static_cast<int>(number.digits.size()));
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc()) {
    CheckNotReached("a number within the checked range converts");
    value = 0;  // release builds: 0 keeps the caller sound
  }
  // The digits carry the magnitude only, so the sign is applied last.
  return number.negative ? -value : value;
}

// Filters single characters only; whether the whole text is a number is left to the parser. The
// separator passes through unsigned char because a signed char above 127 would sign-extend and
// never equal the typed character.
bool IsNumericChar(char16_t ch, char decimal_separator) {
  return (ch >= u'0' && ch <= u'9') || ch == u'+' || ch == u'-' || ch == u'e' || ch == u'E' ||
         ch == static_cast<char16_t>(static_cast<unsigned char>(decimal_separator));
}

}  // namespace

// --- TlxCurrencyEditPropertiesValues ----------------------------------------------------------

void TlxCurrencyEditPropertiesValues::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxCurrencyEditPropertiesValues>();
  p.Boolean("DecimalPlaces", &TlxCurrencyEditPropertiesValues::DecimalPlaces,
            &TlxCurrencyEditPropertiesValues::SetDecimalPlaces, false);
}

// --- TlxCustomCurrencyEditProperties ----------------------------------------------------------

TlxCustomCurrencyEditProperties::TlxCustomCurrencyEditProperties(TPersistent* owner)
    : TlxCustomTextEditProperties(owner) {
  // Installs the flags object that knows DecimalPlaces. AssignedCurrencyValues casts to that type
  // without a check, so nothing else may be installed in its place.
  ReplaceAssignedValues(std::make_unique<TlxCurrencyEditPropertiesValues>(this));
  SetValidateOnEnter(true);
}

TlxCurrencyEditPropertiesValues* TlxCustomCurrencyEditProperties::AssignedCurrencyValues() const {
  return static_cast<TlxCurrencyEditPropertiesValues*>(AssignedValues());
}

void TlxCustomCurrencyEditProperties::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxCustomCurrencyEditProperties*>(source);
  // A source of another kind has no currency settings to offer, so only the base part is copied.
  if (other == nullptr) {
    TlxCustomTextEditProperties::Assign(source);
    return;
  }
  TUpdateScope<TlxCustomEditProperties> update(*this);
  TlxCustomTextEditProperties::Assign(source);
  // Clearing the flag first lets a source without its own count leave this object on the regional
  // decimals. SetDecimalPlaces then sets the flag again only for a source that has one.
  AssignedCurrencyValues()->SetDecimalPlaces(false);
  if (other->AssignedCurrencyValues()->DecimalPlaces())
    SetDecimalPlaces(other->decimal_places_);
  SetNullable(other->nullable_);
  SetNullString(other->null_string_);
  SetUseThousandSeparator(other->use_thousand_separator_);
}

bool TlxCustomCurrencyEditProperties::TryParseCurrencyText(std::string_view text, double& number) {
  number = 0;
  std::string rest(text);
  lxRemoveThousandSeparators(rest);
  TDecimalDigits digits;
  if (ParseDecimalText(rest, UserLocale().Settings().DecimalSeparator, digits) &&
      (digits.IsZero() || IsWithinDoubleRange(digits))) {
    number = digits.IsZero() ? 0.0 : ToDouble(digits);
    return true;
  }
  // Reached for text that does not parse or is out of range. Only a text with nothing left
  // succeeds, with number still 0, and that includes one made of thousand separators alone.
  return rest.empty();
}

void TlxCustomCurrencyEditProperties::ConvertToDisplayValue(const Variant& edit_value, Variant& display_value,
                                                            bool edit_focused) const {
  // A blank shows as empty text while focused, as NullString when nullable, and otherwise as a
  // formatted zero.
  if (lxVariantIsBlank(edit_value)) {
    if (edit_focused)
      display_value = Variant(std::string());
    else if (nullable_)
      display_value = Variant(null_string_);
    else
      TlxCustomTextEditProperties::ConvertToDisplayValue(Variant(0.0), display_value, false);
    return;
  }
  // A text that is no number fails the numeric conversion like a value of
  // a wrong type does.
  if (edit_value.IsText() && !lxIsNumberText(VarToStr(edit_value))) {
    display_value = edit_focused ? Variant(std::string()) : edit_value;
    return;
  }
  // Values that pass the text test can still fail in the base conversion. Both conversion errors
  // end in the same fallback as above; other exceptions go on to the caller.
  try {
    TlxCustomTextEditProperties::ConvertToDisplayValue(edit_value, display_value, edit_focused);
  } catch (const EConvertError&) {
    display_value = edit_focused ? Variant(std::string()) : edit_value;
  } catch (const EVariantError&) {
    display_value = edit_focused ? Variant(std::string()) : edit_value;
  }
}

void TlxCustomCurrencyEditProperties::ValidateDisplayValue(Variant& display_value, std::string& error_text, bool& error,
                                                           IlxEditControl* edit) {
  // The flag is only ever raised here, so an error the caller already set survives. A Null display
  // value reads as empty text, which parses as 0 and is no error. The base validation runs in
  // either case.
  double number = 0;
  if (!TryParseCurrencyText(VarToStrDef(display_value, ""), number))
    error = true;
  TlxCustomTextEditProperties::ValidateDisplayValue(display_value, error_text, error, edit);
}

int32_t TlxCustomCurrencyEditProperties::CanUseFieldDisplayFormat(bool edit_focused) const {
  if (edit_focused)
    return 0;
  return DefaultValuesProvider() != nullptr && DefaultValuesProvider()->HasImplicitDisplayFormat() ? 1 : 0;
}

void TlxCustomCurrencyEditProperties::GetDefaultDisplayFormat(std::string& format) const {
  format = lxGetFormatController().CurrencyDisplayFormat();
}

bool TlxCustomCurrencyEditProperties::IsNewTextAcceptable(Variant& value, bool edit_focused) const {
  // Without focus, or with an edit format ruling the text, the value is accepted untouched, since
  // formatted text need not parse.
  if (!edit_focused || HasEditFormatInForce())
    return true;
  const std::string text(TrimBlanks(VarToStrDef(value, "")));
  double number = 0;
  if (!TryParseCurrencyText(text, number))
    return false;
  // The trimmed text replaces the value but stays text: " 12 " becomes "12", not the number 12.
  value = Variant(text);
  return true;
}

bool TlxCustomCurrencyEditProperties::HasEditFormatInForce() const {
  bool is_currency = false;
  bool use_implicit_format = false;
  std::string format;
  GetEditFormat(is_currency, use_implicit_format, format, nullptr);
  return !format.empty() || use_implicit_format;
}

bool TlxCustomCurrencyEditProperties::PassesDecimalsCheck(std::string_view text) const {
  const size_t separator = text.find(UserLocale().Settings().DecimalSeparator);
  if (separator != std::string_view::npos) {
    // Counting stops at the exponent: with "." as separator and two places, "1.25e100" has two
    // decimals and passes this step, while "1.257" has three and fails. Without an exponent the
    // count runs to the end of the text.
    size_t end = text.find_first_of("Ee", separator + 1);
    if (end == std::string_view::npos)
      end = text.size();
    const auto decimals =
        std::count_if(text.begin() + static_cast<std::ptrdiff_t>(separator) + 1,
                      text.begin() + static_cast<std::ptrdiff_t>(end), [](char c) { return c >= '0' && c <= '9'; });
    if (decimals > DecimalPlaces())
      return false;
  }
  double number = 0;
  return TryParseCurrencyText(text, number);
}

int32_t TlxCustomCurrencyEditProperties::DecimalPlaces() const {
  // The stored number counts only while its flag is set; its initial 2 is not used before that.
  if (AssignedCurrencyValues()->DecimalPlaces())
    return decimal_places_;
  return UserLocale().Settings().CurrencyDecimals;
}

void TlxCustomCurrencyEditProperties::SetDecimalPlaces(int32_t value) {
  TlxCurrencyEditPropertiesValues* values = AssignedCurrencyValues();
  // An equal number is not enough to return early. Setting 2 on a fresh object must still raise
  // the flag, or the count would go on following the regional settings.
  if (values->decimal_places_ && decimal_places_ == value)
    return;
  values->decimal_places_ = true;
  decimal_places_ = value;
  Changed();
}

// --- TlxCurrencyEditProperties ----------------------------------------------------------------

void TlxCurrencyEditProperties::Publish(TPropertyListBuilder& properties) {
  lxPublishOnly(
      properties, lxPublishTextEditSettings,
      {"Alignment", "AutoSelect", "ClearKey", "EchoMode", "HideSelection", "ImeMode", "ImeName", "MaxLength",
       "PasswordChar", "ReadOnly", "UseLeftAlignmentOnEditing", "OnChange", "OnEditValueChanged", "OnValidate"});
  using P = TlxCustomCurrencyEditProperties;
  auto p = properties.For<P>();
  p.Persistent("AssignedValues", TlxCurrencyEditPropertiesValues::kClass, &P::AssignedCurrencyValues);
  // An unassigned count reads as the regional one. Storing it would fix that number on loading,
  // because the setter raises the flag.
  p.Integer("DecimalPlaces", &P::DecimalPlaces, &P::SetDecimalPlaces).Stored = [](const TPersistent& self) {
    return static_cast<const P&>(self).DecimalPlacesNeedsStoring();
  };
  p.String("DisplayFormat", &P::DisplayFormat, &P::SetDisplayFormat).Stored = [](const TPersistent& self) {
    return static_cast<const P&>(self).DisplayFormatNeedsStoring();
  };
  p.String("EditFormat", &P::EditFormat, &P::SetEditFormat).Stored = [](const TPersistent& self) {
    return static_cast<const P&>(self).EditFormatNeedsStoring();
  };
  p.Float("MaxValue", &P::MaxValue, &P::SetMaxValue).Stored = [](const TPersistent& self) {
    return static_cast<const P&>(self).MaxValueNeedsStoring();
  };
  p.Float("MinValue", &P::MinValue, &P::SetMinValue).Stored = [](const TPersistent& self) {
    return static_cast<const P&>(self).MinValueNeedsStoring();
  };
  // The trailing values of these flags match a new object's state: nullable_ starts true, and
  // ValidateOnEnter is true because the constructor sets it.
  p.Boolean("Nullable", &P::Nullable, &P::SetNullable, true);
  p.String("NullString", &P::NullString, &P::SetNullString);
  p.Boolean("UseDisplayFormatWhenEditing", &P::UseDisplayFormatWhenEditing, &P::SetUseDisplayFormatWhenEditing, false);
  p.Boolean("UseThousandSeparator", &P::UseThousandSeparator, &P::SetUseThousandSeparator, false);
  p.Boolean("ValidateOnEnter", &P::ValidateOnEnter, &P::SetValidateOnEnter, true);
}

// --- TlxFilterCurrencyEditHelper ---------------------------------------------------------------

void TlxFilterCurrencyEditHelper::GetSupportedOperators(const TlxCustomEditProperties* /*properties*/,
                                                        TlxValueTypeClass /*value_type*/,
                                                        TlxFilterConditionOperators& operators, bool extended) const {
  // Replaces whatever set the caller passed in; the range and list operators are added only for
  // the extended form.
  operators = TlxFilterConditionOperators{fcoEqual,   fcoNotEqual,     fcoLess,   fcoLessEqual,
                                          fcoGreater, fcoGreaterEqual, fcoBlanks, fcoNonBlanks};
  if (!extended)
    return;
  for (TlxFilterConditionOperator op : {fcoBetween, fcoNotBetween, fcoInList, fcoNotInList})
    operators.Include(op);
}

void TlxFilterCurrencyEditHelper::InitValueEditorProperties(TlxCustomEditProperties* properties,
                                                            const TlxCustomEditProperties* source_properties,
                                                            bool keep_buttons) const {
  TlxFilterTextEditHelper::InitValueEditorProperties(properties, source_properties, keep_buttons);
  // Follows the base step so that these settings win over what it put in place.
  properties->SetMinValue(0);
  properties->SetMaxValue(0);
  if (auto* currency = dynamic_cast<TlxCustomCurrencyEditProperties*>(properties)) {
    // With an empty NullString, a cleared operand shows as empty text and reads back as Null.
    currency->SetNullable(true);
    currency->SetNullString(std::string());
  }
}

// --- the control's value rules ------------------------------------------------------------------

Variant lxCurrencyTextToEditValue(const TlxCustomCurrencyEditProperties& properties, std::string_view text) {
  double number = 0;
  // NullString is tested before parsing, so with NullString "0" a typed "0" gives Null instead of
  // the number. Text that fails to parse ends in the same blank result as empty text.
  if (!text.empty() && text != properties.NullString() &&
      TlxCustomCurrencyEditProperties::TryParseCurrencyText(text, number))
    return Variant(number);
  return properties.Nullable() ? Variant::Null() : Variant(Currency());
}

bool lxCurrencyEditAcceptsChar(const TlxCustomCurrencyEditProperties& properties, std::string_view text,
                               size_t selection_start, size_t selection_length, char16_t ch) {
  const TFormatSettings& settings = UserLocale().Settings();
  const bool thousand_separator = properties.UseThousandSeparator() &&
                                  ch == static_cast<char16_t>(static_cast<unsigned char>(settings.ThousandSeparator));
  if (!IsNumericChar(ch, settings.DecimalSeparator) && !thousand_separator)
    return false;
  // An edit format can put text around the number that does not parse. When the current text
  // already fails the check, checking the new one would block typing altogether, so the character
  // is let in.
  if (properties.HasEditFormatInForce() && !properties.PassesDecimalsCheck(text))
    return true;
  // The start is limited first because substr throws past the end; the length is then limited by
  // what remains, so the subtraction cannot wrap.
  selection_start = std::min(selection_start, text.size());
  selection_length = std::min(selection_length, text.size() - selection_start);
  std::string result(text.substr(0, selection_start));
  AppendUtf8(result, ch);
  result += text.substr(selection_start + selection_length);
  // A lone minus is no number yet, but refusing it would make it impossible to type a negative
  // amount from the start.
  if (result == "-")
    return true;
  // The text is judged as it would read after typing. With two places and "1.25", a 7 at the end
  // gives "1.257" and is refused; with the 5 selected it gives "1.27" and is taken.
  return properties.PassesDecimalsCheck(result);
}

char16_t lxCurrencyEditMapKey(const TlxCustomCurrencyEditProperties& properties, char16_t key) {
  const TFormatSettings& settings = UserLocale().Settings();
  // Tested before the mapping: under German settings "." stays a thousand separator when those are
  // allowed, and otherwise becomes ",".
  if (properties.UseThousandSeparator() &&
      key == static_cast<char16_t>(static_cast<unsigned char>(settings.ThousandSeparator)))
    return key;
  if (key == u',' || key == u'.')
    return static_cast<char16_t>(static_cast<unsigned char>(settings.DecimalSeparator));
  return key;
}

double lxCurrencyValueOf(const Variant& edit_value) {
  if (edit_value.IsNull() || edit_value.IsEmpty())
    return 0;
  if (edit_value.IsText()) {
    double number = 0;
    // The result can be ignored because a failed parse leaves number at 0.
    TlxCustomCurrencyEditProperties::TryParseCurrencyText(TrimBlanks(edit_value.AsString()), number);
    return number;
  }
  try {
    return edit_value.AsDouble();
  } catch (const EVariantError&) {
    return 0;
  }
}

double lxClampCurrencyValue(const TlxCustomCurrencyEditProperties& properties, double value) {
  // Bound 0 is the minimum and bound 1 the maximum. With 10 and 100 set, 5 gives 10 and 250 gives
  // 100; a bound that is not set is skipped.
  if (properties.IsValueBoundSet(0) && properties.MinValue() > value)
    return properties.MinValue();
  if (properties.IsValueBoundSet(1) && value > properties.MaxValue())
    return properties.MaxValue();
  return value;
}

// --- module -------------------------------------------------------------------------------------

namespace {

// One counter shared by start and end, built on first use.
TlxModuleStartCount& CurrencyEditModule() {
  static TlxModuleStartCount count;
  return count;
}

}  // namespace

void lxCurrencyEditModuleStart() {
  CurrencyEditModule().Start([] {
    RegisterStreamableClasses({&TlxCurrencyEditProperties::kClass, &TlxEditRepositoryCurrencyItem::kClass});
    lxGetRegisteredEditProperties().AddClass(&TlxCurrencyEditProperties::kClass,
                                             lxEditResString(slxSEditRepositoryCurrencyItem));
    lxGetFilterEditsController().RegisterHelper(&TlxCurrencyEditProperties::kClass,
                                                &StatelessInstance<TlxFilterCurrencyEditHelper>());
  });
}

void lxCurrencyEditModuleEnd() {
  CurrencyEditModule().End([] {
    // The controller may already be gone at shutdown, so it is asked for only while it exists. The
    // helper is named by the same shared instance that was registered.
    if (lxFilterEditsControllerExists())
      lxGetFilterEditsController().UnregisterHelper(&TlxCurrencyEditProperties::kClass,
                                                    &StatelessInstance<TlxFilterCurrencyEditHelper>());
  });
}
