/*
 * Turns the toolkit's radio button into an owner-drawn one and keeps its drawing in step with
 * mouse, focus, check and enabled changes. Mouse handlers pass through UpdateState to SetState,
 * which invalidates the glyph; Windows then asks for a redraw, and DrawItem lends the supplied
 * device context to the shared canvas and calls Paint. Paint places the glyph in button_rect_
 * before the caption is laid out, and the same rectangle later limits partial repaints. Entering
 * the control also checks it, with clicks held back until the check is done.
 */
#include "editors/kinds/radio/radio_button_win.h"

#include "editors/container/container_routines_win.h"
#include "editors/core/edit_paint_utils_win.h"
#include "editors/kinds/button/button_popup_win.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/canvas_scopes.h"
#include "platform/toolkit/messages.h"
#include "ui/foundation/canvas/draw_helpers_win.h"
#include "ui/foundation/painters/painter_glyphs_win.h"
#include "ui/foundation/system/control_unit_win.h"
#include "ui/foundation/themes/theme_manager_win.h"

namespace {

constexpr TlxCanvasTextFlags kWrappedCaptionFlags = 1697;
constexpr TlxCanvasTextFlags kSingleLineCaptionFlags = 609;

bool IsDesigning(const TComponent& component) { return component.ComponentState().Contains(csDesigning); }

}  // namespace

void TlxRadioButton::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxRadioButton>();
  p.Persistent("LookAndFeel", TlxLookAndFeel::kClass,
               [](const TlxRadioButton& self) { return &const_cast<TlxRadioButton&>(self).LookAndFeel(); });
  p.Boolean("ParentBackground", &TlxRadioButton::ParentBackground, &TlxRadioButton::SetParentBackground, true);
  p.Reference<TComponent>("PopupMenu", &TlxRadioButton::PopupMenu, &TlxRadioButton::SetPopupMenu);
  p.Boolean("Transparent", &TlxRadioButton::Transparent, &TlxRadioButton::SetTransparent, false);
}

TlxRadioButton::TlxRadioButton(TComponent* owner)
    : TRadioButton(owner),
      control_canvas_(std::make_unique<TControlCanvas>()),
      look_and_feel_(std::make_unique<TlxLookAndFeel>(this)) {
  ControlStyle().Include(csDoubleClicks);
  control_canvas_->SetControl(this);
  canvas_ = std::make_unique<TlxCanvas>(*control_canvas_);
  // The handler captures this, so the destructor clears it before the members are destroyed.
  look_and_feel_->OnChanged = [this](TlxLookAndFeel*, TlxLookAndFeelValues) { LookAndFeelChanged(); };
  SetParentBackground(true);
  lxRadioButtonGlyphs();
}

TlxRadioButton::~TlxRadioButton() {
  // Tracking stops first so it cannot call back into a button that is going away. The window is
  // then destroyed while the canvas and look-and-feel still exist, because messages sent during
  // DestroyHandle still arrive in WndProc, which uses them.
  lxStopMouseTracking(this);
  Destroying();
  DestroyHandle();
  control_canvas_->FreeHandle();
  look_and_feel_->OnChanged = nullptr;
}

void TlxRadioButton::SetParentBackground(bool value) {
  if (value)
    ControlStyle().Include(csParentBackground);
  else
    ControlStyle().Exclude(csParentBackground);
  Invalidate();
}

void TlxRadioButton::SetPopupMenu(TComponent* value) { lxAssignPopupMenu(*this, popup_menu_, value); }

void TlxRadioButton::SetTransparent(bool value) {
  if (value == transparent_)
    return;
  transparent_ = value;
  Invalidate();
}

TlxRadioButtonLook TlxRadioButton::Look() {
  TlxRadioButtonLook look;
  look.ControlSize = TSize{Width(), Height()};
  look.CaptionSide = Alignment() == taLeftOfText ? TlxRadioCaptionSide::kLeft : TlxRadioCaptionSide::kRight;
  look.NativeStyle = IsNativeStyle();
  look.Inplace = IsInplace();
  look.WordWrap = WordWrap();
  return look;
}

