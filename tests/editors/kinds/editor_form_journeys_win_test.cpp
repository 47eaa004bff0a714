// Editors on a form as a user meets them: the focus comes by Tab from the
// control before, real keys go through the application's loop, and Tab
// leaves for the control after. What the editor holds then is what the
// program reads. Esc gives the value on entry back; a value that the
// program's check refuses is told once, stays shown and keeps the focus
// for correction.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editors/core/edit_control_win.h"
#include "editors/editors_module_win.h"
#include "editors/kinds/check/check_box_win.h"
#include "editors/kinds/dates/date_edit_win.h"
#include "editors/kinds/image_combo/image_combo_box_win.h"
#include "editors/kinds/image_combo/image_combo_items.h"
#include "editors/kinds/memo/memo_win.h"
#include "editors/kinds/mru/mru_edit_win.h"
#include "editors/mask/mask_edit_properties.h"
#include "editors/mask/mask_edit_win.h"
#include "editors/kinds/numeric/calc_edit_win.h"
#include "editors/kinds/numeric/currency_edit_win.h"
#include "editors/kinds/numeric/spin_edit_win.h"
#include "editors/popups/combo_box_win.h"
#include "editors/popups/drop_down_edit_properties.h"
#include "editors/text/text_edit_control_win.h"
#include "platform/rtl/date_text.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/variant.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "tests/editors/core/application_loop_win.h"
#include "tests/support/input.h"
#include "tests/support/modal_script.h"

namespace editor_form_journeys_win_test {

using application_loop::PressKey;
using application_loop::PumpUntilIdle;
using application_loop::TypeKeys;

// A text edit before and one after the editor under test, the first one
// focused; the errors the application reports are kept.
class JourneyForm {
 public:
  // The exception handler is set before the form exists, so errors raised while the editor is made
  // or shown are collected too. The three controls get their parent in the order before, editor,
  // after, which is the order the tests expect Tab to follow.
  explicit JourneyForm(const std::function<TlxCustomEdit*(TForm*)>& make_editor) {
    lxEditorsInitialize();
    SetCursorPos(5, 5);
    Application->OnException = [this](TObject*, const Exception& error) { errors.push_back(error.what()); };
    form = new TForm(nullptr);
    form->SetBounds(60, 60, 360, 320);
    before = Place(new TlxTextEdit(form), 10, 24);
    editor = make_editor(form);
    // An editor taller than 40 keeps its height, such as the memo with 80, and the others get 24.
    // The memo then ends at 130, well above the last edit at 220.
    Place(editor, 50, editor->Height() > 40 ? editor->Height() : 24);
    after = Place(new TlxTextEdit(form), 220, 24);
    form->Show();
    SetForegroundWindow(form->Handle());
    // The focus is given to the inner control, the window that takes the typing, so the first Tab
    // of a test starts from where a user's would.
    before->InnerControl()->SetFocus();
    PumpUntilIdle();
  }
  // The order matters: the form is freed and the queue drained while the handler can still store
  // errors, then the handler is removed because it captures this object, and the editors are
  // finalized last.
  ~JourneyForm() {
    form->Free();
    PumpUntilIdle();
    Application->OnException = nullptr;
    lxEditorsFinalize();
  }
  JourneyForm(const JourneyForm&) = delete;
  JourneyForm& operator=(const JourneyForm&) = delete;

  // An editor may hold the focus itself or in an inner window, so any descendant counts. GetFocus
  // gives null when no window of this thread has the focus, and that counts as not in the control.
  bool FocusIn(TWinControl* control) const {
    const HWND focus = GetFocus();
    return focus != nullptr && (focus == control->Handle() || IsChild(control->Handle(), focus));
  }

  TForm* form = nullptr;
  TlxTextEdit* before = nullptr;
  TlxCustomEdit* editor = nullptr;
  TlxTextEdit* after = nullptr;
  std::vector<std::string> errors;

