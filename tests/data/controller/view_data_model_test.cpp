/*
 * Runs reading, sorting, focus, selection, editing and deletion on a small grid through an
 * interface reference, then looks at the grid object itself for the outcome. Both names refer to
 * one object, so a change made through either is visible through the other at once. The fixture
 * gives each test its own four records and an empty log. Inside a test the steps build on each
 * other: counts, focus and selection carry over from one check to the next, so reordering them
 * changes the expected numbers.
 */
#include "data/controller/view_data_model.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/controller/data_controller.h"
#include "tests/data/data_controller_test_grid.h"

// A view holds its controller only as IlxViewDataModel: these tests read,
// order and edit the file list through that door alone and check that the
// controller's own state and notifications follow, and that a descendant's
// answers come through it.
namespace {

using data_controller_test::TFileGrid;

using Texts = std::vector<std::string>;
using Records = std::vector<int32_t>;

// A descendant with its own display texts and its own end of the rows, as
// the grid's controllers have.
class TShoutingGrid : public TFileGrid {
 public:
  std::string GetDisplayText(int32_t record_index, int32_t item_index) override {
    std::string text = TFileGrid::GetDisplayText(record_index, item_index);
    // The lambda takes an unsigned char because std::toupper is undefined for negative values
    // other than EOF, and a plain char can be negative for bytes outside ASCII.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
  }
  // Ignores the focused row entirely, so the answer changes only when a test sets the flag.
  bool IsEOF() const override { return at_source_end; }
  bool at_source_end = false;
};

class ViewDataModelTest : public testing::Test {
 protected:
  ViewDataModelTest() {
    // The names are deliberately out of order: by name the records run 1, 2, 0, 3, which differs
    // from the order of their indexes, so a sort that did nothing would be noticed.
    grid.AddRows({{"c", 3}, {"a", 1}, {"b", 2}, {"d", 4}});
    // Drops whatever loading the rows has logged, so later counts cover the test's own calls.
    grid.log.clear();
  }

  // Every row's text of one item, as a view paints them.
  Texts Painted(int32_t item) {
    // Goes through the row infos, so the texts come in view order, which differs from record order
    // once the grid is sorted.
    Texts texts;
    for (int32_t row = 0; row < model.GetRowCount(); ++row)
      texts.push_back(model.GetRowDisplayText(model.GetRowInfo(row), item));
    return texts;
  }

