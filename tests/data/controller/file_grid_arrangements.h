#pragma once
// What the text sort tests share: a file grid that compares every pair
// through the controller (the reference the kept keys and ranks must
// match), the view's rows as text, and the sorts and groupings a user
// arrives at by header clicks and the group-by box.

#include <functional>
#include <string>
#include <vector>

#include "tests/data/data_controller_test_grid.h"

namespace data_controller_test {

// The reference: every comparison through the controller.
class TPairwiseFileGrid : public TFileGrid {
 public:
  bool ReadsStoredValuesDirectly() const override { return false; }
};

// The rows as level and record, in view order.
inline std::vector<std::string> RowsInViewOrder(TTestGrid& grid) {
  std::vector<std::string> rows;
  for (int32_t row = 0; row < grid.GetRowCount(); ++row) {
    const TlxRowInfo info = grid.GetRowInfo(row);
    rows.push_back(std::to_string(info.Level) + ":" + std::to_string(info.RecordIndex));
  }
  return rows;
}

struct Arrangement {
  std::string name;
  std::function<void(TFileGrid&)> apply;
};

inline const std::vector<Arrangement>& FileGridArrangements() {
  static const std::vector<Arrangement> arrangements = {
      {"Datei up", [](TFileGrid& grid) { grid.ChangeSortOrder(grid.datei, soAscending); }},
      {"Datei down", [](TFileGrid& grid) { grid.ChangeSortOrder(grid.datei, soDescending); }},
      {"Groesse, then Datei down",
       [](TFileGrid& grid) {
         grid.ChangeSortOrder(grid.groesse, soAscending);
         grid.ChangeSortOrder(grid.datei, soDescending);
       }},
      {"grouped by Datei", [](TFileGrid& grid) { grid.Groups().ChangeGroupIndex(grid.datei, 0); }},
      {"grouped by Groesse, sorted by Datei down",
       [](TFileGrid& grid) {
         grid.Groups().ChangeGroupIndex(grid.groesse, 0);
         grid.ChangeSortOrder(grid.datei, soDescending);
       }},
      {"grouped by Datei down, then Groesse",
       [](TFileGrid& grid) {
         grid.Groups().ChangeGroupIndex(grid.datei, 0);
         grid.ChangeSortOrder(grid.datei, soDescending);
         grid.Groups().ChangeGroupIndex(grid.groesse, 1);
       }},
  };
  return arrangements;
}

}  // namespace data_controller_test
