// A column's editor settings shared through a repository item: the column
// listens to the item it names and to the default item it shows with, so
// that a change of the shared settings redraws its cells by itself, and a
// freed item leaves the column with the default editor. Also what a column
// answers about its sizing and its focused cell's visibility.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/core/edit_properties.h"
#include "editors/core/edit_repository.h"
#include "editors/edit_repository_items.h"
#include "grid/table_view/grid_data_rows_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"

namespace grid_column_repository_item_win_test {

class ColumnRepositoryItemTest : public grid_file_list_form::FileListGridTest {
 protected:
  // Where the second row's "Datei" text starts (the first row is focused,
  // in the selection's colours), from the cell's left edge: the first
  // pixel column inside the cell that holds a nearly black pixel.
  int32_t TextStart() {
    auto* row = dynamic_cast<TlxGridDataRowViewInfo*>(Rows()->ExistingItem(1));
    if (row == nullptr)
      return -1;
    TlxGridTableDataCellViewInfo* cell = row->GetCellViewInfoByItem(datei_);
    if (cell == nullptr)
      return -1;
    const test_support::WindowPixels pixels = Pixels();
    const TRect& bounds = cell->BoundsRect;
    for (int32_t x = bounds.Left; x < bounds.Right; ++x)
      for (int32_t y = bounds.Top + 2; y < bounds.Bottom - 2; ++y)
        if (test_support::ColorsNear(pixels.At(x, y), RGB(0, 0, 0), 90))
          return x - bounds.Left;
    return -1;
  }

  // The default item whose settings the column shows: the owner of the
  // shared settings.
  static TlxEditRepositoryItem* DefaultItemOf(TlxGridColumn* column) {
    TlxCustomEditProperties* shown = column->GetProperties();
    return shown != nullptr ? dynamic_cast<TlxEditRepositoryItem*>(shown->GetOwner()) : nullptr;
  }
};

// Right alignment set on the shared settings moves the text of the column
// to the right without anybody asking the grid to repaint; left alignment
// moves it back.
TEST_F(ColumnRepositoryItemTest, AChangeOfTheSharedSettingsRedrawsTheColumn) {
  struct TSharedSettingsCase {
    const char* name;
    // Whether the column names an item of its own, or shows with the
    // default one.
    bool own_item;
  };
  const std::vector<TSharedSettingsCase> cases = {{"its repository item", true},
                                                  {"the default item it shows with", false}};
  for (const TSharedSettingsCase& settings_case : cases) {
    SCOPED_TRACE(settings_case.name);
    datei_->SetRepositoryItem(settings_case.own_item ? new TlxEditRepositoryTextItem(form_) : nullptr);
    TlxEditRepositoryItem* item = settings_case.own_item ? datei_->RepositoryItem() : DefaultItemOf(datei_);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(datei_->GetProperties(), item->Properties());
    Calculate();
    const int32_t left_start = TextStart();
    ASSERT_GE(left_start, 0);
    ASSERT_LT(left_start, datei_->Width() / 4);

    item->Properties()->GetAlignment()->SetHorz(taRightJustify);
    test_support::PumpMessagesUntilIdle();
    site_->Update();
    EXPECT_GT(TextStart(), left_start + datei_->Width() / 4);

    item->Properties()->GetAlignment()->SetHorz(taLeftJustify);
    test_support::PumpMessagesUntilIdle();
    site_->Update();
    EXPECT_EQ(TextStart(), left_start);
  }
}

// A repository item freed while the column uses it: the column forgets it,
// shows its values with the default editor again and lays out and paints.
TEST_F(ColumnRepositoryItemTest, AFreedRepositoryItemLeavesTheColumnWithTheDefaultEditor) {
  TlxCustomEditProperties* default_properties = datei_->GetProperties();
  auto* item = new TlxEditRepositoryTextItem(form_);
  item->Properties()->GetAlignment()->SetHorz(taRightJustify);
  datei_->SetRepositoryItem(item);
  Calculate();
  const int32_t right_start = TextStart();
  ASSERT_GT(right_start, datei_->Width() / 4);
  ASSERT_EQ(item->ListenerCount(), 1);

  delete item;
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(datei_->RepositoryItem(), nullptr);
  EXPECT_EQ(datei_->GetProperties(), default_properties);
  site_->Update();
  EXPECT_LT(TextStart(), datei_->Width() / 4);
  Calculate();
  EXPECT_LT(TextStart(), datei_->Width() / 4);
}

// A column leaves the item it no longer names: the item's changes reach it
// no more, and the column's own listening ends with the column.
TEST_F(ColumnRepositoryItemTest, AColumnListensOnlyToTheItemsItShowsWith) {
  auto* first = new TlxEditRepositoryTextItem(form_);
  auto* second = new TlxEditRepositoryTextItem(form_);
  datei_->SetRepositoryItem(first);
  EXPECT_EQ(first->ListenerCount(), 1);
  datei_->SetRepositoryItem(second);
  EXPECT_EQ(first->ListenerCount(), 0);
  EXPECT_EQ(second->ListenerCount(), 1);
  delete datei_;
  datei_ = nullptr;
  EXPECT_EQ(second->ListenerCount(), 0);
}

// A column whose width the user may not size counts as sizing, as it holds
// its width against the others; one that may be sized does not.
TEST_F(ColumnRepositoryItemTest, AColumnOfFixedWidthCountsAsSizing) {
  EXPECT_FALSE(datei_->IsSizing());
  datei_->Options()->SetHorzSizing(false);
  EXPECT_TRUE(datei_->IsSizing());
  datei_->Options()->SetHorzSizing(true);
  EXPECT_FALSE(datei_->IsSizing());
}

// The focused cell partly out of the data area: a column scrolled partly
// out at the right, or the row cut at the bottom; a cell shown whole is not.
TEST_F(ColumnRepositoryItemTest, TheFocusedCellIsPartlyHiddenWhereTheDataAreaCutsIt) {
  view_->OptionsView()->SetColumnAutoWidth(false);
  view_->OptionsSelection()->SetCellSelect(true);
  datum_->SetWidth(400);
  Calculate();
  struct TCellCase {
    const char* name;
    int32_t row;
    TlxGridColumn* column;
    bool partly_hidden;
  };
  const int32_t last_partly_shown = Controller()->TopRecordIndex() + Rows()->PartVisibleCount - 1;
  ASSERT_GT(Rows()->PartVisibleCount, Rows()->VisibleCount) << "a row is cut at the bottom";
  const std::vector<TCellCase> cases = {
      {"first row, first column", 0, nr_, false},
      {"first row, the wide column past the right edge", 0, datum_, true},
      {"the row cut at the bottom", last_partly_shown, nr_, true},
  };
  for (const TCellCase& cell_case : cases) {
    SCOPED_TRACE(cell_case.name);
    Controller()->SetTopRecordIndex(0);
    Controller()->SetLeftPos(0);
    Calculate();
    Data()->ChangeFocusedRowIndex(cell_case.row);
    // Focusing scrolls the cell into view: the layout is put back as it
    // was before the question.
    Controller()->SetTopRecordIndex(0);
    Controller()->SetLeftPos(0);
    Controller()->SetFocusedItem(cell_case.column);
    Controller()->SetTopRecordIndex(0);
    Controller()->SetLeftPos(0);
    Calculate();
    ASSERT_NE(cell_case.column->GetFocusedCellViewInfo(), nullptr);
    EXPECT_EQ(cell_case.column->IsFocusedCellPartlyHidden(), cell_case.partly_hidden);
  }
}

}  // namespace grid_column_repository_item_win_test
