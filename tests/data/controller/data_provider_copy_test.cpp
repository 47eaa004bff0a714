// Records of a custom data source: copies into and out of the source,
// records taken in through the source's reader, inserts and appends.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "data/controller/data_controller.h"
#include "data/controller/data_provider.h"
#include "platform/rtl/exceptions.h"
#include "tests/data/data_controller_test_grid.h"

namespace {

using data_controller_test::TTestGrid;
using THandle = TlxExternalDataSource::THandle;
using Texts = std::vector<std::string>;

constexpr int32_t kName = 0;
constexpr int32_t kCity = 1;

// A source of two text items per record. It keeps the order of its records,
// reports a record it adds for the controller (as a source does, through
// the provider), logs every value written, refuses one value as a source
// refuses a value that breaks its rules, and may refuse to insert.
class TCitySource : public TlxExternalDataSource {
 public:
  static constexpr THandle kBase = THandle{1} << 33;

  void SetCurrentProvider(TlxCustomDataProvider* current) override { provider = current; }
  THandle AppendRecord() override {
    const THandle handle = Add("", "");
    ReportAdded();
    return handle;
  }
  bool CanInsert() const override { return can_insert; }
  THandle InsertRecord(THandle before) override {
    const THandle handle = NewHandle();
    order.insert(std::find(order.begin(), order.end(), before), handle);
    ReportAdded();
    return handle;
  }
  void DeleteRecord(THandle handle) override {
    rows.erase(handle);
    order.erase(std::find(order.begin(), order.end(), handle));
  }
  // The source shows its values framed, so that a text is told from a value.
  std::string GetDisplayText(THandle handle, int32_t item) override { return "[" + Row(handle, item) + "]"; }
  Variant GetValue(THandle handle, int32_t item) override { return Variant(Row(handle, item)); }
  void SetValue(THandle handle, int32_t item, const Variant& value) override {
    const std::string text = VarToStr(value);
    if (!refused.empty() && text == refused)
      throw Exception("Wert abgelehnt: " + text);
    writes.emplace_back(handle, item);
    rows.at(handle).at(static_cast<size_t>(item)) = text;
  }
  void LoadRecordHandles() override {
    for (THandle handle : order)
      provider->AppendRecordHandle(handle);
  }
  void SetRecordCount(int32_t) override {}

  // A record that arrives by other means than the controller.
  THandle Add(const std::string& name, const std::string& city) {
    const THandle handle = NewHandle();
    rows[handle] = {name, city};
    order.push_back(handle);
    return handle;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (THandle handle : order)
      names.push_back(rows.at(handle).at(kName));
    return names;
  }
  std::string Row(THandle handle, int32_t item) { return rows.at(handle).at(static_cast<size_t>(item)); }

  TlxCustomDataProvider* provider = nullptr;
  std::map<THandle, std::vector<std::string>> rows;
  std::vector<THandle> order;
  std::vector<std::pair<THandle, int32_t>> writes;
  std::string refused;
  bool can_insert = true;

 private:
  THandle NewHandle() {
    const THandle handle = kBase + next_++;
    rows[handle] = {"", ""};
    return handle;
  }
  void ReportAdded() {
    if (provider != nullptr)
      provider->DataChanged(dckAdded, -1, -1);
  }
  THandle next_ = 0;
};

// A provider that keeps the display texts a copy hands it (the base
// provider passes none on).
class TTextProvider : public TlxCustomDataProvider {
 public:
  static constexpr TClass kClass{"TTextProvider", &TlxCustomDataProvider::kClass, &ConstructInstance<TTextProvider>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomDataProvider::TlxCustomDataProvider;

  void SetDisplayText(int32_t record, TlxCustomDataField& field, const std::string& text) override {
    texts.push_back(std::to_string(record) + " " + std::to_string(DataController().ItemIndexOfField(&field)) + " " +
                    text);
  }
  std::vector<std::string> texts;
};

class TCityGrid : public TTestGrid {
 public:
  explicit TCityGrid(TCitySource& source) {
    CreateDescendantParts();
    AddColumn("Name", lxValueTypeClass<TlxStringValueType>());
    AddColumn("Ort", lxValueTypeClass<TlxStringValueType>());
    Provider().SetCustomDataSource(&source);
  }
  ~TCityGrid() override { Provider().SetCustomDataSource(nullptr); }
  const TClass* GetProviderClass() const override { return &TTextProvider::kClass; }

