/*
 * A scroll bar that draws itself through the current painter and handles mouse, timer and scroll
 * messages. The view info holds the rectangles of the arrows, the thumb and the page areas;
 * painting and hit testing both read them, so they must be recomputed after a change of size,
 * kind, range, look or enabled state. User input becomes a scroll code in ApplyScrollCode, which
 * lets OnScroll adjust the position before it is taken. The pressed and hot parts steer repeating,
 * dragging and drawing. Event handlers may free the bar, so an alive token is checked before
 * members are used again.
 */
#include "ui/foundation/controls/scroll_bar_win.h"

#include <algorithm>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "ui/foundation/painters/painter_glyphs_win.h"
#include "ui/foundation/system/lx_timer_win.h"
#include "ui/foundation/themes/theme_cache.h"
#include "ui/foundation/themes/theme_manager_win.h"

namespace {

constexpr const char* kScrollBarOutOfRange = "Eigenschaft Scrollbar außerhalb des zulässigen Bereichs";

}  // namespace

// --- TlxScrollBarViewInfo ---------------------------------------------------

TlxScrollBarViewInfo::TlxScrollBarViewInfo(TlxScrollBar* scroll_bar) : scroll_bar_(scroll_bar) {}

// Taken from the first arrow's rectangle, so ComputeRects must have run since the last change of
// size or kind.
int32_t TlxScrollBarViewInfo::TrackStart() const {
  return scroll_bar_->Kind() == sbHorizontal ? top_left_arrow_.Right : top_left_arrow_.Bottom;
}

int32_t TlxScrollBarViewInfo::TrackLength() const {
  const int32_t end = scroll_bar_->Kind() == sbHorizontal ? bottom_right_arrow_.Left : bottom_right_arrow_.Top;
  return std::max(0, end - TrackStart());
}

int32_t TlxScrollBarViewInfo::ThumbOffset() const {
  return (scroll_bar_->Kind() == sbHorizontal ? thumb_.Left : thumb_.Top) - TrackStart();
}

int32_t TlxScrollBarViewInfo::ThumbLength() const {
  return scroll_bar_->Kind() == sbHorizontal ? thumb_.Width() : thumb_.Height();
}

// Offset and length run along the bar from the track start; across it the thumb fills the whole
// control.
TRect TlxScrollBarViewInfo::ThumbRectAt(int32_t offset, int32_t length) const {
  const int32_t start = TrackStart() + offset;
  if (scroll_bar_->Kind() == sbHorizontal)
    return TRect(start, 0, start + length, scroll_bar_->Height());
  return TRect(0, start, scroll_bar_->Width(), start + length);
}

void TlxScrollBarViewInfo::ComputeRects() {
  const int32_t width = scroll_bar_->Width();
  const int32_t height = scroll_bar_->Height();
  if (scroll_bar_->Kind() == sbHorizontal) {
    // Two arrows must fit, so each takes at most half of the bar. With a system size of 17 and a
    // width of 20 they get 10 each and the track is empty.
    const int32_t arrow = std::min<int32_t>(GetSystemMetrics(SM_CYHSCROLL), width / 2);
    top_left_arrow_ = TRect(0, 0, arrow, height);
    bottom_right_arrow_ = TRect(width - arrow, 0, width, height);
  } else {
    const int32_t arrow = std::min<int32_t>(GetSystemMetrics(SM_CXVSCROLL), height / 2);
    top_left_arrow_ = TRect(0, 0, width, arrow);
    bottom_right_arrow_ = TRect(0, height - arrow, width, height);
  }
  ComputeThumbRect();
}

void TlxScrollBarViewInfo::ComputeThumbRect() {
  thumb_ = TRect();
  page_before_ = TRect();
  page_after_ = TRect();
  // A disabled bar has no thumb and no page areas, so PartAtPoint finds nothing between its
  // arrows.
  if (!scroll_bar_->Enabled())
    return;
  const bool horizontal = scroll_bar_->Kind() == sbHorizontal;
  const TlxScrollRange range{scroll_bar_->Min(), scroll_bar_->Max(), scroll_bar_->PageSize(), scroll_bar_->Position()};
  const int32_t fixed_thumb = GetSystemMetrics(horizontal ? SM_CXHTHUMB : SM_CYVTHUMB);
  const TlxThumbSpan span = lxComputeThumbSpan(range, TrackLength(), min_thumb_size_, fixed_thumb);
  if (!span.Exists())
    return;
  thumb_ = ThumbRectAt(span.Offset, span.Length);
  ComputePageRects();
}

