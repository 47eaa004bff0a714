/*
 * Drives the popup calendar in a real window with sent clicks and keys, and checks dates, layout
 * and pixels. The fixture shows the calendar on a form and records what its two callbacks report:
 * the reason for each hide request and the number of date selections. Input goes to a window
 * handle, and the message queue is pumped before results are read. The callbacks only record, so
 * the calendar can be used further after it has asked to close.
 */
#include "editors/kinds/dates/calendar_win.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/clock.h"
#include "platform/rtl/locale.h"
#include "platform/toolkit/form.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"

namespace calendar_win_test {

class CalendarWinTest : public ::testing::Test {
 protected:
  CalendarWinTest() {
    // Keeps the pointer off the form, which starts at (80, 80), so that hovering can't affect the
    // result.
    SetCursorPos(5, 5);
    form_ = new TForm(nullptr);
    form_->SetBounds(80, 80, 400, 360);
    // The form is the owner, so the destructor frees only the form.
    calendar_ = new TlxPopupCalendar(form_);
    calendar_->SetParent(form_);
    calendar_->SetLeft(10);
    calendar_->SetTop(10);
    calendar_->OnHidePopup = [this](TObject*, int32_t reason) { reasons_.push_back(reason); };
    calendar_->OnDateSelected = [this] { ++selections_; };
    form_->Show();
    calendar_->SetFocus();
    test_support::PumpMessagesUntilIdle();
  }
  ~CalendarWinTest() override {
    // Runs before the members are destroyed, so the locale, the clock and the vector that the
    // callbacks write to outlive the calendar.
    form_->Free();
    test_support::PumpMessagesUntilIdle();
  }

