/*
 * Runs the window side of a tab control: it turns mouse, wheel, keyboard and system messages into
 * calls on the tab model it derives from, and leaves drawing and the hit testing of buttons to a
 * replaceable painter. ApplyStyle chooses that painter, and a new painter, new images, a resize or
 * a font change all end in RecalculateLayout. A press, move and release of the mouse share the
 * pressed button, the pressed tab and the hot items, so each handler relies on the state the one
 * before it left. painter_ can be null, so the code that paints or hit tests checks it first.
 */
#include "tabs/tab_control_win.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/filer.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/buttons.h"
#include "platform/toolkit/messages.h"
#include "tabs/pc_go_dialog_win.h"
#include "tabs/pc_image_list_win.h"
#include "tabs/pc_painters_factory.h"
#include "tabs/tab.h"
#include "tabs/tabs.h"
#include "tabs/visible_tab_list.h"
#include "ui/foundation/system/lx_timer_win.h"

namespace {

// A held arrow scrolls once at the press, then after about 300, 450, 600 and so on. A click
// shorter than the first delay therefore scrolls a single step.
constexpr uint32_t kArrowFirstDelay = 300;
constexpr uint32_t kArrowRepeatDelay = 150;

}  // namespace

// Half of a surrogate pair is no character by itself, so it is refused before IsAccel sees it.
// U+1F600 arrives as 0xD83D and 0xDE00, and neither half matches a caption.
bool lxPCCaptionHasAccelerator(std::string_view caption, char16_t character) {
  const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
  return !surrogate && IsAccel(character, caption);
}

TlxCustomTabControl::TlxCustomTabControl(TComponent* owner) : TlxControl(owner) {
  SetBounds(Left(), Top(), 289, 193);
  ControlStyle() =
      TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks, csParentBackground};
  SetTabStop(true);
  // Tabs and their page take the colour of what they sit on.
  SetParentColor(true);
  SetControlSize(289, 193);
  // The image list has to exist before ApplyStyle below, because that call runs a layout, and a
  // layout can come back to the list for image counts, sizes and rotation.
  image_list_ = std::make_unique<TlxPCImageList>(this);
  image_list_->OnChange = [this] { ImagesChanged(); };
  // The painter is looked up at each call, so a change of painter needs no new callback. The null
  // check matters because no painter has been made yet at this point.
  image_list_->IsNativeLook = [this] { return painter_ != nullptr && painter_->UsesNativeLook(); };
  ApplyStyle(0);
  if (!IsDesignTime()) {
    go_dialog_ = new TlxPCGoDialog(this);
    go_dialog_->SetSubComponent(true);
    go_dialog_->OnItemChosen = [this](int32_t tab_index) { GoDialogClosed(tab_index); };
  }
}

TlxCustomTabControl::~TlxCustomTabControl() {
  StopArrowTimer();
  // The callback goes first, so that dropping the base images does not start a layout in a control
  // that is being torn down.
  image_list_->OnChange = nullptr;
  image_list_->SetBaseImages(nullptr);
  // The tabs call back into the control while they go: before the window.
  DestroyTabs();
  // Detaches the painter from the model while it still exists; painter_ itself is released only
  // after this body ends.
  SetLayoutPainter(nullptr);
}

// Starts from the control's font and takes the colour from the painter, which knows tabs by
// visible index only. A hidden tab has a negative index and gets clBtnText. OnDrawTabEx runs last,
// so its changes to the font win.
void TlxCustomTabControl::PrepareTabFont(TlxTab& tab, TlxCanvas& canvas) {
  canvas.AssignFont(Font());
  const int32_t visible_index = tab.VisibleIndex();
  canvas.Font().SetColor(painter_ != nullptr && visible_index >= 0 ? painter_->GetTabTextColor(visible_index)
                                                                   : clBtnText);
  if (OnDrawTabEx)
    OnDrawTabEx(this, &tab, canvas.Font());
}

TCustomImageList* TlxCustomTabControl::Images() const { return image_list_->BaseImages(); }

