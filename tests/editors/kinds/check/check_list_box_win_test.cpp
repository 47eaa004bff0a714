/*
 * Drives a real check list box on a shown form and checks that item states, edit value, bound
 * value and window input stay in step. The fixture builds the form, puts a box with items A, B and
 * C on it and records value changes and check clicks. Tests then change the box through its
 * properties, through sent messages or through simulated input, and read the states back. Sent
 * messages are handled before the call returns, while painting and queued input need the message
 * pump first. The container and the default style controller must exist before the form and
 * outlive it.
 */
#include "editors/kinds/check/check_list_box_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/core/edit_style_win.h"
#include "editors/popups/popup_hooks_win.h"
#include "platform/rtl/memory_stream.h"
#include "platform/toolkit/form.h"
#include "tests/support/gui_objects.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"

namespace {

using test_support::PumpMessagesUntilIdle;

// A binding that keeps one value, as a data field would.
class StoredValueBinding : public TlxCustomDataBinding {
 public:
  static constexpr TClass kClass{"CheckListStoredValueBinding", &TlxCustomDataBinding::kClass};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomDataBinding::TlxCustomDataBinding;

  Variant GetStoredValue() const override { return value; }
  void SetStoredValue(const Variant& new_value) override { value = new_value; }
  // Counts the call and leaves the stored value alone.
  void Reset() override { ++resets; }

  Variant value;
  int32_t resets = 0;
};

class BoundCheckListBox : public TlxCheckListBox {
 public:
  // Hands the base class the binding class to create, which is what makes the cast in the accessor
  // below valid.
  explicit BoundCheckListBox(TComponent* owner)
      : TlxCheckListBox(owner, lxDataBindingClassOf<StoredValueBinding>(), &TlxCustomInnerCheckListBox::kClass) {}
  StoredValueBinding& Binding() const { return static_cast<StoredValueBinding&>(DataBinding()); }
};

class CheckListFixture {
 public:
  // The order matters: container, style controller, form, box, items. The handlers are attached
  // after the items are named, so filling the list does not count as a change.
  CheckListFixture() {
    lxContainerInitialize();
    lxGetDefaultEditStyleController();
    form = new TForm(nullptr);
    form->SetBounds(60, 60, 360, 300);
    list = new BoundCheckListBox(form);
    list->SetParent(form);
    list->SetBounds(10, 10, 160, 150);
    for (const char* text : {"A", "B", "C"})
      list->Items().Add()->SetText(text);
    list->OnEditValueChanged = [this](TObject*) { ++value_changes; };
    // Each click is kept as "index:new state", with 0 for unchecked, 1 for checked and 2 for
    // grayed; the old state is ignored.
    list->OnClickCheck() = [this](TObject* sender, int32_t index, TlxCheckBoxState, TlxCheckBoxState state) {
      EXPECT_EQ(sender, list);
      clicks.push_back(std::to_string(index) + ":" + std::to_string(int(state)));
    };
    form->Show();
    PumpMessagesUntilIdle();
  }
  // Undoes the constructor in reverse. Freeing the form frees the box it owns, and the queue is
  // emptied before the controller and the container go.
  ~CheckListFixture() {
    form->Free();
    PumpMessagesUntilIdle();
    lxFreeDefaultEditStyleController();
    lxContainerFinalize();
  }
  // The handlers hold this fixture's address and the destructor frees the form, so a copy would
  // leave both with two owners.
  CheckListFixture(const CheckListFixture&) = delete;
  CheckListFixture& operator=(const CheckListFixture&) = delete;

  TlxCustomInnerCheckListBox& Inner() const { return list->InnerCheckListBox(); }
  HWND InnerHandle() const { return Inner().Handle(); }
  TlxCheckBoxState State(int32_t index) const { return list->Items().GetItem(index)->State(); }
  // Halves are dropped: a check from 1 to 10 across and 24 to 33 down gives the point (5, 28).
  POINT CheckCentre(int32_t index) const {
    const TRect check = Inner().GetCheckRect(Inner().ItemRect(index), false);
    return POINT{(check.Left + check.Right) / 2, (check.Top + check.Bottom) / 2};
  }
  // Twenty pixels in from the right edge lies well clear of the check at the left and of the short
  // item texts.
  POINT TextPoint(int32_t index) const {
    const TRect item = Inner().ItemRect(index);
    return POINT{item.Right - 20, (item.Top + item.Bottom) / 2};
  }

