/*
 * Drives a radio group on a shown form with simulated mouse and keyboard input and compares its
 * item index, edit value and notifications with the state of its child buttons. Most tests build a
 * RadioGroupFixture, act on it, and empty the message queue before they look at focus or pixels.
 * Mouse clicks are followed by the plain message pump, key presses by the application loop.
 * Further tests draw and measure the group without a window of its own, send it through a stream
 * and count the system handles left after its destruction.
 */
#include "editors/kinds/radio/radio_group_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "editors/core/edit_style_win.h"
#include "platform/rtl/memory_stream.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/messages.h"
#include "tests/editors/core/application_loop_win.h"
#include "tests/support/gui_objects.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"
#include "tests/ui/foundation/painters/painter_test_support_win.h"

namespace radio_group_win_test {

using test_support::PumpMessagesUntilIdle;

// Sets up a form with a plain edit and a group of three items: Rot with value 1, Grün with value 2
// and Blau without a value. Index and value differ on purpose in the first two, so a test that
// mixes them up fails. The edit holds the focus at first, which makes a later move of the focus
// into the group visible.
class RadioGroupFixture {
 public:
  RadioGroupFixture() {
    // The form lies at 60, 60, so a pointer at the screen's corner is off it and no button starts
    // out hot.
    SetCursorPos(0, 0);
    form = new TForm(nullptr);
    form->SetBounds(60, 60, 420, 300);
    edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 240, 80, 20);
    group = new TlxRadioGroup(form);
    group->SetParent(form);
    group->SetBounds(10, 10, 300, 120);
    group->SetCaption("&Farbe");
    TlxRadioGroupProperties& properties = group->GetProperties();
    // The update bracket joins the three additions into one change, so the children are brought in
    // line once, at EndUpdate.
    properties.BeginUpdate();
    AddItem("Rot", Variant(int32_t{1}));
    AddItem("Grün", Variant(int32_t{2}));
    AddItem("Blau");
    properties.EndUpdate(true);
    // The counting handlers are attached after the items exist, so filling the group does not
    // count.
    properties.OnChange = [this](TObject*) { ++changes; };
    group->OnClick = [this](TObject*) { ++clicks; };
    form->Show();
    edit->SetFocus();
    PumpMessagesUntilIdle();
  }
  ~RadioGroupFixture() {
    // The edit and the group were created with the form as their owner and go with it. The pump
    // afterwards handles messages the destruction left in the queue.
    form->Free();
    PumpMessagesUntilIdle();
  }
  RadioGroupFixture(const RadioGroupFixture&) = delete;
  RadioGroupFixture& operator=(const RadioGroupFixture&) = delete;

  void AddItem(const std::string& caption, const Variant& value = Variant::Null()) {
    TlxRadioGroupItem* item = group->GetProperties().RadioItems().Add();
    item->SetCaption(caption);
    item->SetValue(value);
  }
  TlxCustomRadioGroupButton& Child(int32_t index) const { return group->RadioButton(index); }
  // Asks every child instead of trusting GetItemIndex, so a child that stayed checked after the
  // selection moved on is noticed.
  int32_t CheckedCount() const {
    int32_t count = 0;
    for (int32_t i = 0; i < group->ButtonCount(); ++i)
      count += Child(i).Checked() ? 1 : 0;
    return count;
  }
  void ClickChild(int32_t index) const {
    TlxCustomRadioGroupButton& child = Child(index);
    // The click lands 4 pixels inside the glyph's left edge and at half the child's height, so it
    // hits the glyph whatever the caption's width.
    test_support::InputClick(child.Handle(), POINT{child.ButtonRect().Left + 4, child.Height() / 2});
    PumpMessagesUntilIdle();
  }

  TForm* form = nullptr;
  TEdit* edit = nullptr;
  TlxRadioGroup* group = nullptr;
  int changes = 0;
  int clicks = 0;
};

