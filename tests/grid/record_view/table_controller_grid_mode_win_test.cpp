// Grid mode as a caller meets it: a dataset-bound table view holds only a
// window of the dataset's records, and keys, the wheel, the scroll bar and
// the navigator have to move that window to reach every record, from the
// first to the last of a million. Input goes in as window messages to the
// site, its scroll bar and its navigator; the record reached is read from
// the dataset's cursor and from the focused row of the grid.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/navigator/grid_navigator_interfaces.h"
#include "grid/navigator/grid_navigator_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "platform/db/client_data_set.h"
#include "platform/db/data_source.h"
#include "platform/db/numeric_fields.h"
#include "platform/rtl/component.h"
#include "tests/grid/grid_view_form_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "ui/foundation/controls/control_scroll_bar_win.h"

namespace table_controller_grid_mode_win_test {

// A dataset of one integer field "Nr" holding 1, 2, ... in cursor order.
struct TNumbers {
  explicit TNumbers(int32_t count) : owner(new TComponent(nullptr)) {
    cds = new TClientDataSet(owner.get());
    nr = new TIntegerField(owner.get());
    nr->SetFieldName("Nr");
    nr->SetDataSet(cds);
    source = new TDataSource(owner.get());
    source->SetDataSet(cds);
    cds->CreateDataSet();
    cds->DisableControls();
    for (int32_t i = 1; i <= count; ++i) {
      cds->Append();
      nr->SetAsInteger(i);
      cds->Post();
    }
    cds->First();
    cds->EnableControls();
  }

  std::unique_ptr<TComponent> owner;
  TClientDataSet* cds = nullptr;
  TIntegerField* nr = nullptr;
  TDataSource* source = nullptr;
};

// A shown grid in grid mode over `count` numbers, with the navigator, the
// site focused.
class TGridModeGrid {
 public:
  explicit TGridModeGrid(int32_t count) : numbers_(count) {
    const grid_view_form::TGridForm parts = grid_view_form::BuildGridForm({40, 40, 500, 420}, {10, 10, 400, 340});
    form_ = parts.form;
    grid_ = parts.grid;
    grid_->LookAndFeel().SetKind(lfFlat);
    view_ = lxCreateGridView<TlxGridDBTableView>(form_);
    grid_view_form::ShowInNewLevel(form_, grid_, view_);
    view_->OptionsView()->SetGroupByBox(false);
    view_->OptionsView()->SetNavigator(true);
    view_->OptionsData()->SetEditing(false);
    view_->DataController()->SetDataSource(numbers_.source);
    TlxGridDBColumn* column = view_->CreateColumn();
    column->SetCaption("Nr.");
    column->DataBinding()->SetFieldName("Nr");
    column->SetWidth(120);
    form_->Show();
    view_->DataController()->DataModeController().SetGridMode(true);
    SetForegroundWindow(form_->Handle());
    test_support::PumpMessagesUntilIdle();
    Relayout();
    view_->Site()->SetFocus();
    test_support::PumpMessagesUntilIdle();
  }
  ~TGridModeGrid() {
    form_->Free();
    test_support::PumpMessagesUntilIdle();
  }
  TGridModeGrid(const TGridModeGrid&) = delete;
  TGridModeGrid& operator=(const TGridModeGrid&) = delete;

  void Relayout() {
    const TRect client = grid_->GetClientBounds();
    view_->ViewInfo()->MainCalculate(TRect(0, 0, client.Width(), client.Height()));
    test_support::PumpMessagesUntilIdle();
  }

  HWND Site() const { return view_->Site()->Handle(); }
  TlxGridDBTableView* View() const { return view_; }
  TlxGridDBDataController* Data() const { return view_->DataController(); }
  TlxGridTableController* Controller() const { return static_cast<TlxGridTableController*>(view_->Controller()); }
  TClientDataSet* DataSet() const { return numbers_.cds; }

  // The number under the dataset's cursor, and the one the grid's focused
  // row shows: both must name the record reached.
  int32_t CursorNumber() const { return numbers_.cds->IsEmpty() ? 0 : numbers_.nr->AsInteger(); }
  int32_t FocusedNumber() const {
    const int32_t record = Data()->FocusedRecordIndex();
    if (record < 0)
      return 0;
    const std::string text = Data()->GetDisplayText(record, 0);
    return text.empty() ? -1 : std::stoi(text);
  }