  TForm* form = nullptr;
  BoundCheckListBox* list = nullptr;
  int32_t value_changes = 0;
  std::vector<std::string> clicks;
};

TEST(CheckListBoxTest, TheValueFollowsTheStatesInEveryFormatAndBack) {
  CheckListFixture fixture;
  TlxCheckListBox* list = fixture.list;
  // Before anything is checked the value is already an integer, which shows the default format.
  EXPECT_EQ(list->EditValue().Type(), varInt64);
  list->Items().GetItem(1)->SetChecked(true);
  // Item n is bit n of the integer, so item 1 alone gives 2.
  EXPECT_EQ(list->EditValue().AsInt64(), 2);
  // True while the value comes from the item states, false once a value has been set from outside.
  EXPECT_TRUE(list->FromStates());
  EXPECT_EQ(fixture.value_changes, 1);

  // Another format writes the same states its own way.
  const TlxCheckStates states{cbsUnchecked, cbsChecked, cbsUnchecked};
  for (TlxCheckStatesValueFormat format : {cvfIndices, cvfCaptions, cvfStatesString}) {
    list->SetEditValueFormat(format);
    // For B alone the three formats give ";1", ";1:B" and "010". Switching the format must rewrite
    // the value without touching the states.
    const Variant expected = lxCheckStatesToValue(states, list->Items(), format);
    EXPECT_EQ(VarToStr(list->EditValue()), VarToStr(expected)) << int(format);
    EXPECT_EQ(fixture.State(1), cbsChecked);
  }

  // A value set from outside gives the states.
  list->SetEditValueFormat(cvfInteger);
  // 5 is binary 101, so items 0 and 2 are checked, and item 1 loses the check it had.
  list->SetEditValue(Variant(int64_t{5}));
  EXPECT_FALSE(list->FromStates());
  EXPECT_EQ(fixture.State(0), cbsChecked);
  EXPECT_EQ(fixture.State(1), cbsUnchecked);
  EXPECT_EQ(fixture.State(2), cbsChecked);
  const int32_t changes = fixture.value_changes;
  // Setting an equal value raises no change event.
  list->SetEditValue(Variant(int64_t{5}));
  EXPECT_EQ(fixture.value_changes, changes);
  // Going from 5 to 4 clears bit 0 alone, and one assignment gives one event.
  list->SetEditValue(Variant(int64_t{4}));
  EXPECT_EQ(fixture.value_changes, changes + 1);
  EXPECT_EQ(fixture.State(0), cbsUnchecked);
}

TEST(CheckListBoxTest, SwitchingToTheIntegerFormatClearsGrayedChecks) {
  CheckListFixture fixture;
  TlxCheckListBox* list = fixture.list;
  list->SetEditValueFormat(cvfStatesString);
  // A grayed state needs a format that can hold it, so the states string is chosen first; it now
  // reads "201".
  list->Items().GetItem(0)->SetState(cbsGrayed);
  list->Items().GetItem(2)->SetState(cbsChecked);
  // The integer has no place for grayed, so item 0 becomes unchecked, and the check on item 2
  // remains as 1 << 2 = 4.
  list->SetEditValueFormat(cvfInteger);
  EXPECT_EQ(fixture.State(0), cbsUnchecked);
  EXPECT_EQ(list->EditValue().AsInt64(), 4);
  // Once the integer format is set, a new grayed state is refused as well.
  list->Items().GetItem(1)->SetState(cbsGrayed);
  EXPECT_EQ(fixture.State(1), cbsUnchecked);
}

TEST(CheckListBoxTest, SpaceCyclesThroughGrayedOnlyWhenAllowed) {
  CheckListFixture fixture;
  TlxCheckListBox* list = fixture.list;
  // Allowing grayed is not enough on its own: the default integer format would still skip it, so a
  // format that holds it is set too.
  list->SetEditValueFormat(cvfCaptions);
  list->SetAllowGrayed(true);
  // Space acts on the selected item, so one must be selected before the key is sent.
  list->SetItemIndex(1);
  std::vector<TlxCheckBoxState> seen;
  for (int press = 0; press < 3; ++press) {
    test_support::SendKey(fixture.InnerHandle(), VK_SPACE);
    seen.push_back(fixture.State(1));
  }
  EXPECT_EQ(seen, (std::vector<TlxCheckBoxState>{cbsGrayed, cbsChecked, cbsUnchecked}));
  EXPECT_EQ(fixture.clicks, (std::vector<std::string>{"1:2", "1:1", "1:0"}));

  // A disabled item keeps its state.
  list->Items().GetItem(1)->SetEnabled(false);
  // The key is sent to the same selected item, now disabled: no state change and no click event.
  test_support::SendKey(fixture.InnerHandle(), VK_SPACE);
  EXPECT_EQ(fixture.State(1), cbsUnchecked);
  EXPECT_EQ(fixture.clicks.size(), 3u);
}

TEST(CheckListBoxTest, APressTogglesOnlyWhenReleasedOnTheSameCheck) {
  CheckListFixture fixture;
  const HWND inner = fixture.InnerHandle();
  const POINT check = fixture.CheckCentre(0);
  const POINT away = fixture.TextPoint(0);
  auto at = [](POINT point) { return MAKELPARAM(point.x, point.y); };
  SendMessageW(inner, WM_LBUTTONDOWN, MK_LBUTTON, at(check));
  // Two values are at work. The drawn pressed check follows the mouse and turns to -1 when it
  // leaves, while the press itself is remembered until the button goes up.
  EXPECT_EQ(fixture.Inner().DrawnPressedCheck(), 0);
  SendMessageW(inner, WM_MOUSEMOVE, MK_LBUTTON, at(away));
  EXPECT_EQ(fixture.Inner().DrawnPressedCheck(), -1);
  SendMessageW(inner, WM_LBUTTONUP, 0, at(away));
  EXPECT_EQ(fixture.State(0), cbsUnchecked);
  EXPECT_EQ(fixture.Inner().PressedCheck(), -1);

  SendMessageW(inner, WM_LBUTTONDOWN, MK_LBUTTON, at(check));
  SendMessageW(inner, WM_MOUSEMOVE, MK_LBUTTON, at(away));
  // Coming back with the button still down shows the check pressed again, which works only because
  // the press on item 0 was remembered.
  SendMessageW(inner, WM_MOUSEMOVE, MK_LBUTTON, at(check));
  EXPECT_EQ(fixture.Inner().DrawnPressedCheck(), 0);
  // The toggle happens here, on release over the check where the press began, and gives one click
  // event.
  SendMessageW(inner, WM_LBUTTONUP, 0, at(check));
  EXPECT_EQ(fixture.State(0), cbsChecked);
  EXPECT_EQ(fixture.clicks, std::vector<std::string>{"0:1"});
  // Released over the check, the check shows hot.
  EXPECT_EQ(fixture.Inner().HotCheck(), 0);
  PumpMessagesUntilIdle();
}

TEST(CheckListBoxTest, WithAutomaticDragAPressOnACheckTogglesAtOnce) {
  CheckListFixture fixture;
  fixture.list->SetDragMode(dmAutomatic);
  const POINT check = fixture.CheckCentre(2);
  // With automatic dragging the toggle does not wait for the button to go up, unlike the plain
  // press in the test above.
  SendMessageW(fixture.InnerHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(check.x, check.y));
  EXPECT_EQ(fixture.State(2), cbsChecked);
  // The press leaves the drag mode as it was set.
  EXPECT_EQ(fixture.list->DragMode(), dmAutomatic);
  // The release must not toggle a second time, or the item would end up unchecked again.
  SendMessageW(fixture.InnerHandle(), WM_LBUTTONUP, 0, MAKELPARAM(check.x, check.y));
  EXPECT_EQ(fixture.State(2), cbsChecked);
  EXPECT_EQ(fixture.clicks.size(), 1u);
  PumpMessagesUntilIdle();
}

TEST(CheckListBoxTest, ARealClickOnACheckTogglesItOnceAndOnTheTextNot) {
  CheckListFixture fixture;
  test_support::InputClick(fixture.InnerHandle(), fixture.CheckCentre(1));
  // The outcome is read only after the queue has been emptied, since this click does not go
  // through SendMessageW.
  PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.State(1), cbsChecked);
  EXPECT_EQ(fixture.clicks, std::vector<std::string>{"1:1"});
  // A click on the text selects the line and leaves its check alone.
  test_support::InputClick(fixture.InnerHandle(), fixture.TextPoint(2));
  PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.State(2), cbsUnchecked);
  EXPECT_EQ(fixture.list->ItemIndex(), 2);
}

