/*
 * Checks a container control as a live window on a shown form: its geometry, window region,
 * colours, hot, focused and disabled states, and what it passes on to its inner control. The tests
 * build a fixture, change a style or send a Windows message, then read ViewInfo(), a window region
 * or pixels. SendMessageW returns once the message is handled, so its results can be read at once,
 * while a change of focus is followed by a message pump before it is read. The fixture obtains the
 * default style controller before it creates controls and frees it after they are gone.
 */
#include "editors/container/container_win.h"

#include <gtest/gtest.h>

#include "editors/core/edit_style_win.h"
#include "editors/core/edit_paint_utils_win.h"
#include "platform/toolkit/drag.h"
#include "platform/toolkit/form.h"
#include "tests/support/window_pixels.h"
#include "tests/support/message_pump.h"
#include "tests/ui/foundation/painters/painter_test_support_win.h"
#include "tests/support/broken_invariants.h"

namespace {

// Packs client coordinates the way mouse messages carry them, x in the low word and y in the high
// one; only the low 16 bits of each survive.
LPARAM PointParam(int32_t x, int32_t y) { return MAKELPARAM(x, y); }

// A form with one container of 120 x 40 at (10, 10).
class ContainerFixture {
 public:
  // The form is shown before SetFocus because a hidden window cannot take the focus, and the final
  // pump lets the messages of both steps run before a test looks at anything.
  ContainerFixture() {
    lxGetDefaultEditStyleController();
    form = new TForm(nullptr);
    form->SetBounds(80, 80, 300, 200);
    container = new TlxContainer(form);
    container->SetParent(form);
    container->SetBounds(10, 10, 120, 40);
    // Another control holds the focus, so the container starts unfocused.
    other = new TlxControl(form);
    other->SetParent(form);
    other->SetBounds(10, 100, 50, 20);
    form->Show();
    other->SetFocus();
    test_support::PumpMessagesUntilIdle();
  }
  // The form owns both controls, so freeing it destroys them too. The pump handles what their
  // destruction left in the queue before the style controller goes.
  ~ContainerFixture() {
    form->Free();
    test_support::PumpMessagesUntilIdle();
    lxFreeDefaultEditStyleController();
  }
  // The destructor frees the form, so a copy would free it a second time.
  ContainerFixture(const ContainerFixture&) = delete;
  ContainerFixture& operator=(const ContainerFixture&) = delete;

  TForm* form;
  TlxContainer* container;
  TlxControl* other;
};

TEST(ContainerTest, TheDefaultTransparentBorderLiesTwoPixelsInside) {
  ContainerFixture fixture;
  fixture.container->RefreshViewNow();
  EXPECT_EQ(fixture.container->ViewInfo().Bounds, TRect(0, 0, 120, 40));
  // Two pixels go on each side: 120 - 2 = 118 and 40 - 2 = 38.
  EXPECT_EQ(fixture.container->ViewInfo().BorderRect, TRect(2, 2, 118, 38));
  EXPECT_EQ(fixture.container->ViewInfo().ClientRect, TRect(2, 2, 118, 38));
  // With the transparent border on, the style does not move the border rectangle. ViewInfo() is
  // read straight after the setter, so a style change has to reach it without RefreshViewNow.
  for (TlxContainerBorderStyle style : {cbsNone, cbsSingle, cbs3D}) {
    fixture.container->GetStyle()->SetBorderStyle(style);
    EXPECT_EQ(fixture.container->ViewInfo().BorderRect, TRect(2, 2, 118, 38)) << int(style);
  }
}

TEST(ContainerTest, MissingEdgesLetTheBorderTouchTheSide) {
  ContainerFixture fixture;
  TlxContainerStyle* style = fixture.container->GetStyle();
  style->SetTransparentBorder(false);
  style->SetBorderStyle(cbs3D);
  style->SetEdges({bLeft, bTop});
  // The 3D border takes two pixels only at the edges that are present: left and top start at 2,
  // while right and bottom stay at the full 120 and 40.
  EXPECT_EQ(fixture.container->ViewInfo().BorderRect, TRect(2, 2, 120, 40));
  EXPECT_EQ(fixture.container->GetFrameRegionBounds(), TRect(0, 0, 120, 40));
}

TEST(ContainerTest, AShadowAddsItsMovedCopyToTheWindowRegion) {
  ContainerFixture fixture;
  fixture.container->GetStyle()->SetShadow(true);
  fixture.container->RefreshViewNow();
  // The shadow costs three more pixels at the right and bottom: 118 - 3 = 115 and 38 - 3 = 35.
  EXPECT_EQ(fixture.container->ViewInfo().BorderRect, TRect(2, 2, 115, 35));
  // GetWindowRgn copies into a region that must already exist. ERROR would mean that the window
  // has no region at all, and the copy belongs to the test, which deletes it.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(fixture.container->Handle(), region), ERROR);
  EXPECT_TRUE(PtInRegion(region, 5, 5));
  EXPECT_TRUE(PtInRegion(region, 117, 37));  // the shadow
  // The region joins the frame and the same shape moved right and down, so the two corners that
  // neither of them covers are cut out of the window.
  EXPECT_FALSE(PtInRegion(region, 118, 1));  // top-right corner
  EXPECT_FALSE(PtInRegion(region, 1, 38));   // bottom-left corner
  DeleteObject(region);

  // Without the shadow the frame covers the whole control.
  fixture.container->GetStyle()->SetShadow(false);
  // No RefreshViewNow comes before this: turning the shadow off must by itself have replaced the
  // window region.
  region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(fixture.container->Handle(), region), ERROR);
  EXPECT_TRUE(PtInRegion(region, 118, 1));
  EXPECT_TRUE(PtInRegion(region, 1, 38));
  DeleteObject(region);
}

