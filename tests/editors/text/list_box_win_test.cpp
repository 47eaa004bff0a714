/*
 * Runs the list box control with a real window: its inner list, data binding, integral height,
 * type-ahead search, scroll bars, dragging, drawing and streaming. Most tests build a
 * ListBoxFixture, act on the inner list's window through sent messages or real input, and then
 * read the state back from the outer control. Sent messages have been handled when the call
 * returns, whereas real input and repainting need the queue pumped first. The expected indices
 * rest on the order in which the fixture adds its five items.
 */
#include "editors/text/list_box_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/core/edit_style_win.h"
#include "editors/popups/popup_hooks_win.h"
#include "platform/rtl/memory_stream.h"
#include "platform/toolkit/form.h"
#include "tests/editors/core/application_loop_win.h"
#include "tests/support/gui_objects.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace {

using test_support::PumpMessagesUntilIdle;

// A binding that keeps one value, as a data field would.
class StoredValueBinding : public TlxCustomDataBinding {
 public:
  // The class record is linked to that of the base. BoundListBox hands this class to the list box,
  // which creates its binding from it.
  static constexpr TClass kClass{"StoredValueBinding", &TlxCustomDataBinding::kClass};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomDataBinding::TlxCustomDataBinding;

  Variant GetStoredValue() const override { return value; }
  void SetStoredValue(const Variant& new_value) override { value = new_value; }
  // Reset and CommitData just count, so a test can see that the control asked for them and how
  // often.
  void Reset() override { ++resets; }
  void CommitData() override { ++commits; }

  Variant value;
  int32_t resets = 0;
  int32_t commits = 0;
};

class BoundListBox : public TlxListBox {
 public:
  explicit BoundListBox(TComponent* owner)
      : TlxListBox(owner, lxDataBindingClassOf<StoredValueBinding>(), &TlxInnerListBox::kClass) {}
  // The unchecked cast holds because the constructor above names StoredValueBinding as the binding
  // class.
  StoredValueBinding& Binding() const { return static_cast<StoredValueBinding&>(DataBinding()); }
};

// A form with an edit-like control before and after the list box.
class ListBoxFixture {
 public:
  // The three controls are created in the order before, list, after, which the Tab test relies on.
  // The items get the indices Apfel 0, Abend 1, Birne 2, Banane 3 and Kiwi 4, unsorted, so that
  // two begin with A and two with B.
  ListBoxFixture() {
    lxContainerInitialize();
    lxGetDefaultEditStyleController();
    form = new TForm(nullptr);
    form->SetBounds(60, 60, 360, 300);
    before = new TlxContainer(form);
    before->SetParent(form);
    before->SetBounds(10, 10, 60, 20);
    list = new BoundListBox(form);
    list->SetParent(form);
    list->SetBounds(10, 40, 160, 120);
    after = new TlxContainer(form);
    after->SetParent(form);
    after->SetBounds(10, 200, 60, 20);
    for (const char* text : {"Apfel", "Abend", "Birne", "Banane", "Kiwi"})
      list->Items().Add(text);
    form->Show();
    PumpMessagesUntilIdle();
  }
  ~ListBoxFixture() {
    form->Free();
    PumpMessagesUntilIdle();
    lxFreeDefaultEditStyleController();
    lxContainerFinalize();
  }
  ListBoxFixture(const ListBoxFixture&) = delete;
  ListBoxFixture& operator=(const ListBoxFixture&) = delete;

