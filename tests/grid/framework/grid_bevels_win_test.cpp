// The grid's bevels on a real form: drawn in the frame outside the client
// area, which shrinks by what they take on the edges they are on; nothing
// of them while their kind is bkNone; a bevel wider than the grid leaves
// an empty client area and nothing inverted.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "grid/framework/grid_control_win.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/gdi_holders.h"
#include "tests/grid/grid_view_form_win.h"
#include "tests/support/message_pump.h"

namespace grid_bevels_win_test {

class GridBevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const grid_view_form::TGridForm parts = grid_view_form::BuildGridForm({40, 40, 300, 200}, {10, 10, 120, 80});
    form_ = parts.form;
    grid_ = parts.grid;
    form_->Show();
    test_support::PumpMessagesUntilIdle();
  }
  void TearDown() override {
    form_->Free();
    test_support::PumpMessagesUntilIdle();
  }

  RECT Client() const {
    RECT client{};
    GetClientRect(grid_->WindowHandle(), &client);
    return client;
  }
  // Where the client area begins inside the window's own rectangle.
  POINT ClientOrigin() const {
    RECT window{};
    GetWindowRect(grid_->WindowHandle(), &window);
    POINT origin{0, 0};
    ClientToScreen(grid_->WindowHandle(), &origin);
    return POINT{origin.x - window.left, origin.y - window.top};
  }
  // A pixel of the whole window, frame included, as the screen shows it.
  COLORREF WindowPixel(int32_t x, int32_t y) const {
    const TWindowDC dc(grid_->WindowHandle(), TWindowDC::kWholeWindow);
    return GetPixel(dc.Handle(), x, y);
  }

  TForm* form_ = nullptr;
  TlxGrid* grid_ = nullptr;
};

// A lowered outer cut of two pixels on every edge: the shadow above and
// left, the highlight below and right, the client area two pixels in.
TEST_F(GridBevelsTest, ALoweredBevelIsDrawnInTheFrameAroundAClientAreaThatShrinks) {
  const RECT before = Client();
  const POINT origin_before = ClientOrigin();
  grid_->SetBevelInner(bvNone);
  grid_->SetBevelOuter(bvLowered);
  grid_->SetBevelWidth(2);
  grid_->SetBevelKind(bkTile);
  test_support::PumpMessagesUntilIdle();

  const RECT after = Client();
  EXPECT_EQ(after.right, before.right - 4);
  EXPECT_EQ(after.bottom, before.bottom - 4);
  EXPECT_EQ(grid_->ClientRect().Width(), before.right - 4) << "the control's own client rectangle";
  const POINT origin = ClientOrigin();
  EXPECT_EQ(origin.x, origin_before.x + 2);
  EXPECT_EQ(origin.y, origin_before.y + 2);

  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  const int32_t middle_x = origin.x + after.right / 2;
  const int32_t middle_y = origin.y + after.bottom / 2;
  for (const int32_t ring : {1, 2}) {
    SCOPED_TRACE(ring);
    EXPECT_EQ(WindowPixel(middle_x, origin.y - ring), shadow) << "top";
    EXPECT_EQ(WindowPixel(origin.x - ring, middle_y), shadow) << "left";
    EXPECT_EQ(WindowPixel(middle_x, origin.y + after.bottom + ring - 1), highlight) << "bottom";
    EXPECT_EQ(WindowPixel(origin.x + after.right + ring - 1, middle_y), highlight) << "right";
  }

  // Only the left edge keeps its bevel.
  grid_->SetBevelEdges(TBevelEdges{beLeft});
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(Client().right, before.right - 2);
  EXPECT_EQ(Client().bottom, before.bottom);
  EXPECT_EQ(ClientOrigin().x, origin_before.x + 2);
  EXPECT_EQ(ClientOrigin().y, origin_before.y);
}

// The cuts take nothing and draw nothing while the kind is bkNone, and
// give the client area back when it returns to bkNone.
TEST_F(GridBevelsTest, CutsWithoutAKindTakeNothing) {
  const RECT before = Client();
  grid_->SetBevelInner(bvSpace);
  grid_->SetBevelOuter(bvRaised);
  grid_->SetBevelWidth(3);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(Client().right, before.right);
  EXPECT_EQ(Client().bottom, before.bottom);

  grid_->SetBevelKind(bkFlat);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(Client().right, before.right - 12);
  grid_->SetBevelKind(bkNone);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(Client().right, before.right);
  EXPECT_EQ(Client().bottom, before.bottom);
}

// Widths from none to far more than the grid holds: at least one pixel,
// and a client area that ends empty, never inverted, on a grid ten
// pixels high that still paints.
TEST_F(GridBevelsTest, BevelsWiderThanTheGridLeaveAnEmptyClientArea) {
  grid_->SetBounds(grid_->Left(), grid_->Top(), 120, 10);
  test_support::PumpMessagesUntilIdle();
  const int32_t height = Client().bottom;
  grid_->SetBevelKind(bkSoft);
  const struct {
    int32_t asked;
    int32_t kept;
  } widths[] = {{0, 1}, {-5, 1}, {2, 2}, {100, 100}};
  for (const auto& width : widths) {
    SCOPED_TRACE(width.asked);
    grid_->SetBevelWidth(width.asked);
    RedrawWindow(grid_->WindowHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    test_support::PumpMessagesUntilIdle();
    EXPECT_EQ(grid_->BevelWidth(), width.kept);
    const RECT client = Client();
    EXPECT_GE(client.right, 0);
    EXPECT_GE(client.bottom, 0);
    // Both default cuts, raised inside lowered, above and below.
    EXPECT_EQ(client.bottom, std::max(0, height - 4 * width.kept));
  }
}

}  // namespace grid_bevels_win_test
