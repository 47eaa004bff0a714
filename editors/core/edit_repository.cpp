/*
 * Holds two process-wide objects created on demand, the registry of properties classes and a
 * default repository, and keeps repositories and their items linked. An item's repository_ and the
 * repository's items_ mirror each other, and SetRepository is where both change. A change in an
 * item's properties reaches the listeners through the handler set in the constructor, which calls
 * NotifyListeners. Deleting an item takes it out of its repository, and deleting a repository
 * deletes the items still in it.
 */
#include "editors/core/edit_repository.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/property.h"

namespace {

// The slot is a function-local static, so it exists as soon as anyone asks, even during static
// initialization. Returning the pointer by reference lets callers both fill and reset it.
std::unique_ptr<TlxRegisteredClasses>& RegistrySlot() {
  static std::unique_ptr<TlxRegisteredClasses> registry;
  return registry;
}

std::unique_ptr<TlxEditRepository>& DefaultRepositorySlot() {
  static std::unique_ptr<TlxEditRepository> repository;
  return repository;
}

}  // namespace

TlxRegisteredClasses& lxGetRegisteredEditProperties() {
  // After lxFreeRegisteredEditProperties the next call builds a new, empty registry; references
  // handed out earlier are then dangling.
  if (!RegistrySlot()) {
    RegistrySlot() = std::make_unique<TlxRegisteredClasses>(true);
    RegistrySlot()->SetSorted(true);
  }
  return *RegistrySlot();
}

void lxFreeRegisteredEditProperties() { RegistrySlot().reset(); }

// --- TlxEditRepositoryItem ------------------------------------------------

void TlxEditRepositoryItem::Publish(TPropertyListBuilder& properties) {
  properties.For<TlxEditRepositoryItem>().Event("PropertiesEvents", &TlxEditRepositoryItem::PropertiesEvents);
}

TlxEditRepositoryItem::TlxEditRepositoryItem(TComponent* owner)
    : TlxEditRepositoryItem(owner, TlxCustomEditProperties::kClass) {}

TlxEditRepositoryItem::TlxEditRepositoryItem(TComponent* owner, const TClass& properties_class) : TComponent(owner) {
  // The properties belong to the item; their owner query answers the item.
  if (!properties_class.InheritsFrom(&TlxCustomEditProperties::kClass))
    throw EInvalidOperation(std::string(properties_class.ClassName()) + " is no editor properties class");
  // The class check above is what makes this static_cast valid. The raw instance goes straight
  // into properties_, which owns it.
  properties_.reset(static_cast<TlxCustomEditProperties*>(properties_class.CreateInstance(this)));
  // Installed after creation, so nothing is reported while the properties are being built. The
  // handler captures this, hence the destructor clears it.
  properties_->SetOwnerChangedHandler([this](TlxCustomEditProperties*) { NotifyListeners(); });
}

TlxEditRepositoryItem::~TlxEditRepositoryItem() {
  // Listeners hear first, while the item still has its properties and its repository to look at.
  for (IlxEditRepositoryItemObserver& listener : listeners_.Reversed())
    listener.ItemRemoved(this);
  // Takes the item out of items_; the loop in the repository's destructor ends only because of
  // this.
  SetRepository(nullptr);
  // Cleared before the properties are freed, so their teardown cannot call back into a
  // half-destroyed item.
  properties_->SetOwnerChangedHandler(nullptr);
  properties_.reset();
}

void TlxEditRepositoryItem::NotifyListeners() {
  for (IlxEditRepositoryItemObserver& listener : listeners_.Reversed())
    listener.ItemPropertiesChanged(this);
}

void TlxEditRepositoryItem::AddListener(IlxEditRepositoryItemObserver* listener) {
  listeners_.AddObserverOnce(listener);
}

void TlxEditRepositoryItem::RemoveListener(IlxEditRepositoryItemObserver* listener) {
  listeners_.RemoveObserver(listener);
}

// For the class TlxEditRepositoryItem in a repository named "Repo1", the mark is found at 0 and
// the rest is "Item", giving "Repo1Item"; without a repository the result is just "Item".
void TlxEditRepositoryItem::GetDefaultName(std::string& name) const {
  constexpr std::string_view kMark = "TlxEditRepository";
  const std::string_view class_name = ClassName();
  const size_t mark = class_name.find(kMark);
  if (mark == std::string_view::npos) {
    name.clear();
    return;
  }
  name = (repository_ != nullptr ? repository_->Name() : std::string()) +
         std::string(class_name.substr(mark + kMark.size()));
}

