/*
 * Runs a row of navigator buttons: their properties, layout, mouse handling, hints and painting. A
 * property change goes from the button through its button set to the owner, while input and
 * painting enter at the view info, which lays the row out again when dirty_ is set. A click goes
 * to the button's own handler or else to the set's shared handler, and from there to the data
 * source unless that handler reports it done. ClickButton and DoButtonAction check an alive token
 * before they go on. The view info uses its owner without a null test, so it needs one throughout.
 */
#include "grid/navigator/grid_navigator_win.h"

#include <commctrl.h>

#include <algorithm>

#include "editors/container/container_routines_win.h"
#include "editors/core/edit_strings.h"
#include "editors/popups/popup_hooks_win.h"
#include "platform/rtl/property.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/win_control.h"
#include "ui/foundation/base/resource_strings.h"
#include "ui/foundation/canvas/canvas_win.h"
#include "ui/foundation/canvas/draw_helpers_win.h"
#include "ui/foundation/look_and_feel/look_and_feel_win.h"
#include "ui/foundation/painters/look_and_feel_painter_win.h"
#include "ui/foundation/painters/native_painter_win.h"
#include "ui/foundation/system/lx_timer_win.h"

namespace {

constexpr int32_t kGlyphWidth = 12;
constexpr int32_t kGlyphHeight = 11;
constexpr TColor kGlyphMaskColor = static_cast<TColor>(0x008080);  // olive

// Indexed by button kind, so the order must follow the enum: kind 8, nbkDelete, picks the ninth
// entry. A new kind needs an entry here and in kButtonPropertyNames; an entry left out would be a
// null pointer.
const TlxResourceString* const kDefaultHints[kNavigatorButtonCount] = {
    &lxNavigatorHint_First,    &lxNavigatorHint_PriorPage,    &lxNavigatorHint_Prior,        &lxNavigatorHint_Next,
    &lxNavigatorHint_NextPage, &lxNavigatorHint_Last,         &lxNavigatorHint_Insert,       &lxNavigatorHint_Append,
    &lxNavigatorHint_Delete,   &lxNavigatorHint_Edit,         &lxNavigatorHint_Post,         &lxNavigatorHint_Cancel,
    &lxNavigatorHint_Refresh,  &lxNavigatorHint_SaveBookmark, &lxNavigatorHint_GotoBookmark, &lxNavigatorHint_Filter,
};

std::unique_ptr<TCustomImageList>& DefaultImagesSlot() {
  static std::unique_ptr<TCustomImageList> images;
  return images;
}

// Frees the default glyphs at the module's end, while the system is still
// there to take the image list back.
struct TDefaultImagesRelease {
  ~TDefaultImagesRelease() { lxFreeNavigatorDefaultImages(); }
};

// The buttons take a navigator button's place only for their owner's
// sake; a plain "Append" and friends read as its property names.
constexpr const char* kButtonPropertyNames[kNavigatorButtonCount] = {
    "First",  "PriorPage", "Prior", "Next",   "NextPage", "Last",         "Insert",       "Append",
    "Delete", "Edit",      "Post",  "Cancel", "Refresh",  "SaveBookmark", "GotoBookmark", "Filter",
};

}  // namespace

// --- default glyphs ------------------------------------------------------------

TCustomImageList* lxNavigatorDefaultImages() {
  static TDefaultImagesRelease release;
  std::unique_ptr<TCustomImageList>& images = DefaultImagesSlot();
  // Built on the first call, and again on the next call after lxFreeNavigatorDefaultImages has
  // emptied the slot. The slot keeps ownership, so a pointer returned earlier must not be used
  // after that release.
  if (images == nullptr) {
    auto list = std::make_unique<TCustomImageList>(kGlyphWidth, kGlyphHeight);
    TBitmap glyphs;
    glyphs.LoadFromResourceName(GetModuleHandleW(nullptr), "LXNAVIGATORBUTTONS");
    list->AddMasked(glyphs, kGlyphMaskColor);
    images = std::move(list);
  }
  return images.get();
}

void lxFreeNavigatorDefaultImages() { DefaultImagesSlot().reset(); }

// --- TlxNavigatorButton -------------------------------------------------------------

TlxNavigatorButton::TlxNavigatorButton(TlxCustomNavigatorButtons* buttons, int32_t kind)
    : buttons_(buttons), kind_(kind), visible_(kind != nbkAppend) {}

