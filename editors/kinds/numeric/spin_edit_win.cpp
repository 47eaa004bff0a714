/*
 * Runs the spin edit control: keys, button presses, a repeat timer and the mouse wheel all end in
 * DoSpin, which computes one step, shows its text and carries it into the edit value. Two flags
 * keep typed text apart from text the control wrote: typing_ is set before an input that may
 * change the text, and InnerEditChanged moves it into text_typed_. While the editor has the focus,
 * GetValue parses the text only if it was typed and otherwise uses last_valid_value_, which steps
 * and refreshes keep current. StopSpinning is the common end of keyboard and mouse spinning.
 */
#include "editors/kinds/numeric/spin_edit_win.h"

#include <cmath>

#include "data/storage/variant_utils.h"
#include "editors/core/edit_button_view_info_win.h"
#include "editors/core/edit_data_binding_win.h"
#include "editors/core/edit_error.h"
#include "editors/core/edit_style_types.h"
#include "editors/core/key_chars.h"
#include "editors/kinds/numeric/spin_edit_view_win.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/property.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "ui/foundation/system/lx_timer_win.h"

namespace {

using key_chars::kBackspace;
constexpr char16_t kEscapeKey = VK_ESCAPE;

bool IsSpinKey(uint16_t key) { return key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT; }

// Expects a key that IsSpinKey accepts, so the default case is VK_NEXT; any other key would also
// be taken for fast down.
int32_t SpinKeyButton(uint16_t key) {
  switch (key) {
    case VK_UP:
      return TlxCustomSpinEdit::kButtonUp;
    case VK_DOWN:
      return TlxCustomSpinEdit::kButtonDown;
    case VK_PRIOR:
      return TlxCustomSpinEdit::kButtonFastUp;
    default:
      return TlxCustomSpinEdit::kButtonFastDown;
  }
}

bool IsUpButton(int32_t button_index) {
  return button_index == TlxCustomSpinEdit::kButtonUp || button_index == TlxCustomSpinEdit::kButtonFastUp;
}

char16_t LocaleDecimalSeparator() {
  // The step through unsigned char prevents sign extension: where char is signed, a separator byte
  // of 0xA0 would otherwise become 0xFFA0 instead of 0x00A0.
  return static_cast<char16_t>(static_cast<unsigned char>(UserLocale().Settings().DecimalSeparator));
}

}  // namespace

TlxCustomSpinEdit::TlxCustomSpinEdit(TComponent* owner, const TClass& properties_class)
    : TlxCustomMaskEdit(owner, properties_class) {
  // The rest of the class reads its properties as spin properties, so a foreign class is refused
  // before the first such access below.
  if (!properties_class.InheritsFrom(&TlxCustomSpinEditProperties::kClass))
    throw EInvalidOperation(std::string(properties_class.ClassName()) + " is no spin editor properties class");
  // The text is the display of the value, never a caption of its own.
  ControlStyle().Exclude(csSetCaption);
  // Gives GetValue and a failed parse a number to fall back on from the start. If the bounds
  // exclude 0, it is 0 brought into them, not 0 itself.
  last_valid_value_ = ActiveSpinProperties()->ZeroInBounds();
  // A masked kind (the time edit) can show a value only once it has a
  // window; it starts from the empty value instead.
  if (!ActiveSpinProperties()->IsMasked())
    SetEditValueUnlocked(Variant(int64_t{0}));
}

// The timer's callback holds this editor's pointer, so it must not be able to fire once
// destruction has begun.
TlxCustomSpinEdit::~TlxCustomSpinEdit() { repeat_timer_.Stop(); }

// --- values ------------------------------------------------------------------------------------

double TlxCustomSpinEdit::GetIncrement(int32_t button_index) {
  // The sign comes from the button and the size from the properties: with LargeIncrement 10, fast
  // down gives -10. For vtInt the size is rounded before the sign is applied, so an Increment of
  // 2.5 steps by 2 and one of 3.5 by 4.
  const TlxCustomSpinEditProperties& properties = *ActiveSpinProperties();
  const bool fast = button_index == kButtonFastDown || button_index == kButtonFastUp;
  double increment = fast ? properties.LargeIncrement() : properties.Increment();
  if (properties.GetValueType() == vtInt)
    increment = std::nearbyint(increment);  // halves to even
  return IsUpButton(button_index) ? increment : -increment;
}