void TlxCustomTabControl::SetImages(TCustomImageList* images) { image_list_->SetBaseImages(images); }

void TlxCustomTabControl::ImagesChanged() {
  if (IsDestroying())
    return;
  RecalculateLayout();
}

int32_t TlxCustomTabControl::ImagesCount() const { return image_list_->Count(); }

TSize TlxCustomTabControl::ImagesSize() const { return image_list_->GetImageSize(); }

void TlxCustomTabControl::ImagesRotationChanged() {
  if (image_list_->Count() == 0)
    return;
  // Images turn only with vertical captions, and even then stay upright under a native-looking
  // painter.
  const bool horizontal = !IsTabTextVertical() || (painter_ != nullptr && painter_->UsesNativeLook());
  const int32_t rotation = horizontal ? 0 : CaptionDirection();
  // This exit also ends the extra layout pass: the second pass finds the angle already set and
  // does not ask for a third.
  if (rotation == image_list_->ImageRotationAngle())
    return;
  // The running layout measured the images unturned: lay out once more
  // when it ends.
  auto on_change = std::move(image_list_->OnChange);
  // OnChange is empty during this call. Otherwise the new angle would reach ImagesChanged and
  // start a layout inside the one that is running.
  image_list_->SetImageRotationAngle(rotation);
  image_list_->OnChange = std::move(on_change);
  relayout_for_rotation_ = true;
}

// Runs the model's layout and, if the images were turned during it, runs it once more with the new
// image size. A nested call leaves the flag alone, so the outermost call does the second pass. The
// flag is cleared before that pass, which limits each call to one repeat.
void TlxCustomTabControl::RecalculateLayout() {
  TlxTabControlModel::RecalculateLayout();
  if (!relayout_for_rotation_ || IsLayoutRunning())
    return;
  relayout_for_rotation_ = false;
  TlxTabControlModel::RecalculateLayout();
}

// When the image list in use is being removed, the reference to it is dropped here, so that later
// layouts do not measure a list that is gone.
void TlxCustomTabControl::Notification(TComponent* component, TOperation operation) {
  TlxControl::Notification(component, operation);
  if (operation == opRemove && component == Images())
    SetImages(nullptr);
}

bool TlxCustomTabControl::IsDestroying() const { return TlxTabControlModel::IsDestroying() || DestroyingWithOwner(); }

bool TlxCustomTabControl::CanFocus() const { return focusable_ && TlxControl::CanFocus(); }

void TlxCustomTabControl::SetFocusable(bool value) {
  if (value == focusable_)
    return;
  focusable_ = value;
  SetTabStop(value);
}

TlxPCLookAndFeelInfo TlxCustomTabControl::LookAndFeelInfo() {
  TlxPCLookAndFeelInfo info;
  TlxLookAndFeel& look_and_feel = LookAndFeel();
  info.NativeStyle = look_and_feel.NativeStyle();
  info.TabPainterStyle = look_and_feel.PainterForTypes(lxThemedObjectTypes({totTab}))->GetLookAndFeelStyle();
  return info;
}

// Zero means that the painter follows the look and feel, and it is applied again even if it is
// already set. Any other value is taken only if the factory knows a painter for it; an unknown one
// leaves both the style and the painter as they were.
void TlxCustomTabControl::SetStyle(TlxPCStyleID value) {
  if (value == 0) {
    style_ = 0;
    ApplyStyle(0);
    return;
  }
  if (value == style_)
    return;
  TlxPCPaintersFactory* factory = lxPCPaintersFactoryInstance();
  if (factory == nullptr || factory->FindPainterClass(value) == nullptr)
    return;
  ApplyStyle(value);
  style_ = value;
}