  // Has to be declared before the reference below, since members are initialised in declaration
  // order and the reference binds to this one.
  TShoutingGrid grid;
  IlxViewDataModel& model = grid;
};

TEST_F(ViewDataModelTest, RowsAndValuesReadThroughTheDoorAreTheControllers) {
  EXPECT_EQ(model.GetRowCount(), 4);
  EXPECT_EQ(model.GetRecordCount(), 4);
  EXPECT_EQ(VarToStr(model.GetValue(1, grid.datei)), "a");
  EXPECT_EQ(VarToStr(model.GetRowValue(model.GetRowInfo(3), grid.groesse)), "4");
  // The descendant's texts, not the base's.
  EXPECT_EQ(model.GetDisplayText(2, grid.datei), "B");
  EXPECT_EQ(Painted(grid.datei), (Texts{"C", "A", "B", "D"}));

  model.SetValue(3, grid.datei, Variant("e"));
  EXPECT_EQ(VarToStr(grid.GetValue(3, grid.datei)), "e");
  // A display text is kept beside the value, never in it; the controller
  // reports the change of that cell.
  grid.log.clear();
  model.SetDisplayText(0, grid.datei, "f");
  EXPECT_EQ(VarToStr(grid.GetValue(0, grid.datei)), "c");
  // Calling front on an empty vector is undefined, so the test has to stop here if nothing was
  // logged.
  ASSERT_FALSE(grid.log.empty());
  // The numbers are change kind, item index and record index; the item is 0 because this column
  // was added first.
  EXPECT_EQ(grid.log.front(), "data 0 0 0");
}

TEST_F(ViewDataModelTest, SortingThroughTheDoorOrdersTheRowsAndTellsTheControllersListeners) {
  model.ChangeSortOrder(grid.datei, soDescending);
  // Descending names are d, c, b, a, held by records 3, 0, 2 and 1.
  EXPECT_EQ(grid.RecordOrder(), (Records{3, 0, 2, 1}));
  EXPECT_EQ(model.GetItemSortOrder(grid.datei), soDescending);
  EXPECT_EQ(model.GetItemSortIndex(grid.datei), 0);
  EXPECT_EQ(model.GetSortingItemCount(), 1);
  EXPECT_EQ(std::count(grid.log.begin(), grid.log.end(), "OnSortingChanged"), 1);

  model.ChangeSortOrder(grid.groesse, soAscending);
  // The second column joins as the last sort key and is then moved to the front, which pushes the
  // name column to index 1. The sizes are all different, so the name key never decides: sizes 1,
  // 2, 3, 4 give records 1, 2, 0, 3.
  model.ChangeSortIndex(grid.groesse, 0);
  EXPECT_EQ(model.GetItemSortIndex(grid.groesse), 0);
  EXPECT_EQ(model.GetItemSortIndex(grid.datei), 1);
  EXPECT_EQ(grid.RecordOrder(), (Records{1, 2, 0, 3}));

  grid.log.clear();
  model.ClearSorting(false);
  EXPECT_EQ(model.GetSortingItemCount(), 0);
  EXPECT_EQ(model.GetItemSortOrder(grid.datei), soNone);
  // Two columns were sorted, yet clearing them counts as one change.
  EXPECT_EQ(std::count(grid.log.begin(), grid.log.end(), "OnSortingChanged"), 1);
  // Nothing left to clear: no change reported.
  grid.log.clear();
  model.ClearSorting(false);
  EXPECT_EQ(std::count(grid.log.begin(), grid.log.end(), "OnSortingChanged"), 0);
}

TEST_F(ViewDataModelTest, FocusAndSelectionThroughTheDoor) {
  ASSERT_TRUE(model.ChangeFocusedRowIndex(2));
  EXPECT_EQ(model.FocusedRowIndex(), 2);
  EXPECT_EQ(grid.FocusedRowIndex(), 2);
  EXPECT_EQ(model.FocusedRecordIndex(), 2);
  EXPECT_EQ(model.GetRowIndexByRecordIndex(3, false), 3);

  model.GotoFirst();
  EXPECT_EQ(model.FocusedRowIndex(), 0);
  EXPECT_TRUE(model.IsBOF());
  model.GotoNext();
  EXPECT_EQ(model.FocusedRowIndex(), 1);
  model.GotoLast();
  EXPECT_EQ(model.FocusedRowIndex(), 3);
  model.GotoPrev();
  EXPECT_EQ(model.FocusedRowIndex(), 2);
  // The descendant decides where the rows end.
  EXPECT_FALSE(model.IsEOF());
  // The focus is on row 2 of 4 here, so a true answer can only come from the override and not from
  // the focus position.
  grid.at_source_end = true;
  EXPECT_TRUE(model.IsEOF());

  grid.SetMultiSelect(true);
  EXPECT_TRUE(model.MultiSelect());
  model.SelectAll();
  EXPECT_EQ(model.GetSelectedCount(), 4);
  model.ChangeRowSelection(1, false);
  EXPECT_FALSE(model.IsRowSelected(1));
  EXPECT_EQ(model.GetSelectedCount(), 3);
  model.ClearSelection();
  EXPECT_EQ(model.GetSelectedCount(), 0);

  model.SetSelectionAnchor(1);
  EXPECT_TRUE(model.HasSelectionAnchor());
  // The selection was emptied above, so the range from anchor 1 to row 3 is all that is selected.
  model.SelectFromAnchor(3, false);
  std::vector<int32_t> selected;
  model.ForEachRow(true, [&](int32_t row, const TlxRowInfo&) { selected.push_back(row); });
  EXPECT_EQ(selected, (std::vector<int32_t>{1, 2, 3}));
  // The argument is a position among the selected rows, not a row index: position 0 holds row 1.
  EXPECT_EQ(model.GetSelectedRowIndex(0), 1);
}

TEST_F(ViewDataModelTest, AnEditThroughTheDoorIsStoredByPostAndDroppedByCancel) {
  ASSERT_TRUE(model.ChangeFocusedRowIndex(1));
  EXPECT_NE(model.GetEditOperations() & 4, 0);
  model.Edit();
  EXPECT_TRUE(model.IsEditing());
  EXPECT_NE(model.GetEditState() & dceEdit, 0);
  EXPECT_EQ(model.GetEditingOrFocusedRecordIndex(), 1);
  ASSERT_TRUE(model.StartItemEdit(grid.groesse));
  ASSERT_TRUE(model.SetEditingValue(grid.groesse, Variant(10)));
  // The pending value is read back before Post; the stored one is checked after it.
  EXPECT_EQ(VarToStr(model.GetEditingValue(grid.groesse)), "10");
  EXPECT_NE(model.GetEditState() & dceModified, 0);
  model.Post();
  EXPECT_FALSE(model.IsEditing());
  EXPECT_EQ(VarToStr(grid.GetValue(1, grid.groesse)), "10");

  // The second edit starts from the posted 10, so finding 10 again after Cancel shows that 99 was
  // dropped without undoing the earlier post.
  model.Edit();
  ASSERT_TRUE(model.SetEditingValue(grid.groesse, Variant(99)));
  model.Cancel();
  EXPECT_FALSE(model.IsEditing());
  EXPECT_EQ(VarToStr(grid.GetValue(1, grid.groesse)), "10");
}

TEST_F(ViewDataModelTest, AppendInsertAndDeleteThroughTheDoor) {
  model.Append();
  EXPECT_NE(model.GetEditState() & dceInsert, 0);
  ASSERT_TRUE(model.SetEditingValue(grid.datei, Variant("z")));
  model.Post();
  EXPECT_EQ(model.GetRecordCount(), 5);
  EXPECT_EQ(VarToStr(grid.GetValue(4, grid.datei)), "z");

  ASSERT_TRUE(model.ChangeFocusedRowIndex(0));
  model.Insert();
  ASSERT_TRUE(model.SetEditingValue(grid.datei, Variant("y")));
  model.PostIfEditing();
  EXPECT_FALSE(model.IsEditing());
  EXPECT_EQ(model.GetRecordCount(), 6);

  ASSERT_TRUE(model.ChangeFocusedRowIndex(0));
  // The text is copied before the delete, because row 0 shows another record afterwards. The names
  // in the list are all different, so finding this text in any remaining row would mean that the
  // wrong record went.
  const std::string first = VarToStr(model.GetRowValue(model.GetRowInfo(0), grid.datei));
  model.DeleteFocused();
  EXPECT_EQ(model.GetRecordCount(), 5);
  for (int32_t row = 0; row < model.GetRowCount(); ++row)
    EXPECT_NE(VarToStr(model.GetRowValue(model.GetRowInfo(row), grid.datei)), first);

  // Multi-select comes first so that the selection can span all five remaining rows; deleting it
  // leaves neither records nor rows.
  grid.SetMultiSelect(true);
  model.SelectAll();
  model.DeleteSelection();
  EXPECT_EQ(model.GetRecordCount(), 0);
  EXPECT_EQ(model.GetRowCount(), 0);
}

}  // namespace
