/*
 * Runs the group box on a real form and checks its caption, child layout, keyboard and mouse
 * behaviour, painting and use of handles. Most tests build a fixture with a group box, a
 * client-aligned child inside it and a separate focused edit, change a property, pump messages
 * until idle and then read the view info or the drawn pixels. The pumping matters because layout
 * and painting are read only after the pending messages have run. The font test and the
 * handle-count test do without the fixture.
 */
#include "editors/kinds/group_box/group_box_win.h"

#include <gtest/gtest.h>

#include <memory>

#include "editors/core/edit_style_win.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/font.h"
#include "platform/toolkit/color.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/messages.h"
#include "tests/support/gui_objects.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"
#include "ui/foundation/colors/office11_colors_win.h"
#include "ui/foundation/look_and_feel/look_and_feel_win.h"

namespace group_box_win_test {

using test_support::PumpMessagesUntilIdle;

class GroupBoxFixture {
 public:
  GroupBoxFixture() {
    // The form opens at 60, 60, so a cursor in the corner of the screen hovers over none of its
    // controls.
    SetCursorPos(0, 0);
    form = new TForm(nullptr);
    form->SetBounds(60, 60, 360, 260);
    // This edit lies on the form below the group box, which ends at 130, and holds the focus, so a
    // test can tell whether the group or its child took it.
    edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 200, 80, 20);
    group = new TlxCustomGroupBox(form);
    group->SetParent(form);
    group->SetBounds(10, 10, 200, 120);
    group->SetCaption("&Optionen");
    child = new TEdit(form);
    child->SetParent(group);
    // Filling the client area makes the child's bounds show how much room the group box leaves
    // inside its caption and frame.
    child->SetAlign(alClient);
    form->Show();
    edit->SetFocus();
    PumpMessagesUntilIdle();
  }
  ~GroupBoxFixture() {
    // The form was passed to each control's constructor and is the only object freed here; the
    // controls are not deleted one by one. The pump then handles what the destruction posted.
    form->Free();
    PumpMessagesUntilIdle();
  }
  // A copy would hold the same form pointer and free it a second time.
  GroupBoxFixture(const GroupBoxFixture&) = delete;
  GroupBoxFixture& operator=(const GroupBoxFixture&) = delete;

  // Measures the caption with the group's own font, so the expected rectangles follow the fonts
  // and scaling of the machine. The text is given without its '&', which GetTextExtentPoint32W
  // would count as a character. Tests call this before they turn the caption to a side.
  TSize CaptionExtent() const {
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, group->CaptionFont().Handle());
    SIZE size{};
    const std::u16string text = u"Optionen";
    GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), &size);
    // The font belongs to the group box, so it is taken out of the DC before the DC is given back.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return TSize(size.cx, size.cy);
  }

  TForm* form = nullptr;
  TEdit* edit = nullptr;
  TlxCustomGroupBox* group = nullptr;
  TEdit* child = nullptr;
};

TEST(GroupBoxTest, SideCaptionsLoseTheirAcceleratorAndTurnTheFont) {
  GroupBoxFixture fixture;
  TlxCustomGroupBox* group = fixture.group;
  struct Case {
    TlxCaptionAlignment alignment;
    const char* text;
    int32_t orientation;
  };
  // Orientation counts tenths of a degree anticlockwise: 900 makes a left caption read upwards,
  // 2700 makes a right one read downwards.
  const Case cases[] = {
      {alTopLeft, "&Optionen", 0},      {alLeftCenter, "Optionen", 900}, {alRightTop, "Optionen", 2700},
      {alCenterCenter, "&Optionen", 0}, {alBottomRight, "&Optionen", 0},
  };
  for (const Case& c : cases) {
    group->SetAlignment(c.alignment);
    EXPECT_EQ(group->CaptionText(), c.text) << int(c.alignment);
    EXPECT_EQ(group->CaptionFont().Orientation(), c.orientation) << int(c.alignment);
  }
  // Panel mode draws every caption upright and keeps the accelerator.
  group->SetAlignment(alLeftCenter);
  // The same alignment gave "Optionen" at 900 in the table above, so what differs now comes from
  // panel mode alone.
  group->PanelStyle().SetActive(true);
  EXPECT_EQ(group->CaptionText(), "&Optionen");
  EXPECT_EQ(group->CaptionFont().Orientation(), 0);
}

