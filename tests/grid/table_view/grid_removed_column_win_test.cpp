// A column freed while a program's handler raises on the way (the data
// controller's OnFilterRecord, run as the view refilters without the
// column) leaves no trace in its view: the error is reported once, and
// the lists the view offers (its items, the filter dialog's items) hold
// exactly the live columns, each of which reads.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/filter/filter_criteria.h"
#include "editors/kinds/filter/filter_rows.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/exceptions.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/support/message_pump.h"
#include "tests/support/reported_errors.h"

namespace grid_removed_column_win_test {

struct RemovedColumn {
  const char* what;
  // The column freed, of the four the view has ("Datum", the last, is the
  // filtered one).
  int column;
  // The column is the focused one: the focus moves on first.
  bool focused = false;
};

void PrintTo(const RemovedColumn& removed, std::ostream* out) { *out << removed.what; }

class RemovedColumnTest : public grid_file_list_form::FileListGridFixture,
                          public ::testing::WithParamInterface<RemovedColumn> {
 protected:
  void AddFiles() override { AddNumberedFiles(5); }
  void BuildView() override { AddFileListColumns(46, 300, 114, 140); }

  // A filter on the date column, and an OnFilterRecord that raises while
  // armed: a refilter of the view raises.
  void ArmRaisingFilter() {
    TlxDataFilterCriteria& filter = view_->DataController()->Filter();
    {
      TlxFilterChangesScope changes(filter);
      filter.AddItem(nullptr, datum_, fokNotEqual, Variant(0.0), "0");
      filter.SetActive(true);
    }
    test_support::PumpMessagesUntilIdle();
    view_->DataController()->SetOnFilterRecord([this](TlxCustomDataController*, int32_t, bool& accept) {
      accept = true;
      if (armed_)
        throw Exception("Filter nicht lesbar");
    });
    armed_ = true;
  }

  std::vector<TlxGridDBColumn*> LiveColumns(const TlxGridDBColumn* freed) const {
    std::vector<TlxGridDBColumn*> live;
    for (TlxGridDBColumn* column : {nr_, datei_, groesse_, datum_})
      if (column != freed)
        live.push_back(column);
    return live;
  }

  bool armed_ = false;
};

TEST_P(RemovedColumnTest, TheViewKeepsOnlyTheLiveColumns) {
  TlxGridDBColumn* freed = std::vector<TlxGridDBColumn*>{nr_, datei_, groesse_, datum_}.at(GetParam().column);
  if (GetParam().focused)
    view_->SetFocusedItem(freed);
  ArmRaisingFilter();
  const std::vector<TlxGridDBColumn*> live = LiveColumns(freed);
  std::set<std::string> captions;
  for (TlxGridDBColumn* column : live)
    captions.insert(column->Caption());
  {
    test_support::TReportedErrors reported;
    delete freed;
    EXPECT_EQ(reported.Messages(), std::vector<std::string>{"Filter nicht lesbar"}) << "told once";
  }
  armed_ = false;

  ASSERT_EQ(view_->ItemCount(), 3);
  for (int32_t i = 0; i < view_->ItemCount(); ++i)
    EXPECT_NE(std::find(live.begin(), live.end(), view_->Items(i)), live.end()) << "item " << i;
  for (int32_t i = 0; i < view_->VisibleItemCount(); ++i)
    EXPECT_NE(std::find(live.begin(), live.end(), view_->VisibleItems(i)), live.end()) << "visible item " << i;
  EXPECT_NE(view_->FocusedItem(), static_cast<TlxCustomGridTableItem*>(freed));

  // What the filter dialog reads of the view.
  IlxFilterControl* filter_control = view_;
  ASSERT_EQ(filter_control->GetCount(), 3) << "the filterable items are the live columns";
  std::set<std::string> read;
  for (int32_t i = 0; i < filter_control->GetCount(); ++i) {
    EXPECT_NE(std::find(live.begin(), live.end(), filter_control->GetItemLink(i)), live.end()) << "item " << i;
    std::string caption;
    filter_control->GetCaption(i, caption);
    read.insert(caption);
  }
  EXPECT_EQ(read, captions);

  // The view works on without the column.
  view_->DataController()->Refresh();
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(view_->ViewData()->RecordCount(), 5);
}

INSTANTIATE_TEST_SUITE_P(Columns, RemovedColumnTest,
                         ::testing::Values(RemovedColumn{"the filtered column", 3},
                                           RemovedColumn{"the filtered column, focused", 3, true}));

}  // namespace grid_removed_column_win_test