void TlxRadioButton::AdjustTextRect(TRect& rect, bool native_style) {
  TlxRadioButtonLook look = Look();
  // The caller's flag replaces the button's own IsNativeStyle result, so margins can be asked for
  // in either style.
  look.NativeStyle = native_style;
  lxAdjustRadioTextRect(look, rect);
}

bool TlxRadioButton::ShowPopupMenuAt(TComponent* popup_menu, int32_t x, int32_t y) {
  return lxShowPopupMenu(this, popup_menu, x, y);
}

void TlxRadioButton::DrawBackground() {
  if (!HasTransparentBackground())
    lxFillRectWithColor(*canvas_, ClientRect(), Color());
}

bool TlxRadioButton::UsesParentBackground() {
  // Requiring transparent_ to be false keeps this case and IsTransparent from both holding, so
  // Paint has one source for what shows behind the button.
  return IsNativeStyle() && ParentBackground() && !IsInplace() && !transparent_;
}

bool TlxRadioButton::IsNativeStyle() { return look_and_feel_->NativeStyle() && lxThemeAvailableFor(totButton); }

TColor TlxRadioButton::GetTextColor() {
  const TColor font_color = Font().Color();
  // Only the stock clWindowText colour lets the painter choose; a font colour set to something
  // else is kept while the button is enabled. When disabled it turns gray, except for a control
  // serving as a container's inner control, which keeps the font colour.
  if (font_color == clWindowText) {
    const TColor painter_color = look_and_feel_->PainterFor(totButton)->GetDefaultEditorTextColor(!Enabled());
    if (painter_color != clDefault)
      return painter_color;
  }
  if (Enabled() || Supports<IlxContainerInnerControl>(static_cast<TObject*>(this)) != nullptr)
    return font_color;
  return clGrayText;
}

void TlxRadioButton::DrawCaption(TlxCanvas& canvas, bool native_style) {
  canvas.AssignFont(Font());
  canvas.Font().SetColor(GetTextColor());
  TlxRadioButtonLook look = Look();
  look.NativeStyle = native_style;
  // Depends on button_rect_ from PaintGlyph, which Paint calls before this method.
  const TRect text_rect = lxRadioTextRect(look, button_rect_);
  const TlxCanvasTextFlags flags = WordWrap() ? kWrappedCaptionFlags : kSingleLineCaptionFlags;
  canvas.Brush().SetStyle(bsClear);
  const TlxPainterClass painter = look_and_feel_->PainterFor(totButton);
  // The caption is drawn as disabled only if all four tests fail: the painter has no disabled text
  // colour of its own, the button is not an inner control, the style is not native and the control
  // is disabled.
  const bool draw_enabled = painter->GetDefaultEditorTextColor(true) != clDefault ||
                            Supports<IlxContainerInnerControl>(static_cast<TObject*>(this)) != nullptr ||
                            native_style || Enabled();
  const std::string caption = Caption();
  canvas.DrawTextInRect(caption, text_rect, flags, draw_enabled);
  canvas.Brush().SetStyle(bsSolid);
  if (!Focused() || caption.empty())
    return;
  TRect extent = text_rect;
  // Measuring with the flags used for drawing makes the frame follow the lines as they were laid
  // out.
  canvas.CalcTextRect(caption, extent, flags);
  const TRect focus = lxRadioFocusRect(look, extent, button_rect_);
  canvas.SetBrushColor(Color());
  canvas.DrawFocusFrame(focus);
}

// With focus_only set, the background steps are skipped, but the glyph and caption are still drawn
// in full.
void TlxRadioButton::Paint(bool focus_only) {
  TlxCanvas& canvas = *canvas_;
  const TRect client = ClientRect();
  const bool native = IsNativeStyle();
  if (!focus_only) {
    if (IsTransparent())
      lxPaintParentImage(this, canvas, client, false);
    else if (UsesParentBackground())
      lxDrawParentBackground(this, canvas, client);
    // A native background goes down before the glyph. The other styles fill it further below, once
    // the glyph's rectangle is cut out of the clip region, so the fill cannot cover the glyph.
    if (native)
      DrawBackground();
  }
  const TlxPainterClass painter = look_and_feel_->PainterFor(totButton);
  // A skin's glyph keeps its own see-through parts over a transparent
  // background; the other painters take the default colour for that.
  const TColor transparent = lxGetSkinPainter(look_and_feel_.get()) != nullptr ? clNone : clDefault;
  // Must come before ExcludeFromClip, which needs the rectangle that PaintGlyph has just stored.
  PaintGlyph(canvas, painter, HasTransparentBackground() ? transparent : Color());
  canvas.PushClipRegion();
  TScopeExit pop_clip([&canvas] { canvas.PopClipRegion(); });
  canvas.ExcludeFromClip(button_rect_);
  if (!focus_only && !native)
    DrawBackground();
  DrawCaption(canvas, native);
}

