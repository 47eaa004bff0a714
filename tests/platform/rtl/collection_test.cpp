/*
 * Exercises a collection of typed items: ids and order, update brackets, assignment, moves between
 * collections and name paths. A small column item reports its width changes through Changed, which
 * reaches the collection's Update, while additions and removals arrive at Notify. The test
 * collection logs both hooks as strings, and the tests compare those logs with exact lists,
 * clearing them first where only later changes count. A further collection throws from the hooks,
 * to check that deleting an item still takes it out of the list.
 */
#include "platform/rtl/collection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/broken_invariants.h"
#include "tests/support/reported_errors.h"

namespace {

class TColumn : public TCollectionItem {
 public:
  // TColumns hands this class to its base, whose Add and Insert create items from it; the
  // static_casts to TColumn in the tests rely on that.
  static constexpr TClass kClass{"TColumn", &TCollectionItem::kClass, &ConstructInstance<TColumn>};
  const TClass* ClassType() const override { return &kClass; }
  using TCollectionItem::TCollectionItem;

  int Width() const { return width_; }
  void SetWidth(int width) {
    width_ = width;
    // False reports a change to this item alone, so the collection logs its index and not "*".
    Changed(false);
  }
  // Copies through SetWidth, so an assigned width is reported like one set directly; a source that
  // is no TColumn is left to the base class.
  void Assign(const TPersistent* source) override {
    if (const auto* other = dynamic_cast<const TColumn*>(source)) {
      SetWidth(other->width_);
      return;
    }
    TCollectionItem::Assign(source);
  }

 private:
  int width_ = 64;
};

// Logs each Update call: "*" for the whole collection, else the item index.
class TColumns : public TCollection {
 public:
  TColumns() : TCollection(TColumn::kClass) {}
  std::vector<std::string> updates;
  std::vector<std::string> notes;

 protected:
  void Update(TCollectionItem* item) override {
    updates.push_back(item == nullptr ? "*" : std::to_string(item->Index()));
  }
  // Logs the ID and not the index, since an item keeps its ID while its position shifts as others
  // come and go.
  void Notify(TCollectionItem* item, TCollectionNotification action) override {
    notes.push_back(std::string(action == cnAdded      ? "added "
                                : action == cnDeleting ? "deleting "
                                                       : "extracting ") +
                    std::to_string(item->ID()));
  }
};

TEST(CollectionTest, AddInsertDeleteKeepIdsAndOrder) {
  TColumns columns;
  auto* a = static_cast<TColumn*>(columns.Add());
  auto* b = static_cast<TColumn*>(columns.Add());
  // Inserted in front, the third item has ID 2 but index 0; the order is now c, a, b, which puts b
  // at index 2.
  auto* c = static_cast<TColumn*>(columns.Insert(0));
  EXPECT_EQ(a->ID(), 0);
  EXPECT_EQ(c->ID(), 2);
  EXPECT_EQ(c->Index(), 0);
  EXPECT_EQ(b->Index(), 2);
  EXPECT_EQ(columns.FindItemID(1), b);
  // Removes c, the item with ID 2. The next Add still answers 3, though only IDs 0 and 1 are left,
  // and with three items again index 3 is the first one out of range.
  columns.Delete(0);
  EXPECT_EQ(columns.Count(), 2);
  EXPECT_EQ(columns.FindItemID(2), nullptr);
  EXPECT_EQ(columns.Add()->ID(), 3);  // ids are never reused
  EXPECT_THROW(columns.Items(3), EListError);
  // A deletion gives two notices for the same item, "deleting" before "extracting".
  EXPECT_EQ(columns.notes,
            (std::vector<std::string>{"added 0", "added 1", "added 2", "deleting 2", "extracting 2", "added 3"}));
}

TEST(CollectionTest, UpdateBracketsCollapseChangesIntoOne) {
  TColumns columns;
  auto* column = static_cast<TColumn*>(columns.Add());
  columns.updates.clear();
  column->SetWidth(10);
  EXPECT_EQ(columns.updates, std::vector<std::string>{"0"});

  columns.updates.clear();
  // Brackets nest: the first EndUpdate leaves one open and logs nothing, and the second reports
  // the width change and the addition together as one "*".
  columns.BeginUpdate();
  columns.BeginUpdate();
  column->SetWidth(20);
  columns.Add();
  columns.EndUpdate();
  EXPECT_TRUE(columns.updates.empty());
  columns.EndUpdate();
  EXPECT_EQ(columns.updates, std::vector<std::string>{"*"});
  test_support::ScopedReleaseInvariants release;
  columns.EndUpdate();  // unbalanced: ignored (a broken bracket in checking builds)
  EXPECT_EQ(release.Count(), test_support::ExpectedBrokenInvariants(1));
  // The surplus EndUpdate must not take the count to -1, or the next BeginUpdate would only bring
  // it back to 0.
  EXPECT_EQ(columns.UpdateCount(), 0);
}

TEST(CollectionTest, AssignCopiesItemsAndFreeingAnItemLeavesTheCollection) {
  TColumns source;
  static_cast<TColumn*>(source.Add())->SetWidth(5);
  static_cast<TColumn*>(source.Add())->SetWidth(6);
  TColumns copy;
  // An item already there shows that Assign replaces the list and does not append: two items
  // afterwards, not three.
  copy.Add();
  copy.Assign(&source);
  ASSERT_EQ(copy.Count(), 2);
  // 6 and not the default 64: the item's own values were copied, not just the number of items.
  EXPECT_EQ(static_cast<TColumn*>(copy.Items(1))->Width(), 6);

  // Deleting an item directly takes it out of its collection, and the one behind it moves up to
  // index 0.
  delete copy.Items(0);
  ASSERT_EQ(copy.Count(), 1);
  EXPECT_EQ(copy.Items(0)->Index(), 0);

  TPersistent unrelated;
  EXPECT_THROW(copy.Assign(&unrelated), EConvertError);
}

TEST(CollectionTest, ItemsMoveAndChangeCollections) {
  TColumns first;
  TColumns second;
  TCollectionItem* a = first.Add();
  TCollectionItem* b = first.Add();
  // Moves b from index 1 to the front and a behind it. With two items, index 5 is out of range and
  // raises.
  b->SetIndex(0);
  EXPECT_EQ(first.Items(0), b);
  EXPECT_THROW(b->SetIndex(5), EListError);
  a->SetCollection(&second);
  EXPECT_EQ(first.Count(), 1);
  EXPECT_EQ(second.Items(0), a);
  b->SetCollection(nullptr);  // taken out: the caller owns it now
  std::unique_ptr<TCollectionItem> owned(b);
  EXPECT_EQ(first.Count(), 0);
  EXPECT_EQ(owned->Collection(), nullptr);
}

TEST(CollectionTest, NamePathsFollowTheOwner) {
  TColumns columns;
  columns.Add();
  // TColumns declares no class description of its own, so the path shows the base class's name.
  EXPECT_EQ(columns.Items(0)->GetNamePath(), "TCollection[0]");
}

}  // namespace

