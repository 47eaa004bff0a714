/*
 * Backs a button's context menu from assignment to display. Assignment filters the component and
 * tracks its lifetime through free notifications. A WM_CONTEXTMENU is turned into a client point,
 * or the keyboard marker, and offered to the callback, whose `handled` flag decides who finishes
 * the message.
 */
#include "editors/kinds/button/button_popup_win.h"

#include "platform/toolkit/menus.h"
#include "ui/foundation/system/popup_component_win.h"

bool lxIsPopupMenuComponent(TComponent* component) {
  return component == nullptr || dynamic_cast<TPopupMenu*>(component) != nullptr ||
         Supports<IlxPopupComponent>(component) != nullptr;
}

void lxAssignPopupMenu(TComponent& owner, TComponent*& field, TComponent* value) {
  if (!lxIsPopupMenuComponent(value))
    value = nullptr;
  // Assigning the same component again must not touch its notification. A rejected value is null
  // by now, so it clears the field.
  if (value == field)
    return;
  if (field != nullptr)
    field->RemoveFreeNotification(&owner);
  field = value;
  if (field != nullptr)
    field->FreeNotification(&owner);
}

TPoint lxContextPopupScreenPoint(TControl& control, const TPoint& mouse_pos) {
  return mouse_pos == TPoint(-1, -1) ? control.ClientOrigin() : control.ClientToScreen(mouse_pos);
}

bool lxServeButtonContextMenu(TControl& control, TMessage& message,
                              const std::function<void(TPoint mouse_pos, bool& handled)>& do_context_popup) {
  if (control.ComponentState().Contains(csDesigning))
    return false;
  TContextMenuMessage context_menu(message);
  const bool keyboard = context_menu.FromKeyboard();
  // The keyboard point stays unconverted, so that lxContextPopupScreenPoint can still recognise
  // (-1, -1).
  const TPoint client = keyboard ? context_menu.ScreenPos() : control.ScreenToClient(context_menu.ScreenPos());
  if (!keyboard && !control.ClientRect().Contains(client))
    return false;
  bool handled = false;
  do_context_popup(client, handled);
  if (!handled)
    return false;
  context_menu.SetResult(1);
  return true;
}

void lxAnswerMeasureItem(TControl& control, TMessage& message) {
  TMeasureItemMessage measure(message);
  // Without an item the size is skipped, yet the request is still answered with 1.
  if (MEASUREITEMSTRUCT* item = measure.Item()) {
    item->itemWidth = static_cast<UINT>(control.Width());
    item->itemHeight = static_cast<UINT>(control.Height());
  }
  measure.SetResult(1);
}
