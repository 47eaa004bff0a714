/*
 * Drives real date editors on a shown form with typed text, keys, clicks and changes of focus, and
 * checks the date, the text and the popup after each step. A fixture object starts the modules,
 * sets locale and clock, shows two editors and focuses the first; its helpers pump messages after
 * acting, so that the checks see a settled state. Popup tests set a date, open the calendar, pick
 * or cancel in it, and then compare the editor's value. The second editor is there to take the
 * focus, which posts the typed text and switches to the unfocused display.
 */
#include "editors/kinds/dates/date_edit_win.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "editors/core/edit_repository.h"
#include "editors/core/edit_strings.h"
#include "editors/editors_module_win.h"
#include "editors/core/filter_edit_helper.h"
#include "editors/kinds/dates/month_list_win.h"
#include "editors/popups/popup_hooks_win.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/locale.h"
#include "platform/toolkit/form.h"
#include "ui/foundation/foundation_start_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace date_edit_win_test {

using test_support::PumpMessagesUntilIdle;

// The day number and the fraction of a day are summed as the editor itself stores them, so results
// can be compared directly; without a time the result is midnight.
TDateTime At(int y, int m, int d, int h = 0, int n = 0, int s = 0) {
  return EncodeDate(y, m, d) + EncodeTime(h, n, s, 0);
}

// A date editor on a form with a second control to leave it for.
class DateEditForm {
 public:
  // The members with initializers, declared at the end of the class, are set up before this body
  // runs, so modules, locale and clock are ready when the first editor is created.
  DateEditForm() {
    // Parks the mouse outside the form, which starts at 60, 60, so that the pointer does not hover
    // over a control or the popup.
    SetCursorPos(5, 5);
    form = new TForm(nullptr);
    form->SetBounds(60, 60, 460, 360);
    // Both editors are created with the form as their owner, and the destructor frees the form
    // alone.
    edit = new TlxDateEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 180, 24);
    other = new TlxDateEdit(form);
    other->SetParent(form);
    other->SetBounds(10, 60, 180, 24);
    form->Show();
    // Keys sent as system input go to the foreground window, so the form must be in front before a
    // test presses one.
    SetForegroundWindow(form->Handle());
    edit->SetFocus();
    PumpMessagesUntilIdle();
  }
  // The order matters: the editors go first, then the messages left over from them are handled,
  // and only then does the date module end.
  ~DateEditForm() {
    form->Free();
    PumpMessagesUntilIdle();
    lxDateEditModuleEnd();
  }
  DateEditForm(const DateEditForm&) = delete;
  DateEditForm& operator=(const DateEditForm&) = delete;

  // The library is started once for the whole test program and never
  // ended: its end is the process's end, after which it makes no shared
  // message window, timer window or mouse tracker again. A later test's
  // non-activating popup (the filter builder's in-place list) then had no
  // parent window and failed to open.
  static bool StartModules() {
    // The static makes the foundation start once per process, while the two calls after it run for
    // every fixture; the date module's start is matched by its end in the destructor.
    static const bool foundation_started = [] {
      lxStartFoundation();
      return true;
    }();
    lxEditorsInitialize();
    lxDateEditModuleStart();
    return foundation_started;
  }
  // The focus is on an edit inside the editor, not on the editor's own window, so the target for
  // text is asked of the system. It is whatever has the focus at that moment.
  HWND InnerWindow() const { return GetFocus(); }
  void Type(const std::string& text) {
    test_support::SendText(InnerWindow(), text);
    PumpMessagesUntilIdle();
  }
  // Unlike typed text, a key is not sent to a chosen window: with the popup open it reaches the
  // calendar, otherwise the editor.
  void Key(UINT key, bool shift = false) {
    test_support::InputKey(key, shift);
    PumpMessagesUntilIdle();
  }
  // Needs the focus in the editor, since Delete goes to the focused window.
  void ClearText() {
    edit->SelectAll();
    Key(VK_DELETE);
  }
  void Open() {
    edit->DropDown();
    PumpMessagesUntilIdle();
  }
  // Clicks the calendar's day cell of `day`, shown in the open popup.
  void ClickDay(TDateTime day) {
    // The calendar shows six weeks of seven days from its first visible date. A day 9 after that
    // date is at column 9 % 7 = 2 and row 9 / 7 = 1, both counted from 0.
    TlxDateEditCalendar* calendar = edit->Calendar();
    const int offset = static_cast<int>(day - calendar->GetFirstVisibleDate());
    // A failed ASSERT leaves only this helper, not the test that called it; the test goes on and
    // its own checks then fail as well.
    ASSERT_GE(offset, 0);
    ASSERT_LT(offset, 42);
    const TRect cell = calendar->CellRect(offset % 7, offset / 7);
    test_support::SendClick(calendar->Handle(), POINT{(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});
    PumpMessagesUntilIdle();
  }

  // The library's texts (the smart date words among them) are in place
  // before the German formats and masks are worked out.
  bool modules_started = StartModules();
  TScopedLocale german{"de-DE"};
  TScopedClock clock{At(2026, 12, 11, 9, 15, 30)};
  TForm* form;
  TlxDateEdit* edit;
  TlxDateEdit* other;
};

