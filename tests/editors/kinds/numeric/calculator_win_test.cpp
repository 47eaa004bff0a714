/*
 * Checks the calculator as a real window: mouse and keyboard messages reach the engine, whose
 * output lands in a display string kept by a small subclass. The fixture creates a form with a
 * focused calculator for each test and compares the counts of GDI and user objects before and
 * after, so every test is a leak test too. Other tests read window styles, captured pixels and the
 * clipboard. Messages are pumped after input because parts of the work are done only when the
 * queue runs.
 */
#include "editors/kinds/numeric/calculator_win.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/rtl/locale.h"
#include "platform/toolkit/clipboard.h"
#include "platform/toolkit/form.h"
#include "tests/support/gui_objects.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"

namespace calculator_win_test {

// A calculator with a display of its own.
class TestCalculator : public TlxCustomCalculator {
 public:
  using TlxCustomCalculator::TlxCustomCalculator;
  void GetDisplayText(std::string& text) override { text = display; }
  void SetDisplayText(const std::string& text) override { display = text; }
  std::string display;
};

class CalculatorWinTest : public ::testing::Test {
 protected:
  // One calculator shown and freed first, so that process-wide caches
  // (fonts, painters, the clipboard window) do not count as leaks.
  static void SetUpTestSuite() {
    // Does what the tests do later, including a clipboard write, so that those caches exist before
    // the first count is taken.
    TForm* form = new TForm(nullptr);
    auto* calculator = new TestCalculator(form);
    calculator->SetParent(form);
    form->Show();
    calculator->SetFocus();
    test_support::PumpMessagesUntilIdle();
    Clipboard()->SetAsText("0");
    form->Free();
    test_support::PumpMessagesUntilIdle();
  }

  CalculatorWinTest() {
    SetCursorPos(5, 5);
    // Both counts come before the form is created, so everything the test creates itself counts
    // against them.
    gdi_ = test_support::CountGdiObjects();
    user_ = test_support::CountUserObjects();
    form_ = new TForm(nullptr);
    form_->SetBounds(80, 80, 320, 240);
    calculator_ = new TestCalculator(form_);
    calculator_->SetParent(form_);
    // This is exactly the calculator's size for a button height of 22, so the layout leaves the
    // bounds as they are.
    calculator_->SetBounds(10, 10, 196, 128);
    form_->Show();
    calculator_->SetFocus();
    test_support::PumpMessagesUntilIdle();
  }
  // The form frees its calculator, and the pump lets pending destruction finish before counting. A
  // margin of two objects tolerates small changes outside the test.
  ~CalculatorWinTest() override {
    form_->Free();
    test_support::PumpMessagesUntilIdle();
    EXPECT_LE(test_support::CountGdiObjects(), gdi_ + 2);
    EXPECT_LE(test_support::CountUserObjects(), user_ + 2);
  }

