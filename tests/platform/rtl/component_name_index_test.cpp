// The name index of an owner against a plain model: after any mix of
// additions and removals, a name finds a component added under it (letter
// case ignored) exactly when one is still there, also when names repeat,
// collide and the table grows.

#include <gtest/gtest.h>

#include <algorithm>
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

// Many names of the shapes forms hold, removed in the orders owners and
// parts free them: a name is found while its component is in and never
// after, whatever became of its neighbours. Numbered names share their
// runs of slots, and removals that leave holes in the order of adding are
// cleared away from time to time; both must keep every search whole.
enum class RemovalOrder { kLastFirst, kFirstFirst, kEveryOther, kScattered };

std::vector<size_t> RemovalSequence(RemovalOrder order, size_t count) {
  std::vector<size_t> sequence;
  switch (order) {
    case RemovalOrder::kLastFirst:
      for (size_t i = count; i > 0; --i)
        sequence.push_back(i - 1);
      break;
    case RemovalOrder::kFirstFirst:
      for (size_t i = 0; i < count; ++i)
        sequence.push_back(i);
      break;
    case RemovalOrder::kEveryOther:
      for (size_t start : {size_t{1}, size_t{0}})
        for (size_t i = start; i < count; i += 2)
          sequence.push_back(i);
      break;
    case RemovalOrder::kScattered:
      for (size_t i = 0; i < count; ++i)
        sequence.push_back(i);
      std::shuffle(sequence.begin(), sequence.end(), std::mt19937(11));
      break;
  }
  return sequence;
}

std::vector<std::string> FormNames() {
  std::vector<std::string> names;
  for (int i = 0; i < 1500; ++i)
    names.push_back("Button" + std::to_string(i));
  // Leading zeros, a number too long to be one, numbers at the edge of
  // a run and of the digits that count, and names without a number.
  for (const char* name : {"Button007", "Button0007", "X12345678901", "X22345678901", "X02345678901", "Part999999999",
                           "Part1999999999", "Part8", "Part15", "Part16", "OK", "Cancel", "_", "Spalte_1a"})
    names.emplace_back(name);
  for (int i = 0; i < 300; ++i)
    names.push_back("Label" + std::to_string(i * 7) + "_" + std::to_string(i % 3));
  return names;
}

TEST(ComponentNameIndexTest, FindsEveryNameThatStaysInWhateverOrderOthersLeave) {
  const std::vector<std::string> names = FormNames();
  for (RemovalOrder order :
       {RemovalOrder::kLastFirst, RemovalOrder::kFirstFirst, RemovalOrder::kEveryOther, RemovalOrder::kScattered}) {
    SCOPED_TRACE(static_cast<int>(order));
    std::vector<std::unique_ptr<TComponent>> components;
    TComponentNameIndex index;
    for (const std::string& name : names) {
      components.push_back(std::make_unique<TComponent>(nullptr));
      components.back()->SetName(name);
      index.Add(components.back().get(), name);
    }
    std::vector<bool> removed(names.size(), false);
    const std::vector<size_t> sequence = RemovalSequence(order, names.size());
    for (size_t step = 0; step < sequence.size(); ++step) {
      const size_t which = sequence[step];
      index.Remove(components[which].get(), names[which]);
      removed[which] = true;
      // Every name after some removals, the last ones more closely, where
      // the table is nearly empty and shrinks.
      if (step % 97 != 0 && step + 40 < sequence.size())
        continue;
      for (size_t i = 0; i < names.size(); ++i) {
        const TComponent* expected = removed[i] ? nullptr : components[i].get();
        ASSERT_EQ(index.Find(names[i]), expected) << "step " << step << " name " << names[i];
      }
    }
    // Empty again, it takes names as a new one does.
    index.Add(components[3].get(), names[3]);
    EXPECT_EQ(index.Find(names[3]), components[3].get());
    EXPECT_EQ(index.Find(names[4]), nullptr);
  }
}

// Letter case is ignored in names of every length, before and after each
// group of eight letters and in the number's stem; other bytes count as
// they are.
class TFreelyNamed : public TComponent {
 public:
  // Any text, as a descendant may name its parts without the check.
  explicit TFreelyNamed(const std::string& name) : TComponent(nullptr) { ChangeName(name); }
};

TEST(ComponentNameIndexTest, NamesDifferingOnlyInLetterCaseFindEachOther) {
  struct TCase {
    const char* added;
    const char* found;
    bool same;
  };
  const TCase cases[] = {
      {"a", "A", true},
      {"Kunde", "kUNDE", true},
      {"AdressTab", "adresstab", true},
      {"KundenAdressenTabelle", "kundenadressenTABELLE", true},
      {"KundenAdressenTabelle12", "KUNDENADRESSENtabelle12", true},
      {"Spalte_Zz9", "sPALTE_zZ9", true},
      {"Größe", "GRößE", true},
      {"Größe", "GRÖßE", false},
      {"Part1", "Part01", false},
      {"Part12345678", "Part2345678", false},
      {"ABCDEFGH_", "ABCDEFGH@", false},
      {"Tabelle1", "Tabellel", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.added) + " / " + c.found);
    TFreelyNamed component(c.added);
    TComponentNameIndex index;
    index.Add(&component, c.added);
    EXPECT_EQ(index.Find(c.found), c.same ? &component : nullptr);
    index.Remove(&component, c.added);
    EXPECT_EQ(index.Find(c.added), nullptr);
  }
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
