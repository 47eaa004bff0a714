#include "platform/rtl/component.h"

#include <algorithm>
#include <atomic>

#include "platform/rtl/property.h"
#include "platform/rtl/text.h"
#include "platform/rtl/uncaught_errors.h"

namespace {

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }

// Searched from both ends at once: an owner frees its components last
// first, and whatever frees a run of them (a view its columns) mostly goes
// first first, so either way the search ends at once.
void EraseOne(std::vector<TComponent*>& list, TComponent* component) {
  size_t front = 0;
  size_t back = list.size();
  while (front < back) {
    if (list[--back] == component) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(back));
      return;
    }
    if (front < back && list[front] == component) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(front));
      return;
    }
    ++front;
  }
}

// How many living components listen for insertions (ListenForInsertions).
std::atomic<int32_t> insertion_listeners{0};

// The innermost held-components index of this thread, and how many live
// on any thread: inserting and removing components, which asks whether one
// of them must forget, then costs no look at thread-local storage while
// none lives.
thread_local THeldComponentsIndex* held_components_index = nullptr;
std::atomic<int32_t> held_components_indexes{0};

// What a component that owns none lists.
constinit const std::vector<TComponent*> kNoComponents;

}  // namespace

bool IsValidIdent(std::string_view name) {
  if (name.empty() || !IsIdentStart(name.front()))
    return false;
  return std::all_of(name.begin() + 1, name.end(), IsIdentChar);
}

void TComponent::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TComponent>();
  p.Int64("Tag", &TComponent::Tag, &TComponent::SetTag, 0);
}

TComponent::TComponent(TComponent* owner) {
  if (owner != nullptr)
    owner->InsertComponent(this);
}

TComponent::~TComponent() {
  if (listens_for_insertions_)
    --insertion_listeners;
  Destroying();
  // Last first; a notified component usually leaves the list itself
  // (RemoveFreeNotification), one that does not is let go here.
  for (TComponent& subscriber : free_notifies_.Reversed()) {
    // A subscriber's reaction may reach a program's handler (a grid laid
    // out again once a dataset's field goes), whose error no caller of a
    // destructor can take: it is reported, and the unlinking below runs.
    RunReportingErrors([&] { subscriber.Notification(this, opRemove); });
    if (free_notifies_.RemoveObserver(&subscriber))
      subscriber.EraseFreeNotification(this);
  }
  DestroyComponents();
  if (owner_ != nullptr)
    owner_->RemoveComponent(this);
}

TComponent* TComponent::Components(int32_t index) const {
  if (index < 0 || index >= ComponentCount())
    throw EListError::IndexOutOfBounds(index);
  return owned_->list[static_cast<size_t>(index)];
}

int32_t TComponent::ComponentIndex() const {
  if (owner_ == nullptr)
    return -1;
  const auto& siblings = owner_->OwnedComponents();
  auto it = std::find(siblings.begin(), siblings.end(), this);
  return it == siblings.end() ? -1 : static_cast<int32_t>(it - siblings.begin());
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty() || owned_ == nullptr)
    return nullptr;
  return owned_->by_name.Find(name);
}

void TComponent::ChangeName(const std::string& name) {
  if (owner_ != nullptr)
    owner_->UnindexName(this);
  name_ = name;
  if (owner_ != nullptr)
    owner_->IndexName(this);
}

// Names are unique within an owner (letter case ignored), which SetName
// and InsertComponent see to; a name that ChangeName repeats is indexed
// twice, each entry leaving with its component.
void TComponent::IndexName(TComponent* component) {
  if (!component->name_.empty())
    owned_->by_name.Add(component, component->name_);
}

void TComponent::UnindexName(TComponent* component) {
  if (!component->name_.empty())
    owned_->by_name.Remove(component, component->name_);
}

void TComponent::ListenForInsertions() {
  if (listens_for_insertions_)
    return;
  listens_for_insertions_ = true;
  ++insertion_listeners;
}

void TComponent::SetName(const std::string& name) {
  if (name == name_)
    return;
  if (!name.empty() && !IsValidIdent(name))
    throw EComponentError("'" + name + "' is not a valid component name");
  if (owner_ != nullptr)
    owner_->ValidateRename(this, name_, name);
  else
    ValidateRename(nullptr, name_, name);
  ChangeName(name);
}

void TComponent::ValidateRename(TComponent* component, const std::string& current_name, const std::string& new_name) {
  if (component == nullptr || SameText(current_name, new_name) || component->owner_ != this)
    return;
  if (FindComponent(new_name) != nullptr)
    throw EComponentError("A component named " + new_name + " already exists");
}

void TComponent::InsertComponent(TComponent* component) {
  if (component == nullptr || component->owner_ == this)
    return;
  // Checked here rather than in ValidateRename, which only looks at
  // components this one already owns.
  if (FindComponent(component->name_) != nullptr)
    throw EComponentError("A component named " + component->name_ + " already exists");
  if (component->owner_ != nullptr)
    component->owner_->RemoveComponent(component);
  Insert(component);
  if (state_.Contains(csDesigning))
    component->SetDesigning(true);
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (component == nullptr || component->owner_ != this)
    return;
  Notification(component, opRemove);
  Remove(component);
}

