/*
 * Drives the check box as a real window and checks that a click or a press of Space toggles it
 * once, with the edit value following the state. The fixture shows a form with the box and a
 * second edit that takes the focus, so the box starts without it. Mouse input travels through the
 * message queue, so messages are pumped before a result is read. The last test repeats the toggles
 * on the box that an in-place edit list makes, where posting the value matters too.
 */
#include "editors/kinds/check/check_box_win.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editors/text/edit_inplace_list_win.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/form.h"
#include "tests/editors/core/application_loop_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"

namespace check_box_win_test {

using test_support::PumpMessagesUntilIdle;

class CheckBoxFixture {
 public:
  CheckBoxFixture() {
    // The form opens at (60, 60), so the screen corner keeps the mouse off it and the box does not
    // start hot.
    SetCursorPos(0, 0);
    form = new TForm(nullptr);
    form->SetBounds(60, 60, 300, 200);
    edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 100, 80, 20);
    box = new TlxCheckBox(form);
    box->SetParent(form);
    box->SetBounds(10, 10, 121, 21);
    box->SetCaption("Drucken");
    box->OnClick = [this](TObject*) { ++clicks; };
    box->CheckProperties().OnChange = [this](TObject*) { ++changes; };
    form->Show();
    edit->SetFocus();
    PumpMessagesUntilIdle();
  }
  ~CheckBoxFixture() {
    form->Free();
    PumpMessagesUntilIdle();
  }
  CheckBoxFixture(const CheckBoxFixture&) = delete;
  CheckBoxFixture& operator=(const CheckBoxFixture&) = delete;

  void ClickCheck() {
    // The place comes from the view info, so the box must have been laid out before. The click
    // aims at the centre of the check, not at the caption.
    const TRect check = box->CheckViewInfo().CheckRect;
    test_support::InputClick(box->WindowHandle(),
                             POINT{(check.Left + check.Right) / 2, (check.Top + check.Bottom) / 2});
    PumpMessagesUntilIdle(500);
    // Takes the mouse off the box again, so that the next click does not begin with a hot check.
    SetCursorPos(0, 0);
    PumpMessagesUntilIdle();
  }

  TForm* form;
  TEdit* edit;
  TlxCheckBox* box;
  int32_t clicks = 0;
  int32_t changes = 0;
};

TEST(CheckBoxControlTest, StartsUncheckedWithTheUncheckedValue) {
  CheckBoxFixture fixture;
  EXPECT_EQ(fixture.box->State(), cbsUnchecked);
  EXPECT_FALSE(fixture.box->EditValue().AsBoolean());
  EXPECT_EQ(fixture.box->Width(), 121);
}

TEST(CheckBoxControlTest, OneClickOnTheCheckTogglesOnceWithOneClickAndOneChange) {
  CheckBoxFixture fixture;
  fixture.ClickCheck();
  EXPECT_EQ(fixture.box->State(), cbsChecked);
  EXPECT_EQ(fixture.clicks, 1);
  EXPECT_EQ(fixture.changes, 1);
  fixture.ClickCheck();
  EXPECT_EQ(fixture.box->State(), cbsUnchecked);
  EXPECT_EQ(fixture.clicks, 2);
  EXPECT_EQ(fixture.changes, 2);
}

TEST(CheckBoxControlTest, WithAllowGrayedTogglesRunThroughGrayed) {
  CheckBoxFixture fixture;
  fixture.box->CheckProperties().SetAllowGrayed(true);
  std::vector<TlxCheckBoxState> seen;
  for (int i = 0; i < 3; ++i) {
    fixture.ClickCheck();
    seen.push_back(fixture.box->State());
  }
  // Starting from unchecked, three clicks pass through all three states and end where they began.
  EXPECT_EQ(seen, (std::vector<TlxCheckBoxState>{cbsGrayed, cbsChecked, cbsUnchecked}));
  EXPECT_FALSE(fixture.box->EditValue().AsBoolean());
}

TEST(CheckBoxControlTest, SpaceShowsThePressAndTogglesOnRelease) {
  CheckBoxFixture fixture;
  fixture.box->SetFocus();
  PumpMessagesUntilIdle();
  const HWND window = fixture.box->WindowHandle();
  SendMessageW(window, WM_KEYDOWN, VK_SPACE, 1);
  EXPECT_TRUE(fixture.box->IsKeyboardPressed());
  EXPECT_EQ(fixture.box->CheckViewInfo().CheckButtonState, cbnPressed);
  EXPECT_EQ(fixture.box->State(), cbsUnchecked);
  // Bits 30 and 31 of the last argument are set, as Windows does for a key that was down and is
  // now released, and the repeat count is 1.
  SendMessageW(window, WM_KEYUP, VK_SPACE, 0xC0000001);
  PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.box->State(), cbsChecked);
  EXPECT_EQ(fixture.clicks, 1);
  // Leaving before the release keeps the state.
  SendMessageW(window, WM_KEYDOWN, VK_SPACE, 1);
  fixture.edit->SetFocus();
  PumpMessagesUntilIdle();
  EXPECT_FALSE(fixture.box->IsKeyboardPressed());
  // The release arrives after the focus has gone and the press has been dropped, so it must not
  // toggle.
  SendMessageW(window, WM_KEYUP, VK_SPACE, 0xC0000001);
  PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.box->State(), cbsChecked);
}

