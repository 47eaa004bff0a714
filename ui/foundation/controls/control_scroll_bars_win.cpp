// The own scroll bars of TlxControl: creating and placing them, settling
// their visibility from what the descendant reports, and the scroll paths
// that go through them (steps, the wheel, the system's metrics).

#include "platform/toolkit/drag.h"
#include "ui/foundation/controls/control_scroll_bar_win.h"
#include "ui/foundation/controls/control_win.h"
#include "ui/foundation/controls/settings_controller_win.h"
#include "ui/foundation/controls/size_grip_win.h"

namespace {

TScrollBarKind KindOf(TlxScrollBarAxis axis) { return axis == lxsaHorizontal ? sbHorizontal : sbVertical; }

}  // namespace

void TlxControl::CreateScrollBarControls() {
  // The size grip is made last and deleted first, so a non-null grip means that both bars exist
  // too. The other methods here test only the grip for that reason.
  if (!HasScrollBars() || size_grip_ != nullptr)
    return;
  // Made without an owner, so DestroyScrollBarControls has to delete all three.
  h_scroll_bar_ = new TlxControlScrollBar(nullptr);
  h_scroll_bar_->SetKind(sbHorizontal);
  v_scroll_bar_ = new TlxControlScrollBar(nullptr);
  v_scroll_bar_->SetKind(sbVertical);
  for (TlxControlScrollBar* bar : {h_scroll_bar_, v_scroll_bar_}) {
    // The handler holds a plain `this`; that works because the control's destructor deletes the
    // bars.
    bar->OnScroll = [this](TObject* sender, TScrollCode code, int32_t& position) {
      HandleScrollBarScroll(sender, code, position);
    };
    bar->ControlStyle().Include(csReplicatable);
    bar->LookAndFeel().SetMaster(look_and_feel_.get());
  }
  size_grip_ = new TlxSizeGrip(nullptr);
  size_grip_->ControlStyle().Include(csReplicatable);
  size_grip_->LookAndFeel().SetMaster(look_and_feel_.get());
  size_grip_->SetVisible(false);
  lxSettingsController().AddListener(this);
}

void TlxControl::DestroyScrollBarControls() {
  if (size_grip_ == nullptr)
    return;
  // Undoes the AddListener made at creation, and has to come while the grip still marks the set as
  // present.
  if (TlxSettingsController* controller = lxSettingsControllerIfExists())
    controller->RemoveListener(this);
  delete size_grip_;
  size_grip_ = nullptr;
  delete v_scroll_bar_;
  v_scroll_bar_ = nullptr;
  delete h_scroll_bar_;
  h_scroll_bar_ = nullptr;
}

void TlxControl::SyncScrollBarControls() {
  // Brings the bars in line with HasScrollBars in either direction; before the window exists they
  // are made but not yet given a parent.
  if (!HasScrollBars()) {
    DestroyScrollBarControls();
    return;
  }
  CreateScrollBarControls();
  if (HandleAllocated())
    AttachScrollBars();
}

void TlxControl::AttachScrollBars() {
  if (size_grip_ == nullptr)
    return;
  h_scroll_bar_->SetParent(this);
  v_scroll_bar_->SetParent(this);
  size_grip_->SetParent(this);
}

TlxControlScrollBar* TlxControl::ScrollBarOf(TlxScrollBarAxis axis) const {
  return axis == lxsaHorizontal ? h_scroll_bar_ : v_scroll_bar_;
}

bool TlxControl::IsHScrollBarShown() {
  return h_scroll_bar_ != nullptr && HasScrollBars() && scroll_bars_.IsShown(lxsaHorizontal);
}

bool TlxControl::IsVScrollBarShown() {
  return v_scroll_bar_ != nullptr && HasScrollBars() && scroll_bars_.IsShown(lxsaVertical);
}

TRect TlxControl::GetHScrollBarBounds() {
  // The client bounds already leave out a shown bar, so the bar lies right below them. With a
  // height of 200, a border of 1 and a bar of 17, the client area ends at 182 and the bar covers
  // 182 to 199.
  TRect bounds = GetClientBounds();
  bounds.Top = bounds.Bottom;
  bounds.Bottom = bounds.Top + h_scroll_bar_->Height();
  return bounds;
}

