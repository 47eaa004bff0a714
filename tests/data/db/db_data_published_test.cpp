// The stored form of a dataset-bound controller's filter and data mode:
// every setting written and read back into a fresh controller, the filter's
// conditions as the binary "Criteria", and nothing at all for defaults.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/db/db_data_filter_criteria.h"
#include "data/db/db_data_mode_controller.h"
#include "platform/rtl/component.h"
#include "platform/rtl/memory_stream.h"
#include "tests/data/db/db_data_test_grid.h"
#include "tests/support/published_properties.h"

namespace db_data_published_test {

using db_data_test::TTestDBGrid;
using test_support::ExpectSamePublished;
using test_support::StoredPropertyNames;
using test_support::WriteAndReadBack;

// Items known by their position, as a view numbers its columns: the
// stored conditions name their items by it.
class TNumberedGrid : public TTestDBGrid {
 public:
  // Compares by address, so only this grid's own items are found. Holders add the same fields in
  // the same order, so a position written from one grid picks the matching column in another.
  int32_t GetItemID(TObject* item) const override {
    for (int32_t i = 0; i < GetItemCount(); ++i) {
      if (GetItem(i) == item)
        return i;
    }
    // Position 0 is a real item, so an item that is not in the grid needs a value outside the
    // range.
    return -1;
  }
};

// A component that holds a controller with the file list's four columns
// and stores its filter and data mode, as a view does.
class TControllerHolder : public TComponent {
 public:
  // Both getters return the address of an object the holder's grid already has. The names given
  // here become the prefixes in Settings(): "Filter" and its "Active" are stored as
  // "Filter.Active".
  static void Publish(TPropertyListBuilder& properties) {
    auto p = properties.For<TControllerHolder>();
    p.Persistent("DataModeController", TlxDBDataModeController::kClass,
                 [](const TControllerHolder& h) { return &h.grid->DataModeController(); });
    p.Persistent("Filter", TlxDBDataFilterCriteria::kClass,
                 [](const TControllerHolder& h) { return &h.grid->DBFilter(); });
  }
  static constexpr TClass kClass{"TControllerHolder", &TComponent::kClass, &ConstructInstance<TControllerHolder>,
                                 &TControllerHolder::Publish};
  const TClass* ClassType() const override { return &kClass; }

  // The columns exist as soon as a holder is constructed, so conditions read later have items to
  // refer to. The order matters: "Datei" is item 0 and "Sortkey" item 3 in the conditions the
  // tests add.
  explicit TControllerHolder(TComponent* owner) : TComponent(owner) {
    for (const char* field : {"Datei", "Groesse", "Datum", "Sortkey"})
      grid->AddColumn(field);
  }

  std::unique_ptr<TNumberedGrid> grid = std::make_unique<TNumberedGrid>();
};

// Pairs a change with the full name it must leave in the stream. The change has to move the value
// off its default, since defaults are not written and the name would then be missing.
struct Setting {
  const char* stored_name;
  std::function<void(TTestDBGrid&)> change;
};

const std::vector<Setting>& Settings() {
  static const std::vector<Setting> settings = {
      {"DataModeController.DetailInSQLMode", [](TTestDBGrid& g) { g.DataModeController().SetDetailInSQLMode(true); }},
      {"DataModeController.GridMode", [](TTestDBGrid& g) { g.DataModeController().SetGridMode(true); }},
      {"DataModeController.GridModeBufferCount",
       [](TTestDBGrid& g) { g.DataModeController().SetGridModeBufferCount(25); }},
      {"DataModeController.SmartRefresh", [](TTestDBGrid& g) { g.DataModeController().SetSmartRefresh(true); }},
      {"DataModeController.SyncMode", [](TTestDBGrid& g) { g.DataModeController().SetSyncMode(false); }},
      {"Filter.AutoDataSetFilter", [](TTestDBGrid& g) { g.DBFilter().SetAutoDataSetFilter(true); }},
      {"Filter.DateTimeFormat", [](TTestDBGrid& g) { g.DBFilter().SetDateTimeFormat("yyyy-mm-dd"); }},
      {"Filter.IgnoreOrigin", [](TTestDBGrid& g) { g.DBFilter().SetIgnoreOrigin(false); }},
      {"Filter.SupportedLike", [](TTestDBGrid& g) { g.DBFilter().SetSupportedLike(false); }},
      {"Filter.TranslateBetween", [](TTestDBGrid& g) { g.DBFilter().SetTranslateBetween(true); }},
      {"Filter.TranslateIn", [](TTestDBGrid& g) { g.DBFilter().SetTranslateIn(true); }},
      {"Filter.TranslateLike", [](TTestDBGrid& g) { g.DBFilter().SetTranslateLike(true); }},
      {"Filter.Options", [](TTestDBGrid& g) { g.DBFilter().SetOptions(lxFilterOption(fcoCaseInsensitive)); }},
      {"Filter.Criteria",
       [](TTestDBGrid& g) {
         // Sets the root's operator as well as two conditions that differ in item, operator and
         // value type, so the binary form has to carry a group's kind, an integer and a string.
         g.DBFilter().Root().SetBoolOperatorKind(fbkOr);
         g.DBFilter().AddItem(nullptr, g.GetItem(3), fokEqual, Variant(2), "2");
         g.DBFilter().AddItem(nullptr, g.GetItem(0), fokLike, Variant("%f_.pdf"), "");
       }},
      {"Filter.Active", [](TTestDBGrid& g) { g.DBFilter().SetActive(true); }},
  };
  return settings;
}

class DBDataPublishedTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterStreamableClass(TControllerHolder::kClass); }
};

