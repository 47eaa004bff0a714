/*
 * Runs the base control in a real form and checks focus, mouse, keyboard, popup, border, scroll
 * bar and middle-button behaviour. Most tests build a fixture, set fields on the scripted control,
 * drive it by sent messages or real input, and read back what the control recorded. Sent messages
 * are handled before the call returns, while posted messages and real input need the queue to be
 * pumped. Some tests move the real cursor, press a real key or change a system setting, so they
 * depend on an interactive desktop and must put back what they change.
 */
#include "ui/foundation/controls/control_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <utility>

#include "platform/toolkit/application.h"
#include "platform/toolkit/menus.h"
#include "platform/toolkit/screen.h"
#include "tests/support/gui_objects.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"
#include "tests/ui/foundation/controls/control_test_support_win.h"
#include "ui/foundation/controls/control_child_component_win.h"
#include "ui/foundation/controls/control_scroll_bar_win.h"
#include "ui/foundation/controls/settings_controller_win.h"
#include "ui/foundation/controls/size_grip_win.h"

namespace {

using control_test::ControlFixture;
using control_test::PointParam;
using control_test::ScriptedControl;

// A popup component that is no toolkit menu: it records where it was asked
// to show.
class RecordingPopup : public TComponent, public IlxPopupComponent {
 public:
  static constexpr TClass kClass{"RecordingPopup", &TComponent::kClass};
  const TClass* ClassType() const override { return &kClass; }
  explicit RecordingPopup(TComponent* owner) : TComponent(owner) {}

  // One key is claimed, so that a test can tell a consumed short cut from one that is passed on.
  bool HandlesShortCut(const TMessage& key_message) override { return key_message.WParam == VK_F9; }
  // Records screen coordinates, in the order of the requests.
  void PopupAt(int32_t x, int32_t y) override { shown_at.push_back(TPoint(x, y)); }
  std::vector<TPoint> shown_at;
};

TEST(ControlTest, ClickFocusesTheControlThroughRealInput) {
  ControlFixture fixture;
  // A second control has to hold the focus first, otherwise the click could not show that it moves
  // it.
  auto* other = new ScriptedControl(fixture.form);
  other->SetParent(fixture.form);
  other->SetBounds(240, 20, 80, 80);
  test_support::PumpMessagesUntilIdle();
  other->SetFocus();
  ASSERT_FALSE(fixture.control->Focused());
  int focus_events = 0;
  fixture.control->OnFocusChanged = [&](TObject*) { ++focus_events; };

  test_support::InputClick(fixture.control->Handle(), POINT{50, 50});
  test_support::PumpMessagesUntilIdle();
  EXPECT_TRUE(fixture.control->Focused());
  // The exact number of focus notifications is left open; at least one must arrive.
  EXPECT_GE(focus_events, 1);
  EXPECT_EQ(fixture.control->MouseDownPoint(), TPoint(50, 50));

  // Without ClickFocuses the click leaves the focus where it is.
  other->SetFocus();
  // The other control has the focus again, so a click that still focused would show up here.
  fixture.control->SetClickFocuses(false);
  test_support::InputClick(fixture.control->Handle(), POINT{60, 60});
  test_support::PumpMessagesUntilIdle();
  EXPECT_FALSE(fixture.control->Focused());
}

TEST(ControlTest, ClickThatCannotFocusReleasesTheCaptureAndSkipsTheHandlers) {
  ControlFixture fixture;
  // IsFocusedControl now answers false whatever the real focus is, so the control looks as if
  // focusing had failed.
  fixture.control->never_focused = true;
  int mouse_downs = 0;
  fixture.control->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { ++mouse_downs; };
  // The press has to be dropped as a whole: no BeforeMouseDown, no OnMouseDown, and no capture or
  // pressed state left that a later release would have to clear.
  SendMessageW(fixture.control->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, PointParam(30, 30));
  EXPECT_EQ(fixture.control->before_mouse_down, 0);
  EXPECT_EQ(mouse_downs, 0);
  EXPECT_FALSE(fixture.control->MouseCapture());
  EXPECT_FALSE(fixture.control->ButtonPressed());
  SendMessageW(fixture.control->Handle(), WM_LBUTTONUP, 0, PointParam(30, 30));

  // The same press now gets through although the control still reports no focus, because
  // AllowsUnfocusedMouseDown overrules the failed focus.
  fixture.control->allows_unfocused_mouse_down = true;
  SendMessageW(fixture.control->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, PointParam(30, 30));
  EXPECT_EQ(fixture.control->before_mouse_down, 1);
  EXPECT_EQ(mouse_downs, 1);
  EXPECT_TRUE(fixture.control->ButtonPressed());
  SendMessageW(fixture.control->Handle(), WM_LBUTTONUP, 0, PointParam(30, 30));
  EXPECT_FALSE(fixture.control->ButtonPressed());
}

TEST(ControlTest, ControlFreedInItsOwnMouseDownStopsQuietly) {
  ControlFixture fixture;
  ScriptedControl* control = fixture.control;
  // The handle is read now because the control is gone once the message returns.
  HWND window = control->Handle();
  // The handler is freed with the control: nothing of it is read after
  // the delete.
  control->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
    // The exchange clears the local pointer before the delete starts. The pointer lives in the
    // test, not in the handler, so it can still be checked afterwards.
    delete std::exchange(control, nullptr);
  };
  // From here on fixture.control points to a deleted object. The fixture's destructor is
  // unaffected, since it frees only the form.
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, PointParam(30, 30));
  EXPECT_EQ(control, nullptr);
  EXPECT_FALSE(IsWindow(window));
  test_support::PumpMessagesUntilIdle();
}

