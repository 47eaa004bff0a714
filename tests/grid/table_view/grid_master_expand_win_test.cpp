// Expanding master rows and moving the focus into their details on a
// scrolled master-detail grid, driven by keys, the wheel and the scroll bar
// as window messages: an expanded row shows its details below its cells
// without moving the rows above it, a row that comes back to the top brings
// its details back on the screen, and a detail takes the focus only where
// it is shown.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/db/db_data_controller.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_hit_tests_win.h"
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
#include "tests/support/deref.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"
#include "ui/foundation/controls/control_scroll_bar_win.h"

namespace grid_master_expand_win_test {

constexpr int kFiles = 31;
// The file whose detail is taller than the view.
constexpr int kFileWithManyPages = 9;
constexpr int kManyPages = 40;

class MasterExpandTest : public grid_pages_detail::PagesDetailGridFixture {
 protected:
  TBounds FormBounds() const override { return {40, 40, 700, 460}; }
  // The site inside the grid's one-pixel frame is 620 by 400, the room the
  // cases below are chosen for.
  TBounds GridBounds() const override { return {10, 10, 622, 402}; }

  void BuildView() override {
    AddNumberedFiles(kFiles);
    files_->cds->First();
    AddFileListColumns(46, 300, 100, 140);
    view_->OptionsData()->SetEditing(false);
    view_->OptionsData()->SetInserting(false);
    view_->OptionsData()->SetAppending(false);
    view_->OptionsView()->SetGroupByBox(false);
    view_->DataController()->SetKeyFieldNames("Sortkey");
    // Odd files (the last too) have three pages, even files none, one file
    // many.
    pages_ = std::make_unique<db_test::TFileList>();
    for (int file = 1; file <= kFiles; file += 2) {
      const int count = file == kFileWithManyPages ? kManyPages : 3;
      for (int page = 1; page <= count; ++page)
        pages_->Add("p" + std::to_string(file) + "." + std::to_string(page), 1, EncodeDate(2024, 1, 1), file);
    }
    pages_->cds->First();
    pattern_ = grid_pages_detail::AddPagesLevel(form_, grid_, level_, pages_->source);
  }

 public:
  // A key pressed and released where the keyboard goes (the focused
  // window), as window messages; a program that took the activation gives
  // it back first.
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

  // Turns of the wheel over the master's site; positive turns away from
  // the user (up).
  void Wheel(int notches) {
    RECT client{};
    GetClientRect(site_->Handle(), &client);
    POINT point{client.right / 2, client.bottom / 2};
    ClientToScreen(site_->Handle(), &point);
    const auto delta = static_cast<int16_t>(notches * WHEEL_DELTA);
    SendMessageW(site_->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), MAKELPARAM(point.x, point.y));
    test_support::PumpMessagesUntilIdle();
  }

  // A click on the top arrow of the master's vertical bar: one line up.
  void ClickBarUpArrow() {
    TlxControlScrollBar* bar = site_->VScrollBar();
    ASSERT_NE(bar, nullptr);
    test_support::SendClick(bar->Handle(), POINT{bar->Width() / 2, 3});
    test_support::PumpMessagesUntilIdle();
  }

  TlxGridMasterDataRow* MasterRow(int32_t row) const { return grid_pages_detail::MasterRow(*view_, row); }
  TlxGridTableView* DetailOf(int32_t row) const { return grid_pages_detail::DetailOf(*view_, row); }

  // The master row's layout; null when it is not laid out.
  TlxGridMasterDataRowViewInfo* RowLayout(int32_t row) const {
    return dynamic_cast<TlxGridMasterDataRowViewInfo*>(Rows()->ExistingItem(Rows()->ItemIndexOf(row)));
  }

  int32_t Top() const { return Controller()->TopRecordIndex(); }
  int32_t LastFullyShown() const { return Top() + Rows()->VisibleCount - 1; }

 protected:
  // Where each laid-out master row stands, by record.
  std::vector<TRect> RowBoundsFrom(int32_t first, int32_t last) const {
    std::vector<TRect> bounds;
    for (int32_t row = first; row <= last; ++row) {
      const TlxGridMasterDataRowViewInfo* layout = RowLayout(row);
      bounds.push_back(layout != nullptr ? layout->BoundsRect : TRect());
    }
    return bounds;
  }

