// The spin edit on a real form: steps through the control in every bounds
// mode (64-bit limits, rounded increments, values outside the bounds,
// wrapping that stays inside), keys and the wheel, a held button that
// repeats on the timer's ticks, and text that does not parse.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "data/storage/variant_utils.h"
#include "editors/core/edit_error.h"
#include "editors/kinds/numeric/spin_edit_win.h"
#include "platform/rtl/text.h"
#include "tests/editors/core/application_loop_win.h"
#include "tests/editors/edit_control_test_support_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "ui/foundation/system/lx_timer_win.h"

namespace spin_edit_win_test {

using edit_test::EditForm;

// A step near these ends has no plain int64 result: kMax64 - 1 plus 5 would overflow, and the
// cases below expect the limit itself instead.
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();

// Properties whose steps past a bound are refused instead of stopping.
class RefusingSpinProperties : public TlxSpinEditProperties {
 public:
  // RefusingSpinEdit passes this class record to its base constructor, which is how the edit comes
  // to use these properties.
  static constexpr TClass kClass{"TestRefusingSpinProperties", &TlxSpinEditProperties::kClass,
                                 &ConstructInstance<RefusingSpinProperties>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxSpinEditProperties::TlxSpinEditProperties;
  // With false here, 9 plus 3 against a maximum of 10 leaves the value at 9; an edit with the
  // ordinary properties stops at 10.
  bool IsBoundsLimited() const override { return false; }
};

class RefusingSpinEdit : public TlxCustomSpinEdit {
 public:
  static constexpr TClass kClass{"TestRefusingSpinEdit", &TlxCustomSpinEdit::kClass,
                                 &ConstructInstance<RefusingSpinEdit>};
  const TClass* ClassType() const override { return &kClass; }
  explicit RefusingSpinEdit(TComponent* owner) : TlxCustomSpinEdit(owner, RefusingSpinProperties::kClass) {}
};

// A spin edit whose repeat timer never runs by itself: the test ticks it.
class HandTickedSpinEdit : public TlxSpinEdit {
 public:
  static constexpr TClass kClass{"TestHandTickedSpinEdit", &TlxSpinEdit::kClass,
                                 &ConstructInstance<HandTickedSpinEdit>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxSpinEdit::TlxSpinEdit;

 protected:
  // Disabling the timer as it starts leaves the repeat to FireTimer calls, so the number of steps
  // does not depend on how long the test takes. The timer object and its interval can still be
  // read.
  void RepeatTimerStarted(TlxTimer& timer) override { timer.SetEnabled(false); }
};

// The cast is unchecked: the edit's properties must derive from TlxCustomSpinEditProperties.
TlxCustomSpinEditProperties* PropertiesOf(TlxCustomSpinEdit* edit) {
  return static_cast<TlxCustomSpinEditProperties*>(edit->Properties());
}

// Text and keys go to the window of the inner text edit, while mouse positions in this file are
// relative to the outer edit's own handle.
HWND InnerWindow(TlxCustomSpinEdit* edit) { return edit->GetInnerTextEdit()->GetControl()->Handle(); }

// Pumps the queue until it is idle, so the caller can check the shown text right after the call.
void Type(TlxCustomSpinEdit* edit, const std::string& text) {
  test_support::SendText(InnerWindow(edit), text);
  test_support::PumpMessagesUntilIdle();
}

void Key(TlxCustomSpinEdit* edit, UINT key, bool control = false) {
  test_support::SendKey(InnerWindow(edit), key, false, control);
  test_support::PumpMessagesUntilIdle();
}

// Turns the outcome of a validation into a string: the message of the ElxEditError, or an empty
// string when none was thrown. Exceptions of other types pass through and fail the test.
std::string ValidationError(TlxCustomEdit* edit) {
  try {
    edit->ValidateEdit(true);
  } catch (const ElxEditError& error) {
    return error.Message();
  }
  return std::string();
}

// A value shown as its plain number, integer or float.
Variant Int(int64_t value) { return Variant(value); }

// kWrap sets the circular property and kStop leaves it off. kRefuse leaves it off too, but needs
// another edit class, because the refusal comes from an overridden method and not from a setting.
enum class Mode { kRefuse, kStop, kWrap };

// One step and its expected result. Start and expected values are variants because a double holds
// integers exactly only up to 2^53, too few for the 64-bit cases. min_value and max_value count
// only when their has_ flag is set.
struct SpinCase {
  const char* name;
  Mode mode;
  TlxSpinEditValueType type;
  bool has_min;
  double min_value;
  bool has_max;
  double max_value;
  double increment;
  Variant start;
  int32_t button;
  Variant expected;
};

// Makes a fresh form for the case, sets the properties, then the start value, and takes a single
// step. The edit class is a template argument so that a case can run on the refusing edit. The
// result is returned by value, as the edit ends with the fixture.
template <class Edit>
Variant SpinOnce(const SpinCase& c) {
  EditForm<Edit> fixture;
  TlxCustomSpinEditProperties* properties = PropertiesOf(fixture.edit);
  properties->SetValueType(c.type);
  // A bound that the case lacks is not set at all, so the step runs with the properties' own
  // defaults. A zero written here would not express the same thing.
  if (c.has_min)
    properties->SetMinValue(c.min_value);
  if (c.has_max)
    properties->SetMaxValue(c.max_value);
  properties->SetCircular(c.mode == Mode::kWrap);
  properties->SetIncrement(c.increment);
  // The start value may lie outside the bounds, such as 15 in 0 to 10, and has to arrive unchanged
  // for the cases that step from there.
  fixture.edit->SetEditValue(c.start);
  fixture.FocusEdit();
  // The step is called directly, so the result does not hang on key or mouse handling.
  fixture.edit->DoSpin(c.button);
  return fixture.edit->GetValue();
}

TEST(SpinEditTest, StepsFollowTheBoundsModeAndStayInsideTheBounds) {
  using B = TlxCustomSpinEdit;
  // Integer wrapping counts both ends: 0 to 59 has 60 values, so 58 + 5 = 63 becomes 3, and 1 - 5
  // = -4 becomes 56. From outside the range a step goes to a bound instead: 15 goes down to 10,
  // not 14, and wraps up to 0. Without wrapping, a step that leads further away leaves the value
  // alone. The increments 1.5 and 2.5 both give 2, so halves round to the even number.
  const SpinCase cases[] = {
      {"wrap up past the maximum", Mode::kWrap, vtInt, true, 0, true, 59, 5, Int(58), B::kButtonUp, Int(3)},
      {"wrap down past the minimum", Mode::kWrap, vtInt, true, 0, true, 59, 5, Int(1), B::kButtonDown, Int(56)},
      {"stop at the maximum", Mode::kStop, vtInt, true, 0, true, 10, 3, Int(9), B::kButtonUp, Int(10)},
      {"stop stays at the maximum", Mode::kStop, vtInt, true, 0, true, 10, 3, Int(10), B::kButtonUp, Int(10)},
      {"refused past the maximum", Mode::kRefuse, vtInt, true, 0, true, 10, 3, Int(9), B::kButtonUp, Int(9)},
      {"above the range, up without wrap", Mode::kStop, vtInt, true, 0, true, 10, 1, Int(15), B::kButtonUp, Int(15)},
      {"above the range, up with wrap", Mode::kWrap, vtInt, true, 0, true, 10, 1, Int(15), B::kButtonUp, Int(0)},
      {"above the range, down", Mode::kStop, vtInt, true, 0, true, 10, 1, Int(15), B::kButtonDown, Int(10)},
      {"below the range, up", Mode::kStop, vtInt, true, 0, true, 10, 1, Int(-5), B::kButtonUp, Int(0)},
      {"below the range, down with wrap", Mode::kWrap, vtInt, true, 0, true, 10, 1, Int(-5), B::kButtonDown, Int(10)},
      {"below the range, down without wrap", Mode::kStop, vtInt, true, 0, true, 10, 1, Int(-5), B::kButtonDown,
       Int(-5)},
      {"increment 1.5 rounds to 2", Mode::kStop, vtInt, false, 0, false, 0, 1.5, Int(0), B::kButtonUp, Int(2)},
      {"increment 2.5 rounds to 2", Mode::kStop, vtInt, false, 0, false, 0, 2.5, Int(0), B::kButtonUp, Int(2)},
      {"the 64-bit maximum stops", Mode::kStop, vtInt, false, 0, false, 0, 5, Int(kMax64 - 1), B::kButtonUp,
       Int(kMax64)},
      {"the 64-bit minimum stops", Mode::kStop, vtInt, false, 0, false, 0, 5, Int(kMin64 + 1), B::kButtonDown,
       Int(kMin64)},
      {"the 64-bit maximum wraps to the minimum", Mode::kWrap, vtInt, false, 0, false, 0, 1, Int(kMax64), B::kButtonUp,
       Int(kMin64)},
      {"only a maximum: no lower bound but the type's", Mode::kStop, vtInt, false, 0, true, 10, 5, Int(-100),
       B::kButtonDown, Int(-105)},
      {"float steps by 1.5", Mode::kStop, vtFloat, false, 0, false, 0, 1.5, Variant(1.0), B::kButtonUp, Variant(2.5)},
  };
  for (const SpinCase& c : cases) {
    // Both branches run the same steps; only the class of the edit, and with it the answer of
    // IsBoundsLimited, differs.
    const Variant value = c.mode == Mode::kRefuse ? SpinOnce<RefusingSpinEdit>(c) : SpinOnce<TlxSpinEdit>(c);
    EXPECT_EQ(lxVariantCompare(value, c.expected), 0)
        << c.name << ": got " << VarToStr(value) << ", expected " << VarToStr(c.expected);
  }
}

TEST(SpinEditTest, AFractionalWrapStaysInsideTheRange) {
  // 9.8 + 0.5 = 10.3 is 0.3 past the maximum, and the wrap carries that rest over to the minimum,
  // giving 0.3. The float range is 10 long, without the extra one that integers count. The
  // expected member is not read here: the sum is inexact in binary, so the checks below use a
  // tolerance.
  const SpinCase c{
      "", Mode::kWrap, vtFloat, true, 0, true, 10, 0.5, Variant(9.8), TlxCustomSpinEdit::kButtonUp, Variant(0.0)};
  const double value = SpinOnce<TlxSpinEdit>(c).AsDouble();
  EXPECT_GE(value, 0.0);
  EXPECT_LE(value, 10.0);
  EXPECT_NEAR(value, 0.3, 1e-9);
}

// An arrow moves by 1 and a page key by 10, so the text goes from 1 to 11, and Page Down with Down
// leads back to 0. No start value is set; the first step counts from 0.
TEST(SpinEditTest, ArrowAndPageKeysSpinAndShowTheText) {
  EditForm<TlxSpinEdit> fixture;
  TlxSpinEdit* edit = fixture.edit;
  edit->GetProperties()->SetValueType(vtInt);
  fixture.FocusEdit();
  Key(edit, VK_UP);
  EXPECT_EQ(edit->ShownText(), "1");
  Key(edit, VK_PRIOR);
  EXPECT_EQ(edit->ShownText(), "11");
  Key(edit, VK_NEXT);
  Key(edit, VK_DOWN);
  EXPECT_EQ(edit->ShownText(), "0");
  EXPECT_TRUE(edit->Modified());
  EXPECT_EQ(edit->KeyboardSpinState(), 0) << "the key's release stops the spin";
}

// The same arrow is tried without and with Ctrl: the plain one must leave the value at 0, the one
// with Ctrl must bring it to 1.
TEST(SpinEditTest, WithCtrlIncrementOnlyCtrlArrowsSpin) {
  EditForm<TlxSpinEdit> fixture;
  TlxSpinEdit* edit = fixture.edit;
  edit->GetProperties()->SetValueType(vtInt);
  edit->GetProperties()->SetUseCtrlIncrement(true);
  fixture.FocusEdit();
  Key(edit, VK_UP);
  EXPECT_EQ(edit->GetValue().AsInt64(), 0);
  test_support::InputKey(VK_UP, false, true);
  application_loop::PumpUntilIdle();
  EXPECT_EQ(edit->GetValue().AsInt64(), 1);
}

TEST(SpinEditTest, TheWheelSpinsOncePerNotch) {
  EditForm<TlxSpinEdit> fixture;
  TlxSpinEdit* edit = fixture.edit;
  edit->GetProperties()->SetValueType(vtInt);
  fixture.FocusEdit();
  // Two notches arrive in one call and must give two steps, from 0 to 2. The negative notch
  // afterwards takes one back.
  EXPECT_TRUE(edit->DoMouseWheel(TShiftState(), 2 * WHEEL_DELTA, TPoint(20, 20)));
  EXPECT_EQ(edit->GetValue().AsInt64(), 2);
  EXPECT_TRUE(edit->DoMouseWheel(TShiftState(), -WHEEL_DELTA, TPoint(20, 20)));
  EXPECT_EQ(edit->GetValue().AsInt64(), 1);
}

// The client rectangle of the button with a spin index.
bool FindSpinButton(TlxCustomSpinEdit* edit, int32_t button_index, TRect& bounds) {
  const TlxCustomEditViewInfo& view_info = edit->GetViewInfo();
  for (int32_t i = 0; i < view_info.ButtonCount(); ++i) {
    // The loop counter is a position in the view info. The spin index is the button's own
    // ButtonIndex, so that is what has to match.
    if (view_info.Button(i).ButtonIndex != button_index)
      continue;
    bounds = view_info.Button(i).Bounds;
    return true;
  }
  // The rectangle is left as it was when no button matches, so callers have to check the result
  // before using it.
  return false;
}

TEST(SpinEditTest, AHeldButtonStepsAtOnceThenOnEveryTick) {
  EditForm<HandTickedSpinEdit> fixture;
  HandTickedSpinEdit* edit = fixture.edit;
  edit->GetProperties()->SetValueType(vtInt);
  fixture.FocusEdit();
  TRect up;
  ASSERT_TRUE(FindSpinButton(edit, TlxCustomSpinEdit::kButtonUp, up));
  // The centre of the button is in client coordinates, but the simulated mouse takes a screen
  // position, hence the conversion before the press.
  POINT point{(up.Left + up.Right) / 2, (up.Top + up.Bottom) / 2};
  ClientToScreen(edit->Handle(), &point);
  // Only the press is sent. The button stays down through the ticks below until the matching
  // release.
  test_support::InputMouseAt(point, MOUSEEVENTF_LEFTDOWN);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(edit->GetValue().AsInt64(), 1) << "one step at once";
  // The repeat timer exists while the button is held, and is null again after the release. It is
  // fetched after the press for that reason.
  TlxTimer* timer = edit->RepeatTimer();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->Interval(), TlxCustomSpinEdit::kFirstRepeatInterval);
  // Stands in for one elapsed interval. The first tick steps from 1 to 2 and also switches the
  // timer from the first interval to the shorter one.
  timer->FireTimer();
  EXPECT_EQ(edit->GetValue().AsInt64(), 2);
  EXPECT_EQ(timer->Interval(), TlxCustomSpinEdit::kRepeatInterval) << "later steps come faster";
  timer->FireTimer();
  EXPECT_EQ(edit->GetValue().AsInt64(), 3);
  test_support::InputMouseAt(point, MOUSEEVENTF_LEFTUP);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(edit->RepeatTimer(), nullptr) << "releasing stops at once";
  EXPECT_EQ(edit->GetValue().AsInt64(), 3);
  EXPECT_EQ(edit->ShownText(), "3");
}

// A typed value spun by a key or by a button and then left by Tab, all by
// real input through the application's loop: the leave keeps the spun
// value, as it keeps a typed one, and the editor was modified by the spin.
TEST(SpinEditTest, ASpunValueSurvivesTheLeave) {
  struct SpinWay {
    const char* name;
    std::function<void(TlxSpinEdit*)> spin;
  };
  const SpinWay ways[] = {
      {"the Up key", [](TlxSpinEdit*) { application_loop::PressKey(VK_UP); }},
      {"the up button",
       [](TlxSpinEdit* edit) {
         // A failed assertion leaves just this lambda, not the test; the check for 43 after the
         // spin then fails as well.
         TRect up;
         ASSERT_TRUE(FindSpinButton(edit, TlxCustomSpinEdit::kButtonUp, up));
         application_loop::Click(edit->Handle(), POINT{(up.Left + up.Right) / 2, (up.Top + up.Bottom) / 2});
       }},
  };
  for (const SpinWay& way : ways) {
    SCOPED_TRACE(way.name);
    // Each way gets its own form, so neither the value nor the modified flag carries over from the
    // way before.
    EditForm<TlxSpinEdit> fixture;
    TlxSpinEdit* edit = fixture.edit;
    edit->GetProperties()->SetValueType(vtInt);
    fixture.FocusEdit();
    // With everything selected, the typed 42 replaces the text already shown instead of being
    // added to it.
    edit->SelectAll();
    application_loop::TypeKeys("42");
    ASSERT_EQ(edit->ShownText(), "42");
    way.spin(edit);
    EXPECT_EQ(edit->ShownText(), "43");
    EXPECT_TRUE(edit->Modified());
    application_loop::PressKey(VK_TAB);
    // The checks below mean something only once the focus has really left the editor.
    ASSERT_FALSE(edit->IsFocusWithin());
    EXPECT_EQ(edit->ShownText(), "43");
    EXPECT_EQ(edit->GetEditValue().AsInt64(), 43);
    EXPECT_EQ(edit->GetValue().AsInt64(), 43);
  }
}

TEST(SpinEditTest, UnparsableTextFallsBackToTheLastValidValue) {
  // The first text is no number at all, the second exceeds the largest double, about 1.8e308, and
  // the third is one more than the largest int64.
  const char* texts[] = {"--", "1e400", "9223372036854775808"};
  for (const char* text : texts) {
    for (TlxSpinEditValueType type : {vtInt, vtFloat}) {
      if (type == vtInt && std::string(text) == "1e400")
        continue;
      // As a float this text is an ordinary number, 2 to the power of 63, so there would be
      // nothing to fall back from.
      if (type == vtFloat && std::string(text) == "9223372036854775808")
        continue;
      EditForm<TlxSpinEdit> fixture;
      TlxSpinEdit* edit = fixture.edit;
      edit->GetProperties()->SetValueType(type);
      fixture.FocusEdit();
      // Makes 1 the last valid value, so that the fallback can be told from an editor that merely
      // returns to 0.
      Key(edit, VK_UP);
      edit->SelectAll();
      Type(edit, text);
      // The bad text stays visible while it is being typed; the validation is what replaces it.
      EXPECT_EQ(edit->ShownText(), text);
      EXPECT_EQ(ValidationError(edit), "") << text << ": the last valid value stands in, without an error";
      EXPECT_EQ(edit->ShownText(), "1") << text;
    }
  }
}

TEST(SpinEditTest, UnparsableTextIsAnErrorWithExceptionOnInvalidInput) {
  EditForm<TlxSpinEdit> fixture;
  TlxSpinEdit* edit = fixture.edit;
  edit->GetProperties()->SetValueType(vtInt);
  // This setting alone turns the silent fallback of the test before into an error with a message.
  edit->GetProperties()->SetExceptionOnInvalidInput(true);
  fixture.FocusEdit();
  Type(edit, "--");
  EXPECT_EQ(ValidationError(edit), "Invalid numeric value");
}

TEST(SpinEditTest, LettersAreRefusedAndFloatsTakeTheExponent) {
  EditForm<TlxSpinEdit> fixture;
  TlxSpinEdit* edit = fixture.edit;
  edit->GetProperties()->SetValueType(vtFloat);
  fixture.FocusEdit();
  edit->SelectAll();
  // The x is dropped while its neighbours are kept, which leaves 1e3, read as 1000.
  Type(edit, "1xe3");
  EXPECT_EQ(edit->ShownText(), "1e3");
  EXPECT_EQ(ValidationError(edit), "");
  EXPECT_DOUBLE_EQ(edit->GetValue().AsDouble(), 1000.0);
}

TEST(SpinEditTest, TheKindMakesASpinEditAndItsFilterHelperToo) {
  TlxSpinEditProperties properties(nullptr);
  // Class records are compared by address, so the match is with exactly this class and not with a
  // descendant.
  EXPECT_EQ(properties.GetEditControlClass(), &TlxSpinEdit::kClass);
  TlxFilterSpinEditHelper helper;
  EXPECT_EQ(helper.GetValueEditorClass(), &TlxSpinEdit::kClass);
}

}  // namespace spin_edit_win_test