// The answer is a number of the value type in every case; blank or unreadable content counts as 0
// within the bounds. With typed text in a focused editor this can raise, because the conversion
// reports invalid input when the properties ask for exceptions.
Variant TlxCustomSpinEdit::GetValue() {
  TlxCustomSpinEditProperties& properties = *ActiveSpinProperties();
  Variant value;
  if (IsFocusedForFormatting()) {
    if (text_typed_)
      ConvertDisplayToEditValue(Variant(ShownText()), value, true);
    else
      value = last_valid_value_;
    // An understood text can still give a non-numeric result: an empty one reads as Null when the
    // data does not require a value.
    if (!lxVariantIsNumeric(value))
      value = properties.ZeroInBounds();
    return properties.ToValueType(value);
  }
  const Variant edit_value = GetEditValue();
  if (lxVariantIsNumeric(edit_value))
    value = edit_value;
  else if (edit_value.IsText() && !VarToStr(edit_value).empty()) {
    if (!properties.TextToValue(VarToStr(edit_value), value))
      value = properties.ZeroInBounds();
  } else {
    value = properties.ZeroInBounds();
  }
  return properties.ToValueType(value);
}

void TlxCustomSpinEdit::ValueToDisplayText(const Variant& value, std::string& text) {
  Variant display_value;
  ActiveSpinProperties()->ConvertToDisplayValue(value, display_value, IsFocusedForFormatting());
  text = VarToStr(display_value);
}

void TlxCustomSpinEdit::SetValue(const Variant& value) {
  if (!lxVariantIsNumeric(value))
    return;
  // The check takes its argument by reference and may adjust it, so it works on a copy, and the
  // copy is what gets stored.
  Variant checked = value;
  if (ActiveSpinProperties()->IsEditValueValid(checked, IsFocusedForFormatting()))
    SetEditValueUnlocked(checked);
}

bool TlxCustomSpinEdit::TextToValue(const Variant& display_value, bool raise, std::string& error_text, Variant& value) {
  // The active properties read the text; with a repository item the
  // edit's own properties' handler gets its chance as well.
  TlxCustomSpinEditProperties& properties = *ActiveSpinProperties();
  auto* own = dynamic_cast<TlxCustomSpinEditProperties*>(GetOwnProperties());
  TlxCustomSpinEditProperties* other = own != &properties ? own : nullptr;
  return lxSpinEditTextToValue(properties, other, this, VarToStr(display_value), raise, last_valid_value_, error_text,
                               value);
}

bool TlxCustomSpinEdit::HasGetValueHandler() const {
  auto* own = dynamic_cast<const TlxCustomSpinEditProperties*>(GetOwnProperties());
  return (own != nullptr && static_cast<bool>(own->OnGetValue)) ||
         static_cast<bool>(ActiveSpinProperties()->OnGetValue);
}

bool TlxCustomSpinEdit::ReadDisplayText(const Variant& display_value, std::string& error_text, Variant& value) {
  // Validation reports a bad text itself, so the parse must not raise here; the caller learns of
  // the failure from the result.
  return TextToValue(display_value, false, error_text, value);
}

void TlxCustomSpinEdit::ConvertDisplayToEditValue(const Variant& display_value, Variant& edit_value,
                                                  bool /*edit_focused*/) {
  std::string error_text;
  // The result can be ignored: for a text that was not understood and raised nothing, edit_value
  // already holds the last valid value.
  TextToValue(display_value, true, error_text, edit_value);
}

// --- one step ----------------------------------------------------------------------------------

bool TlxCustomSpinEdit::ComputeSpinValue(int32_t button_index, Variant& result) {
  const TlxCustomSpinEditProperties& properties = *ActiveSpinProperties();
  const TlxSpinEditValueType type = properties.GetValueType();
  Variant min_value;
  Variant max_value;
  properties.GetMinValue(min_value);
  properties.GetMaxValue(max_value);
  const Variant value = GetValue();
  // The delta carries the direction in its sign, and it is converted to the value type so that the
  // step works on operands of one type.
  const Variant delta = properties.DoubleAsValueType(type, GetIncrement(button_index));
  return lxSpinStep(type, properties.GetBoundsMode(), min_value, max_value, value, delta, IsUpButton(button_index),
                    result);
}