  // The window of the inner list, not of the control around it. Keys, characters and clicks are
  // sent here.
  HWND Inner() const { return list->InnerListBox().Handle(); }
  void Type(char16_t character) const { SendMessageW(Inner(), WM_CHAR, character, 0); }
  // The point is in the inner list's client coordinates; it has to be converted before it is used
  // as a screen position.
  POINT ItemCentre(int32_t index) const {
    const TRect rect = list->InnerListBox().ItemRect(index);
    return POINT{(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
  }

  TForm* form;
  TlxContainer* before;
  BoundListBox* list;
  TlxContainer* after;
};

TEST(ListBoxTest, TheInnerListBoxFillsTheBorderAndListBoxMessagesReachIt) {
  ListBoxFixture fixture;
  TlxListBox* list = fixture.list;
  // The control is 160 x 120 and its border takes 2 pixels on each side, which leaves (2, 2) to
  // (158, 118).
  EXPECT_EQ(list->InnerListBox().BoundsRect(), TRect(2, 2, 158, 118));
  EXPECT_EQ(lxFindContainerOf(&list->InnerListBox()), list);
  // Both messages go to the outer window, yet the count and the selection are those of the inner
  // list.
  EXPECT_EQ(SendMessageW(list->Handle(), LB_GETCOUNT, 0, 0), 5);
  SendMessageW(list->Handle(), LB_SETCURSEL, 3, 0);
  EXPECT_EQ(list->ItemIndex(), 3);
  const TRect item = list->GetItemRectInContainer(1);
  EXPECT_EQ(item.Left, 2);
  EXPECT_EQ(list->ItemAtPosition(TPoint(item.Left + 5, item.Top + 2), true), 1);
  // The point lies inside the inner list but below the fifth item, so no item is found there.
  EXPECT_EQ(list->ItemAtPosition(TPoint(5, 115), true), -1);
}

TEST(ListBoxTest, TheBoundValueSelectsItsItemWithoutRegardToCaseAndTheSelectionIsWrittenBack) {
  ListBoxFixture fixture;
  StoredValueBinding& binding = fixture.list->Binding();
  struct Case {
    const char* value;
    int32_t selected;
  };
  for (const Case& c : {Case{"BIRNE", 2}, Case{"kiwi", 4}, Case{"Pflaume", -1}, Case{"", -1}}) {
    // Item 0 is selected before each value, so an expected -1 proves that the unknown or empty
    // value cleared the selection.
    fixture.list->SetItemIndex(0);
    binding.value = Variant(std::string(c.value));
    binding.NotifyDataChanged();
    EXPECT_EQ(fixture.list->ItemIndex(), c.selected) << c.value;
  }
  fixture.list->SetItemIndex(1);
  // The opposite direction: the binding fetches the selected item's text. With nothing selected it
  // stores an empty text, not the previous one.
  binding.RequestControlValue();
  EXPECT_EQ(binding.value.AsString(), "Abend");
  fixture.list->SetItemIndex(-1);
  binding.RequestControlValue();
  EXPECT_EQ(binding.value.AsString(), "");
}

TEST(ListBoxTest, AReadOnlyBindingRefusesKeysTypingAndClicks) {
  ListBoxFixture fixture;
  fixture.list->SetItemIndex(1);
  fixture.list->SetReadOnly(true);
  fixture.list->InnerListBox().SetFocus();
  // Three ways to move the selection, each aimed at another item than 1: Down, the search for K
  // and a click on item 3. None may have an effect.
  test_support::SendKey(fixture.Inner(), VK_DOWN);
  fixture.Type(u'k');
  test_support::SendClick(fixture.Inner(), fixture.ItemCentre(3));
  PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.list->ItemIndex(), 1);
  // Esc still resets the binding while it is read-only, since that changes no selection. Once
  // read-only is off again, the same Down and the same click do move it.
  test_support::SendKey(fixture.Inner(), VK_ESCAPE);
  EXPECT_EQ(fixture.list->Binding().resets, 1);

  fixture.list->SetReadOnly(false);
  test_support::SendKey(fixture.Inner(), VK_DOWN);
  EXPECT_EQ(fixture.list->ItemIndex(), 2);
  test_support::SendClick(fixture.Inner(), fixture.ItemCentre(3));
  EXPECT_EQ(fixture.list->ItemIndex(), 3);
}

TEST(ListBoxTest, LeavingTheControlCommitsTheBinding) {
  ListBoxFixture fixture;
  fixture.list->InnerListBox().SetFocus();
  PumpMessagesUntilIdle();
  // Moving the focus to another control is what triggers the commit. Exactly one is expected, so a
  // second commit during the same move would fail the test.
  fixture.after->SetFocus();
  PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.list->Binding().commits, 1);
}

