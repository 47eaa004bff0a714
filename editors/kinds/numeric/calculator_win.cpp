/*
 * Puts the calculator engine into a window control: mouse, keys and clipboard become engine calls,
 * and the engine reads, writes and reports through the control. Input handlers change a few state
 * fields and invalidate the buttons concerned; Paint then derives each button's look from that
 * state. A button can be held down by a key (key_button_) or by the mouse (tracked_button_ with
 * tracked_pressed_), independently of each other. layout_ supplies the rectangles for painting and
 * invalidating, and RecalculateLayout rebuilds it when the bounds change.
 */
#include "editors/kinds/numeric/calculator_win.h"

#include "platform/rtl/scope.h"
#include "platform/toolkit/clipboard.h"
#include "platform/toolkit/color.h"
#include "ui/foundation/canvas/canvas_win.h"
#include "ui/foundation/painters/look_and_feel_painter_win.h"

// The engine of one calculator: its display is the control's, its events
// are the control's.
class TlxCustomCalculator::CalculatorEngine : public TlxCalculatorEngine {
 public:
  // Only keeps the reference: the control is still being constructed when this runs, so nothing
  // may be called on it yet.
  explicit CalculatorEngine(TlxCustomCalculator& owner) : owner_(owner) {}

  std::string GetDisplayText() const override {
    std::string text;
    owner_.GetDisplayText(text);
    return text;
  }
  void SetDisplayText(const std::string& text) override { owner_.SetDisplayText(text); }

 protected:
  // This and the two overrides below replace the engine's own events, so handlers see the control
  // as the sender.
  void DoDisplayChanged() override {
    if (owner_.OnDisplayChanged)
      owner_.OnDisplayChanged(&owner_);
  }
  void DoButtonClick(TlxCalcButtonKind& button) override {
    if (owner_.OnButtonClick)
      owner_.OnButtonClick(&owner_, button);
  }
  void DoResult() override {
    if (owner_.OnResult)
      owner_.OnResult(&owner_);
  }
  void Beep() override { MessageBeep(0); }
  // Both buttons are enabled by the memory being nonzero, so they change together.
  void MemoryButtonsChanged() override {
    owner_.InvalidateButton(cbMC);
    owner_.InvalidateButton(cbMR);
  }

 private:
  TlxCustomCalculator& owner_;
};

// Each range test relies on the enum order and on the tests before it. The last line is reached by
// the four operators and equals.
TColor lxCalcButtonColor(TlxCalcButtonKind button) {
  if (button <= cbClear)
    return clMaroon;
  if (button <= cbMP)
    return clRed;
  if (button <= cbDecimal)
    return clBlue;
  if (button >= cbSqrt && button <= cbRev)
    return clNavy;
  return clRed;
}

TlxCustomCalculator::TlxCustomCalculator(TComponent* owner)
    : TlxControl(owner), engine_(std::make_unique<CalculatorEngine>(*this)), layout_(lxCalculatorLayout(22)) {
  ControlStyle().Include(csCaptureMouse);
  ControlStyle().Include(csOpaque);
  SetParentColor(false);
  SetColor(clBtnFace);
  SetTabStop(true);
  TlxWantedKeys keys;
  keys.Include(wkArrows);
  keys.Include(wkChars);
  keys.Include(wkTab);
  SetWantedKeys(keys);
  SetBounds(Left(), Top(), layout_.Width, layout_.Height);
}

TlxCustomCalculator::~TlxCustomCalculator() = default;

void TlxCustomCalculator::SetBorderStyle(TBorderStyle value) {
  if (border_style_ == value)
    return;
  border_style_ = value;
  // The border is part of the window style set in CreateParams, so a change needs a new window.
  RecreateWnd();
}

void TlxCustomCalculator::CreateParams(TCreateParams& params) {
  TlxControl::CreateParams(params);
  // Clicks come fast on a calculator: a second click is a second press.
  params.WindowClass.style &= ~static_cast<UINT>(CS_DBLCLKS);
  // A popup calculator gets no border here, whatever its border style.
  if (!IsPopupMode() && border_style_ == bsSingle)
    AddBorderStyle(params, Ctl3D());
}

void TlxCustomCalculator::CMCtl3DChanged(TMessage& message) {
  if (border_style_ == bsSingle)
    RecreateWnd();
  TlxControl::CMCtl3DChanged(message);
}

bool TlxCustomCalculator::IsButtonPressed(TlxCalcButtonKind button) const {
  // key_button_ is cbNone while no key is held, so without this test cbNone itself would count as
  // pressed.
  if (button == cbNone)
    return false;
  return button == key_button_ || (button == tracked_button_ && tracked_pressed_);
}

void TlxCustomCalculator::SetAutoFontSize(bool value) {
  if (auto_font_size_ == value)
    return;
  auto_font_size_ = value;
  RecalculateLayout();
}