  // The expanded row `row` is laid out with its details below its cells,
  // the detail's window a child of the master's site in the room the
  // details site gives it; at least its header and first row show when
  // `with_room` (else the details may be cut to nothing at the bottom).
  void ExpectDetailsShownBelow(int32_t row, bool with_room) {
    TlxGridMasterDataRowViewInfo* layout = RowLayout(row);
    ASSERT_NE(layout, nullptr) << "row " << row << " is laid out";
    TlxGridDetailsSiteViewInfo* details = layout->DetailsSiteViewInfo();
    ASSERT_NE(details, nullptr) << "row " << row << " has a details site";
    EXPECT_EQ(details->Bounds().Top, layout->BoundsRect.Top + layout->GetContentHeight());
    EXPECT_EQ(details->Bounds().Bottom, layout->BoundsRect.Bottom)
        << "row " << layout->BoundsRect.Top << ".." << layout->BoundsRect.Bottom << " content height "
        << layout->GetContentHeight() << " rest " << layout->RestHeight;
    TlxGridTableView* detail = DetailOf(row);
    ASSERT_NE(detail, nullptr);
    TlxGridSite* detail_site = detail->Site();
    ASSERT_NE(detail_site, nullptr);
    EXPECT_EQ(GetParent(detail_site->Handle()), site_->Handle()) << "the detail's window is the master site's child";
    EXPECT_FALSE(detail_site->IsParked());
    const TRect site_bounds = detail_site->BoundsRect();
    EXPECT_GE(site_bounds.Top, details->Bounds().Top);
    EXPECT_LE(site_bounds.Bottom, details->Bounds().Bottom);
    if (!with_room)
      return;
    // A point in the detail's first row is the detail's to answer.
    const TPoint in_first_row(site_bounds.Left + 20, site_bounds.Top + 2 * Rows()->DataRowHeight + 2);
    auto* hit_test = dynamic_cast<TlxCustomGridViewHitTest*>(Info()->GetHitTestAtXY(in_first_row.X, in_first_row.Y));
    ASSERT_NE(hit_test, nullptr);
    EXPECT_EQ(hit_test->GridView, detail);
  }

  // How many pixels of the rows area above `bottom` differ between two
  // pictures of the master's site. Only the part inside the view's client
  // area counts: rows wider than it reach on under the vertical scroll bar,
  // whose thumb follows how many records the view shows, not the rows.
  int ChangedPixelsAbove(const test_support::WindowPixels& first, const test_support::WindowPixels& second,
                         int32_t bottom) const {
    const TRect& rows = Rows()->RecordsContentBounds;
    const int right = std::min(
        {static_cast<int>(rows.Right), static_cast<int>(Info()->ClientBounds().Right), first.width(), second.width()});
    int changed = 0;
    for (int y = rows.Top; y < bottom; ++y)
      for (int x = rows.Left; x < right; ++x)
        changed += first.At(x, y) != second.At(x, y) ? 1 : 0;
    return changed;
  }

  TlxGridDBTableView* pattern_ = nullptr;
};

// The room inside the grid's frame the master's site gets. At 620 wide the
// rows beside the vertical scroll bar are exactly as wide as the columns;
// at 618 they are two pixels narrower, so a horizontal scroll bar shows and
// the rows reach two pixels under the vertical one.
struct TSiteSize {
  const char* name;
  int32_t width;
  int32_t height;
};

class MasterExpandAtSizeTest : public MasterExpandTest, public ::testing::WithParamInterface<TSiteSize> {
 protected:
  TBounds GridBounds() const override { return {10, 10, GetParam().width + 2, GetParam().height + 2}; }
};

INSTANTIATE_TEST_SUITE_P(SiteSizes, MasterExpandAtSizeTest,
                         ::testing::Values(TSiteSize{"ColumnsFitBesideTheBar", 620, 400},
                                           TSiteSize{"ColumnsReachUnderTheBar", 618, 398}),
                         [](const ::testing::TestParamInfo<TSiteSize>& size) { return std::string(size.param.name); });

struct TExpandCase {
  const char* name;
  // The focused row the numeric plus expands, from the layout shown.
  std::function<int32_t(MasterExpandTest&)> row;
  bool expand_empty_detail_above;
};