void TlxScrollBarViewInfo::ComputePageRects() {
  // The page areas are what the thumb leaves free of the track, so they have to follow each move
  // of the thumb. At an end of the range one of them is empty.
  page_before_ = TRect();
  page_after_ = TRect();
  if (thumb_.IsEmpty())
    return;
  if (scroll_bar_->Kind() == sbHorizontal) {
    page_before_ = TRect(top_left_arrow_.Right, 0, thumb_.Left, scroll_bar_->Height());
    page_after_ = TRect(thumb_.Right, 0, bottom_right_arrow_.Left, scroll_bar_->Height());
  } else {
    page_before_ = TRect(0, top_left_arrow_.Bottom, scroll_bar_->Width(), thumb_.Top);
    page_after_ = TRect(0, thumb_.Bottom, scroll_bar_->Width(), bottom_right_arrow_.Top);
  }
}

// The size is cached here, so it has to be fetched again before the layout whenever the look or
// the theme changes.
void TlxScrollBarViewInfo::FetchMinThumbSize() { min_thumb_size_ = scroll_bar_->GetMinThumbSize(); }

// Moves the rectangle alone and leaves the bar's position as it is; a drag reads the new position
// back through PositionFromThumb. The offset is clamped, so the thumb stays inside the track when
// the mouse goes beyond it.
void TlxScrollBarViewInfo::MoveThumbTo(int32_t offset) {
  if (thumb_.IsEmpty())
    return;
  const int32_t length = ThumbLength();
  thumb_ = ThumbRectAt(std::clamp(offset, 0, std::max(0, TrackLength() - length)), length);
  ComputePageRects();
}

// --- TlxScrollBar -----------------------------------------------------------

TlxScrollBar::TlxScrollBar(TComponent* owner) : TCustomControl(owner) {
  bitmap_ = std::make_unique<TBitmap>();
  bitmap_canvas_ = std::make_unique<TlxCanvas>(bitmap_->Canvas());
  look_and_feel_ = std::make_unique<TlxLookAndFeel>(this);
  look_and_feel_->OnChanged = [this](TlxLookAndFeel* sender, TlxLookAndFeelValues changed_values) {
    HandleLookAndFeelChanged(sender, changed_values);
  };
  // Ownership passes in two steps. When the cast fails, view_info_ is null and info still owns the
  // object, which is destroyed as the exception leaves; info lets go only after the check.
  std::unique_ptr<TObject> info(ViewInfoClass()->CreateInstance(this));
  view_info_.reset(dynamic_cast<TlxScrollBarViewInfo*>(info.get()));
  if (view_info_ == nullptr)
    throw EInvalidOperation("The view info class of a scroll bar must derive from TlxScrollBarViewInfo");
  info.release();
  ControlStyle() = TControlStyle{csCaptureMouse, csFramed, csOpaque};
  // BoundsChanged uses the bitmap and the view info, so both are created before the first bounds
  // are set.
  SetBounds(Left(), Top(), 121, GetSystemMetrics(SM_CYHSCROLL));
  theme_notificator_ = std::make_unique<TlxThemeChangedNotificator>(lxThemeManager());
  theme_notificator_->OnThemeChanged = [this] { HandleThemeChanged(); };
  view_info_->FetchMinThumbSize();
  RecalculateLayout();
}

TlxScrollBar::~TlxScrollBar() {
  // The timer and the theme notification call back into this object, so they go first. The canvas
  // goes before the bitmap it draws on.
  repeat_timer_.Stop();
  theme_notificator_.reset();
  view_info_.reset();
  look_and_feel_.reset();
  bitmap_canvas_.reset();
  bitmap_.reset();
}

void TlxScrollBar::RecalculateLayout() {
  // A bar without an area keeps its last rectangles until it gets a size again.
  if (Width() > 0 && Height() > 0)
    view_info_->ComputeRects();
}

void TlxScrollBar::ResizeBitmap() {
  if (Width() > 0 && Height() > 0 && (bitmap_->Width() != Width() || bitmap_->Height() != Height()))
    bitmap_->SetSize(Width(), Height());
}

