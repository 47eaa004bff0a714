/*
 * Exercises the Windows helpers against the live system: work areas, coordinate mapping, window
 * families, mouse key flags, drag detection, the cursor, the desktop composition library and the
 * hourglass. Expected values that depend on the machine are asked from the Windows API at run
 * time. TestWindow supplies real windows. The drag tests post their messages before they call
 * lxDetectDrag, because that call does not return until its own message loop has met something
 * that decides the result.
 */
#include "ui/foundation/system/control_unit_win.h"

#include <gtest/gtest.h>

#include "platform/toolkit/screen.h"
#include "ui/foundation/system/desktop_composition_win.h"

namespace {

// A plain top-level or child window for coordinate and message tests.
class TestWindow {
 public:
  // "STATIC" is a class the system registers itself, so no window class has to be set up. Without
  // a parent x and y are screen coordinates; with one they count from the parent's client area.
  TestWindow(int x, int y, HWND parent = nullptr)
      : window_(CreateWindowExA(0, "STATIC", "", parent != nullptr ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE, x,
                                y, 200, 100, parent, nullptr, GetModuleHandleA(nullptr), nullptr)) {}
  // Destroying a parent also destroys its children, so a child window has to be declared after its
  // parent: locals go in reverse order, and the child is then destroyed first.
  ~TestWindow() { DestroyWindow(window_); }
  // A copy would hold the same handle and destroy the window a second time.
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  HWND get() const { return window_; }