TEST(RadioGroupTest, ChildrenFollowTheItemsOneByOne) {
  RadioGroupFixture fixture;
  TlxRadioGroup* group = fixture.group;
  ASSERT_EQ(group->ButtonCount(), 3);
  EXPECT_EQ(fixture.Child(1).Caption(), "Grün");
  EXPECT_EQ(fixture.Child(0).Parent(), group);
  fixture.AddItem("Gelb");
  ASSERT_EQ(group->ButtonCount(), 4);
  // The pointers are taken before the deletion to prove identity: the old children 0, 2 and 3 must
  // be the same objects at 0, 1 and 2 afterwards, not new ones with the right captions.
  TWinControl* first = group->Button(0);
  TWinControl* third = group->Button(2);
  TWinControl* fourth = group->Button(3);
  // Removing the second item frees exactly the second child.
  group->GetProperties().Items().Delete(1);
  ASSERT_EQ(group->ButtonCount(), 3);
  EXPECT_EQ(group->Button(0), first);
  EXPECT_EQ(group->Button(1), third);
  EXPECT_EQ(group->Button(2), fourth);
  EXPECT_EQ(fixture.Child(1).Caption(), "Blau");
  // A disabled item disables its child only; a disabled group all.
  group->GetProperties().Items().GetItem(2)->SetEnabled(false);
  EXPECT_FALSE(group->Button(2)->Enabled());
  EXPECT_TRUE(group->Button(1)->Enabled());
  // A child is enabled only if both the group and its item are. So enabling the group again brings
  // back child 0, while child 2, whose item "Gelb" was disabled above, stays disabled.
  group->SetEnabled(false);
  EXPECT_FALSE(group->Button(0)->Enabled());
  group->SetEnabled(true);
  EXPECT_TRUE(group->Button(0)->Enabled());
  EXPECT_FALSE(group->Button(2)->Enabled());
  // The children sit on the view's button rectangles, down the column.
  PumpMessagesUntilIdle();
  const TRect bounds = group->ButtonGroupViewInfo().Button(1).Bounds;
  EXPECT_EQ(group->Button(1)->Left(), bounds.Left);
  EXPECT_EQ(group->Button(1)->Top(), bounds.Top);
  EXPECT_GT(group->Button(1)->Top(), group->Button(0)->Top());
}

TEST(RadioGroupTest, ItemIndexIsClampedAndOneChildAtMostIsChecked) {
  RadioGroupFixture fixture;
  TlxRadioGroup* group = fixture.group;
  // The default value 0 belongs to no item (they have 1, 2 and a caption), so an edit value of 0
  // further down can only come from DefaultValue.
  group->GetProperties().SetDefaultValue(Variant(int32_t{0}));
  EXPECT_EQ(group->GetItemIndex(), -1);
  group->SetItemIndex(1);
  EXPECT_TRUE(fixture.Child(1).Checked());
  EXPECT_EQ(fixture.CheckedCount(), 1);
  EXPECT_EQ(group->EditValue().AsInteger(), 2);
  // The index is limited to -1 up to the last item. With three items 99 becomes 2, and -5 becomes
  // -1, which unchecks every child.
  group->SetItemIndex(99);
  EXPECT_EQ(group->GetItemIndex(), 2);
  EXPECT_EQ(fixture.CheckedCount(), 1);
  EXPECT_EQ(group->EditValue().AsString(), "Blau");  // no Value: the caption
  group->SetItemIndex(-5);
  EXPECT_EQ(group->GetItemIndex(), -1);
  EXPECT_EQ(fixture.CheckedCount(), 0);
  EXPECT_EQ(group->EditValue().AsInteger(), 0);  // DefaultValue
  // The edit value selects the child.
  group->SetEditValue(Variant(int32_t{1}));
  EXPECT_EQ(group->GetItemIndex(), 0);
  group->SetEditValue(Variant("nichts"));
  EXPECT_EQ(group->GetItemIndex(), -1);
  // An item is selected again first, since the lookup above left the index at -1 and Clear would
  // have nothing to show.
  group->SetItemIndex(0);
  group->Clear();
  EXPECT_EQ(group->GetItemIndex(), -1);
}

