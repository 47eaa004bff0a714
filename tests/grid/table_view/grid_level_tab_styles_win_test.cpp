// The styles of a master row's level tabs: the tab levels' own style event
// names the master record whose tabs are drawn, and the tab style's
// defaults get that record as their data, although the level that resolves
// them knows records by name only.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/grid/grid_test_view_win.h"
#include "tests/platform/db/file_list.h"
#include "tests/support/message_pump.h"
#include "ui/foundation/styles/styles_win.h"

namespace grid_level_tab_styles_win_test {

// Level styles that keep the data their tab defaults were asked with.
class TRecordingLevelStyles : public TlxGridLevelStyles {
 public:
  using TlxGridLevelStyles::TlxGridLevelStyles;

  void GetDefaultViewParams(int32_t index, TObject* data, TlxPaintParams& params) override {
    TlxGridLevelStyles::GetDefaultViewParams(index, data, params);
    if (index == kTab) {
      asked = true;
      seen_data = data;
    }
  }

  bool asked = false;
  TObject* seen_data = nullptr;
};

// Files as master rows with their pages in two detail levels, tied by
// "Sortkey"; the tabs of the detail levels sit on top of each master row's
// details.
class LevelTabStylesTest : public grid_file_list_form::FileListGridFixture {
 protected:
  TBounds FormBounds() const override { return {40, 40, 700, 460}; }
  TBounds GridBounds() const override { return {10, 10, 620, 400}; }

  void BuildView() override {
    AddNumberedFiles(3);
    files_->cds->First();
    AddFileListColumns(46, 300, 100, 140);
    view_->OptionsData()->SetEditing(false);
    view_->DataController()->SetKeyFieldNames("Sortkey");
    level_->Options().SetDetailTabsPosition(dtpTop);
    pages_ = std::make_unique<db_test::TFileList>();
    for (const char* page : {"a", "b"})
      pages_->Add(page, 1, EncodeDate(2024, 1, 1), 1);
    pages_->Add("c", 1, EncodeDate(2024, 1, 1), 2);
    pages_->cds->First();
    pages_level_ = AddPagesLevel("Seiten");
    copies_level_ = AddPagesLevel("Kopien");
  }

  TlxGridLevel* AddPagesLevel(const std::string& caption) {
    auto* detail_level = new TlxGridLevel(form_);
    detail_level->SetParentComponent(level_);
    detail_level->SetCaption(caption);
    auto* pattern = lxCreateGridView<TlxGridDBTableView>(form_);
    pattern->SetParentComponent(grid_);
    detail_level->SetGridView(pattern);
    pattern->OptionsData()->SetEditing(false);
    pattern->OptionsView()->SetGroupByBox(false);
    pattern->DataController()->SetDataSource(pages_->source);
    pattern->DataController()->SetDetailKeyFieldNames("Sortkey");
    pattern->DataController()->SetMasterKeyFieldNames("Sortkey");
    TlxGridDBColumn* page = pattern->CreateColumn();
    page->SetCaption("Seite");
    page->DataBinding()->SetFieldName("Datei");
    return detail_level;
  }

  void AfterShow() override { Relayout(); }

  void TearDown() override {
    FileListGridFixture::TearDown();
    pages_.reset();
  }

  TlxGridMasterDataRow* MasterRow(int32_t row) const {
    return dynamic_cast<TlxGridMasterDataRow*>(view_->ViewData()->Records(row));
  }

  std::unique_ptr<db_test::TFileList> pages_;
  TlxGridLevel* pages_level_ = nullptr;
  TlxGridLevel* copies_level_ = nullptr;
};

// Drawing an expanded master row's tabs asks each tab level for its own
// style with that row's record, never another row's.
TEST_F(LevelTabStylesTest, TheTabLevelsOwnStyleEventNamesTheExpandedMasterRecord) {
  struct Asked {
    TlxGridLevel* level;
    TlxCustomGridRecord* master_record;
  };
  std::vector<Asked> asked;
  for (TlxGridLevel* tab_level : {pages_level_, copies_level_})
    tab_level->Styles().OnGetOwnTabStyle = [&](TlxGridLevel* sender, TlxCustomGridRecord* master_record,
                                               TlxStyle*& /*style*/) {
      asked.push_back({sender, master_record});
    };
  TlxGridMasterDataRow* second = MasterRow(1);
  ASSERT_NE(second, nullptr);
  second->Expand(false);
  Relayout();
  Repaint();

  ASSERT_FALSE(asked.empty()) << "no tab of the expanded row was styled";
  bool pages_asked = false;
  bool copies_asked = false;
  for (const Asked& entry : asked) {
    EXPECT_EQ(entry.master_record, second);
    pages_asked = pages_asked || entry.level == pages_level_;
    copies_asked = copies_asked || entry.level == copies_level_;
  }
  EXPECT_TRUE(pages_asked);
  EXPECT_TRUE(copies_asked);
  for (TlxGridLevel* tab_level : {pages_level_, copies_level_})
    tab_level->Styles().OnGetOwnTabStyle = nullptr;
}

// The tab style's defaults get the master record as their data through
// the view data that made it; a level whose view makes no records, or
// none at all, gives them no data.
TEST_F(LevelTabStylesTest, TheTabDefaultsGetTheMasterRecordAsTheirData) {
  auto* plain_level = new TlxGridLevel(form_);
  plain_level->SetParentComponent(grid_);
  auto* empty_level = new TlxGridLevel(form_);
  empty_level->SetParentComponent(grid_);
  auto* plain_view = lxCreateGridView<grid_test_view::TTestView>(form_);
  plain_view->SetParentComponent(grid_);
  plain_level->SetGridView(plain_view);
  TlxCustomGridRecord* record = MasterRow(0);
  ASSERT_NE(record, nullptr);

  struct Case {
    const char* name;
    TlxGridLevel* level;
    TlxCustomGridRecord* master_record;
    TObject* expected;
  };
  const std::vector<Case> cases = {
      {"the record view's level", level_, record, record},
      {"the record view's level without a record", level_, nullptr, nullptr},
      {"a level whose view makes no records", plain_level, record, nullptr},
      {"a level without a view", empty_level, record, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRecordingLevelStyles styles(c.level);
    TlxPaintParams params;
    styles.GetTabParams(c.master_record, pages_level_, params);
    EXPECT_TRUE(styles.asked);
    EXPECT_EQ(styles.seen_data, c.expected);
  }
  plain_level->SetGridView(nullptr);
  delete plain_view;
}

}  // namespace grid_level_tab_styles_win_test
