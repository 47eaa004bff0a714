#pragma once
// TlxScrollBar: a windowed scroll bar that draws itself through the
// look-and-feel painters instead of the system control. The geometry of its
// parts lives in a view info; the bar paints into an off-screen bitmap,
// tracks the pressed and the hot part, repeats arrow and page steps on a
// timer (400 ms, then 60 ms) and lets the user drag the thumb. Included only
// from Windows sources.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/dock_events.h"
#include "platform/toolkit/published_size_constraints.h"
#include "platform/toolkit/scroll_bar.h"
#include "platform/toolkit/win_control.h"
#include "ui/foundation/canvas/canvas_win.h"
#include "ui/foundation/controls/parent_show_hint_win.h"
#include "ui/foundation/controls/scroll_bar_geometry.h"
#include "ui/foundation/look_and_feel/look_and_feel_win.h"
#include "ui/foundation/painters/painter_types.h"
#include "ui/foundation/system/timer_slot_win.h"

class TlxScrollBar;
class TlxThemeChangedNotificator;
class TlxTimer;

class TlxScrollBarViewInfo : public TObject {
 public:
  using TOwnerType = TlxScrollBar;
  static constexpr TClass kClass{"TlxScrollBarViewInfo", &TObject::kClass, &ConstructInstance<TlxScrollBarViewInfo>};
  const TClass* ClassType() const override { return &kClass; }

  explicit TlxScrollBarViewInfo(TlxScrollBar* scroll_bar);

  TlxScrollBar* ScrollBar() const { return scroll_bar_; }
  const TRect& TopLeftArrowRect() const { return top_left_arrow_; }
  const TRect& BottomRightArrowRect() const { return bottom_right_arrow_; }
  const TRect& ThumbRect() const { return thumb_; }
  const TRect& PageBeforeRect() const { return page_before_; }
  const TRect& PageAfterRect() const { return page_after_; }
  int32_t MinThumbSize() const { return min_thumb_size_; }
  bool HasThumb() const { return !thumb_.IsEmpty(); }

  // Arrows, thumb and page areas from the bar's size and range.
  virtual void ComputeRects();
  void Calculate() { ComputeRects(); }
  void ComputeThumbRect();
  void ComputePageRects();
  void FetchMinThumbSize();
  // Puts the thumb at `offset` from the track start (kept in the track);
  // the page areas follow.
  void MoveThumbTo(int32_t offset);

  // The track between the arrows, along the bar: its start and length.
  int32_t TrackStart() const;
  int32_t TrackLength() const;
  // The thumb's offset from the track start and its length along the bar.
  int32_t ThumbOffset() const;
  int32_t ThumbLength() const;

 private:
  TRect ThumbRectAt(int32_t offset, int32_t length) const;

  TRect bottom_right_arrow_;
  TRect page_after_;
  TRect page_before_;
  TlxScrollBar* scroll_bar_;
  TRect thumb_;
  int32_t min_thumb_size_ = 0;
  TRect top_left_arrow_;
};

using TlxScrollBarViewInfoClass = const TClass*;

