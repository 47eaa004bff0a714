/*
 * Turns window messages, input and group broadcasts into a few flags on the button (pressed look,
 * down, hot, default, menu shown), then derives one state from them when the face is drawn.
 * WndProc is the gate: it serves speed-button presses itself, answers drawing and private
 * messages, and hands the rest to TButton, which calls back into the mouse and key handlers.
 * Opening a menu is posted to the window, so it runs after the input message that asked for it.
 * The colours object and the action link point back to the button, and the button owns both. Event
 * handlers may destroy the button, so code that goes on after one checks an alive token first.
 */
#include "editors/kinds/button/button_win.h"

#include "editors/kinds/button/button_popup_win.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/canvas_scopes.h"
#include "platform/toolkit/messages.h"
#include "ui/foundation/canvas/draw_helpers_win.h"
#include "ui/foundation/canvas/screen_control_win.h"
#include "ui/foundation/painters/native_painter_win.h"
#include "ui/foundation/painters/standard_painters_win.h"
#include "ui/foundation/system/control_unit_win.h"
#include "ui/foundation/themes/theme_manager_win.h"
#include "ui/foundation/themes/visual_styles_win.h"

namespace {

constexpr int32_t kThemePushButtonPart = 1;
constexpr int32_t kThemeNormalState = 1;

bool IsDesigning(const TComponent& component) { return component.ComponentState().Contains(csDesigning); }

// The cast goes by numeric value, so both enumerations must keep matching values; OpenDropDownMenu
// casts the placement's alignment back in the same way.
TlxMenuAnchor AnchorOf(TPopupAlignment alignment) { return static_cast<TlxMenuAnchor>(alignment); }

}  // namespace

// --- TlxButtonColors ----------------------------------------------------------------------------

void TlxButtonColors::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxButtonColors>();
  // The mask itself is not stored: the colours below are stored one by one when assigned, and they
  // carry the same information.
  p.SetOf("AssignedColors", &TlxButtonColors::AssignedColors, &TlxButtonColors::SetAssignedColors,
          {"lxbcDefault", "lxbcDefaultText", "lxbcDisabled", "lxbcDisabledText", "lxbcHot", "lxbcHotText", "lxbcNormal",
           "lxbcNormalText", "lxbcPressed", "lxbcPressedText"})
      .Stored = [](const TPersistent&) { return false; };
  // The loop casts its counter to TlxButtonAssignedColor, so these names must stand in the order
  // of that enumeration.
  static constexpr const char* kNames[kLxButtonColorCount] = {"Default", "DefaultText", "Disabled", "DisabledText",
                                                              "Hot",     "HotText",     "Normal",   "NormalText",
                                                              "Pressed", "PressedText"};
  for (int32_t i = 0; i < kLxButtonColorCount; ++i) {
    const auto index = static_cast<TlxButtonAssignedColor>(i);
    // The lambdas capture the index by value; they outlive the loop, and a reference to it would
    // dangle.
    p.Integer(
         kNames[i], [index](const TlxButtonColors& self) { return self.GetColor(index); },
         [index](TlxButtonColors& self, TColor color) { self.SetColor(index, color); })
        .Stored = [index](const TPersistent& self) {
      return static_cast<const TlxButtonColors&>(self).Values().IsAssigned(index);
    };
  }
}

TlxButtonColors::TlxButtonColors(TlxCustomButton* button) : TPersistent(), button_(button) {}

void TlxButtonColors::SetColor(TlxButtonAssignedColor index, TColor color) {
  values_.Set(index, color);
  InvalidateButton();
}

// An object without a button ignores the call as well, since there is no design state to ask for.
void TlxButtonColors::SetAssignedColors(uint16_t bits) {
  if (button_ == nullptr || !IsDesigning(*button_))
    return;
  values_.RestrictAssigned(bits);
  InvalidateButton();
}

// Only the values are copied; button_ stays, so the target goes on repainting its own button. A
// source of another type, or null, fails the cast and is left to TPersistent.
void TlxButtonColors::Assign(const TPersistent* source) {
  if (const auto* colors = dynamic_cast<const TlxButtonColors*>(source)) {
    values_ = colors->values_;
    InvalidateButton();
    return;
  }
  TPersistent::Assign(source);
}

void TlxButtonColors::InvalidateButton() {
  if (button_ != nullptr)
    button_->Invalidate();
}

// --- TlxButtonActionLink --------------------------------------------------------------------------

TlxButtonActionLink::TlxButtonActionLink(TlxCustomButton* button) : TControlActionLink(button), button_(button) {}

// The button's destructor resets its link in the body, before the members go, so the glyph still
// exists here. Once the button is marked as being destroyed the glyph is left alone.
TlxButtonActionLink::~TlxButtonActionLink() {
  if (button_->ComponentState().Contains(csDestroying))
    return;
  button_->GlyphObject().SetImages(nullptr);
  button_->GlyphObject().SetImageIndex(-1);
}

