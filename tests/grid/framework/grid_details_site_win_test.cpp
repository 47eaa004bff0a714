// The grid's top details site on a real grid: which levels get tabs, the
// accelerator marks of their captions, the site's height against the room
// it has, left and top tab sizes, choosing a level by its tab.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_details_site_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/table_view/grid_master_rows_win.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/form.h"
#include "tabs/pc_painters_win.h"
#include "tabs/tab.h"
#include "ui/foundation/styles/styles_win.h"
#include "tabs/tabs.h"
#include "tests/grid/grid_test_view_win.h"
#include "tests/grid/grid_view_form_win.h"
#include "tests/support/message_pump.h"

namespace grid_details_site_win_test {

using grid_test_view::TTestView;

// A view info whose view needs `wanted_height` pixels.
class TSizedViewInfo : public grid_test_view::TTestViewInfo {
 public:
  // The class record carries the name, the parent record and a construct function. TSizedView
  // returns it from GetViewInfoClass, so the grid can make this view info for such a view.
  static constexpr TClass kClass{"TSizedViewInfo", &grid_test_view::TTestViewInfo::kClass,
                                 &ConstructInstance<TSizedViewInfo>};
  const TClass* ClassType() const override { return &kClass; }
  using grid_test_view::TTestViewInfo::TTestViewInfo;

  // Defined below TSizedView, because the body needs that class complete to read wanted_height.
  void CalculateNaturalHeight(const TSize& max_size, int32_t& height, bool& fully_visible) override;
  void CalculateNaturalWidth(int32_t /*max_width*/, int32_t& width) override { width = 50; }
};

// A view whose height the tests choose through wanted_height. They change it before the site is
// made or calculated, so that the measured height is the new one.
class TSizedView : public TTestView {
 public:
  static constexpr TClass kClass{"TSizedView", &TTestView::kClass, &lxConstructGridView<TSizedView>};
  const TClass* ClassType() const override { return &kClass; }
  explicit TSizedView(TComponent* owner) : TTestView(owner) {}
  const TClass* GetViewInfoClass() const override { return &TSizedViewInfo::kClass; }
  int32_t wanted_height = 40;
};

void TSizedViewInfo::CalculateNaturalHeight(const TSize& max_size, int32_t& height, bool& fully_visible) {
  // The cast holds because TSizedView is the class that names this view info. The height is not
  // cut to the room, only flagged: 40 in a room of 300 is fully visible, 450 is not and still
  // comes back as 450.
  height = static_cast<TSizedView*>(GridView())->wanted_height;
  fully_visible = height <= max_size.cy;
}

// The top site with the minimum width of a master row's: what it needs.
class TNarrowTopSite : public TlxGridTopDetailsSiteViewInfo {
 public:
  using TlxGridTopDetailsSiteViewInfo::TlxGridTopDetailsSiteViewInfo;
  // With a minimum of 0 the width comes from the tabs and the view alone, which lets a test
  // compare it with the tabs' width.
  int32_t GetMinWidth() override { return 0; }
};

// Builds a shown grid with three top-level levels, two with a TSizedView and one without a view,
// and makes files_ active. Most tests then make the details site they check in site_, through
// MakeSite.
class DetailsSiteTest : public ::testing::Test {
 public:
  void SetUp() override {
    const grid_view_form::TGridForm parts = grid_view_form::BuildGridForm({40, 40, 500, 400}, {10, 10, 400, 300});
    form_ = parts.form;
    grid_ = parts.grid;
    files_ = AddLevel("&Dateien", true);
    printers_ = AddLevel("Dru&cker", true);
    empty_ = AddLevel("A&&B", false);
    form_->Show();
    grid_->SetActiveLevel(files_);
    test_support::PumpMessagesUntilIdle();
  }
  void TearDown() override {
    // The site goes first, while the grid and the levels it was made from still exist.
    site_.reset();
    // The views go one by one before the form: freeing several views with
    // their form is not safe yet in the grid.
    for (TlxGridLevel* level : {files_, printers_, empty_}) {
      // empty_ has no view, and printers_ is null once a test has deleted it.
      if (level == nullptr || level->GridView() == nullptr)
        continue;
      TlxCustomGridView* view = level->GridView();
      // The level lets go of the view before the delete, so it is not left holding a freed one.
      level->SetGridView(nullptr);
      delete view;
    }
    form_->Free();
    test_support::PumpMessagesUntilIdle();
    // The switch is global and one test turns it off; without this the tests after it would see
    // literal "&" signs.
    lxGridSetShowAccelerators(true);
  }

