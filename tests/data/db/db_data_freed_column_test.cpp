// A dataset-bound view whose column goes, before or after its data source
// is set, shows what a view built without that column shows: the values of
// every other column, the rows a filter keeps and the summaries.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/summaries/data_summary.h"
#include "data/summaries/data_summary_items.h"
#include "tests/data/db/db_data_test_grid.h"

namespace db_data_freed_column_test {

using db_data_test::TTestDBGrid;
using Strings = std::vector<std::string>;

// What a user reads in a grid: every cell as text and as value, the rows a
// filter "Groesse > 1000" keeps and the footer sums.
struct TSeen {
  std::vector<Strings> texts;
  std::vector<Strings> values;
  Strings kept_files;
  std::string sum;
  std::string count;
};

void ExpectSame(const TSeen& seen, const TSeen& expected) {
  EXPECT_EQ(seen.texts, expected.texts);
  EXPECT_EQ(seen.values, expected.values);
  EXPECT_EQ(seen.kept_files, expected.kept_files);
  EXPECT_EQ(seen.sum, expected.sum);
  EXPECT_EQ(seen.count, expected.count);
}

int32_t ItemNamed(const TTestDBGrid& grid, const std::string& field_name) {
  for (int32_t i = 0; i < grid.GetItemCount(); ++i)
    if (static_cast<data_controller_test::TColumn*>(grid.GetItem(i))->name == field_name)
      return i;
  return -1;
}

TSeen Seen(TTestDBGrid& grid) {
  TSeen seen;
  for (int32_t item = 0; item < grid.GetItemCount(); ++item) {
    Strings texts;
    Strings values;
    for (int32_t row = 0; row < grid.GetRowCount(); ++row) {
      const int32_t record = grid.GetRowInfo(row).RecordIndex;
      texts.push_back(grid.GetDisplayText(record, item));
      values.push_back(VarToStr(grid.GetValue(record, item)));
    }
    seen.texts.push_back(texts);
    seen.values.push_back(values);
  }
  seen.sum = VarToStr(grid.Summary().GetFooterSummaryValue(0));
  seen.count = VarToStr(grid.Summary().GetFooterSummaryValue(1));
  {
    TlxFilterChangesScope changes(grid.Filter());
    grid.Filter().RemoveAllItems();
    grid.Filter().AddItem(nullptr, grid.GetItem(ItemNamed(grid, "Groesse")), fokGreater, Variant(1000), "1000");
    grid.Filter().SetActive(true);
  }
  const int32_t datei = ItemNamed(grid, "Datei");
  for (int32_t row = 0; row < grid.GetRowCount(); ++row)
    seen.kept_files.push_back(grid.GetDisplayText(grid.GetRowInfo(row).RecordIndex, datei));
  grid.Filter().SetActive(false);
  return seen;
}

// A grid of columns bound by field name, with a sum of "Groesse" and a
// count of "Datei" in its footer.
class TColumnsGrid {
 public:
  explicit TColumnsGrid(const Strings& field_names) {
    for (const std::string& name : field_names)
      grid.AddColumn(name);
    TlxDataFooterSummaryItems& footer = grid.Summary().FooterSummaryItems();
    footer.AddItem(grid.GetItem(ItemNamed(grid, "Groesse")), spFooter, skSum, "");
    footer.AddItem(grid.GetItem(ItemNamed(grid, "Datei")), spFooter, skCount, "");
  }

  // Frees the column, as deleting it in a view does.
  void Free(const std::string& field_name) {
    TObject* item = grid.GetItem(ItemNamed(grid, field_name));
    grid.RemoveItem(item);
    std::erase_if(grid.columns, [item](const auto& column) { return column.get() == item; });
  }

  TTestDBGrid grid;
};

class DBDataFreedColumnTest : public ::testing::Test {
 protected:
  // 300 files of 100, 200, ... bytes, one a day.
  DBDataFreedColumnTest() {
    for (int32_t i = 1; i <= 300; ++i)
      files.Add("C:\\f" + std::to_string(i) + ".pdf", 100.0 * i, EncodeDate(2024, 1, 1) + i, i);
  }

  // A grid built with just these columns, bound.
  TSeen SeenWithColumns(const Strings& field_names) {
    TColumnsGrid built(field_names);
    built.grid.SetDataSource(files.source);
    return Seen(built.grid);
  }

  db_test::TFileList files;
};

const Strings kFive = {"Datei", "Groesse", "Datum", "Sortkey", "Groesse"};
const Strings kWithoutDatum = {"Datei", "Groesse", "Sortkey", "Groesse"};

TEST_F(DBDataFreedColumnTest, AColumnFreedBeforeTheDataSourceIsSetTakesOnlyItself) {
  const TSeen expected = SeenWithColumns(kWithoutDatum);
  ASSERT_EQ(expected.texts[0][4], "C:\\f5.pdf");
  ASSERT_EQ(expected.kept_files.size(), 290u);

  TColumnsGrid freed(kFive);
  freed.Free("Datum");
  freed.grid.SetDataSource(files.source);
  ExpectSame(Seen(freed.grid), expected);
  freed.grid.SetDataSource(nullptr);
}

TEST_F(DBDataFreedColumnTest, AColumnFreedAfterTheDataSourceIsSetTakesOnlyItself) {
  const TSeen expected = SeenWithColumns(kWithoutDatum);
  TColumnsGrid freed(kFive);
  freed.grid.SetDataSource(files.source);
  freed.Free("Datum");
  ExpectSame(Seen(freed.grid), expected);
  // Bound anew, the columns left bind again.
  freed.grid.SetDataSource(nullptr);
  freed.grid.SetDataSource(files.source);
  ExpectSame(Seen(freed.grid), expected);
  freed.grid.SetDataSource(nullptr);
}

TEST_F(DBDataFreedColumnTest, AColumnAddedAfterAnotherWentBindsWithTheRest) {
  const TSeen expected = SeenWithColumns({"Datei", "Groesse", "Sortkey", "Groesse", "Datum"});
  for (const bool bind_first : {false, true}) {
    SCOPED_TRACE(bind_first ? "bound, freed, added" : "freed, added, bound");
    TColumnsGrid grid(kFive);
    if (bind_first)
      grid.grid.SetDataSource(files.source);
    grid.Free("Datum");
    grid.grid.AddColumn("Datum");
    if (!bind_first)
      grid.grid.SetDataSource(files.source);
    ExpectSame(Seen(grid.grid), expected);
    grid.grid.SetDataSource(nullptr);
  }
}

// Two columns go one after the other while nothing is bound.
TEST_F(DBDataFreedColumnTest, SeveralColumnsFreedBeforeBindingTakeOnlyThemselves) {
  TColumnsGrid freed({"Datei", "Groesse", "Datum", "Sortkey", "Datum"});
  freed.Free("Datum");
  freed.Free("Datum");
  freed.grid.SetDataSource(files.source);
  const TSeen seen = Seen(freed.grid);
  const TSeen expected = SeenWithColumns({"Datei", "Groesse", "Sortkey"});
  ExpectSame(seen, expected);
  freed.grid.SetDataSource(nullptr);
}

}  // namespace db_data_freed_column_test
