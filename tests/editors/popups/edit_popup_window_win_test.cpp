/*
 * Checks an editor popup in two ways: its view info alone, for borders, sizing zones and cursors,
 * and real windows opened for a fake editor. PopupForm builds the form, the editor and the popup
 * in that order, points the editor back at the popup and turns off the popup's modal loop, so
 * Open() returns and the test can go on. Mouse input, posted messages and pixel captures then
 * drive the open popup. What the popup tells its editor is read back from the fake's log, placed
 * and resized_notes.
 */
#include "editors/popups/edit_popup_window_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/core/edit_style_win.h"
#include "editors/popups/popup_hooks_win.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/edit.h"
#include "tests/editors/drop_down_form_fixture_win.h"
#include "tests/support/gui_objects.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"
#include "ui/foundation/system/control_unit_win.h"

namespace edit_popup_window_test {

using test_support::PumpMessagesUntilIdle;

// An editor stand-in that answers the popup's questions and records what
// the popup tells it.
class FakeEditor : public TlxContainer, public IlxEditPopupOwner {
 public:
  explicit FakeEditor(TComponent* owner) : TlxContainer(owner) {}

  TSize content{120, 80};
  bool lookup_list = false;
  int32_t row_height = 17;
  std::vector<std::string> log;
  int32_t resized_notes = 0;

  // These bounds are relative to the form's client area, as the editor's parent is the form;
  // EditorScreenRect() does the same sum in screen coordinates for the checks.
  TRect GetPopupOwnerBounds() override { return BoundsRect(); }
  TSize CalculatePopupContentSize() override { return content; }
  // The reason is logged before the popup is closed, and the fake closes the popup itself, as an
  // editor has to. This needs the popup pointer that PopupForm sets right after creating the
  // window.
  void CloseUp(int32_t reason) override {
    log.push_back("closeup " + std::to_string(reason));
    popup->ClosePopup();
  }
  void DoFinalizePopup() override { log.push_back("finalize"); }
  bool PopupAdjustsToWorkArea() override { return true; }
  // Keeps the last rectangle handed over. It stays empty until the popup asks for a new layout,
  // which lets a test tell opening from resizing.
  void PlacePopupContent(const TRect& rect) override { placed = rect; }
  void NotePopupResizedByUser() override { ++resized_notes; }
  bool UsesLookupListInPopup() override { return lookup_list; }
  // Whole rows only.
  bool AdjustLookupListSize(TSize& size, const TSize& /*available*/) override {
    // Integer division drops the part row, and the maximum keeps at least one row: with rows of
    // 17, a height of 110 becomes 102 and a height of 10 becomes 17.
    size.cy = std::max(row_height, size.cy / row_height * row_height);
    return true;
  }

  TlxCustomEditPopupWindow* popup = nullptr;
  TRect placed;
};

// A form holding a fake editor; the popup opens for it.
class PopupForm {
 public:
  // form_top moves the form down the screen to force the popup above the editor, and popup_class
  // picks the window class to create.
  explicit PopupForm(int32_t form_top = 100, const TClass* popup_class = &TlxCustomEditPopupWindow::kClass) {
    // The container and the style controller are set up before the first control exists; the
    // destructor releases them in the reverse order after the form is gone.
    lxContainerInitialize();
    lxGetDefaultEditStyleController();
    form = new TForm(nullptr);
    form->SetBounds(100, form_top, 320, 200);
    editor = new FakeEditor(form);
    editor->SetParent(form);
    editor->SetBounds(20, 20, 150, 22);
    form->Show();
    PumpMessagesUntilIdle();
    popup_owner = lxCreateEditPopupWindow(popup_class, editor);
    popup = popup_owner.get();
    editor->popup = popup;
    // With no loop of its own the popup's show call returns at once, and the test pumps the
    // messages itself.
    popup->SetModalLoop(false);
    // The popup leaves the focus alone by default here; the test of forwarded characters turns
    // this back on.
    popup->ChangeFocusCapture(false);
  }
  ~PopupForm() {
    // The popup is closed and destroyed while the editor it reports to still exists, because
    // freeing the form takes the editor with it.
    if (popup != nullptr)
      popup->ClosePopup();
    popup_owner.reset();
    form->Free();
    PumpMessagesUntilIdle();
    lxFreeDefaultEditStyleController();
    lxContainerFinalize();
  }
  PopupForm(const PopupForm&) = delete;
  PopupForm& operator=(const PopupForm&) = delete;

