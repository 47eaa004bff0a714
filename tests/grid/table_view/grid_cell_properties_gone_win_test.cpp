// Cells laid out for a column keep the column's editor settings: when those
// go (its repository item freed, another editor kind chosen, the default
// item freed as the default repository frees it at the module end), a mouse
// over a cell that was laid out before must not read them. The test heap
// fills freed blocks, so a read of gone settings shows.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editors/core/edit_properties.h"
#include "editors/core/edit_repository.h"
#include "editors/edit_repository_items.h"
#include "editors/text/text_edit_properties.h"
#include "grid/record_view/table_cells_win.h"
#include "grid/table_view/grid_data_rows_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace grid_cell_properties_gone_win_test {

class CellPropertiesGoneTest : public grid_file_list_form::FileListGridTest {
 protected:
  TlxGridTableDataCellViewInfo* DateiCellOfRow(int32_t row) {
    auto* row_view_info = dynamic_cast<TlxGridDataRowViewInfo*>(Rows()->ExistingItem(row));
    return row_view_info != nullptr ? row_view_info->GetCellViewInfoByItem(datei_) : nullptr;
  }

 public:
  void GiveAnItemOfItsOwn() { datei_->SetRepositoryItem(new TlxEditRepositoryTextItem(form_)); }
  void GiveAKindOfItsOwn() { datei_->SetPropertiesClass(&TlxTextEditProperties::kClass); }
  void FreeTheRepositoryItem() { delete datei_->RepositoryItem(); }
  // The registry's item for the column's field, which every other column
  // of that field type shows too.
  void FreeTheDefaultItem() {
    TlxCustomEditProperties* shown = datei_->GetProperties();
    delete dynamic_cast<TlxEditRepositoryItem*>(shown != nullptr ? shown->GetOwner() : nullptr);
  }
  void ChooseAnotherKind() { datei_->SetPropertiesClass(&TlxCustomEditProperties::kClass); }
};

struct TPropertiesGoneCase {
  const char* name;
  // The settings the column shows; none keeps the default item.
  std::function<void(CellPropertiesGoneTest&)> show;
  std::function<void(CellPropertiesGoneTest&)> make_them_go;
};

TEST_F(CellPropertiesGoneTest, AMouseOverACellLaidOutBeforeReadsNoGoneSettings) {
  const std::vector<TPropertiesGoneCase> cases = {
      {"its repository item freed", [](CellPropertiesGoneTest& test) { test.GiveAnItemOfItsOwn(); },
       [](CellPropertiesGoneTest& test) { test.FreeTheRepositoryItem(); }},
      {"another editor kind chosen", [](CellPropertiesGoneTest& test) { test.GiveAKindOfItsOwn(); },
       [](CellPropertiesGoneTest& test) { test.ChooseAnotherKind(); }},
      {"the default item freed", nullptr, [](CellPropertiesGoneTest& test) { test.FreeTheDefaultItem(); }},
  };
  for (const TPropertiesGoneCase& gone_case : cases) {
    SCOPED_TRACE(gone_case.name);
    datei_->SetPropertiesClass(nullptr);
    if (gone_case.show)
      gone_case.show(*this);
    Calculate();
    TlxGridTableDataCellViewInfo* cell = DateiCellOfRow(1);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->Properties(), nullptr);
    const POINT inside{cell->BoundsRect.Left + 8, (cell->BoundsRect.Top + cell->BoundsRect.Bottom) / 2};

    gone_case.make_them_go(*this);
    // The mouse arrives before anything lays the view out again.
    test_support::SendMouseMove(site_->Handle(), inside);
    test_support::PumpMessagesUntilIdle();
    Calculate();
    TlxGridTableDataCellViewInfo* laid_out = DateiCellOfRow(1);
    ASSERT_NE(laid_out, nullptr);
    EXPECT_EQ(laid_out->Properties(), datei_->GetProperties());
  }
}

}  // namespace grid_cell_properties_gone_win_test
