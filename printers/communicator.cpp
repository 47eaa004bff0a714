/*
 * Ties report components together through listener lists and gives each one a user name checked
 * against its neighbours. A rename in SetName may pass through GetDefaultUserName to SetUserName,
 * which tells the notify list, and then ends with an event for the event list. Name lookups climb
 * to the topmost parent communicator and scan the components of its owner. Freed listeners are
 * dropped from both lists by way of Notification or Notify. The type information class at the end
 * reads and writes the user name through the same getter and setter.
 */
#include "printers/communicator.h"

#include "platform/rtl/text.h"
#include "printers/report_helpers.h"

namespace {

// Zero is left out, so SetUserName still appends a number to a taken "Item10" but refuses a taken
// "Item1".
bool EndsInDigitOneToNine(std::string_view name) { return !name.empty() && name.back() >= '1' && name.back() <= '9'; }

}  // namespace

TprCommunicator::TprCommunicator(TComponent* owner) : TComponent(owner) {}

TprCommunicator::~TprCommunicator() {
  // Each listener's Notify drops this object from its own lists, so they must hear of it before
  // the lists here are emptied.
  for (TprCommunicator& listener : notify_list_.Reversed())
    listener.Notify(this, prnoRemoved);
  notify_list_.Clear();
  event_notify_list_.Clear();
}

IprComponentDesigner* TprCommunicator::GetDesignerInterface() const {
  return Supports<IprComponentDesigner>(designer_);
}

void TprCommunicator::DesignStateChanged(uint16_t) {}

void TprCommunicator::DesignerRefresh() {
  if (IprComponentDesigner* designer = GetDesignerInterface())
    designer->Refresh();
}

void TprCommunicator::DesignerModified() {
  if (IprComponentDesigner* designer = GetDesignerInterface())
    designer->Modified();
}

void TprCommunicator::DesignerMessage(const std::string& text) {
  if (IprComponentDesigner* designer = GetDesignerInterface())
    designer->ComponentMessage(text, this);
}

void TprCommunicator::DesignerPropertyChanged(int32_t what, int32_t old_value, int32_t new_value) {
  if (IprComponentDesigner* designer = GetDesignerInterface())
    designer->PropertyChanged(what, old_value, new_value);
}

void TprCommunicator::AddNotify(TprCommunicator* listener) {
  if (!notify_list_.AddObserverOnce(listener))
    return;
  // A listener freed first must leave the list, or this one would call it
  // when it goes itself.
  FreeNotification(listener);
}

void TprCommunicator::RemoveNotify(TprCommunicator* listener) { notify_list_.RemoveObserver(listener); }

void TprCommunicator::AddEventNotify(TprCommunicator* listener) {
  if (event_notify_list_.AddObserverOnce(listener))
    FreeNotification(listener);
}

void TprCommunicator::RemoveEventNotify(TprCommunicator* listener) { event_notify_list_.RemoveObserver(listener); }

void TprCommunicator::Forget(const TComponent* listener) {
  // Compared as components: a communicator being freed is told about while
  // its own destructors run, when it no longer casts to its class.
  for (TObserverList<TprCommunicator>* list : {&notify_list_, &event_notify_list_}) {
    for (TprCommunicator& item : *list) {
      if (static_cast<TComponent*>(&item) == listener)
        list->RemoveObserver(&item);
    }
  }
}

void TprCommunicator::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove)
    Forget(component);
}

void TprCommunicator::Notify(TprCommunicator* source, int32_t operation) {
  // Runs before the handler, so OnNotify already sees lists without the source.
  if (operation == prnoRemoved)
    Forget(source);
  if (OnNotify)
    OnNotify(this, source, operation);
}

void TprCommunicator::EventNotify(TprCommunicator* source, int32_t event_id, const Variant& parameters) {
  if (OnEventNotify)
    OnEventNotify(this, source, event_id, parameters);
}

void TprCommunicator::SendEventNotify(TprCommunicator* source, int32_t event_id, const Variant& parameters) {
  // std::bitset::test throws for a position past its size, and a negative id would turn into a
  // huge one.
  if (event_id < 0 || event_id > 255)
    return;
  for (TprCommunicator& listener : event_notify_list_) {
    if (listener.events_.test(static_cast<size_t>(event_id)))
      listener.EventNotify(source, event_id, parameters);
  }
}