TEST(ControlTest, EnterAndLeaveFollowTheRealCursor) {
  GetApplication();  // the application object tracks the control under the mouse
  ControlFixture fixture;
  int enters = 0;
  int leaves = 0;
  fixture.control->OnMouseEnter = [&](TObject* sender) {
    EXPECT_EQ(sender, fixture.control);
    ++enters;
  };
  fixture.control->OnMouseLeave = [&](TObject*) { ++leaves; };
  // The control covers 20..219 by 20..169 of the form, so (300, 230) lies on the form but outside
  // the control.
  const TPoint outside = fixture.form->ClientToScreen(TPoint(300, 230));
  const TPoint inside = fixture.control->ClientToScreen(TPoint(40, 40));
  control_test::InputMoveTo(outside.X, outside.Y);
  test_support::PumpMessagesUntilIdle();
  // The cursor may have started inside, left over from an earlier test.
  enters = 0;
  // Counting starts from a cursor known to be outside, so exactly one enter and one leave are
  // expected.
  leaves = 0;
  control_test::InputMoveTo(inside.X, inside.Y);
  // The wait gives up after three seconds without failing; the check after it reports a missing
  // event.
  test_support::PumpUntil([&] { return enters == 1; }, 3000);
  EXPECT_EQ(enters, 1);
  control_test::InputMoveTo(outside.X, outside.Y);
  test_support::PumpUntil([&] { return leaves == 1; }, 3000);
  EXPECT_EQ(leaves, 1);
}

TEST(ControlTest, DialogCodesFollowTheWantedKeys) {
  ControlFixture fixture;
  struct KeysCase {
    TlxWantedKeys keys;
    LRESULT expected;
  };
  // The flags add up: arrows 1, tab 2, all keys 4 and characters 0x80 make 0x87.
  const KeysCase cases[] = {{{}, 0},
                            {{wkArrows}, DLGC_WANTARROWS},
                            {{wkAll, wkChars}, DLGC_WANTALLKEYS | DLGC_WANTCHARS},
                            {{wkTab}, DLGC_WANTTAB},
                            {{wkAll, wkArrows, wkChars, wkTab}, 0x87}};
  for (const KeysCase& c : cases) {
    fixture.control->SetWantedKeys(c.keys);
    EXPECT_EQ(SendMessageW(fixture.control->Handle(), WM_GETDLGCODE, 0, 0), c.expected) << c.keys.Bits();
  }
  // With Ctrl held the tab key goes on to the dialog.
  fixture.control->SetWantedKeys({wkTab});
  // A real key press is injected because a sent key message would not change the system's key
  // state.
  INPUT ctrl{};
  ctrl.type = INPUT_KEYBOARD;
  ctrl.ki.wVk = VK_CONTROL;
  SendInput(1, &ctrl, sizeof(INPUT));
  EXPECT_EQ(SendMessageW(fixture.control->Handle(), WM_GETDLGCODE, 0, 0), 0);
  // The release must follow, or Ctrl would stay down for the tests after this one and for the
  // whole desktop.
  ctrl.ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(1, &ctrl, sizeof(INPUT));
  test_support::PumpMessagesUntilIdle();
}

