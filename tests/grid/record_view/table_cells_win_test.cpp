// Data cells on a real form: the value of each column drawn through its
// editor kind's view info without an editor window (text, currency and
// date in the German locale) with a style of the kind's style class, the
// cell's colours handed to the editor, the
// cell's hit test, and rows of data cells scrolled like a full repaint.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/storage/value_types.h"
#include "editors/default_editors.h"
#include "editors/core/edit_repository.h"
#include "editors/core/edit_view_info_win.h"
#include "editors/kinds/numeric/currency_edit_properties.h"
#include "editors/kinds/check/check_box_properties.h"
#include "editors/kinds/check/check_box_win.h"
#include "editors/kinds/dates/date_edit_properties.h"
#include "editors/kinds/hyperlink/hyperlink_edit_properties.h"
#include "editors/kinds/hyperlink/hyperlink_edit_win.h"
#include "editors/text/text_edit_properties.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_level_win.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/update_batch.h"
#include "platform/toolkit/form.h"
#include "tests/grid/grid_full_repaint_check_win.h"
#include "tests/grid/grid_view_leak_test_win.h"
#include "tests/grid/record_view/table_view_info_test_view.h"
#include "tests/support/gui_objects.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"

namespace table_cells_win_test {

using table_view_info_test::kRowHeight;
using table_view_info_test::TDataRowViewInfo;
using table_view_info_test::TInfoTableView;
using table_view_info_test::TTestTableViewInfo;

// Fills a table view with a text, a currency and a date column over two records, then checks what
// its data cells display, paint, hit and hint. AddFile appends a record and ends in Layout, which
// calculates the view info; Row then hands out the row whose cells the tests inspect. Painted
// results are read from captured pixels, either at single points or as a count of ink. After a
// change to a column's width or properties, the tests call Layout again before they read its
// cells.
TDateTime At(int y, int m, int d, int h = 0, int n = 0, int s = 0) {
  return EncodeDate(y, m, d) + EncodeTime(h, n, s, 0);
}

class TableCellsTest : public grid_view_leak_test::GridViewLeakTest<TableCellsTest, TInfoTableView> {
 protected:
  // The columns come before the records because AddFile writes each value by its column's Index().
  // The row class is set first of all, since Row casts to it.
  void Build() override {
    BuildForm({460, 320}, {340, 200});
    view_->row_class = &TDataRowViewInfo::kClass;
    datei_ = AddItem("Datei", lxValueTypeClass<TlxStringValueType>(), 90);
    groesse_ = AddItem("Größe", lxValueTypeClass<TlxFloatValueType>(), 90);
    groesse_->SetPropertiesClass(&TlxCurrencyEditProperties::kClass);
    // The file list's sizes: grouped, up to three decimals.
    static_cast<TlxCurrencyEditProperties*>(groesse_->Properties())->SetDisplayFormat("0,.###");
    datum_ = AddItem("Datum", lxValueTypeClass<TlxDateTimeValueType>(), 140);
    datum_->SetPropertiesClass(&TlxDateEditProperties::kClass);
    form_->Show();
    AddFile("bericht.pdf", 1234567, At(2009, 3, 3, 14, 5, 9));
    AddFile("anhang.pdf", 999, At(2010, 1, 2));
  }
  // The fixture's own teardown runs first; the editor repositories shared by all views are freed
  // only after it.
  void Destroy() override {
    GridViewLeakTest::Destroy();
    lxFreeEditDataRegisteredRepositoryItems();
    lxFreeDefaultEditRepository();
  }

  TlxCustomGridTableItem* AddItem(const std::string& caption, TlxValueTypeClass type, int32_t width) {
    TlxCustomGridTableItem* item = view_->CreateItem();
    item->SetCaption(caption);
    item->DataBinding()->SetValueTypeClass(type);
    item->SetWidth(width);
    return item;
  }
  void AddFile(const std::string& name, double size, TDateTime date) {
    TlxCustomDataController* controller = view_->DataController();
    {
      // The braces close this batch before Layout runs, so the record is laid out with all three
      // values set, not once per value.
      TUpdateScope update(*controller);
      const int32_t record = controller->AppendRecord();
      controller->SetValue(record, datei_->Index(), Variant(name));
      controller->SetValue(record, groesse_->Index(), Variant(size));
      controller->SetValue(record, datum_->Index(), Variant::FromDate(date));
    }
    Layout();
  }
  void Layout() {
    // The columns fill this width exactly: 90 + 90 + 140 = 320. The tests' fixed x positions count
    // on it.
    view_->ViewInfo()->MainCalculate(TRect(0, 0, 320, 150));
    test_support::PumpMessagesUntilIdle();
  }
  // The casts are unchecked and hold only while Build installs TDataRowViewInfo as the row class.
  // A test that might get no row asserts against null before using it.
  TDataRowViewInfo* Row(int32_t index) const {
    return static_cast<TDataRowViewInfo*>(
        static_cast<TTestTableViewInfo*>(view_->ViewInfo())->RecordsViewInfo()->ExistingItem(index));
  }
  // Pixels inside `rect` that differ from `background`.
  static int InkIn(const test_support::WindowPixels& pixels, const TRect& rect, COLORREF background) {
    // Right and Bottom are exclusive, so neighbouring cells share no pixel in the count.
    int ink = 0;
    for (int y = rect.Top; y < rect.Bottom; ++y)
      for (int x = rect.Left; x < rect.Right; ++x)
        ink += pixels.At(x, y) != background ? 1 : 0;
    return ink;
  }

