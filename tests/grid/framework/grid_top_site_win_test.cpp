// The grid places the root level's view through its top details site with
// every layout: the view's site fills the room under the level tabs when the
// root level has child levels and asks for tabs, and the whole client area
// otherwise.
#include <gtest/gtest.h>

#include <string>

#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_details_site_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/framework/grid_site_win.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "tabs/tabs.h"
#include "tests/grid/grid_test_view_win.h"
#include "tests/grid/grid_view_form_win.h"
#include "tests/platform/toolkit/form_fixture.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"

namespace grid_top_site_win_test {

using grid_test_view::TTestView;

// A view that needs more room than the grid has, so that its site takes
// all the height the details site gives it.
class TTallViewInfo : public grid_test_view::TTestViewInfo {
 public:
  static constexpr TClass kClass{"TTallViewInfo", &grid_test_view::TTestViewInfo::kClass,
                                 &ConstructInstance<TTallViewInfo>};
  const TClass* ClassType() const override { return &kClass; }
  using grid_test_view::TTestViewInfo::TTestViewInfo;

  // Asks for 100 more than is offered, whatever that is: for a maximum of 200 it wants 300. The
  // height the site ends up with is therefore set by the room available and not by the view's
  // content.
  void CalculateNaturalHeight(const TSize& max_size, int32_t& height, bool& fully_visible) override {
    height = max_size.cy + 100;
    fully_visible = false;
  }
  void CalculateNaturalWidth(int32_t /*max_width*/, int32_t& width) override { width = 50; }
};

// Differs from its base only in the view info class it names, which is how the oversized height
// gets into the layout.
class TTallView : public TTestView {
 public:
  static constexpr TClass kClass{"TTallView", &TTestView::kClass, &lxConstructGridView<TTallView>};
  const TClass* ClassType() const override { return &kClass; }
  explicit TTallView(TComponent* owner) : TTestView(owner) {}
  const TClass* GetViewInfoClass() const override { return &TTallViewInfo::kClass; }
};

// Builds a grid whose root level has two child levels, each with its own tall view. Two levels
// give the tabs something to choose between, and the tests only vary the position of the tabs and
// the frame.
class TopSiteTest : public ::testing::Test {
 public:
  void SetUp() override {
    const grid_view_form::TGridForm parts = grid_view_form::BuildGridForm({40, 40, 500, 400}, {10, 10, 400, 300});
    form_ = parts.form;
    grid_ = parts.grid;
    files_ = AddLevel("Dateien");
    printers_ = AddLevel("Drucker");
    form_->Show();
    // The tests expect this level's view and tab to be the active ones at the start, so it is
    // chosen explicitly after both levels exist.
    grid_->SetActiveLevel(files_);
    test_support::PumpMessagesUntilIdle();
  }
  // Each view is fetched before its level lets go of it, and deleted only after that, so no level
  // is left pointing at a deleted view. The form goes last because the grid and its levels must
  // still exist while this runs.
  void TearDown() override {
    for (TlxGridLevel* level : {files_, printers_}) {
      TlxCustomGridView* view = level->GridView();
      level->SetGridView(nullptr);
      delete view;
    }
    form_->Free();
    test_support::PumpMessagesUntilIdle();
  }

  TlxGridLevel* AddLevel(const std::string& caption) {
    TlxGridLevel* level = grid_view_form::ShowInNewLevel(form_, grid_, lxCreateGridView<TTallView>(form_));
    level->SetCaption(caption);
    return level;
  }

  // The tab position is an option of the root level, so it takes effect only with the layout that
  // follows. The tests fetch the site's view info after this call, when the layout has run and its
  // messages are handled.
  void Layout(TlxGridDetailTabsPosition position) {
    grid_->RootLevel()->Options().SetDetailTabsPosition(position);
    grid_->LayoutChanged();
    test_support::PumpMessagesUntilIdle();
  }

  TlxGridTopDetailsSiteViewInfo* Site() const { return grid_->ViewInfo()->DetailsSiteViewInfo(); }
  // These bounds are relative to the parent, so they can be compared directly with the client
  // bounds of the grid and its details site.
  TRect ViewSiteBounds() const { return grid_->ActiveView()->Site()->BoundsRect(); }

