/*
 * Answers ancestry questions, constructs instances through class descriptors, signals an object's
 * destruction to its tokens, and finds descriptors by name. The free functions at the end all work
 * on one registry, whose mutex guards every access to its map. The map holds addresses, not
 * copies, so a descriptor must stay in place while it is registered.
 */
#include "platform/rtl/object.h"

#include <map>
#include <mutex>
#include <vector>

#include "platform/rtl/text.h"

// The walk starts at the class itself, so a class inherits from itself; a null ancestor gives
// false.
bool TClass::InheritsFrom(const TClass* ancestor) const {
  for (const TClass* cls = this; cls != nullptr; cls = cls->parent_) {
    if (cls == ancestor)
      return true;
  }
  return false;
}

TObject* TClass::CreateInstance(TObject* owner) const {
  if (factory_ == nullptr)
    throw EInvalidOperation("Cannot create an instance of the abstract class " + std::string(name_));
  return factory_(owner);
}

TObject::~TObject() {
  // The flag exists only once a token was taken. Tokens share its ownership and can still read it
  // after the object is gone.
  if (alive_)
    alive_->store(false, std::memory_order_release);
}

TAliveToken TObject::AliveToken() const {
  if (!alive_)
    alive_ = std::make_shared<std::atomic<bool>>(true);
  return TAliveToken(alive_);
}

namespace {

// Names fold to upper case so that lookups ignore letter case as the
// stored forms do.
class ClassRegistry {
 public:
  void Add(const TClass& cls) {
    std::lock_guard lock(mutex_);
    const std::string key = AnsiUpperCase(cls.ClassName());
    auto [it, inserted] = classes_.emplace(key, &cls);
    // emplace keeps an existing entry, so registering the same descriptor again passes and only a
    // different address under the folded name raises.
    if (!inserted && it->second != &cls)
      throw EFilerError("A class named " + std::string(cls.ClassName()) + " already exists");
  }

  void Remove(const TClass& cls) {
    std::lock_guard lock(mutex_);
    auto it = classes_.find(AnsiUpperCase(cls.ClassName()));
    // The address must match too: a class that never got the name cannot remove the one holding
    // it.
    if (it != classes_.end() && it->second == &cls)
      classes_.erase(it);
  }

  const TClass* Find(std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto it = classes_.find(AnsiUpperCase(name));
    return it == classes_.end() ? nullptr : it->second;
  }

  std::vector<const TClass*> All() const {
    std::lock_guard lock(mutex_);
    std::vector<const TClass*> all;
    all.reserve(classes_.size());
    for (const auto& [name, cls] : classes_)
      all.push_back(cls);
    return all;
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::string, const TClass*> classes_;
};

// Built on first call, so static initialisers elsewhere can register classes whatever their order.
ClassRegistry& Registry() {
  static ClassRegistry registry;
  return registry;
}

}  // namespace

void RegisterStreamableClass(const TClass& cls) { Registry().Add(cls); }

void RegisterStreamableClasses(std::initializer_list<const TClass*> classes) {
  for (const TClass* cls : classes)
    Registry().Add(*cls);
}

void UnRegisterStreamableClass(const TClass& cls) { Registry().Remove(cls); }

const TClass* GetClass(std::string_view name) { return Registry().Find(name); }

std::vector<const TClass*> RegisteredStreamableClasses() { return Registry().All(); }

const TClass* FindClass(std::string_view name) {
  const TClass* cls = GetClass(name);
  if (cls == nullptr)
    throw EClassNotFound("Class " + std::string(name) + " not found");
  return cls;
}
