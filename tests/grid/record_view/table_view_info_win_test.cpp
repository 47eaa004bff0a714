// The record-based layout on a real form: rows laid out from the top
// record, hit tests at chosen points, the no-data text, the navigator
// strip, and scrolling that reuses record view infos giving the same
// pixels as a full repaint.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "editors/default_editors.h"
#include "editors/core/edit_repository.h"
#include "grid/framework/grid_control_win.h"
#include "grid/navigator/grid_navigator_win.h"
#include "grid/framework/grid_cursors.h"
#include "grid/record_view/grid_data_controller_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/framework/grid_view_controller_win.h"
#include "grid/record_view/table_items_win.h"
#include "grid/record_view/table_options_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "grid/record_view/table_view_win.h"
#include "platform/rtl/update_batch.h"
#include "platform/toolkit/form.h"
#include "tests/grid/grid_full_repaint_check_win.h"
#include "tests/grid/grid_view_leak_test_win.h"
#include "tests/grid/record_view/table_view_info_test_view.h"
#include "tests/support/gui_objects.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"

namespace table_view_info_win_test {

using table_view_info_test::kRowHeight;
using table_view_info_test::TInfoTableView;
using table_view_info_test::TTestTableViewInfo;

class TableViewInfoTest : public grid_view_leak_test::GridViewLeakTest<TableViewInfoTest, TInfoTableView> {
 protected:
  // One full round before the tests proper: the empty view and a view with rows are drawn in
  // different ways, so each is painted once before everything is torn down again.
  void WarmUp() override {
    Build();
    Pixels();
    AddFiles(3);
    Pixels();
    Destroy();
  }
  void Build() override {
    BuildForm();
    datei_ = view_->CreateItem();
    datei_->SetCaption("Datei");
    datei_->DataBinding()->SetValueTypeClass(lxValueTypeClass<TlxStringValueType>());
    form_->Show();
    Layout();
  }
  // The grid goes first and the shared edit repositories after it, so nothing they hold is freed
  // while the view still exists.
  void Destroy() override {
    GridViewLeakTest::Destroy();
    lxFreeEditDataRegisteredRepositoryItems();
    lxFreeDefaultEditRepository();
    // The navigator's glyphs are made once for the process on first use.
    lxFreeNavigatorDefaultImages();
  }

  // The cast holds because TInfoTableView names TTestTableViewInfo as its view info class.
  TTestTableViewInfo* ViewInfo() const { return static_cast<TTestTableViewInfo*>(view_->ViewInfo()); }
  TlxCustomGridRecordsViewInfo* Rows() const { return ViewInfo()->RecordsViewInfo(); }
  // Lays the view out in the fixed test bounds, then lets pending messages run, so that a test
  // does not read a half-updated window.
  void Layout() {
    ViewInfo()->MainCalculate(kSiteBounds);
    test_support::PumpMessagesUntilIdle();
  }
  // Names start at datei0.pdf on each call, so a second call in one test would append records with
  // the same names.
  void AddFiles(int count) {
    TlxCustomDataController* controller = view_->DataController();
    {
      // The inner block ends the update before Layout runs; laid out inside it, the view would be
      // measured while the controller is still held back.
      TUpdateScope update(*controller);
      for (int i = 0; i < count; ++i) {
        const int32_t record = controller->AppendRecord();
        controller->SetValue(record, datei_->Index(), Variant("datei" + std::to_string(i) + ".pdf"));
      }
    }
    Layout();
  }

  // The height is deliberately no multiple of the row height: 150 / 20 leaves an eighth row that
  // is cut in half, so the tests also cover a partly visible row.
  static constexpr TRect kSiteBounds{0, 0, 200, 150};
  TlxCustomGridTableItem* datei_ = nullptr;
};

TEST_F(TableViewInfoTest, NoRecordsShowTheNoDataTextCentredInTheClientArea) {
  EXPECT_EQ(Rows()->MaxItemCount(), 0);
  EXPECT_EQ(Rows()->Count(), 0);
  ASSERT_TRUE(ViewInfo()->ShowNoDataInfoText());
  std::string text;
  ViewInfo()->GetNoDataInfoText(text);
  EXPECT_EQ(text, "<No data to display>");

  test_support::WindowPixels pixels = Pixels();
  // The corner is the reference colour, as centred text does not reach it.
  const COLORREF background = pixels.At(2, 2);
  // Text only in the middle band: the rows above and below stay plain.
  int text_pixels = 0;
  // The limits start crossed over, so the first text pixel found replaces both.
  int left = 200;
  int right = 0;
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) {
      if (pixels.At(x, y) == background)
        continue;
      ++text_pixels;
      // The band is the middle of the height, 75, with 20 pixels to either side.
      EXPECT_GT(y, 55);
      EXPECT_LT(y, 95);
      left = std::min(left, x);
      right = std::max(right, x);
    }
  // This count is what proves that text was drawn: with no text pixel at all, left 200 and right 0
  // would average 100 and pass the centring check below.
  EXPECT_GT(text_pixels, 30);
  EXPECT_LE(std::abs((left + right) / 2 - 100), 3);  // centred