 private:
  HWND window_;
};

// Gives the primary monitor's work area, which leaves out the taskbar. The rectangle starts
// zeroed, and the caller asserts that it is not empty before using it.
TRect SystemWorkArea() {
  RECT area{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  return TRect(area);
}

TEST(ControlUnitWinTest, WorkAreaOfTheNearestMonitorAndFittingIntoIt) {
  const TRect area = SystemWorkArea();
  ASSERT_FALSE(area.IsEmpty());
  // One monitor: every point, even far off screen, is nearest to it.
  EXPECT_EQ(lxWorkAreaAtPoint({10, 10}), area);
  EXPECT_EQ(lxWorkAreaAtPoint({-5000, 90000}), area);

  // Begins 40 inside the area but is 300 wider than it, so it cannot fit: it must end at the left
  // edge with its width unchanged.
  TRect wide(area.Left + 40, area.Top + 10, area.Left + 40 + area.Width() + 300, area.Top + 60);
  lxFitRectIntoWorkArea(wide, {10, 10});
  EXPECT_EQ(wide.Left, area.Left);
  EXPECT_EQ(wide.Width(), area.Width() + 300);
}

TEST(ControlUnitWinTest, MapsBetweenWindowsAndTheScreen) {
  TestWindow first(100, 120);
  TestWindow second(300, 50);
  ASSERT_NE(first.get(), nullptr);
  POINT origin_first{0, 0}, origin_second{0, 0};
  ClientToScreen(first.get(), &origin_first);
  ClientToScreen(second.get(), &origin_second);

  TPoint point{5, 7};
  // A null target window stands for the screen, so the expected point is the client origin plus
  // (5, 7).
  lxMapPointBetweenWindows(first.get(), nullptr, point);
  EXPECT_EQ(point, (TPoint{origin_first.x + 5, origin_first.y + 7}));

  TRect rect(1, 2, 11, 22);
  lxMapRectBetweenWindows(first.get(), second.get(), rect);
  // Both corners shift by the distance between the two client origins. With origins at (100, 120)
  // and (300, 50) that is (-200, 70), and the rectangle becomes (-199, 72, -189, 92).
  const int dx = origin_first.x - origin_second.x;
  const int dy = origin_first.y - origin_second.y;
  EXPECT_EQ(rect, (TRect{1 + dx, 2 + dy, 11 + dx, 22 + dy}));
}

TEST(ControlUnitWinTest, ChildStyleAndFamily) {
  TestWindow parent(50, 50);
  TestWindow child(5, 5, parent.get());
  TestWindow stranger(400, 50);
  EXPECT_FALSE(lxHasChildStyle(parent.get()));
  EXPECT_TRUE(lxHasChildStyle(child.get()));
  EXPECT_TRUE(lxIsSelfOrChildWindow(parent.get(), parent.get()));
  EXPECT_TRUE(lxIsSelfOrChildWindow(parent.get(), child.get()));
  EXPECT_FALSE(lxIsSelfOrChildWindow(parent.get(), stranger.get()));
  // Equal handles are not enough: null is not counted as its own family.
  EXPECT_FALSE(lxIsSelfOrChildWindow(nullptr, nullptr));
  EXPECT_FALSE(lxIsSelfOrChildWindow(nullptr, child.get()));
}

TEST(ControlUnitWinTest, ShiftStateToMouseKeys) {
  struct Case {
    TShiftState shift;
    WPARAM keys;
  };
  // ssAlt and ssDouble have no counterpart among the flags expected here and add nothing to the
  // result.
  const Case cases[] = {
      {{}, 0},
      {{ssShift}, MK_SHIFT},
      {{ssCtrl, ssLeft}, MK_CONTROL | MK_LBUTTON},
      {{ssRight, ssMiddle, ssAlt, ssDouble}, MK_RBUTTON | MK_MBUTTON},
      {{ssShift, ssCtrl, ssLeft, ssRight, ssMiddle}, MK_SHIFT | MK_CONTROL | MK_LBUTTON | MK_RBUTTON | MK_MBUTTON},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lxShiftToMouseKeys(c.shift), c.keys);
}

// The drag detection reads posted messages; the mouse position relative to
// the cursor at the start decides.
class DetectDragTest : public ::testing::Test {
 protected:
  DetectDragTest() : window_(100, 100) {
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(window_.get(), &cursor);
    // Kept in client coordinates, because those are what mouse messages carry.
    start_ = cursor;
    // The detection loop waits for input without a bound, as it must for a
    // person; should the posted input not decide it, Esc ends it after a
    // while, so that the test fails instead of hanging the run.
    watchdog_ = SetTimer(nullptr, 0, 10000, &PressEscapeInCapture);
  }
  ~DetectDragTest() override {
    KillTimer(nullptr, watchdog_);
    // Only input is dropped: a pending WM_PAINT would come back forever.
    MSG leftover;
    while (PeekMessageA(&leftover, window_.get(), WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    while (PeekMessageA(&leftover, window_.get(), WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
  }

  // Offsets count from the cursor position taken in the constructor. MAKELPARAM keeps the low 16
  // bits of each coordinate, so a negative one travels as a signed word.
  void PostMove(int dx, int dy) {
    PostMessageA(window_.get(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(start_.x + dx, start_.y + dy));
  }

  // Called when a message loop dispatches the timer's message. Without a captured window in this
  // thread there is nobody to send Esc to, and it does nothing.
  static void CALLBACK PressEscapeInCapture(HWND, UINT, UINT_PTR, DWORD) {
    if (HWND captured = GetCapture())
      PostMessageA(captured, WM_KEYDOWN, VK_ESCAPE, 0);
  }

  TestWindow window_;
  POINT start_{};
  // SetTimer without a window ignores the id passed in and returns a new one, so this value is the
  // only way to stop the timer again.
  UINT_PTR watchdog_ = 0;
};

TEST_F(DetectDragTest, MoveOutsideTheSquareIsADrag) {
  // This move stays inside the square and must not decide anything; the one 400 to the right does.
  PostMove(1, 1);
  PostMove(400, 0);
  EXPECT_EQ(lxDetectDrag(window_.get()), lxddrDrag);
  EXPECT_NE(GetCapture(), window_.get());
}

TEST_F(DetectDragTest, ButtonUpInsideTheSquareIsNoDrag) {
  PostMove(1, -1);
  PostMessageA(window_.get(), WM_LBUTTONUP, 0, MAKELPARAM(start_.x, start_.y));
  EXPECT_EQ(lxDetectDrag(window_.get()), lxddrNoDrag);
  EXPECT_NE(GetCapture(), window_.get());
}

TEST_F(DetectDragTest, EscapeCancelsEvenAfterAMoveInsideTheSquare) {
  PostMove(2, 2);
  PostMessageA(window_.get(), WM_KEYDOWN, VK_ESCAPE, 0);
  // Queued behind the Esc, this far move would mean a drag if it still counted. The fixture's
  // destructor drops it if it is left in the queue.
  PostMove(400, 400);
  EXPECT_EQ(lxDetectDrag(window_.get()), lxddrCancelled);
}

TEST_F(DetectDragTest, QuitCancelsAndIsPostedAgain) {
  // A loop that takes WM_QUIT out of the queue hides it from the loops around it, so the detection
  // has to post it again with the same exit code, here 7. Removing it below keeps it from ending a
  // later test's loop.
  PostQuitMessage(7);
  EXPECT_EQ(lxDetectDrag(window_.get()), lxddrCancelled);
  MSG message{};
  ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 7u);
}

TEST(ControlUnitWinTest, CursorPositionAndSystemValues) {
  // Starts with values that neither branch expects, so a call that leaves the point untouched
  // shows.
  TPoint point{123, 456};
  lxGetCursorPosSafe(point);
  POINT cursor{};
  if (GetCursorPos(&cursor))
    EXPECT_EQ(point, (TPoint{cursor.x, cursor.y}));
  else
    EXPECT_EQ(point, (TPoint{-1, -1}));
  EXPECT_EQ(lxDoubleClickTime(), GetDoubleClickTime());
  EXPECT_TRUE(lxWithinDragThreshold({10, 10}, 10, 10));
  EXPECT_FALSE(lxWithinDragThreshold({10, 10}, 10 + 1000, 10));
}

TEST(ControlUnitWinTest, DesktopCompositionBindingFollowsTheModuleLife) {
  lxInitDwmApi();
  // The low byte of the version is the major number. The composition library came with Windows
  // Vista, which is version 6.
  const bool expect_loaded = LOBYTE(LOWORD(GetVersion())) > 5;
  EXPECT_EQ(lxDwmApiLoaded(), expect_loaded);
  if (lxDwmApiLoaded()) {
    ASSERT_NE(lxDwmFunctions().DwmIsCompositionEnabled, nullptr);
    BOOL enabled = FALSE;
    // The call's success and the flag it fills in are separate answers; composition counts as on
    // only when both say so.
    const bool on = SUCCEEDED(lxDwmFunctions().DwmIsCompositionEnabled(&enabled)) && enabled;
    EXPECT_EQ(lxIsDesktopCompositionOn(), on);
  }
  lxDoneDwmApi();
  EXPECT_FALSE(lxDwmApiLoaded());
  // The table must be emptied along with the library, since a pointer kept from it would lead into
  // unloaded code.
  EXPECT_EQ(lxDwmFunctions().DwmIsCompositionEnabled, nullptr);
  EXPECT_FALSE(lxIsDesktopCompositionOn());
}

}  // namespace

namespace {

// The outermost show remembers crCross, and the nested one must not replace it. The arrow set in
// between therefore survives the first hide and gives way to crCross at the second.
TEST(ControlUnitWinTest, NestedHourglassRestoresTheCursorShownBefore) {
  Screen->SetCursor(crCross);
  lxShowHourglass();
  EXPECT_EQ(Screen->Cursor(), crHourGlass);
  lxShowHourglass();
  Screen->SetCursor(crArrow);  // changed inside: not what comes back
  lxHideHourglass();
  EXPECT_EQ(Screen->Cursor(), crArrow) << "only the outermost hide restores";
  lxHideHourglass();
  EXPECT_EQ(Screen->Cursor(), crCross);
  lxHideHourglass();  // extra: nothing
  EXPECT_EQ(Screen->Cursor(), crCross);
  // Screen is shared by the whole program, so the cursor is reset for the tests that follow.
  Screen->SetCursor(crDefault);
}

}  // namespace
