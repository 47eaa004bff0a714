// The combo box on a real form: the list opens by Alt+Down, F4 and its
// button; Esc closes it keeping the value (the key never reaches the form),
// Enter takes the highlighted item (posted with ImmediatePost), an outside
// click closes it and still reaches its target, its own button closes it
// without reopening; a click on an item, the list's rows, the list styles
// and the Revertable double click; a click into the text is no click of the
// combo box.

#include "editors/popups/combo_box_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/editors_module_win.h"
#include "editors/popups/drop_down_inner_edit_win.h"
#include "editors/text/text_edit_control_win.h"
#include "platform/toolkit/buttons.h"
#include "platform/toolkit/form.h"
#include "tests/editors/drop_down_form_fixture_win.h"
#include "tests/support/deref.h"
#include "tests/support/gui_objects.h"
#include "platform/toolkit/clipboard.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace combo_box_test {

using test_support::PumpMessagesUntilIdle;

using drop_down_fixture::Click;

// A combo box that tells when it writes its value.
class PostingComboBox : public TlxComboBox {
 public:
  static constexpr TClass kClass{"TPostingComboBox", &TlxComboBox::kClass, &ConstructInstance<PostingComboBox>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxComboBox::TlxComboBox;

  // The entry is logged before the base call, so it stands ahead of whatever that call sets off.
  // It carries the text shown at that moment, which lets a test tell whether the new item was
  // already in place when posting began.
  void BeginPosting() override {
    if (log != nullptr)
      log->push_back("posted " + ShownText());
    TlxComboBox::BeginPosting();
  }

  // Points to the log of the fixture and does not own it. It stays null while the base fixture
  // builds the control, so a post in that time is simply not recorded.
  std::vector<std::string>* log = nullptr;
};

// A form with a combo box of the given items, a cancel button and a
// button elsewhere, the combo box focused.
class ComboForm : public drop_down_fixture::DropDownForm<PostingComboBox> {
 public:
  // combo is a second name for the editor the base fixture has already built, so the two always
  // start as the same object. The window is shown only after the items and the close handler are
  // set. An empty list is allowed and is used by tests that fill in their own items.
  explicit ComboForm(std::initializer_list<const char*> items = {"Alpha", "Beta", "Gamma"}) : combo(edit) {
    combo->log = &log;
    TStringList list;
    for (const char* item : items)
      list.Add(item);
    Properties()->SetItems(&list);
    // The reason goes into the log as its number, so a test compares texts such as "close 2", the
    // entry F4 leaves with crClose.
    Properties()->OnClosePopup = [this](TObject*, int32_t reason) { log.push_back("close " + std::to_string(reason)); };
    ShowFocused();
  }

  TlxComboBoxProperties* Properties() const { return combo->GetProperties(); }
  // The list is reached through the combo box's lookup data, which must exist: Deref is applied
  // before List is called. The tests here ask for it after opening.
  TlxCustomEditListBox* List() const { return test_support::Deref(combo->GetLookupData()).List(); }