  view_->OptionsView()->SetNoDataToDisplayInfoText("Keine Dateien");
  ViewInfo()->GetNoDataInfoText(text);
  EXPECT_EQ(text, "Keine Dateien");

  // An empty text of the view's own shows nothing at all.
  view_->OptionsView()->SetNoDataToDisplayInfoText("");
  // An empty text differs from the default and so has to be stored. Setting the default wording
  // again, further down, makes it unstored, which shows that the value is compared and not merely
  // noted as set.
  EXPECT_TRUE(view_->OptionsView()->IsNoDataToDisplayInfoTextStored());
  EXPECT_FALSE(ViewInfo()->ShowNoDataInfoText());
  test_support::WindowPixels blank = Pixels();
  for (int y = 0; y < 150; y += 3)
    for (int x = 0; x < 200; x += 3)
      ASSERT_EQ(blank.At(x, y), background) << x << ", " << y;
  view_->OptionsView()->SetNoDataToDisplayInfoText("<No data to display>");
  EXPECT_FALSE(view_->OptionsView()->IsNoDataToDisplayInfoTextStored());
  EXPECT_TRUE(ViewInfo()->ShowNoDataInfoText());

  AddFiles(2);
  EXPECT_FALSE(ViewInfo()->ShowNoDataInfoText());
}

// Options copied from another view while the grid is shown: a no-data
// text that is all that differs shows at once, as when it is set itself.
TEST_F(TableViewInfoTest, CopiedViewOptionsShowTheirNoDataTextAtOnce) {
  // The comparison needs a first picture that already shows the default text, otherwise any text
  // appearing late would count as the change.
  ASSERT_TRUE(ViewInfo()->ShowNoDataInfoText());
  const test_support::WindowPixels before = Pixels();
  auto* source = lxCreateGridView<TInfoTableView>(form_);
  source->OptionsView()->SetNoDataToDisplayInfoText("Keine Dateien in diesem Ordner");
  view_->OptionsView()->Assign(source->OptionsView());
  test_support::PumpMessagesUntilIdle();
  // What the screen shows now, without a repaint asked by the test.
  const test_support::WindowPixels after = test_support::WindowPixels::Capture(SiteWindow());
  // Counts differing pixels instead of looking for a shape, since the exact glyphs depend on the
  // font.
  int changed = 0;
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x)
      changed += before.At(x, y) != after.At(x, y) ? 1 : 0;
  EXPECT_GT(changed, 30);
  std::string text;
  ViewInfo()->GetNoDataInfoText(text);
  EXPECT_EQ(text, "Keine Dateien in diesem Ordner");
}

TEST_F(TableViewInfoTest, RowsAreLaidOutFromTheTopRecordAndHitTestsNameThem) {
  AddFiles(20);
  ASSERT_EQ(Rows()->Count(), 8);  // 150 pixels of 20-pixel rows
  // Row 3 starts at 3 * 20 = 60 and takes the full width of 200.
  EXPECT_EQ(Rows()->ExistingItem(3)->BoundsRect, TRect(0, 60, 200, 80));
  EXPECT_EQ(Rows()->ExistingItem(3)->GridRecord()->Index(), 3);

  // 65 / 20 gives row 3, and x = 50 lies beyond the button area.
  TlxCustomGridHitTest* hit_test = ViewInfo()->GetHitTestAtPoint(TPoint(50, 65));
  ASSERT_EQ(hit_test->GetHitTestCode(), 106);
  auto* record_hit_test = static_cast<TlxGridRecordHitTest*>(hit_test);
  EXPECT_EQ(record_hit_test->GridRecord()->Index(), 3);
  EXPECT_EQ(record_hit_test->GridView, view_);
  EXPECT_EQ(hit_test->ViewInfo(), Rows()->ExistingItem(3));

  // The same shared instance answers the next request, now for row 5.
  EXPECT_EQ(ViewInfo()->GetHitTestAtPoint(TPoint(50, 105)), hit_test);
  EXPECT_EQ(record_hit_test->GridRecord()->Index(), 5);
  EXPECT_EQ(hit_test->Pos, TPoint(50, 105));

  // The records made anew by a data change: the hit test still names row 5.
  view_->DataController()->SetValue(0, datei_->Index(), Variant("neu.pdf"));
  // The hit test survives the change because it can find the record again by its index; a record
  // pointer kept by the test itself would not.
  EXPECT_EQ(record_hit_test->GridRecord()->Index(), 5);
  // Clearing the record also resets the index and the kind, so the old row cannot be found again
  // through them.
  record_hit_test->SetGridRecord(nullptr);
  EXPECT_EQ(record_hit_test->GridRecord(), nullptr);
  EXPECT_EQ(record_hit_test->GridRecordIndex, -1);
  EXPECT_EQ(record_hit_test->GridRecordKind, -1);
}