void TlxScrollBar::SetKind(TScrollBarKind kind) {
  if (kind_ == kind)
    return;
  kind_ = kind;
  // Turning the bar swaps its sides, so 121 by 17 becomes 17 by 121. During loading the bounds are
  // left alone, because the form supplies them itself.
  if (ComponentState().Contains(csLoading))
    RecalculateLayout();
  else
    SetBounds(Left(), Top(), Height(), Width());
  // Needed even when the swap changes no bounds, as with a square bar: the arrows still move to
  // the other two ends.
  RecalculateLayout();
  Invalidate();
}

void TlxScrollBar::SetCtl3D(bool value) {
  // The request is kept apart from the value in force, so it can come back when a skin painter
  // that suppressed it goes away.
  requested_ctl3d_ = value;
  TCustomControl::SetCtl3D(value);
  ApplyCtl3DRule();
}

void TlxScrollBar::ApplyCtl3DRule() {
  const bool skin_painter = look_and_feel_->SkinPainter() != nullptr;
  StoreCtl3D(requested_ctl3d_ && !skin_painter);
}

void TlxScrollBar::HandleLookAndFeelChanged(TlxLookAndFeel* /*sender*/, TlxLookAndFeelValues /*changed_values*/) {
  ApplyCtl3DRule();
  // The minimum thumb size comes from the painter, which may be another one now, and the layout
  // depends on it.
  view_info_->FetchMinThumbSize();
  RecalculateLayout();
  Invalidate();
}

void TlxScrollBar::HandleThemeChanged() {
  view_info_->FetchMinThumbSize();
  RecalculateLayout();
  lxRefreshStdScrollBarBitmaps();
  Invalidate();
  if (Parent() != nullptr)
    Parent()->Realign();
}

void TlxScrollBar::BoundsChanged() {
  TCustomControl::BoundsChanged();
  ResizeBitmap();
  RecalculateLayout();
}

void TlxScrollBar::Loaded() {
  TCustomControl::Loaded();
  // The range waits until here because its values arrive one by one. Min 200 read before Max 300
  // would otherwise meet the default Max of 100 and be refused.
  ApplyLoadingRange();
  parent_show_hint_.TakeParents();
  RecalculateLayout();
}

void TlxScrollBar::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  // The size limits are applied before the inherited method sees the size, so the bounds set from
  // this class obey them as well.
  const TSize size = Constraints().Clamp(TSize{width, height});
  TCustomControl::SetBounds(left, top, size.cx, size.cy);
}

TlxScrollBar::TLoadingRange& TlxScrollBar::LoadingRange() {
  // Starts from the values in force, so a form that stores just Max leaves the other three
  // unchanged.
  if (!loading_range_)
    loading_range_ = TLoadingRange{min_, max_, page_size_, position_};
  return *loading_range_;
}

void TlxScrollBar::ApplyLoadingRange() {
  if (!loading_range_)
    return;
  // Copied and cleared before the check, so a refused range does not stay pending after the
  // exception.
  const TLoadingRange range = *loading_range_;
  loading_range_.reset();
  if (range.max < range.min || PageOutOfRange(range.min, range.max, range.page_size))
    throw EInvalidOperation(kScrollBarOutOfRange);
  // Taken as read: the bar keeps the Enabled the form gave it.
  min_ = range.min;
  max_ = range.max;
  page_size_ = range.page_size;
  // A position outside the range is moved to its nearest end, whereas a bad range or page is
  // refused. No change is reported for a range that was read.
  position_ = lxClampScrollValue(range.position, range.min, range.max);
  view_info_->ComputeThumbRect();
}

// With Min 0 and Max 10 a page of 50 is refused, since 50 > 10. With Min -100 the range spans 110,
// and the same page is accepted.
bool TlxScrollBar::PageOutOfRange(int32_t min, int32_t max, int32_t page_size) {
  // A page above Max is refused only when it is also wider than the range:
  // with a negative Min a page wider than Max still fits, and the control's
  // own bars hand such ranges in from every resize.
  return max<page_size&& static_cast<int64_t>(page_size)> static_cast<int64_t>(max) - min;
}

