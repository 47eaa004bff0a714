/*
 * Builds a panel with two bevels, a border, a caption and a client-aligned child, and checks it in
 * two passes: first the rectangle left for the child, then the pixels that show once the child is
 * hidden.
 */
#include "platform/toolkit/panel.h"

#include <gtest/gtest.h>

#include "platform/toolkit/form.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"

namespace {

TEST(PanelTest, BevelsCaptionAndChildrenInsideTheFrame) {
  auto* form = new TForm(nullptr);
  form->SetBounds(40, 40, 300, 200);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(10, 10, 200, 100);
  panel->SetBevelOuter(bvRaised);
  panel->SetBevelInner(bvLowered);
  panel->SetBevelWidth(2);
  panel->SetPanelBorderWidth(3);
  panel->SetCaption("Drucker");
  auto* child = new TPanel(form);
  child->SetParent(panel);
  child->SetAlign(alClient);
  child->SetBevelOuter(bvNone);
  form->Show();
  test_support::PumpMessagesUntilIdle();

  // 2 (outer) + 3 (border) + 2 (inner) on every side.
  EXPECT_EQ(panel->InnerRect(), Rect(7, 7, 193, 93));
  EXPECT_EQ(child->BoundsRect(), Rect(7, 7, 193, 93));

  // The child fills the whole inner rectangle and would cover the caption, so it has to go before
  // the capture.
  child->SetVisible(false);
  test_support::PumpMessagesUntilIdle();
  const auto pixels = test_support::WindowPixels::Capture(panel->Handle());
  // From the left edge, columns 0 and 1 are the outer bevel, 2 to 4 the border, and 5 and 6 the
  // inner bevel.
  EXPECT_EQ(pixels.At(0, 50), ColorToColorRef(clBtnHighlight));  // raised: light outside top-left
  EXPECT_EQ(pixels.At(199, 50), ColorToColorRef(clBtnShadow));
  EXPECT_EQ(pixels.At(5, 50), ColorToColorRef(clBtnShadow));  // lowered inner bevel
  EXPECT_EQ(pixels.At(3, 50), ColorToColorRef(clBtnFace));    // the border
  // One pixel off the face colour near the middle of the panel is enough, so the test does not
  // depend on the font.
  bool caption_drawn = false;
  for (int x = 60; x < 140; ++x)
    caption_drawn = caption_drawn || pixels.At(x, 50) != ColorToColorRef(clBtnFace);
  EXPECT_TRUE(caption_drawn);
  form->Free();
}

}  // namespace
