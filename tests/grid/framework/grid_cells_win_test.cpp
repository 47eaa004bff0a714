// Cell view infos and their painter on a real site: lazy parameters and
// bounds, the hit-test link, the hot and pressed states driven by window
// messages with mouse capture, a popup that survives a layout rebuild,
// the fixed paint order with custom drawing, hints, and the design
// selector.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/framework/grid_cells_win.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/framework/grid_site_win.h"
#include "platform/toolkit/form.h"
#include "ui/foundation/colors/color_mix_win.h"
#include "ui/foundation/system/mouse_tracking_win.h"
#include "tests/grid/grid_test_view_win.h"
#include "tests/grid/grid_view_leak_test_win.h"
#include "tests/support/gui_objects.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"

namespace grid_cells_win_test {

using grid_test_view::JournalOf;
using grid_test_view::TTestView;

// A popup without a window: what the cells see of one.
class TFakePopup : public TObject, public IlxGridCellPopup {
 public:
  // A popup destroyed while it still has an owner tells that owner first, so the cell does not
  // keep believing in a popup that no longer exists.
  ~TFakePopup() override {
    if (owner != nullptr)
      owner->PopupDestroyed();
  }
  IlxCustomGridPopupOwner* PopupOwner() const override { return owner; }
  void SetPopupOwner(IlxCustomGridPopupOwner* value) override { owner = value; }
  bool PopupVisible() const override { return visible; }
  // Counting the openings lets a test tell a popup that stayed open from one that was opened a
  // second time: both are visible, but the count differs.
  void DropDown() override {
    visible = true;
    ++drop_downs;
  }
  // The popup counts as closed before the owner is told, so an owner that asks PopupVisible from
  // inside PopupClosed gets false. The owner pointer itself is left for the owner to reset.
  void ClosePopup() override {
    visible = false;
    if (owner != nullptr)
      owner->PopupClosed();
  }

  IlxCustomGridPopupOwner* owner = nullptr;
  bool visible = false;
  int drop_downs = 0;
};

// A cell with a text and a colour that records what the framework asks.
class TTestCell : public TlxCustomGridViewCellViewInfo {
 public:
  // No construct function is given here, unlike in the view info, controller and painter classes
  // below: the tests create cells directly, passing the view info.
  static constexpr TClass kClass{"TTestCell", &TlxCustomGridViewCellViewInfo::kClass};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridViewCellViewInfo::TlxCustomGridViewCellViewInfo;

  // The log records the order in which the layout asks for the two natural sizes.
  int32_t CalculateWidth() override {
    log.push_back("width");
    return natural_width;
  }
  int32_t CalculateHeight() override {
    log.push_back("height");
    return natural_height;
  }
  // Counts the call and then lets the base class do the work, so the tests can check how often the
  // parameters are really calculated without changing the result.
  void CalculateParams() override {
    ++param_calculations;
    TlxCustomGridViewCellViewInfo::CalculateParams();
  }
  // The font is handed out as a pointer to the cell's own member, so the parameters must not be
  // used after the cell is gone.
  void GetViewParams(TlxPaintParams& params) override {
    params.Color = color;
    params.TextColor = clBlack;
    params.Font = &font;
  }
  void GetText(std::string& value) override { value = text; }
  // Cells of this type answer with the same hit test class and so share one hit test instance,
  // which is linked to whichever cell was hit last.
  const TClass* GetHitTestClass() const override { return &TlxGridHeaderHitTest::kClass; }
  // A cell with a popup tracks the mouse even when hot_track is off; the flag decides by itself
  // only while popup is null.
  bool GetHotTrack() override { return hot_track || HasPopup(); }
  // With the capture taken on a press, moves and the release still reach the cell when the mouse
  // is dragged outside its bounds.
  bool CaptureMouseOnPress() const override { return true; }
  void Click() override { ++clicks; }
  TlxBorders GetBorders() override { return borders; }
  int32_t GetBorderWidth(TlxBorder /*side*/) override { return 1; }
  TColor GetBorderColor(TlxBorder /*side*/) override { return clBlue; }
  // This answer guards CustomDraw below, which calls the function without a check; calling an
  // empty std::function would throw.
  bool HasCustomDraw() override { return custom_draw != nullptr; }
  bool CustomDraw(TlxCanvas& canvas) override { return custom_draw(canvas); }
  TObject* GetPopup() override { return popup; }
  // Tells whether a popup exists without creating one, which in this cell is the same as the
  // pointer being set.
  bool IsPopupCreated() override { return popup != nullptr; }
  bool ClosePopupWithOwner() override { return close_popup_with_owner; }