// Only the index is passed on; the image list is read again from the action by
// RefreshGlyphFromAction at the next paint.
void TlxButtonActionLink::ImageIndexChanged(int32_t index) { button_->GlyphObject().SetImageIndex(index); }

void TlxButtonActionLink::ActionFreed() {
  // The button frees this link; nothing of it is touched afterwards.
  button_->SetAction(nullptr);
}

// --- TlxCustomButton ----------------------------------------------------------------------------

TlxCustomButton::TlxCustomButton(TComponent* owner)
    : TButton(owner),
      colors_(std::make_unique<TlxButtonColors>(this)),
      look_and_feel_(std::make_unique<TlxLookAndFeel>(this)),
      glyph_(std::make_unique<TlxButtonGlyph>()),
      control_canvas_(std::make_unique<TControlCanvas>()) {
  look_and_feel_->OnChanged = [this](TlxLookAndFeel*, TlxLookAndFeelValues) { LookAndFeelChanged(); };
  glyph_->OnChange = [this] { Invalidate(); };
  control_canvas_->SetControl(this);
  // DrawItem relies on this pairing: it binds the paint DC to control_canvas_ and then draws
  // through canvas_. The members are declared in the same order, so canvas_ is destroyed first.
  canvas_ = std::make_unique<TlxCanvas>(*control_canvas_);
  SetDoubleBuffered(true);
  ControlStyle().Include(csOpaque);
  ControlStyle().Include(csReflector);
  // These calls restate the field defaults. With group index 0 TellGroup returns at once, so
  // nothing is broadcast during construction.
  SetCanBeFocused(true);
  SetGroupIndex(0);
  SetAllowAllUp(false);
  SetDown(false);
}

TlxCustomButton::~TlxCustomButton() {
  // Tracking was started with this button as its caller, so it has to end before the button does.
  lxStopMouseTracking(this);
  action_link_.reset();
  // The window's last messages still draw with the canvas and the glyph.
  Destroying();
  DestroyHandle();
  control_canvas_->FreeHandle();
  // A change reported while the members are torn down would otherwise reach LookAndFeelChanged on
  // a button that is half gone.
  look_and_feel_->OnChanged = nullptr;
}

void TlxCustomButton::DoGetDrawParams(TlxButtonState state, TColor& color, TFont& font) {
  if (OnGetDrawParams)
    OnGetDrawParams(this, state, color, font);
}

// The menu travels by reference, so a handler can put another one in its place for this opening;
// drop_down_menu_ itself stays as it was. Without a handler the opening counts as not handled.
bool TlxCustomButton::NotifyDropDownMenuPopup(TPopupMenu*& popup_menu) {
  bool handled = false;
  if (OnDropDownMenuPopup)
    OnDropDownMenuPopup(this, popup_menu, handled);
  return handled;
}

bool TlxCustomButton::ShowPopupMenuAt(TComponent* popup_menu, int32_t x, int32_t y) {
  return lxShowPopupMenu(this, popup_menu, x, y);
}

// Painters of other styles are used as they are. For the Office 11 style the themed Windows
// painter stands in when themes are available for buttons, otherwise the standard one. Paint
// compares the result by address with the themed painter, so return that shared instance when
// themed drawing is meant.
TlxPainterClass TlxCustomButton::GetPainter() {
  TlxPainterClass painter = look_and_feel_->PainterFor(totButton);
  if (painter->GetLookAndFeelStyle() != lxStyleOffice11)
    return painter;
  if (lxThemeAvailableFor(totButton))
    return &lxPainter<TlxWinXPLookAndFeelPainter>();
  return &lxPainter<TlxStandardLookAndFeelPainter>();
}

// Measures on the shared screen canvas, so no window handle is needed. With a caption 40 wide, an
// "R" 8 wide and text 13 high the result is 40 + 3 * 8 = 64 by 23, because MulDiv rounds 182 / 8 =
// 22.75 to the nearest integer. An empty caption is measured as one space.
void TlxCustomButton::CalculateOptimalSize(TSize& size) {
  TlxScreenCanvas& canvas = lxGetScreenCanvas();
  canvas.AssignFont(Font());
  std::string caption = StripHotkey(Caption());
  if (caption.empty())
    caption = " ";
  size.cx = canvas.MeasureTextWidth(caption) + 3 * canvas.MeasureTextWidth("R");
  size.cy = MulDiv(canvas.MeasureTextHeight("Wg"), 14, 8);
}

void TlxCustomButton::SetKind(TlxButtonKind value) {
  if (value == kind_)
    return;
  kind_ = value;
  RecreateWnd();
}