TEST(ListBoxTest, IntegralHeightSnapsToWholeVariableRows) {
  ListBoxFixture fixture;
  TlxListBox* list = fixture.list;
  list->SetListStyle(lbOwnerDrawVariable);
  // The first three items measure 10, 20 and 30; the others keep the height passed in. With 4 for
  // the borders, a request for 40 gives 4 + 10 + 20 = 34, and 64 fits three rows exactly.
  list->SetOnMeasureItem([](TlxListBox*, int32_t index, int32_t& height) {
    if (index < 3)
      height = 10 * (index + 1);
  });
  list->SetIntegralHeight(true);
  list->SetBounds(list->Left(), list->Top(), list->Width(), 40);
  EXPECT_EQ(list->Height(), 34);
  list->SetBounds(list->Left(), list->Top(), list->Width(), 64);
  EXPECT_EQ(list->Height(), 64);

  // Without the handler every row keeps ItemHeight.
  list->SetOnMeasureItem(nullptr);
  // Taking the handler off the list box must also take it off the inner list. Index 7 in the loop
  // below is past the last item and still gets ItemHeight.
  EXPECT_FALSE(static_cast<bool>(list->InnerListBox().OnMeasureItem));
  const int32_t item_height = list->ItemHeight();
  for (int32_t index : {0, 2, 7})
    EXPECT_EQ(list->GetItemHeightAt(index), item_height) << index;

  // Aligned to fill its parent, the control keeps the height it is given.
  list->SetIntegralHeight(false);
  list->SetBounds(list->Left(), list->Top(), list->Width(), 41);
  EXPECT_EQ(list->Height(), 41);
}

TEST(ListBoxTest, ItemsMeasuredAtHeightZeroAddNothingAndRowsPastThemTakeItemHeight) {
  ListBoxFixture fixture;
  TlxListBox* list = fixture.list;
  list->SetListStyle(lbOwnerDrawVariable);
  list->SetOnMeasureItem([](TlxListBox*, int32_t, int32_t& height) { height = 0; });
  list->SetIntegralHeight(true);
  list->SetBounds(list->Left(), list->Top(), list->Width(), 80);
  const int32_t row = list->ItemHeight();
  ASSERT_GT(row, 0);
  // The five items add nothing, so the height is filled by rows past them. With an ItemHeight of
  // 16, for example, 76 / 16 gives 4 rows and a height of 4 + 64 = 68. The assertion above keeps
  // the division from being by zero.
  EXPECT_EQ(list->Height(), 4 + row * ((80 - 4) / row));
}

TEST(ListBoxTest, TypingSearchesWithinThePauseAndStartsAfreshAfterIt) {
  ListBoxFixture fixture;
  TlxInnerListBox& inner = fixture.list->InnerListBox();
  // The longest possible pause, so that slow test runs can't split the typed text into separate
  // searches.
  inner.SetAutoCompleteDelay(0xFFFFFFFFu);  // one search for the whole test
  fixture.Type(u'b');
  EXPECT_EQ(fixture.list->ItemIndex(), 2);
  fixture.Type(u'a');
  EXPECT_EQ(fixture.list->ItemIndex(), 3) << "\"ba\": Banane";
  EXPECT_EQ(inner.SearchText(), "ba");
  // Backspace shortens the search text and searches again, so the selection returns from Banane to
  // Birne, the first item with B.
  fixture.Type(u'\b');
  EXPECT_EQ(inner.SearchText(), "b");
  EXPECT_EQ(fixture.list->ItemIndex(), 2);
  fixture.Type(u'\b');
  EXPECT_EQ(inner.SearchText(), "");
  EXPECT_EQ(fixture.list->ItemIndex(), 0) << "an emptied search selects the first item";

  // With no pause allowed, K replaces A instead of extending it to "ak", which would match
  // nothing.
  inner.SetAutoCompleteDelay(0);  // every key starts afresh
  fixture.Type(u'a');
  fixture.Type(u'k');
  EXPECT_EQ(inner.SearchText(), "k");
  EXPECT_EQ(fixture.list->ItemIndex(), 4);
}