// Takes all four values together, so a caller can move to a new range without passing through an
// invalid mixture. The check comes before the first assignment, and a refused call leaves the bar
// as it was. Values that change nothing cause neither a repaint nor a notification.
void TlxScrollBar::ApplyScrollParams(int32_t min, int32_t max, int32_t position, int32_t page_size, bool redraw) {
  if (max < min || PageOutOfRange(min, max, page_size))
    throw EInvalidOperation(kScrollBarOutOfRange);
  redraw = redraw && HandleAllocated();
  position = lxClampScrollValue(position, min, max);
  if (min == min_ && max == max_ && position == position_ && page_size == page_size_)
    return;
  min_ = min;
  max_ = max;
  page_size_ = page_size;
  if (position != position_) {
    // Enabling can lay the bar out through CMEnabledChanged while position_ still has its old
    // value, so the thumb is computed after the assignment.
    SetEnabled(true);
    position_ = position;
    view_info_->ComputeThumbRect();
    if (redraw)
      Invalidate();
    // Comes last because a handler may free the bar; no member is touched afterwards.
    NotifyChange();
    return;
  }
  view_info_->ComputeThumbRect();
  if (redraw)
    Invalidate();
}

void TlxScrollBar::ApplyScrollCode(TScrollCode code) {
  // Computed in 64 bits, so a step near the end of the 32-bit range cannot wrap. Position 95 with
  // a large change of 10 and Max 100 gives 105 and is clamped to 100.
  int64_t target = position_;
  switch (code) {
    case scLineUp:
      target -= small_change_;
      break;
    case scLineDown:
      target += small_change_;
      break;
    case scPageUp:
      target -= large_change_;
      break;
    case scPageDown:
      target += large_change_;
      break;
    case scTop:
      target = min_;
      break;
    case scBottom:
      target = max_;
      break;
    default:
      break;
  }
  int32_t position = lxClampScrollValue(target, min_, max_);
  TAliveToken alive = AliveToken();
  // OnScroll is called even when the position stays the same, as for scEndScroll. It may write
  // another position, which is why the value is clamped a second time.
  DoScrollEvent(code, position);
  if (!alive.Alive())
    return;
  position = lxClampScrollValue(position, min_, max_);
  if (position == position_)
    return;
  // Tracking stores the position here without NotifyChange. During a drag the thumb's rectangle
  // stays where the mouse put it; recomputing it would make the thumb jump to the nearest whole
  // position.
  if (code == scTrack) {
    position_ = position;
    if (!ThumbDragging())
      view_info_->ComputeThumbRect();
    Invalidate();
    return;
  }
  SetPosition(position);
}

void TlxScrollBar::ScrollByPart(TlxScrollBarPart part) {
  switch (part) {
    case sbpLineUp:
      ApplyScrollCode(scLineUp);
      break;
    case sbpLineDown:
      ApplyScrollCode(scLineDown);
      break;
    case sbpThumbnail:
      ApplyScrollCode(scTrack);
      break;
    case sbpPageUp:
      ApplyScrollCode(scPageUp);
      break;
    case sbpPageDown:
      ApplyScrollCode(scPageDown);
      break;
    default:
      break;
  }
}

// A point outside the client area gives sbpNone, which is how leaving the bar with the button held
// stops the repeating.
TlxScrollBarPart TlxScrollBar::PartAtPoint(const TPoint& point) {
  if (!ClientRect().Contains(point))
    return sbpNone;
  if (view_info_->TopLeftArrowRect().Contains(point))
    return sbpLineUp;
  if (view_info_->BottomRightArrowRect().Contains(point))
    return sbpLineDown;
  if (!view_info_->HasThumb())
    return sbpNone;
  if (view_info_->ThumbRect().Contains(point))
    return sbpThumbnail;
  if (view_info_->PageBeforeRect().Contains(point))
    return sbpPageUp;
  if (view_info_->PageAfterRect().Contains(point))
    return sbpPageDown;
  return sbpNone;
}

TlxButtonState TlxScrollBar::PartButtonState(TlxScrollBarPart part) {
  if (!Enabled())
    return lxbsDisabled;
  if (part == sbpThumbnail && !PartsHotTrack())
    return lxbsNormal;
  // While a part is held down, the others look normal even under the mouse. The held part looks
  // pressed just as long as the mouse is over it.
  if (pressed_part_ != sbpNone)
    return (part == pressed_part_ && part == hot_part_) ? lxbsPressed : lxbsNormal;
  if (part == hot_part_ && !ComponentState().Contains(csDesigning))
    return lxbsHot;
  return lxbsNormal;
}