TEST(ControlTest, PopupMenuTakesOnlyPopupComponentsAndForgetsFreedOnes) {
  ControlFixture fixture;
  // A component that does not implement the popup interface is refused, and the property stays
  // null.
  auto* plain = new TComponent(fixture.form);
  fixture.control->SetPopupMenu(plain);
  EXPECT_EQ(fixture.control->PopupMenu(), nullptr);

  auto* menu = new TPopupMenu(fixture.form);
  fixture.control->SetPopupMenu(menu);
  EXPECT_EQ(fixture.control->PopupMenu(), menu);
  // Deleting the menu must clear the control's reference; otherwise the next context menu request
  // would use a dead object.
  delete menu;
  EXPECT_EQ(fixture.control->PopupMenu(), nullptr);

  auto* popup = new RecordingPopup(fixture.form);
  fixture.control->SetPopupMenu(popup);
  EXPECT_EQ(fixture.control->PopupMenu(), popup);
  // A keyboard request pops up at the client origin; a click where it was.
  SendMessageW(fixture.control->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(fixture.control->Handle()),
               MAKELPARAM(-1, -1));
  // WM_CONTEXTMENU carries screen coordinates, and the pair (-1, -1) stands for a request from the
  // keyboard.
  const TPoint click = fixture.control->ClientToScreen(TPoint(70, 80));
  SendMessageW(fixture.control->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(fixture.control->Handle()),
               MAKELPARAM(click.X, click.Y));
  ASSERT_EQ(popup->shown_at.size(), 2u);
  // The first request came from the keyboard and maps to the client origin; the second must arrive
  // unchanged.
  EXPECT_EQ(popup->shown_at[0], fixture.control->ClientToScreen(TPoint(0, 0)));
  EXPECT_EQ(popup->shown_at[1], click);

  // Its short cut is consumed on the way down; other keys are not.
  EXPECT_TRUE(fixture.control->IsPopupMenuShortCut(TMessage{CN_KEYDOWN, VK_F9, 0, 0}));
  EXPECT_FALSE(fixture.control->IsPopupMenuShortCut(TMessage{CN_KEYDOWN, VK_F8, 0, 0}));
}