  TTextProvider& TextProvider() { return static_cast<TTextProvider&>(Provider()); }
  std::string Value(int32_t record, int32_t item) { return VarToStr(GetValue(record, item)); }
  THandle HandleOf(int32_t record) { return Provider().HandleOf(record); }
  bool Logged(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }
  bool ReportedDataChange() const {
    return std::any_of(log.begin(), log.end(), [](const std::string& entry) { return entry.starts_with("data "); });
  }
};

// A source record that arrived by other means waits for the controller,
// and the reader names it; the reader remembers whether the controller took
// it in during a smart load.
class TArrivalReader : public TlxExternalDataSourceReader {
 public:
  THandle RecordHandle() override {
    smart_load_seen = grid != nullptr && grid->InSmartLoad();
    ++handles_given;
    return waiting;
  }
  TTestGrid* grid = nullptr;
  THandle waiting = 0;
  int32_t handles_given = 0;
  bool smart_load_seen = false;
};

class TArrivalSource : public TCitySource {
 public:
  TlxExternalDataSourceReader& RecordReader() override { return reader; }
  TArrivalReader reader;
};

// A controller whose records are made through a reader, as a smart refresh
// makes them.
class TReaderCityGrid : public TCityGrid {
 public:
  using TCityGrid::TCityGrid;
  bool CreatesRecordsThroughReader() const override { return true; }
  void NotifyRecordLoaded(int32_t record) override {
    loaded.push_back(record);
    TCityGrid::NotifyRecordLoaded(record);
  }
  std::vector<int32_t> loaded;
};

// Cancelling an edit gives the source back what it held: the saved copy is
// read from the source, where a record's values live in provider mode.
TEST(DataProviderSourceCopyTest, CancelGivesTheSourceBackItsValues) {
  TCitySource source;
  const THandle mueller = source.Add("Mueller", "Bonn");
  source.Add("Schmidt", "Koeln");
  TCityGrid grid(source);
  grid.ChangeFocusedRowIndex(0);
  grid.Edit();
  const int32_t saved = grid.Provider().SavedRecordIndex();
  ASSERT_LT(saved, 0);
  EXPECT_EQ(grid.Value(saved, kName), "Mueller");
  EXPECT_EQ(grid.Value(saved, kCity), "Bonn");
  grid.SetEditingValue(kName, Variant("Meier"));
  grid.SetEditingValue(kCity, Variant("Essen"));
  ASSERT_EQ(source.Row(mueller, kName), "Meier");
  grid.Cancel();
  EXPECT_FALSE(grid.Provider().IsEditing());
  EXPECT_EQ(source.Row(mueller, kName), "Mueller");
  EXPECT_EQ(source.Row(mueller, kCity), "Bonn");
  EXPECT_EQ(source.Names(), (Texts{"Mueller", "Schmidt"}));
  EXPECT_EQ(grid.HandleOf(0), mueller);
  // A posted edit keeps what was typed, and the saved copy goes.
  grid.Edit();
  grid.SetEditingValue(kCity, Variant("Essen"));
  grid.Post();
  EXPECT_EQ(source.Row(mueller, kCity), "Essen");
  EXPECT_EQ(grid.Provider().SavedRecordIndex(), 0);
}

// A source that refuses a value the cancel gives back: the edit stays open
// with its saved copy, so that a second cancel gives back the rest.
TEST(DataProviderSourceCopyTest, ARefusedRestoreKeepsTheSavedCopy) {
  TCitySource source;
  const THandle mueller = source.Add("Mueller", "Bonn");
  TCityGrid grid(source);
  grid.ChangeFocusedRowIndex(0);
  grid.Edit();
  grid.SetEditingValue(kName, Variant("Meier"));
  grid.SetEditingValue(kCity, Variant("Essen"));
  source.refused = "Bonn";
  EXPECT_THROW(grid.Cancel(), Exception);
  EXPECT_TRUE(grid.Provider().IsEditing());
  EXPECT_EQ(grid.Value(grid.Provider().SavedRecordIndex(), kCity), "Bonn");
  source.refused.clear();
  grid.Cancel();
  EXPECT_FALSE(grid.Provider().IsEditing());
  EXPECT_EQ(source.Row(mueller, kName), "Mueller");
  EXPECT_EQ(source.Row(mueller, kCity), "Bonn");
}

// Every copy direction: into a source record the values go through the
// provider, item by item, never the record's handle; out of a source
// record they come from the source.
TEST(DataProviderSourceCopyTest, CopyRecordReadsAndWritesWhereTheValuesLive) {
  enum class TEnd { kNewItem, kFirst, kSecond };
  struct Case {
    TEnd from;
    TEnd to;
    Texts destination;  // name and city after the copy
    bool reported;      // the copy reports a data change
  };
  const Case cases[] = {
      {TEnd::kNewItem, TEnd::kSecond, {"Neu", "Hamm"}, true},
      {TEnd::kFirst, TEnd::kSecond, {"Mueller", "Bonn"}, true},
      {TEnd::kSecond, TEnd::kNewItem, {"Schmidt", "Koeln"}, false},
  };
  for (const Case& c : cases) {
    const std::string label = std::to_string(static_cast<int>(c.from)) + ">" + std::to_string(static_cast<int>(c.to));
    TCitySource source;
    const THandle first = source.Add("Mueller", "Bonn");
    const THandle second = source.Add("Schmidt", "Koeln");
    TCityGrid grid(source);
    const int32_t new_item = grid.GetNewItemRecordIndex();
    grid.SetValue(new_item, kName, Variant("Neu"));
    grid.SetValue(new_item, kCity, Variant("Hamm"));
    auto record = [&](TEnd end) { return end == TEnd::kNewItem ? new_item : end == TEnd::kFirst ? 0 : 1; };
    const int32_t to = record(c.to);
    source.writes.clear();
    grid.log.clear();
    grid.CopyRecord(record(c.from), to);
    EXPECT_EQ((Texts{grid.Value(to, kName), grid.Value(to, kCity)}), c.destination) << label;
    EXPECT_EQ(grid.ReportedDataChange(), c.reported) << label;
    EXPECT_EQ(source.order, (std::vector<THandle>{first, second})) << label;
    EXPECT_EQ(grid.HandleOf(0), first) << label;
    EXPECT_EQ(grid.HandleOf(1), second) << label;
    for (const auto& [handle, item] : source.writes) {
      EXPECT_EQ(handle, grid.HandleOf(to)) << label;
      EXPECT_TRUE(item == kName || item == kCity) << label << " item " << item;
    }
    EXPECT_EQ(source.writes.size(), to >= 0 ? 2u : 0u) << label;
  }
}

// An item that keeps display texts hands its text to the provider with the
// value; one that does not hands over the value only.
TEST(DataProviderSourceCopyTest, StoredTextsGoWithTheirValues) {
  TCitySource source;
  source.Add("Mueller", "Bonn");
  TCityGrid grid(source);
  grid.SetItemTextStored(kCity, true);
  const int32_t new_item = grid.GetNewItemRecordIndex();
  grid.SetValue(new_item, kName, Variant("Neu"));
  grid.SetValue(new_item, kCity, Variant("Hamm"));
  grid.SetDisplayText(new_item, kCity, "Hamm (Westf.)");
  grid.CopyRecord(new_item, 0);
  EXPECT_EQ(grid.TextProvider().texts, (Texts{"0 1 Hamm (Westf.)"}));
  EXPECT_EQ(grid.Value(0, kCity), "Hamm");
  // Out of the source a stored text is the source's own.
  grid.TextProvider().texts.clear();
  grid.CopyRecord(0, new_item);
  EXPECT_EQ(grid.DataStorage().DisplayTextOf(new_item, *grid.ItemField(kCity)->ValueDef()), "[Hamm]");
  EXPECT_TRUE(grid.TextProvider().texts.empty());
}

// Posting the new-item row makes one source record carrying its own handle
// and the typed values.
TEST(DataProviderSourceCopyTest, PostingTheNewItemRowMakesOneSourceRecord) {
  TCitySource source;
  const THandle mueller = source.Add("Mueller", "Bonn");
  TCityGrid grid(source);
  grid.SetUseNewItemRowForEditing(true);
  grid.SetNewItemRowFocused(true);
  grid.SetEditingValue(kName, Variant("Neu"));
  grid.SetEditingValue(kCity, Variant("Hamm"));
  ASSERT_TRUE(grid.Provider().IsInserting());
  grid.Post();
  ASSERT_EQ(source.order.size(), 2u);
  const THandle added = source.order.back();
  EXPECT_EQ(source.Row(added, kName), "Neu");
  EXPECT_EQ(source.Row(added, kCity), "Hamm");
  EXPECT_EQ(grid.Provider().RecordIndexOfHandle(added), 1);
  EXPECT_EQ(grid.HandleOf(0), mueller);
  EXPECT_EQ(grid.Value(1, kName), "Neu");
  EXPECT_FALSE(grid.Provider().IsEditing());
}

// A source that refuses a value of the posted record: the record the post
// made is taken back, the edit stays open with what was typed, and a
// corrected value posts one record.
TEST(DataProviderSourceCopyTest, ARefusedValueLeavesNoHalfRecord) {
  TCitySource source;
  source.Add("Mueller", "Bonn");
  source.refused = "Atlantis";
  TCityGrid grid(source);
  grid.SetUseNewItemRowForEditing(true);
  grid.SetNewItemRowFocused(true);
  grid.SetEditingValue(kName, Variant("Neu"));
  grid.SetEditingValue(kCity, Variant("Atlantis"));
  EXPECT_THROW(grid.Post(), Exception);
  EXPECT_EQ(source.Names(), (Texts{"Mueller"}));
  EXPECT_EQ(grid.GetRecordCount(), 1);
  ASSERT_TRUE(grid.Provider().IsInserting());
  EXPECT_EQ(VarToStr(grid.GetEditingValue(kName)), "Neu");
  grid.SetEditingValue(kCity, Variant("Hamm"));
  grid.Post();
  EXPECT_EQ(source.Names(), (Texts{"Mueller", "Neu"}));
  EXPECT_EQ(source.Row(source.order.back(), kCity), "Hamm");
  EXPECT_EQ(grid.GetRecordCount(), 2);
}

// Insert goes before the record's source record; a source that cannot
// insert appends, and so does an insert at the end.
TEST(DataProviderSourceCopyTest, InsertAndAppendPlaceTheSourceRecord) {
  struct Case {
    const char* name;
    bool can_insert;
    int32_t insert_at;  // -1: append
    int32_t record;
    Texts names;
  };
  const Case cases[] = {
      {"insert", true, 1, 1, {"A", "", "B", "C"}},
      {"insert first", true, 0, 0, {"", "A", "B", "C"}},
      {"insert at the end", true, 3, 3, {"A", "B", "C", ""}},
      {"source cannot insert", false, 1, 3, {"A", "B", "C", ""}},
      {"append", true, -1, 3, {"A", "B", "C", ""}},
  };
  for (const Case& c : cases) {
    TCitySource source;
    for (const char* name : {"A", "B", "C"})
      source.Add(name, "");
    source.can_insert = c.can_insert;
    TCityGrid grid(source);
    const int32_t record = c.insert_at < 0 ? grid.AppendRecord() : grid.InsertRecord(c.insert_at);
    EXPECT_EQ(record, c.record) << c.name;
    EXPECT_EQ(source.Names(), c.names) << c.name;
    ASSERT_EQ(grid.GetRecordCount(), 4) << c.name;
    // Every record still finds its own source record.
    for (int32_t i = 0; i < grid.GetRecordCount(); ++i)
      EXPECT_EQ(grid.Provider().RecordIndexOfHandle(grid.HandleOf(i)), i) << c.name << " record " << i;
    EXPECT_EQ(source.Row(grid.HandleOf(record), kName), "") << c.name;
  }
}

// A controller that makes its records through a reader takes in the source
// record the source's reader names, during a smart load, and reports no
// added record (the source does).
TEST(DataProviderSourceCopyTest, RecordsThroughTheReaderCarryTheNamedHandle) {
  TArrivalSource source;
  source.Add("Mueller", "Bonn");
  TReaderCityGrid grid(source);
  source.reader.grid = &grid;
  source.reader.waiting = source.Add("Arrived", "Trier");
  grid.log.clear();
  EXPECT_EQ(grid.AppendRecord(), 1);
  EXPECT_EQ(grid.HandleOf(1), source.reader.waiting);
  EXPECT_EQ(grid.Value(1, kName), "Arrived");
  EXPECT_TRUE(source.reader.smart_load_seen);
  EXPECT_FALSE(grid.InSmartLoad());
  EXPECT_FALSE(grid.Logged("data 2 -1 -1"));
  // An insert through the reader appends too.
  source.reader.waiting = source.Add("Later", "Ulm");
  EXPECT_EQ(grid.InsertRecord(0), 2);
  EXPECT_EQ(grid.Value(2, kName), "Later");
  EXPECT_EQ(grid.Value(0, kName), "Mueller");
  // A reader that is not the source's own still takes the named record; no
  // storage record is filled, so no load is told.
  source.reader.waiting = source.Add("Direct", "Jena");
  TlxValueDefReader plain;
  EXPECT_EQ(grid.AppendRecordFromReader(plain), 3);
  EXPECT_EQ(grid.Value(3, kName), "Direct");
  EXPECT_EQ(source.reader.handles_given, 3);
  EXPECT_TRUE(grid.loaded.empty());
  EXPECT_EQ(source.order.size(), 4u);
}

// A source without a reader of its own appends a record for every record
// the controller takes in through the reader.
TEST(DataProviderSourceCopyTest, TheSourcesOwnReaderAppendsARecord) {
  TCitySource source;
  source.Add("Mueller", "Bonn");
  TReaderCityGrid grid(source);
  const int32_t record = grid.AppendRecord();
  EXPECT_EQ(record, 1);
  ASSERT_EQ(source.order.size(), 2u);
  EXPECT_EQ(grid.HandleOf(record), source.order.back());
  grid.SetValue(record, kName, Variant("Neu"));
  EXPECT_EQ(source.Names(), (Texts{"Mueller", "Neu"}));
  // Cancelling an insert made through the reader takes the source record
  // back as well.
  grid.ChangeFocusedRowIndex(0);
  grid.Append();
  ASSERT_TRUE(grid.Provider().IsInserting());
  EXPECT_EQ(source.order.size(), 3u);
  grid.Cancel();
  EXPECT_EQ(source.Names(), (Texts{"Mueller", "Neu"}));
  EXPECT_EQ(grid.GetRecordCount(), 2);
}

}  // namespace