void TlxRadioButton::PaintGlyph(TlxCanvas& canvas, TlxPainterClass painter, TColor background) {
  // Recomputed on every paint, so changes of size, alignment or painter take effect here. Until
  // the first paint the rectangle still has its initial value.
  button_rect_ = lxRadioButtonRect(Look(), painter->GetRadioButtonSize());
  painter->PaintRadioButton(canvas, button_rect_.Left, button_rect_.Top, lxRadioButtonPainterState(state_), Checked(),
                            Focused(), background, IsDesigning(*this));
}

void TlxRadioButton::UpdateState(int32_t button_code, TShiftState shift, const TPoint& point) {
  (void)button_code;
  TlxRadioMouse mouse;
  mouse.Enabled = Enabled();
  mouse.Designing = IsDesigning(*this);
  // The capture is read from Windows at the moment of the call, so pressed depends on who holds
  // the mouse now and not on a remembered button press.
  mouse.HasCapture = HandleAllocated() && GetCapture() == WindowHandle();
  mouse.ShiftEmpty = shift.Empty();
  mouse.Point = point;
  SetState(lxRadioButtonStateOf(mouse, TSize{Width(), Height()}));
}

void TlxRadioButton::SetState(TlxRadioButtonState state) {
  if (state == state_)
    return;
  state_ = state;
  if (HandleAllocated()) {
    // State shows only in the glyph, so just its rectangle, with a one pixel border, is redrawn
    // and the caption does not flicker.
    const RECT rect = button_rect_.Inflate(1, 1);
    InvalidateRect(WindowHandle(), &rect, FALSE);
  }
}

void TlxRadioButton::UpdateStateFromCursor() {
  if (!HandleAllocated())
    return;
  POINT cursor{};
  GetCursorPos(&cursor);
  UpdateState(0, KeyboardStateToShiftState(), ScreenToClient(TPoint(cursor.x, cursor.y)));
}

bool TlxRadioButton::Focused() const { return !IsDesigning(*this) && TRadioButton::Focused(); }

void TlxRadioButton::Invalidate() {
  if (!HandleAllocated())
    return;
  InvalidateRect(WindowHandle(), nullptr, FALSE);
}

void TlxRadioButton::MouseLeave() {
  // The point (-1, -1) lies outside every client rectangle, so an enabled button becomes normal,
  // or stays hot while it still has the capture.
  UpdateState(0, TShiftState{}, TPoint(-1, -1));
  lxStopMouseTracking(this);
  TRadioButton::MouseLeave();
}

void TlxRadioButton::CreateParams(TCreateParams& params) {
  TRadioButton::CreateParams(params);
  // The button type is a number inside the masked bits, not a set of independent flags, so the old
  // type must be cleared first. BS_RADIOBUTTON (4) merged with BS_OWNERDRAW (11) would give 15, a
  // different type.
  params.Style = (params.Style & ~static_cast<DWORD>(BS_TYPEMASK)) | BS_OWNERDRAW;
}

void TlxRadioButton::CreateWnd() {
  TRadioButton::CreateWnd();
  // The mouse may already rest over a newly created window, with no move message to say so.
  UpdateStateFromCursor();
}

void TlxRadioButton::Notification(TComponent* component, TOperation operation) {
  TRadioButton::Notification(component, operation);
  // Drops the pointer when the menu is removed, so later shortcuts and context menus do not use a
  // dead component.
  if (operation == opRemove && component == popup_menu_)
    popup_menu_ = nullptr;
}

