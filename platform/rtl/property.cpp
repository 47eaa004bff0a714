/*
 * Keeps published properties and methods in lists searched by name, and builds each class's list
 * on top of its parent's. Both kinds of entry are replaced, not duplicated, when a name that
 * SameText finds equal is added again.
 */
#include "platform/rtl/property.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/rtl/component.h"
#include "platform/rtl/text.h"

bool TPropInfo::IsReference() const {
  return Kind == TTypeKind::tkClass && ObjectClass != nullptr && ObjectClass->InheritsFrom(&TComponent::kClass);
}

TPropInfo& TPropertyList::Add(TPropInfo info) {
  for (TPropInfo& existing : items_) {
    if (SameText(existing.Name, info.Name)) {
      // Overwriting in place keeps the position of the earlier entry, such as an inherited one.
      existing = std::move(info);
      return existing;
    }
  }
  items_.push_back(std::move(info));
  return items_.back();
}

const TPropInfo* TPropertyList::Find(std::string_view name) const {
  for (const TPropInfo& info : items_) {
    if (SameText(info.Name, name))
      return &info;
  }
  return nullptr;
}

void TPropertyList::AddMethod(TMethodInfo method) {
  for (TMethodInfo& existing : methods_) {
    if (SameText(existing.Name, method.Name)) {
      existing = std::move(method);
      return;
    }
  }
  methods_.push_back(std::move(method));
}

const TMethodInfo* TPropertyList::FindMethod(std::string_view name) const {
  for (const TMethodInfo& method : methods_) {
    if (SameText(method.Name, name))
      return &method;
  }
  return nullptr;
}

// Lists are built on first use, the parent's first, and live until the
// process ends, like the descriptors they belong to.
const TPropertyList& TClass::Properties() const {
  static std::mutex mutex;
  static std::map<const TClass*, std::unique_ptr<TPropertyList>> lists;

  std::vector<const TClass*> chain;
  for (const TClass* cls = this; cls != nullptr; cls = cls->ClassParent())
    chain.push_back(cls);

  // Held while publishers run; a publisher must not call Properties itself, as this mutex is not
  // recursive.
  std::lock_guard lock(mutex);
  TPropertyList* inherited = nullptr;
  // Runs from the root down: for TPersistent, TObject's list comes first and then serves as the
  // inherited one.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    auto& list = lists[*it];
    if (!list) {
      // A copy, so what the class adds leaves its parent's list unchanged.
      list = std::make_unique<TPropertyList>(inherited ? *inherited : TPropertyList());
      if (Publisher publish = (*it)->OwnPublisher()) {
        // A class that names its parent's publisher adds nothing of its own.
        const TClass* parent = (*it)->ClassParent();
        // An equal publisher has already run for the parent, and the copied list holds its
        // entries.
        if (parent == nullptr || parent->OwnPublisher() != publish) {
          TPropertyListBuilder builder(*list);
          publish(builder);
        }
      }
    }
    inherited = list.get();
  }
  return *inherited;
}