void TlxCustomTabControl::ApplyStyle(int32_t style_id) {
  TlxPCPaintersFactory* factory = lxPCPaintersFactoryInstance();
  if (factory == nullptr)
    return;
  // Zero is resolved in two steps: first the style that matches the look and feel, then the
  // factory's default when the answer is -1.
  if (style_id == 0) {
    const TlxPCLookAndFeelInfo info = LookAndFeelInfo();
    style_id = factory->GetStyleIDForLookAndFeel(info);
    if (style_id == -1)
      style_id = factory->GetDefaultStyleID(info);
  }
  // An unknown style, or one that leads to the painter class already in use, ends here without a
  // layout or a repaint.
  const TlxPCPainterClass painter_class = factory->FindPainterClass(style_id);
  if (painter_class == nullptr || (painter_ != nullptr && painter_->PainterClass() == painter_class))
    return;
  std::unique_ptr<IlxPCLayoutPainter> created = factory->GetPainterInstance(painter_class, *this);
  // The model lets go of the old painter before reset destroys it, and gets the new one
  // afterwards, so it holds no pointer to a dead painter in between.
  SetLayoutPainter(nullptr);
  painter_.reset(static_cast<TlxPCCustomPainter*>(created.release()));
  SetLayoutPainter(painter_.get());
  // Rotation is switched off when the new painter cannot draw rotated tabs. Going back to the
  // earlier style does not switch it on again.
  if (Rotate() && !painter_class->CanRotateTabs())
    SetRotate(false);
  Tabs().FreeVerticalCaptionBitmaps();
  RecalculateLayout();
  InvalidateWithChildren();
}

// A style chosen explicitly keeps its painter. The layout and repaint below are needed for style
// zero too, because ApplyStyle returns early when the painter class stays the same.
void TlxCustomTabControl::LookAndFeelChanged(TlxLookAndFeel* /*sender*/, TlxLookAndFeelValues /*changed_values*/) {
  if (style_ == 0)
    ApplyStyle(0);
  RecalculateLayout();
  InvalidateWithChildren();
}

// Does nothing before the window exists; CreateWnd calls it again once there is a handle.
void TlxCustomTabControl::RealignChildren() {
  if (HandleAllocated())
    Realign();
}

void TlxCustomTabControl::RepaintControl() { Invalidate(); }

// Gives child controls the page area as their client area. While loading, the rectangle read from
// the description stands in for it, clamped to the current size; without one, or without a
// painter, the whole control is used.
void TlxCustomTabControl::AdjustClientRect(TRect& rect) {
  if (IsLoading() || !HasPainter()) {
    rect = Bounds(0, 0, Width(), Height());
    if (IsLoading() && stored_client_rect_loaded_)
      rect = lxPCClampStoredClientRect(stored_client_rect_, {Width(), Height()});
    return;
  }
  rect = PageAreaRect();
}

void TlxCustomTabControl::DefineProperties(TFiler& filer) {
  TlxControl::DefineProperties(filer);
  const auto* ancestor = dynamic_cast<const TlxCustomTabControl*>(filer.Ancestor());
  const TRect area = HasPainter() ? PageAreaRect() : Bounds(0, 0, Width(), Height());
  struct TSide {
    const char* Name;
    int32_t TRect::*Field;
    bool AlwaysStored;
  };
  static constexpr TSide kSides[] = {{"ClientRectLeft", &TRect::Left, false},
                                     {"ClientRectTop", &TRect::Top, true},
                                     {"ClientRectRight", &TRect::Right, true},
                                     {"ClientRectBottom", &TRect::Bottom, false}};
  for (const TSide& side : kSides) {
    const int32_t value = area.*side.Field;
    bool has_data = side.AlwaysStored || value != 0;
    // With an ancestor, only the sides that differ are written, whatever AlwaysStored says. For an
    // area of {4, 26, 285, 189} and an ancestor area of {4, 26, 200, 189}, only ClientRectRight is
    // stored. Without an ancestor, top and right are written even when zero, left and bottom only
    // when not zero.
    if (ancestor != nullptr) {
      const TRect ancestor_area =
          ancestor->HasPainter() ? const_cast<TlxCustomTabControl*>(ancestor)->PageAreaRect() : TRect();
      has_data = value != ancestor_area.*side.Field;
    }
    // Reading the top side sets stored_client_rect_loaded_, without which AdjustClientRect ignores
    // the stored rectangle.
    const bool marks_loaded = side.Field == &TRect::Top;
    // The reader writes straight into stored_client_rect_, while the writer holds a copy of the
    // value taken now and does not measure the page area again.
    filer.DefineProperty(
        side.Name,
        [this, field = side.Field, marks_loaded](TReader& reader) {
          stored_client_rect_.*field = lxPCClampStoredInteger(reader.ReadInteger());
          if (marks_loaded)
            stored_client_rect_loaded_ = true;
        },
        [value](TWriter& writer) { writer.WriteInteger(value); }, has_data);
  }
}