namespace {

// A collection whose removal notices reach a program's handler that
// raises: the extraction notice while the item is still listed, or the
// change after it.
class TRaisingColumns : public TColumns {
 public:
  bool raise_on_extract = false;
  bool raise_on_update = false;

 protected:
  void Update(TCollectionItem* item) override {
    // Logs before raising, so the notice is on record even when the handler refuses.
    TColumns::Update(item);
    if (raise_on_update)
      throw Exception("Spalten abgelehnt");
  }
  void Notify(TCollectionItem* item, TCollectionNotification action) override {
    TColumns::Notify(item, action);
    if (raise_on_extract && action == cnExtracting)
      throw Exception("Entfernen abgelehnt");
  }
};

// Freeing an item whose removal raises reports the error once and leaves
// no freed item in the collection, whichever notice raised.
TEST(CollectionTest, AnItemFreedWhileItsRemovalRaisesLeavesTheCollection) {
  struct TCase {
    const char* what;
    bool extract;
    bool update;
    const char* reported;
  };
  const TCase cases[] = {
      {"the extraction notice", true, false, "Entfernen abgelehnt"},
      {"the change after it", false, true, "Spalten abgelehnt"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TRaisingColumns columns;
    columns.Add();
    TCollectionItem* second = columns.Add();
    TCollectionItem* third = columns.Add();
    test_support::TReportedErrors reported;
    // Set only after the three additions, since adding reports an update too and would raise
    // already there.
    columns.raise_on_extract = c.extract;
    columns.raise_on_update = c.update;

    // The error must not leave the destructor; it goes to the collector above, and the test goes
    // on to look at the list.
    delete second;

    EXPECT_EQ(reported.Messages(), std::vector<std::string>{c.reported});
    ASSERT_EQ(columns.Count(), 2);
    // The third item moves from index 2 to 1, so no gap and no pointer to the freed item is left
    // between the two.
    EXPECT_EQ(columns.Items(1), third);
    EXPECT_EQ(third->Index(), 1);
    columns.raise_on_extract = false;
    columns.raise_on_update = false;
  }
}

}  // namespace