// Enabled and ImageIndex have one default for all kinds. Visible starts out false for nbkAppend
// and true for the others, so no single default fits and IsVisibleStored decides instead.
void TlxNavigatorButton::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxNavigatorButton>();
  p.Boolean("Enabled", &TlxNavigatorButton::Enabled, &TlxNavigatorButton::SetEnabled, true);
  p.String("Hint", &TlxNavigatorButton::Hint, &TlxNavigatorButton::SetHint);
  p.Integer("ImageIndex", &TlxNavigatorButton::ImageIndex, &TlxNavigatorButton::SetImageIndex, -1);
  p.Boolean("Visible", &TlxNavigatorButton::Visible, &TlxNavigatorButton::SetVisible).Stored =
      [](const TPersistent& self) { return static_cast<const TlxNavigatorButton&>(self).IsVisibleStored(); };
}

void TlxNavigatorButton::SetEnabled(bool value) {
  if (enabled_ == value)
    return;
  enabled_ = value;
  // A hidden button shows no state, so only a visible one reports a state change; the owner is
  // told of the property change in both cases.
  if (visible_)
    buttons_->OwnerStateChanged();
  buttons_->NotifyOwner(2);
}

void TlxNavigatorButton::SetHint(const std::string& value) {
  if (hint_ == value)
    return;
  hint_ = value;
  buttons_->NotifyOwner(0);
}

void TlxNavigatorButton::SetImageIndex(int32_t value) {
  if (image_index_ == value)
    return;
  image_index_ = value;
  if (visible_)
    buttons_->OwnerStateChanged();
  buttons_->NotifyOwner(2);
}

void TlxNavigatorButton::SetVisible(bool value) {
  // Set before the comparison, so assigning the value the button already has still counts as an
  // explicit assignment.
  is_visible_assigned_ = true;
  if (visible_ == value)
    return;
  visible_ = value;
  buttons_->OwnerStateChanged();
  buttons_->NotifyOwner(1);
}

void TlxNavigatorButton::SetOnClick(TNotifyEvent handler) {
  on_click_ = std::move(handler);
  buttons_->NotifyOwner(0);
}

// A skin's size applies only to a button without its own image and only when both dimensions are
// positive. Otherwise the image list decides; the default list gives 12 by 11.
TSize TlxNavigatorButton::GlyphSize(const TlxCustomLookAndFeelPainter* painter) const {
  if (painter != nullptr && !UsesOwnImage()) {
    // Only a skin painter has glyphs of its own size.
    const TSize skin_size = painter->GetNavigatorGlyphSize();
    if (skin_size.cx > 0 && skin_size.cy > 0)
      return skin_size;
  }
  TCustomImageList* images = GlyphImages();
  return TSize{images->Width(), images->Height()};
}

void TlxNavigatorButton::Click() {
  // The button's own handler replaces the shared path: neither OnButtonClick nor the default
  // action runs after it.
  if (on_click_) {
    on_click_(this);
    return;
  }
  buttons_->ClickButton(kind_);
}

void TlxNavigatorButton::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxNavigatorButton*>(source);
  if (other == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  SetEnabled(other->enabled_);
  SetHint(other->hint_);
  SetImageIndex(other->image_index_);
  SetVisible(other->visible_);
  // Must come after SetVisible, which sets the flag to true on this button even when the source
  // never had it assigned.
  is_visible_assigned_ = other->is_visible_assigned_;
  on_click_ = other->on_click_;
}

// --- TlxCustomNavigatorButtons -------------------------------------------------------

TlxCustomNavigatorButtons::TlxCustomNavigatorButtons(IlxNavigatorOwner* navigator_owner)
    : navigator_owner_(navigator_owner), images_link_(std::make_unique<TChangeLink>()) {
  // Pushed in kind order, so a button's position in the list equals its kind.
  for (int32_t kind = 0; kind < kNavigatorButtonCount; ++kind)
    buttons_.push_back(std::make_unique<TlxNavigatorButton>(this, kind));
  images_link_->OnChange = [this](TObject* sender) { ImagesChanged(sender); };
}

TlxCustomNavigatorButtons::~TlxCustomNavigatorButtons() {
  // The image list is not owned here and can outlive the buttons; left registered, the link would
  // be called after it was freed.
  if (images_ != nullptr)
    images_->UnRegisterChanges(images_link_.get());
}

void TlxCustomNavigatorButtons::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxCustomNavigatorButtons>();
  p.Boolean("ConfirmDelete", &TlxCustomNavigatorButtons::ConfirmDelete, &TlxCustomNavigatorButtons::SetConfirmDelete)
      .Stored = [](const TPersistent& self) {
    // Compared with a default that can change at run time: with a default of true, true is not
    // stored and false is.
    const auto& buttons = static_cast<const TlxCustomNavigatorButtons&>(self);
    return buttons.ConfirmDelete() != buttons.DefaultConfirmDelete();
  };
}