TEST_F(TableViewInfoTest, ARowWhoseRecordIsFreedForgetsItAndPaintsNothing) {
  AddFiles(5);
  // This pointer is used after the records are gone: the row's view info outlives its record while
  // the update is held back.
  TlxCustomGridRecordViewInfo* row = Rows()->ExistingItem(2);
  ASSERT_EQ(row->GridRecord()->ViewInfo(), row);
  // Held back, the grid's layout would make the rows anew at once.
  grid_->BeginUpdate();
  view_->ViewData()->Refresh(view_->DataController()->GetRowCount());  // drops every record
  EXPECT_EQ(row->GridRecord(), nullptr);
  // Asking by index gives null for a row without a record, although the view info held above still
  // exists.
  EXPECT_EQ(Rows()->Item(2), nullptr);
  TlxCustomGridHitTest* hit_test = ViewInfo()->GetHitTestAtPoint(TPoint(50, 45));
  // The bounds of the row still answer, so a record hit test can come back without a record.
  // Callers have to check GridRecord before using it.
  ASSERT_EQ(hit_test->GetHitTestCode(), 106);
  EXPECT_EQ(static_cast<TlxGridRecordHitTest*>(hit_test)->GridRecord(), nullptr);
  Pixels();  // paints the rows that still have records, and no freed one
  grid_->EndUpdate();
  Layout();
  // The row is looked up afresh, as the layout after EndUpdate may have replaced the one held in
  // the local pointer.
  EXPECT_EQ(Rows()->ExistingItem(2)->GridRecord()->Index(), 2);
}

// A band across the view: a header-like part on top or a footer-like one
// at the bottom.
class TBandPart : public TlxCustomGridPartViewInfo {
 public:
  static constexpr TClass kClass{"TBandPart", &TlxCustomGridPartViewInfo::kClass};
  const TClass* ClassType() const override { return &kClass; }
  // Handing the owner to the base class enters the part in the view info's list, at the end.
  // Destroying the part takes it out again.
  TBandPart(TlxCustomGridViewInfo* owner, TlxGridPartAlignment alignment, int32_t height)
      : TlxCustomGridPartViewInfo(owner), alignment_(alignment), height_(height) {}

  int32_t CalculateHeight() override { return height_; }
  TlxGridPartAlignment GetAlignment() override { return alignment_; }
  bool IsAutoWidth() override { return true; }
  bool IsScrollable() override { return false; }
  // Top and bottom bands answer with different classes, so a hit test code alone tells which kind
  // was hit: 214 for a header, 205 for a footer.
  const TClass* GetHitTestClass() const override {
    return alignment_ == gpaTop ? &TlxGridHeaderHitTest::kClass : &TlxGridFooterHitTest::kClass;
  }

 private:
  TlxGridPartAlignment alignment_;
  int32_t height_;
};