  void Open() {
    popup->ShowPopupFocused(nullptr);
    PumpMessagesUntilIdle();
  }
  bool Shown() const { return lxIsShownPopup(popup); }
  // Adds the screen position of the form's client origin to the editor's bounds, so the result can
  // be compared with the popup's Left and Top.
  TRect EditorScreenRect() const {
    const TPoint origin = form->ClientToScreen(TPoint(0, 0));
    return editor->BoundsRect().Offset(origin.X, origin.Y);
  }

  TForm* form;
  FakeEditor* editor;
  std::unique_ptr<TlxCustomEditPopupWindow> popup_owner;
  TlxCustomEditPopupWindow* popup;
};

using drop_down_fixture::InputMouseAt;

POINT ScreenPoint(TControl* control, const TPoint& client) {
  const TPoint point = control->ClientToScreen(client);
  return POINT{point.X, point.Y};
}

// Drags with the real mouse from a client point of the popup by (dx, dy).
void DragBy(TlxCustomEditPopupWindow* popup, const TPoint& from, int32_t dx, int32_t dy) {
  // The start is turned into screen coordinates once, before the button goes down. The popup
  // changes size during the drag, so later points are counted from this fixed start and not from
  // the window.
  const POINT start = ScreenPoint(popup, from);
  InputMouseAt(start, 0);
  InputMouseAt(start, MOUSEEVENTF_LEFTDOWN);
  // A stop half way gives the popup more than one move to follow: a drag by (40, 30) passes (20,
  // 15) before it reaches its end.
  InputMouseAt(POINT{start.x + dx / 2, start.y + dy / 2}, 0);
  InputMouseAt(POINT{start.x + dx, start.y + dy}, 0);
  InputMouseAt(POINT{start.x + dx, start.y + dy}, MOUSEEVENTF_LEFTUP);
}

TPoint CenterOf(const TRect& rect) { return TPoint((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2); }

// --- border extent ---------------------------------------------------------------------

TEST(EditPopupWindowViewInfoTest, BorderExtentFollowsStyleClientEdgeShadowAndPanel) {
  // The side value holds what the left and top edges take. A client edge adds 2 to the single and
  // 3D frames (1 to 3, 4 to 6) but 1 to the flat one (2 to 3), and nothing to the default style.
  struct Case {
    TlxEditPopupBorderStyle style;
    bool client_edge;
    bool shadow;
    int32_t side;  // frame plus client edge
  };
  const Case cases[] = {
      {epbsDefault, false, false, 0}, {epbsDefault, true, false, 0},  {epbsSingle, false, false, 1},
      {epbsSingle, true, false, 3},   {epbsFrame3D, false, false, 4}, {epbsFrame3D, true, true, 6},
      {epbsFlat, false, true, 2},     {epbsFlat, true, false, 3},
  };
  for (const Case& c : cases) {
    TlxCustomEditPopupWindowViewInfo info;
    info.PopupBorderStyle = c.style;
    info.ClientEdge = c.client_edge;
    info.Shadow = c.shadow;
    const TRect extent = info.CalcBorderExtent();
    // The shadow takes 3 pixels on the right and bottom edges alone, so the 3D frame with client
    // edge and shadow gives 6, 6, 9, 9.
    const int32_t shadow = c.shadow ? 3 : 0;
    EXPECT_EQ(extent, TRect(c.side, c.side, c.side + shadow, c.side + shadow))
        << "style " << int(c.style) << " edge " << c.client_edge << " shadow " << c.shadow;
  }
  // The native style overrides the chosen 3D frame: its own frame of 1 and the client edge of 2
  // make 3, where the 3D frame would have made 6.
  TlxCustomEditPopupWindowViewInfo native;
  native.NativeStyle = true;
  native.PopupBorderStyle = epbsFrame3D;
  native.ClientEdge = true;
  EXPECT_EQ(native.CalcBorderExtent(), TRect(3, 3, 3, 3)) << "native: frame 1, client edge 2";
}

TEST(EditPopupWindowViewInfoTest, PanelSitsAwayFromTheEditor) {
  TlxCustomEditPopupWindowViewInfo info;
  info.PopupBorderStyle = epbsFlat;
  info.SysPanel = true;
  // The height depends on the system's scroll bar metrics, so the test reads it and builds the
  // expected extents from it instead of using a fixed number.
  const int32_t panel = info.GetSysPanelHeight();
  ASSERT_GE(panel, GetSystemMetrics(SM_CYHSCROLL));
  info.SizingCorner = pscBottomRight;
  EXPECT_EQ(info.CalcBorderExtent(), TRect(2, 2, 2, 2 + panel)) << "opened below: panel at the bottom";
  info.SizingCorner = pscTopLeft;
  EXPECT_EQ(info.CalcBorderExtent(), TRect(2, 2 + panel, 2, 2)) << "opened above: panel at the top";
  info.PopupBorderStyle = epbsSingle;
  EXPECT_EQ(info.CalcBorderExtent().Top, 1 + panel + 1) << "a single frame adds the separating line";
  // A minimum above the computed height wins; 10 more than the current height makes sure that it
  // is the larger one.
  info.MinSysPanelHeight = panel + 10;
  EXPECT_EQ(info.GetSysPanelHeight(), panel + 10);
}

// Sizing zones of a 200 x 150 popup with a flat frame and a panel.
TEST(EditPopupWindowViewInfoTest, SizingZonesAreOnTheFarSidesOnly) {
  TlxCustomEditPopupWindowViewInfo info;
  info.PopupBorderStyle = epbsFlat;
  info.Sizeable = true;
  info.SysPanel = true;
  info.CloseButton = true;
  info.Bounds = TRect(0, 0, 200, 150);
  // A direction of 1 means right or down, -1 means left or up, and 0 means that the edge does not
  // move. The sides that may move are those next to the sizing corner.
  struct Case {
    TlxPopupSizingCorner corner;
    TPoint point;
    int32_t horizontal;
    int32_t vertical;
    const char* where;
  };
  const Case cases[] = {
      {pscBottomRight, {199, 149}, 1, 1, "outer corner"},
      {pscBottomRight, {100, 149}, 0, 1, "bottom edge"},
      {pscBottomRight, {199, 60}, 1, 0, "right edge"},
      {pscBottomRight, {100, 0}, 0, 0, "top edge faces the editor"},
      {pscBottomRight, {199, 0}, 1, 0, "top right corner: only sideways"},
      {pscBottomRight, {0, 60}, 0, 0, "left edge, across from the grip"},
      {pscBottomRight, {0, 149}, 0, 1, "bottom left corner: only down"},
      {pscBottomRight, {100, 60}, 0, 0, "inside"},
      {pscTopLeft, {0, 0}, -1, -1, "outer corner above"},
      {pscTopLeft, {100, 0}, 0, -1, "top edge above"},
      {pscTopLeft, {100, 149}, 0, 0, "bottom edge faces the editor"},
      {pscTopLeft, {199, 60}, 0, 0, "right edge across from the grip"},
      {pscTopRight, {199, 0}, 1, -1, "outer corner above right"},
  };
  for (const Case& c : cases) {
    info.SizingCorner = c.corner;
    // The areas depend on the sizing corner, so they are calculated again before the zones are
    // asked for.
    info.Calculate();
    // 9 is not a direction, so a 0 found afterwards proves that the call wrote both values even
    // where it returned false.
    int32_t horizontal = 9;
    int32_t vertical = 9;
    const bool sizing = info.GetSizingDirection(c.point.X, c.point.Y, horizontal, vertical);
    EXPECT_EQ(sizing, c.horizontal != 0 || c.vertical != 0) << c.where;
    EXPECT_EQ(horizontal, c.horizontal) << c.where;
    EXPECT_EQ(vertical, c.vertical) << c.where;
  }
  // The grip area sizes diagonally into its corner.
  info.SizingCorner = pscBottomRight;
  info.Calculate();
  // The point tested below lies one pixel inside the grip's top left, away from the outer frame,
  // so the diagonal answer comes from the grip itself.
  const TRect grip = info.SizeGripArea;
  ASSERT_FALSE(grip.IsEmpty());
  EXPECT_EQ(grip.Right, info.InnerRect.Right);
  EXPECT_EQ(grip.Bottom, info.InnerRect.Bottom);
  int32_t horizontal = 0;
  int32_t vertical = 0;
  EXPECT_TRUE(info.GetSizingDirection(grip.Left + 1, grip.Top + 1, horizontal, vertical));
  EXPECT_EQ(horizontal, 1);
  EXPECT_EQ(vertical, 1);
  // The close button sits at the other end of the panel.
  EXPECT_LT(info.CloseButtonRect.Right, 100);
  EXPECT_EQ(info.CloseButtonRect.Left, info.InnerRect.Left + 1);
  // Y grows downwards, so equal signs lie on the diagonal from top left to bottom right and
  // opposite signs on the other one.
  EXPECT_EQ(TlxCustomEditPopupWindowViewInfo::SizingCursor(1, 1), crSizeNWSE);
  EXPECT_EQ(TlxCustomEditPopupWindowViewInfo::SizingCursor(-1, 1), crSizeNESW);
  EXPECT_EQ(TlxCustomEditPopupWindowViewInfo::SizingCursor(0, -1), crSizeNS);
  EXPECT_EQ(TlxCustomEditPopupWindowViewInfo::SizingCursor(1, 0), crSizeWE);

  // Calculate() is not called again: switching Sizeable off has to count at once, even at the
  // outer corner that sized before.
  info.Sizeable = false;
  EXPECT_FALSE(info.GetSizingDirection(199, 149, horizontal, vertical)) << "not sizeable";
}

// --- size and placement on real windows ------------------------------------------------

TEST(EditPopupWindowTest, SizeRulesOfAutoFixedAndMinimumSizes) {
  PopupForm fixture;
  TlxCustomEditPopupWindow* popup = fixture.popup;
  popup->SetPopupBorderStyle(epbsSingle);
  popup->SetAutoSize(true);
  // The fake's content is 120 x 80, and the single frame adds 1 on both sides of each dimension,
  // which makes 122 x 82.
  popup->CalcSize();
  EXPECT_EQ(popup->Width(), 122) << "content plus a 1-pixel frame on each side";
  EXPECT_EQ(popup->Height(), 82);

  popup->SetAutoSize(false);
  // Zero stands for a fallback and not for an empty popup. The minimum height serves as that
  // fallback even though the popup is not sizeable yet.
  popup->SetPopupWidth(0);
  popup->SetPopupHeight(0);
  popup->SetMinHeight(40);
  popup->CalcSize();
  EXPECT_EQ(popup->Width(), 150) << "width 0: as wide as the editor";
  EXPECT_EQ(popup->Height(), 40) << "height 0: the minimum height";

  // Both sizes lie below their minimums, 90 against 100 and 30 against 40, so the two calculations
  // that follow differ by the Sizeable flag alone.
  popup->SetPopupWidth(90);
  popup->SetPopupHeight(30);
  popup->SetMinWidth(100);
  popup->CalcSize();
  EXPECT_EQ(popup->Width(), 90) << "minimums count only for sizeable popups";
  EXPECT_EQ(popup->Height(), 30);
  popup->SetSizeable(true);
  popup->CalcSize();
  EXPECT_EQ(popup->Width(), 100);
  EXPECT_EQ(popup->Height(), 40);

  // With a panel, the close button, the grip and 10 pixels always fit.
  popup->SetSysPanelStyle(true);
  popup->SetCloseButton(true);
  // A width of 20 with no minimum leaves the panel's own needs to decide. The 2 is the single
  // frame on both sides; with a panel height of 17 the sum is 2 + 13 + 15 + 10 = 40.
  popup->SetPopupWidth(20);
  popup->SetMinWidth(0);
  popup->CalcSize();
  const int32_t panel = popup->GetViewInfo().GetSysPanelHeight();
  EXPECT_EQ(popup->Width(), 2 + (panel - 4) + (panel - 2) + 10);
  EXPECT_EQ(popup->GetFrameExtent().cx, popup->Width());
}

TEST(EditPopupWindowTest, OpensBelowWithTheGripBottomRightAndAboveNearTheScreenBottom) {
  {
    PopupForm fixture;
    fixture.popup->SetAutoSize(true);
    fixture.popup->SetSizeable(true);
    fixture.popup->SetSysPanelStyle(true);
    fixture.Open();
    ASSERT_TRUE(fixture.Shown());
    const TRect editor = fixture.EditorScreenRect();
    EXPECT_EQ(fixture.popup->Top(), editor.Bottom);
    EXPECT_EQ(fixture.popup->Left(), editor.Left);
    EXPECT_EQ(fixture.popup->GetViewInfo().SizingCorner, pscBottomRight);
    EXPECT_LT(fixture.popup->GetViewInfo().ClientRect.Top, 5) << "content at the top, panel below it";
    EXPECT_EQ(fixture.editor->placed, TRect()) << "placing the content is the editor's business on opening";
  }
  {
    // With the form's top 90 pixels above the work area's end, at most 90 - 20 - 22 = 48 pixels
    // remain below the editor. The content alone needs 80, so the popup has to open upwards.
    const TRect area = lxWorkAreaAtPoint(TPoint(0, 0));
    PopupForm fixture(area.Bottom - 90);
    fixture.popup->SetAutoSize(true);
    fixture.popup->SetSizeable(true);
    fixture.popup->SetSysPanelStyle(true);
    fixture.popup->SetShadow(true);
    fixture.popup->SetPopupBorderStyle(epbsFlat);
    fixture.Open();
    ASSERT_TRUE(fixture.Shown());
    const TRect editor = fixture.EditorScreenRect();
    TlxCustomEditPopupWindowViewInfo& info = fixture.popup->GetViewInfo();
    // The popup still starts at the editor's left edge, so the free sides are the top and the
    // right one.
    EXPECT_EQ(info.SizingCorner, pscTopRight);
    // The window's bottom includes 3 rows of shadow. Letting these overlap the editor brings the
    // visible frame right up to the editor's top edge.
    EXPECT_EQ(fixture.popup->Top() + fixture.popup->Height(), editor.Top + 3) << "moved down by the shadow";
    EXPECT_EQ(info.ClientRect.Top, 2 + info.GetSysPanelHeight()) << "panel at the top";
    int32_t horizontal = 0;
    int32_t vertical = 0;
    EXPECT_TRUE(info.GetSizingDirection(fixture.popup->Width() / 2, 0, horizontal, vertical));
    EXPECT_EQ(vertical, -1) << "the top edge drags";
    // The last 3 rows are shadow and the 2 above them are the flat frame, so Height() - 5 is the
    // first row of the frame's bottom edge.
    EXPECT_FALSE(info.GetSizingDirection(fixture.popup->Width() / 2, fixture.popup->Height() - 5, horizontal, vertical))
        << "the bottom edge faces the editor";
  }
}

// --- resizing with the real mouse -------------------------------------------------------

TEST(EditPopupWindowTest, DraggingTheGripResizesOnTheFarSidesAndTellsTheEditor) {
  PopupForm fixture;
  TlxCustomEditPopupWindow* popup = fixture.popup;
  popup->SetAutoSize(true);
  popup->SetSizeable(true);
  popup->SetSysPanelStyle(true);
  popup->SetMinWidth(60);
  popup->SetMinHeight(60);
  fixture.Open();
  ASSERT_TRUE(fixture.Shown());
  // Taken before the drag, so the checks measure the change and do not depend on the frame style
  // or the panel height.
  const TRect before = popup->BoundsRect();
  const TRect grip = popup->GetViewInfo().SizeGripArea;
  ASSERT_FALSE(grip.IsEmpty());
  DragBy(popup, CenterOf(grip), 40, 30);
  EXPECT_EQ(popup->Left(), before.Left) << "the side at the editor stays";
  EXPECT_EQ(popup->Top(), before.Top);
  EXPECT_EQ(popup->Width(), before.Width() + 40);
  EXPECT_EQ(popup->Height(), before.Height() + 30);
  // The number of notes depends on how many mouse moves arrive, so the test asks for at least one.
  EXPECT_GT(fixture.editor->resized_notes, 0);
  EXPECT_EQ(fixture.editor->placed, popup->GetViewInfo().ClientRect) << "content laid out again";
  EXPECT_FALSE(popup->IsResizing());

  // Smaller than the minimum stops at the minimum.
  const TRect grip_now = popup->GetViewInfo().SizeGripArea;
  DragBy(popup, CenterOf(grip_now), -300, -300);
  EXPECT_EQ(popup->Width(), 60);
  EXPECT_EQ(popup->Height(), 60);
}

TEST(EditPopupWindowTest, DraggingPastTheWorkAreaStopsAtItsEdge) {
  PopupForm fixture;
  TlxCustomEditPopupWindow* popup = fixture.popup;
  popup->SetAutoSize(true);
  popup->SetSizeable(true);
  popup->SetSysPanelStyle(true);
  fixture.Open();
  // The limit comes from the work area at the popup's own position, which matters where there is
  // more than one monitor.
  const TRect area = lxWorkAreaAtPoint(TPoint(popup->Left(), popup->Top()));
  const TRect grip = popup->GetViewInfo().SizeGripArea;
  const POINT start = ScreenPoint(popup, CenterOf(grip));
  // Aims 50 pixels beyond the right edge of the work area, so an unlimited drag would carry the
  // popup past it.
  DragBy(popup, CenterOf(grip), area.Right - start.x + 50, 0);
  EXPECT_EQ(popup->Left() + popup->Width(), area.Right);
}

TEST(EditPopupWindowTest, ALookupListSnapsTheDraggedHeightToWholeRows) {
  PopupForm fixture;
  TlxCustomEditPopupWindow* popup = fixture.popup;
  fixture.editor->lookup_list = true;
  // Starts at exactly 5 rows, or 85 pixels. A drag by 25 asks for 110, which holds 6 whole rows of
  // 17 and leaves 8 over, so the height settles at 102.
  fixture.editor->content = TSize{120, 5 * 17};
  popup->SetAutoSize(true);
  popup->SetSizeable(true);
  popup->SetSysPanelStyle(true);
  fixture.Open();
  const TRect grip = popup->GetViewInfo().SizeGripArea;
  DragBy(popup, CenterOf(grip), 0, 25);
  const TRect extent = popup->GetViewInfo().CalcBorderExtent();
  // The border extent includes the panel, so taking off its top and bottom leaves just the height
  // the rows share.
  const int32_t content_height = popup->Height() - extent.Top - extent.Bottom;
  EXPECT_EQ(content_height % 17, 0) << content_height;
  EXPECT_EQ(content_height, 6 * 17);
}

// --- the close button ------------------------------------------------------------------

TEST(EditPopupWindowTest, TheCloseButtonClosesOnlyWhenReleasedOverIt) {
  PopupForm fixture;
  TlxCustomEditPopupWindow* popup = fixture.popup;
  popup->SetAutoSize(true);
  popup->SetSizeable(true);
  popup->SetSysPanelStyle(true);
  popup->SetCloseButton(true);
  fixture.Open();
  const TRect button = popup->GetViewInfo().CloseButtonRect;
  ASSERT_FALSE(button.IsEmpty());
  // Screen coordinates stay valid for both presses, because the popup neither moves nor changes
  // size between them.
  const POINT on_button = ScreenPoint(popup, CenterOf(button));
  InputMouseAt(on_button, 0);
  EXPECT_EQ(popup->GetViewInfo().CloseButtonState, kLxPopupCloseButtonHot);
  InputMouseAt(on_button, MOUSEEVENTF_LEFTDOWN);
  EXPECT_EQ(popup->GetViewInfo().CloseButtonState, kLxPopupCloseButtonPressed);
  // The panel is at the bottom and the content is 80 high, so a point 20 down lies in the content
  // and clear of the button.
  const POINT inside = ScreenPoint(popup, TPoint(popup->Width() / 2, 20));
  InputMouseAt(inside, 0);
  InputMouseAt(inside, MOUSEEVENTF_LEFTUP);
  EXPECT_TRUE(fixture.Shown()) << "released away from the button";
  // The abandoned press must not even reach the editor as a close request.
  EXPECT_TRUE(fixture.editor->log.empty());

  InputMouseAt(on_button, 0);
  InputMouseAt(on_button, MOUSEEVENTF_LEFTDOWN);
  InputMouseAt(on_button, MOUSEEVENTF_LEFTUP);
  EXPECT_FALSE(fixture.Shown());
  // The one entry shows that the button goes through the editor's CloseUp with reason 0, and that
  // this call is what closes the window.
  EXPECT_EQ(fixture.editor->log, (std::vector<std::string>{"closeup 0"}));
}

TEST(EditPopupWindowTest, ModalResultsCloseWithTheirReasons) {
  // mrOk closes with reason 4, mrCancel with 3, and mrAbort shows that another result falls back
  // to 0.
  const std::pair<TModalResult, int32_t> cases[] = {{mrOk, 4}, {mrCancel, 3}, {mrAbort, 0}};
  for (const auto& [result, reason] : cases) {
    // A fresh popup for each result keeps the logs apart, so one entry is expected every time.
    PopupForm fixture;
    fixture.popup->SetAutoSize(true);
    fixture.Open();
    fixture.popup->SetModalResult(result);
    fixture.popup->CloseOnModalResult();
    EXPECT_EQ(fixture.editor->log, (std::vector<std::string>{"closeup " + std::to_string(reason)}));
  }
}

TEST(EditPopupWindowTest, AShowForAHiddenEditorOnlyFinalizes) {
  PopupForm fixture;
  fixture.popup->SetAutoSize(true);
  // The editor is hidden after the popup was created but before it is shown. The show call then
  // gives up, yet still tells the editor to finalize, with no close-up since nothing was open.
  fixture.editor->SetVisible(false);
  PumpMessagesUntilIdle();
  fixture.Open();
  EXPECT_FALSE(fixture.Shown());
  EXPECT_EQ(fixture.editor->log, (std::vector<std::string>{"finalize"}));
}

TEST(EditPopupWindowTest, AForwardedCharacterReachesTheFocusedControlInside) {
  PopupForm fixture;
  // Undoes the fixture's setting, because the character goes to whatever control has the focus and
  // the edit must be able to get it.
  fixture.popup->ChangeFocusCapture(true);
  auto* edit = new TEdit(fixture.popup);
  edit->SetParent(fixture.popup);
  edit->SetBounds(0, 0, 100, 20);
  fixture.popup->SetAutoSize(true);
  fixture.popup->ShowPopupFocused(edit);
  PumpMessagesUntilIdle();
  ASSERT_TRUE(fixture.Shown());
  ASSERT_EQ(GetFocus(), edit->Handle());
  // The message goes to the popup's window and not to the edit, so the text can arrive only if the
  // popup passes it on. A character outside ASCII also shows that it survives the way as a UTF-16
  // unit.
  PostMessageW(fixture.popup->Handle(), LX_POPUP_FORWARD_CHAR, u'ä', 0);
  PumpMessagesUntilIdle();
  EXPECT_EQ(edit->Text(), "ä");
}

// --- drawing ---------------------------------------------------------------------------

TEST(EditPopupWindowTest, FramesAndTheClientAreaAreDrawnInTheirColours) {
  // Uses the popup edit's own window class, since the ring in the inactive-border colour belongs
  // to it.
  PopupForm fixture(100, &TlxPopupEditPopupWindow::kClass);
  TlxCustomEditPopupWindow* popup = fixture.popup;
  popup->SetAutoSize(true);
  popup->SetPopupBorderStyle(epbsFrame3D);
  fixture.Open();
  // The window has to be painted before its pixels are read, so the repaint and the pumping come
  // before the capture.
  popup->Repaint();
  PumpMessagesUntilIdle();
  const auto pixels = test_support::WindowPixels::Capture(popup->Handle());
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // Raised outer edge: light at the top left, dark at the bottom right;
  // then the popup edit's inactive-border ring and the face ring.
  EXPECT_TRUE(test_support::ColorsNear(pixels.At(10, 0), GetSysColor(COLOR_BTNHIGHLIGHT), 8));
  EXPECT_TRUE(test_support::ColorsNear(pixels.At(10, popup->Height() - 1), GetSysColor(COLOR_BTNSHADOW), 8));
  EXPECT_TRUE(test_support::ColorsNear(pixels.At(10, popup->Height() - 2), GetSysColor(COLOR_3DDKSHADOW), 8));
  EXPECT_TRUE(test_support::ColorsNear(pixels.At(10, 2), GetSysColor(COLOR_INACTIVEBORDER), 8));
  EXPECT_TRUE(test_support::ColorsNear(pixels.At(10, 3), face, 8));
  EXPECT_TRUE(test_support::ColorsNear(pixels.At(popup->Width() / 2, popup->Height() / 2), face, 8));

  // The style changes while the popup is open, and a repaint is enough to show it. The frame is
  // now 1 pixel, so row 1 already has the face colour, where the 3D frame reached down to row 3.
  popup->SetPopupBorderStyle(epbsSingle);
  popup->Repaint();
  PumpMessagesUntilIdle();
  const auto single = test_support::WindowPixels::Capture(popup->Handle());
  EXPECT_TRUE(test_support::ColorsNear(single.At(10, 0), GetSysColor(COLOR_BTNTEXT), 8));
  EXPECT_TRUE(test_support::ColorsNear(single.At(10, 1), face, 8));
}

TEST(EditPopupWindowTest, OpenAndCloseCyclesGiveBackTheirHandles) {
  PopupForm fixture;
  fixture.popup->SetAutoSize(true);
  fixture.popup->SetSizeable(true);
  fixture.popup->SetSysPanelStyle(true);
  fixture.popup->SetCloseButton(true);
  fixture.popup->SetShadow(true);
  // One full cycle runs before the counts are taken, so handles that are created once and then
  // kept do not look like a leak.
  fixture.Open();
  fixture.popup->ClosePopup();
  PumpMessagesUntilIdle();
  const DWORD gdi = test_support::CountGdiObjects();
  const DWORD user = test_support::CountUserObjects();
  // A handle left behind in each cycle would raise the count by 5.
  for (int i = 0; i < 5; ++i) {
    fixture.Open();
    fixture.popup->Repaint();
    fixture.popup->ClosePopup();
    PumpMessagesUntilIdle();
  }
  EXPECT_EQ(test_support::CountGdiObjects(), gdi);
  EXPECT_EQ(test_support::CountUserObjects(), user);
}

}  // namespace edit_popup_window_test
