// Texts compared by their bytes (no locale, no case folding) sort and group
// by ranks kept from sort to sort; a controller that compares record by
// record through CompareByField is the reference. Over generated shapes of
// data (mostly distinct texts, many equal ones, very long ones, nulls and
// empty texts) and after edits, inserts and deletions between two sorts,
// both must give the same rows.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/memory_stream.h"
#include "tests/data/controller/file_grid_arrangements.h"
#include "tests/data/data_controller_test_grid.h"
#include "tests/data/storage/storage_writes.h"

namespace data_controller_text_ranks_test {

using data_controller_test::TFileGrid;

using data_controller_test::Arrangement;
using data_controller_test::TPairwiseFileGrid;

std::vector<std::string> Rows(TFileGrid& grid) { return data_controller_test::RowsInViewOrder(grid); }

uint32_t NextRandom(uint32_t& state) {
  state = state * 1103515245u + 12345u;
  return state >> 8;
}

struct Shape {
  const char* name;
  std::function<Variant(int32_t row, uint32_t& random)> text;
};

const Shape kShapes[] = {
    {"mostly distinct",
     [](int32_t row, uint32_t&) { return Variant("Rechnung " + std::to_string((row * 7919) % 3001)); }},
    {"many equal, umlauts",
     [](int32_t, uint32_t& random) {
       const char* const names[] = {"Müller", "Mueller", "Zebra", "zebra", "Äpfel", "", "ß"};
       return Variant(std::string(names[NextRandom(random) % 7]));
     }},
    {"all equal", [](int32_t, uint32_t&) { return Variant("Gleich"); }},
    {"null every second",
     [](int32_t row, uint32_t&) {
       return row % 2 == 0 ? Variant::Null() : Variant("Text " + std::to_string((row * 31) % 97));
     }},
    {"ten thousand characters, differing at the end",
     [](int32_t row, uint32_t& random) {
       return Variant(std::string(10000, 'x') + std::to_string(NextRandom(random) % 50) + (row % 3 == 0 ? "" : "a"));
     }},
    {"empty and null",
     [](int32_t row, uint32_t&) { return row % 3 == 0 ? Variant::Null() : Variant(row % 3 == 1 ? "" : "a"); }},
};

const std::vector<Arrangement>& Arrangements() { return data_controller_test::FileGridArrangements(); }

// Applies the arrangement from scratch, as a user would arrive at it.
void Arrange(TFileGrid& grid, const Arrangement& arrangement) {
  {
    TUpdateScope update(grid);
    grid.ClearSorting(false);
    grid.Groups().ClearGrouping();
    arrangement.apply(grid);
  }
  grid.Groups().FullExpand();
}

class TGridPair {
 public:
  TGridPair(const Shape& shape, TlxValueTypeClass type, int32_t count) {
    uint32_t random = 7;
    std::vector<std::vector<Variant>> rows;
    for (int32_t row = 0; row < count; ++row)
      rows.push_back({shape.text(row, random), Variant(static_cast<int32_t>(NextRandom(random) % 4))});
    for (TFileGrid* grid : Both()) {
      grid->SetItemValueTypeClass(grid->datei, type);
      grid->AddRows(rows);
    }
  }

  std::vector<TFileGrid*> Both() { return {&ranked, &pairwise}; }
  void Arrange(const Arrangement& arrangement) {
    for (TFileGrid* grid : Both())
      data_controller_text_ranks_test::Arrange(*grid, arrangement);
  }
  template <class Change>
  void ChangeBoth(Change change) {
    for (TFileGrid* grid : Both())
      change(*grid);
  }

