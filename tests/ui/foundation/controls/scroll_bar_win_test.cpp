/*
 * Drives a real scroll bar window with mouse and scroll messages and checks its position, events,
 * hit testing, repeat timer and painted pixels. The fixture puts one bar on a visible form and
 * records its events; most input is sent straight to the bar's window, so its effects can be
 * checked as soon as the call returns. Painting is checked by comparing a captured pixel with one
 * the painter draws separately. Other tests cover refused ranges, step limits, a handler that
 * deletes the bar, and the return of GDI and user objects.
 */
#include "ui/foundation/controls/scroll_bar_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/toolkit/form.h"
#include "tests/support/gui_objects.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"
#include "ui/foundation/controls/control_scroll_bar_states.h"
#include "ui/foundation/system/lx_timer_win.h"

namespace {

LPARAM PointParam(const TPoint& point) { return MAKELPARAM(point.X, point.Y); }

TPoint Centre(const TRect& rect) { return TPoint((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2); }

// A form with one horizontal bar 200 x 17 px at (10, 10); the bar records
// every OnScroll code and the OnChange count.
class ScrollBarWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = new TForm(nullptr);
    form_->SetBounds(80, 80, 320, 240);
    bar_ = new TlxScrollBar(form_);
    bar_->SetParent(form_);
    bar_->SetBounds(10, 10, 200, 17);
    bar_->LookAndFeel().SetKind(lfFlat);
    // Both handlers write to the fixture, which outlives the bar because TearDown frees the form.
    // A test that assigns its own OnScroll stops the recording in codes_.
    bar_->OnScroll = [this](TObject*, TScrollCode code, int32_t&) { codes_.push_back(code); };
    bar_->OnChange = [this](TObject*) { ++changes_; };
    form_->Show();
    test_support::PumpMessagesUntilIdle();
  }
  void TearDown() override {
    if (form_ != nullptr)
      form_->Free();
    test_support::PumpMessagesUntilIdle();
  }

