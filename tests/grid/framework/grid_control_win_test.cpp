// The grid control on a real form: its change queue through layout and
// size requests, its levels and active level, the drag-open timer, the
// notification subscribers and moving the focus on to the next control.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/form.h"
#include "tests/grid/grid_view_form_win.h"
#include "tests/support/message_pump.h"
#include "ui/foundation/system/lx_timer_win.h"

namespace grid_control_win_test {

// Tests that assign their own handler to one of the two hooked events replace the fixture's, and
// layouts_ or tabs_ then stops recording.
class GridControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const grid_view_form::TGridBetweenEdits parts = grid_view_form::BuildGridBetweenEdits();
    form_ = parts.form;
    before_ = parts.before;
    grid_ = parts.grid;
    after_ = parts.after;
    grid_->OnLayoutChanged = [this](TlxCustomGrid*, TlxCustomGridView*) { ++layouts_; };
    grid_->OnActiveTabChanged = [this](TlxCustomGrid*, TlxGridLevel* level) {
      tabs_.push_back(level != nullptr ? level->Caption() : "-");
    };
    form_->Show();
    test_support::PumpMessagesUntilIdle();
    // Layouts run while the form comes up are dropped here, so a test counts only those it causes.
    // tabs_ is not reset.
    layouts_ = 0;
  }
  // The form owns the levels AddLevel makes, so freeing it frees them too. Pumping afterwards
  // empties the message queue before the next test builds its windows.
  void TearDown() override {
    form_->Free();
    test_support::PumpMessagesUntilIdle();
  }
  // The caption is set before the parent, because joining the grid can make the level active and
  // the tab event then records its caption.
  TlxGridLevel* AddLevel(const std::string& caption) {
    auto* level = new TlxGridLevel(form_);
    level->SetCaption(caption);
    level->SetParentComponent(grid_);
    return level;
  }

  TForm* form_ = nullptr;
  TEdit* before_ = nullptr;
  TlxGrid* grid_ = nullptr;
  TEdit* after_ = nullptr;
  int layouts_ = 0;
  std::vector<std::string> tabs_;
};

TEST_F(GridControlTest, BurstOfLayoutAndSizeRequestsLaysOutOnce) {
  // Four requests of two kinds are queued while the bracket is open. EndUpdate merges them into a
  // single layout, so the count goes from 0 to 1 and not to 4.
  grid_->BeginUpdate();
  grid_->LayoutChanged();
  grid_->SizeChanged();
  grid_->LayoutChanged();
  grid_->LayoutChanged();
  EXPECT_EQ(layouts_, 0);
  grid_->EndUpdate();
  EXPECT_EQ(layouts_, 1);
  EXPECT_FALSE(grid_->IsUpdateLocked());
}

TEST_F(GridControlTest, CancelledBracketLaysOutNothing) {
  grid_->BeginUpdate();
  grid_->LayoutChanged();
  grid_->SizeChanged();
  grid_->CancelUpdate();
  EXPECT_EQ(layouts_, 0);
  EXPECT_EQ(grid_->ChangeQueue().Count(), 0u);
}

TEST_F(GridControlTest, GridDestroyedWithQueuedChangesRunsNone) {
  int layouts = 0;
  grid_->OnLayoutChanged = [&layouts](TlxCustomGrid*, TlxCustomGridView*) { ++layouts; };
  grid_->BeginUpdate();
  grid_->LayoutChanged();
  // The update bracket is still open, so the layout request is in the queue when the grid goes.
  // grid_ is nulled before the delete runs, and TearDown then frees a form without the grid.
  delete std::exchange(grid_, nullptr);
  EXPECT_EQ(layouts, 0);
}

TEST_F(GridControlTest, NegativeSettingsAreStoredAtTheirLimits) {
  // A value below the range is stored as the lowest allowed one, without an error. That is 0 for
  // times, borders, heights and frame widths, but -1 for the image index: -7 becomes -1.
  grid_->SetDragOpeningWaitTime(-5);
  EXPECT_EQ(grid_->DragOpeningWaitTime(), 0);
  grid_->LevelTabs().SetImageBorder(-1);
  EXPECT_EQ(grid_->LevelTabs().ImageBorder(), 0);
  TlxGridLevel* level = AddLevel("&Dateien");
  level->SetImageIndex(-7);
  EXPECT_EQ(level->ImageIndex(), -1);
  level->SetMaxDetailHeight(-3);
  EXPECT_EQ(level->MaxDetailHeight(), 0);
  level->Options().SetDetailFrameWidth(-2);
  EXPECT_EQ(level->Options().DetailFrameWidth(), 0);
  EXPECT_EQ(level->GetDisplayCaption(), "Dateien");
  EXPECT_EQ(grid_->RootLevelOptions().DetailFrameWidth(), 0);
}

