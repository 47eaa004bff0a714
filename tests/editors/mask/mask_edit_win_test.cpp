// The mask editor on a real form with the system EDIT inside: a German date
// typed through the regular-expression date mask (refused characters,
// forced separators, Backspace and Left over them, validation), the
// standard mask's blanks and block caret, completion and MaxLength while
// unmasked, property changes, and a stored mask that does not compile.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/dates/format_controller.h"
#include "editors/edit_repository_items.h"
#include "editors/core/filter_edit_helper.h"
#include "editors/mask/mask_edit_win.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/clipboard.h"
#include "ui/foundation/base/library_strings.h"
#include "tests/editors/core/application_loop_win.h"
#include "tests/editors/edit_control_test_support_win.h"
#include "tests/editors/handle_count_fixture_win.h"
#include "tests/support/gui_objects.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace mask_edit_test {

using edit_test::EditForm;

// Answers the window of the system EDIT, where typing and caret keys must go; edit->Handle() is
// the outer control. The chain is dereferenced unchecked, so the inner editor must exist by then,
// and the tests here focus the edit first.
HWND InnerWindow(TlxCustomTextEdit* edit) { return edit->GetInnerTextEdit()->GetControl()->Handle(); }

// Sends characters rather than key strokes, so "\b" is Backspace. Pumping until idle lets whatever
// the characters post be handled before the caller checks the text.
void Type(TlxCustomTextEdit* edit, const std::string& text) {
  test_support::SendText(InnerWindow(edit), text);
  test_support::PumpMessagesUntilIdle();
}

// For keys that bring no character, such as Left, Home and End. Like Type, it addresses the inner
// window directly and returns with the queue drained.
void Key(TlxCustomTextEdit* edit, UINT key, bool shift = false, bool control = false) {
  test_support::SendKey(InnerWindow(edit), key, shift, control);
  test_support::PumpMessagesUntilIdle();
}

// The error text validation raises; empty when the text passes.
std::string ValidationError(TlxCustomEdit* edit) {
  // Only the validation exception is turned into text; any other exception escapes and fails the
  // test, so it cannot pass for a refusal.
  try {
    edit->ValidateEdit(true);
  } catch (const ElxEditValidationError& error) {
    return error.Message();
  }
  return std::string();
}

// Asks the given window itself, so the control's own answer to the get-text message is read, not
// its stored text. The buffer is zeroed, so a failed call gives an empty string, and more than 255
// characters are cut.
std::string WindowText(HWND window) {
  wchar_t buffer[256] = {};
  GetWindowTextW(window, buffer, 256);
  return Utf16ToUtf8(reinterpret_cast<const char16_t*>(buffer));
}

using MaskEditTest = edit_test::HandleCountTest<TlxMaskEdit>;

// A mask edit with the German regular-expression date mask, focused and empty.
struct GermanDateEdit {
  // The body runs after all members are built, so the mask is requested with the texts registered
  // and the German locale active. The kind goes before the mask because a kind change from
  // standard to regular expression empties the mask.
  GermanDateEdit() {
    TlxMaskEditProperties* properties = fixture.edit->GetProperties();
    properties->SetMaskKind(emkRegExprEx);
    properties->SetEditMask(lxGetFormatController().DateRegExprMask());
    fixture.FocusEdit();
  }
  TlxMaskEdit* edit() const { return fixture.edit; }

  // The library's texts (the date words of the mask) as the core module
  // registers them at start, then the German locale the mask is made for.
  struct LibraryStrings {
    LibraryStrings() { lxRegisterLibraryStrings(); }
    ~LibraryStrings() { lxUnregisterLibraryStrings(); }
  };
  // Members are built in this order and destroyed in reverse: the locale is restored first, then
  // the texts are unregistered, and the form goes last.
  EditForm<TlxMaskEdit> fixture;
  LibraryStrings strings;
  TScopedLocale locale{"de-DE"};
};