  // A key pressed and released `times` times, as messages to the site;
  // Ctrl is held in this thread's keyboard state meanwhile, where the site
  // reads it.
  void Key(UINT key, bool control = false, int times = 1) {
    BYTE saved[256];
    GetKeyboardState(saved);
    BYTE held[256];
    GetKeyboardState(held);
    held[VK_CONTROL] = control ? 0x80 : 0;
    SetKeyboardState(held);
    for (int i = 0; i < times; ++i) {
      SendMessageW(Site(), WM_KEYDOWN, key, 1);
      SendMessageW(Site(), WM_KEYUP, key, 0xC0000001);
    }
    SetKeyboardState(saved);
    test_support::PumpMessagesUntilIdle();
  }

  // Turns of the wheel over the site, as the system sends them to the
  // focused window; negative turns towards the user (down).
  void Wheel(int notches) {
    RECT client{};
    GetClientRect(Site(), &client);
    POINT point{client.right / 2, client.bottom / 2};
    ClientToScreen(Site(), &point);
    const int16_t delta = static_cast<int16_t>(notches * WHEEL_DELTA);
    SendMessageW(Site(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), MAKELPARAM(point.x, point.y));
    test_support::PumpMessagesUntilIdle();
  }

  TlxControlScrollBar* Bar() const { return view_->Site()->VScrollBar(); }

  // A click on the bar's bottom (or top) arrow: one line.
  void ClickBarArrow(bool down) {
    TlxControlScrollBar* bar = Bar();
    const POINT point{bar->Width() / 2, down ? bar->Height() - 3 : 3};
    test_support::SendClick(bar->Handle(), point);
    test_support::PumpMessagesUntilIdle();
  }

  // The thumb pressed in its middle, dragged to the bar's end (or start)
  // and released there.
  void DragThumb(bool to_end) {
    TlxControlScrollBar* bar = Bar();
    HWND window = bar->Handle();
    const TRect thumb = bar->ViewInfo().ThumbRect();
    ASSERT_FALSE(thumb.IsEmpty());
    const int32_t x = (thumb.Left + thumb.Right) / 2;
    const int32_t from_y = (thumb.Top + thumb.Bottom) / 2;
    const int32_t to_y = to_end ? bar->Height() + 10 : -10;
    const auto at = [x](int32_t y) { return MAKELPARAM(x, static_cast<WORD>(static_cast<int16_t>(y))); };
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at(from_y));
    for (int step = 1; step <= 4; ++step)
      SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, at(from_y + (to_y - from_y) * step / 4));
    SendMessageW(window, WM_LBUTTONUP, 0, at(to_y));
    test_support::PumpMessagesUntilIdle();
  }

  void ClickNavigatorButton(int32_t kind) {
    TlxNavigatorViewInfo* navigator = static_cast<TlxCustomGridTableViewInfo*>(view_->ViewInfo())->NavigatorViewInfo();
    ASSERT_NE(navigator, nullptr);
    const TRect bounds = navigator->GetButtonInfo(view_->NavigatorButtons()->Buttons(kind))->Bounds;
    test_support::SendClick(Site(), POINT{(bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2});
    test_support::PumpMessagesUntilIdle();
  }

  // Records that fit in the view from the top one on.
  int32_t Page() { return Controller()->GetVisibleRecordCount(Controller()->TopRecordIndex(), true); }

 private:
  TNumbers numbers_;
  TForm* form_ = nullptr;
  TlxGrid* grid_ = nullptr;
  TlxGridDBTableView* view_ = nullptr;
};

// The ways to the last and the first record.
struct TWay {
  const char* name;
  std::function<void(TGridModeGrid&)> to_end;
  std::function<void(TGridModeGrid&)> to_start;
};

std::vector<TWay> WaysToTheEnds() {
  return {
      {"Ctrl+End, Ctrl+Home", [](TGridModeGrid& g) { g.Key(VK_END, true); },
       [](TGridModeGrid& g) { g.Key(VK_HOME, true); }},
      {"navigator Last, First", [](TGridModeGrid& g) { g.ClickNavigatorButton(nbkLast); },
       [](TGridModeGrid& g) { g.ClickNavigatorButton(nbkFirst); }},
      {"thumb dragged to the end, to the start", [](TGridModeGrid& g) { g.DragThumb(true); },
       [](TGridModeGrid& g) { g.DragThumb(false); }},
  };
}