// The menu is not owned. The free notification is what lets Notification clear the pointer when
// the menu is destroyed first; without it OpenDropDownMenu would use a dangling pointer.
void TlxCustomButton::SetDropDownMenu(TPopupMenu* value) {
  if (value == drop_down_menu_)
    return;
  if (drop_down_menu_ != nullptr)
    drop_down_menu_->RemoveFreeNotification(this);
  drop_down_menu_ = value;
  if (drop_down_menu_ != nullptr)
    drop_down_menu_->FreeNotification(this);
}

void TlxCustomButton::SetPopupMenu(TComponent* value) { lxAssignPopupMenu(*this, popup_menu_, value); }

void TlxCustomButton::SetLayout(TButtonLayout value) {
  if (value == layout_)
    return;
  layout_ = value;
  Invalidate();
}

void TlxCustomButton::SetMargin(int32_t value) {
  if (value == margin_ || value < -1)
    return;
  margin_ = value;
  Invalidate();
}

void TlxCustomButton::SetSpacing(int32_t value) {
  if (value == spacing_)
    return;
  spacing_ = value;
  Invalidate();
}

void TlxCustomButton::SetUseSystemPaint(bool value) {
  if (value == use_system_paint_)
    return;
  use_system_paint_ = value;
  LookAndFeelChanged();
}

void TlxCustomButton::SetCanBeFocused(bool value) {
  can_be_focused_ = value;
  TellGroup();
}

// The index is stored before SetDown runs. At 0 the rule that protects a down button in an
// exclusive group no longer applies, so a button leaving its group comes up.
void TlxCustomButton::SetGroupIndex(int32_t value) {
  if (value == group_index_)
    return;
  group_index_ = value;
  if (group_index_ == 0)
    SetDown(false);
  else
    TellGroup();
}

// Outside a group a button cannot stay down, so true is turned into false. In a group without
// allow_all_up_, asking the down button to come up is ignored: with A down, A.SetDown(false) does
// nothing, while B.SetDown(true) broadcasts and A raises itself in ButtonPressed.
void TlxCustomButton::SetDown(bool value) {
  if (group_index_ == 0)
    value = false;
  if (value == down_)
    return;
  // Only another button of the group raises a down button there.
  if (down_ && group_index_ != 0 && !allow_all_up_)
    return;
  down_ = value;
  pressed_look_ = value;
  // Receivers read down_ from the sender, so it must be set by now. A button coming up does not
  // affect the others and is not announced.
  if (value)
    TellGroup();
  Invalidate();
}

void TlxCustomButton::SetAllowAllUp(bool value) {
  allow_all_up_ = value;
  TellGroup();
}

// The broadcast goes through the parent, so a group is made up of buttons under the same parent.
// Besides a press it spreads allow_all_up_ and can_be_focused_, which ButtonPressed copies from
// the sender.
void TlxCustomButton::TellGroup() {
  if (group_index_ == 0 || Parent() == nullptr)
    return;
  TMessage message = TButtonPressedMessage::Make(group_index_, this);
  Parent()->Broadcast(message);
}

// Writes the fields directly instead of using the setters. SetAllowAllUp and SetCanBeFocused would
// broadcast again from each receiver, and SetDown(false) would refuse to raise the button in an
// exclusive group. The sender drops its own message.
void TlxCustomButton::ButtonPressed(int32_t group_index, TlxCustomButton* sender) {
  if (sender == this || group_index != group_index_ || group_index_ == 0 || !IsSpeedButtonMode())
    return;
  allow_all_up_ = sender->allow_all_up_;
  can_be_focused_ = sender->can_be_focused_;
  // A sender that is not down is only sharing its settings, so the button that is down stays so.
  if (sender->down_ && down_) {
    down_ = false;
    pressed_look_ = false;
    if (auto* action = dynamic_cast<TCustomAction*>(Action()))
      action->SetChecked(false);
    Invalidate();
  }
}

// Collects the flags and leaves the precedence between them to lxButtonStateOf. The answer is only
// as fresh as the flags: DrawItem and Paint update the pressed and focused looks before Paint asks
// for the state.
TlxButtonState TlxCustomButton::CurrentState() const {
  TlxButtonLook look;
  look.Enabled = Enabled();
  look.PressedLook = pressed_look_;
  look.MenuShown = menu_shown_;
  look.Down = down_;
  look.Hot = hot_;
  look.FocusedLook = focused_look_;
  look.DefaultFlag = default_flag_;
  look.SpeedButtonMode = IsSpeedButtonMode();
  look.Kind = kind_;
  return lxButtonStateOf(look);
}

bool TlxCustomButton::CanFocus() const { return TButton::CanFocus() && (can_be_focused_ || IsDesigning(*this)); }