TEST(ControlTest, BorderAndBoundsRules) {
  ControlFixture fixture;
  ScriptedControl& control = *fixture.control;
  EXPECT_EQ(control.BorderStyle(), lxcbsNone);
  EXPECT_EQ(control.GetBorderSize(), 0);
  EXPECT_EQ(control.GetClientBounds(), TRect(0, 0, 200, 150));
  // The kind is fixed so that the border does not depend on the look that happens to be active.
  control.LookAndFeel().SetKind(lfStandard);
  control.SetBorderStyle(lxcbsDefault);
  const int32_t border = control.GetPainter()->GetBorderSize();
  ASSERT_GT(border, 0);
  EXPECT_EQ(control.GetBorderSize(), border);
  // The border is taken off on all four sides, so both dimensions shrink by twice its size.
  EXPECT_EQ(control.GetClientBounds(), TRect(border, border, 200 - border, 150 - border));
  control.SetExplicitBounds(TRect(10, 10, 60, 50));
  EXPECT_EQ(control.GetBounds(), TRect(10, 10, 60, 50));
  // An empty rectangle switches the explicit bounds off again, and the bounds return to the whole
  // 200 x 150 control.
  control.SetExplicitBounds(TRect());
  EXPECT_EQ(control.GetBounds(), TRect(0, 0, 200, 150));

  // The border shows in the window's own pixels: the corner is painted by
  // the painter, the inside is left to the content.
  control.SetColor(clWhite);
  // RDW_UPDATENOW paints before the call returns, so the capture below sees the finished border.
  RedrawWindow(control.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  const auto pixels = test_support::WindowPixels::Capture(control.Handle());
  EXPECT_NE(pixels.At(0, 0), pixels.At(100, 75));
}

TEST(ControlTest, OwnBarsShowForContentLargerThanTheClient) {
  ControlFixture fixture;
  ScriptedControl& control = *fixture.control;
  EXPECT_FALSE(control.IsHScrollBarShown());
  EXPECT_FALSE(control.IsVScrollBarShown());
  EXPECT_EQ(control.GetMouseWheelScrollKind(), wskNone);

  // The width of 100 fits into 200 pixels, while the height of 1000 exceeds 150, so only the
  // vertical bar is needed.
  control.content_width = 100;
  control.content_height = 1000;
  control.UpdateScrollBars();
  EXPECT_FALSE(control.IsHScrollBarShown());
  ASSERT_TRUE(control.IsVScrollBarShown());
  const int32_t bar = GetSystemMetrics(SM_CXVSCROLL);
  // The bar takes the right edge at full height, and the client area loses exactly its width.
  EXPECT_EQ(control.VScrollBar()->BoundsRect(), TRect(200 - bar, 0, 200, 150));
  EXPECT_EQ(control.GetClientBounds(), TRect(0, 0, 200 - bar, 150));
  // The size grip fills the corner between two bars, so one bar alone must not show it.
  EXPECT_FALSE(control.SizeGrip()->Visible());
  EXPECT_EQ(control.GetMouseWheelScrollKind(), wskVertical);
  // The system finds the bar's own window at its place.
  const TPoint on_bar = control.ClientToScreen(TPoint(200 - bar / 2, 75));
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(WindowFromPoint(POINT{on_bar.X, on_bar.Y}), control.VScrollBar()->Handle());

  // With both bars shown the grip appears, and its rectangle is as wide as the vertical bar and as
  // high as the horizontal one.
  control.content_width = 1000;
  control.UpdateScrollBars();
  EXPECT_TRUE(control.IsHScrollBarShown());
  EXPECT_TRUE(control.SizeGrip()->Visible());
  EXPECT_EQ(control.SizeGrip()->BoundsRect(), TRect(200 - bar, 150 - control.HScrollBar()->Height(), 200, 150));

  // The content is still too large in both directions, so the bars go purely because they are no
  // longer allowed.
  control.SetScrollBars(ssNone);
  EXPECT_FALSE(control.IsHScrollBarShown());
  EXPECT_FALSE(control.IsVScrollBarShown());
  EXPECT_FALSE(control.SizeGrip()->Visible());

  control.SetScrollBars(ssVertical);
  // Now the content fits, but can_hide is false: the bar has to stay and is shown disabled
  // instead.
  control.content_height = 50;
  control.can_hide = false;
  control.UpdateScrollBars();
  EXPECT_TRUE(control.IsVScrollBarShown());
  EXPECT_FALSE(control.VScrollBar()->Enabled());  // fits, may not hide
}

TEST(ControlTest, LockedUpdatesRunOnceAtTheEnd) {
  ControlFixture fixture;
  ScriptedControl& control = *fixture.control;
  control.content_height = 1000;
  // The update requested inside the bracket is only remembered; the matching unlock carries it
  // out, without another UpdateScrollBars call.
  control.LockScrollBars();
  control.UpdateScrollBars();
  EXPECT_FALSE(control.IsVScrollBarShown());
  control.UnlockScrollBars();
  EXPECT_TRUE(control.IsVScrollBarShown());
}

TEST(ControlTest, BarScrollsReachTheContentAndStepsUseTheBarPosition) {
  ControlFixture fixture;
  ScriptedControl& control = *fixture.control;
  control.content_height = 1000;
  control.UpdateScrollBars();
  // The notification goes straight to the bar's window, and the bar must pass it on to
  // ScrollContent with its kind and code.
  SendMessageW(control.VScrollBar()->Handle(), CN_VSCROLL, scPageDown, 0);
  ASSERT_FALSE(control.scroll_calls.empty());
  EXPECT_EQ(control.scroll_calls.back().kind, sbVertical);
  EXPECT_EQ(control.scroll_calls.back().code, scPageDown);

  // The position is set by hand so that the first step can be seen to start from the bar's own
  // value, 40.
  control.VScrollBar()->SetPosition(40);
  control.scroll_calls.clear();
  control.ScrollStep(dirDown);
  control.ScrollStep(dirUp);
  control.ScrollStep(dirNone);
  control.ScrollStep(dirLeft);  // through the hidden horizontal bar: still asked
  // Four steps make three calls, because dirNone asks for nothing.
  ASSERT_EQ(control.scroll_calls.size(), 3u);
  EXPECT_EQ(control.scroll_calls[0].code, scLineDown);
  EXPECT_EQ(control.scroll_calls[0].position, 40);
  EXPECT_EQ(control.scroll_calls[1].code, scLineUp);
  EXPECT_EQ(control.scroll_calls[2].kind, sbHorizontal);
}

TEST(ControlTest, WheelStepsByTheSystemLineCount) {
  ControlFixture fixture;
  ScriptedControl& control = *fixture.control;
  UINT lines = 0;
  // The line count is a user setting, so the expected number of calls is read from the system and
  // not fixed.
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  // WM_MOUSEWHEEL carries screen coordinates, unlike the button messages.
  const TPoint at = control.ClientToScreen(TPoint(50, 50));

  // Without a shown bar the wheel is left to the toolkit.
  SendMessageW(control.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(at.X, at.Y));
  EXPECT_TRUE(control.scroll_calls.empty());

  control.content_height = 1000;
  control.UpdateScrollBars();
  struct WheelCase {
    int16_t delta;
    TScrollCode code;
  };
  // A delta of -30000 is 250 notches in one message, yet it must scroll no further than a single
  // notch: only the sign of the delta counts here.
  for (const WheelCase& c : {WheelCase{WHEEL_DELTA, scLineUp}, WheelCase{-WHEEL_DELTA, scLineDown},
                             WheelCase{static_cast<int16_t>(-30000), scLineDown}}) {
    control.scroll_calls.clear();
    // The cast to WORD keeps the bit pattern of a negative delta, which the receiver reads back as
    // a signed 16-bit value.
    SendMessageW(control.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(c.delta)), MAKELPARAM(at.X, at.Y));
    // The calls per message stop at 100, which also bounds the page-scroll setting, whose value is
    // the largest UINT.
    ASSERT_EQ(control.scroll_calls.size(), std::min<UINT>(lines, 100)) << c.delta;
    EXPECT_EQ(control.scroll_calls.front().code, c.code);
    EXPECT_EQ(control.scroll_calls.front().kind, sbVertical);
  }
}