  // SendMessageW returns only after the bar has handled the message. A move during a press must
  // pass MK_LBUTTON, as real input would.
  void Send(UINT message, const TPoint& point, WPARAM keys = 0) {
    SendMessageW(bar_->Handle(), message, keys, PointParam(point));
  }
  // A sent mouse message does not move the real cursor. The repeat test moves both, so that the
  // message and the cursor position agree.
  void MoveCursorTo(const TPoint& client_point) {
    const TPoint screen = bar_->ClientToScreen(client_point);
    SetCursorPos(screen.X, screen.Y);
  }
  // The pixel the painter draws at the centre of a part when asked to draw
  // it alone, in the given state, on a bitmap the bar's size.
  COLORREF ReferencePixel(const TRect& rect, TlxScrollBarPart part, TlxButtonState state) {
    // The bitmap has the bar's size, so a part's client rectangle can be used on it without
    // shifting.
    TBitmap bitmap(bar_->Width(), bar_->Height(), pf32bit);
    TlxCanvas canvas(bitmap.Canvas());
    bar_->CurrentPainter()->PaintScrollBarPart(canvas, true, rect, part, state);
    const TPoint centre = Centre(rect);
    return GetPixel(canvas.Handle(), centre.X, centre.Y);
  }
  COLORREF ShownPixel(const TPoint& point) {
    // RDW_UPDATENOW repaints before the call returns, so the capture shows the current state.
    RedrawWindow(bar_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return test_support::WindowPixels::Capture(bar_->Handle()).At(point.X, point.Y);
  }

  TForm* form_ = nullptr;
  TlxScrollBar* bar_ = nullptr;
  std::vector<TScrollCode> codes_;
  int changes_ = 0;
};

TEST_F(ScrollBarWindowTest, PartsSitWhereTheyArePaintedAndHitTested) {
  // The arguments are minimum, maximum, position, page. TlxScrollRange below takes the page before
  // the position, so the same values appear there as {0, 100, 50, 0}.
  bar_->ApplyScrollParams(0, 100, 0, 50, true);
  const TlxScrollBarViewInfo& info = bar_->ViewInfo();
  // The arrow length follows the system setting and is limited to half of the 200 px bar. With 17
  // px arrows the track would be 166 px and the thumb 166 * 50 / 101, so 82 px.
  const int32_t arrow = std::min<int32_t>(GetSystemMetrics(SM_CYHSCROLL), 100);
  EXPECT_EQ(info.TopLeftArrowRect(), TRect(0, 0, arrow, 17));
  EXPECT_EQ(info.BottomRightArrowRect(), TRect(200 - arrow, 0, 200, 17));
  const int32_t track = 200 - 2 * arrow;
  EXPECT_EQ(info.ThumbRect().Width(), lxComputeThumbSpan({0, 100, 50, 0}, track, info.MinThumbSize(), 0).Length);

  struct HitCase {
    TRect rect;
    TlxScrollBarPart part;
  };
  // At position 0 there would be no page area before the thumb. Moving to 30 leaves room on both
  // sides, and info then gives the rectangles after the move.
  bar_->SetPosition(30);
  const HitCase hits[] = {{info.TopLeftArrowRect(), sbpLineUp},
                          {info.BottomRightArrowRect(), sbpLineDown},
                          {info.ThumbRect(), sbpThumbnail},
                          {info.PageBeforeRect(), sbpPageUp},
                          {info.PageAfterRect(), sbpPageDown}};
  for (const HitCase& hit : hits) {
    SCOPED_TRACE(static_cast<int>(hit.part));
    ASSERT_FALSE(hit.rect.IsEmpty());
    EXPECT_EQ(bar_->PartAtPoint(Centre(hit.rect)), hit.part);
    EXPECT_EQ(ShownPixel(Centre(hit.rect)), ReferencePixel(hit.rect, hit.part, lxbsNormal));
  }
  // The right edge is exclusive: x = 199 is the last column of a 200 px bar.
  EXPECT_EQ(bar_->PartAtPoint(TPoint(200, 5)), sbpNone);
  EXPECT_EQ(bar_->PartAtPoint(TPoint(-1, 5)), sbpNone);
}

TEST_F(ScrollBarWindowTest, EqualMinAndMaxPaintsOnePageAreaAndHitsOnlyArrows) {
  // With a page, an empty range leaves no thumb (without one the fixed
  // thumb sits at the track start).
  bar_->ApplyScrollParams(5, 5, 5, 1, true);
  EXPECT_FALSE(bar_->ViewInfo().HasThumb());
  const TPoint middle(100, 8);
  EXPECT_EQ(bar_->PartAtPoint(middle), sbpNone);
  EXPECT_EQ(bar_->PartAtPoint(Centre(bar_->ViewInfo().TopLeftArrowRect())), sbpLineUp);
  // The whole bar serves as the reference rectangle because its centre is exactly the tested point
  // (100, 8).
  const TRect whole(0, 0, 200, 17);
  EXPECT_EQ(ShownPixel(middle), ReferencePixel(whole, sbpPageUp, lxbsNormal));
}

TEST_F(ScrollBarWindowTest, RangeRulesAndTheRefusal) {
  bar_->SetPosition(500);
  EXPECT_EQ(bar_->Position(), 100);
  bar_->SetPosition(-7);
  EXPECT_EQ(bar_->Position(), 0);

  bar_->ApplyScrollParams(0, 100, 40, 30, true);
  const int before_changes = changes_;
  struct Refusal {
    int32_t min, max, position, page;
  };
  // The first range is upside down; the second has a page of 30 on 0..20. Both must be refused
  // before anything is stored.
  for (const Refusal& r : {Refusal{10, 5, 7, 0}, Refusal{0, 20, 10, 30}}) {
    try {
      bar_->ApplyScrollParams(r.min, r.max, r.position, r.page, true);
      ADD_FAILURE() << "accepted " << r.min << ".." << r.max << " page " << r.page;
    } catch (const EInvalidOperation& error) {
      EXPECT_EQ(std::string(error.Message()), "Eigenschaft Scrollbar außerhalb des zulässigen Bereichs");
    }
  }
  // With the page still at 30, a maximum of 20 would give the same refused combination through a
  // single setter. The checks that follow show that no value changed and no change event fired.
  EXPECT_THROW(bar_->SetMax(20), EInvalidOperation);
  EXPECT_EQ(bar_->Min(), 0);
  EXPECT_EQ(bar_->Max(), 100);
  EXPECT_EQ(bar_->Position(), 40);
  EXPECT_EQ(bar_->PageSize(), 30);
  EXPECT_EQ(changes_, before_changes);

  bar_->SetEnabled(false);
  EXPECT_FALSE(bar_->ViewInfo().HasThumb());
  // A disabled bar has no thumb, but moving its position enables it again and fires one change
  // event.
  bar_->SetPosition(41);
  EXPECT_TRUE(bar_->Enabled());
  EXPECT_TRUE(bar_->ViewInfo().HasThumb());
  EXPECT_EQ(changes_, before_changes + 1);
}

// A range below zero with a page wider than Max but narrower than the
// range is what a control's own bar receives for content that starts left
// of the origin: the pending state takes it, and so does the bar.
TEST_F(ScrollBarWindowTest, NegativeMinTakesAPageWiderThanMax) {
  // The page is the fourth value and the position the fifth. A page of 50 exceeds the maximum 10
  // but fits the distance of 110 from -100 to 10.
  TlxScrollBarState state;
  lxSetPendingScrollBarState(state, TlxScrollBarParams{-100, 10, 1, 50, -100}, true);
  ASSERT_TRUE(state.Visible);
  EXPECT_NO_THROW(bar_->ApplyScrollParams(state.Min, state.Max, state.Position, state.PageSize, true));
  EXPECT_EQ(bar_->Min(), -100);
  EXPECT_EQ(bar_->PageSize(), 50);
  EXPECT_NO_THROW(bar_->SetPageSize(110));  // the whole range: 111 values
  struct Case {
    int32_t min, max, page;
    bool refused;
  };
  // These cases refuse a page only if it exceeds both Max and Max - Min. On -100..10 the limit is
  // 110, so 111 fails; on 5..10 a page of 8 exceeds the distance 5 but not the maximum 10, so it
  // passes.
  for (const Case& c :
       {Case{-100, 10, 110, false}, Case{-100, 10, 111, true}, Case{0, 10, 11, true}, Case{5, 10, 8, false}}) {
    lxSetPendingScrollBarState(state, TlxScrollBarParams{c.min, c.max, 1, c.page, c.min}, true);
    EXPECT_EQ(TlxScrollBar::PageOutOfRange(c.min, c.max, c.page), c.refused) << c.min << ".." << c.max << " " << c.page;
    // Whatever the pending state shows as visible, the bar must accept without throwing. A state
    // that is not visible has nothing to hand over.
    if (state.Visible) {
      EXPECT_NO_THROW(bar_->ApplyScrollParams(state.Min, state.Max, state.Position, state.PageSize, true))
          << c.min << ".." << c.max << " page " << c.page;
    }
  }
}

// A step set in code is taken into 1..32767: a step past the 16-bit range
// still scrolls forward, and 0 or less still moves by one.
TEST_F(ScrollBarWindowTest, StepsSetInCodeKeepToTheirRange) {
  // Starting at 50000 leaves room for the largest step both ways, 17233 to 82767, so clamping at
  // the range ends cannot hide a wrong step.
  bar_->ApplyScrollParams(0, 100000, 50000, 10, true);
  struct StepCase {
    int32_t set;
    int32_t kept;
  };
  const StepCase cases[] = {{1, 1}, {32767, 32767}, {32768, 32767}, {40000, 32767}, {0, 1}, {-5, 1}};
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.set);
    bar_->SetSmallChange(c.set);
    bar_->SetLargeChange(c.set);
    EXPECT_EQ(bar_->SmallChange(), c.kept);
    EXPECT_EQ(bar_->LargeChange(), c.kept);
    bar_->SetPosition(50000);
    SendMessageW(bar_->Handle(), CN_HSCROLL, scLineDown, 0);
    EXPECT_EQ(bar_->Position(), 50000 + c.kept);
    bar_->SetPosition(50000);
    SendMessageW(bar_->Handle(), CN_HSCROLL, scPageUp, 0);
    EXPECT_EQ(bar_->Position(), 50000 - c.kept);
  }
}