void TlxCustomButton::Click() {
  // A drop-down button opens its menu instead of clicking.
  if (kind_ == lxbkDropDown && !menu_shown_) {
    if (HandleAllocated())
      PostMessageW(WindowHandle(), kLxButtonDropDownMessage, 0, 0);
    return;
  }
  // The release of a press on the split button's arrow belongs to the menu,
  // also when the menu's opening was handled elsewhere and no menu took it.
  if (IsArrowPress())
    return;
  // Read before the call, because the handler may clear OnClick or destroy the button. The action
  // runs only when no handler was assigned, and action_link_ may be touched only after the alive
  // check.
  const bool has_handler = static_cast<bool>(OnClick);
  const TAliveToken alive = AliveToken();
  TButton::Click();
  if (!alive.Alive() || has_handler || !action_link_)
    return;
  action_link_->Execute();
}

// Null is dealt with before the comparison: Action() is also null for a link whose action has
// gone, and the equality test would then leave that link in place. Dropping the link also clears
// the action's image from the glyph, through its destructor.
void TlxCustomButton::SetAction(TBasicAction* action) {
  if (action == nullptr) {
    action_link_.reset();  // also a link whose action has gone
    return;
  }
  if (action == Action())
    return;
  if (!action_link_)
    action_link_ = CreateActionLink();
  action_link_->SetAction(action);
  action_link_->ApplyAction();
  RefreshGlyphFromAction();
}

// Also called from Paint while an action is set, so a change of the action list's images shows at
// the next paint. An action that is no TCustomAction, or belongs to no list, leaves the glyph
// without a list image.
void TlxCustomButton::RefreshGlyphFromAction() {
  auto* action = dynamic_cast<TCustomAction*>(Action());
  if (action == nullptr || action->ActionList() == nullptr) {
    glyph_->SetImages(nullptr);
    glyph_->SetImageIndex(-1);
    return;
  }
  glyph_->SetImages(action->ActionList()->Images());
  glyph_->SetImageIndex(action->ImageIndex());
}

// In speed-button mode click_in_progress_ is set by a left press anywhere on the button, so the
// flag singles out the arrow only outside that mode.
bool TlxCustomButton::IsArrowPress() const {
  return kind_ == lxbkDropDownButton && click_in_progress_ && !IsSpeedButtonMode();
}

void TlxCustomButton::SetButtonStyle(bool is_default) {
  // Under system paint the window draws its own default border and must get the real style. The
  // message comes back through WndProc, which then lets it pass to the base.
  if (UsesSystemPaint()) {
    if (HandleAllocated())
      SendMessageW(WindowHandle(), BM_SETSTYLE, is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    return;
  }
  if (is_default == default_flag_)
    return;
  default_flag_ = is_default;
  Invalidate();
}

void TlxCustomButton::CreateParams(TCreateParams& params) {
  TButton::CreateParams(params);
  // Owner drawing is what brings the draw requests that WndProc receives as CN_DRAWITEM; without
  // this style DrawItem and Paint would not run.
  if (!UsesSystemPaint())
    params.Style |= BS_OWNERDRAW;
}

void TlxCustomButton::CreateWnd() {
  TButton::CreateWnd();
  glyph_->GetGlyphImageIndex(Enabled() ? lxbsNormal : lxbsDisabled);
}

void TlxCustomButton::DestroyWnd() {
  // Performed at once, since a posted message would be lost with the window and menu_shown_ would
  // still be set when the window is created again.
  if (menu_shown_)
    Perform(kLxButtonMenuClosedMessage);
  TButton::DestroyWnd();
}

void TlxCustomButton::Notification(TComponent* component, TOperation operation) {
  TButton::Notification(component, operation);
  if (operation != opRemove)
    return;
  // Two separate tests, because one component may serve as both menus.
  if (component == drop_down_menu_)
    drop_down_menu_ = nullptr;
  if (component == popup_menu_)
    popup_menu_ = nullptr;
}

void TlxCustomButton::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  const TSize size = platform_members_.Clamp(width, height);
  TButton::SetBounds(left, top, size.cx, size.cy);
}

void TlxCustomButton::Loaded() {
  TButton::Loaded();
  platform_members_.ParentShowHintSetting().TakeParents();
}

bool TlxCustomButton::HotTrackApplies() {
  return !UsesSystemPaint() && GetPainter()->ButtonHotTrackEnabled() && Enabled();
}

// The rectangle is in client coordinates. The tracker reports back through MouseLeave, which stops
// the tracking and clears hot_.
void TlxCustomButton::StartHot() {
  lxStartMouseTracking(this, TRect(0, 0, Width(), Height()), this);
  hot_ = true;
  Invalidate();
}

// Asks for the real cursor position, for moments when no mouse move has told the button where the
// pointer is: after a capture change and after the menu has closed. A different window lying over
// the button at that point means not hot.
void TlxCustomButton::UpdateHotFromCursor() {
  POINT cursor{};
  GetCursorPos(&cursor);
  const bool hot = HotTrackApplies() && HandleAllocated() && WindowFromPoint(cursor) == WindowHandle();
  if (hot == hot_)
    return;
  hot_ = hot;
  Invalidate();
}