TEST(CheckListBoxTest, DoubleClickingTheTextTogglesOnlyWhenAllowed) {
  CheckListFixture fixture;
  // Toggling by double click is on by default, as nothing has set it yet.
  test_support::SendDoubleClick(fixture.InnerHandle(), fixture.TextPoint(1));
  EXPECT_EQ(fixture.State(1), cbsChecked);
  fixture.list->SetAllowDblClickToggle(false);
  test_support::SendDoubleClick(fixture.InnerHandle(), fixture.TextPoint(1));
  EXPECT_EQ(fixture.State(1), cbsChecked);
  // The second double click raised no event either; the one recorded belongs to the first.
  EXPECT_EQ(fixture.clicks.size(), 1u);
  PumpMessagesUntilIdle();
}

TEST(CheckListBoxTest, CheckedAndUncheckedLinesShowDifferentChecks) {
  CheckListFixture fixture;
  fixture.list->Items().GetItem(0)->SetChecked(true);
  // The change must be painted before the pixels are captured.
  PumpMessagesUntilIdle();
  const test_support::WindowPixels pixels = test_support::WindowPixels::Capture(fixture.InnerHandle());
  const POINT checked = fixture.CheckCentre(0);
  const POINT unchecked = fixture.CheckCentre(1);
  // The two tolerances pull in opposite directions: the check centres must differ by more than 40,
  // while the background below may be off by no more than 8.
  EXPECT_FALSE(test_support::ColorsNear(pixels.At(checked.x, checked.y), pixels.At(unchecked.x, unchecked.y), 40));
  // The text part of an unselected line has the list's background.
  const POINT text = fixture.TextPoint(1);
  EXPECT_TRUE(test_support::ColorsNear(pixels.At(text.x, text.y),
                                       ColorToColorRef(fixture.list->ViewInfo().BackgroundColor), 8));
}

