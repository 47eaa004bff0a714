// Pages over rows of any height on a real grid: with cell auto height the
// file names run over 1 to 12 lines (and one over more lines than the view
// shows), and Page Up and Page Down, pressed as window messages, must show
// every record whole on the way through, keeping one row of the old page in
// view each time.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "editors/kinds/memo/memo_properties.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "platform/rtl/date_time.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/support/input.h"

namespace grid_table_controller_pages_win_test {

struct TLinesCase {
  const char* name;
  std::vector<int> lines;  // per file, top to bottom
};

// 48 files of 1 to 12 lines in a mixed order; the same with one file taller
// than the view.
std::vector<TLinesCase> LinesCases() {
  std::vector<int> mixed;
  for (int i = 0; i < 48; ++i)
    mixed.push_back(1 + (i * 5) % 12);
  std::vector<int> with_tall = mixed;
  with_tall[20] = 60;
  return {{"1 to 12 lines", mixed}, {"one row taller than the view", with_tall}};
}

class GridPagesTest : public grid_file_list_form::FileListGridFixture {
 protected:
  TBounds FormBounds() const override { return {40, 40, 700, 460}; }
  TBounds GridBounds() const override { return {10, 10, 620, 360}; }
  void ConfigureGrid() override { grid_->LookAndFeel().SetKind(lfFlat); }
  void BuildView() override {
    view_->OptionsView()->SetColumnAutoWidth(false);
    view_->OptionsView()->SetGroupByBox(false);
    view_->OptionsData()->SetEditing(false);
    view_->OptionsSelection()->SetCellSelect(false);
    nr_ = AddColumn("Nr.", "Sortkey", 46);
    datei_ = AddColumn("Datei", "Datei", 200);
    datei_->SetPropertiesClass(&TlxMemoProperties::kClass);
    view_->OptionsView()->SetCellAutoHeight(true);
  }
  void AfterShow() override {
    SetForegroundWindow(form_->Handle());
    Calculate();
    FocusSite();
  }

  void Fill(const std::vector<int>& lines) {
    int key = 1;
    for (int count : lines) {
      files_->Add(grid_file_list_form::FileTextOfLines(key, count), 100.0 * key,
                  EncodeDate(2024, 1, 1 + (key - 1) % 28), key);
      ++key;
    }
    Calculate();
  }

  int32_t Top() const { return Controller()->TopRecordIndex(); }
  // The records shown whole (a row taller than the view counts as shown
  // when it is the only one).
  int32_t Shown() const { return Rows()->VisibleCount; }
};

TEST_F(GridPagesTest, PageUpFromTheEndShowsEveryRecordAndKeepsTheOldTopInView) {
  for (const TLinesCase& lines_case : LinesCases()) {
    SCOPED_TRACE(lines_case.name);
    files_->cds->EmptyDataSet();
    Fill(lines_case.lines);
    const int32_t count = static_cast<int32_t>(lines_case.lines.size());
    ASSERT_EQ(Data()->GetRowCount(), count);
    test_support::SendKey(site_->Handle(), VK_END, false, true);
    Calculate();
    ASSERT_EQ(Controller()->FocusedRecordIndex(), count - 1);
    // The first press focuses the page's top row; each further one scrolls.
    Key(VK_PRIOR);
    std::set<int32_t> seen;
    for (int32_t step = 0; step < count && Top() > 0; ++step) {
      for (int32_t i = 0; i < Shown(); ++i)
        seen.insert(Top() + i);
      const int32_t old_top = Top();
      Key(VK_PRIOR);
      Calculate();
      ASSERT_LT(Top(), old_top) << "step " << step;
      // The old top stays on the page (as one of its last rows), unless a
      // row taller than the view is all the page holds.
      if (Shown() > 1) {
        EXPECT_GE(Top() + Shown() - 1, old_top) << "step " << step;
      } else {
        EXPECT_EQ(Top(), old_top - 1) << "step " << step;
      }
    }
    for (int32_t i = 0; i < Shown(); ++i)
      seen.insert(Top() + i);
    EXPECT_EQ(Top(), 0);
    EXPECT_EQ(static_cast<int32_t>(seen.size()), count);
  }
}

TEST_F(GridPagesTest, PageDownFromTheTopShowsEveryRecordAndKeepsTheOldLastRowInView) {
  for (const TLinesCase& lines_case : LinesCases()) {
    SCOPED_TRACE(lines_case.name);
    files_->cds->EmptyDataSet();
    Fill(lines_case.lines);
    const int32_t count = static_cast<int32_t>(lines_case.lines.size());
    test_support::SendKey(site_->Handle(), VK_HOME, false, true);
    Calculate();
    ASSERT_EQ(Top(), 0);
    // The first press focuses the page's last row; each further one scrolls.
    Key(VK_NEXT);
    std::set<int32_t> seen;
    for (int32_t step = 0; step < count && Top() + Shown() < count; ++step) {
      for (int32_t i = 0; i < Shown(); ++i)
        seen.insert(Top() + i);
      const int32_t old_last = Top() + Shown() - 1;
      const int32_t old_top = Top();
      Key(VK_NEXT);
      Calculate();
      ASSERT_GT(Top(), old_top) << "step " << step;
      if (old_last > old_top) {
        EXPECT_LE(Top(), old_last) << "step " << step;
      }
    }
    for (int32_t i = 0; i < Shown(); ++i)
      seen.insert(Top() + i);
    EXPECT_EQ(Top() + Shown(), count);
    EXPECT_EQ(static_cast<int32_t>(seen.size()), count);
  }
}

}  // namespace grid_table_controller_pages_win_test
