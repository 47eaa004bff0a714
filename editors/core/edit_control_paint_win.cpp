// TlxCustomEdit: its picture (view data and view info), painting, the
// window procedure and the messages it answers itself.

#include "editors/core/edit_control_win.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/messages.h"
#include "ui/foundation/themes/theme_manager_win.h"

// --- the picture -----------------------------------------------------------------

std::unique_ptr<TlxCustomEditViewData> TlxCustomEdit::CreateViewData() {
  // A new view data is made for each calculation and belongs to the caller; the picture that
  // outlasts it is in the view info it fills.
  std::unique_ptr<TlxCustomEditViewData> data =
      GetActiveProperties()->CreateViewData(GetCurrentEditStyle(), inplace_, false);
  // In place, the text parameters that StoreInitialBounds measured replace the ones the new view
  // data came with.
  if (inplace_)
    data->TextParams = measured_text_params_;
  // The view data gets a null editor while the editor is being destroyed, or while its kind names
  // an inner control class but no inner control exists.
  data->Edit = IsInnerControlUnavailable() ? nullptr : this;
  data->WindowHandle = HandleAllocated() ? Handle() : nullptr;
  PrepareViewData(*data);
  return data;
}

void TlxCustomEdit::PrepareViewData(TlxCustomEditViewData& view_data) {
  view_data.Enabled = Enabled();
  view_data.Focused = IsFocusWithin();
  view_data.Designing = IsDesigning();
  // The native style comes from the editor's own view info, also for PaintCopy, which draws into a
  // separate one.
  view_data.NativeStyle = GetViewInfo().NativeStyle;
  view_data.CapturedButtonIndex = captured_button_;
}

void TlxCustomEdit::StoreInitialBounds() {
  // This view data serves as a measuring tool: its text parameters are kept for later in-place
  // pictures and the rest is dropped.
  const std::unique_ptr<TlxCustomEditViewData> data =
      GetActiveProperties()->CreateViewData(GetCurrentEditStyle(), inplace_, false);
  measured_text_params_ = data->TextParams;
}

bool TlxCustomEdit::UsesNativeStyle() {
  return GetStyle()->LookAndFeel()->NativeStyle() && lxThemeAvailableFor(totEdit);
}

TRect TlxCustomEdit::GetBorderExtent() {
  const TlxCustomEditViewInfo& view_info = GetViewInfo();
  // Before the first layout the bounds are empty and no widths can be derived, so the container
  // answers.
  if (view_info.Bounds.IsEmpty())
    return TlxContainer::GetBorderExtent();
  // The result holds four widths, not a position. Bounds of (0, 0, 100, 20) with a border
  // rectangle of (2, 2, 98, 18) give (2, 2, 2, 2).
  return TRect(view_info.BorderRect.Left - view_info.Bounds.Left, view_info.BorderRect.Top - view_info.Bounds.Top,
               view_info.Bounds.Right - view_info.BorderRect.Right,
               view_info.Bounds.Bottom - view_info.BorderRect.Bottom);
}

TlxContainerStyleValues TlxCustomEdit::GetIgnoredStyleValues() const {
  TlxContainerStyleValues values;
  // The loop takes the whole run of the enumeration from esvButtonStyle to esvGradientDirection,
  // so a value inserted between the two becomes ignored as well.
  for (TlxContainerStyleValue value = esvButtonStyle; value <= esvGradientDirection; ++value)
    values.Include(value);
  return values;
}

void TlxCustomEdit::CalculateViewInfoAt(const TPoint& point, int32_t button, TShiftState shift, bool is_mouse_event) {
  const std::unique_ptr<TlxCustomEditViewData> data = CreateViewData();
  data->Calculate(Canvas(), TRect(0, 0, Width(), Height()), point, button, shift, GetViewInfo(), is_mouse_event);
}

void TlxCustomEdit::RecalculateAtCursor() { RefreshFromCursor(false); }

bool TlxCustomEdit::RecalculateAndInvalidate(const TPoint& point, int32_t button_code, bool mouse_event,
                                             TShiftState shift) {
  if (!HandleAllocated() || ControlState().Contains(csCreating) || ComponentState().Contains(csReading) ||
      IsBeingDestroyed())
    return false;
  view_info_calculated_ = true;
  // The mouse capture can be lost without a button release; a button still noted as pressed would
  // then be drawn pressed for good.
  if (captured_button_ >= 0 && GetCapture() != Handle())
    captured_button_ = -1;
  std::unique_ptr<TlxCustomEditViewInfo> old;
  // A mouse event keeps the previous state for comparison. Other callers leave old null and so go
  // through the whole update even if the picture is unchanged.
  if (mouse_event) {
    old = GetActiveProperties()->GetViewInfoClass().Create();
    old->TakeStateFrom(&GetViewInfo());
  }
  // The container settles the state and the style for it; the kind's view
  // data then lays out the whole picture in that style.
  ComputeViewInfo(point, shift.Empty() && GetCurrentStyle()->HotTrack());
  // Button codes start at 1 and the view data counts from 0, so code 1 becomes button 0 and code 0
  // becomes -1.
  CalculateViewInfoAt(point, button_code - 1, shift, mouse_event);
  const bool changed = GetViewInfo().RepaintChangedInRect(Handle(), TRect(), old.get());
  // A mouse event that changes nothing stops here, which spares the inner control a new placement
  // and style.
  if (old != nullptr && !changed)
    return false;
  PlaceInnerControl();
  {
    TStateScope<bool> placing(placing_, true);
    UpdateWindowRegion();
  }
  ApplyStyleToInnerControl();
  if (old != nullptr)
    ProcessButtonStateChange(*old);
  return true;
}

