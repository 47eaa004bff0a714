// A master-detail grid three levels deep under the user's mouse and keys:
// customers (the files), their orders, each order's lines, every level
// keyed to the one above. A third level lists the lines of the order it
// was expanded from, takes an edit of a line by the mouse and by the keys,
// left by Down and by Enter, and stores it in that line; it closes like
// the second level, and a layout restored into the levels' patterns shows
// at the third level as at the second.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/controller/data_controller_types.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/framework/grid_view_info_win.h"
#include "grid/record_view/grid_editing_controller_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/record_view/table_cells_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_master_rows_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/variant.h"
#include "tests/data/db/numbered_level_records.h"
#include "tests/grid/grid_cell_typing_win.h"
#include "tests/grid/grid_pages_detail_fixture_win.h"
#include "tests/grid/grid_pages_detail_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace grid_three_levels_win_test {

using grid_cell_typing::PressKey;
using grid_cell_typing::Settle;
using grid_pages_detail::DetailOf;
using grid_pages_detail::MasterRow;

// Real key strokes for the letters of `text`, capitals with Shift.
void TypeLetters(const std::string& text) {
  for (const char letter : text) {
    const bool capital = letter >= 'A' && letter <= 'Z';
    test_support::InputKey(static_cast<UINT>(capital ? letter : letter - 'a' + 'A'), capital);
  }
  Settle();
}

// Customers 1 to 3 (the files); orders 11, 12 of customer 1, 21, 22 of
// customer 2 and 31 of customer 3; lines 111 of order 11, 211 of order 21
// and 221, 222, 223 of order 22. Orders and lines show "Nr" and "Name";
// only the lines are edited, cell by cell.
class ThreeLevelsTest : public grid_pages_detail::PagesDetailGridFixture {
 protected:
  TBounds FormBounds() const override { return {40, 40, 700, 560}; }
  TBounds GridBounds() const override { return {10, 10, 620, 500}; }

  void BuildView() override {
    AddNumberedFilesMaster(3);
    view_->OptionsView()->SetGroupByBox(false);
    orders_ = std::make_unique<db_test::TNumberedLevelRecords>();
    for (const auto& [order, customer] :
         std::vector<std::pair<int32_t, int32_t>>{{11, 1}, {12, 1}, {21, 2}, {22, 2}, {31, 3}})
      orders_->Add(order, customer);
    lines_ = std::make_unique<db_test::TNumberedLevelRecords>();
    for (const auto& [line, order] :
         std::vector<std::pair<int32_t, int32_t>>{{111, 11}, {211, 21}, {221, 22}, {222, 22}, {223, 22}})
      lines_->Add(line, order);
    orders_->cds.First();
    lines_->cds.First();
    orders_level_ = new TlxGridLevel(form_);
    orders_level_->SetParentComponent(level_);
    orders_pattern_ = AddNumberedLevel(orders_level_, *orders_, "Sortkey");
    auto* lines_level = new TlxGridLevel(form_);
    lines_level->SetParentComponent(orders_level_);
    lines_pattern_ = AddNumberedLevel(lines_level, *lines_, "Nr");
    lines_pattern_->OptionsData()->SetEditing(true);
    lines_pattern_->OptionsSelection()->SetCellSelect(true);
    lines_pattern_->OptionsBehavior()->SetImmediateEditor(false);
  }

  void TearDown() override {
    PagesDetailGridFixture::TearDown();
    lines_.reset();
    orders_.reset();
  }