// --- the regular-expression date mask ---------------------------------------------------

TEST_F(MaskEditTest, AGermanDateTypesItsSeparatorsAndRefusesOtherCharacters) {
  GermanDateEdit date;
  TlxMaskEdit* edit = date.edit();
  ASSERT_TRUE(edit->IsMasked());
  Type(edit, "24");
  EXPECT_EQ(edit->ShownText(), "24.") << "a day of two digits forces the separator";
  Type(edit, "x");
  EXPECT_EQ(edit->ShownText(), "24.");
  EXPECT_EQ(edit->BeepCount(), 0) << "BeepOnError is off by default";
  edit->GetProperties()->SetBeepOnError(true);
  Type(edit, "?");
  EXPECT_EQ(edit->ShownText(), "24.");
  EXPECT_EQ(edit->BeepCount(), 1);
  // Traced: 1 and 2 complete the month, which forces the second separator, and 2026 follows it.
  // The ten characters put the caret at 10.
  Type(edit, "122026");
  EXPECT_EQ(edit->ShownText(), "24.12.2026");
  EXPECT_EQ(edit->GetSelStart(), 10);
  Type(edit, "7");
  EXPECT_EQ(edit->ShownText(), "24.12.2026") << "the year is complete";
}

TEST_F(MaskEditTest, BackspaceTakesAForcedSeparatorAlongWithItsDigit) {
  GermanDateEdit date;
  TlxMaskEdit* edit = date.edit();
  Type(edit, "2412");
  ASSERT_EQ(edit->ShownText(), "24.12.");
  // From "24.12." one Backspace removes the final separator and the 2 before it. Removing the
  // separator alone would achieve nothing, as the mask would force it again.
  Type(edit, "\b");
  EXPECT_EQ(edit->ShownText(), "24.1");
  // The first Backspace takes the 1 and leaves "24."; the second takes the separator together with
  // the 4.
  Type(edit, "\b\b");
  EXPECT_EQ(edit->ShownText(), "2");
  Type(edit, "4");
  EXPECT_EQ(edit->ShownText(), "24.");
}

TEST_F(MaskEditTest, LeftStepsOverAForcedSeparatorAndTypingThereKeepsTheTail) {
  GermanDateEdit date;
  TlxMaskEdit* edit = date.edit();
  Type(edit, "2412");
  ASSERT_EQ(edit->ShownText(), "24.12.");
  // The caret stands at 6, behind the last separator. Left passes that separator and the digit 2
  // in one step, so it lands on 4, not 5.
  Key(edit, VK_LEFT);
  EXPECT_EQ(edit->GetSelStart(), 4) << "between 1 and 2, the separator is passed over";
  Key(edit, VK_HOME);
  EXPECT_EQ(edit->GetSelStart(), 0);
  Key(edit, VK_END);
  EXPECT_EQ(edit->GetSelStart(), 6);
  Type(edit, "2026");
  EXPECT_EQ(edit->ShownText(), "24.12.2026");
}

TEST_F(MaskEditTest, ValidationNeedsTheWholeDate) {
  GermanDateEdit date;
  TlxMaskEdit* edit = date.edit();
  Type(edit, "2412");
  // "24.12." is a correct beginning of a date, which is enough for typing but not for validation.
  EXPECT_EQ(ValidationError(edit), "The edit value is invalid");
  EXPECT_EQ(edit->ShownText(), "24.12.") << "the refused text stays";
  EXPECT_EQ(edit->GetSelLength(), 6) << "and is selected";
  // The failed validation left all six characters selected, so typing at once would replace them;
  // End drops the selection and puts the caret behind the text.
  Key(edit, VK_END);
  Type(edit, "2026");
  EXPECT_EQ(ValidationError(edit), "");
  EXPECT_EQ(VarToStr(edit->EditValue()), "24.12.2026");
}