TEST(ListBoxTest, ASearchConsumesItsCharactersButKeepsBackspaceEnterAndEsc) {
  ListBoxFixture fixture;
  TlxInnerListBox& inner = fixture.list->InnerListBox();
  struct Case {
    char16_t key;
    char16_t after;
  };
  for (const Case& c : {Case{u'a', 0}, Case{u'z', 0}, Case{8, 8}, Case{13, 13}, Case{27, 27}}) {
    char16_t key = c.key;
    // The key is passed by reference and set to 0 when the search has used it. That also happens
    // for Z, which matches no item, while Backspace, Enter and Esc keep their values for whoever
    // handles the key next.
    inner.HandleAutoCompleteKey(key);
    EXPECT_EQ(key, c.after) << int(c.key);
  }
  inner.SetAutoComplete(false);
  char16_t key = u'k';
  fixture.list->SetItemIndex(0);
  inner.HandleAutoCompleteKey(key);
  EXPECT_EQ(key, u'k');
  EXPECT_EQ(fixture.list->ItemIndex(), 0) << "no search without AutoComplete";
}

TEST(ListBoxTest, AMultiSelectSearchSelectsOnlyTheFoundItem) {
  ListBoxFixture fixture;
  fixture.list->SetMultiSelect(true);
  TlxInnerListBox& inner = fixture.list->InnerListBox();
  inner.SetSelected(0, true);
  inner.SetSelected(4, true);
  // Items 0 and 4 were selected beforehand. The search must clear both, not merely add Birne to
  // them.
  fixture.Type(u'b');
  EXPECT_EQ(inner.SelCount(), 1);
  EXPECT_TRUE(inner.Selected(2));
  EXPECT_EQ(fixture.list->ItemIndex(), 2);
}

TEST(ListBoxTest, AVirtualListIsSearchedThroughItsFindEvent) {
  ListBoxFixture fixture;
  fixture.list->SetListStyle(lbVirtual);
  TlxInnerListBox& inner = fixture.list->InnerListBox();
  inner.SetCount(100);
  // A virtual list holds a count but no texts, so the prefix search has to ask this handler. Its
  // -1 means that nothing was found.
  inner.OnDataFind = [](TWinControl*, const std::string& text) -> int32_t { return text == "4" ? 40 : -1; };
  EXPECT_EQ(lxFindListItemByPrefix(&inner, "4"), 40);
  EXPECT_EQ(lxFindListItemByPrefix(&inner, "x"), -1);
  fixture.Type(u'4');
  EXPECT_EQ(fixture.list->ItemIndex(), 40);
  EXPECT_EQ(fixture.list->ItemCount(), 100);
}

TEST(ListBoxTest, AMultiSelectSearchInAListAboveSixteenBitsSelectsOnlyTheFoundItem) {
  ListBoxFixture fixture;
  fixture.list->SetListStyle(lbVirtual);
  fixture.list->SetMultiSelect(true);
  TlxInnerListBox& inner = fixture.list->InnerListBox();
  // More items than 16 bits can number. Cut to 16 bits, 69000 would become 69000 - 65536 = 3464,
  // so that item is checked too. Item 68000 shows that an old selection above the limit is cleared
  // as well.
  inner.SetCount(70000);
  inner.OnDataFind = [](TWinControl*, const std::string& text) -> int32_t { return text == "x" ? 69000 : -1; };
  inner.SetSelected(0, true);
  inner.SetSelected(68000, true);
  ASSERT_EQ(inner.SelCount(), 2);
  fixture.Type(u'x');
  EXPECT_EQ(inner.SelCount(), 1);
  EXPECT_TRUE(inner.Selected(69000));
  EXPECT_FALSE(inner.Selected(68000));
  EXPECT_FALSE(inner.Selected(69000 & 0xFFFF)) << "the index cut to 16 bits";
  EXPECT_EQ(fixture.list->ItemIndex(), 69000);
}