TEST(ContainerTest, HotTrackingFollowsTheMouseUnlessAKeyIsHeld) {
  ContainerFixture fixture;
  const HWND window = fixture.container->Handle();
  // The hot bit is masked out of the state, so other state bits do not matter here; the style is
  // compared by address, which shows which style object is in use.
  SendMessageW(window, WM_MOUSEMOVE, 0, PointParam(20, 20));
  EXPECT_EQ(fixture.container->ViewInfo().ContainerState & kLxContainerStateHot, kLxContainerStateHot);
  EXPECT_EQ(fixture.container->GetCurrentStyle(), fixture.container->GetStyleHot());

  // The key state travels in wParam. The pointer is still inside, yet a held Shift ends the hot
  // state.
  SendMessageW(window, WM_MOUSEMOVE, MK_SHIFT, PointParam(21, 20));
  EXPECT_EQ(fixture.container->ViewInfo().ContainerState & kLxContainerStateHot, 0);
  EXPECT_EQ(fixture.container->GetCurrentStyle(), fixture.container->GetStyle());

  // This move without a key makes the container eligible for the hot style again, so the last
  // check depends on HotTrack alone.
  SendMessageW(window, WM_MOUSEMOVE, 0, PointParam(22, 20));
  fixture.container->GetStyle()->SetHotTrack(false);
  SendMessageW(window, WM_MOUSEMOVE, 0, PointParam(23, 20));
  EXPECT_EQ(fixture.container->GetCurrentStyle(), fixture.container->GetStyle());
}