TEST(DateEditTest, IsRegisteredWithItsControlAndFilterHelper) {
  DateEditForm fixture;
  EXPECT_EQ(lxGetRegisteredEditProperties().FindByClassName("TlxDateEditProperties"), &TlxDateEditProperties::kClass);
  EXPECT_EQ(fixture.edit->GetProperties()->GetEditControlClass(), &TlxDateEdit::kClass);
  EXPECT_EQ(fixture.edit->GetProperties()->GetPopupWindowClass(), &TlxDateEditPopupWindow::kClass);
  TlxFilterEditHelperClass helper = lxGetFilterEditsController().FindHelperClass(&TlxDateEditProperties::kClass);
  // The helper is dereferenced in the next check, so a missing one has to stop the test here.
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(helper->GetValueEditorClass(), &TlxDateEdit::kClass);
  EXPECT_EQ(FindClass("TlxDateEdit"), &TlxDateEdit::kClass);

  const TlxDateEditProperties& properties = *fixture.edit->GetProperties();
  EXPECT_FALSE(properties.ImmediateDropDown());
  EXPECT_FALSE(properties.PopupSizeable());
  EXPECT_TRUE(properties.PostsValueAfterPopupClosed());
  EXPECT_FALSE(properties.PopupAdjustsToWorkArea());
  // A fresh editor holds no date, not the clock's day.
  EXPECT_EQ(fixture.edit->Date(), NullDate);
  EXPECT_EQ(fixture.edit->Text(), "");
}

TEST(DateEditTest, TypedDatesAreReadWithGermanFormatsAndShownAlsoWithTheirTime) {
  DateEditForm fixture;
  fixture.Type("3.3.2009");
  EXPECT_EQ(fixture.edit->Date(), At(2009, 3, 3)) << "while typed, Date reads the text";
  // Until this call the date is only text in the edit; validating it makes it the value.
  ASSERT_TRUE(fixture.edit->ValidateEdit(false));
  EXPECT_EQ(fixture.edit->Date(), At(2009, 3, 3));

  fixture.edit->SetDate(At(2009, 3, 3, 14, 5, 9));
  // A focused date-only editor hides the time, so the focus has to move away before the text can
  // show 14:05:09.
  fixture.other->SetFocus();
  PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.edit->Text(), "03.03.2009 14:05:09");
  fixture.edit->SetDate(At(2009, 3, 4));
  EXPECT_EQ(fixture.edit->Text(), "04.03.2009 14:05:09") << "a date-only editor keeps the time it was given";
  // From here on a date set without a time replaces the kept 14:05:09 with midnight instead of
  // taking it over.
  fixture.edit->GetProperties()->SetSaveTime(false);
  fixture.edit->SetDate(At(2009, 3, 3));
  EXPECT_EQ(fixture.edit->Text(), "03.03.2009") << "midnight shows the date alone";
  fixture.edit->GetProperties()->SetShowTime(false);
  fixture.edit->SetDate(At(2009, 3, 3, 14, 5, 9));
  EXPECT_EQ(fixture.edit->Text(), "03.03.2009");
  fixture.edit->Clear();
  EXPECT_TRUE(fixture.edit->EditValue().IsNull());
  EXPECT_EQ(fixture.edit->Text(), "");
}

