/*
 * Keeps the settings of a spin edit and converts between its text and its number. Nearly every
 * conversion depends on GetValueType, which decides between Int64 and Double; TextToValue reads,
 * ValueToPlainText writes, and CheckValueBounds clamps to the bounds that are set. Typed text is
 * read by lxSpinEditTextToValue, which falls back on the OnGetValue handlers, and
 * ValidateDisplayValue turns the outcome into a bounded text or an error. The button settings
 * notify their owner, and Changed() then brings the edit's button collection to the matching
 * count. The module functions at the end register the properties and their filter helper.
 */
#include "editors/kinds/numeric/spin_edit_properties.h"
#include "editors/core/edit_properties_published.h"

#include <cmath>

#include "data/storage/variant_utils.h"
#include "editors/core/edit_error.h"
#include "editors/core/edit_repository.h"
#include "editors/core/edit_strings.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/format.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/property.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "ui/foundation/base/module_start_count.h"

namespace {

constexpr const char* kSpinEditKindText = "SpinEdit|Represents a spin editor";

bool IsNumericOrText(const Variant& value) { return lxVariantIsNumeric(value) || value.IsText(); }

}  // namespace

// --- TlxSpinEditButtons ---------------------------------------------------------------------------

void TlxSpinEditButtons::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxSpinEditButtons>();
  p.Enumeration("Position", &TlxSpinEditButtons::Position, &TlxSpinEditButtons::SetPosition,
                {"sbpHorzLeftRight", "sbpHorzRight", "sbpVert"}, std::optional<TlxSpinEditButtonsPosition>(sbpVert));
  p.Boolean("ShowFastButtons", &TlxSpinEditButtons::ShowFastButtons, &TlxSpinEditButtons::SetShowFastButtons, false);
  p.Boolean("Visible", &TlxSpinEditButtons::Visible, &TlxSpinEditButtons::SetVisible, true);
}

void TlxSpinEditButtons::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxSpinEditButtons*>(source);
  if (other == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  // Each setter below may notify the owner, so one update scope on the owner spans all three.
  TUpdateScope<TlxCustomEditProperties> update(*owner_);
  SetPosition(other->position_);
  SetShowFastButtons(other->show_fast_buttons_);
  SetVisible(other->visible_);
}

TPersistent* TlxSpinEditButtons::GetOwner() const { return owner_; }

template <class T>
void TlxSpinEditButtons::Store(T& field, T value) {
  // An equal value stops here, so the owner hears only of real changes.
  if (field == value)
    return;
  field = value;
  owner_->NotifyChanged();
}

void TlxSpinEditButtons::SetPosition(TlxSpinEditButtonsPosition value) { Store(position_, value); }
void TlxSpinEditButtons::SetShowFastButtons(bool value) { Store(show_fast_buttons_, value); }
void TlxSpinEditButtons::SetVisible(bool value) { Store(visible_, value); }

// --- TlxSpinEditPropertiesValues ------------------------------------------------------------------

void TlxSpinEditPropertiesValues::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxSpinEditPropertiesValues>();
  p.Boolean("ValueType", &TlxSpinEditPropertiesValues::ValueType, &TlxSpinEditPropertiesValues::SetValueType, false);
}

// --- TlxCustomSpinEditProperties ------------------------------------------------------------------

TlxCustomSpinEditProperties::TlxCustomSpinEditProperties(TPersistent* owner) : TlxCustomMaskEditProperties(owner) {
  // AssignedSpinValues() casts the assigned values to this type without a check, so the
  // replacement has to come before any use of it.
  ReplaceAssignedValues(std::make_unique<TlxSpinEditPropertiesValues>(this));
  spin_buttons_ = std::make_unique<TlxSpinEditButtons>(this);
  TUpdateScope<TlxCustomEditProperties> update(*this);
  // Two buttons, the count SyncEditButtons wants for visible buttons without the fast pair. Their
  // indexes 0 and 1 are the down and up buttons of the layout.
  Buttons()->AddButton();
  Buttons()->AddButton();
}

TlxCustomSpinEditProperties::~TlxCustomSpinEditProperties() = default;

