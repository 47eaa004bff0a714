/*
 * Keeps the settings of a mask editor and turns values into shown text, or rejects them, by
 * running them through a mask mode. Setters store a value and call Changed(), which drops the
 * cached display mode; the next conversion or validation lets DisplayMode() build and compile a
 * new one. Conversion, validation and length handling first ask IsMasked() and leave the work to
 * the text editor base when there is no mask. The mask in force is the own one, or, for a blank
 * standard mask, the one the default values provider suggests.
 */
#include "editors/mask/mask_edit_properties.h"

#include <algorithm>

#include "editors/core/edit_strings.h"
#include "editors/mask/mask_mode_regexpr.h"
#include "editors/mask/mask_mode_standard.h"
#include "platform/rtl/property.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"

TlxCustomMaskEditProperties::TlxCustomMaskEditProperties(TPersistent* owner) : TlxCustomTextEditProperties(owner) {
  // Agrees with the default of true that Publish declares for ValidateOnEnter; the two have to be
  // changed together.
  SetValidateOnEnter(true);
}

TlxCustomMaskEditProperties::~TlxCustomMaskEditProperties() { display_mode_.reset(); }

// Copies through the setters inside one update scope. A source that is null or no mask properties
// object is left to the base. What is copied is the source's effective mask, so a mask that its
// provider merely suggested becomes an own mask here.
void TlxCustomMaskEditProperties::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxCustomMaskEditProperties*>(source);
  if (other == nullptr) {
    TlxCustomTextEditProperties::Assign(source);
    return;
  }
  TUpdateScope<TlxCustomEditProperties> update(*this);
  TlxCustomTextEditProperties::Assign(source);
  SetMaskKind(other->mask_kind_);
  // Copied as it is: a stored mask that does not compile stays visible as
  // such instead of failing the copy.
  const std::string mask = other->EditMask();
  if (edit_mask_ != mask) {
    SetOwnEditMask(mask);
    Changed();
  }
  // Comes after the base copy because the setter reads this object's CharCase(): with a case other
  // than ecNormal, false would be stored as true.
  SetCaseInsensitive(other->case_insensitive_);
  SetIgnoreMaskBlank(other->ignore_mask_blank_);
  SetAlwaysShowBlanksAndLiterals(other->always_show_blanks_and_literals_);
}

const TlxMaskModeClass& TlxCustomMaskEditProperties::GetModeClass(TlxEditMaskKind kind) const {
  switch (kind) {
    case emkRegExpr:
      return TlxMaskEditRegExprMode::kModeClass;
    case emkRegExprEx:
      return TlxMaskEditRegExprExMode::kModeClass;
    case emkStandard:
      break;
  }
  return TlxMaskEditStandardMode::kModeClass;
}

void TlxCustomMaskEditProperties::Changed() {
  // Dropping the mode also outdates the cached text of an empty value: the rebuild in
  // DisplayMode() clears empty_editing_text_known_. Both happen before the base call, so a
  // conversion made during it already uses the new settings.
  display_mode_.reset();
  display_mode_failed_ = false;
  TlxCustomTextEditProperties::Changed();
}

uint32_t TlxCustomMaskEditProperties::GetDisplayFormatOptions() const {
  return IsMasked() ? 0 : TlxCustomTextEditProperties::GetDisplayFormatOptions();
}

// With a mask every value passes here; whether the text fills the mask is checked in
// ValidateDisplayValue.
bool TlxCustomMaskEditProperties::IsEditValueValid(Variant& edit_value, bool edit_focused) const {
  return IsMasked() || TlxCustomTextEditProperties::IsEditValueValid(edit_value, edit_focused);
}

bool TlxCustomMaskEditProperties::UsesLookupData() const {
  return !IsMasked() && TlxCustomTextEditProperties::UsesLookupData();
}

void TlxCustomMaskEditProperties::MaxLengthChanged() {
  if (!IsMasked() || max_length_changing_) {
    TlxCustomTextEditProperties::MaxLengthChanged();
    return;
  }
  // A mask decides the length: the value is forced back to 0.
  max_length_changing_ = true;
  // If SetMaxLength leads back into MaxLengthChanged, the flag sends that inner call to the base
  // instead of round again. The scope exit clears it even when an exception is thrown.
  TScopeExit done([this] { max_length_changing_ = false; });
  TUpdateScope<TlxCustomEditProperties> update(*this);
  SetMaxLength(0);
}

// A case other than ecNormal switches case insensitivity on. Going back to ecNormal does not
// switch it off again.
void TlxCustomMaskEditProperties::SetCharCase(TEditCharCase value) {
  if (value != ecNormal)
    SetCaseInsensitive(true);
  TlxCustomTextEditProperties::SetCharCase(value);
}

void TlxCustomMaskEditProperties::SetAlwaysShowBlanksAndLiterals(bool value) {
  if (always_show_blanks_and_literals_ == value)
    return;
  always_show_blanks_and_literals_ = value;
  Changed();
}