TEST(ListBoxTest, TheLibraryBarsLieOverTheSystemBarsAndTheGripSquareIsPainted) {
  lxBindGetScrollBarInfo();
  ASSERT_TRUE(lxIsScrollBarInfoAvailable());
  ListBoxFixture fixture;
  TlxInnerListBox& inner = fixture.list->InnerListBox();
  EXPECT_FALSE(inner.VScrollBar()->Visible()) << "five items fit";
  EXPECT_FALSE(inner.HScrollBar()->Visible());

  // Redraw off: the bars stay as they are until it is on again.
  SendMessageW(inner.Handle(), WM_SETREDRAW, FALSE, 0);
  for (int i = 0; i < 30; ++i)
    fixture.list->Items().Add("Eintrag " + std::to_string(i));
  EXPECT_FALSE(inner.VScrollBar()->Visible());
  SendMessageW(inner.Handle(), WM_SETREDRAW, TRUE, 0);
  // Turning redraw on again must bring the bar up to date at once; there is no pump in between.
  ASSERT_TRUE(inner.VScrollBar()->Visible());
  EXPECT_EQ(inner.VScrollBar()->Parent(), fixture.list);
  SCROLLBARINFO info{};
  ASSERT_TRUE(lxGetScrollBarInfo(inner.Handle(), OBJID_VSCROLL, info));
  // The bar is a child of the outer control, so its position is converted from that control's
  // coordinates to the screen, where the system reports its own bar.
  const TPoint bar_origin = fixture.list->ClientToScreen(TPoint(inner.VScrollBar()->Left(), inner.VScrollBar()->Top()));
  EXPECT_EQ(bar_origin.X, info.rcScrollBar.left);
  EXPECT_EQ(bar_origin.Y, info.rcScrollBar.top);
  EXPECT_EQ(inner.VScrollBar()->Height(), info.rcScrollBar.bottom - info.rcScrollBar.top);

  // The library bar scrolls the list.
  inner.VScrollBar()->ApplyScrollCode(scLineDown);
  PumpMessagesUntilIdle();
  EXPECT_EQ(inner.TopIndex(), 1);
  inner.VScrollBar()->ApplyScrollCode(scPageDown);
  PumpMessagesUntilIdle();
  EXPECT_GT(inner.TopIndex(), 0);
  // After scrolling, the library's bar and the system's bar must agree on the position.
  EXPECT_EQ(inner.VScrollBar()->Position(), GetScrollPos(inner.Handle(), SB_VERT));

  fixture.list->SetScrollWidth(600);
  PumpMessagesUntilIdle();
  ASSERT_TRUE(inner.HScrollBar()->Visible());
  // The grip is the corner where the two bars meet, so it exists only now that both are visible.
  // It is as wide as the vertical bar and as high as the horizontal one.
  const TRect grip = inner.GetSizeGripRect();
  ASSERT_FALSE(grip.IsEmpty());
  EXPECT_EQ(grip.Width(), inner.VScrollBar()->Width());
  EXPECT_EQ(grip.Height(), inner.HScrollBar()->Height());
  RECT window{};
  GetWindowRect(inner.Handle(), &window);
  HDC screen = GetDC(nullptr);
  // The grip's rectangle counts from the inner window's top left corner. Two pixels further in,
  // the sample is clear of the grip's edge.
  const COLORREF grip_pixel = GetPixel(screen, window.left + grip.Left + 2, window.top + grip.Top + 2);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(grip_pixel, ColorToColorRef(clBtnFace));
}

TEST(ListBoxTest, TabMovesFromTheListToTheNextControlAndShiftTabBack) {
  ListBoxFixture fixture;
  fixture.list->InnerListBox().SetFocus();
  PumpMessagesUntilIdle();
  ASSERT_EQ(GetFocus(), fixture.Inner());
  test_support::InputKey(VK_TAB);
  // Tab is real input and is run through the application's loop here, not through the plain pump
  // used elsewhere, because moving the focus is that loop's work and not the list's.
  application_loop::PumpUntilIdle();
  EXPECT_EQ(GetFocus(), fixture.after->Handle());

  fixture.list->InnerListBox().SetFocus();
  PumpMessagesUntilIdle();
  test_support::InputKey(VK_TAB, true);
  application_loop::PumpUntilIdle();
  EXPECT_EQ(GetFocus(), fixture.before->Handle());
}