TEST_F(ScrollBarWindowTest, ScrollCodesClampAndLetTheHandlerChoose) {
  bar_->ApplyScrollParams(0, 100, 50, 10, true);
  bar_->SetSmallChange(3);
  bar_->SetLargeChange(10);
  struct CodeCase {
    TScrollCode code;
    int32_t start;
    int32_t expected;
  };
  // 95 + 10 is clamped to 100 and 5 - 10 to 0. The upper end is Max itself and not the last page
  // start 91, so the page does not limit the position.
  const CodeCase cases[] = {{scLineUp, 50, 47}, {scLineDown, 50, 53}, {scPageUp, 5, 0},     {scPageDown, 95, 100},
                            {scTop, 50, 0},     {scBottom, 50, 100},  {scPosition, 50, 50}, {scEndScroll, 50, 50}};
  for (const CodeCase& c : cases) {
    bar_->SetPosition(c.start);
    SendMessageW(bar_->Handle(), CN_HSCROLL, c.code, 0);
    EXPECT_EQ(bar_->Position(), c.expected) << static_cast<int>(c.code);
  }
  // An unknown code changes nothing.
  bar_->SetPosition(50);
  SendMessageW(bar_->Handle(), CN_HSCROLL, 77, 0);
  EXPECT_EQ(bar_->Position(), 50);

  // The handler receives the new position by reference and its value wins, but it is clamped
  // afterwards: 1000 becomes 100 and -1000 becomes 0.
  bar_->OnScroll = [](TObject*, TScrollCode, int32_t& position) { position = 1000; };
  bar_->ApplyScrollCode(scLineDown);
  EXPECT_EQ(bar_->Position(), 100);
  bar_->OnScroll = [](TObject*, TScrollCode, int32_t& position) { position = -1000; };
  bar_->ApplyScrollCode(scLineDown);
  EXPECT_EQ(bar_->Position(), 0);
}