void TlxNavigatorControlButtons::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxNavigatorControlButtons>();
  // Each button becomes a nested property under its name in kButtonPropertyNames. The getter
  // captures kind by value, since the loop variable is gone by the time it is called.
  for (int32_t kind = 0; kind < kNavigatorButtonCount; ++kind)
    p.Persistent(kButtonPropertyNames[kind], TlxNavigatorButton::kClass,
                 [kind](const TlxNavigatorControlButtons& buttons) -> TObject* { return buttons.Buttons(kind); });
  p.Reference<TCustomImageList>("Images", &TlxNavigatorControlButtons::Images, &TlxNavigatorControlButtons::SetImages);
  p.Event("OnButtonClick", &TlxNavigatorControlButtons::OnButtonClick, &TlxNavigatorControlButtons::SetOnButtonClick);
}

// Moves default and value together, so right after this call ConfirmDelete equals its default and
// is not stored.
void TlxCustomNavigatorButtons::SetDefaultConfirmDelete(bool value) {
  default_confirm_delete_ = value;
  SetConfirmDelete(value);
}

// There is no test for an unchanged list, so the owner is notified even when the same list is set
// again. The owner's persistent component, or null without an owner, goes along to the link
// change.
void TlxCustomNavigatorButtons::SetImages(TCustomImageList* images) {
  TComponent* notified = navigator_owner_ != nullptr ? navigator_owner_->GetPersistentOwner() : nullptr;
  lxChangeImageListLink(images, images_, images_link_.get(), notified);
  NotifyOwner(2);
}

// Runs when the linked list's contents change. The property itself is the same, so only the state
// change is reported, not a change of kind 2.
void TlxCustomNavigatorButtons::ImagesChanged(TObject* /*sender*/) {
  if (navigator_owner_ != nullptr)
    navigator_owner_->ButtonsStateChanged();
}

void TlxCustomNavigatorButtons::SetConfirmDelete(bool value) {
  if (confirm_delete_ == value)
    return;
  confirm_delete_ = value;
  NotifyOwner(0);
}

void TlxCustomNavigatorButtons::SetOnButtonClick(TlxNavigatorButtonClickEvent handler) {
  on_button_click_ = std::move(handler);
  NotifyOwner(0);
}

// Goes through the setters, so the owner can be notified many times in one Assign. The image list
// is shared, not copied. The default for ConfirmDelete stays this object's own, so the same value
// may be stored in one set and not in the other.
void TlxCustomNavigatorButtons::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxCustomNavigatorButtons*>(source);
  if (other == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  for (int32_t kind = 0; kind < kNavigatorButtonCount; ++kind)
    Buttons(kind)->Assign(other->Buttons(kind));
  SetConfirmDelete(other->confirm_delete_);
  SetImages(other->images_);
  SetOnButtonClick(other->on_button_click_);
}

void TlxCustomNavigatorButtons::NotifyOwner(int32_t kind) {
  if (navigator_owner_ != nullptr)
    navigator_owner_->NotifyButtonsChanged(kind);
}

void TlxCustomNavigatorButtons::OwnerStateChanged() {
  if (navigator_owner_ != nullptr)
    navigator_owner_->ButtonsStateChanged();
}

void TlxCustomNavigatorButtons::ClickButton(int32_t kind) {
  // A handler or the action may free the host with these buttons (a
  // confirmation runs a message loop).
  const TAliveToken alive = AliveToken();
  // The shared handler runs first and can set this to true to take over the click; left false, the
  // default action follows.
  bool done = false;
  if (on_button_click_)
    on_button_click_(this, kind, done);
  if (!done && alive.Alive())
    DoButtonAction(kind);
}

// The base rule ignores the kind and asks only for an enabled host control. The override in
// TlxNavigatorControlButtons adds the test of the data source.
bool TlxCustomNavigatorButtons::IsKindEnabled(int32_t /*kind*/) {
  TWinControl* host = navigator_owner_ != nullptr ? navigator_owner_->GetHostControl() : nullptr;
  return host != nullptr && host->Enabled();
}

std::string TlxCustomNavigatorButtons::DefaultHint(int32_t kind) const {
  // Kinds from 0 to 15 index the table; -1 or 16 gives an empty hint instead of a read outside it.
  if (kind < 0 || kind >= kNavigatorButtonCount)
    return {};
  // The texts belong to the editors' module, started once for the process.
  static const bool texts_registered = (lxEditConstsInitialize(), true);
  (void)texts_registered;
  return lxLookupResString(kDefaultHints[kind]);
}

