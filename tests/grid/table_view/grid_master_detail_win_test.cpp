// A master-detail grid as a caller builds it: files as master rows and their
// pages as details, tied by "Sortkey", with the detail's view keyed by its
// own field or not. Expanded rows show their pages, take the focus by the
// arrow keys (the window focus and the selection colour follow) and keep
// their places on the screen when rows above or below them expand.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/db/db_data_controller.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_master_rows_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/grid/grid_pages_detail_fixture_win.h"
#include "tests/grid/grid_pages_detail_win.h"
#include "tests/grid/grid_row_selection_win.h"
#include "tests/platform/db/file_list.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace grid_master_detail_win_test {

// How the detail level's view is keyed.
struct DetailKeys {
  const char* name;
  std::string key_field_names;
};

void PrintTo(const DetailKeys& keys, std::ostream* out) { *out << keys.name; }

class MasterDetailTest : public grid_pages_detail::PagesDetailGridFixture {
 protected:
  TBounds FormBounds() const override { return {40, 40, 700, 460}; }
  TBounds GridBounds() const override { return {10, 10, 620, 400}; }

  virtual int FileCount() const { return 3; }
  virtual std::string DetailKeyFieldNames() const { return {}; }

  void BuildView() override {
    AddNumberedFiles(FileCount());
    files_->cds->First();
    AddFileListColumns(46, 300, 100, 140);
    view_->OptionsData()->SetEditing(false);
    view_->OptionsData()->SetInserting(false);
    view_->OptionsData()->SetAppending(false);
    view_->DataController()->SetKeyFieldNames("Sortkey");
    // Pages of file 1: "a" and "b"; of file 2: "c"; of file 3: "d" to "h".
    pages_ = std::make_unique<db_test::TFileList>();
    for (const char* page : {"a", "b"})
      pages_->Add(page, 1, EncodeDate(2024, 1, 1), 1);
    pages_->Add("c", 1, EncodeDate(2024, 1, 1), 2);
    for (const char* page : {"d", "e", "f", "g", "h"})
      pages_->Add(page, 1, EncodeDate(2024, 1, 1), 3);
    pages_->cds->First();
    // Two detail levels of the same shape: the first is the one shown.
    pattern_ = AddPagesLevel("Seiten");
    AddPagesLevel("Kopien");
  }

  TlxGridDBTableView* AddPagesLevel(const std::string& caption) {
    TlxGridDBTableView* pattern = grid_pages_detail::AddPagesLevel(form_, grid_, level_, pages_->source, caption);
    pattern->DataController()->SetKeyFieldNames(DetailKeyFieldNames());
    return pattern;
  }

  // A key pressed and released where the keyboard goes: to the window that
  // has the focus (sent, so that no other input on the desktop interferes).
  // A window of another program that took the activation gives it back
  // first: the form gives the focus back to the control that had it.
  void Press(UINT key) {
    if (GetForegroundWindow() != form_->Handle()) {
      SetForegroundWindow(form_->Handle());
      test_support::PumpMessagesUntilIdle();
    }
    HWND focus = GetFocus();
    ASSERT_NE(focus, nullptr);
    SendMessageW(focus, WM_KEYDOWN, key, 1);
    SendMessageW(focus, WM_KEYUP, key, 0xC0000001);
    test_support::PumpMessagesUntilIdle();
  }

  TlxGridMasterDataRow* MasterRow(int32_t row) const { return grid_pages_detail::MasterRow(*view_, row); }
  // The detail view shown in master row `row`; null when it has none.
  TlxGridTableView* DetailOf(int32_t row) const { return grid_pages_detail::DetailOf(*view_, row); }

  // The master row's layout; null when it is not laid out.
  TlxGridMasterDataRowViewInfo* RowLayout(int32_t row) const {
    TlxGridRowsViewInfo* rows = Rows();
    return dynamic_cast<TlxGridMasterDataRowViewInfo*>(rows->ExistingItem(rows->ItemIndexOf(row)));
  }

  // The page texts a detail view's rows show, top to bottom.
  static std::vector<std::string> ShownPages(TlxGridTableView& detail) {
    std::vector<std::string> pages;
    auto* layout = static_cast<TlxGridTableViewInfo*>(detail.ViewInfo());
    TlxGridRowsViewInfo* rows = layout->RowsViewInfo();
    for (int32_t i = 0; i < rows->Count(); ++i) {
      auto* row = dynamic_cast<TlxGridDataRowViewInfo*>(rows->ExistingItem(i));
      if (row == nullptr)
        continue;
      TlxGridTableDataCellViewInfo* cell = row->GetCellViewInfoByItem(detail.Columns(0));
      if (cell == nullptr)
        continue;
      std::string text;
      cell->GetText(text);
      pages.push_back(text);
    }
    return pages;
  }