TEST(ListBoxTest, WithAutomaticDragAPressOnASelectedItemKeepsTheSelectionWithoutItSelectsTheItemAlone) {
  ListBoxFixture fixture;
  fixture.list->SetMultiSelect(true);
  TlxInnerListBox& inner = fixture.list->InnerListBox();
  inner.SetSelected(1, true);
  inner.SetSelected(2, true);
  inner.SetDragMode(dmAutomatic);
  // Item 2 is one of two selected items. Keeping both lets the user drag the whole selection; a
  // plain press would reduce it to the pressed item.
  test_support::SendClick(fixture.Inner(), fixture.ItemCentre(2));
  PumpMessagesUntilIdle();
  EXPECT_TRUE(inner.Selected(1));
  EXPECT_TRUE(inner.Selected(2));
  EXPECT_EQ(inner.DragMode(), dmAutomatic) << "restored after the press";

  // Without automatic dragging the same press selects the item alone.
  inner.SetDragMode(dmManual);
  test_support::SendClick(fixture.Inner(), fixture.ItemCentre(2));
  PumpMessagesUntilIdle();
  EXPECT_FALSE(inner.Selected(1));
  EXPECT_TRUE(inner.Selected(2));
}

// Automatic dragging set on the list box reaches its inner list, so that a
// real press on an item starts the list box's drag.
TEST(ListBoxTest, AutomaticDragSetOnTheListBoxDragsItByAPressOnAnItem) {
  ListBoxFixture fixture;
  TlxListBox* list = fixture.list;
  std::vector<TObject*> started;
  list->OnStartDrag = [&](TObject* sender, TDragObject*&) { started.push_back(sender); };
  list->SetDragMode(dmAutomatic);
  EXPECT_EQ(list->InnerListBox().DragMode(), dmAutomatic);

  POINT item = fixture.ItemCentre(3);
  // Mouse input is placed in screen coordinates. The pointer is moved there first, so that the
  // press happens over the item.
  ClientToScreen(fixture.Inner(), &item);
  test_support::InputMouseAt(item);
  test_support::InputMouseAt(item, MOUSEEVENTF_LEFTDOWN);
  PumpMessagesUntilIdle();
  // The press lands on the inner list, but the drag must be reported once and with the outer list
  // box as its sender.
  EXPECT_EQ(started, std::vector<TObject*>{list});
  EXPECT_TRUE(list->Dragging());
  test_support::InputMouseAt(item, MOUSEEVENTF_LEFTUP);
  PumpMessagesUntilIdle();
  EXPECT_FALSE(list->Dragging());
  EXPECT_EQ(list->InnerListBox().DragMode(), dmAutomatic) << "kept after the press";

  list->SetDragMode(dmManual);
  test_support::InputMouseAt(item, MOUSEEVENTF_LEFTDOWN);
  test_support::InputMouseAt(item, MOUSEEVENTF_LEFTUP);
  PumpMessagesUntilIdle();
  // The count is still the one from the automatic drag, so this press started none.
  EXPECT_EQ(started.size(), 1u) << "a manual list box only selects";
  EXPECT_EQ(list->ItemIndex(), 3);
}