void TlxCustomTabControl::ChangeScale(int32_t multiplier, int32_t divider) {
  TlxControl::ChangeScale(multiplier, divider);
  if (divider == 0)
    return;
  auto scale = [&](int32_t value) {
    // The product is formed in 64 bits, so a large coordinate cannot overflow before the division.
    // The division drops the fraction: 193 scaled by 144/96 is 27792/96, which gives 289.
    return lxPCClampStoredInteger(static_cast<int64_t>(value) * multiplier / divider);
  };
  stored_client_rect_ = {scale(stored_client_rect_.Left), scale(stored_client_rect_.Top),
                         scale(stored_client_rect_.Right), scale(stored_client_rect_.Bottom)};
}

void TlxCustomTabControl::CreateWnd() {
  TlxControl::CreateWnd();
  RecalculateLayout();
  RealignChildren();
}

void TlxCustomTabControl::Resize() {
  TlxControl::Resize();
  RecalculateLayout();
  // The full redraw, children included, happens only if the option is set and the painter asks for
  // it, since it costs more than the repaint a resize brings anyway.
  if (HandleAllocated() && painter_ != nullptr && lxPCHasOption(Options(), pcoRedrawOnResize) &&
      painter_->NeedRedrawOnResize())
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TlxCustomTabControl::Loaded() {
  TlxControl::Loaded();
  RecalculateLayout();
  const int32_t stored = TabIndex();
  if (stored == -1)
    return;
  // Choosing the stored tab clears every selection; the description's
  // selections come back after it, as the painter allows them.
  std::vector<TlxTab*> selected;
  for (int32_t i = 0; i < Tabs().Count(); ++i) {
    if (Tabs().GetTab(i)->Selected())
      selected.push_back(Tabs().GetTab(i));
  }
  // Resets the index to none, so that SetTabIndex below moves from -1 to the stored tab instead of
  // being handed the index it already holds.
  StoreTabIndex(-1);
  // Restoring a stored state is no change made by the user, so change events stay locked until the
  // function is left, which covers the selections below as well.
  LockChangeEvents(true);
  TScopeExit unlock([this] { LockChangeEvents(false); });
  SetTabIndex(stored);
  for (TlxTab* tab : selected)
    tab->SetSelected(true);
}

void TlxCustomTabControl::Paint() {
  if (painter_ == nullptr)
    return;
  TlxCanvas& canvas = Canvas();
  // Clipping done by the painter is undone when the scope is left, so it does not leak into later
  // drawing on the same canvas.
  canvas.PushClipRegion();
  TScopeExit restore([&] { canvas.PopClipRegion(); });
  painter_->Paint(canvas);
}

void TlxCustomTabControl::CMFontChanged(TMessage& message) {
  TlxControl::CMFontChanged(message);
  RecalculateLayout();
}

void TlxCustomTabControl::CMEnabledChanged(TMessage& message) {
  TlxControl::CMEnabledChanged(message);
  Invalidate();
}

void TlxCustomTabControl::CMSysColorChange(TMessage& message) {
  TlxControl::CMSysColorChange(message);
  // The tab faces are drawn in system colours.
  Invalidate();
}

void TlxCustomTabControl::FocusChanged() {
  TlxControl::FocusChanged();
  // Only the main tab is reported as changed by focus, and only if it is displayed. The index is
  // -1 when there is no visible main tab.
  const int32_t main = MainVisibleIndex();
  if (main != -1 && Tabs().GetVisibleTab(main)->IsDisplayed())
    Tabs().Changed(main, tckFocus);
}

// ---- Mouse ----------------------------------------------------------------

void TlxCustomTabControl::PressButton(TlxPCNavigatorButton button) {
  const TlxPCNavigatorButtonState old = NavigatorButtonState(button);
  SetPressedButton(button);
  SetNavigatorButtonState(button, nbsPressed);
  (void)old;
  // Only the two arrows act on the press and repeat. The other buttons wait for MouseUp.
  if (button != nbTopLeft && button != nbBottomRight)
    return;
  // Scrolling can end with the control destroyed or the button released. In either case the timer
  // must not start, or it would tick with no button held.
  TAliveToken alive = AliveToken();
  ScrollByButton(button);
  if (!alive.Alive() || PressedButton() != button)
    return;
  arrow_timer_.Start(kArrowFirstDelay, [this] { ArrowTimerTick(); });
}

void TlxCustomTabControl::ArrowTimerTick() {
  arrow_timer_.SetInterval(kArrowRepeatDelay);
  const int32_t pressed = PressedButton();
  if (pressed == nbTopLeft || pressed == nbBottomRight)
    ScrollByButton(static_cast<TlxPCNavigatorButton>(pressed));
  // The pressed button is read again because the scroll above may have released it; with none
  // left, the repeat ends.
  if (PressedButton() == -1)
    StopArrowTimer();
}

void TlxCustomTabControl::StopArrowTimer() { arrow_timer_.Stop(); }

// Gives up a press without carrying out the button's action. The state goes back to normal only
// from pressed, so a button that was disabled in the meantime stays disabled.
void TlxCustomTabControl::ReleasePressedButton() {
  const int32_t pressed = PressedButton();
  if (pressed == -1)
    return;
  StopArrowTimer();
  SetPressedButton(-1);
  if (NavigatorButtonState(static_cast<TlxPCNavigatorButton>(pressed)) == nbsPressed)
    SetNavigatorButtonState(static_cast<TlxPCNavigatorButton>(pressed), nbsNormal);
}

void TlxCustomTabControl::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  // Handlers run by the base class may destroy the control, so no member is touched until the
  // token has been checked.
  TAliveToken alive = AliveToken();
  TlxControl::MouseDown(button, shift, x, y);
  if (!alive.Alive() || painter_ == nullptr || HideTabs())
    return;
  // At design time every mouse button goes through; at run time only the left one does.
  if (!IsDesignTime() && button != mbLeft)
    return;
  // Passing the left button as down turns a hot navigator button back to normal before its state
  // is read for the press.
  RefreshHotTrackAt({x, y}, true);
  TlxPCNavigatorButton navigator = nbTopLeft;
  if (painter_->GetButtonAt(x, y, navigator)) {
    const TlxPCNavigatorButtonState state = NavigatorButtonState(navigator);
    // A click on a disabled or already pressed button ends here and does not fall through to a tab
    // at the same point.
    if (state == nbsPressed || state == nbsDisabled)
      return;
    PressButton(navigator);
    return;
  }
  const int32_t visible_index = GetVisibleTabIndexAt(x, y);
  if (visible_index == -1)
    return;
  TlxTab* tab = Tabs().GetVisibleTab(visible_index);
  if (!IsDesignTime() && !tab->IsEnabledForUse())
    return;
  // Button-like tabs are only marked as pressed here, and MouseUp selects them if the release is
  // over the same tab. Other tabs are selected at once. Ctrl is passed on in both cases.
  if (painter_->IsTabButtonLike() && !IsDesignTime()) {
    SetPressedVisibleIndex(visible_index);
    Tabs().Changed(visible_index, tckPressed);
    return;
  }
  SelectVisibleTab(visible_index, shift.Contains(ssCtrl));
}

