#pragma once
// Ctl3D and ParentCtl3D as every windowed class that publishes them
// stores them: the control's own value only when it does not follow its
// parent's. ParentCtl3D comes after Ctl3D, as reading Ctl3D clears it.

#include "platform/rtl/property.h"

template <class T>
void PublishCtl3D(TTypedPropertyBuilder<T>& p) {
  p.Boolean("Ctl3D", &T::Ctl3D, &T::SetCtl3D).Stored = [](const TPersistent& self) {
    return !static_cast<const T&>(self).ParentCtl3D();
  };
  p.Boolean("ParentCtl3D", &T::ParentCtl3D, &T::SetParentCtl3D, true);
}
