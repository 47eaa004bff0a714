/*
 * Opens real popup windows and checks their defaults, size, placement, frame pixels, activation
 * and handle use. A popup is set up through its properties, then OpenPopup sizes it to its
 * children, places it by the owner rectangle and shows it; it takes the activation while the owner
 * form keeps an active caption. ClosePopup, a click on the owner form or the application's
 * deactivation hides it again. Children are laid out as if there were no frame, and CalcSize moves
 * them inwards by the border width.
 */
#include "ui/foundation/controls/popup_window_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "platform/toolkit/panel.h"
#include "tests/platform/toolkit/form_fixture.h"
#include "tests/support/gui_objects.h"
#include "tests/support/input.h"
#include "tests/support/system_colors.h"
#include "tests/support/window_pixels.h"
#include "ui/foundation/system/control_unit_win.h"

namespace {

using form_fixture::FormPtr;
using form_fixture::Pump;
using form_fixture::PumpUntil;
using test_support::WindowPixels;

FormPtr<TlxPopupWindow> MakePopup() { return FormPtr<TlxPopupWindow>(new TlxPopupWindow()); }

// The popup is both the panel's owner and its parent, and nothing here deletes the panel, so the
// returned pointer should be used only while the popup lives.
TPanel* AddChild(TlxPopupWindow& popup, const TRect& bounds) {
  auto* child = new TPanel(&popup);
  child->SetParent(&popup);
  child->SetBoundsRect(bounds);
  return child;
}

// An owner form that records the caption states it is told to show.
struct OwnerForm {
  OwnerForm() : form(form_fixture::MakeForm<TForm>(300, 200)) {
    // The handler notes the message and then passes it on to the previous procedure, so the form
    // still behaves normally. A nonzero WParam in WM_NCACTIVATE asks for an active caption. Since
    // this is captured, the object must stay where it was built.
    const auto previous = form->WindowProc;
    form->WindowProc = [this, previous](TMessage& message) {
      if (message.Msg == WM_NCACTIVATE)
        caption_states.push_back(message.WParam != 0);
      previous(message);
    };
    form->Show();
    SetForegroundWindow(form->Handle());
    Pump();
  }
  FormPtr<TForm> form;
  // Oldest first. Showing the form can already add entries, so tests clear the list before the
  // step they want to observe.
  std::vector<bool> caption_states;
};

TEST(PopupWindowTest, StartsAsAHiddenStayOnTopFormWithoutBorder) {
  FormPtr<TlxPopupWindow> popup = MakePopup();
  EXPECT_EQ(popup->Owner(), nullptr);
  EXPECT_FALSE(popup->Visible());
  EXPECT_EQ(popup->BorderStyle(), bsNone);
  EXPECT_EQ(popup->FormStyle(), fsStayOnTop);
  EXPECT_TRUE(popup->AutoSizeToChildren);
  EXPECT_EQ(popup->HorzAlignment, phaLeft);
  EXPECT_EQ(popup->VertAlignment, pvaBottom);
  EXPECT_EQ(popup->OpenDirection, podVertical);
  EXPECT_EQ(popup->FrameStyle(), pfsNone);
  EXPECT_EQ(popup->FrameLineColor, clWindowText);
  EXPECT_EQ(popup->BorderSpacing, 0);
}

TEST(PopupWindowTest, BorderWidthsAreFramePlusSpacingOnEverySide) {
  FormPtr<TlxPopupWindow> popup = MakePopup();
  popup->BorderSpacing = 3;
  struct Case {
    TlxPopupFrameStyle style;
    int32_t expected;
  };
  // The spacing of 3 is added to frame widths of 0, 1, 1 and 2.
  for (const Case& c : {Case{pfsNone, 3}, Case{pfsLine, 4}, Case{pfsEdge, 4}, Case{pfsDoubleEdge, 5}}) {
    popup->ChangeBorderStyle(c.style);
    for (int32_t side = 0; side < 4; ++side)
      EXPECT_EQ(popup->GetBorderWidth(side), c.expected) << int{c.style} << " side " << side;
    EXPECT_EQ(popup->GetBordersWidth(), 2 * c.expected);
    EXPECT_EQ(popup->GetBordersHeight(), 2 * c.expected);
  }
}

TEST(PopupWindowTest, CalcSizeFitsTheChildrenInsideTheFrame) {
  FormPtr<TlxPopupWindow> popup = MakePopup();
  popup->ChangeBorderStyle(pfsLine);
  popup->BorderSpacing = 2;
  TPanel* first = AddChild(*popup, TRect(0, 0, 50, 20));
  TPanel* second = AddChild(*popup, TRect(10, 30, 90, 50));
  popup->CalcSize();
  // The border is 1 for the line plus 2 for the spacing. The children reach furthest at 90 to the
  // right and 50 down, both set by the second one.
  EXPECT_EQ(popup->Width(), 3 + 90 + 3);
  EXPECT_EQ(popup->Height(), 3 + 50 + 3);
  EXPECT_EQ(first->BoundsRect(), TRect(3, 3, 53, 23)) << "moved inside the frame";
  EXPECT_EQ(second->BoundsRect(), TRect(13, 33, 93, 53));

  TRect client;
  popup->CalcClientRect(client);
  EXPECT_EQ(client, TRect(3, 3, 93, 53));

  // A new frame: the offsets go back first, so the next fit is exact.
  popup->ChangeBorderStyle(pfsDoubleEdge);
  // Without this step back the first child would start from 3 and end up at 3 + 4 = 7 instead of
  // 4.
  EXPECT_EQ(first->BoundsRect(), TRect(0, 0, 50, 20));
  popup->CalcSize();
  EXPECT_EQ(popup->Width(), 4 + 90 + 4);
  EXPECT_EQ(first->BoundsRect(), TRect(4, 4, 54, 24));
}

TEST(PopupWindowTest, CalcSizeLeavesTheSizeAloneWithoutChildrenOrWhenSwitchedOff) {
  FormPtr<TlxPopupWindow> popup = MakePopup();
  popup->SetBounds(0, 0, 120, 70);
  popup->ChangeBorderStyle(pfsEdge);
  // Automatic sizing is still on here, but there are no children to measure; the second half has a
  // child and switches the sizing off.
  popup->CalcSize();
  EXPECT_EQ(popup->Width(), 120);
  EXPECT_EQ(popup->Height(), 70);

  AddChild(*popup, TRect(0, 0, 10, 10));
  popup->AutoSizeToChildren = false;
  popup->CalcSize();
  EXPECT_EQ(popup->Width(), 120);
  EXPECT_EQ(popup->Height(), 70);
}

TEST(PopupWindowTest, OpensBelowTheOwnerRectangleAndTakesTheOwnersFont) {
  OwnerForm owner;
  owner.form->Font().SetSize(17);
  FormPtr<TlxPopupWindow> popup = MakePopup();
  AddChild(*popup, TRect(0, 0, 80, 40));
  popup->SetOwnerControl(owner.form.get());
  // With an owner control set, the rectangle is in that control's client coordinates, so the
  // expected position below adds the form's client origin.
  popup->OwnerRect = TRect(10, 10, 60, 30);
  popup->OpenPopup();
  Pump();

  const TPoint origin = owner.form->ClientOrigin();
  EXPECT_TRUE(popup->Visible());
  EXPECT_TRUE(IsWindowVisible(popup->Handle()));
  EXPECT_EQ(popup->Left(), origin.X + 10);
  EXPECT_EQ(popup->Top(), origin.Y + 30);
  // The size was set only on the owner form, so the popup must have taken it over by the time it
  // opened.
  EXPECT_EQ(popup->Font().Size(), 17);
  RECT window{};
  GetWindowRect(popup->Handle(), &window);
  EXPECT_EQ(window.left, origin.X + 10) << "the window itself is there";
  EXPECT_EQ(window.top, origin.Y + 30);
  EXPECT_NE(GetWindowLongPtrA(popup->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
}

TEST(PopupWindowTest, OwnerRectangleNearTheBottomOpensAboveAndStaysInsideTheWorkArea) {
  // The area is read from the real monitor, so the expected positions follow whatever resolution
  // the test runs at.
  const TRect area = lxWorkAreaAtPoint(TPoint(100, 100));
  FormPtr<TlxPopupWindow> popup = MakePopup();
  AddChild(*popup, TRect(0, 0, area.Width() + 200, 60));  // wider than the area
  // Only 10 pixels are left under this rectangle, too few for a popup 60 high, so it opens above
  // with its top at the rectangle's top minus 60.
  popup->OwnerRect = TRect(area.Left + 40, area.Bottom - 30, area.Left + 140, area.Bottom - 10);
  popup->OpenPopup();
  Pump();
  EXPECT_EQ(popup->Top(), area.Bottom - 30 - 60) << "opened above";
  EXPECT_EQ(popup->Left(), area.Left) << "too wide: at the left edge";
  popup->ClosePopup();
  EXPECT_FALSE(IsWindowVisible(popup->Handle()));
}

// Without an owner control the rectangle is in screen coordinates: an
// owner rectangle off every monitor still gives a window on the screen
// along the opening axis, and no crash.
TEST(PopupWindowTest, OwnerRectangleWithoutOwnerControlIsInScreenCoordinates) {
  FormPtr<TlxPopupWindow> popup = MakePopup();
  AddChild(*popup, TRect(0, 0, 40, 20));
  popup->OwnerRect = TRect(200, 150, 260, 170);
  popup->OpenPopup();
  EXPECT_EQ(popup->Left(), 200);
  EXPECT_EQ(popup->Top(), 170);

  popup->OwnerRect = TRect(-90000, -90000, -89000, -89990);
  // The popup is still open from the first call, so this also checks that opening again moves it
  // to the new rectangle.
  popup->OpenPopup();
  // The default placement anchors at the owner's bottom-left corner, so the same point is used to
  // find the monitor expected here.
  const TRect area = lxWorkAreaAtPoint(TPoint(-90000, -89990));
  EXPECT_EQ(popup->Left(), area.Left);
  popup->ClosePopup();
}

// Colours are kept as GetSysColor indexes and turned into values only when the pixels are
// compared, after the test has replaced the system colours.
struct FrameCase {
  TlxPopupFrameStyle style;
  // Expected colour at the outer corner pixels and one pixel inside.
  int outer_left_top;
  int outer_right_bottom;
  int inner_left_top;  // -1: the form's own colour
  int inner_right_bottom;
};

TEST(PopupWindowTest, FramePixels) {
  // Distinct system colours, so that a swapped edge shows.
  test_support::ScopedSystemColor highlight(COLOR_BTNHIGHLIGHT, RGB(250, 250, 250));
  test_support::ScopedSystemColor shadow(COLOR_BTNSHADOW, RGB(120, 120, 120));
  test_support::ScopedSystemColor light(COLOR_3DLIGHT, RGB(210, 210, 210));
  test_support::ScopedSystemColor dark(COLOR_3DDKSHADOW, RGB(30, 30, 30));
  // This differs from all four replaced colours, so a missing or extra ring of the frame is
  // visible in the pixels.
  const COLORREF background = RGB(0, 128, 255);
  for (const FrameCase& c :
       {FrameCase{pfsEdge, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, -1, -1},
        FrameCase{pfsDoubleEdge, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW}}) {
    FormPtr<TlxPopupWindow> popup = MakePopup();
    popup->SetColor(static_cast<TColor>(background));
    // With the sizing off, the 60 by 40 set below holds, which puts the last column at 59 and the
    // last row at 39.
    popup->AutoSizeToChildren = false;
    popup->SetBounds(0, 0, 60, 40);
    popup->ChangeBorderStyle(c.style);
    popup->OwnerRect = TRect(100, 100, 120, 110);
    popup->OpenPopup();
    Pump();
    // RDW_UPDATENOW paints before the call returns, so the capture cannot read a window that is
    // still waiting to be drawn.
    RedrawWindow(popup->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const WindowPixels pixels = WindowPixels::Capture(popup->Handle());
    const auto expected = [&](int element) { return element < 0 ? background : GetSysColor(element); };
    // The samples are taken midway along each side, away from the corners where the light and the
    // dark edge meet.
    EXPECT_EQ(pixels.At(0, 20), expected(c.outer_left_top)) << int{c.style};
    EXPECT_EQ(pixels.At(30, 0), expected(c.outer_left_top)) << int{c.style};
    EXPECT_EQ(pixels.At(59, 20), expected(c.outer_right_bottom)) << int{c.style};
    EXPECT_EQ(pixels.At(30, 39), expected(c.outer_right_bottom)) << int{c.style};
    // Columns 1 and 58 are the second ring. A single edge is one pixel wide and shows the
    // background there, while the double edge shows its inner pair.
    EXPECT_EQ(pixels.At(1, 20), expected(c.inner_left_top)) << int{c.style};
    EXPECT_EQ(pixels.At(58, 20), expected(c.inner_right_bottom)) << int{c.style};
    EXPECT_EQ(pixels.At(30, 20), background) << int{c.style};
  }
}

TEST(PopupWindowTest, LineFramePixelsInTheFrameLineColour) {
  FormPtr<TlxPopupWindow> popup = MakePopup();
  popup->SetColor(clWhite);
  popup->AutoSizeToChildren = false;
  popup->SetBounds(0, 0, 50, 30);
  popup->ChangeBorderStyle(pfsLine);
  popup->FrameLineColor = clRed;
  popup->OwnerRect = TRect(100, 100, 120, 110);
  popup->OpenPopup();
  Pump();
  RedrawWindow(popup->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  const WindowPixels pixels = WindowPixels::Capture(popup->Handle());
  // The line has one colour all round, so the corners can be checked too; (49, 29) is the last
  // pixel of the 50 by 30 window.
  for (const POINT at : {POINT{0, 0}, POINT{49, 0}, POINT{0, 29}, POINT{49, 29}, POINT{25, 0}, POINT{0, 15}})
    EXPECT_EQ(pixels.At(at.x, at.y), RGB(255, 0, 0)) << at.x << "," << at.y;
  // One pixel in from opposite corners the form's own colour must show, so the line is exactly one
  // pixel thick.
  EXPECT_EQ(pixels.At(1, 1), RGB(255, 255, 255));
  EXPECT_EQ(pixels.At(48, 28), RGB(255, 255, 255));
}

// A popup with one child opened under (10, 10, 100, 30) of the owner form,
// once it has taken the activation.
FormPtr<TlxPopupWindow> OpenActivePopup(OwnerForm& owner) {
  FormPtr<TlxPopupWindow> popup = MakePopup();
  AddChild(*popup, TRect(0, 0, 60, 30));
  popup->SetOwnerControl(owner.form.get());
  popup->OwnerRect = TRect(10, 10, 100, 30);
  // Cleared just before opening, so the list holds only what the opening itself causes.
  owner.caption_states.clear();
  popup->OpenPopup();
  // A failed expectation does not leave the function, so the popup is returned even if it never
  // became active.
  EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == popup->Handle(); }));
  return popup;
}

TEST(PopupWindowTest, OwnerKeepsItsActiveCaptionAndAClickOnItClosesThePopup) {
  OwnerForm owner;
  FormPtr<TlxPopupWindow> popup = OpenActivePopup(owner);
  EXPECT_EQ(popup->PreviousActiveWindow(), owner.form->Handle());
  ASSERT_FALSE(owner.caption_states.empty());
  // Only the last entry matters: the form may first be told to draw an inactive caption while the
  // activation moves to the popup.
  EXPECT_TRUE(owner.caption_states.back()) << "the owner's caption stays active";

  // A real click on the owner form, away from the popup.
  test_support::InputClick(owner.form->Handle(), POINT{250, 150});
  // The popup opened at client (10, 30) and is 60 by 30, so a click at (250, 150) misses it. The
  // closing follows from queued input, hence the wait.
  EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(popup->Handle()); }));
  EXPECT_FALSE(popup->Visible());
}