// At design time the control claims the two arrows and every visible tab but the main one, where a
// click would bring up nothing new.
bool TlxCustomTabControl::IsDesignHitTestPoint(int32_t x, int32_t y, TShiftState shift) {
  if (TlxControl::IsDesignHitTestPoint(x, y, shift))
    return true;
  if (painter_ == nullptr || HideTabs())
    return false;
  TlxPCNavigatorButton navigator = nbTopLeft;
  if (painter_->GetButtonAt(x, y, navigator))
    return navigator == nbTopLeft || navigator == nbBottomRight;
  const int32_t visible_index = GetVisibleTabIndexAt(x, y);
  return visible_index != -1 && visible_index != MainVisibleIndex();
}

void TlxCustomTabControl::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TlxControl::MouseMove(shift, x, y);
  if (painter_ == nullptr || HideTabs() || go_dialog_showing_)
    return;
  const int32_t pressed = PressedButton();
  if (pressed != -1) {
    TlxPCNavigatorButton under = nbTopLeft;
    // Leaving a pressed button cancels it and stops the arrow timer. Moving back over it with the
    // mouse still down does not press it again.
    if (!painter_->GetButtonAt(x, y, under) || under != pressed)
      ReleasePressedButton();
  }
  const int32_t pressed_tab = PressedVisibleIndex();
  if (pressed_tab != -1 && GetVisibleTabIndexAt(x, y) != pressed_tab) {
    // The index is cleared before the change is reported, so that whoever handles the report finds
    // the tab no longer pressed.
    SetPressedVisibleIndex(-1);
    Tabs().Changed(pressed_tab, tckPressed);
  }
  RefreshHotTrackAt({x, y}, shift.Contains(ssLeft));
}

