/*
 * Implements the button edit control: it accepts only button edit properties, lets the style's
 * button settings apply and removes the untouched default button after loading. The constructor
 * notes that button's collection id, and Loaded compares against it.
 */
#include "editors/kinds/button/button_edit_win.h"

#include "editors/core/edit_style_types.h"
#include "platform/rtl/property.h"

TlxCustomButtonEdit::TlxCustomButtonEdit(TComponent* owner, const TClass& properties_class)
    : TlxCustomMaskEdit(owner, properties_class) {
  if (!properties_class.InheritsFrom(&TlxCustomButtonEditProperties::kClass))
    throw EInvalidOperation(std::string(properties_class.ClassName()) + " is no button editor properties class");
}

TlxContainerStyleValues TlxCustomButtonEdit::GetIgnoredStyleValues() const {
  TlxContainerStyleValues values = TlxCustomMaskEdit::GetIgnoredStyleValues();
  // Values in this set are ignored, so taking these three out puts them into effect.
  values.Exclude(esvButtonStyle);
  values.Exclude(esvButtonTransparency);
  values.Exclude(esvGradientButtons);
  return values;
}

TlxButtonEdit::TlxButtonEdit(TComponent* owner) : TlxCustomButtonEdit(owner, TlxButtonEditProperties::kClass) {
  const TlxEditButtons* buttons = GetProperties()->Buttons();
  if (buttons->Count() == 1)
    default_button_id_ = buttons->GetButton(0)->ID();
}

void TlxButtonEdit::Loaded() {
  // The flag limits the removal to the first Loaded; a later call leaves the buttons alone.
  if (!default_buttons_removed_) {
    default_buttons_removed_ = true;
    // A stored collection was cleared and read anew, which gives its items
    // new ids; only the constructor's own button still has its id.
    TlxEditButtons* buttons = GetProperties()->Buttons();
    // With two or more buttons, or one with another id, the collection stays as it is.
    if (buttons->Count() == 1 && buttons->GetButton(0)->ID() == default_button_id_)
      buttons->Clear();
  }
  TlxCustomButtonEdit::Loaded();
}

void TlxButtonEdit::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxButtonEdit>();
  p.Persistent("Properties", TlxButtonEditProperties::kClass, &TlxButtonEdit::GetProperties);
  PublishTextControlMembers(properties, true);
}