  // The rectangles are in the calendar's client coordinates, as are the clicks sent to its handle.
  POINT CentreOf(const TRect& r) { return POINT{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
  void Key(UINT key) {
    test_support::SendKey(calendar_->Handle(), key);
    test_support::PumpMessagesUntilIdle();
  }

  // Member initialisers run before the constructor body, so the calendar is created with the
  // German week start and the fixed day already in force.
  TScopedLocale german_{"de-DE"};
  TScopedClock clock_{EncodeDate(2026, 12, 11) + EncodeTime(9, 15, 0, 0)};
  TForm* form_ = nullptr;
  TlxPopupCalendar* calendar_ = nullptr;
  std::vector<int32_t> reasons_;
  int32_t selections_ = 0;
};

TEST_F(CalendarWinTest, TheLayoutHoldsSixWeeksUnderTheHeader) {
  EXPECT_GT(calendar_->Width(), 100);
  EXPECT_EQ(calendar_->GridRect().Height(), 6 * calendar_->CellRect(0, 0).Height());
  EXPECT_TRUE(calendar_->HasArrow(caNextYear));
  EXPECT_TRUE(calendar_->Button(btnToday)->Visible());
  EXPECT_TRUE(calendar_->Button(btnClear)->Visible());
  EXPECT_FALSE(calendar_->Button(btnNow)->Visible());
  const int32_t width = calendar_->Width();
  // The week number column needs room of its own, so the calendar must grow wider than the width
  // saved above.
  calendar_->SetWeekNumbers(true);
  test_support::PumpMessagesUntilIdle();
  EXPECT_GT(calendar_->Width(), width);
  calendar_->SetArrowsForYear(false);
  EXPECT_FALSE(calendar_->HasArrow(caNextYear));
}

TEST_F(CalendarWinTest, CellsHitTestToTheirDates) {
  EXPECT_EQ(
      calendar_->GetDateFromPoint(TPoint(CentreOf(calendar_->CellRect(0, 0)).x, CentreOf(calendar_->CellRect(0, 0)).y)),
      EncodeDate(2026, 11, 30));
  const POINT last = CentreOf(calendar_->CellRect(6, 5));
  // The grid starts on 30 November, and its last cell is 41 days later, on 10 January. A point
  // outside the cells gives NullDate.
  EXPECT_EQ(calendar_->GetDateFromPoint(TPoint(last.x, last.y)), EncodeDate(2027, 1, 10));
  EXPECT_EQ(calendar_->GetDateFromPoint(TPoint(2, 2)), NullDate);
}

TEST_F(CalendarWinTest, AClickOnACellSelectsItClosesAndTellsTheOwner) {
  test_support::SendClick(calendar_->Handle(), CentreOf(calendar_->CellRect(6, 5)));
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(calendar_->SelectDate(), EncodeDate(2027, 1, 10));
  EXPECT_EQ(calendar_->FirstDate(), EncodeDate(2026, 12, 1));  // the month stays
  // One click must give exactly one hide request, with reason 4, and one selection.
  EXPECT_EQ(reasons_, std::vector<int32_t>{4});
  EXPECT_EQ(selections_, 1);
}

TEST_F(CalendarWinTest, ArrowsStepTheMonthWithoutClosing) {
  test_support::SendClick(calendar_->Handle(), CentreOf(calendar_->ArrowRect(caNextMonth)));
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(calendar_->FirstDate(), EncodeDate(2027, 1, 1));
  // The click has released the mouse button, so the arrow must no longer be repeating.
  EXPECT_FALSE(calendar_->IsRepeating());
  test_support::SendClick(calendar_->Handle(), CentreOf(calendar_->ArrowRect(caPrevYear)));
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(calendar_->FirstDate(), EncodeDate(2026, 1, 1));
  EXPECT_TRUE(reasons_.empty());
}

TEST_F(CalendarWinTest, KeysMoveTheSelectionAndCloseThePopup) {
  Key(VK_RIGHT);
  EXPECT_EQ(calendar_->SelectDate(), EncodeDate(2026, 12, 12));
  Key(VK_NEXT);
  EXPECT_EQ(calendar_->SelectDate(), EncodeDate(2027, 1, 12));
  EXPECT_EQ(calendar_->FirstDate(), EncodeDate(2027, 1, 1));
  Key(VK_ESCAPE);
  Key(VK_RETURN);
  Key(VK_F4);
  // Escape, Enter and F4 ask to close with reasons 3, 4 and 2, in the order sent. Only Enter also
  // reports a selection; the two moves before it do not.
  EXPECT_EQ(reasons_, (std::vector<int32_t>{3, 4, 2}));
  EXPECT_EQ(selections_, 1);
}

TEST_F(CalendarWinTest, TheTodayButtonSelectsToday) {
  // Moves the selection off today first; otherwise the button's click would change nothing that
  // the test could see.
  calendar_->SetSelectDate(EncodeDate(2020, 5, 5));
  test_support::PumpMessagesUntilIdle();
  TlxButton* today = calendar_->Button(btnToday);
  // The click goes to the button's own window, so the point is relative to the button and not to
  // the calendar.
  test_support::SendClick(today->Handle(), POINT{today->Width() / 2, today->Height() / 2});
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(calendar_->SelectDate(), EncodeDate(2026, 12, 11));
  EXPECT_EQ(reasons_, std::vector<int32_t>{4});
  EXPECT_EQ(selections_, 1);
}

TEST_F(CalendarWinTest, TheSelectedCellAndTodayAreMarked) {
  // Selecting another day keeps the highlight off today's cell, so its frame and background can be
  // checked separately.
  calendar_->SetSelectDate(EncodeDate(2026, 12, 16));
  test_support::PumpMessagesUntilIdle();
  const test_support::WindowPixels pixels = test_support::WindowPixels::Capture(calendar_->Handle());
  // 16 December is a Wednesday in row 2; 11 December a Friday in row 1.
  const TRect selected = calendar_->CellRect(2, 2);
  // Sampled just inside the corner, away from the day number in the cell. The tolerance of 8
  // allows for small colour differences.
  EXPECT_TRUE(
      test_support::ColorsNear(pixels.At(selected.Left + 1, selected.Top + 1), GetSysColor(COLOR_HIGHLIGHT), 8));
  const TRect today = calendar_->CellRect(4, 1);
  EXPECT_TRUE(test_support::ColorsNear(pixels.At(today.Left, today.Top + 2), RGB(128, 0, 0), 8));
  // Today has only a thin frame: its colour is on the left edge, and two pixels further in the
  // window colour shows again.
  EXPECT_TRUE(test_support::ColorsNear(pixels.At(today.Left + 2, today.Top + 2), GetSysColor(COLOR_WINDOW), 8));
}

}  // namespace calendar_win_test
