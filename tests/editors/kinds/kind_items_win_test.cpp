/*
 * Checks the repository items of the editor kinds that need a window. One table-driven test starts
 * each kind's module, finds the item class by name, creates the item and binds a live editor to
 * it, then shuts the module down again. A second test covers how an image combo box item lets go
 * of image lists that are deleted. The fixture provides the shown form that owns the editors,
 * lists and that second item.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/popups/combo_box_win.h"
#include "editors/core/edit_control_win.h"
#include "editors/core/edit_repository.h"
#include "editors/edit_repository_items.h"
#include "editors/editors_module_win.h"
#include "editors/kinds/image/blob_edit_win.h"
#include "editors/kinds/numeric/calc_edit_win.h"
#include "editors/kinds/image_combo/image_combo_box_win.h"
#include "editors/kinds/image/image_module_win.h"
#include "editors/kinds/image/image_properties_win.h"
#include "editors/kinds/memo/memo_properties.h"
#include "editors/kinds/mru/mru_edit_win.h"
#include "editors/popups/popup_edit_win.h"
#include "platform/rtl/object.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/image_list.h"
#include "tests/editors/kinds/kind_item_checks.h"
#include "tests/support/message_pump.h"

namespace kind_items_win_test {

// One row of the table: the names and classes to expect, and the calls that must surround any use
// of them.
struct KindItem {
  const char* item_class_name;
  const TClass* properties_class;
  std::function<void()> module_start;
  std::function<void()> module_end;
};

// A new kind is covered by adding a row; its class name must start with "TlxEditRepository", since
// the test derives the default name from it.
std::vector<KindItem> KindItems() {
  return {
      {"TlxEditRepositoryComboBoxItem", &TlxComboBoxProperties::kClass, lxComboBoxInitialize, lxComboBoxFinalize},
      {"TlxEditRepositoryPopupItem", &TlxPopupEditProperties::kClass, lxDropDownEditInitialize, lxDropDownEditFinalize},
      {"TlxEditRepositoryImageItem", &TlxImageProperties::kClass, lxImageInitialize, lxImageFinalize},
      {"TlxEditRepositoryCalcItem", &TlxCalcEditProperties::kClass, lxCalcEditModuleStart, lxCalcEditModuleEnd},
      {"TlxEditRepositoryImageComboBoxItem", &TlxImageComboBoxProperties::kClass, lxImageComboBoxModuleStart,
       lxImageComboBoxModuleEnd},
      {"TlxEditRepositoryBlobItem", &TlxBlobEditProperties::kClass, lxBlobEditModuleStart, lxBlobEditModuleEnd},
      {"TlxEditRepositoryMRUItem", &TlxMRUEditProperties::kClass, lxMRUEditModuleStart, lxMRUEditModuleEnd},
      {"TlxEditRepositoryMemoItem", &TlxMemoProperties::kClass, lxMemoModuleStart, lxMemoModuleEnd},
  };
}

class KindItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lxEditorsInitialize();
    // The form has no owner, so TearDown has to free it, and does so before the editors are
    // finalized.
    form_ = new TForm(nullptr);
    form_->SetBounds(60, 60, 320, 200);
    form_->Show();
    test_support::PumpMessagesUntilIdle();
  }
  void TearDown() override {
    form_->Free();
    test_support::PumpMessagesUntilIdle();
    lxEditorsFinalize();
  }

  TForm* form_ = nullptr;
};

// A form description names the item by its class: the kind's module start
// makes the class known, the item holds the kind's properties, streams its
// settings, and an editor of the kind bound to it follows its changes.
TEST_F(KindItemsTest, EachKindsItemIsFoundByNameHoldsItsPropertiesAndDrivesItsEditor) {
  for (const KindItem& kind : KindItems()) {
    SCOPED_TRACE(kind.item_class_name);
    // This has to come before the lookup by name, because the module start is what registers the
    // item class.
    kind.module_start();
    const TClass* item_class = GetClass(kind.item_class_name);
    ASSERT_NE(item_class, nullptr);

    TlxEditRepository repository(nullptr);
    // The default name is the repository's name followed by the class name without its prefix:
    // "TlxEditRepositoryCalcItem" loses 17 characters, which gives "Repository1CalcItem".
    const std::string expected_name =
        std::string("Repository1") + (kind.item_class_name + std::strlen("TlxEditRepository"));
    TlxEditRepositoryItem* item =
        kind_item_checks::CreateCheckedItem(repository, *item_class, kind.properties_class, expected_name);
    ASSERT_NE(item, nullptr);

    const TClass* edit_class = item->Properties()->GetEditControlClass();
    ASSERT_NE(edit_class, nullptr);
    // The class to create comes from the item's properties, so the test also proves that each kind
    // names a working editor. The form owns the new editor until it is deleted below.
    auto* edit = dynamic_cast<TlxCustomEdit*>(edit_class->CreateInstance(form_));
    ASSERT_NE(edit, nullptr);
    edit->SetParent(form_);
    edit->SetBounds(10, 10, 120, 60);
    edit->SetRepositoryItem(item);
    test_support::PumpMessagesUntilIdle();
    // The bound editor is the item's only listener, and it uses the item's properties object
    // itself, not a copy.
    EXPECT_EQ(item->ListenerCount(), 1);
    EXPECT_EQ(edit->GetActiveProperties(), item->Properties());
    EXPECT_FALSE(edit->IsEffectivelyReadOnly());
    // Only the item is changed; the editor must follow without being touched. The stream check
    // below also needs this setting, as it expects ReadOnly to come back true.
    item->Properties()->SetReadOnly(true);
    EXPECT_TRUE(edit->IsEffectivelyReadOnly());

    kind_item_checks::ExpectReadOnlyComesBackFromAStream(*item);

    // The editor goes while the item it listens to still exists and before its module ends.
    delete edit;
    kind.module_end();
  }
}

// An image list beside the item on its form is dropped from the item's
// properties when the form tells the item that the list goes, both as
// Images and as LargeImages; an item being freed itself leaves them alone.
TEST_F(KindItemsTest, AnImageComboBoxItemForgetsImageListsThatGo) {
  lxImageComboBoxModuleStart();
  // Item and lists share the form as owner, which is how the item hears that a list is going.
  auto* item = new TlxEditRepositoryImageComboBoxItem(form_);
  auto* images = new TCustomImageList(16, 16, form_);
  auto* large_images = new TCustomImageList(32, 32, form_);
  TlxImageComboBoxProperties* properties = item->GetProperties();
  properties->SetImages(images);
  properties->SetLargeImages(large_images);

  // Only the matching reference may be cleared: the large list has to stay until it is deleted
  // itself.
  delete images;
  EXPECT_EQ(properties->Images(), nullptr);
  EXPECT_EQ(properties->LargeImages(), large_images);
  delete large_images;
  EXPECT_EQ(properties->LargeImages(), nullptr);

  // The same list in both places goes from both.
  auto* shared = new TCustomImageList(16, 16, form_);
  properties->SetImages(shared);
  properties->SetLargeImages(shared);
  // One deletion has to clear both references; stopping after the first would leave a dangling
  // pointer in the other.
  delete shared;
  EXPECT_EQ(properties->Images(), nullptr);
  EXPECT_EQ(properties->LargeImages(), nullptr);
  // The item is freed before its module ends and not left for the form to free in TearDown.
  delete item;
  lxImageComboBoxModuleEnd();
}

}  // namespace kind_items_win_test
