// Cells laid out for a column keep the column's editor settings: when those
// go (its repository item freed, another editor kind chosen, the default
// item replaced and freed, as the default repository frees it), a mouse
// over a cell that was laid out before must not read them, whether the
// program holds the view's layout in an update bracket meanwhile or the
// view lays out at once. The test heap fills freed blocks, so a read of gone
// settings shows.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "editors/core/edit_properties.h"
#include "editors/core/edit_repository.h"
#include "editors/edit_repository_items.h"
#include "editors/kinds/db/db_registered_repository_items.h"
#include "editors/text/text_edit_properties.h"
#include "grid/record_view/table_cells_win.h"
#include "grid/table_view/grid_data_rows_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/scope.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace grid_cell_properties_gone_win_test {

class CellPropertiesGoneTest : public grid_file_list_form::FileListGridTest {
 protected:
  TlxGridTableDataCellViewInfo* CellOfRow(int32_t row, TlxCustomGridTableItem* column) {
    auto* row_view_info = dynamic_cast<TlxGridDataRowViewInfo*>(Rows()->ExistingItem(row));
    return row_view_info != nullptr ? row_view_info->GetCellViewInfoByItem(column) : nullptr;
  }
  TlxGridTableDataCellViewInfo* DateiCellOfRow(int32_t row) { return CellOfRow(row, datei_); }
  static POINT PointInside(const TlxGridTableDataCellViewInfo& cell) {
    return {cell.BoundsRect.Left + 8, (cell.BoundsRect.Top + cell.BoundsRect.Bottom) / 2};
  }
  void MoveTheMouseTo(POINT point) {
    test_support::SendMouseMove(site_->Handle(), point);
    test_support::PumpMessagesUntilIdle();
  }

 public:
  void GiveAnItemOfItsOwn() { datei_->SetRepositoryItem(new TlxEditRepositoryTextItem(form_)); }
  void NameTheDefaultItemAsItsOwn() {
    datei_->SetRepositoryItem(dynamic_cast<TlxEditRepositoryItem*>(datei_->GetProperties()->GetOwner()));
  }
  void GiveAKindOfItsOwn() { datei_->SetPropertiesClass(&TlxTextEditProperties::kClass); }
  void FreeTheRepositoryItem() { delete datei_->RepositoryItem(); }
  // The program puts a new item in the place of the registry's item for
  // fields of no kind of their own (which the column and the grid's other
  // text columns show) and frees the old one.
  void ReplaceTheDefaultItem() {
    TlxCustomEditProperties* shown = datei_->GetProperties();
    lxGetEditDBRegisteredRepositoryItems().RegisterDefaultItem(
        ++default_version_, lxGetDefaultEditRepository().CreateItemOfClass(TlxEditRepositoryMaskItem::kClass));
    delete dynamic_cast<TlxEditRepositoryItem*>(shown != nullptr ? shown->GetOwner() : nullptr);
  }
  void ChooseAnotherKind() { datei_->SetPropertiesClass(&TlxCustomEditProperties::kClass); }

 private:
  // The module start registers its default item as version -1.
  int32_t default_version_ = -1;
};

struct TPropertiesGoneCase {
  const char* name;
  // Gives the column the settings that go.
  std::function<void(CellPropertiesGoneTest&)> show;
  std::function<void(CellPropertiesGoneTest&)> make_them_go;
  // Whether the program holds the layout until the mouse has moved.
  bool in_update;
};

