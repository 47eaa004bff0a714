// The view framework on a real form: a view's parts made from its kind's
// classes, its requests through the grid's queue, the site that paints and
// forwards input, the view info's calculation and site visibility, the
// cache, focus and the grid's notifications.
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/form.h"
#include "tests/grid/grid_test_view_win.h"
#include "tests/grid/grid_view_form_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_moves.h"
#include "tests/support/window_pixels.h"

namespace grid_view_framework_win_test {

using grid_test_view::TCountingDataChange;
using grid_test_view::TTestCacheItem;
using grid_test_view::TTestController;
using grid_test_view::TTestPainter;
using grid_test_view::TTestView;
using grid_test_view::TTestViewInfo;
using grid_test_view::TTestViewInfoCache;

// A subscriber that records what it gets and answers handled for the kinds
// a test names.
class Subscriber : public IlxGridNotificationHandler {
 public:
  // The argument is a bit mask with one bit per notification kind; the tests build it as 1u <<
  // kind, for example 1u << gnkKeyDown.
  explicit Subscriber(TlxGridNotificationKinds wanted) : kinds_(wanted) {}
  TlxGridNotificationKinds NotificationKinds() override { return kinds_; }
  // The type of the parameter object decides what is recorded besides the kind. A parameter that
  // is neither a key nor a popup notification adds to the kinds list alone. The answer is written
  // on every call, so a false here also overwrites a true that came in.
  void Notify(TlxGridNotificationKind kind, TObject* param, bool& handled) override {
    kinds.push_back(kind);
    if (auto* key = dynamic_cast<TlxGridKeyNotification*>(param))
      keys.push_back(static_cast<UINT>(key->Message.WParam));
    if (auto* popup = dynamic_cast<TlxGridContextPopupNotification*>(param))
      popups_from_keyboard.push_back(popup->FromKeyboard);
    handled = handles;
  }

  // This list gets an entry for every notification, the two below only for a matching parameter,
  // so their indexes need not line up.
  std::vector<int> kinds;
  std::vector<UINT> keys;
  std::vector<bool> popups_from_keyboard;
  // Read anew at each notification, so a test can let one message through and take the next with
  // the same subscriber.
  bool handles = false;

 private:
  TlxGridNotificationKinds kinds_;
};

// Each test starts with a shown form that holds an edit, the grid and another edit, and with one
// test view on one level of the grid. Views and levels are created with the form as their owner,
// so tests that add more of them leave the freeing to the form.
class GridViewFrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const grid_view_form::TGridBetweenEdits parts = grid_view_form::BuildGridBetweenEdits();
    form_ = parts.form;
    before_ = parts.before;
    grid_ = parts.grid;
    after_ = parts.after;
    grid_->SetName("Grid1");
    // Records what every layout was for: the view when one view was laid out, a null pointer when
    // the whole grid was. The tests compare the list with exactly these values.
    grid_->OnLayoutChanged = [this](TlxCustomGrid*, TlxCustomGridView* view) { layouts_.push_back(view); };
    view_ = lxCreateGridView<TTestView>(form_);
    view_->SetName("Grid1View");
    level_ = grid_view_form::ShowInNewLevel(form_, grid_, view_);
    level_->SetName("Grid1Level1");
    form_->Show();
    // The top details site places the root view; these tests place it.
    view_->ViewInfo()->MainCalculate(kSiteBounds);
    test_support::PumpMessagesUntilIdle();
    // Building and showing the form runs layouts and calculations of its own. Both records are
    // emptied after the message queue has drained, so the counts in a test start at zero and hold
    // only what that test caused.
    layouts_.clear();
    view_->journal = {};
  }
  void TearDown() override {
    // Messages that freeing the form leaves in the queue are pumped here, so they do not arrive in
    // the middle of the next test.
    form_->Free();
    test_support::PumpMessagesUntilIdle();
  }

  // Goes through the view on each call, so it must not be used once a test has deleted the view.
  TlxGridSite* Site() const { return view_->Site(); }
  // Pumps after setting the focus, so notifications posted by the focus change have run before the
  // test goes on.
  void FocusSite() {
    Site()->SetFocus();
    test_support::PumpMessagesUntilIdle();
  }

  // The pixel and pointer positions used in the tests, such as (100, 100) and (30, 12), lie inside
  // this 200 by 150 area.
  static constexpr TRect kSiteBounds{0, 0, 200, 150};
  TForm* form_ = nullptr;
  TEdit* before_ = nullptr;
  TlxGrid* grid_ = nullptr;
  TEdit* after_ = nullptr;
  TTestView* view_ = nullptr;
  TlxGridLevel* level_ = nullptr;
  std::vector<TlxCustomGridView*> layouts_;
};