class GridModeTest : public ::testing::Test {
 protected:
  void SetUp() override { lxGridDBTableViewModuleStart(); }
  void TearDown() override { lxGridDBTableViewModuleEnd(); }
};

TEST_F(GridModeTest, KeysNavigatorAndThumbReachBothEndsOfEverySize) {
  // A window's worth of records: as many as the view's rows hold.
  const int32_t window = TGridModeGrid(1000).Data()->GetRowCount();
  ASSERT_GT(window, 2);
  for (const int32_t count : {0, 1, window, window + 1, 100000, 1000000}) {
    TGridModeGrid grid(count);
    ASSERT_TRUE(grid.Data()->IsGridMode()) << count;
    if (count > 100) {
      ASSERT_LT(grid.Data()->GetRowCount(), count) << "only a window is held";
    }
    for (const TWay& way : WaysToTheEnds()) {
      SCOPED_TRACE(std::to_string(count) + " records, " + way.name);
      way.to_end(grid);
      EXPECT_EQ(grid.CursorNumber(), count);
      EXPECT_EQ(grid.FocusedNumber(), count);
      way.to_start(grid);
      EXPECT_EQ(grid.CursorNumber(), count == 0 ? 0 : 1);
      EXPECT_EQ(grid.FocusedNumber(), count == 0 ? 0 : 1);
    }
  }
}

// Each step moves one record (a page) on past the window's edge, and back.
TEST_F(GridModeTest, StepsGoOnPastTheWindowsEdgeBothWays) {
  for (const int32_t count : {100000, 1000000}) {
    TGridModeGrid grid(count);
    const int32_t window = grid.Data()->GetRowCount();
    const int32_t steps = window + 5;
    struct TStep {
      const char* name;
      std::function<void(bool forward)> step;
      int32_t records_per_step;
    };
    UINT wheel_lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &wheel_lines, 0);
    const std::vector<TStep> kinds = {
        {"Down, Up", [&](bool forward) { grid.Key(forward ? VK_DOWN : VK_UP); }, 1},
        {"bar arrows", [&](bool forward) { grid.ClickBarArrow(forward); }, 1},
        {"wheel", [&](bool forward) { grid.Wheel(forward ? -1 : 1); }, static_cast<int32_t>(wheel_lines)},
        {"navigator Next, Prior", [&](bool forward) { grid.ClickNavigatorButton(forward ? nbkNext : nbkPrior); }, 1},
    };
    for (const TStep& kind : kinds) {
      SCOPED_TRACE(std::to_string(count) + " records, " + kind.name);
      grid.Key(VK_HOME, true);
      ASSERT_EQ(grid.CursorNumber(), 1);
      for (int32_t i = 0; i < steps; ++i)
        kind.step(true);
      EXPECT_EQ(grid.CursorNumber(), 1 + steps * kind.records_per_step);
      EXPECT_EQ(grid.FocusedNumber(), 1 + steps * kind.records_per_step);

      grid.Key(VK_END, true);
      for (int32_t i = 0; i < steps; ++i)
        kind.step(false);
      EXPECT_EQ(grid.CursorNumber(), count - steps * kind.records_per_step);
      EXPECT_EQ(grid.FocusedNumber(), count - steps * kind.records_per_step);
    }
  }
}

// PgDn focuses the last row of the page, and then moves by a page less the
// row that stays; a thousand of them go far beyond the window.
TEST_F(GridModeTest, PagesGoOnPastTheWindowsEdgeBothWays) {
  constexpr int32_t kCount = 1000000;
  TGridModeGrid grid(kCount);
  const int32_t page = grid.Page();
  ASSERT_GT(page, 2);
  grid.Key(VK_NEXT, false, 1000);
  const int32_t down = 1 + 1000 * (page - 1);
  EXPECT_EQ(grid.CursorNumber(), down);
  EXPECT_EQ(grid.FocusedNumber(), down);
  grid.Key(VK_PRIOR, false, 1000);
  EXPECT_EQ(grid.CursorNumber(), 1);

  grid.Key(VK_END, true);
  grid.Key(VK_PRIOR, false, 300);
  EXPECT_EQ(grid.CursorNumber(), kCount - 300 * (page - 1));
  EXPECT_EQ(grid.FocusedNumber(), kCount - 300 * (page - 1));

  // The navigator's page buttons go the same way.
  grid.Key(VK_HOME, true);
  for (int32_t i = 0; i < 30; ++i)
    grid.ClickNavigatorButton(nbkNextPage);
  EXPECT_EQ(grid.CursorNumber(), 1 + 30 * (page - 1));
  grid.Key(VK_END, true);
  for (int32_t i = 0; i < 30; ++i)
    grid.ClickNavigatorButton(nbkPriorPage);
  EXPECT_EQ(grid.CursorNumber(), kCount - 30 * (page - 1));
}

