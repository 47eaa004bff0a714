// The memo editor on real forms with the system's multi-line EDIT inside:
// typing by messages and by SendInput, Enter and Tab, MaxLength for
// replacements, the interface's value setting and outside WM_SETTEXT, the
// sizing by VisibleLineCount, the painted scroll bars with their corner,
// cells drawn without a window and the round trip through a form stream.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editors/core/edit_repository.h"
#include "editors/kinds/memo/memo_win.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/clipboard.h"
#include "tests/editors/core/application_loop_win.h"
#include "tests/editors/edit_control_test_support_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"
#include "tests/ui/foundation/painters/painter_test_support_win.h"
#include "ui/foundation/controls/control_scroll_bar_win.h"

namespace memo_win_test {

using edit_test::EditForm;

// The handle of the real EDIT inside the memo, not of the memo itself; messages and styles in
// these tests go to this window.
HWND InnerWindow(TlxCustomMemo* memo) { return memo->GetInnerMemo()->GetControl()->Handle(); }

// A null value reads as an empty string, so a comparison fails with a readable text.
std::string Value(TlxCustomMemo* memo) { return VarToStrDef(memo->EditValue(), ""); }

// A memo of 160 x 100 on the test form, with its properties as a test sets
// them before the window is shown again.
class MemoForm : public EditForm<TlxMemo> {
 public:
  // The base class has already created the form and the edit; pumping lets the new bounds take
  // effect before a test measures or types.
  MemoForm() {
    edit->SetBounds(10, 10, 160, 100);
    test_support::PumpMessagesUntilIdle();
  }
  TlxMemoProperties* Props() { return edit->GetProperties(); }
  // Sends the text straight to the inner window by messages, so it does not pass through the
  // form's own key handling as the keys posted to the application do.
  void Type(const std::string& text) {
    test_support::SendText(InnerWindow(edit), text);
    test_support::PumpMessagesUntilIdle();
  }
};

TEST(MemoTest, TheRealMultiLineEditSitsInsideWithItsBorderCutAway) {
  MemoForm fixture;
  TlxMemo* memo = fixture.edit;
  const HWND inner = InnerWindow(memo);
  ASSERT_NE(inner, nullptr);
  char class_name[64] = {};
  GetClassNameA(inner, class_name, sizeof class_name);
  EXPECT_STREQ(class_name, "TlxCustomInnerMemo");
  EXPECT_NE(GetWindowLongW(inner, GWL_STYLE) & ES_MULTILINE, 0);
  // Two pixels beyond the client rect on every side, and a window region
  // that leaves exactly the client rect.
  const TRect client = memo->GetViewInfo().ClientRect;
  // The control is four pixels wider and higher than the client rect, and the region starts at 2
  // and ends 2 before the far edge. What remains visible is the client rect, with the EDIT's own
  // border outside it.
  TWinControl* control = memo->GetInnerMemo()->GetControl();
  EXPECT_EQ(control->BoundsRect(), client.Inflate(2, 2));
  RECT region_box{};
  ASSERT_NE(GetWindowRgnBox(inner, &region_box), ERROR);
  EXPECT_EQ(TRect(region_box), TRect(2, 2, control->Width() - 2, control->Height() - 2));
  // Whatever is set through the interface, a memo shows its text.
  IlxInnerMemo* inner_interface = memo->GetInnerMemo();
  // Both setters are called to show that they have no effect: the getters below still report
  // normal echo and no password character.
  inner_interface->SetEchoMode(eemPassword);
  inner_interface->SetPasswordChar(u'*');
  EXPECT_TRUE(inner_interface->IsMultiLineEdit());
  EXPECT_EQ(inner_interface->GetEchoMode(), eemNormal);
  EXPECT_EQ(inner_interface->GetPasswordChar(), 0);
}

TEST(MemoTest, TypedTextWithEnterBecomesTheValueAndTheLines) {
  MemoForm fixture;
  fixture.FocusEdit();
  // The carriage return arrives as a typed character and the EDIT turns it into CR LF, which is
  // why the shown text is one character longer than the text sent.
  fixture.Type("ab\rcd");
  EXPECT_EQ(fixture.edit->ShownText(), "ab\r\ncd");
  ASSERT_NE(fixture.edit->Lines(), nullptr);
  EXPECT_EQ(fixture.edit->Lines()->Count(), 2);
  EXPECT_EQ(fixture.edit->Lines()->Get(1), "cd");
  EXPECT_TRUE(fixture.edit->Modified());
  // Validation takes the shown text over as the edit value, so the value is compared after this
  // call.
  EXPECT_TRUE(fixture.edit->ValidateEdit(true));
  EXPECT_EQ(Value(fixture.edit), "ab\r\ncd");
}

TEST(MemoTest, WithoutWantReturnsEnterTypesNothing) {
  MemoForm fixture;
  fixture.Props()->SetWantReturns(false);
  fixture.FocusEdit();
  // The Enter is dropped and typing goes on, so the letters on both sides of it join.
  fixture.Type("ab\rcd");
  EXPECT_EQ(fixture.edit->ShownText(), "abcd");
}

// A key as the program's own message loop sees it: the form gets its say
// (Tab moving the focus) before the control.
void PostKeyThroughTheApplication(HWND window, UINT key) {
  // The 1 is the repeat count. For the key-up, the two top bits of the second value also say that
  // the key was down before and is now being released.
  PostMessageW(window, WM_KEYDOWN, key, 1);
  PostMessageW(window, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
  Application->ProcessMessages();
  test_support::PumpMessagesUntilIdle();
}

// A fresh form for each setting keeps the focus and the text of the first pass out of the second.
// The focus and the text are both checked, because a Tab could be typed and still move the focus.
TEST(MemoTest, TabMovesTheFocusUnlessWantTabsTypesIt) {
  for (const bool want_tabs : {false, true}) {
    MemoForm fixture;
    fixture.Props()->SetWantTabs(want_tabs);
    fixture.FocusEdit();
    fixture.Type("x");
    PostKeyThroughTheApplication(InnerWindow(fixture.edit), VK_TAB);
    EXPECT_EQ(fixture.edit->ShownText(), want_tabs ? "x\t" : "x") << want_tabs;
    EXPECT_EQ(fixture.edit->IsFocusWithin(), want_tabs);
  }
}

// In place (as a grid cell's editor), the memo hands its host (the
// OnKeyDown a grid listens to) exactly the Enter that ends editing: Ctrl+Enter
// with WantReturns, Enter alone without it; the other one types a line break
// and the host never sees it. A host that takes the key leaves no line
// break behind. Real keys through the application's loop.
TEST(MemoTest, InPlaceTheHostGetsTheEnterThatEndsEditing) {
  // The host gets the key exactly when want_returns and ctrl are equal; the four rows cover every
  // combination.
  struct EnterCase {
    bool want_returns;
    bool ctrl;
    bool host_takes_it;
  };
  const EnterCase cases[] = {
      {true, false, false},
      {true, true, true},
      {false, false, true},
      {false, true, false},
  };
  lxEditorsInitialize();
  for (const EnterCase& c : cases) {
    SCOPED_TRACE(std::string(c.want_returns ? "WantReturns " : "no WantReturns ") + (c.ctrl ? "Ctrl+Enter" : "Enter"));
    TForm* form = new TForm(nullptr);
    form->SetBounds(60, 60, 320, 200);
    // The in-place factory returns the base type, hence the cast. The editor is not freed on its
    // own here: the form is its owner and parent, and freeing the form takes it along.
    auto* memo = static_cast<TlxMemo*>(TlxCustomEdit::CreateInplace(TlxMemo::kClass, form, true));
    memo->GetProperties()->SetWantReturns(c.want_returns);
    memo->SetParent(form);
    memo->SetBounds(10, 10, 160, 100);
    form->Show();
    memo->SetFocus();
    application_loop::PumpUntilIdle();
    ASSERT_TRUE(memo->IsFocusWithin());
    bool host_saw_enter = false;
    // Setting the key to 0 marks it as used, so the memo has nothing left to turn into a line
    // break. The flag is captured by reference, and the form is freed in the same pass before the
    // flag goes out of scope.
    memo->OnKeyDown = [&host_saw_enter](TObject*, uint16_t& key, TShiftState) {
      if (key != VK_RETURN)
        return;
      host_saw_enter = true;
      key = 0;
    };
    // These are keys, not characters: pressed without Shift they type "ab", which the expected
    // text relies on.
    application_loop::TypeKeys("AB");
    application_loop::PressKey(VK_RETURN, false, c.ctrl);
    EXPECT_EQ(host_saw_enter, c.host_takes_it);
    EXPECT_EQ(memo->ShownText(), c.host_takes_it ? "ab" : "ab\r\n");
    form->Free();
    test_support::PumpMessagesUntilIdle();
  }
  lxEditorsFinalize();
}

TEST(MemoTest, CtrlASelectsEverythingButCtrlShiftAIsNotTheEditorsKey) {
  MemoForm fixture;
  fixture.edit->SetEditValue(Variant(std::string("one\r\ntwo")));
  test_support::PumpMessagesUntilIdle();
  std::vector<uint16_t> after;
  // Records the keys that get as far as the event after key handling; the counts below tell the
  // two shortcuts apart by it.
  fixture.edit->OnAfterKeyDown = [&](TObject*, uint16_t& key, TShiftState) { after.push_back(key); };
  fixture.FocusEdit();
  IlxInnerMemo* inner = fixture.edit->GetInnerMemo();
  // An empty selection in the middle of the text makes a later "select all" visible in both the
  // start and the length.
  inner->SetSelStart(2);
  inner->SetSelLength(0);
  test_support::InputKey('A', true, true);
  application_loop::PumpUntilIdle();
  EXPECT_EQ(std::count(after.begin(), after.end(), uint16_t('A')), 0);
  inner->SetSelStart(2);
  inner->SetSelLength(0);
  test_support::InputKey('A', false, true);
  application_loop::PumpUntilIdle();
  EXPECT_EQ(inner->GetSelStart(), 0);
  // Eight characters: three for "one", two for the line break and three for "two".
  EXPECT_EQ(inner->GetSelLength(), 8);
  EXPECT_EQ(std::count(after.begin(), after.end(), uint16_t('A')), 1);
}

TEST(MemoTest, ReversedLineBreaksOfAReplacementBecomeTwoBreaksAndTheValueFollows) {
  MemoForm fixture;
  const HWND inner = InnerWindow(fixture.edit);
  // Sent to the EDIT directly, without focus and without ValidateEdit, so the value must follow
  // from the replacement itself. The two breaks leave an empty line between "a" and "b", which
  // makes three lines.
  SendMessageW(inner, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"a\n\rb"));
  EXPECT_EQ(Value(fixture.edit), "a\r\n\r\nb");
  EXPECT_EQ(fixture.edit->Lines()->Count(), 3);
  // The caret stands behind the "b" after the first replacement, so this text is appended. Its
  // break is already in CR LF order and stays a single one.
  SendMessageW(inner, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\r\nc"));
  EXPECT_EQ(Value(fixture.edit), "a\r\n\r\nb\r\nc");
}

// A replacement that is too long is not refused as a whole: the first five characters go in and
// the rest is dropped.
TEST(MemoTest, AReplacementHonoursTheLimitOfTheRealEdit) {
  MemoForm fixture;
  fixture.Props()->SetMaxLength(5);
  const HWND inner = InnerWindow(fixture.edit);
  SendMessageW(inner, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"abcdefgh"));
  EXPECT_EQ(Value(fixture.edit), "abcde");
}

TEST(MemoTest, SetSelTextOnTheFocusedEditorInsertsOnlyWhatFitsMaxLength) {
  MemoForm fixture;
  fixture.Props()->SetMaxLength(10);
  fixture.FocusEdit();
  fixture.Type("12345678");
  // Eight of ten characters are taken, so "ab" goes in. The next call finds no room and leaves the
  // text alone.
  fixture.edit->SetSelText("abcdef");
  EXPECT_EQ(Value(fixture.edit), "12345678ab");
  fixture.edit->SetSelText("cd");
  EXPECT_EQ(Value(fixture.edit), "12345678ab");
  // Replacing a selection frees its room.
  IlxInnerMemo* inner = fixture.edit->GetInnerMemo();
  // The text is full with ten characters, but the four selected ones are about to go. That leaves
  // room for "xyzu" out of the six offered.
  inner->SetSelStart(0);
  inner->SetSelLength(4);
  fixture.edit->SetSelText("xyzuvw");
  EXPECT_EQ(Value(fixture.edit), "xyzu5678ab");
}

// The lone LF stays as it is, since the line break rule rewrites LF CR pairs. The change does not
// count as one the user made after entering the editor.
TEST(MemoTest, SetSelTextWhileUnfocusedIsTheProgramsChange) {
  MemoForm fixture;
  fixture.edit->SetSelText("ab\ncd");
  EXPECT_EQ(Value(fixture.edit), "ab\ncd");
  EXPECT_FALSE(fixture.edit->ModifiedAfterEnter());
}

TEST(MemoTest, ClearAndCutDeleteTheSelectionThroughTheRealEdit) {
  MemoForm fixture;
  fixture.edit->SetEditValue(Variant(std::string("hello world")));
  test_support::PumpMessagesUntilIdle();
  IlxInnerMemo* inner = fixture.edit->GetInnerMemo();
  // Selects " world" with its leading space, so "hello" remains. The cut below then takes "he"
  // from the front.
  inner->SetSelStart(5);
  inner->SetSelLength(6);
  fixture.edit->ClearSelection();
  EXPECT_EQ(Value(fixture.edit), "hello");
  inner->SetSelStart(0);
  inner->SetSelLength(2);
  fixture.edit->CutToClipboard();
  EXPECT_EQ(Value(fixture.edit), "llo");
  // The clearing state must not outlast the operation.
  EXPECT_FALSE(fixture.edit->IsClearing());
}

// A WM_CUT that reaches the focused inner control from outside (another
// program, the system's own handling of Ctrl+X) is the editor's to carry
// out, the same for the single-line edit and the memo: an editable editor
// cuts, a read-only one copies the selection and keeps its text, and one
// whose OnEditing refuses keeps its text too.
template <class Edit>
void CheckOutsideCut(const char* kind) {
  enum class Mode { kEditable, kReadOnly, kEditingRefused };
  struct Case {
    Mode mode;
    const char* text_after;
    const char* clipboard_after;
  };
  // The six selected characters are "hello " with the space. A null clipboard text means that the
  // case makes no statement about the clipboard.
  const Case cases[] = {
      {Mode::kEditable, "world", "hello "},
      {Mode::kReadOnly, "hello world", "hello "},
      {Mode::kEditingRefused, "hello world", nullptr},
  };
  for (const Case& c : cases) {
    EditForm<Edit> fixture;
    fixture.edit->GetProperties()->SetReadOnly(c.mode == Mode::kReadOnly);
    // Refusing editing concerns the user's changes: the value set by the program on the next line
    // still arrives, as the expected text shows.
    if (c.mode == Mode::kEditingRefused)
      fixture.edit->OnEditing = [](TObject*, bool& can_edit) { can_edit = false; };
    fixture.edit->SetEditValue(Variant(std::string("hello world")));
    fixture.edit->SetFocus();
    test_support::PumpMessagesUntilIdle();
    IlxInnerTextEdit* inner = fixture.edit->GetInnerTextEdit();
    inner->SetSelStart(0);
    inner->SetSelLength(6);
    // A known text in the clipboard, so that a cut or copy that did nothing is noticed instead of
    // passing on leftovers from the previous case.
    Clipboard()->SetAsText("before");
    SendMessageW(inner->GetControl()->Handle(), WM_CUT, 0, 0);
    test_support::PumpMessagesUntilIdle();
    wchar_t shown[64] = {};
    // Reads the text from the window itself, so the check covers what the EDIT holds and not just
    // the editor's value.
    GetWindowTextW(inner->GetControl()->Handle(), shown, 64);
    const int mode = static_cast<int>(c.mode);
    EXPECT_EQ(Utf16ToUtf8(reinterpret_cast<const char16_t*>(shown)), c.text_after) << kind << " mode " << mode;
    if (c.clipboard_after != nullptr) {
      EXPECT_EQ(Clipboard()->AsText(), c.clipboard_after) << kind << " mode " << mode;
    }
  }
}

TEST(MemoTest, AnOutsideCutGoesThroughTheEditorLikeTheSingleLineEdits) {
  CheckOutsideCut<TlxTextEdit>("text edit");
  CheckOutsideCut<TlxMemo>("memo");
}

// Setting the value through the inner interface counts as a change of the text, not of the edit
// value, so the two events are counted separately.
TEST(MemoTest, TheInterfaceSetsTheTextWithOneOnChangeAndNoEditValueChanged) {
  MemoForm fixture;
  int changes = 0;
  int value_changes = 0;
  fixture.Props()->OnChange = [&](TObject*) { ++changes; };
  fixture.Props()->OnEditValueChanged = [&](TObject*) { ++value_changes; };
  fixture.edit->GetInnerMemo()->SetEditValue(Variant(std::string("line 1\r\nline 2")));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(value_changes, 0);
  EXPECT_EQ(fixture.edit->Lines()->Count(), 2);
  // The same text again is no change.
  fixture.edit->GetInnerMemo()->SetEditValue(Variant(std::string("line 1\r\nline 2")));
  EXPECT_EQ(changes, 1);
}

TEST(MemoTest, OutsideSetTextBecomesTheValueButTheEditorsOwnTextDoesNotComeBack) {
  MemoForm fixture;
  int value_changes = 0;
  fixture.Props()->OnEditValueChanged = [&](TObject*) { ++value_changes; };
  SendMessageW(InnerWindow(fixture.edit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"from outside"));
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(Value(fixture.edit), "from outside");
  // A baseline, because the test does not fix how many notices the outside text causes. Setting
  // "own" may add one at most; a second would mean that the editor's own text came back as if from
  // outside.
  const int after_outside = value_changes;
  fixture.edit->SetEditValue(Variant(std::string("own")));
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(Value(fixture.edit), "own");
  EXPECT_LE(value_changes - after_outside, 1);
  EXPECT_EQ(fixture.edit->Lines()->Get(0), "own");
}

TEST(MemoTest, VisibleLineCountSizesTheEditorByLinesOfText) {
  MemoForm fixture;
  TlxMemo* memo = fixture.edit;
  fixture.Props()->SetVisibleLineCount(0);
  memo->SetBounds(10, 10, 160, 100);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(memo->Height(), 100);
  fixture.Props()->SetVisibleLineCount(4);
  // Asks for a height of 100 again, but with a line count set the editor works out its own height.
  // With the count at 0 above, the 100 was kept.
  memo->SetBounds(10, 10, 160, 100);
  test_support::PumpMessagesUntilIdle();
  const int32_t four = memo->Height();
  fixture.Props()->SetVisibleLineCount(5);
  memo->SetBounds(10, 10, 160, 100);
  test_support::PumpMessagesUntilIdle();
  const int32_t five = memo->Height();
  TlxCanvas& canvas = memo->Canvas();
  // The line height is measured with the font of the memo's style, as the canvas may hold another
  // one.
  canvas.AssignFont(*memo->GetStyle()->GetTextFont());
  const int32_t line = canvas.MeasureTextHeight("Zg");
  // Frame and insets are the same in both heights, so the difference is exactly one line.
  EXPECT_EQ(five - four, line);
  // The frame and the insets of one pixel above and three below.
  const TRect client = memo->GetViewInfo().ClientRect;
  EXPECT_EQ(client.Height(), 5 * line + 4);
  fixture.Props()->SetVisibleLineCount(-3);
  EXPECT_EQ(fixture.Props()->VisibleLineCount(), 0);
}

TEST(MemoTest, BothScrollBarsArePaintedOverTheSystemOnesWithTheGripColourBetween) {
  MemoForm fixture;
  TlxMemo* memo = fixture.edit;
  // With word wrap the long lines would be broken to the width and there would be nothing to
  // scroll sideways. The thirty lines take care of the vertical bar.
  fixture.Props()->SetWordWrap(false);
  fixture.Props()->SetScrollBars(ssBoth);
  std::string text;
  for (int i = 0; i < 30; ++i)
    text += "line " + std::to_string(i) + " with a long tail that does not fit the width\r\n";
  memo->SetEditValue(Variant(text));
  test_support::PumpMessagesUntilIdle();
  // The painted bars take their state from the system bars of the inner control; this brings them
  // in line before they are checked.
  memo->SyncScrollBarsWithInnerControl(false);
  test_support::PumpMessagesUntilIdle();
  EXPECT_TRUE(memo->ScrollBarsInUse());
  EXPECT_TRUE(memo->HasScrollBars());
  ASSERT_NE(memo->VScrollBar(), nullptr);
  ASSERT_NE(memo->HScrollBar(), nullptr);
  EXPECT_TRUE(memo->VScrollBar()->Visible());
  EXPECT_TRUE(memo->HScrollBar()->Visible());

  // The corner between the system bars, in the inner window's coordinates,
  // shows the painter's size-grip colour.
  auto* inner = static_cast<TlxCustomInnerMemo*>(memo->GetInnerMemo()->GetControl());
  const TRect corner = inner->ScrollBarCorner();
  ASSERT_FALSE(corner.IsEmpty());
  // The corner belongs to the non-client area, which an ordinary invalidation does not repaint;
  // RDW_FRAME includes it and RDW_UPDATENOW paints before the call returns.
  RedrawWindow(inner->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  test_support::PumpMessagesUntilIdle();
  // A window DC starts at the window's top left corner and covers the non-client area, so the
  // corner's coordinates can be used unchanged.
  const HDC dc = GetWindowDC(inner->Handle());
  const COLORREF shown = GetPixel(dc, (corner.Left + corner.Right) / 2, (corner.Top + corner.Bottom) / 2);
  ReleaseDC(inner->Handle(), dc);
  const COLORREF grip = ColorToRGB(memo->GetPainter()->GetDefaultSizeGripAreaColor());
  EXPECT_TRUE(test_support::ColorsNear(shown, grip, 8)) << std::hex << shown << " " << grip;

  // A line step of the painted bar scrolls the real edit by one line.
  const auto first_line = [&] { return SendMessageW(inner->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0); };
  // Compared relative to the start, because the first visible line need not be 0. The position is
  // passed by reference and comes back as the system bar's new position.
  const LRESULT before = first_line();
  int32_t position = 0;
  memo->ScrollContent(sbVertical, scLineDown, position);
  EXPECT_EQ(first_line(), before + 1);
  EXPECT_EQ(position, GetScrollPos(inner->Handle(), SB_VERT));
  EXPECT_EQ(memo->LastScrollPosition(), position);
}

// The same text and cell size are used with both bar styles, so the number of rows depends on the
// bars alone.
TEST(MemoTest, ACellDrawsFromTheTopAndWrapsOnlyWithoutAHorizontalBar) {
  const std::string text = "alpha beta gamma delta epsilon zeta eta theta";
  for (const TScrollStyle bars : {ssVertical, ssBoth}) {
    painter_test::Surface surface(120, 90);
    TlxMemoProperties properties(nullptr);
    properties.SetScrollBars(bars);
    TlxEditStyle style(nullptr, false);
    TlxCustomMemoViewData data(&properties, &style, true);
    TlxCustomMemoViewInfo info;
    // The mouse lies outside the cell and no button is down, so no hover or pressed state enters
    // the drawing.
    data.Calculate(surface.canvas(), TRect(0, 0, 100, 80), TPoint(-1, -1), kLxNoMouseButton, {}, info, false);
    data.ApplyEditValueToViewInfo(surface.canvas(), Variant(text), info);
    info.Draw(surface.canvas());
    ASSERT_TRUE(info.TextOutData.Initialized);
    EXPECT_EQ(info.TextOutData.RowCount > 1, bars == ssVertical) << int(bars);
    // The first row starts at the top of the text rect, not in the middle.
    int32_t first_dark_row = -1;
    // Looks for the first row with a dark pixel. The inner break leaves one row, the outer
    // condition then ends the search; -1 remains if nothing was drawn and fails the first check
    // below.
    for (int32_t y = 0; y < 80 && first_dark_row < 0; ++y)
      for (int32_t x = 0; x < 100; ++x)
        if (GetRValue(surface.At(x, y)) < 100) {
          first_dark_row = y;
          break;
        }
    EXPECT_GE(first_dark_row, 0);
    EXPECT_LT(first_dark_row, 12);
  }
}

TEST(MemoTest, AFormRoundTripKeepsTheLinesAndTheSettings) {
  lxEditorsInitialize();
  TMemoryStream stream;
  {
    TlxMemo written(nullptr);
    written.GetProperties()->SetScrollBars(ssVertical);
    written.GetProperties()->SetWantTabs(true);
    written.GetProperties()->SetWantReturns(false);
    written.GetProperties()->SetVisibleLineCount(3);
    // The text is set through the lines, and after loading it is also read through the edit value,
    // so both views have to agree.
    written.Lines()->SetText("first\r\nsecond");
    stream.WriteComponent(written);
  }
  TlxMemo read(nullptr);
  // Writing leaves the position at the end of the stream; reading has to start from the beginning.
  stream.SetPosition(0);
  stream.ReadComponent(&read);
  EXPECT_EQ(read.GetProperties()->ScrollBars(), ssVertical);
  EXPECT_TRUE(read.GetProperties()->WantTabs());
  EXPECT_FALSE(read.GetProperties()->WantReturns());
  EXPECT_EQ(read.GetProperties()->VisibleLineCount(), 3);
  ASSERT_EQ(read.Lines()->Count(), 2);
  EXPECT_EQ(read.Lines()->Get(1), "second");
  EXPECT_EQ(VarToStrDef(read.EditValue(), ""), "first\r\nsecond");
  lxEditorsFinalize();
}

TEST(MemoTest, TheKindIsRegisteredWithTheMemoAsItsControl) {
  lxEditorsInitialize();
  lxMemoModuleStart();
  EXPECT_NE(lxGetRegisteredEditProperties().FindByClassName("TlxMemoProperties"), nullptr);
  EXPECT_EQ(lxGetFilterEditsController().FindHelperClass(&TlxMemoProperties::kClass),
            &StatelessInstance<TlxFilterMemoHelper>());
  TlxMemoProperties properties(nullptr);
  // The properties name the classes for the control, the view info and the view data; this is how
  // code that knows the kind alone finds the matching ones.
  EXPECT_EQ(properties.GetEditControlClass(), &TlxMemo::kClass);
  EXPECT_EQ(properties.GetViewInfoClass().Class, &TlxCustomMemoViewInfo::kClass);
  EXPECT_EQ(properties.GetViewDataClass().Class, &TlxCustomMemoViewData::kClass);
  lxMemoModuleEnd();
  lxEditorsFinalize();
}

}  // namespace memo_win_test
