/*
 * Runs a controller on records that live in an external source, then checks the editing state a
 * provider keeps for plain stored rows. The source hands its handles to the provider, their order
 * gives the record indices, and values are read and written by handle and item. Sorting and focus
 * work on rows, while the source keeps its own order. The source has to be attached before its
 * records can be loaded and is detached before the grid goes.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/controller/data_controller.h"
#include "data/controller/data_provider.h"
#include "platform/rtl/memory_stream.h"
#include "tests/data/data_controller_test_grid.h"

namespace {

using data_controller_test::TTestGrid;
using Texts = std::vector<std::string>;

// A record source of its own: rows of texts under handles far above 32 bits,
// so that a cut handle would find no row.
class TTestSource : public TlxExternalDataSource {
 public:
  // For example, kBase + 1 cut to 32 bits is 1, and rows.at(1) throws.
  static constexpr THandle kBase = THandle{1} << 40;

  void SetCurrentProvider(TlxCustomDataProvider* current) override { provider = current; }
  THandle AppendRecord() override {
    // The counter is not lowered by a delete, so a handle is not given out twice.
    const THandle handle = kBase + next++;
    rows[handle] = {"", ""};
    order.push_back(handle);
    return handle;
  }
  THandle InsertRecord(THandle before) override {
    const THandle handle = kBase + next++;
    rows[handle] = {"", ""};
    // If before is not in the list, find returns the end and the new record is appended.
    order.insert(std::find(order.begin(), order.end(), before), handle);
    return handle;
  }
  void DeleteRecord(THandle handle) override {
    rows.erase(handle);
    order.erase(std::find(order.begin(), order.end(), handle));
  }
  std::string GetDisplayText(THandle handle, int32_t item) override {
    return rows.at(handle).at(static_cast<size_t>(item));
  }
  Variant GetValue(THandle handle, int32_t item) override { return Variant(GetDisplayText(handle, item)); }
  void SetValue(THandle handle, int32_t item, const Variant& value) override {
    rows.at(handle).at(static_cast<size_t>(item)) = VarToStr(value);
  }
  void LoadRecordHandles() override {
    // Needs the provider set by SetCurrentProvider first. The order of these calls makes "gamma"
    // record 0, "alpha" record 1 and "beta" record 2.
    for (THandle handle : order)
      provider->AppendRecordHandle(handle);
  }
  void SetRecordCount(int32_t) override {}

  TlxCustomDataProvider* provider = nullptr;
  std::map<THandle, std::vector<std::string>> rows;
  std::vector<THandle> order;
  THandle next = 0;
};

TEST(DataProviderModeTest, ValuesComeFromTheSourceThroughWideHandles) {
  TTestSource source;
  for (const char* name : {"gamma", "alpha", "beta"}) {
    const auto handle = source.AppendRecord();
    source.rows[handle] = {name, "x"};
  }
  {
    // The inner scope ends the grid before the source, so the source's provider pointer can still
    // be checked afterwards.
    TTestGrid grid;
    grid.AddColumn("name", lxValueTypeClass<TlxStringValueType>());
    grid.AddColumn("other", lxValueTypeClass<TlxStringValueType>());
    grid.Provider().SetCustomDataSource(&source);
    ASSERT_TRUE(grid.IsProviderMode());
    ASSERT_EQ(grid.GetRecordCount(), 3);
    grid.ChangeSortOrder(0, soAscending);
    EXPECT_EQ(grid.Column(0), (Texts{"alpha", "beta", "gamma"}));
    // SetValue takes a record index, not a row: "gamma" is now the last row but still record 0, so
    // the write lands under kBase.
    grid.SetValue(0, 1, Variant("y"));
    EXPECT_EQ(source.rows.at(TTestSource::kBase).at(1), "y");
    grid.ChangeFocusedRowIndex(1);  // "beta"
    grid.DeleteFocused();
    EXPECT_EQ(source.rows.size(), 2u);
    EXPECT_EQ(grid.Column(0), (Texts{"alpha", "gamma"}));
    // Saving in provider mode writes no definitions; loading is refused.
    TMemoryStream stream;
    grid.SaveStorageToStream(stream);
    // Back to the start, so that loading would read what was just saved.
    stream.SetPosition(0);
    try {
      grid.LoadStorageFromStream(stream);
      // Records the failure without leaving the test, so the source is still detached below.
      ADD_FAILURE();
    } catch (const ElxInvalidDataControllerOperation& error) {
      EXPECT_EQ(error.Message(), "This operation is not supported in provider mode");
    }
    grid.Provider().SetCustomDataSource(nullptr);
    EXPECT_FALSE(grid.IsProviderMode());
    EXPECT_EQ(grid.RecordHandlesField(), nullptr);
  }
  EXPECT_EQ(source.provider, nullptr);
}

TEST(DataProviderTest, EditingStateAndNeighbours) {
  TTestGrid grid;
  grid.AddColumn("name", lxValueTypeClass<TlxStringValueType>());
  grid.AddRows({{"a"}, {"b"}, {"c"}});
  TlxCustomDataProvider& provider = grid.Provider();
  // Before an edit begins, the provider reports this value and not -1.
  EXPECT_EQ(provider.EditedRecordIndex(), -2147483647);
  struct Case {
    int32_t row;
    int32_t previous;
    int32_t next;
  };
  // The first row has no previous neighbour and the last no next one; the missing side gives
  // kLxNoEditedRecord.
  for (const Case& c : {Case{0, kLxNoEditedRecord, 1}, Case{2, 1, kLxNoEditedRecord}}) {
    grid.ChangeFocusedRowIndex(c.row);
    grid.Edit();
    EXPECT_EQ(provider.PrevNeighbour(), c.previous) << c.row;
    EXPECT_EQ(provider.NextNeighbour(), c.next) << c.row;
    // Ends the edit so that the next case starts from an idle provider.
    grid.Cancel();
  }
  TTestGrid single;
  single.AddColumn("name", lxValueTypeClass<TlxStringValueType>());
  single.AddRows({{"a"}});
  single.ChangeFocusedRowIndex(0);
  single.Edit();
  // With a single record, the previous neighbour is 0, the edited record's own index, not
  // kLxNoEditedRecord.
  EXPECT_EQ(single.Provider().PrevNeighbour(), 0);
  // No focused row: nothing to edit, and a value request names the record.
  TTestGrid empty;
  empty.AddColumn("name", lxValueTypeClass<TlxStringValueType>());
  EXPECT_THROW(empty.GetEditingValue(0), ElxInvalidDataControllerOperation);
}

}  // namespace