void TlxCustomMaskEditProperties::SetCaseInsensitive(bool value) {
  // While CharCase is not ecNormal, false is stored as true. If the flag was true already, such a
  // call returns without Changed().
  const bool stored = CharCase() != ecNormal || value;
  if (case_insensitive_ == stored)
    return;
  case_insensitive_ = stored;
  Changed();
}

void TlxCustomMaskEditProperties::SetIgnoreMaskBlank(bool value) {
  if (ignore_mask_blank_ == value)
    return;
  ignore_mask_blank_ = value;
  Changed();
}

void TlxCustomMaskEditProperties::SetMaskKind(TlxEditMaskKind value) {
  if (mask_kind_ == value)
    return;
  mask_kind_ = value;
  Changed();
}

// Returns by value, since a suggested mask has no field here to refer to. Regular expression kinds
// answer with their own mask even when it is blank.
std::string TlxCustomMaskEditProperties::EditMask() const {
  if (UsesOwnEditMask())
    return edit_mask_;
  std::string suggested;
  if (DefaultValuesProvider() != nullptr)
    DefaultValuesProvider()->SuggestedEditMask(suggested);
  return suggested;
}

void TlxCustomMaskEditProperties::SetEditMask(const std::string& value) {
  if (value == EditMask()) {
    // A mask equal to the effective one is neither compiled nor reported as a change. A suggested
    // mask becomes the own mask this way and then stays, whatever the provider suggests later.
    SetOwnEditMask(value);
    return;
  }
  // A throwaway mode without an edit tries the mask first. An ElxMaskEditError leaves from here,
  // before any field has been touched.
  const std::unique_ptr<TlxMaskEditCustomMode> check = GetModeClass(mask_kind_).Create(nullptr, this);
  check->CompileMask(value);
  SetOwnEditMask(value);
  Changed();
}

void TlxCustomMaskEditProperties::SetStoredEditMask(const std::string& value) {
  // Compared with the own mask, not the effective one as in SetEditMask: a stored mask that equals
  // the suggestion still counts as a change.
  if (edit_mask_ == value)
    return;
  SetOwnEditMask(value);
  Changed();
}

TlxMaskEditCustomMode* TlxCustomMaskEditProperties::DisplayMode() const {
  // Asked for every value shown: a mode made for this kind (a kind has one
  // mode class) from the own mask as it still is needs no look at either.
  if (display_mode_ != nullptr && display_mode_kind_ == mask_kind_ && UsesOwnEditMask() &&
      display_mode_own_mask_ == own_mask_version_)
    return display_mode_failed_ ? nullptr : display_mode_.get();
  const TlxMaskModeClass& mode_class = GetModeClass(mask_kind_);
  // The slower test, by mode class and mask text. SetEditMask with the present mask raises the
  // count, say from 3 to 4, without Changed(); the count test then fails, the text test succeeds,
  // and 4 is noted below so that the next call is quick again.
  const bool current =
      display_mode_ != nullptr && &display_mode_->ModeClass() == &mode_class &&
      (UsesOwnEditMask() ? display_mode_own_mask_ == own_mask_version_ || display_mode_->EditMask() == edit_mask_
                         : display_mode_->EditMask() == EditMask());
  if (current && UsesOwnEditMask()) {
    // The own mask was set again as it was: the next time the quick answer serves.
    display_mode_kind_ = mask_kind_;
    display_mode_own_mask_ = own_mask_version_;
  }
  if (!current) {
    const std::string mask = EditMask();
    display_mode_ = mode_class.Create(nullptr, const_cast<TlxCustomMaskEditProperties*>(this));
    display_mode_kind_ = mask_kind_;
    // A mode compiled from a suggested mask gets a count that no own mask has, so it is not taken
    // for one made from the own mask.
    display_mode_own_mask_ = UsesOwnEditMask() ? own_mask_version_ : kNoOwnMaskVersion;
    display_mode_failed_ = false;
    // The kept text was formatted by the mode just replaced.
    empty_editing_text_known_ = false;
    try {
      display_mode_->CompileMask(mask);
    } catch (const ElxMaskEditError&) {
      // The mode object stays although it is unusable: the quick test needs it to answer null
      // again without compiling the same own mask at each call.
      display_mode_failed_ = true;
    }
  }
  return display_mode_failed_ ? nullptr : display_mode_.get();
}

bool TlxCustomMaskEditProperties::IsMaskValid() const { return !IsMasked() || DisplayMode() != nullptr; }

