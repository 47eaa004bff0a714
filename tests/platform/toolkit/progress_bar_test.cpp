/*
 * Drives a progress bar on a visible form and compares the control's own properties, the system
 * control's answers to PBM messages, and the pixels drawn. The fixture makes a fresh form and bar
 * for each test. The painting tests handle no messages between changing the position and capturing
 * the window, so what they see was painted by the change itself. One of them also counts paint
 * messages through a thread hook, to bound the repainting from above and below.
 */
#include "platform/toolkit/progress_bar.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "platform/toolkit/form.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"

namespace {

class ProgressBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = new TForm(nullptr);
    form_->SetBounds(40, 40, 300, 120);
    bar_ = new TProgressBar(form_);
    bar_->SetParent(form_);
    bar_->SetBounds(10, 10, 200, 20);
    form_->Show();
    test_support::PumpMessagesUntilIdle();
  }
  // The form owns the bar, so freeing the form frees both.
  void TearDown() override { form_->Free(); }
  LRESULT SystemPosition() { return SendMessageW(bar_->Handle(), PBM_GETPOS, 0, 0); }

  TForm* form_ = nullptr;
  TProgressBar* bar_ = nullptr;
};

TEST_F(ProgressBarTest, RangePositionAndSteps) {
  bar_->SetMax(4);
  bar_->SetStep(1);
  bar_->StepIt();
  bar_->StepIt();
  EXPECT_EQ(bar_->Position(), 2);
  EXPECT_EQ(SystemPosition(), 2);
  // Positions are held within the range: 99 becomes the maximum 4, and ten steps back from there
  // stop at 0, not at -6.
  bar_->SetPosition(99);
  EXPECT_EQ(bar_->Position(), 4);
  bar_->StepBy(-10);
  EXPECT_EQ(bar_->Position(), 0);
  // The maximum is still 4, so a minimum of 5 would leave an impossible range.
  EXPECT_THROW(bar_->SetMin(5), EInvalidOperation);
  bar_->SetRange(10, 20);
  // The old position 0 lies below the new range and is moved up to its minimum.
  EXPECT_EQ(bar_->Position(), 10);
  // TRUE asks the system control for the lower limit, FALSE for the upper one.
  EXPECT_EQ(SendMessageW(bar_->Handle(), PBM_GETRANGE, TRUE, 0), 10);
  EXPECT_EQ(SendMessageW(bar_->Handle(), PBM_GETRANGE, FALSE, 0), 20);
  bar_->SetSmooth(true);  // a new window with the same values
  EXPECT_EQ(SystemPosition(), 10);
}

TEST_F(ProgressBarTest, RepaintsWithoutTheMessageLoop) {
  bar_->SetMax(10);
  bar_->SetPosition(0);
  const COLORREF empty = test_support::WindowPixels::Capture(bar_->Handle()).At(150, 10);
  // A busy loop: no messages are handled between the steps and the look.
  bar_->SetPosition(10);
  const COLORREF full = test_support::WindowPixels::Capture(bar_->Handle()).At(150, 10);
  EXPECT_NE(empty, full);
}

// Counts the paint messages the bar gets on this thread, sent ones (as
// UpdateWindow sends them) included.
class PaintCounter {
 public:
  // A hook procedure gets no pointer to an object, so window and count are static: only one
  // counter can be in use at a time. Both are set before the hook is installed.
  explicit PaintCounter(HWND window) {
    window_ = window;
    count_ = 0;
    hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &PaintCounter::Seen, nullptr, GetCurrentThreadId());
  }
  ~PaintCounter() { UnhookWindowsHookEx(hook_); }
  PaintCounter(const PaintCounter&) = delete;
  PaintCounter& operator=(const PaintCounter&) = delete;
  int count() const { return count_; }

 private:
  static LRESULT CALLBACK Seen(int code, WPARAM wparam, LPARAM lparam) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lparam);
    // The code is tested first because the message may be looked at only for HC_ACTION; whatever
    // the code, the call is passed on to the next hook.
    if (code == HC_ACTION && message->hwnd == window_ && message->message == WM_PAINT)
      ++count_;
    return CallNextHookEx(nullptr, code, wparam, lparam);
  }

  static inline HWND window_ = nullptr;
  static inline int count_ = 0;
  HHOOK hook_ = nullptr;
};

TEST_F(ProgressBarTest, ManySmallStepsRepaintOncePerPixelAndTheBarStillAdvances) {
  constexpr int32_t kSteps = 20000;
  bar_->SetMax(kSteps);
  bar_->SetPosition(0);
  test_support::PumpMessagesUntilIdle();
  const int32_t width = bar_->ClientWidth();
  const COLORREF empty = test_support::WindowPixels::Capture(bar_->Handle()).At(width * 3 / 4, 10);

  PaintCounter paints(bar_->Handle());
  // A busy loop again: whatever shows was painted by the steps themselves.
  for (int32_t i = 0; i < kSteps / 2; ++i)
    bar_->StepBy(1);
  EXPECT_EQ(bar_->Position(), kSteps / 2);
  const test_support::WindowPixels half = test_support::WindowPixels::Capture(bar_->Handle());
  // At half the range the bar ends near the middle, so a quarter of the way along is filled and
  // three quarters is still empty.
  EXPECT_NE(half.At(width / 4, 10), empty) << "the bar did not advance";
  EXPECT_EQ(half.At(width * 3 / 4, 10), empty);
  for (int32_t i = kSteps / 2; i < kSteps; ++i)
    bar_->StepBy(1);
  EXPECT_NE(test_support::WindowPixels::Capture(bar_->Handle()).At(width * 3 / 4, 10), empty);
  // With a client width of 200, for example, 20000 steps are 100 to a pixel: at most 200 paints
  // are allowed and at least 10 are expected.
  EXPECT_LE(paints.count(), width) << "one repaint per step would be " << kSteps;
  EXPECT_GE(paints.count(), width / 20) << "the bar must be seen moving";

  // Back to the start: the bar is empty again, and the system's bar holds
  // the position as well.
  bar_->SetPosition(0);
  EXPECT_EQ(test_support::WindowPixels::Capture(bar_->Handle()).At(width / 4, 10), empty);
  EXPECT_EQ(SystemPosition(), 0);
}

}  // namespace