TEST(ControlTest, SystemScrollBarWidthChangeResizesTheBars) {
  ControlFixture fixture;
  ScriptedControl& control = *fixture.control;
  control.content_height = 1000;
  control.content_width = 1000;
  control.UpdateScrollBars();
  NONCLIENTMETRICSW original{};
  original.cbSize = sizeof(original);
  // The full set of metrics is kept, because the setting is system-wide and has to be written back
  // unchanged.
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(original), &original, 0));
  NONCLIENTMETRICSW wider = original;
  wider.iScrollWidth = original.iScrollWidth + 9;
  wider.iScrollHeight = original.iScrollHeight + 9;
  ASSERT_TRUE(SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof(wider), &wider, SPIF_SENDCHANGE));
  // This Wine broadcasts the change to no window, so it is handed to the
  // controller's window as the system would.
  ASSERT_NE(lxSettingsController().WindowHandle(), nullptr);
  SendMessageW(lxSettingsController().WindowHandle(), WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
  // This is the width the system reports after the change, and the bar has to reach it.
  const int32_t width = GetSystemMetrics(SM_CXVSCROLL);
  test_support::PumpUntil([&] { return control.VScrollBar()->Width() == width; }, 3000);
  // The results are stored first and checked at the end, so that the original metrics are back
  // before the comparisons.
  const int32_t new_width = control.VScrollBar()->Width();
  const TRect client = control.GetClientBounds();
  SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof(original), &original, SPIF_SENDCHANGE);
  // The other way in: the control checks the metrics after every frame
  // calculation of its window.
  SetWindowPos(control.Handle(), nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  test_support::PumpUntil([&] { return control.VScrollBar()->Width() == GetSystemMetrics(SM_CXVSCROLL); }, 3000);

  EXPECT_EQ(width, original.iScrollWidth + 9);
  EXPECT_EQ(new_width, width);
  // The client area has to follow the new bar: a bar widened from 17 to 26 pixels would leave a
  // right edge of 174.
  EXPECT_EQ(client.Right, 200 - width);
  EXPECT_EQ(control.VScrollBar()->Width(), GetSystemMetrics(SM_CXVSCROLL));
}