void TprCommunicator::NotifyAll(int32_t operation) {
  for (TprCommunicator& listener : notify_list_)
    listener.Notify(this, operation);
}

void TprCommunicator::RemoveDesignState(uint16_t bits) {
  uint16_t state = design_state_ & static_cast<uint16_t>(~bits);
  if (state == design_state_)
    return;
  design_state_ = state;
  DesignStateChanged(bits);
}

void TprCommunicator::AddDesignState(uint16_t bits) {
  uint16_t state = design_state_ | bits;
  if (state == design_state_)
    return;
  design_state_ = state;
  // The hook gets the bits asked for, not just those that changed: adding 0x21 to 0x20 passes
  // 0x21.
  DesignStateChanged(bits);
}

TprCommunicator* TprCommunicator::ParentCommunicator() const {
  return dynamic_cast<TprCommunicator*>(GetParentComponent());
}

TprCommunicator* TprCommunicator::FindUserName(std::string_view name) {
  if (TprCommunicator* parent = ParentCommunicator())
    return parent->FindUserName(name);
  if (Owner() == nullptr)
    return nullptr;
  // Without a parent communicator the search covers the components under one owner, ignoring case,
  // and returns the first match, which may be this object itself.
  for (int32_t i = 0; i < Owner()->ComponentCount(); ++i) {
    auto* other = dynamic_cast<TprCommunicator*>(Owner()->Components(i));
    if (other != nullptr && AnsiSameText(other->user_name_, name))
      return other;
  }
  return nullptr;
}

bool TprCommunicator::IsValidUserName(std::string_view name) {
  if (!IsValidIdent(name))
    return false;
  TprCommunicator* user = FindUserName(name);
  // Its own name counts as free, so a change of case alone passes.
  return user == nullptr || user == this;
}

std::string TprCommunicator::FreeUserName(TComponent* owner, std::string_view base) {
  // The given owner is scanned directly, not through FindUserName, because ChangeOwner asks before
  // this object belongs to it. A null owner has no names in use, which gives `base` followed by 1.
  auto used = [this, owner](const std::string& candidate) {
    if (owner == nullptr)
      return false;
    for (int32_t i = 0; i < owner->ComponentCount(); ++i) {
      auto* other = dynamic_cast<TprCommunicator*>(owner->Components(i));
      if (other != nullptr && other != this && AnsiSameText(other->user_name_, candidate))
        return true;
    }
    return false;
  };
  // There are fewer components than numbers, so a free one is found.
  for (int64_t number = 1;; ++number) {
    std::string candidate = std::string(base) + std::to_string(number);
    if (!used(candidate))
      return candidate;
  }
}

void TprCommunicator::SetUserName(const std::string& name) {
  if (!IsValidIdent(name))
    return;
  if (IsValidUserName(name)) {
    user_name_ = name;
    NotifyAll(prnoUserNameChanged);
    return;
  }
  if (EndsInDigitOneToNine(name))
    return;
  // With "Total" and "Total1" taken, "Total" ends up as "Total2".
  for (int64_t number = 1;; ++number) {
    std::string candidate = name + std::to_string(number);
    TprCommunicator* user = FindUserName(candidate);
    if (user == nullptr || user == this) {
      user_name_ = candidate;
      NotifyAll(prnoUserNameChanged);
      return;
    }
  }
}

std::string TprCommunicator::GetDefaultUserName() {
  std::string_view class_name = ClassName();
  const std::string& component_name = Name();
  std::string name = component_name;
  // Drops the class prefix: for class "TprLabel" the two characters after the T are "pr", so
  // "prLabel1" becomes "Label1". The comparison is case-sensitive. A component named just "pr"
  // leaves an empty name, which is no identifier and is replaced below.
  if (class_name.size() >= 3 && component_name.size() >= 2 &&
      component_name.compare(0, 2, class_name.substr(1, 2)) == 0)
    name = component_name.substr(2);
  if (!IsValidUserName(name))
    name = GetUniqueUserName(*this, name);
  return name;
}