TEST(CheckListBoxTest, WithoutChecksTheBoundTextSelectsItsItemWithoutRegardToCase) {
  CheckListFixture fixture;
  BoundCheckListBox* list = fixture.list;
  // Hiding the checks changes what the binding exchanges: the text of the selected item in place
  // of the edit value.
  list->SetShowChecks(false);
  list->Binding().value = Variant("b");
  list->ReadBoundValue();
  EXPECT_EQ(list->ItemIndex(), 1);
  list->SetItemIndex(2);
  // Writing stores the item's own text.
  list->WriteBoundValue();
  EXPECT_EQ(VarToStr(list->Binding().value), "C");

  // With checks the bound value is the edit value.
  list->SetShowChecks(true);
  // 3 is binary 11, so items 0 and 1 are checked; clearing item 0 afterwards leaves 2 to be
  // written.
  list->Binding().value = Variant(int64_t{3});
  list->ReadBoundValue();
  EXPECT_EQ(fixture.State(0), cbsChecked);
  EXPECT_EQ(fixture.State(1), cbsChecked);
  fixture.list->Items().GetItem(0)->SetChecked(false);
  list->WriteBoundValue();
  EXPECT_EQ(list->Binding().value.AsInt64(), 2);
}

TEST(CheckListBoxTest, IntegralHeightSnapsToWholeRows) {
  CheckListFixture fixture;
  TlxCheckListBox* list = fixture.list;
  // A user glyph 16 pixels high makes rows of 18.
  TBitmap glyph(16 * 6, 16);
  list->InnerCheckListBox().SetGlyph(&glyph);
  // The heights below rest on rows of 18 and a border of 4 in total, so the test stops here if
  // either differs.
  ASSERT_EQ(list->InnerCheckListBox().ItemHeight(), 18);
  const TRect extent = list->GetBorderExtent();
  ASSERT_EQ(extent.Top + extent.Bottom, 4);
  list->SetIntegralHeight(true);
  // 50 - 4 = 46 holds two whole rows of 18, and 2 * 18 + 4 = 40. The height is rounded down, not
  // to the nearest row.
  list->SetBounds(list->Left(), list->Top(), list->Width(), 50);
  EXPECT_EQ(list->Height(), 40);
  // Less than one row fits, but one is kept: 18 + 4 = 22.
  list->SetBounds(list->Left(), list->Top(), list->Width(), 10);
  EXPECT_EQ(list->Height(), 22);
  // 3 * 18 + 4 = 58.
  EXPECT_EQ(list->GetHeightForRows(3), 58);
  // Aligned to fill its parent, the control keeps the height it is given.
  list->SetAlign(alClient);
  EXPECT_EQ(list->SnapHeight(50), 50);
}

