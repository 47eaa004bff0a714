#include "editors/kinds/filter/filter_control_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolkit/color.h"
#include "platform/toolkit/drag.h"
#include "platform/toolkit/form.h"
#include "tests/editors/kinds/filter_builder_fixture.h"
#include "tests/support/form_text.h"
#include "tests/support/gui_objects.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_script.h"
#include "tests/support/window_pixels.h"

namespace filter_control_win_test {

// A component whose filter the control edits.
class TLinkComponent : public TComponent, public filter_builder_test::TLink {
 public:
  explicit TLinkComponent(TComponent* owner) : TComponent(owner) {}
};

// Lists answered by the test: each list shown is recorded, and the line
// whose text is `answer` is chosen.
class TScriptedLists : public IlxFilterInplaceEditing {
 public:
  // Records the list first, then decides. The result is false, with `chosen` untouched, when
  // `answer` is not among the lines or is already the current text, so a test must set a
  // different, existing text to cause a change.
  bool ChooseFromList(TlxCustomFilterControl&, uint8_t edit_mode, TStrings& items, const TRect&,
                      const std::string& current, intptr_t& chosen) override {
    // `shown` grows over the whole test, while `lines` is replaced on each call and so holds the
    // latest list alone.
    shown.push_back(edit_mode);
    lines.clear();
    for (int32_t i = 0; i < items.Count(); ++i)
      lines.push_back(items[i]);
    const int32_t index = items.IndexOf(answer);
    if (index < 0 || answer == current)
      return false;
    // The caller gets the data attached to the line, not its index.
    chosen = items.Data(index);
    return true;
  }
  // No editor window is made. The flag alone makes the control believe one is open, until
  // CloseOperandEditor clears it.
  void OpenOperandEditor(TlxCustomFilterControl&, TlxConditionViewInfo&, int32_t index, uint8_t activation,
                         char16_t key) override {
    opened.push_back({index, activation, key});
    open = true;
  }
  void CloseOperandEditor(bool) override { open = false; }
  bool OperandEditorOpen() override { return open; }
  bool OperandEditorFocused() override { return false; }
  void ForgetOperandEditor() override {}

  // The arguments of one request to open an operand editor, kept so that a test can tell a mouse
  // click from a typed character.
  struct Opened {
    int32_t index;
    uint8_t activation;
    char16_t key;
  };
  std::string answer;
  std::vector<uint8_t> shown;
  std::vector<std::string> lines;
  std::vector<Opened> opened;
  bool open = false;
};

class FilterControlWindowTest : public ::testing::Test {
 protected:
  // The library's and the system's shared drawing objects (painters,
  // menu drawing) are made on first use: once here, before any count.
  static void SetUpTestSuite() {
    // The form owns both the link and the control, so freeing it at the end destroys all three.
    TForm* form = new TForm(nullptr);
    auto* link = new TLinkComponent(form);
    link->Add(1, "Name", &StatelessInstance<TlxStringValueType>());
    link->criteria->AddItem(&link->criteria->Root(), link->items[0].get(), fokEqual, Variant("x"), "x");
    auto* control = new TlxFilterControl(form);
    control->SetParent(form);
    control->SetLinkComponent(link);
    form->Show();
    test_support::PumpMessagesUntilIdle();
    // The script has to be in place before ShowRowMenu, because a popup menu runs its own message
    // loop and the code after the call waits until it closes. The script answers false while no
    // menu window exists yet; #32768 is the system's window class for menus.
    test_support::RunWhileModal([] {
      HWND menu = test_support::FindThreadWindow(L"#32768");
      if (menu == nullptr)
        return false;
      // Escape closes the menu without choosing an entry, which lets ShowRowMenu return.
      PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
      return true;
    });
    control->ShowRowMenu();
    test_support::StopModalScript();
    form->Free();
    // Messages left over from the destroyed form are handled here, not during the first test's
    // counting.
    test_support::PumpMessagesUntilIdle();
  }
  void SetUp() override {
    // Counted before the form exists, so everything the test creates lies above this baseline and
    // has to be gone again in TearDown.
    gdi_objects_ = test_support::CountGdiObjects();
    user_objects_ = test_support::CountUserObjects();
    // Away from the control: a pointer left over it by an earlier test
    // would make it hot and track the mouse.
    SetCursorPos(0, 0);
    form_ = new TForm(nullptr);
    form_->SetBounds(40, 40, 460, 320);
    link_ = new TLinkComponent(form_);
    name_ = link_->Add(1, "Name", &StatelessInstance<TlxStringValueType>());
    size_ = link_->Add(2, "Größe", &StatelessInstance<TlxIntegerValueType>());
    control_ = new TlxFilterControl(form_);
    control_->SetParent(form_);
    control_->SetBounds(10, 10, 400, 240);
    auto lists = std::make_unique<TScriptedLists>();
    // The plain pointer is taken before the move. Afterwards the control owns the object, so
    // `lists_` is valid only as long as the control lives.
    lists_ = lists.get();
    control_->SetInplaceEditing(std::move(lists));
    form_->Show();
    test_support::PumpMessagesUntilIdle();
  }
  // The order counts: the form goes first, then its pending messages, then the painter's
  // finalization, and the counting comes last. Up to two objects more than before are tolerated,
  // so a baseline of 40 passes with 42 and fails with 43.
  void TearDown() override {
    form_->Free();
    test_support::PumpMessagesUntilIdle();
    lxFilterPainterFinalize();
    EXPECT_LE(test_support::CountGdiObjects(), gdi_objects_ + 2);
    EXPECT_LE(test_support::CountUserObjects(), user_objects_ + 2);
  }

