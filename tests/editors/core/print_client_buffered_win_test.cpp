// Painting a window's client area into a device context through a
// buffered paint: the window erases and prints itself into the buffer,
// and only the target rectangle of the target changes.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/container/container_routines_win.h"
#include "platform/rtl/scope.h"
#include "tests/support/message_pump.h"
#include "tests/ui/foundation/painters/painter_test_support_win.h"

namespace print_client_buffered_win_test {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
// Where the window prints its red square, in client coordinates.
constexpr RECT kSquare{5, 5, 15, 15};

// What the window was sent, with the device contexts it was given.
struct TPaintLog {
  std::vector<UINT> messages;
  std::vector<WPARAM> wparams;
  std::vector<LPARAM> lparams;
};

TPaintLog* g_log = nullptr;

void FillWith(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// The background blue, the client red in kSquare: both only into the
// device context the message brings.
LRESULT CALLBACK SquareWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_ERASEBKGND && message != WM_PRINTCLIENT)
    return DefWindowProcW(window, message, wparam, lparam);
  if (g_log != nullptr) {
    g_log->messages.push_back(message);
    g_log->wparams.push_back(wparam);
    g_log->lparams.push_back(lparam);
  }
  const auto dc = reinterpret_cast<HDC>(wparam);
  if (message == WM_ERASEBKGND) {
    RECT client;
    GetClientRect(window, &client);
    FillWith(dc, client, kBlue);
    return 1;
  }
  FillWith(dc, kSquare, kRed);
  return 0;
}

class PrintClientBufferedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = &SquareWindowProc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = kClassName;
    RegisterClassW(&window_class);
    window_ = CreateWindowExW(0, kClassName, L"", WS_POPUP, 100, 100, 40, 30, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window_, nullptr);
    g_log = &log_;
  }
  void TearDown() override {
    g_log = nullptr;
    DestroyWindow(window_);
    UnregisterClassW(kClassName, GetModuleHandleW(nullptr));
    test_support::PumpMessagesUntilIdle();
  }

  static constexpr const wchar_t* kClassName = L"PrintClientBufferedTestWindow";
  HWND window_ = nullptr;
  TPaintLog log_;
};

TEST_F(PrintClientBufferedTest, TheWholeClientIsErasedAndPrintedIntoTheTarget) {
  painter_test::Surface target(40, 30);
  const HDC target_dc = target.canvas().Handle();
  lxPrintClientBuffered(target_dc, TRect(0, 0, 40, 30), window_);

  EXPECT_EQ(target.At(10, 10), kRed);
  EXPECT_EQ(target.At(kSquare.left, kSquare.top), kRed);
  EXPECT_EQ(target.At(kSquare.right, kSquare.bottom), kBlue);
  EXPECT_EQ(target.At(30, 20), kBlue);
  EXPECT_EQ(target.At(0, 0), kBlue);
  EXPECT_EQ(target.At(39, 29), kBlue);

  // First the background, then the client, both into the buffer: the
  // erase gets it as both parameters, the print as the client only.
  ASSERT_EQ(log_.messages, (std::vector<UINT>{WM_ERASEBKGND, WM_PRINTCLIENT}));
  const WPARAM buffer = log_.wparams[0];
  EXPECT_NE(buffer, 0u);
  EXPECT_NE(buffer, reinterpret_cast<WPARAM>(target_dc));
  EXPECT_EQ(log_.lparams[0], static_cast<LPARAM>(buffer));
  EXPECT_EQ(log_.wparams[1], buffer);
  EXPECT_EQ(log_.lparams[1], static_cast<LPARAM>(PRF_CLIENT));
}

TEST_F(PrintClientBufferedTest, OnlyTheTargetRectangleOfTheTargetChanges) {
  painter_test::Surface target(40, 30);
  // The right half: the square at (5, 5) lies outside it.
  lxPrintClientBuffered(target.canvas().Handle(), TRect(20, 0, 40, 30), window_);

  EXPECT_EQ(target.At(10, 10), kWhite);
  EXPECT_EQ(target.At(19, 29), kWhite);
  EXPECT_EQ(target.At(20, 0), kBlue);
  EXPECT_EQ(target.At(30, 20), kBlue);
  EXPECT_EQ(target.At(39, 29), kBlue);

  // A rectangle over the square: the square's part of it is red.
  target.Clear();
  lxPrintClientBuffered(target.canvas().Handle(), TRect(10, 10, 30, 25), window_);
  EXPECT_EQ(target.At(12, 12), kRed);
  EXPECT_EQ(target.At(20, 20), kBlue);
  EXPECT_EQ(target.At(5, 5), kWhite);
  EXPECT_EQ(target.At(35, 27), kWhite);
}

// A system edit control prints its text through the same path: the
// target shows it where the window would.
TEST(PrintClientBufferedControlTest, AnEditControlPrintsItsTextIntoTheTarget) {
  HWND edit = CreateWindowExW(0, L"EDIT", L"WWWWWW", WS_POPUP | ES_LEFT, 100, 100, 80, 24, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(edit, nullptr);
  TScopeExit destroy([edit] { DestroyWindow(edit); });
  painter_test::Surface target(80, 24);
  target.Clear(clBlue);

  lxPrintClientBuffered(target.canvas().Handle(), TRect(0, 0, 80, 24), edit);

  // The background is the edit's own (not the blue it was before), and
  // the text is dark ink on it at the left.
  const COLORREF background = target.At(76, 20);
  EXPECT_NE(background, kBlue);
  int ink = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 40; ++x)
      ink += target.At(x, y) != background ? 1 : 0;
  EXPECT_GT(ink, 20);
}

}  // namespace print_client_buffered_win_test
