// Settings of the editor properties that tell their owner of a new value,
// and only of a new value.

#include <gtest/gtest.h>

#include <functional>

#include "editors/core/edit_properties.h"

namespace edit_properties_notify_test {

// Every setting is read before it is written and both writes are expressed through that starting
// value, so the test holds whichever way a setting defaults.
TEST(EditPropertiesNotifyTest, BooleanSettingsNotifyTheOwnerOnlyOnANewValue) {
  // Getter and setter are member pointers wrapped in std::function, which takes the properties
  // object as its first argument; a further Boolean setting needs one more row only.
  struct Setting {
    const char* name;
    std::function<bool(const TlxCustomEditProperties&)> get;
    std::function<void(TlxCustomEditProperties&, bool)> set;
  };
  const Setting settings[] = {
      {"UseMouseWheel", &TlxCustomEditProperties::UseMouseWheel, &TlxCustomEditProperties::SetUseMouseWheel},
      {"Transparent", &TlxCustomEditProperties::Transparent, &TlxCustomEditProperties::SetTransparent},
      {"ValidateOnEnter", &TlxCustomEditProperties::ValidateOnEnter, &TlxCustomEditProperties::SetValidateOnEnter},
  };
  for (const Setting& setting : settings) {
    SCOPED_TRACE(setting.name);
    TlxCustomEditProperties properties(nullptr);
    int32_t calls = 0;
    properties.SetOwnerChangedHandler([&](TlxCustomEditProperties*) { ++calls; });
    const bool initial = setting.get(properties);
    setting.set(properties, initial);
    EXPECT_EQ(calls, 0) << "the same value";
    setting.set(properties, !initial);
    EXPECT_EQ(setting.get(properties), !initial);
    EXPECT_EQ(calls, 1);
    // Writing the flipped value twice leaves the count at 1, so the comparison is with the current
    // value, not with the default.
    setting.set(properties, !initial);
    EXPECT_EQ(calls, 1);
    setting.set(properties, initial);
    EXPECT_EQ(calls, 2);
  }
}

}  // namespace edit_properties_notify_test
