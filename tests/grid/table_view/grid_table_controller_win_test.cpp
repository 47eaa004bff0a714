// The table view's input path on a real grid over the client dataset of the
// file list: keys and header clicks sent to the site as window messages,
// the deleting confirmation answered through the modal script, and column
// sizing and moving through the grid's own drag objects. The view info is a
// small stand-in that lays out a header strip and fixed-height rows, so the
// controllers are tested whatever the table layout draws.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "editors/default_editors.h"
#include "editors/core/edit_repository.h"
#include "editors/edit_repository_items.h"
#include "editors/kinds/db_repository_items.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_cursors.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/table_view/grid_sizing_objects_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/framework/grid_view_info_win.h"
#include "platform/rtl/strings.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/screen.h"
#include "platform/toolkit/buttons.h"
#include "ui/foundation/system/lx_timer_win.h"
#include "tests/grid/grid_test_view_win.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/platform/db/file_list.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_script.h"

namespace grid_table_controller_win_test {

// The strip's geometry, shared by the hit tests and by the tests that work out mouse points.
// Header points have y from 0 to 19, and row r covers 18 pixels starting at y = 20 + 18 * r below
// the top record.
constexpr int32_t kHeaderHeight = 20;
constexpr int32_t kRowHeight = 18;
constexpr int32_t kSizingEdge = 3;

// Lays the visible columns side by side in a header strip at the top and
// the records below it, one fixed-height row each from the top record on.
class TStripViewInfo : public TlxCustomGridViewInfo {
 public:
  // The class record names its parent and a construct function, so the grid can build the view
  // info from the class that GetViewInfoClass returns. ClassType has to return this same record
  // for the object to report its own class.
  static constexpr TClass kClass{"TStripViewInfo", &TlxCustomGridViewInfo::kClass, &ConstructInstance<TStripViewInfo>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridViewInfo::TlxCustomGridViewInfo;

  // The cast is unchecked, so this view info may serve table views alone. TStripDBTableView, which
  // names it as its view info class, is one.
  TlxGridTableView* TableView() const { return static_cast<TlxGridTableView*>(GridView()); }

  // The left edge of a visible column in the site.
  int32_t ColumnLeft(TlxGridColumn* column) const {
    // Sums the widths of the visible columns before this one. With widths 46 and 389 the third
    // visible column starts at 435. The column must be visible itself, as its VisibleIndex bounds
    // the loop, and horizontal scrolling is not taken into account.
    int32_t left = 0;
    for (int32_t i = 0; i < column->VisibleIndex(); ++i)
      left += TableView()->VisibleColumns(i)->Width();
    return left;
  }

  // The y coordinate picks the strip or the rows. A point that neither claims, such as one right
  // of the last header, below the last record or above the site, falls through to the base class's
  // answer.
  TlxCustomGridHitTest* GetHitTest(const TPoint& point) override {
    if (point.Y >= 0 && point.Y < kHeaderHeight)
      if (TlxCustomGridHitTest* header = HeaderHitTest(point))
        return header;
    if (point.Y >= kHeaderHeight)
      if (TlxCustomGridHitTest* row = RowHitTest(point))
        return row;
    return TlxCustomGridViewInfo::GetHitTest(point);
  }

 private:
  // Walks the columns from left to right and takes the first whose right edge lies beyond the
  // point, so no left edge needs checking. Returns null when the point is right of the last
  // column.
  TlxCustomGridHitTest* HeaderHitTest(const TPoint& point) {
    TlxGridTableView* view = TableView();
    for (int32_t i = 0; i < view->VisibleColumnCount(); ++i) {
      TlxGridColumn* column = view->VisibleColumns(i);
      const int32_t right = ColumnLeft(column) + column->Width();
      if (point.X >= right)
        continue;
      TlxCustomGridColumnHitTest* hit_test;
      // The last three pixels of a header are its sizing edge. For a column from 0 to 46, x = 43
      // to 45 sizes it, x = 42 is still the plain header and x = 46 belongs to the next column.
      if (point.X >= right - kSizingEdge)
        hit_test = lxGridGetHitTest<TlxGridColumnHeaderHorzSizingEdgeHitTest>(point);
      else
        hit_test = lxGridGetHitTest<TlxGridColumnHeaderHitTest>(point);
      hit_test->Column = column;
      // The container kind marks the header as lying in the header panel, as opposed to another
      // place a header can be dragged from. The column is set on both kinds of hit test, since
      // sizing and clicking both need to know it.
      hit_test->ColumnContainerKind = TlxGridColumnHeaderMovingObject::kHeaderPanel;
      InitHitTest(hit_test);
      return hit_test;
    }
    return nullptr;
  }

  // Turns y into a record index, counted from the controller's top record so that it stays right
  // after scrolling. The caller has already made sure that y is at or below the header strip, so
  // the division does not see a negative number.
  TlxCustomGridHitTest* RowHitTest(const TPoint& point) {
    auto* controller = static_cast<TlxGridTableController*>(TableView()->Controller());
    TlxCustomGridTableViewData* view_data = TableView()->ViewData();
    // With the top record at 0, y = 65 gives (65 - 20) / 18 = 2, the third record. With the top
    // record at 3 the same point gives 5.
    const int32_t row = controller->TopRecordIndex() + (point.Y - kHeaderHeight) / kRowHeight;
    // Below the last record there is no row to name, and Records must not be asked for an index
    // outside its range.
    if (row < 0 || row >= view_data->RecordCount())
      return nullptr;
    auto* hit_test = lxGridGetHitTest<TlxGridRecordHitTest>(point);
    hit_test->SetGridRecord(view_data->Records(row));
    InitHitTest(hit_test);
    return hit_test;
  }
};

// A dataset-bound table view that keeps its real controllers and data but swaps the layout. The
// grid asks the three class getters below what to build, and the view info getter is what brings
// the strip in.
class TStripDBTableView : public TlxGridDBTableView {
 public:
  static constexpr TClass kClass{"TStripDBTableView", &TlxGridDBTableView::kClass,
                                 &lxConstructGridView<TStripDBTableView>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxGridDBTableView::TlxGridDBTableView;

  const TClass* GetPainterClass() const override { return &TlxCustomGridPainter::kClass; }
  const TClass* GetViewInfoClass() const override { return &TStripViewInfo::kClass; }
  const TClass* GetViewInfoCacheClass() const override { return &grid_test_view::TTestViewInfoCache::kClass; }
};

// Holds keys down in this thread's keyboard state: sent key messages do
// not change it, and the site asks it for Shift and Ctrl.
class THeldKeys {
 public:
  // Saves the whole 256-byte key table, then sets the down bit (0x80) for the given keys on a
  // second copy. Keys that were already down stay down. The state lasts until the object goes out
  // of scope, so the tests put it in a block of its own around the keys it should affect.
  explicit THeldKeys(std::initializer_list<int> keys) {
    GetKeyboardState(saved_);
    BYTE state[256];
    GetKeyboardState(state);
    for (int key : keys)
      state[key] = 0x80;
    SetKeyboardState(state);
  }
  // Puts back the saved table, so a held Shift or Ctrl cannot leak into later key presses or into
  // the next test.
  ~THeldKeys() { SetKeyboardState(saved_); }
  // A copy would restore the saved state a second time, possibly over a newer one, so copying is
  // ruled out.
  THeldKeys(const THeldKeys&) = delete;
  THeldKeys& operator=(const THeldKeys&) = delete;

