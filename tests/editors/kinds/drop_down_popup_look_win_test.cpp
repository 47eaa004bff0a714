// What a drop-down editor's popup holds looks like the editor's buttons:
// the list of a combo box, the calendar of a date edit and the calculator
// of a calc edit follow the popup look-and-feel, whose values are read from
// the editor (its buttons' kind, its native flag, its style's skin name).
// While the popup is open the inner edit refuses its hint.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "editors/popups/combo_box_win.h"
#include "editors/popups/drop_down_popup_look_and_feel_win.h"
#include "editors/core/edit_control_win.h"
#include "editors/core/edit_style_win.h"
#include "editors/editors_module_win.h"
#include "editors/kinds/numeric/calc_edit_win.h"
#include "editors/kinds/dates/date_edit_win.h"
#include "platform/rtl/strings.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/messages.h"
#include "tests/editors/drop_down_form_fixture_win.h"
#include "tests/support/deref.h"
#include "tests/support/message_pump.h"

namespace drop_down_popup_look_test {

using test_support::PumpMessagesUntilIdle;

class ComboForm : public drop_down_fixture::DropDownForm<TlxComboBox> {
 public:
  ComboForm() {
    TStringList items;
    items.Add("Alpha");
    items.Add("Beta");
    edit->GetProperties()->SetItems(&items);
    ShowFocused();
  }
  TlxCustomEditListBox* List() const { return test_support::Deref(edit->GetLookupData()).List(); }
};

// The look the popup's contents get for each button style of a stand-alone
// editor, whatever the root look-and-feel says.
TEST(DropDownPopupLookTest, TheComboListFollowsTheKindOfTheEditorsButtons) {
  ComboForm fixture;
  TlxEditPopupControlLookAndFeel* look = fixture.edit->PopupLookAndFeel();
  ASSERT_NE(look, nullptr);
  const struct {
    TlxEditButtonStyle style;
    TlxLookAndFeelKind kind;
  } cases[] = {{btsUltraFlat, lfUltraFlat},
               {bts3D, lfStandard},
               {btsFlat, lfFlat},
               {btsOffice11, lfOffice11},
               {btsHotFlat, lfFlat}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    fixture.edit->GetStyle()->SetButtonStyle(c.style);
    PumpMessagesUntilIdle();
    fixture.Key(VK_F4);
    ASSERT_TRUE(fixture.Open());
    ASSERT_NE(fixture.List(), nullptr);
    EXPECT_EQ(look->Kind(), c.kind);
    EXPECT_EQ(fixture.List()->LookAndFeel().GetMaster(), look);
    EXPECT_EQ(fixture.List()->LookAndFeel().Kind(), c.kind);
    fixture.Key(VK_ESCAPE);
    ASSERT_FALSE(fixture.Open());
  }
}

// The skin name comes from the editor's style and the native flag from its
// view info; the contents hear of each change.
TEST(DropDownPopupLookTest, SkinNameAndNativeFlagComeFromTheEditor) {
  ComboForm fixture;
  TlxEditPopupControlLookAndFeel* look = fixture.edit->PopupLookAndFeel();
  fixture.Key(VK_F4);
  ASSERT_TRUE(fixture.Open());
  int changes = 0;
  TlxLookAndFeelValues last_changed;
  look->OnChanged = [&](TlxLookAndFeel*, TlxLookAndFeelValues values) {
    ++changes;
    last_changed = values;
  };
  fixture.edit->GetStyle()->LookAndFeel()->SetSkinName("Lila");
  PumpMessagesUntilIdle();
  fixture.edit->RefreshViewNow();
  EXPECT_EQ(look->SkinName(), "Lila");
  EXPECT_EQ(test_support::Deref(fixture.List()).LookAndFeel().SkinName(), "Lila");
  EXPECT_GE(changes, 1);
  EXPECT_TRUE(last_changed.Contains(lfvSkinName));

  // A look-and-feel assigned on the contents' master stays the editor's.
  look->SetAssignedValues(TlxLookAndFeelValues{});
  EXPECT_EQ(look->SkinName(), "Lila");

  fixture.edit->GetStyle()->LookAndFeel()->SetNativeStyle(true);
  PumpMessagesUntilIdle();
  fixture.edit->RefreshViewNow();
  EXPECT_EQ(look->NativeStyle(), fixture.edit->GetViewInfo().NativeStyle);
  fixture.edit->GetStyle()->LookAndFeel()->SetNativeStyle(false);
  PumpMessagesUntilIdle();
  fixture.edit->RefreshViewNow();
  EXPECT_FALSE(look->NativeStyle());
  look->OnChanged = nullptr;
}

// The calendar and the calculator take the popup look-and-feel as master.
TEST(DropDownPopupLookTest, TheCalendarAndTheCalculatorFollowTheEditorsButtons) {
  {
    drop_down_fixture::DropDownForm<TlxDateEdit> fixture;
    fixture.edit->GetStyle()->SetButtonStyle(btsOffice11);
    fixture.ShowFocused();
    fixture.Key(VK_F4);
    ASSERT_TRUE(fixture.Open());
    ASSERT_NE(fixture.edit->Calendar(), nullptr);
    EXPECT_EQ(fixture.edit->Calendar()->LookAndFeel().GetMaster(), fixture.edit->PopupLookAndFeel());
    EXPECT_EQ(fixture.edit->Calendar()->LookAndFeel().Kind(), lfOffice11);
    fixture.Key(VK_ESCAPE);
  }
  {
    drop_down_fixture::DropDownForm<TlxCalcEdit> fixture;
    fixture.edit->GetStyle()->SetButtonStyle(btsFlat);
    fixture.ShowFocused();
    fixture.Key(VK_F4);
    ASSERT_TRUE(fixture.Open());
    EXPECT_EQ(fixture.edit->Calculator()->LookAndFeel().GetMaster(), fixture.edit->PopupLookAndFeel());
    EXPECT_EQ(fixture.edit->Calculator()->LookAndFeel().Kind(), lfFlat);
    fixture.Key(VK_ESCAPE);
  }
}

// Freeing the editor hands the contents back to the root look-and-feel, so
// a list kept elsewhere never follows a freed master.
TEST(DropDownPopupLookTest, ContentsOutlivingTheEditorFollowTheRootAgain) {
  lxEditorsInitialize();
  TForm* form = new TForm(nullptr);
  auto* edit = new TlxComboBox(form);
  edit->SetParent(form);
  TlxLookAndFeel survivor(nullptr);
  survivor.SetMaster(edit->PopupLookAndFeel());
  delete edit;
  EXPECT_EQ(survivor.GetMaster(), lxGetRootLookAndFeel());
  form->Free();
  PumpMessagesUntilIdle();
  lxEditorsFinalize();
}

// CM_HINTSHOW to the inner edit: shown (0) while the list is closed,
// refused (non-zero) while it is open, shown again after it closed.
TEST(DropDownPopupLookTest, TheInnerEditRefusesItsHintWhileThePopupIsOpen) {
  ComboForm fixture;
  fixture.edit->SetHint("Auswahl");
  fixture.edit->SetShowHint(true);
  ASSERT_NE(fixture.edit->InnerEdit(), nullptr);
  const HWND inner = fixture.edit->InnerEdit()->GetControl()->Handle();
  const auto hint_answer = [&] {
    TlxEditHintInfo info;
    info.CursorPos = TPoint(5, 5);
    return SendMessageW(inner, CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
  };
  EXPECT_EQ(hint_answer(), 0);
  fixture.Key(VK_F4);
  ASSERT_TRUE(fixture.Open());
  EXPECT_NE(hint_answer(), 0);
  fixture.Key(VK_ESCAPE);
  ASSERT_FALSE(fixture.Open());
  EXPECT_EQ(hint_answer(), 0);
}

}  // namespace drop_down_popup_look_test