  // Where the focus is: the focused view and its focused row.
  struct Focus {
    TlxCustomGridView* view;
    int32_t row;
    bool operator==(const Focus&) const = default;
  };
  // Names the view for a failure message: the master, a detail of the
  // level, or another view.
  std::string Name(TlxCustomGridView* view) const {
    if (view == nullptr)
      return "none";
    if (view == view_)
      return "master";
    return "detail of " + (view->Level() != nullptr ? view->Level()->Caption() : std::string("?")) + " for record " +
           std::to_string(view->MasterRecordIndex());
  }
  std::string Describe(const Focus& focus) const { return Name(focus.view) + " row " + std::to_string(focus.row); }

  Focus FocusNow() const {
    TlxCustomGridView* focused = grid_->FocusedView();
    return {focused, focused != nullptr ? focused->DataController()->FocusedRowIndex() : -2};
  }

  // The window focus is on `control`: while the form is the active window
  // the system's focus, else (another program took the activation) the
  // control the form gives it back to.
  bool WindowFocusOn(TWinControl* control) const {
    if (control == nullptr)
      return false;
    if (GetForegroundWindow() == form_->Handle())
      return GetFocus() == control->Handle();
    return form_->ActiveControl() == control;
  }
  bool WindowFocusOnFocusedView() const {
    return grid_->FocusedView() != nullptr && WindowFocusOn(grid_->FocusedView()->Site());
  }

  TlxGridDBTableView* pattern_ = nullptr;
};

class KeyedOrNotDetailTest : public MasterDetailTest, public ::testing::WithParamInterface<DetailKeys> {
 protected:
  std::string DetailKeyFieldNames() const override { return GetParam().key_field_names; }
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyedOrNotDetailTest,
                         ::testing::Values(DetailKeys{"unkeyed", ""}, DetailKeys{"keyed by its page", "Datei"},
                                           DetailKeys{"keyed by its file", "Sortkey"},
                                           DetailKeys{"keyed by file and page", "Sortkey;Datei"}),
                         [](const ::testing::TestParamInfo<DetailKeys>& param_info) {
                           std::string name;
                           for (const char ch : std::string(param_info.param.name))
                             if (std::isalnum(static_cast<unsigned char>(ch)))
                               name += ch;
                           return name;
                         });

// Each expanded master row shows exactly its own pages, read from the
// detail's items, whatever the detail is keyed by.
TEST_P(KeyedOrNotDetailTest, ExpandedRowsShowTheirPages) {
  const std::vector<std::vector<std::string>> pages_of = {{"a", "b"}, {"c"}};
  for (int32_t row = 0; row < 2; ++row) {
    SCOPED_TRACE("master row " + std::to_string(row));
    if (row > 0)
      MasterRow(row - 1)->Collapse(false);
    MasterRow(row)->Expand(false);
    MasterRow(row)->SetActiveDetailIndex(0);
    Relayout();
    // Clones came and went with the master's data: the patterns keep
    // their columns.
    ASSERT_EQ(pattern_->ItemCount(), 1);
    ASSERT_EQ(pattern_->DataController()->GetItemCount(), 1);
    TlxGridTableView* detail = DetailOf(row);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->PatternGridView(), pattern_);
    TlxCustomDataController* data = detail->DataController();
    ASSERT_EQ(detail->ItemCount(), 1);
    ASSERT_EQ(data->GetItemCount(), detail->ItemCount()) << "the detail's data holds an item per column";
    ASSERT_EQ(data->GetRowCount(), static_cast<int32_t>(pages_of[row].size()));
    for (int32_t i = 0; i < data->GetRowCount(); ++i)
      EXPECT_EQ(data->GetDisplayText(data->GetRowInfo(i).RecordIndex, 0), pages_of[row][i]);
    Repaint();
    EXPECT_EQ(ShownPages(*detail), pages_of[row]);
  }
}

// The arrow keys go into the expanded detail and out of it; the window
// focus follows the focused view, and its focused row is the one drawn in
// the selection colour.
TEST_P(KeyedOrNotDetailTest, ArrowKeysFocusTheDetailsRowsOnScreen) {
  MasterRow(0)->Expand(false);
  MasterRow(0)->SetActiveDetailIndex(0);
  Relayout();
  TlxGridTableView* detail = DetailOf(0);
  ASSERT_NE(detail, nullptr);
  SetForegroundWindow(form_->Handle());
  SetActiveWindow(form_->Handle());
  FocusSite();
  ASSERT_TRUE(WindowFocusOn(site_));
  const COLORREF selection = grid_row_selection::SelectionColor(*detail);
  struct Step {
    UINT key;
    TlxCustomGridView* view;
    int32_t row;
  };
  const std::vector<Step> steps = {
      {VK_DOWN, detail, 0}, {VK_DOWN, detail, 1}, {VK_DOWN, view_, 1}, {VK_UP, detail, 1}, {VK_UP, detail, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.key == VK_DOWN ? "Down" : "Up") + " to row " + std::to_string(step.row));
    Press(step.key);
    ASSERT_EQ(Describe(FocusNow()), Describe(Focus{step.view, step.row}));
    EXPECT_TRUE(WindowFocusOnFocusedView());
    if (step.view == detail) {
      Repaint();
      EXPECT_EQ(grid_row_selection::RowsShownIn(*detail, *detail->Columns(0), selection),
                std::vector<int32_t>{step.row});
    }
  }
}

}  // namespace grid_master_detail_win_test