 private:
  BYTE saved_[256];
};

// Reads at most 511 characters. The buffer starts zeroed, so a window without text gives an empty
// string.
std::string WindowText(HWND window) {
  char text[512] = {};
  GetWindowTextA(window, text, 512);
  return text;
}

// What the confirmation showed, and how the script answered it.
struct TConfirmation {
  // Stays false if the script found no dialog, which lets a test tell a missing confirmation from
  // one with empty texts.
  bool shown = false;
  std::string caption;
  std::string text;
  std::vector<std::string> buttons;
};

// The three ways out of the dialog: a click on OK, the Esc key and the window's close command. The
// last two must both count as a refusal.
enum class TAnswer { kOk, kCancel, kClose };

// Arms a script that reads the confirmation and then answers it. It must be called before the key
// that opens the dialog, because that key press does not return until the modal loop ends. The
// script writes through the pointer it is given, so the TConfirmation has to live until then.
void AnswerConfirmation(TConfirmation* seen, TAnswer answer) {
  test_support::RunWhileModal([seen, answer] {
    HWND dialog = test_support::FindThreadDialog();
    if (dialog == nullptr)
      return false;
    // Returning false above leaves the record untouched while there is no dialog yet. From here on
    // the dialog exists and its contents are read before it is answered, as the answer closes it.
    seen->shown = true;
    seen->caption = WindowText(dialog);
    HWND ok = nullptr;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      char kind[64] = {};
      GetClassNameA(child, kind, 64);
      const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
      // Buttons are collected in child window order, which is the order the tests compare. The one
      // captioned "OK" is remembered for the click. Among the other children the icon is skipped
      // by its static style, so that it does not overwrite the message text.
      if (lstrcmpiA(kind, "Button") == 0) {
        seen->buttons.push_back(WindowText(child));
        if (WindowText(child) == "OK")
          ok = child;
      } else if ((style & SS_TYPEMASK) != SS_ICON) {
        seen->text = WindowText(child);
      }
    }
    // The answers are posted, not sent, so the script returns first and the dialog handles them
    // from its own message loop instead of closing underneath the script.
    switch (answer) {
      case TAnswer::kOk:
        PostMessageW(ok, BM_CLICK, 0, 0);
        break;
      case TAnswer::kCancel:
        // Esc goes to the control that has the focus, as a real key press would, and to the dialog
        // itself when this thread has no focused window.
        PostMessageW(GetFocus() != nullptr ? GetFocus() : dialog, WM_KEYDOWN, VK_ESCAPE, 0);
        break;
      case TAnswer::kClose:
        PostMessageW(dialog, WM_CLOSE, 0, 0);
        break;
    }
    return true;
  });
}

// The main window's view over five files, laid out by the strip, with a
// button after the grid in the tab order.
class GridTableControllerTest : public grid_file_list_form::FileListGridFixture {
 protected:
  // The script is stopped before the base class takes the form down, so one that is still waiting
  // for a dialog cannot run into the teardown or the next test.
  void TearDown() override {
    test_support::StopModalScript();
    FileListGridFixture::TearDown();
  }

  // Five files with the keys 1 to 5, which the view shows as rows 0 to 4. The row counts and
  // last-row indexes in the tests below rest on this.
  void AddFiles() override { files_->AddRows(5); }
  TBounds FormBounds() const override { return {40, 40, 700, 400}; }
  // Builds the strip view in place of the fixture's usual one. StripInfo relies on it for its
  // cast.
  TlxGridDBTableView* CreateView() override { return lxCreateGridView<TStripDBTableView>(form_); }

  void BuildView() override {
    // The grid and the button take neighbouring places in the tab order, so Tab has a known window
    // to land on when it leaves the grid. The Esc test turns the same button into the form's
    // Cancel button.
    grid_->SetTabOrder(0);
    next_ = new TButton(form_);
    next_->SetParent(form_);
    next_->SetBounds(10, 320, 90, 25);
    next_->SetCaption("Weiter");
    next_->SetTabOrder(1);
    UseMainWindowOptions();
    AddFileListColumns(46, 389, 114, 107);
  }

  void AfterShow() override {
    // The layout is calculated before the automatic column widths are stored, since the tests
    // derive their mouse points from the column widths. Messages are drained before the focus is
    // set, so a test starts with nothing left over from showing the form.
    Info()->MainCalculate(SiteArea());
    view_->StoreColumnAutoWidths();
    test_support::PumpMessagesUntilIdle();
    FocusSite();
  }

  // The cast down holds because CreateView makes a TStripDBTableView, whose GetViewInfoClass names
  // TStripViewInfo.
  TStripViewInfo* StripInfo() const {
    return static_cast<TStripViewInfo*>(static_cast<TlxCustomGridView*>(view_)->ViewInfo());
  }
  HWND SiteWindow() const { return site_->Handle(); }