// The four parts must be of the test classes, not of the base ones, which shows that the view's
// kind chose them. The data controller is the one part here that is checked against a class of the
// framework itself.
TEST_F(GridViewFrameworkTest, ViewIsAssembledFromItsKindsPartsAndShownInTheGrid) {
  EXPECT_TRUE(view_->Controller()->Is(TTestController::kClass));
  EXPECT_TRUE(view_->Painter()->Is(TTestPainter::kClass));
  EXPECT_TRUE(view_->ViewInfo()->Is(TTestViewInfo::kClass));
  EXPECT_TRUE(view_->ViewInfoCache()->Is(TTestViewInfoCache::kClass));
  EXPECT_TRUE(view_->DataController()->Is(TlxDataController::kClass));
  ASSERT_NE(view_->OptionsBehavior(), nullptr);
  ASSERT_NE(view_->OptionsView(), nullptr);
  ASSERT_NE(view_->Styles(), nullptr);
  EXPECT_EQ(view_->Grid(), grid_);
  ASSERT_EQ(grid_->ViewCount(), 1);
  EXPECT_EQ(grid_->Views(0), view_);
  EXPECT_EQ(grid_->ActiveView(), view_);
  EXPECT_EQ(grid_->FocusedView(), view_);
  EXPECT_EQ(Site()->Parent(), grid_);
  EXPECT_EQ(Site()->BoundsRect(), kSiteBounds);
  EXPECT_TRUE(view_->IsVisible());
}

TEST_F(GridViewFrameworkTest, RequestsOfOneViewInABracketRunOnceAndTheWholeGridCoversThem) {
  // Three requests are made while the bracket is open. None may calculate before it closes, and
  // the closing must run one calculation and report one layout, not three.
  grid_->BeginUpdate();
  view_->LayoutChanged();
  view_->LayoutChanged();
  view_->LayoutChanged();
  EXPECT_EQ(view_->journal.calculations, 0);
  grid_->EndUpdate();
  EXPECT_EQ(view_->journal.calculations, 1);
  EXPECT_EQ(layouts_, std::vector<TlxCustomGridView*>{view_});

  layouts_.clear();
  view_->journal.calculations = 0;
  grid_->BeginUpdate();
  // With true the request concerns this view alone, with false the whole grid. Both wait in the
  // same bracket, and the wider one must absorb the narrower, so the single layout reported names
  // no view.
  view_->LayoutChanged(true);
  view_->LayoutChanged(false);  // the whole grid
  grid_->EndUpdate();
  // The grid's own layout calculates the shown view once, through the top
  // details site.
  EXPECT_EQ(view_->journal.calculations, 1);
  EXPECT_EQ(layouts_, std::vector<TlxCustomGridView*>{nullptr});
}