void TlxCustomTabControl::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TAliveToken alive = AliveToken();
  TlxControl::MouseUp(button, shift, x, y);
  if (!alive.Alive() || button != mbLeft || painter_ == nullptr || HideTabs() || go_dialog_showing_)
    return;
  TlxPCNavigatorButton navigator = nbTopLeft;
  if (painter_->GetButtonAt(x, y, navigator)) {
    StopArrowTimer();
    if (NavigatorButtonState(navigator) == nbsDisabled)
      return;
    // False when the press began elsewhere or was cancelled by moving off the button; the release
    // then closes nothing and opens no menu.
    const bool was_pressed = PressedButton() == navigator;
    if (!IsDesignTime() && navigator == nbGoDialog && was_pressed) {
      // The button is reset when the menu closes.
      go_dialog_showing_ = true;
      ShowGoDialog();
      return;
    }
    const bool close_click = !IsDesignTime() && navigator == nbClose && was_pressed;
    if (was_pressed)
      SetPressedButton(-1);
    SetNavigatorButtonState(navigator, nbsNormal);
    RefreshHotTrackAt({x, y}, false);
    // The button is already back to normal when OnCanClose is asked, so a refusal needs no
    // clean-up. The handler may also destroy the control, hence the check before closing.
    if (close_click && DoCanClose() && alive.Alive())
      CloseActiveTab();
    return;
  }
  const int32_t visible_index = GetVisibleTabIndexAt(x, y);
  // A button-like tab is selected only if it is still the pressed one and still enabled, as its
  // state may have changed since the press.
  if (visible_index != -1 && painter_->IsTabButtonLike() && !IsDesignTime() && visible_index == PressedVisibleIndex() &&
      Tabs().GetVisibleTab(visible_index)->IsEnabledForUse()) {
    SetPressedVisibleIndex(-1);
    Tabs().Changed(visible_index, tckPressed);
    SelectVisibleTab(visible_index, shift.Contains(ssCtrl));
    if (!alive.Alive())
      return;
  }
  RefreshHotTrackAt({x, y}, false);
}

void TlxCustomTabControl::DoMouseLeave(TControl* control) {
  TlxControl::DoMouseLeave(control);
  // A point far outside the control hits no button and no tab, so whatever was hot is cleared.
  RefreshHotTrackAt({-1000000, -1000000}, false);
}