void TlxCustomButton::MouseLeave() {
  if (!IsDesigning(*this)) {
    lxStopMouseTracking(this);
    // Leaving ends a press, except while the menu is open: then the flag stays set, and outside
    // speed-button mode MenuClosed clears it.
    click_in_progress_ = menu_shown_;
    if (hot_) {
      hot_ = false;
      Invalidate();
    }
  }
  TButton::MouseLeave();
}

void TlxCustomButton::LookAndFeelChanged() {
  if (use_system_paint_)
    RecreateWnd();
  else
    Invalidate();
}

bool TlxCustomButton::IsDropDownKey(uint16_t key, TShiftState shift) const {
  return kind_ == lxbkDropDownButton && (key == VK_UP || key == VK_DOWN) &&
         (shift.Contains(ssAlt) || shift.Contains(ssShift));
}

void TlxCustomButton::KeyDown(uint16_t& key, TShiftState shift) {
  // The key is consumed even when the menu is already open. Setting it to 0 keeps the base and its
  // handlers from acting on it as an arrow key.
  if (IsDropDownKey(key, shift)) {
    if (!menu_shown_ && HandleAllocated())
      PostMessageW(WindowHandle(), kLxButtonDropDownMessage, 0, 0);
    key = 0;
  }
  TButton::KeyDown(key, shift);
}

void TlxCustomButton::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (button == mbLeft) {
    const TPoint point(x, y);
    const bool on_drop_down = lxIsButtonDropDownPoint(kind_, ClientRect(), point);
    // A press on the split button's arrow keeps the main part up.
    click_in_progress_ = IsSpeedButtonMode() || (kind_ == lxbkDropDownButton && on_drop_down);
    if (on_drop_down && HandleAllocated())
      PostMessageW(WindowHandle(), kLxButtonDropDownMessage, 0, 0);
    // In speed-button mode this value holds while the press lasts. Otherwise DrawItem replaces it,
    // with false for a press on the split button's arrow and with the window's selected state for
    // other presses.
    pressed_look_ = !lxButtonDropDownRect(kind_, ClientRect()).Contains(point);
    Invalidate();
  }
  TButton::MouseDown(button, shift, x, y);
}

void TlxCustomButton::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  if (!hot_ && !IsDesigning(*this) && HotTrackApplies() && ClientRect().Contains(TPoint(x, y)) &&
      GetCapture() == nullptr)
    StartHot();
  TButton::MouseMove(shift, x, y);
}

void TlxCustomButton::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (button != mbLeft) {
    TButton::MouseUp(button, shift, x, y);
    return;
  }
  // With no menu up, the arrow press ends with the release; with one up, MenuClosed ends it.
  if (IsArrowPress() && !menu_shown_)
    click_in_progress_ = false;
  // Toggled before the base call and Click, so handlers already see the new down state. If the
  // pointer left the button during the press, MouseLeave has cleared the flag and nothing toggles.
  if (click_in_progress_ && group_index_ != 0)
    SetDown(!down_);
  const TAliveToken alive = AliveToken();
  TButton::MouseUp(button, shift, x, y);
  if (!alive.Alive())
    return;
  // The BUTTON window did not see this press, as HandleSpeedButtonMouse kept it, so it reports no
  // click of its own and Click is called here.
  if (IsSpeedButtonMode() && click_in_progress_) {
    Click();
    if (!alive.Alive())
      return;
    // In a group the pressed look is left to SetDown, which keeps it in step with down_.
    if (group_index_ == 0) {
      click_in_progress_ = false;
      pressed_look_ = false;
    }
  }
  Invalidate();
}

void TlxCustomButton::DoContextPopup(TPoint mouse_pos, bool& handled) {
  TButton::DoContextPopup(mouse_pos, handled);
  if (handled || popup_menu_ == nullptr)
    return;
  const TPoint screen = lxContextPopupScreenPoint(*this, mouse_pos);
  handled = ShowPopupMenuAt(popup_menu_, screen.X, screen.Y);
}

// Returns true when the message is used up. Keeping presses from the BUTTON window stops it from
// taking the focus and the capture by itself; a grouped button that may be focused takes the focus
// here instead. Focus and double-click handlers may destroy the button, and true then makes
// WndProc return without touching it.
bool TlxCustomButton::HandleSpeedButtonMouse(TMessage& message) {
  const TMouseMessage mouse(message);
  const TShiftState shift = KeysToShiftState(mouse.Keys());
  switch (message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
      const TAliveToken alive = AliveToken();
      if (can_be_focused_)
        SetFocus();
      if (!alive.Alive())
        return true;
      MouseDown(message.Msg == WM_LBUTTONDOWN ? mbLeft : mbRight, shift, mouse.Pos().X, mouse.Pos().Y);
      return true;
    }
    case WM_LBUTTONDBLCLK: {
      const TAliveToken alive = AliveToken();
      DblClick();
      if (alive.Alive())
        Invalidate();
      return true;
    }
    default:
      return false;
  }
}

