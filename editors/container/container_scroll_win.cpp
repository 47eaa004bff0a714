// The container's scroll bars laid over the system scroll bars of its
// inner control, kept in step with them, and the size grip between them.
#include <algorithm>

#include "editors/container/container_routines_win.h"
#include "editors/container/container_win.h"
#include "platform/rtl/scope.h"
#include "ui/foundation/controls/control_scroll_bar_win.h"

// Both windows must exist before the system is asked. An unbound entry point also gives false, so
// callers treat every failure as a bar that is not there.
bool TlxContainer::GetInnerScrollBarInfo(TScrollBarKind kind, SCROLLBARINFO& info) {
  if (IsBeingDestroyed() || Parent() == nullptr || !HandleAllocated() || inner_control_ == nullptr ||
      !inner_control_->HandleAllocated())
    return false;
  return lxGetScrollBarInfo(inner_control_->WindowHandle(), kind == sbHorizontal ? OBJID_HSCROLL : OBJID_VSCROLL, info);
}

bool TlxContainer::IsScrollBarShown(const SCROLLBARINFO& info) {
  // Element 0 describes the scroll bar as a whole; the later ones describe its arrows, shafts and
  // thumb.
  return (info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) == 0;
}

// The system bar's own state is not enough: a disabled parent disables the overlay too, and a bar
// without a parent counts as disabled.
bool TlxContainer::IsScrollBarEnabled(TlxControlScrollBar* bar, const SCROLLBARINFO& info) {
  return bar->Parent() != nullptr && bar->Parent()->Enabled() && (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) == 0;
}

TRect TlxContainer::GetScrollBarClientRect(const SCROLLBARINFO& info) {
  // Left, top, width and height; empty when the bar starts outside the
  // client area or is larger than the control.
  const TPoint top_left = ScreenToClient(TPoint(info.rcScrollBar.left, info.rcScrollBar.top));
  const int32_t width = info.rcScrollBar.right - info.rcScrollBar.left;
  const int32_t height = info.rcScrollBar.bottom - info.rcScrollBar.top;
  if (top_left.X < 0 || top_left.Y < 0 || width > Width() || height > Height())
    return TRect();
  // Right and Bottom carry a size here, not a position. With the client origin at screen (200,
  // 100), a bar at (283, 110, 300, 163) gives (83, 10, 17, 53).
  return TRect(top_left.X, top_left.Y, width, height);
}

void TlxContainer::ShowScrollBar(TlxControlScrollBar* bar, bool visible) {
  bar->SetVisible(visible);
  if (!visible)
    return;
  bar->SetCtl3D(false);
  // The overlay has to lie above the inner control to cover the system bar beneath it.
  bar->BringToFront();
}

// Existence and visibility of the system bar are settled first, then state and place, and the
// scroll range last, for a bar that is really shown.
void TlxContainer::SyncScrollBar(TlxControlScrollBar* bar, TScrollBarKind kind) {
  SCROLLBARINFO info{};
  const bool system_bar = GetInnerScrollBarInfo(kind, info) && IsScrollBarShown(info);
  if (!system_bar) {
    ShowScrollBar(bar, false);
    return;
  }
  bar->SetEnabled(IsScrollBarEnabled(bar, info));
  const TRect place = GetScrollBarClientRect(info);
  bar->SetBounds(place.Left, place.Top, place.Right, place.Bottom);
  // An empty place means the system bar cannot be covered properly, so the overlay is hidden
  // instead.
  ShowScrollBar(bar, place.Right > 0 && place.Bottom > 0);
  if (!bar->Visible())
    return;
  SCROLLINFO scroll{};
  scroll.cbSize = sizeof(scroll);
  scroll.fMask = SIF_ALL;
  GetScrollInfo(inner_control_->WindowHandle(), kind == sbHorizontal ? SB_HORZ : SB_VERT, &scroll);
  const int32_t maximum = std::max(scroll.nMax, scroll.nMin);
  // Keeps the page within the range: a page of 20 with a maximum of 99 stays 20, while a page of
  // 15 with a maximum of 9 becomes 9.
  const int32_t page = std::clamp(static_cast<int32_t>(scroll.nPage), 0, maximum);
  bar->ApplyScrollParams(scroll.nMin, maximum, scroll.nPos, page, true);
}

// Brings the bars up to date first, because the size grip is derived from their visibility and
// bounds. With `skip_bars` the bars stay as they are and only the grip is worked out again.
void TlxContainer::SyncScrollBarsWithInnerControl(bool skip_bars) {
  if (inner_control_ == nullptr || !HasScrollBars() || IsBeingDestroyed() || !lxIsScrollBarInfoAvailable())
    return;
  // Marks the recalculation for as long as this function runs; the scope puts the former value
  // back on leaving.
  TStateScope<bool> calculating(calculating_scroll_bars_, true);
  if (!skip_bars) {
    if (HScrollBar() != nullptr)
      SyncScrollBar(HScrollBar(), sbHorizontal);
    if (VScrollBar() != nullptr)
      SyncScrollBar(VScrollBar(), sbVertical);
  }
  // The old state is kept so that the end of the function can tell whether the grip appeared or
  // moved.
  const bool was_visible = size_grip_visible_;
  const TRect old_bounds = size_grip_bounds_;
  auto* inner = dynamic_cast<IlxContainerInnerControl*>(inner_control_);
  size_grip_visible_ = inner != nullptr && HScrollBar() != nullptr && VScrollBar() != nullptr &&
                       HScrollBar()->Visible() && VScrollBar()->Visible();
  size_grip_bounds_ = TRect();
  if (size_grip_visible_ && inner_control_->HandleAllocated()) {
    // The square between the bars, relative to the inner control's window.
    const TPoint corner = ClientToScreen(TPoint(VScrollBar()->Left(), HScrollBar()->Top()));
    RECT window{};
    GetWindowRect(inner_control_->WindowHandle(), &window);
    const int32_t left = corner.X - window.left;
    const int32_t top = corner.Y - window.top;
    // With the bars at left 83 and top 63, both 17 thick, the client origin at screen (200, 100)
    // and the inner window at (202, 102), the corner is (283, 163) and the grip (81, 61, 98, 78).
    size_grip_bounds_ = TRect(left, top, left + VScrollBar()->Width(), top + HScrollBar()->Height());
  }
  // An unchanged grip is not painted again, which keeps frequent synchronisation cheap.
  if (size_grip_visible_ && (!was_visible || old_bounds != size_grip_bounds_) && inner_control_->HandleAllocated()) {
    HRGN region =
        CreateRectRgn(size_grip_bounds_.Left, size_grip_bounds_.Top, size_grip_bounds_.Right, size_grip_bounds_.Bottom);
    SendMessageW(inner_control_->WindowHandle(), WM_NCPAINT, reinterpret_cast<WPARAM>(region), 0);
    // The message is sent, not posted, so its handler has returned by now and the region can be
    // deleted.
    DeleteObject(region);
  }
}

// Posting defers the work until the message queue is next processed, after the current handler.
// Requests are not merged: each call posts its own message.
void TlxContainer::RequestScrollBarsSync() {
  if (HandleAllocated() && inner_control_ != nullptr && !IsBeingDestroyed())
    PostMessageW(WindowHandle(), LX_CONTAINER_SYNC_SCROLL_BARS, 0, 0);
}
