// The filter box on a real dataset-bound table view over the file list:
// when the band shows, its text, its height and the places of its buttons,
// and clicks on the check box (switches the filter) and on the close button
// (clears it).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/controller/data_controller.h"
#include "data/controller/data_filter_criteria.h"
#include "editors/default_editors.h"
#include "editors/core/edit_repository.h"
#include "editors/edit_repository_items.h"
#include "editors/kinds/db_repository_items.h"
#include "editors/kinds/filter/filter_control_dialog_win.h"
#include "grid/framework/grid_control_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/filter_box/grid_filter_box_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "grid/filtering/table_filtering.h"
#include "platform/toolkit/form.h"
#include "tests/grid/grid_routing_controller_win.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/platform/db/file_list.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_script.h"
#include "tests/support/window_pixels.h"

namespace grid_filter_box_win_test {

using grid_routing_controller::TRoutingControllerView;

// Five numbered files under "Nr." and "Datei" in the flat look.
class FilterBoxTest : public grid_file_list_form::FileListGridFixture {
 protected:
  // The tests tell a filtered view from an unfiltered one by row count: "greater than 2" keeps 3
  // of these 5 files.
  void AddFiles() override { AddNumberedFiles(5); }
  void ConfigureGrid() override { grid_->LookAndFeel().SetKind(lfFlat); }
  TlxGridDBTableView* CreateView() override { return lxCreateGridView<TRoutingControllerView>(form_); }

  void BuildView() override {
    view_->OptionsView()->SetColumnAutoWidth(true);
    view_->OptionsView()->SetGroupByBox(false);
    nr_ = AddColumn("Nr.", "Sortkey");
    AddColumn("Datei", "Datei");
  }

  // The band's rectangles are read straight from the view info, so the layout has to be calculated
  // before a test looks at them.
  void AfterShow() override { Calculate(); }

  // "Nr." greater than 2.
  void AddCondition() {
    // The condition is linked to the "Nr." column and carries both the value 2 to compare with and
    // the text "2" to show. Adding it and switching the filter on are separate steps, and the
    // layout is calculated last so that the band reflects both.
    Filter().AddItem(&Filter().Root(), nr_, fokGreater, Variant(2), "2");
    Filter().SetActive(true);
    Calculate();
  }

  TlxDataFilterCriteria& Filter() const { return view_->DataController()->Filter(); }
  TlxGridFilterViewInfo* Band() const { return ViewInfo()->FilterViewInfo(); }
  // The index counts hidden buttons too: close is 0, the check box 1 and customize 2 whether or
  // not they show, so a test can ask a hidden button for its visibility.
  TlxCustomGridFilterButtonViewInfo* Button(int32_t index) const { return Band()->ButtonsViewInfo()->Items(index); }
  TlxCustomGridFilterButtonViewInfo* CloseButton() const { return Button(0); }
  TlxCustomGridFilterButtonViewInfo* ActivateButton() const { return Button(1); }
  TlxCustomGridFilterButtonViewInfo* CustomizeButton() const { return Button(2); }

