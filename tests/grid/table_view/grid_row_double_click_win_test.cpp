// A double click, as real input taken by the application's loop, on a row
// that expands: a master row opens and closes its details while the view's
// ExpandMasterRowOnDblClick is on (the default) and stays as it is when it
// is off; a group row opens and closes always.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_master_rows_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "tests/grid/grid_cell_typing_win.h"
#include "tests/grid/grid_pages_detail_fixture_win.h"
#include "tests/grid/grid_pages_detail_win.h"
#include "tests/support/input.h"

namespace grid_row_double_click_win_test {

using grid_cell_typing::Settle;

// A point on row `row` of `view`, on its cells (right of the expand button
// and the level indents) and not on a detail.
template <class Fixture>
std::optional<TPoint> RowPoint(Fixture& fixture, TlxCustomGridView* view, int32_t row) {
  return fixture.FindPoint([view, row](TlxCustomGridHitTest* hit_test) {
    auto* record = dynamic_cast<TlxGridRecordHitTest*>(hit_test);
    return record != nullptr && record->GridView == view && record->GridRecordIndex == row && record->Pos.X > 120 &&
           dynamic_cast<TlxGridExpandButtonHitTest*>(hit_test) == nullptr &&
           dynamic_cast<TlxGridRowIndicatorHitTest*>(hit_test) == nullptr &&
           dynamic_cast<TlxGridRowSizingEdgeHitTest*>(hit_test) == nullptr;
  });
}

template <class Fixture>
void DoubleClickRow(Fixture& fixture, TlxCustomGridView* view, int32_t row) {
  const std::optional<TPoint> point = RowPoint(fixture, view, row);
  ASSERT_TRUE(point.has_value()) << "row " << row << " is shown";
  test_support::InputDoubleClick(fixture.Site()->Handle(), POINT{point->X, point->Y + 2});
  Settle();
  test_support::InputMouseAt(POINT{5, 5});
  Settle();
}

// Three files as master rows, a page for each of the first two.
class MasterDoubleClickTest : public grid_pages_detail::PagesDetailGridFixture {
 public:
  using FileListGridFixture::FindPoint;
  TlxGridSite* Site() const { return site_; }

 protected:
  void BuildView() override {
    AddNumberedFilesMaster(3);
    pages_ = std::make_unique<db_test::TFileList>();
    for (int32_t file : {1, 2})
      pages_->Add("Seite von " + std::to_string(file), 1, EncodeDate(2024, 1, 1), file);
    pages_->cds->First();
    grid_pages_detail::AddPagesLevel(form_, grid_, level_, pages_->source);
  }

  TlxGridMasterDataRow* MasterRow(int32_t row) const { return grid_pages_detail::MasterRow(*view_, row); }
};

TEST_F(MasterDoubleClickTest, ADoubleClickTogglesAMasterRowOnlyWithExpandMasterRowOnDblClick) {
  ASSERT_TRUE(view_->OptionsBehavior()->ExpandMasterRowOnDblClick()) << "on by default";
  for (bool expands : {true, false}) {
    SCOPED_TRACE(expands ? "on" : "off");
    view_->OptionsBehavior()->SetExpandMasterRowOnDblClick(expands);
    Settle();
    ASSERT_NE(MasterRow(0), nullptr);
    ASSERT_FALSE(MasterRow(0)->Expanded());
    EXPECT_EQ(MasterRow(0)->ExpandsOnDblClick(), expands);
    DoubleClickRow(*this, view_, 0);
    ASSERT_NE(MasterRow(0), nullptr);
    EXPECT_EQ(MasterRow(0)->Expanded(), expands) << "the first double click";
    EXPECT_EQ(view_->DataController()->FocusedRowIndex(), 0) << "the clicked row is focused";
    ASSERT_NE(MasterRow(1), nullptr);
    EXPECT_FALSE(MasterRow(1)->Expanded()) << "only the clicked row";
    DoubleClickRow(*this, view_, 0);
    ASSERT_NE(MasterRow(0), nullptr);
    EXPECT_FALSE(MasterRow(0)->Expanded()) << "the second double click";
  }
}

// Files on two days, grouped by the day: two group rows, collapsed.
class GroupDoubleClickTest : public grid_file_list_form::FileListGridFixture {
 public:
  using FileListGridFixture::FindPoint;
  TlxGridSite* Site() const { return site_; }

 protected:
  void AddFiles() override {
    for (int i = 1; i <= 4; ++i)
      files_->Add("C:\\f" + std::to_string(i) + ".pdf", 100.0 * i, EncodeDate(2024, 1, i <= 2 ? 1 : 2), i);
  }
  void BuildView() override {
    AddFileListColumns(46, 300, 100, 140);
    view_->OptionsData()->SetEditing(false);
    view_->OptionsView()->SetGroupByBox(false);
    // Off for master rows; group rows do not ask it.
    view_->OptionsBehavior()->SetExpandMasterRowOnDblClick(false);
    datum_->SetGroupIndex(0);
  }
  void AfterShow() override {
    SetForegroundWindow(form_->Handle());
    Settle();
    Relayout();
    FocusSite();
  }

  TlxGridGroupRow* GroupRow(int32_t row) const {
    return dynamic_cast<TlxGridGroupRow*>(view_->ViewData()->Records(row));
  }
};

TEST_F(GroupDoubleClickTest, ADoubleClickTogglesAGroupRow) {
  ASSERT_EQ(view_->ViewData()->RecordCount(), 2) << "two collapsed groups";
  ASSERT_NE(GroupRow(0), nullptr);
  ASSERT_FALSE(GroupRow(0)->Expanded());
  DoubleClickRow(*this, view_, 0);
  ASSERT_NE(GroupRow(0), nullptr);
  EXPECT_TRUE(GroupRow(0)->Expanded());
  EXPECT_EQ(view_->ViewData()->RecordCount(), 4) << "the first group's two files show";
  DoubleClickRow(*this, view_, 0);
  ASSERT_NE(GroupRow(0), nullptr);
  EXPECT_FALSE(GroupRow(0)->Expanded());
  EXPECT_EQ(view_->ViewData()->RecordCount(), 2);
}

}  // namespace grid_row_double_click_win_test