// Each case fills a list in the order in which changes would be queued, merges it in place and
// compares the class names of what is left, in order. A null view stands for the whole grid.
TEST_F(GridViewFrameworkTest, ChangeKindsMergeByWhatCoversWhat) {
  TlxCustomGridView* view = view_;
  // A second view, owned by the form; no change runs here.
  TlxCustomGridView* other = lxCreateGridView<TTestView>(form_);
  // Makes squares of 10 by 10. Those at 0 and at 20 span 0 to 10 and 20 to 30, so they neither
  // match nor overlap.
  auto rect = [](int32_t left) { return TRect(left, 0, left + 10, 10); };
  struct Case {
    const char* name;
    std::function<void(TlxGridChangeList&)> fill;
    std::vector<std::string> kept;
  };
  const std::vector<Case> cases = {
      {"repaint with a layout of the view",
       [&](TlxGridChangeList& list) {
         list.push_back(std::make_unique<TlxGridViewChange>(view));
         list.push_back(std::make_unique<TlxGridLayoutChange>(view));
       },
       {"TlxGridLayoutChange"}},
      {"record repaint with a size change of the view",
       [&](TlxGridChangeList& list) {
         list.push_back(std::make_unique<TlxGridRecordChange>(view, nullptr, 3, nullptr));
         list.push_back(std::make_unique<TlxGridSizeChange>(view, false, false));
       },
       {"TlxGridSizeChange"}},
      {"view layout before a whole-grid layout",
       [&](TlxGridChangeList& list) {
         list.push_back(std::make_unique<TlxGridLayoutChange>(view));
         list.push_back(std::make_unique<TlxGridLayoutChange>(nullptr));
       },
       {"TlxGridLayoutChange"}},
      {"layouts under a whole-grid size change",
       [&](TlxGridChangeList& list) {
         // The widest change comes first here, so covering must also work on changes that are
         // queued after the one that covers them.
         list.push_back(std::make_unique<TlxGridSizeChange>(nullptr, false, false));
         list.push_back(std::make_unique<TlxGridLayoutChange>(view));
         list.push_back(std::make_unique<TlxGridLayoutChange>(nullptr));
       },
       {"TlxGridSizeChange"}},
      {"view-only size change under a full one",
       [&](TlxGridChangeList& list) {
         // The last argument limits the size change to the view. Both changes have the same class,
         // so the one name expected shows that they merged, but not which of them stayed.
         list.push_back(std::make_unique<TlxGridSizeChange>(view, false, true));
         list.push_back(std::make_unique<TlxGridSizeChange>(view, false, false));
       },
       {"TlxGridSizeChange"}},
      {"repaints of equal and of other rectangles",
       [&](TlxGridChangeList& list) {
         // Three repaints go in and two stay: the second equals the first and is dropped, while
         // the third has a different rectangle and is kept.
         list.push_back(std::make_unique<TlxGridViewChange>(view, rect(0)));
         list.push_back(std::make_unique<TlxGridViewChange>(view, rect(0)));
         list.push_back(std::make_unique<TlxGridViewChange>(view, rect(20)));
       },
       {"TlxGridViewChange", "TlxGridViewChange"}},
      {"two repaints of one cell",
       [&](TlxGridChangeList& list) {
         // The third argument tells the records apart: 2, 2 and 4 go in, and one change for 2 and
         // one for 4 remain.
         list.push_back(std::make_unique<TlxGridRecordChange>(view, nullptr, 2, nullptr));
         list.push_back(std::make_unique<TlxGridRecordChange>(view, nullptr, 2, nullptr));
         list.push_back(std::make_unique<TlxGridRecordChange>(view, nullptr, 4, nullptr));
       },
       {"TlxGridRecordChange", "TlxGridRecordChange"}},
      // A record is laid out again when it repaints: a whole-grid layout
      // queued with it may find columns gone, and must run instead of it.
      {"record repaint before a whole-grid layout",
       [&](TlxGridChangeList& list) {
         list.push_back(std::make_unique<TlxGridRecordChange>(view, nullptr, 3, nullptr));
         list.push_back(std::make_unique<TlxGridLayoutChange>(nullptr));
       },
       {"TlxGridLayoutChange"}},
      {"record repaint after a whole-grid size change",
       [&](TlxGridChangeList& list) {
         list.push_back(std::make_unique<TlxGridSizeChange>(nullptr, false, false));
         list.push_back(std::make_unique<TlxGridRecordChange>(view, nullptr, 3, nullptr));
       },
       {"TlxGridSizeChange"}},
      {"record repaint with a layout of another view",
       [&](TlxGridChangeList& list) {
         // A layout covers only the view it names. Dropping this repaint would leave the record of
         // the first view out of date, since the layout of the other view does not touch it.
         list.push_back(std::make_unique<TlxGridRecordChange>(view, nullptr, 3, nullptr));
         list.push_back(std::make_unique<TlxGridLayoutChange>(other));
       },
       {"TlxGridRecordChange", "TlxGridLayoutChange"}},
      {"a whole-grid layout keeps a repaint of a view",
       [&](TlxGridChangeList& list) {
         // Compare the record repaint above, which a whole-grid layout replaces. The repaint of a
         // whole view stays in the list and keeps its place ahead of the layout.
         list.push_back(std::make_unique<TlxGridViewChange>(view));
         list.push_back(std::make_unique<TlxGridLayoutChange>(nullptr));
       },
       {"TlxGridViewChange", "TlxGridLayoutChange"}},
  };
  for (const Case& test_case : cases) {
    TlxGridChangeList list;
    test_case.fill(list);
    // The merge works on a bare list, so nothing is run and the grid's own queue is not involved.
    TlxGridChangeQueue::Merge(list);
    std::vector<std::string> kept;
    for (const auto& change : list)
      kept.emplace_back(change->ClassName());
    EXPECT_EQ(kept, test_case.kept) << test_case.name;
  }
  // What stays of the whole-grid layout case is the grid's own.
  TlxGridChangeList list;
  // Class names alone cannot tell which of two layout changes survived, so this pair is merged
  // again and the view of the survivor is read.
  list.push_back(std::make_unique<TlxGridLayoutChange>(view));
  list.push_back(std::make_unique<TlxGridLayoutChange>(nullptr));
  TlxGridChangeQueue::Merge(list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(static_cast<TlxCustomGridViewChange&>(*list[0]).GridView(), nullptr);
}

TEST_F(GridViewFrameworkTest, ChangeEntryQueuesWhatItShouldAndRunsDataChangesAtOnce) {
  std::vector<std::string> log;
  grid_->BeginUpdate();
  // Left and right are both 5, so the rectangle has no width although it is 25 high. It must not
  // cost a queue entry.
  view_->InvalidateRect(TRect(5, 5, 5, 30));  // empty: nothing
  EXPECT_EQ(grid_->ChangeQueue().Count(), 0u);
  view_->Invalidate();
  EXPECT_EQ(grid_->ChangeQueue().Count(), 1u);
  // The bracket is still open, yet the data change must have run by the time the call returns. The
  // queue count stays at 1, which is the repaint queued before it.
  EXPECT_TRUE(view_->AddChange(std::make_unique<TCountingDataChange>(view_, log)));
  EXPECT_EQ(log, std::vector<std::string>{"data change"});
  EXPECT_EQ(grid_->ChangeQueue().Count(), 1u);
  grid_->EndUpdate();

  // A view without grid runs its changes on the spot.
  auto* loose = lxCreateGridView<TTestView>(form_);
  // This view was never given to a grid, so there is no queue to wait in. The log grows to two
  // entries: one from the grid's view and one from here.
  EXPECT_TRUE(loose->AddChange(std::make_unique<TCountingDataChange>(loose, log)));
  EXPECT_EQ(log.size(), 2u);
  delete loose;
}

TEST_F(GridViewFrameworkTest, DataChangeArrivingDuringTheCalculationRunsRightAfterIt) {
  std::vector<std::string> log;
  // The hook runs inside the calculation. The data change is accepted there but must wait, so the
  // log is still empty when the hook ends; running it at once would change the data under a
  // calculation that is reading it.
  view_->journal.on_calculate = [&] {
    EXPECT_TRUE(view_->AddChange(std::make_unique<TCountingDataChange>(view_, log)));
    // A layout request made by the calculation itself is covered by it.
    view_->LayoutChanged();
    EXPECT_TRUE(log.empty());
  };
  // When this returns, the held change has run and is no longer held. The count of 1 shows that
  // neither the change nor the layout request in the hook led to a second calculation.
  view_->ViewInfo()->Recalculate();
  EXPECT_EQ(log, std::vector<std::string>{"data change"});
  EXPECT_FALSE(view_->HasHeldDataChange());
  EXPECT_EQ(view_->journal.calculations, 1);
}

TEST_F(GridViewFrameworkTest, CalculationIsNotReenteredAndARaisingOneStillFinishes) {
  // The nested call asks for other bounds, 50 by 50. It must be ignored altogether: the count
  // stays at 1 and the site ends at the bounds of the outer call.
  view_->journal.on_calculate = [&] { view_->ViewInfo()->MainCalculate(TRect(0, 0, 50, 50)); };
  view_->ViewInfo()->MainCalculate(kSiteBounds);
  EXPECT_EQ(view_->journal.calculations, 1);
  EXPECT_EQ(Site()->BoundsRect(), kSiteBounds);

  // An exception must not leave the view info marked as calculating. If it did, later calls would
  // be taken for nested ones and ignored, and the view would never be laid out again.
  view_->journal.on_calculate = [] { throw std::runtime_error("layout failed"); };
  EXPECT_THROW(view_->ViewInfo()->MainCalculate(TRect(0, 0, 180, 120)), std::runtime_error);
  EXPECT_FALSE(view_->ViewInfo()->IsCalculating());
  EXPECT_TRUE(view_->ViewInfo()->IsIdle());
  EXPECT_EQ(Site()->Parent(), grid_);
  // Without this the hook would throw again from the layout below.
  view_->journal.on_calculate = nullptr;
  view_->LayoutChanged();
  // The three are the first calculation, the one that threw, which is counted too, and the one
  // this layout request ran.
  EXPECT_EQ(view_->journal.calculations, 3);
}

TEST_F(GridViewFrameworkTest, ChangedRunsTheRequestOfItsKind) {
  // The journal notes each change as "changed" with the number of its kind: 1 for layout, 2 for
  // size and 0 for property, as the checks below show.
  view_->Changed(vckLayout);
  EXPECT_EQ(view_->journal.calculations, 1);
  EXPECT_EQ(view_->journal.Count("changed 1"), 1);
  // A size change of a view without master lays out the whole grid.
  view_->Changed(vckSize);
  EXPECT_EQ(layouts_.back(), nullptr);
  EXPECT_EQ(view_->journal.Count("changed 2"), 1);
  // The whole-grid layout has calculated the view again, so the count is taken afresh and the
  // property change is measured against it.
  const int calculations = view_->journal.calculations;
  view_->Changed(vckProperty);
  EXPECT_EQ(view_->journal.calculations, calculations);
  EXPECT_EQ(view_->journal.Count("changed 0"), 1);
}

TEST_F(GridViewFrameworkTest, HiddenViewsSiteIsParkedWhileFocusedAndNeverPaintsThere) {
  FocusSite();
  ASSERT_TRUE(Site()->Focused());
  // The site of the focused view is moved out of sight instead of being taken off the grid, and so
  // keeps the keyboard focus. The next test shows the other way, for a view that is not focused.
  view_->ViewInfo()->ChangeSiteVisibility(false);
  EXPECT_EQ(Site()->Parent(), grid_);
  EXPECT_EQ(Site()->Left(), kLxGridParkedSiteLeft);
  EXPECT_TRUE(Site()->Focused());

  const int paints = view_->journal.paints;
  // RDW_UPDATENOW makes Windows send the paint message before the call returns, so an unchanged
  // count means that the site was asked to paint and the view did not.
  RedrawWindow(Site()->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(view_->journal.paints, paints);

  // A new calculation brings the site back from the parking place. The same forced redraw must now
  // reach the view, which shows that the check above did not pass merely because redraws never
  // arrive.
  view_->ViewInfo()->MainCalculate(kSiteBounds);
  RedrawWindow(Site()->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  test_support::PumpMessagesUntilIdle();
  EXPECT_GT(view_->journal.paints, paints);
}

TEST_F(GridViewFrameworkTest, HiddenSiteOfAViewNotFocusedLeavesTheGrid) {
  // The grid's focused view becomes another one.
  auto* other = lxCreateGridView<TTestView>(form_);
  other->SetParentComponent(grid_);
  auto* other_level = new TlxGridLevel(form_);
  other_level->SetParentComponent(grid_);
  other_level->SetGridView(other);
  // Making the other level active moves the grid's focused view to its view. That is what lets the
  // first view's site lose its parent below instead of being parked.
  grid_->SetActiveLevel(other_level);
  ASSERT_EQ(grid_->FocusedView(), other);
  view_->ViewInfo()->ChangeSiteVisibility(false);
  EXPECT_EQ(Site()->Parent(), nullptr);
  view_->ViewInfo()->ChangeSiteVisibility(true);
  EXPECT_EQ(Site()->Parent(), grid_);
}

// The grid lays its top site out anew with every layout; the view it shows
// stays where it is meanwhile, rather than leaving for the parking place
// and coming back, while a view that is no longer shown is hidden.
TEST_F(GridViewFrameworkTest, AGridLayoutLeavesTheShownViewsSiteInPlaceAndHidesAnother) {
  FocusSite();
  // A first size change lets the grid settle on its own bounds for the site, which may differ from
  // those set up for the test. Only then are the bounds taken for comparison.
  grid_->SizeChanged();
  test_support::PumpMessagesUntilIdle();
  const TRect bounds = Site()->BoundsRect();
  {
    // The end position alone would not reveal a trip to the parking place and back, so the
    // window's moves are counted while it is watched. The block ends the watch before the part
    // below, in which the site is meant to move.
    test_support::WindowMoveWatch watch(Site()->Handle());
    grid_->SizeChanged();
    grid_->LayoutChanged();
    test_support::PumpMessagesUntilIdle();
    EXPECT_EQ(watch.Moves(), 0);
  }
  EXPECT_EQ(Site()->BoundsRect(), bounds);
  EXPECT_TRUE(Site()->Focused());

  auto* other = lxCreateGridView<TTestView>(form_);
  other->SetParentComponent(grid_);
  auto* other_level = new TlxGridLevel(form_);
  other_level->SetParentComponent(grid_);
  other_level->SetGridView(other);
  grid_->SetActiveLevel(other_level);
  grid_->SizeChanged();
  test_support::PumpMessagesUntilIdle();
  // Either way of hiding is accepted, off the grid or parked, because which one is used depends on
  // the focus at that moment.
  EXPECT_TRUE(Site()->Parent() == nullptr || Site()->Left() == kLxGridParkedSiteLeft)
      << "the view no longer shown keeps its site on the grid at " << Site()->Left();
  EXPECT_EQ(other->Site()->Parent(), grid_);
}

TEST_F(GridViewFrameworkTest, PainterPaintsCellsFirstAndTheUncoveredBackgroundLast) {
  // Forces a paint now, so the capture below does not read pixels from before it.
  RedrawWindow(Site()->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  test_support::PumpMessagesUntilIdle();
  const test_support::WindowPixels pixels = test_support::WindowPixels::Capture(Site()->Handle());
  // The cell at (5, 5) is red and must still be red after the background, which is painted last.
  // The background therefore has to leave out what the cells covered. The point (25, 5) lies in
  // the same row but beyond the cell, so it shows the background.
  EXPECT_TRUE(test_support::ColorsNear(pixels.At(5, 5), RGB(255, 0, 0)));
  const COLORREF background = ColorToColorRef(view_->LookAndFeelPainter()->GetDefaultContentColor());
  EXPECT_TRUE(test_support::ColorsNear(pixels.At(100, 100), background));
  EXPECT_TRUE(test_support::ColorsNear(pixels.At(25, 5), background));
}

TEST_F(GridViewFrameworkTest, MousePositionIsThePointerOverTheSiteOrTheSentinel) {
  // The program's application follows the pointer over its controls.
  TApplication* application = GetApplication();
  // The pointer is placed in screen coordinates, so the site's corner is added to the wanted
  // point. At 30 right and 12 down from it, the view info must report (30, 12).
  TPoint origin = Site()->ClientToScreen(TPoint(0, 0));
  test_support::InputMouseAt(POINT{origin.X + 30, origin.Y + 12});
  test_support::PumpMessagesUntilIdle();
  ASSERT_TRUE(Site()->ContainsControl(application->MouseControl()));
  view_->ViewInfo()->Recalculate();
  EXPECT_EQ(view_->ViewInfo()->MousePos(), TPoint(30, 12));
  EXPECT_TRUE(view_->ViewInfo()->IsMousePosIn(TRect(0, 0, 40, 40)));

  // Over another control no cell of this site is under the pointer.
  application->SetMouseControl(form_);
  view_->ViewInfo()->Recalculate();
  EXPECT_FALSE(view_->ViewInfo()->HasMousePos());
  application->SetMouseControl(Site());
  view_->ViewInfo()->Recalculate();
  EXPECT_EQ(view_->ViewInfo()->MousePos(), TPoint(30, 12));

  // A parked site keeps the last position.
  FocusSite();
  view_->ViewInfo()->ChangeSiteVisibility(false);
  // The corner was taken before the site was parked. The pointer really moves to another point, so
  // the unchanged (30, 12) shows that the update was skipped and not that it found the same place.
  SetCursorPos(origin.X + 60, origin.Y + 70);
  view_->ViewInfo()->UpdateMousePos();
  EXPECT_EQ(view_->ViewInfo()->MousePos(), TPoint(30, 12));

  // Without a window there is no position, and no rectangle holds it.
  auto* loose = lxCreateGridView<TTestView>(form_);
  loose->ViewInfo()->UpdateMousePos();
  EXPECT_EQ(loose->ViewInfo()->MousePos(), TPoint(kLxGridNoMousePos, kLxGridNoMousePos));
  EXPECT_FALSE(loose->ViewInfo()->HasMousePos());
  // Even a rectangle over the whole int range must not contain the missing position, so a plain
  // comparison of coordinates is not enough to answer this.
  EXPECT_FALSE(loose->ViewInfo()->IsMousePosIn(TRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX)));
  delete loose;
}

TEST_F(GridViewFrameworkTest, SiteHandsKeysToTheControllerUnlessASubscriberTookThem) {
  Subscriber subscriber(1u << gnkKeyDown);
  grid_->AddNotificationHandler(&subscriber);
  FocusSite();
  // The message loop offers every key as CN_KEYDOWN first and dispatches
  // WM_KEYDOWN only when that is not answered.
  EXPECT_EQ(Site()->Perform(CN_KEYDOWN, VK_F2, 0), 0);
  // VK_F2 is 113, which is the number in the journal. The subscriber's list holds the key once
  // although the test both offers and sends it, so one key press makes one notification.
  test_support::SendKey(Site()->Handle(), VK_F2);
  EXPECT_EQ(view_->journal.Count("key 113"), 1);
  EXPECT_EQ(subscriber.keys, std::vector<UINT>{VK_F2});

  subscriber.handles = true;
  // A nonzero answer tells the message loop that the key is used up. The subscriber has seen
  // VK_F3, 114, and the controller has not.
  EXPECT_NE(Site()->Perform(CN_KEYDOWN, VK_F3, 0), 0);
  EXPECT_EQ(subscriber.keys.back(), static_cast<UINT>(VK_F3));
  EXPECT_EQ(view_->journal.Count("key 114"), 0);
  // The grid was given a pointer to a local object, so it has to be removed before the test
  // returns.
  grid_->RemoveNotificationHandler(&subscriber);
}

TEST_F(GridViewFrameworkTest, KeyboardContextPopupIsOfferedToTheSubscribers) {
  Subscriber subscriber(1u << gnkContextMenu);
  subscriber.handles = true;
  grid_->AddNotificationHandler(&subscriber);
  // Windows marks a context menu asked for from the keyboard with -1 for both coordinates, and
  // this is how the grid can tell it from a click.
  SendMessageW(Site()->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Site()->Handle()), MAKELPARAM(-1, -1));
  EXPECT_EQ(subscriber.kinds, std::vector<int>{gnkContextMenu});
  EXPECT_EQ(subscriber.popups_from_keyboard, std::vector<bool>{true});
  grid_->RemoveNotificationHandler(&subscriber);
}

// Popups asked for in the grid's own window (outside every site) or in a
// site: each is offered to the subscribers once, unless the window's own
// handler took it; a site's popup that no one took reaches the grid as
// well, which does not offer it again.
TEST_F(GridViewFrameworkTest, EveryUnhandledContextPopupIsOfferedOnce) {
  // The first four flags set up the case and the last two members give the outcome. An empty list
  // of offers means that the subscriber was not asked, and a list of one value means that it was
  // asked exactly once.
  struct Case {
    const char* what;
    bool in_site;
    bool from_keyboard;
    bool control_handles;
    bool subscriber_handles;
    std::vector<bool> offered;  // FromKeyboard of each offer
    bool grid_handler_ran;
  };
  const Case cases[] = {
      {"the grid's own, from the keyboard", false, true, false, true, {true}, true},
      {"the grid's own, by the mouse", false, false, false, true, {false}, true},
      {"the grid's own, no one takes it", false, false, false, false, {false}, true},
      {"the grid's own, its handler takes it", false, false, true, true, {}, true},
      {"a site's, a subscriber takes it", true, false, false, true, {false}, false},
      {"a site's, no one takes it", true, false, false, false, {false}, true},
  };
  for (const Case& c : cases) {
    // A new subscriber for each case, so that the offers recorded do not add up over the cases.
    Subscriber subscriber(1u << gnkContextMenu);
    subscriber.handles = c.subscriber_handles;
    grid_->AddNotificationHandler(&subscriber);
    bool grid_handler_ran = false;
    // For the grid's own popups this handler comes before the subscribers: it runs even when a
    // subscriber takes the popup, and taking it here leaves them no offer. For a site's popup the
    // subscribers come first, and this runs only if none of them took it.
    grid_->OnContextPopup = [&](TObject*, TPoint, bool& handled) {
      grid_handler_ran = true;
      handled = c.control_handles && !c.in_site;
    };
    const HWND window = c.in_site ? Site()->Handle() : grid_->Handle();
    const TPoint screen = grid_->ClientToScreen(TPoint(2, 2));
    // A mouse popup carries screen coordinates, here a point just inside the grid's corner.
    const LPARAM where = c.from_keyboard ? MAKELPARAM(-1, -1) : MAKELPARAM(screen.X, screen.Y);
    SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), where);
    EXPECT_EQ(subscriber.popups_from_keyboard, c.offered) << c.what;
    EXPECT_EQ(grid_handler_ran, c.grid_handler_ran) << c.what;
    // The handler refers to variables of this pass of the loop, so it is taken off before they go
    // out of scope.
    grid_->OnContextPopup = nullptr;
    grid_->RemoveNotificationHandler(&subscriber);
  }
}