TEST_F(TableViewInfoTest, PartsStackFromTheOutsideInAndTheRecordsTakeWhatIsLeft) {
  AddFiles(20);
  // The order of creation is the order of the list, and the first top part lies outermost.
  auto outer = std::make_unique<TBandPart>(ViewInfo(), gpaTop, 15);
  auto inner = std::make_unique<TBandPart>(ViewInfo(), gpaTop, 10);
  auto footer = std::make_unique<TBandPart>(ViewInfo(), gpaBottom, 12);
  // The filter box is the view's own first part.
  ASSERT_EQ(ViewInfo()->PartCount(), 4);
  EXPECT_EQ(outer->Index(), 1);
  Layout();
  // The tops add up from the edge: 0 to 15, then 15 to 25. The footer takes 150 - 12 = 138 down to
  // 150, which leaves 25 to 138 for the records.
  EXPECT_EQ(outer->BoundsRect, TRect(0, 0, 200, 15));
  EXPECT_EQ(inner->BoundsRect, TRect(0, 15, 200, 25));
  EXPECT_EQ(footer->BoundsRect, TRect(0, 138, 200, 150));
  EXPECT_EQ(ViewInfo()->TopPartsHeight(), 25);
  EXPECT_EQ(ViewInfo()->ClientBounds(), TRect(0, 25, 200, 138));
  EXPECT_EQ(Rows()->ExistingItem(0)->BoundsRect.Top, 25);
  EXPECT_EQ(ViewInfo()->GetHitTestAtPoint(TPoint(5, 5))->GetHitTestCode(), 214);
  EXPECT_EQ(ViewInfo()->GetHitTestAtPoint(TPoint(5, 20))->GetHitTestCode(), 214);
  EXPECT_EQ(ViewInfo()->GetHitTestAtPoint(TPoint(5, 30))->GetHitTestCode(), 106);
  // One point in each band and one between them, so a part answering outside its bounds would be
  // noticed.
  EXPECT_EQ(ViewInfo()->GetHitTestAtPoint(TPoint(5, 140))->GetHitTestCode(), 205);

  // Moved to the end of the list, the outer band lies next to the records.
  outer->SetIndex(3);
  Layout();
  EXPECT_EQ(inner->BoundsRect, TRect(0, 0, 200, 10));
  EXPECT_EQ(outer->BoundsRect, TRect(0, 10, 200, 25));

  footer.reset();
  EXPECT_EQ(ViewInfo()->PartCount(), 3);
  inner.reset();
  outer.reset();
  // Removing the parts changes the list at once, but the freed space reaches the records only with
  // a new layout.
  Layout();
  EXPECT_EQ(ViewInfo()->ClientBounds(), TRect(0, 0, 200, 150));
}

TEST_F(TableViewInfoTest, AClickOnTheExpandButtonTogglesTheRecordWithoutFocusingIt) {
  // Set before the rows are laid out, because the layout is what gives them their button bounds.
  view_->expandable_rows = true;
  AddFiles(5);
  view_->Site()->SetFocus();
  test_support::PumpMessagesUntilIdle();
  TlxCustomGridRecordViewInfo* row = Rows()->ExistingItem(2);
  EXPECT_EQ(row->ExpandButtonBounds, TRect(0, 40, 16, 60));

  // x = 5 is inside the 16-pixel button area and y = 45 in row 2, so the button answers ahead of
  // the row.
  TlxCustomGridHitTest* hit_test = ViewInfo()->GetHitTestAtPoint(TPoint(5, 45));
  ASSERT_EQ(hit_test->GetHitTestCode(), 108);
  // True means that the press was used up; the focus check below shows that it went no further.
  EXPECT_TRUE(row->MouseDown(hit_test, mbLeft, TShiftState()));
  EXPECT_EQ(view_->toggled, std::vector<int32_t>{2});
  EXPECT_FALSE(row->GridRecord()->IsFocused());

  // Elsewhere on the row a press focuses the record; a double click does
  // not refocus it.
  hit_test = ViewInfo()->GetHitTestAtPoint(TPoint(50, 45));
  ASSERT_EQ(hit_test->GetHitTestCode(), 106);
  EXPECT_TRUE(row->MouseDown(hit_test, mbLeft, TShiftState()));
  EXPECT_TRUE(row->GridRecord()->IsFocused());
  TlxCustomGridRecordViewInfo* other = Rows()->ExistingItem(4);
  hit_test = ViewInfo()->GetHitTestAtPoint(TPoint(50, 85));
  // The double click is reported as handled, so the result alone does not show that the record was
  // left unfocused.
  EXPECT_TRUE(other->MouseDown(hit_test, mbLeft, TShiftState{ssDouble}));
  EXPECT_FALSE(other->GridRecord()->IsFocused());
  EXPECT_EQ(view_->toggled, std::vector<int32_t>{2});
}