void TlxCustomButton::WndProc(TMessage& message) {
  const bool designing = IsDesigning(*this);
  if (!designing && IsSpeedButtonMode()) {
    if (HandleSpeedButtonMouse(message))
      return;
    // The toggle comes before the key goes on to the base, so a click that the key causes already
    // finds the new down state.
    if (message.Msg == WM_KEYUP && TKeyMessage(message).CharCode() == VK_SPACE)
      ToggleDownFromUser();
  }
  switch (message.Msg) {
    case WM_LBUTTONDBLCLK:
      // Outside speed-button mode a double click is a second press.
      message.Msg = WM_LBUTTONDOWN;
      break;
    case BM_SETSTYLE:
      // The style is kept as a flag and not passed on: a window that took it would lose
      // BS_OWNERDRAW, and with it the requests that paint the face.
      if (!UsesSystemPaint()) {
        SetButtonStyle(TSetButtonStyleMessage(message).Type() == BS_DEFPUSHBUTTON);
        message.Result = 0;
        return;
      }
      break;
    case WM_ERASEBKGND:
      // Reports the background as erased, which avoids a flash before the face is painted over it.
      message.Result = 1;
      return;
    case CN_DRAWITEM:
      DrawItem(message);
      return;
    case CN_MEASUREITEM:
      lxAnswerMeasureItem(*this, message);
      return;
    case kLxButtonDropDownMessage:
      OpenDropDownMenu();
      return;
    case kLxButtonMenuClosedMessage:
      MenuClosed();
      return;
    case CM_FOCUSCHANGED: {
      // The active default button: the focused button, or this default one
      // while no button has the focus.
      const TFocusChangedMessage focus(message);
      auto* focused_button = dynamic_cast<TButton*>(focus.Sender());
      SetButtonStyle(focused_button != nullptr ? focused_button == this : Default());
      break;
    }
    case CM_BUTTONPRESSED: {
      const TButtonPressedMessage pressed(message);
      ButtonPressed(pressed.GroupIndex(), static_cast<TlxCustomButton*>(pressed.Button()));
      return;
    }
    case CM_MOUSEENTER:
      if (TMouseEnterLeaveMessage(message).IsFor(this) && !designing && !hot_ && HotTrackApplies() &&
          GetCapture() == nullptr)
        StartHot();
      break;
    case WM_CAPTURECHANGED:
      // StartHot is not reached while some window holds the capture, so the hot state is settled
      // again when the capture changes.
      if (!designing)
        UpdateHotFromCursor();
      break;
    case CM_ENABLEDCHANGED:
      if (!Enabled())
        hot_ = false;
      Invalidate();
      break;
    case CM_FONTCHANGED:
      Invalidate();
      break;
    case CM_WANTSPECIALKEY:
      // The arrow that opens the menu is the button's, not the form's
      // move to the next control.
      if (IsDropDownKey(TKeyMessage(message).CharCode(), KeyboardStateToShiftState())) {
        message.Result = 1;
        return;
      }
      break;
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN:
      if (lxPopupMenuHandlesShortCut(popup_menu_, message)) {
        message.Result = 1;
        return;
      }
      break;
    case WM_CONTEXTMENU:
      if (lxServeButtonContextMenu(*this, message,
                                   [this](TPoint point, bool& handled) { DoContextPopup(point, handled); }))
        return;
      break;
    default:
      break;
  }
  TButton::WndProc(message);
}

void TlxCustomButton::ToggleDownFromUser() {
  if (group_index_ != 0)
    SetDown(!down_);
}

void TlxCustomButton::DrawItem(TMessage& message) {
  TDrawItemMessage draw(message);
  draw.SetResult(1);
  const DRAWITEMSTRUCT* item = draw.Item();
  // The result is already 1 here, so the request counts as answered even when nothing is drawn.
  if (item == nullptr || ComponentState().Contains(csDestroying))
    return;
  TCanvasHandleScope drawing(*control_canvas_, item->hDC);
  // During a press the item's selected bit is not used. An arrow press keeps the main part up, and
  // in speed-button mode the mouse handlers have set the look, since the window did not see the
  // press. At other times the bit decides.
  if (click_in_progress_) {
    if (!IsSpeedButtonMode())
      pressed_look_ = false;
  } else {
    pressed_look_ = (item->itemState & ODS_SELECTED) != 0;
  }
  focused_look_ = (item->itemState & ODS_FOCUS) != 0 || (IsDesigning(*this) && Default());
  // With system paint only the flags above are brought up to date.
  if (UsesSystemPaint())
    return;
  Paint(*canvas_);
}