TEST_F(ScrollBarWindowTest, HeldArrowStepsOnceThenRepeatsWhileOverIt) {
  bar_->ApplyScrollParams(0, 100, 10, 0, true);
  const TPoint arrow = Centre(bar_->ViewInfo().BottomRightArrowRect());
  MoveCursorTo(arrow);
  Send(WM_LBUTTONDOWN, arrow, MK_LBUTTON);
  EXPECT_EQ(bar_->Position(), 11);
  EXPECT_EQ(bar_->PressedPart(), sbpLineDown);
  ASSERT_NE(bar_->RepeatTimer(), nullptr);
  EXPECT_TRUE(bar_->RepeatTimer()->Enabled());
  EXPECT_EQ(bar_->RepeatTimer()->Interval(), lxScrollBarFirstRepeatInterval);
  EXPECT_EQ(bar_->PartButtonState(sbpLineDown), lxbsPressed);
  EXPECT_EQ(ShownPixel(arrow), ReferencePixel(bar_->ViewInfo().BottomRightArrowRect(), sbpLineDown, lxbsPressed));

  // Firing the timer by hand avoids waiting for real time. The first repeat also switches from the
  // first interval to the next one.
  bar_->RepeatTimer()->FireTimer();
  EXPECT_EQ(bar_->Position(), 12);
  ASSERT_NE(bar_->RepeatTimer(), nullptr);
  EXPECT_EQ(bar_->RepeatTimer()->Interval(), lxScrollBarNextRepeatInterval);
  bar_->RepeatTimer()->FireTimer();
  EXPECT_EQ(bar_->Position(), 13);

  // Off the arrow the repeat pauses; back on it, it resumes.
  const TPoint page = Centre(bar_->ViewInfo().PageAfterRect());
  // The button stays down while the mouse leaves the arrow. The timer is gone then, so the pointer
  // has to be fetched again after each step.
  MoveCursorTo(page);
  Send(WM_MOUSEMOVE, page, MK_LBUTTON);
  EXPECT_EQ(bar_->RepeatTimer(), nullptr);
  EXPECT_EQ(bar_->PartButtonState(sbpLineDown), lxbsNormal);
  MoveCursorTo(arrow);
  Send(WM_MOUSEMOVE, arrow, MK_LBUTTON);
  ASSERT_NE(bar_->RepeatTimer(), nullptr);
  EXPECT_TRUE(bar_->RepeatTimer()->Enabled());
  EXPECT_EQ(bar_->RepeatTimer()->Interval(), lxScrollBarNextRepeatInterval) << "the repeat resumes at its pace";

  Send(WM_LBUTTONUP, arrow);
  EXPECT_EQ(bar_->RepeatTimer(), nullptr);
  EXPECT_EQ(bar_->PressedPart(), sbpNone);
  ASSERT_FALSE(codes_.empty());
  EXPECT_EQ(codes_.back(), scEndScroll);
}