TEST(ControlTest, MiddleButtonModeKeepsRunningAfterAPlainClick) {
  ControlFixture fixture;
  ScriptedControl& control = *fixture.control;
  control.content_height = 1000;
  control.UpdateScrollBars();
  const TPoint centre = control.ClientToScreen(TPoint(80, 75));
  // The pointer rests on the point that is pressed, so the mode starts in its neutral zone and has
  // no direction to scroll in.
  SetCursorPos(centre.X, centre.Y);
  HWND window = control.Handle();
  // The loop fetches what is already queued: the release of the plain
  // click keeps it running, a left click ends it and is swallowed.
  int left_downs = 0;
  control.OnMouseDown = [&](TObject*, TMouseButton button, TShiftState, int32_t, int32_t) {
    if (button == mbLeft)
      ++left_downs;
  };
  // Both messages are queued before the press, because the press does not return until the mode
  // has ended.
  PostMessageW(window, WM_MBUTTONUP, 0, PointParam(80, 75));
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, PointParam(80, 75));
  bool ran = false;
  // The release is handled while the mode runs, so this is the place to see that ContentScrolling
  // is still true.
  control.OnMouseUp = [&](TObject*, TMouseButton button, TShiftState, int32_t, int32_t) {
    if (button == mbMiddle)
      ran = control.ContentScrolling();
  };
  // Runs the whole mode: the release keeps it going, and the left press behind it in the queue
  // ends it.
  SendMessageW(window, WM_MBUTTONDOWN, MK_MBUTTON, PointParam(80, 75));
  EXPECT_TRUE(ran);
  EXPECT_FALSE(control.ContentScrolling());
  // The click that ends the mode must not reach the control as an ordinary press.
  EXPECT_EQ(left_downs, 0);
  EXPECT_NE(GetCapture(), window);
}

// A timer callback has no parameter for user data, so the window and the target point are passed
// through these variables.
HWND safety_target = nullptr;
TPoint far_point;

// Moves the real cursor while the middle-button loop runs.
void CALLBACK MoveCursorFar(HWND, UINT, UINT_PTR timer, DWORD) {
  // A timer repeats until it is killed; removing it first makes the move happen once.
  KillTimer(nullptr, timer);
  SetCursorPos(far_point.X, far_point.Y);
}

// Ends a middle-button loop that a broken control would keep running.
void CALLBACK EndLoopAfterTimeOut(HWND, UINT, UINT_PTR, DWORD) {
  // Escape ends the mode, so a failure shows up in the checks and does not hang the test run.
  PostMessageW(safety_target, WM_KEYDOWN, VK_ESCAPE, 0);
}

TEST(ControlTest, MiddleButtonModeScrollsTowardsThePointerWithItsCursor) {
  ControlFixture fixture;
  ScriptedControl& control = *fixture.control;
  control.content_height = 1000;
  control.UpdateScrollBars();
  const TPoint centre = control.ClientToScreen(TPoint(80, 60));
  SetCursorPos(centre.X, centre.Y);
  test_support::PumpMessagesUntilIdle();
  HWND window = control.Handle();
  safety_target = window;
  // With a null window SetTimer ignores the requested id and returns a new one, which is needed to
  // kill the timer later.
  const UINT_PTR safety = SetTimer(nullptr, 0, 5000, EndLoopAfterTimeOut);
  // The first step (made on a real timer tick) releases the middle button
  // after the pointer moved: that ends the mode.
  TCursor cursor_at_step = crDefault;
  // The hook runs on each step, but only the first one records the cursor and posts the release;
  // crDefault marks that no step has come yet.
  control.on_scroll = [&] {
    if (cursor_at_step != crDefault)
      return;
    // The cursor has to be read during the step, since it is put back when the mode ends.
    cursor_at_step = Screen->Cursor();
    PostMessageW(window, WM_MBUTTONUP, 0, PointParam(80, 140));
  };
  const TCursor cursor_before = Screen->Cursor();
  // The point is 80 pixels below the press, well past the anchor, and it is set before the timer
  // that uses it starts.
  far_point = control.ClientToScreen(TPoint(80, 140));  // far below the anchor
  // The move has to come from a timer, because the press below keeps this function busy until the
  // mode ends.
  SetTimer(nullptr, 0, 50, MoveCursorFar);
  SendMessageW(window, WM_MBUTTONDOWN, MK_MBUTTON, PointParam(80, 60));
  // The guard is removed as soon as the loop is over; otherwise it would keep posting Escape to a
  // window that later goes away.
  KillTimer(nullptr, safety);
  EXPECT_EQ(cursor_at_step, crLxDownScroll);
  ASSERT_FALSE(control.scroll_calls.empty());
  EXPECT_EQ(control.scroll_calls.front().kind, sbVertical);
  EXPECT_EQ(control.scroll_calls.front().code, scLineDown);
  EXPECT_FALSE(control.ContentScrolling());
  // Leaving the mode must restore the cursor that was there before it, and the capture must be
  // given up too.
  EXPECT_EQ(Screen->Cursor(), cursor_before);
  EXPECT_NE(GetCapture(), window);
}

