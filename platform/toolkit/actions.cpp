/*
 * Lets one command object drive several controls and be carried out by its own handler or by
 * whatever control has the focus. State flows outward: a TCustomAction setter stores the new value
 * and passes it to the registered links, and a TControlActionLink writes caption and enabled state
 * to its client. Clicks flow inward through TActionLink::Execute to the action. Links and actions,
 * like actions and their lists, point at each other without ownership, so each destructor here
 * undoes its side of the tie.
 */
#include "platform/toolkit/actions.h"

#include <algorithm>

#include "platform/toolkit/control.h"
#include "platform/toolkit/image_list.h"
#include "platform/toolkit/screen.h"
#include "platform/toolkit/win_control.h"

// --- TBasicAction ---------------------------------------------------------------------------------

TBasicAction::~TBasicAction() {
  // Each link leaves the list before it hears of it.
  for (TActionLink& link : links_) {
    links_.RemoveObserver(&link);
    // The link's pointer is cleared before ActionFreed, so a handler that calls SetAction there
    // does not unregister from the action being destroyed.
    link.Detach();
    link.ActionFreed();
  }
}

namespace {

// The focused control, then each of its parents, until one takes the
// action.
bool OfferToFocusedControls(TBasicAction& action, bool execute) {
  for (TControl* control = GetScreen()->ActiveControl(); control != nullptr; control = control->Parent()) {
    if (auto* target = dynamic_cast<IActionTarget*>(control)) {
      if (execute ? target->ExecuteAction(&action) : target->UpdateAction(&action))
        return true;
      // A control that implements IActionTarget has the only say for itself: when it declines,
      // HandlesTarget is not asked about it and the search moves on to its parent.
      continue;
    }
    if (execute ? lxExecuteActionOn(action, control) : lxUpdateActionOn(action, control))
      return true;
  }
  return false;
}

}  // namespace

bool lxExecuteActionOn(TBasicAction& action, TObject* target) {
  if (!action.HandlesTarget(target))
    return false;
  action.ExecuteTarget(target);
  return true;
}

bool lxUpdateActionOn(TBasicAction& action, TObject* target) {
  if (!action.HandlesTarget(target))
    return false;
  action.UpdateTarget(target);
  return true;
}

bool TBasicAction::Execute() {
  // A handler takes precedence over the focused controls, and its presence alone makes the result
  // true.
  if (!OnExecute)
    return OfferToFocusedControls(*this, true);
  DoExecute();
  return true;
}

bool TBasicAction::Update() {
  if (!OnUpdate)
    return OfferToFocusedControls(*this, false);
  OnUpdate(this);
  return true;
}

void TBasicAction::RegisterLink(TActionLink* link) { links_.AddObserver(link); }

void TBasicAction::UnregisterLink(TActionLink* link) { links_.RemoveObserver(link); }

void TBasicAction::ForEachLink(const std::function<void(TActionLink&)>& notify) {
  for (TActionLink& link : links_)
    notify(link);
}

// --- TCustomAction --------------------------------------------------------------------------------

TCustomAction::~TCustomAction() { SetActionList(nullptr); }

void TCustomAction::SetCaption(const std::string& value) {
  if (value == caption_)
    return;
  // Stored before the links are told, so a link that reads Caption() sees the new text, and one
  // that sets the same text again stops at the comparison above.
  caption_ = value;
  ForEachLink([&value](TActionLink& link) { link.CaptionChanged(value); });
}

void TCustomAction::SetChecked(bool value) {
  if (value == checked_)
    return;
  checked_ = value;
  ForEachLink([value](TActionLink& link) { link.CheckedChanged(value); });
}

void TCustomAction::SetEnabled(bool value) {
  if (value == enabled_)
    return;
  enabled_ = value;
  ForEachLink([value](TActionLink& link) { link.EnabledChanged(value); });
}

void TCustomAction::SetImageIndex(int32_t value) {
  if (value == image_index_)
    return;
  image_index_ = value;
  ForEachLink([value](TActionLink& link) { link.ImageIndexChanged(value); });
}

void TCustomAction::SetActionList(TCustomActionList* list) {
  if (list == action_list_)
    return;
  // An action belongs to one list at most. Leaving closes the gap: when A leaves A, B, C, B moves
  // from index 1 to 0.
  if (action_list_ != nullptr)
    std::erase(action_list_->actions_, this);
  action_list_ = list;
  if (action_list_ != nullptr)
    action_list_->actions_.push_back(this);
}

// A disabled action returns false without running its handler or being offered to the focused
// controls.
bool TCustomAction::Execute() { return enabled_ && TBasicAction::Execute(); }

// --- TCustomActionList ----------------------------------------------------------------------------

TCustomActionList::~TCustomActionList() {
  // Iterates over a copy, because SetActionList(nullptr) erases the action from actions_ during
  // the loop.
  const std::vector<TCustomAction*> actions = actions_;
  for (TCustomAction* action : actions)
    action->SetActionList(nullptr);
}

void TCustomActionList::SetImages(TCustomImageList* images) {
  if (images == images_)
    return;
  if (images_ != nullptr)
    images_->RemoveFreeNotification(this);
  images_ = images;
  if (images_ != nullptr)
    images_->FreeNotification(this);
}

void TCustomActionList::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Drops the pointer when the image list in use goes; the removal of another component leaves it
  // alone.
  if (operation == opRemove && component == images_)
    images_ = nullptr;
}

// --- TActionLink ------------------------------------------------------------------------------------

TActionLink::~TActionLink() { SetAction(nullptr); }

// Only the registration changes here; the client gets the new action's present state through
// ApplyAction.
void TActionLink::SetAction(TBasicAction* action) {
  if (action == action_)
    return;
  if (action_ != nullptr)
    action_->UnregisterLink(this);
  action_ = action;
  if (action_ != nullptr)
    action_->RegisterLink(this);
}

bool TActionLink::Execute() { return action_ != nullptr && action_->Execute(); }

// --- TControlActionLink -----------------------------------------------------------------------------

void TControlActionLink::CaptionChanged(const std::string& caption) { client_->SetCaption(caption); }

void TControlActionLink::EnabledChanged(bool enabled) { client_->SetEnabled(enabled); }

void TControlActionLink::ApplyAction() {
  // A plain TBasicAction has no caption or enabled state, so the client then keeps its own.
  auto* action = dynamic_cast<TCustomAction*>(Action());
  if (action == nullptr)
    return;
  client_->SetCaption(action->Caption());
  client_->SetEnabled(action->Enabled());
}
