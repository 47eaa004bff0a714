#pragma once
// Helpers for tests of stored forms: every published property of two
// objects compared (sub-objects and collections through their own
// properties, references by name), the property names a stream stores for
// its root, and a write-and-read-back of a component.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/collection.h"
#include "platform/rtl/component.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/property.h"
#include "platform/rtl/variant.h"

namespace test_support {

inline void ExpectSamePublished(const TPersistent& expected, const TPersistent& actual, const std::string& path = "");

inline void ExpectSameProperty(const TPersistent& expected, const TPersistent& actual, const TPropInfo& property,
                               const std::string& path) {
  const std::string name = path + property.Name;
  switch (property.Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64:
    case TTypeKind::tkBoolean:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkSet:
      EXPECT_EQ(property.GetOrd(expected), property.GetOrd(actual)) << name;
      return;
    case TTypeKind::tkFloat:
      EXPECT_DOUBLE_EQ(property.GetFloat(expected), property.GetFloat(actual)) << name;
      return;
    case TTypeKind::tkString:
      EXPECT_EQ(property.GetStr(expected), property.GetStr(actual)) << name;
      return;
    case TTypeKind::tkVariant: {
      const Variant left = property.GetVar(expected);
      const Variant right = property.GetVar(actual);
      EXPECT_EQ(left.Type(), right.Type()) << name;
      if (left.Type() == right.Type() && !left.IsEmpty() && !left.IsNull()) {
        EXPECT_EQ(VarCompare(left, right), 0) << name;
      }
      return;
    }
    case TTypeKind::tkMethod:
      EXPECT_EQ(property.GetMethodName(expected), property.GetMethodName(actual)) << name;
      return;
    case TTypeKind::tkClass:
      break;
  }
  const TObject* left = property.GetObj(expected);
  const TObject* right = property.GetObj(actual);
  if (property.IsReference()) {
    const auto* left_component = dynamic_cast<const TComponent*>(left);
    const auto* right_component = dynamic_cast<const TComponent*>(right);
    ASSERT_EQ(left_component == nullptr, right_component == nullptr) << name;
    if (left_component != nullptr) {
      EXPECT_EQ(left_component->Name(), right_component->Name()) << name;
    }
    return;
  }
  ASSERT_EQ(left == nullptr, right == nullptr) << name;
  if (left == nullptr)
    return;
  if (const auto* left_items = dynamic_cast<const TCollection*>(left)) {
    const auto* right_items = dynamic_cast<const TCollection*>(right);
    ASSERT_NE(right_items, nullptr) << name;
    ASSERT_EQ(left_items->Count(), right_items->Count()) << name;
    for (int32_t i = 0; i < left_items->Count(); ++i)
      ExpectSamePublished(*left_items->Items(i), *right_items->Items(i), name + "[" + std::to_string(i) + "].");
    return;
  }
  ExpectSamePublished(*dynamic_cast<const TPersistent*>(left), *dynamic_cast<const TPersistent*>(right), name + ".");
}

inline void ExpectSamePublished(const TPersistent& expected, const TPersistent& actual, const std::string& path) {
  ASSERT_EQ(expected.ClassType(), actual.ClassType()) << path;
  for (const TPropInfo& property : expected.ClassType()->Properties().Items())
    ExpectSameProperty(expected, actual, property, path);
}

// The names of the properties stored for the stream's root, in order.
inline std::vector<std::string> StoredPropertyNames(TMemoryStream& stream) {
  const int64_t position = stream.Position();
  stream.SetPosition(0);
  TReader reader(stream);
  reader.ReadSignature();
  reader.ReadStr();  // class
  reader.ReadStr();  // name
  std::vector<std::string> names;
  while (!reader.EndOfList()) {
    names.push_back(reader.ReadStr());
    reader.SkipValue();
  }
  stream.SetPosition(position);
  return names;
}

// Writes `component` as a root and reads it back into a new instance of
// its class (owned by the caller); `stream` keeps what was written.
template <class T>
std::unique_ptr<T> WriteAndReadBack(TComponent& component, TMemoryStream& stream) {
  stream.Clear();
  stream.WriteComponent(component);
  stream.SetPosition(0);
  std::unique_ptr<TComponent> loaded(stream.ReadComponent(nullptr));
  auto* typed = dynamic_cast<T*>(loaded.get());
  if (typed == nullptr)
    return nullptr;
  loaded.release();
  return std::unique_ptr<T>(typed);
}

// A new `T` (a component made without owner) stores no property at all
// and reads back the same.
template <class T>
void ExpectNewInstanceStoresNothing() {
  T stored(nullptr);
  TMemoryStream stream;
  std::unique_ptr<T> loaded = WriteAndReadBack<T>(stored, stream);
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(StoredPropertyNames(stream).empty());
  ExpectSamePublished(stored, *loaded);
}

}  // namespace test_support
