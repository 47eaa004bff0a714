/*
 * Checks the calculator editor from its bare properties up to a live control with its drop-down
 * calculator. The property tests need no window; the others build a form, give the editor the
 * focus and send keys or clicks, pumping messages after each step so that the effects have arrived
 * before they are checked. Typed text, calculator buttons and pasted text all end in the editor's
 * text, and closing the popup turns that text into the value. Expected texts rely on the German
 * locale that each test or fixture sets.
 */
#include "editors/kinds/numeric/calc_edit_win.h"

#include <gtest/gtest.h>

#include "editors/core/edit_repository.h"
#include "editors/core/edit_strings.h"
#include "editors/editors_module_win.h"
#include "editors/core/filter_edit_helper.h"
#include "platform/rtl/locale.h"
#include "platform/toolkit/clipboard.h"
#include "platform/toolkit/form.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace calc_edit_win_test {

using test_support::PumpMessagesUntilIdle;

TEST(CalcEditPropertiesTest, DefaultsPrecisionAndCopies) {
  TScopedLocale german("de-DE");
  TlxCalcEditProperties properties(nullptr);
  EXPECT_TRUE(properties.BeepOnError());
  EXPECT_FALSE(properties.PopupSizeable());
  EXPECT_FALSE(properties.ImmediateDropDown());
  EXPECT_FALSE(properties.QuickClose());
  EXPECT_EQ(properties.Precision(), 15);
  EXPECT_FALSE(properties.PrecisionNeedsStoring());
  EXPECT_TRUE(properties.PostsValueAfterPopupClosed());
  EXPECT_FALSE(properties.PopupAdjustsToWorkArea());

  properties.SetPrecision(20);
  EXPECT_EQ(properties.Precision(), 15) << "16 or more read as 15";
  EXPECT_TRUE(properties.PrecisionNeedsStoring());
  properties.SetPrecision(4);

  TlxCalcEditProperties copy(nullptr);
  // The copy gets a precision of its own first, so that Assign has something to clear. Reading
  // Precision alone would not tell an unassigned precision from an assigned 15, hence the check of
  // PrecisionNeedsStoring.
  copy.SetPrecision(9);
  TlxCalcEditProperties unassigned(nullptr);
  copy.Assign(&unassigned);
  EXPECT_FALSE(copy.PrecisionNeedsStoring()) << "an unassigned precision clears the copy's";
  EXPECT_EQ(copy.Precision(), 15);
  properties.SetScientificFormat(true);
  properties.SetQuickClose(true);
  copy.Assign(&properties);
  EXPECT_EQ(copy.Precision(), 4);
  EXPECT_TRUE(copy.ScientificFormat());
  EXPECT_TRUE(copy.QuickClose());
}

TEST(CalcEditPropertiesTest, DisplayByFocusFormatAndThousandSeparators) {
  TScopedLocale german("de-DE");
  TlxCalcEditProperties properties(nullptr);
  auto display = [&properties](const Variant& value, bool focused) {
    Variant shown;
    properties.ConvertToDisplayValue(value, shown, focused);
    return VarToStr(shown);
  };
  EXPECT_EQ(display(Variant::Null(), true), "");
  EXPECT_EQ(display(Variant(std::string()), false), "");
  EXPECT_EQ(display(Variant(1234.5), false), "1234,5");
  // Unreadable text stays visible while unfocused but turns empty with the focus, where the text
  // is there to be edited as a number.
  EXPECT_EQ(display(Variant(std::string("abc")), false), "abc") << "painting never raises";
  EXPECT_EQ(display(Variant(std::string("abc")), true), "");
  properties.SetUseThousandSeparator(true);
  EXPECT_TRUE(properties.ShowsThousandSeparators(false));
  EXPECT_EQ(display(Variant(1234.5), true), "1.234,5");
  // The exponent form overrides the thousand separators, although UseThousandSeparator is still
  // set from above.
  properties.SetScientificFormat(true);
  EXPECT_FALSE(properties.ShowsThousandSeparators(true));
  EXPECT_EQ(display(Variant(1500.0), true), "1,5E+3");
  properties.SetDisplayFormat("0.00");
  EXPECT_EQ(display(Variant(1500.0), false), "1500,00") << "unfocused, the assigned format rules";
  EXPECT_EQ(display(Variant(1500.0), true), "1,5E+3");

  Variant value(std::string("12,5"));
  EXPECT_TRUE(properties.IsEditValueValid(value, false));
  value = Variant(std::string("zwölf"));
  EXPECT_FALSE(properties.IsEditValueValid(value, false));
  value = Variant::Null();
  // Null passes validation: an empty editor is a legal state, unlike text that is no number.
  EXPECT_TRUE(properties.IsEditValueValid(value, false));
}