void TComponent::Insert(TComponent* component) {
  ForgetHeldComponents();
  if (owned_ == nullptr)
    owned_ = std::make_unique<TOwnedComponents>();
  owned_->list.push_back(component);
  component->owner_ = this;
  IndexName(component);
}

void TComponent::Remove(TComponent* component) {
  ForgetHeldComponents();
  UnindexName(component);
  EraseOne(owned_->list, component);
  component->owner_ = nullptr;
}

const std::vector<TComponent*>& TComponent::OwnedComponents() const {
  return owned_ != nullptr ? owned_->list : kNoComponents;
}

void TComponent::DestroyComponents() {
  if (owned_ == nullptr)
    return;
  while (!owned_->list.empty()) {
    TComponent* component = owned_->list.back();
    Remove(component);
    delete component;
  }
}

void TComponent::Destroying() {
  if (state_.Contains(csDestroying))
    return;
  state_.Include(csDestroying);
  for (TComponent* component : OwnedComponents())
    component->Destroying();
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component != nullptr)
    RemoveFreeNotification(component);
  // While this component goes, so does everything it owns: telling each of
  // them of every removal would cost the square of their number (a view
  // freeing the columns its form owns). The components that keep a
  // reference asked to hear of it (FreeNotification) and are told by the
  // removed component itself.
  if (operation == opRemove && state_.Contains(csDestroying))
    return;
  if (operation == opInsert && insertion_listeners.load() == 0)
    return;
  NotifyTree(component, operation);
}

// Handlers may free components of this list, so the index is re-clamped
// after each call.
void TComponent::NotifyTree(TComponent* component, TOperation operation) {
  const std::vector<TComponent*>& owned = OwnedComponents();
  auto index = static_cast<std::ptrdiff_t>(owned.size()) - 1;
  while (index >= 0) {
    owned[static_cast<size_t>(index)]->Notification(component, operation);
    --index;
    index = std::min(index, static_cast<std::ptrdiff_t>(owned.size()) - 1);
  }
}

void TComponent::FreeNotification(TComponent* component) {
  if (component == nullptr || component == this)
    return;
  InsertFreeNotification(component);
  component->InsertFreeNotification(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (component == nullptr)
    return;
  EraseFreeNotification(component);
  component->EraseFreeNotification(this);
}

void TComponent::InsertFreeNotification(TComponent* component) {
  free_notifies_.AddObserverOnce(component);  // FreeNotification may be asked again
  state_.Include(csFreeNotification);
}

void TComponent::EraseFreeNotification(TComponent* component) { free_notifies_.RemoveObserver(component); }

void TComponent::SetDesigning(bool designing, bool set_children) {
  if (designing)
    state_.Include(csDesigning);
  else
    state_.Exclude(csDesigning);
  if (!set_children)
    return;
  for (TComponent* component : OwnedComponents())
    component->SetDesigning(designing, true);
}

// The children written with a component: what it owns and holds itself
// (or what holds nothing), then what the root owns and this one holds (the
// controls on a panel, the items of a repository that the form owns).
void TComponent::GetChildren(const TGetChildProc& proc, TComponent* root) {
  std::vector<TComponent*> children;
  for (TComponent* owned : OwnedComponents()) {
    const TComponent* parent = owned->GetParentComponent();
    if (!owned->IsSubComponent() && (parent == nullptr || parent == this))
      children.push_back(owned);
  }
  if (root != nullptr && root != this) {
    const std::vector<TComponent*> held = HeldComponents(*root);
    children.insert(children.end(), held.begin(), held.end());
  }
  // The list is a copy: the callback may create or free components.
  for (TComponent* child : children)
    proc(child);
}

std::vector<TComponent*> TComponent::HeldComponents(const TComponent& owner) const {
  THeldComponentsIndex* index = held_components_index;
  while (index != nullptr && &index->owner_ != &owner)
    index = index->previous_;
  if (index != nullptr) {
    if (!index->built_) {
      for (TComponent* owned : owner.OwnedComponents()) {
        if (!owned->IsSubComponent())
          index->held_[owned->GetParentComponent()].push_back(owned);
      }
      index->built_ = true;
    }
    const auto found = index->held_.find(this);
    return found == index->held_.end() ? std::vector<TComponent*>() : found->second;
  }
  std::vector<TComponent*> held;
  for (TComponent* owned : owner.OwnedComponents()) {
    if (!owned->IsSubComponent() && owned->GetParentComponent() == this)
      held.push_back(owned);
  }
  return held;
}

void TComponent::ForgetHeldComponents() const {
  if (held_components_indexes.load(std::memory_order_relaxed) == 0)
    return;
  for (THeldComponentsIndex* index = held_components_index; index != nullptr; index = index->previous_) {
    if (&index->owner_ == this && index->built_) {
      index->held_.clear();
      index->built_ = false;
    }
  }
}

THeldComponentsIndex::THeldComponentsIndex(const TComponent& owner) : owner_(owner), previous_(held_components_index) {
  held_components_index = this;
  ++held_components_indexes;
}

THeldComponentsIndex::~THeldComponentsIndex() {
  --held_components_indexes;
  held_components_index = previous_;
}

void TComponent::Loaded() { state_.Exclude(csLoading); }

void TComponent::BeginLoading() {
  state_.Include(csLoading);
  state_.Include(csReading);
}