  // Clicks the middle of a rectangle given in the site's client coordinates. The rectangle is read
  // before the message goes out, so a caller may pass the bounds of a button that the click itself
  // hides or moves. Pumping lets the click's effects arrive, and the new layout is calculated for
  // the checks that follow.
  void ClickOn(const TRect& bounds) {
    test_support::SendClick(view_->Site()->Handle(),
                            POINT{(bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2});
    test_support::PumpMessagesUntilIdle();
    Calculate();
  }

  // Dark pixels inside the check box: the check mark of a switched-on
  // filter.
  int32_t DarkPixelsIn(const TRect& bounds) {
    const auto pixels = test_support::WindowPixels::Capture(view_->Site()->Handle());
    int32_t dark = 0;
    // Two pixels are left out on each side to keep the box's frame out of the count: a box 13
    // pixels wide is examined over 9.
    for (int y = bounds.Top + 2; y < bounds.Bottom - 2; ++y)
      for (int x = bounds.Left + 2; x < bounds.Right - 2; ++x) {
        const COLORREF c = pixels.At(x, y);
        // Dark means that the three channels add up to less than 200: black gives 0 and counts, a
        // middle grey of 128 each gives 384 and does not.
        dark += GetRValue(c) + GetGValue(c) + GetBValue(c) < 200 ? 1 : 0;
      }
    return dark;
  }
};

TEST_F(FilterBoxTest, VisibilityFollowsTheOptionAndTheFilter) {
  struct Case {
    TlxGridFilterVisible visible;
    bool with_condition;
    bool shown;
  };
  // Each visibility setting is tried without and with a condition; only fvNonEmpty gives different
  // answers for the two.
  for (const Case& c : {Case{fvNever, false, false}, Case{fvNever, true, false}, Case{fvNonEmpty, false, false},
                        Case{fvNonEmpty, true, true}, Case{fvAlways, false, true}, Case{fvAlways, true, true}}) {
    SCOPED_TRACE(testing::Message() << "visible " << int(c.visible) << " condition " << c.with_condition);
    // Cases share one view, so the condition of the case before has to go first, or "fvNonEmpty
    // without condition" would find a filter.
    Filter().RemoveAllItems();
    view_->FilterBox()->SetVisible(c.visible);
    if (c.with_condition)
      AddCondition();
    else
      Calculate();
    EXPECT_EQ(Band()->GetVisible(), c.shown);
    // A hidden band has to give up its height as well, or it would leave an empty strip under the
    // records.
    EXPECT_EQ(Band()->Height > 0, c.shown);
    if (c.shown) {
      EXPECT_EQ(Band()->BoundsRect.Bottom, ViewInfo()->SiteClientBounds().Bottom);
    }
  }
}

TEST_F(FilterBoxTest, AnEmptyFilterSaysSoAndHidesCloseAndCheckBox) {
  // With fvNonEmpty an empty filter would hide the whole band and there would be no text to check.
  view_->FilterBox()->SetVisible(fvAlways);
  Calculate();
  EXPECT_EQ(Band()->DisplayText(), "<Filter is Empty>");
  EXPECT_FALSE(CloseButton()->GetVisible());
  EXPECT_FALSE(ActivateButton()->GetVisible());
  EXPECT_EQ(Band()->ButtonsViewInfo()->LeftButtonsWidth(), 0);
}

TEST_F(FilterBoxTest, WithoutVisibleButtonsTheTextTakesTheBandLessFivePixelsEachSide) {
  view_->FilterBox()->SetVisible(fvAlways);
  // The empty filter already hides the close button and the check box; with customize off as well,
  // only the drop-down button could still take room.
  view_->FilterBox()->SetCustomizeDialog(false);
  Calculate();
  // No recently used filters: no drop-down button either.
  EXPECT_FALSE(Band()->ButtonsViewInfo()->DropDownButtonViewInfo()->GetVisible());
  EXPECT_FALSE(Band()->GetHotTrack());
  EXPECT_EQ(Band()->ButtonsViewInfo()->MaxHeight(), 0);
  EXPECT_EQ(Band()->Height, Band()->TextHeightWithOffset() + 6);
  TRect text_area;
  Band()->GetTextAreaBounds(text_area);
  const TRect client = Band()->ClientBounds();
  EXPECT_EQ(text_area.Left, client.Left + 5);
  EXPECT_EQ(text_area.Right, client.Right - 5);
  // A click on the band's text does nothing without a list to drop down.
  ClickOn(text_area);
  // A band left hot or pressed after the click would show here.
  EXPECT_EQ(Band()->MouseState(), gmsNormal);
}

TEST_F(FilterBoxTest, AConditionShowsItsCaptionWithButtonsFromTheLeftEdge) {
  view_->FilterBox()->SetVisible(fvNonEmpty);
  view_->FilterBox()->SetCustomizeDialog(false);
  AddCondition();
  const std::string caption = Filter().BuildCaptionText();
  ASSERT_FALSE(caption.empty());
  EXPECT_EQ(Band()->DisplayText(), caption);

  // These are copies of the layout without the customize button; after it is switched on below,
  // the band is read afresh.
  const TRect band = Band()->BoundsRect;
  const TRect close = CloseButton()->BoundsRect;
  const TRect activate = ActivateButton()->BoundsRect;
  ASSERT_TRUE(CloseButton()->GetVisible());
  ASSERT_TRUE(ActivateButton()->GetVisible());
  EXPECT_EQ(close.Left, band.Left + 4);
  EXPECT_EQ(activate.Left, close.Right + 4);
  // Centred vertically, halves rounded down the band.
  EXPECT_EQ(close.Top, (band.Top + band.Bottom - close.Height() + 1) / 2);
  // The band is as tall as the text needs or the tallest button plus 8.
  EXPECT_EQ(band.Height(),
            std::max(Band()->TextHeightWithOffset() + 6, std::max(close.Height(), activate.Height()) + 8));
  // The text starts right of the buttons, 3 pixels in.
  TRect text_area;
  Band()->GetTextAreaBounds(text_area);
  EXPECT_EQ(text_area.Left, Band()->ContentBounds().Left + 2 + Band()->ButtonsViewInfo()->LeftButtonsWidth() + 3);
  // The customize button stands at the right edge when asked for.
  EXPECT_FALSE(CustomizeButton()->GetVisible());
  view_->FilterBox()->SetCustomizeDialog(true);
  Calculate();
  ASSERT_TRUE(CustomizeButton()->GetVisible());
  EXPECT_EQ(CustomizeButton()->BoundsRect.Right, Band()->BoundsRect.Right - 4);
  EXPECT_EQ(CustomizeButton()->DisplayText(), "Customize...");
}

TEST_F(FilterBoxTest, TheCheckBoxSwitchesTheFilterAndPaintsItsState) {
  view_->FilterBox()->SetVisible(fvNonEmpty);
  AddCondition();
  ASSERT_TRUE(Filter().Active());
  EXPECT_EQ(view_->DataController()->GetRowCount(), 3);
  // Taken while the filter is on, as the measure for the switched-off box; comparing the two
  // counts avoids relying on an exact number of pixels in the mark.
  const int32_t checked_dark = DarkPixelsIn(ActivateButton()->BoundsRect);

  ClickOn(ActivateButton()->BoundsRect);
  EXPECT_FALSE(Filter().Active());
  // Switching off keeps the condition, which is what lets the second click bring the same 3 rows
  // back.
  EXPECT_FALSE(Filter().HasNoItems());
  EXPECT_EQ(view_->DataController()->GetRowCount(), 5);
  // Switched off, the band stays with the same text.
  EXPECT_TRUE(Band()->GetVisible());
  EXPECT_EQ(Band()->DisplayText(), Filter().BuildCaptionText());
  EXPECT_LT(DarkPixelsIn(ActivateButton()->BoundsRect), checked_dark);

  ClickOn(ActivateButton()->BoundsRect);
  EXPECT_TRUE(Filter().Active());
  EXPECT_EQ(view_->DataController()->GetRowCount(), 3);
}

TEST_F(FilterBoxTest, TheCloseButtonClearsTheFilterAndTheBandGoes) {
  view_->FilterBox()->SetVisible(fvNonEmpty);
  AddCondition();
  ASSERT_TRUE(Band()->GetVisible());
  // Kept as a number before the click, because the layout is calculated anew once the band is
  // gone.
  const int32_t records_bottom_with_band = ViewInfo()->ClientBounds().Bottom;

  ClickOn(CloseButton()->BoundsRect);
  EXPECT_TRUE(Filter().HasNoItems());
  EXPECT_EQ(view_->DataController()->GetRowCount(), 5);
  EXPECT_FALSE(Band()->GetVisible());
  EXPECT_EQ(Band()->Height, 0);
  EXPECT_GT(ViewInfo()->ClientBounds().Bottom, records_bottom_with_band);
}

TEST_F(FilterBoxTest, AClickBesideTheButtonsChangesNothing) {
  view_->FilterBox()->SetVisible(fvNonEmpty);
  // The band's right end would otherwise be the customize button.
  view_->FilterBox()->SetCustomizeDialog(false);
  AddCondition();
  TRect beside = Band()->BoundsRect;
  // The strip is 20 pixels wide, so the click lands 10 pixels from the band's right edge, far from
  // the buttons at the left.
  beside.Left = beside.Right - 20;
  ClickOn(beside);
  EXPECT_TRUE(Filter().Active());
  EXPECT_FALSE(Filter().HasNoItems());
}

TEST_F(FilterBoxTest, TheCustomizeButtonOpensTheFilterBuilder) {
  view_->FilterBox()->SetVisible(fvNonEmpty);
  AddCondition();
  ASSERT_TRUE(CustomizeButton()->GetVisible());
  int opened = 0;
  // The script has to be in place before the click, since the dialog runs its own modal loop and
  // the click does not return until it closes. While another window is active the step answers
  // false and is tried again; once it finds the dialog, it cancels it and ends the script.
  test_support::RunWhileModal([&opened] {
    auto* dialog = dynamic_cast<TfmFilterControlDialog*>(FindControl(GetActiveWindow()));
    if (dialog == nullptr)
      return false;
    ++opened;
    dialog->SetModalResult(mrCancel);
    return true;
  });
  ClickOn(CustomizeButton()->BoundsRect);
  // Ends the script even if no dialog came up, so that it cannot act on a later modal loop.
  test_support::StopModalScript();
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(Filter().HasNoItems());
}

}  // namespace grid_filter_box_win_test
