#pragma once
// ParentShowHint of a library control: while it is set, the control shows
// hints as its parent does, taken when the setting is switched on and when
// the control has been read; a ShowHint given through the form is the
// control's own and clears it. The toolkit's controls keep ShowHint alone,
// so a control that offers the pair holds one of these and publishes both
// through PublishParentShowHint.

#include "platform/rtl/property.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/win_control.h"

class TParentShowHint {
 public:
  explicit TParentShowHint(TControl& control) : control_(control) {}

  bool Value() const { return value_; }
  void SetValue(bool value) {
    if (value_ == value)
      return;
    value_ = value;
    TakeParents();
  }
  // A ShowHint set as the control's own: it no longer follows its parent.
  void SetOwnShowHint(bool value) {
    control_.SetShowHint(value);
    value_ = false;
  }
  // Only on request and after a read: code that set ShowHint by hand
  // before giving the control a parent keeps it.
  void TakeParents() {
    if (value_ && control_.Parent() != nullptr)
      control_.SetShowHint(control_.Parent()->ShowHint());
  }
  // ShowHint is stored when it is the control's own, or when it differs
  // from what the parent would give.
  bool ShowHintStored() const {
    const bool parents = control_.Parent() != nullptr && control_.Parent()->ShowHint();
    return !value_ || control_.ShowHint() != parents;
  }

 private:
  TControl& control_;
  bool value_ = true;
};

// Publishes ParentShowHint and replaces the toolkit's ShowHint by one that
// clears it; T answers ParentShowHintSetting() with its TParentShowHint.
template <class T>
void PublishParentShowHint(TTypedPropertyBuilder<T>& p) {
  p.Boolean(
      "ParentShowHint", [](const T& control) { return control.ParentShowHintSetting().Value(); },
      [](T& control, bool value) { control.ParentShowHintSetting().SetValue(value); }, true);
  p.Boolean(
       "ShowHint", &TControl::ShowHint,
       [](T& control, bool value) { control.ParentShowHintSetting().SetOwnShowHint(value); }, false)
      .Stored = [](const TPersistent& self) {
    return static_cast<const T&>(self).ParentShowHintSetting().ShowHintStored();
  };
}