TEST(ContainerTest, UltraFlatBordersAreHighlightedWhileFocused) {
  // Declared before the fixture, so it is destroyed after it and covers the whole life of the
  // container.
  painter_test::DistinctSystemColors colors;
  ContainerFixture fixture;
  fixture.container->GetStyle()->SetBorderStyle(cbsUltraFlat);
  fixture.container->RefreshViewNow();
  // The surface has the container's size, so surface coordinates equal client coordinates.
  painter_test::Surface surface(120, 40);
  fixture.container->ViewInfo().Draw(surface.canvas());
  EXPECT_EQ(fixture.container->ViewInfo().BorderWidth, 1);
  // Along row 20, column 0 lies outside the border line, column 1 is the line itself, one pixel
  // wide, and column 10 is the interior.
  EXPECT_EQ(surface.At(1, 20), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(surface.At(0, 20), RGB(255, 255, 255));
  EXPECT_EQ(surface.At(10, 20), GetSysColor(COLOR_WINDOW));

  fixture.container->SetFocus();
  test_support::PumpMessagesUntilIdle();
  ASSERT_TRUE(fixture.container->IsFocusWithin());
  // The view is calculated again after the focus change, so the second Draw, onto the same
  // surface, uses the focused style.
  fixture.container->RefreshViewNow();
  EXPECT_EQ(fixture.container->GetCurrentStyle(), fixture.container->GetStyleFocused());
  fixture.container->ViewInfo().Draw(surface.canvas());
  EXPECT_EQ(surface.At(1, 20), GetSysColor(COLOR_HIGHLIGHT));
  // The bottom line mirrors the left one: the last row is 39, one pixel stays outside the line, so
  // it lies in row 38.
  EXPECT_EQ(surface.At(60, 38), GetSysColor(COLOR_HIGHLIGHT));
}

// The Office 2003 border takes its own palette's highlight, the ultra-flat
// one the selection colour; unfocused both are the button shadow. (Without
// an Office 2003 scheme the palette's highlight is the selection colour's
// value, so the border colour is also checked as the value it was given.)
TEST(ContainerTest, HighlightedBordersTakeTheColourOfTheirLook) {
  painter_test::DistinctSystemColors colors;
  struct Case {
    TlxContainerBorderStyle style;
    TColor highlight;
  };
  for (const Case& c : {Case{cbsUltraFlat, clHighlight}, Case{cbsOffice11, lxGetHighlightBorderColor(true)}}) {
    SCOPED_TRACE(static_cast<int>(c.style));
    // A new fixture for each case starts unfocused again, which the first pixel check relies on.
    ContainerFixture fixture;
    fixture.container->GetStyle()->SetBorderStyle(c.style);
    fixture.container->RefreshViewNow();
    test_support::PumpMessagesUntilIdle();
    // These pixels come from the window after its messages ran, so the container's own painting is
    // tested and not just a direct call of Draw.
    EXPECT_EQ(test_support::WindowPixels::Capture(fixture.container->Handle()).At(1, 20), GetSysColor(COLOR_BTNSHADOW));

    fixture.container->SetFocus();
    test_support::PumpMessagesUntilIdle();
    ASSERT_TRUE(fixture.container->IsFocusWithin());
    EXPECT_EQ(fixture.container->ViewInfo().BorderColor, c.highlight);
    const test_support::WindowPixels focused = test_support::WindowPixels::Capture(fixture.container->Handle());
    // The case holds a TColor, which may name a system colour; it is turned into a plain RGB value
    // before it is compared with a pixel.
    EXPECT_EQ(focused.At(1, 20), ColorToColorRef(c.highlight));
    EXPECT_EQ(focused.At(60, 38), ColorToColorRef(c.highlight));
  }
}

TEST(ContainerTest, ADisabledContainerTakesTheDisabledStyle) {
  ContainerFixture fixture;
  fixture.container->SetEnabled(false);
  // The state is compared whole, without a mask: disabled must be the only bit set, and enabling
  // must bring it back to exactly normal.
  EXPECT_EQ(fixture.container->ViewInfo().ContainerState, kLxContainerStateDisabled);
  EXPECT_EQ(fixture.container->GetCurrentStyle(), fixture.container->GetStyleDisabled());
  EXPECT_EQ(fixture.container->ViewInfo().BackgroundColor, clBtnFace);
  fixture.container->SetEnabled(true);
  EXPECT_EQ(fixture.container->ViewInfo().ContainerState, kLxContainerStateNormal);
}

TEST(ContainerTest, ControlColourAndStyleColourFollowEachOtherWithoutLooping) {
  ContainerFixture fixture;
  // Each side writes to the other, so a setter that always passed the value on would recurse
  // without end. Both directions are tried, and setting the control's colour must also mark the
  // style's colour as assigned.
  fixture.container->SetColor(clYellow);
  EXPECT_TRUE(fixture.container->GetStyle()->AssignedValues().Contains(csvColor));
  EXPECT_EQ(fixture.container->GetStyle()->GetColor(), clYellow);
  fixture.container->GetStyle()->SetColor(clAqua);
  EXPECT_EQ(fixture.container->Color(), clAqua);
  EXPECT_EQ(fixture.container->ViewInfo().BackgroundColor, clAqua);
}

TEST(ContainerTest, AnInnerControlFillsTheClientAreaAndTakesTheFocus) {
  ContainerFixture fixture;
  auto* inner = new TlxControl(fixture.container);
  inner->SetParent(fixture.container);
  // Becoming the inner control is enough to size it to the client rectangle and give it the
  // container's background colour; the test sets neither.
  fixture.container->SetInnerControl(inner);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(inner->BoundsRect(), TRect(2, 2, 118, 38));
  EXPECT_EQ(inner->Color(), fixture.container->ViewInfo().BackgroundColor);

  // The message is sent to the container itself, which must hand the focus on. It still counts as
  // focused, because IsFocusWithin includes the inner control.
  SendMessageW(fixture.container->Handle(), WM_SETFOCUS, 0, 0);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(GetFocus(), inner->Handle());
  EXPECT_TRUE(fixture.container->IsFocusWithin());

  // The inner control goes first here, so the container must drop its pointer; otherwise it would
  // keep the address of a deleted object.
  delete inner;
  EXPECT_EQ(fixture.container->InnerControl(), nullptr);
}

// The drag settings and the cursor set on a container hold for its inner
// control as well.
TEST(ContainerTest, DragSettingsAndTheCursorReachTheInnerControl) {
  ContainerFixture fixture;
  TlxContainer* container = fixture.container;
  auto* inner = new TlxControl(container);
  inner->SetParent(container);
  container->SetInnerControl(inner);
  container->SetDragKind(dkDock);
  container->SetDragMode(dmAutomatic);
  container->SetDragCursor(crHandPoint);
  container->SetCursor(crIBeam);
  // The values were set on the container only, so those read from the inner control must have been
  // passed on.
  for (const TControl* control : {static_cast<TControl*>(container), static_cast<TControl*>(inner)}) {
    EXPECT_EQ(control->DragKind(), dkDock);
    EXPECT_EQ(control->DragMode(), dmAutomatic);
    EXPECT_EQ(control->DragCursor(), crHandPoint);
    EXPECT_EQ(control->Cursor(), crIBeam);
  }
  container->SetDragMode(dmManual);
  EXPECT_EQ(inner->DragMode(), dmManual);

  // Once detached, the inner control keeps the last values it was given: the container moves to
  // dkDrag while the inner control stays at dkDock.
  container->SetInnerControl(nullptr);
  container->SetDragKind(dkDrag);
  EXPECT_EQ(container->DragKind(), dkDrag) << "no inner control is needed";
  EXPECT_EQ(inner->DragKind(), dkDock);
}

// FakeStyleController reads through to the normal style's controller and
// is never written, nor changed by writing it.
TEST(ContainerTest, TheFakeStyleControllerReadsTheNormalStylesController) {
  ContainerFixture fixture;
  TlxContainer* container = fixture.container;
  // The form owns both controllers and releases them with the fixture.
  auto* controller = new TlxStyleController(fixture.form);
  auto* other = new TlxStyleController(fixture.form);
  // The property is looked up in the class's property table, so the test reads and writes it
  // through its published accessors and not only through the C++ getter.
  const TPropInfo* property = TlxContainer::kClass.Properties().Find("FakeStyleController");
  ASSERT_NE(property, nullptr) << "published";
  EXPECT_EQ(property->GetObj(*container), nullptr);
  container->GetStyle()->SetStyleController(controller);
  EXPECT_EQ(container->FakeStyleController(), controller);
  EXPECT_EQ(property->GetObj(*container), controller);
  property->SetObj(*container, other);
  EXPECT_EQ(container->GetStyle()->StyleController(), controller) << "writing does nothing";
  // Stored is checked before it is called. It must answer false even while the property has a
  // value to read.
  ASSERT_TRUE(property->Stored);
  EXPECT_FALSE(property->Stored(*container));
}

TEST(ContainerTest, ContextPopupsAreSwallowedWhileLockedOrRefusedAtThePoint) {
  // Allows a popup only left of x = 60, so 20 passes and 90 is refused.
  struct RefusingContainer : TlxContainer {
    using TlxContainer::TlxContainer;
    bool CanShowContextPopupAt(const TPoint& point) override { return point.X < 60; }
  };
  ContainerFixture fixture;
  auto* container = new RefusingContainer(fixture.form);
  container->SetParent(fixture.form);
  container->SetBounds(10, 60, 120, 30);
  test_support::PumpMessagesUntilIdle();
  int shown = 0;
  container->OnContextPopup = [&shown](TObject*, TPoint, bool&) { ++shown; };
  // WM_CONTEXTMENU carries screen coordinates, and the keyboard sends (-1, -1) instead of a
  // position. A negative x is therefore passed on unconverted.
  const auto context_menu_at = [container](int32_t x, int32_t y) {
    POINT point{x, y};
    if (x >= 0)
      ClientToScreen(container->Handle(), &point);
    SendMessageW(container->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(container->Handle()),
                 MAKELPARAM(point.x, point.y));
  };
  context_menu_at(20, 10);
  EXPECT_EQ(shown, 1);
  context_menu_at(90, 10);
  EXPECT_EQ(shown, 1) << "refused at that point";
  // The lock must stop both kinds of request, with the mouse and from the keyboard, so the count
  // stays at 1.
  container->ChangePopupMenuLock(true);
  context_menu_at(20, 10);
  context_menu_at(-1, -1);
  EXPECT_EQ(shown, 1) << "locked";
  container->ChangePopupMenuLock(false);
  container->ChangePopupMenuLock(false);  // never below zero
  context_menu_at(-1, -1);
  EXPECT_EQ(shown, 2) << "from the keyboard, at no point";
}

// The box of a window's region; empty when it has none.
TRect RegionBox(HWND window) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  RECT box{0, 0, 0, 0};
  if (GetWindowRgn(window, region) != ERROR)
    GetRgnBox(region, &box);
  DeleteObject(region);
  return TRect(box);
}