void TlxCustomSpinEditProperties::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxCustomSpinEditProperties*>(source);
  if (other == nullptr) {
    TlxCustomMaskEditProperties::Assign(source);
    return;
  }
  TUpdateScope<TlxCustomEditProperties> update(*this);
  // The provider and the assigned type decide what GetValueType answers, so both go in before the
  // inherited settings are copied.
  SetDefaultValuesProvider(other->DefaultValuesProvider());
  // Copied only when the source has it assigned: SetValueType also marks the type as assigned, and
  // that would cut this object off from the type its provider suggests.
  if (other->AssignedSpinValues()->ValueType())
    SetValueType(other->value_type_);
  TlxCustomMaskEditProperties::Assign(source);
  SetCanEdit(other->can_edit_);
  SetCircular(other->circular_);
  SetExceptionOnInvalidInput(other->exception_on_invalid_input_);
  SetIncrement(other->increment_);
  SetLargeIncrement(other->large_increment_);
  SetSpinButtons(other->spin_buttons_.get());
  SetUseCtrlIncrement(other->use_ctrl_increment_);
  OnGetValue = other->OnGetValue;
}

void TlxCustomSpinEditProperties::DefineProperties(TFiler& filer) {
  TlxCustomMaskEditProperties::DefineProperties(filer);
  const auto* ancestor = dynamic_cast<const TlxCustomSpinEditProperties*>(filer.Ancestor());
  // A float property equal to 0 is never written: these two carry an
  // explicit zero step through a stored form.
  const auto zero_differs = [ancestor](double value, double (TlxCustomSpinEditProperties::*get)() const) {
    // With an ancestor, the zero is written only when it differs: Increment 0 over an inherited 1
    // is stored, 0 over an inherited 0 is not.
    return value == 0 && (ancestor == nullptr || (ancestor->*get)() != 0);
  };
  filer.DefineProperty(
      "ZeroIncrement",
      [this](TReader& reader) {
        // The flag has to be read to move the reader past it. Its presence alone means zero, so
        // its value is dropped.
        reader.ReadBoolean();
        SetIncrement(0);
      },
      [](TWriter& writer) { writer.WriteBoolean(true); },
      zero_differs(increment_, &TlxCustomSpinEditProperties::Increment));
  filer.DefineProperty(
      "ZeroLargeIncrement",
      [this](TReader& reader) {
        reader.ReadBoolean();
        SetLargeIncrement(0);
      },
      [](TWriter& writer) { writer.WriteBoolean(true); },
      zero_differs(large_increment_, &TlxCustomSpinEditProperties::LargeIncrement));
}

// Circular wins over the bounds setting: a wrapping editor neither stops nor refuses at a limit.
TlxSpinBoundsMode TlxCustomSpinEditProperties::GetBoundsMode() const {
  if (circular_)
    return sbmWrap;
  return IsBoundsLimited() ? sbmStop : sbmRefuse;
}

void TlxCustomSpinEditProperties::GetMaxValue(Variant& value) const {
  // Bound index 1 is the maximum and 0 the minimum. A side without a bound gets the limit of the
  // value type, so callers can compare against both sides without asking which are set.
  value = IsValueBoundSet(1) ? DoubleAsValueType(GetValueType(), GetMaxValue()) : GetTypeBound(true);
}

void TlxCustomSpinEditProperties::GetMinValue(Variant& value) const {
  value = IsValueBoundSet(0) ? DoubleAsValueType(GetValueType(), GetMinValue()) : GetTypeBound(false);
}

void TlxCustomSpinEditProperties::PrepareValue(const Variant& value, Variant& result) const {
  // Blank input becomes zero in the value type. It is not moved into the bounds here; ZeroInBounds
  // does that.
  const bool blank = value.IsEmpty() || lxVariantIsBlank(value);
  result = blank ? ToValueType(Variant(int32_t{0})) : ToValueType(value);
}

void TlxCustomSpinEditProperties::Changed() {
  // Adding or deleting buttons can itself report a change, and the flag keeps that from starting a
  // second sync. The pointer is null until the constructor has made the button settings.
  if (!syncing_buttons_ && spin_buttons_ != nullptr)
    SyncEditButtons();
  TlxCustomMaskEditProperties::Changed();
}