TEST_F(GridViewFrameworkTest, FocusedSiteMovesTheFocusOnThroughTheForm) {
  FocusSite();
  ASSERT_TRUE(grid_->IsFocusedControl());
  grid_->FocusNextControl(true);
  EXPECT_TRUE(Site()->Focused());  // posted: moves after the current message
  test_support::PumpMessagesUntilIdle();
  EXPECT_TRUE(after_->Focused());

  FocusSite();
  // Going backwards from the site must reach the edit before the grid, not another control within
  // the grid.
  grid_->FocusNextControl(false);
  test_support::PumpMessagesUntilIdle();
  EXPECT_TRUE(before_->Focused());

  // Without the focus the grid moves nothing.
  grid_->FocusNextControl(true);
  test_support::PumpMessagesUntilIdle();
  EXPECT_TRUE(before_->Focused());
}

TEST_F(GridViewFrameworkTest, FocusingTheSiteTellsTheViewAndQueuesAFocusRepaint) {
  // The focus starts on another control, so that focusing the site is a real change, and the
  // journal is emptied after that first move.
  before_->SetFocus();
  test_support::PumpMessagesUntilIdle();
  view_->journal = {};
  FocusSite();
  EXPECT_TRUE(grid_->IsFocusedState());
  EXPECT_GE(view_->journal.Count("control focus"), 1);
  after_->SetFocus();
  test_support::PumpMessagesUntilIdle();
  EXPECT_FALSE(grid_->IsFocusedState());
}