TEST(PopupWindowTest, DeactivatingTheApplicationClosesThePopupAndTheOwnersActiveCaption) {
  OwnerForm owner;
  FormPtr<TlxPopupWindow> popup = OpenActivePopup(owner);
  owner.caption_states.clear();
  // A false wParam says that the application is losing the activation. SendMessage returns only
  // after the popup has handled it, so the checks need no pumping.
  SendMessageA(popup->Handle(), WM_ACTIVATEAPP, FALSE, 0);
  EXPECT_FALSE(popup->Visible());
  ASSERT_FALSE(owner.caption_states.empty());
  EXPECT_FALSE(owner.caption_states.front()) << "the remembered form loses its active caption";
}

TEST(PopupWindowTest, VisibleChangedFollowsTheToolkitsVisibility) {
  // Visible is read inside the override, which shows that the new state is already in place when
  // the popup reports the change.
  struct CountingPopup : TlxPopupWindow {
    int changes = 0;
    bool visible_seen = false;
    void VisibleChanged() override {
      ++changes;
      visible_seen = Visible();
    }
  };
  FormPtr<CountingPopup> popup(new CountingPopup());
  popup->OwnerRect = TRect(100, 100, 120, 110);
  popup->OpenPopup();
  EXPECT_EQ(popup->changes, 1);
  EXPECT_TRUE(popup->visible_seen);
  popup->ClosePopup();
  // The count is the total since creation, so opening and closing must each report exactly once.
  EXPECT_EQ(popup->changes, 2);
  EXPECT_FALSE(popup->visible_seen);
}