TEST_F(CellPropertiesGoneTest, AMouseOverACellLaidOutBeforeReadsNoGoneSettings) {
  const auto keep_the_default_item = [](CellPropertiesGoneTest& /*test*/) {};
  const auto replace_the_default_item = [](CellPropertiesGoneTest& test) { test.ReplaceTheDefaultItem(); };
  const std::vector<TPropertiesGoneCase> cases = {
      {"its repository item freed", [](CellPropertiesGoneTest& test) { test.GiveAnItemOfItsOwn(); },
       [](CellPropertiesGoneTest& test) { test.FreeTheRepositoryItem(); }, true},
      {"another editor kind chosen", [](CellPropertiesGoneTest& test) { test.GiveAKindOfItsOwn(); },
       [](CellPropertiesGoneTest& test) { test.ChooseAnotherKind(); }, true},
      {"the default item replaced", keep_the_default_item, replace_the_default_item, true},
      {"the default item named as its own, replaced",
       [](CellPropertiesGoneTest& test) { test.NameTheDefaultItemAsItsOwn(); }, replace_the_default_item, true},
      // Each column told of the going item lays the view out, and the
      // others' layouts come while the old item is still registered.
      {"the default item replaced, laid out at once", keep_the_default_item, replace_the_default_item, false},
  };
  for (const TPropertiesGoneCase& gone_case : cases) {
    SCOPED_TRACE(gone_case.name);
    datei_->SetPropertiesClass(nullptr);
    gone_case.show(*this);
    Calculate();
    TlxGridTableDataCellViewInfo* cell = DateiCellOfRow(1);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->Properties(), nullptr);
    const POINT inside = PointInside(*cell);

    if (gone_case.in_update)
      view_->BeginUpdate();
    gone_case.make_them_go(*this);
    if (!gone_case.in_update) {
      // The view laid out as each column heard: the last layout shows the
      // new settings.
      TlxGridTableDataCellViewInfo* shown = DateiCellOfRow(1);
      ASSERT_NE(shown, nullptr);
      EXPECT_EQ(shown->Properties(), datei_->GetProperties());
    }
    // The mouse arrives before the program lets the view lay out again.
    MoveTheMouseTo(inside);
    if (gone_case.in_update)
      view_->EndUpdate();
    Calculate();
    TlxGridTableDataCellViewInfo* laid_out = DateiCellOfRow(1);
    ASSERT_NE(laid_out, nullptr);
    EXPECT_EQ(laid_out->Properties(), datei_->GetProperties());
  }
}

// A program's listener of the default item that joined after the columns,
// so hears first that the item goes, and shows one more column then.
class TColumnAddingListener : public IlxEditRepositoryItemObserver {
 public:
  explicit TColumnAddingListener(std::function<void()> add_column) : add_column_(std::move(add_column)) {}
  void ItemRemoved(TlxEditRepositoryItem* /*item*/) override { add_column_(); }
  void ItemPropertiesChanged(TlxEditRepositoryItem* /*item*/) override {}

 private:
  std::function<void()> add_column_;
};

// The new column finds the going item still registered, and the telling of
// the item's listeners, begun before it joined, never reaches it.
TEST_F(CellPropertiesGoneTest, AColumnThatTakesTheDefaultItemWhileItGoesLetsGoWhenItIsFreed) {
  Calculate();
  TWeakRef<TlxEditRepositoryItem> default_item(
      dynamic_cast<TlxEditRepositoryItem*>(datei_->GetProperties()->GetOwner()));
  ASSERT_NE(default_item.Get(), nullptr);
  TlxGridDBColumn* added = nullptr;
  TColumnAddingListener listener([&] {
    added = AddColumn("Kopie", "Datei");
    Calculate();
  });
  default_item->AddListener(&listener);
  const TScopeExit leave([&] {
    if (TlxEditRepositoryItem* item = default_item.Get())
      item->RemoveListener(&listener);
  });

  ReplaceTheDefaultItem();
  ASSERT_NE(added, nullptr);
  TlxGridTableDataCellViewInfo* cell = CellOfRow(1, added);
  ASSERT_NE(cell, nullptr);
  MoveTheMouseTo(PointInside(*cell));
  Calculate();
  TlxGridTableDataCellViewInfo* laid_out = CellOfRow(1, added);
  ASSERT_NE(laid_out, nullptr);
  EXPECT_NE(laid_out->Properties(), nullptr);
  EXPECT_EQ(laid_out->Properties(), added->GetProperties());
}

}  // namespace grid_cell_properties_gone_win_test