void TlxRadioButton::DoEnter() {
  TRadioButton::DoEnter();
  if (Checked() || suppress_clicks_)
    return;
  {
    // The scope must close before the Click below, which would otherwise return at once. Clicks
    // raised inside SetChecked are dropped, leaving that single explicit one.
    TStateScope suppressing(suppress_clicks_, true);
    SetChecked(true);
  }
  if (!ComponentState().Contains(csLoading))
    Click();
}

void TlxRadioButton::Click() {
  if (suppress_clicks_)
    return;
  TRadioButton::Click();
}

void TlxRadioButton::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TRadioButton::MouseDown(button, shift, x, y);
  UpdateState(lxMouseButtonToCode(button), shift, TPoint(x, y));
}

void TlxRadioButton::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TRadioButton::MouseMove(shift, x, y);
  UpdateState(0, shift, TPoint(x, y));
  // Tracking is what later brings the call to MouseLeave that resets the hot state.
  lxStartMouseTracking(this, ClientRect(), this);
}

void TlxRadioButton::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TRadioButton::MouseUp(button, shift, x, y);
  UpdateState(lxMouseButtonToCode(button), shift, TPoint(x, y));
}

void TlxRadioButton::MouseEnter() {
  TRadioButton::MouseEnter();
  UpdateStateFromCursor();
  lxStartMouseTracking(this, ClientRect(), this);
}

void TlxRadioButton::DoContextPopup(TPoint mouse_pos, bool& handled) {
  TRadioButton::DoContextPopup(mouse_pos, handled);
  if (handled)
    return;
  const TPoint screen = lxContextPopupScreenPoint(*this, mouse_pos);
  handled = ShowPopupMenuAt(popup_menu_, screen.X, screen.Y);
}

void TlxRadioButton::DrawItem(TMessage& message) {
  TDrawItemMessage draw(message);
  // Answered before the early return, so the message counts as handled even when nothing is
  // painted.
  draw.SetResult(1);
  const DRAWITEMSTRUCT* item = draw.Item();
  if (item == nullptr || ComponentState().Contains(csDestroying))
    return;
  TCanvasHandleScope drawing(*control_canvas_, item->hDC);
  // This is an equality test: ODA_FOCUS combined with another action, such as ODA_SELECT, leads to
  // a full paint.
  Paint(item->itemAction == ODA_FOCUS);
}

void TlxRadioButton::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_CONTEXTMENU:
      if (message.Result != 0)
        return;  // already answered
      if (lxServeButtonContextMenu(*this, message,
                                   [this](TPoint point, bool& handled) { DoContextPopup(point, handled); }))
        return;
      break;
    case WM_ERASEBKGND:
      // Reports the background as erased, since Paint supplies it; erasing here as well would
      // flicker.
      message.Result = 1;
      return;
    case WM_WINDOWPOSCHANGED:
      TRadioButton::WndProc(message);
      // A see-through button shows what lies behind it, so its old pixels are wrong after a move.
      if (!ComponentState().Contains(csDestroying) && HasTransparentBackground())
        Invalidate();
      return;
    case BM_SETCHECK:
      TRadioButton::WndProc(message);
      if (HandleAllocated()) {
        const RECT rect = button_rect_;
        InvalidateRect(WindowHandle(), &rect, FALSE);
      }
      return;
    case CM_SYSCOLORCHANGE:
      TRadioButton::WndProc(message);
      Invalidate();
      return;
    case CM_ENABLEDCHANGED:
      TRadioButton::WndProc(message);
      // Enabling under a resting mouse should show hot straight away. The full Invalidate is
      // needed too, because the caption's colour also depends on Enabled.
      UpdateStateFromCursor();
      Invalidate();
      return;
    case CN_DRAWITEM:
      DrawItem(message);
      return;
    case CN_MEASUREITEM:
      lxAnswerMeasureItem(*this, message);
      return;
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN:
      if (lxPopupMenuHandlesShortCut(popup_menu_, message)) {
        // A key used as a menu shortcut stops here and does not reach the base class.
        message.Result = 1;
        return;
      }
      break;
    default:
      break;
  }
  TRadioButton::WndProc(message);
}
