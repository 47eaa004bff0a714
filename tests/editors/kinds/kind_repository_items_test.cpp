/*
 * Checks the repository items of the spin, time, hyperlink, radio group and button kinds without
 * creating a form or an editor. For each table row the module is started, the item class is found
 * by name, and the item is created, checked and streamed before the module ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/core/edit_repository.h"
#include "editors/edit_repository_items.h"
#include "editors/core/edit_strings.h"
#include "editors/kinds/button/button_edit_properties.h"
#include "editors/kinds/hyperlink/hyperlink_edit_properties.h"
#include "editors/kinds/radio/radio_group_properties.h"
#include "editors/kinds/numeric/spin_edit_properties.h"
#include "editors/kinds/dates/time_edit_properties.h"
#include "tests/editors/kinds/kind_item_checks.h"
#include "platform/rtl/object.h"

namespace kind_repository_items_test {

// Unlike the table of the windowed kinds, this one spells out the default name instead of deriving
// it from the class name.
struct KindItem {
  const char* item_class_name;
  const TClass* properties_class;
  const char* default_name;
  std::function<void()> module_start;
  std::function<void()> module_end;
};

// Start and end functions come in pairs, and the test calls both within one pass of its loop, so
// the kinds do not depend on each other's modules.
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
    // Registers the class that the next line looks up by name.
    kind.module_start();
    const TClass* item_class = FindClass(kind.item_class_name);
    ASSERT_NE(item_class, nullptr);

    // The repository is local to the pass, so each kind starts with an empty one and the name
    // "Repository1" can be used again.
    TlxEditRepository repository(nullptr);
    TlxEditRepositoryItem* item =
        kind_item_checks::CreateCheckedItem(repository, *item_class, kind.properties_class, kind.default_name);
    ASSERT_NE(item, nullptr);
    // Must be set before streaming, because the helper expects the item it reads back to be
    // read-only.
    item->Properties()->SetReadOnly(true);
    kind_item_checks::ExpectReadOnlyComesBackFromAStream(*item);

    kind.module_end();
  }
  // The registered properties are shared by the whole process, so they are released once, after
  // the last module has ended.
  lxFreeRegisteredEditProperties();
}

}  // namespace kind_repository_items_test
