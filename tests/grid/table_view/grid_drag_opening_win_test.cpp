// Another control's drag waiting over a master-detail grid, as the
// toolkit's drag code sends it (CM_DRAG to the control under the mouse):
// over a master row's expand button the row opens when the drag-open timer
// ticks, over a master row's detail tab that detail is chosen, and a drag
// that leaves, drops or moves on before the tick opens nothing. The record
// under the drag is the drop target and is drawn apart from the others.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_details_site_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/framework/grid_view_controller_win.h"
#include "grid/record_view/grid_drag_open_info_expand_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_master_rows_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/toolkit/drag.h"
#include "platform/toolkit/messages.h"
#include "ui/foundation/controls/control_win.h"
#include "tabs/tab.h"
#include "tabs/tabs.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/platform/db/file_list.h"
#include "tests/support/deref.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"
#include "ui/foundation/system/lx_timer_win.h"

namespace grid_drag_opening_win_test {

class DragOpeningTest : public grid_file_list_form::FileListGridFixture {
 protected:
  TBounds FormBounds() const override { return {40, 40, 700, 460}; }
  TBounds GridBounds() const override { return {10, 10, 620, 400}; }

  void BuildView() override {
    AddNumberedFiles(24);
    files_->cds->First();
    AddFileListColumns(46, 300, 100, 140);
    view_->OptionsData()->SetEditing(false);
    view_->OptionsView()->SetGroupByBox(false);
    view_->OptionsSelection()->SetCellSelect(false);
    // The drag waits where it is: no scrolling near the edges.
    view_->OptionsBehavior()->SetDragScrolling(false);
    view_->DataController()->SetKeyFieldNames("Sortkey");
    level_->Options().SetDetailTabsPosition(dtpTop);
    pages_ = std::make_unique<db_test::TFileList>();
    for (int file = 1; file <= 3; ++file)
      for (const char* page : {"a", "b"})
        pages_->Add(page, 1, EncodeDate(2024, 1, 1), file);
    pages_->cds->First();
    AddPagesLevel("Seiten");
    AddPagesLevel("Kopien");
  }

  void AddPagesLevel(const std::string& caption) {
    auto* detail_level = new TlxGridLevel(form_);
    detail_level->SetParentComponent(level_);
    detail_level->SetCaption(caption);
    auto* pattern = lxCreateGridView<TlxGridDBTableView>(form_);
    pattern->SetParentComponent(grid_);
    detail_level->SetGridView(pattern);
    pattern->OptionsView()->SetGroupByBox(false);
    pattern->DataController()->SetDataSource(pages_->source);
    pattern->DataController()->SetDetailKeyFieldNames("Sortkey");
    pattern->DataController()->SetMasterKeyFieldNames("Sortkey");
    TlxGridDBColumn* page = pattern->CreateColumn();
    page->SetCaption("Seite");
    page->DataBinding()->SetFieldName("Datei");
    page->SetWidth(200);
  }

  void AfterShow() override {
    Relayout();
    FocusSite();
  }

  void TearDown() override {
    FileListGridFixture::TearDown();
    pages_.reset();
  }

  TlxGridMasterDataRow* MasterRow(int32_t row) const {
    return dynamic_cast<TlxGridMasterDataRow*>(view_->ViewData()->Records(row));
  }

  TlxGridMasterDataRowViewInfo* RowLayout(int32_t row) const {
    TlxGridRowsViewInfo* rows = Rows();
    return dynamic_cast<TlxGridMasterDataRowViewInfo*>(rows->ExistingItem(rows->ItemIndexOf(row)));
  }

  TlxGridController* GridController() const { return grid_->Controller(); }

  // A point on the expand button of master row `row`.
  std::optional<TPoint> ExpandButtonPoint(int32_t row) {
    TlxCustomGridRecord* record = MasterRow(row);
    return FindPoint([record](TlxCustomGridHitTest* hit_test) {
      auto* button = dynamic_cast<TlxGridExpandButtonHitTest*>(hit_test);
      return button != nullptr && button->GridRecord() == record;
    });
  }

  // A point on master row `row` away from its expand button: the middle
  // of its file name cell.
  TPoint CellPoint(int32_t row) const {
    TRect bounds;
    test_support::Deref(RowLayout(row)).GetFocusRectBounds(bounds);
    return TPoint(bounds.Left + 100, bounds.Top + bounds.Height() / 2);
  }

