// A fixed-list drop-down editor that has the focus and a closed popup shows
// its text as the list's selected item (a selection bar), unless a button
// is pressed or hot; its themed frame stays hot or normal instead of
// focused while closed; and its popup is seen through the way its form is.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/editors_module_win.h"
#include "editors/popups/drop_down_edit_win.h"
#include "platform/toolkit/form.h"
#include "tests/editors/drop_down_form_fixture_win.h"
#include "tests/editors/kinds/editor_kinds_table_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"

namespace fixed_list_look_win_test {

using test_support::PumpMessagesUntilIdle;
using test_support::WindowPixels;

// Picks the first item so that the closed editor has text to draw the bar behind. The combo is not
// parented yet; Place puts it on the form. The downcast is unchecked, so the table's factory must
// return a TlxComboBox.
TlxCustomDropDownEdit* MakeFixedListCombo(TForm* form) {
  auto* combo = static_cast<TlxComboBox*>(editor_kinds_table::MakeComboBoxWithItems(form));
  combo->GetProperties()->SetDropDownListStyle(lsFixedList);
  combo->SetItemIndex(0);
  return combo;
}

// Builds on the fixed-list combo and changes only the style, so a difference in the bar between
// the two comes from the style alone.
TlxCustomDropDownEdit* MakeFreeTextCombo(TForm* form) {
  auto* combo = static_cast<TlxComboBox*>(MakeFixedListCombo(form));
  combo->GetProperties()->SetDropDownListStyle(lsEditList);
  return combo;
}

// The items go in before SetItemIndex, since index 0 needs an item to select.
TlxCustomDropDownEdit* MakeFixedListImageCombo(TForm* form) {
  auto* combo = new TlxImageComboBox(form);
  for (const char* description : {"Rot", "Grün"})
    combo->GetProperties()->Items()->Add()->SetDescription(description);
  combo->GetProperties()->SetDropDownListStyle(lsFixedList);
  combo->SetItemIndex(0);
  return combo;
}

class FixedListLookTest : public ::testing::Test {
 protected:
  // The cursor is parked at (5, 5), outside the form at (60, 60), so no button starts out hot. The
  // second edit lies below the place of the tested one and gives the focus somewhere else to go.
  void SetUp() override {
    lxEditorsInitialize();
    lxImageComboBoxModuleStart();
    SetCursorPos(5, 5);
    form = new TForm(nullptr);
    form->SetBounds(60, 60, 360, 260);
    other = new TlxTextEdit(form);
    other->SetParent(form);
    other->SetBounds(10, 100, 140, 24);
  }
  // The form and its editors go first and pending messages are handled before the modules end, in
  // the reverse order of their start.
  void TearDown() override {
    form->Free();
    PumpMessagesUntilIdle();
    lxImageComboBoxModuleEnd();
    lxEditorsFinalize();
  }

  // The form is shown and brought to the foreground before any focus call, because the tests send
  // real key and mouse input. Every editor gets the same bounds, so a loop over cases must delete
  // one before placing the next.
  TlxCustomDropDownEdit* Place(TlxCustomDropDownEdit* edit) {
    edit->SetParent(form);
    edit->SetBounds(10, 10, 160, 24);
    form->Show();
    SetForegroundWindow(form->Handle());
    PumpMessagesUntilIdle();
    return edit;
  }
  // Refreshes first, so that the flags reflect the focus, popup and hot button of this moment.
  // Call it again after each change of state.
  const TlxCustomTextEditViewInfo& Info(TlxCustomDropDownEdit* edit) {
    edit->RefreshViewNow();
    return static_cast<const TlxCustomTextEditViewInfo&>(edit->GetViewInfo());
  }
  // The share of the text area's pixels in the highlight colour, as the
  // editor draws itself.
  double HighlightShare(TlxCustomDropDownEdit* edit) {
    edit->Invalidate();
    PumpMessagesUntilIdle();
    const WindowPixels pixels = WindowPixels::Draw(edit->Handle());
    // Where the bar goes: the client rectangle inside its one-pixel frame.
    const TRect area = Info(edit).ClientRect.Inflate(-1, -1);
    // Only exact matches count. The glyphs and their smoothed edges differ from the bar's colour,
    // so even a full bar stays below 1; the callers therefore compare with 0.5 and 0.1.
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    int32_t count = 0;
    int32_t total = 0;
    for (int32_t y = area.Top; y < area.Bottom; ++y)
      for (int32_t x = area.Left; x < area.Right; ++x, ++total)
        count += pixels.At(x, y) == highlight ? 1 : 0;
    // An empty area counts as having no highlight, which also avoids a division by zero.
    return total == 0 ? 0.0 : static_cast<double>(count) / total;
  }