TEST(ControlTest, MiddleButtonModeNeedsAShownBar) {
  ControlFixture fixture;
  HWND window = fixture.control->Handle();
  bool saw_mode = false;
  // No content size is set, so no bar is shown. The release is still delivered, but it must not
  // find the mode running.
  fixture.control->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
    saw_mode = fixture.control->ContentScrolling();
  };
  SendMessageW(window, WM_MBUTTONDOWN, MK_MBUTTON, PointParam(80, 60));
  SendMessageW(window, WM_MBUTTONUP, 0, PointParam(80, 60));
  EXPECT_FALSE(saw_mode);
  EXPECT_TRUE(fixture.control->scroll_calls.empty());
}

TEST(ControlTest, ChildComponentFollowsItsControl) {
  ControlFixture fixture;
  auto* child = new TlxControlChildComponent(fixture.control, true);
  EXPECT_EQ(child->Control(), fixture.control);
  // With true as the second argument the child is owned by the control's owner, the form, while
  // the control itself acts as its parent.
  EXPECT_EQ(child->Owner(), fixture.form);
  EXPECT_EQ(child->GetParentComponent(), fixture.control);
  EXPECT_TRUE(child->HasParent());
  // Removing cuts the link to the control without freeing the child, so it can be attached again
  // below.
  fixture.control->RemoveChildComponent(child);
  EXPECT_FALSE(child->HasParent());
  child->SetParentComponent(fixture.control);
  EXPECT_EQ(child->Control(), fixture.control);
  delete child;

  auto* unowned = new TlxControlChildComponent(fixture.control, false);
  EXPECT_EQ(unowned->Owner(), nullptr);
  // Without an owner nobody else frees this child, so the test has to.
  delete unowned;
}

TEST(ControlHandlesTest, GdiAndUserObjectsComeBack) {
  // One round creates, paints, clicks and destroys a control with a border, both bars and the size
  // grip, which touches many of the places that hold handles.
  const auto round = [] {
    ControlFixture fixture;
    fixture.control->content_height = 1000;
    fixture.control->content_width = 1000;
    fixture.control->SetBorderStyle(lxcbsDefault);
    fixture.control->UpdateScrollBars();
    RedrawWindow(fixture.form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    SendMessageW(fixture.control->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, PointParam(30, 30));
    SendMessageW(fixture.control->Handle(), WM_LBUTTONUP, 0, PointParam(30, 30));
  };
  // The first round is not measured: objects created once and then kept belong to the baseline and
  // are not a leak.
  round();
  const DWORD gdi = test_support::CountGdiObjects();
  const DWORD user = test_support::CountUserObjects();
  // Three rounds make a leak of a single handle per round show up as a difference of three.
  for (int i = 0; i < 3; ++i)
    round();
  EXPECT_EQ(test_support::CountGdiObjects(), gdi);
  EXPECT_EQ(test_support::CountUserObjects(), user);
  // The destroyed controls must have taken themselves off the settings controller; a controller
  // that does not exist counts as having no listeners.
  EXPECT_EQ(lxSettingsControllerIfExists() == nullptr ? 0 : lxSettingsControllerIfExists()->ListenerCount(), 0);
}

}  // namespace