TEST(ContainerTest, AChildStickingOutOfTheFrameIsCutByItsWindowRegion) {
  ContainerFixture fixture;
  fixture.container->RefreshViewNow();
  auto* child = new TlxControl(fixture.container);
  child->SetParent(fixture.container);
  // A window region needs a window, so the handle is created before the bounds are set.
  child->HandleNeeded();
  // Over the whole container: only the part inside the client area shows.
  child->SetBounds(0, 0, 120, 40);
  // The region is in the child's own coordinates. They match the container's here because the
  // child sits at (0, 0).
  EXPECT_EQ(RegionBox(child->Handle()), TRect(2, 2, 118, 38));
  // Inside it, no region cuts the child.
  child->SetBounds(4, 4, 50, 20);
  // The child now spans (4, 4) to (54, 24), wholly inside the client rectangle, so the region set
  // before must be taken away again.
  EXPECT_EQ(RegionBox(child->Handle()), TRect());

  // Held alignment leaves the region alone.
  fixture.container->ChangeAlignLock(true);
  // The same bounds were cut above; while the lock is held, they leave the child without a region.
  child->SetBounds(0, 0, 120, 40);
  EXPECT_EQ(RegionBox(child->Handle()), TRect());
  fixture.container->ChangeAlignLock(false);
  {
    // One unlock too many breaks an invariant. The scope lets the test run on and count it instead
    // of stopping there.
    test_support::ScopedReleaseInvariants release;
    fixture.container->ChangeAlignLock(false);  // never below zero
    EXPECT_EQ(release.Count(), test_support::ExpectedBrokenInvariants(1));
  }
  // Proves that the extra unlock was not counted: had the count gone to -1, this lock would only
  // bring it back to 0 and the container would not be locked.
  fixture.container->ChangeAlignLock(true);
  EXPECT_TRUE(fixture.container->IsAlignLocked());
  fixture.container->ChangeAlignLock(false);
}