  // A pattern over `records` on `level`, tied by "Oben" to the master's
  // `master_key`, with the columns "Nr" and "Name"; nothing edited.
  TlxGridDBTableView* AddNumberedLevel(TlxGridLevel* level, db_test::TNumberedLevelRecords& records,
                                       const std::string& master_key) {
    auto* pattern = lxCreateGridView<TlxGridDBTableView>(form_);
    pattern->SetParentComponent(grid_);
    level->SetGridView(pattern);
    pattern->OptionsData()->SetEditing(false);
    pattern->OptionsData()->SetAppending(false);
    pattern->OptionsData()->SetInserting(false);
    pattern->OptionsView()->SetGroupByBox(false);
    pattern->OptionsSelection()->SetCellSelect(false);
    pattern->DataController()->SetDataSource(&records.source);
    pattern->DataController()->SetKeyFieldNames("Nr");
    pattern->DataController()->SetDetailKeyFieldNames("Oben");
    pattern->DataController()->SetMasterKeyFieldNames(master_key);
    for (const char* field : {"Nr", "Name"}) {
      TlxGridDBColumn* column = pattern->CreateColumn();
      column->SetCaption(field);
      column->DataBinding()->SetFieldName(field);
      column->SetWidth(field == std::string("Nr") ? 60 : 160);
    }
    return pattern;
  }

  // The first point of `view`'s own window (scanned in steps of 2 pixels)
  // where its layout's hit test passes `matches`.
  template <class Predicate>
  static std::optional<TPoint> FindPointIn(TlxCustomGridView& view, Predicate matches) {
    TlxGridSite* site = view.Site();
    if (site == nullptr)
      return std::nullopt;
    for (int32_t y = 1; y < site->Height(); y += 2)
      for (int32_t x = 1; x < site->Width(); x += 2)
        if (matches(view.ViewInfo()->GetHitTestAtXY(x, y)))
          return TPoint(x, y);
    return std::nullopt;
  }

  // A real click on the expand button of `view`'s row `row`; it waits
  // until the row is `expanded`.
  static void ClickExpandButton(TlxCustomGridTableView& view, int32_t row, bool expanded) {
    const std::optional<TPoint> point = FindPointIn(view, [row](TlxCustomGridHitTest* hit_test) {
      auto* expand = dynamic_cast<TlxGridExpandButtonHitTest*>(hit_test);
      return expand != nullptr && expand->GridRecordIndex == row;
    });
    ASSERT_TRUE(point.has_value()) << "row " << row << " shows an expand button";
    test_support::InputClick(view.Site()->Handle(), POINT{point->X + 2, point->Y + 2});
    ASSERT_TRUE(test_support::PumpUntil([&] {
      TlxGridMasterDataRow* master = MasterRow(view, row);
      return master != nullptr && master->Expanded() == expanded;
    }));
    Settle();
  }

  // The orders of master row `customer_row`, opened by a click.
  TlxGridTableView* ExpandCustomer(int32_t customer_row) {
    ClickExpandButton(*view_, customer_row, true);
    return DetailOf(*view_, customer_row);
  }

  // The lines of row `order_row` of `orders`, opened by a click.
  static TlxGridTableView* ExpandOrder(TlxGridTableView& orders, int32_t order_row) {
    ClickExpandButton(orders, order_row, true);
    return DetailOf(orders, order_row);
  }

  // The texts of `view`'s column captioned `caption`, row by row.
  static std::vector<std::string> ColumnTexts(TlxGridTableView& view, const std::string& caption) {
    TlxCustomDataController* data = view.DataController();
    int32_t item = -1;
    for (int32_t i = 0; i < view.ItemCount(); ++i)
      if (view.Items(i)->Caption() == caption)
        item = i;
    std::vector<std::string> texts;
    for (int32_t row = 0; item >= 0 && row < data->GetRowCount(); ++row)
      texts.push_back(data->GetRowDisplayText(data->GetRowInfo(row), item));
    return texts;
  }

  static TlxGridEditingController* EditingOf(TlxGridTableView& view) {
    return static_cast<TlxGridTableController*>(view.Controller())->EditingController();
  }