TEST_F(GridViewFrameworkTest, CacheMakesItemsOnDemandAndForgetsTheirValues) {
  TlxCustomGridViewInfoCache& cache = *view_->ViewInfoCache();
  // Setting the count makes room but creates no items. Asking for an existing item returns null
  // and creates nothing, while Item creates it on first use and returns the same object from then
  // on.
  cache.SetCount(3);
  EXPECT_EQ(cache.GetExistingItem(1), nullptr);
  auto* item = static_cast<TTestCacheItem*>(cache.Item(1));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(cache.Item(1), item);
  EXPECT_EQ(cache.GetExistingItem(1), item);
  // Index 7 is past the count of 3, and the answer is null, not a failure.
  EXPECT_EQ(cache.GetExistingItem(7), nullptr);
  item->height = 40;
  // The item object stays and only its values are forgotten: the height goes from 40 back to -1,
  // which marks it as not yet measured. The argument is handed on to each item, as the check below
  // shows.
  cache.UnassignValues(true);
  EXPECT_EQ(item->height, -1);
  EXPECT_TRUE(item->last_keep_master);
  // A size change of the view drops the cached values too.
  static_cast<TTestCacheItem*>(cache.Item(2))->height = 30;
  view_->SizeChanged(true, true);
  EXPECT_EQ(static_cast<TTestCacheItem*>(cache.GetExistingItem(2))->height, -1);
  // Unlike forgetting values, a new count drops the items themselves, even at indexes that remain
  // valid. The item pointer from above is not used after this.
  cache.SetCount(5);
  EXPECT_EQ(cache.Count(), 5);
  EXPECT_EQ(cache.GetExistingItem(1), nullptr);
}