// Past the ends nothing moves, and nothing is appended.
TEST_F(GridModeTest, StepsStopAtTheDatasetsEnds) {
  for (const int32_t count : {1, 20, 100000}) {
    TGridModeGrid grid(count);
    SCOPED_TRACE(count);
    grid.Key(VK_UP);
    grid.Key(VK_PRIOR);
    EXPECT_EQ(grid.CursorNumber(), 1);
    grid.Key(VK_END, true);
    grid.Key(VK_DOWN);
    grid.Key(VK_NEXT);
    grid.Key(VK_DOWN);
    EXPECT_EQ(grid.CursorNumber(), count);
    EXPECT_EQ(grid.FocusedNumber(), count);
    EXPECT_EQ(grid.DataSet()->RecordCount(), count);
  }
}

// The scroll bar stands for the dataset: its position is the cursor's
// record number less one, and only the thumb's release moves the dataset.
TEST_F(GridModeTest, TheBarShowsTheDatasetsPositionAndMovesOnRelease) {
  TGridModeGrid grid(100000);
  grid.Key(VK_END, true);
  EXPECT_EQ(grid.Controller()->GetScrollBarPos(), 100000 - 1);
  EXPECT_EQ(grid.Controller()->GetScrollBarRecordCount(), 100000 + grid.Data()->GetDefaultGridModeBufferCount() - 1);
  int32_t position = 500;
  grid.Controller()->ScrollContent(sbVertical, scTrack, position);
  EXPECT_EQ(grid.CursorNumber(), 100000) << "tracking leaves the dataset where it is";
  position = 500;
  grid.Controller()->ScrollContent(sbVertical, scPosition, position);
  EXPECT_EQ(grid.CursorNumber(), 501);
  EXPECT_EQ(position, 500);
}

// A record being inserted at the window's last row: Down leaves the
// untouched record (the insert is cancelled), the next Down goes on.
TEST_F(GridModeTest, DownFromAnInsertPendingAtTheWindowsEdgeCancelsItThenGoesOn) {
  TGridModeGrid grid(1000);
  grid.View()->OptionsData()->SetInserting(true);
  const int32_t window = grid.Data()->GetRowCount();
  for (int32_t i = 1; i < window; ++i)
    grid.Key(VK_DOWN);
  ASSERT_EQ(grid.CursorNumber(), window);
  ASSERT_EQ(grid.Data()->FocusedRowIndex(), window - 1);
  grid.Key(VK_INSERT);
  ASSERT_TRUE((grid.Data()->GetEditState() & dceInsert) != 0);
  grid.Key(VK_DOWN);
  EXPECT_FALSE((grid.Data()->GetEditState() & dceInsert) != 0);
  EXPECT_EQ(grid.DataSet()->RecordCount(), 1000);
  grid.Key(VK_DOWN);
  EXPECT_EQ(grid.CursorNumber(), window + 1);
  EXPECT_EQ(grid.FocusedNumber(), window + 1);
}

}  // namespace table_controller_grid_mode_win_test

namespace table_controller_grid_mode_win_test {

// Moving the window marks the record it lands on selected, and only that
// one, whichever way it moves.
TEST_F(GridModeTest, ScrollingTheWindowSelectsTheRecordItLandsOn) {
  TGridModeGrid grid(1000);
  struct TScroll {
    const char* name;
    int32_t distance;
  };
  for (const TScroll scroll : {TScroll{"forward", 40}, TScroll{"back", -15}}) {
    SCOPED_TRACE(scroll.name);
    const int32_t before = grid.CursorNumber();
    grid.Data()->ScrollInGridMode(scroll.distance);
    test_support::PumpMessagesUntilIdle();
    EXPECT_NE(grid.CursorNumber(), before);
    const int32_t focused = grid.Data()->FocusedRowIndex();
    ASSERT_GE(focused, 0);
    EXPECT_EQ(grid.FocusedNumber(), grid.CursorNumber());
    EXPECT_TRUE(grid.Data()->IsRowSelected(focused));
    EXPECT_EQ(grid.Data()->GetSelectedCount(), 1);
  }
}

}  // namespace table_controller_grid_mode_win_test

