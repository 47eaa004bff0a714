// The name index of an owner against a plain model: after any mix of
// additions and removals, a name finds a component added under it (letter
// case ignored) exactly when one is still there, also when names repeat,
// collide and the table grows.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/rtl/component.h"
#include "platform/rtl/text.h"

namespace component_name_index_test {

struct Entry {
  TComponent* component;
  std::string name;
};

// Whether `found` is one of the entries under `name`; null when none is.
bool FoundRightly(const std::vector<Entry>& model, const std::string& name, const TComponent* found) {
  bool any = false;
  for (const Entry& entry : model) {
    if (!SameText(entry.name, name))
      continue;
    any = true;
    if (entry.component == found)
      return true;
  }
  return !any && found == nullptr;
}

TEST(ComponentNameIndexTest, FindsWhatIsThereAfterAnyAdditionsAndRemovals) {
  // Few names, many components: long runs of one name and of names that
  // share a slot; letter case varies between adding and finding.
  const std::vector<std::string> names = {"Part", "PART", "part1", "Part2", "x", "X_1", "Spalte", "spalte",
                                          "a",    "b",    "c",     "d",     "e", "f",   "g",      "h"};
  std::vector<std::unique_ptr<TComponent>> components;
  for (int i = 0; i < 400; ++i)
    components.push_back(std::make_unique<TComponent>(nullptr));

  std::mt19937 random(7);
  TComponentNameIndex index;
  std::vector<Entry> model;
  for (int step = 0; step < 20000; ++step) {
    const std::string& name = names[random() % names.size()];
    const bool add = model.empty() || (random() % 5 < (model.size() < 300 ? 3u : 2u));
    if (add) {
      TComponent* component = components[random() % components.size()].get();
      bool present = false;
      for (const Entry& entry : model)
        present = present || entry.component == component;
      if (!present) {
        // The index finds a component by the name it has.
        component->SetName(name);
        index.Add(component, name);
        model.push_back({component, name});
      }
    } else {
      const size_t which = random() % model.size();
      index.Remove(model[which].component, model[which].name);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(which));
    }
    for (const std::string& probe : names)
      ASSERT_TRUE(FoundRightly(model, probe, index.Find(probe))) << "step " << step << " name " << probe;
  }
  // Removing what is not there changes nothing.
  index.Remove(components[0].get(), "nowhere");
  for (const std::string& probe : names)
    EXPECT_TRUE(FoundRightly(model, probe, index.Find(probe))) << probe;
}

// The index as an owner keeps it: a renamed, removed or freed component is
// found by its new name only, also among thousands of siblings.
TEST(ComponentNameIndexTest, AnOwnerFindsItsComponentsByTheirCurrentNames) {
  TComponent owner(nullptr);
  std::vector<TComponent*> parts;
  for (int i = 0; i < 5000; ++i) {
    parts.push_back(new TComponent(&owner));
    parts.back()->SetName("Part" + std::to_string(i));
  }
  parts[10]->SetName("Kunde");
  delete parts[20];
  owner.RemoveComponent(parts[30]);
  std::unique_ptr<TComponent> removed(parts[30]);
  EXPECT_EQ(owner.FindComponent("PART10"), nullptr);
  EXPECT_EQ(owner.FindComponent("kunde"), parts[10]);
  EXPECT_EQ(owner.FindComponent("Part20"), nullptr);
  EXPECT_EQ(owner.FindComponent("Part30"), nullptr);
  for (int i : {0, 11, 4999})
    EXPECT_EQ(owner.FindComponent("part" + std::to_string(i)), parts[static_cast<size_t>(i)]) << i;
  EXPECT_THROW(parts[11]->SetName("KUNDE"), EComponentError);
}

}  // namespace component_name_index_test