TEST_F(ScrollBarWindowTest, ThumbDragFollowsAndSnapsBackFarAcross) {
  bar_->ApplyScrollParams(0, 100, 0, 10, true);
  // Kept as a copy, because the bar's own rectangle moves during the drag and this one is needed
  // to check the snap back.
  const TRect thumb = bar_->ViewInfo().ThumbRect();
  const TPoint grip = Centre(thumb);
  Send(WM_LBUTTONDOWN, grip, MK_LBUTTON);
  ASSERT_TRUE(bar_->ThumbDragging());

  Send(WM_MOUSEMOVE, TPoint(grip.X + 40, grip.Y + 100), MK_LBUTTON);  // inside the zone across
  EXPECT_EQ(bar_->ViewInfo().ThumbRect().Left, thumb.Left + 40);
  const int32_t followed = bar_->Position();
  EXPECT_GT(followed, 0);
  EXPECT_EQ(codes_.back(), scTrack);

  // The grip is at y = 8 and the zone ends 136 px below the 17 px bar, at 153. The move to 108 was
  // inside; this one to 158 is outside, so thumb and position return to where the drag began.
  Send(WM_MOUSEMOVE, TPoint(grip.X + 40, grip.Y + 150), MK_LBUTTON);
  EXPECT_EQ(bar_->Position(), 0);
  EXPECT_EQ(bar_->ViewInfo().ThumbRect(), thumb);

  Send(WM_MOUSEMOVE, TPoint(grip.X + 40, grip.Y), MK_LBUTTON);
  EXPECT_EQ(bar_->Position(), followed);

  // Clearing the list leaves only the codes of the release: the final position, then the end of
  // the scroll.
  codes_.clear();
  Send(WM_LBUTTONUP, TPoint(grip.X + 40, grip.Y));
  ASSERT_GE(codes_.size(), 2u);
  EXPECT_EQ(codes_[codes_.size() - 2], scPosition);
  EXPECT_EQ(codes_.back(), scEndScroll);
  EXPECT_EQ(bar_->Position(), followed);
}

TEST_F(ScrollBarWindowTest, UnlimitedTrackingKeepsFollowingFarAway) {
  bar_->SetUnlimitedTracking(true);
  bar_->ApplyScrollParams(0, 100, 0, 10, true);
  const TPoint grip = Centre(bar_->ViewInfo().ThumbRect());
  Send(WM_LBUTTONDOWN, grip, MK_LBUTTON);
  // y = 408 lies far beyond the normal zone, yet the thumb keeps following.
  Send(WM_MOUSEMOVE, TPoint(grip.X + 40, grip.Y + 400), MK_LBUTTON);
  EXPECT_GT(bar_->Position(), 0);
  Send(WM_LBUTTONUP, TPoint(grip.X + 40, grip.Y + 400));
  EXPECT_GT(bar_->Position(), 0);
}