void TlxCustomCalculator::RecalculateLayout() {
  // SetBounds below can come back here through BoundsChanged; the flag ends that inner call, and
  // the scope object restores it on every way out.
  if (layout_changing_)
    return;
  TStateScope<bool> changing(layout_changing_, true);
  int32_t button_height = 22;
  if (auto_font_size_) {
    // The current size is only a proposal: 400 x 256 gives button height 44, and the control then
    // shrinks to the laid-out 388 x 256.
    button_height = lxCalculatorButtonHeightFor(Width(), Height());
  } else {
    TlxCanvas& canvas = CurrentCanvas();
    canvas.AssignFont(Font());
    SIZE size{};
    GetTextExtentPoint32W(canvas.Handle(), L"0", 1, &size);
    // Without automatic sizing the font decides: a digit 16 pixels high gives buttons of 32, and
    // the control's size follows from that.
    button_height = 2 * size.cy;
  }
  layout_ = lxCalculatorLayout(button_height);
  if (Width() != layout_.Width || Height() != layout_.Height)
    SetBounds(Left(), Top(), layout_.Width, layout_.Height);
  Invalidate();
}

void TlxCustomCalculator::BoundsChanged() {
  TlxControl::BoundsChanged();
  RecalculateLayout();
}

void TlxCustomCalculator::InvalidateButton(TlxCalcButtonKind button) {
  // cbNone has no rectangle in the array, so callers may pass it freely, as SetHotButton and
  // MouseUp do. Without a window there is nothing to repaint.
  if (button < cbNone && HandleAllocated())
    InvalidateRect(layout_.Buttons[button], false);
}

// The order of the tests is the precedence: disabled hides pressed, and pressed hides hot. While
// the mouse holds a button, none is shown hot.
TlxButtonState TlxCustomCalculator::ButtonState(TlxCalcButtonKind button) {
  if (!Enabled() || !engine_->IsButtonEnabled(button))
    return lxbsDisabled;
  if (IsButtonPressed(button))
    return lxbsPressed;
  if (button == hot_button_ && tracked_button_ == cbNone)
    return lxbsHot;
  if (button == cbEqual && Focused())
    return lxbsDefault;
  return lxbsNormal;
}

void TlxCustomCalculator::Paint() {
  TlxCanvas& canvas = Canvas();
  TlxPainterClass painter = GetCalculatorPainter();
  painter->PaintWindowContent(canvas, GetClientBounds());
  if (auto_font_size_) {
    canvas.AssignFont(Font());
    canvas.Font().SetSize(layout_.FontSize);
    TFontStyles style = canvas.Font().Style();
    if (layout_.FontSize > 9)
      style.Include(fsBold);
    canvas.Font().SetStyle(style);
  }
  for (int32_t i = 0; i < kLxCalcButtonCount; ++i) {
    const auto button = static_cast<TlxCalcButtonKind>(i);
    const TlxButtonState state = ButtonState(button);
    TRect rect = layout_.Buttons[button];
    // The painter draws the face without a caption; the caption follows separately in the button's
    // own colour.
    painter->PaintButton(canvas, rect, "", state);
    if (state == lxbsPressed) {
      const int32_t shift = painter->GetButtonTextShift();
      // rect is a copy, so the caption moves with the pressed face while the layout stays put.
      rect = TRect(rect.Left + shift, rect.Top + shift, rect.Right + shift, rect.Bottom + shift);
    }
    // Keeps the text background from covering the painted face.
    SetBkMode(canvas.Handle(), TRANSPARENT);
    canvas.Font().SetColor(state == lxbsDisabled ? clGrayText : lxCalcButtonColor(button));
    canvas.DrawTextInRect(lxCalcButtonCaption(button), rect, lxtfCenterX | lxtfCenterY | lxtfSingleLine);
    if (button == cbEqual && Focused()) {
      const TRect& face = layout_.Buttons[button];
      RECT focus{face.Left + 3, face.Top + 3, face.Right - 3, face.Bottom - 3};
      // DrawFocusRect inverts pixels, so it has to be drawn on a freshly painted face; a second
      // call on the same spot would remove it.
      DrawFocusRect(canvas.Handle(), &focus);
    }
  }
}

void TlxCustomCalculator::FocusChanged() {
  TlxControl::FocusChanged();
  // Only the equals button shows the focus, so nothing else needs repainting.
  InvalidateButton(cbEqual);
}

void TlxCustomCalculator::CMEnabledChanged(TMessage& message) {
  TlxControl::CMEnabledChanged(message);
  Invalidate();
}

// --- mouse ---------------------------------------------------------------------------------------

