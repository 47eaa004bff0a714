// A press on a grid whose handler frees the view that the press went to:
// the site the view owned goes with it, and nothing after the handler
// touches either, whatever the press did (a header click, a row focused).
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>

#include "grid/framework/grid_level_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "tests/grid/grid_file_list_form_win.h"

namespace grid_site_mouse_win_test {

class SiteMouseTest : public grid_file_list_form::FileListGridTest {
 protected:
  // Takes the view out of its level and frees it, as a handler may; the
  // test's pointers to the view and its site are cleared first.
  void FreeView() {
    TlxGridDBTableView* view = view_;
    view_ = nullptr;
    site_ = nullptr;
    level_->SetGridView(nullptr);
    delete view;
  }
};

TEST_F(SiteMouseTest, AViewFreedByTheHeaderClickHearsNoMoreOfThePress) {
  const std::optional<TPoint> header = HeaderPoint(datei_);
  ASSERT_TRUE(header.has_value());
  int presses_heard = 0;
  view_->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { ++presses_heard; });
  datei_->SetOnHeaderClick([this](TObject*) { FreeView(); });
  const HWND site = site_->Handle();
  SendMessageW(site, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(header->X, header->Y));
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(view_, nullptr);
  EXPECT_FALSE(IsWindow(site));
  EXPECT_EQ(presses_heard, 0) << "the freed view's mouse-down event ran";
  // The grid goes on without the view.
  grid_->Invalidate();
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(level_->GridView(), nullptr);
}

TEST_F(SiteMouseTest, AViewThatStaysHearsThePressOnce) {
  const std::optional<TPoint> header = HeaderPoint(datei_);
  ASSERT_TRUE(header.has_value());
  int presses_heard = 0;
  int header_clicks = 0;
  view_->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { ++presses_heard; });
  datei_->SetOnHeaderClick([&](TObject*) { ++header_clicks; });
  SendMessageW(site_->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(header->X, header->Y));
  SendMessageW(site_->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(header->X, header->Y));
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(header_clicks, 1);
  EXPECT_EQ(presses_heard, 1);
}

}  // namespace grid_site_mouse_win_test