  TForm* form = nullptr;
  TlxTextEdit* other = nullptr;
};

TEST_F(FixedListLookTest, AFocusedClosedFixedListShowsItsTextAsTheSelectedItem) {
  struct Case {
    const char* name;
    TlxCustomDropDownEdit* (*make)(TForm*);
    bool focused;
    bool open;
    bool bar;
  };
  const Case cases[] = {
      {"image combo, focused, closed", MakeFixedListImageCombo, true, false, true},
      {"fixed list, focused, closed", MakeFixedListCombo, true, false, true},
      {"fixed list, not focused", MakeFixedListCombo, false, false, false},
      {"fixed list, focused, open", MakeFixedListCombo, true, true, false},
      {"free text, focused", MakeFreeTextCombo, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TlxCustomDropDownEdit* edit = Place(c.make(form));
    if (c.focused)
      edit->SetFocus();
    else
      other->SetFocus();
    PumpMessagesUntilIdle();
    if (c.open) {
      // The assertion after the key matters: if the popup stayed closed, the case would not test
      // the open state.
      drop_down_fixture::PressKey(VK_F4);
      ASSERT_TRUE(edit->GetDroppedDown());
    }
    EXPECT_EQ(Info(edit).DrawSelectionBar, c.bar);
    // Pixels are measured only while closed; for the open case the flag alone is checked.
    if (!c.open) {
      if (c.bar)
        EXPECT_GT(HighlightShare(edit), 0.5);
      else
        EXPECT_LT(HighlightShare(edit), 0.1);
    }
    // The popup is closed and its messages are handled before the editor is deleted, so nothing
    // pending refers to it.
    edit->SetDroppedDown(false);
    PumpMessagesUntilIdle();
    delete edit;
    PumpMessagesUntilIdle();
  }
}

TEST_F(FixedListLookTest, AHotButtonShowsTheEditorsOwnStateInsteadOfTheBar) {
  TlxCustomDropDownEdit* edit = Place(MakeFixedListCombo(form));
  edit->SetFocus();
  PumpMessagesUntilIdle();
  // The bar must be there first; otherwise its absence below would prove nothing about the hot
  // button.
  ASSERT_TRUE(Info(edit).DrawSelectionBar);
  const TRect button = edit->GetViewInfo().Button(0).Bounds;
  POINT center{(button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2};
  // The button's bounds are in client coordinates, while the mouse input takes screen coordinates.
  ClientToScreen(edit->Handle(), &center);
  test_support::InputMouseAt(center);
  PumpMessagesUntilIdle(300);
  // Confirms that the mouse move arrived and made a button hot before the bar is checked.
  ASSERT_GE(edit->GetViewInfo().HotButton, 0);
  EXPECT_FALSE(Info(edit).DrawSelectionBar);
  SetCursorPos(5, 5);
}

// Asks the view data directly, without a window. While closed, the active bit does not count:
// active alone gives 1, the same as normal, and active with hot gives 2.
TEST_F(FixedListLookTest, AClosedFixedListsFrameIsHotOrNormalNotFocused) {
  TlxComboBoxProperties fixed(nullptr);
  fixed.SetDropDownListStyle(lsFixedList);
  TlxComboBoxProperties free_text(nullptr);
  TlxEditStyle style(nullptr, false);
  struct Case {
    const char* name;
    TlxComboBoxProperties* properties;
    uint8_t state;
    int32_t theme_state;
  };
  const Case cases[] = {
      {"fixed list focused", &fixed, kLxContainerStateActive, 1},
      {"fixed list focused and hot", &fixed, kLxContainerStateActive | kLxContainerStateHot, 2},
      {"fixed list disabled", &fixed, kLxContainerStateDisabled, 4},
      {"fixed list normal", &fixed, kLxContainerStateNormal, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TlxCustomDropDownEditViewData data(c.properties, &style, false);
    TlxCustomTextEditViewInfo info;
    info.ContainerState = c.state;
    EXPECT_EQ(data.GetEditThemeState(info), c.theme_state);
  }
  // Open, or with free text, the focused frame stays focused.
  for (TlxComboBoxProperties* properties : {&fixed, &free_text}) {
    TlxCustomDropDownEditViewData data(properties, &style, false);
    // Each pass differs from the closed fixed list in one respect: the fixed list is open, the
    // free-text one is closed.
    data.IsPopupOpen = properties == &fixed;
    TlxCustomTextEditViewInfo info;
    info.ContainerState = kLxContainerStateActive;
    const int32_t theme_state = data.GetEditThemeState(info);
    EXPECT_TRUE(theme_state == 3 || theme_state == 5) << theme_state;
  }
}

// The form's settings are made before the popup opens, and the popup must have taken them over
// once it is shown.
TEST_F(FixedListLookTest, ThePopupIsSeenThroughTheWayItsFormIs) {
  TlxCustomDropDownEdit* edit = Place(MakeFixedListCombo(form));
  form->SetAlphaBlendValue(200);
  form->SetAlphaBlend(true);
  form->SetTransparentColorValue(static_cast<TColor>(0x00123456));
  form->SetTransparentColor(true);
  edit->SetFocus();
  PumpMessagesUntilIdle();
  drop_down_fixture::PressKey(VK_F4);
  ASSERT_TRUE(edit->GetDroppedDown());
  TlxCustomEditPopupWindow* popup = edit->PopupWindow();
  EXPECT_TRUE(popup->AlphaBlend());
  EXPECT_EQ(popup->AlphaBlendValue(), 200);
  EXPECT_TRUE(popup->TransparentColor());
  EXPECT_EQ(popup->TransparentColorValue(), static_cast<TColor>(0x00123456));
  // Windows applies alpha and colour-key transparency only to layered windows, so the real window
  // style is checked besides the properties.
  EXPECT_NE(GetWindowLongPtrW(popup->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  edit->SetDroppedDown(false);
  PumpMessagesUntilIdle();

  // The second opening must take the form's settings again rather than keep the first ones. The
  // popup pointer from the first opening is reused, so the editor has to keep the same popup
  // window between openings.
  form->SetAlphaBlend(false);
  form->SetTransparentColor(false);
  drop_down_fixture::PressKey(VK_F4);
  EXPECT_FALSE(popup->AlphaBlend());
  EXPECT_FALSE(popup->TransparentColor());
  edit->SetDroppedDown(false);
  PumpMessagesUntilIdle();
}

}  // namespace fixed_list_look_win_test
