// The focus of a container and its inner control as one control: Tab in a
// focused container moves on to the next control of the form, and a
// container that takes the focus hands it on to its inner control.
#include <algorithm>

#include "editors/container/container_win.h"
#include "platform/toolkit/focus_tracking.h"
#include "platform/toolkit/form.h"

void TlxContainer::KeyDown(uint16_t& key, TShiftState shift) {
  TlxControl::KeyDown(key, shift);
  if (key != VK_TAB || shift.Contains(ssCtrl) || shift.Contains(ssAlt) || !HandlesTabNavigation() || !IsFocusedNow())
    return;
  key = 0;
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr)
    return;
  const bool forward = !shift.Contains(ssShift);
  // The active control is the one the tab order lists in this container's
  // place (its inner control while that has the focus).
  TWinControl* from = form->ActiveControl() != nullptr ? form->ActiveControl() : this;
  const TAliveToken alive = AliveToken();
  form->SelectNext(from, forward, true);
  if (alive.Alive() && IsFocusedNow() && inner_control_ != nullptr)
    FocusInnerControl();
}

void TlxContainer::AdjustTabOrderList(std::vector<TWinControl*>& list) {
  if (HostsChildControls() || inner_control_ == nullptr)
    return;
  const TCustomForm* form = GetParentForm(this);
  if (form == nullptr || form->ActiveControl() != inner_control_)
    return;
  const auto self = std::find(list.begin(), list.end(), this);
  // A container asked for its own children's order is not in the list.
  if (self == list.end())
    return;
  const auto self_index = self - list.begin();
  // The inner control's own entry, added with the container's children,
  // would make it a second stop.
  std::erase(list, inner_control_);
  list[static_cast<size_t>(self_index)] = inner_control_;
}

void TlxContainer::HandOnFocusAfterPositionChange() {
  if (inner_control_ == nullptr || !HandleAllocated() || !focus_tracking::HasFocus(Handle()))
    return;
  if (ControlState().Contains(csFocusing) || !inner_control_->CanFocus())
    return;
  if (TCustomForm* form = GetParentForm(this))
    form->FocusControl(inner_control_);
}

void TlxContainer::DoContextPopup(TPoint mouse_pos, bool& handled) {
  if (popup_menu_lock_ > 0 || (mouse_pos != TPoint(-1, -1) && !CanShowContextPopupAt(mouse_pos))) {
    handled = true;
    return;
  }
  TlxControl::DoContextPopup(mouse_pos, handled);
}