TEST_F(ScrollBarWindowTest, CancelModeAndDisablingEndAPress) {
  bar_->ApplyScrollParams(0, 100, 50, 10, true);
  const TPoint page = Centre(bar_->ViewInfo().PageBeforeRect());
  Send(WM_LBUTTONDOWN, page, MK_LBUTTON);
  EXPECT_EQ(bar_->PressedPart(), sbpPageUp);
  // Losing the press this way must still report the end of the scroll, just as a release does.
  SendMessageW(bar_->Handle(), WM_CANCELMODE, 0, 0);
  EXPECT_EQ(bar_->PressedPart(), sbpNone);
  EXPECT_EQ(codes_.back(), scEndScroll);

  Send(WM_LBUTTONDOWN, Centre(bar_->ViewInfo().TopLeftArrowRect()), MK_LBUTTON);
  // Disabling the bar while an arrow is held has to drop both the press and its timer, or the bar
  // would go on scrolling while disabled.
  bar_->SetEnabled(false);
  EXPECT_EQ(bar_->PressedPart(), sbpNone);
  EXPECT_EQ(bar_->RepeatTimer(), nullptr);
  EXPECT_EQ(bar_->PartButtonState(sbpLineUp), lxbsDisabled);
}

TEST_F(ScrollBarWindowTest, VerticalKindSwapsTheSize) {
  bar_->SetKind(sbVertical);
  EXPECT_EQ(bar_->Width(), 17);
  EXPECT_EQ(bar_->Height(), 200);
  // The last page start is 91, so position 100 puts the thumb at the very end, touching the lower
  // arrow.
  bar_->ApplyScrollParams(0, 100, 100, 10, true);
  const TlxScrollBarViewInfo& info = bar_->ViewInfo();
  EXPECT_EQ(info.BottomRightArrowRect().Bottom, 200);
  EXPECT_EQ(info.ThumbRect().Bottom, info.BottomRightArrowRect().Top);
  EXPECT_EQ(bar_->PartAtPoint(Centre(info.ThumbRect())), sbpThumbnail);
}

TEST_F(ScrollBarWindowTest, HandlerFreeingTheBarEndsCleanly) {
  bar_->ApplyScrollParams(0, 100, 10, 0, true);
  // The handler is freed with the bar: nothing of it is read after the
  // delete.
  bar_->OnScroll = [this](TObject*, TScrollCode, int32_t&) { delete std::exchange(bar_, nullptr); };
  Send(WM_LBUTTONDOWN, Centre(bar_->ViewInfo().BottomRightArrowRect()), MK_LBUTTON);
  EXPECT_EQ(bar_, nullptr);
  test_support::PumpMessagesUntilIdle();
}

TEST(ScrollBarHandlesTest, GdiAndUserObjectsComeBack) {
  const auto click_and_free_bar = [] {
    auto* form = new TForm(nullptr);
    auto* bar = new TlxScrollBar(form);
    bar->SetParent(form);
    bar->SetBounds(0, 0, 150, 17);
    form->Show();
    // The point (3, 3) lies on the first arrow, so each round starts and stops a repeat.
    SendMessageW(bar->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(bar->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    test_support::PumpMessagesUntilIdle();
    form->Free();
    test_support::PumpMessagesUntilIdle();
  };
  // One round first warms up the shared resources (painter bitmaps, the
  // timer window that a click's repeat starts).
  click_and_free_bar();
  const DWORD gdi = test_support::CountGdiObjects();
  const DWORD user = test_support::CountUserObjects();
  for (int round = 0; round < 3; ++round)
    click_and_free_bar();
  // Three rounds make an object lost per round show up as a difference of three.
  EXPECT_EQ(test_support::CountGdiObjects(), gdi);
  EXPECT_EQ(test_support::CountUserObjects(), user);
}

}  // namespace