void TlxCustomButton::Paint(TlxCanvas& canvas) {
  const TlxPainterClass painter = GetPainter();
  const TRect client = ClientRect();
  TRect face = client;
  if (painter == &lxPainter<TlxWinXPLookAndFeelPainter>()) {
    const HTHEME theme = lxOpenThemeHandle(totButton);
    // Where the theme leaves parts of the face see-through, the parent's background has to lie
    // beneath it before the button is painted.
    if (theme != nullptr && lxUxIsThemeBackgroundPartiallyTransparent(theme, kThemePushButtonPart, kThemeNormalState))
      lxDrawParentBackground(this, canvas, face);
  }
  TRect arrow_part;
  if (kind_ == lxbkDropDown) {
    // Must come before CurrentState: this kind looks pressed exactly while its menu is open,
    // whatever DrawItem has set.
    pressed_look_ = menu_shown_;
  } else if (kind_ == lxbkDropDownButton) {
    // The arrow part is computed from the whole face, before the main part is cut back to make
    // room for it.
    arrow_part = lxButtonArrowPart(face);
    face.Right -= kLxButtonMainPartCut;
  }

  const TlxButtonState state = CurrentState();
  canvas.AssignFont(Font());
  TColor color = colors_->Values().FaceColor(state);
  const TColor text_color = colors_->Values().TextColor(state);
  canvas.Font().SetColor(text_color != clDefault ? text_color
                                                 : painter->GetButtonSymbolColor(state, canvas.Font().Color()));
  // Runs after the defaults are in place and before anything uses them, so the handler sees the
  // colours about to be used and its changes reach the face, the caption and the split button's
  // arrow.
  DoGetDrawParams(state, color, canvas.Font());
  painter->PaintButton(canvas, face, "", state, true, color, canvas.Font().Color());

  TPoint offset(0, 0);
  const int32_t shift = painter->GetButtonTextShift();
  // With a text shift of 1 the pressed content moves by (1, 1); in other states it stays put.
  if (state == lxbsPressed && shift != 0)
    offset = TPoint(shift, shift);
  // For a client area of 75 by 25 and a border of 2 this gives (2, 2) to (73, 23); a split button
  // loses kLxButtonMainPartCut more on the right.
  const auto content_of = [&](TlxButtonState content_state) {
    const int32_t border = painter->GetButtonBorderSize(content_state);
    TRect content = client.Inflate(-border, -border);
    if (kind_ == lxbkDropDownButton)
      content.Right -= kLxButtonMainPartCut;
    return content;
  };
  {
    canvas.PushClipRegion();
    // Popped at the end of this block, so the arrow and the focus frame below are not clipped to
    // the content.
    TScopeExit pop_clip([&canvas] { canvas.PopClipRegion(); });
    canvas.IntersectClip(content_of(state));
    if (Action() != nullptr)
      RefreshGlyphFromAction();
    // Layout uses the border of the default state, while the clip uses that of the current one.
    // Glyph and caption therefore keep their place when the border width differs between states.
    glyph_->DrawGlyphAndCaption(canvas, content_of(lxbsDefault), offset, Caption(), layout_, margin_, spacing_, state,
                                0, painter == &lxPainter<TlxWinXPLookAndFeelPainter>(), WordWrap());
  }

  if (kind_ == lxbkDropDownButton) {
    const TlxButtonState arrow_state = lxButtonArrowStateOf(state, menu_shown_, default_flag_);
    painter->PaintButton(canvas, arrow_part, "", arrow_state, true, color, canvas.Font().Color());
    painter->PaintScrollBarArrow(canvas, arrow_part, arrow_state, adDown);
  }
  // For a split button the frame surrounds only the main part, as face has already been narrowed.
  if (CanFocus() && Focused() && !menu_shown_)
    canvas.DrawFocusFrame(painter->GetButtonFocusRect(canvas, face));
}