int32_t TlxScrollBar::PositionFromThumb() const {
  const TlxScrollRange range{min_, max_, page_size_, position_};
  return lxPositionFromThumb(range, view_info_->TrackLength(), view_info_->ThumbOffset(), view_info_->ThumbLength());
}

void TlxScrollBar::StopScrolling() {
  // Several handlers end a press through here, and a second call finds nothing to do.
  if (pressed_part_ == sbpNone)
    return;
  TAliveToken alive = AliveToken();
  // The thumb's place is turned into a position while the drag is still on, then scPosition
  // reports it before the closing scEndScroll.
  if (pressed_part_ == sbpThumbnail) {
    SetPosition(PositionFromThumb());
    if (!alive.Alive())
      return;
    ApplyScrollCode(scPosition);
    if (!alive.Alive())
      return;
  }
  repeat_timer_.Stop();
  // Cleared before scEndScroll is sent, so a handler that hides or disables the bar does not start
  // this sequence again.
  pressed_part_ = sbpNone;
  hot_part_ = sbpNone;
  ApplyScrollCode(scEndScroll);
  if (!alive.Alive())
    return;
  // Lines the thumb up with the whole position. With range 0..10, no page and a room of 80, a
  // thumb dropped at 43 stands for position 5 and moves to 40.
  view_info_->ComputeThumbRect();
  Invalidate();
}

void TlxScrollBar::NotifyChange() {
  TAliveToken alive = AliveToken();
  // The parent hears of the change before OnChange, and either of them may free the bar.
  if (Parent() != nullptr)
    Parent()->Perform(CM_CHANGED, 0, reinterpret_cast<LPARAM>(this));
  if (alive.Alive() && OnChange)
    OnChange(this);
}

TlxScrollBarViewInfoClass TlxScrollBar::ViewInfoClass() const { return &TlxScrollBarViewInfo::kClass; }

void TlxScrollBar::PaintTo(TlxCanvas& canvas) {
  const TlxScrollBarViewInfo& info = *view_info_;
  // Without a thumb the whole client area is painted as one page area. The arrows are painted over
  // it, so they have to follow.
  if (!info.HasThumb()) {
    PaintPart(canvas, ClientRect(), sbpPageUp, lxbsNormal);
  } else {
    PaintPart(canvas, info.ThumbRect(), sbpThumbnail, PartButtonState(sbpThumbnail));
  }
  PaintPart(canvas, info.TopLeftArrowRect(), sbpLineUp, PartButtonState(sbpLineUp));
  PaintPart(canvas, info.BottomRightArrowRect(), sbpLineDown, PartButtonState(sbpLineDown));
  if (!info.HasThumb())
    return;
  if (!info.PageBeforeRect().IsEmpty())
    PaintPart(canvas, info.PageBeforeRect(), sbpPageUp, PartButtonState(sbpPageUp));
  if (!info.PageAfterRect().IsEmpty())
    PaintPart(canvas, info.PageAfterRect(), sbpPageDown, PartButtonState(sbpPageDown));
}

void TlxScrollBar::PaintPart(TlxCanvas& canvas, const TRect& rect, TlxScrollBarPart part, TlxButtonState state) {
  CurrentPainter()->PaintScrollBarPart(canvas, kind_ == sbHorizontal, rect, part, state);
}

bool TlxScrollBar::PartsHotTrack() { return CurrentPainter()->ButtonHotTrackEnabled(); }

void TlxScrollBar::DoScrollEvent(TScrollCode code, int32_t& position) {
  if (OnScroll)
    OnScroll(this, code, position);
}

// The flag is true for a vertical bar here, but true for a horizontal one in PaintPart.
int32_t TlxScrollBar::GetMinThumbSize() { return CurrentPainter()->GetScrollBarMinThumbSize(kind_ == sbVertical); }

void TlxScrollBar::Paint() {
  // The parts are drawn into the bitmap and copied in one go, so the steps in between do not show
  // on the screen.
  ResizeBitmap();
  PaintTo(*bitmap_canvas_);
  BitBlt(Canvas().Handle(), 0, 0, bitmap_->Width(), bitmap_->Height(), bitmap_->Canvas().Handle(), 0, 0, SRCCOPY);
}