  // Held for the whole test: the expected dots between thousands and the day-first dates depend on
  // it.
  TScopedLocale german_{"de-DE"};
  TlxCustomGridTableItem* datei_ = nullptr;
  TlxCustomGridTableItem* groesse_ = nullptr;
  TlxCustomGridTableItem* datum_ = nullptr;
};

TEST_F(TableCellsTest, EachColumnShowsItsValueAsItsEditorKindFormatsIt) {
  TDataRowViewInfo* row = Row(0);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->cells.size(), 3u);
  EXPECT_EQ(row->cells[0]->DisplayText(), "bericht.pdf");
  // The optional decimals of the format leave nothing behind for a whole number, not even a
  // decimal comma.
  EXPECT_EQ(row->cells[1]->DisplayText(), "1.234.567");
  EXPECT_EQ(row->cells[2]->DisplayText(), "03.03.2009 14:05:09");
  // At() defaults to midnight, and a date at midnight is shown without its time.
  EXPECT_EQ(Row(1)->cells[2]->DisplayText(), "02.01.2010");
  EXPECT_EQ(Row(1)->cells[1]->DisplayText(), "999");
  // Each cell draws through a view info of its own editor kind, no window.
  EXPECT_NE(row->cells[1]->EditViewInfo(), nullptr);
  EXPECT_NE(row->cells[1]->EditViewInfo(), row->cells[2]->EditViewInfo());
  // The second column starts where the first ends, at 90, and is 90 wide; the first row starts at
  // the top of the view.
  EXPECT_EQ(row->cells[1]->BoundsRect, TRect(90, 0, 180, kRowHeight));
}

TEST_F(TableCellsTest, EachColumnDrawsWithAStyleOfItsKindsStyleClass) {
  struct Case {
    const TClass* properties;
    const TClass* style;
  };
  // One column through the kinds, so that a style made for the earlier
  // kind cannot stay.
  const Case cases[] = {
      {&TlxHyperLinkEditProperties::kClass, &TlxHyperLinkStyle::kClass},
      {&TlxCheckBoxProperties::kClass, &TlxCheckBoxStyle::kClass},
      {&TlxTextEditProperties::kClass, &TlxEditStyle::kClass},
      {&TlxHyperLinkEditProperties::kClass, &TlxHyperLinkStyle::kClass},
  };
  for (const Case& test : cases) {
    datei_->SetPropertiesClass(test.properties);
    Layout();
    TDataRowViewInfo* row = Row(0);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->cells[0]->EditStyle(), nullptr);
    // Compares the exact class, so a style derived from the expected one, or left over from the
    // previous pass, fails.
    EXPECT_EQ(row->cells[0]->EditStyle()->ClassType(), test.style) << test.properties->ClassName();
  }
}

TEST_F(TableCellsTest, AValueItsKindCannotConvertIsShownAsItsTextWithoutRaising) {
  // The column holds file names, so the currency kind is given text that is no number.
  datei_->SetPropertiesClass(&TlxCurrencyEditProperties::kClass);
  EXPECT_NO_THROW(Layout());
  // Painting is tried as well as layout, as either could raise on the unconverted value.
  EXPECT_NO_THROW(Pixels());
  EXPECT_EQ(Row(0)->cells[0]->DisplayText(), "bericht.pdf");
}