TEST(DateEditTest, TheRegularExpressionRefusesWhatCannotBecomeADate) {
  DateEditForm fixture;
  ASSERT_EQ(fixture.edit->GetProperties()->InputKind(), ikRegExpr);
  // The x is dropped by itself and the typing goes on after it, so the text can be completed to
  // 12.3.1999 below.
  fixture.Type("1x2.");
  EXPECT_EQ(fixture.edit->Text(), "12.") << "a letter is no part of a date";
  fixture.Type("3.1999");
  ASSERT_TRUE(fixture.edit->ValidateEdit(false));
  EXPECT_EQ(fixture.edit->Date(), At(1999, 3, 12));
}

TEST(DateEditTest, DateOnErrorDecidesWhatGarbageBecomes) {
  // One row of the table: how garbage is treated, for which kind, whether validation passes, and
  // the date expected afterwards. With the clock at 9:15:30, "today" is midnight for the date kind
  // and the full moment for the date-and-time kind.
  struct Case {
    TDateOnError on_error;
    TlxCalendarKind kind;
    bool valid;
    TDateTime expected;
  };
  for (const Case& c :
       {Case{deToday, ckDate, true, At(2026, 12, 11)}, Case{deToday, ckDateTime, true, At(2026, 12, 11, 9, 15, 30)},
        Case{deNull, ckDate, true, NullDate}, Case{deNoChange, ckDate, false, At(2001, 2, 3)}}) {
    SCOPED_TRACE(testing::Message() << "DateOnError " << int(c.on_error) << " kind " << int(c.kind));
    DateEditForm fixture;
    TlxDateEditProperties* properties = fixture.edit->GetProperties();
    properties->SetKind(c.kind);
    // The default regular expression would stop the letters as they are typed, and validation
    // would never see the garbage.
    properties->SetInputKind(ikStandard);
    properties->SetDateOnError(c.on_error);
    // Keeps a saved time of day from being added to the expected dates.
    properties->SetSaveTime(false);
    fixture.edit->SetDate(At(2001, 2, 3));
    fixture.ClearText();
    fixture.Type("Quatsch");
    EXPECT_EQ(fixture.edit->ValidateEdit(false), c.valid);
    if (c.valid) {
      EXPECT_DOUBLE_EQ(fixture.edit->Date(), c.expected);
    } else {
      // Date reads the text while it is being edited, so after a refusal the kept value is taken
      // from EditValue.
      EXPECT_EQ(fixture.edit->EditValue().AsDateTime(), c.expected) << "the value stays";
    }
    if (c.on_error == deNull) {
      EXPECT_TRUE(fixture.edit->EditValue().IsNull());
    }
  }
}

TEST(DateEditTest, ClearingTheTextGivesNullAlsoWithAKeptTime) {
  DateEditForm fixture;
  fixture.edit->SetDate(At(2010, 5, 1, 10, 30));
  EXPECT_DOUBLE_EQ(fixture.edit->SavedTime(), EncodeTime(10, 30, 0, 0));
  fixture.ClearText();
  ASSERT_TRUE(fixture.edit->ValidateEdit(false));
  EXPECT_TRUE(fixture.edit->EditValue().IsNull()) << "no time of day on 30 December 1899";
  EXPECT_EQ(fixture.edit->Date(), NullDate);
}