TEST_F(MaskEditTest, RealKeyStrokesGoThroughTheMode) {
  GermanDateEdit date;
  TlxMaskEdit* edit = date.edit();
  // InputKey names no window, so the strokes depend on the focus that GermanDateEdit has set.
  // Digit and letter keys have the codes of their capital characters; Q is refused in the middle
  // and the rest gives "31.01.".
  for (UINT key : {'3', '1', 'Q', '0', '1'})
    test_support::InputKey(key);
  application_loop::PumpUntilIdle();
  EXPECT_EQ(edit->ShownText(), "31.01.");
  test_support::InputKey(VK_BACK);
  application_loop::PumpUntilIdle();
  EXPECT_EQ(edit->ShownText(), "31.0");
}

// --- the standard mask --------------------------------------------------------------------------

TEST_F(MaskEditTest, AStandardMaskShowsBlanksAndAnswersTheWindowTextWithoutThem) {
  EditForm<TlxMaskEdit> fixture;
  TlxMaskEdit* edit = fixture.edit;
  // The parts of a standard mask are the pattern, a flag for keeping literals in the value, and
  // the blank character. The flag 0 here is why the window text is later "1234" and not "12/34".
  edit->GetProperties()->SetEditMask("00/00;0;_");
  fixture.FocusEdit();
  EXPECT_EQ(edit->ShownText(), "__/__");
  Key(edit, VK_HOME);
  EXPECT_EQ(edit->GetSelLength(), 1) << "the block caret";
  // 1 fills the first position, a is refused, 2 fills the second, and the caret passes the literal
  // so that 3 lands behind it. One blank remains, which fails the validation below.
  Type(edit, "1a23");
  EXPECT_EQ(edit->ShownText(), "12/3_");
  EXPECT_EQ(ValidationError(edit), "The edit value is invalid");
  EXPECT_EQ(edit->ShownText(), "12/3_") << "the refused text stays";
  // An empty selection at position 4, the remaining blank, is widened to one character, so the
  // next digit overwrites the blank.
  edit->SetSelectionRange(4, 0);
  EXPECT_EQ(edit->GetSelLength(), 1) << "the block caret again";
  Type(edit, "4");
  EXPECT_EQ(edit->ShownText(), "12/34");
  EXPECT_EQ(WindowText(edit->Handle()), "1234") << "the get-text message answers the value text";
  EXPECT_EQ(ValidationError(edit), "");
}

TEST_F(MaskEditTest, ShiftDeleteWithoutASelectionIsABackspace) {
  EditForm<TlxMaskEdit> fixture;
  TlxMaskEdit* edit = fixture.edit;
  edit->GetProperties()->SetMaskKind(emkRegExpr);
  edit->GetProperties()->SetEditMask("\\d+");
  fixture.FocusEdit();
  Type(edit, "123");
  // The caret is at the end, where a plain Delete has nothing to remove; losing the 3 proves that
  // Shift+Delete worked to the left.
  edit->SetSelectionRange(3, 0);
  test_support::InputKey(VK_DELETE, true);
  application_loop::PumpUntilIdle();
  EXPECT_EQ(edit->ShownText(), "12");
  // Left moves between 1 and 2, and Delete without Shift removes the character to the right, the
  // 2.
  test_support::InputKey(VK_LEFT);
  test_support::InputKey(VK_DELETE);
  application_loop::PumpUntilIdle();
  EXPECT_EQ(edit->ShownText(), "1");
  // With a selection, Shift+Delete takes the other path: the text is removed and also put on the
  // clipboard.
  edit->SelectAll();
  test_support::InputKey(VK_DELETE, true);
  application_loop::PumpUntilIdle();
  EXPECT_EQ(edit->ShownText(), "") << "with a selection it cuts";
  EXPECT_EQ(Clipboard()->AsText(), "1");
}

// --- unmasked: the text editor's behaviour ----------------------------------------------------

