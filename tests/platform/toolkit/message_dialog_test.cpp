/*
 * Drives the toolkit's message dialogs with real windows and posted messages, then checks the
 * answer and what was on screen. The modal call blocks, so a test first hands RunWhileModal a
 * script and only then opens the dialog. The script is called again until it returns true: it
 * waits for the dialog, may copy its contents into a Seen, and posts the message that ends it.
 * Once the modal call has returned, the test compares its result and the Seen, because by then the
 * dialog window is gone.
 */
#include "platform/toolkit/message_dialog.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "platform/toolkit/application.h"
#include "tests/platform/toolkit/message_dialog_test.h"

namespace {

using toolkit_test::FindThreadDialog;
using toolkit_test::RunWhileModal;

// Cuts the text off after 511 characters. The bytes come back in the process's ANSI code page, so
// the comparisons with umlauts depend on the literals being encoded the same way.
std::string TextOf(HWND window) {
  char text[512] = {};
  GetWindowTextA(window, text, 512);
  return text;
}

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, 64);
  return name;
}

// What a test saw of the dialog while it was up.
struct Seen {
  std::string caption;
  std::vector<std::string> buttons;
  std::string default_button;
  std::string text;
  bool has_icon = false;
  RECT bounds{};
};

Seen Inspect(HWND dialog) {
  Seen seen;
  seen.caption = TextOf(dialog);
  GetWindowRect(dialog, &seen.bounds);
  // The walk follows the z-order of the children, so the expected button lists in the tests also
  // fix that order.
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    const std::string kind = ClassOf(child);
    const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
    // The class has to be tested before the style: the type bits of the two classes overlap, and 3
    // is SS_ICON for a static but BS_AUTOCHECKBOX for a button.
    if (lstrcmpiA(kind.c_str(), "Button") == 0) {
      seen.buttons.push_back(TextOf(child));
      if ((style & 0x0F) == BS_DEFPUSHBUTTON)
        seen.default_button = TextOf(child);
    } else if ((style & SS_TYPEMASK) == SS_ICON) {
      seen.has_icon = true;
    } else {
      // Any child that is neither a button nor an icon counts as the message; with several of them
      // the last would win.
      seen.text = TextOf(child);
    }
  }
  return seen;
}

// Once the dialog is up: records it, then posts `key` to the focused
// control as the keyboard would deliver it.
void AnswerByKey(Seen* seen, UINT message, WPARAM key) {
  // The lambda copies the pointer, not the record, so the caller's Seen has to live until the
  // modal call returns.
  RunWhileModal([=] {
    HWND dialog = FindThreadDialog();
    if (dialog == nullptr)
      return false;
    if (seen != nullptr)
      *seen = Inspect(dialog);
    // GetFocus knows only the calling thread's focus, so the script has to run on the dialog's own
    // thread. Without a focused control the key goes to the dialog itself.
    HWND target = GetFocus() != nullptr ? GetFocus() : dialog;
    // Posted rather than sent, so that the key passes through the modal message loop; a sent
    // message would go straight to the window procedure.
    PostMessageW(target, message, key, 0);
    return true;
  });
}

TEST(MessageDialogTest, KeysAnswerTheDialog) {
  struct Case {
    TMsgDlgButtons buttons;
    UINT message;
    WPARAM key;
    TModalResult expected;
  };
  // The letters belong to the German captions: 'n' is &Nein, 'f' is Ja &für alle, 'e' is N&ein für
  // alle. The capital 'J' shows that case does not matter. Esc on Abort/Retry/Ignore answers
  // mrCancel although no such button is shown.
  const Case cases[] = {
      {mbOKCancel, WM_KEYDOWN, VK_RETURN, mrOk},      // Enter presses the default button
      {mbOKCancel, WM_KEYDOWN, VK_ESCAPE, mrCancel},  // Esc cancels
      {mbYesNo, WM_KEYDOWN, VK_RETURN, mrYes},        // Yes is default without OK
      {mbYesNo, WM_KEYDOWN, VK_ESCAPE, mrNo},         // Esc gives No without Cancel
      {TMsgDlgButtons{mbOK}, WM_KEYDOWN, VK_ESCAPE, mrOk},
      {mbAbortRetryIgnore, WM_KEYDOWN, VK_ESCAPE, mrCancel},
      {mbAbortRetryIgnore, WM_KEYDOWN, VK_RETURN, mrAbort},
      {mbYesNoCancel, WM_CHAR, 'n', mrNo},  // underlined letters
      {mbYesNoCancel, WM_CHAR, 'J', mrYes},
      {mbAbortRetryIgnore, WM_CHAR, 'w', mrRetry},
      {mbAbortRetryIgnore, WM_CHAR, 'a', mrAbort},
      {mbYesAllNoAllCancel, WM_CHAR, 'f', mrYesToAll},
      {mbYesAllNoAllCancel, WM_CHAR, 'e', mrNoToAll},
  };
  for (const Case& c : cases) {
    AnswerByKey(nullptr, c.message, c.key);
    EXPECT_EQ(MessageDlg("Question?", mtConfirmation, c.buttons), c.expected)
        << "buttons " << c.buttons.Bits() << " key " << c.key;
  }
}