void TlxCustomEdit::UpdateWindowRegion() {
  if (!HandleAllocated())
    return;
  // While placing_ is set, WndProc answers WM_NCCALCSIZE itself with 0, so changing the region
  // does not run the container's frame calculation.
  TStateScope<bool> placing(placing_, true);
  TlxContainer::UpdateWindowRegion();
}

// --- painting ---------------------------------------------------------------------

void TlxCustomEdit::Paint() {
  if (IsPaintingCopy()) {
    PaintCopy();
    return;
  }
  if (!view_info_calculated_) {
    RecalculateAtCursor();
    // RecalculateAtCursor refuses while the control is being created or read. The picture is then
    // laid out directly, with a point outside the control so that no part lies under the mouse.
    if (!view_info_calculated_) {
      ComputeViewInfo(TPoint(-1, -1), false);
      CalculateViewInfoAt(TPoint(-1, -1), kLxNoMouseButton, {}, false);
    }
  }
  GetViewInfo().Draw(Canvas());
}

void TlxCustomEdit::PaintCopy() {
  TlxCanvas& canvas = Canvas();
  const HDC dc = canvas.Handle();
  const TRect frame(0, 0, Width(), Height());
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, frame.Left, frame.Top, frame.Right, frame.Bottom);
  {
    // The copy gets its own view info, so painting it leaves the live editor's picture and button
    // states alone.
    const std::unique_ptr<TlxCustomEditViewInfo> view_info = GetActiveProperties()->GetViewInfoClass().Create();
    const std::unique_ptr<TlxCustomEditViewData> data = CreateViewData();
    Variant value;
    // The copy shows the value read from the data binding, not edit_value_, which may hold an
    // unfinished edit.
    data_binding_->ReadDataValue(value);
    data->ApplyEditValueToViewInfo(canvas, value, *view_info);
    data->Calculate(canvas, frame, TPoint(-1, -1), kLxNoMouseButton, {}, *view_info, false);
    view_info->Draw(canvas);
  }
  RestoreDC(dc, saved);
  // This has to follow RestoreDC, which would undo it. It keeps later drawing in the same device
  // context off the finished copy.
  ExcludeClipRect(dc, frame.Left, frame.Top, frame.Right, frame.Bottom);
}

// --- messages ---------------------------------------------------------------------

void TlxCustomEdit::WndProc(TMessage& message) {
  // A case that returns has answered the message completely; one that breaks passes it on to the
  // container.
  switch (message.Msg) {
    case WM_NCCALCSIZE:
      if (placing_) {
        message.Result = 0;
        return;
      }
      break;
    case WM_GETDLGCODE:
      if (inplace_) {
        // Tab is asked for only without an inner control.
        message.Result = DLGC_WANTALLKEYS | DLGC_WANTARROWS | (inner_edit_ == nullptr ? DLGC_WANTTAB : 0);
        return;
      }
      break;
    case WM_COPY:
      HandleCopyMessage();
      return;
    case WM_CUT:
      HandleCutMessage();
      return;
    case WM_PASTE:
      HandlePasteMessage();
      return;
    case CM_DIALOGCHAR:
      if (HandleDialogChar(TCharMessage(message).Char())) {
        message.Result = 1;
        return;
      }
      break;
    case CM_HINTSHOW:
      if (auto* info = THintShowMessage(message).HintInfo<TlxEditHintInfo>()) {
        // A result of 0 lets the hint appear and -1 suppresses it.
        message.Result = HandleHintShow(*info) ? 0 : -1;
        return;
      }
      break;
    case CM_SHOWINGCHANGED:
      // The container handles the change first, because Showing is asked right after it.
      TlxContainer::WndProc(message);
      if (Showing())
        PlaceInnerControl();
      return;
    default:
      break;
  }
  TlxContainer::WndProc(message);
}

void TlxCustomEdit::DefaultHandler(TMessage& message) {
  // A host's cell has its own context menu; the in-place editor stays out.
  if (inplace_ && message.Msg == WM_CONTEXTMENU)
    return;
  TlxContainer::DefaultHandler(message);
}

void TlxCustomEdit::HandleCopyMessage() { CopyToClipboard(); }

void TlxCustomEdit::HandleCutMessage() {
  // With the flag set, a value stored by the cut has to pass TryStartEditing and counts as the
  // user's modification. On a read-only editor the cut becomes a plain copy.
  TStateScope<bool> by_user(user_change_, true);
  if (IsEffectivelyReadOnly())
    CopyToClipboard();
  else
    CutToClipboard();
}

void TlxCustomEdit::HandlePasteMessage() {
  if (IsEffectivelyReadOnly())
    return;
  TStateScope<bool> by_user(user_change_, true);
  PasteFromClipboard();
}

// --- the look of the buttons ------------------------------------------------------

TlxLookAndFeelKind lxEditButtonStyleLookAndFeelKind(TlxEditButtonStyle style) {
  switch (style) {
    case btsDefault:
    case bts3D:
      return lfStandard;
    case btsFlat:
    case btsSimple:
    case btsHotFlat:
      return lfFlat;
    case btsUltraFlat:
      return lfUltraFlat;
    case btsOffice11:
      return lfOffice11;
  }
  return lfStandard;
}

TlxLookAndFeelKind lxGetEditButtonsLookAndFeelKind(const TlxCustomEdit& edit) {
  if (edit.IsInplace())
    return edit.GetStyle()->LookAndFeel()->Kind();
  // Outside a host the first button's style speaks for the whole editor; with no buttons the
  // standard look is used.
  const TlxCustomEditViewInfo& view_info = edit.GetViewInfo();
  if (view_info.ButtonCount() == 0)
    return lfStandard;
  return lxEditButtonStyleLookAndFeelKind(view_info.Button(0).Style);
}
