// Another thread asks the editors for their text while the form's thread
// holds the program's handlers (a grid's load): the editor answers its own
// text, as its thread reads it, and no handler of the program runs.

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "editors/mask/mask_edit_win.h"
#include "editors/text/text_edit_control_win.h"
#include "platform/toolkit/held_messages.h"
#include "tests/editors/edit_control_test_support_win.h"
#include "tests/support/message_pump.h"

namespace {

struct TTextAnswer {
  LRESULT length = 0;
  LRESULT copied = 0;
  std::u16string text;
  LRESULT short_copied = 0;
  std::u16string short_text;
};

// Asks `window` from another thread while this one answers under a hold.
TTextAnswer AskUnderHold(HWND window) {
  TTextAnswer answer;
  test_support::RunOnOtherThreadWhile(
      [&] {
        answer.length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
        char16_t buffer[32]{};
        answer.copied = SendMessageW(window, WM_GETTEXT, 32, reinterpret_cast<LPARAM>(buffer));
        answer.text = buffer;
        char16_t short_buffer[4]{};
        answer.short_copied = SendMessageW(window, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(short_buffer));
        answer.short_text = short_buffer;
      },
      [] { AnswerSentMessagesUnderHold(); });
  return answer;
}

// Counts the text questions the program's handlers of `edit` hear into
// `count`, which outlives the edit.
template <class Edit>
void CountHandled(Edit* edit, int32_t& count) {
  const std::function<void(TMessage&)> standard = edit->WindowProc;
  edit->WindowProc = [&count, standard](TMessage& message) {
    if (message.Msg == WM_GETTEXT || message.Msg == WM_GETTEXTLENGTH)
      ++count;
    standard(message);
  };
}

template <class Edit>
void ExpectOwnTextUnderHold(const char* kind, const std::string& text, const std::u16string& expected) {
  SCOPED_TRACE(kind);
  int32_t handled = 0;
  edit_test::EditForm<Edit> fixture;
  fixture.edit->SetText(text);
  test_support::PumpMessagesUntilIdle();
  CountHandled(fixture.edit, handled);
  const TTextAnswer answer = AskUnderHold(fixture.edit->Handle());
  EXPECT_EQ(answer.length, static_cast<LRESULT>(expected.size()));
  EXPECT_EQ(answer.copied, static_cast<LRESULT>(expected.size()));
  EXPECT_EQ(answer.text, expected);
  // A buffer too small takes what fits and its closing null.
  EXPECT_EQ(answer.short_text, expected.substr(0, 3));
  EXPECT_EQ(answer.short_copied, static_cast<LRESULT>(answer.short_text.size()));
  EXPECT_EQ(handled, 0) << "a handler of the program ran under the hold";
  // The questions asked no handler for later either.
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(handled, 0);
  EXPECT_FALSE(HeldMessagesWaiting());
}

TEST(TextEditHeldText, AnotherThreadReadsAnEditorsTextUnderTheHold) {
  ExpectOwnTextUnderHold<TlxTextEdit>("a text editor", "Kunde", u"Kunde");
  ExpectOwnTextUnderHold<TlxTextEdit>("a text editor, umlauts", "Größe", u"Größe");
  ExpectOwnTextUnderHold<TlxTextEdit>("an empty text editor", "", u"");
  ExpectOwnTextUnderHold<TlxMaskEdit>("a mask editor without a mask", "Kunde", u"Kunde");
}

// A new text sent under the hold is answered TRUE and taken once the hold
// is over; until then the editor still answers its old text.
TEST(TextEditHeldText, ATextSetUnderTheHoldIsTakenAfterIt) {
  edit_test::EditForm<TlxTextEdit> fixture;
  fixture.edit->SetText("Kunde");
  test_support::PumpMessagesUntilIdle();
  const HWND window = fixture.edit->Handle();
  LRESULT set = 0;
  test_support::RunOnOtherThreadWhile(
      [&] { set = SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Lieferant")); },
      [] { AnswerSentMessagesUnderHold(); });
  EXPECT_EQ(set, TRUE);
  EXPECT_EQ(AskUnderHold(window).text, u"Kunde");
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.edit->Text(), "Lieferant");
}

}  // namespace
