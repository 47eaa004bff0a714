/*
 * Exercises how components own, name and notify one another. An owner frees what it holds, keeps
 * names unique without regard to letter case, and passes state such as csDesigning down to its
 * children. News of insertions and removals travels through the owner tree, while FreeNotification
 * links components with different owners. TWatcher logs what it hears and can run a hook during a
 * removal, which lets tests free other components or copy the log in the middle of a destruction.
 */
#include "platform/rtl/component.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records every notification it receives and drops its reference to a
// component that goes away.
class TWatcher : public TComponent {
 public:
  // The base constructor inserts the watcher before this body asks for insertions, so its own
  // arrival does not show up in the log.
  explicit TWatcher(TComponent* owner) : TComponent(owner) { ListenForInsertions(); }
  TComponent* watched = nullptr;
  std::vector<std::string> log;
  std::function<void()> on_remove;

 protected:
  // The order matters: the entry is logged and the reference dropped before on_remove runs,
  // because the hook may look at both or free another component.
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    log.push_back((operation == opInsert ? "insert " : "remove ") + component->Name());
    if (operation == opRemove && component == watched)
      watched = nullptr;
    if (operation == opRemove && on_remove)
      on_remove();
  }
};

class TLoadCounter : public TComponent {
 public:
  using TComponent::TComponent;
  int loaded = 0;
  void Loaded() override {
    TComponent::Loaded();
    ++loaded;
  }
};

TEST(ComponentTest, OwnerFreesOwnedComponents) {
  auto owner = std::make_unique<TComponent>(nullptr);
  auto* child = new TComponent(owner.get());
  auto* grandchild = new TComponent(child);
  // Tokens are taken before the reset because the raw pointers must not be used once the tree is
  // gone.
  TAliveToken child_alive = child->AliveToken();
  TAliveToken grandchild_alive = grandchild->AliveToken();
  EXPECT_EQ(child->Owner(), owner.get());
  EXPECT_EQ(child->ComponentIndex(), 0);
  owner.reset();
  EXPECT_FALSE(child_alive.Alive());
  EXPECT_FALSE(grandchild_alive.Alive());
}

TEST(ComponentTest, FreeingAChildRemovesItFromItsOwner) {
  TComponent owner(nullptr);
  auto* first = new TComponent(&owner);
  auto* second = new TComponent(&owner);
  delete first;
  ASSERT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Components(0), second);
  EXPECT_THROW(owner.Components(1), EListError);
}

TEST(ComponentTest, NamesAreIdentifiersUniqueWithinTheOwner) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  a->SetName("Button1");
  EXPECT_EQ(owner.FindComponent("BUTTON1"), a);
  EXPECT_EQ(owner.FindComponent(""), nullptr);

  try {
    b->SetName("button1");
    FAIL();
  } catch (const EComponentError& error) {
    EXPECT_EQ(error.Message(), "A component named button1 already exists");
  }
  a->SetName("BUTTON1");  // the same name in other letters is a rename of itself
  EXPECT_EQ(a->Name(), "BUTTON1");

  // Each breaks one rule: a digit in front, a space, a letter outside ASCII, a hyphen. A refused
  // name leaves the old one in place, here the empty one.
  for (const char* bad : {"1abc", "a b", "ä", "x-y"}) {
    EXPECT_THROW(b->SetName(bad), EComponentError) << bad;
  }
  EXPECT_EQ(b->Name(), "");
  b->SetName("_ok9");
  EXPECT_EQ(b->Name(), "_ok9");

  // A component with a taken name cannot join another owner.
  TComponent other_owner(nullptr);
  auto* stranger = new TComponent(&other_owner);
  stranger->SetName("_OK9");
  // The clash must be found before the component leaves its old owner, or the failed call would
  // leave it with none.
  EXPECT_THROW(owner.InsertComponent(stranger), EComponentError);
  EXPECT_EQ(stranger->Owner(), &other_owner);
}

TEST(ComponentTest, OwnerTreeHearsOfInsertionAndRemoval) {
  TComponent form(nullptr);
  auto* watcher = new TWatcher(&form);
  watcher->SetName("Watcher");
  auto* button = new TComponent(nullptr);
  // Named while it has no owner, so that the insertion is logged with a name.
  button->SetName("Button");
  form.InsertComponent(button);
  watcher->watched = button;
  delete button;
  EXPECT_EQ(watcher->watched, nullptr);
  EXPECT_EQ(watcher->log, (std::vector<std::string>{"insert Button", "remove Button"}));
}