TEST(CheckBoxControlTest, ValuesOfTheStateFollowTheProperties) {
  CheckBoxFixture fixture;
  fixture.box->CheckProperties().SetValues(Variant("J"), Variant::Null(), Variant("N"));
  fixture.box->SetChecked(true);
  EXPECT_EQ(fixture.box->EditValue().AsString(), "J");
  // Clear goes back to the unchecked value "N", not to Null, which is the grayed value here.
  fixture.box->Clear();
  EXPECT_EQ(fixture.box->EditValue().AsString(), "N");
  Variant value;
  // 7 is no state number, so there is no edit value for it and the result is empty.
  fixture.box->ConvertDisplayToEditValue(Variant(int32_t{7}), value, false);
  EXPECT_TRUE(value.IsEmpty());
}

// The check box draws only its check's frame: whatever border its style
// names, the control gets no editor border of its own.
TEST(CheckBoxControlTest, NoBorderStyleFramesTheWholeControl) {
  CheckBoxFixture fixture;
  TlxCustomEditStyle* style = fixture.box->GetStyle();
  EXPECT_EQ(style->ClassType(), &TlxCheckBoxStyle::kClass);
  // Without the transparent ring an editor border would touch the edges.
  style->SetTransparentBorder(false);
  // Red stands out, so a border drawn in this colour would show against the inside pixel used
  // below.
  style->SetBorderColor(clRed);
  const int32_t width = fixture.box->Width();
  const int32_t height = fixture.box->Height();
  for (const TlxEditBorderStyle border : {ebsSingle, ebsThick, ebsFlat, ebs3D}) {
    SCOPED_TRACE(static_cast<int>(border));
    style->SetBorderStyle(border);
    fixture.box->Repaint();
    PumpMessagesUntilIdle();
    EXPECT_FALSE(style->CanHaveBorder());
    // A rectangle of the full control size means that no room was taken for a border.
    EXPECT_EQ(fixture.box->GetViewInfo().BorderRect, TRect(0, 0, width, height));
    const test_support::WindowPixels pixels = test_support::WindowPixels::Capture(fixture.box->WindowHandle());
    // The reference lies 4 in from the right edge and half way down. A frame along an edge would
    // make that edge's pixel differ from it.
    const COLORREF inside = pixels.At(width - 4, height / 2);
    EXPECT_EQ(pixels.At(0, height / 2), inside) << "left edge";
    EXPECT_EQ(pixels.At(width - 1, height / 2), inside) << "right edge";
    EXPECT_EQ(pixels.At(width - 4, 0), inside) << "top edge";
    EXPECT_EQ(pixels.At(width - 4, height - 1), inside) << "bottom edge";
  }
}

// A host's in-place check box (the editor its list makes for the kind's
// properties) is the check box control: shown over a cell and focused, it
// toggles at once on Space and once on a click on the check, by real input
// through the application's loop; each toggle is posted at once with
// ImmediatePost and not before the host asks without it.
TEST(CheckBoxControlTest, InPlaceTheCheckBoxTogglesBySpaceAndByOneClick) {
  for (const bool immediate_post : {false, true}) {
    SCOPED_TRACE(immediate_post ? "ImmediatePost" : "no ImmediatePost");
    SetCursorPos(0, 0);
    TForm* form = new TForm(nullptr);
    form->SetBounds(60, 60, 300, 200);
    form->Show();
    TlxCheckBoxProperties column(nullptr);
    column.SetImmediatePost(immediate_post);
    auto list = std::make_unique<TlxInplaceEditList>();
    TlxCustomEdit* edit = list->ObtainEdit(&column);
    // The cast below is right only for this class, so another kind of editor ends the test here.
    ASSERT_EQ(edit->ClassType(), &TlxCheckBox::kClass);
    auto* box = static_cast<TlxCheckBox*>(edit);
    int32_t posts = 0;
    box->OnPostEditValue = [&posts](TObject*) { ++posts; };
    box->SetParent(form);
    box->SetBounds(10, 10, 60, 19);
    box->SetVisible(true);
    box->SetFocus();
    application_loop::PumpUntilIdle();
    // Without the focus Space would not reach the box, and the failures below would point to the
    // wrong cause.
    ASSERT_TRUE(box->IsFocusWithin());
    ASSERT_EQ(box->State(), cbsUnchecked);

    application_loop::PressKey(VK_SPACE);
    EXPECT_EQ(box->State(), cbsChecked);
    EXPECT_EQ(box->EditValue().Type(), varBoolean) << "the value is the properties' Boolean";
    // The state and value change in both runs; only the post depends on ImmediatePost. The click
    // below adds the second one, which makes 2 or still 0.
    EXPECT_EQ(posts, immediate_post ? 1 : 0);

    const TRect check = box->CheckViewInfo().CheckRect;
    application_loop::Click(box->WindowHandle(), POINT{(check.Left + check.Right) / 2, (check.Top + check.Bottom) / 2});
    SetCursorPos(0, 0);
    application_loop::PumpUntilIdle();
    EXPECT_EQ(box->State(), cbsUnchecked) << "one click, one toggle";
    EXPECT_FALSE(box->EditValue().AsBoolean());
    EXPECT_EQ(posts, immediate_post ? 2 : 0);

    // The list goes first, while the form that is its editor's parent still exists. The column
    // properties, declared before the list in the loop body, outlive both.
    list.reset();
    form->Free();
    PumpMessagesUntilIdle();
  }
}

}  // namespace check_box_win_test
