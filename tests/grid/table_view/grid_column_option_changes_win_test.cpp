// A column's or the view's switch turned off while the user works in the
// shown grid: the open editor of a column that may no longer be edited
// goes without writing what was typed, and a search running in a column
// that may no longer be searched ends, so that the keys that follow are
// not taken for it. A switch of another column leaves both alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grid/record_view/grid_editing_controller_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "tests/grid/table_view/grid_real_input_win.h"

namespace grid_column_option_changes_win_test {

using grid_cell_typing::Settle;

class ColumnOptionChangesTest : public grid_real_input::RealInputGridTest {
 protected:
  void Configure() override {
    grid_real_input::RealInputGridTest::Configure();
    view_->OptionsData()->SetEditing(true);
    view_->OptionsSelection()->SetCellSelect(true);
  }
};

TEST_F(ColumnOptionChangesTest, EditingSwitchedOffClosesTheOpenEditorWithoutWritingItsText) {
  struct TCase {
    const char* what;
    std::function<void(bool)> switch_editing;
    bool closes;
  };
  const std::vector<TCase> cases = {
      {"the edited column's Editing", [this](bool on) { datei_->Options()->SetEditing(on); }, true},
      {"the view's Editing", [this](bool on) { view_->OptionsData()->SetEditing(on); }, true},
      {"another column's Editing", [this](bool on) { groesse_->Options()->SetEditing(on); }, false},
  };
  for (const TCase& each : cases) {
    SCOPED_TRACE(each.what);
    const std::string stored = FileOfRow(2);
    TypeIntoCell(datei_, 2, "neu.pdf");
    each.switch_editing(false);
    Settle();
    EXPECT_EQ(Editing()->IsEditing(), !each.closes);
    if (each.closes) {
      EXPECT_EQ(FileOfRow(2), stored);
      EXPECT_EQ(files_->datei->AsString(), stored);
    }
    // The editor that stayed open is given up before the next case.
    Editing()->HideEdit(false);
    each.switch_editing(true);
    Settle();
    EXPECT_FALSE(Editing()->IsEditing());
  }
}

TEST_F(ColumnOptionChangesTest, IncSearchSwitchedOffForTheSearchedColumnEndsTheSearch) {
  // Without editing a typed character searches instead of opening an editor.
  view_->OptionsData()->SetEditing(false);
  view_->OptionsBehavior()->SetIncSearch(true);
  for (bool searched_column : {true, false}) {
    SCOPED_TRACE(searched_column ? "the searched column" : "another column");
    TlxGridColumn* switched = searched_column ? datei_ : groesse_;
    ClickAt(CellPoint(datei_, 0));
    grid_real_input::InputText("C:\\f5");
    ASSERT_TRUE(Controller()->IsIncSearching());
    switched->Options()->SetIncSearch(false);
    Settle();
    EXPECT_EQ(Controller()->IsIncSearching(), !searched_column);
    // Backspace shortens a running search only; after the end it is no
    // longer the search's.
    grid_cell_typing::PressKey(VK_BACK);
    EXPECT_EQ(Controller()->IncSearchingText(), searched_column ? "" : "C:\\f");
    grid_cell_typing::PressKey(VK_ESCAPE);
    switched->Options()->SetIncSearch(true);
    EXPECT_FALSE(Controller()->IsIncSearching());
  }
}

}  // namespace grid_column_option_changes_win_test