TEST_F(TableCellsTest, TheEditorViewInfoPaintsTheTextInsideEachCell) {
  TDataRowViewInfo* row = Row(0);
  const test_support::WindowPixels pixels = Pixels();
  // Taken near the first cell's corner, where no text is expected; every ink count in the cells is
  // measured against this colour.
  const COLORREF content = pixels.At(1, 1);
  for (const std::unique_ptr<TlxGridTableDataCellViewInfo>& cell : row->cells) {
    EXPECT_GT(InkIn(pixels, cell->BoundsRect, content), 20) << cell->DisplayText();
    // The cell and its editor view info must agree on the background, or the editor would paint
    // over the cell in another colour.
    EXPECT_EQ(cell->PaintParams().Color, static_cast<TColor>(cell->EditViewInfo()->BackgroundColor));
  }
  // Below the two rows only the view's background.
  const COLORREF below = pixels.At(5, 3 * kRowHeight);
  // Starts two pixels under the second row, so that its lower edge is not counted as ink.
  EXPECT_EQ(InkIn(pixels, TRect(0, 2 * kRowHeight + 2, 320, 150), below), 0);

  // A longer date is wider: the ink reaches further right than the short one.
  auto rightmost_ink = [&](const TRect& rect) {
    // A rectangle without ink yields its own left edge. Both date cells start at the same x, so
    // their results can be compared directly.
    int rightmost = rect.Left;
    for (int y = rect.Top; y < rect.Bottom; ++y)
      for (int x = rect.Left; x < rect.Right; ++x)
        if (pixels.At(x, y) != content)
          rightmost = std::max(rightmost, x);
    return rightmost;
  };
  EXPECT_GT(rightmost_ink(row->cells[2]->BoundsRect), rightmost_ink(Row(1)->cells[2]->BoundsRect));
}

TEST_F(TableCellsTest, ACustomDrawColourReachesTheEditorForThisPaintOnly) {
  // Leaving done false lets the cell go on to draw itself, now with the brush set here.
  view_->OnCustomDrawCell = [](TlxCustomGridTableView*, TlxCanvas* canvas, TlxGridTableDataCellViewInfo*, bool& done) {
    canvas->SetBrushColor(clLime);
    done = false;
  };
  TlxGridTableDataCellViewInfo* cell = Row(0)->cells[0].get();
  const TColor before = cell->PaintParams().Color;
  test_support::WindowPixels pixels = Pixels();
  // Three pixels in from the top right corner the short file name does not reach, so the
  // background shows.
  EXPECT_EQ(pixels.At(cell->BoundsRect.Right - 3, cell->BoundsRect.Top + 3), static_cast<COLORREF>(clLime));
  // Read after the paint: the handler's colour must not stay behind in the editor view info.
  EXPECT_EQ(cell->EditViewInfo()->BackgroundColor, before);

  view_->OnCustomDrawCell = nullptr;
  pixels = Pixels();
  EXPECT_NE(pixels.At(cell->BoundsRect.Right - 3, cell->BoundsRect.Top + 3), static_cast<COLORREF>(clLime));
}

TEST_F(TableCellsTest, ACellAnswersARecordCellHitTestWithItsItem) {
  // x = 100 falls in the second column (90 to 180), and y lies five pixels into the second row,
  // hence the size item and record 1 below.
  TlxCustomGridHitTest* hit_test = view_->ViewInfo()->GetHitTestAtPoint(TPoint(100, kRowHeight + 5));
  // Asserted rather than expected, because the cast that follows is only valid for this kind of
  // hit test.
  ASSERT_EQ(hit_test->GetHitTestCode(), 107);
  auto* cell_hit_test = static_cast<TlxGridRecordCellHitTest*>(hit_test);
  EXPECT_EQ(cell_hit_test->Item, groesse_);
  EXPECT_EQ(cell_hit_test->GridRecord()->Index(), 1);
  EXPECT_EQ(hit_test->ViewInfo(), Row(1)->cells[1].get());
  EXPECT_TRUE(cell_hit_test->CanClick());
}

TEST_F(TableCellsTest, RowsOfDataCellsScrolledPaintLikeAFullRepaint) {
  for (int i = 0; i < 12; ++i)
    AddFile("datei" + std::to_string(i) + ".pdf", 1000.0 * i, At(2011, 5, 1 + i, i, 0, 0));
  auto* view_info = static_cast<TTestTableViewInfo*>(view_->ViewInfo());
  // Row 3 moves to index 1 when the view scrolls by two. The same cell object must turn up there,
  // moved and not rebuilt.
  TlxGridTableDataCellViewInfo* kept_cell = Row(3)->cells[1].get();
  view_info->ScrollRecords(2);
  EXPECT_EQ(Row(1)->cells[1].get(), kept_cell);
  EXPECT_EQ(kept_cell->BoundsRect, TRect(90, kRowHeight, 180, 2 * kRowHeight));
  // Captured before the layout below replaces the scrolled picture.
  const test_support::WindowPixels scrolled = Pixels();

  // Starts the full layout at the same top record the scroll reached, so both pictures show the
  // same rows.
  view_info->SetScrolledTopRecordIndex(2);
  Layout();
  grid_full_repaint_check::ExpectSameAsFullRepaint(scrolled, Pixels(), "two rows down");
}