// The caption's font shares its handle with every font of the same
// settings; a font that makes its next handle while announcing a change
// must not delete the shared one it lets go of.
TEST(GroupBoxTest, AFontChangedUnderAHandleAskingHandlerLeavesSharedHandlesAlive) {
  // Held by pointer so that the font can be destroyed in mid-test, while the second font still
  // uses the shared handle.
  auto changing = std::make_unique<TFont>();
  TFont* font = changing.get();
  // Asking for the handle inside OnChange creates the new one before SetHeight has returned.
  changing->OnChange = [font](TObject*) { font->Handle(); };
  // The font needs a handle before the change; otherwise SetHeight would have none to let go of.
  changing->Handle();
  changing->SetHeight(-17);
  TFont sharing;
  sharing.SetHeight(-17);
  const HFONT shared = sharing.Handle();
  // The rest of the test means something only if both fonts really share one handle, so it stops
  // here if they do not.
  ASSERT_EQ(changing->Handle(), shared);
  changing.reset();
  // GetObjectType returns 0 for a deleted handle, so OBJ_FONT shows that it outlived the first
  // font.
  EXPECT_EQ(GetObjectType(shared), static_cast<DWORD>(OBJ_FONT));
  LOGFONTW log_font{};
  // Reading the height back also shows that the handle still describes this font and not another
  // object that took over its number.
  ASSERT_NE(GetObjectW(sharing.Handle(), sizeof(log_font), &log_font), 0);
  EXPECT_EQ(log_font.lfHeight, -17);
}

TEST(GroupBoxTest, TheCaptionSitsWhereItsPositionSays) {
  GroupBoxFixture fixture;
  TlxCustomGroupBox* group = fixture.group;
  const TSize caption = fixture.CaptionExtent();
  group->SetAlignment(alTopCenter);
  PumpMessagesUntilIdle();
  EXPECT_EQ(group->GroupViewInfo().CaptionRect,
            TRect((200 - caption.cx) / 2, 0, (200 - caption.cx) / 2 + caption.cx, caption.cy));
  group->SetAlignment(alBottomRight);
  PumpMessagesUntilIdle();
  // The caption ends 8 pixels before the right edge and touches the bottom one.
  EXPECT_EQ(group->GroupViewInfo().CaptionRect, TRect(200 - 8 - caption.cx, 120 - caption.cy, 200 - 8, 120));
  group->SetAlignment(alLeftTop);
  PumpMessagesUntilIdle();
  // Turned on its side, the caption is as wide as the text is high, and one pixel longer than the
  // text: 40 x 13 gives 0, 8, 13, 49.
  EXPECT_EQ(group->GroupViewInfo().CaptionRect, TRect(0, 8, caption.cy, 9 + caption.cx));
}

TEST(GroupBoxTest, TheCaptionMovesTheFrameAndTheChildrenOnItsSideOnly) {
  GroupBoxFixture fixture;
  TlxCustomGroupBox* group = fixture.group;
  const TSize caption = fixture.CaptionExtent();
  PumpMessagesUntilIdle();
  // The caption band at the top holds the children below it.
  EXPECT_GE(fixture.child->Top(), caption.cy);
  EXPECT_LT(fixture.child->Left(), 8);
  // Kept to show below that the top band is given back once the caption moves to the left.
  const int32_t top_with_caption = fixture.child->Top();

  group->SetAlignment(alLeftCenter);
  PumpMessagesUntilIdle();
  // The band on the left is as wide as the turned text is high, hence cy and not cx.
  EXPECT_GE(fixture.child->Left(), caption.cy);
  EXPECT_LT(fixture.child->Top(), top_with_caption);

  // In the middle the caption moves nothing.
  group->SetAlignment(alCenterCenter);
  PumpMessagesUntilIdle();
  EXPECT_LT(fixture.child->Left(), 8);
  EXPECT_LT(fixture.child->Top(), 8);
}

TEST(GroupBoxTest, PanelIndentKeepsItsLeastValue) {
  GroupBoxFixture fixture;
  TlxPanelStyle& panel = fixture.group->PanelStyle();
  // The setter itself raises low values, so 0 and -7 both read back as 2, and 2 is what a later
  // Assign would copy.
  panel.SetCaptionIndent(0);
  EXPECT_EQ(panel.CaptionIndent(), 2);
  panel.SetCaptionIndent(-7);
  EXPECT_EQ(panel.CaptionIndent(), 2);
  panel.SetCaptionIndent(6);
  EXPECT_EQ(panel.CaptionIndent(), 6);
  TlxPanelStyle copy(fixture.group);
  copy.Assign(&panel);
  EXPECT_EQ(copy.CaptionIndent(), 6);
}

TEST(GroupBoxTest, AClickNeverFocusesTheGroupAndItsAcceleratorFocusesTheFirstChild) {
  GroupBoxFixture fixture;
  const TRect caption = fixture.group->GroupViewInfo().CaptionRect;
  // Two pixels inside the caption's corner, so the click lands on the group box itself and not on
  // its child.
  test_support::InputClick(fixture.group->WindowHandle(), POINT{caption.Left + 2, caption.Top + 2});
  PumpMessagesUntilIdle();
  EXPECT_EQ(GetFocus(), fixture.edit->WindowHandle());
  // The caption is "&Optionen" and the character a small 'o', so the match ignores case. A result
  // of 1 means the key was used; 0, as for 'x' below, leaves it to other controls.
  EXPECT_EQ(fixture.group->Perform(CM_DIALOGCHAR, 'o'), 1);
  EXPECT_EQ(GetFocus(), fixture.child->WindowHandle());
  EXPECT_EQ(fixture.group->Perform(CM_DIALOGCHAR, 'x'), 0);
}

