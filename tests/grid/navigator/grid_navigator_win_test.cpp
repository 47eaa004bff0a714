// The navigator buttons in a real host window: enabled states from the data
// source, click rules, layout, the press repeat through the timer hook,
// hints, the default glyphs on screen and a real table view moved by a click.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "editors/default_editors.h"
#include "editors/core/edit_repository.h"
#include "grid/framework/grid_control_win.h"
#include "grid/record_view/grid_data_controller_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/navigator/grid_navigator_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/record_view/table_items_win.h"
#include "grid/record_view/table_view_win.h"
#include "platform/rtl/update_batch.h"
#include "platform/toolkit/form.h"
#include "tests/grid/grid_view_form_win.h"
#include "tests/grid/table_model_test_view_win.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"
#include "ui/foundation/look_and_feel/look_and_feel_win.h"
#include "ui/foundation/painters/look_and_feel_painter_win.h"
#include "ui/foundation/system/lx_timer_win.h"

namespace grid_navigator_win_test {

// A data source over `count` records with a position and an edit state.
class TFakeSource : public IlxNavigator {
 public:
  bool active = true;
  int32_t count = 5;
  // Zero-based, from 0 to count - 1. With the default count of 5 the last record is 4.
  int32_t position = 0;
  bool editing = false;
  bool can_edit = true;
  bool bookmark = false;
  // Makes PerformButtonAction throw after it has recorded the kind and before it moves the
  // position.
  bool fail_on_action = false;
  // The kinds that reached the source, in call order, the failing ones included. An empty list
  // proves that no click got this far.
  std::vector<int32_t> actions;

  bool CanAppendRecord() override { return active; }
  bool CanDeleteRecord() override { return count > 0; }
  bool CanEditRecord() override { return can_edit; }
  // Editing forbids inserting but not appending, so the "editing" case expects 0 for Ins and 1 for
  // App.
  bool CanInsertRecord() override { return !editing; }
  bool IsDataActive() override { return active; }
  bool IsAtBeginning() override { return position == 0; }
  bool HasBookmark() override { return bookmark; }
  bool IsEditingRecord() override { return editing; }
  bool IsAtEnd() override { return position == count - 1; }
  void ForgetBookmark() override { bookmark = false; }
  // Only Next, Prior and Last move the position, clamped to the records; other kinds are just
  // recorded. From position 4 of 5, Next stays at min(5, 4) = 4.
  void PerformButtonAction(int32_t kind) override {
    actions.push_back(kind);
    if (fail_on_action)
      throw std::runtime_error("action failed");
    if (kind == nbkNext)
      position = std::min(position + 1, count - 1);
    if (kind == nbkPrior)
      position = std::max(position - 1, 0);
    if (kind == nbkLast)
      position = count - 1;
  }
  TlxNavigatorControlNotifier* GetButtonsNotifier() override { return nullptr; }
  bool SupportsButtonAction(int32_t) override { return true; }
};

// A view info whose press button is held or released by the test.
class TScriptedViewInfo : public TlxNavigatorViewInfo {
 public:
  using TlxNavigatorViewInfo::TlxNavigatorViewInfo;
  // Mouse messages sent by a test leave the real button state untouched, so the press timer's
  // question has to be answered from here. True stands for a button still held.
  bool held = true;

