#pragma once
// TlxContainer: the base of every editor control and of the bordered list
// controls. It draws its own border, shadow and background, takes one of
// four styles (normal, focused, disabled, hot) from its view state, and may
// host one inner windowed control that fills the area inside the border.

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "editors/container/container_style_win.h"
#include "editors/container/control_platform_members_win.h"
#include "platform/rtl/update_batch.h"
#include "platform/toolkit/dock_events.h"
#include "ui/foundation/canvas/region_win.h"
#include "ui/foundation/controls/control_win.h"
#include "ui/foundation/system/mouse_tracking_win.h"
#include "ui/foundation/themes/theme_object_types.h"

// The view states of a container as a set.
inline constexpr uint8_t kLxContainerStateNormal = 1;
inline constexpr uint8_t kLxContainerStateActive = 2;
inline constexpr uint8_t kLxContainerStateDisabled = 4;
inline constexpr uint8_t kLxContainerStateHot = 8;

// The private message that refreshes a container from the cursor once its
// window exists.
inline constexpr UINT LX_CONTAINER_REFRESH = 0x807F;
// The private message that synchronizes a container's scroll bars with
// its inner control after the current message.
inline constexpr UINT LX_CONTAINER_SYNC_SCROLL_BARS = 0x8080;

// The frame width of a container border style: 0, 1, 2, 2, 2, 1, 1 from
// cbsNone.
int32_t lxGetBorderWidth(TlxContainerBorderStyle style);

// The last calculation of a container: geometry and colours; it paints them.
class TlxContainerViewInfo : public TObject {
 public:
  static constexpr TClass kClass{"TlxContainerViewInfo", &TObject::kClass, &ConstructInstance<TlxContainerViewInfo>};
  const TClass* ClassType() const override { return &kClass; }

  // Virtual operations, in the order of their slots.
  virtual void PaintBorder(TlxCanvas& canvas, const TRect& rect);
  virtual TlxContainerBorderStyle GetActualBorderStyle() const { return BorderStyle; }
  virtual void RenderFrame(TlxCanvas& canvas);
  virtual void AssignBackgroundColor(TColor color) { BackgroundColor = color; }
  virtual void TakeStateFrom(const TlxContainerViewInfo* other);
  // The area to repaint against an older picture; the container's own
  // picture names none.
  virtual std::unique_ptr<TlxRegion> GetChangedRegion(const TlxContainerViewInfo* other) const;
  virtual void MoveBy(int32_t dx, int32_t dy);
  virtual void Draw(TlxCanvas& canvas) { RenderFrame(canvas); }

  TRect Bounds;
  TRect BorderRect;
  TRect ClientRect;
  TColor BorderColor = clDefault;
  TlxContainerBorderStyle BorderStyle = cbsNone;
  int32_t BorderWidth = 0;
  TlxBorders Edges{bLeft, bTop, bRight, bBottom};
  bool Shadow = false;
  TColor BackgroundColor = clWindow;
  uint8_t ContainerState = kLxContainerStateNormal;
  uint8_t HotTrackMode = 0;
  bool NativeStyle = false;
  TlxThemedObjectType ThemedObjectType = totEdit;
  int32_t ThemedPart = 0;
  int32_t ThemedState = 0;
  // The painter of the look-and-feel's skin; null unless a skin is active.
  TlxPainterClass SkinPainter = nullptr;
};