void TlxCustomSpinEditProperties::SyncEditButtons() {
  // Declared before the update scope, so it is destroyed after it: whatever the end of the update
  // reports still finds the flag set.
  TStateScope syncing(syncing_buttons_, true);
  TUpdateScope<TlxCustomEditProperties> update(*this);
  // Hidden buttons want 0 whatever the fast setting says; visible ones want 2, or 4 with the fast
  // pair.
  const int32_t wanted = !spin_buttons_->Visible() ? 0 : spin_buttons_->ShowFastButtons() ? 4 : 2;
  TlxEditButtons* buttons = Buttons();
  while (buttons->Count() < wanted)
    buttons->AddButton();
  // Deletes from the front, and the buttons that stay move down: going from 4 to 2 leaves indexes
  // 0 and 1, the down and up buttons. Buttons are told apart by index alone.
  while (buttons->Count() > wanted)
    buttons->Delete(0);
}

int32_t TlxCustomSpinEditProperties::CanUseFieldDisplayFormat(bool edit_focused) const {
  // An own DisplayFormat takes precedence over the field's, and a focused editor never uses the
  // field's.
  return !edit_focused && DisplayFormat().empty() ? 1 : 0;
}

void TlxCustomSpinEditProperties::GetEmptyEditValue(Variant& value) const {
  // The text of the allowed value nearest to zero: with bounds 5 to 10 it is "5".
  value = Variant(ValueToPlainText(ZeroInBounds()));
}

bool TlxCustomSpinEditProperties::IsNewTextAcceptable(Variant& value, bool edit_focused) const {
  // The inherited check goes first and may change `value`, so the number below is read from its
  // result.
  if (!TlxCustomMaskEditProperties::IsNewTextAcceptable(value, edit_focused))
    return false;
  if (!ChecksTextRange())
    return true;
  const std::string text = VarToStr(value);
  // Blank text has no number to check and is let through, so the user can clear the editor before
  // typing a new amount.
  if (TrimBlanks(text).empty())
    return true;
  Variant number;
  // A failed conversion counts as a refusal of the text; these two exception types do not leave
  // the method.
  try {
    if (!TextToValue(text, number))
      return false;
  } catch (const EConvertError&) {
    return false;
  } catch (const EVariantError&) {
    return false;
  }
  Variant bounded;
  CheckValueBounds(number, bounded);
  if (!lxEditValuesEqual(bounded, number))
    value = Variant(ValueToPlainText(number));
  return true;
}

bool TlxCustomSpinEditProperties::IsEditValueValid(Variant& edit_value, bool /*edit_focused*/) const {
  // Numbers take the way through text as well, so both kinds meet the same parser: under vtInt a
  // value of 2.5 is refused, not rounded.
  if (IsNumericOrText(edit_value)) {
    Variant parsed;
    if (!TextToValue(VarToStr(edit_value), parsed))
      return false;
    edit_value = parsed;
  } else if (!lxVariantIsBlank(edit_value) && !edit_value.IsEmpty() && !lxVariantIsDateTime(edit_value)) {
    // Null, empty and date-time values go on to the conversion below, where a blank becomes zero.
    // Other kinds that are neither number nor text are refused.
    return false;
  }
  try {
    Variant prepared;
    PrepareValue(edit_value, prepared);
    edit_value = SetVariantType(prepared);
  } catch (const EVariantError&) {
    return false;
  } catch (const EConvertError&) {
    return false;
  }
  return true;
}

