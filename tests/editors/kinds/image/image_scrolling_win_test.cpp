// The image editor's scroll bars: a picture larger than the editor, neither
// centred, stretched nor fitted proportionally, gets bars over its extent;
// the bars' arrows, the bars' tracking and the mouse wheel scroll it, and
// the editor then shows the scrolled part of the picture.

#include <gtest/gtest.h>

#include <string>

#include "editors/editors_module_win.h"
#include "editors/kinds/image/image_control_win.h"
#include "editors/kinds/image/image_module_win.h"
#include "editors/kinds/image/image_picture_value_win.h"
#include "editors/kinds/image/image_view_win.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/picture.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"
#include "ui/foundation/controls/control_scroll_bar_win.h"

namespace image_scrolling_win_test {

using test_support::PumpMessagesUntilIdle;

// Far larger than the 160 by 120 editor in both directions, so both bars are needed. The colours
// meet at x = 200 and y = 150.
constexpr int32_t kPictureWidth = 400;
constexpr int32_t kPictureHeight = 300;
// Four distinct colours let a single pixel tell which quarter of the picture has been scrolled
// into view.
const COLORREF kTopLeft = RGB(255, 0, 0);
const COLORREF kTopRight = RGB(0, 0, 255);
const COLORREF kBottomLeft = RGB(0, 128, 0);
const COLORREF kBottomRight = RGB(255, 255, 0);

// A picture of four coloured quarters, as an editor value.
std::string QuartersBytes() {
  TBitmap bitmap(kPictureWidth, kPictureHeight, pf24bit);
  TCanvas& canvas = bitmap.Canvas();
  const int32_t half_width = kPictureWidth / 2;
  const int32_t half_height = kPictureHeight / 2;
  struct Quarter {
    TRect rect;
    COLORREF color;
  };
  for (const Quarter& quarter :
       {Quarter{TRect(0, 0, half_width, half_height), kTopLeft},
        Quarter{TRect(half_width, 0, kPictureWidth, half_height), kTopRight},
        Quarter{TRect(0, half_height, half_width, kPictureHeight), kBottomLeft},
        Quarter{TRect(half_width, half_height, kPictureWidth, kPictureHeight), kBottomRight}}) {
    canvas.Brush().SetColor(static_cast<TColor>(quarter.color));
    canvas.FillRect(quarter.rect);
  }
  TPicture picture;
  picture.SetGraphic(&bitmap);
  std::string bytes;
  // The value is produced by the editor's own save function, so it has the form that SetEditValue
  // can load again.
  lxSavePictureToString(&picture, bytes);
  return bytes;
}

// A visible form with one image editor that shows the four quarters unscrolled and with both bars.
// The constructor initializes the modules before creating the controls, and the destructor frees
// the controls before finalizing the image module. Messages are pumped after each action, because
// layout and painting partly happen in posted messages.
class ScrollingImageForm {
 public:
  ScrollingImageForm() {
    lxEditorsInitialize();
    lxImageInitialize();
    // Parks the real mouse pointer outside the form, whose corner is at (60, 60), so that hovering
    // does not disturb what is drawn.
    SetCursorPos(5, 5);
    form = new TForm(nullptr);
    form->SetBounds(60, 60, 400, 300);
    image = new TlxImage(form);
    image->SetParent(form);
    image->SetBounds(10, 10, 160, 120);
    // Centring or proportional fitting would each suppress the bars, so both are switched off
    // before the picture arrives.
    image->GetProperties()->SetCenter(false);
    image->GetProperties()->SetProportional(false);
    form->Show();
    image->SetEditValue(Variant(QuartersBytes()));
    PumpMessagesUntilIdle();
  }
  ~ScrollingImageForm() {
    // Only the form is freed, because it owns the editor that was created with it.
    form->Free();
    PumpMessagesUntilIdle();
    lxImageFinalize();
  }
  // A copy would free the same form a second time.
  ScrollingImageForm(const ScrollingImageForm&) = delete;
  ScrollingImageForm& operator=(const ScrollingImageForm&) = delete;