TEST_F(GridControlTest, CheckHeightCapsAtTheMaximumDetailHeight) {
  TlxGridLevel* level = AddLevel("Eins");
  struct Case {
    int32_t max_height;
    int32_t height;
    int32_t expected;
  };
  // A maximum of 0 means no cap, so 250 stays 250. With a maximum of 100, 250 is cut to 100, -5 is
  // raised to 0 and 40 passes unchanged.
  const Case cases[] = {{100, 250, 100}, {100, -5, 0}, {100, 40, 40}, {0, 250, 250}};
  for (const Case& c : cases) {
    level->SetMaxDetailHeight(c.max_height);
    int32_t height = c.height;
    level->CheckHeight(height);
    EXPECT_EQ(height, c.expected) << c.max_height << " " << c.height;
  }
}

TEST_F(GridControlTest, ActiveLevelFollowsVisibility) {
  TlxGridLevel* eins = AddLevel("Eins");
  TlxGridLevel* zwei = AddLevel("Zwei");
  TlxGridLevel* drei = AddLevel("Drei");
  EXPECT_EQ(grid_->ActiveLevel(), eins);
  EXPECT_TRUE(eins->IsActive());
  EXPECT_TRUE(eins->IsTopLevel());

  eins->SetVisible(false);
  EXPECT_EQ(grid_->ActiveLevel(), zwei);
  grid_->SetActiveLevel(eins);  // invisible: refused
  EXPECT_EQ(grid_->ActiveLevel(), zwei);

  zwei->SetVisible(false);
  drei->SetVisible(false);
  EXPECT_EQ(grid_->ActiveLevel(), nullptr);
  EXPECT_EQ(grid_->FocusedView(), nullptr);

  // With no active level left, the first one shown takes the place. Showing eins afterwards does
  // not take it back, although eins comes earlier in the order.
  drei->SetVisible(true);
  EXPECT_EQ(grid_->ActiveLevel(), drei);
  eins->SetVisible(true);
  EXPECT_EQ(grid_->ActiveLevel(), drei);
  // Asking for none picks the first visible top-level level.
  grid_->SetActiveLevel(nullptr);
  EXPECT_EQ(grid_->ActiveLevel(), eins);
  // Traced: Eins when it is added, Zwei when Eins hides, Drei when Zwei hides, Drei again when it
  // reappears, Eins on the request for none. Hiding the last visible level adds no "-".
  EXPECT_EQ(tabs_, (std::vector<std::string>{"Eins", "Zwei", "Drei", "Drei", "Eins"}));
}

TEST_F(GridControlTest, ChildIndexIsClampedAndVisibleItemsFollowTheOrder) {
  TlxGridLevel* eins = AddLevel("Eins");
  AddLevel("Zwei");
  TlxGridLevel* drei = AddLevel("Drei");
  TlxGridLevel* root = grid_->RootLevel();
  // Indexes past either end are pulled to the nearest valid one. With three levels, 99 becomes 2
  // and the order is Zwei, Drei, Eins; -4 becomes 0 and it is Drei, Zwei, Eins. Hiding Drei then
  // leaves Zwei and Eins.
  root->SetChildIndex(eins, 99);
  EXPECT_EQ(eins->Index(), 2);
  root->SetChildIndex(drei, -4);
  EXPECT_EQ(drei->Index(), 0);
  drei->SetVisible(false);
  ASSERT_EQ(root->VisibleCount(), 2);
  EXPECT_EQ(root->VisibleItems(0)->Caption(), "Zwei");
  EXPECT_EQ(root->VisibleItems(1), eins);
}

TEST_F(GridControlTest, DragOpenKeepsOneTimerPerTabAndOpensTheTab) {
  AddLevel("Eins");
  TlxGridLevel* zwei = AddLevel("Zwei");
  TlxGridLevel* drei = AddLevel("Drei");
  TlxGridController* controller = grid_->Controller();
  controller->StartDragOpen(std::make_unique<TlxGridDragOpenInfoTab>(zwei));
  TlxTimer* timer = controller->DragOpenTimer();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->Interval(), 800u);
  TlxCustomGridDragOpenInfo* pending = controller->DragOpenInfo();
  // A second start for the same tab changes nothing: the pending info and the timer stay the same
  // objects.
  controller->StartDragOpen(std::make_unique<TlxGridDragOpenInfoTab>(zwei));
  EXPECT_EQ(controller->DragOpenInfo(), pending);
  EXPECT_EQ(controller->DragOpenTimer(), timer);
  controller->StartDragOpen(std::make_unique<TlxGridDragOpenInfoTab>(drei));
  EXPECT_NE(controller->DragOpenInfo(), pending);
  EXPECT_TRUE(timer->Enabled());
  timer->FireTimer();
  EXPECT_EQ(grid_->ActiveLevel(), drei);
  EXPECT_EQ(controller->DragOpenTimer(), nullptr);
  EXPECT_EQ(controller->DragOpenInfo(), nullptr);
}

