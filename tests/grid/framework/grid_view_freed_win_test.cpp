// A view freed while its grid and form live: by the program, with an
// editor open on it, as the last view of the grid, and from inside one of
// its own events (a key, a click, a focus or selection move). The grid
// hands its focus on and tells the form once, naming the view that now has
// the focus, while the view that goes is still whole: its handler reads
// the columns, the controller and the rows of it. None of the going view's
// own events runs after it began to go, and the grid and the other view
// work on.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/record_view/grid_editing_controller_win.h"
#include "grid/table_view/grid_data_rows_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/application.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/grid/grid_pages_detail_fixture_win.h"
#include "tests/grid/grid_pages_detail_win.h"
#include "tests/grid/grid_view_form_win.h"
#include "tests/platform/db/file_list.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace grid_view_freed_win_test {

// What a handler of the grid's focus event reads of a view: its name, its
// columns' captions, the caption of its controller's focused column and
// its row count. A view half freed reads otherwise, or not at all.
std::string ReadWhole(TlxCustomGridView* view) {
  if (view == nullptr)
    return "nil";
  auto* table = dynamic_cast<TlxGridDBTableView*>(view);
  if (table == nullptr)
    return view->Name() + " (no table view)";
  std::string text = table->Name() + " [";
  for (int32_t i = 0; i < table->ColumnCount(); ++i)
    text += (i > 0 ? "|" : "") + table->Columns(i)->Caption();
  auto* controller = static_cast<TlxGridTableController*>(table->Controller());
  TlxCustomGridTableItem* focused = controller != nullptr ? controller->FocusedItem() : nullptr;
  text += "] focused " + (focused != nullptr ? focused->Caption() : std::string("-"));
  text += ", " + std::to_string(table->DataController()->GetRowCount()) + " rows";
  return text;
}

// A key pressed and released where the keyboard goes (a site, or an editor
// open on it). With Shift or Ctrl held it is the system's input, whose
// modifiers the receiver reads as they were at the key.
void PressKey(UINT key, bool shift = false, bool control = false) {
  HWND focus = GetFocus();
  ASSERT_NE(focus, nullptr);
  if (shift || control)
    test_support::InputKey(key, shift, control);
  else
    test_support::SendKey(focus, key);
  test_support::PumpMessagesUntilIdle();
}

// Two levels, "A" and "B", each showing a dataset-bound view of two
// columns over files of its own; A is focused, its first row and column.
class FreedViewTest : public grid_file_list_form::FileListGridFixture {
 public:
  using FileListGridFixture::Click;
  using FileListGridFixture::Controller;
  using FileListGridFixture::datei_;
  using FileListGridFixture::files_;
  using FileListGridFixture::grid_;
  using FileListGridFixture::nr_;

  void BuildView() override {
    AddNumberedFiles(4);
    files_->cds->First();
    a_ = view_;
    a_->SetName("ViewA");
    Configure(*a_);
    level_->SetCaption("A");
    nr_ = AddColumn("Nr.", "Sortkey", 60);
    datei_ = AddColumn("Datei", "Datei", 200);

    files_b_ = std::make_unique<db_test::TFileList>();
    files_b_->AddRows(3);
    files_b_->cds->First();
    b_ = lxCreateGridView<TlxGridDBTableView>(form_);
    b_->SetName("ViewB");
    level_b_ = grid_view_form::ShowInNewLevel(form_, grid_, b_);
    level_b_->SetCaption("B");
    b_->DataController()->SetDataSource(files_b_->source);
    Configure(*b_);
    for (const char* field : {"Sortkey", "Datei"}) {
      TlxGridDBColumn* column = b_->CreateColumn();
      column->SetCaption(field);
      column->DataBinding()->SetFieldName(field);
    }
    grid_->OnFocusedViewChanged = [this](TlxCustomGrid*, TlxCustomGridView* previous, TlxCustomGridView* focused) {
      focus_moves_.push_back(ReadWhole(previous) + " > " + ReadWhole(focused));
    };
    a_->OnFocusedRecordChanged = [this](TlxCustomGridTableView*, TlxCustomGridRecord*, TlxCustomGridRecord*, bool) {
      HeardOfA("OnFocusedRecordChanged");
    };
    a_->OnSelectionChanged = [this](TlxCustomGridTableView*) { HeardOfA("OnSelectionChanged"); };
    a_->OnFocusedItemChanged = [this](TlxCustomGridTableView*, TlxCustomGridTableItem*, TlxCustomGridTableItem*) {
      HeardOfA("OnFocusedItemChanged");
    };
  }