TEST(GroupBoxTest, TheFrameAndTheCaptionAreDrawn) {
  GroupBoxFixture fixture;
  TlxCustomGroupBox* group = fixture.group;
  // The child would otherwise fill the client area and cover the pixels sampled below.
  fixture.child->SetAlign(alNone);
  fixture.child->SetBounds(150, 90, 20, 10);
  group->GetStyle()->SetBorderStyle(ebsSingle);
  group->GetStyle()->SetBorderColor(clRed);
  group->GetStyle()->SetColor(clWhite);
  PumpMessagesUntilIdle();
  // What the group box draws, not what the screen showed last: the screen
  // of a loaded machine may not have the group box's last paint yet.
  const test_support::WindowPixels pixels = test_support::WindowPixels::Draw(group->WindowHandle());
  const TRect frame = group->GroupViewInfo().FrameRect;
  const TRect caption = group->GroupViewInfo().CaptionRect;
  // The frame's left edge half-way down, and inside it the background.
  EXPECT_TRUE(test_support::ColorsNear(pixels.At(frame.Left, 60), RGB(255, 0, 0), 8));
  // Five pixels in is past the single border line, and at y = 60, half of 120, no caption is in
  // the way.
  EXPECT_TRUE(test_support::ColorsNear(pixels.At(frame.Left + 5, 60), RGB(255, 255, 255), 8));
  // The frame's top edge stops at the caption: some caption pixel is text.
  EXPECT_TRUE(test_support::ColorsNear(pixels.At(frame.Left + 3, frame.Top), RGB(255, 0, 0), 8));
  // Counts pixels clearly away from white; the tolerance of 60 leaves out the faint edges of
  // smoothed glyphs.
  int32_t text_pixels = 0;
  for (int32_t x = caption.Left; x < caption.Right; ++x)
    for (int32_t y = caption.Top; y < caption.Bottom; ++y)
      if (!test_support::ColorsNear(pixels.At(x, y), RGB(255, 255, 255), 60))
        ++text_pixels;
  EXPECT_GT(text_pixels, 0);
  // The frame's top line runs through the height of the caption, so red in the middle of it would
  // mean the line was drawn across the text.
  EXPECT_FALSE(test_support::ColorsNear(pixels.At((caption.Left + caption.Right) / 2, frame.Top), RGB(255, 0, 0), 8));
}

// The 3-D frame: a shadow line with a highlight line inside it, or without
// the 3-D look a window-frame line with the background inside it. The
// group box takes the look from its form.
TEST(GroupBoxTest, TheThreeDimensionalFrameFollowsTheFormsLook) {
  GroupBoxFixture fixture;
  TlxCustomGroupBox* group = fixture.group;
  fixture.child->SetAlign(alNone);
  fixture.child->SetBounds(150, 90, 20, 10);
  group->GetStyle()->SetBorderStyle(ebs3D);
  group->GetStyle()->SetColor(clWhite);
  PumpMessagesUntilIdle();
  // Draws the window anew on each call, so the same lambda serves before and after the look
  // changes. The inset counts from the frame's left edge.
  const auto frame_pixels = [group](int32_t inset) {
    const test_support::WindowPixels pixels = test_support::WindowPixels::Draw(group->WindowHandle());
    return pixels.At(group->GroupViewInfo().FrameRect.Left + inset, 60);
  };
  // The expected colours include system colours, which must be turned into real RGB values before
  // they can be compared with a pixel.
  const auto shows = [](COLORREF pixel, TColor color) {
    return test_support::ColorsNear(pixel, ColorToColorRef(color), 8);
  };
  ASSERT_TRUE(group->Ctl3D());
  EXPECT_TRUE(shows(frame_pixels(0), clBtnShadow));
  EXPECT_TRUE(shows(frame_pixels(1), clBtnHighlight));

  // Only the form is changed; the group box has to pick the new look up from it.
  fixture.form->SetCtl3D(false);
  PumpMessagesUntilIdle();
  EXPECT_FALSE(group->Ctl3D());
  EXPECT_TRUE(shows(frame_pixels(0), clWindowFrame));
  EXPECT_TRUE(shows(frame_pixels(1), clWhite));
}