void TlxCustomSpinEditProperties::ValidateDisplayValue(Variant& display_value, std::string& error_text, bool& error,
                                                       IlxEditControl* edit) {
  // The value has three possible origins: typed text is read by the edit itself, an edit without
  // typed text gives its current value, and without a spin edit the display text is parsed here.
  auto* source = dynamic_cast<IlxSpinEditValueSource*>(edit);
  Variant value;
  if (source != nullptr && source->IsTextTyped()) {
    const bool understood = source->ReadDisplayText(display_value, error_text, value);
    // Without ExceptionOnInvalidInput the reading has put the last valid
    // value in; only the strict setting turns the failure into an error.
    if (!understood && exception_on_invalid_input_) {
      error = true;
      // A message from the reading, such as one set by an OnGetValue handler, is kept; the
      // standard text only fills a gap.
      if (error_text.empty())
        error_text = lxEditResString(lxSSpinEditInvalidNumericValue);
    }
  } else if (source != nullptr) {
    // Nothing was typed, so the display text is not parsed again: it may carry a display format
    // that does not read back as the number.
    value = source->CurrentValue();
  } else if (!TextToValue(VarToStr(display_value), value)) {
    // Text that cannot be read becomes Null, which turns into zero within the bounds further down
    // unless the strict setting reports an error. Blank text is not an error even then.
    value = Variant::Null();
    if (exception_on_invalid_input_ && !TrimBlanks(VarToStr(display_value)).empty()) {
      error = true;
      error_text = lxEditResString(lxSSpinEditInvalidNumericValue);
    }
  }
  if (!error) {
    if (value.IsNull() || value.IsEmpty())
      value = ZeroInBounds();
    Variant min_value;
    Variant max_value;
    GetMinValue(min_value);
    GetMaxValue(max_value);
    // Both limits are inclusive. With a maximum of 10 and a typed 12, the lenient setting shows
    // "10", while the strict one keeps "12" and reports the value as out of bounds.
    const bool outside = lxVariantCompare(value, min_value) < 0 || lxVariantCompare(value, max_value) > 0;
    if (!exception_on_invalid_input_ && outside)
      value = lxVariantCompare(value, min_value) < 0 ? min_value : max_value;
    display_value = Variant(ValueToPlainText(value));
    if (exception_on_invalid_input_ && outside) {
      error = true;
      error_text = lxEditResString(lxSEditValueOutOfBounds);
    }
  }
  // Runs last, so the inherited validation sees the corrected text and the error state found here.
  TlxCustomEditProperties::ValidateDisplayValue(display_value, error_text, error, edit);
}

Variant TlxCustomSpinEditProperties::SetVariantType(const Variant& value) const {
  return lxVariantIsNumeric(value) ? ToValueType(value) : value;
}

void TlxCustomSpinEditProperties::CheckValueBounds(const Variant& value, Variant& result) const {
  // Only bounds that are set are applied, not the limits of the value type. A clamped result is a
  // Double even under vtInt, so callers that need the value type pass it through ToValueType; a
  // non-numeric value comes back unchanged.
  result = value;
  if (!lxVariantIsNumeric(value))
    return;
  const double number = value.AsDouble();
  if (IsValueBoundSet(0) && number < GetMinValue())
    result = Variant(GetMinValue());
  else if (IsValueBoundSet(1) && number > GetMaxValue())
    result = Variant(GetMaxValue());
}

bool TlxCustomSpinEditProperties::TextToValue(const std::string& text, Variant& value) const {
  const TlxSpinEditValueType type = GetValueType();
  if (type == vtFloat) {
    double number = 0;
    // The decimal separator is the user's. Infinities, NaN and numbers beyond the type's range
    // count as unreadable, and `value` then keeps what it had.
    if (!TryStrToFloat(TrimBlanks(text), number, UserLocale().Settings()) || !std::isfinite(number) ||
        !IsInTypeRange(number))
      return false;
    value = Variant(number);
    return true;
  }
  int64_t number = 0;
  // Whole numbers only: a text with decimals fails here and is not rounded.
  if (!TryStrToInt64(TrimBlanks(text), number))
    return false;
  value = Variant(number);
  return true;
}

Variant TlxCustomSpinEditProperties::ZeroInBounds() const {
  Variant bounded;
  // Bounds 5 to 10 give 5, bounds -10 to -5 give -5, and bounds around zero give 0.
  CheckValueBounds(Variant(0.0), bounded);
  return ToValueType(bounded);
}

std::string TlxCustomSpinEditProperties::ValueToPlainText(const Variant& value) const {
  const Variant typed = ToValueType(value);
  // An Int64 is written directly, because a Double holds whole numbers exactly only up to 53 bits.
  // Fractions use the same regional settings that TextToValue reads with, so the text can be read
  // back.
  if (typed.Type() == varInt64)
    return IntToStr(typed.AsInt64());
  return FloatToStr(typed.AsDouble(), UserLocale().Settings());
}