  // A real click inside the "Name" cell of `view`'s row `row`, 8 pixels
  // in from its left; a click soon after another waits out the
  // double-click time.
  static void ClickNameCell(TlxGridTableView& view, int32_t row) {
    TlxCustomGridRecord* record = view.ViewData()->Records(row);
    ASSERT_TRUE(record != nullptr && record->ViewInfo() != nullptr) << "row " << row << " is laid out";
    TlxGridTableDataCellViewInfo* cell = record->ViewInfo()->GetCellViewInfoByItem(view.Items(1));
    ASSERT_NE(cell, nullptr) << "row " << row << " shows its name";
    const TRect bounds = cell->BoundsRect;
    test_support::InputClick(view.Site()->Handle(), POINT{bounds.Left + 8, (bounds.Top + bounds.Bottom) / 2});
    Settle();
  }

  std::unique_ptr<db_test::TNumberedLevelRecords> orders_;
  std::unique_ptr<db_test::TNumberedLevelRecords> lines_;
  TlxGridLevel* orders_level_ = nullptr;
  TlxGridDBTableView* orders_pattern_ = nullptr;
  TlxGridDBTableView* lines_pattern_ = nullptr;
};

TEST_F(ThreeLevelsTest, EachOrderListsItsOwnLines) {
  TlxGridTableView* orders = ExpandCustomer(1);
  ASSERT_NE(orders, nullptr);
  EXPECT_EQ(ColumnTexts(*orders, "Nr"), (std::vector<std::string>{"21", "22"}));
  TlxGridTableView* lines_of_22 = ExpandOrder(*orders, 1);
  ASSERT_NE(lines_of_22, nullptr);
  EXPECT_NE(lines_of_22, lines_pattern_);
  EXPECT_EQ(ColumnTexts(*lines_of_22, "Nr"), (std::vector<std::string>{"221", "222", "223"}));
  // Both orders open at once, each with its own lines.
  TlxGridTableView* lines_of_21 = ExpandOrder(*orders, 0);
  ASSERT_NE(lines_of_21, nullptr);
  EXPECT_EQ(ColumnTexts(*lines_of_21, "Nr"), (std::vector<std::string>{"211"}));
  EXPECT_EQ(ColumnTexts(*DetailOf(*orders, 1), "Nr"), (std::vector<std::string>{"221", "222", "223"}));
  // Another customer's orders find theirs.
  TlxGridTableView* orders_of_1 = ExpandCustomer(0);
  ASSERT_NE(orders_of_1, nullptr);
  EXPECT_EQ(ColumnTexts(*orders_of_1, "Nr"), (std::vector<std::string>{"11", "12"}));
  TlxGridTableView* lines_of_11 = ExpandOrder(*orders_of_1, 0);
  ASSERT_NE(lines_of_11, nullptr);
  EXPECT_EQ(ColumnTexts(*lines_of_11, "Nr"), (std::vector<std::string>{"111"}));
}

