#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/edit_repository.h"
#include "editors/edit_repository_items.h"
#include "editors/edit_strings.h"
#include "editors/kinds/button_edit_properties.h"
#include "editors/kinds/hyperlink_edit_properties.h"
#include "editors/kinds/radio_group_properties.h"
#include "editors/kinds/spin_edit_properties.h"
#include "editors/kinds/time_edit_properties.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/object.h"

namespace kind_repository_items_test {

struct KindItem {
  const char* item_class_name;
  const TClass* properties_class;
  const char* default_name;
  std::function<void()> module_start;
  std::function<void()> module_end;
};

std::vector<KindItem> KindItems() {
  return {
      {"TlxEditRepositorySpinItem", &TlxSpinEditProperties::kClass, "Repository1SpinItem", lxSpinEditModuleStart,
       lxSpinEditModuleEnd},
      {"TlxEditRepositoryTimeItem", &TlxTimeEditProperties::kClass, "Repository1TimeItem", lxTimeEditModuleStart,
       lxTimeEditModuleEnd},
      {"TlxEditRepositoryHyperLinkItem", &TlxHyperLinkEditProperties::kClass, "Repository1HyperLinkItem",
       lxHyperLinkEditModuleStart, lxHyperLinkEditModuleEnd},
      {"TlxEditRepositoryRadioGroupItem", &TlxRadioGroupProperties::kClass, "Repository1RadioGroupItem",
       lxRadioGroupModuleStart, lxRadioGroupModuleEnd},
      {"TlxEditRepositoryButtonItem", &TlxButtonEditProperties::kClass, "Repository1ButtonItem",
       lxButtonEditModuleStart, lxButtonEditModuleEnd},
  };
}

// A form description names the item by its class: the kind's module start
// makes the class known, the item holds the kind's properties, and its
// settings come back from the stream.
TEST(KindRepositoryItemsTest, EachKindsItemIsFoundByNameHoldsItsPropertiesAndStreams) {
  for (const KindItem& kind : KindItems()) {
    SCOPED_TRACE(kind.item_class_name);
    kind.module_start();
    const TClass* item_class = FindClass(kind.item_class_name);
    ASSERT_NE(item_class, nullptr);

    TlxEditRepository repository(nullptr);
    repository.SetName("Repository1");
    TlxEditRepositoryItem* item = repository.CreateItemOfClass(*item_class);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(&item->GetPropertiesClass(), kind.properties_class);
    ASSERT_NE(item->Properties(), nullptr);
    EXPECT_EQ(item->Properties()->ClassType(), kind.properties_class);
    std::string name;
    item->GetDefaultName(name);
    EXPECT_EQ(name, kind.default_name);
    const TPropInfo* published = item_class->Properties().Find("Properties");
    ASSERT_NE(published, nullptr);
    EXPECT_EQ(published->GetObj(*item), item->Properties());

    item->Properties()->SetReadOnly(true);
    TMemoryStream stream;
    stream.WriteComponent(*item);
    stream.SetPosition(0);
    std::unique_ptr<TComponent> read(stream.ReadComponent(nullptr));
    auto* read_item = dynamic_cast<TlxEditRepositoryItem*>(read.get());
    ASSERT_NE(read_item, nullptr);
    EXPECT_EQ(read_item->ClassType(), item_class);
    EXPECT_TRUE(read_item->Properties()->GetReadOnly());

    kind.module_end();
  }
  lxFreeRegisteredEditProperties();
}

}  // namespace kind_repository_items_test
