// The grid's in-place editors that drop a popup down (the date editor's
// calendar, the calculator), used as a user uses them: real keys and a
// real mouse by SendInput, the messages taken by the application's own
// loop as a program's loop takes them. The popup takes its own keys, Enter
// and Esc among them: a pick lands in the edited record, Esc closes only
// the popup. Afterwards the grid takes the mouse again: a click on another
// row focuses that row.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "editors/kinds/dates/date_edit_win.h"
#include "editors/kinds/numeric/calc_edit_win.h"
#include "editors/popups/drop_down_edit_win.h"
#include "grid/record_view/grid_editing_controller_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/record_view/table_cells_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "platform/rtl/date_time.h"
#include "platform/toolkit/application.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/platform/toolkit/form_fixture.h"
#include "tests/support/input.h"

namespace grid_popup_editors_win_test {

constexpr int32_t kEditedRow = 2;
constexpr int32_t kOtherRow = 0;

// An in-place editor with a popup: the column it edits, the keys that
// change the value inside the open popup, and the value that is then
// stored in the edited record (row 2 holds the date 3.1.2024 and the size
// 300).
struct TPopupCase {
  const char* name;
  std::function<TlxGridDBColumn*(class GridPopupEditorTest&)> column;
  std::vector<UINT> keys_in_popup;
  std::function<Variant(class GridPopupEditorTest&)> stored;
  Variant expected;
};

class GridPopupEditorTest : public grid_file_list_form::FileListGridTest {
 public:
  using FileListGridTest::datum_;
  using FileListGridTest::files_;
  using FileListGridTest::groesse_;

  // The size column edited with the calculator.
  TlxGridDBColumn* CalculatorColumn() {
    groesse_->SetPropertiesClass(&TlxCalcEditProperties::kClass);
    return groesse_;
  }

  // The record of row `row` as the dataset holds it.
  Variant StoredValue(TField* field, int32_t row) {
    files_->cds->First();
    files_->cds->MoveBy(row);
    return field->Value();
  }

 protected:
  int RowCount() const override { return 6; }

  void Configure() override {
    view_->OptionsData()->SetEditing(true);
    view_->OptionsSelection()->SetCellSelect(true);
    view_->OptionsBehavior()->SetImmediateEditor(false);
  }

  // What a program's loop does with what the input queued.
  static void Settle() { form_fixture::Pump(1500); }

  static void PressKey(UINT key) {
    test_support::InputKey(key);
    Settle();
  }
  static void PressAltKey(UINT key) {
    test_support::InputAltKey(key);
    Settle();
  }

  TlxGridEditingController* Editing() const { return Controller()->EditingController(); }

  TPoint CellPoint(TlxGridColumn* column, int32_t row) const {
    TlxCustomGridRecord* record = view_->ViewData()->Records(row);
    TlxGridTableDataCellViewInfo* cell = record != nullptr && record->ViewInfo() != nullptr
                                             ? record->ViewInfo()->GetCellViewInfoByItem(column)
                                             : nullptr;
    EXPECT_NE(cell, nullptr) << column->Caption() << " row " << row;
    if (cell == nullptr)
      return TPoint(0, 0);
    const TRect bounds = cell->BoundsRect;
    return TPoint(bounds.Left + 8, (bounds.Top + bounds.Bottom) / 2);
  }

  void ClickCell(TlxGridColumn* column, int32_t row) {
    const TPoint point = CellPoint(column, row);
    test_support::InputClick(site_->Handle(), POINT{point.X, point.Y});
    Settle();
  }

  int32_t FocusedRow() const { return Data()->FocusedRowIndex(); }

  // Clicks the cell of `column` in the edited row, opens its editor by F2
  // and its popup by Alt+Down: the open editor.
  TlxCustomDropDownEdit* OpenPopupIn(TlxGridColumn* column) {
    ClickCell(column, kEditedRow);
    EXPECT_EQ(FocusedRow(), kEditedRow);
    PressKey(VK_F2);
    auto* edit = dynamic_cast<TlxCustomDropDownEdit*>(Editing()->Edit());
    if (edit == nullptr)
      return nullptr;
    PressAltKey(VK_DOWN);
    EXPECT_TRUE(edit->GetDroppedDown());
    return edit;
  }

  // After the popup: a click on a cell of another row focuses that row.
  void ExpectAClickFocusesAnotherRow(const char* name) {
    EXPECT_EQ(site_->Focused(), GetFocus() == site_->Handle()) << name;
    ClickCell(datei_, kOtherRow);
    EXPECT_EQ(FocusedRow(), kOtherRow) << name << ": the click on row " << kOtherRow << " reached the grid";
  }
};

const TPopupCase kPopupCases[] = {
    {"calendar: Right moves a day",
     [](GridPopupEditorTest& test) { return test.datum_; },
     {VK_RIGHT},
     [](GridPopupEditorTest& test) { return test.StoredValue(test.files_->datum, kEditedRow); },
     Variant::FromDate(EncodeDate(2024, 1, 4))},
    {"calculator: times two",
     [](GridPopupEditorTest& test) { return test.CalculatorColumn(); },
     {VK_MULTIPLY, '2'},
     [](GridPopupEditorTest& test) { return test.StoredValue(test.files_->groesse, kEditedRow); },
     Variant(600.0)},
};

TEST_F(GridPopupEditorTest, EnterInThePopupPicksDownStoresAndTheGridTakesTheMouseAgain) {
  for (const TPopupCase& c : kPopupCases) {
    SCOPED_TRACE(c.name);
    TlxCustomDropDownEdit* edit = OpenPopupIn(c.column(*this));
    ASSERT_NE(edit, nullptr);
    for (const UINT key : c.keys_in_popup)
      PressKey(key);
    PressKey(VK_RETURN);
    EXPECT_FALSE(edit->GetDroppedDown());
    EXPECT_TRUE(Editing()->IsEditing()) << "Enter in the popup closes the popup, not the editor";
    PressKey(VK_DOWN);
    EXPECT_FALSE(Editing()->IsEditing());
    EXPECT_EQ(FocusedRow(), kEditedRow + 1);
    const Variant stored = c.stored(*this);
    EXPECT_EQ(stored.AsDouble(), c.expected.AsDouble()) << "the pick in the edited record";
    ExpectAClickFocusesAnotherRow(c.name);
  }
}

TEST_F(GridPopupEditorTest, EscInThePopupClosesOnlyThePopup) {
  for (const TPopupCase& c : kPopupCases) {
    SCOPED_TRACE(c.name);
    const double before = c.stored(*this).AsDouble();
    TlxCustomDropDownEdit* edit = OpenPopupIn(c.column(*this));
    ASSERT_NE(edit, nullptr);
    for (const UINT key : c.keys_in_popup)
      PressKey(key);
    PressKey(VK_ESCAPE);
    EXPECT_FALSE(edit->GetDroppedDown());
    EXPECT_TRUE(Editing()->IsEditing()) << "the editor stays open";
    EXPECT_EQ(Editing()->Edit(), edit);
    PressKey(VK_ESCAPE);
    EXPECT_FALSE(Editing()->IsEditing());
    EXPECT_EQ(c.stored(*this).AsDouble(), before) << "nothing stored";
    ExpectAClickFocusesAnotherRow(c.name);
  }
}

}  // namespace grid_popup_editors_win_test
