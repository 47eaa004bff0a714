#pragma once
// Helpers for tests of what classes publish: a class's published names
// compared both ways with a table written from what the class promises,
// and the method name bound to an event by its property path.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/rtl/persistent.h"
#include "platform/rtl/property.h"

namespace test_support {

inline std::set<std::string> PublishedNames(const TClass& cls) {
  std::set<std::string> names;
  for (const TPropInfo& property : cls.Properties().Items())
    names.insert(property.Name);
  return names;
}

// `cls` publishes what `base` publishes and `own`, and nothing else.
inline void ExpectPublishesExactly(const TClass& cls, const TClass& base, const std::vector<std::string>& own) {
  SCOPED_TRACE(cls.ClassName());
  std::set<std::string> expected = PublishedNames(base);
  expected.insert(own.begin(), own.end());
  const std::set<std::string> published = PublishedNames(cls);
  for (const std::string& name : expected)
    EXPECT_TRUE(published.count(name)) << "not published: " << name;
  for (const std::string& name : published)
    EXPECT_TRUE(expected.count(name)) << "published but not in the table: " << name;
}

// One row of a names table: a class, the platform class whose published
// names it inherits as they are, and the names it publishes besides.
struct PublishedClassNames {
  const TClass* cls;
  const TClass* base;
  std::vector<std::string> own;
};

inline std::vector<std::string> JoinedNames(std::vector<std::string> names, const std::vector<std::string>& more) {
  names.insert(names.end(), more.begin(), more.end());
  return names;
}

inline void ExpectEachPublishesItsNames(const std::vector<PublishedClassNames>& table) {
  for (const PublishedClassNames& row : table)
    ExpectPublishesExactly(*row.cls, *row.base, row.own);
}

// The name of the method bound to the event at `path` of `instance`
// ("DataController.OnDataChanged" through its sub-object).
inline std::string BoundEventName(const TPersistent& instance, const std::string& path) {
  const size_t dot = path.find('.');
  const TPropInfo* property = instance.ClassType()->Properties().Find(path.substr(0, dot));
  if (property == nullptr)
    return "(not published)";
  if (dot == std::string::npos)
    return property->GetMethodName(instance);
  const auto* sub_object = dynamic_cast<const TPersistent*>(property->GetObj(instance));
  return sub_object ? BoundEventName(*sub_object, path.substr(dot + 1)) : "(no object)";
}

}  // namespace test_support
