#pragma once
// The platform members a form holds for the library's controls that the
// toolkit's controls leave out: size limits, applied to every size the
// control is given, and hints that follow the parent's until the control
// is given a ShowHint of its own. A control keeps one of these, sizes
// itself through Clamp and takes the parent's hints after a read.

#include <cstdint>

#include "platform/rtl/property.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/published_size_constraints.h"
#include "platform/toolkit/size_constraints.h"
#include "ui/foundation/controls/parent_show_hint_win.h"

class TlxControlPlatformMembers {
 public:
  // New limits size `control` again through its own SetBounds.
  explicit TlxControlPlatformMembers(TControl& control);

  const TSizeConstraints& Constraints() const { return constraints_.Value(); }
  // The limits as a form description stores them; a form sets their
  // values in place through a const control.
  TPublishedSizeConstraints* ConstraintsObject() const { return &constraints_; }
  void SetConstraints(const TSizeConstraints& value) { constraints_.SetValue(value); }
  TSize Clamp(int32_t width, int32_t height) const { return Constraints().Clamp(TSize{width, height}); }

  // Hints that follow the parent's, as every library control keeps them.
  TParentShowHint& ParentShowHintSetting() { return parent_show_hint_; }
  const TParentShowHint& ParentShowHintSetting() const { return parent_show_hint_; }

 private:
  TControl& control_;
  mutable TPublishedSizeConstraints constraints_;
  TParentShowHint parent_show_hint_;
};

// Publishes Constraints, ParentShowHint and ShowHint of a control of
// class C, which answers its members through PlatformMembers().
template <class C>
void lxPublishControlPlatformMembers(TPropertyListBuilder& properties) {
  auto p = properties.For<C>();
  p.Persistent("Constraints", TPublishedSizeConstraints::kClass,
               [](const C& self) -> TObject* { return self.PlatformMembers().ConstraintsObject(); });
  PublishParentShowHint(p);
}
