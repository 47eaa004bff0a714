// The editor control's keys, mouse, buttons, hint, automatic size and stored
// size, in real windows with real input.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editors/core/edit_control_win.h"
#include "platform/rtl/memory_stream.h"
#include "platform/toolkit/menus.h"
#include "tests/editors/edit_control_test_support_win.h"
#include "tests/editors/drop_down_form_fixture_win.h"
#include "tests/support/gui_objects.h"
#include "tests/support/input.h"
#include "tests/support/window_pixels.h"
#include "tests/ui/foundation/painters/painter_test_support_win.h"
#include "editors/core/edit_paint_utils_win.h"

namespace {

using edit_test::EditForm;
using edit_test::TestEdit;

using drop_down_fixture::InputMouse;

// Right and Bottom lie just outside the rectangle, so for a button 18 pixels wide the result is 9
// pixels right of its left edge, well inside it.
POINT Center(const TRect& rect) { return POINT{(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2}; }

// An editor with one button of 18 pixels on the right.
class ButtonForm : public EditForm<TestEdit> {
 public:
  ButtonForm() {
    TlxEditButton* button = edit->Properties()->Buttons()->AddButton();
    button->SetWidth(18);
    button->SetHint("Öffnen|Öffnet die Liste");
    edit->Properties()->OnButtonClick = [this](TObject*, int32_t index) {
      edit->log.push_back("click " + std::to_string(index));
    };
    // Adding a button changes the layout, and ButtonBounds reads its rectangle from the view info.
    // Refreshing here and then draining the messages lets the tests start from settled bounds.
    edit->RefreshViewNow();
    test_support::PumpMessagesUntilIdle();
  }
  TRect ButtonBounds() const { return edit->GetViewInfo().Button(0).Bounds; }
};

// --- buttons by real mouse input -----------------------------------------------------------

TEST(EditInputTest, ReleasingOverThePressedButtonClicksItAndElsewhereNot) {
  ButtonForm fixture;
  const HWND window = fixture.edit->Handle();
  const TRect bounds = fixture.ButtonBounds();
  // The pixel samples below rely on this width: the centre is 9 pixels from the left edge, so 5 to
  // the left of it is still 4 pixels inside the button.
  ASSERT_EQ(bounds.Right - bounds.Left, 18);
  const POINT on_button = Center(bounds);
  const POINT off_button{8, 12};

  InputMouse(window, on_button, 0);
  InputMouse(window, on_button, MOUSEEVENTF_LEFTDOWN);
  EXPECT_EQ(fixture.edit->GetViewInfo().PressedButton, 0);
  EXPECT_EQ(fixture.edit->CapturedButton(), 0);
  const COLORREF pressed_face = test_support::WindowPixels::Capture(window).At(on_button.x - 5, on_button.y - 5);

  // The button stays held from here until the release. Leaving it ends the pressed look but not
  // the press itself, which is why coming back presses it again without a new mouse-down.
  InputMouse(window, off_button, 0);
  EXPECT_EQ(fixture.edit->GetViewInfo().PressedButton, -1) << "moved off while held";
  InputMouse(window, on_button, 0);
  EXPECT_EQ(fixture.edit->GetViewInfo().PressedButton, 0) << "moved back while held";
  InputMouse(window, on_button, MOUSEEVENTF_LEFTUP);
  // Traced: the press logs down, moving off logs up, coming back logs down, and the release logs
  // up followed by the click. The click comes last, after the button is already up.
  EXPECT_EQ(fixture.edit->log, (std::vector<std::string>{"down 0", "up 0", "down 0", "up 0", "click 0"}));
  EXPECT_EQ(fixture.edit->GetViewInfo().HotButton, 0);
  const COLORREF hot_face = test_support::WindowPixels::Capture(window).At(on_button.x - 5, on_button.y - 5);
  EXPECT_NE(pressed_face, hot_face) << "the pressed button is drawn differently";

  fixture.edit->log.clear();
  InputMouse(window, on_button, MOUSEEVENTF_LEFTDOWN);
  InputMouse(window, off_button, 0);
  InputMouse(window, off_button, MOUSEEVENTF_LEFTUP);
  // Moving off has already logged the up, so releasing over the text adds neither a second up nor
  // a click, and the capture is given back.
  EXPECT_EQ(fixture.edit->log, (std::vector<std::string>{"down 0", "up 0"}));
  EXPECT_EQ(fixture.edit->CapturedButton(), -1);
}

// An unfocused ultra-flat editor whose button is pressed stays hot while the
// pointer is over it, so its border keeps the highlight; the button is
// pressed while the pointer is on it, normal off it, and the editor's hot
// state ends only when the pointer leaves the editor.
TEST(EditInputTest, AnEditorHoldingTheCaptureShowsItsHotStateWhileAButtonIsHeld) {
  // Constructed before the form and before the system colours are read below, so both work with
  // the same colours; as the first local it is also destroyed last, after the form is gone.
  painter_test::DistinctSystemColors colors;
  ButtonForm fixture;
  TlxCustomEdit* edit = fixture.edit;
  // With the focus in the editor, the highlighted border could come from the focus instead of the
  // pointer, and the steps below would prove nothing about the hot state.
  edit->SetClickFocuses(false);
  edit->GetStyle()->SetTransparentBorder(false);
  edit->GetStyle()->SetBorderStyle(ebsUltraFlat);
  edit->GetStyle()->SetHotTrack(true);
  test_support::PumpMessagesUntilIdle();
  const HWND window = edit->Handle();
  const TRect bounds = fixture.ButtonBounds();
  const POINT on_button = Center(bounds);
  const POINT on_text{20, 12};
  const POINT outside{60, 60};
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF pressed_face = ColorToColorRef(lxGetFlatButtonStateColor(true, false));
  const COLORREF hot_face = ColorToColorRef(lxGetFlatButtonStateColor(false, false));
  const COLORREF normal_face = GetSysColor(COLOR_BTNFACE);
  ASSERT_NE(pressed_face, hot_face);
  struct Step {
    const char* name;
    POINT point;
    DWORD flags;
    bool hot;
    uint8_t button_state;
    COLORREF border;
    COLORREF face;
  };
  // These rows are one continuous gesture, not separate cases: the press in the second row lasts
  // until the release after the loop. Flags of 0 just move the pointer. Leaving the editor drops
  // the hot state and the highlighted border, yet the press survives, so the last row finds the
  // button pressed again.
  const Step steps[] = {
      {"hover on the button", on_button, 0, true, kLxButtonStateHot, highlight, hot_face},
      {"press", on_button, MOUSEEVENTF_LEFTDOWN, true, kLxButtonStatePressed, highlight, pressed_face},
      {"off the button, held", on_text, 0, true, kLxButtonStateNormal, highlight, normal_face},
      {"back on the button, held", on_button, 0, true, kLxButtonStatePressed, highlight, pressed_face},
      {"off the editor, held", outside, 0, false, kLxButtonStateNormal, shadow, normal_face},
      {"back on the button again", on_button, 0, true, kLxButtonStatePressed, highlight, pressed_face},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    InputMouse(window, step.point, step.flags);
    ASSERT_FALSE(edit->IsFocusWithin()) << "the press must leave the focus where it was";
    const TlxCustomEditViewInfo& info = edit->GetViewInfo();
    EXPECT_EQ((info.ContainerState & kLxContainerStateHot) != 0, step.hot);
    EXPECT_EQ(info.Button(0).State, step.button_state);
    const test_support::WindowPixels pixels = test_support::WindowPixels::Capture(window);
    EXPECT_EQ(pixels.At(0, 12), step.border);
    EXPECT_EQ(pixels.At(bounds.Left + 3, bounds.Top + 3), step.face);
  }
  // The pointer is still over the button, so releasing leaves it hot rather than normal. The click
  // counts although the pointer left the whole editor in between.
  InputMouse(window, on_button, MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(edit->GetViewInfo().Button(0).State, kLxButtonStateHot);
  EXPECT_EQ(fixture.edit->log.back(), "click 0");
}

TEST(EditInputTest, ADoubleClickOnAButtonCountsAsASecondPressAndClick) {
  ButtonForm fixture;
  int double_clicks = 0;
  fixture.edit->OnDblClick = [&](TObject*) { ++double_clicks; };
  const HWND window = fixture.edit->Handle();
  const POINT on_button = Center(fixture.ButtonBounds());
  // Both presses hit the same point in quick succession, so Windows can treat the second as a
  // double click. On a button that must not raise OnDblClick; it runs a complete press, release
  // and click instead, or fast clicking would lose clicks.
  InputMouse(window, on_button, MOUSEEVENTF_LEFTDOWN);
  InputMouse(window, on_button, MOUSEEVENTF_LEFTUP);
  InputMouse(window, on_button, MOUSEEVENTF_LEFTDOWN);
  InputMouse(window, on_button, MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(double_clicks, 0);
  EXPECT_EQ(fixture.edit->log, (std::vector<std::string>{"down 0", "up 0", "click 0", "down 0", "up 0", "click 0"}));
}

TEST(EditInputTest, TheHintNamesThePartUnderTheCursor) {
  ButtonForm fixture;
  // A hint holds a short text and a long one divided by a bar. The cases below expect the short
  // part, so over the text the answer is Pfad.
  fixture.edit->SetHint("Pfad|Der Pfad der Datei");
  fixture.edit->SetShowHint(true);
  const TRect bounds = fixture.ButtonBounds();
  InputMouse(fixture.edit->Handle(), Center(bounds), 0);
  struct Case {
    POINT point;
    LRESULT result;
    std::string text;
  };
  const TRect frame = fixture.edit->GetViewInfo().BorderRect;
  // The third point is beyond the editor, where the request is refused: the result is -1 and the
  // text stays empty.
  for (const Case& c :
       {Case{Center(bounds), 0, "Öffnen"}, Case{POINT{5, 12}, 0, "Pfad"}, Case{POINT{300, 300}, -1, ""}}) {
    InputMouse(fixture.edit->Handle(), c.point, 0);
    TlxEditHintInfo info;
    info.CursorPos = TPoint(c.point.x, c.point.y);
    const LRESULT result = SendMessageW(fixture.edit->Handle(), CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(result, c.result) << c.point.x;
    EXPECT_EQ(info.HintStr, c.text) << c.point.x;
    if (c.text == "Öffnen") {
      EXPECT_EQ(info.CursorRect, bounds);
    }
    if (c.text == "Pfad") {
      // The editor's own hint covers the frame up to the button's left edge, so the two areas meet
      // without overlapping and crossing that edge leaves the area of the hint shown.
      EXPECT_EQ(info.CursorRect, TRect(frame.Left, frame.Top, bounds.Left, frame.Bottom));
    }
  }
}

// --- keys ---------------------------------------------------------------------------------

TEST(EditInputTest, TheClearKeyEmptiesTheValueAndRaisesItsEventsOnce) {
  EditForm<TestEdit> fixture;
  fixture.edit->Properties()->SetClearKey(ShortCut(VK_DELETE, TShiftState{ssCtrl}));
  fixture.edit->SetEditValue(Variant("voll"));
  std::vector<std::string> events;
  fixture.edit->Properties()->OnChange = [&](TObject*) {
    events.push_back(std::string("change locked=") + (fixture.edit->AreChangeEventsLocked() ? "1" : "0"));
  };
  fixture.edit->Properties()->OnEditValueChanged = [&](TObject*) { events.push_back("value"); };
  fixture.FocusEdit();
  test_support::InputKey(VK_DELETE, false, true);
  test_support::PumpMessagesUntilIdle();
  EXPECT_TRUE(fixture.edit->EditValue().IsNull());
  EXPECT_TRUE(fixture.edit->Modified()) << "a user change";
  EXPECT_TRUE(fixture.edit->Validated());
  EXPECT_EQ(events, (std::vector<std::string>{"change locked=0", "value"}));
}

TEST(EditInputTest, TheClickKeyClicksTheDefaultButtonInsteadOfReachingOnKeyDown) {
  ButtonForm fixture;
  std::vector<uint16_t> keys_seen;
  fixture.edit->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { keys_seen.push_back(key); };
  fixture.FocusEdit();
  test_support::InputKey(VK_RETURN, false, true);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(keys_seen, (std::vector<uint16_t>{VK_CONTROL, VK_RETURN})) << "no default button: an ordinary key";
  EXPECT_TRUE(fixture.edit->log.empty());

  fixture.edit->Properties()->Buttons()->GetButton(0)->SetDefault(true);
  keys_seen.clear();
  test_support::InputKey(VK_RETURN, false, true);
  test_support::PumpMessagesUntilIdle();
  // Ctrl still arrives because it is a key of its own; the click key is recognised at the Enter
  // press. The button is clicked without the down and up entries a mouse press makes.
  EXPECT_EQ(keys_seen, (std::vector<uint16_t>{VK_CONTROL}));
  EXPECT_EQ(fixture.edit->log, (std::vector<std::string>{"click 0"}));
}

TEST(EditInputTest, EscRestoresAModifiedValueAndSwallowsItsCharacter) {
  EditForm<TestEdit> fixture;
  std::vector<char16_t> chars;
  fixture.edit->OnKeyPress = [&](TObject*, char16_t& key) { chars.push_back(key); };
  fixture.edit->SetEditValue(Variant("alt"));
  fixture.FocusEdit();
  // The user-change bracket makes this assignment count as the user's edit. The plain assignment
  // of alt above sets the value Esc goes back to; without the bracket neu would be such a plain
  // value too, and Esc would have nothing to restore.
  fixture.edit->SetUserChange(true);
  fixture.edit->SetEditValue(Variant("neu"));
  fixture.edit->SetUserChange(false);
  // Windows turns an Esc press into a key-down and a character message. The restore happens for
  // the key, and its character must be held back too, or OnKeyPress would see it.
  test_support::InputKey(VK_ESCAPE);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(VarToStr(fixture.edit->EditValue()), "alt");
  EXPECT_TRUE(chars.empty());

  // Not modified: Esc passes as an ordinary key.
  test_support::InputKey(VK_ESCAPE);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(chars, (std::vector<char16_t>{u'\x1b'}));
}

TEST(EditInputTest, EnterIsConsumedOnlyWhenItValidates) {
  // Both settings get a fresh form and fresh counters. OnKeyDown sees Enter either way; what the
  // setting changes is whether the pending edit is validated.
  for (bool validate_on_enter : {false, true}) {
    EditForm<TestEdit> fixture;
    fixture.edit->Properties()->SetValidateOnEnter(validate_on_enter);
    int validations = 0;
    fixture.edit->Properties()->OnValidate = [&](TObject*, Variant&, std::string&, bool&) { ++validations; };
    std::vector<uint16_t> after;
    fixture.edit->OnAfterKeyDown = [&](TObject*, uint16_t& key, TShiftState) { after.push_back(key); };
    int enter_downs = 0;
    fixture.edit->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { enter_downs += key == VK_RETURN; };
    fixture.FocusEdit();
    fixture.edit->SetUserChange(true);
    fixture.edit->SetEditValue(Variant("x"));
    fixture.edit->SetUserChange(false);
    test_support::InputKey(VK_RETURN);
    test_support::PumpMessagesUntilIdle();
    EXPECT_EQ(enter_downs, 1) << validate_on_enter;
    EXPECT_EQ(validations, validate_on_enter ? 1 : 0);
    EXPECT_TRUE(after.empty()) << "Enter never reaches the after-key-down event";
  }
}

TEST(EditInputTest, TabMovesTheFocusAndArrowsGoToTheAfterKeyDownEvent) {
  EditForm<TestEdit> fixture;
  std::vector<uint16_t> after;
  fixture.edit->OnAfterKeyDown = [&](TObject*, uint16_t& key, TShiftState) { after.push_back(key); };
  fixture.FocusEdit();
  test_support::InputKey(VK_DOWN);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(after, (std::vector<uint16_t>{VK_DOWN}));
  test_support::InputKey(VK_TAB);
  test_support::PumpMessagesUntilIdle();
  EXPECT_TRUE(fixture.other->IsFocusWithin());
  EXPECT_FALSE(fixture.edit->IsFocusWithin());
}

// --- size -----------------------------------------------------------------------------------

TEST(EditInputTest, AutoSizeFollowsTheAlignment) {
  EditForm<TestEdit> fixture;
  ASSERT_TRUE(fixture.edit->AutoSize());
  const int32_t natural = fixture.edit->Height();
  EXPECT_GT(natural, 10);
  EXPECT_LT(natural, 40);
  fixture.edit->SetBounds(10, 10, 120, 60);
  EXPECT_EQ(fixture.edit->Height(), natural) << "an auto-sized editor keeps its own height";

  // Filling the client area takes precedence over auto size. Aligned to the top, the form decides
  // the width and auto size gets the height back.
  fixture.edit->SetAlign(alClient);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.edit->Height(), fixture.form->ClientHeight());
  fixture.edit->SetAlign(alTop);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.edit->Height(), natural);
  EXPECT_EQ(fixture.edit->Width(), fixture.form->ClientWidth());
}

std::string WrittenDescription(TComponent& component) {
  TMemoryStream stream;
  stream.WriteComponent(component);
  // The stream is binary and can contain zero bytes, so the string is built from a begin and an
  // end pointer rather than as terminated text. Property names appear in it as plain characters,
  // which is what makes searching it useful.
  const auto* bytes = reinterpret_cast<const char*>(stream.Memory());
  return std::string(bytes, bytes + stream.Size());
}

TEST(EditInputTest, TheStoredSizeLeavesOutWhatAutoSizeDecides) {
  EditForm<TestEdit> fixture;
  const std::string auto_sized = WrittenDescription(*fixture.edit);
  EXPECT_EQ(auto_sized.find("Height"), std::string::npos);
  EXPECT_NE(auto_sized.find("Width"), std::string::npos);

  fixture.edit->SetAutoSize(false);
  fixture.edit->SetBounds(10, 10, 140, 33);
  TMemoryStream stream;
  stream.WriteComponent(*fixture.edit);
  fixture.other->SetAutoSize(false);
  stream.SetPosition(0);
  stream.ReadComponent(fixture.other);
  EXPECT_EQ(fixture.other->Height(), 33);
  EXPECT_EQ(fixture.other->Width(), 140);
}

// --- bad input --------------------------------------------------------------------------------

TEST(EditInputTest, BadSettingsNeitherCrashNorLeakHandles) {
  const auto use_bad_settings = [] {
    EditForm<TestEdit> fixture;
    TlxEditButtons* buttons = fixture.edit->Properties()->Buttons();
    // Widths of -40, 30 and 30: a negative one and two that together need 60 pixels in an editor
    // 20 wide.
    for (int i = 0; i < 3; ++i)
      buttons->AddButton()->SetWidth(i == 0 ? -40 : 30);
    fixture.edit->GetStyle()->Font()->SetHeight(0);
    fixture.edit->SetAutoSize(false);
    fixture.edit->SetBounds(10, 10, 20, 24);  // narrower than its buttons
    fixture.edit->RefreshViewNow();
    test_support::PumpMessagesUntilIdle();
    const TlxCustomEditViewInfo& info = fixture.edit->GetViewInfo();
    for (int32_t i = 0; i < info.ButtonCount(); ++i) {
      // Whatever does not fit must be cut off: a visible rectangle has to lie between 0 and 20 and
      // may be empty, but not inverted.
      const TRect& shown = info.Button(i).VisibleBounds;
      EXPECT_GE(shown.Right, shown.Left) << i;
      EXPECT_GE(shown.Left, 0) << i;
      EXPECT_LE(shown.Right, 20) << i;
    }
    InputMouse(fixture.edit->Handle(), POINT{10, 12}, 0);
    RedrawWindow(fixture.edit->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    fixture.edit->SetAutoSize(true);
    EXPECT_GT(fixture.edit->Height(), 0);
  };
  // The first use fills the process-wide caches (brushes, fonts, hint
  // timers) that live until the end whichever test meets them first; a
  // leak shows as growth from one use to the next.
  use_bad_settings();
  test_support::PumpMessagesUntilIdle();
  // Fonts and brushes count as GDI objects, windows as USER objects, so both counts are needed.
  // They are taken after the queue is drained, so that work still pending does not look like a
  // leak.
  const DWORD gdi_before = test_support::CountGdiObjects();
  const DWORD user_before = test_support::CountUserObjects();
  use_bad_settings();
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(test_support::CountGdiObjects(), gdi_before);
  EXPECT_EQ(test_support::CountUserObjects(), user_before);
}

TEST(EditInputTest, TheButtonsLookFollowsTheFirstButtonsStyleOrTheInplaceStyle) {
  EditForm<TestEdit> fixture;
  EXPECT_EQ(lxGetEditButtonsLookAndFeelKind(*fixture.edit), lfStandard) << "no buttons";
  fixture.edit->Properties()->Buttons()->AddButton();
  const std::pair<TlxEditButtonStyle, TlxLookAndFeelKind> cases[] = {
      {bts3D, lfStandard}, {btsHotFlat, lfFlat}, {btsUltraFlat, lfUltraFlat}, {btsOffice11, lfOffice11}};
  for (const auto& [style, kind] : cases) {
    fixture.edit->GetStyle()->SetButtonStyle(style);
    fixture.edit->RefreshViewNow();
    EXPECT_EQ(lxGetEditButtonsLookAndFeelKind(*fixture.edit), kind) << int(style);
  }

  lxEditorsInitialize();
  {
    // The block ends before lxEditorsFinalize, so the in-place editor is destroyed while the
    // module is still initialised.
    std::unique_ptr<TlxCustomEdit> inplace(TlxCustomEdit::CreateInplace(TestEdit::kClass, nullptr, true));
    inplace->GetStyle()->LookAndFeel()->SetKind(lfOffice11);
    inplace->GetStyle()->SetButtonStyle(bts3D);
    // The table above maps bts3D to lfStandard; getting lfOffice11 shows that an in-place editor
    // goes by its style's look and feel and not by its button style.
    EXPECT_EQ(lxGetEditButtonsLookAndFeelKind(*inplace), lfOffice11);
  }
  lxEditorsFinalize();
}

}  // namespace
