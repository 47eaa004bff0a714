/*
 * Exercises the registry of property kinds and the repositories whose items share one properties
 * object among several editors. A change to an item's properties travels to the item and from
 * there to its listeners, last added first. When an item goes, its listeners are told in the same
 * order and must drop their reference during that call. A repository lists its items whether it
 * owns them or another component does, and the items go when either of the two goes. The registry
 * is shared state, so the tests that fill it clean it up.
 */
#include "editors/core/edit_repository.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace edit_repository_test {

namespace {

// Each name makes a separate class with a class record of its own, which is all the registry needs
// to tell kinds apart.
template <const char* kName>
class KindProperties : public TlxCustomEditProperties {
 public:
  static constexpr TClass kClass{kName, &TlxCustomEditProperties::kClass, &ConstructInstance<KindProperties>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomEditProperties::TlxCustomEditProperties;
};

// Named arrays are needed because a string literal cannot be a template argument.
constexpr char kTextName[] = "TlxTextEditProperties";
constexpr char kMaskName[] = "TlxMaskEditProperties";
constexpr char kMemoName[] = "TlxMemoProperties";
constexpr char kMruName[] = "TlxMRUEditProperties";
using TextProperties = KindProperties<kTextName>;
using MaskProperties = KindProperties<kMaskName>;
using MemoProperties = KindProperties<kMemoName>;
using MruProperties = KindProperties<kMruName>;

class TlxEditRepositoryTextItem : public TlxEditRepositoryItem {
 public:
  static constexpr TClass kClass{"TlxEditRepositoryTextItem", &TlxEditRepositoryItem::kClass,
                                 &ConstructInstance<TlxEditRepositoryTextItem>};
  const TClass* ClassType() const override { return &kClass; }
  // The properties class goes to the base constructor as an argument, since a virtual call made
  // there would not reach the override below. Both must name the same class.
  explicit TlxEditRepositoryTextItem(TComponent* owner) : TlxEditRepositoryItem(owner, TextProperties::kClass) {}
  const TClass& GetPropertiesClass() const override { return TextProperties::kClass; }
};

// An editor as a repository item's listener: records what it hears and
// drops its reference when the item goes, as the editor control does.
class ListeningEdit : public IlxEditRepositoryItemObserver {
 public:
  ListeningEdit(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  // An edit may go before its item or after it. ItemRemoved clears item_, so a set pointer means
  // that the item still exists and still lists this edit.
  ~ListeningEdit() override {
    if (item_ != nullptr)
      item_->RemoveListener(this);
  }
  // Call it on an edit that has no item, because an earlier one is not left first.
  void Use(TlxEditRepositoryItem* item) {
    item_ = item;
    item->AddListener(this);
  }
  // Removes itself while the item is still going through its listeners, so that walk has to cope
  // with a shrinking list. The hook runs last, when this edit has already let go of the item, and
  // may therefore free other listeners.
  void ItemRemoved(TlxEditRepositoryItem* item) override {
    log_.push_back(name_ + " removed");
    item->RemoveListener(this);
    item_ = nullptr;
    if (on_removed)
      on_removed();
  }
  void ItemPropertiesChanged(TlxEditRepositoryItem*) override {
    log_.push_back(name_ + " changed");
    if (on_changed)
      on_changed();
  }
  TlxEditRepositoryItem* item_ = nullptr;
  std::function<void()> on_changed;
  std::function<void()> on_removed;

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

class EditRegistryTest : public ::testing::Test {
 protected:
  // The stand-ins carry the real kinds' names; left registered for streaming,
  // they would refuse the real classes of tests that run later.
  ~EditRegistryTest() override {
    lxFreeRegisteredEditProperties();
    for (const TClass* stand_in : {&TextProperties::kClass, &MaskProperties::kClass, &MemoProperties::kClass,
                                   &MruProperties::kClass, &TlxEditRepositoryTextItem::kClass})
      if (GetClass(stand_in->ClassName()) == stand_in)
        UnRegisterStreamableClass(*stand_in);
  }
};

TEST_F(EditRegistryTest, KindsAreListedOnceSortedByShortNameAndFoundByExactClassName) {
  TlxRegisteredClasses& registry = lxGetRegisteredEditProperties();
  // The part before the bar is the short name that DescriptionOf returns and the list is sorted
  // by. The kinds are added out of order on purpose.
  registry.AddClass(&MruProperties::kClass, "MRUEdit|Represents a text editor displaying the list");
  registry.AddClass(&TextProperties::kClass, "TextEdit|Represents a single line text editor");
  registry.AddClass(&MemoProperties::kClass, "Memo|Represents an edit control that allows editing memo data");
  registry.AddClass(&MaskProperties::kClass, "MaskEdit|Represents a generic masked edit control.");
  // A class that is already listed adds no second entry, so the count stays at 4.
  registry.AddClass(&TextProperties::kClass, "TextEdit|again");

  ASSERT_EQ(registry.Count(), 4);
  EXPECT_EQ(registry.DescriptionOf(0), "MaskEdit");
  // The order ignores case: Memo comes before MRUEdit because e sorts before r. A comparison by
  // character code would put the capital R first.
  EXPECT_EQ(registry.DescriptionOf(1), "Memo");
  EXPECT_EQ(registry.DescriptionOf(2), "MRUEdit");
  EXPECT_EQ(registry.DescriptionOf(3), "TextEdit");

  EXPECT_EQ(registry.FindByClassName("TlxTextEditProperties"), &TextProperties::kClass);
  // Unlike the sorting, the lookup by class name respects case.
  EXPECT_EQ(registry.FindByClassName("tlxtexteditproperties"), nullptr);
  EXPECT_EQ(registry.FindByClassName("TlxUnknownProperties"), nullptr);
}

TEST(EditRepositoryTest, ItemsShareTheirPropertiesAndTellListenersLastFirst) {
  std::vector<std::string> log;
  TlxEditRepository repository(nullptr);
  repository.SetName("Repository1");
  TlxEditRepositoryItem* item = repository.CreateItemOfClass(TlxEditRepositoryTextItem::kClass);
  ASSERT_EQ(repository.GetItemCount(), 1);
  EXPECT_EQ(repository.GetItem(0), item);
  EXPECT_EQ(item->Properties()->ClassType(), &TextProperties::kClass);
  EXPECT_EQ(item->Properties()->GetOwner(), item);

  ListeningEdit first(log, "first");
  ListeningEdit second(log, "second");
  first.Use(item);
  second.Use(item);
  // Adding a listener again neither doubles it nor moves it to the end: the count stays at 2 and
  // second is still told first.
  item->AddListener(&first);
  EXPECT_EQ(item->ListenerCount(), 2);

  item->Properties()->SetAutoSelect(false);
  EXPECT_EQ(log, (std::vector<std::string>{"second changed", "first changed"}));

  std::string name;
  item->GetDefaultName(name);
  // The default name joins the repository's name with the item's class name without its
  // TlxEditRepository prefix, so TlxEditRepositoryTextItem contributes TextItem.
  EXPECT_EQ(name, "Repository1TextItem");

  log.clear();
  repository.RemoveItem(item);
  EXPECT_EQ(log, (std::vector<std::string>{"second removed", "first removed"}));
  // Both edits let go during the removal, so their destructors do not touch the item that is gone.
  EXPECT_EQ(first.item_, nullptr);
  EXPECT_EQ(second.item_, nullptr);
  EXPECT_EQ(repository.GetItemCount(), 0);
  EXPECT_THROW(repository.GetItem(0), EListError);
}

TEST(EditRepositoryTest, AListenerFreedByAnEarlierOneIsNotToldAnyMore) {
  // Told last first: the freer hears first and frees a listener that would
  // hear after it, once on a change and once when the item goes.
  std::vector<std::string> log;
  TlxEditRepository repository(nullptr);
  TlxEditRepositoryItem* item = repository.CreateItemOfClass(TlxEditRepositoryTextItem::kClass);
  auto freed_on_change = std::make_unique<ListeningEdit>(log, "freed on change");
  auto freed_on_removal = std::make_unique<ListeningEdit>(log, "freed on removal");
  ListeningEdit freer(log, "freer");
  freed_on_change->Use(item);
  freed_on_removal->Use(item);
  freer.Use(item);
  // Freeing the edit runs its destructor, which takes it off the item's list in the middle of the
  // notification. The item must notice this before it calls the next listener.
  freer.on_changed = [&] { freed_on_change.reset(); };
  freer.on_removed = [&] { freed_on_removal.reset(); };

  item->Properties()->SetAutoSelect(false);
  // The freer was added last and hears first. It frees the edit that was added first, so only the
  // middle one is still told and two listeners remain.
  EXPECT_EQ(log, (std::vector<std::string>{"freer changed", "freed on removal changed"}));
  EXPECT_EQ(item->ListenerCount(), 2);

  log.clear();
  repository.RemoveItem(item);
  // Now the freer takes away the one listener left after it, so its own entry stays the only one.
  EXPECT_EQ(log, (std::vector<std::string>{"freer removed"}));
}

TEST(EditRepositoryTest, ItemsOwnedElsewhereMoveBetweenRepositoriesAndGoWithTheirRepository) {
  TComponent form(nullptr);
  std::vector<std::string> log;
  ListeningEdit edit(log, "edit");
  TlxEditRepositoryItem* moved = nullptr;
  {
    // Both are owned by the form but live in this block, so they go before it. Their destructors
    // also take them off the form's list, and the form does not free them again.
    TlxEditRepository first(&form);
    TlxEditRepository second(&form);
    // The form owns the item while the repository only lists it; for streaming, the repository
    // counts as its parent.
    moved = first.CreateItem(TlxEditRepositoryItem::kClass, &form);
    EXPECT_EQ(moved->GetOwner(), &form);
    EXPECT_TRUE(moved->HasParent());
    EXPECT_EQ(moved->GetParentComponent(), &first);

    std::vector<TComponent*> children;
    first.GetChildren([&children](TComponent* child) { children.push_back(child); }, &form);
    EXPECT_EQ(children, std::vector<TComponent*>{moved});

    // Changing the parent moves the item between the lists and leaves its owner alone. Setting the
    // repository it already has must not list it twice.
    moved->SetParentComponent(&second);
    EXPECT_EQ(first.GetItemCount(), 0);
    EXPECT_EQ(second.GetItemCount(), 1);
    moved->SetRepository(&second);
    EXPECT_EQ(second.GetItemCount(), 1);

    edit.Use(moved);
    second.SetName("Second");
    std::string name;
    moved->GetDefaultName(name);
    EXPECT_EQ(name, "SecondItem");
    // Only item classes can be created here; a plain component class is refused with an exception.
    EXPECT_THROW(second.CreateItemOfClass(TComponent::kClass), EInvalidOperation);
  }
  // The repository freed its item, which its owner no longer holds.
  EXPECT_EQ(log, std::vector<std::string>{"edit removed"});
  EXPECT_EQ(form.ComponentCount(), 0);
}

// Counts the removals it is told of into a number that outlives it.
class TRemovalCounter : public TComponent {
 public:
  TRemovalCounter(TComponent* owner, int32_t& removals) : TComponent(owner), removals_(removals) {}

 protected:
  // Counts every removal the owner passes on, of whichever component, so a test must free nothing
  // else under that owner while it counts.
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove)
      ++removals_;
  }