TEST_F(ThreeLevelsTest, ALineIsEditedByMouseAndKeysAndStoredInItsLine) {
  TlxGridTableView* orders = ExpandCustomer(1);
  ASSERT_NE(orders, nullptr);
  TlxGridTableView* lines = ExpandOrder(*orders, 1);
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(ColumnTexts(*lines, "Name"), (std::vector<std::string>{"Satz 221", "Satz 222", "Satz 223"}));

  // By the mouse: a click focuses line 221's name, a second opens its
  // editor; its text is replaced and Down leaves it for line 222.
  ClickNameCell(*lines, 0);
  EXPECT_EQ(grid_->FocusedView(), lines);
  ClickNameCell(*lines, 0);
  // The editor waits out the double-click time: the click is no double
  // click.
  ASSERT_TRUE(test_support::PumpUntil([&] { return EditingOf(*lines)->IsEditing(); }));
  PressKey(VK_HOME);
  PressKey(VK_END, true);
  TypeLetters("Erste");
  EXPECT_EQ(EditingOf(*lines)->Edit()->ShownText(), "Erste");
  PressKey(VK_DOWN);
  EXPECT_FALSE(EditingOf(*lines)->IsEditing());
  EXPECT_EQ(lines->DataController()->FocusedRowIndex(), 1);
  EXPECT_EQ(ColumnTexts(*lines, "Name"), (std::vector<std::string>{"Erste", "Satz 222", "Satz 223"}));

  // By the keys: typing on line 222's focused name opens its editor with
  // what is typed; Enter stores it.
  TypeLetters("Zweite");
  ASSERT_TRUE(EditingOf(*lines)->IsEditing());
  EXPECT_EQ(EditingOf(*lines)->Edit()->ShownText(), "Zweite");
  PressKey(VK_RETURN);
  EXPECT_FALSE(EditingOf(*lines)->IsEditing());
  EXPECT_EQ(ColumnTexts(*lines, "Name"), (std::vector<std::string>{"Erste", "Zweite", "Satz 223"}));

  // Closed, the order shows no lines; the lines' dataset holds the edits
  // in their own lines and nowhere else (read with the lines closed: the
  // walk moves the cursor a shown detail follows), and opening the order
  // again shows them.
  ClickExpandButton(*orders, 1, false);
  const TlxGridTableView* closed = DetailOf(*orders, 1);
  EXPECT_TRUE(closed == nullptr || closed->Site() == nullptr || !closed->Site()->Showing());
  EXPECT_TRUE(MasterRow(*view_, 1)->Expanded());
  const std::vector<std::pair<int32_t, std::string>> stored = {
      {221, "Erste"}, {222, "Zweite"}, {223, "Satz 223"}, {211, "Satz 211"}, {111, "Satz 111"}};
  for (const auto& [line, name] : stored)
    EXPECT_EQ(lines_->NameOf(line), name) << "line " << line;
  TlxGridTableView* reopened = ExpandOrder(*orders, 1);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(ColumnTexts(*reopened, "Name"), (std::vector<std::string>{"Erste", "Zweite", "Satz 223"}));
}

// As a storage engine restores a user's layout into a pattern: its "Name"
// column first and its rows by "Nr" descending.
void RestoreNameFirstNumbersDown(TlxGridDBTableView& pattern) {
  TlxCustomGridTableItem* nr = pattern.Items(0);
  pattern.BeginRestoring();
  pattern.SetRestoring(true);
  nr->SetStoredPropertyValue("SortOrder", Variant::FromByte(static_cast<uint8_t>(soDescending)));
  nr->SetStoredPropertyValue("Index", Variant(1));
  pattern.SetRestoring(false);
  pattern.EndRestoring();
}

TEST_F(ThreeLevelsTest, ALayoutRestoredIntoThePatternsShowsAtTheThirdLevelAsAtTheSecond) {
  RestoreNameFirstNumbersDown(*orders_pattern_);
  RestoreNameFirstNumbersDown(*lines_pattern_);
  TlxGridTableView* orders = ExpandCustomer(1);
  ASSERT_NE(orders, nullptr);
  TlxGridTableView* lines = ExpandOrder(*orders, 0);
  ASSERT_NE(lines, nullptr);
  struct TCase {
    const char* level;
    TlxGridTableView* view;
    std::vector<std::string> numbers;
  };
  for (const TCase& test_case : {TCase{"orders", orders, {"22", "21"}}, TCase{"lines", lines, {"223", "222", "221"}}}) {
    SCOPED_TRACE(test_case.level);
    ASSERT_EQ(test_case.view->VisibleItemCount(), 2);
    EXPECT_EQ(test_case.view->VisibleItems(0)->Caption(), "Name");
    EXPECT_EQ(test_case.view->VisibleItems(1)->Caption(), "Nr");
    EXPECT_EQ(ColumnTexts(*test_case.view, "Nr"), test_case.numbers);
  }
}

}  // namespace grid_three_levels_win_test