TEST_F(MaskEditTest, WithoutAMaskTypingCompletesFromTheItems) {
  EditForm<TlxMaskEdit> fixture;
  TlxMaskEdit* edit = fixture.edit;
  TStringList items;
  items.Add("Alpha");
  items.Add("Beta");
  edit->GetProperties()->SetLookupItems(&items);
  fixture.FocusEdit();
  EXPECT_FALSE(edit->IsMasked());
  // The lower-case b finds "Beta" and takes over the item's spelling. The completed part "eta" is
  // selected from 1, so the next character replaces it and gives "Bx".
  Type(edit, "b");
  EXPECT_EQ(edit->ShownText(), "Beta");
  EXPECT_EQ(edit->GetSelStart(), 1);
  EXPECT_EQ(edit->GetSelLength(), 3);
  Type(edit, "x");
  EXPECT_EQ(edit->ShownText(), "Bx");
}

TEST_F(MaskEditTest, MaxLengthHoldsWhileUnmaskedAndAMaskSetsItToZero) {
  EditForm<TlxMaskEdit> fixture;
  TlxMaskEdit* edit = fixture.edit;
  TlxMaskEditProperties* properties = edit->GetProperties();
  properties->SetMaxLength(4);
  fixture.FocusEdit();
  Type(edit, "abcdef");
  EXPECT_EQ(edit->ShownText(), "abcd");
  // Two of the four characters are used, leaving room for two. The paste at the start therefore
  // takes "xy" from "xyz" and does not push out "ab".
  edit->SetText("ab");
  edit->SetSelectionRange(0, 0);
  Clipboard()->SetAsText("xyz");
  SendMessageW(InnerWindow(edit), WM_PASTE, 0, 0);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(edit->ShownText(), "xyab") << "what fits goes in beside the kept text";

  properties->SetMaskKind(emkRegExpr);
  properties->SetEditMask("[a-z]+");
  EXPECT_EQ(properties->MaxLength(), 0);
  properties->SetMaxLength(2);
  EXPECT_EQ(properties->MaxLength(), 0) << "a mask decides the length";
  // Zero has to reach the system EDIT as no practical limit, not as a limit of zero characters, so
  // only a lower bound is checked.
  EXPECT_EQ(SendMessageW(InnerWindow(edit), EM_GETLIMITTEXT, 0, 0) >= 0x7FFE, true);
}

// --- property changes -------------------------------------------------------------------------

TEST_F(MaskEditTest, AKindChangeAcrossFamiliesEmptiesTheMaskAndSwapsTheMode) {
  EditForm<TlxMaskEdit> fixture;
  TlxMaskEdit* edit = fixture.edit;
  TlxMaskEditProperties* properties = edit->GetProperties();
  // No kind is set before this, so the mask is read as a standard one, the default kind.
  properties->SetEditMask("999");
  ASSERT_TRUE(edit->IsMasked());
  EXPECT_EQ(edit->MaskMode()->GetEditMaskKind(), emkStandard);
  properties->SetMaskKind(emkRegExpr);
  EXPECT_EQ(properties->EditMask(), "");
  EXPECT_FALSE(edit->IsMasked());
  properties->SetEditMask("\\d\\d");
  ASSERT_TRUE(edit->IsMasked());
  EXPECT_EQ(edit->MaskMode()->GetEditMaskKind(), emkRegExpr);
  // Both kinds are regular expressions, so the mask text is kept, yet the mode object must still
  // change to the extended kind.
  properties->SetMaskKind(emkRegExprEx);
  EXPECT_EQ(properties->EditMask(), "\\d\\d") << "within the family the mask stays";
  EXPECT_EQ(edit->MaskMode()->GetEditMaskKind(), emkRegExprEx);
  EXPECT_FALSE(edit->AllowsTextEditing()) << "a masked text is not edited through the text interface";
  properties->SetEditMask("");
  EXPECT_TRUE(edit->AllowsTextEditing());
}