// The numeric plus on the focused row: its details open below its cells,
// the row stays where it is, and every row above it keeps its place,
// wherever the row stands and whether or not a row above shows an empty
// detail. The vertical scroll bar's thumb may change meanwhile: fewer
// records fit in the view once the details take room.
TEST_P(MasterExpandAtSizeTest, PlusOpensTheDetailsBelowTheFocusedRowAndLeavesTheRowsAbove) {
  const TRect client = Info()->ClientBounds();
  ASSERT_NE(site_->VScrollBar(), nullptr);
  ASSERT_EQ(client.Right, GetParam().width - site_->VScrollBar()->Width());
  TlxControlScrollBar* sideways = site_->HScrollBar();
  EXPECT_EQ(Rows()->RecordsContentBounds.Right > client.Right,
            sideways != nullptr && IsWindowVisible(sideways->Handle()) != FALSE)
      << "the rows reach past the client area just when the view scrolls sideways";
  const std::vector<TExpandCase> cases = {
      {"the top row", [](MasterExpandTest&) { return 0; }, false},
      {"a row in the middle", [](MasterExpandTest&) { return 6; }, false},
      {"the last row shown whole", [](MasterExpandTest& test) { return test.LastFullyShown(); }, false},
      {"the last row shown whole, below an empty detail", [](MasterExpandTest& test) { return test.LastFullyShown(); },
       true},
      {"a row in the middle, below an empty detail", [](MasterExpandTest&) { return 6; }, true},
  };
  for (const TExpandCase& expand_case : cases) {
    SCOPED_TRACE(expand_case.name);
    for (int32_t row = 0; row < Data()->GetRowCount(); ++row)
      MasterRow(row)->Collapse(false);
    Controller()->SetTopRecordIndex(0);
    if (expand_case.expand_empty_detail_above)
      MasterRow(1)->Expand(false);  // the second file has no pages
    Calculate();
    const int32_t row = expand_case.row(*this);
    ASSERT_GE(row, 0);
    if (expand_case.expand_empty_detail_above) {
      ASSERT_GT(row, 1);
    }
    Controller()->FocusRecord(view_->ViewData()->Records(row));
    Calculate();
    const int32_t top = Top();
    const std::vector<TRect> before = RowBoundsFrom(top, row);
    ASSERT_FALSE(before.back().IsEmpty());
    const test_support::WindowPixels shown_before = Pixels();
    ASSERT_GT(shown_before.width(), Rows()->RecordsContentBounds.Left);
    ASSERT_GT(shown_before.height(), before.back().Top);

    Press(VK_ADD);
    Calculate();
    const test_support::WindowPixels shown_after = Pixels();
    ASSERT_TRUE(test_support::Deref(MasterRow(row)).GetExpanded());
    EXPECT_EQ(Data()->FocusedRowIndex(), row);
    EXPECT_EQ(Top(), top);
    // The row and those above it where they were, the row now with its
    // details below its cells.
    const std::vector<TRect> after = RowBoundsFrom(top, row);
    for (size_t i = 0; i + 1 < after.size(); ++i) {
      SCOPED_TRACE("row " + std::to_string(top + static_cast<int32_t>(i)));
      EXPECT_EQ(after[i].Top, before[i].Top);
      EXPECT_EQ(after[i].Bottom, before[i].Bottom);
    }
    EXPECT_EQ(after.back().Top, before.back().Top);
    EXPECT_EQ(ChangedPixelsAbove(shown_before, shown_after, before.back().Top), 0)
        << "the rows above are drawn as they were";
    EXPECT_LE(after.back().Top + RowLayout(row)->GetContentHeight(), Rows()->RecordsContentBounds.Bottom)
        << "the focused row's cells stay on the screen";
    const bool with_room = after.back().Top + 6 * Rows()->DataRowHeight < Rows()->RecordsContentBounds.Bottom;
    ExpectDetailsShownBelow(row, with_room);
  }
}

struct TBackToTopCase {
  const char* name;
  // The top to start from: the wheel turns by three lines a notch.
  int32_t top;
  std::function<void(MasterExpandTest&)> scroll_up;
};