 protected:
  bool IsPressButtonDown() const override { return held; }
};

// A window that draws a navigator over its whole client area and passes
// its mouse input on.
class TNavigatorHost : public TCustomControl, public IlxNavigatorOwner {
 public:
  // Without external buttons the host creates and owns a set; otherwise it borrows the given set
  // and makes itself its owner. own_buttons stays null in the second case, which is how the
  // destructor tells the two apart.
  explicit TNavigatorHost(TComponent* owner, TlxCustomNavigatorButtons* external_buttons = nullptr)
      : TCustomControl(owner) {
    if (external_buttons == nullptr) {
      own_buttons = std::make_unique<TlxNavigatorControlButtons>(this);
      buttons = own_buttons.get();
    } else {
      buttons = external_buttons;
      buttons->SetNavigatorOwner(this);
    }
    // Created after buttons is set, because the view info gets this host as its owner and
    // GetButtonsObject hands out that pointer.
    view_info = std::make_unique<TScriptedViewInfo>(this, true);
  }
  ~TNavigatorHost() override {
    // Borrowed buttons can outlive the host, so they must drop their pointer to it. They have to
    // exist still when the host is destroyed.
    if (own_buttons == nullptr)
      buttons->SetNavigatorOwner(nullptr);
  }

  void NotifyButtonsChanged(int32_t kind) override { notifications.push_back(kind); }
  TRect GetButtonsBounds() override { return ClientRect(); }
  TlxCustomNavigatorButtons* GetButtonsObject() override { return buttons; }
  TCanvas* GetButtonsCanvas() override { return &Canvas(); }
  TWinControl* GetHostControl() override { return this; }
  bool IsHostFocused() override { return Focused(); }
  TlxLookAndFeel* GetHostLookAndFeel() override { return nullptr; }
  TComponent* GetPersistentOwner() override { return this; }
  bool ShowsHints() override { return true; }
  bool TakesFocus() override { return false; }
  // Counted so that a test can tell that a click led to exactly one refresh. The view info then
  // takes over the enabled states the source reports now.
  void RefreshButtons() override {
    ++refreshes;
    view_info->RefreshEnabledStates();
  }
  // The view info is marked dirty before the repaint is requested, so the next Paint does not
  // start from a layout taken as current.
  void ButtonsStateChanged() override {
    view_info->MakeDirty();
    Invalidate();
  }

  std::unique_ptr<TlxNavigatorControlButtons> own_buttons;
  // The set in use, never owned through this pointer: either own_buttons.get() or the caller's
  // buttons.
  TlxCustomNavigatorButtons* buttons = nullptr;
  // Declared after own_buttons and therefore destroyed before it, so the view info never outlives
  // buttons that the host owns.
  std::unique_ptr<TScriptedViewInfo> view_info;
  // The argument of each NotifyButtonsChanged call, in order. It tells what sort of change was
  // made, not which button changed.
  std::vector<int32_t> notifications;
  int refreshes = 0;

 protected:
  void Paint() override { view_info->Paint(); }
  // The toolkit's own handling runs first, then the view info gets the same client point. The
  // navigator covers the whole client area, so no offset is needed.
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override {
    TCustomControl::MouseDown(button, shift, x, y);
    view_info->MouseDown(TPoint{x, y});
  }
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override {
    TCustomControl::MouseMove(shift, x, y);
    view_info->MouseMove(TPoint{x, y});
  }
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override {
    TCustomControl::MouseUp(button, shift, x, y);
    view_info->MouseUp(TPoint{x, y});
  }
};

// A shown form with one host that owns its buttons, fed by a fake source of five records. The
// members are public because the case table's lambdas reach them through a NavigatorTest
// reference, which protected access would not allow even inside a TEST_F body.
class NavigatorTest : public ::testing::Test {
 public:
  void SetUp() override {
    form_ = new TForm(nullptr);
    form_->SetBounds(40, 40, 520, 200);
    host_ = new TNavigatorHost(form_);
    host_->SetParent(form_);
    host_->SetBounds(10, 10, 400, 24);
    // Hands out the address of a member, so assigning a new TFakeSource to source_ resets the data
    // while the buttons keep seeing the same object.
    Controls()->OnGetDataSource = [this](TlxCustomNavigatorButtons*) -> IlxNavigator* { return &source_; };
    form_->Show();
    test_support::PumpMessagesUntilIdle();
  }
  // Freeing the form also frees the host it owns. The source is a fixture member and is destroyed
  // later, so the buttons never see a dead source.
  void TearDown() override {
    form_->Free();
    test_support::PumpMessagesUntilIdle();
  }