TEST_F(MaskEditTest, AMaskThatDoesNotCompileIsRefusedAndTheOldOneStays) {
  EditForm<TlxMaskEdit> fixture;
  TlxMaskEditProperties* properties = fixture.edit->GetProperties();
  properties->SetMaskKind(emkRegExpr);
  properties->SetEditMask("\\d");
  // The group is not closed. The setter throws before it replaces anything, so the edit goes on
  // with the old mask.
  EXPECT_THROW(properties->SetEditMask("(\\d"), ElxMaskEditError);
  EXPECT_EQ(properties->EditMask(), "\\d");
  EXPECT_TRUE(fixture.edit->IsMasked());
}

TEST_F(MaskEditTest, AStoredMaskThatDoesNotCompileShowsPlainTextAndFailsValidation) {
  EditForm<TlxMaskEdit> fixture;
  TlxMaskEdit* edit = fixture.edit;
  TlxMaskEditProperties* properties = edit->GetProperties();
  properties->SetMaskKind(emkRegExpr);
  // As a stored form delivers it: unchecked.
  properties->SetStoredEditMask("(\\d");
  // A value must still be shown although no mode can be built from the mask: the edit counts as
  // unmasked, and both its text and its window text are the plain value.
  edit->SetEditValue(Variant("abc"));
  test_support::PumpMessagesUntilIdle();
  EXPECT_FALSE(edit->IsMasked());
  EXPECT_EQ(edit->ShownText(), "abc");
  EXPECT_EQ(WindowText(edit->Handle()), "abc");
  // Painting with the broken mask does not raise.
  RedrawWindow(edit->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  fixture.FocusEdit();
  edit->SetSelectionRange(3, 0);
  Type(edit, "d");
  EXPECT_EQ(edit->ShownText(), "abcd");
  // A broken mask is not the same as no mask: typing works as plain text, but validation refuses
  // whatever was typed.
  EXPECT_EQ(ValidationError(edit), "The edit value is invalid");
}

// --- the kind ------------------------------------------------------------------------------------

TEST_F(MaskEditTest, TheKindIsRegisteredWithItsFilterHelperAndItsRepositoryItemBuildsAMaskEdit) {
  // The general editor registration comes before the mask edit's, and the end of the test undoes
  // them in the opposite order.
  lxEditorsInitialize();
  lxMaskEditInitialize();
  TlxRegisteredClasses& registry = lxGetRegisteredEditProperties();
  const int32_t index = registry.IndexOf(&TlxMaskEditProperties::kClass);
  ASSERT_GE(index, 0);
  // The registered text holds the short name and the description, divided by a bar.
  EXPECT_EQ(registry.DisplayText(index), "MaskEdit|Represents a generic masked edit control.");
  TlxFilterEditHelperClass helper = lxGetFilterEditsController().FindHelperClass(&TlxMaskEditProperties::kClass);
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(helper->GetValueEditorClass(), &TlxMaskEdit::kClass);

  TlxMaskEditProperties source(nullptr);
  source.SetMaskKind(emkRegExpr);
  source.SetEditMask("\\d+");
  TlxMaskEditProperties prepared(nullptr);
  // The target comes first and the source second. The helper does not copy the kind as it is: a
  // plain regular expression arrives as the extended kind.
  helper->InitValueEditorProperties(&prepared, &source, false);
  EXPECT_EQ(prepared.MaskKind(), emkRegExprEx);
  TlxFilterConditionOperators operators;
  helper->GetSupportedOperators(&prepared, nullptr, operators, false);
  EXPECT_TRUE(operators.Contains(fcoEqual));
  EXPECT_FALSE(operators.Contains(fcoLike));

  // The item needs no form or owner; its properties name the editor class that would be created
  // for them.
  TlxEditRepositoryMaskItem item(nullptr);
  EXPECT_EQ(item.GetProperties()->GetEditControlClass(), &TlxMaskEdit::kClass);
  lxMaskEditFinalize();
  lxEditorsFinalize();
}

}  // namespace mask_edit_test