// With every button shown at once, each underlined letter still presses
// its own button: two buttons sharing a letter would only take turns at
// the focus, and the letter would answer nothing.
TEST(MessageDialogTest, EveryButtonsLetterPressesItAmongAllButtons) {
  const TMsgDlgButtons all{mbYes,    mbNo,  mbOK,      mbCancel,   mbAbort, mbRetry,
                           mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp,  mbClose};
  struct Case {
    WPARAM letter;
    TModalResult expected;
  };
  // OK and Abbrechen carry no underlined letter, so they have no row here.
  const Case cases[] = {
      {'j', mrYes}, {'n', mrNo},      {'a', mrAbort},    {'w', mrRetry}, {'i', mrIgnore},
      {'l', mrAll}, {'e', mrNoToAll}, {'f', mrYesToAll}, {'s', mrClose},
  };
  for (const Case& c : cases) {
    // A letter that presses nothing leaves the dialog up: the next tick
    // closes it, which answers Cancel, so that the fault fails the case
    // instead of holding the run up.
    RunWhileModal([posted = false, letter = c.letter]() mutable {
      HWND dialog = FindThreadDialog();
      if (dialog == nullptr)
        return posted;
      if (posted) {
        PostMessageW(dialog, WM_CLOSE, 0, 0);
        return true;
      }
      PostMessageW(GetFocus() != nullptr ? GetFocus() : dialog, WM_CHAR, letter, 0);
      posted = true;
      return false;
    });
    EXPECT_EQ(MessageDlg("Welche?", mtConfirmation, all), c.expected) << "letter " << static_cast<char>(c.letter);
    // Its close must not meet the next case's dialog.
    test_support::StopModalScript();
  }
}