  TForm* form_ = nullptr;
  TlxGrid* grid_ = nullptr;
  TlxGridLevel* files_ = nullptr;
  TlxGridLevel* printers_ = nullptr;
};

TEST_F(TopSiteTest, WithoutTabsTheViewFillsTheClientArea) {
  Layout(dtpNone);
  ASSERT_NE(Site(), nullptr);
  EXPECT_FALSE(Site()->HasTabsViewInfo());
  const TRect client = grid_->GetClientBounds();
  EXPECT_EQ(Site()->Bounds(), client);
  // The view's site is inset by the frame width on all four sides: a client area of 0, 0, 400, 300
  // with a frame of 1 would leave 1, 1, 399, 299.
  const int32_t frame = Site()->GetFrameWidth();
  EXPECT_EQ(ViewSiteBounds(),
            TRect(client.Left + frame, client.Top + frame, client.Right - frame, client.Bottom - frame));
}

TEST_F(TopSiteTest, TheGridPaintsTheSitesFrameAroundTheView) {
  grid_->RootLevel()->Options().SetDetailFrameColor(static_cast<TColor>(RGB(200, 0, 0)));
  grid_->RootLevel()->Options().SetDetailFrameWidth(3);
  Layout(dtpNone);
  ASSERT_NE(Site(), nullptr);
  // The capture reads real pixels, so the new frame has to be painted first. Update forces the
  // pending paint to happen at once.
  grid_->Invalidate();
  grid_->Update();
  test_support::PumpMessagesUntilIdle();
  const TRect view = ViewSiteBounds();
  const auto pixels = test_support::WindowPixels::Capture(grid_->Handle());
  const int32_t middle_y = (view.Top + view.Bottom) / 2;
  const int32_t middle_x = (view.Left + view.Right) / 2;
  // With a frame of 3 the points run from the pixel next to the view, Left - 1, to the outermost
  // one, Left - 3. Right and Bottom lie just outside the view, so Right is already the first frame
  // pixel and Bottom + 1 the second.
  for (const TPoint& point :
       {TPoint(view.Left - 1, middle_y), TPoint(view.Left - 3, middle_y), TPoint(view.Right, middle_y),
        TPoint(middle_x, view.Top - 2), TPoint(middle_x, view.Bottom + 1)})
    EXPECT_EQ(pixels.At(point.X, point.Y), RGB(200, 0, 0)) << point.X << ", " << point.Y;
}

TEST_F(TopSiteTest, TopTabsShowTheChildLevelsAndTheViewStandsUnderThem) {
  Layout(dtpTop);
  ASSERT_NE(Site(), nullptr);
  ASSERT_TRUE(Site()->HasTabsViewInfo());
  TlxCustomGridDetailsSiteTabsViewInfo* tabs = Site()->TabsViewInfo();
  TlxGridLevelTabControl* tab_control = tabs->TabControl();
  EXPECT_EQ(tab_control->Parent(), grid_);
  EXPECT_TRUE(tab_control->Visible());
  EXPECT_EQ(tab_control->Tabs().Count(), 2);
  EXPECT_EQ(tab_control->SelectedLevel(), files_);
  EXPECT_GT(tabs->Height(), 0);
  // Together these checks say that the site's client bounds start under the tabs and that the view
  // fills them from top to bottom. The last one relies on the view wanting more height than there
  // is.
  EXPECT_EQ(ViewSiteBounds().Top, Site()->GetClientBounds().Top);
  EXPECT_GE(ViewSiteBounds().Top, tabs->Bounds().Bottom);
  EXPECT_EQ(ViewSiteBounds().Bottom, Site()->GetClientBounds().Bottom);
}

// Vertical tabs take their room from the width, so the view moves right while its top stays at the
// top of the site's client bounds.
TEST_F(TopSiteTest, LeftTabsPutTheViewRightOfThem) {
  Layout(dtpLeft);
  ASSERT_TRUE(Site()->HasTabsViewInfo());
  TlxCustomGridDetailsSiteTabsViewInfo* tabs = Site()->TabsViewInfo();
  EXPECT_TRUE(tabs->IsVertical());
  EXPECT_GE(ViewSiteBounds().Left, tabs->Bounds().Right);
  EXPECT_EQ(ViewSiteBounds().Top, Site()->GetClientBounds().Top);
}

// Keys typed through the application's loop, which turns an Alt+letter
// that no control wants into the form's accelerator.
void TypeAltKey(UINT key) {
  test_support::InputAltKey(key);
  form_fixture::Pump();
}

// Alt and a tab's marked letter, typed in the focused view, choose that
// tab; the view of the chosen level takes the focus, as the old one had it.
TEST_F(TopSiteTest, AltAndATabsMarkedLetterChooseItsLevelAndFocusItsView) {
  // The ampersand marks the letter that chooses the tab. Both captions begin with D, so the second
  // marks its u to keep the two letters distinct.
  files_->SetCaption("&Dateien");
  printers_->SetCaption("Dr&ucker");
  Layout(dtpTop);
  GetApplication();
  // Typed input goes to the foreground window's focused control, so the form and the view's site
  // must both be set up before the first key.
  SetForegroundWindow(form_->Handle());
  files_->GridView()->Site()->SetFocus();
  test_support::PumpMessagesUntilIdle();
  ASSERT_TRUE(files_->GridView()->IsFocused());

  TypeAltKey('Z');  // no tab's letter
  EXPECT_EQ(grid_->ActiveLevel(), files_);

  TypeAltKey('U');
  EXPECT_EQ(grid_->ActiveLevel(), printers_);
  EXPECT_TRUE(printers_->GridView()->IsFocused());
  // Asks Windows itself as well, so that the view's own idea of its focus and the real keyboard
  // focus are both checked.
  EXPECT_EQ(GetFocus(), printers_->GridView()->Site()->Handle());

  // This key is typed while the second view has the focus, which shows that the tab letters work
  // from there too and that the way back is open.
  TypeAltKey('D');
  EXPECT_EQ(grid_->ActiveLevel(), files_);
}

}  // namespace grid_top_site_win_test
