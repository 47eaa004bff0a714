#pragma once
// Checks every editor kind's repository item passes: a form description
// names the item by its class, the item holds the kind's properties under
// its published "Properties", and its settings come back from a stream.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editors/core/edit_repository.h"
#include "editors/edit_repository_items.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/object.h"

namespace kind_item_checks {

// Creates the item of `item_class` in `repository` (named "Repository1")
// and checks its properties and default name; null when it cannot go on.
inline TlxEditRepositoryItem* CreateCheckedItem(TlxEditRepository& repository, const TClass& item_class,
                                                const TClass* properties_class, const std::string& default_name) {
  repository.SetName("Repository1");
  TlxEditRepositoryItem* item = repository.CreateItemOfClass(item_class);
  EXPECT_NE(item, nullptr);
  if (item == nullptr)
    return nullptr;
  EXPECT_EQ(&item->GetPropertiesClass(), properties_class);
  EXPECT_NE(item->Properties(), nullptr);
  if (item->Properties() == nullptr)
    return nullptr;
  EXPECT_EQ(item->Properties()->ClassType(), properties_class);
  std::string name;
  item->GetDefaultName(name);
  EXPECT_EQ(name, default_name);
  const TPropInfo* published = item_class.Properties().Find("Properties");
  EXPECT_NE(published, nullptr);
  if (published != nullptr) {
    EXPECT_EQ(published->GetObj(*item), item->Properties());
  }
  return item;
}

// Writes `item` (ReadOnly set before) and reads it back as its own class
// with ReadOnly kept.
inline void ExpectReadOnlyComesBackFromAStream(TlxEditRepositoryItem& item) {
  TMemoryStream stream;
  stream.WriteComponent(item);
  stream.SetPosition(0);
  std::unique_ptr<TComponent> read(stream.ReadComponent(nullptr));
  auto* read_item = dynamic_cast<TlxEditRepositoryItem*>(read.get());
  ASSERT_NE(read_item, nullptr);
  EXPECT_EQ(read_item->ClassType(), item.ClassType());
  EXPECT_TRUE(read_item->Properties()->GetReadOnly());
}

}  // namespace kind_item_checks
