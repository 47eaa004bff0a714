// A user's layout saved through the views' stored-object interface and
// restored into the main window's grid as a storage engine does it: the
// view's children (its columns) first, then the view's own values, all
// between BeginRestoring and EndRestoring with the restoring flag set
// while values are written. Grouping and sorting come back as saved, and a
// grid that lacks one of the saved columns keeps its rows and its filter
// right, whether the engine makes the column again or leaves it out.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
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

// Columns named as a form names them: the stored names are the names.
class NamedColumnsRestoreTest : public grid_file_list_form::FileListGridTest {
 protected:
  void Configure() override {
    view_->SetStorageOptions(gsoFilter);
    nr_->SetName("ColNr");
    datei_->SetName("ColDatei");
    groesse_->SetName("ColGroesse");
    datum_->SetName("ColDatum");
  }
  TlxDataFilterCriteria& Filter() const { return view_->DataController()->Filter(); }
};

// A layout saved with a filter on the size, restored after the file name
// column went: the engine makes it again from its saved class or leaves it
// out; either way the filter names the size and keeps its rows.
TEST_F(NamedColumnsRestoreTest, AGridWithoutASavedColumnKeepsItsRowsAndFilter) {
  Filter().AddItem(&Filter().Root(), groesse_, fokGreaterEqual, Variant(1500.0), "1500");
  Filter().SetActive(true);
  test_support::PumpMessagesUntilIdle();
  const int32_t filtered_rows = Data()->GetRowCount();
  ASSERT_EQ(filtered_rows, 14);
  const SavedLayout layout = Save(*view_);

  for (const Missing missing : {Missing::kCreate, Missing::kLeaveOut}) {
    SCOPED_TRACE(missing == Missing::kCreate ? "made again" : "left out");
    Filter().RemoveAllItems();
    Filter().SetActive(false);
    if (datei_ != nullptr) {
      delete datei_;
      datei_ = nullptr;
    }
    test_support::PumpMessagesUntilIdle();
    ASSERT_EQ(Data()->GetRowCount(), 28);
    Restore(*view_, layout, missing);
    test_support::PumpMessagesUntilIdle();
    EXPECT_TRUE(Filter().Active());
    EXPECT_EQ(Data()->GetRowCount(), filtered_rows);
    // The saved places, a left-out column's place closed up.
    EXPECT_EQ(groesse_->Index(), missing == Missing::kCreate ? 2 : 1);
    EXPECT_EQ(view_->ColumnCount(), missing == Missing::kCreate ? 4 : 3);
    // A made column is dropped again for the next round.
    for (int32_t i = view_->ColumnCount() - 1; i >= 0; --i)
      if (TlxGridColumn* column = view_->Columns(i); column != nr_ && column != groesse_ && column != datum_)
        delete column;
  }
}

// A damaged layout that names the size column twice, the second time at
// the front: every column keeps one place of its own and the rows stay.
TEST_F(NamedColumnsRestoreTest, ALayoutNamingAColumnTwicePlacesItOnce) {
  SavedLayout layout = Save(*view_);
  SavedObject twice;
  for (const SavedObject& child : layout.children)
    if (child.name == "ColGroesse")
      twice = child;
  ASSERT_FALSE(twice.values.empty());
  for (auto& [name, value] : twice.values)
    if (name == "Index")
      value = Variant(0);
  layout.children.push_back(twice);

  Restore(*view_, layout, Missing::kCreate);
  test_support::PumpMessagesUntilIdle();
  ASSERT_EQ(view_->ColumnCount(), 4);
  std::vector<int32_t> places;
  for (TlxGridColumn* column : {nr_, datei_, groesse_, datum_})
    places.push_back(column->Index());
  std::sort(places.begin(), places.end());
  EXPECT_EQ(places, (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(Data()->GetRowCount(), 28);
}

}  // namespace table_view_restore_win_test