TRect TlxControl::GetVScrollBarBounds() {
  TRect bounds = GetClientBounds();
  bounds.Left = bounds.Right;
  bounds.Right = bounds.Left + v_scroll_bar_->Width();
  return bounds;
}

TRect TlxControl::GetSizeGripBounds() {
  // The corner is taken from where the bars stand, so PlaceScrollBars must place both of them
  // before the grip.
  return TRect(v_scroll_bar_->Left(), h_scroll_bar_->Top(), v_scroll_bar_->Left() + v_scroll_bar_->Width(),
               h_scroll_bar_->Top() + h_scroll_bar_->Height());
}

void TlxControl::PlaceScrollBars() {
  if (size_grip_ == nullptr)
    return;
  if (h_scroll_bar_->IsShown())
    h_scroll_bar_->SetBoundsRect(GetHScrollBarBounds());
  if (v_scroll_bar_->IsShown())
    v_scroll_bar_->SetBoundsRect(GetVScrollBarBounds());
  if (size_grip_->Visible())
    size_grip_->SetBoundsRect(GetSizeGripBounds());
}

void TlxControl::RefreshScrollBars() {
  if (size_grip_ == nullptr)
    return;
  for (TlxControlScrollBar* bar : {h_scroll_bar_, v_scroll_bar_}) {
    // Paints at once whatever is invalid in the bars; Paint calls this after the content is drawn.
    if (bar->IsShown() && bar->HandleAllocated())
      bar->Update();
  }
  if (size_grip_->Visible() && size_grip_->HandleAllocated())
    size_grip_->Update();
}

void TlxControl::BringScrollBarsToFront() {
  if (size_grip_ == nullptr)
    return;
  // The last one raised ends on top, which is the grip.
  h_scroll_bar_->BringToFront();
  v_scroll_bar_->BringToFront();
  size_grip_->BringToFront();
}

void TlxControl::SetScrollBarParams(TScrollBarKind kind, int32_t min, int32_t max, int32_t small_change,
                                    int32_t page_size, int32_t position, bool can_show, bool can_hide) {
  if (size_grip_ == nullptr)
    return;
  // The braces fill TlxScrollBarParams by position, so their order must stay that of its fields.
  scroll_bars_.SetParams(kind == sbHorizontal ? lxsaHorizontal : lxsaVertical,
                         {min, max, small_change, page_size, position, can_show, can_hide});
}

void TlxControl::UpdateScrollBars() {
  if (!HasScrollBars() || size_grip_ == nullptr)
    return;
  scroll_bars_.Update();
}

int32_t TlxControl::ScrollBarThickness(TlxScrollBarAxis axis) {
  // Read from the control's size even while the bar is hidden, because the fit check needs the
  // thickness of bars that may yet appear or go.
  return axis == lxsaHorizontal ? h_scroll_bar_->Height() : v_scroll_bar_->Width();
}

bool TlxControl::ScrollBarAllowed(TlxScrollBarAxis axis) {
  const TScrollStyle direction = axis == lxsaHorizontal ? ssHorizontal : ssVertical;
  // A style that is neither ssBoth nor this bar's own direction keeps the bar from showing.
  return allowed_scroll_bars_ == ssBoth || allowed_scroll_bars_ == direction;
}

bool TlxControl::ScrollBarVisible(TlxScrollBarAxis axis) { return ScrollBarOf(axis)->Visible(); }

TlxScrollBarState& TlxControl::PendingState(TlxScrollBarAxis axis) { return ScrollBarOf(axis)->State(); }

void TlxControl::ApplyPendingState(TlxScrollBarAxis axis) { ScrollBarOf(axis)->ApplyPendingState(); }

void TlxControl::ShowScrollBarDisabled(TlxScrollBarAxis axis) {
  TlxControlScrollBar* bar = ScrollBarOf(axis);
  // Range and position stay as they were; the updater uses this to stop a bar from flipping.
  bar->SetEnabled(false);
  bar->SetVisible(true);
}