TEST(ContainerTest, AlignedChildrenStayInsideTheFrame) {
  ContainerFixture fixture;
  fixture.container->RefreshViewNow();
  auto* child = new TlxControl(fixture.container);
  child->SetParent(fixture.container);
  child->SetAlign(alClient);
  // Alignment works within the client rectangle, so filling the container gives 116 x 36 and not
  // 120 x 40.
  EXPECT_EQ(child->BoundsRect(), TRect(2, 2, 118, 38));
}

// An inner control that counts the cancelled drags it is told of.
class TDragCountingInner : public TlxControl {
 public:
  using TlxControl::TlxControl;
  void DragCanceled() override { ++cancelled; }
  int32_t cancelled = 0;
};

// The container's drag ends: cancelled (Esc, a right click, the capture
// lost) or dropped where nothing takes it, the inner control's drag is
// cancelled as well; a drop a target takes is no cancel.
TEST(ContainerTest, ACancelledDragCancelsTheInnerControlsDragToo) {
  ContainerFixture fixture;
  TlxContainer* container = fixture.container;
  auto* inner = new TDragCountingInner(container);
  inner->SetParent(container);
  container->SetInnerControl(inner);
  // Accepting every drag makes this control a valid target, which the last case needs.
  fixture.other->OnDragOver = [](TObject*, TObject*, int32_t, int32_t, TDragState, bool& accept) { accept = true; };
  int32_t ended = 0;
  container->OnEndDrag = [&ended](TObject*, TObject*, int32_t, int32_t) { ++ended; };
  struct Case {
    const char* name;
    void (*end)(TControl& target);
    int32_t cancelled;
  };
  // The right click goes to the window holding the mouse capture, which receives the input during
  // a drag. FinishDrag(true) asks for a drop, but without a DragTo before it there is no target,
  // so it counts as a cancel.
  const Case cases[] = {
      {"cancelled", [](TControl&) { CancelDrag(); }, 1},
      {"right click", [](TControl&) { SendMessageW(GetCapture(), WM_RBUTTONDOWN, MK_RBUTTON, 0); }, 1},
      {"dropped on nothing", [](TControl&) { FinishDrag(true); }, 1},
      {"dropped on a taker",
       [](TControl& target) {
         // DragTo takes screen coordinates and must come before FinishDrag, so that the drop finds
         // the control under the point.
         DragTo(target.ClientToScreen(TPoint(5, 5)));
         FinishDrag(true);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so both counters start again for each.
    inner->cancelled = 0;
    ended = 0;
    container->BeginDrag(true);
    ASSERT_TRUE(container->Dragging());
    c.end(*fixture.other);
    test_support::PumpMessagesUntilIdle();
    EXPECT_FALSE(container->Dragging());
    EXPECT_EQ(inner->cancelled, c.cancelled);
    EXPECT_EQ(ended, 1) << "the end of the drag is told once either way";
  }
}

// Invalidating or updating the container does so to its inner control,
// which is part of its picture.
TEST(ContainerTest, InvalidateAndUpdateReachTheInnerControl) {
  ContainerFixture fixture;
  TlxContainer* container = fixture.container;
  auto* inner = new TlxControl(container);
  inner->SetParent(container);
  container->SetInnerControl(inner);
  test_support::PumpMessagesUntilIdle();
  // Nothing may be waiting to be painted yet, or the next check could pass without Invalidate
  // having done anything. GetUpdateRect only asks here; it does not clear the area.
  ASSERT_FALSE(GetUpdateRect(inner->Handle(), nullptr, FALSE));

  container->Invalidate();
  EXPECT_TRUE(GetUpdateRect(inner->Handle(), nullptr, FALSE));
  container->Update();
  EXPECT_FALSE(GetUpdateRect(inner->Handle(), nullptr, FALSE)) << "painted by the container's update";
  EXPECT_FALSE(GetUpdateRect(container->Handle(), nullptr, FALSE));

  // Only the inner window is made invalid, behind the container's back, so Update must reach it
  // even when the container has nothing of its own to paint.
  InvalidateRect(inner->Handle(), nullptr, FALSE);
  container->Update();
  EXPECT_FALSE(GetUpdateRect(inner->Handle(), nullptr, FALSE)) << "the inner control's own invalid area too";
}

TEST(ContainerTest, ContainersLeaveNoHandlesBehind) {
  const HANDLE process = GetCurrentProcess();
  { ContainerFixture warm_up; }
  // The warm-up fixture has already come and gone, so whatever is created once and kept is part of
  // this baseline.
  const DWORD gdi = GetGuiResources(process, GR_GDIOBJECTS);
  const DWORD user = GetGuiResources(process, GR_USEROBJECTS);
  {
    ContainerFixture fixture;
    // Shadow, mouse move and forced repaint take the container through its region, hot and paint
    // code, so handles used there are counted too.
    fixture.container->GetStyle()->SetShadow(true);
    SendMessageW(fixture.container->Handle(), WM_MOUSEMOVE, 0, PointParam(20, 20));
    RedrawWindow(fixture.container->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  }
  // At most the baseline: a lower count is no leak.
  EXPECT_LE(GetGuiResources(process, GR_GDIOBJECTS), gdi);
  EXPECT_LE(GetGuiResources(process, GR_USEROBJECTS), user);
}

}  // namespace