  // Packs both coordinates into 16-bit halves. A negative one survives in two's complement: y =
  // -20 becomes 0xFFEC, which reads back as -20 when the half is taken as signed.
  static LPARAM At(int32_t x, int32_t y) { return MAKELPARAM(x, y); }
  // Sends the message straight to the site and returns once it is handled, without moving the real
  // mouse pointer. The button flags are the caller's to keep consistent: MK_LBUTTON for a press
  // and for moves during it, 0 for the release.
  void Mouse(UINT message, int32_t x, int32_t y, WPARAM keys) { SendMessageW(SiteWindow(), message, keys, At(x, y)); }
  void Click(int32_t x, int32_t y, WPARAM keys = 0) { FileListGridFixture::Click(TPoint(x, y), keys); }
  // Clicks 10 pixels into the header at y = 10. That is clear of the three-pixel sizing edge as
  // long as the column is wider than 13 pixels.
  void ClickHeader(TlxGridColumn* column, WPARAM keys = 0) {
    Click(StripInfo()->ColumnLeft(column) + 10, kHeaderHeight / 2, keys);
  }
  // The middle of a row counted from the top one shown: row 2 gives 20 + 36 + 9 = 65, which
  // RowHitTest turns back into 2. It equals the record index while the top record is 0.
  static int32_t RowY(int32_t row) { return kHeaderHeight + row * kRowHeight + kRowHeight / 2; }

  // The sort the data controller holds: (caption, order) in sort order.
  std::vector<std::pair<std::string, TlxDataSortOrder>> Sorting() const {
    std::vector<std::pair<std::string, TlxDataSortOrder>> sorting;
    for (int32_t i = 0; i < view_->SortedColumnCount(); ++i)
      sorting.emplace_back(view_->SortedColumns(i)->Caption(), view_->SortedColumns(i)->SortOrder());
    return sorting;
  }

  // The keys in the order the view shows them.
  std::vector<int32_t> ShownKeys() const {
    // Values are fetched by the key column's Index, not by its visible position, so the result
    // holds after columns have been moved.
    std::vector<int32_t> keys;
    for (int32_t row = 0; row < Data()->GetRowCount(); ++row)
      keys.push_back(view_->ViewData()->Records(row)->GetValue(nr_->Index()).AsInteger());
    return keys;
  }

  // The dataset and the view hold the same files.
  void ExpectDatasetAndViewAgree() {
    // Both lists are sorted before they are compared, so a sorted view still agrees with the
    // dataset. A missing, extra or doubled key makes them differ.
    std::vector<int32_t> in_dataset = files_->Keys();
    std::vector<int32_t> in_view = ShownKeys();
    std::sort(in_dataset.begin(), in_dataset.end());
    std::sort(in_view.begin(), in_view.end());
    EXPECT_EQ(in_view, in_dataset);
  }