  std::vector<std::string> log;
  int32_t natural_width = 50;
  int32_t natural_height = 20;
  int param_calculations = 0;
  TColor color = clWhite;
  std::string text;
  TFont font;
  bool hot_track = true;
  int clicks = 0;
  // Empty by default, so a cell has no borders and its text area is simply its bounds less the
  // text margin, until a test asks for some sides.
  TlxBorders borders;
  std::function<bool(TlxCanvas&)> custom_draw;
  // Not owned: the popup is a local of the test, and several cells may point to the same one in
  // turn.
  TFakePopup* popup = nullptr;
  bool close_popup_with_owner = true;
};

// Hit tests and mouse routing of the tests' cells: what the view
// controller does for every cell, reduced to the cells of this view info.
class TCellViewInfo : public grid_test_view::TTestViewInfo {
 public:
  static constexpr TClass kClass{"TCellViewInfo", &grid_test_view::TTestViewInfo::kClass,
                                 &ConstructInstance<TCellViewInfo>};
  const TClass* ClassType() const override { return &kClass; }
  using grid_test_view::TTestViewInfo::TTestViewInfo;

  // Cells are asked in the order they were added and the first one that answers wins, so of two
  // overlapping cells the earlier is hit. A point on no cell falls through to the base view info.
  TlxCustomGridHitTest* GetHitTest(const TPoint& point) override {
    for (const std::unique_ptr<TTestCell>& cell : cells)
      if (TlxCustomGridHitTest* hit_test = cell->GetHitTest(point))
        return hit_test;
    return TTestViewInfo::GetHitTest(point);
  }

  // The cell is laid out before the caller can set its fields, which is why tests call ResetParams
  // after changing the text or borders. The returned pointer survives later additions, because the
  // vector moves the unique_ptrs and not the cells, but it dies with pop_back or clear.
  TTestCell* AddCell(const TRect& bounds) {
    cells.push_back(std::make_unique<TTestCell>(this));
    cells.back()->CalculateByRect(bounds);
    return cells.back().get();
  }

  std::vector<std::unique_ptr<TTestCell>> cells;
};

class TCellController : public grid_test_view::TTestController {
 public:
  static constexpr TClass kClass{"TCellController", &grid_test_view::TTestController::kClass,
                                 &ConstructInstance<TCellController>};
  const TClass* ClassType() const override { return &kClass; }
  using grid_test_view::TTestController::TTestController;

  // A press goes to the one cell under the mouse, unlike moves and releases, which are passed to
  // every cell.
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override {
    TlxCustomGridHitTest* hit_test = ViewInfo()->GetHitTestAtPoint(TPoint(x, y));
    // The cast gives null when the hit test is linked to no cell, as for a point on the empty part
    // of the view, and the press is then dropped.
    if (auto* cell = dynamic_cast<TlxCustomGridCellViewInfo*>(hit_test->ViewInfo()))
      cell->MouseDown(hit_test, button, shift);
  }
  // Every cell hears of the move, not just the one under the mouse: a cell the mouse has left must
  // see a hit test that is not its own to give up its hot state.
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override {
    TlxCustomGridHitTest* hit_test = ViewInfo()->GetHitTestAtPoint(TPoint(x, y));
    // The cast holds because TCellView names TCellViewInfo as its view info class; the painter
    // below relies on the same pairing.
    for (const std::unique_ptr<TTestCell>& cell : static_cast<TCellViewInfo*>(ViewInfo())->cells)
      cell->MouseMove(hit_test, shift);
  }
  // Sent to every cell so that a pressed cell also learns of a release that happens elsewhere.
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override {
    TlxCustomGridHitTest* hit_test = ViewInfo()->GetHitTestAtPoint(TPoint(x, y));
    for (const std::unique_ptr<TTestCell>& cell : static_cast<TCellViewInfo*>(ViewInfo())->cells)
      cell->MouseUp(hit_test, button, shift);
  }
};

class TCellPainter : public TlxCustomGridPainter {
 public:
  static constexpr TClass kClass{"TCellPainter", &TlxCustomGridPainter::kClass, &ConstructInstance<TCellPainter>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridPainter::TlxCustomGridPainter;

  void PaintContent() override {
    for (const std::unique_ptr<TTestCell>& cell : static_cast<TCellViewInfo*>(ViewInfo())->cells) {
      cell->Paint(&Canvas());
      // The cell's rectangle is taken out of the background, so that filling the background does
      // not cover what the cell has just painted.
      ExcludeFromBackground(cell->BoundsRect);
    }
  }
};

// The view ties the parts together: it names the controller, painter and view info classes above,
// and the casts between them depend on these three answers.
class TCellView : public TTestView {
 public:
  static constexpr TClass kClass{"TCellView", &TTestView::kClass, &lxConstructGridView<TCellView>};
  const TClass* ClassType() const override { return &kClass; }
  using TTestView::TTestView;