TEST(DateEditTest, TheCalendarPicksADayAndADateOnlyEditorKeepsItsTime) {
  DateEditForm fixture;
  fixture.edit->SetDate(At(2010, 5, 1, 10, 30));
  fixture.Open();
  ASSERT_TRUE(fixture.edit->GetDroppedDown());
  TlxDateEditCalendar* calendar = fixture.edit->Calendar();
  ASSERT_NE(calendar, nullptr);
  EXPECT_EQ(calendar->Parent(), fixture.edit->PopupWindow());
  // The calendar's selection is the day alone, while PopupDate still carries the 10:30 that is to
  // be put back on the picked day.
  EXPECT_EQ(calendar->SelectDate(), At(2010, 5, 1)) << "the calendar opens on the value's day";
  EXPECT_EQ(fixture.edit->PopupDate(), At(2010, 5, 1, 10, 30));
  fixture.ClickDay(At(2010, 5, 2));
  EXPECT_FALSE(fixture.edit->GetDroppedDown());
  EXPECT_DOUBLE_EQ(fixture.edit->Date(), At(2010, 5, 2, 10, 30));
  // The time is kept but not shown, because the editor has the focus again after the popup closes.
  EXPECT_EQ(fixture.edit->Text(), "02.05.2010");

  fixture.other->SetFocus();
  PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.edit->Text(), "02.05.2010 10:30:00");
}

TEST(DateEditTest, KeysInTheCalendarMoveEnterPicksAndEscLeavesTheValue) {
  DateEditForm fixture;
  fixture.edit->SetDate(At(2026, 12, 24));
  fixture.Open();
  ASSERT_TRUE(fixture.edit->GetDroppedDown());
  // Right moves only the calendar's selection. Esc then closes the popup without handing that
  // selection to the editor.
  fixture.Key(VK_RIGHT);
  fixture.Key(VK_ESCAPE);
  EXPECT_FALSE(fixture.edit->GetDroppedDown());
  EXPECT_EQ(fixture.edit->Date(), At(2026, 12, 24));

  // The popup starts again from the editor's value, so a single Right gives the 25th; a selection
  // left over from the cancelled round would have led to the 26th.
  fixture.Open();
  ASSERT_TRUE(fixture.edit->GetDroppedDown());
  fixture.Key(VK_RIGHT);
  fixture.Key(VK_RETURN);
  EXPECT_FALSE(fixture.edit->GetDroppedDown());
  EXPECT_EQ(fixture.edit->Date(), At(2026, 12, 25));
}

TEST(DateEditTest, TheClearButtonEmptiesAndTodayTakesTheClock) {
  DateEditForm fixture;
  fixture.edit->SetDate(At(2010, 5, 1));
  fixture.Open();
  ASSERT_TRUE(fixture.edit->GetDroppedDown());
  TlxButton* clear = fixture.edit->Calendar()->Button(btnClear);
  // The button has to be shown before a click on it means anything.
  ASSERT_TRUE(clear->Visible());
  test_support::SendClick(clear->Handle(), POINT{clear->Width() / 2, clear->Height() / 2});
  PumpMessagesUntilIdle();
  EXPECT_FALSE(fixture.edit->GetDroppedDown());
  EXPECT_TRUE(fixture.edit->EditValue().IsNull());

  // This time the calendar opens on an editor without a value.
  fixture.Open();
  ASSERT_TRUE(fixture.edit->GetDroppedDown());
  TlxButton* today = fixture.edit->Calendar()->Button(btnToday);
  test_support::SendClick(today->Handle(), POINT{today->Width() / 2, today->Height() / 2});
  PumpMessagesUntilIdle();
  EXPECT_FALSE(fixture.edit->GetDroppedDown());
  // Today takes the clock's day without its 9:15:30.
  EXPECT_EQ(fixture.edit->Date(), At(2026, 12, 11));
}