TEST_F(GridViewFrameworkTest, FreedViewLeavesItsGridLevelAndListeners) {
  // The link outlives the view and belongs to the test, which deletes it below. The view must
  // clear the link's pointer as it goes, or the link would point to a freed object.
  TlxGridListenerLink* link = view_->AddListenerLink();
  // The window handle has to be read now, because the site is reached through the view.
  HWND site_window = Site()->Handle();
  delete view_;
  view_ = nullptr;
  EXPECT_EQ(link->GridView(), nullptr);
  delete link;
  EXPECT_EQ(level_->GridView(), nullptr);
  EXPECT_EQ(grid_->ViewCount(), 0);
  EXPECT_EQ(grid_->FocusedView(), nullptr);
  EXPECT_FALSE(IsWindow(site_window));
}

TEST_F(GridViewFrameworkTest, RenamingTheGridRenamesViewsAndLevelsNamedAfterIt) {
  auto* other = lxCreateGridView<TTestView>(form_);
  other->SetName("Other");
  other->SetParentComponent(grid_);
  auto* child = new TlxGridLevel(form_);
  // This level sits under another level and not directly under the grid, so the renaming must go
  // down through nested levels.
  child->SetName("Grid1Detail");
  child->SetParentComponent(level_);
  // Only the leading part that equals the old grid name is replaced: Grid1Level1 becomes
  // FilesLevel1. The name Other does not begin with Grid1 and stays, although that view is in the
  // grid too.
  grid_->SetName("Files");
  EXPECT_EQ(view_->Name(), "FilesView");
  EXPECT_EQ(level_->Name(), "FilesLevel1");
  EXPECT_EQ(child->Name(), "FilesDetail");
  EXPECT_EQ(other->Name(), "Other");
}