// --- TlxNavigatorControlButtons ----------------------------------------------------

IlxNavigator* TlxNavigatorControlButtons::DataSource() { return OnGetDataSource ? OnGetDataSource(this) : nullptr; }

void TlxNavigatorControlButtons::DoButtonAction(int32_t kind) {
  const TAliveToken alive = AliveToken();
  // The source is fetched for this one call and not kept. Without a source nothing is performed,
  // but the row is still refreshed.
  if (IlxNavigator* source = DataSource())
    source->PerformButtonAction(kind);
  if (alive.Alive() && NavigatorOwner() != nullptr)
    NavigatorOwner()->RefreshButtons();
}

bool TlxNavigatorControlButtons::IsKindEnabled(int32_t kind) {
  // The host is tested before the source is asked for. With an enabled host and no source all
  // kinds are disabled; with a source whose data is inactive only nbkFilter remains.
  if (!TlxCustomNavigatorButtons::IsKindEnabled(kind))
    return false;
  return lxNavigatorKindEnabled(DataSource(), kind);
}

void TlxNavigatorControlButtons::ForgetBookmark() {
  IlxNavigator* source = DataSource();
  if (source != nullptr && source->HasBookmark())
    source->ForgetBookmark();
}

// --- TlxNavigatorHintWindow ----------------------------------------------------------