std::string TprCommunicator::GetUniqueUserName(const TComponent& component, std::string_view name) {
  // The component goes up unchanged, so the topmost communicator still numbers by the owner and
  // class of the component that asked.
  if (TprCommunicator* parent = ParentCommunicator())
    return parent->GetUniqueUserName(component, name);
  return prUniqueComponentNumber(component.Owner(), prClassNameStem3(component), component);
}

std::string TprCommunicator::GetUniqueComponentName() {
  if (TprCommunicator* parent = ParentCommunicator())
    return parent->GetUniqueComponentName();
  return prUniqueComponentNumber(Owner(), prClassNameStem1(*this), *this);
}

void TprCommunicator::Loaded() {
  TComponent::Loaded();
  // A user name set while loading is kept; only an empty one is filled in, once the base class has
  // finished loading.
  if (prHasPublishedProperty(*this, "UserName") && user_name_.empty())
    SetUserName(GetDefaultUserName());
}

void TprCommunicator::SetName(const std::string& name) {
  const std::string old_name = Name();
  // Worked out before the base method replaces the name. With the old name "prLabel1", a user name
  // "Label1" follows the rename, while "Total" was chosen separately and stays.
  bool user_name_followed =
      user_name_.empty() || user_name_ == old_name || (old_name.size() >= 2 && user_name_ == old_name.substr(2));
  TComponent::SetName(name);
  bool loading = ComponentState().Contains(csReading) || ComponentState().Contains(csLoading);
  // While loading, an empty user name is left for Loaded to fill. Either case also skips the
  // event.
  if (loading || (design_state_ & kprDesignStateKeepUserName) != 0)
    return;
  if (user_name_followed)
    SetUserName(GetDefaultUserName());
  SendEventNotify(this, kprEventNameChanged, Variant());
}

void TprCommunicator::ChangeOwner(TComponent* new_owner) {
  if (new_owner == Owner())
    return;
  if (Owner() != nullptr)
    Owner()->RemoveComponent(this);
  if (new_owner == nullptr)
    return;
  for (int32_t i = 0; i < new_owner->ComponentCount(); ++i) {
    auto* other = dynamic_cast<TprCommunicator*>(new_owner->Components(i));
    if (other != nullptr && !user_name_.empty() && AnsiSameText(other->user_name_, user_name_)) {
      // Set directly, so the notify list hears nothing of it. The number follows the whole name: a
      // clashing "Total1" becomes "Total11" if that is free.
      user_name_ = FreeUserName(new_owner, user_name_);
      break;
    }
  }
  // Joins last, once its name no longer clashes with the new owner's components.
  new_owner->InsertComponent(this);
}

// Type information

void TrtTprCommunicatorRTTI::GetPropList(const TClass* cls, TStrings& list) const {
  TrtTComponentRTTI::GetPropList(cls, list);
  if (list.IndexOf("UserName") < 0)
    list.Add("UserName");
}

const TClass* TrtTprCommunicatorRTTI::GetRefClass() const { return &TprCommunicator::kClass; }

bool TrtTprCommunicatorRTTI::GetPropRec(const TClass* cls, std::string_view name, TrtPropRec& rec) const {
  if (name == "UserName") {
    rec.Initialize(name, rtdtString, false);
    return true;
  }
  return TrtTComponentRTTI::GetPropRec(cls, name, rec);
}

bool TrtTprCommunicatorRTTI::GetPropValue(TObject* instance, std::string_view name, TrtValue& value) const {
  auto* communicator = dynamic_cast<TprCommunicator*>(instance);
  if (communicator != nullptr && name == "UserName") {
    value = TrtValue();
    value.text = communicator->GetUserName();
    return true;
  }
  return TrtTComponentRTTI::GetPropValue(instance, name, value);
}

bool TrtTprCommunicatorRTTI::SetPropValue(TObject* instance, std::string_view name, const TrtValue& value) const {
  auto* communicator = dynamic_cast<TprCommunicator*>(instance);
  if (communicator != nullptr && name == "UserName") {
    communicator->SetUserName(value.text);
    // True means that the property was recognised, not that the name was accepted: SetUserName may
    // refuse it or add a number.
    return true;
  }
  return TrtTComponentRTTI::SetPropValue(instance, name, value);
}