TEST_F(GridControlTest, ALevelGivenASecondParentLeavesTheFirst) {
  TlxGridLevel* eins = AddLevel("Eins");
  TlxGridLevel* zwei = AddLevel("Zwei");
  auto* detail = new TlxGridLevel(form_);
  detail->SetParentComponent(eins);
  detail->SetParentComponent(eins);
  EXPECT_EQ(eins->Count(), 1) << "set twice to the same parent, listed once";
  // A level is listed by one parent at a time. If eins kept it after the move, deleting eins below
  // would free it and leave zwei with a dead pointer.
  detail->SetParentComponent(zwei);
  EXPECT_EQ(eins->Count(), 0);
  ASSERT_EQ(zwei->Count(), 1);
  EXPECT_EQ(zwei->Items(0), detail);
  EXPECT_EQ(detail->GetParentComponent(), zwei);
  // Each parent frees only what it still lists.
  delete eins;
  EXPECT_EQ(zwei->Items(0), detail);
  delete zwei;
  EXPECT_EQ(grid_->RootLevel()->Count(), 0);
}

TEST_F(GridControlTest, ADragOpenStartedWhileTheTimerFiresKeepsItsTimer) {
  AddLevel("Eins");
  TlxGridLevel* zwei = AddLevel("Zwei");
  TlxGridLevel* drei = AddLevel("Drei");
  TlxGridController* controller = grid_->Controller();
  grid_->OnActiveTabChanged = [&](TlxCustomGrid*, TlxGridLevel* level) {
    // The new drag open starts inside the timer call for zwei. Clearing up after that call has to
    // leave the new timer alone, or drei would not open. The check for zwei keeps the second
    // firing from starting another one.
    if (level == zwei)
      controller->StartDragOpen(std::make_unique<TlxGridDragOpenInfoTab>(drei));
  };
  controller->StartDragOpen(std::make_unique<TlxGridDragOpenInfoTab>(zwei));
  controller->DragOpenTimer()->FireTimer();
  EXPECT_EQ(grid_->ActiveLevel(), zwei);
  ASSERT_NE(controller->DragOpenTimer(), nullptr) << "the drag open started by the opened tab";
  controller->DragOpenTimer()->FireTimer();
  EXPECT_EQ(grid_->ActiveLevel(), drei);
  EXPECT_EQ(controller->DragOpenTimer(), nullptr);
}

class Subscriber : public IlxGridNotificationHandler {
 public:
  Subscriber(TlxGridNotificationKinds kinds, bool handles) : kinds_(kinds), handles_(handles) {}
  // A bit set in which bit n stands for kind n, so 1u << gnkKeyDown asks for that kind alone.
  TlxGridNotificationKinds NotificationKinds() override { return kinds_; }
  void Notify(TlxGridNotificationKind kind, TObject*, bool& handled) override {
    received.push_back(kind);
    handled = handles_;
  }
  std::vector<int> received;

 private:
  TlxGridNotificationKinds kinds_;
  bool handles_;
};

TEST_F(GridControlTest, NotificationsGoToSubscribersUntilOneHandlesThem) {
  Subscriber keys(1u << gnkKeyDown, true);
  Subscriber all(0xFFFFFFFFu, false);
  grid_->AddNotificationHandler(&keys);
  grid_->AddNotificationHandler(&all);
  // keys was added first, wants this kind and handles it, so all is not asked. The record count
  // change is not in the mask of keys; all gets it but leaves it unhandled, hence false. Kind 8
  // reaches neither, even though all has every bit set.
  EXPECT_TRUE(grid_->DispatchNotification(gnkKeyDown, nullptr));
  EXPECT_FALSE(grid_->DispatchNotification(gnkRecordCountChanged, nullptr));
  EXPECT_FALSE(grid_->DispatchNotification(8, nullptr));
  EXPECT_EQ(keys.received, std::vector<int>{gnkKeyDown});
  EXPECT_EQ(all.received, std::vector<int>{gnkRecordCountChanged});
  // Both subscribers live on the stack while the grid lives until TearDown, so they must be taken
  // off before they go.
  grid_->RemoveNotificationHandler(&keys);
  grid_->RemoveNotificationHandler(&all);
}

TEST_F(GridControlTest, FocusNextControlMovesTheFocusThroughTheForm) {
  grid_->SetFocus();
  test_support::PumpMessagesUntilIdle();
  ASSERT_TRUE(grid_->IsFocusedControl());
  grid_->FocusNextControl(true);
  EXPECT_TRUE(grid_->Focused());  // posted: the move happens after this message
  test_support::PumpUntil([this] { return after_->Focused(); });
  EXPECT_TRUE(after_->Focused());
  grid_->SetFocus();
  test_support::PumpMessagesUntilIdle();
  grid_->FocusNextControl(false);
  test_support::PumpUntil([this] { return before_->Focused(); });
  EXPECT_TRUE(before_->Focused());
  // Without the focus the grid does nothing.
  grid_->FocusNextControl(true);
  test_support::PumpMessagesUntilIdle();
  EXPECT_TRUE(before_->Focused());
}

}  // namespace grid_control_win_test