  TlxGridLevel* AddLevel(const std::string& caption, bool with_view) {
    TlxGridLevel* level = nullptr;
    if (with_view) {
      level = grid_view_form::ShowInNewLevel(form_, grid_, lxCreateGridView<TSizedView>(form_));
    } else {
      level = new TlxGridLevel(form_);
      level->SetParentComponent(grid_);
    }
    level->SetCaption(caption);
    return level;
  }
  // Sets the position before the site is built, so the tabs are made for it. The new site is
  // complete before the assignment destroys the previous one, and references from an earlier call
  // are dead afterwards.
  TlxGridTopDetailsSiteViewInfo& MakeSite(TlxGridDetailTabsPosition position) {
    grid_->RootLevel()->Options().SetDetailTabsPosition(position);
    site_ = std::make_unique<TlxGridTopDetailsSiteViewInfo>(grid_);
    return *site_;
  }
  // Needs a site with tabs: with dtpNone TabsViewInfo() is null.
  std::vector<std::string> TabCaptions() {
    std::vector<std::string> captions;
    TlxGridLevelTabControl* tabs = site_->TabsViewInfo()->TabControl();
    for (int32_t i = 0; i < tabs->Tabs().Count(); ++i)
      captions.push_back(tabs->Tabs().GetTab(i)->Caption());
    return captions;
  }
  TSizedView* ViewOf(TlxGridLevel* level) { return static_cast<TSizedView*>(level->GridView()); }