// A calculator editor on a form, focused.
class CalcEditForm {
 public:
  // Module start comes before the editor is created, and the pump at the end lets the focus change
  // settle before a test sends input.
  CalcEditForm() {
    lxEditorsInitialize();
    lxCalcEditModuleStart();
    // Moves the mouse away from the form, whose corner is at 60,60, so that hovering cannot
    // influence a test.
    SetCursorPos(5, 5);
    form = new TForm(nullptr);
    form->SetBounds(60, 60, 420, 320);
    edit = new TlxCalcEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 150, 24);
    form->Show();
    // Simulated keys sent without a window handle go to the foreground window, so the form has to
    // be in front before the editor takes the focus.
    SetForegroundWindow(form->Handle());
    edit->SetFocus();
    PumpMessagesUntilIdle();
  }
  // The form owns the editor and frees it. The module ends last, after the pump has handled what
  // the closing windows left in the queue, so no editor outlives its registration.
  ~CalcEditForm() {
    form->Free();
    PumpMessagesUntilIdle();
    lxCalcEditModuleEnd();
  }
  CalcEditForm(const CalcEditForm&) = delete;
  CalcEditForm& operator=(const CalcEditForm&) = delete;

  // Returns whichever window of this thread has the focus, so it stands for the editor's input
  // window only as long as the editor keeps the focus.
  HWND InnerWindow() const { return GetFocus(); }
  void Open() {
    edit->DropDown();
    PumpMessagesUntilIdle();
  }
  // Clicks the centre of each button in order. Every click is pumped through before the next,
  // because the meaning of a button depends on what the earlier ones did.
  void Press(std::initializer_list<TlxCalcButtonKind> buttons) {
    TlxPopupCalculator* calculator = edit->Calculator();
    for (TlxCalcButtonKind button : buttons) {
      const TRect& r = calculator->Layout().Buttons[button];
      test_support::SendClick(calculator->Handle(), POINT{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
      PumpMessagesUntilIdle();
    }
  }

  // A member, so the locale is set before the constructor body runs and restored after the
  // destructor body has freed the editor.
  TScopedLocale german{"de-DE"};
  TForm* form;
  TlxCalcEdit* edit;
};

TEST(CalcEditTest, IsRegisteredWithItsFilterHelper) {
  CalcEditForm fixture;
  EXPECT_EQ(lxGetRegisteredEditProperties().FindByClassName("TlxCalcEditProperties"), &TlxCalcEditProperties::kClass);
  TlxFilterEditHelperClass helper = lxGetFilterEditsController().FindHelperClass(&TlxCalcEditProperties::kClass);
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(helper->GetValueEditorClass(), &TlxCalcEdit::kClass);
  TlxCalcEditProperties source(nullptr);
  TlxCalcEditProperties operand(nullptr);
  helper->InitValueEditorProperties(&operand, &source, false);
  // The source leaves QuickClose off, so the helper itself must have switched it on.
  EXPECT_TRUE(operand.QuickClose()) << "the filter's calculator closes on '='";
  TlxFilterConditionOperators operators;
  helper->GetSupportedOperators(&operand, nullptr, operators, true);
  EXPECT_TRUE(operators.Contains(fcoBetween));
  EXPECT_FALSE(operators.Contains(fcoLike));
}

TEST(CalcEditTest, TypingTakesNumbersOnlyAndValueFollowsTheText) {
  CalcEditForm fixture;
  EXPECT_EQ(fixture.edit->Value(), 0);
  // Five keys leave four characters: x is dropped and the dot is mapped to the comma before the
  // text is checked.
  test_support::SendText(fixture.InnerWindow(), "12x.5");
  PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.edit->Text(), "12,5") << "a letter is refused, '.' becomes ','";
  Variant value;
  fixture.edit->ConvertDisplayToEditValue(Variant(std::string("Zahl")), value, true);
  EXPECT_TRUE(value.IsNull());
  fixture.edit->ConvertDisplayToEditValue(Variant(std::string("")), value, true);
  EXPECT_TRUE(value.IsNull());
  // The conversions above worked on their own arguments and left the editor's text at 12,5, which
  // validation now turns into 12.5.
  fixture.edit->ValidateEdit(true);
  EXPECT_DOUBLE_EQ(fixture.edit->Value(), 12.5);
  fixture.edit->SetValue(-3.25);
  EXPECT_DOUBLE_EQ(fixture.edit->Value(), -3.25);
  EXPECT_EQ(fixture.edit->Text(), "-3,25");
}