// An expanded row scrolled out at the top and brought back by one record,
// however the user does it, is laid out with its details on the screen.
TEST_F(MasterExpandTest, AnExpandedRowScrolledBackToTheTopShowsItsDetails) {
  const std::vector<TBackToTopCase> cases = {
      {"by the wheel", 7, [](MasterExpandTest& test) { test.Wheel(1); }},
      {"by the scroll bar's arrow", 5, [](MasterExpandTest& test) { test.ClickBarUpArrow(); }},
      {"by the up key from the top row", 5, [](MasterExpandTest& test) { test.Press(VK_UP); }},
  };
  MasterRow(4)->Expand(false);  // the fifth file: three pages
  for (const TBackToTopCase& back_case : cases) {
    SCOPED_TRACE(back_case.name);
    Controller()->FocusRecord(view_->ViewData()->Records(back_case.top));
    Controller()->SetTopRecordIndex(back_case.top);
    Calculate();
    ASSERT_EQ(Top(), back_case.top);
    ASSERT_EQ(RowLayout(4), nullptr);
    back_case.scroll_up(*this);
    Calculate();
    ASSERT_EQ(Top(), 4);
    ExpectDetailsShownBelow(4, true);
  }
}

// Up from the row below an expanded row that scrolled out at the top goes
// to the detail's last page: the master row comes back with its details,
// and the detail's site, on the screen, takes the keyboard and shows that
// page selected.
TEST_F(MasterExpandTest, UpIntoTheDetailOfARowAboveTheTopShowsTheDetailFirst) {
  MasterRow(4)->Expand(false);
  Controller()->FocusRecord(view_->ViewData()->Records(5));
  Controller()->SetTopRecordIndex(5);
  Calculate();
  ASSERT_EQ(RowLayout(4), nullptr);
  TlxGridTableView* detail = DetailOf(4);
  ASSERT_NE(detail, nullptr);

  Press(VK_UP);
  Calculate();
  ASSERT_EQ(grid_->FocusedView(), detail);
  EXPECT_EQ(detail->DataController()->FocusedRowIndex(), 2);
  EXPECT_EQ(Top(), 4);
  ExpectDetailsShownBelow(4, true);
  ASSERT_NE(GetParent(detail->Site()->Handle()), nullptr);
  EXPECT_EQ(GetFocus(), detail->Site()->Handle());
  if (GetForegroundWindow() == form_->Handle()) {
    Repaint();
    detail->Site()->Update();
    EXPECT_EQ(
        grid_row_selection::RowsShownIn(*detail, *detail->Columns(0), grid_row_selection::SelectionColor(*detail)),
        std::vector<int32_t>{2});
  }
}

// Down into a detail that the room below its row cuts: the master row
// comes up with its details, the detail's first page is focused and shown.
// The last row, expanded at the bottom, and a detail taller than the whole
// view are such rows.
TEST_F(MasterExpandTest, DownIntoACutDetailBringsItUpFirst) {
  struct TCutCase {
    const char* name;
    int32_t row;
  };
  const std::vector<TCutCase> cases = {
      {"the last row", kFiles - 1},
      {"a detail taller than the view", kFileWithManyPages - 1},
  };
  for (const TCutCase& cut_case : cases) {
    SCOPED_TRACE(cut_case.name);
    for (int32_t row = 0; row < Data()->GetRowCount(); ++row)
      MasterRow(row)->Collapse(false);
    FocusSite();
    Controller()->FocusRecord(view_->ViewData()->Records(cut_case.row));
    Calculate();
    Press(VK_ADD);
    Calculate();
    ASSERT_TRUE(test_support::Deref(MasterRow(cut_case.row)).GetExpanded());
    TlxGridTableView* detail = DetailOf(cut_case.row);
    ASSERT_NE(detail, nullptr);

    Press(VK_DOWN);
    Calculate();
    ASSERT_EQ(grid_->FocusedView(), detail);
    EXPECT_EQ(detail->DataController()->FocusedRowIndex(), 0);
    ExpectDetailsShownBelow(cut_case.row, true);
    EXPECT_EQ(GetFocus(), detail->Site()->Handle());
    // The detail's focused page is laid out inside the detail's site.
    auto* detail_rows = static_cast<TlxGridTableViewInfo*>(detail->ViewInfo())->RowsViewInfo();
    TlxCustomGridRecordViewInfo* page = detail_rows->ExistingItem(detail_rows->ItemIndexOf(0));
    ASSERT_NE(page, nullptr);
    EXPECT_LE(page->BoundsRect.Bottom, detail->Site()->ClientHeight());
    // Back out to the master, for the next case.
    Press(VK_UP);
    Press(VK_UP);
    ASSERT_EQ(grid_->FocusedView(), view_);
  }
}