void TlxScrollBar::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TAliveToken alive = AliveToken();
  TCustomControl::MouseDown(button, shift, x, y);
  if (!alive.Alive() || button != mbLeft)
    return;
  const TlxScrollBarPart part = PartAtPoint(TPoint(x, y));
  if (part == sbpNone)
    return;
  if (part == sbpThumbnail) {
    // The drag is measured from these three values, which stay fixed until the next press on the
    // thumb.
    drag_start_point_ = TPoint(x, y);
    drag_start_position_ = position_;
    drag_start_thumb_offset_ = view_info_->ThumbOffset();
  }
  // Set before the scroll event, so that code called from it already sees the press.
  pressed_part_ = part;
  hot_part_ = part;
  if (part == sbpThumbnail) {
    ApplyScrollCode(scTrack);
  } else {
    // The first step happens at once, and the timer then waits the first interval before it
    // repeats. The step can free the bar, so the timer is started after the check.
    ScrollByPart(part);
    if (!alive.Alive())
      return;
    repeat_interval_ = lxScrollBarFirstRepeatInterval;
    ResumeRepeat();
  }
  if (alive.Alive())
    Invalidate();
}

void TlxScrollBar::ResumeRepeat() {
  // A running timer is left alone; restarting it on each mouse move would keep postponing the next
  // step.
  if (!repeat_timer_.Active())
    repeat_timer_.Start(repeat_interval_, [this] { RepeatTimerTick(); });
}

void TlxScrollBar::RepeatTimerTick() {
  const bool repeating = pressed_part_ != sbpNone && pressed_part_ != sbpThumbnail;
  // Without the mouse capture the release of the button may go to another window, so the press is
  // ended here.
  if (!MouseCapture() || !repeating) {
    StopScrolling();
    return;
  }
  // The first tick ends the longer initial wait and switches the timer to its steady interval.
  if (repeat_interval_ == lxScrollBarFirstRepeatInterval) {
    repeat_interval_ = lxScrollBarNextRepeatInterval;
    repeat_timer_.SetInterval(repeat_interval_);
  }
  TAliveToken alive = AliveToken();
  ScrollByPart(pressed_part_);
  if (!alive.Alive())
    return;
  POINT cursor{};
  GetCursorPos(&cursor);
  // After a page step the thumb may have reached the cursor. The timer stops, but the part stays
  // pressed, and MouseMove resumes the repeating when the mouse is over that part again.
  if (PartAtPoint(ScreenToClient(TPoint(cursor.x, cursor.y))) != pressed_part_)
    repeat_timer_.Stop();
}

void TlxScrollBar::HandleThumbDrag(const TPoint& point) {
  TAliveToken alive = AliveToken();
  if (lxInsideThumbTrackingZone(ClientRect(), point, kind_ == sbHorizontal, unlimited_tracking_)) {
    const int32_t delta = kind_ == sbHorizontal ? point.X - drag_start_point_.X : point.Y - drag_start_point_.Y;
    // The way is counted from the start of the drag, not from the last move, so rounding and
    // clamping do not add up. The second test covers a mouse that is back at its start, where
    // delta is 0 but the thumb is still displaced.
    if (delta != 0 || view_info_->ThumbOffset() != drag_start_thumb_offset_) {
      view_info_->MoveThumbTo(drag_start_thumb_offset_ + delta);
      Invalidate();
    }
    const int32_t position = PositionFromThumb();
    if (position != position_) {
      // Stored first, because ApplyScrollCode takes position_ as the target for scTrack and hands
      // it to OnScroll.
      position_ = position;
      ApplyScrollCode(scTrack);
    }
    return;
  }
  // Far off the bar the drag snaps back to where it started, until the
  // mouse comes near again.
  if (position_ != drag_start_position_) {
    SetPosition(drag_start_position_);
    if (alive.Alive())
      ApplyScrollCode(scTrack);
    return;
  }
  // The thumb can be some pixels off although the position never changed, when positions are wider
  // than a pixel. Computing it from the position puts it back.
  if (view_info_->ThumbOffset() != drag_start_thumb_offset_) {
    view_info_->ComputeThumbRect();
    Invalidate();
  }
}