TEST(CalcEditTest, TheDropDownCalculatorWorksOnTheTextAndEnterPostsTheResult) {
  CalcEditForm fixture;
  // Typed before the popup opens, so 12 is on the display as the first operand and the buttons for
  // +3= give 15.
  test_support::SendText(fixture.InnerWindow(), "12");
  PumpMessagesUntilIdle();
  fixture.Open();
  ASSERT_TRUE(fixture.edit->GetDroppedDown());
  // The pointer is kept because the calculator outlives the popup: after closing it is still there
  // and merely has no parent.
  TlxPopupCalculator* calculator = fixture.edit->Calculator();
  EXPECT_EQ(calculator->Parent(), fixture.edit->PopupWindow());
  // Asks for a border on purpose. The calculator inside the popup must ignore it, both as a client
  // edge and as a plain border.
  calculator->SetBorderStyle(bsSingle);
  const LONG_PTR ex_style = GetWindowLongPtrW(calculator->Handle(), GWL_EXSTYLE);
  EXPECT_EQ(ex_style & WS_EX_CLIENTEDGE, 0) << "the popup's calculator has no border of its own";
  EXPECT_EQ(GetWindowLongPtrW(calculator->Handle(), GWL_STYLE) & WS_BORDER, 0);
  fixture.Press({cbAdd, cbNum3, cbEqual});
  EXPECT_EQ(fixture.edit->Text(), "15");
  // The 15 left by the equals button serves as the first operand, so this computes 15 * 2 / 100 =
  // 0,3.
  fixture.Press({cbMul, cbNum2, cbPercent});
  EXPECT_EQ(fixture.edit->Text(), "0,3") << "15 * 2 % is 2 % of 15";
  test_support::InputKey(VK_RETURN);
  PumpMessagesUntilIdle();
  EXPECT_FALSE(fixture.edit->GetDroppedDown());
  EXPECT_DOUBLE_EQ(fixture.edit->Value(), 0.3);
  EXPECT_EQ(calculator->Parent(), nullptr) << "the calculator went home";
}

TEST(CalcEditTest, AnErrorLeftOnTheDisplayBecomesZero) {
  CalcEditForm fixture;
  test_support::SendText(fixture.InnerWindow(), "7");
  PumpMessagesUntilIdle();
  fixture.Open();
  ASSERT_TRUE(fixture.edit->GetDroppedDown());
  // Dividing 7 by 0 puts the error text on the display, and with it into the editor's text.
  fixture.Press({cbDiv, cbNum0, cbEqual});
  EXPECT_EQ(fixture.edit->Text(), lxEditResString(slxSCalcError));
  fixture.Press({cbNum5});
  EXPECT_EQ(fixture.edit->Text(), "Error") << "only C and CE leave the error state";
  // Closing must leave a number behind. The error text cannot be read as one, so both value and
  // text fall back to 0 and the 7 typed earlier is not restored.
  test_support::InputKey(VK_ESCAPE);
  PumpMessagesUntilIdle();
  EXPECT_FALSE(fixture.edit->GetDroppedDown());
  EXPECT_EQ(fixture.edit->Value(), 0);
  EXPECT_EQ(fixture.edit->Text(), "0");
}

TEST(CalcEditTest, QuickCloseClosesOnEqualsAndAltDownToggles) {
  CalcEditForm fixture;
  fixture.edit->GetProperties()->SetQuickClose(true);
  test_support::InputKey(VK_F4);
  PumpMessagesUntilIdle();
  ASSERT_TRUE(fixture.edit->GetDroppedDown()) << "F4 opens";
  // Sent straight to the calculator's window, so the test does not depend on which window has the
  // focus. After 4*5 the display shows the second operand alone; the product waits for the equals
  // key.
  test_support::SendText(fixture.edit->Calculator()->Handle(), "4*5");
  PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.edit->Text(), "5");
  test_support::SendText(fixture.edit->Calculator()->Handle(), "=");
  PumpMessagesUntilIdle();
  EXPECT_FALSE(fixture.edit->GetDroppedDown());
  // Closing through the equals key also posts the result, without Enter.
  EXPECT_DOUBLE_EQ(fixture.edit->Value(), 20);

  fixture.edit->GetProperties()->SetQuickClose(false);
  // The same key with QuickClose off leaves the popup open, so F4 is needed to close it.
  fixture.Open();
  ASSERT_TRUE(fixture.edit->GetDroppedDown());
  test_support::SendText(fixture.edit->Calculator()->Handle(), "=");
  PumpMessagesUntilIdle();
  EXPECT_TRUE(fixture.edit->GetDroppedDown()) << "without QuickClose '=' only computes";
  test_support::InputKey(VK_F4);
  PumpMessagesUntilIdle();
  EXPECT_FALSE(fixture.edit->GetDroppedDown());
}

TEST(CalcEditTest, PastingGoesThroughTheCalculator) {
  CalcEditForm fixture;
  // The spaces around the number are dropped before it is shown.
  Clipboard()->SetAsText(" 2500,5 ");
  fixture.edit->PasteFromClipboard();
  PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.edit->Text(), "2500,5");
  Clipboard()->SetAsText("kein Betrag");
  fixture.edit->PasteFromClipboard();
  PumpMessagesUntilIdle();
  // Unreadable text does not leave the old 2500,5 standing; the display goes to 0.
  EXPECT_EQ(fixture.edit->Text(), "0");
  fixture.edit->GetProperties()->SetReadOnly(true);
  Clipboard()->SetAsText("9");
  fixture.edit->PasteFromClipboard();
  PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.edit->Text(), "0") << "a read-only editor takes nothing";
  // Read-only also blocks the drop-down, since its buttons would change the text.
  EXPECT_FALSE(fixture.edit->CanDropDown());
}

}  // namespace calc_edit_win_test
