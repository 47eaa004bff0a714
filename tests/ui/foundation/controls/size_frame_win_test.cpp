/*
 * Checks a hollow frame window by what Windows reports for it: the region it is cut to, the pixels
 * it paints and the GDI and user objects left after it is gone. The tests make the handle first,
 * then set the bounds, and read the region back through WindowRegion. Painting and object counts
 * are measured after the message queue has been pumped.
 */
#include "ui/foundation/controls/size_frame_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/toolkit/gdi_holders.h"
#include "tests/platform/toolkit/form_fixture.h"
#include "tests/support/gui_objects.h"
#include "tests/support/window_pixels.h"

namespace {

using form_fixture::FormPtr;
using form_fixture::Pump;

// The window's region, or an empty optional-like null handle when none.
TOwnedRegion WindowRegion(HWND window) {
  // GetWindowRgn copies into a region that must already exist, so an empty one is made first.
  // Being a copy, it can still be compared after the frame has been resized.
  TOwnedRegion region(CreateRectRgn(0, 0, 0, 0));
  if (GetWindowRgn(window, region.Get()) == ERROR)
    return TOwnedRegion();
  return region;
}

TEST(SizeFrameTest, WindowIsCutToAFrameOfTheGivenWidth) {
  FormPtr<TlxSizeFrame> frame(new TlxSizeFrame(3));
  EXPECT_FALSE(frame->AlphaBlend());
  frame->HandleNeeded();
  frame->SetFrameBounds(TRect(200, 150, 300, 210));
  EXPECT_EQ(frame->BoundsRect(), TRect(200, 150, 300, 210));

  const TOwnedRegion region = WindowRegion(frame->WindowHandle());
  ASSERT_NE(region.Get(), nullptr);
  struct Probe {
    POINT at;
    bool inside;
  };
  // The window is 100 by 60 and region points count from its top left corner. With width 3 the
  // bands are x 0 to 2 and 97 to 99, and y 0 to 2 and 57 to 59, so the paired probes straddle the
  // inner edges.
  for (const Probe& probe :
       {Probe{{0, 0}, true}, Probe{{2, 30}, true}, Probe{{3, 30}, false}, Probe{{50, 2}, true}, Probe{{50, 3}, false},
        Probe{{97, 30}, true}, Probe{{96, 30}, false}, Probe{{50, 57}, true}, Probe{{50, 56}, false},
        Probe{{99, 59}, true}, Probe{{50, 30}, false}})
    EXPECT_EQ(PtInRegion(region.Get(), probe.at.x, probe.at.y) != FALSE, probe.inside)
        << probe.at.x << "," << probe.at.y;
  EXPECT_TRUE(frame->FrameRegion().SameAsHandle(region.Get()));
}

TEST(SizeFrameTest, FrameOfTwiceTheWidthOrLessLeavesTheRegionAlone) {
  FormPtr<TlxSizeFrame> frame(new TlxSizeFrame(5));
  frame->HandleNeeded();
  frame->SetFrameBounds(TRect(10, 10, 110, 60));
  const TOwnedRegion cut = WindowRegion(frame->WindowHandle());
  ASSERT_NE(cut.Get(), nullptr);
  // For width 5 the limit is 10: these sizes are 10 wide, 10 high, and 5 by 5. The region cut for
  // 100 by 50 must survive them.
  for (const TRect& small : {TRect(10, 10, 20, 60), TRect(10, 10, 110, 20), TRect(10, 10, 15, 15)}) {
    frame->SetFrameBounds(small);
    const TOwnedRegion now = WindowRegion(frame->WindowHandle());
    ASSERT_NE(now.Get(), nullptr);
    EXPECT_TRUE(EqualRgn(now.Get(), cut.Get())) << small.Width() << " x " << small.Height();
  }
}

TEST(SizeFrameTest, PaintsTheCheckerPattern) {
  FormPtr<TlxSizeFrame> frame(new TlxSizeFrame(4));
  frame->HandleNeeded();
  frame->SetFrameBounds(TRect(120, 120, 200, 180));
  frame->Show();
  Pump();
  RedrawWindow(frame->WindowHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const auto pixels = test_support::WindowPixels::Capture(frame->WindowHandle());
  const COLORREF first = pixels.At(0, 0);
  // Either colour may start the pattern, so the corner pixel sets the phase and its neighbours are
  // compared with it.
  EXPECT_TRUE(first == RGB(0, 0, 0) || first == RGB(255, 255, 255));
  EXPECT_NE(pixels.At(1, 0), first) << "neighbours differ";
  EXPECT_NE(pixels.At(0, 1), first);
  EXPECT_EQ(pixels.At(1, 1), first);
  frame->Hide();
}

// Shows a frame and lets it go.
void ShowAndFreeAFrame() {
  FormPtr<TlxSizeFrame> frame(new TlxSizeFrame(2));
  frame->HandleNeeded();
  // Widths 100, 110, 120 and 130 make the frame resize repeatedly, so a region lost on a resize
  // would show in the GDI count.
  for (int step = 0; step < 4; ++step)
    frame->SetFrameBounds(TRect(50, 50, 150 + step * 10, 120));
  frame->Show();
  Pump();
}

TEST(SizeFrameTest, HandlesComeBack) {
  // The first frame of the process makes what every frame shares (its
  // checker pattern among them), whichever test comes first.
  ShowAndFreeAFrame();
  Pump();
  const DWORD gdi_before = test_support::CountGdiObjects();
  const DWORD user_before = test_support::CountUserObjects();
  ShowAndFreeAFrame();
  Pump();
  EXPECT_EQ(test_support::CountGdiObjects(), gdi_before);
  EXPECT_EQ(test_support::CountUserObjects(), user_before);
}

}  // namespace