void TlxCustomMaskEditProperties::ConvertToDisplayValue(const Variant& edit_value, Variant& display_value,
                                                        bool edit_focused) const {
  if (!IsMasked() ||
      (!edit_focused && DefaultValuesProvider() != nullptr && DefaultValuesProvider()->IsDisplayFormatDefined(true))) {
    TlxCustomTextEditProperties::ConvertToDisplayValue(edit_value, display_value, edit_focused);
    return;
  }
  const std::string text = VarToStr(edit_value);
  TlxMaskEditCustomMode* mode = DisplayMode();
  // A stored mask that does not compile shows the text as it is.
  if (mode == nullptr) {
    display_value = Variant(text);
    return;
  }
  const std::u16string value = Utf8ToUtf16(text);
  // A kind other than 0, emkStandard, has the editing format even without the focus. A standard
  // mask uses the display format only when unfocused and with always_show_blanks_and_literals_
  // off.
  const bool as_while_editing = edit_focused || mode->GetEditMaskKind() != 0 || always_show_blanks_and_literals_;
  const std::u16string shown =
      as_while_editing ? mode->FormatTextForEditing(value, false) : mode->FormatTextForDisplay(value, false);
  display_value = Variant(Utf16ToUtf8(shown));
}

bool TlxCustomMaskEditProperties::EditValueToEditingText(const Variant& edit_value, std::u16string& text) const {
  // Derived kinds convert values their own way.
  const TClass* own_class = ClassType();
  // The class is compared exactly, not by descent, because a derived class may override
  // ConvertToDisplayValue and this shortcut would bypass it.
  if ((own_class != &kClass && own_class != &TlxMaskEditProperties::kClass) || !IsMasked())
    return false;
  TlxMaskEditCustomMode* mode = DisplayMode();
  if (mode == nullptr)
    return false;
  // A text value is read where it is, without a copy; an empty one, as
  // every cleared edit sets, is not converted at all.
  std::u16string value;
  if (edit_value.Type() != varString)
    value = Utf8ToUtf16(VarToStr(edit_value));
  else if (const std::string_view given = edit_value.TextView(); !given.empty())
    value = Utf8ToUtf16(given);
  if (!value.empty()) {
    text = FormattedForEditing(*mode, value);
    return true;
  }
  // The flag can be trusted only after the DisplayMode() call above, which clears it whenever it
  // builds a new mode.
  if (!empty_editing_text_known_) {
    empty_editing_text_ = FormattedForEditing(*mode, value);
    empty_editing_text_known_ = true;
  }
  // Copied into the edit's text, whose room it mostly fits.
  text.assign(empty_editing_text_);
  return true;
}

std::u16string TlxCustomMaskEditProperties::FormattedForEditing(TlxMaskEditCustomMode& mode,
                                                                std::u16string_view value) {
  std::u16string shown = mode.FormatTextForEditing(value, false);
  // A lone surrogate the mask let through would not survive the trip
  // through UTF-8 unchanged; the result is to be that of the trip.
  if (std::any_of(shown.begin(), shown.end(), [](char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }))
    shown = Utf8ToUtf16(Utf16ToUtf8(shown));
  return shown;
}

// An error found earlier is kept and skips the mask check. The edit's own compiled mode is
// preferred; with no edit, or one whose mode is not compiled, DisplayMode() serves, and if that is
// null too the text is invalid. The base runs in each case and sees the outcome.
void TlxCustomMaskEditProperties::ValidateDisplayValue(Variant& display_value, std::string& error_text, bool& error,
                                                       IlxEditControl* edit) {
  if (!error && IsMasked()) {
    TlxMaskEditCustomMode* mode = nullptr;
    if (auto* owner = dynamic_cast<IlxMaskModeOwner*>(edit))
      mode = owner->MaskMode();
    if (mode == nullptr)
      mode = DisplayMode();
    if (mode == nullptr || !mode->IsFullMatch(Utf8ToUtf16(VarToStr(display_value)))) {
      error = true;
      error_text = lxEditResString(slxMaskEditInvalidEditValue);
    }
  }
  TlxCustomTextEditProperties::ValidateDisplayValue(display_value, error_text, error, edit);
}

void TlxMaskEditProperties::Publish(TPropertyListBuilder& properties) {
  lxPublishTextEditSettings(properties);
  using P = TlxCustomMaskEditProperties;
  auto p = properties.For<P>();
  p.Boolean("AlwaysShowBlanksAndLiterals", &P::AlwaysShowBlanksAndLiterals, &P::SetAlwaysShowBlanksAndLiterals, false);
  p.Boolean("CaseInsensitive", &P::CaseInsensitive, &P::SetCaseInsensitive, true);
  // Read as the own mask and written without compiling: a suggested mask is not stored as if it
  // had been set, and a stored mask that does not compile does not raise while it is read.
  p.String("EditMask", &P::OwnEditMask, &P::SetStoredEditMask);
  p.Boolean("IgnoreMaskBlank", &P::IgnoreMaskBlank, &P::SetIgnoreMaskBlank, false);
  // The names stand in the order of the enum's values, 0 to 2.
  p.Enumeration("MaskKind", &P::MaskKind, &P::SetMaskKind, {"emkStandard", "emkRegExpr", "emkRegExprEx"},
                std::optional<TlxEditMaskKind>(emkStandard));
  p.Boolean("ValidateOnEnter", &P::ValidateOnEnter, &P::SetValidateOnEnter, true);
}