  static void Configure(TlxGridDBTableView& view) {
    view.OptionsView()->SetGroupByBox(false);
    view.OptionsSelection()->SetMultiSelect(true);
    view.OptionsSelection()->SetCellSelect(true);
    view.OptionsSelection()->SetUnselectFocusedRecordOnExit(true);
    view.OptionsBehavior()->SetImmediateEditor(true);
    view.OptionsData()->SetEditing(true);
    view.OptionsData()->SetInserting(false);
    view.OptionsData()->SetAppending(false);
  }

  void AfterShow() override {
    SetForegroundWindow(form_->Handle());
    test_support::PumpMessagesUntilIdle();
    Relayout();
    FocusSite();
    Controller()->SetFocusedItem(nr_);
    a_->DataController()->ChangeFocusedRowIndex(0);
    test_support::PumpMessagesUntilIdle();
    ASSERT_EQ(grid_->FocusedView(), a_);
    focus_moves_.clear();
  }

  // A's own events once A began to go: none may come.
  void HeardOfA(const std::string& event) {
    if (a_going_)
      heard_of_a_going_.push_back(event);
  }

  // Frees view A, as a handler of the form does.
  void FreeA() {
    a_whole_ = ReadWhole(a_);
    a_going_ = true;
    delete a_;
    a_ = nullptr;
    view_ = nullptr;
  }

  // The middle of the cell of `column` in row `row` of A.
  TPoint CellPoint(int32_t row, TlxGridColumn* column) {
    auto* data_row = dynamic_cast<TlxGridDataRowViewInfo*>(Rows()->ExistingItem(Rows()->ItemIndexOf(row)));
    TlxGridTableDataCellViewInfo* cell = data_row != nullptr ? data_row->GetCellViewInfoByItem(column) : nullptr;
    if (cell == nullptr)
      return TPoint(-1, -1);
    const TRect bounds = cell->BoundsRect;
    return TPoint(bounds.Left + bounds.Width() / 2, bounds.Top + bounds.Height() / 2);
  }

  // The grid is whole again: B alone is left and focused, its level
  // active, and a key moves its focused row.
  void ExpectBLeftWorking() {
    EXPECT_EQ(grid_->FocusedView(), b_);
    EXPECT_EQ(grid_->ActiveLevel(), level_b_);
    EXPECT_EQ(grid_->ViewCount(), 1);
    EXPECT_EQ(level_->GridView(), nullptr);
    b_->Site()->SetFocus();
    test_support::PumpMessagesUntilIdle();
    const int32_t row = b_->DataController()->FocusedRowIndex();
    PressKey(VK_DOWN);
    EXPECT_EQ(b_->DataController()->FocusedRowIndex(), row + 1);
  }

  // The focus moved once, from A read whole to B.
  void ExpectFocusHandedFromWholeAToB() {
    EXPECT_EQ(focus_moves_, std::vector<std::string>{a_whole_ + " > " + ReadWhole(b_)});
    EXPECT_EQ(heard_of_a_going_, std::vector<std::string>{});
  }

  TlxGridDBTableView* a_ = nullptr;
  TlxGridDBTableView* b_ = nullptr;
  TlxGridLevel* level_b_ = nullptr;
  std::unique_ptr<db_test::TFileList> files_b_;
  // A as it was read just before it was freed.
  std::string a_whole_;
  std::vector<std::string> focus_moves_;
  std::vector<std::string> heard_of_a_going_;
  bool a_going_ = false;