TEST(RadioGroupTest, AClickChangesOnceAndAClickOnTheCheckedChildNothing) {
  RadioGroupFixture fixture;
  TlxRadioGroup* group = fixture.group;
  fixture.ClickChild(1);
  EXPECT_EQ(group->GetItemIndex(), 1);
  EXPECT_EQ(fixture.CheckedCount(), 1);
  EXPECT_EQ(fixture.changes, 1);
  EXPECT_EQ(fixture.clicks, 1);
  EXPECT_TRUE(group->Modified());
  // The click moves the keyboard focus as well, to the clicked child's window and not to the
  // group's.
  EXPECT_EQ(GetFocus(), fixture.Child(1).Handle());

  fixture.ClickChild(1);
  EXPECT_EQ(fixture.changes, 1);
  EXPECT_EQ(group->GetItemIndex(), 1);

  // The click count is 2 after this third click, which also shows that the second click, on the
  // checked child, raised no OnClick.
  fixture.ClickChild(2);
  EXPECT_EQ(group->GetItemIndex(), 2);
  EXPECT_FALSE(fixture.Child(1).Checked());
  EXPECT_EQ(fixture.changes, 2);
  EXPECT_EQ(fixture.clicks, 2);
}

TEST(RadioGroupTest, AReadOnlyGroupIgnoresClicksAndSpace) {
  RadioGroupFixture fixture;
  TlxRadioGroup* group = fixture.group;
  group->SetItemIndex(0);
  // Selecting an item from code may count as a change, so the counter is cleared before the
  // read-only part.
  fixture.changes = 0;
  group->GetProperties().SetReadOnly(true);
  fixture.ClickChild(2);
  EXPECT_EQ(group->GetItemIndex(), 0);
  EXPECT_EQ(fixture.changes, 0);
  EXPECT_TRUE(fixture.Child(0).Checked());
  // Entering an unchecked child does not check it, and neither does Space.
  fixture.Child(1).SetFocus();
  PumpMessagesUntilIdle();
  // The test stops here if the focus did not move: Space would then go to another window, and the
  // unchanged index would prove nothing.
  ASSERT_EQ(GetFocus(), fixture.Child(1).Handle());
  test_support::InputKey(VK_SPACE);
  application_loop::PumpUntilIdle();
  EXPECT_EQ(group->GetItemIndex(), 0);
  EXPECT_EQ(fixture.changes, 0);
  // Writable again, Space checks the focused child.
  group->GetProperties().SetReadOnly(false);
  test_support::InputKey(VK_SPACE);
  application_loop::PumpUntilIdle();
  EXPECT_EQ(group->GetItemIndex(), 1);
  EXPECT_EQ(fixture.changes, 1);
}

TEST(RadioGroupTest, ArrowsMoveByColumnsAndRowsAndCheckWhatTheyReach) {
  RadioGroupFixture fixture;
  TlxRadioGroup* group = fixture.group;
  fixture.AddItem("Gelb");
  // Items fill one column before the next: 0 and 1 stand on the left, 2 and 3 on the right. So
  // Down goes from 0 to 1, Right from 1 to 3, Up from 3 to 2 and Left from 2 to 0.
  group->GetProperties().SetColumns(2);  // two columns of two rows
  PumpMessagesUntilIdle();
  fixture.ClickChild(0);
  ASSERT_EQ(GetFocus(), fixture.Child(0).Handle());
  fixture.changes = 0;

  test_support::InputKey(VK_DOWN);
  application_loop::PumpUntilIdle();
  EXPECT_EQ(GetFocus(), fixture.Child(1).Handle());
  EXPECT_EQ(group->GetItemIndex(), 1);
  EXPECT_EQ(fixture.changes, 1);

  test_support::InputKey(VK_RIGHT);
  application_loop::PumpUntilIdle();
  EXPECT_EQ(GetFocus(), fixture.Child(3).Handle());
  EXPECT_EQ(group->GetItemIndex(), 3);

  // At the bottom of the column the focus stays in the group.
  test_support::InputKey(VK_DOWN);
  application_loop::PumpUntilIdle();
  EXPECT_EQ(GetFocus(), fixture.Child(3).Handle());
  // Down and Right made one change each. The Down that found no further row adds none.
  EXPECT_EQ(fixture.changes, 2);

  test_support::InputKey(VK_UP);
  application_loop::PumpUntilIdle();
  test_support::InputKey(VK_LEFT);
  application_loop::PumpUntilIdle();
  EXPECT_EQ(GetFocus(), fixture.Child(0).Handle());
  EXPECT_EQ(group->GetItemIndex(), 0);
  EXPECT_EQ(fixture.CheckedCount(), 1);
}

