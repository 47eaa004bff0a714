// Hints of buttons the grid draws itself, on the file list's grid under
// Wine: the quick customization button's hint below the button, and the
// hint of an editor button drawn in a data cell, shown once the mouse
// rests on it (the pause ticked through its timer) and gone when the mouse
// moves off the button or presses it.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "editors/core/edit_button_hint_win.h"
#include "editors/core/edit_buttons.h"
#include "editors/core/edit_hint_window_win.h"
#include "editors/core/edit_view_info_win.h"
#include "editors/kinds/button/button_edit_properties.h"
#include "grid/table_view/grid_footers_win.h"
#include "grid/framework/grid_hint_window_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/record_view/table_cells_win.h"
#include "grid/record_view/table_items_win.h"
#include "grid/record_view/table_options_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/support/deref.h"
#include "tests/support/message_pump.h"
#include "ui/foundation/system/lx_timer_win.h"

namespace grid_button_hints_win_test {

class ButtonHintsTest : public grid_file_list_form::FileListGridTest {
 protected:
  // The real cursor goes there too: the hint checks what is under it.
  void MoveTo(const TPoint& point, WPARAM keys = 0) {
    const POINT screen = ScreenPoint(point);
    SetCursorPos(screen.x, screen.y);
    // The cursor's own move, which carries no button, comes first: a move
    // with a button held follows it, as when the button goes down there.
    if (keys != 0)
      test_support::PumpMessagesUntilIdle();
    SendMessageW(site_->Handle(), WM_MOUSEMOVE, keys, MAKELPARAM(point.X, point.Y));
    test_support::PumpMessagesUntilIdle();
  }

  bool GridHintShows(const std::string& text) const {
    TlxGridHintWindow* hint = Controller()->HintWindow();
    return hint != nullptr && hint->Visible() && hint->Text() == text;
  }
};

// --- the quick customization button ------------------------------------------

class QuickCustomizationHintTest : public ButtonHintsTest {
 protected:
  void Configure() override {
    view_->OptionsView()->SetIndicator(true);
    view_->OptionsCustomize()->SetColumnsQuickCustomization(true);
  }

  TlxGridIndicatorHeaderItemViewInfo* Button() const { return QuickCustomizationButton(); }

  TPoint ButtonCenter() const {
    const TRect bounds = test_support::Deref(Button()).BoundsRect;
    return TPoint((bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2);
  }
};

TEST_F(QuickCustomizationHintTest, TheButtonShowsItsHintFivePixelsBelowItself) {
  ASSERT_NE(Button(), nullptr);
  const TRect bounds = test_support::Deref(Button()).BoundsRect;
  MoveTo(ButtonCenter());
  ASSERT_TRUE(GridHintShows("Click here to show/hide/move columns"));
  const TRect window = Controller()->HintWindow()->BoundsRect();
  EXPECT_EQ(window.Top, ScreenPoint(TPoint(0, bounds.Bottom)).y + 5);
  EXPECT_EQ(window.Left, ScreenPoint(TPoint(bounds.Left, 0)).x);

  // Off the button onto a data cell that fits its text: the hint goes.
  const std::optional<TPoint> cell = FindPoint([this](TlxCustomGridHitTest* hit_test) {
    auto* data_cell = hit_test != nullptr ? dynamic_cast<TlxGridTableDataCellViewInfo*>(hit_test->ViewInfo()) : nullptr;
    return data_cell != nullptr && data_cell->Item() == nr_;
  });
  ASSERT_TRUE(cell.has_value());
  MoveTo(TPoint(cell->X + 4, cell->Y + 4));
  EXPECT_FALSE(Controller()->HintWindow()->Visible());
}

TEST_F(QuickCustomizationHintTest, WithoutQuickCustomizationTheIndicatorHeaderHasNoHint) {
  view_->OptionsCustomize()->SetColumnsQuickCustomization(false);
  Relayout();
  ASSERT_NE(Button(), nullptr) << "the indicator stays for its own option";
  MoveTo(ButtonCenter());
  TlxGridHintWindow* hint = Controller()->HintWindow();
  EXPECT_TRUE(hint == nullptr || !hint->Visible());
}

// --- editor buttons drawn in cells ---------------------------------------------

class CellEditButtonHintTest : public ButtonHintsTest {
 protected:
  void Configure() override {
    view_->OptionsView()->SetShowEditButtons(gsebAlways);
    groesse_->SetPropertiesClass(&TlxButtonEditProperties::kClass);
    groesse_->Properties()->Buttons()->GetButton(0)->SetHint("Größe wählen|Öffnet die Auswahl der Größe");
  }