TEST(PopupWindowTest, HandlesComeBack) {
  // The form lives through both counts, so its own handles cancel out.
  OwnerForm owner;
  const auto open_and_free_popup = [&owner] {
    FormPtr<TlxPopupWindow> popup = MakePopup();
    AddChild(*popup, TRect(0, 0, 60, 30));
    popup->ChangeBorderStyle(pfsDoubleEdge);
    popup->SetOwnerControl(owner.form.get());
    popup->OwnerRect = TRect(10, 10, 100, 30);
    popup->OpenPopup();
    Pump();
    popup->ClosePopup();
    // Opening the same popup again after closing it covers anything that is made afresh on each
    // opening.
    popup->OpenPopup();
    Pump();
  };
  // One round first: what the first popup makes once for all (shared
  // brushes, fonts, bitmaps) is not what a popup leaves behind.
  open_and_free_popup();
  Pump();
  const DWORD gdi_before = test_support::CountGdiObjects();
  const DWORD user_before = test_support::CountUserObjects();
  open_and_free_popup();
  // Messages still queued after the popup is freed are handled before the final counts.
  Pump();
  EXPECT_EQ(test_support::CountGdiObjects(), gdi_before);
  EXPECT_EQ(test_support::CountUserObjects(), user_before);
}

}  // namespace
