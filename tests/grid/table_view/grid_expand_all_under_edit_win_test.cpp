// Collapsing or expanding every master row while an insert is open: the
// walk's first expansion finishes the insert, and an untouched insert given
// up renumbers the records after it; the walk must still reach every record.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/variant.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/grid/grid_pages_detail_fixture_win.h"
#include "tests/grid/grid_pages_detail_win.h"
#include "tests/platform/db/file_list.h"
#include "tests/support/message_pump.h"

namespace grid_expand_all_under_edit_win_test {

constexpr int kFiles = 4;

class ExpandAllUnderEditTest : public grid_pages_detail::PagesDetailGridFixture {
 protected:
  TBounds FormBounds() const override { return {40, 40, 700, 460}; }
  TBounds GridBounds() const override { return {10, 10, 620, 400}; }

  void BuildView() override {
    AddNumberedFilesMaster(kFiles);
    pages_ = std::make_unique<db_test::TFileList>();
    for (int file = 1; file <= kFiles; ++file)
      pages_->Add("p" + std::to_string(file), 1, EncodeDate(2024, 1, 1), file);
    pages_->cds->First();
    grid_pages_detail::AddPagesLevel(form_, grid_, level_, pages_->source);
  }

  // The numbers of the files whose details are expanded, in record order.
  std::vector<std::string> ExpandedFiles() const {
    TlxCustomDataController* controller = view_->DataController();
    std::vector<std::string> files;
    for (int32_t record = 0; record < controller->GetRecordCount(); ++record)
      if (controller->GetDetailExpanded(record))
        files.push_back(VarToStr(controller->GetValue(record, nr_->Index())));
    return files;
  }

  // The records from the second on expanded when `expanded`, then an
  // untouched record inserted before them all.
  void InsertFirst(bool expanded) {
    TlxCustomDataController* controller = view_->DataController();
    for (int32_t record = 1; expanded && record < kFiles; ++record)
      ASSERT_TRUE(controller->ChangeDetailExpanding(record, true));
    ASSERT_TRUE(controller->ChangeFocusedRowIndex(0));
    controller->Insert();
    test_support::PumpMessagesUntilIdle();
    ASSERT_EQ(controller->GetRecordCount(), kFiles + 1);
  }
};

TEST_F(ExpandAllUnderEditTest, CollapsingEveryRowReachesEveryRecordWhenTheWalkGivesTheInsertUp) {
  InsertFirst(true);
  view_->ViewData()->Collapse(true);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(view_->DataController()->GetRecordCount(), kFiles);
  EXPECT_EQ(ExpandedFiles(), std::vector<std::string>{});
}

TEST_F(ExpandAllUnderEditTest, ExpandingEveryRowReachesEveryRecordWhenTheWalkGivesTheInsertUp) {
  InsertFirst(false);
  view_->ViewData()->Expand(false);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(view_->DataController()->GetRecordCount(), kFiles);
  EXPECT_EQ(ExpandedFiles(), (std::vector<std::string>{"1", "2", "3", "4"}));
}

}  // namespace grid_expand_all_under_edit_win_test
