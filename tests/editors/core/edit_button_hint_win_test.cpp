// The hint of an editor button under a resting mouse: in an editor control
// from its mouse moves, and over a cell drawn without a window from the
// cell's view info. The cursor moves by real input; the pause is ticked
// through the controller's timer.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editors/core/edit_button_hint_win.h"
#include "editors/core/edit_hint_window_win.h"
#include "editors/core/edit_style_win.h"
#include "editors/core/edit_view_data_win.h"
#include "editors/core/edit_view_info_win.h"
#include "tests/editors/edit_control_test_support_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/ui/foundation/painters/painter_test_support_win.h"
#include "ui/foundation/system/lx_timer_win.h"

namespace edit_button_hint_win_test {

using edit_test::EditForm;
using edit_test::TestEdit;
using test_support::PumpMessagesUntilIdle;

POINT Centre(const TRect& rect) { return POINT{(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2}; }

class HintForm : public EditForm<TestEdit> {
 public:
  HintForm() {
    SetForegroundWindow(form->Handle());
    edit->SetBounds(10, 10, 160, 24);
    TlxEditButtons* buttons = edit->Properties()->Buttons();
    buttons->AddButton()->SetHint("Öffnen|Öffnet die Liste");
    buttons->AddButton()->SetKind(bkEllipsis);
    PumpMessagesUntilIdle();
    // The first move over a hinted button makes the controller; its pause
    // then becomes a day, so that only the tests' ticks end it.
    MoveTo(Centre(Button(0)));
    if (Hints() != nullptr) {
      // A slow machine may have ended the pause by the clock already.
      const TlxTimer* pause = Hints()->PauseTimer();
      pause_at_start = pause != nullptr ? pause->Interval() : Hints()->Pause();
      Hints()->Cancel();
      Hints()->SetPause(24 * 60 * 60 * 1000);
    }
    MoveTo(POINT{5, 12});
  }

  // The button view info's bounds of the button at `index`.
  TRect Button(int32_t index) const {
    const TlxCustomEditViewInfo& info = edit->GetViewInfo();
    for (int32_t i = 0; i < info.ButtonCount(); ++i)
      if (info.Button(i).ButtonIndex == index)
        return info.Button(i).Bounds;
    return {};
  }
  // The real cursor goes there, so that the editor's mouse tracking sees
  // it inside and reports no leave.
  void MoveTo(POINT point) const {
    const TPoint screen = edit->ClientToScreen(TPoint(point.x, point.y));
    test_support::InputMouseAt(POINT{screen.X, screen.Y});
    PumpMessagesUntilIdle();
  }
  TlxEditButtonHintController* Hints() const { return edit->ButtonHintController(); }
  uint32_t pause_at_start = 0;
  void Tick() const {
    // A pause that no longer runs cannot tick: its timer is gone.
    if (TlxTimer* pause = Hints()->PauseTimer())
      pause->FireTimer();
    PumpMessagesUntilIdle();
  }
};

TEST(EditButtonHintTest, ARestingMouseOverAButtonShowsItsShortHintBelowTheCursor) {
  HintForm fixture;
  const POINT over = Centre(fixture.Button(0));
  fixture.MoveTo(over);
  ASSERT_NE(fixture.Hints(), nullptr);
  EXPECT_TRUE(fixture.Hints()->Pending());
  EXPECT_EQ(fixture.pause_at_start, TlxEditButtonHintController::kHintPause);
  EXPECT_FALSE(fixture.Hints()->HintVisible()) << "nothing before the pause";

  fixture.Tick();
  ASSERT_TRUE(fixture.Hints()->HintVisible());
  const TlxEditHintWindow& window = *fixture.Hints()->HintWindow();
  EXPECT_EQ(window.Text(), "Öffnen");
  const TPoint screen = fixture.edit->ClientToScreen(TPoint(over.x, over.y));
  RECT placed{};
  GetWindowRect(window.Handle(), &placed);
  EXPECT_EQ(placed.left, screen.X);
  EXPECT_EQ(placed.top, screen.Y + GetSystemMetrics(SM_CYCURSOR));
  EXPECT_GT(placed.right - placed.left, 20) << "wide enough for the text";
  EXPECT_EQ(WindowFromPoint(POINT{placed.left + 3, placed.top + 3}) == window.Handle(), false)
      << "the hint lets the mouse through";

  // Moving on the same button keeps the hint where it is.
  fixture.MoveTo(POINT{over.x + 1, over.y});
  EXPECT_TRUE(fixture.Hints()->HintVisible());
  EXPECT_FALSE(fixture.Hints()->Pending());
}

TEST(EditButtonHintTest, TheHintGoesOnAnotherPartAPressOrAKey) {
  HintForm fixture;
  const POINT over = Centre(fixture.Button(0));
  struct Case {
    const char* name;
    std::function<void()> action;
  };
  const Case cases[] = {
      {"a button without a hint", [&] { fixture.MoveTo(Centre(fixture.Button(1))); }},
      {"the text area",
       [&] {
         fixture.MoveTo(POINT{5, 12});
       }},
      {"a press", [&] { test_support::SendClick(fixture.edit->Handle(), over); }},
      {"a key", [&] { test_support::SendKey(fixture.edit->Handle(), VK_SHIFT); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fixture.MoveTo(POINT{5, 12});
    fixture.MoveTo(over);
    fixture.Tick();
    ASSERT_TRUE(fixture.Hints()->HintVisible());
    c.action();
    PumpMessagesUntilIdle();
    EXPECT_FALSE(fixture.Hints()->HintVisible());
    EXPECT_FALSE(fixture.Hints()->Pending());
    // A tick that comes late shows nothing.
    fixture.Tick();
    EXPECT_FALSE(fixture.Hints()->HintVisible());
  }
}

TEST(EditButtonHintTest, AButtonWithoutHintShowsTheEditorsHintOnlyWithShowHint) {
  HintForm fixture;
  fixture.edit->SetHint("Pfad|Der Pfad");
  const POINT over = Centre(fixture.Button(1));
  fixture.MoveTo(over);
  EXPECT_FALSE(fixture.Hints()->Pending()) << "ShowHint is off";
  fixture.edit->SetShowHint(true);
  fixture.MoveTo(POINT{over.x + 1, over.y});
  ASSERT_NE(fixture.Hints(), nullptr);
  fixture.Tick();
  ASSERT_TRUE(fixture.Hints()->HintVisible());
  EXPECT_EQ(fixture.Hints()->HintWindow()->Text(), "Pfad");
}

// A cell drawn without a window: its view info answers the hint of the
// button the mouse is over, and the host's controller shows it.
TEST(EditButtonHintTest, AWindowlessCellsButtonShowsItsHintThroughTheHostsController) {
  painter_test::Surface surface(120, 30);
  TlxCustomEditProperties properties(nullptr);
  TlxEditButton* search = properties.Buttons()->AddButton();
  search->SetKind(bkEllipsis);
  search->SetHint("Suchen|Sucht im Verzeichnis");
  properties.Buttons()->AddButton()->SetKind(bkDown);
  TlxEditStyle style(nullptr, false);
  TlxCustomEditViewData data(&properties, &style, true);
  TlxCustomEditViewInfo info;
  const TRect cell(5, 5, 115, 25);
  auto calculate_at = [&](const TPoint& point) {
    data.Calculate(surface.canvas(), cell, point, kLxNoMouseButton, TShiftState{}, info, true);
  };
  calculate_at(TPoint(-1, -1));
  ASSERT_EQ(info.ButtonCount(), 2);
  int32_t search_index = info.Button(0).ButtonIndex == 0 ? 0 : 1;
  const TRect search_bounds = info.Button(search_index).Bounds;
  const TRect down_bounds = info.Button(1 - search_index).Bounds;

  struct Case {
    TPoint point;
    const char* hint;
  };
  const Case cases[] = {
      {TPoint(Centre(search_bounds).x, Centre(search_bounds).y), "Suchen"},
      {TPoint(Centre(down_bounds).x, Centre(down_bounds).y), ""},
      {TPoint(cell.Left + 3, cell.Top + 3), ""},
      {TPoint(200, 200), ""},
  };
  for (const Case& c : cases) {
    calculate_at(c.point);
    std::string text;
    EXPECT_EQ(info.GetHintAtPoint(c.point, text), *c.hint != 0) << c.point.X;
    EXPECT_EQ(text, c.hint) << c.point.X;
  }
  EXPECT_EQ(lxGetEditButtonHint(info, 5), "") << "an index out of range";

  TlxEditButtonHintController hints;
  const TPoint screen(300, 200);
  calculate_at(TPoint(Centre(search_bounds).x, Centre(search_bounds).y));
  std::string text;
  info.GetHintAtPoint(TPoint(), text);
  hints.MouseMoved(text, screen);
  ASSERT_NE(hints.PauseTimer(), nullptr);
  hints.PauseTimer()->FireTimer();
  ASSERT_TRUE(hints.HintVisible());
  EXPECT_EQ(hints.HintWindow()->Text(), "Suchen");
  EXPECT_EQ(hints.HintWindow()->BoundsRect().TopLeft(), TPoint(300, 200 + GetSystemMetrics(SM_CYCURSOR)));
  hints.MouseMoved("", screen);
  EXPECT_FALSE(hints.HintVisible());
}

}  // namespace edit_button_hint_win_test
