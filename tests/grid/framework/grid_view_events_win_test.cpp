// The view's platform events on a real grid: real input on the view's site
// fires them (they live in the site's own event fields), an assign copies
// them to another view, and actions reach the focused view's records.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/db/db_data_link.h"
#include "platform/db/data_source.h"
#include "platform/toolkit/actions.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/drag.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace grid_view_events_win_test {

class ViewEventsTest : public grid_file_list_form::FlatFileListGridTest {
 protected:
  void BuildView() override { UseFileListColumns(5); }

  void AfterShow() override {
    GetApplication();  // the application object tracks the control under the mouse
    SetForegroundWindow(form_->Handle());
    test_support::PumpMessagesUntilIdle();
    Calculate();
  }

  // A point well inside the rows, away from the header and the indicator.
  TPoint RowPoint(int32_t row) const {
    const TRect bounds = Rows()->ExistingItem(row)->BoundsRect;
    return TPoint(bounds.Left + bounds.Width() / 2, bounds.Top + bounds.Height() / 2);
  }

  void MoveTo(POINT screen, DWORD buttons = 0) {
    test_support::InputMouseAt(screen, buttons);
    test_support::PumpMessagesUntilIdle();
  }

  // Outside the form, so that the next move into the site enters it.
  void MoveAway() { MoveTo(POINT{5, 5}); }

  // Plays `steps` one per tick of a 30 ms timer and waits until all ran.
  static void PlayInput(std::vector<std::function<void()>> steps) {
    script_ = std::move(steps);
    next_step_ = 0;
    SetTimer(nullptr, 0, 30, PlayNextStep);
    test_support::PumpUntil([] { return next_step_ >= script_.size(); }, 5000);
  }

  static void CALLBACK PlayNextStep(HWND, UINT, UINT_PTR timer, DWORD) {
    if (next_step_ >= script_.size()) {
      KillTimer(nullptr, timer);
      return;
    }
    script_[next_step_++]();
  }

  static inline std::vector<std::function<void()>> script_;
  static inline size_t next_step_ = 0;
  std::vector<std::string> log_;
};

std::string At(const char* what, int32_t x, int32_t y) {
  return std::string(what) + " " + std::to_string(x) + "," + std::to_string(y);
}