  PostingComboBox* combo;
};

using Log = std::vector<std::string>;

TEST(ComboBoxTest, AltDownF4AndTheButtonOpenTheListOfTheItems) {
  ComboForm fixture;
  fixture.Key(VK_DOWN, true);
  ASSERT_TRUE(fixture.Open());
  ASSERT_NE(fixture.List(), nullptr);
  EXPECT_EQ(fixture.List()->Count(), 3);
  EXPECT_TRUE(IsWindowVisible(fixture.List()->Handle()));
  // Alt+Up closes what Alt+Down opened, and F4 does both in turn. Each way is tried from the state
  // the previous step left, so the order of these lines matters.
  fixture.Key(VK_UP, true);
  EXPECT_FALSE(fixture.Open());
  fixture.Key(VK_F4);
  EXPECT_TRUE(fixture.Open());
  fixture.Key(VK_F4);
  EXPECT_FALSE(fixture.Open());
  EXPECT_EQ(fixture.combo->CloseUpReason(), crClose);
  Click(fixture.combo->Handle(), fixture.ButtonCenter());
  EXPECT_TRUE(fixture.Open());
}

TEST(ComboBoxTest, EscClosesKeepingTheValueAndTheFormSeesNoKey) {
  ComboForm fixture;
  fixture.combo->SetItemIndex(1);
  ASSERT_EQ(fixture.combo->ShownText(), "Beta");
  fixture.Key(VK_F4);
  ASSERT_TRUE(fixture.Open());
  // Opening puts the highlight on the present item, 1. Down moves it to 2 in the list alone, while
  // the combo box still answers 1 and "Beta" after Esc.
  fixture.Key(VK_DOWN);
  EXPECT_EQ(fixture.List()->ItemIndex(), 2) << "the list moves, the value waits";
  // Taking the log here throws away earlier entries, so the comparison below sees only what Esc
  // causes. An Esc that got through to the cancel button would add an entry after "close 3".
  fixture.TakeLog();
  fixture.Key(VK_ESCAPE);
  EXPECT_FALSE(fixture.Open());
  EXPECT_EQ(fixture.combo->ShownText(), "Beta");
  EXPECT_EQ(fixture.combo->ItemIndex(), 1);
  EXPECT_EQ(fixture.TakeLog(), (Log{"close 3"})) << "the cancel button saw nothing";
}

TEST(ComboBoxTest, EnterTakesTheHighlightedItemAndPostsItWithImmediatePost) {
  ComboForm fixture;
  fixture.Properties()->SetImmediatePost(true);
  fixture.Key(VK_F4);
  ASSERT_TRUE(fixture.Open());
  // The box starts without a value, so the first Down highlights item 0 and the second item 1,
  // which is "Beta".
  fixture.Key(VK_DOWN);
  fixture.Key(VK_DOWN);
  fixture.TakeLog();
  fixture.Key(VK_RETURN);
  EXPECT_FALSE(fixture.Open());
  EXPECT_EQ(fixture.combo->ShownText(), "Beta");
  EXPECT_EQ(fixture.combo->ItemIndex(), 1);
  // The order is part of the check: the value is posted before the close handler runs, and the
  // posted text is already that of the new item.
  EXPECT_EQ(fixture.TakeLog(), (Log{"posted Beta", "close 4"}));
}

TEST(ComboBoxTest, AnOutsideClickClosesAndStillReachesItsTarget) {
  ComboForm fixture;
  fixture.Key(VK_F4);
  ASSERT_TRUE(fixture.Open());
  fixture.TakeLog();
  Click(fixture.target->Handle(), POINT{40, 12});
  EXPECT_FALSE(fixture.Open());
  // The list has closed before the handler of the target button runs, and the same click does
  // both. A click swallowed by the popup would leave "close 0" alone.
  EXPECT_EQ(fixture.TakeLog(), (Log{"close 0", "target clicked"}));
}

TEST(ComboBoxTest, ItsOwnButtonClosesTheListWithoutReopeningIt) {
  ComboForm fixture;
  Click(fixture.combo->Handle(), fixture.ButtonCenter());
  ASSERT_TRUE(fixture.Open());
  fixture.TakeLog();
  // This one click lands on the button while the list is open. It must count as closing only; if
  // it were also taken as a press to open, Open would be true again below.
  Click(fixture.combo->Handle(), fixture.ButtonCenter());
  EXPECT_FALSE(fixture.Open());
  EXPECT_EQ(fixture.TakeLog(), (Log{"close 0"}));
}

TEST(ComboBoxTest, ReleasingTheMouseOnAnItemMakesItTheValue) {
  ComboForm fixture;
  fixture.Key(VK_F4);
  ASSERT_TRUE(fixture.Open());
  TlxCustomEditListBox* list = fixture.List();
  // The rectangle is in the list's own client coordinates, so the click goes to the list's window
  // handle. Halfway between top and bottom keeps the point well inside row 2.
  const TRect item = list->ItemRect(2);
  Click(list->Handle(), POINT{item.Left + 10, (item.Top + item.Bottom) / 2});
  EXPECT_FALSE(fixture.Open());
  EXPECT_EQ(fixture.combo->CloseUpReason(), crEnter);
  EXPECT_EQ(fixture.combo->ShownText(), "Gamma");
  EXPECT_EQ(fixture.combo->ItemIndex(), 2);
}

TEST(ComboBoxTest, TheListShowsDropDownRowsAndAScrollBarOnlyWhenItemsRemain) {
  struct Case {
    int32_t items;
    int32_t rows;
    bool scroll_bar;
  };
  // Twenty items are more than the default of eight rows, so eight show and a scroll bar is
  // needed. Five items fit, so the list shrinks to five rows without one.
  for (const Case& c : {Case{20, 8, true}, Case{5, 5, false}}) {
    ComboForm fixture({});
    TStringList items;
    for (int32_t i = 0; i < c.items; ++i)
      items.Add("Eintrag " + std::to_string(i));
    fixture.Properties()->SetItems(&items);
    fixture.Key(VK_F4);
    ASSERT_TRUE(fixture.Open()) << c.items;
    TlxCustomEditListBox* list = fixture.List();
    RECT client{};
    GetClientRect(list->Handle(), &client);
    // Whole rows are counted by integer division of the client height by the row height; a
    // remainder smaller than one row is dropped.
    EXPECT_EQ(client.bottom / list->GetItemHeight(0), c.rows) << c.items;
    EXPECT_EQ((GetWindowLongW(list->Handle(), GWL_STYLE) & WS_VSCROLL) != 0, c.scroll_bar) << c.items;
  }
  ComboForm fixture;
  fixture.Properties()->SetDropDownRows(0);
  EXPECT_EQ(fixture.Properties()->DropDownRows(), 8) << "0 leaves the previous value";
}

TEST(ComboBoxTest, TheWheelOverTheEditorScrollsTheOpenList) {
  ComboForm fixture({});
  TStringList items;
  for (int32_t i = 0; i < 30; ++i)
    items.Add("Eintrag " + std::to_string(i));
  fixture.Properties()->SetItems(&items);
  fixture.Key(VK_F4);
  ASSERT_TRUE(fixture.Open());
  HWND list = fixture.List()->Handle();
  // Scrolling is measured by the index of the first visible row. It has to start at 0, or the
  // final check would prove nothing.
  ASSERT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0);
  RECT bounds{};
  GetWindowRect(fixture.combo->Handle(), &bounds);
  HWND focused = GetFocus();
  ASSERT_NE(focused, nullptr);
  // The wheel distance is a signed value in the high word of wParam: two notches down are -240,
  // which the cast keeps as 0xFF10 before the shift. lParam takes screen coordinates, which is why
  // the window rectangle is read and not the client one.
  SendMessageW(focused, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(-WHEEL_DELTA * 2)) << 16,
               MAKELPARAM(bounds.left + 5, bounds.top + 5));
  PumpMessagesUntilIdle();
  EXPECT_TRUE(fixture.Open()) << "the wheel scrolls, it does not close";
  EXPECT_GT(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0);
}

