// Bringing a record into view from far above, on real grids of several
// kinds of rows: Ctrl+End, pressed as a window message, must set the top
// once, to the first of the records that fit above the last one, whether
// the rows are of one height, grouped, as tall as their text or master rows
// with a detail level.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "editors/kinds/memo/memo_properties.h"
#include "grid/framework/grid_level_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "platform/rtl/date_time.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/platform/db/file_list.h"
#include "tests/support/input.h"

namespace table_controller_record_visible_win_test {

constexpr int kFiles = 150;

class RecordVisibleTest : public grid_file_list_form::FileListGridFixture {
 protected:
  TBounds FormBounds() const override { return {40, 40, 700, 460}; }
  TBounds GridBounds() const override { return {10, 10, 620, 360}; }
  void ConfigureGrid() override { grid_->LookAndFeel().SetKind(lfFlat); }
  void AddFiles() override {
    // Seven sizes repeat, so that grouping by size makes seven groups.
    for (int i = 1; i <= kFiles; ++i)
      files_->Add(grid_file_list_form::FileTextOfLines(i, 1 + (i * 5) % 12), 100.0 * (1 + i % 7),
                  EncodeDate(2024, 1, 1 + (i - 1) % 28), i);
  }
  void BuildView() override {
    view_->OptionsView()->SetColumnAutoWidth(false);
    view_->OptionsView()->SetGroupByBox(false);
    view_->OptionsData()->SetEditing(false);
    view_->OptionsSelection()->SetCellSelect(false);
    view_->DataController()->SetKeyFieldNames("Sortkey");
    AddFileListColumns(46, 200, 100, 100);
    datei_->SetPropertiesClass(&TlxMemoProperties::kClass);
    view_->OnTopRecordIndexChanged = [this](TObject*) { ++top_changes_; };
  }
  void AfterShow() override {
    SetForegroundWindow(form_->Handle());
    Calculate();
    FocusSite();
  }
  void TearDown() override {
    FileListGridFixture::TearDown();
    pages_.reset();
  }

  // A detail level of pages under every file row, two pages per file.
  void AddDetailLevel() {
    pages_ = std::make_unique<db_test::TFileList>();
    for (int i = 1; i <= kFiles; ++i) {
      pages_->Add("a" + std::to_string(i), 1, EncodeDate(2024, 1, 1), i);
      pages_->Add("b" + std::to_string(i), 1, EncodeDate(2024, 1, 1), i);
    }
    pages_->cds->First();
    auto* detail_level = new TlxGridLevel(form_);
    detail_level->SetParentComponent(level_);
    TlxGridDBTableView* pattern = lxCreateGridView<TlxGridDBTableView>(form_);
    pattern->SetParentComponent(grid_);
    detail_level->SetGridView(pattern);
    pattern->OptionsData()->SetEditing(false);
    pattern->DataController()->SetDataSource(pages_->source);
    pattern->DataController()->SetDetailKeyFieldNames("Sortkey");
    pattern->DataController()->SetMasterKeyFieldNames("Sortkey");
    pattern->CreateColumn()->DataBinding()->SetFieldName("Datei");
  }

  int32_t Top() const { return Controller()->TopRecordIndex(); }
  int32_t Shown() const { return Rows()->VisibleCount; }

  std::unique_ptr<db_test::TFileList> pages_;
  int top_changes_ = 0;
};

struct TRowsCase {
  const char* name;
  std::function<void()> configure;
};

TEST_F(RecordVisibleTest, CtrlEndSetsTheTopOnceToTheFirstRecordThatFitsAboveTheLast) {
  const std::vector<TRowsCase> cases = {
      {"rows of one height", [] {}},
      {"grouped, all expanded",
       [this] {
         groesse_->SetGroupIndex(0);
         Data()->Groups().FullExpand();
       }},
      {"as tall as their text", [this] { view_->OptionsView()->SetCellAutoHeight(true); }},
      // Last: the view stays a master view.
      {"master rows of a detail level", [this] { AddDetailLevel(); }},
      {"master rows, the last ones expanded",
       [this] {
         const int32_t rows = Data()->GetRowCount();
         for (int32_t row = rows - 12; row < rows; ++row)
           view_->ViewData()->Records(row)->SetExpanded(true);
       }},
  };
  for (const TRowsCase& rows_case : cases) {
    SCOPED_TRACE(rows_case.name);
    view_->OptionsView()->SetCellAutoHeight(false);
    groesse_->SetGroupIndex(-1);
    rows_case.configure();
    Calculate();
    test_support::SendKey(site_->Handle(), VK_HOME, false, true);
    Calculate();
    ASSERT_EQ(Top(), 0);
    top_changes_ = 0;

    test_support::SendKey(site_->Handle(), VK_END, false, true);
    Calculate();
    const int32_t last = Data()->GetRowCount() - 1;
    ASSERT_GT(last, 20);
    EXPECT_EQ(Controller()->FocusedRecordIndex(), last);
    EXPECT_EQ(top_changes_, 1);
    // The last record is shown whole at the bottom...
    EXPECT_EQ(Top() + Shown() - 1, last);
    // ...and one record more above would push it out.
    const int32_t top = Top();
    Controller()->SetTopRecordIndex(top - 1);
    Calculate();
    EXPECT_LT(Top() + Shown() - 1, last);
    Controller()->SetTopRecordIndex(top);
  }
}

}  // namespace table_controller_record_visible_win_test