class TlxScrollBar : public TCustomControl, public TDockEvents {
 public:
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TlxScrollBar", &TCustomControl::kClass, &ConstructInstance<TlxScrollBar>,
                                 &TlxScrollBar::Publish};
  const TClass* ClassType() const override { return &kClass; }

  explicit TlxScrollBar(TComponent* owner);
  ~TlxScrollBar() override;

  TScrollBarKind Kind() const { return kind_; }
  void SetKind(TScrollBarKind kind);
  int32_t Min() const { return min_; }
  int32_t Max() const { return max_; }
  int32_t PageSize() const { return page_size_; }
  int32_t Position() const { return position_; }
  void SetMin(int32_t value) { ApplyScrollParams(value, max_, position_, page_size_, true); }
  void SetMax(int32_t value) { ApplyScrollParams(min_, value, position_, page_size_, true); }
  void SetPageSize(int32_t value) { ApplyScrollParams(min_, max_, position_, value, true); }
  void SetPosition(int32_t value) { ApplyScrollParams(min_, max_, value, page_size_, true); }
  // Steps keep to their type's range 1..32767: a step set in code outside it
  // is taken at the nearer end, so that no arrow turns inert or backwards.
  int32_t SmallChange() const { return small_change_; }
  void SetSmallChange(int32_t value) { small_change_ = lxClampScrollBarStep(value); }
  int32_t LargeChange() const { return large_change_; }
  void SetLargeChange(int32_t value) { large_change_ = lxClampScrollBarStep(value); }
  bool UnlimitedTracking() const { return unlimited_tracking_; }
  void SetUnlimitedTracking(bool value) { unlimited_tracking_ = value; }
  // True when the window's or the requested value is: a skin painter
  // turns the window's off and keeps the request for another painter.
  bool Ctl3D() const { return TCustomControl::Ctl3D() || requested_ctl3d_; }
  // Records the requested value and applies it to the window, as far as
  // the painter allows; the parent's value arrives here too.
  void SetCtl3D(bool value) override;

  // Every size, set or read, is brought within the Constraints.
  const TSizeConstraints& Constraints() const { return constraints_.Value(); }
  void SetConstraints(const TSizeConstraints& value) { constraints_.SetValue(value); }
  TPublishedSizeConstraints* ConstraintsObject() const { return &constraints_; }
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;

  bool ParentShowHint() const { return parent_show_hint_.Value(); }
  void SetParentShowHint(bool value) { parent_show_hint_.SetValue(value); }
  TParentShowHint& ParentShowHintSetting() { return parent_show_hint_; }
  const TParentShowHint& ParentShowHintSetting() const { return parent_show_hint_; }

  TlxLookAndFeel& LookAndFeel() { return *look_and_feel_; }
  void SetLookAndFeel(const TlxLookAndFeel& value) { look_and_feel_->Assign(&value); }
  TlxPainterClass CurrentPainter() const { return look_and_feel_->PainterFor(totScrollBar); }
  TlxScrollBarViewInfo& ViewInfo() { return *view_info_; }

  // Raises EInvalidOperation ("Eigenschaft Scrollbar außerhalb des
  // zulässigen Bereichs") for Max below Min, or below a PageSize that is
  // also wider than the range, changing nothing. The position is kept in
  // Min..Max; a changed position re-enables the bar and fires OnChange.
  void ApplyScrollParams(int32_t min, int32_t max, int32_t position, int32_t page_size, bool redraw);
  // Whether a page is refused for the range: the same rule by which the
  // control's own bars leave a range that needs no bar.
  static bool PageOutOfRange(int32_t min, int32_t max, int32_t page_size);
  void ApplyScrollCode(TScrollCode code);
  TlxScrollBarPart PartAtPoint(const TPoint& point);
  TlxButtonState PartButtonState(TlxScrollBarPart part);
  // Ends a thumb drag or a repeating press: position, scEndScroll, repaint.
  void StopScrolling();

  TlxScrollBarPart PressedPart() const { return pressed_part_; }
  TlxScrollBarPart HotPart() const { return hot_part_; }
  // The running repeat timer; null while no press repeats.
  TlxTimer* RepeatTimer() const { return repeat_timer_.Get(); }
  bool ThumbDragging() const { return pressed_part_ == sbpThumbnail; }

  TNotifyEvent OnChange;
  TScrollEvent OnScroll;

 protected:
  virtual void NotifyChange();
  virtual TlxScrollBarViewInfoClass ViewInfoClass() const;
  virtual void PaintTo(TlxCanvas& canvas);
  virtual void PaintPart(TlxCanvas& canvas, const TRect& rect, TlxScrollBarPart part, TlxButtonState state);
  virtual bool PartsHotTrack();
  virtual void DoScrollEvent(TScrollCode code, int32_t& position);
  virtual int32_t GetMinThumbSize();

  void Paint() override;
  void BoundsChanged() override;
  void Loaded() override;
  void Dispatch(TMessage& message) override;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void WMEraseBkgnd(TMessage& message) override;
  void WMCancelMode(TMessage& message) override;
  void CMEnabledChanged(TMessage& message) override;
  void CMVisibleChanged(TMessage& message) override;
  void CMSysColorChange(TMessage& message) override;
  void CMMouseEnter(TMessage& message) override;
  void CMMouseLeave(TMessage& message) override;
  void CMCtl3DChanged(TMessage& message) override;

 private:
  friend class TlxScrollBarViewInfo;

  void HandleLookAndFeelChanged(TlxLookAndFeel* sender, TlxLookAndFeelValues changed_values);
  void HandleThemeChanged();
  void ApplyCtl3DRule();
  void RepeatTimerTick();
  void ResumeRepeat();
  void ScrollByPart(TlxScrollBarPart part);
  int32_t PositionFromThumb() const;
  void HandleThumbDrag(const TPoint& point);
  void HandleMouseEnterOrLeave(bool entering);
  void RecalculateLayout();
  void ResizeBitmap();

  // The range a form is read with, kept until the read ends and applied
  // once: read one value at a time, a range below zero would pass through
  // an empty one, and a moved position would enable the bar again.
  struct TLoadingRange {
    int32_t min = 0;
    int32_t max = 100;
    int32_t page_size = 0;
    int32_t position = 0;
  };
  TLoadingRange& LoadingRange();
  void ApplyLoadingRange();

  std::unique_ptr<TBitmap> bitmap_;
  std::unique_ptr<TlxCanvas> bitmap_canvas_;
  mutable TPublishedSizeConstraints constraints_{
      this, [this](const TSizeConstraints&) { SetBounds(Left(), Top(), Width(), Height()); }};
  TParentShowHint parent_show_hint_{*this};
  std::optional<TLoadingRange> loading_range_;
  TPoint drag_start_point_;
  TScrollBarKind kind_ = sbHorizontal;
  int16_t large_change_ = 1;
  std::unique_ptr<TlxLookAndFeel> look_and_feel_;
  int32_t max_ = 100;
  int32_t min_ = 0;
  int32_t page_size_ = 0;
  int32_t position_ = 0;
  bool requested_ctl3d_ = true;
  int32_t drag_start_position_ = 0;
  int32_t drag_start_thumb_offset_ = 0;
  int16_t small_change_ = 1;
  std::unique_ptr<TlxThemeChangedNotificator> theme_notificator_;
  TlxTimerSlot repeat_timer_;
  // The repeat's interval, set at each press and kept while the mouse is
  // off the pressed part.
  uint32_t repeat_interval_ = 0;
  bool unlimited_tracking_ = false;
  TlxScrollBarPart pressed_part_ = sbpNone;
  TlxScrollBarPart hot_part_ = sbpNone;
  std::unique_ptr<TlxScrollBarViewInfo> view_info_;
};

// The repeat intervals of a held arrow or page press.
constexpr uint32_t lxScrollBarFirstRepeatInterval = 400;
constexpr uint32_t lxScrollBarNextRepeatInterval = 60;
