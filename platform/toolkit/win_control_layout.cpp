// TWinControl: colours and fonts, bounds, alignment of the children,
// scaling, the window text and the cursor.

#include "platform/toolkit/win_control.h"

#include <algorithm>
#include <optional>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/canvas_scopes.h"
#include "platform/toolkit/drag.h"
#include "platform/toolkit/errors.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/gdi_holders.h"
#include "platform/toolkit/screen.h"

// --- looks and bounds ------------------------------------------------------------------

void TWinControl::CMColorChanged(TMessage& message) {
  // The brush is set before the children are told and before the inherited handler runs, so that a
  // repaint they cause uses the new colour.
  brush_->SetColor(Color());
  NotifyControls(CM_PARENTCOLORCHANGED);
  TControl::CMColorChanged(message);
}

void TWinControl::CMFontChanged(TMessage& message) {
  // The window gets the font with a redraw flag of 0, so WM_SETFONT itself does not ask for a
  // repaint.
  if (handle_ != nullptr)
    Perform(WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), 0);
  NotifyControls(CM_PARENTFONTCHANGED);
  TControl::CMFontChanged(message);
}

void TWinControl::CMCursorChanged(TMessage&) {
  // While the mouse is captured, the cursor is left as it is. Otherwise it is refreshed at once if
  // the pointer is over this control, without waiting for the next mouse move.
  if (GetCapture() != nullptr || handle_ == nullptr)
    return;
  POINT point{};
  GetCursorPos(&point);
  if (FindDragTarget(point, false) == this)
    Perform(WM_SETCURSOR, reinterpret_cast<WPARAM>(handle_), HTCLIENT);
}

void TWinControl::CMTextChanged(TMessage& message) { DefaultHandler(message); }

void TWinControl::CMSysColorChange(TMessage& message) {
  // System colours may have new values: brushes built from them are stale.
  brush_->SetColor(clBlack);
  // Color() itself has not changed, so the detour through clBlack is what makes this a real change
  // of value.
  brush_->SetColor(Color());
  Broadcast(message);
}

void TWinControl::WMSysColorChange(TMessage& message) {
  Perform(CM_SYSCOLORCHANGE);
  DefaultHandler(message);
}

void TWinControl::SetBorderWidth(int32_t width) {
  if (width < 0 || width == border_width_)
    return;
  border_width_ = width;
  // AdjustClientRect takes the border width off the children's area, so the aligned ones must be
  // placed again.
  Realign();
  Invalidate();
}

void TWinControl::SetCtl3D(bool value) {
  // A value set directly ends the inheritance, even if it equals the current one.
  // CMParentCtl3DChanged also comes through here and therefore turns the flag on again afterwards.
  parent_ctl3d_ = false;
  if (value == ctl3d_)
    return;
  ctl3d_ = value;
  Perform(CM_CTL3DCHANGED);
}

void TWinControl::SetParentCtl3D(bool value) {
  if (value == parent_ctl3d_)
    return;
  parent_ctl3d_ = value;
  // While reading, the parent's value is taken once everything is in
  // (Loaded).
  if (value && Parent() != nullptr && !ComponentState().Contains(csReading))
    Perform(CM_PARENTCTL3DCHANGED);
}

void TWinControl::CMCtl3DChanged(TMessage&) { NotifyControls(CM_PARENTCTL3DCHANGED); }

void TWinControl::CMParentCtl3DChanged(TMessage& message) {
  if (!parent_ctl3d_ || Parent() == nullptr)
    return;
  const TParentValueMessage parent(message);
  SetCtl3D(parent.HasValue() ? parent.Value() != 0 : Parent()->Ctl3D());
  parent_ctl3d_ = true;
}

void TWinControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (left == Left() && top == Top() && width == Width() && height == Height())
    return;
  // With a window, the fields are not written here: the window moves first, and WMWindowPosChanged
  // brings the bounds it really took back into them.
  if (handle_ != nullptr && !IsIconic(handle_)) {
    // The window reports its new place back (UpdateBounds).
    SetWindowPos(handle_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  UpdateBoundsFields(left, top, width, height);
}

void TWinControl::BoundsChanged() {
  const TRect client = ClientRect();
  // Compares with the size used by the last alignment, so a mere move, or a second notice of the
  // same size, does not lay out the children again.
  if (client.Width() != aligned_client_size_.cx || client.Height() != aligned_client_size_.cy)
    Realign();
}

void TWinControl::UpdateBounds() {
  if (handle_ == nullptr)
    return;
  RECT rect{};
  GetWindowRect(handle_, &rect);
  HWND parent_window = GetParent(handle_);
  // Window rectangles come in screen coordinates, whereas a child's bounds count from its parent's
  // client area. Top-level windows keep the screen coordinates.
  if ((GetWindowLongPtrW(handle_, GWL_STYLE) & WS_CHILD) != 0 && parent_window != nullptr)
    MapWindowPoints(HWND_DESKTOP, parent_window, reinterpret_cast<POINT*>(&rect), 2);
  const TRect bounds(rect);
  if (bounds == BoundsRect())
    return;
  UpdateBoundsFields(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
}

void TWinControl::WMWindowPosChanged(TMessage& message) {
  // The default handling of this message sends WM_SIZE, so the bounds must be up to date before
  // WMSize aligns the children.
  UpdateBounds();
  DefaultHandler(message);
}

void TWinControl::WMSize(TMessage& message) {
  DefaultHandler(message);
  BoundsChanged();
}

TRect TWinControl::ClientRectWithoutWindow() {
  if (handle_ != nullptr) {
    RECT rect{};
    GetClientRect(handle_, &rect);
    return rect;
  }
  // Without a window the client area is worked out from the margins: a width of 100 with 2 on
  // either side gives 96. It does not go below zero.
  const TRect margins = NonClientMargins();
  return Rect(0, 0, std::max(0, Width() - margins.Left - margins.Right),
              std::max(0, Height() - margins.Top - margins.Bottom));
}

TRect TWinControl::ClientRect() { return ClientRectWithoutWindow(); }

TPoint TWinControl::ClientOrigin() {
  if (handle_ != nullptr) {
    POINT origin{0, 0};
    ::ClientToScreen(handle_, &origin);
    return origin;
  }
  // Without a window the origin is summed up through the parents, until one of them has a window
  // to ask or there is no parent left.
  const TRect margins = NonClientMargins();
  const TPoint own(Left() + margins.Left, Top() + margins.Top);
  return Parent() != nullptr ? Parent()->ClientOrigin() + own : own;
}

void TWinControl::Invalidate() {
  if (handle_ != nullptr)
    InvalidateRect(handle_, nullptr, ControlStyle().Contains(csOpaque) ? FALSE : TRUE);
}

void TWinControl::Update() {
  if (handle_ != nullptr)
    UpdateWindow(handle_);
}

// --- alignment -------------------------------------------------------------------------

void TWinControl::EnableAlign() {
  // Calls nest, and the pass put off by AlignControl runs when the last level is released.
  if (align_level_ > 0)
    --align_level_;
  if (align_level_ == 0 && ControlState().Contains(csAlignmentNeeded))
    Realign();
}

void TWinControl::Realign() { AlignControl(nullptr); }

void TWinControl::AlignControl(TControl* control) {
  if (AlignDisabled()) {
    ControlState().Include(csAlignmentNeeded);
    return;
  }
  DisableAlign();
  TScopeExit enable_align([this] {
    // The order matters: SetBounds on the children may have asked for alignment during this pass,
    // and EnableAlign would start another pass if the flag were still set.
    ControlState().Exclude(csAlignmentNeeded);
    EnableAlign();
  });
  TRect rect = ClientRect();
  // Noted before the children move, so that BoundsChanged can tell whether a later size is new.
  aligned_client_size_ = TSize{rect.Width(), rect.Height()};
  AlignControls(control, rect);
}

void TWinControl::AdjustClientRect(TRect& rect) { rect = rect.Inflate(-border_width_, -border_width_); }

void TWinControl::AlignControls(TControl* control, TRect& rect) {
  // From here on rect is the space still free. Anchored children are placed against the whole
  // client area, not against this reduced one.
  AdjustClientRect(rect);
  // Anchored controls follow the parent's new client size.
  const TRect client = ClientRect();
  for (int32_t i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    if (child->Align() == alNone)
      child->ApplyAnchors(client);
  }
  // Then the aligned ones take their strips, edge by edge. Within one edge
  // they go by position; the control that asked is placed by its new
  // position among them.
  auto goes_before = [](TControl* a, TControl* b, TAlign align) {
    switch (align) {
      case alTop:
        return a->Top() < b->Top();
      case alBottom:
        return a->Top() + a->Height() >= b->Top() + b->Height();
      case alLeft:
        return a->Left() < b->Left();
      case alRight:
        return a->Left() + a->Width() >= b->Left() + b->Width();
      default:
        return false;
    }
  };
  // The order of the edges decides who gets the corners. In a 200 by 100 area, a top child 20 high
  // takes the full width, a left child 50 wide then gets 80 of height from y = 20, and a client
  // child gets the remaining 150 by 80.
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<TControl*> list;
    // The asking control enters the list first, and the others are sorted in around it. For
    // alBottom the lowest edge goes first, so a child ending at 100 lies outside one ending at 80.
    if (control != nullptr && control->Align() == align && control->Visible())
      list.push_back(control);
    for (int32_t i = 0; i < ControlCount(); ++i) {
      TControl* child = Controls(i);
      if (child == control || child->Align() != align || !child->Visible())
        continue;
      size_t position = 0;
      while (position < list.size() && !goes_before(child, list[position], align))
        ++position;
      list.insert(list.begin() + static_cast<ptrdiff_t>(position), child);
    }
    for (TControl* child : list) {
      const int32_t width = rect.Width();
      const int32_t height = rect.Height();
      switch (align) {
        case alTop:
          child->SetBounds(rect.Left, rect.Top, width, child->Height());
          // The height is read again after SetBounds, since the child may have taken another one
          // than it was given.
          rect.Top += child->Height();
          break;
        case alBottom:
          child->SetBounds(rect.Left, rect.Bottom - child->Height(), width, child->Height());
          rect.Bottom -= child->Height();
          break;
        case alLeft:
          child->SetBounds(rect.Left, rect.Top, child->Width(), height);
          rect.Left += child->Width();
          break;
        case alRight:
          child->SetBounds(rect.Right - child->Width(), rect.Top, child->Width(), height);
          rect.Right -= child->Width();
          break;
        case alClient:
          child->SetBounds(rect.Left, rect.Top, std::max(width, 0), std::max(height, 0));
          break;
        default:
          break;
      }
    }
  }
}

// --- scaling ---------------------------------------------------------------------------

void TWinControl::ScaleControls(int32_t multiplier, int32_t divider) {
  for (int32_t i = 0; i < ControlCount(); ++i)
    Controls(i)->ChangeScale(multiplier, divider);
}

void TWinControl::ChangeScale(int32_t multiplier, int32_t divider) {
  // Children and the control itself change size one after another; holding alignment back turns
  // their requests into a single pass at the end.
  DisableAlign();
  TScopeExit enable_align([this] { EnableAlign(); });
  ScaleControls(multiplier, divider);
  TControl::ChangeScale(multiplier, divider);
}

// --- text ------------------------------------------------------------------------------

std::string TWinControl::GetText() {
  if (handle_ == nullptr)
    return TControl::GetText();
  const int length = GetWindowTextLengthW(handle_);
  if (length <= 0)
    return {};
  // The extra unit holds the terminating null that GetWindowTextW writes. The reported length may
  // exceed the real one, so the buffer is then cut to what was copied.
  std::u16string buffer(static_cast<size_t>(length) + 1, u'\0');
  const int copied = GetWindowTextW(handle_, reinterpret_cast<WCHAR*>(buffer.data()), length + 1);
  buffer.resize(static_cast<size_t>(std::max(copied, 0)));
  return Utf16ToUtf8(buffer);
}

void TWinControl::SetTextBuffer(const std::string& text) {
  if (handle_ == nullptr) {
    TControl::SetTextBuffer(text);
    return;
  }
  const std::u16string wide = Utf8ToUtf16(text);
  SetWindowTextW(handle_, reinterpret_cast<const WCHAR*>(wide.c_str()));
}

// --- cursor ----------------------------------------------------------------------------

void TWinControl::WMSetCursor(TMessage& message) {
  if (const TSetCursorMessage set_cursor(message); set_cursor.Window() == handle_ && set_cursor.HitTest() == HTCLIENT) {
    // A cursor set on Screen overrides the rest. After it comes the enabled child under the
    // pointer, then this control's own; if the outcome is still crDefault, the default handling
    // chooses.
    TCursor cursor = Screen->Cursor();
    if (cursor == crDefault) {
      POINT point{};
      GetCursorPos(&point);
      if (TControl* child = ControlAtPos(ScreenToClient(point), false))
        cursor = child->Cursor();
      if (cursor == crDefault)
        cursor = Cursor();
    }
    if (cursor != crDefault) {
      ::SetCursor(Screen->Cursors(cursor));
      // A nonzero result tells the system that the cursor is set and stops further processing.
      message.Result = 1;
      return;
    }
  }
  DefaultHandler(message);
}