TlxSpinEditValueType TlxCustomSpinEditProperties::GetValueType() const {
  // An assigned type wins, then the kind of value the provider holds, and vtFloat is the answer
  // when there is neither.
  if (AssignedSpinValues()->ValueType())
    return value_type_;
  if (DefaultValuesProvider() != nullptr)
    return DefaultValuesProvider()->HoldsFloatValue() ? vtFloat : vtInt;
  return vtFloat;
}

void TlxCustomSpinEditProperties::SetValueType(TlxSpinEditValueType value) {
  // An equal value returns early only if it was assigned before. Setting vtFloat while it is
  // merely the fallback still goes on, and fixes the type against a later provider.
  if (AssignedSpinValues()->ValueType() && value_type_ == value)
    return;
  TUpdateScope<TlxCustomEditProperties> update(*this);
  value_type_ = value;
  AssignedSpinValues()->SetValueType(true);
  Changed();
}

void TlxCustomSpinEditProperties::InitValueType(TlxSpinEditValueType value) {
  // Assigns the type as SetValueType does, but without an update scope or Changed(), so no
  // notification and no button sync follow.
  value_type_ = value;
  AssignedSpinValues()->SetValueType(true);
}

TlxSpinEditPropertiesValues* TlxCustomSpinEditProperties::AssignedSpinValues() const {
  return static_cast<TlxSpinEditPropertiesValues*>(AssignedValues());
}

// --- publishing -----------------------------------------------------------------------------------

void lxPublishSpinEditCommonSettings(TPropertyListBuilder& properties) {
  lxPublishEditAlignment(properties);
  lxPublishEditValueEvents(properties);
  lxPublishEditValidateEvent(properties);
  using P = TlxCustomSpinEditProperties;
  auto p = properties.For<P>();
  p.Persistent("AssignedValues", TlxSpinEditPropertiesValues::kClass, &P::AssignedSpinValues);
  p.Boolean("AutoSelect", &P::AutoSelect, &P::SetAutoSelect, true);
  p.Boolean("BeepOnError", &P::BeepOnError, &P::SetBeepOnError, false);
  p.Integer("ClearKey", &P::ClearKey, &P::SetClearKey, 0);
  p.Boolean("HideSelection", &P::HideSelection, &P::SetHideSelection, true);
  p.Enumeration("ImeMode", &P::ImeMode, &P::SetImeMode,
                {"imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha", "imAlpha", "imHira", "imSKata", "imKata",
                 "imChinese", "imSHanguel", "imHanguel"},
                std::optional<TImeMode>(imDontCare));
  p.String("ImeName", &P::ImeName, &P::SetImeName);
  p.Boolean("ImmediatePost", &P::ImmediatePost, &P::SetImmediatePost, false);
  // Published without a fixed default, so the predicate decides whether the value is stored.
  // UseLeftAlignmentOnEditing below works the same way.
  p.Boolean("ReadOnly", &P::GetReadOnly, &P::SetReadOnly).Stored = [](const TPersistent& self) {
    return static_cast<const P&>(self).ReadOnlyNeedsStoring();
  };
  p.Boolean("UseCtrlIncrement", &P::UseCtrlIncrement, &P::SetUseCtrlIncrement, false);
  p.Boolean("UseLeftAlignmentOnEditing", &P::UseLeftAlignmentOnEditing, &P::SetUseLeftAlignmentOnEditing).Stored =
      [](const TPersistent& self) { return static_cast<const P&>(self).UseLeftAlignmentOnEditingNeedsStoring(); };
  p.Boolean("ValidateOnEnter", &P::ValidateOnEnter, &P::SetValidateOnEnter, true);
  p.Event("OnGetValue", &P::OnGetValue);
}