bool TlxCustomTabControl::DoMouseWheel(TShiftState shift, int32_t wheel_delta, TPoint mouse_pos) {
  const int32_t first = FirstDisplayedTab();
  if (!MultiLine() && first != -1 && first < VisibleTabs().Count()) {
    const TPoint client = ScreenToClient(mouse_pos);
    const TRect tab = Tabs().GetVisibleTab(first)->DisplayRect();
    // Only the axis across the row is tested, against the first displayed tab. With tabs along the
    // X axis and that tab from 2 to 24, a pointer at Y 10 scrolls at any X, and one at Y 24 goes
    // to the base class.
    const bool across = lxPCIsRowAxisX(TabPosition()) ? client.Y >= tab.Top && client.Y < tab.Bottom
                                                      : client.X >= tab.Left && client.X < tab.Right;
    if (across) {
      // Each wheel message scrolls one step, whatever its size: a delta of -240 moves by 1, just
      // as -120 does.
      ScrollBy(wheel_delta < 0 ? 1 : -1);
      return true;
    }
  }
  return TlxControl::DoMouseWheel(shift, wheel_delta, mouse_pos);
}

// Takes the pointer position and left button from the system, for moments without a mouse message,
// such as the closing of the go dialog.
void TlxCustomTabControl::RefreshHotTrack() {
  if (!HandleAllocated())
    return;
  POINT cursor{};
  GetCursorPos(&cursor);
  ::ScreenToClient(Handle(), &cursor);
  RefreshHotTrackAt({cursor.x, cursor.y}, (GetKeyState(VK_LBUTTON) & 0x8000) != 0);
}

// Works out at most one hot item, a navigator button before a tab, and moves the hot state there.
// With tracking off both stay -1, which clears what was hot before.
void TlxCustomTabControl::RefreshHotTrackAt(TPoint point, bool left_button_down) {
  if (IsDesignTime() || IsLoading() || IsDestroying() || !HandleAllocated() || painter_ == nullptr)
    return;
  const bool tracking = (HotTrack() || painter_->IsHotTrackIntrinsic()) && Enabled();
  int32_t hot_button = -1;
  int32_t hot_tab = -1;
  if (tracking) {
    TlxPCNavigatorButton button = nbTopLeft;
    if (!left_button_down && painter_->GetButtonAt(point.X, point.Y, button) &&
        NavigatorButtonState(button) != nbsPressed && NavigatorButtonState(button) != nbsDisabled) {
      hot_button = button;
    } else if (!(left_button_down && painter_->IsTabButtonLike())) {
      hot_tab = GetVisibleTabIndexAt(point.X, point.Y);
      if (hot_tab != -1 && !Tabs().GetVisibleTab(hot_tab)->Enabled())
        hot_tab = -1;
    }
  }
  if (hot_button != HotButton()) {
    const int32_t old = HotButton();
    SetHotButton(hot_button);
    // Only a state that is still hot is reset; a button pressed or disabled since then keeps its
    // state.
    if (old != -1 && NavigatorButtonState(static_cast<TlxPCNavigatorButton>(old)) == nbsHot)
      SetNavigatorButtonState(static_cast<TlxPCNavigatorButton>(old), nbsNormal);
    if (hot_button != -1)
      SetNavigatorButtonState(static_cast<TlxPCNavigatorButton>(hot_button), nbsHot);
  }
  Tabs().SetHotTab(hot_tab);
}

// ---- Keyboard -------------------------------------------------------------

TlxPCKeyShift TlxCustomTabControl::KeyShift(TShiftState shift) const {
  return {shift.Contains(ssShift), shift.Contains(ssCtrl), shift.Contains(ssAlt)};
}

void TlxCustomTabControl::KeyDown(uint16_t& key, TShiftState shift) {
  TlxControl::KeyDown(key, shift);
  // A key of zero was already used up by the base class. Setting it to zero here tells later
  // handlers the same.
  if (key != 0 && ProcessNavigationKey(key, KeyShift(shift)))
    key = 0;
}

