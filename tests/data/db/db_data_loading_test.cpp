// The dataset-bound controller while its owner loads, while the structure
// of a grid-mode window or of a closing dataset changes, and the search
// record of its locate objects.

#include <gtest/gtest.h>

#include "data/controller/data_locate.h"
#include "data/summaries/data_summary.h"
#include "tests/data/db/db_data_test_grid.h"
#include "tests/data/db/db_data_test_query.h"

namespace {

using db_data_test::TTestDBGrid;

// A grid owned by a component that reads it, as a form reads its grid.
struct TOwnedGrid {
  TOwnedGrid() {
    grid.AddColumn("Datei");
    grid.sortkey = grid.AddColumn("Sortkey");
  }
  ~TOwnedGrid() { grid.SetDataSource(nullptr); }

  db_test::TFileList files;
  TComponent owner{nullptr};
  TTestDBGrid grid{&owner};
};

// The first OwnerLoaded binds and loads what no opening of the dataset
// loaded while the owner read; a dataset that opened meanwhile did that
// already, and a second OwnerLoaded does nothing.
TEST(DBDataLoadingTest, TheFirstOwnerLoadedLoadsWhatNoOpeningLoaded) {
  struct TCase {
    const char* name;
    bool bound_before_loading;
    int32_t loads_at_first_owner_loaded;
  };
  const TCase cases[] = {
      {"the dataset was bound before the owner read", true, 1},
      {"the dataset opened while the owner read", false, 0},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.name);
    TOwnedGrid fixture;
    fixture.files.AddRows(3);
    if (test.bound_before_loading)
      fixture.grid.SetDataSource(fixture.files.source);
    fixture.owner.BeginLoading();
    if (!test.bound_before_loading)
      fixture.grid.SetDataSource(fixture.files.source);
    fixture.owner.Loaded();
    fixture.grid.TakeLoads();

    fixture.grid.OwnerLoaded();
    EXPECT_EQ(fixture.grid.TakeLoads(), test.loads_at_first_owner_loaded);
    EXPECT_EQ(fixture.grid.Keys(), (std::vector<int32_t>{1, 2, 3}));
    fixture.grid.OwnerLoaded();
    EXPECT_EQ(fixture.grid.TakeLoads(), 0);
  }
}

// The search record of a locate object takes the values of unbound fields
// too: while it is filled, the controller copies unbound values.
TEST(DBDataLoadingTest, ALocateObjectFillsItsSearchRecordAsAnUnboundCopy) {
  db_data_test::TFileListGrid fixture;
  fixture.files.AddRows(2);
  fixture.Bind();

  class TWatchingReader : public TlxValueDefReader {
   public:
    explicit TWatchingReader(const TTestDBGrid& grid) : grid_(grid) {}
    Variant ValueFor(const TlxValueDef&) override {
      copying = copying && grid_.InUnboundCopy();
      ++asked;
      return Variant::Null();
    }
    bool copying = true;
    int32_t asked = 0;

   private:
    const TTestDBGrid& grid_;
  };
  TWatchingReader reader(fixture.grid);
  TlxDataControllerKeyLocateObject locate(&fixture.grid);
  ASSERT_FALSE(fixture.grid.InUnboundCopy());
  locate.ReadFrom(reader);
  EXPECT_GT(reader.asked, 0);
  EXPECT_TRUE(reader.copying);
  EXPECT_FALSE(fixture.grid.InUnboundCopy());
}

TEST(DBDataLoadingTest, AGridModeStructureChangesWhileTheWindowIsResizedOrDefaultFieldsGo) {
  db_data_test::TFileListGrid fixture;
  fixture.BindTwentyInGridMode();
  EXPECT_FALSE(fixture.grid.IsGridModeStructureChanged());

  bool changed_while_resizing = false;
  fixture.grid.OnDataChanged = [&](TObject*) {
    changed_while_resizing = changed_while_resizing || fixture.grid.IsGridModeStructureChanged();
  };
  fixture.grid.DataModeController().SetGridModeBufferCount(8);
  ASSERT_EQ(fixture.grid.GetRecordCount(), 8);
  EXPECT_TRUE(changed_while_resizing);
  EXPECT_FALSE(fixture.grid.IsGridModeStructureChanged());
  fixture.grid.OnDataChanged = nullptr;

  // A dataset that closes frees its default fields: the fields the
  // controller unbinds from them meanwhile belong to a structure being
  // rebuilt. Persistent fields stay.
  class TWatchingGrid : public TTestDBGrid {
   public:
    void UpdateFields() override {
      rebuilding = rebuilding || IsGridModeStructureChanged();
      TTestDBGrid::UpdateFields();
    }
    bool rebuilding = false;
  };
  struct TCase {
    const char* name;
    db_data_test::TFileQuery::TFields fields;
    bool rebuilding;
  };
  const TCase cases[] = {
      {"default fields", db_data_test::TFileQuery::TFields::Default, true},
      {"persistent fields", db_data_test::TFileQuery::TFields::Persistent, false},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.name);
    TComponent owner(nullptr);
    auto* query = new db_data_test::TFileQuery(&owner, test.fields);
    auto* source = new TDataSource(&owner);
    source->SetDataSet(query);
    query->Open();
    TWatchingGrid grid;
    grid.SetDataSource(source);
    ASSERT_FALSE(grid.rebuilding);
    query->Close();
    EXPECT_EQ(grid.rebuilding, test.rebuilding);
    EXPECT_FALSE(grid.IsGridModeStructureChanged());
    grid.SetDataSource(nullptr);
  }
}

// Resizing a grid-mode window rebuilds it without a summary pass in the
// middle of it; one pass follows on the resized window, which is what its
// owner lays itself out after.
TEST(DBDataLoadingTest, AResizedGridModeWindowGetsItsSummaryPassOnceItIsRebuilt) {
  db_data_test::TFileListGrid fixture;
  fixture.grid.Summary().FooterSummaryItems().AddItem(nullptr, spFooter, skCount, "");
  fixture.BindTwentyInGridMode();
  struct TPass {
    bool structure_changing;
    int32_t records;
  };
  std::vector<TPass> passes;
  fixture.grid.Summary().OnAfterSummary = [&](TlxDataSummary*) {
    passes.push_back({fixture.grid.IsGridModeStructureChanged(), fixture.grid.GetRecordCount()});
  };

  const int32_t sizes[] = {8, 1, 12, 20};
  for (int32_t size : sizes) {
    SCOPED_TRACE(size);
    passes.clear();
    fixture.grid.DataModeController().SetGridModeBufferCount(size);
    ASSERT_EQ(fixture.grid.GetRecordCount(), size);
    ASSERT_FALSE(passes.empty());
    for (const TPass& pass : passes) {
      EXPECT_FALSE(pass.structure_changing);
      EXPECT_EQ(pass.records, size);
    }
  }

  // A reload outside a resize runs it as before.
  passes.clear();
  fixture.files.Add("C:\\neu.pdf", 1.0, EncodeDate(2024, 2, 1), 21);
  EXPECT_FALSE(passes.empty());
  fixture.grid.Summary().OnAfterSummary = nullptr;
}

}  // namespace