  HWND Window() { return calculator_->Handle(); }
  // Reads the layout on each call, so the point is still right after the calculator was resized.
  POINT CentreOf(TlxCalcButtonKind button) {
    const TRect& r = calculator_->Layout().Buttons[button];
    return POINT{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  void Click(std::initializer_list<TlxCalcButtonKind> buttons) {
    // One click at a time: a later button must find the state that the earlier one left.
    for (TlxCalcButtonKind button : buttons) {
      test_support::SendClick(Window(), CentreOf(button));
      test_support::PumpMessagesUntilIdle();
    }
  }

  TScopedLocale german_{"de-DE"};
  DWORD gdi_ = 0;
  DWORD user_ = 0;
  TForm* form_ = nullptr;
  TestCalculator* calculator_ = nullptr;
};

TEST_F(CalculatorWinTest, TheLayoutFollowsTheButtonHeight) {
  EXPECT_EQ(calculator_->Width(), 196);
  EXPECT_EQ(calculator_->Height(), 128);
  EXPECT_EQ(calculator_->ButtonAt(50, 40), cbNum7);
  calculator_->SetBounds(10, 10, 392, 256);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(calculator_->Layout().ButtonHeight, 44);
  // The control takes over the width its layout works out for the new button height.
  EXPECT_EQ(calculator_->Width(), calculator_->Layout().Width);
}

TEST_F(CalculatorWinTest, TheBorderFollowsBorderStyleAndCtl3D) {
  // Asks the window itself for its styles, and fetches the handle anew each time in case a change
  // of border recreated the window.
  auto styles = [this] {
    const LONG_PTR style = GetWindowLongPtrW(Window(), GWL_STYLE);
    const LONG_PTR ex_style = GetWindowLongPtrW(Window(), GWL_EXSTYLE);
    return std::pair{(style & WS_BORDER) != 0, (ex_style & WS_EX_CLIENTEDGE) != 0};
  };
  EXPECT_EQ(calculator_->BorderStyle(), bsNone);
  EXPECT_EQ(styles(), std::pair(false, false));
  // Without this class style Windows reports a fast second click as another button-down instead of
  // a double click, so quick presses on one digit all count.
  EXPECT_EQ(GetClassLongW(Window(), GCL_STYLE) & CS_DBLCLKS, 0u) << "a second click is a second press";

  calculator_->SetBorderStyle(bsSingle);
  EXPECT_EQ(styles(), std::pair(false, true)) << "a client edge with Ctl3D";
  calculator_->SetCtl3D(false);
  EXPECT_EQ(styles(), std::pair(true, false)) << "a plain border without";
  form_->SetCtl3D(true);
  // Following the parent again discards the calculator's own False, so the client edge returns
  // from the form's True.
  calculator_->SetParentCtl3D(true);
  EXPECT_EQ(styles(), std::pair(false, true)) << "the parent's value again";
}

TEST_F(CalculatorWinTest, ClickedButtonsCompute) {
  Click({cbNum2, cbAdd, cbNum3, cbPercent});
  EXPECT_EQ(calculator_->display, "2,06");
  // Clear is needed first, so that the division starts at 1 and not with what the percent left
  // behind.
  Click({cbClear, cbNum1, cbDiv, cbNum0, cbEqual});
  EXPECT_EQ(calculator_->display, "Error");
  Click({cbNum5});
  EXPECT_EQ(calculator_->display, "Error");
  Click({cbCancel});
  EXPECT_EQ(calculator_->display, "0");
}

TEST_F(CalculatorWinTest, TypedKeysSelectButtons) {
  test_support::SendText(Window(), "12*3=");
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(calculator_->display, "36");
  // F9 changes the sign of the result just computed, and Escape below clears it.
  test_support::SendKey(Window(), VK_F9);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(calculator_->display, "-36");
  test_support::SendKey(Window(), VK_ESCAPE);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(calculator_->display, "0");
}

TEST_F(CalculatorWinTest, AReleaseAwayFromThePressedButtonDoesNothing) {
  const POINT seven = CentreOf(cbNum7);
  const POINT eight = CentreOf(cbNum8);
  // The press and the release are sent one by one, because a complete click would put both on the
  // same button.
  SendMessageW(Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(seven.x, seven.y));
  test_support::PumpMessagesUntilIdle();
  EXPECT_TRUE(calculator_->IsButtonPressed(cbNum7));
  SendMessageW(Window(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(eight.x, eight.y));
  // Leaving the button lifts it visibly while the mouse button is still down, though the press is
  // not over yet.
  EXPECT_FALSE(calculator_->IsButtonPressed(cbNum7));
  SendMessageW(Window(), WM_LBUTTONUP, 0, MAKELPARAM(eight.x, eight.y));
  test_support::PumpMessagesUntilIdle();
  // Neither the 7 pressed nor the 8 under the release is entered, and the tracking has ended, so
  // the next click starts afresh.
  EXPECT_EQ(calculator_->display, "");
  EXPECT_EQ(calculator_->TrackedButton(), cbNone);
}

TEST_F(CalculatorWinTest, MemoryButtonsAreDisabledWhileTheMemoryIsZero) {
  EXPECT_FALSE(calculator_->Engine().IsButtonEnabled(cbMR));
  Click({cbMR});
  EXPECT_EQ(calculator_->display, "");  // a disabled button takes no click
  // Storing 4 enables the recall button, and the clear in between proves that the 4 comes from the
  // memory and not from the old display.
  Click({cbNum4, cbMS, cbClear, cbMR});
  EXPECT_EQ(calculator_->display, "4");
}

TEST_F(CalculatorWinTest, CaptionsAreDrawnInTheirColours) {
  test_support::PumpMessagesUntilIdle();
  const test_support::WindowPixels pixels = test_support::WindowPixels::Capture(Window());
  // Looks for one pixel close to the colour inside the button. The two outer pixels on each side
  // are skipped to keep the frame out, and the tolerance of 40 allows for smoothed text edges.
  const auto has_colour = [&](TlxCalcButtonKind button, COLORREF colour) {
    const TRect& r = calculator_->Layout().Buttons[button];
    for (int y = r.Top + 2; y < r.Bottom - 2; ++y)
      for (int x = r.Left + 2; x < r.Right - 2; ++x)
        if (test_support::ColorsNear(pixels.At(x, y), colour, 40))
          return true;
    return false;
  };
  EXPECT_TRUE(has_colour(cbNum7, RGB(0, 0, 255)));
  // Shows that the search can fail, so the positive checks around it mean something.
  EXPECT_FALSE(has_colour(cbNum7, RGB(128, 0, 0)));
  EXPECT_TRUE(has_colour(cbClear, RGB(128, 0, 0)));
  EXPECT_TRUE(has_colour(cbSqrt, RGB(0, 0, 128)));
  // The background between the buttons is the calculator's face colour.
  EXPECT_TRUE(test_support::ColorsNear(pixels.At(1, 1), GetSysColor(COLOR_BTNFACE), 8));
}

TEST_F(CalculatorWinTest, TheDisplayGoesToAndComesFromTheClipboard) {
  Clipboard()->SetAsText("1234,5 €");
  // Ctrl+V takes the text through the engine's paste, which strips the currency sign and the space
  // before it.
  test_support::InputKey('V', false, true);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(calculator_->display, "1234,5");
  // Set directly to differ from the clipboard, so the copied 42 can only come from the current
  // display.
  calculator_->display = "42";
  test_support::InputKey('C', false, true);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(Clipboard()->AsText(), "42");
  EXPECT_EQ(calculator_->display, "42");  // Ctrl+C is no clear
}

}  // namespace calculator_win_test
