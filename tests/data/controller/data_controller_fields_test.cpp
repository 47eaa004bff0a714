/*
 * Checks when a controller brings its fields up to date: that a field gets one update even if
 * another goes on the way, and that a field bracket holds a structure change back until its
 * outermost end. TFieldSource plays outside storage whose records the provider loads by handle,
 * and TFieldGrid logs the user columns in the order they are updated. The tests clear that log
 * before the act they judge.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/controller/data_controller.h"
#include "tests/data/data_controller_test_grid.h"
#include "tests/support/broken_invariants.h"

namespace {

using data_controller_test::TTestGrid;

// A source of three records that describes its fields.
class TFieldSource : public TlxExternalDataSource {
 public:
  void SetCurrentProvider(TlxCustomDataProvider* current) override { provider = current; }
  THandle AppendRecord() override { return ++next; }
  THandle InsertRecord(THandle) override { return ++next; }
  void DeleteRecord(THandle) override {}
  std::string GetDisplayText(THandle handle, int32_t) override { return std::to_string(handle); }
  Variant GetValue(THandle handle, int32_t) override { return Variant(static_cast<int64_t>(handle)); }
  void SetValue(THandle, int32_t, const Variant&) override {}
  // Hands over handles 1 to 3. SetCurrentProvider must have run before, as the provider is used
  // without a null check.
  void LoadRecordHandles() override {
    for (THandle handle = 1; handle <= 3; ++handle)
      provider->AppendRecordHandle(handle);
  }
  void SetRecordCount(int32_t) override {}
  TlxCustomDataProvider* provider = nullptr;
  // Raised before it is given out, so new records start at handle 101, clear of the loaded 1 to 3.
  THandle next = 100;
};

// Logs which fields were brought up to date; the first update of the
// "Alt" column removes the "Weg" column on the way.
class TFieldGrid : public TTestGrid {
 public:
  TFieldGrid() {
    AddColumn("Alt", lxValueTypeClass<TlxIntegerValueType>());
    AddColumn("Weg", lxValueTypeClass<TlxIntegerValueType>());
    AddColumn("Neu", lxValueTypeClass<TlxIntegerValueType>());
  }
  void UpdateField(TlxCustomDataField& field) override {
    if (field.Item() == nullptr)
      return;  // the controller's own internal fields
    const std::string name = static_cast<data_controller_test::TColumn*>(field.Item())->name;
    updated.push_back(name);
    if (name == "Alt" && remove_on_update) {
      // The flag goes down before the removal, so an update of "Alt" set off by it cannot remove a
      // second column.
      remove_on_update = false;
      RemoveItem(columns[1].get());
    }
  }
  std::vector<std::string> updated;
  bool remove_on_update = false;
};

TEST(DataControllerFieldsTest, UpdateFieldsVisitsEachFieldOnceThoughFieldsGo) {
  TFieldGrid grid;
  grid.remove_on_update = true;
  grid.UpdateFields();
  // "Weg" was still waiting when "Alt" removed it, so it is missing here, and "Neu" behind it is
  // not skipped.
  EXPECT_EQ(grid.updated, (std::vector<std::string>{"Alt", "Neu"}));
  EXPECT_EQ(grid.GetItemCount(), 2);
}

TEST(DataControllerFieldsTest, FieldLockDefersTheStructureUpdate) {
  TFieldSource source;
  TFieldGrid grid;
  grid.Provider().SetCustomDataSource(&source);
  ASSERT_EQ(grid.GetRecordCount(), 3);
  grid.updated.clear();
  grid.BeginUpdateFields();
  // Two opens need two ends: the first EndUpdateFields leaves the log empty, the second lets the
  // update run.
  grid.BeginUpdateFields();
  grid.StructureChanged();
  EXPECT_TRUE(grid.updated.empty());
  grid.EndUpdateFields();
  EXPECT_TRUE(grid.updated.empty());
  grid.EndUpdateFields();
  EXPECT_EQ(grid.updated, (std::vector<std::string>{"Alt", "Weg", "Neu"}));
  // The reload brought the source's records back.
  EXPECT_EQ(grid.GetRecordCount(), 3);
  // A close without an open changes nothing (a broken bracket in checking
  // builds).
  grid.updated.clear();
  // Under this scope the stray end is counted and the code goes on, so its lack of effect can be
  // checked.
  test_support::ScopedReleaseInvariants release;
  grid.EndUpdateFields();
  EXPECT_EQ(release.Count(), test_support::ExpectedBrokenInvariants(1));
  EXPECT_TRUE(grid.updated.empty());
  grid.Provider().SetCustomDataSource(nullptr);
}

TEST(DataControllerFieldsTest, OwnRecordsSurviveAStructureUpdate) {
  TFieldGrid grid;
  grid.AddRows({{1, 2, 3}, {4, 5, 6}});
  // These records lie in the controller's own storage, with no source to load them again.
  grid.DataChanged(dckAll, -1, -1);
  EXPECT_EQ(grid.GetRecordCount(), 2);
  EXPECT_EQ(grid.GetValue(1, 2).AsInteger(), 6);
}

}  // namespace