  TFileGrid ranked;
  TPairwiseFileGrid pairwise;
};

TEST(DataControllerTextRanksTest, RankedSortingAndGroupingGiveThePerComparisonRowsInEveryShape) {
  for (const TlxValueTypeClass type :
       {lxValueTypeClass<TlxStringValueType>(), lxValueTypeClass<TlxWideStringValueType>()}) {
    const bool wide = type == lxValueTypeClass<TlxWideStringValueType>();
    for (const Shape& shape : kShapes) {
      TGridPair grids(shape, type, 300);
      for (const Arrangement& arrangement : Arrangements()) {
        grids.Arrange(arrangement);
        EXPECT_EQ(Rows(grids.ranked), Rows(grids.pairwise))
            << shape.name << ", " << arrangement.name << (wide ? ", wide" : "");
      }
      // Each arrangement again, now with the ranks kept from the first round.
      for (const Arrangement& arrangement : Arrangements()) {
        grids.Arrange(arrangement);
        EXPECT_EQ(Rows(grids.ranked), Rows(grids.pairwise))
            << shape.name << ", " << arrangement.name << " again" << (wide ? ", wide" : "");
      }
    }
  }
}

// Between two clicks on the header the data changes; the second click must
// order the texts as they are now.
TEST(DataControllerTextRanksTest, TheKeptRanksFollowEditsInsertsAndDeletions) {
  struct Step {
    const char* name;
    std::function<void(TFileGrid&)> change;
  };
  const Step steps[] = {
      {"nothing changed", [](TFileGrid&) {}},
      {"a text edited to sort first", [](TFileGrid& grid) { grid.SetValue(17, grid.datei, Variant("0000")); }},
      {"a text edited to equal its neighbour",
       [](TFileGrid& grid) { grid.SetValue(3, grid.datei, grid.GetValue(4, grid.datei)); }},
      {"a text set to null", [](TFileGrid& grid) { grid.SetValue(5, grid.datei, Variant::Null()); }},
      {"a null given a text", [](TFileGrid& grid) { grid.SetValue(5, grid.datei, Variant("mitten")); }},
      {"a text emptied", [](TFileGrid& grid) { grid.SetValue(6, grid.datei, Variant("")); }},
      {"the first record deleted", [](TFileGrid& grid) { grid.DeleteRecord(0); }},
      {"a record appended",
       [](TFileGrid& grid) {
         grid.AddRows({{Variant("Rechnung 1500"), Variant(2)}});
       }},
      {"two texts swapped",
       [](TFileGrid& grid) {
         const Variant first = grid.GetValue(10, grid.datei);
         grid.SetValue(10, grid.datei, grid.GetValue(20, grid.datei));
         grid.SetValue(20, grid.datei, first);
       }},
  };
  TGridPair grids(kShapes[0], lxValueTypeClass<TlxStringValueType>(), 300);
  TlxDataSortOrder order = soAscending;
  for (const Step& step : steps) {
    grids.ChangeBoth(step.change);
    order = order == soAscending ? soDescending : soAscending;
    grids.ChangeBoth([order](TFileGrid& grid) { grid.ChangeSortOrder(grid.datei, order); });
    EXPECT_EQ(Rows(grids.ranked), Rows(grids.pairwise)) << step.name;
    EXPECT_EQ(grids.ranked.Column(grids.ranked.datei), grids.pairwise.Column(grids.pairwise.datei)) << step.name;
  }
}

TEST(DataControllerTextRanksTest, EqualTextsKeepTheirStorageOrderBothWays) {
  TFileGrid grid;
  std::vector<std::vector<Variant>> rows;
  for (int32_t i = 0; i < 5000; ++i)
    rows.push_back({Variant("Gleich"), Variant(i)});
  grid.AddRows(rows);
  std::vector<int32_t> storage_order(5000);
  for (int32_t i = 0; i < 5000; ++i)
    storage_order[static_cast<size_t>(i)] = i;
  for (const TlxDataSortOrder order : {soAscending, soDescending, soAscending}) {
    grid.ChangeSortOrder(grid.datei, order);
    EXPECT_EQ(grid.RecordOrder(), storage_order) << int(order);
  }
}

// A filter lists some of the records: the sort turned, grouped and
// unfiltered again must give the rows of the per-comparison path, whether
// the kept ranks cover more records than are listed or fewer.
TEST(DataControllerTextRanksTest, FilteredRowsTurnAsThePerComparisonPathTurnsThem) {
  const auto filter_small_sizes_out = [](TFileGrid& grid) {
    TlxDataFilterCriteria& filter = grid.Filter();
    TlxFilterChangesScope changes(filter);
    filter.RemoveAllItems();
    filter.AddItem(&filter.Root(), grid.columns[static_cast<size_t>(grid.groesse)].get(), fokGreater, Variant(0), "");
    filter.SetActive(true);
  };
  struct Step {
    const char* name;
    std::function<void(TFileGrid&)> change;
  };
  const Step steps[] = {
      {"sorted up, all records", [](TFileGrid& grid) { grid.ChangeSortOrder(grid.datei, soAscending); }},
      {"filtered", filter_small_sizes_out},
      {"turned down", [](TFileGrid& grid) { grid.ChangeSortOrder(grid.datei, soDescending); }},
      {"turned up", [](TFileGrid& grid) { grid.ChangeSortOrder(grid.datei, soAscending); }},
      {"grouped by Datei", [](TFileGrid& grid) { grid.Groups().ChangeGroupIndex(grid.datei, 0); }},
      {"grouped, turned down", [](TFileGrid& grid) { grid.ChangeSortOrder(grid.datei, soDescending); }},
      {"unfiltered", [](TFileGrid& grid) { grid.Filter().SetActive(false); }},
      {"ungrouped, turned up",
       [](TFileGrid& grid) {
         grid.Groups().ClearGrouping();
         grid.ChangeSortOrder(grid.datei, soAscending);
       }},
      {"filtered again, turned down",
       [filter_small_sizes_out](TFileGrid& grid) {
         filter_small_sizes_out(grid);
         grid.ChangeSortOrder(grid.datei, soDescending);
       }},
  };
  for (const TlxValueTypeClass type :
       {lxValueTypeClass<TlxStringValueType>(), lxValueTypeClass<TlxWideStringValueType>()}) {
    const bool wide = type == lxValueTypeClass<TlxWideStringValueType>();
    for (const Shape& shape : kShapes) {
      TGridPair grids(shape, type, 300);
      for (const Step& step : steps) {
        grids.ChangeBoth([&step](TFileGrid& grid) {
          step.change(grid);
          grid.Groups().FullExpand();
        });
        EXPECT_EQ(Rows(grids.ranked), Rows(grids.pairwise))
            << shape.name << ", " << step.name << (wide ? ", wide" : "");
      }
    }
  }
}

// A grid of its own over the grid's present values: nothing kept from an
// earlier sort.
std::unique_ptr<TFileGrid> FreshCopyOf(TFileGrid& grid) {
  auto fresh = std::make_unique<TFileGrid>();
  fresh->SetItemValueTypeClass(fresh->datei, grid.GetItemValueTypeClass(grid.datei));
  std::vector<std::vector<Variant>> rows;
  for (int32_t record = 0; record < grid.GetRecordCount(); ++record)
    rows.push_back({grid.GetValue(record, grid.datei), grid.GetValue(record, grid.groesse)});
  fresh->AddRows(rows);
  return fresh;
}

struct StorageWrite {
  const char* name;
  std::function<void(TFileGrid& grid, TlxDataStorage& storage, TlxValueDef& def)> write;
};

// Every way a write reaches the storage, each changing the order of the
// texts; most keep the record count, so that only the storage's
// generation tells the kept ranks that they no longer hold.
const StorageWrite kStorageWrites[] = {
    {"nothing written", [](TFileGrid&, TlxDataStorage&, TlxValueDef&) {}},
    {"a value stored", [](TFileGrid&, TlxDataStorage& s, TlxValueDef& def) { s.StoreValue(17, def, Variant("0000")); }},
    {"a null stored", [](TFileGrid&, TlxDataStorage& s, TlxValueDef& def) { s.StoreValue(40, def, Variant::Null()); }},
    {"two values swapped",
     [](TFileGrid&, TlxDataStorage& s, TlxValueDef& def) {
       const Variant first = s.ValueOf(10, def);
       s.StoreValue(10, def, s.ValueOf(20, def));
       s.StoreValue(20, def, first);
     }},
    {"a record filled by a reader",
     [](TFileGrid&, TlxDataStorage& s, TlxValueDef&) {
       storage_writes::TConstantReader reader(Variant("0000"), Variant(1));
       s.FillRecordFromReader(33, reader);
     }},
    {"a record loaded over another",
     [](TFileGrid&, TlxDataStorage& s, TlxValueDef&) {
       TMemoryStream stream;
       s.SaveRecord(250, stream);
       stream.SetPosition(0);
       s.LoadRecord(5, stream);
     }},
    {"every record reloaded",
     [](TFileGrid&, TlxDataStorage& s, TlxValueDef&) {
       TMemoryStream stream;
       storage_writes::SaveRecordsReversed(s, stream);
       s.LoadRecords(s.RecordCount(), stream);
     }},
    {"the values dropped", [](TFileGrid&, TlxDataStorage& s, TlxValueDef&) { s.DropRecords(false); }},
    {"the def no longer stored", [](TFileGrid&, TlxDataStorage&, TlxValueDef& def) { def.SetStored(false); }},
    {"the def keeping texts", [](TFileGrid&, TlxDataStorage&, TlxValueDef& def) { def.SetTextStored(true); }},
    {"only stored values kept", [](TFileGrid&, TlxDataStorage& s, TlxValueDef&) { s.SetOnlyStoredValues(true); }},
    {"record IDs switched on", [](TFileGrid&, TlxDataStorage& s, TlxValueDef&) { s.SetUsesRecordIds(true); }},
    {"the column's type changed and back",
     [](TFileGrid& grid, TlxDataStorage&, TlxValueDef& def) {
       const TlxValueTypeClass type = def.ValueTypeClass();
       grid.SetItemValueTypeClass(grid.datei, lxValueTypeClass<TlxIntegerValueType>());
       grid.SetItemValueTypeClass(grid.datei, type);
     }},
    {"a record inserted and the last deleted",
     [](TFileGrid& grid, TlxDataStorage&, TlxValueDef&) {
       grid.SetValue(grid.InsertRecord(0), grid.datei, Variant("0000"));
       grid.DeleteRecord(grid.GetRecordCount() - 1);
     }},
    {"the first record deleted and one appended",
     [](TFileGrid& grid, TlxDataStorage&, TlxValueDef&) {
       grid.DeleteRecord(0);
       grid.SetValue(grid.AppendRecord(), grid.datei, Variant("Rechnung 1500"));
     }},
    {"the storage reloaded through the controller",
     [](TFileGrid& grid, TlxDataStorage&, TlxValueDef& def) {
       TFileGrid other;
       other.SetItemValueTypeClass(other.datei, def.ValueTypeClass());
       std::vector<std::vector<Variant>> rows;
       for (int32_t record = grid.GetRecordCount() - 1; record >= 0; --record)
         rows.push_back({grid.GetValue(record, grid.datei), grid.GetValue(record, grid.groesse)});
       other.AddRows(rows);
       TMemoryStream stream;
       other.SaveStorageToStream(stream);
       stream.SetPosition(0);
       grid.LoadStorageFromStream(stream);
     }},
};

// Between two clicks on the header the storage is written through one of
// its paths; the second click must order the texts as a grid that kept
// nothing does.
TEST(DataControllerTextRanksTest, TheKeptRanksFollowEveryWriteToTheStorage) {
  for (const TlxValueTypeClass type :
       {lxValueTypeClass<TlxStringValueType>(), lxValueTypeClass<TlxWideStringValueType>()}) {
    const bool wide = type == lxValueTypeClass<TlxWideStringValueType>();
    for (const StorageWrite& write : kStorageWrites) {
      TGridPair grids(kShapes[0], type, 300);
      TFileGrid& grid = grids.ranked;
      grid.ChangeSortOrder(grid.datei, soAscending);
      write.write(grid, grid.DataStorage(), *grid.ItemField(grid.datei)->ValueDef());
      grid.ChangeSortOrder(grid.datei, soDescending);
      std::unique_ptr<TFileGrid> fresh = FreshCopyOf(grid);
      fresh->ChangeSortOrder(fresh->datei, soDescending);
      EXPECT_EQ(grid.RecordOrder(), fresh->RecordOrder()) << write.name << (wide ? ", wide" : "");
      EXPECT_EQ(grid.Column(grid.datei), fresh->Column(fresh->datei)) << write.name << (wide ? ", wide" : "");
    }
  }
}

}  // namespace data_controller_text_ranks_test