  const TClass* GetControllerClass() const override { return &TCellController::kClass; }
  const TClass* GetPainterClass() const override { return &TCellPainter::kClass; }
  const TClass* GetViewInfoClass() const override { return &TCellViewInfo::kClass; }
};

class GridCellsTest : public grid_view_leak_test::GridViewLeakTest<GridCellsTest, TCellView> {
 protected:
  // One whole round of building, painting text and tearing down. The text is set after AddCell has
  // laid the cell out, so ResetParams is needed for it to be taken up before painting.
  void WarmUp() override {
    Build();
    ViewInfo()->AddCell(TRect(0, 0, 60, 20))->text = "Qq";
    ViewInfo()->cells.back()->ResetParams();
    Pixels();
    Destroy();
  }
  void Build() override {
    BuildForm();
    form_->Show();
    // A fixed area of 240 by 160 makes the coordinates in the tests independent of the form's
    // size; points such as (150, 100) lie inside it but off the cells.
    ViewInfo()->MainCalculate(TRect(0, 0, 240, 160));
    test_support::PumpMessagesUntilIdle();
  }
  void Destroy() override {
    // The cells go first, while view, site and hit tests still exist, because a dying cell unlinks
    // its hit test and releases the mouse capture.
    ViewInfo()->cells.clear();
    GridViewLeakTest::Destroy();
  }

