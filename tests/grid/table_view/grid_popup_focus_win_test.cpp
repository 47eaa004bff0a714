// A view keeps its focused look while one of its popups holds the
// keyboard: with HideSelection on, the focused row stays in the selection
// colour under the open filter drop-down, the filter box's list of recent
// filters and the quick customization popup, each opened by a real click.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/controller/data_filter_criteria.h"
#include "grid/filter_box/grid_filter_box_win.h"
#include "grid/filtering/table_filtering.h"
#include "grid/record_view/grid_customization_popup_win.h"
#include "grid/record_view/grid_popups_win.h"
#include "grid/record_view/table_controller_win.h"
#include "grid/table_view/grid_column_headers_win.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/grid/grid_row_selection_win.h"
#include "tests/support/deref.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_script.h"

namespace grid_popup_focus_win_test {

// The focused row: low enough that no popup dropped from the header, the
// filter box or the indicator covers it in the column a case reads.
constexpr int32_t kFocusedRow = 9;

// One of the view's popups: where a real click opens it (site
// coordinates), the popup itself, and the column the popup leaves free to
// read the selection from.
struct TPopupCase {
  const char* name;
  std::function<TPoint(class PopupFocusTest&)> button;
  std::function<TlxCustomGridPopup*(class PopupFocusTest&)> popup;
  std::function<TlxGridColumn*(class PopupFocusTest&)> read_column;
};

class PopupFocusTest : public grid_file_list_form::FileListGridFixture {
 public:
  using FileListGridFixture::datum_;
  using FileListGridFixture::nr_;

  void TearDown() override {
    test_support::StopModalScript();
    FileListGridFixture::TearDown();
  }

  void AddFiles() override { AddNumberedFiles(12); }
  void ConfigureGrid() override { grid_->LookAndFeel().SetKind(lfFlat); }

  void BuildView() override {
    AddFileListColumns(46, 300, 100, 140);
    view_->OptionsView()->SetGroupByBox(false);
    view_->OptionsView()->SetIndicator(true);
    view_->OptionsView()->SetShowColumnFilterButtons(sfbAlways);
    view_->OptionsCustomize()->SetColumnsQuickCustomization(true);
    view_->OptionsData()->SetEditing(false);
    view_->OptionsSelection()->SetCellSelect(false);
    view_->OptionsSelection()->SetHideSelection(true);
    // One filter used and cleared again: the filter box shows with one
    // recent filter in its list.
    view_->FilterBox()->SetVisible(fvAlways);
    TlxDataFilterCriteria& filter = view_->DataController()->Filter();
    filter.AddItem(&filter.Root(), nr_, fokGreater, Variant(2), "2");
    filter.SetActive(true);
    view_->Filtering()->AddFilterToMRU(nullptr);
    filter.RemoveItemsByLink(nr_);
  }

  void AfterShow() override {
    SetForegroundWindow(form_->Handle());
    test_support::PumpMessagesUntilIdle();
    Calculate();
    FocusSite();
    Data()->ChangeFocusedRowIndex(kFocusedRow);
    Repaint();
  }

  TlxCustomGridTableController* TableController() const {
    return static_cast<TlxCustomGridTableController*>(view_->Controller());
  }