  TForm* form_ = nullptr;
  TlxGrid* grid_ = nullptr;
  TlxGridLevel* files_ = nullptr;
  TlxGridLevel* printers_ = nullptr;
  TlxGridLevel* empty_ = nullptr;
  std::unique_ptr<TlxGridTopDetailsSiteViewInfo> site_;
};

TEST_F(DetailsSiteTest, NoTabsPositionMeansNoTabControlAndTheSiteIsTheViewAndItsFrame) {
  TlxGridTopDetailsSiteViewInfo& site = MakeSite(dtpNone);
  grid_->RootLevel()->Options().SetDetailFrameWidth(2);
  ViewOf(files_)->wanted_height = 40;
  site.Calculate(0, 0);
  EXPECT_EQ(site.TabsViewInfo(), nullptr);
  EXPECT_TRUE(site.GetFullyVisible());
  // The view's 40 pixels plus a frame of 2 above and below make 44; the client runs from 2 to 42.
  EXPECT_EQ(site.Bounds(), TRect(0, 0, grid_->GetClientBounds().Width(), 44));
  EXPECT_EQ(site.GetClientBounds(), TRect(2, 2, grid_->GetClientBounds().Width() - 2, 42));
  // The view was laid out in the client bounds.
  EXPECT_EQ(ViewOf(files_)->Site()->BoundsRect(), site.GetClientBounds());
}

TEST_F(DetailsSiteTest, TabsForEveryVisibleChildUnlessEmptyDetailsAreHidden) {
  MakeSite(dtpTop);
  // The grid's own tabs show their accelerators: the marks stay.
  EXPECT_EQ(TabCaptions(), (std::vector<std::string>{"&Dateien", "Dru&cker", "A&&B"}));
  EXPECT_EQ(site_->TabsViewInfo()->TabControl()->SelectedLevel(), files_);
  // Without tabs for empty details the level without a view has none ...
  grid_->RootLevel()->Options().SetTabsForEmptyDetails(false);
  MakeSite(dtpTop);
  EXPECT_EQ(TabCaptions(), (std::vector<std::string>{"&Dateien", "Dru&cker"}));
  // ... unless it is the active level.
  grid_->SetActiveLevel(empty_);
  MakeSite(dtpTop);
  EXPECT_EQ(TabCaptions(), (std::vector<std::string>{"&Dateien", "Dru&cker", "A&&B"}));
  EXPECT_EQ(site_->TabsViewInfo()->TabControl()->SelectedLevel(), empty_);
}

TEST_F(DetailsSiteTest, RemovingAChildLevelDeletesItsTabAtOnce) {
  MakeSite(dtpLeft);
  // The view is fetched before its level goes and deleted by hand, as deleting the level does not
  // delete its view. printers_ is nulled so that TearDown skips it.
  TlxCustomGridView* view = printers_->GridView();
  delete printers_;
  printers_ = nullptr;
  delete view;
  EXPECT_EQ(TabCaptions(), (std::vector<std::string>{"&Dateien", "A&&B"}));
  for (int32_t i = 0; i < site_->TabsViewInfo()->TabControl()->Tabs().Count(); ++i)
    EXPECT_NE(site_->TabsViewInfo()->TabControl()->LevelOfTab(i), nullptr);
}

TEST_F(DetailsSiteTest, AcceleratorMarksFollowTheModeAndTheSwitch) {
  MakeSite(dtpTop);
  TlxGridLevelTabControl* tabs = site_->TabsViewInfo()->TabControl();
  EXPECT_TRUE(site_->ShowsTabAccelerators());
  EXPECT_EQ(TabCaptions(), (std::vector<std::string>{"&Dateien", "Dru&cker", "A&&B"}));
  // Mode off: marks are taken out, a doubled mark stays one literal "&".
  site_->ChangeTabsAcceleratorMode(false);
  EXPECT_EQ(TabCaptions(), (std::vector<std::string>{"Dateien", "Drucker", "A&&B"}));
  // Switch off: every "&" shows literally.
  lxGridSetShowAccelerators(false);
  // Each "&" is doubled so that drawing shows it as a character: "A&&B" becomes "A&&&&B", which
  // appears as "A&&B".
  EXPECT_EQ(tabs->LevelDisplayText(files_), "&&Dateien");
  EXPECT_EQ(tabs->LevelDisplayText(empty_), "A&&&&B");
}

TEST_F(DetailsSiteTest, AnAcceleratorChoosesTheLevelThroughTheSite) {
  MakeSite(dtpTop);
  site_->ChangeTabsAcceleratorMode(true);
  // No caption marks x. The mark in "Dru&cker" is on a small c, so the match with 'C' ignores
  // case.
  EXPECT_FALSE(site_->ProcessDialogChar(u'x'));
  EXPECT_TRUE(site_->ProcessDialogChar(u'C'));
  EXPECT_EQ(grid_->ActiveLevel(), printers_);
  // The tab control ignores the dialog character itself.
  TlxGridLevelTabControl* tabs = site_->TabsViewInfo()->TabControl();
  // The tab control needs a parent before it can have a window handle. Calculate would have given
  // it one, but is not called here.
  tabs->SetParent(grid_);
  // d is the letter marked in "&Dateien", so a control that answered would switch back to files_.
  const LRESULT result = SendMessageW(tabs->Handle(), CM_DIALOGCHAR, 'd', 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(grid_->ActiveLevel(), printers_);
}

TEST_F(DetailsSiteTest, HeightAgainstTheRoom) {
  struct Case {
    const char* name;
    int32_t wanted;
    bool fully_visible;
  };
  const int32_t room = grid_->GetClientBounds().Height();
  for (const Case& c : {Case{"fits", 60, true}, Case{"taller than the room", room + 150, false}}) {
    SCOPED_TRACE(c.name);
    ViewOf(files_)->wanted_height = c.wanted;
    TlxGridTopDetailsSiteViewInfo& site = MakeSite(dtpTop);
    const int32_t tabs_height = site.TabsViewInfo()->Height();
    EXPECT_GT(tabs_height, 0);
    // A site that fits is as tall as view and tabs together; otherwise it is cut to the room. The
    // normal height checked below is not cut.
    EXPECT_EQ(site.GetHeight(), c.fully_visible ? c.wanted + tabs_height : room);
    EXPECT_EQ(site.GetFullyVisible(), c.fully_visible);
    EXPECT_EQ(site.GetNormalHeight(), c.fully_visible ? c.wanted + tabs_height : c.wanted + tabs_height);
  }
  // Without an active view the empty height is taken.
  grid_->SetActiveLevel(empty_);
  TlxGridTopDetailsSiteViewInfo& site = MakeSite(dtpNone);
  EXPECT_EQ(site.GetHeight(), TlxCustomGridDetailsSiteViewInfo::kEmptyHeight);
  EXPECT_TRUE(site.GetFullyVisible());
}

TEST_F(DetailsSiteTest, LeftTabsMakeTheSiteTallEnoughTopTabsWideEnough) {
  // 5 pixels is less than the tab column needs, so the tabs decide the height of the site.
  ViewOf(files_)->wanted_height = 5;
  TlxGridTopDetailsSiteViewInfo& left = MakeSite(dtpLeft);
  TlxCustomGridDetailsSiteTabsViewInfo* tabs = left.TabsViewInfo();
  EXPECT_TRUE(tabs->IsVertical());
  EXPECT_GT(tabs->Height(), 5);
  EXPECT_EQ(left.GetHeight(), tabs->Height());
  left.Calculate(0, 0);
  EXPECT_EQ(tabs->Bounds().Width(), tabs->Width());
  EXPECT_EQ(left.GetClientBounds().Left, tabs->Width());
  EXPECT_EQ(tabs->TabControl()->Parent(), grid_);

  grid_->RootLevel()->Options().SetDetailTabsPosition(dtpTop);
  // Made by hand, since MakeSite builds another class. The assignment destroys the site with the
  // left tabs, so left and tabs must not be used from here on.
  site_ = std::make_unique<TNarrowTopSite>(grid_);
  TlxCustomGridDetailsSiteTabsViewInfo* top = site_->TabsViewInfo();
  EXPECT_FALSE(top->IsVertical());
  EXPECT_GT(top->Width(), 50);
  EXPECT_EQ(site_->GetWidth(), top->Width());
  site_->Calculate(0, 0);
  EXPECT_EQ(site_->GetClientBounds().Top, top->Height());
}

TEST_F(DetailsSiteTest, ATabHitTestCarriesItsLevel) {
  TlxGridTopDetailsSiteViewInfo& site = MakeSite(dtpTop);
  site.Calculate(0, 0);
  // Search the strip for the second tab.
  TlxCustomGridHitTest* found = nullptr;
  // Goes along the middle of the strip pixel by pixel, so no tab widths have to be assumed. It
  // stops at the first match, which keeps found the last hit test asked for.
  for (int32_t x = 0; x < site.TabsViewInfo()->Width() && found == nullptr; ++x) {
    TlxCustomGridHitTest* hit_test = site.GetHitTest(TPoint(x, site.TabsViewInfo()->Height() / 2));
    auto* tab = dynamic_cast<TlxGridDetailsSiteTabHitTest*>(hit_test);
    if (tab != nullptr && tab->Level == printers_)
      found = tab;
  }
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetHitTestCode(), 50);
  EXPECT_EQ(static_cast<TlxGridDetailsSiteTabHitTest*>(found)->Owner, grid_);
}

TEST_F(DetailsSiteTest, PaintsTheFrameAroundTheClientAndFillsTheBackground) {
  TlxGridTopDetailsSiteViewInfo& site = MakeSite(dtpNone);
  grid_->RootLevel()->Options().SetDetailFrameWidth(3);
  grid_->RootLevel()->Options().SetDetailFrameColor(clRed);
  grid_->SetActiveLevel(empty_);
  site.Calculate(0, 0);
  TBitmap bitmap;
  bitmap.SetSize(site.Bounds().Width(), site.Bounds().Height());
  // Blue is neither the frame colour nor the expected background, so a pixel the site misses shows
  // up in the checks.
  bitmap.Canvas().Brush().SetColor(clBlue);
  bitmap.Canvas().FillRect(TRect(0, 0, bitmap.Width(), bitmap.Height()));
  {
    // The block ends the TlxCanvas before the pixels are read through the bitmap's own handle.
    TlxCanvas canvas(bitmap.Canvas());
    site.Paint(canvas);
  }
  HDC dc = bitmap.Canvas().Handle();
  const TRect client = site.GetClientBounds();
  EXPECT_EQ(client, TRect(3, 3, site.Bounds().Width() - 3, site.Bounds().Height() - 3));
  // Right and Bottom are the first pixels outside the client, so client.Right is the innermost
  // column of the right frame and client.Bottom + 2 the last row of the bottom one; x = 2 is the
  // last column of the left one.
  for (const auto& [x, y] :
       {std::pair{0, 0}, std::pair{2, 50}, std::pair{client.Right, 10}, std::pair{40, client.Bottom + 2}})
    EXPECT_EQ(GetPixel(dc, x, y), RGB(255, 0, 0)) << x << "," << y;
  EXPECT_EQ(GetPixel(dc, client.Left, client.Top), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(GetPixel(dc, client.Right - 1, client.Bottom - 1), GetSysColor(COLOR_BTNFACE));
}

// The window a master row's site places its tabs in, recording the mouse
// it gets.
class TMouseRecorder : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  // Entries look like "down 30,40 shift", with positions in the recorder's own coordinates.
  std::vector<std::string> events;

 protected:
  void MouseDown(TMouseButton, TShiftState shift, int32_t x, int32_t y) override {
    events.push_back("down " + std::to_string(x) + "," + std::to_string(y) + (shift.Contains(ssShift) ? " shift" : ""));
  }
  void MouseUp(TMouseButton, TShiftState, int32_t x, int32_t y) override {
    events.push_back("up " + std::to_string(x) + "," + std::to_string(y));
  }
};

// Another part (a page control of the program, say) that registers the tab
// painters and ends its registration leaves the grid's level tabs theirs.
TEST_F(DetailsSiteTest, TheLevelTabsKeepTheirPaintersWhenAnotherPartEndsItsRegistration) {
  MakeSite(dtpTop);
  lxPCRegisterShippedPainters();
  lxPCUnregisterShippedPainters();
  // A fresh site makes a new tab control after the unregistration, so the checks measure with the
  // painters left by then.
  MakeSite(dtpTop);
  EXPECT_TRUE(site_->TabsViewInfo()->TabControl()->HasPainter());
  EXPECT_GT(site_->TabsViewInfo()->Height(), 1);
  EXPECT_GT(site_->TabsViewInfo()->Width(), 1);
}

TEST_F(DetailsSiteTest, TheLevelTabsPassTheMouseOnToTheWindowUnderThem) {
  auto* recorder = new TMouseRecorder(form_);
  recorder->SetParent(form_);
  recorder->SetBounds(10, 10, 300, 200);
  grid_->RootLevel()->Options().SetDetailTabsPosition(dtpTop);
  TlxGridDetailsSiteContext context;
  // As the container, the recorder becomes the parent of the tab control and so the window that
  // gets its mouse messages.
  context.Container = recorder;
  context.ActiveLevel = files_;
  context.MaxHeight = 150;
  context.MaxWidth = 250;
  std::vector<TlxGridLevel*> chosen;
  context.OnLevelTabChanged = [&](TlxGridLevel* level, bool) { chosen.push_back(level); };
  TlxGridDetailsSiteViewInfo site(grid_->RootLevel(), context);
  // The offset 20, 30 places the tabs in the recorder and is the difference between the two
  // coordinate systems in the events below.
  site.Calculate(20, 30);
  TlxGridLevelTabControl* tabs = site.TabsViewInfo()->TabControl();
  ASSERT_EQ(tabs->Parent(), recorder);
  EXPECT_EQ(tabs->Left(), 20);
  EXPECT_EQ(tabs->Top(), 30);
  // A press on the second tab chooses it and reaches the recorder in its
  // own coordinates.
  int32_t x = 0;
  const int32_t y = site.TabsViewInfo()->Height() / 2;
  // Looks for the first x on tab 1, which belongs to printers_.
  while (x < tabs->Width() && tabs->GetVisibleTabIndexAt(x, y) != 1)
    ++x;
  ASSERT_LT(x, tabs->Width());
  // SendMessageW returns after the window procedure has run, so the events are there without
  // pumping. A press at 50, 10 in the tabs arrives as 70, 40.
  SendMessageW(tabs->Handle(), WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(x, y));
  SendMessageW(tabs->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  EXPECT_EQ(recorder->events,
            (std::vector<std::string>{"down " + std::to_string(x + 20) + "," + std::to_string(y + 30) + " shift",
                                      "up " + std::to_string(x + 20) + "," + std::to_string(y + 30)}));
  ASSERT_FALSE(chosen.empty());
  EXPECT_EQ(chosen.back(), printers_);
}

TEST_F(DetailsSiteTest, ATabStyleColourGoesToItsTabOnly) {
  TlxStyle style(form_);
  style.SetColor(clLime);
  // Leaves chosen alone for other levels, so their tabs keep the default colour.
  grid_->RootLevel()->Styles().OnGetTabStyle = [&](TlxGridLevel*, TlxGridLevel* tab_level, TlxStyle*& chosen) {
    if (tab_level == printers_)
      chosen = &style;
  };
  MakeSite(dtpTop);
  TlxTabs& tabs = site_->TabsViewInfo()->TabControl()->Tabs();
  const uint32_t untouched = tabs.GetTab(0)->Color();
  EXPECT_EQ(tabs.GetTab(1)->Color(), static_cast<uint32_t>(clLime));
  EXPECT_NE(untouched, static_cast<uint32_t>(clLime));
  EXPECT_EQ(tabs.GetTab(2)->Color(), untouched);
  // The handler refers to style on the stack, while the level's styles live until TearDown.
  grid_->RootLevel()->Styles().OnGetTabStyle = nullptr;
}

// A tab style's font, bold and 4 points larger, reaches the level tabs'
// measuring: their row grows and each tab has room for its whole caption.
TEST_F(DetailsSiteTest, ATabStyleFontSizesTheLevelTabs) {
  // The literal is split because b is a hex digit and would be read as part of the escape before
  // it.
  printers_->SetCaption(
      "&\xC3\x9C"
      "bersicht");
  MakeSite(dtpTop).Calculate(0, 0);
  const int32_t plain_height = site_->TabsViewInfo()->Height();
  site_.reset();
  TFont font;
  font.Assign(&grid_->Font());
  font.SetSize(font.Size() + 4);
  font.SetStyle(TFontStyles{fsBold});
  TlxStyle style(form_);
  style.SetFont(&font);
  grid_->RootLevel()->Styles().OnGetTabStyle = [&](TlxGridLevel*, TlxGridLevel*, TlxStyle*& chosen) {
    chosen = &style;
  };
  MakeSite(dtpTop).Calculate(0, 0);
  TlxGridLevelTabControl* tabs = site_->TabsViewInfo()->TabControl();
  EXPECT_GT(site_->TabsViewInfo()->Height(), plain_height);
  TBitmap measure(10, 10, pf24bit);
  measure.Canvas().SetFont(font);
  // The text is measured with the style's font and without the mark; the tab has to be wider
  // still.
  TlxTab* tab = tabs->Tabs().GetTab(1);
  EXPECT_GT(tab->FullRect().Width(), measure.Canvas().TextWidth("\xC3\x9C"
                                                                "bersicht"));

  grid_->RootLevel()->Styles().OnGetTabStyle = nullptr;
}

// Counts the TCountedCachedInfo objects alive, so a test can see when one is freed.
int g_live_cached_infos = 0;

class TCountedCachedInfo : public TlxCustomGridDetailsSiteViewInfoCachedInfo {
 public:
  TCountedCachedInfo() { ++g_live_cached_infos; }
  ~TCountedCachedInfo() override { --g_live_cached_infos; }
};

TEST_F(DetailsSiteTest, AMasterRowSiteHandsItsCachedInfoOnAndNeverRaisesWhenItGoes) {
  grid_->RootLevel()->Options().SetDetailTabsPosition(dtpTop);
  // Declared before the sites, so it outlives them: a site writes to it while being destroyed.
  TlxGridMasterTableViewInfoCacheItem cache_item(nullptr, 0);
  TlxGridDetailsSiteContext context;
  context.Container = grid_;
  context.ActiveLevel = files_;
  context.ActiveView = files_->GridView();
  context.MaxHeight = 200;
  context.MaxWidth = 300;
  context.CacheItem = &cache_item;
  std::vector<std::pair<TlxGridLevel*, bool>> changes;
  context.OnLevelTabChanged = [&](TlxGridLevel* level, bool focus) { changes.emplace_back(level, focus); };

  auto site = std::make_unique<TlxGridDetailsSiteViewInfo>(grid_->RootLevel(), context);
  site->Calculate(0, 0);
  site.reset();
  ASSERT_TRUE(cache_item.IsDetailsSiteCachedInfoAssigned());
  // The next site of the record takes it.
  site = std::make_unique<TlxGridDetailsSiteViewInfo>(grid_->RootLevel(), context);
  EXPECT_FALSE(cache_item.IsDetailsSiteCachedInfoAssigned());
  // Choosing a tab goes to the master row.
  site->TabsViewInfo()->TabControl()->SetTabIndex(1);
  // One change in all: making and calculating the sites raised none.
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].first, printers_);
  // A stale object left in the item: the going site frees it and stores
  // its own, without raising from its destructor.
  cache_item.StoreDetailsSiteCachedInfo(std::make_unique<TCountedCachedInfo>());
  EXPECT_EQ(g_live_cached_infos, 1);
  EXPECT_NO_THROW(site.reset());
  EXPECT_EQ(g_live_cached_infos, 0);
  EXPECT_TRUE(cache_item.IsDetailsSiteCachedInfoAssigned());
  // TakeDetailsSiteCachedInfo gives up ownership, so this check also empties the item, and the
  // last check of the test depends on that. The failed cast shows that the stored info is not the
  // stale one.
  EXPECT_EQ(dynamic_cast<TCountedCachedInfo*>(cache_item.TakeDetailsSiteCachedInfo().get()), nullptr);
  // A site of an internal calculation leaves the item alone.
  context.Internal = true;
  site = std::make_unique<TlxGridDetailsSiteViewInfo>(grid_->RootLevel(), context);
  site.reset();
  EXPECT_FALSE(cache_item.IsDetailsSiteCachedInfoAssigned());
}

}  // namespace grid_details_site_win_test