namespace table_controller_grid_mode_win_test {

// With multi-select on, the selection is held as dataset bookmarks; moving
// the focus reads and changes that selection while the window follows the
// dataset's cursor.
class GridModeMultiSelectTest : public GridModeTest {
 protected:
  void SetUp() override {
    GridModeTest::SetUp();
    grid_ = std::make_unique<TGridModeGrid>(1000);
    grid_->View()->OptionsSelection()->SetMultiSelect(true);
    test_support::PumpMessagesUntilIdle();
    ASSERT_FALSE(grid_->Data()->IsSingleSelect());
  }
  void TearDown() override {
    grid_.reset();
    GridModeTest::TearDown();
  }

  // The numbers of the selected records, in the dataset's order.
  std::vector<int32_t> SelectedNumbers() {
    std::vector<int32_t> numbers;
    TClientDataSet* dataset = grid_->DataSet();
    const std::string start = dataset->GetBookmark();
    for (int32_t i = 0; i < grid_->Data()->GetSelectedBookmarkCount(); ++i) {
      dataset->GotoBookmark(grid_->Data()->GetSelectedBookmark(i));
      numbers.push_back(grid_->CursorNumber());
    }
    dataset->GotoBookmark(start);
    test_support::PumpMessagesUntilIdle();
    return numbers;
  }

  std::unique_ptr<TGridModeGrid> grid_;
};

TEST_F(GridModeMultiSelectTest, DownMovesTheFocusAndTheSelectionWithIt) {
  TGridModeGrid& grid = *grid_;
  grid.Key(VK_DOWN);
  EXPECT_EQ(grid.CursorNumber(), 2);
  EXPECT_EQ(grid.FocusedNumber(), 2);
  EXPECT_EQ(SelectedNumbers(), (std::vector<int32_t>{2}));

  // Past the window's last row the window follows, the selection too.
  const int32_t window = grid.Data()->GetRowCount();
  grid.Key(VK_DOWN, false, window);
  EXPECT_EQ(grid.CursorNumber(), 2 + window);
  EXPECT_EQ(grid.FocusedNumber(), 2 + window);
  EXPECT_EQ(SelectedNumbers(), (std::vector<int32_t>{2 + window}));
  EXPECT_TRUE(grid.Data()->IsRowSelected(grid.Data()->FocusedRowIndex()));
}

TEST_F(GridModeMultiSelectTest, ChangingTheFocusedRowKeepsTheSelectionAndMovesTheCursor) {
  TGridModeGrid& grid = *grid_;
  grid.Data()->ChangeFocusedRowIndex(3);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(grid.CursorNumber(), 4);
  EXPECT_EQ(grid.FocusedNumber(), 4);
}

// A selected record that has left the window is reached through the dataset.
TEST_F(GridModeMultiSelectTest, FocusSelectedRowReachesASelectedRecordOutsideTheWindow) {
  TGridModeGrid& grid = *grid_;
  grid.Data()->ChangeRowSelection(2, true);
  grid.Data()->ChangeRowSelection(4, true);
  ASSERT_EQ(SelectedNumbers(), (std::vector<int32_t>{3, 5}));
  grid.Data()->ScrollInGridMode(500);
  test_support::PumpMessagesUntilIdle();
  const int32_t landed = grid.CursorNumber();
  ASSERT_GT(landed, 500);
  EXPECT_EQ(SelectedNumbers(), (std::vector<int32_t>{3, 5, landed}));
  ASSERT_EQ(grid.Data()->GetSelectedRowIndex(0), -1) << "the record lies outside the window";

  EXPECT_TRUE(grid.Data()->FocusSelectedRow(0));
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(grid.CursorNumber(), 3);
  EXPECT_EQ(grid.FocusedNumber(), 3);
  EXPECT_EQ(grid.Data()->GetSelectedRowIndex(0), grid.Data()->FocusedRowIndex());
}

}  // namespace table_controller_grid_mode_win_test