  TlxNavigatorControlButtons* Controls() { return host_->own_buttons.get(); }
  TlxNavigatorViewInfo& ViewInfo() { return *host_->view_info; }
  // The centre in the host's client coordinates. The layout is recalculated first, so the bounds
  // match the buttons' current visibility and the host's current size.
  TPoint CentreOf(int32_t kind) {
    ViewInfo().Recalculate();
    const TRect bounds = ViewInfo().GetButtonInfo(Controls()->Buttons(kind))->Bounds;
    return TPoint{(bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2};
  }
  // SendMessageW returns only after the host has handled the message, so a test may check the
  // outcome on the next line without pumping.
  void Send(UINT message, const TPoint& point, WPARAM keys = 0) {
    SendMessageW(host_->Handle(), message, keys, MAKELPARAM(point.X, point.Y));
  }
  // "1" for every enabled button, "0" for a disabled one, in kind order.
  std::string EnabledStates() {
    std::string states;
    // Asks the buttons themselves and not the view info's stored Enabled flags, so a case can
    // change the source without refreshing the host.
    for (int32_t kind = 0; kind < kNavigatorButtonCount; ++kind)
      states += Controls()->Buttons(kind)->EffectiveEnabled() ? '1' : '0';
    return states;
  }

  TForm* form_ = nullptr;
  TNavigatorHost* host_ = nullptr;
  TFakeSource source_;
};

// The digits run by kind from 0 to 15. At the first record kinds 0 to 2, which go backwards, are
// off and 3 to 5 are on; at the last record it is the other way round. Post and Cancel need a
// running edit, and going to a bookmark needs a saved one.
TEST_F(NavigatorTest, EnabledStatesFollowTheSourceTheHostAndTheButton) {
  struct Case {
    const char* name;
    std::function<void(NavigatorTest&)> setup;
    const char* expected;
  };
  //                                       First..Last Ins App Del Edt Pst Cnc Rfr SBm GBm Flt
  const std::vector<Case> cases = {
      {"first record", [](NavigatorTest&) {}, "0001111111001101"},
      {"last record", [](NavigatorTest& t) { t.source_.position = 4; }, "1110001111001101"},
      {"middle with bookmark",
       [](NavigatorTest& t) {
         t.source_.position = 2;
         // Turns on kind 14 only; position 2 already enables all six movement buttons.
         t.source_.bookmark = true;
       },
       "1111111111001111"},
      {"editing",
       [](NavigatorTest& t) {
         t.source_.position = 2;
         // Swaps four digits against a plain middle record: Insert and Edit go off, Post and
         // Cancel come on.
         t.source_.editing = true;
       },
       "1111110110111101"},
      {"inactive", [](NavigatorTest& t) { t.source_.active = false; }, "0000000000000001"},
      {"no source", [](NavigatorTest& t) { t.Controls()->OnGetDataSource = nullptr; }, "0000000000000000"},
      {"host disabled", [](NavigatorTest& t) { t.host_->SetEnabled(false); }, "0000000000000000"},
      {"button switched off", [](NavigatorTest& t) { t.Controls()->Buttons(nbkRefresh)->SetEnabled(false); },
       "0001111111000101"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Everything that a case may change is put back first: the source's fields, the host, the
    // Refresh button and the data source handler. Otherwise "no source" or "host disabled" would
    // carry over into the next case.
    source_ = TFakeSource();
    host_->SetEnabled(true);
    Controls()->Buttons(nbkRefresh)->SetEnabled(true);
    Controls()->OnGetDataSource = [this](TlxCustomNavigatorButtons*) -> IlxNavigator* { return &source_; };
    c.setup(*this);
    EXPECT_EQ(EnabledStates(), c.expected);
  }
}

// Three levels are tried: the button's own OnClick, then the event shared by all buttons, then the
// source's action. The recorded calls show which of them ran.
TEST_F(NavigatorTest, ClickHandlersTakePrecedenceInOrder) {
  std::vector<std::string> calls;
  TlxNavigatorButton* next = Controls()->Buttons(nbkNext);
  Controls()->SetOnButtonClick([&](TObject*, int32_t kind, bool& done) {
    calls.push_back("button click " + std::to_string(kind));
    // Only Last is reported as done, so the same handler covers both outcomes: Next goes on to the
    // source, Last stops here.
    done = kind == nbkLast;
  });
  next->Click();
  EXPECT_EQ(source_.actions, std::vector<int32_t>{nbkNext});
  EXPECT_EQ(host_->refreshes, 1);
  // A handler that says it is done keeps the action from running.
  Controls()->Buttons(nbkLast)->Click();
  EXPECT_EQ(source_.actions, std::vector<int32_t>{nbkNext});
  // The button's own OnClick runs alone.
  next->SetOnClick([&](TObject* sender) { calls.push_back(sender == next ? "own click" : "wrong sender"); });
  next->Click();
  // Three clicks that reached a handler: Next (kind 3), Last (kind 5), then Next again with its
  // own handler, which adds no second "button click 3".
  EXPECT_EQ(calls, (std::vector<std::string>{"button click 3", "button click 5", "own click"}));
  EXPECT_EQ(source_.actions.size(), 1u);
  // Without a source the buttons' event still runs and nothing else does.
  Controls()->OnGetDataSource = nullptr;
  Controls()->Buttons(nbkFirst)->Click();
  EXPECT_EQ(calls.back(), "button click 0");
  EXPECT_EQ(source_.actions.size(), 1u);
}

TEST_F(NavigatorTest, SettersTellTheHostOnlyOfChanges) {
  TlxNavigatorButton* edit = Controls()->Buttons(nbkEdit);
  // Drops whatever was reported while the form was set up, so the list compared below holds this
  // test's changes alone.
  host_->notifications.clear();
  edit->SetHint("Bearbeiten");
  edit->SetHint("Bearbeiten");
  // Differs from the current hint only in case, and still counts as a change.
  edit->SetHint("bearbeiten");
  edit->SetEnabled(false);
  edit->SetImageIndex(3);
  EXPECT_FALSE(edit->IsVisibleStored());
  // The button is already visible, so the host hears nothing, but the value is now marked as
  // explicitly set and will be stored.
  edit->SetVisible(true);
  EXPECT_TRUE(edit->IsVisibleStored());
  edit->SetVisible(false);
  Controls()->SetConfirmDelete(false);
  // In order: the first hint (0), the hint in lower case (0), disabling (2), the image index (2),
  // hiding (1) and the delete confirmation (0). The repeated hint and the visibility set to its
  // current value add nothing.
  EXPECT_EQ(host_->notifications, (std::vector<int32_t>{0, 0, 2, 2, 1, 0}));
  EXPECT_FALSE(Controls()->Buttons(nbkAppend)->Visible());
  // Assign copies the explicit mark and the handlers through the setters.
  TlxNavigatorControlButtons copy;
  copy.Assign(Controls());
  EXPECT_FALSE(copy.Buttons(nbkEdit)->Visible());
  EXPECT_TRUE(copy.Buttons(nbkEdit)->IsVisibleStored());
  EXPECT_EQ(copy.Buttons(nbkEdit)->Hint(), "bearbeiten");
  EXPECT_FALSE(copy.ConfirmDelete());
}

TEST_F(NavigatorTest, LayoutTakesTheButtonSumOrSpreadsTheRoomEvenly) {
  const TlxMargins borders = lxGetRootLookAndFeel()->PainterFor(totButton)->GetButtonGroupBorderSizes(3, 1);
  // 12 by 11 pixels is the glyph size that the glyph test below also centres by. The painter's
  // borders and one extra pixel are added in each direction.
  const int32_t button_width = 12 + borders.Left + borders.Right + 1;
  const int32_t shown = 15;  // Append is hidden by default
  int32_t width = 0;
  int32_t height = 0;
  // Starting from zero, both sizes come back as the smallest that hold the buttons: the sum of the
  // widths, and the height of one button.
  ViewInfo().Calculate(width, height, true);
  EXPECT_EQ(ViewInfo().ButtonInfoCount(), shown);
  EXPECT_EQ(width, shown * button_width);
  EXPECT_EQ(height, 11 + borders.Top + borders.Bottom + 1);
  // More room: every button grows by the same whole amount, and the width
  // shrinks to that multiple.
  width = shown * button_width + 2 * shown + 7;
  height = 30;
  // The 15 buttons have 2 * 15 + 7 = 37 spare pixels. Each takes 37 / 15 = 2, and the remaining 7
  // are cut from the returned width.
  ViewInfo().Calculate(width, height, false);
  EXPECT_EQ(width, shown * (button_width + 2));
  EXPECT_EQ(height, 30);
  for (int32_t i = 0; i < shown; ++i) {
    const TRect bounds = ViewInfo().ButtonInfos(i)->Bounds;
    EXPECT_EQ(bounds.Width(), button_width + 2);
    // The buttons adjoin without gaps from the left edge at 0, so each one starts where the one
    // before it ends.
    EXPECT_EQ(bounds.Left, i * (button_width + 2));
    EXPECT_EQ(bounds.Height(), 30);
  }
  // Showing Append adds it in kind order.
  Controls()->Buttons(nbkAppend)->SetVisible(true);
  width = 0;
  ViewInfo().Calculate(width, height, false);
  EXPECT_EQ(ViewInfo().ButtonInfoCount(), 16);
  // With all 16 buttons shown the index equals the kind, and Append is kind 7.
  EXPECT_EQ(ViewInfo().ButtonInfos(7)->Button->Kind(), nbkAppend);
}

// Ticks are fired by hand, so nothing waits for real time. For Next, the press alone does nothing,
// the first tick moves to record 1 and shortens the interval, the second moves to 2, and the
// release clicks once more and reaches 3.
TEST_F(NavigatorTest, HoldingNextRepeatsAfter400AndEvery100MillisecondsHoldingLastDoesNot) {
  const TPoint next = CentreOf(nbkNext);
  Send(WM_MOUSEMOVE, next);
  Send(WM_LBUTTONDOWN, next, MK_LBUTTON);
  TlxTimer* timer = ViewInfo().PressTimer();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->Enabled());
  EXPECT_EQ(timer->Interval(), 400u);
  EXPECT_EQ(ViewInfo().PressedButton(), Controls()->Buttons(nbkNext));
  EXPECT_TRUE(source_.actions.empty());
  timer->FireTimer();
  EXPECT_EQ(timer->Interval(), 100u);
  timer->FireTimer();
  EXPECT_EQ(source_.position, 2);
  Send(WM_LBUTTONUP, next);
  EXPECT_EQ(ViewInfo().PressTimer(), nullptr);
  EXPECT_EQ(source_.position, 3);

  // Back to record 0 with no recorded actions, so the final check sees only what the press on Last
  // causes.
  source_ = TFakeSource();
  const TPoint last = CentreOf(nbkLast);
  Send(WM_MOUSEMOVE, last);
  Send(WM_LBUTTONDOWN, last, MK_LBUTTON);
  ASSERT_NE(ViewInfo().PressTimer(), nullptr);
  // The ticks leave Last alone but keep the press and its timer alive, so the single action
  // recorded at the end comes from the release.
  ViewInfo().PressTimer()->FireTimer();
  ViewInfo().PressTimer()->FireTimer();
  EXPECT_TRUE(source_.actions.empty());
  Send(WM_LBUTTONUP, last);
  EXPECT_EQ(source_.actions, std::vector<int32_t>{nbkLast});
}

// Three presses that must not reach the source: released over another button, let go unseen by the
// host, and made on a disabled button.
TEST_F(NavigatorTest, ReleasedOutsideOrWithoutTheButtonNoClick) {
  const TPoint next = CentreOf(nbkNext);
  Send(WM_MOUSEMOVE, next);
  Send(WM_LBUTTONDOWN, next, MK_LBUTTON);
  // Released elsewhere: the press ends without a click.
  Send(WM_LBUTTONUP, CentreOf(nbkLast));
  EXPECT_TRUE(source_.actions.empty());
  // The mouse button let go while the host did not see it: the next tick
  // ends the press, again without a click.
  Send(WM_MOUSEMOVE, next);
  Send(WM_LBUTTONDOWN, next, MK_LBUTTON);
  // Plays the lost release: no WM_LBUTTONUP arrives, and the next tick learns from this flag that
  // the button is up.
  host_->view_info->held = false;
  ASSERT_NE(ViewInfo().PressTimer(), nullptr);
  ViewInfo().PressTimer()->FireTimer();
  EXPECT_EQ(ViewInfo().PressTimer(), nullptr);
  EXPECT_EQ(ViewInfo().PressedButton(), nullptr);
  EXPECT_TRUE(source_.actions.empty());
  // A disabled button does not take the press.
  source_.position = 4;
  // Record 4 is the last of five, so Next is disabled. The view info has to be refreshed before
  // the press, since the source was changed behind its back.
  host_->RefreshButtons();
  Send(WM_LBUTTONDOWN, next, MK_LBUTTON);
  EXPECT_EQ(ViewInfo().PressedButton(), nullptr);
  EXPECT_EQ(ViewInfo().PressTimer(), nullptr);
}

TEST_F(NavigatorTest, AFailingRepeatedClickStopsTheRepeatBeforeTheErrorGoesOn) {
  const TPoint next = CentreOf(nbkNext);
  Send(WM_MOUSEMOVE, next);
  Send(WM_LBUTTONDOWN, next, MK_LBUTTON);
  // Set after the press, which performs no action itself, so the first tick is the call that
  // throws.
  source_.fail_on_action = true;
  ASSERT_NE(ViewInfo().PressTimer(), nullptr);
  // FireTimer is called directly and not from a window procedure, so the exception travels through
  // plain C++ calls to this check. Afterwards the timer must be gone, or the failing action would
  // be repeated.
  EXPECT_THROW(ViewInfo().PressTimer()->FireTimer(), std::runtime_error);
  EXPECT_EQ(ViewInfo().PressTimer(), nullptr);
}

TEST_F(NavigatorTest, HintsTakeTheDefaultTextOrTheShortPart) {
  TlxNavigatorButton* next = Controls()->Buttons(nbkNext);
  EXPECT_EQ(next->EffectiveHint(), "Next record");
  EXPECT_EQ(Controls()->Buttons(nbkSaveBookmark)->EffectiveHint(), "Save Bookmark");
  // The bar separates the short hint from the long one; the popup shows only the part before it.
  next->SetHint("Weiter|Zum nächsten Datensatz");
  EXPECT_EQ(lxShortHint(next->EffectiveHint()), "Weiter");
  // Kinds end at 15, so 16 is the first value out of range and gives an empty text instead of an
  // error.
  EXPECT_EQ(Controls()->DefaultHint(16), "");
  // Moving onto a button starts the hint delay; leaving hides.
  Send(WM_MOUSEMOVE, CentreOf(nbkNext));
  ASSERT_NE(ViewInfo().HintTimer(), nullptr);
  EXPECT_TRUE(ViewInfo().HintTimer()->Enabled());
  EXPECT_EQ(ViewInfo().HintTimer()->Interval(), 500u);
  EXPECT_EQ(ViewInfo().HotButton(), next);
  // Passed straight to the view info: a point outside the host, which no button contains. The hint
  // delay had not run out, so no hint window was ever made.
  ViewInfo().MouseMove(TPoint{-1, -1});
  EXPECT_EQ(ViewInfo().HotButton(), nullptr);
  EXPECT_EQ(ViewInfo().HintWindow(), nullptr);
}

// The hint goes from timer to window: the timer is dropped once it fires, the window then follows
// the mouse without a new delay, and a press destroys it.
TEST_F(NavigatorTest, TheHintTimerShowsTheShortHintAtTheMouseAndAPressHidesIt) {
  Controls()->Buttons(nbkNext)->SetHint("Weiter|Zum nächsten Datensatz");
  SetForegroundWindow(form_->Handle());
  test_support::PumpMessagesUntilIdle();
  const TPoint next = CentreOf(nbkNext);
  const TPoint screen = host_->ClientToScreen(next);
  // Sent mouse messages do not move the real cursor, so it is placed on the same spot to keep both
  // in agreement.
  SetCursorPos(screen.X, screen.Y);
  test_support::PumpMessagesUntilIdle();
  Send(WM_MOUSEMOVE, next);
  ASSERT_NE(ViewInfo().HintTimer(), nullptr);
  ViewInfo().HintTimer()->FireTimer();
  EXPECT_EQ(ViewInfo().HintTimer(), nullptr);
  ASSERT_NE(ViewInfo().HintWindow(), nullptr);
  EXPECT_EQ(ViewInfo().HintWindow()->Text(), "Weiter");
  EXPECT_TRUE(IsWindow(ViewInfo().HintWindow()->Handle()));
  // Moving to another button moves a shown hint there at once.
  const TPoint prior = CentreOf(nbkPrior);
  const TPoint prior_screen = host_->ClientToScreen(prior);
  SetCursorPos(prior_screen.X, prior_screen.Y);
  Send(WM_MOUSEMOVE, prior);
  ASSERT_NE(ViewInfo().HintWindow(), nullptr);
  // This button was given no hint, so its default text appears. No timer was fired since the move.
  EXPECT_EQ(ViewInfo().HintWindow()->Text(), "Prior record");
  // Kept because the press clears HintWindow; with the handle the test can tell a destroyed window
  // from one merely hidden.
  const HWND hint = ViewInfo().HintWindow()->Handle();
  // Prior is disabled at record 0, and the press still takes the hint away.
  Send(WM_LBUTTONDOWN, prior, MK_LBUTTON);
  EXPECT_EQ(ViewInfo().HintWindow(), nullptr);
  EXPECT_FALSE(IsWindow(hint));
  Send(WM_LBUTTONUP, prior);
}

TEST_F(NavigatorTest, DefaultGlyphsAreDrawnAndGreyWhenDisabled) {
  // The "first" glyph has a black bar in its third column, rows 1 to 9.
  auto bar_pixel = [this](int32_t kind) {
    ViewInfo().Recalculate();
    const TRect bounds = ViewInfo().GetButtonInfo(Controls()->Buttons(kind))->Bounds;
    // Invalidate only marks the window for painting; Update paints it at once, so the capture
    // shows the current state.
    host_->Invalidate();
    host_->Update();
    const test_support::WindowPixels pixels = test_support::WindowPixels::Capture(host_->Handle());
    // The 12 by 11 glyph is centred in the button. In a button 20 wide it starts (20 - 12) / 2 = 4
    // pixels in, so the bar's column is at 4 + 2 = 6.
    const int x0 = bounds.Left + (bounds.Width() - 12) / 2;
    const int y0 = bounds.Top + (bounds.Height() - 11) / 2;
    // Counts pure black only: 9 means the whole bar is black, 0 means that the greyed glyph has
    // none left.
    int black = 0;
    for (int y = 1; y <= 9; ++y)
      black += pixels.At(x0 + 2, y0 + y) == RGB(0, 0, 0) ? 1 : 0;
    return black;
  };
  source_.position = 2;
  host_->RefreshButtons();
  EXPECT_EQ(bar_pixel(nbkFirst), 9);
  source_.position = 0;
  host_->RefreshButtons();
  EXPECT_EQ(bar_pixel(nbkFirst), 0);
}

// --- a real table view as the data source ------------------------------------------

using table_model_test_view::TTableView;

// The same clicks against real data: a table view with three records serves as the navigator's
// source, and a separate host draws the view's own buttons.
TEST(NavigatorOnTableViewTest, ClicksMoveTheFocusedRecordAndTheStatesFollow) {
  const grid_view_form::TGridViewForm<TTableView> parts = grid_view_form::BuildGridViewForm<TTableView>();
  TForm* form = parts.form;
  TTableView* view = parts.view;
  TlxCustomGridTableItem* item = view->CreateItem();
  item->DataBinding()->SetValueTypeClass(lxValueTypeClass<TlxIntegerValueType>());
  {
    TlxCustomDataController* controller = view->DataController();
    // Groups the three appended records into one update. The inner block ends it before the
    // focused row is set.
    TUpdateScope update(*controller);
    for (int32_t i = 0; i < 3; ++i)
      controller->SetValue(controller->AppendRecord(), item->Index(), Variant(i));
  }
  view->DataController()->ChangeFocusedRowIndex(0);
  view->NavigatorButtons()->OnGetDataSource = [view](TlxCustomNavigatorButtons*) -> IlxNavigator* { return view; };
  // The host borrows the view's buttons, so own_buttons stays null here. The form owns the host
  // and frees it.
  auto* host = new TNavigatorHost(form, view->NavigatorButtons());
  host->SetParent(form);
  host->SetBounds(10, 220, 400, 24);
  form->Show();
  test_support::PumpMessagesUntilIdle();

  TlxNavigatorViewInfo& info = *host->view_info;
  info.Recalculate();
  // Looks the bounds up anew on each call and packs the centre as the mouse messages expect it, in
  // client coordinates.
  auto centre = [&](int32_t kind) {
    const TRect r = info.GetButtonInfo(view->NavigatorButtons()->Buttons(kind))->Bounds;
    return MAKELPARAM((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  };
  EXPECT_FALSE(info.GetButtonInfo(view->NavigatorButtons()->Buttons(nbkPrior))->Enabled);
  SendMessageW(host->Handle(), WM_MOUSEMOVE, 0, centre(nbkNext));
  SendMessageW(host->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, centre(nbkNext));
  SendMessageW(host->Handle(), WM_LBUTTONUP, 0, centre(nbkNext));
  EXPECT_EQ(view->DataController()->FocusedRowIndex(), 1);
  // The host refreshed the states after the action.
  EXPECT_TRUE(info.GetButtonInfo(view->NavigatorButtons()->Buttons(nbkPrior))->Enabled);
  SendMessageW(host->Handle(), WM_MOUSEMOVE, 0, centre(nbkLast));
  SendMessageW(host->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, centre(nbkLast));
  SendMessageW(host->Handle(), WM_LBUTTONUP, 0, centre(nbkLast));
  // Index 2 is the last of the three records, so Next must now be off.
  EXPECT_EQ(view->DataController()->FocusedRowIndex(), 2);
  EXPECT_FALSE(info.GetButtonInfo(view->NavigatorButtons()->Buttons(nbkNext))->Enabled);

  // The form goes first, and with it the view and the host. The shared edit repositories are freed
  // only when no view is left to use them.
  form->Free();
  test_support::PumpMessagesUntilIdle();
  lxFreeEditDataRegisteredRepositoryItems();
  lxFreeDefaultEditRepository();
}

}  // namespace grid_navigator_win_test
