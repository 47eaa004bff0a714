/*
 * Wraps the system's SCROLLBAR window and keeps range, page and position in fields, which are the
 * source that the window is set from. User actions arrive through Dispatch as CN_HSCROLL or
 * CN_VSCROLL; ScrollMessage works out the proposed position, lets Scroll adjust it and hands it to
 * SetPosition. Changes of range and position all pass through SetParams, which checks, stores,
 * updates the window and then calls Change.
 */
#include "platform/toolkit/scroll_bar.h"

#include <algorithm>

namespace {

EInvalidOperation OutOfRange() { return EInvalidOperation("Scroll bar property out of range"); }

}  // namespace

TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 121, GetSystemMetrics(SM_CYHSCROLL));
  SetTabStop(true);
  ControlStyle() = TControlStyle{csFramed, csDoubleClicks, csOpaque};
}

void TScrollBar::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, "SCROLLBAR");
  // The direction is a creation style, which is why SetKind has to recreate the window.
  params.Style |= kind_ == sbVertical ? SBS_VERT : SBS_HORZ;
}

void TScrollBar::CreateWnd() {
  TWinControl::CreateWnd();
  // A new window knows nothing of the fields, including those set before it existed.
  ApplyScrollInfo();
}

void TScrollBar::ApplyScrollInfo() {
  if (!HandleAllocated())
    return;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = min_;
  info.nMax = max_;
  // With a page above 0 the system stops the thumb at max - page + 1: for 0 to 100 and a page of
  // 10, that is 91.
  info.nPage = static_cast<UINT>(page_size_);
  info.nPos = position_;
  SetScrollInfo(WindowHandle(), SB_CTL, &info, TRUE);
}

void TScrollBar::SetKind(TScrollBarKind kind) {
  if (kind == kind_)
    return;
  kind_ = kind;
  SetBounds(Left(), Top(), Height(), Width());
  RecreateWnd();
}

void TScrollBar::SetPageSize(int32_t value) {
  // The range counts both ends, so 0 to 100 allows a page of up to 101.
  if (value < 0 || value > max_ - min_ + 1)
    throw OutOfRange();
  page_size_ = value;
  ApplyScrollInfo();
}

void TScrollBar::SetParams(int32_t position, int32_t min, int32_t max) {
  // Checked before a field changes, so a refused call leaves the control as it was. To move both
  // limits past the old range, pass them together: SetMin(200) with a Max of 100 raises.
  if (max < min || page_size_ > max - min + 1)
    throw OutOfRange();
  position = std::clamp(position, min, max);
  const bool moved = position != position_;
  min_ = min;
  max_ = max;
  position_ = position;
  ApplyScrollInfo();
  if (moved)
    Change();
}

void TScrollBar::Change() {
  if (OnChange)
    OnChange(this);
}

void TScrollBar::Scroll(TScrollCode code, int32_t& position) {
  if (OnScroll)
    OnScroll(this, code, position);
}

void TScrollBar::ScrollMessage(TMessage& message) {
  message.Result = 0;
  int32_t position = position_;
  TScrollCode code;
  const uint16_t scroll_code = TScrollMessage(message).ScrollCode();
  switch (scroll_code) {
    // The horizontal codes for left and right have the same values as up and down, so one switch
    // serves both kinds. The sums may leave the range: a line up at 0 offers -1 to OnScroll, and
    // SetPosition then clamps it to 0 without an OnChange.
    case SB_LINEUP:
      code = scLineUp;
      position -= small_change_;
      break;
    case SB_LINEDOWN:
      code = scLineDown;
      position += small_change_;
      break;
    case SB_PAGEUP:
      code = scPageUp;
      position -= large_change_;
      break;
    case SB_PAGEDOWN:
      code = scPageDown;
      position += large_change_;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      code = scroll_code == SB_THUMBTRACK ? scTrack : scPosition;
      // The 32-bit track position: the message carries only 16 bits.
      SCROLLINFO info{};
      info.cbSize = sizeof(info);
      info.fMask = SIF_TRACKPOS;
      GetScrollInfo(WindowHandle(), SB_CTL, &info);
      position = info.nTrackPos;
      break;
    }
    case SB_TOP:
      code = scTop;
      position = min_;
      break;
    case SB_BOTTOM:
      code = scBottom;
      position = max_;
      break;
    case SB_ENDSCROLL:
      code = scEndScroll;
      break;
    default:
      return;
  }
  // The OnScroll handler may destroy the control, so its fields are touched again only if it is
  // still alive.
  const TAliveToken alive = AliveToken();
  Scroll(code, position);
  if (alive.Alive())
    SetPosition(position);
}

void TScrollBar::Dispatch(TMessage& message) {
  if (message.Msg == CN_HSCROLL || message.Msg == CN_VSCROLL) {
    ScrollMessage(message);
    return;
  }
  TWinControl::Dispatch(message);
}