  void TearDown() override {
    FileListGridFixture::TearDown();
    files_b_.reset();
  }
};

TEST_F(FreedViewTest, TheProgramFreesTheFocusedViewAndTheFormHearsTheFocusLeaveItWhole) {
  FreeA();
  test_support::PumpMessagesUntilIdle();
  ExpectFocusHandedFromWholeAToB();
  ExpectBLeftWorking();
}

TEST_F(FreedViewTest, TheFocusedViewFreedWithAnEditorOpenOnItTakesTheEditorAlong) {
  Controller()->EditingController()->ShowEdit(nr_);
  test_support::PumpMessagesUntilIdle();
  ASSERT_TRUE(Controller()->EditingController()->IsEditing());
  HWND editor = GetFocus();
  ASSERT_NE(editor, site_->Handle());
  FreeA();
  test_support::PumpMessagesUntilIdle();
  EXPECT_FALSE(IsWindow(editor));
  ExpectFocusHandedFromWholeAToB();
  ExpectBLeftWorking();
}

// A handler of the grid's focus that raises as the focused view goes: the
// view goes all the same, and the error is reported once the loop runs
// again, not inside the view's delete, where an error box's own loop would
// paint and dispatch to the view half freed.
TEST_F(FreedViewTest, AFocusHandlerThatRaisesAsTheViewGoesIsReportedAfterTheViewsDelete) {
  std::vector<std::string> reported;
  const TExceptionEvent previous = Application->OnException;
  const TScopeExit restore([&previous] { Application->OnException = previous; });
  Application->OnException = [&reported](TObject*, const Exception& error) { reported.push_back(error.Message()); };
  grid_->OnFocusedViewChanged = [](TlxCustomGrid*, TlxCustomGridView*, TlxCustomGridView*) {
    throw Exception("Fokuswechsel abgelehnt");
  };
  FreeA();
  EXPECT_EQ(reported, std::vector<std::string>{}) << "reported inside the view's delete";
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(reported, std::vector<std::string>{"Fokuswechsel abgelehnt"});
  EXPECT_EQ(heard_of_a_going_, std::vector<std::string>{});
  ExpectBLeftWorking();
}

// Freed one after the other, the grid's views leave it without a focused
// view: the last one hands the focus to no view and says so.
TEST_F(FreedViewTest, TheGridsLastViewFreedLeavesItWithNoFocusedView) {
  delete b_;
  b_ = nullptr;
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(focus_moves_, std::vector<std::string>{}) << "B never had the focus";
  FreeA();
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(focus_moves_, std::vector<std::string>{a_whole_ + " > nil"});
  EXPECT_EQ(heard_of_a_going_, std::vector<std::string>{});
  EXPECT_EQ(grid_->FocusedView(), nullptr);
  EXPECT_EQ(grid_->ViewCount(), 0);
  grid_->Invalidate();
  grid_->Update();
  test_support::PumpMessagesUntilIdle();
}

// The view frees itself from a handler of one of its events, raised by the
// user's key or click.
struct TFreeingEvent {
  const char* what;
  // Binds a handler that frees A to the event.
  std::function<void(FreedViewTest&)> arm;
  // The user's input that raises it.
  std::function<void(FreedViewTest&)> act;
};

void PrintTo(const TFreeingEvent& event, std::ostream* out) { *out << event.what; }

class FreedFromItsOwnEventTest : public FreedViewTest, public ::testing::WithParamInterface<TFreeingEvent> {};

TEST_P(FreedFromItsOwnEventTest, LeavesTheGridWholeAndTellsTheFocusMove) {
  GetParam().arm(*this);
  GetParam().act(*this);
  ASSERT_EQ(a_, nullptr) << "the event did not free the view";
  ExpectFocusHandedFromWholeAToB();
  ExpectBLeftWorking();
}

// Binds a handler that frees A to one of A's events.
template <class Handler>
std::function<void(FreedViewTest&)> FreeingHandler(Handler TlxCustomGridTableView::*event) {
  return [event](FreedViewTest& test) { test.a_->*event = [&test](auto&&...) { test.FreeA(); }; };
}