TEST(DateEditTest, AMaskedDateTimeShowsZerosForTheTimeAndRefusesImpossibleHours) {
  DateEditForm fixture;
  TlxDateEditProperties* properties = fixture.edit->GetProperties();
  properties->SetKind(ckDateTime);
  ASSERT_EQ(properties->InputKind(), ikMask);
  // Leaving and re-entering makes the editor take up the focus under the new kind, so its empty
  // text is the mask's.
  fixture.other->SetFocus();
  fixture.edit->SetFocus();
  PumpMessagesUntilIdle();
  const std::string empty = fixture.edit->Text();
  EXPECT_NE(empty.find("00:00:00"), std::string::npos) << empty;

  // Starts at the first digit of the day. The ten digits fill day, month, year and hour, and the
  // mask's separators are stepped over without being typed.
  fixture.edit->SetSelStart(0);
  fixture.Type("0503200914");
  EXPECT_EQ(fixture.edit->Text().substr(0, 13), "05.03.2009 14") << fixture.edit->Text();
  // The hour is full; a 7 would make hour 74 at the first hour digit.
  const int32_t hour_start = static_cast<int32_t>(std::string("05.03.2009 ").size()) + 1;
  char16_t seven = u'7';
  EXPECT_FALSE(fixture.edit->IsCharAllowedAt(seven, hour_start));
  char16_t two = u'2';
  EXPECT_TRUE(fixture.edit->IsCharAllowedAt(two, hour_start));
  char16_t six = u'6';
  // Position 15 is the tens digit of the minutes: two hour digits and the colon come before it.
  EXPECT_FALSE(fixture.edit->IsCharAllowedAt(six, hour_start + 3)) << "minutes run to 59";
  // No day begins with 7, but the range check covers only the time part.
  EXPECT_TRUE(fixture.edit->IsCharAllowedAt(seven, 1)) << "the date part is the mask's";
  ASSERT_TRUE(fixture.edit->ValidateEdit(false));
  // Minutes and seconds were never typed and count as the zeros shown.
  EXPECT_DOUBLE_EQ(fixture.edit->Date(), At(2009, 3, 5, 14));
}

TEST(DateEditTest, ADateTimeEditorKeepsTheTimeOfDayWhenADayIsPicked) {
  DateEditForm fixture;
  fixture.edit->GetProperties()->SetKind(ckDateTime);
  fixture.edit->SetDate(At(2010, 5, 1, 10, 30));
  fixture.Open();
  ASSERT_TRUE(fixture.edit->GetDroppedDown());
  // The date-and-time kind offers Now in place of Today.
  EXPECT_EQ(fixture.edit->Calendar()->DateButtons(), lxDateButton(btnClear) | lxDateButton(btnNow));
  fixture.ClickDay(At(2010, 5, 7));
  EXPECT_FALSE(fixture.edit->GetDroppedDown());
  EXPECT_DOUBLE_EQ(fixture.edit->Date(), At(2010, 5, 7, 10, 30));
}

TEST(DateEditTest, EscOnACalendarButtonClosesThePopupThroughTheCalendar) {
  DateEditForm fixture;
  fixture.edit->SetDate(At(2010, 5, 1));
  fixture.Open();
  ASSERT_TRUE(fixture.edit->GetDroppedDown());
  auto* popup = static_cast<TlxDateEditPopupWindow*>(fixture.edit->PopupWindow());
  // F4 is forwarded without Alt and Down with Alt; the opposite combinations are not.
  EXPECT_TRUE(popup->ForwardsKeyToCalendar(VK_F4, TShiftState()));
  EXPECT_FALSE(popup->ForwardsKeyToCalendar(VK_F4, TShiftState{ssAlt}));
  EXPECT_TRUE(popup->ForwardsKeyToCalendar(VK_DOWN, TShiftState{ssAlt}));
  EXPECT_FALSE(popup->ForwardsKeyToCalendar(VK_DOWN, TShiftState()));
  EXPECT_FALSE(popup->ForwardsKeyToCalendar(VK_ESCAPE, TShiftState())) << "the calendar itself has the focus";
  TlxButton* today = fixture.edit->Calendar()->Button(btnToday);
  today->SetFocus();
  PumpMessagesUntilIdle();
  ASSERT_EQ(popup->ActiveControl(), today);
  // Esc depends on the focus: it is forwarded once a button has taken the focus from the calendar,
  // as otherwise the key would end at the button.
  EXPECT_TRUE(popup->ForwardsKeyToCalendar(VK_ESCAPE, TShiftState()));
  fixture.Key(VK_ESCAPE);
  EXPECT_FALSE(fixture.edit->GetDroppedDown());
  EXPECT_EQ(fixture.edit->Date(), At(2010, 5, 1)) << "Esc takes nothing";
}