  TlxFilterBuilder& Builder() { return control_->Builder(); }
  HWND Window() { return control_->Handle(); }
  // Root, "Name like a%", an AND group holding "Größe = 4".
  void LinkTwoLevels() {
    // The criteria are filled before the component is linked, and linking turns them into rows.
    // The row list then runs in display order: 0 the root, 1 "Name", 2 the AND group, 3 "Größe".
    // The tests count from these four rows.
    TlxFilterCriteriaItemList& root = link_->criteria->Root();
    link_->criteria->AddItem(&root, name_, fokLike, Variant("a%"), "a%");
    TlxFilterCriteriaItemList* group = root.AddSubList(fbkAnd);
    link_->criteria->AddItem(group, size_, fokEqual, Variant(4), "4");
    control_->SetLinkComponent(link_);
    test_support::PumpMessagesUntilIdle();
  }
  // Throws rather than returning a wrong row: `at` does so for an index past the end, the cast for
  // a row that is a group, such as 0 or 2 after LinkTwoLevels.
  TlxConditionViewInfo& ConditionAt(size_t row) {
    return dynamic_cast<TlxConditionViewInfo&>(*Builder().RowList().at(row));
  }
  static POINT Centre(const TRect& rect) { return POINT{(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2}; }
  // A real click; the pointer then leaves the control, as after a user's
  // click, so that no tracking of it runs on.
  void Click(const TRect& rect) {
    // `rect` is in client coordinates of the control, as the view infos give them.
    test_support::InputClick(Window(), Centre(rect));
    test_support::PumpMessagesUntilIdle(300);
    SetCursorPos(0, 0);
    test_support::PumpMessagesUntilIdle();
  }
  // Real key strokes to the focused control.
  void Key(UINT key, bool shift = false, bool control = false) {
    test_support::InputKey(key, shift, control);
    test_support::PumpMessagesUntilIdle();
  }
  void Focus() {
    control_->SetFocus();
    test_support::PumpMessagesUntilIdle();
  }
  test_support::WindowPixels Pixels() {
    // RDW_UPDATENOW paints before the call returns, so the capture shows the present state and not
    // an older picture.
    RedrawWindow(Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return test_support::WindowPixels::Capture(Window());
  }
  // Whether some pixel of `rect` has the colour.
  static bool Shows(const test_support::WindowPixels& pixels, const TRect& rect, TColor color) {
    // A system colour such as clBtnShadow is resolved to its RGB value first. The mask then clears
    // the top byte, which carries no colour in a COLORREF.
    const COLORREF wanted = ColorToRGB(color) & 0xFFFFFF;
    // Right and Bottom are exclusive, so an empty rectangle shows no colour at all.
    for (int32_t y = rect.Top; y < rect.Bottom; ++y)
      for (int32_t x = rect.Left; x < rect.Right; ++x)
        if (pixels.At(x, y) == wanted)
          return true;
    return false;
  }
  static COLORREF System(int index) { return GetSysColor(index); }

  // Owns `link_` and `control_`, which are plain pointers here; `name_` and `size_` point to items
  // held by the link.
  TForm* form_ = nullptr;
  TLinkComponent* link_ = nullptr;
  filter_builder_test::TItem* name_ = nullptr;
  filter_builder_test::TItem* size_ = nullptr;
  TlxFilterControl* control_ = nullptr;
  TScriptedLists* lists_ = nullptr;
  DWORD gdi_objects_ = 0;
  DWORD user_objects_ = 0;
};

TEST_F(FilterControlWindowTest, WithoutLinkOnlyADisabledFooterShows) {
  Focus();
  EXPECT_EQ(control_->ViewInfo().FooterButtonState, lxbsDisabled);
  Key(VK_INSERT);
  Click(control_->ViewInfo().FooterButtonRect);
  // The single row is the root: neither Insert nor the click on the disabled footer added a
  // condition.
  EXPECT_EQ(Builder().RowList().size(), 1u);
  // The focus rectangle lies 2 pixels inside the client area.
  EXPECT_EQ(control_->ViewInfo().FocusRect, control_->ClientBounds().Inflate(-2, -2));
}

TEST_F(FilterControlWindowTest, LinkTextsShowInTheirPartFontColours) {
  LinkTwoLevels();
  const test_support::WindowPixels pixels = Pixels();
  EXPECT_TRUE(Shows(pixels, Builder().Root().GroupOperatorRect, clRed));
  EXPECT_TRUE(Shows(pixels, ConditionAt(1).ItemCaptionRect, clGreen));
  EXPECT_TRUE(Shows(pixels, ConditionAt(1).OperatorCaptionRect, clMaroon));
  EXPECT_TRUE(Shows(pixels, ConditionAt(1).Values().Item(0).OperandRect, clBlue));
  // The counter-check: the group operator's red must not appear in a caption, otherwise the
  // matches above would prove little.
  EXPECT_FALSE(Shows(pixels, ConditionAt(1).ItemCaptionRect, clRed));
  control_->SetEnabled(false);
  test_support::PumpMessagesUntilIdle();
  // Disabled: link texts in the shadow colour over a highlight copy.
  const test_support::WindowPixels disabled = Pixels();
  EXPECT_FALSE(Shows(disabled, ConditionAt(1).ItemCaptionRect, clGreen));
  EXPECT_TRUE(Shows(disabled, ConditionAt(1).ItemCaptionRect, clBtnShadow));
}

TEST_F(FilterControlWindowTest, LevelLinesAreDotted) {
  LinkTwoLevels();
  TlxConditionViewInfo& nested = ConditionAt(3);
  // The column of the vertical line: the parent's button edge plus half a button's width. With a
  // left edge of 20 and a width of 16 that is x = 28.
  const int32_t x = nested.Parent()->ButtonRect.Left + nested.ButtonRect.Width() / 2;
  const int32_t middle = nested.RowRect.Top + nested.RowRect.Height() / 2;
  const test_support::WindowPixels pixels = Pixels();
  const COLORREF line = System(COLOR_3DDKSHADOW);
  const COLORREF background = System(COLOR_BTNFACE);
  // Along the horizontal line the dots alternate.
  const int32_t from = x + 2;
  // Starts two pixels beside the vertical line, so that its dots do not disturb the pattern. A dot
  // is due where x + y is odd: with middle = 50, x = 31 gives 81 and the line colour, x = 32 gives
  // 82 and the background.
  for (int32_t px = from; px < from + 4; ++px) {
    const bool dot = (px + middle) % 2 == 1;
    EXPECT_EQ(pixels.At(px, middle), dot ? line : background) << px;
  }
  // The vertical line of the root's group child runs down to the nested row.
  int dots = 0;
  for (int32_t py = nested.RowRect.Top; py < middle; ++py)
    dots += pixels.At(x, py) == line ? 1 : 0;
  // About half the pixels are dots. The minus one allows for either parity at the start: over 10
  // pixels at least 4 must be set.
  EXPECT_GE(dots, (middle - nested.RowRect.Top) / 2 - 1);
  control_->Builder().SetShowLevelLines(false);
  const test_support::WindowPixels plain = Pixels();
  for (int32_t py = nested.RowRect.Top; py < middle; ++py)
    EXPECT_EQ(plain.At(x, py), background);
}

TEST_F(FilterControlWindowTest, FocusRectangleShowsOnlyWithTheFocus) {
  LinkTwoLevels();
  const TRect focus = control_->ViewInfo().FocusRect;
  ASSERT_FALSE(focus.IsEmpty());
  // Counts the pixels along the rectangle's top edge that differ from the button face.
  auto framed = [&](const test_support::WindowPixels& pixels) {
    int changed = 0;
    for (int32_t x = focus.Left; x < focus.Right; ++x)
      changed += pixels.At(x, focus.Top) != System(COLOR_BTNFACE) ? 1 : 0;
    return changed;
  };
  Focus();
  // A third is enough because the frame need not be solid: for a width of 390 more than 130 pixels
  // must differ.
  EXPECT_GT(framed(Pixels()), focus.Width() / 3);
  ::SetFocus(form_->Handle());
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(framed(Pixels()), 0);
}

TEST_F(FilterControlWindowTest, KeysBuildMoveAndRemoveRows) {
  LinkTwoLevels();
  // Without this the control does not ask for the Tab key, and the Tab steps below would not reach
  // it.
  control_->SetWantTabs(true);
  Focus();
  // The focus starts on the root row, so one Down reaches row 1, on its item caption.
  Key(VK_DOWN);
  EXPECT_EQ(Builder().FocusedInfo.Row, Builder().RowList()[1]);
  EXPECT_EQ(Builder().FocusedInfo.Kind, fhkItem);
  Key(VK_TAB);
  EXPECT_EQ(Builder().FocusedInfo.Kind, fhkOperator);
  Key(VK_TAB, true);
  EXPECT_EQ(Builder().FocusedInfo.Kind, fhkItem);
  Key(VK_INSERT);  // into the row's group, at its end
  ASSERT_EQ(Builder().RowList().size(), 5u);
  // Row 1 belongs to the root, so the new row goes behind the nested group's rows 2 and 3 and
  // becomes row 4.
  EXPECT_EQ(Builder().FocusedInfo.Row, Builder().RowList()[4]);
  EXPECT_EQ(Builder().FocusedInfo.Row->Parent(), &Builder().Root());
  Key(VK_DELETE);  // without Ctrl nothing
  EXPECT_EQ(Builder().RowList().size(), 5u);
  Key(VK_DELETE, false, true);
  EXPECT_EQ(Builder().RowList().size(), 4u);
  // Down to the footer, Enter adds a condition at the end.
  Key(VK_DOWN);
  EXPECT_EQ(Builder().FocusedInfo.Kind, fhkFooterButton);
  // A focused footer button is drawn in the default state.
  EXPECT_EQ(control_->ViewInfo().FooterButtonState, lxbsDefault);
  Key(VK_RETURN);
  EXPECT_EQ(Builder().RowList().size(), 5u);
  EXPECT_EQ(Builder().FocusedInfo.Row, Builder().RowList().back());
}

TEST_F(FilterControlWindowTest, ClicksActivateTheElementUnderTheMouse) {
  LinkTwoLevels();
  Click(control_->ViewInfo().FooterButtonRect);
  // The footer's condition is appended as row 4, so "Größe = 4" is still row 3 for the click
  // below.
  ASSERT_EQ(Builder().RowList().size(), 5u);
  EXPECT_EQ(Builder().FocusedInfo.Kind, fhkItem);

  // Must match a line of the operator list exactly; a text that is not in the list would leave the
  // condition as it was.
  lists_->answer = "between";
  Click(ConditionAt(3).OperatorCaptionRect);
  ASSERT_EQ(lists_->shown.back(), femOperatorList);
  EXPECT_EQ(ConditionAt(3).Operator, fcoBetween);
  // "between" needs two operands, so a second value has appeared beside the 4, and the focus has
  // moved on from the operator to an operand.
  EXPECT_EQ(ConditionAt(3).Values().Count(), 2);
  EXPECT_EQ(Builder().FocusedInfo.Kind, fhkOperand);
  EXPECT_EQ(Builder().EditMode, femNone);

  lists_->answer = "Größe";
  Click(ConditionAt(1).ItemCaptionRect);
  EXPECT_EQ(lists_->shown.back(), femItemList);
  // Both fields of the link are offered, in the order they were added.
  EXPECT_EQ(lists_->lines, (std::vector<std::string>{"Name", "Größe"}));
  EXPECT_EQ(ConditionAt(1).LinkObject, size_);
  // After a new item is chosen the focus moves to the next part of the row, its operator.
  EXPECT_EQ(Builder().FocusedInfo.Kind, fhkOperator);

  lists_->answer = "NOT OR";
  Click(Builder().Root().GroupOperatorRect);
  EXPECT_EQ(Builder().Root().GroupOperator, fbkNotOr);

  Click(ConditionAt(1).Values().Item(0).OperandRect);
  ASSERT_EQ(lists_->opened.size(), 1u);
  EXPECT_EQ(lists_->opened[0].activation, lxFilterActivateByMouse);
  // Unlike the lists, which are answered at once and leave femNone behind, an operand editor keeps
  // its edit mode while it is open.
  EXPECT_EQ(Builder().EditMode, femOperandEditor);
  // Closed first, so that the character sent next counts as a request to open the editor anew.
  control_->CloseOperandEditor(false);
  test_support::SendText(Window(), "7");
  test_support::PumpMessagesUntilIdle();
  ASSERT_EQ(lists_->opened.size(), 2u);
  // The character that opens the editor is passed along with the request, so it is not lost.
  EXPECT_EQ(lists_->opened[1].key, u'7');
}

TEST_F(FilterControlWindowTest, ButtonsUnderTheMouseAreDrawnHot) {
  LinkTwoLevels();
  // The pointer itself: the control tracks where it really is.
  auto move_to = [&](const TRect& rect) {
    POINT point = Centre(rect);
    ClientToScreen(Window(), &point);
    test_support::InputMouseAt(point);
    test_support::PumpMessagesUntilIdle(300);
  };
  move_to(control_->ViewInfo().FooterButtonRect);
  EXPECT_EQ(Builder().HotInfo.Kind, fhkFooterButton);
  EXPECT_EQ(control_->ViewInfo().FooterButtonState, lxbsHot);
  move_to(Builder().RowList()[1]->ButtonRect);
  EXPECT_EQ(Builder().HotInfo.Kind, fhkRowButton);
  EXPECT_EQ(Builder().RowList()[1]->ButtonState, lxbsHot);
  // There is one hot element at a time: the row button becoming hot sets the footer back to
  // normal.
  EXPECT_EQ(control_->ViewInfo().FooterButtonState, lxbsNormal);
  move_to(ConditionAt(1).ItemCaptionRect);
  EXPECT_EQ(Builder().HotInfo.Kind, fhkItem);
  EXPECT_EQ(Builder().RowList()[1]->ButtonState, lxbsNormal);
  // Without hot tracking while unfocused nothing is hot.
  Builder().SetHotTrackOnUnfocused(false);
  ::SetFocus(form_->Handle());
  test_support::PumpMessagesUntilIdle(300);
  move_to(control_->ViewInfo().FooterButtonRect);
  // The pointer is over the footer again, yet it stays normal, since the form's window holds the
  // focus now.
  EXPECT_EQ(control_->ViewInfo().FooterButtonState, lxbsNormal);
  SetCursorPos(0, 0);
  test_support::PumpMessagesUntilIdle();
}

TEST_F(FilterControlWindowTest, ClicksAreIgnoredWhileAnOperandIsRefused) {
  LinkTwoLevels();
  // The flag is set directly, so no real operand has to be refused. While it is set the footer
  // click adds nothing and four rows remain; the same click adds the fifth once it is cleared.
  Builder().OperandError = true;
  Click(control_->ViewInfo().FooterButtonRect);
  EXPECT_EQ(Builder().RowList().size(), 4u);
  Builder().OperandError = false;
  Click(control_->ViewInfo().FooterButtonRect);
  EXPECT_EQ(Builder().RowList().size(), 5u);
}

TEST_F(FilterControlWindowTest, RowMenuAddsAGroup) {
  LinkTwoLevels();
  // Registered before the click, since the menu it opens holds the message loop until an entry is
  // chosen.
  test_support::RunWhileModal([] {
    HWND menu = test_support::FindThreadWindow(L"#32768");
    if (menu == nullptr)
      return false;
    // The first Down selects the top entry, the second the one below it, and Return chooses that.
    PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    return true;
  });
  Click(Builder().Root().ButtonRect);
  test_support::StopModalScript();
  EXPECT_EQ(Builder().EditMode, femNone);
  // Two rows more than the four before: the new group at index 4 and one further row after it.
  ASSERT_EQ(Builder().RowList().size(), 6u);
  EXPECT_TRUE(Builder().RowList()[4]->IsGroup());
  EXPECT_EQ(control_->RowMenu().Items().Items(3)->Caption(), "Clear &All");
}

TEST_F(FilterControlWindowTest, FreeingTheLinkedComponentUnlinks) {
  LinkTwoLevels();
  ASSERT_EQ(control_->LinkComponent(), link_);
  // Deleted ahead of its owner, the form. The control has to drop its reference by itself; nothing
  // here unlinks it first.
  delete link_;
  link_ = nullptr;
  EXPECT_EQ(control_->LinkComponent(), nullptr);
  EXPECT_EQ(Builder().Link(), nullptr);
  // With the link gone the conditions disappear and the root alone remains.
  EXPECT_EQ(Builder().RowList().size(), 1u);
  // A component without the interface counts as none.
  TComponent plain(nullptr);
  // Any component is accepted here, but one that is not a link reads back as null.
  control_->SetLinkComponent(&plain);
  EXPECT_EQ(control_->LinkComponent(), nullptr);
}

TEST_F(FilterControlWindowTest, NullStringAndPartFontsAreStoredOnlyWhenChanged) {
  const TPropertyList& properties = TlxFilterControl::kClass.Properties();
  const TPropInfo* null_string = properties.Find("NullString");
  const TPropInfo* font_item = properties.Find("FontItem");
  ASSERT_NE(null_string, nullptr);
  ASSERT_NE(font_item, nullptr);
  // An untouched property reports that it need not be stored.
  EXPECT_FALSE(null_string->Stored(*control_));
  EXPECT_FALSE(font_item->Stored(*control_));
  null_string->SetStr(*control_, "(nichts)");
  EXPECT_TRUE(null_string->Stored(*control_));
  // Reloaded texts keep a NullString of the user's.
  control_->LoadTexts();
  EXPECT_EQ(control_->Builder().NullString(), "(nichts)");

  // Part 1 is the font behind the "FontItem" property, so a change to it alone makes that property
  // stored.
  control_->PartFont(1).SetColor(clNavy);
  EXPECT_TRUE(font_item->Stored(*control_));
  // The control's font gives every part its face and size, not its colour.
  control_->Font().SetHeight(-19);
  EXPECT_EQ(control_->PartFont(1).Height(), -19);
  EXPECT_EQ(control_->PartFont(1).Color(), clNavy);
  EXPECT_EQ(control_->PartFont(0).Color(), clRed);
}

TEST_F(FilterControlWindowTest, WantTabsDecidesWhereTabGoes) {
  LinkTwoLevels();
  // Off by default: the control leaves Tab to the form's navigation between controls.
  EXPECT_FALSE(control_->WantedKeys().Contains(wkTab));
  control_->SetWantTabs(true);
  EXPECT_TRUE(control_->WantedKeys().Contains(wkTab));
  Focus();
  Key(VK_TAB);
  // One Tab from the root row lands on the button of row 1, the first stop in that row.
  EXPECT_EQ(Builder().FocusedInfo.Kind, fhkRowButton);
  EXPECT_EQ(Builder().FocusedInfo.Row, Builder().RowList()[1]);
}

// Apply copies the rows into the linked criteria and then raises
// OnApplyFilter with the control as its sender.
TEST_F(FilterControlWindowTest, OnApplyFilterComesAfterTheRowsReachTheLink) {
  LinkTwoLevels();
  // Counts direct children: the "Name" condition and the AND group, but not the condition inside
  // the group.
  ASSERT_EQ(link_->criteria->Root().ItemCount(), 2);
  // RemoveRow works on the focused row, so the focus is set directly instead of by keys.
  Builder().FocusedInfo.Row = Builder().RowList()[1];
  Builder().RemoveRow();
  std::vector<int32_t> linked_counts;
  control_->OnApplyFilter = [&](TObject* sender) {
    EXPECT_EQ(sender, control_);
    // Read inside the handler, so the number tells what the link held at the moment of the event.
    linked_counts.push_back(link_->criteria->Root().ItemCount());
  };
  control_->ApplyFilter();
  // One entry means that the event came once, and its value 1 that the removed condition had
  // already left the criteria, with the group remaining.
  EXPECT_EQ(linked_counts, std::vector<int32_t>{1});
}

// A filter control written by the program: its defaults (the button face,
// a tab stop, hints as its parent's) stay out, and what was set reads back.
TEST_F(FilterControlWindowTest, PlatformMembersAreStoredAgainstTheFilterControlsDefaults) {
  // The class is registered so that the reader can find it by the name in the form text, and is
  // unregistered at the end so that later tests start without it.
  RegisterStreamableClasses({&TlxFilterControl::kClass});
  control_->SetName("Filter1");
  const std::string defaults = test_support::ComponentToFormText(*control_);
  // A plain substring search: "ShowHint =" would also be found within "ParentShowHint =", and
  // "Color =" within a longer name that ends in it.
  for (const char* name : {"Color", "TabStop", "DragCursor", "ParentShowHint", "ShowHint"})
    EXPECT_EQ(defaults.find(std::string(name) + " ="), std::string::npos) << name;
  control_->SetDragCursor(crHandPoint);
  // One call with two effects, both checked after reading: the control stops following its
  // parent's hint setting and has its own switched on.
  control_->ParentShowHintSetting().SetOwnShowHint(true);
  control_->SetTabStop(false);
  const std::string text = test_support::ComponentToFormText(*control_);
  auto read = test_support::ReadComponentFromFormText<TlxFilterControl>(text);
  EXPECT_EQ(read->DragCursor(), crHandPoint);
  EXPECT_FALSE(read->ParentShowHintSetting().Value());
  EXPECT_TRUE(read->ShowHint());
  EXPECT_FALSE(read->TabStop());
  // Never set and so not written; the value comes from the defaults of the newly created control.
  EXPECT_EQ(read->Color(), clBtnFace);
  UnRegisterStreamableClass(TlxFilterControl::kClass);
}

// The control is dragged to dock with the dock events of its own.
TEST_F(FilterControlWindowTest, DraggedToDockItRaisesItsDockEvents) {
  std::vector<std::string> events;
  control_->OnStartDock = [&](TObject* sender, TDragDockObject&) {
    events.push_back(sender == control_ ? "start" : "start elsewhere");
  };
  control_->OnEndDock = [&](TObject* sender, TObject*, int32_t, int32_t) {
    events.push_back(sender == control_ ? "end" : "end elsewhere");
  };
  // With this kind a drag raises the dock events recorded here.
  control_->SetDragKind(dkDock);
  // True starts the drag at once, without waiting for the mouse to move. CancelDrag then ends it,
  // and a cancelled drag must still raise the end event.
  control_->BeginDrag(true);
  CancelDrag();
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
}

// The control tracks the mouse: when the pointer leaves without a message
// to the control, the tracking tells it and nothing stays hot.
TEST_F(FilterControlWindowTest, TheEndOfMouseTrackingLeavesNothingHot) {
  // Both interfaces are looked up from a plain TObject pointer, so the object itself has to answer
  // for them at run time.
  EXPECT_NE(Supports<IlxSkinSupportMarker>(static_cast<TObject*>(control_)), nullptr);
  ASSERT_NE(Supports<IlxMouseTrackingCaller>(static_cast<TObject*>(control_)), nullptr);
  LinkTwoLevels();
  int32_t leaves = 0;
  control_->TControl::OnMouseLeave = [&leaves](TObject*) { ++leaves; };
  const TRect footer = control_->ViewInfo().FooterButtonRect;
  // Three pixels in from the corner, so that the point lies on the button and not on its edge.
  const TPoint on_footer = control_->ClientToScreen(TPoint(footer.Left + 3, footer.Top + 3));
  test_support::InputMouseAt(POINT{on_footer.X, on_footer.Y});
  test_support::PumpMessagesUntilIdle(300);
  ASSERT_EQ(Builder().HotInfo.Kind, fhkFooterButton);
  EXPECT_TRUE(lxIsMouseTracking(control_));
  // Off the control and its form without a move message to either.
  SetCursorPos(0, 0);
  // Waits for the tracking to notice by itself that the pointer is gone; the checks below would
  // come too early without it.
  EXPECT_TRUE(test_support::PumpUntil([this] { return !lxIsMouseTracking(control_); }));
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(Builder().HotInfo.Kind, fhkNone);
  EXPECT_EQ(control_->ViewInfo().FooterButtonState, lxbsNormal);
  // The toolkit's leave and the tracking's are one leave.
  control_->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(control_));
  // The tracking's leave was already counted, so the message sent by hand must not raise the event
  // a second time.
  EXPECT_EQ(leaves, 1);
}

}  // namespace filter_control_win_test