TEST(RadioGroupTest, TabReachesOnlyTheCheckedChild) {
  RadioGroupFixture fixture;
  TlxRadioGroup* group = fixture.group;
  group->SetItemIndex(2);
  // The tab stop follows the checked mark: the checked child has it, the unchecked one has not,
  // and the group gives up its own so that Tab does not stop twice.
  EXPECT_FALSE(fixture.Child(0).TabStop());
  EXPECT_TRUE(fixture.Child(2).TabStop());
  EXPECT_FALSE(group->TabStop());
  // The form's Tab and Shift+Tab: the next tab stop either way.
  const HWND checked = fixture.Child(2).Handle();
  fixture.form->SelectNext(fixture.edit, true, true);
  PumpMessagesUntilIdle();
  EXPECT_EQ(GetFocus(), checked);
  // Going backwards from the checked child has to land on the edit, so the unchecked children in
  // between are passed over.
  fixture.form->SelectNext(fixture.form->ActiveControl(), false, true);
  PumpMessagesUntilIdle();
  EXPECT_EQ(GetFocus(), fixture.edit->Handle());
  // Focusing the group hands the focus to the checked child.
  group->SetFocus();
  PumpMessagesUntilIdle();
  EXPECT_EQ(GetFocus(), checked);
  // Without a checked child the group itself is the tab stop.
  group->SetItemIndex(-1);
  EXPECT_TRUE(group->TabStop());
  EXPECT_FALSE(fixture.Child(2).TabStop());
}

TEST(RadioGroupTest, TheAcceleratorFocusesTheCheckedChild) {
  RadioGroupFixture fixture;
  fixture.group->SetItemIndex(1);
  fixture.edit->SetFocus();
  PumpMessagesUntilIdle();
  // The ampersand in "&Farbe" makes F the accelerator, and a lower-case f matches it. The message
  // returns 1 when the group takes the key and 0 for a letter that is not its own.
  EXPECT_EQ(fixture.group->Perform(CM_DIALOGCHAR, 'f'), 1);
  EXPECT_EQ(GetFocus(), fixture.Child(1).Handle());
  EXPECT_EQ(fixture.group->Perform(CM_DIALOGCHAR, 'x'), 0);
}