TEST(DateEditTest, LeavingTheEditorPostsTheTypedDate) {
  DateEditForm fixture;
  int changes = 0;
  fixture.edit->GetProperties()->OnEditValueChanged = [&changes](TObject*) { ++changes; };
  fixture.Type("24.12.2026");
  fixture.other->SetFocus();
  PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.edit->EditValue().AsDateTime(), At(2026, 12, 24));
  EXPECT_EQ(fixture.edit->Text(), "24.12.2026");
  // Only a lower limit is checked, since the number of notifications is not what matters here.
  EXPECT_GE(changes, 1);
  // The handler refers to a local counter that is destroyed before the fixture, so it is taken off
  // before the editor goes away.
  fixture.edit->GetProperties()->OnEditValueChanged = nullptr;
}

TEST(DateEditTest, BoundsCorrectTheDateAndAMissingMinimumLeavesOnlyTheMaximum) {
  DateEditForm fixture;
  TlxDateEditProperties* properties = fixture.edit->GetProperties();
  properties->SetMaxDate(At(2020, 1, 1));
  EXPECT_FALSE(properties->IsValueBoundSet(0));
  EXPECT_TRUE(properties->IsValueBoundSet(1));
  fixture.edit->SetDate(At(2025, 6, 1));
  // Brings a date above the maximum down to it: 1 June 2025 becomes 1 January 2020.
  fixture.edit->ApplyValueBounds();
  EXPECT_EQ(fixture.edit->Date(), At(2020, 1, 1));
  // Nothing holds this date up, because no minimum is set.
  fixture.edit->SetDate(At(1900, 6, 1));
  fixture.edit->ApplyValueBounds();
  EXPECT_EQ(fixture.edit->Date(), At(1900, 6, 1));
}

// The editor's YearsInMonthList reaches its calendar, whose month list opens
// by a press on the month caption: with the default settings in the form
// with months and years, without the setting (year arrows shown) in the
// month-only form.
TEST(DateEditTest, TheMonthListOpensInTheFormYearsInMonthListGives) {
  for (bool years_in_month_list : {true, false}) {
    SCOPED_TRACE(years_in_month_list);
    DateEditForm fixture;
    ASSERT_TRUE(fixture.edit->GetProperties()->YearsInMonthList()) << "the default";
    ASSERT_TRUE(fixture.edit->GetProperties()->ArrowsForYear()) << "the default";
    fixture.edit->GetProperties()->SetYearsInMonthList(years_in_month_list);
    fixture.edit->SetDate(At(2026, 12, 24));
    fixture.Open();
    ASSERT_TRUE(fixture.edit->GetDroppedDown());
    TlxDateEditCalendar* calendar = fixture.edit->Calendar();
    EXPECT_EQ(calendar->YearsInMonthList(), years_in_month_list);
    const TRect caption = calendar->MonthCaptionRect();
    POINT press{(caption.Left + caption.Right) / 2, (caption.Top + caption.Bottom) / 2};
    // Mouse input is given in screen coordinates, while the caption's rectangle is relative to the
    // calendar.
    ClientToScreen(calendar->Handle(), &press);
    // The button stays down while the list is checked, since the list opens on the press and a
    // release can already act on it.
    test_support::InputMouseAt(press, MOUSEEVENTF_LEFTDOWN);
    PumpMessagesUntilIdle();
    TlxMonthListBox& list = calendar->MonthListBox();
    ASSERT_TRUE(lxIsShownPopup(&list));
    EXPECT_EQ(list.MonthAndYearForm(), years_in_month_list);
    EXPECT_EQ(list.Model().ItemCount(), years_in_month_list ? 7 : 12);
    test_support::InputMouseAt(press, MOUSEEVENTF_LEFTUP);
    PumpMessagesUntilIdle();
    // The list may or may not still be shown after the release, so it is closed only if needed,
    // before the fixture takes the form down.
    if (lxIsShownPopup(&list))
      list.ClosePopup();
    PumpMessagesUntilIdle();
  }
}

}  // namespace date_edit_win_test