TEST_F(ViewEventsTest, MouseKeyAndWheelInputOnTheSiteFiresTheViewsEvents) {
  TObject* mouse_sender = nullptr;
  int32_t moves = 0;
  view_->SetOnMouseEnter([this](TObject*) { log_.push_back("enter"); });
  view_->SetOnMouseLeave([this](TObject*) { log_.push_back("leave"); });
  view_->SetOnMouseMove([&moves](TObject*, TShiftState, int32_t, int32_t) { ++moves; });
  view_->SetOnMouseDown([&](TObject* sender, TMouseButton button, TShiftState, int32_t x, int32_t y) {
    mouse_sender = sender;
    log_.push_back(At(button == mbLeft ? "down left" : "down other", x, y));
  });
  view_->SetOnMouseUp(
      [this](TObject*, TMouseButton, TShiftState, int32_t x, int32_t y) { log_.push_back(At("up", x, y)); });
  view_->SetOnDblClick([this](TObject*) { log_.push_back("dblclick"); });
  view_->SetOnKeyDown(
      [this](TObject*, uint16_t& key, TShiftState) { log_.push_back("keydown " + std::to_string(key)); });
  view_->SetOnKeyPress([this](TObject*, char16_t& key) { log_.push_back(std::string("keypress ") + char(key)); });
  view_->SetOnKeyUp([this](TObject*, uint16_t& key, TShiftState) { log_.push_back("keyup " + std::to_string(key)); });
  view_->SetOnMouseWheel([this](TObject*, TShiftState, int32_t delta, TPoint, bool& handled) {
    log_.push_back("wheel " + std::to_string(delta));
    handled = false;
  });
  view_->SetOnMouseWheelDown([this](TObject*, TShiftState, TPoint, bool& handled) {
    log_.push_back("wheel down");
    handled = true;
  });
  view_->SetOnMouseWheelUp([this](TObject*, TShiftState, TPoint, bool& handled) {
    log_.push_back("wheel up");
    handled = true;
  });

  const TPoint point = RowPoint(1);
  MoveAway();
  // Whatever an earlier window left as the control under the mouse is
  // forgotten, and the form is on top where the cursor goes.
  Application->SetMouseControl(nullptr);
  SetForegroundWindow(form_->Handle());
  SetWindowPos(form_->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  test_support::PumpMessagesUntilIdle();
  log_.clear();  // a leave of a cursor that started inside
  moves = 0;
  // The application notices the control under the cursor as it goes idle.
  MoveTo(ScreenPoint(point));
  test_support::PumpUntil([this] { return !log_.empty(); }, 3000);
  EXPECT_EQ(log_, std::vector<std::string>{"enter"});
  EXPECT_GT(moves, 0);

  log_.clear();
  test_support::InputClick(site_->Handle(), POINT{point.X, point.Y});
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(log_, (std::vector<std::string>{At("down left", point.X, point.Y), At("up", point.X, point.Y)}));
  EXPECT_EQ(mouse_sender, site_);

  // Two quick clicks on the same spot are the system's double click.
  log_.clear();
  test_support::InputDoubleClick(site_->Handle(), POINT{point.X, point.Y});
  test_support::PumpMessagesUntilIdle();
  EXPECT_NE(std::find(log_.begin(), log_.end(), "dblclick"), log_.end());

  FocusSite();
  log_.clear();
  test_support::InputKey('A');
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(log_, (std::vector<std::string>{"keydown 65", "keypress a", "keyup 65"}));

  // Unhandled by OnMouseWheel, a turn towards the user is a wheel down and
  // one away from the user a wheel up.
  log_.clear();
  test_support::InputWheelAt(ScreenPoint(point), -WHEEL_DELTA);
  test_support::PumpMessagesUntilIdle();
  test_support::InputWheelAt(ScreenPoint(point), WHEEL_DELTA);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(log_, (std::vector<std::string>{"wheel -120", "wheel down", "wheel 120", "wheel up"}));

  log_.clear();
  MoveAway();
  test_support::PumpUntil([this] { return !log_.empty(); }, 3000);
  EXPECT_EQ(log_, std::vector<std::string>{"leave"});
}

TEST_F(ViewEventsTest, DraggingFromTheSiteFiresTheViewsDragEvents) {
  view_->SetDragMode(dmAutomatic);
  TObject* end_target = nullptr;
  view_->SetOnStartDrag([this](TObject*, TDragObject*&) { log_.push_back("start"); });
  view_->SetOnDragOver([this](TObject*, TObject*, int32_t, int32_t, TDragState, bool& accept) {
    if (log_.empty() || log_.back() != "over")
      log_.push_back("over");
    accept = true;
  });
  view_->SetOnDragDrop([this](TObject*, TObject*, int32_t x, int32_t y) { log_.push_back(At("drop", x, y)); });
  view_->SetOnEndDrag([&](TObject*, TObject* target, int32_t, int32_t) {
    end_target = target;
    log_.push_back("end");
  });

  const TPoint from = RowPoint(0);
  const TPoint to = RowPoint(3);
  MoveTo(ScreenPoint(from));
  // The press waits in a loop of its own for the mouse to leave the drag
  // threshold, and the drag runs one too: the gesture is played one step
  // per timer tick, as a user's input arrives.
  const POINT start = ScreenPoint(from);
  const POINT aside = ScreenPoint(TPoint(from.X + 10, from.Y + 20));
  const POINT end = ScreenPoint(to);
  PlayInput({[=] { test_support::InputMouseAt(start, MOUSEEVENTF_LEFTDOWN); },
             [=] { test_support::InputMouseAt(aside); }, [=] { test_support::InputMouseAt(end); },
             [=] { test_support::InputMouseAt(end, MOUSEEVENTF_LEFTUP); }});
  test_support::PumpUntil([this] { return !log_.empty() && log_.back() == "end"; }, 3000);
  EXPECT_EQ(log_, (std::vector<std::string>{"start", "over", At("drop", to.X, to.Y), "end"}));
  EXPECT_EQ(end_target, site_);
}

// Handlers that count which of the sixteen events ran, by their place in
// the list.
struct TCountingHandlers {
  std::vector<int> calls = std::vector<int>(16, 0);

  void SetOn(TlxCustomGridView* view) {
    view->SetOnDblClick([this](TObject*) { ++calls[0]; });
    view->SetOnDragDrop([this](TObject*, TObject*, int32_t, int32_t) { ++calls[1]; });
    view->SetOnDragOver([this](TObject*, TObject*, int32_t, int32_t, TDragState, bool&) { ++calls[2]; });
    view->SetOnEndDrag([this](TObject*, TObject*, int32_t, int32_t) { ++calls[3]; });
    view->SetOnKeyDown([this](TObject*, uint16_t&, TShiftState) { ++calls[4]; });
    view->SetOnKeyPress([this](TObject*, char16_t&) { ++calls[5]; });
    view->SetOnKeyUp([this](TObject*, uint16_t&, TShiftState) { ++calls[6]; });
    view->SetOnMouseDown([this](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { ++calls[7]; });
    view->SetOnMouseEnter([this](TObject*) { ++calls[8]; });
    view->SetOnMouseLeave([this](TObject*) { ++calls[9]; });
    view->SetOnMouseMove([this](TObject*, TShiftState, int32_t, int32_t) { ++calls[10]; });
    view->SetOnMouseUp([this](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { ++calls[11]; });
    view->SetOnMouseWheel([this](TObject*, TShiftState, int32_t, TPoint, bool&) { ++calls[12]; });
    view->SetOnMouseWheelDown([this](TObject*, TShiftState, TPoint, bool&) { ++calls[13]; });
    view->SetOnMouseWheelUp([this](TObject*, TShiftState, TPoint, bool&) { ++calls[14]; });
    view->SetOnStartDrag([this](TObject*, TDragObject*&) { ++calls[15]; });
  }

  // Runs each of the view's sixteen handlers once.
  static void Fire(TlxCustomGridView* view) {
    uint16_t key = 0;
    char16_t character = 0;
    bool flag = false;
    TDragObject* drag_object = nullptr;
    view->OnDblClick()(nullptr);
    view->OnDragDrop()(nullptr, nullptr, 0, 0);
    view->OnDragOver()(nullptr, nullptr, 0, 0, dsDragMove, flag);
    view->OnEndDrag()(nullptr, nullptr, 0, 0);
    view->OnKeyDown()(nullptr, key, TShiftState());
    view->OnKeyPress()(nullptr, character);
    view->OnKeyUp()(nullptr, key, TShiftState());
    view->OnMouseDown()(nullptr, mbLeft, TShiftState(), 0, 0);
    view->OnMouseEnter()(nullptr);
    view->OnMouseLeave()(nullptr);
    view->OnMouseMove()(nullptr, TShiftState(), 0, 0);
    view->OnMouseUp()(nullptr, mbLeft, TShiftState(), 0, 0);
    view->OnMouseWheel()(nullptr, TShiftState(), 0, TPoint(0, 0), flag);
    view->OnMouseWheelDown()(nullptr, TShiftState(), TPoint(0, 0), flag);
    view->OnMouseWheelUp()(nullptr, TShiftState(), TPoint(0, 0), flag);
    view->OnStartDrag()(nullptr, drag_object);
  }
};

TEST_F(ViewEventsTest, AnAssignCopiesEveryEventIntoTheOtherViewsSite) {
  TCountingHandlers handlers;
  handlers.SetOn(view_);
  TlxGridDBTableView* other = lxCreateGridView<TlxGridDBTableView>(form_);
  other->SetParentComponent(grid_);
  other->Assign(view_);
  TCountingHandlers::Fire(other);
  EXPECT_EQ(handlers.calls, std::vector<int>(16, 1));
  // The copies sit in the other view's own site.
  EXPECT_TRUE(static_cast<bool>(other->Site()->OnDblClick));
  EXPECT_TRUE(static_cast<bool>(other->Site()->OnKeyDown));
}

// An action that moves a data source to its last record.
class TLastRecordAction : public TBasicAction, public IlxDataSourceAction {
 public:
  TLastRecordAction() : TBasicAction(nullptr) {}
  using TBasicAction::ExecuteTarget;
  using TBasicAction::HandlesTarget;
  using TBasicAction::UpdateTarget;
  bool HandlesTarget(TDataSource& source) override { return source.DataSet() != nullptr; }
  void ExecuteTarget(TDataSource& source) override { source.DataSet()->Last(); }
  void UpdateTarget(TDataSource& source) override { enabled = !source.DataSet()->Eof(); }
  bool enabled = false;
};

TEST_F(ViewEventsTest, AnActionReachesTheRecordsOfTheFocusedViewOnly) {
  FocusSite();
  ASSERT_TRUE(view_->IsFocused());
  TLastRecordAction action;
  EXPECT_TRUE(action.Update());
  EXPECT_TRUE(action.enabled);
  EXPECT_TRUE(action.Execute());
  EXPECT_EQ(files_->cds->RecNo(), 5);
  EXPECT_EQ(Data()->FocusedRowIndex(), 4);

  // Another view over the same records, not the grid's focused one, takes
  // no action.
  files_->cds->First();
  TlxGridDBTableView* other = lxCreateGridView<TlxGridDBTableView>(form_);
  other->SetParentComponent(grid_);
  other->DataController()->SetDataSource(files_->source);
  ASSERT_FALSE(other->IsFocused());
  EXPECT_FALSE(other->Site()->ExecuteAction(&action));
  EXPECT_FALSE(other->Site()->UpdateAction(&action));
  EXPECT_EQ(files_->cds->RecNo(), 1);
}

}  // namespace grid_view_events_win_test