TEST_F(TableViewInfoTest, FewRecordsLeaveTheRestOfTheSiteToTheViewsNoneHitTest) {
  AddFiles(3);
  EXPECT_EQ(Rows()->Count(), 3);
  // Three rows end at y = 60, so 120 is well below them.
  TlxCustomGridHitTest* hit_test = ViewInfo()->GetHitTestAtPoint(TPoint(50, 120));
  EXPECT_EQ(hit_test->GetHitTestCode(), 0);
  EXPECT_EQ(static_cast<TlxCustomGridViewHitTest*>(hit_test)->GridView, view_);
  test_support::WindowPixels pixels = Pixels();
  // Taken at x = 150, to the right of the short file name, where only the band's colour shows. Row
  // 1 covers y 20 to 40.
  EXPECT_EQ(pixels.At(150, 30), static_cast<COLORREF>(clYellow));  // record 1
  EXPECT_EQ(pixels.At(150, 120), pixels.At(150, 149));             // background below the rows
  // Aqua is the colour of record 2, the last row; finding it here would mean that the row was
  // drawn beyond its bottom edge.
  EXPECT_NE(pixels.At(150, 120), static_cast<COLORREF>(clAqua));
}

TEST_F(TableViewInfoTest, TheNavigatorTakesAStripAtTheBottomAndAnswersItsHitTest) {
  AddFiles(20);
  view_->OptionsView()->SetNavigator(true);
  Layout();
  TlxNavigatorSiteViewInfo* navigator = ViewInfo()->NavigatorSiteViewInfo();
  ASSERT_NE(navigator, nullptr);
  ASSERT_TRUE(navigator->GetVisible());
  // The strip's height is asked for, not written down, so the checks hold for whatever height the
  // navigator has.
  const int32_t height = navigator->GetHeight();
  ASSERT_GT(height, 0);
  EXPECT_EQ(ViewInfo()->ClientBounds().Bottom, 150 - height);
  EXPECT_EQ(navigator->BoundsRect, TRect(0, 150 - height, 200, 150));  // no scroll bar: the whole width
  // 149 is the last pixel line of the site, inside the strip at any height above 0.
  TlxCustomGridHitTest* hit_test = ViewInfo()->GetHitTestAtPoint(TPoint(10, 149));
  EXPECT_EQ(hit_test->GetHitTestCode(), 1);
}

TEST_F(TableViewInfoTest, ScrollingReusesRowViewInfosAndPaintsWhatAFullRepaintPaints) {
  AddFiles(30);
  ASSERT_EQ(Rows()->Count(), 8);
  // Followed by address through both scrolls, to tell a row that was moved from one made anew at
  // the same place.
  TlxCustomGridRecordViewInfo* row_of_record_4 = Rows()->ExistingItem(4);

  // Records 3 to 7 stay on screen, so their rows can be kept and only 8 to 10 are new. Record 4
  // goes from place 4 to place 1, top 20.
  ViewInfo()->ScrollRecords(3);
  EXPECT_EQ(ViewInfo()->TopRecordIndex(), 3);
  ASSERT_EQ(Rows()->Count(), 8);
  EXPECT_EQ(Rows()->ExistingItem(1), row_of_record_4);
  EXPECT_EQ(row_of_record_4->BoundsRect, TRect(0, 20, 200, 40));
  for (int32_t i = 0; i < Rows()->Count(); ++i) {
    EXPECT_EQ(Rows()->ExistingItem(i)->GridRecord()->Index(), 3 + i);
    EXPECT_EQ(Rows()->ExistingItem(i)->BoundsRect.Top, i * kRowHeight);
  }
  // Captured before the next scroll; the full repaints to compare with come at the end, because
  // they would disturb the state under test.
  const test_support::WindowPixels scrolled = Pixels();

  // The top goes from 3 back to 1, which puts record 4 in place 3.
  ViewInfo()->ScrollRecords(-2);
  EXPECT_EQ(ViewInfo()->TopRecordIndex(), 1);
  EXPECT_EQ(Rows()->ExistingItem(3), row_of_record_4);
  for (int32_t i = 0; i < Rows()->Count(); ++i)
    EXPECT_EQ(Rows()->ExistingItem(i)->BoundsRect.Top, i * kRowHeight);
  const test_support::WindowPixels scrolled_back = Pixels();

  // A jump by more than a page cannot reuse anything: a full layout, and
  // no pixels are moved.
  ViewInfo()->ScrollRecords(10);
  EXPECT_EQ(ViewInfo()->TopRecordIndex(), 11);
  EXPECT_EQ(Rows()->ExistingItem(0)->GridRecord()->Index(), 11);
  // The pixels moved with the kept rows: up three rows, then down two.
  EXPECT_EQ(static_cast<table_view_info_test::TScrollRecordingPainter*>(view_->Painter())->record_shifts,
            (std::vector<int32_t>{-3 * kRowHeight, 2 * kRowHeight}));
  // Past the last record: the top stops at the last one.
  ViewInfo()->ScrollRecords(1000);
  // 30 records end at index 29, so the last record may stand alone at the top without a full page
  // below it.
  EXPECT_EQ(ViewInfo()->TopRecordIndex(), 29);

  // Sets the top directly and lays everything out anew, so no row or pixel is carried over from a
  // scroll.
  auto full_repaint_at = [&](int32_t top) {
    ViewInfo()->SetScrolledTopRecordIndex(top);
    Layout();
    return Pixels();
  };
  const test_support::WindowPixels full_3 = full_repaint_at(3);
  const test_support::WindowPixels full_1 = full_repaint_at(1);
  grid_full_repaint_check::ExpectSameAsFullRepaint(scrolled, full_3, "three rows down");
  grid_full_repaint_check::ExpectSameAsFullRepaint(scrolled_back, full_1, "two rows back up");
  // Guards the two comparisons above: if both positions looked alike, they would pass even with
  // rows in the wrong place.
  EXPECT_NE(full_1.argb(), full_3.argb());
}