  TlxGridTableDataCellViewInfo* GroesseCell(int32_t row) {
    TlxCustomGridRecord* record = view_->ViewData()->Records(row);
    if (record == nullptr || record->ViewInfo() == nullptr)
      return nullptr;
    return record->ViewInfo()->GetCellViewInfoByItem(groesse_);
  }

  // The middle of the cell's first editor button, in site coordinates.
  static TPoint ButtonCenter(TlxGridTableDataCellViewInfo& cell) {
    const TlxCustomEditViewInfo& edit = *cell.EditViewInfo();
    const TRect button = edit.Button(0).Bounds;
    return TPoint(edit.Origin.X + (button.Left + button.Right) / 2, edit.Origin.Y + (button.Top + button.Bottom) / 2);
  }

  TlxEditButtonHintController* Hints() const { return Controller()->EditButtonHintController(); }

  bool ButtonHintShows() const { return Hints() != nullptr && Hints()->HintVisible(); }

  // The pause ends as if the mouse had rested on the button (a slow
  // machine may have ended it by the clock already).
  void RestTheMouse() {
    ASSERT_NE(Hints(), nullptr);
    ASSERT_TRUE(Hints()->Pending() || Hints()->HintVisible());
    if (Hints()->Pending())
      Hints()->PauseTimer()->FireTimer();
    test_support::PumpMessagesUntilIdle();
  }
};

TEST_F(CellEditButtonHintTest, AButtonShowsItsHintAfterThePauseAndLosesItOffTheButton) {
  TlxGridTableDataCellViewInfo* cell = GroesseCell(1);
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(cell->EditViewInfo(), nullptr);
  ASSERT_GT(cell->EditViewInfo()->ButtonCount(), 0) << "the cell draws its editor's button";
  const TPoint on_button = ButtonCenter(*cell);

  MoveTo(on_button);
  ASSERT_NE(Hints(), nullptr);
  EXPECT_EQ(Hints()->Pause(), TlxEditButtonHintController::kHintPause);
  RestTheMouse();
  ASSERT_TRUE(ButtonHintShows());
  EXPECT_EQ(Hints()->HintWindow()->Text(), "Größe wählen");
  // Below the cursor, not over the cell's text hint.
  EXPECT_GT(Hints()->HintWindow()->BoundsRect().Top, ScreenPoint(on_button).y);

  // Moving within the button keeps the hint.
  MoveTo(TPoint(on_button.X + 1, on_button.Y));
  EXPECT_TRUE(ButtonHintShows());

  // Onto the cell's text: the button's hint goes, nothing is pending.
  MoveTo(TPoint(cell->BoundsRect.Left + 3, on_button.Y));
  EXPECT_FALSE(ButtonHintShows());
  EXPECT_FALSE(Hints()->Pending());
}

TEST_F(CellEditButtonHintTest, LeavingOrPressingEndsAPendingOrShownHint) {
  TlxGridTableDataCellViewInfo* cell = GroesseCell(2);
  ASSERT_NE(cell, nullptr);
  const TPoint on_button = ButtonCenter(*cell);

  // A move with the mouse button held presses rather than asks.
  MoveTo(on_button, MK_LBUTTON);
  EXPECT_TRUE(Hints() == nullptr || !Hints()->Pending());

  MoveTo(on_button);
  ASSERT_NE(Hints(), nullptr);
  ASSERT_TRUE(Hints()->Pending() || Hints()->HintVisible());
  Controller()->MouseLeave();
  EXPECT_FALSE(Hints()->Pending());
  EXPECT_FALSE(ButtonHintShows());

  MoveTo(on_button);
  RestTheMouse();
  ASSERT_TRUE(ButtonHintShows());
  SendMessageW(site_->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(on_button.X, on_button.Y));
  EXPECT_FALSE(ButtonHintShows());
  EXPECT_FALSE(Hints()->Pending());
  SendMessageW(site_->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(on_button.X, on_button.Y));
  test_support::PumpMessagesUntilIdle();
}

// A button without a hint asks for nothing.
TEST_F(CellEditButtonHintTest, AButtonWithoutHintStartsNoPause) {
  groesse_->Properties()->Buttons()->GetButton(0)->SetHint("");
  Relayout();
  TlxGridTableDataCellViewInfo* cell = GroesseCell(1);
  ASSERT_NE(cell, nullptr);
  MoveTo(ButtonCenter(*cell));
  EXPECT_TRUE(Hints() == nullptr || !Hints()->Pending());
}

}  // namespace grid_button_hints_win_test