void TlxCustomTabControl::WMGetDlgCode(TMessage& message) {
  TlxControl::WMGetDlgCode(message);
  // Without this flag, the dialog manager would take the arrow keys to move between controls and
  // they would not reach KeyDown.
  message.Result |= DLGC_WANTARROWS;
}

void TlxCustomTabControl::CMDialogKey(TMessage& message) {
  // Focus in a child window counts as well, so Ctrl+Tab switches pages while an edit field on a
  // page is active.
  const bool focused = HandleAllocated() && (Focused() || IsChild(Handle(), GetFocus()));
  const uint16_t key = TKeyMessage(message).CharCode();
  if (focused && (key == VK_TAB || key == VK_HOME || key == VK_END)) {
    TShiftState shift;
    shift.Set(ssShift, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
    shift.Set(ssCtrl, (GetKeyState(VK_CONTROL) & 0x8000) != 0);
    shift.Set(ssAlt, (GetKeyState(VK_MENU) & 0x8000) != 0);
    // Without Ctrl, these keys keep their usual meaning in the dialog and go to the base class.
    if (shift.Contains(ssCtrl) && ProcessNavigationKey(key, KeyShift(shift))) {
      message.Result = 1;
      return;
    }
  }
  TlxControl::CMDialogKey(message);
}

// The first tab that matches and can be selected wins. If "&File" and "&Find" are both selectable,
// F chooses the earlier one; if the earlier one cannot be selected, the search goes on. A control
// that cannot take focus answers to no accelerator.
bool TlxCustomTabControl::SelectTabByAccel(char16_t character) {
  for (int32_t i = 0; i < Tabs().Count(); ++i) {
    TlxTab* tab = Tabs().GetTab(i);
    if (lxPCCaptionHasAccelerator(tab->Caption(), character) && CanSelectTab(i) && CanFocus()) {
      SetTabIndex(i);
      return true;
    }
  }
  return false;
}

void TlxCustomTabControl::CMDialogChar(TMessage& message) {
  if (SelectTabByAccel(TCharMessage(message).Char())) {
    message.Result = 1;
    return;
  }
  TlxControl::CMDialogChar(message);
}

// ---- Go dialog ------------------------------------------------------------

void TlxCustomTabControl::ShowGoDialog() {
  TAliveToken alive = AliveToken();
  if (go_dialog_ != nullptr && painter_ != nullptr) {
    go_dialog_->BuildItems(*this, lxPCHasOption(Options(), pcoSort));
    const TRect button = painter_->GetGoDialogButtonBounds();
    const TPoint at = ClientToScreen(TPoint(button.Left, button.Bottom));
    go_dialog_->Popup(at.X, at.Y);
  }
  // Runs whether or not a tab was chosen, and also when there was no dialog to show, so the button
  // and go_dialog_showing_ are reset in each case. A choice arrives by its own call through
  // OnItemChosen; the -1 here changes no tab.
  if (alive.Alive())
    GoDialogClosed(-1);
}

void TlxCustomTabControl::GoDialogClosed(int32_t tab_index) {
  // The flag and the button are reset before the tab changes, so that code reacting to the change
  // finds the menu closed.
  go_dialog_showing_ = false;
  SetPressedButton(-1);
  if (NavigatorButtonState(nbGoDialog) == nbsPressed)
    SetNavigatorButtonState(nbGoDialog, nbsNormal);
  if (tab_index != -1)
    SetTabIndex(tab_index);
  RefreshHotTrack();
}

// ---- Closing --------------------------------------------------------------

bool TlxCustomTabControl::DoCanClose() {
  // Closing is allowed unless a handler sets the flag to false.
  bool can_close = true;
  if (OnCanClose)
    OnCanClose(this, can_close);
  return can_close;
}

void TlxCustomTabControl::CloseActiveTab() {
  if (TabIndex() == -1)
    return;
  Tabs().Delete(TabIndex());
  // The change is reported after the delete, so that handlers see the remaining tabs and the new
  // index.
  DoChange();
}