  TPoint Offset() const { return image->ScrollOffset(); }
  // The colour shown at a point of the visible picture area.
  COLORREF PixelAt(int32_t x, int32_t y) const {
    // Painting has to be finished before the window is captured, or the pixel would show the state
    // before the last scroll. The point counts from the corner of the visible area, so the border
    // does not shift it.
    image->Repaint();
    PumpMessagesUntilIdle();
    const TRect client = image->GetClientBounds();
    return test_support::WindowPixels::Capture(image->Handle()).At(client.Left + x, client.Top + y);
  }
  // Calls the editor's scroll method with a tracking code, without moving the mouse. The position
  // is passed on unlimited, which lets tests ask for places beyond either end.
  void Track(TScrollBarKind kind, int32_t position) const {
    image->ScrollContent(kind, scTrack, position);
    PumpMessagesUntilIdle();
  }

  TForm* form;
  TlxImage* image;
};

TEST(ImageScrollingTest, ALargePictureGetsBarsOverItsExtentWithTheVisibleAreaAsPage) {
  ScrollingImageForm fixture;
  TlxImage* image = fixture.image;
  ASSERT_TRUE(image->IsHScrollBarShown());
  ASSERT_TRUE(image->IsVScrollBarShown());
  // GetClientBounds leaves out the strips taken by the bars, while ClientRect of the view info
  // still contains them. The difference must be exactly the thickness of the bars.
  const TRect visible = image->GetClientBounds();
  const TRect client = image->GetViewInfo().ClientRect;
  EXPECT_EQ(visible.Width(), client.Width() - image->VScrollBar()->Width());
  EXPECT_EQ(visible.Height(), client.Height() - image->HScrollBar()->Height());
  // Max is the last pixel index, not the size: 399 for 400 columns. With a page of P pixels the
  // furthest position is then 399 - P + 1 = 400 - P.
  EXPECT_EQ(image->HScrollBar()->Max(), kPictureWidth - 1);
  EXPECT_EQ(image->VScrollBar()->Max(), kPictureHeight - 1);
  EXPECT_EQ(image->HScrollBar()->PageSize(), visible.Width());
  EXPECT_EQ(image->VScrollBar()->PageSize(), visible.Height());
  // The bars lie inside the border, along the visible area.
  EXPECT_EQ(image->HScrollBar()->Top(), visible.Bottom);
  EXPECT_EQ(image->VScrollBar()->Left(), visible.Right);
  EXPECT_EQ(fixture.Offset(), TPoint(0, 0));
  EXPECT_EQ(fixture.PixelAt(3, 3), kTopLeft);
}

TEST(ImageScrollingTest, CentredStretchedOrSmallPicturesHaveNoBars) {
  ScrollingImageForm fixture;
  TlxImage* image = fixture.image;
  // Scrolled first, so that the zero offset expected after stretching proves a reset and not just
  // an untouched start.
  fixture.Track(sbHorizontal, 100);
  image->GetProperties()->SetStretch(true);
  PumpMessagesUntilIdle();
  EXPECT_FALSE(image->IsHScrollBarShown());
  EXPECT_FALSE(image->IsVScrollBarShown());
  EXPECT_EQ(fixture.Offset(), TPoint(0, 0)) << "a stretched picture is never scrolled";
  image->GetProperties()->SetStretch(false);
  image->GetProperties()->SetProportional(true);
  PumpMessagesUntilIdle();
  EXPECT_FALSE(image->IsHScrollBarShown()) << "a proportional picture is fitted, never scrolled";
  EXPECT_FALSE(image->IsVScrollBarShown());
  EXPECT_EQ(fixture.Offset(), TPoint(0, 0));
  // Proportional is turned off again before centring is turned on, so that only centring can be
  // what hides the bars.
  image->GetProperties()->SetProportional(false);
  image->GetProperties()->SetCenter(true);
  PumpMessagesUntilIdle();
  EXPECT_FALSE(image->IsHScrollBarShown());
  EXPECT_FALSE(image->IsVScrollBarShown());
  image->GetProperties()->SetCenter(false);
  // The 20 extra pixels each way leave room for the border, so the 400 by 300 picture fits without
  // scrolling.
  image->SetBounds(10, 10, kPictureWidth + 20, kPictureHeight + 20);
  PumpMessagesUntilIdle();
  EXPECT_FALSE(image->IsHScrollBarShown()) << "the picture fits";
  EXPECT_FALSE(image->IsVScrollBarShown());
}

TEST(ImageScrollingTest, TheBarsArrowsStepByEightPixelsAndTrackingStopsAtTheEnd) {
  ScrollingImageForm fixture;
  TlxImage* image = fixture.image;
  TlxControlScrollBar* bar = image->HScrollBar();
  // A real click on the right arrow of the horizontal bar.
  test_support::InputClick(bar->Handle(), POINT{bar->Width() - 4, bar->Height() / 2});
  PumpMessagesUntilIdle();
  // The click landed 4 pixels from the bar's right end, inside its arrow. One click moves 8 pixels
  // sideways and leaves the vertical offset alone.
  EXPECT_EQ(fixture.Offset(), TPoint(8, 0));
  EXPECT_EQ(bar->Position(), 8);

  // Far beyond the end on purpose: the editor has to limit the position itself.
  fixture.Track(sbHorizontal, 10000);
  // The page is at most the editor's 160 pixels, so this is at least 240 and lies past the colour
  // border at x = 200.
  const int32_t last = kPictureWidth - bar->PageSize();
  EXPECT_EQ(bar->Position(), last);
  EXPECT_EQ(fixture.Offset().X, last);
  // The right half of the picture fills the view now.
  EXPECT_EQ(fixture.PixelAt(3, 3), kTopRight);
  // The horizontal offset is still at its end, so scrolling down moves from the top right quarter
  // to the bottom right one.
  fixture.Track(sbVertical, 10000);
  EXPECT_EQ(fixture.Offset().Y, kPictureHeight - image->VScrollBar()->PageSize());
  EXPECT_EQ(fixture.PixelAt(3, 3), kBottomRight);
  // The picture's last column sits at the visible area's right edge.
  const TRect visible = image->GetClientBounds();
  EXPECT_EQ(fixture.PixelAt(visible.Width() - 1, visible.Height() - 1), kBottomRight);

  // A negative position stops at 0. The vertical offset stays at its end, so the bottom left
  // quarter appears.
  fixture.Track(sbHorizontal, -50);
  EXPECT_EQ(fixture.Offset().X, 0);
  EXPECT_EQ(fixture.PixelAt(3, 3), kBottomLeft);
}

TEST(ImageScrollingTest, TheWheelScrollsDownByLinesOfEightPixels) {
  ScrollingImageForm fixture;
  TlxImage* image = fixture.image;
  // The step follows the user's mouse setting, so it is read here instead of assumed. With 3 lines
  // it is 8 * 3 = 24 pixels.
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  const int32_t step = 8 * static_cast<int32_t>(lines);
  const TRect bounds = image->BoundsRect();
  POINT screen{bounds.Left + 20, bounds.Top + 20};
  // The wheel message carries screen coordinates, while BoundsRect is relative to the form, so the
  // point is converted through the form's window.
  ClientToScreen(fixture.form->Handle(), &screen);
  // The wheel movement sits in the high word as a signed 16-bit number; the cast keeps its bit
  // pattern. Negative means the wheel turned towards the user, which scrolls down.
  SendMessageW(image->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
               MAKELPARAM(screen.x, screen.y));
  PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.Offset(), TPoint(0, step));
  EXPECT_EQ(image->VScrollBar()->Position(), step);
  SendMessageW(image->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(WHEEL_DELTA)),
               MAKELPARAM(screen.x, screen.y));
  PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.Offset(), TPoint(0, 0));
}

TEST(ImageScrollingTest, ANewPictureStartsUnscrolled) {
  ScrollingImageForm fixture;
  fixture.Track(sbHorizontal, 120);
  fixture.Track(sbVertical, 60);
  // Both positions lie inside the scroll range and are not cut off. The assertion makes sure there
  // is an offset to lose before the value is replaced.
  ASSERT_EQ(fixture.Offset(), TPoint(120, 60));
  // The new value has the same bytes as the old one, so setting even an equal picture must start
  // again at the top left.
  fixture.image->SetEditValue(Variant(QuartersBytes()));
  PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.Offset(), TPoint(0, 0));
  EXPECT_EQ(fixture.image->HScrollBar()->Position(), 0);
  EXPECT_EQ(fixture.PixelAt(3, 3), kTopLeft);
}

}  // namespace image_scrolling_win_test