 private:
  // Returns the pointer in the type it came in, so the two text edits can be stored as TlxTextEdit
  // without a cast.
  template <class Control>
  Control* Place(Control* control, int32_t top, int32_t height) {
    control->SetParent(form);
    control->SetBounds(10, top, 220, height);
    return control;
  }
};

// Null gets a marker of its own, so a comparison tells an editor without a value from one holding
// an empty string.
std::string Shown(const Variant& value) { return value.IsNull() ? std::string("<Null>") : VarToStrDef(value, ""); }

std::string ShownAsDate(const Variant& value) {
  return value.IsNull() ? std::string("<Null>") : FormatDateTime("yyyy-mm-dd", value.AsDateTime());
}

// Real key strokes for every character of `text` that the keyboard has.
void TypeText(const std::string& text) {
  for (const char ch : text) {
    // The low byte of the result is the virtual key and bit 0x100 means Shift. On a US keyboard
    // 'A' gives 0x141, which is key 0x41 with Shift. A character without a key gives -1; the
    // ASSERT then leaves only this function, and the calling test runs on with the text cut short.
    const SHORT key = VkKeyScanA(ch);
    ASSERT_NE(key, -1) << "no key for " << ch;
    PressKey(static_cast<UINT>(key & 0xFF), (key & 0x100) != 0);
  }
}

// No value is set, so the edit starts with null; the cases that expect "<Null>" rely on that.
TlxCustomEdit* MakeText(TForm* form) { return new TlxTextEdit(form); }

TlxCustomEdit* MakeSpin(TForm* form) {
  auto* spin = new TlxSpinEdit(form);
  // The large step is made 10 so that PageUp can be told from Up, which moves the value by 1.
  spin->GetProperties()->SetLargeIncrement(10);
  spin->SetEditValue(Variant(int32_t{5}));
  return spin;
}

TlxCustomEdit* MakeCombo(TForm* form) {
  auto* combo = new TlxComboBox(form);
  TStringList items;
  for (const char* item : {"Apfel", "Birne", "Kiwi"})
    items.Add(item);
  combo->GetProperties()->SetItems(&items);
  // The value starts on the first item, so one Down in the open list reaches Birne and two reach
  // Kiwi.
  combo->SetEditValue(Variant(std::string("Apfel")));
  return combo;
}

TlxCustomEdit* MakeImageCombo(TForm* form) {
  auto* combo = new TlxImageComboBox(form);
  // The items carry the values 1, 2 and 3 beside their descriptions. Picking Zwei has to give 2,
  // which is neither its text nor its index 1, so the tests see that the item's value is what the
  // editor holds.
  int32_t value = 1;
  for (const char* description : {"Eins", "Zwei", "Drei"}) {
    TlxImageComboBoxItem* item = combo->GetProperties()->Items()->Add();
    item->SetDescription(description);
    item->SetValue(Variant(value++));
  }
  combo->SetEditValue(Variant(int32_t{1}));
  return combo;
}

TlxCustomEdit* MakeMemo(TForm* form) {
  auto* memo = new TlxMemo(form);
  // More than the 40 up to which JourneyForm flattens an editor to one line, so there is room for
  // the line break.
  memo->SetHeight(80);
  return memo;
}

// The maker is a plain function pointer, so only functions and lambdas without captures fit; the
// keys may be any callable. The maker runs before the form is shown, the keys once the editor has
// the focus, and the expected text is compared after the focus has left.
struct Journey {
  const char* name;
  TlxCustomEdit* (*make)(TForm*);
  std::function<void()> keys;
  const char* expected;
  // The value is a date, compared as year-month-day whatever the order in
  // which the user's settings write it.
  bool is_date = false;
};

// Built once, on the first call, but the lambdas run later inside a living JourneyForm. The date
// text is therefore formed with the settings in force when it is typed. TypeKeys presses the keys
// without Shift, which is why "ABC" is expected back as "abc".
const std::vector<Journey>& Journeys() {
  static const std::vector<Journey> journeys = {
      {"text: typed letters", MakeText, [] { TypeKeys("ABC"); }, "abc"},
      {"text: Esc gives the value on entry back", MakeText,
       [] {
         // The letters have changed the shown text but the value on entry was null, so null is
         // what Esc has to bring back.
         TypeKeys("AB");
         PressKey(VK_ESCAPE);
       },
       "<Null>"},
      {"spin: Up, Up, Down and PageUp", MakeSpin,
       [] {
         // Starting from 5 the value goes to 6, 7, back to 6, and with the large step of 10 to 16.
         PressKey(VK_UP);
         PressKey(VK_UP);
         PressKey(VK_DOWN);
         PressKey(VK_PRIOR);
       },
       "16"},
      {"spin: Esc after Up gives the value back", MakeSpin,
       [] {
         PressKey(VK_UP);
         PressKey(VK_ESCAPE);
       },
       "5"},
      {"spin: typed digits", MakeSpin,
       [] {
         // Removes the starting 5 first, so the typed digits stand alone as 42 and do not join it.
         PressKey(VK_BACK);
         TypeKeys("42");
       },
       "42"},
      {"currency: typed digits", [](TForm* form) -> TlxCustomEdit* { return new TlxCurrencyEdit(form); },
       [] { TypeKeys("125"); }, "125"},
      {"calc: typed digits", [](TForm* form) -> TlxCustomEdit* { return new TlxCalcEdit(form); },
       [] { TypeKeys("77"); }, "77"},
      {"memo: Ctrl+Enter breaks the line", MakeMemo,
       [] {
         TypeKeys("AB");
         // The third argument holds Ctrl down. The break is stored as carriage return and line
         // feed, as the expected text shows.
         PressKey(VK_RETURN, false, true);
         TypeKeys("C");
       },
       "ab\r\nc"},
      {"check box: Space checks", [](TForm* form) -> TlxCustomEdit* { return new TlxCheckBox(form); },
       [] { PressKey(VK_SPACE); }, "True"},
      {"combo: Alt+Down, Down and Enter pick", MakeCombo,
       [] {
         // The fourth argument holds Alt down, which opens the list on Apfel; the plain Down then
         // moves to Birne and Enter takes it.
         PressKey(VK_DOWN, false, false, true);
         PressKey(VK_DOWN);
         PressKey(VK_RETURN);
       },
       "Birne"},
      {"combo: F4, Down and Enter pick", MakeCombo,
       [] {
         PressKey(VK_F4);
         PressKey(VK_DOWN);
         PressKey(VK_DOWN);
         PressKey(VK_RETURN);
       },
       "Kiwi"},
      {"combo: Esc in the open list keeps the value", MakeCombo,
       [] {
         // Down has moved the highlight to Birne, but without Enter it is only a highlight: Esc
         // closes the list and Apfel stays.
         PressKey(VK_F4);
         PressKey(VK_DOWN);
         PressKey(VK_ESCAPE);
       },
       "Apfel"},
      {"image combo: Alt+Down, Down and Enter pick", MakeImageCombo,
       [] {
         PressKey(VK_DOWN, false, false, true);
         PressKey(VK_DOWN);
         PressKey(VK_RETURN);
       },
       "2"},
      {"date: a typed date, read back as a date", [](TForm* form) -> TlxCustomEdit* { return new TlxDateEdit(form); },
       [] { TypeText(DateToStr(EncodeDate(2024, 2, 1))); }, "2024-02-01", true},
      {"date: Alt+Down, Right and Enter pick the next day",
       [](TForm* form) -> TlxCustomEdit* {
         auto* edit = new TlxDateEdit(form);
         // A fixed start date makes the result independent of today: Right moves from 1 to 2
         // February, and Enter takes that day.
         edit->SetEditValue(Variant(EncodeDate(2024, 2, 1)));
         return edit;
       },
       [] {
         PressKey(VK_DOWN, false, false, true);
         PressKey(VK_RIGHT);
         PressKey(VK_RETURN);
       },
       "2024-02-02", true},
      {"MRU: typed letters", [](TForm* form) -> TlxCustomEdit* { return new TlxMRUEdit(form); }, [] { TypeKeys("XY"); },
       "xy"},
  };
  return journeys;
}

// Each journey gets a fresh form, so no value, error or focus carries over to the next. The value
// is read only after the second Tab, since leaving is what makes the editor finish its entry; from
// then on it must no longer count as modified.
TEST(EditorFormJourneysTest, TabInTheKindsOwnKeysAndTabOutLeaveTheValueTheUserChose) {
  for (const Journey& journey : Journeys()) {
    SCOPED_TRACE(journey.name);
    JourneyForm fixture(journey.make);
    PressKey(VK_TAB);
    // A failed ASSERT returns from the test, so later journeys do not run, but the fixture's
    // destructor still frees the form.
    ASSERT_TRUE(fixture.FocusIn(fixture.editor)) << "Tab did not bring the focus into the editor";
    journey.keys();
    PressKey(VK_TAB);
    EXPECT_TRUE(fixture.FocusIn(fixture.after)) << "Tab did not take the focus on";
    const Variant value = fixture.editor->GetEditValue();
    EXPECT_EQ(journey.is_date ? ShownAsDate(value) : Shown(value), journey.expected);
    EXPECT_FALSE(fixture.editor->Modified());
    // The text after a gtest check is evaluated only when the check fails, so front() is not
    // reached while the list is empty.
    EXPECT_TRUE(fixture.errors.empty()) << fixture.errors.front();
  }
}

// A real click, after which the pointer leaves the form: a control under
// the pointer polls for its leaving, and the application's loop would
// never fall quiet.
void ClickAndMoveAway(TWinControl* control, POINT client_point) {
  test_support::InputClick(control->Handle(), client_point);
  PumpUntilIdle(300);
  // The form starts at 60, 60, so this point lies outside it; only from here on can the unlimited
  // wait for an idle queue come to an end.
  SetCursorPos(5, 5);
  PumpUntilIdle();
}

// The focus taken by clicks: a click into the editor, the keys, and a
// click into the control after it, which leaves the editor as Tab does.
TEST(EditorFormJourneysTest, AClickInTheKeysAndAClickElsewhereLeaveTheValueTheUserChose) {
  const Journey journeys[] = {
      {"text", MakeText, [] { TypeKeys("AB"); }, "ab"},
      {"spin", MakeSpin, [] { PressKey(VK_UP); }, "6"},
      {"combo, the list left open", MakeCombo,
       [] {
         // The list is left open with Birne highlighted. The click elsewhere has to close it
         // without taking the highlight, so Apfel is still expected.
         PressKey(VK_F4);
         PressKey(VK_DOWN);
       },
       "Apfel"},
      {"memo", MakeMemo, [] { TypeKeys("X"); }, "x"},
      {"check box, the click itself", [](TForm* form) -> TlxCustomEdit* { return new TlxCheckBox(form); }, [] {},
       "True"},
  };
  for (const Journey& journey : journeys) {
    SCOPED_TRACE(journey.name);
    JourneyForm fixture(journey.make);
    // For the check box this click is already the whole input: it brings the focus and sets the
    // check, which is why its keys are empty.
    ClickAndMoveAway(fixture.editor, POINT{12, 10});
    ASSERT_TRUE(fixture.FocusIn(fixture.editor)) << "the click did not bring the focus into the editor";
    journey.keys();
    ClickAndMoveAway(fixture.after, POINT{30, 10});
    // Looked at only after the click into the next control, because closing an open list is part
    // of what leaving the editor has to do.
    EXPECT_FALSE(fixture.editor->IsPopupOpen());
    EXPECT_TRUE(fixture.FocusIn(fixture.after)) << "the click did not take the focus on";
    EXPECT_EQ(Shown(fixture.editor->GetEditValue()), journey.expected);
    EXPECT_TRUE(fixture.errors.empty()) << fixture.errors.front();
  }
}

// Keys that would change each kind, pressed on a read-only editor: the
// value stays, nothing is told, and Tab still goes on.
TEST(EditorFormJourneysTest, AReadOnlyEditorRefusesTheKindsKeysWithNoChange) {
  const Journey journeys[] = {
      {"text", MakeText, [] { TypeKeys("ABC"); }, "<Null>"},
      {"spin", MakeSpin,
       [] {
         // Tries the three ways into the value: the small step, the large step and typing. None
         // may move it from 5.
         PressKey(VK_UP);
         PressKey(VK_PRIOR);
         TypeKeys("9");
       },
       "5"},
      {"check box", [](TForm* form) -> TlxCustomEdit* { return new TlxCheckBox(form); }, [] { PressKey(VK_SPACE); },
       "False"},
      {"combo", MakeCombo,
       [] {
         PressKey(VK_F4);
         PressKey(VK_DOWN);
         PressKey(VK_RETURN);
         // A last Down after Enter, so the key also meets the combo with its list closed, where it
         // could step to the next item directly.
         PressKey(VK_DOWN);
       },
       "Apfel"},
      {"image combo", MakeImageCombo,
       [] {
         PressKey(VK_DOWN, false, false, true);
         PressKey(VK_DOWN);
         PressKey(VK_RETURN);
       },
       "1"},
      {"memo", MakeMemo,
       [] {
         TypeKeys("AB");
         PressKey(VK_RETURN, false, true);
       },
       "<Null>"},
  };
  for (const Journey& journey : journeys) {
    SCOPED_TRACE(journey.name);
    JourneyForm fixture(journey.make);
    // Set after the maker has given its starting value, so the refusal concerns only the user's
    // keys.
    fixture.editor->Properties()->SetReadOnly(true);
    // The shown text is compared as well as the value: a key might alter what is displayed without
    // the value following.
    const std::string shown_before = fixture.editor->ShownText();
    PressKey(VK_TAB);
    ASSERT_TRUE(fixture.FocusIn(fixture.editor));
    journey.keys();
    // A read-only editor may still open its list. It is closed here first, so that the Tab below
    // tests leaving the editor and not how an open list treats the key.
    if (fixture.editor->IsPopupOpen())
      PressKey(VK_ESCAPE);
    PressKey(VK_TAB);
    EXPECT_TRUE(fixture.FocusIn(fixture.after));
    const Variant value = fixture.editor->GetEditValue();
    EXPECT_EQ(value.IsNull() ? std::string("<Null>") : VarToStrDef(value, ""), journey.expected);
    EXPECT_EQ(fixture.editor->ShownText(), shown_before);
    EXPECT_TRUE(fixture.errors.empty()) << fixture.errors.front();
  }
}

// A program handler that raises where the user's key reaches it: the
// error is told once, the editor holds what the user chose, the popup is
// closed and Tab goes on.
struct RaisingHandler {
  const char* name;
  TlxCustomEdit* (*make)(TForm*);
  void (*install)(TlxCustomEdit* editor);
  std::function<void()> keys;
  const char* expected;
};

// The handler throws at each change, so the cases that use it make just one change, which keeps
// the expected number of errors at one.
void RaiseOnChange(TlxCustomEdit* editor) {
  editor->Properties()->OnChange = [](TObject*) { throw Exception("Fehler im Programm"); };
}

void RaiseOnEditValueChanged(TlxCustomEdit* editor) {
  editor->Properties()->OnEditValueChanged = [](TObject*) { throw Exception("Fehler im Programm"); };
}

// The cast is unchecked, so this may be installed only on an editor whose properties derive from
// TlxCustomDropDownEditProperties, as the combo box's do.
void RaiseOnClosePopup(TlxCustomEdit* editor) {
  static_cast<TlxCustomDropDownEditProperties*>(editor->Properties())->OnClosePopup = [](TObject*, int32_t) {
    throw Exception("Fehler im Programm");
  };
}

TEST(EditorFormJourneysTest, AHandlerThatRaisesUnderTheUsersKeyIsToldOnceAndTheChoiceStays) {
  // F4 opens the list on the first item, Down moves to the second and Enter picks it: Birne in the
  // combo, the value 2 in the image combo.
  const auto pick_second = [] {
    PressKey(VK_F4);
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
  };
  const RaisingHandler handlers[] = {
      {"text, OnChange", MakeText, RaiseOnChange, [] { TypeKeys("A"); }, "a"},
      {"spin, OnEditValueChanged", MakeSpin, RaiseOnEditValueChanged, [] { PressKey(VK_UP); }, "6"},
      {"check box, OnChange", [](TForm* form) -> TlxCustomEdit* { return new TlxCheckBox(form); }, RaiseOnChange,
       [] { PressKey(VK_SPACE); }, "True"},
      {"combo, OnEditValueChanged", MakeCombo, RaiseOnEditValueChanged, pick_second, "Birne"},
      {"combo, OnClosePopup", MakeCombo, RaiseOnClosePopup, pick_second, "Birne"},
      {"image combo, OnChange", MakeImageCombo, RaiseOnChange, pick_second, "2"},
  };
  for (const RaisingHandler& handler : handlers) {
    SCOPED_TRACE(handler.name);
    JourneyForm fixture(handler.make);
    PressKey(VK_TAB);
    ASSERT_TRUE(fixture.FocusIn(fixture.editor));
    // Installed once the editor has the focus, so neither the starting value nor the entry can set
    // the handler off and add an error of its own.
    handler.install(fixture.editor);
    handler.keys();
    // Checked before Tab, so this one error belongs to the user's key. It reached Application's
    // handler, which means the exception did not end the loop that carried the key.
    EXPECT_EQ(fixture.errors, std::vector<std::string>{"Fehler im Programm"});
    EXPECT_FALSE(fixture.editor->IsPopupOpen());
    // Leaving the editor may run the raising handler once more. The list is emptied here so that
    // such a second report is counted apart from the first, and the check at the end allows at
    // most one.
    fixture.errors.clear();
    PressKey(VK_TAB);
    EXPECT_TRUE(fixture.FocusIn(fixture.after));
    EXPECT_EQ(Shown(fixture.editor->GetEditValue()), handler.expected);
    EXPECT_LE(fixture.errors.size(), 1u);
  }
}

// A program handler that asks the user in a message box where the user's
// key reaches it: the box's own loop runs and is answered, and the editor
// then holds the choice, with its list closed and Tab going on.
struct AskingHandler {
  const char* name;
  TlxCustomEdit* (*make)(TForm*);
  // The installer also gets the counter, which its handler raises at every call; the test can then
  // prove that the box really was asked for.
  void (*install)(TlxCustomEdit* editor, int32_t& asked);
  std::function<void()> keys;
  const char* expected;
};

void AskInMessageBox(int32_t& asked) {
  ++asked;
  // The script has to be in place before MessageBoxW, which does not return until the box is
  // answered. It reports false as long as this thread has no dialog yet and true once it has sent
  // the answer.
  test_support::RunWhileModal([] {
    const HWND box = test_support::FindThreadDialog();
    if (box == nullptr)
      return false;
    // Posted rather than sent: the script returns at once and the box's own loop handles OK as if
    // the button had been pressed.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return true;
  });
  MessageBoxW(nullptr, L"Wirklich?", L"Frage", MB_OK);
}

TEST(EditorFormJourneysTest, AHandlerThatAsksInAModalBoxLeavesTheChoiceAndTheFocus) {
  const auto pick_second = [] {
    PressKey(VK_F4);
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
  };
  const AskingHandler handlers[] = {
      {"combo, OnEditValueChanged", MakeCombo,
       [](TlxCustomEdit* editor, int32_t& asked) {
         editor->Properties()->OnEditValueChanged = [&asked](TObject*) { AskInMessageBox(asked); };
       },
       pick_second, "Birne"},
      {"combo, OnClosePopup", MakeCombo,
       [](TlxCustomEdit* editor, int32_t& asked) {
         static_cast<TlxCustomDropDownEditProperties*>(editor->Properties())->OnClosePopup =
             [&asked](TObject*, int32_t) { AskInMessageBox(asked); };
       },
       pick_second, "Birne"},
      {"spin, OnChange", MakeSpin,
       [](TlxCustomEdit* editor, int32_t& asked) {
         editor->Properties()->OnChange = [&asked](TObject*) { AskInMessageBox(asked); };
       },
       [] { PressKey(VK_UP); }, "6"},
      {"text, OnValidate", MakeText,
       [](TlxCustomEdit* editor, int32_t& asked) {
         // The handler touches neither the value nor the error arguments, so the check lets "ab"
         // through; only the box in the middle of it is being tested.
         editor->Properties()->OnValidate = [&asked](TObject*, Variant&, std::string&, bool&) {
           AskInMessageBox(asked);
         };
       },
       [] { TypeKeys("AB"); }, "ab"},
  };
  for (const AskingHandler& handler : handlers) {
    SCOPED_TRACE(handler.name);
    JourneyForm fixture(handler.make);
    int32_t asked = 0;
    PressKey(VK_TAB);
    ASSERT_TRUE(fixture.FocusIn(fixture.editor));
    handler.install(fixture.editor, asked);
    handler.keys();
    EXPECT_FALSE(fixture.editor->IsPopupOpen());
    PressKey(VK_TAB);
    // Ends a script that may still be waiting for a box, so it cannot answer a dialog of the next
    // case.
    test_support::StopModalScript();
    // Counted after Tab, because a validation need not come before the editor is left. It is a
    // lower limit since a handler may run more than once for a single choice.
    EXPECT_GE(asked, 1);
    EXPECT_TRUE(fixture.FocusIn(fixture.after));
    EXPECT_EQ(Shown(fixture.editor->GetEditValue()), handler.expected);
    EXPECT_TRUE(fixture.errors.empty()) << fixture.errors.front();
  }
}

// The program's check refuses every text but "ok"; the check raises or
// sets the error, as a program may write it.
struct Refusal {
  const char* name;
  TlxCustomEdit* (*make)(TForm*);
  // Chooses between the two ways of refusing: throwing an exception, or filling in the error text
  // and flag.
  bool raises;
};

TEST(EditorFormJourneysTest, ARefusedValueIsToldOnceStaysShownAndKeepsTheFocusForCorrection) {
  const Refusal refusals[] = {
      {"text, the check sets the error", MakeText, false},
      {"text, the check raises", MakeText, true},
      {"MRU, the check sets the error", [](TForm* form) -> TlxCustomEdit* { return new TlxMRUEdit(form); }, false},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    JourneyForm fixture(refusal.make);
    int32_t checks = 0;
    // For "ok" the handler returns with the error arguments untouched, which accepts the value.
    // Both ways of refusing use the same words, so one expected list of errors serves all the
    // cases.
    fixture.editor->Properties()->OnValidate = [&](TObject*, Variant& display_value, std::string& error_text,
                                                   bool& error) {
      ++checks;
      if (VarToStrDef(display_value, "") == "ok")
        return;
      if (refusal.raises)
        throw Exception("Nur ok ist erlaubt");
      error_text = "Nur ok ist erlaubt";
      error = true;
    };
    PressKey(VK_TAB);
    ASSERT_TRUE(fixture.FocusIn(fixture.editor));
    TypeKeys("NEIN");
    PressKey(VK_TAB);
    // Exactly one report for the attempt to leave, whichever way the check refused. The text stays
    // as typed and the editor still counts as modified, so the entry is neither lost nor taken
    // over.
    EXPECT_EQ(fixture.errors, std::vector<std::string>{"Nur ok ist erlaubt"});
    EXPECT_TRUE(fixture.FocusIn(fixture.editor)) << "the refused editor let the focus go";
    EXPECT_EQ(fixture.editor->ShownText(), "nein");
    EXPECT_TRUE(fixture.editor->Modified());
    // The user corrects the text where it stands and leaves again.
    fixture.errors.clear();
    // Four strokes for the four letters of "nein". Should the text be selected instead, the first
    // stroke clears it and the rest find nothing to delete, so the typed "ok" stands alone either
    // way.
    for (int i = 0; i < 4; ++i)
      PressKey(VK_BACK);
    TypeKeys("OK");
    PressKey(VK_TAB);
    EXPECT_TRUE(fixture.errors.empty()) << fixture.errors.front();
    EXPECT_TRUE(fixture.FocusIn(fixture.after));
    EXPECT_EQ(Shown(fixture.editor->GetEditValue()), "ok");
    // At least one call refused "nein" and one accepted "ok"; the exact number is left open.
    EXPECT_GE(checks, 2);
  }
}

// A mask that wants two digits refuses one on leaving: told once, the
// digit stays shown and selected, and the whole value then goes through.
TEST(EditorFormJourneysTest, AnIncompleteMaskedValueIsToldOnceAndKeptForCorrection) {
  const TlxEditMaskKind kinds[] = {emkStandard, emkRegExpr, emkRegExprEx};
  for (const TlxEditMaskKind kind : kinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    // This lambda captures the kind, which a plain function pointer could not hold; JourneyForm
    // takes a std::function for that reason.
    JourneyForm fixture([kind](TForm* form) -> TlxCustomEdit* {
      auto* edit = new TlxMaskEdit(form);
      edit->GetProperties()->SetMaskKind(kind);
      // Both notations ask for the same thing: 0 in the standard mask and \d in the regular
      // expression each stand for one required digit. A single "1" is therefore incomplete and
      // "12" is whole in all three kinds.
      edit->GetProperties()->SetEditMask(kind == emkStandard ? "00;1;_" : "\\d\\d");
      return edit;
    });
    PressKey(VK_TAB);
    ASSERT_TRUE(fixture.FocusIn(fixture.editor));
    TypeKeys("1");
    PressKey(VK_TAB);
    // Only the number of errors is compared, as the wording comes from the editor and not from
    // this test.
    EXPECT_EQ(fixture.errors.size(), 1u);
    EXPECT_TRUE(fixture.FocusIn(fixture.editor)) << "the incomplete value let the focus go";
    // Only the first character is compared, because a mask may fill the place still open with its
    // blank, as in "1_".
    EXPECT_EQ(fixture.editor->ShownText().substr(0, 1), "1");
    fixture.errors.clear();
    // The refused text is selected: typing the whole value replaces it.
    TypeKeys("12");
    PressKey(VK_TAB);
    EXPECT_TRUE(fixture.errors.empty()) << fixture.errors.front();
    EXPECT_TRUE(fixture.FocusIn(fixture.after));
    EXPECT_EQ(Shown(fixture.editor->GetEditValue()), "12");
  }
}

}  // namespace editor_form_journeys_win_test