void TlxEditRepositoryItem::SetRepository(TlxEditRepository* repository) {
  // Also keeps an item from entering the same list twice, as the append below does not look for
  // duplicates.
  if (repository_ == repository)
    return;
  if (repository_ != nullptr) {
    // Searched from the end: a repository frees its items last first, so
    // freeing all of them stays linear.
    auto& items = repository_->items_;
    const auto found = std::find(items.rbegin(), items.rend(), this);
    // A reverse iterator's base() lies one past its element, so it is advanced first: for the last
    // of three items, next(found).base() is begin() + 2, the item itself.
    if (found != items.rend())
      items.erase(std::next(found).base());
  }
  repository_ = repository;
  // An item is in a repository's list exactly when it names the repository,
  // so joining needs no search: one would make filling a repository with n
  // items cost n squared.
  if (repository_ != nullptr)
    repository_->items_.push_back(this);
}

TComponent* TlxEditRepositoryItem::GetParentComponent() const { return repository_; }

void TlxEditRepositoryItem::SetParentComponent(TComponent* parent) {
  // A parent of another type casts to null. While loading that leaves nothing to join; otherwise
  // the item leaves its present repository.
  if (ComponentState().Contains(csLoading)) {
    read_repository_ = dynamic_cast<TlxEditRepository*>(parent);
    return;
  }
  SetRepository(dynamic_cast<TlxEditRepository*>(parent));
}

void TlxEditRepositoryItem::Loaded() {
  TComponent::Loaded();
  TlxEditRepository* repository = read_repository_.Get();
  // Cleared before joining, so a repeated Loaded does not move the item back. A null reference
  // leaves the present repository alone.
  read_repository_.Reset();
  if (repository != nullptr)
    SetRepository(repository);
}

// --- TlxEditRepository ------------------------------------------------------

TlxEditRepository::~TlxEditRepository() {
  // Going first: each item it owns then leaves it without every other
  // component being told, which would make freeing n items cost n squared.
  Destroying();
  // Each delete shortens items_ through the item's destructor. Items that another component owns
  // go too, since membership decides here and not ownership.
  while (!items_.empty())
    delete items_.back();
}

TlxEditRepositoryItem* TlxEditRepository::CreateItemOfClass(const TClass& item_class) {
  return CreateItem(item_class, this);
}

TlxEditRepositoryItem* TlxEditRepository::CreateItem(const TClass& item_class, TComponent* owner) {
  if (!item_class.InheritsFrom(&TlxEditRepositoryItem::kClass))
    throw EInvalidOperation("Cannot create a " + std::string(item_class.ClassName()) + " as a repository item");
  auto* item = static_cast<TlxEditRepositoryItem*>(item_class.CreateInstance(owner));
  // Joins only once fully constructed. Even with a different owner the item is deleted with this
  // repository.
  item->SetRepository(this);
  return item;
}

TlxEditRepositoryItem* TlxEditRepository::GetItem(int32_t index) const {
  if (index < 0 || index >= GetItemCount())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return items_[static_cast<size_t>(index)];
}

void TlxEditRepository::RemoveItem(TlxEditRepositoryItem* item) {
  // Null and items of other repositories are ignored.
  if (item != nullptr && item->Repository() == this)
    delete item;
}

void TlxEditRepository::GetChildren(const TGetChildProc& proc, TComponent* root) {
  // Iterates over a copy so that the loop stays valid if proc changes items_; proc must not free
  // items still to come.
  const std::vector<TlxEditRepositoryItem*> items = items_;
  for (TlxEditRepositoryItem* item : items) {
    if (item->GetOwner() == root)
      proc(item);
  }
}

TlxEditRepository& lxGetDefaultEditRepository() {
  // Created without an owner, so only lxFreeDefaultEditRepository or the end of the process frees
  // it, along with its items.
  if (!DefaultRepositorySlot())
    DefaultRepositorySlot() = std::make_unique<TlxEditRepository>(nullptr);
  return *DefaultRepositorySlot();
}

void lxFreeDefaultEditRepository() { DefaultRepositorySlot().reset(); }