  // The toolkit's drag message of kind `kind` at `point` in `target`.
  LRESULT SendDrag(TControl* target, TDragMessage kind, const TPoint& point) {
    TDragRec record{target->ClientToScreen(point), &drag_object_, target};
    const LRESULT result = target->Perform(CM_DRAG, kind, reinterpret_cast<LPARAM>(&record));
    test_support::PumpMessagesUntilIdle();
    return result;
  }

  // The drag enters the site at `point` and moves there once.
  void DragOverSite(const TPoint& point) {
    SendDrag(site_, dmDragEnter, point);
    SendDrag(site_, dmDragMove, point);
  }

  // The tick of the system timer with `event_id`, as the shared timer
  // window receives it.
  static void Tick(UINT_PTR event_id) {
    SendMessageW(lxTimerWindowHandle(), WM_TIMER, event_id, 0);
    test_support::PumpMessagesUntilIdle();
  }

  // The drag-open timer's system timer id; 0 when no timer runs.
  UINT_PTR DragOpenTimerId() const {
    TlxTimer* timer = GridController()->DragOpenTimer();
    return timer != nullptr && timer->Running() ? timer->EventId() : 0;
  }

  std::unique_ptr<db_test::TFileList> pages_;
  TDragObject drag_object_;
};

TEST_F(DragOpeningTest, WaitingOverAnExpandButtonOpensTheRowOnTheTimersTick) {
  const std::optional<TPoint> button = ExpandButtonPoint(1);
  ASSERT_TRUE(button.has_value());
  DragOverSite(*button);
  auto* pending = dynamic_cast<TlxGridDragOpenInfoExpand*>(GridController()->DragOpenInfo());
  ASSERT_NE(pending, nullptr) << "the expand button hands its record to the drag-open timer";
  EXPECT_EQ(pending->GridRecord(), MasterRow(1));
  EXPECT_EQ(GridController()->DragOpenTimer()->Interval(), static_cast<uint32_t>(grid_->DragOpeningWaitTime()));
  EXPECT_FALSE(test_support::Deref(MasterRow(1)).Expanded()) << "nothing opens before the tick";
  // Moving on the same button keeps the pending info and its timer.
  const UINT_PTR timer = DragOpenTimerId();
  ASSERT_NE(timer, 0u);
  SendDrag(site_, dmDragMove, TPoint(button->X + 1, button->Y));
  EXPECT_EQ(GridController()->DragOpenInfo(), pending);
  Tick(timer);
  EXPECT_TRUE(test_support::Deref(MasterRow(1)).Expanded());
  EXPECT_FALSE(test_support::Deref(MasterRow(0)).Expanded());
  EXPECT_EQ(GridController()->DragOpenInfo(), nullptr);
  EXPECT_EQ(GridController()->DragOpenTimer(), nullptr);
  SendDrag(site_, dmDragLeave, *button);
}

TEST_F(DragOpeningTest, WithoutDragOpeningTheExpandButtonStartsNoTimer) {
  view_->OptionsBehavior()->SetDragOpening(false);
  const std::optional<TPoint> button = ExpandButtonPoint(1);
  ASSERT_TRUE(button.has_value());
  DragOverSite(*button);
  EXPECT_EQ(GridController()->DragOpenInfo(), nullptr);
  EXPECT_EQ(GridController()->DragOpenTimer(), nullptr);
  SendDrag(site_, dmDragLeave, *button);
}

// However the drag stops waiting over the button before the tick, the
// timer goes and a tick of it that was already on its way opens nothing.
TEST_F(DragOpeningTest, ADragThatStopsWaitingBeforeTheTickOpensNothing) {
  struct Case {
    const char* name;
    TDragMessage kind;
    bool to_a_cell;  // the message's point: a cell of the row, else the button
  };
  const Case cases[] = {
      {"leaving the site", dmDragLeave, false},
      {"moving on to a cell of the row", dmDragMove, true},
      {"dropping on the button", dmDragDrop, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<TPoint> button = ExpandButtonPoint(2);
    ASSERT_TRUE(button.has_value());
    DragOverSite(*button);
    const UINT_PTR timer = DragOpenTimerId();
    ASSERT_NE(timer, 0u);
    SendDrag(site_, c.kind, c.to_a_cell ? CellPoint(2) : *button);
    EXPECT_EQ(GridController()->DragOpenInfo(), nullptr);
    EXPECT_EQ(DragOpenTimerId(), 0u);
    Tick(timer);
    EXPECT_FALSE(test_support::Deref(MasterRow(2)).Expanded());
    if (c.kind == dmDragMove)
      SendDrag(site_, dmDragLeave, CellPoint(2));
  }
}

// The rows are built again when the data changes: a drag waiting over a
// row's button forgets it, and the tick opens nothing.
TEST_F(DragOpeningTest, ADataChangeDropsTheRowWaitingToOpen) {
  const std::optional<TPoint> button = ExpandButtonPoint(2);
  ASSERT_TRUE(button.has_value());
  DragOverSite(*button);
  const UINT_PTR timer = DragOpenTimerId();
  ASSERT_NE(timer, 0u);
  files_->cds->Last();
  files_->cds->Delete();
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(GridController()->DragOpenInfo(), nullptr);
  Tick(timer);
  for (int32_t row = 0; row < view_->ViewData()->RecordCount(); ++row)
    EXPECT_FALSE(test_support::Deref(MasterRow(row)).Expanded()) << "row " << row;
  SendDrag(site_, dmDragLeave, *button);
}

// The view goes while a drag waits over one of its rows' buttons: its
// records go with it, and the tick opens nothing.
TEST_F(DragOpeningTest, AViewFreedWhileADragWaitsOverItsRowLeavesNothingToOpen) {
  const std::optional<TPoint> button = ExpandButtonPoint(1);
  ASSERT_TRUE(button.has_value());
  DragOverSite(*button);
  const UINT_PTR timer = DragOpenTimerId();
  ASSERT_NE(timer, 0u);
  site_ = nullptr;
  delete view_;
  view_ = nullptr;
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(GridController()->DragOpenInfo(), nullptr);
  EXPECT_EQ(DragOpenTimerId(), 0u);
  // The freed site had taken the drag object in; a later paint anywhere
  // must not reach for it once the drag ends and frees it.
  EXPECT_EQ(lxCurrentDragObject(), nullptr);
  Tick(timer);
}

TEST_F(DragOpeningTest, WaitingOverADetailTabOfAMasterRowChoosesThatDetail) {
  MasterRow(0)->Expand(false);
  MasterRow(0)->SetActiveDetailIndex(0);
  Relayout();
  TlxGridMasterDataRowViewInfo* layout = RowLayout(0);
  ASSERT_NE(layout, nullptr);
  ASSERT_NE(layout->DetailsSiteViewInfo(), nullptr);
  TlxCustomGridDetailsSiteTabsViewInfo* tabs = layout->DetailsSiteViewInfo()->TabsViewInfo();
  ASSERT_NE(tabs, nullptr);
  TlxGridLevelTabControl* tab_control = tabs->TabControl();
  ASSERT_EQ(tab_control->Tabs().Count(), 2);
  TlxGridLevel* kopien = tab_control->LevelOfTab(1);
  ASSERT_EQ(kopien->Caption(), "Kopien");
  const TRect tab = tab_control->Tabs().GetTab(1)->DisplayRect();
  ASSERT_FALSE(tab.IsEmpty());
  const TPoint over_tab(tab.Left + tab.Width() / 2, tab.Top + tab.Height() / 2);
  // The tab control is the window under the mouse: it passes the message
  // on to the master's site, whose controller decides.
  SendDrag(tab_control, dmDragEnter, over_tab);
  SendDrag(tab_control, dmDragMove, over_tab);
  auto* pending = dynamic_cast<TlxGridDragOpenInfoMasterDataRowTab*>(GridController()->DragOpenInfo());
  ASSERT_NE(pending, nullptr) << "the detail tab hands its level and row to the drag-open timer";
  EXPECT_EQ(pending->Level(), kopien);
  EXPECT_EQ(pending->MasterRow(), MasterRow(0));
  EXPECT_EQ(test_support::Deref(MasterRow(0)).ActiveDetailIndex(), 0) << "nothing is chosen before the tick";
  Tick(DragOpenTimerId());
  EXPECT_EQ(test_support::Deref(MasterRow(0)).ActiveDetailIndex(), kopien->Index());
  EXPECT_EQ(GridController()->DragOpenInfo(), nullptr);
  SendDrag(site_, dmDragLeave, CellPoint(0));
}

// The record under the drag is the drop target: it answers IsHighlighted
// and is framed in the selection colour (in the selected text colour on a
// selected row); the frame goes when the drag leaves.
TEST_F(DragOpeningTest, TheDropTargetIsDrawnApartFromAPlainRowUntilTheDragLeaves) {
  Controller()->SetFocusedRecordIndex(0);
  Calculate();
  struct Case {
    const char* name;
    int32_t row;
    int32_t plain_twin;  // a row drawn as `row` is when no drag is over it
    COLORREF frame;
  };
  const Case cases[] = {
      {"a plain row", 4, 5, GetSysColor(COLOR_HIGHLIGHT)},
      {"the focused, selected row", 0, -1, GetSysColor(COLOR_HIGHLIGHTTEXT)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRect bounds;
    RowLayout(c.row)->GetFocusRectBounds(bounds);
    // On the frame's left band, beyond the focus rectangle's dots, and
    // away from the texts.
    const int32_t frame_x = bounds.Left + 1;
    const int32_t y = bounds.Top + bounds.Height() / 2;
    const test_support::WindowPixels before = Pixels();
    DragOverSite(CellPoint(c.row));
    EXPECT_EQ(Controller()->DragHighlightedRecord(), view_->ViewData()->Records(c.row));
    EXPECT_TRUE(view_->ViewData()->Records(c.row)->IsHighlighted());
    EXPECT_FALSE(view_->ViewData()->Records(c.row + 1)->IsHighlighted());
    site_->Update();
    const test_support::WindowPixels during = Pixels();
    EXPECT_EQ(during.At(frame_x, y), c.frame);
    EXPECT_EQ(during.At(frame_x, bounds.Top), c.frame) << "the top band";
    EXPECT_NE(during.At(frame_x, y), before.At(frame_x, y));
    if (c.plain_twin >= 0) {
      TRect twin;
      RowLayout(c.plain_twin)->GetFocusRectBounds(twin);
      EXPECT_NE(during.At(frame_x, y), during.At(twin.Left + 1, twin.Top + twin.Height() / 2))
          << "a plain row's pixel at the same place";
    }
    SendDrag(site_, dmDragLeave, CellPoint(c.row));
    EXPECT_FALSE(view_->ViewData()->Records(c.row)->IsHighlighted());
    site_->Update();
    EXPECT_EQ(Pixels().At(frame_x, y), before.At(frame_x, y)) << "the frame goes with the drag";
  }
}

TEST_F(DragOpeningTest, ADropRemovesTheDropTargetFrame) {
  const TPoint cell = CellPoint(3);
  const test_support::WindowPixels before = Pixels();
  DragOverSite(cell);
  ASSERT_NE(Controller()->DragHighlightedRecord(), nullptr);
  SendDrag(site_, dmDragDrop, cell);
  EXPECT_EQ(Controller()->DragHighlightedRecord(), nullptr);
  site_->Update();
  TRect bounds;
  RowLayout(3)->GetFocusRectBounds(bounds);
  EXPECT_EQ(Pixels().At(bounds.Left + 1, bounds.Top + bounds.Height() / 2),
            before.At(bounds.Left + 1, bounds.Top + bounds.Height() / 2));
}

// The wheel over a master row's detail tabs, which have nothing to scroll,
// scrolls the master view.
TEST_F(DragOpeningTest, TheWheelOverLevelTabsScrollsTheMasterView) {
  MasterRow(0)->Expand(false);
  Relayout();
  TlxGridMasterDataRowViewInfo* layout = RowLayout(0);
  ASSERT_NE(layout, nullptr);
  TlxGridLevelTabControl* tab_control = layout->DetailsSiteViewInfo()->TabsViewInfo()->TabControl();
  const TRect tab = tab_control->Tabs().GetTab(0)->DisplayRect();
  const TPoint screen = tab_control->ClientToScreen(TPoint(tab.Left + 4, tab.Top + tab.Height() / 2));
  ASSERT_EQ(Controller()->TopRecordIndex(), 0);
  SendMessageW(tab_control->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(screen.X, screen.Y));
  test_support::PumpMessagesUntilIdle();
  EXPECT_GT(Controller()->TopRecordIndex(), 0);
}

}  // namespace grid_drag_opening_win_test