TEST(MessageDialogTest, ShowsMessageIconButtonsAndCaption) {
  Seen seen;
  AnswerByKey(&seen, WM_KEYDOWN, VK_ESCAPE);
  EXPECT_EQ(MessageDlg("Delete record?", mtConfirmation, mbOKCancel), mrCancel);
  EXPECT_EQ(seen.caption, "Bestätigung");
  EXPECT_EQ(seen.text, "Delete record?");
  EXPECT_TRUE(seen.has_icon);
  EXPECT_EQ(seen.buttons, (std::vector<std::string>{"OK", "Abbrechen"}));
  EXPECT_EQ(seen.default_button, "OK");

  struct Kind {
    TMsgDlgType type;
    const char* caption;
  };
  // The program's texts are German, and so are the titles above them.
  for (const Kind& kind : {Kind{mtWarning, "Warnung"}, Kind{mtError, "Fehler"}, Kind{mtInformation, "Information"}}) {
    // Inspect builds a fresh record that replaces the old one whole, so an icon or caption from
    // the previous dialog cannot satisfy these checks.
    AnswerByKey(&seen, WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(MessageDlg("Text & more", kind.type, {mbOK}), mrOk);
    EXPECT_EQ(seen.caption, kind.caption);
    // Window text comes back with its '&' unprocessed, so equality means the message was neither
    // stripped of it nor given a second one.
    EXPECT_EQ(seen.text, "Text & more");
    EXPECT_TRUE(seen.has_icon);
  }

  AnswerByKey(&seen, WM_KEYDOWN, VK_RETURN);
  EXPECT_EQ(MessageDlg("All of them", mtCustom, mbYesAllNoAllCancel), mrYes);
  EXPECT_FALSE(seen.has_icon);
  EXPECT_EQ(seen.buttons, (std::vector<std::string>{"&Ja", "&Nein", "Abbrechen", "N&ein für alle", "Ja &für alle"}));
}

TEST(MessageDialogTest, CreatedDialogTakesCaptionDefaultButtonAndPosition) {
  auto dialog = CreateMessageDialog("Save changes?", mtWarning, mbYesNoCancel);
  dialog->SetCaption("Größe prüfen");
  dialog->SetDefaultButton(mbCancel);
  dialog->SetDefaultButton(mbAll);  // not one of its buttons: ignored
  EXPECT_EQ(dialog->DefaultButton(), mbCancel);
  Seen seen;
  // Enter would answer mrYes with the usual default; mrCancel shows that the changed default
  // button is the one pressed.
  AnswerByKey(&seen, WM_KEYDOWN, VK_RETURN);
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_EQ(seen.caption, "Größe prüfen");
  EXPECT_EQ(seen.default_button, "Abbrechen");
  // The window is gone after ShowModal although the dialog object still exists.
  EXPECT_EQ(dialog->Handle(), nullptr);

  AnswerByKey(&seen, WM_KEYDOWN, VK_RETURN);
  MessageDlgPos("Here", mtInformation, {mbOK}, 0, 40, 30);
  EXPECT_EQ(seen.bounds.left, 40);
  EXPECT_EQ(seen.bounds.top, 30);
}

TEST(MessageDialogTest, DialogIsCentredAndModal) {
  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(other, nullptr);
  // Starts as true so that the check below passes only if the script really saw the window
  // disabled.
  bool other_enabled_meanwhile = true;
  Seen seen;
  RunWhileModal([&] {
    HWND dialog = FindThreadDialog();
    if (dialog == nullptr)
      return false;
    seen = Inspect(dialog);
    other_enabled_meanwhile = IsWindowEnabled(other) != FALSE;
    PostMessageW(dialog, WM_CLOSE, 0, 0);  // the close box
    return true;
  });
  EXPECT_EQ(MessageDlg("Centred", mtWarning, mbYesNo), mrNo);
  EXPECT_FALSE(other_enabled_meanwhile);
  EXPECT_TRUE(IsWindowEnabled(other));
  DestroyWindow(other);

  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // The tolerance absorbs integer halving: a dialog 301 wide in a work area from 0 to 1920 sits at
  // 809 to 1110, whose middle comes out as 959 against 960.
  EXPECT_NEAR((seen.bounds.left + seen.bounds.right) / 2, (work.left + work.right) / 2, 1);
  EXPECT_NEAR((seen.bounds.top + seen.bounds.bottom) / 2, (work.top + work.bottom) / 2, 1);
}

TEST(MessageDialogTest, ShowMessageUsesTheApplicationTitle) {
  const std::string saved = Application->Title();
  Application->SetTitle("Lumar Test");
  Seen seen;
  AnswerByKey(&seen, WM_KEYDOWN, VK_RETURN);
  ShowMessage("Line one\nLine two");
  // The title belongs to the shared Application object, so it is put back before the checks.
  Application->SetTitle(saved);
  EXPECT_EQ(seen.caption, "Lumar Test");
  EXPECT_EQ(seen.text, "Line one\nLine two");
  EXPECT_EQ(seen.buttons, (std::vector<std::string>{"OK"}));
  EXPECT_FALSE(seen.has_icon);
}

TEST(MessageDialogTest, ManyDialogsLeaveNoHandlesBehind) {
  auto show_once = [] {
    AnswerByKey(nullptr, WM_KEYDOWN, VK_ESCAPE);
    MessageDlg("Again", mtError, mbOKCancel);
  };
  // One uncounted round comes first, then 25 counted ones. The helper allows two extra objects, so
  // a single handle lost per dialog would stand out as 25.
  toolkit_test::ExpectNoHandleLeaks(25, show_once);
}

}  // namespace
