// Filtering as a user meets it in the main window's kind of grid: real
// clicks on a column's filter button and on the filter box, real keys in
// the cell editor, all taken by the application's own loop. After each
// journey the rows shown, the focused row, the dataset's cursor and the
// stored values are what the user saw and typed.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/db/db_data_filter_criteria.h"
#include "data/filter/filter_value_list.h"
#include "grid/filtering/grid_filter_value_list.h"
#include "grid/filtering/table_filtering.h"
#include "grid/record_view/table_controller_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "grid/table_view/grid_column_headers_win.h"
#include "platform/toolkit/application.h"
#include "tests/grid/filter_box/grid_filter_drop_down_steps_win.h"
#include "tests/grid/grid_cell_typing_win.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/support/deref.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_script.h"
#include "ui/foundation/painters/painter_glyphs_win.h"

namespace grid_filter_journeys_win_test {

using grid_cell_typing::Settle;

// A guard against a hang only: far beyond what a loaded machine needs.
constexpr int kStepTicks = 1000;
constexpr ULONGLONG kScriptWaitMs = 60'000;

// Six files, sizes with repeats so that a value stands for several rows;
// keys 1..6 in row order.
class FilterJourneyTest : public grid_file_list_form::FileListGridFixture {
 protected:
  void TearDown() override {
    test_support::StopModalScript();
    FileListGridFixture::TearDown();
    lxFreePainterGlyphs();
  }

  void AddFiles() override {
    const double sizes[] = {100, 200, 100, 300, 200, 100};
    for (int i = 0; i < 6; ++i)
      files_->Add("C:\\f" + std::to_string(i + 1) + ".pdf", sizes[i], EncodeDate(2024, 1, i + 1), i + 1);
  }

  void BuildView() override {
    view_->OptionsView()->SetGroupByBox(false);
    view_->OptionsView()->SetShowColumnFilterButtons(sfbAlways);
    view_->OptionsData()->SetEditing(true);
    view_->OptionsSelection()->SetCellSelect(true);
    view_->OptionsBehavior()->SetImmediateEditor(false);
    nr_ = AddColumn("Nr.", "Sortkey", 60);
    datei_ = AddColumn("Datei", "Datei", 240);
    groesse_ = AddColumn("Größe", "Groesse", 120);
  }

  void AfterShow() override {
    test_support::PumpMessagesUntilIdle();
    Relayout();
    Repaint();
    // Real keys go to the foreground window's focus.
    SetForegroundWindow(form_->Handle());
    FocusSite();
  }

