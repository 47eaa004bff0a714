/*
 * Drives the calendar's month list with real mouse input: a press on the month caption opens it,
 * dragging scrolls it or marks a row, and a release or click chooses the month. The fixture puts a
 * calendar on a shown form with the clock in December 2026, and the tests compare the list's rows
 * and the calendar's first date before and after. Input goes through the system queue, so messages
 * have to be pumped before a result is checked. The scrolling test takes over the list's timer to
 * make the ticks countable.
 */
#include "editors/kinds/dates/month_list_win.h"

#include <gtest/gtest.h>

#include "editors/kinds/dates/calendar_win.h"
#include "editors/popups/popup_hooks_win.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/locale.h"
#include "platform/toolkit/form.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"
#include "ui/foundation/system/lx_timer_win.h"

namespace month_list_win_test {

using test_support::PumpMessagesUntilIdle;

// Holds one form with one calendar for each test. The list belongs to the calendar and is reached
// through it.
class MonthListTest : public ::testing::Test {
 protected:
  MonthListTest() {
    // Keeps the mouse off the form, which starts at 80, 80, until a test moves it.
    SetCursorPos(5, 5);
    form_ = new TForm(nullptr);
    form_->SetBounds(80, 80, 400, 360);
    calendar_ = new TlxCustomCalendar(form_);
    calendar_->SetParent(form_);
    calendar_->SetLeft(10);
    calendar_->SetTop(10);
    form_->Show();
    SetForegroundWindow(form_->Handle());
    PumpMessagesUntilIdle();
  }
  ~MonthListTest() override {
    // A button still held by a failed test must not reach the next one.
    test_support::InputMouseAt(POINT{5, 5}, MOUSEEVENTF_LEFTUP);
    form_->Free();
    PumpMessagesUntilIdle();
  }