 private:
  int32_t& removals_;
};

// A repository that goes frees its items as a going owner does: the other
// components it owns are not told of each item, which made freeing n items
// cost n squared.
TEST(EditRepositoryTest, AGoingRepositoryTellsNoOtherComponentOfEachItem) {
  auto* repository = new TlxEditRepository(nullptr);
  int32_t removals = 0;
  // The repository owns the counter and frees it, so it needs no delete here. The number lives in
  // the test and can be read afterwards.
  new TRemovalCounter(repository, removals);
  for (int32_t i = 0; i < 50; ++i)
    repository->CreateItemOfClass(TlxEditRepositoryItem::kClass);
  repository->RemoveItem(repository->GetItem(0));
  EXPECT_EQ(removals, 1) << "an item removed while the repository stays is told of";
  EXPECT_EQ(repository->GetItemCount(), 49);
  // Frees the 49 items that are left; telling the counter of each would bring the number to 50.
  delete repository;
  EXPECT_EQ(removals, 1) << "no item was told of while the repository went";
}

// However a run of items goes with the owner that frees them, each of
// their listeners hears once and no bystander the owner holds is told of
// any item: the work per item stays the same as the run grows, where
// telling every sibling of every removal grew with it.
TEST(EditRepositoryTest, ARunOfItemsGoingWithTheirOwnerTellsEachListenerOnceAndNoBystander) {
  // Whichever of the two owns the items is the one that is freed; the repository lists them in
  // both cases.
  enum class Owner { kRepository, kForm };
  struct Case {
    const char* what;
    Owner owner;
    int32_t count;
  };
  // The same expectations hold for 10 and for 300 items, so any work that grew with the number of
  // siblings told would show up as a count.
  const Case cases[] = {
      {"owned by the repository, 10 items", Owner::kRepository, 10},
      {"owned by the repository, 300 items", Owner::kRepository, 300},
      {"owned by a form, 10 items", Owner::kForm, 10},
      {"owned by a form, 300 items", Owner::kForm, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto form = std::make_unique<TComponent>(nullptr);
    auto repository = std::make_unique<TlxEditRepository>(nullptr);
    TComponent* owner = c.owner == Owner::kRepository ? static_cast<TComponent*>(repository.get()) : form.get();
    int32_t told_the_bystander = 0;
    new TRemovalCounter(owner, told_the_bystander);
    std::vector<std::string> log;
    std::vector<std::unique_ptr<ListeningEdit>> edits;
    for (int32_t i = 0; i < c.count; ++i) {
      edits.push_back(std::make_unique<ListeningEdit>(log, "edit"));
      edits.back()->Use(repository->CreateItem(TlxEditRepositoryItem::kClass, owner));
    }
    ASSERT_EQ(repository->GetItemCount(), c.count);
    EXPECT_EQ(repository->GetItem(c.count - 1), edits.back()->item_) << "items join in the order they are made";

    // Freeing the form destroys the items while their repository stays, so each has to leave the
    // repository's list by itself.
    if (c.owner == Owner::kRepository)
      repository.reset();
    else
      form.reset();

    // One entry per item, together with every edit having lost its item, means that no listener
    // was skipped and none was told twice.
    EXPECT_EQ(log.size(), static_cast<size_t>(c.count));
    for (const auto& edit : edits)
      EXPECT_EQ(edit->item_, nullptr);
    EXPECT_EQ(told_the_bystander, 0);
    if (repository != nullptr) {
      EXPECT_EQ(repository->GetItemCount(), 0);
    }
  }
}

}  // namespace

}  // namespace edit_repository_test