  static TPoint Centre(const TRect& bounds) {
    return TPoint((bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2);
  }
  TPoint FilterButtonOfDatum() const {
    TlxGridColumnHeaderViewInfo& cell = test_support::Deref(Header()->GetItem(datum_->VisibleIndex()));
    auto* button = static_cast<TlxGridColumnHeaderFilterButtonViewInfo*>(
        cell.FindArea(TlxGridColumnHeaderFilterButtonViewInfo::kClass));
    return Centre(test_support::Deref(button).BoundsRect);
  }
  TPoint RecentFiltersButton() const {
    TlxGridFilterViewInfo* band = ViewInfo()->FilterViewInfo();
    return Centre(band->ButtonsViewInfo()->DropDownButtonViewInfo()->BoundsRect);
  }
  TPoint QuickCustomization() const { return Centre(test_support::Deref(QuickCustomizationButton()).BoundsRect); }

  // The rows the site shows in the selection colour in `column`.
  std::vector<int32_t> RowsShownSelected(TlxGridColumn* column) {
    return grid_row_selection::RowsShownIn(*view_, *column, grid_row_selection::SelectionColor(*view_));
  }

  // Opens the popup by a real click and runs `while_open` once it is
  // shown and the site has painted what it shows under it; `close` then
  // closes it. Answers whether the popup was seen open and closed.
  bool WithPopupOpen(const TPopupCase& popup_case, const std::function<void()>& while_open,
                     const std::function<void(TlxCustomGridPopup&)>& close) {
    bool seen = false;
    bool closed = false;
    int ticks = 0;
    test_support::RunWhileModal(
        [&] {
          TlxCustomGridPopup* popup = popup_case.popup(*this);
          const bool shown = popup != nullptr && popup->Visible();
          if (seen && !shown) {
            closed = true;
            return true;
          }
          // What the focus change asked the site to repaint is painted
          // first; once seen, `close` has its ticks to take effect.
          if (seen || !shown || GetUpdateRect(site_->Handle(), nullptr, FALSE)) {
            if (++ticks <= 300)
              return false;
            // Never shown, never painted or never closed: the test fails
            // instead of waiting for ever.
            if (shown)
              popup->ClosePopup();
            return true;
          }
          seen = true;
          ticks = 0;
          while_open();
          close(*popup);
          return false;
        },
        700);
    const TPoint at = popup_case.button(*this);
    test_support::InputClick(site_->Handle(), POINT{at.X, at.Y});
    test_support::PumpUntil([&] { return !test_support::ModalScriptPending(); }, 30000);
    test_support::StopModalScript();
    test_support::PumpMessagesUntilIdle();
    return seen && closed;
  }
};

std::vector<TPopupCase> PopupCases() {
  return {
      {"filter drop-down", [](PopupFocusTest& test) { return test.FilterButtonOfDatum(); },
       [](PopupFocusTest& test) -> TlxCustomGridPopup* {
         return test.TableController()->HasFilterPopup() ? test.TableController()->FilterPopup() : nullptr;
       },
       [](PopupFocusTest& test) { return static_cast<TlxGridColumn*>(test.nr_); }},
      {"recent filters", [](PopupFocusTest& test) { return test.RecentFiltersButton(); },
       [](PopupFocusTest& test) -> TlxCustomGridPopup* {
         return test.TableController()->HasFilterMRUItemsPopup() ? test.TableController()->FilterMRUItemsPopup()
                                                                 : nullptr;
       },
       [](PopupFocusTest& test) { return static_cast<TlxGridColumn*>(test.datum_); }},
      {"quick customization", [](PopupFocusTest& test) { return test.QuickCustomization(); },
       [](PopupFocusTest& test) -> TlxCustomGridPopup* {
         return test.TableController()->HasItemsCustomizationPopup() ? test.TableController()->ItemsCustomizationPopup()
                                                                     : nullptr;
       },
       [](PopupFocusTest& test) { return static_cast<TlxGridColumn*>(test.datum_); }},
  };
}

TEST_F(PopupFocusTest, TheFocusedRowKeepsItsSelectionUnderAnOpenPopup) {
  for (const TPopupCase& popup_case : PopupCases()) {
    SCOPED_TRACE(popup_case.name);
    TlxGridColumn* column = popup_case.read_column(*this);
    FocusSite();
    Repaint();
    ASSERT_EQ(RowsShownSelected(column), std::vector<int32_t>{kFocusedRow});
    bool focused_while_open = false;
    std::vector<int32_t> shown_while_open;
    const bool opened = WithPopupOpen(
        popup_case,
        [&] {
          focused_while_open = view_->IsGridFocused();
          shown_while_open = RowsShownSelected(column);
        },
        [](TlxCustomGridPopup& popup) { popup.ClosePopup(); });
    ASSERT_TRUE(opened);
    EXPECT_TRUE(focused_while_open);
    EXPECT_EQ(shown_while_open, std::vector<int32_t>{kFocusedRow});
    // Closed, the popup no longer counts.
    EXPECT_EQ(view_->IsGridFocused(), grid_->IsFocusedControl());
  }
}

}  // namespace grid_popup_focus_win_test