// Insertions reach only components that asked for them; removals reach
// every one, as references are dropped there.
TEST(ComponentTest, InsertionsAreToldOnlyToComponentsThatListen) {
  struct TInsertionCounter : public TComponent {
    using TComponent::TComponent;
    int32_t insertions = 0;
    void Notification(TComponent* component, TOperation operation) override {
      TComponent::Notification(component, operation);
      if (operation == opInsert)
        ++insertions;
    }
  };
  TComponent form(nullptr);
  auto* watcher = new TWatcher(&form);
  // Sits one level deeper and does not ask for insertions itself, so its count shows whether the
  // news runs down the tree.
  auto* counter = new TInsertionCounter(new TComponent(&form));
  const int32_t before = counter->insertions;
  watcher->log.clear();
  auto* button = new TComponent(nullptr);
  button->SetName("Button");
  form.InsertComponent(button);
  EXPECT_EQ(watcher->log, (std::vector<std::string>{"insert Button"}));
  // Someone listens, so the whole tree hears of it, as before.
  EXPECT_EQ(counter->insertions, before + 1);
  // The only listener is gone, so the next insertion is told to nobody.
  delete watcher;
  new TComponent(&form);
  EXPECT_EQ(counter->insertions, before + 1);
}

// Names are found through an index that follows renames, removals and
// moves between owners.
TEST(ComponentTest, FindComponentFollowsRenamesAndMoves) {
  TComponent form(nullptr);
  TComponent other(nullptr);
  auto* label = new TComponent(&form);
  label->SetName("Label1");
  // The rename must drop the old index entry as well as add the new one.
  label->SetName("Caption");
  EXPECT_EQ(form.FindComponent("label1"), nullptr);
  EXPECT_EQ(form.FindComponent("CAPTION"), label);
  other.InsertComponent(label);
  EXPECT_EQ(form.FindComponent("Caption"), nullptr);
  EXPECT_EQ(other.FindComponent("caption"), label);
  auto* second = new TComponent(&form);
  second->SetName("Caption");  // free again in the first owner
  EXPECT_EQ(form.FindComponent("Caption"), second);
  label->SetName("");
  EXPECT_EQ(other.FindComponent("Caption"), nullptr);
  delete second;
  EXPECT_EQ(form.FindComponent("Caption"), nullptr);
  form.InsertComponent(label);  // unnamed components never clash
  EXPECT_EQ(label->Owner(), &form);
}

TEST(ComponentTest, FreeNotificationWorksAcrossOwnersAndCanBeWithdrawn) {
  TComponent form1(nullptr);
  TComponent form2(nullptr);
  auto* watcher = new TWatcher(&form1);
  auto* target = new TComponent(&form2);
  target->SetName("Target");
  watcher->watched = target;
  target->FreeNotification(watcher);
  EXPECT_TRUE(target->ComponentState().Contains(csFreeNotification));
  delete target;
  EXPECT_EQ(watcher->watched, nullptr);

  auto* second = new TComponent(&form2);
  // Asked and withdrawn from the watcher's side this time. Clearing the log afterwards removes the
  // entry left by the first target.
  watcher->FreeNotification(second);
  watcher->RemoveFreeNotification(second);
  watcher->log.clear();
  delete second;
  EXPECT_TRUE(watcher->log.empty());

  // The request is mutual: freeing the watcher first leaves the other safe.
  auto* third = new TComponent(&form2);
  third->FreeNotification(watcher);
  delete watcher;
  delete third;
}

TEST(ComponentTest, AWatcherFreedByOneToldBeforeItIsNotTold) {
  // Told last first: the second watcher frees the first while it hears.
  TComponent form(nullptr);
  auto* target = new TComponent(&form);
  target->SetName("Target");
  auto* first = new TWatcher(nullptr);
  TWatcher second(nullptr);
  target->FreeNotification(first);
  target->FreeNotification(&second);
  // The first watcher is still waiting to be told at this point. Its destructor has to take it off
  // the target's list, or the target would go on to call a freed object.
  second.on_remove = [&] { delete first; };
  delete target;
  EXPECT_EQ(second.log, (std::vector<std::string>{"remove Target"}));
}

