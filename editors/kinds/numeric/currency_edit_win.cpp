/*
 * Runs the currency editor's window side: it filters keys, turns the shown text into an edit value
 * and keeps the amount within its bounds. The decisions come from the lxCurrency functions, called
 * with the active properties; this code supplies the text, selection and focus state. A key is
 * mapped first and then handed to the base class, while text becomes a value through
 * ConvertDisplayToEditValue.
 */
#include "editors/kinds/numeric/currency_edit_win.h"

#include "editors/core/edit_data_binding_win.h"
#include "platform/rtl/property.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"

TlxCustomCurrencyEdit::TlxCustomCurrencyEdit(TComponent* owner, const TClass& properties_class)
    : TlxCustomTextEdit(owner, properties_class) {
  if (!properties_class.InheritsFrom(&TlxCustomCurrencyEditProperties::kClass))
    throw EInvalidOperation(std::string(properties_class.ClassName()) + " is no currency editor properties class");
  // The text is the display of the value, never a caption of its own.
  ControlStyle().Exclude(csSetCaption);
}

Variant TlxCustomCurrencyEdit::GetEditingValue() {
  Variant value;
  ConvertDisplayToEditValue(Variant(Text()), value, true);
  return value;
}

// Selection positions count UTF-16 units and must be converted: in "€5" a caret after the euro
// sign is at unit 1 but byte 3. Negative positions are raised to 0 before the cast, which would
// otherwise make them huge.
bool TlxCustomCurrencyEdit::IsValidDataChar(char16_t ch) {
  const std::u16string text = Utf8ToUtf16(Text());
  const size_t start = std::min(static_cast<size_t>(std::max(GetSelStart(), 0)), text.size());
  const size_t length = std::min(static_cast<size_t>(std::max(GetSelLength(), 0)), text.size() - start);
  // The rules count UTF-8 bytes.
  const size_t byte_start = Utf16ToUtf8(text.substr(0, start)).size();
  const size_t byte_length = Utf16ToUtf8(text.substr(start, length)).size();
  return lxCurrencyEditAcceptsChar(*ActiveCurrencyProperties(), Utf16ToUtf8(text), byte_start, byte_length, ch);
}

void TlxCustomCurrencyEdit::PropertiesChanged(TlxCustomEditProperties* properties) {
  auto* text_properties = dynamic_cast<TlxCustomTextEditProperties*>(properties);
  if (text_properties != nullptr && text_properties->IsFormatChanging())
    return;
  // A focused editor keeps its text, so a settings change does not overwrite what is being typed.
  if (!IsFocusedForFormatting())
    DataBinding()->UpdateDisplay();
  TlxCustomTextEdit::PropertiesChanged(properties);
}

void TlxCustomCurrencyEdit::PasteFromClipboard() {
  if (IsValueModifiable())
    TlxCustomTextEdit::PasteFromClipboard();
}

// Focus makes no difference here: Null and empty text both become Null, or the currency 0 when the
// properties are not nullable.
void TlxCustomCurrencyEdit::ConvertDisplayToEditValue(const Variant& display_value, Variant& edit_value,
                                                      bool /*edit_focused*/) {
  edit_value = lxCurrencyTextToEditValue(*ActiveCurrencyProperties(), VarToStrDef(display_value, ""));
}

void TlxCustomCurrencyEdit::ApplyValueBounds() {
  // The correction counts as the user's exactly when the editor was modified.
  const bool was_user_change = IsUserChange();
  SetUserChange(Modified());
  // Restores the flag on every way out, including an exception from SetValue.
  TScopeExit restore([this, was_user_change] { SetUserChange(was_user_change); });
  const TlxCustomCurrencyEditProperties& properties = *ActiveCurrencyProperties();
  const double value = Value();
  // Null counts as 0. With a minimum of 1 it is replaced by 1, but when 0 lies within the bounds
  // nothing is set and it stays Null.
  if (properties.IsValueBoundSet(0) && value < properties.MinValue())
    SetValue(properties.MinValue());
  else if (properties.IsValueBoundSet(1) && value > properties.MaxValue())
    SetValue(properties.MaxValue());
}

void TlxCustomCurrencyEdit::HandleKeyPress(char16_t& key) {
  // Mapped before the base class sees the key, so later checks meet the regional separator.
  key = lxCurrencyEditMapKey(*ActiveCurrencyProperties(), key);
  TlxCustomTextEdit::HandleKeyPress(key);
}

double TlxCustomCurrencyEdit::Value() {
  // Typed text that is not yet validated is newer than the stored edit value, so it is read
  // instead.
  if (IsFocusedForFormatting() && ModifiedAfterEnter() && !Validated())
    return lxCurrencyValueOf(GetEditingValue());
  return lxCurrencyValueOf(EditValue());
}

void TlxCustomCurrencyEdit::SetValue(double value) {
  SetEditValueUnlocked(Variant(lxClampCurrencyValue(*ActiveCurrencyProperties(), value)));
}

void TlxCurrencyEdit::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxCurrencyEdit>();
  p.Persistent("Properties", TlxCurrencyEditProperties::kClass, &TlxCurrencyEdit::GetProperties);
  PublishValueControlMembers(properties, false);
  // Value is not const because it may convert the current text, hence the cast in the getter.
  p.Float(
      "Value", [](const TlxCurrencyEdit& edit) { return const_cast<TlxCurrencyEdit&>(edit).Value(); },
      &TlxCurrencyEdit::SetValue);
}