// Equal properties alone would not prove much: a setter without effect leaves both holders at the
// default and they still match. Looking up each name in the stream shows that the value was really
// written.
TEST_F(DBDataPublishedTest, EverySettingRoundTrips) {
  TControllerHolder stored(nullptr);
  for (const Setting& setting : Settings())
    setting.change(*stored.grid);

  TMemoryStream stream;
  std::unique_ptr<TControllerHolder> loaded = WriteAndReadBack<TControllerHolder>(stored, stream);
  ASSERT_NE(loaded, nullptr);
  ExpectSamePublished(stored, *loaded);
  const std::vector<std::string> names = StoredPropertyNames(stream);
  for (const Setting& setting : Settings())
    EXPECT_NE(std::find(names.begin(), names.end(), setting.stored_name), names.end()) << setting.stored_name;
  // Compares the conditions themselves, then the expression text each filter builds from its own
  // grid's items.
  EXPECT_TRUE(loaded->grid->DBFilter().HasSameContent(stored.grid->DBFilter(), false));
  EXPECT_EQ(loaded->grid->DBFilter().BuildExpressionText(), stored.grid->DBFilter().BuildExpressionText());
}

TEST_F(DBDataPublishedTest, DefaultsStoreNothing) { test_support::ExpectNewInstanceStoresNothing<TControllerHolder>(); }

// Damaged conditions are a read error; the filter read into keeps none of
// them.
TEST_F(DBDataPublishedTest, DamagedCriteriaIsAReadError) {
  TControllerHolder stored(nullptr);
  stored.grid->DBFilter().AddItem(nullptr, stored.grid->GetItem(3), fokEqual, Variant(2), "2");
  TMemoryStream stream;
  stream.WriteComponent(stored);
  // The length is passed explicitly because the stream is binary: a string built from the pointer
  // alone would end at the first zero byte.
  std::string bytes(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
  // The name fills 15 bytes, block to block + 14. A one-byte value type and a four-byte
  // little-endian size follow, so block + 19 is the size's highest byte; 0x7F there claims at
  // least 2,130,706,432 bytes.
  const size_t block = bytes.find("Filter.Criteria");
  ASSERT_NE(block, std::string::npos);
  // The block's size claims more than the stream holds.
  bytes[block + 19] = '\x7F';
  TMemoryStream damaged;
  damaged.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  // Writing leaves the position at the end, so without the rewind the read would fail for lack of
  // data and not because of the damaged size.
  damaged.SetPosition(0);
  // The unique_ptr frees the component if the read unexpectedly succeeds.
  EXPECT_THROW(std::unique_ptr<TComponent>(damaged.ReadComponent(nullptr)), EReadError);
}

}  // namespace db_data_published_test
