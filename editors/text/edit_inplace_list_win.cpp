/*
 * Keeps editors for reuse, each in an entry that is either bound to a properties object or free,
 * which a null Properties marks. A request looks for the bound entry first, then for a free one of
 * the right class, and only then creates an editor. The raw pointers handed out stay valid while
 * the entry exists, even when the vector grows, because the entry owns its editor through a
 * unique_ptr.
 */
#include "editors/text/edit_inplace_list_win.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"

TlxInplaceEditList::TlxInplaceEditList() { lxAddInplaceEditCache(this); }

TlxInplaceEditList::~TlxInplaceEditList() {
  lxRemoveInplaceEditCache(this);
  Clear();
}

// The class must be identical; an editor of a derived class does not match.
int32_t TlxInplaceEditList::IndexOfFree(const TClass* edit_class) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].Properties == nullptr && entries_[i].Edit->ClassType() == edit_class)
      return static_cast<int32_t>(i);
  return -1;
}

// `properties` must not be null, as null would match a free entry; the callers check this. With
// `bind_free`, the search changes the list by binding the free entry it finds.
int32_t TlxInplaceEditList::IndexOfProperties(TlxCustomEditProperties* properties, bool bind_free) {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].Properties == properties)
      return static_cast<int32_t>(i);
  if (!bind_free)
    return -1;
  const int32_t free = IndexOfFree(properties->GetEditControlClass());
  if (free >= 0)
    entries_[static_cast<size_t>(free)].Properties = properties;
  return free;
}

// May bind a free editor but does not give it the settings; ObtainEdit does that.
TlxCustomEdit* TlxInplaceEditList::LookupEdit(TlxCustomEditProperties* properties) {
  if (properties == nullptr)
    return nullptr;
  const int32_t index = IndexOfProperties(properties, true);
  return index < 0 ? nullptr : entries_[static_cast<size_t>(index)].Edit.get();
}

TlxCustomEdit* TlxInplaceEditList::AppendNew(const TClass* edit_class, TlxCustomEditProperties* properties) {
  if (edit_class == nullptr)
    throw EInvalidOperation("The editor kind names no editor class");
  std::unique_ptr<TlxCustomEdit> edit(TlxCustomEdit::CreateInplace(*edit_class, nullptr, true));
  edit->SetVisible(false);
  entries_.push_back({std::move(edit), properties});
  return entries_.back().Edit.get();
}

TlxCustomEdit* TlxInplaceEditList::ObtainEdit(TlxCustomEditProperties* properties) {
  if (properties == nullptr)
    throw EInvalidArgument("No properties to edit with");
  TlxCustomEdit* edit = LookupEdit(properties);
  if (edit == nullptr)
    edit = AppendNew(properties->GetEditControlClass(), properties);
  edit->LockChangeEvents(true);
  // Unlocks even if the assignment throws; the entry then stays bound.
  TScopeExit unlock([edit] { edit->LockChangeEvents(false, false); });
  edit->AssignOwnProperties(properties);
  return edit;
}

TlxCustomEdit* TlxInplaceEditList::LookupEditByClass(const TlxCustomEditProperties& properties_kind) {
  const int32_t index = IndexOfFree(properties_kind.GetEditControlClass());
  return index < 0 ? nullptr : entries_[static_cast<size_t>(index)].Edit.get();
}

// The editor stays free, so a second call for the same class returns the same one until it is
// bound or removed.
TlxCustomEdit* TlxInplaceEditList::ObtainEditByClass(const TlxCustomEditProperties& properties_kind) {
  if (TlxCustomEdit* edit = LookupEditByClass(properties_kind))
    return edit;
  return AppendNew(properties_kind.GetEditControlClass(), nullptr);
}

void TlxInplaceEditList::RemoveEditFor(TlxCustomEditProperties* properties) {
  if (properties == nullptr)
    return;
  const int32_t index = IndexOfProperties(properties, false);
  if (index < 0)
    return;
  // The entry leaves the list before the editor is detached, so code run by SetParent finds no
  // half-removed entry. The editor is destroyed on return, and later entries move down: index 2
  // becomes 1 when 1 is removed.
  std::unique_ptr<TlxCustomEdit> edit = std::move(entries_[static_cast<size_t>(index)].Edit);
  entries_.erase(entries_.begin() + index);
  edit->SetParent(nullptr);
}

// A stale pointer left here could match a new properties object created at the same address.
void TlxInplaceEditList::ForgetProperties(TlxCustomEditProperties* properties) {
  if (properties == nullptr)
    return;
  const int32_t index = IndexOfProperties(properties, false);
  if (index >= 0)
    entries_[static_cast<size_t>(index)].Properties = nullptr;
}

void TlxInplaceEditList::Clear() {
  // Looks at the list afresh in each round, so it may change while an editor is being detached.
  while (!entries_.empty()) {
    std::unique_ptr<TlxCustomEdit> edit = std::move(entries_.front().Edit);
    entries_.erase(entries_.begin());
    edit->SetParent(nullptr);
  }
}

TlxCustomEdit* TlxInplaceEditList::GetEditAt(int32_t index) const {
  if (index < 0 || index >= GetCount())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return entries_[static_cast<size_t>(index)].Edit.get();
}
