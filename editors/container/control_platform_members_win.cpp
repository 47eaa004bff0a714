#include "editors/container/control_platform_members_win.h"

#include "platform/toolkit/win_control.h"

TlxControlPlatformMembers::TlxControlPlatformMembers(TControl& control)
    : control_(control), constraints_(&control, [this](const TSizeConstraints&) {
        control_.SetBounds(control_.Left(), control_.Top(), control_.Width(), control_.Height());
      }) {}

void TlxControlPlatformMembers::SetParentShowHint(bool value) {
  if (parent_show_hint_ == value)
    return;
  parent_show_hint_ = value;
  TakeParentShowHint();
}

void TlxControlPlatformMembers::SetOwnShowHint(bool value) {
  control_.SetShowHint(value);
  parent_show_hint_ = false;
}

void TlxControlPlatformMembers::TakeParentShowHint() {
  if (parent_show_hint_ && control_.Parent() != nullptr)
    control_.SetShowHint(control_.Parent()->ShowHint());
}

bool TlxControlPlatformMembers::ShowHintNeedsStoring() const {
  const bool parents = control_.Parent() != nullptr && control_.Parent()->ShowHint();
  return !parent_show_hint_ || control_.ShowHint() != parents;
}