void TlxSpinEditProperties::Publish(TPropertyListBuilder& properties) {
  lxPublishSpinEditCommonSettings(properties);
  using P = TlxCustomSpinEditProperties;
  auto p = properties.For<P>();
  p.Boolean("CanEdit", &P::CanEdit, &P::SetCanEdit, true);
  p.String("DisplayFormat", &P::DisplayFormat, &P::SetDisplayFormat).Stored = [](const TPersistent& self) {
    return static_cast<const P&>(self).DisplayFormatNeedsStoring();
  };
  p.Enumeration("EchoMode", &P::EchoMode, &P::SetEchoMode, {"eemNormal", "eemPassword"},
                std::optional<TlxEditEchoMode>(eemNormal));
  p.String("EditFormat", &P::EditFormat, &P::SetEditFormat).Stored = [](const TPersistent& self) {
    return static_cast<const P&>(self).EditFormatNeedsStoring();
  };
  p.Boolean("ExceptionOnInvalidInput", &P::ExceptionOnInvalidInput, &P::SetExceptionOnInvalidInput, false);
  // A step of 1, or 10 for the large one, is the default. A zero step goes through the extra
  // entries of DefineProperties.
  p.Float("Increment", &P::Increment, &P::SetIncrement, 1.0);
  p.Float("LargeIncrement", &P::LargeIncrement, &P::SetLargeIncrement, 10.0);
  p.Float("MaxValue", &P::MaxValue, &P::SetMaxValue).Stored = [](const TPersistent& self) {
    return static_cast<const P&>(self).MaxValueNeedsStoring();
  };
  p.Float("MinValue", &P::MinValue, &P::SetMinValue).Stored = [](const TPersistent& self) {
    return static_cast<const P&>(self).MinValueNeedsStoring();
  };
  p.Integer("PasswordChar", &P::PasswordChar, &P::SetPasswordChar, 0);
  p.Persistent("SpinButtons", TlxSpinEditButtons::kClass, &P::SpinButtons);
  p.Boolean("UseDisplayFormatWhenEditing", &P::UseDisplayFormatWhenEditing, &P::SetUseDisplayFormatWhenEditing, false);
  // No default value is given: the assigned flag alone decides on storing, so an explicit vtFloat
  // is kept although it equals the fallback.
  p.Enumeration("ValueType", &P::GetValueType, &P::SetValueType, {"vtInt", "vtFloat"},
                std::optional<TlxSpinEditValueType>())
      .Stored = [](const TPersistent& self) { return static_cast<const P&>(self).AssignedSpinValues()->ValueType(); };
}

// --- the edit's reading of a text -----------------------------------------------------------------

namespace {

bool RunGetValueHandler(TlxCustomSpinEditProperties* properties, TObject* sender, const std::string& text, bool raise,
                        Variant& value, std::string& error_text, bool& failed) {
  // The result says whether a handler ran, not whether it succeeded; success is in `failed`. Null
  // properties are allowed and count as having no handler.
  if (properties == nullptr || !properties->OnGetValue)
    return false;
  try {
    properties->OnGetValue(sender, text, value, error_text, failed);
  } catch (const Exception& error) {
    // With `raise` the handler's exception goes on to the caller; otherwise its message becomes
    // the error text and the reading counts as failed.
    if (raise)
      throw;
    error_text = error.Message();
    failed = true;
  }
  return true;
}

}  // namespace