TEST(ListBoxTest, OwnerDrawnItemsGetTheFocusFrameOnlyWithoutADrawHandler) {
  ListBoxFixture fixture;
  TlxListBox* list = fixture.list;
  list->SetListStyle(lbOwnerDrawFixed);
  list->SetItemHeight(20);
  list->SetItemIndex(1);
  list->InnerListBox().SetFocus();
  // Repaints the list and reads a pixel in the leftmost column of item 1, where a focus frame
  // would run. The pump is needed because Invalidate merely requests the painting.
  const auto drawn_left_edge = [&] {
    list->InnerListBox().Invalidate();
    PumpMessagesUntilIdle();
    const TRect rect = list->InnerListBox().ItemRect(1);
    HDC dc = GetDC(list->InnerListBox().Handle());
    const COLORREF pixel = GetPixel(dc, rect.Left, rect.Top + rect.Height() / 2 + 1);
    ReleaseDC(list->InnerListBox().Handle(), dc);
    return pixel;
  };
  int32_t handled = 0;
  // Fills the whole row with red, so any other colour at the edge would be a frame drawn on top
  // afterwards.
  list->OnDrawItem = [&](TlxListBox*, TlxCanvas& canvas, int32_t, const TRect& rect, TOwnerDrawState) {
    ++handled;
    canvas.Canvas().Brush().SetColor(clRed);
    canvas.Canvas().FillRect(rect);
  };
  EXPECT_EQ(drawn_left_edge(), RGB(255, 0, 0)) << "no frame over the program's drawing";
  EXPECT_GT(handled, 0);
  list->OnDrawItem = nullptr;
  // The toolkit's drawing on the highlight, with the dotted frame over it.
  EXPECT_NE(drawn_left_edge(), ColorToColorRef(clHighlight));
}

TEST(ListBoxTest, ItsSettingsAndItemsGoThroughAFormDescription) {
  ListBoxFixture fixture;
  TlxListBox* list = fixture.list;
  list->SetListStyle(lbOwnerDrawFixed);
  list->SetItemHeight(21);
  list->SetAutoCompleteDelay(900);
  list->SetSorted(true);
  list->SetReadOnly(true);
  TMemoryStream stream;
  stream.WriteComponent(*list);
  // Writing leaves the stream at its end; reading has to start from the beginning.
  stream.SetPosition(0);
  TlxListBox loaded(nullptr);
  stream.ReadComponent(&loaded);
  EXPECT_EQ(loaded.ListStyle(), lbOwnerDrawFixed);
  EXPECT_EQ(loaded.ItemHeight(), 21);
  EXPECT_EQ(loaded.AutoCompleteDelay(), 900u);
  EXPECT_TRUE(loaded.Sorted());
  EXPECT_TRUE(loaded.ReadOnly());
  EXPECT_TRUE(loaded.AutoComplete());
  ASSERT_EQ(loaded.Items().Count(), 5);
  // Sorted puts Abend before Apfel, so the first item differs from the order in which the fixture
  // added them.
  EXPECT_EQ(loaded.Items()[0], "Abend");
  EXPECT_EQ(loaded.Items()[4], "Kiwi");
}

TEST(ListBoxTest, ManyListBoxesLeaveNoHandlesBehind) {
  lxContainerInitialize();
  lxGetDefaultEditStyleController();
  auto* form = new TForm(nullptr);
  form->Show();
  const auto make_and_free_list = [form] {
    auto* list = new TlxListBox(form);
    list->SetParent(form);
    for (int i = 0; i < 40; ++i)
      list->Items().Add("Eintrag");
    PumpMessagesUntilIdle();
    // Freed by hand and not left to the form, so that the handles are gone before they are
    // counted.
    delete list;
  };
  // One round first: what the first list box makes once for all (shared
  // brushes, fonts, bitmaps) is not what the later ones leave behind.
  make_and_free_list();
  PumpMessagesUntilIdle();
  const DWORD gdi_before = test_support::CountGdiObjects();
  const DWORD user_before = test_support::CountUserObjects();
  // A handle lost per list box would add up to five here and exceed the counts taken after the
  // warm-up round.
  for (int round = 0; round < 5; ++round)
    make_and_free_list();
  PumpMessagesUntilIdle();
  EXPECT_LE(test_support::CountGdiObjects(), gdi_before);
  EXPECT_LE(test_support::CountUserObjects(), user_before);
  form->Free();
  PumpMessagesUntilIdle();
  lxFreeDefaultEditStyleController();
  lxContainerFinalize();
}

}  // namespace