// Makes one step and answers whether the shown text changed. The order matters: the value is
// computed from the old text, last_valid_value_ is set, then the text is replaced and the edit
// value refreshed. Change events stay locked until the method is left, by an exception as well.
bool TlxCustomSpinEdit::DoSpin(int32_t button_index) {
  LockChangeEvents(true);
  TScopeExit unlock([this] { LockChangeEvents(false); });
  Variant value;
  // TryStartEditing comes first: when editing is refused, no value is computed and the text stays
  // as it is.
  if (!TryStartEditing() || !ComputeSpinValue(button_index, value))
    return false;
  const std::string old_text = ShownText();
  std::string text;
  ValueToDisplayText(value, text);
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  const int32_t sel_start = inner != nullptr ? inner->GetSelStart() : 0;
  const int32_t sel_length = inner != nullptr ? inner->GetSelLength() : 0;
  // Set before the text is replaced: once text_typed_ is false, a focused GetValue answers with
  // this value, and the next step starts from it.
  last_valid_value_ = ActiveSpinProperties()->ToValueType(value);
  {
    // The text shown is the value's, not the user's typing; but it is the
    // user's change of the value: the edit value follows it, so that a
    // leave after the focus has gone (which reads the edit value, not the
    // text) keeps the spun value.
    TStateScope<bool> not_typed(typing_, false);
    const bool was_user_change = IsUserChange();
    SetUserChange(true);
    TScopeExit restore([this, was_user_change] { SetUserChange(was_user_change); });
    PutDisplayValue(Variant(text));
    RefreshEditValue();
  }
  text_typed_ = false;
  // A step that leaves the same text, for instance one held at a bound, must not mark the editor
  // as modified, move the caret or post.
  if (ShownText() == old_text)
    return false;
  SetModifiedByUser();
  if (inner != nullptr) {
    if (ActiveSpinProperties()->PreserveSelection()) {
      SetSelStartGuarded(sel_start);
      SetSelLengthGuarded(sel_length);
    } else {
      // Selection positions count UTF-16 units while the shown text is UTF-8: "12 €" has 6 bytes
      // but 4 units, so the byte length would put the caret past the end.
      SetSelStartGuarded(static_cast<int32_t>(Utf8ToUtf16(ShownText()).size()));
      SetSelLengthGuarded(0);
    }
  }
  // Posting waits until the stepped value has passed validation; the display is then refreshed
  // from the posted edit value.
  if (ActiveProperties()->ImmediatePost() && CanPostEditValue() && ValidateEdit(true)) {
    PostEditValue(false);
    RefreshDisplayValue();
  }
  return true;
}

// --- keys ----------------------------------------------------------------------------------------

void TlxCustomSpinEdit::ProcessEditKeyDown(uint16_t& key, TShiftState shift) {
  // Cleared for each key, so a flag left by a key that changed nothing cannot mark a later change
  // of the text as typed.
  typing_ = false;
  const TlxCustomSpinEditProperties& properties = *ActiveSpinProperties();
  // With UseCtrlIncrement, an arrow or page key without Ctrl does not spin and goes on to the mask
  // edit like other keys.
  if (IsSpinKey(key) && (!properties.UseCtrlIncrement() || shift.Contains(ssCtrl))) {
    if (!DataBinding()->IsModified() && !TryStartEditing()) {
      key = 0;
      return;
    }
    const int32_t button = SpinKeyButton(key);
    // Set before the step so that the button already looks pressed while it runs. A mouse capture
    // is given up as well, because key and mouse must not spin together.
    SetKeyboardSpinState(button + 1);
    if (HandleAllocated() && GetCapture() == Handle())
      ReleaseCapture();
    DoSpin(button);
    // The key is used up even when the step changed nothing; otherwise it would also move the
    // caret.
    key = 0;
    return;
  }
  StopSpinning();
  if (key != VK_ESCAPE)
    typing_ = true;
  if (!properties.CanEdit() && IsEditingKey(key, shift)) {
    // The key is swallowed when typing is not allowed, but the after-key event still fires, and it
    // must do so before the key is set to 0.
    FireAfterKeyDown(key, shift);
    key = 0;
    return;
  }
  TlxCustomMaskEdit::ProcessEditKeyDown(key, shift);
}