TEST(CheckListBoxTest, SortingReordersByTextAndKeepsTheStates) {
  CheckListFixture fixture;
  TlxCheckListBox* list = fixture.list;
  list->Items().GetItem(0)->SetText("kiwi");
  list->Items().GetItem(1)->SetText("Apfel");
  list->Items().GetItem(2)->SetText("birne");
  // "kiwi" is checked at index 0 and sorts to index 2. The state has to travel with its item, so
  // the edit value goes from 1 to 4.
  list->Items().GetItem(0)->SetChecked(true);
  list->SetSorted(true);
  ASSERT_EQ(list->Items().Count(), 3);
  EXPECT_EQ(list->Items().GetItem(0)->Text(), "Apfel");
  EXPECT_EQ(list->Items().GetItem(1)->Text(), "birne");
  EXPECT_EQ(list->Items().GetItem(2)->Text(), "kiwi");
  EXPECT_EQ(fixture.State(2), cbsChecked);
  EXPECT_EQ(fixture.State(0), cbsUnchecked);
  EXPECT_EQ(list->EditValue().AsInt64(), 4);
  // The lines follow, and a new item finds its place.
  wchar_t line[16] = {};
  // The text is read from the window itself, to show that its lines were reordered along with the
  // items. The buffer must have room for the text and its terminating zero.
  SendMessageW(list->Handle(), LB_GETTEXT, 2, reinterpret_cast<LPARAM>(line));
  EXPECT_STREQ(line, L"kiwi");
  // The item is added without a text and takes its place once the text is set. It lands at index
  // 1, which pushes the checked "kiwi" to 3.
  list->Items().Add()->SetText("Banane");
  EXPECT_EQ(list->Items().GetItem(1)->Text(), "Banane");
  EXPECT_EQ(fixture.State(3), cbsChecked);
}

TEST(CheckListBoxTest, ListBoxMessagesSentToTheControlReachTheInnerList) {
  CheckListFixture fixture;
  EXPECT_EQ(SendMessageW(fixture.list->Handle(), LB_GETCOUNT, 0, 0), 3);
  // A selection made by message on the outer window must show in the control's own item index.
  SendMessageW(fixture.list->Handle(), LB_SETCURSEL, 2, 0);
  EXPECT_EQ(fixture.list->ItemIndex(), 2);
  EXPECT_EQ(fixture.list->ItemIndexAtPoint(
                TPoint(fixture.list->GetItemRect(1).Left + 30, fixture.list->GetItemRect(1).Top + 2), true),
            1);
}