TEST_F(TableViewInfoTest, HitTestClassesCarryTheirCodesCursorsAndClickRules) {
  struct Case {
    const TClass* hit_test_class;
    int32_t code;
    bool can_click;
  };
  const Case cases[] = {
      {&TlxGridRecordHitTest::kClass, 106, true},        {&TlxGridRecordCellHitTest::kClass, 107, true},
      {&TlxGridExpandButtonHitTest::kClass, 108, false}, {&TlxGridRowIndicatorHitTest::kClass, 209, true},
      {&TlxGridRowSizingEdgeHitTest::kClass, 210, true}, {&TlxGridRowLevelIndentHitTest::kClass, 213, false},
      {&TlxGridGroupSummaryHitTest::kClass, 215, true},  {&TlxGridPreviewHitTest::kClass, 231, true},
  };
  for (const Case& c : cases) {
    // The cast requires every class in the table to descend from TlxGridRecordHitTest; a new entry
    // has to as well.
    auto* hit_test = static_cast<TlxGridRecordHitTest*>(lxGridGetHitTest(c.hit_test_class, TPoint(1, 2)));
    ASSERT_NE(hit_test, nullptr);
    EXPECT_EQ(hit_test->ClassType(), c.hit_test_class);
    EXPECT_EQ(hit_test->GetHitTestCode(), c.code);
    EXPECT_EQ(hit_test->CanClick(), c.can_click) << c.code;
  }
  // MultiSelect is set both ways before the cursor is read, since the shared instance may still
  // carry a value from earlier use.
  auto* indicator = lxGridGetHitTest<TlxGridRowIndicatorHitTest>(TPoint(0, 0));
  indicator->MultiSelect = false;
  EXPECT_EQ(indicator->Cursor(), crDefault);
  indicator->MultiSelect = true;
  EXPECT_EQ(indicator->Cursor(), static_cast<TCursor>(GridSelectRowCursor));
  EXPECT_EQ(lxGridGetHitTest<TlxGridRowSizingEdgeHitTest>(TPoint(0, 0))->Cursor(),
            static_cast<TCursor>(GridVertSizeCursor));
  EXPECT_EQ(lxGridGetHitTest<TlxGridColumnHeaderHorzSizingEdgeHitTest>(TPoint(0, 0))->Cursor(),
            static_cast<TCursor>(GridHorzSizeCursor));
  // Searched by exact class: a descendant has an instance of its own.
  EXPECT_NE(static_cast<TlxCustomGridHitTest*>(lxGridGetHitTest<TlxGridRecordCellHitTest>(TPoint(0, 0))),
            static_cast<TlxCustomGridHitTest*>(lxGridGetHitTest<TlxGridRecordHitTest>(TPoint(0, 0))));
  EXPECT_EQ(lxGridGetHitTest<TlxGridNoneHitTest>(TPoint(0, 0))->GetHitTestCode(), 0);
  EXPECT_EQ(lxGridGetHitTest<TlxGridDetailsSiteTabHitTest>(TPoint(0, 0))->GetHitTestCode(), 50);
}

}  // namespace table_view_info_win_test