INSTANTIATE_TEST_SUITE_P(
    Events, FreedFromItsOwnEventTest,
    ::testing::Values(
        TFreeingEvent{"OnFocusedRecordChanged, the Down key",
                      FreeingHandler(&TlxCustomGridTableView::OnFocusedRecordChanged),
                      [](FreedViewTest&) { PressKey(VK_DOWN); }},
        TFreeingEvent{"OnFocusedRecordChanged, a click on another row",
                      FreeingHandler(&TlxCustomGridTableView::OnFocusedRecordChanged),
                      [](FreedViewTest& test) { test.Click(test.CellPoint(2, test.datei_)); }},
        TFreeingEvent{"OnFocusedRecordChanged, the Down key in an open editor",
                      FreeingHandler(&TlxCustomGridTableView::OnFocusedRecordChanged),
                      [](FreedViewTest& test) {
                        test.Controller()->EditingController()->ShowEdit(test.nr_);
                        test_support::PumpMessagesUntilIdle();
                        ASSERT_TRUE(test.Controller()->EditingController()->IsEditing());
                        PressKey(VK_DOWN);
                      }},
        TFreeingEvent{"OnSelectionChanged, the Down key", FreeingHandler(&TlxCustomGridTableView::OnSelectionChanged),
                      [](FreedViewTest&) { PressKey(VK_DOWN); }},
        TFreeingEvent{"OnSelectionChanged, Shift+Down", FreeingHandler(&TlxCustomGridTableView::OnSelectionChanged),
                      [](FreedViewTest&) { PressKey(VK_DOWN, true); }},
        TFreeingEvent{"OnSelectionChanged, Ctrl+A", FreeingHandler(&TlxCustomGridTableView::OnSelectionChanged),
                      [](FreedViewTest&) { PressKey('A', false, true); }},
        TFreeingEvent{"OnFocusedRecordChanged, the navigator's Next",
                      FreeingHandler(&TlxCustomGridTableView::OnFocusedRecordChanged),
                      [](FreedViewTest& test) { test.grid_->PerformButtonAction(nbiNext); }},
        TFreeingEvent{"OnFocusedRecordChanged, the Delete key on the last row",
                      [](FreedViewTest& test) {
                        test.a_->OptionsData()->SetDeleting(true);
                        test.a_->OptionsData()->SetDeletingConfirmation(false);
                        test.Controller()->SetFocusedRecordIndex(3);
                        test_support::PumpMessagesUntilIdle();
                        FreeingHandler (&TlxCustomGridTableView::OnFocusedRecordChanged)(test);
                      },
                      [](FreedViewTest&) { PressKey(VK_DELETE); }},
        TFreeingEvent{"OnFocusedItemChanged, the Right key",
                      FreeingHandler(&TlxCustomGridTableView::OnFocusedItemChanged),
                      [](FreedViewTest&) { PressKey(VK_RIGHT); }},
        TFreeingEvent{"OnCellClick, a click on a cell", FreeingHandler(&TlxCustomGridTableView::OnCellClick),
                      [](FreedViewTest& test) { test.Click(test.CellPoint(0, test.datei_)); }},
        TFreeingEvent{"OnFocusedRecordChanged, the program moves the dataset",
                      FreeingHandler(&TlxCustomGridTableView::OnFocusedRecordChanged),
                      [](FreedViewTest& test) {
                        test.files_->cds->Next();
                        test_support::PumpMessagesUntilIdle();
                      }},
        TFreeingEvent{"OnFocusedRecordChanged, the program moves the data controller's focused row",
                      FreeingHandler(&TlxCustomGridTableView::OnFocusedRecordChanged),
                      [](FreedViewTest& test) {
                        test.a_->DataController()->ChangeFocusedRowIndex(2);
                        test_support::PumpMessagesUntilIdle();
                      }},
        TFreeingEvent{"OnSelectionChanged, the program selects every row",
                      FreeingHandler(&TlxCustomGridTableView::OnSelectionChanged),
                      [](FreedViewTest& test) {
                        test.a_->DataController()->SelectAll();
                        test_support::PumpMessagesUntilIdle();
                      }},
        TFreeingEvent{"OnKeyDown, the Down key",
                      [](FreedViewTest& test) {
                        test.a_->SetOnKeyDown([&test](TObject*, uint16_t&, TShiftState) { test.FreeA(); });
                      },
                      [](FreedViewTest&) { PressKey(VK_DOWN); }}));

