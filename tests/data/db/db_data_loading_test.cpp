// The dataset-bound controller while its owner loads, and the search
// record of its locate objects.

#include <gtest/gtest.h>

#include "data/controller/data_locate.h"
#include "tests/data/db/db_data_test_grid.h"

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

}  // namespace