// Frees the parts it holds, which its owner owns (a view and its columns).
class TPartHolder : public TComponent {
 public:
  using TComponent::TComponent;
  ~TPartHolder() override {
    // The owner holds these parts too, so they must still exist when this runs; each delete also
    // takes the part out of its owner, which then does not free it again.
    for (TComponent* part : parts)
      delete part;
  }
  std::vector<TComponent*> parts;
};

TEST(ComponentTest, WhileAnOwnerGoesOnlyThoseWhoAskedHearOfItsPartsGoing) {
  TWatcher outside(nullptr);
  auto form = std::make_unique<TComponent>(nullptr);
  // Created first, so freed last: it outlives the parts.
  auto* sibling = new TWatcher(form.get());
  sibling->SetName("Sibling");
  auto* bystander = new TWatcher(form.get());
  std::vector<TComponent*> parts;
  for (const char* name : {"A", "B", "C"}) {
    parts.push_back(new TComponent(form.get()));
    parts.back()->SetName(name);
  }
  // Created last, so freed first: its destructor deletes the parts while the form is already going
  // but has not freed them itself.
  auto* holder = new TPartHolder(form.get());
  holder->parts = parts;
  sibling->watched = parts[0];
  // The sibling asks about A only and the outside watcher about B only. Nobody asks about C, and
  // the bystander asks about nothing, though both watchers inside share the parts' owner.
  parts[0]->FreeNotification(sibling);
  outside.watched = parts[1];
  parts[1]->FreeNotification(&outside);
  sibling->log.clear();
  bystander->log.clear();
  // What the two heard, taken while they still exist.
  std::vector<std::string> sibling_heard;
  bool sibling_cleared = false;
  // The log only grows, so the last copy holds all the sibling heard; a notice about B or C would
  // show as an extra entry.
  sibling->on_remove = [&, sibling] {
    sibling_heard = sibling->log;
    sibling_cleared = sibling->watched == nullptr;
  };
  bool bystander_heard = false;
  bystander->on_remove = [&] { bystander_heard = true; };

  form.reset();
  EXPECT_EQ(sibling_heard, (std::vector<std::string>{"remove A"}));
  EXPECT_TRUE(sibling_cleared);
  EXPECT_FALSE(bystander_heard);
  EXPECT_EQ(outside.watched, nullptr);
  EXPECT_EQ(outside.log, (std::vector<std::string>{"remove B"}));
}

TEST(ComponentTest, DestroyingMarksTheWholeTree) {
  TComponent owner(nullptr);
  auto* child = new TComponent(&owner);
  // This only sets the flag on the tree; the objects still exist, so their state can be read
  // afterwards.
  owner.Destroying();
  EXPECT_TRUE(owner.ComponentState().Contains(csDestroying));
  EXPECT_TRUE(child->ComponentState().Contains(csDestroying));
}

TEST(ComponentTest, DesigningStateReachesChildrenAndNewcomers) {
  TComponent owner(nullptr);
  auto* child = new TComponent(&owner);
  owner.SetDesigning(true);
  EXPECT_TRUE(child->ComponentState().Contains(csDesigning));
  // The newcomer takes the state over from its owner while it is being constructed.
  auto* late = new TComponent(&owner);
  EXPECT_TRUE(late->ComponentState().Contains(csDesigning));
}

TEST(ComponentTest, LoadedClearsTheLoadingFlag) {
  TLoadCounter component(nullptr);
  // Follows the order of a real load: BeginLoading sets both flags, then EndReading and Loaded
  // between them clear both.
  component.BeginLoading();
  EXPECT_TRUE(component.ComponentState().Contains(csLoading));
  EXPECT_TRUE(component.ComponentState().Contains(csReading));
  component.EndReading();
  component.Loaded();
  EXPECT_TRUE(component.ComponentState().Empty());
  EXPECT_EQ(component.loaded, 1);
}

TEST(ComponentTest, ReinsertingMovesAComponentToTheNewOwner) {
  TComponent first(nullptr);
  TComponent second(nullptr);
  auto* child = new TComponent(&first);
  // Insertion takes the child away from its first owner; listed in both, it would be freed twice.
  second.InsertComponent(child);
  EXPECT_EQ(first.ComponentCount(), 0);
  EXPECT_EQ(child->Owner(), &second);
  first.RemoveComponent(child);  // not its owner: nothing happens
  EXPECT_EQ(child->Owner(), &second);
}

}  // namespace