void TlxCustomSpinEdit::ProcessEditKeyUp(uint16_t& key, TShiftState shift) {
  typing_ = false;
  TlxCustomMaskEdit::ProcessEditKeyUp(key, shift);
  if (IsSpinKey(key))
    StopSpinning();
}

void TlxCustomSpinEdit::ProcessEditKeyPress(char16_t& key) {
  // Either mark works as the decimal key: where the locale uses a comma, a typed "." becomes ",".
  // The replacement precedes the checks, which compare with the locale's character.
  if (key == u'.' || key == u',')
    key = LocaleDecimalSeparator();
  const bool number_char = (key >= u'0' && key <= u'9') || key == u'+' || key == u'-' || key == u'e' || key == u'E' ||
                           key == LocaleDecimalSeparator() || key == kBackspace;
  if (number_char) {
    // A refused character is dropped with a beep before typing_ is set, so it leaves no trace in
    // the flags.
    if (!IsValidDataChar(key)) {
      key = 0;
      MessageBeep(0);
      return;
    }
    typing_ = true;
  }
  if (key == kEscapeKey)
    typing_ = false;
  TlxCustomMaskEdit::ProcessEditKeyPress(key);
}

// The order of the tests decides: a reading handler admits everything as long as typing is
// allowed, and forbidden typing then refuses backspace and all printable characters. The decimal
// separator passes for vtFloat; for other types only when AdditionalValidChars lists it.
bool TlxCustomSpinEdit::IsValidDataChar(char16_t ch) {
  const TlxCustomSpinEditProperties& properties = *ActiveSpinProperties();
  if (properties.CanEdit() && HasGetValueHandler())
    return true;
  if (!properties.CanEdit() && (ch == kBackspace || ch >= 32))
    return false;
  if (ch < 32)
    return true;
  if ((ch >= u'0' && ch <= u'9') || ch == u'+' || ch == u'-' || ch == u'e' || ch == u'E')
    return true;
  if (properties.GetValueType() == vtFloat && ch == LocaleDecimalSeparator())
    return true;
  return properties.AdditionalValidChars().find(ch) != std::u16string::npos;
}

// --- clipboard and text changes --------------------------------------------------------------

void TlxCustomSpinEdit::ClearSelection() {
  // Without CanEdit a focused editor refuses the change. Otherwise typing_ is set around the base
  // call, so that InnerEditChanged marks the new text as typed and GetValue parses it; cutting and
  // pasting below follow the same pattern.
  if (IsFocusedForFormatting() && !ActiveSpinProperties()->CanEdit())
    return;
  TStateScope<bool> typing(typing_, true);
  TlxCustomMaskEdit::ClearSelection();
}

void TlxCustomSpinEdit::CutToClipboard() {
  if (IsFocusedForFormatting() && !ActiveSpinProperties()->CanEdit())
    return;
  TStateScope<bool> typing(typing_, true);
  TlxCustomMaskEdit::CutToClipboard();
}

void TlxCustomSpinEdit::PasteFromClipboard() {
  if (IsFocusedForFormatting() && !ActiveSpinProperties()->CanEdit())
    return;
  TStateScope<bool> typing(typing_, true);
  TlxCustomMaskEdit::PasteFromClipboard();
}

void TlxCustomSpinEdit::InnerEditChanged(TObject* sender) {
  // The flag is taken over before the base reacts to the change, so code called from there already
  // sees whether the text is the user's. It is then reset, which makes typing_ count for one
  // change only.
  text_typed_ = typing_;
  TlxCustomMaskEdit::InnerEditChanged(sender);
  typing_ = false;
}

// --- bounds, refreshing and properties ------------------------------------------------------------

void TlxCustomSpinEdit::ApplyValueBounds() {
  // The correction counts as the user's exactly when the editor was modified.
  const bool was_user_change = IsUserChange();
  SetUserChange(Modified());
  TScopeExit restore([this, was_user_change] { SetUserChange(was_user_change); });
  const TlxCustomSpinEditProperties& properties = *ActiveSpinProperties();
  Variant min_value;
  Variant max_value;
  properties.GetMinValue(min_value);
  properties.GetMaxValue(max_value);
  const Variant value = GetValue();
  // At most one correction is made: with bounds 0 to 100, a value of 150 sets 100 and one of -5
  // sets 0. A value equal to a bound is left alone.
  if (lxVariantCompare(value, min_value) < 0)
    SetValue(min_value);
  else if (lxVariantCompare(value, max_value) > 0)
    SetValue(max_value);
}