void TlxScrollBar::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TAliveToken alive = AliveToken();
  TCustomControl::MouseMove(shift, x, y);
  if (!alive.Alive())
    return;
  const TPoint point(x, y);
  // During a drag the hot part is left alone, so the thumb keeps its pressed look when the mouse
  // slides off the bar.
  if (ThumbDragging()) {
    HandleThumbDrag(point);
    return;
  }
  const TlxScrollBarPart part = PartAtPoint(point);
  if (pressed_part_ != sbpNone && pressed_part_ != sbpThumbnail) {
    if (part == pressed_part_)
      ResumeRepeat();
    else
      repeat_timer_.Stop();
  }
  if (part == hot_part_)
    return;
  hot_part_ = part;
  // A painter without hot tracking needs a repaint just during a press, when the held part changes
  // between pressed and normal.
  if (PartsHotTrack() || pressed_part_ != sbpNone)
    Invalidate();
}

void TlxScrollBar::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TAliveToken alive = AliveToken();
  StopScrolling();
  if (!alive.Alive())
    return;
  // StopScrolling cleared the hot part, so the part now under the mouse is found again.
  hot_part_ = PartAtPoint(TPoint(x, y));
  TCustomControl::MouseUp(button, shift, x, y);
}

void TlxScrollBar::HandleMouseEnterOrLeave(bool entering) {
  const bool pressed_repeating = pressed_part_ == sbpLineUp || pressed_part_ == sbpLineDown ||
                                 pressed_part_ == sbpPageUp || pressed_part_ == sbpPageDown;
  if (!entering && !ThumbDragging())
    hot_part_ = sbpNone;
  if (PartsHotTrack() || pressed_repeating)
    Invalidate();
}

void TlxScrollBar::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CN_HSCROLL:
    case CN_VSCROLL:
      // Scroll messages sent back by the parent carry the code in the range of TScrollCode; larger
      // codes are dropped before the cast.
      if (const uint16_t code = TScrollMessage(message).ScrollCode(); code <= scEndScroll)
        ApplyScrollCode(static_cast<TScrollCode>(code));
      return;
    case CN_CTLCOLORSCROLLBAR:
      lxRefreshStdScrollBarBitmaps();
      // The toolkit's notification number is the Windows message plus CN_BASE, so the base is
      // subtracted before the default procedure gets it.
      message.Result = DefWindowProcW(WindowHandle(), message.Msg - CN_BASE, message.WParam, message.LParam);
      return;
    default:
      TCustomControl::Dispatch(message);
  }
}

void TlxScrollBar::CMCtl3DChanged(TMessage& message) {
  TCustomControl::CMCtl3DChanged(message);
  StoreCtl3D(requested_ctl3d_);
  ApplyCtl3DRule();
}

// Reports the background as erased, since Paint covers the whole client area from the bitmap;
// erasing first would flicker.
void TlxScrollBar::WMEraseBkgnd(TMessage& message) { message.Result = 1; }

void TlxScrollBar::WMCancelMode(TMessage& message) {
  TAliveToken alive = AliveToken();
  // Windows sends this when a dialog or another mode takes over, and the release of the button may
  // then not reach the bar.
  StopScrolling();
  if (alive.Alive())
    TCustomControl::WMCancelMode(message);
}

void TlxScrollBar::CMEnabledChanged(TMessage& message) {
  TCustomControl::CMEnabledChanged(message);
  RecalculateLayout();
  if (!Enabled())
    StopScrolling();
  Invalidate();
}

void TlxScrollBar::CMVisibleChanged(TMessage& message) {
  // A press is ended before the inherited handling, so OnScroll still gets its scEndScroll.
  if (!Visible())
    StopScrolling();
  TCustomControl::CMVisibleChanged(message);
}

void TlxScrollBar::CMSysColorChange(TMessage& message) {
  lxRefreshStdScrollBarBitmaps();
  TCustomControl::CMSysColorChange(message);
}

void TlxScrollBar::CMMouseEnter(TMessage& message) {
  TCustomControl::CMMouseEnter(message);
  HandleMouseEnterOrLeave(true);
}

void TlxScrollBar::CMMouseLeave(TMessage& message) {
  TCustomControl::CMMouseLeave(message);
  HandleMouseEnterOrLeave(false);
}