// A detail view, the clone of its level's pattern that a master row shows,
// focused and freed: the focus goes back to its master row's view.
class FreedDetailTest : public grid_pages_detail::PagesDetailGridFixture {
 protected:
  TBounds FormBounds() const override { return {40, 40, 700, 460}; }
  TBounds GridBounds() const override { return {10, 10, 620, 400}; }

  void BuildView() override {
    AddNumberedFilesMaster(3);
    view_->SetName("Dateien");
    pages_ = std::make_unique<db_test::TFileList>();
    for (const char* page : {"a", "b", "c"})
      pages_->Add(page, 1, EncodeDate(2024, 1, 1), 1);
    pages_->cds->First();
    pattern_ = grid_pages_detail::AddPagesLevel(form_, grid_, level_, pages_->source, "Seiten");
    pattern_->SetName("Seiten");
  }

  void AfterShow() override {
    PagesDetailGridFixture::AfterShow();
    grid_pages_detail::MasterRow(*view_, 0)->Expand(false);
    grid_pages_detail::MasterRow(*view_, 0)->SetActiveDetailIndex(0);
    Relayout();
    detail_ = grid_pages_detail::DetailOf(*view_, 0);
    ASSERT_NE(detail_, nullptr);
    FocusSite();
    Key(VK_DOWN);
    ASSERT_EQ(grid_->FocusedView(), detail_);
    ASSERT_EQ(detail_->DataController()->FocusedRowIndex(), 0);
    grid_->OnFocusedViewChanged = [this](TlxCustomGrid*, TlxCustomGridView* previous, TlxCustomGridView* focused) {
      focus_moves_.push_back(ReadWhole(previous) + " > " + ReadWhole(focused));
    };
  }

  void FreeDetail() {
    detail_whole_ = ReadWhole(detail_);
    delete detail_;
    detail_ = nullptr;
  }

  // The focus moved once, from the detail read whole to its master, whose
  // focused row is the detail's master row. The row, still expanded, shows
  // its pages in a new detail, which the Down key enters.
  void ExpectFocusBackOnTheMaster() {
    EXPECT_EQ(focus_moves_, std::vector<std::string>{detail_whole_ + " > " + ReadWhole(view_)});
    EXPECT_EQ(grid_->FocusedView(), view_);
    EXPECT_EQ(view_->DataController()->FocusedRowIndex(), 0);
    FocusSite();
    Key(VK_DOWN);
    TlxGridTableView* shown = grid_pages_detail::DetailOf(*view_, 0);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(grid_->FocusedView(), shown);
    EXPECT_EQ(shown->DataController()->FocusedRowIndex(), 0);
  }

  TlxGridDBTableView* pattern_ = nullptr;
  TlxGridTableView* detail_ = nullptr;
  std::string detail_whole_;
  std::vector<std::string> focus_moves_;
};

TEST_F(FreedDetailTest, TheProgramFreesTheFocusedDetail) {
  FreeDetail();
  test_support::PumpMessagesUntilIdle();
  ExpectFocusBackOnTheMaster();
}

TEST_F(FreedDetailTest, TheFocusedDetailFreesItselfWhenItsFocusedRecordMoves) {
  detail_->OnFocusedRecordChanged = [this](TlxCustomGridTableView*, TlxCustomGridRecord*, TlxCustomGridRecord*, bool) {
    FreeDetail();
  };
  PressKey(VK_DOWN);
  ASSERT_EQ(detail_, nullptr);
  ExpectFocusBackOnTheMaster();
}

}  // namespace grid_view_freed_win_test