TlxContainerStyleValues TlxCustomSpinEdit::GetIgnoredStyleValues() const {
  TlxContainerStyleValues values = TlxCustomMaskEdit::GetIgnoredStyleValues();
  // Taking these three out of the ignored set lets the button settings of a style reach the spin
  // buttons.
  values.Exclude(esvButtonStyle);
  values.Exclude(esvButtonTransparency);
  values.Exclude(esvGradientButtons);
  return values;
}

void TlxCustomSpinEdit::PropertiesChanged(TlxCustomEditProperties* properties) {
  TlxCustomMaskEdit::PropertiesChanged(properties);
  // Changed settings correct the value only while the user's modification is still unsettled; a
  // value merely loaded is not altered by new bounds.
  if (!DataBinding()->IsEditValueSettled() && Modified())
    ApplyValueBounds();
}

void TlxCustomSpinEdit::RefreshDisplayValue() {
  TlxCustomSpinEditProperties& properties = *ActiveSpinProperties();
  Variant value = GetEditValue();
  if (properties.IsEditValueValid(value, IsFocusedForFormatting())) {
    Variant prepared;
    // A blank edit value becomes 0 of the value type here, so last_valid_value_ holds a number
    // even while the editor shows nothing.
    properties.PrepareValue(value, prepared);
    last_valid_value_ = prepared;
  } else {
    last_valid_value_ = properties.ZeroInBounds();
  }
  text_typed_ = false;
  TlxCustomMaskEdit::RefreshDisplayValue();
}

void TlxCustomSpinEdit::RefreshEditValue() {
  TlxCustomMaskEdit::RefreshEditValue();
  const Variant value = GetEditValue();
  // A non-numeric edit value such as Null leaves the previous last valid value in place, so there
  // is still a number to fall back on.
  if (lxVariantIsNumeric(value))
    last_valid_value_ = ActiveSpinProperties()->ToValueType(value);
  text_typed_ = false;
}

// --- buttons, mouse and repeat ----------------------------------------------------------------

int32_t TlxCustomSpinEdit::PressedButtonIndex() const {
  const TlxCustomEditViewInfo& view_info = GetViewInfo();
  // PressedButton is a position in the list of the view info, which may since have been rebuilt
  // with fewer buttons, so it is checked before use. The answer is the button's own index, or -1.
  if (view_info.PressedButton < 0 || view_info.PressedButton >= view_info.ButtonCount())
    return -1;
  return view_info.Button(view_info.PressedButton).ButtonIndex;
}

void TlxCustomSpinEdit::ButtonDown(int32_t button_index) {
  TlxCustomMaskEdit::ButtonDown(button_index);
  // Without the mouse capture the release might never reach this window and the repeat would not
  // end, so the press neither steps nor starts the timer.
  if (!HandleAllocated() || GetCapture() != Handle()) {
    RecalculateAtCursor();
    return;
  }
  // A key that is spinning has priority over the mouse, and a button index below 0 names no
  // button.
  if (keyboard_spin_state_ != 0 || button_index < 0)
    return;
  TAliveToken alive = AliveToken();
  DoSpin(button_index);
  // Handlers that run during the step may destroy the editor, so its timer is touched only if it
  // is still there.
  if (alive.Alive())
    StartRepeatTimer();
}

void TlxCustomSpinEdit::StartRepeatTimer() {
  repeat_timer_.Stop();
  if (ActiveProperties()->GetReadOnly() || IsEffectivelyReadOnly())
    return;
  repeat_timer_.Start(kFirstRepeatInterval, [this] { RepeatTimerTick(); });
  RepeatTimerStarted(*repeat_timer_.Get());
}

void TlxCustomSpinEdit::RepeatTimerTick() {
  // The first tick comes after the longer initial wait; from then on the repeat interval applies.
  repeat_timer_.SetInterval(kRepeatInterval);
  const int32_t button = PressedButtonIndex();
  if (button >= 0)
    DoSpin(button);
}