void TlxCustomCalculator::SetHotButton(TlxCalcButtonKind button) {
  if (hot_button_ == button)
    return;
  InvalidateButton(hot_button_);
  hot_button_ = button;
  InvalidateButton(hot_button_);
}

void TlxCustomCalculator::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TlxControl::MouseDown(button, shift, x, y);
  const TlxCalcButtonKind pressed = ButtonAt(x, y);
  // A disabled button neither takes the focus nor starts a press.
  if (button != mbLeft || pressed == cbNone || !engine_->IsButtonEnabled(pressed))
    return;
  if (!IsDesigning() && !IsPopupMode() && CanFocus())
    SetFocus();
  // With the capture, moves and the release still arrive here when the mouse leaves the control;
  // otherwise the button could stay down.
  SetMouseCapture(true);
  tracked_button_ = pressed;
  tracked_pressed_ = true;
  InvalidateButton(pressed);
}

void TlxCustomCalculator::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TlxControl::MouseMove(shift, x, y);
  const TlxCalcButtonKind under = ButtonAt(x, y);
  // While a button is held, sliding off raises it and sliding back presses it again; other buttons
  // do not react.
  if (tracked_button_ != cbNone) {
    const bool pressed = under == tracked_button_;
    if (pressed != tracked_pressed_) {
      tracked_pressed_ = pressed;
      InvalidateButton(tracked_button_);
    }
    return;
  }
  SetHotButton(Enabled() ? under : cbNone);
}

void TlxCustomCalculator::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TlxControl::MouseUp(button, shift, x, y);
  const TlxCalcButtonKind tracked = tracked_button_;
  const bool execute = tracked != cbNone && tracked_pressed_ && button == mbLeft;
  // The press is ended completely before the button executes, because event handlers run inside
  // that call and should find no button still tracked. Releasing another mouse button also ends
  // the press, but without executing.
  tracked_button_ = cbNone;
  tracked_pressed_ = false;
  SetMouseCapture(false);
  InvalidateButton(tracked);
  if (execute)
    ExecuteButton(tracked);
}

void TlxCustomCalculator::DoMouseLeave(TControl* control) {
  TlxControl::DoMouseLeave(control);
  SetHotButton(cbNone);
}

// --- keyboard ------------------------------------------------------------------------------------

void TlxCustomCalculator::PressKeyButton(TlxCalcButtonKind button) {
  // A held key repeats its messages; key_button_ still names its button, so the repeats stop here
  // until ReleaseKeyButton.
  if (button == key_button_)
    return;
  ReleaseKeyButton();
  key_button_ = button;
  InvalidateButton(button);
  if (HandleAllocated())
    UpdateWindow(Handle());
  ExecuteButton(button);
}

void TlxCustomCalculator::ReleaseKeyButton() {
  const TlxCalcButtonKind held = key_button_;
  key_button_ = cbNone;
  InvalidateButton(held);
}

void TlxCustomCalculator::KeyDown(uint16_t& key, TShiftState shift) {
  TlxControl::KeyDown(key, shift);
  const bool ctrl = shift.Contains(ssCtrl);
  // Handled before the key table, and returning here keeps both shortcuts from pressing a button.
  if (ctrl && key == 'V') {
    PasteFromClipboard();
    return;
  }
  if (ctrl && key == 'C') {
    CopyToClipboard();
    return;
  }
  const TlxCalcButtonKind button = lxCalcButtonOfKey(key, ctrl);
  if (button != cbNone)
    PressKeyButton(button);
}

void TlxCustomCalculator::KeyUp(uint16_t& key, TShiftState shift) {
  TlxControl::KeyUp(key, shift);
  // Any key's release lets the button go, so a character never has to be matched to the key that
  // typed it.
  ReleaseKeyButton();
}

void TlxCustomCalculator::KeyPress(char16_t& key) {
  TlxControl::KeyPress(key);
  const TlxCalcButtonKind button = lxCalcButtonOfChar(key);
  if (button == cbNone)
    return;
  // Backspace repeats while held; every other key presses its button once.
  if (button == cbBack) {
    // Bypasses PressKeyButton, whose test for the same button would swallow the repeats.
    ReleaseKeyButton();
    key_button_ = cbBack;
    InvalidateButton(cbBack);
    ExecuteButton(cbBack);
    return;
  }
  PressKeyButton(button);
}

// --- clipboard -----------------------------------------------------------------------------------

void TlxCustomCalculator::CopyToClipboard() {
  std::string text;
  GetDisplayText(text);
  Clipboard()->SetAsText(text);
}

void TlxCustomCalculator::PasteFromClipboard() {
  // A clipboard without text leaves the display alone, whereas text that is no number replaces it
  // with 0.
  if (!Clipboard()->HasFormat(CF_UNICODETEXT))
    return;
  engine_->PasteText(Clipboard()->AsText());
}
