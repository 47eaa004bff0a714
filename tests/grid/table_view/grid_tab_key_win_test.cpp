// The Tab key, pressed by real input on the grid's site with no cell being
// edited: while OptionsBehavior.FocusCellOnTab is on, Tab and Shift+Tab move
// the focused cell and the focus stays in the grid, but for Tab on the
// row's last cell; off, Tab goes on to the next control of the form.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "grid/record_view/table_options_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "tests/grid/grid_cell_typing_win.h"
#include "tests/grid/grid_view_form_win.h"

namespace grid_tab_key_win_test {

using grid_cell_typing::PressKey;

class TabKeyTest : public grid_cell_typing::CellTypingGridTest {
 protected:
  int RowCount() const override { return 4; }
  void Configure() override {
    view_->OptionsSelection()->SetCellSelect(true);
    next_ = grid_view_form::AddEdit(form_, {10, 340, 200, 24});
  }

  TEdit* next_ = nullptr;
};

TEST_F(TabKeyTest, TabMovesTheFocusedCellWhileTheOptionIsOnAndLeavesTheGridWhenOff) {
  struct TCase {
    const char* what;
    bool focus_cell_on_tab;
    bool shift;
    TlxGridColumn* focused_before;
    TlxGridColumn* focused_after;
    bool site_keeps_focus;
  };
  const std::vector<TCase> cases = {
      {"on: Tab goes to the next cell", true, false, datei_, groesse_, true},
      {"on: Shift+Tab goes back a cell", true, true, datei_, nr_, true},
      {"on: Tab from the row's last cell leaves the grid", true, false, datum_, datum_, false},
      {"off: Tab leaves the grid", false, false, datei_, datei_, false},
  };
  for (const TCase& each : cases) {
    SCOPED_TRACE(each.what);
    view_->OptionsBehavior()->SetFocusCellOnTab(each.focus_cell_on_tab);
    FocusSite();
    Controller()->SetFocusedRecordIndex(1);
    Controller()->SetFocusedItem(each.focused_before);
    ASSERT_TRUE(site_->Focused());

    PressKey(VK_TAB, each.shift);
    EXPECT_EQ(view_->FocusedItem(), each.focused_after);
    EXPECT_EQ(Controller()->FocusedRecordIndex(), 1);
    EXPECT_EQ(site_->Focused(), each.site_keeps_focus);
    EXPECT_EQ(GetFocus() == next_->Handle(), !each.site_keeps_focus);
  }
}

}  // namespace grid_tab_key_win_test
