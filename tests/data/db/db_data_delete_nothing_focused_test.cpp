// DeleteFocused with no focused row deletes nothing and raises nothing,
// however the focus came to be on no row: there is nothing to delete. The
// dataset keeps every record and its cursor.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/data/db/db_data_test_grid.h"

namespace {

using db_data_test::TFileListGrid;
using Keys = std::vector<int32_t>;

struct TNoFocusedRow {
  const char* what;
  std::function<void(TFileListGrid&)> make;
};

const TNoFocusedRow kNoFocusedRows[] = {
    {"the grid filtered to nothing",
     [](TFileListGrid& fixture) {
       fixture.grid.SetOnFilterRecord([](TlxCustomDataController*, int32_t, bool& accept) { accept = false; });
     }},
    {"the focus taken off the rows", [](TFileListGrid& fixture) { fixture.grid.SetFocusedRowIndex(-1); }},
};

TEST(DBDataDeleteNothingFocusedTest, DeleteFocusedWithNoFocusedRowDoesNothing) {
  for (const bool keyed : {true, false}) {
    for (const TNoFocusedRow& way : kNoFocusedRows) {
      SCOPED_TRACE(std::string(way.what) + (keyed ? ", keyed" : ", by moves"));
      TFileListGrid fixture;
      fixture.files.AddRows(4);
      if (keyed)
        fixture.grid.SetKeyFieldNames("Sortkey");
      fixture.Bind();
      fixture.grid.ChangeFocusedRecordIndex(2);
      way.make(fixture);
      ASSERT_EQ(fixture.grid.FocusedRowIndex(), -1);
      const int32_t cursor = fixture.CursorKey();

      EXPECT_NO_THROW(fixture.grid.DeleteFocused());

      EXPECT_EQ(fixture.CursorKey(), cursor) << "the cursor stays";
      EXPECT_EQ(fixture.files.Keys(), (Keys{1, 2, 3, 4})) << "no record deleted";
    }
  }
}

}  // namespace