TEST(RadioGroupTest, TheCheckedChildDrawsADifferentGlyphAndEveryChildItsCaption) {
  RadioGroupFixture fixture;
  TlxRadioGroup* group = fixture.group;
  // A white background gives the glyph and the black caption text a known contrast.
  group->GetStyle()->SetColor(clWhite);
  group->SetItemIndex(1);
  PumpMessagesUntilIdle();
  // Reads the pixel in the middle of a child's glyph, where a checked button shows its mark.
  const auto glyph_centre = [&](int32_t index) {
    TlxCustomRadioGroupButton& child = fixture.Child(index);
    const test_support::WindowPixels pixels = test_support::WindowPixels::Capture(child.Handle());
    const TRect rect = child.ButtonRect();
    return pixels.At((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
  };
  // The two limits differ on purpose: checked and unchecked must be more than 40 apart, while two
  // unchecked glyphs may differ by 8 at most.
  EXPECT_FALSE(test_support::ColorsNear(glyph_centre(0), glyph_centre(1), 40));
  EXPECT_TRUE(test_support::ColorsNear(glyph_centre(0), glyph_centre(2), 8));
  // Some pixel right of the glyph is caption text.
  TlxCustomRadioGroupButton& child = fixture.Child(0);
  const test_support::WindowPixels pixels = test_support::WindowPixels::Capture(child.Handle());
  int32_t text_pixels = 0;
  // The search starts 4 pixels beyond the glyph, so the glyph's own dark edge is not taken for
  // text. The wide limit of 100 also accepts the greyish pixels of smoothed letters.
  for (int32_t x = child.ButtonRect().Right + 4; x < child.Width(); ++x)
    for (int32_t y = 0; y < child.Height(); ++y)
      if (test_support::ColorsNear(pixels.At(x, y), RGB(0, 0, 0), 100))
        ++text_pixels;
  EXPECT_GT(text_pixels, 0);
}

TEST(RadioGroupTest, AViewWithoutAWindowPaintsTheSelectedItem) {
  RadioGroupFixture fixture;
  TlxRadioGroupProperties& properties = fixture.group->GetProperties();
  TlxEditStyle style(nullptr, true);
  style.SetColor(clWhite);
  // The properties create the view data and the view info themselves, so the test goes the way a
  // cell editor goes, with no child windows involved.
  const std::unique_ptr<TlxCustomEditViewData> data = properties.CreateViewData(&style, true, false);
  const std::unique_ptr<TlxCustomEditViewInfo> info = properties.GetViewInfoClass().Create();
  auto& radio_info = dynamic_cast<TlxCustomRadioGroupViewInfo&>(*info);

  painter_test::Surface surface(200, 60);
  TlxCanvas& canvas = surface.canvas();
  // The value 2 belongs to "Grün", so the view info must end up with item index 1, not 2.
  data->ApplyEditValueToViewInfo(canvas, Variant(int32_t{2}), *info);
  // The point -1, -1 lies outside the bounds, so no button is drawn hot.
  data->Calculate(canvas, TRect(0, 0, 200, 60), TPoint(-1, -1), kLxNoMouseButton, {}, *info, false);
  EXPECT_EQ(radio_info.ItemIndex, 1);
  ASSERT_EQ(info->ButtonCount(), 3);
  // In place the buttons start one pixel in and share the height.
  EXPECT_EQ(info->Button(0).Bounds.Left, 1);
  // The 60 pixels of height are shared by three items, which gives 20 for each.
  EXPECT_EQ(info->Button(0).Bounds.Height(), 20);
  info->Draw(canvas);
  // There are no child windows to ask here, so the glyph's place comes from the view info of the
  // button itself.
  const auto centre_of = [&](int32_t index) {
    const TRect glyph = radio_info.GroupButton(index).GetGlyphRect(radio_info.GlyphSize, true, false);
    return surface.At((glyph.Left + glyph.Right) / 2, (glyph.Top + glyph.Bottom) / 2);
  };
  EXPECT_FALSE(test_support::ColorsNear(centre_of(0), centre_of(1), 40));
  EXPECT_TRUE(test_support::ColorsNear(centre_of(0), centre_of(2), 8));
}

TEST(RadioGroupTest, ACellMeasuresItsCaptionsGlyphsAndRows) {
  TlxRadioGroupProperties properties(nullptr);
  TlxEditStyle style(nullptr, true);
  painter_test::Surface surface(10, 10);
  TlxCanvas& canvas = surface.canvas();
  // Without items: nothing wide and one line high.
  const TSize empty = properties.CalculateEditSize(canvas, &style, true, Variant::Null(), TlxEditSizeProperties{});
  EXPECT_EQ(empty.cx, 0);
  // The expected text sizes must be measured in the same font the editor uses, which is the
  // style's.
  if (TFont* font = style.GetTextFont())
    canvas.AssignFont(*font);
  const int32_t line = canvas.MeasureTextHeight("Zg");
  EXPECT_GE(empty.cy, line);

  // Only "Breiter" is wide, so it alone decides the width of both columns.
  for (const char* caption : {"A", "Breiter", "C", "D"})
    properties.RadioItems().Add()->SetCaption(caption);
  properties.SetColumns(2);
  const TSize free = properties.CalculateEditSize(canvas, &style, true, Variant::Null(), TlxEditSizeProperties{});
  // CalculateEditSize has used this canvas in the meantime, so the font is assigned again before
  // measuring.
  if (TFont* font = style.GetTextFont())
    canvas.AssignFont(*font);
  const int32_t widest = canvas.MeasureTextWidth("Breiter");
  const TlxLookAndFeel* look_and_feel = style.LookAndFeel();
  ASSERT_NE(look_and_feel, nullptr);
  const TSize glyph = look_and_feel->PainterFor(totButton)->GetRadioButtonSize();
  // In place: a gap of 7 (5 themed) beside each glyph and a frame of 1.
  const int32_t gap = TlxButtonGroupViewData::IsButtonNativeStyle(look_and_feel) ? 5 : 7;
  // Four items in two columns make two rows. The width is two columns of widest caption, gap and
  // glyph, plus 1 for the frame; the height is two rows, each as high as the larger of the glyph
  // and the height of an empty cell.
  EXPECT_EQ(free.cx, (widest + gap + glyph.cx) * 2 + 1);
  EXPECT_EQ(free.cy, 2 * std::max(glyph.cy, empty.cy));
}

TEST(RadioGroupTest, ItemsAndItemIndexGoThroughAFormDescription) {
  RadioGroupFixture fixture;
  fixture.group->SetItemIndex(1);
  fixture.group->GetProperties().SetColumns(2);
  TMemoryStream stream;
  stream.WriteComponent(*fixture.group);
  stream.SetPosition(0);
  auto* loaded = new TlxRadioGroup(fixture.form);
  int load_changes = 0;
  // The handler is attached before reading, so a notification raised while the index and the items
  // are loaded would be counted.
  loaded->GetProperties().OnChange = [&load_changes](TObject*) { ++load_changes; };
  // Reading comes before SetParent: the items and the index arrive while the group has no parent
  // yet, and the children must still be right afterwards.
  stream.ReadComponent(loaded);
  loaded->SetParent(fixture.form);
  PumpMessagesUntilIdle();
  ASSERT_EQ(loaded->ButtonCount(), 3);
  EXPECT_EQ(loaded->GetItemIndex(), 1);
  EXPECT_EQ(loaded->EditValue().AsInteger(), 2);
  EXPECT_EQ(loaded->GetProperties().Columns(), 2);
  EXPECT_EQ(loaded->RadioButton(2).Caption(), "Blau");
  EXPECT_EQ(load_changes, 0);
  // The children are never written: only the group's own description.
  EXPECT_LT(stream.Size(), 2000);
}

TEST(RadioGroupTest, ManyRadioGroupsLeaveNoHandlesBehind) {
  auto* form = new TForm(nullptr);
  form->Show();
  // Runs one whole life of a group with six children. The form stays alive, so whatever the group
  // leaves behind shows up in the handle counts.
  const auto fill_and_free = [form] {
    auto* group = new TlxRadioGroup(form);
    group->SetParent(form);
    for (int i = 0; i < 6; ++i)
      group->GetProperties().RadioItems().Add()->SetCaption("Punkt");
    group->SetItemIndex(3);
    PumpMessagesUntilIdle();
    delete group;
  };
  // The first round is not counted, since fonts, brushes and the like may be created once and then
  // kept. The counts taken after it are the level to return to.
  fill_and_free();
  PumpMessagesUntilIdle();
  const DWORD gdi_before = test_support::CountGdiObjects();
  const DWORD user_before = test_support::CountUserObjects();
  // Five rounds make a small loss visible: one handle lost per group would raise the count by 5.
  for (int round = 0; round < 5; ++round)
    fill_and_free();
  PumpMessagesUntilIdle();
  // The comparison allows fewer objects than before, since something cached may have been released
  // meanwhile.
  EXPECT_LE(test_support::CountGdiObjects(), gdi_before);
  EXPECT_LE(test_support::CountUserObjects(), user_before);
  form->Free();
  PumpMessagesUntilIdle();
}

}  // namespace radio_group_win_test