  TPoint FilterButtonCentre(TlxGridColumn* column) const {
    TlxGridColumnHeaderViewInfo* cell = Header()->GetItem(column->VisibleIndex());
    auto* button = static_cast<TlxGridColumnHeaderFilterButtonViewInfo*>(
        test_support::Deref(cell).FindArea(TlxGridColumnHeaderFilterButtonViewInfo::kClass));
    const TRect bounds = test_support::Deref(button).BoundsRect;
    return TPoint((bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2);
  }

  TlxGridFilterPopup* FilterPopup() const {
    return Controller()->HasFilterPopup() ? Controller()->FilterPopup() : nullptr;
  }

  // A real click on the column's filter button; `steps` run one per tick
  // inside the drop-down's loop, each until it answers true.
  void OpenFilterButton(TlxGridColumn* column, std::vector<std::function<bool()>> steps) {
    grid_filter_drop_down::RunStepsWhileModal(std::move(steps), kStepTicks, [this] {
      if (TlxGridFilterPopup* popup = FilterPopup(); popup != nullptr && popup->Visible())
        popup->ClosePopup();
    });
    const TPoint centre = FilterButtonCentre(column);
    test_support::InputClick(site_->Handle(), POINT{centre.X, centre.Y});
    const ULONGLONG give_up_at = GetTickCount64() + kScriptWaitMs;
    while (test_support::ModalScriptPending() && GetTickCount64() < give_up_at) {
      Settle();
      Sleep(10);
    }
    EXPECT_FALSE(test_support::ModalScriptPending()) << "the script did not finish";
    test_support::StopModalScript();
    Settle();
  }

  // The drop-down's value entry of `value`, -1 while it is not up.
  int32_t ValueEntryIndex(double value) const {
    TlxGridFilterPopup* popup = FilterPopup();
    if (popup == nullptr || !popup->Visible() || popup->Values() == nullptr)
      return -1;
    for (int32_t i = 0; i < popup->Values()->Count(); ++i) {
      const TlxFilterValueItem& entry = popup->Values()->EntryAt(i);
      if (entry.Kind == fvkValue && !entry.Value.IsNull() && entry.Value.AsDouble() == value)
        return i;
    }
    return -1;
  }

  // A real click on the value's entry once the drop-down is up.
  std::function<bool()> ClickValue(double value) {
    return [this, value] {
      const int32_t index = ValueEntryIndex(value);
      if (index < 0)
        return false;
      grid_filter_drop_down::ClickListEntry(FilterPopup()->ListBox(), index);
      return true;
    };
  }

  // Waits until the filter has taken the click, then Esc closes the list.
  std::function<bool()> CloseByEscOnceRowsAre(int32_t rows) {
    return [this, rows] {
      if (Data()->GetRowCount() != rows)
        return false;
      test_support::InputKey(VK_ESCAPE);
      return true;
    };
  }

  TPoint CellPoint(TlxGridColumn* column, int32_t row) const {
    TlxCustomGridRecord* record = view_->ViewData()->Records(row);
    auto* cell = test_support::Deref(test_support::Deref(record).ViewInfo()).GetCellViewInfoByItem(column);
    const TRect bounds = test_support::Deref(cell).BoundsRect;
    return TPoint(bounds.Left + 8, (bounds.Top + bounds.Bottom) / 2);
  }

  void ClickCell(TlxGridColumn* column, int32_t row) {
    const TPoint at = CellPoint(column, row);
    grid_cell_typing::ClickAtScreen(ScreenPoint(at));
  }

  int32_t FocusedKey() const {
    TlxCustomDataController* data = Data();
    const int32_t row = data->FocusedRowIndex();
    if (row < 0)
      return -1;
    return data->GetRowValue(data->GetRowInfo(row), nr_->Index()).AsInteger();
  }

  std::vector<int32_t> ShownKeys() const {
    std::vector<int32_t> keys;
    for (int32_t row = 0; row < Data()->GetRowCount(); ++row)
      keys.push_back(Data()->GetRowValue(Data()->GetRowInfo(row), nr_->Index()).AsInteger());
    return keys;
  }

  int32_t CursorKey() const { return files_->sortkey->AsInteger(); }

  // F2 opens the focused cell's editor, End puts the caret behind its text
  // and `text` is typed there; the editor stays open.
  void TypeBehindTheFocusedCellsText(const std::string& text) {
    test_support::InputKey(VK_F2);
    // The editor takes the keys once it has the focus.
    ASSERT_TRUE(test_support::PumpUntil([this] {
      Settle();
      return Controller()->EditingController()->IsEditing() && GetFocus() != site_->Handle();
    }));
    test_support::InputKey(VK_END);
    Settle();
    test_support::SendText(GetFocus(), text);
    Settle();
  }

  // Once the rows are `rows` (the last click has been taken), the step is
  // done.
  std::function<bool()> RowsAre(int32_t rows) {
    return [this, rows] { return Data()->GetRowCount() == rows; };
  }

  TlxCustomGridFilterButtonViewInfo* BandButton(int32_t index) const {
    return ViewInfo()->FilterViewInfo()->ButtonsViewInfo()->Items(index);
  }

  // A real click on a button of the filter box: 0 close, 1 check box,
  // 3 the drop-down of recent filters.
  void ClickBandButton(int32_t index) {
    const TRect bounds = BandButton(index)->BoundsRect;
    grid_cell_typing::ClickAtScreen(
        ScreenPoint(TPoint((bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2)));
  }

  // Opens the filter box's drop-down of recent filters by a real click
  // and clicks its first entry.
  void PickFirstRecentFilter() {
    bool picked = false;
    test_support::RunWhileModal(
        [this, &picked] {
          if (!Controller()->HasFilterMRUItemsPopup() || !Controller()->FilterMRUItemsPopup()->Visible())
            return false;
          grid_filter_drop_down::ClickListEntry(Controller()->FilterMRUItemsPopup()->ListBox(), 0);
          picked = true;
          return true;
        },
        kStepTicks);
    ClickBandButton(3);
    test_support::PumpUntil([this, &picked] {
      Settle();
      return picked && !Controller()->FilterMRUItemsPopup()->Visible();
    });
    test_support::StopModalScript();
    Settle();
    EXPECT_TRUE(picked) << "the drop-down of recent filters did not come up";
  }
};

// The column's drop-down by real clicks, step by step as a user filters:
// each check applies at once, Esc keeps what was checked, a reopened
// drop-down still offers every value of the column (not only those the
// filter lets through) so that a second one can be added, and the filter
// box brings an earlier filter back and switches the filter off and on.
TEST_F(FilterJourneyTest, ValuesCheckedInTheHeaderDropDownAddUpAndTheFilterBoxBringsBackAnEarlierFilter) {
  OpenFilterButton(groesse_, {ClickValue(100), RowsAre(3), CloseByEscOnceRowsAre(3)});
  EXPECT_EQ(ShownKeys(), (std::vector<int32_t>{1, 3, 6}));
  EXPECT_EQ(view_->Filtering()->MRUItems().GetCount(), 1);
  EXPECT_EQ(GetFocus(), site_->Handle());

  OpenFilterButton(groesse_, {ClickValue(200), CloseByEscOnceRowsAre(5)});
  EXPECT_EQ(ShownKeys(), (std::vector<int32_t>{1, 2, 3, 5, 6}));
  EXPECT_EQ(view_->Filtering()->MRUItems().GetCount(), 2);

  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<int32_t> keys;
  };
  const std::vector<Step> steps = {
      {"the earlier filter from the drop-down of recent filters", [this] { PickFirstRecentFilter(); }, {1, 3, 6}},
      {"the check box switches the filter off", [this] { ClickBandButton(1); }, {1, 2, 3, 4, 5, 6}},
      {"the check box switches it on again", [this] { ClickBandButton(1); }, {1, 3, 6}},
      {"the close button clears it", [this] { ClickBandButton(0); }, {1, 2, 3, 4, 5, 6}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(ShownKeys(), step.keys);
    // The focus stays on a shown row, and the cursor with it.
    EXPECT_EQ(FocusedKey(), 1);
    EXPECT_EQ(CursorKey(), 1);
  }
  EXPECT_TRUE(Data()->Filter().HasNoItems());
}

// A value typed into a cell and not yet posted is not lost when the user
// filters its record away: the edit is posted first, with the typed text.
TEST_F(FilterJourneyTest, AnOpenEditIsPostedBeforeTheFilterHidesItsRecord) {
  ClickCell(datei_, 3);
  ASSERT_EQ(FocusedKey(), 4);
  TypeBehindTheFocusedCellsText("y");
  ASSERT_TRUE(Controller()->EditingController()->IsEditing());

  OpenFilterButton(groesse_, {ClickValue(100), CloseByEscOnceRowsAre(3)});
  EXPECT_EQ(ShownKeys(), (std::vector<int32_t>{1, 3, 6}));
  EXPECT_FALSE(Controller()->EditingController()->IsEditing());
  EXPECT_EQ(files_->cds->State(), dsBrowse);
  ASSERT_TRUE(files_->cds->Locate("Sortkey", Variant(4), {}));
  EXPECT_EQ(files_->datei->AsString(), "C:\\f4.pdfy");
}

}  // namespace grid_filter_journeys_win_test

namespace grid_filter_journeys_win_test {

// The focus moves to a shown row when a posted value takes the focused
// record out of the filter; the dataset's cursor must go along, or the
// next edit of the focused row lands in a record the user no longer sees.
TEST_F(FilterJourneyTest, WhenTheFocusedRecordIsHiddenTheCursorAndTheNextEditFollowTheFocus) {
  struct Case {
    const char* what;
    std::function<void()> hide_focused_record;
  };
  const std::vector<Case> cases = {
      {"a value picked in the drop-down",
       [this] {
         ClickCell(groesse_, 3);
         ASSERT_EQ(FocusedKey(), 4);
         OpenFilterButton(groesse_, {ClickValue(100), CloseByEscOnceRowsAre(3)});
       }},
      {"a posted value the filter no longer takes",
       [this] {
         OpenFilterButton(groesse_, {ClickValue(100), CloseByEscOnceRowsAre(3)});
         ClickCell(groesse_, 1);
         ASSERT_EQ(FocusedKey(), 3);
         test_support::InputKey(VK_F2);
         Settle();
         test_support::InputKey('A', false, true);
         Settle();
         test_support::SendText(GetFocus(), "300");
         Settle();
         // Down leaves the record: it is posted and leaves the rows.
         test_support::InputKey(VK_DOWN);
         Settle();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Data()->Filter().RemoveAllItems();
    Settle();
    c.hide_focused_record();
    const int32_t focused = FocusedKey();
    ASSERT_NE(focused, -1);
    EXPECT_EQ(CursorKey(), focused);

    // The user types into the row shown focused.
    test_support::InputKey(VK_LEFT);
    Settle();
    ASSERT_EQ(Controller()->FocusedItem(), datei_);
    TypeBehindTheFocusedCellsText("z");
    test_support::InputKey(VK_RETURN);
    Settle();
    Data()->Post(false);
    for (files_->cds->First(); !files_->cds->Eof(); files_->cds->Next()) {
      const int32_t key = files_->sortkey->AsInteger();
      const std::string expected = "C:\\f" + std::to_string(key) + ".pdf" + (key == focused ? "z" : "");
      EXPECT_EQ(files_->datei->AsString(), expected) << "key " << key;
    }
    // Back to the names the next case expects.
    for (files_->cds->First(); !files_->cds->Eof(); files_->cds->Next()) {
      files_->cds->Edit();
      files_->datei->SetAsString("C:\\f" + std::to_string(files_->sortkey->AsInteger()) + ".pdf");
      files_->cds->Post();
    }
    files_->cds->First();
    Settle();
  }
}

}  // namespace grid_filter_journeys_win_test