// An active panel under the Office 2003 look is filled as its
// OfficeBackgroundKind says: a vertical gradient between the palette's two
// bar colours, the colour half-way between them (the default), or the
// style's colour. Outside that look, or outside panel mode, the style's
// colour fills it whatever the kind.
TEST(GroupBoxTest, AnOffice2003PanelPaintsTheBackgroundItsKindSays) {
  const TlxOffice11Palette& palette = lxOffice11Palette();
  const auto light = static_cast<TColor>(palette.BarLightColor);
  const auto dark = static_cast<TColor>(palette.BarDarkColor);
  const TColor half_way = lxMixRGB(light, dark, 50);
  // The style colour below is white. If the palette's middle colour were white too, the default
  // kind could not be told from the style colour.
  ASSERT_NE(ColorToColorRef(half_way), RGB(255, 255, 255));
  struct Case {
    const char* what;
    TlxLookAndFeelKind kind;
    bool panel;
    TlxPanelOffice11BackgroundKind background;
    TColor top;
    TColor middle;
    TColor bottom;
  };
  const Case cases[] = {
      {"the default kind", lfOffice11, true, pobkOffice11Color, half_way, half_way, half_way},
      {"a gradient", lfOffice11, true, pobkGradient, light, half_way, dark},
      {"the style colour", lfOffice11, true, pobkStyleColor, clWhite, clWhite, clWhite},
      {"another look", lfFlat, true, pobkGradient, clWhite, clWhite, clWhite},
      {"no panel", lfOffice11, false, pobkGradient, clWhite, clWhite, clWhite},
  };
  for (const Case& paint : cases) {
    SCOPED_TRACE(paint.what);
    // A new fixture for each case keeps the look, panel mode and background of one case out of the
    // next.
    GroupBoxFixture fixture;
    TlxCustomGroupBox* group = fixture.group;
    fixture.child->SetAlign(alNone);
    // The child goes to the left, 5 to 15, since the samples are taken 15 pixels before the
    // frame's right edge.
    fixture.child->SetBounds(5, 90, 10, 10);
    group->GetStyle()->SetBorderStyle(ebsNone);
    group->GetStyle()->SetColor(clWhite);
    group->GetStyle()->LookAndFeel()->SetKind(paint.kind);
    group->GetStyle()->LookAndFeel()->SetNativeStyle(false);
    group->PanelStyle().SetActive(paint.panel);
    group->PanelStyle().SetOfficeBackgroundKind(paint.background);
    PumpMessagesUntilIdle();
    const test_support::WindowPixels pixels = test_support::WindowPixels::Draw(group->WindowHandle());
    const TRect frame = group->GroupViewInfo().FrameRect;
    const int32_t x = frame.Right - 15;
    const auto shows = [](COLORREF pixel, TColor color) {
      // The samples lie just inside the top and bottom, where a gradient has already moved a
      // little from its end colours; the tolerance of 6 takes that up.
      return test_support::ColorsNear(pixel, ColorToColorRef(color), 6);
    };
    EXPECT_TRUE(shows(pixels.At(x, frame.Top + 1), paint.top)) << std::hex << pixels.At(x, frame.Top + 1);
    EXPECT_TRUE(shows(pixels.At(x, (frame.Top + frame.Bottom) / 2), paint.middle))
        << std::hex << pixels.At(x, (frame.Top + frame.Bottom) / 2);
    EXPECT_TRUE(shows(pixels.At(x, frame.Bottom - 2), paint.bottom)) << std::hex << pixels.At(x, frame.Bottom - 2);
  }
}

TEST(GroupBoxTest, ManyGroupBoxesLeaveNoHandlesBehind) {
  auto* form = new TForm(nullptr);
  form->Show();
  // The pump between making and deleting lets the box handle its messages, so handles made for
  // them are in the count. Deleting it while the form lives means its handles must go with the box
  // and not with the form.
  const auto make_and_free = [form] {
    auto* group = new TlxCustomGroupBox(form);
    group->SetParent(form);
    group->SetCaption("Seite");
    group->SetAlignment(alLeftBottom);
    PumpMessagesUntilIdle();
    delete group;
  };
  // One round before counting fills whatever is created once and then kept, so it is part of the
  // baseline and not taken for a leak.
  make_and_free();
  PumpMessagesUntilIdle();
  const DWORD gdi_before = test_support::CountGdiObjects();
  const DWORD user_before = test_support::CountUserObjects();
  for (int round = 0; round < 5; ++round)
    make_and_free();
  PumpMessagesUntilIdle();
  // Fewer handles than before are fine, since something kept may be released meanwhile; only
  // growth over the five rounds fails.
  EXPECT_LE(test_support::CountGdiObjects(), gdi_before);
  EXPECT_LE(test_support::CountUserObjects(), user_before);
  form->Free();
  PumpMessagesUntilIdle();
}

}  // namespace group_box_win_test