// An expanded row keeps its details site's measurements in its cache item,
// an item of the master row's kind, also once the records were rebuilt in
// between as other kinds of rows (grouped, then ungrouped): a later layout
// takes the detail's height from there.
TEST_F(MasterExpandTest, AMasterRowKeepsItsDetailsHeightInItsCacheItem) {
  struct TRebuildCase {
    const char* name;
    std::function<void()> rebuild;
  };
  const std::vector<TRebuildCase> cases = {
      {"as built", [] {}},
      {"after grouping and ungrouping",
       [this] {
         groesse_->SetGroupIndex(0);
         Calculate();
         groesse_->SetGroupIndex(-1);
       }},
  };
  for (const TRebuildCase& rebuild_case : cases) {
    SCOPED_TRACE(rebuild_case.name);
    rebuild_case.rebuild();
    Controller()->SetTopRecordIndex(0);
    MasterRow(2)->Expand(false);  // the third file: three pages
    Calculate();
    TlxGridMasterDataRowViewInfo* layout = RowLayout(2);
    ASSERT_NE(layout, nullptr);
    TlxGridMasterTableViewInfoCacheItem* cache_item = layout->MasterCacheItem();
    ASSERT_NE(cache_item, nullptr) << "the row's cache item is a master row's";
    ASSERT_TRUE(cache_item->DetailsSiteHeights().has_value());
    EXPECT_TRUE(cache_item->DetailsSiteHeights()->FullyVisible);
    EXPECT_EQ(cache_item->DetailsSiteHeights()->Height, layout->DetailsSiteViewInfo()->Bounds().Height());
    // The detail takes what its header and its three pages need, not the
    // room left below the row.
    EXPECT_LT(layout->DetailsSiteViewInfo()->Bounds().Bottom, Rows()->RecordsContentBounds.Bottom);
    EXPECT_GE(layout->DetailsSiteViewInfo()->Bounds().Height(), 4 * Rows()->DataRowHeight);
    MasterRow(2)->Collapse(false);
  }
}

// A master row collapsed while its detail has the focus: the focus goes
// back to the master row, and no window of the detail keeps the keyboard.
TEST_F(MasterExpandTest, CollapsingARowWhoseDetailHasTheFocusGivesItBackToTheMaster) {
  MasterRow(2)->Expand(false);
  Controller()->FocusRecord(view_->ViewData()->Records(2));
  Calculate();
  Press(VK_DOWN);
  TlxGridTableView* detail = DetailOf(2);
  ASSERT_NE(detail, nullptr);
  ASSERT_EQ(grid_->FocusedView(), detail);

  MasterRow(2)->Collapse(false);
  Calculate();
  EXPECT_EQ(grid_->FocusedView(), view_);
  EXPECT_EQ(Data()->FocusedRowIndex(), 2);
  EXPECT_EQ(GetFocus(), site_->Handle());
  Press(VK_DOWN);
  EXPECT_EQ(grid_->FocusedView(), view_);
  EXPECT_EQ(Data()->FocusedRowIndex(), 3);
}

// Every layout of the master makes its rows anew. A detail the new rows
// show again keeps its window where it stands (made anew, it would cost
// dozens of round trips to the window server per detail and layout); one
// they no longer show, its row scrolled out at the top, leaves the screen
// with the layout that left it out.
TEST_F(MasterExpandTest, ADetailKeepsItsWindowOverTheMastersLayoutsThatShowIt) {
  MasterRow(0)->Expand(false);  // the first file: three pages
  MasterRow(2)->Expand(false);  // the third file: three pages
  Calculate();
  TlxGridTableView* first = DetailOf(0);
  TlxGridTableView* third = DetailOf(2);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(third, nullptr);
  const HWND first_window = first->Site()->Handle();
  const HWND third_window = third->Site()->Handle();

  for (int layout = 0; layout < 3; ++layout)
    Calculate();
  EXPECT_EQ(first->Site()->Handle(), first_window);
  EXPECT_EQ(third->Site()->Handle(), third_window);
  ExpectDetailsShownBelow(0, true);
  ExpectDetailsShownBelow(2, true);

  Controller()->SetTopRecordIndex(1);
  Calculate();
  ASSERT_EQ(RowLayout(0), nullptr);
  EXPECT_EQ(first->Site()->Parent(), nullptr) << "the detail of the row scrolled out is hidden";
  EXPECT_FALSE(IsWindowVisible(first_window));
  EXPECT_EQ(third->Site()->Handle(), third_window);
  ExpectDetailsShownBelow(2, true);
}

}  // namespace grid_master_expand_win_test