  // Turns the middle of a rectangle in a window's client area into the screen point that mouse
  // input needs.
  POINT ScreenCentreOf(HWND window, const TRect& r) {
    POINT point{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    ClientToScreen(window, &point);
    return point;
  }
  POINT CaptionPoint() { return ScreenCentreOf(calendar_->Handle(), calendar_->MonthCaptionRect()); }
  TlxMonthListBox& List() { return calendar_->MonthListBox(); }
  // Rows are counted from 0 at the top of the list as it is scrolled now, so after scrolling the
  // same row stands for another month.
  POINT RowPoint(int32_t row) { return ScreenCentreOf(List().Handle(), List().RowRect(row)); }
  // Takes only mouse messages off the queue until the list has started its
  // scroll timer, so that no tick of that timer is dispatched before the
  // test holds it.
  bool DispatchMouseMessagesUntilTheListScrolls() {
    // Gives up after five seconds and returns false, so a list that never starts to scroll fails
    // the test instead of hanging it.
    const ULONGLONG deadline = GetTickCount64() + 5000;
    while (List().ScrollTimer() == nullptr) {
      if (GetTickCount64() >= deadline)
        return false;
      MSG message;
      // The filter leaves timer messages in the queue; a general pump could dispatch a tick and
      // move the list before the test counts.
      while (PeekMessageW(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      // Sleeps until mouse input comes, at most 10 ms, so that the loop does not spin and still
      // looks at the deadline.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_MOUSE);
    }
    return true;
  }

  TScopedLocale german_{"de-DE"};
  TScopedClock clock_{EncodeDate(2026, 12, 11) + EncodeTime(9, 15, 0, 0)};
  TForm* form_ = nullptr;
  TlxCustomCalendar* calendar_ = nullptr;
};

TEST_F(MonthListTest, HeldButtonScrollsBeyondTheEdgesAndTheReleaseChooses) {
  calendar_->SetArrowsForYear(false);
  PumpMessagesUntilIdle();
  const TDateTime opening_month = calendar_->FirstDate();
  test_support::InputMouseAt(CaptionPoint(), MOUSEEVENTF_LEFTDOWN);
  PumpMessagesUntilIdle();
  ASSERT_TRUE(lxIsShownPopup(&List()));
  EXPECT_EQ(List().Model().ItemCount(), 7);
  // The index counts months from the opening month, December 2026. Seven rows from -3 put
  // September at the top and December at row 3.
  EXPECT_EQ(List().Model().TopIndex(), -3);
  EXPECT_EQ(List().Model().MonthOfRow(3), opening_month) << "the shown month is the fourth row";
  // With the capture the list goes on getting mouse messages when the pointer leaves it, which
  // scrolling beyond the edges depends on.
  EXPECT_EQ(GetCapture(), List().Handle());
  EXPECT_EQ(List().Width(), 6 * calendar_->CellWidth() + 2);
  EXPECT_EQ(List().Height(), 7 * (calendar_->HeaderHeight() - 2) + 2);

  // Three rows and more below the list: forward every 50 ms.
  POINT below = RowPoint(6);
  // From the middle of the last row, four row heights lead about three and a half rows below the
  // list.
  below.y += 4 * List().Model().ItemHeight();
  test_support::InputMouseAt(below);
  ASSERT_TRUE(DispatchMouseMessagesUntilTheListScrolls());
  // The test ticks the timer itself: on a loaded machine the system's
  // 50 ms ticks would go on scrolling while the test pumps its messages.
  KillTimer(lxTimerWindowHandle(), List().ScrollTimer()->EventId());
  PumpMessagesUntilIdle();
  // Stopping the system's ticks leaves the list's timer object in place, so its state can be
  // checked and it can be fired by hand.
  ASSERT_NE(List().ScrollTimer(), nullptr);
  EXPECT_TRUE(List().ScrollTimer()->Enabled());
  EXPECT_EQ(List().ScrollTimer()->Interval(), 50u);
  // Outside the list no row is marked.
  EXPECT_EQ(List().Model().HotItem(), -1);
  List().ScrollTimer()->FireTimer();
  ASSERT_NE(List().ScrollTimer(), nullptr);
  List().ScrollTimer()->FireTimer();
  // Each tick moves the list by one month: -3, -2, -1.
  EXPECT_EQ(List().Model().TopIndex(), -1);

  // Back inside: scrolling stops and the row under the mouse is hot.
  test_support::InputMouseAt(RowPoint(5));
  PumpMessagesUntilIdle();
  EXPECT_EQ(List().ScrollTimer(), nullptr);
  EXPECT_EQ(List().Model().HotItem(), 5);
  // The pixel lies near the row's upper left corner, where the background is expected rather than
  // the month's text.
  const COLORREF hot = test_support::WindowPixels::Capture(List().Handle()).At(3, List().RowRect(5).Top + 1);
  EXPECT_EQ(hot, ColorToRGB(clWindowText)) << "the hot row is drawn inverted";

  // Row 5 now shows the month TopIndex + 5 = 4 after the opening month.
  test_support::InputMouseAt(RowPoint(5), MOUSEEVENTF_LEFTUP);
  PumpMessagesUntilIdle();
  EXPECT_FALSE(lxIsShownPopup(&List()));
  // Four months after December 2026 is April 2027, given as its first day.
  EXPECT_EQ(calendar_->FirstDate(), EncodeDate(2027, 4, 1));
}

TEST_F(MonthListTest, ReleasingOutsideWithoutAHotRowChangesNothing) {
  calendar_->SetArrowsForYear(false);
  PumpMessagesUntilIdle();
  const TDateTime before = calendar_->FirstDate();
  test_support::InputMouseAt(CaptionPoint(), MOUSEEVENTF_LEFTDOWN);
  PumpMessagesUntilIdle();
  ASSERT_TRUE(lxIsShownPopup(&List()));
  POINT aside = RowPoint(3);
  // Moves the point sideways by the list's whole width, which is outside, but keeps it at the
  // height of row 3.
  aside.x += List().Width();
  test_support::InputMouseAt(aside);
  PumpMessagesUntilIdle();
  EXPECT_EQ(List().ScrollTimer(), nullptr) << "beside the list, between its edges, nothing scrolls";
  test_support::InputMouseAt(aside, MOUSEEVENTF_LEFTUP);
  PumpMessagesUntilIdle();
  EXPECT_FALSE(lxIsShownPopup(&List()));
  EXPECT_EQ(calendar_->FirstDate(), before);
  // Closing must give the capture back, or the list would go on taking the mouse.
  EXPECT_NE(GetCapture(), List().Handle());
}

// The list steps through years unless the calendar has year arrows and
// leaves the years out of the list; the default has both.
TEST_F(MonthListTest, TheFormFollowsTheYearArrowsAndYearsInMonthList) {
  struct Case {
    bool arrows_for_year;
    bool years_in_month_list;
    int32_t item_count;
  };
  const Case cases[] = {
      {true, true, 7},
      {false, true, 7},
      {false, false, 7},
      {true, false, 12},
  };
  ASSERT_TRUE(calendar_->ArrowsForYear());
  ASSERT_TRUE(calendar_->YearsInMonthList());
  for (const Case& form : cases) {
    SCOPED_TRACE(testing::Message() << "arrows " << form.arrows_for_year << " years " << form.years_in_month_list);
    // Both settings are made while the list is closed, and the next press opens it in the matching
    // form.
    calendar_->SetArrowsForYear(form.arrows_for_year);
    calendar_->SetYearsInMonthList(form.years_in_month_list);
    PumpMessagesUntilIdle();
    test_support::InputMouseAt(CaptionPoint(), MOUSEEVENTF_LEFTDOWN);
    PumpMessagesUntilIdle();
    ASSERT_TRUE(lxIsShownPopup(&List()));
    EXPECT_EQ(List().MonthAndYearForm(), form.item_count == 7);
    EXPECT_EQ(List().Model().ItemCount(), form.item_count);
    // With seven rows the shown month is the fourth; with twelve the rows run from January to
    // December, so December is row 11.
    const int32_t opening_row = form.item_count == 7 ? 3 : 11;
    EXPECT_EQ(List().Model().MonthOfRow(opening_row), EncodeDate(2026, 12, 1));
    test_support::InputMouseAt(CaptionPoint(), MOUSEEVENTF_LEFTUP);
    PumpMessagesUntilIdle();
    // Each round has to begin with a closed list, whatever the release on the caption did.
    if (lxIsShownPopup(&List()))
      List().ClosePopup();
    PumpMessagesUntilIdle();
    ASSERT_FALSE(lxIsShownPopup(&List()));
  }
}

TEST_F(MonthListTest, TheMonthOnlyFormListsTheMonthsOfTheYearAndAClickChooses) {
  ASSERT_TRUE(calendar_->ArrowsForYear());
  calendar_->SetYearsInMonthList(false);
  // Press and release are both queued before any message is handled: a plain click on the caption
  // must leave the list open for a second click to choose.
  test_support::InputMouseAt(CaptionPoint(), MOUSEEVENTF_LEFTDOWN);
  test_support::InputMouseAt(CaptionPoint(), MOUSEEVENTF_LEFTUP);
  PumpMessagesUntilIdle();
  ASSERT_TRUE(lxIsShownPopup(&List()));
  EXPECT_EQ(List().Model().ItemCount(), 12);
  EXPECT_EQ(List().Model().MonthOfRow(0), EncodeDate(2026, 1, 1));
  EXPECT_EQ(List().Model().MonthOfRow(11), EncodeDate(2026, 12, 1));
  // Row 2 is the third month, so the calendar goes to March of the year it showed.
  test_support::InputClick(List().Handle(), POINT{List().RowRect(2).Left + 5, List().RowRect(2).Top + 2});
  PumpMessagesUntilIdle();
  EXPECT_FALSE(lxIsShownPopup(&List()));
  EXPECT_EQ(calendar_->FirstDate(), EncodeDate(2026, 3, 1));
}

}  // namespace month_list_win_test