TEST_F(GridViewFrameworkTest, CloneReadsItsPatternsSynchronizationSettings) {
  auto* pattern = lxCreateGridView<TTestView>(form_);
  auto* clone = lxCreateGridView<TTestView>(form_);
  pattern->RegisterClone(clone);
  EXPECT_EQ(clone->PatternGridView(), pattern);
  ASSERT_EQ(pattern->CloneCount(), 1);
  pattern->OptionsBehavior()->SetPostponedSynchronization(false);
  // The clone is set to the opposite of its pattern and still reads the pattern's false, so its
  // own value has no effect while it is a clone.
  clone->OptionsBehavior()->SetPostponedSynchronization(true);
  EXPECT_FALSE(clone->OptionsBehavior()->PostponedSynchronization());
  pattern->SetSynchronization(false);
  clone->SetSynchronization(true);
  EXPECT_FALSE(clone->Synchronization());
  // The clone goes first, and the pattern must take it off its list.
  delete clone;
  EXPECT_EQ(pattern->CloneCount(), 0);
  delete pattern;
}

TEST_F(GridViewFrameworkTest, RegistryListsNonDBKindsFirstEachGroupByDescription) {
  // A local registry, so the classes registered here stay out of the one the program uses. Any
  // distinct classes would do, since only the descriptions are compared.
  TlxGridRegisteredViews registry;
  registry.AddClass(&TTestView::kClass, "Table");
  registry.AddClass(&TTestPainter::kClass, "DB Table");
  registry.AddClass(&TTestController::kClass, "card");
  registry.AddClass(&TTestViewInfo::kClass, "Banded");
  std::vector<std::string> order;
  for (int32_t i = 0; i < registry.Count(); ++i)
    order.push_back(registry.DescriptionOf(i));
  // The order within a group ignores case: by character codes "card" would come after "Table". By
  // description alone "DB Table" would be third, but its group puts it last.
  EXPECT_EQ(order, (std::vector<std::string>{"Banded", "card", "Table", "DB Table"}));
}

