/*
 * Ties a control's size limits to its geometry: new limits hand the control its present bounds
 * again through its own SetBounds.
 */
#include "editors/container/control_platform_members_win.h"

#include "platform/toolkit/win_control.h"

TlxControlPlatformMembers::TlxControlPlatformMembers(TControl& control)
    : control_(control),
      constraints_(&control,
                   [this](const TSizeConstraints&) {
                     control_.SetBounds(control_.Left(), control_.Top(), control_.Width(), control_.Height());
                   }),
      parent_show_hint_(control) {}
