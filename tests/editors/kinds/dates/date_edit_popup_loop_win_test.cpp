// The date editor's calendar popup as a program runs it: real keys by
// SendInput, the messages taken by the application's own loop (where a key
// the focused control does not claim is a dialog key of its form). Right
// moves the day and Enter picks it; after the popup the editor holds the
// focus and every answer about the focus agrees with the system's.
#include <windows.h>

#include <gtest/gtest.h>

#include "editors/editors_module_win.h"
#include "editors/kinds/dates/date_edit_win.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/locale.h"
#include "platform/toolkit/form.h"
#include "tests/platform/toolkit/form_fixture.h"
#include "tests/support/input.h"
#include "ui/foundation/foundation_start_win.h"

namespace date_edit_popup_loop_win_test {

using form_fixture::Pump;

TEST(DateEditPopupLoopTest, RightAndEnterInTheCalendarPickTheNextDay) {
  static const bool foundation_started = [] {
    lxStartFoundation();
    return true;
  }();
  ASSERT_TRUE(foundation_started);
  lxEditorsInitialize();
  lxDateEditModuleStart();
  {
    const TScopedLocale german("de-DE");
    const TScopedClock clock(EncodeDate(2026, 12, 11));
    form_fixture::FormPtr<TForm> form = form_fixture::MakeForm(400, 300);
    auto* edit = new TlxDateEdit(form.get());
    edit->SetParent(form.get());
    edit->SetBounds(10, 10, 180, 24);
    form_fixture::ShowAndSettle(*form);
    SetForegroundWindow(form->Handle());
    edit->SetFocus();
    edit->SetDate(EncodeDate(2026, 12, 24));
    Pump();

    test_support::InputAltKey(VK_DOWN);
    Pump();
    ASSERT_TRUE(edit->GetDroppedDown());
    test_support::InputKey(VK_RIGHT);
    Pump();
    EXPECT_EQ(edit->Calendar()->SelectDate(), EncodeDate(2026, 12, 25)) << "Right reached the calendar";
    test_support::InputKey(VK_RETURN);
    Pump();
    EXPECT_FALSE(edit->GetDroppedDown());
    EXPECT_EQ(edit->Date(), EncodeDate(2026, 12, 25));

    // The popup's close tells the editor of the focus it got back; the
    // focus itself is on the editor's inner edit.
    const HWND focus = GetFocus();
    EXPECT_TRUE(edit->IsFocusWithin());
    EXPECT_EQ(edit->Focused(), focus == edit->Handle());
    EXPECT_EQ(form->ActiveControl() != nullptr ? form->ActiveControl()->Handle() : nullptr, focus);
  }
  lxDateEditModuleEnd();
}

}  // namespace date_edit_popup_loop_win_test