TEST_F(TableCellsTest, APressOnACellFocusesItsRecordAndItemAndTheReleaseIsItsClick) {
  view_->Site()->SetFocus();
  test_support::PumpMessagesUntilIdle();
  std::vector<std::string> events;
  view_->OnCellClick = [&](TlxCustomGridTableView*, TlxCustomGridCellViewInfo* cell, TMouseButton, TShiftState,
                           bool& handled) {
    events.push_back("click " + cell->DisplayText());
    handled = false;
  };
  view_->OnCellDblClick = [&](TlxCustomGridTableView*, TlxCustomGridCellViewInfo* cell, TMouseButton, TShiftState,
                              bool& handled) {
    events.push_back("double " + cell->DisplayText());
    handled = true;
  };
  TlxGridTableDataCellViewInfo* cell = Row(1)->cells[2].get();
  // x = 200 lies in the date column, which spans 180 to 320.
  TlxCustomGridHitTest* hit_test = view_->ViewInfo()->GetHitTestAtPoint(TPoint(200, kRowHeight + 5));
  ASSERT_EQ(hit_test->ViewInfo(), cell);
  EXPECT_TRUE(cell->MouseDown(hit_test, mbLeft, TShiftState()));
  EXPECT_EQ(view_->FocusedItem(), datum_);
  EXPECT_TRUE(Row(1)->GridRecord()->IsFocused());
  // The press itself brought the focus here, so the cell must not count as focused beforehand.
  EXPECT_FALSE(cell->WasFocusedBeforeClick());
  cell->MouseUp(hit_test, mbLeft, TShiftState());
  EXPECT_EQ(events, (std::vector<std::string>{"click 02.01.2010"}));

  // A handled double click on another cell does nothing more.
  TlxGridTableDataCellViewInfo* other = Row(0)->cells[0].get();
  hit_test = view_->ViewInfo()->GetHitTestAtPoint(TPoint(10, 5));
  // The double-click handler sets handled, so the press is not taken further: the focus stays on
  // the date column, and the release adds no click for this cell.
  EXPECT_FALSE(other->MouseDown(hit_test, mbLeft, TShiftState{ssDouble}));
  EXPECT_EQ(view_->FocusedItem(), datum_);
  other->MouseUp(hit_test, mbLeft, TShiftState());
  EXPECT_EQ(events, (std::vector<std::string>{"click 02.01.2010", "double bericht.pdf"}));
}

TEST_F(TableCellsTest, HintsOnlyWithCellHintsOrAHandlerAndOnlyForHiddenText) {
  // Narrow enough to cut off the file name. The date column now spans 120 to 260 (30 + 90, then
  // 140 wide), so x = 150 still hits it below.
  datei_->SetWidth(30);
  Layout();
  TlxGridTableDataCellViewInfo* cell = Row(0)->cells[0].get();
  std::string text;
  TRect text_rect;
  bool multi_line = false;
  // Hidden text alone is not enough while cell hints are off and no handler is set.
  EXPECT_FALSE(cell->HasHint());
  EXPECT_FALSE(cell->NeedsHint(TPoint(10, 5), text, text_rect, multi_line));

  view_->OptionsBehavior()->SetCellHints(true);
  EXPECT_TRUE(cell->HasHint());
  EXPECT_TRUE(cell->NeedsHint(TPoint(10, 5), text, text_rect, multi_line));
  EXPECT_EQ(text, "bericht.pdf");
  // The wide date column shows all of its text.
  EXPECT_FALSE(Row(0)->cells[2]->NeedsHint(TPoint(150, 5), text, text_rect, multi_line));

  view_->OptionsBehavior()->SetCellHints(false);
  // With cell hints off again, the handler alone must bring up a hint, even though the date is
  // fully visible, and its text replaces the cell's own.
  datum_->OnGetCellHint = [](TlxCustomGridTableItem*, TlxCustomGridRecord* record, TlxCustomGridCellViewInfo*,
                             const TPoint&, std::string& hint, bool&,
                             TRect&) { hint = "Datensatz " + std::to_string(record->Index()); };
  EXPECT_TRUE(Row(1)->cells[2]->NeedsHint(TPoint(150, kRowHeight + 5), text, text_rect, multi_line));
  EXPECT_EQ(text, "Datensatz 1");
}

}  // namespace table_cells_win_test
