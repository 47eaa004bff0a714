// The indicator's glyph per row as a user meets it on a real grid: the
// arrow on the focused row, the edit glyph while its record is edited, the
// insert glyph on a record being inserted, and the arrow back once the
// change is cancelled; each glyph drawn differently.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "data/controller/data_controller.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "grid/table_view/grid_data_rows_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/support/input.h"

namespace grid_indicator_kinds_win_test {

class IndicatorKindsTest : public grid_file_list_form::FileListGridFixture {
 protected:
  void AddFiles() override { files_->AddRows(4); }
  void ConfigureGrid() override { grid_->LookAndFeel().SetKind(lfFlat); }
  void BuildView() override {
    UseCellEditingOptions();
    view_->OptionsData()->SetInserting(true);
    view_->OptionsView()->SetIndicator(true);
  }
  void AfterShow() override {
    test_support::PumpMessagesUntilIdle();
    Relayout();
    FocusSite();
  }

  // The indicator item beside the row of the record at `row`, or null.
  TlxGridIndicatorRowItemViewInfo* IndicatorItem(int32_t row) {
    Calculate();
    TlxCustomGridRecord* record = view_->ViewData()->Records(row);
    TlxGridIndicatorViewInfo* indicator = ViewInfo()->IndicatorViewInfo();
    if (record == nullptr || indicator == nullptr)
      return nullptr;
    for (int32_t i = 0; i < indicator->ItemCount(); ++i)
      if (auto* item = dynamic_cast<TlxGridIndicatorRowItemViewInfo*>(indicator->Items(i)))
        if (item->RowViewInfo()->GridRecord() == record)
          return item;
    return nullptr;
  }

  TlxIndicatorKind KindOf(int32_t row) {
    TlxGridIndicatorRowItemViewInfo* item = IndicatorItem(row);
    EXPECT_NE(item, nullptr) << "row " << row;
    return item != nullptr ? item->GetIndicatorKind() : ikNone;
  }

  // The pixels of the indicator cell of `row` as the site shows them.
  std::vector<COLORREF> GlyphPixels(int32_t row) {
    std::vector<COLORREF> pixels;
    TlxGridIndicatorRowItemViewInfo* item = IndicatorItem(row);
    if (item == nullptr)
      return pixels;
    const test_support::WindowPixels shown = Pixels();
    const TRect bounds = item->BoundsRect;
    for (int32_t y = bounds.Top; y < bounds.Bottom; ++y)
      for (int32_t x = bounds.Left; x < bounds.Right; ++x)
        pixels.push_back(shown.At(x, y));
    return pixels;
  }

  void KeyToFocus(UINT key) {
    test_support::SendKey(GetFocus(), key);
    test_support::PumpMessagesUntilIdle();
  }
};

TEST_F(IndicatorKindsTest, TheFocusedRowShowsWhetherItsRecordIsEditedOrInserted) {
  Controller()->SetFocusedRecordIndex(0);
  Controller()->SetFocusedItem(datei_);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(KindOf(0), ikArrow);
  EXPECT_EQ(KindOf(1), ikNone);
  const std::vector<COLORREF> arrow = GlyphPixels(0);

  // Typing into a cell and handing the value to the record with Enter
  // leaves the record in edit.
  test_support::SendText(site_->Handle(), "D");
  test_support::PumpMessagesUntilIdle();
  KeyToFocus(VK_RETURN);
  ASSERT_TRUE(Data()->IsEditing());
  ASSERT_EQ(Data()->GetEditState() & dceInsert, 0);
  EXPECT_EQ(KindOf(0), ikEdit);
  EXPECT_EQ(KindOf(1), ikNone);
  const std::vector<COLORREF> edit = GlyphPixels(0);
  EXPECT_NE(edit, arrow);

  // Esc cancels the change: the arrow returns.
  KeyToFocus(VK_ESCAPE);
  ASSERT_FALSE(Data()->IsEditing());
  EXPECT_EQ(KindOf(0), ikArrow);
  EXPECT_EQ(GlyphPixels(0), arrow);

  // Insert makes a new record in place and focuses it.
  KeyToFocus(VK_INSERT);
  ASSERT_TRUE(Data()->IsEditing());
  ASSERT_NE(Data()->GetEditState() & dceInsert, 0);
  const int32_t inserted = Controller()->FocusedRecordIndex();
  ASSERT_GE(inserted, 0);
  EXPECT_EQ(KindOf(inserted), ikInsert);
  const std::vector<COLORREF> insert = GlyphPixels(inserted);
  EXPECT_NE(insert, arrow);
  EXPECT_NE(insert, edit);

  KeyToFocus(VK_ESCAPE);
  ASSERT_FALSE(Data()->IsEditing());
  EXPECT_EQ(KindOf(Controller()->FocusedRecordIndex()), ikArrow);
}

TEST_F(IndicatorKindsTest, AnEditedRecordShowsTheEditGlyphEvenWhenSelectedAmongOthers) {
  view_->OptionsSelection()->SetMultiSelect(true);
  Controller()->SetFocusedRecordIndex(0);
  Controller()->SetFocusedItem(datei_);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(KindOf(0), ikMultiArrow);
  test_support::SendText(site_->Handle(), "D");
  test_support::PumpMessagesUntilIdle();
  KeyToFocus(VK_RETURN);
  ASSERT_TRUE(Data()->IsEditing());
  EXPECT_EQ(KindOf(0), ikEdit);
}

}  // namespace grid_indicator_kinds_win_test