TEST_F(GridViewFrameworkTest, ViewOfAnotherLevelMovesToTheNewOne) {
  auto* second = new TlxGridLevel(form_);
  second->SetParentComponent(grid_);
  // A view belongs to one level at a time. Giving it to the second level must clear it from the
  // first, while its grid stays the same.
  second->SetGridView(view_);
  EXPECT_EQ(level_->GridView(), nullptr);
  EXPECT_EQ(second->GridView(), view_);
  EXPECT_EQ(view_->Level(), second);
  EXPECT_EQ(view_->Grid(), grid_);
}

// A view that answers the navigator's questions.
class TNavigatorView : public TTestView, public IlxNavigator {
 public:
  // Names the class, its parent and the function that constructs it, so that the view can be
  // created like any other kind.
  static constexpr TClass kClass{"TNavigatorView", &TTestView::kClass, &lxConstructGridView<TNavigatorView>};
  const TClass* ClassType() const override { return &kClass; }
  using TTestView::TTestView;

  // The answers are a mix of yes and no. A yes can only have come from this view, because the grid
  // answers no when its focused view is not a navigator.
  bool CanAppendRecord() override { return true; }
  bool CanDeleteRecord() override { return false; }
  bool CanEditRecord() override { return true; }
  bool CanInsertRecord() override { return true; }
  bool IsDataActive() override { return true; }
  bool IsAtBeginning() override { return true; }
  bool HasBookmark() override { return false; }
  bool IsEditingRecord() override { return false; }
  bool IsAtEnd() override { return false; }
  // Recorded as -1, which sets it apart from the index of a button in the same list.
  void ForgetBookmark() override { actions.push_back(-1); }
  void PerformButtonAction(int32_t button_index) override { actions.push_back(button_index); }
  TlxNavigatorControlNotifier* GetButtonsNotifier() override { return nullptr; }
  bool SupportsButtonAction(int32_t button_index) override { return button_index == 3; }

  std::vector<int32_t> actions;
};

TEST_F(GridViewFrameworkTest, GridForwardsTheNavigatorToTheFocusedView) {
  // The test view is no navigator: every answer is no and actions do nothing.
  EXPECT_FALSE(grid_->CanAppendRecord());
  EXPECT_FALSE(grid_->SupportsButtonAction(3));
  // Passes if the call simply returns, since there is nothing to record it.
  grid_->PerformButtonAction(3);

  auto* navigable = lxCreateGridView<TNavigatorView>(form_);
  navigable->SetParentComponent(grid_);
  // Replaces the view shown in the level, and the grid's focused view becomes the new one without
  // a change of level.
  level_->SetGridView(navigable);
  ASSERT_EQ(grid_->FocusedView(), navigable);
  EXPECT_TRUE(grid_->CanAppendRecord());
  EXPECT_FALSE(grid_->CanDeleteRecord());
  EXPECT_TRUE(grid_->IsAtBeginning());
  EXPECT_TRUE(grid_->SupportsButtonAction(3));
  EXPECT_FALSE(grid_->SupportsButtonAction(4));
  grid_->PerformButtonAction(3);
  grid_->ForgetBookmark();
  EXPECT_EQ(navigable->actions, (std::vector<int32_t>{3, -1}));
  // The view itself returns null for its notifier. The grid answers with its own instead of
  // forwarding this question.
  EXPECT_EQ(grid_->GetButtonsNotifier(), grid_->NavigatorNotifier());
}

}  // namespace grid_view_framework_win_test