TEST(ComboBoxTest, AFixedListRefusesTypingAndOpensOnAClickIntoTheText) {
  ComboForm fixture;
  fixture.Properties()->SetDropDownListStyle(lsFixedList);
  EXPECT_FALSE(fixture.combo->AllowsTextEditing());
  // The letter is sent to the window of the inner text control, because that is where typing
  // arrives while the combo box is in use.
  test_support::SendText(fixture.combo->GetInnerTextEdit()->GetControl()->Handle(), "q");
  PumpMessagesUntilIdle(300);
  EXPECT_EQ(fixture.combo->ShownText(), "");
  EXPECT_TRUE(fixture.Open()) << "a typed letter opens the list all the same";
  fixture.Key(VK_ESCAPE);
  ASSERT_FALSE(fixture.Open());
  Click(fixture.combo->Handle(), POINT{20, 12});
  EXPECT_TRUE(fixture.Open());
}

TEST(ComboBoxTest, ADoubleClickOnARevertableBoxStepsToTheNextItemAndWraps) {
  ComboForm fixture;
  fixture.Properties()->SetRevertable(true);
  fixture.combo->SetItemIndex(1);
  const HWND inner = fixture.combo->GetInnerTextEdit()->GetControl()->Handle();
  // From item 1 the first double click steps to 2, "Gamma". The second has no next item and goes
  // on at 0, "Alpha".
  test_support::SendDoubleClick(inner, POINT{10, 8});
  PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.combo->ShownText(), "Gamma");
  test_support::SendDoubleClick(inner, POINT{10, 8});
  PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.combo->ShownText(), "Alpha");
  EXPECT_FALSE(fixture.Open());
}