  TCellViewInfo* ViewInfo() const { return static_cast<TCellViewInfo*>(view_->ViewInfo()); }
};

TEST_F(GridCellsTest, CalculateTakesWidthBeforeHeightAndAnInvertedRectangleGivesZeroSizes) {
  TTestCell* cell = ViewInfo()->AddCell(TRect(0, 0, 10, 10));
  // AddCell has already laid the cell out once, so its entries are dropped before the calls of
  // interest.
  cell->log.clear();
  cell->Calculate(5, 7);
  // The params' own width step runs once, before the layout's sizes.
  EXPECT_EQ(cell->log, (std::vector<std::string>{"width", "height"}));
  // Left and top are the arguments, and the natural size of 50 by 20 is added: 5 + 50 = 55 and 7 +
  // 20 = 27.
  EXPECT_EQ(cell->BoundsRect, TRect(5, 7, 55, 27));
  EXPECT_TRUE(cell->IsCalculated());

  cell->CalculateByRect(TRect(30, 40, 20, 10));
  // Right 20 lies left of 30 and bottom 10 above 40, so the sizes of -10 and -30 are cut to zero
  // and the rectangle collapses onto its top left corner.
  EXPECT_EQ(cell->BoundsRect, TRect(30, 40, 30, 40));
}

TEST_F(GridCellsTest, ParamsAreCalculatedOnceUntilARecalculationAndBoundsCachesFollowTheBorders) {
  TTestCell* cell = ViewInfo()->AddCell(TRect(10, 10, 60, 30));
  cell->borders = TlxBorders{bLeft, bBottom};
  cell->ResetParams();
  // Adding the cell may already have calculated the parameters, so the test counts from here and
  // not from zero.
  const int before = cell->param_calculations;
  EXPECT_EQ(cell->PaintParams().Color, clWhite);
  cell->PaintParams();
  cell->DisplayText();
  const int after_first = cell->param_calculations;
  // Three readers, PaintParams twice and DisplayText once, share a single calculation.
  EXPECT_EQ(after_first, before + 1);
  cell->CalculateByRect(TRect(10, 10, 60, 30));
  // One pixel goes for each border that is present: left 10 + 1 = 11 and bottom 30 - 1 = 29, while
  // top and right keep their values.
  EXPECT_EQ(cell->ClientBounds(), TRect(11, 10, 60, 29));
  EXPECT_EQ(cell->ContentBounds(), TRect(11, 10, 60, 29));

  TRect text_area;
  cell->GetTextAreaBounds(text_area);
  // The text area lies two pixels inside the client bounds (11, 10, 60, 29) on each side, giving
  // 13, 12, 58 and 27.
  EXPECT_EQ(text_area, TRect(13, 12, 58, 27));
  TRect left_border;
  cell->GetBorderBounds(bLeft, left_border);
  EXPECT_EQ(left_border, TRect(10, 10, 11, 30));  // covers the bottom border's height

  cell->Offset(5, 5);
  // The cached client bounds move along with the cell: each coordinate of (11, 10, 60, 29) grows
  // by 5.
  EXPECT_EQ(cell->ClientBounds(), TRect(16, 15, 65, 34));
  // This discards the calculated parameters, so the next read calculates them once more.
  cell->BeforeRecalculation();
  cell->PaintParams();
  EXPECT_EQ(cell->param_calculations, after_first + 1);
}

TEST_F(GridCellsTest, TextFlagsFollowAlignmentWrappingAndEllipsis) {
  struct AlignedCell : TTestCell {
    using TTestCell::TTestCell;
    TAlignment GetTextAlignHorz() const override { return horz; }
    TlxAlignmentVert GetTextAlignVert() const override { return vert; }
    bool GetMeasureMultiLine() override { return multi_line; }
    bool GetShowEndEllipsis() override { return ellipsis; }
    TAlignment horz = taLeftJustify;
    TlxAlignmentVert vert = vaTop;
    bool multi_line = false;
    bool ellipsis = false;
  };
  struct Case {
    TAlignment horz;
    TlxAlignmentVert vert;
    bool multi_line;
    bool ellipsis;
    uint32_t flags;
  };
  // Reading down the table, 0x800 appears just in the row with the ellipsis, and 0x40 in the two
  // single-line rows, where the wrapped row has 0x400 instead.
  const Case cases[] = {
      {taLeftJustify, vaTop, false, false, 0x01 | 0x08 | 0x40},
      {taRightJustify, vaBottom, false, true, 0x02 | 0x10 | 0x40 | 0x800},
      {taCenter, vaCenter, true, false, 0x04 | 0x20 | 0x400},
  };
  for (const Case& c : cases) {
    AlignedCell cell(ViewInfo());
    cell.horz = c.horz;
    cell.vert = c.vert;
    cell.multi_line = c.multi_line;
    cell.ellipsis = c.ellipsis;
    // These cells are never laid out, so the parameters the flags depend on are calculated
    // explicitly.
    cell.CalculateParamsIfNeeded();
    EXPECT_EQ(cell.GetTextFlags(true), c.flags);
    EXPECT_EQ(cell.GetTextFlags(false), c.flags);
  }
}

TEST_F(GridCellsTest, TextBoundsAreAlignedWithinTheTextArea) {
  struct RightCell : TTestCell {
    using TTestCell::TTestCell;
    TAlignment GetTextAlignHorz() const override { return taRightJustify; }
    TlxAlignmentVert GetTextAlignVert() const override { return vaCenter; }
  };
  RightCell cell(ViewInfo());
  cell.text = "Datei";
  // Without borders the text area is (2, 2, 118, 38), which is where the 118 and the 2 + 38 below
  // come from.
  cell.CalculateByRect(TRect(0, 0, 120, 40));
  const int32_t width = cell.TextWidth();
  const int32_t height = cell.TextHeight();
  ASSERT_GT(width, 0);
  ASSERT_GT(height, 0);
  EXPECT_EQ(cell.TextWidthWithOffset(), width + 4);
  TRect bounds;
  cell.TextBounds(bounds);
  EXPECT_EQ(bounds.Right, 118);
  EXPECT_EQ(bounds.Left, 118 - width);
  // Centred between 2 and 38 with integer division: a text 13 pixels high would start at (40 - 13)
  // / 2 = 13.
  EXPECT_EQ(bounds.Top, (2 + 38 - height) / 2);
  // The best width is the text plus two pixels of margin on either side; this cell has no borders
  // to add.
  EXPECT_EQ(cell.GetBestFitWidth(), width + 4);
}

TEST_F(GridCellsTest, HitTestsLinkBothWaysAndAFreedCellLeavesNoLinkBehind) {
  TTestCell* cell = ViewInfo()->AddCell(TRect(10, 10, 60, 30));
  TlxCustomGridHitTest* hit_test = ViewInfo()->GetHitTestAtPoint(TPoint(20, 20));
  ASSERT_TRUE(hit_test->Is(TlxGridHeaderHitTest::kClass));
  EXPECT_EQ(hit_test->ViewInfo(), cell);
  EXPECT_EQ(cell->LinkedHitTest(), hit_test);
  EXPECT_EQ(static_cast<TlxCustomGridViewHitTest*>(hit_test)->GridView, view_);
  EXPECT_EQ(hit_test->Pos, TPoint(20, 20));

  // A point outside every cell: the view's none hit test.
  TlxCustomGridHitTest* none = ViewInfo()->GetHitTestAtPoint(TPoint(150, 100));
  EXPECT_EQ(none->GetHitTestCode(), 0);

  // A second cell takes the shared instance over; the first forgets it.
  TTestCell* second = ViewInfo()->AddCell(TRect(100, 10, 150, 30));
  // The same object as before comes back, not a new one, so a caller that keeps a hit test must
  // expect its link to change at the next lookup.
  EXPECT_EQ(ViewInfo()->GetHitTestAtPoint(TPoint(110, 20)), hit_test);
  EXPECT_EQ(hit_test->ViewInfo(), second);
  EXPECT_EQ(cell->LinkedHitTest(), nullptr);

  // Frees the second cell while the hit test still points to it; the cell has to clear that link,
  // or the shared instance would be left with a dangling pointer.
  ViewInfo()->cells.pop_back();
  EXPECT_EQ(hit_test->ViewInfo(), nullptr);

  // An invisible cell yields nothing.
  cell->SetIsVisible(false);
  EXPECT_EQ(cell->GetHitTest(TPoint(20, 20)), nullptr);
}

TEST_F(GridCellsTest, MouseMessagesDriveHotPressedAndClickWithCapture) {
  TTestCell* cell = ViewInfo()->AddCell(TRect(10, 10, 60, 30));
  test_support::SendMouseMove(SiteWindow(), {20, 20});
  // The message travels through the site and TCellController, so this checks the whole route and
  // not just the cell.
  EXPECT_EQ(cell->MouseState(), gmsHot);
  EXPECT_TRUE(lxIsMouseTracking(cell));

  SendMessage(SiteWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  EXPECT_EQ(cell->MouseState(), gmsPressed);
  EXPECT_TRUE(cell->IsMouseCaptured());

  // Dragged off while captured: hot; back on: pressed again.
  test_support::SendMouseMove(SiteWindow(), {150, 100}, MK_LBUTTON);
  EXPECT_EQ(cell->MouseState(), gmsHot);
  test_support::SendMouseMove(SiteWindow(), {25, 22}, MK_LBUTTON);
  EXPECT_EQ(cell->MouseState(), gmsPressed);

  SendMessage(SiteWindow(), WM_LBUTTONUP, 0, MAKELPARAM(25, 22));
  // The state after the release is normal and not hot, although the mouse is still over the cell;
  // it takes another move to make it hot.
  EXPECT_EQ(cell->MouseState(), gmsNormal);
  EXPECT_EQ(cell->clicks, 1);
  EXPECT_FALSE(cell->IsMouseCaptured());

  // Released off the cell: no click.
  SendMessage(SiteWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  test_support::SendMouseMove(SiteWindow(), {150, 100}, MK_LBUTTON);
  SendMessage(SiteWindow(), WM_LBUTTONUP, 0, MAKELPARAM(150, 100));
  EXPECT_EQ(cell->clicks, 1);
  EXPECT_EQ(cell->MouseState(), gmsNormal);
  EXPECT_FALSE(lxIsMouseTracking(cell));
}

TEST_F(GridCellsTest, RightButtonAndForeignHitTestsLeaveTheStateAlone) {
  TTestCell* cell = ViewInfo()->AddCell(TRect(10, 10, 60, 30));
  TlxCustomGridHitTest* hit_test = ViewInfo()->GetHitTestAtPoint(TPoint(20, 20));
  EXPECT_FALSE(cell->MouseDown(hit_test, mbRight, TShiftState()));
  EXPECT_EQ(cell->MouseState(), gmsNormal);
  cell->MouseDown(hit_test, mbLeft, TShiftState());
  ASSERT_EQ(cell->MouseState(), gmsPressed);
  EXPECT_FALSE(cell->MouseUp(hit_test, mbRight, TShiftState()));
  EXPECT_EQ(cell->MouseState(), gmsPressed);
  EXPECT_EQ(cell->clicks, 0);

  TlxCustomGridHitTest* none = ViewInfo()->GetHitTestAtPoint(TPoint(150, 100));
  // No move came between press and release, so the cell is still pressed and the click counts. In
  // the message test above, dragging off first had turned pressed into hot, and the same release
  // gave no click.
  cell->MouseUp(none, mbLeft, TShiftState());
  EXPECT_EQ(cell->clicks, 1);  // the press was on the cell; capture kept it

  // With no popup either, GetHotTrack is now false, and the cell refuses both a press and a move
  // that it would otherwise handle.
  cell->hot_track = false;
  EXPECT_FALSE(cell->MouseDown(hit_test, mbLeft, TShiftState()));
  EXPECT_FALSE(cell->MouseMove(hit_test, TShiftState()));
}

TEST_F(GridCellsTest, ALostCaptureAndAnOffsetEndTheCellsState) {
  TTestCell* cell = ViewInfo()->AddCell(TRect(10, 10, 60, 30));
  SendMessage(SiteWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  ASSERT_TRUE(cell->IsMouseCaptured());
  // Taking the capture away from outside must end the pressed state, since the cell can no longer
  // count on seeing the release.
  view_->Site()->SetMouseCaptureObject(nullptr);
  EXPECT_EQ(cell->MouseState(), gmsNormal);

  test_support::SendMouseMove(SiteWindow(), {20, 20});
  ASSERT_EQ(cell->MouseState(), gmsHot);
  // Scrolling the cell down by 40 moves it from under the mouse, so its hot state and mouse
  // tracking end with the move; no mouse message arrives to end them.
  cell->DoOffset(0, 40);
  EXPECT_EQ(cell->MouseState(), gmsNormal);
  EXPECT_EQ(cell->BoundsRect, TRect(10, 50, 60, 70));
  EXPECT_FALSE(lxIsMouseTracking(cell));

  // A cell freed while it holds the capture lets go of the site.
  SendMessage(SiteWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 60));
  ASSERT_TRUE(cell->IsMouseCaptured());
  ViewInfo()->cells.clear();
  // Had the dying cell not let go, the site would go on sending mouse input to freed memory.
  EXPECT_EQ(view_->Site()->CaptureObject(), nullptr);
}

TEST_F(GridCellsTest, PopupCellTogglesItsPopupAndIgnoresMovesWhilePressed) {
  // Declared before anything that uses it, so it is still alive during the whole test; its
  // destructor informs the cell that owns it at the end.
  TFakePopup popup;
  TTestCell* cell = ViewInfo()->AddCell(TRect(10, 10, 60, 30));
  cell->popup = &popup;
  TlxCustomGridHitTest* hit_test = ViewInfo()->GetHitTestAtPoint(TPoint(20, 20));
  cell->MouseMove(hit_test, TShiftState());
  ASSERT_EQ(cell->MouseState(), gmsHot);
  EXPECT_TRUE(cell->MouseDown(hit_test, mbLeft, TShiftState()));
  EXPECT_EQ(cell->MouseState(), gmsPressed);
  EXPECT_TRUE(popup.visible);
  EXPECT_EQ(popup.owner, cell);

  TlxCustomGridHitTest* none = ViewInfo()->GetHitTestAtPoint(TPoint(150, 100));
  // While the popup is open the cell stays pressed wherever the mouse goes, so a move onto empty
  // ground changes nothing.
  EXPECT_FALSE(cell->MouseMove(none, TShiftState()));
  EXPECT_EQ(cell->MouseState(), gmsPressed);
  // The release does not close the popup either; that is left to the next press.
  EXPECT_FALSE(cell->MouseUp(hit_test, mbLeft, TShiftState()));

  hit_test = ViewInfo()->GetHitTestAtPoint(TPoint(20, 20));
  cell->MouseDown(hit_test, mbLeft, TShiftState());
  // The second press closes the popup and leaves the cell hot, as the mouse is still on it. The
  // count of 1 below shows that the same press did not open it again.
  EXPECT_EQ(cell->MouseState(), gmsHot);
  EXPECT_FALSE(popup.visible);
  EXPECT_EQ(popup.drop_downs, 1);

  // Closing the popup from its side ends the pressed state.
  cell->MouseDown(hit_test, mbLeft, TShiftState());
  EXPECT_EQ(cell->MouseState(), gmsPressed);
  EXPECT_EQ(popup.drop_downs, 2);
  ASSERT_TRUE(popup.visible);
  popup.ClosePopup();
  // Closed from the popup's side, the cell learns of it through PopupClosed and goes to normal,
  // not hot: here the mouse played no part.
  EXPECT_EQ(cell->MouseState(), gmsNormal);
}

TEST_F(GridCellsTest, APopupThatOutlivesItsCellIsTakenOverByTheRebuiltCell) {
  TFakePopup popup;
  TTestCell* cell = ViewInfo()->AddCell(TRect(10, 10, 60, 30));
  cell->popup = &popup;
  // This flag is what lets the popup outlive the cell; with the default of true it would close in
  // the clear below.
  cell->close_popup_with_owner = false;
  TlxCustomGridHitTest* hit_test = ViewInfo()->GetHitTestAtPoint(TPoint(20, 20));
  cell->MouseMove(hit_test, TShiftState());
  cell->MouseDown(hit_test, mbLeft, TShiftState());
  ASSERT_TRUE(popup.visible);

  ViewInfo()->cells.clear();  // the layout is rebuilt
  EXPECT_TRUE(popup.visible);
  EXPECT_EQ(popup.owner, nullptr);

  // Held outside the view info's cells, so hit tests do not find it and the clear near the end
  // leaves it alone. Being declared after the popup, it is also destroyed before it.
  auto rebuilt = std::make_unique<TTestCell>(ViewInfo());
  rebuilt->popup = &popup;
  rebuilt->close_popup_with_owner = false;
  rebuilt->CalculateByRect(TRect(10, 10, 60, 30));
  // Laying out a cell whose popup is open without an owner is enough to adopt it: the cell becomes
  // the owner and starts out pressed, and the count of 1 shows the popup was not opened again.
  EXPECT_EQ(popup.owner, rebuilt.get());
  EXPECT_EQ(rebuilt->MouseState(), gmsPressed);
  EXPECT_EQ(popup.drop_downs, 1);

  // A popup that closes with its owner goes when the cell goes.
  rebuilt->close_popup_with_owner = true;
  // The fields are reset by hand instead of through ClosePopup, so that the rebuilt cell is not
  // notified and the popup is free for the third one.
  popup.owner = nullptr;
  popup.visible = false;
  TTestCell* third = ViewInfo()->AddCell(TRect(10, 10, 60, 30));
  third->popup = &popup;
  hit_test = ViewInfo()->GetHitTestAtPoint(TPoint(20, 20));
  third->MouseMove(hit_test, TShiftState());
  third->MouseDown(hit_test, mbLeft, TShiftState());
  ASSERT_TRUE(popup.visible);
  ViewInfo()->cells.clear();
  EXPECT_FALSE(popup.visible);
  EXPECT_EQ(popup.owner, nullptr);
}

TEST_F(GridCellsTest, PaintingFillsTextAndBordersAndACustomDrawChangesOnlyThisPaint) {
  TTestCell* cell = ViewInfo()->AddCell(TRect(10, 10, 90, 40));
  cell->color = clYellow;
  cell->borders = TlxBorders{bRight, bBottom};
  cell->ResetParams();
  cell->CalculateByRect(TRect(10, 10, 90, 40));

  test_support::WindowPixels pixels = Pixels();
  EXPECT_EQ(pixels.At(20, 20), static_cast<COLORREF>(clYellow));
  // The right edge 90 is exclusive, so the one-pixel border is column 89; likewise the bottom
  // border is row 39.
  EXPECT_EQ(pixels.At(89, 20), static_cast<COLORREF>(clBlue));
  EXPECT_EQ(pixels.At(20, 39), static_cast<COLORREF>(clBlue));
  EXPECT_NE(pixels.At(120, 100), static_cast<COLORREF>(clYellow));  // background outside

  // Not done, but the brush changed: the default drawing uses it.
  cell->custom_draw = [](TlxCanvas& canvas) {
    canvas.SetBrushColor(clLime);
    return false;
  };
  pixels = Pixels();
  EXPECT_EQ(pixels.At(20, 20), static_cast<COLORREF>(clLime));
  // The lime brush applied to that one paint: the stored parameters still hold yellow, which is
  // what a later paint starts from.
  EXPECT_EQ(cell->PaintParams().Color, clYellow);

  // Done: nothing of the content, but the borders still.
  cell->custom_draw = [](TlxCanvas& canvas) {
    // The red covers the whole cell including the border pixels, so finding blue at (89, 20)
    // proves that the borders are drawn after the custom drawing.
    canvas.FillRectColor(TRect(10, 10, 90, 40), clRed);
    return true;
  };
  pixels = Pixels();
  EXPECT_EQ(pixels.At(20, 20), static_cast<COLORREF>(clRed));
  EXPECT_EQ(pixels.At(89, 20), static_cast<COLORREF>(clBlue));

  cell->custom_draw = nullptr;
  pixels = Pixels();
  EXPECT_EQ(pixels.At(20, 20), static_cast<COLORREF>(clYellow));
}

TEST_F(GridCellsTest, TextIsDrawnInTheTextAreaAndAnUncalculatedCellPaintsNothing) {
  TTestCell* cell = ViewInfo()->AddCell(TRect(10, 10, 110, 40));
  cell->text = "MMMM";
  cell->ResetParams();
  test_support::WindowPixels pixels = Pixels();
  // Counts every pixel in the text area that is not pure white, so smoothed edges of the letters
  // count too; the threshold just has to show that text was drawn.
  int dark = 0;
  for (int y = 12; y < 38; ++y)
    for (int x = 12; x < 108; ++x)
      dark += pixels.At(x, y) != RGB(255, 255, 255) ? 1 : 0;
  EXPECT_GT(dark, 10);
  // Nothing of the text lies in the two-pixel margin.
  for (int x = 10; x < 110; ++x)
    EXPECT_EQ(pixels.At(x, 10), RGB(255, 255, 255));

  auto loose = std::make_unique<TTestCell>(ViewInfo());
  loose->color = clRed;
  // The bounds are assigned directly without a Calculate call, so the cell has a place but does
  // not count as calculated, and Paint must do nothing.
  loose->BoundsRect = TRect(150, 100, 200, 140);
  loose->Paint(&ViewInfo()->Canvas());
  // The window is captured as it stands, so that any trace of the direct Paint call would show up
  // as red.
  pixels = test_support::WindowPixels::Capture(SiteWindow());
  EXPECT_NE(pixels.At(160, 110), static_cast<COLORREF>(clRed));
}

TEST_F(GridCellsTest, HintsOnlyForTextThatDoesNotFit) {
  TTestCell* cell = ViewInfo()->AddCell(TRect(10, 10, 60, 30));
  std::string text;
  TRect text_rect;
  bool multi_line = false;
  cell->text = "";
  cell->ResetParams();
  EXPECT_FALSE(cell->NeedsHint(TPoint(20, 20), text, text_rect, multi_line));

  cell->text = "ab";
  cell->ResetParams();
  EXPECT_FALSE(cell->NeedsHint(TPoint(20, 20), text, text_rect, multi_line));

  cell->text = "Eine sehr lange Zeile, die nicht passt";
  cell->ResetParams();
  EXPECT_TRUE(cell->NeedsHint(TPoint(20, 20), text, text_rect, multi_line));
  EXPECT_EQ(text, cell->text);
  // The rectangle handed back is the text area: the bounds (10, 10, 60, 30) less two pixels on
  // each side.
  EXPECT_EQ(text_rect, TRect(12, 12, 58, 28));
  // The text is still too long, but the point lies outside the cell, and that alone rules the hint
  // out.
  EXPECT_FALSE(cell->NeedsHint(TPoint(100, 100), text, text_rect, multi_line));
}

TEST_F(GridCellsTest, DesignSelectorIsATriangleWithItsColoursAndHitTest) {
  TlxGridDesignSelectorViewInfo selector(ViewInfo());
  selector.Calculate(0, 0);
  EXPECT_EQ(selector.BoundsRect, TRect(0, 0, 20, 20));
  // The bounds are a square of 20 by 20, but just the triangle at its top left belongs to the
  // selector: (2, 2) is in, and (18, 18) is out despite lying within the square.
  EXPECT_TRUE(selector.HasPoint(TPoint(2, 2)));
  EXPECT_FALSE(selector.HasPoint(TPoint(18, 18)));
  TlxCustomGridHitTest* hit_test = selector.GetHitTest(TPoint(3, 3));
  ASSERT_NE(hit_test, nullptr);
  EXPECT_EQ(hit_test->GetHitTestCode(), 3);
  EXPECT_EQ(hit_test->Cursor(), crHandPoint);
  EXPECT_EQ(selector.GetHitTest(TPoint(18, 18)), nullptr);

  TlxPaintParams params;
  selector.GetViewParams(params);
  // Expected colours go through the same nearest-colour mapping as the selector's own, so the
  // comparison also holds on a screen with few colours.
  EXPECT_EQ(params.Color, lxGetNearestScreenColor(static_cast<TColor>(0x008DD5FF)));
  EXPECT_EQ(params.TextColor, lxGetNearestScreenColor(static_cast<TColor>(0x003695F2)));
  selector.MouseMove(hit_test, TShiftState());
  ASSERT_EQ(selector.MouseState(), gmsHot);
  selector.GetViewParams(params);
  EXPECT_EQ(params.Color, lxGetNearestScreenColor(static_cast<TColor>(0x0068B7F9)));
  // Back to normal before painting, because the pixel check below expects the normal fill and not
  // the hot one.
  selector.SetMouseState(gmsNormal);

  // Painted: the fill inside the triangle; the mark's vertical line at
  // (3, 3..11).
  Repaint();
  // The selector is not among the view info's cells, so the painter does not know it; it is
  // painted by hand on top of the fresh repaint and captured at once.
  selector.Paint(&ViewInfo()->Canvas());
  test_support::WindowPixels pixels = test_support::WindowPixels::Capture(SiteWindow());
  EXPECT_EQ(pixels.At(6, 12), static_cast<COLORREF>(lxGetNearestScreenColor(static_cast<TColor>(0x008DD5FF))));
  EXPECT_EQ(pixels.At(3, 5), static_cast<COLORREF>(lxGetNearestScreenColor(static_cast<TColor>(0x003695F2))));
}

}  // namespace grid_cells_win_test