TEST(CheckListBoxTest, ValueTests) {
  CheckListFixture fixture;
  struct Case {
    Variant value;
    bool allow_empty;
    bool valid;
  };
  // Unassigned and Null pass only when empty is allowed. Numbers pass, even 2.5, and so does text
  // that is an integer with optional sign and surrounding spaces. Text with a trailing letter and
  // a Boolean fail.
  const Case cases[] = {
      {Variant(), true, true},       {Variant(), false, false},
      {Variant::Null(), true, true}, {Variant(int64_t{7}), false, true},
      {Variant(2.5), false, true},   {Variant(" 12 "), false, true},
      {Variant("-3"), false, true},  {Variant("1x"), false, false},
      {Variant(true), false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fixture.list->IsValidEditValue(c.value, c.allow_empty), c.valid) << VarToStr(c.value);
}

TEST(CheckListBoxTest, ItemsAndSettingsGoThroughAFormDescription) {
  CheckListFixture fixture;
  TlxCheckListBox* list = fixture.list;
  // The format comes before the grayed state set below, because the default integer format would
  // refuse it.
  list->SetEditValueFormat(cvfStatesString);
  list->SetAllowGrayed(true);
  list->SetShowChecks(false);
  list->SetImageLayout(ilAfterChecks);
  // Each item gets a different field changed, so a field lost on the way or put on the wrong item
  // shows up.
  list->Items().GetItem(0)->SetState(cbsGrayed);
  list->Items().GetItem(1)->SetEnabled(false);
  list->Items().GetItem(2)->SetTag(9);
  TMemoryStream stream;
  stream.WriteComponent(*list);
  // Writing leaves the position at the end, so it goes back to the start for reading.
  stream.SetPosition(0);
  // This box has neither owner nor parent, so reading must work without a form around it.
  TlxCheckListBox loaded(nullptr);
  stream.ReadComponent(&loaded);
  EXPECT_EQ(loaded.EditValueFormat(), cvfStatesString);
  EXPECT_TRUE(loaded.AllowGrayed());
  EXPECT_FALSE(loaded.ShowChecks());
  EXPECT_EQ(loaded.ImageLayout(), ilAfterChecks);
  ASSERT_EQ(loaded.Items().Count(), 3);
  EXPECT_EQ(loaded.Items().GetItem(0)->Text(), "A");
  EXPECT_EQ(loaded.Items().GetItem(0)->State(), cbsGrayed);
  EXPECT_FALSE(loaded.Items().GetItem(1)->Enabled());
  EXPECT_EQ(loaded.Items().GetItem(2)->Tag(), 9);
  // The inner list must have its lines as well, not just the collection its items.
  EXPECT_EQ(loaded.InnerCheckListBox().Count(), 3);
}

TEST(CheckListBoxTest, ManyCheckListBoxesLeaveNoHandlesBehind) {
  // The fixture is not used, because one form has to stay alive across all rounds while only the
  // boxes come and go.
  lxContainerInitialize();
  lxGetDefaultEditStyleController();
  auto* form = new TForm(nullptr);
  form->Show();
  // The first round makes what the whole module shares: check glyphs,
  // scroll-bar painters.
  const auto fill_and_free = [form] {
    auto* list = new TlxCheckListBox(form);
    list->SetParent(form);
    for (int i = 0; i < 30; ++i) {
      TlxCheckListBoxItem* item = list->Items().Add();
      item->SetText("Eintrag");
      item->SetChecked(i % 2 == 0);
    }
    // The box gets to paint before it is deleted, so whatever painting creates is part of the
    // count.
    PumpMessagesUntilIdle();
    // The form owns the box, but deleting it here ends it within the round instead of with the
    // form.
    delete list;
  };
  fill_and_free();
  PumpMessagesUntilIdle();
  // Counted after the first round, so that shared objects, which stay alive, do not look like a
  // leak.
  const DWORD gdi_before = test_support::CountGdiObjects();
  const DWORD user_before = test_support::CountUserObjects();
  for (int round = 0; round < 5; ++round)
    fill_and_free();
  PumpMessagesUntilIdle();
  // At most as many, not exactly as many: over five rounds a single object left per box would
  // already push the count up.
  EXPECT_LE(test_support::CountGdiObjects(), gdi_before);
  EXPECT_LE(test_support::CountUserObjects(), user_before);
  form->Free();
  PumpMessagesUntilIdle();
  lxFreeDefaultEditStyleController();
  lxContainerFinalize();
}

}  // namespace