bool lxSpinEditTextToValue(TlxCustomSpinEditProperties& properties, TlxCustomSpinEditProperties* repository_properties,
                           TObject* sender, const std::string& text, bool raise, const Variant& last_valid_value,
                           std::string& error_text, Variant& value) {
  // Blank text is a valid answer and never reaches the handlers. It means Null, unless the
  // provider asks for a value, in which case it is zero moved into the bounds.
  if (TrimBlanks(text).empty()) {
    IlxEditDefaultValuesProvider* provider = properties.DefaultValuesProvider();
    value = provider != nullptr && provider->SuggestedRequired() ? properties.ZeroInBounds() : Variant::Null();
    return true;
  }
  // The built-in parser goes first, so the handlers only see text it could not read.
  bool understood = properties.TextToValue(text, value);
  bool handler_text = false;
  if (!understood) {
    bool failed = false;
    std::string handler_error;
    Variant handled;
    // Both handlers write to the same three variables. When both exist, the repository item's runs
    // second and can replace the value, the error text and the failure flag left by the first.
    const bool own = RunGetValueHandler(&properties, sender, text, raise, handled, handler_error, failed);
    // The comparison keeps a handler from running twice when the edit uses the repository item's
    // properties directly.
    const bool item = repository_properties != &properties &&
                      RunGetValueHandler(repository_properties, sender, text, raise, handled, handler_error, failed);
    if (own || item) {
      // A handler has to leave a number and not report failure; one that sets no value, or sets a
      // text, does not count as having understood.
      understood = !failed && lxVariantIsNumeric(handled);
      if (understood)
        value = handled;
      handler_text = !handler_error.empty();
      error_text = handler_error;
    }
  }
  if (!understood) {
    // A handler's own message takes precedence over the standard one.
    if (!handler_text)
      error_text = lxEditResString(lxSSpinEditInvalidNumericValue);
    // The lenient setting drops the message and neither throws nor reports. The strict one throws
    // if the caller asked for it, and `value` is then not replaced.
    if (!properties.ExceptionOnInvalidInput())
      error_text.clear();
    else if (raise)
      throw ElxEditError(error_text);
    // The caller still gets false, but with the last valid value to fall back on;
    // ValidateDisplayValue relies on this when the lenient setting is in force.
    value = last_valid_value;
  }
  // Brings a handler's number or the last valid value to the current type. Null from blank text is
  // left as it is.
  if (lxVariantIsNumeric(value))
    value = properties.ToValueType(value);
  return understood;
}

// --- TlxFilterSpinEditHelper ----------------------------------------------------------------------

void TlxFilterSpinEditHelper::GetSupportedOperators(const TlxCustomEditProperties* /*properties*/,
                                                    TlxValueTypeClass /*value_type*/,
                                                    TlxFilterConditionOperators& operators, bool extended) const {
  // Replaces whatever the caller passed in. These operators need at most one value; the extended
  // ones added below take a pair or a list.
  operators = TlxFilterConditionOperators{fcoEqual,   fcoNotEqual,     fcoLess,   fcoLessEqual,
                                          fcoGreater, fcoGreaterEqual, fcoBlanks, fcoNonBlanks};
  if (!extended)
    return;
  for (TlxFilterConditionOperator op : {fcoBetween, fcoNotBetween, fcoInList, fcoNotInList})
    operators.Include(op);
}

void TlxFilterSpinEditHelper::InitValueEditorProperties(TlxCustomEditProperties* properties,
                                                        const TlxCustomEditProperties* source_properties,
                                                        bool keep_buttons) const {
  TlxFilterMaskEditHelper::InitValueEditorProperties(properties, source_properties, keep_buttons);
  // Comes after the inherited call, which may bring over a source whose CanEdit is off; a filter
  // value has to be typed in all the same.
  if (auto* spin = dynamic_cast<TlxCustomSpinEditProperties*>(properties))
    spin->SetCanEdit(true);
}

// --- module ---------------------------------------------------------------------------------------

namespace {

TlxModuleStartCount& SpinEditModule() {
  // A local static is created on first use, so the count exists even when a start comes from
  // another unit's static initialization.
  static TlxModuleStartCount count;
  return count;
}

}  // namespace

void lxSpinEditModuleStart() {
  SpinEditModule().Start([] {
    // The editor constants are set up before the registrations and given up after the helper is
    // removed, so start and end mirror each other.
    lxEditConstsInitialize();
    RegisterStreamableClasses({&TlxEditRepositorySpinItem::kClass});
    lxGetRegisteredEditProperties().AddClass(&TlxSpinEditProperties::kClass, kSpinEditKindText);
    lxGetFilterEditsController().RegisterHelper(&TlxSpinEditProperties::kClass,
                                                &StatelessInstance<TlxFilterSpinEditHelper>());
  });
}

void lxSpinEditModuleEnd() {
  SpinEditModule().End([] {
    // At shutdown the controller may already be gone, so its existence is tested before it is
    // asked for.
    if (lxFilterEditsControllerExists())
      lxGetFilterEditsController().UnregisterHelper(&TlxSpinEditProperties::kClass,
                                                    &StatelessInstance<TlxFilterSpinEditHelper>());
    lxEditConstsFinalize();
  });
}