TlxNavigatorHintWindow::TlxNavigatorHintWindow(HWND owner, const std::string& text, const TPoint& screen_pos)
    : owner_(owner), text_(text) {
  const std::u16string wide = Utf8ToUtf16(text);
  // The tool structure below points into this member's buffer, so the text lives as long as the
  // window object. On Windows wchar_t has 16 bits, so copying the UTF-16 units one by one loses
  // nothing.
  wide_text_.assign(wide.begin(), wide.end());
  handle_ =
      CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
  // A failed creation leaves a hint object without a window; the destructor tests the same handle.
  if (handle_ == nullptr)
    return;
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  // Tracking with absolute placement lets the code decide when and where the tip appears, without
  // passing mouse messages on to the tooltip.
  tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  tool.hwnd = owner;
  tool.lpszText = wide_text_.data();
  // Setting a maximum width also lets a tooltip break its text into several lines; the limit is
  // the width of the primary screen.
  SendMessageW(handle_, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXSCREEN));
  SendMessageW(handle_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  // The position is set before activation, so the tip appears at its place at once. The tool must
  // already have been added, since activation names it by this structure.
  SendMessageW(handle_, TTM_TRACKPOSITION, 0, MAKELPARAM(screen_pos.X, screen_pos.Y));
  SendMessageW(handle_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

TlxNavigatorHintWindow::~TlxNavigatorHintWindow() {
  if (handle_ != nullptr)
    DestroyWindow(handle_);
}

// --- TlxNavigatorViewInfo ------------------------------------------------------------

TlxNavigatorViewInfo::TlxNavigatorViewInfo(IlxNavigatorOwner* navigator_owner, bool in_place)
    : navigator_owner_(navigator_owner), in_place_(in_place) {}

TlxNavigatorViewInfo::~TlxNavigatorViewInfo() = default;

const TlxCustomLookAndFeelPainter* TlxNavigatorViewInfo::Painter() const {
  TlxLookAndFeel* look_and_feel = navigator_owner_->GetHostLookAndFeel();
  // A host without a look and feel of its own is drawn with the root one.
  if (look_and_feel == nullptr)
    look_and_feel = lxGetRootLookAndFeel();
  return look_and_feel->PainterFor(totButton);
}

// Width and height come in as the space offered and go out as the space the row takes. Three
// buttons of 17 pixels need 51: an offer of 40 becomes 51, while an offer of 61 gives each button
// (61 - 51) / 3 = 3 more pixels and returns 60, dropping the remainder.
void TlxNavigatorViewInfo::Calculate(int32_t& width, int32_t& height, bool add_glyph_height) {
  TlxCustomNavigatorButtons* buttons = navigator_owner_->GetButtonsObject();
  const TlxCustomLookAndFeelPainter* painter = Painter();
  // The borders of the middle button in a group of three are used for all buttons, whatever their
  // real number or position.
  const TlxMargins borders = painter->GetButtonGroupBorderSizes(3, 1);
  std::vector<TlxNavigatorButton*> shown;
  for (int32_t kind = 0; buttons != nullptr && kind < buttons->ButtonCount(); ++kind)
    if (buttons->Buttons(kind)->Visible())
      shown.push_back(buttons->Buttons(kind));
  // Existing entries are reused and may now stand for another button. Their Button and Bounds are
  // rewritten here, but Enabled and Hint keep old values until Recalculate fills them.
  button_infos_.resize(shown.size());
  std::vector<TSize> sizes;
  int32_t sum = 0;
  int32_t tallest = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (button_infos_[i] == nullptr)
      button_infos_[i] = std::make_unique<TlxNavigatorButtonViewInfo>();
    button_infos_[i]->Button = shown[i];
    const TSize glyph = shown[i]->GlyphSize(painter);
    // The height counts the glyph only on request. With vertical borders of 4 in total and a glyph
    // 11 high, a button needs 5 without it and 16 with it.
    TSize size{glyph.cx + borders.Left + borders.Right + 1, borders.Top + borders.Bottom + 1};
    if (add_glyph_height)
      size.cy += glyph.cy;
    sizes.push_back(size);
    sum += size.cx;
    tallest = std::max(tallest, size.cy);
  }
  // Height is only ever raised: a taller offer is kept and the buttons are stretched to it.
  height = std::max(height, tallest);
  int32_t spread = 0;
  if (width < sum) {
    // The offer is too small, so the row grows past it and spread stays 0. The other branch
    // divides by the number of buttons and therefore needs at least one.
    width = sum;
  } else if (!shown.empty()) {
    spread = (width - sum) / static_cast<int32_t>(shown.size());
    width = spread * static_cast<int32_t>(shown.size()) + sum;
  }
  const TRect host_bounds = navigator_owner_->GetButtonsBounds();
  int32_t left = host_bounds.Left;
  for (size_t i = 0; i < shown.size(); ++i) {
    const int32_t button_width = sizes[i].cx + spread;
    button_infos_[i]->Bounds = TRect(left, host_bounds.Top, left + button_width, host_bounds.Top + height);
    left += button_width;
  }
  // A button that was just hidden has no entry any more, so it must not stay hot or pressed. The
  // focused button is checked later, in FocusedButton.
  if (hot_button_ != nullptr && !IsButtonShown(hot_button_))
    hot_button_ = nullptr;
  if (pressed_button_ != nullptr && !IsButtonShown(pressed_button_))
    pressed_button_ = nullptr;
}

void TlxNavigatorViewInfo::Recalculate() {
  const TRect bounds = navigator_owner_->GetButtonsBounds();
  int32_t width = bounds.Width();
  int32_t height = bounds.Height();
  // The sizes are copies of the owner's bounds, and the adjusted values are not handed back; what
  // counts here is the Bounds of each entry.
  Calculate(width, height, false);
  for (auto& info : button_infos_) {
    info->Enabled = info->Button->EffectiveEnabled();
    info->Hint = info->Button->EffectiveHint();
  }
  // Cleared last, so an exception on the way leaves the layout marked for another try.
  dirty_ = false;
}

// Drops the entries along with the hot and pressed buttons, but keeps the focused one. The next
// paint, mouse press or mouse move rebuilds the layout because dirty_ is set.
void TlxNavigatorViewInfo::Clear() {
  button_infos_.clear();
  hot_button_ = nullptr;
  pressed_button_ = nullptr;
  dirty_ = true;
}

// The result points into button_infos_ and must not be kept across Clear or a Calculate that shows
// fewer buttons.
TlxNavigatorButtonViewInfo* TlxNavigatorViewInfo::GetButtonInfoAt(const TPoint& point) const {
  for (const auto& info : button_infos_)
    if (info->Bounds.Contains(point))
      return info.get();
  return nullptr;
}

// A null button matches no entry and gives null, which lets callers pass an unset hot or pressed
// button without a test.
TlxNavigatorButtonViewInfo* TlxNavigatorViewInfo::GetButtonInfo(const TlxNavigatorButton* button) const {
  for (const auto& info : button_infos_)
    if (info->Button == button)
      return info.get();
  return nullptr;
}

// Forgets a focused button that was hidden and then falls back to the first visible one. The
// fallback is not stored, so it follows later changes of visibility; with no visible button the
// result is null.
TlxNavigatorButton* TlxNavigatorViewInfo::FocusedButton() {
  if (focused_button_ != nullptr && !focused_button_->Visible())
    focused_button_ = nullptr;
  if (focused_button_ == nullptr) {
    TlxCustomNavigatorButtons* buttons = navigator_owner_->GetButtonsObject();
    for (int32_t kind = 0; buttons != nullptr && kind < buttons->ButtonCount(); ++kind)
      if (buttons->Buttons(kind)->Visible())
        return buttons->Buttons(kind);
  }
  return focused_button_;
}

void TlxNavigatorViewInfo::SetFocusedButton(TlxNavigatorButton* button) {
  // Compares with the effective focus, fallback included: choosing the first visible button while
  // none is stored returns early without storing it. Otherwise both the old and the new button are
  // repainted.
  TlxNavigatorButton* old = FocusedButton();
  if (old == button)
    return;
  focused_button_ = button;
  InvalidateButton(old);
  InvalidateButton(button);
}

void TlxNavigatorViewInfo::InvalidateButton(const TlxNavigatorButton* button) {
  const TlxNavigatorButtonViewInfo* info = GetButtonInfo(button);
  TWinControl* host = navigator_owner_->GetHostControl();
  if (info == nullptr || host == nullptr || !host->HandleAllocated())
    return;
  const RECT rect{info->Bounds.Left, info->Bounds.Top, info->Bounds.Right, info->Bounds.Bottom};
  // No background erase is needed, since PaintButton covers the whole rectangle from a bitmap.
  InvalidateRect(host->Handle(), &rect, FALSE);
}

bool TlxNavigatorViewInfo::IsPressButtonDown() const {
  // GetAsyncKeyState reports the physical buttons, so with swapped buttons the primary one is the
  // right one.
  const int key = GetSystemMetrics(SM_SWAPBUTTON) != 0 ? VK_RBUTTON : VK_LBUTTON;
  return (GetAsyncKeyState(key) & 0x8000) != 0;
}

void TlxNavigatorViewInfo::MouseDown(const TPoint& point) {
  hint_timer_.Stop();
  HideHint();
  // The hit test needs current bounds, so a stale layout is rebuilt first.
  if (dirty_)
    Recalculate();
  TlxNavigatorButtonViewInfo* info = GetButtonInfoAt(point);
  // A disabled button is neither pressed nor focused. An enabled one is not clicked yet: that
  // happens in MouseUp, or in PressTimerTick while the button is held.
  if (info != nullptr && info->Enabled) {
    press_timer_.Start(kFirstRepeatDelay, [this] { PressTimerTick(); });
    pressed_button_ = info->Button;
    hot_button_ = info->Button;
    SetFocusedButton(info->Button);
    InvalidateButton(info->Button);
  }
  UpdateSelected();
}

void TlxNavigatorViewInfo::MouseMove(const TPoint& point) {
  if (dirty_)
    Recalculate();
  TlxNavigatorButtonViewInfo* info = GetButtonInfoAt(point);
  TlxNavigatorButton* hot = info != nullptr ? info->Button : nullptr;
  // Disabled buttons become hot as well, so their hints can show, but they are not repainted
  // because their look does not change.
  if (hot != hot_button_) {
    TlxNavigatorButton* old = hot_button_;
    hot_button_ = hot;
    const TlxNavigatorButtonViewInfo* old_info = GetButtonInfo(old);
    if (old_info != nullptr && old_info->Enabled)
      InvalidateButton(old);
    if (info != nullptr && info->Enabled)
      InvalidateButton(hot);
    if (hot == nullptr)
      HideHint();
    else if (hint_window_ != nullptr)
      ShowHint(false);
    else
      ShowHint(true);
  }
  UpdateSelected();
}

void TlxNavigatorViewInfo::MouseUp(const TPoint& point) {
  press_timer_.Stop();
  TlxNavigatorButton* pressed = pressed_button_;
  // Cleared before the click, so a handler that causes a repaint or another mouse event finds no
  // button pressed.
  pressed_button_ = nullptr;
  InvalidateButton(pressed);
  StartHintTimer();
  UpdateSelected();
  if (pressed == nullptr)
    return;
  const TlxNavigatorButtonViewInfo* info = GetButtonInfo(pressed);
  // The click counts only when the release falls on the button that was pressed and it is still
  // enabled. It comes last because a handler may free the host, so nothing here may touch this
  // object afterwards.
  if (info != nullptr && info->Bounds.Contains(point) && info->Enabled)
    pressed->Click();
}

void TlxNavigatorViewInfo::PressTimerTick() {
  // Catches a release for which no MouseUp arrived. The point (-1, -1) lies outside a row that
  // starts at 0 or beyond, so the press ends without a click.
  if (!IsPressButtonDown()) {
    press_timer_.Stop();
    MouseUp(TPoint{-1, -1});
    return;
  }
  // The first tick comes after kFirstRepeatDelay; from here on the shorter or longer
  // kRepeatInterval applies.
  press_timer_.SetInterval(kRepeatInterval);
  TlxNavigatorButton* pressed = pressed_button_;
  const TlxNavigatorButtonViewInfo* info = GetButtonInfo(pressed);
  // Off the pressed button the timer keeps running without clicking, so the repeat resumes when
  // the pointer returns.
  if (pressed == nullptr || pressed != hot_button_ || info == nullptr || !info->Enabled)
    return;
  // Only the single-step moves repeat; the other kinds wait for the release.
  if (pressed->Kind() != nbkPrior && pressed->Kind() != nbkNext)
    return;
  // A click that fails ends the repeat before the error goes on.
  TScopeFail stop([this] { press_timer_.Stop(); });
  pressed->Click();
}

void TlxNavigatorViewInfo::UpdateSelected() {
  if (!Painter()->ButtonHotTrackEnabled())
    return;
  // The row counts as selected while a button is hot or pressed or the host has focus. PaintFrame
  // uses the stored result, and painters without hot tracking never get here.
  const bool selected = hot_button_ != nullptr || pressed_button_ != nullptr || navigator_owner_->IsHostFocused();
  if (selected == selected_)
    return;
  selected_ = selected;
  TWinControl* host = navigator_owner_->GetHostControl();
  if (host == nullptr || !host->HandleAllocated())
    return;
  const TRect bounds = navigator_owner_->GetButtonsBounds();
  // The hole is the row's bounds shrunk by one pixel, so only the outer frame is repainted and the
  // buttons stay as they are.
  lxInvalidateRectAroundHole(host->Handle(), bounds, lxInflated(bounds, -1), false);
}

// A light refresh without a new layout: only buttons whose state really changed are repainted.
// Hints and bounds are left to Recalculate.
void TlxNavigatorViewInfo::RefreshEnabledStates() {
  for (auto& info : button_infos_) {
    const bool enabled = info->Button->EffectiveEnabled();
    if (enabled == info->Enabled)
      continue;
    info->Enabled = enabled;
    InvalidateButton(info->Button);
  }
}

// --- hints --------------------------------------------------------------------------

void TlxNavigatorViewInfo::HideHint() { hint_window_.reset(); }

// Any visible hint goes first in both modes. With true only the delay is started; with false the
// hint for the hot button appears now, if the owner allows hints, the text is not empty and the
// mouse is over the host.
void TlxNavigatorViewInfo::ShowHint(bool start_timer_only) {
  HideHint();
  hint_timer_.Stop();
  if (start_timer_only) {
    StartHintTimer();
    return;
  }
  if (hot_button_ == nullptr || !navigator_owner_->ShowsHints())
    return;
  const std::string text = lxShortHint(hot_button_->EffectiveHint());
  TWinControl* host = navigator_owner_->GetHostControl();
  if (text.empty() || host == nullptr || !lxIsMouseOverActiveControl(host))
    return;
  POINT cursor{};
  GetCursorPos(&cursor);
  TSize below{};
  lxGetCursorHeightBelowHotSpot(below);
  // Placed just under the pointer, in screen coordinates: a cursor at y 300 with 20 pixels below
  // its hot spot puts the hint at y 320.
  hint_window_ = std::make_unique<TlxNavigatorHintWindow>(host->Handle(), text, TPoint{cursor.x, cursor.y + below.cy});
}

void TlxNavigatorViewInfo::StartHintTimer() {
  hint_timer_.Start(kHintDelay, [this] { HintTimerTick(); });
}

void TlxNavigatorViewInfo::HintTimerTick() {
  // Each delay leads to one attempt at most; a hint refused by ShowHint is not tried again until
  // the timer is started anew.
  hint_timer_.Stop();
  ShowHint(false);
}

// --- painting -------------------------------------------------------------------------

TlxButtonState TlxNavigatorViewInfo::ButtonState(const TlxNavigatorButtonViewInfo& info) const {
  // Disabled wins over the rest. A pressed button looks pressed only while the pointer is on it;
  // dragged off, it looks normal, though the press is still held.
  if (!info.Enabled)
    return lxbsDisabled;
  if (info.Button == pressed_button_ && info.Button == hot_button_)
    return lxbsPressed;
  if (info.Button == hot_button_)
    return lxbsHot;
  return lxbsNormal;
}

void TlxNavigatorViewInfo::Paint() {
  TCanvas* host_canvas = navigator_owner_->GetButtonsCanvas();
  if (host_canvas == nullptr)
    return;
  if (dirty_)
    Recalculate();
  TlxCanvas canvas(*host_canvas);
  // The buttons come before the frame, since PaintButton can take its area out of the clip region
  // that PaintFrame then draws into.
  for (size_t i = 0; i < button_infos_.size(); ++i)
    PaintButton(canvas, *button_infos_[i], static_cast<int32_t>(i));
  PaintFrame(canvas);
}

void TlxNavigatorViewInfo::PaintButton(TlxCanvas& canvas, const TlxNavigatorButtonViewInfo& info, int32_t index) {
  if (!canvas.IsRectVisible(info.Bounds))
    return;
  const TlxCustomLookAndFeelPainter* painter = Painter();
  const int32_t count = ButtonInfoCount();
  const TlxButtonState state = ButtonState(info);
  // Everything up to the copy is drawn in coordinates of the button's own bitmap, starting at 0,
  // so the finished button reaches the screen in one step.
  const TRect local(0, 0, info.Bounds.Width(), info.Bounds.Height());
  TRect content = painter->GetGroupButtonDisplayRect(local, count, index);
  const TlxMargins borders = painter->GetButtonGroupBorderSizes(count, index);
  content = TRect(content.Left + borders.Left, content.Top + borders.Top, content.Right - borders.Right,
                  content.Bottom - borders.Bottom);
  const TSize glyph = info.Button->GlyphSize(painter);
  // Centres the glyph: 16 pixels of content and a glyph 12 wide leave 2 on the left. Right and
  // bottom are filled in only after the shift for the pressed state.
  TRect glyph_rect(content.Left + (content.Width() - glyph.cx) / 2, content.Top + (content.Height() - glyph.cy) / 2, 0,
                   0);
  if (state == lxbsPressed)
    glyph_rect = TRect(glyph_rect.Left + 1, glyph_rect.Top + 1, 0, 0);
  glyph_rect.Right = glyph_rect.Left + glyph.cx;
  glyph_rect.Bottom = glyph_rect.Top + glyph.cy;

  TBitmap bitmap;
  bitmap.SetSize(local.Width(), local.Height());
  TlxCanvas bitmap_canvas(bitmap.Canvas());
  TWinControl* host = navigator_owner_->GetHostControl();
  if (host != nullptr) {
    // The parent's background shows through the buttons' rounded corners.
    SetWindowOrgEx(bitmap.Canvas().Handle(), info.Bounds.Left, info.Bounds.Top, nullptr);
    // The moved origin maps the host's coordinates into the bitmap: with Bounds.Left at 40, host x
    // 40 lands on bitmap x 0.
    lxPaintParentImage(host, bitmap_canvas, info.Bounds, false);
    // Back to zero, because the painter calls below use local coordinates.
    SetWindowOrgEx(bitmap.Canvas().Handle(), 0, 0, nullptr);
  }
  painter->PaintButtonInGroup(bitmap_canvas, local, state, count, index, clWindow);
  painter->PaintNavigatorGlyph(bitmap_canvas, info.Button->GlyphImages(), info.Button->GlyphIndex(), glyph_rect,
                               state != lxbsDisabled, info.Button->UsesOwnImage(), info.Button->Kind());
  canvas.CopyRectFrom(info.Bounds, bitmap.Canvas(), local);

  if (navigator_owner_->TakesFocus() && info.Button == FocusedButton() && navigator_owner_->IsHostFocused())
    canvas.DrawFocusFrame(lxInflated(glyph_rect, 1));
  // Under this painter the finished button is clipped out, so the group border drawn afterwards
  // cannot cover it.
  if (dynamic_cast<const TlxWinXPLookAndFeelPainter*>(painter) != nullptr)
    canvas.ExcludeFromClip(info.Bounds);
}

void TlxNavigatorViewInfo::PaintFrame(TlxCanvas& canvas) {
  TWinControl* host = navigator_owner_->GetHostControl();
  const bool host_enabled = host != nullptr && host->Enabled();
  // A disabled host gets the ordinary border even when the row is in place.
  const bool in_place = in_place_ && host_enabled;
  const bool designing = host != nullptr && host->ComponentState().Contains(csDesigning);
  // In the designer an enabled standalone row is drawn as selected without any mouse or focus.
  const bool selected = selected_ || (!in_place_ && designing && host_enabled);
  const TRect bounds = navigator_owner_->GetButtonsBounds();
  Painter()->PaintButtonGroupBorder(canvas, bounds, selected, in_place);
  // Keeps later drawing through this canvas off the finished row.
  if (in_place)
    canvas.ExcludeFromClip(bounds);
}