void TlxControl::ScrollBarsSettled() {
  // The grip fills the corner that exists only between two visible bars. Its visibility is set
  // first, as PlaceScrollBars skips a hidden grip.
  size_grip_->SetVisible(h_scroll_bar_->Visible() && v_scroll_bar_->Visible());
  PlaceScrollBars();
  if (KeepsScrollBarsOnTop())
    BringScrollBarsToFront();
}

void TlxControl::HandleScrollBarScroll(TObject* sender, TScrollCode code, int32_t& position) {
  ScrollContent(sender == h_scroll_bar_ ? sbHorizontal : sbVertical, code, position);
}

void TlxControl::HandleScrollBarMetricsChanged() {
  if (size_grip_ == nullptr)
    return;
  const int32_t height = GetSystemMetrics(SM_CYHSCROLL);
  const int32_t width = GetSystemMetrics(SM_CXVSCROLL);
  // The message behind this is posted after each frame calculation, so an unchanged size must end
  // here rather than lay the control out again.
  if (h_scroll_bar_->Height() == height && v_scroll_bar_->Width() == width)
    return;
  h_scroll_bar_->SetHeight(height);
  v_scroll_bar_->SetWidth(width);
  BoundsChanged();
}

void TlxControl::ScrollStep(TlxDirection direction) {
  if (direction == dirNone)
    return;
  const bool bars = HasScrollBars() && size_grip_ != nullptr;
  // A control without bars can still scroll if it agrees for this direction; it then gets position
  // 0, as there is no bar to read.
  if (!bars && !CanScrollWithoutBars(direction))
    return;
  const TlxScrollBarAxis axis = (direction == dirUp || direction == dirDown) ? lxsaVertical : lxsaHorizontal;
  const TScrollCode code = (direction == dirLeft || direction == dirUp) ? scLineUp : scLineDown;
  // A local copy: what ScrollContent writes into it is not handed to the bar here.
  int32_t position = bars ? ScrollBarOf(axis)->Position() : 0;
  TAliveToken alive = AliveToken();
  ScrollContent(KindOf(axis), code, position);
  // Paints each step right away, so a wheel turn of several steps moves visibly instead of in one
  // jump.
  if (alive.Alive())
    Update();
}

void TlxControl::ScrollClientArea(int32_t dx, int32_t dy, const TRect& rect) {
  if (!HandleAllocated())
    return;
  // A drag image on screen would otherwise be copied along with the scrolled pixels.
  RunWithDragImageHidden([&] {
    const RECT area = rect;
    // The same rectangle serves as scroll area and clip, so pixels outside it stay untouched; the
    // strip laid bare is invalidated and erased.
    ScrollWindowEx(WindowHandle(), dx, dy, &area, &area, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
  });
}

bool TlxControl::DoMouseWheel(TShiftState shift, int32_t wheel_delta, TPoint mouse_pos) {
  TAliveToken alive = AliveToken();
  // A control freed by its handler also reports the wheel as handled, so that nothing below
  // touches it.
  if (TCustomControl::DoMouseWheel(shift, wheel_delta, mouse_pos) || !alive.Alive())
    return true;
  const TlxWheelScrollKind kind = GetMouseWheelScrollKind();
  if (kind == wskNone)
    return false;
  // Stays 3 if the system query fails.
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  // WHEEL_PAGESCROLL asks for a page; a line count that large is capped.
  const int32_t steps = static_cast<int32_t>(std::min<UINT>(lines, 100));
  // Only the sign of the delta counts: a positive one, the wheel turned away from the user,
  // scrolls up or left.
  const TlxDirection direction =
      kind == wskVertical ? (wheel_delta >= 0 ? dirUp : dirDown) : (wheel_delta >= 0 ? dirLeft : dirRight);
  // Each step runs the descendant's scrolling, which may free the control, so this is asked before
  // every step.
  for (int32_t step = 0; step < steps && alive.Alive(); ++step)
    ScrollStep(direction);
  return true;
}
