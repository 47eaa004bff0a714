// The text editor on a real form with the system EDIT inside: typing by
// messages and by SendInput, completion from the lookup items, the list
// styles, MaxLength for typing and the real clipboard, the window-text
// messages and ItemIndex.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/text/text_edit_control_win.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/clipboard.h"
#include "tests/editors/core/application_loop_win.h"
#include "tests/editors/edit_control_test_support_win.h"
#include "tests/editors/handle_count_fixture_win.h"
#include "tests/support/gui_objects.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace {

using edit_test::EditForm;

// A text editor whose editing style a test chooses.
class StyledTextEditProperties : public TlxTextEditProperties {
 public:
  // Gives the class its own entry with its parent and a constructing function, so the editor below
  // can name it as the class of its properties.
  static constexpr TClass kClass{"TStyledTextEditProperties", &TlxTextEditProperties::kClass,
                                 &ConstructInstance<StyledTextEditProperties>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxTextEditProperties::TlxTextEditProperties;
  // Reads the field on each call, so a test can switch the style after the editor and its
  // properties exist.
  TlxTextEditingStyle GetEditingStyle() const override { return Style; }
  TlxTextEditingStyle Style = tesFreeText;
};

class StyledTextEdit : public TlxCustomTextEdit {
 public:
  static constexpr TClass kClass{"TStyledTextEdit", &TlxCustomTextEdit::kClass, &ConstructInstance<StyledTextEdit>};
  const TClass* ClassType() const override { return &kClass; }
  // Hands over the styled properties class here; the unchecked cast in Styled() is valid only
  // because Properties() is made from it.
  explicit StyledTextEdit(TComponent* owner) : TlxCustomTextEdit(owner, StyledTextEditProperties::kClass) {}
  StyledTextEditProperties* Styled() const { return static_cast<StyledTextEditProperties*>(Properties()); }
};

// Typing and EM_ messages have to go to this child EDIT; the editor's own Handle() is its parent
// window.
template <class Edit>
HWND InnerWindow(Edit* edit) {
  return edit->GetInnerTextEdit()->GetControl()->Handle();
}

// Pumps after sending, so that work the characters left in the message queue is done before the
// caller checks the text.
template <class Edit>
void Type(Edit* edit, const std::string& text) {
  test_support::SendText(InnerWindow(edit), text);
  test_support::PumpMessagesUntilIdle();
}

// The order of `items` sets the numbers the tests compare with ItemIndex(): the first is 0, and -1
// stands for no match. The list is a local and is gone once this returns.
template <class Edit>
void SetLookupItems(Edit* edit, std::initializer_list<const char*> items) {
  TStringList list;
  for (const char* item : items)
    list.Add(item);
  edit->ActiveProperties()->SetLookupItems(&list);
}

// Returns the whole buffer rather than the text, so a caller can also look at what lies behind the
// closing null. The buffer is four units longer than the size told to the window and filled with
// '#'; a write past the announced size replaces a '#' instead of damaging memory.
std::u16string WindowText(HWND window, WPARAM buffer_size, LRESULT& result) {
  std::u16string buffer(static_cast<size_t>(buffer_size) + 4, u'#');
  result = SendMessageW(window, WM_GETTEXT, buffer_size, reinterpret_cast<LPARAM>(buffer.data()));
  return buffer;
}

using TextEditTest = edit_test::HandleCountTest<TlxTextEdit>;

// --- the inner edit --------------------------------------------------------------------

TEST_F(TextEditTest, TheRealEditLiesInsideWithoutBorderAndTakesTypedText) {
  EditForm<TlxTextEdit> fixture;
  TlxTextEdit* edit = fixture.edit;
  const HWND inner = InnerWindow(edit);
  // Stops the test here, because each later step needs a real window handle.
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(GetParent(inner), edit->Handle());
  char class_name[64] = {};
  GetClassNameA(inner, class_name, sizeof class_name);
  EXPECT_STREQ(class_name, "TlxCustomInnerTextEdit");
  // An EDIT can get a frame from the extended style or from the plain one, so both are checked.
  EXPECT_EQ(GetWindowLongW(inner, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
  EXPECT_EQ(GetWindowLongW(inner, GWL_STYLE) & WS_BORDER, 0);
  RECT inner_rect{};
  GetWindowRect(inner, &inner_rect);
  RECT outer_rect{};
  GetWindowRect(edit->Handle(), &outer_rect);
  // Strict comparisons: the inner window must leave room on both sides for what the outer one
  // draws.
  EXPECT_GT(inner_rect.left, outer_rect.left);
  EXPECT_LT(inner_rect.right, outer_rect.right);

  fixture.FocusEdit();
  EXPECT_EQ(GetFocus(), inner);
  Type(edit, "Größe");
  EXPECT_EQ(edit->ShownText(), "Größe");
  EXPECT_TRUE(edit->Modified());
  // Validation moves the text into the edit value.
  EXPECT_TRUE(edit->ValidateEdit(true));
  EXPECT_EQ(VarToStr(edit->EditValue()), "Größe");
}

TEST_F(TextEditTest, RealKeyStrokesReachTheEditAndTabIsNeverTyped) {
  EditForm<TlxTextEdit> fixture;
  fixture.FocusEdit();
  // The second argument holds Shift, which is why the result is "Ab" and not "ab". The keys arrive
  // as real input and become characters only when the loop translates them.
  test_support::InputKey('A', true);
  test_support::InputKey('B');
  application_loop::PumpUntilIdle();
  EXPECT_EQ(fixture.edit->ShownText(), "Ab");
  // 9 is the tab character. Sending WM_CHAR straight to the EDIT passes by any handling of the Tab
  // key in the message loop, so the edit itself has to drop it.
  SendMessageW(InnerWindow(fixture.edit), WM_CHAR, 9, 0);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.edit->ShownText(), "Ab");
}

TEST_F(TextEditTest, UpAndDownRaiseAfterKeyDownButLeaveTheCaret) {
  EditForm<TlxTextEdit> fixture;
  TlxTextEdit* edit = fixture.edit;
  edit->SetText("abc");
  fixture.FocusEdit();
  edit->SetSelectionRange(1, 0);
  std::vector<uint16_t> after;
  edit->OnAfterKeyDown = [&after](TObject*, uint16_t& key, TShiftState) { after.push_back(key); };
  test_support::SendKey(InnerWindow(edit), VK_DOWN);
  test_support::SendKey(InnerWindow(edit), VK_UP);
  test_support::PumpMessagesUntilIdle();
  // Comparing the whole vector proves that each key was reported exactly once and in the order
  // sent.
  EXPECT_EQ(after, (std::vector<uint16_t>{VK_DOWN, VK_UP}));
  EXPECT_EQ(edit->GetSelStart(), 1);
}

TEST_F(TextEditTest, PasswordEchoShowsStarsAndBackTheText) {
  EditForm<TlxTextEdit> fixture;
  TlxTextEdit* edit = fixture.edit;
  edit->SetText("geheim");
  // The handle is taken once and asked after each switch. The new echo mode must therefore reach
  // the living window; a window made anew would leave this handle dead, and it would answer 0
  // instead of '*'.
  const HWND inner = InnerWindow(edit);
  edit->GetProperties()->SetEchoMode(eemPassword);
  EXPECT_EQ(SendMessageW(inner, EM_GETPASSWORDCHAR, 0, 0), '*');
  edit->GetProperties()->SetPasswordChar(u'#');
  EXPECT_EQ(SendMessageW(inner, EM_GETPASSWORDCHAR, 0, 0), '#');
  edit->GetProperties()->SetEchoMode(eemNormal);
  // 0 means that the EDIT has no password character and draws the text itself. The echo changes
  // only the drawing, so the stored text is still "geheim".
  EXPECT_EQ(SendMessageW(inner, EM_GETPASSWORDCHAR, 0, 0), 0);
  EXPECT_EQ(edit->ShownText(), "geheim");
}

TEST_F(TextEditTest, WhileAnImeCharacterIsDeliveredTheSelectionReadsTheSavedOne) {
  EditForm<TlxTextEdit> fixture;
  TlxTextEdit* edit = fixture.edit;
  edit->SetText("abcd");
  fixture.FocusEdit();
  // Selects "bc" of "abcd"; the incoming x replaces exactly that, which gives "axd" at the end.
  edit->SetSelectionRange(1, 2);
  // The system sends the WM_CHAR itself (posted) while it handles WM_IME_CHAR.
  SendMessageW(InnerWindow(edit), WM_IME_CHAR, u'x', 0);
  auto* inner = static_cast<TlxCustomInnerTextEdit*>(edit->GetInnerTextEdit()->GetControl());
  // The saved selection counts only while the character is still on its way. If it has already
  // arrived when SendMessageW returns, there is no state in between to check.
  if (inner->PendingImeState() > 0) {
    EXPECT_EQ(edit->GetInnerTextEdit()->GetSelStart(), 1);
    EXPECT_EQ(edit->GetInnerTextEdit()->GetSelLength(), 2);
  }
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(inner->PendingImeState(), 0);
  EXPECT_EQ(edit->ShownText(), "axd");
}

// --- the window-text messages ----------------------------------------------------------------

TEST_F(TextEditTest, GetTextNeverWritesBeyondItsBuffer) {
  EditForm<TlxTextEdit> fixture;
  TlxTextEdit* edit = fixture.edit;
  edit->SetText("Straße12");
  // `size` counts UTF-16 units with the closing null, `result` counts them without it. `start`
  // ends in a '#' that must have survived right behind the last unit written.
  struct Case {
    WPARAM size;
    LRESULT result;
    std::u16string start;
  };
  // "Straße12" has 8 units. Size 0 writes nothing, size 1 only the null, size 5 gives 4 units and
  // the null, and size 20 has room for all 8.
  for (const Case& c :
       {Case{0, 0, u"#"}, Case{1, 0, std::u16string(1, u'\0') + u"#"},
        Case{5, 4, std::u16string(u"Stra") + u'\0' + u"#"}, Case{20, 8, std::u16string(u"Straße12") + u'\0' + u"#"}}) {
    LRESULT result = -1;
    const std::u16string buffer = WindowText(edit->Handle(), c.size, result);
    EXPECT_EQ(result, c.result) << c.size;
    EXPECT_EQ(buffer.substr(0, c.start.size()), c.start) << c.size;
  }
  // Counted in UTF-16 units: the ß is one unit here, though it takes two bytes in the UTF-8 text
  // given to SetText.
  EXPECT_EQ(SendMessageW(edit->Handle(), WM_GETTEXTLENGTH, 0, 0), 8);
  // Unlike typing, WM_SETTEXT changes the edit value at once, without ValidateEdit, and leaves
  // Modified false.
  EXPECT_EQ(SendMessageW(edit->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"neu")), 1);
  EXPECT_EQ(VarToStr(edit->EditValue()), "neu");
  EXPECT_FALSE(edit->Modified());
}

// --- completion from the lookup items ----------------------------------------------------------

TEST_F(TextEditTest, TypingCompletesFromTheItemsAndAFurtherCharacterReplacesTheTail) {
  EditForm<TlxTextEdit> fixture;
  TlxTextEdit* edit = fixture.edit;
  SetLookupItems(edit, {"Alpha", "Beta"});
  fixture.FocusEdit();
  // The match ignores case and takes the item's spelling, so "b" becomes "Beta". The caret stands
  // behind the typed character and the added "eta" is selected: start 1, length 3.
  Type(edit, "b");
  EXPECT_EQ(edit->ShownText(), "Beta");
  EXPECT_EQ(edit->GetSelStart(), 1);
  EXPECT_EQ(edit->GetSelLength(), 3);
  EXPECT_TRUE(edit->CompletedByLookup());
  EXPECT_EQ(edit->ItemIndex(), 1);
  // The x replaces the selected "eta" and leaves the capital B from the item. No item starts with
  // "Bx", so the index falls back to -1.
  Type(edit, "x");
  EXPECT_EQ(edit->ShownText(), "Bx");
  EXPECT_EQ(edit->ItemIndex(), -1);
  EXPECT_FALSE(edit->CompletedByLookup());
}

TEST_F(TextEditTest, AListTextStyleRefusesACharacterThatStartsNoItem) {
  EditForm<StyledTextEdit> fixture;
  StyledTextEdit* edit = fixture.edit;
  edit->Styled()->Style = tesListText;
  SetLookupItems(edit, {"Alpha", "Beta"});
  fixture.FocusEdit();
  // With a list style the refused character leaves no trace, so the text is still empty when the
  // next one is typed.
  Type(edit, "q");
  EXPECT_EQ(edit->ShownText(), "");
  Type(edit, "a");
  EXPECT_EQ(edit->ShownText(), "Alpha");
  Type(edit, "z");
  EXPECT_EQ(edit->ShownText(), "Alpha") << "no item starts with Az";
}

TEST_F(TextEditTest, NoEditingStyleReportsNoSelectionAndRefusesText) {
  EditForm<StyledTextEdit> fixture;
  StyledTextEdit* edit = fixture.edit;
  edit->Styled()->Style = tesNoEditing;
  // The style blocks the user's typing, not the program: SetText still gets "fest" in.
  edit->SetText("fest");
  fixture.FocusEdit();
  // Asks for a selection of two characters, yet both getters must answer 0 under this style.
  edit->SetSelectionRange(1, 2);
  EXPECT_EQ(edit->GetSelStart(), 0);
  EXPECT_EQ(edit->GetSelLength(), 0);
  Type(edit, "x");
  EXPECT_EQ(edit->ShownText(), "fest");
}

// --- MaxLength -----------------------------------------------------------------------------------

TEST_F(TextEditTest, MaxLengthHoldsForTypingAndEveryPaste) {
  struct Case {
    const char* name;
    std::u16string clipboard;
    std::string start_text;
    int32_t caret;
    int32_t max_length;
    std::string expected;
    int32_t expected_caret;
  };
  // The room is the limit less the kept text. For "abc" with limit 5 two units fit, so "12" goes
  // in and the caret ends at 5. The emoji takes two UTF-16 units, so one fills the same room and
  // the second is left out whole; the caret is again 5, counted in units.
  const std::vector<Case> cases = {
      {"cut to what fits", u"12345", "abc", 3, 5, "abc12", 5},
      {"beside the kept text", u"xyz", "ab", 0, 4, "xyab", 2},
      {"nothing fits", u"x", "abcde", 5, 5, "abcde", 5},
      {"a double-byte character counts once", u"\U0001F600\U0001F600", "abc", 3, 5, "abc\U0001F600", 5},
      {"up to the first #0", std::u16string(u"ab") + u'\0' + u"cd", "", 0, 10, "ab", 2},
  };
  for (const Case& c : cases) {
    // A new form for each case keeps text, limit and caret of one case out of the next.
    EditForm<TlxTextEdit> fixture;
    TlxTextEdit* edit = fixture.edit;
    edit->SetText(c.start_text);
    edit->GetProperties()->SetMaxLength(c.max_length);
    fixture.FocusEdit();
    edit->SetSelectionRange(c.caret, 0);
    // Without a #0, find gives npos and substr takes the whole string; otherwise only the part
    // before it goes to the clipboard.
    Clipboard()->SetAsText(Utf16ToUtf8(c.clipboard.substr(0, c.clipboard.find(u'\0'))));
    if (c.clipboard.find(u'\0') != std::u16string::npos) {
      // The clipboard cannot hold the #0 itself; the editor's own entry can.
      edit->SetSelText(Utf16ToUtf8(c.clipboard));
    } else {
      SendMessageW(InnerWindow(edit), WM_PASTE, 0, 0);
    }
    test_support::PumpMessagesUntilIdle();
    EXPECT_EQ(edit->ShownText(), c.expected) << c.name;
    EXPECT_EQ(edit->GetSelStart(), c.expected_caret) << c.name;
  }
}

TEST_F(TextEditTest, TypingStopsAtMaxLengthAndALoweredLimitRefusesEveryInsertion) {
  EditForm<TlxTextEdit> fixture;
  TlxTextEdit* edit = fixture.edit;
  edit->GetProperties()->SetMaxLength(3);
  fixture.FocusEdit();
  Type(edit, "abcdef");
  EXPECT_EQ(edit->ShownText(), "abc");
  // 0 lifts the limit, so the text can grow to the 7 characters of "abcdefg".
  edit->GetProperties()->SetMaxLength(0);
  Type(edit, "defg");
  // Setting a limit below the present length does not cut the text. It leaves no room, so even one
  // pasted character is refused.
  edit->GetProperties()->SetMaxLength(5);
  edit->SetSelectionRange(7, 0);
  Clipboard()->SetAsText("z");
  SendMessageW(InnerWindow(edit), WM_PASTE, 0, 0);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(edit->ShownText(), "abcdefg");
}

TEST_F(TextEditTest, AMegabyteAndLineBreaksPasteWithoutHarm) {
  EditForm<TlxTextEdit> fixture;
  TlxTextEdit* edit = fixture.edit;
  edit->GetProperties()->SetMaxLength(10);
  fixture.FocusEdit();
  // 1 << 20 is 1,048,576 characters, of which the limit lets in the first 10.
  Clipboard()->SetAsText(std::string(1 << 20, 'm'));
  SendMessageW(InnerWindow(edit), WM_PASTE, 0, 0);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(edit->ShownText(), std::string(10, 'm'));
  edit->GetProperties()->SetMaxLength(0);
  // Empties the edit so that the pasted text begins at position 0, where the last check looks for
  // "eins".
  edit->SetText("");
  Clipboard()->SetAsText("eins\r\nzwei");
  SendMessageW(InnerWindow(edit), WM_PASTE, 0, 0);
  test_support::PumpMessagesUntilIdle();
  // Only the part before the line break is fixed here; what becomes of "zwei" is left open.
  EXPECT_EQ(edit->ShownText().rfind("eins", 0), 0u);
}

// --- ItemIndex ----------------------------------------------------------------------------------

TEST_F(TextEditTest, ItemIndexClicksOnlyOnAChangeAndIgnoresIndexesOutOfRange) {
  EditForm<TlxTextEdit> fixture;
  TlxTextEdit* edit = fixture.edit;
  SetLookupItems(edit, {"Alpha", "Beta", "Gamma"});
  int clicks = 0;
  edit->OnClick = [&clicks](TObject*) { ++clicks; };
  // Setting the index from code raises OnClick and moves the item's text into the edit value, but
  // only when the index really changes.
  edit->SetItemIndex(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(edit->ItemIndex(), 2);
  EXPECT_EQ(VarToStr(edit->EditValue()), "Gamma");
  edit->SetItemIndex(2);
  EXPECT_EQ(clicks, 1);
  // 3 is the first index past the three items, and -2 lies below -1, the value for no item. Each
  // must leave index, value and click count as they were.
  for (int32_t wrong : {3, -2, 1000}) {
    edit->SetItemIndex(wrong);
    EXPECT_EQ(edit->ItemIndex(), 2) << wrong;
    EXPECT_EQ(VarToStr(edit->EditValue()), "Gamma") << wrong;
  }
  EXPECT_EQ(clicks, 1);
}

}  // namespace