  TButton* next_ = nullptr;
};

// --- header-click sorting ------------------------------------------------------

TEST_F(GridTableControllerTest, HeaderClicksSortAloneAddWithShiftAndRemoveWithCtrl) {
  // Repeated plain clicks on one header flip between ascending and descending; a third click
  // returns to ascending and does not clear the sort.
  ClickHeader(datei_);
  EXPECT_EQ(Sorting(), (std::vector<std::pair<std::string, TlxDataSortOrder>>{{"Datei", soAscending}}));
  ClickHeader(datei_);
  EXPECT_EQ(Sorting(), (std::vector<std::pair<std::string, TlxDataSortOrder>>{{"Datei", soDescending}}));
  EXPECT_EQ(ShownKeys(), (std::vector<int32_t>{5, 4, 3, 2, 1}));
  ClickHeader(datei_);
  EXPECT_EQ(Sorting(), (std::vector<std::pair<std::string, TlxDataSortOrder>>{{"Datei", soAscending}}));
  // Shift appends the column behind the existing sort, so "Datei" stays the first criterion. Ctrl
  // then takes "Datei" out and "Nr." moves up to first place.
  ClickHeader(nr_, MK_SHIFT);
  EXPECT_EQ(Sorting(),
            (std::vector<std::pair<std::string, TlxDataSortOrder>>{{"Datei", soAscending}, {"Nr.", soAscending}}));
  ClickHeader(datei_, MK_CONTROL);
  EXPECT_EQ(Sorting(), (std::vector<std::pair<std::string, TlxDataSortOrder>>{{"Nr.", soAscending}}));
  // A plain click on another column sorts by it alone again.
  ClickHeader(groesse_);
  EXPECT_EQ(Sorting(), (std::vector<std::pair<std::string, TlxDataSortOrder>>{{"Größe", soAscending}}));
  EXPECT_EQ(Controller()->PressedColumn(), nullptr);
  ExpectDatasetAndViewAgree();
}

TEST_F(GridTableControllerTest, APressDraggedBeyondTheThresholdDoesNotSortButStillFiresTheHeaderEvent) {
  std::vector<std::string> clicked;
  view_->SetOnColumnHeaderClick(
      [&](TlxGridTableView*, TlxGridColumn* column) { clicked.push_back(column->Caption()); });
  // The press and the release 40 pixels further on both lie in the "Datei" header. The header
  // event therefore still has its column, while the distance moved rules out the sort.
  const int32_t x = StripInfo()->ColumnLeft(datei_) + 20;
  Mouse(WM_LBUTTONDOWN, x, 5, MK_LBUTTON);
  EXPECT_EQ(Controller()->PressedColumn(), datei_);
  Mouse(WM_MOUSEMOVE, x + 40, 5, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, x + 40, 5, 0);
  test_support::PumpMessagesUntilIdle();
  EXPECT_TRUE(Sorting().empty());
  EXPECT_EQ(Controller()->PressedColumn(), nullptr);
  EXPECT_EQ(clicked, (std::vector<std::string>{"Datei"}));

  // A wobble inside the threshold still sorts.
  Mouse(WM_LBUTTONDOWN, x, 5, MK_LBUTTON);
  // One pixel in each direction stays below the drag threshold, so this counts as a click.
  Mouse(WM_MOUSEMOVE, x + 1, 6, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, x + 1, 6, 0);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(Sorting(), (std::vector<std::pair<std::string, TlxDataSortOrder>>{{"Datei", soAscending}}));
}

TEST_F(GridTableControllerTest, ACancelledPressLeavesNoPressedHeaderAndDoesNotSort) {
  const int32_t x = StripInfo()->ColumnLeft(datei_) + 20;
  Mouse(WM_LBUTTONDOWN, x, 5, MK_LBUTTON);
  ASSERT_EQ(Controller()->PressedColumn(), datei_);
  // WM_CANCELMODE is what Windows sends to make a window give up its mouse operation. The button
  // release that still follows must find no pressed header and so sort nothing.
  SendMessageW(SiteWindow(), WM_CANCELMODE, 0, 0);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(Controller()->PressedColumn(), nullptr);
  Mouse(WM_LBUTTONUP, x, 5, 0);
  test_support::PumpMessagesUntilIdle();
  EXPECT_TRUE(Sorting().empty());
}

TEST_F(GridTableControllerTest, AColumnThatCannotSortIgnoresTheClickButFiresItsEvent) {
  // The sorting option blocks the sort alone; the column's click event is raised independently of
  // it.
  datei_->Options()->SetSorting(false);
  int header_clicks = 0;
  datei_->SetOnHeaderClick([&](TObject*) { ++header_clicks; });
  ClickHeader(datei_);
  EXPECT_TRUE(Sorting().empty());
  EXPECT_EQ(header_clicks, 1);
}

// --- row keys ---------------------------------------------------------------------

TEST_F(GridTableControllerTest, RowKeysMoveTheFocusThroughTheRows) {
  ASSERT_EQ(Data()->GetRowCount(), 5);
  Controller()->SetFocusedRecordIndex(0);
  struct Step {
    UINT key;
    int32_t expected_row;
  };
  // Each step starts from the row the previous one left. The second step at each end checks the
  // clamping: Down on row 4 stays on 4 and Up on row 0 stays on 0.
  const Step steps[] = {{VK_DOWN, 1}, {VK_DOWN, 2}, {VK_UP, 1}, {VK_END, 4}, {VK_DOWN, 4}, {VK_HOME, 0}, {VK_UP, 0}};
  for (const Step& step : steps) {
    Key(step.key);
    EXPECT_EQ(Controller()->FocusedRecordIndex(), step.expected_row) << "key " << step.key;
  }
  // Down past the last row appends only when appending is allowed.
  EXPECT_EQ(Data()->GetRowCount(), 5);
  EXPECT_FALSE(Data()->IsEditing());
}

TEST_F(GridTableControllerTest, DownFromTheLastRowAppendsWhenAppendingIsOn) {
  view_->OptionsData()->SetAppending(true);
  // Row 4 is the last of the five, so Down has no row to go to and opens a new one instead. Esc
  // must then discard that row, leaving the view and the dataset with the same keys.
  Controller()->SetFocusedRecordIndex(4);
  Key(VK_DOWN);
  EXPECT_TRUE(Data()->IsEditing());
  // The edit state is a set of bits, so the insert bit is tested with a mask, as others may be set
  // beside it.
  EXPECT_NE(Data()->GetEditState() & dceInsert, 0);
  Key(VK_ESCAPE);
  EXPECT_FALSE(Data()->IsEditing());
  ExpectDatasetAndViewAgree();
}

TEST_F(GridTableControllerTest, LeftAndRightScrollByTenPixelsWithinTheDataWidth) {
  // With automatic widths on, the columns would be squeezed to fit and there would be nothing to
  // scroll. Switching that off lets the 900 pixels stand in a form 700 wide.
  view_->OptionsView()->SetColumnAutoWidth(false);
  datei_->SetWidth(900);
  ASSERT_GT(Controller()->GetDataWidth(), Controller()->GetVisibleDataWidth());
  Key(VK_RIGHT);
  EXPECT_EQ(Controller()->LeftPos(), 10);
  Key(VK_RIGHT);
  EXPECT_EQ(Controller()->LeftPos(), 20);
  // Three steps left from 20 give 10, 0 and 0, so the third checks the lower limit.
  Key(VK_LEFT);
  Key(VK_LEFT);
  Key(VK_LEFT);
  EXPECT_EQ(Controller()->LeftPos(), 0);
  // The upper limit is where the right end of the data meets the right end of the view: data 1000
  // wide in 600 visible pixels would stop at 400.
  Controller()->SetLeftPos(100000);
  EXPECT_EQ(Controller()->LeftPos(), Controller()->GetDataWidth() - Controller()->GetVisibleDataWidth());
}

TEST_F(GridTableControllerTest, TabLeavesTheGridWhenNoCellCanTakeIt) {
  view_->OptionsBehavior()->SetFocusCellOnTab(true);
  ASSERT_TRUE(site_->Focused());
  Key(VK_TAB);
  EXPECT_EQ(GetFocus(), next_->Handle());
}

// Esc through the application's message loop, as the keyboard delivers it:
// with nothing edited it reaches the form's Cancel button.
TEST_F(GridTableControllerTest, EscWithNothingEditedReachesTheFormsCancelButton) {
  int cancel_clicks = 0;
  next_->SetCancel(true);
  next_->OnClick = [&](TObject*) { ++cancel_clicks; };
  ASSERT_TRUE(site_->Focused());
  // The keys are posted and then drained by ProcessMessages, because a sent message would go
  // directly to the site and skip the application's loop.
  PostMessageW(SiteWindow(), WM_KEYDOWN, VK_ESCAPE, 1);
  PostMessageW(SiteWindow(), WM_KEYUP, VK_ESCAPE, 0xC0000001);
  Application->ProcessMessages();
  EXPECT_EQ(cancel_clicks, 1);
}

TEST_F(GridTableControllerTest, EscIsConsumedOnlyWhenItCancelledAnEdit) {
  Controller()->SetFocusedRecordIndex(1);
  // KeyDown takes the key by reference and sets it to 0 when it has used it. An unchanged key is
  // left for others to handle, which is how Esc can get as far as a Cancel button.
  uint16_t key = VK_ESCAPE;
  Controller()->KeyDown(key, TShiftState());
  EXPECT_EQ(key, VK_ESCAPE);

  Data()->Append();
  ASSERT_TRUE(Data()->IsEditing());
  key = VK_ESCAPE;
  Controller()->KeyDown(key, TShiftState());
  EXPECT_EQ(key, 0);
  EXPECT_FALSE(Data()->IsEditing());
  ExpectDatasetAndViewAgree();
}

// --- deleting -----------------------------------------------------------------

TEST_F(GridTableControllerTest, DeleteAsksAndRemovesTheFocusedRowOnOk) {
  Controller()->SetFocusedRecordIndex(2);
  // The key value is read before the deletion, since afterwards row 2 holds another file.
  const int32_t key = view_->ViewData()->Records(2)->GetValue(nr_->Index()).AsInteger();
  TConfirmation seen;
  // The script is armed first because Key blocks inside the confirmation until something answers
  // it.
  AnswerConfirmation(&seen, TAnswer::kOk);
  Key(VK_DELETE);
  EXPECT_TRUE(seen.shown);
  EXPECT_EQ(seen.caption, "Confirm");
  EXPECT_EQ(seen.text, "Delete record?");
  EXPECT_EQ(seen.buttons, (std::vector<std::string>{"OK", "Abbrechen"}));
  EXPECT_EQ(Data()->GetRowCount(), 4);
  const std::vector<int32_t> keys = files_->Keys();
  EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 0);
  ExpectDatasetAndViewAgree();
}

TEST_F(GridTableControllerTest, CancelOrClosingTheConfirmationDeletesNothing) {
  for (TAnswer answer : {TAnswer::kCancel, TAnswer::kClose}) {
    Controller()->SetFocusedRecordIndex(1);
    TConfirmation seen;
    AnswerConfirmation(&seen, answer);
    uint16_t key = VK_DELETE;
    // Calling the controller directly lets the test pass Ctrl as a shift state without touching
    // the keyboard. Ctrl+Delete asks for confirmation as well.
    Controller()->KeyDown(key, TShiftState{ssCtrl});
    test_support::PumpMessagesUntilIdle();
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(Data()->GetRowCount(), 5);
    EXPECT_EQ(files_->cds->RecordCount(), 5);
  }
  ExpectDatasetAndViewAgree();
}

TEST_F(GridTableControllerTest, WithoutConfirmationDeleteRemovesAtOnceAndShiftDeleteDoesNothing) {
  view_->OptionsData()->SetDeletingConfirmation(false);
  Controller()->SetFocusedRecordIndex(0);
  uint16_t key = VK_DELETE;
  // Shift+Delete comes first, so the row count proves that it was ignored before the plain Delete
  // takes one row away. The key variable is set again in between because KeyDown may change it.
  Controller()->KeyDown(key, TShiftState{ssShift});
  EXPECT_EQ(Data()->GetRowCount(), 5);
  key = VK_DELETE;
  Controller()->KeyDown(key, TShiftState());
  EXPECT_EQ(key, 0);
  EXPECT_EQ(Data()->GetRowCount(), 4);
  EXPECT_FALSE(test_support::ModalScriptPending());
  ExpectDatasetAndViewAgree();
}

TEST_F(GridTableControllerTest, DeleteOnAnEmptyListAsksNothing) {
  // The rows are removed through the dataset, and the confirmation is switched back on before the
  // key press. No script is armed, so a dialog appearing here would have nobody to answer it.
  view_->OptionsData()->SetDeletingConfirmation(false);
  while (files_->cds->RecordCount() > 0) {
    files_->cds->First();
    files_->cds->Delete();
  }
  test_support::PumpMessagesUntilIdle();
  view_->OptionsData()->SetDeletingConfirmation(true);
  ASSERT_EQ(Data()->GetRowCount(), 0);
  uint16_t key = VK_DELETE;
  Controller()->KeyDown(key, TShiftState());
  EXPECT_EQ(Data()->GetRowCount(), 0);
  ExpectDatasetAndViewAgree();
}

TEST_F(GridTableControllerTest, WithMultiSelectShiftDownExtendsAndDeleteAsksForAllSelected) {
  view_->OptionsSelection()->SetMultiSelect(true);
  Controller()->SetFocusedRecordIndex(1);
  // The range needs a fixed end: row 1 is selected alone and made the anchor. Two Shift+Down
  // presses then stretch it to rows 1 to 3, which are three records.
  Controller()->SelectFocusedRecordOnly();
  Data()->SetSelectionAnchor(1);
  {
    THeldKeys shift{VK_SHIFT};
    Key(VK_DOWN);
    Key(VK_DOWN);
  }
  EXPECT_EQ(Controller()->FocusedRecordIndex(), 3);
  EXPECT_EQ(Controller()->SelectedRecordCount(), 3);
  {
    // Ctrl+Down moves the focus and keeps the selection.
    THeldKeys ctrl{VK_CONTROL};
    Key(VK_DOWN);
  }
  EXPECT_EQ(Controller()->FocusedRecordIndex(), 4);
  EXPECT_EQ(Controller()->SelectedRecordCount(), 3);

  // Focus and selection now differ: row 4 has the focus and rows 1 to 3 are selected. Delete goes
  // by the selection, so two of the five files remain.
  TConfirmation seen;
  AnswerConfirmation(&seen, TAnswer::kOk);
  Key(VK_DELETE);
  EXPECT_EQ(seen.text, "Delete all selected records?");
  EXPECT_EQ(Data()->GetRowCount(), 2);
  ExpectDatasetAndViewAgree();
}

TEST_F(GridTableControllerTest, CtrlSpaceTogglesTheFocusedRowAndTypesNothing) {
  view_->OptionsSelection()->SetMultiSelect(true);
  view_->OptionsBehavior()->SetIncSearch(true);
  Controller()->SetFocusedRecordIndex(2);
  {
    THeldKeys ctrl{VK_CONTROL};
    // Sent messages do not pass through TranslateMessage, so the WM_CHAR that a real space bar
    // would produce has to be sent by hand. With incremental search on, that character would start
    // a search if the site let it through.
    SendMessageW(SiteWindow(), WM_KEYDOWN, VK_SPACE, 1);
    SendMessageW(SiteWindow(), WM_CHAR, L' ', 1);
    SendMessageW(SiteWindow(), WM_KEYUP, VK_SPACE, 0xC0000001);
  }
  test_support::PumpMessagesUntilIdle();
  EXPECT_TRUE(Data()->IsRowSelected(2));
  EXPECT_FALSE(Controller()->IsIncSearching());
}

// --- mouse selection ------------------------------------------------------------

TEST_F(GridTableControllerTest, APlainClickInAMultiSelectionSelectsTheRowAloneOnlyAtMouseUp) {
  view_->OptionsSelection()->SetMultiSelect(true);
  Controller()->SetFocusedRecordIndex(0);
  Data()->SelectAll();
  ASSERT_EQ(Controller()->SelectedRecordCount(), 5);
  // The press on row 2 moves the focus at once but leaves all five rows selected and marks the
  // selection as postponed. The release, with no drag in between, carries it out and reduces the
  // selection to that row.
  Mouse(WM_LBUTTONDOWN, 100, RowY(2), MK_LBUTTON);
  EXPECT_EQ(Controller()->FocusedRecordIndex(), 2);
  EXPECT_EQ(Controller()->SelectedRecordCount(), 5);
  EXPECT_TRUE(Controller()->PostponedSelecting());
  Mouse(WM_LBUTTONUP, 100, RowY(2), 0);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(Controller()->SelectedRecordCount(), 1);
  EXPECT_TRUE(Data()->IsRowSelected(2));
}

// --- column sizing ------------------------------------------------------------

TEST_F(GridTableControllerTest, SizingAColumnStopsTheDragLineAtItsMinimumWidth) {
  std::vector<std::string> sized;
  view_->SetOnColumnSizeChanged([&](TlxGridTableView*, TlxGridColumn* column) { sized.push_back(column->Caption()); });
  const int32_t left = StripInfo()->ColumnLeft(datei_);
  // The last pixel of the header lies inside its sizing edge, so the press already creates the
  // sizing object.
  const int32_t edge = left + datei_->Width() - 1;
  Mouse(WM_LBUTTONDOWN, edge, 5, MK_LBUTTON);
  auto* object = dynamic_cast<TlxGridColumnHorzSizingObject*>(site_->DragDropObject());
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(Controller()->SizedColumn(), datei_);
  // This point would mean a negative width, so the drag line has to stop at the minimum. The line
  // is one pixel wide and ends at left + MinWidth: with left = 46 and a minimum of 20 its Right is
  // 66 and it covers x = 65.
  Mouse(WM_MOUSEMOVE, left - 50, 5, MK_LBUTTON);
  ASSERT_TRUE(object->DragLineShown());
  EXPECT_EQ(object->ShownDragLine().Right, left + datei_->MinWidth());
  EXPECT_EQ(object->ShownDragLine().Width(), 1);
  Mouse(WM_LBUTTONUP, left - 50, 5, 0);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(site_->DragDropObject(), nullptr);
  EXPECT_EQ(Controller()->SizedColumn(), nullptr);
  EXPECT_EQ(datei_->Width(), datei_->MinWidth());
  EXPECT_EQ(sized, (std::vector<std::string>{"Datei"}));
  // Under auto width the other columns took the difference.
  int32_t total = 0;
  for (int32_t i = 0; i < view_->VisibleColumnCount(); ++i)
    total += view_->VisibleColumns(i)->Width();
  EXPECT_EQ(total, view_->AutoWidthAvailableWidth());
}

TEST_F(GridTableControllerTest, ReleasingWithoutMovingDoesNotSizeTheColumn) {
  int size_changes = 0;
  view_->SetOnColumnSizeChanged([&](TlxGridTableView*, TlxGridColumn*) { ++size_changes; });
  const int32_t width = nr_->Width();
  const int32_t edge = StripInfo()->ColumnLeft(nr_) + width - 1;
  Mouse(WM_LBUTTONDOWN, edge, 5, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, edge, 5, 0);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(size_changes, 0);
  EXPECT_EQ(nr_->Width(), width);
}

// A sizing drag ended by the system, by a lost capture or by Esc leaves no
// drag line on the screen and the width as it was.
TEST_F(GridTableControllerTest, ASizingDragEndedFromOutsideLeavesNothingBehind) {
  enum class TEnd { kCancelMode, kLostCapture, kEscape };
  for (TEnd end : {TEnd::kCancelMode, TEnd::kLostCapture, TEnd::kEscape}) {
    SCOPED_TRACE(static_cast<int>(end));
    const int32_t width = datei_->Width();
    const int32_t left = StripInfo()->ColumnLeft(datei_);
    const int32_t edge = left + width - 1;
    HDC dc = GetDC(SiteWindow());
    // The probe sits where the line will be drawn. The drag goes from left + width - 1 to 30
    // pixels further right, which is left + width + 29, and y = 40 is below the header strip. The
    // pixel's colour is kept to show later that the line was removed.
    const COLORREF before = GetPixel(dc, left + width + 29, 40);
    Mouse(WM_LBUTTONDOWN, edge, 5, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, edge + 30, 5, MK_LBUTTON);
    auto* object = dynamic_cast<TlxGridColumnHorzSizingObject*>(site_->DragDropObject());
    ASSERT_NE(object, nullptr);
    if (object->DragLineShown()) {
      EXPECT_NE(GetPixel(dc, object->ShownDragLine().Left, 40), before);
    }
    switch (end) {
      case TEnd::kCancelMode:
        SendMessageW(SiteWindow(), WM_CANCELMODE, 0, 0);
        break;
      case TEnd::kLostCapture:
        // Giving up the capture makes Windows tell the site with WM_CAPTURECHANGED, which has to
        // end the drag just as a cancel does.
        ReleaseCapture();
        break;
      case TEnd::kEscape:
        SendMessageW(SiteWindow(), WM_KEYDOWN, VK_ESCAPE, 1);
        break;
    }
    test_support::PumpMessagesUntilIdle();
    EXPECT_EQ(site_->DragDropObject(), nullptr);
    EXPECT_EQ(Controller()->SizedColumn(), nullptr);
    EXPECT_EQ(datei_->Width(), width);
    EXPECT_EQ(GetPixel(dc, left + width + 29, 40), before);
    ReleaseDC(SiteWindow(), dc);
    // The user's button is still down when the drag ends from outside, so its release arrives
    // late. It must not apply the abandoned width, which the next pass also relies on being
    // unchanged.
    Mouse(WM_LBUTTONUP, edge + 30, 5, 0);
    test_support::PumpMessagesUntilIdle();
    EXPECT_EQ(datei_->Width(), width);
  }
}

// --- column moving ----------------------------------------------------------------

TEST_F(GridTableControllerTest, DraggingAHeaderMovesTheColumnUnlessDroppedOnItself) {
  view_->OptionsCustomize()->SetColumnMoving(true);
  std::vector<std::string> moved;
  view_->SetOnColumnPosChanged([&](TlxGridTableView*, TlxGridColumn* column) { moved.push_back(column->Caption()); });
  // On itself, and just right of itself: nothing moves.
  const int32_t start = StripInfo()->ColumnLeft(datei_) + 30;
  Mouse(WM_LBUTTONDOWN, start, 5, MK_LBUTTON);
  Mouse(WM_MOUSEMOVE, start + 40, 5, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, start + 40, 5, 0);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(datei_->VisibleIndex(), 1);
  EXPECT_TRUE(moved.empty());
  EXPECT_TRUE(Sorting().empty());

  // Onto the right half of "Datum": behind it.
  const int32_t target = StripInfo()->ColumnLeft(datum_) + datum_->Width() - 10;
  Mouse(WM_LBUTTONDOWN, start, 5, MK_LBUTTON);
  // A short first move takes the press past the drag threshold, and the next one carries the
  // header to its target.
  Mouse(WM_MOUSEMOVE, start + 20, 5, MK_LBUTTON);
  Mouse(WM_MOUSEMOVE, target, 5, MK_LBUTTON);
  auto* object = dynamic_cast<TlxGridColumnHeaderMovingObject*>(site_->DragDropObject());
  ASSERT_NE(object, nullptr);
  // The destination counts positions with the dragged column still in place: behind the last of
  // four columns is 4. Taking "Datei" out of position 1 shifts the rest down, so it ends up at
  // visible index 3.
  EXPECT_EQ(object->DestIndex(), 4);
  ASSERT_NE(object->DragImage(), nullptr);
  EXPECT_TRUE(object->DragImage()->IsShowing());
  EXPECT_TRUE(object->Arrow(0)->IsShowing());
  EXPECT_TRUE(object->Arrow(1)->IsShowing());
  EXPECT_EQ(Screen->Cursor(), crArrow);
  Mouse(WM_LBUTTONUP, target, 5, 0);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(datei_->VisibleIndex(), 3);
  EXPECT_EQ(moved, (std::vector<std::string>{"Datei"}));
  EXPECT_TRUE(Sorting().empty());
  EXPECT_EQ(Controller()->MovingItem(), nullptr);
}

// Dropped outside the header panel a column is hidden when it may be, with
// the remove cursor on the way; otherwise the no-drop cursor shows and the
// drop changes nothing.
TEST_F(GridTableControllerTest, AHeaderDroppedOutsideIsHiddenOnlyWhenHidingIsAllowed) {
  view_->OptionsCustomize()->SetColumnMoving(true);
  std::vector<std::string> moved;
  view_->SetOnColumnPosChanged([&](TlxGridTableView*, TlxGridColumn* column) { moved.push_back(column->Caption()); });
  const int32_t start = StripInfo()->ColumnLeft(groesse_) + 30;
  // The pass without hiding has to come first, as it leaves the column where it was. The second
  // pass hides it, and that is the one change the event list records.
  for (bool hiding : {false, true}) {
    SCOPED_TRACE(hiding);
    view_->OptionsCustomize()->SetColumnHiding(hiding);
    Mouse(WM_LBUTTONDOWN, start, 5, MK_LBUTTON);
    // y = 60 is below the 20-pixel header strip, so the header is already outside its panel before
    // it is dropped on row 3.
    Mouse(WM_MOUSEMOVE, start, 60, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, start, RowY(3), MK_LBUTTON);
    ASSERT_NE(site_->DragDropObject(), nullptr);
    EXPECT_EQ(Screen->Cursor(), static_cast<TCursor>(hiding ? GridRemoveCursor : GridNoDropCursor));
    Mouse(WM_LBUTTONUP, start, RowY(3), 0);
    test_support::PumpMessagesUntilIdle();
    EXPECT_EQ(groesse_->Visible(), !hiding);
  }
  EXPECT_EQ(moved, (std::vector<std::string>{"Größe"}));
}

TEST_F(GridTableControllerTest, ACancelledHeaderDragLeavesNoImageAndMovesNothing) {
  view_->OptionsCustomize()->SetColumnMoving(true);
  const int32_t start = StripInfo()->ColumnLeft(datei_) + 30;
  const int32_t target = StripInfo()->ColumnLeft(datum_) + datum_->Width() - 10;
  Mouse(WM_LBUTTONDOWN, start, 5, MK_LBUTTON);
  Mouse(WM_MOUSEMOVE, target, 5, MK_LBUTTON);
  ASSERT_NE(site_->DragDropObject(), nullptr);
  SendMessageW(SiteWindow(), WM_CANCELMODE, 0, 0);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(site_->DragDropObject(), nullptr);
  EXPECT_EQ(Controller()->MovingItem(), nullptr);
  EXPECT_EQ(Controller()->PressedColumn(), nullptr);
  // The late release over a valid target must neither move the column nor count as a header click
  // that sorts.
  Mouse(WM_LBUTTONUP, target, 5, 0);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(datei_->VisibleIndex(), 1);
  EXPECT_TRUE(Sorting().empty());
}

TEST_F(GridTableControllerTest, TheSizingEdgeShowsTheSizingCursor) {
  const int32_t edge = StripInfo()->ColumnLeft(nr_) + nr_->Width() - 1;
  // No button is down, so this is plain hovering. Twenty pixels further left the point is out of
  // the three-pixel sizing edge but still in the same header.
  Mouse(WM_MOUSEMOVE, edge, 5, 0);
  EXPECT_EQ(site_->Cursor(), static_cast<TCursor>(GridHorzSizeCursor));
  Mouse(WM_MOUSEMOVE, edge - 20, 5, 0);
  EXPECT_NE(site_->Cursor(), static_cast<TCursor>(GridHorzSizeCursor));
}

TEST_F(GridTableControllerTest, AHeaderOfAColumnThatCannotMoveStartsNoDrag) {
  const int32_t start = StripInfo()->ColumnLeft(datei_) + 30;
  // The press is the same as in the moving tests, but column moving has not been switched on here,
  // so no drag object appears.
  Mouse(WM_LBUTTONDOWN, start, 5, MK_LBUTTON);
  EXPECT_EQ(site_->DragDropObject(), nullptr);
  Mouse(WM_LBUTTONUP, start, 5, 0);
  test_support::PumpMessagesUntilIdle();
}

// --- timers ---------------------------------------------------------------------

TEST_F(GridTableControllerTest, PullFocusingFollowsTheMouseAndTheTimerPullsPastTheRows) {
  view_->OptionsBehavior()->SetPullFocusing(true);
  Mouse(WM_LBUTTONDOWN, 100, RowY(0), MK_LBUTTON);
  ASSERT_TRUE(Controller()->IsPullFocusing());
  Mouse(WM_MOUSEMOVE, 100, RowY(2), MK_LBUTTON);
  EXPECT_EQ(Controller()->FocusedRecordIndex(), 2);
  // Above the rows the timer pulls the focus up to the top record.
  Mouse(WM_MOUSEMOVE, 100, -20, MK_LBUTTON);
  // The pointer is at y = -20, above the site, where there is no row under it to follow. The timer
  // is fired by hand, so the test need not wait for the 50 milliseconds.
  ASSERT_NE(Controller()->PullFocusingTimer(), nullptr);
  EXPECT_EQ(Controller()->PullFocusingTimer()->Interval(), 50u);
  Controller()->PullFocusingTimer()->FireTimer();
  EXPECT_EQ(Controller()->FocusedRecordIndex(), 0);
  Mouse(WM_LBUTTONUP, 100, -20, 0);
  test_support::PumpMessagesUntilIdle();
  EXPECT_FALSE(Controller()->IsPullFocusing());
  EXPECT_EQ(Controller()->PullFocusingTimer(), nullptr);
}

TEST_F(GridTableControllerTest, DraggingOverTheFirstRowScrollsUpEveryTwentyMilliseconds) {
  view_->OptionsBehavior()->SetDragScrolling(true);
  bool accept = true;
  // The drag handlers are called directly, without a real drag source. Three things must stop the
  // timer: moving to a row in the middle, leaving the grid and ending the drag. The scroll is
  // started anew before the last two.
  Controller()->DragOver(nullptr, 100, RowY(0), dsDragMove, accept);
  ASSERT_NE(Controller()->DragScrollTimer(), nullptr);
  EXPECT_EQ(Controller()->DragScrollTimer()->Interval(), 20u);
  EXPECT_EQ(Controller()->DragScrollDirection(), dirUp);
  Controller()->DragOver(nullptr, 100, RowY(2), dsDragMove, accept);
  EXPECT_EQ(Controller()->DragScrollTimer(), nullptr);
  Controller()->DragOver(nullptr, 100, RowY(0), dsDragMove, accept);
  Controller()->DragOver(nullptr, 100, RowY(0), dsDragLeave, accept);
  EXPECT_EQ(Controller()->DragScrollTimer(), nullptr);
  Controller()->DragOver(nullptr, 100, RowY(0), dsDragMove, accept);
  Controller()->EndDrag(nullptr, 0, 0);
  EXPECT_EQ(Controller()->DragScrollTimer(), nullptr);
  EXPECT_EQ(Controller()->DragScrollDirection(), dirNone);
}

TEST_F(GridTableControllerTest, ADataChangeDropsTheRecordHighlightedUnderADrag) {
  view_->OptionsBehavior()->SetDragHighlighting(true);
  bool accept = true;
  Controller()->DragOver(nullptr, 100, RowY(2), dsDragMove, accept);
  ASSERT_EQ(Controller()->DragHighlightedRecord(), view_->ViewData()->Records(2));
  // The records are built again for the new data; the old one may be gone.
  files_->cds->Last();
  // The deleted file is the last one, not the highlighted row 2. The highlight must go all the
  // same, because it points to a record object and not to a row number.
  files_->cds->Delete();
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(Controller()->DragHighlightedRecord(), nullptr);
  Controller()->DragOver(nullptr, 100, RowY(1), dsDragMove, accept);
  EXPECT_EQ(Controller()->DragHighlightedRecord(), view_->ViewData()->Records(1));
  Controller()->EndDrag(nullptr, 0, 0);
}

TEST_F(GridTableControllerTest, TypingSearchesTheFirstColumnAndBackspaceShortensTheText) {
  view_->OptionsBehavior()->SetIncSearch(true);
  view_->OptionsBehavior()->SetIncSearchItem(datei_);
  Controller()->SetFocusedRecordIndex(0);
  // Each character is sent as its own WM_CHAR and extends the search text, and the focus moves to
  // the file whose name begins with it, here the one with key 4. Backspace takes one character off
  // and keeps the search going; Esc ends it.
  ASSERT_TRUE(datei_->CanIncSearch());
  for (char16_t c : std::u16string(u"C:\\f4"))
    SendMessageW(SiteWindow(), WM_CHAR, c, 1);
  test_support::PumpMessagesUntilIdle();
  EXPECT_TRUE(Controller()->IsIncSearching());
  EXPECT_EQ(Controller()->IncSearchingText(), "C:\\f4");
  EXPECT_EQ(view_->ViewData()->Records(Controller()->FocusedRecordIndex())->GetValue(nr_->Index()).AsInteger(), 4);
  Key(VK_BACK);
  EXPECT_EQ(Controller()->IncSearchingText(), "C:\\f");
  Key(VK_ESCAPE);
  EXPECT_FALSE(Controller()->IsIncSearching());
}

}  // namespace grid_table_controller_win_test