void TlxCustomButton::OpenDropDownMenu() {
  if (kind_ == lxbkStandard)
    return;
  TPopupMenu* menu = drop_down_menu_;
  const TAliveToken alive = AliveToken();
  // The notification comes first, since it may replace the menu, handle the opening itself or
  // destroy the button. Only the local menu pointer is read before the alive check.
  if (NotifyDropDownMenuPopup(menu) || menu == nullptr || !alive.Alive())
    return;
  // Set and repainted before the popup call, so the button already shows its open state when the
  // menu appears.
  menu_shown_ = true;
  Repaint();
  const TPoint origin = ClientToScreen(TPoint(0, 0));
  const TRect screen_rect(origin.X, origin.Y, origin.X + Width(), origin.Y + Height());
  // The work area is looked up at the corner below the button: for an origin of (100, 200) and a
  // height of 25 that is (100, 225).
  const TRect work_area = lxWorkAreaAtPoint(TPoint(origin.X, origin.Y + Height()));
  const TlxDropDownMenuPlacement placement =
      lxPlaceDropDownMenu(screen_rect, AnchorOf(popup_alignment_), lxCalcPopupMenuHeight(menu), work_area);
  const TPopupAlignment saved_alignment = menu->Alignment();
  const TWeakRef<TPopupMenu> menu_ref(menu);
  // Runs however the popup call ends. A command in the menu may free the menu, the button or both,
  // hence the weak reference and the alive token. The alignment is put back because the menu may
  // be shared. If the window goes while the menu is open, DestroyWnd does the closing.
  TScopeExit restore([this, menu_ref, saved_alignment, alive] {
    if (TPopupMenu* shown = menu_ref.Get())
      shown->SetAlignment(saved_alignment);
    if (alive.Alive() && HandleAllocated())
      PostMessageW(WindowHandle(), kLxButtonMenuClosedMessage, 0, 0);
  });
  menu->SetAlignment(static_cast<TPopupAlignment>(placement.Alignment));
  menu->PopupAt(this, placement.Point.X, placement.Point.Y);
}

void TlxCustomButton::MenuClosed() {
  menu_shown_ = false;
  // Cleared first, so the button becomes hot again only if the cursor is over it now.
  hot_ = false;
  UpdateHotFromCursor();
  // In speed-button mode the flag is left to MouseUp and MouseLeave.
  if (!IsSpeedButtonMode())
    click_in_progress_ = false;
  Repaint();
}

// --- TlxButton ------------------------------------------------------------------------------------

void TlxButton::Publish(TPropertyListBuilder& properties) {
  // The defaults given below repeat the field initialisers, such as -1 for Margin and 4 for
  // Spacing, so the two must be changed together. The enumeration names must follow the order of
  // their values.
  auto p = properties.For<TlxButton>();
  p.Reference<TBasicAction>("Action", &TlxButton::Action, &TlxButton::SetAction);
  lxPublishControlPlatformMembers<TlxButton>(properties);
  p.Boolean("AllowAllUp", &TlxButton::AllowAllUp, &TlxButton::SetAllowAllUp, false);
  p.Boolean("CanBeFocused", &TlxButton::CanBeFocused, &TlxButton::SetCanBeFocused, true);
  // Colors() has no const form, hence the casts. The object is stored only when at least one
  // colour is assigned.
  p.Persistent("Colors", TlxButtonColors::kClass, [](const TlxButton& self) {
     return &const_cast<TlxButton&>(self).Colors();
   }).Stored = [](const TPersistent& self) {
    return const_cast<TlxButton&>(static_cast<const TlxButton&>(self)).Colors().AssignedColors() != 0;
  };
  p.Boolean("Down", &TlxButton::Down, &TlxButton::SetDown, false);
  p.Reference<TPopupMenu>("DropDownMenu", &TlxButton::DropDownMenu, &TlxButton::SetDropDownMenu);
  p.Persistent("Glyph", TBitmap::kClass, &TlxButton::Glyph);
  p.Integer("GroupIndex", &TlxButton::GroupIndex, &TlxButton::SetGroupIndex, 0);
  p.Enumeration("Kind", &TlxButton::Kind, &TlxButton::SetKind, {"lxbkStandard", "lxbkDropDown", "lxbkDropDownButton"},
                std::optional<TlxButtonKind>(lxbkStandard));
  p.Enumeration("Layout", &TlxButton::Layout, &TlxButton::SetLayout,
                {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"},
                std::optional<TButtonLayout>(blGlyphLeft));
  p.Persistent("LookAndFeel", TlxLookAndFeel::kClass,
               [](const TlxButton& self) { return &const_cast<TlxButton&>(self).LookAndFeel(); });
  p.Integer("Margin", &TlxButton::Margin, &TlxButton::SetMargin, -1);
  p.Integer("NumGlyphs", &TlxButton::NumGlyphs, &TlxButton::SetNumGlyphs, 1);
  p.Enumeration("PopupAlignment", &TlxButton::PopupAlignment, &TlxButton::SetPopupAlignment,
                {"paLeft", "paRight", "paCenter"}, std::optional<TPopupAlignment>(paLeft));
  p.Reference<TComponent>("PopupMenu", &TlxButton::PopupMenu, &TlxButton::SetPopupMenu);
  p.Integer("Spacing", &TlxButton::Spacing, &TlxButton::SetSpacing, 4);
  p.Boolean("UseSystemPaint", &TlxButton::UseSystemPaint, &TlxButton::SetUseSystemPaint, false);
  p.Event("OnDropDownMenuPopup", &TlxButton::OnDropDownMenuPopup);
  p.Event("OnGetDrawParams", &TlxButton::OnGetDrawParams);
}