class TlxContainer : public TlxControl, public IlxStyledContainer, public IlxMouseTrackingCaller, public TDockEvents {
 public:
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TlxContainer", &TlxControl::kClass, &ConstructInstance<TlxContainer>,
                                 &TlxContainer::Publish};
  const TClass* ClassType() const override { return &kClass; }

  explicit TlxContainer(TComponent* owner) : TlxContainer(owner, lxStyleClassOf<TlxContainerStyle>()) {}
  ~TlxContainer() override;

  // Virtual operations, in the order of their slots.
  virtual bool IsFocusedNow() { return IsFocusWithin(); }
  virtual void ApplyStyleToInnerControl();
  virtual void ComputeViewInfo(const TPoint& point, bool hot_track_allowed);
  virtual bool HandlesTabNavigation() const { return true; }
  virtual bool IsBorderSelfDrawn();
  virtual void HandleStyleChange(TObject* style);
  virtual void RefreshViewNow() { RefreshFromCursor(false); }
  bool UsesParentColorByDefault() const override { return false; }
  void MouseLeave() override;
  virtual TlxContainerStyle* GetCurrentStyle();
  virtual TRect GetBorderExtent();
  virtual TRect GetFrameRegionBounds();
  virtual bool HasShadow();
  virtual TlxContainerStyle* SelectStyleForState(uint8_t state);
  virtual TlxContainerStyleValues GetIgnoredStyleValues() const { return {}; }
  virtual bool IsValueReadOnly() const { return false; }
  virtual bool IsTransparentBackground() const { return false; }
  virtual bool RecalculateAndInvalidate(const TPoint& point, int32_t button_code, bool mouse_event, TShiftState shift);
  virtual void UpdateWindowRegion();
  virtual void PlaceInnerControl();
  virtual int32_t GetThemedPart() const;
  virtual int32_t GetThemedState() const;
  virtual bool UsesNativeStyle();
  virtual void FocusInnerControl();
  virtual TRect GetMouseTrackingBounds();
  virtual bool IsInplaceMode() const { return false; }
  // Drop-down editors answer whether their popup is shown.
  virtual bool IsPopupOpen() const { return false; }
  // The library's scroll bars over the inner control's system bars, and
  // the size grip between them (container_scroll_win.cpp).
  virtual void SyncScrollBar(TlxControlScrollBar* bar, TScrollBarKind kind);
  virtual TRect GetScrollBarClientRect(const SCROLLBARINFO& info);
  virtual bool IsScrollBarEnabled(TlxControlScrollBar* bar, const SCROLLBARINFO& info);
  virtual bool GetInnerScrollBarInfo(TScrollBarKind kind, SCROLLBARINFO& info);
  virtual bool IsScrollBarShown(const SCROLLBARINFO& info);
  virtual void ShowScrollBar(TlxControlScrollBar* bar, bool visible);
  // `skip_bars`: only the size grip follows.
  virtual void SyncScrollBarsWithInnerControl(bool skip_bars);
  // Posts the synchronization to run after the current message.
  void RequestScrollBarsSync();
  bool SizeGripVisible() const { return size_grip_visible_; }
  TRect SizeGripBounds() const { return size_grip_bounds_; }
  // Tab moves on from a focused container (container_navigation_win.cpp).
  void KeyDown(uint16_t& key, TShiftState shift) override;
  // A click does not take the focus from the inner control, nor does a
  // press the inner control hands on to the container, nor a click on the
  // container's own scroll bars.
  bool MayFocusOnClick() override;
  // A press on the inner control, in the container's client coordinates,
  // handled as the container's own without taking the focus from it.
  void InnerControlMouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  bool InInnerControlMouseDown() const { return inner_control_mouse_down_; }
  // The inner control is part of the container's picture: it is
  // invalidated and updated with it.
  void Invalidate() override;
  void Update() override;
  // A cancelled drag of the container cancels the inner control's too,
  // which hands its presses on to the container's drag.
  void DragCanceled() override;
  bool WantsFocus() override;
  bool FocusesOnScrollBarClick() override { return false; }
  bool AllowsDesignTimeDrag(int32_t /*x*/, int32_t /*y*/) override { return false; }
  void ResourceStringsChanged() override { RefreshViewNow(); }
  // The inner control's drag images when there is one.
  TDragImageList* GetDragImages() override;
  // While the inner control is the form's active control it takes the
  // container's place, so that the pair is one stop both ways.
  void AdjustTabOrderList(std::vector<TWinControl*>& list) override;
  // Whether a context popup may show at `point` (client coordinates).
  virtual bool CanShowContextPopupAt(const TPoint& /*point*/) { return true; }
  // While above zero context popups count as handled and show nothing;
  // never below zero.
  void ChangePopupMenuLock(bool up) {
    popup_menu_lock_ = up ? popup_menu_lock_ + 1 : std::max(popup_menu_lock_ - 1, 0);
  }
  // What an inner control hands to its container first; true when handled.
  virtual bool PreprocessInnerControlMessage(TMessage& message);
  virtual bool HandleInnerControlKey(TMessage& message);
  // Containers that hold ordinary child controls (group boxes) keep the
  // platform's alignment and do no inner-control handling.
  virtual bool HostsChildControls() const { return false; }
  // The part of `control`'s area inside `rect`, in the control's own
  // coordinates; false (no region wanted) when all of it lies inside.
  virtual bool GetInnerControlRegionRect(const TRect& rect, TControl* control, TRect& region);
  // Suspends the inner-control alignment while above zero; never below.
  void ChangeAlignLock(bool up);
  bool IsAlignLocked() const { return align_lock_.Updating(); }
  // The inner control's window region is unknown: the next alignment sets
  // it whatever it is.
  void ForgetInnerControlRegion() { inner_region_known_ = false; }
  // Intersects the canvas clip with the window region's frame.
  void ClipCanvasToFrame(TlxCanvas& canvas);

  // IlxStyledContainer.
  bool ParentColor() const override { return TlxControl::ParentColor(); }
  void SetParentColor(bool value) override { TlxControl::SetParentColor(value); }
  bool ParentFont() const override { return TlxControl::ParentFont(); }
  void SetParentFont(bool value) override { TlxControl::SetParentFont(value); }
  TFont& OwnFont() override { return Font(); }
  bool GetParentColor(TColor& color) const override;
  bool IsInplace() const override { return IsInplaceMode(); }
  bool IsStylePropertyUsed(const std::string& name, bool state_style) const override;

  void RefreshFromCursor(bool mouse_event);
  // The view info's background: the style's colour, or the theme's fill
  // for a disabled native container whose style sets none.
  TColor BackgroundColorFor(const TlxContainerViewInfo& info, const TlxContainerStyle& style) const;
  void EnsureViewInfoCalculated();
  bool IsFocusWithin();
  TWinControl* InnerControl() const { return inner_control_; }
  void SetInnerControl(TWinControl* control);
  // The drag settings hold for the inner control too: it hands a press on
  // to the container's drag by them. (The toolkit's setters are not
  // virtual; these hide them for every caller that knows a container.)
  void SetDragKind(TDragKind kind);
  void SetDragMode(TDragMode mode);
  void SetDragCursor(TCursor cursor);
  // The toolkit's setters reach only the container itself (a form
  // description, a caller holding a TControl*): the inner control takes the
  // container's drag settings again after loading and when it is set.
  void SyncInnerDragSettings();
  // Reads the normal style's controller; writing does nothing. Published
  // but never written: the normal style stores the controller itself.
  TlxStyleController* FakeStyleController() const { return GetStyle()->StyleController(); }
  void SetFakeStyleController(TlxStyleController* /*controller*/) {}
  // Every size, automatic or set, is brought within the Constraints.
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
  const TSizeConstraints& Constraints() const { return platform_members_.Constraints(); }
  void SetConstraints(const TSizeConstraints& value) { platform_members_.SetConstraints(value); }
  bool ParentShowHint() const { return ParentShowHintSetting().Value(); }
  void SetParentShowHint(bool value) { ParentShowHintSetting().SetValue(value); }
  TParentShowHint& ParentShowHintSetting() const { return platform_members_.ParentShowHintSetting(); }
  TlxControlPlatformMembers& PlatformMembers() const { return platform_members_; }
  TlxContainerViewInfo& ViewInfo() const { return *view_info_; }
  TlxContainerStyles& Styles() const { return *styles_; }
  TlxContainerStyle* GetStyle() const { return styles_->GetNormalStyle(); }
  TlxContainerStyle* GetStyleFocused() const { return styles_->GetFocusedStyle(); }
  TlxContainerStyle* GetStyleDisabled() const { return styles_->GetDisabledStyle(); }
  TlxContainerStyle* GetStyleHot() const { return styles_->GetHotStyle(); }
  bool IsBeingDestroyed() const { return destroying_ || ComponentState().Contains(csDestroying); }

 protected:
  TlxContainer(TComponent* owner, const TlxContainerStyleClass& style_class);
  // Editors keep a picture of their own class, which holds the container's.
  void ReplaceViewInfo(std::unique_ptr<TlxContainerViewInfo> view_info) {
    view_info_ = std::move(view_info);
    view_info_calculated_ = false;
  }

  void Paint() override;
  void Resize() override;
  void FocusChanged() override;
  // The inner control shows the container's cursor.
  void CursorChanged() override;
  void DoColorChanged() override;
  void DoMouseEnter(TControl* control) override;
  void DoMouseLeave(TControl* control) override;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void CreateWnd() override;
  void WndProc(TMessage& message) override;
  void Notification(TComponent* component, TOperation operation) override;
  // The control's own font and colour and the style's stay one
  // (container_fonts_win.cpp): what is set on the control flows into the
  // normal style, and the style's font is what the inner control shows.
  void Loaded() override;
  void DoContextPopup(TPoint mouse_pos, bool& handled) override;
  void CMFontChanged(TMessage& message) override;
  void CMParentColorChanged(TMessage& message) override;
  void CMParentFontChanged(TMessage& message) override;
  void ChangeScale(int32_t multiplier, int32_t divider) override;
  // The style's defaults follow the look-and-feel; a change repaints.
  void LookAndFeelChanged(TlxLookAndFeel* sender, TlxLookAndFeelValues changed_values) override;
  void ForgetSystemColorObjects();
  // Paints the container into `dc` (WM_PRINTCLIENT).
  void PrintClient(HDC dc);
  // A child that sticks out of the align rectangle is cut to it by a window
  // region, so that it never paints over the container's frame.
  void AlignControls(TControl* control, TRect& rect) override;
  void AdjustClientRect(TRect& rect) override;
  TRect GetClientBounds() override { return view_info_->ClientRect; }
  bool HasScrollBars() override { return false; }

 private:
  uint8_t ComputeState(const TPoint& point, bool hot_track_allowed);
  TColor ComputeBorderColor(bool highlighted);
  void StartTracking();
  // A container that has just taken the focus gives it to its inner
  // control (after WM_WINDOWPOSCHANGING).
  void HandOnFocusAfterPositionChange();

  bool creating_ = true;
  bool destroying_ = false;
  bool internal_setting_ = false;
  bool refresh_locked_ = false;
  bool view_info_calculated_ = false;
  bool refreshing_ = false;
  std::unique_ptr<TlxContainerStyles> styles_;
  std::unique_ptr<TlxContainerViewInfo> view_info_;
  TlxContainerStyle* current_style_ = nullptr;
  uint8_t current_style_state_ = kLxContainerStateNormal;
  TWinControl* inner_control_ = nullptr;
  bool inner_control_mouse_down_ = false;
  bool calculating_scroll_bars_ = false;
  TUpdateBatch align_lock_;
  int32_t popup_menu_lock_ = 0;
  bool inner_region_known_ = false;
  bool inner_has_region_ = false;
  TRect inner_region_;
  bool size_grip_visible_ = false;
  TRect size_grip_bounds_;
  // Mutable: a form description reads and sets it through a const control.
  mutable TlxControlPlatformMembers platform_members_{*this};
};
