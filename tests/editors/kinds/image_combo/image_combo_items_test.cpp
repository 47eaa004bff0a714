/*
 * Tests the item collection and its lookup functions without any window. A fake owner supplies the
 * number of images and counts change notices, which shows how new items choose an image and which
 * assignments are reported.
 */
#include "editors/kinds/image_combo/image_combo_items.h"

#include <gtest/gtest.h>

namespace image_combo_items_test {

class FakeOwner : public IlxImageComboItemsOwner {
 public:
  // New items read this count to decide whether an image exists for their index.
  int32_t ImageCountForItems() const override { return image_count; }
  void ImageComboItemsChanged() override { ++changes; }

  int32_t image_count = 0;
  int changes = 0;
};

TEST(ImageComboItemsTest, NewItemsTakeTheImagesOfTheirIndexWhileThereAreEnough) {
  FakeOwner owner;
  // With three images and five items, indexes 0 to 2 get their own image and indexes 3 and 4 get
  // -1, meaning none.
  owner.image_count = 3;
  TlxImageComboBoxItems items(nullptr, &owner);
  for (int i = 0; i < 5; ++i)
    items.Add();
  EXPECT_EQ(items.GetItem(0)->ImageIndex(), 0);
  EXPECT_EQ(items.GetItem(2)->ImageIndex(), 2);
  EXPECT_EQ(items.GetItem(3)->ImageIndex(), -1);
  EXPECT_EQ(items.GetItem(4)->ImageIndex(), -1);
  EXPECT_TRUE(items.GetItem(0)->Value().IsNull());
}

TEST(ImageComboItemsTest, ChangesReachTheOwnerOnlyWhenSomethingDiffers) {
  FakeOwner owner;
  TlxImageComboBoxItems items(nullptr, &owner);
  TlxImageComboBoxItem* item = items.Add();
  // Adding may notify the owner too, so the later counts are taken relative to this one.
  const int after_add = owner.changes;
  item->SetDescription("Rot");
  item->SetValue(Variant(int32_t{1}));
  EXPECT_EQ(owner.changes, after_add + 2);
  item->SetDescription("Rot");
  item->SetValue(Variant(int32_t{1}));
  EXPECT_EQ(owner.changes, after_add + 2);
  item->SetValue(Variant(std::string("1")));
  EXPECT_EQ(owner.changes, after_add + 3) << "a value of another type counts as a change";
}

TEST(ImageComboItemsTest, LookupsFindTheFirstMatch) {
  // There is no owner here, so the items must cope with a null one when they change.
  TlxImageComboBoxItems items(nullptr, nullptr);
  const struct {
    const char* description;
    Variant value;
  } rows[] = {{"Ja", Variant(true)},
              {"Eins", Variant(int32_t{1})},
              {"Auch eins", Variant(int32_t{1})},
              {"Text", Variant(std::string("abc"))}};
  for (const auto& row : rows) {
    TlxImageComboBoxItem* item = items.Add();
    item->SetDescription(row.description);
    item->SetValue(row.value);
  }
  // The boolean item comes earlier, so this also shows that true is not taken for 1.
  EXPECT_EQ(lxImageComboFindItemByValue(items, Variant(int32_t{1}))->Description(), "Eins") << "the first one wins";
  EXPECT_EQ(lxImageComboFindItemByValue(items, Variant(std::string("abc")))->Description(), "Text");
  EXPECT_EQ(lxImageComboFindItemByValue(items, Variant(int32_t{7})), nullptr);
  EXPECT_EQ(lxImageComboFindItemByValue(items, Variant::Null()), nullptr);
  // Descriptions match regardless of case.
  EXPECT_EQ(lxImageComboFindItemByDescription(items, "auch EINS")->Value().AsInteger(), 1);
  EXPECT_EQ(lxImageComboFindItemByDescription(items, "Zwei"), nullptr);
}

}  // namespace image_combo_items_test