TEST(ComboBoxTest, AClickIntoTheTextIsNoClickOfTheComboBox) {
  ComboForm fixture;
  auto* text_edit = new TlxTextEdit(fixture.form);
  text_edit->SetParent(fixture.form);
  text_edit->SetBounds(10, 100, 140, 24);
  PumpMessagesUntilIdle();
  int32_t combo_clicks = 0;
  int32_t combo_releases = 0;
  int32_t text_edit_clicks = 0;
  fixture.combo->OnClick = [&combo_clicks](TObject*) { ++combo_clicks; };
  fixture.combo->OnMouseUp = [&combo_releases](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
    ++combo_releases;
  };
  // The plain text editor is the comparison: it shows that the simulated click does raise OnClick
  // elsewhere, so a count of 0 on the combo box comes from the combo box itself.
  text_edit->OnClick = [&text_edit_clicks](TObject*) { ++text_edit_clicks; };
  TWinControl* inner = fixture.combo->GetInnerTextEdit()->GetControl();
  EXPECT_EQ(inner->ClassType(), &TlxCustomComboBoxInnerEdit::kClass);

  Click(inner->Handle(), POINT{10, 8});
  EXPECT_EQ(combo_releases, 1) << "the release in the text reached the combo box";
  EXPECT_EQ(combo_clicks, 0);
  EXPECT_FALSE(fixture.Open());
  // The same press and release in a text editor is its click.
  Click(text_edit->GetInnerTextEdit()->GetControl()->Handle(), POINT{10, 8});
  EXPECT_EQ(text_edit_clicks, 1);
}

TEST(ComboBoxTest, APasteWithImmediateDropDownOpensTheListAtThePastedText) {
  ComboForm fixture;
  fixture.Properties()->SetImmediateDropDown(true);
  // This replaces whatever the system clipboard held. The text matches item 2 exactly, which is
  // the index the list must move to.
  Clipboard()->SetAsText("Gamma");
  fixture.combo->PasteFromClipboard();
  PumpMessagesUntilIdle();
  ASSERT_TRUE(fixture.Open());
  ASSERT_NE(fixture.List(), nullptr);
  EXPECT_EQ(fixture.List()->ItemIndex(), 2) << "the list moved to the pasted text";

  // A paste that leaves the text as it was opens nothing.
  fixture.Key(VK_ESCAPE);
  ASSERT_FALSE(fixture.Open());
  // With everything selected, the paste replaces "Gamma" by "Gamma". Without the selection the
  // text would be inserted into the old one and would change.
  fixture.combo->SelectAll();
  Clipboard()->SetAsText(fixture.combo->ShownText());
  fixture.combo->PasteFromClipboard();
  PumpMessagesUntilIdle();
  EXPECT_FALSE(fixture.Open());
}

TEST(ComboBoxTest, TheKindIsRegistered) {
  lxEditorsInitialize();
  lxComboBoxInitialize();
  TlxRegisteredClasses& registry = lxGetRegisteredEditProperties();
  const int32_t index = registry.IndexOf(&TlxComboBoxProperties::kClass);
  ASSERT_GE(index, 0);
  EXPECT_EQ(registry.DisplayText(index), "ComboBox|Represents the combo box editor");
  TlxComboBoxProperties properties(nullptr);
  EXPECT_EQ(properties.GetEditControlClass(), &TlxComboBox::kClass);
  // The two finalize calls run in the reverse order of the initialize calls, so the combo box is
  // taken down while the editors module is still set up.
  lxComboBoxFinalize();
  lxEditorsFinalize();
}

}  // namespace combo_box_test