// Ends keyboard and mouse spinning alike and may be called when nothing spins; it then repaints
// nothing. The pressed state is cleared and the timer stopped before ReleaseCapture, because
// Windows sends the capture change message before that call returns.
void TlxCustomSpinEdit::StopSpinning() {
  TlxCustomEditViewInfo& view_info = GetViewInfo();
  view_info.PressedButton = -1;
  const bool had_keyboard_spin = keyboard_spin_state_ != 0;
  keyboard_spin_state_ = 0;
  bool repaint = had_keyboard_spin;
  for (int32_t i = 0; i < view_info.ButtonCount() && i < 2; ++i) {
    TlxEditButtonViewInfo& button = view_info.Button(i);
    if (button.State != kLxButtonStatePressed)
      continue;
    button.State = kLxButtonStateNormal;
    repaint = true;
  }
  if (repaint && HandleAllocated())
    Invalidate();
  repeat_timer_.Stop();
  if (HandleAllocated() && GetCapture() == Handle())
    ReleaseCapture();
}

void TlxCustomSpinEdit::SetKeyboardSpinState(int32_t value) {
  // An auto-repeating key sets the same state again and again; leaving early spares a
  // recalculation for each repeat.
  if (keyboard_spin_state_ == value)
    return;
  keyboard_spin_state_ = value;
  if (!HandleAllocated())
    return;
  RecalculateAtCursor();
  Invalidate();
}

void TlxCustomSpinEdit::PrepareViewData(TlxCustomEditViewData& view_data) {
  TlxCustomMaskEdit::PrepareViewData(view_data);
  // Hands the key state to the view data, whose CanPressButton and IsButtonDown depend on it. View
  // data of another class is left unchanged.
  if (auto* spin_data = dynamic_cast<TlxSpinEditViewData*>(&view_data))
    spin_data->KeyboardSpinState = keyboard_spin_state_;
}

void TlxCustomSpinEdit::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TAliveToken alive = AliveToken();
  TlxCustomMaskEdit::MouseDown(button, shift, x, y);
  // A press beside the buttons ends any spinning, including one that a held key had started.
  if (alive.Alive() && FindButtonAt(TPoint(x, y)) < 0)
    StopSpinning();
}

void TlxCustomSpinEdit::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TAliveToken alive = AliveToken();
  TlxCustomMaskEdit::MouseUp(button, shift, x, y);
  // Releasing the mouse ends the repeat wherever the pointer is, provided the handlers run by the
  // base call have not destroyed the editor.
  if (alive.Alive())
    StopSpinning();
}

void TlxCustomSpinEdit::FocusChanged() {
  TlxCustomMaskEdit::FocusChanged();
  // When the focus leaves during a held key, the key-up goes to another window, so the spinning
  // has to end here.
  StopSpinning();
}

bool TlxCustomSpinEdit::DoMouseWheel(TShiftState shift, int32_t wheel_delta, TPoint mouse_pos) {
  if (!AllowsMouseWheel(shift))
    return TlxCustomMaskEdit::DoMouseWheel(shift, wheel_delta, mouse_pos);
  // One step for each full notch, and at least one: a delta of 360 gives 360 / 120 = 3 steps, and
  // a fine wheel's delta of 30 gives 1 instead of 0.
  const int32_t notches = std::max(1, std::abs(wheel_delta) / WHEEL_DELTA);
  const int32_t button = wheel_delta > 0 ? kButtonUp : kButtonDown;
  TAliveToken alive = AliveToken();
  // Each step can run handlers that destroy the editor, so this is checked again before the next
  // one.
  for (int32_t i = 0; i < notches && alive.Alive(); ++i)
    DoSpin(button);
  return true;
}

// --- the leaf class ----------------------------------------------------------------------------

void TlxSpinEdit::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxSpinEdit>();
  p.Persistent("Properties", TlxSpinEditProperties::kClass, &TlxSpinEdit::GetProperties);
  PublishTextControlMembers(properties, false);
  p.VariantValue(
       "Value", [](const TlxSpinEdit& edit) { return const_cast<TlxSpinEdit&>(edit).Value(); },
       [](TlxSpinEdit& edit, const Variant& value) { edit.SetValue(value); })
      .Stored = [](const TPersistent& edit) {
    // A numeric value of 0 is the starting state and is not written out; a non-numeric or nonzero
    // value is. The const_cast is needed because reading the value is not a const operation.
    const Variant value = const_cast<TlxSpinEdit&>(static_cast<const TlxSpinEdit&>(edit)).Value();
    return !VarIsNumeric(value) || value.AsDouble() != 0;
  };
}
