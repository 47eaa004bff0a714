#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/form.h"
#include "tabs/page_control_win.h"
#include "tabs/pc_painters_factory.h"
#include "tabs/pc_painters_win.h"
#include "tabs/tab.h"
#include "tabs/tab_control_win.h"
#include "tabs/tabs.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"
#include "tests/tabs/tab_form_fixture.h"
#include "ui/foundation/canvas/canvas_win.h"
#include "ui/foundation/controls/skin_support_marker.h"

namespace pc_painter_interface_win_test {

// Records what the painter reports after each tab.
class TRecordingTabControl : public TlxTabControl {
 public:
  using TlxTabControl::TlxTabControl;
  void AfterTabPainted(TlxCanvas& /*canvas*/, TlxTab& tab, const TlxPCTabPaintInfo& info) override {
    painted[tab.Index()] = info;
  }
  std::map<int32_t, TlxPCTabPaintInfo> painted;
};

class PainterInterfaceTest : public TTabFormTest<::testing::TestWithParam<int32_t>, TRecordingTabControl> {
 protected:
  void SetUp() override {
    TTabFormTest::SetUp();
    control_->SetStyle(GetParam());
    test_support::PumpMessagesUntilIdle();
  }
  void Repaint() {
    control_->painted.clear();
    Capture();
  }
};

// Every tab is reported once with where its caption went, inside the tab.
TEST_P(PainterInterfaceTest, AfterTabPaintedGetsEachTabsCaptionRect) {
  Repaint();
  ASSERT_EQ(control_->painted.size(), 3u);
  for (const auto& [index, info] : control_->painted) {
    TlxTab& tab = *control_->Tabs().GetTab(index);
    EXPECT_EQ(info.VisibleIndex, tab.VisibleIndex());
    EXPECT_FALSE(info.TextRect.IsEmpty()) << index;
    const TRect full = tab.FullRect();
    EXPECT_GE(info.TextRect.Left, full.Left) << index;
    EXPECT_LE(info.TextRect.Right, full.Right) << index;
    EXPECT_TRUE(info.ImageRect.IsEmpty()) << index;
  }
}

// Captions are measured in the font each tab is drawn with: a caption made
// bold and larger by OnDrawTabEx gets a tab wide enough for all of it (no
// ellipsis) and a taller row; a 72-point caption too, and a font of
// height 0 (the system's default size) still gets room for its caption.
class CaptionFontTest : public PainterInterfaceTest {};

TEST_P(CaptionFontTest, CaptionsAreMeasuredInTheirOwnFont) {
  control_->Tabs().Put(1,
                       "&\xC3\x9C"
                       "bersicht");
  // Rows of their own rather than scrolling: every tab stays shown; wide
  // enough for a 72-point caption.
  control_->SetMultiLine(true);
  form_->SetWidth(900);
  control_->SetWidth(860);
  Repaint();
  const int32_t plain_row = Tab(1).FullRect().Height();
  struct Case {
    const char* name;
    int32_t added_points;  // -1: height 0
    bool bold;
  };
  const Case cases[] = {
      {"4 pt larger, bold", 4, true}, {"72 pt", 72 - control_->Font().Size(), false}, {"height 0", -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFont font;
    font.Assign(&control_->Font());
    if (c.added_points >= 0) {
      font.SetSize(font.Size() + c.added_points);
    } else {
      font.SetHeight(0);
    }
    if (c.bold)
      font.SetStyle(TFontStyles{fsBold});
    control_->OnDrawTabEx = [&font](TlxCustomTabControl*, TlxTab*, TFont& tab_font) { tab_font.Assign(&font); };
    control_->RecalculateLayout();
    Repaint();
    TBitmap measure(10, 10, pf24bit);
    measure.Canvas().SetFont(font);
    const int32_t caption_width = measure.Canvas().TextWidth(
        "\xC3\x9C"
        "bersicht");
    const int32_t caption_height = measure.Canvas().TextHeight("Zg");
    ASSERT_EQ(control_->painted.count(1), 1u);
    EXPECT_GE(control_->painted[1].TextRect.Width(), caption_width);
    EXPECT_GE(Tab(1).FullRect().Height(), caption_height);
    if (c.added_points > 0) {
      EXPECT_GT(Tab(1).FullRect().Height(), plain_row);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, CaptionFontTest, ::testing::Values(1, 5, 9));

// A tab its owner draws has no laid-out content: it is reported with empty
// rectangles, not with those of the tab painted before it. (The flat band
// styles draw every tab themselves.)
class OwnerDrawReportTest : public PainterInterfaceTest {};

TEST_P(OwnerDrawReportTest, OwnerDrawnTabIsReportedWithoutContent) {
  control_->SetOwnerDraw(true);
  control_->OnDrawTab = [](TlxCustomTabControl*, TlxTab* tab, bool& default_draw) { default_draw = tab->Index() != 1; };
  Repaint();
  ASSERT_EQ(control_->painted.count(1), 1u);
  EXPECT_EQ(control_->painted[1].VisibleIndex, 1);
  EXPECT_TRUE(control_->painted[1].TextRect.IsEmpty());
  EXPECT_FALSE(control_->painted[0].TextRect.IsEmpty());
  EXPECT_FALSE(control_->painted[2].TextRect.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Styles, PainterInterfaceTest, ::testing::Values(1, 2, 3, 5, 6, 7, 8, 9, 10));
INSTANTIATE_TEST_SUITE_P(Styles, OwnerDrawReportTest, ::testing::Values(1, 2, 3, 7, 9, 10));

// Opens the clip routines of the painter to the test.
class TClipPainter : public TlxPCTabsPainter {
 public:
  using TlxPCTabsPainter::RestoreClipRegion;
  using TlxPCTabsPainter::SetClipRect;
  using TlxPCTabsPainter::TlxPCTabsPainter;
};

class PainterClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lxPCRegisterShippedPainters();
    control_ = std::make_unique<TlxTabControl>(nullptr);
    painter_ = std::make_unique<TClipPainter>(*control_, control_->PainterObject()->PainterClass());
  }
  void TearDown() override {
    painter_.reset();
    control_.reset();
    lxPCUnregisterShippedPainters();
  }

  std::unique_ptr<TlxTabControl> control_;
  std::unique_ptr<TClipPainter> painter_;
  TBitmap bitmap_{100, 100, pf32bit};
  TlxCanvas canvas_{bitmap_.Canvas()};
};

TEST_F(PainterClipTest, IntersectNarrowsTheClipUntilRestored) {
  ASSERT_TRUE(painter_->SetClipRect(canvas_, Rect(10, 10, 30, 30), true));
  EXPECT_TRUE(canvas_.IsRectVisible(Rect(15, 15, 20, 20)));
  EXPECT_FALSE(canvas_.IsRectVisible(Rect(40, 40, 50, 50)));
  painter_->RestoreClipRegion(canvas_);
  EXPECT_TRUE(canvas_.IsRectVisible(Rect(40, 40, 50, 50)));
}

// Refused rectangles change nothing and save nothing: one restore undoes
// the one clip that was set.
TEST_F(PainterClipTest, EmptyOrHiddenRectanglesAreRefused) {
  EXPECT_FALSE(painter_->SetClipRect(canvas_, Rect(20, 20, 20, 40), true));
  EXPECT_FALSE(painter_->SetClipRect(canvas_, Rect(20, 20, 20, 40), false));
  EXPECT_TRUE(canvas_.IsRectVisible(Rect(40, 40, 50, 50)));
  ASSERT_TRUE(painter_->SetClipRect(canvas_, Rect(10, 10, 30, 30), true));
  EXPECT_FALSE(painter_->SetClipRect(canvas_, Rect(50, 50, 60, 60), true));
  EXPECT_TRUE(canvas_.IsRectVisible(Rect(15, 15, 20, 20)));
  painter_->RestoreClipRegion(canvas_);
  EXPECT_TRUE(canvas_.IsRectVisible(Rect(50, 50, 60, 60)));
}

TEST_F(PainterClipTest, ReplacingSetsTheRectangleEvenOutsideTheClip) {
  ASSERT_TRUE(painter_->SetClipRect(canvas_, Rect(10, 10, 30, 30), true));
  ASSERT_TRUE(painter_->SetClipRect(canvas_, Rect(50, 50, 60, 60), false));
  EXPECT_TRUE(canvas_.IsRectVisible(Rect(52, 52, 58, 58)));
  EXPECT_FALSE(canvas_.IsRectVisible(Rect(15, 15, 20, 20)));
  painter_->RestoreClipRegion(canvas_);
  EXPECT_TRUE(canvas_.IsRectVisible(Rect(15, 15, 20, 20)));
  EXPECT_FALSE(canvas_.IsRectVisible(Rect(52, 52, 58, 58)));
  painter_->RestoreClipRegion(canvas_);
}

TEST(TabControlSkinTest, TabAndPageControlsSupportSkins) {
  TlxTabControl tabs(nullptr);
  TlxPageControl pages(nullptr);
  EXPECT_NE(Supports<IlxSkinSupportMarker>(static_cast<TObject*>(&tabs)), nullptr);
  EXPECT_NE(Supports<IlxSkinSupportMarker>(static_cast<TObject*>(&pages)), nullptr);
}

// The caption of a tab under the mouse is pure blue on the systems after
// XP (Wine reports one of them).
class HotCaptionTest : public PainterInterfaceTest {};

TEST_P(HotCaptionTest, HotCaptionIsBlueAfterXP) {
  ASSERT_FALSE(lxPCIsHotLightSystem());
  constexpr COLORREF kBlue = RGB(0, 0, 255);
  control_->SetHotTrack(true);
  const TRect second = control_->Tabs().GetTab(1)->DisplayRect();
  auto blue_in_second = [&] { return CountIn(Capture(), second, kBlue); };
  EXPECT_EQ(blue_in_second(), 0);
  const int32_t x = (second.Left + second.Right) / 2;
  const int32_t y = (second.Top + second.Bottom) / 2;
  SendMessageW(control_->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  test_support::PumpMessagesUntilIdle();
  EXPECT_GT(blue_in_second(), 0);
}

INSTANTIATE_TEST_SUITE_P(Styles, HotCaptionTest, ::testing::Values(1, 7));

// Registrations of the shipped painters are counted: they stay until the
// last one ends, and an end too many leaves the count where it was.
TEST(ShippedPaintersTest, StayRegisteredUntilTheLastRegistrationEnds) {
  ASSERT_EQ(lxPCPaintersFactoryInstance(), nullptr);
  lxPCRegisterShippedPainters();
  const int32_t shipped = lxPCPaintersFactoryInstance()->GetCount();
  lxPCRegisterShippedPainters();
  EXPECT_EQ(lxPCPaintersFactoryInstance()->GetCount(), shipped);
  lxPCUnregisterShippedPainters();
  ASSERT_NE(lxPCPaintersFactoryInstance(), nullptr);
  EXPECT_EQ(lxPCPaintersFactoryInstance()->GetCount(), shipped);
  EXPECT_TRUE(TlxTabControl(nullptr).HasPainter());
  lxPCUnregisterShippedPainters();
  EXPECT_EQ(lxPCPaintersFactoryInstance(), nullptr);
  lxPCUnregisterShippedPainters();
  lxPCRegisterShippedPainters();
  lxPCUnregisterShippedPainters();
  EXPECT_EQ(lxPCPaintersFactoryInstance(), nullptr);
}

}  // namespace pc_painter_interface_win_test
