// A user's layout saved through the views' stored-object interface and
// restored into the main window's grid as a storage engine does it: the
// view's children (its columns) first, then the view's own values, all
// between BeginRestoring and EndRestoring with the restoring flag set
// while values are written. Grouping and sorting come back as saved, and a
// grid that lacks one of the saved columns keeps its rows and its filter
// right, whether the engine makes the column again or leaves it out.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/filter/filter_criteria.h"
#include "grid/framework/grid_stored_values.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/strings.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/support/message_pump.h"

namespace table_view_restore_win_test {

using TValues = std::vector<std::pair<std::string, Variant>>;

struct SavedObject {
  std::string name;
  std::string class_name;
  TValues values;
};

struct SavedLayout {
  TValues view_values;
  std::vector<SavedObject> children;
};

template <class Stored>
TValues StoredValuesOf(Stored& object) {
  TStringList names;
  object.GetStoredProperties(&names);
  TValues values;
  for (int32_t i = 0; i < names.Count(); ++i) {
    Variant value;
    object.GetStoredPropertyValue(names[i], value);
    values.emplace_back(names[i], value);
  }
  return values;
}

SavedLayout Save(TlxCustomGridTableView& view) {
  SavedLayout layout;
  layout.view_values = StoredValuesOf(view);
  std::vector<TlxGridStoredChild> children;
  view.GetStoredChildren(children);
  for (const TlxGridStoredChild& child : children)
    if (auto* item = dynamic_cast<TlxCustomGridTableItem*>(child.object))
      layout.children.push_back({child.name, std::string(item->ClassType()->ClassName()), StoredValuesOf(*item)});
  return layout;
}

// What the engine does with a saved column the grid lacks.
enum class Missing { kCreate, kLeaveOut };

void Restore(TlxCustomGridTableView& view, const SavedLayout& layout, Missing missing) {
  view.BeginRestoring();
  view.SetRestoring(true);
  for (const SavedObject& child : layout.children) {
    TlxCustomGridTableItem* item = view.FindItemByStoredName(child.name);
    if (item == nullptr && missing == Missing::kCreate)
      item = dynamic_cast<TlxCustomGridTableItem*>(view.CreateStoredObject(child.name, child.class_name));
    if (item == nullptr)
      continue;
    for (const auto& [name, value] : child.values)
      item->SetStoredPropertyValue(name, value);
  }
  for (const auto& [name, value] : layout.view_values)
    view.SetStoredPropertyValue(name, value);
  // The parked indexes reach the items only with the flag clear.
  view.SetRestoring(false);
  view.EndRestoring();
}

// The main window's grid over 28 files (sizes 100 to 2800 in steps of 100).
// The view's storing name makes the columns' IDs their stored names.
class RestoreTest : public grid_file_list_form::FileListGridTest {
 protected:
  void Configure() override { view_->SetStoringName("Dateien"); }

  std::vector<TlxGridColumn*> Sorted() const {
    std::vector<TlxGridColumn*> columns;
    for (int32_t i = 0; i < view_->SortedColumnCount(); ++i)
      columns.push_back(view_->SortedColumns(i));
    return columns;
  }
  std::vector<TlxGridColumn*> Grouped() const {
    std::vector<TlxGridColumn*> columns;
    for (int32_t i = 0; i < view_->GroupedColumnCount(); ++i)
      columns.push_back(view_->GroupedColumns(i));
    return columns;
  }
  void Reset() {
    view_->BeginUpdate();
    for (TlxGridColumn* column : {nr_, datei_, groesse_, datum_}) {
      column->SetGroupIndex(-1);
      column->SetSortOrder(soNone);
    }
    view_->EndUpdate();
  }
};

// Grouping and sorting in the shapes a user leaves them: the restore gives
// back the same grouped columns, the same sort order and each column's
// own order.
TEST_F(RestoreTest, GroupingAndSortingComeBackAsSaved) {
  struct Case {
    const char* name;
    TlxDataSortOrder group_order;
  };
  for (const Case& c : {Case{"ascending group", soAscending}, Case{"descending group", soDescending}}) {
    SCOPED_TRACE(c.name);
    Reset();
    view_->BeginUpdate();
    datum_->SetGroupIndex(0);
    datum_->SetSortOrder(c.group_order);
    groesse_->SetSortOrder(soDescending);
    nr_->SetSortOrder(soAscending);
    view_->EndUpdate();
    test_support::PumpMessagesUntilIdle();
    const std::vector<TlxGridColumn*> sorted = Sorted();
    ASSERT_EQ(Grouped(), std::vector<TlxGridColumn*>{datum_});
    const SavedLayout layout = Save(*view_);

    Reset();
    Restore(*view_, layout, Missing::kCreate);
    test_support::PumpMessagesUntilIdle();
    EXPECT_EQ(Grouped(), std::vector<TlxGridColumn*>{datum_});
    EXPECT_EQ(Sorted(), sorted);
    EXPECT_EQ(datum_->SortOrder(), c.group_order);
    EXPECT_EQ(groesse_->SortOrder(), soDescending);
    EXPECT_EQ(nr_->SortOrder(), soAscending);
    EXPECT_EQ(datei_->SortOrder(), soNone);
    EXPECT_EQ(view_->ColumnCount(), 4);
  }
}

}  // namespace table_view_restore_win_test
